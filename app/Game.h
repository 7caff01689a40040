#pragma once
#include "app/CommandLine.h"

namespace ft
{
/// Runs the game as the options say; returns the process exit code.
int RunGame(const Options& options);
} // namespace ft
