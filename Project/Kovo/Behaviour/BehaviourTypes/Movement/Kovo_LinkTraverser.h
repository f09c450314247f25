#pragma once
// Kovo_LinkTraverser: a strategy that moves an agent along one stretch of a
// movement behaviour's route. The movement behaviour keeps its traversers in
// priority order, asks them in turn whether they want to start (ShouldStart)
// and hands control to the first that does. A traverser is not a behaviour:
// it belongs to the movement behaviour that registered it (its owner) and
// reaches the agent only through the owner's brain.
//
// Flags: done 0x01, stuck 0x02, failed 0x04; Start clears all three. The
// owner reads them after every PerFrameUpdate of the current traverser.
//
// Kinds: 1 the standard traverser, 2 the gamescene traverser; derived
// movement behaviours read the kind to recognise the current one.
//
// Threads: runs inside its owner's update, on the thread that updates the
// owning brain.
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"

class Kovo_Behaviour_Movement;
class Kovo_Brain;
class Tolva_Message;
class Tolva_Chunk_Stream;
class Tolva_RecordReader;
struct Tolva_AI_NavConnection;

class Kovo_LinkTraverser
{
public:
    static constexpr unsigned char kucFlagDone = 0x01;
    static constexpr unsigned char kucFlagStuck = 0x02;
    static constexpr unsigned char kucFlagFailed = 0x04;
    static constexpr int kiKindNone = 0;
    static constexpr int kiKindStandard = 1;
    static constexpr int kiKindGS2 = 2;

    explicit Kovo_LinkTraverser(int iKind = kiKindNone) : m_iKind(iKind) {}
    Kovo_LinkTraverser(Kovo_LinkTraverser const&) = delete;
    Kovo_LinkTraverser& operator=(Kovo_LinkTraverser const&) = delete;

    // Virtual slots, in their fixed order.
    virtual ~Kovo_LinkTraverser() = default;
    virtual bool ShouldStart() { return false; }
    virtual bool CanBeInterrupted() const { return true; }
    virtual bool CanBePaused() const { return true; }
    virtual void Start() { m_ucFlags = 0; }
    virtual bool HandleMessage(Tolva_Message const* /*pxMessage*/) { return false; }
    // Every update of the owner while this traverser is current.
    virtual void PerFrameUpdate(float /*fTimeStep*/) {}
    // Derived movement behaviours call it after their threaded update.
    virtual void Update(float /*fTimeStep*/) {}
    virtual void Stop() {}
    virtual void Pause() {}
    virtual void Unpause() {}
    virtual bool IsValidLinkToTraverse(Tolva_AI_NavConnection const* /*pxLink*/) const { return true; }
    virtual bool IsValidPathPointToTraverse(Tolva_Navigation::PathElt const* /*pxElement*/) const { return true; }
    // What a traverser keeps between its owner's updates, for the owner's
    // record: written after the flags, read back with bounds. A read value
    // that is out of range refuses the record.
    // Only a traverser that keeps its state so goes on as the current one
    // when its owner is read; another is started afresh in the first update.
    virtual bool HasSavedState() const { return false; }
    virtual void WriteState(Tolva_Chunk_Stream& /*rxStream*/) const {}
    virtual bool ReadState(Tolva_RecordReader& /*rxIn*/) { return true; }

    Kovo_Brain& GetBrain() const;
    Kovo_Behaviour_Movement* GetOwner() const { return m_pxOwner; }
    void SetOwner(Kovo_Behaviour_Movement* pxOwner) { m_pxOwner = pxOwner; }
    int GetKind() const { return m_iKind; }
    unsigned char GetFlags() const { return m_ucFlags; }
    bool IsDone() const { return (m_ucFlags & kucFlagDone) != 0; }
    bool IsStuck() const { return (m_ucFlags & kucFlagStuck) != 0; }
    bool HasFailed() const { return (m_ucFlags & kucFlagFailed) != 0; }
    // A read record's flags (done, stuck, failed only).
    bool TakeSavedFlags(unsigned char ucFlags)
    {
        if (ucFlags & ~(kucFlagDone | kucFlagStuck | kucFlagFailed))
            return false;
        m_ucFlags = ucFlags;
        return true;
    }

protected:
    void SetTraverserFlag(unsigned char ucFlag, bool bSet)
    {
        m_ucFlags = static_cast<unsigned char>(bSet ? (m_ucFlags | ucFlag) : (m_ucFlags & ~ucFlag));
    }

private:
    Kovo_Behaviour_Movement* m_pxOwner = nullptr;
    int m_iKind;
    unsigned char m_ucFlags = 0;
};
