#pragma once
// Tolva_LocalisedText_LanguageRules: where the font printer may break a line,
// per language. Japanese, both Chinese languages and Korean carry lists of
// characters that may not begin and may not end a line, break between any two
// other characters (never inside a run of Latin letters and digits) and never
// hyphenate; every other language breaks at spaces, hyphens and line feeds.
//
// Threads: any (constant tables).
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"

class Tolva_LocalisedText_LanguageRules
{
public:
    enum SplitType
    {
        SPLIT_NONE = 0,
        SPLIT_LINEFEED = 1,
        SPLIT_SPACE = 2,
        SPLIT_HYPHEN = 3,
        SPLIT_BETWEEN_CHARS = 4,
        SPLIT_END_OF_TEXT = 5,
    };

    static bool CanBreakLine(Tolva_LocalisedText_Language eLanguage, wchar_t const* pwcText, SplitType& reSplit);
    static bool CanBreakBetweenChars(Tolva_LocalisedText_Language eLanguage, wchar_t wcA, wchar_t wcB);
    static bool CanLineBeginWithChar(Tolva_LocalisedText_Language eLanguage, wchar_t wc);
    static bool CanLineEndWithChar(Tolva_LocalisedText_Language eLanguage, wchar_t wc);
    static bool CanUseHyphenToSplitWord(Tolva_LocalisedText_Language eLanguage);
};
