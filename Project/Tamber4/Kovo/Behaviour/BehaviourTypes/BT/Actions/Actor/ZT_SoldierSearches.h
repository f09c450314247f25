#pragma once
// ZT_SoldierSearches: the navigation searches a node's default world makes
// for its soldiers through their brains and holds for them until it lets
// them go: the breadth-first cover search (2015) and the movement's from-to
// route (10) refined by 511. Each default world keeps one of its own.
//
//   ZT_SoldierSearches::CoverStart xStart;   // centre, threat, radius, ...
//   s_xSearches.StartCoverSearch(rxBrain, xStart);
//   ...
//   ZT_SoldierSearches::CoverFound xFound;
//   s_xSearches.GetCoverFound(rxBrain, xFound);   // status 2 while running
//   s_xSearches.StopAll(rxBrain);
//
// Main thread only. Searches held under an AI session that has ended went
// with that session's navigation work: forgotten, never destroyed again.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <memory>

class Kovo_Project_Brain;

namespace Tolva_Navigation
{
class TestParams;
class ZT_BreadthFirst_Cover_Functor;
class FromToPathFindFunctor;
class PathRefineFunctor;
} // namespace Tolva_Navigation

class ZT_SoldierSearches
{
public:
    static constexpr unsigned int kuNoGuid = 999;

    struct CoverStart
    {
        Tolva_Vector_3 xCentre;            // where the search starts
        Tolva_Vector_3 xThreat;            // its one destination
        float fRadius = 0.0f;
        float fMinThreatDistanceSq = 0.0f;
        float fMinCoverDistanceSq = 0.0f;  // from the cover being left (the start)
        unsigned int uCurrentCover = kuNoGuid;
        unsigned int uRestrictingVolume = kuNoGuid;
    };
    struct CoverFound
    {
        int iStatus = -1;                  // -1 none, 0 failed, 1 done, 2 running
        unsigned int uCover = kuNoGuid;    // 999: no valid cover point
        bool bOccupied = false;
        bool bLocked = false;              // another actor holds a cover lock there
        bool bUsable = true;               // the soldier's side may use it
    };

    // Replaces the soldier's cover search; false when none is made.
    bool StartCoverSearch(Kovo_Project_Brain& rxBrain, CoverStart const& rxStart);
    // Locks of the kinds in ucLockKinds held there by other actors count.
    void GetCoverFound(Kovo_Project_Brain const& rxBrain, CoverFound& rxOut, unsigned char ucLockKinds = 0xFF) const;
    void StopCoverSearch(Kovo_Project_Brain& rxBrain);

    // Replaces the soldier's route: a from-to path from the soldier to rxTo,
    // its ends placed under rxEnds and searched under rxSearch, refined
    // under rxRefine (each cloned), asked of the movement. False (nothing
    // asked) without a movement behaviour or a path functor.
    bool StartRoute(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo, Tolva_Navigation::TestParams const& rxEnds,
                    Tolva_Navigation::TestParams const& rxSearch, Tolva_Navigation::TestParams const& rxRefine);
    // Stops the movement's work on the held route and lets it go.
    void StopRoute(Kovo_Project_Brain& rxBrain);
    // The held route's path functor (null none).
    Tolva_Navigation::FromToPathFindFunctor const* GetRoute(Kovo_Project_Brain const& rxBrain) const;

    void StopAll(Kovo_Project_Brain& rxBrain);

    ZT_SoldierSearches();
    ~ZT_SoldierSearches();
    ZT_SoldierSearches(ZT_SoldierSearches const&) = delete;
    ZT_SoldierSearches& operator=(ZT_SoldierSearches const&) = delete;

private:
    struct Held;
    struct HeldBySoldier;
    HeldBySoldier& Current() const;
    Held const* Find(Kovo_Project_Brain const& rxBrain) const;
    void ReleaseRoute(Kovo_Project_Brain& rxBrain, Held& rxHeld);

    std::unique_ptr<HeldBySoldier> m_pxHeld;
};
