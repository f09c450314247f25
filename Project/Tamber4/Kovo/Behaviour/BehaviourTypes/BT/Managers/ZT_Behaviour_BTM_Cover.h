#pragma once
// ZT_Behaviour_BTM_Cover (type 2000): the cover manager. It runs one use of
// a cover point as up to six phase trees, built as its children from the
// record's tree hashes and told apart by their tree hash: enter (1), then
// the cycle second (2), third (3), fourth (4), fifth (5), back to 2, and
// exit (6). Exactly one phase tree runs at a time:
//
//   state  succeeded  failed (the manager's failed flag is set)
//   1      2          0
//   2      3, or 6 without a third tree   6
//   3..4   next       6
//   5      2          6
//   6      0          0
//
// A phase without a tree passes as succeeded. A phase tree that finishes as
// it starts hands over at once, but a state is entered at most once per
// pass, so trees that all finish on activation go round the cycle once per
// update instead of for ever. A requested state (RequestState) waits until
// the running tree may be terminated, asking it to stop meanwhile.
// Termination leaves through the exit phase, or straight to 0 while the
// soldier reacts to a grenade. Pausing abandons the use of cover: the
// manager finishes in state 0.
//
// Runtime record: u32 version 0, the node base record, s32 current and s32
// pending state. Another version reads nothing after its word; states
// outside their range (current 0 to 6, pending 0 to 7) are refused on the
// console and read as 0 and 7. The phase trees are not saved: a loaded
// manager builds them again.
//
// Authored phase trees that hold cover managers of their own are built at
// most kuMaxNesting deep (refused on the console beyond).
//
// Threads: main thread (the phase trees' own threaded updates run in the
// brain's pass as usual).
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Managers/Kovo_Behaviour_BTM_Base.h"

class Kovo_Project_Brain;
class ZT_BehaviourParams_BTM_Cover;

class ZT_Behaviour_BTM_Cover final : public Kovo_Behaviour_BTM_Base
{
public:
    static constexpr unsigned int kuTypeID = 2000;
    static constexpr unsigned int kuVersion = 0;
    static constexpr unsigned int kuMaxNesting = 8;
    enum State : int
    {
        STATE_NONE = 0,
        STATE_ENTER = 1,
        STATE_SECOND = 2,
        STATE_THIRD = 3,
        STATE_FOURTH = 4,
        STATE_FIFTH = 5,
        STATE_EXIT = 6,
        STATE_NO_REQUEST = 7,
    };

    explicit ZT_Behaviour_BTM_Cover(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTM_Base(kuTypeID, rxBrain, 1) {}

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void DoPause() override;
    void DoUpdate(float fTimeStep) override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTM_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    void HandleParams(Kovo_BehaviourParams const* pxParams) override;
    CanRunResult CanRun() override;
    bool Activate() override;
    void PostLoadInitialise() override;
    void Update(float fTimeStep) override;
    bool CanTerminate() const override { return m_iCurrentState == STATE_NONE; }
    // Reached through the termination walker, which goes on to ask every
    // active child to stop: the exit tree starts at the next update instead,
    // so the walker does not cut it short.
    void RequestTerminate() override { RequestExit(false); }
    // Only the running phase tree hears the walkers.
    bool IsWalkedChild(Kovo_Behaviour const& rxChild) const override
    {
        return &rxChild == GetChildForState(m_iCurrentState);
    }

    // The termination request: false when nothing was done (state 0 or 6
    // without a grenade to react to). The next phase tree starts at once, or
    // with bStartNow false at the next update.
    bool RequestExit(bool bStartNow = true);
    // Null for states 0 and 7, a phase without a tree, or a record of another kind.
    Kovo_Behaviour* GetChildForState(int iState) const;
    void OnStateFinished(bool bFailed);
    void RequestState(int iState);
    Kovo_Project_Brain* GetProjectBrain() const;

    int GetCurrentState() const { return m_iCurrentState; }
    int GetPendingState() const { return m_iPendingState; }
    unsigned int GetCoverPointGuid() const { return m_uCoverPointGuid; }
    // The phase trees every manager has started since start-up (the world
    // report's count).
    static unsigned int GetNumPhasesStarted();

private:
    ZT_BehaviourParams_BTM_Cover const* GetCoverParams() const;
    // Starts the current state's tree and hands on past trees that end as
    // they start; finishes the manager at state 0.
    void Advance();

    int m_iCurrentState = STATE_NONE;
    int m_iPendingState = STATE_NO_REQUEST;
    unsigned int m_uCoverPointGuid = 999;
};
