/*
 * Fills the main window from two tables, one row for each group frame and one for each button.
 * buildgroups() builds the frame, measures the groups and rebuilds them with a smaller face while
 * they do not fit; only then does it add the status line in the face that was settled on. The
 * widgets that other code needs are stored in the MainWindow, and each rebuild replaces those
 * pointers. placeversion() must follow buildgroups(), because a frame created later would cover
 * its label.
 */
#include "classic/ProgressLine.h"
#include "classic/groups.h"

#include "classic/HistoryPanel.h"
#include "classic/MainWindow.h"
#include "classic/connection.h"
#include "classic/features.h"
#include "classic/keys.h"
#include "classic/power.h"
#include "classic/widgets.h"
#include "myfunction/keptsettings.h"
#include "myvariable/myvariable.h"
#include "operations/texts.h"
#include "platform/fonts.h"
#include "platform/inlinecompletion.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace tarvex::classic {

namespace {

// These values index the vectors of frames and layouts, so they must follow the order of the rows
// in groups: Power is 3, and built[3] is the power_group frame.
enum Group { Connection, Features, History, Power, Keys };

struct GroupRow
{
    QString name;
    QString title;
    // Counted in characters of the face, so the width in pixels changes when the face shrinks.
    int titleChars;
    QPoint position; // inside the frame's 10-pixel padding
};

const GroupRow groups[] = {
    {QStringLiteral("connection_group"), QStringLiteral("Android端末の接続"), 34, {5, 15}},
    {QStringLiteral("features_group"), QStringLiteral("機能"), 20, {262, 15}},
    {QStringLiteral("history_group"), QStringLiteral("履歴"), 37, {425, 15}},
    {QStringLiteral("power_group"), QStringLiteral("電源"), 30, {5, 160}},
    {QStringLiteral("keys_group"), QStringLiteral("ボタン動作"), 20, {262, 160}},
};

struct ButtonRow
{
    Button button;
    Group group;
    QString text;
    int chars;
    // Takes the window so that connect and reconnect can reach its address entry at the press.
    std::function<void(MainWindow &)> handler;
};

// Adapts a handler that needs nothing from the window to the type the table stores.
std::function<void(MainWindow &)> plain(void (*handler)())
{
    return [handler](MainWindow &) { handler(); };
}

// Made once, on the first call, and reused by each rebuild. Row order is the order on screen
// within a group. A button without a row would be neither created nor entered in window.buttons.
const std::vector<ButtonRow> &buttonrows()
{
    static const std::vector<ButtonRow> rows = {
        {Button::connect_button, Connection, QStringLiteral("接続"), 10,
         [](MainWindow &window) { connectandroid(*window.address_text); }},
        {Button::reconnect_button, Connection, QStringLiteral("再接続"), 10,
         [](MainWindow &window) { reconnectandroid(*window.address_text); }},
        {Button::disconnect_button, Connection, QStringLiteral("切断"), 10, plain(disconnectandroid)},
        {Button::apk_button, Features, QStringLiteral("アプリのインストール"), 16, plain(installapp)},
        {Button::pushfile_button, Features, QStringLiteral("ファイルを送る"), 16, plain(pushfile)},
        {Button::nonmarketapp_button, Features, QStringLiteral("提供元不明アプリの許可"), 16, plain(nonmarketapp)},
        {Button::shutdown_button, Power, QStringLiteral("電源を切る"), 20, plain(shutdown)},
        {Button::reboot_button, Power, QStringLiteral("再起動"), 20, plain(reboot)},
        {Button::bootloader_button, Power, QStringLiteral("ブートローラーの起動"), 20, plain(bootloader)},
        {Button::recovery_button, Power, QStringLiteral("リカバリーモードの起動"), 20, plain(recovery)},
        {Button::back_key_button, Keys, QStringLiteral("戻るボタン"), 16, plain(backkey)},
        {Button::home_key_button, Keys, QStringLiteral("ホームボタン"), 16, plain(homekey)},
        {Button::applist_key_button, Keys, QStringLiteral("アプリ一覧ボタン"), 16, plain(applistkey)},
        {Button::power_key_button, Keys, QStringLiteral("電源ボタン"), 16, plain(powerkey)},
    };
    return rows;
}

// A group: grooved white frame, its title on the first row, then its content stacked below.
QVBoxLayout *buildgroup(QWidget *frame, const GroupRow &row, std::vector<QFrame *> &built)
{
    QFrame *group = widgets::groupframe(frame, row.name);
    // Adds the frame's padding: the features group at {262, 15} lands at (272, 25).
    group->move(row.position + QPoint(10, 10));
    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    layout->addWidget(widgets::titlelabel(group, row.title, row.titleChars), 0, Qt::AlignHCenter);
    built.push_back(group);
    return layout;
}

QLineEdit *buildaddress(QWidget *group)
{
    auto *entry = new QLineEdit(group);
    entry->setObjectName(QStringLiteral("address_text"));
    entry->setFont(widgets::defaultfont());
    // What the user types may be of any script: once it holds a glyph the face lacks, other faces lend it.
    QObject::connect(entry, &QLineEdit::textChanged, entry, [entry](const QString &text) {
        // The switch is one way: clearing the text does not bring the narrower font back.
        if (platform::fonts::lacksGlyphs(entry->font(), text))
            entry->setFont(widgets::entryfont());
    });
    entry->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #7a7a7a; background: white; }"));
    // The width is measured in the entry's font, so the font has to be set first. If 20 characters
    // take 140 pixels, the entry becomes 146 wide.
    entry->setFixedWidth(widgets::charwidth(entry, 20) + 6);
    platform::completeinline(entry, myfunction::keptaddresses); // the addresses that connected last
    return entry;
}

// The status line: placed directly in the window at (0, 400), grooved, white, its width following its text.
QLabel *buildstatusline(QWidget *client)
{
    QLabel *status = widgets::titlelabel(client, operations::texts::idle);
    status->setObjectName(QStringLiteral("status_label"));
    status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    status->move(0, 400);
    // No layout manages this label, so it must be given its size explicitly.
    status->adjustSize();
    return status;
}

void addbuttons(MainWindow &window, const std::vector<QFrame *> &built, QHBoxLayout *connectionrow)
{
    for (const ButtonRow &row : buttonrows()) {
        QFrame *group = built.at(row.group);
        QPushButton *button = widgets::button(group, buttonname(row.button), row.text, row.chars);
        // The handler is copied into the lambda, so the connection does not depend on the table
        // row. With the window as context, the connection also ends when the window does.
        QObject::connect(button, &QPushButton::clicked, &window, [&window, handler = row.handler] { handler(window); });
        // On a rebuild this overwrites the pointer to the button that was deleted with the old
        // frame.
        window.buttons[row.button] = button;
        // Connection buttons stand side by side in their own row; those of the other groups are
        // stacked.
        if (row.group == Connection) {
            connectionrow->addWidget(button);
            continue;
        }
        // The cast holds because buildgroup() gives each group a QVBoxLayout.
        auto *layout = static_cast<QVBoxLayout *>(group->layout());
        // The layout's own spacing is 0, so 2 pixels below one button and 2 above the next leave a
        // gap of 4.
        layout->addSpacing(2);
        layout->addWidget(button, 0, Qt::AlignHCenter);
        layout->addSpacing(2);
    }
}

// The frame with the five groups and their widgets, at the face's size now.
QFrame *buildframe(MainWindow &window)
{
    auto *frame = new QFrame(window.client());
    frame->setObjectName(QStringLiteral("frame"));
    frame->setGeometry(0, 0, MainWindow::width, MainWindow::height);
    std::vector<QFrame *> built;
    std::vector<QVBoxLayout *> layouts;
    for (const GroupRow &row : groups)
        layouts.push_back(buildgroup(frame, row, built));

    // The order of the additions sets the order on screen: title, this label, the address entry,
    // then the button row.
    layouts[Connection]->addWidget(widgets::label(built[Connection], QStringLiteral("IP Address")), 0,
                                   Qt::AlignHCenter);

    window.logs_text = new HistoryPanel(built[History]);
    layouts[History]->addWidget(window.logs_text, 0, Qt::AlignHCenter);

    window.address_text = buildaddress(built[Connection]);
    layouts[Connection]->addWidget(window.address_text, 0, Qt::AlignHCenter);

    auto *connectionrow = new QHBoxLayout;
    connectionrow->setContentsMargins(0, 5, 0, 5);
    connectionrow->setSpacing(0);
    layouts[Connection]->addLayout(connectionrow);
    addbuttons(window, built, connectionrow);
    // Takes up the spare width on the right, so the buttons stay together at the left.
    connectionrow->addStretch();

    // The groups are placed by hand, outside any layout. Without this they would keep their
    // initial size, and the fit check would measure that instead of their contents.
    for (QFrame *group : built)
        group->adjustSize();
    return frame;
}

// Whether every group lies inside the area and on no other.
bool groupsfit(const QList<QRect> &placed, const QSize &area)
{
    // Edges count as inside: in an area 720 wide, the history group at x 435 may be 285 wide,
    // since its last pixel column is then 719.
    const QRect inside(QPoint(0, 0), area);
    for (qsizetype i = 0; i < placed.size(); ++i) {
        if (!inside.contains(placed[i]))
            return false;
        // Starting at i + 1 tests each pair once, which makes 10 tests for five groups. Groups
        // that merely touch do not intersect: one covering x 15 to 271 fits beside one starting at
        // 272.
        for (qsizetype j = i + 1; j < placed.size(); ++j)
            if (placed[i].intersects(placed[j]))
                return false;
    }
    return true;
}

// Where the five groups lie in the frame.
QList<QRect> groupgeometries(const QWidget *frame)
{
    QList<QRect> geometries;
    // The frames are looked up by object name, so a name must be unique among the frame's direct
    // children. A group that is not found is left out of the check.
    for (const GroupRow &row : groups)
        if (const auto *group = frame->findChild<QFrame *>(row.name, Qt::FindDirectChildrenOnly))
            geometries << group->geometry();
    return geometries;
}

} // namespace

void buildgroups(MainWindow &window)
{
    // Group widths are counted in characters of the face: where a wide face would push a group past the window's
    // edge or onto another group, the groups are built again a size smaller, until they fit.
    QFrame *frame = buildframe(window);
    // The face shrinks only after a failed check. When shrinkface() returns false the loop ends
    // and the last frame stays, even if its groups still do not fit.
    while (!groupsfit(groupgeometries(frame), window.client()->size()) && widgets::shrinkface()) {
        // This deletes the groups and their widgets at once. The window's pointers to the buttons,
        // history and address entry are stale until buildframe() sets them again, so nothing may
        // use them in between.
        delete frame;
        frame = buildframe(window);
    }
    // Set after the loop, because only then is the final size of the face known.
    window.setFont(widgets::defaultfont());
    window.status_label = buildstatusline(window.client());
    // The frame covers the whole window, so the status line has to lie above it to be seen.
    window.status_label->raise();
    new ProgressLine(window.status_label); // goes with the window
}

void placeversion(MainWindow &window)
{
    QLabel *version = widgets::label(window.client(), QStringLiteral("v") + myvariable::appversiontext());
    version->setObjectName(QStringLiteral("version_label"));
    version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // As with the status line, no layout sizes this label; its size follows the version text,
    // while the left edge stays at x 690.
    version->adjustSize();
    version->move(690, 400);
}

} // namespace tarvex::classic
