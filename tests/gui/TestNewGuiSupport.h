#pragma once

// Helpers shared by the suites of the dark front-end: a session (working directory, fake tools, scripted
// dialogs and the started window), widget look-ups by object name, and the colours a widget paints.

#include "FakeTools.h"
#include "InstalledWorkers.h"
#include "ScriptedDialogs.h"
#include "TempWorkdir.h"
#include "TestInit.h"
#include "newgui/AccentWidget.h"
#include "newgui/Panel.h"
#include "newgui/newgui.h"
#include "newgui/state.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QTest>

#include <memory>

namespace newguitest {

inline const QColor dark(0x14, 0x14, 0x14);
inline const QColor white(0xff, 0xff, 0xff);

// config.json as the program writes it, with the four settings given.
inline QByteArray configtext(bool update, bool log, bool discord, bool gui)
{
    const auto word = [](bool value) { return QByteArray(value ? "true" : "false"); };
    return "{\n    \"Settings\": {\n        \"update-bypass\": " + word(update) +
           ",\n        \"save-log\": " + word(log) + ",\n        \"discord-rpc\": " + word(discord) +
           ",\n        \"new-gui\": " + word(gui) + "\n    },\n    \"version\": 2.7\n}";
}

inline void writefile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

inline QByteArray readfile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Lets every worker end and waits for it, as the program's exit does: no more boxes, every held command
// released (while the fakes' folder still exists), then the drain.
class Drain
{
public:
    Drain(ScriptedDialogs &dialogs, FakeTools &fakes, tarvex::platform::Workers &workers)
        : m_dialogs(dialogs), m_fakes(fakes), m_workers(workers)
    {
    }
    ~Drain()
    {
        m_dialogs.setClosing(true);
        const QDir folder = QFileInfo(m_fakes.binDir()).dir();
        for (const QString &held : folder.entryList({QStringLiteral("held-*")}))
            m_fakes.release(held.mid(5));
        m_workers.drain();
    }

private:
    ScriptedDialogs &m_dialogs;
    FakeTools &m_fakes;
    tarvex::platform::Workers &m_workers;
};

// One run of the dark front-end in a fresh working directory. Members are destroyed in reverse order: the
// drain of the workers first, then the fakes, then the registry and the window.
struct Session
{
    TempWorkdir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<QWidget> window;
    InstalledWorkers workers;
    FakeTools fakes;
    Drain drain{dialogs, fakes, workers};

    QString file(const QString &name) const { return dir.filePath(name); }
    void writeconfig(bool update, bool log, bool discord, bool gui)
    {
        writefile(file(QStringLiteral("config.json")), configtext(update, log, discord, gui));
    }
    // Starts the window with no presence worker unless asked.
    void start(bool discord = false)
    {
        writeconfig(false, false, discord, true);
        window = tarvex::newgui::startup();
        // The user's pointer rests beside the window: a panel that appears later shows no widget under it.
        QCursor::setPos(window->frameGeometry().topRight() + QPoint(40, 40));
    }
};

template <typename T = QWidget> T *child(QWidget *parent, const QString &name)
{
    return parent ? parent->findChild<T *>(name, Qt::FindDirectChildrenOnly) : nullptr;
}

using tarvex::newgui::Panel;

// The visible panel of that name on the main window, or null.
inline Panel *panel(const QString &name)
{
    auto *frame = dynamic_cast<Panel *>(child(tarvex::newgui::maingui(), name));
    return frame && frame->isVisible() ? frame : nullptr;
}

// The last visible panel, the one on top; null when only the main window shows.
inline Panel *toppanel()
{
    Panel *top = nullptr;
    for (QObject *object : tarvex::newgui::maingui()->children())
        if (auto *frame = dynamic_cast<Panel *>(object); frame && frame->isVisible())
            top = frame;
    return top;
}

// Clicks the button of that name on `parent` (the main window or a panel).
inline bool press(QWidget *parent, const QString &name)
{
    auto *button = child<QAbstractButton>(parent, name);
    if (!button || !button->isVisible())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return unguarded(); // an operation behind the input guard (fastboot) has ended
}

// Presses the named buttons one after the other, each on whatever lies on top at that moment.
inline bool open(const QStringList &presses)
{
    for (const QString &name : presses) {
        QWidget *top = toppanel();
        if (!press(top ? top : tarvex::newgui::maingui(), name))
            return false;
    }
    return true;
}

inline QImage picture(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline bool paints(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() == colour.rgb())
                return true;
    return false;
}

// The colour of the widget's own area (a corner clear of text) and whether its text is painted in `text`.
inline bool shows(QWidget *widget, const QColor &background, const QColor &text)
{
    const QImage image = picture(widget);
    const QColor corner = image.pixelColor(image.width() - 2, 1);
    if (corner.rgb() != background.rgb()) {
        qWarning("background %s, expected %s", qPrintable(corner.name()), qPrintable(background.name()));
        return false;
    }
    if (!paints(image, text)) {
        qWarning("no pixel of the text colour %s", qPrintable(text.name()));
        return false;
    }
    return true;
}

// 42 characters by 2 lines of the font, with 3 pixels on the left and right and 2 above and below.
inline QSize buttonsize(const QFont &font)
{
    const QFontMetrics metrics(font);
    return {42 * metrics.horizontalAdvance(QLatin1Char('0')) + 6, 2 * metrics.lineSpacing() + 4};
}

inline QSize charblock(const QFont &font, int chars, int lines)
{
    const QFontMetrics metrics(font);
    return {chars * metrics.horizontalAdvance(QLatin1Char('0')), lines * metrics.lineSpacing()};
}

// The pointer enters the widget, or leaves it.
inline void pointat(QWidget *widget)
{
    const QPointF centre = QRectF(widget->rect()).center();
    QEnterEvent enter(centre, widget->mapTo(widget->window(), centre), widget->mapToGlobal(centre));
    QApplication::sendEvent(widget, &enter);
}

inline void pointaway(QWidget *widget)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
}

} // namespace newguitest

// Every panel as a data table: the main-window presses that open it, its object name, whether its Back is
// guarded by the busy flag.
inline void addpanelrows()
{
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<QString>("panelname");
    QTest::addColumn<bool>("guarded");
    QTest::newRow("connect") << QStringList{QStringLiteral("connectgui")} << QStringLiteral("connectpanel") << true;
    QTest::newRow("feature") << QStringList{QStringLiteral("featuregui")} << QStringLiteral("featurepanel") << true;
    QTest::newRow("uninstall") << QStringList{QStringLiteral("featuregui"), QStringLiteral("uninstallappgui")}
        << QStringLiteral("uninstallpanel") << true;
    QTest::newRow("power") << QStringList{QStringLiteral("powergui")} << QStringLiteral("powerpanel") << true;
    QTest::newRow("button") << QStringList{QStringLiteral("buttongui")} << QStringLiteral("buttonpanel") << true;
    QTest::newRow("fastboot") << QStringList{QStringLiteral("fastbootgui")} << QStringLiteral("fastbootpanel")
        << false;
    QTest::newRow("setting") << QStringList{QStringLiteral("settinggui")} << QStringLiteral("settingpanel")
        << false;
    QTest::newRow("about") << QStringList{QStringLiteral("aboutgui")} << QStringLiteral("aboutpanel") << false;
    // The connection helpers' panels close at once, their wait ended.
    QTest::newRow("device list") << QStringList{QStringLiteral("connectgui"), QStringLiteral("devicelistgui")}
        << QStringLiteral("devicelistpanel") << false;
    QTest::newRow("pairing") << QStringList{QStringLiteral("connectgui"), QStringLiteral("pairinggui")}
        << QStringLiteral("pairingpanel") << false;
}
