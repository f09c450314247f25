/*
 * Runs a timed search of a corpse and the setting of a booby trap on one, both driven by calls
 * made each frame while a control is held. Start picks the corpse, Update advances its progress
 * and gives out the items that fall due, and the search closes with a message to the corpse. Items
 * are generated on request: the search waits until the corpse record is marked as generated. The
 * corpse is looked up again by guid on each call, so its state lives in the shared record and not
 * in the searcher.
 */
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_CorpseSearch.h"

#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"

#include <cmath>
#include <cstring>

namespace ZT_Actor_CorpseSearch_Local
{
namespace
{
constexpr unsigned int kuRevealThresholdHash = 0x1D2146D1u, kuDurationHash = 0x1D2145E3u, kuStartDelayHash = 0x658F00B9u;
constexpr unsigned int kuStandoffHash = 0x7D1BE6A9u, kuRateHash = 0x42292062u, kuMinIndicatorHash = 0x1F80D7CBu;
constexpr unsigned int kuCollectibleSoundHash = 0x873CE1ADu, kuCompleteSoundHash = 0xB7A7F4E2u, kuCancelSoundHash = 0xE39880DDu;
constexpr unsigned int kuBoobyTrapDurationHash = 0x30B05C27u, kuBoobyTrapStandoffHash = 0xE53B5B23u;
constexpr unsigned int kuSearchedStatistic = 68, kuBoobyTrapStatistic = 71;
constexpr unsigned int kuFoundDialogue = 0x7AFF456Du;

// Copying bytes puts no alignment demand on the payload buffer. The value goes out in native byte
// order.
void PutU32(unsigned char* puc, unsigned int u) { std::memcpy(puc, &u, 4); }
void PutF32(unsigned char* puc, float f) { std::memcpy(puc, &f, 4); }

// Follows a reference: the actor blueprint holds the hash of a second blueprint, which is then
// looked up by type. A null actor blueprint gives null, and both readers then leave their settings
// as they are.
Tolva_Blueprint const* Named(Tolva_Blueprint const* pxActor, unsigned int uParam, unsigned int uType)
{
    return pxActor ? Tolva_Blueprint_System::GetBlueprintByHashID(uType, pxActor->GetParameterAsHash(uParam, 0)) : nullptr;
}
} // namespace
} // namespace ZT_Actor_CorpseSearch_Local

// ---------------------------------------------------------------------
// Settings

void ZT_CorpseSearch_Settings::ReadSearchSettings(Tolva_Blueprint const* pxActorBlueprint)
{
    using namespace ZT_Actor_CorpseSearch_Local;
    Tolva_Blueprint const* const pxBP = Named(pxActorBlueprint, kuSearchBlueprintParam, kuSearchBlueprintType);
    if (!pxBP)
        return;
    // The current value is handed in as the fallback, so a parameter absent from the blueprint
    // keeps what the setting already held.
    fRevealThreshold = pxBP->GetParameterAsFloat(kuRevealThresholdHash, fRevealThreshold);
    fSearchDuration = pxBP->GetParameterAsFloat(kuDurationHash, fSearchDuration);
    fStartDelay = pxBP->GetParameterAsFloat(kuStartDelayHash, fStartDelay);
    fStandoff = pxBP->GetParameterAsFloat(kuStandoffHash, fStandoff);
    fSearchRate = pxBP->GetParameterAsFloat(kuRateHash, fSearchRate);
    fMinIndicatorTime = pxBP->GetParameterAsFloat(kuMinIndicatorHash, fMinIndicatorTime);
    uCollectibleSound = pxBP->GetParameterAsHash(kuCollectibleSoundHash, uCollectibleSound);
    uCompleteSound = pxBP->GetParameterAsHash(kuCompleteSoundHash, uCompleteSound);
    uCancelSound = pxBP->GetParameterAsHash(kuCancelSoundHash, uCancelSound);
}

// Booby-trap settings sit behind their own reference, so an actor lacking one of the two
// blueprints still gets the settings of the other.
void ZT_CorpseSearch_Settings::ReadBoobyTrapSettings(Tolva_Blueprint const* pxActorBlueprint)
{
    using namespace ZT_Actor_CorpseSearch_Local;
    Tolva_Blueprint const* const pxBP = Named(pxActorBlueprint, kuBoobyTrapBlueprintParam, kuBoobyTrapBlueprintType);
    if (!pxBP)
        return;
    fBoobyTrapDuration = pxBP->GetParameterAsFloat(kuBoobyTrapDurationHash, fBoobyTrapDuration);
    fBoobyTrapStandoff = pxBP->GetParameterAsFloat(kuBoobyTrapStandoffHash, fBoobyTrapStandoff);
}

float ZT_CorpseSearch_Settings::GetIndicatorTime(float fCorpseProgress, float fCorpseModifier) const
{
    // Odd data (a rate at or below the body's modifier shortfall, or not a
    // number) would divide by 0 or below: the indication then lasts the
    // minimum time.
    float const fRate = GetProgressRate(fCorpseModifier);
    // Written as a negated comparison so that a rate that is not a number also ends here.
    if (!(fRate > 0.0f))
        return fMinIndicatorTime;
    // With a duration of 3, progress 1 and rate 0.5 this is 4 seconds. With progress 2.9 it is
    // 0.2, so a minimum of 1 would win, as it does when progress is already past the duration.
    float const fTime = (fSearchDuration - fCorpseProgress) / fRate;
    return std::isfinite(fTime) && fTime > fMinIndicatorTime ? fTime : fMinIndicatorTime;
}

// ---------------------------------------------------------------------
// The body

bool ZT_CorpseSearch_Corpse::IsItemDue(ZT_Actor_DiscoveredCorpseItem const& rxItem) const
{
    // Skips emptied slots and items already offered in this search. An item that did not fit is
    // marked revealed too, so it is not offered again every frame.
    if (rxItem.uItemHash == 0 || rxItem.ucRevealed)
        return false;
    // Exactly -1 means the item has no time of its own: it is due once progress passes the common
    // threshold. Other negative times are never due.
    if (rxItem.fRevealTime == -1.0f)
        return fProgress > fRevealThreshold;
    // Both ends count. With the last reveal at 1.0 and progress at 1.6, an item timed at 1.5 is
    // due and one timed at 0.8 is not.
    return rxItem.fRevealTime >= 0.0f && fLastRevealProgress <= rxItem.fRevealTime && rxItem.fRevealTime <= fProgress;
}

// Answers whether the body had anything, not whether something is left: taking an item clears its
// hash but leaves its quantity, so a looted slot still counts here.
bool ZT_CorpseSearch_Corpse::HasItems() const
{
    for (ZT_Actor_DiscoveredCorpseItem const& rxItem : axItems)
        if (rxItem.uItemHash != 0 || rxItem.uQuantity != 0)
            return true;
    return false;
}

// Looks at the hash alone, so slots already taken do not count.
bool ZT_CorpseSearch_Corpse::HasItemsLeft() const
{
    for (ZT_Actor_DiscoveredCorpseItem const& rxItem : axItems)
        if (rxItem.uItemHash != 0)
            return true;
    return false;
}

// Changes the corpse as well as filling the payload. Layout: searcher guid at 0, searched flag at
// 4, run-to-the-end flag at 5, progress at 8, last reveal progress at 12.
void ZT_CorpseSearch_Corpse::PrepareSearchedMessage(unsigned int uSearcher, unsigned char (&rauPayload)[16])
{
    using namespace ZT_Actor_CorpseSearch_Local;
    float fSentProgress = fProgress;
    // A search that ran to the end but left items behind is rewound, so that the body can be
    // searched afresh. One broken off earlier has time remaining and sends its true progress.
    if (fRemainingTime <= 0.0f && HasItemsLeft())
    {
        fLastRevealProgress = 0.0f;
        bSearched = false;
        fSentProgress = 0.0f;
    }
    // Bytes 6 and 7 are never written below, so clearing first keeps stray stack contents out of
    // the message.
    std::memset(rauPayload, 0, sizeof rauPayload);
    PutU32(rauPayload, uSearcher);
    rauPayload[4] = bSearched ? 1 : 0;
    rauPayload[5] = fRemainingTime <= 0.0f ? 1 : 0;
    PutF32(rauPayload + 8, fSentProgress);
    PutF32(rauPayload + 12, fLastRevealProgress);
}

// ---------------------------------------------------------------------
// The searcher

void ZT_Actor_CorpseSearch::Start(unsigned int uCorpse)
{
    ZT_CorpseSearch_Corpse* const pxCorpse = m_rxNeighbours.FindCorpse(uCorpse);
    if (!pxCorpse)
        return;
    m_uTarget = uCorpse;
    m_fTimer = 0.0f;
    pxCorpse->uSearcherGuid = m_uSearcherGuid;
    // Items refused last time for lack of room get another chance in this search.
    for (ZT_Actor_DiscoveredCorpseItem& rxItem : pxCorpse->axItems)
        rxItem.ucRevealed = 0;
    // Based on the progress the body already has, so resuming a broken-off search takes less time,
    // down to the minimum.
    pxCorpse->fRemainingTime = m_rxSettings.GetIndicatorTime(pxCorpse->fProgress, pxCorpse->fSearchModifier);
}

// Returns 2 while a search holds its target and 0 when there is none, or when it was just
// cancelled or completed.
unsigned int ZT_Actor_CorpseSearch::Update(float fFrameTime, float fSearchControl)
{
    if (m_uTarget == kuNoGuid)
        return 0;
    ZT_CorpseSearch_Corpse* const pxCorpse = m_rxNeighbours.FindCorpse(m_uTarget);
    if (!pxCorpse)
        return 2;
    // Tested before the wait for items, so letting go cancels even while the corpse has not
    // answered yet.
    if (fSearchControl == 0.0f)
    {
        CancelCorpseSearch();
        return 0;
    }
    // The start delay does not begin until the items exist. This asks again each frame, but the
    // flags checked in GenerateCorpseItems stop repeat requests.
    if (!pxCorpse->bItemsGenerated)
    {
        GenerateCorpseItems(*pxCorpse, kuNoGuid);
        return 2;
    }
    m_fTimer += fFrameTime;
    if (!(m_fTimer > m_rxSettings.fStartDelay))
        return 2;
    // Progress grows at the scaled rate while the remaining time falls in plain seconds. With
    // duration 4, progress 1 and rate 1.5, Start sets 2 seconds, in which progress gains the
    // missing 3.
    pxCorpse->fProgress += fFrameTime * m_rxSettings.GetProgressRate(pxCorpse->fSearchModifier);
    // Must come before the countdown check, so that items falling due in the last frame are given
    // before the search closes.
    DiscoverCorpseItems(*pxCorpse);
    pxCorpse->fRemainingTime -= fFrameTime;
    if (pxCorpse->fRemainingTime <= 0.0f)
    {
        OnCorpseSearched();
        return 0;
    }
    return 2;
}

// Only sends the request; the result shows later as bItemsGenerated. The payload holds the
// searcher, the forced guid, the loot multiplier and the empty-weight override, four bytes each.
void ZT_Actor_CorpseSearch::GenerateCorpseItems(ZT_CorpseSearch_Corpse& rxCorpse, unsigned int uForcedGuid)
{
    using namespace ZT_Actor_CorpseSearch_Local;
    if (rxCorpse.bItemsRequested || rxCorpse.bItemsGenerated || rxCorpse.bRequestPending)
        return;
    unsigned char aucPayload[16];
    PutU32(aucPayload, m_uSearcherGuid);
    PutU32(aucPayload + 4, uForcedGuid);
    PutF32(aucPayload + 8, m_fLootMultiplier);
    PutF32(aucPayload + 12, m_fEmptyWeightOverride);
    // Marked before sending: an answer delivered at once finds the request.
    rxCorpse.bItemsRequested = true;
    m_rxNeighbours.SendToCorpse(rxCorpse.uGuid, kusMsgGenerateCorpseItems, aucPayload, sizeof aucPayload);
}

// A collectible is reported with item 0 and the flag in byte 4 set; ordinary items carry their
// hash and a clear flag.
void ZT_Actor_CorpseSearch::SendDiscover(unsigned int uCorpse, unsigned int uItem, bool bCollectible)
{
    using namespace ZT_Actor_CorpseSearch_Local;
    unsigned char aucPayload[8] = {};
    PutU32(aucPayload, uItem);
    aucPayload[4] = bCollectible ? 1 : 0;
    m_rxNeighbours.PlayDiscoverSound(uItem);
    m_rxNeighbours.SendToCorpse(uCorpse, kusMsgDiscovered, aucPayload, sizeof aucPayload);
}

void ZT_Actor_CorpseSearch::CollectLevelSpecificItems(ZT_CorpseSearch_Corpse& rxCorpse)
{
    for (ZT_Actor_DiscoveredCorpseItem& rxItem : rxCorpse.axItems)
    {
        ZT_ItemType const* const pxType = rxItem.uItemHash ? ZT_ItemTypeStore::GetItemType(rxItem.uItemHash) : nullptr;
        if (pxType && pxType->GetCategory() == kuLevelSpecificCategory)
        {
            m_rxNeighbours.SendLevelSpecificItemFound(rxItem.uItemHash, rxCorpse.uGuid);
            // Clearing the hash makes sure the find is reported once and keeps the item from being
            // given to the inventory as well.
            rxItem.uItemHash = 0;
        }
    }
}

// DiscoverCorpseItems calls this on every update, so it has to do nothing the second time: emptied
// slots and an id of -1 see to that.
void ZT_Actor_CorpseSearch::CollectCollectibles(ZT_CorpseSearch_Corpse& rxCorpse)
{
    if (rxCorpse.bItemsGenerated)
        CollectLevelSpecificItems(rxCorpse);
    else
    {
        GenerateCorpseItems(rxCorpse, kuNoGuid);
        // Level-specific items need the generated list, so the corpse is remembered for
        // UpdateCollectLevelSpecificItems. The collectible below does not depend on the list and
        // is taken at once.
        m_uPendingLevelSpecific = rxCorpse.uGuid;
    }
    if (rxCorpse.iCollectibleId != -1)
    {
        m_rxNeighbours.SendPickUpCollectible(rxCorpse.iCollectibleId, rxCorpse.uCollectibleType);
        SendDiscover(rxCorpse.uGuid, 0, true);
        rxCorpse.iCollectibleId = -1;
    }
}

void ZT_Actor_CorpseSearch::CollectCollectiblesFromActor(ZT_CorpseSearch_Corpse& rxCorpse) { CollectCollectibles(rxCorpse); }

void ZT_Actor_CorpseSearch::UpdateCollectLevelSpecificItems()
{
    if (m_uPendingLevelSpecific == kuNoGuid)
        return;
    ZT_CorpseSearch_Corpse* const pxCorpse = m_rxNeighbours.FindCorpse(m_uPendingLevelSpecific);
    // Keeps waiting only while the corpse exists without its items. A corpse that is gone ends the
    // wait with nothing collected.
    if (pxCorpse && !pxCorpse->bItemsGenerated)
        return;
    if (pxCorpse)
        CollectLevelSpecificItems(*pxCorpse);
    m_uPendingLevelSpecific = kuNoGuid;
}

bool ZT_Actor_CorpseSearch::CanSearchCorpse(unsigned int uCorpse)
{
    ZT_CorpseSearch_Corpse const* const pxCorpse = m_rxNeighbours.FindCorpse(uCorpse);
    if (!pxCorpse)
        return false;
    // A generated body with no items left also answers yes; a refusal can only come from leftovers
    // the searcher cannot collect.
    if (!pxCorpse->bItemsGenerated || pxCorpse->iCollectibleId != -1 || !pxCorpse->HasItemsLeft())
        return true;
    for (ZT_Actor_DiscoveredCorpseItem const& rxItem : pxCorpse->axItems)
        if (rxItem.uItemHash != 0 && m_rxNeighbours.CanCollect(rxItem.uItemHash))
            return true;
    // Nothing left can be collected, so the answer is yes only if the indicated search time has
    // not run out.
    return pxCorpse->fRemainingTime > 0.0f;
}

void ZT_Actor_CorpseSearch::GiveDueItem(ZT_CorpseSearch_Corpse& rxCorpse, ZT_Actor_DiscoveredCorpseItem& rxItem, bool bSound)
{
    // The swapped item, not the one in the slot, is what gets given, shown and reported from here
    // on.
    unsigned int const uItem = m_rxNeighbours.OverwatchAmmoSwap(rxItem.uItemHash);
    unsigned int const uGiven = m_rxNeighbours.GiveItem(uItem, rxItem.uQuantity);
    // Any amount above zero counts as taken and empties the slot; the quantity stays for HasItems
    // and OnCorpseSearched to read.
    if (uGiven)
    {
        if (bSound)
            m_rxNeighbours.PlayPickupSound(uItem);
        rxCorpse.fLastRevealProgress = rxCorpse.fProgress;
        m_rxNeighbours.PlayerFeedNotice(kuNoticeFound, uItem, static_cast<int>(uGiven));
        SendDiscover(rxCorpse.uGuid, uItem, false);
        rxItem.uItemHash = 0;
    }
    else
        m_rxNeighbours.InfoPrompt(kuPromptFull, uItem, 0);
    // Set on refusal too, so the prompt for a full inventory appears once per search.
    rxItem.ucRevealed = 1;
}

void ZT_Actor_CorpseSearch::DiscoverCorpseItems(ZT_CorpseSearch_Corpse& rxCorpse)
{
    if (!rxCorpse.bItemsGenerated)
    {
        GenerateCorpseItems(rxCorpse, kuNoGuid);
        return;
    }
    // Has to precede the loop: level-specific items are cleared from their slots here and so never
    // reach GiveDueItem.
    CollectCollectibles(rxCorpse);
    for (ZT_Actor_DiscoveredCorpseItem& rxItem : rxCorpse.axItems)
        if (rxCorpse.IsItemDue(rxItem))
            GiveDueItem(rxCorpse, rxItem, true);
}

void ZT_Actor_CorpseSearch::OnCorpseSearched()
{
    using namespace ZT_Actor_CorpseSearch_Local;
    ZT_CorpseSearch_Corpse* const pxCorpse = m_rxNeighbours.FindCorpse(m_uTarget);
    if (!pxCorpse)
        return;
    // Set before the message is prepared, because PrepareSearchedMessage takes it back if items
    // remain.
    pxCorpse->bSearched = true;
    if (m_rxNeighbours.IsInventoryMaster())
    {
        m_rxNeighbours.StatisticsEvent(kuSearchedStatistic);
        if (!pxCorpse->HasItems())
            m_rxNeighbours.PlayerFeedNotice(kuNoticeNothingFound, 0, -1);
    }
    bool bTaken = false;
    // Taken in this search means revealed, hash cleared and quantity kept. Level-specific items
    // are cleared without being revealed, so they do not set off the dialogue.
    for (ZT_Actor_DiscoveredCorpseItem const& rxItem : pxCorpse->axItems)
        bTaken = bTaken || (rxItem.ucRevealed && rxItem.uItemHash == 0 && rxItem.uQuantity != 0);
    unsigned char aucPayload[16];
    pxCorpse->PrepareSearchedMessage(m_uSearcherGuid, aucPayload);
    m_rxNeighbours.SendToCorpse(pxCorpse->uGuid, kusMsgCorpseSearched, aucPayload, sizeof aucPayload);
    m_uTarget = kuNoGuid;
    pxCorpse->uSearcherGuid = kuNoGuid;
    m_rxNeighbours.EndIndicatingMove(kuSearchIndicator);
    if (bTaken)
        m_rxNeighbours.PlayCharacterDialogue(kuFoundDialogue);
    m_rxNeighbours.PlaySound(m_rxSettings.uCompleteSound);
}

void ZT_Actor_CorpseSearch::CancelCorpseSearch()
{
    // Checked here as well as in AbandonCorpseSearch, which clears the target and returns nothing,
    // so the sound plays only if a search was really ended.
    if (m_uTarget == kuNoGuid || !m_rxNeighbours.FindCorpse(m_uTarget))
        return;
    AbandonCorpseSearch();
    m_rxNeighbours.PlaySound(m_rxSettings.uCancelSound);
}

// Ends the search silently. Progress made so far goes out with the message, so a later Start can
// carry on from it.
void ZT_Actor_CorpseSearch::AbandonCorpseSearch()
{
    ZT_CorpseSearch_Corpse* const pxCorpse = m_uTarget == kuNoGuid ? nullptr : m_rxNeighbours.FindCorpse(m_uTarget);
    if (!pxCorpse)
        return;
    unsigned char aucPayload[16];
    pxCorpse->PrepareSearchedMessage(m_uSearcherGuid, aucPayload);
    m_rxNeighbours.SendToCorpse(pxCorpse->uGuid, kusMsgCorpseSearched, aucPayload, sizeof aucPayload);
    m_uTarget = kuNoGuid;
    pxCorpse->uSearcherGuid = kuNoGuid;
    m_rxNeighbours.EndIndicatingMove(kuSearchIndicator);
}

// ---------------------------------------------------------------------
// Booby traps

void ZT_Actor_CorpseSearch::StartBoobyTrap(unsigned int uCorpse, unsigned int uOffHandType)
{
    m_uBoobyTrapTarget = uCorpse;
    m_uBoobyTrapType = uOffHandType;
    m_fBoobyTrapTimer = 0.0f;
    m_bSettingBoobyTrap = true;
}

// Answers true only in the frame the trap is set.
bool ZT_Actor_CorpseSearch::UpdateBoobyTrap(float fFrameTime, float fItemHoldControl)
{
    using namespace ZT_Actor_CorpseSearch_Local;
    if (!m_bSettingBoobyTrap)
        return false;
    ZT_CorpseSearch_Corpse* const pxCorpse = m_rxNeighbours.FindCorpse(m_uBoobyTrapTarget);
    if (!pxCorpse)
        return false;
    unsigned char aucPayload[8] = {};
    // Letting go abandons the trap only in interact state 11; in other states a control of 0 is
    // ignored and the timer runs on.
    if (fItemHoldControl == 0.0f && m_uInteractState == 11)
    {
        // Released once the trap was being set: abandoned.
        AbandonBoobyTrap();
        m_rxNeighbours.EndIndicatingMove(kuBoobyTrapIndicator);
        return false;
    }
    m_fBoobyTrapTimer += fFrameTime;
    // Without inventory mastery the timer goes on but the trap is not completed here.
    if (!(m_fBoobyTrapTimer > m_rxSettings.fBoobyTrapDuration) || !m_rxNeighbours.IsInventoryMaster())
        return false;
    m_uInteractState = 0;
    m_fBoobyTrapTimer = 0.0f;
    PutU32(aucPayload, m_uBoobyTrapType);
    m_rxNeighbours.SendToCorpse(pxCorpse->uGuid, kusMsgBoobyTrapSet, aucPayload, sizeof aucPayload);
    m_bSettingBoobyTrap = false;
    m_uBoobyTrapTarget = kuNoGuid;
    m_rxNeighbours.TakeItem(m_uBoobyTrapType, 1);
    m_rxNeighbours.EndIndicatingMove(kuBoobyTrapIndicator);
    m_rxNeighbours.StatisticsEvent(kuBoobyTrapStatistic);
    ForceCorpseCollection(*pxCorpse);
    return true;
}

void ZT_Actor_CorpseSearch::AbandonBoobyTrap()
{
    // Kept aside because the fields are reset before the message is sent.
    unsigned int const uCorpse = m_uBoobyTrapTarget;
    m_uInteractState = 0;
    m_fBoobyTrapTimer = 0.0f;
    m_bSettingBoobyTrap = false;
    m_uBoobyTrapTarget = kuNoGuid;
    if (uCorpse == kuNoGuid)
        return;
    // Same message as for a trap that was set, but with an item type of 0.
    unsigned char aucPayload[8] = {};
    m_rxNeighbours.SendToCorpse(uCorpse, kusMsgBoobyTrapSet, aucPayload, sizeof aucPayload);
}

// Collects without the timed search. A body already searched skips the giving and only has its
// state reported.
void ZT_Actor_CorpseSearch::ForceCorpseCollection(ZT_CorpseSearch_Corpse& rxCorpse)
{
    using namespace ZT_Actor_CorpseSearch_Local;
    if (!rxCorpse.bSearched)
    {
        if (!rxCorpse.bItemsGenerated)
        {
            // Passes the searcher as the forced guid, unlike an ordinary search, and returns
            // without sending the searched message.
            GenerateCorpseItems(rxCorpse, m_uSearcherGuid);
            return;
        }
        CollectCollectibles(rxCorpse);
        for (ZT_Actor_DiscoveredCorpseItem& rxItem : rxCorpse.axItems)
            if (rxItem.uItemHash != 0 && rxItem.fRevealTime == -1.0f)
                GiveDueItem(rxCorpse, rxItem, false);
    }
    // Worked out after the giving, so items that did not fit count as left.
    bool const bEmptied = !rxCorpse.HasItemsLeft();
    unsigned char aucPayload[16] = {};
    PutU32(aucPayload, m_uSearcherGuid);
    aucPayload[4] = bEmptied ? 1 : 0;
    // Uses the layout of PrepareSearchedMessage, with progress -1 for an emptied body and 0 for
    // one that can be searched from the start.
    PutF32(aucPayload + 8, bEmptied ? -1.0f : 0.0f);
    PutF32(aucPayload + 12, 0.0f);
    m_rxNeighbours.SendToCorpse(rxCorpse.uGuid, kusMsgCorpseSearched, aucPayload, sizeof aucPayload);
}
