#pragma once
// ZT_Behaviour_GS2AttractorEnRoute (type 9, a gamescene interface): the
// game's walk to the attractor its gamescene actor is drawn to. It marks
// the brain busy on a gamescene (so that no other attractor pulls it), finds
// a path with its own from-to search (functor 10) and refinement (511),
// made through the brain and held until it deactivates, to the attractor's
// position (on the ground when the attractor follows the surface), walks it
// with the brain's movement behaviour to within 0.15 m, taking the
// attractor's end stance (crouch or stand) and end speed (up to run), and
// stops facing the attractor's orientation.
//
//   state 2 (path finding) --found--> 1 (walking) --stopped--> 3 (done)
//   state 2 --search failed, no attractor or movement--> 3, failed
//
// Record: u32 version 1000, the node base record, i32 state. A first word
// below 1000 reads nothing more; a later version or a record cut short is
// refused with a console line.
//
// Threads: ThreadedUpdate on an AI worker (reads the movement's search and
// walk, changes only this node and the movement's requests); the rest on
// the main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/Gamescene/Kovo_Behaviour_GS2Actor.h"

class Kovo_Project_Brain;
class ZT_Behaviour_Movement;
namespace Tolva_Navigation
{
class NavigationFunctor;
}

class ZT_Behaviour_GS2AttractorEnRoute : public Kovo_Behaviour_GS2Interface
{
public:
    static constexpr unsigned int kuTypeID = 9;
    static constexpr unsigned int kuRecordVersion = 1000;
    static constexpr unsigned int kuParamsTypeID = 4;
    static constexpr float kfArrivalRange = 0.15f;
    static constexpr int kiSearchFunctor = 10;
    static constexpr int kiRefineFunctor = 511;
    enum State : int
    {
        STATE_NONE = 0,
        STATE_ARRIVING = 1,
        STATE_PATH_FINDING = 2,
        STATE_DONE = 3,
    };

    explicit ZT_Behaviour_GS2AttractorEnRoute(Kovo_Brain& rxBrain);
    ~ZT_Behaviour_GS2AttractorEnRoute() override;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_GS2Interface::IsBaseOrDerivativeOf(uTypeID);
    }
    void HandleParams(Kovo_BehaviourParams const* pxParams) override;
    CanRunResult CanRun() override { return CANRUN_PASS; }
    bool Activate() override;
    void Deactivate() override;
    void ThreadedUpdate(float fTimeStep) override;
    bool GetHasMultithreadedUpdate() const override { return true; }

    void SwitchToState(int iState);
    int GetState() const { return m_iState; }
    bool HoldsFunctors() const { return m_pxSearch || m_pxRefine; }

private:
    ZT_Behaviour_Movement* GetMovement() const;
    void Finish(bool bFailed);
    void StartPathFinding();
    void StartArriving();
    void ReleaseFunctors();

    int m_iState = STATE_NONE;
    Kovo_Project_Brain* m_pxProjectBrain;
    Tolva_Navigation::NavigationFunctor* m_pxSearch = nullptr;
    Tolva_Navigation::NavigationFunctor* m_pxRefine = nullptr;
};
