// The classic window's display of its long commands: in the status line beside its text, which stays, clear of the
// history group that reaches down beside it; one row for an install and one for a transfer running at once; a row's stop ends its own command.
#include "TestClassicSupport.h"
#include "classic/features.h"
#include "operations/texts.h"

#include <QProgressBar>

using namespace tarvex;
using namespace classictest;
using Request = ScriptedDialogs::Request;

namespace {
QStringList rowtexts(QWidget *line)
{
    QStringList texts;
    for (QLabel *label : line->findChildren<QLabel *>(QStringLiteral("progresstext")))
        if (label->isVisible())
            texts << label->text();
    return texts;
}
} // namespace

class TestClassicProgress : public QObject
{
    Q_OBJECT
private slots:
    void init() { failOnThreadWarnings(); }

    void installAndPushAtOnce()
    {
        Session session;
        QVERIFY(session.start());
        QVERIFY(session.connect());
        session.fakes.actAsDevice(128 * 1024);
        const QString apk = session.file(QStringLiteral("a b.apk"));
        const QString data = session.file(QStringLiteral("data.bin"));
        QVERIFY(writefile(apk, QByteArray(384 * 1024, 'a')));
        QVERIFY(writefile(data, QByteArray(1024 * 1024, 'd')));
        auto *line = session.find<QWidget>(QStringLiteral("progressline"));
        auto *status = session.find<QLabel>(QStringLiteral("status_label"));
        QWidget *history = session.find(QStringLiteral("logs_text"))->parentWidget();
        QVERIFY(line && !line->isVisible());
        QStringList atinstallbox;
        bool installboxshown = false;
        session.dialogs.choose(apk);
        session.dialogs.answer(true);
        session.dialogs.choose(data);
        session.dialogs.dismiss([&](const Request &) {
            atinstallbox = rowtexts(line);
            installboxshown = true;
        });
        session.dialogs.answer(true); // the stop of the transfer
        session.dialogs.dismiss();
        session.click(QStringLiteral("apk_button"));
        session.click(QStringLiteral("pushfile_button"));

        // Both rows, whole, beside the status text that stays, clear of the history group.
        QTRY_COMPARE_WITH_TIMEOUT(rowtexts(line).size(), 2, 10000);
        QCOMPARE(session.status(), QStringLiteral("転送中"));
        QVERIFY(line->geometry().left() > status->geometry().right());
        QVERIFY(line->geometry().right() < history->mapTo(line->parentWidget(), QPoint(0, 0)).x());
        QTRY_VERIFY(line->sizeHint().width() <= line->width());
        QCOMPARE(line->geometry().top(), status->geometry().top());

        // The install ends by itself: its row goes before its box, the transfer's stays.
        QTRY_VERIFY_WITH_TIMEOUT(installboxshown, 30000);
        QCOMPARE(atinstallbox.size(), 1);
        QVERIFY2(atinstallbox.first().contains(QStringLiteral("% (")), qPrintable(atinstallbox.join(u',')));
        // The transfer's stop.
        QPushButton *stop = nullptr;
        QTRY_VERIFY((stop = line->findChild<QPushButton *>(QStringLiteral("stopbutton"))) && stop->isVisible());
        QTest::mouseClick(stop, Qt::LeftButton);
        QVERIFY(session.idle());
        QVERIFY(!line->isVisible());
        QCOMPARE(session.dialogs.log().mid(1),
                 QStringList({QStringLiteral("retry:パスに日本語が含まれていると、ファイル名がおかしくなる可能性があります"
                                             "。送信する際は、パスに日本語が含まれていないか確認してからファイルの選択"
                                             "をしてください。"),
                              QStringLiteral("file:ファイルを選択"), QStringLiteral("info:インストールが完了しました"),
                              QStringLiteral("yesno:ファイル転送を中止しますか?"),
                              QStringLiteral("info:中止しました")}));
        QCOMPARE(session.newhistory(), QStringList({QStringLiteral("インストール完了"), QStringLiteral("中止しました")}));
        QCOMPARE(session.status(), QStringLiteral("待機中"));
        QVERIFY(!QFile::exists(session.fakes.deviceFile(QStringLiteral("/sdcard/data.bin"))));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }
};

QTEST_MAIN(TestClassicProgress)
#include "TestClassicProgress.moc"
