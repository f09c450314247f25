#pragma once
// The behaviours an actor runs at a gamescene node (type 7, the root of a
// node's tree) and on its way to an attractor (type 9, the root of the
// attractor's en-route tree). Both answer the gamescene interface and fail
// on activation without an actor above them.
//
// Node behaviour: places the owner on the node (orientation, look
// direction, collisions by option bit 0, physics type 3 while it runs with a
// template, a sequence or the physics switch), plays the node's template or
// sequence and finishes when its exit condition holds: 0 never (the actor's
// leave request or an exit message ends it), 1 a timer drawn between the
// minimum and the larger of the two times, 2 the template or sequence
// finished, 3 a link whose end node is free and awaited by nobody (the link
// then names where the actor goes next). States: 0 none, 1 at node, 2 done.
//
// En-route behaviour: walks the owner to a point within the approach radius
// of the attractor (kept on the ground with option bit 1) with a movement
// child; a failed path is tried again while attempts remain (0: for ever),
// and then the owner is teleported there. States: 0 none, 1 en route, 3 done.
//
// Save records: node version 4 (base record, i32 state, bool stop at node,
// bool physics type (from 1), u32 template, i32 exit condition, f32 timer,
// u32 next link, u32 sequence (from 2), bool template started and bool
// sequence started (from 3), i32 sequence option (4)); en-route version 5
// (base record, i32 state, f32 radius, 3 f32 target, i32 attempts (5);
// version 3 has a dropped u32 after the state; versions 0-2 the base
// record only). Newer versions read nothing after the version word.
//
// Threads: the brain's per-frame update and message delivery.
#include "Project/Kovo/Behaviour/BehaviourTypes/Gamescene/Kovo_Behaviour_GS2Actor.h"

class Kovo_Behaviour_GS2Node : public Kovo_Behaviour_GS2Interface
{
public:
    static constexpr unsigned int kuTypeID = 7;
    static constexpr unsigned int kuRecordVersion = 4;
    static constexpr unsigned int kuNoTemplate = 0xFFFFFFFFu;
    static constexpr int kiNodePhysicsType = 3;
    enum State : int
    {
        STATE_NONE = 0,
        STATE_AT_NODE = 1,
        STATE_DONE = 2,
    };
    enum ExitCondition : int
    {
        EXIT_NEVER = 0,
        EXIT_TIMER = 1,
        EXIT_ANIMATION_FINISHED = 2,
        EXIT_FREE_LINK = 3,
    };

    explicit Kovo_Behaviour_GS2Node(Kovo_Brain& rxBrain) : Kovo_Behaviour_GS2Node(kuTypeID, rxBrain) {}
    Kovo_Behaviour_GS2Node(unsigned int uTypeID, Kovo_Brain& rxBrain) : Kovo_Behaviour_GS2Interface(uTypeID, rxBrain) {}
    ~Kovo_Behaviour_GS2Node() override;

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

    bool HasNextGuidControl() const override { return m_iExitCondition == EXIT_FREE_LINK; }
    unsigned int GetNextGamesceneEntityGuid() const override { return m_uNextLink; }
    float GetRemainingTimeslice() const override { return m_fRemainingTimeslice; }
    virtual bool InitialiseExitConditions();
    virtual bool UpdateExitConditions(float fTimeStep);
    virtual void ShutdownExitConditions() {}

    void SwitchToState(int iState);
    // A random link of the actor's node that leads to an available node
    // over an available spline (999 when there is none); false when the
    // node is missing or names a link that is not there.
    virtual bool GetLinkToNextFreeNode(unsigned int& ruLinkGuid) const;

    int GetState() const { return m_iState; }
    float GetTimer() const { return m_fTimer; }
    unsigned int GetAnimTemplate() const { return m_uAnimTemplate; }
    int GetExitCondition() const { return m_iExitCondition; }
    bool GetStopAtNode() const { return m_bStopAtNode; }
    unsigned int GetAnimSequence() const { return m_uAnimSequence; }

protected:
    void SetTimer(float fSeconds) { m_fTimer = fSeconds; }

private:
    // Whether the behaviour holds the owner's physics type while it runs.
    bool HoldsPhysicsType() const { return m_bNodePhysicsType || m_uAnimTemplate != kuNoTemplate || m_uAnimSequence != 0; }

    int m_iState = STATE_NONE;
    bool m_bStopAtNode = false;
    bool m_bNodePhysicsType = false;
    unsigned int m_uAnimTemplate = kuNoTemplate;
    int m_iExitCondition = EXIT_NEVER;
    float m_fTimer = 0.0f;
    unsigned int m_uNextLink = kuNoGuid;
    float m_fRemainingTimeslice = 0.0f;
    bool m_bTemplateStarted = false;
    unsigned int m_uAnimSequence = 0;
    bool m_bSequenceStarted = false;
    int m_iSequenceOption = 1;
};

class Kovo_Behaviour_GS2AttractorEnRoute : public Kovo_Behaviour_GS2Interface
{
public:
    static constexpr unsigned int kuTypeID = 9;
    static constexpr unsigned int kuRecordVersion = 5;
    static constexpr unsigned int kuMovementType = 5;
    enum State : int
    {
        STATE_NONE = 0,
        STATE_EN_ROUTE = 1,
        STATE_DONE = 3,
    };

    explicit Kovo_Behaviour_GS2AttractorEnRoute(Kovo_Brain& rxBrain) : Kovo_Behaviour_GS2Interface(kuTypeID, rxBrain) {}
    ~Kovo_Behaviour_GS2AttractorEnRoute() override;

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
    void PerFrameUpdate(float fTimeStep) override;

    void SwitchToState(int iState);

    int GetState() const { return m_iState; }
    int GetAttempts() const { return m_iAttempts; }
    float GetApproachRadius() const { return m_fApproachRadius; }
    Tolva_Vector_3 const& GetTargetPosition() const { return m_xTarget; }

private:
    void StartMoving();

    int m_iState = STATE_NONE;
    float m_fApproachRadius = 0.0f;
    Tolva_Vector_3 m_xTarget;
    int m_iAttempts = 1;
};

// A point near a gamescene node: within the radius around it (two draws of
// the generator, distance then angle, when the radius is above 0),
// then moved onto the ground along the node's up axis when the node follows
// the surface (option bit 1). Shared by the en-route and spline behaviours.
void Kovo_GS2_PickPointNearNode(Tolva_ServerNode_GS2Node const& rxNode, float fRadius, Tolva_RandomGenerator& rxRandom,
                                Tolva_Vector_3& rxPoint);
