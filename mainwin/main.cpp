/*
 * Hands the command line to runHarunire and returns its result.
 */
#include "harunireprogram.h"

int main(int argc, char **argv)
{
    return mainwin::runHarunire(argc, argv);
}
