#include "commands/feature.h"

#include "commands/operation.h"
#include "myvariable/myvariable.h"
#include "operations/apps.h"
#include "operations/connection.h"

namespace tarvex::feature {

using operations::Op;

void installapp()
{
    operation::press(Op::Install, nowinstallapp);
}
void nowinstallapp(const QString &apkfile)
{
    operation::work(Op::Install, apkfile);
}

void pushfile()
{
    operation::press(Op::Push, nowpushfile);
}
void nowpushfile(const QString &pullfile)
{
    operation::work(Op::Push, pullfile);
}

void nonmarketapp()
{
    operation::press(Op::Nonmarket, [](const QString &) { nownonmarketapp(); });
}
void nownonmarketapp()
{
    operation::work(Op::Nonmarket);
}

void opensetting()
{
    operation::press(Op::Opensetting, [](const QString &) { nowopensetting(); });
}
void nowopensetting()
{
    operation::work(Op::Opensetting);
}

void uninstallapp(const QString &packagename)
{
    operation::press(Op::Uninstall, nowuninstallapp, packagename);
}
void nowuninstallapp(const QString &packagename)
{
    operation::work(Op::Uninstall, packagename);
}

void forceuninstallapp(const QString &packagename)
{
    operation::press(Op::Forceuninstall, forcenowuninstallapp, packagename);
}
void forcenowuninstallapp(const QString &packagename)
{
    operation::work(Op::Forceuninstall, packagename);
}

void forcedisableapp(const QString &packagename)
{
    operation::press(Op::Forcedisable, forcenowdisableapp, packagename);
}
void forcenowdisableapp(const QString &packagename)
{
    operation::work(Op::Forcedisable, packagename);
}

void enableapp(const QString &packagename)
{
    operation::press(Op::Enable, nowenableapp, packagename);
}
void nowenableapp(const QString &packagename)
{
    operation::work(Op::Enable, packagename);
}

void restoreapp(const QString &packagename)
{
    operation::press(Op::Restore, nowrestoreapp, packagename);
}
void nowrestoreapp(const QString &packagename)
{
    operation::work(Op::Restore, packagename);
}

bool listready()
{
    return operation::handlerready();
}

void listapps(std::function<void(const std::optional<QList<adbcommands::App>> &)> show)
{
    if (!listready())
        return;
    operation::startworker(QStringLiteral("listapps"), [show = std::move(show)] {
        const std::optional<QList<adbcommands::App>> apps =
            operations::apps::readapps(myvariable::get_connecting_serial());
        operations::connection::ongui([show, apps] { show(apps); });
    });
}

} // namespace tarvex::feature
