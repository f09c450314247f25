#pragma once
// ZT_Ballistics_Neighbours: what the shot model and the detailed bullet test
// ask of systems not built yet. Installable (tests record through their
// own); the default is neutral: no wind, and no body of its own for a game
// physical object (its animation's bones and attachments are walked, all
// skins, none chosen as its detailed skin).
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_DetailedLOSTest.h"

class ZT_ClientEntity_PhysicalObject;

struct ZT_Ballistics_Neighbours
{
    virtual ~ZT_Ballistics_Neighbours() = default;
    // The global wind's velocity at a point (units per second): the client
    // wind's, zero without one.
    virtual Tolva_Vector_3 GetWindVelocity(Tolva_Vector_3 const& rxPosition);
    // The object's skinned body for detailed tests with its detailed skin
    // chosen; null: its animation as it stands.
    virtual ZT_Ballistics_DetailedLOSTest::Body* GetDetailedBody(ZT_ClientEntity_PhysicalObject& /*rxObject*/)
    {
        return nullptr;
    }

    static ZT_Ballistics_Neighbours& Get();
    // Null puts the default back.
    static void Set(ZT_Ballistics_Neighbours* pxNeighbours);
};
