/*
 * Answers ray queries against the environment and against entities filtered by the kinds
 * registered for their class. A table local to this unit maps class IDs to kind masks, and the
 * public tests are thin wrappers that choose a wanted mask, a refused mask and whether the
 * environment takes part, then share one Test. Test first bounds the answer, then has the engine's
 * populations call back into VisitEntity, which carries a Walk as its context and updates the same
 * answer on each hit. Register classes before testing: an unknown class matches only masks that
 * hold the OTHER bit.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_LOS.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_LOS_Local
{
namespace
{
struct ClassKinds
{
    unsigned short usClassID;
    unsigned int uKinds;
};
// Only the first g_uNumClasses entries count, in order of registration and with no class ID twice.
ClassKinds g_axClasses[ZT_LOS::kuMaxEntityClasses];
unsigned int g_uNumClasses = 0;

// What one entity walk keeps.
struct Walk
{
    const Tolva_LOS_InputData* pxQuery;
    Tolva_LOS_OutputData* pxAnswer;
    unsigned int uWanted;   // kinds of which one must be present
    unsigned int uRefused;  // kinds of which none may be present
    unsigned int uIgnoreCount;
    // Borrowed from the caller for the length of the walk; when null, uIgnoreCount is not looked
    // at.
    const unsigned int* puIgnoreGuids;
    bool bHit;
    // The last class asked about and whether it is wanted: a walk meets
    // long runs of one class (the actors).
    bool bClassKnown;
    // Means nothing until bClassKnown is set, because 0 can be a real class ID.
    unsigned short usClass;
    bool bClassWanted;
};

// Takes an untyped context because the populations call it as a filter, while VisitEntity also
// calls it directly.
bool IsClassWanted(void* pContext, unsigned short usClassId)
{
    Walk& rxWalk = *static_cast<Walk*>(pContext);
    if (!rxWalk.bClassKnown || rxWalk.usClass != usClassId)
    {
        unsigned int const uKinds = ZT_LOS::GetEntityClassKinds(usClassId);
        rxWalk.bClassKnown = true;
        rxWalk.usClass = usClassId;
        // Refusal wins over wanting: a class of RAGDOLL and ACTOR (8 + 32 = 40) meets the wanted
        // mask ALL but is dropped when RAGDOLL (8) is refused.
        rxWalk.bClassWanted = (uKinds & rxWalk.uWanted) && !(uKinds & rxWalk.uRefused);
    }
    return rxWalk.bClassWanted;
}

bool IsIgnored(Walk const& rxWalk, unsigned int uGuid)
{
    // A query guid of 0 means nobody is ignored; entries of the list are compared as they stand, 0
    // included.
    if (rxWalk.pxQuery->uIgnoreGuid != 0 && uGuid == rxWalk.pxQuery->uIgnoreGuid)
        return true;
    for (unsigned int u = 0; rxWalk.puIgnoreGuids && u < rxWalk.uIgnoreCount; ++u)
        if (rxWalk.puIgnoreGuids[u] == uGuid)
            return true;
    return false;
}

// Returns true on every path, even after a hit, since an entity met later may be nearer and
// replace this one.
bool VisitEntity(void* pContext, const Tolva_LOS_Entity& rxEntity)
{
    Walk& rxWalk = *static_cast<Walk*>(pContext);
    if (!rxEntity.bActive || !rxEntity.pfnLOSTest || IsIgnored(rxWalk, rxEntity.uGuid))
        return true;
    // Needed for the plain walk, which does not filter by class; after the filtered walk the
    // remembered class usually answers at once.
    if (!IsClassWanted(&rxWalk, rxEntity.uClassId))
        return true;
    // The entity's own test takes only hits nearer than the answer so far.
    if (rxEntity.pfnLOSTest(rxEntity.pEntity, rxWalk.pxQuery, rxWalk.pxAnswer))
    {
        // Guid and flag change together, so an entity nearer than the wall also takes the hit away
        // from the environment.
        rxWalk.pxAnswer->uHitGuid = rxEntity.uGuid;
        rxWalk.pxAnswer->ucEnvironmentHit = 0;
        rxWalk.bHit = true;
    }
    return true;
}

// The environment when asked, then the entities of the kinds wanted.
bool Test(const Tolva_LOS_InputData* pxQuery, Tolva_LOS_OutputData* pxAnswer, bool bEnvironment, unsigned int uWanted,
          unsigned int uRefused, unsigned int uIgnoreCount, const unsigned int* puIgnoreGuids)
{
    if (!pxQuery || !pxAnswer)
        return false;
    bool bHit = false;
    if (bEnvironment)
    {
        Tolva_LOS::TestAgainstEnvironment(pxQuery, pxAnswer);
        bHit = pxAnswer->ucEnvironmentHit != 0;
    }
    else
        pxAnswer->Reset(pxQuery->fReach);
    Walk xWalk{pxQuery, pxAnswer, uWanted, uRefused, uIgnoreCount, puIgnoreGuids, false, false, 0, false};
    // The entities of the classes the test refuses are passed over unread
    // where the populations can; otherwise each is met and refused here.
    if (Tolva_LOS::s_xPopulations.pfnForEachEntityOfClasses)
        Tolva_LOS::s_xPopulations.pfnForEachEntityOfClasses(&VisitEntity, &IsClassWanted, &xWalk);
    else if (Tolva_LOS::s_xPopulations.pfnForEachEntity)
        Tolva_LOS::s_xPopulations.pfnForEachEntity(&VisitEntity, &xWalk);
    bHit |= xWalk.bHit;
    return bHit;
}
} // namespace
} // namespace ZT_LOS_Local

bool ZT_LOS::RegisterEntityClass(unsigned short usClassID, unsigned int uKinds)
{
    using namespace ZT_LOS_Local;
    // A class with no kinds could match no mask, not even ALL; an earlier registration of the
    // class stays as it was.
    if (!uKinds)
        return false;
    // Searched before the capacity check, so a known class can still change its kinds when all 64
    // entries are taken.
    for (unsigned int u = 0; u < g_uNumClasses; ++u)
        if (g_axClasses[u].usClassID == usClassID)
        {
            g_axClasses[u].uKinds = uKinds;
            return true;
        }
    if (g_uNumClasses >= kuMaxEntityClasses)
        return false;
    g_axClasses[g_uNumClasses++] = {usClassID, uKinds};
    return true;
}

unsigned int ZT_LOS::GetEntityClassKinds(unsigned short usClassID)
{
    using namespace ZT_LOS_Local;
    for (unsigned int u = 0; u < g_uNumClasses; ++u)
        if (g_axClasses[u].usClassID == usClassID)
            return g_axClasses[u].uKinds;
    return ZT_LOS_KIND_OTHER;
}

// The old entries stay in the array but are no longer read, as each search stops at the count.
void ZT_LOS::ClearEntityClasses() { ZT_LOS_Local::g_uNumClasses = 0; }

bool ZT_LOS::TestAgainstEnvPlusPhysicsAndLiftsObj(const Tolva_LOS_InputData* pxInput, Tolva_LOS_OutputData* pxOutput,
                                                  unsigned int uIgnoreCount, const unsigned int* puIgnoreGuids)
{
    return ZT_LOS_Local::Test(pxInput, pxOutput, true, ZT_LOS_KIND_PHYSICS | ZT_LOS_KIND_LIFT, 0, uIgnoreCount,
                              puIgnoreGuids);
}

bool ZT_LOS::TestAgainstEnvAndContainers(const Tolva_LOS_InputData* pxInput, Tolva_LOS_OutputData* pxOutput,
                                         unsigned int uIgnoreCount, const unsigned int* puIgnoreGuids)
{
    return ZT_LOS_Local::Test(pxInput, pxOutput, true, ZT_LOS_KIND_CONTAINER, 0, uIgnoreCount, puIgnoreGuids);
}

bool ZT_LOS::TestAgainstEverythingBarRagdolls(const Tolva_LOS_InputData* pxInput, Tolva_LOS_OutputData* pxOutput)
{
    return ZT_LOS_Local::Test(pxInput, pxOutput, true, ZT_LOS_KIND_ALL, ZT_LOS_KIND_RAGDOLL, 0, nullptr);
}

bool ZT_LOS::TestAgainstAlmostEverything(const Tolva_LOS_InputData* pxInput, Tolva_LOS_OutputData* pxOutput,
                                         unsigned int uKinds, unsigned int uIgnoreCount,
                                         const unsigned int* puIgnoreGuids)
{
    // With uKinds 0 no entity qualifies and only the environment can be hit.
    return ZT_LOS_Local::Test(pxInput, pxOutput, true, uKinds, 0, uIgnoreCount, puIgnoreGuids);
}

bool ZT_LOS::TestAgainstRagdolls(const Tolva_LOS_InputData* pxInput, Tolva_LOS_OutputData* pxOutput)
{
    // Walls do not take part, so a ragdoll behind one is still hit.
    return ZT_LOS_Local::Test(pxInput, pxOutput, false, ZT_LOS_KIND_RAGDOLL, 0, 0, nullptr);
}

bool ZT_LOS::TestAgainstEntitiesForTagging(const Tolva_LOS_InputData* pxInput, Tolva_LOS_OutputData* pxOutput)
{
    // Checked here as well as in Test so that a refused call is not counted. True can also mean
    // that only a wall was hit: the answer's ucEnvironmentHit tells which.
    if (!pxInput || !pxOutput)
        return false;
    ++s_uTaggingTestCount;
    // The environment bounds the reach of the entity walk (its answer's
    // distance), so only entities in front of the first wall can be tagged.
    return ZT_LOS_Local::Test(pxInput, pxOutput, true, ZT_LOS_KIND_TAGGABLE, 0, 0, nullptr);
}

void ZT_LOS::AddCmdsAndVars()
{
    // The console is given the counter's address, so the count needs no further calls to stay
    // current there.
    Tolva_CommandConsole::AddVar(L"ZT.LOS.TaggingTests", &s_uTaggingTestCount)->m_bReadOnly = true;
}

void ZT_LOS::RemoveCmdsAndVars() { Tolva_CommandConsole::RemoveVar(L"ZT.LOS.TaggingTests"); }

void ZT_LOS::Test_Reset()
{
    ClearEntityClasses();
    s_uTaggingTestCount = 0;
}
