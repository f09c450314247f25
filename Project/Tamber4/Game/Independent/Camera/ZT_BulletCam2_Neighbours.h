#pragma once
// ZT_BulletCam2_Neighbours: what the bullet camera and its sections ask of
// systems that are not built yet, and the world sweep they use (the
// physics movement query by default; tests install a fixture).
// Installable: tests install a recording fake, the program runs on the
// neutral default.
//
// Neutral answers: a hit entity has no preferred bullet-camera direction
// (NaN); particle effects started at ricochets go nowhere; traps,
// projectiles and containers name no camera, vehicles and containers are
// never hit; no actor ends the sections (groin shots, carried bodies);
// every section passes its requirements; the firer's shot is not known to
// be quiet; reports go nowhere.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_BulletCam2_Neighbours
{
public:
    // Blueprint types of the camera's data.
    static constexpr unsigned int kuBulletCamType = Tolva_GetHashID("BulletCam");
    static constexpr unsigned int kuPhaseType = Tolva_GetHashID("BulletCamPhase");
    // The engine's up.
    static constexpr Tolva_Vector_3 kxUp{0.0f, -1.0f, 0.0f};

    // A box of half-size fHalfSize (identity orientation) moved from rxStart
    // by rxMove, skipping two physics handles (-1 none); answers the
    // displacement reached.
    struct Sweep
    {
        Tolva_Vector_3 xStart;
        Tolva_Vector_3 xMove;
        float fHalfSize = 0.0f;
        int aiIgnoredHandles[2] = {-1, -1};
    };

    virtual ~ZT_BulletCam2_Neighbours() = default;

    // The "BulletCam" blueprint a trap, projectile or container names; 0 none.
    virtual unsigned int GetOtherEntityBulletCamHash(unsigned int) { return 0; }
    virtual bool IsVehicle(unsigned int) { return false; }
    virtual bool IsContainer(unsigned int) { return false; }
    // A hit actor ends the section list (a groin shot on a female, a body
    // being carried).
    virtual bool EndsSectionsAtActor(unsigned int, signed char) { return false; }
    virtual bool PassesSectionRequirements(unsigned int, unsigned int) { return true; }
    // Whether the firer's weapon is silenced; false when not known.
    virtual bool FindQuietShot(unsigned int, bool&) { return false; }
    // The analytics kill-camera event (score, phases, skipped, trap, synchronised, validated).
    virtual void PostKillCamReport(int, unsigned int, bool, bool, bool, bool) {}

    // The hit entity's preferred direction for the camera at that point.
    virtual Tolva_Vector_3 GetPreferredBulletCamDirection(unsigned int uEntityGuid, Tolva_Vector_3 const& rxPosition);
    // A particle effect at a point along a normal (flags 15, owner 999),
    // its time scale overridden.
    virtual void StartParticleEffect(unsigned int, Tolva_Vector_3 const&, Tolva_Vector_3 const&, float) {}
    // The physics movement query (render meshes included).
    virtual Tolva_Vector_3 SweepBox(Sweep const& rxSweep);

    static ZT_BulletCam2_Neighbours& Get();
    static void Install(ZT_BulletCam2_Neighbours* pxNeighbours) { s_pxInstalled = pxNeighbours; }

private:
    static inline ZT_BulletCam2_Neighbours* s_pxInstalled = nullptr;
};
