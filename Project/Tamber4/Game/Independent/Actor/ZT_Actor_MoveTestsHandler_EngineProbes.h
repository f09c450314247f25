#pragma once
// ZT_Actor_MoveTestsHandler_EngineProbes: the move tests' world questions
// answered by the engine: swept boxes and rays through the movement query,
// box placements through the placement query, the static triangles around
// a point from an environment cache of its own, collision boxes from the
// collision descriptors (then the box blueprints of the move tests'
// tuning type), the players' bodies from the player-info list. These are
// the probes every actor asks unless tests install others.
//
// A body of a game client container is a container's, passable for the
// move-test masks its designer flags leave clear. The airlocks are the
// client airlocks (active as entities, their pass direction the normal) and
// the damage volumes the client kill volumes. What the engine does not
// know yet keeps the neutral answer: a hit body that belongs to another
// entity counts as one of "other" entities (the physics-object entities are
// not built), no co-operative survival. The entity above a point is the
// first one a line of sight against entities meets going up; the server
// vehicles are the vehicle list's.
//
// Threads: any, while the physics step is not running (the queries refuse
// it then and answer as meeting nothing). Collision boxes are looked up
// under a lock.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Probes.h"

class ZT_Actor_MoveTestsHandler_EngineProbes : public ZT_Actor_MoveTestsHandler_Probes
{
public:
    // The box blueprints' type (the move tests' tuning type).
    static constexpr uint32_t kuBoxBlueprintType = 0x43563E73u;

    Hit Sweep(Box const& rxBox, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDisplacement,
              Filter const& rxFilter) const override;
    bool IsBoxFree(Box const& rxBox, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxPosition,
                   Filter const& rxFilter) const override;
    void GatherTriangles(Tolva_Vector_3 const& rxCentre, Box const& rxBox, float fMargin, std::vector<Triangle>& raxOut) const override;
    bool GetBox(uint32_t uHash, Box& rxOut) const override;
    int GetPlayerBodyHandles(int32_t aiOut[4]) const override;
    void GetAirlocks(std::vector<Airlock>& raxOut) const override;
    bool BoxMeetsDamageVolume(Box const& rxBox, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxPosition) const override;
    uint32_t FirstEntityAbove(Tolva_Vector_3 const& rxFrom, uint32_t uIgnoreGuid) const override;
    bool IsServerVehicle(uint32_t uGuid) const override;

    // A box blueprint's extents (parameters 0x47E96FB3 + i x 0x745F for the
    // minimum of axis i, 0x47E96EC5 + i x 0x745F for its maximum, default
    // 0); false without the blueprint, with both x or both y limits 0, or
    // with no z extent.
    static bool BoxFromBlueprint(uint32_t uHash, Box& rxOut);

    // The probes every actor asks when none are installed.
    static ZT_Actor_MoveTestsHandler_EngineProbes const& GetDefault();
};
