// Comparisons of the agent's user variables of each type, and a variable slot that does not exist.
#include "TriggerTestKit.h"

#include "ai/behaviours/CheckVariableTrigger.h"

#include <gtest/gtest.h>

namespace ft::aitest
{
namespace
{
struct CheckVariableTest : TriggerFixture
{
    CheckVariableTrigger& check = Probe<CheckVariableTrigger>();
};

TEST_F(CheckVariableTest, ComparesEachTypeOfVariable)
{
    Start();
    using T = NovraVariable::VarType;
    using C = CheckVariableTrigger::CheckCondition;
    struct Case
    {
        const char* name;
        T type;
        // Variables keep their value as text, whatever their type, so each row also tests how that
        // text is parsed.
        const char* text;
        C condition;
        // Read only for the numeric types; boolean rows are decided by `flag` alone. "boolean
        // ignores numValue" passes 100 with GreaterThan and still fires, because False matches
        // false.
        int number;
        bool flag;
        bool fires;
    } const cases[] = {
        {"float below", T::Float, "2.5", C::LessThan, 3, false, true},
        {"float above", T::Float, "2.5", C::GreaterThan, 2, false, true},
        {"float not above", T::Float, "2.5", C::GreaterThan, 3, false, false},
        {"float not equal", T::Float, "2.5", C::EqualTo, 2, false, false},
        {"float equal", T::Float, "3", C::EqualTo, 3, false, true},
        {"float not below itself", T::Float, "3", C::LessThan, 3, false, false},
        {"negative float", T::Float, "-0.5", C::LessThan, 0, false, true},
        {"integer read as a decimal: 3.5 < 4", T::Integer, "3.5", C::LessThan, 4, false, true},
        {"integer 3.5 is not 3", T::Integer, "3.5", C::EqualTo, 3, false, false},
        {"integer above", T::Integer, "7", C::GreaterThan, 5, false, true},
        {"integer text that does not parse reads 0", T::Integer, "lots", C::EqualTo, 0, false, true},
        {"boolean True is true", T::Boolean, "True", C::EqualTo, 0, true, true},
        {"boolean true is true", T::Boolean, "true", C::LessThan, 0, true, true},
        {"boolean TRUE is not true", T::Boolean, "TRUE", C::EqualTo, 0, false, true},
        {"boolean False against true", T::Boolean, "False", C::EqualTo, 0, true, false},
        {"boolean ignores numValue", T::Boolean, "False", C::GreaterThan, 100, false, true},
    };
    // Slot 0 is a decoy. If the trigger read it instead of slot 1, its 100 would break rows such
    // as "float below", where 2.5 < 3 holds but 100 < 3 does not.
    agent.fsm.userVariables = {NovraVariable("Other", T::Float, "100"), NovraVariable()};
    check.varIndex = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The slot is replaced as a whole for each row while varIndex stays at 1, so the trigger
        // has to look the variable up at every check.
        agent.fsm.userVariables[1] = NovraVariable("Checked", c.type, c.text);
        check.checkCondition = c.condition;
        check.numValue = c.number;
        check.boolValue = c.flag;
        EXPECT_EQ(Fires(check), c.fires);
    }
    // Called directly, since a check through Fires always has an agent: without one the answer is
    // false.
    EXPECT_FALSE(check.CheckCount(nullptr));
}

TEST_F(CheckVariableTest, AMissingVariableNeverFiresAndIsReportedOnce)
{
    agent.agentObject.name = "Grunt";
    Start();
    // Index 0 is the valid control. With two variables, 2 is the first index past the end and -1
    // lies before the beginning.
    for (const int index : {0, 2, -1})
    {
        SCOPED_TRACE(index);
        agent.fsm.userVariables = {NovraVariable("Alarm", NovraVariable::VarType::Boolean, "False"),
                                   NovraVariable("Count", NovraVariable::VarType::Integer, "0")};
        check.varIndex = index;
        check.invertResult = false;
        const bool valid = index == 0;
        EXPECT_EQ(Fires(check), valid) << "Alarm is False, as boolValue wants";
        check.invertResult = true;
        // Both kinds of index give false here for different reasons: for 0 a true comparison is
        // turned round, while for 2 and -1 there is nothing to compare and inversion is not
        // applied.
        EXPECT_FALSE(Fires(check)) << (valid ? "inverted" : "not even inverted");
    }
    // Indices 2 and -1 are each checked plain and inverted, four failures in all, yet one warning
    // is logged for the agent.
    EXPECT_EQ(h.log.Count(LogLevel::Warning, "agent 'Grunt'"), 1);
    // The one warning names index 2, the first bad index met, so the later -1 does not bring a
    // second report.
    EXPECT_EQ(h.log.Count(LogLevel::Warning, "'varIndex' 2 is outside"), 1);
}
} // namespace
} // namespace ft::aitest
