#pragma once
// The look-at (104) and turn-to (112) actions: each threaded update aims
// the owner's look direction (look at) or turns its whole orientation (turn
// to) towards the target position, and with exit on alignment set the
// action finishes once the owner is aligned within the tolerance (degrees;
// cos(tolerance) < the cosine between the directions). The target and the
// tolerance come from the record unless a derived class set an override
// (target x of 1e30, tolerance 1e30: none). Look at compares the
// directions flattened to the horizontal plane and does not clamp its
// tolerance; turn to clamps it to [0, 180]. Requests go through the brain
// with context 4 (look) and 3 (orientation), not forced, so a request that
// loses to a higher-priority context leaves the owner as it was and the
// action does not finish. A target at the owner's own position gives no
// direction: turn to keeps the orientation and counts as aligned.
//
// Records: look at version 3 (target override, tolerance override, i32
// exit cache: -1 not read yet, 0 false, above 0 true); 2 without the cache;
// 1 a meta value and 8 bytes, dropped; 0 12 bytes, dropped. Turn to
// version 5 (the same and an i32 flatten cache); 4 without the flatten
// cache; 3 the overrides; 2 the target override; 1 a meta value and a u32,
// dropped; 0 a u32, dropped.
//
// Threads: the brains' threaded update (aiming), the main thread (activation).
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class Kovo_Behaviour_BTA_LookAt : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 104;
    static constexpr unsigned int kuRecordVersion = 3;
    static constexpr float kfNoOverride = 1.0e30f;
    static constexpr unsigned int kuEyesMarker = 0x002FBC62u;
    static constexpr unsigned int kuLookContext = 4;

    explicit Kovo_Behaviour_BTA_LookAt(Kovo_Brain& rxBrain, unsigned int uTypeID = kuTypeID)
        : Kovo_Behaviour_BTA_Base(uTypeID, rxBrain)
    {
    }
    bool Activate() override;
    void ThreadedUpdate(float fTimeStep) override;
    bool GetHasMultithreadedUpdate() const override { return true; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    virtual bool GetLookAtPosition(Tolva_Vector_3& rxPosition) const;
    bool GetTolerance(float& rfDegrees) const;
    bool GetExitOnAlignment(bool& rbExit);
    void UpdateLookDirection(Tolva_Vector_3 const& rxTarget, float fTolerance, bool bExit);

    void SetTargetOverride(Tolva_Vector_3 const& rxTarget) { m_xTargetOverride = rxTarget; }
    void SetToleranceOverride(float fDegrees) { m_fToleranceOverride = fDegrees; }

private:
    Tolva_Vector_3 m_xTargetOverride{kfNoOverride, 0.0f, 0.0f};
    float m_fToleranceOverride = kfNoOverride;
    int m_iExitOnAlignment = -1;
};

class Kovo_Behaviour_BTA_TurnTo : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 112;
    static constexpr unsigned int kuRecordVersion = 5;
    static constexpr float kfNoOverride = 1.0e30f;
    static constexpr unsigned int kuOrientationContext = 3;

    explicit Kovo_Behaviour_BTA_TurnTo(Kovo_Brain& rxBrain, unsigned int uTypeID = kuTypeID)
        : Kovo_Behaviour_BTA_Base(uTypeID, rxBrain)
    {
    }
    bool Activate() override;
    void ThreadedUpdate(float fTimeStep) override;
    bool GetHasMultithreadedUpdate() const override { return true; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // Both turn at once and answer the alignment of the orientation the
    // owner had before the turn (the cosine between the forward axes).
    virtual float OrientateToPosition(Tolva_Vector_3 const& rxPosition);
    virtual float OrientateToDirection(Tolva_Vector_3 const& rxDirection);

    bool GetTurnToPosition(Tolva_Vector_3& rxPosition) const;
    bool GetTolerance(float& rfDegrees) const;
    bool GetExitOnAlignment(bool& rbExit);
    // The record's flatten switch (cached); false without a turn-to record.
    bool GetFlattenToLocalSpace();

    void SetTargetOverride(Tolva_Vector_3 const& rxTarget) { m_xTargetOverride = rxTarget; }
    void SetToleranceOverride(float fDegrees) { m_fToleranceOverride = fDegrees; }

private:
    // Turns to the position and finishes when aligned and asked to.
    void TurnAndTest(Tolva_Vector_3 const& rxTarget, float fTolerance, bool bExit);

    Tolva_Vector_3 m_xTargetOverride{kfNoOverride, 0.0f, 0.0f};
    float m_fToleranceOverride = kfNoOverride;
    int m_iExitOnAlignment = -1;
    int m_iFlattenToLocalSpace = -1;
};
