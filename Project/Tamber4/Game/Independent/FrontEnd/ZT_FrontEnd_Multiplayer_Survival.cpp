// The survival and challenge score texts of the multiplayer pages: they read
// the players' survival records and the mode's wave rules and print sums.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_CheckedFormat.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>
#include <cstdint>

namespace ZT_FrontEnd_MPSurvival_Local
{
namespace
{
using Record = ZT_Lobby_Server_Data;
// These hashed numbers are the keys passed to GetStatisticTotal() and GetMenuText(). They are
// matched by value, so a changed digit asks for another entry.
constexpr unsigned int kuSurvivalExperienceStat = 0xF1E3CB1Au;
// Hashed from its name at compile time, so Tolva_GetHashID has to stay usable in a constant
// expression. CurrentRankIcon() reads this statistic when the lobby gives slot 0 no icon.
constexpr unsigned int kuRankStat = Tolva_GetHashID("Rank");
constexpr unsigned int kuWaveProgressText = 0xB6ADA873u;
constexpr unsigned int kuEnemiesRemainingText = 0x25C384DDu;
constexpr unsigned int kuWaveCompleteText = 0x7DF44B7Fu;
constexpr unsigned int kuCommandPostsHeldText = 0x4F829840u;
constexpr unsigned int kuRoundNameText = 0x2CD5A64Eu;
// Highest lobby rank that CurrentRankIcon() tries to turn into an icon: 250 still gets one, 251 is
// shown blank.
constexpr unsigned int kuMaxRank = 250;
// Zero-based, so there are five rounds. With three waves to a round, round 4 covers wave indexes
// 12 to 14, the highest that PrintChallengeRound() reads.
constexpr unsigned int kuLastRound = 4;
// Counted in wchar_t and not in bytes. It is both the size of the buffer in PrintMenuNumbers() and
// the limit handed to the formatter.
constexpr unsigned int kuSurvivalTextChars = 256;

ZT_FrontEnd_Multiplayer_Neighbours& SurvivalWorld() { return ZT_FrontEnd_Multiplayer_Neighbours::Get(); }
// Turns the running wave of the rules into an index for the per-wave arrays of a record. Code that
// reads the current wave's entry goes through here and does not index with iCurrentWave itself;
// HeldWave() is the counterpart for numbers shown to the player.
unsigned int CurrentWaveIndex() { return Record::WaveIndex(SurvivalWorld().GetRules().iCurrentWave); }
int RoundNumber() { return SurvivalWorld().GetRoundNumber(); }
// Zero-based index of the round being played, from the one-based round number: round number 3
// gives 2. Round numbers of 1 and below all give 0, so the result is not negative.
int LastRoundIndex() { return RoundNumber() > 1 ? RoundNumber() - 1 : 0; }

void PrintSurvivalEmpty() { Tolva_CommandConsole::Printf("%s", ""); }
// Takes long long because the callers add up scores and bonuses in that width; the %lld has to
// change together with the parameter type.
void PrintSurvivalInt(long long llValue) { Tolva_CommandConsole::Printf("%lld", llValue); }
void PrintSurvivalFlag(bool bFlag) { Tolva_CommandConsole::Printf("%s", bFlag ? "1" : "0"); }

// The seven bonuses of a wave.
long long WaveBonuses(Record const& rxRecord, unsigned int uWave, bool bWithBonus0)
{
    // bWithBonus0 decides whether m_ausWaveBonus counts. AllPlayersWaveTotal() leaves it out for a
    // solo game; the other six bonuses are added either way.
    long long llSum = bWithBonus0 ? rxRecord.m_ausWaveBonus[uWave] : 0;
    llSum += rxRecord.m_ausChallengeBonus[uWave] + rxRecord.m_ausCommandPostBonus[uWave];
    llSum += rxRecord.m_ausCommandPostDefenceBonus[uWave] + rxRecord.m_ausNoIncapacitationBonus[uWave];
    llSum += rxRecord.m_ausNoIncapacitationStageBonus[uWave] + rxRecord.m_ausNoInjuryBonus[uWave];
    return llSum;
}
// Score and all seven bonuses of one wave: a score of 500 with bonuses adding up to 120 gives 620.
// uWave is used as an array index unchecked, so it has to come from CurrentWaveIndex() or from a
// loop below Record::kuWaves.
long long WaveTotal(Record const& rxRecord, unsigned int uWave) { return rxRecord.m_aiWaveScores[uWave] + WaveBonuses(rxRecord, uWave, true); }

// Returns a reference and so must find some record: the lobby's entry for the local player if
// there is one, else the static local scores. Callers need no null check.
Record const& LocalRecord()
{
    ZT_FrontEnd_Multiplayer_Neighbours& rxWorld = SurvivalWorld();
    int const iLocal = rxWorld.GetLocalLobbyPlayerIndex();
    // A negative index means no local lobby player. It is tested before the cast, which would turn
    // -1 into a huge unsigned index.
    Record const* const pxLobby = iLocal >= 0 ? rxWorld.GetLobbyServerData(static_cast<unsigned int>(iLocal)) : nullptr;
    return pxLobby ? *pxLobby : Record::s_xLocalPlayerSurvivalScores;
}

// The lobby player a player-list slot shows; -1 for none.
int LobbyPlayerOfSlot(unsigned int uSlot)
{
    ZT_FrontEnd_Multiplayer_Neighbours& rxWorld = SurvivalWorld();
    int const iPlayer = rxWorld.GetLobbyPlayerOfSlot(uSlot);
    // The upper check drops an index that the lobby's player count no longer covers: with 2
    // players, index 2 becomes -1. The left test runs first, so the cast sees no negative number.
    return iPlayer >= 0 && static_cast<unsigned int>(iPlayer) < rxWorld.GetLobbyPlayerCount() ? iPlayer : -1;
}

// The record a slot shows: its lobby player's, the local one for slot 0,
// else none.
Record const* SlotRecord(unsigned int uSlot)
{
    int const iPlayer = LobbyPlayerOfSlot(uSlot);
    // A slot with a lobby player can still lack a record. It then falls through to the rule for
    // empty slots, so slot 0 shows the local scores and other slots yield null.
    if (iPlayer >= 0)
        if (Record const* const pxRecord = SurvivalWorld().GetLobbyServerData(static_cast<unsigned int>(iPlayer)))
            return pxRecord;
    return uSlot == 0 ? &Record::s_xLocalPlayerSurvivalScores : nullptr;
}

// Like SlotRecord(), but uPlayer goes straight to GetLobbyServerDataForPlayer() and not through
// the player list. Player 0 falls back on the static local scores; for another player without
// lobby data the result is null, which the callers must handle.
Record const* ChallengeRecord(unsigned int uPlayer)
{
    if (Record const* const pxLobby = ZT_FrontEnd_Multiplayer::GetLobbyServerDataForPlayer(uPlayer))
        return pxLobby;
    return uPlayer == 0 ? &Record::s_xLocalPlayerSurvivalScores : nullptr;
}

// Adds up the current wave's scores of the lobby players but counts the bonuses once, from the
// first player who has a record. Scores of 500 and 300 with bonuses of 100 on the first record
// give 900. Without any lobby record it uses the static local scores.
long long AllPlayersWaveTotal()
{
    ZT_FrontEnd_Multiplayer_Neighbours& rxWorld = SurvivalWorld();
    unsigned int const uWave = CurrentWaveIndex();
    // Without a lobby the count is 0, so the loop is skipped and the local fallback below answers.
    unsigned int const uPlayers = rxWorld.HasLobby() ? rxWorld.GetLobbyPlayerCount() : 0u;
    long long llSum = 0;
    bool bBonusesCounted = false;
    for (unsigned int u = 0; u < uPlayers; ++u)
    {
        Record const* const pxRecord = rxWorld.GetLobbyServerData(u);
        if (!pxRecord)
            continue;
        llSum += pxRecord->m_aiWaveScores[uWave];
        // The flag and not u == 0 picks the record that supplies the bonuses, because player 0 may
        // have no record and be skipped by the continue.
        if (!bBonusesCounted)
            llSum += WaveBonuses(*pxRecord, uWave, true);
        bBonusesCounted = true;
    }
    // The flag doubles as the sign that at least one record was found. Testing the sum would not
    // do, since a wave with records can rightly total 0.
    if (bBonusesCounted)
        return llSum;
    Record const& rxLocal = Record::s_xLocalPlayerSurvivalScores;
    // In a solo survival game m_ausWaveBonus is left out of the total; in other games the fallback
    // counts all seven bonuses.
    return rxLocal.m_aiWaveScores[uWave] + WaveBonuses(rxLocal, uWave, !rxWorld.IsSoloSurvival());
}

// Kills or scores of a challenge round's three waves.
bool PrintChallengeRound(unsigned int uRound, unsigned int uPlayer, bool bKills)
{
    // uRound is zero-based and RoundNumber() one-based, so with round number 2 rounds 0 and 1
    // print and round 2 returns false. Comparing as long long keeps a negative round number
    // negative; as unsigned it would become huge and let the round through.
    if (static_cast<long long>(uRound) >= RoundNumber())
    {
        PrintSurvivalEmpty();
        return false;
    }
    Record const* const pxRecord = ChallengeRecord(uPlayer);
    long long llSum = 0;
    // The limit keeps the wave index at 14 or below. A started round past kuLastRound, or a player
    // without a record, leaves the sum at 0 and prints 0, not an empty text. Round 2 adds waves 6,
    // 7 and 8.
    if (pxRecord && uRound <= kuLastRound)
        for (unsigned int uWave = uRound * 3; uWave < uRound * 3 + 3; ++uWave)
            llSum += bKills ? pxRecord->m_aucWaveKills[uWave] : pxRecord->m_aiWaveScores[uWave];
    PrintSurvivalInt(llSum);
    return true;
}

// Prints 1 or 0 for a round that has been reached. Earlier rounds count as complete because a
// later one was started; the last one depends on the level's result. With round number 3, rounds 0
// and 1 print 1, round 2 prints WasLevelSuccessful(), and round 3 prints an empty text and returns
// false.
bool PrintRoundComplete(unsigned int uRound)
{
    long long const llLast = LastRoundIndex();
    if (static_cast<long long>(uRound) > llLast)
    {
        PrintSurvivalEmpty();
        return false;
    }
    PrintSurvivalFlag(static_cast<long long>(uRound) < llLast || SurvivalWorld().WasLevelSuccessful());
    return true;
}

// Player 1's challenge bonus: bonus 0 and 1 up to the current wave and the
// round bonuses of the rounds before the current one. The sum is kept in 32
// bits: fifteen waves of two 16-bit bonuses pass 65536 easily.
std::uint32_t ChallengeBonus()
{
    Record const* const pxRecord = ChallengeRecord(0);
    if (!pxRecord)
        return 0;
    std::uint32_t uSum = 0;
    // The current wave is included, so at wave index 7 eight waves are added. The cast makes the
    // addition unsigned 32-bit instead of int.
    for (unsigned int uWave = 0; uWave <= CurrentWaveIndex(); ++uWave)
        uSum += static_cast<std::uint32_t>(pxRecord->m_ausWaveBonus[uWave]) + pxRecord->m_ausChallengeBonus[uWave];
    // RoundNumber() - 1 leaves out the round still being played: round number 3 adds stage bonuses
    // 0 and 1. The counter is signed so that a round number of 0 gives the limit -1 and no pass;
    // the kuStages limit keeps the index inside the array.
    for (int iRound = 0; iRound < RoundNumber() - 1 && iRound < static_cast<int>(Record::kuStages); ++iRound)
        uSum += pxRecord->m_ausStageBonus[iRound];
    return uSum;
}

// A "Menu" text filled with whole numbers; a missing text prints nothing.
template <typename... Args>
void PrintMenuNumbers(unsigned int uText, char const* szKinds, Args... xArgs)
{
    wchar_t const* const wszFormat = SurvivalWorld().GetMenuText(uText);
    if (!wszFormat)
        return;
    wchar_t awcText[kuSurvivalTextChars];
    // The format is menu text and not a literal, so the compiler cannot check it against the
    // arguments. The kinds string and the buffer size go along with it for that reason.
    ZT_HUD_CheckedFormat(awcText, kuSurvivalTextChars, wszFormat, szKinds, xArgs...);
    // The finished text is passed as an argument and not as the format, so a percent sign in it is
    // printed as it is.
    Tolva_CommandConsole::Printf(L"%ls", awcText);
}

// The wave number to show, held between 1 and s_uMaxWaves - 1. If s_uMaxWaves were 16, wave 0
// would show as 1 and wave 20 as 15. WaveProgress() prints the same upper limit as its second
// number, so the two have to stay in step.
int HeldWave()
{
    int const iWave = SurvivalWorld().GetRules().iCurrentWave;
    int const iLast = static_cast<int>(ZT_GameMode::s_uMaxWaves) - 1;
    return iWave < 1 ? 1 : iWave > iLast ? iLast : iWave;
}

// Whole seconds of a time, 0 for a negative or broken one.
long long WholeSeconds(float fSeconds, bool bRoundUp)
{
    // Besides negative and non-finite times, those above 1.0e9 also become 0. The test must come
    // before the cast, because converting a float that does not fit the integer type is undefined.
    if (!std::isfinite(fSeconds) || fSeconds <= 0.0f || fSeconds > 1.0e9f)
        return 0;
    // 12.3 seconds become 13 when rounding up and 12 when rounding down. ElapsedTime() rounds up,
    // MatchTime() down.
    return static_cast<long long>(bRoundUp ? std::ceil(fSeconds) : std::floor(fSeconds));
}

// Returns bHelp itself, whether or not a text was printed. Handlers use the result to skip their
// real work, so a help request reads no game state.
bool SurvivalHelp(bool bHelp, char const* szHelp)
{
    if (bHelp && szHelp)
        Tolva_CommandConsole::Printf("%s", szHelp);
    return bHelp;
}
} // namespace
} // namespace ZT_FrontEnd_MPSurvival_Local

// The console handlers, static so that AddSurvivalCommands() can register them as plain function
// pointers. Those that take a slot or round have two flags after it, those without an argument
// just the help flag; AddCmd gets both shapes. As a nested type it can call the rank helpers of
// ZT_FrontEnd_Multiplayer by their bare names.
struct ZT_FrontEnd_Multiplayer::SurvivalConsole
{
    using Record = ZT_Lobby_Server_Data;

    // Common body of the two per-slot commands; bKills picks the kill count instead of the score.
    // A slot without a record prints an empty text, which a page can tell from a real 0, and the
    // command still returns true.
    static bool SlotValue(unsigned int uSlot, bool bHelp, char const* szHelp, bool bKills)
    {
        using namespace ZT_FrontEnd_MPSurvival_Local;
        if (SurvivalHelp(bHelp, szHelp))
            return true;
        Record const* const pxRecord = SlotRecord(uSlot);
        if (!pxRecord)
        {
            PrintSurvivalEmpty();
            return true;
        }
        unsigned int const uWave = CurrentWaveIndex();
        PrintSurvivalInt(bKills ? pxRecord->m_aucWaveKills[uWave] : pxRecord->m_aiWaveScores[uWave]);
        return true;
    }
    static bool PlayerWaveScore(unsigned int uSlot, bool, bool bHelp)
    {
        return SlotValue(uSlot, bHelp, "Returns the indexed player's score for the current wave.", false);
    }
    static bool PlayerWaveKills(unsigned int uSlot, bool, bool bHelp)
    {
        return SlotValue(uSlot, bHelp, "Returns the indexed player's number of kills for the current wave.", true);
    }
    static bool PlayerTotalWaveScore(unsigned int, bool, bool bHelp)
    {
        using namespace ZT_FrontEnd_MPSurvival_Local;
        if (!SurvivalHelp(bHelp, "Returns the indexed player's score including bonuses for the current wave."))
            PrintSurvivalInt(AllPlayersWaveTotal());
        return true;
    }
    // A value of the local record at the current wave.
    template <typename Field>
    static bool LocalValue(bool bHelp, char const* szHelp, Field const& fnField)
    {
        using namespace ZT_FrontEnd_MPSurvival_Local;
        if (!SurvivalHelp(bHelp, szHelp))
            PrintSurvivalInt(fnField(LocalRecord(), CurrentWaveIndex()));
        return true;
    }
    static bool LocalWaveScore(bool bHelp)
    {
        return LocalValue(bHelp, "Returns the local player's score for the current wave.",
                          [](Record const& r, unsigned int w) -> long long { return r.m_aiWaveScores[w]; });
    }
    static bool LocalWaveKills(bool bHelp)
    {
        return LocalValue(bHelp, "Returns the local player's number of kills for the current wave.",
                          [](Record const& r, unsigned int w) -> long long { return r.m_aucWaveKills[w]; });
    }
    static bool LocalTotalWaveScore(bool bHelp)
    {
        return LocalValue(bHelp, "Returns the local player's score including bonuses for the current wave.",
                          [](Record const& r, unsigned int w) { return ZT_FrontEnd_MPSurvival_Local::WaveTotal(r, w); });
    }
    // The lambda ignores the wave index it is given and adds WaveTotal() over all kuWaves entries.
    // Waves not played yet add whatever their entries hold. The round bonuses of m_ausStageBonus
    // are not part of this sum; ChallengeBonus() adds those.
    static bool LocalTotalScore(bool bHelp)
    {
        return LocalValue(bHelp, "Returns the local player's total score for the current Survival game.", [](Record const& r, unsigned int) {
            long long llSum = 0;
            for (unsigned int uWave = 0; uWave < Record::kuWaves; ++uWave)
                llSum += ZT_FrontEnd_MPSurvival_Local::WaveTotal(r, uWave);
            return llSum;
        });
    }
    static bool NoIncapWaveBonus(bool bHelp)
    {
        return LocalValue(bHelp, "Returns the local player's bonus for no incapacitations during the current wave.",
                          [](Record const& r, unsigned int w) -> long long { return r.m_ausNoIncapacitationBonus[w]; });
    }
    static bool NoIncapStageBonus(bool bHelp)
    {
        return LocalValue(bHelp, "Returns the local player's bonus for no incapacitations during the current stage.",
                          [](Record const& r, unsigned int w) -> long long { return r.m_ausNoIncapacitationStageBonus[w]; });
    }
    static bool NoInjuryBonus(bool bHelp)
    {
        return LocalValue(bHelp, "Returns the local player's bonus for no injuries during the current wave.",
                          [](Record const& r, unsigned int w) -> long long { return r.m_ausNoInjuryBonus[w]; });
    }
    static bool CPBonus(bool bHelp)
    {
        return LocalValue(bHelp, "Returns the Command Post bonus for the current wave.",
                          [](Record const& r, unsigned int w) -> long long { return r.m_ausCommandPostBonus[w]; });
    }
    static bool DefenceBonus(bool bHelp)
    {
        return LocalValue(bHelp, "Returns the Command Post defence bonus for the current wave.",
                          [](Record const& r, unsigned int w) -> long long { return r.m_ausCommandPostDefenceBonus[w]; });
    }
    static bool PersonalBest(bool bHelp)
    {
        using namespace ZT_FrontEnd_MPSurvival_Local;
        if (!SurvivalHelp(bHelp, "Returns the local player's highest XP from all Survival games."))
            PrintSurvivalInt(SurvivalWorld().GetStatisticTotal(kuSurvivalExperienceStat));
        return true;
    }
    static bool WaveProgress(bool bHelp)
    {
        using namespace ZT_FrontEnd_MPSurvival_Local;
        // Passes two numbers, the held wave and the last wave, so the menu text needs two integer
        // places in that order.
        if (!SurvivalHelp(bHelp, "Populates the wave progress for the survival game."))
            PrintMenuNumbers(kuWaveProgressText, "ii", HeldWave(), static_cast<int>(ZT_GameMode::s_uMaxWaves) - 1);
        return true;
    }
    static bool EnemiesRemaining(bool bHelp)
    {
        using namespace ZT_FrontEnd_MPSurvival_Local;
        if (SurvivalHelp(bHelp, "Populate the text for the number of enemies remaining in the current survival wave."))
            return true;
        int const iEnemies = SurvivalWorld().GetRules().iEnemiesRemaining;
        // A count below zero is shown as 0.
        PrintMenuNumbers(kuEnemiesRemainingText, "i", iEnemies > 0 ? iEnemies : 0);
        return true;
    }
    static bool PopulateWaveComplete(bool bHelp)
    {
        using namespace ZT_FrontEnd_MPSurvival_Local;
        if (!SurvivalHelp(bHelp, "Populates the \"Wave %d complete\" string."))
            PrintMenuNumbers(kuWaveCompleteText, "i", HeldWave());
        return true;
    }
    static bool CommandPostsHeld(bool bHelp)
    {
        using namespace ZT_FrontEnd_MPSurvival_Local;
        if (!SurvivalHelp(bHelp, "Returns the number of Command Posts which have not been captured."))
            PrintMenuNumbers(kuCommandPostsHeldText, "i", static_cast<int>(SurvivalWorld().GetUncapturedCommandPosts()));
        return true;
    }
    static bool WavePrepTimer(bool bHelp)
    {
        using namespace ZT_FrontEnd_MPSurvival_Local;
        // Prints the raw timer with its fraction, neither rounded nor held at zero as the mm:ss
        // texts are.
        if (!SurvivalHelp(bHelp, "Returns the time remaing to prep for next wave."))
            Tolva_CommandConsole::Printf("%f", static_cast<double>(SurvivalWorld().GetRules().fWavePreparationTimer));
        return true;
    }
    static bool IsWarmingUp(bool bHelp)
    {
        using namespace ZT_FrontEnd_MPSurvival_Local;
        if (!SurvivalHelp(bHelp, "Returns if the game is in a prematch warm up period"))
            PrintSurvivalFlag(SurvivalWorld().GetRules().bWarmup);
        return true;
    }
    static bool ChangeOfCP(bool bHelp)
    {
        using namespace ZT_FrontEnd_MPSurvival_Local;
        if (!SurvivalHelp(bHelp, "Returns if the game as recently had a change of an active command post"))
            PrintSurvivalFlag(SurvivalWorld().GetRules().bCommandPostChanged);
        return true;
    }
    static bool WaveEndedTimer(bool bHelp)
    {
        using namespace ZT_FrontEnd_MPSurvival_Local;
        // Prints a flag and not a time: 1 while the timer is above zero, 0 once it has run out.
        if (!SurvivalHelp(bHelp, "Returns if the game as recently had a change of an active command post"))
            PrintSurvivalFlag(SurvivalWorld().GetRules().fWaveEndedTimer > 0.0f);
        return true;
    }
    // In these five handlers a help request stops at the left side of the || and returns true
    // without printing. Otherwise the result is that of the print function, false for a round not
    // reached yet. Player 1 is index 0 and player 2 index 1; index 1 has no local fallback, so
    // without lobby data its reached rounds print 0.
    static bool Player1Kills(unsigned int uRound, bool, bool bHelp) { return bHelp || ZT_FrontEnd_MPSurvival_Local::PrintChallengeRound(uRound, 0, true); }
    static bool Player1Score(unsigned int uRound, bool, bool bHelp) { return bHelp || ZT_FrontEnd_MPSurvival_Local::PrintChallengeRound(uRound, 0, false); }
    static bool Player2Kills(unsigned int uRound, bool, bool bHelp) { return bHelp || ZT_FrontEnd_MPSurvival_Local::PrintChallengeRound(uRound, 1, true); }
    static bool Player2Score(unsigned int uRound, bool, bool bHelp) { return bHelp || ZT_FrontEnd_MPSurvival_Local::PrintChallengeRound(uRound, 1, false); }
    static bool RoundComplete(unsigned int uRound, bool, bool bHelp) { return bHelp || ZT_FrontEnd_MPSurvival_Local::PrintRoundComplete(uRound); }
    static bool ChallengeBonusScore(bool bHelp)
    {
        if (!bHelp)
            Tolva_CommandConsole::Printf("+ %u", static_cast<unsigned int>(ZT_FrontEnd_MPSurvival_Local::ChallengeBonus()));
        return true;
    }
    static bool MatchTime(bool bHelp)
    {
        if (bHelp)
            return true;
        long long const llTime = ZT_FrontEnd_MPSurvival_Local::WholeSeconds(ZT_FrontEnd_MPSurvival_Local::SurvivalWorld().GetTotalMatchTime(), false);
        // Hours appear from 3600 seconds on: 3599 prints 59:59, 3600 prints 1:00:00 and 3725
        // prints 1:02:05.
        if (llTime < 3600)
            Tolva_CommandConsole::Printf("%02lld:%02lld", (llTime / 60) % 60, llTime % 60);
        else
            Tolva_CommandConsole::Printf("%lld:%02lld:%02lld", llTime / 3600, (llTime / 60) % 60, llTime % 60);
        return true;
    }
    static bool CurrentRank(unsigned int uSlot, bool, bool bHelp)
    {
        using namespace ZT_FrontEnd_MPSurvival_Local;
        if (bHelp)
            return true;
        int const iPlayer = LobbyPlayerOfSlot(uSlot);
        // A slot without a lobby player is passed on as rank 0.
        unsigned int const uRank = iPlayer >= 0 ? SurvivalWorld().GetLobbyPlayerRank(static_cast<unsigned int>(iPlayer)) : 0u;
        // DisplayLobbyPlayerRank() stands on the left so that it runs for each slot. With the
        // sides swapped, slots below the lobby's limit would return true without reaching it. When
        // it returns false, the slot still counts as present if it is below that limit.
        return DisplayLobbyPlayerRank(uRank) || uSlot < SurvivalWorld().GetLobbyMaxPlayers();
    }
    // Tries the lobby player's rank first, then for slot 0 of a survival game the local rank
    // statistic, and last the blank image. Only that last step returns false.
    static bool CurrentRankIcon(unsigned int uSlot, bool, bool bHelp)
    {
        using namespace ZT_FrontEnd_MPSurvival_Local;
        if (bHelp)
            return true;
        int const iPlayer = LobbyPlayerOfSlot(uSlot);
        if (iPlayer >= 0)
        {
            unsigned int const uRank = SurvivalWorld().GetLobbyPlayerRank(static_cast<unsigned int>(iPlayer));
            // A lobby rank outside 1 to kuMaxRank shows the blank image and ends here with true,
            // so the local statistic is not tried. A rank in range whose icon cannot be set goes
            // on to the fallback below.
            if (uRank == 0 || uRank > kuMaxRank)
            {
                PopulateGUIRankImageWithBlank();
                return true;
            }
            if (PopulateGUIRankImageWithRankIcon(uRank))
                return true;
        }
        if (uSlot == 0 && ZT_GameMode::IsSurvival(SurvivalWorld().GetGameMode()))
        {
            int const iRank = SurvivalWorld().GetStatisticTotal(kuRankStat);
            // The local rank is raised to at least 1, so a statistic of 0 or below still asks for
            // the first icon. The test on the signed value comes before the cast.
            if (PopulateGUIRankImageWithRankIcon(iRank > 1 ? static_cast<unsigned int>(iRank) : 1u))
                return true;
        }
        PopulateGUIRankImageWithBlank();
        return false;
    }
    static bool RoundName(unsigned int uRound, bool, bool bHelp)
    {
        using namespace ZT_FrontEnd_MPSurvival_Local;
        if (bHelp)
            return true;
        // Same limit as PrintRoundComplete(): the current round is named, later ones print an
        // empty text and return false.
        if (static_cast<long long>(uRound) > LastRoundIndex())
        {
            PrintSurvivalEmpty();
            return false;
        }
        // Rounds are counted from 0 in the argument and from 1 in the text, so argument 0 fills in
        // 1.
        PrintMenuNumbers(kuRoundNameText, "i", static_cast<int>(uRound) + 1);
        return true;
    }
    static bool ElapsedTime(bool bHelp)
    {
        using namespace ZT_FrontEnd_MPSurvival_Local;
        if (bHelp)
            return true;
        long long const llTime = WholeSeconds(SurvivalWorld().GetMatchTimeElapsed(), true);
        // Minutes are not split into hours here: 3725 seconds print 62:05. Because the time was
        // rounded up, 0.2 seconds already print 00:01.
        Tolva_CommandConsole::Printf("%02lld:%02lld", llTime / 60, llTime % 60);
        return true;
    }
};

// Binds the handlers to their command names. A command is called by the exact text given here, so
// a changed spelling needs the same change wherever it is called.
void ZT_FrontEnd_Multiplayer::AddSurvivalCommands()
{
    using C = SurvivalConsole;
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.SurvivalPlayerWaveScore", &C::PlayerWaveScore);
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.SurvivalPlayerWaveKills", &C::PlayerWaveKills);
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.SurvivalPlayerTotalWaveScore", &C::PlayerTotalWaveScore);
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.SurvivalLocalPlayerWaveScore", &C::LocalWaveScore);
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.SurvivalLocalPlayerWaveKills", &C::LocalWaveKills);
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.SurvivalLocalPlayerPersonalBest", &C::PersonalBest);
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.SurvivalLocalPlayerTotalScore", &C::LocalTotalScore);
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.SurvivalLocalPlayerTotalWaveScore", &C::LocalTotalWaveScore);
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.SurvivalLocalPlayerNoIncapWaveBonus", &C::NoIncapWaveBonus);
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.SurvivalLocalPlayerNoIncapStageBonus", &C::NoIncapStageBonus);
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.SurvivalLocalPlayerNoInjuryBonus", &C::NoInjuryBonus);
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.SurvivalCPBonus", &C::CPBonus);
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.SurvivalDefenceBonus", &C::DefenceBonus);
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.SurvivalWaveProgress", &C::WaveProgress);
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.SurvivalEnemiesRemaining", &C::EnemiesRemaining);
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.SurvivialPopulateWaveComplete", &C::PopulateWaveComplete);
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.SurvivalCommandPostsHeld", &C::CommandPostsHeld);
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.SurvivalWavePrepTimer", &C::WavePrepTimer);
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.SurvivalIsWarmingUp", &C::IsWarmingUp);
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.SurivalChangeOfCP", &C::ChangeOfCP);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.MP.SurvivalWaveEndedTimer", &C::WaveEndedTimer);
    Tolva_CommandConsole::AddCmd(L"Frontend.Survival.PopulateChallengePlayer1Kills", &C::Player1Kills);
    Tolva_CommandConsole::AddCmd(L"Frontend.Survival.PopulateChallengePlayer1Score", &C::Player1Score);
    // RoundComplete is registered for player 1 here and for player 2 below, since the result of a
    // round does not depend on the player.
    Tolva_CommandConsole::AddCmd(L"Frontend.Survival.PopulateChallengePlayer1RoundComplete", &C::RoundComplete);
    Tolva_CommandConsole::AddCmd(L"Frontend.Survival.PopulateChallengePlayer2Kills", &C::Player2Kills);
    Tolva_CommandConsole::AddCmd(L"Frontend.Survival.PopulateChallengePlayer2Score", &C::Player2Score);
    Tolva_CommandConsole::AddCmd(L"Frontend.Survival.PopulateChallengePlayer2RoundComplete", &C::RoundComplete);
    Tolva_CommandConsole::AddCmd(L"Frontend.Survival.PopulateChallengeBonusScore", &C::ChallengeBonusScore);
    Tolva_CommandConsole::AddCmd(L"Frontend.Survival.PopulateMatchTime", &C::MatchTime);
    Tolva_CommandConsole::AddCmd(L"Frontend.Survival.PopulateCurrentRank", &C::CurrentRank);
    Tolva_CommandConsole::AddCmd(L"Frontend.Survival.PopulateCurrentRankIcon", &C::CurrentRankIcon);
    Tolva_CommandConsole::AddCmd(L"Frontend.Survival.PopulateRoundName", &C::RoundName);
    Tolva_CommandConsole::AddCmd(L"Frontend.Survival.PopulateElapsedTime", &C::ElapsedTime);
}
