#pragma once
// Tolva_Animation_Layer_SequenceManager: the run-time state of a layer
// sequence that the full-body layer handler drives while it walks a
// sequence graph: loop counts and the replay of looped commands, the
// movement the sequence gives its owner, timed attachment operations, the
// wait for a partner entity, the chosen exit, the game's project flags and
// the rate factor that keeps two machines' copies of a sequence in step.
// The game derives its own manager and handles its own commands.
//
// Command states carry small versioned records (the Tolva_..._CmdData_
// kinds below), read from the graph's command bytes; a record that cannot be
// read keeps its defaults and the command still runs with them.
//
// Packed form (Pack / Unpack): version 1 bit stream, written field by field
// in the order of Pack; the game appends its own fields after it. Unpack
// reads the whole block before it changes anything: a block that runs out or
// carries an unknown version is refused with a console line.
//
// What the manager needs of its handler and owner that those do not answer
// yet (clip playback queries, partner lookup, the attachment manager) goes
// through the installable Tolva_Animation_Layer_SequenceNeighbours.
//
// Threads: a manager is used by one thread at a time; during the layer
// system's parallel update game commands, attachment operations and partner
// delay releases are queued and run on the main thread afterwards. The
// state flags and partner guid are atomics because a partner's worker reads
// them.
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <atomic>
#include <cstdint>
#include <vector>

class Tolva_AnimLayer_SequenceData_Base;
class Tolva_Animation_Layer_Handler;
class Tolva_Animation_Layer_SequenceGraph;
class Tolva_Animation_Layer_SequenceManager;
struct Tolva_Animation_Layer_State;
class Tolva_BitPacker;
class Tolva_BitUnpacker;
class Tolva_Chunk_Stream;
class Tolva_Matrix_3x3;
class Tolva_MoveData;
class Tolva_MoveData_OrientationInterpolation;
class Tolva_MoveData_PositionInterpolation;
class Tolva_PhysicalObject_AttachmentManager;
struct Tolva_Animation_Layer_CommandData;

// ---------------------------------------------------------------------------
// Command records. Each block begins with an unsigned 32-bit version.
struct Tolva_Animation_Layer_CmdData_Exit
{
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxIn);
    unsigned int m_uExitHash = 0;
};

struct Tolva_Animation_Layer_CmdData_Flags
{
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxIn);
    unsigned int m_uFlags = 0;
};

struct Tolva_Animation_Layer_CmdData_WaitForPartner
{
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxIn);
    float m_fTime = 0.0f;
};

struct Tolva_Animation_Layer_CmdData_SetPTime
{
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxIn);
    float m_fParametricTime = 0.0f;
};

struct Tolva_Animation_Layer_CmdData_LoopNumber
{
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxIn);
    int m_iLoopCount = 1;
    unsigned int m_uPropertyHash = 0;
    int m_iMaxLoopCount = 0;
};

struct Tolva_Animation_Layer_CmdData_Interpolate
{
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxIn);
    unsigned int m_uOrientationMode = 0;
    unsigned int m_uPositionMode = 0;
    unsigned int m_uOrientationOffsetMode = 0;
    unsigned int m_uPositionOffsetMode = 0;
    unsigned int m_uVelocityMode = 0;
    float m_fDuration = 0.0f;
};

// An attachment operation. m_fTime is the delay as read, then the due time
// on the local scaled clock, 0 once issued as an attach, -1 once issued as a
// destroy or detach or superseded.
struct Tolva_Animation_Layer_CmdData_Attachment
{
    enum OPERATION : int
    {
        OPERATION_ATTACH = 1,
        OPERATION_DESTROY = 2,
        OPERATION_DETACH = 3,
    };
    static constexpr unsigned int kuPackVersion = 1;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxIn);
    void Pack(Tolva_BitPacker& rxPacker) const;
    // False (and the record unchanged) for an unknown version or a stream
    // that runs out.
    bool Unpack(Tolva_BitUnpacker& rxUnpacker);

    float m_fTime = 0.0f;
    unsigned int m_uBlueprintTypeHash = 0;
    unsigned int m_uBlueprintHash = 0;
    unsigned int m_uStateHash = 0;
    unsigned int m_uMarkerHash = 0;
    int m_iOperation = 0;
};

// Reads a command state's parameter block into a record with the record's
// ReadFromChunkStream; false (a null block, a later version, too few bytes)
// leaves the record's defaults.
template <class RECORD>
bool Tolva_Animation_Layer_GetCommandData(Tolva_Animation_Layer_CommandData const* pxData, RECORD& rxRecord);

// ---------------------------------------------------------------------------
// Queue elements of the work deferred to the main thread.
struct Tolva_AL_Deferred_Sequence_Command
{
    Tolva_Animation_Layer_CommandData const* m_pxData = nullptr;
    Tolva_Animation_Layer_SequenceManager* m_pxManager = nullptr;
    unsigned int m_uHash = 0;
    unsigned int m_uOwnerGuid = 999;   // the order queued entries run in
};

struct Tolva_AL_Deferred_Attachment_Operation
{
    Tolva_PhysicalObject_AttachmentManager* m_pxAttachmentManager = nullptr;
    float m_fTime = 0.0f;
    unsigned int m_uBlueprintTypeHash = 0;
    unsigned int m_uBlueprintHash = 0;
    unsigned int m_uStateHash = 0;
    unsigned int m_uMarkerHash = 0;
    int m_iOperation = 0;
    unsigned int m_uOwnerGuid = 999;
};

struct Tolva_AL_Deferred_Clear_Delay
{
    Tolva_Animation_Layer_SequenceManager* m_pxManager = nullptr;
    unsigned int m_uOwnerGuid = 999;
};

// ---------------------------------------------------------------------------
// What the manager asks of its handler, its owner and the entity list that
// they do not answer yet. Installable; the defaults answer as a handler with
// no clip playing (finished, nothing looped, no controller), no partner and
// no attachment manager.
struct Tolva_Animation_Layer_SequenceNeighbours
{
    // The handler's current clip: whether it has finished, and the time left.
    bool (*pfnHasAnimFinishedPlaying)(Tolva_Animation_Layer_Handler const& rxHandler, float& rfTimeLeft);
    bool (*pfnHasAnimLoopedThisFrame)(Tolva_Animation_Layer_Handler const& rxHandler);
    void (*pfnClearAllLoopedFlags)(Tolva_Animation_Layer_Handler& rxHandler);
    void (*pfnSetDuration)(Tolva_Animation_Layer_Handler& rxHandler, float fDuration);
    bool (*pfnGetProperty)(Tolva_Animation_Layer_Handler const& rxHandler, unsigned int uHash, int& riValue);
    bool (*pfnIsPlayingBlendPairOrListCompoundAnim)(Tolva_Animation_Layer_Handler const& rxHandler);
    // The current controller's parametric time and duration; false without one.
    bool (*pfnGetControllerTiming)(Tolva_Animation_Layer_Handler const& rxHandler, float& rfParametricTime, float& rfDuration);
    // Pauses (true) or resumes (false) the current controller, as a partner
    // wait does; a finished controller is not resumed.
    void (*pfnSetControllerPaused)(Tolva_Animation_Layer_Handler& rxHandler, bool bPaused);
    unsigned long long (*pfnGetControllerFlagsForLastFrame)(Tolva_Animation_Layer_Handler const& rxHandler);
    // The sequence manager of the live client physical object with that guid
    // (through its layer handler); null when there is none.
    Tolva_Animation_Layer_SequenceManager* (*pfnFindSequenceManager)(unsigned int uGuid);
    // The attachment manager of the handler's owner; null when it has none.
    Tolva_PhysicalObject_AttachmentManager* (*pfnGetAttachmentManager)(Tolva_Animation_Layer_Handler const& rxHandler);

    static Tolva_Animation_Layer_SequenceNeighbours const kxDefaults;
    static Tolva_Animation_Layer_SequenceNeighbours s_xInstalled;
};

// ---------------------------------------------------------------------------
class Tolva_Animation_Layer_SequenceManager
{
public:
    enum STATE_FLAGS : uint8_t
    {
        STATE_STARTED = 0x01,
        STATE_IN_ANIM_STATE = 0x02,
        STATE_HANDED_OVER = 0x04,
        STATE_EARLY_FINISH_WINDOW = 0x08,
        STATE_FINISH_EARLY = 0x10,
        STATE_WAITING_FOR_PARTNER = 0x20,
        STATE_PROPERTIES_LOCKED = 0x40,
    };
    enum CHANGE_FLAGS : uint8_t
    {
        CHANGE_RESTORING = 0x01,
        CHANGE_DATA_CHANGED = 0x02,
    };
    // Run state of the animation part (high four bits of the state byte).
    enum RUN_STATE : uint8_t
    {
        RUN_NOT_STARTED = 0,
        RUN_RUNNING = 1,
        RUN_RUNNING_2 = 2,
        RUN_FINISHED = 3,
    };
    enum COMMAND : unsigned int
    {
        COMMAND_EXIT = 0x002FB91Eu,
        COMMAND_PROJECT_FLAGS = 0x385FAB0Eu,
        COMMAND_LOOP_NUMBER = 0x4A5D16EDu,
        COMMAND_SET_PTIME = 0x554F4C1Bu,
        COMMAND_UNLOCK_PROPERTIES = 0x666A2777u,
        COMMAND_LOCK_PROPERTIES = 0xB278189Eu,
        COMMAND_INTERPOLATE = 0x8828D901u,
        COMMAND_ATTACHMENT = 0x8AF75923u,
        COMMAND_WAIT_FOR_PARTNER = 0xAF2E0F14u,
        COMMAND_CLEAR_FINISH = 0xC14E9520u,
        COMMAND_CLEAR_RESTART = 0xDCC6A722u,
        COMMAND_FLUSH_ATTACH = 0xF92FD649u,
    };
    enum CANCEL_ACTION : unsigned int
    {
        CANCEL_ACTION_DEFAULT = 0,
    };
    enum RESTART_ACTION : unsigned int
    {
        RESTART_ACTION_RESTART = 0,
    };

    static constexpr unsigned int kuNoGuid = 999;
    static constexpr float kfNever = 1e30f;
    static constexpr int kiMaxLoopCount = 127;
    // A packed block of version 0 carries no interpolation times: they run
    // this long unless the settings give a duration.
    static constexpr float kfVersion0InterpolationDuration = 0.3f;
    static constexpr unsigned int kuMaxLoopingCommands = 63;
    static constexpr unsigned int kuPackVersion = 1;
    // Project flag bit the engine itself tests: an early finish is allowed.
    static constexpr unsigned int kuProjectFlagEarlyFinish = 2;
    // Sync differences beyond this are taken as none (a stale remote time).
    static constexpr float kfMaxSyncDifference = 30.0f;
    static constexpr unsigned int kuSequenceCommandQueueSize = 128;
    static constexpr unsigned int kuAttachmentOperationQueueSize = 128;
    static constexpr unsigned int kuClearDelayQueueSize = 32;
    // Blueprint parameters of attachment operations.
    static constexpr unsigned int kuAttachmentIDParameter = 0x00000D1Bu;       // "id"
    static constexpr unsigned int kuAttachmentStateParameter = 0xACA6EACEu;
    static constexpr unsigned int kuAttachmentMarkerParameter = 0x0E875596u;   // "MarkerPoint"
    static constexpr unsigned int kuAttachedStateHash = 0x201C7DA4u;           // "attached"

    // The game's project flags: what a started sequence begins with, and how
    // many of the low bits are replicated (Test_Reset: 0 and 32).
    static void SetProjectFlagDefaults(unsigned int uDefault, unsigned int uNumBits)
    {
        s_uDefaultProjectFlags = uDefault;
        s_uNumBitsProjectFlags = uNumBits;
    }
    static unsigned int GetDefaultProjectFlags() { return s_uDefaultProjectFlags; }
    static unsigned int GetNumBitsProjectFlags() { return s_uNumBitsProjectFlags; }

    Tolva_Animation_Layer_SequenceManager();
    virtual ~Tolva_Animation_Layer_SequenceManager();
    Tolva_Animation_Layer_SequenceManager(Tolva_Animation_Layer_SequenceManager const&) = delete;
    Tolva_Animation_Layer_SequenceManager& operator=(Tolva_Animation_Layer_SequenceManager const&) = delete;

    // -----------------------------------------------------------------
    // Virtual operations.
    virtual void Shutdown();
    virtual void Pack(Tolva_BitPacker& rxPacker) const;
    // False, with the manager unchanged, for a refused block.
    virtual bool Unpack(Tolva_BitUnpacker& rxUnpacker);
    virtual bool GetPropertyValue(unsigned int uHash, int& riValue) { return false; }
    virtual Tolva_PhysicalObject_AttachmentManager* GetAttachmentManager() const;
    virtual void Start();
    virtual void Restart();
    virtual void Finish();
    virtual void Update(bool bVisible);
    virtual void UpdateFromAnimFlags(unsigned long long ullFlags) {}
    virtual void OnEnterAnimState();
    virtual void OnExitAnimState();
    virtual void OnRefreshAnim();
    virtual bool OnCommand(Tolva_AL_Deferred_Sequence_Command const& rxCommand);
    virtual void SetEarlyProperties(bool bEarly);
    virtual void PostLoadInitialise() {}
    virtual bool ShouldDeferCommand(unsigned int uHash) const;
    virtual void RequestCancel(CANCEL_ACTION& reAction, unsigned int uReason) {}
    virtual void RequestRestart(RESTART_ACTION& reAction) {}
    virtual void ActivateExternalControlPhysics() {}
    virtual void DeactivateExternalControlPhysics() {}
    virtual bool ShouldEndAnimEarly() { return false; }
    virtual void SetProjectFlags(Tolva_Animation_Layer_CmdData_Flags const& rxFlags);
    // Starts, targets and durations of the state's interpolations; false
    // (only a game's sequence data can say so) leaves the state at its entry.
    virtual bool SetInterpolationParams(float fDuration);
    // The owner's place and motion; the origin, the identity and rest without one.
    virtual void GetOwnerPosOriVel(Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation, Tolva_Vector_3& rxVelocity) const;

    // -----------------------------------------------------------------
    // Entry points of the handler; each accepts a null manager.
    static void Start(Tolva_Animation_Layer_SequenceManager* pxManager);
    static void Restart(Tolva_Animation_Layer_SequenceManager* pxManager);
    static void Finish(Tolva_Animation_Layer_SequenceManager* pxManager);
    static void EnterState(Tolva_Animation_Layer_SequenceManager* pxManager, Tolva_Animation_Layer_State const* pxState, bool bRestoring);
    static void ExitState(Tolva_Animation_Layer_SequenceManager* pxManager);
    static void Update(Tolva_Animation_Layer_SequenceManager* pxManager, bool bVisible);
    static void RefreshAnim(Tolva_Animation_Layer_SequenceManager* pxManager);
    static void RequestCancel(Tolva_Animation_Layer_SequenceManager* pxManager, CANCEL_ACTION& reAction, unsigned int uReason);
    static void RequestRestart(Tolva_Animation_Layer_SequenceManager* pxManager, RESTART_ACTION& reAction);
    // Starts the manager and unpacks the saved bytes (when there are any).
    static void RestoreFromPackedData(Tolva_Animation_Layer_SequenceManager* pxManager, uint8_t const* puData, unsigned int uLength);
    // Main thread, after and before the layer system's parallel update.
    static void ProcessDeferredSequenceCommands();
    static void ClearDeferredSequenceCommands();

    // -----------------------------------------------------------------
    // Life cycle.
    void SetOwnerHandler(Tolva_Animation_Layer_Handler* pxHandler) { m_pxOwnerHandler = pxHandler; }
    Tolva_Animation_Layer_Handler* GetOwnerHandler() const { return m_pxOwnerHandler; }
    void Reset();
    void SetDataChanged();
    // Save data has recorded the packed state: nothing changed since.
    void ClearDataChanged() { m_uChangeFlags = static_cast<uint8_t>(m_uChangeFlags & ~CHANGE_DATA_CHANGED); }
    bool ShouldUseSequenceManager() const;
    void CreateSequenceDataInstance();
    void DestroySequenceDataInstance();
    // The current animation state's interpolations, made from the
    // interpolation settings (a non-zero mode makes one; nothing without a
    // handler).
    void CreateInterpolators();
    void DestroyInterpolators();
    Tolva_MoveData_PositionInterpolation* GetPositionInterpolation() const { return m_pxPositionInterpolation; }
    Tolva_MoveData_OrientationInterpolation* GetOrientationInterpolation() const { return m_pxOrientationInterpolation; }

    // States and commands.
    void OnEnterCommandState(Tolva_Animation_Layer_State const& rxState);
    bool ExecuteCommandState(Tolva_Animation_Layer_State const& rxState);
    Tolva_Animation_Layer_CommandData const* GetCommandData(Tolva_Animation_Layer_State const& rxState) const;
    void StoreLoopingCommand(Tolva_Animation_Layer_State const& rxState);
    void ReplayLoopingCommands();
    void SetLooping(bool bLooping);

    // Loop count.
    void SetLoopCount(int iCount);
    void ClearLoopCount();
    static int GetMaxPossibleLoopCount() { return kiMaxLoopCount; }
    static int ClampLoopCount(int iCount);

    // Finishing.
    void RequestFinishEarly();
    bool HasFinished(float& rfTimeLeft) const;
    void FinishAnimation();
    void StartAnimation();

    // Partner.
    void SetPartnerGuid(unsigned int uGuid) { m_uPartnerGuid.store(uGuid, std::memory_order_relaxed); }
    void UpdateWaitingForPartner(float fTimeStep);
    bool CheckWaitForPartner();
    bool ShouldWaitForPartner(Tolva_Animation_Layer_SequenceManager const* pxPartner) const;
    void UpdateDelay(float fTimeStep);
    void ClearDelay();

    // Attachments.
    void StoreAttachOperation(Tolva_Animation_Layer_CmdData_Attachment const& rxRecord);
    void UpdateAttachOperations(float fNow);
    void PruneAttachmentOperations();
    void DestroyAttachments();
    static void AddDeferredAttachmentOperation(Tolva_Animation_Layer_CmdData_Attachment const& rxRecord,
                                               Tolva_PhysicalObject_AttachmentManager* pxAttachmentManager, unsigned int uOwnerGuid = kuNoGuid);
    static void ProcessAttachmentOperation(Tolva_AL_Deferred_Attachment_Operation const& rxOperation);

    // Movement. Each frame's step: UpdateCurrentLMSO, CheckStatesToStart,
    // then (after the animation) the orientation and position updates; each
    // update is false once its part has finished.
    float GetRemainingInterpolationDuration() const;
    void CheckStatesToStart();
    void StartPositionInterpolation();
    void StartOrientationInterpolation();
    bool IsReadyToStart(Tolva_MoveData const& rxData) const;
    void FinishPositionInterpolation();
    void FinishOrientationInterpolation();
    void UpdateCurrentLMSO();
    bool UpdateOrientationInterpolation(float fTimeStep);
    bool UpdatePositionInterpolation(float fTimeStep);
    void UpdateOrientationFromAngularVelocity(float fTimeStep, Tolva_Vector_3 const& rxAxis, float fRate);
    // rxVelocity in the owner's frame unless bWorld.
    void UpdatePositionFromVelocity(float fTimeStep, Tolva_Vector_3 const& rxVelocity, bool bWorld);
    void UpdateVelocityFromPosition(float fTimeStep, Tolva_Vector_3 const& rxPosition);
    bool CalculateSequenceVelocity(float fTimeStep, Tolva_Vector_3& rxVelocity);
    // The animation's root motion; a null parametric time reads the
    // controllers' current times. Outputs start at zero and the identity.
    bool CalcMovementOffset(float const* pfParametricTime, Tolva_Vector_3* pxPosition, Tolva_Quat* pxRotation) const;
    bool CalcVelocity(float const* pfParametricTime, Tolva_Vector_3& rxVelocity) const;
    bool CalcAngularVelocity(float const* pfParametricTime, Tolva_Vector_3& rxAxis, float& rfRate) const;
    bool CalculateMovementOffset(float fParametricTime, Tolva_Vector_3* pxPosition, Tolva_Quat* pxRotation) const
    {
        return CalcMovementOffset(&fParametricTime, pxPosition, pxRotation);
    }
    bool CalculateMovementOffset(Tolva_Vector_3* pxPosition, Tolva_Quat* pxRotation) const { return CalcMovementOffset(nullptr, pxPosition, pxRotation); }
    bool CalculateVelocity(float fParametricTime, Tolva_Vector_3& rxVelocity) const { return CalcVelocity(&fParametricTime, rxVelocity); }
    bool CalculateVelocity(Tolva_Vector_3& rxVelocity) const { return CalcVelocity(nullptr, rxVelocity); }
    bool CalculateAngularVelocity(float fParametricTime, Tolva_Vector_3& rxAxis, float& rfRate) const
    {
        return CalcAngularVelocity(&fParametricTime, rxAxis, rfRate);
    }
    bool CalculateAngularVelocity(Tolva_Vector_3& rxAxis, float& rfRate) const { return CalcAngularVelocity(nullptr, rxAxis, rfRate); }
    // Moves the sequence's start there (only while in an animation state
    // with an interpolation); a move within 1e-3 and the same facing is none.
    void TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation);
    void SetInitialPosition(Tolva_Vector_3 const& rxPosition);
    void SetInitialOrientation(Tolva_Quat const& rxOrientation);
    void SetInitialVelocity(Tolva_Vector_3 const& rxVelocity);
    void SetCurrentVelocity(Tolva_Vector_3 const& rxVelocity);
    bool IsPositionSet() const { return HasStateFlag(STATE_IN_ANIM_STATE) && m_pxPositionInterpolation && m_uPositionMode != 0; }
    bool IsPositionUsingVelocity() const { return IsPositionSet() && m_uPositionMode == 1; }
    bool IsPositionSetDirectly() const { return IsPositionSet() && m_uPositionMode == 2; }
    bool IsOrientationSetDirectly() const
    {
        return HasStateFlag(STATE_IN_ANIM_STATE) && m_pxOrientationInterpolation && m_uOrientationMode == 1;
    }
    void GetCurrentOrientation(Tolva_Matrix_3x3& rxOrientation) const;
    Tolva_Vector_3 const& GetCurrentOffsetPosition() const { return m_xCurrentOffsetPosition; }
    Tolva_Quat const& GetCurrentOffsetRotation() const { return m_xCurrentOffsetRotation; }
    Tolva_Vector_3 const& GetFinalOffsetPosition() const { return m_xFinalOffsetPosition; }
    Tolva_Quat const& GetFinalOffsetRotation() const { return m_xFinalOffsetRotation; }

    // Timing.
    float GetRemainingGameTimeIncludingLoops() const;
    void ProcessSyncTimeDifference(float fDifference);

    // Queries.
    unsigned int GetOwnerGuid() const;
    uint16_t GetSequenceStateIndex() const;
    Tolva_Animation_Layer_SequenceGraph const* GetSequenceGraph() const;
    uint8_t GetStateFlags() const { return m_uStateFlags.load(std::memory_order_relaxed); }
    bool HasStateFlag(uint8_t uFlag) const { return (GetStateFlags() & uFlag) != 0; }
    uint8_t GetChangeFlags() const { return m_uChangeFlags; }
    bool HasDataChanged() const { return (m_uChangeFlags & CHANGE_DATA_CHANGED) != 0; }
    bool IsLockingProperties() const { return HasStateFlag(STATE_PROPERTIES_LOCKED); }
    unsigned int GetPartnerGuid() const { return m_uPartnerGuid.load(std::memory_order_relaxed); }
    float GetPartnerWaitTime() const { return m_fPartnerWaitTime; }
    unsigned int GetSequenceExitHash() const { return m_uExitHash; }
    float GetStartParametricTime() const { return m_fStartParametricTime; }
    void ClearStartParametricTime() { m_fStartParametricTime = 0.0f; }
    int GetLoopCount() const { return m_iLoopCount; }
    bool IsLoopCountSet() const { return m_bLoopCountSet; }
    unsigned int GetProjectFlags() const { return m_uProjectFlags; }
    std::vector<uint16_t> const& GetLoopingCommands() const { return m_auLoopingCommands; }
    std::vector<Tolva_Animation_Layer_CmdData_Attachment> const& GetAttachmentOperations() const { return m_axAttachments; }
    float GetNextAttachmentTime() const { return m_fNextAttachmentTime; }
    float GetPlaybackRateFactor() const { return m_fPlaybackRateFactor; }
    float GetAnimationDurationAtStart() const { return m_fAnimationDurationAtStart; }
    uint8_t GetAnimationRunState() const { return static_cast<uint8_t>(m_uAnimationState >> 4); }
    float GetRemainingAnimationTime() const { return m_fRemainingAnimationTime; }
    Tolva_AnimLayer_SequenceData_Base* GetSequenceDataInstance() const { return m_pxSequenceData; }
    // Interpolation settings of the current animation state.
    unsigned int GetOrientationMode() const { return m_uOrientationMode; }
    unsigned int GetPositionMode() const { return m_uPositionMode; }
    unsigned int GetOrientationOffsetMode() const { return m_uOrientationOffsetMode; }
    unsigned int GetPositionOffsetMode() const { return m_uPositionOffsetMode; }
    unsigned int GetVelocityMode() const { return m_uVelocityMode; }
    float GetInterpolationDuration() const { return m_fInterpolationDuration; }
    Tolva_Vector_3 const& GetInitialPosition() const { return m_xInitialPosition; }
    Tolva_Vector_3 const& GetInitialVelocity() const { return m_xInitialVelocity; }
    Tolva_Quat const& GetInitialOrientation() const { return m_xInitialOrientation; }
    Tolva_Vector_3 const& GetCurrentPosition() const { return m_xCurrentPosition; }
    Tolva_Vector_3 const& GetCurrentVelocity() const { return m_xCurrentVelocity; }
    Tolva_Quat const& GetCurrentOrientation() const { return m_xCurrentOrientation; }
    Tolva_Vector_3 const& GetPreviousPosition() const { return m_xPreviousPosition; }
    Tolva_Quat const& GetPreviousOrientation() const { return m_xPreviousOrientation; }

    // Sets or clears state flags the game drives (early-finish window).
    void SetStateFlag(uint8_t uFlag, bool bSet);
    // Places the sequence's movement (the movement system sets these).
    void SetInitialMovement(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxVelocity, Tolva_Quat const& rxOrientation);
    void SetCurrentMovement(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxVelocity, Tolva_Quat const& rxOrientation);

    // The three process-wide queues; empties them (tests only).
    static void Test_Reset();

private:
    static inline unsigned int s_uDefaultProjectFlags = 0;
    static inline unsigned int s_uNumBitsProjectFlags = 32;
    friend struct Tolva_Animation_Layer_SequenceManagerTestAccess;
    struct PackedState;

    void SetStateFlags(uint8_t uFlags) { m_uStateFlags.store(uFlags, std::memory_order_relaxed); }
    void ClearInterpolationSettings();
    // The movement parts of entering and leaving an animation state, and
    // the frame's orientation and position updates.
    void EnterAnimStateMovement();
    void ExitAnimStateMovement();
    void UpdateInterpolations(float fTimeStep);
    bool UpdateAnimation();
    int LoopCountFromRecord(Tolva_Animation_Layer_CmdData_LoopNumber const& rxRecord) const;
    void ApplyPackedState(PackedState const& rxState);
    void RestoreInterpolations(PackedState const& rxState);
    // The state's index in the sequence graph; 0xFFFF for a state outside it.
    uint16_t GetStateIndex(Tolva_Animation_Layer_State const& rxState) const;

    Tolva_Animation_Layer_Handler* m_pxOwnerHandler = nullptr;
    Tolva_MoveData_PositionInterpolation* m_pxPositionInterpolation = nullptr;         // owned
    Tolva_MoveData_OrientationInterpolation* m_pxOrientationInterpolation = nullptr;   // owned
    Tolva_AnimLayer_SequenceData_Base* m_pxSequenceData = nullptr;
    // Animation move data: start condition (low four bits), run state (high).
    uint8_t m_uAnimationState = 0;
    float m_fRemainingAnimationTime = kfNever;
    unsigned int m_uOrientationMode = 0;
    unsigned int m_uPositionMode = 0;
    unsigned int m_uOrientationOffsetMode = 0;
    unsigned int m_uPositionOffsetMode = 0;
    unsigned int m_uVelocityMode = 0;
    float m_fInterpolationDuration = 0.0f;
    Tolva_Vector_3 m_xCurrentOffsetPosition;
    Tolva_Quat m_xCurrentOffsetRotation;
    Tolva_Vector_3 m_xFinalOffsetPosition;
    Tolva_Quat m_xFinalOffsetRotation;
    Tolva_Vector_3 m_xInitialPosition;
    Tolva_Vector_3 m_xInitialVelocity;
    Tolva_Quat m_xInitialOrientation;
    Tolva_Vector_3 m_xPreviousPosition;
    Tolva_Quat m_xPreviousOrientation;
    Tolva_Vector_3 m_xCurrentPosition;
    Tolva_Vector_3 m_xCurrentVelocity;
    Tolva_Quat m_xCurrentOrientation;
    std::atomic<unsigned int> m_uPartnerGuid{kuNoGuid};
    float m_fPartnerWaitTime = 0.0f;
    unsigned int m_uExitHash = 0;
    float m_fStartParametricTime = 0.0f;
    int m_iLoopCount = 1;
    bool m_bLoopCountSet = false;
    unsigned int m_uProjectFlags = 0;
    std::atomic<uint8_t> m_uStateFlags{0};
    uint8_t m_uChangeFlags = 0;
    float m_fAnimationDurationAtStart = 0.0f;
    float m_fPlaybackRateFactor = 1.0f;
    std::vector<Tolva_Animation_Layer_CmdData_Attachment> m_axAttachments;
    float m_fNextAttachmentTime = kfNever;
    std::vector<uint16_t> m_auLoopingCommands;
};
