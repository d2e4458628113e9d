#pragma once

// The program's main block: first-run files, style, data modules, main window, event loop.
int runProgram(int argc, char *argv[]);
