/*
 * Answers nearest-hit ray queries by passing one answer record through the callbacks in
 * s_xPopulations. Every test first resets that record to the query's reach, so its hit distance
 * begins as the limit a hit must beat. The combined test asks scenery first, then gives the
 * entities a shortened query.
 */
#include "Tolva/Independent/Core/Tolva_LOS.h"

#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"

const Tolva_LOS::Populations Tolva_LOS::kxEnginePopulations = {
    &Tolva_Physics_Environment::FindPolyInLOS,
    &Tolva_Instance_System::TestLOS,
    &Tolva_Entity_System::FindEntityInLOS,
    &Tolva_Physics_Environment::FindALLPolysInLOSPenetration,
    &Tolva_Physics_Environment::GetPolySurface,
    &Tolva_Entity_System::ForEachLOSEntity,
    &Tolva_Entity_System::ForEachLOSEntityOfClasses,
};
// Defined after the table it copies, so that table is initialised first.
Tolva_LOS::Populations Tolva_LOS::s_xPopulations = Tolva_LOS::kxEnginePopulations;

namespace Tolva_LOS_Local
{
namespace
{
// Environment mesh, then instanced meshes; both always asked, each pruned by
// the other's hit. True when either hit.
bool AskEnvironment(const Tolva_LOS_InputData* pxQuery, Tolva_LOS_OutputData* pxAnswer)
{
    // Both results go into locals because a direct || would skip the instances after an
    // environment hit and miss a nearer one.
    const bool bEnvironment = Tolva_LOS::s_xPopulations.pfnEnvironment(pxQuery, pxAnswer);
    const bool bInstances = Tolva_LOS::s_xPopulations.pfnInstances(pxQuery, pxAnswer);
    return bEnvironment || bInstances;
}
} // namespace
} // namespace Tolva_LOS_Local

void Tolva_LOS::TestAgainstEnvironment(const Tolva_LOS_InputData* pxQuery, Tolva_LOS_OutputData* pxAnswer)
{
    if (!pxAnswer || !pxQuery)
        return;
    pxAnswer->Reset(pxQuery->fReach);
    pxAnswer->ucEnvironmentHit = Tolva_LOS_Local::AskEnvironment(pxQuery, pxAnswer) ? 1 : 0;
}

void Tolva_LOS::TestAgainstEntities(const Tolva_LOS_InputData* pxQuery, Tolva_LOS_OutputData* pxAnswer)
{
    if (!pxAnswer || !pxQuery)
        return;
    pxAnswer->Reset(pxQuery->fReach);
    s_xPopulations.pfnEntities(pxQuery, pxAnswer);
}

void Tolva_LOS::TestAgainstEverything(const Tolva_LOS_InputData* pxQuery, Tolva_LOS_OutputData* pxAnswer)
{
    if (!pxAnswer || !pxQuery)
        return;
    pxAnswer->Reset(pxQuery->fReach);
    if (!Tolva_LOS_Local::AskEnvironment(pxQuery, pxAnswer))
    {
        s_xPopulations.pfnEntities(pxQuery, pxAnswer);
        return;
    }
    Tolva_LOS_InputData xNearer = *pxQuery;
    xNearer.fReach = pxAnswer->fHitDistance;
    s_xPopulations.pfnEntities(&xNearer, pxAnswer);
    // A non-zero guid means an entity beat the scenery: wall at 20, entity at 12 leaves the guid
    // set and this flag 0.
    pxAnswer->ucEnvironmentHit = pxAnswer->uHitGuid == 0 ? 1 : 0;
}
