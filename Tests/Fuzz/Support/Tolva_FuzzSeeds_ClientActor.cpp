// Seeds of the client_actor harness (part of tolva_fuzz_seeds): an AI and a
// player create run (the physical object's data inside), one cut short, one
// naming more than 1,300 bytes, an empty one; a whole client update with an
// aim that is not a number, one cut short, and a remote player's update
// whose position its animation sets; a fatal damage result on a bone past
// the body rig with a head shot, and one cut short.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_CreateStream.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Message_Actor_ClientUpdate.h"
#include "Tests/Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActorTestSupport.h"

#include <cstring>
#include <limits>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_ClientActor_Local
{
namespace
{
// Form 0, then the run.
Bytes Run(ZT_Actor_CreateStream::Fields const& rxFields, unsigned int uCut)
{
    Bytes axOut(1, 0);
    Bytes const axRun = ZT_ClientActorTestSupport::CreateRun(rxFields, uCut);
    axOut.insert(axOut.end(), axRun.begin(), axRun.end());
    return axOut;
}

Bytes UpdateBytes(unsigned char ucForm, ZT_Message_Actor_ClientUpdate const& rxUpdate, unsigned int uBytes)
{
    Bytes axOut(1 + uBytes, ucForm);
    std::memcpy(axOut.data() + 1, &rxUpdate, uBytes);
    return axOut;
}
} // namespace
} // namespace Tolva_FuzzSeeds_ClientActor_Local

void ClientActorSeeds()
{
    using namespace Tolva_FuzzSeeds_ClientActor_Local;
    ZT_Actor_CreateStream::Fields xAI;
    xAI.xAimDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    xAI.uMovementSpeed = 2;
    xAI.iVehicleType = 3;
    xAI.uCarrierGuid = 5120;
    xAI.fAIFloatA = 0.5f;
    Put("client_actor", "seed_create_ai", Run(xAI, 0));
    Put("client_actor", "seed_create_ai_cut", Run(xAI, 6));
    ZT_Actor_CreateStream::Fields xPlayer;
    xPlayer.uPlayerInfoGuid = 999;
    xPlayer.uFirstFlags = ZT_Actor_CreateStream::kuPlayerFlag;
    xPlayer.uCarriedBodyGuid = 5140;
    Put("client_actor", "seed_create_player_without_info", Run(xPlayer, 0));
    Bytes axLong(1 + 4 + 8, 0);
    unsigned int const uLong = 1301;
    std::memcpy(axLong.data() + 1, &uLong, 4);
    Put("client_actor", "seed_create_count_too_big", axLong);
    Put("client_actor", "seed_create_empty", Bytes(5, 0));

    ZT_Message_Actor_ClientUpdate xUpdate;
    xUpdate.m_xPhysicalObject.fHealth = 100.0f;
    xUpdate.m_xPhysicalObject.xOrientation = Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f);
    xUpdate.m_xPhysicalObject.uParentGuid = 999;
    xUpdate.m_xAimDirection = Tolva_Vector_3(std::numeric_limits<float>::quiet_NaN(), 2.0f, 0.0f);
    Put("client_actor", "seed_update_nan_aim", UpdateBytes(1, xUpdate, ZT_Message_Actor_ClientUpdate::kuPayloadBytes));
    Put("client_actor", "seed_update_short", UpdateBytes(1, xUpdate, 100));
    xUpdate.m_xAimDirection = Tolva_Vector_3(0.6f, 0.0f, 0.0f);
    xUpdate.m_uStateBitsA = ZT_Message_Actor_ClientUpdate::kuA_IsPlayer;
    xUpdate.m_uStateBitsB = 1u << 30;
    Put("client_actor", "seed_update_remote_player_held", UpdateBytes(2, xUpdate, ZT_Message_Actor_ClientUpdate::kuPayloadBytes));

    // Form 3: a damage result in its plain form (single player).
    ZT_EntityDamage_ApplyToEntity xResult;
    xResult.m_uDamageTypeHash = 0x1001u;
    xResult.m_uSourceGuid = 6961u;
    xResult.m_uVictimGuid = 6960u;
    xResult.m_fDamage = 150.0f;
    xResult.m_fDamageDealt = 150.0f;
    xResult.m_fHealthAfter = 0.0f;
    xResult.m_fImpulse = 4.0f;
    xResult.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    xResult.m_iHitElement = 200;
    xResult.SetShotLocation(ZT_SHOT_LOCATION_HEAD);
    Bytes axDamage(1 + ZT_EntityDamage_Form<ZT_EntityDamage_ApplyToEntity>::kuPlainBytes, 3);
    ZT_EntityDamage_Messages::WritePlain(axDamage.data() + 1, xResult);
    Put("client_actor", "seed_damage_fatal_bone_past_rig", axDamage);
    axDamage.resize(40);
    Put("client_actor", "seed_damage_short", axDamage);
}
} // namespace Tolva_FuzzSeeds
