#pragma once
// ZT_SquadMember: what a squad keeps per member actor. Records come from the
// squads' shared pool (ZT_ServerEntity_Squad) and live from the member's
// joining to its leaving.
//
//   rxMember.Update();                       // once a frame, worker thread
//   Tolva_Vector_3 const& xAt = rxMember.GetLastPosition();
//
// A member whose actor has gone reports the far-away position (1e30 in all
// three components), so no nearness test ever picks it.
//
// Record, version 3: u32 version, u32 actor guid. Any version word reads.
//
// Threads: Update on the squad's threaded update; everything else on the
// main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_EntityFindCache.h"

class Tolva_Chunk_Stream;
class ZT_ServerEntity_Actor;

class ZT_SquadMember
{
public:
    static constexpr unsigned int kuRecordVersion = 3;
    static constexpr float kfGone = 1e30f;

    explicit ZT_SquadMember(unsigned int uActorGuid = 999u) : m_uActorGuid(uActorGuid) {}
    virtual ~ZT_SquadMember() = default;

    // False (a console line, nothing changed) for a record cut short.
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    virtual void Reset() {}
    // Refreshes the cached actor and, unless the actor is cheap AI, its
    // position; a missing actor leaves the far-away position.
    virtual void Update();
    // Update's work, answering the actor (null: gone) and whether the last
    // position is the actor's position now (false for cheap AI and gone).
    ZT_ServerEntity_Actor* Refresh(bool& rbPositionFresh);

    // The actor (destroyed actors skipped); null when none. The lookup goes
    // through the record's find cache, which answers without a probe while
    // the actor list is unchanged and never hands out an actor that went.
    ZT_ServerEntity_Actor* GetActor() const;
    unsigned int GetActorGuid() const { return m_uActorGuid; }
    void SetActorGuid(unsigned int uGuid)
    {
        m_uActorGuid = uGuid;
        m_xCachedActor = Tolva_EntityFindCache();
    }
    Tolva_Vector_3 const& GetLastPosition() const { return m_xLastPosition; }
    void SetLastPosition(Tolva_Vector_3 const& rxAt) { m_xLastPosition = rxAt; }

private:
    unsigned int m_uActorGuid = 999u;
    mutable Tolva_EntityFindCache m_xCachedActor;
    Tolva_Vector_3 m_xLastPosition;
};
