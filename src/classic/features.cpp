/*
 * Maps each feature's handler to press() and its worker to work() under one Op, which the two
 * functions of a feature must share.
 */
#include "classic/features.h"

#include "classic/operations.h"

namespace tarvex::classic {

using operations::Op;

void installapp()
{
    press(Op::Install);
}
void pushfile()
{
    press(Op::Push);
}
void nonmarketapp()
{
    press(Op::Nonmarket);
}
void opensetting()
{
    press(Op::Opensetting);
}

void nowinstallapp(const QString &apkfile)
{
    work(Op::Install, apkfile);
}
void nowpushfile(const QString &pullfile)
{
    work(Op::Push, pullfile);
}
void nownonmarketapp()
{
    work(Op::Nonmarket);
}
void nowopensetting()
{
    work(Op::Opensetting);
}

} // namespace tarvex::classic
