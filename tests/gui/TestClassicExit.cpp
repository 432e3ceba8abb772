#include "FakeDiscordServer.h"
#include "NativeText.h"
#include "TestClassicSupport.h"
#include "classic/SettingWindow.h"

#include <QDir>
#include <QUrl>

using namespace classictest;
using tarvex::classic::get_discordrpcstatus;

namespace {
// A text as the presence writes it in JSON: non-ASCII as lowercase \uXXXX.
QByteArray asciiJson(const QString &text)
{
    QByteArray out;
    for (const QChar c : text)
        out += c.unicode() > 127 ? QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toLatin1()
                                 : QByteArray(1, char(c.unicode()));
    return out;
}

// "key":"value" as the presence writes it.
QByteArray member(const char *key, const QString &value)
{
    QByteArray out = QByteArray("\"") + key + "\":\"";
    out += asciiJson(value);
    out += '"';
    return out;
}

QStringList logfiles(const Session &session)
{
    return QDir(session.file(QStringLiteral("logs"))).entryList(QDir::Files);
}

using Run = FakeTools::Run;
constexpr auto *words = &FakeTools::words;
} // namespace

// The exit sequence and the presence toggle of the classic front-end.
class TestClassicExit : public QObject
{
    Q_OBJECT
private slots:
    void init() { failOnThreadWarnings(); }

    void closeRequests_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("menu entry") << true;
        QTest::newRow("close button") << false;
    }

    // No changes nothing: the window stays, the device stays connected, the presence goes on.
    void answeringNo()
    {
        QFETCH(bool, fromMenu);
        Session session;
        QVERIFY(session.writeconfig(false, true, false, false));
        QVERIFY(session.start());
        QVERIFY(session.connect());
        tarvex::classic::set_discordrpcstatus(true);
        session.dialogs.answer(false);
        if (fromMenu)
            session.trigger(QStringLiteral("closegui_action"));
        else
            QVERIFY(!session.window->close());
        QCOMPARE(session.dialogs.log(), QStringList({QStringLiteral("yesno:終了しますか?")}));
        QVERIFY(session.window->isVisible());
        QVERIFY(tarvex::classic::get_androidstatus());
        QVERIFY(get_discordrpcstatus());
        QVERIFY(session.fakes.calls().isEmpty());
        QVERIFY(!QFile::exists(session.file(QStringLiteral("logs"))));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }
    void answeringNo_data() { closeRequests_data(); }

    // Yes with no device connected runs no command; with save-log false no file is written.
    void yesWithoutADevice()
    {
        QFETCH(bool, fromMenu);
        Session session;
        QVERIFY(session.start());
        tarvex::classic::set_discordrpcstatus(true);
        session.dialogs.answer(true);
        if (fromMenu)
            session.trigger(QStringLiteral("closegui_action"));
        else
            session.window->close();
        QVERIFY(!session.window->isVisible());
        QVERIFY(!get_discordrpcstatus());
        QVERIFY(session.fakes.calls().isEmpty());
        QVERIFY(!QFile::exists(session.file(QStringLiteral("logs"))));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }
    void yesWithoutADevice_data() { closeRequests_data(); }

    // Yes with a device: "adb disconnect", then the export of the whole panel when save-log is true in the
    // file at that moment (saved after the start), the connection flag left as it was.
    void yesWithADeviceAndSaveLog()
    {
        Session session;
        QVERIFY(session.start());
        QVERIFY(session.connect());
        QVERIFY(session.writeconfig(false, true, false, false));
        session.fakes.answer(QStringLiteral("adb"), {QStringLiteral("disconnect")}, 1); // not judged
        session.dialogs.answer(true);
        const QString panel = session.find<QTextEdit>(QStringLiteral("logs_text"))->toPlainText();
        session.trigger(QStringLiteral("closegui_action"));
        QCOMPARE(session.fakes.calls(), QList<Call>({adb({QStringLiteral("disconnect")})}));
        QVERIFY(tarvex::classic::get_androidstatus());
        const QStringList files = logfiles(session);
        QCOMPARE(files.size(), 1);
        QVERIFY(files.first().endsWith(QLatin1String(".log")));
        const QByteArray content = readfile(session.file(QStringLiteral("logs/") + files.first()));
        QCOMPARE(exportedText(content), panel + QLatin1Char('\n'));
        QVERIFY(content.endsWith(nativeLineEnds("\n\n"))); // the last entry's line end, then the text area's own
        QVERIFY(!session.window->isVisible());
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // Yes while a key's command never returns: the exit runs as usual; once the grace has passed the drain
    // ends the command, so the program ends, and the worker's failure box is not shown.
    void yesWhileACommandHangs()
    {
        Session session;
        QVERIFY(session.start());
        QVERIFY(session.connect());
        const QStringList home{QStringLiteral("shell"), QStringLiteral("input"), QStringLiteral("keyevent"),
                               QStringLiteral("3")};
        session.fakes.hold(QStringLiteral("adb"), session.ondevice(home), QStringLiteral("home"));
        session.click(QStringLiteral("home_key_button"));
        QVERIFY(QTest::qWaitFor([&] { return session.fakes.isHeld(QStringLiteral("home")); }));
        session.dialogs.answer(true);
        session.window->close();
        QVERIFY(settled()); // the exit's "adb disconnect" has ended
        QVERIFY(!session.window->isVisible());
        session.dialogs.setClosing(true);
        session.workers.drain(); // nothing releases the held command

        QCOMPARE(session.workers.running(), 0);
        QCOMPARE(session.fakes.calls(), QList<Call>({adb(session.ondevice(home)), adb({QStringLiteral("disconnect")})}));
        QCOMPARE(session.dialogs.log(), QStringList({QStringLiteral("yesno:終了しますか?")}));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    void yesWhileAHelperHangs_data()
    {
        QTest::addColumn<QString>("window");      // the menu entry that opens the helper's window, if any
        QTest::addColumn<QStringList>("entries"); // "name=text", typed before the helper starts
        QTest::addColumn<QString>("start");       // the menu entry chosen, or the button pressed in that window
        QTest::addColumn<QList<Run>>("runs");     // every adb command line the worker runs, in order
        QTest::newRow("device list") << QString() << QStringList() << QStringLiteral("devicelistgui_action")
                                     << QList<Run>{{words("devices -l"), {}, true}};
        QTest::newRow("Wi-Fi switch's route")
            << QString() << QStringList{QStringLiteral("address_text=R58M20ABCDE")}
            << QStringLiteral("wifiandroid_action")
            << QList<Run>{{words("devices -l"), "List of devices attached\nR58M20ABCDE\tdevice\n\n", false},
                          {words("-s R58M20ABCDE shell ip route"), {}, true}};
        QTest::newRow("pairing") << QStringLiteral("pairinggui_action")
                                 << QStringList{QStringLiteral("pairing_address=192.168.0.5:37123"),
                                                QStringLiteral("pairing_code=654321")}
                                 << QStringLiteral("pair_button")
                                 << QList<Run>{{words("pair 192.168.0.5:37123 654321"), {}, true}};
        QTest::newRow("QR code's wait") << QStringLiteral("pairinggui_action") << QStringList()
                                        << QStringLiteral("qrcode_button")
                                        << QList<Run>{{words("mdns check"),
                                                       "mdns daemon version [Openscreen discovery 0.0.0]\n", false},
                                                      {words("mdns services"), {}, true}};
    }

    // Yes while a connection helper's adb call never returns: the exit runs as usual and the program ends (the
    // grace, then the call ended); no box of the helper's is shown.
    void yesWhileAHelperHangs()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, entries);
        QFETCH(QString, start);
        QFETCH(QList<Run>, runs);
        Session session;
        QVERIFY(session.start());
        const QList<Call> expected = session.fakes.script(runs);
        if (!window.isEmpty())
            session.trigger(window);
        for (const QString &entry : entries)
            session.find<QLineEdit>(entry.section(QLatin1Char('='), 0, 0))->setText(entry.section(QLatin1Char('='), 1));
        if (start.endsWith(QLatin1String("_action"))) {
            session.trigger(start);
        } else {
            QTest::mousePress(session.button(start), Qt::LeftButton);
            QTest::mouseRelease(session.button(start), Qt::LeftButton);
        }
        QVERIFY(QTest::qWaitFor([&] { return session.fakes.isHeld(FakeTools::firstHeld(runs)); }));
        session.dialogs.answer(true);
        session.window->close();
        QVERIFY(!session.window->isVisible());
        session.dialogs.setClosing(true);
        session.workers.drain(); // nothing releases the held command

        QCOMPARE(session.workers.running(), 0);
        QCOMPARE(session.fakes.calls(), expected);
        QCOMPARE(session.dialogs.log(), QStringList({QStringLiteral("yesno:終了しますか?")}));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    void closeKeptWhileABoxIsOpen_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("yes");
        QTest::newRow("handler's warning, then No")
            << QString() << QStringLiteral("warning:アドレスを入力してください") << false;
        QTest::newRow("worker's error box, then No")
            << QStringLiteral("10.0.0.9") << QStringLiteral("error:接続できませんでした") << false;
        QTest::newRow("worker's error box, then Yes")
            << QStringLiteral("10.0.0.9") << QStringLiteral("error:接続できませんでした") << true;
    }

    // The window's close request while a box is open is kept: the box stays as it is, and "終了しますか?"
    // comes as soon as it is dismissed.
    void closeKeptWhileABoxIsOpen()
    {
        QFETCH(QString, address);
        QFETCH(QString, box);
        QFETCH(bool, yes);
        Session session;
        QVERIFY(session.start());
        session.fakes.deviceListed(false);
        qsizetype requestsAtDismissal = -1;
        session.dialogs.dismiss([&session, &requestsAtDismissal](const ScriptedDialogs::Request &) {
            QWidget *window = session.window.get();
            tarvex::platform::dialogs().closeRequested(window, [window] { window->close(); });
            QCoreApplication::processEvents();
            requestsAtDismissal = session.dialogs.requests().size();
        });
        session.dialogs.answer(yes);
        session.address()->setText(address);
        session.click(QStringLiteral("connect_button"));
        QVERIFY(session.idle());
        QTRY_COMPARE(session.dialogs.log().size(), 2);

        QCOMPARE(requestsAtDismissal, 1); // no question while the box was open
        QCOMPARE(session.dialogs.log(), QStringList({box, QStringLiteral("yesno:終了しますか?")}));
        QCOMPARE(session.window->isVisible(), !yes);
        QCOMPARE(session.dialogs.closing(), yes); // only the exit ends the boxes, not the close request kept
        QCOMPARE(session.dialogs.dismissals(), 0);
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // Closing the main window closes an open settings window without its own question.
    void secondaryWindowsCloseWithoutTheirQuestion()
    {
        Session session;
        QVERIFY(session.start());
        tarvex::classic::settinggui();
        QWidget *settings = session.find(QStringLiteral("settinggui"));
        QVERIFY(settings && settings->isVisible());
        session.dialogs.answer(true);
        session.window->close();
        QCOMPARE(session.dialogs.log(), QStringList({QStringLiteral("yesno:終了しますか?")}));
        QVERIFY(!settings->isVisible());
        QVERIFY(!session.window->isVisible());
        session.window.reset(); // the entry destroys the window with its children
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // The toggle: on (status text, entry, a worker), off (entry, flag cleared, status kept), on again. The
    // entry keeps its label. No Discord here: the worker ends by itself.
    void toggle()
    {
        Session session;
        QVERIFY(session.start());
        QAction *entry = session.find<QAction>(QStringLiteral("discordrpc_action"));
        entry->trigger();
        QVERIFY(get_discordrpcstatus());
        QCOMPARE(session.status(), QStringLiteral("DiscordRPCを開始しています"));
        QCOMPARE(session.newhistory(), QStringList({QStringLiteral("DiscordRPCを有効にしました")}));
        QVERIFY(session.idle());
        QCOMPARE(session.status(), QStringLiteral("DiscordRPCを開始しています")); // a failed start leaves it
        QVERIFY(get_discordrpcstatus());

        entry->trigger();
        QVERIFY(!get_discordrpcstatus());
        QCOMPARE(session.newhistory(), QStringList({QStringLiteral("DiscordRPCを有効にしました"),
                                                    QStringLiteral("DiscordRPCを無効にしました")}));
        QCOMPARE(session.status(), QStringLiteral("DiscordRPCを開始しています"));
        QCOMPARE(tarvex::platform::workers().running(), 0);

        entry->trigger();
        QVERIFY(get_discordrpcstatus());
        QCOMPARE(session.newhistory().last(), QStringLiteral("DiscordRPCを有効にしました"));
        QCOMPARE(entry->text(), QStringLiteral("DiscordRPC"));
        QVERIFY(session.idle());
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // With Discord present: the worker publishes with the classic label and credit line and sets the status
    // line to idle after its first wait; cleared, it stops.
    void publishesWithTheClassicLabel()
    {
        Session session;
        FakeDiscordServer server(session.runtime.path());
        QVERIFY(session.writeconfig(false, false, true, false));
        QVERIFY(session.start());
        QCOMPARE(session.status(), QStringLiteral("DiscordRPCを開始しています"));
        QTRY_COMPARE_WITH_TIMEOUT(session.status(), QStringLiteral("待機中"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(server.frames().size() >= 2, 10000);
        const QByteArray activity = server.frames().at(1).payload;
        QVERIFY2(activity.contains(member("label", QStringLiteral("無料ダウンロードはこちら"))), activity.constData());
        QVERIFY(activity.contains(member("large_text", tarvex::myfunction::discordcreditclassic())));

        session.trigger(QStringLiteral("discordrpc_action"));
        QTRY_COMPARE_WITH_TIMEOUT(tarvex::platform::workers().running(), 0, 5000);
        const qsizetype sent = server.frames().size();
        QTest::qWait(1500); // the worker is gone: nothing more arrives
        QCOMPARE(server.frames().size(), sent);
    }

    // The window destroyed during the worker's first wait: its status change is dropped.
    void statusChangeAfterTheWindowIsGone()
    {
        Session session;
        FakeDiscordServer server(session.runtime.path());
        QVERIFY(session.writeconfig(false, false, true, false));
        QVERIFY(session.start());
        QTRY_VERIFY_WITH_TIMEOUT(server.connections() == 1, 5000);
        session.window.reset();
        QTRY_VERIFY_WITH_TIMEOUT(server.frames().size() >= 2, 10000); // past the wait and its status change
        QCoreApplication::sendPostedEvents();
        QVERIFY(!tarvex::classic::MainWindow::current());
    }

    void discordServerInvite()
    {
        Session session;
        QVERIFY(session.start());
        session.trigger(QStringLiteral("discordserverinvite_action"));
        QCOMPARE(session.dialogs.log(),
                 QStringList({QStringLiteral("url:") + QUrl(tarvex::myfunction::discordinvite()).toString()}));
    }
};

QTEST_MAIN(TestClassicExit)
#include "TestClassicExit.moc"
