#pragma once
// ZT_LOS: the game's line-of-sight tests. Each asks the engine's populations
// (Tolva_LOS::s_xPopulations) but keeps only the entities of the kinds the
// test is for:
//
//   TestAgainstEnvPlusPhysicsAndLiftsObj  environment, physics objects, lifts
//   TestAgainstEnvAndContainers           environment, containers
//   TestAgainstEverythingBarRagdolls      environment, every entity but ragdolls
//   TestAgainstAlmostEverything           environment, entities of the kinds asked
//   TestAgainstRagdolls                   ragdolls only
//   TestAgainstEntitiesForTagging         environment first, then taggable
//                                         entities nearer than its hit
//
// "Environment" is the static environment mesh and the instanced meshes. An
// entity's kinds come from its class: the systems that own entity classes
// register them (RegisterEntityClass) when they initialise; a class nobody
// registered is of kind ZT_LOS_KIND_OTHER. Entities on a test's ignore list
// (and the query's own ignore guid) are never hit. Every test starts the
// answer afresh at the query's reach and answers whether anything was hit;
// the answer's environment flag tells whether the nearest hit is the
// environment (then its guid is 0).
//
// Threads: like Tolva_LOS, as safe as the populations asked; the class table
// changes only during initialisation.
#include "Tolva/Independent/Core/Tolva_LOS.h"

enum ZT_LOS_KIND : unsigned int
{
    ZT_LOS_KIND_PHYSICS = 1u << 0,
    ZT_LOS_KIND_LIFT = 1u << 1,
    ZT_LOS_KIND_CONTAINER = 1u << 2,
    ZT_LOS_KIND_RAGDOLL = 1u << 3,
    ZT_LOS_KIND_TAGGABLE = 1u << 4,
    ZT_LOS_KIND_ACTOR = 1u << 5,
    ZT_LOS_KIND_OTHER = 1u << 31,
    ZT_LOS_KIND_ALL = 0xFFFFFFFFu,
};

class ZT_LOS
{
public:
    static constexpr unsigned int kuMaxEntityClasses = 64;

    // Replaces the kinds of a class already registered; false when the table
    // is full or for kinds 0.
    static bool RegisterEntityClass(unsigned short usClassID, unsigned int uKinds);
    static unsigned int GetEntityClassKinds(unsigned short usClassID);
    static void ClearEntityClasses();

    static bool TestAgainstEnvPlusPhysicsAndLiftsObj(const Tolva_LOS_InputData* pxInput, Tolva_LOS_OutputData* pxOutput,
                                                     unsigned int uIgnoreCount = 0,
                                                     const unsigned int* puIgnoreGuids = nullptr);
    static bool TestAgainstEnvAndContainers(const Tolva_LOS_InputData* pxInput, Tolva_LOS_OutputData* pxOutput,
                                            unsigned int uIgnoreCount = 0, const unsigned int* puIgnoreGuids = nullptr);
    static bool TestAgainstEverythingBarRagdolls(const Tolva_LOS_InputData* pxInput, Tolva_LOS_OutputData* pxOutput);
    static bool TestAgainstAlmostEverything(const Tolva_LOS_InputData* pxInput, Tolva_LOS_OutputData* pxOutput,
                                            unsigned int uKinds = ZT_LOS_KIND_ALL, unsigned int uIgnoreCount = 0,
                                            const unsigned int* puIgnoreGuids = nullptr);
    static bool TestAgainstRagdolls(const Tolva_LOS_InputData* pxInput, Tolva_LOS_OutputData* pxOutput);
    static bool TestAgainstEntitiesForTagging(const Tolva_LOS_InputData* pxInput, Tolva_LOS_OutputData* pxOutput);

    // Tagging tests run since start-up (the console shows it).
    static unsigned int GetTaggingTestCount() { return s_uTaggingTestCount; }
    // "ZT.LOS.TaggingTests" (read only).
    static void AddCmdsAndVars();
    static void RemoveCmdsAndVars();
    static void Test_Reset();

private:
    static inline unsigned int s_uTaggingTestCount = 0;
};
