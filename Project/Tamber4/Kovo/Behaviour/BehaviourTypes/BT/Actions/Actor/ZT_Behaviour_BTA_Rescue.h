#pragma once
// ZT_Behaviour_BTA_Rescue (1021): the soldier rescues the casualty the
// rescue event gave him: he walks to the rescue position, looks for a
// cover point 8-30 m away with a free drop space 2 m behind it, picks the
// casualty up, carries it there (the body hangs on his marker 0x888689A5,
// relinked every frame), puts it down and revives it. Without such a
// cover point, or when the drop point cannot be reached, he revives the
// casualty where it lies. He reports his progress to the rescue event:
// 4 on the way, 5 picking up, 6 dropping, 7 reviving, 8 he left (his node
// ended early with him alive), 11 out of reach (the event owns the
// outcome: the node ends without failing); the event's 9 (cancelled) and
// 10 (revived) end the node, which closes the event with 11 (finished: the
// manager removes it) and does not fail, and no 8 follows at its
// deactivation (a closed event is never left for a second rescuer).
//
//   state            entry                             update
//   1 to wounded     route to the rescue position      found: 2; failed: fail
//   2 approach       walk, facing the casualty         finished: stow, 4
//   4 find cover     cover search (8-30 m)             usable cover: 5; else 8
//   5 route to cover route to the drop point           found: 3; failed: 8
//   3 pick up        within 1 m, else end (11)         sequence over: 6
//   6 carry          walk with the path (else 7)       arrived, 0.7 s: 7
//   7 drop           the drop sequence                 over: dead casualty
//                                                      fails, else 8
//   8 revive         within 1 m (else end, 11), the    the event ends it
//                    revive sequence
//
// Saved state: u32 version 7, the action base's saved state, then i32
// state, f32 drop wait, bools attached and released, bool aborted, f32
// carry pause, u32 casualty. Versions 1-6 are read (1: the state and a
// dropped word; 2: the state; 3 adds the drop wait; 4 the two bools; 5 and
// 6 the rest, 6 then 12 bytes dropped); other versions read nothing after
// their word (a console line says so).
//
// Threads: every step on the main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Project_Brain;

class ZT_Behaviour_BTA_Rescue final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1021;
    static constexpr unsigned int kuStateVersion = 7;
    static constexpr unsigned int kuNoGuid = 999;
    enum RESCUE_STATE : int
    {
        RESCUE_NONE = 0,
        RESCUE_TO_WOUNDED = 1,
        RESCUE_APPROACH = 2,
        RESCUE_PICKUP = 3,
        RESCUE_FIND_COVER = 4,
        RESCUE_ROUTE_TO_COVER = 5,
        RESCUE_CARRY = 6,
        RESCUE_DROP = 7,
        RESCUE_REVIVE = 8,
    };
    // The rescue event's states.
    enum EventState : int
    {
        kiEventOnTheWay = 4,
        kiEventPickingUp = 5,
        kiEventDropping = 6,
        kiEventReviving = 7,
        kiEventLeft = 8,
        kiEventCancelled = 9,
        kiEventRevived = 10,
        kiEventFailed = 11,
        kiEventFinished = kiEventFailed,   // the same state ends a done event
    };
    static constexpr float kfReach = 1.0f;
    static constexpr float kfCoverRadius = 40.0f;
    static constexpr float kfMinFromStartSq = 64.0f;
    static constexpr float kfMinFromThreatSq = 900.0f;
    static constexpr float kfDropBehind = 2.0f;
    static constexpr float kfCarryPause = 0.7f;
    static constexpr unsigned int kuReviveBark = 49;
    static constexpr unsigned int kuDeadBark = 18;

    explicit ZT_Behaviour_BTA_Rescue(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Deactivate() override;
    void PerFrameUpdate(float fTimeStep) override;
    void Update(float fTimeStep) override;
    bool CanTerminate() const override { return true; }
    bool CanPause() const override { return true; }

    // Read by tests.
    int GetRescueState() const { return m_iRescueState; }
    float GetDropWaitTimer() const { return m_fDropWaitTimer; }
    float GetCarryPauseTimer() const { return m_fCarryPauseTimer; }
    bool IsBodyAttached() const { return m_bBodyAttached; }
    bool IsBodyReleased() const { return m_bBodyReleased; }
    bool IsRescueAborted() const { return m_bRescueAborted; }
    unsigned int GetWoundedGuid() const { return m_uWoundedGuid; }
    unsigned int GetCoverGuid() const { return m_uCoverGuid; }

private:
    Kovo_Project_Brain* ProjectBrain() const;
    bool ReadState(Tolva_Chunk_Stream& rxStream, unsigned int uVersion);
    void SwitchToState(int iState);
    void EnterState(Kovo_Project_Brain& rxBrain, int iState);
    void ExitOutOfReach();
    void EndWithEvent();
    void ResetFunctors(Kovo_Project_Brain& rxBrain);
    void AttachBody();
    void DetachBody();
    bool IsWithinReach() const;
    bool IsRescueSpaceFree(unsigned int uCover) const;
    void ChooseCover(Kovo_Project_Brain& rxBrain);
    void FindRouteToCover(Kovo_Project_Brain& rxBrain);
    bool TriggerPickupSequence();
    bool TriggerDropSequence();
    Tolva_Vector_3 ValidateBodyPickupPosition(Tolva_Vector_3 const& rxFrom) const;
    void UpdateFindCover(Kovo_Project_Brain& rxBrain);
    void UpdateState(Kovo_Project_Brain& rxBrain, float fTimeStep);

    int m_iRescueState = RESCUE_NONE;
    float m_fDropWaitTimer = 0.0f;
    bool m_bBodyAttached = false;
    bool m_bBodyReleased = false;
    bool m_bRescueAborted = false;
    float m_fCarryPauseTimer = kfCarryPause;
    unsigned int m_uWoundedGuid = kuNoGuid;
    unsigned int m_uCoverGuid = kuNoGuid;   // the registered cover point (not saved)
};
