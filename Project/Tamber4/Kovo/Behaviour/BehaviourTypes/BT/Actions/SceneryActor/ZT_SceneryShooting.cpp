/*
 * Runs the fake firing of a scenery actor. One of the two choosers fills the target, Begin
 * restarts the timers, and Update then turns the look, starts bursts and reports when the owner
 * should choose again. The choosers write the target only when they find a usable entry, so an
 * earlier target survives an empty search.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SceneryActor/ZT_SceneryShooting.h"

#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

#include <atomic>
#include <vector>

namespace ZT_SceneryShooting_Local
{
namespace
{
// Shared by all actors. Relaxed order is enough because the count guards no other data.
std::atomic<unsigned int> s_uSceneryBursts{0};
} // namespace
} // namespace ZT_SceneryShooting_Local

unsigned int ZT_SceneryShooting::GetNumBurstsStarted()
{
    return ZT_SceneryShooting_Local::s_uSceneryBursts.load(std::memory_order_relaxed);
}

void ZT_SceneryShooting::Begin(ZT_Scenery_Neighbours& rxWorld)
{
    fAimTimer = 0.0f;
    fBurstTimer = 0.0f;
    // A draw of 0.5 gives 2.0 + 1.5 * 0.5 = 2.75 s. The target is left as it was.
    fBurstLength = DrawBurstLength(rxWorld);
}

bool ZT_SceneryShooting::Update(Kovo_Project_Brain& rxBrain, float fTimeStep, Tolva_Vector_3 const& rxLookPoint,
                                bool bRechooseOnAim)
{
    ZT_Scenery_Neighbours& rxWorld = ZT_Scenery_Neighbours::Get();
    fAimTimer += fTimeStep;
    if (uTarget == ZT_Scenery_Neighbours::kuNoGuid)
    {
        rxBrain.SetLookPosition(rxLookPoint, Kovo_Brain::s_xStandardSetParams);
        // The aim timer is not reset here, so this stays true on each later update until Begin
        // runs.
        return fAimTimer > kfRechooseAfter;
    }
    ZT_Scenery_Neighbours::Target xTarget;
    if (!rxWorld.GetTarget(uTarget, xTarget))
    {
        // Cleared so that the next update takes the branch without a target instead of looking up
        // the lost entry again.
        uTarget = ZT_Scenery_Neighbours::kuNoGuid;
        return true;
    }
    rxBrain.SetLookPosition(xTarget.xPosition, Kovo_Brain::s_xStandardSetParams);
    // The exact compare works because a new period sets the timer to literal zero. A timer
    // restored in mid-burst is above zero and sends no second start.
    if (fBurstTimer == 0.0f)
    {
        rxWorld.SendFakeFire(rxBrain.GetOwnerGuid());
        ZT_SceneryShooting_Local::s_uSceneryBursts.fetch_add(1, std::memory_order_relaxed);
    }
    fBurstTimer += fTimeStep;
    // With a length of 2.75 s and steps of 0.5 s, the sixth update reaches 3.0 and resets the
    // timer, and the seventh fires again.
    if (fBurstTimer > fBurstLength)
    {
        fBurstLength = DrawBurstLength(rxWorld);
        fBurstTimer = 0.0f;
    }
    return bRechooseOnAim && fAimTimer > kfRechooseAfter;
}

bool ZT_SceneryShooting::IsUsable(ZT_Scenery_Neighbours::Target const& rxEntry, unsigned int uOwnAllegiance, bool bSkipKindOne)
{
    return !rxEntry.bUnusable && !rxEntry.bSkipped && rxEntry.uAllegiance != uOwnAllegiance &&
           !(bSkipKindOne && rxEntry.iKind == 1);
}

void ZT_SceneryShooting::ChooseAtRandom(ZT_Scenery_Neighbours& rxWorld, unsigned int uOwnAllegiance, bool bSkipKindOne,
                                        Tolva_Vector_3 const& rxFrom, float fRangeSquared)
{
    std::vector<ZT_Scenery_Neighbours::Target> axEntries;
    rxWorld.GetTargets(axEntries);
    // Below any draw, so the first usable entry is taken. The highest draw wins, which gives equal
    // chances without counting first: draws 0.2, 0.7, 0.5 pick the second entry.
    float fBest = -1.0f;
    for (ZT_Scenery_Neighbours::Target const& rxEntry : axEntries)
    {
        if (!IsUsable(rxEntry, uOwnAllegiance, bSkipKindOne))
            continue;
        if (fRangeSquared >= 0.0f && (rxEntry.xPosition - rxFrom).MagnitudeSqd() > fRangeSquared)
            continue;
        float const fDraw = rxWorld.DrawUnit();
        if (fDraw > fBest)
        {
            fBest = fDraw;
            uTarget = rxEntry.uGuid;
        }
    }
}

void ZT_SceneryShooting::ChooseNearest(ZT_Scenery_Neighbours& rxWorld, unsigned int uOwnAllegiance, bool bSkipKindOne,
                                       Tolva_Vector_3 const& rxTo)
{
    std::vector<ZT_Scenery_Neighbours::Target> axEntries;
    rxWorld.GetTargets(axEntries);
    float fBest = 0.0f;
    bool bFound = false;
    for (ZT_Scenery_Neighbours::Target const& rxEntry : axEntries)
    {
        if (!IsUsable(rxEntry, uOwnAllegiance, bSkipKindOne))
            continue;
        float const fDistance = (rxEntry.xPosition - rxTo).MagnitudeSqd();
        // The flag lets the first usable entry in, since no squared distance is below the starting
        // zero. On a tie the earlier entry stays.
        if (!bFound || fDistance < fBest)
        {
            bFound = true;
            fBest = fDistance;
            uTarget = rxEntry.uGuid;
        }
    }
}
