/*
 * Runs a projectile from frame to frame: it turns collisions, fuse steps and lethal damage into
 * sticking, direct hits, triggering and removal. Update drives it, aligning the body, handling the
 * physics' collision reports, stepping the fuse and adding thrust, in that order. The fuse decides
 * and Carry acts on its answer, while Trigger runs the data's effect and settles whether the
 * projectile goes away. Many of these calls can destroy the projectile, so later steps test for
 * that and fetch the body again.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_GenericProjectile.h"

#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_GenericProjectileData.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Projectile_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionReport.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

namespace ZT_ServerProjectile_GenericProjectile_Local
{
// Groups a sleeping projectile stops colliding with.
constexpr unsigned int kuSleepingGroups = 0x906;
// Negative y is up. This serves as the impact normal when the physics reports a hit without a
// usable normal.
Tolva_Vector_3 const kxUp(0.0f, -1.0f, 0.0f);
// Counts triggered projectiles, not effect passes: one that runs its effect three times adds 1.
unsigned int g_uTriggered = 0;
constexpr unsigned int kuRockDamageType = Tolva_GetHashID("Rock");
// A projectile of this item category that strikes an actor without damaging
// it is heard whizzing past (a rock).
constexpr unsigned int kuWhizzingCategory = 16;
} // namespace ZT_ServerProjectile_GenericProjectile_Local

unsigned int ZT_ServerProjectile_GenericProjectile::GetNumTriggered() { return ZT_ServerProjectile_GenericProjectile_Local::g_uTriggered; }

void ZT_ServerProjectile_GenericProjectile::Update()
{
    using namespace ZT_ServerProjectile_GenericProjectile_Local;
    ZT_ServerEntity_Projectile::Update();
    if (!m_pxData)
        return;
    float const fDt = Tolva_Timers::GetGameTime();
    // Facing is set before collisions are handled, because an impact may put the body to sleep or
    // leave it stuck.
    AlignToVelocity();
    HandleCollisions();
    Tolva_Physics_Object* pxBody = GetPhysicsObject();
    // A projectile without a body counts as at rest; otherwise a disarmed one in that state would
    // never be removed.
    bool const bAtRest = !pxBody || pxBody->IsAsleep();
    // Clearing bits that are already clear changes nothing, so this can repeat every update. A
    // mask of 0xFFF, for example, becomes 0x6F9.
    if (pxBody && pxBody->IsAsleep())
        pxBody->SetCollisionGroupsToCollideWith(pxBody->GetCollisionGroupsToCollideWith() & ~kuSleepingGroups);
    if (m_xFuse.IsDisarmed())
    {
        if (bAtRest)
            HandleDisarmedAtRest();
        // A disarmed projectile stops here: no fuse step, no trigger at zero health and no thrust.
        return;
    }
    // Read after the collisions, so it includes any speed limit that an impact has just applied.
    // The fuse gets its vertical part.
    Tolva_Vector_3 const xVelocity = GetVelocity();
    Carry(m_xFuse.Step(*m_pxData, fDt, xVelocity.y, bAtRest));
    // Catches health that reached zero by a way other than OnApplyDamage. Trigger itself refuses a
    // second run, so a projectile that has already gone off is not affected.
    if (!IsDestroyed() && GetHealth() <= 0.0f)
        Trigger();
    m_xPreviousVelocity = xVelocity;
    pxBody = GetPhysicsObject();
    if (m_pxData->m_fThrust != 0.0f && m_fThrustTimeLeft > 0.0f && pxBody && !IsDestroyed())
    {
        // Thrust is a force, so it is multiplied by the time step to give an impulse. With a
        // thrust of 8 and a step of 0.125 each update adds 1.0, and a thrust time of 0.25 lasts
        // two updates.
        pxBody->ApplyImpulse(m_xLaunchDirection * (m_pxData->m_fThrust * fDt), true);
        m_fThrustTimeLeft -= fDt;
    }
}

void ZT_ServerProjectile_GenericProjectile::Carry(ZT_ServerProjectile_Fuse::EAction eAction)
{
    // While the world is being torn down nothing may trigger, since effects could create new
    // entities in the middle of it.
    if (IsDestroyed() || Tolva_Entity_System::IsCurrentlyDestroyingAllEntities())
        return;
    if (eAction == ZT_ServerProjectile_Fuse::ACTION_TRIGGER)
        Trigger();
    else if (eAction == ZT_ServerProjectile_Fuse::ACTION_DESTROY)
        SetThisAndClientsAsDestroyed();
}

void ZT_ServerProjectile_GenericProjectile::AlignToVelocity()
{
    Tolva_Physics_Object* pxBody = GetPhysicsObject();
    // The data is read unchecked here; Update, the caller, has already returned if there is none.
    // A disarmed projectile is left to tumble freely.
    if (!pxBody || !m_pxData->IsAlignToVelocity() || m_xFuse.IsDisarmed())
        return;
    Tolva_Vector_3 const xVelocity = GetVelocity();
    // Compares squared speeds, so the limit of 0.1 is a speed of about 0.32. Below that the
    // direction is too unsteady to face along. Written as a negated test, it also returns for a
    // NaN velocity.
    if (!(xVelocity.MagnitudeSqd() > kfAlignSpeedSqd))
        return;
    Tolva_Matrix_3x3 xFacing;
    Tolva_Maths::OrientationFromDirection(xFacing, m_pxData->IsReverseAlignment() ? -xVelocity : xVelocity);
    pxBody->SetOrientation(xFacing, false);
}

void ZT_ServerProjectile_GenericProjectile::HandleCollisions()
{
    using namespace ZT_ServerProjectile_GenericProjectile_Local;
    Tolva_Physics_Object const* pxBody = GetPhysicsObject();
    if (GetParentGuid() != 999 || !pxBody || pxBody->IsAsleep())
        return;
    bool bHandled = false;
    // The call stands left of the "or" so that it runs for every report; the other way round, the
    // first handled impact would suppress the rest. An impact can trigger the projectile, so the
    // loop ends once it is destroyed.
    for (auto const* pxReport = pxBody->GetEnvironmentCollisionReportList(); pxReport && !IsDestroyed(); pxReport = pxReport->pxNext)
        bHandled = OnImpact(Tolva_Vector_3(pxReport->xNormal.x, pxReport->xNormal.y, pxReport->xNormal.z), true) || bHandled;
    for (auto const* pxReport = pxBody->GetObjectCollisionReportList(); pxReport && !IsDestroyed(); pxReport = pxReport->pxNext)
        bHandled = OnPhysicsImpact(pxReport->uAssociatedEntityGuid, pxReport->iHandle) || bHandled;
    // The body knows it hit something but no report was handled, for example because the object's
    // handle led to no body. It is then treated as a hit on level ground.
    if (!bHandled && !IsDestroyed() && pxBody->HasHitSomething())
        OnImpact(kxUp, true);
}

bool ZT_ServerProjectile_GenericProjectile::OnImpact(Tolva_Vector_3 const& xNormal, bool bFromEnvironment)
{
    if (!m_pxData)
        return false;
    m_xImpactNormal = xNormal;
    m_fLastImpactTime = Tolva_Timers::GetServerAbsoluteTime();
    Tolva_Physics_Object* pxBody = GetPhysicsObject();
    if (bFromEnvironment && !m_bStuck && pxBody)
    {
        // Only the first contact with the environment sticks. A projectile that doesn't stick has
        // its speed limited by the data instead. Object hits skip both, as OnPhysicsImpact has its
        // own sticking.
        if (m_pxData->IsStickOnImpact())
            StickToEnvironment();
        else
            pxBody->SetLinVelocity(ZT_ServerProjectile_Impact::ClampSpeed(GetVelocity(), m_pxData->m_fMaxImpactSpeed));
    }
    // The fuse is told last, so an effect it sets off sees the new normal, impact time and stuck
    // state. The impact message still goes out if that destroys the projectile.
    Carry(m_xFuse.OnImpact(*m_pxData));
    SendToClients(kusMsgImpact);
    return true;
}

bool ZT_ServerProjectile_GenericProjectile::OnPhysicsImpact(unsigned int uGuid, int iRigidBodyHandle)
{
    Tolva_Physics_Object const* pxOther = Tolva_Physics_Object::GetPointer(iRigidBodyHandle);
    // Returning false leaves the report unhandled, which lets HandleCollisions fall back to its
    // plain impact.
    if (uGuid == ZT_ServerProjectile_Impact::kuNoGuid || !m_pxData || !pxOther)
        return false;
    ZT_ServerEntity_PhysicalObject const* pxHit = ZT_ServerEntity_PhysicalObject::Find(uGuid);
    int iBone = -1;
    // Sticking comes before the damage because it finds the bone, which the direct hit then
    // carries. The bone stays -1 if nothing was stuck to.
    if (m_pxData->IsStickToEntities() && !m_bStuck)
    {
        if (pxHit)
            iBone = StickToHitEntity(*pxHit);
        else if (ZT_ClientEntity_Container const* const pxContainer = ZT_ClientEntity_Container::Find(uGuid))
            iBone = StickToHitContainer(*pxContainer, iRigidBodyHandle);
    }
    // A refused hit falls through to the whizz test, so an actor can hear the projectile both when
    // it does no impact damage and when m_xDirectHits turns this hit down.
    if (GetImpactDamageType() != 0 && m_xDirectHits.Take(uGuid))
        SendDirectHit(uGuid, iRigidBodyHandle, iBone);
    else if (IsWhizzingPast(uGuid))
        ZT_Projectile_Neighbours::Get().RegisterWhizzBy(GetOwnerGuid(), uGuid);
    // Object reports are used without a normal, so the direction from the other body's position to
    // the projectile takes its place. An offset of (3, 0, 4) gives (0.6, 0, 0.8).
    Tolva_Vector_3 const xAway = (GetPosition() - pxOther->GetPosition()).GetNormalised();
    return OnImpact(xAway, false);
}

void ZT_ServerProjectile_GenericProjectile::FillDirectHit(ZT_EntityDamage_RequestVictim& rxHit, unsigned int uVictimGuid, int iBone,
                                                          int iContainerPart, unsigned int uTicket) const
{
    float const fResistance = ZT_EntityDamage_RequestVictim::GetDamageResistanceForEntity(uVictimGuid, GetImpactDamageType(), 0);
    rxHit.m_uDamageTypeHash = GetImpactDamageType();
    rxHit.m_uItemHash = m_uLauncherItemHash ? m_uLauncherItemHash : GetBlueprintHash();
    rxHit.m_uSourceGuid = GetGuid();
    rxHit.m_uInstigatorGuid = GetOwnerGuid();
    rxHit.m_uAttackID = uTicket;
    // A multiplier of 0.5, an impact damage of 40 and a resistance factor of 0.5 give 10. The
    // impulse below uses the multiplier but not the resistance, so a resistant victim is still
    // pushed in full.
    rxHit.m_fDamage = GetDamageMultiplier() * m_pxData->m_fImpactDamage * fResistance;
    rxHit.m_uVictimGuid = uVictimGuid;
    rxHit.m_xPosition = GetPosition();
    rxHit.m_xDirection = GetVelocity().GetNormalised();
    rxHit.m_fImpulse = m_pxData->m_fImpactDamageSecondary * GetDamageMultiplier();
    rxHit.m_iHitElement = iBone;
    rxHit.m_iAttachment = iContainerPart;
}

void ZT_ServerProjectile_GenericProjectile::SendDirectHit(unsigned int uVictimGuid, int iRigidBodyHandle, int iBone)
{
    ZT_Projectile_Neighbours& rxNeighbours = ZT_Projectile_Neighbours::Get();
    // One ticket goes into both the damage request and the attack record, which ties the hit to
    // the attack it came from.
    unsigned int const uTicket = ZT_MessageBuffer::TakeShotTicket(false);
    ZT_EntityDamage_RequestVictim xHit;
    FillDirectHit(xHit, uVictimGuid, iBone, rxNeighbours.FindContainerPart(uVictimGuid, iRigidBodyHandle), uTicket);
    // A thrown rock's hit is an attack of its owner's.
    if (xHit.m_uDamageTypeHash == ZT_ServerProjectile_GenericProjectile_Local::kuRockDamageType)
    {
        ZT_StatTracker::AttackRecord xAttack;
        xAttack.m_uShot = uTicket;
        xAttack.m_uAttackerGuid = GetOwnerGuid();
        xAttack.m_uItemHash = xHit.m_uItemHash;
        ZT_StatTracker::RecordAttack(xAttack);
    }
    rxNeighbours.SendDirectHit(*this, xHit);
}

bool ZT_ServerProjectile_GenericProjectile::IsWhizzingPast(unsigned int uGuid) const
{
    using namespace ZT_ServerProjectile_GenericProjectile_Local;
    // The item type is looked up only when the guid belongs to an actor, so a null type covers
    // both a non-actor and an unknown item.
    ZT_ItemType const* const pxType = ZT_ServerEntity_Actor::FindActor(uGuid) ? ZT_ItemTypeStore::GetItemType(GetBlueprintHash()) : nullptr;
    return pxType && static_cast<unsigned int>(pxType->GetCategory()) == kuWhizzingCategory;
}

void ZT_ServerProjectile_GenericProjectile::TriggerOrStartTriggerTimer(float fTime)
{
    if (m_pxData)
        Carry(m_xFuse.Start(fTime));
}

void ZT_ServerProjectile_GenericProjectile::Trigger()
{
    // Disarmed and already triggered projectiles stop here, so callers needn't check for either.
    if (!m_pxData || m_xFuse.IsDisarmed() || m_xFuse.IsTriggered())
        return;
    ++ZT_ServerProjectile_GenericProjectile_Local::g_uTriggered;
    unsigned int const uPasses =
        ZT_ServerProjectile_Fuse::TriggerPasses(Tolva_Random::s_xSharedGenerator, m_pxData->m_uMinTriggerCount, m_pxData->m_uMaxTriggerCount);
    for (unsigned int u = 0; u < uPasses; ++u)
    {
        // Marked before the effect runs: if the effect's own damage comes back to this projectile,
        // the nested Trigger call returns at once instead of starting over.
        m_xFuse.SetTriggered();
        RunEffect();
    }
    ZT_GenericProjectileData::ETriggerEffect const eEffect = m_pxData->GetTriggerEffect();
    // (An explosion replayed by the bullet camera is removed by the replay.)
    if ((eEffect == ZT_GenericProjectileData::TRIGGER_EFFECT_EXPLODE || eEffect == ZT_GenericProjectileData::TRIGGER_EFFECT_TRAP ||
         eEffect == ZT_GenericProjectileData::TRIGGER_EFFECT_SUB_PROJECTILE) &&
        !m_bRemovalBuffered && !IsDestroyed())
        SetThisAndClientsAsDestroyed();
    // A strike that keeps no fuse leaves nothing to wait for.
    if (eEffect == ZT_GenericProjectileData::TRIGGER_EFFECT_ARTILLERY && uPasses && !(m_xFuse.GetTimer() > 0.0f))
        SetThisAndClientsAsDestroyed();
    // Sent after the removal above, so clients are told of the trigger even when the projectile is
    // already marked destroyed.
    if (m_pxData->m_uTriggeredTrailPFXHash)
        SendToClients(kusMsgTriggered);
}

void ZT_ServerProjectile_GenericProjectile::RunEffect()
{
    // Only runs the effect, since it may be called several times for one trigger. Removal is left
    // to Trigger, after the last pass.
    switch (m_pxData->GetTriggerEffect())
    {
    case ZT_GenericProjectileData::TRIGGER_EFFECT_EXPLODE:
        Explode();
        break;
    case ZT_GenericProjectileData::TRIGGER_EFFECT_TRAP:
        SpawnTrap();
        break;
    case ZT_GenericProjectileData::TRIGGER_EFFECT_SUB_PROJECTILE:
        SpawnProjectile();
        break;
    case ZT_GenericProjectileData::TRIGGER_EFFECT_ARTILLERY:
        SpawnArtilleryStrike();
        break;
    case ZT_GenericProjectileData::TRIGGER_EFFECT_NONE:
        break;
    }
}

void ZT_ServerProjectile_GenericProjectile::HandleDisarmedAtRest()
{
    if (IsDestroyed())
        return;
    // Marking it destroyed, together with the test above, keeps a later update from leaving a
    // second pickup. Position and orientation can still be read, as the object itself still
    // exists.
    SetThisAndClientsAsDestroyed();
    if (m_pxData->m_uRestPickupBlueprintHash)
        ZT_Projectile_Neighbours::Get().CreateRestPickup(m_pxData->m_uRestPickupBlueprintHash, GetPosition(), GetOrientation());
}

void ZT_ServerProjectile_GenericProjectile::SetDisarmed(bool bDisarmed)
{
    m_xFuse.SetDisarmed(bDisarmed);
    if (Tolva_Physics_Object* pxBody = GetPhysicsObject())
    {
        pxBody->SetIgnoreDynamicObjects(true);
        pxBody->SetIgnoreExternalControlObjects(true);
        pxBody->SetGravityScale(1.0f);
    }
}

void ZT_ServerProjectile_GenericProjectile::StickToEnvironment()
{
    // Sleeping holds the body in place. HandleCollisions then ignores it, and Update counts it as
    // at rest.
    if (Tolva_Physics_Object* pxBody = GetPhysicsObject())
        pxBody->Sleep();
    m_bStuck = true;
}

void ZT_ServerProjectile_GenericProjectile::OnApplyDamage(ZT_EntityDamage_ApplyToEntity const& rxDamage)
{
    if (GetHealth() > 0.0f || IsDestroyed())
        return;
    // The owner is changed before Trigger so that whatever the effect does is credited to the
    // attacker. When no instigator is named, the damage's source takes the credit.
    SetOwnerGuid(rxDamage.m_uInstigatorGuid != ZT_EntityDamage::kuNoGuid ? rxDamage.m_uInstigatorGuid : rxDamage.m_uSourceGuid);
    m_uShotTicket = rxDamage.m_uAttackID;
    Trigger();
    if (!IsDestroyed()) // the trigger's effect may have removed it already
        SetThisAndClientsAsDestroyed();
}
