/*
 * Hangs an item's models on its owner and moves, shows or hides them as the item's state and
 * animation flags change. Initialise must come first, because PostCreateInitialise attaches
 * nothing without an active type; it then leaves the item stowed or in hand. From there the state
 * and flag handlers drive the stow, unstow and magazine steps. These share the attachment IDs,
 * where 0 stands for no model, and the stowed and off-hand flags. Ejected casings and magazines
 * are separate ephemerons, started at a marker with a velocity turned by the owner's orientation.
 */
#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_ItemPercept.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_Ghost_Item.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_Projectile_Arc.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

// The models and the state and flag rules. Shots, sounds and effects are in
// ZT_ItemPercept_Shots.cpp.

namespace ZT_ItemPercept_Local
{
// Both ends are included, so the test relies on the states between iLow and iHigh being numbered
// without strangers among them. HandleAnimFlags also uses it for the range from THROW to PLACE.
static bool IsFirearmState(int iState, int iLow, int iHigh) { return iState >= iLow && iState <= iHigh; }
} // namespace ZT_ItemPercept_Local

ZT_ItemPercept::ZT_ItemPercept(ZT_ActiveItem& rxItem) : m_rxItem(rxItem)
{
    // Settled once, at construction. ExecuteState reads the flag later to leave the local player's
    // own item out of its forced stow.
    if (rxItem.IsMaster() && !rxItem.IsServer())
        m_ucFlags |= FLAG_MASTER_CLIENT;
}

ZT_ItemPercept::~ZT_ItemPercept()
{
    ZT_ItemPercept_Neighbours& rxN = ZT_ItemPercept_Neighbours::Get();
    StopAllSounds();
    StopCameraShake();
    DestroyAimingArc();
    DestroyGhost();
    m_pxTripmineGhost.reset();
    StopPlacementValidityPFX();
    StopGlintEffect();
    // Children first: the upgrades, magazine and suppressor hang on the main
    // model.
    for (unsigned int uID : m_auUpgradeAttachments)
        if (uID)
            rxN.DestroyAttachment(*this, uID);
    for (unsigned int uID : {m_uSuppressorAttachment, m_uMagazineAttachment})
        if (uID)
            rxN.DestroyAttachment(*this, uID);
    // The test lowers u before the body runs, so the slots go from kuNumVisible - 1 down to 0.
    // Slot 0 holds the main model, which is therefore destroyed last and just once;
    // m_uMainAttachment is a second copy of the same ID.
    for (unsigned int u = kuNumVisible; u-- > 0;)
        if (m_auVisibleAttachments[u])
            rxN.DestroyAttachment(*this, m_auVisibleAttachments[u]);
}

bool ZT_ItemPercept::Initialise(ZT_ActiveType const& rxType)
{
    // The IDs of the visible models are taken here only. A later ChangeType switches the type data
    // but leaves these, and the models already attached, as they are.
    for (unsigned int u = 0; u < kuNumVisible; ++u)
        m_auVisibleTypeIDs[u] = rxType.VisibleTypeID(u);
    ChangeType(rxType);
    return true;
}

void ZT_ItemPercept::ChangeType(ZT_ActiveType const& rxType)
{
    m_uTypeHash = rxType.GetTypeID();
    // Keeps the address of the type, which must stay valid as long as the percept uses it.
    m_pxActiveType = &rxType;
}

ZT_ActiveType_Firearm const* ZT_ItemPercept::Firearm() const
{
    // The drilling's data is its current usage mode's.
    ZT_ActiveType const* pxType = m_uTypeHash == kuDrillingType ? m_rxItem.CurrentActiveType() : m_pxActiveType;
    return pxType ? pxType->GetFirearm() : nullptr;
}

unsigned int ZT_ItemPercept::GetOwnerGUID() const { return m_rxItem.GetInventory().GetOwnerGuid(); }

unsigned int ZT_ItemPercept::PerceptTypeID() const
{
    // An index out of range and an empty slot are treated alike: both fall back to the item's own
    // type.
    unsigned int const uVisible = m_uCurrentVisible < kuNumVisible ? m_auVisibleTypeIDs[m_uCurrentVisible] : 0;
    return uVisible ? uVisible : m_uTypeHash;
}

unsigned int ZT_ItemPercept::CurrentVisibleAttachment() const
{
    return m_uCurrentVisible < kuNumVisible ? m_auVisibleAttachments[m_uCurrentVisible] : 0;
}

unsigned int ZT_ItemPercept::HandMarker() const
{
    unsigned int const uMarker = m_pxActiveType ? m_pxActiveType->GetHandMarker() : 0;
    // A type without a hand marker still gets a usable one. The off-hand and stowed markers have
    // no such default, so their users have to deal with 0.
    return uMarker ? uMarker : kuDefaultHandMarker;
}

unsigned int ZT_ItemPercept::AttachModel(unsigned int uTypeID, unsigned int uID, unsigned int uMarker, unsigned int uParent)
{
    // Type 0 gives attachment 0, so callers can pass the ID of an optional part without testing it
    // first.
    return uTypeID ? ZT_ItemPercept_Neighbours::Get().AddAttachment(*this, uTypeID, uID, uMarker, uParent) : 0;
}

// ---- models ------------------------------------------------------------------

// An upgrade shows when its item blueprint names a skin: one with a marker
// point hangs its model there on the main model (with its own layer handler
// when it names a layer); one without covers the main model in its skin.
void ZT_ItemPercept::AttachUpgrades()
{
    ZT_ItemPercept_Neighbours& rxN = ZT_ItemPercept_Neighbours::Get();
    ZT_ItemType const* const pxType = m_rxItem.GetItemType();
    unsigned int const uCount = pxType ? pxType->GetUpgradeCount() : 0u;
    // The loop needs a main model to hang things on, and it stops at the type's count or at the
    // size of m_auUpgradeAttachments, whichever is smaller. Upgrades beyond the array get no
    // model.
    for (unsigned int u = 0; m_uMainAttachment && u < uCount && u < kuMaxUpgradeModels; ++u)
    {
        ZT_ItemType const* const pxUpgrade = pxType->GetUpgrade(u).GetItemType();
        unsigned int const uSkin = pxUpgrade && pxUpgrade->GetBlueprint() ? pxUpgrade->GetSkin() : 0u;
        if (!uSkin || m_auUpgradeAttachments[u])
            continue;
        unsigned int const uMarker = pxUpgrade->GetMarkerPoint();
        if (!uMarker)
        {
            // A reskin makes no attachment, so the upgrade's slot stays 0 and the destructor has
            // nothing to remove for it.
            rxN.ReskinAttachment(*this, m_uMainAttachment, uSkin);
            continue;
        }
        unsigned int const uID = pxUpgrade->GetTypeID();
        m_auUpgradeAttachments[u] = AttachModel(uID, uID, uMarker, m_uMainAttachment);
        if (unsigned int const uLayer = pxUpgrade->GetAnimationLayer(); uLayer && m_auUpgradeAttachments[u])
            rxN.CreateLayerHandler(*this, m_auUpgradeAttachments[u], uLayer);
    }
}

void ZT_ItemPercept::PostCreateInitialise()
{
    ZT_ItemPercept_Neighbours& rxN = ZT_ItemPercept_Neighbours::Get();
    if (!m_pxActiveType || !m_rxItem.GetItemType() || !rxN.HasAttachmentManager(*this))
        return;
    // A type whose hand flags name no model leaves m_uMainAttachment at 0. The visible variants,
    // upgrades, magazine and suppressor are then skipped too, since each of them depends on it.
    if (m_uTypeHash && (m_pxActiveType->GetHandFlags() & kuHandHasModel) && !m_uMainAttachment)
    {
        m_uMainAttachment = AttachModel(m_uTypeHash, m_uTypeHash, HandMarker(), 0);
        m_auVisibleAttachments[0] = m_uMainAttachment;
        m_uVisibleCount = m_uMainAttachment ? 1 : 0;
        if (unsigned int const uLayer = m_pxActiveType->GetAnimationLayer(); uLayer && m_uMainAttachment)
        {
            m_bLayerHandler = rxN.CreateLayerHandler(*this, m_uMainAttachment, uLayer);
            // The handler starts inactive for an item created stowed. EnterState and ExitState
            // switch it off and on again around that state.
            if (m_bLayerHandler)
                rxN.SetLayerHandlerActive(*this, m_uMainAttachment, m_rxItem.GetState() != ZT_ITEMSTATE_STOWED, kfLayerBlend);
        }
        for (unsigned int u = 1; m_uMainAttachment && u < kuNumVisible; ++u)
        {
            if (!m_auVisibleTypeIDs[u])
                continue;
            // The slot number is added to the type hash to give each variant an attachment ID of
            // its own: for a hash of 0x1000 the main model has 0x1000 and slot 1 has 0x1001.
            m_auVisibleAttachments[u] = AttachModel(m_auVisibleTypeIDs[u], u + m_uTypeHash, HandMarker(), 0);
            // This is one past the highest filled slot rather than a tally of models: filling slot
            // 1 makes it 2. UnstowAttachment uses it as the limit for the usage mode index.
            if (m_auVisibleAttachments[u])
                m_uVisibleCount = u + 1;
        }
        AttachUpgrades();
    }
    ZT_ActiveType_Firearm const* pxFirearm = m_pxActiveType->GetFirearm();
    if (pxFirearm && m_uMainAttachment)
    {
        // Index 0 is the magazine and index 2 the suppressor, in both m_apxAttachments and
        // m_auAttachmentIDs. The two arrays have to stay in step, since the marker comes from one
        // and the ID from the other.
        ZT_ItemType const* pxMagazine = pxFirearm->m_apxAttachments[0];
        m_uMagazineMarker = pxMagazine ? pxMagazine->GetMarkerPoint() : 0;
        m_uMagazineAttachment = AttachModel(pxFirearm->m_auAttachmentIDs[0], pxFirearm->m_auAttachmentIDs[0],
                                            m_uMagazineMarker, m_uMainAttachment);
        ZT_ItemType const* pxSuppressor = pxFirearm->m_apxAttachments[2];
        // Items not owned by a player get no suppressor model, so FLAG_SUPPRESSOR stays off for
        // them.
        if (pxSuppressor && m_rxItem.IsPlayerOwned())
        {
            m_uSuppressorMarker = pxSuppressor->GetMarkerPoint();
            m_uSuppressorAttachment = AttachModel(pxFirearm->m_auAttachmentIDs[2], pxFirearm->m_auAttachmentIDs[2],
                                                  m_uSuppressorMarker, m_uMainAttachment);
            // Called at once because the new model has to be shown or hidden to suit the
            // ammunition already selected.
            ApplySuppressor();
        }
    }
    // Depends on the order of the state numbers: everything up to STOW starts stowed, everything
    // above it starts in the hand.
    if (m_rxItem.GetState() <= ZT_ITEMSTATE_STOW)
        StowAttachment(false);
    else
        UnstowAttachment(true, false);
}

void ZT_ItemPercept::StowAttachment(bool bHide)
{
    ZT_ItemPercept_Neighbours& rxN = ZT_ItemPercept_Neighbours::Get();
    ZT_ActiveType_Firearm const* pxFirearm = Firearm();
    ZT_ActiveItem_Firearm const* pxPart = m_rxItem.GetFirearm();
    // For types with this flag the stowed weapon shows whether it is loaded: one round or more
    // puts the magazine back in place, none hides it. An item without a firearm part counts as
    // empty.
    if (pxFirearm && m_uMagazineAttachment && pxFirearm->HasFlag(kuFirearmMagazineHides))
    {
        if (pxPart && pxPart->AmmoInCurrentMagazine() > 0)
            MoveMagazineToWeapon();
        else
            HideMagazine();
    }
    unsigned int const uStow = m_pxActiveType ? m_pxActiveType->GetStowedMarker() : 0;
    bool const bHideType = m_pxActiveType && (m_pxActiveType->GetHandFlags() & kuHandHideAtStow);
    if (unsigned int const uModel = CurrentVisibleAttachment())
    {
        // The model is hidden when the type asks for it, when there is no stowed marker to move it
        // to, or when the caller wants it. m_uCurrentMarker then keeps its last value.
        if (bHideType || !uStow || bHide)
            rxN.ShowAttachment(*this, uModel, false);
        else
        {
            rxN.MoveAttachment(*this, uModel, uStow);
            m_uCurrentMarker = uStow;
        }
    }
    // Must follow the block above, which has to put away the model shown until now. The requested
    // one counts as current from here on.
    m_uCurrentVisible = m_uRequestedVisible;
    SetFlag(FLAG_STOWED, true);
}

void ZT_ItemPercept::UnstowAttachment(bool bToHand, bool)
{
    // The usage mode picks the visible model. With a count of 2, mode 1 selects slot 1, while mode
    // 2 is out of range and keeps the current slot.
    if (m_rxItem.CurrentUsageModeIndex() < m_uVisibleCount)
        m_uCurrentVisible = m_rxItem.CurrentUsageModeIndex();
    unsigned int uMarker = HandMarker();
    // The off hand is tested first, so it wins over bToHand in either setting.
    if (HasFlag(FLAG_OFF_HAND))
        uMarker = m_pxActiveType ? m_pxActiveType->GetOffHandMarker() : 0;
    else if (!bToHand)
        uMarker = m_pxActiveType ? m_pxActiveType->GetStowedMarker() : 0;
    if (unsigned int const uModel = CurrentVisibleAttachment())
    {
        ZT_ItemPercept_Neighbours& rxN = ZT_ItemPercept_Neighbours::Get();
        // Without a marker the model is shown where it already hangs.
        if (uMarker)
            rxN.MoveAttachment(*this, uModel, uMarker);
        rxN.ShowAttachment(*this, uModel, true);
    }
    m_uCurrentMarker = uMarker;
    SetFlag(FLAG_STOWED, false);
}

void ZT_ItemPercept::MoveToHands(bool bOffHand)
{
    // Recorded even when there is no model or marker to move, so that a later UnstowAttachment
    // still picks the right hand.
    SetFlag(FLAG_OFF_HAND, bOffHand);
    unsigned int const uMarker = bOffHand ? (m_pxActiveType ? m_pxActiveType->GetOffHandMarker() : 0) : HandMarker();
    if (unsigned int const uModel = CurrentVisibleAttachment(); uModel && uMarker)
    {
        ZT_ItemPercept_Neighbours::Get().MoveAttachment(*this, uModel, uMarker);
        m_uCurrentMarker = uMarker;
    }
}

void ZT_ItemPercept::ShowAttachment()
{
    if (unsigned int const uModel = CurrentVisibleAttachment())
        ZT_ItemPercept_Neighbours::Get().ShowAttachment(*this, uModel, true);
}

void ZT_ItemPercept::HideAttachment()
{
    if (unsigned int const uModel = CurrentVisibleAttachment())
        ZT_ItemPercept_Neighbours::Get().ShowAttachment(*this, uModel, false);
}

void ZT_ItemPercept::ApplySuppressor()
{
    ZT_ActiveItem_Firearm const* pxPart = m_rxItem.GetFirearm();
    ZT_ActiveType_Firearm const* pxFirearm = Firearm();
    // A missing firearm part, firearm data or ammunition type leaves this null, which counts as
    // not silenced and hides the suppressor.
    ZT_AmmoType const* pxAmmo = pxPart && pxFirearm ? pxFirearm->AmmoType(pxPart->CurrentAmmoTypeIndex()) : nullptr;
    bool const bShow = pxAmmo && pxAmmo->IsSilenced();
    // The flag needs a model as well as silenced ammunition, whereas the visibility below follows
    // the ammunition alone.
    SetFlag(FLAG_SUPPRESSOR, bShow && m_uSuppressorAttachment);
    if (m_uSuppressorAttachment)
        ZT_ItemPercept_Neighbours::Get().ShowAttachment(*this, m_uSuppressorAttachment, bShow);
}

void ZT_ItemPercept::HideMagazine()
{
    if (m_uMagazineAttachment)
        ZT_ItemPercept_Neighbours::Get().ShowAttachment(*this, m_uMagazineAttachment, false);
}

void ZT_ItemPercept::MoveMagazineToWeapon()
{
    if (!m_uMagazineAttachment)
        return;
    ZT_ItemPercept_Neighbours& rxN = ZT_ItemPercept_Neighbours::Get();
    rxN.MoveAttachment(*this, m_uMagazineAttachment, m_uMagazineMarker);
    rxN.ShowAttachment(*this, m_uMagazineAttachment, true);
}

void ZT_ItemPercept::MoveMagazineToHand()
{
    if (!m_uMagazineAttachment || !m_pxActiveType)
        return;
    ZT_ItemPercept_Neighbours& rxN = ZT_ItemPercept_Neighbours::Get();
    rxN.MoveAttachment(*this, m_uMagazineAttachment, m_pxActiveType->GetOffHandMarker());
    rxN.ShowAttachment(*this, m_uMagazineAttachment, true);
}

bool ZT_ItemPercept::GetMarkerLocationFromAttachment(unsigned int uMarker, unsigned int uFallback,
                                                     Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const
{
    unsigned int uAttachment = 0;
    unsigned int uFound = 0;
    return FindMarker(uMarker, uFallback, rxPosition, rxOrientation, uAttachment, uFound);
}

bool ZT_ItemPercept::FindMarker(unsigned int uMarker, unsigned int uFallback, Tolva_Vector_3& rxPosition,
                                Tolva_Matrix_3x3& rxOrientation, unsigned int& ruAttachment, unsigned int& ruFound) const
{
    ZT_ItemPercept_Neighbours const& rxN = ZT_ItemPercept_Neighbours::Get();
    // Each marker is tried on the main model and then on attachment 0 before the fallback gets its
    // turn. A uMarker found only on attachment 0 therefore beats a fallback on the main model.
    // ruAttachment and ruFound report which pair matched and are left untouched when none did.
    for (unsigned int uTry : {uMarker, uFallback})
    {
        if (!uTry)
            continue;
        if (m_uMainAttachment && rxN.MarkerLocation(*this, m_uMainAttachment, uTry, rxPosition, rxOrientation))
            ruAttachment = m_uMainAttachment;
        else if (rxN.MarkerLocation(*this, 0, uTry, rxPosition, rxOrientation))
            ruAttachment = 0;
        else
            continue;
        ruFound = uTry;
        return true;
    }
    return false;
}

// ---- states --------------------------------------------------------------------

void ZT_ItemPercept::EnterState(int iState)
{
    switch (iState)
    {
    case ZT_ITEMSTATE_STOWED:
        if (m_pxActiveType && m_pxActiveType->GetPlaceable())
            DestroyGhostTripmine();
        StopGlintEffect();
        EndIndicatingCurrentAction();
        if (m_bLayerHandler)
            ZT_ItemPercept_Neighbours::Get().SetLayerHandlerActive(*this, m_uMainAttachment, false, kfLayerBlend);
        // A reload that was broken off may have left the magazine in the hand, so entering STOWED
        // puts it back on the weapon.
        if (m_uMagazineAttachment)
            MoveMagazineToWeapon();
        break;
    case ZT_ITEMSTATE_STOW:
    // Listed to keep these states out of the default case, which would unstow at once. For STOW
    // and EQUIP the model changes later, on the animation's flag or when the state is left.
    case ZT_ITEMSTATE_EQUIP:
    case ZT_ITEMSTATE_USE_QUICK:
        break;
    case ZT_ITEMSTATE_FIRE:
        // Both counters restart with each entry into FIRE. EjectCasing compares them to hold
        // casings to the shots displayed.
        m_uCasingsEjected = 0;
        m_uShotsDisplayed = 0;
        break;
    case ZT_ITEMSTATE_RELOAD_ENTER:
    case ZT_ITEMSTATE_RELOAD:
        ApplySuppressor();
        break;
    default:
    {
        ZT_ItemType const* pxType = m_rxItem.GetItemType();
        // Catches an item that reached an active state without passing through EQUIP's unstow.
        // Tripwire mines are left out and stay stowed here.
        if (HasFlag(FLAG_STOWED) && !(pxType && pxType->GetCategory() == ZT_ITEMCATEGORY_TRIPWIRE_MINE))
            UnstowAttachment(true, false);
        break;
    }
    }
}

void ZT_ItemPercept::ExecuteState(int iState)
{
    ZT_ItemPercept_Neighbours& rxN = ZT_ItemPercept_Neighbours::Get();
    // Covers a player's item in multiplayer, on any copy other than the master client's, that is
    // in STOWED while its model is still out. StowAttachment sets FLAG_STOWED, so the condition
    // fails on the next call and the stow is not repeated.
    if (iState == ZT_ITEMSTATE_STOWED && !rxN.IsSinglePlayer() && m_rxItem.IsPlayerOwned() &&
        !HasFlag(FLAG_MASTER_CLIENT) && !HasFlag(FLAG_STOWED))
        StowAttachment(false);
    if (iState == ZT_ITEMSTATE_FIRE)
    {
        ZT_ActiveType_Firearm const* pxFirearm = Firearm();
        ZT_ActiveItem_Firearm const* pxPart = m_rxItem.GetFirearm();
        if (pxFirearm && pxFirearm->HasFlag(kuFirearmMagazineHides))
            HideMagazine();
        // An automatic's fire sound ends as soon as another state is requested or the magazine
        // runs dry, without waiting for FIRE to be left.
        if (pxFirearm && pxFirearm->m_uActionKind == ZT_ActiveType_Firearm::ACTION_FULLY_AUTOMATIC &&
            (m_rxItem.GetRequestedState() != ZT_ITEMSTATE_FIRE || (pxPart && pxPart->AmmoInCurrentMagazine() == 0)))
            StopFireSound();
    }
    UpdateAimingArc();
    UpdateWhizzByPlayerSFX();
    CheckSoundTimeout();
}

void ZT_ItemPercept::ExitState(int iState)
{
    bool const bReturnsToStowed = m_pxActiveType && (m_pxActiveType->GetHandFlags() & kuHandReturnsToStowed);
    ZT_ActiveType_Firearm const* pxFirearm = Firearm();
    // An automatic ejects a casing on leaving FIRE, to cover a shot whose casing is still due.
    // When casings have already caught up with shots, EjectCasing returns without making one.
    bool const bAutomatic = pxFirearm && pxFirearm->m_uActionKind == ZT_ActiveType_Firearm::ACTION_FULLY_AUTOMATIC;
    if (iState == ZT_ITEMSTATE_STOWED)
    {
        // Leaving STOWED does not bring the model to the hand. That is left to the unstow flag, to
        // the end of EQUIP or to the default case of EnterState.
        StowAttachment(false);
        if (m_bLayerHandler)
            ZT_ItemPercept_Neighbours::Get().SetLayerHandlerActive(*this, m_uMainAttachment, true, kfLayerBlend);
    }
    else if (iState == ZT_ITEMSTATE_STOW && !bReturnsToStowed)
        StowAttachment(false);
    else if (iState == ZT_ITEMSTATE_EQUIP && !bReturnsToStowed)
        UnstowAttachment(true, false);
    else if (iState == ZT_ITEMSTATE_FIRE && bAutomatic)
        EjectCasing();
    // Items that are not firearms and automatics have their sound cut here. Other firearms are
    // skipped, so a single shot's sound can outlast the state.
    if ((!pxFirearm || bAutomatic) && !bReturnsToStowed)
        StopFireSound();
    StopCameraShake();
}

void ZT_ItemPercept::HandleAnimFlags(uint64_t uFlags, int iState)
{
    using ZT_ItemPercept_Local::IsFirearmState;
    ZT_ItemPercept_Neighbours const& rxN = ZT_ItemPercept_Neighbours::Get();
    // The hand is followed only while the item is out and its owner is not remote. The inner
    // comparison limits the move to frames in which the hand changes.
    if (!HasFlag(FLAG_STOWED) && !rxN.IsOwnerRemote(*this))
    {
        bool const bOffHand = (uFlags & kuAnimOffHand) != 0;
        if (bOffHand != HasFlag(FLAG_OFF_HAND))
            MoveToHands(bOffHand);
    }
    // What these three flags mean depends on the state. While stowing, equipping, firing, throwing
    // or placing, stow and unstow move the item itself; while reloading they move the magazine, to
    // the hand on unstow and back to the weapon on stow.
    bool const bStow = (uFlags & kuAnimStow) != 0;
    bool const bUnstow = (uFlags & kuAnimUnstow) != 0;
    bool const bMagazine = (uFlags & kuAnimMagazine) != 0;
    if (iState == ZT_ITEMSTATE_STOW && bStow)
        StowAttachment(false);
    else if (iState == ZT_ITEMSTATE_EQUIP && bUnstow)
        UnstowAttachment(true, false);
    else if (iState == ZT_ITEMSTATE_FIRE_ENTER || iState == ZT_ITEMSTATE_FIRE || iState == ZT_ITEMSTATE_FIRE_EXIT)
    {
        if (bMagazine && m_uMagazineAttachment)
            EjectMagazine();
        // In the fire states stow is handled before unstow, so a frame carrying both flags ends
        // with the item in the hand.
        if (bStow)
            StowAttachment(false);
        if (bUnstow)
            UnstowAttachment(true, false);
    }
    else if (IsFirearmState(iState, ZT_ITEMSTATE_RELOAD_ENTER, ZT_ITEMSTATE_RELOAD_EXIT))
    {
        if (bUnstow)
            MoveMagazineToHand();
        // Runs after the unstow step, so with both flags set the magazine ends up on the weapon.
        // The suppressor is refreshed at this point because the reload may have changed the
        // ammunition type.
        if (bStow)
        {
            MoveMagazineToWeapon();
            ApplySuppressor();
        }
        if (bMagazine)
            EjectMagazine();
    }
    else if (IsFirearmState(iState, ZT_ITEMSTATE_THROW, ZT_ITEMSTATE_PLACE))
    {
        // The order is the reverse of the fire states: with both flags set the item ends up
        // stowed.
        if (bUnstow)
            UnstowAttachment(true, false);
        if (bStow)
            StowAttachment(false);
    }
    // Stands outside the chain above, so the casing flag works in every state.
    if (uFlags & kuAnimCasing)
        EjectCasing();
}

uint64_t ZT_ItemPercept::GetItemAnimFlags() const
{
    return m_bLayerHandler ? ZT_ItemPercept_Neighbours::Get().ModelAnimFlags(*this, m_uMainAttachment) : 0;
}

Tolva_Animation* ZT_ItemPercept::AcquireAnimation() const
{
    // Only a main model with a layer handler is asked for its own animation; otherwise the request
    // goes to attachment 0.
    return ZT_ItemPercept_Neighbours::Get().ModelAnimation(*this, m_bLayerHandler ? m_uMainAttachment : 0);
}

void ZT_ItemPercept::HandleInstanceProcessedOnServer(int iInstanceType)
{
    // Placement (8) and projectile (2) instances: the item left the hand.
    if (iInstanceType == 8 || iInstanceType == 2)
        StowAttachment(false);
}

// ---- casings and magazines ---------------------------------------------------

unsigned int ZT_ItemPercept::CasingCount(ZT_ActiveType_Firearm const& rxFirearm) const
{
    // Without this flag each call stands for one shot and one casing. With it the casings of the
    // spent rounds fall together.
    if (!rxFirearm.HasFlag(kuFirearmCasingsAtReload))
        return 1;
    ZT_ActiveItem_Firearm const* pxPart = m_rxItem.GetFirearm();
    unsigned int const uCapacity = rxFirearm.m_uMagazineSize;
    unsigned int const uRounds = pxPart ? pxPart->AmmoInCurrentMagazine() : 0;
    // The comparison guards the unsigned subtraction: 7 rounds in a magazine of 6 give 0 missing
    // instead of wrapping round to a huge count.
    unsigned int const uMissing = uRounds < uCapacity ? uCapacity - uRounds : 0;
    unsigned int const uCount = uMissing <= 1 ? 1 : uMissing;
    // With a capacity of 6, 2 rounds left give 4 casings, an empty magazine gives 6, and a full
    // one is raised from 0 to 1. A capacity of 0 brings the result down to 0.
    return uCount < uCapacity ? uCount : uCapacity;
}

void ZT_ItemPercept::EjectCasing()
{
    ZT_ItemPercept_Neighbours& rxN = ZT_ItemPercept_Neighbours::Get();
    ZT_ActiveType_Firearm const* pxFirearm = Firearm();
    ZT_ActiveItem_Firearm const* pxPart = m_rxItem.GetFirearm();
    if (rxN.IsBulletCamActive() || !pxFirearm || !pxPart)
        return;
    bool const bRevolver = pxFirearm->m_uActionKind == ZT_ActiveType_Firearm::ACTION_REVOLVER;
    // After 3 displayed shots and 3 casings there is nothing left to eject. Revolvers skip this
    // test, so their number comes from CasingCount alone.
    if (m_uCasingsEjected >= m_uShotsDisplayed && !bRevolver)
        return;
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xMarker;
    Tolva_Matrix_3x3 xOwner;
    if (!GetMarkerLocationFromAttachment(pxFirearm->GetHash(ZT_ActiveType_Firearm::H_MARKER_CASING), 0, xPosition, xMarker))
        return;
    rxN.OwnerOrientation(*this, xOwner);
    using F = ZT_ActiveType_Firearm;
    Tolva_Vector_3 const xVelocity =
        xOwner * Tolva_Vector_3(pxFirearm->Get(F::F_CASING_X), pxFirearm->Get(F::F_CASING_Y), pxFirearm->Get(F::F_CASING_Z));
    float const fSpeed = xVelocity.Magnitude();
    // The division needs a speed above 0. At zero speed any axis will do, since the direction is
    // multiplied by fSpeed again when the casing is created.
    Tolva_Vector_3 const xAxis = fSpeed > 0.0f ? xVelocity * (1.0f / fSpeed) : Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    // Two axes across the velocity for the cone.
    Tolva_Vector_3 xSide = xAxis.Cross(Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    // A velocity along the y axis makes the first cross product vanish, and normalising it would
    // then give no usable direction. The x axis stands in for that case.
    if (xSide.MagnitudeSqd() < 1e-6f)
        xSide = xAxis.Cross(Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    xSide.Normalise();
    // xSide and xAxis are perpendicular unit vectors, so this third axis has unit length without
    // being normalised.
    Tolva_Vector_3 const xUp = xSide.Cross(xAxis);
    unsigned int const uAmmo = pxFirearm->AmmoTypeID(pxPart->CurrentAmmoTypeIndex());
    unsigned int const uCount = CasingCount(*pxFirearm);
    float const fCone = pxFirearm->Get(F::F_CASING_CONE_ANGLE);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        // fTilt leans the direction away from the axis by up to the cone angle, and fTurn picks
        // where around the axis it leans. Both feed the sine and cosine, so the cone angle is in
        // radians. The mix keeps unit length, so the casings differ in direction but share one
        // speed.
        float const fTilt = rxN.Random(0.0f, fCone);
        float const fTurn = rxN.Random(0.0f, 6.2831853f);
        Tolva_Vector_3 const xAcross = xSide * __builtin_cosf(fTurn) + xUp * __builtin_sinf(fTurn);
        Tolva_Vector_3 const xDirection = xAxis * __builtin_cosf(fTilt) + xAcross * __builtin_sinf(fTilt);
        Tolva_Vector_3 const xSpin(rxN.Random(-3.0f, 3.0f), rxN.Random(-3.0f, 3.0f), rxN.Random(-3.0f, 3.0f));
        rxN.CreateEphemeron(uAmmo, xPosition, xDirection * fSpeed, xSpin, false);
        ++m_uCasingsEjected;
    }
}

void ZT_ItemPercept::EjectMagazine()
{
    // Done before any of the exits below, so the attached magazine disappears even when no loose
    // one can be created.
    HideMagazine();
    ZT_ItemPercept_Neighbours& rxN = ZT_ItemPercept_Neighbours::Get();
    ZT_ActiveType_Firearm const* pxFirearm = Firearm();
    ZT_ItemType const* pxMagazine = pxFirearm ? pxFirearm->m_apxAttachments[0] : nullptr;
    if (!pxMagazine || !m_pxActiveType)
        return;
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xMarker;
    bool bFound;
    // With this flag the loose magazine starts at the hand that holds the item, read on attachment
    // 0. Otherwise it starts at the magazine's marker on the weapon, with attachment 0 as second
    // choice.
    if (pxFirearm->HasFlag(kuFirearmMagazineFromHand))
        bFound = rxN.MarkerLocation(*this, 0, HasFlag(FLAG_OFF_HAND) ? m_pxActiveType->GetOffHandMarker() : HandMarker(),
                                    xPosition, xMarker);
    else
        bFound = GetMarkerLocationFromAttachment(m_uMagazineMarker, 0, xPosition, xMarker);
    if (!bFound)
        return;
    Tolva_Matrix_3x3 xOwner;
    rxN.OwnerOrientation(*this, xOwner);
    using F = ZT_ActiveType_Firearm;
    // Unlike a casing, the magazine gets no random spread: the type's throw is turned by the
    // owner's orientation and used as it is, with zero spin.
    Tolva_Vector_3 const xVelocity = xOwner * Tolva_Vector_3(pxFirearm->Get(F::F_MAGAZINE_THROW_X),
                                                             pxFirearm->Get(F::F_MAGAZINE_THROW_Y),
                                                             pxFirearm->Get(F::F_MAGAZINE_THROW_Z));
    ZT_ActiveItem_Firearm const* pxPart = m_rxItem.GetFirearm();
    // The empty form is the magazine's second ephemeron model.
    ZT_ItemType_Ephemeron const* pxEphemeron = pxMagazine->GetEphemeron();
    // Needs a second model as well as a magazine at exactly 0 rounds. Without a firearm part the
    // count is unknown and the normal form is used.
    bool const bEmpty = pxEphemeron && pxEphemeron->m_auHashes[1] && pxPart && pxPart->AmmoInCurrentMagazine() == 0;
    rxN.CreateEphemeron(pxFirearm->m_auAttachmentIDs[0], xPosition, xVelocity, Tolva_Vector_3(0.0f, 0.0f, 0.0f), bEmpty);
}
