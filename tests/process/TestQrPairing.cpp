// Pairing by QR code against the fake adb answering as adb 34 does (and as Debian's adb 29 does): the wait for
// the phone over mDNS, pairing with the code's password, the connect, and every way it ends early.
#include "FakeTools.h"
#include "InstalledWorkers.h"
#include "ScriptedDialogs.h"
#include "TempWorkdir.h"
#include "TestInit.h"
#include "operations/qrpairing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <memory>

using namespace tarvex;
using operations::qrpairing::Invitation;
using Call = FakeTools::Call;

namespace {
const QString adb = QStringLiteral("adb");
// Used in place of invite(), whose values change at each call, so that the scripted answers can be
// written in advance. The name must equal the first field of pairingline, and the password must
// equal the last word of the scripted adb pair call.
const Invitation fixed{QStringLiteral("tarvex-Ab3dE9Fg2H"), QStringLiteral("pw9XyZ3kLm2q")};
// ScriptedDialogs logs an opened web page with the prefix "url:", in the same list as the boxes,
// so the order of box and page is checked too.
const QString downloadpage = QStringLiteral("url:https://developer.android.com/studio/releases/platform-tools?hl=ja");
const QStringList services{QStringLiteral("mdns"), QStringLiteral("services")};
const QStringList check{QStringLiteral("mdns"), QStringLiteral("check")};
const QByteArray listhead("List of discovered mdns services\n");
const QByteArray pairingline("tarvex-Ab3dE9Fg2H\t_adb-tls-pairing._tcp\t192.168.0.5:37123\n");
// Same phone, but another name and another port: 41235 is for connecting, 37123 for pairing. The
// name is the guid that the scripted pair answer reports, which is what links this line to the
// phone just paired.
const QByteArray connectline("adb-R58M20ABCDE-vWgJpq\t_adb-tls-connect._tcp\t192.168.0.5:41235\n");

// What the flow told the front-end: a connect reports only its success here.
class Recorder : public operations::connection::Front
{
public:
    bool busy() const override { return false; }
    void hold() override {}
    void giveback() override {}
    const operations::connection::Report &report(bool) const override
    {
        // Static because the function returns a reference, which must stay valid after the call.
        // The report holds the single step Connected whatever the argument is.
        static const operations::connection::Report steps{{}, {{operations::connection::Step::Kind::Connected}}};
        return steps;
    }
    void connectedas(const QString &address, const QString &serial) override
    {
        // Address and serial are joined so that one comparison checks both; an empty result means
        // that no connect was reported.
        result = address + QLatin1Char('=') + serial;
    }
    void record(const QString &entry) override { entries << entry; }
    void showaddress(const QString &address) override { shown = address; }
    QString result;
    QString shown;
    QStringList entries;
};

// One pairing flow on a worker thread, with all that it reported. The worker captures this object
// by pointer, so it must outlive the flow. The strings and lists have no lock: tests read them
// only after done has become true, which happens after the last write. Only the two flags are
// touched by both threads while the flow runs, hence the atomics.
struct Run
{
    Recorder connection;
    QStringList statuses;
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};

    void start(operations::qrpairing::Patience patience = {})
    {
        // Needs the workers that init() installs. The default patience leaves the limits to the
        // flow; givesUp() passes its own to keep the test short.
        platform::workers().start(QStringLiteral("qrpairing"), [this, patience] {
            operations::qrpairing::pair(
                fixed, stop, connection, [this](const QString &text) { statuses << text; }, patience);
            done = true;
        });
    }
};
} // namespace

class TestQrPairing : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        failOnThreadWarnings();
        m_workdir = std::make_unique<TempWorkdir>(); // where a successful connect keeps its address
        m_workers = std::make_unique<InstalledWorkers>();
    }
    void cleanup()
    {
        // Reverse of init(): the workers go first, while the folder that a successful connect
        // writes to still exists.
        m_workers.reset();
        m_workdir.reset();
    }

    // "WIFI:T:ADB;S:<name>;P:<password>;;", both parts new at each opening.
    void invitations()
    {
        const Invitation one = operations::qrpairing::invite();
        const Invitation two = operations::qrpairing::invite();
        QVERIFY(one.name.startsWith(QLatin1String("tarvex-")));
        // At least 13 characters, of which "tarvex-" takes 7, so six or more are left to tell one
        // invitation from another.
        QVERIFY(one.name.size() > 12);
        QVERIFY(one.password.size() >= 10);
        QVERIFY(one.name != two.name);
        QVERIFY(one.password != two.password);
        // mid(7) skips "tarvex-", whose hyphen would fail the check. isLetterOrNumber() also
        // accepts letters beyond ASCII, hence the second condition. A ';' or ':' in either part
        // would break the fields of the WIFI text.
        for (const QChar c : QString(one.name.mid(7) + one.password))
            QVERIFY2(c.isLetterOrNumber() && c.unicode() < 128, qPrintable(one.text()));
        QCOMPARE(one.text(), QStringLiteral("WIFI:T:ADB;S:") + one.name + QStringLiteral(";P:") + one.password +
                                 QStringLiteral(";;"));
    }

    // The phone appears after a few looks, pairs, then announces its connect service: connected there, without a
    // key press, and each step said.
    void pairsAndConnects()
    {
        FakeTools fakes;
        fakes.answer(adb, check, 0, "mdns daemon version [Openscreen discovery 0.0.0]\n");
        // The answer that remains once the limited ones below are used up. The limited answers are
        // served in reverse order of their registration: looks 1 and 2 list nothing, look 3 shows
        // the pairing service, and look 4 shows the connect service too. This is why four calls
        // are expected further down.
        fakes.answer(adb, services, 0, listhead + pairingline + connectline);
        fakes.answerFirst(1, adb, services, 0, listhead + pairingline); // right after pairing: no connect service yet
        fakes.answerFirst(2, adb, services, 0, listhead);               // the phone has not scanned yet
        fakes.answer(adb, {QStringLiteral("pair"), QStringLiteral("192.168.0.5:37123"), fixed.password}, 0,
                     "Successfully paired to 192.168.0.5:37123 [guid=adb-R58M20ABCDE-vWgJpq]\n");
        // The serial of a device connected over the network is its address, so the expected result
        // has the same text on both sides of '='.
        fakes.devicesListed({QStringLiteral("192.168.0.5:41235")});
        ScriptedDialogs dialogs;
        Run run;
        run.start();
        // The flow pauses between its looks, about a second each time, so four looks could come
        // too close to the five seconds that QTRY_VERIFY allows by default.
        QTRY_VERIFY_WITH_TIMEOUT(run.done, 15000);
        QCOMPARE(run.connection.result, QStringLiteral("192.168.0.5:41235=192.168.0.5:41235"));
        QCOMPARE(run.connection.shown, QStringLiteral("192.168.0.5:41235")); // into the address entry
        QCOMPARE(run.connection.entries, QStringList{QStringLiteral("192.168.0.5:37123とペアリング成功")});
        // The exact list also shows that repeated looks add no status: the waiting text appears
        // once although three looks were made before pairing.
        QCOMPARE(run.statuses,
                 (QStringList{QStringLiteral("端末の読み取りを待っています"), QStringLiteral("ペアリング中"),
                              QStringLiteral("接続先を探しています"), QStringLiteral("接続中")}));
        const QList<Call> calls = fakes.calls();
        QCOMPARE(calls.first(), (Call{adb, check}));
        QCOMPARE(calls.count(Call{adb, services}), 4);
        QVERIFY(calls.contains(Call{adb, {QStringLiteral("connect"), QStringLiteral("192.168.0.5:41235")}}));
        QVERIFY(dialogs.log().isEmpty());
    }

    void endsEarly_data()
    {
        // checkOutput and checkExit script adb mdns check, and pairOutput scripts adb pair. The
        // other columns are expectations: boxes and opened pages in order, history entries, and
        // the number of adb pair calls.
        QTest::addColumn<QByteArray>("checkOutput");
        QTest::addColumn<int>("checkExit");
        QTest::addColumn<QByteArray>("pairOutput");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("pairs");
        QTest::newRow("Debian's adb 29")
            << QByteArray("adb: unknown command mdns\n") << 1 << QByteArray()
            << QStringList{QStringLiteral("error:ペアリングにはPlatform-Tools 30以降のadbが必要です。"), downloadpage}
            << QStringList() << 0;
        // The exit status is 0 here, so the failure can be recognised only from the text that adb
        // printed.
        QTest::newRow("mDNS unavailable")
            << QByteArray("ERROR: mdns daemon unavailable\n") << 0 << QByteArray()
            << QStringList{QStringLiteral("error:adbのmDNSが使えないため、QRコードでペアリングできません。")}
            << QStringList() << 0;
        // The check passes and the phone is found, so pair runs once. The box repeats adb's own
        // reply without its final line end, and the failure is also entered in the history.
        QTest::newRow("pairing refused")
            << QByteArray("mdns daemon version [Openscreen discovery 0.0.0]\n") << 0
            << QByteArray("Failed: Wrong password or connection was dropped.\n")
            << QStringList{QStringLiteral(
                   "error:ペアリングできませんでした。\nFailed: Wrong password or connection was dropped.")}
            << QStringList{QStringLiteral("192.168.0.5:37123とペアリング失敗")} << 1;
    }

    // Each early end has its box; nothing connects.
    void endsEarly()
    {
        QFETCH(QByteArray, checkOutput);
        QFETCH(int, checkExit);
        QFETCH(QByteArray, pairOutput);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, entries);
        QFETCH(int, pairs);
        FakeTools fakes;
        fakes.answer(adb, check, checkExit, checkOutput);
        // The phone is listed in all rows. Where pairs is 0, it is therefore the failed check that
        // stopped the flow, not a missing phone.
        fakes.answer(adb, services, 0, listhead + pairingline);
        fakes.answer(adb, {QStringLiteral("pair"), QStringLiteral("192.168.0.5:37123"), fixed.password}, 1, pairOutput);
        ScriptedDialogs dialogs;
        // One dismissal is queued for each expected box. An opened page is only logged and waits
        // for no answer, so "url:" entries get none.
        for (const QString &box : boxes)
            if (!box.startsWith(QLatin1String("url:")))
                dialogs.dismiss();
        Run run;
        run.start();
        QTRY_VERIFY(run.done);
        QCoreApplication::sendPostedEvents(); // a worker's browser opening is queued, never waited for
        QCOMPARE(dialogs.log(), boxes);
        QCOMPARE(run.connection.entries, entries);
        QVERIFY(run.connection.result.isEmpty());
        qsizetype paired = 0;
        // Adds 1 for each adb pair call. value(0) gives an empty string for a call without
        // arguments, where an index would be out of range.
        for (const Call &call : fakes.calls())
            paired += call.args.value(0) == QLatin1String("pair");
        QCOMPARE(paired, pairs);
        VERIFY_DIALOGS_DONE(dialogs);
    }

    // A phone that never scans: the wait gives up with a box.
    void givesUp()
    {
        FakeTools fakes;
        fakes.answer(adb, check, 0, "mdns daemon version [Openscreen discovery 0.0.0]\n");
        fakes.answer(adb, services, 0, listhead);
        ScriptedDialogs dialogs;
        dialogs.dismiss();
        Run run;
        // No phone is ever listed, so the limit that ends the flow is the first one: the second,
        // 30 s, is longer than the 15 s allowed below. With about a second between looks, 2.5 s
        // leaves room for the two or more looks checked at the end.
        run.start({std::chrono::milliseconds(2500), std::chrono::seconds(30)});
        QTRY_VERIFY_WITH_TIMEOUT(run.done, 15000);
        QCOMPARE(dialogs.log(),
                 QStringList{QStringLiteral(
                     "error:時間内にペアリングできませんでした。もう一度QRコードを表示してやり直してください。")});
        QVERIFY(fakes.calls().count(Call{adb, services}) >= 2);
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void stop_data()
    {
        QTest::addColumn<QString>("stage"); // where the stop comes
        // The stage text doubles as the name under which the fake call is held, so "services" and
        // "connect" can go straight to isHeld(). "between" holds nothing and is recognised by a
        // finished look.
        QTest::newRow("while adb mdns services hangs") << QStringLiteral("services");
        QTest::newRow("between two looks") << QStringLiteral("between");
        QTest::newRow("while the final adb connect hangs") << QStringLiteral("connect");
    }

    // Leaving the panel ends the wait at once: the adb call that runs is ended, no later one starts, no box, and
    // nothing is connected.
    void stop()
    {
        QFETCH(QString, stage);
        const QStringList connect{QStringLiteral("connect"), QStringLiteral("192.168.0.5:41235")};
        FakeTools fakes;
        fakes.answer(adb, check, 0, "mdns daemon version [Openscreen discovery 0.0.0]\n");
        if (stage == QLatin1String("services"))
            fakes.hold(adb, services, stage);
        else if (stage == QLatin1String("between"))
            fakes.answer(adb, services, 0, listhead);
        else
            fakes.answer(adb, services, 0, listhead + pairingline + connectline);
        fakes.answer(adb, {QStringLiteral("pair"), QStringLiteral("192.168.0.5:37123"), fixed.password}, 0,
                     "Successfully paired to 192.168.0.5:37123 [guid=adb-R58M20ABCDE-vWgJpq]\n");
        fakes.hold(adb, connect, QStringLiteral("connect"));
        // The device counts as connected from the start, so an empty result at the end comes from
        // the stop and not from a device that was missing from the list.
        fakes.devicesListed({QStringLiteral("192.168.0.5:41235")});
        ScriptedDialogs dialogs;
        Run run;
        run.start();
        // Waits until the flow has really reached the stage; a stop set earlier would test only a
        // flow that had hardly begun.
        QTRY_VERIFY(stage == QLatin1String("between") ? fakes.calls().count(Call{adb, services}) > 0
                                                      : fakes.isHeld(stage));
        // Counted before the stop is set. The same number after the flow has ended shows that no
        // further adb command was started, not even one to clean up.
        const qsizetype before = fakes.calls().size();
        QElapsedTimer stopping;
        stopping.start();
        run.stop = true;
        QTRY_VERIFY(run.done);
        QVERIFY2(stopping.elapsed() < 5000, "the wait went on after the stop"); // generous: one look is 1 s
        QCOMPARE(fakes.calls().size(), before);
        QVERIFY(dialogs.log().isEmpty());
        QVERIFY(run.connection.result.isEmpty());
        // In the connect stage pairing has already succeeded and the address is known, yet it must
        // not reach the address entry, because the connect did not complete.
        QVERIFY(run.connection.shown.isEmpty());
    }

private:
    // Held by pointer so that init() and cleanup() can build and drop them around each test and
    // each data row; no row sees an address saved by the one before.
    std::unique_ptr<TempWorkdir> m_workdir;
    std::unique_ptr<InstalledWorkers> m_workers;
};

// The QCoreApplication made here has no event loop of its own running; the QTRY_ macros process
// events while they wait, which lets calls queued by the worker reach this thread.
QTEST_GUILESS_MAIN(TestQrPairing)
#include "TestQrPairing.moc"
