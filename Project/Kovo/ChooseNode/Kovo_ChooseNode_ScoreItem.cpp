/*
 * Turns candidate nodes and objects into scores for an AI choice, by node kind, blueprint, set
 * membership, distance, angle, cover, zone, chance or a scripted expression. Create makes an item
 * from its type number and ReadFromChunkStream fills in its settings. PreScoreInitialise then
 * resolves the blackboard inputs into plain members, and ScoreNode reads those members for one
 * candidate after another, so it must follow a successful PreScoreInitialise. As the resolved
 * values live in the item, one item serves one evaluation at a time. The object type item instead
 * gathers the candidates that the others judge.
 */
#include "Project/Kovo/ChooseNode/Kovo_ChooseNode_ScoreItem.h"

#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Kovo/Behaviour/Kovo_Behaviour_BlackboardFetcher.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerEntity_Node.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"
#include "Tolva/Independent/AI/Tolva_AI_LOFData.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>

// 8 bytes of pointer, 12 of position and 4 of total make 24, which holds only with 8-byte pointers
// and no padding. BuildObjectDataList fills the struct by position in braces, so the field order
// matters as well as the size.
static_assert(sizeof(Kovo_ChooseNode_ObjectData) == 24, "one candidate is a pointer, three floats and a total");

namespace Kovo_ChooseNode_ScoreItem_Local
{
namespace
{
// Direction items take their angles in degrees, while std::acos answers in radians.
constexpr float kfDegreesToRadians = 0.017453292f;
constexpr float kfPi = 3.1415927f;
// A vector shorter than this counts as having no direction, which keeps the divisions by its
// length away from zero.
constexpr float kfMinimumLength = 1.0e-4f;

// Node kinds the excluding node-type item weighs; every other candidate it
// drops.
constexpr unsigned short kausExcludableClasses[] = {56, 80, 57, 54};

// The expression items publish on one global blackboard that every brain's
// evaluation shares; publishing, evaluating and reading the answer form one
// step under this lock, so parallel brains never read each other's
// candidate.
std::mutex s_xExpressionLock;

// Marks an input as a blackboard variable rather than a literal, with the argument giving its
// kind. The constructors below use it for their inputs, except for the maximum angle of the
// direction item, which starts as the literal 180.
Kovo_MetaValue Variable(Tolva_Any_Type const& rxKind)
{
    return Kovo_MetaValue(rxKind, Kovo_MetaValue::kuBlackboardVariable);
}

// Gives 0 for a null entity, so a candidate without an object can still be published to the
// blackboard.
unsigned int ClassOf(Tolva_Entity const* pxEntity)
{
    return pxEntity ? pxEntity->GetClassID() : 0u;
}

// Null is tested first, so a failed lookup can be passed straight in, as BuildObjectDataList does
// with FindNode. While the whole entity system is being torn down no entity passes, even one that
// still reports itself active.
bool IsLiveCandidate(Tolva_Entity const* pxEntity)
{
    return pxEntity && pxEntity->IsEntityActive() && !pxEntity->IsDestroyed() &&
           !Tolva_Entity_System::IsCurrentlyDestroyingAllEntities();
}

// A record cut short or a refused meta value fails the item's read.
bool ReadMeta(Tolva_RecordReader& rxIn, Kovo_MetaValue& rxMeta)
{
    // The record is tested first so that a meta value is not parsed from a reader that has already
    // failed.
    return rxIn.IsOk() && rxMeta.ReadFromRecord(rxIn);
}
} // namespace
} // namespace Kovo_ChooseNode_ScoreItem_Local

using Kovo_ChooseNode_ScoreItem_Local::ReadMeta;
using Kovo_ChooseNode_ScoreItem_Local::Variable;

// ---------------------------------------------------------------------------
// Base.

bool Kovo_ChooseNode_ScoreItem::ReadStart(Tolva_RecordReader& rxIn, unsigned int& ruVersion)
{
    // Takes only the item's own version word, though WriteStart writes the base record as well.
    // The split lets the object type item test its version before the base record, and lets the
    // expression items read a second word in between.
    return rxIn.Read(ruVersion);
}

// Expects a version, the type, the weight and a string that is skipped, in the order
// WriteBaseRecord puts them.
bool Kovo_ChooseNode_ScoreItem::ReadBaseRecord(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
        return false;
    // Any other base version counts as success, but nothing more is taken from the record and the
    // weight stays as it was.
    if (uVersion != kuBaseVersion)
        return true;
    // The type word repeats what made the item; the item keeps its own.
    unsigned int uType = 0;
    // The weight goes into a local first, so a record that breaks off at the string leaves
    // m_fWeight unchanged.
    float fWeight = 0.0f;
    if (!rxIn.Read(uType) || !rxIn.Read(fWeight) || !rxIn.SkipString())
        return false;
    m_fWeight = fWeight;
    return true;
}

// Puts the item's own version ahead of the base record. The number passed in must match the fields
// the caller writes next, because the reader picks its branch by it.
void Kovo_ChooseNode_ScoreItem::WriteStart(Tolva_Chunk_Stream& rxStream, unsigned int uVersion) const
{
    rxStream << uVersion;
    WriteBaseRecord(rxStream);
}

void Kovo_ChooseNode_ScoreItem::WriteBaseRecord(Tolva_Chunk_Stream& rxStream) const
{
    // The null string fills the slot that ReadBaseRecord passes over with SkipString; without it
    // the item's own fields would be read from the wrong place.
    rxStream << kuBaseVersion << m_uType << m_fWeight << static_cast<char const*>(nullptr);
}

// Enough for an item with no fields of its own; the version is read to move past it and its value
// is not used.
bool Kovo_ChooseNode_ScoreItem::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    return ReadStart(xIn, uVersion) && ReadBaseRecord(xIn);
}

void Kovo_ChooseNode_ScoreItem::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteStart(rxStream, 0);
}

// Default for items with nothing to resolve, such as the node type item. Returning false from an
// override means an input could not be resolved, and the members ScoreNode relies on may then be
// stale or half set.
bool Kovo_ChooseNode_ScoreItem::PreScoreInitialise(Kovo_Behaviour const&)
{
    return true;
}

// Returns a new item that the caller owns and gives up through Destroy. The result is null for an
// unknown type and also when memory runs out, since the allocations use std::nothrow, so it has to
// be tested before use.
Kovo_ChooseNode_ScoreItem* Kovo_ChooseNode_ScoreItem::Create(unsigned int uType)
{
    // The project hook comes first, so it can add type numbers or replace a built-in item under
    // the same number. A null from it falls through to the switch.
    if (Kovo_ChooseNode_ScoreItem* pxItem = Project_Create(uType))
        return pxItem;
    switch (uType)
    {
    case TYPE_NODE_TYPE:
        return new (std::nothrow) Kovo_ChooseNode_ScoreItem_NodeType();
    case TYPE_BLUEPRINT:
        return new (std::nothrow) Kovo_ChooseNode_ScoreItem_Blueprint();
    case TYPE_SET:
        return new (std::nothrow) Kovo_ChooseNode_ScoreItem_Set();
    case TYPE_LOF:
        return new (std::nothrow) Kovo_ChooseNode_ScoreItem_LOF();
    case TYPE_RANGE:
        return new (std::nothrow) Kovo_ChooseNode_ScoreItem_Range();
    case TYPE_DIRECTION:
        return new (std::nothrow) Kovo_ChooseNode_ScoreItem_Direction();
    case TYPE_COVER_FROM:
        return new (std::nothrow) Kovo_ChooseNode_ScoreItem_CoverFrom();
    case TYPE_RANDOM_REJECTION:
        return new (std::nothrow) Kovo_ChooseNode_ScoreItem_RandomRejection();
    case TYPE_OBJECT_TYPE:
        return new (std::nothrow) Kovo_ChooseNode_ScoreItem_ObjectType();
    case TYPE_WAYPOINT_ZONE:
        return new (std::nothrow) Kovo_ChooseNode_ScoreItem_WaypointZone();
    case TYPE_CONDITIONAL_EXPRESSION:
        return new (std::nothrow) Kovo_ChooseNode_ScoreItem_ConditionalExpression();
    case TYPE_ASSIGNMENT_EXPRESSION:
        return new (std::nothrow) Kovo_ChooseNode_ScoreItem_AssignmentExpression();
    default:
        return nullptr;
    }
}

// Takes the pointer by reference to clear the caller's copy. A second call then deletes null,
// which does nothing.
void Kovo_ChooseNode_ScoreItem::Destroy(Kovo_ChooseNode_ScoreItem*& rpxItem)
{
    delete rpxItem;
    rpxItem = nullptr;
}

Tolva_Chunk_Stream& operator<<(Tolva_Chunk_Stream& rxStream, Kovo_ChooseNode_ScoreItem const& rxItem)
{
    rxItem.WriteToChunkStream(rxStream);
    return rxStream;
}

// Answers with a bool instead of the stream, so the caller learns of a record that could not be
// read.
bool ReadScoreItem(Tolva_Chunk_Stream& rxStream, Kovo_ChooseNode_ScoreItem& rxItem)
{
    return rxItem.ReadFromChunkStream(rxStream);
}

// ---------------------------------------------------------------------------
// 0: node type.

bool Kovo_ChooseNode_ScoreItem_NodeType::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!ReadStart(xIn, uVersion) || !ReadBaseRecord(xIn))
        return false;
    // A version above 1 is accepted with only the base record read; the class and the exclude flag
    // keep their present values.
    if (uVersion > 1)
        return true;
    if (!xIn.Read(m_uClassID))
        return false;
    // Version 0 records end after the class, so m_bExclude is left as it is.
    return uVersion == 0 || xIn.ReadBool(m_bExclude);
}

void Kovo_ChooseNode_ScoreItem_NodeType::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteStart(rxStream, 1);
    rxStream << m_uClassID << m_bExclude;
}

Kovo_ChooseNode_ScoreItem* Kovo_ChooseNode_ScoreItem_NodeType::Clone() const
{
    return new (std::nothrow) Kovo_ChooseNode_ScoreItem_NodeType(*this);
}

float Kovo_ChooseNode_ScoreItem_NodeType::ScoreNode(Kovo_Behaviour const&, Kovo_ChooseNode_ObjectData const& rxCandidate)
{
    Tolva_Entity const* pxEntity = rxCandidate.m_pxObject;
    if (!pxEntity)
        return kfDrop;
    // The class is stored in 32 bits but compared in 16, so only its low half takes part.
    unsigned short const usClass = static_cast<unsigned short>(m_uClassID);
    // Without the exclude flag the item is a plain filter: the named class and anything derived
    // from it stay.
    if (!m_bExclude)
        return pxEntity->IsBaseOrDerivativeOf(usClass) ? kfKeep : kfDrop;
    // Excluding takes two tests: the candidate must be one of the listed kinds and must not be of
    // the named class. With m_uClassID 56, a candidate that is only of kind 80 is kept, one of
    // kind 56 is dropped, and one of none of the four kinds is dropped too.
    bool bWeighed = false;
    for (unsigned short usKind : Kovo_ChooseNode_ScoreItem_Local::kausExcludableClasses)
        bWeighed = bWeighed || pxEntity->IsBaseOrDerivativeOf(usKind);
    if (!bWeighed)
        return kfDrop;
    return pxEntity->IsBaseOrDerivativeOf(usClass) ? kfDrop : kfKeep;
}

// ---------------------------------------------------------------------------
// 1: blueprint.

Kovo_ChooseNode_ScoreItem_Blueprint::Kovo_ChooseNode_ScoreItem_Blueprint()
    : Kovo_ChooseNode_ScoreItem(TYPE_BLUEPRINT), m_xBlueprint(Variable(Tolva_Any_Type(Tolva_Blueprint_Reference())))
{
}

bool Kovo_ChooseNode_ScoreItem_Blueprint::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!ReadStart(xIn, uVersion) || !ReadBaseRecord(xIn))
        return false;
    // Only version 0 has a body that is read here; any other version succeeds with the blueprint
    // input unchanged.
    return uVersion != 0 || ReadMeta(xIn, m_xBlueprint);
}

void Kovo_ChooseNode_ScoreItem_Blueprint::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteStart(rxStream, 0);
    m_xBlueprint.WriteToChunkStream(rxStream);
}

// Resolves the blueprint once, so scoring a candidate costs only two hash comparisons. An input
// that does not resolve to a blueprint reference fails the item.
bool Kovo_ChooseNode_ScoreItem_Blueprint::PreScoreInitialise(Kovo_Behaviour const& rxBehaviour)
{
    return Kovo_ChooseNode_ResolveAs(m_xBlueprint, rxBehaviour, m_xResolved);
}

Kovo_ChooseNode_ScoreItem* Kovo_ChooseNode_ScoreItem_Blueprint::Clone() const
{
    return new (std::nothrow) Kovo_ChooseNode_ScoreItem_Blueprint(*this);
}

float Kovo_ChooseNode_ScoreItem_Blueprint::ScoreNode(Kovo_Behaviour const&, Kovo_ChooseNode_ObjectData const& rxCandidate)
{
    Tolva_Entity const* pxEntity = rxCandidate.m_pxObject;
    if (!pxEntity)
        return kfDrop;
    // Both hashes must agree; the same blueprint hash under another type hash is a drop.
    return pxEntity->GetBlueprintTypeHash() == m_xResolved.m_uTypeHash &&
                   pxEntity->GetBlueprintHash() == m_xResolved.m_uBlueprintHash
               ? kfKeep
               : kfDrop;
}

// ---------------------------------------------------------------------------
// 2: set.

Kovo_ChooseNode_ScoreItem_Set::Kovo_ChooseNode_ScoreItem_Set()
    : Kovo_ChooseNode_ScoreItem(TYPE_SET), m_xSingle(Variable(Tolva_Any_Type(Tolva_GuidAndUserData{TOLVA_GUID_NONE, 53}))),
      m_xList(Variable(Tolva_Any_Type(Tolva_Any_Type_Array())))
{
}

bool Kovo_ChooseNode_ScoreItem_Set::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!ReadStart(xIn, uVersion) || !ReadBaseRecord(xIn))
        return false;
    if (!xIn.ReadBool(m_bInSet) || !ReadMeta(xIn, m_xSingle))
        return false;
    // Version 0 records stop after the single value. The flag is set outright so that an item
    // which used its list before does not go on using it.
    if (uVersion == 0)
    {
        m_bUseSingle = true;
        return true;
    }
    return xIn.ReadBool(m_bUseSingle) && ReadMeta(xIn, m_xList);
}

// Writes both the single value and the list whichever is in use, because a version 1 read expects
// both.
void Kovo_ChooseNode_ScoreItem_Set::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteStart(rxStream, 1);
    rxStream << m_bInSet;
    m_xSingle.WriteToChunkStream(rxStream);
    rxStream << m_bUseSingle;
    m_xList.WriteToChunkStream(rxStream);
}

bool Kovo_ChooseNode_ScoreItem_Set::PreScoreInitialise(Kovo_Behaviour const& rxBehaviour)
{
    // The item can be prepared many times, so members from the last evaluation must go first, or
    // they would still match.
    m_xMembers.Clear();
    Tolva_Any_Type xValue;
    if (m_bUseSingle)
    {
        // A single value has to be a GUID with user data. The list below takes elements of any
        // type and leaves sorting them out to ScoreNode.
        if (!m_xSingle.ResolveToValue(rxBehaviour, xValue, Tolva_Any_Type()) ||
            xValue.GetType() != Tolva_Any_Types::TYPE_GUID_AND_USER_DATA)
            return false;
        return m_xMembers.PushBack(xValue);
    }
    if (!m_xList.ResolveToValue(rxBehaviour, xValue, Tolva_Any_Type()))
        return false;
    // Null here means that the variable resolved to something other than an array.
    Tolva_Any_Type_Array const* pxList = xValue.GetValuePointer<Tolva_Any_Type_Array>();
    if (!pxList)
        return false;
    // The elements are copied into m_xMembers, because xValue ends with this method while
    // ScoreNode runs later. If a push fails, the members added so far stay until the next Clear.
    for (unsigned int u = 0; u < pxList->GetCount(); ++u)
        if (!m_xMembers.PushBack((*pxList)[u]))
            return false;
    return true;
}

Kovo_ChooseNode_ScoreItem* Kovo_ChooseNode_ScoreItem_Set::Clone() const
{
    // The resolved members belong to one evaluation and are not copied.
    auto* pxCopy = new (std::nothrow) Kovo_ChooseNode_ScoreItem_Set();
    // The settings are copied one by one here, unlike in the other Clone methods, which use the
    // copy constructor. A new setting must be added to this list or clones will lose it.
    if (!pxCopy)
        return nullptr;
    pxCopy->SetWeight(GetWeight());
    pxCopy->m_bInSet = m_bInSet;
    pxCopy->m_bUseSingle = m_bUseSingle;
    pxCopy->m_xSingle = m_xSingle;
    pxCopy->m_xList = m_xList;
    return pxCopy;
}

float Kovo_ChooseNode_ScoreItem_Set::ScoreNode(Kovo_Behaviour const&, Kovo_ChooseNode_ObjectData const& rxCandidate)
{
    // A candidate without an object is looked up as TOLVA_GUID_NONE, so it counts as a member only
    // if the set holds that value.
    unsigned int const uGuid = rxCandidate.m_pxObject ? rxCandidate.m_pxObject->GetGuid() : TOLVA_GUID_NONE;
    bool bMember = false;
    for (unsigned int u = 0; u < m_xMembers.GetCount() && !bMember; ++u)
    {
        // Members may be a GUID with user data or a bare GUID. Only the GUID is compared, and an
        // element of any other type matches nothing.
        Tolva_Any_Type const& rxMember = m_xMembers[u];
        if (Tolva_GuidAndUserData const* pxGnUD = rxMember.GetValuePointer<Tolva_GuidAndUserData>())
            bMember = pxGnUD->m_uGuid == uGuid;
        else if (Tolva_Guid_Wrapper const* pxGuid = rxMember.GetValuePointer<Tolva_Guid_Wrapper>())
            bMember = pxGuid->m_uGuid == uGuid;
    }
    // With m_bInSet true, members are kept; with it false, everything else is. An empty list
    // therefore drops every candidate in the first case and keeps every one in the second.
    return bMember == m_bInSet ? kfKeep : kfDrop;
}

// ---------------------------------------------------------------------------
// 3: line of fire.

Kovo_ChooseNode_ScoreItem_LOF::Kovo_ChooseNode_ScoreItem_LOF()
    : Kovo_ChooseNode_ScoreItem(TYPE_LOF), m_xPosition(Variable(Tolva_Any_Type(Tolva_Vector_3())))
{
}

bool Kovo_ChooseNode_ScoreItem_LOF::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!ReadStart(xIn, uVersion) || !ReadBaseRecord(xIn))
        return false;
    // In version 0 the flag comes before the position; other versions leave both alone and still
    // succeed.
    return uVersion != 0 || (xIn.ReadBool(m_bWantLineOfFire) && ReadMeta(xIn, m_xPosition));
}

void Kovo_ChooseNode_ScoreItem_LOF::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteStart(rxStream, 0);
    rxStream << m_bWantLineOfFire;
    m_xPosition.WriteToChunkStream(rxStream);
}

bool Kovo_ChooseNode_ScoreItem_LOF::PreScoreInitialise(Kovo_Behaviour const& rxBehaviour)
{
    Tolva_Vector_3 xPosition;
    if (!Kovo_ChooseNode_ResolveAs(m_xPosition, rxBehaviour, xPosition))
        return false;
    // The target is reduced to its nearest waypoint once per evaluation, as the line-of-fire data
    // is looked up by pairs of waypoints. With no waypoint near the target there is nothing to
    // test against, and the item fails.
    m_usTargetWaypoint = Tolva_AI_Navigation_System::GetNearestWaypointID(xPosition, Tolva_Navigation::s_xDefaultTestParams);
    return m_usTargetWaypoint != Tolva_AI_LOFData::kuNoWaypoint;
}

Kovo_ChooseNode_ScoreItem* Kovo_ChooseNode_ScoreItem_LOF::Clone() const
{
    return new (std::nothrow) Kovo_ChooseNode_ScoreItem_LOF(*this);
}

float Kovo_ChooseNode_ScoreItem_LOF::ScoreNode(Kovo_Behaviour const&, Kovo_ChooseNode_ObjectData const& rxCandidate)
{
    // Uses the same default test parameters as the target's lookup, so both ends are matched to
    // waypoints by one rule. The answer holds for the waypoints, not for the exact positions.
    uint16_t const usWaypoint =
        Tolva_AI_Navigation_System::GetNearestWaypointID(rxCandidate.m_xPosition, Tolva_Navigation::s_xDefaultTestParams);
    if (usWaypoint == Tolva_AI_LOFData::kuNoWaypoint)
        return kfDrop;
    Tolva_AI_LOFData const* pxLOF = Tolva_AI_Navigation_System::GetLOFData();
    // A line of fire is the absence of recorded cover between the two waypoints. When no data is
    // loaded every pair counts as open, so the item keeps all candidates that have a waypoint if a
    // line is wanted, and drops them all if it is not.
    bool const bLineOfFire = !pxLOF || !pxLOF->HasCoverFrom(usWaypoint, m_usTargetWaypoint);
    return bLineOfFire == m_bWantLineOfFire ? kfKeep : kfDrop;
}

// ---------------------------------------------------------------------------
// 4: range.

Kovo_ChooseNode_ScoreItem_Range::Kovo_ChooseNode_ScoreItem_Range()
    : Kovo_ChooseNode_ScoreItem(TYPE_RANGE), m_xMinimum(Variable(Tolva_Any_Type(0.0f))),
      m_xMaximum(Variable(Tolva_Any_Type(20.0f))), m_xPosition(Variable(Tolva_Any_Type(Tolva_Vector_3())))
{
}

bool Kovo_ChooseNode_ScoreItem_Range::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!ReadStart(xIn, uVersion) || !ReadBaseRecord(xIn))
        return false;
    // The mode and the three inputs follow in the order WriteToChunkStream writes them; && stops
    // at the first failure, so the inputs after it keep their old values.
    return uVersion != 0 || (xIn.Read(m_uMode) && ReadMeta(xIn, m_xMinimum) && ReadMeta(xIn, m_xMaximum) &&
                             ReadMeta(xIn, m_xPosition));
}

void Kovo_ChooseNode_ScoreItem_Range::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteStart(rxStream, 0);
    rxStream << m_uMode;
    m_xMinimum.WriteToChunkStream(rxStream);
    m_xMaximum.WriteToChunkStream(rxStream);
    m_xPosition.WriteToChunkStream(rxStream);
}

bool Kovo_ChooseNode_ScoreItem_Range::PreScoreInitialise(Kovo_Behaviour const& rxBehaviour)
{
    float fMinimum = 0.0f, fMaximum = 0.0f;
    if (!Kovo_ChooseNode_ResolveAs(m_xMinimum, rxBehaviour, fMinimum) || !Kovo_ChooseNode_ResolveAs(m_xMaximum, rxBehaviour, fMaximum) ||
        !Kovo_ChooseNode_ResolveAs(m_xPosition, rxBehaviour, m_xResolvedPosition))
        return false;
    // The two limits may arrive in either order: 20 and 5 become a band from 5 to 20. ScoreNode
    // relies on m_fMinimum not being the larger.
    m_fMinimum = std::min(fMinimum, fMaximum);
    m_fMaximum = std::max(fMinimum, fMaximum);
    return true;
}

Kovo_ChooseNode_ScoreItem* Kovo_ChooseNode_ScoreItem_Range::Clone() const
{
    return new (std::nothrow) Kovo_ChooseNode_ScoreItem_Range(*this);
}

float Kovo_ChooseNode_ScoreItem_Range::ScoreNode(Kovo_Behaviour const&, Kovo_ChooseNode_ObjectData const& rxCandidate)
{
    float const fDistance = (rxCandidate.m_xPosition - m_xResolvedPosition).Magnitude();
    // Mode 0 is a plain filter with both limits included; the other modes grade the candidate by
    // its place in the band.
    if (m_uMode == 0)
        return fDistance >= m_fMinimum && fDistance <= m_fMaximum ? kfKeep : kfDrop;
    float const fWidth = m_fMaximum - m_fMinimum;
    // A band of no width has no grade: a candidate exactly at its distance
    // is as good as can be, any other is outside it.
    if (!(fWidth > 0.0f))
        return fDistance == m_fMinimum ? kfKeep : kfDrop;
    // fT runs from 0 at the minimum to 1 at the maximum. In a band from 10 to 30, a distance of 15
    // gives (15 - 10) / 20 = 0.25.
    float const fT = (fDistance - m_fMinimum) / fWidth;
    // Written as a negated test so that an fT that is not a number is dropped as well.
    if (!(fT >= 0.0f && fT <= 1.0f))
        return kfDrop;
    // Mode 1 favours the near edge, mode 2 the far edge and mode 3 the middle. An fT of 0.25
    // scores 0.75, 0.25 and 1 - 2 * 0.25 = 0.5 in turn. An unknown mode drops the candidate.
    switch (m_uMode)
    {
    case 1:
        return 1.0f - fT;
    case 2:
        return fT;
    case 3:
        return 1.0f - 2.0f * std::fabs(fT - 0.5f);
    default:
        return kfDrop;
    }
}

// ---------------------------------------------------------------------------
// 5: direction.

Kovo_ChooseNode_ScoreItem_Direction::Kovo_ChooseNode_ScoreItem_Direction()
    : Kovo_ChooseNode_ScoreItem(TYPE_DIRECTION), m_xOrigin(Variable(Tolva_Any_Type(Tolva_Vector_3()))),
      m_xFrom(Variable(Tolva_Any_Type(Tolva_Vector_3()))), m_xTo(Variable(Tolva_Any_Type(Tolva_Vector_3()))),
      m_xIdealAngle(Variable(Tolva_Any_Type(0.0f))), m_xMaximumAngle(Kovo_MetaValue::MakeLiteral(180.0f))
{
}

bool Kovo_ChooseNode_ScoreItem_Direction::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!ReadStart(xIn, uVersion) || !ReadBaseRecord(xIn))
        return false;
    if (!ReadMeta(xIn, m_xOrigin) || !ReadMeta(xIn, m_xFrom) || !ReadMeta(xIn, m_xTo) || !ReadMeta(xIn, m_xIdealAngle))
        return false;
    // Version 0 records have no maximum angle; a newly made item then keeps the 180 degrees set by
    // its constructor, which rules out no direction.
    return uVersion == 0 || ReadMeta(xIn, m_xMaximumAngle);
}

void Kovo_ChooseNode_ScoreItem_Direction::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteStart(rxStream, 1);
    m_xOrigin.WriteToChunkStream(rxStream);
    m_xFrom.WriteToChunkStream(rxStream);
    m_xTo.WriteToChunkStream(rxStream);
    m_xIdealAngle.WriteToChunkStream(rxStream);
    m_xMaximumAngle.WriteToChunkStream(rxStream);
}

// Turns the from and to points into a unit direction and the two angles into radians. The origin
// is a separate input: candidates are measured from it, not from the from point.
bool Kovo_ChooseNode_ScoreItem_Direction::PreScoreInitialise(Kovo_Behaviour const& rxBehaviour)
{
    using namespace Kovo_ChooseNode_ScoreItem_Local;
    Tolva_Vector_3 xFrom, xTo;
    if (!Kovo_ChooseNode_ResolveAs(m_xOrigin, rxBehaviour, m_xResolvedOrigin) || !Kovo_ChooseNode_ResolveAs(m_xFrom, rxBehaviour, xFrom) ||
        !Kovo_ChooseNode_ResolveAs(m_xTo, rxBehaviour, xTo))
        return false;
    Tolva_Vector_3 const xDirection = xTo - xFrom;
    float const fLength = xDirection.Magnitude();
    // Points that nearly coincide give no direction, so the item fails. The negated form also
    // catches a length that is not a number.
    if (!(fLength >= kfMinimumLength))
        return false;
    m_xDirection = xDirection * (1.0f / fLength);
    float fIdeal = 0.0f, fMaximum = 0.0f;
    if (!Kovo_ChooseNode_ResolveAs(m_xIdealAngle, rxBehaviour, fIdeal) || !Kovo_ChooseNode_ResolveAs(m_xMaximumAngle, rxBehaviour, fMaximum))
        return false;
    // The maximum is limited to between 0 and pi, the range std::acos can return, and the ideal is
    // then held at or below it. The maximum has to be settled first for that reason.
    m_fMaximum = std::clamp(fMaximum * kfDegreesToRadians, 0.0f, kfPi);
    m_fIdeal = std::min(std::max(fIdeal * kfDegreesToRadians, 0.0f), m_fMaximum);
    // The spread is the largest distance from the ideal that an allowed angle can have, so that
    // the grade in ScoreNode stays between 0 and 1. For an ideal of 90 and a maximum of 120
    // degrees it is 90, the distance down to 0; for 30 and 120 it is 90, the distance up to 120.
    m_fSpread = m_fIdeal >= m_fMaximum * 0.5f ? m_fIdeal : m_fMaximum - m_fIdeal;
    // Angles that are not numbers would grade every candidate NaN.
    return std::isfinite(m_fMaximum) && std::isfinite(m_fIdeal);
}

Kovo_ChooseNode_ScoreItem* Kovo_ChooseNode_ScoreItem_Direction::Clone() const
{
    return new (std::nothrow) Kovo_ChooseNode_ScoreItem_Direction(*this);
}

float Kovo_ChooseNode_ScoreItem_Direction::ScoreNode(Kovo_Behaviour const&, Kovo_ChooseNode_ObjectData const& rxCandidate)
{
    Tolva_Vector_3 const xOffset = rxCandidate.m_xPosition - m_xResolvedOrigin;
    float const fLength = xOffset.Magnitude();
    // A candidate at the origin lies in no direction, so it gets 0 before the division by its
    // length.
    if (fLength < Kovo_ChooseNode_ScoreItem_Local::kfMinimumLength)
        return 0.0f;
    // Rounding can push the quotient slightly past 1 or -1, where std::acos returns NaN; the clamp
    // prevents that.
    float const fCos = std::clamp(xOffset.Dot(m_xDirection) / fLength, -1.0f, 1.0f);
    float const fAngle = std::acos(fCos);
    if (fAngle > m_fMaximum)
        return kfDrop;
    // No spread (ideal and maximum both 0) leaves only the ideal direction,
    // which the test above already narrowed the candidates to.
    if (!(m_fSpread > 0.0f))
        return kfKeep;
    // The grade is 1 at the ideal angle and falls evenly to each side. With an ideal of 90 and a
    // spread of 90 degrees, an angle of 120 scores 1 - 30 / 90, about 0.67, and an angle of 0
    // scores 0.
    return 1.0f - std::fabs(m_fIdeal - fAngle) / m_fSpread;
}

// ---------------------------------------------------------------------------
// 6: cover from.

Kovo_ChooseNode_ScoreItem_CoverFrom::Kovo_ChooseNode_ScoreItem_CoverFrom()
    : Kovo_ChooseNode_ScoreItem(TYPE_COVER_FROM), m_xPosition(Variable(Tolva_Any_Type(Tolva_Vector_3())))
{
}

bool Kovo_ChooseNode_ScoreItem_CoverFrom::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!ReadStart(xIn, uVersion) || !ReadBaseRecord(xIn))
        return false;
    // Versions above 1 keep the present position and flag and still count as read.
    if (uVersion > 1)
        return true;
    if (!ReadMeta(xIn, m_xPosition))
        return false;
    // Only version 1 carries m_bCanSee; after a version 0 record the flag stays as it was.
    return uVersion == 0 || xIn.ReadBool(m_bCanSee);
}

void Kovo_ChooseNode_ScoreItem_CoverFrom::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteStart(rxStream, 1);
    m_xPosition.WriteToChunkStream(rxStream);
    rxStream << m_bCanSee;
}

bool Kovo_ChooseNode_ScoreItem_CoverFrom::PreScoreInitialise(Kovo_Behaviour const& rxBehaviour)
{
    // Only the position is resolved ahead of time; the coverpoint differs for each candidate and
    // is found in ScoreNode.
    return Kovo_ChooseNode_ResolveAs(m_xPosition, rxBehaviour, m_xResolvedPosition);
}

Kovo_ChooseNode_ScoreItem* Kovo_ChooseNode_ScoreItem_CoverFrom::Clone() const
{
    return new (std::nothrow) Kovo_ChooseNode_ScoreItem_CoverFrom(*this);
}

float Kovo_ChooseNode_ScoreItem_CoverFrom::ScoreNode(Kovo_Behaviour const&, Kovo_ChooseNode_ObjectData const& rxCandidate)
{
    if (!rxCandidate.m_pxObject)
        return kfDrop;
    // The coverpoint is looked up by the candidate's GUID, so an object that is not a coverpoint
    // is dropped, wherever it stands.
    Tolva_ServerNode_Coverpoint const* pxCover = Tolva_ServerNode_Coverpoint::FindCoverpoint(rxCandidate.m_pxObject->GetGuid());
    if (!pxCover)
        return kfDrop;
    // The stricter test, cover together with sight of the position, needs both m_bCanSee and bit
    // 0x08 in the coverpoint's flags. A coverpoint without that bit is judged on cover alone, even
    // when m_bCanSee is set.
    bool const bCovers = m_bCanSee && (pxCover->GetFlags() & 0x08u) != 0
                             ? pxCover->ProvidesCoverFromAndCanSeePosition(m_xResolvedPosition)
                             : pxCover->ProvidesCoverFrom(m_xResolvedPosition, false);
    return bCovers ? kfKeep : kfDrop;
}

// ---------------------------------------------------------------------------
// 7: random rejection.

Kovo_ChooseNode_ScoreItem_RandomRejection::Kovo_ChooseNode_ScoreItem_RandomRejection()
    : Kovo_ChooseNode_ScoreItem(TYPE_RANDOM_REJECTION), m_xProbability(Variable(Tolva_Any_Type(0.0f)))
{
}

bool Kovo_ChooseNode_ScoreItem_RandomRejection::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!ReadStart(xIn, uVersion) || !ReadBaseRecord(xIn))
        return false;
    return uVersion != 0 || ReadMeta(xIn, m_xProbability);
}

void Kovo_ChooseNode_ScoreItem_RandomRejection::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteStart(rxStream, 0);
    m_xProbability.WriteToChunkStream(rxStream);
}

bool Kovo_ChooseNode_ScoreItem_RandomRejection::PreScoreInitialise(Kovo_Behaviour const& rxBehaviour)
{
    float fProbability = 0.0f;
    // Cleared before resolving, so a failed input does not leave the probability of an earlier
    // evaluation behind.
    m_fProbability = 0.0f;
    if (!Kovo_ChooseNode_ResolveAs(m_xProbability, rxBehaviour, fProbability))
        return false;
    // A probability that is not a number rejects nothing.
    m_fProbability = std::isnan(fProbability) ? 0.0f : std::clamp(fProbability, 0.0f, 1.0f);
    return true;
}

Kovo_ChooseNode_ScoreItem* Kovo_ChooseNode_ScoreItem_RandomRejection::Clone() const
{
    return new (std::nothrow) Kovo_ChooseNode_ScoreItem_RandomRejection(*this);
}

// Draws a new number on each call, so the same candidate can be kept once and dropped the next
// time. With a probability of 0.25 a draw of 0.1 drops the candidate and a draw of 0.6 keeps it.
// Each call also advances the generator, so the number and order of calls affect later draws.
float Kovo_ChooseNode_ScoreItem_RandomRejection::ScoreNode(Kovo_Behaviour const& rxBehaviour, Kovo_ChooseNode_ObjectData const&)
{
    return rxBehaviour.GetRandomGenerator().GetUnitFloat() <= m_fProbability ? kfDrop : kfKeep;
}

// ---------------------------------------------------------------------------
// 8: object type.

bool Kovo_ChooseNode_ScoreItem_ObjectType::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!ReadStart(xIn, uVersion))
        return false;
    // Tested before the base record, unlike in the other items, so a version above 2 leaves even
    // the weight untouched.
    if (uVersion > 2)
        return true;
    if (!ReadBaseRecord(xIn) || !xIn.Read(m_uObjectType))
        return false;
    // In version 0 records a stored type of 0 stands for location nodes. From version 1 on, a 0 is
    // kept as it is.
    if (uVersion == 0 && m_uObjectType == 0)
        m_uObjectType = kuLocationNodes;
    // Versions 0 and 1 have no availability flag. It is set to false, not left alone, so such
    // records always mean available nodes only.
    if (uVersion < 2)
    {
        m_bIncludeUnavailable = false;
        return true;
    }
    return xIn.ReadBool(m_bIncludeUnavailable);
}

void Kovo_ChooseNode_ScoreItem_ObjectType::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteStart(rxStream, 2);
    rxStream << m_uObjectType << m_bIncludeUnavailable;
}

Kovo_ChooseNode_ScoreItem* Kovo_ChooseNode_ScoreItem_ObjectType::Clone() const
{
    return new (std::nothrow) Kovo_ChooseNode_ScoreItem_ObjectType(*this);
}

// Names the entity class that goes with the object type; 0 means the type is not one of the two
// handled here.
unsigned short Kovo_ChooseNode_ScoreItem_ObjectType::GetObjectClassification() const
{
    switch (m_uObjectType)
    {
    case kuLocationNodes:
        return Tolva_ServerEntity_Node::kusClassID;
    case kuPhysicalObjects:
        return 2;
    default:
        return 0;
    }
}

// Gives the full number of nodes or physical objects, before the tests on range, life and
// availability that BuildObjectDataList applies. An object type that method does not gather gives
// 0.
unsigned int Kovo_ChooseNode_ScoreItem_ObjectType::GetMaxObjectCount() const
{
    switch (m_uObjectType)
    {
    case kuLocationNodes:
        return Tolva_ServerEntity_Node::GetNumNodes();
    case kuPhysicalObjects:
        return Tolva_ServerEntity_PhysicalObject::s_xList.GetCount();
    default:
        return 0;
    }
}

// Appends live objects within fRange of xCentre from index ruCount onwards. The count is not
// reset, so the caller must set it first, and pxCandidates must have room for uCapacity entries.
// Once the array is full, further objects are left out without any signal, and those kept are the
// first ones met, not the nearest.
void Kovo_ChooseNode_ScoreItem_ObjectType::BuildObjectDataList(Kovo_Behaviour const&, float fRange, Tolva_Vector_3 const& xCentre,
                                                               Kovo_ChooseNode_ObjectData* pxCandidates, unsigned int& ruCount,
                                                               unsigned int uCapacity) const
{
    using Kovo_ChooseNode_ScoreItem_Local::IsLiveCandidate;
    if (m_uObjectType == kuLocationNodes)
    {
        bool const bIncludeUnavailable = m_bIncludeUnavailable;
        Tolva_ServerEntity_Node::GetNodeKDTree().FindAllInRange(xCentre, fRange, [&](Tolva_KDTree::Entry const& rxEntry) {
            // This return leaves only the callback; the search goes on and each later entry is
            // turned away here.
            if (ruCount >= uCapacity)
                return;
            // The tree entry supplies a GUID, not a pointer, so the node is looked up again and
            // may be missing. IsLiveCandidate turns null away before IsAvailable is called on it.
            Tolva_ServerEntity_Node* pxNode = Tolva_ServerEntity_Node::FindNode(rxEntry.m_uGuid);
            if (!IsLiveCandidate(pxNode) || (!bIncludeUnavailable && !pxNode->IsAvailable()))
                return;
            // The total starts at 0, and the position is copied, so scoring works on where the
            // node was when it was gathered.
            pxCandidates[ruCount++] = {pxNode, pxNode->GetPosition(), 0.0f};
        });
        return;
    }
    // The range is squared below, which would turn -5 into a valid-looking 25. A negative range is
    // therefore refused here, and the negated test refuses NaN too.
    if (m_uObjectType != kuPhysicalObjects || !(fRange >= 0.0f))
        return;
    float const fRangeSqd = fRange * fRange;
    Tolva_ServerEntity_PhysicalObject::s_xList.ForEach([&](Tolva_ServerEntity_PhysicalObject* pxObject) {
        if (ruCount >= uCapacity || !IsLiveCandidate(pxObject))
            return;
        Tolva_Vector_3 const xPosition = pxObject->GetPosition();
        // Comparing squared lengths gives the same answer as comparing distances, without a square
        // root per object. An object exactly at the range is included.
        if ((xPosition - xCentre).MagnitudeSqd() <= fRangeSqd)
            pxCandidates[ruCount++] = {pxObject, xPosition, 0.0f};
    });
}

// ---------------------------------------------------------------------------
// 9: waypoint zone.

Kovo_ChooseNode_ScoreItem_WaypointZone::Kovo_ChooseNode_ScoreItem_WaypointZone()
    : Kovo_ChooseNode_ScoreItem(TYPE_WAYPOINT_ZONE), m_xPosition(Variable(Tolva_Any_Type(Tolva_Vector_3()))),
      m_xWaypoint(Variable(Tolva_Any_Type(static_cast<unsigned short>(0xFFFF))))
{
}

bool Kovo_ChooseNode_ScoreItem_WaypointZone::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!ReadStart(xIn, uVersion) || !ReadBaseRecord(xIn) || !ReadMeta(xIn, m_xPosition))
        return false;
    // Version 0 records hold only the position; m_bUseWaypoint and the waypoint then keep their
    // present values.
    return uVersion == 0 || (xIn.ReadBool(m_bUseWaypoint) && ReadMeta(xIn, m_xWaypoint));
}

void Kovo_ChooseNode_ScoreItem_WaypointZone::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteStart(rxStream, 1);
    m_xPosition.WriteToChunkStream(rxStream);
    rxStream << m_bUseWaypoint;
    m_xWaypoint.WriteToChunkStream(rxStream);
}

bool Kovo_ChooseNode_ScoreItem_WaypointZone::PreScoreInitialise(Kovo_Behaviour const& rxBehaviour)
{
    // Reset first, so a failed initialise does not leave the zone of an earlier evaluation in
    // place.
    m_usZone = 0xFFFF;
    if (m_bUseWaypoint)
    {
        unsigned short usWaypoint = 0xFFFF;
        if (!Kovo_ChooseNode_ResolveAs(m_xWaypoint, rxBehaviour, usWaypoint))
            return false;
        // The resolved index need not name a waypoint, so null is expected here and fails the
        // item.
        Tolva_AI_NavVertex const* pxWaypoint = Tolva_AI_Navigation_System::GetWaypoint(usWaypoint);
        if (!pxWaypoint)
            return false;
        m_usZone = pxWaypoint->GetZone();
        return true;
    }
    Tolva_Vector_3 xPosition;
    if (!Kovo_ChooseNode_ResolveAs(m_xPosition, rxBehaviour, xPosition))
        return false;
    // Uses the brain's own test parameters, not the default ones of the line-of-fire item.
    // ScoreNode does the same for candidates, so both zones are found by one rule.
    Tolva_AI_NavVertex const* pxWaypoint =
        Tolva_AI_Navigation_System::GetNearestWaypoint(xPosition, rxBehaviour.GetBrain().GetTestParams());
    if (!pxWaypoint)
        return false;
    m_usZone = pxWaypoint->GetZone();
    return true;
}

Kovo_ChooseNode_ScoreItem* Kovo_ChooseNode_ScoreItem_WaypointZone::Clone() const
{
    return new (std::nothrow) Kovo_ChooseNode_ScoreItem_WaypointZone(*this);
}

// Finds the candidate's zone in up to two ways. In waypoint mode the entity's own waypoint
// property is tried first; if it is missing or leads to no waypoint, the one nearest to the
// candidate's position decides, as it does outside that mode.
float Kovo_ChooseNode_ScoreItem_WaypointZone::ScoreNode(Kovo_Behaviour const& rxBehaviour, Kovo_ChooseNode_ObjectData const& rxCandidate)
{
    if (m_bUseWaypoint && rxCandidate.m_pxObject)
    {
        // The entity's own waypoint property, an unsigned index (the
        // engine's waypoint ids are 16-bit; non-negative integers count too).
        Tolva_Any_Type xValue;
        if (rxCandidate.m_pxObject->GetProperty(kuWaypointPropertyHash, xValue, Tolva_Any_Type()))
        {
            // Starts at a value no 16-bit waypoint id can equal. A property of another type, or a
            // negative integer such as -1, leaves it unchanged.
            unsigned int uWaypoint = 0xFFFFFFFFu;
            if (unsigned short const* pus = xValue.GetValuePointer<unsigned short>())
                uWaypoint = *pus;
            else if (int const* pi = xValue.GetValuePointer<int>(); pi && *pi >= 0)
                uWaypoint = static_cast<unsigned int>(*pi);
            // Returns only when the index names a waypoint; otherwise control drops out to the
            // search by position.
            if (Tolva_AI_NavVertex const* pxWaypoint = Tolva_AI_Navigation_System::GetWaypoint(uWaypoint))
                return pxWaypoint->GetZone() == m_usZone ? kfKeep : kfDrop;
        }
    }
    Tolva_AI_NavVertex const* pxWaypoint =
        Tolva_AI_Navigation_System::GetNearestWaypoint(rxCandidate.m_xPosition, rxBehaviour.GetBrain().GetTestParams());
    if (!pxWaypoint)
        return kfDrop;
    return pxWaypoint->GetZone() == m_usZone ? kfKeep : kfDrop;
}

// ---------------------------------------------------------------------------
// 10 and 11: expressions.

bool Kovo_ChooseNode_ScoreItem_ExpressionBase::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0, uBaseVersion = 0;
    // Two version words come before the base record here, where the other items have one. Their
    // values are not used, but both must be read to reach the base record.
    if (!ReadStart(xIn, uVersion) || !xIn.Read(uBaseVersion) || !ReadBaseRecord(xIn))
        return false;
    // Read into a local first, so a failed read leaves the item with the expression it had.
    Tolva_Any_Expression xExpression;
    if (!xIn.IsOk() || !xExpression.ReadFromRecord(xIn))
        return false;
    m_xExpression = xExpression;
    return true;
}

void Kovo_ChooseNode_ScoreItem_ExpressionBase::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The extra word that ReadFromChunkStream takes ahead of the base record; WriteStart adds the
    // second one.
    rxStream << 0u;
    WriteStart(rxStream, 0);
    m_xExpression.WriteToChunkStream(rxStream);
}

// The expression gets its candidate through this blackboard, so without the board the item cannot
// be scored.
bool Kovo_ChooseNode_ScoreItem_ExpressionBase::PreScoreInitialise(Kovo_Behaviour const&)
{
    return Kovo_BehaviourTree_System::GetBlackboard(kuBlackboardHash) != nullptr;
}

// Publishes the candidate, its running total and its position on the shared board, evaluates the
// expression and hands the outcome to ScoreResult, which each expression item defines for itself.
float Kovo_ChooseNode_ScoreItem_ExpressionBase::ScoreNode(Kovo_Behaviour const& rxBehaviour, Kovo_ChooseNode_ObjectData const& rxCandidate)
{
    // Held until the method returns, so it covers ScoreResult too, where the assignment item reads
    // its answer back from the board. A std::mutex cannot be locked twice by one thread, so
    // nothing reached from Evaluate or ScoreResult may call this method again.
    std::lock_guard<std::mutex> xLock(Kovo_ChooseNode_ScoreItem_Local::s_xExpressionLock);
    if (Tolva_Blackboard* pxBoard = Kovo_BehaviourTree_System::GetBlackboard(kuBlackboardHash))
    {
        Tolva_Entity const* pxEntity = rxCandidate.m_pxObject;
        // The candidate is published as a GUID with its class id as user data; one without an
        // object appears as TOLVA_GUID_NONE and class 0.
        Tolva_GuidAndUserData const xCandidate{pxEntity ? pxEntity->GetGuid() : TOLVA_GUID_NONE,
                                               static_cast<int>(Kovo_ChooseNode_ScoreItem_Local::ClassOf(pxEntity))};
        Kovo_BehaviourTree_System::SetBoardVar(pxBoard, kuCandidateVariable, Tolva_Any_Type(xCandidate));
        Kovo_BehaviourTree_System::SetBoardVar(pxBoard, kuTotalScoreVariable, Tolva_Any_Type(rxCandidate.m_fTotalScore));
        Kovo_BehaviourTree_System::SetBoardVar(pxBoard, kuPositionVariable, Tolva_Any_Type(rxCandidate.m_xPosition));
    }
    Tolva_Blackboard_Fetcher xFetcher(Kovo_Behaviour_BlackboardFetcher::Create(&rxBehaviour));
    Tolva_Any_Expression::Context const xContext(rxBehaviour.GetBrain().GetOwnerGuid(), xFetcher, 0, 0);
    Tolva_Any_Type xResult;
    // An empty expression counts as not evaluated, and both expression items answer that with a
    // drop.
    bool const bEvaluated = !m_xExpression.IsEmpty() && m_xExpression.Evaluate(xResult, xContext);
    return ScoreResult(bEvaluated, xResult);
}

Kovo_ChooseNode_ScoreItem* Kovo_ChooseNode_ScoreItem_ConditionalExpression::Clone() const
{
    return new (std::nothrow) Kovo_ChooseNode_ScoreItem_ConditionalExpression(*this);
}

// Only a result of type bool that is true keeps the candidate. A number, even a non-zero one, is a
// drop, as is an expression that failed.
float Kovo_ChooseNode_ScoreItem_ConditionalExpression::ScoreResult(bool bEvaluated, Tolva_Any_Type const& rxResult) const
{
    bool const* pbHolds = bEvaluated ? rxResult.GetValuePointer<bool>() : nullptr;
    return pbHolds && *pbHolds ? kfKeep : kfDrop;
}

Kovo_ChooseNode_ScoreItem* Kovo_ChooseNode_ScoreItem_AssignmentExpression::Clone() const
{
    return new (std::nothrow) Kovo_ChooseNode_ScoreItem_AssignmentExpression(*this);
}

// Ignores the expression's own result and takes the score from the variable
// kuAssignedScoreVariable on the board. It relies on ScoreNode still holding the lock, since
// another brain could otherwise overwrite the variable first.
float Kovo_ChooseNode_ScoreItem_AssignmentExpression::ScoreResult(bool bEvaluated, Tolva_Any_Type const&) const
{
    Tolva_Blackboard const* pxBoard = Kovo_BehaviourTree_System::GetBlackboard(kuBlackboardHash);
    if (!bEvaluated || !pxBoard)
        return kfDrop;
    Tolva_Any_Type xScore;
    if (!Kovo_BehaviourTree_System::GetBoardVar(pxBoard, kuAssignedScoreVariable, xScore))
        return kfDrop;
    float const* pfScore = xScore.GetValuePointer<float>();
    // The variable must hold a float; an integer is dropped, not converted. The value is returned
    // as it stands, with no limit to the 0 to 1 range that the graded range and direction items
    // keep to.
    return pfScore ? *pfScore : kfDrop;
}
