#pragma once
// ZT_Behaviour_BTA_SearchLightSearching (type 1043, record 1043): the search
// light brain's sweep. It moves the beam along the gamescene network from
// the brain's start node (leave a node, run a spline, wait at its end node
// for the node's min to max wait, choose a next link), follows the best
// threat while the light is alert, and highlights a dead body, handing its
// investigation to a calm soldier of the light's side once. When the alert
// ends it returns to the nearest node reachable from the start node, the
// beam moving straight to it at 3 units a second, and resumes. It ends with
// success once the light has no living operator; a node without a usable
// link, or a spline without its end node, fails it.
//
//   searching state  0 traversing, 1 highlighting a dead body, 2 tracking
//   traversal state  1 leaving a node, 2 on a spline, 3 waiting at a node,
//                    4 returning to the network
//
// Designer events: leaving a node sends its events 115 and 11, a spline its
// 11 when entered and 115 at its end, and its numbered events as the beam
// passes them (at most one an update; those left are sent on leaving it).
//
// Runtime record, version 1: u32 version, the action base record, i32
// searching state, u32 current node, i32 traversal state, u32 current
// spline, f32 spline time, u32 spline events sent. Version 0 holds the base
// alone; a later version is passed over; a record cut short is refused.
//
// Threads: ThreadedUpdate on the light brain's worker. It writes only its
// own state and the beam's position there; the designer events and the
// dead-body hand-over are queued and carried out by the next main-thread
// Update (or Deactivate). Random draws come from the brain's generator.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class ZT_Behaviour_BTA_SearchLightSearching final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1043;
    static constexpr unsigned int kuSaveVersion = 1;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr float kfReturnSpeed = 3.0f;
    static constexpr float kfReturnRange = 0.5f;
    static constexpr int kiEventEnter = 11;
    static constexpr int kiEventExit = 115;
    enum SearchingState : int
    {
        SEARCH_TRAVERSING = 0,
        SEARCH_DEAD_BODY = 1,
        SEARCH_TRACKING = 2,
    };
    enum TraversalState : int
    {
        TRAVERSE_NONE = 0,
        TRAVERSE_LEAVING = 1,
        TRAVERSE_SPLINE = 2,
        TRAVERSE_WAITING = 3,
        TRAVERSE_RETURNING = 4,
    };

    explicit ZT_Behaviour_BTA_SearchLightSearching(Kovo_Brain& rxBrain);

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool GetHasMultithreadedUpdate() const override { return true; }
    bool Activate() override;
    void Deactivate() override;
    void ThreadedUpdate(float fTimeStep) override;
    // Main thread: carries out the queued events and hand-over.
    void Update(float fTimeStep) override;

    void SwitchToSearchingState(int iState);
    void SwitchToTraversalState(int iState);
    // The next spline from the node; 999 when none of its links is usable.
    unsigned int ChooseLinkToTake(unsigned int uNode);
    // The node nearest the point among those reachable from the start node
    // over usable splines (each node once); rfBest in and out.
    bool GetGS2NodeNearestToPosition(Tolva_Vector_3 const& rxAt, unsigned int uStart, unsigned int& ruNode, float& rfBest) const;
    // The nodes every search light's beam reached at the end of a spline
    // since the program began (the run's line).
    static unsigned int GetNumNodesReached();

    int GetSearchingState() const { return m_iSearchingState; }
    int GetTraversalState() const { return m_iTraversalState; }
    unsigned int GetCurrentNode() const { return m_uCurrentNode; }
    unsigned int GetCurrentSpline() const { return m_uCurrentSpline; }
    unsigned int GetReturnNode() const { return m_uReturnNode; }
    unsigned int GetSplineEventCount() const { return m_uSplineEventCount; }
    float GetSplineTime() const { return m_fSplineTime; }
    float GetWaitTimer() const { return m_fWaitTimer; }
    bool IsInvestigationHandedOver() const { return m_bInvestigationHandedOver; }
    Tolva_Vector_3 const& GetSearchPosition() const { return m_xSearchPosition; }
    unsigned int GetNumPending() const { return static_cast<unsigned int>(m_axPending.size()); }

private:
    struct Pending
    {
        enum Kind : unsigned char
        {
            EVENT,
            SPLINE_EVENT,
            HAND_OVER,
        } eKind;
        unsigned int uGuid;
        unsigned int uValue;
    };
    void UpdateSearchingState();
    void UpdateTraversing(float fTimeStep);
    void UpdateOnSpline(float fTimeStep);
    void UpdateReturning(float fTimeStep);
    void UpdateDeadBody();
    void MoveBeam(Tolva_Vector_3 const& rxAt, bool* pbAccepted = nullptr);
    void Queue(Pending::Kind eKind, unsigned int uGuid, unsigned int uValue) { m_axPending.push_back({eKind, uGuid, uValue}); }
    void RunPending();

    int m_iSearchingState = SEARCH_TRAVERSING;
    unsigned int m_uCurrentNode = kuNoGuid;
    int m_iTraversalState = TRAVERSE_NONE;
    unsigned int m_uCurrentSpline = kuNoGuid;
    float m_fSplineTime = 0.0f;
    unsigned int m_uReturnNode = kuNoGuid;
    unsigned int m_uSplineEventCount = 0;
    float m_fWaitTimer = 0.0f;
    bool m_bInvestigationHandedOver = false;
    Tolva_Vector_3 m_xSearchPosition;
    std::vector<Pending> m_axPending;
};
