#pragma once
// ZT_Behaviour_BTA_SetStance (type 1060): puts the soldier into the stance
// its record names and finishes once the client half's animation layers
// hold it. The stance is asked for at activation (unless the soldier has it
// already) and again whenever the client half reports another; without a
// client half the node succeeds at once. A record that is not a set-stance
// record, or one whose stance is not an actor stance, makes the activation
// answer false and the update fail the node.
//
// Runtime record: u32 version 1, the action base record; another version
// reads nothing after its word.
//
// Threads: ThreadedUpdate on the brain's worker reads the client half and
// notes a stance asked for again; Update (main thread) asks for it.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class Kovo_Project_Brain;
class ZT_BehaviourParams_BTA_SetStance;

class ZT_Behaviour_BTA_SetStance final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1060;
    static constexpr unsigned int kuVersion = 1;

    explicit ZT_Behaviour_BTA_SetStance(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void ThreadedUpdate(float fTimeStep) override;
    void Update(float fTimeStep) override;
    bool GetHasMultithreadedUpdate() const override { return true; }

    // The owning actor brain (null under another brain).
    Kovo_Project_Brain* GetProjectBrain() const;
    bool IsStanceDue() const { return m_bStanceDue; }
    // The stances set-stance nodes saw their soldiers' layers reach, since start.
    static unsigned int GetNumStancesSet();

private:
    // The record's stance; false without a set-stance record holding an actor stance.
    bool GetWantedStance(int& riStance) const;

    // Set by the threaded update: the main-thread update asks for the stance again.
    bool m_bStanceDue = false;
};
