// The HUD handler's console commands and variables as the HUD pages use them.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Radar.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_RadialMenuHandler.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_DamageIndicationSystem.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDGauges.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandlerParts.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HealthBarSegmented.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Indicator.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_ObjectiveTracker.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ConsoleNeighbours.h"
#include "Tests/Project/Tamber4/Game/Independent/HUD/ZT_HUD_GaugeFake.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ConsoleStatics.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace ZT_Actor_HUDHandler_Console_Test
{
// Output sink shared by the helpers below. The console takes a plain function pointer, so the text
// has to land in a global rather than in a captured local.
std::wstring g_wszOutput;
void Capture(wchar_t const* wszText) { g_wszOutput += wszText; }
// Clears the sink first, so the returned text belongs to this one line alone. pbResult may stay
// null when a test only cares about the printed text.
std::wstring RunLine(wchar_t const* wszLine, bool* pbResult = nullptr)
{
    g_wszOutput.clear();
    Tolva_CommandConsole::Execute(wszLine, pbResult, &Capture);
    return g_wszOutput;
}

// The entries ListCmds / ListVars show a developer.
unsigned int CountListed(wchar_t const* wszList)
{
    std::vector<std::wstring> xLines;
    // The callback may not capture, or it would no longer convert to a function pointer. A static
    // pointer is reachable without a capture, and it is pointed at this call's own vector each
    // time.
    static std::vector<std::wstring>* s_pxLines = nullptr;
    s_pxLines = &xLines;
    Tolva_CommandConsole::Execute(
        wszList, nullptr, [](wchar_t const* wszText) { s_pxLines->push_back(wszText); }, uTOLVA_CONSOLE_CLASS_DEVELOPMENT);
    unsigned int uCount = 0;
    // Counts the lines indented by four spaces, which are the entries, and leaves out an indented
    // line holding "[none", which would otherwise make an empty list count as one entry.
    for (std::wstring const& rxLine : xLines)
        uCount += rxLine.rfind(L"    ", 0) == 0 && rxLine.find(L"[none") == std::wstring::npos ? 1 : 0;
    return uCount;
}

// Answers the console commands from plain fields that a test sets beforehand, and records the
// calls that have an effect, so a test can check both what was printed and what was asked of the
// rest of the game.
struct ConsoleFake : ZT_HUD_ConsoleNeighbours
{
    MatchFacts xMatch;
    ItemFacts xItem;
    bool bPlayerInfo = false;
    // Keeps the whole history of calls, not the last value, so a test can also see that a timer
    // command made no call.
    std::vector<bool> xNearlyComplete;
    std::vector<unsigned int> xQuantityCalls; // slot * 2 + primary
    std::vector<int> xImageCalls;
    KillerInfo xKiller;
    wchar_t const* wszProgress = nullptr;

    std::map<unsigned int, std::wstring> xTexts; // menu page strings
    // Only one page is answered, and an id missing from xTexts gives null, which is how a test
    // leaves a text out. The pointer refers to the string inside the map, so it holds only until
    // that entry is assigned again.
    wchar_t const* GetText(unsigned int uPage, unsigned int uString) override
    {
        auto const it = xTexts.find(uString);
        return uPage == 0x0033155Fu && it != xTexts.end() ? it->second.c_str() : nullptr;
    }
    std::wstring wszTextElement;
    void PopulateTextElement(wchar_t const* wszText, float, float, float) override { wszTextElement = wszText; }
    MatchFacts GetMatchFacts() override { return xMatch; }
    ItemFacts GetItemFacts() override { return xItem; }
    bool HasPlayerInfo() override { return bPlayerInfo; }
    void SetDeathMatchTimerNearlyComplete(bool bNearly) override { xNearlyComplete.push_back(bNearly); }
    // Packs slot and use into one number, so that a single vector comparison checks both: slot 5
    // with the primary use is recorded as 5 * 2 + 1 = 11.
    bool RadialPopulateItemQuantity(unsigned int uSlot, bool bPrimary) override
    {
        xQuantityCalls.push_back(uSlot * 2 + (bPrimary ? 1 : 0));
        return true;
    }
    bool RadialPopulateUsageName(bool bPrimary) override
    {
        Tolva_CommandConsole::PrintRaw(bPrimary ? L"primary" : L"secondary");
        return true;
    }
    // Direction 1 holds slot 5 and every other direction gives 12, which the quantity commands
    // refuse as a slot. One fake thus serves both the visible and the hidden D-pad icon.
    unsigned int RadialGetDPadAssignment(unsigned int uDirection) override { return uDirection == 1 ? 5 : 12; }
    unsigned int RadialFindDPadIconType(unsigned int uDirection) override { return uDirection; }
    bool ShowOffHandLargeImage(int iUsage) override
    {
        xImageCalls.push_back(iUsage);
        return true;
    }
    KillerInfo GetKillerInfo() override { return xKiller; }
    wchar_t const* GetRewardPopupProgress() override { return wszProgress; }
};

// Gives each test a fresh console with the handler's commands and variables registered on it.
// Tests that need to watch the registration itself use a plain TEST instead.
class HUDConsole : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fake goes in before anything is registered or run, so no command in a test can reach
        // another set of neighbours.
        ZT_HUD_ConsoleNeighbours::Set(&m_xN);
        Tolva_CommandConsole::EarlyInitialise();
        ZT_Actor_HUDHandler::AddConsoleCmds();
        ZT_Actor_HUDHandler::AddConsoleVars();
    }
    void TearDown() override
    {
        // The console goes first, while the neighbours its commands use are still set. The pointer
        // to m_xN is then cleared before the fixture, and m_xN with it, is destroyed. The two
        // resets put back static values that would otherwise leak into the next test.
        Tolva_CommandConsole::Shutdown();
        ZT_HUD_ConsoleNeighbours::Set(nullptr);
        ZT_Actor_HUDGauges::Test_Reset();
        ZT_Actor_HUDHandler::Test_Reset();
    }
    ConsoleFake m_xN;
};

// Registers by hand, because the counts are differences against a baseline that the HUDConsole
// fixture would already have passed.
TEST(HUDConsoleRegistration, RegistersEveryCommandAndVariableOnceAndAgainAddsNone)
{
    Tolva_CommandConsole::EarlyInitialise();
    // The registrations that follow the variables run first, so the difference is the handler's own.
    ZT_Actor_FuseIndicator::AddCmdsAndVars();
    ZT_Actor_ActionIndicator::AddCmdsAndVars();
    ZT_Actor_HealthBarSegmented::AddCmdsAndVars();
    ZT_Actor_ObjectiveTracker::AddCmdsAndVars();
    ZT_Actor_DamageIndicationSystem::AddCmdsAndVars();
    ZT_Actor_RadialMenuHandler::AddCmdsAndVars();
    ZT_Actor_Radar::AddCmdsAndVars();
    // Baselines taken once the other parts have registered. The expected numbers below are what
    // the handler adds on top, so they stay right when another part gains a variable.
    unsigned int const uCmds = CountListed(L"ListCmds");
    unsigned int const uVars = CountListed(L"ListVars");
    ZT_Actor_HUDHandler::AddConsoleCmds();
    ZT_Actor_HUDHandler::AddConsoleVars();
    EXPECT_EQ(CountListed(L"ListCmds") - uCmds, 111u);
    unsigned int uCount = 0;
    // The table the handler exposes has to be as long as the number of commands the console
    // gained. A duplicate name in the table would leave the console count short of it.
    ZT_Actor_HUDHandler::ConsoleCmdEntry const* const pxEntries = ZT_Actor_HUDHandler::GetConsoleCmds(uCount);
    EXPECT_EQ(uCount, 111u);
    EXPECT_EQ(CountListed(L"ListVars") - uVars, 165u);
    // Registering again must leave both counts where they were: names already known are not added
    // a second time.
    ZT_Actor_HUDHandler::AddConsoleCmds();
    ZT_Actor_HUDHandler::AddConsoleVars();
    EXPECT_EQ(CountListed(L"ListCmds") - uCmds, 111u);
    EXPECT_EQ(CountListed(L"ListVars") - uVars, 165u);
    for (unsigned int u = 0; u < uCount; ++u)
        EXPECT_TRUE(Tolva_CommandConsole::CmdExists(pxEntries[u].wszName)) << u;
    Tolva_CommandConsole::Shutdown();
}

// Three digits is a minimum width: 7 prints as 007, while 9999 prints in full with four. From
// 10000 upwards the count is shown as "inf".
TEST_F(HUDConsole, RemainingAmmoPrintsThreeDigitsBelowTenThousandElseInf)
{
    struct Case
    {
        wchar_t const* wszSet;
        wchar_t const* wszExpected;
    } const axCases[] = {
        {L"ZT.HUD.RemainingAmmoVar 7", L"007"},     {L"ZT.HUD.RemainingAmmoVar 9999", L"9999"},
        {L"ZT.HUD.RemainingAmmoVar 10000", L"inf"}, {L"ZT.HUD.RemainingAmmoVar 0", L"000"},
    };
    for (Case const& rxCase : axCases)
    {
        bool bSet = false;
        RunLine(rxCase.wszSet, &bSet);
        EXPECT_TRUE(bSet);
        // Starts at false, so the check after the call proves that the command reported success
        // itself.
        bool bResult = false;
        EXPECT_EQ(RunLine(L"ZT.HUD.RemainingAmmo 0", &bResult), rxCase.wszExpected);
        EXPECT_TRUE(bResult);
    }
    // Without an argument, or with the help flag, nothing.
    EXPECT_EQ(RunLine(L"ZT.HUD.RemainingAmmo"), L"");
}

TEST_F(HUDConsole, OutOfRangeArgumentsAnswerFalseAndPrintNothing)
{
    // With two usages the valid indices are 0 and 1, so the lines for index 2, just past the end,
    // and index 3 must both fail.
    m_xN.xItem.uOffHandUsageCount = 2;
    wchar_t const* const awszLines[] = {
        L"ZT.HUD.RadialMenu.PopulateMenuItemSelectable 12", L"ZT.HUD.RadialMenu.PopulateMenuItemQuantity 12",
        L"ZT.HUD.RadialMenu.PopulateMenuItemQuantitySecondary 12", L"ZT.HUD.RadialMenu.DPadIconType 4",
        L"ZT.HUD.RadialMenu.PopulateDPadIcon 4", L"ZT.HUD.RadialMenu.PopulateDPadQuantity 9",
        L"ZT.HUD.RadialMenu.DPadIconVisibility 4", L"ZT.HUD.RadialMenu.PopulateWeaponIcon 13",
        L"ZT.HUD.ItemImageForIndex 2", L"ZT.HUD.ItemImageForIndex 3",
        L"ZT.HUD.PopulateRewardPopupName 1", L"ZT.HUD.PopulateRewardPopupProgress 1",
        L"ZT.HUD.RadialMenu.PopulateSpecialItems 0",
    };
    for (wchar_t const* wszLine : awszLines)
    {
        // Starts at true, so a command that never wrote its result would fail the check below.
        bool bResult = true;
        EXPECT_EQ(RunLine(wszLine, &bResult), L"") << wszLine;
        EXPECT_FALSE(bResult) << wszLine;
    }
    // The refusal has to come before the item menu is asked: a bad index must not be passed on and
    // rejected there.
    EXPECT_TRUE(m_xN.xImageCalls.empty());
    EXPECT_TRUE(m_xN.xQuantityCalls.empty());
    // In range they reach the item menu; usage 1 of two usages is shown.
    bool bResult = false;
    RunLine(L"ZT.HUD.ItemImageForIndex 1", &bResult);
    EXPECT_TRUE(bResult);
    EXPECT_EQ(m_xN.xImageCalls, std::vector<int>{1});
    EXPECT_EQ(RunLine(L"ZT.HUD.RadialMenu.DPadIconType 3"), L"3");
    // Direction 1 is assigned slot 5, so its icon shows. Direction 0 is assigned 12, which is no
    // slot, so its icon is hidden.
    EXPECT_EQ(RunLine(L"ZT.HUD.RadialMenu.DPadIconVisibility 1"), L"1");
    EXPECT_EQ(RunLine(L"ZT.HUD.RadialMenu.DPadIconVisibility 0"), L"0");
    RunLine(L"ZT.HUD.RadialMenu.PopulateDPadQuantity 1");
    // The command takes a direction and not a slot: direction 1 is first turned into slot 5, and
    // the primary quantity of that slot is asked for, recorded as 11.
    EXPECT_EQ(m_xN.xQuantityCalls, std::vector<unsigned int>{5 * 2 + 1});
}

// Called without an argument, the first three commands print their help text. The usage name
// command picks by its argument: 0 gives the primary use and 7 the secondary.
TEST_F(HUDConsole, UCommandsPrintHelpAndUsageTexts)
{
    EXPECT_EQ(RunLine(L"ZT.HUD.RadialMenu.PopulateMenuItemIcon"), L"Populates slot index: 0");
    EXPECT_EQ(RunLine(L"ZT.HUD.RadialMenu.PopulateMenuItemSelectable"), L"Populates if slot index 0 is selectable.");
    EXPECT_EQ(RunLine(L"ZT.HUD.RadialMenu.HasSecondaryUse"), L"This function prints 1 if the item in the argument slot index has a secondary use");
    EXPECT_EQ(RunLine(L"ZT.HUD.RadialMenu.PopulateSelectedItemUsageName 0"), L"primary");
    EXPECT_EQ(RunLine(L"ZT.HUD.RadialMenu.PopulateSelectedItemUsageName 7"), L"secondary");
    // The reward texts do nothing without an argument.
    bool bResult = false;
    EXPECT_EQ(RunLine(L"ZT.HUD.PopulateRewardPopupProgress", &bResult), L"");
    // A missing argument counts as handled, with nothing printed. That differs from an argument
    // out of range, which reports false.
    EXPECT_TRUE(bResult);
    m_xN.wszProgress = L"3/5";
    EXPECT_EQ(RunLine(L"ZT.HUD.PopulateRewardPopupProgress 0"), L"3/5");
    EXPECT_EQ(RunLine(L"ZT.HUD.UpdateRewardPopup"), L"0");
}

TEST_F(HUDConsole, MatchTimersFollowTheTimeLimitAndTheNearlyCompleteThreshold)
{
    EXPECT_EQ(RunLine(L"ZT.HUD.RenderDeathMatchTimer"), L""); // 0-minute limit
    EXPECT_EQ(RunLine(L"ZT.HUD.RenderRoundTimer"), L"");
    m_xN.xMatch.iTimeLimitMinutes = 5;
    // Before the match runs the full limit is shown: 5 minutes are 300 seconds, printed as 05:00.
    EXPECT_EQ(RunLine(L"ZT.HUD.RenderDeathMatchTimer"), L"05:00"); // not yet running
    m_xN.xMatch.iGameState = 1;
    m_xN.xMatch.fMatchTimeRemaining = 125.7f;
    // Fractions are dropped, not rounded: 125.7 becomes 125 seconds, which is 2 minutes and 5
    // seconds.
    EXPECT_EQ(RunLine(L"ZT.HUD.RenderDeathMatchTimer"), L"02:05");
    m_xN.xMatch.fMatchTimeRemaining = 59.5f;
    EXPECT_EQ(RunLine(L"ZT.HUD.RenderDeathMatchTimer"), L"00:59");
    // Only the two draws of a running match reported the state: 125.7 seconds left is not nearly
    // complete and 59.5 is. The draws without a limit or before the start added no entry.
    EXPECT_EQ(m_xN.xNearlyComplete, (std::vector<bool>{false, true}));
    m_xN.xMatch.fMatchTimeRemaining = -3.0f;
    // A match that has overrun stays at zero and shows no negative time.
    EXPECT_EQ(RunLine(L"ZT.HUD.RenderDeathMatchTimer"), L"00:00");
    m_xN.xMatch.fSuddenDeathRemaining = 300.0f;
    // 300 seconds left still print as 00:59, so this readout does not go on to show whole minutes.
    EXPECT_EQ(RunLine(L"ZT.HUD.RenderSuddenDeathTimer"), L"00:59");
    // A limit whose seconds do not fit 32 bits still counts as set.
    m_xN.xMatch.iTimeLimitMinutes = 0x40000000;
    m_xN.xMatch.iGameState = 0;
    EXPECT_NE(RunLine(L"ZT.HUD.RenderDeathMatchTimer"), L"");
}

TEST_F(HUDConsole, FlagsLastManStandingAndDamageIndicationOutsideTheirModes)
{
    EXPECT_EQ(RunLine(L"ZT.HUD.IsFlagRespawning"), L"0");
    m_xN.xMatch.uGameMode = 12;
    m_xN.xMatch.fFlagRespawnTimer = 2.2f;
    m_xN.bPlayerInfo = true;
    EXPECT_EQ(RunLine(L"ZT.HUD.IsFlagRespawning"), L"1");
    // The respawn time is rounded up, unlike the match timer: 2.2 seconds print as 3, so the
    // readout does not reach 0 while time is left.
    EXPECT_EQ(RunLine(L"ZT.HUD.RenderFlagRespawnTimer"), L"3");
    bool bResult = false;
    EXPECT_EQ(RunLine(L"ZT.HUD.LMS.RenderLastManStanding 0", &bResult), L"");
    // Outside their mode both commands print nothing, but the first reports success and the second
    // reports failure.
    EXPECT_TRUE(bResult);
    EXPECT_EQ(RunLine(L"ZT.HUD.LMS.RenderRemainingLives", &bResult), L"");
    EXPECT_FALSE(bResult);
    // Damage indication reports false even when it runs.
    RunLine(L"ZT.HUD.DamageIndication.UpdateDamageIndicators", &bResult);
    EXPECT_FALSE(bResult);
    RunLine(L"ZT.HUD.DamageIndication.RenderDamageIndicators", &bResult);
    EXPECT_FALSE(bResult);
    // No killer: a suicide with empty texts.
    EXPECT_EQ(RunLine(L"ZT.HUD.RespawnIsSuicide"), L"1");
    EXPECT_EQ(RunLine(L"ZT.HUD.RenderRespawnKillerRank"), L"");
    // Any killer guid turns the readouts on. The rank is padded to two digits, so 7 prints as 07.
    m_xN.xKiller.uGuid = 40;
    m_xN.xKiller.iRank = 7;
    EXPECT_EQ(RunLine(L"ZT.HUD.RenderRespawnKillerRank"), L"07");
    EXPECT_EQ(RunLine(L"ZT.HUD.CanRenderKillerInfo"), L"1");
}

TEST_F(HUDConsole, LocalisedFormatsAreCheckedAndTheWaveTitleNeedsTheTextsItPrints)
{
    m_xN.xMatch.uWaveNumber = 4;
    m_xN.xTexts[0x5C039467u] = L"WAVE";
    m_xN.xTexts[0x82946C6Du] = L"unused";
    // The title is printed whole or not at all: with "WAVE" present and the closing text absent,
    // not even "WAVE 4" appears. The text stored as "unused" never shows up, so its presence
    // cannot make up for the missing one.
    EXPECT_EQ(RunLine(L"ZT.HUD.KillTally.WaveCompleteTitle"), L""); // its last text is missing
    m_xN.xTexts[0x5D2D7455u] = L"COMPLETE";
    EXPECT_EQ(RunLine(L"ZT.HUD.KillTally.WaveCompleteTitle"), L"WAVE 4 COMPLETE");
    // Remaining enemies: survival only, the format must take one number.
    m_xN.xMatch.bSurvival = true;
    m_xN.xMatch.iRemainingEnemies = 3;
    m_xN.xTexts[0x05D4B0C3u] = L"%d ENEMIES LEFT";
    EXPECT_EQ(RunLine(L"ZT.HUD.RenderRemainingEnemeies 0"), L"3 ENEMIES LEFT");
    // A format that wants a string is printed as it stands. Handing the number 3 to %s would make
    // the formatter read it as a pointer.
    m_xN.xTexts[0x05D4B0C3u] = L"%s ENEMIES LEFT";
    EXPECT_EQ(RunLine(L"ZT.HUD.RenderRemainingEnemeies 0"), L"%s ENEMIES LEFT");
    // The winner line: a missing text or name is "MISSING TEXT"; a format taking a name gets it.
    m_xN.xMatch.uWinningTeam = 1;
    RunLine(L"ZT.HUD.RenderSuddenDeathText");
    // This command prints nothing to the console itself but fills a text element, so the result is
    // read from the fake. No text was stored for the winner line.
    EXPECT_EQ(m_xN.wszTextElement, L"MISSING TEXT");
}

TEST_F(HUDConsole, CurrentWeaponKindsByCategory)
{
    m_xN.xItem.bHasItem = true;
    // Starts at true, so the check proves that an item without a firearm component is reported as
    // a failure.
    bool bResult = true;
    EXPECT_EQ(RunLine(L"ZT.HUD.RadialMenu.CurrentlySelectedWeapon", &bResult), L""); // no firearm component
    EXPECT_FALSE(bResult);
    m_xN.xItem.bHasFirearm = true;
    // Several categories share a kind: 3, 5 and 9 all print 2. Category 6 is a firearm of none of
    // the kinds and still prints 0 instead of nothing.
    struct Case
    {
        unsigned int uCategory;
        wchar_t const* wszKind;
    } const axCases[] = {{2, L"1"}, {3, L"2"}, {5, L"2"}, {9, L"2"}, {4, L"3"}, {6, L"0"}};
    for (Case const& rxCase : axCases)
    {
        m_xN.xItem.uCategory = rxCase.uCategory;
        EXPECT_EQ(RunLine(L"ZT.HUD.RadialMenu.CurrentlySelectedWeapon"), rxCase.wszKind) << rxCase.uCategory;
    }
}

// The pages read the weapon and equipment readouts the gauges computed this
// frame through their console names.
TEST_F(HUDConsole, TheWeaponAndItemNamesReadTheGaugesReadouts)
{
    ZT_HUD_GaugeFake xGaugeN;
    ZT_Actor_DamageIndicationSystem xDamage;
    ZT_Actor_HUDGauges xGauges{60, xDamage};
    xGaugeN.bHasWeapon = true;
    ZT_HUD_GaugeNeighbours::WeaponFacts& rxW = xGaugeN.xWeapon;
    rxW.uClip = 4;
    rxW.uStore = 0;
    rxW.uMaxClip = 5;
    rxW.uWeaponType = 0xEF8A1EC6u; // a drilling
    rxW.uItemCategory = 2;         // a rifle: an empty store is low
    rxW.bReloadsIntoChamber = true;
    rxW.uHandState = 7;
    rxW.iScopeIndex = 2;
    rxW.bHasOffhand = true;
    rxW.uOffhandItems = 3;
    rxW.bThrowingOffhand = true;
    // The readouts are static values that the console variables point to. Facts set in the fake
    // are not seen by any name until this call has copied them over.
    xGauges.UpdateWeaponReadouts();
    struct Case
    {
        wchar_t const* wszLine;
        wchar_t const* wszExpected;
    };
    // Two forms are covered. A variable named without a value prints "name: value", while a
    // command with an argument prints only the text for the page, so the same maximum of 5 reads
    // "05" there.
    for (Case const& rxCase : {Case{L"ZT.HUD.MaxAmmoInClipVar", L"ZT.HUD.MaxAmmoInClipVar: 5"},
                               Case{L"ZT.HUD.MaxAmmoInClip 0", L"05"},
                               Case{L"ZT.HUD.ScopeIndex", L"ZT.HUD.ScopeIndex: 2"},
                               Case{L"ZT.HUD.RemainingItemCount", L"ZT.HUD.RemainingItemCount: 3"},
                               Case{L"ZT.HUD.RemainingItems 0", L"3"},
                               Case{L"ZT.HUD.LowAmmoVar", L"ZT.HUD.LowAmmoVar: true"},
                               Case{L"ZT.HUD.IsUsingDrilling", L"ZT.HUD.IsUsingDrilling: true"},
                               Case{L"ZT.HUD.LoadingRoundIntoChamber", L"ZT.HUD.LoadingRoundIntoChamber: true"},
                               Case{L"ZT.HUD.OffhandItemBeingThrown", L"ZT.HUD.OffhandItemBeingThrown: true"},
                               Case{L"ZT.HUD.HasValidItem", L"ZT.HUD.HasValidItem: true"}})
        EXPECT_EQ(RunLine(rxCase.wszLine), rxCase.wszExpected) << rxCase.wszLine;
    // The handler's frame starts with no scope; only a weapon in hand names one.
    ZT_Actor_HUDGauges::ResetScopeIndex();
    // An update without a weapon in hand must leave the scope index alone. The reset put it at -1,
    // and the 2 still held by the fake must not come back.
    rxW.bInHand = false;
    xGauges.UpdateWeaponReadouts();
    EXPECT_EQ(RunLine(L"ZT.HUD.ScopeIndex"), L"ZT.HUD.ScopeIndex: -1");
}

TEST_F(HUDConsole, VariablesKeepTheirBoundsFlagsAndSharedStorage)
{
    bool bResult = true;
    // The radar switch is read-only; the other switches can be set.
    EXPECT_EQ(RunLine(L"ZT.HUD.Radar.Enabled 0"), L"Variable 'ZT.HUD.Radar.Enabled' is read-only.");
    EXPECT_TRUE(ZT_Actor_HUDHandler::IsRadarEnabled());
    RunLine(L"ZT.HUD.Inventory.Enabled 0", &bResult);
    EXPECT_TRUE(bResult);
    EXPECT_FALSE(ZT_Actor_HUDHandler::IsInventoryDisplayEnabled());
    // One shared lead value with three sets of bounds.
    EXPECT_EQ(RunLine(L"ZT.HUD.TeamHasTakenTheLead"), L"ZT.HUD.TeamHasTakenTheLead: -1");
    // Three names write the same integer, so a value set through one is read back through the
    // other two.
    RunLine(L"ZT.HUD.AxisHaveTakenTheLead 1", &bResult);
    EXPECT_TRUE(bResult);
    EXPECT_EQ(RunLine(L"ZT.HUD.TeamHasTakenTheLead"), L"ZT.HUD.TeamHasTakenTheLead: 1");
    EXPECT_EQ(RunLine(L"ZT.HUD.AlliesHaveTakenTheLead"), L"ZT.HUD.AlliesHaveTakenTheLead: 1");
    // The bounds belong to the name and not to the storage. The allies' name refuses -1, while the
    // team name accepts -1 to 3 and refuses 4.
    RunLine(L"ZT.HUD.AlliesHaveTakenTheLead -1", &bResult);
    EXPECT_FALSE(bResult);
    RunLine(L"ZT.HUD.TeamHasTakenTheLead 3", &bResult);
    EXPECT_TRUE(bResult);
    RunLine(L"ZT.HUD.TeamHasTakenTheLead 4", &bResult);
    EXPECT_FALSE(bResult);
    RunLine(L"ZT.HUD.TeamHasTakenTheLead -1", &bResult);
    EXPECT_TRUE(bResult);
    // Written directly, so the shared value ends at -1 even when one of the commands above did not
    // set it.
    ZT_HUD_ConsoleStatics::s_iTeamNHasTakenTheLead = -1;
    // The scope index starts at -1 and accepts -1 upwards.
    EXPECT_EQ(ZT_Actor_HUDGauges::GetWeaponReadouts().iCurScopeHUDIndex, -1);
    RunLine(L"ZT.HUD.ScopeIndex -2", &bResult);
    EXPECT_FALSE(bResult);
    // The round number raises its changed flag only on a change.
    RunLine(L"ZT.HUD.RoundNumber 0", &bResult);
    EXPECT_TRUE(bResult);
    EXPECT_FALSE(ZT_Actor_HUDHandler::IsRoundNumberChanged());
    RunLine(L"ZT.HUD.RoundNumber 10000", &bResult);
    EXPECT_FALSE(bResult);
    EXPECT_FALSE(ZT_Actor_HUDHandler::IsRoundNumberChanged());
    RunLine(L"ZT.HUD.RoundNumber 12", &bResult);
    EXPECT_TRUE(bResult);
    EXPECT_EQ(ZT_Actor_HUDHandler::GetRoundNumber(), 12);
    EXPECT_TRUE(ZT_Actor_HUDHandler::IsRoundNumberChanged());
}
} // namespace ZT_Actor_HUDHandler_Console_Test
