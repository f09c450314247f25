/*
 * Pairs living observers with bodies of their own side and records who sees what. Execute first
 * works off the guids that UpdateDeadActorsLightValue queued, then Collect copies the snapshot
 * into two flat lists, and the pair loop tests range, facing and finally a ray before AddSighting
 * stores the result. Execute empties the sightings map only after Collect has found a body, so
 * readers can meet an earlier run's entries. Volumes, rays and light refreshes go through the
 * installed ZT_DeadBodyNeighbours object.
 */
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_DeadBody.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Settings.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"

#include <algorithm>
#include <cmath>

namespace ZT_Agent_DeadBody_Local
{
namespace
{
// The one class Collect accepts, for bodies and observers alike.
constexpr unsigned short kusActorClass = 0x8001;

ZT_DeadBodyNeighbours s_xNeutral;
// Never null: it starts at the default object and Install swaps null for that object, so Get can
// dereference it unchecked.
ZT_DeadBodyNeighbours* s_pxNeighbours = &s_xNeutral;
} // namespace
} // namespace ZT_Agent_DeadBody_Local

void ZT_DeadBodyNeighbours::Install(ZT_DeadBodyNeighbours* pxNeighbours)
{
    using namespace ZT_Agent_DeadBody_Local;
    // The object is not owned; whoever installs one has to keep it alive until another, or null,
    // is installed.
    s_pxNeighbours = pxNeighbours ? pxNeighbours : &s_xNeutral;
}

ZT_DeadBodyNeighbours& ZT_DeadBodyNeighbours::Get() { return *ZT_Agent_DeadBody_Local::s_pxNeighbours; }

void ZT_DeadBodyNeighbours::RefreshLightValue(unsigned int uDeadActor)
{
    // The guid was queued earlier, so the actor is looked up afresh and must still count as a dead
    // body.
    ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uDeadActor);
    if (pxActor && pxActor->IsADeadBody())
        pxActor->UpdateLightValue();
}

unsigned int ZT_DeadBodyNeighbours::CountVisionRestrictionsAt(Tolva_Vector_3 const& rxAt)
{
    return Tolva_Instance_System::GetNumAIVisionRestrictionInstancesPointIsInside(rxAt);
}

bool ZT_DeadBodyNeighbours::RaySeesBody(Tolva_Vector_3 const& rxEyes, Tolva_Vector_3 const& rxDirection, unsigned int uObserver,
                                        unsigned int uBody, float fDistance)
{
    using K = ZT_Agent_DeadBody;
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxEyes, rxDirection, uObserver, K::kfRayLength, true, 8);
    xQuery.ucOptions = 1;
    Tolva_LOS_OutputData xHit;
    xHit.Reset(K::kfRayLength);
    Tolva_LOS::TestAgainstEverything(&xQuery, &xHit);
    // Two ways to pass. The ray may strike the body itself, which usually happens a little short
    // of the chest point; or its hit lies beyond the body, as when a hit at 12 m leaves a body at
    // 11 m in view. An environment hit nearer than the body fails both.
    return (!xHit.ucEnvironmentHit && xHit.uHitGuid == uBody) || xHit.fHitDistance * xHit.fHitDistance > fDistance * fDistance;
}

void ZT_Agent_DeadBody::Reset()
{
    // Swapping with an empty vector gives the storage back, which clear() would not. The running
    // total m_uSightingsAdded is kept.
    std::vector<DeadActor>().swap(m_axDeadActors);
    std::vector<Observer>().swap(m_axObservers);
    m_xSightings.clear();
    m_auLightUpdates.clear();
}

ZT_Agent_DeadBody::Sighting const* ZT_Agent_DeadBody::GetSighting(unsigned int uObserver) const
{
    // The pointer leads into the map, so it holds only until the next Execute that finds a body,
    // or until Reset. Null means no entry for this observer.
    auto const it = m_xSightings.find(uObserver);
    return it == m_xSightings.end() ? nullptr : &it->second;
}

void ZT_Agent_DeadBody::AddSighting(unsigned int uObserver, unsigned int uBody, Tolva_Vector_3 const& rxPosition)
{
    // A first sighting creates the entry with count 0.
    Sighting& rxSighting = m_xSightings[uObserver];
    // Newest first: the held entries move one place back, the oldest beyond
    // ten drops out.
    for (unsigned int u = kuMaxSightings - 1; u > 0; --u)
    {
        rxSighting.auBodies[u] = rxSighting.auBodies[u - 1];
        rxSighting.axPositions[u] = rxSighting.axPositions[u - 1];
    }
    rxSighting.auBodies[0] = uBody;
    rxSighting.axPositions[0] = rxPosition;
    // Counts past ten while the arrays stay at ten: after 13 sightings uCount is 13, so a reader
    // has to cap its loop at kuMaxSightings.
    ++rxSighting.uCount;
    ++m_uSightingsAdded;
}

void ZT_Agent_DeadBody::UpdateDeadActorsLightValue(Tolva_Vector_3 const& rxCentre, float fRadius)
{
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    // Bounds the queue by the number of snapshot records, however often this is called between two
    // runs.
    unsigned int const uCapacity = rxTable.GetNumRecords();
    for (unsigned int u = 0; u < rxTable.GetNumRecords() && m_auLightUpdates.size() < uCapacity; ++u)
    {
        ZT_ProxyEntityData const& rxRecord = *rxTable.GetRecord(u);
        // Strictly inside the radius, so a radius of 0 queues nothing.
        if (!rxRecord.IsDead() || rxRecord.IsPlayer() || (rxRecord.m_xPosition - rxCentre).MagnitudeSqd() >= fRadius * fRadius)
            continue;
        // Overlapping calls can reach the same body; it is queued once.
        if (std::find(m_auLightUpdates.begin(), m_auLightUpdates.end(), rxRecord.m_uGuid) == m_auLightUpdates.end())
            m_auLightUpdates.push_back(rxRecord.m_uGuid);
    }
}

void ZT_Agent_DeadBody::Collect()
{
    using namespace ZT_Agent_DeadBody_Local;
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    unsigned int const uRecords = rxTable.GetNumRecords();
    m_axDeadActors.clear();
    m_axObservers.clear();
    m_axDeadActors.reserve(uRecords);
    m_axObservers.reserve(uRecords);
    for (unsigned int u = 0; u < uRecords; ++u)
    {
        ZT_ProxyEntityData const& rxRecord = *rxTable.GetRecord(u);
        // Players are left out here, so they are neither bodies nor observers.
        if (rxRecord.m_usClassID != kusActorClass || rxRecord.IsPlayer())
            continue;
        if (rxRecord.IsDead())
        {
            m_axDeadActors.push_back({rxRecord.m_uGuid, rxRecord.m_uAllegiance, rxRecord.m_xChestPosition, rxRecord.m_fLightValue,
                                      (rxRecord.m_uFlags & ZT_ProxyEntityData::kuFlagBodyAlertRange) != 0});
            continue;
        }
        if ((rxRecord.m_uFlags & ZT_ProxyEntityData::kuFlagObserver) == 0 || (rxRecord.m_uFlags & ZT_ProxyEntityData::kuFlagDestroyedVehicle) != 0)
            continue;
        unsigned int uView = 0;
        // Stops at the first active viewpoint, or at the last one when none is active, so the
        // index stays in range.
        while (uView + 1 < ZT_ProxyEntityData::kuNumViewpoints && !rxRecord.m_axViewpoints[uView].m_bActive)
            ++uView;
        ZT_ProxyEntityData::Viewpoint const& rxView = rxRecord.m_axViewpoints[uView];
        float const fFacing =
            rxRecord.m_pxKnowledgeSystem ? rxRecord.m_pxKnowledgeSystem->GetSettings().GetFacingToTargetDotThreshold(0) : kfDefaultFacing;
        // 0 stands for "no alerted range"; Execute then falls back to the ordinary maximum.
        float const fAlertMax = rxRecord.m_uAlertState == 2 ? rxRecord.m_fSeeDeadBodyMaxAlert : 0.0f;
        // Ranges are stored squared to match the squared distance in Execute. The minimum is 0.
        m_axObservers.push_back({rxRecord.m_uGuid, rxRecord.m_uAllegiance, fFacing, rxView.m_xPosition,
                                 rxView.m_xOrientation.GetColumn(2), 0.0f, rxRecord.m_fSeeDeadBodyMax * rxRecord.m_fSeeDeadBodyMax,
                                 fAlertMax * fAlertMax});
    }
}

void ZT_Agent_DeadBody::Execute()
{
    ZT_DeadBodyNeighbours& rxN = ZT_DeadBodyNeighbours::Get();
    for (unsigned int uGuid : m_auLightUpdates)
        rxN.RefreshLightValue(uGuid);
    m_auLightUpdates.clear();
    Collect();
    if (m_axDeadActors.empty())
        return;
    m_xSightings.clear();
    for (DeadActor const& rxBody : m_axDeadActors)
    {
        // Depends on the body alone, so it is asked once before the observers are walked. A single
        // volume does not hide a body; two do.
        if (rxN.CountVisionRestrictionsAt(rxBody.xChest) >= 2)
            continue;
        for (Observer const& rxObserver : m_axObservers)
        {
            if (rxObserver.uAllegiance != rxBody.uAllegiance)
                continue;
            Tolva_Vector_3 const xTo = rxBody.xChest - rxObserver.xEyes;
            float const fDistanceSq = xTo.MagnitudeSqd();
            float const fMaxSq = rxObserver.fAlertMaxRangeSq != 0.0f && rxBody.bAlertRange ? rxObserver.fAlertMaxRangeSq
                                                                                          : rxObserver.fMaxRangeSq;
            // Light scales the squared range: with a maximum of 20 m and light 0.25 the limit is
            // 400 x 0.25 = 100, so the body is seen within 10 m. The strict lower bound also
            // rejects a distance of 0, which would break the division below. Written as negated
            // comparisons, both tests reject NaN too.
            if (!(fDistanceSq > rxObserver.fMinRangeSq * rxBody.fLightValue) || !(fDistanceSq < fMaxSq * rxBody.fLightValue))
                continue;
            float const fDistance = std::sqrt(fDistanceSq);
            Tolva_Vector_3 const xDirection = xTo * (1.0f / fDistance);
            // With a unit view axis, the default threshold 0.4 allows about 66 degrees to either
            // side.
            if (fDistance >= kfNoFacingTestWithin && !(xDirection.Dot(rxObserver.xView) > rxObserver.fFacingThreshold))
                continue;
            if (rxN.RaySeesBody(rxObserver.xEyes, xDirection, rxObserver.uGuid, rxBody.uGuid, fDistance))
                AddSighting(rxObserver.uGuid, rxBody.uGuid, rxBody.xChest);
        }
    }
}
