/*
 * Holds the resources a scenery node borrows from the world, a claimed cover point and a path
 * functor, and gives each back at most once by resetting its member on release. ReadGoal refreshes
 * the volume that the derived nodes work on and finishes the node when there is none.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SceneryActor/ZT_Behaviour_BTA_SceneryBase.h"

#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

// The cast yields null for a brain of another type, so m_pxBrain must be tested before it is used;
// ReadGoal does this for the updates.
ZT_Behaviour_BTA_SceneryBase::ZT_Behaviour_BTA_SceneryBase(unsigned int uTypeID, Kovo_Brain& rxBrain)
    : Kovo_Behaviour_BTA_Base(uTypeID, rxBrain), m_pxBrain(dynamic_cast<Kovo_Project_Brain*>(&rxBrain))
{
}

// Destroyed without deactivation it still holds its search.
ZT_Behaviour_BTA_SceneryBase::~ZT_Behaviour_BTA_SceneryBase() { ReleasePath(); }

bool ZT_Behaviour_BTA_SceneryBase::ReadGoal()
{
    ZT_Scenery_Neighbours::Goal const xGoal = ZT_Scenery_Neighbours::Get().GetGoal(GetBrain().GetOwnerGuid());
    if (!m_pxBrain || !xGoal.bSquad || !xGoal.bVolume)
    {
        Finish(true);
        return false;
    }
    m_uVolume = xGoal.uVolumeGuid;
    m_xVolumePosition = xGoal.xVolumePosition;
    return true;
}

// Overwrites the remembered guid, so an earlier claim must be released first or its point stays
// marked occupied.
void ZT_Behaviour_BTA_SceneryBase::ClaimCover(ZT_Scenery_Neighbours::CoverPoint const& rxCover)
{
    ZT_Scenery_Neighbours::Get().SetCoverOccupied(rxCover.uGuid, true);
    m_uCoverPoint = rxCover.uGuid;
    m_xDestination = rxCover.xPosition;
    m_xLookPoint = rxCover.xPosition + rxCover.xForward * kfLookAhead;
}

void ZT_Behaviour_BTA_SceneryBase::ReleaseCover()
{
    if (m_uCoverPoint != ZT_Scenery_Neighbours::kuNoGuid)
        ZT_Scenery_Neighbours::Get().SetCoverOccupied(m_uCoverPoint, false);
    m_uCoverPoint = ZT_Scenery_Neighbours::kuNoGuid;
}

// May be called repeatedly, as the pointer is cleared each time.
void ZT_Behaviour_BTA_SceneryBase::ReleasePath()
{
    if (m_pxPath && m_pxBrain)
        ZT_Scenery_Neighbours::Get().ReleasePath(*m_pxBrain, m_pxPath);
    m_pxPath = nullptr;
}

bool ZT_Behaviour_BTA_SceneryBase::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // Success covers the whole record, since this class has no fields of its own to read after it.
    if (ReadRecordWithoutFields(rxStream, kuVersion, 0))
        return true;
    Tolva_CommandConsole::Printf("Scenery actor record %u: cut short\n", GetTypeID());
    return false;
}

void ZT_Behaviour_BTA_SceneryBase::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const { WriteActionRecord(rxStream, kuVersion); }
