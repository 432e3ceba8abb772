#include "commands/feature.h"

#include "commands/handler.h"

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

} // namespace tarvex::feature
