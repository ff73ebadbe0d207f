/*
 * Passes the arguments and standard streams to runHoldpoint, whose result becomes the exit code.
 */
#include <iostream>

#include "app/CommandLine.h"

int main(int argc, char** argv) { return runHoldpoint(argc, argv, std::cout, std::cerr); }
