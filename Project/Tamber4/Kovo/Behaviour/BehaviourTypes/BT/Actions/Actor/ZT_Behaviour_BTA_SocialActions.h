#pragma once
// Two of the soldiers' off-duty actions.
//
// ZT_Behaviour_BTA_TriggerBehaviourDressingAnimation (1053): plays the
// record's dressing animation once (facing the record's target position
// when it resolves to one), after any full-body flinch or turn animation;
// finishes at once, or when the dressing sequence ends when the record
// waits for the end. A record naming an animation outside the dressing
// table (0-63) or of another enumeration is refused with a console line.
// Unpausing finishes it. Runtime record: u32 version 1, the action base
// record, bool played; 0 the base only; a newer version reads nothing.
//
// ZT_Behaviour_BTA_Salute (1084): turns the soldier to the brain's salute
// partner (an officer), salutes (dressing animation 35) for 2 to 5 s and
// records the salute. A partner beyond the salute distance or out of sight
// is not saluted but recorded; a missing partner, or one within 0.7 m,
// fails without recording.
//   0 checking, 1 turning (within 60 degrees, or 5 s), 2 saluting, 3 done.
// Runtime record: u32 version 0, the action base record, i32 state, bool
// saluting, f32 time, vector partner direction, bool reserved, u32 partner,
// f32 salute distance squared; any other version reads nothing.
//
// Threads: the trigger's activation and threaded update on the brain's
// worker; the salute on the main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Social_Neighbours.h"

class Kovo_Project_Brain;

class ZT_Behaviour_BTA_TriggerBehaviourDressingAnimation final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1053;
    static constexpr unsigned int kuRecordVersion = 1;
    static constexpr int kiLastDressing = 63;

    explicit ZT_Behaviour_BTA_TriggerBehaviourDressingAnimation(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Deactivate() override;
    void Unpause() override;
    void ThreadedUpdate(float fTimeStep) override;
    bool GetHasMultithreadedUpdate() const override { return true; }
    bool CanTerminate() const override { return true; }
    bool CanPause() const override { return true; }

    bool HasPlayed() const { return m_bPlayed; }

private:
    Kovo_Project_Brain* ProjectBrain() const;
    void AttemptPlayAnim();

    bool m_bPlayed = false;
};

class ZT_Behaviour_BTA_Salute final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1084;
    static constexpr unsigned int kuRecordVersion = 0;
    enum UpdateState : int
    {
        kiChecking = 0,
        kiTurning = 1,
        kiSaluting = 2,
        kiDone = 3,
    };
    static constexpr int kiSaluteDressing = 35;
    static constexpr float kfTurnTime = 5.0f;
    static constexpr float kfMinSaluteTime = 2.0f;
    static constexpr float kfMaxSaluteTime = 5.0f;

    explicit ZT_Behaviour_BTA_Salute(Kovo_Brain& rxBrain);

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Update(float fTimeStep) override;
    bool CanTerminate() const override { return true; }
    bool CanPause() const override { return true; }

    // Read by tests.
    int GetState() const { return m_iState; }
    bool IsSaluting() const { return m_bSaluting; }
    float GetTime() const { return m_fTime; }
    unsigned int GetPartner() const { return m_uPartner; }

private:
    Kovo_Project_Brain* ProjectBrain() const;
    void SwitchToState(Kovo_Project_Brain& rxBrain, int iState);
    void UpdateSaluting(Kovo_Project_Brain& rxBrain, float fTimeStep);
    void FinishSaluting(Kovo_Project_Brain& rxBrain, bool bFailed);
    // The partner actor's facts; false (the node failed when it had no
    // partner at all) without one.
    bool FindPartner(Kovo_Project_Brain& rxBrain, ZT_Social_Neighbours::Actor& rxOut);
    bool FindDirectionToPartner(Kovo_Project_Brain& rxBrain, Tolva_Vector_3& rxOut);
    bool HasLOSToPartner(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxDirection, float fLength) const;
    bool ShouldStopSaluting(Kovo_Project_Brain& rxBrain);

    int m_iState = kiChecking;
    bool m_bSaluting = false;
    float m_fTime = 0.0f;
    Tolva_Vector_3 m_xPartnerDirection;
    bool m_bReserved = false;  // saved and restored only
    unsigned int m_uPartner = 999;
    float m_fSaluteDistanceSq = 64.0f;
};
