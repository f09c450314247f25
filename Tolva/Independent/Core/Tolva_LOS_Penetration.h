#pragma once
// Tolva_LOS_Penetration: follows a ray through several surfaces instead of
// stopping at the first, for projectiles that pass through walls and bodies.
// The caller derives a Tolva_Penetration record that prices each surface
// and entity with a stopping power (0 to 1) and caps the hits; the service
// collects up to 12 hits, nearest first, and cuts the list where the
// accumulated stopping power reaches 1 (the ray stops there).
//
//   struct Bullet : Tolva_Penetration { ...the four prices and caps... };
//   Bullet xShot;
//   Tolva_LOS_Penetration::TestAgainstEverything(&xQuery, xShot);
//   for (int i = 0; const Tolva_LOS_OutputData* pxHit = Tolva_LOS_Penetration::GetHit(xShot, i); ++i)
//       Damage(*pxHit, ...);
//
// Threads: as Tolva_LOS; each query keeps its hits in the caller's record.

#include "Tolva/Independent/Core/Tolva_LOS.h"

class Tolva_Penetration
{
public:
    static constexpr int kiMaxHits = 12;

    virtual ~Tolva_Penetration() = default;
    virtual float GetSurfaceStoppingPower(unsigned int uSurfaceID) = 0;
    virtual float GetEntityStoppingPower(Tolva_LOS_OutputData* pxHit, unsigned short uEntityClassID) = 0;
    virtual int GetMaxEnvironmentHits() = 0;
    virtual int GetMaxEntityHits() = 0; // negative: no limit

    Tolva_LOS_OutputData axHits[kiMaxHits];
    float afStoppingPower[kiMaxHits] = {};
    int aiOrder[kiMaxHits] = {}; // hit indices, nearest first
    int iHitCount = 0;
    float fStopDistance = 0.0f; // where the ray stops, or its reach when it does not
};

class Tolva_LOS_Penetration
{
public:
    // Polygon crossings asked of the environment at most; crossings within
    // 0.01 of each other count once and the eleventh hit stops the ray.
    static constexpr unsigned int kuMaxCrossings = 48;

    static void TestAgainstEnvironment(const Tolva_LOS_InputData* pxQuery, Tolva_Penetration& rxRecord);
    static void TestAgainstEntities(const Tolva_LOS_InputData* pxQuery, Tolva_Penetration& rxRecord);
    static void TestAgainstEverything(const Tolva_LOS_InputData* pxQuery, Tolva_Penetration& rxRecord);
    // The entity pass and its insertion of the hit just written at index
    // iHitCount (false when the record is full or was already).
    static void AddEntityHits(const Tolva_LOS_InputData* pxQuery, Tolva_Penetration& rxRecord);
    static bool RegisterHit(Tolva_Penetration& rxRecord, unsigned short uEntityClassID);

    // The i-th hit in distance order, or null.
    static const Tolva_LOS_OutputData* GetHit(const Tolva_Penetration& rxRecord, int i);
    // The stopping power of the first i + 1 hits (1 from 0.9999 up, 0 for
    // i < 0, 1 for i past the hits).
    static float GetTotalStoppingPower(const Tolva_Penetration& rxRecord, int i);
    static bool HasHitEntity(const Tolva_Penetration& rxRecord, unsigned int uGuid);
    static void ResetOutput(Tolva_LOS_OutputData& rxOutput, float fReach) { rxOutput.Reset(fReach); }
};
