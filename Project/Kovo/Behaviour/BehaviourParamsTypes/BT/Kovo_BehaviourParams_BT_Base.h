#pragma once
// Kovo_BehaviourParams_BT_Base (record type 99): the record base of every
// authored tree node's record. Record, version 0: u32 version, then the
// base record (Kovo_BehaviourParams); another version reads nothing more.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"

#include <new>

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
    // The framework's creator of record kind T (for RegisterCreator).
    template <class T>
    static Kovo_BehaviourParams* MakeRecord(unsigned int, unsigned int uBehaviourTypeID)
    {
        return new (std::nothrow) T(uBehaviourTypeID);
    }
    // The version word of a derived record: false when cut short; rbRead
    // false when the version is above uNewest (nothing more is read).
    static bool ReadVersion(Tolva_Chunk_Stream& rxStream, unsigned int uNewest, unsigned int& ruVersion, bool& rbRead);
    // The same as one answer: READ_CUT (the record fails), READ_SKIP (a newer
    // version: the record stands as it was), READ_ON (read the fields).
    enum ReadStart
    {
        READ_CUT,
        READ_SKIP,
        READ_ON,
    };
    static ReadStart StartRecord(Tolva_Chunk_Stream& rxStream, unsigned int uNewest, unsigned int& ruVersion)
    {
        bool bRead = false;
        if (!ReadVersion(rxStream, uNewest, ruVersion, bRead))
            return READ_CUT;
        return bRead ? READ_ON : READ_SKIP;
    }
};
