// The lobby page's overwatch role swap, the pre-game character skin and the
// lobby created from the host's choices.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_CharacterSelect.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_MainPages.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServerSettings.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <cstring>
#include <cwctype>
#include <string>

// On false, raucOut is left untouched, so callers must test the result or fill the array
// beforehand.
bool ZT_FrontEnd_Lobby2_Neighbours::GetLocalProjectData(unsigned char (&raucOut)[20]) const
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    Tolva_Lobby_Player const* const pxLocal = pxLobby ? pxLobby->GetLocalPlayer() : nullptr;
    if (!pxLocal)
        return false;
    // raucOut is a reference to an array, so sizeof gives the full 20 bytes. With a plain pointer
    // parameter it would give the size of the pointer.
    std::memcpy(raucOut, pxLocal->GetData().aucClientData, sizeof raucOut);
    return true;
}

// Hands over the whole 20-byte block. To change one field, read the block with GetLocalProjectData
// first and send it back edited, as SwapOverwatchRole does; otherwise the other bytes are lost.
void ZT_FrontEnd_Lobby2_Neighbours::SetLocalProjectData(unsigned char const (&raucData)[20])
{
    Tolva_Lobby_System::SetLocalPlayersProjectData(raucData);
}

// An unknown mode counts as one without skin selection, which sends PreGameInit and
// SwapOverwatchRole to the fixed actor skins.
bool ZT_FrontEnd_Lobby2_Neighbours::ModeSupportsSkinSelection() const
{
    ZT_GameMode const* const pxMode = ZT_GameMode_System::GetGameMode(GetGameMode());
    return pxMode && pxMode->SupportsSkinSelection(999);
}

// May be 0 in the profile; PreGameInit replaces a 0 with the primary skin.
unsigned int ZT_FrontEnd_Lobby2_Neighbours::GetAdversarialSkin() const
{
    return ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().GetAMPCharacterSkinHash();
}

unsigned int ZT_FrontEnd_Lobby2_Neighbours::GetSurvivalAndCampaignSkin() const
{
    return ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().GetSurvivalAndCampaignCharacterSkinHash();
}

// This takes the skin chosen in the profile, while SetActorSkin takes the fixed first or second
// player skin. PreGameInit calls exactly one of the two.
void ZT_FrontEnd_Lobby2_Neighbours::SelectCharacterSkin(unsigned int uSkin) { ZT_FrontEnd_CharacterSelect::SetSelectedCharacterSkinHash(uSkin); }
void ZT_FrontEnd_Lobby2_Neighbours::SetActorSkin(unsigned int uSkin) { ZT_FrontEnd_CharacterSelect::SetActorSkin(uSkin); }

// Reads the local player's data block, flips the role in byte 0 and publishes the block again.
// Returns false, with nothing changed, when this machine is not the game server or there is no
// local lobby player.
bool ZT_FrontEnd_Lobby2::SwapOverwatchRole()
{
    ZT_FrontEnd_Lobby2_Neighbours& rxWorld = ZT_FrontEnd_Lobby2_Neighbours::Get();
    unsigned char aucData[20] = {};
    if (!rxWorld.IsGameServer() || !rxWorld.GetLocalProjectData(aucData))
        return false;
    // Gives 0 or 1 whatever the byte held: 0 becomes 1, 1 becomes 0, and 7 becomes 8 % 2 = 0. The
    // sum is made as an int, so 255 becomes 256 % 2 = 0 without wrapping first.
    aucData[0] = static_cast<unsigned char>((aucData[0] + 1) % 2);
    rxWorld.SetLocalProjectData(aucData);
    // Where the mode lets players pick a skin, the role must not override that choice, so the
    // actor skin follows the role only in the other modes.
    if (!rxWorld.ModeSupportsSkinSelection())
        rxWorld.SetActorSkin(aucData[0] == 1 ? kuSecondPlayerSkin : kuPrimarySkin);
    return true;
}

// Decides the skin in two stages: a mode with a chosen skin takes it from the profile and returns,
// and any other mode falls back to one of two fixed skins, picked by overwatch role or by who
// hosts.
void ZT_FrontEnd_Lobby2::PreGameInit()
{
    ZT_FrontEnd_Lobby2_Neighbours& rxWorld = ZT_FrontEnd_Lobby2_Neighbours::Get();
    unsigned int const uMode = rxWorld.GetGameMode();
    bool bChosen = false;
    unsigned int uSkin = 0;
    // Tested first, so an adversarial mode takes its own skin from the profile even if it also
    // supports skin selection.
    if (ZT_GameMode::IsAdversarialMP(uMode))
    {
        bChosen = true;
        uSkin = rxWorld.GetAdversarialSkin();
    }
    else if (rxWorld.ModeSupportsSkinSelection())
    {
        bChosen = true;
        uSkin = rxWorld.GetSurvivalAndCampaignSkin();
    }
    if (bChosen)
    {
        // A stored hash of 0 means that no skin was chosen, so the primary skin stands in for it.
        rxWorld.SelectCharacterSkin(uSkin ? uSkin : kuPrimarySkin);
        return;
    }
    // Remains false when the mode is not overwatch and there is no lobby, so a player on their own
    // gets the primary skin.
    bool bSecond = false;
    if (uMode == kuOverwatchMode)
        bSecond = rxWorld.GetLocalOverwatchRole() == 1;
    else if (rxWorld.HasLobby())
    {
        // Not the lobby's host: the local player is not marked as host.
        bool bLocalHost = false;
        for (unsigned int u = 0; u < rxWorld.GetPlayerCount(); ++u)
        {
            ZT_FrontEnd_Lobby2_Player xPlayer;
            if (rxWorld.GetPlayer(u, xPlayer) && xPlayer.bLocal)
                bLocalHost = xPlayer.bHost;
        }
        // A lobby in which no local player was found leaves bLocalHost false and so gives the
        // second player's skin, as for a guest.
        bSecond = !bLocalHost;
    }
    rxWorld.SetActorSkin(bSecond ? kuSecondPlayerSkin : kuPrimarySkin);
}

struct ZT_FrontEnd_Lobby2::RolesConsole
{
    static bool Swap(bool bHelp)
    {
        if (bHelp)
            Tolva_CommandConsole::Printf("%s", "Swaps the overwatch roles of the local player");
        else
            SwapOverwatchRole();
        return true;
    }
    // wszKind goes to CreateGame unchanged, which accepts null. The middle parameter is not used.
    static bool Create(wchar_t const* wszKind, bool, bool bHelp)
    {
        if (bHelp)
            Tolva_CommandConsole::Printf("%s", "Create Lobby from hosts settings.");
        else
            CreateGame(wszKind);
        return true;
    }
    static bool PreGame(bool bHelp)
    {
        if (bHelp)
            Tolva_CommandConsole::Printf("%s", "Call this function for pre game page");
        else
            PreGameInit();
        return true;
    }
};

void ZT_FrontEnd_Lobby2::AddRoleCmds()
{
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.CreateGame", &RolesConsole::Create);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.PreGameInit", &RolesConsole::PreGame);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.SwapOverwatchRole", &RolesConsole::Swap);
}

// ---- Creating a lobby ---------------------------------------------------------------------

void ZT_FrontEnd_Lobby2_Neighbours::InitialiseLobbyLogic()
{
    // The check makes repeated calls harmless, so CreateGame can call this each time it runs.
    if (!ZT_Lobby_System::IsInitialised())
        ZT_Lobby_System::Initialise();
}

// Copies the level hashes in the filter's own order, because the map index chosen in the menus is
// used as a position in this list. A mode without an active filter gives an empty list.
std::vector<unsigned int> ZT_FrontEnd_Lobby2_Neighbours::GetFilterLevels(unsigned int uMode) const
{
    std::vector<unsigned int> xLevels;
    if (ZT_Levels_Filter const* const pxFilter = ZT_Levels::GetActiveLevelsFilter(uMode))
        for (unsigned int u = 0; u < pxFilter->GetNumLevels(); ++u)
            xLevels.push_back(pxFilter->GetLevel(u));
    return xLevels;
}

namespace ZT_FrontEnd_Lobby2_Roles_Local
{
namespace
{
// Matches anywhere and in any case: "COOP" and "PrivateCoop" are co-op, "co-op" is not. Null
// counts as an empty string, so it selects the adversarial branch.
bool LobbyCreateIsCoop(wchar_t const* wszKind)
{
    std::wstring xKind = wszKind ? wszKind : L"";
    for (wchar_t& rwc : xKind)
        rwc = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(rwc)));
    return xKind.find(L"coop") != std::wstring::npos;
}

// An index outside the list, which includes any index into an empty list, gives level 0 instead of
// reading out of bounds. The sign is tested before the cast to unsigned.
unsigned int LobbyCreateLevelAt(std::vector<unsigned int> const& rxLevels, int iIndex)
{
    return iIndex >= 0 && static_cast<unsigned int>(iIndex) < rxLevels.size() ? rxLevels[static_cast<unsigned int>(iIndex)] : 0u;
}
} // namespace
} // namespace ZT_FrontEnd_Lobby2_Roles_Local

// Builds the settings in layers: defaults for the kind of game, then the mode and what depends on
// it, then the level, then the preset or the difficulty. Later layers write over earlier ones, so
// their order matters.
void ZT_FrontEnd_Lobby2::CreateGame(wchar_t const* wszKind)
{
    using namespace ZT_FrontEnd_Lobby2_Roles_Local;
    ZT_FrontEnd_Lobby2_Neighbours& rxWorld = ZT_FrontEnd_Lobby2_Neighbours::Get();
    // Comes first because CreateLobby at the end goes through the lobby system that this
    // initialises.
    rxWorld.InitialiseLobbyLogic();
    unsigned int const uMode = rxWorld.GetGameMode();
    std::vector<unsigned int> const xLevels = rxWorld.GetFilterLevels(uMode);
    bool const bCoop = LobbyCreateIsCoop(wszKind);
    ZT_Game_Settings xSettings;
    bool bPrivate = false;
    unsigned int uMap = 0;
    unsigned int uDifficulty = 0;
    if (bCoop)
    {
        // The reset has to precede the assignments further down, or it could wipe the mode, level
        // and difficulty they set.
        xSettings.ResetForNonAMP();
        bPrivate = ZT_FrontEnd_Coop::IsPrivateLobby();
        uMap = LobbyCreateLevelAt(xLevels, ZT_FrontEnd_Coop::GetMapIndex());
        uDifficulty = ZT_Settings::GetDifficultyBPHashFromIndex(static_cast<unsigned char>(ZT_FrontEnd_Coop::GetDifficultyIndex()));
    }
    else
    {
        xSettings.ResetForAMP();
        bPrivate = ZT_FrontEnd_Multiplayer::IsPrivateLobby();
        uMap = LobbyCreateLevelAt(xLevels, ZT_FrontEnd_Multiplayer::GetMapIndex());
    }
    xSettings.m_uGameMode = uMode;
    // Takes no mode argument and works from the settings object, so m_uGameMode must already be
    // set. The level and difficulty are written afterwards, so this update cannot replace them.
    xSettings.UpdateGameModeBasedSettings();
    xSettings.m_uLevelHash = uMap;
    if (!bCoop)
        ZT_FrontEnd_ServerSettings::ApplyPresetSettingsFromIndex(xSettings, uMode, ZT_FrontEnd_Multiplayer::GetPresetIndex());
    else
    {
        xSettings.SetDifficulty(uDifficulty);
        // The co-op difficulty is also put into the server settings' working copy, so that it
        // agrees with the lobby being created. Reading the copy, changing one value and storing it
        // back keeps its other settings.
        ZT_Game_Settings xWorking = ZT_FrontEnd_ServerSettings::GetWorkingCopy();
        xWorking.SetDifficulty(uDifficulty);
        ZT_FrontEnd_ServerSettings::SetGameSettings(xWorking);
    }
    // The menus store "private" and the lobby takes "public", hence the negation.
    rxWorld.CreateLobby(xSettings, !bPrivate);
}

void ZT_FrontEnd_Lobby2_Neighbours::CreateLobby(ZT_Game_Settings const& rxSettings, bool bPublic) { ZT_Lobby_System::CreateLobby(rxSettings, bPublic); }
