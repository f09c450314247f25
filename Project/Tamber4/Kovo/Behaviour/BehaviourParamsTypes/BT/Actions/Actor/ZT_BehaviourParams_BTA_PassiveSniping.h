#pragma once
// ZT_BehaviourParams_BTA_PassiveSniping (1027): the passive sniping record.
// It adds no field: u32 version (1 written; 0 and 1 read), the action base
// record. A newer version reads nothing after its word.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"

class ZT_BehaviourParams_BTA_PassiveSniping final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1027;
    static constexpr unsigned int kuVersion = 1;
    explicit ZT_BehaviourParams_BTA_PassiveSniping(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override
    {
        unsigned int uVersion = 0;
        ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion);
        return eStart == READ_ON || StartAnswer(eStart);
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << kuVersion;
        WriteBaseRecord(rxStream);
    }
};
