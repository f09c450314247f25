/*
 * Adds the game's rules to a gamescene node: when it ends early, when its timer lets the actor go,
 * which way the actor would leave, and which link leads to a free node. Activate may send the node
 * straight to its done state, and CanTerminate then holds it until the animation sequence has
 * ended. The exit angle is worked out again in each per-frame update and stored on the owner's
 * server actor. Nodes, splines and actors are looked up by guid at each use, so a failed lookup is
 * an ordinary case throughout.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_GS2Node.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Maths.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Node.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Spline.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

namespace ZT_Behaviour_GS2Node_Local
{
namespace
{
ZT_ServerNode_GS2Node* FindNode(unsigned int uGuid) { return ZT_ServerNode_GS2Node::GetList().FindEntity(uGuid, true); }

// The position of the first vision target that is a server actor.
bool FirstActorTarget(Tolva_Vector_3& rxAt)
{
    // The read scope covers both the count and the walk, so the targets can't change between them.
    // On false the output is left unwritten.
    Tolva_ReaderGate::ReadScope const xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
    unsigned int const uTargets = ZT_Knowledge_Vision::GetNumTargets();
    for (unsigned int u = 0; u < uTargets; ++u)
    {
        ZT_Knowledge_Vision const* pxTarget = ZT_Knowledge_Vision::GetTarget(u);
        if (ZT_ServerEntity_Actor const* pxActor = pxTarget ? ZT_ServerEntity_Actor::FindActor(pxTarget->GetTargetGuid()) : nullptr)
        {
            rxAt = pxActor->GetPosition();
            return true;
        }
    }
    return false;
}
} // namespace
} // namespace ZT_Behaviour_GS2Node_Local

ZT_Behaviour_GS2Node::ZT_Behaviour_GS2Node(Kovo_Brain& rxBrain)
    : Kovo_Behaviour_GS2Node(rxBrain), m_pxProjectBrain(dynamic_cast<Kovo_Project_Brain*>(&rxBrain))
{
}

ZT_Behaviour_GS2Node::~ZT_Behaviour_GS2Node() = default;

bool ZT_Behaviour_GS2Node::Activate()
{
    using namespace ZT_Behaviour_GS2Node_Local;
    bool const bActive = Kovo_Behaviour_GS2Node::Activate();
    m_bExitGamescene = false;
    Kovo_Behaviour_GS2Actor const* pxActor = GetGSActorBehaviour();
    ZT_ServerNode_GS2Node const* pxNode = pxActor ? FindNode(pxActor->GetCurrentObject()) : nullptr;
    // A node that doesn't meet the brain's conditions is still activated and answers true; it is
    // then sent to STATE_DONE and leaves by the normal way out.
    if (bActive && pxNode && m_pxProjectBrain && !m_pxProjectBrain->MatchesConditionAndCriteria(*pxNode, false, true))
        RequestTerminate();
    return bActive;
}

// The test keeps a second request from entering STATE_DONE again.
void ZT_Behaviour_GS2Node::RequestTerminate()
{
    if (GetState() != STATE_DONE)
        SwitchToState(STATE_DONE);
}

// The done state alone isn't enough: the node stays until its sequence has played out.
bool ZT_Behaviour_GS2Node::CanTerminate() const
{
    return GetState() == STATE_DONE && GetBrain().AnimSequenceIsFinished(GetAnimSequence());
}

void ZT_Behaviour_GS2Node::PerFrameUpdate(float fTimeStep)
{
    Kovo_Behaviour_GS2Node::PerFrameUpdate(fTimeStep);
    if (ZT_ServerEntity_Actor* pxActor = ZT_ServerEntity_Actor::FindActor(GetBrain().GetOwnerGuid()))
        pxActor->SetGamesceneExitAngle(ComputeExitAngle());
}

// Sources are tried in order: the investigation position, the first actor among the vision targets
// if the owner sees the player, then the best threat if its known LKP state isn't 0. A source that
// yields nothing passes on to the next. Without a server actor or a position the angle is 0, the
// same value as straight ahead.
float ZT_Behaviour_GS2Node::ComputeExitAngle() const
{
    using namespace ZT_Behaviour_GS2Node_Local;
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    ZT_ServerEntity_Actor const* pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    if (!pxActor)
        return 0.0f;
    Tolva_Vector_3 xAt;
    bool bFound = Kovo_Project_BrainNeighbours::Get().GetInvestigationPosition(uOwner, xAt);
    if (!bFound && ZT_Knowledge_Vision::CanAISeePlayer(uOwner, false))
        bFound = FirstActorTarget(xAt);
    if (!bFound && m_pxProjectBrain)
    {
        unsigned int const uThreat = m_pxProjectBrain->GetBestThreatGuid(false);
        if (uThreat != kuNoGuid && m_pxProjectBrain->GetKnownLKPState(uThreat) != 0)
        {
            xAt = m_pxProjectBrain->GetBestThreatPosition(false);
            bFound = true;
        }
    }
    if (!bFound)
        return 0.0f;
    Tolva_Vector_3 xDirection = xAt - pxActor->GetPosition();
    // Written as a negated test so that a NaN length is turned away along with a zero one, when
    // the target stands exactly on the actor.
    if (!(xDirection.Normalise() > 0.0f))
        return 0.0f;
    return ZT_Maths::Find2DSignedAngleBetweenTwoVectors(pxActor->GetOrientation().GetColumn(2), xDirection);
}

// With 0.05 left and steps of 0.03, the first call leaves 0.02 and answers false; the second
// reaches -0.01, stores 0 and goes on to the animation flag. While that flag holds the node, the
// timer stays at 0 and each later call tests the flag again. An owner without a client actor isn't
// held.
bool ZT_Behaviour_GS2Node::UpdateExitConditions(float fTimeStep)
{
    if (GetExitCondition() != EXIT_TIMER)
        return Kovo_Behaviour_GS2Node::UpdateExitConditions(fTimeStep);
    float const fLeft = GetTimer() - fTimeStep;
    SetTimer(fLeft);
    if (fLeft > 0.0f)
        return false;
    SetTimer(0.0f);
    ZT_ClientEntity_Actor const* pxClient = ZT_ClientEntity_Actor::FindActor(GetBrain().GetOwnerGuid());
    return !pxClient || (pxClient->GetAnimationFlags() & kuuAnimFlagHoldsNode) == 0;
}

// The return value tells whether the links could be judged, not whether one was found. False means
// no current node, or a link whose spline or end node is missing; true with kuNoGuid means no link
// is free. Callers have to look at both.
bool ZT_Behaviour_GS2Node::GetLinkToNextFreeNode(unsigned int& ruLinkGuid) const
{
    using namespace ZT_Behaviour_GS2Node_Local;
    ruLinkGuid = kuNoGuid;
    Kovo_Behaviour_GS2Actor const* pxActor = GetGSActorBehaviour();
    ZT_ServerNode_GS2Node const* pxNode = pxActor ? FindNode(pxActor->GetCurrentObject()) : nullptr;
    if (!pxNode)
        return false;
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    unsigned int const uLinks = pxNode->GetNumLinks();
    // Reports a missing spline or end node apart from one that is merely in use, since only the
    // former makes the whole query fail.
    auto const bFree = [&](unsigned int uIndex, bool& rbMissing) {
        ZT_ServerNode_GS2Spline const* pxSpline = ZT_ServerNode_GS2Spline::GetList().FindEntity(pxNode->GetLinkGuid(uIndex), true);
        ZT_ServerNode_GS2Node const* pxEnd = pxSpline ? FindNode(pxSpline->GetEndNodeGuid()) : nullptr;
        rbMissing = !pxEnd;
        return pxEnd && pxSpline->CanUse(uOwner, false) && pxEnd->IsAvailableForGuid(uOwner);
    };
    unsigned int uFree = 0;
    // All links are checked before any is drawn, so one broken link gives false even when others
    // are free.
    for (unsigned int u = 0; u < uLinks; ++u)
    {
        bool bMissing = false;
        if (bFree(u, bMissing))
            ++uFree;
        else if (bMissing)
            return false;
    }
    if (uFree == 0)
        return true;
    // The draw is among free links only, and uFree is at least 1 here. With links 0, 2 and 3 of
    // four free and a pick of 1, link 0 lowers the pick to 0, link 1 is skipped without counting,
    // and link 2 is taken.
    unsigned int uPick = Tolva_Random::s_xSharedGenerator.GetIntBelow(uFree);
    for (unsigned int u = 0; u < uLinks; ++u)
    {
        bool bMissing = false;
        if (bFree(u, bMissing) && uPick-- == 0)
        {
            ruLinkGuid = pxNode->GetLinkGuid(u);
            break;
        }
    }
    return true;
}
