#pragma once
// ZT_ServerNode_Coverpoint: the game's cover point (class 0x8005), the
// engine cover point plus the guid of an entity placed with it and two
// user counters that keep the sides out of each other's cover.
//
// The counters hold how many Axis actors (the first) and actors of any
// other allegiance (the second) are registered on cover points near this
// one. AddUser and RemoveUser change them; RemoveUser never takes one
// below 0, so a leave that was not matched by a join (a leave after a load
// whose record held 0) cannot shut the cover point to every side for good.
// A negative counter read from a record reads as 0 for the same reason.
//
// Record (version 2 written): i32 version, the engine cover point's record,
// u32 linked entity guid, u32 Axis users, u32 other users. Version 0 has no
// guid (999), version 1 no counters (0). Every load sets flag bit 4 (0x10)
// and marks the node free. A record of a later version is refused with a
// console line before anything of it is read.
//
// Properties: 0x5588B123 low cover (bool); 0x359CD9F5 the orientation turned
// half a turn about the up axis, so the opposite way from the oriented
// node's answer to the same hash; the oriented node's otherwise.
//
// Threads: main thread.
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"

class ZT_ServerNode_Coverpoint : public Tolva_ServerNode_Coverpoint
{
public:
    static constexpr unsigned short kusClassID = 0x8005;
    static constexpr unsigned int kuRecordVersion = 2;
    static constexpr unsigned int kuPropLowCover = 0x5588B123u;
    static constexpr unsigned int kuFlagLoaded = 0x10u;
    static constexpr unsigned int kuNoEntity = 999;
    static constexpr unsigned int kuAxisAllegiance = 0x002DE7A1u;
    static constexpr unsigned int kuAlliedAllegiance = 0xABAAAD87u;

    ZT_ServerNode_Coverpoint(unsigned short usClassID, unsigned int uGuid) : Tolva_ServerNode_Coverpoint(usClassID, uGuid) {}
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // Null when the record is refused.
    static Tolva_Entity_Server* CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);
    // Registers nothing: the cover point has no console variables.
    static void AddConsoleVars() {}

    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override
    {
        return usClassID == kusClassID || Tolva_ServerNode_Coverpoint::IsBaseOrDerivativeOf(usClassID);
    }
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ProvidesCoverFrom(Tolva_Vector_3 const& xPosition, bool bDirectionOnly) const override
    {
        return Tolva_ServerNode_Coverpoint::ProvidesCoverFrom(xPosition, bDirectionOnly);
    }

    // Near cover held by one side is shut to the other; near cover held by
    // both is shut to all; an allegiance other than the two is let in only
    // while nobody is near.
    bool CanUse(unsigned int uAllegiance) const;
    // Both this cover point's nearest waypoint and the given one exist and
    // lie in the same zone.
    bool IsInSameWaypointZoneAs(unsigned int uWaypoint) const;

    void AddUser(unsigned int uAllegiance);
    void RemoveUser(unsigned int uAllegiance);
    int GetAxisUserCount() const { return m_iAxisUserCount; }
    int GetAlliedUserCount() const { return m_iAlliedUserCount; }
    unsigned int GetLinkedEntityGuid() const { return m_uLinkedEntityGuid; }
    void SetLinkedEntityGuid(unsigned int uGuid) { m_uLinkedEntityGuid = uGuid; }

    // A quaternion turned half a turn about the up axis (0, -1, 0), on the
    // right.
    static Tolva_Quat TurnedHalfAboutUp(Tolva_Quat const& xOrientation);

private:
    unsigned int m_uLinkedEntityGuid = kuNoEntity;
    int m_iAxisUserCount = 0;
    int m_iAlliedUserCount = 0;
};
