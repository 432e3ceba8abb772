/*
 * Starts the classic front-end anew in each test that needs a window and compares what it built
 * with fixed expectations. A test declares a Session, calls start(), and then looks widgets up by
 * object name, so those names are part of what is tested. Functions ending in _data fill a table,
 * and the test of the same name runs once per row. Tests of a first start or a missing adb call
 * startup() directly, because start() would first write a config.json with the presence off.
 * Whatever outlives a Session, such as the application icon or the chosen adb folder, is reset by
 * hand.
 */
#include "TestClassicSupport.h"
#include "classic/HistoryPanel.h"
#include "myfunction/devicecheck.h"
#include "KeptFolder.h"
#include "platform/toolsearch.h"

#include <QApplication>
#include <QFontInfo>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>

using namespace classictest;

// The classic main window as it is built: its place and size, groups, buttons, status line, history panel
// and menus; the start-up's configuration check and presence start; the end when adb is missing.
class TestClassicWindow : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function and again before each row of a data table.
    void init()
    {
        failOnThreadWarnings();
        // QWidget::windowIcon() falls back to the application's icon, so one left by an earlier
        // test would satisfy the null check in icon() before this session's file had been read.
        QApplication::setWindowIcon(QIcon());
    }

    // The expected point is a third of the screen's width and a quarter of its height, in whole
    // numbers: 1366 / 3 gives 455 and 768 / 4 gives 192. In the last row both quotients have a
    // remainder, 426.67 and 255.75, and both lose it.
    void position_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("1920x1080") << QSize(1920, 1080) << QPoint(640, 270);
        QTest::newRow("1366x768") << QSize(1366, 768) << QPoint(455, 192);
        QTest::newRow("quotients rounded down") << QSize(1280, 1023) << QPoint(426, 255);
    }

    // Tests the calculation by itself first and then the place of a real window, so a failure
    // tells whether the arithmetic or the use of its result is wrong.
    void position()
    {
        QFETCH(QSize, screen);
        QFETCH(QPoint, expected);
        QCOMPARE(tarvex::classic::windowposition(screen), expected);
        Session session;
        QVERIFY(session.start(screen));
        QCOMPARE(session.window->pos(), expected);
    }

    // 720x420 below the menu bar, titled appname, neither wider nor taller possible.
    void sizeAndTitle()
    {
        Session session;
        QVERIFY(session.start());
        QCOMPARE(session.window->windowTitle(), QStringLiteral("Tarvex"));
        // The 720x420 belong to the client area. The menu bar's height comes on top of that, which
        // is why the window's own size is compared only with its limits below.
        QCOMPARE(session.main()->client()->size(), QSize(720, 420));
        QCOMPARE(session.main()->client()->pos().y(), session.main()->menubar()->height());
        // Equal minimum and maximum sizes are what keep the user from resizing the window; the
        // next check makes sure it really has that size.
        QCOMPARE(session.window->minimumSize(), session.window->maximumSize());
        QCOMPARE(session.window->size(), session.window->minimumSize());
        QVERIFY(session.window->isVisible());
    }

    // app.ico of the working directory becomes the window's icon once the window shows.
    void icon()
    {
        Session session;
        QImage icon(32, 32, QImage::Format_ARGB32);
        icon.fill(Qt::green);
        // The file has to be in the working directory before start(), since the window takes its
        // icon while it is being started and shown.
        QVERIFY(icon.save(session.file(QStringLiteral("app.ico")), "ICO"));
        QVERIFY(session.start());
        // Polls instead of checking once, because the icon may arrive only after start() has
        // returned.
        QTRY_VERIFY(!session.window->windowIcon().isNull());
        // Samples the middle of the 32x32 picture; a plain non-null check would accept an icon
        // from elsewhere.
        QCOMPARE(session.window->windowIcon().pixmap(32, 32).toImage().pixelColor(16, 16), QColor(Qt::green));
    }

    // titleChars is a width counted in "0" characters of the label's font, not the length of the
    // title. The position leaves out the frame's padding: (5, 15) for the connection group is
    // expected at (15, 25).
    void groups_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("titleChars");
        QTest::addColumn<QPoint>("position");
        QTest::newRow("connection") << "connection_group"
                                    << "Android端末の接続" << 34 << QPoint(5, 15);
        QTest::newRow("features") << "features_group"
                                  << "機能" << 20 << QPoint(262, 15);
        QTest::newRow("history") << "history_group"
                                 << "履歴" << 37 << QPoint(425, 15);
        QTest::newRow("power") << "power_group"
                               << "電源" << 30 << QPoint(5, 160);
        QTest::newRow("keys") << "keys_group"
                              << "ボタン動作" << 20 << QPoint(262, 160);
    }

    // Each group sits at its place inside the frame's 10-pixel padding with its title on the first row.
    void groups()
    {
        QFETCH(QString, group);
        QFETCH(QString, title);
        QFETCH(int, titleChars);
        QFETCH(QPoint, position);
        Session session;
        QVERIFY(session.start());
        auto *frame = session.find<QFrame>(group);
        QVERIFY(frame);
        QCOMPARE(frame->parentWidget()->objectName(), QStringLiteral("frame"));
        // pos() is relative to the parent, which the line above has just pinned to the padded
        // frame; without that check the coordinates would mean nothing.
        QCOMPARE(frame->pos(), position + QPoint(10, 10));
        // Direct children only, so that a label nested deeper in the group is not taken for its
        // title. Qt lists children in the order they were added, hence the title has to be the
        // first label created in its group.
        const QList<QLabel *> labels = frame->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
        QVERIFY(!labels.isEmpty());
        QLabel *titleLabel = labels.first();
        QCOMPARE(titleLabel->text(), title);
        // The digit's width turns character counts into pixels for whatever font is installed, so
        // the table needs no pixel widths.
        const int zero = titleLabel->fontMetrics().horizontalAdvance(QLatin1Char('0'));
        QVERIFY(titleLabel->width() >= titleChars * zero);
        // Leaves less than two characters of slack above the wanted width. With a zero 8 pixels
        // wide, 34 characters allow 272 to 287 pixels.
        QVERIFY(titleLabel->width() < (titleChars + 2) * zero);
        // No other child may begin above the title's last pixel row, which keeps the first row for
        // the title. The failing child is reported by its object name.
        for (QWidget *child : frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(child == titleLabel || child->y() >= titleLabel->geometry().bottom(),
                     qPrintable(child->objectName()));
        // For the history group, which starts at x = 435, this allows a width of at most 285
        // pixels, since right() is the last column inside the rectangle.
        QVERIFY(frame->geometry().right() < 720); // inside the window
    }

    // chars is the least width in "0" characters. It is the same for all buttons of a group, so
    // buttons with short and long texts line up unless a text needs more room.
    void buttons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("chars");
        QTest::newRow("connect") << "connect_button"
                                 << "接続"
                                 << "connection_group" << 10;
        QTest::newRow("reconnect") << "reconnect_button"
                                   << "再接続"
                                   << "connection_group" << 10;
        QTest::newRow("disconnect") << "disconnect_button"
                                    << "切断"
                                    << "connection_group" << 10;
        QTest::newRow("apk") << "apk_button"
                             << "アプリのインストール"
                             << "features_group" << 16;
        QTest::newRow("pushfile") << "pushfile_button"
                                  << "ファイルを送る"
                                  << "features_group" << 16;
        QTest::newRow("nonmarketapp") << "nonmarketapp_button"
                                      << "提供元不明アプリの許可"
                                      << "features_group" << 16;
        QTest::newRow("shutdown") << "shutdown_button"
                                  << "電源を切る"
                                  << "power_group" << 20;
        QTest::newRow("reboot") << "reboot_button"
                                << "再起動"
                                << "power_group" << 20;
        QTest::newRow("bootloader") << "bootloader_button"
                                    << "ブートローラーの起動"
                                    << "power_group" << 20;
        QTest::newRow("recovery") << "recovery_button"
                                  << "リカバリーモードの起動"
                                  << "power_group" << 20;
        QTest::newRow("back key") << "back_key_button"
                                  << "戻るボタン"
                                  << "keys_group" << 16;
        QTest::newRow("home key") << "home_key_button"
                                  << "ホームボタン"
                                  << "keys_group" << 16;
        QTest::newRow("applist key") << "applist_key_button"
                                     << "アプリ一覧ボタン"
                                     << "keys_group" << 16;
        QTest::newRow("power key") << "power_key_button"
                                   << "電源ボタン"
                                   << "keys_group" << 16;
    }

    // The fourteen buttons: text, group, width in characters (wider only where the text needs it), the hand
    // pointer, and enabled at start.
    void buttons()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, group);
        QFETCH(int, chars);
        Session session;
        QVERIFY(session.start());
        QPushButton *button = session.button(name);
        QVERIFY(button);
        QCOMPARE(button->text(), text);
        QCOMPARE(button->parentWidget()->objectName(), group);
        const int zero = button->fontMetrics().horizontalAdvance(QLatin1Char('0'));
        // The larger of the two widths decides. With a zero of 8 pixels and Japanese glyphs of 16,
        // the 11 glyphs of the longest features text need 176 pixels, more than the 128 that 16
        // characters give.
        const int needed = std::max(chars * zero, button->fontMetrics().horizontalAdvance(text));
        QVERIFY(button->width() >= needed);
        // Two characters of slack leave room for the button's margins and still catch a button
        // stretched to fill its group.
        QVERIFY(button->width() <= needed + 2 * zero);
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(button->isEnabled());
    }

    // The connection buttons stand side by side from the left; the others are stacked in the table's order.
    void buttonArrangement()
    {
        Session session;
        QVERIFY(session.start());
        // Both helpers return coordinates relative to the button's own group, so they may be
        // compared only between widgets of the same group.
        const auto x = [&](const char *name) { return session.button(QLatin1String(name))->x(); };
        const auto y = [&](const char *name) { return session.button(QLatin1String(name))->y(); };
        QCOMPARE(y("reconnect_button"), y("connect_button"));
        QCOMPARE(y("disconnect_button"), y("connect_button"));
        QVERIFY(x("connect_button") < x("reconnect_button"));
        QVERIFY(x("reconnect_button") < x("disconnect_button"));
        // The address entry shares the connection group with these buttons, so its geometry is in
        // the same coordinates.
        QVERIFY(y("connect_button") > session.address()->geometry().bottom());
        // One list per group, from top to bottom. Mixing groups in a list would compare
        // coordinates with different origins.
        const QList<QList<const char *>> stacks = {
            {"apk_button", "pushfile_button", "nonmarketapp_button"},
            {"shutdown_button", "reboot_button", "bootloader_button", "recovery_button"},
            {"back_key_button", "home_key_button", "applist_key_button", "power_key_button"}};
        // Starts at the second button and compares each with the one before it, which proves the
        // order and also that neighbours do not overlap.
        for (const auto &stack : stacks)
            for (qsizetype i = 1; i < stack.size(); ++i)
                QVERIFY(y(stack[i]) > session.button(QLatin1String(stack[i - 1]))->geometry().bottom());
    }

    void entryAndLabels()
    {
        Session session;
        QVERIFY(session.start());
        QLineEdit *entry = session.address();
        QVERIFY(entry->text().isEmpty());
        QVERIFY(!entry->isReadOnly());
        // The least width is 20 digits, while the longest dotted IPv4 address has 15 characters.
        QVERIFY(entry->width() >= 20 * entry->fontMetrics().horizontalAdvance(QLatin1Char('0')));
        QCOMPARE(entry->parentWidget()->objectName(), QStringLiteral("connection_group"));
        // The label is searched by its text and its place above the entry rather than by object
        // name; one match among the group's labels is enough.
        bool iplabel = false;
        for (QLabel *label : entry->parentWidget()->findChildren<QLabel *>())
            iplabel = iplabel || (label->text() == QLatin1String("IP Address") && label->y() < entry->y());
        QVERIFY(iplabel);

        auto *status = session.find<QLabel>(QStringLiteral("status_label"));
        QCOMPARE(status->text(), QStringLiteral("待機中"));
        QCOMPARE(status->parentWidget(), session.main()->client());
        // At y = 400 in a client area 420 high, the status line has the bottom 20 rows. The
        // version label shares them, 30 pixels from the right edge.
        QCOMPARE(status->pos(), QPoint(0, 400));
        // alignment() is a set of flags that also holds the vertical part, so the bit is tested
        // instead of comparing the whole value.
        QVERIFY(status->alignment() & Qt::AlignLeft);
        auto *version = session.find<QLabel>(QStringLiteral("version_label"));
        QCOMPARE(version->text(), QStringLiteral("v2.7"));
        QCOMPARE(version->parentWidget(), session.main()->client());
        QCOMPARE(version->pos(), QPoint(690, 400));
        QVERIFY(version->alignment() & Qt::AlignRight);
    }

    // The status line's width follows its text; each change overwrites the last.
    void statusWidthFollowsText()
    {
        Session session;
        QVERIFY(session.start());
        auto *status = session.find<QLabel>(QStringLiteral("status_label"));
        // Measured with the idle text, as the reference for the return to the same text at the
        // end.
        const int idleWidth = status->width();
        tarvex::classic::changestatus(QStringLiteral("DiscordRPCを開始しています"));
        QCOMPARE(status->text(), QStringLiteral("DiscordRPCを開始しています"));
        QVERIFY(status->width() > idleWidth);
        tarvex::classic::changestatus(QStringLiteral("待機中"));
        // Back to the exact first width: the label has to shrink as well as grow, or the remains
        // of a longer text would still take up room.
        QCOMPARE(status->width(), idleWidth);
    }

    void historyPanel()
    {
        Session session;
        QVERIFY(session.start());
        // The typed look-up yields null if the widget of this name is of another class, and
        // linepitch() below needs the real HistoryPanel.
        auto *panel = session.find<tarvex::classic::HistoryPanel>(QStringLiteral("logs_text"));
        QVERIFY(panel);
        QCOMPARE(panel->parentWidget()->objectName(), QStringLiteral("history_group"));
        QVERIFY(panel->isReadOnly());
        QCOMPARE(panel->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        const int zero = panel->fontMetrics().horizontalAdvance(QLatin1Char('0'));
        // The viewport is measured rather than the panel, so the frame and the permanent scroll
        // bar do not count towards the 35 characters and 25 lines.
        QVERIFY(panel->viewport()->width() >= 35 * zero);
        QVERIFY(panel->viewport()->height() >= 25 * panel->linepitch());
        // The distance between lines has to exceed the glyph size, or the rows would touch.
        QVERIFY(panel->linepitch() > QFontInfo(panel->font()).pixelSize());
        // The whole panel is seen: its bottom lies inside the window.
        const QPoint bottom = panel->mapTo(session.main()->client(), QPoint(0, panel->height()));
        // The mapped point lies one row below the panel's last, so exactly 420 still means that
        // the whole panel is visible.
        QVERIFY(bottom.y() <= 420);
        // A single entry, because start() has written a config.json with the presence off: nothing
        // had to be created and no presence was started.
        QCOMPARE(session.history(), QStringList({QStringLiteral("configファイルを読み込みました")}));
    }

    // Entries land at the end; the view stays where the user left it.
    void appendingNeverMovesTheView()
    {
        Session session;
        QVERIFY(session.start());
        auto *panel = session.find<QTextEdit>(QStringLiteral("logs_text"));
        QScrollBar *bar = panel->verticalScrollBar();
        // Sixty entries are meant to overflow the panel, whose least height is 25 lines; the check
        // of the scroll bar's maximum confirms that there is something to scroll.
        for (int i = 0; i < 60; ++i)
            tarvex::classic::addlog(QStringLiteral("entry %1").arg(i));
        QCoreApplication::processEvents();
        QVERIFY(bar->maximum() > 0);
        // Still at the top after sixty additions, so adding an entry does not scroll down to it.
        QCOMPARE(bar->value(), 0);
        // A place in the middle shows a jump in either direction, which a view at the top or the
        // bottom could not.
        bar->setValue(bar->maximum() / 2);
        const int middle = bar->value();
        tarvex::classic::addlog(QStringLiteral("one more"));
        QCOMPARE(bar->value(), middle);
        // The user clicked at the very end and scrolled back up: the view still stays.
        panel->moveCursor(QTextCursor::End);
        // Moving the text cursor to the end scrolled the view there. Setting the bar back leaves
        // the cursor at the end, the case in which an insertion that follows the cursor would drag
        // the view along.
        bar->setValue(middle);
        tarvex::classic::addlog(QStringLiteral("and another"));
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), middle);
        // 63 is the start's own entry, the sixty of the loop and the two added after it.
        QCOMPARE(session.history().size(), 63);
        QCOMPARE(session.history().last(), QStringLiteral("and another"));
    }

    // What the user typed may be of any script: the IP entry and the history draw in the face alone while it has
    // every glyph, and take font merging once they hold one it lacks, so it comes from whichever face has it.
    void userTextTakesFontMerging()
    {
        Session session;
        QVERIFY(session.start());
        QLineEdit *entry = session.address();
        auto *panel = session.find<QTextEdit>(QStringLiteral("logs_text"));
        // Both widgets have to begin without font merging; otherwise the checks further down could
        // not show that the text caused the change.
        QVERIFY(entry->font().styleStrategy() & QFont::NoFontMerging);
        QVERIFY(panel->font().styleStrategy() & QFont::NoFontMerging);
        QTest::keyClicks(entry, QStringLiteral("192.168.0.5"));
        // Digits and dots are all in the face, so plain typing has to leave the strategy as it
        // was.
        QVERIFY(entry->font().styleStrategy() & QFont::NoFontMerging);
        entry->insert(QStringLiteral("مرحبا")); // as pasted or typed with an input method
        QVERIFY(!(entry->font().styleStrategy() & QFont::NoFontMerging));
        QCOMPARE(entry->text(), QStringLiteral("192.168.0.5مرحبا"));
        // The panel switches on its own text: it needs an entry holding the Arabic word, whatever
        // the address entry contains.
        tarvex::classic::addlog(QStringLiteral("مرحبا.example に接続しました"));
        QVERIFY(!(panel->font().styleStrategy() & QFont::NoFontMerging));
        QCOMPARE(session.history().last(), QStringLiteral("مرحبا.example に接続しました"));
    }

    void menus()
    {
        Session session;
        QVERIFY(session.start());
        const QList<QAction *> menus = session.main()->menubar()->actions();
        QStringList titles;
        for (QAction *menu : menus)
            titles << menu->text();
        // This also protects the loop below: with any other number of menus the test ends here,
        // before entries is read by the same index.
        QCOMPARE(titles, QStringList({QStringLiteral("ファイル"), QStringLiteral("ツール"), QStringLiteral("ヘルプ"),
                                      QStringLiteral("接続")}));
        // An empty string stands for a separator, and the loop checks that separators and empty
        // texts coincide.
        const QList<QStringList> entries = {
            {QStringLiteral("DiscordRPC"), QStringLiteral("設定"), QString(), QStringLiteral("終了")},
            {QStringLiteral("fastbootの実行"), QStringLiteral("設定を開く"), QStringLiteral("アプリ一覧…")},
            {QStringLiteral("Discordサーバーに入る"), QStringLiteral("このツールについて")},
            {QStringLiteral("端末一覧…"), QStringLiteral("Wi-Fiで接続"), QStringLiteral("ペアリング…")}};
        for (qsizetype i = 0; i < menus.size(); ++i) {
            QStringList texts;
            for (QAction *entry : menus[i]->menu()->actions()) {
                QCOMPARE(entry->isSeparator(), entry->text().isEmpty());
                QVERIFY(entry->isEnabled());
                QVERIFY(!entry->isCheckable());
                texts << entry->text();
            }
            QCOMPARE(texts, entries[i]);
        }
    }

    // A first start: the start check writes the classic default set and records it; the default set starts
    // the presence, whose entry follows the start check's.
    void firstStartWithoutConfig()
    {
        Session session;
        // Calls startup() directly, because start() would write a config.json first and there
        // would be no first start to observe. Storing the result in the session gives the window
        // its usual place in the order of destruction.
        session.window = session.startup(QSize(1920, 1080));
        QVERIFY(session.window);
        QCOMPARE(session.history(), QStringList({QStringLiteral("configファイルを作成しました"),
                                                 QStringLiteral("configファイルを読み込みました"),
                                                 QStringLiteral("DiscordRPCを有効にしました")}));
        QCOMPARE(session.status(), QStringLiteral("DiscordRPCを開始しています"));
        QVERIFY(tarvex::classic::get_discordrpcstatus());
        const QByteArray written = readfile(session.file(QStringLiteral("config.json")));
        QVERIFY(written.contains("\"new-gui\": false"));
        QVERIFY(written.contains("\"discord-rpc\": true"));
        // No Discord here: the worker ends by itself, and the status line keeps its text.
        QVERIFY(session.idle());
        QCOMPARE(session.status(), QStringLiteral("DiscordRPCを開始しています"));
    }

    void presenceOffAtStart()
    {
        Session session;
        QVERIFY(session.start());
        // Read at once instead of through idle(): with no Discord to answer, a presence worker
        // ends by itself, and waiting would hide that one had been started.
        QCOMPARE(tarvex::platform::workers().running(), 0);
        QVERIFY(!tarvex::classic::get_discordrpcstatus());
        QCOMPARE(session.status(), QStringLiteral("待機中"));
        QCOMPARE(session.history(), QStringList({QStringLiteral("configファイルを読み込みました")}));
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // adb missing: one error box, the download page, and nothing built, not even config.json.
    void adbMissing()
    {
        Session session;
        // The tool has to be gone before startup(), which makes its adb check only once.
        session.fakes.remove(QStringLiteral("adb"));
        // The reply is queued beforehand, since the box opens while startup() is still being
        // waited for.
        session.dialogs.dismiss();
        // Not start(), which would write the config.json that has to be absent at the end.
        session.window = session.startup(QSize(1920, 1080));
        // startup() also returns null when its wait runs out; the dialog log compared next tells a
        // reported missing adb from a timeout.
        QVERIFY(!session.window);
        QCOMPARE(session.dialogs.log(),
                 QStringList({QStringLiteral("error:adbが導入されていません。パスが通っているか確認してください。"),
                              QStringLiteral("url:") + tarvex::myfunction::downloadpage().toString()}));
        // Looks at the whole application, so a window that was built but not handed over would be
        // found too.
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
        QVERIFY(!QFile::exists(session.file(QStringLiteral("config.json"))));
        QVERIFY(session.fakes.calls().isEmpty()); // not even fastboot was tried
        VERIFY_DIALOGS_DONE(session.dialogs);
    }

    // In the first row adb can be found only in the kept folder; in the second that folder no
    // longer exists and the search has to go on to PATH.
    void adbFromTheKeptFolder_data()
    {
        QTest::addColumn<bool>("gone");
        QTest::newRow("adb only in the kept folder") << false;
        QTest::newRow("the kept folder gone, adb on PATH") << true;
    }

    // The start's adb check looks in the folder chosen in an earlier run first, and passes over one that is gone.
    void adbFromTheKeptFolder()
    {
        QFETCH(bool, gone);
        Session session;
        const QString folder = session.file(QStringLiteral("platform-tools"));
        // Prepares the folder as an earlier run would have left it, and has to come before
        // start(), whose adb check reads the choice.
        QVERIFY(keepfolder(folder, gone, session.fakes, {QStringLiteral("adb")}));
        QVERIFY(session.start());
        // The choice is expected unchanged in both rows: a folder that is gone is passed over for
        // the search but not forgotten.
        QCOMPARE(tarvex::platform::toolsearch::chosen(), QDir::toNativeSeparators(folder));
        VERIFY_DIALOGS_DONE(session.dialogs);
        // The choice is held outside the Session and would carry over into the next row or test,
        // so it is emptied here.
        tarvex::platform::toolsearch::choose({});
    }
};

// Creates the QApplication that widgets need and runs the slots. The .moc file is included below
// because a Q_OBJECT class defined in a .cpp file needs its generated code in the same translation
// unit.
QTEST_MAIN(TestClassicWindow)
#include "TestClassicWindow.moc"
