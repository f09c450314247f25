// ZT_Player: the long-shot record (ranks 0 to 4 by distance, experience per
// rank reached) and its console command.
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy_Notices.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnSystem.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

namespace ZT_PlayerLongShot_Local
{
namespace
{
constexpr unsigned int kuMissionType = 0x85253153u;
constexpr unsigned int kuParamLongShotBP = 0x0E360A44u;
constexpr unsigned int kuLongShotType = 0x84690376u;
// This hash and the two below are stems, not complete parameter names: WithDigit extends this one
// with the difficulty index and the other two with the rank.
constexpr unsigned int kuParamDifficultyTable = 0x4781F480u;
constexpr unsigned int kuParamBound = 0xC390EFFDu;
constexpr unsigned int kuParamXP = 0xB88B9131u;

// Derives a numbered parameter's hash from its stem by appending one digit. Only the last decimal
// digit is used (12 would give "2"), which is enough for the indices 0 to 4 passed here.
unsigned int WithDigit(unsigned int uHash, unsigned int uDigit)
{
    char const acDigit[2] = {static_cast<char>('0' + uDigit % 10), 0};
    return Tolva_ConcatenateHashID(uHash, acDigit);
}

// The modes whose long-shot record is kept per mission and difficulty.
bool KeepsLongShotsOnLoad(unsigned int uMode) { return uMode == GAMEMODE_CAMPAIGN || uMode == GAMEMODE_OVERWATCH; }
// Survival is stored but not loaded: LoadStoredLongShot skips it, so a survival game starts from
// the reset's values.
bool StoresLongShots(unsigned int uMode) { return KeepsLongShotsOnLoad(uMode) || uMode == GAMEMODE_SURVIVAL; }

// The difficulty long shots are recorded under, as its index 0 to 4 (a
// custom difficulty's overall rating is always a preset).
unsigned int LongShotDifficultyIndex()
{
    int const iIndex = ZT_Difficulty::DifficultyToInt(ZT_Settings::GetDifficulty().GetDifficultyForLongShot());
    // A negative index becomes 0; converted directly to unsigned it would turn into a huge number.
    return iIndex < 0 ? 0u : static_cast<unsigned int>(iIndex);
}
} // namespace
} // namespace ZT_PlayerLongShot_Local

// The array index is the rank. Element 0 is copied as well, but rank look-up and experience sums
// start at element 1. The current rank and distance are left alone.
void ZT_Player::SetLongShotTable(float const (&afBounds)[kuLongShotRanks], unsigned int const (&auXP)[kuLongShotRanks])
{
    for (unsigned int u = 0; u < kuLongShotRanks; ++u)
    {
        s_afLongShotDistance[u] = afBounds[u];
        s_auLongShotXP[u] = auXP[u];
    }
}

// Fills the previous rank and the distance from the profile. It changes nothing when there is no
// mission or the mode does not load records, so the caller resets the state first.
void ZT_Player::LoadStoredLongShot()
{
    unsigned int const uMission = ZT_Settings::GetBaseMissionHashID();
    unsigned int const uMode = ZT_Settings::GetGameMode();
    if (!uMission || !ZT_PlayerLongShot_Local::KeepsLongShotsOnLoad(uMode))
        return;
    // Both start at zero, so they hold defined values even if the profile has nothing to put in
    // them.
    unsigned int uRank = 0;
    float fDistance = 0.0f;
    s_xPlayerProfile.GetGeneralGameSettings().GetLevelLongShotData(uMode, uMission, ZT_PlayerLongShot_Local::LongShotDifficultyIndex(),
                                                                    uRank, fDistance);
    // A damaged profile's rank is kept within the five ranks.
    unsigned char const ucRank = static_cast<unsigned char>(uRank < kuLongShotRanks ? uRank : kuLongShotRanks - 1);
    s_ucPreviousLongShotRank = ucRank;
    // The stored best distance is what the server is told (0x80CA, 0x8160).
    if (std::isfinite(fDistance) && fDistance > 0.0f)
        s_fCurrentLongShotDistance = fDistance;
    ZT_HUD_NotificationPolicy_ShotScore::SetLongShotRank(ucRank);
}

// Resets, loads the stored record, then follows a chain of blueprints: the mission names a
// long-shot blueprint, which names one table per difficulty. The reset must come first, since it
// would wipe the loaded record. A missing link ends the set-up early, with the loaded record kept.
void ZT_Player::InitLongShotData()
{
    Test_ResetLongShots();
    LoadStoredLongShot();
    unsigned int const uMission = ZT_Settings::GetBaseMissionHashID();
    Tolva_Blueprint const* const pxMission =
        uMission ? Tolva_Blueprint_System::GetBlueprintByHashID(ZT_PlayerLongShot_Local::kuMissionType, uMission) : nullptr;
    unsigned int const uLongShot = pxMission ? pxMission->GetParameterAsHash(ZT_PlayerLongShot_Local::kuParamLongShotBP, 0) : 0;
    Tolva_Blueprint const* const pxLongShot =
        uLongShot ? Tolva_Blueprint_System::GetBlueprintByHashID(ZT_PlayerLongShot_Local::kuLongShotType, uLongShot) : nullptr;
    if (!pxLongShot)
        return;
    // The difficulty selects the table: index 2 looks up the table stem extended with "2".
    unsigned int const uDifficulty = ZT_PlayerLongShot_Local::LongShotDifficultyIndex();
    unsigned int const uTable =
        pxLongShot->GetParameterAsHash(ZT_PlayerLongShot_Local::WithDigit(ZT_PlayerLongShot_Local::kuParamDifficultyTable, uDifficulty), 0);
    Tolva_Blueprint const* const pxTable =
        uTable ? Tolva_Blueprint_System::GetBlueprintByHashID(ZT_PlayerLongShot_Local::kuLongShotType, uTable) : nullptr;
    if (!pxTable)
        return;
    // Rank 0 needs no bound and pays no experience, so element 0 keeps the reset's zeros.
    for (unsigned int u = 1; u < kuLongShotRanks; ++u)
    {
        float const fBound = pxTable->GetParameterAsFloat(ZT_PlayerLongShot_Local::WithDigit(ZT_PlayerLongShot_Local::kuParamBound, u), 0.0f);
        // A bound of 0 would be met by every distance from 0 up, so a missing or zero bound is
        // replaced by kfUnsetLongShotBound.
        s_afLongShotDistance[u] = fBound == 0.0f ? kfUnsetLongShotBound : fBound;
        s_auLongShotXP[u] = pxTable->GetParameterAsUInt(ZT_PlayerLongShot_Local::WithDigit(ZT_PlayerLongShot_Local::kuParamXP, u), 0);
    }
}

// Returns the rank below the first bound the distance fails to reach, so the bounds must ascend.
// With bounds 100, 200, 300 and 400, a distance of 250 is below the third and gives rank 2;
// exactly 200 also gives 2, and 400 or more gives 4.
unsigned int ZT_Player::GetLongShotRank(float fDistance)
{
    for (unsigned int u = 1; u < kuLongShotRanks; ++u)
        if (fDistance < s_afLongShotDistance[u])
            return u - 1;
    return kuLongShotRanks - 1;
}

// Takes the newest shot, even one shorter than the last, as the current distance; the rank,
// however, only rises until the next reset.
void ZT_Player::SetLongShotData(float fDistance)
{
    s_fCurrentLongShotDistance = fDistance;
    unsigned int const uRank = GetLongShotRank(fDistance);
    if (uRank > s_ucCurrentLongShotRank)
    {
        // The old rank is saved before it is overwritten. A shot may skip ranks: going from 1 to 3
        // leaves previous at 1, so the experience for both 2 and 3 can be summed.
        s_ucPreviousLongShotRank = s_ucCurrentLongShotRank;
        s_ucCurrentLongShotRank = static_cast<unsigned char>(uRank);
        s_bRankChanged = true;
        // A new change counts as unread until the console command reports it.
        s_bLongShotRankRead = false;
    }
    // Called even when the rank did not rise, since a longer shot within the same rank still
    // improves the record. It reads the static distance and rank, so it has to come after they are
    // set.
    StoreLongShot();
}

void ZT_Player::StoreLongShot()
{
    unsigned int const uMission = ZT_Settings::GetBaseMissionHashID();
    unsigned int const uMode = ZT_Settings::GetGameMode();
    if (!uMission || !ZT_PlayerLongShot_Local::StoresLongShots(uMode))
        return;
    // The profile keeps the mission's best: a shorter shot, or a rank below
    // the one stored, never replaces it.
    ZT_GeneralGameSettings& rxSettings = s_xPlayerProfile.GetGeneralGameSettings();
    unsigned int const uDifficulty = ZT_PlayerLongShot_Local::LongShotDifficultyIndex();
    unsigned int uStoredRank = 0;
    float fStoredDistance = 0.0f;
    // An equal distance counts as no improvement and leaves the profile unwritten. When the
    // profile call returns false, the comparison is skipped and the shot is stored.
    if (rxSettings.GetLevelLongShotData(uMode, uMission, uDifficulty, uStoredRank, fStoredDistance) &&
        !(s_fCurrentLongShotDistance > fStoredDistance))
        return;
    // Distance and rank are kept separately: a longer shot with current rank 2 over a stored rank
    // 3 saves the new distance with rank 3.
    unsigned int const uRank = s_ucCurrentLongShotRank > uStoredRank ? s_ucCurrentLongShotRank : uStoredRank;
    rxSettings.SetLevelLongShotData(uMode, uMission, uDifficulty, uRank, s_fCurrentLongShotDistance);
}

// Sums the experience of the ranks above uFrom up to and including uTo. From 1 to 3 adds the
// entries for 2 and 3; from 2 to 2 gives 0. A uTo beyond the top rank is cut to 4, so from 3 to 9
// adds only the entry for 4.
unsigned int ZT_Player::GetCumulativeXPBetweenRanks(unsigned int uFrom, unsigned int uTo)
{
    if (uTo < uFrom + 1 || uFrom + 1 > kuLongShotRanks - 1)
        return 0;
    unsigned int const uLast = uTo < kuLongShotRanks - 1 ? uTo : kuLongShotRanks - 1;
    unsigned int uSum = 0;
    for (unsigned int u = uFrom + 1; u <= uLast; ++u)
        uSum += s_auLongShotXP[u];
    return uSum;
}

// Not a plain getter: it also moves the previous rank to uRank, so the same ranks are not paid
// twice in a row. With previous at 1, a call with 3 returns the experience for 2 and 3, and a
// second call with 3 returns 0.
unsigned int ZT_Player::GetLongShotXP(unsigned int uRank)
{
    unsigned int const uPrevious = s_ucPreviousLongShotRank;
    unsigned int const uXP = uPrevious <= 3 ? GetCumulativeXPBetweenRanks(uPrevious, uRank) : 0u;
    // Runs even when nothing was paid, and follows uRank down as well as up, limited to the top
    // rank.
    s_ucPreviousLongShotRank = static_cast<unsigned char>(uRank < kuLongShotRanks ? uRank : kuLongShotRanks - 1);
    return uXP;
}

bool ZT_Player::LongShotRankChangedCommand(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("Command to Indicate if our Long Shot rank Changed ");
        return true;
    }
    Tolva_CommandConsole::Printf(s_bRankChanged ? "1" : "0");
    // Marks the change as read only if there was one to report. s_bRankChanged itself stays set,
    // so later calls print 1 again until the next reset.
    s_bLongShotRankRead = s_bRankChanged;
    return true;
}

// The variables are registered by address, so the console works on the live statics. Each name
// added here needs its counterpart in RemoveConsoleCmdsAndVars.
void ZT_Player::AddConsoleCmdsAndVars()
{
    Tolva_CommandConsole::AddCmd(L"Player.LongShot.RankChanged", &ZT_Player::LongShotRankChangedCommand);
    Tolva_CommandConsole::AddVar(L"Player.FixCam", &s_bFixCamEnabled);
    Tolva_CommandConsole::AddVar(L"Player.SniperHitPlayer", &s_bSniperHitPlayer);
    Tolva_CommandConsole::AddVar(L"Player.InitialTutorialSectionActive", &s_bInitialTutorialSectionActive);
    Tolva_CommandConsole::AddVar(L"Player.InitialTutorialSectionChoice", &s_bInitialTutorialSectionChoice);
    Tolva_CommandConsole::AddVar(L"Player.IsBulletCamActive", &s_bBulletCamActive);
    Tolva_CommandConsole::AddVar(L"Player.Camera.IsUsingSpectatorCam", &s_bIsUsingSpectatorCamera);
    ZT_SpawnSystem::AddConsoleCmdsAndVars();
}

void ZT_Player::RemoveConsoleCmdsAndVars()
{
    Tolva_CommandConsole::RemoveCmd(L"Player.LongShot.RankChanged");
    // The names must match those registered in AddConsoleCmdsAndVars; one left out would stay
    // registered after the player is gone.
    for (wchar_t const* wsz : {L"Player.FixCam", L"Player.SniperHitPlayer", L"Player.InitialTutorialSectionActive",
                             L"Player.InitialTutorialSectionChoice", L"Player.IsBulletCamActive",
                             L"Player.Camera.IsUsingSpectatorCam"})
        Tolva_CommandConsole::RemoveVar(wsz);
    ZT_SpawnSystem::RemoveConsoleCmdsAndVars();
}

// Part of normal play despite its name: InitLongShotData calls it before each load. It clears the
// table as well as the record, but leaves the profile and the rank shown by the HUD untouched.
void ZT_Player::Test_ResetLongShots()
{
    for (unsigned int u = 0; u < kuLongShotRanks; ++u)
    {
        s_afLongShotDistance[u] = 0.0f;
        s_auLongShotXP[u] = 0;
    }
    s_ucCurrentLongShotRank = 0;
    s_ucPreviousLongShotRank = 0;
    s_fCurrentLongShotDistance = 0.0f;
    s_bRankChanged = false;
    s_bLongShotRankRead = false;
}
