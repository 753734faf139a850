/*
 * Passes the arguments, program name first, and the standard streams to RunCommandLine, whose
 * result becomes the exit code.
 */
#include "app/CommandLine.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    return zarn::RunCommandLine(args, std::cin, std::cout, std::cerr);
}
