/*
 * Routes questions and requests about actors, containers, rays, prompts and analytics to the game
 * and engine systems that deal with them. Callers go through Get, which hands out the installed
 * object or, without one, a built-in instance of this class, so a derived class can replace single
 * answers by overriding virtual methods. The shared state is one pointer, set by Install. The
 * lookups report absence through their return value and write their out parameters just on
 * success, while CastRay fills its outputs on a miss too.
 */
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_InteractionTrigger_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_TutorialTriggerSystem.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace ZT_InteractionTrigger_Neighbours_Local
{
namespace
{
constexpr unsigned int kuReconCategoryGame = 1;
constexpr unsigned int kuReconMaskEverything = 0x10000;

// Serves Get while nothing is installed. The class has no data members, so sharing one instance
// between callers shares no state.
ZT_InteractionTrigger_Neighbours s_xInteractionTriggerDefaults;
// Borrowed, not owned: nothing here deletes it. An installed object has to outlive its
// installation, so Install must be called again, with null or another object, before it is
// destroyed.
ZT_InteractionTrigger_Neighbours* s_pxInteractionTriggerInstalled = nullptr;

// Turns the reference from GetEquipment(0) into a pointer that is null when that equipment does
// not exist. IsThrowingOrPlacing and IsReloading test that pointer before they ask anything, so an
// actor with empty hands answers false to both.
ZT_Equipment_Interface const* Hands(ZT_ClientEntity_Actor& rxActor)
{
    return rxActor.GetEquipment(0).Exists() ? &rxActor.GetEquipment(0) : nullptr;
}
} // namespace
} // namespace ZT_InteractionTrigger_Neighbours_Local

void ZT_InteractionTrigger_Neighbours::Install(ZT_InteractionTrigger_Neighbours* pxNeighbours)
{
    // The former pointer is not remembered, so installs do not nest: after installing A and then
    // B, passing null leads back to the defaults, not to A.
    ZT_InteractionTrigger_Neighbours_Local::s_pxInteractionTriggerInstalled = pxNeighbours;
}

ZT_InteractionTrigger_Neighbours& ZT_InteractionTrigger_Neighbours::Get()
{
    using namespace ZT_InteractionTrigger_Neighbours_Local;
    // The choice is made anew at each call. A caller that keeps the reference across an Install
    // goes on talking to the former object.
    return s_pxInteractionTriggerInstalled ? *s_pxInteractionTriggerInstalled : s_xInteractionTriggerDefaults;
}

ZT_ClientEntity_Actor* ZT_InteractionTrigger_Neighbours::GetPlayerActor() { return ZT_Game_Core::GetPlayerActor(); }

ZT_ClientEntity_Actor* ZT_InteractionTrigger_Neighbours::FindClientActor(unsigned int uGuid) { return ZT_ClientEntity_Actor::FindActor(uGuid); }

// A server actor's model is its client half's (the same guid).
bool ZT_InteractionTrigger_Neighbours::FindActorMarker(unsigned int uActorGuid, unsigned int uNameHash, Tolva_Vector_3& rxOut)
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uActorGuid);
    // The short circuit gives false for an unknown guid before the marker is looked up, and rxOut
    // is then left as the caller set it.
    return pxActor && pxActor->GetWorldSpaceMarkerPoint(uNameHash, &rxOut, nullptr);
}

bool ZT_InteractionTrigger_Neighbours::GetPlayerSlot(ZT_ClientEntity_Actor& rxActor, unsigned int& ruSlot)
{
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(rxActor.GetPlayerInfoGuid(), true);
    // On this path ruSlot keeps its old value, so a caller must not read it after false. Slot 0 is
    // a real slot and cannot serve as a sign of failure.
    if (!pxInfo)
        return false;
    ruSlot = pxInfo->GetPlayerSlot();
    return true;
}

bool ZT_InteractionTrigger_Neighbours::IsThrowingOrPlacing(ZT_ClientEntity_Actor& rxActor)
{
    ZT_Equipment_Interface const* const pxHands = ZT_InteractionTrigger_Neighbours_Local::Hands(rxActor);
    return pxHands && (pxHands->IsCurrentBeingThrown(true, false, true, true) || pxHands->IsCurrentBeingPlaced());
}

bool ZT_InteractionTrigger_Neighbours::IsReloading(ZT_ClientEntity_Actor& rxActor)
{
    ZT_Equipment_Interface const* const pxHands = ZT_InteractionTrigger_Neighbours_Local::Hands(rxActor);
    return pxHands && pxHands->IsCurrentReloading(false);
}

bool ZT_InteractionTrigger_Neighbours::IsHeldByAnother(ZT_ClientEntity_Actor& rxActor) { return rxActor.GetCarryState() == ZT_CARRYSTATE_CARRIED; }

Tolva_Vector_3 ZT_InteractionTrigger_Neighbours::GetPosition(ZT_ClientEntity_Actor& rxActor) { return rxActor.GetCurrentPosition(); }

Tolva_Vector_3 ZT_InteractionTrigger_Neighbours::GetAimDirection(ZT_ClientEntity_Actor& rxActor) { return rxActor.GetAimDirection(); }

unsigned int ZT_InteractionTrigger_Neighbours::GetStance(ZT_ClientEntity_Actor& rxActor) { return rxActor.GetStance(); }

bool ZT_InteractionTrigger_Neighbours::IsSequenceActiveForAI(ZT_ClientEntity_Actor& rxActor) { return rxActor.IsSequenceActiveForAI(false); }

bool ZT_InteractionTrigger_Neighbours::IsLocalPlayer(ZT_ClientEntity_Actor& rxActor) { return rxActor.IsLocalPlayer(); }

bool ZT_InteractionTrigger_Neighbours::IsSinglePlayer() { return ZT_Settings::s_bIsSinglePlayer; }
// The lobby is tested first, so IsHost is asked just when there is a lobby to be host of.
bool ZT_InteractionTrigger_Neighbours::IsLobbyHost() { return Tolva_Lobby_System::GetLobby() && Tolva_Lobby_System::IsHost(); }

bool ZT_InteractionTrigger_Neighbours::FindContainer(unsigned int uGuid, Tolva_Vector_3& rxPosition, unsigned int& ruType)
{
    ZT_ClientEntity_Container const* const pxContainer = ZT_ClientEntity_Container::Find(uGuid);
    // Both outputs stay untouched for an unknown guid; they are written together below or not at
    // all.
    if (!pxContainer)
        return false;
    rxPosition = pxContainer->GetCurrentPosition();
    ruType = pxContainer->GetContainerType();
    return true;
}

bool ZT_InteractionTrigger_Neighbours::CastRay(Tolva_Vector_3 const& xOrigin, Tolva_Vector_3 const& xDirection, float fDistance,
                                               unsigned int uIgnoreGuid, float& rfHitDistance, unsigned int& ruHitGuid)
{
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(xOrigin, xDirection, uIgnoreGuid, fDistance);
    Tolva_LOS_OutputData xAnswer;
    // The answer starts from the full length of the ray, which is what the comparison in the
    // return statement measures a hit against.
    xAnswer.Reset(fDistance);
    Tolva_LOS::TestAgainstEverything(&xQuery, &xAnswer);
    rfHitDistance = xAnswer.fHitDistance;
    ruHitGuid = xAnswer.uHitGuid;
    // Any one of three signs makes a hit: the environment flag, an entity guid, or a distance
    // shorter than the ray. For a ray of 10 that comes back with 7.5, guid 0 and no flag, the
    // result is still true. True can therefore come with ruHitGuid 0, and a caller looking for an
    // entity has to check the guid as well.
    return xAnswer.ucEnvironmentHit != 0 || xAnswer.uHitGuid != 0 || xAnswer.fHitDistance < fDistance;
}

bool ZT_InteractionTrigger_Neighbours::FindServerActor(unsigned int uGuid, Tolva_Vector_3& rxPosition, bool& rbPlayer, int& riMachine)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    // An actor with zero or negative health is treated like one that does not exist, and the
    // outputs stay unwritten.
    if (!pxActor || pxActor->GetHealth() <= 0.0f)
        return false;
    rxPosition = pxActor->GetPosition();
    rbPlayer = pxActor->IsPlayer();
    unsigned int const uPlayerInfo = pxActor->GetPlayerInfoGuid();
    int const iMachine = rbPlayer ? Tolva_Network::GetMachineForPlayer(uPlayerInfo, true) : -1;
    // Two cases end up as this machine: an actor that is no player, given -1 above, and a player
    // for whom the lookup returned a negative number. Machine 0 passes the test and is kept, as is
    // 3.
    riMachine = iMachine >= 0 ? iMachine : Tolva_Message::kiThisMachine;
    return true;
}

bool ZT_InteractionTrigger_Neighbours::IsValidText(unsigned int uPage, unsigned int uString)
{
    return Tolva_HashedLocalisedText::IsValidString(uPage, uString);
}

bool ZT_InteractionTrigger_Neighbours::CanRenderPrompt(int iControlAction)
{
    // The sign test has to come before the cast, since -1 would turn into 4294967295 as an
    // unsigned action.
    return iControlAction >= 0 && ZT_HUD_NotificationPolicy_ActionPrompt::CanRenderPromptForButtonPress(static_cast<unsigned int>(iControlAction));
}

void ZT_InteractionTrigger_Neighbours::QueuePrompt(unsigned int uPromptID, unsigned int uPage, unsigned int uString, bool bValidated)
{
    ZT_HUD_NotificationPolicy_ActionPrompt::CreateAndQueueNotification(static_cast<int>(uPromptID), uPage, uString, bValidated);
}

void ZT_InteractionTrigger_Neighbours::RemoveQueuedPrompts(unsigned int uPromptID)
{
    // The id goes through the same cast to int as in QueuePrompt, so both calls name a prompt by
    // the same value. Change the two together.
    ZT_HUD_NotificationPolicy_ActionPrompt::RemoveNotification(static_cast<int>(uPromptID));
}

void ZT_InteractionTrigger_Neighbours::RequestTutorial(unsigned int uTutorial) { ZT_HUD_TutorialTriggerSystem::RequestTutorial(uTutorial, false, false); }

void ZT_InteractionTrigger_Neighbours::ReportInteraction(ZT_ClientEntity_Actor& rxActor, int iInteractionType)
{
    using namespace ZT_InteractionTrigger_Neighbours_Local;
    // The bounds keep the index inside 0 to 38, so the table needs at least 39 entries. A type of
    // -1 or 39 gives a null pointer, and the report is still made with it. A new interaction type
    // needs both a table entry and a higher bound here.
    Tolva_Recon_Identifier const* const pxValue =
        iInteractionType >= 0 && iInteractionType <= 38 ? ZT_Recon_Value::apxInteractIdentifiers[iInteractionType] : nullptr;
    // The callback captures rxActor and the local pxValue by reference, so it has to run before
    // this function returns.
    Tolva_Recon::Report(ZT_Recon_Event::xINTERACTION, kuReconCategoryGame, [&](Tolva_Recon_Report& rxReport) {
        rxActor.RecordReconData(rxReport, false, kuReconMaskEverything);
        rxReport.AddStaticString(ZT_Recon_Param::xINTERACT_TYPE, pxValue);
    });
}
