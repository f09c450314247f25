#pragma once
// Kovo_BehaviourParams_BTD_ForEach (record type 817): the for-each
// decorator's record: the collection to walk (a meta value expected to give
// a vector of variants; by default a blackboard variable holding an empty
// one) and a 16-bit word carried in data that the runtime does not use (7).
//
// Record, version 1: u32 version, the decorator base record, the
// collection's meta value, u16 word. Version 0 lacks the word (it becomes
// 7); a newer version reads nothing more.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_Base.h"
#include "Project/Kovo/Core/Kovo_MetaValue.h"

class Kovo_BehaviourParams_BTD_ForEach final : public Kovo_BehaviourParams_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 817;
    static constexpr unsigned int kuVersion = 1;
    static constexpr unsigned short kusDefaultWord = 7;

    explicit Kovo_BehaviourParams_BTD_ForEach(unsigned int uBehaviourTypeID = kuTypeID);
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xCollection;
    unsigned short m_usWord = kusDefaultWord;
};
