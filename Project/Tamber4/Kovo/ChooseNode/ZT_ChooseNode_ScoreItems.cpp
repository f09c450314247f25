/*
 * Supplies the game's score items for choosing a node or other object: a factory makes an item by
 * type number, and each item then works on a list of candidates. The object-type item gathers that
 * list from the live entities around a centre. The others judge one candidate at a time in
 * ScoreNode, mostly by answering kfKeep or kfDrop. Items with blackboard variables must run
 * PreScoreInitialise before ScoreNode, since it turns the variables into the positions and raw
 * entity pointers that scoring reads. Those pointers are not owned and are looked up afresh on
 * every PreScoreInitialise, so they must not be kept beyond the pass they were resolved for.
 */
#include "Project/Tamber4/Kovo/ChooseNode/ZT_ChooseNode_ScoreItems.h"

#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Game/Independent/Entity/AnchorPoint/ZT_ServerEntity_AnchorPoint.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_TacticalNode.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_GoalVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_MarkupVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

#include <algorithm>
#include <new>

namespace ZT_ChooseNode_ScoreItems_Local
{
namespace
{
constexpr unsigned int kuNoGuid = 999;

// Makes a field whose value comes from a blackboard variable. The argument only supplies the kind
// of value, so callers pass an empty sample such as a default vector or a default guid pair.
Kovo_MetaValue Variable(Tolva_Any_Type const& rxKind) { return Kovo_MetaValue(rxKind, Kovo_MetaValue::kuBlackboardVariable); }

// Accepts null, so the result of a lookup can be passed straight in, as BuildNodeList does with
// FindNode. The null test has to stay first because the later tests dereference the pointer.
bool IsLive(Tolva_Entity const* pxEntity)
{
    return pxEntity && pxEntity->IsEntityActive() && !pxEntity->IsDestroyed() && !Tolva_Entity_System::IsCurrentlyDestroyingAllEntities();
}

// A candidate without an object yields kuNoGuid instead of a null dereference. The ScoreNode
// methods hand the result to their lookups without testing for a missing object themselves.
unsigned int GuidOf(Kovo_ChooseNode_ObjectData const& rxCandidate)
{
    return rxCandidate.m_pxObject ? rxCandidate.m_pxObject->GetGuid() : kuNoGuid;
}

// Candidates from a list: the live entities within the range, while there is room.
template <class T, class POSITION, class KEEP>
void Gather(Tolva_EntityHashTable<T> const& rxList, float fRange, Tolva_Vector_3 const& rxCentre, Kovo_ChooseNode_ObjectData* pxCandidates,
            unsigned int& ruCount, unsigned int uCapacity, POSITION const& rfnPosition, KEEP const& rfnKeep)
{
    // Written as a negated comparison so that a NaN range is refused along with a negative one. A
    // range of zero passes and admits only entities exactly at the centre.
    if (!(fRange >= 0.0f) || Tolva_Entity_System::IsCurrentlyDestroyingAllEntities())
        return;
    // Comparing squares avoids a root per entity. With a range of 10 the limit is 100: an offset
    // of (6, 0, 8) gives 36 + 64 = 100 and is still kept, as the edge counts as inside.
    float const fRangeSqd = fRange * fRange;
    rxList.ForEach([&](T* pxEntity) {
        // Returning here skips one entity and does not end the walk, so once the list is full the
        // remaining entities are passed over one by one. The capacity test guards the write to
        // pxCandidates below. ruCount is not reset, so new candidates go after those already in
        // the array.
        if (ruCount >= uCapacity || !IsLive(pxEntity) || !rfnKeep(*pxEntity))
            return;
        Tolva_Vector_3 const xPosition = rfnPosition(*pxEntity);
        if ((xPosition - rxCentre).MagnitudeSqd() <= fRangeSqd)
            pxCandidates[ruCount++] = {pxEntity, xPosition, 0.0f};
    });
}

// A guid, alone or with a class word.
bool ResolveGuid(Kovo_MetaValue const& rxMeta, Kovo_Behaviour const& rxBehaviour, unsigned int& ruGuid)
{
    // Fails when the variable does not resolve or holds neither of the two guid kinds, and then
    // leaves ruGuid as it was. The class word of a pair is ignored, so a caller that cares about
    // the entity's class must check it by other means.
    Tolva_Any_Type xValue;
    if (!rxMeta.ResolveToValue(rxBehaviour, xValue, Tolva_Any_Type()))
        return false;
    if (Tolva_GuidAndUserData const* pxPair = xValue.GetValuePointer<Tolva_GuidAndUserData>())
    {
        ruGuid = pxPair->m_uGuid;
        return true;
    }
    Tolva_Guid_Wrapper const* const pxGuid = xValue.GetValuePointer<Tolva_Guid_Wrapper>();
    if (!pxGuid)
        return false;
    ruGuid = pxGuid->m_uGuid;
    return true;
}
} // namespace
} // namespace ZT_ChooseNode_ScoreItems_Local

namespace ZTCN = ZT_ChooseNode_ScoreItems_Local;

// The caller owns the returned item. Null means either an unknown type or a failed allocation, and
// the two cannot be told apart.
Kovo_ChooseNode_ScoreItem* ZT_ChooseNode_CreateScoreItem(unsigned int uType)
{
    using Item = Kovo_ChooseNode_ScoreItem;
    switch (uType)
    {
    case Item::TYPE_NODE_TYPE: return new (std::nothrow) ZT_ChooseNode_ScoreItem_NodeType();
    case Item::TYPE_OBJECT_TYPE: return new (std::nothrow) ZT_ChooseNode_ScoreItem_ObjectType();
    case ZT_ChooseNode_ScoreItem_IsConnectedTo::kuType: return new (std::nothrow) ZT_ChooseNode_ScoreItem_IsConnectedTo();
    case ZT_ChooseNode_ScoreItem_FacesTowards::kuType: return new (std::nothrow) ZT_ChooseNode_ScoreItem_FacesTowards();
    case ZT_ChooseNode_ScoreItem_Coverpoint_DropBodyOk::kuType: return new (std::nothrow) ZT_ChooseNode_ScoreItem_Coverpoint_DropBodyOk();
    case ZT_ChooseNode_ScoreItem_IsDead::kuType: return new (std::nothrow) ZT_ChooseNode_ScoreItem_IsDead();
    case ZT_ChooseNode_ScoreItem_VolumeContains::kuType: return new (std::nothrow) ZT_ChooseNode_ScoreItem_VolumeContains();
    // One class serves both volume types. It is given the type number because its
    // PreScoreInitialise later uses it to pick the list in which the volume is looked up.
    case ZT_ChooseNode_ScoreItem_IsInsideVolume::kuMarkupType:
    case ZT_ChooseNode_ScoreItem_IsInsideVolume::kuGoalType: return new (std::nothrow) ZT_ChooseNode_ScoreItem_IsInsideVolume(uType);
    case ZT_ChooseNode_ScoreItem_IsLowCover::kuType: return new (std::nothrow) ZT_ChooseNode_ScoreItem_IsLowCover();
    case ZT_ChooseNode_ScoreItem_LOSToTarget::kuType: return new (std::nothrow) ZT_ChooseNode_ScoreItem_LOSToTarget();
    default: return nullptr;
    }
}

Kovo_ChooseNode_ScoreItem* ZT_ChooseNode_ScoreItem_NodeType::Clone() const
{
    return new (std::nothrow) ZT_ChooseNode_ScoreItem_NodeType(*this);
}

// ---- Object type -----------------------------------------------------------------

Kovo_ChooseNode_ScoreItem* ZT_ChooseNode_ScoreItem_ObjectType::Clone() const
{
    return new (std::nothrow) ZT_ChooseNode_ScoreItem_ObjectType(*this);
}

// The switches here, in GetMaxObjectCount and in BuildObjectDataList cover the same object types
// and must be kept in step: a type missing from one of them falls through to the framework's
// answer there. Players and AI actors share one class, so the classification alone does not
// separate them.
unsigned short ZT_ChooseNode_ScoreItem_ObjectType::GetObjectClassification() const
{
    switch (m_uObjectType)
    {
    case kuLocationNodes: return Tolva_ServerEntity_Node::kusClassID;
    case kuPlayers:
    case kuAIActors: return ZT_ServerEntity_Actor::kusClassID;
    case kuTacticalNodes: return ZT_ServerEntity_TacticalNode::kusClassID;
    case kuMarkupVolumes: return ZT_ServerEntity_MarkupVolume::kusClassID;
    default: return Kovo_ChooseNode_ScoreItem_ObjectType::GetObjectClassification();
    }
}

// An upper bound, not the number of candidates that will be found. With 2 players and 10 AI actors
// it gives 12 for either kind, while BuildObjectDataList yields at most 2 or 10, and fewer when
// some are out of range or not live.
unsigned int ZT_ChooseNode_ScoreItem_ObjectType::GetMaxObjectCount() const
{
    switch (m_uObjectType)
    {
    case kuLocationNodes: return Tolva_ServerEntity_Node::GetNumNodes();
    case kuPlayers:
    case kuAIActors: return ZT_ServerEntity_Actor::GetList().GetCount();
    case kuTacticalNodes: return ZT_ServerEntity_TacticalNode::GetList().GetCount();
    case kuMarkupVolumes: return ZT_ServerEntity_MarkupVolume::GetList().GetCount();
    default: return Kovo_ChooseNode_ScoreItem_ObjectType::GetMaxObjectCount();
    }
}

void ZT_ChooseNode_ScoreItem_ObjectType::BuildObjectDataList(Kovo_Behaviour const& rxBehaviour, float fRange, Tolva_Vector_3 const& xCentre,
                                                             Kovo_ChooseNode_ObjectData* pxCandidates, unsigned int& ruCount,
                                                             unsigned int uCapacity) const
{
    // Generic so that the actor and tactical-node lists can share it. Markup volumes bring their
    // own function, because their place is that of their shape.
    auto const fnOwnPosition = [](auto const& rxEntity) { return rxEntity.GetPosition(); };
    switch (m_uObjectType)
    {
    case kuLocationNodes:
        BuildNodeList(rxBehaviour, fRange, xCentre, pxCandidates, ruCount, uCapacity);
        return;
    case kuPlayers:
    case kuAIActors:
    {
        // Both kinds walk the same actor list, and this flag is what splits them: an actor is kept
        // when its IsPlayer answer equals the flag.
        bool const bPlayers = m_uObjectType == kuPlayers;
        ZTCN::Gather(ZT_ServerEntity_Actor::GetList(), fRange, xCentre, pxCandidates, ruCount, uCapacity, fnOwnPosition,
               [bPlayers](ZT_ServerEntity_Actor const& rxActor) { return rxActor.IsPlayer() == bPlayers; });
        return;
    }
    case kuTacticalNodes:
        ZTCN::Gather(ZT_ServerEntity_TacticalNode::GetList(), fRange, xCentre, pxCandidates, ruCount, uCapacity, fnOwnPosition,
               [](ZT_ServerEntity_TacticalNode const&) { return true; });
        return;
    case kuMarkupVolumes:
        ZTCN::Gather(ZT_ServerEntity_MarkupVolume::GetList(), fRange, xCentre, pxCandidates, ruCount, uCapacity,
               [](ZT_ServerEntity_MarkupVolume const& rxVolume) { return rxVolume.GetShape().GetPosition(); },
               [](ZT_ServerEntity_MarkupVolume const&) { return true; });
        return;
    default:
        Kovo_ChooseNode_ScoreItem_ObjectType::BuildObjectDataList(rxBehaviour, fRange, xCentre, pxCandidates, ruCount, uCapacity);
    }
}

// Placed nodes in range that are live, available unless occupied ones are
// asked for, and inside the choosing actor's anchor point when it has one.
void ZT_ChooseNode_ScoreItem_ObjectType::BuildNodeList(Kovo_Behaviour const& rxBehaviour, float fRange, Tolva_Vector_3 const& xCentre,
                                                       Kovo_ChooseNode_ObjectData* pxCandidates, unsigned int& ruCount,
                                                       unsigned int uCapacity) const
{
    if (Tolva_Entity_System::IsCurrentlyDestroyingAllEntities())
        return;
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(rxBehaviour.GetBrain().GetOwnerGuid());
    // The anchor stays null when the behaviour's owner is not an actor or no anchor point is found
    // for it, and the anchor test below is then skipped, so nodes are limited by range alone.
    ZT_ServerEntity_AnchorPoint const* const pxAnchor = pxActor ? ZT_ServerEntity_AnchorPoint::Find(pxActor->GetAnchorPointGuid()) : nullptr;
    bool const bIncludeOccupied = m_bIncludeUnavailable;
    // The range test is left to the tree, unlike in Gather. The tree's entries carry only a guid,
    // so each one is looked up again and may turn out to be null or no longer live. The position
    // stored is the node's own, not the tree entry's.
    Tolva_ServerEntity_Node::GetNodeKDTree().FindAllInRange(xCentre, fRange, [&](Tolva_KDTree::Entry const& rxEntry) {
        if (ruCount >= uCapacity)
            return;
        Tolva_ServerEntity_Node* const pxNode = Tolva_ServerEntity_Node::FindNode(rxEntry.m_uGuid);
        if (!ZTCN::IsLive(pxNode) || (!bIncludeOccupied && !pxNode->IsAvailable()) || (pxAnchor && !pxAnchor->Contains(pxNode->GetPosition())))
            return;
        pxCandidates[ruCount++] = {pxNode, pxNode->GetPosition(), 0.0f};
    });
}

// ---- Items with fields -----------------------------------------------------------

bool ZT_ChooseNode_ScoreItem_Game::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    // The chain stops at the first part that fails, so nothing is read from a position in the
    // stream that no longer fits. Fields read before the failure keep their new values, so an item
    // that returned false here is only partly filled.
    return ReadStart(xIn, uVersion) && ReadBaseRecord(xIn) && ReadFields(xIn) && xIn.IsOk();
}

void ZT_ChooseNode_ScoreItem_Game::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteStart(rxStream, 0);
    WriteFields(rxStream);
}

ZT_ChooseNode_ScoreItem_IsConnectedTo::ZT_ChooseNode_ScoreItem_IsConnectedTo()
    : ZT_ChooseNode_ScoreItem_Game(kuType), m_xTacticalNode(ZTCN::Variable(Tolva_Any_Type(Tolva_GuidAndUserData{})))
{
}

// Leaves out m_pxNode on purpose of the pass-bound lookup: a clone has to run its own
// PreScoreInitialise before it can keep any candidate.
ZT_ChooseNode_ScoreItem_IsConnectedTo::ZT_ChooseNode_ScoreItem_IsConnectedTo(ZT_ChooseNode_ScoreItem_IsConnectedTo const& rxOther)
    : ZT_ChooseNode_ScoreItem_Game(rxOther), m_uClassID(rxOther.m_uClassID), m_uNodeGuid(rxOther.m_uNodeGuid),
      m_xTacticalNode(rxOther.m_xTacticalNode)
{
}

bool ZT_ChooseNode_ScoreItem_IsConnectedTo::ReadFields(Tolva_RecordReader& rxIn)
{
    // The order must match WriteFields: class word, guid, then the variable.
    return rxIn.Read(m_uClassID) && rxIn.Read(m_uNodeGuid) && m_xTacticalNode.ReadFromRecord(rxIn);
}

void ZT_ChooseNode_ScoreItem_IsConnectedTo::WriteFields(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << m_uClassID << m_uNodeGuid;
    m_xTacticalNode.WriteToChunkStream(rxStream);
}

bool ZT_ChooseNode_ScoreItem_IsConnectedTo::PreScoreInitialise(Kovo_Behaviour const& rxBehaviour)
{
    // Cleared before anything can fail, so a node found in an earlier pass is not used again.
    m_pxNode = nullptr;
    Tolva_Any_Type xValue;
    if (!m_xTacticalNode.ResolveToValue(rxBehaviour, xValue, Tolva_Any_Type()))
        return false;
    Tolva_GuidAndUserData const* const pxPair = xValue.GetValuePointer<Tolva_GuidAndUserData>();
    if (!pxPair)
        return false;
    // These are the same fields that WriteFields saves, so writing the item after a pass stores
    // the values resolved last, not the ones it was loaded with.
    m_uClassID = static_cast<unsigned int>(pxPair->m_iUserData);
    m_uNodeGuid = pxPair->m_uGuid;
    if (m_uClassID != ZT_ServerEntity_TacticalNode::kusClassID)
        return false;
    // A guid that is not in the list still returns true. m_pxNode is then null and ScoreNode drops
    // every candidate, whereas a variable of the wrong kind or class makes the initialisation
    // itself fail.
    m_pxNode = ZT_ServerEntity_TacticalNode::GetList().FindEntity(m_uNodeGuid, true);
    return true;
}

Kovo_ChooseNode_ScoreItem* ZT_ChooseNode_ScoreItem_IsConnectedTo::Clone() const
{
    return new (std::nothrow) ZT_ChooseNode_ScoreItem_IsConnectedTo(*this);
}

float ZT_ChooseNode_ScoreItem_IsConnectedTo::ScoreNode(Kovo_Behaviour const&, Kovo_ChooseNode_ObjectData const& rxCandidate)
{
    if (m_uClassID != ZT_ServerEntity_TacticalNode::kusClassID || !m_pxNode)
        return kfDrop;
    // Only the resolved node's own link list is searched. A link recorded solely on the
    // candidate's side does not count.
    std::vector<unsigned int> const& rxLinks = m_pxNode->GetLinkedNodeGuids();
    return std::find(rxLinks.begin(), rxLinks.end(), ZTCN::GuidOf(rxCandidate)) != rxLinks.end() ? kfKeep : kfDrop;
}

ZT_ChooseNode_ScoreItem_TargetPosition::ZT_ChooseNode_ScoreItem_TargetPosition(unsigned int uType)
    : ZT_ChooseNode_ScoreItem_Game(uType), m_xTarget(ZTCN::Variable(Tolva_Any_Type(Tolva_Vector_3())))
{
}

bool ZT_ChooseNode_ScoreItem_TargetPosition::ReadFields(Tolva_RecordReader& rxIn) { return m_xTarget.ReadFromRecord(rxIn); }

void ZT_ChooseNode_ScoreItem_TargetPosition::WriteFields(Tolva_Chunk_Stream& rxStream) const { m_xTarget.WriteToChunkStream(rxStream); }

bool ZT_ChooseNode_ScoreItem_TargetPosition::PreScoreInitialise(Kovo_Behaviour const& rxBehaviour)
{
    // Wiped first so the position of an earlier pass does not linger. The result of the resolve is
    // passed on, and false means there is no target to score against.
    m_xResolvedTarget = Tolva_Vector_3();
    return Kovo_ChooseNode_ResolveAs(m_xTarget, rxBehaviour, m_xResolvedTarget);
}

Kovo_ChooseNode_ScoreItem* ZT_ChooseNode_ScoreItem_FacesTowards::Clone() const
{
    // The copy keeps the target variable but not the position resolved from it, so the clone must
    // be initialised before it scores.
    auto* const pxCopy = new (std::nothrow) ZT_ChooseNode_ScoreItem_FacesTowards(*this);
    if (pxCopy)
        pxCopy->m_xResolvedTarget = Tolva_Vector_3();
    return pxCopy;
}

float ZT_ChooseNode_ScoreItem_FacesTowards::ScoreNode(Kovo_Behaviour const&, Kovo_ChooseNode_ObjectData const& rxCandidate)
{
    Tolva_ServerEntity_Node* const pxNode = Tolva_ServerEntity_Node::FindNode(ZTCN::GuidOf(rxCandidate));
    Tolva_ServerNode_OrientedNode const* const pxOriented = pxNode ? pxNode->AsOrientedNode() : nullptr;
    Tolva_Matrix_3x3 xAxes;
    if (pxOriented)
        pxOriented->GetOrientation(xAxes);
    // The height difference is removed before normalising, so only the horizontal direction
    // counts. For a candidate at the origin facing (0, 0, 1) and a target at (3, 7, 4), the way
    // becomes (3, 0, 4), then (0.6, 0, 0.8), and the score is 0.8. A target behind gives a
    // negative product, which is raised to 0. This is a graded score, not a keep-or-drop answer.
    Tolva_Vector_3 xWay = m_xResolvedTarget - rxCandidate.m_xPosition;
    xWay.y = 0.0f;
    xWay.Normalise();
    return std::max(xWay.Dot(xAxes.GetColumn(2)), 0.0f);
}

Kovo_ChooseNode_ScoreItem* ZT_ChooseNode_ScoreItem_LOSToTarget::Clone() const
{
    auto* const pxCopy = new (std::nothrow) ZT_ChooseNode_ScoreItem_LOSToTarget(*this);
    if (pxCopy)
        pxCopy->m_xResolvedTarget = Tolva_Vector_3();
    return pxCopy;
}

float ZT_ChooseNode_ScoreItem_LOSToTarget::ScoreNode(Kovo_Behaviour const& rxBehaviour, Kovo_ChooseNode_ObjectData const& rxCandidate)
{
    Tolva_Vector_3 xStart = rxCandidate.m_xPosition;
    // Shifted before the direction is taken, so that the direction and the length both belong to
    // the line actually tested.
    xStart.y -= 1.0f;
    Tolva_Vector_3 xWay = m_xResolvedTarget - xStart;
    float const fLength = xWay.Normalise();
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(xStart, xWay, rxBehaviour.GetBrain().GetOwnerGuid(), fLength);
    Tolva_LOS_OutputData xHit;
    // The output starts from the full length, and only a hit closer than that counts as blocking.
    // With the target 10 away, a wall at 4 gives 4 < 10 and drops the candidate, while an
    // unobstructed line keeps it.
    xHit.Reset(fLength);
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xHit);
    return xHit.fHitDistance < fLength ? kfDrop : kfKeep;
}

Kovo_ChooseNode_ScoreItem* ZT_ChooseNode_ScoreItem_Coverpoint_DropBodyOk::Clone() const
{
    return new (std::nothrow) ZT_ChooseNode_ScoreItem_Coverpoint_DropBodyOk(*this);
}

// A body dropped behind the cover point (against its facing) must fit there.
float ZT_ChooseNode_ScoreItem_Coverpoint_DropBodyOk::ScoreNode(Kovo_Behaviour const&, Kovo_ChooseNode_ObjectData const& rxCandidate)
{
    Tolva_ServerNode_Coverpoint const* const pxCover = Tolva_ServerNode_Coverpoint::FindCoverpoint(ZTCN::GuidOf(rxCandidate));
    if (!pxCover)
        return kfDrop;
    Tolva_Blueprint const* const pxDrop = Tolva_Blueprint_System::GetBlueprintByHashID(kuTuningType, kuDropBlueprint);
    // A missing distance blueprint is tolerated through the default, but a missing box blueprint
    // below drops the candidate, since there is no shape to test with.
    float const fDistance = pxDrop ? pxDrop->GetParameterAsFloat(kuDropDistance, kfDefaultDropDistance) : kfDefaultDropDistance;
    Tolva_Matrix_3x3 xAxes;
    pxCover->GetOrientation(xAxes);
    // Column 2 is the facing axis. A cover point at the origin facing (0, 0, 1) with a distance of
    // 1.5 is probed at (0, 0, -1.5).
    Tolva_Vector_3 const xProbe = pxCover->GetPosition() - xAxes.GetColumn(2) * fDistance;
    Tolva_Blueprint const* const pxBox = Tolva_Blueprint_System::GetBlueprintByHashID(kuTuningType, kuBoxBlueprint);
    if (!pxBox)
        return kfDrop;
    float afLimits[6];
    for (unsigned int i = 0; i < 3; ++i)
    {
        // Each axis fills two neighbouring slots: i = 1 reads the parameters one axis step on and
        // writes slots 2 and 3, the order the box constructor is given. An absent parameter reads
        // as 0.
        afLimits[2 * i] = pxBox->GetParameterAsFloat(kuBoxFirst + i * kuBoxAxisStep, 0.0f);
        afLimits[2 * i + 1] = pxBox->GetParameterAsFloat(kuBoxSecond + i * kuBoxAxisStep, 0.0f);
        // An axis with both limits at zero has no extent, which is also what two absent parameters
        // look like, so no box is built from it. A single zero is fine: limits of 0 and 1.8 pass.
        if (afLimits[2 * i] == 0.0f && afLimits[2 * i + 1] == 0.0f)
            return kfDrop;
    }
    Tolva_Collision_Box const xShape(afLimits[0], afLimits[1], afLimits[2], afLimits[3], afLimits[4], afLimits[5]);
    return Tolva_Physics_System::CanPlaceObjectAt(xProbe, xShape, 0, -1, 0xFFFF, true, true) ? kfKeep : kfDrop;
}

Kovo_ChooseNode_ScoreItem* ZT_ChooseNode_ScoreItem_IsDead::Clone() const
{
    return new (std::nothrow) ZT_ChooseNode_ScoreItem_IsDead(*this);
}

bool ZT_ChooseNode_ScoreItem_IsDead::ReadFields(Tolva_RecordReader& rxIn) { return rxIn.ReadBool(m_bMustBeDead); }

void ZT_ChooseNode_ScoreItem_IsDead::WriteFields(Tolva_Chunk_Stream& rxStream) const { rxStream << m_bMustBeDead; }

float ZT_ChooseNode_ScoreItem_IsDead::ScoreNode(Kovo_Behaviour const&, Kovo_ChooseNode_ObjectData const& rxCandidate)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(ZTCN::GuidOf(rxCandidate));
    // A candidate that is not an actor gets a plain 0 and not kfDrop, which is kept for actors in
    // the wrong state.
    if (!pxActor)
        return 0.0f;
    // Zero health already counts as dead. The comparison below works both ways: with m_bMustBeDead
    // false, living actors are kept and dead ones dropped.
    bool const bDead = pxActor->GetHealth() <= 0.0f;
    return bDead == m_bMustBeDead ? kfKeep : kfDrop;
}

ZT_ChooseNode_ScoreItem_VolumeContains::ZT_ChooseNode_ScoreItem_VolumeContains()
    : ZT_ChooseNode_ScoreItem_Game(kuType), m_xPosition(ZTCN::Variable(Tolva_Any_Type(Tolva_Vector_3())))
{
}

bool ZT_ChooseNode_ScoreItem_VolumeContains::ReadFields(Tolva_RecordReader& rxIn)
{
    // The flag comes before the variable, as WriteFields puts them; changing one order without the
    // other misreads saved records.
    return rxIn.ReadBool(m_bMustContain) && m_xPosition.ReadFromRecord(rxIn);
}

void ZT_ChooseNode_ScoreItem_VolumeContains::WriteFields(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << m_bMustContain;
    m_xPosition.WriteToChunkStream(rxStream);
}

bool ZT_ChooseNode_ScoreItem_VolumeContains::PreScoreInitialise(Kovo_Behaviour const& rxBehaviour)
{
    m_xResolvedPosition = Tolva_Vector_3();
    return Kovo_ChooseNode_ResolveAs(m_xPosition, rxBehaviour, m_xResolvedPosition);
}

Kovo_ChooseNode_ScoreItem* ZT_ChooseNode_ScoreItem_VolumeContains::Clone() const
{
    // Clears the resolved position for the same reason as the target items: it belongs to the pass
    // of the original.
    auto* const pxCopy = new (std::nothrow) ZT_ChooseNode_ScoreItem_VolumeContains(*this);
    if (pxCopy)
        pxCopy->m_xResolvedPosition = Tolva_Vector_3();
    return pxCopy;
}

// Here the candidate is the volume and the position is fixed for the pass, the reverse of the
// IsInsideVolume item. Setting m_bMustContain to false keeps the volumes that do not hold the
// position.
float ZT_ChooseNode_ScoreItem_VolumeContains::ScoreNode(Kovo_Behaviour const&, Kovo_ChooseNode_ObjectData const& rxCandidate)
{
    ZT_ServerEntity_MarkupVolume const* const pxVolume = ZT_ServerEntity_MarkupVolume::GetList().FindEntity(ZTCN::GuidOf(rxCandidate), true);
    if (!pxVolume)
        return 0.0f;
    return pxVolume->Contains(m_xResolvedPosition) == m_bMustContain ? kfKeep : kfDrop;
}

ZT_ChooseNode_ScoreItem_IsInsideVolume::ZT_ChooseNode_ScoreItem_IsInsideVolume(unsigned int uType)
    : ZT_ChooseNode_ScoreItem_Game(uType), m_xVolume(ZTCN::Variable(Tolva_Any_Type(Tolva_GuidAndUserData{})))
{
}

// m_pxVolume is not carried over, so a clone looks the volume up for itself in PreScoreInitialise.
ZT_ChooseNode_ScoreItem_IsInsideVolume::ZT_ChooseNode_ScoreItem_IsInsideVolume(ZT_ChooseNode_ScoreItem_IsInsideVolume const& rxOther)
    : ZT_ChooseNode_ScoreItem_Game(rxOther), m_uVolumeGuid(rxOther.m_uVolumeGuid), m_xVolume(rxOther.m_xVolume)
{
}

bool ZT_ChooseNode_ScoreItem_IsInsideVolume::ReadFields(Tolva_RecordReader& rxIn)
{
    return rxIn.Read(m_uVolumeGuid) && m_xVolume.ReadFromRecord(rxIn);
}

void ZT_ChooseNode_ScoreItem_IsInsideVolume::WriteFields(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << m_uVolumeGuid;
    m_xVolume.WriteToChunkStream(rxStream);
}

bool ZT_ChooseNode_ScoreItem_IsInsideVolume::PreScoreInitialise(Kovo_Behaviour const& rxBehaviour)
{
    m_pxVolume = nullptr;
    // On success this overwrites the saved guid field; on failure the field keeps its value but
    // m_pxVolume is already null.
    if (!ZTCN::ResolveGuid(m_xVolume, rxBehaviour, m_uVolumeGuid))
        return false;
    // The list depends on the type the item was created with, so a guid from the other list can
    // come back as null. The method still returns true then, and ScoreNode drops every candidate.
    if (GetType() == kuGoalType)
        m_pxVolume = ZT_ServerEntity_GoalVolume::GetList().FindEntity(m_uVolumeGuid, true);
    else
        m_pxVolume = ZT_ServerEntity_MarkupVolume::GetList().FindEntity(m_uVolumeGuid, true);
    return true;
}

Kovo_ChooseNode_ScoreItem* ZT_ChooseNode_ScoreItem_IsInsideVolume::Clone() const
{
    return new (std::nothrow) ZT_ChooseNode_ScoreItem_IsInsideVolume(*this);
}

float ZT_ChooseNode_ScoreItem_IsInsideVolume::ScoreNode(Kovo_Behaviour const&, Kovo_ChooseNode_ObjectData const& rxCandidate)
{
    // Tests the position stored when the candidate was gathered, not the entity's present one. The
    // null test must come first.
    return m_pxVolume && m_pxVolume->Contains(rxCandidate.m_xPosition) ? kfKeep : kfDrop;
}

Kovo_ChooseNode_ScoreItem* ZT_ChooseNode_ScoreItem_IsLowCover::Clone() const
{
    return new (std::nothrow) ZT_ChooseNode_ScoreItem_IsLowCover(*this);
}

float ZT_ChooseNode_ScoreItem_IsLowCover::ScoreNode(Kovo_Behaviour const&, Kovo_ChooseNode_ObjectData const& rxCandidate)
{
    Tolva_ServerNode_Coverpoint const* const pxCover = Tolva_ServerNode_Coverpoint::FindCoverpoint(ZTCN::GuidOf(rxCandidate));
    // As with the IsDead item, a candidate of the wrong kind scores 0, and kfDrop is left for
    // cover points that are not low.
    if (!pxCover)
        return 0.0f;
    return pxCover->IsLowCover() ? kfKeep : kfDrop;
}
