#include "run.h"

int main(int argc, char **argv)
{
    return tarvex::run::run(argc, argv);
}
