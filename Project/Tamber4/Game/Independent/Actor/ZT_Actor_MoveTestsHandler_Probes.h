#pragma once
// ZT_Actor_MoveTestsHandler_Probes: the world questions the move-tests
// handler asks (rays and swept boxes, box placements, the static wall
// triangles around the actor, collision boxes by hash, the airlocks),
// behind one installable object so the tests' decisions can be checked on
// a small world of their own. The base class answers neutrally (nothing is
// hit, every box is free, no triangle is near, no box exists, so every test
// that needs one answers false, and there are no airlocks or damage
// volumes);
// when nothing is installed the engine's probes answer
// (ZT_Actor_MoveTestsHandler_EngineProbes).
//
// Heights are y down: raising a point subtracts from its y, (0, 1, 0) is
// downward. Boxes are given in their own frame (column 0 right, 1 down,
// 2 forward) and placed with their origin at a position.
//
// Threads: any; an implementation must answer from any worker.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>
#include <vector>

class Tolva_VolumeGroup;

class ZT_Actor_MoveTestsHandler_Probes
{
public:
    struct Box
    {
        Tolva_Vector_3 xMin;
        Tolva_Vector_3 xMax;
    };

    // What a probe collides with.
    struct Filter
    {
        uint16_t usFlagsToIgnore = 0x0904;   // face flags
        uint16_t usFlagsToCollideWith = 0xFFFF;
        // Bodies left out, by rigid-body instance handle (not the physics
        // object's pool handle).
        int32_t iIgnoreHandle = -1;
        int32_t iSecondIgnoreHandle = -1;
        bool bStatic = true;
        bool bExternal = false;
        bool bActors = false;
        bool bEnvironment = true;
        bool bDynamic = false;
        bool bStopAtFirst = true;
        int iProxyKind = 0;
        uint32_t uGroups = 0xFFFFFFFFu;
        uint32_t uGroupsToCollideWith = 0xFFFFFFFFu;
    };

    // What a hit met.
    enum HitKind : int
    {
        HIT_ENVIRONMENT = 0,
        HIT_PHYSICS_OBJECT = 1,   // a physics-object entity's body
        HIT_CONTAINER = 2,        // a container's body
        HIT_LOOSE_BODY = 3,       // a rigid body of neither
        HIT_OTHER = 4,            // actors, vehicles and other entities
    };

    struct Hit
    {
        bool bHit = false;
        float fDistance = 0.0f;    // travelled along the probe (all of it without a hit)
        Tolva_Vector_3 xPoint;     // the probe's position when it stopped
        Tolva_Vector_3 xNormal;    // from what was met towards the probe
        uint16_t usFaceFlags = 0;  // of an environment face
        int eKind = HIT_ENVIRONMENT;
        // The property bytes of a physics object or container that let the
        // given extra flags (0x400, 0x4000, 0x2000) pass.
        uint16_t usPassableFor = 0;
        uint32_t uGuid = 999;
    };

    struct Triangle
    {
        Tolva_Vector_3 axCorner[3];
        Tolva_Vector_3 xNormal;   // unit, the face's front
        uint16_t usFaceFlags = 0;
    };

    virtual ~ZT_Actor_MoveTestsHandler_Probes() = default;

    // Sweeps the box (origin at rxFrom, oriented by rxOrientation) along
    // rxDisplacement; a zero box is a ray. A probe that starts inside an
    // obstacle does not meet that obstacle.
    virtual Hit Sweep(Box const& rxBox, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxFrom,
                      Tolva_Vector_3 const& rxDisplacement, Filter const& rxFilter) const;
    virtual bool IsBoxFree(Box const& rxBox, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxPosition,
                           Filter const& rxFilter) const;
    // The static triangles whose boxes meet the axis-aligned box around
    // rxCentre, grown by fMargin.
    virtual void GatherTriangles(Tolva_Vector_3 const& rxCentre, Box const& rxBox, float fMargin,
                                 std::vector<Triangle>& raxOut) const;
    // The box of a collision descriptor or of a box blueprint; false when
    // it does not exist.
    virtual bool GetBox(uint32_t uHash, Box& rxOut) const;
    // An airlock: whether it is active, its volume (not owned; it outlives
    // the answer) and the normal it lets the player out along.
    struct Airlock
    {
        bool bActive = true;
        Tolva_VolumeGroup const* pxVolume = nullptr;
        Tolva_Vector_3 xNormal;
    };
    // The level's airlocks, in the entity list's order.
    virtual void GetAirlocks(std::vector<Airlock>& raxOut) const;
    // Whether the placed box meets any multi-damage volume entity.
    virtual bool BoxMeetsDamageVolume(Box const& rxBox, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxPosition) const;

    // The guid of the first entity a vertical line of sight of unlimited
    // length meets going up from a point (999: none), and whether a guid
    // is one of the server's vehicles.
    virtual uint32_t FirstEntityAbove(Tolva_Vector_3 const& rxFrom, uint32_t uIgnoreGuid) const;
    virtual bool IsServerVehicle(uint32_t uGuid) const;
    // The instance handles of the players' actors' bodies, in the
    // player-info list's order (four at most); how many were written.
    virtual int GetPlayerBodyHandles(int32_t aiOut[4]) const;
    // Whether the game is co-operative survival play (a co-operative game
    // whose mode rules are survival's).
    virtual bool IsCoopSurvival() const;

    // The installed probes (the engine's when none is installed).
    static ZT_Actor_MoveTestsHandler_Probes const& Get();
    // Installs probes (null: the engine's again). Main thread, before
    // any actor runs.
    static void Install(ZT_Actor_MoveTestsHandler_Probes const* pxProbes);
};
