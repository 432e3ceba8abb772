#include "classic/SettingWindow.h"

#include "classic/SecondaryWindow.h"
#include "classic/configfile.h"
#include "classic/report.h"
#include "classic/state.h"
#include "classic/widgets.h"
#include "myfunction/config.h"
#include "operations/adbfolder.h"
#include "operations/texts.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <array>

namespace tarvex::classic {

namespace {

struct SettingRow
{
    QString text;
    const char *key;
    QString name;
};

const std::array<SettingRow, 4> &settingrows()
{
    static const std::array<SettingRow, 4> rows = {{
        {QStringLiteral("アップデートの確認をしない(非推奨)"), "update-bypass", QStringLiteral("updatebypass_check")},
        {QStringLiteral("終了時に履歴をファイルに出力"), "save-log", QStringLiteral("savelog_check")},
        {QStringLiteral("起動時にDiscordRPCを開始"), "discord-rpc", QStringLiteral("discordrpc_check")},
        {QStringLiteral("新しいguiを使う"), "new-gui", QStringLiteral("newgui_check")},
    }};
    return rows;
}

QPointer<SecondaryWindow> window;

// Keeps a widget on the row of another (wherever the layout puts that one) at the right edge of the window, 2
// pixels in, as the layout's margin: "adbの場所…" beside "保存", so that the window keeps its size and every
// widget of its own keeps its place.
class BesideAtRight : public QObject
{
public:
    BesideAtRight(QWidget *anchor, QWidget *follower) : QObject(follower), m_anchor(anchor), m_follower(follower)
    {
        anchor->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            m_follower->setGeometry(m_anchor->parentWidget()->width() - 2 - m_follower->width(), m_anchor->y(),
                                    m_follower->width(), m_anchor->height());
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_anchor;
    QWidget *m_follower;
};

void build(SecondaryWindow &settings)
{
    const auto record = getconfigjson();
    auto *layout = new QVBoxLayout(&settings);
    // 480x200 was laid out for fonts with shorter lines than the Japanese faces installed here: the margins are
    // small, the button keeps a few pixels above the bottom edge, and when lines are taller still the title
    // gives up its leading (down to its glyphs) before anything is cut.
    layout->setContentsMargins(2, 0, 2, 3);
    layout->setSpacing(0);
    QLabel *title = widgets::titlelabel(&settings, QStringLiteral("設定"));
    title->setObjectName(QStringLiteral("title_label"));
    title->setFont(widgets::titlefont(QStringLiteral("MS ゴシック"), false));
    const int glyphs = title->fontMetrics().tightBoundingRect(title->text()).height();
    title->setMinimumHeight(glyphs + 2 * 3); // the grooved border and a pixel of air above and below
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    layout->addWidget(title);
    for (const SettingRow &row : settingrows()) {
        auto *check = new QCheckBox(row.text, &settings);
        check->setObjectName(row.name);
        check->setChecked(myfunction::settingtrue(record, row.key));
        layout->addSpacing(2);
        layout->addWidget(check, 0, Qt::AlignHCenter);
        layout->addSpacing(2);
    }
    layout->addStretch();
    QWidget *save = settings.pressbutton(QStringLiteral("save_button"), QStringLiteral("保存"), settinggui_save);
    layout->addWidget(save, 0, Qt::AlignHCenter);
    QWidget *adbfolder =
        settings.pressbutton(QStringLiteral("adbfolder_button"), operations::texts::adbfolder + QStringLiteral("…"),
                             operations::chooseadbfolder, 0);
    new BesideAtRight(save, adbfolder);
}

void destroy()
{
    window->destroywindow();
    window.clear();
    windowflags().setting_gui_status = true;
}

} // namespace

void settinggui()
{
    if (!windowflags().setting_gui_status)
        return;
    window = new SecondaryWindow(QStringLiteral("settinggui"), QStringLiteral("設定"), {480, 200}, closesettinggui);
    build(*window);
    window->show();
    windowflags().setting_gui_status = false;
}

void settinggui_save()
{
    if (!window)
        return;
    std::array<bool, 4> values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = window->findChild<QCheckBox *>(settingrows()[i].name)->isChecked();
    if (!myfunction::savesettings(configpath, myfunction::DefaultSet::Classic, values[0], values[1], values[2],
                                  values[3]))
        return; // the error box has told it; the window stays open with the user's choices
    addlog(QStringLiteral("設定を変更しました"));
    destroy();
}

void closesettinggui()
{
    if (!window || !msgbox_askyesno(QStringLiteral("保存されません。よろしいですか？")))
        return;
    destroy();
}

} // namespace tarvex::classic
