/*
 * Loads and saves the grenade throw and grenade reaction records. The throw accepts older versions
 * through StartActionRecord, while the reaction reads its own version word and accepts exactly one
 * version.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_Grenade.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

ZT_BehaviourParams_BTA_ThrowGrenade::ZT_BehaviourParams_BTA_ThrowGrenade(unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID),
      m_xTarget(Tolva_Any_Type(Tolva_Guid_Wrapper{TOLVA_GUID_NONE}), Kovo_MetaValue::kuBlackboardVariable)
{
}

bool ZT_BehaviourParams_BTA_ThrowGrenade::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
    {
        if (eStart == READ_SKIP)
            Tolva_CommandConsole::Printf("Grenade throw record of version %u: newer than %u, its fields are not read\n", uVersion, kuVersion);
        return StartAnswer(eStart);
    }
    if (uVersion < 2)
        return true;
    Tolva_RecordReader xIn(rxStream);
    // The flag decides whether a target follows in the stream, so it must be read first. With it
    // false the record ends here and m_xTarget keeps its value.
    if (!xIn.ReadBool(m_bUseTarget))
        return false;
    return !m_bUseTarget || m_xTarget.ReadFromRecord(xIn);
}

void ZT_BehaviourParams_BTA_ThrowGrenade::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    rxStream << m_bUseTarget;
    // Must mirror the reader's condition, or the reader would lose its place. A target set while
    // the flag is false is not saved.
    if (m_bUseTarget)
        m_xTarget.WriteToChunkStream(rxStream);
}

bool ZT_BehaviourParams_BTA_ReactToGrenade::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return false;
    }
    // An exact match, unlike the throw: version 0 is turned away as well as 2. The answer is still
    // true, so false is left for a cut-short version word or a base record that fails.
    if (uVersion == kuVersion)
        return ReadBaseRecord(rxStream);
    Tolva_CommandConsole::Printf("Grenade reaction record of version %u: only version %u is read\n", uVersion, kuVersion);
    return true;
}

void ZT_BehaviourParams_BTA_ReactToGrenade::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
}
