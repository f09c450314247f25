/*
 * Loads and saves the parameter records of the tactical position actions in a chunk stream. A
 * reader first calls StartActionRecord, which checks the version and takes in the base record;
 * READ_ON is the one result that leads on to the record's own fields. Readers with fields of their
 * own fill local copies and assign the members after the last read has succeeded, so a failed read
 * changes none of those members. Writers put out the newest layout, in the same order as the
 * reader takes it: version, base record, fields. A change to one side needs the same change to the
 * other.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_TacticalPositions.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_WeaponActions.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

namespace ZT_TacticalPositions_Local
{
namespace
{
// Gives the constructors a blackboard value that names no variable yet but carries a typed
// default, such as the zero vector or guid 999.
Kovo_MetaValue BlackboardDefault(Tolva_Any_Type const& rxValue)
{
    return Kovo_MetaValue(rxValue, Kovo_MetaValue::kuBlackboardVariable);
}
Kovo_MetaValue VectorDefault() { return BlackboardDefault(Tolva_Any_Type(Tolva_Vector_3(0.0f, 0.0f, 0.0f))); }
Kovo_MetaValue GuidDefault() { return BlackboardDefault(Tolva_Any_Type(Tolva_Guid_Wrapper{999})); }

// The blackboard hash comes before the variable hash, the order in which the position-behind-node
// writer puts them out. If the second read fails the first hash is already stored, so callers pass
// a local reference.
bool ReadRef(Tolva_RecordReader& rxIn, Tolva_Blackboard_Var_Ref& rxRef)
{
    return rxIn.Read(rxRef.m_uBlackboardHash) && rxIn.Read(rxRef.m_uVariableHash);
}
// A bare blackboard reference, as a blackboard meta value.
bool ReadRefAsMeta(Tolva_RecordReader& rxIn, Kovo_MetaValue& rxOut)
{
    Tolva_Blackboard_Var_Ref xRef;
    // The output is assigned after both hashes are in, so a cut reference leaves the caller's
    // value as it was.
    if (!ReadRef(rxIn, xRef))
        return false;
    rxOut = Kovo_MetaValue::MakeBlackboardVariable(xRef);
    return true;
}
} // namespace
} // namespace ZT_TacticalPositions_Local

using namespace ZT_TacticalPositions_Local;

ZT_BehaviourParams_BTA_CreateTacticalRoute::ZT_BehaviourParams_BTA_CreateTacticalRoute(unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID), m_xStartPosition(VectorDefault()), m_xDestination(VectorDefault())
{
}

bool ZT_BehaviourParams_BTA_CreateTacticalRoute::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    // A newer version returns true with the members untouched; a cut start returns false. The
    // version is passed along for the console line.
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return ZT_WeaponActions_RefuseRecord(eStart == READ_SKIP, "Tactical route", uVersion, kuVersion);
    Tolva_RecordReader xIn(rxStream);
    Kovo_MetaValue xStart = m_xStartPosition, xDestination = m_xDestination;
    int iRouteType = m_iRouteType;
    // The short-circuit order is the order of the fields in the stream, so these calls must not be
    // rearranged. A failure stops at once, with the results so far held in the locals.
    if (!xStart.ReadFromRecord(xIn) || !xDestination.ReadFromRecord(xIn) || !xIn.Read(iRouteType))
        return false;
    m_xStartPosition = xStart;
    m_xDestination = xDestination;
    m_iRouteType = iRouteType;
    return true;
}

void ZT_BehaviourParams_BTA_CreateTacticalRoute::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The newest version number goes out whatever version was read, so a route loaded from version
    // 3 is saved as version 6.
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    m_xStartPosition.WriteToChunkStream(rxStream);
    m_xDestination.WriteToChunkStream(rxStream);
    rxStream << m_iRouteType;
}

bool ZT_BehaviourParams_BTA_IncrementTacticalRouteIndex::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion);
    // With no fields after the base record, READ_ON is already the full answer. The refusal is
    // evaluated for the other results alone, so a good record prints nothing.
    return eStart == READ_ON || ZT_WeaponActions_RefuseRecord(eStart == READ_SKIP, "Route index", uVersion, kuVersion);
}

void ZT_BehaviourParams_BTA_IncrementTacticalRouteIndex::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
}

// The record type comes from the derived class, 1013 or 1039, while the layout, the defaults and
// the version are shared. A layout change here therefore affects both records.
ZT_BehaviourParams_BTA_PositionBehindNode::ZT_BehaviourParams_BTA_PositionBehindNode(unsigned int uTypeID,
                                                                                     unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams_BTA_Base(uTypeID, uBehaviourTypeID), m_xNode(GuidDefault()), m_xDistance(Kovo_MetaValue::MakeLiteral(1.0f))
{
}

bool ZT_BehaviourParams_BTA_PositionBehindNode::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return ZT_WeaponActions_RefuseRecord(eStart == READ_SKIP, "Position behind node", uVersion, kuVersion);
    Tolva_RecordReader xIn(rxStream);
    Kovo_MetaValue xNode = m_xNode, xDistance = m_xDistance;
    Tolva_Blackboard_Var_Ref xOutput;
    // The output is a bare reference of two u32 hashes, not a meta value like the two fields
    // before it, so it goes through ReadRef.
    if (!xNode.ReadFromRecord(xIn) || !xDistance.ReadFromRecord(xIn) || !ReadRef(xIn, xOutput))
        return false;
    m_xNode = xNode;
    m_xDistance = xDistance;
    m_xOutput = xOutput;
    return true;
}

void ZT_BehaviourParams_BTA_PositionBehindNode::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    m_xNode.WriteToChunkStream(rxStream);
    m_xDistance.WriteToChunkStream(rxStream);
    // Must stay in step with ReadRef: blackboard hash first, then variable hash.
    rxStream << m_xOutput.m_uBlackboardHash << m_xOutput.m_uVariableHash;
}

ZT_BehaviourParams_BTA_SelectEmergePoint::ZT_BehaviourParams_BTA_SelectEmergePoint(unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID), m_xCoverPoint(GuidDefault()), m_xThreatPosition(VectorDefault()),
      m_xEmergePosition(VectorDefault()), m_xEmergeOrientation(BlackboardDefault(Tolva_Any_Type(Tolva_Quat()))),
      m_xPopOutAnim(BlackboardDefault(Tolva_Any_Type(Tolva_Hash_ID_Wrapper{}))),
      m_xPopInAnim(BlackboardDefault(Tolva_Any_Type(Tolva_Hash_ID_Wrapper{})))
{
}

bool ZT_BehaviourParams_BTA_SelectEmergePoint::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return ZT_WeaponActions_RefuseRecord(eStart == READ_SKIP, "Emerge point", uVersion, kuVersion);
    Tolva_RecordReader xIn(rxStream);
    // The slots follow the stream order: 0 and 1 are the inputs, 2 to 5 the outputs. The loop
    // below relies on this to reach an output as 2 + u, and the assignments at the end use the
    // same numbering.
    Kovo_MetaValue axValues[6] = {m_xCoverPoint,        m_xThreatPosition, m_xEmergePosition,
                                  m_xEmergeOrientation, m_xPopOutAnim,     m_xPopInAnim};
    if (!axValues[0].ReadFromRecord(xIn) || !axValues[1].ReadFromRecord(xIn))
        return false;
    // Version 0 has no animation outputs: they become unset references.
    unsigned int const uOutputs = uVersion == 0 ? 2u : 4u;
    // The version sets both the number and the form of the outputs. Version 0 reads two bare
    // references into slots 2 and 3, version 1 reads four into slots 2 to 5, and version 2 reads
    // four full meta values into the same slots.
    for (unsigned int u = 0; u < uOutputs; ++u)
        if (!(uVersion >= 2 ? axValues[2 + u].ReadFromRecord(xIn) : ReadRefAsMeta(xIn, axValues[2 + u])))
            return false;
    // The slots began as copies of the members, so without this a version 0 record would keep
    // whatever animations the object held before.
    if (uVersion == 0)
        axValues[4] = axValues[5] = Kovo_MetaValue::MakeBlackboardVariable(Tolva_Blackboard_Var_Ref{});
    m_xCoverPoint = axValues[0];
    m_xThreatPosition = axValues[1];
    m_xEmergePosition = axValues[2];
    m_xEmergeOrientation = axValues[3];
    m_xPopOutAnim = axValues[4];
    m_xPopInAnim = axValues[5];
    return true;
}

void ZT_BehaviourParams_BTA_SelectEmergePoint::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    // The list order is the stream order and must match the slot numbers in the reader. All six go
    // out as meta values, the version 2 form.
    for (Kovo_MetaValue const* pxValue : {&m_xCoverPoint, &m_xThreatPosition, &m_xEmergePosition, &m_xEmergeOrientation,
                                          &m_xPopOutAnim, &m_xPopInAnim})
        pxValue->WriteToChunkStream(rxStream);
}

ZT_BehaviourParams_BTA_GetSquadTargetingData::ZT_BehaviourParams_BTA_GetSquadTargetingData(unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID), m_xFirst(BlackboardDefault(Tolva_Any_Type())),
      m_xSecond(BlackboardDefault(Tolva_Any_Type()))
{
}

bool ZT_BehaviourParams_BTA_GetSquadTargetingData::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return ZT_WeaponActions_RefuseRecord(eStart == READ_SKIP, "Squad targeting", uVersion, kuVersion);
    Tolva_RecordReader xIn(rxStream);
    Kovo_MetaValue xFirst = m_xFirst, xSecond = m_xSecond;
    // Version 0 has 12 more bytes, a vector of three 4-byte floats, which are stepped over so that
    // the stream ends up behind the record. If they are cut short the record is refused and both
    // members stay as they were.
    if (!xFirst.ReadFromRecord(xIn) || !xSecond.ReadFromRecord(xIn) || (uVersion == 0 && !xIn.Skip(12)))
        return false;
    m_xFirst = xFirst;
    m_xSecond = xSecond;
    return true;
}

void ZT_BehaviourParams_BTA_GetSquadTargetingData::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    m_xFirst.WriteToChunkStream(rxStream);
    m_xSecond.WriteToChunkStream(rxStream);
}
