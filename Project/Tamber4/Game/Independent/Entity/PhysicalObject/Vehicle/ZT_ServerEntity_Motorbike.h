#pragma once
// ZT_ServerVehicle_Motorbike: the motorbike kind's server half. One seat (the
// rider). Damage is taken only while the client half of the same vehicle
// exists and would take it.
//
// Save record, version 3 (1 to 3 read; others leave the motorbike as it is):
// u32 version, the vehicle's record, u32 seat count (1), that many u32 guids
// (the first is the rider). Version 1 has neither count nor guid, version 2
// one guid without a count.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Kinds.h"

class ZT_ServerVehicle_Motorbike final : public ZT_ServerVehicle_Kind<ZT_ServerVehicle_Motorbike>
{
public:
    static constexpr unsigned int kuMotorbikeRecordVersion = 3;
    static ZT_ServerVehicle_KindAnswers const kxAnswers;

    explicit ZT_ServerVehicle_Motorbike(unsigned int uGuid)
        : Tolva_ServerEntity_PhysicalObject(kusClassMotorbike, uGuid), ZT_ServerVehicle_Kind<ZT_ServerVehicle_Motorbike>(uGuid)
    {
    }

    bool TakeDamageExtended(ZT_EntityDamage_RequestVictim const& rxRequest, bool bForceFatal, bool bUnused) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
};
