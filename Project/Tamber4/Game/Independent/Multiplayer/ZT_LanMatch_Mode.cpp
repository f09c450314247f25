// The match's game mode: the host's, told to a joiner by the session block
// the host's answer to the LAN finder carries.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_LanMatch.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstring>
#include <vector>

static_assert(ZT_LanMatch::kuHostMode == GAMEMODE_DEATHMATCH, "the host plays deathmatch");

void ZT_LanMatch::PlayMatchMode(unsigned int uMode)
{
    if (!s_bModeSet)
        s_uModeBefore = ZT_Settings::GetGameMode();
    s_bModeSet = true;
    ZT_Settings::s_bIsSinglePlayer = false;
    ZT_Settings::SetGameMode(uMode);
}

unsigned int ZT_LanMatch::ReadHostsMode(unsigned char const* pucSession, unsigned int uSize)
{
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
