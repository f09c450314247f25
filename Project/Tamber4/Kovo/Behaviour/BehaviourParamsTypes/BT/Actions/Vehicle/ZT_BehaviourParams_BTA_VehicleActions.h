#pragma once
// The records of the vehicle brain's weapon and movement actions. Each is
// u32 version, the action base record, its own fields:
//
//   record                 version  fields (older versions read)
//   1022 tank turret       1        bool track only, bool spare (0: none)
//   1033 car turret        1        as the tank turret
//   1024 tank machine gun  0        none
//   1049 half-track MG     0        none
//   1018 vehicle movement  1        bool flag, default true (0: none)
//
// The spare bool and the movement flag are read and written; no action
// depends on them. A newer version than the reader knows reads nothing
// after its word and says so on the console.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"

// The turret records (1022, 1033).
template <unsigned int TypeID>
class ZT_BehaviourParams_BTA_VehicleTurret final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = TypeID;
    static constexpr unsigned int kuVersion = 1;
    explicit ZT_BehaviourParams_BTA_VehicleTurret(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    bool m_bTrackOnly = false;
    bool m_bSpare = false;
};
using ZT_BehaviourParams_BTA_TankTurret = ZT_BehaviourParams_BTA_VehicleTurret<1022>;
using ZT_BehaviourParams_BTA_CarTurret = ZT_BehaviourParams_BTA_VehicleTurret<1033>;

// The machine-gun records (1024, 1049): version 0, no fields.
template <unsigned int TypeID>
class ZT_BehaviourParams_BTA_VehicleMachineGun final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = TypeID;
    static constexpr unsigned int kuVersion = 0;
    explicit ZT_BehaviourParams_BTA_VehicleMachineGun(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
};
using ZT_BehaviourParams_BTA_TankMachineGun = ZT_BehaviourParams_BTA_VehicleMachineGun<1024>;
using ZT_BehaviourParams_BTA_HalfTrackMachineGun = ZT_BehaviourParams_BTA_VehicleMachineGun<1049>;

class ZT_BehaviourParams_BTA_VehicleMovement final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1018;
    static constexpr unsigned int kuVersion = 1;
    explicit ZT_BehaviourParams_BTA_VehicleMovement(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    bool m_bFlag = true;
};
