// Seeds of the damage_messages harness (part of tolva_fuzz_seeds): each
// damage record in both forms as the game's messages write them (a kind
// byte, then the payload), the radial and cylindrical requests, a trail of 32 points, a packed trail whose count
// says 40 and a plain victim request carrying NaN damage.
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_AreaMessages.h"

#include <string>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_DamageMessages_Local
{
namespace
{
constexpr char kszHarness[] = "damage_messages";

// TMessage must take a TRecord through SetDamage. The record is written twice, plain first and
// then packed, giving two seeds that differ in the name suffix and in bit 3 of the first byte.
template <class TMessage, class TRecord>
void PutBoth(unsigned char ucKind, char const* szName, TRecord const& rxRecord)
{
    for (bool bPacked : {false, true})
    {
        // The form of the payload follows this global, not an argument, so it has to be set before
        // the message is filled: true gives the plain form, false the packed one.
        ZT_Settings::s_bIsSinglePlayer = !bPacked;
        TMessage xMessage;
        xMessage.SetDamage(rxRecord);
        // The low three bits hold the kind and bit 3 marks the packed form, so a packed trail
        // starts with 4 | 8 = 12. A kind of 8 or more would collide with the mark.
        Bytes xBytes(1, static_cast<unsigned char>(ucKind | (bPacked ? 8 : 0)));
        auto const* p = static_cast<unsigned char const*>(xMessage.GetData());
        xBytes.insert(xBytes.end(), p, p + xMessage.GetDataSize());
        Put(kszHarness, (std::string("seed_") + szName + (bPacked ? "_packed" : "_plain")).c_str(), xBytes);
    }
    // The loop ends with the single-player flag false; the reset keeps that from carrying over
    // into seeds written later.
    ZT_Settings::Test_Reset();
}
} // namespace
} // namespace Tolva_FuzzSeeds_DamageMessages_Local

// The kind numbers 0 to 6 are given at each call, and the two seeds built by hand at the end
// repeat 4 and 0, so renumbering a kind means changing both places.
void DamageMessages()
{
    using namespace Tolva_FuzzSeeds_DamageMessages_Local;
    ZT_EntityDamage_RequestVictim xVictim;
    xVictim.m_uVictimGuid = 5000;
    xVictim.m_uSourceGuid = 1000;
    xVictim.m_fDamage = 40.0f;
    xVictim.m_xPosition = Tolva_Vector_3(10.0f, 1.5f, -20.0f);
    xVictim.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    xVictim.m_xNormal = Tolva_Vector_3(0.0f, 0.0f, -1.0f);
    xVictim.m_iHitElement = 2;
    xVictim.m_iAttachment = 7;
    xVictim.m_ucAttackType = ZT_ATTACK_TYPE_EXPLOSIVE;
    xVictim.m_cShotLocation = ZT_SHOT_LOCATION_HEART;
    PutBoth<ZT_Message_EntityDamage_RequestVictim>(0, "victim", xVictim);

    ZT_EntityDamage_ApplyToEntity xResult;
    xResult.m_uVictimGuid = 5000;
    xResult.m_fHealthAfter = 60.0f;
    xResult.m_fDamageDealt = 40.0f;
    xResult.m_xDirection = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    xResult.SetAttackType(ZT_ATTACK_TYPE_MELEE);
    xResult.SetShotLocation(ZT_SHOT_LOCATION_HEAD);
    PutBoth<ZT_Message_EntityDamage_ApplyToEntity>(1, "apply_to_entity", xResult);

    ZT_EntityDamage_ApplyExit_ToEntity xExit;
    xExit.m_uExitEntityGuid = 5000;
    xExit.m_uExitSurfaceHash = 0x1234;
    PutBoth<ZT_Message_EntityDamage_ApplyExit_ToEntity>(2, "exit", xExit);

    ZT_EntityDamage_ApplyToEnvironment xWorld;
    xWorld.m_uCameraShakeHash = 0x99;
    xWorld.m_xDirection = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    xWorld.m_xNormal = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
    PutBoth<ZT_Message_EntityDamage_ApplyToEnvironment>(3, "environment", xWorld);

    ZT_BulletTrail_Data xTrail;
    xTrail.m_uPointCount = ZT_BulletTrail_Data::kuMaxPoints;
    xTrail.m_uRicochetIndex = 20;
    // No two points are equal: they run from (0, 1, 0) to (62, 1, -93) at index 31, which fills
    // the array exactly.
    for (unsigned int i = 0; i < ZT_BulletTrail_Data::kuMaxPoints; ++i)
        xTrail.m_axPoints[i] = Tolva_Vector_3(2.0f * i, 1.0f, -3.0f * i);
    xTrail.m_uShooterGuid = 1000;
    PutBoth<ZT_EntityDamage_Message_Trail>(4, "trail_32", xTrail);

    ZT_EntityDamage_RequestRadial xBlast;
    xBlast.m_uSourceGuid = 1000;
    xBlast.m_fDamage = 100.0f;
    xBlast.m_fInnerRadius = 2.0f;
    xBlast.m_fOuterRadius = 6.0f;
    xBlast.m_xCentre = Tolva_Vector_3(10.0f, 1.0f, -20.0f);
    xBlast.m_uDirectHitVictim = 5000;
    xBlast.m_fDirectHitDamage = 250.0f;
    PutBoth<ZT_Message_EntityDamage_RequestRadial>(5, "radial", xBlast);
    // Fields not set here, such as the centre, keep what construction gave them.
    ZT_EntityDamage_RequestCylindrical xColumn;
    xColumn.m_fDamage = 60.0f;
    xColumn.m_fOuterRadius = 3.0f;
    xColumn.m_fHalfHeight = 4.0f;
    PutBoth<ZT_Message_EntityDamage_RequestCylindrical>(6, "cylindrical", xColumn);

    // A packed trail whose 6-bit count says 40 (0b101000), ricochet 0.
    Put(kszHarness, "seed_trail_count_40_packed", Bytes{4 | 8, 0xA0, 0x00, 0x00});
    // A plain victim request with NaN damage (bytes 21-24).
    ZT_Settings::s_bIsSinglePlayer = true;
    // PutBoth cannot serve here because the payload is changed after it is written. The plain form
    // is needed, as the damage is patched at whole byte offsets.
    ZT_Message_EntityDamage_RequestVictim xMessage;
    xMessage.SetDamage(xVictim);
    auto const* p = static_cast<unsigned char const*>(xMessage.GetData());
    Bytes xNaN(1, 0);
    xNaN.insert(xNaN.end(), p, p + xMessage.GetDataSize());
    // The extra 1 steps over the kind byte. The four bytes are 0x7FC00000 in little-endian order,
    // a quiet NaN, and replace the 40.0f set above; the other fields stay as in the plain victim
    // seed.
    xNaN[1 + 21] = 0x00;
    xNaN[1 + 22] = 0x00;
    xNaN[1 + 23] = 0xC0;
    xNaN[1 + 24] = 0x7F;
    Put(kszHarness, "seed_victim_nan_damage_plain", xNaN);
    ZT_Settings::Test_Reset();
}
} // namespace Tolva_FuzzSeeds
