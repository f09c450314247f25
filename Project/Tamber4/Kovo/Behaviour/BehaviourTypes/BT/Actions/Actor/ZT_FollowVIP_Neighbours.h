#pragma once
// ZT_FollowVIP_Neighbours: what the follow-VIP action reads of and asks of
// the world: the owner's squad mates, the actors' positions, brains and
// movement behaviours, and the owner's own movement. Installable; by
// default the built squads, server actors and game movement behaviours
// answer. Tests install a recording world.
//
//   ZT_FollowVIP_Neighbours& rxWorld = ZT_FollowVIP_Neighbours::Get();
//   Tolva_Vector_3 xAt;
//   if (rxWorld.GetPosition(uVIP, xAt)) ...
//
// Threads: main thread.
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"

#include <vector>

class Kovo_Brain;
class Kovo_Project_Brain;
class ZT_Behaviour_Movement;

class ZT_FollowVIP_Neighbours
{
public:
    struct Member
    {
        unsigned int uGuid = 999;
        bool bVIP = false;
        bool bFollower = false;
    };
    // What the action reads of an actor's movement behaviour.
    struct Mover
    {
        bool bHas = false;
        bool bTraversing = false;
        bool bStartPending = false;
        bool bAtFinalDestination = false;
        float fWantedSpeed = 0.0f;
        float fRemainingLength = 0.0f;
        int iSearchStatus = Tolva_Navigation::kiStatusDone;
    };

    virtual ~ZT_FollowVIP_Neighbours() = default;

    // The owner's squad mates whose actors have an actor brain, in squad
    // order, the owner left out; false when the owner has no squad.
    virtual bool GetSquadMates(Kovo_Project_Brain const& rxBrain, std::vector<Member>& raxOut) const;
    // False when the actor is gone.
    virtual bool GetPosition(unsigned int uGuid, Tolva_Vector_3& rxOut) const;
    virtual bool HasBrain(unsigned int uGuid) const;
    virtual Mover GetMover(unsigned int uGuid) const;
    // The actor's movement destination (the unrefined one); false without a movement behaviour.
    virtual bool GetDestination(unsigned int uGuid, Tolva_Vector_3& rxOut) const;
    // The actor's walked route from its point nearest the actor's nearest
    // point on its path to the end, points without a waypoint left out.
    virtual void GetRemainingRoute(unsigned int uGuid, Tolva_Navigation::Path& rxOut) const;

    // The owner's own movement.
    virtual void SetFollowerFlag(Kovo_Project_Brain& rxBrain, bool bFollowing);
    virtual void StopAsynchWork(Kovo_Project_Brain& rxBrain);
    virtual void SetArrivalRange(Kovo_Project_Brain& rxBrain, float fRange);
    virtual void FindPath(Kovo_Project_Brain& rxBrain, Tolva_Navigation::SearchFunctor* pxSearch,
                          Tolva_Navigation::PathRefineFunctor* pxRefine);
    // The path the last search found; null without a movement behaviour.
    virtual Tolva_Navigation::Path* GetFoundPath(Kovo_Project_Brain& rxBrain);
    virtual void StartTraversal(Kovo_Project_Brain& rxBrain);
    virtual void StopTraversal(Kovo_Project_Brain& rxBrain);
    virtual void SetSpeed(Kovo_Project_Brain& rxBrain, float fFraction);
    virtual void Stand(Kovo_Project_Brain& rxBrain);
    // A navigation functor of the kind, and its end; null when none can be made.
    virtual Tolva_Navigation::NavigationFunctor* CreateFunctor(Kovo_Brain& rxBrain, int iKind);
    virtual void DestroyFunctor(Kovo_Brain& rxBrain, Tolva_Navigation::NavigationFunctor* pxFunctor);
    // One unit draw in [0, 1) of the shared generator.
    virtual float DrawUnit();

    static void Install(ZT_FollowVIP_Neighbours* pxNeighbours);
    static ZT_FollowVIP_Neighbours& Get();

protected:
    static ZT_Behaviour_Movement* MovementOf(unsigned int uGuid);
};
