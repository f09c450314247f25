// Ammunition crates (infinite and searchable) and snuff boxes in use.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Pickups.h"

// Refills ammunition from infinite crates, reveals the contents of searchable crates over time,
// and ends the use of a snuff box when its control is let go. UpdateCrateUse looks up the crate
// named by m_uCrateGuid, which OfferCrate sets, and branches on its type. An infinite crate waits
// out its use time and then tops up the weapon slots in one go, while a searchable one advances
// frame by frame through DiscoverCrateItems until OnCrateSearched closes it.
// CanUseInfiniteAmmoCrate is asked beforehand by OfferCrate, which stays silent when it answers
// false.
bool ZT_Actor_Pickups::CanUseInfiniteAmmoCrate(ZT_PickupCrate const* pxCrate) const
{
    if (!pxCrate)
        return false;
    for (unsigned int uSlot = 0; uSlot < 3; ++uSlot)
    {
        unsigned int uAmmo = m_rxNeighbours.GetSlotAmmo(uSlot, false);
        if (pxCrate->IsExcludedAmmoType(uAmmo))
            uAmmo = m_rxNeighbours.GetSlotAmmo(uSlot, true);
        if (uAmmo == 0 || pxCrate->IsExcludedAmmoType(uAmmo))
            continue;
        if (m_rxNeighbours.GetQuantity(uAmmo) < m_rxNeighbours.GetMaximumQuantity(uAmmo))
            return true;
    }
    return false;
}

// Asks for exactly the gap to the maximum but reports what GiveItem returns: with 20 of 90 held it
// asks for 70, and if 50 are given the notice says 50. False means that nothing was added,
// whatever the reason.
bool ZT_Actor_Pickups::GiveAmmoFromInfiniteCrate(unsigned int uAmmo)
{
    unsigned int const uQuantity = m_rxNeighbours.GetQuantity(uAmmo);
    unsigned int const uMaximum = m_rxNeighbours.GetMaximumQuantity(uAmmo);
    // A stock above its maximum (a lowered maximum) counts as full.
    if (uQuantity >= uMaximum)
    {
        m_rxNeighbours.InfoPrompt(kuPromptAmmoFull, uAmmo, 0);
        return false;
    }
    unsigned int const uGiven = m_rxNeighbours.GiveItem(uAmmo, uMaximum - uQuantity);
    if (uGiven == 0)
        return false;
    m_rxNeighbours.DisplayInventoryInfo();
    m_rxNeighbours.PlayerFeedNotice(kuNoticeGiven, uAmmo, static_cast<int>(uGiven));
    return true;
}

void ZT_Actor_Pickups::UpdateCrateUse(float fFrameTime)
{
    ZT_PickupCrate* const pxCrate = m_rxNeighbours.FindCrate(m_uCrateGuid);
    if (!pxCrate)
        return;
    if (pxCrate->uType == ZT_PickupCrate::kuInfinite)
        UseInfiniteCrate(*pxCrate, fFrameTime);
    else if (pxCrate->uType == ZT_PickupCrate::kuSearchable)
        SearchCrate(*pxCrate, fFrameTime);
}

void ZT_Actor_Pickups::UseInfiniteCrate(ZT_PickupCrate& rxCrate, float fFrameTime)
{
    rxCrate.fUseTime += fFrameTime;
    if (!(rxCrate.fUseTime > rxCrate.fUseDuration))
        return;
    bool bGiven = false;
    for (unsigned int uSlot = 0; uSlot < 3; ++uSlot)
    {
        unsigned int const uAmmo = m_rxNeighbours.GetSlotAmmo(uSlot, false);
        // The compound assignment still makes the call once bGiven is true, so a success in one
        // slot does not keep the others from being filled.
        if (uAmmo != 0 && !rxCrate.IsExcludedAmmoType(uAmmo))
            bGiven |= GiveAmmoFromInfiniteCrate(uAmmo);
        unsigned int const uAlternate = m_rxNeighbours.GetSlotAmmo(uSlot, true);
        // Equal types are skipped, or the second call would find the stock just filled and could
        // show the full notice.
        if (uAlternate != 0 && uAlternate != uAmmo && !rxCrate.IsExcludedAmmoType(uAlternate))
            bGiven |= GiveAmmoFromInfiniteCrate(uAlternate);
    }
    ZT_Actor_Pickups_Neighbours::Facts const xFacts = m_rxNeighbours.GetFacts();
    unsigned int const uSound = !bGiven ? rxCrate.uNothingGivenSound : (xFacts.bInSurvival ? xFacts.uSurvivalCrateSound : rxCrate.uRestockedSound);
    m_rxNeighbours.EndInteraction();
    SendSearchedAmmoCrateMessage(rxCrate.uGuid);
    if (uSound != 0)
        m_rxNeighbours.PlaySound(uSound);
}

// The message goes out while the record still names its user, so the guid is cleared after it. The
// search progress is not touched here, which lets a later search carry on from it.
void ZT_Actor_Pickups::ReleaseCrate(ZT_PickupCrate& rxCrate)
{
    m_rxNeighbours.SetInteractState(0);
    m_rxNeighbours.SendCrateSearchedMsg(rxCrate);
    rxCrate.uUserGuid = kuNoGuid;
    m_uCrateGuid = kuNoGuid;
    m_rxNeighbours.EndIndicatingMove(kuCrateIndicator);
}

void ZT_Actor_Pickups::SearchCrate(ZT_PickupCrate& rxCrate, float fFrameTime)
{
    if (m_rxNeighbours.GetActionValue(kuActionSearch) == 0.0f)
    {
        ReleaseCrate(rxCrate);
        return;
    }
    // The frame that generates the items adds no time, so the start delay is counted only once
    // they exist.
    if (!rxCrate.xSearch.bItemsGenerated)
    {
        m_rxNeighbours.GenerateCrateItems(rxCrate);
        return;
    }
    m_fCrateSearchTimer += fFrameTime;
    if (!(m_fCrateSearchTimer > rxCrate.fStartDelay))
        return;
    // With a progress of 1.50 and a frame of 0.05 this passes 1.55, and the reveal window becomes
    // 1.50 to 1.55.
    DiscoverCrateItems(rxCrate, rxCrate.xSearch.fProgress + fFrameTime);
    if (rxCrate.xSearch.fProgress > rxCrate.fSearchDuration)
        OnCrateSearched();
}

void ZT_Actor_Pickups::DiscoverCrateItems(ZT_PickupCrate& rxCrate, float fProgress)
{
    ZT_CorpseSearch_Corpse& rxSearch = rxCrate.xSearch;
    if (!rxSearch.bItemsGenerated)
    {
        m_rxNeighbours.GenerateCrateItems(rxCrate);
        return;
    }
    // The reveal window runs from the progress before this frame's to the new one.
    rxSearch.fLastRevealProgress = rxSearch.fProgress;
    rxSearch.fProgress = fProgress;
    // An id of -1 stands for no collectible; it is written back below after the messages, so they
    // go out once.
    if (rxSearch.iCollectibleId != -1 && fProgress >= rxSearch.fRevealThreshold)
    {
        SendPickUpCollectibleMessage(rxSearch.iCollectibleId, rxSearch.uCollectibleType);
        SendCrateDiscoverMessage(rxCrate.uGuid, 0, true);
        rxSearch.iCollectibleId = -1;
    }
    for (ZT_Actor_DiscoveredCorpseItem& rxItem : rxSearch.axItems)
    {
        if (!rxSearch.IsItemDue(rxItem))
            continue;
        unsigned int const uGiven = m_rxNeighbours.GiveItem(rxItem.uItemHash, rxItem.uQuantity);
        if (uGiven == 0)
            continue;   // tried again on a later frame
        m_rxNeighbours.PlayPickupSound(rxItem.uItemHash);
        rxCrate.fLastGivenTime = fProgress;
        m_rxNeighbours.PlayerFeedNotice(kuNoticeGiven, rxItem.uItemHash, static_cast<int>(uGiven));
        SendCrateDiscoverMessage(rxCrate.uGuid, rxItem.uItemHash, false);
        rxItem.uItemHash = 0;
    }
}

void ZT_Actor_Pickups::OnCrateSearched()
{
    ZT_PickupCrate* const pxCrate = m_rxNeighbours.FindCrate(m_uCrateGuid);
    if (!pxCrate)
        return;
    // Marked before the master check: an actor that is not inventory master does not release the
    // crate here, and OngoingInteraction lets it go when it meets this mark in interact state 10.
    pxCrate->xSearch.bSearched = true;
    if (!m_rxNeighbours.GetFacts().bInventoryMaster)
        return;
    ReleaseCrate(*pxCrate);
    m_rxNeighbours.PlayCharacterDialogue(kuCrateFoundDialogue);
}

void ZT_Actor_Pickups::UpdateSnuffboxUse()
{
    unsigned int const uBox = m_rxNeighbours.GetSnuffBoxGuid();
    if (!m_rxNeighbours.SnuffBoxExists(uBox))
        return;
    ZT_Actor_Pickups_Neighbours::Facts const xFacts = m_rxNeighbours.GetFacts();
    // Use goes on only while the control is held and no melee involves the actor. Otherwise the
    // guid is reset as well, since OfferSnuffBox starts a new use only when none is stored.
    if (m_rxNeighbours.GetControlValue(kuControlInteract) != 0.0f && !xFacts.bMeleeAttacker && !xFacts.bMeleeActive)
        return;
    m_rxNeighbours.AbortSnuffBoxInteraction(uBox);
    m_rxNeighbours.SetInteractState(0);
    m_rxNeighbours.SetSnuffBoxGuid(kuNoGuid);
}
