#pragma once
// ZT_ItemInstance_Placement_Neighbours: what a trap placement asks of the
// world when its instance is processed (installable). The defaults probe
// the environment and containers, make the server trap and read the
// server traps, and report through the analytics front.
//
//   class Recorder : public ZT_ItemInstance_Placement_Neighbours { ... };
//   Recorder xRecorder;
//   ZT_ItemInstance_Placement::SetNeighbours(&xRecorder);   // null: the default
//
// Threads: main thread only (the equipment's instance processing).
#include "Tolva/Independent/Core/Tolva_Vector.h"

struct ZT_Message_CreateTrap;

class ZT_ItemInstance_Placement_Neighbours
{
public:
    virtual ~ZT_ItemInstance_Placement_Neighbours() = default;
    // A line of sight from rxFrom along rxDirection, fLength long, ignoring
    // the owner (query flag 0x8000), against the environment and
    // containers: true with the hit's distance and normal.
    virtual bool ProbeGround(unsigned int uOwnerGuid, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection, float fLength,
                             float& rfDistance, Tolva_Vector_3& rxNormal) const;
    // The owner's server entity's place: false without one. A placement
    // farther than the reach from it is refused.
    virtual bool OwnerPosition(unsigned int uOwnerGuid, Tolva_Vector_3& rxAt) const;
    // A live trap of that guid that has a wire and waits, chained, for its
    // next part.
    virtual bool IsWaitingChainedTrap(unsigned int uGuid) const;
    // The server trap made from the message for the owner: its guid, 0 when
    // none was made.
    virtual unsigned int CreateTrap(ZT_Message_CreateTrap const& rxMessage, unsigned int uOwnerGuid) const;
    // The analytics report of a master client's placement.
    virtual void ReportItemUsed(unsigned int uItemType) const;
};
