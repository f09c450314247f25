/*
 * Gives look, follow and move actions their view of a soldier and carries out a few orders on it.
 * Squad, weapon and flag data come from the server actor, while the muzzle marker, current move
 * and animation layers come from the client actor, and either may be absent. Queries then answer
 * false or fall back to another source, and the orders to the layers and flags do nothing. Get
 * returns the one object in use, which Install replaces.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_FrameworkForms_Neighbours.h"

#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Look.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadMember.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Msg_Move.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace ZT_FrameworkForms_Neighbours_Local
{
namespace
{
ZT_FrameworkForms_Neighbours s_xDefaultFrameworkForms;
// Holds the default or what Install was given, never null, and does not own it.
ZT_FrameworkForms_Neighbours* s_pxCurrentFrameworkForms = &s_xDefaultFrameworkForms;

bool IsAiming(unsigned int uOwner)
{
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    // The count is tested first because the equipment is then read at index 0, which needs at
    // least one entry. Only this first piece decides whether the owner aims.
    if (!pxActor || pxActor->GetEquipmentCount() == 0 || !pxActor->GetEquipment(0).Exists())
        return false;
    unsigned int const uAiming = pxActor->GetEquipment(0).CurrentAimingState();
    // Both ends count: states 1, 2 and 3 are aiming, 0 and 4 are not.
    return uAiming >= 1 && uAiming <= 3;
}
} // namespace
} // namespace ZT_FrameworkForms_Neighbours_Local

Kovo_Behaviour_Movement* ZT_FrameworkForms::BrainMovement(Kovo_Brain const& rxBrain)
{
    // The cast gives null for a brain of another type, so callers holding only the base type can
    // ask without checking first.
    Kovo_Project_Brain const* const pxBrain = dynamic_cast<Kovo_Project_Brain const*>(&rxBrain);
    return pxBrain ? pxBrain->GetMovementBehaviour() : nullptr;
}

void ZT_FrameworkForms_Neighbours::Install(ZT_FrameworkForms_Neighbours* pxNeighbours)
{
    using namespace ZT_FrameworkForms_Neighbours_Local;
    s_pxCurrentFrameworkForms = pxNeighbours ? pxNeighbours : &s_xDefaultFrameworkForms;
}

ZT_FrameworkForms_Neighbours& ZT_FrameworkForms_Neighbours::Get() { return *ZT_FrameworkForms_Neighbours_Local::s_pxCurrentFrameworkForms; }

bool ZT_FrameworkForms_Neighbours::GetMuzzleReference(unsigned int uOwner, Tolva_Vector_3& rxOut)
{
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uOwner);
    // The marker is read into locals, so rxOut keeps its value when the client actor or the marker
    // is missing.
    Tolva_Vector_3 xMuzzle;
    Tolva_Matrix_3x3 xOrientation;
    if (!pxClient || !pxClient->GetWorldSpaceMarkerPoint(kuMuzzleMarker, &xMuzzle, &xOrientation))
        return false;
    // Column 2 of the orientation is the marker's forward axis. A marker at (10, 2, 5) facing (0,
    // 0, 1) gives (10, 2, 4), so the point lies behind the muzzle and not on it.
    rxOut = xMuzzle - Tolva_Vector_3(xOrientation(0, 2), xOrientation(1, 2), xOrientation(2, 2));
    return true;
}

void ZT_FrameworkForms_Neighbours::GetLookReference(Kovo_Brain const& rxBrain, Tolva_Vector_3& rxOut) const
{
    unsigned int const uOwner = rxBrain.GetOwnerGuid();
    // The order matters: the muzzle is tried only while aiming, and the eyes are read if either
    // test fails. One of the two branches thus fills rxOut, and callers get no sign of which.
    if (!ZT_FrameworkForms_Neighbours_Local::IsAiming(uOwner) || !GetMuzzleReference(uOwner, rxOut))
        rxBrain.GetPosition(rxOut, Kovo_Behaviour_BTA_LookAt::kuEyesMarker);
}

bool ZT_FrameworkForms_Neighbours::GetSquadMates(Kovo_Brain const& rxBrain, std::vector<Mate>& raxOut) const
{
    // Emptied first, so the list holds nothing old when the owner turns out to have no actor or
    // squad.
    raxOut.clear();
    unsigned int const uOwner = rxBrain.GetOwnerGuid();
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    ZT_ServerEntity_Squad const* const pxSquad = pxActor ? ZT_ServerEntity_Squad::FindSquad(pxActor->GetSquadGuid()) : nullptr;
    if (!pxSquad)
        return false;
    for (unsigned int u = 0; u < pxSquad->GetNumMembers(); ++u)
    {
        unsigned int const uGuid = pxSquad->GetMember(u)->GetActorGuid();
        ZT_ServerEntity_Actor const* const pxMate = ZT_ServerEntity_Actor::FindActor(uGuid);
        Kovo_Project_Brain const* const pxMateBrain = pxMate ? pxMate->GetProjectBrain() : nullptr;
        // A brain implies an actor, since pxMateBrain is null without one, so pxMate can be used
        // here untested. Members without a project brain are skipped, and the list can be shorter
        // than the squad even after the owner is left out.
        if (uGuid != uOwner && pxMateBrain)
            raxOut.push_back(Mate{uGuid, pxMateBrain->GetFollowSwitch(), pxMate->GetEnemyType() == ZT_ENEMY_TYPE_OFFICER});
    }
    return true;
}

bool ZT_FrameworkForms_Neighbours::IsCurrentMove(unsigned int uOwner, unsigned int uMoveID) const
{
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uOwner);
    unsigned int uCurrent = 0;
    // uCurrent is compared only after GetCurrentMoveID has succeeded. Without that test its
    // starting 0 would match a question about move 0 on a client with no current move.
    return pxClient && pxClient->GetCurrentMoveID(uCurrent) && uCurrent == uMoveID;
}

void ZT_FrameworkForms_Neighbours::AbortLayerSequence(unsigned int uOwner)
{
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uOwner);
    Tolva_Animation_Layer_Handler* const pxLayers = pxClient ? pxClient->GetLayerHandler() : nullptr;
    // All three must hold: there are layers, they are in a sequence, and the sequence state is
    // 0xFFFF. A state of 5, say, leaves the sequence running.
    if (!pxLayers || !(pxLayers->GetFlags() & Tolva_Animation_Layer_Handler::FLAG_IN_SEQUENCE) || pxLayers->GetSequenceState() != 0xFFFF)
        return;
    // The pending start is dropped before the abort, so none is still waiting when the running
    // sequence ends.
    pxLayers->ClearPendingSequence();
    pxLayers->AbortSequence();
}

void ZT_FrameworkForms_Neighbours::SendStopMove(unsigned int uOwner, unsigned int uMoveID)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(Tolva_Msg_Move::kusMsgAbort, Tolva_Msg_Move::kuHeaderBytes, 0, nullptr);
    if (!pxMessage)
        return;
    Tolva_Msg_Move xStop{uMoveID, 0, 0};
    // Must be set before Write, which puts the header into the message; a later change to xStop
    // would not reach the data sent.
    xStop.SetIgnoredByOwner(false);
    xStop.Write(pxMessage->pData);
    // The owner is both the receiver and the entity the message is about. Both have to be filled
    // in before Send.
    pxMessage->uTargetGuid = uOwner;
    pxMessage->uEntityGuid = uOwner;
    Tolva_Network::Send(pxMessage, true, true);
}

void ZT_FrameworkForms_Neighbours::SetActorFlags(unsigned int uOwner, unsigned int uBits)
{
    // Bits are only added: flags 0x5 with uBits 0x2 become 0x7, and a 0 in uBits clears nothing.
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner))
        pxActor->SetFlags(pxActor->GetFlags() | uBits);
}
