/*
 * Sets up, reads and writes a record of four meta values that start as literals. The reader sorts
 * out the version before touching the base record, then takes the fields in the order the writer
 * puts them, stopping early where the older layout ends.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_Strafe.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

ZT_BehaviourParams_BTA_Strafe::ZT_BehaviourParams_BTA_Strafe(unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID),
      m_xTargetPosition(Tolva_Any_Type(Tolva_Vector_3(0.0f, 0.0f, 0.0f)), Kovo_MetaValue::kuLiteral),
      m_xStrafeDistance(Tolva_Any_Type(2.0f), Kovo_MetaValue::kuLiteral),
      m_xSweepDistance(Tolva_Any_Type(3.0f), Kovo_MetaValue::kuLiteral),
      m_xTryAwayFirst(Tolva_Any_Type(false), Kovo_MetaValue::kuLiteral)
{
    SetUpdateOnFinish(true);
}

bool ZT_BehaviourParams_BTA_Strafe::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    ReadStart const eStart = StartRecord(rxStream, kuVersion, uVersion);
    // StartRecord lets version 0 through as not newer than kuVersion, so it is turned away here,
    // before the base record is read.
    if (eStart == READ_ON && uVersion == 0)
    {
        Tolva_CommandConsole::Printf("Strafe record of version 0: not read\n");
        return true;
    }
    if (eStart != READ_ON)
    {
        if (eStart == READ_SKIP)
            Tolva_CommandConsole::Printf("Strafe record of version %u: newer than %u, not read\n", uVersion, kuVersion);
        return StartAnswer(eStart);
    }
    if (!ReadBaseRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    if (!m_xTargetPosition.ReadFromRecord(xIn))
        return false;
    // A version 1 record ends after the target position and succeeds at once, leaving the other
    // three values at 2.0, 3.0 and false in a fresh record. For version 2 the three reads run in
    // stream order and the first failure stops the rest.
    return uVersion < 2 ||
           (m_xStrafeDistance.ReadFromRecord(xIn) && m_xSweepDistance.ReadFromRecord(xIn) && m_xTryAwayFirst.ReadFromRecord(xIn));
}

void ZT_BehaviourParams_BTA_Strafe::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    m_xTargetPosition.WriteToChunkStream(rxStream);
    m_xStrafeDistance.WriteToChunkStream(rxStream);
    m_xSweepDistance.WriteToChunkStream(rxStream);
    m_xTryAwayFirst.WriteToChunkStream(rxStream);
}
