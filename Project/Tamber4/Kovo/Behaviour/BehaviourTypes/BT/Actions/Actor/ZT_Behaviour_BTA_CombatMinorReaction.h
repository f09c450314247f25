#pragma once
// ZT_Behaviour_BTA_CombatMinorReaction (1059): the soldier stops and looks
// toward a noise or a half-seen threat while alerts keep coming; it ends
// with success 2 s after the last acquiring, rousing or re-acquiring tick
// or the last sound he heard, whichever is later. The investigations are
// told when it starts and ends. No runtime record of its own (the action
// base record).
//
// Threads: the threaded update (alerts, looks) on the brain's worker; the
// rest on the main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class Kovo_Project_Brain;

class ZT_Behaviour_BTA_CombatMinorReaction final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1059;
    static constexpr float kfQuietTime = 2.0f;

    explicit ZT_Behaviour_BTA_CombatMinorReaction(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}

    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Deactivate() override;
    void ThreadedUpdate(float fTimeStep) override;
    void Update(float fTimeStep) override;
    bool CanTerminate() const override { return true; }
    bool CanPause() const override { return true; }
    bool GetHasMultithreadedUpdate() const override { return true; }

    float GetLastAlertTime() const { return m_fLastAlertTime; }

private:
    Kovo_Project_Brain* ProjectBrain() const;

    float m_fLastAlertTime = 0.0f;
};
