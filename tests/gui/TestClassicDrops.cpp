// Files dropped on the classic main window: which drags it welcomes, and that a drop runs exactly the install
// and send-a-file operations of its buttons, one file after another, with the refusal said once.
#include "DropEvents.h"
#include "ZipFixture.h"
#include "TestClassicSupport.h"
#include "adbcommands/adbcommands.h"
#include "classic/features.h"

#include <QDir>

using namespace classictest;
namespace adbcommands = tarvex::adbcommands;
using Request = ScriptedDialogs::Request;

namespace {
const QString pushquestion = QStringLiteral(
    "retry:パスに日本語が含まれていると、ファイル名がおかしくなる可能性があります。送信する際は、パスに日本語が含まれて"
    "いないか確認してからファイルの選択をしてください。");

// What the window shows at one moment: the status line and whether install and send can be pressed.
struct Look
{
    QString status;
    bool apk;
    bool push;
    bool operator==(const Look &) const = default;
};

Look lookat(const Session &session)
{
    return {session.status(), session.button(QStringLiteral("apk_button"))->isEnabled(),
            session.button(QStringLiteral("pushfile_button"))->isEnabled()};
}

// A point over the widget of that name, in the main window's coordinates.
QPoint over(const Session &session, const QString &name)
{
    QWidget *widget = session.find(name);
    return widget->mapTo(session.window.get(), widget->rect().center());
}
} // namespace

class TestClassicDrops : public QObject
{
    Q_OBJECT
private slots:
    void init() { failOnThreadWarnings(); }

    void welcome_data()
    {
        QTest::addColumn<QString>("running"); // the button of an operation that runs, or none
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("accepted");
        const QString status = QStringLiteral("status_label");
        QTest::newRow("connected, over the status line") << QString() << true << status << true;
        QTest::newRow("over the history panel") << QString() << true << QStringLiteral("logs_text") << true;
        QTest::newRow("over the IP entry") << QString() << true << QStringLiteral("address_text") << true;
        QTest::newRow("over a power button") << QString() << true << QStringLiteral("reboot_button") << true;
        QTest::newRow("a key operation runs") << QStringLiteral("home_key_button") << true << status << true;
        QTest::newRow("not connected (the drop says so)") << QString() << false << status << true;
        QTest::newRow("not connected, over the IP entry")
            << QString() << false << QStringLiteral("address_text") << true;
        QTest::newRow("an install runs") << QStringLiteral("apk_button") << true << status << false;
        QTest::newRow("a transfer runs") << QStringLiteral("pushfile_button") << true << status << false;
    }

    // The copy cursor anywhere over the main window while neither an install nor a transfer runs, connected or not
    // (a drop then says why nothing runs).
    void welcome()
    {
        QFETCH(QString, running);
        QFETCH(bool, connected);
        QFETCH(QString, where);
        QFETCH(bool, accepted);
        Session session;
        QVERIFY(session.start());
        if (connected)
            QVERIFY(session.connect());
        if (!running.isEmpty()) // as its handler leaves it while its worker runs
            session.button(running)->setEnabled(false);
        const auto mime = filesmime({makefile(session.dir.path(), QStringLiteral("a.apk"))});
        const DragAnswer entered = dragenter(session.window.get(), over(session, where), mime.get());
        const DragAnswer moved = dragmove(session.window.get(), over(session, where), mime.get());
        dragleave(session.window.get());
        QCOMPARE(entered.accepted, accepted);
        QCOMPARE(moved.accepted, accepted);
        if (accepted)
            QCOMPARE(entered.action, Qt::CopyAction);
        QVERIFY(session.dialogs.requests().isEmpty());
        QVERIFY(session.fakes.calls().isEmpty());
    }

    // App bundles of two kinds, their extensions in capitals, dropped at once: each installed as the install dialog's
    // bundles are, its APKs in one session, under the install's status text, box and history entry.
    void bundlesDropped()
    {
        Session session;
        QVERIFY(session.start());
        QVERIFY(session.connect());
        session.fakes.actAsDevice(0);
        const QString apks = session.file(QStringLiteral("ゲーム 1.APKS"));
        const QString apkm = session.file(QStringLiteral("app.ApKm"));
        QVERIFY(zipfixture::write(apks, {{QStringLiteral("splits/base-master.apk"), "base"},
                                         {QStringLiteral("splits/base-ja.apk"), "ja"}}));
        QVERIFY(zipfixture::write(apkm, {{QStringLiteral("base.apk"), "m"}}));
        QStringList statuses;
        const auto look = [&](const Request &) { statuses << session.status(); };
        session.dialogs.dismiss(look);
        session.dialogs.dismiss(look);
        const auto mime = filesmime({apks, apkm});
        QVERIFY(dropat(session.window.get(), over(session, QStringLiteral("logs_text")), mime.get()).accepted);
        QTRY_COMPARE(session.dialogs.requests().size(), 2);
        QVERIFY(session.idle());
        const QList<Call> calls = session.fakes.calls();
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[0].args.mid(2, 1), QStringList{QStringLiteral("install-multiple")});
        QCOMPARE(calls[0].args.size(), 5);
        QCOMPARE(calls[1].args.size(), 4);
        QCOMPARE(statuses, QStringList({QStringLiteral("インストール中"), QStringLiteral("インストール中")}));
        QCOMPARE(session.newhistory(), QStringList({QStringLiteral("インストール完了"), QStringLiteral("インストール完了")}));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // An APK and a text file with blanks and Japanese in their names, dropped on the history panel: the command
    // lines, boxes and history entries of the buttons' path, in the order dropped; each file's status text
    // until its end; install and send held from the drop to the last box's dismissal.
    void dropRunsTheButtonOperations()
    {
        Session session;
        QVERIFY(session.start());
        QVERIFY(session.connect());
        QVERIFY(QDir(session.dir.path()).mkdir(QStringLiteral("my files 写真")));
        const QString folder = session.file(QStringLiteral("my files 写真"));
        const QString apk = makefile(folder, QStringLiteral("テスト アプリ.apk"));
        const QString text = makefile(folder, QStringLiteral("メモ 1.txt"));
        session.dialogs.choose(apk);
        session.dialogs.dismiss();
        session.click(QStringLiteral("apk_button"));
        QVERIFY(session.idle());
        session.dialogs.answer(true);
        session.dialogs.choose(text);
        session.dialogs.dismiss();
        session.click(QStringLiteral("pushfile_button"));
        QVERIFY(session.idle());
        const QList<Call> buttonpath = session.fakes.calls();
        QCOMPARE(buttonpath, QList<Call>({adb(session.ondevice(adbcommands::install(apk).args)),
                                          adb(session.ondevice(adbcommands::push(text).args))}));
        const QStringList history = session.newhistory();
        QCOMPARE(history, QStringList({QStringLiteral("インストール完了"), QStringLiteral("ファイル転送成功")}));
        session.fakes.clearCalls();
        session.dialogs.clear();
        session.mark = session.history().size();

        QList<Look> looks;
        const auto look = [&](const Request &) { looks << lookat(session); };
        session.dialogs.dismiss(look);
        session.dialogs.answer(true, look);
        session.dialogs.dismiss(look);
        const auto mime = filesmime({apk, text});
        QVERIFY(dropat(session.window.get(), over(session, QStringLiteral("logs_text")), mime.get()).accepted);
        QTRY_COMPARE(session.dialogs.requests().size(), 3);
        QVERIFY(session.idle());

        QCOMPARE(session.fakes.calls(), buttonpath);
        QCOMPARE(session.dialogs.log(), QStringList({QStringLiteral("info:インストールが完了しました"), pushquestion,
                                                     QStringLiteral("info:/sdcard/にファイルを転送しました")}));
        QCOMPARE(looks, QList<Look>({{QStringLiteral("インストール中"), false, false},
                                     {QStringLiteral("待機中"), false, false},
                                     {QStringLiteral("転送中"), false, false}}));
        QCOMPARE(session.newhistory(), history);
        QCOMPARE(lookat(session), (Look{QStringLiteral("待機中"), true, true}));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    void refusals_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("not connected: once for three files")
            << false << false << QStringList{QStringLiteral("warning:接続されていないため実行できません")};
        QTest::newRow("a folder among the files") << true << true << QStringList{QStringLiteral("folder")};
    }

    // Said once for the whole drop; nothing runs, nothing is recorded, the buttons stay as they were.
    void refusals()
    {
        QFETCH(bool, connected);
        QFETCH(bool, folder);
        QFETCH(QStringList, said);
        Session session;
        QVERIFY(session.start());
        if (connected)
            QVERIFY(session.connect());
        QStringList paths{makefile(session.dir.path(), QStringLiteral("a.apk")),
                          makefile(session.dir.path(), QStringLiteral("b.txt")),
                          makefile(session.dir.path(), QStringLiteral("c.apk"))};
        if (folder) {
            QVERIFY(QDir(session.dir.path()).mkdir(QStringLiteral("sub 写真")));
            paths.insert(1, session.file(QStringLiteral("sub 写真")));
            said = QStringList{QStringLiteral("warning:フォルダや、このパソコンにないファイルはドロップできません\n") +
                               QDir::toNativeSeparators(paths.at(1))};
        }
        session.dialogs.dismiss();
        const auto mime = filesmime(paths);
        QVERIFY(dropat(session.window.get(), over(session, QStringLiteral("status_label")), mime.get()).accepted);
        QTRY_COMPARE(session.dialogs.requests().size(), 1);
        QVERIFY(session.idle());
        QCOMPARE(session.dialogs.log(), said);
        QVERIFY(session.fakes.calls().isEmpty());
        QVERIFY(session.newhistory().isEmpty());
        QCOMPARE(lookat(session), (Look{QStringLiteral("待機中"), true, true}));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // 切断 while the first of three files is being installed: that file ends as it does, the two still waiting are
    // dropped with one warning, and none of them goes to whatever device adb has left (no command without -s).
    void disconnectEndsTheWaitingFiles()
    {
        Session session;
        QVERIFY(session.start());
        QVERIFY(session.connect());
        const QStringList paths{makefile(session.dir.path(), QStringLiteral("a.apk")),
                                makefile(session.dir.path(), QStringLiteral("b.apk")),
                                makefile(session.dir.path(), QStringLiteral("c.txt"))};
        const QStringList first = session.ondevice(adbcommands::install(paths.at(0)).args);
        session.fakes.hold(QStringLiteral("adb"), first, QStringLiteral("install"), 0, "Success\n");
        const auto mime = filesmime(paths);
        QVERIFY(dropat(session.window.get(), over(session, QStringLiteral("logs_text")), mime.get()).accepted);
        QTRY_VERIFY(session.fakes.isHeld(QStringLiteral("install")));
        session.dialogs.dismiss(); // 切断しました
        session.click(QStringLiteral("disconnect_button"));
        QTRY_VERIFY(!tarvex::classic::get_androidstatus());
        session.dialogs.dismiss(); // the install's own box
        session.dialogs.dismiss(); // the waiting files, said once
        session.fakes.release(QStringLiteral("install"));
        QTRY_COMPARE(session.dialogs.requests().size(), 3);
        QVERIFY(session.idle());
        QCOMPARE(session.dialogs.log(),
                 QStringList({QStringLiteral("info:切断しました"), QStringLiteral("info:インストールが完了しました"),
                              QStringLiteral("warning:接続されていないため実行できません")}));
        QCOMPARE(session.fakes.calls(), QList<Call>({adb(first), adb({QStringLiteral("disconnect")})}));
        QCOMPARE(lookat(session), (Look{QStringLiteral("待機中"), true, true}));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }
};

QTEST_MAIN(TestClassicDrops)
#include "TestClassicDrops.moc"
