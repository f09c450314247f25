// The generic projectile's trigger effects: the explosion, the trap it
// leaves, the sub-projectile it releases and the artillery strike it calls
// onto itself. Trigger runs them; each acts once per call.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_GenericProjectile.h"

#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_PlayerBulletNodeHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_AreaMessages.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestRadial.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ServerEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ClientProjectile_GenericProjectile.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_GenericProjectileData.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Message_CreateGenericProjectile.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Projectile_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cmath>

namespace ZT_ServerProjectile_Effects_Local
{
namespace
{
constexpr float kfTwoPi = 6.28318530717958647692f;
constexpr float kfSkyRayLength = 200.0f;
constexpr float kfStrikeFuse = 4.0f;
constexpr float kfStrikeDelay = 0.5f;
constexpr unsigned int kuStrikeFlagCalled = 0x1u;
constexpr unsigned int kuStrikeFlagCalling = 0x2u;
constexpr unsigned int kuTrapSoundType = 0x10018u;
constexpr unsigned int kuTrapSoundCategory = 14;
constexpr unsigned int kuNoGuid = 999;

// Counts blasts over all projectiles, both those applied at once and those buffered for the bullet
// camera.
unsigned int g_uBlasts = 0;

// A point on the unit sphere from two draws of the shared generator.
Tolva_Vector_3 RandomUnitVector()
{
    // The height fC is drawn evenly from -1 to 1, which spreads the points evenly over the sphere;
    // drawing the polar angle evenly instead would crowd them at the poles. Draws of 0.5 and 0.25
    // give fC = 0, fS = 1 and a quarter turn, so about (1, 0, 0).
    float const fC = 2.0f * Tolva_Random::s_xSharedGenerator.GetUnitFloat() - 1.0f;
    float const fPhi = kfTwoPi * Tolva_Random::s_xSharedGenerator.GetUnitFloat();
    float const fS = std::sqrt(1.0f - fC * fC);
    return Tolva_Vector_3(fS * std::sin(fPhi), fS * std::cos(fPhi), fC);
}

void ToQuaternion(Tolva_Matrix_3x3 const& xOrientation, float (&afOut)[4])
{
    Tolva_Quat const xQuat(xOrientation);
    afOut[0] = xQuat.x;
    afOut[1] = xQuat.y;
    afOut[2] = xQuat.z;
    afOut[3] = xQuat.w;
}

} // namespace
} // namespace ZT_ServerProjectile_Effects_Local

unsigned int ZT_ServerProjectile_GenericProjectile::GetNumBlasts() { return ZT_ServerProjectile_Effects_Local::g_uBlasts; }

// ---- What the effects reach of the world -------------------------------------

void ZT_Projectile_Neighbours::DeliverBlast(ZT_ServerProjectile_GenericProjectile& rxProjectile,
                                            ZT_EntityDamage_RequestRadial const& rxBlast, bool bBuffered)
{
    // A buffered blast goes out as a message and takes effect later. The other branch applies it
    // before returning, on a copy because the caller's request is const.
    if (bBuffered)
        ZT_Message_EntityDamage_RequestRadial::Send(rxBlast, rxProjectile.GetGuid(), 0.0f, 0);
    else
    {
        ZT_EntityDamage_RequestRadial xBlast(rxBlast);
        xBlast.Apply();
    }
}

bool ZT_Projectile_Neighbours::IsBulletCamActive() const { return ZT_Game_Core::IsBulletCamActive(); }

void ZT_Projectile_Neighbours::CreateRestPickup(unsigned int uBlueprintHash, Tolva_Vector_3 const& xPosition,
                                                Tolva_Matrix_3x3 const& xOrientation)
{
    ZT_ServerEntity_Pickup::Create(Tolva_Entity_System::GetCreatedByGameGuid(), xPosition, xOrientation, Tolva_Vector_3(), Tolva_Vector_3(),
                                   uBlueprintHash, 1, ZT_ServerEntity_Pickup::kuTeamNone, false, true, ZT_ServerEntity_Pickup::kuNoGuid, 0,
                                   0);
}

bool ZT_Projectile_Neighbours::CastEnvironmentRay(Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xDirection, float fLength,
                                                  float& rfDistance, unsigned int& ruMaterialHash) const
{
    return ZT_EntityDamage_RequestRadial::CastEnvironmentRay(xFrom, xDirection, fLength, rfDistance, ruMaterialHash);
}

// ---- The effects -------------------------------------------------------------

unsigned int ZT_ServerProjectile_GenericProjectile::GroundEffect(unsigned int uEffectHash, float fOuterRadius) const
{
    // The surface under the blast may play its own form of the effect.
    float fDistance = 0.0f;
    unsigned int uMaterial = 0;
    // Y points down, so this ray looks for ground below, no further than the blast reaches.
    // Without a positive radius, or with no surface in range, the plain effect is kept.
    if (!(fOuterRadius > 0.0f) ||
        !ZT_Projectile_Neighbours::Get().CastEnvironmentRay(GetPosition(), Tolva_Vector_3(0.0f, 1.0f, 0.0f), fOuterRadius, fDistance,
                                                            uMaterial))
        return uEffectHash;
    return ZT_EntityDamage_RequestRadial::EffectOnSurface(uEffectHash, uMaterial);
}

// Reads m_pxData without a test, so the caller must have checked it, as Explode does. The shot
// ticket must also be settled beforehand, because it is copied here as the attack ID. Without an
// explosive item the damage, impulse and radii are all 0.
void ZT_ServerProjectile_GenericProjectile::FillBlast(ZT_EntityDamage_RequestRadial& rxBlast) const
{
    ZT_ItemType_Explosive const* const pxExplosive = m_pxData->m_pxExplosive;
    rxBlast.m_uDamageTypeHash = GetRadialDamageType();
    // The launching item is credited when there is one, otherwise the projectile's own blueprint.
    rxBlast.m_uItemHash = m_uLauncherItemHash ? m_uLauncherItemHash : GetBlueprintHash();
    rxBlast.m_uInstigatorGuid = GetOwnerGuid();
    rxBlast.m_bPlayerOwned = m_bPlayerOwned;
    rxBlast.m_uAttackID = m_uShotTicket;
    // The multiplier scales damage and impulse but not the radii: 100 damage at 1.5 becomes 150
    // over the same range.
    rxBlast.m_fDamage = pxExplosive ? pxExplosive->m_fDamage * GetDamageMultiplier() : 0.0f;
    rxBlast.m_fImpulse = pxExplosive ? pxExplosive->m_fImpulse * GetDamageMultiplier() : 0.0f;
    rxBlast.m_fInnerRadius = pxExplosive ? pxExplosive->m_fRangeNear : 0.0f;
    rxBlast.m_fOuterRadius = pxExplosive ? pxExplosive->m_fRangeFar : 0.0f;
    // The projectile is never damaged by its own blast.
    rxBlast.m_uSourceGuid = GetGuid();
    rxBlast.m_uIgnoredGuid = GetGuid();
    rxBlast.m_xCentre = GetPosition();
    rxBlast.m_uCameraShakeHash = pxExplosive ? pxExplosive->m_uCameraShake : 0u;
    rxBlast.m_bLOSTest = true;
    rxBlast.m_bScoped = false;
    rxBlast.m_uDirectHitVictim = 0;
    rxBlast.m_fDirectHitDamage = 0.0f;
    rxBlast.m_uSecondIgnoredGuid = ZT_ServerProjectile_Effects_Local::kuNoGuid;
    // Comes after the outer radius is set, because that radius is the length of the ground ray.
    rxBlast.m_uEffectHash = GroundEffect(pxExplosive ? pxExplosive->m_uCollisionEffect : 0u, rxBlast.m_fOuterRadius);
}

// Settles the ticket, fills the blast, closes the player's shot record, delivers the blast and
// then removes the projectile. Removal is immediate in normal play and buffered while the bullet
// camera runs. Without data, or when disarmed, nothing happens and the projectile stays.
void ZT_ServerProjectile_GenericProjectile::Explode()
{
    using namespace ZT_ServerProjectile_Effects_Local;
    if (!m_pxData || m_xFuse.IsDisarmed())
        return;
    bool const bPlayerOwner = ZT_ServerEntity_PlayerInfo::IsPlayer(GetOwnerGuid());
    // A player's blast not set off by a shot is an attack of its own.
    if (bPlayerOwner && m_uShotTicket == 0)
        m_uShotTicket = ZT_MessageBuffer::TakeShotTicket(false);
    ZT_EntityDamage_RequestRadial xBlast;
    FillBlast(xBlast);
    if (bPlayerOwner)
        if (ZT_Ballistics_PlayerBulletNodeHandler* pxHandler = ZT_Ballistics_PlayerBulletNodeHandler::FindOfActor(GetOwnerGuid()))
            pxHandler->CompleteExplosion(m_uShotTicket, nullptr, nullptr,
                                         dynamic_cast<ZT_ClientProjectile_GenericProjectile const*>(
                                             ZT_ClientEntity_Projectile::GetList().FindEntity(GetGuid(), true)));
    ZT_Projectile_Neighbours& rxWorld = ZT_Projectile_Neighbours::Get();
    // Read once, so that the blast and the removal take the same route even if delivering the
    // blast changes the camera state.
    bool const bBulletCam = rxWorld.IsBulletCamActive();
    rxWorld.DeliverBlast(*this, xBlast, bBulletCam);
    ++g_uBlasts;
    // Counts as in the air only with a body that neither touches the floor nor is stuck to
    // something.
    if (Tolva_Physics_Object const* pxBody = GetPhysicsObject())
        if (!pxBody->IsInContactWithFloor() && !m_bStuck)
            ZT_StatTracker::RecordInAirProjectileExplosion(m_uShotTicket);
    // Delivering the blast may already have destroyed the projectile, and an earlier call may have
    // queued its removal; either way a second removal must not follow.
    if (IsDestroyed() || m_bRemovalBuffered)
        return;
    if (!bBulletCam)
    {
        SetThisAndClientsAsDestroyed();
        return;
    }
    // The replay removes it when it reaches the blast.
    if (Tolva_Message* pxRemoval = Tolva_Network::CreateMessage(Tolva_Entity::kusMsgDestroy, 0, 0, nullptr))
    {
        pxRemoval->bGuaranteed = true;
        pxRemoval->uEntityGuid = GetGuid();
        pxRemoval->uTargetGuid = GetGuid();
        pxRemoval->usEntityClassification = kusClassID;
        // Buffered under the blast's own ticket, which ties the removal to that shot.
        ZT_MessageBuffer::Send(pxRemoval, m_uShotTicket, 0.0f, 0, false);
        m_bRemovalBuffered = true;
    }
}

void ZT_ServerProjectile_GenericProjectile::SpawnTrap()
{
    using namespace ZT_ServerProjectile_Effects_Local;
    // The no-entity guid means that no trap was made, and then no sound is registered either.
    unsigned int const uTrap = ZT_Projectile_Neighbours::Get().CreateTrap(*this);
    if (uTrap == kuNoGuid)
        return;
    ZT_ItemType const* const pxType = ZT_ItemTypeStore::GetItemType(GetBlueprintHash());
    // The sound belongs to the trap's guid but is placed where the projectile is, and only for
    // item types of this one category.
    if (pxType && static_cast<unsigned int>(pxType->GetCategory()) == kuTrapSoundCategory)
        Kovo_Project_System::RegisterSound(uTrap, GetPosition(), kuTrapSoundType, 0.0f);
}

void ZT_ServerProjectile_GenericProjectile::SpawnProjectile()
{
    using namespace ZT_ServerProjectile_Effects_Local;
    // Generations bound a chain of projectiles that release further projectiles: the child is
    // given its parent's number plus one, and at the limit nothing is released.
    if (!m_pxData || m_uGeneration >= kuMaxGenerations)
        return;
    ZT_GenericProjectileData const& rxData = *m_pxData;
    Tolva_Vector_3 xOffset;
    if (rxData.m_fSpawnOffsetRadius > 0.0f)
        xOffset = RandomUnitVector() * rxData.m_fSpawnOffsetRadius;
    Tolva_Matrix_3x3 xLocal;
    // Used only as a switch here: any value above 0 gives a fully random orientation, whatever its
    // size.
    if (rxData.m_fSpawnRandomOrientation > 0.0f)
        Tolva_Maths::OrientationFromNormal(xLocal, RandomUnitVector());
    Tolva_Vector_3 const xVelocity = GetVelocity();
    float const fSpeed = rxData.IsInheritSpeed() ? xVelocity.Magnitude() : 0.0f;
    // A parent at rest has no axis: the cone opens round its facing.
    Tolva_Vector_3 xAxis = rxData.IsInheritSpeed() && fSpeed > 0.0f ? xVelocity * (1.0f / fSpeed) : xVelocity;
    // Written as a negated comparison so that a zero velocity, and one that is not a number, both
    // fall back to the facing.
    if (!(xAxis.Dot(xAxis) > 0.0f))
        xAxis = GetOrientation().GetColumn(2);
    // The same length is passed as both limits of the cone call, so only the direction is random.
    // A parent at 12 with a spawn speed of 5 releases at 17 when speed is inherited, and at 5 when
    // it is not.
    float const fLength = fSpeed + rxData.m_fSpawnSpeed;
    ZT_Message_CreateGenericProjectile xRequest;
    xRequest.m_xPosition = GetPosition() + xOffset;
    xRequest.m_xVisualStartPosition = xRequest.m_xPosition;
    xRequest.m_xVelocity = xAxis.ChooseRandomVectorInCone(rxData.m_fSpawnConeAngleA, rxData.m_fSpawnConeAngleB, fLength, fLength);
    ToQuaternion(GetOrientation() * xLocal, xRequest.m_afOrientation);
    ToQuaternion(GetOrientation() * xLocal, xRequest.m_afVisualOrientation);
    // The child starts from a multiplier of 1; the parent's own is not handed down.
    xRequest.m_fDamageMultiplier = 1.0f;
    xRequest.m_uBlueprintHash = rxData.m_uSpawnBlueprintHash;
    // The parent's blueprint becomes the child's launcher item, so FillBlast credits a blast of
    // the child to the parent's item.
    xRequest.m_uLauncherItemHash = GetBlueprintHash();
    xRequest.m_bLaunchNow = true;
    xRequest.m_bNoClientFuse = false;
    if (ZT_ServerProjectile_GenericProjectile* pxChild = Create(xRequest, GetOwnerGuid(), m_bPlayerOwned, true))
        pxChild->m_uGeneration = m_uGeneration + 1;
}

// The two flags record the outcome. Starting from 0, a strike that is made goes 0x2, 0x0, 0x1,
// while a roof or a failed creation ends at 0x3. Both are therefore marked as called, and the
// calling bit left standing tells them apart.
void ZT_ServerProjectile_GenericProjectile::SpawnArtilleryStrike()
{
    using namespace ZT_ServerProjectile_Effects_Local;
    if (!m_pxData)
        return;
    m_uStrikeFlags |= kuStrikeFlagCalling;
    float fDistance = 0.0f;
    unsigned int uMaterial = 0;
    ZT_Projectile_Neighbours& rxWorld = ZT_Projectile_Neighbours::Get();
    // Only under open sky; a strike that cannot be made counts as a roof.
    if (!rxWorld.CastEnvironmentRay(GetPosition(), Tolva_Vector_3(0.0f, -1.0f, 0.0f), kfSkyRayLength, fDistance, uMaterial))
    {
        unsigned int const uSeed = Tolva_Random::s_xSharedGenerator.Step() >> 1;
        if (rxWorld.CreateArtilleryStrike(*this, uSeed, Tolva_Timers::GetLocalScaledTime() + kfStrikeDelay))
            m_uStrikeFlags &= ~kuStrikeFlagCalling;
    }
    m_uStrikeFlags |= kuStrikeFlagCalled;
    // Set whether or not the strike was made. Once the fuse is marked as triggered, Step answers
    // with removal when these 4 seconds are over.
    m_xFuse.Keep(kfStrikeFuse);
}
