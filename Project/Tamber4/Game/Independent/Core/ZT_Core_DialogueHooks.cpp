#include "Project/Tamber4/Game/Independent/Core/ZT_Core_DialogueHooks.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"

namespace ZT_Core_DialogueHooks_Local
{
namespace
{
// The client player info holding the slot (the first in table order).
unsigned int PlayerInfoInSlot(unsigned int uSlot)
{
    unsigned int uFound = ZT_Core_DialogueHooks::kuNoGuid;
    ZT_ClientEntity_PlayerInfo::s_xList.ForEach([&](ZT_ClientEntity_PlayerInfo* pxInfo) {
        if (!pxInfo->IsDestroyed() && uFound == ZT_Core_DialogueHooks::kuNoGuid && pxInfo->GetPlayerSlot() == uSlot)
            uFound = pxInfo->GetGuid();
    });
    return uFound;
}

// A client player info names its puppet (the local player's is the actor
// the spawn system made for it, once the server's update has named it).
bool PlayerInfoNamedGuid(unsigned int uGuid, unsigned int& ruNamed)
{
    ZT_ClientEntity_PlayerInfo const* const pxInfo =
        uGuid == ZT_Core_DialogueHooks::kuNoGuid ? nullptr : ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uGuid, true);
    if (!pxInfo)
        return false;
    ruNamed = pxInfo->GetPuppetGuid();
    return true;
}

constexpr ZT_Core_DialogueHooks::Neighbours kxLocalPlayer = {&PlayerInfoInSlot, &PlayerInfoNamedGuid};
ZT_Core_DialogueHooks::Neighbours const* g_pxNeighbours = &kxLocalPlayer;
}  // namespace
}  // namespace ZT_Core_DialogueHooks_Local

void ZT_Core_DialogueHooks::SetNeighbours(Neighbours const* pxNeighbours)
{
    using namespace ZT_Core_DialogueHooks_Local;
    g_pxNeighbours = pxNeighbours ? pxNeighbours : &kxLocalPlayer;
}

ZT_Core_DialogueHooks::Neighbours const& ZT_Core_DialogueHooks::GetNeighbours()
{
    return *ZT_Core_DialogueHooks_Local::g_pxNeighbours;
}

void ZT_Core_DialogueHooks::Install()
{
    Tolva_Dialogue_System::SetProjectGetGuid(&ZT_Core::GetDialogueGuid);
    Tolva_Dialogue_System::SetProjectPlayLineGetTemplate(&ZT_Core::ProjectPlayLineGetTemplate);
}

void ZT_Core_DialogueHooks::Remove()
{
    Tolva_Dialogue_System::SetProjectGetGuid(nullptr);
    Tolva_Dialogue_System::SetProjectPlayLineGetTemplate(nullptr);
}

void ZT_Core::GetDialogueGuid(unsigned int, unsigned int& ruGuid)
{
    ZT_Core_DialogueHooks::Neighbours const& rxNeighbours = ZT_Core_DialogueHooks::GetNeighbours();
    unsigned int const uNoGuid = ZT_Core_DialogueHooks::kuNoGuid;
    // The slots' stand-ins become the player-info entities of those slots,
    // which then speak through what they name, as any player info does. An
    // empty slot, or a player info naming nothing, leaves the guid as it is.
    unsigned int uGuid = ruGuid;
    if (ZT_GameMode::IsAsymmetricalCoop(ZT_Settings::GetGameMode()) &&
        (uGuid == ZT_Core_DialogueHooks::kuSlot0SpeakerGuid || uGuid == ZT_Core_DialogueHooks::kuSlot1SpeakerGuid))
    {
        unsigned int const uPlayerInfo =
            rxNeighbours.pfnGetPlayerInfoInSlot(uGuid - ZT_Core_DialogueHooks::kuSlot0SpeakerGuid);
        if (uPlayerInfo == uNoGuid)
            return;
        uGuid = uPlayerInfo;
    }
    unsigned int uNamed = uNoGuid;
    if (rxNeighbours.pfnGetNamedGuid(uGuid, uNamed) && uNamed != uNoGuid)
        uGuid = uNamed;
    ruGuid = uGuid;
}

// A cutscene's lines keep the templates it gave them. Outside cutscenes the
// co-op roles pick their characters' templates; no character has a role
// template yet (the game's dialogue data comes with the dialogue
// management), so every line keeps its own.
void ZT_Core::ProjectPlayLineGetTemplate(Tolva_Dialogue_Line const*, unsigned int, unsigned int&) {}
