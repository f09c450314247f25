/*
 * Follows each bullet of a player's shot, scores its kills, stores its nodes and decides at the
 * end whether a bullet camera shows it. SetupShot resets the shot's state; HandleNode judges each
 * node, stores it in m_axNodes and queues an instance; CompleteShot then reads the stored path for
 * whizz-by tests, struck parts, victim counts and the camera. Explosions and AI events use the
 * same buffer, but put a single made-up node in slot 0. Facts about the world come through
 * ZT_Ballistics_PlayerHit_Neighbours, whose default asks the client entities and which Set can
 * replace.
 */
#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_PlayerBulletNodeHandler.h"

#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ClientProjectile_GenericProjectile.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_GenericProjectileData.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_PlayerHit_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_DetailedLOSTest.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_Model.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_Score_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstanceFactory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Kinds.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------
// Neighbours: the default.

namespace
{
constexpr unsigned int kuBulletCamVictimType = 0xF6388455u;
// Both are parameters of the struck object's own blueprint: the first holds a camera hash, the
// second the hash of a blueprint of the victim type above.
constexpr unsigned int kuAIEventCamera = 0xDD09F3E8u;
constexpr unsigned int kuAIEventVictim = 0xAFE3E397u;
// Read from that victim blueprint. kuDefaultMarker stands in when the blueprint has no such
// parameter.
constexpr unsigned int kuMarkerPoint = 0x0E875596u;
constexpr unsigned int kuDefaultMarker = 0xE5A85D03u;
// A vehicle weak spot's blueprint (named by the vehicle blueprint under the
// spot's hash): its hit must land near a marker, which one, and how near.
constexpr unsigned int kuWeakSpotMarkerCheck = 0x37A78B84u;
constexpr unsigned int kuWeakSpotMarker = 0x05CBC1D5u; // "SpecificHitMarkerPoint"
constexpr unsigned int kuWeakSpotMarkerRadius = 0xBEB914F3u;
// The two belong together: DescribeWeakSpot looks up the state of one when the other is struck.
constexpr unsigned int kauPairedWeakSpots[2] = {0x55ECC479u, 0x4D155E0Au};
// A body part's box.
constexpr unsigned int kuPartLocation = Tolva_GetHashID("Location");
constexpr unsigned int kuScopeMarker = Tolva_GetHashID("Scope");
constexpr unsigned int kuPartExtentX = 0xF1543DD3u; // OBBXExtent
constexpr unsigned int kuPartExtentY = 0x263A7914u; // OBBYExtent
constexpr unsigned int kuPartExtentZ = 0x5B20B455u; // OBBZExtent
constexpr unsigned int kuPartShotLocation = Tolva_GetHashID("ShotLocation");
constexpr unsigned int kuPartIsolate = 0x7CFA60ABu; // isolate
ZT_Ballistics_PlayerHit_Neighbours s_xDefaultPlayerHitNeighbours;
ZT_Ballistics_PlayerHit_Neighbours* s_pxPlayerHitNeighbours = nullptr;
} // namespace

ZT_Ballistics_PlayerHit_Neighbours& ZT_Ballistics_PlayerHit_Neighbours::Get()
{
    return s_pxPlayerHitNeighbours ? *s_pxPlayerHitNeighbours : s_xDefaultPlayerHitNeighbours;
}

// The pointer is stored as it is and not owned, so it must stay valid until the next Set. Null
// brings the default back.
void ZT_Ballistics_PlayerHit_Neighbours::Set(ZT_Ballistics_PlayerHit_Neighbours* pxNeighbours)
{
    s_pxPlayerHitNeighbours = pxNeighbours;
}

// False means that the guid names neither a physical object nor a container. A container fills
// just three fields and the rest keep what rxOut came with, so a caller should pass a freshly
// reset victim, as the Describe helper does.
bool ZT_Ballistics_PlayerHit_Neighbours::DescribeVictim(unsigned int uGuid, unsigned int uShooterGuid, ZT_Ballistics_HitVictim& rxOut)
{
    ZT_ClientEntity_PhysicalObject const* const pxObject = ZT_ClientEntity_PhysicalObject::Find(uGuid);
    if (!pxObject)
    {
        ZT_ClientEntity_Container const* const pxContainer = ZT_ClientEntity_Container::Find(uGuid);
        if (!pxContainer)
            return false;
        rxOut.m_bContainer = true;
        rxOut.m_xPosition = pxContainer->GetCurrentPosition();
        rxOut.m_uEntityClass = pxContainer->GetClassID();
        return true;
    }
    ZT_ClientEntity_PhysicalObject const* const pxShooter = ZT_ClientEntity_PhysicalObject::Find(uShooterGuid);
    auto const* const pxActor = dynamic_cast<ZT_ClientEntity_Actor const*>(pxObject);
    rxOut.m_bPhysicalObject = true;
    rxOut.m_bActor = pxActor != nullptr;
    rxOut.m_bAIActor = pxObject->IsAIActor();
    rxOut.m_bPlayer = pxObject->IsPlayer();
    rxOut.m_fHealth = pxObject->GetHealth();
    rxOut.m_bScoreFlag = pxObject->HasState(1u << 2);
    rxOut.m_bDamageAllowed = pxObject->AlliegenceAllowsDamage(pxShooter);
    // A shooter that can't be found counts as being of another allegiance.
    rxOut.m_bOtherAllegiance = !pxShooter || pxShooter->GetAllegianceID() != pxObject->GetAllegianceID();
    rxOut.m_bIncapacitated = pxObject->IsIncapacitated();
    rxOut.m_xPosition = pxObject->GetCurrentPosition();
    rxOut.m_xVelocity = pxObject->GetCurrentVelocity();
    rxOut.m_bDoBulletCam = pxObject->GetDoBulletCam();
    rxOut.m_uBulletCamBlueprint = pxObject->GetBulletCamBlueprintHash();
    rxOut.m_uBulletCamSelector = pxObject->GetBulletCamSelectorBlueprintHash();
    rxOut.m_uEntityClass = pxObject->GetClassID();
    if (Tolva_Blueprint const* const pxBP = pxObject->GetBlueprint())
    {
        rxOut.m_fScore = pxBP->GetParameterAsFloat(Tolva_GetHashID("Score"), 0.0f);
        rxOut.m_uAIEventCamera = pxBP->GetParameterAsHash(kuAIEventCamera, 0);
        Tolva_Blueprint const* const pxVictimBP =
            Tolva_Blueprint_System::GetBlueprintByHashID(kuBulletCamVictimType, pxBP->GetParameterAsHash(kuAIEventVictim, 0));
        // Without a victim blueprint the marker is 0, which skips the lookup. The marker position
        // may be used only when m_bHasAIEventMarker is true.
        unsigned int const uMarker = pxVictimBP ? pxVictimBP->GetParameterAsHash(kuMarkerPoint, kuDefaultMarker) : 0;
        rxOut.m_bHasAIEventMarker = uMarker && pxObject->GetWorldSpaceMarkerPoint(uMarker, &rxOut.m_xAIEventMarker, nullptr);
    }
    rxOut.m_bSupportsWeakSpots = dynamic_cast<ZT_ClientEntity_Vehicle const*>(pxObject) != nullptr;
    if (pxActor)
    {
        rxOut.m_bAimingDownSights = pxActor->IsAimingDownSights(true);
        rxOut.m_bRagdoll = pxActor->IsRagdoll();
        DescribeActorIncapacitation(*pxActor, rxOut);
    }
    if (pxActor && pxActor->IsAIActor())
    {
        Tolva_Matrix_3x3 const xOrientation = pxActor->GetCurrentOrientation();
        // Starts at the actor's own position, so the move test still gets a sensible point if the
        // chest lookup leaves it unchanged.
        Tolva_Vector_3 xChest = pxActor->GetCurrentPosition();
        ZT_ClientEntity_Actor::GetApproximateChestPosition(pxActor, xOrientation, xChest);
        rxOut.m_bCanGoIncapacitated =
            ZT_Actor_MoveTestsHandler::CanAIGoIncapacitated(pxActor->GetCurrentPosition(), xChest, xOrientation.GetColumn(2));
    }
    return true;
}

// Describes the hit without applying it, so that IsDamageFatal can ask what the damage would do.
// Item and ammunition may both be null: their hashes are then 0 and m_bScoped is false.
void ZT_Ballistics_PlayerHit_Neighbours::MakeDamageRequest(unsigned int uVictim, unsigned int uFirer,
                                                           ZT_Ballistics_PathNodeExtended const& rxNode, float fDamage,
                                                           ZT_ActiveItem const* pxItem, ZT_AmmoType const* pxAmmoType,
                                                           ZT_EntityDamage_RequestVictim& rxOut)
{
    ZT_ActiveType const* const pxType = pxItem ? pxItem->GetActiveType() : nullptr;
    rxOut = ZT_EntityDamage_RequestVictim();
    rxOut.m_uDamageTypeHash = pxAmmoType ? pxAmmoType->GetImpactDamageType() : 0u;
    rxOut.m_uItemHash = pxType ? pxType->GetTypeID() : 0u;
    rxOut.m_uSourceGuid = uFirer;
    rxOut.m_bPlayerOwned = true;
    rxOut.m_uAttackID = rxNode.m_uShotTicket;
    rxOut.m_fDamage = fDamage;
    rxOut.m_uVictimGuid = uVictim;
    rxOut.m_xPosition = rxNode.m_xPosition;
    rxOut.m_xDirection = rxNode.m_xDirection;
    rxOut.m_xNormal = rxNode.m_xNormal;
    rxOut.m_uSurfaceTypeHash = rxNode.m_uSurfaceTypeHash;
    rxOut.m_iHitElement = rxNode.m_iBoneIndex;
    rxOut.m_iAttachment = rxNode.m_iAttachmentIndex;
    rxOut.m_bScoped = pxItem && pxItem->IsZoomed();
    rxOut.m_ucAttackType = ZT_ATTACK_TYPE_STANDARD;
    // The location is checked against the count before it is narrowed to a signed char; a value at
    // or past the count becomes ZT_SHOT_LOCATION_NONE.
    rxOut.m_cShotLocation = rxNode.m_ucShotLocation < ZT_SHOT_LOCATION_COUNT ? static_cast<signed char>(rxNode.m_ucShotLocation)
                                                                             : static_cast<signed char>(ZT_SHOT_LOCATION_NONE);
    rxOut.m_fShotDistance = rxNode.m_fDistance;
}

// A question only: the request is built and judged by the victim itself, which then stays as it
// was found here. A guid that finds no physical object gives false.
bool ZT_Ballistics_PlayerHit_Neighbours::IsDamageFatal(unsigned int uVictim, unsigned int uFirer, ZT_Ballistics_PathNodeExtended const& rxNode,
                                                       float fDamage, ZT_ActiveItem const* pxItem, ZT_AmmoType const* pxAmmoType)
{
    ZT_ClientEntity_PhysicalObject* const pxObject = ZT_ClientEntity_PhysicalObject::Find(uVictim);
    if (!pxObject)
        return false;
    ZT_EntityDamage_RequestVictim xRequest;
    MakeDamageRequest(uVictim, uFirer, rxNode, fDamage, pxItem, pxAmmoType, xRequest);
    return pxObject->IsDamageFatal(xRequest, false, false);
}

// The weak spot is the struck attachment: a client vehicle's weak-spot
// attachments go by their hash.
bool ZT_Ballistics_PlayerHit_Neighbours::DescribeWeakSpot(unsigned int uGuid, int iAttachment, ZT_Ballistics_WeakSpotFacts& rxOut)
{
    ZT_ClientEntity_Vehicle const* const pxVehicle = ZT_ClientEntity_Vehicle::Find(uGuid);
    if (!pxVehicle)
        return false;
    unsigned int const uHash = static_cast<unsigned int>(iAttachment);
    rxOut.m_uHash = uHash;
    rxOut.m_bVehicleAlive = pxVehicle->GetHealth() > 0.0f && !pxVehicle->IsDestroyed();
    // The sign is tested before the cast value is used, since an index of -1 would otherwise ask
    // for the hash 0xFFFFFFFF.
    rxOut.m_bExists = iAttachment >= 0 && pxVehicle->HasThisWeakSpot(uHash);
    // True says no more than that the guid is a vehicle. Callers must look at m_bExists, because
    // the fields below are not written when the vehicle lacks the spot.
    if (!rxOut.m_bExists)
        return true;
    rxOut.m_bDestroyed = pxVehicle->IsWeakSpotDestroyed(uHash);
    rxOut.m_fHealth = pxVehicle->GetWeakSpotHealth(uHash);
    // 1 - u picks the partner: a hit on entry 0 asks about entry 1, and the other way round. Spots
    // outside the pair leave the field alone.
    for (unsigned int u = 0; u < 2; ++u)
        if (uHash == kauPairedWeakSpots[u])
            rxOut.m_bPairedOtherDestroyed = pxVehicle->IsWeakSpotDestroyed(kauPairedWeakSpots[1 - u]);
    Tolva_Blueprint const* const pxBP = pxVehicle->GetBlueprint();
    unsigned int const uSpotBP = pxBP ? pxBP->GetParameterAsHash(uHash, 0) : 0u;
    Tolva_Blueprint const* const pxSpot = uSpotBP ? Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ClientEntity_Vehicle::kuBlueprintType, uSpotBP) : nullptr;
    unsigned int const uMarker = pxSpot && pxSpot->GetParameterAsBool(kuWeakSpotMarkerCheck, false) ? pxSpot->GetParameterAsHash(kuWeakSpotMarker, 0) : 0u;
    rxOut.m_bMarkerCheck = uMarker != 0 && pxVehicle->GetWorldSpaceMarkerPoint(uMarker, &rxOut.m_xMarkerPoint, nullptr);
    if (rxOut.m_bMarkerCheck)
    {
        // pxSpot needs no test here: m_bMarkerCheck requires a marker hash other than 0, and that
        // is read only from an existing spot blueprint.
        rxOut.m_fRadius = pxSpot->GetParameterAsFloat(kuWeakSpotMarkerRadius, 0.0f);
        rxOut.m_xVehiclePosition = pxVehicle->GetCurrentPosition();
        rxOut.m_bServerMessageHandler = Tolva_Network::GetProjectServerMessageHandler() != nullptr;
    }
    return true;
}

namespace ZT_PlayerHit_ContainerParts
{
namespace
{
// The collection's input state converts, at that health, into a destroyed
// state on some input.
bool IsDestroyedAtHealth(Tolva_ClientContainerInstance_Collection const& rxCollection, float fHealthPercent)
{
    static constexpr unsigned int kauDestroyedStates[2] = {0x766B9619u, 0x6E6212A9u};
    Tolva_Container_OutputState xOutput;
    // The conversion takes the collection's present input state but the health given by the
    // caller, so it can answer for a health the part doesn't have yet.
    rxCollection.GetCollectionDefinition().GetStateMachine().ConvertState(rxCollection.GetInputState().m_xState, fHealthPercent,
                                                                          xOutput);
    for (unsigned int u = 0; u < xOutput.GetCount(); ++u)
    {
        unsigned int const uState = xOutput.GetOutputStateHash(u);
        if (uState == kauDestroyedStates[0] || uState == kauDestroyedStates[1])
            return true;
    }
    return false;
}

bool IsListed(unsigned int const* puList, unsigned int uCount, unsigned int uGuid)
{
    return std::find(puList, puList + uCount, uGuid) != puList + uCount;
}
} // namespace
} // namespace ZT_PlayerHit_ContainerParts

// Tells whether this damage is what destroys the part. The collection must not be in a destroyed
// state at the present health and must be in one at the health left afterwards, so a hit on a part
// already destroyed gives false.
bool ZT_Ballistics_PlayerHit_Neighbours::DoesDamageDestroyPart(Tolva_ClientEntity_Container const& rxContainer, int iPart,
                                                               float fDamage)
{
    // Written as a negated comparison so that a NaN damage is refused along with zero and negative
    // values.
    if (iPart < 0 || !(fDamage > 0.0f))
        return false;
    bool bDamageable = false;
    Tolva_ClientContainerInstance_Health const* const pxHealth =
        rxContainer.GetHealthInstance(static_cast<unsigned int>(iPart), bDamageable);
    Tolva_ClientContainerInstance_Collection const* const pxCollection = pxHealth ? pxHealth->GetParentCollection() : nullptr;
    if (!bDamageable || !pxCollection)
        return false;
    float const fMax = pxHealth->GetMaxHealth();
    // With 90 of 120 health, 30 damage leaves 60, which is 50 percent. Damage beyond the health
    // stops at 0, and a maximum of 0 or less is taken as 0 percent instead of being divided by.
    float const fLeft = std::max(pxHealth->GetHealth() - fDamage, 0.0f);
    float const fAfter = fMax > 0.0f ? 100.0f * fLeft / fMax : 0.0f;
    using ZT_PlayerHit_ContainerParts::IsDestroyedAtHealth;
    return !IsDestroyedAtHealth(*pxCollection, pxHealth->GetHealthPercent()) && IsDestroyedAtHealth(*pxCollection, fAfter);
}

void ZT_Ballistics_PlayerHit_Neighbours::CountObjectVictims(ZT_Ballistics_PathNodeExtended const& rxNode, ZT_Ballistics_ShotVictims& rxShot)
{
    ZT_ClientEntity_Container const* const pxContainer = ZT_ClientEntity_Container::Find(rxNode.m_uEntityGuid);
    if (!pxContainer)
        return;
    // A container without a root adds one victim for the node and is not put on the list, so
    // neither its parts nor its camera are looked at.
    if (!pxContainer->GetRoot())
    {
        ++rxShot.m_uVictims;
        return;
    }
    unsigned int const uGuid = rxNode.m_uEntityGuid;
    // The list makes a container count once per shot, however many nodes lie on it. When the list
    // is full, further containers are left out, which keeps the write below inside the array.
    if (rxShot.m_uCountedContainers >= ZT_Ballistics_ShotVictims::kuMaxListed ||
        ZT_PlayerHit_ContainerParts::IsListed(rxShot.m_auCountedContainers, rxShot.m_uCountedContainers, uGuid) ||
        !DoesDamageDestroyPart(*pxContainer, rxNode.m_iAttachmentIndex, rxNode.m_fDamage))
        return;
    // Listed before the camera is looked up, so a multi-part container is not judged again at a
    // later node either. GetContainerVictimCount also receives counts that already include this
    // guid.
    rxShot.m_auCountedContainers[rxShot.m_uCountedContainers++] = uGuid;
    Tolva_Blueprint const* const pxCamera = Tolva_Blueprint_System::GetBlueprintByHashID(
        ZT_BulletCam_Score_System::kuBulletCamType, pxContainer->GetBulletCamBlueprintForPart(rxNode.m_iAttachmentIndex));
    if (pxCamera && pxCamera->GetParameterAsBool(kuMultiPartCamera, false))
    {
        // A multi-part container sets the flag alone and adds nothing to the victim or container
        // counts.
        rxShot.m_bMultiPart = true;
        return;
    }
    // The container is a victim of its own: the score weighs the victims
    // beyond the destroyed containers.
    ++rxShot.m_uContainers;
    // If the container reaches two bystanders, m_uContainers rises by 1 and m_uVictims by 3, which
    // leaves two victims beyond the container.
    rxShot.m_uVictims += 1 + ZT_Ballistics_PlayerBulletNodeHandler::GetContainerVictimCount(uGuid, rxShot);
}

unsigned int ZT_Ballistics_PlayerHit_Neighbours::ContainerCameraBlueprint(unsigned int uGuid, int iAttachment)
{
    ZT_ClientEntity_Container const* const pxContainer = ZT_ClientEntity_Container::Find(uGuid);
    return pxContainer ? pxContainer->GetBulletCamBlueprintForPart(iAttachment) : 0u;
}

// Tests a ray against the box of one body part, centred on the part's marker and turned with it.
// rxDirection gives both the direction and the length of the ray. rxOut is written only after
// every test has passed.
bool ZT_Ballistics_PlayerHit_Neighbours::CrossBodyPartBox(Tolva_Blueprint const& rxPart, Tolva_Vector_3 const& rxMarker,
                                                          Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxRayStart,
                                                          Tolva_Vector_3 const& rxDirection, ZT_Ballistics_BodyPartCandidate& rxOut)
{
    // Parts placed at the scope marker are left out of the box test.
    if (rxPart.GetParameterAsHash(kuPartLocation, 0) == kuScopeMarker)
        return false;
    // The extents are half sizes, and a missing Y or Z takes the X value: an X of 0.1 alone gives
    // a cube 0.2 wide.
    float const fExtent = rxPart.GetParameterAsFloat(kuPartExtentX, 0.0f);
    Tolva_Vector_3 const xHalf(fExtent, rxPart.GetParameterAsFloat(kuPartExtentY, fExtent),
                               rxPart.GetParameterAsFloat(kuPartExtentZ, fExtent));
    float const fLength = rxDirection.Magnitude();
    // Refuses a ray of zero, NaN or infinite length, which could not be scaled to a unit vector
    // below, and a box with a negative or NaN extent.
    if (!(fLength > 0.0f) || !std::isfinite(fLength) || !(xHalf.x >= 0.0f && xHalf.y >= 0.0f && xHalf.z >= 0.0f))
        return false;
    // In the box's own frame the box is axis-aligned about the origin.
    Tolva_Vector_3 const xUnit = rxDirection * (1.0f / fLength);
    // The transpose of a rotation matrix is its inverse, so this turns world vectors into the
    // box's frame. It relies on the marker's orientation being a pure rotation.
    Tolva_Vector_3 const xLocalStart = rxOrientation.TransformByTranspose(rxRayStart - rxMarker);
    Tolva_Vector_3 const xLocalUnit = rxOrientation.TransformByTranspose(xUnit);
    float fT = 0.0f;
    // The direction has unit length, so fT is a distance along the ray. A crossing beyond the
    // ray's end is dropped: a box met at 6 does not count for a ray of length 5.
    if (!Tolva_Maths::RayIntersectsBoundingBox(xLocalStart, xLocalUnit, Tolva_Bounding_Box(-xHalf, xHalf), &fT, nullptr, nullptr,
                                               nullptr) ||
        fT > fLength)
        return false;
    rxOut.m_uBlueprint = rxPart.GetHashID();
    rxOut.m_iShotLocation = rxPart.GetParameterAsInt(kuPartShotLocation, -1);
    rxOut.m_bIsolate = rxPart.GetParameterAsBool(kuPartIsolate, false);
    rxOut.m_fAlong = fT;
    rxOut.m_xPoint = rxRayStart + xUnit * fT;
    // The part of the offset that runs along the ray is taken away, which leaves the distance of
    // the box's centre from the ray's line. An offset of (3, 4, 0) with direction (1, 0, 0) leaves
    // (0, 4, 0), so 4.
    Tolva_Vector_3 const xToCentre = rxMarker - rxRayStart;
    rxOut.m_fLineDistance = (xToCentre - xUnit * xToCentre.Dot(xUnit)).Magnitude();
    return true;
}

// Whatever is not a vehicle uses the actor family.
unsigned int ZT_Ballistics_PlayerHit_Neighbours::PartFamily(unsigned int uGuid)
{
    return ZT_ClientEntity_Vehicle::Find(uGuid) ? kuVehiclePartFamily : kuActorPartFamily;
}

// Collects the parts of the object's family whose boxes the ray crosses, in blueprint order and
// not sorted by distance. Returns how many entries of pxOut were filled, 0 for an unknown object
// or a null array.
unsigned int ZT_Ballistics_PlayerHit_Neighbours::FindBodyParts(unsigned int uGuid, Tolva_Vector_3 const& rxRayStart,
                                                              Tolva_Vector_3 const& rxDirection, ZT_Ballistics_BodyPartCandidate* pxOut,
                                                              unsigned int uMax)
{
    ZT_ClientEntity_PhysicalObject const* const pxObject = ZT_ClientEntity_PhysicalObject::Find(uGuid);
    if (!pxObject || !pxOut)
        return 0;
    unsigned int uFound = 0;
    unsigned int const uFamily = PartFamily(uGuid);
    unsigned int const uParts = Tolva_Blueprint_System::GetNumChildBlueprints(kuBulletCamVictimType, uFamily, false);
    // The scan stops once uMax candidates are found, so parts later in the family are then not
    // tested.
    for (unsigned int u = 0; u < uParts && uFound < uMax; ++u)
    {
        Tolva_Blueprint const* pxPart = Tolva_Blueprint_System::GetChildBlueprint(kuBulletCamVictimType, uFamily, false, u);
        Tolva_Vector_3 xMarker;
        Tolva_Matrix_3x3 xOrientation;
        // The candidate is written straight into the next free slot. uFound moves on only after a
        // success, so a part that has no marker or is missed leaves the slot for the next one.
        if (pxPart && pxObject->GetWorldSpaceMarkerPoint(pxPart->GetParameterAsHash(kuPartLocation, 0), &xMarker, &xOrientation) &&
            CrossBodyPartBox(*pxPart, xMarker, xOrientation, rxRayStart, rxDirection, pxOut[uFound]))
            ++uFound;
    }
    return uFound;
}

bool ZT_Ballistics_PlayerHit_Neighbours::HasPlayerObject()
{
    return ZT_Game_Core::GetLocalPlayer() != nullptr;
}

bool ZT_Ballistics_PlayerHit_Neighbours::IsLocalPlayer(unsigned int uGuid)
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    return pxPlayer && pxPlayer->GetActorGuid() == uGuid;
}

// Gathers as much as can be found and leaves the other fields at their defaults. An owner that is
// no actor returns at once; an actor without a firearm in hand returns with just the actor flag
// and the slot.
ZT_Ballistics_ShooterFacts ZT_Ballistics_PlayerHit_Neighbours::GetShooterFacts(ZT_Equipment_System const& rxSystem)
{
    ZT_Ballistics_ShooterFacts xFacts;
    ZT_ClientEntity_Actor const* const pxActor = dynamic_cast<ZT_ClientEntity_Actor const*>(rxSystem.GetClientOwner());
    if (!pxActor)
        return xFacts;
    xFacts.m_bActor = true;
    // The mask keeps the low 7 bits, so the slot lies between 0 and 127.
    if (ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(pxActor->GetPlayerInfoGuid(), true))
        xFacts.m_uPlayerSlot = pxInfo->GetPlayerSlot() & 0x7Fu;
    ZT_ActiveItem const* const pxItem = rxSystem.GetCurrentItem();
    ZT_ActiveItem_Firearm const* const pxFirearm = pxItem ? pxItem->GetFirearm() : nullptr;
    ZT_ActiveType_Firearm const* const pxType = pxFirearm ? pxFirearm->GetFirearmType() : nullptr;
    if (!pxType)
        return xFacts;
    ZT_AmmoType const* const pxAmmo = pxType->AmmoType(pxFirearm->CurrentAmmoTypeIndex());
    // These two fields are alternatives in SetupShot: silenced ammunition or a loudness of 0 or
    // less is enough there to set STATE_AMMO_SETTING.
    xFacts.m_bAmmoBit9 = pxAmmo && pxAmmo->IsSilenced();
    xFacts.m_fWeaponBit9Setting = pxType->Get(ZT_ActiveType_Firearm::F_GUNSHOT_LOUDNESS);
    return xFacts;
}

bool ZT_Ballistics_PlayerHit_Neighbours::FirearmAllowsBulletCam(ZT_ActiveType_Firearm const* pxType)
{
    return pxType && pxType->HasFlag(ZT_ActiveType_Firearm::kuFlagBulletCam);
}

bool ZT_Ballistics_PlayerHit_Neighbours::IsProfileBulletCamOn()
{
    return ZT_Settings::s_xGame.m_bBulletCam;
}

bool ZT_Ballistics_PlayerHit_Neighbours::IsPlayerCameraBusy()
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    return pxPlayer && pxPlayer->GetBulletCam() && pxPlayer->GetBulletCam()->IsActive();
}

bool ZT_Ballistics_PlayerHit_Neighbours::PlayerActorPose(Tolva_Vector_3& rxPosition, bool& rbScoped)
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    if (!pxPlayer)
        return false;
    rxPosition = pxPlayer->GetActorPosition();
    rbScoped = false;
    return true;
}

bool ZT_Ballistics_PlayerHit_Neighbours::IsBulletCamForced()
{
    return ZT_BulletCam_Score_Neighbours::Get().IsBulletCamForceEnabled();
}

// 0 means no camera, and both callers read it that way, so a missing player or camera object needs
// no separate handling.
unsigned int ZT_Ballistics_PlayerHit_Neighbours::BulletCamHashForNode(ZT_Ballistics_PathNodeExtended const& rxNode)
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    return pxPlayer && pxPlayer->GetBulletCam() ? pxPlayer->GetBulletCam()->GetBulletCamHashForNode(rxNode) : 0;
}

bool ZT_Ballistics_PlayerHit_Neighbours::ShouldTriggerBulletCam(ZT_Ballistics_PathNodeExtended const* pxNodes,
                                                                unsigned int uCount, bool bAllowed, unsigned int uVictims,
                                                                unsigned int uContainers, unsigned int uAttachments,
                                                                bool bMultiPart, bool bWaive, float& rfScore)
{
    return ZT_BulletCam_Score_System::ShouldTriggerBulletCam(pxNodes, uCount, bAllowed, uVictims, uContainers, uAttachments,
                                                             bMultiPart, bWaive, rfScore);
}

bool ZT_Ballistics_PlayerHit_Neighbours::ShouldSynchroniseBulletCam(ZT_Ballistics_PathNodeExtended const* pxNodes,
                                                                    unsigned int uCount, unsigned int uVictims, float fScore)
{
    return ZT_BulletCam_Score_System::ShouldSynchroniseBulletCam(pxNodes, uCount, uVictims, fScore);
}

bool ZT_Ballistics_PlayerHit_Neighbours::StartBulletCamera(ZT_Ballistics_BulletCamStart const& rxStart)
{
    ZT_Player* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    if (!pxPlayer)
        return false;
    return pxPlayer->SetBulletCamera(pxPlayer->GetCameraHandler(), rxStart.m_pxNodes, rxStart.m_uNodeCount,
                                     rxStart.m_uFirerGuid, rxStart.m_uShotTicket, rxStart.m_uCameraBlueprint,
                                     rxStart.m_uCameraSelector, rxStart.m_fScore, rxStart.m_bSynchronise, false,
                                     rxStart.m_uItemHash, rxStart.m_uValue);
}

// ---------------------------------------------------------------------------

namespace ZT_PlayerBulletNodeHandler_Local
{
using N = ZT_Ballistics_PlayerHit_Neighbours;
using H = ZT_Ballistics_PlayerBulletNodeHandler;

// Names of scoring parameters in hashed form. The constructor reads them from the game mode's
// scoring blueprint.
constexpr unsigned int kuScoreStep = 0x5E67CC59u;
constexpr unsigned int kuGrenadeShotScore = 0x4BB7649Eu;
constexpr unsigned int kuEmptyLungMultiplier = 0xBE4BC22Cu;
constexpr unsigned int kuOtherMultiplier = 0x90858374u;
constexpr unsigned int kuFurtherValue = 0x024C350Eu;
// Unlike the names above, this one is looked up on body part blueprints, in ReportStruckParts.
constexpr unsigned int kuReportsStatistics = 0xB9B417FCu;
// Size of the array of struck actors in CompleteStoredShot. AddUnique drops further guids once it
// is full.
constexpr unsigned int kuMaxExcluded = 64;

// Both 0 and kuNoGuid stand for no entity, so a node's guid has to pass this test before it is
// looked up.
static bool IsRealGuid(unsigned int uGuid)
{
    return uGuid != 0 && uGuid != H::kuNoGuid;
}

static bool HasEntity(ZT_Ballistics_PathNode const& rxNode)
{
    return IsRealGuid(rxNode.m_uEntityGuid);
}

static bool OnEntityOrAttachment(ZT_Ballistics_PathNode const& rxNode)
{
    return (rxNode.m_usType & (ZT_PATHNODE_ENTITY | ZT_PATHNODE_ATTACHMENT)) != 0;
}

// The victim is reset even when the lookup then fails, so a caller that reuses one can't read the
// facts of an earlier entity.
static bool Describe(unsigned int uGuid, unsigned int uShooter, ZT_Ballistics_HitVictim& rxVictim)
{
    rxVictim = ZT_Ballistics_HitVictim();
    return IsRealGuid(uGuid) && N::Get().DescribeVictim(uGuid, uShooter, rxVictim);
}

// Leaves ruCount unchanged both for a guid already listed and for a full list. CollectStruckActors
// depends on this: a count that has grown tells it the actor is new.
static void AddUnique(unsigned int* puList, unsigned int& ruCount, unsigned int uMax, unsigned int uGuid)
{
    for (unsigned int u = 0; u < ruCount; ++u)
        if (puList[u] == uGuid)
            return;
    if (ruCount < uMax)
        puList[ruCount++] = uGuid;
}
} // namespace ZT_PlayerBulletNodeHandler_Local

ZT_Ballistics_PlayerBulletNodeHandler::ZT_Ballistics_PlayerBulletNodeHandler(ZT_Equipment_System& rxSystem)
    : ZT_Ballistics_BulletNodeHandler(rxSystem)
{
    using namespace ZT_PlayerBulletNodeHandler_Local;
    // The incapacitation draw is this handler's own, seeded here on the
    // main thread: the same shots draw the same way on any worker count.
    m_xGenerator.Seed(0x9E3779B9u ^ (m_uOwnerGuid * 2654435761u), 0x6C078965u + m_uOwnerGuid);
    // The scoring values are those of the game mode at construction; a mode chosen later is not
    // picked up by this handler.
    Tolva_Blueprint const* const pxBP = Tolva_Blueprint_System::GetBlueprintByHashID(
        kuScoringType, ZT_GameMode_System::GetGameModeBPHash(ZT_Settings::GetGameMode()));
    // Without a scoring blueprint m_xScoring keeps the defaults of its type. Code that must run
    // for every handler belongs above this return.
    if (!pxBP)
        return;
    Scoring& rxS = m_xScoring;
    rxS.m_fScoreStep = pxBP->GetParameterAsFloat(kuScoreStep, 1.0f);
    rxS.m_fGrenadeShotScore = pxBP->GetParameterAsFloat(kuGrenadeShotScore, 1.0f);
    rxS.m_fMovingTargetMultiplier = pxBP->GetParameterAsFloat(Tolva_GetHashID("moving_target_multiplier"), 1.0f);
    // The order of the slots is leg, arm, head, chest, other. GetScoreMultiplierForLocations picks
    // them by these numbers, so the two have to change together.
    rxS.m_afLocationMultipliers[0] = pxBP->GetParameterAsFloat(Tolva_GetHashID("leg_multiplier"), 1.0f);
    rxS.m_afLocationMultipliers[1] = pxBP->GetParameterAsFloat(Tolva_GetHashID("arm_multiplier"), 1.0f);
    rxS.m_afLocationMultipliers[2] = pxBP->GetParameterAsFloat(Tolva_GetHashID("head_multiplier"), 1.0f);
    rxS.m_afLocationMultipliers[3] = pxBP->GetParameterAsFloat(Tolva_GetHashID("chest_multiplier"), 1.0f);
    rxS.m_afLocationMultipliers[4] = pxBP->GetParameterAsFloat(kuOtherMultiplier, 1.0f);
    // Threshold and multiplier are paired by index. GetScoreMultiplierForRange walks the
    // thresholds from the first to the last, so it expects them in rising order.
    static constexpr unsigned int kauRanges[5] = {Tolva_GetHashID("range_1"), Tolva_GetHashID("range_2"),
                                                  Tolva_GetHashID("range_3"), Tolva_GetHashID("range_4"),
                                                  Tolva_GetHashID("range_5")};
    static constexpr unsigned int kauRangeMultipliers[5] = {
        Tolva_GetHashID("range_multiplier_1"), Tolva_GetHashID("range_multiplier_2"), Tolva_GetHashID("range_multiplier_3"),
        Tolva_GetHashID("range_multiplier_4"), Tolva_GetHashID("range_multiplier_5")};
    for (unsigned int u = 0; u < 5; ++u)
    {
        rxS.m_afRanges[u] = pxBP->GetParameterAsFloat(kauRanges[u], 1.0f);
        rxS.m_afRangeMultipliers[u] = pxBP->GetParameterAsFloat(kauRangeMultipliers[u], 1.0f);
    }
    rxS.m_fEmptyLungMultiplier = pxBP->GetParameterAsFloat(kuEmptyLungMultiplier, 1.0f);
    rxS.m_fMultiKillMultiplier = pxBP->GetParameterAsFloat(Tolva_GetHashID("multikill_multiplier"), 1.0f);
    rxS.m_fStreakMultiplier = pxBP->GetParameterAsFloat(Tolva_GetHashID("streak_multiplier"), 1.0f);
    rxS.m_fFurtherValue = pxBP->GetParameterAsFloat(kuFurtherValue, 1.0f);
    rxS.m_uStreakMax = pxBP->GetParameterAsUInt(Tolva_GetHashID("streak_max"), 4);
}

ZT_Ballistics_PlayerBulletNodeHandler::~ZT_Ballistics_PlayerBulletNodeHandler() = default;

void ZT_Ballistics_PlayerBulletNodeHandler::SetupShot(ZT_ActiveItem& rxItem, bool bPlayerOwned, bool bAmmunitionKind2,
                                                      bool bFirstBullet, ZT_EAIMINGSTATE eAimingState)
{
    // The base runs first because it sets m_pxFirearm, m_pxFirearmType and the ticket, which the
    // lines below and the camera test read.
    ZT_Ballistics_BulletNodeHandler::SetupShot(rxItem, bPlayerOwned, bAmmunitionKind2, bFirstBullet, eAimingState);
    m_fMuzzleSpeed = m_pxFirearmType ? m_pxFirearmType->Get(ZT_ActiveType_Firearm::F_MUZZLE_VELOCITY) : 0.0f;
    m_eAimingState = eAimingState;
    m_fShotScore = 0.0f;
    m_fUnitValue = 1.0f;
    m_fFarthestKill = 0.0f;
    m_fLastNodeDistance = 0.0f;
    m_uAIKills = m_uKillingNodes = m_uKills = m_uChainKills = m_uIncapacitationKills = 0;
    m_uAttachmentCameraCount = 0;
    m_uCameraBlueprint = m_uCameraSelector = m_uAttachmentCamera = 0;
    m_fCameraNodeDistance = 0.0f;
    m_xCameraNodePosition = Tolva_Vector_3();
    // Only the count is reset. The old nodes stay in m_axNodes, but completion reads no slot at or
    // past the count, so they play no further part.
    m_uNodeCount = 0;
    m_uKilledCount = 0;
    m_uCameraNodeGuid = kuNoGuid;
    // kuNoGuid marks that there is no kill yet; ScoreNode fills in the guid as long as it finds
    // this value.
    m_uFirstKillGuid = kuNoGuid;
    // Every switch of the shot is worked out again: nothing of the last shot
    // carries over.
    m_uStateFlags = 0;
    if (bPlayerOwned)
        m_uStateFlags |= STATE_PLAYER_OWNED;
    if (bAmmunitionKind2)
        m_uStateFlags |= STATE_AMMO_KIND_2;
    // The shooter's facts are read on the client only. On a server these bits stay clear.
    if (!m_bServer)
    {
        ZT_Ballistics_ShooterFacts const xFacts = ZT_Ballistics_PlayerHit_Neighbours::Get().GetShooterFacts(m_rxSystem);
        if (xFacts.m_bActor)
        {
            if (xFacts.m_bEntityFlag21)
                m_uStateFlags |= STATE_SHOOTER_FLAG;
            if (xFacts.m_bHeartRateSwitch)
                m_uStateFlags |= STATE_HEART_RATE;
            // Needs a firearm and then one of the two: silenced ammunition or a loudness setting
            // of 0 or less.
            if (m_pxFirearm && (xFacts.m_bAmmoBit9 || xFacts.m_fWeaponBit9Setting <= 0.0f))
                m_uStateFlags |= STATE_AMMO_SETTING;
            // The mask keeps the shifted slot inside its own field, so a large slot number can't
            // spill into the other state bits.
            m_uStateFlags |= (xFacts.m_uPlayerSlot << STATE_SLOT_SHIFT) & STATE_SLOT_MASK;
        }
    }
    m_uRicochetEntity = kuNoGuid;
    // Without this bit the nodes get no camera data and CompleteStoredShot does not consider a
    // camera, so the decision has to be made before the first node arrives.
    if (DoInitialBulletCamTests())
        m_uStateFlags |= STATE_CAMERA_CANDIDATE;
}

// A forced bullet camera skips the other tests. Otherwise the requested aiming state must be 3 and
// the firearm must allow the camera. The state is asked of the system, not taken from
// m_eAimingState.
bool ZT_Ballistics_PlayerBulletNodeHandler::DoInitialBulletCamTests() const
{
    ZT_Ballistics_PlayerHit_Neighbours& rxN = ZT_Ballistics_PlayerHit_Neighbours::Get();
    if (rxN.IsBulletCamForced())
        return true;
    return m_rxSystem.GetRequestedAimingState() == 3 && rxN.FirearmAllowsBulletCam(m_pxFirearmType);
}

// Builds up the shot's history one node at a time, so nodes must come in path order. Each test
// looks at what earlier nodes left behind before this node adds its own mark; moving the last two
// blocks to the top would let a node count as its own predecessor.
void ZT_Ballistics_PlayerBulletNodeHandler::UpdateFlagsForNode(ZT_Ballistics_PathNode const& rxNode)
{
    unsigned short const usType = rxNode.m_usType;
    // Once the bullet has gone through something, a hit on an entity sets STATE_HIT_AFTER_PASS.
    // Before that, an exit from the environment sets STATE_ENVIRONMENT_FIRST, which therefore
    // means that the first thing passed through was part of the environment.
    if (m_uStateFlags & STATE_PASSED_THROUGH)
    {
        if ((usType & ZT_PATHNODE_ENTITY) && (usType & (ZT_PATHNODE_IMPACT | ZT_PATHNODE_RICOCHET)))
            m_uStateFlags |= STATE_HIT_AFTER_PASS;
    }
    else if ((usType & ZT_PATHNODE_ENVIRONMENT) && (usType & ZT_PATHNODE_EXIT))
        m_uStateFlags |= STATE_ENVIRONMENT_FIRST;
    // An impact after a ricochet counts only when it lands on something other than what the bullet
    // first bounced off. Bouncing off a vehicle and hitting that same vehicle again does not set
    // the bit.
    if ((m_uStateFlags & STATE_RICOCHET_SEEN) && (usType & ZT_PATHNODE_IMPACT) &&
        (usType & (ZT_PATHNODE_ENTITY | ZT_PATHNODE_ATTACHMENT)) && rxNode.m_uEntityGuid != m_uRicochetEntity)
        m_uStateFlags |= STATE_RICOCHET_OTHER;
    if (usType & ZT_PATHNODE_RICOCHET)
    {
        // Just the first ricochet's entity is remembered; later ones leave it as it is.
        if (!(m_uStateFlags & STATE_RICOCHET_SEEN))
            m_uRicochetEntity = rxNode.m_uEntityGuid;
        m_uStateFlags |= STATE_RICOCHET_SEEN;
    }
    // Leaving an attachment does not count as passing through: a bullet that goes through a piece
    // of equipment into its wearer has not passed through anything yet.
    if ((usType & ZT_PATHNODE_EXIT) && !(usType & ZT_PATHNODE_ATTACHMENT))
        m_uStateFlags |= STATE_PASSED_THROUGH;
}

void ZT_Ballistics_PlayerBulletNodeHandler::HandleNode(ZT_Ballistics_PathNode const& rxNode, bool bLast, unsigned int uIndex,
                                                       Tolva_Vector_3 const& rxPosition,
                                                       ZT_Ballistics_DetailedLOSTest const& rxTest)
{
    // Must come before the instance is made, because CreateInstanceFromPathNode copies state bits
    // into it, and those should include what this node adds.
    UpdateFlagsForNode(rxNode);
    // Tracks the highest index seen plus one, capped at the size of the buffer. A model with more
    // than kuMaxNodes nodes therefore fails the count comparison in CompleteStoredShot and the
    // shot is not completed.
    if (uIndex + 1 > m_uNodeCount)
        m_uNodeCount = std::min(uIndex + 1, kuMaxNodes);
    // Every node of a player's shot is of interest.
    ZT_Ballistics_PathNodeExtended xExtended;
    ExtendPathNode(rxNode, bLast, m_bFirstBullet, uIndex, rxPosition, rxTest, xExtended);
    if (ZT_ItemInstance_Bullet* pxInstance = CreateInstanceFromPathNode(xExtended, uIndex))
        ProcessInstance(pxInstance);
}

// Does the judging of a node: the hit handlers work on it first, then it is scored, then given its
// camera data, and last stored. Each step reads flags that an earlier one may have set, so the
// order matters.
void ZT_Ballistics_PlayerBulletNodeHandler::ExtendPathNode(ZT_Ballistics_PathNode const& rxNode, bool bLast,
                                                           bool bFirstBullet, unsigned int uIndex,
                                                           Tolva_Vector_3 const& rxPosition,
                                                           ZT_Ballistics_DetailedLOSTest const& rxTest,
                                                           ZT_Ballistics_PathNodeExtended& rxOut)
{
    using namespace ZT_PlayerBulletNodeHandler_Local;
    // The base fills rxOut from the plain node and rebuilds two of its flags, so it has to run
    // before the hit handlers add theirs.
    ZT_Ballistics_BulletNodeHandler::ExtendPathNode(rxNode, bLast, bFirstBullet, uIndex, rxPosition, rxTest, rxOut);
    unsigned short const usType = rxNode.m_usType;
    ZT_Ballistics_HitVictim xVictim;
    bool const bVictim = Describe(rxNode.m_uEntityGuid, m_uOwnerGuid, xVictim);
    // Exits and final attachments don't reach the hit handlers, nor does a node whose entity can't
    // be described.
    if ((usType & (ZT_PATHNODE_IMPACT | ZT_PATHNODE_RICOCHET)) && !(usType & ZT_PATHNODE_FINAL_ATTACHMENT) && bVictim)
    {
        if (usType & ZT_PATHNODE_ENTITY)
            HandleEntityHit(rxOut, xVictim, rxPosition, rxTest);
        // A node with both bits runs both handlers, the entity first. This one also gets the
        // previous stored node: null for index 0, and still valid for index kuMaxNodes, where the
        // last slot is the previous one.
        if (usType & ZT_PATHNODE_ATTACHMENT)
            HandleAttachmentHit(rxOut, xVictim, rxPosition, rxTest,
                                uIndex > 0 && uIndex <= kuMaxNodes ? &m_axNodes[uIndex - 1] : nullptr);
    }
    if (m_pxItem)
    {
        // Written again after the hit handlers, so the ticket and the first-bullet flag hold
        // whatever those did to the node.
        rxOut.m_uShotTicket = m_uShotTicket;
        if (bFirstBullet)
            rxOut.m_ucExtendedFlags |= kuExtendedFlagFirstBullet;
        else
            rxOut.m_ucExtendedFlags &= ~kuExtendedFlagFirstBullet;
        // A kill without a describable victim counts. A victim must be alive, carry the score flag
        // and be open to damage from this shooter. Exit nodes are left out, so a body that is shot
        // through is not scored a second time on the way out.
        bool const bCounts = !bVictim || (xVictim.IsAlive() && xVictim.m_bScoreFlag && xVictim.m_bDamageAllowed);
        if (!(usType & ZT_PATHNODE_EXIT) && bCounts && (rxOut.m_ucExtendedFlags & kucKill))
            ScoreNode(rxOut, bVictim ? &xVictim : nullptr, rxTest);
    }
    // Updated only here, so during the hit handlers and the scoring it still holds the previous
    // node's distance, or 0 at the first node.
    m_fLastNodeDistance = rxOut.m_fDistance;
    if (m_uStateFlags & STATE_CAMERA_CANDIDATE)
        FillBulletCamInfo(rxOut, rxTest);
    // Stored last, so the copy has the kill and camera flags that completion reads. A node past
    // the buffer still gets its instance but is not kept.
    if (uIndex < kuMaxNodes)
        m_axNodes[uIndex] = rxOut;
}

// Measures how fast the victim moves across the line from the camera; movement along that line
// counts for nothing. With the line (0, 0, 10) and velocity (3, 0, 4) the squared speed is 25, the
// part along the line is 4, and the square root of 25 - 16 gives 3.
float ZT_Ballistics_PlayerBulletNodeHandler::GetMovementMeasure(Tolva_Vector_3 const& rxCamera, Tolva_Vector_3 const& rxVictim,
                                                               Tolva_Vector_3 const& rxVelocity)
{
    Tolva_Vector_3 const xLine = rxVictim - rxCamera;
    float const fLength = std::sqrt(xLine.Dot(xLine));
    float const fSpeedSquared = rxVelocity.Dot(rxVelocity);
    // A camera practically on top of the victim gives no usable direction, so the full speed is
    // taken and the division below is avoided.
    if (!(fLength > 1e-6f))
        return std::sqrt(fSpeedSquared);
    float const fAlong = rxVelocity.Dot(xLine) / fLength;
    float const fAcross = fSpeedSquared - fAlong * fAlong;
    // Rounding can push the difference slightly below 0 for movement straight along the line, and
    // a root of that would be NaN. Such values, and ones that aren't finite, give 0.
    return fAcross > 0.0f && std::isfinite(fAcross) ? std::sqrt(fAcross) : 0.0f;
}

// Adds one killing node to the shot's totals. ExtendPathNode calls it just for nodes that carry
// kucKill; pxVictim is null when the node's entity could not be described, and the kill then
// counts without adding any score.
void ZT_Ballistics_PlayerBulletNodeHandler::ScoreNode(ZT_Ballistics_PathNodeExtended& rxNode,
                                                      ZT_Ballistics_HitVictim const* pxVictim,
                                                      ZT_Ballistics_DetailedLOSTest const& rxTest)
{
    // A fuel cap still counts as a killing node further down, but it adds no kill, no score and no
    // first victim.
    if (rxNode.m_ucShotLocation != SHOT_FUEL_CAP)
    {
        if (m_uFirstKillGuid == kuNoGuid)
            m_uFirstKillGuid = rxNode.m_uEntityGuid;
        ++m_uKills;
        if (pxVictim)
        {
            Tolva_Vector_3 xCamera, xForward;
            // The owner's pose stands in when there is no camera pose, so the movement is then
            // measured from the shooter.
            if (!ZT_Equipment_System::Neighbours().CameraPose(xCamera, xForward))
                ZT_Equipment_System::Neighbours().OwnerPose(m_rxSystem, xCamera, xForward);
            float const fMovement = GetMovementMeasure(xCamera, pxVictim->m_xPosition, pxVictim->m_xVelocity);
            // The factors multiply: a victim worth 100 that moves at 0.5, with a moving target
            // multiplier of 2 and a range factor of 1.5, gives 100 * (1 + 0.5 * 2) * 1.5 = 300.
            float fScore = pxVictim->m_fScore * (1.0f + fMovement * m_xScoring.m_fMovingTargetMultiplier) *
                           GetScoreMultiplierForRange(rxNode.m_fDistance);
            // The location multiplier needs a detailed test that hit; otherwise the score stays as
            // it is.
            if (rxTest.GetValues().m_bHit)
                fScore *= GetScoreMultiplierForLocations(rxTest);
            if (fScore > 0.0f)
                m_fShotScore += fScore;
            // An AI actor already incapacitated adds to the kills and the score, but not to the AI
            // kills.
            if (pxVictim->m_bAIActor && !pxVictim->m_bIncapacitated)
                ++m_uAIKills;
        }
    }
    ++m_uKillingNodes;
    // The bit describes the latest killing node, not the whole shot: a chest kill after a head
    // kill clears it again.
    if (rxNode.m_ucShotLocation == SHOT_HEAD || rxNode.m_ucShotLocation == SHOT_EYE)
        m_uStateFlags |= STATE_HEAD_KILL;
    else
        m_uStateFlags &= ~STATE_HEAD_KILL;
    if (rxNode.m_ucShotLocation == SHOT_STUN)
        ++m_uIncapacitationKills;
    // Counts further killing nodes once a camera blueprint is chosen. FillBulletCamInfo runs after
    // this method, so a blueprint it picks for this same node is not seen yet.
    if (m_uCameraBlueprint != 0 && m_uKillingNodes > 1)
        ++m_uChainKills;
    m_fFarthestKill = std::max(m_fFarthestKill, rxNode.m_fDistance);
}

ZT_ItemInstance_Bullet* ZT_Ballistics_PlayerBulletNodeHandler::CreateInstanceFromPathNode(
    ZT_Ballistics_PathNodeExtended const& rxNode, unsigned int uIndex)
{
    ZT_ItemInstance_Bullet* const pxInstance = ZT_Ballistics_BulletNodeHandler::CreateInstanceFromPathNode(rxNode, uIndex);
    if (!pxInstance)
        return nullptr;
    // The position in the list gives the target bit: state bits 9, 10, 11, 2, 14, 15 and 23 go to
    // node flag bits 14 to 20. State bits 2 and 23 together give bits 17 and 20, or 0x120000. The
    // numbers are plain bit positions, so moving a state bit means changing this list too.
    static constexpr unsigned int kauBits[7] = {9, 10, 11, 2, 14, 15, 23};
    // The seven target bits are emptied first, so they reflect this shot's state alone. The other
    // flags, the gunshot bit among them, stay.
    unsigned int uFlags = pxInstance->m_xData.m_uNodeFlags & ~(0x7Fu << 14);
    for (unsigned int u = 0; u < 7; ++u)
        if (m_uStateFlags & (1u << kauBits[u]))
            uFlags |= 1u << (14 + u);
    pxInstance->m_xData.m_uNodeFlags = uFlags;
    return pxInstance;
}

void ZT_Ballistics_PlayerBulletNodeHandler::ProcessInstance(ZT_ItemInstance* pxInstance)
{
    if (!pxInstance)
        return;
    // A server-side handler has nothing to send: the instance goes back to
    // the pool rather than being left with no owner.
    if (m_bServer)
    {
        ZT_ItemInstanceFactory::DestroyInstance(pxInstance);
        return;
    }
    // Runs before the queueing, so an instance is processed even if the queue then refuses it and
    // it goes straight back to the pool.
    pxInstance->Process();
    if (!m_rxSystem.QueueOutgoingInstance(pxInstance))
        ZT_ItemInstanceFactory::DestroyInstance(pxInstance);
}

// ---------------------------------------------------------------------------
// Completion.

void ZT_Ballistics_PlayerBulletNodeHandler::CompleteShot(ZT_Ballistics_Model const& rxModel, unsigned int uValue)
{
    CompleteStoredShot(rxModel.GetNodeCount(), uValue);
}

void ZT_Ballistics_PlayerBulletNodeHandler::CompleteStoredShot(unsigned int uModelNodeCount, unsigned int uValue)
{
    using namespace ZT_PlayerBulletNodeHandler_Local;
    // The counts differ when a node of the model never reached HandleNode or when the path is
    // longer than the buffer. Such a shot gets no whizz-by tests, no part reports and no camera,
    // as its stored path would be incomplete.
    if (!m_pxItem || !m_pxOwner || m_uNodeCount != uModelNodeCount)
        return;
    N& rxN = N::Get();
    bool const bPlayer = rxN.HasPlayerObject();
    unsigned int auStruck[kuMaxExcluded];
    unsigned int const uStruck = CollectStruckActors(auStruck, kuMaxExcluded, bPlayer);
    // A segment needs two nodes, so a path of one has no part reports and no whizz-by tests.
    if (m_uNodeCount >= 2)
    {
        ReportStruckParts();
        // The struck actors go into the whizz-by tests as the list of excluded ones. One count
        // variable serves every segment of the path.
        unsigned int uExcluded = uStruck;
        // Each pair of neighbouring nodes is one segment: four nodes give three tests, each with
        // the time of the node at its end.
        for (unsigned int u = 1; u < m_uNodeCount; ++u)
            TestForWhizzBy(m_uOwnerGuid, auStruck, uExcluded, kuMaxExcluded, m_axNodes[u - 1].m_xPosition, m_axNodes[u].m_xPosition,
                           m_axNodes[u].m_fTime);
    }
    // Kept after the reports and whizz-by tests because it can shorten and compact m_axNodes, and
    // those need the path as the bullet flew it.
    if ((m_uStateFlags & STATE_CAMERA_CANDIDATE) && bPlayer)
        ConsiderBulletCamera(uValue);
    if (m_uKillingNodes == 0)
        m_uAIKills = 0;
}

// Lists the actors on the path once each and returns how many there are. With bTag, each living
// one is also added to the shot tag data when first listed.
unsigned int ZT_Ballistics_PlayerBulletNodeHandler::CollectStruckActors(unsigned int* puStruck, unsigned int uMax, bool bTag)
{
    using namespace ZT_PlayerBulletNodeHandler_Local;
    unsigned int uStruck = 0;
    for (unsigned int u = 0; u < m_uNodeCount; ++u)
    {
        ZT_Ballistics_PathNodeExtended const& rxNode = m_axNodes[u];
        ZT_Ballistics_HitVictim xVictim;
        if (!OnEntityOrAttachment(rxNode) || !Describe(rxNode.m_uEntityGuid, m_uOwnerGuid, xVictim) || !xVictim.m_bActor)
            continue;
        unsigned int const uBefore = uStruck;
        AddUnique(puStruck, uStruck, uMax, rxNode.m_uEntityGuid);
        // A grown count means the actor was new, so one with both an entry and an exit node is
        // tagged a single time. An actor dropped because the list is full is not tagged.
        if (uStruck != uBefore && bTag && xVictim.IsAlive())
            N::Get().AddGuidToShotTagData(rxNode.m_uEntityGuid);
    }
    return uStruck;
}

void ZT_Ballistics_PlayerBulletNodeHandler::ReportStruckParts() const
{
    using namespace ZT_PlayerBulletNodeHandler_Local;
    unsigned int const uItemHash = m_pxItem ? m_pxItem->GetTypeID() : 0;
    // Starts at 1: the path's first node is not looked at for damaged parts.
    for (unsigned int u = 1; u < m_uNodeCount; ++u)
    {
        ZT_Ballistics_PathNodeExtended const& rxNode = m_axNodes[u];
        // At most 10 parts are read, whatever the count says. Each part whose blueprint asks for
        // it sends its own event, so three such parts at one node send three.
        for (unsigned int p = 0; p < rxNode.m_uDamagedPartCount && p < 10; ++p)
        {
            Tolva_Blueprint const* const pxPart =
                Tolva_Blueprint_System::GetBlueprintByHashID(kuBulletCamVictimType, rxNode.m_auDamagedParts[p]);
            if (pxPart && pxPart->GetParameterAsBool(kuReportsStatistics, false))
                N::Get().ReportStatisticsEvent(kuStatisticsEvent, uItemHash);
        }
    }
}

// Adds to the shot's counts what one stored node is worth. An actor whose node carries kucCamera
// can count as a victim, other actors only through an attachment with a bullet camera, and the
// rest through a weak spot or CountObjectVictims.
void ZT_Ballistics_PlayerBulletNodeHandler::CountNodeVictims(unsigned int uIndex, ZT_Ballistics_ShotVictims& rxCounts)
{
    using namespace ZT_PlayerBulletNodeHandler_Local;
    N& rxN = N::Get();
    ZT_Ballistics_PathNodeExtended& rxNode = m_axNodes[uIndex];
    ZT_Ballistics_HitVictim xVictim;
    if (!Describe(rxNode.m_uEntityGuid, m_uOwnerGuid, xVictim))
        return;
    // Compared with the sum at the end to see whether this node added anything. A multi-part
    // container changes only its flag, so the sum stays equal and the node's camera switch is not
    // set.
    unsigned int const uBefore = rxCounts.m_uVictims + rxCounts.m_uContainers + rxCounts.m_uAttachments;
    bool const bWorthCamera = (rxNode.m_ucExtendedFlags & kucCamera) != 0;
    if (xVictim.m_bActor && bWorthCamera)
    {
        // A bullet through the actor's own firearm first does not count
        // the actor behind it.
        ZT_Ballistics_PathNodeExtended const* const pxPrevious = uIndex > 0 ? &m_axNodes[uIndex - 1] : nullptr;
        bool const bBehindOwnFirearm = pxPrevious && (pxPrevious->m_usType & ZT_PATHNODE_ATTACHMENT) &&
                                       pxPrevious->m_uEntityGuid == rxNode.m_uEntityGuid && (rxNode.m_usType & ZT_PATHNODE_ENTITY) &&
                                       rxN.IsAttachmentFirearm(rxNode.m_uEntityGuid, pxPrevious->m_iAttachmentIndex);
        // Limited to impacts, so the exit from the same body does not count again. A dead or
        // ragdolled actor, or one of the shooter's own allegiance, adds nothing.
        if (xVictim.IsAlive() && xVictim.m_bOtherAllegiance && !xVictim.m_bRagdoll && (rxNode.m_usType & ZT_PATHNODE_IMPACT) &&
            !bBehindOwnFirearm)
        {
            ++rxCounts.m_uVictims;
            // A hit on an attachment of such an actor raises both counts, victims and attachments.
            if (rxNode.m_usType & ZT_PATHNODE_ATTACHMENT)
                ++rxCounts.m_uAttachments;
        }
    }
    else if (xVictim.m_bActor)
    {
        if (rxNode.m_iAttachmentIndex >= 0 && xVictim.IsAlive() &&
            rxN.AttachmentHasBulletCam(rxNode.m_uEntityGuid, rxNode.m_iAttachmentIndex))
            ++rxCounts.m_uAttachments;
    }
    else
    {
        ZT_Ballistics_WeakSpotFacts xWeakSpot;
        // The entity hit's index is used where there is one, and the node's own otherwise.
        int const iWeakSpot = rxNode.m_pxEntityHit ? rxNode.m_pxEntityHit->m_iAttachmentIndex : rxNode.m_iAttachmentIndex;
        // Weak spots are tried only where the node does not carry kucCamera. Where it does, or
        // where the entity supports none, the general object count takes over.
        if (!bWorthCamera && xVictim.m_bSupportsWeakSpots && rxN.DescribeWeakSpot(rxNode.m_uEntityGuid, iWeakSpot, xWeakSpot))
            rxCounts.m_uVictims += GetWeakSpotVictimCount(rxNode, xWeakSpot);
        else if (bWorthCamera || !xVictim.m_bContainer) // a container counts where the camera is worth it
            rxN.CountObjectVictims(rxNode, rxCounts);
    }
    if (rxCounts.m_uVictims + rxCounts.m_uContainers + rxCounts.m_uAttachments != uBefore)
        rxNode.m_bContainerCameraSwitch = true;
}

// Decides about the camera for a finished path: trim it, find each node's camera, count the
// victims, then let the score system judge. It changes m_axNodes and m_uNodeCount, so nothing that
// needs the whole path may run after it.
void ZT_Ballistics_PlayerBulletNodeHandler::ConsiderBulletCamera(unsigned int uValue)
{
    using namespace ZT_PlayerBulletNodeHandler_Local;
    N& rxN = N::Get();
    // Comes first so that actors already dead at the end of the path are neither counted nor
    // shown.
    ClearDeadActorsAtEndOfPath();
    ZT_Ballistics_ShotVictims xCounts;
    bool bAnyCamera = false;
    for (unsigned int u = 0; u < m_uNodeCount; ++u)
    {
        ZT_Ballistics_PathNodeExtended& rxNode = m_axNodes[u];
        // Skips nodes on the environment and nodes marked as not plain, such as exits, so an
        // entity is judged where the bullet struck it.
        if (!OnEntityOrAttachment(rxNode) || (rxNode.m_ucExtendedFlags & kuExtendedFlagNotPlain))
            continue;
        rxNode.m_uBulletCamBlueprint = rxN.BulletCamHashForNode(rxNode);
        bAnyCamera |= rxNode.m_uBulletCamBlueprint != 0;
        CountNodeVictims(u, xCounts);
    }
    float fScore = 0.0f;
    // The tests run in this order and stop at the first refusal: if no node has a camera blueprint
    // the score system is not asked, and a shot whose owner is not the local player starts no
    // camera.
    if (!bAnyCamera ||
        !rxN.ShouldTriggerBulletCam(m_axNodes, m_uNodeCount, (m_uStateFlags & STATE_AMMO_KIND_2) != 0, xCounts.m_uVictims,
                                    xCounts.m_uContainers, xCounts.m_uAttachments, xCounts.m_bMultiPart, false, fScore) ||
        !rxN.IsLocalPlayer(m_uOwnerGuid))
        return;
    bool const bSynchronise = rxN.ShouldSynchroniseBulletCam(m_axNodes, m_uNodeCount, xCounts.m_uVictims, fScore);
    // Done after the score is known, since it removes nodes. A camera that is not synchronised
    // gets the path with its segment ends still in it.
    if (bSynchronise)
        SimplifyPathForSynchronisation();
    StartCamera(m_axNodes, m_uNodeCount, m_uOwnerGuid, fScore, bSynchronise, uValue);
}

// Packs the camera's start data. The ticket, the camera blueprint and the selector come from the
// members and not from arguments, which is why the one-node callers swap m_uShotTicket around the
// call.
void ZT_Ballistics_PlayerBulletNodeHandler::StartCamera(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uCount,
                                                        unsigned int uFirer, float fScore, bool bSynchronise,
                                                        unsigned int uValue)
{
    ZT_Ballistics_PlayerHit_Neighbours& rxN = ZT_Ballistics_PlayerHit_Neighbours::Get();
    ZT_Ballistics_BulletCamStart xStart;
    xStart.m_pxNodes = pxNodes;
    xStart.m_uNodeCount = uCount;
    xStart.m_uFirerGuid = uFirer;
    xStart.m_uShotTicket = m_uShotTicket;
    xStart.m_uCameraBlueprint = m_uCameraBlueprint;
    xStart.m_uCameraSelector = m_uCameraSelector;
    xStart.m_fScore = fScore;
    xStart.m_bSynchronise = bSynchronise;
    xStart.m_uItemHash = rxN.AmmoCameraValue(m_pxAmmoType);
    xStart.m_uValue = uValue;
    rxN.StartBulletCamera(xStart);
}

// Null when the actor is unknown, has no equipment system or has a handler of another kind. The
// cast also passes on a null handler as null.
ZT_Ballistics_PlayerBulletNodeHandler* ZT_Ballistics_PlayerBulletNodeHandler::FindOfActor(unsigned int uActorGuid)
{
    ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::GetList().FindEntity(uActorGuid, true);
    ZT_Equipment_System const* const pxSystem = pxActor ? pxActor->GetEquipment(0).GetSystem() : nullptr;
    return pxSystem ? dynamic_cast<ZT_Ballistics_PlayerBulletNodeHandler*>(pxSystem->GetBulletNodeHandler()) : nullptr;
}

void ZT_Ballistics_PlayerBulletNodeHandler::CompleteExplosion(unsigned int uTicket, ZT_ClientEntity_Trap const* pxTrap,
                                                              ZT_ClientEntity_Container* pxContainer,
                                                              ZT_ClientProjectile_GenericProjectile const* pxProjectile)
{
    // A trap counts who its blast would kill, a container the bystanders
    // its force parts reach, a projectile who its explosive would kill.
    ZT_Ballistics_ShotVictims xShot;
    // The first pointer that isn't null decides, in the order trap, container, projectile, and the
    // others are then ignored. With three nulls nothing happens. A container passes 1 as its
    // container count, the others 0.
    if (pxTrap)
        CompleteExplosionAt(uTicket, pxTrap->GetGuid(), pxTrap->GetCurrentPosition(),
                            GetTrapVictimCount(pxTrap->GetCurrentPosition(), pxTrap->GetInnerRadius(), pxTrap->GetOuterRadius(),
                                               pxTrap->GetDamage()),
                            0);
    else if (pxContainer)
        CompleteExplosionAt(uTicket, pxContainer->GetGuid(), pxContainer->GetCurrentPosition(),
                            GetContainerVictimCount(pxContainer->GetGuid(), xShot), 1);
    else if (pxProjectile)
        CompleteExplosionAt(uTicket, pxProjectile->GetGuid(), pxProjectile->GetCurrentPosition(),
                            CountProjectileBlastVictims(*pxProjectile), 0);
}

// Needs both the projectile's data and an explosive in it, whose near and far range and damage
// then define the blast.
unsigned int ZT_Ballistics_PlayerBulletNodeHandler::CountProjectileBlastVictims(ZT_ClientProjectile_GenericProjectile const& rxProjectile)
{
    // Without an explosive the blast harms nobody.
    ZT_GenericProjectileData const* const pxData = rxProjectile.GetData();
    ZT_ItemType_Explosive const* const pxExplosive = pxData ? pxData->m_pxExplosive : nullptr;
    if (!pxExplosive)
        return 0;
    return GetProjectileVictimCount(rxProjectile.GetCurrentPosition(), pxExplosive->m_fRangeNear, pxExplosive->m_fRangeFar,
                                    pxExplosive->m_fDamage);
}

// Offers a blast to the bullet camera as a path of one node. It works in the same buffer as
// bullets do, and the checks after the node is stored can still turn the camera down.
void ZT_Ballistics_PlayerBulletNodeHandler::CompleteExplosionAt(unsigned int uTicket, unsigned int uGuid,
                                                                Tolva_Vector_3 const& rxPosition, unsigned int uVictims,
                                                                unsigned int uContainers)
{
    ZT_Ballistics_PlayerHit_Neighbours& rxN = ZT_Ballistics_PlayerHit_Neighbours::Get();
    // No camera while a blocking menu is open, without a player object, with the bullet camera
    // switched off in the profile, or while one is already running.
    if (rxN.IsBlockingMenuOpen() || !rxN.HasPlayerObject() || !rxN.IsProfileBulletCamOn() || rxN.IsPlayerCameraBusy())
        return;
    ZT_Ballistics_PathNodeExtended xNode;
    xNode.m_usType = kuNodeTypeOneNode;
    xNode.m_ucExtendedFlags = kucKill;
    xNode.m_ucShotLocation = SHOT_NONE;
    xNode.m_uEntityGuid = uGuid;
    xNode.m_xPosition = rxPosition;
    // Points straight up, since the y axis points down.
    xNode.m_xDirection = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
    xNode.m_uShotTicket = uTicket;
    // Asked last, because the lookup is given the node itself and needs its fields filled in.
    xNode.m_uBulletCamBlueprint = rxN.BulletCamHashForNode(xNode);
    if (xNode.m_uBulletCamBlueprint == 0)
        return;
    // Replaces slot 0 and sets the count to 1, so a stored bullet path is lost. A call between a
    // bullet's nodes and its completion would break the count that CompleteStoredShot compares.
    m_axNodes[0] = xNode;
    m_uNodeCount = 1;
    Tolva_Vector_3 xPlayer;
    bool bScoped = false;
    if (!rxN.PlayerActorPose(xPlayer, bScoped) || bScoped)
        return;
    Tolva_Vector_3 const xOffset = xPlayer - rxPosition;
    // A blast this close fills the player's own view.
    if (xOffset.Dot(xOffset) < kfExplosionCameraDistance * kfExplosionCameraDistance)
        return;
    float fScore = 0.0f;
    if (!rxN.ShouldTriggerBulletCam(m_axNodes, 1, true, uVictims, uContainers, 0, false, true, fScore))
        return;
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    // The firer is the local player's actor, even when this handler belongs to another owner. The
    // owner's guid is used only if there is no player.
    unsigned int const uFirer = pxPlayer ? pxPlayer->GetActorGuid() : m_uOwnerGuid;
    // StartCamera reads the ticket from the member, so the blast's ticket is lent to it for the
    // call. Putting the old one back keeps later nodes of a bullet under their own shot.
    unsigned int const uSavedTicket = m_uShotTicket;
    m_uShotTicket = uTicket;
    StartCamera(m_axNodes, 1, uFirer, fScore, false, 0);
    m_uShotTicket = uSavedTicket;
}

// Offers a living actor to the bullet camera without a bullet, again as a path of one node. As
// with an explosion, the node takes over slot 0 of the buffer and the count.
void ZT_Ballistics_PlayerBulletNodeHandler::CompleteAIEvent(unsigned int uGuid)
{
    using namespace ZT_PlayerBulletNodeHandler_Local;
    ZT_Ballistics_PlayerHit_Neighbours& rxN = ZT_Ballistics_PlayerHit_Neighbours::Get();
    ZT_Ballistics_HitVictim xVictim;
    if (!Describe(uGuid, m_uOwnerGuid, xVictim) || !xVictim.m_bActor || !xVictim.IsAlive() || !rxN.HasPlayerObject() ||
        !rxN.IsProfileBulletCamOn() || rxN.IsPlayerCameraBusy())
        return;
    ZT_Ballistics_PathNodeExtended xNode;
    xNode.m_usType = kuNodeTypeOneNode;
    xNode.m_ucExtendedFlags = kucKill;
    xNode.m_ucShotLocation = SHOT_NONE;
    xNode.m_uEntityGuid = uGuid;
    // False asks for a ticket in the same way as the first bullet of a shot does, so the event
    // does not run under a ticket already in use.
    xNode.m_uShotTicket = ZT_MessageBuffer::TakeShotTicket(false);
    xNode.m_bContainerCameraSwitch = true;
    // The camera comes from the actor's own blueprint as an override, so this path does without
    // the BulletCamHashForNode lookup that explosions go through.
    xNode.m_uCameraBlueprintOverride = xVictim.m_uAIEventCamera;
    // The marker point of its victim blueprint, else 1 unit off its
    // position along -y (up: the world's y axis points down).
    xNode.m_xPosition =
        xVictim.m_bHasAIEventMarker ? xVictim.m_xAIEventMarker : xVictim.m_xPosition - Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    xNode.m_xDirection = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
    m_axNodes[0] = xNode;
    m_uNodeCount = 1;
    // An actor aiming down its sights gets no camera. The buffer has already been overwritten by
    // then.
    if (xVictim.m_bAimingDownSights)
        return;
    float fScore = 0.0f;
    // The counts are all 0 and the multi-part and waive switches are set, so the decision does not
    // rest on victims here.
    if (!rxN.ShouldTriggerBulletCam(m_axNodes, 1, true, 0, 0, 0, true, true, fScore))
        return;
    unsigned int const uSavedTicket = m_uShotTicket;
    m_uShotTicket = xNode.m_uShotTicket;
    // The actor itself is passed as the firer, not the owner of this handler.
    StartCamera(m_axNodes, 1, uGuid, fScore, false, 0);
    m_uShotTicket = uSavedTicket;
}

// ---------------------------------------------------------------------------
// Path edits.

void ZT_Ballistics_PlayerBulletNodeHandler::ClearDeadActorsAtEndOfPath()
{
    using namespace ZT_PlayerBulletNodeHandler_Local;
    // The test comes before the decrement: with four nodes u runs 3, 2, 1. Node 0 is not examined,
    // so at least one node remains of a path that had any.
    for (unsigned int u = m_uNodeCount; u-- > 1;)
    {
        ZT_Ballistics_PathNodeExtended const& rxNode = m_axNodes[u];
        // Nodes without an entity don't end the search. They are cut together with a dead actor
        // found in front of them.
        if (!HasEntity(rxNode))
            continue;
        ZT_Ballistics_HitVictim xVictim;
        // The first entity from the end that is alive, is no actor or can't be described stops the
        // trimming; dead actors in front of it stay in the path.
        if (!Describe(rxNode.m_uEntityGuid, m_uOwnerGuid, xVictim) || !xVictim.m_bActor || xVictim.IsAlive())
            break;
        // Drops the dead actor and everything behind it. For muzzle, wall, dead actor, end, the
        // end is skipped, the actor at 2 sets the count to 2, and muzzle and wall remain.
        m_uNodeCount = u;
    }
}

// Shortens the path for sending. Segment ends are squeezed out in place, then the nodes after the
// last one with an entity are cut.
void ZT_Ballistics_PlayerBulletNodeHandler::SimplifyPathForSynchronisation()
{
    using namespace ZT_PlayerBulletNodeHandler_Local;
    unsigned int uOut = 0;
    unsigned int uRemoved = 0;
    for (unsigned int u = 0; u < m_uNodeCount; ++u)
    {
        // An exact comparison: a type that has the end bit along with others is kept.
        if (m_axNodes[u].m_usType == ZT_PATHNODE_END)
        {
            ++uRemoved;
            continue;
        }
        if (uRemoved)
        {
            // Records how many nodes were removed before this one, so its former index can still
            // be worked out. In muzzle, end, hit, end, hit, the first hit moves to slot 1 with 1
            // added to its offset, the second to slot 2 with 2 added.
            m_axNodes[u].m_uMessageOffset += uRemoved;
            m_axNodes[uOut] = m_axNodes[u];
        }
        ++uOut;
    }
    // Starts at 1, so the first node is kept even when no node has an entity. With three nodes and
    // an entity only in slot 1, the count becomes 2.
    unsigned int uCount = 1;
    for (unsigned int u = 0; u < uOut; ++u)
        if (HasEntity(m_axNodes[u]))
            uCount = u + 1;
    m_uNodeCount = uCount;
}

// Records what the camera needs from a node and picks the shot's camera. It runs for every node of
// a candidate shot, and the chosen blueprint, its node and the attachment camera carry over from
// one node to the next.
void ZT_Ballistics_PlayerBulletNodeHandler::FillBulletCamInfo(ZT_Ballistics_PathNodeExtended& rxNode,
                                                              ZT_Ballistics_DetailedLOSTest const& rxTest)
{
    using namespace ZT_PlayerBulletNodeHandler_Local;
    N& rxN = N::Get();
    ZT_Ballistics_HitVictim xVictim;
    bool const bVictim = Describe(rxNode.m_uEntityGuid, m_uOwnerGuid, xVictim);
    bool const bPhysical = bVictim && xVictim.m_bPhysicalObject;
    auto const& rxValues = rxTest.GetValues();
    // Made only when the node has none yet; an existing one is filled again.
    if (!rxNode.m_pxEntityHit)
        rxNode.m_pxEntityHit = new ZT_Ballistics_EntityHit();
    ZT_Ballistics_EntityHit& rxHit = *rxNode.m_pxEntityHit;
    // A physical object is placed where the detailed test had it, a container where it is now.
    // Without either, the node's own position is used.
    rxHit.m_xEntityPosition = bPhysical                          ? rxValues.m_xEntityPosition
                              : bVictim && xVictim.m_bContainer ? xVictim.m_xPosition
                                                                : rxNode.m_xPosition;
    rxHit.m_uBodyEntrySurface = rxValues.m_pxBodyEntry ? rxValues.m_pxBodyEntry->m_uSurfaceTypeHash : 0;
    rxHit.m_uBodyExitSurface = rxValues.m_pxBodyExit ? rxValues.m_pxBodyExit->m_uSurfaceTypeHash : 0;
    rxHit.m_uNodeSurface = rxHit.m_uNodeSurfaceAgain = rxNode.m_uSurfaceTypeHash;
    rxHit.m_iAttachmentIndex = rxNode.m_iAttachmentIndex;
    rxHit.m_iFinalAttachmentBone = rxValues.m_pxFinalAttachmentEntry ? rxValues.m_pxFinalAttachmentEntry->m_iBoneIndex : -1;
    rxHit.CopyBoneIntersections(rxTest);
    // The surfaces and bones above are recorded for every node, but a camera needs a victim that
    // could be described.
    if (!bVictim)
        return;

    unsigned short const usType = rxNode.m_usType;
    int const iAttachment = rxNode.m_iAttachmentIndex;
    bool const bKills = (rxNode.m_ucExtendedFlags & kucKill) != 0;
    bool const bGrenade = rxNode.m_ucShotLocation == SHOT_GRENADE;
    bool const bFlagged = bPhysical && iAttachment >= 0 && rxN.IsAttachmentCameraFlagged(rxNode.m_uEntityGuid, iAttachment);
    bool bVictimRoute = bPhysical;
    // Says whether the node may earn kucCamera through its victim. An impact that kills or hits a
    // grenade qualifies with any physical object, other nodes only on an attachment flagged for
    // the camera. Exits and ricochets don't qualify this way, but an attachment's own camera below
    // can still set the flag.
    bool bSwitchTest = false;
    if (usType & (ZT_PATHNODE_EXIT | ZT_PATHNODE_RICOCHET))
        bVictimRoute = bPhysical;
    else if ((usType & ZT_PATHNODE_IMPACT) && (bKills || bGrenade))
        bSwitchTest = bPhysical;
    else
        bSwitchTest = bPhysical && bFlagged;
    if (bSwitchTest && xVictim.m_bDoBulletCam && xVictim.IsAlive())
        rxNode.m_ucExtendedFlags |= kucCamera;
    if (bVictimRoute)
    {
        // Follows the latest physical victim, whether or not that node becomes the camera's. An
        // attachment camera sets it back to 0.
        m_uCameraSelector = xVictim.m_uBulletCamSelector;
        if (iAttachment >= 0)
            if (unsigned int const uCamera = rxN.AttachmentCameraBlueprint(rxNode.m_uEntityGuid, iAttachment))
            {
                m_uCameraSelector = 0;
                m_uAttachmentCamera = uCamera;
                rxNode.m_ucExtendedFlags |= kucCamera;
                ++m_uAttachmentCameraCount;
            }
    }
    else if (xVictim.m_bContainer)
    {
        if (unsigned int const uCamera = rxN.ContainerCameraBlueprint(rxNode.m_uEntityGuid, iAttachment))
        {
            // A container with a camera replaces one chosen earlier in the shot, whereas the
            // choice at the end of this method fills only an empty place.
            m_uCameraBlueprint = uCamera;
            m_fCameraNodeDistance = rxNode.m_fDistance;
            m_xCameraNodePosition = rxNode.m_xPosition;
            m_uCameraNodeGuid = rxNode.m_uEntityGuid;
            rxNode.m_ucExtendedFlags |= kucCamera;
        }
    }
    // Containers are finished here. A physical victim goes on only if its bullet camera is on and
    // there is a reason: a kill, a grenade, or an attachment camera found anywhere in the shot so
    // far.
    if (!(bPhysical && (m_uAttachmentCameraCount != 0 || bKills || bGrenade) && xVictim.m_bDoBulletCam))
        return;
    // A grenade drops the camera picked before it, so that the choice below is made again for this
    // node. After a chain kill the earlier camera stays.
    if (bGrenade && m_uChainKills == 0)
        m_uCameraBlueprint = m_uCameraSelector = 0;
    static constexpr unsigned int kauHeavyVehicles[] = {0x8016, 0x8017, 0x801D, 0x801E, 0x802B};
    bool const bHeavy = std::find(std::begin(kauHeavyVehicles), std::end(kauHeavyVehicles), xVictim.m_uEntityClass) !=
                        std::end(kauHeavyVehicles);
    // Compares where the detailed test had the victim with where it is now. If the two differ, the
    // tested place must be free for the camera to go on; the listed vehicle classes skip this
    // check.
    Tolva_Vector_3 const xMoved = rxValues.m_xEntityPosition - xVictim.m_xPosition;
    if (!bHeavy && xMoved.Dot(xMoved) > 0.0f && !rxN.IsVolumeFree(rxNode.m_uEntityGuid, rxValues.m_xEntityPosition))
        return;
    // The first choice stands: later nodes find a blueprint set and leave it, along with its
    // distance, position and guid. An attachment's camera goes before the victim's own and uses no
    // selector.
    if (m_uCameraBlueprint == 0)
    {
        if (m_uAttachmentCamera)
        {
            m_uCameraBlueprint = m_uAttachmentCamera;
            m_uCameraSelector = 0;
        }
        else
        {
            m_uCameraBlueprint = xVictim.m_uBulletCamBlueprint;
            m_uCameraSelector = xVictim.m_uBulletCamSelector;
        }
        m_fCameraNodeDistance = rxNode.m_fDistance;
        m_xCameraNodePosition = rxNode.m_xPosition;
        m_uCameraNodeGuid = rxNode.m_uEntityGuid;
    }
}

// ---------------------------------------------------------------------------
// Score multipliers.

float ZT_Ballistics_PlayerBulletNodeHandler::GetScoreMultiplierForRange(float fDistance) const
{
    // Straight lines between the points (threshold, multiplier). With thresholds 100 and 200 and
    // multipliers 1.2 and 1.5, a distance of 150 gives 1.2 + 0.5 * 0.3 = 1.35.
    float const* const pfR = m_xScoring.m_afRanges;
    float const* const pfM = m_xScoring.m_afRangeMultipliers;
    // Below the first threshold the factor grows from 1.0 at distance 0: at 50 of 100 with a
    // multiplier of 1.2 it is 1.1. A first threshold of 0 or less is not divided by.
    if (fDistance < pfR[0])
        return pfR[0] > 0.0f ? 1.0f + (fDistance / pfR[0]) * (pfM[0] - 1.0f) : 1.0f;
    // Here fDistance >= pfR[k], so pfR[k + 1] - pfR[k] is positive whenever
    // it is used (equal thresholds fall through to the next pair).
    for (unsigned int k = 0; k + 1 < 5; ++k)
        if (fDistance < pfR[k + 1])
            return pfM[k] + (fDistance - pfR[k]) / (pfR[k + 1] - pfR[k]) * (pfM[k + 1] - pfM[k]);
    // From the last threshold on the factor stays constant. A NaN distance fails each comparison
    // and ends here too.
    return pfM[4];
}

float ZT_Ballistics_PlayerBulletNodeHandler::GetScoreMultiplierForLocations(ZT_Ballistics_DetailedLOSTest const& rxTest) const
{
    auto const& rxValues = rxTest.GetValues();
    float fBest = 1.0f;
    bool bAny = false;
    // The buffer holds one byte per bone, and any value but 0 marks a bone that was struck. A
    // missing buffer ends the loop before it starts.
    for (unsigned int uBone = 0; rxValues.m_pucBoneBuffer && uBone < rxValues.m_uBoneBufferSize; ++uBone)
    {
        if (!rxValues.m_pucBoneBuffer[uBone])
            continue;
        bAny = true;
        int const iPart = ZT_ClientEntity_Actor::GetBodyPartFromBoneID(static_cast<int>(uBone), false);
        // Parts 0 to 3 use the leg slot, 4 to 7 the arm slot, 8 the head and 9 the chest. A bone
        // without a part, or a higher number, uses the last slot.
        unsigned int const uSlot = iPart < 0 ? 4u : iPart <= 3 ? 0u : iPart <= 7 ? 1u : iPart == 8 ? 2u : iPart == 9 ? 3u : 4u;
        // The best struck location decides, not the sum. The search starts at 1.0, so a multiplier
        // below that, such as 0.8, does not lower the score.
        fBest = std::max(fBest, m_xScoring.m_afLocationMultipliers[uSlot]);
    }
    return bAny ? fBest : 1.0f;
}

float ZT_Ballistics_PlayerBulletNodeHandler::GetScoreMultiplierForMultiKill(unsigned int uVictims) const
{
    // Each victim after the first adds the multiplier once: three victims at 0.5 give 2.0, one
    // gives 1.0. The test for 0 also keeps the unsigned subtraction from wrapping round.
    return uVictims == 0 ? 1.0f : 1.0f + static_cast<float>(uVictims - 1) * m_xScoring.m_fMultiKillMultiplier;
}

float ZT_Ballistics_PlayerBulletNodeHandler::GetScoreMultiplierForKillStreak(unsigned int uKills) const
{
    // The streak stops growing at its maximum: with a maximum of 4 and a multiplier of 0.25, seven
    // kills count as four and give 2.0.
    return 1.0f + static_cast<float>(std::min(uKills, m_xScoring.m_uStreakMax)) * m_xScoring.m_fStreakMultiplier;
}

float ZT_Ballistics_PlayerBulletNodeHandler::GetScoreMultiplierForDifficulty() const
{
    return ZT_Ballistics_PlayerHit_Neighbours::Get().DifficultyScoreFactor();
}
