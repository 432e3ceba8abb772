/*
 * Opens the secondary windows of the classic front-end from a started Session and drives them as a
 * user would, with mouse presses on widgets found by object name. Replies to dialogs and answers
 * of the fake tools are queued before the press that needs them, in the order in which they will
 * be used. After the press, a test compares the dialog log, the recorded tool calls, the history
 * and the status text with what it expects. The recovery window is reached through the fastboot
 * window, so its tests open that one first. Operations that run on a worker are waited for with
 * idle() before their results are read.
 */
#include "TestClassicSupport.h"
#include "classic/FastbootWindow.h"
#include "myfunction/config.h"
#include "myfunction/devicecheck.h"
#include "myfunction/keptsettings.h"
#include "platform/toolsearch.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFontDatabase>
#include <QLayout>

using namespace classictest;

namespace {

// The face a title asks for: the named Windows face where installed; on Linux, where it is not, the
// Japanese face of the same style that the setup installs, and none of the missing families before it.
QString installedface(const QString &named, bool mincho)
{
    // Asks the font database instead of testing for the platform, so a Linux machine that has the
    // named face is held to it as well.
    if (QFontDatabase::hasFamily(named))
        return named;
    return mincho ? QStringLiteral("Noto Serif CJK JP") : QStringLiteral("Noto Sans CJK JP");
}

// Looks only at the first family, the one the font asks for. A later fallback that knows Japanese
// would not prove that the title's own face does.
bool writesjapanese(const QFont &font)
{
    return QFontDatabase::writingSystems(font.families().first()).contains(QFontDatabase::Japanese);
}
// One line as "fastboot devices" prints it: the serial number, a tab and the mode.
const QByteArray fastbootDevice("0123456789ABCDEF\tfastboot\n");

// Presses a button of a secondary window with the left mouse button, without releasing it.
void press(QWidget *button, Qt::MouseButton mouse = Qt::LeftButton)
{
    // A failed check in this helper marks the test as failed but returns only from the helper, so
    // the caller still runs its next line.
    QVERIFY(button);
    // The windows' buttons act on the press. The release goes to the same pointer, so the button
    // has to outlive its own handler, even one that closes the window.
    QTest::mousePress(button, mouse);
    QTest::mouseRelease(button, mouse);
    QVERIFY(settled()); // whatever the press started has run by now
}
} // namespace

// The settings, fastboot, recovery and about windows of the classic front-end.
class TestClassicWindows : public QObject
{
    Q_OBJECT
private slots:
    void init() { failOnThreadWarnings(); }

    // The name serves twice: it is the window's object name and, with "_action" added, that of the
    // menu entry. The recovery window has no such entry and is opened by a button.
    void singleInstance_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSize>("size");
        QTest::newRow("settings") << "settinggui"
                                  << "設定" << QSize(480, 200);
        QTest::newRow("fastboot") << "fastbootgui"
                                  << "fastboot" << QSize(538, 200);
        QTest::newRow("recovery") << "installrecoverygui"
                                  << "カスタムリカバリのインストール" << QSize(520, 180);
        QTest::newRow("about") << "aboutgui"
                               << "このツールについて" << QSize(420, 200);
    }

    // Each window: its title and fixed size, a child window of the main window; opened a second time, even
    // while hidden, nothing happens. Closed, it can be opened anew.
    void singleInstance()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QSize, size);
        Session session;
        QVERIFY(session.start());
        // The button look-up starts at the main window and still finds the one in the fastboot
        // window, because that window is a child of the main window and findChild() searches all
        // levels.
        const auto open = [&] {
            if (name == QLatin1String("installrecoverygui"))
                press(session.find<QPushButton>(QStringLiteral("installrecoverygui_button")));
            else
                session.trigger(name + QStringLiteral("_action"));
        };
        // The button that opens the recovery window exists only inside the fastboot window, which
        // therefore has to be there before the first open().
        if (name == QLatin1String("installrecoverygui")) {
            tarvex::classic::fastbootgui();
            QVERIFY(unguarded());
        }
        open();
        QWidget *window = session.find(name);
        QVERIFY(window);
        QVERIFY(window->isWindow());
        // With the main window as parent, the window is found by session.find() and is destroyed
        // together with the main window.
        QCOMPARE(window->parentWidget(), session.window.get());
        QCOMPARE(window->windowTitle(), title);
        QCOMPARE(window->size(), size);
        // Equal limits fix the size; comparing the current size alone would also pass for a window
        // that can be resized.
        QCOMPARE(window->minimumSize(), size);
        QCOMPARE(window->maximumSize(), size);
        QVERIFY(window->isVisible());

        // A hidden window still exists and still counts as open, which the second open() has to
        // respect.
        window->hide();
        open();
        // Counts instead of looking up, since find() would return the first match and hide a
        // second window.
        QCOMPARE(session.window->findChildren<QWidget *>(name).size(), 1);
        QVERIFY(!window->isVisible()); // not brought back either

        // Shown again so that the visibility check after close() tests the closing and not the
        // hide() above.
        window->show();
        // The settings window asks before it closes without saving. Unless the reply is yes, it
        // would stay open and the wait for its destruction would fail.
        if (name == QLatin1String("settinggui"))
            session.dialogs.answer(true);
        window->close();
        QVERIFY(!window->isVisible());
        // Destruction follows the close with a delay, so it is polled. From here on the pointer in
        // window is stale and the window has to be looked up again.
        QTRY_VERIFY(!session.find(name)); // destroyed
        open();
        QVERIFY(session.find(name) && session.find(name)->isVisible());
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // What the user reads and presses lies whole inside its window, drawn with the Japanese face installed here
    // (its lines are taller than those the layout was made for).
    void controlsAreWhole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("settings") << "settinggui";
        QTest::newRow("recovery") << "installrecoverygui";
        QTest::newRow("about") << "aboutgui";
    }

    // Opens each window by its usual way and then measures the labels and buttons in it, wherever
    // they are nested.
    void controlsAreWhole()
    {
        QFETCH(QString, name);
        Session session;
        QVERIFY(session.start());
        if (name == QLatin1String("installrecoverygui")) {
            tarvex::classic::fastbootgui();
            QVERIFY(unguarded()); // the window comes once fastboot --version has answered
            press(session.find<QPushButton>(QStringLiteral("installrecoverygui_button")));
        } else {
            session.trigger(name + QStringLiteral("_action"));
        }
        QWidget *window = session.find(name);
        QVERIFY(window);
        // Sizes are final only once the window has been shown and laid out; measured earlier, they
        // could be placeholders.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        for (QWidget *control : window->findChildren<QWidget *>()) {
            // Hidden controls and plain containers are passed over: only what the user can read or
            // press has to be whole. Check boxes are covered too, being QAbstractButtons.
            if (!control->isVisible() || !(qobject_cast<QAbstractButton *>(control) || qobject_cast<QLabel *>(control)))
                continue;
            // Mapped into the window's coordinates, because geometry() would be relative to the
            // control's direct parent, which need not be the window.
            const QRect area(control->mapTo(window, QPoint(0, 0)), control->size());
            QVERIFY2(window->rect().contains(area),
                     qPrintable(QStringLiteral("%1 \"%2\" at %3,%4 %5x%6 is cut by the %7x%8 window")
                                    .arg(control->objectName(), control->property("text").toString())
                                    .arg(area.x())
                                    .arg(area.y())
                                    .arg(area.width())
                                    .arg(area.height())
                                    .arg(window->width())
                                    .arg(window->height())));
        }
    }

    // The settings window keeps its 480x200 and its order (title, four check boxes, "保存" at the bottom); with
    // the installed Japanese face, and with lines taller still, "保存" stays whole, clear of the bottom edge,
    // nothing overlaps, and the title keeps its glyphs. "adbの場所…" stands on the row of "保存", right of it and
    // clear of it, inside the window.
    void settingsFitTheirWindow_data()
    {
        // The second row makes every inherited font larger, to show that the fixed height still
        // has room when lines are taller than planned.
        QTest::addColumn<int>("pointSize");
        QTest::newRow("the layout's 9 points") << 9;
        QTest::newRow("taller lines, 11 points") << 11;
    }

    void settingsFitTheirWindow()
    {
        QFETCH(int, pointSize);
        Session session;
        QVERIFY(session.start());
        session.trigger(QStringLiteral("settinggui_action"));
        QWidget *window = session.find(QStringLiteral("settinggui"));
        QFont font = window->font();
        font.setPointSize(pointSize);
        // Child widgets inherit the new size unless they have set one of their own, as the title
        // has.
        window->setFont(font);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Lays the window out at once. Otherwise the new font would take effect only with a later
        // event and the old positions would be measured.
        window->layout()->activate();
        QCOMPARE(window->size(), QSize(480, 200));

        // Without a name, findChild() gives the first label, which is the title.
        auto *title = window->findChild<QLabel *>();
        // The expected order from top to bottom: title, check boxes in the order they were
        // created, then the save button.
        QList<QWidget *> column{title};
        for (QCheckBox *box : window->findChildren<QCheckBox *>())
            column << box;
        column << window->findChild<QPushButton *>(QStringLiteral("save_button"));
        // Each item has to begin below the last row of the one before it, which checks the order
        // and the absence of overlaps together.
        for (qsizetype i = 1; i < column.size(); ++i)
            QVERIFY2(column[i - 1]->geometry().bottom() < column[i]->y(), qPrintable(column[i]->objectName()));
        const QRect save = column.last()->geometry();
        // In a window 200 high the button may end at row 197 at the latest, which leaves at least
        // two free rows below it.
        QVERIFY2(save.bottom() < window->height() - 2, qPrintable(QStringLiteral("保存 ends at %1").arg(save.bottom())));
        // A layout short of room would squeeze the button below its preferred height, and its text
        // would be cut although the button still lay inside the window.
        QCOMPARE(save.height(), column.last()->sizeHint().height());
        // Measured against the ink of the glyphs and not the line height: the label may be lower
        // than a full line as long as no stroke is lost.
        QVERIFY(title->height() >= title->fontMetrics().tightBoundingRect(title->text()).height());
        const QRect adbfolder = window->findChild<QPushButton *>(QStringLiteral("adbfolder_button"))->geometry();
        QCOMPARE(adbfolder.y(), save.y());
        // Strictly to the right of the save button, so the two do not share a column of pixels,
        // and whole inside the window.
        QVERIFY2(adbfolder.left() > save.right() && window->rect().contains(adbfolder),
                 qPrintable(QStringLiteral("adbの場所… at %1..%2, 保存 ends at %3")
                                .arg(adbfolder.left())
                                .arg(adbfolder.right())
                                .arg(save.right())));
    }

    void settingsWindowShowsTheFile()
    {
        Session session;
        // Written before start(), which keeps a config.json that is already there. Neighbouring
        // settings differ, so two neighbours swapped between file and window would show.
        QVERIFY(session.writeconfig(true, false, true, false));
        QVERIFY(session.start());
        session.trigger(QStringLiteral("settinggui_action"));
        // The boxes come in the order they were created, and the texts and ticks below are
        // compared in that same order.
        const QList<QCheckBox *> boxes = session.find(QStringLiteral("settinggui"))->findChildren<QCheckBox *>();
        QStringList texts;
        QList<bool> ticked;
        for (QCheckBox *box : boxes) {
            texts << box->text();
            ticked << box->isChecked();
        }
        QCOMPARE(texts, QStringList({QStringLiteral("アップデートの確認をしない(非推奨)"),
                                     QStringLiteral("終了時に履歴をファイルに出力"),
                                     QStringLiteral("起動時にDiscordRPCを開始"), QStringLiteral("新しいguiを使う")}));
        QCOMPARE(ticked, QList<bool>({true, false, true, false}));
        auto *title = session.find(QStringLiteral("settinggui"))->findChild<QLabel *>();
        QCOMPARE(title->text(), QStringLiteral("設定"));
        QCOMPARE(title->font().families().first(), installedface(QStringLiteral("MS ゴシック"), false));
        // Checked apart from the name, because a family can be asked for by the right name and
        // still have no Japanese glyphs.
        QVERIFY(writesjapanese(title->font()));
        QCOMPARE(title->font().pointSize(), 20);
        QVERIFY(title->font().bold());
    }

    // Yes discards the changes and closes the window; no returns to it.
    void settingsCloseQuestion_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no keeps it open") << false;
        QTest::newRow("yes closes without writing") << true;
    }

    void settingsCloseQuestion()
    {
        QFETCH(bool, yes);
        Session session;
        QVERIFY(session.start());
        // Taken after start(), which has written the file, so any later difference would come from
        // the settings window.
        const QByteArray before = readfile(session.file(QStringLiteral("config.json")));
        session.trigger(QStringLiteral("settinggui_action"));
        QWidget *window = session.find(QStringLiteral("settinggui"));
        auto *savelog = window->findChild<QCheckBox *>(QStringLiteral("savelog_check"));
        // Gives the window an unsaved change: after no the tick has to be still there, and after
        // yes it must not have reached the file.
        savelog->setChecked(true);
        // Queued first, because the question is asked from within close().
        session.dialogs.answer(yes);
        window->close();
        QCOMPARE(session.dialogs.log(), QStringList({QStringLiteral("yesno:保存されません。よろしいですか？")}));
        QCOMPARE(window->isVisible(), !yes);
        if (!yes)
            QVERIFY(savelog->isChecked());
        // The flag is true while no settings window is open. After yes it is true again, so the
        // window can be opened anew; after no it stays false.
        QCOMPARE(tarvex::classic::windowflags().setting_gui_status, yes);
        // The bytes are compared, so even rewriting the file with equal values in another layout
        // would be noticed.
        QCOMPARE(readfile(session.file(QStringLiteral("config.json"))), before);
        QVERIFY(session.newhistory().isEmpty());
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // "保存" on the press of the left button: the four values written, every other key kept, one history
    // entry, no box, the window closed.
    void settingsSave()
    {
        Session session;
        // The keys "theme" and "extra" have no control in the window. They are there to show that
        // saving changes the four settings within the existing record and does not write a new
        // one.
        QVERIFY(writefile(session.file(QStringLiteral("config.json")),
                          "{\"Settings\": {\"update-bypass\": false, \"save-log\": false, \"discord-rpc\": false, "
                          "\"new-gui\": false, \"theme\": \"dark\"}, \"version\": 2.7, \"extra\": [1, 2]}"));
        QVERIFY(session.start());
        session.trigger(QStringLiteral("settinggui_action"));
        QWidget *window = session.find(QStringLiteral("settinggui"));
        window->findChild<QCheckBox *>(QStringLiteral("updatebypass_check"))->setChecked(true);
        window->findChild<QCheckBox *>(QStringLiteral("newgui_check"))->setChecked(true);
        auto *save = window->findChild<QPushButton *>(QStringLiteral("save_button"));
        QCOMPARE(save->text(), QStringLiteral("保存"));
        QCOMPARE(save->cursor().shape(), Qt::PointingHandCursor);
        press(save, Qt::RightButton); // only the left button acts
        QVERIFY(window->isVisible());

        // Uses mousePress directly, since press() would send the release too and leave no moment
        // to look in between.
        QTest::mousePress(save, Qt::LeftButton);
        QVERIFY(!window->isVisible()); // on the press, before any release
        QTest::mouseRelease(save, Qt::LeftButton);
        const auto record = tarvex::myfunction::readconfigjson(session.file(QStringLiteral("config.json")));
        QVERIFY(record);
        // The whole record is compared as text, so the order of the keys counts as well as the
        // values: "theme" stays last within the settings and "extra" last of all.
        QCOMPARE(QString::fromStdString(record->dump()),
                 QStringLiteral("{\"Settings\":{\"update-bypass\":true,\"save-log\":false,\"discord-rpc\":false,"
                                "\"new-gui\":true,\"theme\":\"dark\"},\"version\":2.7,\"extra\":[1,2]}"));
        QCOMPARE(session.newhistory(), QStringList({QStringLiteral("設定を変更しました")}));
        QVERIFY(session.dialogs.log().isEmpty());
        // True again after saving, just as after closing with yes, so the window can be opened
        // once more.
        QVERIFY(tarvex::classic::windowflags().setting_gui_status);
        QTRY_VERIFY(!session.find(QStringLiteral("settinggui")));
    }

    // "adbの場所…" on the press of the left button: the folder dialog, then the chosen adb and its version in a box
    // over the settings window, which stays open; the folder is kept, and the operations run its adb.
    void settingsAdbFolder()
    {
        Session session;
        QVERIFY(session.start());
        session.trigger(QStringLiteral("settinggui_action"));
        QWidget *window = session.find(QStringLiteral("settinggui"));
        auto *button = window->findChild<QPushButton *>(QStringLiteral("adbfolder_button"));
        QCOMPARE(button->text(), QStringLiteral("adbの場所…"));
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        const QString folder = session.file(QStringLiteral("platform-tools"));
        // The folder has to exist and contain an adb before it is chosen, because that adb is run
        // for the version shown in the box.
        QVERIFY(QDir().mkpath(folder) && FakeTools::copyInto(folder, QStringLiteral("adb")));
        session.fakes.answer(QStringLiteral("adb"), {QStringLiteral("version")}, 0, "Version 34.0.5-10900879\n");
        // Replies are used up in the order they are queued: the folder for the dialog first, then
        // the dismissal for the box that follows.
        session.dialogs.chooseDirectory(folder);
        session.dialogs.dismiss();
        press(button);
        // The name of the adb executable depends on the system, so the expected path is put
        // together with the program's own rule.
        const QString adb =
            tarvex::platform::toolsearch::filename(QStringLiteral("adb"), tarvex::platform::toolsearch::thissystem());
        QCOMPARE(session.dialogs.log(), QStringList({QStringLiteral("folder:adbのフォルダーを選択"),
                                                     QStringLiteral("info:次のadbを使います\n") +
                                                         QDir::toNativeSeparators(folder + QLatin1Char('/') + adb) +
                                                         QStringLiteral("\nVersion 34.0.5-10900879")}));
        // The last request is the box with the version; it has to belong to the settings window
        // and not to the main window.
        QCOMPARE(session.dialogs.requests().last().window, window);
        QVERIFY(window->isVisible());
        // Kept in native notation, hence the conversion before comparing.
        QCOMPARE(tarvex::myfunction::keptadbfolder(), QDir::toNativeSeparators(folder));

        // With the session's own adb taken away, connect() can succeed only through the copy in
        // the chosen folder.
        session.fakes.remove(QStringLiteral("adb"));
        QVERIFY(session.connect());
        VERIFY_DIALOGS_DONE(session.dialogs);
        // The choice outlives the session, and a later test would otherwise search a folder that
        // has been deleted with it.
        tarvex::platform::toolsearch::choose({});
    }

    // Without fastboot: one error box and the download page, no window.
    void fastbootMissing()
    {
        Session session;
        QVERIFY(session.start());
        // Removed only after start(), so it is the menu entry's check that finds it missing.
        session.fakes.remove(QStringLiteral("fastboot"));
        session.dialogs.dismiss();
        session.trigger(QStringLiteral("fastbootgui_action"));
        QCOMPARE(
            session.dialogs.log(),
            QStringList({QStringLiteral("error:fastbootが導入されていません。パスが通っているか確認してください。"),
                         QStringLiteral("url:") + tarvex::myfunction::downloadpage().toString()}));
        QVERIFY(!session.find(QStringLiteral("fastbootgui")));
        // The flag stays true because no window was opened; otherwise the entry would do nothing
        // once fastboot has been installed.
        QVERIFY(tarvex::classic::windowflags().fastbootgui_status);
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // A second choice of the entry with the window open runs the presence check and nothing else.
    void fastbootReopenChecksAgain()
    {
        Session session;
        QVERIFY(session.start());
        session.trigger(QStringLiteral("fastbootgui_action"));
        session.trigger(QStringLiteral("fastbootgui_action"));
        // start() has cleared the recorded calls, so these two are the checks of the two menu
        // choices, with no further command from either.
        QCOMPARE(session.fakes.calls(),
                 QList<Call>({fastboot({QStringLiteral("--version")}), fastboot({QStringLiteral("--version")})}));
        QCOMPARE(session.window->findChildren<QWidget *>(QStringLiteral("fastbootgui")).size(), 1);
    }

    // A row gives the button, what "fastboot devices" prints, the reply to the question (1 yes, 0
    // cancel, -1 not asked), the command expected afterwards with its exit code, and then the
    // boxes and history entries. An empty command means that nothing may run after the device
    // test.
    void fastbootOperations_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("devices");
        QTest::addColumn<int>("consent"); // -1: no question
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("history");
        const QStringList reboot{QStringLiteral("reboot")};
        const QStringList rebootBootloader{QStringLiteral("reboot-bootloader")};
        const QStringList unlock{QStringLiteral("flashing"), QStringLiteral("unlock")};
        const QString question = QStringLiteral(
            "retry:ブートローダのアンロックを行うとデータが完全初期化されます。自己責任の上実行してください。");
        const QStringList unlocked{
            question,
            QStringLiteral("info:実行成功しました。端末の指示にしたがってブートローダのアンロックをしてください。")};
        const QStringList unlockedHistory{QStringLiteral("ブートローダのアンロック成功")};
        QTest::newRow("boot android") << "boot_android_button" << fastbootDevice << -1 << reboot << 0
                                      << QStringList({QStringLiteral("info:Androidの起動に成功しました")})
                                      << QStringList({QStringLiteral("Androidの起動成功")});
        QTest::newRow("boot android fails, told in an information box")
            << "boot_android_button" << fastbootDevice << -1 << reboot << 1
            << QStringList({QStringLiteral("info:Androidの起動に失敗しました")})
            << QStringList({QStringLiteral("Androidの起動失敗")});
        // Only completely empty output means that there is no device. A single line end already
        // lets the command run, unlike the last row, where the output has no bytes at all.
        QTest::newRow("a line end alone counts as a device")
            << "reboot_bootloader_button" << QByteArray("\n") << -1 << rebootBootloader << 0
            << QStringList({QStringLiteral("info:ブートローダの再起動に成功しました")})
            << QStringList({QStringLiteral("ブートローダの再起動成功")});
        QTest::newRow("bootloader restart fails")
            << "reboot_bootloader_button" << fastbootDevice << -1 << rebootBootloader << 1
            << QStringList({QStringLiteral("info:ブートローダの再起動に失敗しました")})
            << QStringList({QStringLiteral("ブートローダの再起動失敗")});
        QTest::newRow("unlock")
            << "bootloader_unlock_button" << fastbootDevice << 1 << unlock << 0 << unlocked << unlockedHistory;
        QTest::newRow("unlock (OEM) runs the same")
            << "bootloader_unlock_oem_button" << fastbootDevice << 1 << unlock << 0 << unlocked << unlockedHistory;
        QTest::newRow("unlock (OEM) fails") << "bootloader_unlock_oem_button" << fastbootDevice << 1 << unlock << 1
                                            << QStringList({question, QStringLiteral("info:実行失敗しました。")})
                                            << QStringList({QStringLiteral("ブートローダのアンロック失敗")});
        // The device test comes before the question, so cancelling still leaves that one call, but
        // no command, no further box and no history entry.
        QTest::newRow("unlock cancelled") << "bootloader_unlock_button" << fastbootDevice << 0 << QStringList() << 0
                                          << QStringList({question}) << QStringList();
        QTest::newRow("no device in bootloader mode")
            << "boot_android_button" << QByteArray() << -1 << QStringList() << 0
            << QStringList(
                   {QStringLiteral("error:ブートローダが起動されていません。起動してから再度実行してください。")})
            << QStringList();
    }

    // Each runs on the press of its button, sets no status text and holds nothing once it has ended.
    void fastbootOperations()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, devices);
        QFETCH(int, consent);
        QFETCH(QStringList, command);
        QFETCH(int, exitCode);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, history);
        Session session;
        QVERIFY(session.start());
        session.trigger(QStringLiteral("fastbootgui_action"));
        // Opening the window ran "fastboot --version"; clearing it leaves only the calls of the
        // button.
        session.fakes.clearCalls();
        session.fakes.answer(QStringLiteral("fastboot"), {QStringLiteral("devices")}, 0, devices);
        if (!command.isEmpty())
            session.fakes.answer(QStringLiteral("fastboot"), command, exitCode);
        if (consent >= 0)
            session.dialogs.answer(consent == 1);
        // A question is the first of the expected boxes and has been answered already, so
        // dismissals start at the second. For "unlock" that is one dismissal for two boxes; for
        // "unlock cancelled" it is none.
        for (qsizetype i = consent >= 0 ? 1 : 0; i < boxes.size(); ++i)
            session.dialogs.dismiss();

        // Only the press is sent, which shows that the operation does not wait for the release.
        QTest::mousePress(session.find(QStringLiteral("fastbootgui"))->findChild<QPushButton *>(button),
                          Qt::LeftButton);
        QVERIFY(settled());
        QCOMPARE(session.dialogs.log(), boxes);
        QCOMPARE(session.newhistory(), history);
        // The device test is expected first in every row, and the command follows only where the
        // row names one.
        QList<Call> calls{fastboot({QStringLiteral("devices")})};
        if (!command.isEmpty())
            calls << fastboot(command);
        QCOMPARE(session.fakes.calls(), calls);
        QCOMPARE(session.status(), QStringLiteral("待機中"));
        // Polled, since a worker may take a moment to return after its last box has been
        // dismissed.
        QTRY_COMPARE(tarvex::platform::workers().running(), 0);
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // The recovery window: nothing chosen, a choice, no device, the window closed and opened again flashing
    // the image chosen before, and a cancelled dialog clearing the choice.
    void recoveryFlow()
    {
        Session session;
        QVERIFY(session.start());
        session.trigger(QStringLiteral("fastbootgui_action"));
        // Looks both windows up afresh on each call, because the recovery window is closed and
        // destroyed halfway through the test.
        const auto openRecovery = [&] {
            press(session.find(QStringLiteral("fastbootgui"))
                      ->findChild<QPushButton *>(QStringLiteral("installrecoverygui_button")));
            return session.find(QStringLiteral("installrecoverygui"));
        };
        QWidget *window = openRecovery();
        auto *label = window->findChild<QLabel *>(QStringLiteral("select_recovery_label"));
        QCOMPARE(label->text(), QStringLiteral("イメージファイルを選択"));
        // The label starts at x = 130 and the button at x = 270, which leaves 140 pixels for
        // either of the label's two texts; the longer one is checked below.
        QCOMPARE(label->pos(), QPoint(130, 42));
        QCOMPARE(window->findChild<QPushButton *>(QStringLiteral("select_button"))->pos(), QPoint(270, 40));
        auto *title = window->findChild<QLabel *>();
        QCOMPARE(title->text(), QStringLiteral("カスタムリカバリのインストール"));
        QCOMPARE(title->font().families().first(), installedface(QStringLiteral("ＭＳ 明朝"), true));
        QVERIFY(writesjapanese(title->font()));
        session.fakes.clearCalls();

        // Nothing has been chosen yet, so the install button is expected to stop at an error box.
        session.dialogs.dismiss();
        press(window->findChild<QPushButton *>(QStringLiteral("install_button")));
        QCOMPARE(session.dialogs.log(), QStringList({QStringLiteral("error:リカバリファイルが選択されていません")}));
        QVERIFY(session.fakes.calls().isEmpty()); // no device test before a choice

        // The space in the file name shows later that the path reaches fastboot as a single
        // argument.
        const QString image = session.file(QStringLiteral("twrp 3.7.img"));
        session.dialogs.choose(image);
        press(window->findChild<QPushButton *>(QStringLiteral("select_button")));
        const auto &file = session.dialogs.requests().last().file;
        QCOMPARE(file.title, QStringLiteral("ファイルを選択"));
        QCOMPARE(file.filterName, QStringLiteral("img file"));
        QCOMPARE(file.filterPattern, QStringLiteral("*.img"));
        // Compared as QDir, so that two spellings of the same directory count as equal.
        QCOMPARE(QDir(file.directory), QDir::current());
        QCOMPARE(label->text(), QStringLiteral("イメージファイルを選択しました"));
        QVERIFY(label->geometry().right() < 270); // not hidden under "選択"

        // No answer for "fastboot devices" has been set in this session so far, and the operation
        // takes that as no device.
        session.dialogs.dismiss();
        press(window->findChild<QPushButton *>(QStringLiteral("install_button")));
        QCOMPARE(session.dialogs.log().last(),
                 QStringLiteral("error:ブートローダが起動されていません。起動してから再度実行してください。"));
        // With an image chosen the device test runs, and its failure keeps the flash command from
        // being started.
        QCOMPARE(session.fakes.calls(), QList<Call>({fastboot({QStringLiteral("devices")})}));

        window->close();
        QTRY_VERIFY(!session.find(QStringLiteral("installrecoverygui")));
        window = openRecovery();
        // The earlier label was destroyed with its window. The new one shows the prompt again
        // although the image is still remembered, as the flash command below proves.
        label = window->findChild<QLabel *>(QStringLiteral("select_recovery_label"));
        QCOMPARE(label->text(), QStringLiteral("イメージファイルを選択"));
        session.fakes.clearCalls();
        session.fakes.answer(QStringLiteral("fastboot"), {QStringLiteral("devices")}, 0, fastbootDevice);
        const QStringList flash{QStringLiteral("flash"), QStringLiteral("recovery"), image};
        // Holds the fake command until it is released, so the state during the flashing can be
        // examined without depending on timing.
        session.fakes.hold(QStringLiteral("fastboot"), flash, QStringLiteral("flash"));
        QString statusAtBox;
        // The status is recorded at the moment the box appears, because afterwards it has already
        // been reset.
        session.dialogs.dismiss([&](const auto &) { statusAtBox = session.status(); });
        press(window->findChild<QPushButton *>(QStringLiteral("install_button")));
        QCOMPARE(session.status(), QStringLiteral("リカバリを書き込み中"));
        // Waits until the command has really been started and is being held, so that the release
        // meets a running flash.
        QVERIFY(QTest::qWaitFor([&] { return session.fakes.isHeld(QStringLiteral("flash")); }));
        session.fakes.release(QStringLiteral("flash"));
        // The result is reported from a worker; only after this wait are the box answered and the
        // status text back to idle.
        QVERIFY(session.idle());
        QCOMPARE(session.dialogs.log().last(), QStringLiteral("info:書き込みに成功しました"));
        // Still the writing text while the box was open: the status is reset after the box has
        // been dismissed, not before.
        QCOMPARE(statusAtBox, QStringLiteral("リカバリを書き込み中"));
        QCOMPARE(session.status(), QStringLiteral("待機中"));
        // The path is the one chosen in the first window, so the choice belongs to the front-end
        // and not to a single recovery window.
        QCOMPARE(session.fakes.calls(), QList<Call>({fastboot({QStringLiteral("devices")}), fastboot(flash)}));
        QVERIFY(session.newhistory().isEmpty()); // flashing records nothing

        // An empty path is what a cancelled file dialog returns.
        session.dialogs.choose(QString());
        press(window->findChild<QPushButton *>(QStringLiteral("select_button")));
        QCOMPARE(label->text(), QStringLiteral("イメージファイルを選択"));
        // Cancelling stores an empty path over the earlier choice instead of leaving the optional
        // without a value. The press below shows that an empty path counts as nothing chosen.
        QCOMPARE(tarvex::classic::select_recovery(), std::optional<QString>(QString()));
        session.dialogs.dismiss();
        press(window->findChild<QPushButton *>(QStringLiteral("install_button")));
        QCOMPARE(session.dialogs.log().last(), QStringLiteral("error:リカバリファイルが選択されていません"));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // A failed flash is an error box; closing the fastboot window leaves the recovery window working.
    void failedFlashWithTheFastbootWindowClosed()
    {
        // The recovery window is opened from the fastboot window but is a child of the main
        // window, so it has to survive the other's destruction and go on working.
        Session session;
        QVERIFY(session.start());
        session.trigger(QStringLiteral("fastbootgui_action"));
        press(session.find(QStringLiteral("fastbootgui"))
                  ->findChild<QPushButton *>(QStringLiteral("installrecoverygui_button")));
        session.find(QStringLiteral("fastbootgui"))->close();
        // Waits for the destruction and not just the closing, so that the flash below runs with
        // the fastboot window really gone.
        QTRY_VERIFY(!session.find(QStringLiteral("fastbootgui")));
        QWidget *window = session.find(QStringLiteral("installrecoverygui"));
        QVERIFY(window && window->isVisible());

        const QString image = session.file(QStringLiteral("r.img"));
        session.fakes.answer(QStringLiteral("fastboot"), {QStringLiteral("devices")}, 0, fastbootDevice);
        // Exit code 1 makes the flash fail although a device is listed, which separates this case
        // from the missing device.
        session.fakes.answer(QStringLiteral("fastboot"), {QStringLiteral("flash"), QStringLiteral("recovery"), image},
                             1);
        // Both replies are queued ahead: the image for the select button, the dismissal for the
        // error box that the worker raises later.
        session.dialogs.choose(image);
        session.dialogs.dismiss();
        press(window->findChild<QPushButton *>(QStringLiteral("select_button")));
        press(window->findChild<QPushButton *>(QStringLiteral("install_button")));
        QVERIFY(session.idle());
        QCOMPARE(session.dialogs.log().last(), QStringLiteral("error:書き込みに失敗しました"));
        // The status returns to idle after a failure too, as it does after a success.
        QCOMPARE(session.status(), QStringLiteral("待機中"));
        QVERIFY(session.newhistory().isEmpty());
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // Each box belongs to the window whose handler asked for it (a worker's, to the window whose handler
    // started it), so it is centred over that window whichever window has the focus.
    void boxesBelongToTheAskingWindow()
    {
        // Raises six dialogs in turn, from handlers and from workers, and then compares the texts
        // and the owning windows as two lists that match by position.
        Session session;
        QVERIFY(session.start());
        session.dialogs.dismiss();
        session.click(QStringLiteral("connect_button")); // handler: the entry is empty
        // The address is given this time, but adb will not list the device, so it is the worker
        // that reports the failure.
        session.fakes.deviceListed(false);
        session.address()->setText(QStringLiteral("10.0.0.1"));
        session.dialogs.dismiss();
        session.click(QStringLiteral("connect_button")); // worker: the connect failed
        // Waits for the worker's box before the next dismissal is queued, which keeps replies and
        // boxes in step.
        QVERIFY(session.idle());

        session.trigger(QStringLiteral("fastbootgui_action"));
        // An empty device list brings up the error of the fastboot window's own handler.
        session.fakes.answer(QStringLiteral("fastboot"), {QStringLiteral("devices")}, 0, QByteArray());
        session.dialogs.dismiss();
        press(session.find(QStringLiteral("fastbootgui"))
                  ->findChild<QPushButton *>(QStringLiteral("boot_android_button")));
        press(session.find(QStringLiteral("fastbootgui"))
                  ->findChild<QPushButton *>(QStringLiteral("installrecoverygui_button")));
        QWidget *recovery = session.find(QStringLiteral("installrecoverygui"));
        const QString image = session.file(QStringLiteral("r.img"));
        // Takes the place of the empty list set above, so the flash gets past the device test and
        // fails at the command itself.
        session.fakes.answer(QStringLiteral("fastboot"), {QStringLiteral("devices")}, 0, fastbootDevice);
        session.fakes.answer(QStringLiteral("fastboot"), {QStringLiteral("flash"), QStringLiteral("recovery"), image},
                             1);
        session.dialogs.choose(image);
        session.dialogs.dismiss();
        press(recovery->findChild<QPushButton *>(QStringLiteral("select_button")));
        QApplication::setActiveWindow(session.window.get()); // the focus elsewhere when the worker asks
        press(recovery->findChild<QPushButton *>(QStringLiteral("install_button")));
        QVERIFY(session.idle());

        session.trigger(QStringLiteral("settinggui_action"));
        // Yes lets the settings window close, and the question it asks is the sixth dialog.
        session.dialogs.answer(true);
        session.find(QStringLiteral("settinggui"))->close();

        QStringList windows;
        // A dialog without an owner would appear as "(none)" and fail the comparison instead of
        // reading a null pointer.
        for (const auto &request : session.dialogs.requests())
            windows << (request.window ? request.window->objectName() : QStringLiteral("(none)"));
        QCOMPARE(
            session.dialogs.log(),
            QStringList({QStringLiteral("warning:アドレスを入力してください"),
                         QStringLiteral("error:接続できませんでした"),
                         QStringLiteral("error:ブートローダが起動されていません。起動してから再度実行してください。"),
                         QStringLiteral("file:ファイルを選択"), QStringLiteral("error:書き込みに失敗しました"),
                         QStringLiteral("yesno:保存されません。よろしいですか？")}));
        // The recovery window appears twice, once for its file dialog and once for the worker's
        // error, although the main window was made active in between.
        QCOMPARE(windows, QStringList({QStringLiteral("classicmain"), QStringLiteral("classicmain"),
                                       QStringLiteral("fastbootgui"), QStringLiteral("installrecoverygui"),
                                       QStringLiteral("installrecoverygui"), QStringLiteral("settinggui")}));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // Checks the texts and fonts, and that the three labels stand one below the other without
    // overlapping.
    void aboutWindow()
    {
        Session session;
        QVERIFY(session.start());
        session.trigger(QStringLiteral("aboutgui_action"));
        QWidget *window = session.find(QStringLiteral("aboutgui"));
        auto *name = window->findChild<QLabel *>(QStringLiteral("appname_label"));
        QCOMPARE(name->text(), QStringLiteral("Tarvex"));
        // Held to the same face rule as the settings title, so the test passes both where the
        // Windows face is installed and where the Noto face takes its place.
        QCOMPARE(name->font().families().first(), installedface(QStringLiteral("MS ゴシック"), false));
        QCOMPARE(name->font().pointSize(), 20);
        QVERIFY(name->font().bold());
        auto *description = window->findChild<QLabel *>(QStringLiteral("description_label"));
        // The two sentences are separated by a line break in the text itself; any further wrapping
        // is done by the label and does not show up in text().
        QCOMPARE(description->text(),
                 QStringLiteral("このツールはadbやfastbootをGUIを用いて簡単に操作するために作成されました。") +
                     QLatin1Char('\n') + QStringLiteral("もし、バグなどあればDeveloperまでご連絡ください。"));
        QVERIFY(description->alignment() & Qt::AlignLeft);
        QVERIFY(description->geometry().right() < window->width()); // wrapped, not cut off
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("version_label"))->text(),
                 QStringLiteral("バージョン: 2.7"));
        QVERIFY(name->y() < description->y());
        // The wrapped description grows downwards with the font, so its last row is checked
        // against the version line below it.
        QVERIFY(description->geometry().bottom() < window->findChild<QLabel *>(QStringLiteral("version_label"))->y());
    }
};

QTEST_MAIN(TestClassicWindows)
#include "TestClassicWindows.moc"
