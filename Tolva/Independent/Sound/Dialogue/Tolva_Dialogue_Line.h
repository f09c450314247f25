#pragma once
// Tolva_Dialogue_Line: one spoken line: who speaks it, the sound its voice
// plays, its animations, duration and its text per language. Kept by
// Tolva_Dialogue_Storage under the name hash; filled by the "DLLN" chunk
// (Tolva_Chunk_Dialogue_Line).
//
// Threads: filled by the thread that loads archives; read afterwards.
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <string>
#include <vector>

class Tolva_Dialogue_Line
{
public:
    struct LanguageText
    {
        int m_iLanguage = 0;
        std::wstring m_xText; // empty: no text
    };
    static constexpr unsigned int kuDefaultTemplateHash = Tolva_GetHashID("Default");

    // A new line's stream is "sounds/dialogue/english/<name>.wav" (the data
    // then replaces it).
    explicit Tolva_Dialogue_Line(char const* szName = "");

    // The text of the language's entry; the default text when the line has
    // no entry for it (or no language texts at all). Null for no text.
    wchar_t const* GetTextForLanguage(int iLanguage) const;
    // The same for the current language.
    wchar_t const* GetText() const;
    wchar_t const* GetTextForCurrentLanguage() const;

    unsigned int m_uCharacterHash = 0;
    std::wstring m_xDefaultText; // empty: no text
    unsigned int m_uStreamHash = 0;
    unsigned int m_uFaceAnimationHash = 0;
    unsigned int m_uBodyAnimationHash = 0;
    float m_fDuration = 0.0f;
    bool m_bKeptFlag = false; // carried by the data; not consulted
    std::vector<LanguageText> m_xLanguageTexts;
    unsigned int m_uTemplateHash = kuDefaultTemplateHash;
    unsigned int m_uNameHash = 0;
};
