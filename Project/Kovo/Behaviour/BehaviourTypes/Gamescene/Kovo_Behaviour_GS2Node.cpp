/*
 * Runs two stages of an actor's way through a gamescene: standing at a node until an exit
 * condition holds, and travelling to an attractor with a movement child. In both, HandleParams
 * copies the settings, Activate enters the first working state, PerFrameUpdate decides when that
 * state is over, and SwitchToState does the clean-up of the old state and the set-up of the new
 * one. The actor behaviour above supplies the current object, which is looked up again by guid
 * when needed, so a lookup that finds nothing ends in failure. A failure inside a state is set
 * before the switch to done, which leaves the behaviour both failed and finished.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/Gamescene/Kovo_Behaviour_GS2Node.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/Gamescene/Kovo_BehaviourParams_GS2.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_Behaviour_Movement.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Spline.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_BehaviourPayloads.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace Kovo_Behaviour_GS2Node_Local
{
namespace
{
constexpr unsigned short kusExitGamescene = 101;
constexpr unsigned short kusAnimChange = 103;
// Size of the candidate array in GetLinkToNextFreeNode, which looks at no more links than this.
constexpr unsigned int kuMaxLinks = 255;
// The owner's pose while it stands at a node: a request of the gamescene
// context, not forced.
constexpr Kovo_Brain::SetParams kxNodeSetParams{false, 2};

// Stands for "no position" when a template is played at a node; animated movement on a link passes
// the end node's position in the same place.
Tolva_Vector_3 const kxUnsetPosition{Kovo_Brain::kfUnsetPosition, Kovo_Brain::kfUnsetPosition, Kovo_Brain::kfUnsetPosition};

bool IsLinkOf(Tolva_ServerNode_GS2Node const& rxNode, unsigned int uGuid)
{
    unsigned int const uLinks = rxNode.GetNumLinks();
    for (unsigned int u = 0; u < uLinks; ++u)
        if (rxNode.GetLinkGuid(u) == uGuid)
            return true;
    return false;
}
} // namespace
} // namespace Kovo_Behaviour_GS2Node_Local

// The incoming value of rxPoint is not used: it is overwritten with the node's position, then
// offset and lifted in that order, so the surface test is made at the offset point and not at the
// node.
void Kovo_GS2_PickPointNearNode(Tolva_ServerNode_GS2Node const& rxNode, float fRadius, Tolva_RandomGenerator& rxRandom,
                                Tolva_Vector_3& rxPoint)
{
    Tolva_Matrix_3x3 xOrientation;
    rxNode.GetOrientation(xOrientation);
    rxPoint = rxNode.GetPosition();
    if (fRadius > 0.0f)
    {
        float const fR1 = rxRandom.GetUnitFloat();
        float const fR2 = rxRandom.GetUnitFloat();
        float const fDistance = fR1 * fRadius;
        // Maps a draw to an angle from -pi to pi around the node's own up axis. With radius 2 and
        // draws 0.5 and 0.75 the distance is 1 and the angle pi/2, giving the local offset (1, 0,
        // 0). The distance is linear in its draw, so points gather towards the centre.
        float const fAngle = fR2 * 2.0f * std::numbers::pi_v<float> - std::numbers::pi_v<float>;
        // The offset lies in the node's own XZ plane, so on a tilted node the points tilt with it.
        rxPoint += xOrientation.Transform(Tolva_Vector_3(fDistance * std::sin(fAngle), 0.0f, fDistance * std::cos(fAngle)));
    }
    if ((rxNode.GetOptions() & Tolva_ServerNode_GS2Node::kuOptionFollowSurface) != 0)
    {
        Tolva_Vector_3 const xUp = xOrientation.GetColumn(1);
        float fDistance = 0.0f;
        Tolva_Vector_3 xNormal;
        // When the test finds no surface the point stays at the height it has.
        if (Kovo_Behaviour_GS2Actor::FollowSurfaceTest(rxPoint, xUp, fDistance, xNormal))
            rxPoint += xUp * fDistance;
    }
}

// ---------------------------------------------------------------------------
// Node behaviour.

Kovo_Behaviour_GS2Node::~Kovo_Behaviour_GS2Node() = default;

// Null or parameters of another type leave the current settings as they are. The type ID check is
// what makes the static_cast below valid.
void Kovo_Behaviour_GS2Node::HandleParams(Kovo_BehaviourParams const* pxParams)
{
    if (!pxParams || !pxParams->IsBaseOrDerivativeOf(Kovo_BehaviourParams_GS2Node::kuTypeID))
        return;
    auto const* pxRecord = static_cast<Kovo_BehaviourParams_GS2Node const*>(pxParams);
    m_bStopAtNode = pxRecord->m_bStopAtNode;
    m_bNodePhysicsType = pxRecord->m_bNodePhysicsType;
    m_uAnimTemplate = pxRecord->m_uAnimTemplate;
    m_iExitCondition = pxRecord->m_iExitCondition;
    m_uAnimSequence = pxRecord->m_uAnimSequence;
    m_iSequenceOption = pxRecord->m_iSequenceOption;
    float const fMin = pxRecord->m_fMinTime;
    // With times 2 and 5 and a draw of 0.5 the timer is 3.5. A maximum below the minimum gives a
    // span of 0, so times 4 and 1 give 4 whatever the draw. The draw is taken for other exit
    // conditions too.
    m_fTimer = fMin + GetRandomGenerator().GetUnitFloat() * (std::max(fMin, pxRecord->m_fMaxTime) - fMin);
    SetUpdateOnFinish(pxRecord->GetUpdateOnFinish());
}

// Reads the settings stored by HandleParams, both for the physics type and for the choice of the
// first state, so those have to be in place before.
bool Kovo_Behaviour_GS2Node::Activate()
{
    if (!Kovo_Behaviour::Activate())
        return false;
    if (!GetGSActorBehaviour())
    {
        SetFailed(true);
        return false;
    }
    if (HoldsPhysicsType())
        GetBrain().PushOwnerPhysicsObjectType(kiNodePhysicsType);
    // Without a stop the behaviour is finished as soon as it is active: no pose is set, no
    // animation is played and no exit condition is prepared.
    SwitchToState(m_bStopAtNode ? STATE_AT_NODE : STATE_DONE);
    return true;
}

// Going to STATE_NONE stops the animation if the owner is still at the node, and takes back the
// finished flag if the state was done.
void Kovo_Behaviour_GS2Node::Deactivate()
{
    if (HoldsPhysicsType())
        GetBrain().PopOwnerPhysicsObjectType();
    SwitchToState(STATE_NONE);
    Kovo_Behaviour::Deactivate();
}

void Kovo_Behaviour_GS2Node::Pause()
{
    Kovo_Behaviour::Pause();
    if (IsActive() && HoldsPhysicsType())
        GetBrain().PopOwnerPhysicsObjectType();
}

void Kovo_Behaviour_GS2Node::Unpause()
{
    Kovo_Behaviour::Unpause();
    if (IsActive() && HoldsPhysicsType() && GetGSActorBehaviour())
        GetBrain().PushOwnerPhysicsObjectType(kiNodePhysicsType);
}

bool Kovo_Behaviour_GS2Node::HandleMessage(Tolva_Message const* pxMessage)
{
    using namespace Kovo_Behaviour_GS2Node_Local;
    switch (pxMessage->usMsgID)
    {
    case kusAnimChange:
    {
        Kovo_Msg_GS2_Anim_Change xPayload{};
        // A missing or short payload still counts as handled; the size has to be checked before
        // the copy reads that many bytes.
        if (!pxMessage->pData || pxMessage->uDataSize < sizeof xPayload)
            return true;
        std::memcpy(&xPayload, pxMessage->pData, sizeof xPayload);
        // The new hash is kept because an exit that waits for a started template asks after
        // m_uAnimTemplate, and so waits for the replacement.
        m_uAnimTemplate = xPayload.m_uAnimationHash;
        GetBrain().PlayAnimTemplate(m_uAnimTemplate, true, kxUnsetPosition, Tolva_Matrix_3x3());
        return true;
    }
    case kusExitGamescene:
    {
        // A repeated exit message must not set the velocity again or toggle the finished flag.
        if (m_iState == STATE_DONE)
            return true;
        // The first payload byte is the momentum flag; an empty payload means the momentum is not
        // kept.
        bool const bKeepMomentum = pxMessage->pData && pxMessage->uDataSize >= 1 &&
                                   *static_cast<unsigned char const*>(pxMessage->pData) != 0;
        Tolva_Vector_3 xVelocity;
        // The velocity has to be taken before the switch to done, because leaving the node state
        // stops the template and sequence it comes from. It is turned by the owner's orientation
        // before it is handed back as the owner's velocity.
        if (bKeepMomentum && GetBrain().GetAnimVelocity(xVelocity))
        {
            Tolva_Matrix_3x3 xOrientation;
            GetBrain().GetOrientation(xOrientation);
            GetBrain().SetVelocity(xOrientation.Transform(xVelocity), Kovo_Brain::s_xStandardSetParams);
        }
        SwitchToState(STATE_DONE);
        return true;
    }
    default:
        return false;
    }
}

// Leaves the old state first, then enters the new one. Entering the node state can fail half-way,
// and then the method calls itself with STATE_DONE.
void Kovo_Behaviour_GS2Node::SwitchToState(int iState)
{
    using namespace Kovo_Behaviour_GS2Node_Local;
    if (m_iState == STATE_DONE)
        SetFinished(false);
    else if (m_iState == STATE_AT_NODE)
    {
        ShutdownExitConditions();
        GetBrain().StopCurrentAnimTemplate();
        GetBrain().StopCurrentAnimSequence();
    }
    // Set before the entry work, so that a nested switch to done sees STATE_AT_NODE as the old
    // state and stops whatever has been started.
    m_iState = iState;
    if (iState == STATE_DONE)
    {
        SetFinished(true);
        return;
    }
    if (iState != STATE_AT_NODE)
        return;

    Kovo_Behaviour_GS2Actor const* pxActor = GetGSActorBehaviour();
    Tolva_ServerNode_GS2Node const* pxNode = pxActor ? FindGS2Node(pxActor->GetCurrentObject()) : nullptr;
    if (!pxNode)
    {
        SetFailed(true);
        SwitchToState(STATE_DONE);
        return;
    }
    Kovo_Brain& rxBrain = GetBrain();
    Tolva_Matrix_3x3 xOrientation;
    pxNode->GetOrientation(xOrientation);
    rxBrain.SetOrientation(xOrientation, kxNodeSetParams);
    rxBrain.SetLookDirection(xOrientation.GetColumn(2), kxNodeSetParams);
    // Called for both values of the bit, so a node without it switches the collisions off rather
    // than leaving them as they were.
    rxBrain.EnableOwnerPhysicsCollisions((pxNode->GetOptions() & Tolva_ServerNode_GS2Node::kuOptionCollisions) != 0);
    // A template takes precedence: when both are set, the sequence is not played.
    if (m_uAnimTemplate != kuNoTemplate)
    {
        rxBrain.PlayAnimTemplate(m_uAnimTemplate, true, kxUnsetPosition, Tolva_Matrix_3x3());
        m_bTemplateStarted = true;
    }
    else if (m_uAnimSequence != 0)
    {
        // A sequence the owner already plays goes on rather than restarting.
        if (rxBrain.AnimSequenceIsFinished(m_uAnimSequence))
            rxBrain.PlayAnimSequence(m_uAnimSequence, m_iSequenceOption);
        // Set also when the sequence was already running and was left alone, so that an animation
        // exit waits for it all the same.
        m_bSequenceStarted = true;
    }
    // Comes after the animation start; on failure the nested switch stops that animation again.
    if (!InitialiseExitConditions())
    {
        SetFailed(true);
        SwitchToState(STATE_DONE);
    }
}

// The remaining timeslice is the whole step if the behaviour was finished or failed beforehand,
// and 0 if it was still at work, even in the update in which its exit condition comes true.
void Kovo_Behaviour_GS2Node::PerFrameUpdate(float fTimeStep)
{
    Kovo_Behaviour::PerFrameUpdate(fTimeStep);
    m_fRemainingTimeslice = fTimeStep;
    if (IsFinished() || HasFailed())
        return;
    if (m_iState == STATE_AT_NODE && UpdateExitConditions(fTimeStep))
        SwitchToState(STATE_DONE);
    m_fRemainingTimeslice = 0.0f;
}

// Only the free link exit needs preparing: it looks for a link the actor already wants, first on
// its route and then among its preferred links. False means the condition is unknown or the node
// is missing, and SwitchToState turns that into a failure.
bool Kovo_Behaviour_GS2Node::InitialiseExitConditions()
{
    using namespace Kovo_Behaviour_GS2Node_Local;
    switch (m_iExitCondition)
    {
    case EXIT_NEVER:
    case EXIT_TIMER:
    case EXIT_ANIMATION_FINISHED:
        return true;
    case EXIT_FREE_LINK:
        break;
    default:
        return false;
    }
    Kovo_Behaviour_GS2Actor* pxActor = GetGSActorBehaviour();
    Tolva_ServerNode_GS2Node const* pxNode = pxActor ? FindGS2Node(pxActor->GetCurrentObject()) : nullptr;
    if (!pxNode)
        return false;
    m_uNextLink = kuNoGuid;
    // The route has to continue from this node. With links 12 and 15 here, a route of 12, 40 gives
    // link 12 and leaves 40 for later; a route that starts with 40 does not fit and is dropped
    // whole.
    if (Tolva_ListElt<unsigned int> const* pxFirst = pxActor->GetRoute().GetHead())
    {
        if (IsLinkOf(*pxNode, pxFirst->m_xData))
        {
            // Copied before the pop, because pxFirst points into the route.
            m_uNextLink = pxFirst->m_xData;
            pxActor->PopRouteFront();
            return true;
        }
        pxActor->ClearRoute();
    }
    // The first preferred link that leaves this node wins, and it stays in the list. If none does,
    // m_uNextLink remains kuNoGuid and UpdateExitConditions picks a free link at random.
    for (Tolva_ListElt<unsigned int> const* pxElt = pxActor->GetPreferredLinks().GetHead(); pxElt; pxElt = pxElt->m_pNext)
        if (IsLinkOf(*pxNode, pxElt->m_xData))
        {
            m_uNextLink = pxElt->m_xData;
            break;
        }
    return true;
}

// True means the stay at the node is over, which includes the case where the link turned out to be
// broken.
bool Kovo_Behaviour_GS2Node::UpdateExitConditions(float fTimeStep)
{
    switch (m_iExitCondition)
    {
    case EXIT_NEVER:
        return false;
    case EXIT_TIMER:
        // A timer of 0.05 with steps of 0.02 goes to 0.03, 0.01 and -0.01 and ends in the third
        // update; a timer of 0 ends in the first.
        m_fTimer -= fTimeStep;
        return m_fTimer <= 0.0f;
    case EXIT_ANIMATION_FINISHED:
        if (m_bTemplateStarted)
            return GetBrain().AnimTemplateIsFinished(m_uAnimTemplate);
        if (m_bSequenceStarted)
            return GetBrain().AnimSequenceIsFinished(m_uAnimSequence);
        // With neither a template nor a sequence started there is nothing to finish, so the owner
        // stays until something else ends the behaviour.
        return false;
    case EXIT_FREE_LINK:
    {
        // No link is settled yet, so the free ones are looked up anew in each update. A successful
        // search without a result means wait; a failed search drops to the failure below.
        if (m_uNextLink == kuNoGuid)
        {
            unsigned int uLink = kuNoGuid;
            if (GetLinkToNextFreeNode(uLink))
            {
                m_uNextLink = uLink;
                return uLink != kuNoGuid;
            }
        }
        else
        {
            // A link taken from the route or the preferred list is kept: the owner waits for its
            // end node even while other links are free.
            Tolva_ServerNode_GS2Spline const* pxSpline = FindGS2Spline(m_uNextLink);
            if (Tolva_ServerNode_GS2Node const* pxEnd = pxSpline ? FindGS2Node(pxSpline->GetEndNodeGuid()) : nullptr)
                return !pxEnd->IsOccupied() && pxEnd->GetNumOnTheirWay() == 0;
        }
        // The guid is cleared so that GetNextGamesceneEntityGuid does not name a link that leads
        // nowhere.
        m_uNextLink = kuNoGuid;
        SetFailed(true);
        return true;
    }
    default:
        return true;
    }
}

// Collects the links that can be used now and draws one of them, each with the same chance if the
// generator is uniform.
bool Kovo_Behaviour_GS2Node::GetLinkToNextFreeNode(unsigned int& ruLinkGuid) const
{
    using namespace Kovo_Behaviour_GS2Node_Local;
    ruLinkGuid = kuNoGuid;
    Kovo_Behaviour_GS2Actor const* pxActor = GetGSActorBehaviour();
    Tolva_ServerNode_GS2Node const* pxNode = pxActor ? FindGS2Node(pxActor->GetCurrentObject()) : nullptr;
    if (!pxNode)
        return false;
    unsigned int auFree[kuMaxLinks];
    unsigned int uCount = 0;
    unsigned int const uLinks = std::min(pxNode->GetNumLinks(), kuMaxLinks);
    for (unsigned int u = 0; u < uLinks; ++u)
    {
        Tolva_ServerNode_GS2Spline const* pxSpline = FindGS2Spline(pxNode->GetLinkGuid(u));
        Tolva_ServerNode_GS2Node const* pxEnd = pxSpline ? FindGS2Node(pxSpline->GetEndNodeGuid()) : nullptr;
        // One link without a spline or end node fails the whole search, even if free links were
        // found before it.
        if (!pxEnd)
            return false;
        if (pxSpline->IsAvailable() && pxEnd->IsAvailable())
            auFree[uCount++] = pxSpline->GetGuid();
    }
    // The check keeps an empty range away from the generator; the result then stays kuNoGuid, and
    // the true below tells "none free" from "broken".
    if (uCount != 0)
        ruLinkGuid = auFree[GetRandomGenerator().GetIntBelow(uCount)];
    return true;
}

// ReadFromChunkStream takes the fields in this same order, so a change here needs a new version
// number and a matching condition there.
void Kovo_Behaviour_GS2Node::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Kovo_Behaviour::WriteToChunkStream(rxStream);
    rxStream << m_iState << m_bStopAtNode << m_bNodePhysicsType << m_uAnimTemplate << m_iExitCondition << m_fTimer
             << m_uNextLink << m_uAnimSequence << m_bTemplateStarted << m_bSequenceStarted << m_iSequenceOption;
}

bool Kovo_Behaviour_GS2Node::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (Kovo_GS2RecordStart const eStart = Kovo_GS2_StartSaveRecord(*this, rxStream, 0, kuRecordVersion, uVersion);
        eStart != Kovo_GS2RecordStart::READ_ON)
        return eStart == Kovo_GS2RecordStart::NOTHING_MORE;
    Tolva_RecordReader xIn(rxStream);
    // Values a record may lack start from the current members, so an older record leaves those
    // unchanged; the physics switch is the exception and becomes false for version 0.
    int iState = 0, iExit = 0, iOption = m_iSequenceOption;
    bool bStop = false, bPhysics = false, bTemplateStarted = m_bTemplateStarted, bSequenceStarted = m_bSequenceStarted;
    unsigned int uTemplate = 0, uNext = 0, uSequence = m_uAnimSequence;
    float fTimer = 0.0f;
    // Reading stops at the first failure. A version 2 record, for example, supplies the physics
    // switch and the sequence but neither the started flags nor the sequence option.
    if (!xIn.Read(iState) || !xIn.ReadBool(bStop) || (uVersion >= 1 && !xIn.ReadBool(bPhysics)) || !xIn.Read(uTemplate) ||
        !xIn.Read(iExit) || !xIn.Read(fTimer) || !xIn.Read(uNext) || (uVersion >= 2 && !xIn.Read(uSequence)) ||
        (uVersion >= 3 && (!xIn.ReadBool(bTemplateStarted) || !xIn.ReadBool(bSequenceStarted))) ||
        (uVersion >= 4 && !xIn.Read(iOption)))
        return false;
    // Assigned after all reads have succeeded, so a cut-off record changes none of these members.
    // The state is set directly and not through SwitchToState, which would play the animation and
    // choose the link again.
    m_iState = iState;
    m_bStopAtNode = bStop;
    m_bNodePhysicsType = bPhysics;
    m_uAnimTemplate = uTemplate;
    m_iExitCondition = iExit;
    m_fTimer = fTimer;
    m_uNextLink = uNext;
    m_uAnimSequence = uSequence;
    m_bTemplateStarted = bTemplateStarted;
    m_bSequenceStarted = bSequenceStarted;
    m_iSequenceOption = iOption;
    return true;
}

// ---------------------------------------------------------------------------
// Attractor en-route behaviour.

Kovo_Behaviour_GS2AttractorEnRoute::~Kovo_Behaviour_GS2AttractorEnRoute() = default;

void Kovo_Behaviour_GS2AttractorEnRoute::HandleParams(Kovo_BehaviourParams const* pxParams)
{
    if (!pxParams || !pxParams->IsBaseOrDerivativeOf(Kovo_BehaviourParams_GS2AttractorEnRoute::kuTypeID))
        return;
    auto const* pxRecord = static_cast<Kovo_BehaviourParams_GS2AttractorEnRoute const*>(pxParams);
    m_fApproachRadius = pxRecord->m_fApproachRadius;
    m_iAttempts = pxRecord->m_iAttempts;
    SetUpdateOnFinish(pxRecord->GetUpdateOnFinish());
}

bool Kovo_Behaviour_GS2AttractorEnRoute::Activate()
{
    if (!Kovo_Behaviour::Activate())
        return false;
    if (!GetGSActorBehaviour())
    {
        SetFailed(true);
        return false;
    }
    SwitchToState(STATE_EN_ROUTE);
    return true;
}

// Leaving the en-route state destroys the movement child, so none outlives the behaviour's
// activity.
void Kovo_Behaviour_GS2AttractorEnRoute::Deactivate()
{
    SwitchToState(STATE_DONE);
    Kovo_Behaviour::Deactivate();
}

// Switching from en route to en route is the way to retry: the old movement child is destroyed,
// then StartMoving picks a new point and creates another.
void Kovo_Behaviour_GS2AttractorEnRoute::SwitchToState(int iState)
{
    if (m_iState == STATE_DONE)
        SetFinished(false);
    else if (m_iState == STATE_EN_ROUTE)
        DestroyChildWithType(kuMovementType, true, false);
    m_iState = iState;
    if (iState == STATE_DONE)
        SetFinished(true);
    else if (iState == STATE_EN_ROUTE)
        StartMoving();
}

// Reports no error itself. If it returns early there is no movement child, and PerFrameUpdate
// reacts to that.
void Kovo_Behaviour_GS2AttractorEnRoute::StartMoving()
{
    Kovo_Behaviour_GS2Actor const* pxActor = GetGSActorBehaviour();
    Tolva_ServerNode_GS2Attractor const* pxAttractor = pxActor ? FindGS2Attractor(pxActor->GetCurrentObject()) : nullptr;
    if (!pxAttractor)
        return;
    // The point is kept in a member because PerFrameUpdate teleports the owner there if walking
    // fails.
    Kovo_GS2_PickPointNearNode(*pxAttractor, m_fApproachRadius, GetRandomGenerator(), m_xTarget);
    Kovo_Behaviour* pxChild = CreateChildWithType(kuMovementType, nullptr, true);
    if (!pxChild || !pxChild->IsBaseOrDerivativeOf(kuMovementType))
        return;
    auto* pxMovement = static_cast<Kovo_Behaviour_Movement*>(pxChild);
    if ((pxAttractor->GetOptions() & Tolva_ServerNode_GS2Node::kuOptionUseArrivalRange) != 0)
        pxMovement->SetArrivalRange(pxAttractor->GetArrivalRange());
    Tolva_Matrix_3x3 xOrientation;
    pxAttractor->GetOrientation(xOrientation);
    if (pxMovement->FindPathToWithOri(m_xTarget, xOrientation, false))
        pxMovement->StartPathTraversal();
}

// While the movement child has not failed, its end decides the end of this behaviour; the rest
// handles a failed or absent child.
void Kovo_Behaviour_GS2AttractorEnRoute::PerFrameUpdate(float fTimeStep)
{
    Kovo_Behaviour::PerFrameUpdate(fTimeStep);
    if (m_iState != STATE_EN_ROUTE || IsFinished() || HasFailed())
        return;
    Kovo_Behaviour const* pxChild = GetChildWithType(this, kuMovementType, false);
    if (pxChild && !pxChild->HasFailed())
    {
        if (pxChild->IsFinished())
            SwitchToState(STATE_DONE);
        return;
    }
    // Attempts of 0 or below never run out: the path is tried until it works.
    if (pxChild && --m_iAttempts != 0)
    {
        SwitchToState(STATE_EN_ROUTE);
        return;
    }
    Kovo_Behaviour_GS2Actor const* pxActor = GetGSActorBehaviour();
    Tolva_ServerNode_GS2Attractor const* pxAttractor = pxActor ? FindGS2Attractor(pxActor->GetCurrentObject()) : nullptr;
    if (!pxAttractor)
    {
        SetFailed(true);
        SwitchToState(STATE_DONE);
        return;
    }
    Tolva_Matrix_3x3 xOrientation;
    pxAttractor->GetOrientation(xOrientation);
    GetBrain().TeleportTo(m_xTarget, xOrientation, true);
    SwitchToState(STATE_DONE);
}

void Kovo_Behaviour_GS2AttractorEnRoute::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Kovo_Behaviour::WriteToChunkStream(rxStream);
    rxStream << m_iState << m_fApproachRadius << m_xTarget.x << m_xTarget.y << m_xTarget.z << m_iAttempts;
}

bool Kovo_Behaviour_GS2AttractorEnRoute::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (Kovo_GS2RecordStart const eStart = Kovo_GS2_StartSaveRecord(*this, rxStream, 0, kuRecordVersion, uVersion);
        eStart != Kovo_GS2RecordStart::READ_ON)
        return eStart == Kovo_GS2RecordStart::NOTHING_MORE;
    // The members of this class keep their current values for these versions.
    if (uVersion < 3)
        return true;
    Tolva_RecordReader xIn(rxStream);
    int iState = 0, iAttempts = m_iAttempts;
    float fRadius = 0.0f;
    Tolva_Vector_3 xTarget;
    // Skips the 4 bytes that version 3 has between state and radius; the attempts exist from
    // version 5, and older records keep the current number.
    if (!xIn.Read(iState) || (uVersion == 3 && !xIn.Skip(4)) || !xIn.Read(fRadius) || !xIn.Read(xTarget.x) ||
        !xIn.Read(xTarget.y) || !xIn.Read(xTarget.z) || (uVersion >= 5 && !xIn.Read(iAttempts)))
        return false;
    m_iState = iState;
    m_fApproachRadius = fRadius;
    m_xTarget = xTarget;
    m_iAttempts = iAttempts;
    return true;
}
