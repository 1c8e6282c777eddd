/*
 * Hands the arguments and standard streams to RunSolve and returns its exit status.
 */
#include "tools/solve.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return kav::RunSolve(args, std::cin, std::cout, std::cerr);
}
