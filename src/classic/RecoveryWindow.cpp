#include "classic/RecoveryWindow.h"

#include "classic/SecondaryWindow.h"
#include "classic/report.h"
#include "classic/state.h"
#include "classic/widgets.h"
#include "commands/adbcommands.h"
#include "myfunction/devicecheck.h"
#include "platform/Dialogs.h"
#include "platform/Workers.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::classic {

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
    selectionlabel->move(std::min(130, selectbutton.x() - 4 - selectionlabel->width()), 42);
}

void build(SecondaryWindow &recovery)
{
    auto *layout = new QVBoxLayout(&recovery);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(0);
    QLabel *title = widgets::titlelabel(&recovery, QStringLiteral("カスタムリカバリのインストール"));
    title->setFont(widgets::titlefont(QStringLiteral("ＭＳ 明朝"), true));
    layout->addWidget(title);
    layout->addStretch();
    layout->addWidget(
        recovery.pressbutton(QStringLiteral("install_button"), QStringLiteral("インストール"), nowinstallrecovery), 0,
        Qt::AlignHCenter);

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
    const QString path = platform::dialogs().openFile(
        {QStringLiteral("ファイルを選択"), QStringLiteral("img file"), QStringLiteral("*.img"), QDir::currentPath()});
    select_recovery() = path;
    if (selectionlabel)
        setselectiontext(path.isEmpty() ? QStringLiteral("イメージファイルを選択")
                                        : QStringLiteral("イメージファイルを選択しました"));
}

void nowinstallrecovery()
{
    const std::optional<QString> &image = select_recovery();
    if (!image || image->isEmpty()) {
        msgbox_showerror(QStringLiteral("リカバリファイルが選択されていません"));
        return;
    }
    if (!myfunction::fastboot_devicecheck()) {
        msgbox_showerror(QStringLiteral("ブートローダが起動されていません。起動してから再度実行してください。"));
        return;
    }
    changestatus(QStringLiteral("リカバリを書き込み中"));
    // The worker is given the path chosen now; the selection itself belongs to the GUI thread.
    platform::workers().start(QStringLiteral("flashrecovery"), [path = *image] { flashrecovery(path); });
}

void flashrecovery(const QString &image)
{
    Q_ASSERT(QThread::currentThread() != QCoreApplication::instance()->thread());
    const platform::Command command = adbcommands::fastboot::flashrecovery(image);
    if (adbcommands::succeeded(command, platform::ProcessRunner::run(command)))
        msgbox_showinfo(QStringLiteral("書き込みに成功しました"));
    else
        msgbox_showerror(QStringLiteral("書き込みに失敗しました"));
    changestatus(QStringLiteral("待機中"));
}

void closeinstallrecoverygui()
{
    windowflags().installrecovery_gui_status = true;
    if (window)
        window->destroywindow();
    window.clear();
}

} // namespace tarvex::classic
