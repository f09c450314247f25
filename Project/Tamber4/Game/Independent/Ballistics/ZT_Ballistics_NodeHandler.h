#pragma once
// ZT_Ballistics_NodeHandler: what a shot model tells while it runs. The
// model calls StartHandling once, HandleNode once per node in path order
// and EndHandling once; the firearm then hands the model to CompleteShot.
// The handlers that turn nodes into hits, item instances, scores and
// bullet-camera requests derive from it.
//
// Threads: main thread (inside the firing item's update).
#include "Tolva/Independent/Core/Tolva_Vector.h"

struct ZT_Ballistics_PathNode;
class ZT_Ballistics_DetailedLOSTest;
class ZT_Ballistics_Model;
class ZT_Ballistics_BulletNodeHandler;

class ZT_Ballistics_NodeHandler
{
public:
    virtual ~ZT_Ballistics_NodeHandler() = default;
    virtual void StartHandling() {}
    // bLast: the model's done flag for the node; rxPosition: the model's
    // position at that moment (the muzzle, the impact, or 1 mm beyond an
    // exit); rxTest: the current segment's ray result and detailed values.
    virtual void HandleNode(ZT_Ballistics_PathNode const& rxNode, bool bLast, unsigned int uIndex,
                            Tolva_Vector_3 const& rxPosition, ZT_Ballistics_DetailedLOSTest const& rxTest) = 0;
    virtual void EndHandling() {}
    virtual void CompleteShot(ZT_Ballistics_Model const&) {}
    // The bullet handler this is (it or a kind of it), or null: asked once
    // a shot, without a type lookup.
    virtual ZT_Ballistics_BulletNodeHandler* AsBulletNodeHandler() { return nullptr; }
};
