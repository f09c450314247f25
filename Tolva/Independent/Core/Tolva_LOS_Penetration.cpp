/*
 * Collects the hits along a ray into the caller's record, which also prices them through its
 * virtual methods. Hits are stored in arrival order in axHits, while aiOrder lists their indices
 * by distance. Environment crossings arrive sorted and go in first; each entity hit is then
 * written into the free slot at iHitCount and inserted by RegisterHit. That free slot must be
 * reset to the current stop distance before an entity test sees it, because the test accepts only
 * nearer hits. A final pass trims the list where the summed stopping power reaches 1.
 */
#include "Tolva/Independent/Core/Tolva_LOS_Penetration.h"

namespace Tolva_LOS_Penetration_Local
{
namespace
{
constexpr float kfSameCrossing = 0.01f;
constexpr int kiEnvironmentStopHit = 10; // the eleventh accepted hit stops the ray

// Sums the ordered stopping powers; at the first hit where the sum reaches 1
// the ray stops: the count ends there and the stop distance is its distance.
void CutAtStop(Tolva_Penetration& rxRecord)
{
    float fTotal = 0.0f;
    for (int i = 0; i < rxRecord.iHitCount; ++i)
    {
        // Powers are stored by hit index, not by rank, so they must be read through aiOrder.
        // Powers 0.4, 0.7 and 0.5 in distance order sum to 0.4 and then 1.1, so two hits remain
        // and the ray stops at the second. If the sum stays below 1, count and stop distance are
        // left as they were.
        const int iHit = rxRecord.aiOrder[i];
        fTotal += rxRecord.afStoppingPower[iHit];
        if (fTotal >= 1.0f)
        {
            rxRecord.iHitCount = i + 1;
            rxRecord.fStopDistance = rxRecord.axHits[iHit].fHitDistance;
            return;
        }
    }
}

// The context handed through the walk's void pointer. iAllowed counts down the entity hits still
// permitted; a negative value means no limit and is never decremented.
struct EntityWalk
{
    const Tolva_LOS_InputData* pxQuery;
    Tolva_Penetration* pxRecord;
    int iAllowed;
};

bool VisitEntity(void* pContext, const Tolva_LOS_Entity& rxEntity)
{
    EntityWalk& rxWalk = *static_cast<EntityWalk*>(pContext);
    if (rxWalk.iAllowed == 0 || rxWalk.pxRecord->iHitCount >= Tolva_Penetration::kiMaxHits)
        return false;
    const unsigned int uIgnore = rxWalk.pxQuery->uIgnoreGuid;
    if (!rxEntity.bActive || (uIgnore != 0 && rxEntity.uGuid == uIgnore) || !rxEntity.pfnLOSTest)
        return true;
    // The entity writes straight into the free slot, which already holds the stop distance. On a
    // miss the count does not move, so the next entity reuses the slot.
    Tolva_LOS_OutputData* pxHit = &rxWalk.pxRecord->axHits[rxWalk.pxRecord->iHitCount];
    if (!rxEntity.pfnLOSTest(rxEntity.pEntity, rxWalk.pxQuery, pxHit))
        return true;
    // False here means the record has just been filled; the hit itself is kept, but there is no
    // slot for another.
    if (!Tolva_LOS_Penetration::RegisterHit(*rxWalk.pxRecord, rxEntity.uClassId))
        return false;
    if (rxWalk.iAllowed > 0)
        --rxWalk.iAllowed;
    return true;
}
} // namespace
} // namespace Tolva_LOS_Penetration_Local

void Tolva_LOS_Penetration::TestAgainstEnvironment(const Tolva_LOS_InputData* pxQuery, Tolva_Penetration& rxRecord)
{
    using namespace Tolva_LOS_Penetration_Local;
    rxRecord.iHitCount = 0;
    rxRecord.fStopDistance = 0.0f;
    if (!pxQuery)
        return;
    Tolva_LOS_PolyCrossing axCrossings[kuMaxCrossings];
    unsigned int uCrossings = Tolva_LOS::s_xPopulations.pfnAllEnvironmentPolys(pxQuery, axCrossings, kuMaxCrossings);
    uCrossings = uCrossings < kuMaxCrossings ? uCrossings : kuMaxCrossings;

    float fTotal = 0.0f;
    int iCount = 0;
    for (unsigned int u = 0; u < uCrossings && fTotal < 1.0f; ++u)
    {
        const Tolva_LOS_PolyCrossing& rxCrossing = axCrossings[u];
        // Measured from the last kept hit, not the last crossing: with crossings at 5.000, 5.008
        // and 5.016 the second is merged, but the third is 0.016 from the first and counts as a
        // new hit.
        if (iCount > 0 && rxCrossing.fDistance - rxRecord.axHits[iCount - 1].fHitDistance <= kfSameCrossing)
            continue; // a second polygon at the same crossing
        Tolva_LOS_OutputData& rxHit = rxRecord.axHits[iCount];
        rxHit.Reset(rxCrossing.fDistance);
        Tolva_LOS::s_xPopulations.pfnPolySurface(rxCrossing.uPolyRef, rxHit.normal, rxHit.uSurfaceFlags,
                                                 rxHit.uSurfaceID);
        // A two-sided polygon struck from behind has its normal along the ray, so it is flipped to
        // face the ray's origin side.
        if ((rxHit.uSurfaceFlags & 1u) && rxHit.normal.Dot(pxQuery->direction) > 0.0f)
            rxHit.normal = -rxHit.normal;
        rxHit.ucEnvironmentHit = 1;
        rxRecord.aiOrder[iCount] = iCount;
        float fPower = rxRecord.GetSurfaceStoppingPower(rxHit.uSurfaceID);
        // Index 10 is the eleventh hit. Its price is overridden with a full stop, which ends the
        // loop and leaves at least one of the 12 slots free for an entity.
        if (iCount == kiEnvironmentStopHit)
            fPower = 1.0f;
        rxRecord.afStoppingPower[iCount] = fPower;
        fTotal = iCount == kiEnvironmentStopHit ? 1.0f : fTotal + fPower;
        ++iCount;
    }
    // A negative cap keeps nothing rather than making the count negative.
    const int iMax = rxRecord.GetMaxEnvironmentHits();
    iCount = iCount < iMax ? iCount : (iMax > 0 ? iMax : 0);
    rxRecord.iHitCount = iCount;
    if (iCount > 0)
        rxRecord.fStopDistance = rxRecord.axHits[iCount - 1].fHitDistance;
    if (fTotal < 1.0f)
    {
        const float fBeyond = rxRecord.fStopDistance + kfSameCrossing;
        rxRecord.fStopDistance = iCount > 0 ? (fBeyond < pxQuery->fReach ? fBeyond : pxQuery->fReach)
                                            : pxQuery->fReach;
    }
}

void Tolva_LOS_Penetration::TestAgainstEntities(const Tolva_LOS_InputData* pxQuery, Tolva_Penetration& rxRecord)
{
    rxRecord.iHitCount = 0;
    if (!pxQuery)
        return;
    rxRecord.fStopDistance = pxQuery->fReach;
    // Slot 0 must carry the reach before the walk, since the first entity test compares against
    // it.
    rxRecord.axHits[0].Reset(pxQuery->fReach);
    AddEntityHits(pxQuery, rxRecord);
}

void Tolva_LOS_Penetration::TestAgainstEverything(const Tolva_LOS_InputData* pxQuery, Tolva_Penetration& rxRecord)
{
    TestAgainstEnvironment(pxQuery, rxRecord);
    if (!pxQuery || rxRecord.iHitCount >= Tolva_Penetration::kiMaxHits)
        return;
    rxRecord.axHits[rxRecord.iHitCount].Reset(rxRecord.fStopDistance);
    AddEntityHits(pxQuery, rxRecord);
}

void Tolva_LOS_Penetration::AddEntityHits(const Tolva_LOS_InputData* pxQuery, Tolva_Penetration& rxRecord)
{
    using namespace Tolva_LOS_Penetration_Local;
    if (!pxQuery || rxRecord.iHitCount >= Tolva_Penetration::kiMaxHits)
        return;
    EntityWalk xWalk{pxQuery, &rxRecord, rxRecord.GetMaxEntityHits()};
    if (xWalk.iAllowed != 0)
        Tolva_LOS::s_xPopulations.pfnForEachEntity(&VisitEntity, &xWalk);
    // Trimmed only once the walk is over. While it runs, iHitCount must equal the slots in use:
    // with order 2, 0, 1, cutting to two hits early would let the next entity overwrite slot 2,
    // which is still listed.
    CutAtStop(rxRecord);
}

bool Tolva_LOS_Penetration::RegisterHit(Tolva_Penetration& rxRecord, unsigned short uEntityClassID)
{
    const int n = rxRecord.iHitCount;
    if (n < 0 || n > Tolva_Penetration::kiMaxHits - 1)
        return false;
    Tolva_LOS_OutputData& rxHit = rxRecord.axHits[n];
    rxRecord.afStoppingPower[n] = rxRecord.GetEntityStoppingPower(&rxHit, uEntityClassID);
    rxRecord.aiOrder[n] = n;
    int iAt = 0;
    // Using <= places a hit after earlier ones at the same distance. With stored distances 5 and
    // 12 and a new 8 at index 2, iAt becomes 1 and the order changes from 0, 1 to 0, 2, 1.
    while (iAt < n && rxRecord.axHits[rxRecord.aiOrder[iAt]].fHitDistance <= rxHit.fHitDistance)
        ++iAt;
    for (int i = n; i > iAt; --i)
        rxRecord.aiOrder[i] = rxRecord.aiOrder[i - 1];
    rxRecord.aiOrder[iAt] = n;
    // The new hit may lie in front of others and bring the stopping point nearer, so the sum is
    // taken again over the whole order. If it does not reach 1, the previous stop distance stands.
    float fTotal = 0.0f;
    for (int i = 0; i <= n; ++i)
    {
        fTotal += rxRecord.afStoppingPower[rxRecord.aiOrder[i]];
        if (fTotal >= 1.0f)
        {
            rxRecord.fStopDistance = rxRecord.axHits[rxRecord.aiOrder[i]].fHitDistance;
            break;
        }
    }
    rxRecord.iHitCount = n + 1;
    if (n == Tolva_Penetration::kiMaxHits - 1)
        return false;
    // Prepares the next free slot, so later entities beyond the stop distance are refused by their
    // own test.
    rxRecord.axHits[n + 1].Reset(rxRecord.fStopDistance);
    return true;
}

const Tolva_LOS_OutputData* Tolva_LOS_Penetration::GetHit(const Tolva_Penetration& rxRecord, int i)
{
    if (i < 0 || i >= rxRecord.iHitCount || i >= Tolva_Penetration::kiMaxHits)
        return nullptr;
    const int iHit = rxRecord.aiOrder[i];
    if (iHit < 0 || iHit > Tolva_Penetration::kiMaxHits - 1)
        return nullptr;
    return &rxRecord.axHits[iHit];
}

float Tolva_LOS_Penetration::GetTotalStoppingPower(const Tolva_Penetration& rxRecord, int i)
{
    if (i < 0)
        return 0.0f;
    if (i >= rxRecord.iHitCount)
        return 1.0f;
    float fTotal = 0.0f;
    for (int j = 0; j <= i; ++j)
    {
        if (GetHit(rxRecord, j))
            fTotal += rxRecord.afStoppingPower[rxRecord.aiOrder[j]];
    }
    // Absorbs float rounding, so powers that should add up to exactly 1 are not reported as
    // slightly less.
    return fTotal > 0.9999f ? 1.0f : fTotal;
}

// Environment hits carry guid 0, so asking for 0 answers whether scenery is among the kept hits.
bool Tolva_LOS_Penetration::HasHitEntity(const Tolva_Penetration& rxRecord, unsigned int uGuid)
{
    for (int i = 0; i < rxRecord.iHitCount; ++i)
    {
        const Tolva_LOS_OutputData* pxHit = GetHit(rxRecord, i);
        if (pxHit && pxHit->uHitGuid == uGuid)
            return true;
    }
    return false;
}
