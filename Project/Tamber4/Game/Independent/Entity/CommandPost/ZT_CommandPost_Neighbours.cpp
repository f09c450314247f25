/*
 * Answers the command posts' questions from the game mode, the timers, the entity lists, the
 * network and the sound system, and keeps them behind one replaceable object. Get hands out the
 * installed object, or a default built on first use. Entities are looked up by guid on each call;
 * a missing one shows in the return value or makes the call do nothing. Facts about actors and
 * pickups are copied into plain structs, so callers hold no pointers to them.
 */
#include "Project/Tamber4/Game/Independent/Entity/CommandPost/ZT_CommandPost_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadMember.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ServerEntity_Pickup.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerState.h"
#include "Tolva/Independent/Entity/PFX/Tolva_Entity_PFX_Effect.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

namespace ZT_CommandPost_Neighbours_Local
{
namespace
{
// Not owned: nothing here deletes it, so whoever installs an object has to keep it alive until
// another one, or null, is installed.
ZT_CommandPost_Neighbours* s_pxInstalledPostNeighbours = nullptr;

ZT_CommandPost_Neighbours::Pickup FactsOf(ZT_ServerEntity_Pickup const& rxPickup)
{
    ZT_CommandPost_Neighbours::Pickup xFacts;
    xFacts.xPosition = rxPickup.GetPosition();
    xFacts.uGuid = rxPickup.GetGuid();
    xFacts.uWave = 0;
    xFacts.iRespawnCount = rxPickup.GetSpawnLimit();
    xFacts.bActive = rxPickup.IsEntityActive();
    return xFacts;
}
} // namespace
} // namespace ZT_CommandPost_Neighbours_Local

ZT_CommandPost_Neighbours::Mode ZT_CommandPost_Neighbours::GetMode() const
{
    // The result is a snapshot by value: later changes in the rules do not show in it.
    ZT_GameMode const& rxRules = ZT_Settings::GetGameModeRules();
    Mode xMode;
    xMode.fCaptureTime = rxRules.GetCaptureTime();
    xMode.uCurrentStage = rxRules.GetCurrentStage();
    xMode.bStageComplete = rxRules.IsStageComplete();
    xMode.bWaveComplete = rxRules.IsWaveComplete();
    xMode.bSoloSurvival = ZT_Settings::IsSoloSurvival();
    // Mode has room for five sounds, so CAPTURE_SOUND_COUNT must not exceed 5 or the loop writes
    // past the array.
    for (unsigned int u = 0; u < ZT_GameMode::CAPTURE_SOUND_COUNT; ++u)
        xMode.auSounds[u] = rxRules.GetCaptureSound(static_cast<ZT_GameMode::CAPTURE_SOUND>(u));
    return xMode;
}

float ZT_CommandPost_Neighbours::GetFrameTime() const { return Tolva_Timers::GetFrameTime(); }
float ZT_CommandPost_Neighbours::GetServerTime() const { return Tolva_Timers::GetServerAbsoluteTime(); }

void ZT_CommandPost_Neighbours::CollectActors(Tolva_Bounding_Box const& rxBox, std::vector<Actor>& rxOut) const
{
    // The query goes by boxes, so an actor can be returned while its position is outside the
    // volume; IsSquadInsideVolume tests each position again. Entries are appended, and rxOut is
    // not cleared first.
    ZT_ServerEntity_Actor::GetBVH().QueryBox(rxBox, [&rxOut](ZT_ServerEntity_Actor& rxActor) {
        rxOut.push_back({rxActor.GetPosition(), rxActor.GetHealth(), rxActor.GetCurrentStance(), rxActor.GetSquadGuid()});
    });
}

bool ZT_CommandPost_Neighbours::SquadExists(unsigned int uGuid) const { return ZT_ServerEntity_Squad::FindSquad(uGuid) != nullptr; }

bool ZT_CommandPost_Neighbours::AreAllSquadMembersDead(unsigned int uSquadGuid) const
{
    ZT_ServerEntity_Squad const* const pxSquad = ZT_ServerEntity_Squad::FindSquad(uSquadGuid);
    if (!pxSquad)
        return false;
    for (unsigned int u = 0; u < pxSquad->GetNumMembers(); ++u)
    {
        // An empty member slot or a member without an actor counts as dead. Three members with
        // health 0, no actor and health 0 give true; a single actor with health 0.5 gives false.
        ZT_SquadMember const* const pxMember = pxSquad->GetMember(u);
        ZT_ServerEntity_Actor const* const pxActor = pxMember ? pxMember->GetActor() : nullptr;
        if (pxActor && pxActor->GetHealth() > 0.0f)
            return false;
    }
    return true;
}

void ZT_CommandPost_Neighbours::CollectPickups(std::vector<Pickup>& rxOut) const
{
    ZT_ServerEntity_Pickup::GetList().ForEach(
        [&rxOut](ZT_ServerEntity_Pickup* pxPickup) { rxOut.push_back(ZT_CommandPost_Neighbours_Local::FactsOf(*pxPickup)); });
}

bool ZT_CommandPost_Neighbours::FindPickup(unsigned int uGuid, Pickup& rxOut) const
{
    ZT_ServerEntity_Pickup const* const pxPickup = ZT_ServerEntity_Pickup::Find(uGuid);
    // rxOut stays as it was when the pickup is gone, so its contents count only after a true
    // answer.
    if (!pxPickup)
        return false;
    rxOut = ZT_CommandPost_Neighbours_Local::FactsOf(*pxPickup);
    return true;
}

void ZT_CommandPost_Neighbours::SetPickupRespawnCount(unsigned int uGuid, int iCount)
{
    if (ZT_ServerEntity_Pickup* const pxPickup = ZT_ServerEntity_Pickup::Find(uGuid))
        pxPickup->SetSpawnLimit(iCount);
}

bool ZT_CommandPost_Neighbours::IsEffectActive(unsigned int uGuid, bool& rbActive) const
{
    Tolva_ServerEntity_PFX_Effect const* const pxEffect = Tolva_ServerEntity_PFX_Effect::s_xList.FindEntity(uGuid, true);
    // rbActive is left unwritten for a missing effect, so the caller has to check the return value
    // before it reads the flag.
    if (!pxEffect)
        return false;
    rbActive = pxEffect->IsEntityActive();
    return true;
}

bool ZT_CommandPost_Neighbours::ChangeContainerState(unsigned int uGuid, unsigned int uStateHash)
{
    ZT_ServerEntity_Container* const pxContainer = ZT_ServerEntity_Container::Find(uGuid);
    if (!pxContainer)
        return false;
    // A copy of the shared on state, so setting the hash leaves s_xOnState as it was. The count is
    // 1 because the only hash sits in slot 0.
    Tolva_Container_InputState xState = Tolva_Container_InputState::s_xOnState;
    xState.SetCount(1);
    xState.SetHash(0, uStateHash);
    pxContainer->ChangeState(xState, false);
    return true;
}

void ZT_CommandPost_Neighbours::Send(unsigned short usMsgID, unsigned int uTargetGuid, unsigned int uEntityGuid)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, 0, 0, nullptr);
    // When no message can be made the send is dropped, and the caller is not told.
    if (!pxMessage)
        return;
    pxMessage->uTargetGuid = uTargetGuid;
    // A post accepts a capture message only if this guid is its own, so a post that sends to
    // itself has to name itself here too.
    pxMessage->uEntityGuid = uEntityGuid;
    Tolva_Network::Send(pxMessage, true, true);
}

void ZT_CommandPost_Neighbours::ForwardToClient(Tolva_Message const& rxMessage, unsigned int uGuid)
{
    Tolva_Network::Forward(&rxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY, uGuid, true, true);
}

void ZT_CommandPost_Neighbours::PlaySound(unsigned int uHash)
{
    // Hash 0 skips the lookup, and a hash without an event gives null; both are silent.
    if (Tolva_Sound_Event const* const pxEvent = uHash ? Tolva_Sound_Event_Storage::FindEvent(uHash) : nullptr)
        Tolva_Sound_Event_System::PlayEvent(pxEvent, nullptr, nullptr, 1.0f, TOLVA_GUID_NONE, 1.0f);
}

void ZT_CommandPost_Neighbours::Install(ZT_CommandPost_Neighbours* pxNeighbours)
{
    ZT_CommandPost_Neighbours_Local::s_pxInstalledPostNeighbours = pxNeighbours;
}

ZT_CommandPost_Neighbours& ZT_CommandPost_Neighbours::Get()
{
    // Built on the first call and kept until the program ends, so posts can ask before anything
    // has been installed.
    static ZT_CommandPost_Neighbours s_xDefaultPostNeighbours;
    ZT_CommandPost_Neighbours* const pxInstalled = ZT_CommandPost_Neighbours_Local::s_pxInstalledPostNeighbours;
    return pxInstalled ? *pxInstalled : s_xDefaultPostNeighbours;
}
