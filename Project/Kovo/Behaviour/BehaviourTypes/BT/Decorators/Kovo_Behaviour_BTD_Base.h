#pragma once
// Kovo_Behaviour_BTD_Base (type 800): the runtime decorator base. A
// decorator wraps its first child: it updates the child until the child
// finishes, then decides its own ending (OnChildFinished; the base takes
// the child's result). CanRun is the child's answer (1 without a child).
// A decorator without a child finishes failed at its first update.
//
// Always-fail (803) and always-succeed (804) finish failed or successfully
// whatever the child's result. Loop (802) starts its child again after each
// ending: counted (mode 0) until the loop count is reached (not positive:
// no limit) or timed (mode 1) until the duration has passed; it stops at
// once with the child's result when that result is the one its record names
// (0 failure, 1 success), and otherwise finishes successfully. Runtime
// record: u32 marker 1001, the tree-node record, u32 iterations ended, f32
// time run, so a read loop ends when the saved one would have. A first word
// below 1000 is an older record, the tree-node record alone (its count and
// time start again); a newer marker reads nothing more. A time run
// negative, past 1e6 s or not finite is refused with a console line.
//
// Speed (812) answers GetSpeed, the desired movement speed fraction of the
// movement beneath it (its record's meta value resolved against the node;
// 0.5 when it is not a float). Timer filter (808): CanRun answers 0 until
// the filter's next allowed time (engine scaled time); the filter restarts
// (next time = now + interval) when the child ends as its record asks, or
// when it is deactivated after starting its child and the record asks.
//
// Threads: those of its brain.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Kovo_Behaviour_BT_Base.h"

class Kovo_Behaviour_BTD_Base : public Kovo_Behaviour_BT_Base
{
public:
    static constexpr unsigned int kuTypeID = 800;

    Kovo_Behaviour_BTD_Base(unsigned int uTypeID, Kovo_Brain& rxBrain) : Kovo_Behaviour_BT_Base(uTypeID, rxBrain) {}

    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == GetTypeID() || uTypeID == kuTypeID || Kovo_Behaviour_BT_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    CanRunResult CanRun() override;
    void DoUpdate(float fTimeStep) override;

protected:
    // The child just finished; bChildFailed is its result.
    virtual void OnChildFinished(Kovo_Behaviour& rxChild, bool bChildFailed);
    void Finish(bool bFailed)
    {
        SetFailed(bFailed);
        SetFinished(true);
    }
    // A decorator's runtime record up to its own fields: the head (markers
    // uFirstMarker to uMarkerRead are this build's; szWhat names the record
    // on the console) and the tree node's record. False: refused.
    // rbOwnFields: the decorator's own fields follow (an older record and a
    // newer one, left unread, have none).
    bool ReadRuntimeRecordToOwnFields(Tolva_Chunk_Stream& rxStream, char const* szWhat, unsigned int uFirstMarker, unsigned int uMarkerRead,
                                      bool& rbOwnFields);
};

class Kovo_Behaviour_BTD_AlwaysFail final : public Kovo_Behaviour_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 803;
    explicit Kovo_Behaviour_BTD_AlwaysFail(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTD_Base(kuTypeID, rxBrain) {}

protected:
    void OnChildFinished(Kovo_Behaviour&, bool) override { Finish(true); }
};

class Kovo_Behaviour_BTD_AlwaysSucceed final : public Kovo_Behaviour_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 804;
    explicit Kovo_Behaviour_BTD_AlwaysSucceed(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTD_Base(kuTypeID, rxBrain) {}

protected:
    void OnChildFinished(Kovo_Behaviour&, bool) override { Finish(false); }
};

class Kovo_Behaviour_BTD_Loop final : public Kovo_Behaviour_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 802;
    explicit Kovo_Behaviour_BTD_Loop(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTD_Base(kuTypeID, rxBrain) {}
    void HandleParams(Kovo_BehaviourParams const* pxParams) override;
    bool Activate() override;
    void DoUpdate(float fTimeStep) override;
    unsigned int GetIterations() const { return m_uIterations; }
    float GetElapsed() const { return m_fElapsed; }
    static constexpr unsigned int kuFirstRecordMarker = 1000;
    static constexpr unsigned int kuRecordMarker = 1001;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

protected:
    void OnChildFinished(Kovo_Behaviour& rxChild, bool bChildFailed) override;

private:
    int m_iLoopMode = 0;
    int m_iStopOnChildResult = 2;
    int m_iLoopCount = -1;
    float m_fDuration = -1.0f;
    unsigned int m_uIterations = 0;
    float m_fElapsed = 0.0f;
};

// A game's form of the speed decorator and of modify path find (below)
// derives from it and keeps its type identifier.
class Kovo_Behaviour_BTD_Speed : public Kovo_Behaviour_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 812;
    explicit Kovo_Behaviour_BTD_Speed(Kovo_Brain& rxBrain, unsigned int uTypeID = kuTypeID)
        : Kovo_Behaviour_BTD_Base(uTypeID, rxBrain)
    {
    }
    float GetSpeed() const;
};

// Modify path find (811): runs its child as it is; path finds beneath it
// take their functors from its record (Kovo_Brain::GetModifyPathFindParams).
class Kovo_Behaviour_BTD_ModifyPathFind : public Kovo_Behaviour_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 811;
    explicit Kovo_Behaviour_BTD_ModifyPathFind(Kovo_Brain& rxBrain, unsigned int uTypeID = kuTypeID)
        : Kovo_Behaviour_BTD_Base(uTypeID, rxBrain)
    {
    }
};

class Kovo_Behaviour_BTD_TimerFilter final : public Kovo_Behaviour_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 808;
    explicit Kovo_Behaviour_BTD_TimerFilter(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTD_Base(kuTypeID, rxBrain) {}
    CanRunResult CanRun() override;
    bool Activate() override;
    void Deactivate() override;
    float GetNextAllowedTime() const { return m_fNextAllowedTime; }

protected:
    void OnChildFinished(Kovo_Behaviour& rxChild, bool bChildFailed) override;

private:
    void Restart();

    float m_fNextAllowedTime = -1.0e30f;
    bool m_bStarted = false;
};

// Timer (801): the child runs for at most the record's duration (resolved
// at activation; 5 s when it is not a float); when the time is up first the
// decorator finishes successfully, otherwise it takes the child's result.
// Runtime record: u32 marker 1001, the tree-node record, f32 time run, f32
// duration, so a read timer ends when the saved one would have. A first
// word below 1000 is an older record, the tree-node record alone (its time
// starts again); a newer marker reads nothing more, with a console line. A
// time run negative, past 1e6 s or not finite, or a duration past 1e6 s or
// not finite, is refused with a console line.
class Kovo_Behaviour_BTD_Timer final : public Kovo_Behaviour_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 801;
    static constexpr unsigned int kuFirstRecordMarker = 1000;
    static constexpr unsigned int kuRecordMarker = 1001;
    explicit Kovo_Behaviour_BTD_Timer(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTD_Base(kuTypeID, rxBrain) {}
    bool Activate() override;
    void DoUpdate(float fTimeStep) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    float GetDuration() const { return m_fDuration; }
    float GetElapsed() const { return m_fElapsed; }

private:
    float m_fDuration = 5.0f;
    float m_fElapsed = 0.0f;
};

// Send messages (809): on activation, deactivation and the child's success
// or failure, the record's message value for that event (when not 0) goes
// through the brain queue as message 130 from and to the owner, the value
// its 4-byte payload.
class Kovo_Behaviour_BTD_SendMessages final : public Kovo_Behaviour_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 809;
    static constexpr unsigned int kuMessageID = 130;
    explicit Kovo_Behaviour_BTD_SendMessages(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTD_Base(kuTypeID, rxBrain) {}
    bool Activate() override;
    void Deactivate() override;

protected:
    void OnChildFinished(Kovo_Behaviour& rxChild, bool bChildFailed) override;

private:
    void SendForEvent(unsigned int uEvent) const;
};

// Stopwatch (813): while the child runs, the time steps are added to the
// record's float blackboard variable. Activation fails for an unset
// reference, and, without the reset on activation, for a variable that does
// not hold a float already; the variable is set to 0 on activation and
// deactivation as the record asks.
class Kovo_Behaviour_BTD_Stopwatch final : public Kovo_Behaviour_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 813;
    explicit Kovo_Behaviour_BTD_Stopwatch(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTD_Base(kuTypeID, rxBrain) {}
    bool Activate() override;
    void Deactivate() override;
    void DoUpdate(float fTimeStep) override;
};

// Blackboard (805): at each activation the decorator takes a copy of its
// record's blackboard (the record is shared by every brain running the
// tree) and answers the subtree's lookups of that blackboard: a variable
// reads when the board has it, and is written only as the kind it holds.
#include <memory>

class Tolva_Blackboard;

class Kovo_Behaviour_BTD_Blackboard final : public Kovo_Behaviour_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 805;
    explicit Kovo_Behaviour_BTD_Blackboard(Kovo_Brain& rxBrain);
    ~Kovo_Behaviour_BTD_Blackboard() override;
    bool Activate() override;
    Tolva_Blackboard* GetBlackboard(unsigned int uNameHash) const override;
    bool GetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type& rxValue) const override;
    bool SetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type const& rxValue) override;

private:
    std::unique_ptr<Tolva_Blackboard> m_xBlackboard;
};
