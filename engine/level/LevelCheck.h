#pragma once
// `fourtowers --check FILE`: loads a level into a throwaway engine and reports what is wrong with it.
#include <string>

namespace ft
{
/// Logs each problem as an error line ("FILE: /json/pointer: what was expected"), or one info line
/// when the level is clean. Returns the process exit code: 0 clean, 1 with problems.
int RunLevelCheck(const std::string& file);
} // namespace ft
