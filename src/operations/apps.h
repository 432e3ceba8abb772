#pragma once

#include "adbcommands/packages.h"

#include <QList>
#include <QString>

#include <optional>

// The phone's apps as both front-ends list them: read from the package manager on a worker, each shown as its
// name with a mark when it is not enabled.
namespace tarvex::operations::apps {

// Worker: the listings of adbcommands::listings on the device `serial`, in that order, read into the apps. When
// one fails (adb could not run, a non-zero exit, an error answer), the error box, and none; the listings after it
// are not asked.
std::optional<QList<adbcommands::App>> readapps(const QString &serial);

// A row's text: the name, and "（無効）" or "（削除済み）" when the app is not enabled.
QString apptext(const adbcommands::App &app);

} // namespace tarvex::operations::apps
