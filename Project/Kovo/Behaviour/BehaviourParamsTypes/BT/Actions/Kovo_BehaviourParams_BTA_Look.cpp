/*
 * Loads and saves the look-at and turn-to records. Each reader goes through StartActionRecord,
 * then takes the fields in stored order and passes over those the record's version lacks, which
 * keep their member defaults. The writers emit the newest layout alone, so an old record that is
 * loaded and saved comes out upgraded.
 */
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Look.h"

#include "Tolva/Independent/Blackboard/Tolva_Blackboard_Fetcher.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

bool Kovo_BehaviourParams_BTA_LookAt::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return StartAnswer(eStart);
    Tolva_RecordReader xIn(rxStream);
    if (uVersion == 0)
    {
        // The guid goes through a local because the target is a meta value; it replaces the
        // default blackboard-variable target with a literal one.
        unsigned int uGuid = TOLVA_GUID_NONE;
        if (!xIn.Read(uGuid) || !xIn.Read(m_uResolveContext) || !xIn.Skip(5))
            return false;
        m_xTarget = Kovo_MetaValue(Tolva_Any_Type(Tolva_GuidAndUserData{uGuid, 2}), Kovo_MetaValue::kuLiteral);
        return true;
    }
    if (!m_xTarget.ReadFromRecord(xIn) || !xIn.Read(m_uResolveContext))
        return false;
    if (uVersion == 1)
    {
        // These records named the entity to look at; the position to look at
        // is that entity's position property.
        m_xTarget.AddProperty(kuPositionProperty);
        // Version 1 ends here, so the tolerance stays at literal 3.0 and exit on alignment stays
        // true.
        return true;
    }
    if (!m_xTolerance.ReadFromRecord(xIn))
        return false;
    // For version 2 the left side is already true and nothing more is read.
    return uVersion < 3 || xIn.ReadBool(m_bExitOnAlignment);
}

void Kovo_BehaviourParams_BTA_LookAt::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    m_xTarget.WriteToChunkStream(rxStream);
    rxStream << m_uResolveContext;
    m_xTolerance.WriteToChunkStream(rxStream);
    rxStream << m_bExitOnAlignment;
}

bool Kovo_BehaviourParams_BTA_TurnTo::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return StartAnswer(eStart);
    Tolva_RecordReader xIn(rxStream);
    if (uVersion == 0)
    {
        Tolva_Blackboard_Var_Ref xRef;
        if (!xIn.Read(xRef.m_uBlackboardHash) || !xIn.Read(xRef.m_uVariableHash))
            return false;
        m_xTarget = Kovo_MetaValue::MakeBlackboardVariable(xRef);
        return true;
    }
    if (uVersion == 1)
    {
        // The value is parsed only to move the stream past it. m_xTarget keeps its default, and a
        // value cut short still fails the read.
        Kovo_MetaValue xDropped;
        return xDropped.ReadFromRecord(xIn);
    }
    if (!m_xTarget.ReadFromRecord(xIn))
        return false;
    // These tests follow stream order, not version order: the context came in version 4 but lies
    // before the tolerance of version 3. A version 3 record reads target, tolerance; version 4
    // reads target, context, tolerance.
    if (uVersion >= 4 && !xIn.Read(m_uResolveContext))
        return false;
    if (uVersion >= 3 && !m_xTolerance.ReadFromRecord(xIn))
        return false;
    if (uVersion >= 5 && !xIn.ReadBool(m_bExitOnAlignment))
        return false;
    return uVersion < 6 || xIn.ReadBool(m_bFlattenToLocalSpace);
}

void Kovo_BehaviourParams_BTA_TurnTo::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    m_xTarget.WriteToChunkStream(rxStream);
    rxStream << m_uResolveContext;
    m_xTolerance.WriteToChunkStream(rxStream);
    rxStream << m_bExitOnAlignment << m_bFlattenToLocalSpace;
}
