/*
 * Loads and saves the records of the scenery actors, reporting both newer and cut records on the
 * console. The attacker and sniper share one template with no fields of its own, while the
 * defender adds a hold flag from version 1 on. A newer record counts as read and leaves the
 * members alone; a cut one fails.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/SceneryActor/ZT_BehaviourParams_BTA_Scenery.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_BehaviourParams_BTA_Scenery_Local
{
namespace
{
void SayScenerySkipped(unsigned int uType, unsigned int uVersion, unsigned int uNewest)
{
    Tolva_CommandConsole::Printf("Scenery record %u of version %u: newer than %u, not read\n", uType, uVersion, uNewest);
}
void SaySceneryCut(unsigned int uType) { Tolva_CommandConsole::Printf("Scenery record %u: cut short\n", uType); }
} // namespace
} // namespace ZT_BehaviourParams_BTA_Scenery_Local

template <unsigned int TYPE>
bool ZT_BehaviourParams_BTA_SceneryPlain<TYPE>::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace ZT_BehaviourParams_BTA_Scenery_Local;
    unsigned int uVersion = 0;
    ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion);
    if (eStart == READ_SKIP)
        SayScenerySkipped(TYPE, uVersion, kuVersion);
    else if (eStart == READ_CUT)
        SaySceneryCut(TYPE);
    // READ_ON and READ_SKIP both count as success. As the newest version here is 0, a record of
    // version 1 is already reported, passed over and answered with true.
    return eStart != READ_CUT;
}

template <unsigned int TYPE>
void ZT_BehaviourParams_BTA_SceneryPlain<TYPE>::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
}

// The template's stream methods are defined in this file, so each type number in use needs an
// instantiation here to link.
template class ZT_BehaviourParams_BTA_SceneryPlain<1040>;
template class ZT_BehaviourParams_BTA_SceneryPlain<1042>;

bool ZT_BehaviourParams_BTA_SceneryDefender::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace ZT_BehaviourParams_BTA_Scenery_Local;
    unsigned int uVersion = 0;
    ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion);
    if (eStart == READ_SKIP)
        SayScenerySkipped(kuTypeID, uVersion, kuVersion);
    if (eStart != READ_ON)
    {
        if (eStart == READ_CUT)
            SaySceneryCut(kuTypeID);
        return eStart == READ_SKIP;
    }
    // Version 0 has no flag and takes this value, which also replaces a true the object held
    // before.
    bool bHold = false;
    if (uVersion >= 1)
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.ReadBool(bHold))
        {
            SaySceneryCut(kuTypeID);
            return false;
        }
    }
    // Assigned after the read has succeeded, so a record cut at the flag keeps the old value.
    m_bHoldPosition = bHold;
    return true;
}

void ZT_BehaviourParams_BTA_SceneryDefender::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    rxStream << m_bHoldPosition;
}
