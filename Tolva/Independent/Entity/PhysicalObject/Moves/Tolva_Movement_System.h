#pragma once
// Tolva_Movement_System: the scripted moves of one client physical object.
// The system owns a table of Tolva_Move objects (keyed by move identifier);
// at most one is current. Every frame it runs the current move, keeps the
// move's own pose (position, velocity, orientation; the owner reports it
// while the move controls it), chains to the next move when the current one
// ends, starts and aborts moves on request (messages 199 and 200) and saves
// and restores its moves.
//
// Update loop: the current move's Update names the move current from then
// on; a newly started move runs again in the same frame, so a chain of moves
// that end at once (A to B to A ...) could run for ever. The loop stops after
// kuMaxChainStepsPerUpdate passes and the move then current carries on next
// frame.
//
// Messages that arrive while the loop runs are kept (one; a newer replaces
// it) and handled after the current move's update in the same pass.
//
// Deferred step: while s_bUseDeferredUpdate is set, Update only queues the
// system under its owner's guid; DeferredUpdate (the frame's movement step,
// after the animation updates) then runs every queued system in guid order.
//
// Record (chunk stream): version u32 1; current move identifier (0 none);
// move count; per move its identifier and record; current position,
// velocity (3 floats each), orientation (x, y, z, w); initial position,
// velocity, orientation; previous pose (4-float position, orientation);
// chain start identifier (u32); flags (u32). Another version is ignored; the
// count is checked against the bytes left and a record cut short is refused
// with a console line.
//
// Threads: main thread (the owner's update, the deferred step).
#include "Tolva/Independent/Collections/Tolva_HashTable.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Msg_Move.h"

#include <cstdint>

class Tolva_Chunk_Stream;
class Tolva_ClientEntity_PhysicalObject;
class Tolva_Message;
class Tolva_Move;

class Tolva_Movement_System
{
public:
    static constexpr uint8_t kuFlagUpdating = 0x01;
    static constexpr uint8_t kuFlagSendChainComplete = 0x02;
    static constexpr unsigned int kuMaxChainStepsPerUpdate = 32;
    static constexpr unsigned int kuNumPosePairs = 5;
    enum PosePair : unsigned int
    {
        POSE_PREVIOUS = 0,
        POSE_ANIM_START = 1,
        POSE_ANIM_PREVIOUS_FRAME = 2,
        POSE_ANIM_THIS_FRAME = 3,
        POSE_ANIM_FINAL = 4,
    };
    struct Pose
    {
        Tolva_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
        Tolva_Quat m_xOrientation{0.0f, 0.0f, 0.0f, 1.0f};
    };

    explicit Tolva_Movement_System(Tolva_ClientEntity_PhysicalObject* pxOwner);
    Tolva_Movement_System(Tolva_Movement_System const&) = delete;
    Tolva_Movement_System& operator=(Tolva_Movement_System const&) = delete;
    virtual ~Tolva_Movement_System();

    virtual void Update();
    virtual void Render();
    // 199 start and 200 abort; true when the message was handled (consumed).
    virtual bool HandleMessage(Tolva_Message const* pxMessage);
    virtual void Reset();
    // False for a record cut short (a console line); another version is
    // passed over (true, nothing read).
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    virtual bool IsControlledByAnyPlayer(unsigned int) const { return false; }
    virtual bool IsControlledByLocalPlayer(unsigned int) const { return false; }
    virtual void SendChainCompleteMessage(unsigned int uMoveID);

    // The frame's deferred-movement step.
    static void DeferredUpdate();
    static void Test_Reset();
    static bool s_bUseDeferredUpdate;
    static bool IsRunningDeferredUpdate() { return s_bRunningDeferredUpdate; }
    static unsigned int GetNumDeferred() { return s_xDeferredUpdateTree.GetNumEntries(); }

    // Moves.
    bool AddMove(Tolva_Move* pxMove);
    Tolva_Move* GetMove(unsigned int uMoveID) { return m_xMoves.Find(uMoveID); }
    Tolva_Move const* GetMove(unsigned int uMoveID) const { return m_xMoves.Find(uMoveID); }
    unsigned int GetNumMoves() const { return m_xMoves.GetNumEntries(); }
    void AddInitialMove(Tolva_Move* pxMove);
    Tolva_Move* GetCurrentMove() const { return m_pxCurrentMove; }
    // The first initial move (newest first) whose ShouldStart agrees.
    Tolva_Move* FindStartableInitialMove() const;
    bool StartMove(Tolva_Move* pxMove, Tolva_Message const* pxMessage);
    bool AbortCurrentMove(bool bForce, bool bQuiet);
    bool IsUpdating() const { return (m_uFlags & kuFlagUpdating) != 0; }
    bool HasPendingMessage() const { return m_pxPendingMessage != nullptr; }

    // Whether the owner can play moves now (an owner that has this system).
    bool CanOwnerUseMoves() const;
    Tolva_ClientEntity_PhysicalObject* GetOwner() const { return m_pxOwner; }
    unsigned int GetOwnerGuid() const { return m_uOwnerGuid; }
    // Samples of the owner's reported pose (zero / identity without owner).
    Tolva_Vector_3 SampleOwnerPosition() const;
    Tolva_Vector_3 SampleOwnerVelocity() const;
    Tolva_Quat SampleOwnerOrientation() const;

    // Pose.
    Tolva_Vector_3 const& GetCurrentMovePosition() const { return m_xCurrentPosition; }
    Tolva_Vector_3 const& GetCurrentMoveVelocity() const { return m_xCurrentVelocity; }
    Tolva_Quat const& GetCurrentMoveOrientationQuat() const { return m_xCurrentOrientation; }
    void GetCurrentMoveOrientation(Tolva_Matrix_3x3& rxOut) const { m_xCurrentOrientation.ToMatrix(rxOut); }
    void SetCurrentMoveOrientation(Tolva_Matrix_3x3 const& xOrientation);
    void SetCurrentMoveOrientation(Tolva_Quat const& xOrientation);
    void SetInitialMoveOrientation(Tolva_Matrix_3x3 const& xOrientation) { m_xInitialOrientation = Tolva_Quat(xOrientation); }
    void SetCurrentMoveVelocity(Tolva_Vector_3 const& xVelocity) { m_xCurrentVelocity = xVelocity; }
    void SetCurrentMovePosition(Tolva_Vector_3 const& xPosition) { m_xCurrentPosition = xPosition; }
    void SetInitialMovePose(Tolva_Vector_3 const& xPosition, Tolva_Vector_3 const& xVelocity)
    {
        m_xInitialPosition = xPosition;
        m_xInitialVelocity = xVelocity;
    }
    void SetInitialMoveOrientation(Tolva_Quat const& xOrientation) { m_xInitialOrientation = xOrientation; }
    Tolva_Vector_3 const& GetInitialMovePosition() const { return m_xInitialPosition; }
    Tolva_Vector_3 const& GetInitialMoveVelocity() const { return m_xInitialVelocity; }
    Tolva_Quat const& GetInitialMoveOrientation() const { return m_xInitialOrientation; }
    Pose& GetPosePair(unsigned int uIndex) { return m_axPosePairs[uIndex]; }
    Pose const& GetPosePair(unsigned int uIndex) const { return m_axPosePairs[uIndex]; }
    void ResetAnimationPosePairs();
    void UpdateMoveVelocityFromPosition(float fTimeStep, Tolva_Vector_3 const& xPosition, bool bWorld);
    void UpdateMovePositionFromVelocity(float fTimeStep, Tolva_Vector_3 const& xVelocity, bool bWorld);
    void UpdateMoveOrientationFromAngularVelocity(float fTimeStep, Tolva_Vector_3 const& xAxis, float fSpeed);

    unsigned int GetChainStartMoveID() const { return m_uChainStartMoveID; }
    uint8_t GetFlags() const { return m_uFlags; }
    void SetSendChainCompleteMessages(bool bOn)
    {
        m_uFlags = bOn ? static_cast<uint8_t>(m_uFlags | kuFlagSendChainComplete) : static_cast<uint8_t>(m_uFlags & ~kuFlagSendChainComplete);
    }

private:
    struct InitialMoveLink
    {
        Tolva_Move* m_pxMove = nullptr;
        InitialMoveLink* m_pxNext = nullptr;
    };
    void DestroyPendingMessage();
    // Aborts the move with its abort message suppressed.
    static void AbortQuietly(Tolva_Move& rxMove);
    void RunUpdateLoop();

    Tolva_ClientEntity_PhysicalObject* m_pxOwner = nullptr;
    unsigned int m_uOwnerGuid = 999;
    Tolva_Message* m_pxPendingMessage = nullptr;
    Tolva_Move* m_pxCurrentMove = nullptr;
    InitialMoveLink* m_pxInitialMoves = nullptr;
    Tolva_HashTable<Tolva_Move> m_xMoves{8};
    Tolva_Vector_3 m_xCurrentPosition{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xCurrentVelocity{0.0f, 0.0f, 0.0f};
    Tolva_Quat m_xCurrentOrientation{0.0f, 0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 m_xInitialPosition{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xInitialVelocity{0.0f, 0.0f, 0.0f};
    Tolva_Quat m_xInitialOrientation{0.0f, 0.0f, 0.0f, 1.0f};
    Pose m_axPosePairs[kuNumPosePairs];
    unsigned int m_uChainStartMoveID = 0;
    uint8_t m_uFlags = 0;

    static bool s_bRunningDeferredUpdate;
    static Tolva_HashTable<Tolva_Movement_System> s_xDeferredUpdateTree;
};
