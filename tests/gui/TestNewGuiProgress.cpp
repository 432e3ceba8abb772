// The dark window's display of a long command: over the bottom of the window and on top of any panel, clear of
// every button, rising during a push, gone at the box; its stop.
#include "TestNewGuiSupport.h"
#include "commands/feature.h"
#include "myvariable/myvariable.h"
#include "newgui/ProgressDisplay.h"
#include "operations/table.h"
#include "operations/transfer.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using namespace tarvex;
using namespace newguitest;
using Request = ScriptedDialogs::Request;

namespace {
const QString serial = QStringLiteral("192.168.0.5:5555");

QFrame *display()
{
    return child<QFrame>(newgui::maingui(), QStringLiteral("progressdisplay"));
}

// The buttons of the window and its panels that the display lies over, by name.
QStringList covered()
{
    QStringList names;
    const QRect area = display()->geometry();
    for (QAbstractButton *button : newgui::maingui()->findChildren<QAbstractButton *>()) {
        if (!button->isVisible() || display()->isAncestorOf(button))
            continue;
        const QRect place(button->mapTo(newgui::maingui(), QPoint(0, 0)), button->size());
        if (place.intersects(area))
            names << button->objectName() + QStringLiteral(" ") + button->text();
    }
    return names;
}

QString shown()
{
    auto *text = display()->findChild<QLabel *>(QStringLiteral("progresstext"));
    return text && display()->isVisible() ? text->text() : QString();
}
} // namespace

class TestNewGuiProgress : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        failOnThreadWarnings();
        myvariable::reset();
    }

    void coversNoButton_data() { addpanelrows(); }

    // Over every panel, one opened before it shows and one opened while it shows, the display lies on top, inside
    // the window, over no button; the main window's own rows too.
    void coversNoButton()
    {
        QFETCH(QStringList, presses);
        QFETCH(QString, panelname);
        Session session;
        session.start();
        session.fakes.deviceListed(true);
        const auto transfer = std::make_shared<operations::Transfer>(operations::operation(operations::Op::Push));
        operations::postprogress({transfer, QStringLiteral("45% (12.3 MB / 27.0 MB)"), 45});
        QTRY_VERIFY(display()->isVisible());
        QCOMPARE(covered(), QStringList());
        QVERIFY(open(presses));
        QTRY_VERIFY(panel(panelname));
        QCoreApplication::processEvents();
        QCOMPARE(covered(), QStringList());
        QVERIFY(QRect(0, 0, 300, 500).contains(display()->geometry()));
        QWidget *top = newgui::maingui()->childAt(display()->geometry().center());
        QVERIFY(top == display() || display()->isAncestorOf(top));
        operations::postprogressend(transfer);
        QTRY_VERIFY(!display()->isVisible());
        QCOMPARE(session.dialogs.requests().size(), 0);
    }

    // A push from the feature panel: the display shows the percentage rising, its bar with it, and is gone when
    // the box appears.
    void pushRisesAndGoesAtTheBox()
    {
        Session session;
        session.start();
        myvariable::set_androidstatus(true);
        myvariable::set_connecting_serial(serial);
        session.fakes.actAsDevice(192 * 1024);
        QByteArray content(640 * 1024, 'x');
        const QString path = session.file(QStringLiteral("movie 1.mp4"));
        writefile(path, content);
        bool visibleatbox = true;
        session.dialogs.answer(true);
        session.dialogs.choose(path);
        session.dialogs.dismiss([&](const Request &) { visibleatbox = display()->isVisible(); });
        QVERIFY(open({QStringLiteral("featuregui")}));
        QVERIFY(press(toppanel(), QStringLiteral("pushfile")));
        QTRY_VERIFY_WITH_TIMEOUT(!shown().isEmpty(), 10000);
        QVERIFY2(shown().endsWith(QStringLiteral(" / 640 KB)")), qPrintable(shown()));
        auto *bar = display()->findChild<QProgressBar *>(QStringLiteral("progressbar"));
        QList<int> values{bar->value()};
        QObject::connect(bar, &QProgressBar::valueChanged, bar, [&values](int value) { values << value; });
        QTRY_VERIFY_WITH_TIMEOUT(platform::workers().running() == 0, 30000);
        QVERIFY(std::is_sorted(values.begin(), values.end()));
        QVERIFY2(values.size() >= 2 && values.first() < values.last(), qPrintable(QString::number(values.size())));
        QVERIFY(!visibleatbox);
        QVERIFY(!display()->isVisible());
        QCOMPARE(session.dialogs.log().last(), QStringLiteral("info:/sdcard/にファイルを転送しました"));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // The display's stop: its question, then the stop's box (the display gone) and history entry; the busy flag
    // is let go.
    void stopButton()
    {
        Session session;
        session.start();
        myvariable::set_androidstatus(true);
        myvariable::set_connecting_serial(serial);
        session.fakes.actAsDevice(64 * 1024);
        const QString path = session.file(QStringLiteral("a.apk"));
        writefile(path, QByteArray(1024 * 1024, 'x'));
        bool visibleatbox = true;
        session.dialogs.choose(path);
        session.dialogs.answer(true);
        session.dialogs.dismiss([&](const Request &) { visibleatbox = display()->isVisible(); });
        feature::installapp();
        QTRY_VERIFY_WITH_TIMEOUT(!shown().isEmpty(), 10000);
        QVERIFY2(shown().startsWith(QStringLiteral("1.0 MB  経過 0:0")), qPrintable(shown()));
        auto *stop = display()->findChild<QPushButton *>(QStringLiteral("stopbutton"));
        QCOMPARE(stop->text(), QStringLiteral("中止"));
        QTest::mouseClick(stop, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(platform::workers().running() == 0, 30000);
        QCOMPARE(session.dialogs.log().mid(1), QStringList({QStringLiteral("yesno:インストールを中止しますか?"),
                                                            QStringLiteral("info:中止しました")}));
        QVERIFY(!visibleatbox);
        QTRY_VERIFY(myvariable::get_state_button());
        QCOMPARE(myvariable::get_log().last(), QStringLiteral("中止しました\n"));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }
};

QTEST_MAIN(TestNewGuiProgress)
#include "TestNewGuiProgress.moc"
