#pragma once
// Tolva_LOS: line-of-sight queries. What does a ray from a point hit first?
//
//   Tolva_LOS_InputData xQuery;
//   xQuery.Initialise(eye, unitDirection, uMyGuid, 50.0f);
//   Tolva_LOS_OutputData xHit;
//   Tolva_LOS::TestAgainstEverything(&xQuery, &xHit);
//   if (xHit.fHitDistance < 50.0f) ...hit; xHit.uHitGuid is the entity, 0 for scenery...
//
// The service keeps no state. It asks the world's three ray-testable
// populations in a fixed order, the static environment mesh, the instanced
// static meshes, then the entities; each takes only hits nearer than the
// answer's current hit distance, so asking them in turn leaves the nearest.
// The populations are reached through Tolva_LOS::s_xPopulations, whose
// entries are the owning systems' own tests (tests install fixtures there).
//
// Distances are the ray parameter t (origin + t direction): world units for
// a unit direction.
//
// Threads: a query keeps no state of its own and is as safe as the
// populations it asks; s_xPopulations is changed (tests install fixtures)
// only while nothing queries.

#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class Tolva_LOS_InputData
{
public:
    static constexpr float kfUnlimited = 1e30f; // bit pattern 0x7149F2CA
    static constexpr unsigned int kuDefaultExcludeMask = 8;
    static constexpr unsigned char kucOptionBothFaces = 0x08;
    static constexpr unsigned int kuFlagDetailed = 0x08000000u;
    static constexpr unsigned int kuFlagBallistic = 0x10000000u;
    static constexpr unsigned int kuFlagMotionCompensation = 0x20000000u;
    static constexpr unsigned int kuFlagSkipAttachments = 0x40000000u;
    static constexpr unsigned int kuFlagBackFaceProbe = 0x80000000u;

    Tolva_Vector_3 origin;
    Tolva_Vector_3 direction;
    unsigned char aucReserved[12] = {}; // copied with the record, not read here
    unsigned int uIgnoreGuid = 0;       // entities with this guid are never hit (0: none)
    float fReach = kfUnlimited;         // only hits nearer than this count
    // Bit 0: the flag given to Initialise. Bit 1: animated models stop at
    // their bounding sphere. Bit 3: one-sided polygons of instanced meshes
    // count from behind as well.
    unsigned char ucOptions = 0;
    // For the per-object tests. Callers' own flags use the low bits; the
    // bullet requests use the top four:
    //   kuFlagBallistic           the ray is a bullet's (segment or probe)
    //   kuFlagDetailed            game objects run the detailed bullet test
    //                             (bones and attachments) instead of their own;
    //                             the answer is then the game's detailed test
    //                             object, never a plain output
    //   kuFlagMotionCompensation  the detailed test leads moving entities
    //   kuFlagSkipAttachments     the detailed test leaves attachments out
    //   kuFlagBackFaceProbe       a penetration probe: surfaces count from
    //                             behind as well (with option bit 3)
    unsigned int uFlags = 0;
    unsigned int uExcludeMask = kuDefaultExcludeMask; // surfaces sharing a bit are skipped
    unsigned int uIncludeMask = 0xFFFFFFFFu;          // when not all ones, only surfaces sharing a bit count

    void Initialise(const Tolva_Vector_3& xOrigin, const Tolva_Vector_3& xDirection, unsigned int uIgnore)
    {
        Initialise(xOrigin, xDirection, uIgnore, kfUnlimited, false, kuDefaultExcludeMask, 0xFFFFFFFFu);
    }
    void Initialise(const Tolva_Vector_3& xOrigin, const Tolva_Vector_3& xDirection, unsigned int uIgnore,
                    float fReachValue)
    {
        Initialise(xOrigin, xDirection, uIgnore, fReachValue, false, kuDefaultExcludeMask, 0xFFFFFFFFu);
    }
    void Initialise(const Tolva_Vector_3& xOrigin, const Tolva_Vector_3& xDirection, unsigned int uIgnore,
                    bool bFlag)
    {
        Initialise(xOrigin, xDirection, uIgnore, kfUnlimited, bFlag, kuDefaultExcludeMask, 0xFFFFFFFFu);
    }
    void Initialise(const Tolva_Vector_3& xOrigin, const Tolva_Vector_3& xDirection, unsigned int uIgnore,
                    float fReachValue, bool bFlag)
    {
        Initialise(xOrigin, xDirection, uIgnore, fReachValue, bFlag, kuDefaultExcludeMask, 0xFFFFFFFFu);
    }
    void Initialise(const Tolva_Vector_3& xOrigin, const Tolva_Vector_3& xDirection, unsigned int uIgnore,
                    float fReachValue, bool bFlag, unsigned int uExclude)
    {
        Initialise(xOrigin, xDirection, uIgnore, fReachValue, bFlag, uExclude, 0xFFFFFFFFu);
    }
    void Initialise(const Tolva_Vector_3& xOrigin, const Tolva_Vector_3& xDirection, unsigned int uIgnore,
                    float fReachValue, bool bFlag, unsigned int uExclude, unsigned int uInclude)
    {
        origin = xOrigin;
        direction = xDirection;
        uIgnoreGuid = uIgnore;
        fReach = fReachValue;
        ucOptions = bFlag ? 1 : 0;
        uFlags = 0;
        uExcludeMask = uExclude;
        uIncludeMask = uInclude;
    }
};

class Tolva_LOS_OutputData
{
public:
    float fHitDistance = Tolva_LOS_InputData::kfUnlimited; // the reach while nothing was hit
    unsigned int uHitGuid = 0;                               // the entity hit; 0 for none
    int aiPartIndex[2] = {-1, -1};                           // parts of the object hit (-1 none)
    // Bit 0 two-sided; bit 6 (kuSurfaceThin) thin: a bullet passing it
    // leaves at the point it entered. (Bits 1, 2, 3, 4 and 5 are taken by
    // the environment's and the materials' face flags.)
    static constexpr uint16_t kuSurfaceThin = 0x0040;
    uint16_t uSurfaceFlags = 0;
    unsigned int uSurfaceID = 0;
    Tolva_Vector_3 normal; // unit length when known; faces the ray for two-sided surfaces
    unsigned char ucEnvironmentHit = 0; // the nearest hit is the environment or an instanced mesh

    void Reset(float fReach)
    {
        fHitDistance = fReach;
        uHitGuid = 0;
        aiPartIndex[0] = aiPartIndex[1] = -1;
        uSurfaceFlags = 0;
        uSurfaceID = 0;
        normal = Tolva_Vector_3();
        ucEnvironmentHit = 0;
    }
};

// An environment polygon the ray crosses: its distance and its reference
// (twice the polygon's index plus one bit).
struct Tolva_LOS_PolyCrossing
{
    float fDistance;
    unsigned int uPolyRef;
};

// An entity as the line-of-sight walks see it. pfnLOSTest takes only a hit
// nearer than the answer's distance and then writes the distance, normal,
// surface data and the entity's guid; it answers whether it hit.
struct Tolva_LOS_Entity
{
    unsigned int uGuid = 0;
    unsigned short uClassId = 0;
    bool bActive = false;
    const void* pEntity = nullptr;
    bool (*pfnLOSTest)(const void* pEntity, const Tolva_LOS_InputData* pxQuery, Tolva_LOS_OutputData* pxAnswer) =
        nullptr;
};

class Tolva_LOS
{
public:
    using TestFunction = bool (*)(const Tolva_LOS_InputData*, Tolva_LOS_OutputData*);
    // Returns false to end the walk.
    using EntityVisitor = bool (*)(void* pContext, const Tolva_LOS_Entity& rxEntity);
    // Whether a walk wants the entities of a class at all.
    using ClassFilter = bool (*)(void* pContext, unsigned short usClassId);

    // The populations asked, each the owning system's own query.
    struct Populations
    {
        TestFunction pfnEnvironment;  // nearest environment polygon
        TestFunction pfnInstances;    // nearest instanced static mesh
        TestFunction pfnEntities;     // nearest entity (honours the ignore guid)
        // Every environment polygon the ray crosses within its reach, nearest
        // first, into pxOut (at most uCapacity); answers how many it wrote.
        unsigned int (*pfnAllEnvironmentPolys)(const Tolva_LOS_InputData*, Tolva_LOS_PolyCrossing* pxOut,
                                               unsigned int uCapacity);
        // A polygon's unit face normal, face flags and surface number.
        void (*pfnPolySurface)(unsigned int uPolyRef, Tolva_Vector_3& rxNormal, uint16_t& ruFaceFlags,
                               unsigned int& ruSurfaceID);
        // Visits every live server physical object's entity.
        void (*pfnForEachEntity)(EntityVisitor pfnVisit, void* pContext);
        // The same walk in the same order, visiting only the entities of the
        // classes pfnWanted accepts (it is asked before the entity is read,
        // and its answer for a class holds for the rest of the walk). May be
        // null: a walk then visits every entity and filters itself.
        void (*pfnForEachEntityOfClasses)(EntityVisitor pfnVisit, ClassFilter pfnWanted, void* pContext);
    };
    static Populations s_xPopulations;
    static const Populations kxEnginePopulations;

    static void Initialise() {}
    static void Shutdown() {}
    static void BeginFrame() {}

    // Each returns at once for a null answer (or query).
    static void TestAgainstEnvironment(const Tolva_LOS_InputData* pxQuery, Tolva_LOS_OutputData* pxAnswer);
    static void TestAgainstEntities(const Tolva_LOS_InputData* pxQuery, Tolva_LOS_OutputData* pxAnswer);
    static void TestAgainstEverything(const Tolva_LOS_InputData* pxQuery, Tolva_LOS_OutputData* pxAnswer);
    // Debug drawing of a query; nothing is drawn in this build.
    static void AddPrimitiveRenderArrow(const Tolva_LOS_InputData*, const Tolva_LOS_OutputData*, unsigned int) {}
};
