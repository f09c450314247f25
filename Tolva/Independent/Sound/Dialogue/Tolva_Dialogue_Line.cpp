/*
 * Holds one spoken line and picks its text by language, falling back to a default text.
 */
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Line.h"

#include "Tolva/Independent/Core/Tolva_LocalisedText.h"

Tolva_Dialogue_Line::Tolva_Dialogue_Line(char const* szName)
{
    // For the name "a" this hashes "sounds/dialogue/english/a.wav" piece by piece; a null name
    // counts as empty.
    unsigned int uStream = Tolva_ConcatenateHashID(Tolva_GetHashID("sounds/dialogue/english/"), szName ? szName : "");
    m_uStreamHash = Tolva_ConcatenateHashID(uStream, ".wav");
    m_uNameHash = Tolva_GetHashID(szName ? szName : "");
}

wchar_t const* Tolva_Dialogue_Line::GetTextForLanguage(int iLanguage) const
{
    // The first matching entry decides, even an empty one, which gives null rather than the
    // default.
    for (LanguageText const& rxText : m_xLanguageTexts)
        if (rxText.m_iLanguage == iLanguage)
            return rxText.m_xText.empty() ? nullptr : rxText.m_xText.c_str();
    return m_xDefaultText.empty() ? nullptr : m_xDefaultText.c_str();
}

wchar_t const* Tolva_Dialogue_Line::GetText() const
{
    return GetTextForLanguage(static_cast<int>(Tolva_LocalisedText::GetCurrentLanguage()));
}

wchar_t const* Tolva_Dialogue_Line::GetTextForCurrentLanguage() const
{
    wchar_t const* pwText = GetText();
    // Catches that empty entry and tries the default text.
    return pwText ? pwText : (m_xDefaultText.empty() ? nullptr : m_xDefaultText.c_str());
}
