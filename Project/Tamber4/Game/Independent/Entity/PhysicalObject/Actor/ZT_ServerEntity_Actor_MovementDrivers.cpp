// What drives a server actor's movement, read from its client half: the
// client's body rig, the current move of its engine movement system and the
// sequence manager of its layer handler, the ladder it stands on and its
// animation's velocities. The client's own threaded update writes them on
// another worker while the server half's runs, so the client half gathers
// them on the main thread before the workers' entity step, once the last
// frame's entity, layer, animation and move updates are over
// (SetAsideServerFacts), and the server half's threaded update reads what it
// set aside (the default answers
// of ZT_ServerActor_FrameNeighbours' driver queries). The rig's turning
// (remote actors only, on the facts the client half published) and the
// sequence abort (main thread, queued by the threaded update) change them.
// The ladder facts are the client's traversal attractor and rungs with the
// move tests' ladder tuning.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"

#include "Project/Tamber4/Game/Independent/Actor/Vertebrates/ZT_Vertebrate_AnimationHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Animation/BodyRig/ZT_Animation_BodyRig.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Move.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Movement_System.h"

bool ZT_ServerActor_FrameNeighbours::GatherMovementDrivers(ZT_ClientEntity_Actor const& rxClient, MovementDrivers& rxOut)
{
    auto const* const pxAnimation = dynamic_cast<ZT_Vertebrate_AnimationHandler const*>(rxClient.GetHandler(ZT_ClientActor_HandlerKind::Animation));
    Tolva_Movement_System const* const pxSystem = rxClient.GetMovementSystem();
    Tolva_Move const* const pxMove = pxSystem ? pxSystem->GetCurrentMove() : nullptr;
    ZT_ClientActor_FrameNeighbours::SequenceControl xControl;
    bool const bManager = ZT_ClientActor_FrameNeighbours::Get().GetSequenceControl(rxClient, xControl);
    if (!pxAnimation && !pxMove && !bManager)
        return false;
    rxOut = MovementDrivers();
    rxOut.bBodyRig = pxAnimation && pxAnimation->GetBodyRig();
    if (pxMove)
    {
        rxOut.bMove = true;
        rxOut.uMoveFlags = pxMove->GetFlags();
        rxOut.xMoveOrientation = pxSystem->GetCurrentMoveOrientationQuat();
        rxOut.xMovePosition = pxSystem->GetCurrentMovePosition();
        rxOut.xMoveVelocity = pxSystem->GetCurrentMoveVelocity();
    }
    if (!bManager)
        return true;
    rxOut.bSequenceManager = true;
    rxOut.bSequencePositions = xControl.bPositionUsed;
    // Nothing gives the client sequence-abort bytes of its own: no abort is
    // asked of it (a fake may ask one).
    rxOut.bAbortRequested = false;
    rxOut.xSequenceOrientation = Tolva_Quat(xControl.xOrientation);
    rxOut.uRotationSwitch = xControl.bOrientationSet ? 1u : 0u;
    rxOut.bNoGravity = xControl.bNoGravity;
    rxOut.iPositioning = xControl.bPositionSet ? 2 : xControl.bVelocityMode ? 1 : 0;
    rxOut.xSequencePosition = xControl.xPosition;
    rxOut.xSequenceVelocity = xControl.xVelocity;
    return true;
}

bool ZT_ServerActor_FrameNeighbours::GatherLadderFacts(ZT_ClientEntity_Actor const& rxClient, LadderFacts& rxOut)
{
    Tolva_Attractor_Compiled const* const pxLadder = Tolva_Attractor_System::GetAttractor(rxClient.GetTraversalAttractor());
    if (!pxLadder || !ZT_Actor_Enums::IsEnvHookLadder(pxLadder->GetTypeHash()))
        return false;
    ZT_Actor_MoveTestsHandler::Tuning const& rxTuning = ZT_Actor_MoveTestsHandler::GetTuning();
    // The ladder type of the attractor's environment hook (one of the
    // tuning's two).
    int const iType = ZT_Actor_Enums::GetLadderTypeFromEnvHook(pxLadder->GetTypeHash());
    rxOut = LadderFacts();
    rxOut.uAttractor = pxLadder->GetID();
    rxOut.iType = iType;
    rxOut.axRails[0] = pxLadder->GetStart();
    rxOut.axRails[1] = pxLadder->GetEnd();
    rxOut.xTargetOffset = rxTuning.axLadderTargetOffsets[iType];
    rxOut.fBottomDistance = rxTuning.afLadderBottomDistances[iType];
    rxOut.fSingleStep = rxTuning.afLadderSingleStepDistances[iType];
    rxOut.fTopExit = rxTuning.afLadderTopExitDistances[iType];
    rxOut.fAllowance = rxTuning.fAllowanceFromMetric;
    rxOut.iRung = rxClient.GetLadderRung();
    rxOut.iRungCount = rxClient.GetLadderRungCount();
    rxOut.bGoingDown = !rxClient.IsLadderDirectionUp();
    return true;
}

// The client's threaded update may run on another worker meanwhile: the rig
// turns on the facts its client half published in its serial update, with
// this half's own movement speed. The local player's rig is left alone.
void ZT_ServerActor_FrameNeighbours::UpdateRigTurning(ZT_ServerEntity_Actor const& rxServer, ZT_ClientEntity_Actor& rxClient)
{
    auto* const pxAnimation = dynamic_cast<ZT_Vertebrate_AnimationHandler*>(rxClient.GetHandler(ZT_ClientActor_HandlerKind::Animation));
    ZT_Animation_BodyRig* const pxRig = pxAnimation ? pxAnimation->GetBodyRig() : nullptr;
    if (!pxRig || pxRig->GetPublishedFacts().bLocalPlayer)
        return;
    ZT_BodyRig_Facts xFacts = pxRig->GetPublishedFacts();
    xFacts.uServerMovementSpeed = static_cast<unsigned int>(rxServer.GetMovementSpeed());
    pxRig->UpdateTurning(Tolva_Timers::GetGameTime(), xFacts);
}

void ZT_ServerActor_FrameNeighbours::AbortClientSequence(ZT_ClientEntity_Actor& rxClient)
{
    if (Tolva_Animation_Layer_SequenceManager* const pxManager = rxClient.GetActiveSequenceManager())
        pxManager->SetDataChanged();
    if (Tolva_Animation_Layer_Handler* const pxLayer = rxClient.GetLayerHandler())
    {
        pxLayer->ClearPendingSequence();
        pxLayer->AbortSequence();
    }
}

bool ZT_ServerActor_FrameNeighbours::GetMovementDrivers(ZT_ClientEntity_Actor const& rxClient, MovementDrivers& rxOut)
{
    ZT_ClientEntity_Actor::ServerFacts const& rxSetAside = rxClient.GetSetAsideServerFacts();
    if (!rxSetAside.bDrivers)
        return false;
    rxOut = rxSetAside.xDrivers;
    return true;
}

bool ZT_ServerActor_FrameNeighbours::GetLadderFacts(ZT_ClientEntity_Actor const& rxClient, LadderFacts& rxOut)
{
    ZT_ClientEntity_Actor::ServerFacts const& rxSetAside = rxClient.GetSetAsideServerFacts();
    if (!rxSetAside.bLadder)
        return false;
    rxOut = rxSetAside.xLadder;
    return true;
}

bool ZT_ServerActor_FrameNeighbours::GetClientAnimVelocity(ZT_ClientEntity_Actor const& rxClient, Tolva_Vector_3& rxOut)
{
    ZT_ClientEntity_Actor::ServerFacts const& rxSetAside = rxClient.GetSetAsideServerFacts();
    if (!rxSetAside.bAnimVelocity)
        return false;
    rxOut = rxSetAside.xAnimVelocity;
    return true;
}

bool ZT_ServerActor_FrameNeighbours::GetClientAnimAngularVelocity(ZT_ClientEntity_Actor const& rxClient, float& rfYawSpeed, Tolva_Vector_3& rxAxis)
{
    ZT_ClientEntity_Actor::ServerFacts const& rxSetAside = rxClient.GetSetAsideServerFacts();
    if (!rxSetAside.bAnimTurn)
        return false;
    rfYawSpeed = rxSetAside.fAnimYawSpeed;
    rxAxis = rxSetAside.xAnimTurnAxis;
    return true;
}
