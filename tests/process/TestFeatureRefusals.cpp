// The refusals of the device operations, in their order, and how the busy flag drops presses while a
// worker runs; the fastboot operations' own device test.
#include "FakeTools.h"
#include "InstalledWorkers.h"
#include "ScriptedDialogs.h"
#include "TestInit.h"
#include "commands/button.h"
#include "commands/fastboot.h"
#include "commands/feature.h"
#include "commands/power.h"
#include "myvariable/myvariable.h"

#include <QTest>

#include <memory>

#include <functional>

using namespace tarvex;
using Call = FakeTools::Call;
using Press = std::function<void(const QString &packagename)>;
Q_DECLARE_METATYPE(Press)

namespace {
const QString adb = QStringLiteral("adb");
const QString fb = QStringLiteral("fastboot");
const QString notConnected = QStringLiteral("warning:接続されていないため実行できません");
const Call fastbootDevices{fb, {QStringLiteral("devices")}};
// The device connected in every row that connects: adb commands name it.
const QString serial = QStringLiteral("192.168.0.5:5555");
QStringList ondevice(QStringList args)
{
    return QStringList{QStringLiteral("-s"), serial} + args;
}

// Every handler behind the busy flag; the package-name ones take the entry's text.
const QList<std::pair<const char *, Press>> &adbPresses()
{
    static const QList<std::pair<const char *, Press>> all = {
        {"install", [](const QString &) { feature::installapp(); }},
        {"push", [](const QString &) { feature::pushfile(); }},
        {"unknown sources", [](const QString &) { feature::nonmarketapp(); }},
        {"open settings", [](const QString &) { feature::opensetting(); }},
        {"uninstall", [](const QString &name) { feature::uninstallapp(name); }},
        {"force uninstall", [](const QString &name) { feature::forceuninstallapp(name); }},
        {"disable", [](const QString &name) { feature::forcedisableapp(name); }},
        {"shutdown", [](const QString &) { power::shutdown(); }},
        {"reboot", [](const QString &) { power::reboot(); }},
        {"bootloader", [](const QString &) { power::bootloader(); }},
        {"recovery", [](const QString &) { power::recovery(); }},
        {"back key", [](const QString &) { button::backkey(); }},
        {"home key", [](const QString &) { button::homekey(); }},
        {"app switch key", [](const QString &) { button::applistkey(); }},
        {"power key", [](const QString &) { button::powerkey(); }},
    };
    return all;
}

const QList<std::pair<const char *, Press>> &fastbootPresses()
{
    static const QList<std::pair<const char *, Press>> all = {
        {"boot android", [](const QString &) { fastboot::boot_android(); QVERIFY(unguarded()); }},
        {"restart bootloader", [](const QString &) { fastboot::reboot_bootloader(); QVERIFY(unguarded()); }},
        {"unlock", [](const QString &) { fastboot::bootloader_unlock(); QVERIFY(unguarded()); }},
        {"unlock (OEM)", [](const QString &) { fastboot::bootloader_unlock_oem(); QVERIFY(unguarded()); }},
        {"write recovery", [](const QString &) { fastboot::writerecovery(); QVERIFY(unguarded()); }},
    };
    return all;
}

void pressEveryAdbOperation()
{
    for (const auto &[name, press] : adbPresses())
        press(QStringLiteral("com.example.app"));
}

void bootloaderDevice(FakeTools &fakes)
{
    fakes.answer(fb, {QStringLiteral("devices")}, 0, "0123456789ABCDEF\tfastboot\n");
}
} // namespace

class TestFeatureRefusals : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        failOnThreadWarnings();
        myvariable::reset();
        myvariable::set_connecting_serial(serial); // what a connection leaves; refused below while not connected
        m_workers = std::make_unique<InstalledWorkers>();
    }

    void cleanup() { m_workers.reset(); }

    void adbOperations_data()
    {
        QTest::addColumn<Press>("press");
        for (const auto &[name, press] : adbPresses())
            QTest::newRow(name) << press;
    }

    // Busy wins over everything and is silent; then not connected wins over an empty package name.
    void adbOperations()
    {
        QFETCH(Press, press);
        FakeTools fakes;
        ScriptedDialogs dialogs;

        myvariable::set_state_button(false);
        press(QString());
        QVERIFY(dialogs.requests().isEmpty());
        QVERIFY(!myvariable::get_state_button());

        myvariable::set_state_button(true);
        dialogs.dismiss();
        press(QString());
        QCOMPARE(dialogs.log(), QStringList{notConnected});

        QVERIFY(myvariable::get_state_button());
        QVERIFY(!myvariable::get_anbroidstatus());
        QVERIFY(myvariable::get_log().isEmpty());
        QVERIFY(fakes.calls().isEmpty());
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void emptyPackageName_data()
    {
        QTest::addColumn<Press>("press");
        QTest::addColumn<QString>("next"); // what a name of one blank leads to
        QTest::newRow("uninstall") << Press([](const QString &name) { feature::uninstallapp(name); })
                                   << QStringLiteral("info:アンインストールが完了しました");
        QTest::newRow("force uninstall") << Press([](const QString &name) { feature::forceuninstallapp(name); })
                                         << QStringLiteral("retry:この動作は完全自己責任です。");
        QTest::newRow("disable") << Press([](const QString &name) { feature::forcedisableapp(name); })
                                 << QStringLiteral("retry:この動作は完全自己責任です。");
    }

    // An empty name warns without asking anything; a name of one blank is a name, taken as typed.
    void emptyPackageName()
    {
        QFETCH(Press, press);
        QFETCH(QString, next);
        FakeTools fakes;
        ScriptedDialogs dialogs;
        myvariable::set_androidstatus(true);
        dialogs.dismiss();
        press(QString());
        QCOMPARE(dialogs.log(), QStringList{QStringLiteral("warning:パッケージ名を入力してください")});
        QVERIFY(myvariable::get_state_button());
        QVERIFY(fakes.calls().isEmpty());

        dialogs.clear();
        if (next.startsWith(QLatin1String("retry:")))
            dialogs.answer(false);
        else
            dialogs.dismiss();
        press(QStringLiteral(" "));
        QTRY_COMPARE(platform::workers().running(), 0);
        QCOMPARE(dialogs.log(), QStringList{next});
        QVERIFY(myvariable::get_state_button());
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void refusedQuestion_data()
    {
        QTest::addColumn<Press>("press");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("onFastboot");
        QTest::newRow("push: no dialog after Q1")
            << Press([](const QString &) { feature::pushfile(); })
            << QStringLiteral(
                   "retry:パスに日本語が含まれていると、ファイル名がおかしくなる可能性があります。送信する際は、パスに日本語が含まれていないか確認してからファイルの選択をしてください。")
            << false;
        QTest::newRow("unknown sources") << Press([](const QString &) {
            feature::nonmarketapp();
        }) << QStringLiteral("retry:androidのバージョンによって機能しない場合があります。よろしいですか？")
                                         << false;
        QTest::newRow("force uninstall") << Press([](const QString &) {
            feature::forceuninstallapp(QStringLiteral("a"));
        }) << QStringLiteral("retry:この動作は完全自己責任です。")
                                         << false;
        QTest::newRow("disable") << Press([](const QString &) { feature::forcedisableapp(QStringLiteral("a")); })
                                 << QStringLiteral("retry:この動作は完全自己責任です。") << false;
        QTest::newRow("bootloader")
            << Press([](const QString &) { power::bootloader(); })
            << QStringLiteral(
                   "retry:この機能はブートローラが起動できる端末で実行してください。ブートローラの起動ができない端末で実行するとフリーズする可能性があります。")
            << false;
        QTest::newRow("recovery")
            << Press([](const QString &) { power::recovery(); })
            << QStringLiteral(
                   "retry:この機能はリカバリーモードが起動できる端末で実行してください。リカバリーモードの起動ができない端末で実行するとフリーズする可能性があります。")
            << false;
        QTest::newRow("unlock")
            << Press([](const QString &) { fastboot::bootloader_unlock(); QVERIFY(unguarded()); })
            << QStringLiteral(
                   "retry:ブートローダのアンロックを行うとデータが完全初期化されます。自己責任の上実行してください。")
            << true;
        QTest::newRow("unlock (OEM)")
            << Press([](const QString &) { fastboot::bootloader_unlock_oem(); QVERIFY(unguarded()); })
            << QStringLiteral(
                   "retry:ブートローダのアンロックを行うとデータが完全初期化されます。自己責任の上実行してください。")
            << true;
    }

    // Refusing the question ends the operation silently: nothing runs, nothing is recorded.
    void refusedQuestion()
    {
        QFETCH(Press, press);
        QFETCH(QString, question);
        QFETCH(bool, onFastboot);
        FakeTools fakes;
        bootloaderDevice(fakes);
        ScriptedDialogs dialogs;
        myvariable::set_androidstatus(true);
        dialogs.answer(false);
        press(QString());
        QCOMPARE(dialogs.log(), QStringList{question});
        QCOMPARE(fakes.calls(), onFastboot ? QList<Call>{fastbootDevices} : QList<Call>());
        QVERIFY(myvariable::get_log().isEmpty());
        QVERIFY(myvariable::get_state_button());
        QTRY_COMPARE(platform::workers().running(), 0);
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void cancelledDialog_data()
    {
        QTest::addColumn<Press>("press");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("onFastboot");
        QTest::newRow("install") << Press([](const QString &) {
            feature::installapp();
        }) << QStringList{QStringLiteral("file:ファイルを選択"), QStringLiteral("warning:ファイルを選択してください")}
                                 << false;
        QTest::newRow("push")
            << Press([](const QString &) { feature::pushfile(); })
            << QStringList{QStringLiteral(
                               "retry:パスに日本語が含まれていると、ファイル名がおかしくなる可能性があります。送信する際は、パスに日本語が含まれていないか確認してからファイルの選択をしてください。"),
                           QStringLiteral("file:ファイルを選択"), QStringLiteral("warning:ファイルを選択してください")}
            << false;
        QTest::newRow("write recovery") << Press([](const QString &) { fastboot::writerecovery(); QVERIFY(unguarded()); }) << QStringList{QStringLiteral("file:ファイルを選択"), QStringLiteral("warning:ファイルが選択されていません")}
                                        << true;
    }

    // A cancelled file dialog warns and runs nothing.
    void cancelledDialog()
    {
        QFETCH(Press, press);
        QFETCH(QStringList, boxes);
        QFETCH(bool, onFastboot);
        FakeTools fakes;
        bootloaderDevice(fakes);
        ScriptedDialogs dialogs;
        myvariable::set_androidstatus(true);
        for (const QString &box : boxes) {
            if (box.startsWith(QLatin1String("retry:")))
                dialogs.answer(true);
            else if (box.startsWith(QLatin1String("file:")))
                dialogs.choose(QString());
            else
                dialogs.dismiss();
        }
        press(QString());
        QCOMPARE(dialogs.log(), boxes);
        QCOMPARE(fakes.calls(), onFastboot ? QList<Call>{fastbootDevices} : QList<Call>());
        QVERIFY(myvariable::get_log().isEmpty());
        QVERIFY(myvariable::get_state_button());
        VERIFY_DIALOGS_DONE(dialogs);
    }

    // While a worker runs its command, and while its result box is open, every press is dropped silently.
    void pressesWhileAWorkerRunsAreDropped()
    {
        const QString path = QStringLiteral("/tmp/a.apk");
        FakeTools fakes;
        fakes.hold(adb, ondevice({QStringLiteral("install"), path}), QStringLiteral("install"));
        ScriptedDialogs dialogs;
        myvariable::set_androidstatus(true);
        dialogs.choose(path);
        feature::installapp();
        QVERIFY(!myvariable::get_state_button()); // the handler has returned; the command still runs
        QTRY_VERIFY(fakes.isHeld(QStringLiteral("install")));

        pressEveryAdbOperation();
        QCOMPARE(dialogs.requests().size(), 1);

        qsizetype requestsInBox = -1;
        dialogs.dismiss([&](const ScriptedDialogs::Request &) {
            pressEveryAdbOperation();
            requestsInBox = dialogs.requests().size();
        });
        fakes.release(QStringLiteral("install"));
        QTRY_COMPARE(platform::workers().running(), 0);
        QCOMPARE(requestsInBox, 2);
        QCOMPARE(fakes.calls(), QList<Call>({{adb, ondevice({QStringLiteral("install"), path})}}));
        QCOMPARE(dialogs.log(), QStringList({QStringLiteral("file:ファイルを選択"),
                                             QStringLiteral("info:インストールが完了しました")}));
        QCOMPARE(myvariable::get_log(), QStringList{QStringLiteral("インストール成功\n")});
        QVERIFY(myvariable::get_state_button());
        VERIFY_DIALOGS_DONE(dialogs);
    }

    // The fastboot operations look at neither flag: they run while an adb worker is busy.
    void fastbootRunsWhileAnAdbWorkerIsBusy()
    {
        const QString image = QStringLiteral("/tmp/my images/recovery 1.img");
        FakeTools fakes;
        bootloaderDevice(fakes);
        fakes.hold(adb, ondevice({QStringLiteral("reboot")}), QStringLiteral("reboot"));
        ScriptedDialogs dialogs;
        myvariable::set_androidstatus(true);
        power::reboot();
        QTRY_VERIFY(fakes.isHeld(QStringLiteral("reboot")));

        dialogs.dismiss();
        fastboot::boot_android();
        QVERIFY(unguarded());
        dialogs.choose(image);
        dialogs.dismiss();
        fastboot::writerecovery();
        QVERIFY(unguarded());
        QCOMPARE(dialogs.log(),
                 QStringList({QStringLiteral("info:Androidの起動に成功しました"), QStringLiteral("file:ファイルを選択"),
                              QStringLiteral("info:書き込みに成功しました")}));
        QCOMPARE(myvariable::get_log(), QStringList{QStringLiteral("Androidの起動成功\n")});
        QVERIFY(!myvariable::get_state_button());

        dialogs.dismiss();
        fakes.release(QStringLiteral("reboot"));
        QTRY_COMPARE(platform::workers().running(), 0);
        QCOMPARE(fakes.calls(), QList<Call>({{adb, ondevice({QStringLiteral("reboot")})},
                                             fastbootDevices,
                                             {fb, {QStringLiteral("reboot")}},
                                             fastbootDevices,
                                             {fb, {QStringLiteral("flash"), QStringLiteral("recovery"), image}}}));
        QVERIFY(myvariable::get_state_button());
        VERIFY_DIALOGS_DONE(dialogs);
    }

    void noBootloaderDevice_data()
    {
        QTest::addColumn<Press>("press");
        QTest::addColumn<bool>("fastbootMissing");
        for (const auto &[name, press] : fastbootPresses()) {
            QTest::addRow("%s: none listed", name) << press << false;
            QTest::addRow("%s: fastboot missing", name) << press << true;
        }
    }

    // The same error for every fastboot operation, before any question or dialog; nothing recorded.
    void noBootloaderDevice()
    {
        QFETCH(Press, press);
        QFETCH(bool, fastbootMissing);
        FakeTools fakes;
        if (fastbootMissing)
            fakes.remove(fb);
        ScriptedDialogs dialogs;
        dialogs.dismiss();
        press(QString());
        QCOMPARE(dialogs.log(), QStringList{QStringLiteral(
                                    "error:ブートローダが起動されていません。起動してから再度実行してください。")});
        QCOMPARE(fakes.calls(), fastbootMissing ? QList<Call>() : QList<Call>{fastbootDevices});
        QVERIFY(myvariable::get_log().isEmpty());
        VERIFY_DIALOGS_DONE(dialogs);
    }

    // "fastboot devices" printing only a line end counts as a device present.
    void lineEndOnlyIsABootloaderDevice()
    {
        FakeTools fakes;
        fakes.answer(fb, {QStringLiteral("devices")}, 0, "\n");
        ScriptedDialogs dialogs;
        dialogs.dismiss();
        fastboot::reboot_bootloader();
        QVERIFY(unguarded());
        QCOMPARE(fakes.calls(), QList<Call>({fastbootDevices, {fb, {QStringLiteral("reboot-bootloader")}}}));
        QCOMPARE(dialogs.log(), QStringList{QStringLiteral("info:ブートローダの再起動に成功しました")});
        VERIFY_DIALOGS_DONE(dialogs);
    }

private:
    std::unique_ptr<InstalledWorkers> m_workers;
};

QTEST_GUILESS_MAIN(TestFeatureRefusals)
#include "TestFeatureRefusals.moc"
