// ZT_AnimLayer_SequenceNeighbours: a sequence's holster and draw on the
// actor's hands, its client half's or its server half's (equipment copy 0).
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceNeighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"

namespace ZT_AnimLayer_SequenceNeighbours_Hands_Local
{
namespace
{
// Gives null when no client actor has the guid, and the callers below turn that into false or into
// doing nothing. The pointer refers to a member of the actor, so it must not be kept or freed.
ZT_Equipment_Interface* ClientHands(unsigned int uGuid)
{
    ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    return pxActor ? &pxActor->GetEquipment(0) : nullptr;
}

ZT_Equipment_Interface* ServerHands(unsigned int uGuid)
{
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    return pxActor ? &pxActor->GetEquipment(0) : nullptr;
}
} // namespace
} // namespace ZT_AnimLayer_SequenceNeighbours_Hands_Local

// False means either that the actor is missing or that this copy is not the master; a caller that
// must tell them apart has to ask for the actor itself.
bool ZT_AnimLayer_SequenceNeighbours::IsClientEquipmentMaster(unsigned int uGuid) const
{
    ZT_Equipment_Interface const* const pxHands = ZT_AnimLayer_SequenceNeighbours_Hands_Local::ClientHands(uGuid);
    return pxHands && pxHands->IsMaster();
}

// Mastership is not tested here. The sequence manager relies on that: it also stows a player's
// client copy that is not master when an instant holster comes in multiplayer.
void ZT_AnimLayer_SequenceNeighbours::StowClient(unsigned int uGuid, bool bInstant)
{
    if (ZT_Equipment_Interface* const pxHands = ZT_AnimLayer_SequenceNeighbours_Hands_Local::ClientHands(uGuid))
        pxHands->StowCurrent(bInstant);
}

void ZT_AnimLayer_SequenceNeighbours::UnstowClient(unsigned int uGuid)
{
    if (ZT_Equipment_Interface* const pxHands = ZT_AnimLayer_SequenceNeighbours_Hands_Local::ClientHands(uGuid))
        pxHands->UnstowWeapon();
}

// Asks the server half's own equipment, so the answer can differ from the client's for the same
// guid.
bool ZT_AnimLayer_SequenceNeighbours::IsServerEquipmentMaster(unsigned int uGuid) const
{
    ZT_Equipment_Interface const* const pxHands = ZT_AnimLayer_SequenceNeighbours_Hands_Local::ServerHands(uGuid);
    return pxHands && pxHands->IsMaster();
}

void ZT_AnimLayer_SequenceNeighbours::StowServer(unsigned int uGuid, bool bInstant)
{
    if (ZT_Equipment_Interface* const pxHands = ZT_AnimLayer_SequenceNeighbours_Hands_Local::ServerHands(uGuid))
        pxHands->StowCurrent(bInstant);
}

// Applies no veto of its own; the sequence manager asks IgnoresUnstow before it calls this.
void ZT_AnimLayer_SequenceNeighbours::UnstowServer(unsigned int uGuid)
{
    if (ZT_Equipment_Interface* const pxHands = ZT_AnimLayer_SequenceNeighbours_Hands_Local::ServerHands(uGuid))
        pxHands->UnstowWeapon();
}
