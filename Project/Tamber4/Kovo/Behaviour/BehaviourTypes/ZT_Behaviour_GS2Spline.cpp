/*
 * Sets up how an actor leaves a gamescene spline, before the walk along it begins. The base
 * behaviour runs the walk; the overrides here hand it the brain's own movement behaviour and
 * adjust that behaviour in PreStartPathTraversal. That step looks ahead from the current spline to
 * its end node, that node's record and, with a single link out, the node after it. Guids are
 * resolved through the entity lists at each step, and a failed lookup leaves the movement settings
 * as they were.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_GS2Spline.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/Gamescene/Kovo_BehaviourParams_GS2.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Node.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Spline.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

namespace ZT_Behaviour_GS2Spline_Local
{
namespace
{
constexpr int kiModeAnimationSpeed = 1;
constexpr int kiModeTimeProfile = 2;

ZT_ServerNode_GS2Node* FindNode(unsigned int uGuid) { return ZT_ServerNode_GS2Node::GetList().FindEntity(uGuid, true); }
ZT_ServerNode_GS2Spline* FindSpline(unsigned int uGuid) { return ZT_ServerNode_GS2Spline::GetList().FindEntity(uGuid, true); }

// A node's own record for the behaviour it runs: its root, or the root's
// first child of that kind.
Kovo_BehaviourParams_GS2Node const* NodeRecordOf(ZT_ServerNode_GS2Node const& rxNode)
{
    Kovo_BehaviourParams const* pxRoot = rxNode.GetBespokeBTParams();
    if (!pxRoot)
        return nullptr;
    if (!pxRoot->IsBaseOrDerivativeOf(Kovo_BehaviourParams_GS2Node::kuTypeID))
        pxRoot = Kovo_BehaviourParams::GetChildWithType(pxRoot, Kovo_BehaviourParams_GS2Node::kuTypeID, false);
    return pxRoot ? static_cast<Kovo_BehaviourParams_GS2Node const*>(pxRoot) : nullptr;
}
} // namespace
} // namespace ZT_Behaviour_GS2Spline_Local

ZT_Behaviour_GS2Spline::ZT_Behaviour_GS2Spline(Kovo_Brain& rxBrain)
    : Kovo_Behaviour_GS2Spline(rxBrain), m_pxProjectBrain(dynamic_cast<Kovo_Project_Brain*>(&rxBrain))
{
}

ZT_Behaviour_GS2Spline::~ZT_Behaviour_GS2Spline() = default;

void ZT_Behaviour_GS2Spline::HandleParams(Kovo_BehaviourParams const* pxParams)
{
    using namespace ZT_Behaviour_GS2Spline_Local;
    // The base has to take the params first: the mode tested below is the one it has just set, and
    // an earlier change would be overwritten.
    Kovo_Behaviour_GS2Spline::HandleParams(pxParams);
    if (GetMovementMode() == kiModeAnimationSpeed)
        SetMovementMode(kiModeTimeProfile);
}

void ZT_Behaviour_GS2Spline::RequestTerminate()
{
    // Guarded so that a repeated request does not enter the done state a second time.
    if (GetState() != STATE_DONE)
        SwitchToState(STATE_DONE);
}

ZT_Behaviour_Movement* ZT_Behaviour_GS2Spline::GetOwnMovement() const
{
    // Null when the brain is not a Kovo_Project_Brain, as the constructor's dynamic_cast then gave
    // null; callers must expect that.
    return m_pxProjectBrain ? m_pxProjectBrain->GetMovementBehaviour() : nullptr;
}

Kovo_Behaviour_Movement* ZT_Behaviour_GS2Spline::GetMovementBehaviour() const { return GetOwnMovement(); }

// Hands back the movement behaviour the brain already has, so the caller must not treat the result
// as a new object of its own.
Kovo_Behaviour_Movement* ZT_Behaviour_GS2Spline::CreateMovementBehaviour() { return GetOwnMovement(); }

bool ZT_Behaviour_GS2Spline::DrivesThrough(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxThrough,
                                           Tolva_Vector_3 const& rxNext)
{
    // Heights count too, as the dot is taken over all three axes. With S (0,0,0), E (10,0,0) and N
    // (20,0,5), the way out is about (0.89,0,0.45), the dot 0.89, and the walk passes E; with N
    // (10,0,10) the dot is 0 and it stops.
    Tolva_Vector_3 const xIn = (rxThrough - rxStart).GetNormalised();
    Tolva_Vector_3 const xOut = (rxNext - rxThrough).GetNormalised();
    return xIn.Dot(xOut) > kfDriveThroughDot;
}

void ZT_Behaviour_GS2Spline::PreStartPathTraversal(Kovo_Behaviour_Movement* pxMovement)
{
    using namespace ZT_Behaviour_GS2Spline_Local;
    ZT_Behaviour_Movement* pxMove = GetOwnMovement();
    Kovo_Behaviour_GS2Actor const* pxActor = GetGSActorBehaviour();
    ZT_ServerNode_GS2Spline const* pxSpline = pxActor ? FindSpline(pxActor->GetCurrentObject()) : nullptr;
    ZT_ServerNode_GS2Node const* pxEnd = pxSpline ? FindNode(pxSpline->GetEndNodeGuid()) : nullptr;
    Kovo_BehaviourParams_GS2Node const* pxRecord = pxEnd ? NodeRecordOf(*pxEnd) : nullptr;
    // Settings go only to the brain's own movement behaviour; a walk run by another one, or an end
    // node without a record, is left alone.
    if (!pxMove || pxMove != pxMovement || !pxRecord)
        return;
    if (pxRecord->m_bStopAtNode)
    {
        pxMove->SetEndStance(static_cast<int>(pxEnd->GetEndStance()));
        pxMove->SetEndSpeed(static_cast<int>(pxEnd->GetEndSpeed()));
        return;
    }
    // With several links the way on is not settled yet, and with none there is no way on, so no
    // turn can be measured.
    if (pxEnd->GetNumLinks() != 1)
        return;
    ZT_ServerNode_GS2Node const* pxStart = FindNode(pxSpline->GetStartNodeGuid());
    ZT_ServerNode_GS2Spline const* pxOn = FindSpline(pxEnd->GetLinkGuid(0));
    ZT_ServerNode_GS2Node const* pxNext = pxOn ? FindNode(pxOn->GetEndNodeGuid()) : nullptr;
    if (!pxStart || !pxNext)
        return;
    if (DrivesThrough(pxStart->GetPosition(), pxEnd->GetPosition(), pxNext->GetPosition()))
    {
        pxMove->SetFollowMode(true);
        pxMove->SetKeepVelocityOnStop(true);
    }
    else
        pxMove->ResetStopOrientation();
}
