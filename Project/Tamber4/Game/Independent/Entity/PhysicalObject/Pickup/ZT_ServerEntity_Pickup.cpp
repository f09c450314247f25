/*
 * Builds pickups, runs them each frame and takes them out of the world again on the server.
 * Creation looks up a blueprint, makes room among the dropped pickups, constructs the entity,
 * fills it from the blueprint, lays the caller's values on top and only then runs the post-load
 * step and makes the create message. Three shared tables hold the pickups, and the destructor
 * takes a pickup out of all three. Questions about players, game mode and free space go through
 * one replaceable neighbours object. The spawn time stamped in the post-load step drives both the
 * choice of which dropped pickup to evict and a flag's timed return home.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ServerEntity_Pickup.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_EngineProbes.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <algorithm>
#include <cmath>
#include <new>

Tolva_EntityHashTable<ZT_ServerEntity_Pickup> ZT_ServerEntity_Pickup::s_xList(32);
Tolva_EntityHashTable<ZT_ServerEntity_Pickup> ZT_ServerEntity_Pickup::s_xDroppedList(32);
Tolva_EntityHashTable<ZT_ServerEntity_Pickup> ZT_ServerEntity_Pickup::s_xFlagList(8);
// The cycle offset the next constructed pickup will take; it runs from 0 to 29 and then starts
// again, spreading the activity refreshes over the frames.
int ZT_ServerEntity_Pickup::s_iFrameCycleInit = 0;

namespace ZT_ServerEntity_Pickup_Local
{
namespace
{
ZT_Pickup_Neighbours const s_xDefaultNeighbours;
// Never null: SetNeighbours swaps null for the default, so Neighbours() can dereference it without
// a test.
ZT_Pickup_Neighbours const* s_pxNeighbours = &s_xDefaultNeighbours;

// Walks the whole table and counts as it goes, so an index means a place in table order. An index
// past the last player, or a player whose puppet is not found, gives null.
ZT_ServerEntity_Actor const* PlayerActor(unsigned int uIndex)
{
    ZT_ServerEntity_Actor const* pxFound = nullptr;
    unsigned int u = 0;
    ZT_ServerEntity_PlayerInfo::s_xList.ForEach([&](ZT_ServerEntity_PlayerInfo const* pxInfo) {
        if (u++ == uIndex)
            pxFound = ZT_ServerEntity_Actor::FindActor(pxInfo->GetPuppetGuid());
    });
    return pxFound;
}

float DistanceSqd(Tolva_Vector_3 const& xA, Tolva_Vector_3 const& xB)
{
    Tolva_Vector_3 const xOffset = xA - xB;
    return xOffset.Dot(xOffset);
}
} // namespace
} // namespace ZT_ServerEntity_Pickup_Local

// ---- Neighbours ------------------------------------------------------------------

float ZT_Pickup_Neighbours::NearestPlayerDistance(Tolva_Vector_3 const& xAt, float fCap) const
{
    // Starting from the cap makes it the answer when there are no players or no actors, and no
    // distance beyond it is ever returned.
    float fNearest = fCap;
    ZT_ServerEntity_PlayerInfo::s_xList.ForEach([&](ZT_ServerEntity_PlayerInfo const* pxInfo) {
        if (ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(pxInfo->GetPuppetGuid()))
            fNearest = std::min(fNearest, std::sqrt(ZT_ServerEntity_Pickup_Local::DistanceSqd(pxActor->GetPosition(), xAt)));
    });
    return fNearest;
}

unsigned int ZT_Pickup_Neighbours::PlayerCount() const { return ZT_ServerEntity_PlayerInfo::s_xList.GetCount(); }

bool ZT_Pickup_Neighbours::PlayerActorPosition(unsigned int uIndex, Tolva_Vector_3& rxOut) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Pickup_Local::PlayerActor(uIndex);
    if (!pxActor)
        return false;
    rxOut = pxActor->GetPosition();
    return true;
}

unsigned int ZT_Pickup_Neighbours::GameMode() const { return ZT_Settings::GetGameMode(); }

// rxOut is written only on success; ReturnFlagHome relies on this to keep the flag's own position
// as a fallback.
bool ZT_Pickup_Neighbours::FlagStartPosition(unsigned int uTeam, Tolva_Vector_3& rxOut) const
{
    ZT_GameMode const* const pxMode = ZT_GameMode_System::GetGameMode(GameMode());
    float afAt[3] = {};
    if (!pxMode || !pxMode->GetFlagStartPosition(uTeam, afAt))
        return false;
    rxOut = Tolva_Vector_3(afAt[0], afAt[1], afAt[2]);
    return true;
}

// Only teams 0 and 1 are looked up. A pickup without a team (2) gets 0, as does a game mode that
// is not found.
float ZT_Pickup_Neighbours::TeamFlagValue(unsigned int uTeam) const
{
    ZT_GameMode const* const pxMode = uTeam <= 1 ? ZT_GameMode_System::GetGameMode(GameMode()) : nullptr;
    return pxMode ? pxMode->GetFlagRespawnCountdown(uTeam) : 0.0f;
}

bool ZT_Pickup_Neighbours::IsMultiDamageVolume(unsigned int uGuid) const
{
    static constexpr unsigned short kusMultiDamageVolume = 0x0020;
    Tolva_Entity_Server const* const pxEntity = Tolva_Entity_Server::s_xList.FindEntity(uGuid, true);
    return pxEntity && pxEntity->IsBaseOrDerivativeOf(kusMultiDamageVolume);
}

unsigned int ZT_Pickup_Neighbours::ContainerType(unsigned int uGuid) const
{
    ZT_ClientEntity_Container const* const pxContainer = ZT_ClientEntity_Container::Find(uGuid);
    return pxContainer ? pxContainer->GetContainerType() : ~0u;
}

bool ZT_Pickup_Neighbours::IsVolumeFree(Tolva_Vector_3 const& xMin, Tolva_Vector_3 const& xMax, Tolva_Vector_3 const& xPosition,
                                        Tolva_Matrix_3x3 const& xOrientation, int iIgnoredBody) const
{
    ZT_Actor_MoveTestsHandler_Probes::Filter xFilter;
    // The body being placed already stands in the tested box, so it has to be left out of the test
    // or it could block itself.
    xFilter.iIgnoreHandle = iIgnoredBody;
    xFilter.bDynamic = true;
    xFilter.bExternal = true;
    xFilter.bActors = true;
    return ZT_Actor_MoveTestsHandler_EngineProbes().IsBoxFree({xMin, xMax}, xOrientation, xPosition, xFilter);
}

void ZT_ServerEntity_Pickup::SetNeighbours(ZT_Pickup_Neighbours const* pxNeighbours)
{
    using namespace ZT_ServerEntity_Pickup_Local;
    // Only the pointer is kept, so the caller's object must live until another one, or null, is
    // set.
    s_pxNeighbours = pxNeighbours ? pxNeighbours : &s_xDefaultNeighbours;
}

ZT_Pickup_Neighbours const& ZT_ServerEntity_Pickup::Neighbours() { return *ZT_ServerEntity_Pickup_Local::s_pxNeighbours; }

// ---- Life ------------------------------------------------------------------------

ZT_ServerEntity_Pickup::ZT_ServerEntity_Pickup(unsigned int uGuid)
    : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid), ZT_ServerEntity_PhysicalObject(kusClassID, uGuid),
      Tolva_ServerEntity_PickupObject(kusClassID, uGuid)
{
    s_xList.InternalInsert(GetGuid(), this);
    // Thirty pickups made in a row get thirty different offsets; the thirty-first shares its frame
    // with the first.
    m_iFrameCycleOffset = s_iFrameCycleInit;
    s_iFrameCycleInit = s_iFrameCycleInit >= kiFrameCycle - 1 ? 0 : s_iFrameCycleInit + 1;
    // The team lives in bits 4 to 6 of the state byte, so a zero byte would mean team 0. Team 2 is
    // stored as 0x20.
    SetTeam(kuTeamNone);
    if (Tolva_Physics_Object* const pxBody = GetPhysicsObject())
    {
        // The mask contains the pickup's own group, 0x200, so pickups are not masked off from one
        // another. PostLoadInitialise widens it to every group for static props.
        pxBody->SetCollisionGroupsToCollideWith(0xFFFFF201u);
        pxBody->SetCollisionGroups(0x200u);
    }
}

// Erases from all three tables without asking which ones hold the pickup: transient pickups never
// join the dropped table through Create, and evicted ones have already left it.
ZT_ServerEntity_Pickup::~ZT_ServerEntity_Pickup()
{
    m_axPouch.clear();
    s_xList.InternalErase(GetGuid(), this);
    s_xDroppedList.InternalErase(GetGuid(), this);
    s_xFlagList.InternalErase(GetGuid(), this);
}

Tolva_Entity_Server* ZT_ServerEntity_Pickup::Create(unsigned int uGuid) { return new (std::nothrow) ZT_ServerEntity_Pickup(uGuid); }

// The order of steps matters: InitialiseFromBlueprint overwrites the item type, ammunition type
// and quantity, so the caller's values must follow it, while PostLoadInitialise needs the final
// kind, position and orientation.
ZT_ServerEntity_Pickup* ZT_ServerEntity_Pickup::Create(unsigned int uGuid, Tolva_Vector_3 const& xPosition,
                                                       Tolva_Matrix_3x3 const& xOrientation, Tolva_Vector_3 const& xLinearVelocity,
                                                       Tolva_Vector_3 const& xAngularVelocity, unsigned int uBlueprintHash, int iQuantity,
                                                       unsigned int uTeam, bool bTransient, bool bKeepPhysics, unsigned int uDropperGuid,
                                                       unsigned int uAmmoTypeHash, unsigned int uItemTypeHash)
{
    // An upgrade of the item may name a pickup of its own (the last one wins).
    if (ZT_ItemType const* const pxItem = uItemTypeHash ? ZT_ItemTypeStore::GetItemType(uItemTypeHash) : nullptr)
        for (unsigned int u = 0; u < pxItem->GetUpgradeCount(); ++u)
            if (ZT_ItemType const* const pxUpgrade = pxItem->GetUpgrade(u).GetItemType(); pxUpgrade && pxUpgrade->GetPickup())
                uBlueprintHash = pxUpgrade->GetPickup();
    // Looked up before any eviction, so an unknown hash returns null without costing the world a
    // dropped pickup.
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, uBlueprintHash);
    if (!pxBlueprint)
        return nullptr;
    // Makes room before the new pickup exists, so it cannot be chosen itself. Transient pickups
    // never join the dropped table and so evict nothing.
    if (!bTransient && s_xDroppedList.GetCount() >= kuMaxDropped)
        DestroyLowestPriorityPickup();
    ZT_ServerEntity_Pickup* const pxPickup = new (std::nothrow) ZT_ServerEntity_Pickup(uGuid);
    if (!pxPickup)
        return nullptr;
    pxPickup->SetBlueprint(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, uBlueprintHash);
    pxPickup->SetAlwaysUpdateClient(true);
    pxPickup->SetPosition(xPosition);
    pxPickup->SetOrientation(xOrientation);
    pxPickup->InitialiseFromBlueprint(*pxBlueprint);
    // Zero means "not given" for both hashes and leaves what the blueprint set.
    if (uItemTypeHash)
        pxPickup->m_uItemTypeHash = uItemTypeHash;
    if (uAmmoTypeHash)
        pxPickup->m_uAmmoTypeHash = uAmmoTypeHash;
    if (iQuantity < 0)
        iQuantity = RollQuantity(pxBlueprint->GetParameterAsUInt(kuParamRollLower, 1), pxBlueprint->GetParameterAsUInt(kuParamRollUpper, 1));
    // Replaces the quantity set during blueprint initialisation, including one rolled from a
    // firearm; a caller's 0 is kept as 0.
    pxPickup->m_iQuantity = iQuantity;
    pxPickup->m_uDropperGuid = uDropperGuid;
    if (pxPickup->m_uKind == KIND_FLAG)
    {
        // A flag made without a dropper (guid 999) starts at home. One dropped by a character
        // starts away, which lets UpdateFlagReturn time its return.
        pxPickup->SetStateBit(kucFlagAtHome, uDropperGuid == kuNoGuid);
        pxPickup->m_uFlagHolderGuid = kuNoGuid;
        s_xFlagList.InternalInsert(pxPickup->GetGuid(), pxPickup);
    }
    // The create data carries these two bits and the team, so they are set before
    // MakeCreateMessage.
    pxPickup->SetStateBit(kucCreated, true);
    pxPickup->SetStateBit(kucTransient, bTransient);
    pxPickup->SetTeam(uTeam);
    pxPickup->PostLoadInitialise();
    // Comes after the post-load step because PlaceFlagBody skips a body that is already ignored;
    // ignoring it earlier would leave the flag without its free-space test and upright constraint.
    if (Tolva_Physics_Object* const pxBody = pxPickup->GetPhysicsObject())
    {
        pxBody->SetVelocities(xLinearVelocity, xAngularVelocity);
        if (!bKeepPhysics)
            pxBody->SetIgnore(true);
    }
    pxPickup->MakeCreateMessage(kuNoGuid, false);
    if (!bTransient && pxPickup->m_uKind != KIND_FLAG && pxPickup->m_uKind != KIND_EFFECT_MARKER)
        s_xDroppedList.InternalInsert(pxPickup->GetGuid(), pxPickup);
    return pxPickup;
}

// Both bounds are included. With bounds 5 and 10 the span is 6; a generator value of 15 halves to
// 7, 7 mod 6 is 1, and the result is 6. An upper bound below the lower one gives the lower.
int ZT_ServerEntity_Pickup::RollQuantity(unsigned int uLower, unsigned int uUpper)
{
    // The outer max matters for bounds 0 and 0xFFFFFFFF, where adding 1 wraps to 0 and the modulo
    // would divide by zero.
    unsigned int const uSpan = std::max(std::max(uUpper, uLower) - uLower + 1u, 1u);
    return static_cast<int>(uLower + (Tolva_Random::s_xSharedGenerator.Step() >> 1) % uSpan);
}

// XOR makes the order of the upgrades irrelevant: base 0x10 with upgrades 0x01 and 0x02 gives 0x13
// either way round. The same upgrade listed twice cancels itself out.
unsigned int ZT_ServerEntity_Pickup::WeaponVariantHash(Tolva_Blueprint const& rxBlueprint)
{
    unsigned int uHash = rxBlueprint.GetParameterAsHash(kuParamWeaponBase, 0);
    Tolva_Collection_Vector<unsigned int> xUpgrades;
    rxBlueprint.EnumerateParamsIntoCollection(kuParamWeaponUpgrades, 2, xUpgrades);
    for (unsigned int u = 0; u < xUpgrades.GetCount(); ++u)
        uHash ^= xUpgrades[u];
    return uHash;
}

// Age counts as much as distance: a pickup 10 old at 50 from the nearest player scores 500, while
// one 4 old at 300 is capped to 200, scores 800 and goes first.
void ZT_ServerEntity_Pickup::DestroyLowestPriorityPickup()
{
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    ZT_ServerEntity_Pickup* pxChosen = nullptr;
    // With a strict comparison against 0, a pickup spawned at this very time, or one exactly at a
    // player's position, is not chosen; if nothing scores above 0, nothing is evicted.
    float fBest = 0.0f;
    s_xDroppedList.ForEach([&](ZT_ServerEntity_Pickup* pxPickup) {
        if (pxPickup->GetRemovalTimer() > 0.0f || pxPickup->IsDestroyed())
            return;
        float const fScore =
            (fNow - pxPickup->m_fSpawnTime) * Neighbours().NearestPlayerDistance(pxPickup->GetPosition(), kfEvictionDistanceCap);
        if (fScore > fBest)
        {
            fBest = fScore;
            pxChosen = pxPickup;
        }
    });
    if (!pxChosen)
        return;
    // Erased here, after the walk has ended, so that the table's count drops at once and does not
    // wait for the destructor.
    s_xDroppedList.InternalErase(pxChosen->GetGuid(), pxChosen);
    pxChosen->SetThisAndClientsAsDestroyed();
}

void ZT_ServerEntity_Pickup::CleanupAllDroppedPickups()
{
    // The pointers are copied out first because the second loop erases from the table that the
    // walk would still be reading.
    std::vector<ZT_ServerEntity_Pickup*> axDropped;
    s_xDroppedList.ForEach([&](ZT_ServerEntity_Pickup* pxPickup) { axDropped.push_back(pxPickup); });
    for (ZT_ServerEntity_Pickup* pxPickup : axDropped)
    {
        s_xDroppedList.InternalErase(pxPickup->GetGuid(), pxPickup);
        pxPickup->SetThisAndClientsAsDestroyed();
    }
}

// Pickups marked destroyed do not count even though they stay in the table until they are
// destructed. A negative index never matches, so the default of -1 on ordinary pickups is not
// taken for a collectible.
bool ZT_ServerEntity_Pickup::DoesCollectibleExists(int iCollectibleIndex, int iCollectibleType, unsigned int uIgnoredGuid)
{
    bool bFound = false;
    s_xList.ForEach([&](ZT_ServerEntity_Pickup const* pxPickup) {
        bFound = bFound || (pxPickup->GetGuid() != uIgnoredGuid && !pxPickup->IsDestroyed() && iCollectibleIndex >= 0 &&
                            iCollectibleType <= 8 && pxPickup->m_iCollectibleIndex == iCollectibleIndex &&
                            pxPickup->m_iCollectibleType == iCollectibleType);
    });
    return bFound;
}

// ---- Blueprint and start ----------------------------------------------------------

void ZT_ServerEntity_Pickup::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    // The respawn time and spawn limit held before the call are put back after both base
    // initialisers, so applying a blueprint cannot change them.
    float const fRespawnTime = GetRespawnTime();
    int const iSpawnLimit = GetSpawnLimit();
    Tolva_ServerEntity_PickupObject::InitialiseFromBlueprint(rxBlueprint);
    ZT_ServerEntity_PhysicalObject::InitialiseFromBlueprint(rxBlueprint);
    SetRespawnTime(fRespawnTime);
    SetSpawnLimit(iSpawnLimit);
    InitialisePickupFields(rxBlueprint);
}

void ZT_ServerEntity_Pickup::InitialisePickupFields(Tolva_Blueprint const& rxBlueprint)
{
    m_uKind = static_cast<unsigned int>(rxBlueprint.GetParameterAsInt(kuParamKind, KIND_NONE));
    m_iQuantity = rxBlueprint.GetParameterAsInt(kuParamQuantity, 0);
    // A negative blueprint quantity asks for a roll between the blueprint's bounds, each 1 when
    // absent.
    if (m_iQuantity < 0)
        m_iQuantity = RollQuantity(rxBlueprint.GetParameterAsUInt(kuParamRollLower, 1), rxBlueprint.GetParameterAsUInt(kuParamRollUpper, 1));
    m_uItemTypeHash = rxBlueprint.GetParameterAsHash(kuParamItemType, 0);
    // A weapon's item type is the combined variant hash, not the plain item parameter read above.
    // If the store knows it as a firearm, the quantity is rolled again from that firearm's pickup
    // range; otherwise the blueprint's quantity stands.
    if (m_uKind == KIND_WEAPON)
    {
        m_uItemTypeHash = WeaponVariantHash(rxBlueprint);
        ZT_ItemTypeStore const* const pxStore = ZT_ItemTypeStore::Instance();
        ZT_ActiveType const* const pxWeapon = pxStore ? pxStore->GetActiveType(m_uItemTypeHash) : nullptr;
        if (ZT_ActiveType_Firearm const* const pxFirearm = pxWeapon ? pxWeapon->GetFirearm() : nullptr)
            m_iQuantity = RollQuantity(pxFirearm->m_uPickupAmmoMin, std::max(pxFirearm->m_uPickupAmmoMax, pxFirearm->m_uPickupAmmoMin));
    }
    m_uAmmoTypeHash = rxBlueprint.GetParameterAsHash(kuParamAmmoType, 0);
    m_iCollectibleType = rxBlueprint.GetParameterAsInt(kuParamCollectibleType, -1);
    for (unsigned int u = 0; u < 4; ++u)
        m_auPresentation[u] = rxBlueprint.GetParameterAsHash(kauParamPresentation[u], 0);
    SetStateBit(kucManualPickup, rxBlueprint.GetParameterAsBool(kuParamManualPickup, false));
    // Other kinds keep the initial 0, which UpdateFlagReturn treats as no timed return.
    if (m_uKind == KIND_FLAG)
        m_fFlagReturnTime = rxBlueprint.GetParameterAsFloat(kuParamFlagReturnTime, 60.0f);
    if (Tolva_Physics_Object* const pxBody = GetPhysicsObject())
    {
        float const fMass = rxBlueprint.GetParameterAsFloat(kuParamMass, 30.0f);
        // The default mass of 30 gives an inverse of about 0.033. A mass of zero or less falls
        // back to 1 and avoids the division.
        pxBody->SetInvMass(fMass > 0.0f ? 1.0f / fMass : 1.0f);
    }
    m_fHighlightDistance = rxBlueprint.GetParameterAsFloat(kuParamHighlight, 30.0f);
    m_fAdversarialHighlightDistance = rxBlueprint.GetParameterAsFloat(kuParamAdversarialHighlight, 30.0f);
}

void ZT_ServerEntity_Pickup::PostLoadInitialise()
{
    ZT_ServerEntity_PhysicalObject::PostLoadInitialise();
    if (Tolva_Physics_Object* const pxBody = GetPhysicsObject())
    {
        if (m_uKind == KIND_STATIC_PROP)
        {
            pxBody->SetIgnoreDynamicObjects(false);
            pxBody->SetIgnoreExternalControlObjects(false);
            pxBody->SetCollisionGroupsToCollideWith(0xFFFFFFFFu);
            // Update leaves bodies of type 0 out of its sleep handling, so a static prop is not
            // removed or changed for lying still.
            ChangePhysicsObjectType(0, false);
        }
        else
            ResumeAfterCheckpointLoad();
        Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
        pxBody->SetCollisionProxy(
            static_cast<Tolva_Physics_Object::COLLISION_PROXY>(pxBlueprint ? pxBlueprint->GetParameterAsInt(kuParamCollisionProxy, 0) : 0));
    }
    // Runs once the collision settings above are in place, and before the spawn pose is recorded.
    if (m_uKind == KIND_FLAG)
        PlaceFlagBody();
    SetSpawnPose(GetPosition(), GetOrientation());
    // Start of the age used for eviction and of the flag's return time, so running this step again
    // restarts both.
    m_fSpawnTime = Tolva_Timers::GetLocalScaledTime();
}

void ZT_ServerEntity_Pickup::ResumeAfterCheckpointLoad()
{
    Tolva_Physics_Object* const pxBody = GetPhysicsObject();
    if (!pxBody || m_uKind == KIND_STATIC_PROP)
        return;
    pxBody->SetReportEnvironmentCollisionFX(true);
    // Adds the bit to those already set, so other ignored polygon flags survive and a repeated
    // call changes nothing.
    pxBody->SetFlagsOfPolysToIgnore(static_cast<unsigned short>(pxBody->GetFlagsOfPolysToIgnore() | 0x200u));
}

// A simulated flag stands upright and does not bounce where it has room;
// where it has none (or no shape to test) it stops simulating.
void ZT_ServerEntity_Pickup::PlaceFlagBody()
{
    Tolva_Physics_Object* const pxBody = GetPhysicsObject();
    // A flag whose body is already out of the simulation is left as it is.
    if (!pxBody || pxBody->IsIgnore())
        return;
    Tolva_Collision_Object const* const pxShape = pxBody->GetCollisionObject();
    bool bFree = false;
    if (pxShape)
    {
        Tolva_Bounding_Box const& rxBox = pxShape->GetBoundingBox();
        // The shape's box is in local extents, so the flag's position and orientation are passed
        // along to place it.
        bFree = Neighbours().IsVolumeFree(Tolva_Vector_3(rxBox.minX, rxBox.minY, rxBox.minZ), Tolva_Vector_3(rxBox.maxX, rxBox.maxY, rxBox.maxZ),
                                          GetPosition(), GetOrientation(), pxBody->GetHandle());
    }
    if (!bFree)
    {
        pxBody->SetIgnore(true);
        return;
    }
    pxBody->SetAxisConstraint(Tolva_Physics_Object::AXIS_CONSTRAINT_UPRIGHT);
    pxBody->SetElasticity(0.0f);
}

// ---- Frame -----------------------------------------------------------------------

void ZT_ServerEntity_Pickup::Update()
{
    ZT_ServerEntity_PhysicalObject::Update();
    UpdatePickupTimers();
    if (IsDestroyed())
        return;
    Tolva_Physics_Object* const pxBody = GetPhysicsObject();
    // Coming to rest ends a transient pickup's life; a collectible stays but leaves the
    // simulation. Other kinds simply sleep.
    if (pxBody && pxBody->GetType() != 0 && pxBody->IsAsleep())
    {
        if (IsTransient())
        {
            SetThisAndClientsAsDestroyed();
            return;
        }
        if (m_uKind == KIND_COLLECTIBLE)
            pxBody->SetIgnore(true);
    }
    if (m_uKind != KIND_FLAG)
        return;
    // A flag settles once the ground is within 0.05 below it.
    static constexpr float kfSettleRange = 0.05f;
    if (pxBody && !pxBody->IsIgnore() &&
        ZT_Actor_MoveTestsHandler::DistanceToObjectStatic(GetPosition(), Tolva_Maths::DownVector3, kfSettleRange, 0,
                                                          pxBody->GetInstanceHandle(), nullptr, false) <= kfSettleRange)
        pxBody->SetIgnore(true);
    // Reached whether or not the flag has a simulated body, so a settled flag still goes home on
    // time.
    UpdateFlagReturn();
}

void ZT_ServerEntity_Pickup::UpdateFlagReturn()
{
    // The negated comparison also turns away a return time that is not a number.
    if (IsFlagAtHome() || Neighbours().GameMode() == kuTouchTheFlagMode || !(m_fFlagReturnTime > 0.0f))
        return;
    // The time must be exceeded, not just reached: with a return time of 60, a flag spawned at 100
    // is still out at 160 and goes home at the first update after that.
    if (Tolva_Timers::GetLocalScaledTime() - m_fSpawnTime > m_fFlagReturnTime)
        ReturnFlagHome();
}

void ZT_ServerEntity_Pickup::ReturnFlagHome()
{
    // Filled with the current position first, so a flag whose mode or team has no start place is
    // reset where it stands.
    Tolva_Vector_3 xHome = GetPosition();
    Neighbours().FlagStartPosition(GetTeam(), xHome);
    TeleportTo(xHome, Tolva_Matrix_3x3(), true);
    // Setting the bit also keeps UpdateFlagReturn from sending the flag home again every frame.
    // The client update carries both the bit and the holder, hence the request below.
    SetStateBit(kucFlagAtHome, true);
    m_uFlagHolderGuid = kuNoGuid;
    RequestClientUpdate();
}

// A flag that leaves the world is brought back home in place of the base handling, which the other
// kinds get.
void ZT_ServerEntity_Pickup::OnOutOfWorld()
{
    if (m_uKind == KIND_FLAG)
    {
        ReturnFlagHome();
        return;
    }
    ZT_ServerEntity_PhysicalObject::OnOutOfWorld();
}

// Transient pickups and those already counting down to removal are left out of saves.
bool ZT_ServerEntity_Pickup::CanBeSavedToChunk() const { return !IsTransient() && !(GetRemovalTimer() > 0.0f); }

// The first call only notes the frame and gives the base answer. All four slots start true, so a
// new pickup counts as active until refreshes have cleared them.
bool ZT_ServerEntity_Pickup::IsEntityActive() const
{
    unsigned int const uFrame = Tolva_Timers::GetFrameNumber();
    if (!m_bActivityStarted)
    {
        m_bActivityStarted = true;
        m_uFirstActivityFrame = uFrame;
        return Tolva_Entity::IsEntityActive();
    }
    // An offset of 5 matches frames 5, 35, 65 and so on. The refresh depends on this method being
    // called on such a frame.
    if (static_cast<int>(uFrame % kiFrameCycle) == m_iFrameCycleOffset)
        RefreshActivity(uFrame);
    return m_abActive[0] || m_abActive[1] || m_abActive[2] || m_abActive[3];
}

void ZT_ServerEntity_Pickup::RefreshActivity(unsigned int uFrame) const
{
    // One slot per cycle: frame 95 gives 95 / 30 = 3, so slot 3, and frame 125 gives 4 mod 4, slot
    // 0. A full round takes 120 frames, so a player's arrival or departure can take that long to
    // show.
    unsigned int const uSlot = (uFrame / kiFrameCycle) % kuActivitySlots;
    unsigned int const uPlayers = Neighbours().PlayerCount();
    // Slots past the last player are cleared on each refresh, without waiting for their turn, so
    // players who left cannot keep the pickup active. Only the first four players have a slot.
    for (unsigned int u = uPlayers; u < kuActivitySlots; ++u)
        m_abActive[u] = false;
    Tolva_Vector_3 xActor;
    if (uSlot < uPlayers && Neighbours().PlayerActorPosition(uSlot, xActor))
        m_abActive[uSlot] =
            ZT_ServerEntity_Pickup_Local::DistanceSqd(xActor, GetPosition()) < kfActivityRangeSqd && Tolva_Entity::IsEntityActive();
}
