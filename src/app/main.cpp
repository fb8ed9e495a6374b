/*
 * Hands the process's arguments to RunProgram and returns its exit status.
 */
#include "Startup.h"

int main(int argc, char** argv) { return zeb::RunProgram(argc, argv); }
