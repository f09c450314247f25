/*
 * Loads and saves the record that triggers a dressing animation, across five versions of its
 * layout. The reader walks the fields in stream order and lets the version decide which are
 * present, while the writer puts out the version 4 layout alone.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_TriggerBehaviourDressingAnimation.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

ZT_BehaviourParams_BTA_TriggerBehaviourDressingAnimation::ZT_BehaviourParams_BTA_TriggerBehaviourDressingAnimation(unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID),
      m_xTarget(Tolva_Any_Type(Tolva_Vector_3(0.0f, 0.0f, 0.0f)), Kovo_MetaValue::kuBlackboardVariable)
{
}

bool ZT_BehaviourParams_BTA_TriggerBehaviourDressingAnimation::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
    {
        // This line is for a newer version; a cut start goes straight to the answer below without
        // one.
        if (eStart == READ_SKIP)
            Tolva_CommandConsole::Printf("Dressing trigger record of version %u: newer than %u, its fields are not read\n", uVersion, kuVersion);
        return StartAnswer(eStart);
    }
    Tolva_RecordReader xIn(rxStream);
    unsigned int uDropped = 0;
    // The version tests overlap on purpose. Version 0 reads just the dropped word, version 2 reads
    // that word, the flag and the animation, and version 3 begins directly with the flag.
    if (uVersion <= 2 && !xIn.Read(uDropped))
        return false;
    if (uVersion >= 1 && !xIn.ReadBool(m_bWaitForEnd))
        return false;
    if (uVersion >= 2 && (!xIn.Read(m_xAnimation.iValue) || !xIn.Read(m_xAnimation.uEnumType)))
        return false;
    // Versions below 4 end before the target, so they succeed here without touching the stream.
    return uVersion < 4 || m_xTarget.ReadFromRecord(xIn);
}

void ZT_BehaviourParams_BTA_TriggerBehaviourDressingAnimation::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    rxStream << m_bWaitForEnd << m_xAnimation.iValue << m_xAnimation.uEnumType;
    m_xTarget.WriteToChunkStream(rxStream);
}
