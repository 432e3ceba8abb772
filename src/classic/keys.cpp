#include "classic/keys.h"

#include "classic/report.h"
#include "classic/state.h"
#include "commands/adbcommands.h"
#include "platform/Workers.h"

#include <QCoreApplication>
#include <QThread>

namespace tarvex::classic {

using adbcommands::Key;

namespace {

struct KeyRow
{
    Key key;
    QString worker;
    QString successLog;
    QString failureLog;
};

const KeyRow &row(Key key)
{
    static const KeyRow rows[] = {
        {Key::Back, QStringLiteral("nowbackkey"), QStringLiteral("バックボタン実行成功"),
         QStringLiteral("バックボタン実行失敗")},
        {Key::Home, QStringLiteral("nowhomekey"), QStringLiteral("ホームボタン実行成功"),
         QStringLiteral("ホームボタン実行失敗")},
        {Key::AppSwitch, QStringLiteral("nowapplistkey"), QStringLiteral("アプリ一覧ボタン実行成功"),
         QStringLiteral("アプリ一覧ボタン実行失敗")},
        {Key::Power, QStringLiteral("nowpowerkey"), QStringLiteral("電源ボタン実行成功"),
         QStringLiteral("電源ボタン実行失敗")},
    };
    return rows[static_cast<int>(key)];
}

void nowkey(const KeyRow &key)
{
    Q_ASSERT(QThread::currentThread() != QCoreApplication::instance()->thread());
    const platform::Command command = adbcommands::keyevent(key.key);
    const bool ok = adbcommands::succeeded(command, platform::ProcessRunner::run(command));
    changestatus(QStringLiteral("待機中"));
    if (!ok)
        msgbox_showerror(QStringLiteral("正常に処理できませんでした。接続が切断されている可能性があります。"));
    addlog(ok ? key.successLog : key.failureLog);
}

void presskey(Key key)
{
    if (!get_androidstatus()) {
        msgbox_showwarning(QStringLiteral("接続されていないため実行できません"));
        return;
    }
    changestatus(QStringLiteral("実行中"));
    const KeyRow &pressed = row(key);
    platform::workers().start(pressed.worker, [&pressed] { nowkey(pressed); });
}

} // namespace

void backkey()
{
    presskey(Key::Back);
}
void homekey()
{
    presskey(Key::Home);
}
void applistkey()
{
    presskey(Key::AppSwitch);
}
void powerkey()
{
    presskey(Key::Power);
}

void nowbackkey()
{
    nowkey(row(Key::Back));
}
void nowhomekey()
{
    nowkey(row(Key::Home));
}
void nowapplistkey()
{
    nowkey(row(Key::AppSwitch));
}
void nowpowerkey()
{
    nowkey(row(Key::Power));
}

} // namespace tarvex::classic
