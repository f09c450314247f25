/*
 * Loads and saves the close-combat record, bringing the older five-value layout down to the one
 * distance that is kept. Saving writes the version 2 layout whichever version was loaded.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_CloseCombat.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_WeaponActions.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

bool ZT_BehaviourParams_BTA_CloseCombat::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return ZT_WeaponActions_RefuseRecord(eStart == READ_SKIP, "Close combat", uVersion, kuVersion);
    Tolva_RecordReader xIn(rxStream);
    // Version 0 ends with the base record, so the distance keeps the constructor's 25.
    if (uVersion == 0)
        return true;
    if (uVersion == 2)
        return m_xCoverMinThreatDistance.ReadFromRecord(xIn);
    // Version 1: five values, the second is the distance.
    Kovo_MetaValue xDropped;
    // The distance goes to a copy and is stored after all five values have been read, so a cut in
    // the fourth leaves the member unchanged. The && chain fixes the reading order and stops at
    // the first failure.
    Kovo_MetaValue xDistance = m_xCoverMinThreatDistance;
    bool const bOk = xDropped.ReadFromRecord(xIn) && xDistance.ReadFromRecord(xIn) && xDropped.ReadFromRecord(xIn) &&
                     xDropped.ReadFromRecord(xIn) && xDropped.ReadFromRecord(xIn);
    if (bOk)
        m_xCoverMinThreatDistance = xDistance;
    return bOk;
}

void ZT_BehaviourParams_BTA_CloseCombat::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    m_xCoverMinThreatDistance.WriteToChunkStream(rxStream);
}
