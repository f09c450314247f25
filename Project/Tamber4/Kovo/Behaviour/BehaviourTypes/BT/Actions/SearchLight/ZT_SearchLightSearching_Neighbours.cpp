/*
 * Gives the search light's searching action its view of the node network, the light and the
 * soldiers who can take over a dead body. Get returns the installed object or the default defined
 * here. GetNode and GetSpline copy network data into plain structs: a node's links are spline
 * guids, and a spline names its end node, so the caller can walk from node to node. The methods
 * that take the light's brain either cast it to the search-light type or find the light by the
 * brain's owner guid, and give a neutral answer when that fails. Nothing is cached between calls.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SearchLight/ZT_SearchLightSearching_Neighbours.h"

#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_SearchLight.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/Gamescene/Kovo_BehaviourParams_GS2.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SearchLight/ZT_ServerEntity_SearchLight.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Spline.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"

namespace ZT_SearchLightSearching_Neighbours_Local
{
namespace
{
ZT_SearchLightSearching_Neighbours s_xDefaultSearching;
// Install replaces null with the default object, so this pointer is never null and Get needs no
// check.
ZT_SearchLightSearching_Neighbours* s_pxSearching = &s_xDefaultSearching;

// A record passes when, of the bits in the mask, 0x100 is set and the others are clear. Flags
// 0x102 pass, since 0x2 lies outside the mask; 0x108 fails, since 0x8 lies inside it.
constexpr unsigned int kuHandOverMask = 0x1C9u;
constexpr unsigned int kuHandOverState = 0x100u;

// Null both for an unknown guid and for a node that is not a spline of this type, so the callers
// need one check for the two cases.
Tolva_ServerNode_GS2Spline* SearchSplineOf(unsigned int uGuid)
{
    return dynamic_cast<Tolva_ServerNode_GS2Spline*>(Tolva_ServerEntity_Node::FindNode(uGuid));
}

ZT_ServerEntity_SearchLight const* LightOf(Kovo_Brain const& rxBrain) { return ZT_ServerEntity_SearchLight::Find(rxBrain.GetOwnerGuid()); }
} // namespace
} // namespace ZT_SearchLightSearching_Neighbours_Local

using namespace ZT_SearchLightSearching_Neighbours_Local;

// The object is not owned and must outlive its installation.
void ZT_SearchLightSearching_Neighbours::Install(ZT_SearchLightSearching_Neighbours* pxNeighbours)
{
    s_pxSearching = pxNeighbours ? pxNeighbours : &s_xDefaultSearching;
}

ZT_SearchLightSearching_Neighbours& ZT_SearchLightSearching_Neighbours::Get() { return *s_pxSearching; }

// False leaves rxOut untouched, with the links of any earlier node still in it, so the result must
// be checked first.
bool ZT_SearchLightSearching_Neighbours::GetNode(unsigned int uGuid, Node& rxOut) const
{
    Tolva_ServerNode_GS2Node const* const pxNode = Tolva_ServerNode_GS2Node::s_xList.FindEntity(uGuid, true);
    if (!pxNode)
        return false;
    rxOut.xPosition = pxNode->GetPosition();
    // Both lists are emptied because the caller may reuse the struct. They are then filled in
    // step, so that afWeights[i] belongs to auLinks[i].
    rxOut.auLinks.clear();
    rxOut.afWeights.clear();
    for (unsigned int u = 0, uCount = pxNode->GetNumLinks(); u < uCount; ++u)
    {
        rxOut.auLinks.push_back(pxNode->GetLinkGuid(u));
        rxOut.afWeights.push_back(pxNode->GetLinkWeight(u));
    }
    // The weights are copied whether or not the node uses them; this flag tells the caller if they
    // count.
    rxOut.bWeighted = (pxNode->GetOptions() & Tolva_ServerNode_GS2Node::kuOptionWeightedLinks) != 0;
    // Reset first, so that a node without wait parameters reports no wait instead of the values of
    // the node read before it.
    rxOut.fMinWait = rxOut.fMaxWait = 0.0f;
    Kovo_BehaviourParams const* pxRecord = pxNode->GetBespokeBTParams();
    // The wait times may sit in the node's own parameter record or in a child of it. A record of
    // another type is swapped for its matching child, which may be null.
    if (pxRecord && !pxRecord->IsBaseOrDerivativeOf(Kovo_BehaviourParams_GS2Node::kuTypeID))
        pxRecord = Kovo_BehaviourParams::GetChildWithType(pxRecord, Kovo_BehaviourParams_GS2Node::kuTypeID, false);
    if (pxRecord)
    {
        // The static cast relies on the type test above: whatever reaches this point is a GS2Node
        // record or derived from one.
        auto const* const pxWait = static_cast<Kovo_BehaviourParams_GS2Node const*>(pxRecord);
        rxOut.fMinWait = pxWait->m_fMinTime;
        rxOut.fMaxWait = pxWait->m_fMaxTime;
    }
    return true;
}

bool ZT_SearchLightSearching_Neighbours::GetSpline(unsigned int uGuid, Spline& rxOut) const
{
    Tolva_ServerNode_GS2Spline const* const pxSpline = SearchSplineOf(uGuid);
    if (!pxSpline)
        return false;
    rxOut.uEndNode = pxSpline->GetEndNodeGuid();
    rxOut.fLength = pxSpline->GetLength();
    rxOut.uNumEvents = pxSpline->GetNumEvents();
    // Both conditions must hold; a spline that is available but reserved for another is still
    // reported, as not usable.
    rxOut.bUsable = pxSpline->IsAvailable() && !pxSpline->IsReservedForOther(1);
    return true;
}

float ZT_SearchLightSearching_Neighbours::GetSplinePosition(unsigned int uSpline, float fTime, Tolva_Vector_3& rxOut) const
{
    Tolva_ServerNode_GS2Spline const* const pxSpline = SearchSplineOf(uSpline);
    if (!pxSpline)
        return 0.0f;
    // The call also gives a rotation, which is dropped here: the beam needs the point alone.
    Tolva_Quat xTurn;
    return pxSpline->GetPositionFromTime(fTime, rxOut, xTurn);
}

float ZT_SearchLightSearching_Neighbours::GetSplineProportion(unsigned int uSpline, float fTime) const
{
    Tolva_ServerNode_GS2Spline const* const pxSpline = SearchSplineOf(uSpline);
    // A spline that cannot be found counts as fully run, unlike the other lookups here, which fall
    // back to 0 or false.
    return pxSpline ? pxSpline->GetProportionFromTime(fTime) : 1.0f;
}

float ZT_SearchLightSearching_Neighbours::GetSplineEventDistance(unsigned int uSpline, unsigned int uIndex) const
{
    Tolva_ServerNode_GS2Spline const* const pxSpline = SearchSplineOf(uSpline);
    return pxSpline ? pxSpline->GetSplineEventDistance(uIndex) : 0.0f;
}

void ZT_SearchLightSearching_Neighbours::SendEvent(unsigned int uGuid, int iEvent)
{
    // Any node entity will do here, splines included, whereas SendSplineEvent needs the spline
    // type because its events are numbered per spline.
    if (Tolva_ServerEntity_Node* const pxNode = Tolva_ServerEntity_Node::FindNode(uGuid))
        pxNode->SendMessagesForEvent(iEvent);
}

void ZT_SearchLightSearching_Neighbours::SendSplineEvent(unsigned int uSpline, unsigned int uIndex)
{
    if (Tolva_ServerNode_GS2Spline* const pxSpline = SearchSplineOf(uSpline))
        pxSpline->SendMessagesForSplineEvent(uIndex);
}

bool ZT_SearchLightSearching_Neighbours::HasLivingOperator(Kovo_Brain const& rxLightBrain) const
{
    ZT_ServerEntity_SearchLight const* const pxLight = LightOf(rxLightBrain);
    // The operator guid is tested before the dead check, so a light nobody operates is not taken
    // for one with a living operator.
    return pxLight && pxLight->GetOperatorGuid() != kuNoGuid && !pxLight->IsAIActorOperatorDead();
}

void ZT_SearchLightSearching_Neighbours::HandOverDeadBody(unsigned int uLight, unsigned int uCandidate)
{
    Kovo_Project_System::GetInvestigationManager().DelegateDeadBodyInvestigation(uLight, uCandidate);
}

// The list is emptied first, so an empty result means that nobody can take over, whatever the
// caller passed in.
void ZT_SearchLightSearching_Neighbours::GetHandOverCandidates(Kovo_Brain const& rxLightBrain, std::vector<unsigned int>& rauOut) const
{
    rauOut.clear();
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    unsigned int const uLight = rxLightBrain.GetOwnerGuid();
    ZT_ProxyEntityData const* const pxLight = rxTable.Find(uLight);
    ZT_ServerEntity_SearchLight const* const pxEntity = LightOf(rxLightBrain);
    // The side comes from the snapshot, the same source as the records it is compared with. The
    // live entity is asked only when the light has no record there, and 0 is used when neither is
    // found.
    unsigned int const uAllegiance = pxLight ? pxLight->m_uAllegiance : pxEntity ? pxEntity->GetAllegianceID() : 0u;
    for (unsigned int u = 0, uCount = rxTable.GetNumRecords(); u < uCount; ++u)
    {
        ZT_ProxyEntityData const* const pxRecord = rxTable.GetRecord(u);
        // All tests must pass: a soldier of the light's side with alert state 0 is listed, one
        // with alert state 1 is not.
        if (!pxRecord || (pxRecord->m_uFlags & kuHandOverMask) != kuHandOverState || pxRecord->m_uGuid == uLight ||
            pxRecord->m_uAllegiance != uAllegiance || pxRecord->m_uAlertState >= 1)
            continue;
        rauOut.push_back(pxRecord->m_uGuid);
    }
}

unsigned int ZT_SearchLightSearching_Neighbours::GetStartNode(Kovo_Brain const& rxLightBrain) const
{
    auto const* const pxBrain = dynamic_cast<ZT_Brain_SearchLight const*>(&rxLightBrain);
    return pxBrain ? pxBrain->GetSearchNodeGuid() : kuNoGuid;
}

bool ZT_SearchLightSearching_Neighbours::IsAlert(Kovo_Brain const& rxLightBrain) const
{
    auto const* const pxBrain = dynamic_cast<ZT_Brain_SearchLight const*>(&rxLightBrain);
    // The alert outlasts the tracking itself: it holds until the timer has come down to 0.
    return pxBrain && (pxBrain->IsTrackingPlayer() || pxBrain->GetTrackingTimer() > 0.0f);
}

Tolva_Vector_3 ZT_SearchLightSearching_Neighbours::GetDeadBodyPosition(Kovo_Brain const& rxLightBrain) const
{
    auto const* const pxBrain = dynamic_cast<ZT_Brain_SearchLight const*>(&rxLightBrain);
    // Another kind of brain yields the origin, which is no sign of a body there.
    return pxBrain ? pxBrain->GetDeadBodyPosition() : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
}

bool ZT_SearchLightSearching_Neighbours::GetBestThreatPosition(Kovo_Brain& rxLightBrain, Tolva_Vector_3& rxOut) const
{
    auto const* const pxBrain = dynamic_cast<ZT_Brain_SearchLight const*>(&rxLightBrain);
    return pxBrain && pxBrain->DetermineBestThreatPosition(rxOut);
}

bool ZT_SearchLightSearching_Neighbours::SetSearchPosition(Kovo_Brain& rxLightBrain, Tolva_Vector_3 const& rxAt)
{
    auto* const pxBrain = dynamic_cast<ZT_Brain_SearchLight*>(&rxLightBrain);
    // Another kind of brain counts as having arrived at once, so a caller waiting for the beam is
    // not held up.
    return !pxBrain || pxBrain->SetCurrentSearchPosition(rxAt);
}
