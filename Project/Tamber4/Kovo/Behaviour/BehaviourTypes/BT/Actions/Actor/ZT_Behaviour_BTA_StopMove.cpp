/*
 * Sends one stop for the record's move and ends inside Activate, so no work is left for a later
 * update. The params record supplies the move identifier and reads its fields in the order it
 * writes them: version, base record, identifier. The node itself saves no more than the base
 * record.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_StopMove.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_ExactVersion.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_FrameworkForms_Neighbours.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

static_assert(sizeof(ZT_Behaviour_BTA_StopMove) <= Kovo_Brain::kuLargeBlock, "a brain's largest node block holds it");

bool ZT_BehaviourParams_BTA_StopMove::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
    {
        if (eStart == READ_SKIP)
            Tolva_CommandConsole::Printf("Stop move record: version %u is not read\n", uVersion);
        // A skipped version counts as a good read and leaves m_uMoveID as it was; any other early
        // stop returns false.
        return eStart == READ_SKIP;
    }
    unsigned int uMove = 0;
    if (!Tolva_RecordReader(rxStream).Read(uMove))
        return false;
    // Stored after the read has succeeded, so a record that ends early keeps the old identifier.
    m_uMoveID = uMove;
    return true;
}

void ZT_BehaviourParams_BTA_StopMove::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    rxStream << m_uMoveID;
}

bool ZT_Behaviour_BTA_StopMove::Activate()
{
    bool const bActive = Kovo_Behaviour_BTA_Base::Activate();
    ZT_BehaviourParams_BTA_StopMove const* const pxRecord = GetParamsAs<ZT_BehaviourParams_BTA_StopMove>();
    if (!pxRecord)
    {
        Finish(true);
        return bActive;
    }
    ZT_FrameworkForms_Neighbours& rxWorld = ZT_FrameworkForms_Neighbours::Get();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    // The check keeps a different move running; the node succeeds whether or not a stop was sent.
    if (rxWorld.IsCurrentMove(uOwner, pxRecord->m_uMoveID))
        rxWorld.SendStopMove(uOwner, pxRecord->m_uMoveID);
    Finish(false);
    return bActive;
}

bool ZT_Behaviour_BTA_StopMove::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    bool bKnown = false;
    if (!ZT_ReadExactVersion(rxStream, kuVersion, "Saved stop move", bKnown))
        return false;
    // With bKnown false the base record is left unread, yet the load still succeeds.
    return !bKnown || Kovo_Behaviour_BTA_Base::ReadFromChunkStream(rxStream);
}
