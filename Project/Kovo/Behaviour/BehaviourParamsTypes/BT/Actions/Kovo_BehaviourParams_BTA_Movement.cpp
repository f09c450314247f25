/*
 * Loads and saves the records of four movement actions: move to, move away from, wander and follow
 * actor. Each reader lets StartActionRecord deal with the version and base part, then converts
 * older layouts into the current members. A field that an old layout lacks keeps its default, and
 * a failed read ends the record at once. Each writer emits the current layout in the order its
 * reader expects.
 */
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Movement.h"

#include "Tolva/Independent/Blackboard/Tolva_Blackboard_Fetcher.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

bool Kovo_BehaviourParams_BTA_MoveTo::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return StartAnswer(eStart);
    // This comes after StartActionRecord, so versions 0 to 3 end with the flag set whatever the
    // base part held.
    if (uVersion <= 3)
        SetUpdateOnFinish(true);
    Tolva_RecordReader xIn(rxStream);
    if (uVersion == 0)
    {
        Tolva_Blackboard_Var_Ref xRef;
        // The plain float is wrapped as a literal below, so later code finds a meta value
        // whichever version was loaded.
        float fMaximum = 0.0f;
        if (!xIn.Read(xRef.m_uBlackboardHash) || !xIn.Read(xRef.m_uVariableHash) || !xIn.Read(fMaximum))
            return false;
        m_xDestination = Kovo_MetaValue::MakeBlackboardVariable(xRef);
        m_xMaximumOffset = Kovo_MetaValue::MakeLiteral(fMaximum);
        return true;
    }
    if (!m_xDestination.ReadFromRecord(xIn))
        return false;
    // The minimum offset lies between the destination and the maximum offset, so it must be tested
    // here. A version 2 record goes straight from destination to maximum offset, and the minimum
    // stays at literal 0.
    if (uVersion >= 3 && !m_xMinimumOffset.ReadFromRecord(xIn))
        return false;
    if (!m_xMaximumOffset.ReadFromRecord(xIn))
        return false;
    // Version 1 has no arrival radius and keeps literal 0.2.
    return uVersion < 2 || m_xArrivalRadius.ReadFromRecord(xIn);
}

void Kovo_BehaviourParams_BTA_MoveTo::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    m_xDestination.WriteToChunkStream(rxStream);
    m_xMinimumOffset.WriteToChunkStream(rxStream);
    m_xMaximumOffset.WriteToChunkStream(rxStream);
    m_xArrivalRadius.WriteToChunkStream(rxStream);
}

bool Kovo_BehaviourParams_BTA_MoveAwayFrom::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return StartAnswer(eStart);
    if (uVersion == 0)
        SetUpdateOnFinish(true);
    Tolva_RecordReader xIn(rxStream);
    // Both versions share this layout; the version only decides the update-on-finish flag above.
    return m_xFleeFrom.ReadFromRecord(xIn) && m_xDistance.ReadFromRecord(xIn);
}

void Kovo_BehaviourParams_BTA_MoveAwayFrom::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    m_xFleeFrom.WriteToChunkStream(rxStream);
    m_xDistance.WriteToChunkStream(rxStream);
}

bool Kovo_BehaviourParams_BTA_Wander::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return StartAnswer(eStart);
    Tolva_RecordReader xIn(rxStream);
    if (uVersion >= 3 && !m_xCentre.ReadFromRecord(xIn))
        return false;
    // Versions 0 and 1 start with a four-byte value that is dropped. The fields after the base
    // part then take 4 + 4 + 12 = 20 bytes in version 0, 4 + 12 = 16 in version 1 and 12 in
    // version 2.
    if (uVersion <= 1 && !xIn.Skip(4))
        return false;
    if (!xIn.Read(m_fRadius))
        return false;
    // The last 12 bytes of version 0 are not taken as waits, so those stay at 1 and 2.
    if (uVersion == 0)
        return xIn.Skip(12);
    return xIn.Read(m_fMinimumWait) && xIn.Read(m_fMaximumWait);
}

void Kovo_BehaviourParams_BTA_Wander::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    m_xCentre.WriteToChunkStream(rxStream);
    rxStream << m_fRadius << m_fMinimumWait << m_fMaximumWait;
}

bool Kovo_BehaviourParams_BTA_FollowActor::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return StartAnswer(eStart);
    Tolva_RecordReader xIn(rxStream);
    if (uVersion >= 1)
        return m_xActorToFollow.ReadFromRecord(xIn) && m_xMinimumDistance.ReadFromRecord(xIn) &&
               m_xMaximumDistance.ReadFromRecord(xIn);
    unsigned int uGuid = TOLVA_GUID_NONE;
    // All three values are read into locals first, so a record cut short leaves the members as
    // they were.
    float fMinimum = 0.0f, fMaximum = 0.0f;
    if (!xIn.Read(uGuid) || !xIn.Read(fMinimum) || !xIn.Read(fMaximum))
        return false;
    // Only the value is replaced. The meta type is carried over from the member, unlike the
    // version 0 look-at target, which becomes a literal.
    m_xActorToFollow = Kovo_MetaValue(Tolva_Any_Type(Tolva_GuidAndUserData{uGuid, 2}), m_xActorToFollow.GetMetaType());
    m_xMinimumDistance = Kovo_MetaValue(Tolva_Any_Type(fMinimum), m_xMinimumDistance.GetMetaType());
    m_xMaximumDistance = Kovo_MetaValue(Tolva_Any_Type(fMaximum), m_xMaximumDistance.GetMetaType());
    return true;
}

void Kovo_BehaviourParams_BTA_FollowActor::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    m_xActorToFollow.WriteToChunkStream(rxStream);
    m_xMinimumDistance.WriteToChunkStream(rxStream);
    m_xMaximumDistance.WriteToChunkStream(rxStream);
}
