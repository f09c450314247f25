#pragma once
// The records of the spawn manager brain's two actions: the single-player
// reinforcements (record and node type 1065) and the survival waves (1066).
// Neither has fields of its own. Record: u32 version 1, the action base
// record; version 0 reads the same, a newer version reads nothing after its
// word (a console line says so).
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"

// The answer of a spawn manager record whose start did not lead on: true
// for a newer version (named on the console), false for a cut one.
bool ZT_SpawnManagerRecords_Refuse(bool bNewer, char const* szWhat, unsigned int uVersion);

template <unsigned int TypeID>
class ZT_BehaviourParams_BTA_SpawnManager final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = TypeID;
    static constexpr unsigned int kuVersion = 1;

    explicit ZT_BehaviourParams_BTA_SpawnManager(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override
    {
        unsigned int uVersion = 0;
        ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion);
        return eStart == READ_ON ||
               ZT_SpawnManagerRecords_Refuse(eStart == READ_SKIP, kuTypeID == 1065 ? "Single-player spawn manager" : "Survival spawn manager",
                                             uVersion);
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << kuVersion;
        WriteBaseRecord(rxStream);
    }
};

using ZT_BehaviourParams_BTA_SpawnManager_SinglePlayer = ZT_BehaviourParams_BTA_SpawnManager<1065>;
using ZT_BehaviourParams_BTA_SpawnManager_Survival = ZT_BehaviourParams_BTA_SpawnManager<1066>;
