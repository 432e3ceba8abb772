/*
 * Each key has two halves here: the handler hands its Op to press, which tests the connection and
 * starts the worker, and the worker hands the same Op to work.
 */
#include "classic/keys.h"

#include "classic/operations.h"

namespace tarvex::classic {

using operations::Op;

void backkey()
{
    press(Op::Backkey);
}
void homekey()
{
    press(Op::Homekey);
}
void applistkey()
{
    press(Op::Applistkey);
}
void powerkey()
{
    press(Op::Powerkey);
}

void nowbackkey()
{
    work(Op::Backkey);
}
void nowhomekey()
{
    work(Op::Homekey);
}
void nowapplistkey()
{
    work(Op::Applistkey);
}
void nowpowerkey()
{
    work(Op::Powerkey);
}

} // namespace tarvex::classic
