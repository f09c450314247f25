/*
 * Builds a short static list of score lines and prints one field of one line per console call.
 * Update drives the rebuild: while the wave is complete it calls UpdateScoreList, which compares
 * the local total with the last one seen and refills the list on a change. The three commands read
 * that same list by row index through GetEntry, so they show whatever the last rebuild left. Clear
 * empties the list and forgets the total, so the next rebuild starts afresh.
 */
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_WaveComplete.h"

#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cwchar>

namespace ZT_Multiplayer_WaveComplete_Local
{
namespace
{
using Wave = ZT_Multiplayer_WaveComplete;
constexpr unsigned int kuTextCommandPost = 0x4F829840u;
// Runs parallel to auBonuses in UpdateScoreList: index u names bonus u, so both must change
// together. Entries 2 and 3 are equal, so the two no-incapacitation bonuses appear under the same
// text.
constexpr unsigned int kauBonusNames[5] = {kuTextCommandPost, 0x0842DAB1u, 0xB79A3706u, 0xB79A3706u, 0x97CDFB8Du};
constexpr unsigned int kuTextWaveTotal = 0x6A4E2002u, kuTextWaveStatistic = 0x5426B80Fu, kuTextMissionStatistic = 0xBDB17D1Du;

// The command-post line's text with its one number: the first "%d" (or
// "%u", "%i") takes it; every other conversion is printed as written.
void PrintWithCount(wchar_t const* wszText, unsigned int uCount)
{
    wchar_t awcLine[256];
    unsigned int uOut = 0;
    bool bUsed = false;
    // One pass adds at most ten digits, and swprintf also needs room for its terminator, so the 12
    // spare places keep the writes inside the buffer; longer text is cut. With a count of 3, "%d
    // of %d" prints as "3 of %d".
    for (wchar_t const* pwc = wszText; *pwc && uOut + 12 < 256; ++pwc)
    {
        if (*pwc == L'%' && !bUsed && (pwc[1] == L'd' || pwc[1] == L'u' || pwc[1] == L'i'))
        {
            uOut += static_cast<unsigned int>(std::swprintf(awcLine + uOut, 256 - uOut, L"%u", uCount));
            bUsed = true;
            ++pwc;
        }
        else if (*pwc == L'%' && pwc[1] == L'%')
        {
            // A doubled percent sign shrinks to one here, since the text is never used as a format
            // string.
            awcLine[uOut++] = L'%';
            ++pwc;
        }
        else
            awcLine[uOut++] = *pwc;
    }
    awcLine[uOut] = L'\0';
    Tolva_CommandConsole::PrintRaw(awcLine);
}

// True means the call was answered with the help text; the commands then return false without
// looking up a row.
bool HelpOnly(bool bNoArg, bool bHelp, char const* szHelp)
{
    if (!bNoArg && !bHelp)
        return false;
    Tolva_CommandConsole::Printf("%s", szHelp);
    return true;
}

bool Cmd_PopulateStatName(unsigned int uIndex, bool bNoArg, bool bHelp)
{
    if (HelpOnly(bNoArg, bHelp, "Return the name of the score entry."))
        return false;
    Wave::Entry const* const pxEntry = Wave::GetEntry(uIndex);
    ZT_Multiplayer_Neighbours const& rxWorld = ZT_Multiplayer_Neighbours::Get();
    wchar_t const* const wszText = pxEntry ? rxWorld.GetText(pxEntry->uName) : nullptr;
    if (!wszText)
        return false;
    // The volumes are counted when the row is printed, not when the list is built, so this number
    // can move between rebuilds.
    if (pxEntry->uName == kuTextCommandPost)
        PrintWithCount(wszText, rxWorld.CountOpenCommandPostVolumes());
    else
        Tolva_CommandConsole::PrintRaw(wszText);
    return true;
}

bool Cmd_PopulateStatValue(unsigned int uIndex, bool bNoArg, bool bHelp)
{
    if (HelpOnly(bNoArg, bHelp, "Return the value of the score entry."))
        return false;
    Wave::Entry const* const pxEntry = Wave::GetEntry(uIndex);
    if (!pxEntry)
        return false;
    Tolva_CommandConsole::Printf("%d", pxEntry->iValue);
    return true;
}

bool Cmd_TemplateLookup(unsigned int uIndex, bool bNoArg, bool bHelp)
{
    if (HelpOnly(bNoArg, bHelp, "Return the listbox template for the current entry."))
        return false;
    Wave::Entry const* const pxEntry = Wave::GetEntry(uIndex);
    if (!pxEntry)
        return false;
    Tolva_CommandConsole::Printf("%d", pxEntry->iTemplate);
    return true;
}

constexpr wchar_t const* kawszNames[] = {
    L"ZT.Multiplayer.WaveComplete.PopulateStatName",
    L"ZT.Multiplayer.WaveComplete.PopulateStatValue",
    L"ZT.Multiplayer.WaveComplete.TemplateLookup",
};
} // namespace
} // namespace ZT_Multiplayer_WaveComplete_Local

void ZT_Multiplayer_WaveComplete::AddCommands()
{
    using namespace ZT_Multiplayer_WaveComplete_Local;
    // Names and functions are paired by position in kawszNames, so reordering the table means
    // changing these calls too.
    Tolva_CommandConsole::AddCmd(kawszNames[0], &Cmd_PopulateStatName);
    Tolva_CommandConsole::AddCmd(kawszNames[1], &Cmd_PopulateStatValue);
    Tolva_CommandConsole::AddCmd(kawszNames[2], &Cmd_TemplateLookup);
}

void ZT_Multiplayer_WaveComplete::RemoveCommands()
{
    for (wchar_t const* wszName : ZT_Multiplayer_WaveComplete_Local::kawszNames)
        Tolva_CommandConsole::RemoveCmd(wszName);
}

void ZT_Multiplayer_WaveComplete::Update()
{
    if (ZT_Multiplayer_Neighbours::Get().IsWaveComplete())
        UpdateScoreList();
}

void ZT_Multiplayer_WaveComplete::Clear()
{
    ++s_uClears;
    s_uNumEntries = 0;
    s_uTotalScore = 0;
}

void ZT_Multiplayer_WaveComplete::UpdateScoreList()
{
    using namespace ZT_Multiplayer_WaveComplete_Local;
    ZT_Multiplayer_Neighbours const& rxWorld = ZT_Multiplayer_Neighbours::Get();
    ZT_Multiplayer_LobbyPlayer xLocal;
    // Without a local lobby player, or when that player has no server data, the static survival
    // scores stand in.
    ZT_Lobby_Server_Data const& rxSource = rxWorld.GetLocalLobbyPlayer(xLocal) && xLocal.pxServerData
                                               ? *xLocal.pxServerData
                                               : ZT_Lobby_Server_Data::s_xLocalPlayerSurvivalScores;
    unsigned int const uTotal = static_cast<unsigned int>(rxSource.m_iScore);
    // The total is the sole change test: a new statistic alone does not rebuild the list. After
    // Clear the stored total is 0, so the list stays empty until the score is non-zero.
    if (uTotal == s_uTotalScore)
        return;
    s_uTotalScore = uTotal;
    s_uNumEntries = 0;
    unsigned int uWave = rxWorld.GetClampedWaveIndex();
    // Keeps the index inside the per-wave arrays even if the world's wave count is larger than
    // kuWaves.
    uWave = uWave < ZT_Lobby_Server_Data::kuWaves ? uWave : ZT_Lobby_Server_Data::kuWaves - 1;
    unsigned int const auBonuses[5] = {rxSource.m_ausCommandPostBonus[uWave], rxSource.m_ausCommandPostDefenceBonus[uWave],
                                       rxSource.m_ausNoIncapacitationBonus[uWave], rxSource.m_ausNoIncapacitationStageBonus[uWave],
                                       rxSource.m_ausNoInjuryBonus[uWave]};
    int iWaveTotal = rxSource.m_aiWaveScores[uWave];
    // A zero bonus gets no line and adds nothing to the total. With a wave score of 500 and
    // bonuses 100, 0, 0, 50, 0 the list gets lines for 100 and 50, then a total of 650.
    for (unsigned int u = 0; u < 5; ++u)
    {
        if (auBonuses[u] != 0)
            AddScoreListEntry(3, static_cast<int>(auBonuses[u]), kauBonusNames[u]);
        iWaveTotal += static_cast<int>(auBonuses[u]);
    }
    AddScoreListEntry(2, iWaveTotal, kuTextWaveTotal);
    AddScoreListEntry(0, rxWorld.GetWaveStatistic(), kuTextWaveStatistic);
    AddScoreListEntry(1, rxWorld.GetMissionStatistic(), kuTextMissionStatistic);
}

void ZT_Multiplayer_WaveComplete::AddScoreListEntry(int iTemplate, int iValue, unsigned int uName)
{
    // Entries past kuMaxEntries are dropped silently; one rebuild adds at most eight.
    if (s_uNumEntries < kuMaxEntries)
        s_xSurvivalStatsEntries[s_uNumEntries++] = Entry{uName, iTemplate, iValue};
}

void ZT_Multiplayer_WaveComplete::Test_Reset()
{
    s_uClears = 0;
    s_uNumEntries = 0;
    s_uTotalScore = 0;
}
