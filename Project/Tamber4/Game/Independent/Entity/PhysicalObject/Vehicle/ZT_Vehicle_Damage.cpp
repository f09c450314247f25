/*
 * Turns damage requests into weak-spot state, body damage and, in the end, a wreck, and also
 * handles run-overs, the radio and the satchel charge. A request enters TakeDamageExtended, which
 * charges it to a weak spot or to the body and calls Destroy when it is fatal. A body kill wrecks
 * the vehicle at once, while a fatal weak-spot hit starts a timer that
 * UpdateDestroyedContainerState runs down before the wreck takes over. The flags, timer and wreck
 * guid in the vehicle's saved block carry this progress between calls. Run-overs take two steps:
 * the threaded pass queues hits and ProcessCollisions sends the damage. The methods at the end
 * plug this code into the neighbour classes that the vehicle and area damage call.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Damage.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_ServerEntity_MultiDamageVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_AreaNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_RelayTower.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ServerEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_SpawnPoint.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_InteractionTrigger.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Crew.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Neighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerState.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionReport.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace ZT_Vehicle_Damage_Local
{
namespace
{
using Vehicle = ZT_ServerEntity_Vehicle;
using Damage = ZT_Vehicle_Damage;
// Start value for a nearest-marker search, as a squared distance. Its root is 1e15 units, so the
// first marker that can be located replaces it.
constexpr float kfFarSqd = 1e30f;

// Stays squared to save the root, so callers must compare it with squared ranges: points 3 and 4
// units apart on two axes give 25, to be tested against a radius of 5 squared.
float DistanceSqd(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b)
{
    Tolva_Vector_3 const d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

float Dot(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A zero vector comes back as zero instead of dividing by its length. A dot product with that
// result is 0, which is what a run-over victim exactly at the vehicle's position gets.
Tolva_Vector_3 Unit(Tolva_Vector_3 const& x)
{
    float const fLength = std::sqrt(Dot(x, x));
    return fLength > 0.0f ? x * (1.0f / fLength) : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
}

// The matrix columns are the vehicle's own axes in world space, so weighting them by the
// components of a local vector rotates it into the world. Column 2 is the axis used as forward
// further down.
Tolva_Vector_3 Apply(Tolva_Matrix_3x3 const& m, Tolva_Vector_3 const& v) { return m.GetColumn(0) * v.x + m.GetColumn(1) * v.y + m.GetColumn(2) * v.z; }

// Hashes "HitMarkerPoint1" for 1, "HitMarkerPoint2" for 2 and so on. The name needs at most 14
// letters, 10 digits and the terminator, 25 bytes of the 32.
unsigned int HitMarkerKey(unsigned int uIndex)
{
    char acName[32];
    std::snprintf(acName, sizeof(acName), "%s%u", "HitMarkerPoint", uIndex);
    return Tolva_GetHashID(acName);
}

// The precision pads the number to two digits, so variant 1 continues the prefix hash with ".01"
// and variant 12 with ".12". Blueprint keys must be written with the leading zero to be found.
unsigned int WreckVariantKey(unsigned int uVariant)
{
    char acText[16];
    std::snprintf(acText, sizeof(acText), ".%.2u", uVariant);
    return Tolva_ConcatenateHashID(Damage::kuWreckStatePrefix, acText);
}

// Measured against where the vehicle is now. The callers store the result in a copy of the
// request, as the request they receive is const.
float ScoringDistance(ZT_ServerEntity_Vehicle const& rxVehicle, ZT_EntityDamage_RequestVictim const& rxRequest)
{
    Tolva_Vector_3 const xAt = rxVehicle.GetPosition();
    float const afAt[3] = {xAt.x, xAt.y, xAt.z};
    return ZT_StatTracker::FindScoringDistance(rxRequest, afAt);
}

// A draw of 0.5 between 2 and 5 gives 3.5. Equal ends give a fixed value whatever is drawn.
float UniformBetween(float fMin, float fMax) { return fMin + (fMax - fMin) * Tolva_Random::s_xSharedGenerator.GetUnitFloat(); }
} // namespace
} // namespace ZT_Vehicle_Damage_Local


// -- Weak spots ---------------------------------------------------------------------

bool ZT_Vehicle_Damage::IsWeakSpotDestroyedState(unsigned int uState)
{
    // Lists the states that still count as intact; whatever else appears is destroyed, including
    // the destroyed states that blueprints name freely. A new intact state must be added to this
    // list, or its weak spot is treated as gone.
    switch (uState)
    {
    case kuStateAttached:
    case kuStateDamaged:
    case kuStateSatchelArmed:
    case kuStateGhost:
    case kuStateInRange:
    case kuStateRadioCalled:
    case kuStateSatchelDefused:
        return false;
    default:
        return true;
    }
}

bool ZT_Vehicle_Damage::IsThisWeakSpotAWheel(unsigned int uHash)
{
    for (unsigned int const uWheel : kauWheels)
        if (uWheel == uHash)
            return true;
    return false;
}

// Pairs the wheels crosswise: index 0 gives wheel 2, 1 gives 3, 2 gives 0 and 3 gives 1. An index
// of 4 or more gives 0.
unsigned int ZT_Vehicle_Damage::GetWheelAttachHash(unsigned int uIndex)
{
    constexpr unsigned int kauAttach[4] = {kauWheels[2], kauWheels[3], kauWheels[0], kauWheels[1]};
    return uIndex < 4 ? kauAttach[uIndex] : 0u;
}

// The index found here also addresses the state and health arrays, which run parallel to the list
// of hashes. If a hash were listed twice, the first entry would win; an unlisted hash gives -1, so
// the result must be checked before it is used as an unsigned index.
int ZT_ServerEntity_Vehicle::FindWeakSpot(unsigned int uHash) const
{
    for (unsigned int u = 0, n = GetNumWeakSpots(); u < n; ++u)
        if (GetWeakSpotHashID(u) == uHash)
            return static_cast<int>(u);
    return -1;
}

// Takes two steps: the vehicle blueprint has a parameter keyed by the weak spot's own hash, and
// its value names the blueprint to look up. Null when the vehicle has no blueprint or the
// parameter is absent. It does not check that the vehicle lists the spot, so callers that need
// this ask FindWeakSpot first.
Tolva_Blueprint const* ZT_Vehicle_Damage::GetWeakSpotBP(ZT_ServerEntity_Vehicle const& rxVehicle, unsigned int uHash)
{
    Tolva_Blueprint const* const pxBlueprint = rxVehicle.GetBlueprint();
    unsigned int const uSpot = pxBlueprint ? pxBlueprint->GetParameterAsHash(uHash, 0) : 0u;
    return uSpot ? Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ServerEntity_Vehicle::kuBlueprintTypeHash, uSpot) : nullptr;
}

// Gives 0 both for an unlisted spot and when there is no state array. IsWeakSpotDestroyedState
// reads 0 as destroyed, so a caller that must tell a missing spot from a destroyed one has to
// check the list itself.
unsigned int ZT_Vehicle_Damage::GetWeakSpotContainerState(ZT_ServerEntity_Vehicle const& rxVehicle, unsigned int uHash)
{
    int const i = rxVehicle.FindWeakSpot(uHash);
    unsigned int const* const puStates = rxVehicle.GetWeakSpotStates();
    return i >= 0 && puStates ? puStates[i] : 0u;
}

// Changes the server's array and sends nothing from here, so callers pair it with a
// kusMsgChangeContainerState message. An unlisted spot is ignored.
void ZT_Vehicle_Damage::SetWeakSpotContainerState(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uHash, unsigned int uState)
{
    if (int const i = rxVehicle.FindWeakSpot(uHash); i >= 0)
        rxVehicle.SetWeakSpotState(static_cast<unsigned int>(i), uState);
}

float ZT_Vehicle_Damage::GetWeakSpotHealth(ZT_ServerEntity_Vehicle const& rxVehicle, unsigned int uHash)
{
    int const i = rxVehicle.FindWeakSpot(uHash);
    float const* const pfHealth = rxVehicle.GetWeakSpotHealth();
    return i >= 0 && pfHealth ? pfHealth[i] : 0.0f;
}

void ZT_Vehicle_Damage::SetWeakSpotHealth(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uHash, float fHealth)
{
    if (int const i = rxVehicle.FindWeakSpot(uHash); i >= 0)
        rxVehicle.SetWeakSpotHealth(static_cast<unsigned int>(i), fHealth);
}

// Fills the health array in list order. A spot without a blueprint or without a health parameter
// starts at 0, so the first damage that counts as a hit on it destroys it.
void ZT_Vehicle_Damage::InitialiseWeakSpotHealthArrayFromWeakSpotBPs(ZT_ServerEntity_Vehicle& rxVehicle)
{
    for (unsigned int u = 0, n = rxVehicle.GetNumWeakSpots(); u < n; ++u)
    {
        Tolva_Blueprint const* const pxSpot = GetWeakSpotBP(rxVehicle, rxVehicle.GetWeakSpotHashID(u));
        rxVehicle.SetWeakSpotHealth(u, pxSpot ? pxSpot->GetParameterAsFloat(kuParamHealth, 0.0f) : 0.0f);
    }
}

// The list check has to come with the state check: a spot the vehicle does not have reads as state
// 0, which would otherwise pass for destroyed.
bool ZT_Vehicle_Damage::HasThisDestroyedWeakSpot(ZT_ServerEntity_Vehicle const& rxVehicle, unsigned int uHash)
{
    return rxVehicle.FindWeakSpot(uHash) >= 0 && IsWeakSpotDestroyedState(GetWeakSpotContainerState(rxVehicle, uHash));
}

bool ZT_Vehicle_Damage::IsWeakSpotDestroyable(ZT_ServerEntity_Vehicle const& rxVehicle, unsigned int uHash)
{
    // The satchel spot is stricter than the others. It also has intact states, such as the ghost
    // shown before a charge is placed, in which there is nothing to shoot, so just the armed and
    // defused states qualify. An unlisted spot reads as state 0 and is not destroyable.
    unsigned int const uState = GetWeakSpotContainerState(rxVehicle, uHash);
    if (uHash == kuSatchel)
        return uState == kuStateSatchelArmed || uState == kuStateSatchelDefused;
    return !IsWeakSpotDestroyedState(uState);
}

unsigned int ZT_Vehicle_Damage::GetNumDestroyedWheels(ZT_ServerEntity_Vehicle const& rxVehicle)
{
    // Counted afresh from the container states, so no separate counter can drift from them.
    // TakeDamageExtended compares the result with the vehicle's wheel limit.
    unsigned int uCount = 0;
    for (unsigned int u = 0, n = rxVehicle.GetNumWeakSpots(); u < n; ++u)
        if (unsigned int const uHash = rxVehicle.GetWeakSpotHashID(u); IsThisWeakSpotAWheel(uHash) && HasThisDestroyedWeakSpot(rxVehicle, uHash))
            ++uCount;
    return uCount;
}

// -- Hits ---------------------------------------------------------------------------

bool ZT_Vehicle_Damage::IsWeakSpotHit(ZT_ServerEntity_Vehicle const& rxVehicle, ZT_EntityDamage_RequestVictim const& rxRequest, bool bBullet,
                                      bool bExplosive)
{
    // Decides whether a request counts against a weak spot or against the body. An attachment of
    // -1 means that none was struck, and zero damage is not a hit.
    if (!rxVehicle.GetBlueprint() || rxRequest.m_fDamage == 0.0f || rxRequest.m_iAttachment == -1)
        return false;
    // For a vehicle the attachment number is the weak spot's hash carried in a signed field, so
    // the cast restores the unsigned value.
    unsigned int const uSpot = static_cast<unsigned int>(rxRequest.m_iAttachment);
    Tolva_Blueprint const* const pxSpot = rxVehicle.FindWeakSpot(uSpot) >= 0 ? GetWeakSpotBP(rxVehicle, uSpot) : nullptr;
    if (!pxSpot)
        return false;
    // Explosives hit any listed spot that has a blueprint, without the bullet, allegiance and zone
    // tests below. Damage that is neither bullet nor explosive does not hit weak spots.
    if (!bBullet)
        return bExplosive;
    // Bullets must be allowed by the spot's blueprint; without the parameter they do not count.
    if (!pxSpot->GetParameterAsBool(kuParamBulletsHit, false))
        return false;
    // Turns away a shooter of the vehicle's own allegiance. A source that is not a server actor
    // passes, as there is no allegiance to compare.
    if (pxSpot->GetParameterAsBool(kuParamHostileOnly, false))
        if (ZT_ServerEntity_Actor const* const pxShooter = ZT_ServerEntity_Actor::FindActor(rxRequest.m_uSourceGuid);
            pxShooter && pxShooter->GetAllegianceID() == rxVehicle.GetAllegianceID())
            return false;
    ZT_Vehicle_Neighbours const& rxNeighbours = ZT_Vehicle_Neighbours::Get();
    unsigned int const uMarker = pxSpot->GetParameterAsHash(kuParamHitZoneMarker, 0);
    // A spot without a zone marker is hit wherever the bullet struck the attachment. The zone is
    // also waived while the bullet camera is active.
    if (uMarker == 0 || rxNeighbours.IsBulletCamActive())
        return true;
    Tolva_Vector_3 xMarker;
    Tolva_Matrix_3x3 xOrientation;
    // A marker that is named but cannot be located makes the shot a miss, as there is no centre to
    // measure from.
    if (!rxNeighbours.GetMarkerLocation(rxVehicle, uMarker, xMarker, xOrientation))
        return false;
    // Both sides are squared: with a radius of 0.5, a hit 0.4 from the marker gives 0.16 against
    // 0.25 and counts. The comparison is strict, so a missing radius of 0 lets no bullet through.
    float const fRadius = pxSpot->GetParameterAsFloat(kuParamHitZoneRadius, 0.0f);
    return ZT_Vehicle_Damage_Local::DistanceSqd(rxRequest.m_xPosition, xMarker) < fRadius * fRadius;
}

unsigned int ZT_Vehicle_Damage::GetWeakSpotDestroyedContainerState(ZT_ServerEntity_Vehicle const& rxVehicle,
                                                                   ZT_EntityDamage_RequestVictim const& rxRequest)
{
    using namespace ZT_Vehicle_Damage_Local;
    // Picks the state a destroyed spot changes to. The vehicle blueprint's general state is the
    // fallback; if the spot's blueprint has hit markers, the state belonging to the marker nearest
    // the impact replaces it, so the damage shown can depend on where the shot landed.
    Tolva_Blueprint const* const pxBlueprint = rxVehicle.GetBlueprint();
    unsigned int uState = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuParamFatalSpotState, 0) : 0u;
    Tolva_Blueprint const* const pxSpot =
        rxRequest.m_iAttachment == -1 ? nullptr : GetWeakSpotBP(rxVehicle, static_cast<unsigned int>(rxRequest.m_iAttachment));
    if (!pxSpot)
        return uState;
    float fNearest = kfFarSqd;
    // Markers are numbered from 1 without gaps, and the first missing number ends the search. With
    // markers 1, 2 and 4 in the blueprint, 4 is not reached.
    for (unsigned int n = 1;; ++n)
    {
        unsigned int const uKey = HitMarkerKey(n);
        unsigned int const uMarker = pxSpot->GetParameterAsHash(uKey, 0);
        if (uMarker == 0)
            break;
        Tolva_Vector_3 xAt;
        Tolva_Matrix_3x3 xOrientation;
        // A marker that cannot be located is passed over, but the numbering goes on, unlike a
        // missing parameter, which ends the loop.
        if (!ZT_Vehicle_Neighbours::Get().GetMarkerLocation(rxVehicle, uMarker, xAt, xOrientation))
            continue;
        float const fDistance = DistanceSqd(xAt, rxRequest.m_xPosition);
        // A strict comparison, so at equal distance the lower-numbered marker keeps its place.
        if (fDistance < fNearest)
        {
            fNearest = fDistance;
            // Continues the marker's key, so marker 2 reads "HitMarkerPoint2DestroyedState". If
            // the nearest marker has no such parameter, the result is 0 and the fallback state is
            // lost.
            uState = pxSpot->GetParameterAsHash(Tolva_ConcatenateHashID(uKey, "DestroyedState"), 0);
        }
    }
    return uState;
}

unsigned int ZT_Vehicle_Damage::GetNumDestroyedStateVariants(Tolva_Blueprint const& rxBlueprint)
{
    // Counts keys from ".01" upwards until one is missing, so ".01", ".02" and ".04" count as 2.
    // The limit of 99 is the last number that fits the two-digit key and also bounds the loop.
    unsigned int n = 0;
    while (n < 99 && rxBlueprint.GetParameterAsHash(ZT_Vehicle_Damage_Local::WreckVariantKey(n + 1), 0) != 0)
        ++n;
    return n;
}

unsigned int ZT_Vehicle_Damage::GetDestroyedStateForDestroyedContainer(ZT_ServerEntity_Vehicle const& rxVehicle, unsigned int uWeakSpot)
{
    // The weak spot's own variants take precedence over the vehicle's, and the two sets are not
    // mixed. A weak spot of 0, which a body kill passes, goes straight to the vehicle's blueprint.
    Tolva_Blueprint const* const apxSources[2] = {uWeakSpot ? GetWeakSpotBP(rxVehicle, uWeakSpot) : nullptr, rxVehicle.GetBlueprint()};
    for (Tolva_Blueprint const* const pxSource : apxSources)
    {
        unsigned int const n = pxSource ? GetNumDestroyedStateVariants(*pxSource) : 0u;
        if (n == 0)
            continue;
        // The draw starts at 0 while the variants start at 1, hence the shift: with 3 variants, a
        // draw of 0 to 2 gives ".01" to ".03".
        unsigned int const uVariant = 1 + Tolva_Random::s_xSharedGenerator.GetIntBelow(n);
        return pxSource->GetParameterAsHash(ZT_Vehicle_Damage_Local::WreckVariantKey(uVariant), 0);
    }
    // No variants in either blueprint. Callers take 0 to mean that the wreck keeps the state it
    // was created with.
    return 0;
}

void ZT_Vehicle_Damage::SendToClients(ZT_ServerEntity_Vehicle const& rxVehicle, unsigned short usMsgID, void const* pData, unsigned int uSize)
{
    // If no message can be created, the notice is dropped and the caller is not told. The server's
    // own state does not depend on it.
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, uSize, 0, nullptr);
    if (!pxMessage)
        return;
    // Messages without a payload pass a null pointer and size 0, so the copy has to be skipped for
    // them.
    if (uSize && pxMessage->pData)
        std::memcpy(pxMessage->pData, pData, uSize);
    pxMessage->uTargetGuid = ZT_ServerEntity_Vehicle::kuClientsGuid;
    pxMessage->uEntityGuid = rxVehicle.GetGuid();
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}

bool ZT_Vehicle_Damage::TakeDamageExtended(ZT_ServerEntity_Vehicle& rxVehicle, ZT_EntityDamage_RequestVictim const& rxRequest, bool bForceFatal)
{
    // Returns false when the request is refused and nothing has changed, and true once it was
    // processed, even if the body took no damage. The order matters: the weak spot first, then the
    // wheel count that depends on its new state, then the choice between destruction and body
    // damage.
    ZT_Vehicle_Neighbours& rxNeighbours = ZT_Vehicle_Neighbours::Get();
    float const fAmount = rxRequest.m_fDamage;
    // A negative or non-finite amount would heal a weak spot or leave its
    // health (and the body's) not a number.
    if (!std::isfinite(fAmount) || fAmount < 0.0f)
    {
        Tolva_CommandConsole::Printf("Vehicle %u: damage of %g refused\n", rxVehicle.GetGuid(), static_cast<double>(fAmount));
        return false;
    }
    ZT_ServerEntity_Vehicle::Saved& rxSaved = rxVehicle.GetSavedForChange();
    // A vehicle that is already wrecked takes no more damage. One whose destruction is merely
    // pending still does, so Destroy can run again during the delay.
    if (!rxNeighbours.HasClientHalf(rxVehicle) || !rxNeighbours.ClientHandlesDamage(rxVehicle, rxRequest) || rxSaved.bDestroyed)
        return false;
    // From here on 0 stands for no weak spot, both for a missing attachment and for a blast on the
    // vehicle as a whole.
    unsigned int const uSpot = rxRequest.m_iAttachment == -1 ? 0u : static_cast<unsigned int>(rxRequest.m_iAttachment);
    bool const bBullet =
        ZT_EntityDamage_RequestVictim::GetDamageTypeSwitch(rxRequest.m_uDamageTypeHash, ZT_EntityDamage_RequestVictim::kuParamIsBulletDamage);
    bool const bExplosive =
        ZT_EntityDamage_RequestVictim::GetDamageTypeSwitch(rxRequest.m_uDamageTypeHash, ZT_EntityDamage_RequestVictim::kuParamIsExplosive);
    bool const bHit = IsWeakSpotHit(rxVehicle, rxRequest, bBullet, bExplosive);
    // A silent request that strikes no weak spot is spared: the body loses no health, and without
    // an attachment the vehicle does not even note that it was hit.
    bool const bSpared = !bHit && rxRequest.m_bSilent;
    bool bFatal = false;
    // A hit on a spot that is already destroyed skips this block but still counts as a hit, so the
    // body is spared below.
    if (bHit && IsWeakSpotDestroyable(rxVehicle, uSpot))
    {
        ZT_EntityDamage_RequestVictim xScored = rxRequest;
        xScored.m_fShotDistance = ZT_Vehicle_Damage_Local::ScoringDistance(rxVehicle, rxRequest);
        ZT_StatTracker::RecordEntityTakeDamageForAccuracy(xScored, false);
        rxVehicle.SendMessagesForEvent(kiEventWeakSpotDamaged);
        // Health is not clamped: 30 left and a hit of 50 stores and sends -20. The old value is
        // kept because the comparison below needs it.
        float const fOld = GetWeakSpotHealth(rxVehicle, uSpot);
        float const fNew = fOld - fAmount;
        SetWeakSpotHealth(rxVehicle, uSpot, fNew);
        struct
        {
            unsigned int uHash;
            float fHealth;
        } const xHealth{uSpot, fNew};
        SendToClients(rxVehicle, kusMsgWeakSpotHealth, &xHealth, sizeof(xHealth));
        unsigned int uState = GetWeakSpotContainerState(rxVehicle, uSpot);
        Tolva_Blueprint const* const pxSpot = GetWeakSpotBP(rxVehicle, uSpot);
        // Damage equal to the remaining health destroys: 50 against 50 does, 49 leaves 1 and takes
        // the damaged branch.
        if (fAmount >= fOld)
        {
            ZT_StatTracker::RecordWeakPointDestroyed(rxRequest, pxSpot ? static_cast<unsigned int>(pxSpot->GetParameterAsInt(kuParamStatisticsKind, 0)) : 0u);
            bFatal = pxSpot && pxSpot->GetParameterAsBool(kuParamFatal, false);
            // These responses run before the new container state is written, so they still read
            // the old state of this very spot. HandleSpecificAttachmentDestroyedResponse allows
            // for that by also checking the hash it was given.
            rxVehicle.HandleSpecificAttachmentDestroyedResponse(uSpot, rxRequest);
            rxVehicle.HandleViewportDestroyed(uSpot, rxRequest);
            rxVehicle.CheckForAnyOnEventMessagesForWeakSpotDestroyed(uSpot);
            uState = GetWeakSpotDestroyedContainerState(rxVehicle, rxRequest);
        }
        else
        {
            rxVehicle.CheckForAnyOnEventMessagesForWeakSpotDamaged(uSpot);
            // A spot without a separate damaged look keeps its state, and then nothing is sent
            // below.
            if (pxSpot && pxSpot->GetParameterAsBool(kuParamHasDamagedState, false))
                uState = kuStateDamaged;
        }
        // Clients are told of real changes only. A second light hit on a spot that is already
        // damaged sends its health but no state.
        if (uState != GetWeakSpotContainerState(rxVehicle, uSpot))
        {
            unsigned int const auPayload[2] = {uSpot, uState};
            SendToClients(rxVehicle, kusMsgChangeContainerState, auPayload, sizeof(auPayload));
            SetWeakSpotContainerState(rxVehicle, uSpot, uState);
        }
    }
    // Has to follow the state write above, so that a wheel destroyed by this very hit is counted.
    // With a limit of 2 and one wheel already gone, the second wheel stops the vehicle here.
    if (!rxSaved.bIncapacitated && GetNumDestroyedWheels(rxVehicle) >= rxVehicle.GetWheelLimit())
        OnIncapacitated(rxVehicle);
    // Falls back to the source when nobody else is named as the cause, so that the kill volume
    // check and the wreck's records have a guid to work with.
    unsigned int const uInstigator = rxRequest.m_uInstigatorGuid == ZT_ServerEntity_Vehicle::kuNoGuid ? rxRequest.m_uSourceGuid : rxRequest.m_uInstigatorGuid;
    // Fatal for any of three reasons: the destroyed spot's blueprint says so, the caller insists,
    // or the cause is a kill volume.
    bFatal = bFatal || bForceFatal || rxNeighbours.IsFatalDamageVolume(uInstigator);
    // A blast names the whole vehicle as element 0: no weak spot either.
    bool const bNoSpot = uSpot == 0;
    // Damage is weighed against the vehicle's health here only if no attachment was named: a blast
    // of 300 destroys a vehicle with 300 left. A request naming an attachment goes on to the
    // ordinary body damage unless something above made it fatal.
    if (bFatal || (bNoSpot && fAmount >= rxVehicle.GetHealth()))
        Destroy(rxVehicle, rxRequest, bHit, uSpot, uInstigator);
    else
    {
        // A weak-spot hit has already been charged to the spot, so charging the body as well would
        // count it twice. The request still goes on with zero damage, so the general handling sees
        // it.
        ZT_EntityDamage_RequestVictim xBody = rxRequest;
        if (bHit || bSpared)
            xBody.m_fDamage = 0.0f;
        if (bNoSpot && fAmount > 0.0f)
            SendToClients(rxVehicle, kusMsgBodyDamaged, nullptr, 0);
        // The qualified name calls the physical object's version directly. A plain call would go
        // to the vehicle's own TakeDamageExtended.
        rxVehicle.ZT_ServerEntity_PhysicalObject::TakeDamageExtended(xBody, false, true);
    }
    // Skipped just for a silent request without an attachment that hit nothing, so such damage
    // does not disturb the brain's suspicion or mark the vehicle as damaged.
    if (!(bSpared && bNoSpot))
    {
        rxSaved.bDamaged = true;
        rxSaved.bLastDamageWasBullet = bBullet;
        rxNeighbours.BrainResetSuspiciousTimer(rxVehicle);
        rxSaved.fLastDamageAmount = fAmount;
    }
    rxVehicle.SetViewConesDirty();
    return true;
}

void ZT_ServerEntity_Vehicle::HandleSpecificAttachmentDestroyedResponse(unsigned int uWeakSpot, ZT_EntityDamage_RequestVictim const& rxRequest)
{
    ZT_Vehicle_Damage::HandleSpecificAttachmentDestroyedResponse(*this, uWeakSpot, rxRequest);
}

void ZT_Vehicle_Damage::HandleSpecificAttachmentDestroyedResponse(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uWeakSpot,
                                                                  ZT_EntityDamage_RequestVictim const& rxRequest)
{
    // Two of the weak spots are tracks; the rest need no special response here.
    if (uWeakSpot != kuTrackFirst && uWeakSpot != kuTrackSecond)
        return;
    // Losing a track counts as losing the driver in a driven class. The check for a dead driver
    // keeps a second track, or a viewport hit before it, from scoring the driver again.
    if (!rxVehicle.IsDriverDead() && ZT_ServerEntity_Vehicle::IsDrivenClass(rxVehicle.GetClassID()))
    {
        ZT_StatTracker::RecordVehiclePassengerNonActorKill(rxRequest, 0);
        rxVehicle.SetDriverKilled();
        ZT_Vehicle_Neighbours::Get().SendStopVehicleMessage(rxVehicle);
    }
    // The track being destroyed is added by hand, as its container state has not been written yet.
    // If the first track goes, clients get {1, 0}; when the second follows, the stored state
    // supplies the first and they get {1, 1}.
    unsigned char const aucTracks[2] = {static_cast<unsigned char>(HasThisDestroyedWeakSpot(rxVehicle, kuTrackFirst) || uWeakSpot == kuTrackFirst),
                                        static_cast<unsigned char>(HasThisDestroyedWeakSpot(rxVehicle, kuTrackSecond) || uWeakSpot == kuTrackSecond)};
    SendToClients(rxVehicle, kusMsgDestroyTrack, aucTracks, sizeof(aucTracks));
}

void ZT_ServerEntity_Vehicle::HandleViewportDestroyed(unsigned int uWeakSpot, ZT_EntityDamage_RequestVictim const& rxRequest)
{
    ZT_Vehicle_Damage::HandleViewportDestroyed(*this, uWeakSpot, rxRequest);
}

// Called while the spot's old container state still stands, so listeners to the wheel event that
// ask for the state see the wheel as it was before the hit.
void ZT_ServerEntity_Vehicle::CheckForAnyOnEventMessagesForWeakSpotDestroyed(unsigned int uWeakSpot)
{
    if (ZT_Vehicle_Damage::IsThisWeakSpotAWheel(uWeakSpot))
        SendMessagesForEvent(ZT_Vehicle_Damage::kiEventWheelDestroyed);
}

void ZT_ServerEntity_Vehicle::UnlinkAndKillOrWeakenRemainingPassengers(unsigned int uAttacker, unsigned int uItem, unsigned int uAttack)
{
    ZT_Vehicle_Crew::UnlinkAndKillOrWeakenRemainingPassengers(*this, uAttacker, uItem, uAttack);
}

void ZT_Vehicle_Damage::HandleViewportDestroyed(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uWeakSpot, ZT_EntityDamage_RequestVictim const& rxRequest)
{
    // The main gunner and the driver can be killed through their viewports without being actors.
    // The statistics tell them apart by number: 1 for the gunner, 0 for the driver.
    if (uWeakSpot == kuViewportMainGunner)
    {
        rxVehicle.SetMainGunnerKilled();
        rxVehicle.SetViewConesDirty();
        ZT_StatTracker::RecordVehiclePassengerNonActorKill(rxRequest, 1);
    }
    else if (uWeakSpot == kuViewportDriver && !rxVehicle.GetSaved().bDriverKilled)
    {
        // Must come before the driver is marked as killed, because the crew hears nothing of a
        // death once the driver is dead.
        ZT_Vehicle_Crew::AlertPassengersToDeath(rxVehicle, rxRequest);
        rxVehicle.SetDriverKilled();
        rxVehicle.SendMessagesForEvent(kiEventDriverKilled);
        ZT_StatTracker::RecordVehiclePassengerNonActorKill(rxRequest, 0);
        ZT_Vehicle_Neighbours::Get().SendStopVehicleMessage(rxVehicle);
    }
}

void ZT_Vehicle_Damage::OnIncapacitated(ZT_ServerEntity_Vehicle& rxVehicle)
{
    // Runs its effects once. It is reached both from the wheel count and from Destroy, so the flag
    // keeps a vehicle that lost its wheels from being stopped and emptied again when it is
    // destroyed.
    ZT_ServerEntity_Vehicle::Saved& rxSaved = rxVehicle.GetSavedForChange();
    if (rxSaved.bIncapacitated)
        return;
    // Set before any event or message goes out, so a call that leads back here returns at once.
    rxSaved.bIncapacitated = true;
    rxVehicle.SendMessagesForEvent(kiEventIncapacitated);
    ZT_Vehicle_Neighbours& rxNeighbours = ZT_Vehicle_Neighbours::Get();
    if (rxVehicle.ShouldOpenMainGunnerViewSlotOnIncapacitated())
    {
        if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgOpenViewSlot, 0, 0, nullptr))
        {
            // The vehicle is both target and sender: it sends itself the order to open the
            // gunner's view slot.
            pxMessage->uTargetGuid = rxVehicle.GetGuid();
            pxMessage->uEntityGuid = rxVehicle.GetGuid();
            pxMessage->bGuaranteed = true;
            Tolva_Network::Send(pxMessage, true, true);
        }
    }
    // A crew that can leave is ordered out as part of the stop; otherwise the vehicle is just
    // brought to a halt with everyone inside.
    if (rxVehicle.VehicleCanDismountPassengers())
        rxNeighbours.RequestStopAndDismountAllPassengers(rxVehicle, true);
    else
        rxNeighbours.SendStopVehicleMessage(rxVehicle);
}

// -- Destruction and the wreck ----------------------------------------------------------

void ZT_Vehicle_Damage::ShutDownForWreck(ZT_ServerEntity_Vehicle& rxVehicle)
{
    // Shared by both ways of becoming a wreck. The velocities are cleared while the physics object
    // is still in use, so shutting the physics down comes last. A vehicle without a physics object
    // skips that step.
    ZT_Vehicle_Neighbours& rxNeighbours = ZT_Vehicle_Neighbours::Get();
    rxNeighbours.SwitchOffBrain(rxVehicle);
    rxNeighbours.RemoveNPCVisionData(rxVehicle);
    if (Tolva_Physics_Object* const pxBody = rxVehicle.GetPhysicsObject())
        pxBody->SetVelocities(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    rxNeighbours.CalculateWaypointLinksToBlockAndBlockThem(rxVehicle);
    rxVehicle.ShutDownPhysics();
}

void ZT_Vehicle_Damage::Destroy(ZT_ServerEntity_Vehicle& rxVehicle, ZT_EntityDamage_RequestVictim const& rxRequest, bool bHit, unsigned int uWeakSpot,
                                unsigned int uInstigator)
{
    // Works in two ways. A body kill swaps the vehicle for its wreck at once; a weak-spot kill
    // (bHit) creates the wreck container, orders the crew out and leaves the swap to
    // UpdateDestroyedContainerState when the timer runs out.
    ZT_Vehicle_Neighbours& rxNeighbours = ZT_Vehicle_Neighbours::Get();
    ZT_ServerEntity_Vehicle::Saved& rxSaved = rxVehicle.GetSavedForChange();
    ZT_ServerEntity_Vehicle::WreckPending& rxWreck = rxVehicle.GetWreckPendingForChange();
    // A vehicle can be hit fatally again while its destruction is pending. The flag is read before
    // it is set, so scoring below happens for the first fatal hit alone.
    bool const bFirst = !rxSaved.bDestructionPending;
    rxSaved.bDestructionPending = true;
    rxNeighbours.KillPlayersWithinVehicleBox(rxVehicle, uInstigator);
    // A driven vehicle whose driver is already dead skips this, as it was sent its stop message
    // when the driver died.
    if (!ZT_ServerEntity_Vehicle::IsDrivenClass(rxVehicle.GetClassID()) || !rxSaved.bDriverKilled)
        OnIncapacitated(rxVehicle);
    if (bFirst && !rxVehicle.IsStatic())
    {
        // Scores crew members who exist as viewports and not as actors, provided they were still
        // alive. Those killed earlier were scored when their viewport or track went.
        if (ZT_ServerEntity_Vehicle::IsDrivenClass(rxVehicle.GetClassID()) && !rxVehicle.IsDriverDead() && rxVehicle.FindWeakSpot(kuViewportDriver) >= 0)
            ZT_StatTracker::RecordVehiclePassengerNonActorKill(rxRequest, 0);
        if (rxVehicle.HasMainGunner() && !rxVehicle.IsMainGunnerKilled() && rxVehicle.FindWeakSpot(kuViewportMainGunner) >= 0)
            ZT_StatTracker::RecordVehiclePassengerNonActorKill(rxRequest, 1);
    }
    // The attacker is stored because this request will be gone by the time the delay ends, and the
    // crew still aboard is then killed or weakened in the attacker's name.
    if (bHit)
    {
        rxNeighbours.SendStopVehicleMessage(rxVehicle);
        rxVehicle.DismountAllPassengers();
        rxSaved.bDismountOrdered = true;
        rxWreck.bFatalRecord = true;
        rxWreck.uFatalInstigator = uInstigator;
        rxWreck.uFatalItem = rxRequest.m_uItemHash;
        rxWreck.uFatalAttack = rxRequest.m_uAttackID;
    }
    else
    {
        // A body kill leaves the crew no time to get out, so their fate is settled here. From
        // bDestroyed on, TakeDamageExtended refuses further requests.
        SendToClients(rxVehicle, kusMsgWreckTakesOver, nullptr, 0);
        ShutDownForWreck(rxVehicle);
        rxVehicle.UnlinkAndKillOrWeakenRemainingPassengers(uInstigator, rxRequest.m_uItemHash, rxRequest.m_uAttackID);
        rxSaved.bDestroyed = true;
        rxVehicle.SendMessagesForEvent(kiEventDestroyed);
        rxVehicle.SendMessagesForEvent(kiEventDestroyedToo);
    }
    Tolva_Blueprint const* const pxBlueprint = rxVehicle.GetBlueprint();
    unsigned int const uContainer = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuParamWreckContainer, 0) : 0u;
    unsigned int const uInitial = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuParamWreckInitialState, 0) : 0u;
    // A vehicle a spawn point made leaves its play.
    if (unsigned int const uGuid = rxVehicle.GetGuid(); Tolva_ServerNode_SpawnPoint::s_xSpawnedEntityList.Contains(uGuid) &&
                                                        !Tolva_ServerNode_SpawnPoint::DoSpawnedEntityOutOfPlay(uGuid, true))
        Tolva_ServerNode_SpawnPoint::ForgetSpawnedEntity(uGuid);
    // A second fatal hit during the delay finds the first one's wreck here. It has to be finished
    // before its guid is overwritten, or nothing would refer to it any more.
    if (rxSaved.uDestroyedContainerGuid != ZT_ServerEntity_Vehicle::kuNoGuid)
        rxNeighbours.FinishWreck(rxSaved.uDestroyedContainerGuid);
    // The wreck is created at the vehicle's present place. A blueprint that names no container
    // leaves the guid empty, and the timed steps that need a wreck do not run.
    rxSaved.uDestroyedContainerGuid = uContainer ? rxNeighbours.CreateWreck(rxVehicle, uContainer, uInitial, rxRequest) : ZT_ServerEntity_Vehicle::kuNoGuid;
    if (bHit)
    {
        // The timer first counts the delay until the wreck takes over, drawn between the spot's
        // own limits. A spot whose blueprint gives 2 and 4 waits somewhere from 2 to 4, and a
        // limit it leaves out uses the default.
        rxSaved.bDestroyedStateChangePending = true;
        rxWreck.uDestroyedState = GetDestroyedStateForDestroyedContainer(rxVehicle, uWeakSpot);
        Tolva_Blueprint const* const pxSpot = GetWeakSpotBP(rxVehicle, uWeakSpot);
        rxSaved.fDestructionTimer = pxSpot ? ZT_Vehicle_Damage_Local::UniformBetween(pxSpot->GetParameterAsFloat(kuParamDelayMin, kfDefaultDelayMin),
                                                                                     pxSpot->GetParameterAsFloat(kuParamDelayMax, kfDefaultDelayMax))
                                           : ZT_Vehicle_Damage_Local::UniformBetween(kfDefaultDelayMin, kfDefaultDelayMax);
    }
    else
    {
        // The wreck has taken over already, so its state is set now and the timer counts straight
        // to the clean-up, skipping the phase a weak-spot kill goes through first.
        if (rxSaved.uDestroyedContainerGuid != ZT_ServerEntity_Vehicle::kuNoGuid)
            rxNeighbours.ChangeWreckState(rxSaved.uDestroyedContainerGuid, GetDestroyedStateForDestroyedContainer(rxVehicle, 0));
        rxSaved.bDestroyedStateChangePending = false;
        rxSaved.bCleanUpPending = true;
        rxSaved.fDestructionTimer = pxBlueprint ? pxBlueprint->GetParameterAsFloat(kuParamWreckPhase, kfBodyWreckPhase) : kfBodyWreckPhase;
    }
    // A vehicle on its way to becoming a wreck offers no satchel interaction, so its trigger goes
    // too. Clearing the guid lets later checks see that there is none.
    if (rxSaved.uSatchelTriggerGuid != ZT_ServerEntity_Vehicle::kuNoGuid)
    {
        rxNeighbours.DestroyEntity(rxSaved.uSatchelTriggerGuid);
        rxSaved.uSatchelTriggerGuid = ZT_ServerEntity_Vehicle::kuNoGuid;
    }
    if (bFirst)
    {
        if (rxNeighbours.IsSurvival() && rxVehicle.GetVehicleType() == kiSurvivalVehicleType)
            rxNeighbours.AdjustEnemiesRemaining(kiSurvivalEnemyCount);
        ZT_EntityDamage_RequestVictim xScored = rxRequest;
        xScored.m_fShotDistance = ZT_Vehicle_Damage_Local::ScoringDistance(rxVehicle, rxRequest);
        // The last argument is the time still to pass before the wreck: 0 for a body kill, the
        // delay drawn above for a weak spot. The timer must therefore be set before this call.
        ZT_StatTracker::RecordVehicleDestroyed(xScored, bHit, rxSaved.bDestroyed ? 0.0f : rxSaved.fDestructionTimer);
        if (ZT_ServerEntity_Container const* const pxSource = ZT_ServerEntity_Container::Find(rxRequest.m_uSourceGuid);
            pxSource && (pxSource->GetContainerType() == 8 || pxSource->GetContainerType() == 4))
            rxVehicle.SendMessagesForEvent(kiEventDestroyedByContainer);
    }
}

void ZT_Vehicle_Damage::UpdateDestroyedContainerState(ZT_ServerEntity_Vehicle& rxVehicle)
{
    // Runs down the timer that Destroy started. After a weak-spot kill it passes twice, first for
    // the change to the wreck and then for the clean-up; after a body kill only the clean-up is
    // left.
    ZT_Vehicle_Neighbours& rxNeighbours = ZT_Vehicle_Neighbours::Get();
    ZT_ServerEntity_Vehicle::Saved& rxSaved = rxVehicle.GetSavedForChange();
    if ((!rxSaved.bDestroyed && !rxSaved.bDestructionPending) || rxSaved.uDestroyedContainerGuid == ZT_ServerEntity_Vehicle::kuNoGuid)
        return;
    rxSaved.fDestructionTimer -= Tolva_Timers::GetGameTime();
    // The step is taken once the timer is below zero: with 0.05 left and frames of 0.03, the first
    // leaves 0.02 and the second passes. Exactly 0 waits for one more frame.
    if (rxSaved.fDestructionTimer >= 0.0f)
        return;
    Tolva_Blueprint const* const pxBlueprint = rxVehicle.GetBlueprint();
    if (rxSaved.bDestroyedStateChangePending)
    {
        // Copied by value, so the record of the fatal hit stays as it was while the calls below
        // work on the vehicle.
        ZT_ServerEntity_Vehicle::WreckPending const xWreck = rxVehicle.GetWreckPending();
        rxSaved.bDestroyedStateChangePending = false;
        rxSaved.bCleanUpPending = true;
        // The same timer is used again for the clean-up phase. Both flags change together with it,
        // so the next expiry takes the other branch.
        rxSaved.fDestructionTimer = pxBlueprint ? pxBlueprint->GetParameterAsFloat(kuParamWreckPhase, kfSpotWreckPhase) : kfSpotWreckPhase;
        rxSaved.bDestroyed = true;
        // The wreck was created where the vehicle stood when it was hit, and the vehicle may have
        // rolled on during the delay, so the wreck is brought to its present place first.
        rxNeighbours.MoveWreck(rxSaved.uDestroyedContainerGuid, rxVehicle.GetPosition(), rxVehicle.GetOrientation());
        ShutDownForWreck(rxVehicle);
        // Without a stored hit the crew's fate has no attacker, so no kill is credited to anyone.
        if (xWreck.bFatalRecord)
            rxVehicle.UnlinkAndKillOrWeakenRemainingPassengers(xWreck.uFatalInstigator, xWreck.uFatalItem, xWreck.uFatalAttack);
        else
            rxVehicle.UnlinkAndKillOrWeakenRemainingPassengers(ZT_ServerEntity_Vehicle::kuNoGuid, 0, 0);
        SendToClients(rxVehicle, kusMsgWreckTakesOver, nullptr, 0);
        rxVehicle.SendMessagesForEvent(kiEventDestroyed);
        rxVehicle.SendMessagesForEvent(kiEventDestroyedToo);
        rxVehicle.SendMessagesForEvent(kiEventWreckTakesOver);
        // A state of 0 means that the blueprints gave no variant, and the wreck keeps its initial
        // state.
        if (xWreck.uDestroyedState != 0)
            rxNeighbours.ChangeWreckState(rxSaved.uDestroyedContainerGuid, xWreck.uDestroyedState);
        return;
    }
    // The clean-up happens once. Afterwards the timer keeps its old value, and this flag stops
    // later calls.
    if (!rxSaved.bCleanUpPending)
        return;
    rxSaved.bCleanUpPending = false;
    rxSaved.fDestructionTime = Tolva_Timers::GetServerAbsoluteTime();
    WakeUpPickupsPhysicsObjectNearVehicle(rxVehicle);
    // Undoes the blocking of waypoint links, for vehicles that ask for it, so that paths past the
    // wreck can open again.
    if (rxVehicle.ShouldUnblockLinksAfterCleanUp())
        rxVehicle.BlockLinks(false);
    rxNeighbours.BrainReleaseOccupiedNode(rxVehicle);
    // Last of all, as the vehicle stops updating on client and server from here on.
    rxVehicle.SetNeverUpdateClient();
    rxVehicle.SetNeverUpdates(true);
}

// -- Container-state messages -----------------------------------------------------------

void ZT_Vehicle_Damage::ChangeWeakSpotContainerState(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uWeakSpot, unsigned int uState)
{
    // An unlisted spot or an unchanged state does nothing, so repeated requests cost no network
    // traffic.
    if (rxVehicle.FindWeakSpot(uWeakSpot) < 0 || GetWeakSpotContainerState(rxVehicle, uWeakSpot) == uState)
        return;
    unsigned int const auPayload[2] = {uWeakSpot, uState};
    SendToClients(rxVehicle, kusMsgChangeContainerState, auPayload, sizeof(auPayload));
    SetWeakSpotContainerState(rxVehicle, uWeakSpot, uState);
}

void ZT_Vehicle_Damage::ChangeSatchelChargeContainerToNewState(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uState, unsigned int uInstigator)
{
    // Also guards against a second explosion: once the charge is in its destroyed state, the same
    // request stops here.
    if (rxVehicle.FindWeakSpot(kuSatchel) < 0 || GetWeakSpotContainerState(rxVehicle, kuSatchel) == uState)
        return;
    // The state is written before the explosion is dealt with, so the charge no longer counts as
    // destroyable when the damage below comes in.
    ChangeWeakSpotContainerState(rxVehicle, kuSatchel, uState);
    ZT_Vehicle_Neighbours& rxNeighbours = ZT_Vehicle_Neighbours::Get();
    ZT_ServerEntity_Vehicle::Saved& rxSaved = rxVehicle.GetSavedForChange();
    if (IsWeakSpotDestroyedState(uState))
    {
        // The charge going off is the instigator's explosive attack, and the
        // wrecking damage is scored under it.
        ZT_StatTracker::AttackRecord xAttack;
        // One ticket goes into both the attack record and the damage request, which ties the
        // wrecked vehicle to the charge in the statistics.
        xAttack.m_uShot = ZT_MessageBuffer::TakeShotTicket(false);
        xAttack.m_uAttackerGuid = uInstigator;
        xAttack.m_ucAttackType = ZT_ATTACK_TYPE_EXPLOSIVE;
        ZT_StatTracker::RecordAttack(xAttack);
        ZT_EntityDamage_RequestVictim xRequest;
        xRequest.m_uAttackID = xAttack.m_uShot;
        xRequest.m_fDamage = ZT_ServerEntity_Vehicle::kfDestroyDamage;
        xRequest.m_uSourceGuid = uInstigator;
        xRequest.m_uInstigatorGuid = uInstigator;
        xRequest.m_uVictimGuid = rxVehicle.GetGuid();
        rxVehicle.TakeDamageExtended(xRequest, true, true);
    }
    else if (uState == kuStateSatchelDefused && rxSaved.uSatchelTriggerGuid != ZT_ServerEntity_Vehicle::kuNoGuid)
    {
        // A defused charge needs no interaction any more, so the trigger goes and its guid is
        // cleared. A later ghost state can then create a new one.
        rxNeighbours.DestroyEntity(rxSaved.uSatchelTriggerGuid);
        rxSaved.uSatchelTriggerGuid = ZT_ServerEntity_Vehicle::kuNoGuid;
    }
    else if (uState == kuStateGhost && rxSaved.uSatchelTriggerGuid == ZT_ServerEntity_Vehicle::kuNoGuid)
    {
        // Where the charge is placed: the model's satchel marker.
        Tolva_Vector_3 xAt;
        Tolva_Matrix_3x3 xOrientation;
        // If the marker cannot be located, no trigger is made and the guid stays empty. The guid
        // is also what keeps a second trigger from being created beside an existing one.
        if (rxNeighbours.GetMarkerLocation(rxVehicle, kuSatchelMarker, xAt, xOrientation))
            rxSaved.uSatchelTriggerGuid = rxNeighbours.CreateSatchelTrigger(rxVehicle, xAt);
    }
}

// -- Blasts ---------------------------------------------------------------------------

unsigned int ZT_Vehicle_Damage::GetRadialDamageWeakspots(ZT_ServerEntity_Vehicle const& rxVehicle, Tolva_Vector_3 const& xCentre, float fRadiusSqd,
                                                         unsigned int* puHashes, float* pfDistancesSqd, unsigned int uCapacity)
{
    using namespace ZT_Vehicle_Damage_Local;
    ZT_Vehicle_Neighbours const& rxNeighbours = ZT_Vehicle_Neighbours::Get();
    Tolva_Physics_Object const* const pxBody = rxVehicle.GetPhysicsObject();
    // Element 0 is written without a further check, so there has to be room for at least one.
    // Without a client half or a collision box there are no markers or heights to measure, and the
    // blast gets no elements.
    if (uCapacity == 0 || !rxNeighbours.HasClientHalf(rxVehicle) || !pxBody || !pxBody->GetCollisionObject())
        return 0;
    Tolva_Bounding_Box const& xBox = pxBody->GetCollisionObject()->GetBoundingBox();
    // The box's extent below and above the vehicle's origin is used as the length of each spot's
    // segment. With minY -1 and maxY 2, it runs from 1 before the marker to 2 beyond it, 3 in all.
    float const fBelow = std::fabs(xBox.minY);
    float const fAbove = xBox.maxY;
    unsigned int uCount = 0;
    // The first element is the vehicle as a whole, under hash 0, and is listed even if its
    // position lies outside the radius. TakeDamageExtended reads that 0 as no weak spot.
    puHashes[uCount] = 0;
    pfDistancesSqd[uCount++] = DistanceSqd(rxVehicle.GetPosition(), xCentre);
    for (unsigned int u = 0, n = rxVehicle.GetNumWeakSpots(); u < n && uCount < uCapacity; ++u)
    {
        unsigned int const uSpot = rxVehicle.GetWeakSpotHashID(u);
        // Spots that are already destroyed, or a satchel that is not placed, are left out, so they
        // do not take up room in the caller's arrays.
        Tolva_Blueprint const* const pxSpot = IsWeakSpotDestroyable(rxVehicle, uSpot) ? GetWeakSpotBP(rxVehicle, uSpot) : nullptr;
        unsigned int const uMarker = pxSpot ? pxSpot->GetParameterAsHash(kuParamRadialMarker, 0) : 0u;
        Tolva_Vector_3 xAt;
        Tolva_Matrix_3x3 xOrientation;
        if (uMarker == 0 || !rxNeighbours.GetMarkerLocation(rxVehicle, uMarker, xAt, xOrientation))
            continue;
        // The nearest point of the segment along the marker's first axis.
        Tolva_Vector_3 const xAxis = xOrientation.GetColumn(0);
        Tolva_Vector_3 const xStart = xAt - xAxis * fBelow;
        Tolva_Vector_3 const xSpan = xAxis * (fBelow + fAbove);
        float const fSpanSqd = Dot(xSpan, xSpan);
        // Projects the blast centre onto the segment as a fraction of its length: on a span of 3,
        // a centre 1.5 along gives 0.5, and one 4.5 along gives 1.5, which the next line cuts to
        // the far end at 1. A segment without length uses its start.
        float fT = fSpanSqd > 0.0f ? Dot(xCentre - xStart, xSpan) / fSpanSqd : 0.0f;
        fT = fT < 0.0f ? 0.0f : (fT > 1.0f ? 1.0f : fT);
        float const fDistanceSqd = DistanceSqd(xStart + xSpan * fT, xCentre);
        // Squared against squared, and strict: a spot exactly at the radius is not reached.
        if (fDistanceSqd < fRadiusSqd)
        {
            puHashes[uCount] = uSpot;
            pfDistancesSqd[uCount++] = fDistanceSqd;
        }
    }
    return uCount;
}

// -- Radio and reinforcements ---------------------------------------------------------

void ZT_Vehicle_Damage::UpdateNearestRelayTowerAndRadioContainerState(ZT_ServerEntity_Vehicle& rxVehicle)
{
    // The radio's state is left alone once the call was made or the radio was destroyed. Otherwise
    // this would overwrite the called or destroyed state with the range display.
    if (rxVehicle.GetSaved().bRadioFlag || rxVehicle.FindWeakSpot(kuRadio) < 0 || HasThisDestroyedWeakSpot(rxVehicle, kuRadio))
        return;
    unsigned int const uTower = ZT_Vehicle_Neighbours::Get().FindRelayTowerAt(rxVehicle.GetPosition());
    rxVehicle.SetNearestRelayTowerGuid(uTower);
    unsigned int uState = kuStateInRange;
    // Outside the range of a tower the state comes from the vehicle's blueprint, as there is no
    // fixed state for it here.
    if (uTower == ZT_ServerEntity_Vehicle::kuNoGuid)
    {
        Tolva_Blueprint const* const pxBlueprint = rxVehicle.GetBlueprint();
        uState = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuParamRadioOutOfRange, 0) : 0u;
    }
    ChangeWeakSpotContainerState(rxVehicle, kuRadio, uState);
}

bool ZT_Vehicle_Damage::ShouldRequestReinforcements(ZT_ServerEntity_Vehicle const& rxVehicle)
{
    // A call needs a tower in range, a radio that still works and no earlier call. The tower guid
    // is the one stored by UpdateNearestRelayTowerAndRadioContainerState, so that has to run
    // first.
    if (rxVehicle.GetSaved().bRadioFlag || rxVehicle.GetNearestRelayTowerGuid() == ZT_ServerEntity_Vehicle::kuNoGuid ||
        rxVehicle.FindWeakSpot(kuRadio) < 0 || HasThisDestroyedWeakSpot(rxVehicle, kuRadio))
        return false;
    // The reason for calling is damage: at least one weak spot besides the radio must be
    // destroyed. A vehicle that has lost nothing stays silent.
    for (unsigned int u = 0, n = rxVehicle.GetNumWeakSpots(); u < n; ++u)
        if (unsigned int const uSpot = rxVehicle.GetWeakSpotHashID(u); uSpot != kuRadio && HasThisDestroyedWeakSpot(rxVehicle, uSpot))
            return true;
    return false;
}

void ZT_Vehicle_Damage::RequestReinforcements(ZT_ServerEntity_Vehicle& rxVehicle)
{
    ZT_Vehicle_Neighbours& rxNeighbours = ZT_Vehicle_Neighbours::Get();
    ZT_ServerEntity_Vehicle::Saved& rxSaved = rxVehicle.GetSavedForChange();
    unsigned int const uTower = rxVehicle.GetNearestRelayTowerGuid();
    // Once only, and only through a tower: without one the call reaches no one.
    if (rxSaved.bRadioFlag || uTower == ZT_ServerEntity_Vehicle::kuNoGuid)
        return;
    // The tower hears that the radio is in use before it gets the request itself.
    rxNeighbours.TellRelayTower(rxVehicle, uTower, ZT_ServerEntity_RelayTower::kusMsgRadioInUse);
    ChangeWeakSpotContainerState(rxVehicle, kuRadio, kuStateRadioCalled);
    rxNeighbours.TellRelayTower(rxVehicle, uTower, ZT_ServerEntity_RelayTower::kusMsgRequestReinforcements);
    // Saved with the vehicle, so the call is not repeated, and from now on the radio's state no
    // longer follows the distance to the towers.
    rxSaved.bRadioFlag = true;
}

void ZT_Vehicle_Damage::WakeUpPickupsPhysicsObjectNearVehicle(ZT_ServerEntity_Vehicle const& rxVehicle)
{
    // Called at the clean-up, when the vehicle's own body has been shut down. A sleeping body does
    // not notice that its support is gone, so pickups nearby are woken to settle again.
    Tolva_Vector_3 const xAt = rxVehicle.GetPosition();
    ZT_ServerEntity_Pickup::GetList().ForEach([&](ZT_ServerEntity_Pickup* pxPickup) {
        Tolva_Physics_Object* const pxBody = pxPickup->GetPhysicsObject();
        // The constant is already squared, like the distance. A pickup exactly at the limit is
        // left asleep.
        if (!pxBody || ZT_Vehicle_Damage_Local::DistanceSqd(pxPickup->GetPosition(), xAt) >= kfPickupWakeRangeSqd)
            return;
        pxBody->SetIgnore(false);
        pxBody->WakeUp();
    });
}

// -- Run-overs --------------------------------------------------------------------------

int ZT_Vehicle_Damage::ClassifyRunOver(float fDot, float fFrontCos, float fSideCos, bool bReversing)
{
    // Sorts a victim by the cosine between the vehicle's forward axis and the direction to it: 1
    // for the front, 2 for the side, 0 for no hit. With limits of 0.89 and -0.89, a cosine of 0.95
    // is the front, 0.5 the side and -0.95 nothing. While reversing, the 0.95 gives 0 as well,
    // since it is also beyond the side's upper limit.
    if (fDot >= fFrontCos && !bReversing)
        return 1;
    if (fDot >= fSideCos && fDot <= fFrontCos)
        return 2;
    return 0;
}

void ZT_Vehicle_Damage::ThreadedProcessCollisions(ZT_ServerEntity_Vehicle& rxVehicle)
{
    using namespace ZT_Vehicle_Damage_Local;
    // Finds the actors the vehicle is touching and queues them. No damage is dealt here, because
    // that would change actors that other workers may be updating; ProcessCollisions does it
    // later.
    ZT_ServerEntity_Vehicle::Saved const& rxSaved = rxVehicle.GetSaved();
    Tolva_Physics_Object const* const pxBody = rxVehicle.GetPhysicsObject();
    if (!rxVehicle.GetBrain() || !rxVehicle.GetBlueprint() || rxSaved.bDestroyed || rxSaved.bDestructionPending || !pxBody ||
        !pxBody->GetCollisionObject())
        return;
    Tolva_Physics_ObjectCollisionReport const* pxReport = pxBody->GetObjectCollisionReportList();
    if (!pxReport)
        return;
    float const fSpeed = rxVehicle.GetCurrentSpeed();
    // The speed can read 0 while the vehicle moves backwards, so reversing is taken from the
    // movement state. Without it, the minimum speed below would rule out run-overs in reverse.
    bool const bReversing = fSpeed == 0.0f && rxVehicle.GetMovementState() == ZT_ServerEntity_Vehicle::kiMovementReversing;
    if (std::fabs(fSpeed) < kfRunOverMinSpeed && !bReversing)
        return;
    Tolva_Vector_3 const xHalf = pxBody->GetCollisionObject()->GetBoundingBox().GetHalfExtents();
    Tolva_Matrix_3x3 const& xOrientation = rxVehicle.GetOrientation();
    Tolva_Vector_3 const xForward = Unit(xOrientation.GetColumn(2));
    // The direction from the centre to a front corner of the box, seen from above. Its angle to
    // the forward axis divides front from side, so a long narrow vehicle has a narrow front
    // sector.
    Tolva_Vector_3 const xCorner = Unit(Tolva_Vector_3(xHalf.x, 0.0f, xHalf.z));
    Tolva_Vector_3 const xRearCorner(xCorner.x, xCorner.y, -xCorner.z);
    // With half extents of 1 across and 2 along, the corner direction is about (0.45, 0, 0.89), so
    // the front limit is 0.89 and the side limit, from the mirrored rear corner, is -0.89.
    float const fFrontCos = Dot(xForward, Apply(xOrientation, xCorner));
    float const fSideCos = Dot(xForward, Apply(xOrientation, xRearCorner));
    Tolva_Vector_3 const xAt = rxVehicle.GetPosition();
    for (; pxReport; pxReport = pxReport->pxNext)
    {
        // Actors linked to a parent are skipped, which keeps the seated crew from being run over
        // by the vehicle that carries them.
        ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(pxReport->uAssociatedEntityGuid);
        // Actors update on other workers: only the pose they published last
        // frame is read here.
        if (!pxActor || pxActor->GetParentGuid() != ZT_ServerEntity_Vehicle::kuNoGuid || !pxActor->GetPublishedPose().bValid)
            continue;
        // The height difference is part of the direction, so a victim well above or below the
        // vehicle's position gets a smaller cosine than one level with it.
        Tolva_Vector_3 const xDirection = Unit(pxActor->GetPublishedPose().xPosition - xAt);
        int const iSector = ClassifyRunOver(Dot(xForward, xDirection), fFrontCos, fSideCos, bReversing);
        if (iSector == 0)
            continue;
        ZT_ServerEntity_Vehicle::CollisionCache xHit;
        xHit.xChest = pxActor->GetPublishedPose().xPosition;
        xHit.xDirection = xDirection;
        xHit.uVictimGuid = pxActor->GetGuid();
        // The cache's damage is not set here, so a side hit later uses the default from its type;
        // a front hit has a fixed amount of its own.
        xHit.bFrontHit = iSector == 1;
        rxVehicle.QueueCollision(xHit);
    }
}

void ZT_Vehicle_Damage::ProcessCollisions(ZT_ServerEntity_Vehicle& rxVehicle)
{
    // Empties the queue that the threaded pass filled. Taking an entry removes it, so a hit is
    // dealt with once.
    ZT_ServerEntity_Vehicle::CollisionCache xHit;
    while (rxVehicle.TakeQueuedCollision(xHit))
    {
        // The victim is kept as a guid and looked up again, as it may have disappeared since the
        // hit was queued.
        ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(xHit.uVictimGuid);
        if (!pxActor)
            continue;
        ZT_EntityDamage_RequestVictim xRequest;
        xRequest.m_uDamageTypeHash = ZT_EntityDamage_RequestVictim::kuVehicleCollisionDamage;
        xRequest.m_uSourceGuid = rxVehicle.GetGuid();
        xRequest.m_uInstigatorGuid = ZT_ServerEntity_Vehicle::kuNoGuid;
        xRequest.m_fDamage = xHit.bFrontHit ? kfFrontRunOverDamage : xHit.fDamage;
        xRequest.m_uVictimGuid = xHit.uVictimGuid;
        // The chest is read from the actor now, so the damage lands where the actor is at this
        // moment and not where it was when the hit was queued.
        pxActor->GetChestPosition(xRequest.m_xPosition);
        xRequest.m_xDirection = xHit.xDirection;
        xRequest.m_xNormal = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
        xRequest.m_fImpulse = kfRunOverImpulse;
        ZT_Message_EntityDamage_RequestVictim::Send(xRequest, rxVehicle.GetGuid(), xHit.uVictimGuid, 0.0f, true, 0, false);
    }
}

// -- The neighbours' damage slots ---------------------------------------------------

void ZT_Vehicle_Neighbours::ProcessCollisions(ZT_ServerEntity_Vehicle& rxVehicle) { ZT_Vehicle_Damage::ProcessCollisions(rxVehicle); }
void ZT_Vehicle_Neighbours::ThreadedProcessCollisions(ZT_ServerEntity_Vehicle& rxVehicle) { ZT_Vehicle_Damage::ThreadedProcessCollisions(rxVehicle); }
void ZT_Vehicle_Neighbours::UpdateDestroyedContainerState(ZT_ServerEntity_Vehicle& rxVehicle)
{
    ZT_Vehicle_Damage::UpdateDestroyedContainerState(rxVehicle);
}
void ZT_Vehicle_Neighbours::FillWeakSpotHealth(ZT_ServerEntity_Vehicle& rxVehicle)
{
    ZT_Vehicle_Damage::InitialiseWeakSpotHealthArrayFromWeakSpotBPs(rxVehicle);
}
bool ZT_Vehicle_Neighbours::IsWeakSpotDestroyed(ZT_ServerEntity_Vehicle const& rxVehicle, unsigned int uIndex) const
{
    // An index beyond the list is treated like a missing array: the state is taken as 0, which
    // reads as destroyed.
    unsigned int const* const puStates = rxVehicle.GetWeakSpotStates();
    // Without the state array every listed weak spot counts as destroyed.
    return ZT_Vehicle_Damage::IsWeakSpotDestroyedState(puStates && uIndex < rxVehicle.GetNumWeakSpots() ? puStates[uIndex] : 0u);
}
bool ZT_Vehicle_Neighbours::TakeDamageExtended(ZT_ServerEntity_Vehicle& rxVehicle, ZT_EntityDamage_RequestVictim const& rxRequest, bool bForceFatal)
{
    return ZT_Vehicle_Damage::TakeDamageExtended(rxVehicle, rxRequest, bForceFatal);
}
void ZT_Vehicle_Neighbours::ChangeSatchelChargeContainerToNewState(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uState, unsigned int uSender)
{
    ZT_Vehicle_Damage::ChangeSatchelChargeContainerToNewState(rxVehicle, uState, uSender);
}
void ZT_Vehicle_Neighbours::ChangeWeakSpotContainerState(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uWeakSpot, unsigned int uState)
{
    ZT_Vehicle_Damage::ChangeWeakSpotContainerState(rxVehicle, uWeakSpot, uState);
}
void ZT_Vehicle_Neighbours::OnIncapacitated(ZT_ServerEntity_Vehicle& rxVehicle) { ZT_Vehicle_Damage::OnIncapacitated(rxVehicle); }

unsigned int ZT_Vehicle_Neighbours::CreateWreck(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uBlueprint, unsigned int uState,
                                                ZT_EntityDamage_RequestVictim const& rxRequest)
{
    Tolva_Container_InputState xState = Tolva_Container_InputState::GetUniform(true, 1);
    // A state of 0 leaves the uniform input as it is, so the container starts in its blueprint's
    // own state.
    if (uState != 0)
        xState.SetHash(0, uState);
    Tolva_ServerEntity_Container* const pxWreck =
        Tolva_ServerEntity_Container::Create(uBlueprint, xState, rxVehicle.GetPosition(), Tolva_Quat(rxVehicle.GetOrientation()));
    if (!pxWreck)
        return ZT_ServerEntity_Vehicle::kuNoGuid;
    // The same entity is looked up as the game's container class, since the last damage is stored
    // there. A container that is not of that class is still a valid wreck, just without the
    // record.
    if (ZT_ServerEntity_Container* const pxGameWreck = ZT_ServerEntity_Container::Find(pxWreck->GetGuid()))
        pxGameWreck->SetLastDamage(rxRequest);
    pxWreck->ClearFlags(ZT_Vehicle_Damage::kusWreckClearedFlags);
    return pxWreck->GetGuid();
}

void ZT_Vehicle_Neighbours::MoveWreck(unsigned int uGuid, Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation)
{
    // The guid may outlive its container, so a wreck that no longer exists is ignored.
    if (ZT_ServerEntity_Container* const pxWreck = ZT_ServerEntity_Container::Find(uGuid))
        pxWreck->TeleportTo(xPosition, xOrientation, true);
}

void ZT_Vehicle_Neighbours::ChangeWreckState(unsigned int uGuid, unsigned int uState)
{
    ZT_ServerEntity_Container* const pxWreck = ZT_ServerEntity_Container::Find(uGuid);
    // Here 0 means that no state was found, not a state of its own, so the wreck is left alone.
    if (!pxWreck || uState == 0)
        return;
    Tolva_Container_InputState xState = Tolva_Container_InputState::GetUniform(true, 1);
    xState.SetHash(0, uState);
    pxWreck->ChangeState(xState, true);
}

unsigned int ZT_Vehicle_Neighbours::CreateSatchelTrigger(ZT_ServerEntity_Vehicle& rxVehicle, Tolva_Vector_3 const& xPosition)
{
    ZT_ServerEntity_InteractionTrigger* const pxTrigger = ZT_ServerEntity_InteractionTrigger::Create(rxVehicle.GetGuid(), xPosition, Tolva_Quat());
    return pxTrigger ? pxTrigger->GetGuid() : ZT_ServerEntity_Vehicle::kuNoGuid;
}

bool ZT_Vehicle_Neighbours::ClientHandlesDamage(ZT_ServerEntity_Vehicle const& rxVehicle, ZT_EntityDamage_RequestVictim const& rxRequest) const
{
    // The decision is left to the client half of the same vehicle. While that does not exist,
    // damage is refused.
    ZT_ClientEntity_PhysicalObject const* const pxClient = ZT_ClientEntity_PhysicalObject::Find(rxVehicle.GetGuid());
    return pxClient && pxClient->ShouldHandleDamage(rxRequest, false);
}

bool ZT_Vehicle_Neighbours::IsFatalDamageVolume(unsigned int uGuid) const
{
    // The guid may belong to an attacker of any kind. If it is not a damage volume, the list finds
    // nothing and the answer is false.
    ZT_ServerEntity_MultiDamageVolume const* const pxVolume = ZT_ServerEntity_MultiDamageVolume::GetList().FindEntity(uGuid, true);
    return pxVolume && pxVolume->IsKillVolume();
}

void ZT_Vehicle_Neighbours::KillPlayersWithinVehicleBox(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uInstigator)
{
    constexpr float kfFeet = 0.5f;
    constexpr unsigned char kucKillReason = 6;
    Tolva_Bounding_Box xVehicleBox;
    // Applies to multiplayer only, and needs the vehicle's box to test against.
    if (ZT_Settings::s_bIsSinglePlayer || !rxVehicle.GetLinkBlockingBoundingBox(xVehicleBox, false))
        return;
    for (unsigned int u = 0;; ++u)
    {
        // Player indices run without gaps, so the first empty guid ends the loop. A player without
        // a puppet is passed over and the search goes on.
        unsigned int const uPlayer = ZT_ServerEntity_PlayerInfo::GetPlayerGuidByIndex(u);
        if (uPlayer == ZT_ServerEntity_Vehicle::kuNoGuid)
            break;
        ZT_ServerEntity_PlayerInfo const* const pxInfo = ZT_ServerEntity_PlayerInfo::Find(uPlayer);
        ZT_ServerEntity_Actor* const pxActor = pxInfo ? ZT_ServerEntity_Actor::FindActor(pxInfo->GetPuppetGuid()) : nullptr;
        if (!pxActor)
            continue;
        // Tests a point half a unit below the actor's position: at height 1.2 it checks 0.7.
        // Points exactly on a face of the box count as inside.
        Tolva_Vector_3 const xFeet = pxActor->GetPosition() - Tolva_Vector_3(0.0f, kfFeet, 0.0f);
        if (xFeet.x < xVehicleBox.minX || xFeet.x > xVehicleBox.maxX || xFeet.y < xVehicleBox.minY || xFeet.y > xVehicleBox.maxY ||
            xFeet.z < xVehicleBox.minZ || xFeet.z > xVehicleBox.maxZ)
            continue;
        ZT_EntityDamage_RequestVictim xRequest;
        // One more than the health left, so that the damage exceeds it: an actor with 100 gets
        // 101.
        xRequest.m_fDamage = pxActor->GetHealth() + 1.0f;
        xRequest.m_uSourceGuid = uInstigator;
        xRequest.m_uInstigatorGuid = uInstigator;
        xRequest.m_uVictimGuid = pxActor->GetGuid();
        xRequest.m_ucAttackType = kucKillReason;
        pxActor->TakeDamageExtended(xRequest, true, true);
    }
}

void ZT_Vehicle_Neighbours::RemoveNPCVisionData(ZT_ServerEntity_Vehicle& rxVehicle) { ZT_Knowledge_Vision::RemoveNPCVisionData(rxVehicle.GetGuid()); }

void ZT_Vehicle_Neighbours::SwitchOffBrain(ZT_ServerEntity_Vehicle& rxVehicle) { rxVehicle.SetBrainActive(false); }

void ZT_Vehicle_Neighbours::FinishWreck(unsigned int uGuid)
{
    if (Tolva_ServerEntity_Container* const pxWreck = Tolva_ServerEntity_Container::s_xList.FindEntity(uGuid, true))
    {
        // The messages go out before the container is marked as destroyed, while it still counts
        // as present.
        pxWreck->SendOnDestructionMessages();
        pxWreck->SetThisAndClientsAsDestroyed();
    }
}

void ZT_Vehicle_Neighbours::AdjustEnemiesRemaining(int iDelta)
{
    if (ZT_GameMode* const pxMode = ZT_GameMode_System::GetGameMode(ZT_Settings::GetGameMode()))
        pxMode->AdjustEnemiesRemaining(iDelta);
}

unsigned int ZT_Vehicle_Neighbours::FindRelayTowerAt(Tolva_Vector_3 const& xPosition) const
{
    ZT_ServerEntity_RelayTower const* const pxTower =
        ZT_ServerEntity_RelayTower::GetRelayTowerThatContainsPosition(xPosition, ZT_ServerEntity_Vehicle::kuNoGuid);
    return pxTower ? pxTower->GetGuid() : ZT_ServerEntity_Vehicle::kuNoGuid;
}

void ZT_Vehicle_Neighbours::TellRelayTower(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uTowerGuid, unsigned short usMsgID)
{
    // The message has no payload. The tower learns which vehicle calls from the entity guid, and
    // what is wanted from the message number.
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, 0, 0, nullptr);
    if (!pxMessage)
        return;
    pxMessage->uTargetGuid = uTowerGuid;
    pxMessage->uEntityGuid = rxVehicle.GetGuid();
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, false);
}

// -- The area damage's vehicles ------------------------------------------------------

bool ZT_EntityDamage_AreaNeighbours::GetVehicleBox(unsigned int uGuid, Tolva_Bounding_Box& rxOut)
{
    // The qualified name takes the engine base class's box and passes by any version nearer to the
    // vehicle. The box is not to be used when the result is false.
    ZT_ServerEntity_Vehicle const* const pxVehicle = ZT_ServerEntity_Vehicle::Find(uGuid);
    return pxVehicle && pxVehicle->Tolva_ServerEntity_PhysicalObject::GetLinkBlockingBoundingBox(rxOut, true);
}

unsigned int ZT_EntityDamage_AreaNeighbours::GetRadialDamageWeakspots(unsigned int uGuid, Tolva_Vector_3 const& xCentre, float fRadius,
                                                                      ZT_EntityDamage_RadialElement* pxOut, unsigned int uCapacity)
{
    ZT_ServerEntity_Vehicle const* const pxVehicle = ZT_ServerEntity_Vehicle::Find(uGuid);
    if (!pxVehicle)
        return 0;
    // The lists are built in fixed arrays on the stack, so the count is held to the smaller of the
    // caller's capacity and this maximum. Room for 100 still yields no more than kuMax elements.
    constexpr unsigned int kuMax = ZT_EntityDamage_AreaNeighbours::kuMaxElements;
    unsigned int auHashes[kuMax];
    float afDistances[kuMax];
    // The radius is squared here because the callee compares squared distances, and the distances
    // handed back are squared too.
    unsigned int const uCount =
        ZT_Vehicle_Damage::GetRadialDamageWeakspots(*pxVehicle, xCentre, fRadius * fRadius, auHashes, afDistances, uCapacity < kuMax ? uCapacity : kuMax);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        // The hash travels in a signed index, and TakeDamageExtended casts it back when it arrives
        // as the attachment. An index of 0 stands for the vehicle as a whole.
        pxOut[u].iIndex = static_cast<int>(auHashes[u]);
        pxOut[u].fSquaredDistance = afDistances[u];
    }
    return uCount;
}
