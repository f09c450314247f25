#pragma once
// ZT_Behaviour_BTA_LookHandler (type 1073): one of the actor brain's static
// behaviours. It owns the soldier's head-direction interpolator and a record
// of what the soldier looks at, and carries them through saved games; its
// updates do nothing of their own.
//
// Runtime record: u32 version 1002, the action base record, u32 update
// state, f32 route-look timer, 3 x f32 look direction, u32 looking at, bool
// sequence flag, f32 sequence timer, f32 side timer, u32 side. Versions 1000
// (the base only: update state and looking at become 0) to 1002 are read;
// 1001 lacks the side word, which 1002 holds and the reader drops. Another
// version reads nothing after its word. A whole read completes the head's
// rotation at once.
//
// Each activation (re)makes the handler's look-processing job
// (ZT_Agent_LookProcessing) for its soldier; the handler's destruction
// removes it. A job made under an ended AI session went with that session.
//
// Threads: those of its brain; activation and destruction on the main
// thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"
#include "Tolva/Independent/Core/Maths/Tolva_Interpolator.h"

class ZT_Agent_LookProcessing;

class ZT_Behaviour_BTA_LookHandler final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1073;
    static constexpr unsigned int kuVersion = 1002;
    static constexpr unsigned int kuOldestVersion = 1000;

    enum CurrentLookingAt : unsigned int
    {
        LOOKING_FORWARD = 0,
        LOOKING_AT_COVER_POINT = 1,
        LOOKING_AT_ACTOR = 2,
        LOOKING_AT_ROUTE_SIDE = 3,
        LOOKING_AT_LOOK_AT_NODE = 4,
    };

    explicit ZT_Behaviour_BTA_LookHandler(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}
    ~ZT_Behaviour_BTA_LookHandler() override;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    // The framework's activation, and a fresh look-processing job.
    bool Activate() override;
    // Clears the paused flag only.
    void Unpause() override { SetFlag(kuFlagPaused, false); }

    unsigned int GetUpdateState() const { return m_uUpdateState; }
    float GetRouteLookTimer() const { return m_fRouteLookTimer; }
    Tolva_Vector_3 const& GetLookDirection() const { return m_xLookDirection; }
    CurrentLookingAt GetCurrentLookingAt() const { return m_eLookingAt; }
    bool GetSequenceFlag() const { return m_bSequence; }
    float GetSequenceTimer() const { return m_fSequenceTimer; }
    float GetSideTimer() const { return m_fSideTimer; }
    unsigned int GetSide() const { return m_uSide; }
    Tolva_Interpolator_RotateVector<Tolva_Vector_3>& GetHeadInterpolator() { return m_xHead; }
    // The look-processing job this handler owns (removed with it).
    void SetLookAgent(ZT_Agent_LookProcessing* pxAgent);
    ZT_Agent_LookProcessing* GetLookAgent() const;

private:
    void RemoveLookAgent();

    unsigned int m_uUpdateState = 0;
    ZT_Agent_LookProcessing* m_pxLookAgent = nullptr;
    unsigned int m_uLookAgentSession = 0;
    float m_fRouteLookTimer = 0.0f;
    Tolva_Vector_3 m_xLookDirection{};
    CurrentLookingAt m_eLookingAt = LOOKING_FORWARD;
    bool m_bSequence = false;
    float m_fSequenceTimer = 0.0f;
    float m_fSideTimer = 0.0f;
    unsigned int m_uSide = 0;
    Tolva_Interpolator_RotateVector<Tolva_Vector_3> m_xHead;
};
