/*
 * Evaluates formula text in one pass, with no token list or tree. ParseFormula alternates between
 * expecting an operand and an operator, folds each finished operand into the running result
 * through Apply, and calls itself for parentheses with a shared text position. Names are hashed
 * while they are read and resolved at their closing bracket. The getters return a number of their
 * own type directly, run the parser on text, and otherwise give the caller's default. Global
 * variables sit in one static table, which registration changes and name lookup consults last.
 */
#include "Project/Shared/Independent/Blueprint/Shared_Blueprint_Formula.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"

#include <cmath>

Shared_Blueprint_Formula::VariableTable Shared_Blueprint_Formula::s_xGlobalVariables(4u, 4u);

namespace Shared_Blueprint_Formula_Local
{
namespace
{
enum TokenType : int
{
    TOKEN_OPERATOR = 1,
    TOKEN_NUMBER = 2,
    TOKEN_OPEN = 3,
    TOKEN_PARAMETER = 4,
    TOKEN_VARIABLE = 5,
    TOKEN_OTHER = 6,
};

// The first matching class wins: with operators allowed '-' is an operator.
TokenType GetTokenTypeByCharacter(char c, bool bOperatorsAllowed)
{
    // The parser allows operators just after a finished operand. Where an operand is due, '-'
    // falls through to the number test and becomes a sign.
    if (bOperatorsAllowed &&
        (c == '*' || c == '+' || c == '-' || c == '/' || c == 'X' || c == '^' || c == 'x'))
        return TOKEN_OPERATOR;
    if (c == '-' || c == '.' || (c >= '0' && c <= '9'))
        return TOKEN_NUMBER;
    if (c == '(')
        return TOKEN_OPEN;
    if (c == '{')
        return TOKEN_PARAMETER;
    if (c == '[')
        return TOKEN_VARIABLE;
    return TOKEN_OTHER;
}

bool IsNumberCharacter(char c)
{
    // Operators are not allowed here, so '-' and '.' count as part of a number and do not end it.
    return GetTokenTypeByCharacter(c, false) == TOKEN_NUMBER;
}

enum ParserState : int
{
    STATE_OPERAND,
    STATE_NUMBER,
    STATE_OPERATOR,
    STATE_PARAMETER,
    STATE_VARIABLE,
};

// Builds a number from its characters without a buffer. For "-2.5": '-' sets the sign, '2' gives
// 2, '.' moves to fraction digit 1, '5' adds 5 * 0.1, and Get negates 2.5 to -2.5.
struct Parser_Number
{
    bool m_bStarted = false;
    char m_cSign = 0;
    float m_fValue = 0.0f;
    int m_iDecimalPosition = 0; // 0: integer part; k: the k-th fraction digit comes next

    void Add(char c)
    {
        if (c == '-')
        {
            // A sign counts only as the first character; m_bStarted is set by whatever character
            // came before.
            if (!m_bStarted)
                m_cSign = '-';
        }
        else if (c == '.')
        {
            // A second '.' changes nothing, so "1.2.3" reads as 1.23.
            if (m_iDecimalPosition == 0)
                m_iDecimalPosition = 1;
        }
        else if (m_iDecimalPosition == 0)
        {
            m_fValue = m_fValue * 10.0f + static_cast<float>(c - '0');
        }
        else
        {
            m_fValue += static_cast<float>(c - '0') * std::pow(0.1f, static_cast<float>(m_iDecimalPosition));
            ++m_iDecimalPosition;
        }
        m_bStarted = true;
    }
    float Get() const { return m_cSign == '-' ? -m_fValue : m_fValue; }
};

float Apply(char cOperator, float fLeft, float fRight)
{
    switch (cOperator)
    {
    case '+':
        return fLeft + fRight;
    case '-':
        return fLeft - fRight;
    case '*':
    case 'x':
    case 'X':
        return fLeft * fRight;
    case '/':
        return fLeft / fRight;
    case '^':
        return std::pow(fLeft, fRight);
    // The parser passes only '+' or a character that was classed as an operator, so it does not
    // reach this case.
    default:
        return fLeft;
    }
}

// The numeric parameter named between braces, as a float.
bool ReadParameter(Tolva_Blueprint const* pxBlueprint, unsigned int uNameHash, float& rfOut)
{
    // Text parameters are refused, not evaluated, so one formula cannot pull in another and
    // parameters cannot refer to each other in a circle. A failure here fails the whole formula.
    Tolva_Value const* pxValue = pxBlueprint ? pxBlueprint->GetParameterValueByHashID(uNameHash) : nullptr;
    if (!pxValue)
        return false;
    if (pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_INT)
        rfOut = static_cast<float>(pxValue->GetInt());
    else if (pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT)
        rfOut = pxValue->GetFloat();
    else
        return false;
    return true;
}

bool ReadVariable(Shared_Blueprint_Formula::VariableTable* pxVariables, unsigned int uNameHash, float& rfOut)
{
    // A variable in the caller's table hides a global one of the same name. If its callback then
    // reports false, the formula fails; the global table is not tried as a second choice.
    Shared_Blueprint_Formula::Variable* pxVariable = pxVariables ? pxVariables->Find(uNameHash) : nullptr;
    if (!pxVariable)
        pxVariable = Shared_Blueprint_Formula::FindGlobalVariable(uNameHash);
    return pxVariable && pxVariable->GetValue(rfOut);
}

// One lookup serves both needs: the value goes out through rpxValue for the caller's type check,
// and the text is returned, or null when there is none.
char const* GetFormulaText(Tolva_Blueprint const* pxBlueprint, unsigned int uParamHash, Tolva_Value const*& rpxValue)
{
    rpxValue = pxBlueprint ? pxBlueprint->GetParameterValueByHashID(uParamHash) : nullptr;
    Tolva_String const* pxText = rpxValue ? rpxValue->GetString() : nullptr;
    return pxText ? pxText->c_str() : nullptr;
}
} // namespace
} // namespace Shared_Blueprint_Formula_Local

bool Shared_Blueprint_Formula::Variable::GetValue(float& rfOut)
{
    if (m_xCallback.IsNull())
    {
        rfOut = m_fValue;
        return true;
    }
    // The callback receives the stored value by reference, so what it writes stays in the
    // variable. If it writes nothing, the previous value is handed out. rfOut is set even when the
    // answer is false.
    bool const bResult = m_xCallback.Execute(m_fValue);
    rfOut = m_fValue;
    return bResult;
}

// Works as a left fold: "2 + 3 * 4" runs 0 + 2 = 2, 2 + 3 = 5, 5 * 4 = 20. On failure rfResult may
// hold a partial result, so callers must check the return value first.
bool Shared_Blueprint_Formula::ParseFormula(Tolva_Blueprint const* pxBlueprint, char const* szText, float& rfResult,
                                            int& riPosition, int iDepth, VariableTable* pxVariables)
{
    using namespace Shared_Blueprint_Formula_Local;
    rfResult = 0.0f;
    if (!szText || iDepth > kiMaxDepth)
        return false;
    // A pending '+' on a result of 0 lets the first operand take the same path as the later ones.
    char cPending = '+';
    ParserState eState = STATE_OPERAND;
    Parser_Number xNumber;
    unsigned int uNameHash = 0;
    for (char c = szText[riPosition]; c != '\0'; c = szText[riPosition])
    {
        // Advancing before the character is handled makes szText[riPosition] the lookahead below,
        // and lets a nested call start just after its '('.
        ++riPosition;
        // Spaces are dropped in names too, so "{My Name}" is hashed as "MyName".
        if (c == ' ')
            continue;
        // Closes the nested call that is running. At depth 0 there is nothing to close and the
        // formula fails. "()" yields 0.
        if (c == ')')
            return iDepth > 0;
        bool bOperand = false;
        float fOperand = 0.0f;
        switch (eState)
        {
        case STATE_OPERAND:
            switch (GetTokenTypeByCharacter(c, false))
            {
            case TOKEN_NUMBER:
                xNumber = Parser_Number();
                xNumber.Add(c);
                eState = STATE_NUMBER;
                break;
            case TOKEN_OPEN:
                // The nested call leaves riPosition behind its ')', so this loop resumes there
                // with the group's result as one operand. The outermost call is depth 0, so 32
                // nested groups pass and the 33rd fails.
                if (iDepth + 1 > kiMaxDepth ||
                    !ParseFormula(pxBlueprint, szText, fOperand, riPosition, iDepth + 1, pxVariables))
                    return false;
                bOperand = true;
                break;
            case TOKEN_PARAMETER:
                uNameHash = 0;
                eState = STATE_PARAMETER;
                break;
            case TOKEN_VARIABLE:
                uNameHash = 0;
                eState = STATE_VARIABLE;
                break;
            default:
                return false;
            }
            break;
        case STATE_NUMBER:
            // Only number characters arrive here, because the lookahead below leaves this state
            // before any other character is read.
            xNumber.Add(c);
            break;
        case STATE_OPERATOR:
            if (GetTokenTypeByCharacter(c, true) != TOKEN_OPERATOR)
                return false;
            cPending = c;
            eState = STATE_OPERAND;
            break;
        case STATE_PARAMETER:
        case STATE_VARIABLE:
        {
            char const cOpen = eState == STATE_PARAMETER ? '{' : '[';
            char const cClose = eState == STATE_PARAMETER ? '}' : ']';
            if (c == cClose)
            {
                if (eState == STATE_PARAMETER ? !ReadParameter(pxBlueprint, uNameHash, fOperand)
                                              : !ReadVariable(pxVariables, uNameHash, fOperand))
                    return false;
                bOperand = true;
            }
            else if (c != cOpen)
            {
                // An opening bracket repeated inside a name is skipped, so "{{A}" names the same
                // parameter as "{A}".
                uNameHash = Tolva_ConcatenateHashID(uNameHash, c);
            }
            break;
        }
        }
        // Looks ahead so that a number ends on its own last character. This also completes a
        // one-digit number in the pass that started it, and a number at the end of the text, where
        // the loop would otherwise stop before applying it.
        if (eState == STATE_NUMBER && !IsNumberCharacter(szText[riPosition]))
        {
            fOperand = xNumber.Get();
            bOperand = true;
        }
        if (bOperand)
        {
            rfResult = Apply(cPending, rfResult, fOperand);
            eState = STATE_OPERATOR;
        }
    }
    // Empty text arrives here as well and succeeds with 0, so the getters return 0 for it, not the
    // default.
    return true;
}

float Shared_Blueprint_Formula::GetParameterAsFloat(Tolva_Blueprint const* pxBlueprint, unsigned int uParamHash,
                                                    float fDefault, VariableTable* pxVariables)
{
    Tolva_Value const* pxValue = nullptr;
    char const* szText = Shared_Blueprint_Formula_Local::GetFormulaText(pxBlueprint, uParamHash, pxValue);
    // The type is checked before the text, so a plain number skips the parser.
    if (pxValue && pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT)
        return pxValue->GetFloat();
    float fResult = 0.0f;
    int iPosition = 0;
    if (szText && ParseFormula(pxBlueprint, szText, fResult, iPosition, 0, pxVariables))
        return fResult;
    return fDefault;
}

int Shared_Blueprint_Formula::GetParameterAsInt(Tolva_Blueprint const* pxBlueprint, unsigned int uParamHash,
                                                int iDefault, VariableTable* pxVariables)
{
    Tolva_Value const* pxValue = nullptr;
    char const* szText = Shared_Blueprint_Formula_Local::GetFormulaText(pxBlueprint, uParamHash, pxValue);
    if (pxValue && pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_INT)
        return pxValue->GetInt();
    float fResult = 0.0f;
    int iPosition = 0;
    if (!szText || !ParseFormula(pxBlueprint, szText, fResult, iPosition, 0, pxVariables))
        return iDefault;
    // The cast truncates toward zero, so half is added away from zero first: 2.5 becomes 3.0 and
    // gives 3, -2.5 becomes -3.0 and gives -3.
    float const fRounded = fResult > 0.0f ? fResult + 0.5f : fResult - 0.5f;
    // Out of the int range (or not a number) the conversion would be undefined.
    if (!(fRounded > -2147483648.0f && fRounded < 2147483648.0f))
        return iDefault;
    return static_cast<int>(fRounded);
}

void Shared_Blueprint_Formula::RegisterGlobalVariable(unsigned int uNameHash, Variable::Callback const& xCallback)
{
    // Erasing first drops what an earlier registration stored. When Insert returns null, the name
    // is left unregistered.
    s_xGlobalVariables.Erase(uNameHash);
    if (Variable* pxVariable = s_xGlobalVariables.Insert(uNameHash))
        pxVariable->m_xCallback.SetCallback(xCallback);
}

void Shared_Blueprint_Formula::RegisterGlobalVariable(unsigned int uNameHash, float fValue)
{
    // The old entry has to go: GetValue prefers a callback, so one left in place would hide the
    // new value.
    s_xGlobalVariables.Erase(uNameHash);
    if (Variable* pxVariable = s_xGlobalVariables.Insert(uNameHash))
        pxVariable->m_fValue = fValue;
}

bool Shared_Blueprint_Formula::UnregisterGlobalVariable(unsigned int uNameHash)
{
    return s_xGlobalVariables.Erase(uNameHash);
}
