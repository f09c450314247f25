/*
 * Decides when a soldier swaps to his secondary weapon and when he gets the primary back.
 * FillWeaponSlots works out the slots, ChangeWeapon weighs a request against them and the threat
 * distance, and DoChangeWeapon passes the swap to ZT_WeaponHands. m_iChangeState carries the
 * result over to Update, which either repeats a request that met a busy weapon or watches the
 * secondary until it can go. The slot members record what was asked for, so they are compared with
 * the slot the hands report before a swap counts as done.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ChangeWeapon.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_WeaponActions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_WeaponHands.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

static_assert(sizeof(ZT_Behaviour_BTA_ChangeWeapon) <= Kovo_Brain::kuLargeBlock, "a brain's largest node block holds it");

namespace ZT_Behaviour_BTA_ChangeWeapon_Local
{
namespace
{
constexpr unsigned int kuSniper = 1;
constexpr unsigned int kuRocketMan = 4;
constexpr unsigned int kuHeavy = 5;
constexpr unsigned int kuLastWeaponSlot = 2;

// The on-hand item was equipped less than the guard ago.
bool EquippedRecently(ZT_WeaponHands const& rxHands, unsigned int uOwner)
{
    // The value is used as an age, not a clock time. An age of 4 is recent; 10 is not, and neither
    // is 0 or less.
    float const fAge = rxHands.OnHandLastEquipTime(uOwner);
    return fAge > 0.0f && fAge < ZT_Behaviour_BTA_ChangeWeapon::kfEquipGuard;
}

// The first slot from uFirst to 2 holding an item; -1 for none.
int FirstHeldSlot(ZT_WeaponHands const& rxHands, unsigned int uOwner, unsigned int uFirst)
{
    // Both ends are included: from 1, with items in 0 and 2, the answer is 2.
    for (unsigned int uSlot = uFirst; uSlot <= kuLastWeaponSlot; ++uSlot)
        if (rxHands.HasUniqueItem(uOwner, uSlot))
            return static_cast<int>(uSlot);
    return -1;
}
} // namespace
} // namespace ZT_Behaviour_BTA_ChangeWeapon_Local

using namespace ZT_Behaviour_BTA_ChangeWeapon_Local;

ZT_Behaviour_BTA_ChangeWeapon::ZT_Behaviour_BTA_ChangeWeapon(Kovo_Brain& rxBrain)
    : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain), m_pxBrain(dynamic_cast<Kovo_Project_Brain*>(&rxBrain))
{
}

bool ZT_Behaviour_BTA_ChangeWeapon::Activate()
{
    bool const bActive = Kovo_Behaviour_BTA_Base::Activate();
    // The slots are worked out afresh, and the idle state set next drops any watch or retry left
    // from an earlier run.
    FillWeaponSlots();
    m_iChangeState = CHANGE_IDLE;
    return bActive;
}

void ZT_Behaviour_BTA_ChangeWeapon::FillWeaponSlots()
{
    ZT_WeaponHands const& rxHands = ZT_WeaponHands::Get();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    // Without an inventory, or when no item is found below, the slot members keep their former
    // values instead of being cleared.
    if (!rxHands.HasMasterInventory(uOwner))
        return;
    if (int const iPrimary = FirstHeldSlot(rxHands, uOwner, 0); iPrimary >= 0)
        m_iPrimarySlot = iPrimary;
    // Slot 2 is the last one, so a primary there has no slot after it to search. With items in 0
    // and 2 the primary is 0 and the secondary 2.
    if (m_iPrimarySlot == 0 || m_iPrimarySlot == 1)
        if (int const iSecondary = FirstHeldSlot(rxHands, uOwner, static_cast<unsigned int>(m_iPrimarySlot) + 1); iSecondary >= 0)
            m_iSecondarySlot = iSecondary;
    if (rxHands.HasMasterEquipment(uOwner))
        m_iCurrentSlot = static_cast<int>(rxHands.CurrentInventorySlot(uOwner));
}

bool ZT_Behaviour_BTA_ChangeWeapon::IsWeaponInRange(unsigned int uSlot, bool* pbTooClose)
{
    // Cleared first, so the early exits report neither in range nor too close. ChangeWeapon then
    // sees no reason to swap unless forced.
    if (pbTooClose)
        *pbTooClose = false;
    ZT_WeaponHands const& rxHands = ZT_WeaponHands::Get();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    ZT_WeaponHands::Ranges xRanges;
    if (!m_pxBrain || !rxHands.HasMasterInventory(uOwner) || !rxHands.GetSlotRanges(uOwner, uSlot, xRanges) || !xRanges.bFirearm)
        return false;
    if (m_pxBrain->GetKnownLKPState(m_pxBrain->GetBestThreatGuid(false)) == 0)
        return false;
    Tolva_Vector_3 xOwn;
    m_pxBrain->GetPosition(xOwn);
    float const fDistanceSq = (xOwn - m_pxBrain->GetBestThreatPosition(false)).MagnitudeSqd();
    float const fMinSq = xRanges.fMin * xRanges.fMin;
    // Squares are compared, which saves a root. For a band of 5 to 20, a distance of 5 is in range
    // (25 >= 25), 20 is not (400 < 400 fails) and is not too close, and 3 is too close (9 <= 25).
    if (fDistanceSq < xRanges.fMax * xRanges.fMax && fDistanceSq >= fMinSq)
        return true;
    if (pbTooClose)
        *pbTooClose = fDistanceSq <= fMinSq;
    return false;
}

bool ZT_Behaviour_BTA_ChangeWeapon::DoChangeWeapon(unsigned int uSlot)
{
    ZT_WeaponHands& rxHands = ZT_WeaponHands::Get();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    if (!rxHands.IsCurrentIdle(uOwner) || rxHands.IsCurrentSwapping(uOwner))
        return false;
    rxHands.SwapOnHandToSlot(uOwner, uSlot);
    // Stored when the swap is requested, before the hands have finished it. Update relies on this:
    // it waits until the slot they report equals this one.
    m_iCurrentSlot = static_cast<int>(uSlot);
    return true;
}

bool ZT_Behaviour_BTA_ChangeWeapon::ChangeWeapon(bool bForce)
{
    ZT_WeaponHands const& rxHands = ZT_WeaponHands::Get();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    unsigned int const uEnemyType = rxHands.EnemyType(uOwner);
    // The refusals from here down to the swap itself leave m_iChangeState alone, so a pending
    // forced retry stays pending and is tried again on the next Update.
    if (uEnemyType == kuRocketMan || uEnemyType == kuSniper)
        return false;
    if (!bForce && EquippedRecently(rxHands, uOwner))
        return false;
    if (!rxHands.HasMasterInventory(uOwner))
        return false;
    // Covers a request made before the slots were found, for example when the inventory was not
    // there at activation.
    if (m_iPrimarySlot == static_cast<int>(kuNoSlot))
        FillWeaponSlots();
    // Slot 7, none, also fails the upper bound. A primary in slot 2 is refused because it can have
    // no secondary, and a current slot equal to the secondary means the change was already asked
    // for.
    if (m_iPrimarySlot < 0 || m_iPrimarySlot > 1 || m_iSecondarySlot == static_cast<int>(kuNoSlot) ||
        m_iCurrentSlot == m_iSecondarySlot)
        return false;
    unsigned int const uPrimary = static_cast<unsigned int>(m_iPrimarySlot);
    unsigned int const uSecondary = static_cast<unsigned int>(m_iSecondarySlot);
    // A secondary without a band of its own is never chosen.
    ZT_WeaponHands::Ranges xSecondary;
    // Refuses a firearm whose two limits are equal. A slot that is no firearm or has no readable
    // ranges passes here but is never in range below, so only a forced change can reach it.
    if (rxHands.GetSlotRanges(uOwner, uSecondary, xSecondary) && xSecondary.bFirearm && xSecondary.fMin == xSecondary.fMax)
        return false;
    // Asks the hands themselves, since m_iCurrentSlot may be out of step with what is really held.
    if (!rxHands.HasMasterEquipment(uOwner) || rxHands.CurrentInventorySlot(uOwner) != uPrimary)
        return false;
    bool bSecondaryTooClose = false;
    bool const bSecondaryIn = IsWeaponInRange(uSecondary, &bSecondaryTooClose);
    bool const bPrimaryIn = IsWeaponInRange(uPrimary, nullptr);
    // Take a primary band of 10 to 50 and a secondary band of 2 to 10. At 5 the swap goes ahead,
    // and at 1 as well, because the secondary is merely too close. At 20 the primary serves, and
    // at 60 neither reaches, so nothing changes.
    if (!bForce && (bPrimaryIn || !(bSecondaryIn || bSecondaryTooClose)))
        return false;
    if (!DoChangeWeapon(uSecondary))
    {
        // A swap already running drops the request. A weapon that is merely busy leaves a forced
        // retry, which skips the equip guard and the range test when Update repeats it.
        m_iChangeState = rxHands.IsCurrentSwapping(uOwner) ? CHANGE_IDLE : CHANGE_RETRY_FORCED;
        return false;
    }
    m_bChangedToSecondary = true;
    m_iChangeState = CHANGE_WATCH_SECONDARY;
    return true;
}

bool ZT_Behaviour_BTA_ChangeWeapon::CancelWeaponChange()
{
    // The swap request comes last, so it is made only when there is a change to undo. If it is
    // refused, the flag and state stay and the caller can ask again.
    if (!m_bChangedToSecondary || m_iCurrentSlot == m_iPrimarySlot || !DoChangeWeapon(static_cast<unsigned int>(m_iPrimarySlot)))
        return false;
    m_bChangedToSecondary = false;
    m_iChangeState = CHANGE_IDLE;
    return true;
}

bool ZT_Behaviour_BTA_ChangeWeapon::DroppedWeapon()
{
    if (int const iPrimary = FirstHeldSlot(ZT_WeaponHands::Get(), GetBrain().GetOwnerGuid(), 0); iPrimary >= 0)
        m_iPrimarySlot = iPrimary;
    // The current slot is cleared and the flag set so that CancelWeaponChange passes its own tests
    // and swaps to the new primary. With no secondary left, ChangeWeapon refuses until
    // FillWeaponSlots finds one again.
    m_iCurrentSlot = kuNoSlot;
    m_iSecondarySlot = kuNoSlot;
    m_bChangedToSecondary = true;
    return CancelWeaponChange();
}

bool ZT_Behaviour_BTA_ChangeWeapon::KeepsSecondary()
{
    ZT_WeaponHands const& rxHands = ZT_WeaponHands::Get();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    bool bTooClose = false;
    // The order of the terms matters: the first call fills bTooClose, which the last term reads.
    if (IsWeaponInRange(static_cast<unsigned int>(m_iCurrentSlot), &bTooClose) || EquippedRecently(rxHands, uOwner) ||
        (bTooClose && !IsWeaponInRange(static_cast<unsigned int>(m_iPrimarySlot), nullptr)))
        return true;
    // Reached when the distance no longer favours the secondary. A heavy still keeps it until the
    // aim-move sequence ends.
    return rxHands.EnemyType(uOwner) == kuHeavy && rxHands.PlaysAimMoveSequence(uOwner);
}

void ZT_Behaviour_BTA_ChangeWeapon::Update(float)
{
    if (m_iChangeState == CHANGE_RETRY_FORCED)
    {
        // The result can be ignored, because ChangeWeapon itself sets the state that follows a
        // swap or a new refusal.
        ChangeWeapon(true);
        return;
    }
    if (m_iChangeState != CHANGE_WATCH_SECONDARY)
        return;
    ZT_WeaponHands const& rxHands = ZT_WeaponHands::Get();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    // Until the hands show the requested slot with no swap running, the distance says nothing
    // about a weapon in use, so the watch waits.
    if (!rxHands.HasMasterEquipment(uOwner) || rxHands.IsCurrentSwapping(uOwner) ||
        rxHands.CurrentInventorySlot(uOwner) != static_cast<unsigned int>(m_iCurrentSlot))
        return;
    // When the primary swap is refused as busy, the watch state stays and the next update tries
    // again. If the current slot is not the secondary, there is nothing to bring back and the
    // watch just ends.
    if (m_iCurrentSlot == m_iSecondarySlot)
        if (KeepsSecondary() || !DoChangeWeapon(static_cast<unsigned int>(m_iPrimarySlot)))
            return;
    m_bChangedToSecondary = false;
    m_iChangeState = CHANGE_IDLE;
}

bool ZT_Behaviour_BTA_ChangeWeapon::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return ZT_WeaponActions_RefuseRecord(eStart == READ_SKIP, "Saved weapon change", uVersion, kuVersion);
    Tolva_RecordReader xIn(rxStream);
    if (uVersion == 0)
        return xIn.Skip(4);
    int aiSlots[4] = {};
    bool bChanged = false;
    // Everything is read into locals first, so a record cut short leaves the slots and state
    // untouched.
    if (!xIn.Read(aiSlots) || !xIn.ReadBool(bChanged))
        return false;
    m_iCurrentSlot = aiSlots[0];
    m_iPrimarySlot = aiSlots[1];
    m_iSecondarySlot = aiSlots[2];
    m_iChangeState = aiSlots[3];
    m_bChangedToSecondary = bChanged;
    return true;
}

void ZT_Behaviour_BTA_ChangeWeapon::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuVersion);
    // The four integers go out in the order the reader unpacks them from aiSlots: current,
    // primary, secondary, state.
    rxStream << m_iCurrentSlot << m_iPrimarySlot << m_iSecondarySlot << m_iChangeState << m_bChangedToSecondary;
}
