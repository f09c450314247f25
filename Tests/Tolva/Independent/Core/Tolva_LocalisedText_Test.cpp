/*
 * Builds text archives in memory, writes them out as a bundle, loads that through the chunk loader
 * and then looks strings up by page hash and string hash. The fixture starts the resource system
 * and the page store, but leaves the language to the test, which has to choose it before loading
 * because that choice decides which pages are kept. Pages then live in static storage shared by
 * the whole program, so tests and loops drop them before going on. The remaining tests need no
 * fixture: they check language codes, the user's locale, line breaking and a single page object
 * directly.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HashedLocalisedText.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_LocalisedTextID.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText_LanguageRules.h"

#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestArchive.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace tolva_localisedtext_test
{
using Bytes = std::vector<unsigned char>;
using Rules = Tolva_LocalisedText_LanguageRules;

// Page hashes are non-zero, since a page hash of 0 is answered with the empty string. The second
// and third form the override pair that SetUp() registers.
constexpr unsigned int kuMenuPage = 0x1001u;
constexpr unsigned int kuOverriddenPage = 0x2001u;
constexpr unsigned int kuOverridingPage = 0x2002u;

// Takes a plain function pointer, so a lambda passed here must capture nothing.
Bytes ArchiveOf(void (*pfnWrite)(Tolva_Chunk_Stream&)) { return Tolva_TestArchive::Build(pfnWrite); }

// The same menu page in English and in French, and an override pair.
void WriteLanguages(Tolva_Chunk_Stream& rxOut)
{
    // Both menu pages share one hash and differ by language alone, so the text that comes back
    // tells which of them was kept.
    Tolva_Chunk_HashedLocalisedText::Create(rxOut, kuMenuPage, TOLVA_LANGUAGE_ENGLISH, "Menu",
                                            {{1, L"Start"}, {2, L"Options"}, {3, L"Quit"}});
    // String 3 is left out here, which lets a test ask the French page for a string it does not
    // have.
    Tolva_Chunk_HashedLocalisedText::Create(rxOut, kuMenuPage, TOLVA_LANGUAGE_FRENCH, "Menu",
                                            {{1, L"Commencer"}, {2, L"R\u00e9glages"}});
    // String 7 is in both pages of the pair, 8 in this one alone and 9 in the overriding one
    // alone, so one load covers replacement and the fallback in each direction.
    Tolva_Chunk_HashedLocalisedText::Create(rxOut, kuOverriddenPage, TOLVA_LANGUAGE_ENGLISH, "Base",
                                            {{7, L"old seven"}, {8, L"eight"}});
    Tolva_Chunk_HashedLocalisedText::Create(rxOut, kuOverridingPage, TOLVA_LANGUAGE_ENGLISH, "Patch",
                                            {{7, L"new seven"}, {9, L"nine"}});
}

// Brings the text systems up and down around each test. A test must still call
// Tolva_LocalisedText::Initialise() itself before Load().
class Tolva_LocalisedTextTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    // The override is registered by hash before either page exists, so the pair takes effect as
    // the pages arrive later.
    void SetUp() override
    {
        Fixture::SetUp();
        Tolva_Resource_System::Initialise();
        Tolva_HashedLocalisedText::Initialise();
        Tolva_HashedLocalisedText::AddPageOverride(kuOverriddenPage, kuOverridingPage);
    }
    // Takes things down in the reverse order of SetUp(), with the page store going before the
    // resource system. The reload switch is static, so it is put back to false here; otherwise a
    // test that turned it on would change how later tests load a page twice.
    void TearDown() override
    {
        Tolva_HashedLocalisedText::Shutdown();
        Tolva_LocalisedText::Shutdown();
        Tolva_Resource_System::Shutdown();
        Tolva_Chunk_HashedLocalisedText::SetAllowReload(false);
        Fixture::TearDown();
    }
    // Reuses one bundle name, so a second call replaces the archive of the first. The result
    // speaks for the file and not for its pages: it stays true when a page is refused or an
    // already loaded page is kept, so callers look the page up as well.
    bool Load(Bytes const& axArchive)
    {
        m_xRoots.WriteBundleFile("text.tlx", axArchive);
        return Tolva_ChunkLoading_System::LoadTolvaFile("text.tlx");
    }
    // Copies the string, so the result stays valid after its page is unloaded. A null answer is
    // reported as a failure and replaced by a marker, because building a std::wstring from a null
    // pointer is undefined.
    static std::wstring Text(unsigned int uPage, unsigned int uString)
    {
        wchar_t const* pwc = Tolva_HashedLocalisedText::GetString(uPage, uString);
        EXPECT_NE(pwc, nullptr);
        return pwc ? pwc : L"(null)";
    }

    // Being a member, it is constructed before SetUp() and destroyed after TearDown(), so it
    // covers all loading done in between.
    Tolva_TestContentRoots m_xRoots;
};

// Loads one archive under two languages. The French pass must give the empty string for string 3,
// not the English "Quit": a lookup does not cross over to another language.
TEST_F(Tolva_LocalisedTextTest, EachLanguageLoadsItsOwnPagesAndLookupsFallBack)
{
    struct Case
    {
        unsigned int uLanguage;
        wchar_t const* pwcStart;
        wchar_t const* pwcQuit; // missing in French: empty
    } const axCases[] = {{TOLVA_LANGUAGE_ENGLISH, L"Start", L"Quit"}, {TOLVA_LANGUAGE_FRENCH, L"Commencer", L""}};
    for (Case const& rxCase : axCases)
    {
        // Has to come before the load, as the language in force at that moment picks the pages.
        Tolva_LocalisedText::Initialise(rxCase.uLanguage);
        ASSERT_TRUE(Load(ArchiveOf(&WriteLanguages)));
        EXPECT_EQ(Text(kuMenuPage, 1), rxCase.pwcStart);
        EXPECT_EQ(Text(kuMenuPage, 3), rxCase.pwcQuit);
        // The std::wstring on the right makes this compare characters, not addresses.
        EXPECT_EQ(Tolva_HashedLocalisedText::GetString(Tolva_LocalisedTextID{kuMenuPage, 1}), Text(kuMenuPage, 1));
        // Missing pages, hashes of 0 and absent strings answer the empty string.
        EXPECT_EQ(Text(0, 1), L"");
        EXPECT_EQ(Text(kuMenuPage, 0), L"");
        EXPECT_EQ(Text(0xDEADu, 1), L"");
        EXPECT_EQ(Text(kuMenuPage, 99), L"");
        // Lookup by index answers null past the end, unlike lookup by hash, so its callers must
        // check the result.
        EXPECT_EQ(Tolva_HashedLocalisedText::GetStringByIndex(kuMenuPage, 99), nullptr);
        // The English pages have to go before the French pass: a page whose hash is already loaded
        // is kept, and both languages use the same hash for the menu.
        Tolva_HashedLocalisedText::Shutdown();
        Tolva_HashedLocalisedText::Initialise();
        Tolva_LocalisedText::Shutdown();
    }
}

// With both pages loaded, 7 comes from the overriding page, while 8, which that page lacks, comes
// from the overridden one whichever page is asked.
TEST_F(Tolva_LocalisedTextTest, OverridingPageSuppliesItsStringsBothWays)
{
    Tolva_LocalisedText::Initialise(TOLVA_LANGUAGE_ENGLISH);
    ASSERT_TRUE(Load(ArchiveOf(&WriteLanguages)));
    EXPECT_EQ(Text(kuOverriddenPage, 7), L"new seven");
    EXPECT_EQ(Text(kuOverriddenPage, 8), L"eight");
    EXPECT_EQ(Text(kuOverridingPage, 8), L"eight");
    // String 9 is in the overriding page alone, yet it counts as valid in the overridden page. The
    // menu page has no part in the pair and gains nothing.
    EXPECT_TRUE(Tolva_HashedLocalisedText::IsValidString(kuOverriddenPage, 9));
    EXPECT_FALSE(Tolva_HashedLocalisedText::IsValidString(kuMenuPage, 9));
    // Counts the page's own strings, 7 and 9; string 8, reachable through the pair, is not
    // included.
    EXPECT_EQ(Tolva_HashedLocalisedText::GetNumberOfStrings(kuOverridingPage), 2u);
}

// Pages go with the bank that loaded them; once the overriding page's bank
// has gone, the overridden page shows its own strings again (nothing of it
// pointed into the page that went).
TEST_F(Tolva_LocalisedTextTest, PagesGoWithTheirBankAndOverridesWithThem)
{
    Tolva_LocalisedText::Initialise(TOLVA_LANGUAGE_ENGLISH);
    // Pages belong to the bank that is current when they load, so each bank is created right
    // before its own archive is loaded.
    ASSERT_TRUE(Tolva_Resource_System::CreateResourceBank(0xBA5Eu, "Base", 2));
    ASSERT_TRUE(Load(ArchiveOf([](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_HashedLocalisedText::Create(rxOut, kuOverriddenPage, TOLVA_LANGUAGE_ENGLISH, "Base",
                                                {{7, L"old seven"}, {8, L"eight"}});
    })));
    ASSERT_TRUE(Tolva_Resource_System::CreateResourceBank(0xD1Cu, "Patch", 2));
    ASSERT_TRUE(Load(ArchiveOf([](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_HashedLocalisedText::Create(rxOut, kuOverridingPage, TOLVA_LANGUAGE_ENGLISH, "Patch", {{7, L"new seven"}});
    })));
    EXPECT_EQ(Text(kuOverriddenPage, 7), L"new seven");
    // The mask has one bit for each owning bank. The current bank is still the one made for the
    // patch, so exactly its bit is expected, and this must be read before that bank is destroyed.
    EXPECT_EQ(Tolva_HashedLocalisedText::GetBankMask(kuOverridingPage), 1u << Tolva_Resource_System::s_iCurrentResourceBankIndex);
    ASSERT_TRUE(Tolva_Resource_System::DestroyResourceBank(0xD1Cu));
    EXPECT_EQ(Tolva_HashedLocalisedText::GetPage(kuOverridingPage), nullptr);
    EXPECT_EQ(Text(kuOverriddenPage, 7), L"old seven");
    // With its own bank gone too, the store is empty, and the lookup below must give the empty
    // string, not text from released memory.
    ASSERT_TRUE(Tolva_Resource_System::DestroyResourceBank(0xBA5Eu));
    EXPECT_EQ(Tolva_HashedLocalisedText::GetNumberOfPages(), 0u);
    EXPECT_EQ(Text(kuOverriddenPage, 8), L"");
}

// Loads a second version of the menu page. By default the first stays, so string 1 is still
// "Start" although the load itself succeeds.
TEST_F(Tolva_LocalisedTextTest, LoadedPageIsKeptUnlessReloadingIsAllowed)
{
    Tolva_LocalisedText::Initialise(TOLVA_LANGUAGE_ENGLISH);
    ASSERT_TRUE(Load(ArchiveOf(&WriteLanguages)));
    Bytes const axChanged = ArchiveOf([](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_HashedLocalisedText::Create(rxOut, kuMenuPage, TOLVA_LANGUAGE_ENGLISH, "Menu", {{1, L"Go"}});
    });
    ASSERT_TRUE(Load(axChanged));
    EXPECT_EQ(Text(kuMenuPage, 1), L"Start");
    // From here the new page replaces the old one as a whole. Strings are not merged: 3 was in the
    // first version alone and is now empty.
    Tolva_Chunk_HashedLocalisedText::SetAllowReload(true);
    ASSERT_TRUE(Load(axChanged));
    EXPECT_EQ(Text(kuMenuPage, 1), L"Go");
    EXPECT_EQ(Text(kuMenuPage, 3), L"");
}

// Damaged pages are refused whole: strings longer than the stated data size,
// a cut chunk, a count the chunk cannot hold, a zero length.
TEST_F(Tolva_LocalisedTextTest, DamagedPagesAreRefusedWithoutTouchingStorage)
{
    Tolva_LocalisedText::Initialise(TOLVA_LANGUAGE_ENGLISH);
    // Each row damages one field of a valid chunk. A 0 means that the field is left as it was,
    // which is why a wanted length of zero has to be written as 0xFFFFFFFF and turned into 0 when
    // it is applied.
    struct Case
    {
        char const* szName;
        unsigned int uDataSize; // replaces the stated size
        unsigned int uCount;    // replaces the string count
        unsigned int uLength;   // replaces the first string's length
        unsigned int uCut;      // bytes dropped from the chunk's end
    } const axCases[] = {
        {"data size too small", 4, 0, 0, 0},
        {"huge count", 0, 0x40000000u, 0, 0},
        {"zero length", 0, 0, 0xFFFFFFFFu, 0},
        {"huge length", 0, 0, 0x7FFFFFFFu, 0},
        {"cut short", 0, 0, 0, 12},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Chunk_Memory_Stream xChunk(1024u);
        Tolva_Chunk_HashedLocalisedText::Create(xChunk, kuMenuPage, TOLVA_LANGUAGE_ENGLISH, "Menu",
                                                {{1, L"Start"}, {2, L"Options"}});
        Bytes axBytes(xChunk.GetBuffer(), xChunk.GetBuffer() + xChunk.GetPosition());
        // Overwrites four bytes at a byte offset into the chunk. The offsets used below follow the
        // chunk's layout: 4 is its size, 16 the string count, 24 the data size and 36 the first
        // string's length. They must change together with that layout.
        auto Put = [&](unsigned int uOffset, unsigned int uValue) { std::memcpy(&axBytes[uOffset], &uValue, 4); };
        if (rxCase.uCount)
            Put(16, rxCase.uCount);
        if (rxCase.uDataSize)
            Put(24, rxCase.uDataSize);
        if (rxCase.uLength)
            Put(36, rxCase.uLength == 0xFFFFFFFFu ? 0u : rxCase.uLength);
        // The size field is rewritten to match the shortened chunk. The 12 missing bytes then show
        // up when the page's contents are read, not as a chunk running past the end of the file.
        if (rxCase.uCut)
        {
            axBytes.erase(axBytes.end() - rxCase.uCut, axBytes.end());
            Put(4, static_cast<unsigned int>(axBytes.size()));
        }
        // The archive is put together by hand, because the chunk was altered after it was written:
        // an eight-byte tag, the chunk, then 16 zero bytes.
        Bytes axArchive = {'T', 'o', 'l', 'v', 'a', ' ', ' ', ' '};
        axArchive.insert(axArchive.end(), axBytes.begin(), axBytes.end());
        axArchive.insert(axArchive.end(), 16, 0);
        // The file as a whole loads even though its page is refused, so the missing page is the
        // real check. As nothing is stored, the next row needs no cleanup.
        EXPECT_TRUE(Load(axArchive)) << rxCase.szName;
        EXPECT_EQ(Tolva_HashedLocalisedText::GetPage(kuMenuPage), nullptr) << rxCase.szName;
    }
}

// Fixed-seed byte changes and cuts of a text archive: each page is read or
// refused, and every lookup still answers a string.
TEST_F(Tolva_LocalisedTextTest, DamagedTextArchivesLoadWithoutHarm)
{
    Tolva_LocalisedText::Initialise(TOLVA_LANGUAGE_ENGLISH);
    Bytes const axArchive = ArchiveOf(&WriteLanguages);
    unsigned int uSeed = 4242;
    // Unsigned arithmetic wraps at 32 bits, so the fixed seed gives the same 300 cases on each run
    // and a failure can be repeated.
    auto Next = [&uSeed]() { return uSeed = uSeed * 1664525u + 1013904223u; };
    for (int iCase = 0; iCase < 300; ++iCase)
    {
        Bytes axDamaged = axArchive;
        // Makes one to three changes. Offsets start at 8 so that the archive's tag stays whole and
        // the damage falls in the chunks. The new byte comes from the top eight bits, as the low
        // bits of such a generator repeat quickly.
        for (unsigned int uChanges = 1 + Next() % 3; uChanges > 0; --uChanges)
            axDamaged[8 + Next() % (axDamaged.size() - 8)] = static_cast<unsigned char>(Next() >> 24);
        // About one case in five is also cut, to somewhere between 8 bytes and one byte less than
        // the full length.
        if (Next() % 5 == 0)
            axDamaged.resize(8 + Next() % (axDamaged.size() - 8));
        // The result is ignored on purpose, since a damaged archive may load or fail. What must
        // hold is that lookups never answer null.
        Load(axDamaged);
        for (unsigned int uString = 0; uString < 10; ++uString)
            EXPECT_NE(Tolva_HashedLocalisedText::GetString(kuMenuPage, uString), nullptr);
        // Drops whatever pages this case managed to load, so that they are not kept in place of
        // the next case's pages.
        Tolva_HashedLocalisedText::Shutdown();
        Tolva_HashedLocalisedText::Initialise();
    }
}

TEST(Tolva_LocalisedText_Languages, CodesNamesAndPlatformIdentifiers)
{
    EXPECT_EQ(Tolva_LocalisedText::GetLangFromTwoCharCode("xx"), TOLVA_LANGUAGE_UNUSED);
    // An unknown code falls back to English, while "xx" is a code of its own and maps to the
    // unused entry.
    EXPECT_EQ(Tolva_LocalisedText::GetLangFromTwoCharCode("zz"), TOLVA_LANGUAGE_ENGLISH);
    EXPECT_STREQ(Tolva_LocalisedText::GetNameForLang(TOLVA_LANGUAGE_CHINESE_TRADITIONAL), "chinese(traditional)");
    // The engine's codes are not the ISO ones: German is "ge" here and "de" in a platform
    // identifier. Platform identifiers therefore go through the conversion tested below before
    // they are looked up.
    EXPECT_STREQ(Tolva_LocalisedText::GetTwoCharCodeForLang(TOLVA_LANGUAGE_GERMAN), "ge");
    struct Case
    {
        char const* szIdentifier;
        char const* szScript;
        Tolva_LocalisedText_Language eExpected;
    } const axCases[] = {
        {"de-DE", nullptr, TOLVA_LANGUAGE_GERMAN},        {"zh-TW", "Hant", TOLVA_LANGUAGE_CHINESE_TRADITIONAL},
        {"zh", "Hans", TOLVA_LANGUAGE_CHINESE_SIMPLIFIED}, {"nl-NL", nullptr, TOLVA_LANGUAGE_ENGLISH},
        {"ja", nullptr, TOLVA_LANGUAGE_JAPANESE},          {"es-MX", nullptr, TOLVA_LANGUAGE_SPANISH},
        {"pt-BR", nullptr, TOLVA_LANGUAGE_PORTUGUESE},     {"fr", nullptr, TOLVA_LANGUAGE_FRENCH},
    };
    for (Case const& rxCase : axCases)
    {
        // Room for two letters and the terminating zero.
        char acCode[3];
        Tolva_LocalisedText::Platform_ConvertTwoCharCode(rxCase.szIdentifier, rxCase.szScript, acCode);
        EXPECT_EQ(Tolva_LocalisedText::GetLangFromTwoCharCode(acCode), rxCase.eExpected) << rxCase.szIdentifier;
    }
}

TEST(Tolva_LocalisedText_Languages, UserLanguageComesFromTheEnvironmentsLocale)
{
    std::string const aszNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // Keeps whether each variable was set next to its value, so that unset and empty can be told
    // apart when restoring. The value is copied because getenv's pointer may not survive later
    // changes to the environment.
    std::vector<std::pair<bool, std::string>> axSaved;
    for (std::string const& szName : aszNames)
    {
        char const* sz = std::getenv(szName.c_str());
        axSaved.emplace_back(sz != nullptr, sz ? sz : "");
        ::unsetenv(szName.c_str());
    }
    struct Case
    {
        char const* szAll;
        char const* szLang;
        Tolva_LocalisedText_Language eExpected;
    } const axCases[] = {
        {nullptr, nullptr, TOLVA_LANGUAGE_ENGLISH},
        {nullptr, "C", TOLVA_LANGUAGE_ENGLISH},
        {nullptr, "de_DE.UTF-8", TOLVA_LANGUAGE_GERMAN},
        {"zh_TW.UTF-8", "de_DE.UTF-8", TOLVA_LANGUAGE_CHINESE_TRADITIONAL},
        {"zh_CN.UTF-8", nullptr, TOLVA_LANGUAGE_CHINESE_SIMPLIFIED},
        {"ja_JP", nullptr, TOLVA_LANGUAGE_JAPANESE},
    };
    for (Case const& rxCase : axCases)
    {
        rxCase.szAll ? ::setenv("LC_ALL", rxCase.szAll, 1) : ::unsetenv("LC_ALL");
        rxCase.szLang ? ::setenv("LANG", rxCase.szLang, 1) : ::unsetenv("LANG");
        EXPECT_EQ(Tolva_LocalisedText::GetUserLanguage(), rxCase.eExpected)
            << (rxCase.szAll ? rxCase.szAll : "-") << " " << (rxCase.szLang ? rxCase.szLang : "-");
    }
    // Restores the environment for the rest of the program. The checks above use EXPECT, not
    // ASSERT, so a failed row does not return early and skip this.
    for (unsigned int u = 0; u < 3; ++u)
        axSaved[u].first ? ::setenv(aszNames[u].c_str(), axSaved[u].second.c_str(), 1) : ::unsetenv(aszNames[u].c_str());
}

TEST(Tolva_LocalisedText_Languages, LineBreakingRules)
{
    auto const eJapanese = TOLVA_LANGUAGE_JAPANESE;
    EXPECT_FALSE(Rules::CanBreakBetweenChars(TOLVA_LANGUAGE_ENGLISH, L'a', L'b'));
    EXPECT_TRUE(Rules::CanBreakBetweenChars(eJapanese, 0x3042, 0x304B));  // two kana
    EXPECT_FALSE(Rules::CanBreakBetweenChars(eJapanese, 0x3042, 0x3002)); // before the full stop
    EXPECT_FALSE(Rules::CanBreakBetweenChars(eJapanese, 0x300C, 0x3042)); // after an opening bracket
    EXPECT_FALSE(Rules::CanBreakBetweenChars(eJapanese, L'A', L'1'));
    // Full-width letter A and full-width digit 0: they hold together like their ASCII forms.
    EXPECT_FALSE(Rules::CanBreakBetweenChars(TOLVA_LANGUAGE_KOREAN, 0xFF21, 0xFF10));
    EXPECT_FALSE(Rules::CanLineBeginWithChar(TOLVA_LANGUAGE_CHINESE_SIMPLIFIED, 0x3002));
    EXPECT_FALSE(Rules::CanLineEndWithChar(TOLVA_LANGUAGE_CHINESE_TRADITIONAL, 0x301D));
    // A value outside the language table has no rules of its own, so a character that may not end
    // a line in Chinese is allowed here.
    EXPECT_TRUE(Rules::CanLineEndWithChar(static_cast<Tolva_LocalisedText_Language>(40), 0x301D));
    for (unsigned int u = 0; u < TOLVA_LANGUAGE_COUNT; ++u)
        EXPECT_EQ(Rules::CanUseHyphenToSplitWord(static_cast<Tolva_LocalisedText_Language>(u)),
                  u != 7 && u != 15 && u != 16 && u != 17) << u;

    Rules::SplitType eSplit = Rules::SPLIT_NONE;
    // Null text is no place to break, whereas an empty string counts as the end of the text.
    EXPECT_FALSE(Rules::CanBreakLine(eJapanese, nullptr, eSplit));
    wchar_t const awcEnd[] = {0};
    EXPECT_TRUE(Rules::CanBreakLine(eJapanese, awcEnd, eSplit));
    EXPECT_EQ(eSplit, Rules::SPLIT_END_OF_TEXT);
    EXPECT_TRUE(Rules::CanBreakLine(TOLVA_LANGUAGE_ENGLISH, L" x", eSplit));
    EXPECT_EQ(eSplit, Rules::SPLIT_SPACE);
    EXPECT_TRUE(Rules::CanBreakLine(TOLVA_LANGUAGE_ENGLISH, L"-x", eSplit));
    EXPECT_EQ(eSplit, Rules::SPLIT_HYPHEN);
    // Formatting between two characters is looked past: the full stop after it still binds.
    wchar_t const awcFormatted[] = {0x3042, 0xE001, L'c', 0xE002, 0x3002, 0};
    EXPECT_FALSE(Rules::CanBreakLine(eJapanese, awcFormatted, eSplit));
    // Here the formatting is followed by another kana, which does not bind to the first, so the
    // break is allowed.
    wchar_t const awcKana[] = {0x3042, 0xE001, 0xE002, 0x304B, 0};
    EXPECT_TRUE(Rules::CanBreakLine(eJapanese, awcKana, eSplit));
    EXPECT_EQ(eSplit, Rules::SPLIT_BETWEEN_CHARS);
}

TEST(Tolva_LocalisedText_Pages, LaterStringOfTheSameHashIsFoundAndAFullPageAddsNothing)
{
    // Room for two strings and 16 characters. The repeated hash 5 takes the second slot instead of
    // overwriting the first, so the page is full before hash 6 arrives.
    Tolva_HashedLocalisedText_Page xPage(2, 16);
    xPage.AddString(5, L"first");
    xPage.AddString(5, L"second");
    xPage.AddString(6, L"third");
    EXPECT_STREQ(xPage.GetString(5), L"second");
    EXPECT_EQ(xPage.GetString(6), nullptr);
    EXPECT_EQ(xPage.GetString(0), nullptr);
    EXPECT_EQ(xPage.GetCount(), 2);
    // The strings added above took nothing from the 16 characters, so all 16 can still be handed
    // out at once; after that even one more is refused.
    EXPECT_NE(xPage.AllocateChars(16), nullptr);
    EXPECT_EQ(xPage.AllocateChars(1), nullptr);
}
} // namespace tolva_localisedtext_test
