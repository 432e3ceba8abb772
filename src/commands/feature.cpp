#include "commands/feature.h"

#include "commands/operation.h"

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

} // namespace tarvex::feature
