// The loadout page's preview character: which weapon it is given and when,
// the slot swaps that wait for its animation and equipment, the
// presentation flag and its timers, and the give-item message.
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_PlayerProgress.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstring>

namespace ZT_FrontEnd_Loadout_Preview_Local
{
namespace
{
using Loadout = ZT_FrontEnd_Loadout;
ZT_FrontEnd_Loadout_Neighbours& PreviewWorld() { return ZT_FrontEnd_Loadout_Neighbours::Get(); }

bool PreviewHoldsEmptyHand(Loadout::PreviewActorState const& rxActor) { return rxActor.uItemInHand == Loadout::kuEmptyHandType; }

// An empty hand is steady at once. Otherwise the current and the requested state must both be 3,
// so a hand about to leave that state does not count, and it must have been there longer than
// kfSteadyTime.
bool PreviewIsSteady(Loadout::PreviewActorState const& rxActor)
{
    return PreviewHoldsEmptyHand(rxActor) ||
           (rxActor.uHandState == 3 && rxActor.uRequestedHandState == 3 && rxActor.fTimeInHandState > Loadout::kfSteadyTime);
}

void PreviewCountDown(float& rfTimer, float fFrameTime)
{
    // The last step may go below zero: 0.01 less a frame of 0.03 leaves -0.02, and the timer then
    // rests there. Tests for an expired timer therefore use <= 0 and not == 0.
    if (rfTimer > 0.0f)
        rfTimer -= fFrameTime;
}

void PreviewWrite32(unsigned char* pucOut, unsigned int uValue)
{
    // Lowest byte first, whatever the machine's byte order: 0x11223344 is written as 44 33 22 11.
    for (unsigned int u = 0; u < 4; ++u)
        pucOut[u] = static_cast<unsigned char>(uValue >> (8 * u));
}
} // namespace
} // namespace ZT_FrontEnd_Loadout_Preview_Local

// There is one request and no queue: a new one overwrites one still waiting. Clearing bComplete is
// what makes UpdatePreviewActor act on it.
void ZT_FrontEnd_Loadout::SetWeaponPreviewRequest(unsigned int uSlot, unsigned int uItem)
{
    s_xWeaponPreviewRequest.uSlot = uSlot;
    s_xWeaponPreviewRequest.uItem = uItem;
    s_xWeaponPreviewRequest.bComplete = false;
}

void ZT_FrontEnd_Loadout::UpdatePresentationTimers(float fFrameTime)
{
    using namespace ZT_FrontEnd_Loadout_Preview_Local;
    // Each post timer waits for its pre timer. The pre timers are counted down last, so a post
    // timer starts on the update after its pre timer runs out. With 0.05 before, 0.2 after and
    // frames of 0.1, the first update leaves -0.05 and 0.2, the second -0.05 and 0.1.
    if (s_fPreWeaponSwapTimer <= 0.0f)
        PreviewCountDown(s_fPostPresentWeaponSwapTimer, fFrameTime);
    if (s_fPrePresentWeaponTimer <= 0.0f)
        PreviewCountDown(s_fPostWeaponSwapPresentTimer, fFrameTime);
    PreviewCountDown(s_fPreWeaponSwapTimer, fFrameTime);
    PreviewCountDown(s_fPrePresentWeaponTimer, fFrameTime);
}

void ZT_FrontEnd_Loadout::ArmPresentationTimers()
{
    // These two timers hold back ActorCanStartOrStopPresentingGun. They run one after the other,
    // so the block lasts roughly kfStopPresentBlock plus kfStartPresentBlock.
    s_fPostWeaponSwapPresentTimer = kfStartPresentBlock;
    s_fPrePresentWeaponTimer = kfStopPresentBlock;
}

bool ZT_FrontEnd_Loadout::IsActorInPresentionTransition(PreviewActorState const& rxActor)
{
    return rxActor.iSequenceState == 3 || rxActor.iSequenceState == 5;
}

bool ZT_FrontEnd_Loadout::IsActorInPresentionLoop(PreviewActorState const& rxActor) { return rxActor.iSequenceState == 4; }

bool ZT_FrontEnd_Loadout::ActorCanStartOrStopPresentingGun(PreviewActorState const& rxActor)
{
    using namespace ZT_FrontEnd_Loadout_Preview_Local;
    // An empty hand passes without regard to the timers, here and in the two checks below.
    return PreviewHoldsEmptyHand(rxActor) || (PreviewIsSteady(rxActor) && s_fPostWeaponSwapPresentTimer <= 0.0f && s_fPrePresentWeaponTimer <= 0.0f);
}

bool ZT_FrontEnd_Loadout::ActorCanSwitchWeaponsInSlot(PreviewActorState const& rxActor)
{
    using namespace ZT_FrontEnd_Loadout_Preview_Local;
    // The presentation loop (state 4) does not block a switch within the slot; the transitions on
    // states 3 and 5 do.
    return PreviewHoldsEmptyHand(rxActor) || (!IsActorInPresentionTransition(rxActor) && PreviewIsSteady(rxActor) &&
                                              s_fPostPresentWeaponSwapTimer <= 0.0f && s_fPreWeaponSwapTimer <= 0.0f);
}

bool ZT_FrontEnd_Loadout::ActorCanSwapToDifferentSlot(PreviewActorState const& rxActor)
{
    using namespace ZT_FrontEnd_Loadout_Preview_Local;
    // Stricter than the check above, since the loop blocks too. s_fPreWeaponSwapTimer is not
    // tested here, but UpdatePreviewActor gets here only after ActorCanSwitchWeaponsInSlot has
    // passed.
    return PreviewHoldsEmptyHand(rxActor) || (!IsActorInPresentionTransition(rxActor) && !IsActorInPresentionLoop(rxActor) &&
                                              PreviewIsSteady(rxActor) && s_fPostPresentWeaponSwapTimer <= 0.0f);
}

unsigned int ZT_FrontEnd_Loadout::GetPreviewActorGuid()
{
    ZT_FrontEnd_Loadout_Neighbours const& rxWorld = ZT_FrontEnd_Loadout_Preview_Local::PreviewWorld();
    // In a level, the range's actor is used just while its loadout screen is open. Otherwise the
    // result is 0, meaning no preview character, and callers must check for it.
    if (rxWorld.IsLevelBeingPlayed())
        return rxWorld.IsShootingRangeLoadoutOpen() ? kuRangeActorGuid : 0u;
    return kuFrontEndActorGuid;
}

void ZT_FrontEnd_Loadout::BuildGiveItemPayload(unsigned int uItem, unsigned int uQuantity, bool bSameBase, unsigned int uAmmunition,
                                               unsigned char (&aucPayload)[kuGiveItemPayloadSize])
{
    using namespace ZT_FrontEnd_Loadout_Preview_Local;
    // Bytes 14 and 15 carry nothing; the whole payload starts at 0 so that no
    // stale memory goes out with the message.
    std::memset(aucPayload, 0, sizeof aucPayload);
    // The item fills bytes 4 to 7, the quantity 8 to 11, the same-base flag byte 13 and the
    // ammunition 16 to 19. Bytes 0 to 3 and 12 stay 0.
    PreviewWrite32(aucPayload + 4, uItem);
    PreviewWrite32(aucPayload + 8, uQuantity);
    aucPayload[13] = bSameBase ? 1 : 0;
    PreviewWrite32(aucPayload + 16, uAmmunition);
}

void ZT_FrontEnd_Loadout::GiveWeaponToActor(unsigned int uItem, unsigned int uGuid, bool bSameBase)
{
    ZT_FrontEnd_Loadout_Neighbours& rxWorld = ZT_FrontEnd_Loadout_Preview_Local::PreviewWorld();
    if (!uItem || !uGuid)
        return;
    unsigned int const uMagazine = rxWorld.GetMagazineSize(uItem);
    unsigned char aucPayload[kuGiveItemPayloadSize];
    // The quantity is never 0: an item with no magazine size is given as 1, while a magazine of 30
    // gives 30.
    BuildGiveItemPayload(uItem, uMagazine ? uMagazine : 1u, bSameBase, rxWorld.GetFirstAmmunition(uItem), aucPayload);
    rxWorld.SendGiveItemMessage(uGuid, aucPayload);
}

void ZT_FrontEnd_Loadout::InitialiseFrontendActorLoadout()
{
    ZT_FrontEnd_Loadout_Neighbours& rxWorld = ZT_FrontEnd_Loadout_Preview_Local::PreviewWorld();
    PreviewActorState xActor;
    // The flag is set at the end, so calls made before the front end's actor exists do nothing and
    // a later call can still do the work.
    if (s_bActorLoadoutInitialised || !rxWorld.GetPreviewActorState(kuFrontEndActorGuid, xActor))
        return;
    for (unsigned int uSlot = 0; uSlot < kuFirstItemSlot; ++uSlot)
    {
        // Reset for each slot, so a slot that sets no skin does not inherit the previous slot's.
        unsigned int uSkinHash = 0;
        GetEditedLoadout().GetWeaponSkin(static_cast<ZT_EINVENTORYSLOT>(uSlot), uSkinHash);
        unsigned int const uVariant = GetUpgradedVariant(GetEditedLoadout().GetUniqueSlotItemHash(static_cast<ZT_EINVENTORYSLOT>(uSlot)), uSkinHash);
        // The hand's item was read once before the loop; a variant already in hand is not given
        // again.
        if (uVariant != xActor.uItemInHand)
            GiveWeaponToActor(uVariant, kuFrontEndActorGuid, false);
    }
    s_bActorLoadoutInitialised = true;
}

void ZT_FrontEnd_Loadout::UpdatePreviewActor()
{
    ZT_FrontEnd_Loadout_Neighbours& rxWorld = ZT_FrontEnd_Loadout_Preview_Local::PreviewWorld();
    unsigned int const uGuid = GetPreviewActorGuid();
    PreviewActorState xActor;
    if (!uGuid || !rxWorld.GetPreviewActorState(uGuid, xActor))
        return;
    // The property is sent on a change only. If the actor is missing or not ready, the cached
    // value keeps differing and the next update tries again.
    if (rxWorld.ServerPreviewActorExists(uGuid) && ActorCanStartOrStopPresentingGun(xActor) && s_bActorShouldPresentWeapon != s_bCachedActorPropValue)
    {
        rxWorld.SetActorProperty(uGuid, kuPresentProperty, s_bActorShouldPresentWeapon);
        s_bCachedActorPropValue = s_bActorShouldPresentWeapon;
        // Starting to present holds back switches within the slot; stopping holds back those and
        // swaps to another slot. The timer is set before the request is handled below, so it
        // already counts in this same update.
        if (s_bActorShouldPresentWeapon)
            s_fPreWeaponSwapTimer = kfStartPresentBlock;
        else
            s_fPostPresentWeaponSwapTimer = kfStopPresentBlock;
    }
    WeaponPreviewRequest& rxRequest = s_xWeaponPreviewRequest;
    if (rxRequest.bComplete)
        return;
    // The hand's swap takes its animation's time: the hand gets to the item
    // on a later update, and the request is complete then.
    if (rxRequest.uItem == xActor.uItemInHand)
    {
        CompletePreviewRequest(uGuid, xActor.uItemInHand);
        return;
    }
    // The request stays open, and the next update tries again.
    if (!ActorCanSwitchWeaponsInSlot(xActor))
        return;
    // A request with item 0 gives nothing but can still move the hand to its slot below. The last
    // argument tells whether the new item and the held one share a base item.
    if (rxRequest.uItem)
        GiveWeaponToActor(rxRequest.uItem, uGuid, rxWorld.GetBaseItem(rxRequest.uItem) == rxWorld.GetBaseItem(xActor.uItemInHand));
    if (ActorCanSwapToDifferentSlot(xActor))
    {
        // The hand is not moved to slots from kuFirstItemSlot on, so there is no arrival to wait
        // for and the request is done once the item is given.
        if (rxRequest.uSlot >= kuFirstItemSlot)
            rxRequest.bComplete = true;
        else
            rxWorld.SwapActorHandToSlot(uGuid, rxRequest.uSlot);
    }
    // The state is read again because xActor predates the give and the swap; if the hand already
    // holds the item, the request can finish in this update.
    if (rxWorld.GetPreviewActorState(uGuid, xActor) && rxRequest.uItem == xActor.uItemInHand)
        CompletePreviewRequest(uGuid, xActor.uItemInHand);
}

void ZT_FrontEnd_Loadout::CompletePreviewRequest(unsigned int uGuid, unsigned int uInHand)
{
    s_xWeaponPreviewRequest.bComplete = true;
    Tolva_CommandConsole::Printf("Loadout: preview character %u holds 0x%08X in hand", uGuid, uInHand);
}

void ZT_FrontEnd_Loadout::OnCustomiseInit()
{
    ZT_FrontEnd_Loadout_Neighbours& rxWorld = ZT_FrontEnd_Loadout_Preview_Local::PreviewWorld();
    // Set ahead of the early return, so it also holds in a level or without a preview actor.
    s_bCustomisePageUI = true;
    PreviewActorState xActor;
    if (rxWorld.IsLevelBeingPlayed() || !rxWorld.GetPreviewActorState(kuFrontEndActorGuid, xActor))
        return;
    // Highlighted index 0 stands for no skin, and hash 0 is passed on for it.
    unsigned int const uSkinHash = s_uCurrentHighlightedSkin ? GetSkinFromList(s_uCurrentHighlightedSkin) : 0u;
    unsigned int const uVariant = GetUpgradedVariant(s_uHighlightedItemID, uSkinHash);
    // A request rather than a direct give, so UpdatePreviewActor can wait until the hand is ready.
    if (uVariant != xActor.uItemInHand)
        SetWeaponPreviewRequest(s_uCurrentlySelectedInventorySlot, uVariant);
    s_bActorShouldPresentWeapon = true;
}

void ZT_FrontEnd_Loadout::OnCustomiseBack()
{
    ZT_FrontEnd_Loadout_Neighbours& rxWorld = ZT_FrontEnd_Loadout_Preview_Local::PreviewWorld();
    bool const bInLevel = rxWorld.IsLevelBeingPlayed();
    if (!bInLevel)
    {
        // Outside a level, a skin that was merely highlighted is dropped for the one stored in the
        // profile. A stored index past the list falls back to 0.
        unsigned int const uSkin = rxWorld.GetProgress().GetSelectedItemSkin(s_uHighlightedItemID);
        s_uCurrentSelectedSkin = s_uCurrentHighlightedSkin = uSkin < kuNumSkins ? uSkin : 0u;
    }
    unsigned int const uGuid = GetPreviewActorGuid();
    PreviewActorState xActor;
    if (uGuid && rxWorld.GetPreviewActorState(uGuid, xActor))
    {
        // Must come after the reset above, so that the variant is built with the stored skin and
        // the preview loses the highlighted one.
        unsigned int const uSkinHash = s_uCurrentHighlightedSkin ? GetSkinFromList(s_uCurrentHighlightedSkin) : 0u;
        unsigned int const uVariant = GetUpgradedVariant(s_uHighlightedItemID, uSkinHash);
        if (uVariant != xActor.uItemInHand)
            GiveWeaponToActor(uVariant, uGuid, false);
    }
    // OnCustomiseInit does not raise this flag in a level, so it is left alone there.
    if (!bInLevel)
        s_bActorShouldPresentWeapon = false;
}
