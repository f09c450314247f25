#pragma once
// Tolva_Move: one short piece of authored movement of a physical object,
// made of up to three parts (Tolva_MoveData): an animation, a position
// interpolation and an orientation interpolation. A move belongs to one
// Tolva_Movement_System (its constructor adds it there; the system deletes
// it); the parts belong to whoever made them.
//
// Flags (u16): 0x0001 finished; 0x0004 chainable while running (next moves
// are polled every frame and the move stays current when none is ready);
// 0x0020 no start message; 0x0040 no abort message; 0x0080 no finished
// message; 0x0F00 orientation control (1: the owner reports the move's
// orientation); 0xF000 position control (2: the owner reports the move's
// position and velocity; 1: the position is always integrated from a
// velocity and not reported).
//
// Record (chunk stream): version u32 1; next-move count and identifiers;
// previous move identifier (0 none); for the animation, position and
// orientation parts in that order a presence bool and the part's record;
// the flags (u32). Counts are checked against the bytes left. A move that
// has no part finishes on its first update.
//
// Threads: main thread.
#include "Tolva/Independent/Collections/Tolva_HashTable.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Msg_Move.h"

#include <cstdint>
#include <memory>

class Tolva_Animation_Layer_Handler;
class Tolva_Chunk_Stream;
class Tolva_Message;
class Tolva_MoveData;
class Tolva_MoveData_Animation;
class Tolva_MoveData_OrientationInterpolation;
class Tolva_MoveData_PositionInterpolation;
class Tolva_Movement_System;

class Tolva_Move
{
public:
    static constexpr uint16_t kuFlagFinished = 0x0001;
    static constexpr uint16_t kuFlagChainable = 0x0004;
    static constexpr uint16_t kuFlagNoStartMsg = 0x0020;
    static constexpr uint16_t kuFlagNoAbortMsg = 0x0040;
    static constexpr uint16_t kuFlagNoFinishedMsg = 0x0080;
    static constexpr uint16_t kuMaskOrientationControl = 0x0F00;
    static constexpr uint16_t kuMaskPositionControl = 0xF000;
    static constexpr unsigned int kuOrientationControlled = 1;
    static constexpr unsigned int kuPositionControlled = 2;
    static constexpr unsigned int kuPositionFromVelocity = 1;

    Tolva_Move(Tolva_Movement_System& rxSystem, unsigned int uMoveID);
    Tolva_Move(Tolva_Move const&) = delete;
    Tolva_Move& operator=(Tolva_Move const&) = delete;
    virtual ~Tolva_Move();

    virtual bool HasFinished() const;
    virtual bool CanBeAborted(Tolva_Message const* pxMessage) const;
    virtual bool CanBeStarted(Tolva_Message const* pxMessage) const;
    virtual char const* GetName() const { return "<UNKNOWN MOVE>"; }
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // False for another version or a record cut short (a console line).
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    virtual bool CanSave() const { return true; }
    virtual bool OnlySaveIfCurrentMove() const { return false; }
    virtual Tolva_MoveData_Animation* CreateAnimData();
    virtual Tolva_MoveData_PositionInterpolation* CreatePositionInterpolator();
    virtual Tolva_MoveData_OrientationInterpolation* CreateOrientationInterpolator();
    virtual void Reset();
    virtual bool ShouldStart() const { return CanBeStarted(nullptr); }
    virtual bool Start(Tolva_Message const* pxMessage);
    // The move current from now on: this one, another, or none.
    virtual Tolva_Move* Update();
    virtual void Render() {}
    virtual void Abort();
    virtual void Finish();
    virtual void SendStartMsg();
    virtual Tolva_Message* CreateStartMsg();
    virtual void WriteToStartMsg(Tolva_Message& rxMessage);
    virtual void CheckStatesToStart();
    virtual void UpdateStates(float fTimeStep);
    virtual bool CalculatePosition(float fTimeStep, Tolva_Vector_3& rxOut);
    virtual bool CalculateOrientation(float fTimeStep, Tolva_Quat& rxOut);
    virtual bool CalculateVelocity(float fTimeStep, Tolva_Vector_3& rxOut);
    virtual bool ShouldCheckInitialMovesForInterrupt() const { return false; }
    virtual bool StartAnimation();
    // Whether the animation part plays in the group it names even under an
    // active layer handler (whose group it takes otherwise).
    virtual bool KeepsOwnAnimationGroup() const { return false; }
    virtual bool UpdateAnimation(float fTimeStep);
    virtual void FinishAnimation();
    virtual void FinishOrientationInterpolation();
    virtual void FinishPositionInterpolation();

    // Next moves (moves of the same system that may follow this one).
    void AddNextMove(Tolva_Move* pxMove);
    void AddNextMove(unsigned int uMoveID);
    // Nothing when the count is 0 or next moves are already set; identifiers
    // the system does not hold are passed over.
    void SetNextMoves(unsigned int uCount, Tolva_Move* const* apxMoves);
    void SetNextMovesByHash(unsigned int uCount, unsigned int const* auMoveIDs);
    void ResetNextMoves();
    bool IsNextMove(unsigned int uMoveID) const;
    unsigned int GetNumNextMoves() const { return m_xNextMoves.GetNumEntries(); }
    Tolva_Move* GetNextMove() const;
    Tolva_Move* GetInterruptingInitialMove() const;

    // Attach a part; the move becomes its owner (it does not delete it).
    // The interpolations also take control of the reported pose.
    void InitialiseAnimation(Tolva_MoveData_Animation* pxData);
    // As above; also writes the axis the clip's movement track turns about
    // (zero when the clip has no movement track or no turn is found).
    void InitialiseAnimation(Tolva_MoveData_Animation* pxData, Tolva_Vector_3& rxAxis);
    // The search behind it: the rotation at time 0 against one at a sample
    // time found by halving steps (1, then 0.5, 0.25, ... for at most 8
    // steps), later while the turn is at most 0.001 rad and earlier while it
    // is at least 3.14 rad; the axis of the first turn between the limits.
    // False (axis zero) when the sampler fails or no such turn is found.
    using RotationSampler = bool (*)(void const* pContext, float fTime, Tolva_Quat& rxRotation);
    static bool FindRotationAxis(RotationSampler pfnSample, void const* pContext, Tolva_Vector_3& rxAxis);
    void InitialisePositionInterpolation(Tolva_MoveData_PositionInterpolation* pxData);
    void InitialiseOrientationInterpolation(Tolva_MoveData_OrientationInterpolation* pxData);

    bool IsPlayingAnimation() const;
    float GetAnimationParametricTimer() const;
    // The flags the animation part's controller raised over the last frame;
    // 0 without a part or a controller.
    uint64_t GetAnimFlagsForLastFrame() const;
    // The data a move start carries. A start the animation layer sent
    // (animation-layer flag) carries its data in the owner's layer handler,
    // stored with the sequence that asked for the move: it is answered only
    // while that handler's current sequence is the given one. Other messages
    // carry their own payload. Null data (size 0) for none.
    struct StartData
    {
        void const* m_pData = nullptr;
        unsigned int m_uSize = 0;
    };
    StartData GetMoveStartMessageData(Tolva_Message const* pxMessage, unsigned int uSequenceHash) const;
    // The owner's layer handler when it is active, else null.
    Tolva_Animation_Layer_Handler* GetActiveLayerHandler() const;
    void SetParentSystemLSMOFinalPosition(Tolva_Vector_3 const& xPosition);
    void SetParentSystemLSMOFinalOrientation(Tolva_Quat const& xOrientation);

    unsigned int GetMoveID() const { return m_uMoveID; }
    Tolva_Movement_System& GetSystem() const { return m_rxSystem; }
    Tolva_Move* GetPreviousMove() const { return m_pxPreviousMove; }
    Tolva_MoveData_Animation* GetAnimData() const { return m_pxAnimData; }
    Tolva_MoveData_PositionInterpolation* GetPositionInterpolation() const { return m_pxPositionData; }
    Tolva_MoveData_OrientationInterpolation* GetOrientationInterpolation() const { return m_pxOrientationData; }
    uint32_t GetStartFrame() const { return m_uStartFrame; }
    uint16_t GetFlags() const { return m_uFlags; }
    void SetFlag(uint16_t uFlag, bool bOn) { m_uFlags = bOn ? static_cast<uint16_t>(m_uFlags | uFlag) : static_cast<uint16_t>(m_uFlags & ~uFlag); }
    unsigned int GetOrientationControl() const { return (m_uFlags & kuMaskOrientationControl) >> 8; }
    unsigned int GetPositionControl() const { return (m_uFlags & kuMaskPositionControl) >> 12; }
    void SetOrientationControl(unsigned int uValue)
    {
        m_uFlags = static_cast<uint16_t>((m_uFlags & ~kuMaskOrientationControl) | ((uValue & 0xFu) << 8));
    }
    void SetPositionControl(unsigned int uValue)
    {
        m_uFlags = static_cast<uint16_t>((m_uFlags & ~kuMaskPositionControl) | ((uValue & 0xFu) << 12));
    }

protected:
    // The start condition of a part holds (see Tolva_MoveData.h).
    bool IsStartConditionMet(Tolva_MoveData const& rxData) const;
    // Sends a move message (ignored-by-owner set) to the owner.
    void SendMoveMessage(unsigned short usMsgID) const;
    // Resets and lets go of every part (the control nibbles of the
    // interpolations go with them).
    void DetachParts();

    Tolva_Movement_System& m_rxSystem;
    unsigned int m_uMoveID = 0;
    Tolva_HashTable<Tolva_Move> m_xNextMoves{8};
    Tolva_Move* m_pxPreviousMove = nullptr;
    Tolva_MoveData_Animation* m_pxAnimData = nullptr;
    Tolva_MoveData_PositionInterpolation* m_pxPositionData = nullptr;
    Tolva_MoveData_OrientationInterpolation* m_pxOrientationData = nullptr;
    uint32_t m_uStartFrame = 0xFFFFFFFFu;
    uint16_t m_uFlags = 0;
    // Parts made when a saved move is read into a move without them; the
    // move keeps them alive (parts it was given belong to their maker).
    std::unique_ptr<Tolva_MoveData_Animation> m_pxCreatedAnimData;
    std::unique_ptr<Tolva_MoveData_PositionInterpolation> m_pxCreatedPositionData;
    std::unique_ptr<Tolva_MoveData_OrientationInterpolation> m_pxCreatedOrientationData;
};
