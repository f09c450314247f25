// What the server half's worker reads of the client half: set aside on the
// main thread before the workers' entity step, once the entities', layers',
// animations' and moves' main-thread updates are over, so the worker never
// reads the layers, moves, sequence manager, ladder, animation or the parent
// animation's attachments while the client's own worker runs them, and
// reads them as those updates left them.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"

unsigned int ZT_ClientEntity_Actor::GetVehicleGuid() const
{
    // Either field all ones: in no vehicle, whatever guid was kept.
    return m_uVehicleType == kuNoVehicle || m_uPassengerType == kuNoVehicle ? kuNoGuid : m_uVehicleGuid;
}

void ZT_ClientEntity_Actor::SetAsideServerFacts()
{
    ZT_ClientActor_FrameNeighbours& rxFrame = ZT_ClientActor_FrameNeighbours::Get();
    // Written in place: no worker runs while the facts are set aside.
    ServerFacts& rxFacts = m_xServerFacts;
    rxFacts.bSet = true;
    rxFacts.uVehicleGuid = GetVehicleGuid();
    rxFacts.bMountingOrDismounting = IsMounting() || IsDismounting();
    unsigned int uSequence = 0;
    bool bValid = false;
    rxFacts.bSequenceActive = rxFrame.GetActiveSequence(*this, uSequence, bValid);
    rxFacts.bBetweenStances = rxFrame.IsStanceTransitioning(*this);
    rxFacts.iStance = static_cast<int>(m_uStance);
    rxFacts.xChest = m_xChestPosition;
    rxFacts.bDrivers = ZT_ServerActor_FrameNeighbours::GatherMovementDrivers(*this, rxFacts.xDrivers);
    // The drivers read the sequence manager's control once for both: its
    // positioning kind 2 is the position set directly.
    rxFacts.bSequencePositionsActor = rxFacts.bDrivers && rxFacts.xDrivers.bSequenceManager && rxFacts.xDrivers.iPositioning == 2;
    rxFacts.bLadder = ZT_ServerActor_FrameNeighbours::GatherLadderFacts(*this, rxFacts.xLadder);
    rxFacts.bRootAttachment = ZT_ServerActor_FrameNeighbours::GatherRootAttachment(*this, rxFacts.xRootPosition, rxFacts.xRootOrientation);
    // A client the bullet camera holds, its animation not updated for the
    // camera, stands still: both velocities are zero.
    if (IsBulletCamControlled() && !(GetRoleFlags() & kuRoleBulletCamAnimUpdates))
    {
        rxFacts.bAnimVelocity = rxFacts.bAnimTurn = true;
        rxFacts.xAnimVelocity = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        rxFacts.fAnimYawSpeed = 0.0f;
        rxFacts.xAnimTurnAxis = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
        return;
    }
    rxFacts.bAnimVelocity = rxFrame.GetAnimationVelocity(*this, rxFacts.xAnimVelocity);
    rxFacts.bAnimTurn = rxFrame.GetAnimationAngularVelocity(*this, rxFacts.xAnimTurnAxis, rxFacts.fAnimYawSpeed);
}

void ZT_ClientEntity_Actor::SetAsideAllServerFacts()
{
    // Each actor's facts are its own: the table's order will do.
    GetList().ForEachInTableOrder([](ZT_ClientEntity_Actor* pxActor) {
        if (!pxActor->IsDestroyed())
            pxActor->SetAsideServerFacts();
    });
}

bool ZT_ServerActor_FrameNeighbours::GetClientFacts(ZT_ClientEntity_Actor const& rxClient, ClientFacts& rxFacts)
{
    ZT_ClientEntity_Actor::ServerFacts const& rxSetAside = rxClient.GetSetAsideServerFacts();
    if (!rxSetAside.bSet)
        return false;
    rxFacts.uVehicleGuid = rxSetAside.uVehicleGuid;
    rxFacts.bMountingOrDismounting = rxSetAside.bMountingOrDismounting;
    rxFacts.bSequenceActive = rxSetAside.bSequenceActive;
    rxFacts.bBetweenStances = rxSetAside.bBetweenStances;
    rxFacts.bSequencePositionsActor = rxSetAside.bSequencePositionsActor;
    rxFacts.iStance = rxSetAside.iStance;
    return true;
}
