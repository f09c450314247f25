// The projectile instance: the launch read from the item in hand, and its
// processing: on the server the projectile is created, on a master client a
// firearm spends its round.
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Maths.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Message_CreateGenericProjectile.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_GenericProjectile.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance_Projectile_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance_Use_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ArcAngles.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Physics_MovementQuery.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

namespace ZT_ItemInstance_Projectile_Local
{
namespace
{
// A launch or throw goes through here in two stages. ReadFromActiveItem, on the sending side,
// turns the item's aim, ammunition and arc into the instance's data. DoProcess then creates the
// projectile from that data on the server and spends the round or item, while a master client
// spends its own round and reports the use. Launchers take their start from the data, throws from
// the server's owner. World queries go through s_pxNeighbours.
ZT_ItemInstance_Projectile_Neighbours const s_xDefault;
ZT_ItemInstance_Projectile_Neighbours const* s_pxNeighbours = &s_xDefault;

// The brain's answer when it has no best threat.
constexpr unsigned int kuNoGuid = 999;
// The apex handed to the arc when the item has neither ammunition nor a throwable part.
constexpr float kfNoThrowableApex = 50.0f;
constexpr unsigned int kuMarkerFiring = 0xF650EB61u;
constexpr unsigned int kuMarkerHandRight = 0xB7026CA2u;
constexpr uint16_t kusSweepIgnoreFlags = 0x8044;
// How far from its owner's server place a launcher's shot may start: the
// muzzle is within a body's reach, the rest is the owner's walk while the
// instance travels.
constexpr float kfLaunchReach = 5.0f;

// The reference to an array of four lets the compiler reject a buffer of another size. The order
// is x, y, z, w.
void StoreQuat(Tolva_Quat const& xQuat, float (&afOut)[4])
{
    afOut[0] = xQuat.x;
    afOut[1] = xQuat.y;
    afOut[2] = xQuat.z;
    afOut[3] = xQuat.w;
}

void Store(Tolva_Vector_3 const& rxV, float (&afOut)[3])
{
    afOut[0] = rxV.x;
    afOut[1] = rxV.y;
    afOut[2] = rxV.z;
}

// The ammunition a launch fires: the type's own default with its forcing
// switch, else the firearm part's current one; none without a firearm.
ZT_AmmoType const* LaunchAmmo(ZT_ActiveType_Firearm const* pxFirearmType, ZT_ActiveItem_Firearm const* pxFirearm)
{
    if (!pxFirearmType)
        return nullptr;
    if (pxFirearmType->HasFlag(ZT_ActiveType_Firearm::FLAG_FORCE_DEFAULT_AMMO))
        return pxFirearmType->m_pxDefaultAmmo;
    // Without a firearm part the first ammunition type, index 0, is taken.
    return pxFirearmType->AmmoType(pxFirearm ? pxFirearm->CurrentAmmoTypeIndex() : 0u);
}

// Where the launch points before the spawn values.
Tolva_Vector_3 LaunchAim(ZT_ActiveItem& rxItem, ZT_ActiveType_Firearm const* pxFirearmType, ZT_ActiveItem_Firearm* pxFirearm)
{
    ZT_ActiveItem_Holder const* pxHolder = rxItem.GetHolder();
    // Remains the aim when there is no holder or the muzzle marker cannot be read.
    Tolva_Vector_3 xAim(0.0f, 0.0f, 1.0f);
    // Throws and firearms without their item part also take the adjusted aim, so the branches
    // below can rely on both pointers.
    if (!pxFirearmType || !pxFirearm || pxFirearmType->HasFlag(ZT_ActiveType_Firearm::FLAG_ADJUSTED_AIM))
    {
        if (pxHolder)
            pxHolder->ReadAdjustedAimDirection(xAim);
    }
    else if (pxFirearmType->HasFlag(ZT_ActiveType_Firearm::FLAG_MUZZLE_FORWARD))
    {
        Tolva_Vector_3 xAt;
        Tolva_Matrix_3x3 xMarker;
        unsigned int const uMarker = pxFirearmType->GetHash(ZT_ActiveType_Firearm::H_MARKER_MUZZLE);
        // Column 2 of the marker's matrix is its forward axis.
        if (pxHolder && pxHolder->GetMarkerPositionFromPercept(rxItem, uMarker, xAt, xMarker))
            xAim = xMarker.GetColumn(2);
    }
    else if (pxHolder)
        pxHolder->GetOwnerAimDirection(xAim);
    // Applied last, so it scatters whichever aim was chosen above. Throws have no firearm part and
    // get no spread.
    if (pxFirearm && pxFirearm->GetEffectiveSpread() > 0.0f)
        xAim = pxFirearm->OffsetBySpread(xAim);
    return xAim;
}
} // namespace
} // namespace ZT_ItemInstance_Projectile_Local

// Null brings back the default. The object is not copied, so it must outlive its use here.
void ZT_ItemInstance_Projectile::SetNeighbours(ZT_ItemInstance_Projectile_Neighbours const* pxNeighbours)
{
    using namespace ZT_ItemInstance_Projectile_Local;
    s_pxNeighbours = pxNeighbours ? pxNeighbours : &s_xDefault;
}

// Fills m_xData for sending. The aim comes first, then gravity and apex, then the spawn values
// that need all three; an AI owner's aim is corrected after that.
void ZT_ItemInstance_Projectile::ReadFromActiveItem(ZT_ActiveItem& rxItem, bool bSending)
{
    using namespace ZT_ItemInstance_Projectile_Local;
    ZT_ItemInstance::ReadFromActiveItem(rxItem, bSending);
    ZT_ActiveType const* pxType = rxItem.CurrentActiveType();
    Tolva_Vector_3 xOwnerAt;
    bool bAI = false;
    // The base part has been read by now. When not sending, or without a client actor for the
    // owner, the launch data is left as it was.
    if (!pxType || !bSending || !s_pxNeighbours->OwnerClientActor(GetOwnerGuid(), xOwnerAt, bAI))
        return;
    ZT_ActiveType_Firearm const* pxFirearmType = pxType->GetFirearm();
    ZT_ActiveItem_Firearm* pxFirearm = pxFirearmType ? rxItem.GetFirearm() : nullptr;
    ZT_AmmoType const* pxAmmo = LaunchAmmo(pxFirearmType, pxFirearm);
    Data& d = m_xData;
    // Tells the server to put the quick throw speed in place of the launch's forward speed.
    d.m_ucThrowRelease = rxItem.GetState() == ZT_ITEMSTATE_THROW_QUICK;
    Tolva_Vector_3 xAim = LaunchAim(rxItem, pxFirearmType, pxFirearm);

    ZT_ActiveType_Throwable const* pxThrowable = pxType->GetThrowable();
    float fGravity = s_pxNeighbours->GravityScalar();
    float fApex = kfNoThrowableApex;
    Tolva_Vector_3 xTarget;
    ZT_ActiveItem_Holder const* pxHolder = rxItem.GetHolder();
    if (pxAmmo)
    {
        // Ammunition replaces the world's gravity outright, while a throwable scales it: a scalar
        // of 1 with a factor of 0.5 gives 0.5.
        fGravity = pxAmmo->GetModifier(ZT_AmmoType::MODIFIER_GRAVITY);
        fApex = pxAmmo->GetApexHeight();
    }
    else if (pxThrowable)
    {
        fGravity *= pxType->GetLaunch().m_fGravityFactor;
        fApex = pxThrowable->m_fApexHeight;
        // An AI with a known target gets an apex fitted to the distance between them instead of
        // the type's fixed one.
        if (bAI && pxHolder && pxHolder->GetProjectileTarget(xTarget))
        {
            float afFrom[3], afTo[3];
            Store(xOwnerAt, afFrom);
            Store(xTarget, afTo);
            fApex = pxThrowable->GetScaledApexHeight(afFrom, afTo);
        }
    }
    // True only for a firearm that takes its aim from the owner, the last branch of LaunchAim.
    bool const bFirearmAim = pxFirearmType && !pxFirearmType->HasFlag(ZT_ActiveType_Firearm::FLAG_MUZZLE_FORWARD) &&
                             !pxFirearmType->HasFlag(ZT_ActiveType_Firearm::FLAG_ADJUSTED_AIM);
    Tolva_Matrix_3x3 xOrientation = ZT_ArcAngles::OrientationOfDirection(xAim);
    // The owner's position is the start handed to ProjectileSpawnValues; the launch position is
    // settled afterwards.
    d.m_xLaunchPosition = xOwnerAt;
    rxItem.ProjectileSpawnValues(fGravity, fApex, d.m_xLaunchPosition, xOrientation, d.m_xSpawnPosition, d.m_xSpawnOrientation,
                                 d.m_xLaunchVelocity, bFirearmAim);
    // Only a player's launcher with adjusted aim, and without the launch-from-actor flag, starts
    // at the arc's own position. Every other case starts at the owner, whatever the call above
    // left in the field.
    if (rxItem.IsPlayerOwned() && GetCategory() == ZT_ITEMCATEGORY_PROJECTILE_LAUNCHER && pxFirearmType &&
        pxFirearmType->HasFlag(ZT_ActiveType_Firearm::FLAG_ADJUSTED_AIM) &&
        !pxFirearmType->HasFlag(ZT_ActiveType_Firearm::FLAG_LAUNCH_FROM_ACTOR))
        d.m_xLaunchPosition = rxItem.GetArcLaunchPosition();
    else
        d.m_xLaunchPosition = xOwnerAt;
    if (bAI)
    {
        // An AI's projectile is shown from the launch position with no turn, replacing the spawn
        // values worked out above. The launch velocity is kept.
        d.m_xSpawnPosition = d.m_xLaunchPosition;
        d.m_xSpawnOrientation = Tolva_Quat();
        Tolva_Vector_3 xAt;
        // A target exactly at the launch position has no direction and cannot be normalised, so
        // the earlier aim stays, as it does without a threat.
        if (s_pxNeighbours->AITargetPosition(GetOwnerGuid(), xAt) && (xAt - d.m_xLaunchPosition).MagnitudeSqd() > 0.0f)
            xAim = (xAt - d.m_xLaunchPosition).GetNormalised();
        // Rebuilt even if the aim did not change, so that the orientation stored below belongs to
        // the aim stored with it.
        xOrientation = ZT_ArcAngles::OrientationOfDirection(xAim);
    }
    d.m_xAimDirection = xAim;
    d.m_xLaunchOrientation = Tolva_Quat(xOrientation);
    // A throw sends its own item type, but the server takes that type from the item again.
    d.m_uProjectileType = pxAmmo ? pxAmmo->GetTypeID() : rxItem.GetTypeID();
}

// On the server, false means no owner, a refused start or no projectile. In the first two cases
// nothing is spent; in the last the round or item is already gone.
bool ZT_ItemInstance_Projectile::DoProcess()
{
    using namespace ZT_ItemInstance_Projectile_Local;
    ZT_ActiveItem* pxItem = GetItem();
    ZT_ActiveType const* pxType = GetActiveType();
    if (!pxItem || !pxType)
        return true;
    ZT_ActiveItem_Firearm* pxFirearm = pxType->GetFirearm() ? pxItem->GetFirearm() : nullptr;
    if (!pxItem->IsServer())
    {
        if (pxItem->IsMaster())
        {
            // The client counts down its own copy's round here and the server counts its own at
            // the end. A thrown item is used up by the server branch alone.
            if (pxFirearm)
                pxFirearm->UseUpAmmo(1);
            s_pxNeighbours->ReportItemUsed(pxType->GetTypeID());
        }
        return true;
    }
    ZT_ServerEntity_PhysicalObject const* pxOwner = ZT_ServerEntity_PhysicalObject::Find(GetOwnerGuid());
    if (!pxOwner)
        return false;
    // The test below is a negated "at most", so a NaN distance fails as well. A start 4 away gives
    // 16 against 25 and passes; 6 away gives 36 and is refused.
    bool const bLauncher = GetCategory() == ZT_ITEMCATEGORY_PROJECTILE_LAUNCHER;
    // A launcher starts where the client says (a throw starts from the
    // owner): not farther than the reach, nor nowhere.
    if (bLauncher && !((m_xData.m_xLaunchPosition - pxOwner->GetPosition()).MagnitudeSqd() <= kfLaunchReach * kfLaunchReach))
    {
        Tolva_CommandConsole::Printf("Projectile instance of %u refused: launched farther from its owner than it can reach\n", GetOwnerGuid());
        return false;
    }
    ZT_Message_CreateGenericProjectile xRequest;
    // The client's values come first; the throw branch below replaces the position and type, and
    // for a quick throw the velocity too.
    xRequest.m_xPosition = m_xData.m_xLaunchPosition;
    xRequest.m_xVelocity = m_xData.m_xLaunchVelocity;
    xRequest.m_uBlueprintHash = m_xData.m_uProjectileType;
    if (bLauncher)
    {
        // A launch from behind a wall starts at the wall.
        Tolva_Vector_3 xHit;
        if (s_pxNeighbours->LauncherBlocked(GetOwnerGuid(), xRequest.m_xPosition, xHit))
            xRequest.m_xPosition = xHit;
        // Set for launchers alone; a throw leaves the field at its initial value.
        xRequest.m_uLauncherItemHash = GetMessage().m_uItemHash;
    }
    else
    {
        Tolva_Vector_3 xOffset;
        // The offset is in the owner's own axes, so it is turned by the owner's orientation before
        // it is added to the position.
        pxItem->LaunchPositionFromStance(pxType->GetLaunch(), xOffset);
        xRequest.m_xPosition = pxOwner->GetPosition() + pxOwner->GetOrientation() * xOffset;
        // Taken from the server's item, so the type named in the instance's data plays no part in
        // a throw.
        xRequest.m_uBlueprintHash = pxType->GetTypeID();
        if (m_xData.m_ucThrowRelease)
        {
            ZT_ActiveType_Throwable const* pxThrowable = pxType->GetThrowable();
            float const fSpeed = pxThrowable ? pxThrowable->m_fQuickThrowVelocity : 0.0f;
            Tolva_Vector_3 const& xV = m_xData.m_xLaunchVelocity;
            Tolva_Matrix_3x3 xLaunch;
            // The orientation comes from the instance's data, so it is brought to unit length
            // before it becomes a matrix.
            m_xData.m_xLaunchOrientation.GetNormalised().ToMatrix(xLaunch);
            // With a quick speed of 12, a velocity of (0, 2, 9) becomes (0, 2, 12) along the
            // launch axes and is then turned into the world's.
            xRequest.m_xVelocity = fSpeed != 0.0f ? xLaunch * Tolva_Vector_3(xV.x, xV.y, fSpeed) : Tolva_Vector_3(xV.x, xV.y, 0.0f);
        }
    }
    // The visual start is kept apart from the position above: the projectile can be seen leaving
    // the hand or muzzle while it moves from the checked start.
    xRequest.m_xVisualStartPosition = m_xData.m_xSpawnPosition;
    StoreQuat(m_xData.m_xLaunchOrientation, xRequest.m_afOrientation);
    StoreQuat(m_xData.m_xSpawnOrientation, xRequest.m_afVisualOrientation);
    xRequest.m_bLaunchNow = true;
    ZT_ServerProjectile_GenericProjectile* pxMade =
        ZT_ServerProjectile_GenericProjectile::Create(xRequest, GetOwnerGuid(), IsPlayerOwned(), true);
    if (pxMade)
    {
        // Needs the created projectile's guid and body, so it can only follow Create.
        if (IsPlayerOwned())
            s_pxNeighbours->SweepFromOwnerEyes(GetOwnerGuid(), pxMade->GetGuid());
        // The same slot that a trap placement reads for its chain partner; a projectile's guid
        // there does not pass as a waiting trap.
        if (ZT_ActiveItem_Holder* pxHolder = pxItem->GetHolder())
            pxHolder->SetLastCreatedEntityGuid(pxMade->GetGuid());
    }
    // The round or the item goes whether or not a projectile was made.
    if (pxFirearm)
        pxFirearm->UseUpAmmo(1);
    else
        pxItem->UseUpItem();
    return pxMade != nullptr;
}

// ---------------------------------------------------------------------------
// The default neighbours

bool ZT_ItemInstance_Projectile_Neighbours::OwnerClientActor(unsigned int uOwnerGuid, Tolva_Vector_3& rxPosition, bool& rbAI) const
{
    // Without an actor both outputs are left alone, and ReadFromActiveItem stops before it uses
    // them.
    ZT_ClientEntity_Actor const* pxActor = ZT_ClientEntity_Actor::GetList().FindEntity(uOwnerGuid, true);
    if (!pxActor)
        return false;
    rxPosition = pxActor->GetCurrentPosition();
    rbAI = pxActor->IsAIActor();
    return true;
}

bool ZT_ItemInstance_Projectile_Neighbours::AITargetPosition(unsigned int uOwnerGuid, Tolva_Vector_3& rxAt) const
{
    using namespace ZT_ItemInstance_Projectile_Local;
    // The brain belongs to the server actor, so on a machine without that actor the result is
    // false and the launch keeps its first aim.
    ZT_ServerEntity_PhysicalObject const* pxObject = ZT_ServerEntity_PhysicalObject::Find(uOwnerGuid);
    ZT_ServerEntity_Actor const* pxActor = pxObject ? pxObject->GetAIActor() : nullptr;
    Kovo_Project_Brain* pxBrain = pxActor ? pxActor->GetProjectBrain() : nullptr;
    if (!pxBrain || pxBrain->GetBestThreatGuid(true) == kuNoGuid)
        return false;
    // Asked with the same argument as the guid check, so both answers concern the same choice of
    // threat.
    rxAt = pxBrain->GetBestThreatPosition(true);
    return true;
}

void ZT_ItemInstance_Projectile_Neighbours::ReportItemUsed(unsigned int uItemType) const { ZT_ReportItemUsed(uItemType); }

float ZT_ItemInstance_Projectile_Neighbours::GravityScalar() const { return Tolva_Physics_System::GetPhysicsGravityScalar(); }

bool ZT_ItemInstance_Projectile_Neighbours::LauncherBlocked(unsigned int uOwnerGuid, Tolva_Vector_3 const& rxTo,
                                                            Tolva_Vector_3& rxHit) const
{
    using namespace ZT_ItemInstance_Projectile_Local;
    // The server actor's markers are its client half's.
    ZT_ClientEntity_PhysicalObject const* pxOwner = ZT_ClientEntity_PhysicalObject::Find(uOwnerGuid);
    Tolva_Vector_3 xFrom;
    // The right hand is tried only when the firing marker fails. With neither, nothing counts as
    // blocking and the launch position stands.
    if (!pxOwner || (!pxOwner->GetMarkerPosition(kuMarkerFiring, xFrom) && !pxOwner->GetMarkerPosition(kuMarkerHandRight, xFrom)))
        return false;
    Tolva_Vector_3 xAlong = rxTo - xFrom;
    float const fLength = xAlong.Magnitude();
    // Guards the division below; the negated form also catches a NaN length.
    if (!(fLength > 0.0f))
        return false;
    // Made a unit direction, so that the hit distance is in the same measure as fLength.
    xAlong = xAlong * (1.0f / fLength);
    Tolva_LOS_InputData xRay;
    xRay.Initialise(xFrom, xAlong, uOwnerGuid, fLength);
    Tolva_LOS_OutputData xOut;
    // The distance starts at the full length, so a hit at or beyond rxTo does not block.
    xOut.Reset(fLength);
    Tolva_LOS::TestAgainstEverything(&xRay, &xOut);
    if (!(xOut.fHitDistance < fLength))
        return false;
    // A ray 2 long that hits at 0.5 gives the point a quarter of the way along.
    rxHit = xFrom + xAlong * xOut.fHitDistance;
    return true;
}

// Keeps a projectile that was created beyond an obstacle close to the player from staying on the
// far side. A missing actor, body or eye marker leaves it where it was made.
void ZT_ItemInstance_Projectile_Neighbours::SweepFromOwnerEyes(unsigned int uOwnerGuid, unsigned int uProjectileGuid) const
{
    using namespace ZT_ItemInstance_Projectile_Local;
    ZT_ClientEntity_Actor const* pxActor = ZT_ClientEntity_Actor::GetList().FindEntity(uOwnerGuid, true);
    ZT_ServerProjectile_GenericProjectile* pxMade = ZT_ServerProjectile_GenericProjectile::Find(uProjectileGuid);
    Tolva_Physics_Object* pxBody = pxMade ? pxMade->GetPhysicsObject() : nullptr;
    Tolva_Vector_3 xEyes;
    if (!pxActor || !pxBody || !pxActor->GetMarkerPosition(ZT_ClientEntity_Actor::kuMarkerEyes, xEyes))
        return;
    Tolva_Bounding_Box const& rxBounds = pxBody->GetBroadphaseAABB();
    Tolva_OBB xBox;
    // Half the size on each axis: bounds from 1 to 1.4 give 0.2. The box's position is not used,
    // as the sweep has its own start.
    xBox.halfExtents = Tolva_AVector3((rxBounds.maxX - rxBounds.minX) * 0.5f, (rxBounds.maxY - rxBounds.minY) * 0.5f,
                                      (rxBounds.maxZ - rxBounds.minZ) * 0.5f);
    Tolva_Vector_3 const xAt = pxMade->GetPosition();
    // The second vector is the whole way from the eyes to the projectile, not a unit direction, so
    // the sweep ends where the projectile is.
    Tolva_Physics_MovementQuery xQuery(Tolva_AVector3(xEyes), Tolva_AVector3(xAt - xEyes), xBox,
                                       Tolva_Physics_MovementQuery::PMQ_PROXY_OBB, kusSweepIgnoreFlags, true, true, true, false,
                                       true, true, 0xFFFFFFFFu, 0xFFFFFFFFu);
    Tolva_Physics_Object const* pxOwnerBody = pxActor->GetOwnPhysicsObject();
    // The sweep starts at the owner's eyes, so the owner's own body would otherwise be the first
    // thing in its way.
    if (pxOwnerBody && pxOwnerBody->GetInstance())
        xQuery.SetHandleToIgnore(pxOwnerBody->GetInstanceHandle());
    Tolva_Physics_MovementQuery_Results const xResults(xQuery);
    Tolva_Vector_3 const xStop(xResults.m_xFinalPosition);
    // An unhindered sweep ends at xAt and the position is not set again.
    if (!(xStop == xAt))
        pxMade->SetPosition(xStop);
}
