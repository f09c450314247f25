#pragma once
// ZT_ClientVehicle_Motorbike: the motorbike kind's client half. Its damage
// test skips the destroyed test of the other kinds: a full test asks the
// vehicle's own, any other answers yes. The server half asks it before it
// takes damage.
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Kinds.h"

class ZT_ClientVehicle_Motorbike final : public ZT_ClientVehicle_Kind<ZT_ClientVehicle_Motorbike>
{
public:
    static constexpr unsigned short kusClassMotorbike = 0x8028;
    static ZT_ClientVehicle_KindAnswers const kxAnswers;
    explicit ZT_ClientVehicle_Motorbike(unsigned int uGuid)
        : Tolva_Entity(kusClassMotorbike, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassMotorbike, uGuid),
          ZT_ClientVehicle_Kind<ZT_ClientVehicle_Motorbike>(uGuid)
    {
    }
    bool ShouldHandleDamage(ZT_EntityDamage_RequestVictim const& rxRequest, bool bFull) const override;
    virtual float GetCurrentAIVisionTimer(unsigned int) const { return 1e30f; }
};
