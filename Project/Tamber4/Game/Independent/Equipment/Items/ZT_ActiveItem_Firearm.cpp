/*
 * Runs the firearm side of an item: firing, reloading, ammunition choice, state changes, and
 * saving or sending that state. EnterState resets the counters, ExecuteState fires or loads on the
 * master and calls the slave versions elsewhere, and GetNextState picks the following state from
 * the rounds, the counters and the request. m_uShotsThisState counts rounds fired in a fire state
 * and rounds loaded in a reload, while m_uAnimationShots counts the matching animation events, so
 * comparing the two tells what is still due. Most methods look up the type through GetFirearmType
 * and fall back to a harmless result when there is none. Values that depend on chance come from
 * the item's own generator, seeded in the constructor.
 */
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"

#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_BulletNodeHandler.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_Model.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_NodeHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Maths.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>

namespace ZT_ActiveItem_Firearm_Local
{
// Whole intervals elapsed: a time that is an exact multiple of the interval
// counts that multiple despite rounding.
constexpr float kfIntervalSlack = 1e-4f;
// Four bits carry ammunition indices 0 to 15, and eight bits carry counts up to 255. Pack and
// unpack must use the same widths.
constexpr unsigned int kuAmmoIndexBits = 4;
constexpr unsigned int kuCountBits = 8;

constexpr unsigned int kuEyesMarker = Tolva_GetHashID("Eyes");
// In these two aiming states InitShotModel asks the holder for a player's shot from the camera.
constexpr unsigned int kuAimingDownSights = 2;
constexpr unsigned int kuAimingScoped = 3;

// FIRE_ENTER and FIRE_EXIT are left out: no round is fired in them.
static bool IsFire(int iState) { return iState == ZT_ITEMSTATE_FIRE || iState == ZT_ITEMSTATE_FIRE_ADJUSTED; }
static unsigned int Clamp8(unsigned int uValue) { return uValue > 0xFFu ? 0xFFu : uValue; }
// The direction turned up by fAngle (radians; the elevation counts toward
// the world's up, -y, as the world's y axis points down), its heading kept;
// a vertical direction stays as it is.
static Tolva_Vector_3 RaisePitch(Tolva_Vector_3 const& rxDirection, float fAngle)
{
    // The horizontal part is rescaled to the cosine of the new elevation and the vertical part set
    // to its sine, so a turned direction has length 1. (0, 0, 1) raised by 0.1 becomes about (0,
    // -0.0998, 0.995). A flat length near zero has no heading to keep and would be divided by
    // below.
    float const fFlat = std::sqrt(rxDirection.x * rxDirection.x + rxDirection.z * rxDirection.z);
    if (fAngle == 0.0f || fFlat < 1e-6f || !std::isfinite(fAngle))
        return rxDirection;
    float const fElevation = std::atan2(-rxDirection.y, fFlat) + fAngle;
    float const fScale = std::cos(fElevation) / fFlat;
    return Tolva_Vector_3(rxDirection.x * fScale, -std::sin(fElevation), rxDirection.z * fScale);
}
} // namespace ZT_ActiveItem_Firearm_Local

ZT_ActiveItem_Firearm::ZT_ActiveItem_Firearm(ZT_ActiveItem& rxItem)
    : ZT_ActiveItem_Part(rxItem, KIND_FIREARM)
{
    // Seeded here, on the main thread, so that worker draws never touch the
    // shared generator.
    uint32_t const uX = Tolva_Random::s_xSharedGenerator.Step();
    uint32_t const uY = Tolva_Random::s_xSharedGenerator.Step();
    // The two draws are separate statements, so their order is fixed; as arguments of one call,
    // the compiler could choose it.
    m_xGenerator.Seed(uX, uY);
}

ZT_ActiveItem_Firearm::~ZT_ActiveItem_Firearm() = default;

// Fails for a type without firearm data. The weapon starts chambered, so a bolt action can fire
// its first shot without cycling, and the magazines are not filled here.
bool ZT_ActiveItem_Firearm::Initialise(ZT_ActiveType const& rxType)
{
    ZT_ActiveType_Firearm const* pxFirearm = rxType.GetFirearm();
    if (!pxFirearm)
        return false;
    m_ucChamberState = kuChambered;
    m_uShotsThisState = 0;
    m_uAmmoIndex = 0;
    m_fCurrentSpread = pxFirearm->Get(ZT_ActiveType_Firearm::F_SPREAD_BASE);
    return true;
}

// Follows the item's current active type, so the answer can change with the usage mode. Look it up
// again after a mode switch instead of keeping the old pointer.
ZT_ActiveType_Firearm const* ZT_ActiveItem_Firearm::GetFirearmType() const
{
    ZT_ActiveType const* pxActive = m_rxItem.CurrentActiveType();
    if (!pxActive)
        pxActive = m_rxItem.GetActiveType();
    return pxActive ? pxActive->GetFirearm() : nullptr;
}

bool ZT_ActiveItem_Firearm::HasSwitch(unsigned int uSwitch) const
{
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    return pxType && pxType->HasFlag(uSwitch);
}

unsigned int ZT_ActiveItem_Firearm::GetFireMode() const
{
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    return pxType ? pxType->m_uActionKind : 0;
}

bool ZT_ActiveItem_Firearm::IsAutomatic() const { return GetFireMode() == ZT_ActiveType_Firearm::ACTION_FULLY_AUTOMATIC; }

// ---------------------------------------------------------------------------
// Magazines

unsigned int ZT_ActiveItem_Firearm::GetCurrentMagazine() const
{
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    // kuMagazines is one past the last index and stands for no magazine; users of the result test
    // against it before indexing m_auRounds.
    return pxType ? pxType->m_uMagazineIndex : kuMagazines;
}

// A negative index means the current magazine. An index out of range reads as 0 rounds, and the
// setter below ignores it.
unsigned int ZT_ActiveItem_Firearm::GetMagazineRounds(int iMagazine) const
{
    unsigned int const uMagazine = iMagazine < 0 ? GetCurrentMagazine() : unsigned(iMagazine);
    return uMagazine < kuMagazines ? m_auRounds[uMagazine] : 0;
}

// Stores the count as given, without limiting it to the magazine size, so code that computes the
// free room guards its subtraction.
void ZT_ActiveItem_Firearm::SetMagazineRounds(int iMagazine, unsigned int uRounds)
{
    unsigned int const uMagazine = iMagazine < 0 ? GetCurrentMagazine() : unsigned(iMagazine);
    if (uMagazine < kuMagazines)
        m_auRounds[uMagazine] = uRounds;
}

// The magazine argument is ignored because the type has a single size for all its magazines.
unsigned int ZT_ActiveItem_Firearm::GetMagazineCapacity(int) const
{
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    return pxType ? pxType->m_uMagazineSize : 0;
}

unsigned int ZT_ActiveItem_Firearm::AmmoInInventory() const
{
    // Owners other than players have no counted reserve. The largest unsigned value drops out of
    // each std::min it enters, so their reloads are limited only by the magazine.
    if (!m_rxItem.IsPlayerOwned())
        return 0xFFFFFFFFu;
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    return pxType ? m_rxItem.GetInventory().GetItemQuantity(pxType->AmmoTypeID(m_uAmmoIndex)) : 0;
}

// Moves rounds from the reserve into the current magazine. With size 30, 12 loaded, 18 asked and
// 10 in reserve, 10 move and the magazine holds 22. If the clip is thrown, the 12 are lost, 30 are
// asked for and the magazine ends at 10.
void ZT_ActiveItem_Firearm::LoadRounds(unsigned int uRounds)
{
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    if (!pxType || GetCurrentMagazine() >= kuMagazines)
        return;
    unsigned int& ruMagazine = m_auRounds[GetCurrentMagazine()];
    if (m_bThrowClip)
    {
        // The rounds left go with the thrown clip; a fresh one is filled.
        ruMagazine = 0;
        uRounds = pxType->m_uMagazineSize;
    }
    // A magazine can hold more than the current type's size, and an unguarded unsigned subtraction
    // would then wrap to a huge room.
    unsigned int const uRoom = pxType->m_uMagazineSize > ruMagazine ? pxType->m_uMagazineSize - ruMagazine : 0;
    unsigned int const uTake = std::min({uRounds, uRoom, AmmoInInventory()});
    if (uTake && m_rxItem.IsPlayerOwned())
        m_rxItem.GetInventory().DoRemoveItem(true, pxType->AmmoTypeID(m_uAmmoIndex), uTake, ZT_INVENTORY_DROP_NONE, 0, 0,
                                             Tolva_Vector_3(), 0.0f, false, true);
    ruMagazine += uTake;
    // Cleared after use, so the next load does not throw the rounds just put in.
    m_bThrowClip = false;
}

void ZT_ActiveItem_Firearm::FillCurrentMagazine()
{
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    if (!pxType || GetCurrentMagazine() >= kuMagazines)
        return;
    unsigned int& ruMagazine = m_auRounds[GetCurrentMagazine()];
    unsigned int const uMissing = pxType->m_uMagazineSize > ruMagazine ? pxType->m_uMagazineSize - ruMagazine : 0;
    // The reserve pays what it can: with size 30, 12 loaded and 5 in reserve, 5 are removed
    // although 18 are added.
    unsigned int const uTake = std::min(uMissing, AmmoInInventory());
    if (uTake && m_rxItem.IsPlayerOwned())
        m_rxItem.GetInventory().DoRemoveItem(true, pxType->AmmoTypeID(m_uAmmoIndex), uTake, ZT_INVENTORY_DROP_NONE, 0, 0,
                                             Tolva_Vector_3(), 0.0f, false, true);
    // The magazine is filled whatever the reserve held.
    ruMagazine = pxType->m_uMagazineSize;
}

// Takes rounds from the magazine and counts them as fired. The count rises even with an infinite
// magazine, because FireShot compares it before and after to learn whether a round has already
// been taken.
void ZT_ActiveItem_Firearm::UseUpAmmo(unsigned int uRounds)
{
    // The type is looked up once for the switches; the magazine is read
    // through GetCurrentMagazine as everywhere else.
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    bool const bInfinite = pxType && pxType->HasFlag(SW_INFINITE_MAGAZINE);
    // An empty chamber makes GetNextState send a bolt action through FIRE_EXIT before it can fire
    // again.
    if (GetFireMode() == ZT_ActiveType_Firearm::ACTION_BOLT)
        m_ucChamberState = 0;
    unsigned int const uMagazine = GetCurrentMagazine();
    unsigned int uLeft = uMagazine < kuMagazines ? m_auRounds[uMagazine] : 0;
    if (!bInfinite)
    {
        // Stops at 0 if more rounds are asked for than the magazine holds.
        uLeft = uLeft > uRounds ? uLeft - uRounds : 0;
        if (uMagazine < kuMagazines)
            m_auRounds[uMagazine] = uLeft;
    }
    m_uShotsThisState += uRounds;
    // An emptied weapon that is discarded when empty (or an off-hand one)
    // leaves the inventory; its entry stays until the equipment lets go of
    // the exhausted item in hold or stowed, so the item outlives this shot.
    ZT_ActiveType const* pxActive = m_rxItem.CurrentActiveType();
    bool const bOffHand = pxActive && (pxActive->GetHandFlags() & ZT_ActiveType::HAND_OFF_HAND) != 0;
    if (!bInfinite && uLeft == 0 && ((pxType && pxType->HasFlag(SW_DISCARD_WHEN_EMPTY)) || bOffHand))
        m_rxItem.GetInventory().DoRemoveItem(true, m_rxItem.GetTypeID(), kuDiscardQuantity, ZT_INVENTORY_DROP_NONE, 0, 0,
                                             Tolva_Vector_3(), 0.0f, false, true);
    m_rxItem.GetInventory().UpdateEffectiveMaxQuantityOffset();
}

// ---------------------------------------------------------------------------
// Ammunition types

unsigned int ZT_ActiveItem_Firearm::NumAmmoTypes() const
{
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    if (!pxType)
        return 0;
    // A type without an ammunition group still has one kind. The magazine count is considered too,
    // since a drilling uses the ammunition index as a magazine index.
    unsigned int const uGroup = pxType->GetAmmoGroup() ? pxType->GetAmmoGroup()->GetCount() : 1u;
    return std::max(uGroup, pxType->m_uMagazineCount);
}

unsigned int ZT_ActiveItem_Firearm::NextAmmoTypeIndex() const
{
    unsigned int const uCount = NumAmmoTypes();
    return uCount ? (m_uAmmoIndex + 1) % uCount : 0;
}

unsigned int ZT_ActiveItem_Firearm::PrevAmmoTypeIndex() const
{
    unsigned int const uCount = NumAmmoTypes();
    // Adding the count before subtracting keeps index 0 from wrapping below zero: with 3 kinds, 0
    // goes to 2.
    return uCount ? (m_uAmmoIndex + uCount - 1) % uCount : 0;
}

bool ZT_ActiveItem_Firearm::AmmoTypeAvailable(unsigned int uIndex) const
{
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    if (!pxType)
        return false;
    bool const bInInventory = m_rxItem.GetInventory().GetItemQuantity(pxType->AmmoTypeID(uIndex)) > 0;
    // A drilling has a magazine for each kind, so rounds already loaded there make the kind usable
    // even with none left in the inventory.
    if (IsDrilling())
        return bInInventory || GetMagazineRounds(int(uIndex)) > 0;
    return bInInventory;
}

// An index out of range is ignored and the present kind stays. The record and network readers rely
// on this check for the index they receive.
void ZT_ActiveItem_Firearm::ChangeAmmoType(unsigned int uIndex)
{
    if (uIndex < NumAmmoTypes())
        m_uAmmoIndex = uIndex;
}

// Does nothing for a weapon with a single kind or for an index out of range. A kind that is not
// available sends the weapon to usage mode 0 instead, after the spread modifiers have been reset.
void ZT_ActiveItem_Firearm::ProcessAmmoChange(unsigned int uIndex, bool bFlag)
{
    if (NumAmmoTypes() < 2 || uIndex >= NumAmmoTypes())
        return;
    ResetSpreadStanceSpeedModifiers();
    if (!AmmoTypeAvailable(uIndex))
    {
        m_rxItem.RequestUsageMode(0, false, false);
        return;
    }
    if (IsDrilling() && GetMagazineRounds(int(uIndex)) == 0 && m_rxItem.GetHolder() && m_rxItem.GetHolder()->IsClientSide())
        ZT_ActiveItem::Neighbours().RaiseHudNotification(m_rxItem, kuDrillingEmptyWarning);
    m_uPendingAmmoIndex = uIndex;
    m_bPendingAmmoFlag = bFlag;
    GenerateAmmoChangeInstance();
    // The instance's processing has changed the type; when the pool had no
    // instance to give, the type still changes here.
    ChangeAmmoType(uIndex);
}

// ---------------------------------------------------------------------------
// Timing

float ZT_ActiveItem_Firearm::ShotInterval() const
{
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    return pxType ? pxType->m_fSecondsPerShot : 1.0f;
}

// Both bounds can be drawn, and a maximum below the minimum gives the minimum. For 3 to 5 the span
// is 3, so a raw draw of 7 leaves remainder 1 and returns 4. The span is at least 1, so the modulo
// cannot divide by zero.
unsigned int ZT_ActiveItem_Firearm::DrawInRange(Tolva_RandomGenerator& rxGenerator, unsigned int uMin, unsigned int uMax)
{
    unsigned int const uHigh = std::max(uMin, uMax);
    // The span is counted in 64 bits: 0..0xFFFFFFFF holds 2^32 values.
    uint64_t const uSpan = uint64_t(uHigh) - uMin + 1;
    uint64_t const uDraw = (uint64_t(rxGenerator.Step()) << 32 | rxGenerator.Step()) % uSpan;
    return uMin + unsigned(uDraw);
}

// Called by the master on entering a fire state. The limit decides when a burst weapon stops in
// GetNextState and when DelayAfterShots begins to ask for a pause.
unsigned int ZT_ActiveItem_Firearm::DrawBurstLimit()
{
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    if (pxType && pxType->HasFlag(SW_BURST))
        return DrawInRange(m_xGenerator, pxType->m_uMinimumBurst, pxType->m_uMaximumBurst);
    return IsAutomatic() ? kuAutomaticBurst : 1u;
}

// Says how many shots to fire now, counting from the start of the state instead of from the last
// update, so a slow frame catches up. At 0.25 s with a 0.1 s interval, 3 shots should have left,
// the first at time 0; if 1 has, 2 are due. A weapon that is not automatic gets one shot per
// state.
unsigned int ZT_ActiveItem_Firearm::ShotsDue(float fTimeInState, bool bFireRequested) const
{
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    // The animation sets the pace here, at most one shot per call. The magazine is not checked in
    // this branch; ExecuteShotMaster has done so before calling.
    if (pxType && pxType->HasFlag(SW_SHOTS_FOLLOW_ANIMATION))
        return m_uShotsThisState < m_uAnimationShots ? 1u : 0u;
    unsigned int uDue = 0;
    if (!IsAutomatic())
        uDue = m_uShotsThisState == 0 ? 1u : 0u;
    else if (!m_bBurstCancel && ((pxType && pxType->HasFlag(SW_BURST)) || bFireRequested))
    {
        float const fInterval = pxType ? pxType->m_fSecondsPerShot : 1.0f;
        float const fIntervals = std::floor(std::max(fTimeInState, 0.0f) / fInterval + ZT_ActiveItem_Firearm_Local::kfIntervalSlack);
        double const dTotal = double(fIntervals) + 1.0;
        // The total is kept as a double and capped, because a very short interval could give more
        // than an unsigned can hold, and converting such a value is undefined.
        uDue = dTotal > double(m_uShotsThisState) ? unsigned(std::min(dTotal - m_uShotsThisState, 4294967295.0)) : 0u;
    }
    if (!NeedsNoAmmo())
        uDue = std::min(uDue, GetMagazineRounds(-1));
    return uDue;
}

// Zero means that no pause is requested. A weapon that is not automatic waits out the rest of its
// interval, 0.4 s when 0.1 s of 0.5 s have passed. An automatic one waits a random time between
// its two burst values once the limit is reached or the burst cancelled.
float ZT_ActiveItem_Firearm::DelayAfterShots(float fTimeInState)
{
    if (GetMagazineRounds(-1) == 0)
        return 0.0f;
    bool const bAutomatic = IsAutomatic();
    if (bAutomatic && m_uShotsThisState < m_uBurstLimit && !m_bBurstCancel)
        return 0.0f;
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    if (!bAutomatic)
        return std::max((pxType ? pxType->m_fSecondsPerShot : 1.0f) - fTimeInState, 0.0f);
    if (!pxType)
        return 0.0f;
    float const fLow = std::min(pxType->Get(ZT_ActiveType_Firearm::F_BURST_A), pxType->Get(ZT_ActiveType_Firearm::F_BURST_B));
    float const fHigh = std::max(pxType->Get(ZT_ActiveType_Firearm::F_BURST_A), pxType->Get(ZT_ActiveType_Firearm::F_BURST_B));
    return fLow + (fHigh - fLow) * m_xGenerator.GetUnitFloat();
}

// For round-by-round loading uRoundsDue is a running total, so 3 due with 1 loaded gives 1 round
// less than the total, 2. Otherwise any due value above zero asks for the whole gap: size 8 with 5
// loaded gives 3, or 8 if the clip is being thrown.
unsigned int ZT_ActiveItem_Firearm::CalculateRoundsToReload(unsigned int uRoundsDue) const
{
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    if (!pxType)
        return 0;
    unsigned int uRounds = 0;
    if (pxType->ReloadRoundByRound(true))
        uRounds = uRoundsDue > m_uShotsThisState ? uRoundsDue - m_uShotsThisState : 0;
    else if (uRoundsDue)
    {
        unsigned int const uIn = m_bThrowClip ? 0 : GetMagazineRounds(-1);
        uRounds = pxType->m_uMagazineSize > uIn ? pxType->m_uMagazineSize - uIn : 0;
    }
    if (m_rxItem.IsPlayerOwned())
        uRounds = std::min(uRounds, AmmoInInventory());
    return uRounds;
}

bool ZT_ActiveItem_Firearm::ShouldThrowClip() const
{
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    if (!pxType || !m_rxItem.IsPlayerOwned() || pxType->HasFlag(SW_KEEP_CLIP) ||
        !ZT_Settings::GetDifficulty().GetOptionDifficultyAsBool(ZT_DIFFICULTY_OPTION_THROW_CLIP))
        return false;
    // The reload adds to m_uShotsThisState before calling this. Loading round by round, only the
    // first round may throw the clip; a later one would discard the rounds just loaded.
    return pxType->ReloadRoundByRound(true) ? m_uShotsThisState == 1 : m_uShotsThisState >= 1;
}

// ---------------------------------------------------------------------------
// States

void ZT_ActiveItem_Firearm::EnterState(int iState)
{
    switch (iState)
    {
    case ZT_ITEMSTATE_FIRE:
    case ZT_ITEMSTATE_FIRE_ADJUSTED:
        // Both counters restart together, since they are compared with each other and the reload
        // uses them as well.
        m_uShotsThisState = 0;
        m_uAnimationShots = 0;
        m_bLastRound = GetMagazineRounds(-1) < 2;
        m_bBurstCancel = false;
        m_rxItem.SetFlag(ZT_ActiveItem::FLAG_CYCLIC_ALTERNATIVE, false);
        // The limit can be random, so only the master draws it.
        if (m_rxItem.IsMaster())
            m_uBurstLimit = DrawBurstLimit();
        if (m_rxItem.IsMaster() && !m_rxItem.IsPlayerOwned())
            StartAISpread();
        break;
    case ZT_ITEMSTATE_FIRE_EXIT:
        // Each pass through FIRE_EXIT moves the chamber one step towards kuChambered; the
        // ANIM_CHAMBER flag sets it there directly.
        if (m_ucChamberState < kuChambered)
            ++m_ucChamberState;
        break;
    case ZT_ITEMSTATE_RELOAD:
        m_uShotsThisState = 0;
        m_uAnimationShots = 0;
        m_bLoadedBatch = false;
        m_bReloadFromEmpty = GetMagazineRounds(0) == 0;
        m_rxItem.SetFlag(ZT_ActiveItem::FLAG_CYCLIC_ALTERNATIVE, false);
        // An arc still on show would otherwise stay up during the reload. This drops it without a
        // fade.
        m_rxItem.RequestArcState(ZT_ActiveItem::ZT_ARCSTATE_NONE);
        break;
    default:
        break;
    }
}

void ZT_ActiveItem_Firearm::ExitState(int iState)
{
    // A reload cut at 5 s completes at once.
    if (iState == ZT_ITEMSTATE_RELOAD && m_rxItem.IsMaster() && m_rxItem.GetTimeInState() > kfReloadCut)
        BinkReload();
    // Reset on leaving too, so a state that follows does not take the old count for its own.
    if (ZT_ActiveItem_Firearm_Local::IsFire(iState) || iState == ZT_ITEMSTATE_RELOAD)
        m_uShotsThisState = 0;
    // A drilling goes back to the usage mode it was in before its reload.
    if (iState == ZT_ITEMSTATE_RELOAD_EXIT && m_rxItem.IsMaster() && IsDrilling())
        m_rxItem.RequestUsageMode(m_rxItem.GetSavedUsageMode(), false, false);
}

void ZT_ActiveItem_Firearm::ExecuteState(int iState)
{
    // A shot leaves along the arc last shown, which then fades.
    if (ZT_ActiveItem_Firearm_Local::IsFire(iState))
        m_rxItem.RequestArcState(ZT_ActiveItem::ZT_ARCSTATE_RELEASE);
    if (!m_rxItem.IsMaster())
    {
        if (ZT_ActiveItem_Firearm_Local::IsFire(iState))
            ExecuteShotSlave();
        else if (iState == ZT_ITEMSTATE_RELOAD)
            ExecuteReloadSlave();
        return;
    }
    if (ZT_ActiveItem_Firearm_Local::IsFire(iState))
        ExecuteShotMaster();
    else if (iState == ZT_ITEMSTATE_RELOAD)
        ExecuteReloadMaster();
}

// Fires one shot by one of two routes. Projectile ammunition launches an object for each pellet;
// other ammunition is traced through a ballistics model and handed to the holder's node handler.
// Either way one round is used however many pellets fly, and the shot counter shows whether it has
// already been taken.
void ZT_ActiveItem_Firearm::FireShot()
{
    ZT_ActiveItem_Holder const* pxHolder = m_rxItem.GetHolder();
    if (FiresProjectiles())
    {
        // Each launch's instance takes its round when it is processed; when
        // none did, the shot takes it itself.
        unsigned int const uShotsBefore = m_uShotsThisState;
        for (unsigned int uPellet = 0, uPellets = PelletCount(); uPellet < uPellets; ++uPellet)
            SetupAndLaunchProjectile();
        if (m_uShotsThisState == uShotsBefore)
            UseUpAmmo(1);
        return;
    }
    ZT_Ballistics_NodeHandler* pxHandler = pxHolder ? pxHolder->GetBulletNodeHandler() : nullptr;
    bool const bIsPlayer = m_rxItem.IsPlayerOwned();
    unsigned int const uPellets = PelletCount();
    bool const bPellets = HasSwitch(SW_PELLETS);
    if (bPellets && bIsPlayer && !IsAimed())
        IncreaseSpreadFromShot();
    unsigned int const uShotsBefore = m_uShotsThisState;
    bool const bExplosive = FiresExplosiveAmmo();
    ZT_Ballistics_BulletNodeHandler* const pxBullets = pxHandler ? pxHandler->AsBulletNodeHandler() : nullptr;
    std::unique_ptr<ZT_Ballistics_Model> pxNested;
    // A shot can start while another is still being handled, for example when its effects fire
    // this weapon again. The inner shot gets a model of its own, because reusing the shared one
    // would overwrite the path the outer shot is still reading.
    bool const bNested = m_bShotModelBusy;
    if (bNested)
        pxNested = std::make_unique<ZT_Ballistics_Model>();
    else if (!m_pxShotModel)
        m_pxShotModel = std::make_unique<ZT_Ballistics_Model>();
    ZT_Ballistics_Model& xModel = bNested ? *pxNested : *m_pxShotModel;
    m_bShotModelBusy = true;
    for (unsigned int uPellet = 0; uPellet < uPellets; ++uPellet)
    {
        // A handler is only obtained through a holder, so pxHolder is valid here although it is
        // not tested again.
        if (pxBullets)
            pxBullets->SetupShot(m_rxItem, bIsPlayer, bExplosive, uPellet == 0,
                                 static_cast<ZT_EAIMINGSTATE>(pxHolder->GetRequestedAimingState()));
        // A pellet that cannot be set up is skipped, but the shot still uses its round below.
        if (!InitShotModel(xModel, pxHandler, bIsPlayer, true, 0.0f))
            continue;
        xModel.ModelCorrectedShot();
        if (pxHandler)
            pxHandler->CompleteShot(xModel);
        if (ZT_ActiveItem_Percept* pxPercept = m_rxItem.GetPercept())
        {
            ZT_ActiveType_Firearm const* pxType = GetFirearmType();
            pxPercept->DisplayShot(xModel, pxType ? pxType->AmmoType(m_uAmmoIndex) : nullptr, AmmoInCurrentMagazine() == 0);
        }
    }
    // A nested shot leaves the flag set for the outer one, and only the outermost shot clears it.
    m_bShotModelBusy = bNested;
    // Placed after the loop, so this growth counts once per shot and not once per pellet.
    if (bPellets)
        IncreaseSpreadFromShot();
    // The shot's gunshot instance takes the round when it is processed here
    // (a server handler); when none did, the shot takes it itself.
    if (m_uShotsThisState == uShotsBefore)
        UseUpAmmo(1);
    if (pxHolder && pxHolder->IsOwnerLocalPlayer())
        ProcessRecoilShot();
}

Tolva_Vector_3 ZT_ActiveItem_Firearm::OffsetBySpread(Tolva_Vector_3 const& rxDirection)
{
    // The cone of the effective spread, a point drawn uniformly in the disc
    // (each try's pair under one take of the generator).
    float fU = 0.0f, fV = 0.0f;
    // Points are drawn in a square and those outside the unit circle are thrown away, which keeps
    // the density even across the disc. The draws 0.9 and 0.9 map to 0.8 and 0.8, whose squares
    // add up to 1.28, so they are drawn again. About 79 percent of tries succeed.
    do
    {
        float afPair[2];
        m_xGenerator.GetUnitFloats(afPair, 2);
        fU = afPair[0] * 2.0f - 1.0f;
        fV = afPair[1] * 2.0f - 1.0f;
    } while (fU * fU + fV * fV > 1.0f);
    return ZT_Maths::OffsetDirectionInCone(rxDirection, Tolva_Vector_2(fU, fV), m_fEffectiveSpread);
}

// Depends on the ammunition in use, so one weapon can change between launched projectiles and
// traced bullets.
bool ZT_ActiveItem_Firearm::FiresProjectiles() const
{
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    ZT_AmmoType const* pxAmmo = pxType ? pxType->AmmoType(m_uAmmoIndex) : nullptr;
    return pxAmmo && pxAmmo->Supports(ZT_AmmoType::SUPPORTS_PROJECTILES);
}

bool ZT_ActiveItem_Firearm::FiresExplosiveAmmo() const
{
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    ZT_AmmoType const* pxAmmo = pxType ? pxType->AmmoType(m_uAmmoIndex) : nullptr;
    return pxAmmo && pxAmmo->GetKind() == ZT_AmmoType::kiKindExplosive;
}

// Traces a shot on a local model without taking a round or completing it on the handler. It still
// draws from the item's generator, so calling it changes the random values of later shots. False
// means the shot could not be set up.
bool ZT_ActiveItem_Firearm::ModelShot(ZT_Ballistics_NodeHandler* pxHandler, float fRangeOverride)
{
    ZT_Ballistics_Model xModel;
    if (!InitShotModel(xModel, pxHandler, m_rxItem.IsPlayerOwned(), true, fRangeOverride))
        return false;
    xModel.ModelCorrectedShot();
    return true;
}

float ZT_ActiveItem_Firearm::BulletFall(ZT_ActiveType_Firearm const& rxType, ZT_AmmoType const& rxAmmo)
{
    return rxType.Get(ZT_ActiveType_Firearm::F_GRAVITY_MULTIPLIER) * rxAmmo.GetModifier(ZT_AmmoType::MODIFIER_GRAVITY);
}

// Gathers everything the model needs from the type, the ammunition and the holder. Returns false
// before drawing any random number if one of the three is absent.
bool ZT_ActiveItem_Firearm::InitShotModel(ZT_Ballistics_Model& rxModel, ZT_Ballistics_NodeHandler* pxHandler, bool bIsPlayer,
                                          bool bIsActor, float fRangeOverride)
{
    using namespace ZT_ActiveItem_Firearm_Local;
    using F = ZT_ActiveType_Firearm;
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    ZT_ActiveItem_Holder const* pxHolder = m_rxItem.GetHolder();
    ZT_AmmoType const* pxAmmo = pxType ? pxType->AmmoType(m_uAmmoIndex) : nullptr;
    if (!pxType || !pxHolder || !pxAmmo)
        return false;
    // Placeholder origins far below the world, as y points down, for a holder that does not supply
    // its own.
    Tolva_Vector_3 xShotOrigin(0.0f, 10000.0f, 0.0f);
    Tolva_Vector_3 xPathOrigin(0.0f, 10000.0f, 0.0f);
    // Straight up (the world's y axis points down) until the holder says
    // otherwise: a holder without a muzzle to ask leaves it.
    Tolva_Vector_3 xDirection(0.0f, -1.0f, 0.0f);
    unsigned int const uAiming = pxHolder->GetRequestedAimingState();
    bool const bFromCamera = bIsPlayer && (uAiming == kuAimingDownSights || uAiming == kuAimingScoped);
    pxHolder->GetShotAndPathOriginsAndOrientations(pxType->GetHash(F::H_MARKER_BULLET_FIRE), bIsActor ? kuEyesMarker : 0u,
                                                   xShotOrigin, xPathOrigin, xDirection, bFromCamera);
    bool const bRangeAngle = TakesRangeAngle(bIsPlayer);
    // A player's shot that takes the range angle is raised by it and gets no spread, but only once
    // m_fNoAimTime has run out. Other shots are scattered and not raised.
    if (bRangeAngle && m_fNoAimTime <= 0.0f)
        xDirection = RaisePitch(xDirection, ZT_ActiveItem::Neighbours().RangeAdjustmentAngle(m_rxItem));
    else
    {
        xDirection = OffsetBySpread(xDirection);
    }
    float fPower = 0.0f;
    if (pxAmmo->Supports(ZT_AmmoType::SUPPORTS_PENETRATION))
    {
        // The two values may be stored in either order. Ammunition that cannot penetrate keeps
        // power 0 and uses no random draw.
        float const fLow = std::min(pxType->Get(F::F_PENETRATION_MIN), pxType->Get(F::F_PENETRATION_MAX));
        float const fHigh = std::max(pxType->Get(F::F_PENETRATION_MIN), pxType->Get(F::F_PENETRATION_MAX));
        fPower = fLow + (fHigh - fLow) * m_xGenerator.GetUnitFloat();
    }
    // An override replaces the ammunition's range modifier as well as the weapon's range; zero or
    // less means no override.
    float const fRange = fRangeOverride > 0.0f ? fRangeOverride
                                               : pxType->Get(F::F_RANGE_MAX) * pxAmmo->GetModifier(ZT_AmmoType::MODIFIER_RANGE);
    unsigned char const ucNodes = !bIsPlayer ? kucAINodeLimit : (bRangeAngle ? kucPlayerNodeLimit : pxType->m_ucNodeLimit);
    // Gravity and wind bend only players' shots, whatever the ammunition supports.
    return rxModel.InitShot(pxHandler, pxHolder->GetOwnerGuid(), xDirection, xShotOrigin, xPathOrigin,
                            pxAmmo->Supports(ZT_AmmoType::SUPPORTS_BALLISTICS),
                            bIsPlayer && pxAmmo->Supports(ZT_AmmoType::SUPPORTS_GRAVITY),
                            bIsPlayer && pxAmmo->Supports(ZT_AmmoType::SUPPORTS_WIND),
                            pxAmmo->Supports(ZT_AmmoType::SUPPORTS_RICOCHET), bIsPlayer || pxType->HasFlag(1u << 26),
                            pxType->Get(F::F_MUZZLE_VELOCITY) * pxAmmo->GetModifier(ZT_AmmoType::MODIFIER_MUZZLE_VELOCITY),
                            fRange, fPower * pxAmmo->GetModifier(ZT_AmmoType::MODIFIER_PENETRATION), pxType->GetCurve(0),
                            -BulletFall(*pxType, *pxAmmo), // the model's gravity is along the world's up
                            pxAmmo->GetModifier(ZT_AmmoType::MODIFIER_WIND), pxType->Get(F::F_CLOSE_RANGE), ucNodes);
}

void ZT_ActiveItem_Firearm::ThreadedHoldWork()
{
    // A launcher previews its arc while aimed (an off-hand one always).
    constexpr unsigned int kuAimingState = 2;
    ZT_ItemType const* pxItemType = m_rxItem.GetItemType();
    ZT_ActiveItem_Holder const* pxHolder = m_rxItem.GetHolder();
    bool const bLauncher = pxItemType && pxItemType->GetCategory() == ZT_ITEMCATEGORY_PROJECTILE_LAUNCHER;
    bool const bAimed = m_rxItem.IsOffHandType() || (pxHolder && pxHolder->GetRequestedAimingState() == kuAimingState);
    // Asked on every hold update; RequestArcState ignores START while the arc is tracking, and the
    // first update without aim requests NONE.
    m_rxItem.RequestArcState(bLauncher && bAimed ? ZT_ActiveItem::ZT_ARCSTATE_START : ZT_ActiveItem::ZT_ARCSTATE_NONE);
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    if (!pxType || !m_rxItem.IsPlayerOwned() || !m_rxItem.IsMaster())
        return;
    bool const bAutomaticReload = ZT_ActiveItem::Neighbours().AutomaticReloadOn();
    if (IsDrilling())
    {
        ZT_Inventory const& rxInventory = m_rxItem.GetInventory();
        bool const bAmmo = rxInventory.GetItemQuantity(pxType->AmmoTypeID(0)) > 0 || rxInventory.GetItemQuantity(pxType->AmmoTypeID(1)) > 0;
        // A drilling reloads by itself only when both magazines are empty. If just the current one
        // is, the next usage mode is requested instead.
        if (m_auRounds[0] == 0 && m_auRounds[1] == 0)
        {
            if (bAmmo && bAutomaticReload)
                m_rxItem.RequestState(ZT_ITEMSTATE_RELOAD, 0.0f);
        }
        else if (GetMagazineRounds(-1) == 0)
            m_rxItem.RequestUsageMode(m_rxItem.NextUsageModeIndex(), false, false);
        return;
    }
    if (GetMagazineRounds(-1) == 0 && !NeedsNoAmmo() && AmmoInInventory() > 0 && bAutomaticReload)
        m_rxItem.RequestState(ZT_ITEMSTATE_RELOAD, 0.0f);
}

// Fires the shots that are due, then asks for the pause or the state that follows. An empty
// magazine ends it at the top, except for a weapon that needs no ammunition.
void ZT_ActiveItem_Firearm::ExecuteShotMaster()
{
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    if (!pxType || (GetMagazineRounds(-1) == 0 && !NeedsNoAmmo()))
        return;
    int const iRequested = m_rxItem.GetRequestedState();
    float const fTime = m_rxItem.GetTimeInState();
    unsigned int const uDue = ShotsDue(fTime, ZT_ActiveItem_Firearm_Local::IsFire(iRequested));
    if (uDue)
    {
        // The flag alternates between shots. For a player it follows the rounds missing from the
        // magazine, so 5 left of 8 gives 3, which is odd and sets it. For other owners it follows
        // the intervals elapsed, as they may reload differently.
        unsigned int const uParity = m_rxItem.IsPlayerOwned()
                                         ? (pxType->m_uMagazineSize - std::min(pxType->m_uMagazineSize, GetMagazineRounds(-1)))
                                         : unsigned(std::floor(fTime / pxType->m_fSecondsPerShot));
        m_rxItem.SetFlag(ZT_ActiveItem::FLAG_CYCLIC_ALTERNATIVE, (uParity & 1u) != 0);
    }
    for (unsigned int u = 0; u < uDue; ++u)
    {
        FireShot();
        if (pxType->HasFlag(SW_NEXT_USAGE_MODE_PER_SHOT))
        {
            // The switch is handled at once, so the next shot of this loop already uses the new
            // mode. The type pointer belongs to the old mode and has to be read again.
            m_rxItem.RequestUsageMode(m_rxItem.NextUsageModeIndex(), true, false);
            m_rxItem.HandleUsageModeSwitch();
            pxType = GetFirearmType();
            if (!pxType)
                return;
        }
    }
    if (NeedsNoAmmo())
    {
        m_rxItem.RequestState(ZT_ITEMSTATE_STOWED, 0.0f);
        return;
    }
    // A drilling returns to hold after its shots even with no delay; other weapons ask for hold
    // only when there is something to wait for.
    float const fDelay = DelayAfterShots(fTime);
    if (IsDrilling() || fDelay > 0.0f)
        m_rxItem.RequestState(ZT_ITEMSTATE_HOLD, fDelay);
}

void ZT_ActiveItem_Firearm::EndReload()
{
    ZT_ActiveType const* pxActive = m_rxItem.CurrentActiveType();
    bool const bOffHand = pxActive && (pxActive->GetHandFlags() & ZT_ActiveType::HAND_OFF_HAND) != 0;
    m_rxItem.RequestState(bOffHand ? ZT_ITEMSTATE_STOWED : ZT_ITEMSTATE_HOLD, 0.0f);
}

bool ZT_ActiveItem_Firearm::IsDrilling() const
{
    unsigned int const uTypeID = m_rxItem.GetTypeID();
    return uTypeID == ZT_ActiveItem::kuDrillingA || uTypeID == ZT_ActiveItem::kuDrillingB;
}

// Each magazine of a drilling draws on its own ammunition, so its index picks the kind. A kind
// with id 0 has no reserve, and owners other than players have no limit.
unsigned int ZT_ActiveItem_Firearm::DrillingReserve(ZT_ActiveType_Firearm const& rxType, unsigned int uMagazine) const
{
    unsigned int const uAmmo = rxType.AmmoTypeID(uMagazine);
    if (!uAmmo)
        return 0;
    return m_rxItem.IsPlayerOwned() ? m_rxItem.GetInventory().GetItemQuantity(uAmmo) : 0xFFFFFFFFu;
}

bool ZT_ActiveItem_Firearm::DrillingMagazineCanLoad(ZT_ActiveType_Firearm const& rxType) const
{
    for (unsigned int uMagazine = 0; uMagazine < kuMagazines; ++uMagazine)
        if (m_auRounds[uMagazine] < rxType.m_uMagazineSize && DrillingReserve(rxType, uMagazine) > 0)
            return true;
    return false;
}

void ZT_ActiveItem_Firearm::LoadDrillingRounds(ZT_ActiveType_Firearm const& rxType)
{
    unsigned int const uCapacity = rxType.m_uMagazineSize;
    auto const load = [this, &rxType](unsigned int uMagazine, unsigned int uRounds) {
        if (uRounds && m_rxItem.IsPlayerOwned())
            m_rxItem.GetInventory().DoRemoveItem(true, rxType.AmmoTypeID(uMagazine), uRounds, ZT_INVENTORY_DROP_NONE, 0, 0,
                                                 Tolva_Vector_3(), 0.0f, false, true);
        m_auRounds[uMagazine] += uRounds;
    };
    if (rxType.ReloadRoundByRound(true))
    {
        // One round goes in per call, to the current magazine first and then the other.
        // Subtracting from 1 finds the other one only because there are two.
        unsigned int const uFirst = GetCurrentMagazine() < kuMagazines ? GetCurrentMagazine() : 0;
        for (unsigned int uMagazine : {uFirst, 1u - uFirst})
            if (m_auRounds[uMagazine] < uCapacity && DrillingReserve(rxType, uMagazine) > 0)
            {
                load(uMagazine, 1);
                return;
            }
        return;
    }
    // Loading in one go fills both magazines from their own reserves. With size 2, rounds 1 and 0
    // and reserves 5 and 1, each magazine takes 1.
    for (unsigned int uMagazine = 0; uMagazine < kuMagazines; ++uMagazine)
        if (m_auRounds[uMagazine] < uCapacity)
            load(uMagazine, std::min(uCapacity - m_auRounds[uMagazine], DrillingReserve(rxType, uMagazine)));
}

// Returns true for a drilling even if nothing was loaded, which tells ExecuteReloadMaster to skip
// the ordinary reload.
bool ZT_ActiveItem_Firearm::ExecuteDrillingReloadMaster(ZT_ActiveType_Firearm const& rxType)
{
    if (!IsDrilling())
        return false;
    if (m_auRounds[0] >= rxType.m_uMagazineSize && m_auRounds[1] >= rxType.m_uMagazineSize)
        EndReload();
    else if (m_uAnimationShots > m_uShotsThisState)
    {
        m_rxItem.SetFlag(ZT_ActiveItem::FLAG_CYCLIC_ALTERNATIVE, ((m_uAnimationShots - m_uShotsThisState) & 1u) != 0);
        // Brought level with the animation count, so the events seen so far do not trigger another
        // load.
        m_uShotsThisState = m_uAnimationShots;
        GenerateReloadInstance();
        LoadDrillingRounds(rxType);
    }
    return true;
}

// Loads whatever is due at this moment and requests the end of the reload when the magazine is
// full. The request is not the last word: GetNextState decides whether the state is really left.
void ZT_ActiveItem_Firearm::ExecuteReloadMaster()
{
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    if (!pxType)
        return;
    unsigned int const uCapacity = pxType->m_uMagazineSize;
    float const fTime = m_rxItem.GetTimeInState();
    bool const bRoundByRound = pxType->ReloadRoundByRound(true);
    bool const bDrilling = ExecuteDrillingReloadMaster(*pxType);
    if (!bDrilling && GetMagazineRounds(-1) >= uCapacity)
        EndReload();
    else if (!bDrilling)
    {
        float const fPerRound = pxType->Get(ZT_ActiveType_Firearm::F_RELOAD_TIME);
        unsigned int uDue = m_uAnimationShots;
        // With 0.6 s per round, 3 rounds are due after 2 s. The result is capped before conversion
        // so a tiny reload time cannot overflow, and a time of zero or less makes one due at once.
        if (!pxType->HasFlag(SW_RELOAD_FOLLOWS_ANIMATION))
            uDue = fPerRound > 0.0f ? unsigned(std::min(std::floor(fTime / fPerRound), 65535.0f)) : 1u;
        unsigned int const uLoad = CalculateRoundsToReload(uDue);
        // With nothing to load, a round-by-round reload that is not full simply waits. A batch
        // reload may request hold before its load is due, yet GetNextState stays in RELOAD while
        // nothing is loaded and there is room and reserve.
        if (uLoad)
        {
            if (bRoundByRound || !m_bLoadedBatch)
            {
                m_bLoadedBatch = true;
                // Must come before ShouldThrowClip, which reads this count to recognise the first
                // load.
                m_uShotsThisState += uLoad;
                // The reload's item instance carries throw-clip; until its
                // processing moves them, the rounds move from the reserve
                // into the magazine here.
                m_bThrowClip = ShouldThrowClip();
                GenerateReloadInstance();
                LoadRounds(uLoad);
            }
        }
        else if (!(bRoundByRound && GetMagazineRounds(-1) < uCapacity))
            EndReload();
    }
    ZT_ActiveItem_Holder const* pxHolder = m_rxItem.GetHolder();
    if (m_uShotsThisState == 0 && pxHolder && pxHolder->GetMinLayerProgress() > kfLayerDoneProgress &&
        GetMagazineRounds(-1) != uCapacity)
    {
        // The reload animation ended without a load event.
        SetMagazineRounds(-1, uCapacity / 2);
        // Counting the rounds as loaded keeps this fallback from running again on the next update:
        // a size of 8 gives 4, which is no longer 0.
        m_uShotsThisState = uCapacity / 2;
    }
    if (fTime > kfReloadCut)
        BinkReload();
}

// Returns the next state and sets riExit to how the current one may be left. It changes nothing in
// the item, so the work tied to a state belongs in EnterState, ExecuteState and ExitState.
int ZT_ActiveItem_Firearm::GetNextState(int iState, int iRequested, int& riExit) const
{
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    if (!pxType)
        return ZT_ActiveItem_Part::GetNextState(iState, iRequested, riExit);
    bool const bRounds = GetMagazineRounds(-1) > 0;
    bool const bUnchamberedBolt = GetFireMode() == ZT_ActiveType_Firearm::ACTION_BOLT && !IsRoundChambered();
    ZT_ActiveType const* pxActive = m_rxItem.CurrentActiveType();
    bool const bOffHand = pxActive && (pxActive->GetHandFlags() & ZT_ActiveType::HAND_OFF_HAND) != 0;
    int const iRest = bOffHand ? ZT_ITEMSTATE_STOWED : ZT_ITEMSTATE_HOLD;
    int const iReload = pxType->HasFlag(SW_RELOAD_ENTER) ? ZT_ITEMSTATE_RELOAD_ENTER : ZT_ITEMSTATE_RELOAD;
    // The range tests on states depend on the enum keeping the enter, main and exit values of fire
    // and reload next to each other.
    bool const bFireRequested = iRequested >= ZT_ITEMSTATE_FIRE_ENTER && iRequested <= ZT_ITEMSTATE_FIRE_EXIT;
    switch (iState)
    {
    case ZT_ITEMSTATE_HOLD:
    case ZT_ITEMSTATE_EQUIP:
        riExit = ZT_ActiveItem::ZT_ITEMEXIT_IMMEDIATE;
        if (iRequested == ZT_ITEMSTATE_EQUIP || iRequested == ZT_ITEMSTATE_HOLD)
            return bUnchamberedBolt ? ZT_ITEMSTATE_FIRE_EXIT : ZT_ITEMSTATE_HOLD;
        // An adjusted shot skips the checks for rounds, chamber, held trigger and cover. With an
        // empty magazine ExecuteShotMaster still fires nothing.
        if (iRequested == ZT_ITEMSTATE_FIRE_ADJUSTED)
            return ZT_ITEMSTATE_FIRE_ADJUSTED;
        if (bFireRequested && iRequested != ZT_ITEMSTATE_FIRE_ADJUSTED && (bRounds || NeedsNoAmmo()))
        {
            if (bUnchamberedBolt)
                return ZT_ITEMSTATE_FIRE_EXIT;
            // A player fires a fire-while-held type only with fire held,
            // and nothing from cover without emerging.
            ZT_ActiveItem_Holder const* pxHolder = m_rxItem.GetHolder();
            if (m_rxItem.IsPlayerOwned() && pxHolder &&
                ((HasSwitch(SW_FIRE_ONLY_WHILE_HELD) && !pxHolder->IsFireHeld()) || pxHolder->IsOwnerInCoverWithoutEmerging()))
                return ZT_ITEMSTATE_HOLD;
            return pxType->HasFlag(SW_FIRE_ENTER) ? ZT_ITEMSTATE_FIRE_ENTER : ZT_ITEMSTATE_FIRE;
        }
        // A fire request that gets here found no rounds, so it is treated as a wish to reload. For
        // a player that is passed to CanReload as the automatic case, unlike an explicit reload
        // request.
        if (bFireRequested || (iRequested >= ZT_ITEMSTATE_RELOAD_ENTER && iRequested <= ZT_ITEMSTATE_RELOAD_EXIT))
        {
            bool const bOnlyIfAutomatic = bFireRequested && m_rxItem.IsPlayerOwned();
            if (m_rxItem.CanReload(bOnlyIfAutomatic))
                return iReload;
            return ZT_ITEMSTATE_HOLD;
        }
        return ZT_ActiveItem_Part::GetNextState(iState, iRequested, riExit);
    case ZT_ITEMSTATE_FIRE_ENTER:
        riExit = ZT_ActiveItem::ZT_ITEMEXIT_ANIMATION;
        return ZT_ITEMSTATE_FIRE;
    case ZT_ITEMSTATE_FIRE:
    case ZT_ITEMSTATE_FIRE_ADJUSTED:
        riExit = ZT_ActiveItem::ZT_ITEMEXIT_ANIMATION;
        if (IsAutomatic())
        {
            // A burst lasts until its drawn limit whether or not fire is still requested; other
            // automatic fire lasts as long as the request. Both stop on an empty magazine or a
            // cancelled burst.
            bool const bMore = !m_bBurstCancel && (pxType->HasFlag(SW_BURST) ? m_uShotsThisState < m_uBurstLimit : bFireRequested);
            if (bRounds && bMore)
                return iState;
            return pxType->HasFlag(SW_FIRE_EXIT) ? ZT_ITEMSTATE_FIRE_EXIT : ZT_ITEMSTATE_HOLD;
        }
        // After the last round FIRE_EXIT is skipped, so a bolt action stays unchambered.
        return pxType->HasFlag(SW_FIRE_EXIT) && bRounds ? ZT_ITEMSTATE_FIRE_EXIT : ZT_ITEMSTATE_HOLD;
    case ZT_ITEMSTATE_FIRE_EXIT:
        if (bFireRequested)
            riExit = m_rxItem.GetTimedRequestTime() >= 0.0f ? ZT_ActiveItem::ZT_ITEMEXIT_ANIMATION : ZT_ActiveItem::ZT_ITEMEXIT_IMMEDIATE;
        else
        {
            riExit = ZT_ActiveItem::ZT_ITEMEXIT_ANIMATION;
            if (iRequested >= ZT_ITEMSTATE_RELOAD_ENTER && iRequested <= ZT_ITEMSTATE_RELOAD_EXIT)
                return iReload;
        }
        // Checked after the request, so an empty weapon that can reload does so even while fire is
        // asked for.
        if (!bRounds && m_rxItem.CanReload(true))
            return iReload;
        return iRest;
    case ZT_ITEMSTATE_RELOAD_ENTER:
        riExit = ZT_ActiveItem::ZT_ITEMEXIT_ANIMATION;
        return ZT_ITEMSTATE_RELOAD;
    case ZT_ITEMSTATE_RELOAD:
    {
        // Uses the same limit as ExecuteReloadMaster and ExitState, which complete the reload, so
        // the state ends even if its animation does not.
        if (m_rxItem.GetTimeInState() > kfReloadCut)
        {
            riExit = ZT_ActiveItem::ZT_ITEMEXIT_IMMEDIATE;
            return ZT_ITEMSTATE_HOLD;
        }
        bool const bReloadRequested = iRequested == ZT_ITEMSTATE_RELOAD || iRequested == ZT_ITEMSTATE_RELOAD_ENTER;
        // A reload that has loaded nothing goes on even if something else is requested, as long as
        // there is room and reserve. A request to stow is the exception and ends it. After the
        // first load, only a reload request continues it.
        bool const bNothingLoaded = m_uShotsThisState == 0;
        bool const bRoom = IsDrilling() ? DrillingMagazineCanLoad(*pxType)
                                        : GetMagazineRounds(-1) < pxType->m_uMagazineSize && AmmoInInventory() > 0;
        bool const bContinue = (bReloadRequested || bNothingLoaded) && bRoom;
        if (bContinue && !(iRequested == ZT_ITEMSTATE_STOWED && bNothingLoaded))
        {
            riExit = ZT_ActiveItem::ZT_ITEMEXIT_UNCONDITIONAL;
            return ZT_ITEMSTATE_RELOAD;
        }
        riExit = pxType->HasFlag(SW_RELOAD_FOLLOWS_ANIMATION) ? ZT_ActiveItem::ZT_ITEMEXIT_ANIMATION : ZT_ActiveItem::ZT_ITEMEXIT_IMMEDIATE;
        return pxType->HasFlag(SW_RELOAD_EXIT) ? ZT_ITEMSTATE_RELOAD_EXIT : iRest;
    }
    case ZT_ITEMSTATE_RELOAD_EXIT:
        riExit = pxType->HasFlag(SW_RELOAD_FOLLOWS_ANIMATION) ? ZT_ActiveItem::ZT_ITEMEXIT_ANIMATION : ZT_ActiveItem::ZT_ITEMEXIT_IMMEDIATE;
        return iRest;
    default:
        return ZT_ActiveItem_Part::GetNextState(iState, iRequested, riExit);
    }
}

void ZT_ActiveItem_Firearm::HandleAnimFlags(uint64_t uFlags)
{
    int const iState = m_rxItem.GetState();
    // Accepted in any state, while the fire and load events below count only in their own states.
    if (uFlags & ANIM_CHAMBER)
        m_ucChamberState = kuChambered;
    if (iState == ZT_ITEMSTATE_FIRE && (uFlags & ANIM_FIRE))
        ++m_uAnimationShots;
    // The same counter serves fire and load events. This works because EnterState clears it at the
    // start of firing and of reloading.
    if (iState >= ZT_ITEMSTATE_RELOAD_ENTER && iState <= ZT_ITEMSTATE_RELOAD_EXIT)
    {
        unsigned int const uMode = GetFireMode();
        if ((uFlags & ANIM_OPEN_CHAMBER) && (uMode == ZT_ActiveType_Firearm::ACTION_BOLT || uMode == ZT_ActiveType_Firearm::ACTION_REVOLVER))
            m_ucChamberState = 0;
        if (uFlags & ANIM_LOAD)
            ++m_uAnimationShots;
    }
}

// ---------------------------------------------------------------------------
// Records

void ZT_ActiveItem_Firearm::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The order here is the record format: ReadFromChunkStream takes the fields in the same
    // sequence. Adding or moving one needs a new version number and a matching branch there.
    rxStream << kuWriteVersion << m_uAmmoIndex << m_ucChamberState << m_auRounds[0] << m_auRounds[1] << m_uBurstLimit
             << m_uShotsThisState << m_uAnimationShots;
}

bool ZT_ActiveItem_Firearm::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
        return false;
    // A version out of range is accepted without reading further, and the part keeps its present
    // values.
    if (uVersion < 1 || uVersion > kuWriteVersion)
        return true; // nothing more belongs to this part
    // Values are read into locals and copied to the members only at the end, so a short or invalid
    // record leaves the weapon as it was.
    unsigned int uAmmoIndex = 0;
    unsigned char ucChamber = 0;
    unsigned int auRounds[kuMagazines] = {};
    unsigned int uBurst = 0;
    unsigned int uShots = 0;
    unsigned int uAnimShots = 0;
    bool bOk = rxIn.Read(uAmmoIndex);
    // Older versions stored the chamber as a bool, which becomes either fully chambered or empty.
    if (uVersion == kuWriteVersion)
        bOk = bOk && rxIn.Read(ucChamber);
    else
    {
        bool bChambered = false;
        bOk = bOk && rxIn.ReadBool(bChambered);
        ucChamber = bChambered ? kuChambered : 0;
    }
    // Later versions added fields, and those an old record lacks stay 0. Version 2 has only the
    // first magazine, version 3 adds the three counters and version 4 the second magazine, which
    // sits before the counters.
    if (uVersion >= 2)
        bOk = bOk && rxIn.Read(auRounds[0]);
    if (uVersion >= 4)
        bOk = bOk && rxIn.Read(auRounds[1]);
    if (uVersion >= 3)
        bOk = bOk && rxIn.Read(uBurst) && rxIn.Read(uShots) && rxIn.Read(uAnimShots);
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("ActiveItem: the firearm record of item 0x%08x is cut short\n", m_rxItem.GetTypeID());
        return false;
    }
    // The chamber only climbs as far as kuChambered, so a higher value cannot be a valid state.
    if (ucChamber > kuChambered)
    {
        Tolva_CommandConsole::Printf("ActiveItem: the firearm record of item 0x%08x holds chamber state %u\n", m_rxItem.GetTypeID(),
                                     unsigned(ucChamber));
        return false;
    }
    if (uAmmoIndex != m_uAmmoIndex)
        ChangeAmmoType(uAmmoIndex);
    m_ucChamberState = ucChamber;
    m_auRounds[0] = auRounds[0];
    m_auRounds[1] = auRounds[1];
    m_uBurstLimit = uBurst;
    m_uShotsThisState = uShots;
    m_uAnimationShots = uAnimShots;
    return true;
}

// Sends 45 bits: 4 for the ammunition index, 1 for the chamber and 8 for each of five counts.
// Chamber states 0 and 1 both go as 0, so a partly cycled bolt arrives empty, and a count of 300
// arrives as 255.
void ZT_ActiveItem_Firearm::PackToClientCreateStream(Tolva_BitPacker& rxPacker) const
{
    using namespace ZT_ActiveItem_Firearm_Local;
    ZT_Compression::PackUIntBits(rxPacker, m_uAmmoIndex & 0xFu, kuAmmoIndexBits);
    ZT_Compression::PackUIntBits(rxPacker, m_ucChamberState > 1 ? 1u : 0u, 1);
    for (unsigned int uValue : {m_auRounds[0], m_auRounds[1], m_uBurstLimit, m_uShotsThisState, m_uAnimationShots})
        ZT_Compression::PackUIntBits(rxPacker, Clamp8(uValue), kuCountBits);
}

bool ZT_ActiveItem_Firearm::UnpackFromClientCreateStream(Tolva_BitUnpacker& rxUnpacker)
{
    using namespace ZT_ActiveItem_Firearm_Local;
    unsigned int uAmmoIndex = 0;
    unsigned int uChambered = 0;
    unsigned int auValues[5] = {};
    bool bOk = ZT_Compression::UnpackUIntBits(rxUnpacker, uAmmoIndex, kuAmmoIndexBits) &&
               ZT_Compression::UnpackUIntBits(rxUnpacker, uChambered, 1);
    // Reads the counts in the order they were packed. After one failure the remaining reads are
    // skipped, and the return below leaves the members unchanged.
    for (unsigned int& ruValue : auValues)
        bOk = bOk && ZT_Compression::UnpackUIntBits(rxUnpacker, ruValue, kuCountBits);
    if (!bOk)
        return false;
    if (uAmmoIndex != m_uAmmoIndex)
        ChangeAmmoType(uAmmoIndex);
    m_ucChamberState = uChambered ? kuChambered : 0;
    m_auRounds[0] = auValues[0];
    m_auRounds[1] = auValues[1];
    m_uBurstLimit = auValues[2];
    m_uShotsThisState = auValues[3];
    m_uAnimationShots = auValues[4];
    return true;
}
