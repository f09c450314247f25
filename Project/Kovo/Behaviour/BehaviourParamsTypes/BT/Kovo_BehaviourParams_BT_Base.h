#pragma once
// Kovo_BehaviourParams_BT_Base (record type 99): the record base of every
// authored tree node's record. Record, version 0: u32 version, then the
// base record (Kovo_BehaviourParams); another version reads nothing more.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"

class Kovo_BehaviourParams_BT_Base : public Kovo_BehaviourParams
{
public:
    static constexpr unsigned int kuTypeID = 99;
    static constexpr unsigned int kuVersion = 0;

    Kovo_BehaviourParams_BT_Base(unsigned int uTypeID, unsigned int uBehaviourTypeID)
        : Kovo_BehaviourParams(uTypeID, uBehaviourTypeID)
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

protected:
    // The version word of a derived record: false when cut short; rbRead
    // false when the version is above uNewest (nothing more is read).
    static bool ReadVersion(Tolva_Chunk_Stream& rxStream, unsigned int uNewest, unsigned int& ruVersion, bool& rbRead);
};
