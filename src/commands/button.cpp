#include "commands/button.h"

#include "commands/adbcommands.h"
#include "commands/operation.h"

#include <QCoreApplication>
#include <QThread>

namespace tarvex::button {

using adbcommands::Key;

namespace {

// One key: its worker and its history entries. A success shows no box; every failure the same error box.
struct Row
{
    Key key;
    QString worker;
    void (*start)();
    QString successLog;
    QString failureLog;
};

const Row &row(Key key)
{
    static const Row rows[] = {
        {Key::Back, QStringLiteral("nowbackkey"), nowbackkey, QStringLiteral("戻るボタン動作成功"),
         QStringLiteral("戻るボタン動作失敗")},
        {Key::Home, QStringLiteral("nowhomekey"), nowhomekey, QStringLiteral("ホームボタン動作成功"),
         QStringLiteral("ホームボタン動作失敗")},
        {Key::AppSwitch, QStringLiteral("nowapplistkey"), nowapplistkey, QStringLiteral("アプリ一覧ボタン動作成功"),
         QStringLiteral("アプリ一覧ボタン動作失敗")},
        {Key::Power, QStringLiteral("nowpowerkey"), nowpowerkey, QStringLiteral("電源ボタン動作成功"),
         QStringLiteral("電源ボタン動作失敗")},
    };
    for (const Row &r : rows)
        if (r.key == key)
            return r;
    Q_UNREACHABLE();
}

void press(Key key)
{
    if (operation::handlerready())
        operation::startworker(row(key).worker, row(key).start);
}

void work(Key key)
{
    Q_ASSERT(QThread::currentThread() != QCoreApplication::instance()->thread());
    const Row &r = row(key);
    operation::runandreport(adbcommands::keyevent(key),
                            {QString(), r.successLog,
                             QStringLiteral("正常に処理できませんでした。接続が切断されている可能性があります。"),
                             r.failureLog});
}

} // namespace

void backkey()
{
    press(Key::Back);
}
void nowbackkey()
{
    work(Key::Back);
}

void homekey()
{
    press(Key::Home);
}
void nowhomekey()
{
    work(Key::Home);
}

void applistkey()
{
    press(Key::AppSwitch);
}
void nowapplistkey()
{
    work(Key::AppSwitch);
}

void powerkey()
{
    press(Key::Power);
}
void nowpowerkey()
{
    work(Key::Power);
}

} // namespace tarvex::button
