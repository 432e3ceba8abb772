#include "KeptFolder.h"
#include "NativeText.h"
#include "TestInit.h"
#include "TestNewGuiSupport.h"
#include "myfunction/keptsettings.h"
#include "myvariable/myvariable.h"
#include "newgui/SettingPanel.h"
#include "platform/toolsearch.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>

#include <array>

using namespace tarvex;
using namespace newguitest;

namespace {
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

const QByteArray adbversion("Android Debug Bridge version 1.0.41\r\nVersion 35.0.2-12147458\r\n"
                            "Installed as C:\\Tarvex\\platform-tools\\adb.exe\r\n");

// The program's file in `folder`, as the box names it.
QString toolpath(const QString &folder, const char *program)
{
    const QString name = platform::toolsearch::filename(QLatin1String(program), platform::toolsearch::thissystem());
    return QDir::toNativeSeparators(folder + QLatin1Char('/') + name);
}

// Connects through the connect panel to the fake device, from the main window, and comes back to it.
bool connectthroughpanel(Session &session)
{
    session.fakes.deviceListed(true);
    session.dialogs.dismiss();
    if (!open({QStringLiteral("connectgui")}))
        return false;
    child<QLineEdit>(panel(QStringLiteral("connectpanel")), QStringLiteral("ipaddress"))
        ->setText(QStringLiteral("192.168.0.5:5555"));
    if (!press(panel(QStringLiteral("connectpanel")), QStringLiteral("connectandroid")))
        return false;
    return QTest::qWaitFor([] { return myvariable::get_state_button() && myvariable::get_anbroidstatus(); }) &&
           press(panel(QStringLiteral("connectpanel")), QStringLiteral("destroyframe"));
}
} // namespace

// The settings panel: check boxes from the file as it is at each opening, a save of all four values, and
// changes dropped by Back.
class TestNewGuiSettingPanel : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        failOnThreadWarnings();
        myvariable::reset();
    }

    void settingsReflectTheFile_data()
    {
        QTest::addColumn<QList<bool>>("values");
        QTest::newRow("none") << QList<bool>{false, false, false, false};
        QTest::newRow("all") << QList<bool>{true, true, true, true};
        QTest::newRow("update-bypass and discord-rpc") << QList<bool>{true, false, true, false};
        QTest::newRow("save-log and new-gui") << QList<bool>{false, true, false, true};
    }

    // Each opening reads the file of that moment (here written after start-up).
    void settingsReflectTheFile()
    {
        QFETCH(QList<bool>, values);
        Session session;
        session.start();
        session.writeconfig(values[0], values[1], values[2], values[3]);
        QVERIFY(open({QStringLiteral("settinggui")}));
        const QStringList keys{QStringLiteral("update-bypass"), QStringLiteral("save-log"),
                               QStringLiteral("discord-rpc"), QStringLiteral("new-gui")};
        for (qsizetype i = 0; i < keys.size(); ++i)
            QCOMPARE(child<QCheckBox>(panel(QStringLiteral("settingpanel")), keys[i])->isChecked(), values[i]);
    }

    void settingsWithoutAFile()
    {
        Session session;
        session.start();
        QVERIFY(QFile::remove(session.file(QStringLiteral("config.json"))));
        QVERIFY(open({QStringLiteral("settinggui")}));
        for (QCheckBox *box : panel(QStringLiteral("settingpanel"))->findChildren<QCheckBox *>())
            QVERIFY(!box->isChecked());
        QVERIFY(session.dialogs.requests().isEmpty());
    }

    // The boxes write their panel's values; "保存" saves all four as they stand, tells the user and records
    // it; the panel stays open and can save again.
    void settingsSave()
    {
        Session session;
        session.start();
        session.writeconfig(true, false, true, true);
        QVERIFY(open({QStringLiteral("settinggui")}));
        auto *frame = dynamic_cast<newgui::SettingPanel *>(panel(QStringLiteral("settingpanel")));
        QVERIFY(frame);
        QTest::mouseClick(child<QCheckBox>(frame, QStringLiteral("save-log")), Qt::LeftButton);
        QTest::mouseClick(child<QCheckBox>(frame, QStringLiteral("new-gui")), Qt::LeftButton);
        QCOMPARE(frame->values(), (std::array<bool, 4>{true, true, true, false}));
        session.dialogs.dismiss();
        QVERIFY(press(frame, QStringLiteral("setting_save")));
        QCOMPARE(readfile(session.file(QStringLiteral("config.json"))),
                 nativeLineEnds(configtext(true, true, true, false)));
        QCOMPARE(panel(QStringLiteral("settingpanel")), frame);

        QTest::mouseClick(child<QCheckBox>(frame, QStringLiteral("update-bypass")), Qt::LeftButton);
        session.dialogs.dismiss();
        QVERIFY(press(frame, QStringLiteral("setting_save")));
        QCOMPARE(readfile(session.file(QStringLiteral("config.json"))),
                 nativeLineEnds(configtext(false, true, true, false)));
        QCOMPARE(session.dialogs.log(), QStringList(2, QStringLiteral("info:設定を保存しました")));
        QCOMPARE(myvariable::get_log().count(QStringLiteral("設定の変更をしました\n")), 2);
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // Leaving with Back drops changes that were not saved; the next opening shows the file again.
    void settingsBackDropsChanges()
    {
        Session session;
        session.start();
        session.writeconfig(false, true, false, true);
        const QByteArray before = readfile(session.file(QStringLiteral("config.json")));
        QVERIFY(open({QStringLiteral("settinggui")}));
        QTest::mouseClick(child<QCheckBox>(panel(QStringLiteral("settingpanel")), QStringLiteral("save-log")),
                          Qt::LeftButton);
        QVERIFY(press(panel(QStringLiteral("settingpanel")), QStringLiteral("destroyframe")));
        settle();
        QCOMPARE(readfile(session.file(QStringLiteral("config.json"))), before);
        QVERIFY(open({QStringLiteral("settinggui")}));
        QVERIFY(child<QCheckBox>(panel(QStringLiteral("settingpanel")), QStringLiteral("save-log"))->isChecked());
        QVERIFY(session.dialogs.requests().isEmpty());
    }

    void chooseAdbFolder_data()
    {
        QTest::addColumn<QString>("folder");    // under the working folder; empty: the dialog cancelled
        QTest::addColumn<QStringList>("tools"); // what the folder holds
        QTest::addColumn<int>("versionexit");   // -1: "adb version" is not run
        QTest::addColumn<QString>("box");       // "{adb}" stands for the path of the adb in the folder
        const QString adb = QStringLiteral("adb"), fastboot = QStringLiteral("fastboot");
        QTest::newRow("cancelled") << QString() << QStringList() << -1 << QString();
        QTest::newRow("a folder without adb") << "ダウンロード/platform-tools" << QStringList{fastboot} << -1
                                              << "warning:このフォルダーにはadbがありません";
        QTest::newRow("an adb that does not answer") << "ダウンロード/platform-tools" << QStringList{adb} << 1
                                                     << "warning:このフォルダーのadbを実行できませんでした";
        QTest::newRow("an adb") << "ダウンロード/platform-tools" << QStringList{adb, fastboot} << 0
                                << "info:次のadbを使います\n{adb}\nVersion 35.0.2-12147458";
    }

    // "adbの場所": the folder dialog opens where the adb in use lies. A folder without adb, or with one that does
    // not answer, is refused and nothing changes; otherwise the box names the adb and its version, the folder is
    // kept in tarvex.ini (config.json keeps its bytes), and from then on adb and fastboot come from it, none being
    // on PATH any more.
    void chooseAdbFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QStringList, tools);
        QFETCH(int, versionexit);
        QFETCH(QString, box);
        Session session;
        session.start();
        const QString chosen = folder.isEmpty() ? QString() : session.file(folder);
        if (!chosen.isEmpty())
            QVERIFY(QDir().mkpath(chosen));
        for (const QString &tool : tools)
            QVERIFY(FakeTools::copyInto(chosen, tool));
        session.fakes.answer(QStringLiteral("adb"), {QStringLiteral("version")}, versionexit, adbversion);
        session.fakes.clearCalls();
        const QByteArray config = readfile(session.file(QStringLiteral("config.json")));
        session.dialogs.chooseDirectory(chosen);
        if (!box.isEmpty())
            session.dialogs.dismiss();
        QVERIFY(open({QStringLiteral("settinggui"), QStringLiteral("adbfolder")}));

        const QString used = box.startsWith(QLatin1String("info:")) ? chosen : QString();
        QStringList log{QStringLiteral("folder:adbのフォルダーを選択")};
        if (!box.isEmpty())
            log << QString(box).replace(QStringLiteral("{adb}"), toolpath(chosen, "adb"));
        QCOMPARE(session.dialogs.log(), log);
        QCOMPARE(QDir::cleanPath(session.dialogs.requests().first().folder.directory),
                 QDir::cleanPath(session.fakes.binDir()));
        const QList<FakeTools::Call> asked{{QStringLiteral("adb"), {QStringLiteral("version")}}};
        QCOMPARE(session.fakes.calls(), versionexit < 0 ? QList<FakeTools::Call>() : asked);
        QCOMPARE(myfunction::keptadbfolder(), QDir::toNativeSeparators(used));
        QCOMPARE(readfile(session.file(QStringLiteral("config.json"))), config);
        QVERIFY(panel(QStringLiteral("settingpanel")));
        QVERIFY(press(panel(QStringLiteral("settingpanel")), QStringLiteral("destroyframe")));
        VERIFY_DIALOGS_DONE(session.dialogs);
        if (used.isEmpty())
            return;

        session.fakes.remove(QStringLiteral("adb"));
        session.fakes.remove(QStringLiteral("fastboot"));
        session.fakes.clearCalls();
        QVERIFY(connectthroughpanel(session));
        QVERIFY(open({QStringLiteral("fastbootgui")}));
        const QList<FakeTools::Call> ran{
            {QStringLiteral("adb"), {QStringLiteral("connect"), QStringLiteral("192.168.0.5:5555")}},
            {QStringLiteral("adb"), {QStringLiteral("devices")}},
            {QStringLiteral("fastboot"), {QStringLiteral("--version")}}};
        QCOMPARE(session.fakes.calls(), ran);
        QVERIFY(panel(QStringLiteral("fastbootpanel")));
        VERIFY_DIALOGS_DONE(session.dialogs);
        platform::toolsearch::choose({});
    }

    // A folder chosen in an earlier run is read at start: adb and fastboot come from it, none being on PATH; a
    // kept folder that no longer holds them is passed over.
    void keptFolderAtStart_data()
    {
        QTest::addColumn<bool>("gone");
        QTest::newRow("the kept folder") << false;
        QTest::newRow("a kept folder gone, PATH instead") << true;
    }

    void keptFolderAtStart()
    {
        QFETCH(bool, gone);
        Session session;
        const QString folder = session.file(QStringLiteral("platform-tools"));
        QVERIFY(keepfolder(folder, gone, session.fakes, {QStringLiteral("adb"), QStringLiteral("fastboot")}));
        session.start();
        QCOMPARE(platform::toolsearch::chosen(), QDir::toNativeSeparators(folder));
        QVERIFY(connectthroughpanel(session));
        QVERIFY(open({QStringLiteral("fastbootgui")}));
        QVERIFY(panel(QStringLiteral("fastbootpanel")));
        QCOMPARE(session.fakes.calls().size(), 3); // connect, devices, fastboot --version, all answered
        VERIFY_DIALOGS_DONE(session.dialogs);
        platform::toolsearch::choose({});
    }
};

QTEST_MAIN(TestNewGuiSettingPanel)
#include "TestNewGuiSettingPanel.moc"
