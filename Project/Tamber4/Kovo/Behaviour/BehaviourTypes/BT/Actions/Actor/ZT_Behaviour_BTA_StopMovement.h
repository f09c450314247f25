#pragma once
// ZT_Behaviour_BTA_StopMovement (type 1063): stops the soldier's movement
// behaviour and succeeds once it has stopped (the movement fully idle),
// possibly as it activates; until then the stop is asked for again on
// every threaded update.
//
// Runtime record: u32 version 0, the action base record; another version
// reads nothing after its word.
//
// Threads: ThreadedUpdate on the brain's worker (a request to the brain's
// own movement); Activate on the main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class ZT_Behaviour_BTA_StopMovement final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1063;
    static constexpr unsigned int kuVersion = 0;

    explicit ZT_Behaviour_BTA_StopMovement(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void ThreadedUpdate(float fTimeStep) override;
    bool GetHasMultithreadedUpdate() const override { return true; }
};
