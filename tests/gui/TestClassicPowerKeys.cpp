/*
 * Checks the classic window's power buttons and key buttons against a scripted adb and scripted
 * dialogs. The data functions turn each operation into a succeeding and a failing row, and the
 * tests hold the adb command so that the window can be examined while it runs, while the result
 * box is open and after idle(). The two groups follow opposite rules: a running power command
 * disables all four power buttons, whereas a key button stays enabled and may run twice at once.
 * Both need a connection, and the tests without one expect a warning and no adb call.
 */
#include "TestClassicSupport.h"
#include "classic/power.h"
#include "adbcommands/adbcommands.h"

using namespace classictest;
namespace adbcommands = tarvex::adbcommands;
using adbcommands::Key;
using adbcommands::Reboot;

namespace {
// powerEnabled() reports its states in this order, and the tests compare them with lists of four
// values. A button added here needs a further value in each of those lists.
const QStringList powerButtons = {QStringLiteral("shutdown_button"), QStringLiteral("reboot_button"),
                                  QStringLiteral("bootloader_button"), QStringLiteral("recovery_button")};

// Returns one state per power button, so a single comparison shows whether the whole group is
// locked or free and, on a mismatch, which position differs.
QList<bool> powerEnabled(const Session &session)
{
    QList<bool> states;
    for (const QString &name : powerButtons)
        states << session.button(name)->isEnabled();
    return states;
}
} // namespace

// The classic power and keys groups: one power operation at a time, unguarded keys, the status line set
// back to idle as soon as the command has ended, the boxes and history entries.
class TestClassicPowerKeys : public QObject
{
    Q_OBJECT
private slots:
    void init() { failOnThreadWarnings(); }

    void power_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<Reboot>("target");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("running");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("history");
        // Makes two rows from one operation. The positions in texts are fixed: 0 success box, 1
        // failure box, 2 success entry, 3 failure entry. "reboot" thus gives "reboot succeeds"
        // with exit code 0 and texts 0 and 2, and "reboot fails" with exit code 1 and texts 1 and
        // 3.
        const auto rows = [](const char *name, const QString &button, Reboot target, const QString &question,
                             const QString &running, const QStringList &texts) {
            QTest::addRow("%s succeeds", name)
                << button << target << question << running << 0 << QStringLiteral("info:") + texts[0] << texts[2];
            QTest::addRow("%s fails", name)
                << button << target << question << running << 1 << QStringLiteral("error:") + texts[1] << texts[3];
        };
        // An empty question means that the operation starts without asking. This holds for
        // shutdown and the normal reboot; bootloader and recovery ask first.
        rows("shutdown", QStringLiteral("shutdown_button"), Reboot::Shutdown, QString(),
             QStringLiteral("シャットダウン中"),
             {QStringLiteral("正常にシャットダウンしました"),
              QStringLiteral("シャットダウンができませんでした。処理がうまく実行されなかった、または接続が切断されている可能性があります。"),
              QStringLiteral("シャットダウン成功"), QStringLiteral("シャットダウン失敗")});
        rows("reboot", QStringLiteral("reboot_button"), Reboot::Normal, QString(), QStringLiteral("再起動中"),
             {QStringLiteral("再起動に成功しました"),
              QStringLiteral("再起動ができませんでした。処理がうまく実行されなかった、または接続が切断されている可能性があります。"),
              QStringLiteral("再起動成功"), QStringLiteral("再起動失敗")});
        rows("bootloader", QStringLiteral("bootloader_button"), Reboot::Bootloader,
             QStringLiteral("この機能はブートローラが起動できる端末で実行してください。ブートローラの起動ができない端末で実行するとフリーズする可能性があります。"),
             QStringLiteral("再起動中"),
             {QStringLiteral("ブートローダーの起動に成功しました"),
              QStringLiteral("ブートローダーの起動ができませんでした。処理がうまく実行されなかった、または接続が切断されている可能性があります。"),
              QStringLiteral("ブートローダーの起動成功"), QStringLiteral("ブートローダーの起動失敗")});
        rows("recovery", QStringLiteral("recovery_button"), Reboot::Recovery,
             QStringLiteral("この機能はリカバリーモードが起動できる端末で実行してください。リカバリーモードの起動ができない端末で実行するとフリーズする可能性があります。"),
             QStringLiteral("再起動中"),
             {QStringLiteral("リカバリーモードの起動に成功しました"),
              QStringLiteral("リカバリーモードの起動ができませんでした。処理がうまく実行されなかった、または接続が切断されている可能性があります。"),
              QStringLiteral("リカバリーモードの起動成功"), QStringLiteral("リカバリーモードの起動失敗")});
    }

    // While the command runs: its status text and all four power buttons disabled, so no other power
    // operation can start. At the box the status line already reads idle; the buttons come back after the
    // history entry. The connection flag stays as it was.
    void power()
    {
        QFETCH(QString, button);
        QFETCH(Reboot, target);
        QFETCH(QString, question);
        QFETCH(QString, running);
        QFETCH(int, exitCode);
        QFETCH(QString, box);
        QFETCH(QString, history);
        Session session;
        QVERIFY(session.start());
        QVERIFY(session.connect());
        const QStringList args = adbcommands::reboot(target).args;
        // Held until the release below, so that the attempts to start a second power operation
        // happen while this one is certainly unfinished.
        session.fakes.hold(QStringLiteral("adb"), session.ondevice(args), QStringLiteral("run"), exitCode);
        // An answer is queued only where a question comes; otherwise it would still be waiting
        // when the result box opens.
        if (!question.isEmpty())
            session.dialogs.answer(true);
        // Both snapshots start empty, which matches neither expected value, so the comparisons
        // further down also fail if the result box never opened.
        QString statusAtBox;
        QList<bool> buttonsAtBox;
        session.dialogs.dismiss([&](const auto &) {
            statusAtBox = session.status();
            buttonsAtBox = powerEnabled(session);
        });

        session.click(button);
        // Read directly after the click: the status text and the lock on all four buttons must not
        // depend on the worker having started its command.
        QCOMPARE(session.status(), running);
        QCOMPARE(powerEnabled(session), QList<bool>({false, false, false, false}));
        QVERIFY(QTest::qWaitFor([&] { return session.fakes.isHeld(QStringLiteral("run")); }));
        // The loop includes the button just clicked, so repeating the same operation is tried as
        // well as starting another.
        for (const QString &other : powerButtons)
            session.click(other);    // disabled: nothing
        // Calling the handlers directly goes around the disabled buttons and reaches the test
        // inside them.
        tarvex::classic::shutdown(); // the handlers' own button test: nothing
        tarvex::classic::recovery();
        // Only the confirmation already answered may be counted here. A recovery that got through
        // would add its question; a shutdown asks nothing, so it would show up as an extra adb
        // call in the last comparison.
        QCOMPARE(session.dialogs.requests().size(), question.isEmpty() ? 0 : 1);
        session.fakes.release(QStringLiteral("run"));
        QVERIFY(session.idle());

        // Status line and buttons are set back at different moments: the text is idle before the
        // box opens, while the buttons stay locked until the box is closed and the entry is
        // written.
        QCOMPARE(statusAtBox, QStringLiteral("待機中"));
        QCOMPARE(buttonsAtBox, QList<bool>({false, false, false, false}));
        // The expected log is built from the end: the result box is always there, and the
        // question, where the operation has one, goes in front of it.
        QStringList boxes{box};
        if (!question.isEmpty())
            boxes.prepend(QStringLiteral("retry:") + question);
        QCOMPARE(session.dialogs.log(), boxes);
        QCOMPARE(session.newhistory(), QStringList({history}));
        QCOMPARE(powerEnabled(session), QList<bool>({true, true, true, true}));
        QCOMPARE(session.status(), QStringLiteral("待機中"));
        // Holds for the successful shutdown too: even then the window goes on regarding the device
        // as connected.
        QVERIFY(tarvex::classic::get_androidstatus());
        QCOMPARE(session.fakes.calls(), QList<Call>({adb(session.ondevice(args))}));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    void refusedPower_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QStringList>("boxes");
        // The connection is tested before the question, so bootloader and recovery show the same
        // single warning here as the other two.
        for (const QString &button : powerButtons)
            QTest::addRow("%s, not connected", qPrintable(button))
                << button << false << QStringList({QStringLiteral("warning:接続されていないため実行できません")});
        // Only bootloader and recovery have a row of this kind, because shutdown and the normal
        // reboot have no question to refuse.
        QTest::newRow("bootloader, question refused")
            << "bootloader_button" << true
            << QStringList({QStringLiteral("retry:"
                                           "この機能はブートローラが起動できる端末で実行してください。ブートローラの起動ができない端末で実行するとフリーズする可能性があります。")});
        QTest::newRow("recovery, question refused")
            << "recovery_button" << true
            << QStringList({QStringLiteral("retry:"
                                           "この機能はリカバリーモードが起動できる端末で実行してください。リカバリーモードの起動ができない端末で実行するとフリーズする可能性があります。")});
    }

    void refusedPower()
    {
        QFETCH(QString, button);
        QFETCH(bool, connected);
        QFETCH(QStringList, boxes);
        Session session;
        QVERIFY(session.start());
        if (connected)
            QVERIFY(session.connect());
        // Exactly one reply is queued either way: a refusal for the question when connected, a
        // dismissal for the warning when not.
        if (connected)
            session.dialogs.answer(false);
        else
            session.dialogs.dismiss();
        session.click(button);
        QVERIFY(session.idle());
        QCOMPARE(session.dialogs.log(), boxes);
        QVERIFY(session.newhistory().isEmpty());
        QCOMPARE(session.status(), QStringLiteral("待機中"));
        // Giving up must not leave the group locked, whether it happened at the connection test or
        // at the question.
        QCOMPARE(powerEnabled(session), QList<bool>({true, true, true, true}));
        QVERIFY(session.fakes.calls().isEmpty());
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    void keys_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<Key>("key");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("history");
        // Takes only the two history texts, since the failure box is worded the same for all keys
        // and a success shows none. Each call gives one row with exit code 0 and one with exit
        // code 1.
        const auto rows = [](const char *button, Key key, const QString &success, const QString &failure) {
            QTest::addRow("%s succeeds", button) << QString::fromLatin1(button) << key << 0 << success;
            QTest::addRow("%s fails", button) << QString::fromLatin1(button) << key << 1 << failure;
        };
        rows("home_key_button", Key::Home, QStringLiteral("ホームボタン実行成功"),
             QStringLiteral("ホームボタン実行失敗"));
        rows("back_key_button", Key::Back, QStringLiteral("バックボタン実行成功"),
             QStringLiteral("バックボタン実行失敗"));
        rows("power_key_button", Key::Power, QStringLiteral("電源ボタン実行成功"),
             QStringLiteral("電源ボタン実行失敗"));
        rows("applist_key_button", Key::AppSwitch, QStringLiteral("アプリ一覧ボタン実行成功"),
             QStringLiteral("アプリ一覧ボタン実行失敗"));
    }

    // A key: "実行中" while it runs, idle again before any box; success only in the history.
    void keys()
    {
        QFETCH(QString, button);
        QFETCH(Key, key);
        QFETCH(int, exitCode);
        QFETCH(QString, history);
        Session session;
        QVERIFY(session.start());
        QVERIFY(session.connect());
        const QStringList args = adbcommands::keyevent(key).args;
        session.fakes.hold(QStringLiteral("adb"), session.ondevice(args), QStringLiteral("run"), exitCode);
        QString statusAtBox;
        QStringList historyAtBox;
        // Only a failing key opens a box, so only then is there a dismissal to queue and a
        // snapshot to take.
        if (exitCode != 0)
            session.dialogs.dismiss([&](const auto &) {
                statusAtBox = session.status();
                historyAtBox = session.newhistory();
            });
        session.click(button);
        QCOMPARE(session.status(), QStringLiteral("実行中"));
        // The difference from the power group: the button stays usable during its own command,
        // which is what makes a quick second press possible.
        QVERIFY(session.button(button)->isEnabled());
        QVERIFY(QTest::qWaitFor([&] { return session.fakes.isHeld(QStringLiteral("run")); }));
        session.fakes.release(QStringLiteral("run"));
        QVERIFY(session.idle());
        if (exitCode == 0) {
            QVERIFY(session.dialogs.log().isEmpty());
        } else {
            QCOMPARE(session.dialogs.log(),
                     QStringList(
                         {QStringLiteral("error:正常に処理できませんでした。接続が切断されている可能性があります。")}));
            QCOMPARE(statusAtBox, QStringLiteral("待機中"));
            // For a key the box comes first and the entry follows once it is closed, so the
            // failure entry is missing here and present in the comparison below.
            QVERIFY(historyAtBox.isEmpty());
        }
        QCOMPARE(session.newhistory(), QStringList({history}));
        QCOMPARE(session.status(), QStringLiteral("待機中"));
        QCOMPARE(session.fakes.calls(), QList<Call>({adb(session.ondevice(args))}));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // Two quick presses of "ホームボタン" run two workers at once, each with its own history entry.
    void twoQuickHomePresses()
    {
        Session session;
        QVERIFY(session.start());
        QVERIFY(session.connect());
        const QStringList args = adbcommands::keyevent(Key::Home).args;
        // Both presses run the same command line, so this one rule and its label cover both, and a
        // single release lets both go.
        session.fakes.hold(QStringLiteral("adb"), session.ondevice(args), QStringLiteral("home"));
        session.click(QStringLiteral("home_key_button"));
        session.click(QStringLiteral("home_key_button"));
        // Read without waiting: both workers are already counted when the second click returns.
        QCOMPARE(tarvex::platform::workers().running(), 2);
        // The commands themselves start later than the clicks, so wait until both calls are
        // recorded before releasing them.
        QTRY_COMPARE(session.fakes.calls().size(), 2);
        session.fakes.release(QStringLiteral("home"));
        QVERIFY(session.idle());
        QCOMPARE(session.newhistory(),
                 QStringList({QStringLiteral("ホームボタン実行成功"), QStringLiteral("ホームボタン実行成功")}));
        QCOMPARE(session.fakes.calls(), QList<Call>({adb(session.ondevice(args)), adb(session.ondevice(args))}));
        QVERIFY(session.dialogs.log().isEmpty());
    }

    void keysNeedAConnection()
    {
        Session session;
        QVERIFY(session.start());
        // All four keys share one session. A dismissal is queued before each click, because each
        // click opens its own warning.
        for (const char *button : {"back_key_button", "home_key_button", "applist_key_button", "power_key_button"}) {
            session.dialogs.dismiss();
            session.click(QLatin1String(button));
        }
        QVERIFY(session.idle());
        // Four equal lines, one per button: no key skips the warning, and an earlier warning does
        // not silence a later one.
        QCOMPARE(session.dialogs.log(), QStringList(4, QStringLiteral("warning:接続されていないため実行できません")));
        QVERIFY(session.newhistory().isEmpty());
        QCOMPARE(session.status(), QStringLiteral("待機中"));
        QVERIFY(session.fakes.calls().isEmpty());
        VERIFY_DIALOGS_DONE(session.dialogs);
    }
};

// The moc output must follow the class definition, because the class with Q_OBJECT lives in this
// .cpp and not in a header.
QTEST_MAIN(TestClassicPowerKeys)
#include "TestClassicPowerKeys.moc"
