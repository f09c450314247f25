#pragma once
// The records of the two turret actions: mount (record and node type 1016)
// and dismount (1017). Neither has fields of its own: u32 version 1, the
// action base record. Versions 0 and 1 are read; a newer version reads
// nothing after its word and says so on the console.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"


template <unsigned int TypeID>
class ZT_BehaviourParams_BTA_TurretMounting final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = TypeID;
    static constexpr unsigned int kuVersion = 1;

    explicit ZT_BehaviourParams_BTA_TurretMounting(unsigned int uBehaviourTypeID = kuTypeID)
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
        if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
            return Refuse(eStart == READ_SKIP, uVersion);
        return true;
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << kuVersion;
        WriteBaseRecord(rxStream);
    }

private:
    static bool Refuse(bool bNewer, unsigned int uVersion);
};

using ZT_BehaviourParams_BTA_MountTurret = ZT_BehaviourParams_BTA_TurretMounting<1016>;
using ZT_BehaviourParams_BTA_DismountTurret = ZT_BehaviourParams_BTA_TurretMounting<1017>;
