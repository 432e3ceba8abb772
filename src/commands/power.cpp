#include "commands/power.h"

#include "commands/adbcommands.h"
#include "commands/operation.h"
#include "myfunction/msgbox.h"

#include <QCoreApplication>
#include <QThread>

namespace tarvex::power {

using adbcommands::Reboot;

namespace {

// One reboot target: its worker, the question its handler asks (empty: none) and what the worker reports.
struct Row
{
    Reboot target;
    QString worker;
    void (*start)();
    QString question;
    operation::Texts texts;
};

const Row &row(Reboot target)
{
    static const Row rows[] = {
        {Reboot::Shutdown,
         QStringLiteral("nowshutdown"),
         nowshutdown,
         {},
         {QStringLiteral("正常にシャットダウンしました"), QStringLiteral("シャットダウン成功"),
          QStringLiteral(
              "シャットダウンができませんでした。処理がうまく実行されなかった、または接続が切断されている可能性があります。"),
          QStringLiteral("シャットダウン失敗")}},
        {Reboot::Normal,
         QStringLiteral("nowreboot"),
         nowreboot,
         {},
         {QStringLiteral("再起動に成功しました"), QStringLiteral("再起動成功"),
          QStringLiteral(
              "再起動ができませんでした。処理がうまく実行されなかった、または接続が切断されている可能性があります。"),
          QStringLiteral("再起動失敗")}},
        {Reboot::Bootloader,
         QStringLiteral("nowbootloader"),
         nowbootloader,
         QStringLiteral(
             "この機能はブートローラが起動できる端末で実行してください。ブートローラの起動ができない端末で実行するとフリーズする可能性があります。"),
         {QStringLiteral("ブートローダーの起動に成功しました"), QStringLiteral("ブートローラの起動成功"),
          QStringLiteral(
              "ブートローダーの起動ができませんでした。処理がうまく実行されなかった、または接続が切断されている可能性があります。"),
          QStringLiteral("ブートローラの起動失敗")}},
        {Reboot::Recovery,
         QStringLiteral("nowrecovery"),
         nowrecovery,
         QStringLiteral(
             "この機能はリカバリーモードが起動できる端末で実行してください。リカバリーモードの起動ができない端末で実行するとフリーズする可能性があります。"),
         {QStringLiteral("リカバリーモードの起動に成功しました"), QStringLiteral("リカバリーモードの起動成功"),
          QStringLiteral(
              "リカバリーモードの起動ができませんでした。処理がうまく実行されなかった、または接続が切断されている可能性があります。"),
          QStringLiteral("リカバリーモードの起動失敗")}},
    };
    for (const Row &r : rows)
        if (r.target == target)
            return r;
    Q_UNREACHABLE();
}

void press(Reboot target)
{
    const Row &r = row(target);
    if (!operation::handlerready())
        return;
    if (!r.question.isEmpty() && !myfunction::msgbox_askretrycancel(r.question))
        return;
    operation::startworker(r.worker, r.start);
}

void work(Reboot target)
{
    Q_ASSERT(QThread::currentThread() != QCoreApplication::instance()->thread());
    operation::runandreport(adbcommands::reboot(target), row(target).texts);
}

} // namespace

void shutdown()
{
    press(Reboot::Shutdown);
}
void nowshutdown()
{
    work(Reboot::Shutdown);
}

void reboot()
{
    press(Reboot::Normal);
}
void nowreboot()
{
    work(Reboot::Normal);
}

void bootloader()
{
    press(Reboot::Bootloader);
}
void nowbootloader()
{
    work(Reboot::Bootloader);
}

void recovery()
{
    press(Reboot::Recovery);
}
void nowrecovery()
{
    work(Reboot::Recovery);
}

} // namespace tarvex::power
