/*
 * Parses the command line and hands the options to RunGame, whose result becomes the exit code;
 * bad arguments end with 2, a help request with 0.
 */
#include "app/CommandLine.h"
#include "app/Game.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = ft::ParseCommandLine(args, error);
    if (!options)
    {
        std::fprintf(stderr, "fourtowers: %s; %s\n", error.c_str(), ft::UsageLine());
        return 2;
    }
    if (options->help)
    {
        std::fputs(ft::HelpText().c_str(), stdout);
        return 0;
    }
    return ft::RunGame(*options);
}
