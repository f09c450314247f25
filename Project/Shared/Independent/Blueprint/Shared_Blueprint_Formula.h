#pragma once
// Shared_Blueprint_Formula: reads a blueprint parameter that holds either a
// number or a text formula over numbers, other parameters of the blueprint
// ({Name}) and named variables ([Name]).
//
//   float fRange = Shared_Blueprint_Formula::GetParameterAsFloat(pxBP, Tolva_GetHashID("Range"), 10.0f);
//
// Formulas have no operator precedence: operators apply strictly from left
// to right ("2 + 3 * 4" is 20) and parentheses group. Operators: + - * x X /
// and ^ (power). A '-' or '.' inside a number is skipped, so "3-2" reads as
// 32 and a minus between two operands needs a space before it; a leading '-'
// negates the number. A formula ending after an operator keeps the result
// before it ("3 +" is 3); an unclosed '(' closes at the end of the text.
// Parentheses nest at most kiMaxDepth deep; deeper formulas fail.
//
// Variables are looked up in the caller's table (when given), then in the
// global table. A variable with a callback answers what the callback fills.
//
// Threads: evaluation reads the global table and may run on any thread;
// registering and unregistering global variables is main-thread only.
#include "Tolva/Independent/Collections/Tolva_ManagedHashTable.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"

class Tolva_Blueprint;

class Shared_Blueprint_Formula
{
public:
    static constexpr int kiMaxDepth = 32;

    struct Variable
    {
        typedef Tolva_Callback_Base_1Arg<bool, float&> Callback;

        // With no callback: the stored value, true. Otherwise the callback's
        // answer; it fills the value, which is handed out.
        bool GetValue(float& rfOut);

        Tolva_Callback_Wrapper<bool, float&> m_xCallback;
        float m_fValue = 0.0f;
    };
    typedef Tolva_ManagedHashTable<Variable> VariableTable;

    // A float parameter's value; a text parameter's formula result (the
    // default when it fails). Any other type, or none, gives the default.
    static float GetParameterAsFloat(Tolva_Blueprint const* pxBlueprint, unsigned int uParamHash, float fDefault,
                                     VariableTable* pxVariables = nullptr);
    // An int parameter's value; a text parameter's formula result to the
    // nearest integer, halves away from zero. Otherwise the default.
    static int GetParameterAsInt(Tolva_Blueprint const* pxBlueprint, unsigned int uParamHash, int iDefault,
                                 VariableTable* pxVariables = nullptr);
    // Evaluates szText from riPosition, which moves past what was read (past
    // the ')' that ends a nested formula). False when the formula is malformed,
    // names a missing or non-numeric parameter or a missing variable, or
    // nests deeper than kiMaxDepth.
    static bool ParseFormula(Tolva_Blueprint const* pxBlueprint, char const* szText, float& rfResult, int& riPosition,
                             int iDepth = 0, VariableTable* pxVariables = nullptr);

    // Adds a global variable, replacing one of the same name.
    static void RegisterGlobalVariable(unsigned int uNameHash, Variable::Callback const& xCallback);
    static void RegisterGlobalVariable(unsigned int uNameHash, float fValue);
    // False when there is none of that name.
    static bool UnregisterGlobalVariable(unsigned int uNameHash);

    // The global variable of that name, or null.
    static Variable* FindGlobalVariable(unsigned int uNameHash) { return s_xGlobalVariables.Find(uNameHash); }
    // Forgets every global variable.
    static void Test_Reset() { s_xGlobalVariables.Reset(); }

private:
    static VariableTable s_xGlobalVariables;
};
