/*
 * Brings up the real main window in a fresh Session for each case and compares its geometry,
 * rendered colours, log entries and icon with fixed values. Because myvariable and the
 * application's icon outlive a Session, init() resets both before each run. Cases that only need a
 * running window call session.start(); those about the configuration file write it themselves, or
 * leave it out, and call newgui::startup() directly. A slot ending in _data fills the rows for the
 * slot it is named after, which Qt Test then runs once per row, fetching the values by column
 * name.
 */
#include "TestInit.h"
#include "TestNewGuiSupport.h"
#include "myvariable/myvariable.h"

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QLabel>
#include <QRawFont>
#include <QTextLayout>

using namespace tarvex;
using namespace newguitest;

// The main window of the dark front-end: start-up, the title label, the seven main buttons and their look.
class TestNewGuiMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        failOnThreadWarnings();
        myvariable::reset();
        // The icon belongs to the application, not the window, so the green one from
        // iconFromTheWorkingDirectory() would otherwise still be set when
        // missingIconStopsNothing() expects none.
        QApplication::setWindowIcon(QIcon());
    }

    void window()
    {
        Session session;
        session.start();
        QWidget *window = session.window.get();
        QCOMPARE(newgui::maingui(), window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Tarvex | v2.7"));
        QCOMPARE(window->size(), QSize(300, 500));
        // Minimum and maximum equal to the size mean the user cannot resize the window, which the
        // absolute positions in the other cases rely on.
        QCOMPARE(window->minimumSize(), QSize(300, 500));
        QCOMPARE(window->maximumSize(), QSize(300, 500));
        const QImage image = picture(window);
        // The first point lies far below the top of the last main button (y 257), where only
        // background shows; the second is the bottom-right pixel, since 300 by 500 ends at index
        // 299, 499.
        QCOMPARE(image.pixelColor(150, 450).rgb(), dark.rgb());
        QCOMPARE(image.pixelColor(299, 499).rgb(), dark.rgb());
        QVERIFY(toppanel() == nullptr);
        QVERIFY(session.dialogs.requests().isEmpty());
    }

    void titlelabel()
    {
        Session session;
        session.start();
        auto *label = child<QLabel>(session.window.get(), QStringLiteral("titlelabel"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Tarvex"));
        QCOMPARE(label->font().family(), QStringLiteral("Noto Sans"));
        QCOMPARE(label->font().pointSize(), 20);
        QCOMPARE(label->font().weight(), QFont::Bold);
        QCOMPARE(label->pos(), QPoint(-210, -18));
        // The expected size comes from the label's own font, so it follows the metrics on the
        // machine. With the left edge at -210, a right edge beyond 300, as checked below, needs a
        // width of at least 512.
        QCOMPARE(label->size(), charblock(label->font(), 42, 2));
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        QVERIFY(shows(label, dark, white));
        // Cut at the window's edge: the label reaches beyond it on the left, top and right.
        QVERIFY(label->geometry().right() > 300);
        // The main buttons were made after it, so they lie on top where they overlap.
        QCOMPARE(session.window->childAt(150, 40), child(session.window.get(), QStringLiteral("connectgui")));
        // childAt() returns the topmost child at a point. Row 5 is above the first main button,
        // which starts at y 37, so here the label itself is hit.
        QCOMPARE(session.window->childAt(150, 5), label);
    }

    void mainbuttons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("accent");
        // Top edge in window coordinates. The first two buttons are 35 apart and the later ones
        // 37, so the values cannot be computed from one even step.
        QTest::addColumn<int>("y");
        QTest::newRow("connectgui") << QStringLiteral("connectgui") << QStringLiteral("Androidに接続")
                                    << QColor(QStringLiteral("#ff009b")) << 37;
        QTest::newRow("featuregui") << QStringLiteral("featuregui") << QStringLiteral("機能")
                                    << QColor(QStringLiteral("#46ff00")) << 72;
        QTest::newRow("powergui") << QStringLiteral("powergui") << QStringLiteral("電源")
                                  << QColor(QStringLiteral("#0055ff")) << 109;
        QTest::newRow("buttongui") << QStringLiteral("buttongui") << QStringLiteral("ナビゲーションボタン")
                                   << QColor(QStringLiteral("#7115ba")) << 146;
        QTest::newRow("fastbootgui") << QStringLiteral("fastbootgui") << QStringLiteral("fastboot")
                                     << QColor(QStringLiteral("#0000ff")) << 183;
        QTest::newRow("settinggui") << QStringLiteral("settinggui") << QStringLiteral("設定")
                                    << QColor(QStringLiteral("#61ff77")) << 220;
        QTest::newRow("aboutgui") << QStringLiteral("aboutgui") << QStringLiteral("このツールについて")
                                  << QColor(QStringLiteral("#fffe00")) << 257;
    }

    // Text, position, size and colours of each main button; hover swaps the colours and leaving restores
    // them; a later button lies over an earlier one where they overlap.
    void mainbuttons()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QColor, accent);
        QFETCH(int, y);
        Session session;
        session.start();
        auto *button = child<newgui::AccentButton>(session.window.get(), name);
        QVERIFY(button);
        QCOMPARE(button->text(), text);
        QCOMPARE(button->geometry(), QRect(QPoint(0, y), buttonsize(button->font())));
        // Tests the button's own top row, where an earlier button may still reach: connectgui
        // starts at 37 and covers row 72 if it is taller than 35, yet featuregui must be the one
        // found there.
        QCOMPARE(session.window->childAt(150, y), button);
        QVERIFY(shows(button, dark, accent));
        pointat(button);
        QVERIFY(button->hovered());
        QVERIFY(shows(button, accent, dark));
        pointaway(button);
        QVERIFY(!button->hovered());
        QVERIFY(shows(button, dark, accent));
    }

    // The colours stay swapped while the button is held down, also once the pointer has left it; dragged
    // off while held, the button is up again and shows its resting colours; releasing there presses nothing.
    void pressedButtonSwapsColours()
    {
        Session session;
        session.start();
        auto *button = child<newgui::AccentButton>(session.window.get(), QStringLiteral("settinggui"));
        QVERIFY(button);
        QTest::mousePress(button, Qt::LeftButton);
        QVERIFY(button->isDown());
        // Takes the hover away first, so that the swapped colours checked next can only come from
        // the button being down.
        pointaway(button);
        QVERIFY(!button->hovered());
        QVERIFY(shows(button, button->accent(), dark));
        // In the button's own coordinates: with settinggui at y 220 this is (150, 620) in the
        // window, below its 500 rows and well outside the button.
        const QPointF off(150, 400);
        // A move has no button that changed, hence NoButton, but it must list the left button as
        // held: QAbstractButton ignores moves without it and would stay down.
        QMouseEvent drag(QEvent::MouseMove, off, button->mapTo(button->window(), off), button->mapToGlobal(off),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &drag);
        QVERIFY(!button->isDown());
        QVERIFY(shows(button, dark, button->accent()));
        // Sent to the window at an empty spot below the buttons. A click on settinggui would have
        // opened a panel, so the absence of one shows that nothing was pressed.
        QTest::mouseRelease(session.window.get(), Qt::LeftButton, {}, QPoint(150, 420));
        QVERIFY(toppanel() == nullptr);
    }

    void startupReadsAndChecksTheFile()
    {
        Session session;
        session.writeconfig(true, false, false, true);
        session.window = newgui::startup();
        QVERIFY(newgui::jsondata().has_value());
        // Comparing the whole list also proves what is absent: no entry for creating the file,
        // since it existed, and none for enabling presence.
        QCOMPARE(myvariable::get_log(), QStringList({QStringLiteral("configファイルを読み込みました\n")}));
        QVERIFY(!myvariable::get_discordrpc_status());
        QCOMPARE(platform::workers().running(), 0);
    }

    // No config.json: the start check writes the defaults, whose discord-rpc is true, so the presence
    // worker starts after the flag is set.
    void firstStartStartsPresence()
    {
        Session session;
        session.window = newgui::startup();
        QVERIFY(QFile::exists(session.file(QStringLiteral("config.json"))));
        QVERIFY(myvariable::get_discordrpc_status());
        // The list comparison fixes the order too: the file is created, then read back, and only
        // then is presence enabled from the value read.
        QCOMPARE(myvariable::get_log(), QStringList({QStringLiteral("configファイルを作成しました\n"),
                                                     QStringLiteral("configファイルを読み込みました\n"),
                                                     QStringLiteral("DiscordRPCを有効にしました\n")}));
    }

    void presenceFollowsTheSetting_data()
    {
        // Raw JSON spliced into the file unquoted, so a row for text has to bring its own quotes.
        QTest::addColumn<QByteArray>("discord");
        QTest::addColumn<bool>("started");
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("false") << QByteArray("false") << false;
        // The setting is judged by truthiness, not by meaning: any non-empty text counts as on,
        // even "no", while 0 and null count as off.
        QTest::newRow("non-empty text") << QByteArray("\"no\"") << true;
        QTest::newRow("zero") << QByteArray("0") << false;
        QTest::newRow("null") << QByteArray("null") << false;
    }

    void presenceFollowsTheSetting()
    {
        QFETCH(QByteArray, discord);
        QFETCH(bool, started);
        Session session;
        // Written by hand because discord-rpc takes numbers, null and text here, whereas
        // writeconfig() is given booleans.
        writefile(session.file(QStringLiteral("config.json")),
                  "{\"Settings\": {\"update-bypass\": false, \"save-log\": false, \"discord-rpc\": " + discord +
                      ", \"new-gui\": true}, \"version\": 2.7}");
        session.window = newgui::startup();
        QCOMPARE(myvariable::get_discordrpc_status(), started);
        QCOMPARE(myvariable::get_log().contains(QStringLiteral("DiscordRPCを有効にしました\n")), started);
    }

    // The icon is read once the window has shown its first frame, not before.
    void iconFromTheWorkingDirectory()
    {
        Session session;
        QImage icon(32, 32, QImage::Format_ARGB32);
        icon.fill(Qt::green);
        // Must be in place before start(). Saving needs Qt's ICO image plugin; without it the case
        // fails here.
        QVERIFY(icon.save(session.file(QStringLiteral("app.ico")), "ICO"));
        session.start();
        // Has to come straight after start(), before the event loop runs again; the QTRY_VERIFY
        // below then processes events until the icon has been loaded.
        QVERIFY(QApplication::windowIcon().isNull());
        QTRY_VERIFY(!QApplication::windowIcon().isNull());
        // A widget without an icon of its own reports the application's, so this holds for the
        // window as well.
        QVERIFY(!session.window->windowIcon().isNull());
        QCOMPARE(session.window->windowIcon().pixmap(32, 32).toImage().pixelColor(16, 16), QColor(Qt::green));
    }

    void missingIconStopsNothing()
    {
        Session session;
        session.start();
        // Waiting for exposure and then processing events gives the icon step its chance to run;
        // checked earlier, the null icon would prove nothing.
        QVERIFY(QTest::qWaitForWindowExposed(session.window.get()));
        QCoreApplication::processEvents();
        QVERIFY(QApplication::windowIcon().isNull());
        QVERIFY(session.window->isVisible());
        QCOMPARE(session.window->findChildren<newgui::AccentButton *>().size(), 7);
    }

    void japaneseText_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::newRow("labels") << QFont(QStringLiteral("Noto Sans"), 15);
        // A default-constructed QFont is the application's font.
        QTest::newRow("buttons") << QFont();
    }

    // Japanese glyphs come from the installed Japanese family, never from a missing-glyph box.
    void japaneseText()
    {
        QFETCH(QFont, font);
        Session session;
        session.start();
        QTextLayout layout(QStringLiteral("終了時に履歴をファイルに出力"), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        // A run holds glyphs of a single face, so text pieced together from several fonts yields
        // several runs, and each is checked.
        const QList<QGlyphRun> runs = layout.glyphRuns();
        QVERIFY(!runs.isEmpty());
        for (const QGlyphRun &run : runs) {
            QCOMPARE(run.rawFont().familyName().toLower(), QStringLiteral("noto sans cjk jp"));
            // Glyph index 0 is the one a font reserves for characters it lacks.
            for (const quint32 glyph : run.glyphIndexes())
                QVERIFY(glyph != 0);
        }
    }

    void fontMerging_data()
    {
        QTest::addColumn<QStringList>("presses");
        // Buttons pressed in turn to reach the panel holding the widget; an empty list stays on
        // the main window.
        QTest::addColumn<QString>("widget");
        QTest::addColumn<bool>("merging");
        QTest::newRow("main button") << QStringList{} << QStringLiteral("featuregui") << false;
        QTest::newRow("title label") << QStringList{} << QStringLiteral("titlelabel") << false;
        QTest::newRow("address entry") << QStringList{QStringLiteral("connectgui")} << QStringLiteral("QLineEdit")
                                       << true;
        QTest::newRow("package name entry")
            << QStringList{QStringLiteral("featuregui"), QStringLiteral("uninstallappgui")}
            << QStringLiteral("QLineEdit") << true;
        QTest::newRow("Latin label") << QStringList{QStringLiteral("connectgui")} << QStringLiteral("QLabel")
                                     << false;
        // Noto Sans has no Japanese glyphs: they come from the Japanese face.
        QTest::newRow("Japanese label") << QStringList{QStringLiteral("aboutgui")} << QStringLiteral("description")
                                        << true;
    }

    // With the Japanese face installed, only widgets that need another face's glyphs (entries, where the
    // user may type any script, and labels whose face lacks some) keep font merging.
    void fontMerging()
    {
        QFETCH(QStringList, presses);
        QFETCH(QString, widget);
        QFETCH(bool, merging);
        // The expected values hold only with both families installed, so the case is skipped, not
        // failed, elsewhere.
        if (!QFontDatabase::hasFamily(QStringLiteral("Noto Sans CJK JP")) ||
            !QFontDatabase::hasFamily(QStringLiteral("Noto Sans")))
            QSKIP("needs Noto Sans and Noto Sans CJK JP (fonts-noto-core, fonts-noto-cjk)");
        Session session;
        session.start();
        QVERIFY(open(presses));
        QWidget *top = toppanel() ? toppanel() : session.window.get();
        QWidget *found = child(top, widget);
        // The widget column holds an object name or a class name. When no object has that name,
        // the first direct child of exactly that class is taken; a subclass with its own
        // meta-object does not match.
        for (QObject *object : top->children())
            if (!found && QLatin1String(object->metaObject()->className()) == widget)
                found = qobject_cast<QWidget *>(object);
        QVERIFY(found);
        // Masks out the one flag, so other style strategy bits do not affect the result.
        QCOMPARE(!(found->font().styleStrategy() & QFont::NoFontMerging), merging);
        if (!merging) // the face alone, no other family that merging would look up
            QCOMPARE(found->font().families().size(), 1);
    }
};

// Creates the QApplication and runs the slots. The .moc include after it is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestNewGuiMainWindow)
#include "TestNewGuiMainWindow.moc"
