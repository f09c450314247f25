// The game's client pickups and ammunition crates as the local player's
// pickup search sees them.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_PickupWorld.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Blueprint_ParameterEnumerator_CorpseItems.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/AmmoCrate/ZT_ClientEntity_AmmoCrate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/AmmoCrate/ZT_ServerEntity_AmmoCrate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ClientEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ClientEntity_ControlledZone.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"

#include <algorithm>

// Copies the base type and upgrades into plain values, so the equivalence rule can be applied
// without an active type at hand.
ZT_ClientActor_PickupWorld::WeaponBuild ZT_ClientActor_PickupWorld::BuildOf(ZT_ActiveType const& rxType)
{
    WeaponBuild xBuild;
    xBuild.uBase = rxType.GetBaseTypeID();
    for (int iSlot = 0; iSlot < 4; ++iSlot)
        xBuild.auUpgrades[iSlot] = rxType.GetUpgradeAppliedForSlot(iSlot);
    return xBuild;
}

// The rule is one-sided. With the same base, held upgrades {5, 6, 0, 9} cover a lying {5, 0, 0,
// 9}, so taking it gains nothing. The other way round the lying weapon's 6 in slot 1 meets a held
// 0 and the result is false.
bool ZT_ClientActor_PickupWorld::IsEquivalentBuild(WeaponBuild const& rxHeld, WeaponBuild const& rxPickup)
{
    constexpr int kiLastUpgradeSlot = 3;
    // Slot 3 must match exactly, an empty one included: a held weapon with an upgrade there does
    // not stand in for a lying one without.
    if (rxHeld.uBase != rxPickup.uBase || rxHeld.auUpgrades[kiLastUpgradeSlot] != rxPickup.auUpgrades[kiLastUpgradeSlot])
        return false;
    // In slots 0 to 2 a 0 on the lying weapon means there is nothing to gain, so whatever the held
    // one has there is accepted.
    for (int iSlot = 0; iSlot < kiLastUpgradeSlot; ++iSlot)
        if (rxPickup.auUpgrades[iSlot] != 0 && rxHeld.auUpgrades[iSlot] != rxPickup.auUpgrades[iSlot])
            return false;
    return true;
}

bool ZT_ClientActor_PickupWorld::HoldsEquivalentWeapon(unsigned int uHeld, ZT_ActiveType const* pxHeld, unsigned int uPickup,
                                                       ZT_ActiveType const* pxPickup)
{
    // Compared before the types are looked at, so the same hash matches even when either type
    // pointer is null.
    if (uHeld == uPickup)
        return true;
    return pxHeld && pxPickup && IsEquivalentBuild(BuildOf(*pxHeld), BuildOf(*pxPickup));
}

unsigned int ZT_ClientActor_PickupWorld::GetItemSlot(unsigned int uWeapon)
{
    // A hash of 0 is not looked up; it ends as no slot, just like a hash the store does not know.
    ZT_ItemType const* const pxType = uWeapon ? ZT_ItemTypeStore::GetItemType(uWeapon) : nullptr;
    return pxType ? static_cast<unsigned int>(pxType->GetInventorySlot()) : static_cast<unsigned int>(ZT_INVENTORYSLOT_NONE);
}

bool ZT_ClientActor_PickupWorld::FillCandidate(ZT_ClientEntity_Pickup const& rxPickup, ZT_PickupCandidate& rxOut)
{
    typedef ZT_ClientEntity_Pickup P;
    unsigned int const uKind = rxPickup.GetKind();
    // Left before the candidate is touched, so on false the caller's struct keeps its old
    // contents.
    if (uKind == P::KIND_NONE || uKind == P::KIND_STATIC || uKind == P::KIND_EFFECT_MARKER)
        return false;
    rxOut = ZT_PickupCandidate{};
    rxOut.uGuid = rxPickup.Tolva_Entity::GetGuid();
    rxOut.uKind = uKind;
    rxOut.uAmmoHash = rxPickup.GetAmmoTypeHash();
    rxOut.uItemHash = rxPickup.GetItemTypeHash();
    // Category and slot keep their defaults unless the hash leads to an item type; bHasActiveType
    // records that it did.
    if (ZT_ItemType const* const pxType = rxOut.uItemHash ? ZT_ItemTypeStore::GetItemType(rxOut.uItemHash) : nullptr)
    {
        rxOut.uItemCategory = static_cast<unsigned int>(pxType->GetCategory());
        rxOut.uSlot = static_cast<unsigned int>(pxType->GetInventorySlot());
        rxOut.bHasActiveType = true;
    }
    rxOut.uQuantity = rxPickup.GetQuantity();
    rxOut.uSoundHash = rxPickup.GetPresentationHash(1);
    unsigned short const usState = rxPickup.GetStateBits();
    // The team shares the word with the flags and sits from bit 6 upwards: team 1 gives 0x40 and
    // team 2 gives 0x80. The flags are then added with OR, which leaves the team bits in place.
    unsigned short usFlags = static_cast<unsigned short>(rxPickup.GetTeam() << 6);
    if (rxPickup.IsDropped())
        usFlags |= ZT_PickupCandidate::kusFlagDropped;
    if (usState & P::kusStateManual)
        usFlags |= ZT_PickupCandidate::kusFlagManual;
    if (usState & P::kusStateFlagAtHome)
        usFlags |= ZT_PickupCandidate::kusFlagAtBase;
    // A flag waiting to be returned is what the search sees as taken.
    if (usState & P::kusStateFlagReturnPending)
        usFlags |= ZT_PickupCandidate::kusFlagTaken;
    rxOut.usFlags = usFlags;
    rxOut.uOwnerGuid = rxPickup.GetDropperGuid();
    rxOut.bHasAnimation = rxPickup.GetAnimation() != nullptr;
    // The qualified call runs the base class's version directly, without virtual dispatch.
    rxOut.bHidden = rxPickup.Tolva_ClientEntity_PickupObject::IsHidden();
    rxOut.bVisible = rxPickup.IsObjectVisible();
    rxOut.bCollected = rxPickup.GetCollected();
    rxOut.xPosition = rxPickup.GetCurrentPosition();
    Tolva_Bounding_Box xBox;
    rxPickup.Tolva_ClientEntity_PickupObject::GetLineOfSightAABB(xBox);
    // The sight box is aligned to the world axes; it is converted because the candidate stores an
    // oriented box.
    rxOut.xBox = Tolva_OBB::FromBoundingBox(xBox);
    std::vector<ZT_Pickup_PouchEntry> const& raxPouch = rxPickup.GetPouchItems();
    // The candidate's arrays have a fixed size, so entries beyond kuMaxPouchItems are left out and
    // the count always fits the loop below.
    rxOut.uPouchItemCount = static_cast<unsigned int>(std::min<size_t>(raxPouch.size(), ZT_PickupCandidate::kuMaxPouchItems));
    for (unsigned int u = 0; u < rxOut.uPouchItemCount; ++u)
    {
        rxOut.auPouchItems[u] = raxPouch[u].uItemHash;
        rxOut.auPouchQuantities[u] = raxPouch[u].uQuantity;
    }
    rxOut.bPouchDetermined = rxPickup.ArePouchItemsDetermined();
    rxOut.uPouchBlueprint = rxPickup.GetSupplyPouchBPHashID();
    rxOut.bCollectibleValid = rxPickup.IsCollectibleValid();
    rxOut.iCollectibleId = rxPickup.GetCollectibleIndex();
    // A negative type becomes 0, which makes it look like type 0; bCollectibleValid is stored
    // separately and has to be read with it.
    rxOut.uCollectibleType = rxPickup.GetCollectibleType() < 0 ? 0u : static_cast<unsigned int>(rxPickup.GetCollectibleType());
    return true;
}

void ZT_ClientActor_PickupWorld::QueryPickups(Tolva_Bounding_Box const& rxBox, ZT_Actor_Pickups_Neighbours::PickupVisitor& rxVisitor)
{
    // The visit may collect a pickup and so change the list: gather first.
    std::vector<ZT_ClientEntity_Pickup*> apxFound;
    ZT_ClientEntity_Pickup::GetList().ForEach([&](ZT_ClientEntity_Pickup* pxPickup) {
        Tolva_Bounding_Box xSight;
        pxPickup->Tolva_ClientEntity_PickupObject::GetLineOfSightAABB(xSight);
        // The overlap test needs only the box, so full candidates are built just for the pickups
        // that pass.
        if (xSight.Intersects(rxBox))
            apxFound.push_back(pxPickup);
    });
    for (ZT_ClientEntity_Pickup* const pxPickup : apxFound)
    {
        // Built right before its own visit and not during the gathering, so it shows whatever
        // earlier visits changed.
        ZT_PickupCandidate xCandidate;
        if (FillCandidate(*pxPickup, xCandidate))
            rxVisitor.Visit(xCandidate);
    }
}

void ZT_ClientActor_PickupWorld::DeterminePouchItems(ZT_PickupCandidate& rxPickup)
{
    // When the pickup is gone nothing is sent and the candidate stays as it was.
    ZT_ClientEntity_Pickup* const pxPickup = ZT_ClientEntity_Pickup::Find(rxPickup.uGuid);
    if (!pxPickup)
        return;
    unsigned int const uPouch = pxPickup->GetSupplyPouchBPHashID();
    Tolva_Blueprint const* const pxBlueprint = uPouch ? Tolva_Blueprint_System::GetBlueprintByHashID(kuPouchBlueprintType, uPouch) : nullptr;
    typedef ZT_Blueprint_ParameterEnumerator_CorpseItems Draw;
    ZT_Pickup_PouchEntry axRolled[Draw::kuSlots];
    if (pxBlueprint)
    {
        // The cast gives the null actor a definite pointer type for the constructor, since this
        // draw is made for nobody.
        Draw xDraw(static_cast<ZT_ServerEntity_Actor const*>(nullptr), pxBlueprint, 1.0f, -1.0f, true);
        // The enumeration is what fills the draw, so its results can only be read afterwards.
        pxBlueprint->EnumerateParameters(Draw::kuItemPrefixHash, 2, xDraw);
        for (unsigned int u = 0; u < Draw::kuSlots; ++u)
            axRolled[u] = {xDraw.GetResults()[u].uItemHash, 0.0f, xDraw.GetResults()[u].uQuantity};
    }
    // Sent outside the branch, so a pouch without a blueprint also has its message sent.
    pxPickup->SendSupplyPouchItemsDeterminedMsg(axRolled, Draw::kuSlots);
    // The candidate is a copy and does not follow the pickup. Without this second reading the
    // caller would go on with the pouch list from before the draw.
    FillCandidate(*pxPickup, rxPickup);
}

namespace ZT_ClientActor_PickupWorld_Pickups_Local
{
namespace
{
// Brings one list entry up to date with its crate. Place, bounds, sounds and durations are copied
// at every sync, identity, user and collectible only for a new entry, and the contents once. This
// split is what keeps a running search from being overwritten.
void TakeOver(ZT_ClientEntity_AmmoCrate const& rxCrate, ZT_PickupCrate& rxEntry, bool bNew)
{
    // Explosive crates are dropped by SyncCrates before this point, so anything that is not a
    // supply crate is taken as infinite.
    rxEntry.uType = rxCrate.GetKind() == ZT_ServerEntity_AmmoCrate::KIND_SUPPLY ? ZT_PickupCrate::kuSearchable : ZT_PickupCrate::kuInfinite;
    rxEntry.xPosition = rxCrate.GetCurrentPosition();
    rxEntry.xOrientation = rxCrate.GetCurrentOrientation();
    rxCrate.GetCrateUseBounds(rxEntry.afUseBounds[0], rxEntry.afUseBounds[1], rxEntry.afUseBounds[2]);
    for (unsigned int u = 0; u < 4; ++u)
        rxEntry.auExcludedAmmo[u] = rxCrate.GetExcludedAmmo(u);
    rxEntry.fUseDuration = rxCrate.GetSearchDuration();
    rxEntry.fSearchDuration = rxCrate.GetSearchDuration();
    rxEntry.uRestockedSound = rxCrate.GetSuccessSound();
    rxEntry.uNothingGivenSound = rxCrate.GetFailureSound();
    ZT_CorpseSearch_Corpse& rxSearch = rxEntry.xSearch;
    // The mark can be set here but never cleared: an entry already searched stays so while the
    // crate still says false, as it may until SendCrateSearchedMsg has told it.
    rxSearch.bSearched = rxSearch.bSearched || rxCrate.IsSearched();
    rxSearch.fRevealThreshold = rxCrate.GetCollectibleRevealTime();
    if (bNew)
    {
        rxEntry.uGuid = rxCrate.Tolva_Entity::GetGuid();
        // Taken from the crate only once; after that the user is the search's own to change, and a
        // later sync must not put the old one back.
        rxEntry.uUserGuid = rxCrate.GetSearcherGuid();
        rxSearch.uGuid = rxEntry.uGuid;
        // Without a collectible the id is -1 and the type 0. A type of -1 with index 4 gives id
        // -1, while a type of 0 with index 4 gives id 4, so the id and not the type tells whether
        // there is one.
        rxSearch.iCollectibleId = rxCrate.GetCollectibleType() >= 0 ? rxCrate.GetCollectibleIndex() : -1;
        rxSearch.uCollectibleType = rxCrate.GetCollectibleType() >= 0 ? static_cast<unsigned int>(rxCrate.GetCollectibleType()) : 0u;
    }
    // The contents arrive once; from then on the search takes them.
    if (rxSearch.bItemsGenerated || !rxCrate.AreContentsReceived())
        return;
    std::vector<ZT_AmmoCrate_Entry> const& raxContents = rxCrate.GetContents();
    unsigned int const uSlots = static_cast<unsigned int>(sizeof rxSearch.axItems / sizeof rxSearch.axItems[0]);
    // All slots are written: two entries of contents fill slots 0 and 1 and the rest are blanked,
    // while entries beyond the last slot are left out.
    for (unsigned int u = 0; u < uSlots; ++u)
        rxSearch.axItems[u] = u < raxContents.size()
                                  ? ZT_Actor_DiscoveredCorpseItem{raxContents[u].uItemHash, raxContents[u].fRevealTime, raxContents[u].uQuantity, 0}
                                  : ZT_Actor_DiscoveredCorpseItem{};
    // Closes the branch for good, so later syncs do not replace items the search has since worked
    // on.
    rxSearch.bItemsGenerated = true;
}
} // namespace
} // namespace ZT_ClientActor_PickupWorld_Pickups_Local

void ZT_ClientActor_PickupWorld::SyncCrates(std::vector<ZT_PickupCrate>& raxCrates)
{
    // The list is built anew, which gives it the order of the client crates and lets entries whose
    // crate no longer exists fall away.
    std::vector<ZT_PickupCrate> axNext;
    ZT_ClientEntity_AmmoCrate::GetList().ForEach([&](ZT_ClientEntity_AmmoCrate* pxCrate) {
        // Leaves only the lambda, so the walk goes on with the next crate.
        if (pxCrate->GetKind() == ZT_ServerEntity_AmmoCrate::KIND_EXPLOSIVE)
            return;
        unsigned int const uGuid = pxCrate->Tolva_Entity::GetGuid();
        // The old list is not changed during the walk, so the iterator is still good for the
        // comparison two steps further on.
        auto const itOld = std::find_if(raxCrates.begin(), raxCrates.end(), [uGuid](ZT_PickupCrate const& rx) { return rx.uGuid == uGuid; });
        axNext.push_back(itOld != raxCrates.end() ? *itOld : ZT_PickupCrate{});
        ZT_ClientActor_PickupWorld_Pickups_Local::TakeOver(*pxCrate, axNext.back(), itOld == raxCrates.end());
    });
    // The entries now live in other storage, so a pointer or reference to an entry taken before
    // the call must not be used after it.
    raxCrates.swap(axNext);
}

void ZT_ClientActor_PickupWorld::GenerateCrateItems(ZT_ClientEntity_Actor const& rxActor, ZT_PickupCrate const& rxCrate,
                                                    float fLootMultiplier, float fEmptyWeightOverride)
{
    // Nothing comes back from here, and a crate that is gone is passed over. The items reach the
    // search through a later SyncCrates, once the crate reports its contents received.
    if (ZT_ClientEntity_AmmoCrate* const pxCrate = ZT_ClientEntity_AmmoCrate::Find(rxCrate.uGuid))
        pxCrate->GenerateCrateItems(&rxActor, fLootMultiplier, kuNoGuid, fEmptyWeightOverride);
}

void ZT_ClientActor_PickupWorld::SendCrateSearchedMsg(ZT_ClientEntity_Actor const& rxActor, ZT_PickupCrate const& rxCrate)
{
    ZT_ClientEntity_AmmoCrate* const pxCrate = ZT_ClientEntity_AmmoCrate::Find(rxCrate.uGuid);
    if (!pxCrate)
        return;
    // The message call is given only the actor, so the searched mark and the progress are put on
    // the crate before it is made.
    pxCrate->SetSearched(rxCrate.xSearch.bSearched);
    pxCrate->SetSearchProgress(rxCrate.xSearch.fProgress, rxCrate.xSearch.fLastRevealProgress);
    pxCrate->SendCrateSearchedMsg(&rxActor);
}

// False stands both for a pickup that no longer exists and for a kind nobody collects; in either
// case the out struct is left untouched.
bool ZT_ClientActor_MessageNeighbours::FindClientPickup(unsigned int uGuid, ZT_PickupCandidate& rxOut)
{
    ZT_ClientEntity_Pickup const* const pxPickup = ZT_ClientEntity_Pickup::Find(uGuid);
    return pxPickup && ZT_ClientActor_PickupWorld::FillCandidate(*pxPickup, rxOut);
}

bool ZT_ClientActor_MessageNeighbours::AttachCameraToFlagZone(ZT_ClientEntity_Actor&, unsigned int uTeam)
{
    // The camera is the local player's whatever actor is passed in, as that parameter is not used.
    ZT_Player* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_Camera_Handler* const pxCamera = pxPlayer ? pxPlayer->GetCameraHandler() : nullptr;
    ZT_ClientEntity_ControlledZone const* const pxZone =
        ZT_ClientEntity_ControlledZone::FindZoneControlledByTeam(static_cast<int>(uTeam));
    // Both are checked before anything changes, so on false the camera stays attached as it was.
    if (!pxCamera || !pxZone)
        return false;
    pxCamera->AttachToEntity(pxZone->GetGuid());
    return true;
}

void ZT_ClientActor_MessageNeighbours::TellFlagPickedUp(ZT_ClientEntity_Actor&, unsigned int uPickup)
{
    // The pickup may already be gone when this is called, and then nothing happens.
    if (ZT_ClientEntity_Pickup* const pxPickup = ZT_ClientEntity_Pickup::Find(uPickup))
        pxPickup->OnFlagPickedUp(false);
}
