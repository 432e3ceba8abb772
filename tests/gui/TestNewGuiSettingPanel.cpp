#include "NativeText.h"
#include "TestInit.h"
#include "TestNewGuiSupport.h"
#include "myvariable/myvariable.h"
#include "newgui/SettingPanel.h"

#include <QCheckBox>

#include <array>

using namespace tarvex;
using namespace newguitest;

namespace {
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
};

QTEST_MAIN(TestNewGuiSettingPanel)
#include "TestNewGuiSettingPanel.moc"
