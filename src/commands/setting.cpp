#include "commands/setting.h"

#include "myfunction/config.h"
#include "myfunction/msgbox.h"
#include "myvariable/myvariable.h"

#include <QStringList>

namespace tarvex::setting {

void setting_save(bool update, bool log, bool discord, bool gui)
{
    const QString path = myfunction::getconfigjsonpath();
    if (!myfunction::savesettings(path, myfunction::DefaultSet::New, update, log, discord, gui))
        return;
    myfunction::msgbox_showinfo(QStringLiteral("設定を保存しました"));
    myvariable::add_log(QStringLiteral("設定の変更をしました"));
}

void create_log(const QDateTime &now)
{
    // Each entry already carries its line feed: nothing goes between them or after the last.
    myfunction::writehistoryexport(myvariable::get_log().join(QString()), now);
}

} // namespace tarvex::setting
