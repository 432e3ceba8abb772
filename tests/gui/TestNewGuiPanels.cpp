/*
 * Compares the widgets of the panels with fixed tables of text, position, size and colour. Each
 * data method fills a table that the test method of the matching name reads with QFETCH, so column
 * names and types must agree on both sides. For each row the test starts a new Session, follows
 * the row's presses to the panel and looks the widget up there by name. Colours are judged from
 * the drawn widget, with the pointer moved onto it and away for the buttons and check boxes, so
 * the checks cover what is painted and not only what was set.
 */
#include "TestInit.h"
#include "TestNewGuiSupport.h"
#include "myvariable/myvariable.h"

#include <QLabel>
#include <QLineEdit>

using namespace tarvex;
using namespace newguitest;

// The layout of every panel: each button and check box with its text, position, size and colours (at
// rest and under the pointer), the labels and entries, and the panel frame itself.
class TestNewGuiPanels : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each data row too, so the global state starts the same for each widget and the
    // order of the rows does not matter.
    void init()
    {
        failOnThreadWarnings();
        myvariable::reset();
    }

    // One row for each button or check box, tagged "panel/name". The panel belongs in the tag
    // because names repeat: each panel here has its own destroyframe. The presses lead from the
    // main window to the panel, so a nested panel needs two of them.
    void widgets_data()
    {
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<QString>("panelname");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("checkbox");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("accent");
        QTest::addColumn<int>("y");
        // Turns plain literals into the column types. The kind is compared through a QByteArray
        // because == on two char pointers would compare addresses. Any kind other than "checkbox"
        // is looked up as a button, so a misspelt one fails later, at the lookup.
        const auto row = [](const QStringList &presses, const char *panel, const char *name, const char *kind,
                            const QString &text, const char *accent, int y) {
            // The values have to be streamed in the order of the addColumn calls above, as QTest
            // matches them by position and checks their types.
            QTest::addRow("%s/%s", panel, name)
                << presses << QString::fromLatin1(panel) << QString::fromLatin1(name)
                << (QByteArray(kind) == "checkbox") << text << QColor(QLatin1String(accent)) << y;
        };
        // The first button starts at 47 because the address label and entry take the space above
        // it. The tops then follow at steps of 35 and 37 pixels: 47, 82, 119, 156 and so on to
        // 267.
        row({QStringLiteral("connectgui")}, "connectpanel", "connectandroid", "button", QStringLiteral("接続"),
            "#ffcc66", 47);
        row({QStringLiteral("connectgui")}, "connectpanel", "reconnectandroid", "button", QStringLiteral("再接続"),
            "#ff009b", 82);
        row({QStringLiteral("connectgui")}, "connectpanel", "disconnectandroid", "button", QStringLiteral("切断"),
            "#46ff00", 119);
        row({QStringLiteral("connectgui")}, "connectpanel", "destroyframe", "button", QStringLiteral("戻る"), "#0055ff",
            156);
        row({QStringLiteral("connectgui")}, "connectpanel", "devicelistgui", "button", QStringLiteral("端末一覧"),
            "#7115ba", 193);
        row({QStringLiteral("connectgui")}, "connectpanel", "wifiandroid", "button", QStringLiteral("Wi-Fiで接続"),
            "#61ff77", 230);
        row({QStringLiteral("connectgui")}, "connectpanel", "pairinggui", "button", QStringLiteral("ペアリング"),
            "#fffe00", 267);
        // Both buttons sit near the foot of the 500 pixel high panel, at 419 and 456, which leaves
        // the space between them and the label at the top free.
        const QStringList devicelist{QStringLiteral("connectgui"), QStringLiteral("devicelistgui")};
        row(devicelist, "devicelistpanel", "refreshdevices", "button", QStringLiteral("更新"), "#46ff00", 419);
        row(devicelist, "devicelistpanel", "destroyframe", "button", QStringLiteral("戻る"), "#0055ff", 456);
        // This panel has two entries, at 8 and 45, so its first button comes only at 82, one row
        // lower than on the connect panel.
        const QStringList pairing{QStringLiteral("connectgui"), QStringLiteral("pairinggui")};
        row(pairing, "pairingpanel", "pairandroid", "button", QStringLiteral("ペアリング"), "#ffcc66", 82);
        row(pairing, "pairingpanel", "qrpairinggui", "button", QStringLiteral("QRコード"), "#ff009b", 119);
        row(pairing, "pairingpanel", "destroyframe", "button", QStringLiteral("戻る"), "#0055ff", 156);
        // Without an entry the buttons begin at the top edge: 0, 37, 72, 109, 146 and 183. The
        // fastboot panel uses the same six places and colours.
        row({QStringLiteral("featuregui")}, "featurepanel", "installapp", "button",
            QStringLiteral("アプリのインストール"), "#ffcc66", 0);
        row({QStringLiteral("featuregui")}, "featurepanel", "uninstallappgui", "button",
            QStringLiteral("アプリのアンインストール"), "#ff009b", 37);
        row({QStringLiteral("featuregui")}, "featurepanel", "pushfile", "button", QStringLiteral("ファイルを送る"),
            "#46ff00", 72);
        row({QStringLiteral("featuregui")}, "featurepanel", "nonmarketapp", "button",
            QStringLiteral("提供元不明アプリの許可"), "#0055ff", 109);
        row({QStringLiteral("featuregui")}, "featurepanel", "opensetting", "button", QStringLiteral("設定を開く"),
            "#7115ba", 146);
        row({QStringLiteral("featuregui")}, "featurepanel", "destroyframe", "button", QStringLiteral("戻る"), "#0000ff",
            183);
        // The package name entry takes the first row, so the buttons begin at 37 and go on to 257.
        row({QStringLiteral("featuregui"), QStringLiteral("uninstallappgui")}, "uninstallpanel", "uninstallapp",
            "button", QStringLiteral("アンインストール"), "#ff009b", 37);
        row({QStringLiteral("featuregui"), QStringLiteral("uninstallappgui")}, "uninstallpanel", "forceuninstallapp",
            "button", QStringLiteral("強制アンインストール"), "#46ff00", 72);
        row({QStringLiteral("featuregui"), QStringLiteral("uninstallappgui")}, "uninstallpanel", "forcedisableapp",
            "button", QStringLiteral("強制無効化"), "#0055ff", 109);
        row({QStringLiteral("featuregui"), QStringLiteral("uninstallappgui")}, "uninstallpanel", "destroyframe",
            "button", QStringLiteral("戻る"), "#7115ba", 146);
        row({QStringLiteral("featuregui"), QStringLiteral("uninstallappgui")}, "uninstallpanel", "applistgui",
            "button", QStringLiteral("アプリ一覧"), "#ffcc66", 183);
        row({QStringLiteral("featuregui"), QStringLiteral("uninstallappgui")}, "uninstallpanel", "enableapp",
            "button", QStringLiteral("有効化"), "#61ff77", 220);
        row({QStringLiteral("featuregui"), QStringLiteral("uninstallappgui")}, "uninstallpanel", "restoreapp",
            "button", QStringLiteral("復元"), "#fffe00", 257);
        // The power panel and the key panel share the same five places and the same order of
        // colours; a change to the common layout has to be made in both groups of rows.
        row({QStringLiteral("powergui")}, "powerpanel", "shutdown", "button", QStringLiteral("シャットダウン"),
            "#ffcc66", 0);
        row({QStringLiteral("powergui")}, "powerpanel", "reboot", "button", QStringLiteral("再起動"), "#ff009b", 37);
        row({QStringLiteral("powergui")}, "powerpanel", "bootloader", "button", QStringLiteral("ブートローラの起動"),
            "#46ff00", 72);
        row({QStringLiteral("powergui")}, "powerpanel", "recovery", "button", QStringLiteral("リカバリーモードの起動"),
            "#0055ff", 109);
        row({QStringLiteral("powergui")}, "powerpanel", "destroyframe", "button", QStringLiteral("戻る"), "#7115ba",
            146);
        row({QStringLiteral("buttongui")}, "buttonpanel", "backkey", "button", QStringLiteral("戻るボタン"), "#ffcc66",
            0);
        row({QStringLiteral("buttongui")}, "buttonpanel", "homekey", "button", QStringLiteral("ホームボタン"),
            "#ff009b", 37);
        row({QStringLiteral("buttongui")}, "buttonpanel", "applistkey", "button", QStringLiteral("アプリ一覧ボタン"),
            "#46ff00", 72);
        row({QStringLiteral("buttongui")}, "buttonpanel", "powerkey", "button", QStringLiteral("電源ボタン"), "#0055ff",
            109);
        row({QStringLiteral("buttongui")}, "buttonpanel", "destroyframe", "button", QStringLiteral("戻る"), "#7115ba",
            146);
        row({QStringLiteral("fastbootgui")}, "fastbootpanel", "boot_android", "button", QStringLiteral("Androidの起動"),
            "#ffcc66", 0);
        row({QStringLiteral("fastbootgui")}, "fastbootpanel", "reboot_bootloader", "button",
            QStringLiteral("ブートローラの再起動"), "#ff009b", 37);
        row({QStringLiteral("fastbootgui")}, "fastbootpanel", "bootloader_unlock", "button",
            QStringLiteral("ブートローラのアンロック"), "#46ff00", 72);
        row({QStringLiteral("fastbootgui")}, "fastbootpanel", "bootloader_unlock_oem", "button",
            QStringLiteral("ブートローラのアンロック(OEM)"), "#0055ff", 109);
        row({QStringLiteral("fastbootgui")}, "fastbootpanel", "writerecovery", "button",
            QStringLiteral("リカバリの書き換え"), "#7115ba", 146);
        row({QStringLiteral("fastbootgui")}, "fastbootpanel", "destroyframe", "button", QStringLiteral("戻る"),
            "#0000ff", 183);
        // The settings rows are evenly spaced by 35 pixels, check boxes at 37, 72, 107 and 142,
        // then buttons at 177, 212 and 247.
        row({QStringLiteral("settinggui")}, "settingpanel", "update-bypass", "checkbox",
            QStringLiteral("アップデートの確認をしない(非推奨)"), "#0000ff", 37);
        row({QStringLiteral("settinggui")}, "settingpanel", "save-log", "checkbox",
            QStringLiteral("終了時に履歴をファイルに出力"), "#ff009b", 72);
        row({QStringLiteral("settinggui")}, "settingpanel", "discord-rpc", "checkbox",
            QStringLiteral("起動時にDiscordRPCを開始"), "#ff00ff", 107);
        row({QStringLiteral("settinggui")}, "settingpanel", "new-gui", "checkbox", QStringLiteral("新しいguiを使う"),
            "#7115ba", 142);
        row({QStringLiteral("settinggui")}, "settingpanel", "setting_save", "button", QStringLiteral("保存"), "#ffcc66",
            177);
        row({QStringLiteral("settinggui")}, "settingpanel", "destroyframe", "button", QStringLiteral("戻る"), "#ff009b",
            212);
        row({QStringLiteral("settinggui")}, "settingpanel", "adbfolder", "button", QStringLiteral("adbの場所"),
            "#46ff00", 247);
        // The only button of this panel, placed low because the title and the description fill the
        // space above it.
        row({QStringLiteral("aboutgui")}, "aboutpanel", "destroyframe", "button", QStringLiteral("戻る"), "#ffcc66",
            462);
    }

    // Checks one widget at rest, under the pointer and after the pointer has left. Dark and accent
    // change places under the pointer and have to change back, so a hover colour that sticks fails
    // at the last check.
    void widgets()
    {
        QFETCH(QStringList, presses);
        QFETCH(QString, panelname);
        QFETCH(QString, name);
        QFETCH(bool, checkbox);
        QFETCH(QString, text);
        QFETCH(QColor, accent);
        QFETCH(int, y);
        Session session;
        session.start();
        QVERIFY(open(presses));
        Panel *frame = panel(panelname);
        QVERIFY(frame);
        QCOMPARE(toppanel(), frame);
        // The two branches have different pointer types, so one is cast to the common base to give
        // the conditional a single type. The lookup names the concrete class, so the row's kind is
        // checked as well as its name.
        QAbstractButton *widget = checkbox ? static_cast<QAbstractButton *>(child<newgui::AccentCheckBox>(frame, name))
                                           : child<newgui::AccentButton>(frame, name);
        QVERIFY(widget);
        QCOMPARE(widget->text(), text);
        // All rows start at the left edge, so only the top is a column. The size is worked out
        // from the widget's own font and thus follows the fonts of the machine.
        QCOMPARE(widget->geometry(), QRect(QPoint(0, y), buttonsize(widget->font())));
        // The default font's face and size; merging is off where that face has every glyph
        // (TestNewGuiMainWindow::fontMerging).
        const QFontInfo shown(widget->font()), standard(QApplication::font(widget));
        QCOMPARE(shown.family(), standard.family());
        QCOMPARE(shown.pixelSize(), standard.pixelSize());
        QCOMPARE(shown.weight(), standard.weight());
        // Made after the rows above it, it lies over the one whose bottom it overlaps.
        QCOMPARE(frame->childAt(150, y), widget);
        // The first colour is the background and the second the text: accent on dark at rest, dark
        // on accent under the pointer.
        QVERIFY(shows(widget, dark, accent));
        pointat(widget);
        QVERIFY(shows(widget, accent, dark));
        pointaway(widget);
        QVERIFY(shows(widget, dark, accent));
    }

    // Uses the shared rows of panels, which also say whether the panel's Back is guarded.
    void frames_data()
    {
        addpanelrows();
    }

    // A dark frame as large as the window, on the main window at (0, 0), covering the main buttons.
    void frames()
    {
        QFETCH(QStringList, presses);
        QFETCH(QString, panelname);
        QFETCH(bool, guarded);
        Session session;
        session.start();
        QVERIFY(open(presses));
        Panel *frame = panel(panelname);
        QVERIFY(frame);
        QCOMPARE(frame->parentWidget(), session.window.get());
        QCOMPARE(frame->geometry(), QRect(0, 0, 300, 500));
        QCOMPARE(frame->guarded(), guarded);
        // The colours are compared by their rgb values, since QColor's own == also looks at the
        // colour model and at finer components than a drawn pixel has.
        QCOMPARE(picture(frame).pixelColor(150, 420).rgb(), dark.rgb());
        // The button's geometry is relative to its parent, and its centre serves below as a point
        // in the window's coordinates.
        const QPoint mainbutton = child(session.window.get(), QStringLiteral("connectgui"))->geometry().center();
        // The topmost widget at that point may be one of the panel's own widgets or the bare
        // panel; either way the main button lies beneath it and cannot be clicked.
        QVERIFY(frame->isAncestorOf(session.window->childAt(mainbutton)) ||
                session.window->childAt(mainbutton) == frame);
    }

    // Most labels take their natural size and are placed by their top left corner. The two on the
    // about panel are sized in characters and lines instead, with the text centred inside.
    void labels_data()
    {
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<QString>("panelname");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pointsize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QSize>("chars"); // characters by lines; empty: the label's natural size
        // A default QSize is -1 by -1, which isValid rejects, so the test compares this label with
        // its size hint.
        QTest::newRow("connect address") << QStringList{QStringLiteral("connectgui")} << QStringLiteral("connectpanel")
                                         << QStringLiteral("iplabel") << QStringLiteral("IP Address") << 15 << false
                                         << QPoint(22, 0) << QSize();
        QTest::newRow("package name") << QStringList{QStringLiteral("featuregui"), QStringLiteral("uninstallappgui")}
                                      << QStringLiteral("uninstallpanel") << QStringLiteral("packagelabel")
                                      << QStringLiteral("PackageName") << 13 << false << QPoint(21, 1) << QSize();
        QTest::newRow("device list") << QStringList{QStringLiteral("connectgui"), QStringLiteral("devicelistgui")}
                                     << QStringLiteral("devicelistpanel") << QStringLiteral("devicelabel")
                                     << QStringLiteral("端末を選択") << 15 << false << QPoint(22, 0) << QSize();
        const QStringList pairing{QStringLiteral("connectgui"), QStringLiteral("pairinggui")};
        QTest::newRow("pairing address") << pairing << QStringLiteral("pairingpanel")
                                         << QStringLiteral("pairingaddresslabel") << QStringLiteral("アドレス") << 15
                                         << false << QPoint(22, 0) << QSize();
        QTest::newRow("pairing code") << pairing << QStringLiteral("pairingpanel") << QStringLiteral("pairingcodelabel")
                                      << QStringLiteral("コード") << 15 << false << QPoint(22, 37) << QSize();
        // The label is 42 characters wide and begins 210 pixels left of the panel. What matters to
        // the eye is its centre, where the text is drawn, so position and size have to be changed
        // together.
        QTest::newRow("about title") << QStringList{QStringLiteral("aboutgui")} << QStringLiteral("aboutpanel")
                                     << QStringLiteral("titlelabel") << QStringLiteral("Tarvex") << 20 << true
                                     << QPoint(-210, -18) << QSize(42, 2);
        // Five lines of text stand in a block 12 lines high, so the centring leaves free space
        // above and below them. The first line therefore appears well below the label's top at 68.
        QTest::newRow("about description")
            << QStringList{QStringLiteral("aboutgui")} << QStringLiteral("aboutpanel") << QStringLiteral("description")
            << QStringList{
                   QStringLiteral("このツールはadbやfastbootを"),
                   QStringLiteral("GUIを用いて簡単に操作するために"),
                   QStringLiteral("作成されました。"),
                   QStringLiteral("もし、バグなどあれば"),
                   QStringLiteral("Developerまでご連絡ください。"),
               }.join(QLatin1Char('\n'))
            << 12 << false << QPoint(-117, 68) << QSize(60, 12);
    }

    // White "Noto Sans" text on the dark colour, border 0, at its place; the sized ones centre each line.
    void labels()
    {
        QFETCH(QStringList, presses);
        QFETCH(QString, panelname);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(int, pointsize);
        QFETCH(bool, bold);
        QFETCH(QPoint, pos);
        QFETCH(QSize, chars);
        Session session;
        session.start();
        QVERIFY(open(presses));
        auto *label = child<QLabel>(panel(panelname), name);
        QVERIFY(label);
        QCOMPARE(label->text(), text);
        // QFont gives the family that was asked for, so this holds even on a machine where the
        // font is not installed and another one is drawn.
        QCOMPARE(label->font().family(), QStringLiteral("Noto Sans"));
        QCOMPARE(label->font().pointSize(), pointsize);
        QCOMPARE(label->font().weight(), bold ? QFont::Bold : QFont::Normal);
        QCOMPARE(label->pos(), pos);
        // A valid size means characters by lines, turned into pixels with the label's own font; 60
        // by 12 for the description, for example.
        if (chars.isValid()) {
            QCOMPARE(label->size(), charblock(label->font(), chars.width(), chars.height()));
            QCOMPARE(label->alignment(), Qt::AlignCenter);
        } else {
            QCOMPARE(label->size(), label->sizeHint());
        }
        QCOMPARE(label->frameWidth(), 0);
        QVERIFY(shows(label, dark, white));
    }

    // The second pairing entry lies 37 pixels below the first, 45 after 8, just as its label lies
    // at 37 after 0.
    void entries_data()
    {
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<QString>("panelname");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("y");
        QTest::newRow("address") << QStringList{QStringLiteral("connectgui")} << QStringLiteral("connectpanel")
                                 << QStringLiteral("ipaddress") << 8;
        QTest::newRow("package name") << QStringList{QStringLiteral("featuregui"), QStringLiteral("uninstallappgui")}
                                      << QStringLiteral("uninstallpanel") << QStringLiteral("packagename") << 8;
        const QStringList pairing{QStringLiteral("connectgui"), QStringLiteral("pairinggui")};
        QTest::newRow("pairing address") << pairing << QStringLiteral("pairingpanel") << QStringLiteral("pairingaddress")
                                         << 8;
        QTest::newRow("pairing code") << pairing << QStringLiteral("pairingpanel") << QStringLiteral("pairingcode")
                                      << 45;
    }

    // 24 characters of the default font inside a groove border (2 pixels) and Qt's text margin (2 pixels) on
    // each side, at x=144; white text on the dark colour, the border drawn around it.
    void entries()
    {
        QFETCH(QStringList, presses);
        QFETCH(QString, panelname);
        QFETCH(QString, name);
        QFETCH(int, y);
        Session session;
        session.start();
        QVERIFY(open(presses));
        auto *entry = child<QLineEdit>(panel(panelname), name);
        QVERIFY(entry);
        // An empty and a null QString compare equal, so this accepts either form of an empty
        // entry.
        QCOMPARE(entry->text(), QString());
        QCOMPARE(entry->pos(), QPoint(144, y));
        // The 8 is the border and the margin on both sides: twice 2 plus 2. Only the width is
        // compared; the height is left to Qt.
        QCOMPARE(entry->width(), charblock(entry->font(), 24, 1).width() + 8);
        QCOMPARE(entry->font(), QApplication::font(entry));
        QVERIFY(!entry->isReadOnly());
        QCOMPARE(entry->echoMode(), QLineEdit::Normal);
        // Four characters in an entry for 24 give the picture some white to find and leave the
        // right end of the text area empty, which the last pixel check relies on.
        entry->setText(QStringLiteral("0000"));
        const QImage image = picture(entry);
        QVERIFY(paints(image, white));
        // Column 0 at half height lies on the left border, so a missing border would show the dark
        // colour here.
        QVERIFY(image.pixelColor(0, image.height() / 2).rgb() != dark.rgb());
        // The last four columns are the margin and the border, so width - 5 is the first column
        // inside them. With a width of 200, for example, columns 196 to 199 are left out and 195
        // is read.
        QCOMPARE(image.pixelColor(image.width() - 5, image.height() / 2).rgb(), dark.rgb());
    }
};

QTEST_MAIN(TestNewGuiPanels)
#include "TestNewGuiPanels.moc"
