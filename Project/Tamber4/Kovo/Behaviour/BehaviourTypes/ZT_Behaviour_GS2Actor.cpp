/*
 * Runs an actor through a gamescene made of nodes joined by splines, and keeps the network it uses
 * marked with its guid. TraverseStructure collects everything connected to a node, and
 * SetOccupierGuid writes the holder onto what was collected. Messages and state changes claim or
 * free that network, while ChooseLinkToTake picks the spline by which the actor leaves a node. The
 * visited flags used by the walk live on the nodes and splines themselves, so all walks share them
 * and one must end before another begins.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_GS2Actor.h"

#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate.h"
#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate_System.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Node.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Spline.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_LocationPatrol.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_BehaviourPayloads.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_PayloadReading.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cmath>

namespace ZT_Behaviour_GS2Actor_Local
{
namespace
{

ZT_ServerNode_GS2Node* FindNode(unsigned int uGuid) { return ZT_ServerNode_GS2Node::GetList().FindEntity(uGuid, true); }
ZT_ServerNode_GS2Spline* FindSpline(unsigned int uGuid) { return ZT_ServerNode_GS2Spline::GetList().FindEntity(uGuid, true); }

// The size is a minimum, so a longer payload is accepted. On false, rxOut keeps what the caller
// put in it.
template <class T>
bool ReadPayload(Tolva_Message const* pxMessage, T& rxOut)
{
    if (!pxMessage->pData || pxMessage->uDataSize < sizeof(T))
        return false;
    Tolva_StaticMessage_PayloadReading::FromPayload(pxMessage->pData, rxOut);
    return true;
}

// Queues a node reached over a spline once.
void Reach(ZT_ServerNode_GS2Spline& rxSpline, unsigned int uNodeGuid, std::vector<ZT_ServerNode_GS2Node*>& rxQueue)
{
    // Marked even when the far node cannot be found, so the spline is not listed a second time
    // from its other end.
    rxSpline.SetVisited(true);
    ZT_ServerNode_GS2Node* pxNode = FindNode(uNodeGuid);
    if (pxNode && !pxNode->IsVisited())
        rxQueue.push_back(pxNode);
}
} // namespace
} // namespace ZT_Behaviour_GS2Actor_Local

// The cast gives null under a brain of another kind, so the pointer is tested before use.
ZT_Behaviour_GS2Actor::ZT_Behaviour_GS2Actor(Kovo_Brain& rxBrain)
    : Kovo_Behaviour_GS2Actor(rxBrain), m_pxProjectBrain(dynamic_cast<Kovo_Project_Brain*>(&rxBrain))
{
}

ZT_Behaviour_GS2Actor::~ZT_Behaviour_GS2Actor() = default;

// ---------------------------------------------------------------------------
// Occupation.

void ZT_Behaviour_GS2Actor::TraverseStructure(unsigned int uNodeGuid, Network& rxOut)
{
    using namespace ZT_Behaviour_GS2Actor_Local;
    rxOut.m_xNodes.clear();
    rxOut.m_xSplines.clear();
    // Flags left by the previous walk would hide parts of this network, so every node and spline
    // is reset first.
    for (Tolva_EntityHashTable_ConstIt<ZT_ServerNode_GS2Node> xIt(ZT_ServerNode_GS2Node::GetList(), false); xIt.GetCurrent(); xIt.Next())
        xIt.GetCurrent()->SetVisited(false);
    for (Tolva_EntityHashTable_ConstIt<ZT_ServerNode_GS2Spline> xIt(ZT_ServerNode_GS2Spline::GetList(), false); xIt.GetCurrent(); xIt.Next())
        xIt.GetCurrent()->SetVisited(false);
    // An unknown start node leaves both lists empty, and SetOccupierGuid then changes nothing and
    // returns 0.
    ZT_ServerNode_GS2Node* pxStart = FindNode(uNodeGuid);
    if (!pxStart)
        return;
    std::vector<ZT_ServerNode_GS2Node*> xQueue{pxStart};
    // Walks by index because Reach appends to the vector during the loop. The reference below is
    // to the node itself, not to a vector element, so a reallocation does not harm it.
    for (std::size_t uAt = 0; uAt < xQueue.size(); ++uAt)
    {
        ZT_ServerNode_GS2Node& rxNode = *xQueue[uAt];
        // A node queued twice before its turn is taken once.
        if (rxNode.IsVisited())
            continue;
        rxOut.m_xNodes.push_back(&rxNode);
        unsigned int const uLinks = rxNode.GetNumLinks();
        for (unsigned int u = 0; u < uLinks; ++u)
        {
            ZT_ServerNode_GS2Spline* pxSpline = FindSpline(rxNode.GetLinkGuid(u));
            if (!pxSpline || pxSpline->IsVisited())
                continue;
            rxOut.m_xSplines.push_back(pxSpline);
            Reach(*pxSpline, pxSpline->GetEndNodeGuid(), xQueue);
        }
        unsigned int const uGuid = rxNode.GetGuid();
        // A node lists only the links it owns, so splines that end here are searched for
        // separately. With one spline from A to B, a walk from B finds A only through this pass,
        // which makes the result the same from any node of the network.
        for (Tolva_EntityHashTable_ConstIt<ZT_ServerNode_GS2Spline> xIt(ZT_ServerNode_GS2Spline::GetList(), true); xIt.GetCurrent(); xIt.Next())
        {
            ZT_ServerNode_GS2Spline* pxSpline = xIt.GetCurrent();
            if (pxSpline->IsVisited() || pxSpline->GetEndNodeGuid() != uGuid)
                continue;
            rxOut.m_xSplines.push_back(pxSpline);
            Reach(*pxSpline, pxSpline->GetStartNodeGuid(), xQueue);
        }
        // Set after the links are done, so a spline that leads back to its own node queues it
        // again; the test at the top of the loop then drops it.
        rxNode.SetVisited(true);
    }
}

unsigned int ZT_Behaviour_GS2Actor::SetOccupierGuid(unsigned int uOccupier, unsigned int uNodeGuid)
{
    Network xNetwork;
    TraverseStructure(uNodeGuid, xNetwork);
    // A claim takes pieces that are free or already its own: for actor 12, holders none, 12 and 40
    // become 12, 12 and 40. A release, with kuNoGuid as occupier, clears every piece whoever holds
    // it.
    auto const bTakes = [uOccupier](unsigned int uCurrent) {
        return uCurrent == uOccupier || uCurrent == kuNoGuid || uOccupier == kuNoGuid;
    };
    for (ZT_ServerNode_GS2Node* pxNode : xNetwork.m_xNodes)
        if (bTakes(pxNode->GetOccupierGuid()))
            pxNode->SetOccupierGuid(uOccupier);
    for (ZT_ServerNode_GS2Spline* pxSpline : xNetwork.m_xSplines)
        if (bTakes(pxSpline->GetNetworkOccupierGuid()))
            pxSpline->SetNetworkOccupierGuid(uOccupier);
    // Counts the pieces found, not those whose holder changed.
    return static_cast<unsigned int>(xNetwork.m_xNodes.size() + xNetwork.m_xSplines.size());
}

void ZT_Behaviour_GS2Actor::SetNetworkOccupied(unsigned int uActor, unsigned int uNodeGuid)
{
    // Only a claim without a node is dropped here.
    if (uActor == kuNoGuid || uNodeGuid != kuNoGuid)
        SetOccupierGuid(uActor, uNodeGuid);
}

void ZT_Behaviour_GS2Actor::FreeCurrentNetwork()
{
    using namespace ZT_Behaviour_GS2Actor_Local;
    // The actor may stand on a node or on a spline. A walk starts from a node, so a spline is
    // freed through its end node, which belongs to the same network.
    unsigned int const uCurrent = GetCurrentObject();
    if (FindNode(uCurrent))
        SetNetworkUnoccupied(uCurrent);
    else if (ZT_ServerNode_GS2Spline const* pxSpline = FindSpline(uCurrent))
        SetNetworkUnoccupied(pxSpline->GetEndNodeGuid());
}

// ---------------------------------------------------------------------------
// Life cycle and messages.

void ZT_Behaviour_GS2Actor::Deactivate()
{
    // The network is found through GetCurrentObject, so it is freed before the base deactivation
    // can change the state.
    FreeCurrentNetwork();
    Kovo_Behaviour_GS2Actor::Deactivate();
}

void ZT_Behaviour_GS2Actor::Pause()
{
    if (Kovo_Behaviour* pxChild = GetFirstChild())
        pxChild->DoRequestTerminate();
    // Pausing ends the scene instead of holding it: STATE_FINISHED with kuNoGuid is the pair on
    // which EnterState frees the network.
    SwitchToState(STATE_FINISHED, kuNoGuid);
    SetFlag(kuFlagPaused, true);
}

bool ZT_Behaviour_GS2Actor::CanPause() const
{
    // Reaction 0 means that none is running, and so does a missing project brain. During a
    // reaction the child must be ready to be terminated before a pause is allowed.
    bool const bReacting = m_pxProjectBrain && m_pxProjectBrain->GetReactionMap().GetCurrentReactionID() != 0;
    if (!bReacting)
        return true;
    Kovo_Behaviour const* pxChild = GetFirstChild();
    return !pxChild || pxChild->DoCanBeTerminated();
}

bool ZT_Behaviour_GS2Actor::HandleMessage(Tolva_Message const* pxMessage)
{
    using namespace ZT_Behaviour_GS2Actor_Local;
    switch (pxMessage->usMsgID)
    {
    case kusMsgLeaveNode:
    case kusMsgExitGamescene:
        // While an actor plays an animation sequence, the request to leave is consumed here and
        // does not reach the base.
        if (GetBrain().IsPlayingAnimSequence() && GetBrain().GetOwnerClassification() == ZT_ServerEntity_Actor::kusClassID)
            return true;
        break;
    case kusMsgUseNode:
    {
        Kovo_Msg_GS2_Use_Node xPayload{};
        // The network is claimed before the base handles the message. A payload that is too short
        // claims nothing, but the base still gets the message.
        if (ReadPayload(pxMessage, xPayload))
            SetNetworkOccupied(GetBrain().GetOwnerGuid(), xPayload.m_uNodeGuid);
        break;
    }
    case kusMsgAttract:
    {
        unsigned int uGuid = kuNoGuid;
        // In other states, or with a short payload, the message is consumed without effect.
        if ((GetState() == STATE_NONE || GetState() == STATE_ON_LINK) && ReadPayload(pxMessage, uGuid))
        {
            // Drawn off a link, the actor leaves the network it held for
            // good: nothing else would free it.
            FreeCurrentNetwork();
            SwitchToState(STATE_MOVING_TO_ATTRACTOR, uGuid);
        }
        return true;
    }
    case kusMsgEndScene:
        return HandleEndScene();
    default:
        break;
    }
    return Kovo_Behaviour_GS2Actor::HandleMessage(pxMessage);
}

bool ZT_Behaviour_GS2Actor::HandleEndScene()
{
    Kovo_Gamescene_AnimTemplate const* pxTemplate =
        Kovo_Gamescene_AnimTemplate_System::GetAnimTemplateByID(GetBrain().GetAnimTemplateData().m_uTemplateID);
    bool const bExit = pxTemplate && pxTemplate->GetExitEntry();
    bool const bFirst = pxTemplate && pxTemplate->GetFirstEntry();
    // Without a template, or with neither entry, the scene ends at once. With a first entry but no
    // exit entry it goes on and the actor is set to take full damage.
    if (bExit || !bFirst)
        SwitchToState(STATE_FINISHED, kuNoGuid);
    else if (ZT_ServerEntity_Actor* pxActor = ZT_ServerEntity_Actor::FindActor(GetBrain().GetOwnerGuid()))
        pxActor->SetForceFullDamage(true);
    return true;
}

void ZT_Behaviour_GS2Actor::EnterState(int iState, unsigned int uGuid)
{
    // A finish that carries a guid does not free the network here.
    if (iState == STATE_FINISHED && uGuid == kuNoGuid)
        FreeCurrentNetwork();
    // The patrol above remembers the last node the scene reached.
    if (m_pxPatrol && uGuid != kuNoGuid && ZT_Behaviour_GS2Actor_Local::FindNode(uGuid))
        m_pxPatrol->OnGamesceneNodeReached(uGuid);
    Kovo_Behaviour_GS2Actor::EnterState(iState, uGuid);
}

// ---------------------------------------------------------------------------
// Links.

float ZT_Behaviour_GS2Actor::CountedWeight(float fWeight) { return std::isfinite(fWeight) && fWeight > 0.0f ? fWeight : 0.0f; }

// Takes null, so the result of FindSpline can be passed straight in. Only the end node is tested,
// since links are travelled from start to end.
bool ZT_Behaviour_GS2Actor::IsLinkUsable(ZT_ServerNode_GS2Spline const* pxSpline) const
{
    using namespace ZT_Behaviour_GS2Actor_Local;
    if (!pxSpline)
        return false;
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    ZT_ServerNode_GS2Node const* pxEnd = FindNode(pxSpline->GetEndNodeGuid());
    return pxSpline->CanUse(uOwner, false) && pxEnd && pxEnd->IsAvailableForGuid(uOwner);
}

// Tries the forced route, then the preferred links, then a random pick. ruLinkGuid stays kuNoGuid
// unless the result is LINK_CHOSEN.
int ZT_Behaviour_GS2Actor::ChooseLinkToTake(unsigned int uNodeGuid, unsigned int& ruLinkGuid)
{
    using namespace ZT_Behaviour_GS2Actor_Local;
    ruLinkGuid = kuNoGuid;
    ZT_ServerNode_GS2Node const* pxNode = FindNode(uNodeGuid);
    if (!pxNode)
        return LINK_FAILED;
    unsigned int const uLinks = pxNode->GetNumLinks();
    if (uLinks == 0)
        return LINK_NODE_HAS_NONE;
    // The guid must be among this node's own links before its state matters; a usable spline
    // elsewhere in the scene does not count.
    auto const bUsableLink = [&](unsigned int uGuid) {
        for (unsigned int u = 0; u < uLinks; ++u)
            if (pxNode->GetLinkGuid(u) == uGuid)
                return IsLinkUsable(FindSpline(uGuid));
        return false;
    };

    GuidList& rxForced = EditRoute();
    if (Tolva_ListElt<unsigned int>* pxFirst = rxForced.GetHead())
    {
        // Only the head is tried. With route 7, 9, a usable 7 is removed and 9 waits for the next
        // node; an unusable 7 drops the whole route, as 9 was meant to follow it.
        unsigned int const uGuid = pxFirst->m_xData;
        if (bUsableLink(uGuid))
        {
            rxForced.Remove(pxFirst);
            ruLinkGuid = uGuid;
            return LINK_CHOSEN;
        }
        rxForced.Clear();
    }
    GuidList& rxPreferred = EditPreferredLinks();
    // Links that cannot be used here stay in the list for later nodes. The loop returns right
    // after a removal, so the removed element is not read again.
    for (Tolva_ListElt<unsigned int>* pxElt = rxPreferred.GetHead(); pxElt; pxElt = pxElt->m_pNext)
    {
        unsigned int const uGuid = pxElt->m_xData;
        if (bUsableLink(uGuid))
        {
            rxPreferred.Remove(pxElt);
            ruLinkGuid = uGuid;
            return LINK_CHOSEN;
        }
    }

    unsigned int uUsable = 0;
    float fTotal = 0.0f;
    for (unsigned int u = 0; u < uLinks; ++u)
        if (IsLinkUsable(FindSpline(pxNode->GetLinkGuid(u))))
        {
            ++uUsable;
            fTotal += CountedWeight(pxNode->GetLinkWeight(u));
        }
    if (uUsable == 0)
        return LINK_NONE_AVAILABLE;

    Tolva_RandomGenerator& rxRandom = Tolva_Random::s_xSharedGenerator;
    // When no usable link has a counted weight, the even pick below decides instead.
    if ((pxNode->GetOptions() & Tolva_ServerNode_GS2Node::kuOptionWeightedLinks) != 0 && fTotal > 0.0f)
    {
        // With usable weights 1 and 3 the total is 4. A draw of 0.5 gives target 2: the sum 1
        // falls short, the sum 4 reaches it, and the second link is taken.
        float const fTarget = rxRandom.GetUnitFloat() * fTotal;
        float fSum = 0.0f;
        for (unsigned int u = 0; u < uLinks; ++u)
        {
            unsigned int const uGuid = pxNode->GetLinkGuid(u);
            if (!IsLinkUsable(FindSpline(uGuid)))
                continue;
            fSum += CountedWeight(pxNode->GetLinkWeight(u));
            if (fTarget <= fSum)
            {
                ruLinkGuid = uGuid;
                return LINK_CHOSEN;
            }
        }
    }
    // uUsable is at least 1 here, because 0 has already returned.
    unsigned int uPick = rxRandom.GetIntBelow(uUsable);
    for (unsigned int u = 0; u < uLinks; ++u)
    {
        unsigned int const uGuid = pxNode->GetLinkGuid(u);
        // The order of the two tests matters: uPick goes down only for usable links. With links 0
        // to 3, link 1 unusable and a pick of 1, link 0 brings it to 0 and link 2 is chosen.
        if (IsLinkUsable(FindSpline(uGuid)) && uPick-- == 0)
        {
            ruLinkGuid = uGuid;
            return LINK_CHOSEN;
        }
    }
    // Reached only if fewer links are usable now than were counted above.
    return LINK_FAILED;
}
