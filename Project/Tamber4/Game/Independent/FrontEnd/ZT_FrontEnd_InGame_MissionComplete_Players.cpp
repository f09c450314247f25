// The mission-complete page's players' rows and the scores and totals made
// from them.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_MissionComplete.h"

#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_Utils.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Tolva/Independent/Core/Tolva_Colour.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <string>
#include <utility>

namespace ZT_FrontEnd_InGame_MissionComplete_PlayersLocal
{
namespace
{
constexpr unsigned int kuPlayersMenuPage = 0x0033155Fu; // "Menu"
constexpr unsigned int kuAccuracyFormat = 0xEE1C4026u;
constexpr unsigned int kuWavesSurvived = 0x8DFFAC78u;

// A row's field as printed by "%d".
struct PlayerField
{
    // Joined after the prefix "Frontend.InGame.MissionComplete." to make the full command name
    // when AddPlayerFieldCommands registers the row.
    wchar_t const* wszName;
    // Finishes the help sentence printed by PrintPlayerHelp.
    char const* szHelp;
    // Widens the row's field to unsigned int, so that one template can print fields of different
    // sizes.
    unsigned int (*pfnValue)(ZT_MissionCompleteData const&);
};
// An entry's place in this table is the N of its PrintPlayerField<N>, which takes both the help
// text and the value from that entry. The lambdas capture nothing, so they turn into plain
// function pointers and the table can be constexpr. A new entry gets its command without any other
// change, because AddPlayerCommands works out the count from the table's size.
constexpr PlayerField kaxPlayerFields[] = {
    {L"PopulatePlayerKills", "kills ", [](ZT_MissionCompleteData const& r) -> unsigned int { return r.m_usKills; }},
    {L"PopulatePlayerGhostKills", "ghost kills ", [](ZT_MissionCompleteData const& r) -> unsigned int { return r.m_usGhostKills; }},
    {L"PopulatePlayerTotalXpEarned", "xp ", [](ZT_MissionCompleteData const& r) -> unsigned int { return r.m_uTotalXP; }},
    {L"PopulatePlayerHeadShotKills", "head shot kills ", [](ZT_MissionCompleteData const& r) -> unsigned int { return r.m_usHeadShotKills; }},
    {L"PopulatePlayerExplosiveKills", "explosive kills ", [](ZT_MissionCompleteData const& r) -> unsigned int { return r.m_usExplosiveKills; }},
    {L"PopulatePlayerDowns", "num downs ", [](ZT_MissionCompleteData const& r) -> unsigned int { return r.m_ucDowns; }},
    {L"PopulatePlayerDeaths", "deaths ", [](ZT_MissionCompleteData const& r) -> unsigned int { return r.m_ucDeaths; }},
    {L"PopulatePlayerRevives", "revives ", [](ZT_MissionCompleteData const& r) -> unsigned int { return r.m_ucRevives; }},
    {L"PopulatePlayerScore", "score", [](ZT_MissionCompleteData const& r) -> unsigned int { return r.m_uScore; }},
    {L"PopulatePlayerSurvivalBestScore", "best survival score",
     [](ZT_MissionCompleteData const& r) -> unsigned int { return r.m_uBestSurvivalScore; }},
};

void PrintPlayerHelp(char const* szField) { Tolva_CommandConsole::Printf("Population function to print the nth player's %s", szField); }

wchar_t const* PlayersMenuText(unsigned int uText)
{
    // The text is fetched only once it is known to exist. A null result tells the caller that
    // there is no format to print with.
    return Tolva_HashedLocalisedText::IsValidString(kuPlayersMenuPage, uText) ? Tolva_HashedLocalisedText::GetString(kuPlayersMenuPage, uText)
                                                                               : nullptr;
}

// Prints the row's field (0 without a row, then false).
template <unsigned int N>
bool PrintPlayerField(unsigned int uIndex, bool bNoArgument, bool bHelp)
{
    // Help is answered before any row is looked up, so it works with no lobby and no rows, and it
    // counts as handled.
    if (bNoArgument || bHelp)
    {
        PrintPlayerHelp(kaxPlayerFields[N].szHelp);
        return true;
    }
    ZT_MissionCompleteData const* const pxRow = ZT_FrontEnd_InGame_MissionComplete::FindPlayerDataByIndex(uIndex);
    // "%d" reads an int, hence the cast from the table's unsigned value. A missing row still
    // prints 0, so the page's text is not left blank.
    Tolva_CommandConsole::Printf("%d", pxRow ? static_cast<int>(kaxPlayerFields[N].pfnValue(*pxRow)) : 0);
    // The return value tells a missing row from a real 0: both print "0", but only the real one
    // returns true.
    return pxRow != nullptr;
}

// A handler gets only the player's index and two flags, with no room to say which field is wanted.
// The field's number is therefore a template argument, and the fold expression makes and registers
// one handler for each N in the sequence.
template <unsigned int... N>
void AddPlayerFieldCommands(std::integer_sequence<unsigned int, N...>)
{
    (Tolva_CommandConsole::AddCmd((std::wstring(L"Frontend.InGame.MissionComplete.") + kaxPlayerFields[N].wszName).c_str(),
                                  &PrintPlayerField<N>),
     ...);
}
} // namespace
} // namespace ZT_FrontEnd_InGame_MissionComplete_PlayersLocal

// Turns a player index, as the menu's rows use it, into that player's result row. The index is not
// a place in s_axMissionCompleteData when there is a lobby: the lobby gives a guid for it, and the
// row is found by that guid. The result points into the shared array, so the caller does not own
// it and sees a later Reset through it. Null means there is no such player or no row for them.
ZT_MissionCompleteData* ZT_FrontEnd_InGame_MissionComplete::FindPlayerDataByIndex(unsigned int uIndex)
{
    ZT_FrontEnd_SPMenus_Neighbours const& rxWorld = ZT_FrontEnd_SPMenus_Neighbours::Get();
    // Without a lobby only index 0 has a row. Index 1 and up give null even though the array has
    // more places.
    if (!rxWorld.HasLobby())
        return uIndex == 0 ? &s_axMissionCompleteData[0] : nullptr;
    // With a lobby: the row of the lobby player at that index.
    unsigned int uGuid = 0;
    // A guid of 999 is turned away in the same way as a failed look-up, before the rows are
    // searched, so it can't match a row that happens to hold that number.
    if (!rxWorld.GetLobbyPlayerGuid(uIndex, uGuid) || uGuid == 999)
        return nullptr;
    // The array's order need not follow the lobby's. For example, lobby player 0 may have their
    // row in the array's third place. If two rows held the same guid, the first would be used.
    for (ZT_MissionCompleteData& rxRow : s_axMissionCompleteData)
        if (rxRow.m_uGuid == uGuid)
            return &rxRow;
    return nullptr;
}

// Resets the rows in place, so pointers got from FindPlayerDataByIndex still point at a row, but
// at an emptied one. The held totals s_uHighestTotalXP and s_uHighestTotalScore are not touched
// here.
void ZT_FrontEnd_InGame_MissionComplete::EmptyPlayerRows()
{
    for (ZT_MissionCompleteData& rxRow : s_axMissionCompleteData)
        rxRow.Reset();
}

// The handlers that AddPlayerCommands registers. Those with an index print one player's field, and
// those with only a help flag print a value for the local player or the whole page. The answer
// goes out through Printf, while the returned bool says whether the command had something to
// answer, so a condition such as IsMissionSuccessful prints "1" or "0" and returns true either
// way.
struct ZT_FrontEnd_InGame_MissionComplete_PlayerCommands
{
    using MC = ZT_FrontEnd_InGame_MissionComplete;
    // Goes through the same look-up as the rows, so with a lobby this is the row of the lobby's
    // player 0. It can be null, and its callers then use 0.
    static ZT_MissionCompleteData const* LocalRow() { return MC::FindPlayerDataByIndex(0); }

    static bool Rank(unsigned int uIndex, bool bNoArgument, bool bHelp)
    {
        if (bNoArgument || bHelp)
            return ZT_FrontEnd_InGame_MissionComplete_PlayersLocal::PrintPlayerHelp("rank "), true;
        ZT_MissionCompleteData const* const pxRow = MC::FindPlayerDataByIndex(uIndex);
        // Rank 0 is treated like a missing row: nothing is printed and the command returns false,
        // unlike the number fields, which print 0.
        if (!pxRow || pxRow->m_usRank == 0)
            return false;
        // Pads to two digits, so rank 7 prints "07" and rank 12 prints "12".
        Tolva_CommandConsole::Printf("%02d", int{pxRow->m_usRank});
        return true;
    }
    static bool RankTexture(unsigned int uIndex, bool bNoArgument, bool bHelp)
    {
        if (bNoArgument || bHelp)
            return ZT_FrontEnd_InGame_MissionComplete_PlayersLocal::PrintPlayerHelp("rank texture"), true;
        ZT_MissionCompleteData const* const pxRow = MC::FindPlayerDataByIndex(uIndex);
        // The tests run from left to right, so the icon is asked for only with a row and a rank
        // other than 0. If the icon call itself returns false, the blank image below is used as
        // well.
        bool const bShown = pxRow && pxRow->m_usRank != 0 && ZT_FrontEnd_Multiplayer::PopulateGUIRankImageWithRankIcon(pxRow->m_usRank);
        // Hands over a fully transparent image, so that a row without a rank icon does not go
        // without an image of its own.
        if (!bShown)
            Tolva_GUIMenu_Element_Image::ImagePopulationCallback(Tolva_GUIMenu_ImageDesc(Tolva_RGBA(0.0f, 0.0f, 0.0f, 0.0f)));
        // True for a row with rank 0 too, although only the blank image was shown. Rank returns
        // false in that case.
        return pxRow != nullptr;
    }
    static bool Name(unsigned int uIndex, bool bNoArgument, bool bHelp)
    {
        if (bNoArgument || bHelp)
            return ZT_FrontEnd_InGame_MissionComplete_PlayersLocal::PrintPlayerHelp("name"), true;
        // The lobby's names are not asked for yet: only the local player's
        // without a lobby.
        if (ZT_Settings::Neighbours().HasLobby() || uIndex != 0)
            return false;
        // The name is passed as an argument and not as the format, so a percent sign in it is
        // printed as it stands.
        Tolva_CommandConsole::Printf(L"%ls", ZT_PlayerProfile::GetLocalPlayerName());
        return true;
    }
    static bool Accuracy(unsigned int uIndex, bool bNoArgument, bool bHelp)
    {
        if (bNoArgument || bHelp)
            return ZT_FrontEnd_InGame_MissionComplete_PlayersLocal::PrintPlayerHelp("accuracy "), true;
        ZT_MissionCompleteData const* const pxRow = MC::FindPlayerDataByIndex(uIndex);
        wchar_t const* const wszFormat =
            ZT_FrontEnd_InGame_MissionComplete_PlayersLocal::PlayersMenuText(ZT_FrontEnd_InGame_MissionComplete_PlayersLocal::kuAccuracyFormat);
        // The format is a localised text, so it is checked to take one integer before it is used:
        // a translation with other conversions would read arguments that are not passed. If the
        // text is missing or does not fit, nothing is printed, and the return value still tells
        // only whether there is a row.
        if (wszFormat && Shared_GUIMenu_Utils::FormatHasConversions(wszFormat, "i"))
            Tolva_CommandConsole::Printf(wszFormat, pxRow ? int{pxRow->m_ucAccuracy} : 0);
        return pxRow != nullptr;
    }
    static bool LongestKill(unsigned int uIndex, bool bNoArgument, bool bHelp)
    {
        if (bNoArgument || bHelp)
            return ZT_FrontEnd_InGame_MissionComplete_PlayersLocal::PrintPlayerHelp("longest distance kill "), true;
        ZT_MissionCompleteData const* const pxRow = MC::FindPlayerDataByIndex(uIndex);
        // One decimal place: 12.34 prints as "12.3", and a missing row as "0.0".
        Tolva_CommandConsole::Printf("%.1f", pxRow ? static_cast<double>(pxRow->m_fLongestKill) : 0.0);
        return pxRow != nullptr;
    }
    static bool IsMissionSuccessful(bool bHelp)
    {
        if (bHelp)
            return true;
        bool bSuccess = ZT_FrontEnd_SPMenus_Neighbours::Get().WasLevelSuccessful();
        // In an adversarial mode a successful level is not enough: the local player must also have
        // finished first, which is position 0. With a successful level and position 1 the command
        // prints "0".
        if (ZT_GameMode::IsAdversarialMP(MC::s_eLastPlayedGameMode))
            bSuccess = bSuccess && MC::s_uLocalPlayerFinishPosition == 0;
        Tolva_CommandConsole::Printf("%s", bSuccess ? "1" : "0");
        return true;
    }
    static bool LocalPlayerScore(bool bHelp)
    {
        if (bHelp)
            return true;
        ZT_MissionCompleteData const* const pxRow = LocalRow();
        // Adversarial modes take the score kept in s_uLocalPlayerScore, and the other modes take
        // it from the player's row. No row is needed in the first case, and a missing one counts
        // as 0 in the second.
        unsigned int const uScore =
            ZT_GameMode::IsAdversarialMP(MC::s_eLastPlayedGameMode) ? MC::s_uLocalPlayerScore : pxRow ? pxRow->m_uScore : 0u;
        Tolva_CommandConsole::Printf("%u", uScore);
        return true;
    }
    static bool HighestPlayerScore(bool bHelp)
    {
        if (!bHelp)
            Tolva_CommandConsole::Printf("%u", MC::s_uHighestPlayerScore);
        return true;
    }
    static bool LocalBestSurvivalScore(bool bHelp)
    {
        if (bHelp)
            return Tolva_CommandConsole::Printf("%s", "Population function to print the local player's best survival score"), true;
        ZT_MissionCompleteData const* const pxRow = LocalRow();
        Tolva_CommandConsole::Printf("%d", pxRow ? static_cast<int>(pxRow->m_uBestSurvivalScore) : 0);
        return true;
    }
    static bool HasBeatenBestSurvivalScore(bool bHelp)
    {
        if (bHelp)
            return Tolva_CommandConsole::Printf("%s", "Returns true if the local player's score is higher then their previous survival score"), true;
        ZT_MissionCompleteData const* const pxRow = LocalRow();
        // The score must be strictly higher than the best one. With a best of 500, a score of 500
        // prints "0" and 501 prints "1". A missing row prints "0".
        Tolva_CommandConsole::Printf("%s", pxRow && pxRow->m_uBestSurvivalScore < pxRow->m_uScore ? "1" : "0");
        return true;
    }
    // The largest sum seen since the page opened: the totals never go down
    // while players leave. Summed wide and held at the largest value.
    static bool PrintHighestTotal(unsigned int (*pfnField)(ZT_MissionCompleteData const&), unsigned int& ruHighest)
    {
        unsigned long long uSum = 0;
        // Goes by player index through the look-up and not straight over the array, so the row of
        // a player who is no longer in the lobby adds nothing. This is how the sum can fall
        // between two calls.
        for (unsigned int u = 0; u < MC::kuNumPlayerRows; ++u)
            if (ZT_MissionCompleteData const* const pxRow = MC::FindPlayerDataByIndex(u))
                uSum += pfnField(*pxRow);
        // The limit is the largest value "%d" can print. Two rows of 0x50000000 add up to
        // 0xA0000000, which fits the wide sum and is then held at 0x7FFFFFFF instead of printing
        // as a negative number.
        unsigned int const uTotal = uSum > 0x7FFFFFFFull ? 0x7FFFFFFFu : static_cast<unsigned int>(uSum);
        // The reference is to one of the page's statics, so the value lasts from call to call. If
        // the first call sums to 900 and a later one to 600, both print 900.
        ruHighest = uTotal > ruHighest ? uTotal : ruHighest;
        Tolva_CommandConsole::Printf("%d", static_cast<int>(ruHighest));
        return true;
    }
    static bool TotalXP(bool bHelp)
    {
        if (bHelp)
            return Tolva_CommandConsole::Printf("%s", "This function populates the Total XP gathered in the current level"), true;
        // XP and score each pass their own static, so that one total's highest value never holds
        // up the other.
        return PrintHighestTotal([](ZT_MissionCompleteData const& r) { return r.m_uTotalXP; }, MC::s_uHighestTotalXP);
    }
    static bool TotalScore(bool bHelp)
    {
        if (bHelp)
            return Tolva_CommandConsole::Printf("%s", "This function populates the Total score gathered in the current level"), true;
        return PrintHighestTotal([](ZT_MissionCompleteData const& r) { return r.m_uScore; }, MC::s_uHighestTotalScore);
    }
    static bool WavesCompleted(bool bHelp)
    {
        if (bHelp)
            return Tolva_CommandConsole::Printf("%s", "This function populates the waves survived in the current level"), true;
        // Asks for the statistic with false as the second argument, while PrintSubtitle asks for
        // the same hash with true.
        Tolva_CommandConsole::Printf("%d", ZT_FrontEnd_SPMenus_Neighbours::Get().GetCurrentStatistic(ZT_FrontEnd_InGame_MissionComplete_PlayersLocal::kuWavesSurvived, false));
        return true;
    }
};

void ZT_FrontEnd_InGame_MissionComplete::AddPlayerCommands()
{
    using P = ZT_FrontEnd_InGame_MissionComplete_PlayerCommands;
    using namespace ZT_FrontEnd_InGame_MissionComplete_PlayersLocal;
    // Makes the sequence from the table's own size, now 0 to 9 for its ten entries, so that the
    // commands and the table can't get out of step.
    AddPlayerFieldCommands(std::make_integer_sequence<unsigned int, sizeof(kaxPlayerFields) / sizeof(kaxPlayerFields[0])>());
    // One entry type for each handler shape: these take a player's index, and the PlainEntry ones
    // below take only the help flag. The pointer's type picks the matching AddCmd, so a handler
    // has to go in the list of its own shape.
    struct RowEntry
    {
        wchar_t const* wszName;
        bool (*pfn)(unsigned int, bool, bool);
    };
    for (RowEntry const& rxEntry : {RowEntry{L"PopulatePlayerRank", &P::Rank}, RowEntry{L"PopulatePlayerRankTexture", &P::RankTexture},
                                    RowEntry{L"PopulatePlayerName", &P::Name}, RowEntry{L"PopulatePlayerAccuracy", &P::Accuracy},
                                    RowEntry{L"PopulatePlayerLongestDistanceKill", &P::LongestKill}})
        Tolva_CommandConsole::AddCmd((std::wstring(L"Frontend.InGame.MissionComplete.") + rxEntry.wszName).c_str(), rxEntry.pfn);
    struct PlainEntry
    {
        wchar_t const* wszName;
        bool (*pfn)(bool);
    };
    for (PlainEntry const& rxEntry :
         {PlainEntry{L"IsMissionSuccessful", &P::IsMissionSuccessful}, PlainEntry{L"PopulateLocalPlayerScore", &P::LocalPlayerScore},
          PlainEntry{L"PopulateHighestPlayerScore", &P::HighestPlayerScore},
          PlainEntry{L"PopulateLocalPlayerBestSurvivalScore", &P::LocalBestSurvivalScore},
          PlainEntry{L"HasLocalPlayerBeatenBestSurvivalScore", &P::HasBeatenBestSurvivalScore}, PlainEntry{L"PopulateTotalXP", &P::TotalXP},
          PlainEntry{L"PopulateTotalScore", &P::TotalScore}, PlainEntry{L"PopulateWavesCompleted", &P::WavesCompleted}})
        Tolva_CommandConsole::AddCmd((std::wstring(L"Frontend.InGame.MissionComplete.") + rxEntry.wszName).c_str(), rxEntry.pfn);
}
