// The statistics layer's console names: the print commands of statistic
// queries, the wave challenge's variables and commands, the survival
// wave bonuses, the shooting range's and enemy counts' variables. The
// menus' recent-reward, rank and career commands are in
// ZT_StatTracker_ConsoleMenus.cpp.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer.h"
#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_Utils.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ConsoleNeighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_State.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Survival.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Text.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_ByteOrder.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstring>


namespace ZT_StatTracker_Console_Local
{
namespace
{
// Console commands and variables are registered here so that statistics, the wave challenge and
// the survival bonuses can be read as printed text. Each handler looks up live state when it is
// called, prints its answer to the console and returns true, even when it has nothing to show. The
// variables point straight into the survival state instead of holding copies. Removal works from
// two name tables that have to match what was registered. Lobby, HUD and menu-image access goes
// through a replaceable neighbours object, whose default is defined at the end.
typedef Tolva_CommandConsole C;
constexpr unsigned int kuRoundCompletionBlueprint = 0x7C618FB8u;
constexpr unsigned int kuXPParameter = 0x00000EF8u;
constexpr unsigned int kuWaveBonusName = 0x1E51C5C0u;
constexpr unsigned int kuChallengeBonusName = 0xD7A8E9E3u;
constexpr unsigned int kuBonusRows = 7;
constexpr unsigned int kuBonusWaves = 15;
// The bonus table starts at this byte of the block and holds 2-byte scores, row after row with 15
// waves in each. All 7 rows take 210 bytes, so the table ends at offset 354.
constexpr unsigned int kuBonusOffset = 144;
constexpr unsigned int kuBlockBytes = ZT_StatTracker_Neighbours::kuServerDataBytes;

ZT_StatTracker_WaveChallenge& Challenge() { return ZT_StatTracker_GetSurvivalState().m_xChallenge; }

// -- Statistic queries ---------------------------------------------------

// The value a print command shows: 0 current, 1 level (of the base
// mission), 2 total (derived statistics computed).
Tolva_Value const* ValueOf(int iValueType, unsigned int uStat, Shared_StatTracker_EventAttributeData const& xBag,
                           Tolva_Value& rxScratch)
{
    // With no attributes the plain lookups are used; otherwise the bag narrows the statistic.
    bool const bBag = !xBag.IsEmpty();
    if (iValueType == 0)
        return bBag ? Shared_StatTracker::GetCurrentStatistic(uStat, xBag) : Shared_StatTracker::GetCurrentStatistic(uStat);
    if (iValueType == 1)
    {
        unsigned int const uLevel = ZT_Settings::GetBaseMissionHashID();
        return bBag ? Shared_StatTracker::GetLevelStatistic(uStat, uLevel, xBag)
                    : Shared_StatTracker::GetLevelStatistic(uStat, uLevel);
    }
    // Every type other than 0 and 1 is answered as a total. It is written into the caller's
    // scratch value and the result points there, so the scratch must live as long as the result is
    // used. Null means there is no value.
    return ZT_StatTracker::GetStatValue(uStat, rxScratch, bBag ? &xBag : nullptr) ? &rxScratch : nullptr;
}

// Prints even after a failed parse: the statistic narrowed by what was read.
bool PrintAttribute(char const* szText, bool bHelp, int iValueType, char const* szHelp)
{
    if (bHelp)
        return ZT_StatTracker_PrintHelp(true, szHelp);
    unsigned int uStat = 0;
    Shared_StatTracker_EventAttributeData xBag;
    // Null text is parsed as an empty query. The identifier and the bag start out as 0 and empty,
    // so they are defined even if the parse reads nothing.
    ZT_StatTracker::ParseAttributeValues(szText ? szText : "", uStat, xBag);
    Tolva_Value xScratch;
    ZT_StatTracker::PrintStatFromValue(uStat, ValueOf(iValueType, uStat, xBag, xScratch), iValueType, nullptr, 0);
    return true;
}

bool PrintTotalAttribute(char const* szText, bool, bool bHelp)
{
    return PrintAttribute(szText, bHelp, 2, "Prints the total value for the given statistic.");
}

bool PrintCurrentAttribute(char const* szText, bool, bool bHelp)
{
    return PrintAttribute(szText, bHelp, 0, "Prints the current value for the given statistic.");
}

bool PrintCurrentLevelAttribute(char const* szText, bool, bool bHelp)
{
    return PrintAttribute(szText, bHelp, 1, "Prints the current level value for the given statistic.");
}

// Floats and integers are summed apart, and the two flags decide afterwards which sum is shown.
// The all-floats flag starts out true, so it means something only once a query has been added; the
// command makes sure of that by turning away empty text first.
struct CumulativeSum
{
    double m_dFloat = 0.0;
    long long m_llInteger = 0;
    bool m_bAllFloats = true;
    bool m_bAnyFloat = false;
};

void AddToSum(char const* szQuery, CumulativeSum& rxSum)
{
    unsigned int uStat = 0;
    Shared_StatTracker_EventAttributeData xBag;
    ZT_StatTracker::ParseAttributeValues(szQuery, uStat, xBag);
    Tolva_Value xScratch;
    Tolva_Value const* const pxValue = ValueOf(0, uStat, xBag, xScratch);
    // A missing value counts as not a float and adds nothing. It therefore leaves an integer sum
    // intact, 3 plus a missing value printing 3, but turns a float sum into a mixed one, which
    // prints 0.
    bool const bFloat = pxValue && pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT;
    rxSum.m_bAllFloats = rxSum.m_bAllFloats && bFloat;
    rxSum.m_bAnyFloat = rxSum.m_bAnyFloat || bFloat;
    if (bFloat)
        rxSum.m_dFloat += pxValue->GetFloat();
    else if (pxValue && pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_INT)
        rxSum.m_llInteger += pxValue->GetInt();
}

bool PrintCurrentAttributeCumulative(char const* szText, bool, bool bHelp)
{
    if (bHelp)
        return ZT_StatTracker_PrintHelp(true, "Prints the sum of the current values of multiple statistics with "
                                              "attributes delimited by a +. eg. Stat=Kills;Item Type=Rifle;+Stat=Kills;"
                                              "Item Type=SMG;.");
    // The whole text is split in a bounded copy: one too long is refused.
    constexpr unsigned int kuMaxChars = 4 * ZT_StatTracker::kuMaxQueryChars;
    // The extra element holds the terminator, so a text of exactly kuMaxChars characters still
    // fits.
    char acCopy[kuMaxChars + 1];
    // Null and empty text print a plain 0, while a text that is too long prints the refusal first
    // and then the 0.
    if (!szText || !*szText || std::strlen(szText) > kuMaxChars)
    {
        if (szText && *szText)
            Tolva_CommandConsole::Printf("StatTracking: a cumulative query longer than %u characters is refused",
                                         kuMaxChars);
        ZT_StatTracker_Print("0");
        return true;
    }
    Tolva_StringUtil::Copy(acCopy, szText, sizeof(acCopy));
    CumulativeSum xSum;
    // Token hands back the piece before the next plus sign and moves pszNext on; a null pszNext
    // ends the loop. Stat=Kills;Item Type=Rifle;+Stat=Kills;Item Type=SMG; is thus added as two
    // queries.
    for (char* pszNext = acCopy; pszNext;)
    {
        char* const pszQuery = ZT_StatTracker::Token(pszNext, '+', pszNext);
        AddToSum(pszQuery, xSum);
    }
    // Only sums of a single kind are shown: 1.5 and 2.25 print 3.75, 3 and 4 print 7, but 3 and
    // 1.5 print 0. The integer sum is kept in 64 bits and narrowed to int only for printing.
    if (xSum.m_bAllFloats)
        Tolva_CommandConsole::Printf("%.2f", xSum.m_dFloat);
    else if (!xSum.m_bAnyFloat)
        Tolva_CommandConsole::Printf("%i", static_cast<int>(xSum.m_llInteger));
    else
        ZT_StatTracker_Print("0");
    return true;
}

// -- Wave challenge -------------------------------------------------------------

bool PopulateChallengeName(char const*, bool, bool bHelp)
{
    if (!bHelp)
        ZT_StatTracker_Emit(ZT_StatTracker_Localised(ZT_StatTracker::kuMenuTable, Challenge().m_uName), nullptr, 0);
    return true;
}

bool PopulateChallengeProgress(char const*, bool, bool bHelp)
{
    // Whether a challenge is running is not checked, so the default state prints 0/0.
    if (!bHelp)
        Tolva_CommandConsole::Printf("%u/%u", Challenge().m_uProgress, Challenge().m_uTarget);
    return true;
}

bool PopulateChallengeTimer(char const*, bool, bool bHelp)
{
    float const fRemaining = Challenge().m_afTimer[0];
    // Fractions are cut off, so 12.9 prints 12 and 0.4 prints 0. Testing for a positive value
    // first matters because converting a negative float to unsigned is undefined.
    if (!bHelp)
        Tolva_CommandConsole::Printf("%u", fRemaining > 0.0f ? static_cast<unsigned int>(fRemaining) : 0u);
    return true;
}

// -- Survival wave bonuses --------------------------------------------------------

// Row a of wave w as the scoreboard block holds it: the first lobby
// player's, or the local record's without a lobby player. A row past the
// block's end reads 0.
int BonusValue(unsigned int uRow)
{
    ZT_StatTracker_ConsoleNeighbours& rxNeighbours = ZT_StatTracker_ConsoleNeighbours::Get();
    // A wave index past the table uses the last column, 14, which keeps the offset below within
    // its row.
    unsigned int const uWave = std::min(rxNeighbours.GetHUDWaveIndex(), kuBonusWaves - 1);
    // Row 1 of wave index 3 is entry 1 * 15 + 3 = 18, at offset 144 + 36 = 180.
    unsigned int const uOffset = kuBonusOffset + 2 * (uRow * kuBonusWaves + uWave);
    // Both tests are needed: the row test keeps to the table, and the second makes sure that both
    // bytes of the score lie inside the block, whose size is defined elsewhere.
    if (uRow >= kuBonusRows || uOffset + 2 > kuBlockBytes)
        return 0;
    unsigned char aucBlock[kuBlockBytes] = {};
    unsigned char const* pucBlock = aucBlock;
    // The local copy is used only if a lobby player filled it. Otherwise the pointer moves to the
    // local record, which may be null and then reads as 0.
    if (!rxNeighbours.GetFirstLobbyPlayerServerData(aucBlock))
        pucBlock = ZT_StatTracker_Neighbours::Get().GetLocalSurvivalScores();
    // The low byte comes first, so the bytes 2C 01 read as 300 on any machine.
    return pucBlock ? static_cast<int>(Tolva_ByteOrder::LoadLittleEndian(pucBlock + uOffset, 2)) : 0;
}

// The row an index names: in solo survival the next one. False past row 6
// there.
bool BonusRow(unsigned int uIndex, unsigned int& ruRow)
{
    // The row is written even when the answer is false, so callers must test the result before
    // using it. Outside solo survival the index is not limited here; BonusValue and
    // CanPrintBonusScore do their own checks.
    ruRow = uIndex;
    if (!ZT_StatTracker_ConsoleNeighbours::Get().IsSoloSurvival())
        return true;
    // Solo play leaves out row 0: index 0 gives row 1, index 5 gives row 6, and index 6 is
    // refused.
    ruRow = uIndex + 1;
    return uIndex < kuBonusRows - 1;
}

bool PopulateWaveBonusScore(unsigned int uIndex, bool, bool bHelp)
{
    if (bHelp)
        return true;
    unsigned int uRow = 0;
    // Only rows 0 and 1 can get through. In solo survival that leaves index 0 alone, showing the
    // challenge bonus, while otherwise index 0 is the wave bonus and index 1 the challenge bonus.
    if (BonusRow(uIndex, uRow) && ZT_StatTracker::CanPrintBonusScore(uRow))
        Tolva_CommandConsole::Printf("+ %d", BonusValue(uRow));
    else
        ZT_StatTracker_Print("");
    return true;
}

bool PopulateWaveBonusName(unsigned int uIndex, bool, bool bHelp)
{
    if (bHelp)
        return true;
    unsigned int uRow = 0;
    // Names exist for rows 0 and 1 only. A valid row from 2 up matches none of the branches and
    // prints nothing.
    if (!BonusRow(uIndex, uRow))
        ZT_StatTracker_Print("");
    else if (uRow == 0)
        ZT_StatTracker_Emit(ZT_StatTracker_Localised(ZT_StatTracker::kuMenuTable, kuWaveBonusName), nullptr, 0);
    else if (uRow == 1)
        ZT_StatTracker_Emit(ZT_StatTracker::CanPrintBonusScore(1)
                                ? ZT_StatTracker_Localised(ZT_StatTracker::kuMenuTable, kuChallengeBonusName)
                                : L"",
                            nullptr, 0);
    return true;
}

bool IsWaveBonusAward(unsigned int uIndex, bool, bool bHelp)
{
    if (bHelp)
        return true;
    unsigned int uRow = 0;
    // The score block is read last, and only for a row that may be printed. A printable bonus
    // worth 0 still answers 0.
    bool const bAward = BonusRow(uIndex, uRow) && uRow <= 1 && ZT_StatTracker::CanPrintBonusScore(uRow) &&
                        BonusValue(uRow) != 0;
    ZT_StatTracker_Print(bAward ? "1" : "0");
    return true;
}

bool PopulateRoundCompletion(bool bHelp)
{
    Tolva_Blueprint const* const pxBonus =
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_StatTracker::kuStatsType, kuRoundCompletionBlueprint);
    // Nothing is printed when the blueprint cannot be found.
    if (!bHelp && pxBonus)
        Tolva_CommandConsole::Printf("+ %d", pxBonus->GetParameterAsInt(kuXPParameter, 0));
    return true;
}

// RemoveConsoleCmdsAndVars walks this table, so a command added to the registration must be added
// here under exactly the same name or it stays behind after removal. The menu commands are not
// listed, as they have their own removal function.
constexpr wchar_t const* kawszCommands[] = {
    L"StatTracking.PrintTotalAttribute",
    L"StatTracking.PrintCurrentAttribute",
    L"StatTracking.PrintCurrentAttributeCumulative",
    L"StatTracking.PrintCurrentLevelAttribute",
    L"StatTracking.WaveChallenge.PopulateChallengeName",
    L"StatTracking.WaveChallenge.PopulateChallengeProgress",
    L"StatTracking.WaveChallenge.PopulateChallengeTimer",
    L"Survival.PopulateWaveBonusScore",
    L"Survival.PopulateWaveBonusName",
    L"Survival.IsWaveBonusAward",
    L"Survival.PopulateRoundCompletion",
};

// The same rule holds for variables, where a leftover name would keep pointing into the survival
// state. The two enemy counts at the end are registered through PublishEnemyCounts, not by an
// AddVar call in this file.
constexpr wchar_t const* kawszVariables[] = {
    L"StatTracking.WaveChallenge.IsInProgress", L"StatTracking.WaveChallenge.IsCompleted",
    L"StatTracking.WaveChallenge.IsFailed",     L"StatTracking.WaveChallenge.HasTimer",
    L"StatTracking.WaveChallenge.TimeRemaining", L"StatTracking.WaveChallenge.Parametric",
    L"StatTracking.ShootingRange.SessionEndScreenQueued", L"StatTracking.NumOfEnemyActors",
    L"StatTracking.NumOfEnemyVehicle",
};

void AddChallengeNames()
{
    // The console receives the addresses of these fields, so the survival state must stay in place
    // for as long as the names are registered.
    ZT_StatTracker_WaveChallenge& rxChallenge = Challenge();
    C::AddVar(L"StatTracking.WaveChallenge.IsInProgress", &rxChallenge.m_bInProgress);
    C::AddVar(L"StatTracking.WaveChallenge.IsCompleted", &rxChallenge.m_bCompleted);
    C::AddVar(L"StatTracking.WaveChallenge.IsFailed", &rxChallenge.m_bFailed);
    C::AddCmd(L"StatTracking.WaveChallenge.PopulateChallengeName", &PopulateChallengeName);
    C::AddCmd(L"StatTracking.WaveChallenge.PopulateChallengeProgress", &PopulateChallengeProgress);
    C::AddCmd(L"StatTracking.WaveChallenge.PopulateChallengeTimer", &PopulateChallengeTimer);
    C::AddVar(L"StatTracking.WaveChallenge.HasTimer", &rxChallenge.m_bHasTimer);
    // The range matches the 60-second cap that the challenge's countdown applies.
    C::AddVar(L"StatTracking.WaveChallenge.TimeRemaining", &rxChallenge.m_afTimer[0], 0.0f, 60.0f);
    C::AddVar(L"StatTracking.WaveChallenge.Parametric", &rxChallenge.m_fParametric, 0.0f, 1.0f);
    C::AddCmd(L"Survival.PopulateWaveBonusScore", &PopulateWaveBonusScore);
    C::AddCmd(L"Survival.PopulateWaveBonusName", &PopulateWaveBonusName);
    C::AddCmd(L"Survival.IsWaveBonusAward", &IsWaveBonusAward);
    C::AddCmd(L"Survival.PopulateRoundCompletion", &PopulateRoundCompletion);
}

void AddReadOnlyCounters()
{
    // Marked read-only because the flag drives the results screen: setting it from the console
    // would make UpdateRangeEndScreen count down and open the screen without a finished session.
    C::AddVar(L"StatTracking.ShootingRange.SessionEndScreenQueued",
              &ZT_StatTracker_GetSurvivalState().m_bSessionEndScreenQueued)
        ->m_bReadOnly = true;
    // The enemy counts are registered with the console's other names and
    // removed with them; Initialise registers nothing, so a restart after
    // the console's shut-down leaves no name behind.
    ZT_StatTracker::PublishEnemyCounts();
}
} // namespace
} // namespace ZT_StatTracker_Console_Local

bool ZT_StatTracker_PrintHelp(bool bHelp, char const* szHelp)
{
    // The text is passed as an argument, not as the format, so a percent sign in it prints as it
    // stands. Null help prints nothing.
    if (bHelp && szHelp)
        Tolva_CommandConsole::Printf("%s", szHelp);
    return true;
}

void ZT_StatTracker::AddConsoleCmdsAndVars()
{
    using namespace ZT_StatTracker_Console_Local;
    C::AddCmd(L"StatTracking.PrintTotalAttribute", &PrintTotalAttribute);
    C::AddCmd(L"StatTracking.PrintCurrentAttribute", &PrintCurrentAttribute);
    C::AddCmd(L"StatTracking.PrintCurrentAttributeCumulative", &PrintCurrentAttributeCumulative);
    C::AddCmd(L"StatTracking.PrintCurrentLevelAttribute", &PrintCurrentLevelAttribute);
    AddChallengeNames();
    ZT_StatTracker_AddMenuCommands();
    AddReadOnlyCounters();
}

void ZT_StatTracker::RemoveConsoleCmdsAndVars()
{
    using namespace ZT_StatTracker_Console_Local;
    for (wchar_t const* wszName : kawszCommands)
        C::RemoveCmd(wszName);
    for (wchar_t const* wszName : kawszVariables)
        C::RemoveVar(wszName);
    // Counterpart of ZT_StatTracker_AddMenuCommands, whose names are in neither table above.
    ZT_StatTracker_RemoveMenuCommands();
}

bool ZT_StatTracker::CanPrintBonusScore(unsigned int uRow)
{
    // Row 0 can always be shown, and row 1 only while the challenge bonus flag is set. Rows 2 to 6
    // have room in the score block but are never printed by the commands here.
    return uRow == 0 || (uRow == 1 && ZT_StatTracker_GetSurvivalState().m_bChallengeBonus);
}

// -- Neighbours -------------------------------------------------------------------

namespace ZT_StatTracker_Console_Local
{
namespace
{
ZT_StatTracker_ConsoleNeighbours g_xDefaultNeighbours;
// Starts at the default object and is never set to null, which lets Get dereference it without a
// check.
ZT_StatTracker_ConsoleNeighbours* g_pxNeighbours = &g_xDefaultNeighbours;
} // namespace
} // namespace ZT_StatTracker_Console_Local

bool ZT_StatTracker_ConsoleNeighbours::SetMenuImageToRankIcon(unsigned int uRank) { return ZT_FrontEnd_Multiplayer::PopulateGUIRankImageWithRankIcon(uRank); }
void ZT_StatTracker_ConsoleNeighbours::SetMenuImage(unsigned int uTexture) { Shared_GUIMenu_Utils::PopulateIconFromHash(uTexture); }
void ZT_StatTracker_ConsoleNeighbours::SetMenuImageBlank() { ZT_FrontEnd_Multiplayer::PopulateGUIRankImageWithBlank(); }

void ZT_StatTracker_ConsoleNeighbours::SetMenuImageTiled(unsigned int uTexture)
{
    Tolva_TiledTextureInfo xTile;
    // An identifier of 0, or one without tile information, skips the callback, so no new image is
    // supplied.
    if (uTexture != 0 && Tolva_TiledTextureManagement::GetTileInfoByHash(uTexture, xTile))
        Tolva_GUIMenu_Element_Image::ImagePopulationCallback(Tolva_GUIMenu_ImageDesc(xTile));
}

bool ZT_StatTracker_ConsoleNeighbours::IsSoloSurvival() const
{
    return ZT_Settings::IsSoloSurvival();
}

void ZT_StatTracker_ConsoleNeighbours::Set(ZT_StatTracker_ConsoleNeighbours* pxNeighbours)
{
    using namespace ZT_StatTracker_Console_Local;
    // Only the pointer is kept, without taking ownership: an installed object must outlive its use
    // here, and passing null before destroying it puts the default back.
    g_pxNeighbours = pxNeighbours ? pxNeighbours : &g_xDefaultNeighbours;
}

ZT_StatTracker_ConsoleNeighbours& ZT_StatTracker_ConsoleNeighbours::Get()
{
    return *ZT_StatTracker_Console_Local::g_pxNeighbours;
}
