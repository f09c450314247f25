// Blueprint formulas: left-to-right evaluation, number quirks, parameters,
// variables, nesting limits and the typed parameter reads.
#include "Project/Shared/Independent/Blueprint/Shared_Blueprint_Formula.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"

#include <gtest/gtest.h>

#include <string>

namespace shared_blueprint_formula_test
{

constexpr unsigned int kuFormula = Tolva_GetHashID("Formula");

// Stores the text as a Tolva_String. A typed read evaluates such a parameter as a formula, while
// {Name} inside a formula refuses it.
void AddText(Tolva_Blueprint& rxBlueprint, char const* szName, char const* szText)
{
    Tolva_Value xValue;
    xValue.SetValue(Tolva_String(szText));
    rxBlueprint.AddParameter(Tolva_GetHashID(szName), xValue);
}

// The type of the argument picks the stored type: 10.0f gives a float, 4 an int and true a bool.
// The typed reads tell these apart, so the form of a literal matters.
template <class T>
void Add(Tolva_Blueprint& rxBlueprint, char const* szName, T xRaw)
{
    Tolva_Value xValue;
    xValue.SetValue(xRaw);
    rxBlueprint.AddParameter(Tolva_GetHashID(szName), xValue);
}

// Global variables outlive a fixture object, so SetUp registers Speed anew for each test and
// TearDown clears the table. Without the reset a changed value would leak into the next test.
class Shared_Blueprint_FormulaTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Add(m_xBlueprint, "Range", 10.0f);
        Add(m_xBlueprint, "Count", 4);
        AddText(m_xBlueprint, "Name", "abc");
        Shared_Blueprint_Formula::RegisterGlobalVariable(Tolva_GetHashID("Speed"), 1.5f);
    }
    void TearDown() override { Shared_Blueprint_Formula::Test_Reset(); }

    // Parses from the first character at nesting level 0, where a stray ')' is an error, and drops
    // the end position. Without a table, [Name] is looked up among the global variables alone.
    bool Parse(char const* szText, float& rfResult, Shared_Blueprint_Formula::VariableTable* pxVariables = nullptr)
    {
        int iPosition = 0;
        return Shared_Blueprint_Formula::ParseFormula(&m_xBlueprint, szText, rfResult, iPosition, 0, pxVariables);
    }

    Tolva_Blueprint m_xBlueprint;
};

TEST_F(Shared_Blueprint_FormulaTest, FormulasEvaluateLeftToRight)
{
    struct Case
    {
        char const* szText;
        bool bOk;
        float fResult;
    };
    // The running result takes each operator as it comes: "2 + 3 * 4" is 5, then 5 * 4 = 20.
    // Placement decides what a minus does: inside the digits it is skipped ("3-2" is 32), where an
    // operator belongs it subtracts ("0 - 2.5").
    Case const axCases[] = {
        {"", true, 0.0f},
        {"7", true, 7.0f},
        {"(2 + 3) * 4", true, 20.0f},
        {"2 + 3 * 4", true, 20.0f}, // no precedence
        {"10 / 4", true, 2.5f},
        {"2 ^ 3", true, 8.0f},
        {"2 x 3", true, 6.0f},
        {"2 X 3", true, 6.0f},
        {"3-2", true, 32.0f},    // a minus inside a number is skipped
        {"1.2.3", true, 1.23f},  // so is a second point
        {"0 - 2.5", true, -2.5f},
        {"-2 + 5", true, 3.0f},  // a leading minus negates
        {"3 +", true, 3.0f},     // ends after an operator: the result before it
        {"(3", true, 3.0f},      // an unclosed parenthesis closes at the end
        {"((1 + 1) * (2 + 1)) + 1", true, 7.0f},
        {"  4  ", true, 4.0f},
        {")", false, 0.0f},      // a closing parenthesis at the top level
        {"3 + 4)", false, 0.0f},
        {"a", false, 0.0f},
        {"2 2", false, 0.0f},    // an operand where an operator belongs
        {"2 + a", false, 0.0f},
        {"{Range} * 2", true, 20.0f},
        {"{Count} + 1", true, 5.0f}, // an int parameter reads as a float
        {"{Name}", false, 0.0f},     // a text parameter is not a number
        {"{Missing} + 1", false, 0.0f},
        {"[Speed] * 2", true, 3.0f},
        {"[Missing]", false, 0.0f},
    };
    for (Case const& xCase : axCases)
    {
        // A value no row expects, so a parse that reports success without writing its result is
        // caught; even "" must write 0.
        float fResult = -99.0f;
        EXPECT_EQ(xCase.bOk, Parse(xCase.szText, fResult)) << '"' << xCase.szText << '"';
        if (xCase.bOk)
        {
            EXPECT_FLOAT_EQ(xCase.fResult, fResult) << '"' << xCase.szText << '"';
        }
    }
}

TEST_F(Shared_Blueprint_FormulaTest, NestingIsCappedAt32Levels)
{
    // Nested(2) is "((5))". Testing 32 and 33 side by side pins the limit to the exact level.
    auto Nested = [](int iLevels) { return std::string(iLevels, '(') + "5" + std::string(iLevels, ')'); };
    float fResult = 0.0f;
    EXPECT_TRUE(Parse(Nested(32).c_str(), fResult));
    EXPECT_FLOAT_EQ(5.0f, fResult);
    EXPECT_FALSE(Parse(Nested(33).c_str(), fResult));
    EXPECT_FALSE(Parse(Nested(40).c_str(), fResult));
    // Deep nesting of a hostile text fails instead of exhausting the stack.
    EXPECT_FALSE(Parse(std::string(100000, '(').c_str(), fResult));
}

TEST_F(Shared_Blueprint_FormulaTest, ThePositionMovesPastWhatWasRead)
{
    float fResult = 0.0f;
    int iPosition = 0;
    // Level 1 makes the ')' at index 5 the end of this formula instead of an error. The position
    // stops at 6, just behind it, so " + 40" is left for the caller and the result is 1 + 2 = 3.
    char const szText[] = "1 + 2) + 40";
    // As a nested formula: stops after its ')'.
    EXPECT_TRUE(Shared_Blueprint_Formula::ParseFormula(&m_xBlueprint, szText, fResult, iPosition, 1));
    EXPECT_FLOAT_EQ(3.0f, fResult);
    EXPECT_EQ(6, iPosition);
}

// The count lives in the value passed in, not in the function, so each variable using it counts on
// its own. From 0 the calls give 1, 2 and 3, and the third answers false, which fails the formula.
bool ReadCounter(float& rfValue)
{
    rfValue += 1.0f;
    return rfValue < 3.0f;
}

TEST_F(Shared_Blueprint_FormulaTest, VariablesComeFromTheCallersTableThenTheGlobalOne)
{
    Shared_Blueprint_Formula::VariableTable xLocal;
    // Hides the global Speed of 1.5: the sum is 10 + 1 = 11, where the global one would give 2.5.
    xLocal.Insert(Tolva_GetHashID("Speed"))->m_fValue = 10.0f;
    Shared_Blueprint_Formula::Variable* pxCounter = xLocal.Insert(Tolva_GetHashID("Counter"));
    pxCounter->m_xCallback.SetCallback(Tolva_Callback_Void<bool, float&>(&ReadCounter));
    float fResult = 0.0f;
    EXPECT_TRUE(Parse("[Speed] + 1", fResult, &xLocal));
    EXPECT_FLOAT_EQ(11.0f, fResult);
    // The callback fills the value: 1, then 2, then 3 with a false answer.
    EXPECT_TRUE(Parse("[Counter] + [Counter]", fResult, &xLocal));
    EXPECT_FLOAT_EQ(3.0f, fResult);
    EXPECT_FALSE(Parse("[Counter]", fResult, &xLocal));

    // Registering again replaces; unregistering twice answers false.
    Shared_Blueprint_Formula::RegisterGlobalVariable(Tolva_GetHashID("Speed"), 4.0f);
    EXPECT_TRUE(Parse("[Speed]", fResult));
    EXPECT_FLOAT_EQ(4.0f, fResult);
    Shared_Blueprint_Formula::RegisterGlobalVariable(Tolva_GetHashID("Counted"),
                                                     Tolva_Callback_Void<bool, float&>(&ReadCounter));
    EXPECT_TRUE(Parse("[Counted]", fResult));
    EXPECT_FLOAT_EQ(1.0f, fResult);
    EXPECT_TRUE(Shared_Blueprint_Formula::UnregisterGlobalVariable(Tolva_GetHashID("Counted")));
    EXPECT_FALSE(Shared_Blueprint_Formula::UnregisterGlobalVariable(Tolva_GetHashID("Counted")));
}

TEST_F(Shared_Blueprint_FormulaTest, TypedReadsTakeTheirTypeOrAFormula)
{
    AddText(m_xBlueprint, "Half", "2.5");
    AddText(m_xBlueprint, "MinusHalf", "0 - 2.5");
    AddText(m_xBlueprint, "Broken", "2 +* 3");
    // The product is about 1e15, far above the 2147483647 a 32-bit int can hold.
    AddText(m_xBlueprint, "Huge", "99999 * 99999 * 99999");
    AddText(m_xBlueprint, "Doubled", "{Range} * 2");
    Add(m_xBlueprint, "Flag", true);
    using F = Shared_Blueprint_Formula;
    auto H = [](char const* sz) { return Tolva_GetHashID(sz); };

    // The default is -1 and no successful read in this test yields it, so -1 means the read was
    // refused.
    EXPECT_EQ(3, F::GetParameterAsInt(&m_xBlueprint, H("Half"), -1)); // halves away from zero
    EXPECT_EQ(-3, F::GetParameterAsInt(&m_xBlueprint, H("MinusHalf"), -1));
    EXPECT_EQ(4, F::GetParameterAsInt(&m_xBlueprint, H("Count"), -1));
    EXPECT_EQ(20, F::GetParameterAsInt(&m_xBlueprint, H("Doubled"), -1));
    // A stored number must already have the asked type, while the result of a text formula is
    // rounded: Range itself is refused, yet "{Range} * 2" gives 20.
    EXPECT_EQ(-1, F::GetParameterAsInt(&m_xBlueprint, H("Range"), -1)); // a float is not an int
    EXPECT_EQ(-1, F::GetParameterAsInt(&m_xBlueprint, H("Broken"), -1));
    EXPECT_EQ(-1, F::GetParameterAsInt(&m_xBlueprint, H("Huge"), -1)); // beyond the int range
    EXPECT_EQ(-1, F::GetParameterAsInt(&m_xBlueprint, H("Flag"), -1));
    EXPECT_EQ(-1, F::GetParameterAsInt(&m_xBlueprint, H("Missing"), -1));
    EXPECT_EQ(-1, F::GetParameterAsInt(nullptr, H("Count"), -1));

    EXPECT_FLOAT_EQ(10.0f, F::GetParameterAsFloat(&m_xBlueprint, H("Range"), -1.0f));
    EXPECT_FLOAT_EQ(2.5f, F::GetParameterAsFloat(&m_xBlueprint, H("Half"), -1.0f));
    EXPECT_FLOAT_EQ(20.0f, F::GetParameterAsFloat(&m_xBlueprint, H("Doubled"), -1.0f));
    EXPECT_FLOAT_EQ(-1.0f, F::GetParameterAsFloat(&m_xBlueprint, H("Count"), -1.0f)); // an int gives the default
    EXPECT_FLOAT_EQ(-1.0f, F::GetParameterAsFloat(&m_xBlueprint, H("Broken"), -1.0f));
    EXPECT_FLOAT_EQ(-1.0f, F::GetParameterAsFloat(&m_xBlueprint, H("Missing"), -1.0f));
}

} // namespace shared_blueprint_formula_test
