/*
 * Holds the rules of a match and carries them between the difficulty, the lobby record, the
 * console and the network session block. Tables of member pointers tie fields to bits, bytes and
 * console names, so the code that writes the lobby record and the code that reads it walk the same
 * layout. ToLobbyData packs the settings, while FromLobbyData unpacks into the shared
 * ZT_Settings::s_xGame, clamping a peer's numbers on the way. Several flags are derived from the
 * difficulty, so whatever replaces the difficulty must run UpdateGameSettingsFromDifficulty
 * afterwards. Both directions also carry the lowest difficulty of the session.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>
#include <cwchar>

namespace ZT_Game_Settings_Local
{
namespace
{
// A bool field and its bit in a flag word.
struct FlagBit
{
    // A pointer to member lets one table serve WriteFlagWords, which reads the field, and
    // ReadFlagWords, which sets it.
    bool ZT_Game_Settings::*pbField;
    unsigned int uBit;
};

// Bits 0 to 9 of word A. The numeric fields of kaxWordAFields start at bit 10, so another flag
// cannot simply take the next number.
constexpr FlagBit kaxWordA[] = {
    {&ZT_Game_Settings::m_bRadarThreats, 0},     {&ZT_Game_Settings::m_bDamageIndicators, 1},
    {&ZT_Game_Settings::m_bSprint, 2},           {&ZT_Game_Settings::m_bClassicAMPScoring, 3},
    {&ZT_Game_Settings::m_bUseRounds, 4},        {&ZT_Game_Settings::m_bShotTagging, 5},
    {&ZT_Game_Settings::m_bSpectatorOverview, 6}, {&ZT_Game_Settings::m_bMeleeKills, 7},
    {&ZT_Game_Settings::m_bInstantScope, 8},     {&ZT_Game_Settings::m_bSideSwapping, 9},
};

// Being listed here also decides a default: ResetFlags first turns on each flag of this table, so
// a new entry starts as true unless it is cleared there.
constexpr FlagBit kaxWordB[] = {
    {&ZT_Game_Settings::m_bDeathCam, 3},           {&ZT_Game_Settings::m_bBulletCam, 4},
    {&ZT_Game_Settings::m_bShowPlayersKiller, 5},  {&ZT_Game_Settings::m_bSniperRifles, 6},
    {&ZT_Game_Settings::m_bSMGs, 7},               {&ZT_Game_Settings::m_bPistols, 8},
    {&ZT_Game_Settings::m_bGrenades, 9},           {&ZT_Game_Settings::m_bTripMines, 10},
    {&ZT_Game_Settings::m_bLandMines, 11},         {&ZT_Game_Settings::m_bTNT, 12},
    {&ZT_Game_Settings::m_bSMines, 13},            {&ZT_Game_Settings::m_bPanzerfausts, 14},
    {&ZT_Game_Settings::m_bHealthItems, 15},       {&ZT_Game_Settings::m_bAimAssist, 16},
    {&ZT_Game_Settings::m_bEmptyLungZoom, 17},     {&ZT_Game_Settings::m_bBulletDrop, 18},
    {&ZT_Game_Settings::m_bBulletTrails, 19},      {&ZT_Game_Settings::m_bForceRespawn, 20},
    {&ZT_Game_Settings::m_bFriendlyFire, 21},      {&ZT_Game_Settings::m_bInfinitePistolAmmo, 22},
    {&ZT_Game_Settings::m_bOneShotKills, 23},      {&ZT_Game_Settings::m_bHeadShotsOnly, 24},
    {&ZT_Game_Settings::m_bSingleBulletReload, 25}, {&ZT_Game_Settings::m_bSniperScopeGlint, 26},
    {&ZT_Game_Settings::m_bBinoTagging, 27},       {&ZT_Game_Settings::m_bZoomOutToReload, 28},
    {&ZT_Game_Settings::m_bSuddenDeath, 29},       {&ZT_Game_Settings::m_bAutoBalanceTeams, 30},
    {&ZT_Game_Settings::m_bFixedFlags, 31},
};

// A numeric field in a flag word: its first bit, width and range.
struct FlagField
{
    // The range is applied when a record is read; writing only masks the value to uWidth bits.
    unsigned int ZT_Game_Settings::*puField;
    unsigned int uShift;
    unsigned int uWidth;
    unsigned int uMin;
    unsigned int uMax;
};

// These take bits 10 to 24 of word A, directly below the lowest session difficulty at bits 25 to
// 27. Moving or widening one shifts what peers read, so both sides must share the table.
constexpr FlagField kaxWordAFields[] = {
    {&ZT_Game_Settings::m_uPlayerHealth, 10, 2, 0, 3},
    {&ZT_Game_Settings::m_uAmmoCount, 12, 2, 0, 3},
    {&ZT_Game_Settings::m_uMaxNoOfLives, 14, 3, 0, 10},
    {&ZT_Game_Settings::m_uSpawnProtectionTime, 17, 4, 0, 10},
    {&ZT_Game_Settings::m_uMaxPlayers, 21, 4, 2, 8},
};

// A byte of the record and the field it carries.
struct ByteField
{
    unsigned int ZT_Game_Settings::*puField;
    unsigned int uOffset;
    unsigned int uMin;
    unsigned int uMax;
};

// Offsets 0 to 3 of the record; the score limit follows as a whole word at 4 to 7. A received
// respawn byte of 0 becomes 2 and a time limit byte of 200 becomes 60.
constexpr ByteField kaxBytes[] = {
    {&ZT_Game_Settings::m_uTimeLimitMins, 0, 0, 60},
    {&ZT_Game_Settings::m_uWarmupTimeSecs, 1, 0, 30},
    {&ZT_Game_Settings::m_uWindStrength, 2, 0, 3},
    {&ZT_Game_Settings::m_uRespawnTimeSecs, 3, 2, 30},
};

constexpr unsigned int kuMaxScoreLimit = 1000000;
// Three bits from bit 25 of word A hold the rank of the lowest session difficulty.
constexpr unsigned int kuLowestShift = 25;
constexpr unsigned int kuLowestMask = 7;
constexpr unsigned int kuHUDByte = 24;
constexpr unsigned int kuSaveTypeByte = 26;
constexpr unsigned int kuSwitchByte = 28;

// The option levels of bytes 17 to 27 (the HUD and save type aside).
constexpr unsigned int kauLevelOptions[] = {
    ZT_DIFFICULTY_OPTION_AI_AGGRESSION, ZT_DIFFICULTY_OPTION_AI_RESPONSIVENESS, ZT_DIFFICULTY_OPTION_AI_SKILL,
    ZT_DIFFICULTY_OPTION_AI_TOUGHNESS,  ZT_DIFFICULTY_OPTION_AMMO_ABUNDANCE,    ZT_DIFFICULTY_OPTION_COMBAT_FINESSE,
    ZT_DIFFICULTY_OPTION_EXPLOSION_VOLUME, ZT_DIFFICULTY_OPTION_HUD,            ZT_DIFFICULTY_OPTION_PLAYER_TOUGHNESS,
};
constexpr unsigned int kuScopeDriftByte = 27;

// Byte 28's switches in bit order.
constexpr unsigned int kauSwitchOptions[] = {
    ZT_DIFFICULTY_OPTION_AUTHENTIC_WEAPON_SUPPRESSION, ZT_DIFFICULTY_OPTION_FULL_BINOCULARS_INFO,
    ZT_DIFFICULTY_OPTION_HEALTH_SEGMENT_AUTO_HEAL,     ZT_DIFFICULTY_OPTION_WIND,
    ZT_DIFFICULTY_OPTION_THROW_CLIP,
};

// Word B bits a co-operative game takes from the difficulty's switches.
struct CoopSwitch
{
    unsigned int uBit;
    unsigned int uOption;
};
// The bit numbers repeat those of the matching flags in kaxWordB, for example 17 for
// m_bEmptyLungZoom and 21 for m_bFriendlyFire. A bit moved there has to move here and in
// ReadDifficultyBytes too.
constexpr CoopSwitch kaxCoopSwitches[] = {
    {17, ZT_DIFFICULTY_OPTION_EMPTY_LUNG_ZOOM}, {21, ZT_DIFFICULTY_OPTION_FRIENDLY_FIRE},
    {25, ZT_DIFFICULTY_OPTION_RELOAD_ROUND_BY_ROUND}, {18, ZT_DIFFICULTY_OPTION_GRAVITY},
    {16, ZT_DIFFICULTY_OPTION_TARGET_ASSIST},
};

// Expects uMin to be no greater than uMax. The values are unsigned, so there is no negative input
// to catch.
unsigned int Clamp(unsigned int uValue, unsigned int uMin, unsigned int uMax)
{
    return uValue < uMin ? uMin : (uValue > uMax ? uMax : uValue);
}

// Easy (or any hash not listed) 0, Medium 1, Hard 2, Authentic 3, Custom 4.
unsigned int RankDifficulty(unsigned int uHash)
{
    return ZT_Settings::GetDifficultyIndexFromBPHash(uHash);
}

bool IsCoopMode(unsigned int uMode)
{
    // These modes put a difficulty hash into the lobby field that other modes use for the preset
    // hash.
    return uMode == GAMEMODE_SURVIVAL || uMode == GAMEMODE_OVERWATCH || uMode == GAMEMODE_CAMPAIGN;
}

unsigned char IndexByte(unsigned int uHash)
{
    return static_cast<unsigned char>(ZT_Difficulty::DifficultyToInt(uHash) & 0xFF);
}

void CopyWide(wchar_t (&rawcOut)[ZT_Game_Settings::kuLobbyStringChars], wchar_t const* wszIn)
{
    // wcsncpy adds no terminator when the source fills the count, so the last element is set by
    // hand. Longer text is cut to kuLobbyStringChars - 1 characters; wszIn must not be null.
    std::wcsncpy(rawcOut, wszIn, ZT_Game_Settings::kuLobbyStringChars - 1);
    rawcOut[ZT_Game_Settings::kuLobbyStringChars - 1] = 0;
}

// Tells the server the player's long shot distance. The data is initialised first because the
// distance is read from the player right after it.
void SendLongShotDistance(ZT_Player& rxPlayer)
{
    rxPlayer.InitialiseLongShotData();
    float const fDistance = rxPlayer.GetLongShotDistance();
    Tolva_Message* pxMessage =
        Tolva_Network::CreateMessage(ZT_Game_Settings::kuMsgLongShotDistance, sizeof fDistance, 0, nullptr);
    // Without a message the distance is simply not sent, and the settings update that called this
    // goes on.
    if (!pxMessage)
        return;
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_SERVER;
    pxMessage->uEntityGuid = rxPlayer.GetPlayerGuid();
    if (pxMessage->pData)
        std::memcpy(pxMessage->pData, &fDistance, sizeof fDistance);
    Tolva_Network::Send(pxMessage, true, true);
}
} // namespace
} // namespace ZT_Game_Settings_Local

// -- ZT_Lobby_BinaryData -------------------------------------------------------

bool ZT_Lobby_BinaryData::ReadFromBytes(void const* pData, unsigned int uSize)
{
    // A short or null input leaves the present bytes as they were. From a longer input only the
    // first kuBytes are taken.
    if (!pData || uSize < kuBytes)
        return false;
    std::memcpy(m_aucBytes, pData, kuBytes);
    return true;
}

void ZT_Lobby_BinaryData::WriteToBytes(unsigned char (&raucOut)[kuBytes]) const { std::memcpy(raucOut, m_aucBytes, kuBytes); }

unsigned int ZT_Lobby_BinaryData::GetWord(unsigned int uOffset) const
{
    // Built byte by byte, lowest first, so the record reads the same whatever the machine's byte
    // order or the offset's alignment. Bytes 40 42 0F 00 in hex give 0xF4240, which is 1000000.
    // The caller keeps uOffset + 3 inside the record.
    return static_cast<unsigned int>(m_aucBytes[uOffset]) | static_cast<unsigned int>(m_aucBytes[uOffset + 1]) << 8 |
           static_cast<unsigned int>(m_aucBytes[uOffset + 2]) << 16 | static_cast<unsigned int>(m_aucBytes[uOffset + 3]) << 24;
}

// The inverse of GetWord: shifts of 0, 8, 16 and 24 put the lowest byte first.
void ZT_Lobby_BinaryData::SetWord(unsigned int uOffset, unsigned int uValue)
{
    for (unsigned int u = 0; u < 4; ++u)
        m_aucBytes[uOffset + u] = static_cast<unsigned char>(uValue >> (8 * u));
}

// -- Construction and resets ------------------------------------------------------

ZT_Game_Settings::ZT_Game_Settings()
{
    Reset();
    m_bConstructed = true;
}

// Sets the flags in layers: the whole of word B on, then the exceptions. The loop must stay first,
// since it would otherwise turn flags such as m_bOneShotKills back on.
void ZT_Game_Settings::ResetFlags(bool bForAMP)
{
    for (ZT_Game_Settings_Local::FlagBit const& rxBit : ZT_Game_Settings_Local::kaxWordB)
        this->*rxBit.pbField = true;
    m_bRadarThreats = m_bDamageIndicators = m_bSprint = m_bShotTagging = m_bSpectatorOverview = true;
    m_bMeleeKills = m_bInstantScope = m_bSideSwapping = true;
    m_bClassicAMPScoring = m_bSuddenDeath = m_bFixedFlags = false;
    m_bInfinitePistolAmmo = m_bOneShotKills = m_bHeadShotsOnly = false;
    // This flag is in neither word table, so it does not travel in the lobby record.
    m_bSpectatorCam = false;
    m_bForceRespawn = bForAMP;
    m_bFriendlyFire = false;
    // A starting value only: UpdateGameSettingsFromDifficulty replaces it, along with the friendly
    // fire flag, when a difficulty is applied.
    m_bSingleBulletReload = ZT_Settings::s_bIsSinglePlayer;
    m_uSpawnProtectionTime = 3;
    m_uPlayerHealth = 1;
    m_uAmmoCount = 1;
    m_uRespawnTimeSecs = 5;
    m_uRoundTimeMins = 3;
    ZT_Game_Settings_Local::CopyWide(m_awcLobbyName, L"Description");
    ZT_Game_Settings_Local::CopyWide(m_awcLobbyPassword, L"");
}

// Picks the first level that the active filter offers for the current mode, so the mode must be
// set beforehand. No filter, or an empty one, gives a level hash of 0.
void ZT_Game_Settings::SetLevelFromActiveFilter()
{
    ZT_Levels_Filter const* pxFilter = ZT_Levels::GetActiveLevelsFilter(m_uGameMode);
    m_uLevelHash = pxFilter && pxFilter->GetNumLevels() ? pxFilter->GetLevel(0) : 0;
}

void ZT_Game_Settings::Reset()
{
    // The mode comes first because the mode defaults and the level choice at the end both depend
    // on it. The plain numbers are set before the mode defaults so that the mode's rules can
    // replace them.
    m_uGameMode = GAMEMODE_CAMPAIGN;
    ResetFlags(false);
    m_uWindStrength = 0xFFFFFFFFu;
    m_bUseRounds = false;
    m_uScoreLimit = 0;
    m_uTimeLimitMins = 0;
    m_uWarmupTimeSecs = 0;
    m_uMaxNoOfLives = 3;
    UpdateGameModeBasedSettings();
    SetLevelFromActiveFilter();
}

// The multiplayer counterpart of Reset, starting from the default multiplayer mode and limits and
// a Medium difficulty.
void ZT_Game_Settings::ResetForAMP()
{
    m_uGameMode = s_uDefaultMPGameMode;
    SetDifficulty(ZT_Difficulty::kuMedium);
    ResetFlags(true);
    // ResetFlags has just overwritten the five flags that SetDifficulty derived, so they are taken
    // from the difficulty again here and below. Dropping these lines would leave the fixed
    // defaults in force, such as friendly fire off.
    m_bAimAssist = m_xDifficulty.GetOptionDifficultyAsBool(ZT_DIFFICULTY_OPTION_TARGET_ASSIST);
    ZT_Actor_HUDHandler::UpdateDifficulty();
    m_bEmptyLungZoom = m_xDifficulty.GetOptionDifficultyAsBool(ZT_DIFFICULTY_OPTION_EMPTY_LUNG_ZOOM);
    m_bBulletDrop = m_xDifficulty.GetOptionDifficultyAsBool(ZT_DIFFICULTY_OPTION_GRAVITY);
    m_bFriendlyFire = m_xDifficulty.GetOptionDifficultyAsBool(ZT_DIFFICULTY_OPTION_FRIENDLY_FIRE);
    m_bSingleBulletReload = m_xDifficulty.GetOptionDifficultyAsBool(ZT_DIFFICULTY_OPTION_RELOAD_ROUND_BY_ROUND);
    m_uWindStrength = 1;
    m_uScoreLimit = s_uDefaultMPScoreLimit;
    m_uTimeLimitMins = s_uDefaultMPTimeLimitMins;
    m_uWarmupTimeSecs = 8;
    m_uMaxNoOfLives = s_uDefaultMPMaxNoOfLives;
    UpdateGameModeBasedSettings();
    SetLevelFromActiveFilter();
}

void ZT_Game_Settings::ResetForNonAMP()
{
    // Reset goes first: it rewrites the flags that the profile's difficulty decides, so applying
    // the difficulty earlier would be lost.
    Reset();
    m_xDifficulty = ZT_Player::s_xPlayerProfile.GetDifficulty();
    UpdateGameSettingsFromDifficulty();
}

// Applies mode defaults from the general to the particular: the player limit, then the mode's own
// rules, then the optional callback, which has the last word.
void ZT_Game_Settings::UpdateGameModeBasedSettings()
{
    m_uMaxPlayers = ZT_GameMode::GetMaxPlayers(m_uGameMode);
    // GetGameModeRules answers an out-of-range mode with the rules of mode 0; this test keeps
    // those defaults from being applied to such a mode.
    if (m_uGameMode < GAMEMODE_COUNT)
        GetGameModeRules().ApplyDefaultsToSettings(*this);
    if (s_pfnApplyDefaultSettingsFromBP)
        s_pfnApplyDefaultSettingsFromBP(*this, m_uGameMode);
}

// -- Difficulty -------------------------------------------------------------------

void ZT_Game_Settings::SetDifficulty(unsigned int uDifficultyHash)
{
    m_xDifficulty.SetDifficulty(uDifficultyHash);
    UpdateGameSettingsFromDifficulty();
}

void ZT_Game_Settings::SetDifficulty(ZT_Difficulty const& rxDifficulty)
{
    m_xDifficulty = rxDifficulty;
    UpdateGameSettingsFromDifficulty();
}

// Brings the flags in line with m_xDifficulty and may lower the session's recorded difficulty. It
// overwrites earlier choices for these five flags, so custom values have to be set after it.
void ZT_Game_Settings::UpdateGameSettingsFromDifficulty()
{
    // Only sent when a local player exists; the settings below are updated either way.
    if (ZT_Player* pxPlayer = ZT_Game_Core::GetLocalPlayer())
        ZT_Game_Settings_Local::SendLongShotDistance(*pxPlayer);
    m_bEmptyLungZoom = m_xDifficulty.GetOptionDifficultyAsBool(ZT_DIFFICULTY_OPTION_EMPTY_LUNG_ZOOM);
    m_bFriendlyFire = m_xDifficulty.GetOptionDifficultyAsBool(ZT_DIFFICULTY_OPTION_FRIENDLY_FIRE);
    m_bSingleBulletReload = m_xDifficulty.GetOptionDifficultyAsBool(ZT_DIFFICULTY_OPTION_RELOAD_ROUND_BY_ROUND);
    m_bBulletDrop = m_xDifficulty.GetOptionDifficultyAsBool(ZT_DIFFICULTY_OPTION_GRAVITY);
    m_bAimAssist = m_xDifficulty.GetOptionDifficultyAsBool(ZT_DIFFICULTY_OPTION_TARGET_ASSIST);

    unsigned int const uHash = m_xDifficulty.GetDifficultyHashID();
    // RankDifficulty gives 0, the same as Easy, to a hash it does not list. Leaving here keeps
    // Authentic Plus from being ranked and recorded as the session's lowest.
    if (uHash == ZT_Difficulty::kuAuthenticPlus)
        return;
    // The record only moves down: with Hard (2) stored, a change to Medium (1) passes the test,
    // while a change to Authentic (3) does not.
    if (ZT_Game_Settings_Local::RankDifficulty(uHash) <
        ZT_Game_Settings_Local::RankDifficulty(ZT_Settings::s_uLowestSessionDifficulty))
        ZT_Settings::s_uLowestSessionDifficulty = ZT_Settings::s_xGame.m_xDifficulty.GetDifficultyHashID();
}

// An out-of-range mode is answered with the rules of mode 0. The constructor gets here through
// Reset, so the mode system must be able to return rules as early as the first settings object is
// built.
ZT_GameMode const& ZT_Game_Settings::GetGameModeRules() const
{
    ZT_GameMode const* pxRules = ZT_GameMode_System::GetGameMode(m_uGameMode < GAMEMODE_COUNT ? m_uGameMode : 0);
    return *pxRules;
}

unsigned int ZT_Game_Settings::GetNoOfTeams() const { return ZT_GameMode::GetNoOfTeams(m_uGameMode); }

// -- Lobby data ---------------------------------------------------------------------

void ZT_Game_Settings::WriteFlagWords(ZT_Lobby_BinaryData& rxOut) const
{
    using namespace ZT_Game_Settings_Local;
    // Starts from the words already in the record, so bits that no table claims keep their value:
    // 28 to 31 of word A and 0 to 2 of word B.
    unsigned int uWordA = rxOut.GetWord(ZT_Lobby_BinaryData::kuWordA);
    unsigned int uWordB = rxOut.GetWord(ZT_Lobby_BinaryData::kuWordB);
    // Each bit is cleared before it is set, since the record may still hold an earlier state of
    // the flag.
    for (FlagBit const& rxBit : kaxWordA)
        uWordA = (uWordA & ~(1u << rxBit.uBit)) | (this->*rxBit.pbField ? 1u << rxBit.uBit : 0u);
    for (FlagField const& rxField : kaxWordAFields)
    {
        // A width of 4 gives the mask 15. Eight players are therefore written as 8 << 21, after
        // the four old bits at 21 to 24 are cleared.
        unsigned int const uMask = (1u << rxField.uWidth) - 1;
        uWordA = (uWordA & ~(uMask << rxField.uShift)) | ((this->*rxField.puField & uMask) << rxField.uShift);
    }
    for (FlagBit const& rxBit : kaxWordB)
        uWordB = (uWordB & ~(1u << rxBit.uBit)) | (this->*rxBit.pbField ? 1u << rxBit.uBit : 0u);
    // Has to follow the loop above: in a co-operative game these bits come from the difficulty and
    // replace what the plain flags wrote.
    if (ZT_Multiplayer_Game::IsCOOPGame())
        for (CoopSwitch const& rxSwitch : kaxCoopSwitches)
            uWordB = (uWordB & ~(1u << rxSwitch.uBit)) |
                     (m_xDifficulty.GetOptionDifficultyAsBool(rxSwitch.uOption) ? 1u << rxSwitch.uBit : 0u);

    // During play the session's lowest difficulty is published. In the front end, or while none is
    // recorded (0), the current difficulty of the shared settings is used instead.
    unsigned int const uLowest = ZT_Settings::s_uLowestSessionDifficulty;
    unsigned int const uShown = uLowest && !ZT_Core::IsFrontEndStateCurrent()
                                    ? uLowest
                                    : ZT_Settings::s_xGame.m_xDifficulty.GetDifficultyHashID();
    // Ranks run from 0 to 4 and so fit the three bits; Hard goes in as 2 << 25.
    uWordA = (uWordA & ~(kuLowestMask << kuLowestShift)) | (RankDifficulty(uShown) << kuLowestShift);
    rxOut.SetWord(ZT_Lobby_BinaryData::kuWordA, uWordA);
    rxOut.SetWord(ZT_Lobby_BinaryData::kuWordB, uWordB);
}

void ZT_Game_Settings::WriteDifficultyBytes(ZT_Lobby_BinaryData& rxOut) const
{
    using namespace ZT_Game_Settings_Local;
    // Byte 16 holds the chosen preset in adversarial modes and the overall difficulty in the
    // others. FromLobbyData uses this byte when the mode is not co-operative.
    unsigned int const uOverall = ZT_GameMode::IsAdversarialMP(m_uGameMode) ? m_xDifficulty.GetDifficultyHashID()
                                                                            : m_xDifficulty.GetOverallDifficulty();
    rxOut.m_aucBytes[16] = IndexByte(uOverall);
    auto const& rauOptions = ZT_Game_Settings_Local::kauLevelOptions;
    // An entry's place in the table is its byte: entry 0 goes to byte 17, entry 7 (the HUD) to
    // byte 24 and entry 8 to byte 25. ReadDifficultyBytes names the bytes by number, so inserting
    // or reordering entries means changing it as well.
    for (unsigned int u = 0; u < sizeof rauOptions / sizeof rauOptions[0]; ++u)
        rxOut.m_aucBytes[17 + u] = IndexByte(m_xDifficulty.GetOptionLevel(rauOptions[u]));
    rxOut.m_aucBytes[kuSaveTypeByte] = static_cast<unsigned char>(m_xDifficulty.GetSaveType() & 0xFF);
    rxOut.m_aucBytes[kuScopeDriftByte] = IndexByte(m_xDifficulty.GetOptionLevel(ZT_DIFFICULTY_OPTION_SCOPE_DRIFT));
    // Only the low five bits are rebuilt; the mask 0xE0 keeps the upper three. With just weapon
    // suppression (bit 0) and wind (bit 3) on, the low bits become 1 + 8 = 9.
    unsigned char ucSwitches = rxOut.m_aucBytes[kuSwitchByte] & 0xE0;
    for (unsigned int u = 0; u < sizeof kauSwitchOptions / sizeof kauSwitchOptions[0]; ++u)
        if (m_xDifficulty.GetOptionDifficultyAsBool(kauSwitchOptions[u]))
            ucSwitches = static_cast<unsigned char>(ucSwitches | 1u << u);
    rxOut.m_aucBytes[kuSwitchByte] = ucSwitches;
}

// Not const, because it may change m_bUseRounds. The record is updated in place rather than
// cleared, so its unclaimed bits pass through.
void ZT_Game_Settings::ToLobbyData(ZT_LobbySettings& rxOut)
{
    rxOut.m_ucGameMode = static_cast<unsigned char>(m_uGameMode & 0xFF);
    rxOut.m_uLevelHash = m_uLevelHash;
    // One field with two meanings, told apart by the mode: a difficulty hash for co-operative
    // games, a preset hash for the rest. The reader has to settle the mode before using it.
    rxOut.m_uDifficultyOrPreset = ZT_Game_Settings_Local::IsCoopMode(m_uGameMode)
                                      ? ZT_Settings::s_xGame.m_xDifficulty.GetDifficultyHashID()
                                      : m_uPresetHash;
    // In these two modes side swapping decides whether rounds are used. This must come before
    // WriteFlagWords, which packs m_bUseRounds into bit 4 of word A.
    if (m_uGameMode == GAMEMODE_NO_CROSS || m_uGameMode == GAMEMODE_CAPTURE_THE_FLAG)
        m_bUseRounds = m_bSideSwapping;
    ZT_Lobby_BinaryData& rxRecord = rxOut.m_xBinaryData;
    WriteFlagWords(rxRecord);
    for (ZT_Game_Settings_Local::ByteField const& rxField : ZT_Game_Settings_Local::kaxBytes)
        rxRecord.m_aucBytes[rxField.uOffset] = static_cast<unsigned char>(this->*rxField.puField & 0xFF);
    rxRecord.SetWord(4, m_uScoreLimit);
    WriteDifficultyBytes(rxRecord);
}

void ZT_Game_Settings::FromLobbyData(ZT_LobbySettings const& rxIn)
{
    // The result goes into the shared settings, whichever object the call is made on.
    ZT_Game_Settings& rxGame = ZT_Settings::s_xGame;
    // A peer's mode byte may be anything: a mode above 16 keeps the old one.
    if (rxIn.m_ucGameMode < GAMEMODE_COUNT)
        rxGame.m_uGameMode = rxIn.m_ucGameMode;
    rxGame.m_uLevelHash = rxIn.m_uLevelHash;
    // Tests the mode kept in rxGame, not the raw byte, so a refused mode byte does not decide how
    // the field is read.
    unsigned int const uDifficulty = ZT_Game_Settings_Local::IsCoopMode(rxGame.m_uGameMode)
                                         ? rxIn.m_uDifficultyOrPreset
                                         : ZT_Difficulty::IntToDifficulty(rxIn.m_xBinaryData.m_aucBytes[16]);
    // The preset goes in first and FromBinaryData last, so that the individual options of the
    // record override the preset's values. In the other order the preset would wipe them out.
    rxGame.SetDifficulty(uDifficulty);
    rxGame.m_uPresetHash = rxIn.m_uDifficultyOrPreset;
    rxGame.FromBinaryData(rxIn.m_xBinaryData);
}

// Unpacks with the same tables WriteFlagWords uses. The shift binds tighter than the mask, so each
// expression moves the bit down first and then isolates it.
void ZT_Game_Settings::ReadFlagWords(ZT_Lobby_BinaryData const& rxIn)
{
    using namespace ZT_Game_Settings_Local;
    unsigned int const uWordA = rxIn.GetWord(ZT_Lobby_BinaryData::kuWordA);
    unsigned int const uWordB = rxIn.GetWord(ZT_Lobby_BinaryData::kuWordB);
    for (FlagBit const& rxBit : kaxWordA)
        this->*rxBit.pbField = (uWordA >> rxBit.uBit & 1u) != 0;
    for (FlagBit const& rxBit : kaxWordB)
        this->*rxBit.pbField = (uWordB >> rxBit.uBit & 1u) != 0;
    // A peer's bit fields may hold more than their field allows: clamped.
    for (FlagField const& rxField : kaxWordAFields)
        this->*rxField.puField = Clamp(uWordA >> rxField.uShift & ((1u << rxField.uWidth) - 1), rxField.uMin, rxField.uMax);
    // The player limit above follows the same rule: its four bits can carry 0 to 15, and the range
    // turns 0 into 2 and 15 into 8.
    for (ByteField const& rxField : kaxBytes)
        this->*rxField.puField = Clamp(rxIn.m_aucBytes[rxField.uOffset], rxField.uMin, rxField.uMax);
    // The word can hold far more than the limit allows; a received 5000000 becomes 1000000.
    m_uScoreLimit = Clamp(rxIn.GetWord(4), 0, kuMaxScoreLimit);
}

// Restores the single options from bytes 17 to 28, plus five switches that travel only in word B.
// Those are read from the same bits that ReadFlagWords puts into the plain flags, so the
// difficulty and the flags agree.
void ZT_Game_Settings::ReadDifficultyBytes(ZT_Lobby_BinaryData const& rxIn)
{
    using namespace ZT_Game_Settings_Local;
    unsigned char const* pucBytes = rxIn.m_aucBytes;
    unsigned int const uWordB = rxIn.GetWord(ZT_Lobby_BinaryData::kuWordB);
    ZT_Difficulty& rxDifficulty = m_xDifficulty;
    rxDifficulty.SetAIAggression(ZT_Difficulty::IntToDifficulty(pucBytes[17]));
    rxDifficulty.SetAIResponsiveness(ZT_Difficulty::IntToDifficulty(pucBytes[18]));
    rxDifficulty.SetAISkill(ZT_Difficulty::IntToDifficulty(pucBytes[19]));
    rxDifficulty.SetAIToughness(ZT_Difficulty::IntToDifficulty(pucBytes[20]));
    rxDifficulty.SetAmmoAbundance(ZT_Difficulty::IntToDifficulty(pucBytes[21]));
    rxDifficulty.SetCombatFinesse(ZT_Difficulty::IntToDifficulty(pucBytes[22]));
    rxDifficulty.SetExplosionVolume(ZT_Difficulty::IntToDifficulty(pucBytes[23]));
    rxDifficulty.SetHUD(ZT_Difficulty::IntToHUDSetting(pucBytes[kuHUDByte]));
    rxDifficulty.SetPlayerToughness(ZT_Difficulty::IntToDifficulty(pucBytes[25]));
    // The save type is one of four; a peer's other value is clamped.
    rxDifficulty.SetSaveTypeOption(static_cast<ZT_SAVE_TYPE>(Clamp(pucBytes[kuSaveTypeByte], 0, ZT_SAVE_TYPE_COUNT - 1)));
    rxDifficulty.SetScopeDrift(ZT_Difficulty::IntToDifficulty(pucBytes[kuScopeDriftByte]));
    // The HUD byte serves twice: the minimap has no byte of its own and takes the HUD's setting.
    rxDifficulty.SetMinimap(ZT_Difficulty::IntToHUDSetting(pucBytes[kuHUDByte]));
    unsigned char const ucSwitches = pucBytes[kuSwitchByte];
    // The masks 1, 2, 4, 8 and 16 follow the order of kauSwitchOptions, from weapon suppression to
    // throw clip. Changing that order means changing these masks.
    rxDifficulty.SetAuthenticWeaponSuppression((ucSwitches & 1u) != 0);
    rxDifficulty.SetEmptyLungZoom((uWordB >> 17 & 1u) != 0);
    rxDifficulty.SetFriendlyFire((uWordB >> 21 & 1u) != 0);
    rxDifficulty.SetFullBinocularsInfoOption((ucSwitches & 2u) != 0);
    rxDifficulty.SetHealthSegmentAuto((ucSwitches & 4u) != 0);
    rxDifficulty.SetReloadRoundByRound((uWordB >> 25 & 1u) != 0);
    rxDifficulty.SetGravity((uWordB >> 18 & 1u) != 0);
    rxDifficulty.SetWind((ucSwitches & 8u) != 0);
    rxDifficulty.SetTargetAssist((uWordB >> 16 & 1u) != 0);
    rxDifficulty.SetThrowClipOption((ucSwitches & 16u) != 0);
}

void ZT_Game_Settings::FromBinaryData(ZT_Lobby_BinaryData const& rxIn)
{
    ReadFlagWords(rxIn);
    ReadDifficultyBytes(rxIn);
    unsigned int const uIndex =
        rxIn.GetWord(ZT_Lobby_BinaryData::kuWordA) >> ZT_Game_Settings_Local::kuLowestShift & ZT_Game_Settings_Local::kuLowestMask;
    // Three bits can hold up to 7, so an index past the presets falls back to this object's own
    // difficulty. The assignment stands last and replaces whatever SetDifficulty recorded earlier
    // in FromLobbyData.
    ZT_Settings::s_uLowestSessionDifficulty =
        uIndex < ZT_Difficulty::kuNumPresets ? ZT_Difficulty::IntToDifficulty(uIndex) : m_xDifficulty.GetDifficultyHashID();
}

// -- Console ----------------------------------------------------------------------------

namespace ZT_Game_Settings_Local
{
namespace
{
// The leaf is the part of the console name after the prefix, which lets tables for different
// prefixes share one helper.
struct BoolVar
{
    wchar_t const* wszLeaf;
    bool ZT_Game_Settings::*pbField;
};
// Unlike a BoolVar this carries a range, which is handed to the console along with the field.
struct UIntVar
{
    wchar_t const* wszLeaf;
    unsigned int ZT_Game_Settings::*puField;
    unsigned int uMin;
    unsigned int uMax;
};

// The multiplayer flags are split over three tables because single variables are registered
// between them; the split fixes the order of registration.
constexpr BoolVar kaxAMPBools[] = {
    {L"BulletCam", &ZT_Game_Settings::m_bBulletCam},
    {L"DeathCam", &ZT_Game_Settings::m_bDeathCam},
    {L"ShowPlayersKiller", &ZT_Game_Settings::m_bShowPlayersKiller},
    {L"SpectatorCam", &ZT_Game_Settings::m_bSpectatorCam},
    {L"SniperRifles", &ZT_Game_Settings::m_bSniperRifles},
    {L"SMGs", &ZT_Game_Settings::m_bSMGs},
    {L"Pistols", &ZT_Game_Settings::m_bPistols},
    {L"Grenades", &ZT_Game_Settings::m_bGrenades},
    {L"TripMines", &ZT_Game_Settings::m_bTripMines},
    {L"LandMines", &ZT_Game_Settings::m_bLandMines},
    {L"TNT", &ZT_Game_Settings::m_bTNT},
    {L"SMines", &ZT_Game_Settings::m_bSMines},
    {L"Panzerfausts", &ZT_Game_Settings::m_bPanzerfausts},
    {L"HealthItems", &ZT_Game_Settings::m_bHealthItems},
    {L"AimAssist", &ZT_Game_Settings::m_bAimAssist},
    {L"EmptyLungZoom", &ZT_Game_Settings::m_bEmptyLungZoom},
    {L"BulletDrop", &ZT_Game_Settings::m_bBulletDrop},
    {L"BulletTrails", &ZT_Game_Settings::m_bBulletTrails},
    {L"ForceRespawn", &ZT_Game_Settings::m_bForceRespawn},
    {L"FriendlyFire", &ZT_Game_Settings::m_bFriendlyFire},
    {L"InfinitePistolAmmo", &ZT_Game_Settings::m_bInfinitePistolAmmo},
    {L"OneShotKills", &ZT_Game_Settings::m_bOneShotKills},
    {L"HeadShotsOnly", &ZT_Game_Settings::m_bHeadShotsOnly},
    {L"SingleBulletReload", &ZT_Game_Settings::m_bSingleBulletReload},
    {L"SniperScopeGlint", &ZT_Game_Settings::m_bSniperScopeGlint},
    {L"BinoTagging", &ZT_Game_Settings::m_bBinoTagging},
    {L"ShotTagging", &ZT_Game_Settings::m_bShotTagging},
    {L"ZoomOutToReload", &ZT_Game_Settings::m_bZoomOutToReload},
    {L"AutoBalanceTeams", &ZT_Game_Settings::m_bAutoBalanceTeams},
    {L"RadarThreats", &ZT_Game_Settings::m_bRadarThreats},
    {L"DamageIndicators", &ZT_Game_Settings::m_bDamageIndicators},
    {L"Sprint", &ZT_Game_Settings::m_bSprint},
};
constexpr BoolVar kaxAMPBools2[] = {
    {L"SideSwapping", &ZT_Game_Settings::m_bSideSwapping},
    {L"MeleeKills", &ZT_Game_Settings::m_bMeleeKills},
    {L"InstantScope", &ZT_Game_Settings::m_bInstantScope},
    {L"SpectatorOverview", &ZT_Game_Settings::m_bSpectatorOverview},
};
constexpr BoolVar kaxAMPBools3[] = {
    {L"SuddenDeath", &ZT_Game_Settings::m_bSuddenDeath},
    {L"FixedFlags", &ZT_Game_Settings::m_bFixedFlags},
    {L"ClassicAMPScoring", &ZT_Game_Settings::m_bClassicAMPScoring},
    {L"UseRounds", &ZT_Game_Settings::m_bUseRounds},
};
// The wind, time, respawn and warm-up ranges match kaxBytes, and the score maximum matches
// kuMaxScoreLimit. They need to stay in step, or a value accepted at the console would be changed
// by the clamp on a receiving machine.
constexpr UIntVar kaxAMPLimits[] = {
    {L"WindStrength", &ZT_Game_Settings::m_uWindStrength, 0, 3},
    {L"ScoreLimit", &ZT_Game_Settings::m_uScoreLimit, 0, 1000000},
    {L"TimeLimitMins", &ZT_Game_Settings::m_uTimeLimitMins, 0, 60},
    {L"RespawnTimeSecs", &ZT_Game_Settings::m_uRespawnTimeSecs, 2, 30},
    {L"WarmupTimeSecs", &ZT_Game_Settings::m_uWarmupTimeSecs, 0, 30},
    {L"MaxNoOfLives", &ZT_Game_Settings::m_uMaxNoOfLives, 0, 10},
};

// A subset of the multiplayer variables under another prefix, bound to the same kinds of field.
// The removal function walks this table too, so an entry added here is also removed.
constexpr BoolVar kaxDebugBools[] = {
    {L"BulletCam", &ZT_Game_Settings::m_bBulletCam},
    {L"DeathCam", &ZT_Game_Settings::m_bDeathCam},
    {L"ShowPlayersKiller", &ZT_Game_Settings::m_bShowPlayersKiller},
    {L"SpectatorCam", &ZT_Game_Settings::m_bSpectatorCam},
    {L"AimAssist", &ZT_Game_Settings::m_bAimAssist},
    {L"EmptyLungZoom", &ZT_Game_Settings::m_bEmptyLungZoom},
    {L"BulletDrop", &ZT_Game_Settings::m_bBulletDrop},
    {L"BulletTrails", &ZT_Game_Settings::m_bBulletTrails},
    {L"ForceRespawn", &ZT_Game_Settings::m_bForceRespawn},
    {L"FriendlyFire", &ZT_Game_Settings::m_bFriendlyFire},
    {L"InfinitePistolAmmo", &ZT_Game_Settings::m_bInfinitePistolAmmo},
    {L"OneShotKills", &ZT_Game_Settings::m_bOneShotKills},
    {L"HeadShotsOnly", &ZT_Game_Settings::m_bHeadShotsOnly},
    {L"SingleBulletReload", &ZT_Game_Settings::m_bSingleBulletReload},
    {L"SniperScopeGlint", &ZT_Game_Settings::m_bSniperScopeGlint},
    {L"BinoTagging", &ZT_Game_Settings::m_bBinoTagging},
    {L"ShotTagging", &ZT_Game_Settings::m_bShotTagging},
    {L"ZoomOutToReload", &ZT_Game_Settings::m_bZoomOutToReload},
    {L"ClassicAMPScoring", &ZT_Game_Settings::m_bClassicAMPScoring},
    {L"UseRounds", &ZT_Game_Settings::m_bUseRounds},
};
constexpr UIntVar kaxDebugLimits[] = {
    {L"ScoreLimit", &ZT_Game_Settings::m_uScoreLimit, 0, 1000000},
    {L"TimeLimitMins", &ZT_Game_Settings::m_uTimeLimitMins, 0, 60},
    {L"MaxNoOfLives", &ZT_Game_Settings::m_uMaxNoOfLives, 0, 10},
};

constexpr wchar_t kwszAMPPrefix[] = L"FrontEnd.ServerSettings.";
constexpr wchar_t kwszDebugPrefix[] = L"ZT.Settings.";

// The array's length is deduced from the table, so a table can grow without a count to update. The
// console receives the address of each field, which means rxSettings must outlive the
// registration.
template <unsigned int N>
void AddBools(ZT_Game_Settings& rxSettings, wchar_t const* wszPrefix, BoolVar const (&raxVars)[N])
{
    for (BoolVar const& rxVar : raxVars)
    {
        wchar_t awcName[96];
        // The longest name here, the 24-character multiplayer prefix with InfinitePistolAmmo,
        // takes 42 characters and a terminator, well within 96. The count has to stay equal to the
        // array's size.
        std::swprintf(awcName, 96, L"%ls%ls", wszPrefix, rxVar.wszLeaf);
        Tolva_CommandConsole::AddVar(awcName, &(rxSettings.*rxVar.pbField));
    }
}

template <unsigned int N>
void AddUInts(ZT_Game_Settings& rxSettings, wchar_t const* wszPrefix, UIntVar const (&raxVars)[N])
{
    for (UIntVar const& rxVar : raxVars)
    {
        wchar_t awcName[96];
        std::swprintf(awcName, 96, L"%ls%ls", wszPrefix, rxVar.wszLeaf);
        Tolva_CommandConsole::AddVar(awcName, &(rxSettings.*rxVar.puField), rxVar.uMin, rxVar.uMax);
    }
}
} // namespace
} // namespace ZT_Game_Settings_Local

// Binds the variables to this object's own fields, so they should be removed before the object
// goes away.
void ZT_Game_Settings::AddConsoleCmdsAndVarsAMP()
{
    using namespace ZT_Game_Settings_Local;
    Tolva_CommandConsole::AddVar(L"FrontEnd.ServerSettings.MaxPlayers", &m_uMaxPlayers, 2, 8);
    AddBools(*this, kwszAMPPrefix, kaxAMPBools);
    Tolva_CommandConsole::AddVar(L"FrontEnd.ServerSettings.SpawnProtectionTime", &m_uSpawnProtectionTime, 0, 10);
    AddBools(*this, kwszAMPPrefix, kaxAMPBools2);
    Tolva_CommandConsole::AddVar(L"FrontEnd.ServerSettings.PlayerHealth", &m_uPlayerHealth, 0, 3);
    Tolva_CommandConsole::AddVar(L"FrontEnd.ServerSettings.AmmoCount", &m_uAmmoCount, 0, 3);
    AddBools(*this, kwszAMPPrefix, kaxAMPBools3);
    AddUInts(*this, kwszAMPPrefix, kaxAMPLimits);
    // Both texts are registered with their full array length, the same limit that CopyWide cuts
    // to.
    Tolva_CommandConsole::AddVar(L"FrontEnd.ServerSettings.LobbyName", m_awcLobbyName, kuLobbyStringChars);
    Tolva_CommandConsole::AddVar(L"FrontEnd.ServerSettings.LobbyPassword", m_awcLobbyPassword, kuLobbyStringChars);
}

void ZT_Game_Settings::AddConsoleCmdsAndVarsDebug()
{
    using namespace ZT_Game_Settings_Local;
    AddBools(*this, kwszDebugPrefix, kaxDebugBools);
    AddUInts(*this, kwszDebugPrefix, kaxDebugLimits);
}

// Each name registered by AddConsoleCmdsAndVarsAMP begins with this prefix. A variable added there
// under another prefix would need its own removal here.
void ZT_Game_Settings::RemoveConsoleCmdsAndVarsAMP() { Tolva_CommandConsole::RemoveVar(L"FrontEnd.ServerSettings.", true); }

// Rebuilds each name from the same prefix and tables as the registration, and so needs no stored
// list of names. A debug variable registered outside those tables would not be covered.
void ZT_Game_Settings::RemoveConsoleCmdsAndVarsDebug()
{
    using namespace ZT_Game_Settings_Local;
    wchar_t awcName[96];
    for (BoolVar const& rxVar : kaxDebugBools)
    {
        std::swprintf(awcName, 96, L"%ls%ls", kwszDebugPrefix, rxVar.wszLeaf);
        Tolva_CommandConsole::RemoveVar(awcName);
    }
    for (UIntVar const& rxVar : kaxDebugLimits)
    {
        std::swprintf(awcName, 96, L"%ls%ls", kwszDebugPrefix, rxVar.wszLeaf);
        Tolva_CommandConsole::RemoveVar(awcName);
    }
}

// -- ZT_NetworkSession ------------------------------------------------------------------

namespace ZT_Game_Settings_Local
{
namespace
{
// Copies a field that a peer may have left unterminated: at most the field's
// bytes, always terminated.
template <unsigned int N>
void ReadBoundedName(unsigned char const* pucField, char (&racOut)[N])
{
    unsigned int uLength = 0;
    // The length test comes before the byte is read, so the scan stays within the first N - 1
    // bytes even when the field has no terminator. The last place of racOut is left for the zero.
    while (uLength < N - 1 && pucField[uLength])
        ++uLength;
    std::memcpy(racOut, pucField, uLength);
    racOut[uLength] = 0;
}

void WriteBoundedName(unsigned char* pucField, unsigned int uBytes, char const* szName)
{
    // Clearing the whole field removes the tail of a longer earlier name and supplies the
    // terminator. In a field of 8 bytes, "overwatch" is stored as "overwat" and a zero. uBytes
    // must be at least 1, since uBytes - 1 would wrap around at 0.
    std::memset(pucField, 0, uBytes);
    unsigned int uLength = 0;
    while (szName && uLength < uBytes - 1 && szName[uLength])
        ++uLength;
    // A null or empty name leaves the field all zeros, and memcpy is not called with a null
    // source.
    if (uLength)
        std::memcpy(pucField, szName, uLength);
}
} // namespace
} // namespace ZT_Game_Settings_Local

bool ZT_NetworkSession::IsValid() const
{
    unsigned int uWord = 0;
    // Copied rather than read through a cast pointer, because a byte block gives no promise of
    // alignment. The mark is in the machine's own byte order, as Set writes it, unlike the words
    // of the lobby record.
    std::memcpy(&uWord, m_pucBlock, sizeof uWord);
    return uWord == kuValid;
}

// Fills the block from the shared settings: the mark, the two names and the difficulty. The
// getters below trust the contents only when the mark matches.
void ZT_NetworkSession::Set()
{
    unsigned int const uValid = kuValid;
    std::memcpy(m_pucBlock, &uValid, sizeof uValid);
    ZT_Game_Settings_Local::WriteBoundedName(m_pucBlock + kuLevelNameOffset, kuLevelNameBytes, ZT_Settings::s_acLevelName);
    ZT_Game_Settings_Local::WriteBoundedName(m_pucBlock + kuGameModeNameOffset, kuGameModeNameBytes,
                                             ZT_Settings::GetGameModeRules().GetName());
    // The difficulty travels as its stored record.
    std::memset(m_pucBlock + kuDifficultyOffset, 0, kuDifficultyBytes);
    // The stream works directly on the block's difficulty area. That area was zeroed just before,
    // so bytes the record does not fill carry nothing from an earlier session.
    Tolva_Chunk_Memory_Stream xOut(static_cast<void*>(m_pucBlock + kuDifficultyOffset), kuDifficultyBytes);
    ZT_Settings::s_xGame.m_xDifficulty.WriteToChunkStream(xOut);
}

void ZT_NetworkSession::GetLevelName(char (&racOut)[kuLevelNameBytes]) const
{
    if (!IsValid())
    {
        // The text needs 8 bytes with its terminator, so kuLevelNameBytes may not drop below that.
        // The same holds for the mode name's size in GetGameModeName.
        std::strcpy(racOut, "invalid");
        return;
    }
    ZT_Game_Settings_Local::ReadBoundedName(m_pucBlock + kuLevelNameOffset, racOut);
}

void ZT_NetworkSession::GetGameModeName(char (&racOut)[kuGameModeNameBytes]) const
{
    if (!IsValid())
    {
        std::strcpy(racOut, "invalid");
        return;
    }
    ZT_Game_Settings_Local::ReadBoundedName(m_pucBlock + kuGameModeNameOffset, racOut);
}

// Two cases end in the local profile's difficulty: a block without the mark, and a marked block
// whose stored record cannot be read. The caller is not told which source was used.
ZT_Difficulty ZT_NetworkSession::GetDifficulty() const
{
    if (IsValid())
    {
        ZT_Difficulty xDifficulty;
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(m_pucBlock + kuDifficultyOffset), kuDifficultyBytes);
        // The result is returned only after a successful read, so a partly read difficulty never
        // leaves this function.
        if (xDifficulty.ReadFromChunkStream(xIn))
            return xDifficulty;
    }
    return ZT_Player::s_xPlayerProfile.GetDifficulty();
}

// Takes over the level name and the difficulty; the game mode's name is not applied. An invalid
// block yields the level name "invalid" and the profile's difficulty.
void ZT_NetworkSession::CopyToSettings() const
{
    char acLevel[kuLevelNameBytes];
    GetLevelName(acLevel);
    ZT_Settings::SetLevelName(acLevel);
    ZT_Settings::s_xGame.m_xDifficulty = GetDifficulty();
    // The difficulty was assigned directly, so the flags derived from it are stale until this
    // call.
    ZT_Settings::s_xGame.UpdateGameSettingsFromDifficulty();
}
