/*
 * Loads and saves the two search records, where the survival form is a version word wrapped around
 * a whole aggressive-search record. StartActionRecord takes the version and the base record, and
 * the code after it picks the fields that version holds. Saving writes the newest layout.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_Aggressive_Search.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_WeaponActions.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

bool ZT_BehaviourParams_BTA_Aggressive_Search::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return ZT_WeaponActions_RefuseRecord(eStart == READ_SKIP, "Aggressive search", uVersion, kuVersion);
    if (uVersion < 2)
        return true;
    Tolva_RecordReader xIn(rxStream);
    // Versions 2 to 4 all hold at least one meta value here, so it is read before the version is
    // looked at again; version 2 ends with it unused.
    Kovo_MetaValue xObsolete;
    if (!xObsolete.ReadFromRecord(xIn))
        return false;
    if (uVersion == 2)
        return true;
    if (uVersion == 3)
    {
        // Read into a local so that a record cut short in its second value leaves m_xSkipSight as
        // it was.
        Kovo_MetaValue xKept;
        if (!xKept.ReadFromRecord(xIn))
            return false;
        m_xSkipSight = xKept;
        return true;
    }
    m_xSkipSight = xObsolete; // version 4: the one value read is the kept one
    return true;
}

void ZT_BehaviourParams_BTA_Aggressive_Search::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    m_xSkipSight.WriteToChunkStream(rxStream);
}

bool ZT_BehaviourParams_BTA_Aggressive_SurvivalSearch::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    Tolva_RecordReader xIn(rxStream);
    if (!xIn.Read(uVersion))
        return false;
    if (uVersion > kuVersion)
        return ZT_WeaponActions_RefuseRecord(true, "Aggressive survival search", uVersion, kuVersion);
    // The outer and inner versions are independent: an outer 2 followed by an inner 4 reads the
    // inner record by the version 4 layout.
    return ZT_BehaviourParams_BTA_Aggressive_Search::ReadFromChunkStream(rxStream);
}

void ZT_BehaviourParams_BTA_Aggressive_SurvivalSearch::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    ZT_BehaviourParams_BTA_Aggressive_Search::WriteToChunkStream(rxStream);
}
