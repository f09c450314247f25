#pragma once
// What the game's volume triggers ask of systems beside them: installable.
// By default: the last known positions are the AI's vision knowledge's; the
// bit-9 result nodes come from the actors' box-tree result pool; the
// animals are the live server animals and tripwires the client traps whose
// trigger is a line segment.
//
// Threads: the animal and last-known-position answers are asked on the
// entity update task; the rest on the main thread.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

class ZT_VolumeTrigger_Neighbours
{
public:
    virtual ~ZT_VolumeTrigger_Neighbours() = default;

    // The record of that target: its last known position and the detection
    // ratio; false when the AI holds no record of it.
    virtual bool GetLastKnownPosition(unsigned int uActorGuid, Tolva_Vector_3& rxPosition, float& rfDetection) const;
    // Live animals in table order.
    virtual unsigned int GetNumAnimals() const;
    virtual bool GetAnimal(unsigned int uIndex, unsigned int& ruGuid, Tolva_Vector_3& rxPosition) const;
    // Hands the wire end of each of the client's line-segment traps, in
    // table order, to pfnTest until it answers true; true when one did.
    typedef bool (*TripwireTest)(void const* pxContext, Tolva_Vector_3 const& rxWireEnd);
    virtual bool AnyTripwireEnd(TripwireTest pfnTest, void const* pxContext) const;
    // Null when the pool has no room.
    virtual ZT_ServerEntity_Actor::BVHResultsNode* AllocateResultsNode() const;
    virtual void DeallocateResultsNode(ZT_ServerEntity_Actor::BVHResultsNode* pxNode) const;

    // Null installs the default.
    static void Install(ZT_VolumeTrigger_Neighbours* pxNeighbours);
    static ZT_VolumeTrigger_Neighbours& Get();
    static void Test_Reset() { Install(nullptr); }
};
