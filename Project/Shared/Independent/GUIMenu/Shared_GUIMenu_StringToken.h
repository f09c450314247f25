#pragma once
// Shared_GUIMenu_StringToken: a list of values with a flag, made from one
// first value; Add appends more.
//
//   Shared_GUIMenu_StringToken xToken(3, false);
//   xToken.Add(xValue);
//
// Threads: a plain value.
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Collections/Tolva_Collection_LinkedList.h"

class Tolva_String;

class Shared_GUIMenu_StringToken
{
public:
    Shared_GUIMenu_StringToken(Tolva_Value const& rxValue, bool bFlag);
    Shared_GUIMenu_StringToken(float fValue, bool bFlag);
    Shared_GUIMenu_StringToken(int iValue, bool bFlag);
    Shared_GUIMenu_StringToken(bool bValue, bool bFlag);
    Shared_GUIMenu_StringToken(unsigned int uValue, bool bFlag);
    Shared_GUIMenu_StringToken(Tolva_String const& rxValue, bool bFlag);
    Shared_GUIMenu_StringToken(char const* szValue, bool bFlag);
    // Converted to UTF-8 through 64 bytes (longer text is cut).
    Shared_GUIMenu_StringToken(wchar_t const* wszValue, bool bFlag);

    void Add(Tolva_Value const& rxValue);

    Tolva_Collection_LinkedList<Tolva_Value> const& GetValues() const { return m_xValues; }
    bool GetFlag() const { return m_bFlag; }

private:
    Tolva_Collection_LinkedList<Tolva_Value> m_xValues;
    bool m_bFlag;
};
