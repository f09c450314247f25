#pragma once
// ZT_Agent_DeadBody: the every-frame job that finds which AI soldiers see
// which dead bodies. From the frame's snapshot it takes the dead actors
// (chest, light value, alert-range flag) and the observers (live AI actors
// with the observer flag, not in a vehicle: eyes and view of their first
// active viewpoint, facing threshold, dead-body ranges). An observer of the
// body's side sees it when
//   d^2 > min^2 x light and d^2 < max^2 x light (the alerted maximum when
//   the observer is alert and the body allows it), so a body in full
//   darkness is never seen;
//   it faces the body (dot above the threshold), or d < 2 m;
//   a 30 m ray from the eyes hits the body or nothing nearer than it;
//   the body lies in fewer than two vision-restriction volumes.
// Each observer keeps its 10 newest sightings (the count counts them all).
// A pass without dead actors keeps the last pass's sightings.
//
//   for (unsigned int u = 0; u < min(10, pxRecord->uCount); ++u) ... pxRecord->auBodies[u] ...
//
// Threads: Execute on a worker; UpdateDeadActorsLightValue and the readers
// on the main thread while no job runs.
#include "Project/Tamber4/Kovo/Core/ZT_Agent.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <map>
#include <vector>

class ZT_Agent_DeadBody final : public ZT_Agent
{
public:
    static constexpr unsigned int kuMaxSightings = 10;
    static constexpr float kfRayLength = 30.0f;
    static constexpr float kfNoFacingTestWithin = 2.0f;
    static constexpr float kfDefaultFacing = 0.4f;

    struct DeadActor
    {
        unsigned int uGuid;
        unsigned int uAllegiance;
        Tolva_Vector_3 xChest;
        float fLightValue;
        bool bAlertRange;
    };
    struct Observer
    {
        unsigned int uGuid;
        unsigned int uAllegiance;
        float fFacingThreshold;
        Tolva_Vector_3 xEyes;
        Tolva_Vector_3 xView;
        float fMinRangeSq;
        float fMaxRangeSq;
        float fAlertMaxRangeSq;
    };
    struct Sighting
    {
        unsigned int uCount = 0;
        unsigned int auBodies[kuMaxSightings] = {};
        Tolva_Vector_3 axPositions[kuMaxSightings];
    };

    void Execute() override;
    void Reset();
    void AddSighting(unsigned int uObserver, unsigned int uBody, Tolva_Vector_3 const& rxPosition);
    void UpdateDeadActorsLightValue(Tolva_Vector_3 const& rxCentre, float fRadius);

    Sighting const* GetSighting(unsigned int uObserver) const;
    std::map<unsigned int, Sighting> const& GetSightings() const { return m_xSightings; }
    // Sightings added since the start (the per-second line).
    unsigned int GetNumSightingsAdded() const { return m_uSightingsAdded; }

private:
    void Collect();

    std::vector<DeadActor> m_axDeadActors;
    std::vector<Observer> m_axObservers;
    std::map<unsigned int, Sighting> m_xSightings;
    std::vector<unsigned int> m_auLightUpdates;
    unsigned int m_uSightingsAdded = 0;
};

// What the dead-body job asks of the world. By default: a dead client
// actor's light value is refreshed, the vision-restriction volumes holding a
// point are the engine's AI vision-restriction instances (its instance
// query, which guards its own reads) and the ray is the engine's test
// against everything.
class ZT_DeadBodyNeighbours
{
public:
    virtual ~ZT_DeadBodyNeighbours() = default;
    virtual void RefreshLightValue(unsigned int uDeadActor);
    virtual unsigned int CountVisionRestrictionsAt(Tolva_Vector_3 const& rxAt);
    // Whether the ray from the eyes sees the body at distance d.
    virtual bool RaySeesBody(Tolva_Vector_3 const& rxEyes, Tolva_Vector_3 const& rxDirection, unsigned int uObserver,
                             unsigned int uBody, float fDistance);

    static void Install(ZT_DeadBodyNeighbours* pxNeighbours);
    static ZT_DeadBodyNeighbours& Get();
};
