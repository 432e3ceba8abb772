#include "commands/feature.h"

#include "commands/handler.h"
#include "myvariable/myvariable.h"
#include "operations/apps.h"
#include "operations/connection.h"
#include "platform/Workers.h"

namespace tarvex::feature {

using operations::Op;

void installapp()
{
    handler::press(Op::Install, nowinstallapp);
}
void nowinstallapp(const QString &apkfile)
{
    handler::work(Op::Install, apkfile);
}

void pushfile()
{
    handler::press(Op::Push, nowpushfile);
}
void nowpushfile(const QString &pullfile)
{
    handler::work(Op::Push, pullfile);
}

void nonmarketapp()
{
    handler::press(Op::Nonmarket, [](const QString &) { nownonmarketapp(); });
}
void nownonmarketapp()
{
    handler::work(Op::Nonmarket);
}

void opensetting()
{
    handler::press(Op::Opensetting, [](const QString &) { nowopensetting(); });
}
void nowopensetting()
{
    handler::work(Op::Opensetting);
}

void uninstallapp(const QString &packagename)
{
    handler::press(Op::Uninstall, nowuninstallapp, packagename);
}
void nowuninstallapp(const QString &packagename)
{
    handler::work(Op::Uninstall, packagename);
}

void forceuninstallapp(const QString &packagename)
{
    handler::press(Op::Forceuninstall, forcenowuninstallapp, packagename);
}
void forcenowuninstallapp(const QString &packagename)
{
    handler::work(Op::Forceuninstall, packagename);
}

void forcedisableapp(const QString &packagename)
{
    handler::press(Op::Forcedisable, forcenowdisableapp, packagename);
}
void forcenowdisableapp(const QString &packagename)
{
    handler::work(Op::Forcedisable, packagename);
}

void enableapp(const QString &packagename)
{
    handler::press(Op::Enable, nowenableapp, packagename);
}
void nowenableapp(const QString &packagename)
{
    handler::work(Op::Enable, packagename);
}

void restoreapp(const QString &packagename)
{
    handler::press(Op::Restore, nowrestoreapp, packagename);
}
void nowrestoreapp(const QString &packagename)
{
    handler::work(Op::Restore, packagename);
}

bool listready()
{
    return handler::handlerready();
}

void listapps(std::function<void(const std::optional<QList<adbcommands::App>> &)> show)
{
    if (!listready())
        return;
    handler::startworker(QStringLiteral("listapps"), [show = std::move(show)] {
        const std::optional<QList<adbcommands::App>> apps =
            operations::apps::readapps(myvariable::get_connecting_serial());
        platform::ongui([show, apps] { show(apps); });
    });
}

} // namespace tarvex::feature
