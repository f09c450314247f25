/*
 * Builds a token's value list from a first value of one of several types: the constructors store
 * the flag, wrap the argument in a Tolva_Value and pass it to Add, which appends a copy.
 */
#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_StringToken.h"

#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"

namespace
{
// T is deduced from the argument, so the SetValue overload for that exact type is chosen.
template <typename T>
Tolva_Value MakeValue(T xValue)
{
    Tolva_Value xOut;
    xOut.SetValue(xValue);
    return xOut;
}
} // namespace

Shared_GUIMenu_StringToken::Shared_GUIMenu_StringToken(Tolva_Value const& rxValue, bool bFlag) : m_bFlag(bFlag)
{
    Add(rxValue);
}
Shared_GUIMenu_StringToken::Shared_GUIMenu_StringToken(float fValue, bool bFlag) : m_bFlag(bFlag) { Add(MakeValue(fValue)); }
Shared_GUIMenu_StringToken::Shared_GUIMenu_StringToken(int iValue, bool bFlag) : m_bFlag(bFlag) { Add(MakeValue(iValue)); }
Shared_GUIMenu_StringToken::Shared_GUIMenu_StringToken(bool bValue, bool bFlag) : m_bFlag(bFlag) { Add(MakeValue(bValue)); }
Shared_GUIMenu_StringToken::Shared_GUIMenu_StringToken(unsigned int uValue, bool bFlag) : m_bFlag(bFlag)
{
    Add(MakeValue(uValue));
}
Shared_GUIMenu_StringToken::Shared_GUIMenu_StringToken(Tolva_String const& rxValue, bool bFlag) : m_bFlag(bFlag)
{
    Tolva_Value xValue;
    xValue.SetValue(rxValue);
    Add(xValue);
}
// Needed beside the Tolva_String overload: a string literal would otherwise convert to bool, a
// built-in conversion that wins over a class's constructor.
Shared_GUIMenu_StringToken::Shared_GUIMenu_StringToken(char const* szValue, bool bFlag)
    : Shared_GUIMenu_StringToken(Tolva_String(szValue), bFlag)
{
}
Shared_GUIMenu_StringToken::Shared_GUIMenu_StringToken(wchar_t const* wszValue, bool bFlag) : m_bFlag(bFlag)
{
    char acText[64];
    Tolva_StringUtil::UTF16ToUTF8(wszValue, acText, sizeof acText);
    Tolva_Value xValue;
    xValue.SetValue(Tolva_String(acText));
    Add(xValue);
}

// Appends a copy, so the caller's value is left as it was.
void Shared_GUIMenu_StringToken::Add(Tolva_Value const& rxValue) { m_xValues.PushBack(Tolva_Value(rxValue)); }
