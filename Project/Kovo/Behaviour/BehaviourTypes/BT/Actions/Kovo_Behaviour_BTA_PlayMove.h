#pragma once
// Kovo_Behaviour_BTA_PlayMove (type 111): starts a registered move on the
// owner and waits for it to end. The start is message 199 carrying the move
// data (the description's size), sent to the owner; the action succeeds
// once the owner's movement system has no current move, fails when message
// 200 (move aborted) reaches it or the owner's client object is lost. A
// pause ends a running move with message 200 (and so fails the action);
// a record that forbids interruption answers CanTerminate false.
//
// The move data is the record's (shared) unless the node read its own from
// a save (then owned). Record, version 3: u32 version, the action base
// record, u32 move hash, bool has data and, when set, u32 size and the data
// (as the parameter record). Version 2 the same; 1 the hash, the flag and
// the data without size (only when the description is known); 0 nothing.
// The base is read before the version is tested; versions 0 to 2 ask for an
// update on finish.
//
// An owner with an animation layer handler gets the start as a layer
// sequence of the move's name (message 230, the move data as its data); the
// action waits while the layers keep that start for after their running
// sequence, and a pause drops it.
//
// Threads: activation, messages and pausing on the main thread; the
// threaded update only reads the owner's movement system.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

struct Tolva_Msg_Move;

class Kovo_Behaviour_BTA_PlayMove : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 111;
    static constexpr unsigned int kuRecordVersion = 3;

    explicit Kovo_Behaviour_BTA_PlayMove(Kovo_Brain& rxBrain, unsigned int uTypeID = kuTypeID);
    ~Kovo_Behaviour_BTA_PlayMove() override;
    void HandleParams(Kovo_BehaviourParams const* pxParams) override;
    bool Activate() override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Pause() override;
    void ThreadedUpdate(float fTimeStep) override;
    bool CanTerminate() const override;
    bool GetHasMultithreadedUpdate() const override { return true; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // A derived action fills in the move data before a start; false fails it.
    virtual bool UpdateMessageData() { return true; }
    bool StartMove();
    bool GetCanBeInterrupted(bool& rbCan) const;

    unsigned int GetMoveHash() const { return m_uMoveHash; }
    Tolva_Msg_Move const* GetMoveData() const { return m_pxMoveData; }

protected:
    // The move data a derived action's UpdateMessageData fills (null before
    // the record's or a save's data is taken).
    Tolva_Msg_Move* GetMoveDataToFill() const { return m_pxMoveData; }

private:
    // Message 200 about this node's move, to the owner.
    void SendAbort();

    unsigned int m_uMoveHash = 0;
    Tolva_Msg_Move* m_pxMoveData = nullptr;
    bool m_bOwnsMoveData = false;
};
