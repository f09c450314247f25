#pragma once
// ZT_SearchLightSearching_Neighbours: what the search light's searching
// node (1043) reads of and asks of the world, behind one installable
// object. By default the gamescene network answers (nodes, their links and
// weights, splines and their events), the light entity gives the operator,
// and the AI frame's entity snapshot the soldiers a dead body can be handed
// to. The light's values are its search-light brain's (below): the node
// fails at activation until the brain names a start node. A dead body is
// handed over through the AI system's investigation manager.
//
// Threads: the reads from the light brain's worker (the network and the
// entity lists are not changed during the AI frame); SendEvent,
// SendSplineEvent and HandOverDeadBody from the main thread only.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Kovo_Brain;

class ZT_SearchLightSearching_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;

    struct Node
    {
        Tolva_Vector_3 xPosition;
        std::vector<unsigned int> auLinks;   // outgoing spline guids
        bool bWeighted = false;
        std::vector<float> afWeights;        // per link
        float fMinWait = 0.0f;
        float fMaxWait = 0.0f;
    };
    struct Spline
    {
        unsigned int uEndNode = kuNoGuid;
        float fLength = 0.0f;
        unsigned int uNumEvents = 0;
        bool bUsable = false;
    };

    virtual ~ZT_SearchLightSearching_Neighbours() = default;

    // ---- The network ----
    virtual bool GetNode(unsigned int uGuid, Node& rxOut) const;
    virtual bool GetSpline(unsigned int uGuid, Spline& rxOut) const;
    // The position a time into the spline's run; answers the time past its end.
    virtual float GetSplinePosition(unsigned int uSpline, float fTime, Tolva_Vector_3& rxOut) const;
    virtual float GetSplineProportion(unsigned int uSpline, float fTime) const;
    virtual float GetSplineEventDistance(unsigned int uSpline, unsigned int uIndex) const;
    // Designer messages (main thread): an entity's for the event, a spline's
    // for its numbered spline event.
    virtual void SendEvent(unsigned int uGuid, int iEvent);
    virtual void SendSplineEvent(unsigned int uSpline, unsigned int uIndex);

    // ---- The light and its brain ----
    // A search-light brain (ZT_Brain_SearchLight) answers: its search node,
    // its tracking of the player (alert), its dead-body position and best
    // threat position, its beam's turn. Any other brain: no start node, no
    // alert, no dead body, no threat, every move accepted. No dead-body
    // timer runs: nothing sets one.
    virtual unsigned int GetStartNode(Kovo_Brain const& rxLightBrain) const;
    virtual bool IsAlert(Kovo_Brain const& rxLightBrain) const;
    virtual float GetDeadBodyTimer(Kovo_Brain const& /*rxLightBrain*/) const { return 0.0f; }
    virtual Tolva_Vector_3 GetDeadBodyPosition(Kovo_Brain const& rxLightBrain) const;
    virtual bool GetBestThreatPosition(Kovo_Brain& rxLightBrain, Tolva_Vector_3& rxOut) const;
    // Moves the beam toward the point; true once it is there.
    virtual bool SetSearchPosition(Kovo_Brain& rxLightBrain, Tolva_Vector_3 const& rxAt);
    // An operator (not 999) whose AI actor is alive.
    virtual bool HasLivingOperator(Kovo_Brain const& rxLightBrain) const;
    // The soldiers of the light's side (state flags & 0x1C9 == 0x100, the
    // light itself left out) with an alert value below 1, in entry order.
    virtual void GetHandOverCandidates(Kovo_Brain const& rxLightBrain, std::vector<unsigned int>& rauOut) const;
    // Main thread: the light's investigation goes to the candidate
    // (ZT_Investigation_Manager::DelegateDeadBodyInvestigation).
    virtual void HandOverDeadBody(unsigned int uLight, unsigned int uCandidate);

    static void Install(ZT_SearchLightSearching_Neighbours* pxNeighbours);
    static ZT_SearchLightSearching_Neighbours& Get();
};
