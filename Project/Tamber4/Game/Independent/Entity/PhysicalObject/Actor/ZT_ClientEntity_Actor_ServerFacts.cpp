// What the server half's worker reads of the client half: set aside at the
// end of the client's main-thread update, so the worker never reads the
// layers, moves, sequence manager, ladder or animation while the client's
// own worker runs them.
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
    ServerFacts xFacts;
    xFacts.bSet = true;
    xFacts.uVehicleGuid = GetVehicleGuid();
    xFacts.bMountingOrDismounting = IsMounting() || IsDismounting();
    unsigned int uSequence = 0;
    bool bValid = false;
    xFacts.bSequenceActive = rxFrame.GetActiveSequence(*this, uSequence, bValid);
    xFacts.bBetweenStances = rxFrame.IsStanceTransitioning(*this);
    ZT_ClientActor_FrameNeighbours::SequenceControl xControl;
    xFacts.bSequencePositionsActor = rxFrame.GetSequenceControl(*this, xControl) && xControl.bPositionSet;
    xFacts.iStance = static_cast<int>(m_uStance);
    xFacts.bDrivers = ZT_ServerActor_FrameNeighbours::GatherMovementDrivers(*this, xFacts.xDrivers);
    xFacts.bLadder = ZT_ServerActor_FrameNeighbours::GatherLadderFacts(*this, xFacts.xLadder);
    xFacts.bAnimVelocity = rxFrame.GetAnimationVelocity(*this, xFacts.xAnimVelocity);
    xFacts.bAnimTurn = rxFrame.GetAnimationAngularVelocity(*this, xFacts.xAnimTurnAxis, xFacts.fAnimYawSpeed);
    m_xServerFacts = xFacts;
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
