/*
 * Runs one item in an inventory as a state machine that moves its current state towards a
 * requested one. Update executes the current state, asks for the next one and enters it, while
 * work for a state goes to the matching part (firearm, optical, placeable, throwable or usable)
 * and then to the percept, which a server doesn't have. A time in state of zero means the state
 * was chosen but not yet entered; EnterState makes it positive and ExitState clears it. The master
 * decides transitions by its rules, others follow the requested state. Records and create streams
 * carry the same fields.
 */
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_EffectiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_ItemPercept.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Placeable.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Throwable.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Usable.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Optical.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

#include <bit>

namespace ZT_ActiveItem_Local
{
// One set of neighbours serves every item. The pointer starts at the defaults and SetNeighbours
// never leaves it null, so Neighbours can dereference it without a test.
ZT_ActiveItem_Neighbours const s_xDefaultNeighbours;
ZT_ActiveItem_Neighbours const* s_pxNeighbours = &s_xDefaultNeighbours;

// The least time EnterState may set. It must stay above zero, because zero tells Update that the
// state still has to be entered.
constexpr float kfMinTimeInState = 1e-7f;

// These range tests rest on the order of the state enumeration, so a state inserted or moved there
// changes what they accept.
static bool IsStoredState(int iState) { return iState >= ZT_ITEMSTATE_STOWED && iState <= ZT_ITEMSTATE_NO_REQUEST; }
// The range runs through to the reload states, so PartForState sends reloading to the firearm part
// as well.
static bool IsFireState(int iState) { return iState >= ZT_ITEMSTATE_FIRE_ENTER && iState <= ZT_ITEMSTATE_RELOAD_EXIT; }
static bool IsThrowState(int iState) { return iState == ZT_ITEMSTATE_THROW || iState == ZT_ITEMSTATE_THROW_QUICK; }
static bool IsUseState(int iState) { return iState == ZT_ITEMSTATE_USE || iState == ZT_ITEMSTATE_USE_QUICK; }

} // namespace ZT_ActiveItem_Local

// Holding place for values read from a record or a stream. They are checked here as a set before
// ApplyStored writes them to the item. The times are, in order, time in state, last update and
// state entry.
struct ZT_ActiveItem::Stored
{
    unsigned int m_uUsageMode = 0;
    unsigned int m_uRequestedUsageMode = 0;
    unsigned int m_uSavedUsageMode = 0;
    int m_iState = 0;
    int m_iRequestedState = 0;
    float m_afTimes[3] = {};
};

// Accepts stored values only if both states lie in the stored range and all three usage modes are
// below this item's mode count. With 3 modes, 0 to 2 pass and 3 is refused. The unsigned modes
// need no lower test.
bool ZT_ActiveItem::CheckStored(Stored const& rxStored, char const* szWhat) const
{
    unsigned int const uModes = NumUsageModeIndices();
    if (ZT_ActiveItem_Local::IsStoredState(rxStored.m_iState) && ZT_ActiveItem_Local::IsStoredState(rxStored.m_iRequestedState) &&
        rxStored.m_uUsageMode < uModes && rxStored.m_uRequestedUsageMode < uModes && rxStored.m_uSavedUsageMode < uModes)
        return true;
    Tolva_CommandConsole::Printf("ActiveItem: the %s of item 0x%08x is refused: state %d/%d or usage mode %u of %u\n", szWhat,
                                 GetTypeID(), rxStored.m_iState, rxStored.m_iRequestedState, rxStored.m_uUsageMode, uModes);
    return false;
}

// Writes the states directly, without ExitState or EnterState. A stored time in state above zero
// therefore resumes the state as already entered, while zero makes the next Update enter it.
void ZT_ActiveItem::ApplyStored(Stored const& rxStored)
{
    // Goes through ChangeUsageMode and not a plain assignment, because the current type must
    // follow the mode.
    if (rxStored.m_uUsageMode != m_uUsageMode)
        ChangeUsageMode(rxStored.m_uUsageMode);
    m_uRequestedUsageMode = rxStored.m_uRequestedUsageMode;
    m_uSavedUsageMode = rxStored.m_uSavedUsageMode;
    m_iState = rxStored.m_iState;
    m_iRequestedState = rxStored.m_iRequestedState;
    m_fTimeInState = rxStored.m_afTimes[0];
    m_fLastUpdateTime = rxStored.m_afTimes[1];
    m_fStateEntryTime = rxStored.m_afTimes[2];
}

// Builds the part class for a kind. The item is passed by reference, so a part is tied to the item
// that owns it.
std::unique_ptr<ZT_ActiveItem_Part> ZT_ActiveItem_Neighbours::CreatePart(ZT_ActiveItem& rxItem, unsigned int uKind) const
{
    switch (uKind)
    {
    case ZT_ActiveItem_Part::KIND_FIREARM: return std::make_unique<ZT_ActiveItem_Firearm>(rxItem);
    case ZT_ActiveItem_Part::KIND_OPTICAL: return std::make_unique<ZT_ActiveItem_Optical>(rxItem);
    case ZT_ActiveItem_Part::KIND_PLACEABLE: return std::make_unique<ZT_ActiveItem_Placeable>(rxItem);
    case ZT_ActiveItem_Part::KIND_THROWABLE: return std::make_unique<ZT_ActiveItem_Throwable>(rxItem);
    case ZT_ActiveItem_Part::KIND_MEDICAL: return std::make_unique<ZT_ActiveItem_Medical>(rxItem);
    case ZT_ActiveItem_Part::KIND_SOUNDABLE: return std::make_unique<ZT_ActiveItem_Soundable>(rxItem);
    default: break;
    }
    // A kind without a class of its own still gets a plain part, so the caller receives an object
    // and not null.
    return std::make_unique<ZT_ActiveItem_Part>(rxItem, static_cast<ZT_ActiveItem_Part::Kind>(uKind));
}

void ZT_ActiveItem_Neighbours::RaiseHudNotification(ZT_ActiveItem const& /*rxItem*/, unsigned int uWarning) const
{
    ZT_HUD_NotificationPolicy_Warning::CreateAndQueueNotification(uWarning, true);
}

std::unique_ptr<ZT_ActiveItem_Percept> ZT_ActiveItem_Neighbours::CreatePercept(ZT_ActiveItem& rxItem) const
{
    return std::make_unique<ZT_ItemPercept>(rxItem);
}

// An item without an optical part has no adjustment, so the angle is zero.
float ZT_ActiveItem_Neighbours::RangeAdjustmentAngle(ZT_ActiveItem const& rxItem) const
{
    ZT_ActiveItem_Optical const* pxOptical = rxItem.GetOptical();
    return pxOptical ? pxOptical->GetRangeAdjustment() : 0.0f;
}

void ZT_ActiveItem_Neighbours::PlaySound(ZT_ActiveItem const&, unsigned int uEvent) const
{
    Tolva_Sound_Event_System::PlayEvent(Tolva_Sound_Event_Storage::FindEvent(uEvent), nullptr, nullptr, 1.0f, ZT_Compression::kuNoGuid,
                                        1.0f);
}

bool ZT_ActiveItem_Neighbours::AutomaticReloadOn() const
{
    return ZT_Player::s_xPlayerProfile.GetControlsSettings().m_bAutoReload;
}

// Replaces the neighbours for all items at once; null brings back the defaults. Only the pointer
// is kept, so the object must outlive its use here. Items already built keep the parts and percept
// they have.
void ZT_ActiveItem::SetNeighbours(ZT_ActiveItem_Neighbours const* pxNeighbours)
{
    ZT_ActiveItem_Local::s_pxNeighbours = pxNeighbours ? pxNeighbours : &ZT_ActiveItem_Local::s_xDefaultNeighbours;
}

ZT_ActiveItem_Neighbours const& ZT_ActiveItem::Neighbours() { return *ZT_ActiveItem_Local::s_pxNeighbours; }

// Takes the root type before anything else, since HasComponent reads it to choose the parts. Parts
// and percept are then created through the neighbours, and Initialise runs last, when all of them
// exist.
ZT_ActiveItem::ZT_ActiveItem(ZT_Inventory& rxInventory, unsigned int uTypeID, ZT_ActiveType const* pxType,
                             unsigned int uQuantity)
    : ZT_Inventory_Item(rxInventory, uTypeID, pxType, uQuantity), m_pxRootType(pxType)
{
    RefreshCurrentType();
    ZT_ActiveItem_Neighbours const& rxN = Neighbours();
    if (HasComponent(ZT_ITEMCOMPONENT_FIREARM))
        m_apxParts[SLOT_FIREARM] = rxN.CreatePart(*this, ZT_ActiveItem_Part::KIND_FIREARM);
    if (HasComponent(ZT_ITEMCOMPONENT_OPTICAL))
        m_apxParts[SLOT_OPTICAL] = rxN.CreatePart(*this, ZT_ActiveItem_Part::KIND_OPTICAL);
    if (HasComponent(ZT_ITEMCOMPONENT_PLACEABLE))
        m_apxParts[SLOT_PLACEABLE] = rxN.CreatePart(*this, ZT_ActiveItem_Part::KIND_PLACEABLE);
    if (HasComponent(ZT_ITEMCOMPONENT_THROWABLE))
        m_apxParts[SLOT_THROWABLE] = rxN.CreatePart(*this, ZT_ActiveItem_Part::KIND_THROWABLE);
    // Medical and soundable share the usable slot, so an item with both components gets the
    // medical part only.
    if (HasComponent(ZT_ITEMCOMPONENT_MEDICAL))
        m_apxParts[SLOT_USABLE] = rxN.CreatePart(*this, ZT_ActiveItem_Part::KIND_MEDICAL);
    else if (HasComponent(ZT_ITEMCOMPONENT_SOUNDABLE))
        m_apxParts[SLOT_USABLE] = rxN.CreatePart(*this, ZT_ActiveItem_Part::KIND_SOUNDABLE);
    // A server item has no percept, which is why the percept is tested before use throughout this
    // class.
    if (!IsServer())
        m_pxPercept = rxN.CreatePercept(*this);
    if (m_pxPercept)
        m_pxPercept->SetMasterClient(IsMaster());
    Initialise(pxType, pxType);
}

// Parts go in reverse slot order and the percept after them, so the percept still exists while a
// part is being destroyed.
ZT_ActiveItem::~ZT_ActiveItem()
{
    for (unsigned int u = kuNumParts; u-- > 0;)
        m_apxParts[u].reset();
    m_pxPercept.reset();
}

// The three roles are read from the inventory's flags at each call and not kept in the item. They
// are separate flags, so being master doesn't imply being server.
bool ZT_ActiveItem::IsMaster() const { return GetInventory().HasFlag(ZT_Inventory::FLAG_MASTER); }
bool ZT_ActiveItem::IsServer() const { return GetInventory().HasFlag(ZT_Inventory::FLAG_SERVER); }
bool ZT_ActiveItem::IsPlayerOwned() const { return GetInventory().HasFlag(ZT_Inventory::FLAG_PLAYER_OWNED); }

// True if any bit of the mask is present, so medical and soundable can be asked for together. It
// reads the root type, so switching the usage mode doesn't change the answer.
bool ZT_ActiveItem::HasComponent(unsigned int uComponent) const
{
    return m_pxRootType && (m_pxRootType->GetComponents() & uComponent) != 0;
}

bool ZT_ActiveItem::IsOffHandType() const
{
    return m_pxRootType && (m_pxRootType->GetHandFlags() & ZT_ActiveType::HAND_OFF_HAND) != 0;
}

// Asks the current type, not the root, so the answer can change with the usage mode. Without this
// flag a held item goes straight to STOWED and skips STOW.
bool ZT_ActiveItem::HasStowState() const
{
    ZT_ActiveType const* pxType = CurrentActiveType();
    return pxType && (pxType->GetHandFlags() & ZT_ActiveType::HAND_NOT_OFF_HAND) != 0;
}

// The cast is unchecked: whatever CreatePart returns for the firearm kind must really be a
// ZT_ActiveItem_Firearm.
ZT_ActiveItem_Firearm* ZT_ActiveItem::GetFirearm() const
{
    return static_cast<ZT_ActiveItem_Firearm*>(m_apxParts[SLOT_FIREARM].get());
}

// Kind and class are both tested, so a replacement part that isn't a real optical one gives null
// here.
ZT_ActiveItem_Optical* ZT_ActiveItem::GetOptical() const
{
    ZT_ActiveItem_Part* pxPart = m_apxParts[SLOT_OPTICAL].get();
    return pxPart && pxPart->GetKind() == ZT_ActiveItem_Part::KIND_OPTICAL ? dynamic_cast<ZT_ActiveItem_Optical*>(pxPart) : nullptr;
}

// Must run after every change of the root type or the usage mode. It starts from the root type,
// which stays in force if there is no group, the mode is past the group's end, or the entry is
// null or not an active type.
void ZT_ActiveItem::RefreshCurrentType()
{
    m_pxCurrentType = m_pxRootType;
    ZT_ItemTypeGroup const* pxGroup = m_pxRootType ? m_pxRootType->GetUsageModeGroup() : nullptr;
    if (pxGroup && m_uUsageMode < pxGroup->GetCount())
    {
        ZT_ItemType const* pxType = pxGroup->GetEntry(m_uUsageMode).m_pxType;
        if (pxType && pxType->GetMetaType() == ZT_ITEMMETATYPE_ACTIVE)
            m_pxCurrentType = static_cast<ZT_ActiveType const*>(pxType);
    }
}

// ---------------------------------------------------------------------------
// Life

bool ZT_ActiveItem::Initialise(ZT_ActiveType const* pxRoot, ZT_ActiveType const* pxVisible)
{
    // Work left over from an earlier hold must not reach ThreadedUpdate after the item is set up
    // again.
    SetFlag(FLAG_THREADED_HOLD_DUE, false);
    m_pxRootType = pxRoot;
    m_pxVisibleType = pxVisible ? pxVisible : pxRoot;
    // Runs before the null test, so even an item without a root type ends with its modes at zero
    // and its current type refreshed.
    InitialiseUsageModes();
    if (!pxRoot)
        return false;
    // The first part that fails ends the set-up; later parts and the percept are then not
    // initialised.
    for (std::unique_ptr<ZT_ActiveItem_Part> const& rpxPart : m_apxParts)
        if (rpxPart && !rpxPart->Initialise(*pxRoot))
            return false;
    return !m_pxPercept || m_pxPercept->Initialise(*m_pxVisibleType);
}

// The step after creation, for the percept alone. A stowed item is attached to the ragdoll here
// only if its holder is on the client side.
bool ZT_ActiveItem::Initialise(bool)
{
    if (m_pxPercept)
    {
        m_pxPercept->PostCreateInitialise();
        if (m_pxHolder && m_pxHolder->IsClientSide() && m_iState == ZT_ITEMSTATE_STOWED)
            m_pxPercept->SetRagdollAttachmentEnabled(true);
    }
    return true;
}

// Mode 0 becomes current, requested and saved alike, so no switch is left pending.
void ZT_ActiveItem::InitialiseUsageModes()
{
    m_uUsageMode = 0;
    m_uRequestedUsageMode = 0;
    m_uSavedUsageMode = 0;
    RefreshCurrentType();
}

// Only an active type with exactly the same components is taken, because the parts were chosen by
// component in the constructor and are not rebuilt. A refused type changes nothing. The usage
// modes start again at 0, as they index the new type's group.
void ZT_ActiveItem::ChangeType(ZT_ItemType const* pxType)
{
    if (!pxType || !GetItemType() || pxType->GetComponents() != GetItemType()->GetComponents() ||
        pxType->GetMetaType() != ZT_ITEMMETATYPE_ACTIVE)
        return;
    ZT_Inventory_Item::ChangeType(pxType);
    m_pxRootType = static_cast<ZT_ActiveType const*>(pxType);
    InitialiseUsageModes();
    if (m_pxPercept)
        m_pxPercept->ChangeType(*m_pxRootType);
}

// ---------------------------------------------------------------------------
// The state machine

bool ZT_ActiveItem::Update()
{
    // With any instant flag set, several states can pass in one update. A master item without a
    // placeable part, STOWED with HOLD requested, leaves for EQUIP and enters it in round one,
    // then leaves for HOLD and enters it in round two, where the loop ends. The round limit stops
    // a request that can't be reached from looping for ever.
    if (m_ucFlags & (FLAG_INSTANT_MASTER | FLAG_INSTANT_ANIMATION | FLAG_INSTANT_SWAP))
    {
        for (unsigned int uRound = 0; uRound < kuMaxInstantRounds && m_iState != m_iRequestedState; ++uRound)
        {
            if (m_fTimeInState > 0.0f)
            {
                // Forced, so layers, animations and hold times are not waited for.
                int const iNext = GetNextState(true);
                if (iNext != m_iState)
                {
                    ExitState();
                    m_iState = iNext;
                }
            }
            if (m_fTimeInState <= 0.0f)
                EnterState();
        }
        // States passed on the way are entered and left but not executed; only the requested one
        // is, in the same update.
        if (m_iState == m_iRequestedState && m_fTimeInState > 0.0f)
            ExecuteState();
        // An instant swap is over once the item is held. The other two instant flags are left
        // alone here.
        if (m_iState == ZT_ITEMSTATE_HOLD)
            SetFlag(FLAG_INSTANT_SWAP, false);
    }
    else
    {
        // Execute comes before the choice of the next state. After a switch the time is zero, so
        // the test below enters the new state in the same update, and its first execution follows
        // in the next one.
        if (m_fTimeInState > 0.0f)
        {
            ExecuteState();
            int const iNext = GetNextState(false);
            if (iNext != m_iState)
                SwitchTo(iNext);
        }
        if (m_fTimeInState <= 0.0f)
            EnterState();
    }
    if (IsPlayerOwned() && HasComponent(ZT_ITEMCOMPONENT_OPTICAL))
        if (ZT_ActiveItem_Optical* pxOptical = GetOptical())
            pxOptical->UpdateZoom();
    m_fLastUpdateTime = Tolva_Timers::GetServerAbsoluteTime();
    // May end just below zero, so the users of the timer test for above zero. With steps of 0.04,
    // a time of 0.1 goes to 0.06, 0.02 and -0.02, and then no longer holds anything.
    if (IsMaster() && m_fTimedRequestTime > 0.0f)
        m_fTimedRequestTime -= Tolva_Timers::GetGameTime();
    // False tells the caller that the item has fallen into the state NONE.
    return m_iState != ZT_ITEMSTATE_NONE;
}

// ExitState must come first: it reads the old state to tell the right part and percept what is
// being left.
void ZT_ActiveItem::SwitchTo(int iState)
{
    ExitState();
    m_iState = iState;
}

// Gives the part responsible for a state, or null if no part handles that state or its slot is
// empty. Callers must test the result.
ZT_ActiveItem_Part* ZT_ActiveItem::PartForState(int iState) const
{
    using namespace ZT_ActiveItem_Local;
    if (IsFireState(iState))
        return m_apxParts[SLOT_FIREARM].get();
    if (IsThrowState(iState))
        return m_apxParts[SLOT_THROWABLE].get();
    if (iState == ZT_ITEMSTATE_PLACE)
        return m_apxParts[SLOT_PLACEABLE].get();
    if (IsUseState(iState))
        return m_apxParts[SLOT_USABLE].get();
    return nullptr;
}

// Tells whether the master drops a request as soon as its state is entered. One-shot states such
// as a throw or a use do so, and would otherwise stay requested after they end.
bool ZT_ActiveItem::StateReverts(int iState) const
{
    switch (iState)
    {
    case ZT_ITEMSTATE_STOW:
    case ZT_ITEMSTATE_THROW:
    case ZT_ITEMSTATE_THROW_QUICK:
    case ZT_ITEMSTATE_USE:
    case ZT_ITEMSTATE_USE_QUICK:
    case ZT_ITEMSTATE_RELOAD_ENTER:
    case ZT_ITEMSTATE_RELOAD_EXIT:
        return true;
    case ZT_ITEMSTATE_EQUIP:
        // For a player's placeable or usable item the equip request stays, so the item can remain
        // in EQUIP until something else is asked for.
        return !(IsPlayerOwned() && (m_apxParts[SLOT_PLACEABLE] || m_apxParts[SLOT_USABLE]));
    case ZT_ITEMSTATE_PLACE:
        return !m_apxParts[SLOT_PLACEABLE];
    case ZT_ITEMSTATE_RELOAD:
    {
        // Reloading round by round has to stay requested while rounds go in; a reload in one go is
        // dropped after entry. Without a firearm part it is dropped in either case.
        ZT_ActiveType_Firearm const* pxFirearm = m_pxRootType ? m_pxRootType->GetFirearm() : nullptr;
        return !(pxFirearm && pxFirearm->ReloadRoundByRound(true)) || !m_apxParts[SLOT_FIREARM];
    }
    default:
        // Other firing states keep their request as long as there is a firearm part to act on it.
        return ZT_ActiveItem_Local::IsFireState(iState) && !m_apxParts[SLOT_FIREARM];
    }
}

void ZT_ActiveItem::EnterState()
{
    // The alternative firing look belongs to one state only, so each entry clears it before a part
    // may set it again.
    SetFlag(FLAG_CYCLIC_ALTERNATIVE, false);
    if (m_pxHolder)
        m_pxHolder->ResetLayerState();
    bool const bClient = !IsServer();
    switch (m_iState)
    {
    case ZT_ITEMSTATE_STOWED:
        if (m_apxParts[SLOT_PLACEABLE])
            m_apxParts[SLOT_PLACEABLE]->EnterState(m_iState);
        RequestArcState(ZT_ARCSTATE_FADE);
        if (m_pxPercept)
            m_pxPercept->SetRagdollAttachmentEnabled(true);
        break;
    case ZT_ITEMSTATE_EQUIP:
        // Entering EQUIP and HOLD is passed to the parts only off the server, unlike the states in
        // the default branch, which reach their part everywhere.
        if (bClient)
            for (unsigned int uSlot : {unsigned(SLOT_THROWABLE), unsigned(SLOT_PLACEABLE)})
                if (m_apxParts[uSlot])
                    m_apxParts[uSlot]->EnterState(m_iState);
        break;
    case ZT_ITEMSTATE_HOLD:
        if (bClient)
            for (unsigned int uSlot : {unsigned(SLOT_PLACEABLE), unsigned(SLOT_FIREARM)})
                if (m_apxParts[uSlot])
                    m_apxParts[uSlot]->EnterState(m_iState);
        break;
    default:
        if (ZT_ActiveItem_Part* pxPart = PartForState(m_iState))
            pxPart->EnterState(m_iState);
        break;
    }
    // The percept is told after the parts, so it sees what they changed on entry.
    if (m_pxPercept)
        m_pxPercept->EnterState(m_iState);
    m_fStateEntryTime = Tolva_Timers::GetServerAbsoluteTime();
    float const fStep = Tolva_Timers::GetGameTime();
    // Even with a game step of zero the state counts as entered; otherwise the next Update would
    // enter it a second time.
    m_fTimeInState = fStep > ZT_ActiveItem_Local::kfMinTimeInState ? fStep : ZT_ActiveItem_Local::kfMinTimeInState;
    // Only a state that was itself requested drops its request. One merely passed through on the
    // way leaves the goal standing.
    if (IsMaster() && m_iState == m_iRequestedState && StateReverts(m_iState))
        m_iRequestedState = RevertTarget();
}

// Reads the state being left, so callers assign the new state only afterwards.
void ZT_ActiveItem::ExitState()
{
    switch (m_iState)
    {
    case ZT_ITEMSTATE_STOWED:
        if (m_pxPercept)
            m_pxPercept->SetRagdollAttachmentEnabled(false);
        break;
    case ZT_ITEMSTATE_EQUIP:
        m_fEquipExitTime = Tolva_Timers::GetLocalScaledTime();
        if (m_apxParts[SLOT_PLACEABLE])
            m_apxParts[SLOT_PLACEABLE]->ExitState(m_iState);
        break;
    default:
        if (ZT_ActiveItem_Part* pxPart = PartForState(m_iState))
            pxPart->ExitState(m_iState);
        break;
    }
    if (m_pxPercept)
        m_pxPercept->ExitState(m_iState);
    // Marks whichever state comes next as not yet entered.
    m_fTimeInState = 0.0f;
}

void ZT_ActiveItem::ExecuteState()
{
    switch (m_iState)
    {
    case ZT_ITEMSTATE_STOWED:
        // Usage modes change only while the item is stowed or held, so a mode asked for during
        // firing or reloading waits until then.
        HandleUsageModeSwitch();
        break;
    case ZT_ITEMSTATE_HOLD:
        HandleUsageModeSwitch();
        // Only flags the work; ThreadedUpdate does it. Several held updates before that call still
        // lead to one piece of work.
        if (m_apxParts[SLOT_FIREARM])
            SetFlag(FLAG_THREADED_HOLD_DUE, true);
        if (m_apxParts[SLOT_THROWABLE])
            m_apxParts[SLOT_THROWABLE]->ExecuteState(m_iState);
        if (!IsServer() && m_apxParts[SLOT_PLACEABLE])
            m_apxParts[SLOT_PLACEABLE]->ExecuteState(m_iState);
        break;
    case ZT_ITEMSTATE_EQUIP:
        if (m_apxParts[SLOT_PLACEABLE])
            m_apxParts[SLOT_PLACEABLE]->ExecuteState(m_iState);
        break;
    default:
        if (ZT_ActiveItem_Part* pxPart = PartForState(m_iState))
            pxPart->ExecuteState(m_iState);
        break;
    }
    if (m_pxPercept)
        m_pxPercept->ExecuteState(m_iState);
    // Read after the mode switch above, so the hand flags of a newly chosen mode count in this
    // same execution.
    ZT_ActiveType const* pxActive = CurrentActiveType();
    if (pxActive && (pxActive->GetHandFlags() & ZT_ActiveType::HAND_SUPPORTS_AIMING_ARC))
        HandleArcUpdate();
    // Added last, so parts and percept see the time as it stood at the start of this step.
    m_fTimeInState += Tolva_Timers::GetGameTime();
}

void ZT_ActiveItem::ThreadedUpdate()
{
    ZT_ActiveItem_Firearm* pxFirearm = GetFirearm();
    if (!pxFirearm)
        return;
    // The hold work is done once per flag, while the spread is updated on each call, whatever the
    // state.
    if (HasFlag(FLAG_THREADED_HOLD_DUE))
    {
        SetFlag(FLAG_THREADED_HOLD_DUE, false);
        pxFirearm->ThreadedHoldWork();
    }
    pxFirearm->UpdateSpread();
}

int ZT_ActiveItem::GetNextState(bool bForced) { return IsMaster() ? GetNextStateMaster(bForced) : GetNextStateSlave(); }

// Follows the requested state without checking ammunition, layers or animations; those are the
// master's decisions.
int ZT_ActiveItem::GetNextStateSlave() const
{
    // FIRE is kept for a minimum time, so a request that has already moved on doesn't cut the shot
    // short.
    if (m_iState == ZT_ITEMSTATE_FIRE && m_fTimeInState < kfSlaveFireKeep)
        return m_iState;
    // Leaving STOWED leads through EQUIP first, whatever was requested; the request itself is
    // followed from there.
    if (m_iState == ZT_ITEMSTATE_STOWED)
        return m_iRequestedState != ZT_ITEMSTATE_STOWED ? ZT_ITEMSTATE_EQUIP : ZT_ITEMSTATE_STOWED;
    return m_iRequestedState;
}

// Takes a proposal from ProposeNextState and decides whether it may happen now. The exit kind says
// what to wait for: an animation, a running hold time, or nothing.
int ZT_ActiveItem::GetNextStateMaster(bool bForced)
{
    int iExit = ZT_ITEMEXIT_UNCONDITIONAL;
    // From STOWED the proposal counts at once, without waiting for the holder's layer.
    if (m_iState == ZT_ITEMSTATE_STOWED && !bForced)
        return ProposeNextState(iExit);
    bool bTimedOut = false;
    // STOWED and HOLD may last for ever; any other state gives up waiting after a time limit, and
    // THROW has a limit of its own. This frees an item whose layer never becomes ready.
    if (!bForced && m_iState != ZT_ITEMSTATE_STOWED && m_iState != ZT_ITEMSTATE_HOLD)
        bTimedOut = m_fTimeInState >= (m_iState == ZT_ITEMSTATE_THROW ? kfThrowTimeout : kfStateTimeout);
    if (!bForced && !bTimedOut && m_pxHolder && !m_pxHolder->IsLayerReady())
        return m_iState;
    int const iProposal = ProposeNextState(iExit);
    // A timed-out state no longer waits for its animation, but a running hold time below can still
    // keep it.
    if (bTimedOut)
        iExit = ZT_ITEMEXIT_IMMEDIATE;
    if (bForced)
        return iProposal;
    if (iExit == ZT_ITEMEXIT_ANIMATION)
    {
        // Without a holder there is no animation to wait for, so the exit counts as done.
        bool const bDone = !m_pxHolder || m_pxHolder->IsLayerDone() || m_pxHolder->GetMinLayerProgress() > kfLayerProgressDone;
        return bDone ? iProposal : m_iState;
    }
    // A timed request keeps its own state for at least the time asked, even if the next request
    // could leave at once.
    if (iExit == ZT_ITEMEXIT_IMMEDIATE && m_iTimedRequestState == m_iState && m_fTimedRequestTime > 0.0f)
        return m_iState;
    return iProposal;
}

// Works out where the current state would go for the current request, and through riExit what that
// move must wait for. It changes nothing in the item, so it may be called without taking the step.
int ZT_ActiveItem::ProposeNextState(int& riExit) const
{
    riExit = ZT_ITEMEXIT_UNCONDITIONAL;
    int const iRequest = m_iRequestedState;
    ZT_ActiveItem_Part* const pxPlaceable = m_apxParts[SLOT_PLACEABLE].get();
    ZT_ActiveItem_Part* const pxFirearm = m_apxParts[SLOT_FIREARM].get();
    ZT_ActiveItem_Part* const pxUsable = m_apxParts[SLOT_USABLE].get();
    switch (m_iState)
    {
    case ZT_ITEMSTATE_STOWED:
    {
        if (iRequest == ZT_ITEMSTATE_STOWED)
            return ZT_ITEMSTATE_STOWED;
        riExit = ZT_ITEMEXIT_IMMEDIATE;
        ZT_ActiveType const* pxActive = CurrentActiveType();
        // A quick use of a type without a category goes straight from STOWED to the use and skips
        // EQUIP.
        if (iRequest == ZT_ITEMSTATE_USE_QUICK && pxActive && pxActive->GetCategory() == ZT_ITEMCATEGORY_NONE)
            return ZT_ITEMSTATE_USE_QUICK;
        // A medical or soundable item that can't be used stays stowed, so it isn't taken out for
        // nothing.
        if (HasComponent(ZT_ITEMCOMPONENT_MEDICAL | ZT_ITEMCOMPONENT_SOUNDABLE) && !(pxUsable && pxUsable->CanUse()))
            return ZT_ITEMSTATE_STOWED;
        return ZT_ITEMSTATE_EQUIP;
    }
    case ZT_ITEMSTATE_STOW:
        // A quick use cuts the stow animation short; any other request waits for it to end.
        riExit = iRequest == ZT_ITEMSTATE_USE_QUICK ? ZT_ITEMEXIT_IMMEDIATE : ZT_ITEMEXIT_ANIMATION;
        return ZT_ITEMSTATE_STOWED;
    case ZT_ITEMSTATE_EQUIP:
        // A placeable part decides its own way out of EQUIP, including the exit kind.
        if (pxPlaceable)
            return pxPlaceable->GetNextState(m_iState, iRequest, riExit);
        riExit = iRequest == ZT_ITEMSTATE_USE_QUICK ? ZT_ITEMEXIT_IMMEDIATE : ZT_ITEMEXIT_ANIMATION;
        return ZT_ITEMSTATE_HOLD;
    case ZT_ITEMSTATE_HOLD:
    {
        // Nothing to do for a held item without a firearm. A firearm is asked even when HOLD is
        // requested, because it may want to leave by itself.
        if (iRequest == ZT_ITEMSTATE_HOLD && !pxFirearm)
            return ZT_ITEMSTATE_HOLD;
        if (iRequest != ZT_ITEMSTATE_HOLD)
            riExit = ZT_ITEMEXIT_IMMEDIATE;
        int iPartExit = riExit;
        // Stays NONE if the request belongs to a part the item doesn't have.
        int iNext = ZT_ITEMSTATE_NONE;
        switch (iRequest)
        {
        case ZT_ITEMSTATE_STOWED:
            if (pxPlaceable)
                iNext = pxPlaceable->GetNextState(m_iState, iRequest, iPartExit);
            else
                iNext = HasStowState() ? ZT_ITEMSTATE_STOW : ZT_ITEMSTATE_STOWED;
            break;
        case ZT_ITEMSTATE_STOW:
            iNext = HasStowState() ? ZT_ITEMSTATE_STOW : ZT_ITEMSTATE_STOWED;
            break;
        case ZT_ITEMSTATE_EQUIP:
            if (ZT_ActiveItem_Part* pxPart = pxPlaceable ? pxPlaceable : pxFirearm)
                iNext = pxPart->GetNextState(m_iState, iRequest, iPartExit);
            else
                iNext = ZT_ITEMSTATE_HOLD;
            break;
        case ZT_ITEMSTATE_HOLD:
            iNext = pxFirearm ? pxFirearm->GetNextState(m_iState, iRequest, iPartExit) : ZT_ITEMSTATE_HOLD;
            break;
        case ZT_ITEMSTATE_THROW:
        case ZT_ITEMSTATE_THROW_QUICK:
            iNext = iRequest;
            break;
        default:
            if (ZT_ActiveItem_Part* pxPart = PartForState(iRequest))
                iNext = pxPart->GetNextState(m_iState, iRequest, iPartExit);
            break;
        }
        // Any request other than HOLD leaves at once, whatever the part wrote. The part's own exit
        // kind counts only when it leaves HOLD unasked.
        if (iRequest != ZT_ITEMSTATE_HOLD)
            iPartExit = ZT_ITEMEXIT_IMMEDIATE;
        riExit = iPartExit;
        return iNext;
    }
    default:
        if (m_iState > ZT_ITEMSTATE_USE_QUICK)
            return ZT_ITEMSTATE_NONE;
        if (ZT_ActiveItem_Part* pxPart = PartForState(m_iState))
            return pxPart->GetNextState(m_iState, iRequest, riExit);
        return ZT_ITEMSTATE_NONE;
    }
}

// ---------------------------------------------------------------------------
// Requests

void ZT_ActiveItem::RequestState(int iState, float fHoldTime)
{
    // Only the master takes requests. The current state may be asked for again if the request has
    // since moved elsewhere.
    if (!IsMaster() || (m_iState == iState && m_iRequestedState == iState))
        return;
    // A player's shot with an empty magazine may end as a dry fire, which sets the request itself,
    // so nothing more is done here.
    if (iState == ZT_ITEMSTATE_FIRE && IsPlayerOwned() && TryDryFire())
        return;
    int const iValid = ValidateRequest(iState);
    // Compared after validation, as that may turn the request into another state. Repeating a
    // standing request changes nothing and doesn't restart its hold time.
    if (iValid == m_iRequestedState)
        return;
    m_iRequestedState = iValid;
    // The timer belongs to the validated state, not the one asked for. A request without a hold
    // time leaves a running timer as it is.
    if (fHoldTime > 0.0f)
    {
        m_iTimedRequestState = iValid;
        m_fTimedRequestTime = fHoldTime;
    }
}

// True means the trigger pull was used up by a dry fire. It needs the armed flag, an empty
// magazine, no reload under way and a percept to play the sound.
bool ZT_ActiveItem::TryDryFire()
{
    ZT_ActiveItem_Firearm* pxFirearm = GetFirearm();
    if (!HasFlag(FLAG_DRY_FIRE_ARMED) || IsReloading() || !pxFirearm || pxFirearm->GetMagazineRounds(-1) != 0 || !m_pxPercept)
        return false;
    // The player is warned only if there is nothing to reload with either.
    if (!HasReserveAmmo())
        Neighbours().RaiseHudNotification(*this, kuOutOfAmmoNotification);
    pxFirearm->ProduceDryFireInstance();
    m_pxPercept->PlayDryFireSound();
    // Disarmed after one click, so a request repeated while the flag is clear doesn't click again.
    SetFlag(FLAG_DRY_FIRE_ARMED, false);
    SetFlag(FLAG_DRY_FIRE, false);
    m_iRequestedState = ZT_ITEMSTATE_HOLD;
    return true;
}

// Returns the state to request in place of iState: the same one if allowed, a step that must come
// first, or RevertTarget if refused.
int ZT_ActiveItem::ValidateRequest(int iState) const
{
    using namespace ZT_ActiveItem_Local;
    bool bGranted = true;
    if (iState >= ZT_ITEMSTATE_RELOAD_ENTER && iState <= ZT_ITEMSTATE_RELOAD_EXIT)
        bGranted = CanReload(false);
    else if (IsUseState(iState))
        bGranted = !HasComponent(ZT_ITEMCOMPONENT_MEDICAL | ZT_ITEMCOMPONENT_SOUNDABLE) || CanUse();
    else if (iState == ZT_ITEMSTATE_FIRE)
    {
        if (!CanFire())
            bGranted = false;
        else if (!HasComponent(ZT_ITEMCOMPONENT_FIREARM))
            return iState;
        else
        {
            ZT_ActiveItem_Firearm const* pxFirearm = GetFirearm();
            // While a timed request runs, only a fully automatic weapon may fire again.
            bool const bTimedHold = m_fTimedRequestTime > 0.0f && pxFirearm &&
                                    pxFirearm->GetFireMode() != ZT_ActiveType_Firearm::ACTION_FULLY_AUTOMATIC;
            if (!bTimedHold && ReadyToFire())
                return iState;
            // Rounds in the magazine but none chambered: FIRE_EXIT comes first. A weapon neither
            // semi- nor fully automatic, with 3 rounds and an empty chamber, turns FIRE into
            // FIRE_EXIT; with 0 rounds, reserve ammunition and automatic reloading on, it turns
            // into RELOAD.
            if (!bTimedHold && pxFirearm && pxFirearm->GetMagazineRounds(-1) > 0)
                return ZT_ITEMSTATE_FIRE_EXIT;
            if (!bTimedHold && CanReload(true))
                return ZT_ITEMSTATE_RELOAD;
            bGranted = false;
        }
    }
    return bGranted ? iState : RevertTarget();
}

// Keeps the input even if it is then refused. Either the placeable or the usable part can veto it.
int ZT_ActiveItem::RequestUsageInput(unsigned int uInput)
{
    m_uUsageInput = uInput;
    for (unsigned int uSlot : {unsigned(SLOT_PLACEABLE), unsigned(SLOT_USABLE)})
        if (m_apxParts[uSlot] && !m_apxParts[uSlot]->ShouldHandleInput(uInput))
            return ZT_ITEMSTATE_NO_REQUEST;
    ZT_ActiveType const* pxType = CurrentActiveType();
    int const iState = pxType ? pxType->GetStateForUsageType(uInput) : int(ZT_ITEMSTATE_NO_REQUEST);
    if (iState != ZT_ITEMSTATE_NO_REQUEST)
        RequestState(iState, 0.0f);
    // This is the state the input stands for, not proof that it was granted; RequestState may have
    // refused or replaced it.
    return iState;
}

// Takes the item to STOWED within this call, on master and others alike. From HOLD, with a stow
// state and no placeable part, pass one leaves for STOW, pass two enters it, pass three leaves for
// STOWED and pass four enters that and returns.
void ZT_ActiveItem::BinkStow()
{
    for (unsigned int uPass = 0; uPass < kuMaxBinkStowPasses; ++uPass)
    {
        if (m_iState == ZT_ITEMSTATE_STOWED || m_iState == ZT_ITEMSTATE_NONE)
        {
            // A state just chosen is entered before returning, so the ragdoll attachment and the
            // arc are dealt with now and not at the next Update.
            if (m_fTimeInState <= 0.0f)
                EnterState();
            if (m_pxPercept)
            {
                m_pxPercept->DestroyAimingArc();
                m_pxPercept->HandleAnimFlags(uint64_t(1) << 27, ZT_ITEMSTATE_STOW);
            }
            return;
        }
        // Set again on each pass, so a request changed while a state was entered can't lead
        // elsewhere.
        m_iRequestedState = ZT_ITEMSTATE_STOWED;
        if (m_fTimeInState > 0.0f)
        {
            // The master's rules are used directly, whatever the item's role, so a follower needs
            // no word from its master.
            int const iNext = GetNextStateMaster(true);
            ExitState();
            m_iState = iNext;
        }
        else
            EnterState();
    }
    // The last pass may have reached STOWED without a further pass to enter it, so the same ending
    // is repeated here.
    if (m_iState == ZT_ITEMSTATE_STOWED || m_iState == ZT_ITEMSTATE_NONE)
    {
        if (m_fTimeInState <= 0.0f)
            EnterState();
        if (m_pxPercept)
        {
            m_pxPercept->DestroyAimingArc();
            m_pxPercept->HandleAnimFlags(uint64_t(1) << 27, ZT_ITEMSTATE_STOW);
        }
        return;
    }
    // If the passes run out, the state is set without the exit and entry steps.
    m_iState = ZT_ITEMSTATE_STOWED;
}

void ZT_ActiveItem::HandleAnimFlags(uint64_t uFlags)
{
    // Parts act on animation flags only on the master, while the percept below gets them on any
    // side that has one.
    if (IsMaster() && m_iState >= ZT_ITEMSTATE_FIRE_ENTER && m_iState <= ZT_ITEMSTATE_USE_QUICK)
        if (ZT_ActiveItem_Part* pxPart = PartForState(m_iState))
            pxPart->HandleAnimFlags(uFlags);
    // Follows the flag both ways: present, the next Update takes the instant path; absent, the
    // item returns to normal timing.
    SetFlag(FLAG_INSTANT_ANIMATION, (uFlags & (uint64_t(1) << 40)) != 0);
    if (m_pxPercept)
        m_pxPercept->HandleAnimFlags(uFlags, m_iState);
}

uint64_t ZT_ActiveItem::GetItemAnimFlags() const { return m_pxPercept ? m_pxPercept->GetItemAnimFlags() : 0; }

void ZT_ActiveItem::Render() const
{
    if (m_pxPercept)
        m_pxPercept->Render(m_iState != ZT_ITEMSTATE_STOWED);
}

// ---------------------------------------------------------------------------
// Usage modes

ZT_EffectiveType ZT_ActiveItem::UsageModes() const
{
    // Builds a temporary view of the root type and its mode group at the current mode. Changing
    // the returned object doesn't change the item.
    ZT_EffectiveType xModes;
    xModes.Initialise(m_pxRootType, m_pxRootType ? m_pxRootType->GetUsageModeGroup() : nullptr);
    xModes.ChangeType(m_uUsageMode);
    return xModes;
}

unsigned int ZT_ActiveItem::NumUsageModeIndices() const { return UsageModes().TypeCount(); }

// Counted from the current mode, not from one requested but still pending.
unsigned int ZT_ActiveItem::NextUsageModeIndex() const { return UsageModes().GetNextIndex(); }

unsigned int ZT_ActiveItem::PrevUsageModeIndex() const { return UsageModes().GetPrevIndex(); }

// True means the mode was accepted, not that it is already in force. An item that isn't stowed or
// held changes later, through HandleUsageModeSwitch.
bool ZT_ActiveItem::RequestUsageMode(unsigned int uIndex, bool bChangeNowIfIdle, bool bAlsoSave)
{
    // An index past the end leaves requested and saved mode untouched.
    if (uIndex >= NumUsageModeIndices())
    {
        Tolva_CommandConsole::Printf("ActiveItem: usage mode %u of item 0x%08x refused (%u modes)\n", uIndex, GetTypeID(),
                                     NumUsageModeIndices());
        return false;
    }
    m_uRequestedUsageMode = uIndex;
    if (bAlsoSave)
        m_uSavedUsageMode = uIndex;
    if (bChangeNowIfIdle && (m_iState == ZT_ITEMSTATE_STOWED || m_iState == ZT_ITEMSTATE_HOLD))
    {
        ChangeUsageMode(uIndex);
        return true;
    }
    return true;
}

void ZT_ActiveItem::ChangeUsageMode(unsigned int uIndex)
{
    // An index out of range keeps the old mode; the current type is refreshed in either case.
    if (uIndex < NumUsageModeIndices())
        m_uUsageMode = uIndex;
    RefreshCurrentType();
}

void ZT_ActiveItem::HandleUsageModeSwitch()
{
    if (m_uUsageMode == m_uRequestedUsageMode)
        return;
    ChangeUsageMode(m_uRequestedUsageMode);
    // If the change was refused, the request falls back to the mode in force, so it isn't tried
    // again on each execution.
    m_uRequestedUsageMode = m_uUsageMode;
}

// ---------------------------------------------------------------------------
// Queries

bool ZT_ActiveItem::IsStateAbortable() const
{
    // A held item has nothing to abort. Equipping or using an item with a usable part must run to
    // its end.
    if (m_iState == ZT_ITEMSTATE_HOLD)
        return false;
    if ((m_iState == ZT_ITEMSTATE_EQUIP || ZT_ActiveItem_Local::IsUseState(m_iState)) && m_apxParts[SLOT_USABLE])
        return false;
    return true;
}

bool ZT_ActiveItem::IsZoomed() const
{
    return HasComponent(ZT_ITEMCOMPONENT_OPTICAL) && m_pxHolder && m_pxHolder->GetRequestedAimingState() == 3;
}

void ZT_ActiveItem::HandleWobbleAndRecoil(Tolva_Euler_3& rxView)
{
    ZT_ActiveItem_Firearm* pxFirearm = GetFirearm();
    ZT_ActiveItem_SwayFacts xFacts;
    ZT_ActiveType const* pxActive = CurrentActiveType();
    // Only the view of the local player who owns the item is moved, and only if the holder can
    // supply the sway facts.
    if (!pxFirearm || !pxActive || !m_pxHolder || !m_pxHolder->IsOwnerLocalPlayer() || !m_pxHolder->GetOwnerSwayFacts(xFacts))
        return;
    if (IsZoomed())
        pxFirearm->UpdateWobble(rxView);
    else if (pxActive->GetOptical())
    {
        m_pxHolder->EndEmptyLung();
        pxFirearm->ResetScopeRecoil(rxView, false);
    }
    pxFirearm->UpdateRecoil(rxView);
}

// Items not owned by a player never run out. For players only the first ammunition type of the
// root type is counted.
bool ZT_ActiveItem::HasReserveAmmo() const
{
    if (!IsPlayerOwned())
        return true;
    ZT_ActiveType_Firearm const* pxFirearm = m_pxRootType ? m_pxRootType->GetFirearm() : nullptr;
    return pxFirearm && GetInventory().GetItemQuantity(pxFirearm->AmmoTypeID(0)) > 0;
}

bool ZT_ActiveItem::CanFire() const
{
    ZT_ActiveItem_Firearm const* pxFirearm = GetFirearm();
    if (!pxFirearm || IsReloading())
        return false;
    // Reserve ammunition is enough even with an empty magazine, so that ValidateRequest gets the
    // chance to turn the shot into a reload.
    return pxFirearm->GetMagazineRounds(-1) > 0 || HasReserveAmmo() || pxFirearm->NeedsNoAmmo();
}

bool ZT_ActiveItem::ReadyToFire() const
{
    ZT_ActiveItem_Firearm const* pxFirearm = GetFirearm();
    if (!pxFirearm)
        return false;
    // Semi- and fully automatic weapons count as ready without a look at the chamber; other modes
    // need a chambered round unless the weapon needs no ammunition.
    unsigned int const uMode = pxFirearm->GetFireMode();
    return uMode == ZT_ActiveType_Firearm::ACTION_SEMI_AUTOMATIC || uMode == ZT_ActiveType_Firearm::ACTION_FULLY_AUTOMATIC ||
           pxFirearm->NeedsNoAmmo() || pxFirearm->IsRoundChambered();
}

bool ZT_ActiveItem::CanReload(bool bOnlyIfAutomatic) const
{
    ZT_ActiveItem_Firearm const* pxFirearm = GetFirearm();
    if (!pxFirearm)
        return false;
    // Answered before any of the player's rules, so ammunition, difficulty and the full magazine
    // don't limit others.
    if (!IsPlayerOwned())
        return true;
    bool bMay = false;
    // Both the answer and the permission are needed; if the neighbours can't tell, there is no
    // reload.
    if (!Neighbours().LocalPlayerMayReload(bMay) || !bMay)
        return false;
    ZT_ActiveType const* pxActive = CurrentActiveType();
    ZT_ActiveType_Firearm const* pxFirearmType = pxActive ? pxActive->GetFirearm() : nullptr;
    if (!pxFirearmType)
        return false;
    bool bAnswer = false;
    unsigned int const uType = GetTypeID();
    // These two types have two magazines, each with its own ammunition. One that isn't full and
    // has ammunition in the inventory is enough: with the first at 2 of 2 and the second at 0 of
    // 1, one round for the second allows the reload.
    if (uType == kuDrillingA || uType == kuDrillingB)
    {
        for (int iMagazine = 0; iMagazine < 2 && !bAnswer; ++iMagazine)
            bAnswer = pxFirearm->GetMagazineRounds(iMagazine) < pxFirearm->GetMagazineCapacity(iMagazine) &&
                      GetInventory().GetItemQuantity(pxFirearmType->AmmoTypeID(unsigned(iMagazine))) > 0;
    }
    else
    {
        bool const bThrowClip = ZT_Settings::GetDifficulty().GetOptionDifficultyAsBool(ZT_DIFFICULTY_OPTION_THROW_CLIP);
        unsigned int const uRounds = pxFirearm->GetMagazineRounds(-1);
        // With this difficulty option on, this one type can be reloaded only when it is empty.
        if (bThrowClip && uType == kuThrowClipType && uRounds > 0)
            return false;
        if (uRounds >= pxFirearm->GetMagazineCapacity(-1))
            return false;
        bAnswer = HasReserveAmmo();
    }
    // The player's automatic reload setting matters only to a reload the player didn't ask for.
    return bAnswer && (!bOnlyIfAutomatic || Neighbours().AutomaticReloadOn());
}

bool ZT_ActiveItem::CanUse() const
{
    // Items without either component have no limit on use here; those with one need a usable part
    // that agrees.
    if (!HasComponent(ZT_ITEMCOMPONENT_MEDICAL | ZT_ITEMCOMPONENT_SOUNDABLE))
        return true;
    return m_apxParts[SLOT_USABLE] && m_apxParts[SLOT_USABLE]->CanUse();
}

// True only if the state can process instances and the item has the component for it; all other
// states answer false.
bool ZT_ActiveItem::StateProcessesInstances() const
{
    using namespace ZT_ActiveItem_Local;
    if (m_iState == ZT_ITEMSTATE_FIRE)
        return HasComponent(ZT_ITEMCOMPONENT_FIREARM);
    if (IsThrowState(m_iState))
        return HasComponent(ZT_ITEMCOMPONENT_THROWABLE);
    if (m_iState == ZT_ITEMSTATE_PLACE)
        return HasComponent(ZT_ITEMCOMPONENT_PLACEABLE);
    if (IsUseState(m_iState))
        return HasComponent(ZT_ITEMCOMPONENT_MEDICAL | ZT_ITEMCOMPONENT_SOUNDABLE);
    return false;
}

unsigned int ZT_ActiveItem::AmmoQuantity(int iMagazine) const
{
    // iMagazine matters only to a firearm. Other items report the inventory's quantity, or the
    // infinite value if their type never runs out.
    if (ZT_ActiveItem_Firearm const* pxFirearm = GetFirearm())
        return pxFirearm->GetMagazineRounds(iMagazine);
    if (m_pxRootType && m_pxRootType->IsInfiniteQuantity())
        return ZT_Inventory::kuInfiniteQuantity;
    return GetInventory().GetItemQuantity(GetTypeID());
}

int ZT_ActiveItem::GetStateVisible() const
{
    ZT_ActiveType_Usable const* pxUsableType = m_pxRootType ? m_pxRootType->GetUsable() : nullptr;
    // A usable item whose type has no switch shows no equip of its own: both EQUIP and USE_QUICK
    // then appear as HOLD.
    bool const bNoEquipPlay = m_apxParts[SLOT_USABLE] && pxUsableType && !pxUsableType->m_bSwitch;
    ZT_ActiveItem_Firearm const* pxFirearm = GetFirearm();
    ZT_ActiveType_Firearm const* pxFirearmType = m_pxRootType ? m_pxRootType->GetFirearm() : nullptr;
    switch (m_iState)
    {
    case ZT_ITEMSTATE_STOW: return ZT_ITEMVISIBLE_STOW;
    case ZT_ITEMSTATE_EQUIP:
        if (bNoEquipPlay)
            return ZT_ITEMVISIBLE_HOLD;
        return m_apxParts[SLOT_PLACEABLE] ? ZT_ITEMVISIBLE_PLACE : ZT_ITEMVISIBLE_EQUIP;
    case ZT_ITEMSTATE_HOLD: return ZT_ITEMVISIBLE_HOLD;
    case ZT_ITEMSTATE_FIRE_ENTER: return ZT_ITEMVISIBLE_FIRE_ENTER;
    case ZT_ITEMSTATE_FIRE:
        // The magazine already stands at zero while the last shot is shown, so types with this
        // flag get the look for the last round.
        if (pxFirearm && pxFirearmType && pxFirearmType->HasFlag(1u << 9) && pxFirearm->GetMagazineRounds(-1) == 0)
            return ZT_ITEMVISIBLE_FIRE_LAST;
        return HasFlag(FLAG_CYCLIC_ALTERNATIVE) ? ZT_ITEMVISIBLE_FIRE_ALTERNATE : ZT_ITEMVISIBLE_FIRE;
    case ZT_ITEMSTATE_FIRE_ADJUSTED: return ZT_ITEMVISIBLE_FIRE;
    case ZT_ITEMSTATE_FIRE_EXIT: return ZT_ITEMVISIBLE_FIRE_EXIT;
    case ZT_ITEMSTATE_RELOAD_ENTER: return ZT_ITEMVISIBLE_RELOAD_ENTER;
    case ZT_ITEMSTATE_RELOAD:
        if (pxFirearmType && pxFirearmType->ReloadRoundByRound(true))
            return ZT_ITEMVISIBLE_RELOAD_ROUND;
        return ZT_ITEMVISIBLE_RELOAD;
    case ZT_ITEMSTATE_RELOAD_EXIT: return ZT_ITEMVISIBLE_RELOAD_EXIT;
    case ZT_ITEMSTATE_THROW: return ZT_ITEMVISIBLE_THROW;
    case ZT_ITEMSTATE_THROW_QUICK: return ZT_ITEMVISIBLE_THROW_QUICK;
    case ZT_ITEMSTATE_PLACE: return ZT_ITEMVISIBLE_PLACE;
    case ZT_ITEMSTATE_USE: return ZT_ITEMVISIBLE_USE;
    case ZT_ITEMSTATE_USE_QUICK: return bNoEquipPlay ? ZT_ITEMVISIBLE_HOLD : ZT_ITEMVISIBLE_USE_QUICK;
    default: return ZT_ITEMVISIBLE_NONE;
    }
}

void ZT_ActiveItem::UseUpItem()
{
    // An infinite item is never taken from the inventory; any other use removes exactly one.
    if (m_pxRootType && m_pxRootType->IsInfiniteQuantity())
        return;
    GetInventory().DoRemoveItem(true, GetTypeID(), 1, ZT_INVENTORY_DROP_PICKUP, 0, 0, Tolva_Vector_3(), 0.0f, false, true);
}

void ZT_ActiveItem::QuickReplenishCurrent()
{
    if (!IsServer())
        return;
    if (ZT_ActiveItem_Firearm* pxFirearm = GetFirearm())
        pxFirearm->FillCurrentMagazine();
}

void ZT_ActiveItem::HandleInstanceProcessedOnServer(int iInstanceType)
{
    if (m_pxPercept)
        m_pxPercept->HandleInstanceProcessedOnServer(iInstanceType);
}

void ZT_ActiveItem::SetRagdollAttachmentEnabled(bool bEnabled)
{
    if (m_pxPercept && m_pxHolder && m_pxHolder->IsClientSide())
        m_pxPercept->SetRagdollAttachmentEnabled(bEnabled);
}

// ---------------------------------------------------------------------------
// Records

void ZT_ActiveItem::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The order here is the record's format and must match ReadFromChunkStream. No mark says which
    // parts follow, so the reader needs an item with the same parts. Throwable and placeable parts
    // write nothing.
    ZT_Inventory_Item::WriteToChunkStream(rxStream);
    rxStream << kuWriteVersion << m_uUsageMode << m_uRequestedUsageMode << m_uSavedUsageMode << m_iState
             << m_iRequestedState << m_fTimeInState << m_fLastUpdateTime << m_fStateEntryTime;
    for (unsigned int uSlot : {unsigned(SLOT_FIREARM), unsigned(SLOT_USABLE), unsigned(SLOT_OPTICAL)})
        if (m_apxParts[uSlot])
            m_apxParts[uSlot]->WriteToChunkStream(rxStream);
}

bool ZT_ActiveItem::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    using namespace ZT_ActiveItem_Local;
    if (!ZT_Inventory_Item::ReadFromChunkStream(rxIn))
    {
        Tolva_CommandConsole::Printf("ActiveItem: the record of item 0x%08x is refused: its entry could not be read\n", GetTypeID());
        return false;
    }
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("ActiveItem: the record of item 0x%08x is cut short\n", GetTypeID());
        return false;
    }
    if (uVersion < 1 || uVersion > kuWriteVersion)
        return true; // nothing more is read for an unknown version
    Stored xStored;
    rxIn.Read(xStored.m_uUsageMode);
    // Older records hold fewer modes, and the missing ones take the current one. A version 1
    // record with mode 2 gives 2, 2, 2; a version 2 record with 2 and 1 gives current 2, requested
    // 1, saved 2.
    xStored.m_uRequestedUsageMode = xStored.m_uSavedUsageMode = xStored.m_uUsageMode;
    if (uVersion >= 2)
        rxIn.Read(xStored.m_uRequestedUsageMode);
    if (uVersion >= 3)
        rxIn.Read(xStored.m_uSavedUsageMode);
    rxIn.Read(xStored.m_iState);
    rxIn.Read(xStored.m_iRequestedState);
    for (float& rfTime : xStored.m_afTimes)
        rxIn.Read(rfTime);
    // Tested once for all the reads above, before any of their values is used.
    if (!rxIn.IsOk())
    {
        Tolva_CommandConsole::Printf("ActiveItem: the record of item 0x%08x is cut short\n", GetTypeID());
        return false;
    }
    // Checked before the parts read their share, so bad values stop the reading early.
    if (!CheckStored(xStored, "record"))
        return false;
    for (unsigned int uSlot : {unsigned(SLOT_FIREARM), unsigned(SLOT_USABLE), unsigned(SLOT_OPTICAL)})
        if (m_apxParts[uSlot] && !m_apxParts[uSlot]->ReadFromChunkStream(rxIn))
        {
            Tolva_CommandConsole::Printf("ActiveItem: a part record of item 0x%08x is refused\n", GetTypeID());
            return false;
        }
    // Applied last, so a refused record leaves the item's own modes, states and times as they
    // were. The base entry and parts read before the refusal have already taken their data.
    ApplyStored(xStored);
    return true;
}

void ZT_ActiveItem::PackToClientCreateStream(Tolva_BitPacker& rxPacker) const
{
    ZT_Inventory_Item::PackToClientCreateStream(rxPacker);
    ZT_Compression::PackUIntBits(rxPacker, kuWriteVersion, 32);
    ZT_Compression::PackUIntBits(rxPacker, m_uUsageMode, kuUsageModeBits);
    ZT_Compression::PackUIntBits(rxPacker, m_uRequestedUsageMode, kuUsageModeBits);
    ZT_Compression::PackUIntBits(rxPacker, m_uSavedUsageMode, kuUsageModeBits);
    ZT_Compression::PackIntBits(rxPacker, m_iState, kuStateBits);
    ZT_Compression::PackIntBits(rxPacker, m_iRequestedState, kuStateBits);
    // Packed bit for bit, so the times arrive exactly. The order must be that of the Stored times.
    for (float fTime : {m_fTimeInState, m_fLastUpdateTime, m_fStateEntryTime})
        rxPacker.Pack(std::bit_cast<unsigned int>(fTime), 32);
    for (unsigned int uSlot : {unsigned(SLOT_FIREARM), unsigned(SLOT_USABLE), unsigned(SLOT_OPTICAL)})
        if (m_apxParts[uSlot])
            m_apxParts[uSlot]->PackToClientCreateStream(rxPacker);
}

bool ZT_ActiveItem::UnpackFromClientCreateStream(Tolva_BitUnpacker& rxUnpacker)
{
    using namespace ZT_ActiveItem_Local;
    if (!ZT_Inventory_Item::UnpackFromClientCreateStream(rxUnpacker))
    {
        Tolva_CommandConsole::Printf("ActiveItem: the create data of item 0x%08x is cut short\n", GetTypeID());
        return false;
    }
    unsigned int uVersion = 0;
    Stored xStored;
    // Stops at the first field that fails, and the times are then not unpacked either.
    bool bOk = ZT_Compression::UnpackUIntBits(rxUnpacker, uVersion, 32) &&
               ZT_Compression::UnpackUIntBits(rxUnpacker, xStored.m_uUsageMode, kuUsageModeBits) &&
               ZT_Compression::UnpackUIntBits(rxUnpacker, xStored.m_uRequestedUsageMode, kuUsageModeBits) &&
               ZT_Compression::UnpackUIntBits(rxUnpacker, xStored.m_uSavedUsageMode, kuUsageModeBits) &&
               ZT_Compression::UnpackIntBits(rxUnpacker, xStored.m_iState, kuStateBits) &&
               ZT_Compression::UnpackIntBits(rxUnpacker, xStored.m_iRequestedState, kuStateBits);
    for (float& rfTime : xStored.m_afTimes)
        if (bOk)
        {
            rfTime = std::bit_cast<float>(rxUnpacker.Unpack(32));
            // Unpack returns a value even past the end, so the overrun is checked after each time.
            bOk = !rxUnpacker.HasOverrun();
        }
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("ActiveItem: the create data of item 0x%08x is cut short\n", GetTypeID());
        return false;
    }
    if (!CheckStored(xStored, "create data"))
        return false;
    for (unsigned int uSlot : {unsigned(SLOT_FIREARM), unsigned(SLOT_USABLE), unsigned(SLOT_OPTICAL)})
        if (m_apxParts[uSlot] && !m_apxParts[uSlot]->UnpackFromClientCreateStream(rxUnpacker))
        {
            Tolva_CommandConsole::Printf("ActiveItem: part create data of item 0x%08x is refused\n", GetTypeID());
            return false;
        }
    ApplyStored(xStored);
    // A player's firearm created in the middle of FIRE_EXIT is to settle in HOLD, whatever request
    // the stream carried.
    if (IsPlayerOwned() && GetFirearm() && m_iState == ZT_ITEMSTATE_FIRE_EXIT)
        m_iRequestedState = ZT_ITEMSTATE_HOLD;
    return true;
}
