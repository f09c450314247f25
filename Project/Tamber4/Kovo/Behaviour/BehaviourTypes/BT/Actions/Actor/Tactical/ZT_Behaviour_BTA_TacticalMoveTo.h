#pragma once
// ZT_Behaviour_BTA_TacticalMoveTo (type 1044): walks the actor to a
// destination by way of the tactical node graph. At activation it builds
// the brain's tactical route from the actor's position (direct or flanking,
// the route node's computation); then it walks leg by leg to each node of
// the route from its current index, and last to the destination itself.
//
//   state                 leaves to
//   Start                 RouteToTacticalNode at the first update
//   RouteToTacticalNode   MoveToTacticalNode once the leg's path is found
//                         (RouteToDestination at once with no route or node)
//   MoveToTacticalNode    the next node's leg, or RouteToDestination
//   RouteToDestination    MoveToDestination once the path is found
//   MoveToDestination     success when the walk ends
//
// A leg toward a node ends when the walk ends or, when the movement may be
// interrupted, as soon as the actor is nearer than 3 m to its goal; such
// legs run in follow mode with continuous movement, so the actor passes
// through nodes without stopping. A leg's goal is the node, or with the
// move-to slot a point of the node's next slot (eight at 45 degrees,
// slot radius less a draw in [-0.5, 0.5) from the brain's generator along
// each axis, snapped onto the waypoint graph); either is moved off other
// owners' locks and locked for the actor (one lock at a time). A route that
// cannot be built is no failure: the actor walks straight there. It fails
// for a destination that is no vector, a route type other than 0 and 1, a
// missing movement behaviour or a failed path search. Unpausing re-plans
// the current leg (the actor brain stops its movement whenever it pauses).
//
// Runtime record: u32 version 2, the action base record, vector
// destination, u32 route type, u32 state, s32 path status (0 none, 1
// searching, 2 walking), vector leg goal, bool noisy path. Version 0 holds
// the base only, 1 all but noisy path; a newer version, or a state outside
// 0..4, is passed over with a console line. Functors, the lock, the slot
// settings and the brain's route are not kept.
//
// Threads: main thread (the threaded update does nothing).
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"

class Kovo_Project_Brain;
class ZT_Behaviour_Movement;
class ZT_ServerEntity_TacticalNode;

class ZT_Behaviour_BTA_TacticalMoveTo final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1044;
    static constexpr unsigned int kuVersion = 2;
    static constexpr int kiNoisyPathKind = 2009;
    static constexpr int kiRefineKind = 2010;
    static constexpr int kiPlainPathKind = 2011;
    static constexpr float kfLegEndDistanceSq = 9.0f;
    static constexpr float kfArrivalRange = 1.0f;
    static constexpr unsigned char kucLockMask = 247;
    static constexpr float kfSlotAngleStep = 0.78539816f;  // 2 pi / 8
    enum UpdateState : int
    {
        Start,
        RouteToTacticalNode,
        MoveToTacticalNode,
        RouteToDestination,
        MoveToDestination,
    };
    enum PathStatus : int
    {
        PATH_NONE,
        PATH_SEARCHING,
        PATH_WALKING,
    };

    explicit ZT_Behaviour_BTA_TacticalMoveTo(Kovo_Brain& rxBrain);
    ~ZT_Behaviour_BTA_TacticalMoveTo() override;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Deactivate() override;
    bool HandleMessage(Tolva_Message const*) override { return false; }
    void Unpause() override;
    void ThreadedUpdate(float) override {}
    void Update(float fTimeStep) override;
    bool GetHasMultithreadedUpdate() const override { return true; }

    bool CalculateTacticalRoute();
    void SwitchToState(UpdateState eState);
    // The goal of a leg toward the node (the destination without one),
    // moved off others' locks and locked.
    Tolva_Vector_3 ComputeAndGetDestination(ZT_ServerEntity_TacticalNode const* pxNode);
    // A point of the next slot round the node at the route's index (the
    // destination without one).
    Tolva_Vector_3 GetTacticalMoveToPoint();

    Tolva_Vector_3 const& GetDestination() const { return m_xDestination; }
    int GetRouteType() const { return m_iRouteType; }
    UpdateState GetState() const { return m_eState; }
    int GetPathStatus() const { return m_iPathStatus; }
    Tolva_Vector_3 const& GetCurrentGoal() const { return m_xCurrentGoal; }
    bool GetUseMoveToSlot() const { return m_bUseMoveToSlot; }
    float GetSlotRadius() const { return m_fSlotRadius; }
    unsigned int GetGoalLock() const { return m_uGoalLock; }
    bool GetNoisyPath() const { return m_bNoisyPath; }

    // Shared with the VIP move-to. A functor of the kind from the brain with
    // copies of the brain's test and at-position parameters (null: none).
    static Tolva_Navigation::NavigationFunctor* CreateFunctor(Kovo_Brain& rxBrain, int iKind);
    // Gives the functor back (stopping the movement's pending work first
    // when the movement still holds it); the pointer becomes null.
    static void DestroyFunctor(Kovo_Brain& rxBrain, ZT_Behaviour_Movement* pxMovement,
                               Tolva_Navigation::NavigationFunctor*& rpxFunctor);
    // The leg goal moved to the nearest place not locked by others, the
    // lock held in ruLock moved there.
    static Tolva_Vector_3 LockLegGoal(Tolva_Vector_3 xGoal, unsigned int uOwner, unsigned int& ruLock);

private:
    ZT_Behaviour_Movement* FetchMovement();
    Tolva_Vector_3 GetActorPosition() const;
    void DestroyFunctors();
    void StartLegSearch(ZT_Behaviour_Movement& rxMovement);
    void OnPathFound(ZT_Behaviour_Movement& rxMovement);
    void UpdateLegToNode(ZT_Behaviour_Movement& rxMovement);

    Kovo_Project_Brain* m_pxBrain;
    Tolva_Vector_3 m_xDestination;
    int m_iRouteType = 0;
    UpdateState m_eState = Start;
    Tolva_Navigation::NavigationFunctor* m_pxNoisyPathFunctor = nullptr;
    Tolva_Navigation::NavigationFunctor* m_pxPlainPathFunctor = nullptr;
    Tolva_Navigation::NavigationFunctor* m_pxRefineFunctor = nullptr;
    int m_iPathStatus = PATH_NONE;
    ZT_Behaviour_Movement* m_pxMovement = nullptr;
    Tolva_Vector_3 m_xCurrentGoal;
    bool m_bUseMoveToSlot = false;
    float m_fSlotRadius = 1.0f;
    unsigned int m_uGoalLock = 0;
    float m_fSlotAngleStep = kfSlotAngleStep;
    bool m_bNoisyPath = true;
};
