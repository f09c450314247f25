#pragma once
// ZT_Behaviour_BTA_Surprise (1005): the soldier plays a surprised dressing
// animation facing a sudden threat, in step with his squad. With the
// squad's surprise action (1007) running he registers with it and waits
// for its commander (the commander plays 2, or 27 against a dim threat
// more than 50 m away, and stops; the others play 24); without one he
// waits 3 s or until the threat's last known position is known. Either way
// only while he stands still. He ends once the animation is over, unless
// the squad's action runs (then it ends the reaction).
//
// Runtime record: u32 version 4, the action base record, bool reacting,
// f32 time since activation. Versions 1 and 2: 4 bytes skipped after the
// base, version 2 then the reacting flag; version 3: the reacting flag;
// other versions read nothing after the base (a console line says so); a
// non-finite time refuses the record.
//
// Threads: the main thread only.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class Kovo_Project_Brain;

class ZT_Behaviour_BTA_Surprise final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1005;
    static constexpr unsigned int kuRecordVersion = 4;
    static constexpr float kfWaitTime = 3.0f;
    static constexpr float kfFarSq = 2500.0f;
    static constexpr float kfDimVision = 0.5f;
    static constexpr int kiCommanderDressing = 2;
    static constexpr int kiCommanderFarDressing = 27;
    static constexpr int kiMemberDressing = 24;

    explicit ZT_Behaviour_BTA_Surprise(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}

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
    bool GetHasMultithreadedUpdate() const override { return false; }

    bool IsReacting() const { return m_bReacting; }
    float GetActivationTime() const { return m_fActivationTime; }

private:
    Kovo_Project_Brain* ProjectBrain() const;
    // Turns the dressing angle and the look to the threat; the angle.
    float Face(Kovo_Project_Brain& rxBrain);

    bool m_bReacting = false;
    float m_fActivationTime = 0.0f;
};
