/*
 * Answers questions about the current game from the static settings, the single-player flag and
 * the installed neighbours, and turns a level name into the paths and hashes other systems look
 * up. The queries compute their answer on each call, so a changed mode or difficulty shows at
 * once. SetLevelName tries every derived path, then stores the name and runs the map and briefing
 * setters, and last tells the lobby, the prefetch and the X-ray effect. Lobby, HUD and scoreboard
 * calls go through Neighbours(), which falls back to a default object.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_MeshRenderEffect.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/FSFX/Tolva_FullScreenSFX_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace ZT_Settings_Local
{
namespace
{
// Indexed by the percent setting; index 1 is the neutral 1.0, which is also the answer for an
// index past the end.
constexpr float kafPercentMultipliers[] = {0.5f, 1.0f, 1.5f, 2.0f};
// The order is the difficulty index, so moving an entry changes the meaning of any index held
// elsewhere. Entry 0 doubles as the answer for an unknown hash.
constexpr unsigned int kauDifficultyHashes[] = {ZT_Difficulty::kuEasy, ZT_Difficulty::kuMedium, ZT_Difficulty::kuHard,
                                                ZT_Difficulty::kuAuthentic, ZT_Difficulty::kuAuthenticPlus};

struct DifficultyTexts
{
    unsigned int uDifficulty;
    unsigned int uName;
    unsigned int uDescription;
    unsigned int uAchievement;
};
// The row keyed 0 gives difficulty hash 0 a name, the same text as kuCustomPresetText, and a
// description, but no achievement.
constexpr DifficultyTexts kaxDifficultyTexts[] = {
    {0, 0x960526EFu, 0x05DEBD14u, 0},
    {ZT_Difficulty::kuEasy, 0xE47B11EBu, 0xDC262051u, 0x49C4C41Fu},
    {ZT_Difficulty::kuMedium, 0x829C03ECu, 0x78F77404u, 0xE58918D2u},
    {ZT_Difficulty::kuHard, 0xCFF7C65Du, 0xDC277D3Au, 0x16BA18C8u},
    {ZT_Difficulty::kuAuthentic, 0x1983DB43u, 0x12ADBA1Au, 0x56FC81FAu},
    {ZT_Difficulty::kuAuthenticPlus, 0xF69C722Bu, 0xF697F631u, 0x87528399u},
};

DifficultyTexts const* FindTexts(unsigned int uHash)
{
    for (DifficultyTexts const& rxTexts : kaxDifficultyTexts)
        if (rxTexts.uDifficulty == uHash)
            return &rxTexts;
    return nullptr;
}

bool IsAuthenticOrCustom(unsigned int uHash)
{
    return uHash == ZT_Difficulty::kuAuthentic || uHash == ZT_Difficulty::kuAuthenticPlus;
}

constexpr unsigned int kuPresetType = 0xE3B671BFu;
constexpr unsigned int kuMenuPage = 0x0033155Fu;
constexpr unsigned int kuCustomPresetText = 0x960526EFu;

// The parts of a level path: folder (without its last separator) and base name.
struct LevelPathParts
{
    char acFolder[ZT_Settings::kuPathBytes] = {};
    char acBase[ZT_Settings::kuPathBytes] = {};
};

// Splits "Envs\Levels\M01\M01" into folder "Envs\Levels\M01" and base "M01". Names of 256
// characters or more are refused before any copy; since each part is a piece of the name, it then
// fits its buffer with the terminator.
bool SplitLevelPath(char const* szName, LevelPathParts& rxParts)
{
    unsigned int const uLength = static_cast<unsigned int>(std::strlen(szName));
    if (uLength >= ZT_Settings::kuPathBytes)
        return false;
    Tolva_SplitFilenameParts xParts;
    Tolva_FindSplitFilenameParts(szName, uLength, xParts);
    unsigned int uFolder = xParts.bHasDirectory ? xParts.uDirectoryLength : 0;
    // All trailing separators go, of either kind, because the callers put exactly one back when
    // they join folder and base.
    while (uFolder && (szName[uFolder - 1] == '\\' || szName[uFolder - 1] == '/'))
        --uFolder;
    std::memcpy(rxParts.acFolder, szName, uFolder);
    rxParts.acFolder[uFolder] = 0;
    std::memcpy(rxParts.acBase, szName + xParts.uNameStart, xParts.uNameLength);
    rxParts.acBase[xParts.uNameLength] = 0;
    return true;
}

// Formats into a path buffer; false when the text does not fit.
template <unsigned int N>
bool FormatPath(char (&racOut)[N], char const* szFirst, char const* szSecond, char const* szThird)
{
    // snprintf returns the length the whole text needs, so a result of N or more means it was cut;
    // a negative one is an error.
    int const iWritten = std::snprintf(racOut, N, "%s%s%s", szFirst, szSecond, szThird);
    return iWritten >= 0 && static_cast<unsigned int>(iWritten) < N;
}

void RefusePath(char const* szWhat, char const* szName)
{
    // The name is cut at 64 characters, as a refused one may be very long.
    Tolva_CommandConsole::Printf("ZT_Settings: the %s of level \"%.64s...\" does not fit its buffer; refused.", szWhat,
                                 szName);
}
} // namespace
} // namespace ZT_Settings_Local

// Never answers null: without an installed object, a default one built on first use serves. An
// installed object is not owned here, so it must outlive its installation.
ZT_Settings_Neighbours& ZT_Settings::Neighbours()
{
    static ZT_Settings_Neighbours s_xNone;
    return s_pxNeighbours ? *s_pxNeighbours : s_xNone;
}

// -- Queries ------------------------------------------------------------------------

ZT_GameMode const& ZT_Settings::GetGameModeRules() { return s_xGame.GetGameModeRules(); }
bool ZT_Settings::IsCoop() { return ZT_Multiplayer_Game::IsCOOPGame(); }
bool ZT_Settings::IsCampaignCoop() { return !s_bIsSinglePlayer && s_xGame.m_uGameMode == GAMEMODE_CAMPAIGN; }
// A lobby of one holds just a single player, hence more than 1.
bool ZT_Settings::HasClients() { return Neighbours().HasLobby() && Neighbours().GetNumLobbyPlayers() > 1; }
bool ZT_Settings::IsCampaignCOOPWithClient() { return s_xGame.m_uGameMode == GAMEMODE_CAMPAIGN && HasClients(); }
bool ZT_Settings::IsInAdversarialFE() { return GetGameModeRules().IsAdversarialMP(); }
bool ZT_Settings::IsPausableCOOP() { return s_bIsSinglePlayer || IsInAdversarialFE(); }
bool ZT_Settings::IsSoloSurvival() { return s_bIsSinglePlayer && GetGameModeRules().IsSurvival(); }
bool ZT_Settings::IsTimedGame() { return s_xGame.m_uTimeLimitMins * 60u != 0; }
bool ZT_Settings::IsTimedDeathMatch() { return IsInAdversarialFE() && IsTimedGame(); }

// The front end answers true before difficulty or mode is looked at; in a game, both the authentic
// difficulties and the adversarial modes refuse.
bool ZT_Settings::CanOverrideEmptyLungAssists()
{
    if (ZT_Core::IsFrontEndStateCurrent())
        return true;
    if (ZT_Settings_Local::IsAuthenticOrCustom(GetDifficulty().GetDifficultyHashID()))
        return false;
    return !IsInAdversarialFE();
}

// The bullet camera switches the effect off outright. Binoculars ignore bFlag and follow the
// difficulty; they are tested before the scope, so they win if both are reported. In the scope a
// false bFlag still allows the effect on easy. Otherwise both bFlag and a non-authentic difficulty
// are needed.
bool ZT_Settings::IsMaterialOverrideAndSkinEffectEnabled(bool bFlag)
{
    if (ZT_Game_Core::IsBulletCamActive())
        return false;
    unsigned int const uHash = GetDifficulty().GetDifficultyHashID();
    bool const bResult = !ZT_Settings_Local::IsAuthenticOrCustom(uHash);
    if (Neighbours().IsInBinoculars())
        return bResult;
    if (Neighbours().IsInScope())
        return bFlag ? bResult : uHash == ZT_Difficulty::kuEasy;
    return bResult && bFlag;
}

// Strength 0 wins over everything; above it, adversarial modes have wind whatever the difficulty
// option says.
bool ZT_Settings::IsWindEnabled()
{
    if (s_xGame.m_uWindStrength == 0)
        return false;
    return IsInAdversarialFE() || GetDifficulty().GetOptionDifficultyAsBool(ZT_DIFFICULTY_OPTION_WIND);
}

unsigned int ZT_Settings::GetSaveType() { return GetDifficulty().GetSaveType(); }

// Answers 0 for the solo campaign, 3 for the campaign otherwise, 2 for a mode from team deathmatch
// to last man standing, and 1 for the rest. The range test depends on the numeric order of the
// mode constants.
unsigned int ZT_Settings::GetGameCategory()
{
    unsigned int const uMode = s_xGame.m_uGameMode;
    if (uMode == GAMEMODE_CAMPAIGN)
        return s_bIsSinglePlayer ? 0 : 3;
    return uMode >= GAMEMODE_TEAM_DEATHMATCH && uMode <= GAMEMODE_LAST_MAN_STANDING ? 2 : 1;
}

float ZT_Settings::GetPercentSettingAsMultiplier(unsigned int uIndex)
{
    return uIndex < 4 ? ZT_Settings_Local::kafPercentMultipliers[uIndex] : 1.0f;
}

// Undoes GetPercentSettingAsMultiplier for its four values: 0.5, 1, 1.5 and 2 give 0, 1, 2 and 3.
// Values between steps go up, so 1.2 gives 2, and anything above 1.5 gives 3. Zero and negative
// values give the neutral 1.
unsigned int ZT_Settings::GetPercentSettingFromMultiplier(float fMultiplier)
{
    // Every comparison is false for a NaN, which lands on 0.
    if (fMultiplier > 1.5f)
        return 3;
    if (fMultiplier > 1.0f)
        return 2;
    if (fMultiplier > 0.5f)
        return 1;
    if (fMultiplier <= 0.0f)
        return 1;
    return 0;
}

void ZT_Settings::ApplyAMPPlayerHealthServerSettings(float& rfHealth)
{
    // Outside adversarial modes the health is left alone; in them, 100 with setting 0 becomes 50.
    if (IsInAdversarialFE())
        rfHealth *= GetPercentSettingAsMultiplier(s_xGame.m_uPlayerHealth);
}

unsigned int ZT_Settings::GetDifficultyBPHashFromIndex(unsigned char ucIndex)
{
    return ucIndex < 5 ? ZT_Settings_Local::kauDifficultyHashes[ucIndex] : 0;
}

unsigned int ZT_Settings::GetDifficultyIndexFromBPHash(unsigned int uHash)
{
    // The search can skip entry 0, since 0 is returned anyway when nothing matches. A caller
    // therefore can't tell easy from an unknown hash.
    for (unsigned int u = 1; u < 5; ++u)
        if (ZT_Settings_Local::kauDifficultyHashes[u] == uHash)
            return u;
    return 0;
}

unsigned int ZT_Settings::GetDifficultyNameLocalisedTextHash(unsigned int uHash)
{
    ZT_Settings_Local::DifficultyTexts const* pxTexts = ZT_Settings_Local::FindTexts(uHash);
    return pxTexts ? pxTexts->uName : 0;
}

unsigned int ZT_Settings::GetDifficultyDescriptionLocalisedTextHash(unsigned int uHash)
{
    ZT_Settings_Local::DifficultyTexts const* pxTexts = ZT_Settings_Local::FindTexts(uHash);
    return pxTexts ? pxTexts->uDescription : 0;
}

unsigned int ZT_Settings::GetDifficultyAchievementNameLocalisedTextHash(unsigned int uHash)
{
    ZT_Settings_Local::DifficultyTexts const* pxTexts = ZT_Settings_Local::FindTexts(uHash);
    return pxTexts ? pxTexts->uAchievement : 0;
}

wchar_t const* ZT_Settings::GetPresetName(unsigned int uPresetHash)
{
    unsigned int uPage = 0;
    unsigned int uText = 0;
    // A preset blueprint takes precedence; the built-in page and text serve the custom hash only
    // when no blueprint has it.
    if (Tolva_Blueprint const* pxPreset = Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Settings_Local::kuPresetType, uPresetHash))
    {
        uPage = pxPreset->GetParameterAsHash(Tolva_GetHashID("Page"), 0);
        uText = pxPreset->GetParameterAsHash(Tolva_GetHashID("Text"), 0);
    }
    else if (uPresetHash == kuCustomPresetHash)
    {
        uPage = ZT_Settings_Local::kuMenuPage;
        uText = ZT_Settings_Local::kuCustomPresetText;
    }
    else
        return nullptr;
    return Tolva_HashedLocalisedText::IsValidString(uPage, uText) ? Tolva_HashedLocalisedText::GetString(uPage, uText) : nullptr;
}

// -- Level names ---------------------------------------------------------------------

unsigned int ZT_Settings::GetBaseLevelMapHashFromFullMapFilename(char const* szPath)
{
    return Tolva_GetHashID_IgnoreExtension(szPath);
}

unsigned int ZT_Settings::GetBaseLevelBriefingIMageHashFromFullFilename(char const* szPath)
{
    return Tolva_GetHashID_IgnoreExtension(szPath);
}

// A null or overlong name is ignored without a console line, and the previous hash stays.
void ZT_Settings::SetBaseMissionHashFromMissionFilename(char const* szName)
{
    ZT_Settings_Local::LevelPathParts xParts;
    if (szName && ZT_Settings_Local::SplitLevelPath(szName, xParts))
        s_xBaseMissionHashID = Tolva_GetHashID(xParts.acBase);
}

bool ZT_Settings::SetLevelMapFileName(char const* szName)
{
    ZT_Settings_Local::LevelPathParts xParts;
    char acFile[kuPathBytes];
    // Built in a local buffer so that a refusal leaves the stored file name as it was.
    // "Envs\Levels\M01\M01" becomes "Envs\Levels\M01\M01.mimg".
    if (!szName || !ZT_Settings_Local::SplitLevelPath(szName, xParts) ||
        std::snprintf(acFile, sizeof acFile, "%s\\%s%s", xParts.acFolder, xParts.acBase, ".mimg") >= static_cast<int>(sizeof acFile))
    {
        ZT_Settings_Local::RefusePath("map file", szName ? szName : "");
        return false;
    }
    std::memcpy(s_acLevelMapFileName, acFile, sizeof acFile);
    return true;
}

bool ZT_Settings::SetLevelMapName(char const* szName)
{
    ZT_Settings_Local::LevelPathParts xParts;
    char acMap[kuPathBytes];
    char acRadar[kuPathBytes];
    // Both paths must fit before either is used. For "M01" they are "\menus\LevelMaps\M01.tga" and
    // "\menus\LevelMaps\M01_Radar.tga".
    if (!szName || !ZT_Settings_Local::SplitLevelPath(szName, xParts) ||
        !ZT_Settings_Local::FormatPath(acMap, "\\menus\\LevelMaps\\", xParts.acBase, ".tga") ||
        !ZT_Settings_Local::FormatPath(acRadar, "\\menus\\LevelMaps\\", xParts.acBase, "_Radar.tga"))
    {
        ZT_Settings_Local::RefusePath("map", szName ? szName : "");
        return false;
    }
    std::memcpy(s_acLevelMapName, acMap, sizeof acMap);
    s_xBaseLevelMapHashID = GetBaseLevelMapHashFromFullMapFilename(acMap);
    // Only the hash of the radar path is kept, not its text. The hash leaves out the extension, so
    // ".tga" plays no part in a lookup.
    s_xBaseLevelRadarTextureHashID = GetBaseLevelMapHashFromFullMapFilename(acRadar);
    return SetLevelMapFileName(szName);
}

bool ZT_Settings::SetLevelBriefingImageName(char const* szName)
{
    ZT_Settings_Local::LevelPathParts xParts;
    char acBriefing[kuPathBytes];
    if (!szName || !ZT_Settings_Local::SplitLevelPath(szName, xParts) ||
        !ZT_Settings_Local::FormatPath(acBriefing, "\\hud\\briefing_screens\\", xParts.acBase, "_brief.tga"))
    {
        ZT_Settings_Local::RefusePath("briefing image", szName ? szName : "");
        return false;
    }
    // Path and hash are replaced together, after the fit test, so they describe the same image.
    std::memcpy(s_acLevelBrieingImageName, acBriefing, sizeof acBriefing);
    s_xLevelBriefingImageHashID = GetBaseLevelBriefingIMageHashFromFullFilename(acBriefing);
    return true;
}

bool ZT_Settings::SetLevelName(char const* szName)
{
    if (!szName)
        return false;
    // Every derived path is tried first so that a name too long for any of
    // them changes nothing.
    ZT_Settings_Local::LevelPathParts xParts;
    char acScratch[kuPathBytes];
    // The plain ".tga" map path needs no trial of its own: the "_Radar.tga" one has the same start
    // and is longer.
    if (!ZT_Settings_Local::SplitLevelPath(szName, xParts) ||
        !ZT_Settings_Local::FormatPath(acScratch, "\\menus\\LevelMaps\\", xParts.acBase, "_Radar.tga") ||
        std::snprintf(acScratch, sizeof acScratch, "%s\\%s%s", xParts.acFolder, xParts.acBase, ".mimg") >= static_cast<int>(sizeof acScratch) ||
        !ZT_Settings_Local::FormatPath(acScratch, "\\hud\\briefing_screens\\", xParts.acBase, "_brief.tga"))
    {
        ZT_Settings_Local::RefusePath("name or paths", szName);
        return false;
    }
    // The split has already limited the name to 255 characters, so the copy with its terminator
    // fits.
    std::memcpy(s_acLevelName, szName, std::strlen(szName) + 1);
    s_xBaseMissionHashID = Tolva_GetHashID(xParts.acBase);
    // The results of these two setters can be ignored, as the paths they build have just been
    // tried.
    SetLevelMapName(szName);
    SetLevelBriefingImageName(szName);
    // Runs after the name and hashes are stored, so the lobby write can read the new level. Only
    // the host of a multiplayer game makes it.
    if (!s_bIsSinglePlayer && Neighbours().IsLobbyHost())
        Neighbours().UpdateLobbyAttributes();
    ZT_Core::SpeculativeLevelPrefetchHint(szName);
    ZT_MeshRenderEffect_XRay::UpdateValues();
    return true;
}

bool ZT_Settings::SetAddressToConnectTo(char const* szAddress)
{
    // The longest accepted text is 39 characters, leaving one byte for the terminator.
    if (!szAddress || std::strlen(szAddress) >= kuAddressBytes)
        return false;
    std::memcpy(s_acAddressToConnectTo, szAddress, std::strlen(szAddress) + 1);
    return true;
}

void ZT_Settings::SetAddressToConnectTo(unsigned int const& ruAddress, unsigned int uPort)
{
    // The highest byte is printed first. The port is cut to 16 bits, so 65537 prints as 1, and the
    // longest result is 21 characters, well inside the 40-byte buffer.
    std::snprintf(s_acAddressToConnectTo, kuAddressBytes, "%u.%u.%u.%u:%u", ruAddress >> 24 & 0xFFu, ruAddress >> 16 & 0xFFu,
                  ruAddress >> 8 & 0xFFu, ruAddress & 0xFFu, uPort & 0xFFFFu);
}

bool ZT_Settings_Neighbours::IsFullScreenFadeActive() const { return Tolva_FullScreenSFX_System::IsFadeActive(); }
bool ZT_Settings_Neighbours::IsScoreboardOpen() const { return ZT_FrontEnd_Multiplayer::IsScoreboardOpen(); }
void ZT_Settings_Neighbours::ReleaseScoreboardMenu() { ZT_FrontEnd_Multiplayer::ReleaseScoreboardMenu(false); }

void ZT_Settings::SetIsGameEnding(bool bEnding)
{
    // An open scoreboard is released before the flag is raised; clearing the flag leaves the menu
    // alone.
    if (bEnding && Neighbours().IsScoreboardOpen())
        Neighbours().ReleaseScoreboardMenu();
    s_bGameEnding = bEnding;
}

void ZT_Settings::OnLevelChange() { ZT_MeshRenderEffect_XRay::UpdateValues(); }
void ZT_Settings::ApplyDifficulty()
{
    ZT_StatTracker::ApplyDifficulty();
    Neighbours().ApplyDifficulty();
}

void ZT_Settings::SetCoop(bool bCoop) { ZT_Multiplayer_Game::SetCOOPGame(bCoop); }

// True sets team deathmatch even if another adversarial mode was current. False changes the mode
// only when its rules are adversarial, so other modes are kept.
void ZT_Settings::SetAdversarial(bool bAdversarial)
{
    if (bAdversarial)
        s_xGame.m_uGameMode = GAMEMODE_TEAM_DEATHMATCH;
    else if (IsInAdversarialFE())
        s_xGame.m_uGameMode = GAMEMODE_CAMPAIGN;
}

void ZT_Settings::Test_Reset()
{
    s_bIsSinglePlayer = true;
    s_bIsServer = true;
    ZT_Multiplayer_Game::SetCOOPGame(false);
    s_xGame = ZT_Game_Settings();
    s_uLowestSessionDifficulty = ZT_Difficulty::kuEasy;
    s_xBaseMissionHashID = 0;
    s_xBaseLevelMapHashID = s_xBaseLevelRadarTextureHashID = s_xLevelBriefingImageHashID = 0;
    // Clearing the first byte is enough to make each an empty string; the bytes after it stay.
    s_acLevelName[0] = s_acLevelMapName[0] = s_acLevelMapFileName[0] = s_acLevelBrieingImageName[0] = 0;
    s_acAddressToConnectTo[0] = 0;
    s_bGameEnding = false;
    // The installed object is detached, not deleted, and Neighbours() answers with its default
    // again.
    s_pxNeighbours = nullptr;
}
