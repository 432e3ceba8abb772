#include "myfunction/devicecheck.h"

#include "myfunction/msgbox.h"
#include "platform/Dialogs.h"
#include "platform/ProcessRunner.h"

#include <QUrlQuery>

namespace tarvex::myfunction {

using platform::Command;
using platform::Encoding;
using platform::ProcessRunner;

bool fastboot_devicecheck()
{
    const auto result = ProcessRunner::run({QStringLiteral("fastboot"), {QStringLiteral("devices")}, Encoding::ShiftJis});
    return !result.output.isEmpty();
}

bool fastbootcheck()
{
    const auto result = ProcessRunner::run({QStringLiteral("fastboot"), {QStringLiteral("--version")}, Encoding::ShiftJis});
    if (result.ok())
        return true;
    msgbox_showerror(QStringLiteral("fastbootが導入されていません。パスが通っているか確認してください。"));
    return false;
}

bool adbcheck()
{
    const auto result = ProcessRunner::run({QStringLiteral("adb"), {QStringLiteral("version")}, Encoding::ShiftJis});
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
