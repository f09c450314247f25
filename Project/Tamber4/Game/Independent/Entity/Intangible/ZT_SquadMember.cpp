/*
 * Ties one squad record to its actor by guid. Update runs Refresh, which looks the actor up
 * through the cache and stores its position; the stream methods keep only the guid, so position
 * and cache are rebuilt after loading.
 */
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadMember.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

ZT_ServerEntity_Actor* ZT_SquadMember::GetActor() const
{
    return ZT_ServerEntity_Actor::GetList().FindEntity(m_uActorGuid, true, m_xCachedActor);
}

void ZT_SquadMember::Update()
{
    bool bFresh = false;
    Refresh(bFresh);
}

ZT_ServerEntity_Actor* ZT_SquadMember::Refresh(bool& rbPositionFresh)
{
    ZT_ServerEntity_Actor* const pxActor = GetActor();
    rbPositionFresh = false;
    // A cheap AI actor matches neither branch: its stored position stays and the flag stays false.
    if (!pxActor)
        m_xLastPosition = Tolva_Vector_3(kfGone, kfGone, kfGone);
    else if (!ZT_Squad_Neighbours::Get().IsCheapAI(*pxActor))
    {
        m_xLastPosition = pxActor->GetPosition();
        rbPositionFresh = true;
    }
    return pxActor;
}

void ZT_SquadMember::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const { rxStream << kuRecordVersion << m_uActorGuid; }

bool ZT_SquadMember::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    unsigned int uGuid = 999u;
    if (!xIn.Read(uVersion) || !xIn.Read(uGuid))
    {
        Tolva_CommandConsole::Printf("Squad member record: cut short");
        return false;
    }
    // Goes through the setter because that also empties the find cache, which belonged to the
    // previous guid.
    SetActorGuid(uGuid);
    return true;
}
