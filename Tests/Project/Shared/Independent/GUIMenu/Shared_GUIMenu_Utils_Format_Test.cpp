// The shared menu utilities' text formatting: values, times, tokens and the
// formats taken from localised texts (only used when their conversions fit
// the values), and the screen-edge position.
#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_StringToken.h"
#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_Utils.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_Time.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <string>

namespace shared_guimenu_utils_format_test
{
using Utils = Shared_GUIMenu_Utils;

constexpr unsigned int kuMenuPage = Tolva_GetHashID("menu");

namespace
{
std::wstring g_wszOutput;
void Capture(wchar_t const* wszText) { g_wszOutput += wszText; }

void (*g_pfnPrint)() = nullptr;
// Runs the print under test, as a population command would.
bool ConsoleCmd_Time(unsigned int, bool, bool)
{
    g_pfnPrint();
    return true;
}
} // namespace

class SharedGUIMenuUtilsFormatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_CommandConsole::AddCmd(L"Test.Format.Time", &ConsoleCmd_Time);
    }
    void TearDown() override
    {
        Tolva_HashedLocalisedText::Shutdown();
        Tolva_CommandConsole::Shutdown();
    }
    // A "menu" page holding these texts.
    static void MenuTexts(std::initializer_list<std::pair<unsigned int, wchar_t const*>> xTexts)
    {
        auto* pxPage = new Tolva_HashedLocalisedText_Page(8, 256);
        for (auto const& rxText : xTexts)
        {
            wchar_t* pwcText = pxPage->AllocateChars(static_cast<unsigned int>(std::wcslen(rxText.second) + 1));
            std::wcscpy(pwcText, rxText.second);
            pxPage->AddString(rxText.first, pwcText);
        }
        ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(kuMenuPage, pxPage, true));
    }
    // What a time prints, caught through a console command as menus read it.
    static std::wstring Printed(void (*pfnPrint)())
    {
        g_pfnPrint = pfnPrint;
        g_wszOutput.clear();
        Tolva_CommandConsole::Execute(L"Test.Format.Time", nullptr, &Capture);
        return g_wszOutput;
    }
    static Tolva_Time Time(unsigned int uDays, unsigned int uHours, unsigned int uMinutes, unsigned int uSeconds)
    {
        Tolva_Time xTime;
        xTime.m_uDay = static_cast<uint8_t>(uDays);
        xTime.m_uHour = static_cast<uint8_t>(uHours);
        xTime.m_uMinute = static_cast<uint8_t>(uMinutes);
        xTime.m_uSecond = static_cast<uint8_t>(uSeconds);
        return xTime;
    }
    static std::wstring Value(Tolva_Value const& rxValue, wchar_t const* wszFormat, int iCapacity = 64)
    {
        wchar_t awcBuffer[64];
        std::wmemset(awcBuffer, L'#', 64);
        Utils::PrintTolvaValue(rxValue, wszFormat, awcBuffer, iCapacity);
        return awcBuffer;
    }
};

template <typename T>
Tolva_Value Make(T xValue)
{
    Tolva_Value x;
    x.SetValue(xValue);
    return x;
}

TEST_F(SharedGUIMenuUtilsFormatTest, TimesPickTheirFormAndDefaultFormats)
{
    static Tolva_Time s_xTime;
    static unsigned int s_auMSs[3];
    static wchar_t const* s_wszFormat = nullptr;
    auto const Whole = [] { Utils::PrintTimeToConsole(s_xTime, s_wszFormat); };
    auto const Split = [] { Utils::PrintTimeToConsole(s_auMSs[0], s_auMSs[1], s_auMSs[2], s_wszFormat); };
    struct Case
    {
        Tolva_Time xTime;
        wchar_t const* wszOut;
    } const axCases[] = {
        {Time(1, 2, 0, 5), L"26h00m05s"}, {Time(0, 0, 3, 0), L"3m"},  {Time(0, 0, 0, 42), L"42s"},
        {Time(0, 5, 0, 0), L"5h"},        {Time(0, 5, 7, 0), L"5h07m"}, {Time(0, 0, 2, 9), L"2m09s"},
        {Time(10, 17, 0, 0), L"1h"}, // 257 hours kept in 8 bits
    };
    for (Case const& rxCase : axCases)
    {
        s_xTime = rxCase.xTime;
        EXPECT_EQ(Printed(Whole), rxCase.wszOut);
    }
    s_auMSs[1] = 7;
    s_auMSs[2] = 250;
    EXPECT_EQ(Printed(Split), L"07.25");
    s_auMSs[0] = 2;
    EXPECT_EQ(Printed(Split), L"02:07.25");

    // A form called directly rounds up what it leaves out.
    s_xTime = Time(0, 3, 20, 0);
    EXPECT_EQ(Printed([] { Utils::PrintTimeToConsole_H(s_xTime, nullptr); }), L"4h");
    EXPECT_EQ(Printed([] { Utils::PrintTimeToConsole_M(s_xTime, nullptr); }), L"200m");
}

// Localised and caller formats are used only when their conversions are the
// numbers the form prints: a "%s" would read an argument that is not there.
TEST_F(SharedGUIMenuUtilsFormatTest, TimeFormatsWithOtherConversionsFallBackToTheDefault)
{
    MenuTexts({{0xCEB8183Au, L"%d sec"}, {0xCEB81834u, L"%s min"}, {0x07AF3D11u, L"%d:%d"}});
    static Tolva_Time s_xTime;
    static wchar_t const* s_wszFormat = nullptr;
    auto const Whole = [] { Utils::PrintTimeToConsole(s_xTime, s_wszFormat); };
    struct Case
    {
        Tolva_Time xTime;
        wchar_t const* wszFormat;
        wchar_t const* wszOut;
    } const axCases[] = {
        {Time(0, 0, 0, 42), nullptr, L"42 sec"},         // localised
        {Time(0, 0, 3, 0), nullptr, L"3m"},              // localised "%s": default
        {Time(0, 1, 2, 3), nullptr, L"1h02m03s"},        // localised, one number short: default
        {Time(0, 0, 0, 42), L"[%3d]", L"[ 42]"},         // the caller's
        {Time(0, 0, 0, 42), L"%d %n", L"42s"},           // %n is never used
        {Time(0, 0, 0, 42), L"%*d", L"42s"},
        {Time(0, 0, 0, 42), L"%ld", L"42s"},
        {Time(0, 0, 0, 42), L"%d%", L"42s"},
    };
    for (Case const& rxCase : axCases)
    {
        s_xTime = rxCase.xTime;
        s_wszFormat = rxCase.wszFormat;
        EXPECT_EQ(Printed(Whole), rxCase.wszOut) << (rxCase.wszFormat ? rxCase.wszFormat : L"(none)");
    }
}

TEST_F(SharedGUIMenuUtilsFormatTest, ValuesPrintByTypeWithCheckedFormats)
{
    MenuTexts({{0x1234u, L"Gold"}});
    Tolva_Value const xText = Make(Tolva_String("abc"));
    struct Case
    {
        Tolva_Value xValue;
        wchar_t const* wszFormat;
        wchar_t const* wszOut;
    } const axCases[] = {
        {Make(5), L"%i pts", L"5 pts"},
        {Make(5), nullptr, L"5"},
        {Make(5), L"%s pts", L"5"},            // a text conversion for a number: the default
        {Make(5), L"Done", L"Done"},           // no conversion: as written
        {Make(2.5f), nullptr, L"2.50"},
        {Make(0.256f), L"%i%%", L"26%"},
        {Make(-2.5f), L"%+i", L"-3"},
        {Make(1.25f), L"%.1f", L"1.2"},
        {Make(1.25f), L"%S", L"1.25"},
        {Make(true), L"%f", L"1"},
        {Make(0x1234u), nullptr, L"Gold"},
        {Make(0x1234u), L"<%s>", L"<Gold>"},
        {Make(0x1234u), L"<%d>", L"Gold"},
        {Make(0x99u), nullptr, L"0x99"},
        {Make(0x99u), L"#%u", L"#153"},
        {Make(0x99u), L"%s", L"0x99"},
        {xText, nullptr, L"abc"},
        {xText, L"[%S]", L"[abc]"},
        {xText, L"[%s]", L"abc"},
        {xText, L"%S %S", L"abc"},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Value(rxCase.xValue, rxCase.wszFormat), rxCase.wszOut) << (rxCase.wszFormat ? rxCase.wszFormat : L"(none)");
    // Cut to the capacity, terminated.
    EXPECT_EQ(Value(Make(123456), nullptr, 4), L"123");

    Tolva_Any_Type const xAnyFloat(0.5f);
    wchar_t awcBuffer[16];
    Utils::PrintTolvaAnyType(xAnyFloat, L"%i%%", awcBuffer, 16);
    EXPECT_STREQ(awcBuffer, L"50%");
    Utils::PrintTolvaAnyType(Tolva_Any_Type(), L"%i", awcBuffer, 16);
    EXPECT_STREQ(awcBuffer, L"");

    struct TextCase
    {
        Tolva_Value xValue;
        char const* szText;
    } const axTexts[] = {{Make(10.0f), "10"}, {Make(0.25f), "0.25"}, {Make(2.5f), "2.5"}, {Make(-3), "-3"},
                         {Make(false), "False"}, {Make(0x1234u), "Gold"}, {xText, "abc"}};
    for (TextCase const& rxCase : axTexts)
        EXPECT_STREQ(Utils::TolvaValueToString(rxCase.xValue).c_str(), rxCase.szText);
}

TEST_F(SharedGUIMenuUtilsFormatTest, BlueprintComparisonsPrintTheDifference)
{
    Tolva_Blueprint xA;
    Tolva_Blueprint xB;
    xA.AddParameter(Tolva_GetHashID("Damage"), Make(12));
    xB.AddParameter(Tolva_GetHashID("Damage"), Make(5));
    xA.AddParameter(Tolva_GetHashID("Speed"), Make(1.5f));
    xB.AddParameter(Tolva_GetHashID("Speed"), Make(2.0f));
    xA.AddParameter(Tolva_GetHashID("Mixed"), Make(1));
    xB.AddParameter(Tolva_GetHashID("Mixed"), Make(1.0f));
    wchar_t awcBuffer[16];
    struct Case
    {
        char const* szParameter;
        wchar_t const* wszFormat;
        wchar_t const* wszOut;
    } const axCases[] = {{"Damage", L"%+i", L"+7"}, {"Damage", nullptr, L"7"}, {"Speed", nullptr, L"-0.50"},
                         {"Mixed", nullptr, L"0"},   {"Missing", L"%i", L"0"}};
    for (Case const& rxCase : axCases)
    {
        Utils::PrintBlueprintParameterComparison(xA, xB, Tolva_GetHashID(rxCase.szParameter), rxCase.wszFormat, awcBuffer, 16);
        EXPECT_STREQ(awcBuffer, rxCase.wszOut) << rxCase.szParameter;
    }
}

// One pass: a replacement holding the token is not searched again.
TEST_F(SharedGUIMenuUtilsFormatTest, TokensAreReplacedInOnePassWithinTheCapacity)
{
    struct Case
    {
        wchar_t const* wszText;
        char const* szToken;
        wchar_t const* wszReplacement;
        int iCapacity;
        wchar_t const* wszOut;
    } const axCases[] = {
        {L"a{X}b{X}", "{X}", L"<{X}>", 32, L"a<{X}>b<{X}>"},
        {L"{X}{X}{X}", "{X}", L"{X}{X}", 32, L"{X}{X}{X}{X}{X}{X}"},
        {L"a{X}b", "{X}", L"\u00e9t\u00e9", 32, L"a\u00e9t\u00e9b"},
        {L"a{X}b", "{X}", L"12345", 5, L"a123"},
        {L"a{X}b", "", L"z", 32, L"a{X}b"},
        {L"none", "{X}", L"z", 32, L"none"},
    };
    for (Case const& rxCase : axCases)
    {
        wchar_t awcBuffer[32];
        std::wcscpy(awcBuffer, rxCase.wszText);
        Utils::ReplaceTokensInString(awcBuffer, rxCase.iCapacity, Tolva_String(rxCase.szToken), rxCase.wszReplacement);
        EXPECT_STREQ(awcBuffer, rxCase.wszOut) << rxCase.wszText;
    }
    wchar_t awcBuffer[32] = L"Level {N}";
    Utils::ReplaceTokensInString<wchar_t>(awcBuffer, 32, Tolva_String("{N}"), Make(4));
    EXPECT_STREQ(awcBuffer, L"Level 4");
}

TEST_F(SharedGUIMenuUtilsFormatTest, GUIFormatsMustHoldTheRequiredPartAndItsConversions)
{
    MenuTexts({{1, L"Score: %d"}, {2, L"Score: %d of %s"}, {3, L"Score"}});
    Tolva_GUIMenu_Element_Text xText;
    wchar_t const* const wszFallback = L"%d";
    EXPECT_EQ(Utils::GetFormatStringFromGUI(wszFallback, L"%d"), wszFallback); // nothing being populated
    Tolva_GUIMenu_Root::PopulationObjectScoper const xScope(&xText);
    EXPECT_EQ(Utils::GetFormatStringFromGUI(wszFallback, L"%d"), wszFallback); // no text id
    struct Case
    {
        unsigned int uTextID;
        wchar_t const* wszRequired;
        wchar_t const* wszOut;
    } const axCases[] = {{1, L"%d", L"Score: %d"}, {2, L"%d", L"%d"}, {3, L"%d", L"%d"}, {3, nullptr, L"Score"}};
    for (Case const& rxCase : axCases)
    {
        xText.SetTextID(rxCase.uTextID);
        EXPECT_STREQ(Utils::GetFormatStringFromGUI(wszFallback, rxCase.wszRequired), rxCase.wszOut) << rxCase.uTextID;
    }

    struct KindCase
    {
        wchar_t const* wszFormat;
        char const* szKinds;
        bool bMatches;
    } const axKinds[] = {{L"%d%%", "i", true},      {L"%-08.3f", "f", true}, {L"%s/%S", "sS", true}, {L"%d", "ii", false},
                         {L"%c", "i", false},       {L"%p", "i", false},     {L"%lld", "i", false},  {L"100%", "", false},
                         {L"plain", "", true},      {L"%d %ls", "is", true}, {L"%ld", "i", false},   {L"%l", "s", false}};
    for (KindCase const& rxCase : axKinds)
        EXPECT_EQ(Utils::FormatHasConversions(rxCase.wszFormat, rxCase.szKinds), rxCase.bMatches) << rxCase.wszFormat;
}

TEST_F(SharedGUIMenuUtilsFormatTest, EdgeOfScreenFollowsTheLineFromTheCentre)
{
    struct Case
    {
        Tolva_Vector_2 xIn;
        Tolva_Vector_2 xOut;
    } const axCases[] = {
        {{1.0f, 2.0f}, {0.25f, 0.5f}},  {{2.0f, 1.0f}, {0.5f, 0.25f}},  {{-2.0f, 1.0f}, {-0.5f, 0.25f}},
        {{0.0f, -3.0f}, {0.0f, -0.5f}}, {{0.0f, 0.0f}, {0.0f, 0.5f}}, // the centre has no direction
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Vector_2 const xOut = Utils::CalculateEdgeOfScreenPosition(rxCase.xIn);
        EXPECT_FLOAT_EQ(xOut.x, rxCase.xOut.x);
        EXPECT_FLOAT_EQ(xOut.y, rxCase.xOut.y);
    }
}

TEST_F(SharedGUIMenuUtilsFormatTest, StringTokensHoldTheirFirstValueAndMore)
{
    Shared_GUIMenu_StringToken xToken(L"w\u00e9de", true);
    xToken.Add(Make(3));
    ASSERT_EQ(xToken.GetValues().GetCount(), 2u);
    EXPECT_STREQ(xToken.GetValues().GetHead()->m_xData.GetString()->c_str(), "w\xc3\xa9" "de");
    EXPECT_TRUE(xToken.GetFlag());
    EXPECT_EQ(Shared_GUIMenu_StringToken(7u, false).GetValues().GetHead()->m_xData.GetHash(), 7u);
}
} // namespace shared_guimenu_utils_format_test
