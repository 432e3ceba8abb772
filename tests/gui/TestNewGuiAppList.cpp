// The uninstall panel's app list and its way back from a disable or a force-uninstall, with the fake adb holding
// the phone's package table: the rows and their order, marks and look, the filter, a row into the entry, 有効化
// and 復元, their refusals, a phone without install-existing, 700 apps, and the panel's top as it was.
#include "PhoneApps.h"
#include "TestInit.h"
#include "TestNewGuiSupport.h"
#include "myvariable/myvariable.h"
#include "newgui/AppRows.h"
#include "newgui/factories.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

using namespace tarvex;
using namespace newguitest;
using Call = FakeTools::Call;
using Package = FakeTools::Package;

namespace {
const QString adb = QStringLiteral("adb");
const QString serial = QStringLiteral("192.168.0.5:5555");
const QStringList uninstall{QStringLiteral("featuregui"), QStringLiteral("uninstallappgui")};
const QStringList applist = uninstall + QStringList{QStringLiteral("applistgui")};

QStringList ondevice(const char *line)
{
    return QStringList{QStringLiteral("-s"), serial} + QString::fromLatin1(line).split(QLatin1Char(' '));
}

QList<Call> listings()
{
    return applistings(serial);
}

void connected()
{
    myvariable::set_androidstatus(true);
    myvariable::set_connecting_serial(serial);
}

newgui::AppRows *approws()
{
    return child<newgui::AppRows>(panel(QStringLiteral("applistpanel")), QStringLiteral("approws"));
}

// The rows shown, once `count` of them are there.
QStringList shownrows(int count)
{
    newgui::AppRows *rows = approws();
    if (!rows || !QTest::qWaitFor([&] { return rows->model()->rowCount() == count; }))
        return {QStringLiteral("<not %1 rows>").arg(count)};
    QStringList texts;
    for (int row = 0; row < count; ++row)
        texts << rows->model()->index(row, 0).data().toString();
    return texts;
}

QLineEdit *packagename()
{
    return child<QLineEdit>(panel(QStringLiteral("uninstallpanel")), QStringLiteral("packagename"));
}

void clickrow(newgui::AppRows *rows, int row, Qt::MouseButton button = Qt::LeftButton)
{
    const QModelIndex index = rows->model()->index(row, 0);
    rows->scrollTo(index);
    QTest::mouseClick(rows->viewport(), button, {}, rows->visualRect(index).center());
}

// The top `height` lines of a row as drawn, and of a factory button of the same text (drawn over the panel for
// the moment), at rest or under the pointer.
std::pair<QImage, QImage> rowandbutton(newgui::AppRows *rows, int row, bool hovered)
{
    const QRect rect = rows->visualRect(rows->model()->index(row, 0));
    newgui::AccentButton *button =
        newgui::create_button(panel(QStringLiteral("applistpanel")), rows->model()->index(row, 0).data().toString(), 0,
                              0, QStringLiteral("#ffffff"), QStringLiteral("#141414"), [] {});
    if (hovered) {
        pointat(button);
        QTest::mouseMove(rows->viewport(), rect.center());
    }
    const QSize size(std::min(rect.width(), button->width()), rect.height());
    std::pair<QImage, QImage> images{picture(rows->viewport()).copy(QRect(rect.topLeft(), size)),
                                     picture(button).copy(QRect(QPoint(0, 0), size))};
    delete button;
    return images;
}
} // namespace

class TestNewGuiAppList : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        failOnThreadWarnings();
        myvariable::reset();
    }

    // Each app once, its mark by its state, the user's first; rows at y=47+37*i drawn exactly as factory buttons
    // of the same text (white accent), swapped under the pointer. Four listings of the connected device.
    void rows()
    {
        Session session;
        session.fakes.packages(phoneapps);
        session.start();
        connected();
        QVERIFY(open(applist));
        QCOMPARE(shownrows(5), phoneapprows);
        newgui::AppRows *rows = approws();
        for (int row = 0; row < 5; ++row)
            QCOMPARE(rows->visualRect(rows->model()->index(row, 0)).topLeft() +
                         rows->viewport()->mapTo(toppanel(), QPoint()),
                     QPoint(0, 47 + 37 * row));
        for (const bool hovered : {false, true}) {
            const auto [row, button] = rowandbutton(rows, 1, hovered);
            QCOMPARE(row, button);
            QCOMPARE(row.pixelColor(row.width() - 2, 1).rgb(), hovered ? white.rgb() : dark.rgb());
        }
        QCOMPARE(session.fakes.calls(), listings());
        QCOMPARE(session.fakes.packages(), phoneapps); // reading changes nothing
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // The label and the filter entry where the uninstall panel has its own, the rows between them and the two
    // buttons at the bottom; a guarded panel over the uninstall panel.
    void panelLayout()
    {
        Session session;
        session.fakes.packages(phoneapps);
        session.start();
        connected();
        QVERIFY(open(applist));
        Panel *list = panel(QStringLiteral("applistpanel"));
        QVERIFY(list && list->guarded());
        QCOMPARE(toppanel(), list);
        auto *label = child<QLabel>(list, QStringLiteral("applabel"));
        QCOMPARE(label->text(), QStringLiteral("アプリを選択"));
        QCOMPARE(label->pos(), QPoint(21, 1));
        QCOMPARE(label->font().family(), QStringLiteral("Noto Sans"));
        QCOMPARE(label->font().pointSize(), 13);
        auto *filter = child<QLineEdit>(list, QStringLiteral("appfilter"));
        QCOMPARE(filter->geometry(), packagename()->geometry());
        QCOMPARE(filter->styleSheet(), packagename()->styleSheet());
        QCOMPARE(approws()->geometry(), QRect(0, 47, 300, 419 - 47));
        const struct
        {
            const char *name;
            const char *text;
            QColor accent;
            int y;
        } buttons[] = {{"refreshapps", "更新", QColor(0x46, 0xff, 0x00), 419},
                       {"destroyframe", "戻る", QColor(0x00, 0x55, 0xff), 456}};
        for (const auto &expected : buttons) {
            auto *button = child<newgui::AccentButton>(list, QLatin1String(expected.name));
            QCOMPARE(button->text(), QString::fromUtf8(expected.text));
            QCOMPARE(button->geometry(), QRect(QPoint(0, expected.y), buttonsize(button->font())));
            QVERIFY(shows(button, dark, expected.accent));
        }
    }

    // Any part of the package name, case ignored, as the user types; never the mark. 更新 keeps the filter.
    void filter()
    {
        Session session;
        session.fakes.packages(phoneapps);
        session.start();
        connected();
        QVERIFY(open(applist));
        QCOMPARE(shownrows(5).size(), 5);
        auto *filter = child<QLineEdit>(toppanel(), QStringLiteral("appfilter"));
        QTest::keyClicks(filter, QStringLiteral("AndroId"));
        QCOMPARE(shownrows(3),
                 (QStringList{QStringLiteral("jp.naver.line.android"), phoneapprows.at(3), phoneapprows.at(4)}));
        QTest::keyClick(filter, Qt::Key_A, Qt::NoModifier); // "androida"
        QCOMPARE(shownrows(0), QStringList());
        filter->setText(QStringLiteral("無効"));
        QCOMPARE(shownrows(0), QStringList());
        filter->setText(QStringLiteral(".GAME"));
        QCOMPARE(shownrows(1), QStringList{phoneapprows.at(0)});
        session.fakes.packages(phoneapps +
                               QList<Package>{{QStringLiteral("com.play.minigame"), QStringLiteral("enabled"), false}});
        QVERIFY(press(toppanel(), QStringLiteral("refreshapps")));
        QTRY_COMPARE(approws()->apps().rowCount(), 6);
        QCOMPARE(shownrows(1), QStringList{phoneapprows.at(0)}); // the new one has "game", not ".game"
        filter->setText(QStringLiteral("game"));
        QCOMPARE(shownrows(2), (QStringList{phoneapprows.at(0), QStringLiteral("com.play.minigame")}));
        filter->clear();
        QCOMPARE(shownrows(6).size(), 6);
    }

    // A row press puts the package name alone into the uninstall panel's entry and closes the list; as with a
    // button, only the left mouse button presses.
    void rowFillsTheEntry()
    {
        Session session;
        session.fakes.packages(phoneapps);
        session.start();
        connected();
        QVERIFY(open(applist));
        packagename()->setText(QStringLiteral("typed before"));
        QCOMPARE(shownrows(5).size(), 5);
        clickrow(approws(), 3, Qt::RightButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(toppanel(), panel(QStringLiteral("applistpanel")));
        clickrow(approws(), 3);
        QTRY_COMPARE(toppanel(), panel(QStringLiteral("uninstallpanel")));
        QCOMPARE(packagename()->text(), QStringLiteral("com.samsung.android.bixby.agent"));
        QCOMPARE(session.fakes.calls(), listings());
    }

    void undo_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("installExisting");
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("after"); // the app's state on the phone afterwards
        const QString game = QStringLiteral("com.example.Game"), fb = QStringLiteral("com.facebook.appmanager");
        QTest::newRow("enable a disabled app")
            << "enableapp" << game << true
            << (ondevice("shell pm enable --user 0") << QStringLiteral("'com.example.Game'"))
            << "info:有効化が完了しました"
            << "有効化成功"
            << "enabled";
        QTest::newRow("enable a removed app: it must be restored")
            << "enableapp" << fb << true
            << (ondevice("shell pm enable --user 0") << QStringLiteral("'com.facebook.appmanager'"))
            << "error:有効化に失敗しました。パッケージ名が間違っているか、または接続が切断されている可能性があります。"
            << "有効化失敗"
            << "removed";
        QTest::newRow("restore a removed app")
            << "restoreapp" << fb << true
            << (ondevice("shell cmd package install-existing --user 0") << QStringLiteral("'com.facebook.appmanager'"))
            << "info:復元が完了しました"
            << "復元成功"
            << "enabled";
        QTest::newRow("restore an app the phoneapps has not")
            << "restoreapp" << QStringLiteral("com.example nothing's") << true
            << (ondevice("shell cmd package install-existing --user 0")
                << QStringLiteral("'com.example nothing'\\''s'"))
            << "error:"
               "復元に失敗しました。復元できないアプリか、パッケージ名が間違っているか、または接続が切断されている可能"
               "性があります。"
            << "復元失敗"
            << "";
        QTest::newRow("restore on an Android without install-existing")
            << "restoreapp" << fb << false
            << (ondevice("shell cmd package install-existing --user 0") << QStringLiteral("'com.facebook.appmanager'"))
            << "error:この端末のAndroidは復元に対応していません。復元にはより新しいAndroidが必要です。"
            << "復元失敗"
            << "removed";
    }

    // The entry's text, quoted for the phone's shell, in one command; the box, then the history entry; the
    // phone's table as the command left it. Nothing else is tried.
    void undo()
    {
        QFETCH(QString, button);
        QFETCH(QString, name);
        QFETCH(bool, installExisting);
        QFETCH(QStringList, command);
        QFETCH(QString, box);
        QFETCH(QString, entry);
        QFETCH(QString, after);
        Session session;
        session.fakes.packages(phoneapps, installExisting);
        session.start();
        connected();
        const qsizetype logged = myvariable::get_log().size(); // the start's entries
        QVERIFY(open(uninstall));
        packagename()->setText(name);
        bool busyAtBox = false;
        session.dialogs.dismiss([&](const ScriptedDialogs::Request &) { busyAtBox = !myvariable::get_state_button(); });
        QVERIFY(press(toppanel(), button));
        QTRY_VERIFY(myvariable::get_state_button() && platform::workers().running() == 0);
        QCOMPARE(session.fakes.calls(), (QList<Call>{Call{adb, command}}));
        QCOMPARE(session.dialogs.log(), QStringList{box});
        QVERIFY(busyAtBox);
        QCOMPARE(myvariable::get_log().mid(logged), QStringList{entry + QLatin1Char('\n')});
        const QList<Package> table = session.fakes.packages();
        const auto app = std::find_if(table.begin(), table.end(), [&](const Package &p) { return p.name == name; });
        QCOMPARE(app == table.end() ? QString() : app->state, after);
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("connectedtoo");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("warning");
        const QString notconnected = QStringLiteral("warning:接続されていないため実行できません");
        const QString noname = QStringLiteral("warning:パッケージ名を入力してください");
        for (const char *button : {"enableapp", "restoreapp"}) {
            QTest::addRow("%s: not connected, empty name", button) << button << false << "" << notconnected;
            QTest::addRow("%s: not connected", button) << button << false << "com.x" << notconnected;
            QTest::addRow("%s: empty name", button) << button << true << "" << noname;
        }
        QTest::newRow("applistgui: not connected") << "applistgui" << false << "" << notconnected;
    }

    // Refused before any command: the warning, no list panel, no history entry, the busy flag untouched.
    void refusals()
    {
        QFETCH(QString, button);
        QFETCH(bool, connectedtoo);
        QFETCH(QString, name);
        QFETCH(QString, warning);
        Session session;
        session.fakes.packages(phoneapps);
        session.start();
        if (connectedtoo)
            connected();
        const QStringList logged = myvariable::get_log(); // the start's entries
        QVERIFY(open(uninstall));
        packagename()->setText(name);
        session.dialogs.dismiss();
        QVERIFY(press(toppanel(), button));
        QCOMPARE(session.dialogs.log(), QStringList{warning});
        QCOMPARE(toppanel(), panel(QStringLiteral("uninstallpanel")));
        QVERIFY(session.fakes.calls().isEmpty());
        QCOMPARE(myvariable::get_log(), logged);
        QVERIFY(myvariable::get_state_button());
    }

    // Under the busy flag while it reads: 更新 and 戻る do nothing meanwhile; the window keeps
    // answering (the rows come in through the event loop) and closes once the read has ended.
    void guardedWhileReading()
    {
        Session session;
        session.fakes.packages(phoneapps);
        session.fakes.hold(adb, listings().at(2).args, QStringLiteral("disabled"), 0,
                           "package:com.example.Game\npackage:com.samsung.android.bixby.agent\n");
        session.start();
        connected();
        QVERIFY(open(applist));
        QTRY_VERIFY(session.fakes.isHeld(QStringLiteral("disabled")));
        QVERIFY(!myvariable::get_state_button());
        QVERIFY(press(toppanel(), QStringLiteral("refreshapps")));
        QVERIFY(press(toppanel(), QStringLiteral("destroyframe")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(toppanel()->objectName(), QStringLiteral("applistpanel"));
        session.fakes.release(QStringLiteral("disabled"));
        QCOMPARE(shownrows(5), phoneapprows);
        QTRY_VERIFY(myvariable::get_state_button());
        QCOMPARE(session.fakes.calls(), listings());
        QVERIFY(press(toppanel(), QStringLiteral("destroyframe")));
        QTRY_COMPARE(toppanel(), panel(QStringLiteral("uninstallpanel")));
    }

    // A listing the phone refuses: the box, no rows, the listings after it not asked. A phone without apps: the
    // words saying so.
    void readFailureAndNoApps()
    {
        Session session;
        session.fakes.packages({});
        session.fakes.answer(adb, listings().at(1).args, 0, "cmd: Can't find service: package\n");
        session.start();
        connected();
        session.dialogs.dismiss();
        QVERIFY(open(applist));
        QTRY_VERIFY(myvariable::get_state_button() && platform::workers().running() == 0);
        QCOMPARE(session.dialogs.log(),
                 QStringList{
                     QStringLiteral("error:アプリ一覧を取得できませんでした。接続が切断されている可能性があります。")});
        QCOMPARE(session.fakes.calls(), listings().mid(0, 2));
        QCOMPARE(approws()->model()->rowCount(), 0);
        auto *none = child<QLabel>(toppanel(), QStringLiteral("noapps"));
        QVERIFY(!none->isVisible());

        session.fakes.answer(adb, listings().at(1).args, 0, "\n");
        QVERIFY(press(toppanel(), QStringLiteral("refreshapps")));
        QTRY_VERIFY(none->isVisible());
        QCOMPARE(none->text(), QStringLiteral("アプリが見つかりません"));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // 700 apps, the most a phone carries: every one listed, the rows scroll to the last, which can be chosen; a
    // filter finds one.
    void sevenHundred()
    {
        QList<Package> many;
        for (int i = 0; i < 700; ++i)
            many.append({QStringLiteral("com.vendor.app%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("enabled"),
                         i % 7 == 0});
        Session session;
        session.fakes.packages(many);
        session.start();
        connected();
        QVERIFY(open(applist));
        const QStringList rows = shownrows(700);
        QCOMPARE(rows.size(), 700);
        QCOMPARE(rows.first(), QStringLiteral("com.vendor.app000"));
        QCOMPARE(rows.last(), QStringLiteral("com.vendor.app699"));
        newgui::AppRows *view = approws();
        QTRY_VERIFY(view->verticalScrollBar()->maximum() > 0); // laid out once shown
        QTest::keyClicks(child<QLineEdit>(toppanel(), QStringLiteral("appfilter")), QStringLiteral("app69"));
        QCOMPARE(shownrows(10).first(), QStringLiteral("com.vendor.app693")); // 690 to 699; 693 is the user's
        child<QLineEdit>(toppanel(), QStringLiteral("appfilter"))->clear();
        QCOMPARE(shownrows(700).size(), 700);
        clickrow(view, 699);
        QTRY_COMPARE(packagename()->text(), QStringLiteral("com.vendor.app699"));
    }

    // Above y=180 (the three operations, 戻る and the entry above them) the uninstall panel is drawn exactly as
    // before the app list came: tests/gui/pictures/uninstallpanel.png, drawn by this grab on main d7823d7.
    void uninstallPanelTopUnchanged()
    {
#ifdef Q_OS_WIN
        QSKIP("the picture was drawn by the Linux offscreen platform with Debian's fonts");
#endif
        Session session;
        session.start();
        QVERIFY(open(uninstall));
        const QImage before(QStringLiteral(TEST_PICTURES "/uninstallpanel.png"));
        QVERIFY(!before.isNull());
        const QRect top(0, 0, 300, 180);
        QCOMPARE(picture(panel(QStringLiteral("uninstallpanel"))).copy(top),
                 before.convertToFormat(QImage::Format_RGB32).copy(top));
    }
};

QTEST_MAIN(TestNewGuiAppList)
#include "TestNewGuiAppList.moc"
