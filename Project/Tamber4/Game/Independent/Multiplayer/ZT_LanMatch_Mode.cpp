// The match's game mode and settings: the host's, told to a joiner by the
// session block and the attributes the host's answer to the LAN finder
// carries.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_LanMatch.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstring>
#include <vector>

// ReadHostsMode falls back on kuHostMode, so a change to either constant that parts the two stops
// the build here.
static_assert(ZT_LanMatch::kuHostMode == GAMEMODE_DEATHMATCH, "the host plays deathmatch");

void ZT_LanMatch::KeepModeBefore()
{
    // Only the first call stores the mode. A second match mode set while s_bModeSet holds would
    // otherwise overwrite the player's own mode with a match's.
    if (!s_bModeSet)
        s_uModeBefore = ZT_Settings::GetGameMode();
    s_bModeSet = true;
}

void ZT_LanMatch::PlayMatchMode(unsigned int uMode)
{
    // This has to come before SetGameMode: it reads the current mode, which that call replaces.
    KeepModeBefore();
    ZT_Settings::s_bIsSinglePlayer = false;
    ZT_Settings::SetGameMode(uMode);
}

// Finds the host's mode by its name, not by a number. Each failure is logged and ends in
// kuHostMode, so the caller gets a mode to play in every case.
unsigned int ZT_LanMatch::ReadHostsMode(unsigned char const* pucSession, unsigned int uSize)
{
    // The session reader below is given a bare pointer and no size, so this exact size test is
    // what keeps it inside the block.
    if (!pucSession || uSize != ZT_NetworkSession::kuBytes)
    {
        Tolva_CommandConsole::Printf("Match: the host's answer names no game mode: playing %s",
                                     ZT_GameMode_System::GetGameModeName(kuHostMode));
        return kuHostMode;
    }
    // The session reader writes nothing: a copy keeps the found session's
    // bytes as they came.
    std::vector<unsigned char> aucBlock(pucSession, pucSession + uSize);
    char acName[ZT_NetworkSession::kuGameModeNameBytes];
    ZT_NetworkSession(aucBlock.data()).GetGameModeName(acName);
    // The search starts one above GAMEMODE_UNSUPPORTED, so that value is never returned. The first
    // mode that fits wins, and the name must match exactly, upper and lower case included.
    for (unsigned int uMode = GAMEMODE_UNSUPPORTED + 1; uMode < GAMEMODE_COUNT; ++uMode)
    {
        ZT_GameMode const* const pxMode = ZT_GameMode_System::GetGameMode(uMode);
        // Only a versus mode makes the two machines each other's foes.
        if (pxMode && pxMode->IsAvailable() && pxMode->IsAdversarialMP() && std::strcmp(pxMode->GetName(), acName) == 0)
            return uMode;
    }
    Tolva_CommandConsole::Printf("Match: the host's game mode \"%s\" is not a versus mode here: playing %s", acName,
                                 ZT_GameMode_System::GetGameModeName(kuHostMode));
    return kuHostMode;
}

bool ZT_LanMatch::FillHostsAttributes(Tolva_Lobby_Attributes& rxOut)
{
    ZT_Lobby_System::CopyGameSettingsToAttributes(rxOut.auValues, rxOut.aucBinaryData);
    return true;
}

void ZT_LanMatch::ApplyHostsSettings()
{
    // Returning here leaves s_xGame as it was.
    if (!s_bHostSettingsFound)
    {
        Tolva_CommandConsole::Printf("Match: the host's answer carries no match settings: playing to this machine's");
        return;
    }
    ZT_LobbySettings xSettings;
    // The indexes 1, 2 and 4 have to agree with the order CopyGameSettingsToAttributes fills on
    // the host. The cast keeps the low eight bits: 259 would arrive as 3.
    xSettings.m_ucGameMode = static_cast<unsigned char>(s_xHostSettings.auValues[1]);
    xSettings.m_uLevelHash = s_xHostSettings.auValues[2];
    xSettings.m_uDifficultyOrPreset = s_xHostSettings.auValues[4];
    xSettings.m_xBinaryData.ReadFromBytes(s_xHostSettings.aucBinaryData, sizeof s_xHostSettings.aucBinaryData);
    // The limits logged next are read back from s_xGame, so they show what this call left there.
    ZT_Settings::s_xGame.FromLobbyData(xSettings);
    Tolva_CommandConsole::Printf("Match: playing to the host's settings: score limit %u, time limit %u min",
                                 ZT_Settings::s_xGame.m_uScoreLimit, ZT_Settings::s_xGame.m_uTimeLimitMins);
}
