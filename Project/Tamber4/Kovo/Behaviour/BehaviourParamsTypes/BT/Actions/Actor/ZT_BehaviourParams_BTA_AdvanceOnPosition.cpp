/*
 * Loads and saves one meta value; reading accepts the older layouts through two tables indexed by
 * version, while writing produces only the current layout.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_AdvanceOnPosition.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_WeaponActions.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

bool ZT_BehaviourParams_BTA_AdvanceOnPosition::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // Per version: how many meta values follow the base, and which one (from 1) is kept.
    static constexpr unsigned int kauCount[kuVersion + 1] = {6, 7, 5, 3, 2, 1};
    // Each entry must lie between 1 and its count, or no value read would be kept.
    static constexpr unsigned int kauKept[kuVersion + 1] = {5, 5, 4, 3, 2, 1};
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return ZT_WeaponActions_RefuseRecord(eStart == READ_SKIP, "Advance on position", uVersion, kuVersion);
    Tolva_RecordReader xIn(rxStream);
    Kovo_MetaValue xKept = m_xAdvance;
    // Dropped values are still read, to move the stream past them: version 2 keeps u = 4, then
    // reads u = 5.
    for (unsigned int u = 1; u <= kauCount[uVersion]; ++u)
    {
        Kovo_MetaValue xValue;
        if (!xValue.ReadFromRecord(xIn))
            return false;
        if (u == kauKept[uVersion])
            xKept = xValue;
    }
    // Assigned only after every read succeeds, so a failed one leaves the member's old value.
    m_xAdvance = xKept;
    return true;
}

void ZT_BehaviourParams_BTA_AdvanceOnPosition::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    m_xAdvance.WriteToChunkStream(rxStream);
}
