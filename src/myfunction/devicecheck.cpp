/*
 * Answers each question by running adb or fastboot once: the two version tests go by whether the
 * run succeeded, the device test only by what it printed. A failed version test shows its error
 * box before it returns false, and the one for adb then opens the download page too.
 */
#include "myfunction/devicecheck.h"

#include "adbcommands/adbcommands.h"
#include "myfunction/msgbox.h"
#include "platform/Dialogs.h"
#include "platform/ProcessRunner.h"

#include <QUrlQuery>

namespace tarvex::myfunction {

using platform::ProcessRunner;

bool fastboot_devicecheck()
{
    const auto result = ProcessRunner::run(adbcommands::fastboot::devices());
    // Success of the run plays no part here; any text at all counts as a device.
    return !result.output.isEmpty();
}

bool fastbootcheck()
{
    const auto result = ProcessRunner::run(adbcommands::fastboot::version());
    if (result.ok())
        return true;
    msgbox_showerror(QStringLiteral("fastbootが導入されていません。パスが通っているか確認してください。"));
    return false;
}

bool adbcheck()
{
    const auto result = ProcessRunner::run(adbcommands::version());
    if (result.ok())
        return true;
    msgbox_showerror(QStringLiteral("adbが導入されていません。パスが通っているか確認してください。"));
    opendownloadpage();
    return false;
}

QUrl downloadpage()
{
    QUrl url(QStringLiteral("https://developer.android.com/studio/releases/platform-tools"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("hl"), QStringLiteral("ja"));
    url.setQuery(query);
    return url;
}

void opendownloadpage()
{
    platform::dialogs().openUrl(downloadpage());
}

} // namespace tarvex::myfunction
