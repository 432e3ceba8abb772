/*
 * Shows the phone's apps in a filtered list and runs package operations on the selected one. A
 * worker reads the apps, hands them to the GUI thread, and show() puts them into the model, from
 * which the filter model feeds the view. An operation takes the same way back: press() starts its
 * worker, and after a success reread() fetches the list again. A button's disabled state marks its
 * work as running, and reread() is what enables it again, so work started with a disabled button
 * has to end there.
 */
#include "classic/applist.h"

#include "classic/SecondaryWindow.h"
#include "classic/operations.h"
#include "classic/report.h"
#include "classic/state.h"
#include "classic/widgets.h"
#include "operations/AppFilterModel.h"
#include "operations/AppListModel.h"
#include "operations/apps.h"
#include "operations/connection.h"
#include "operations/texts.h"
#include "platform/Workers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::classic {

using adbcommands::App;
using operations::AppListModel;
using operations::Op;
namespace texts = operations::texts;

namespace {

QPointer<SecondaryWindow> appwindow;

// The window's list: the view, its rows and the words saying the phone lists no app.
struct Rows
{
    // Copies of these pointers travel through workers and may come back after the window has been
    // freed. All four objects belong to the window, so a null view stands for the loss of them
    // all.
    QPointer<QListView> view;
    QPointer<AppListModel> apps;
    QPointer<operations::AppFilterModel> shown;
    QPointer<QLabel> none;
};

QString selected(const Rows &rows)
{
    // With nothing selected, value(0) gives an invalid index, whose data turns into an empty
    // string.
    if (!rows.view)
        return {};
    return rows.view->selectionModel()->selectedRows().value(0).data(AppListModel::NameRole).toString();
}

// New rows; the app selected before stays selected where it is still listed.
void show(const Rows &rows, const QList<App> &apps)
{
    if (!rows.view)
        return;
    // Read before setapps(), since replacing the rows can drop the selection.
    const QString before = selected(rows);
    rows.apps->setapps(apps);
    rows.none->setVisible(apps.isEmpty());
    // Only rows that pass the filter are searched, so an app hidden by it is not selected again.
    for (int row = 0; row < rows.shown->rowCount(); ++row) {
        const QModelIndex index = rows.shown->index(row, 0);
        if (!before.isEmpty() && index.data(AppListModel::NameRole).toString() == before)
            rows.view->setCurrentIndex(index);
    }
}

// Worker: the apps read again, shown on the GUI thread; then `button` can be pressed again.
void reread(const Rows &rows, const QPointer<QPushButton> &button, bool read = true)
{
    // Without a list, whether because `read` is false or the reading gave none, the old rows stay,
    // but the button is still enabled below.
    const std::optional<QList<App>> apps = read ? operations::apps::readapps(get_deviceserial()) : std::nullopt;
    platform::ongui([rows, button, apps] {
        if (apps)
            show(rows, *apps);
        if (button)
            button->setEnabled(true);
    });
}

void refresh(const Rows &rows, QPushButton *button)
{
    if (!button->isEnabled())
        return;
    button->setEnabled(false);
    platform::workers().start(QStringLiteral("listapps"),
                              [rows, button = QPointer<QPushButton>(button)] { reread(rows, button); });
}

// An operation of the table on the selected app: the tests and questions of the table, then its worker with
// the button disabled; after a success the list is read again.
void press(Op op, const Rows &rows, QPushButton *button)
{
    if (!button->isEnabled())
        return;
    if (!get_androidstatus()) {
        msgbox_showwarning(texts::notconnected);
        return;
    }
    const QString name = selected(rows);
    if (name.isEmpty()) {
        msgbox_showwarning(texts::selectapp);
        return;
    }
    const operations::Operation &operation = operations::operation(op);
    const std::optional<QString> value = operations::ask(operation, reporter(), name);
    if (!value)
        return;
    // Disabled only after the last early return, as nothing but the worker's reread() enables it
    // again. The other buttons stay as they are.
    button->setEnabled(false);
    operations::start(operation, [&operation, value = *value, rows, button = QPointer<QPushButton>(button)] {
        // The operation runs while the arguments are evaluated, so it has finished before the list
        // is read; its result decides whether that happens.
        reread(rows, button, operations::work(operation, value, reporter()));
    });
}

Rows buildlist(SecondaryWindow &window, QVBoxLayout *layout)
{
    auto *top = new QHBoxLayout;
    layout->addLayout(top);
    top->addWidget(widgets::label(&window, texts::chooseapp));
    auto *filter = new QLineEdit(&window);
    filter->setObjectName(QStringLiteral("app_filter"));
    top->addWidget(filter);
    Rows rows{new QListView(&window), new AppListModel(&window), new operations::AppFilterModel(&window),
              widgets::label(&window, texts::noapps)};
    rows.view->setObjectName(QStringLiteral("app_list"));
    rows.none->setObjectName(QStringLiteral("noapps_label"));
    rows.none->hide();
    rows.shown->setSourceModel(rows.apps);
    rows.view->setModel(rows.shown);
    // Lets the view take one row's size for the others, which keeps long lists quick to lay out.
    rows.view->setUniformItemSizes(true);
    rows.view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QObject::connect(filter, &QLineEdit::textChanged, rows.shown,
                     [shown = rows.shown](const QString &text) { shown->setfilter(text); });
    layout->addWidget(rows.view);
    layout->addWidget(rows.none);
    return rows;
}

void build(SecondaryWindow &window)
{
    auto *layout = new QVBoxLayout(&window);
    const Rows rows = buildlist(window, layout);
    struct Row
    {
        const char *name;
        QString text;
        std::optional<Op> op; // none: 更新
    };
    const Row buttons[] = {
        {"app_uninstall_button", texts::uninstall, Op::Uninstall},
        {"app_forceuninstall_button", texts::forceuninstall, Op::Forceuninstall},
        {"app_forcedisable_button", texts::forcedisable, Op::Forcedisable},
        {"app_enable_button", texts::enable, Op::Enable},
        {"app_restore_button", texts::restore, Op::Restore},
        {"app_refresh_button", texts::refresh, std::nullopt},
    };
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    for (int i = 0; i < 6; ++i) {
        const QString name = QLatin1String(buttons[i].name);
        // The button does not exist yet when this action is made, so it is looked up by name at
        // the press.
        const auto action = [&window, name, op = buttons[i].op, rows] {
            auto *button = window.findChild<QPushButton *>(name);
            if (op)
                press(*op, rows, button);
            else
                refresh(rows, button);
        };
        // Two columns, filled row by row: button 3 lands in row 1, column 1.
        grid->addWidget(window.pressbutton(name, buttons[i].text, action), i / 2, i % 2);
    }
    // The first reading goes through the refresh button, which must exist by now because refresh()
    // uses it unchecked; it stays disabled until that reading ends.
    refresh(rows, window.findChild<QPushButton *>(QStringLiteral("app_refresh_button")));
}

} // namespace

void applistgui()
{
    if (!windowflags().applist_gui_status)
        return;
    if (!get_androidstatus()) {
        msgbox_showwarning(texts::notconnected);
        return;
    }
    appwindow = new SecondaryWindow(QStringLiteral("applistgui"), texts::applist, {420, 480}, closeapplistgui);
    build(*appwindow);
    appwindow->show();
    windowflags().applist_gui_status = false;
}

// Does not stop work under way; its result finds null pointers once the window is freed.
void closeapplistgui()
{
    if (appwindow)
        appwindow->destroywindow();
    appwindow.clear();
    windowflags().applist_gui_status = true;
}

} // namespace tarvex::classic
