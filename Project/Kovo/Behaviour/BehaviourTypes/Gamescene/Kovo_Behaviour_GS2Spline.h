#pragma once
// Kovo_Behaviour_GS2Spline (type 8): the root of a gamescene link's tree. It
// carries the owner along the actor's current spline, from its start node
// to its end node, in one of four modes:
//
//   mode  state  movement
//   0     2      a template ending at the end node's pose moves the owner;
//                the behaviour keeps time, events and velocity
//   1     3      placed on the spline at the speed of the owner's animation
//   2     4      placed on the spline by the spline's own time profile
//   3     5      a movement child walks to a point near the end node; failed
//                paths are tried again while attempts remain (0: for ever),
//                then the owner is teleported there
//
// State 1 is done (finished); the time a movement ran past the end is handed
// back as the remaining timeslice, which the actor gives the next node's
// tree in the same frame. In modes 1 and 2 the owner slides from where it
// stood onto the spline over the first second; with option bit 6 it is kept
// on the ground. At most one spline event fires per update; leaving a
// movement state fires all the rest. The owner keeps its velocity at the end
// only where the network runs out without a stop (preserve momentum).
//
// Save record, version 10: u32 version, the node base record, i32 state, f32
// state time, u32 template, i32 mode, bool preserve momentum, f32 approach
// radius, i32 attempts, u32 event index, f32 template duration, 3 f32 start
// offset, f32 distance along, f32 time along, f32 last surface distance, 3
// f32 free-move target, bool extra flag, 3 f32 velocity. Versions 2 to 9 are
// read with their own layouts (older fields skipped); other versions read
// nothing after the version word.
//
// Threads: the brain's per-frame update and message delivery.
#include "Project/Kovo/Behaviour/BehaviourTypes/Gamescene/Kovo_Behaviour_GS2Actor.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"

class Kovo_Behaviour_Movement;

class Kovo_Behaviour_GS2Spline : public Kovo_Behaviour_GS2Interface
{
public:
    static constexpr unsigned int kuTypeID = 8;
    static constexpr unsigned int kuRecordVersion = 10;
    static constexpr unsigned int kuMovementType = 5;
    static constexpr unsigned int kuNoTemplate = 0xFFFFFFFFu;
    static constexpr int kiSplinePhysicsType = 3;
    static constexpr float kfStartBlendTime = 1.0f;
    static constexpr float kfNoAnimVelocityGrace = 0.25f;
    static constexpr float kfNoSurface = 1.0e30f;
    // Spline option bits.
    static constexpr unsigned int kuOptionOrientBySpline = 0x01u;
    static constexpr unsigned int kuOptionForcePosition = 0x02u;
    static constexpr unsigned int kuOptionCollisions = 0x20u;
    static constexpr unsigned int kuOptionFollowSurface = 0x40u;

    enum State : int
    {
        STATE_NONE = 0,
        STATE_DONE = 1,
        STATE_ANIM_MOVEMENT = 2,
        STATE_SPAS_MOVEMENT = 3,
        STATE_SPSS_MOVEMENT = 4,
        STATE_FREE_MOVEMENT = 5,
    };

    explicit Kovo_Behaviour_GS2Spline(Kovo_Brain& rxBrain) : Kovo_Behaviour_GS2Spline(kuTypeID, rxBrain) {}
    Kovo_Behaviour_GS2Spline(unsigned int uTypeID, Kovo_Brain& rxBrain) : Kovo_Behaviour_GS2Interface(uTypeID, rxBrain) {}
    ~Kovo_Behaviour_GS2Spline() override;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_GS2Interface::IsBaseOrDerivativeOf(uTypeID);
    }
    void HandleParams(Kovo_BehaviourParams const* pxParams) override;
    CanRunResult CanRun() override { return CANRUN_RUNNABLE; }
    bool Activate() override;
    void Deactivate() override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Pause() override;
    void Unpause() override;
    void PerFrameUpdate(float fTimeStep) override;

    float GetRemainingTimeslice() const override { return m_fRemainingTimeslice; }
    virtual void PreStartPathTraversal(Kovo_Behaviour_Movement* /*pxMovement*/) {}
    virtual Kovo_Behaviour_Movement* GetMovementBehaviour() const;
    virtual Kovo_Behaviour_Movement* CreateMovementBehaviour();
    virtual bool ShouldStripPath() const { return false; }
    virtual void ExitState(int iOldState, int iNewState);
    virtual void EnterState(int iState);

    void SwitchToState(int iState);
    void VerifyPreserveMomentumParameter(Tolva_ServerNode_GS2Spline const& rxSpline);

    int GetState() const { return m_iState; }
    float GetStateTime() const { return m_fStateTime; }
    int GetMovementMode() const { return m_iMovementMode; }
    int GetAttempts() const { return m_iAttempts; }
    bool GetPreserveMomentum() const { return m_bPreserveMomentum; }
    bool GetExtraFlag() const { return m_bExtraFlag; }
    float GetApproachRadius() const { return m_fApproachRadius; }
    unsigned int GetEventIndex() const { return m_uEventIndex; }
    float GetTemplateDuration() const { return m_fTemplateDuration; }
    float GetDistanceAlong() const { return m_fDistanceAlong; }
    float GetTimeAlong() const { return m_fTimeAlong; }
    Tolva_Vector_3 const& GetVelocity() const { return m_xVelocity; }
    Tolva_Vector_3 const& GetStartOffset() const { return m_xStartOffset; }
    Tolva_Vector_3 const& GetFreeMoveTarget() const { return m_xFreeMoveTarget; }

protected:
    void SetMovementMode(int iMode) { m_iMovementMode = iMode; }

private:
    Tolva_ServerNode_GS2Spline* GetSpline() const;
    float UpdateAnimMovement(float fTimeStep);
    float UpdateSPASMovement(float fTimeStep);
    float UpdateSPSSMovement(float fTimeStep);
    void UpdateFreeMovement();
    // The spline vanished: failed, done, nothing left over.
    float FailMovement();
    // The movement ran past the end by fOver seconds.
    float EndMovement(float fOver);
    void FireNextEvent(Tolva_ServerNode_GS2Spline& rxSpline);
    void FireRemainingEvents();
    // The owner onto the spline at a point (start blend, surface, placing,
    // orienting); false when the owner refused the position. pxPrevious
    // receives the owner's position before it was placed.
    bool PlaceOnSpline(Tolva_ServerNode_GS2Spline const& rxSpline, Tolva_Vector_3 xPosition, Tolva_Quat const& rxRotation,
                       Tolva_Vector_3 const& rxTangent, Tolva_Vector_3* pxPrevious);
    void GiveOwnerVelocity();

    int m_iState = STATE_NONE;
    float m_fStateTime = 0.0f;
    unsigned int m_uAnimTemplate = kuNoTemplate;
    int m_iMovementMode = 1;
    bool m_bPreserveMomentum = false;
    bool m_bExtraFlag = false;
    float m_fApproachRadius = 0.0f;
    int m_iAttempts = 1;
    float m_fRemainingTimeslice = 0.0f;
    unsigned int m_uEventIndex = 0;
    float m_fTemplateDuration = 0.0f;
    Tolva_Vector_3 m_xStartOffset;
    float m_fDistanceAlong = 0.0f;
    float m_fTimeAlong = 0.0f;
    float m_fLastSurfaceDistance = kfNoSurface;
    Tolva_Vector_3 m_xFreeMoveTarget;
    Tolva_Vector_3 m_xVelocity;
};
