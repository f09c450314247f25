/*
 * Sets up, loads and saves the fields of the query conditions, which ask about sight, fire lines,
 * cover, moves, physics and paths. The constructors matter for loading: most fields start as
 * blackboard variables of the expected kind, and an older record leaves whatever it lacks at those
 * starting values. Five constructors also choose a once-per-frame check period, which holds until
 * ReadConditionRecord stores the one from the stream. Each writer puts out the newest layout, in
 * the order its reader expects.
 */
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Conditions/Kovo_BehaviourParams_BTC_Queries.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

// A record cut short fails; the factory's caller then destroys it, so the
// readers below read straight into the fields.

namespace Kovo_BehaviourParams_BTC_Queries_Local
{
namespace
{
// The value passed in gives the variable its kind, so callers must choose its C++ type with care.
Kovo_MetaValue QueryVariable(Tolva_Any_Type const& rxKind)
{
    return Kovo_MetaValue(rxKind, Kovo_MetaValue::kuBlackboardVariable);
}

Kovo_MetaValue QueryPosition()
{
    return QueryVariable(Tolva_Any_Type(Tolva_Vector_3()));
}

// The guid starts as none, so the user data is all that tells one default from another. The
// constructors below pass 0, 2 or 56.
Kovo_MetaValue QueryEntity(int iUserData)
{
    return QueryVariable(Tolva_Any_Type(Tolva_GuidAndUserData{TOLVA_GUID_NONE, iUserData}));
}

// The float parameter fixes the kind: a call with a plain 1 would still store a float.
Kovo_MetaValue QueryNumber(float fValue)
{
    return QueryVariable(Tolva_Any_Type(fValue));
}
} // namespace
} // namespace Kovo_BehaviourParams_BTC_Queries_Local

using Kovo_BehaviourParams_BTC_Queries_Local::QueryEntity;
using Kovo_BehaviourParams_BTC_Queries_Local::QueryNumber;
using Kovo_BehaviourParams_BTC_Queries_Local::QueryPosition;
using Kovo_BehaviourParams_BTC_Queries_Local::QueryVariable;

Kovo_BehaviourParams_BTC_LOSCheck::Kovo_BehaviourParams_BTC_LOSCheck(unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams_BTC_Base(kuTypeID, uBehaviourTypeID), m_xFromPosition(QueryPosition()), m_xToPosition(QueryPosition()),
      m_xTargetEntity(QueryEntity(0)), m_xQueryEntity(QueryEntity(0))
{
    // Replaces the base's -1 with 0. A condition record that is read overrides it again: one of
    // version 0 or 1 with keep running off gives -1, not this 0.
    SetCheckPeriod(kfPeriodOncePerFrame);
}

// Each version adds to the one before. Version 0 holds the two positions; 1 adds the distance, the
// two flag words, the box switch and the test word; 2 adds an option after each position; 3 adds
// the two entities; 4 adds the distance tolerance.
bool Kovo_BehaviourParams_BTC_LOSCheck::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadConditionRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // The options are interleaved with the positions, so the version test has to sit inside the
    // chain. A version 1 record goes straight from the first position to the second.
    if (!m_xFromPosition.ReadFromRecord(xIn) || (uVersion >= 2 && !xIn.Read(m_uFromOption)) ||
        !m_xToPosition.ReadFromRecord(xIn) || (uVersion >= 2 && !xIn.Read(m_uToOption)))
        return false;
    // The record ends here for version 0; reading on would run into whatever follows it.
    if (uVersion == 0)
        return true;
    // The two entities of version 3 stand on either side of the maximum distance, the target
    // before it and the query entity after it.
    if (uVersion >= 3 && !m_xTargetEntity.ReadFromRecord(xIn))
        return false;
    if (!xIn.Read(m_fMaxDistance) || (uVersion >= 3 && !m_xQueryEntity.ReadFromRecord(xIn)))
        return false;
    // These results are left to the final IsOk, which also covers the tolerance when version 4 has
    // one.
    xIn.Read(m_uFlagsToIgnore);
    xIn.Read(m_uFlagsToTestFor);
    xIn.Read(m_bBoundingBoxOnly);
    xIn.Read(m_uTestAgainst);
    if (uVersion >= 4)
        xIn.Read(m_fDistanceTolerance);
    return xIn.IsOk();
}

// Written as version 4, so the options, both entities and the tolerance are put out even if the
// record was loaded from a version without them.
void Kovo_BehaviourParams_BTC_LOSCheck::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteConditionRecord(rxStream);
    m_xFromPosition.WriteToChunkStream(rxStream);
    rxStream << m_uFromOption;
    m_xToPosition.WriteToChunkStream(rxStream);
    rxStream << m_uToOption;
    m_xTargetEntity.WriteToChunkStream(rxStream);
    rxStream << m_fMaxDistance;
    m_xQueryEntity.WriteToChunkStream(rxStream);
    rxStream << m_uFlagsToIgnore << m_uFlagsToTestFor << m_bBoundingBoxOnly << m_uTestAgainst << m_fDistanceTolerance;
}

// Only the entity needs setting up here; the period stays at the base's -1.
Kovo_BehaviourParams_BTC_PlayingMove::Kovo_BehaviourParams_BTC_PlayingMove(unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams_BTC_Base(kuTypeID, uBehaviourTypeID), m_xEntity(QueryEntity(2))
{
}

bool Kovo_BehaviourParams_BTC_PlayingMove::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // This record reads its condition record whatever its version: only its
    // own fields are skipped for a newer one.
    unsigned int uVersion = 0;
    // With the greatest unsigned value as the newest version, no version word can count as newer.
    // That leaves a cut stream as the only start result to test for.
    if (StartRecord(rxStream, 0xFFFFFFFFu, uVersion) == READ_CUT || !ReadConditionRecord(rxStream))
        return false;
    // The limit that StartRecord normally applies is applied here instead. A version 2 record gets
    // its period and keep-running switch but keeps the default entity, move and expected value.
    if (uVersion > 1)
        return true;
    Tolva_RecordReader xIn(rxStream);
    if (!m_xEntity.ReadFromRecord(xIn) || !xIn.Read(m_uMoveID))
        return false;
    // Version 0 ends after the move ID, so the expected value keeps its default.
    return uVersion == 0 || xIn.Read(m_ucExpected);
}

// The 1 written here and the limit of 1 in the reader belong together: raising only this one would
// make the reader skip the fields.
void Kovo_BehaviourParams_BTC_PlayingMove::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 1u;
    WriteConditionRecord(rxStream);
    m_xEntity.WriteToChunkStream(rxStream);
    rxStream << m_uMoveID << m_ucExpected;
}

// The threshold is a literal 1.0, so unlike the observer and the target it has a usable value
// before level data names anything.
Kovo_BehaviourParams_BTC_CanSee::Kovo_BehaviourParams_BTC_CanSee(unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams_BTC_Base(kuTypeID, uBehaviourTypeID), m_xObserver(QueryEntity(2)), m_xTarget(QueryEntity(2)),
      m_xThreshold(Kovo_MetaValue::MakeLiteral(1.0f))
{
}

bool Kovo_BehaviourParams_BTC_CanSee::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, 0, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadConditionRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // The && chain reads from left to right and stops at the first failure, so its order is the
    // record's layout: observer, target, threshold.
    return m_xObserver.ReadFromRecord(xIn) && m_xTarget.ReadFromRecord(xIn) && m_xThreshold.ReadFromRecord(xIn);
}

// The threshold is written as a full meta value, because level data may have turned the literal
// into a variable.
void Kovo_BehaviourParams_BTC_CanSee::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    WriteConditionRecord(rxStream);
    m_xObserver.WriteToChunkStream(rxStream);
    m_xTarget.WriteToChunkStream(rxStream);
    m_xThreshold.WriteToChunkStream(rxStream);
}

// The cover point is an entity variable with user data 56, where the move and sight conditions use
// 2.
Kovo_BehaviourParams_BTC_ProvidesCoverFrom::Kovo_BehaviourParams_BTC_ProvidesCoverFrom(unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams_BTC_Base(kuTypeID, uBehaviourTypeID), m_xCoverPoint(QueryEntity(56)), m_xThreatPosition(QueryPosition())
{
    SetCheckPeriod(kfPeriodOncePerFrame);
}

bool Kovo_BehaviourParams_BTC_ProvidesCoverFrom::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, 1, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadConditionRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    if (!m_xCoverPoint.ReadFromRecord(xIn) || !m_xThreatPosition.ReadFromRecord(xIn))
        return false;
    // Version 0 has no switch for the alternative test: the first half is then true, nothing more
    // is read and the member keeps its default.
    return uVersion == 0 || xIn.Read(m_bAlternativeTest);
}

// The switch comes last because version 1 added it at the end, which leaves the start of the
// layout the same for both versions.
void Kovo_BehaviourParams_BTC_ProvidesCoverFrom::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 1u;
    WriteConditionRecord(rxStream);
    m_xCoverPoint.WriteToChunkStream(rxStream);
    m_xThreatPosition.WriteToChunkStream(rxStream);
    rxStream << m_bAlternativeTest;
}

// The angle starts at 1 like that of the look-direction check, but as part of a variable, not a
// literal.
Kovo_BehaviourParams_BTC_OrientationCheck::Kovo_BehaviourParams_BTC_OrientationCheck(unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams_BTC_Base(kuTypeID, uBehaviourTypeID), m_xTarget(QueryPosition()), m_xAngle(QueryNumber(1.0f))
{
}

bool Kovo_BehaviourParams_BTC_OrientationCheck::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, 0, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadConditionRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // The target meta value is read whatever the target kind says, since the writer puts it out
    // for each kind.
    return xIn.Read(m_iTargetKind) && m_xTarget.ReadFromRecord(xIn) && m_xAngle.ReadFromRecord(xIn) &&
           xIn.Read(m_bHorizontalOnly);
}

// The plain kind word goes before the two meta values and the switch after them, so the plain
// fields cannot be gathered into one write.
void Kovo_BehaviourParams_BTC_OrientationCheck::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    WriteConditionRecord(rxStream);
    rxStream << m_iTargetKind;
    m_xTarget.WriteToChunkStream(rxStream);
    m_xAngle.WriteToChunkStream(rxStream);
    rxStream << m_bHorizontalOnly;
}

Kovo_BehaviourParams_BTC_CanPlayMove::Kovo_BehaviourParams_BTC_CanPlayMove(unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams_BTC_Base(kuTypeID, uBehaviourTypeID), m_xEntity(QueryEntity(2))
{
}

bool Kovo_BehaviourParams_BTC_CanPlayMove::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, 0, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadConditionRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // The move ID and the result mask are plain values, so only the entity can come from a
    // blackboard variable.
    return m_xEntity.ReadFromRecord(xIn) && xIn.Read(m_uMoveID) && xIn.Read(m_ucResultMask);
}

// A new field here needs a higher version number and a version test in the reader, which now
// accepts version 0 alone.
void Kovo_BehaviourParams_BTC_CanPlayMove::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    WriteConditionRecord(rxStream);
    m_xEntity.WriteToChunkStream(rxStream);
    rxStream << m_uMoveID << m_ucResultMask;
}

// Passing false makes the option a bool variable that starts as false.
Kovo_BehaviourParams_BTC_LOFCheck::Kovo_BehaviourParams_BTC_LOFCheck(unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams_BTC_Base(kuTypeID, uBehaviourTypeID), m_xFromPosition(QueryPosition()), m_xToPosition(QueryPosition()),
      m_xOption(QueryVariable(Tolva_Any_Type(false)))
{
    SetCheckPeriod(kfPeriodOncePerFrame);
}

bool Kovo_BehaviourParams_BTC_LOFCheck::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, 0, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadConditionRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // All three are meta values, the option included, so a literal and a variable are read in the
    // same way.
    return m_xFromPosition.ReadFromRecord(xIn) && m_xToPosition.ReadFromRecord(xIn) && m_xOption.ReadFromRecord(xIn);
}

// Three complete meta values in the order of the reader, with no plain fields between them.
void Kovo_BehaviourParams_BTC_LOFCheck::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    WriteConditionRecord(rxStream);
    m_xFromPosition.WriteToChunkStream(rxStream);
    m_xToPosition.WriteToChunkStream(rxStream);
    m_xOption.WriteToChunkStream(rxStream);
}

// The radius starts at 1 and the tolerance at 0, both as float variables; the two entities start
// without a guid.
Kovo_BehaviourParams_BTC_PhysicsCheck::Kovo_BehaviourParams_BTC_PhysicsCheck(unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams_BTC_Base(kuTypeID, uBehaviourTypeID), m_xStartPosition(QueryPosition()), m_xEndPosition(QueryPosition()),
      m_xShapeEntity(QueryEntity(0)), m_xRadius(QueryNumber(1.0f)), m_xIgnoredEntity(QueryEntity(0)), m_xTolerance(QueryNumber(0.0f))
{
    SetCheckPeriod(kfPeriodOncePerFrame);
}

// Version 0 ends after the collision switches, version 1 adds the ignored entity and version 2 the
// tolerance.
bool Kovo_BehaviourParams_BTC_PhysicsCheck::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadConditionRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // The shape entity and the radius are both in the stream whatever the shape is, so neither
    // read may depend on m_iShape.
    if (!m_xStartPosition.ReadFromRecord(xIn) || !m_xEndPosition.ReadFromRecord(xIn) || !xIn.Read(m_iShape) ||
        !m_xShapeEntity.ReadFromRecord(xIn) || !m_xRadius.ReadFromRecord(xIn))
        return false;
    // The reference is needed, since a copy would lose the value read. The number of switches is
    // the size of the array, so resizing it changes the layout and calls for a new version.
    for (bool& rbSwitch : m_abCollisionSwitches)
        if (!xIn.Read(rbSwitch))
            return false;
    if (uVersion >= 1 && !m_xIgnoredEntity.ReadFromRecord(xIn))
        return false;
    // For version 1 the first test is already true and the tolerance stays at its starting 0; only
    // version 2 reads on.
    return uVersion < 2 || m_xTolerance.ReadFromRecord(xIn);
}

void Kovo_BehaviourParams_BTC_PhysicsCheck::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteConditionRecord(rxStream);
    m_xStartPosition.WriteToChunkStream(rxStream);
    m_xEndPosition.WriteToChunkStream(rxStream);
    rxStream << m_iShape;
    m_xShapeEntity.WriteToChunkStream(rxStream);
    m_xRadius.WriteToChunkStream(rxStream);
    // Goes over the same array as the reader and in the same order, so the number of bools always
    // agrees.
    for (bool bSwitch : m_abCollisionSwitches)
        rxStream << bSwitch;
    m_xIgnoredEntity.WriteToChunkStream(rxStream);
    m_xTolerance.WriteToChunkStream(rxStream);
}

// The cast gives the waypoint variable an unsigned short kind; a bare 0xFFFF would be an int and
// give it another one.
Kovo_BehaviourParams_BTC_WaypointZoneCheck::Kovo_BehaviourParams_BTC_WaypointZoneCheck(unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams_BTC_Base(kuTypeID, uBehaviourTypeID),
      m_xWaypointID(QueryVariable(Tolva_Any_Type(static_cast<unsigned short>(0xFFFF)))), m_xFirstPosition(QueryPosition()),
      m_xSecondPosition(QueryPosition())
{
}

// The stream order differs from the order in the constructor: the positions come first, and the
// waypoint ID stands at the end as an addition of version 1.
bool Kovo_BehaviourParams_BTC_WaypointZoneCheck::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, 1, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadConditionRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    if (!m_xFirstPosition.ReadFromRecord(xIn) || !m_xSecondPosition.ReadFromRecord(xIn))
        return false;
    // The ID is read even when the switch before it is false, because the writer puts out both
    // each time. Version 0 stops before them and keeps the defaults.
    return uVersion == 0 || (xIn.Read(m_bUseWaypointID) && m_xWaypointID.ReadFromRecord(xIn));
}

// The switch has to precede the ID, as the reader takes them in that order.
void Kovo_BehaviourParams_BTC_WaypointZoneCheck::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 1u;
    WriteConditionRecord(rxStream);
    m_xFirstPosition.WriteToChunkStream(rxStream);
    m_xSecondPosition.WriteToChunkStream(rxStream);
    rxStream << m_bUseWaypointID;
    m_xWaypointID.WriteToChunkStream(rxStream);
}

Kovo_BehaviourParams_BTC_CanPathfindBetween::Kovo_BehaviourParams_BTC_CanPathfindBetween(unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams_BTC_Base(kuTypeID, uBehaviourTypeID), m_xFromPosition(QueryPosition()),
      m_xToPosition(QueryPosition())
{
    // As in the other constructors that set it, this period lasts only until a condition record is
    // read.
    SetCheckPeriod(kfPeriodOncePerFrame);
}

// Returns true for a newer version too, in which case the positions stay unnamed variables and the
// period stays at once per frame.
bool Kovo_BehaviourParams_BTC_CanPathfindBetween::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, 0, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadConditionRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    return m_xFromPosition.ReadFromRecord(xIn) && m_xToPosition.ReadFromRecord(xIn);
}

// The two positions look alike in the stream, so only their order tells the start from the end;
// swapping them here would reverse the path query after loading.
void Kovo_BehaviourParams_BTC_CanPathfindBetween::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    WriteConditionRecord(rxStream);
    m_xFromPosition.WriteToChunkStream(rxStream);
    m_xToPosition.WriteToChunkStream(rxStream);
}
