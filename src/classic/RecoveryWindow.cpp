/*
 * Lets the user choose a recovery image and flashes it to a phone in bootloader mode. The chosen
 * path goes from the file dialog into select_recovery(), which is not tied to the window, and from
 * there by copy into the worker, so a later choice does not alter a flash already started. A press
 * on the install button passes through three stages: the selection check, the bootloader test on a
 * guarded worker, and the flash itself. The installrecovery_gui_status flag is true while the
 * window may be opened.
 */
#include "classic/RecoveryWindow.h"

#include "classic/SecondaryWindow.h"
#include "classic/operations.h"
#include "classic/report.h"
#include "classic/state.h"
#include "classic/widgets.h"
#include "myfunction/devicecheck.h"
#include "operations/texts.h"
#include "platform/Dialogs.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::classic {

using operations::Op;

namespace {

QPointer<SecondaryWindow> window;
QPointer<QLabel> selectionlabel;
const QPoint selectbutton(270, 40);

// The selection label stands at (130, 42); a text too long to end before the "選択" button moves left so
// the button does not hide its end.
void setselectiontext(const QString &text)
{
    selectionlabel->setText(text);
    selectionlabel->adjustSize();
    // The text has to end 4 pixels before the button at x 270, so at 266: a label up to 136 pixels
    // wide stays at 130, one of 150 moves to 116.
    selectionlabel->move(std::min(130, selectbutton.x() - 4 - selectionlabel->width()), 42);
}

void build(SecondaryWindow &recovery)
{
    auto *layout = new QVBoxLayout(&recovery);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(0);
    QLabel *title = widgets::titlelabel(&recovery, QStringLiteral("カスタムリカバリのインストール"));
    title->setObjectName(QStringLiteral("title_label"));
    title->setFont(widgets::titlefont(QStringLiteral("ＭＳ 明朝"), true));
    layout->addWidget(title);
    layout->addStretch();
    layout->addWidget(
        recovery.pressbutton(QStringLiteral("install_button"), QStringLiteral("インストール"), nowinstallrecovery), 0,
        Qt::AlignHCenter);

    // This label and its button are in no layout and are placed by coordinates, in the room the
    // stretch leaves.
    selectionlabel = new QLabel(&recovery);
    selectionlabel->setObjectName(QStringLiteral("select_recovery_label"));
    setselectiontext(QStringLiteral("イメージファイルを選択"));
    QWidget *select =
        recovery.pressbutton(QStringLiteral("select_button"), QStringLiteral("選択"), selectrecoveryimage);
    select->move(selectbutton);
}

} // namespace

void installrecoverygui()
{
    if (!windowflags().installrecovery_gui_status)
        return;
    window = new SecondaryWindow(QStringLiteral("installrecoverygui"), QStringLiteral("カスタムリカバリのインストール"),
                                 {520, 180}, closeinstallrecoverygui);
    build(*window);
    window->show();
    windowflags().installrecovery_gui_status = false;
}

void selectrecoveryimage()
{
    const QString path = platform::dialogs().openFile(*operations::operation(Op::Flashrecovery).file);
    select_recovery() = path;
    // The label is null once its window has been freed; the selection is stored all the same.
    if (selectionlabel)
        setselectiontext(path.isEmpty() ? QStringLiteral("イメージファイルを選択")
                                        : QStringLiteral("イメージファイルを選択しました"));
}

void nowinstallrecovery()
{
    const std::optional<QString> &image = select_recovery();
    // Nothing chosen takes two forms: no value at all, or the empty path a cancelled dialog
    // leaves.
    if (!image || image->isEmpty()) {
        msgbox_showerror(QStringLiteral("リカバリファイルが選択されていません"));
        return;
    }
    // The bootloader-mode test on a worker behind the input guard; the flash starts when it reports back, with
    // the path chosen now (the selection itself belongs to the GUI thread).
    operations::guarded(
        QStringLiteral("nowinstallrecovery"),
        [] {
            if (myfunction::fastboot_devicecheck())
                return true;
            msgbox_showerror(operations::texts::nobootloader);
            return false;
        },
        [path = *image](bool present) {
            if (!present)
                return;
            const operations::Operation &flash = operations::operation(Op::Flashrecovery);
            changestatus(flash.classicstatus);
            operations::start(flash, [path] { flashrecovery(path); });
        });
}

void flashrecovery(const QString &image)
{
    work(Op::Flashrecovery, image);
}

void closeinstallrecoverygui()
{
    windowflags().installrecovery_gui_status = true;
    if (window)
        window->destroywindow();
    // destroywindow() frees the window only later, so the pointer is dropped here and not left on
    // a hidden window.
    window.clear();
}

} // namespace tarvex::classic
