#pragma once
// What the inspector shows of one agent, as key and value texts: the on-screen panel and the
// command line's "inspect:" lines read the same fields. Worked out only when asked.
#include <string>
#include <vector>

namespace ft
{
class ExplainLog;
class Novras;

struct InspectField
{
    std::string key;
    std::string value;
};

/// Name, state and time in it, previous state, the last switch's trigger and its numbers, health,
/// variables, destination, and what the sight line to the nearest target in view meets.
std::vector<InspectField> InspectAgent(Novras& fsm, const ExplainLog* log);
/// "inspect: key=value ...", values with spaces in quotes.
std::string InspectLine(const std::vector<InspectField>& fields);
} // namespace ft
