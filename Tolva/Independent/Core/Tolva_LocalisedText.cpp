/*
 * Maps language numbers to codes and names, holds the current language, and decides where a line
 * of text may be broken. The code and name tables are indexed directly by the language number, so
 * their order is tied to the enum. Line breaking looks at the current character first, then, for
 * Japanese, Chinese and Korean, consults a pair of lists of characters that may not begin or end a
 * line. The other languages have no lists, and that absence is itself the signal that they break
 * only at spaces, hyphens and line feeds and may hyphenate words.
 */
#include "Tolva/Independent/Core/Tolva_LocalisedText_LanguageRules.h"

#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstring>

unsigned int Tolva_LocalisedText::g_uCurrentLanguage = TOLVA_LANGUAGE_ENGLISH;

namespace Tolva_LocalisedText_Local
{
namespace
{
// Entry n belongs to language n, so entries cannot be reordered or removed. "xx" fills 24 to 26;
// looking it up yields 24, the first match.
char const* const g_aszTwoCharCodes[TOLVA_LANGUAGE_COUNT] = {
    "en", "fr", "ge", "it", "sp", "ru", "am", "jp", "du", "po", "da", "fi", "no", "cz", "pl", "cs",
    "ct", "ko", "pb", "tr", "ar", "sm", "hu", "fc", "xx", "xx", "xx", "l4", "l3", "l2", "l1", "l0",
};
// Runs parallel to the codes above: index 2 is "ge" there and "german" here.
char const* const g_aszLangNames[TOLVA_LANGUAGE_COUNT] = {
    "english", "french", "german", "italian", "spanish", "russian", "american", "japanese",
    "dutch", "portuguese", "danish", "finnish", "norwegian", "czech", "polish", "chinese(simplified)",
    "chinese(traditional)", "korean", "portugese(brazilian)", "turkish", "arabic", "spanish(mexican)", "hungarian", "french(canadian)",
    "unused", "unused", "unused", "language4", "language3", "language2", "language1", "language0",
};

// Characters that may not begin / may not end a line, each list ending with 0.
wchar_t const kawcJapaneseBegin[] = {0x3001, 0xFF0C, 0xFF64, 0x3002, 0xFF0E, 0xFF61, 0x0021, 0x003F, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF01, 0x30FC, 0x300D, 0x2019, 0x300F, 0x0029, 0x005D, 0x007D, 0x3009, 0x300B, 0x300D, 0x3015, 0xFF3D, 0xFF5D, 0xFF09, 0xFF63, 0x201D, 0x3011, 0x0025, 0x00B0, 0x2032, 0x2033, 0x2103, 0x00A2, 0x2030, 0xFF05, 0x3005, 0x309D, 0x309E, 0x309B, 0x309C, 0x30FC, 0x30FD, 0x30FE, 0x30FB, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3087, 0x3083, 0x3085, 0x3063, 0x3087, 0x308E, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E5, 0x30C3, 0x30E3, 0x30EE, 0x30F5, 0x30F6, 0xFF70, 0xFF9E, 0xFF9F, 0xFF65, 0xFF67, 0xFF68, 0xFF69, 0xFF6A, 0xFF6B, 0xFF6C, 0xFF6D, 0xFF6E, 0xFF6F, 0};
wchar_t const kawcJapaneseEnd[] = {0x300C, 0x300E, 0x3008, 0x0028, 0x005B, 0x007B, 0x0024, 0xFFE1, 0xFF62, 0xFF3B, 0x2018, 0x3010, 0x816F, 0x201C, 0xFFE5, 0x00A5, 0xFF08, 0x300A, 0xFF04, 0x3014, 0};
wchar_t const kawcChineseSimplifiedBegin[] = {0x0021, 0x0029, 0x002C, 0x002E, 0x003A, 0x003B, 0x003F, 0x005D, 0x007D, 0x3001, 0x3002, 0x00B7, 0x02C9, 0x02C7, 0x00A8, 0x3003, 0x3005, 0x2014, 0xFF5E, 0x2016, 0x2026, 0x2019, 0x201D, 0x3015, 0x3009, 0x300B, 0x300D, 0x300F, 0x3017, 0x3011, 0x2236, 0xFF01, 0xFF02, 0xFF07, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF40, 0xFF5C, 0xFF5D, 0};
// The full-width digits U+FF10 to U+FF19 are in this list, so in Simplified Chinese no break
// follows one, even before an ideograph.
wchar_t const kawcChineseSimplifiedEnd[] = {0x0028, 0x005B, 0x007B, 0x2018, 0x201C, 0x3014, 0x3008, 0x300A, 0x300C, 0x300E, 0x3016, 0x3010, 0xFF08, 0xFF0E, 0xFF10, 0xFF11, 0xFF12, 0xFF13, 0xFF14, 0xFF15, 0xFF16, 0xFF17, 0xFF18, 0xFF19, 0xFF3B, 0xFF5B, 0};
wchar_t const kawcChineseTraditionalBegin[] = {0x0021, 0x0029, 0x002C, 0x002E, 0x003A, 0x003B, 0x003F, 0x005D, 0x007D, 0xFF0C, 0x3001, 0x3002, 0xFF0E, 0x2022, 0xFF1B, 0xFF1A, 0xFF1F, 0xFF01, 0xFE30, 0x2026, 0x2025, 0xFE50, 0xFF64, 0xFE52, 0x00B7, 0xFE54, 0xFE55, 0xFE56, 0xFE57, 0xFF5C, 0x2013, 0xFE31, 0x2014, 0xFE33, 0xFFFD, 0xFE34, 0xFE4F, 0xFF09, 0xFE36, 0xFF5D, 0xFE38, 0x3015, 0xFE3A, 0x3011, 0xFE3C, 0x300B, 0xFE3E, 0x3009, 0xFE40, 0x300D, 0xFE42, 0x300F, 0xFE44, 0xFE5A, 0xFE5C, 0xFE5E, 0x2019, 0x201D, 0x301E, 0x2032, 0};
wchar_t const kawcChineseTraditionalEnd[] = {0x0028, 0x005B, 0x007B, 0xFF08, 0xFE35, 0xFF5B, 0xFE37, 0x3014, 0xFE39, 0x3010, 0xFE3B, 0x300A, 0xFE3D, 0x3008, 0xFE3F, 0x300C, 0xFE41, 0x300E, 0xFE43, 0xFE59, 0xFE5B, 0xFE5D, 0x2018, 0x201C, 0x301D, 0x2035, 0};
wchar_t const kawcKoreanBegin[] = {0x0021, 0x0025, 0x0029, 0x002C, 0x002E, 0x003A, 0x003B, 0x003F, 0x005D, 0x007D, 0x3001, 0x2019, 0x201D, 0x3015, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x00B0, 0x2032, 0x2033, 0x2103, 0xFFE0, 0xFF01, 0xFF05, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFFE6, 0xFF3D, 0xFF5D, 0};
// U+FFE6 is in both Korean lists, so a line can break on neither side of it.
wchar_t const kawcKoreanEnd[] = {0x0028, 0x005B, 0x005C, 0x007B, 0x2018, 0x201C, 0x3014, 0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0xFF04, 0xFF08, 0xFF3B, 0xFFE6, 0xFF5B, 0};

// Either both pointers are set or both are null; callers test only pwcBegin to learn whether a
// language has rules.
struct Lists
{
    wchar_t const* pwcBegin;
    wchar_t const* pwcEnd;
};

Lists GetLists(Tolva_LocalisedText_Language eLanguage)
{
    switch (eLanguage)
    {
    case TOLVA_LANGUAGE_JAPANESE: return {kawcJapaneseBegin, kawcJapaneseEnd};
    case TOLVA_LANGUAGE_CHINESE_SIMPLIFIED: return {kawcChineseSimplifiedBegin, kawcChineseSimplifiedEnd};
    case TOLVA_LANGUAGE_CHINESE_TRADITIONAL: return {kawcChineseTraditionalBegin, kawcChineseTraditionalEnd};
    case TOLVA_LANGUAGE_KOREAN: return {kawcKoreanBegin, kawcKoreanEnd};
    default: return {nullptr, nullptr};
    }
}

// A null list contains nothing. The terminating 0 is never compared, so asking for character 0
// answers false.
bool InList(wchar_t const* pwcList, wchar_t wc)
{
    for (; pwcList && *pwcList; ++pwcList)
        if (*pwcList == wc)
            return true;
    return false;
}

// Covers ASCII and the full-width forms U+FF21 to U+FF3A, U+FF41 to U+FF5A and U+FF10 to U+FF19,
// so words typed in either width are treated alike.
bool IsLatinLetterOrDigit(wchar_t wc)
{
    return (wc >= L'A' && wc <= L'Z') || (wc >= L'a' && wc <= L'z') || (wc >= L'0' && wc <= L'9') ||
           (wc >= 0xFF21 && wc <= 0xFF3A) || (wc >= 0xFF41 && wc <= 0xFF5A) || (wc >= 0xFF10 && wc <= 0xFF19);
}

constexpr wchar_t kwcFormatStart = 0xE001;
constexpr wchar_t kwcFormatEnd = 0xE002;
} // namespace
} // namespace Tolva_LocalisedText_Local

void Tolva_LocalisedText::Initialise(unsigned int uLanguage)
{
    // A number outside the table becomes English, for example 40 becomes 0.
    g_uCurrentLanguage = uLanguage < TOLVA_LANGUAGE_COUNT ? uLanguage : TOLVA_LANGUAGE_ENGLISH;
    // The variable is registered by address with limits 0 and 31, the valid table indices.
    Tolva_CommandConsole::AddVar(L"GUIMenu.CurrentLanguage", &g_uCurrentLanguage, 0u, TOLVA_LANGUAGE_COUNT - 1);
}

void Tolva_LocalisedText::Shutdown()
{
    Tolva_CommandConsole::RemoveVar(L"GUIMenu.CurrentLanguage");
}

char const* Tolva_LocalisedText::GetTwoCharCodeForLang(Tolva_LocalisedText_Language eLanguage)
{
    // The current language reaches this through a cast from a plain unsigned int, so the value may
    // be no named enumerator; the bound keeps the index inside the table. The type is unsigned, so
    // no lower check is needed.
    return eLanguage < TOLVA_LANGUAGE_COUNT ? Tolva_LocalisedText_Local::g_aszTwoCharCodes[eLanguage] : "xx";
}

char const* Tolva_LocalisedText::GetNameForLang(Tolva_LocalisedText_Language eLanguage)
{
    return eLanguage < TOLVA_LANGUAGE_COUNT ? Tolva_LocalisedText_Local::g_aszLangNames[eLanguage] : "unused";
}

char const* const* Tolva_LocalisedText::GetLanguageNames() { return Tolva_LocalisedText_Local::g_aszLangNames; }

// Expects this engine's codes, in lower case. A platform code such as "de" is not in the table and
// would give English, so it has to go through Platform_ConvertTwoCharCode first.
Tolva_LocalisedText_Language Tolva_LocalisedText::GetLangFromTwoCharCode(char const* szCode)
{
    if (szCode)
        for (unsigned int u = 0; u < TOLVA_LANGUAGE_COUNT; ++u)
            if (!std::strcmp(Tolva_LocalisedText_Local::g_aszTwoCharCodes[u], szCode))
                return static_cast<Tolva_LocalisedText_Language>(u);
    return TOLVA_LANGUAGE_ENGLISH;
}

void Tolva_LocalisedText::Platform_ConvertTwoCharCode(char const* szIdentifier, char const* szScriptCode, char* pcOut)
{
    // The second character is read only when the first is not the terminator, so an empty or null
    // identifier is never read past its end and produces an empty string.
    char const c0 = szIdentifier && szIdentifier[0] ? szIdentifier[0] : 0;
    char const c1 = c0 ? szIdentifier[1] : 0;
    pcOut[0] = c0;
    pcOut[1] = c1;
    pcOut[2] = 0;
    struct Pair
    {
        char a, b;
        char const* szCode;
    };
    static Pair const kaxPairs[] = {{'d', 'e', "ge"}, {'e', 's', "sp"}, {'j', 'a', "jp"}, {'p', 't', "po"}};
    // Compares the original characters, not pcOut, so a code already replaced cannot match a
    // second pair. Copying 3 bytes includes the terminator: "pt-BR" becomes "po", while "en-GB"
    // matches nothing and stays "en".
    for (Pair const& rxPair : kaxPairs)
        if (c0 == rxPair.a && c1 == rxPair.b)
            std::memcpy(pcOut, rxPair.szCode, 3);
    // A null script counts as not "Hant", so a bare "zh" becomes "cs".
    if (c0 == 'z' && c1 == 'h')
        std::memcpy(pcOut, szScriptCode && !std::strcmp(szScriptCode, "Hant") ? "ct" : "cs", 3);
}

// ---------------------------------------------------------------------------

bool Tolva_LocalisedText_LanguageRules::CanBreakLine(Tolva_LocalisedText_Language eLanguage, wchar_t const* pwcText,
                                                     SplitType& reSplit)
{
    using namespace Tolva_LocalisedText_Local;
    // When the answer is false, reSplit is left untouched, so callers may read it only after true.
    if (!pwcText)
        return false;
    // These characters allow a break in every language, before any list is consulted.
    switch (pwcText[0])
    {
    case 0: reSplit = SPLIT_END_OF_TEXT; return true;
    case L'\n': reSplit = SPLIT_LINEFEED; return true;
    case L' ': reSplit = SPLIT_SPACE; return true;
    case L'-': reSplit = SPLIT_HYPHEN; return true;
    default: break;
    }
    wchar_t const* pwcNext = pwcText + 1;
    // Inline formatting (from U+E001 to U+E002) is not text: look past it.
    while (*pwcNext == kwcFormatStart)
    {
        // The check for 0 stops an unterminated run at the end of the text. The outer loop repeats
        // so that several runs in a row are all passed over. In Simplified Chinese, U+4E00, a
        // formatting run and then U+3002 are judged as if adjacent, and U+3002 may not begin a
        // line, so there is no break.
        while (*pwcNext && *pwcNext != kwcFormatEnd)
            ++pwcNext;
        if (*pwcNext == kwcFormatEnd)
            ++pwcNext;
    }
    // On the last character the next one is 0, which is in no list and is not a letter, so a
    // language with lists allows the break unless the character may not end a line.
    if (CanBreakBetweenChars(eLanguage, pwcText[0], *pwcNext))
    {
        reSplit = SPLIT_BETWEEN_CHARS;
        return true;
    }
    return false;
}

bool Tolva_LocalisedText_LanguageRules::CanBreakBetweenChars(Tolva_LocalisedText_Language eLanguage, wchar_t wcA, wchar_t wcB)
{
    using namespace Tolva_LocalisedText_Local;
    Lists const xLists = GetLists(eLanguage);
    // Without lists, a break between two ordinary characters would cut a word, so it is refused.
    if (!xLists.pwcBegin)
        return false;
    // wcB would start the new line and wcA would end the old one, hence the different list for
    // each.
    if (InList(xLists.pwcBegin, wcB) || InList(xLists.pwcEnd, wcA))
        return false;
    // Keeps Latin words and numbers whole inside such text: in Japanese, B followed by 7 stays
    // together, while B followed by U+6F22 may be split.
    return !(IsLatinLetterOrDigit(wcA) && IsLatinLetterOrDigit(wcB));
}

bool Tolva_LocalisedText_LanguageRules::CanLineBeginWithChar(Tolva_LocalisedText_Language eLanguage, wchar_t wc)
{
    // A language without lists gets true for every character, because InList finds nothing in a
    // null list; the same holds for line ends below.
    return !Tolva_LocalisedText_Local::InList(Tolva_LocalisedText_Local::GetLists(eLanguage).pwcBegin, wc);
}

bool Tolva_LocalisedText_LanguageRules::CanLineEndWithChar(Tolva_LocalisedText_Language eLanguage, wchar_t wc)
{
    return !Tolva_LocalisedText_Local::InList(Tolva_LocalisedText_Local::GetLists(eLanguage).pwcEnd, wc);
}

bool Tolva_LocalisedText_LanguageRules::CanUseHyphenToSplitWord(Tolva_LocalisedText_Language eLanguage)
{
    // True for English, false for Korean: languages with lists can break between characters and so
    // need no hyphen.
    return Tolva_LocalisedText_Local::GetLists(eLanguage).pwcBegin == nullptr;
}
