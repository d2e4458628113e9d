/*
 * Hands the command line to runProgram and returns its exit code.
 */
#include "core/shell/startup.h"

int main(int argc, char *argv[])
{
    return runProgram(argc, argv);
}
