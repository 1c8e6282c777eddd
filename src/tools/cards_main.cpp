/*
 * Entry point: hands the arguments after the program name to RunCards.
 */
#include "tools/cards.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return kav::RunCards(args, std::cout, std::cerr);
}
