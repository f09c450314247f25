/*
 * Packs projectile launches, dry fires, reloads and ammunition changes into item instances, and
 * replays the bullets, launches and reloads that arrive for this item. Outgoing instances are
 * filled from the item's present state and, except for the dry-fire sound, are applied and
 * reported locally before they are queued. Incoming ones are taken from the front of the holder's
 * queue for as long as they match this item, after which the cyclic-alternative flag is
 * recomputed. The two Apply methods hold the magazine and inventory arithmetic of a reload and of
 * an ammunition change. An instance has one owner at a time, so each path ends by queueing or
 * destroying it.
 */
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Optical.h"

#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstanceFactory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"

#include <algorithm>
#include <cmath>

namespace ZT_ActiveItem_Firearm_InstancesLocal
{
// The item state an instance carries when it changes no state.
constexpr int kiNoState = 17;

// Queued for the other side, or destroyed when the queue refuses it.
static void QueueOrDestroy(ZT_ActiveItem_Holder& rxHolder, ZT_ItemInstance* pxInstance)
{
    if (!rxHolder.QueueOutgoingInstance(pxInstance))
        ZT_ItemInstanceFactory::DestroyInstance(pxInstance);
}

// Counts the full periods that fit in a time; callers use only whether the result is odd. With
// 0.35 s and a period of 0.1 s the quotient 3.5 gives 3, so the flag is set. A zero or negative
// time or period gives 0, which avoids the division, and the cap of 65535 keeps the conversion to
// unsigned in range.
static unsigned int WholePeriods(float fTime, float fPeriod)
{
    return fPeriod > 0.0f && fTime > 0.0f ? unsigned(std::fmin(std::floor(fTime / fPeriod), 65535.0f)) : 0u;
}
} // namespace ZT_ActiveItem_Firearm_InstancesLocal

// Takes ownership of the instance: the caller must not touch it afterwards, since it may already
// be destroyed. Null is accepted and ignored.
void ZT_ActiveItem_Firearm::HandOver(ZT_ItemInstance* pxInstance)
{
    ZT_ActiveItem_Holder* pxHolder = m_rxItem.GetHolder();
    if (!pxInstance)
        return;
    if (!pxHolder)
    {
        ZT_ItemInstanceFactory::DestroyInstance(pxInstance);
        return;
    }
    // Processing and callbacks come before queueing because a refused instance is destroyed there
    // and could no longer be read.
    pxInstance->Process();
    pxHolder->CallActionCompletionCallbacks(pxInstance);
    ZT_ActiveItem_Firearm_InstancesLocal::QueueOrDestroy(*pxHolder, pxInstance);
}

void ZT_ActiveItem_Firearm::SetupAndLaunchProjectile()
{
    ZT_ItemInstance_Projectile* pxLaunch = ZT_ItemInstance_Projectile::Create();
    if (!pxLaunch)
        return;
    pxLaunch->ReadFromActiveItem(m_rxItem, true);
    HandOver(pxLaunch);
    if (ZT_ActiveItem_Percept* pxPercept = m_rxItem.GetPercept())
        pxPercept->PlayLaunchEffects();
}

void ZT_ActiveItem_Firearm::GenerateReloadInstance()
{
    if (!m_rxItem.GetHolder() || !GetFirearmType())
        return;
    ZT_ItemInstance_Reload* pxReload = ZT_ItemInstance_Reload::Create();
    if (!pxReload)
        return;
    pxReload->ReadFromActiveItem(m_rxItem, true);
    // The message keeps the item's state only if that is the reload state, so a batch made in any
    // other state does not pass that state on.
    if (pxReload->GetMessage().m_iItemState != ZT_ITEMSTATE_RELOAD)
        pxReload->GetMessage().m_iItemState = ZT_ActiveItem_Firearm_InstancesLocal::kiNoState;
    // Must be set before HandOver, which processes and queues the instance.
    pxReload->m_xData.m_ucEmptyMagazineFirst = m_bThrowClip ? 1 : 0;
    HandOver(pxReload);
}

void ZT_ActiveItem_Firearm::GenerateAmmoChangeInstance()
{
    if (!m_rxItem.GetHolder() || !GetFirearmType())
        return;
    ZT_ItemInstance_AmmoChange* pxChange = ZT_ItemInstance_AmmoChange::Create();
    if (!pxChange)
        return;
    pxChange->ReadFromActiveItem(m_rxItem, true);
    pxChange->GetMessage().m_iItemState = ZT_ActiveItem_Firearm_InstancesLocal::kiNoState;
    pxChange->m_xData.m_uAmmoIndex = m_uPendingAmmoIndex;
    pxChange->m_xData.m_ucKeepMagazineCount = m_bPendingAmmoFlag ? 1 : 0;
    // The count is read before HandOver processes the change, so it records the rounds held under
    // the old ammunition.
    pxChange->m_xData.m_uMagazineRounds = AmmoInCurrentMagazine();
    pxChange->m_xData.m_uSecondaryUsageMode = m_rxItem.NextUsageModeIndex();
    HandOver(pxChange);
}

void ZT_ActiveItem_Firearm::ProduceDryFireInstance()
{
    ZT_ActiveItem_Holder* pxHolder = m_rxItem.GetHolder();
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    if (!pxHolder || !pxType)
        return;
    ZT_ItemInstance_Sound* pxSound = ZT_ItemInstance_Sound::Create();
    if (!pxSound)
        return;
    pxSound->ReadFromActiveItem(m_rxItem, true);
    pxSound->GetMessage().m_iItemState = ZT_ActiveItem_Firearm_InstancesLocal::kiNoState;
    pxSound->m_xData.m_ucFirearmSound = 1;
    pxSound->m_xData.m_uSoundEvent = pxType->GetHash(ZT_ActiveType_Firearm::H_SOUND_FIRE_DRY);
    // Goes straight to the queue: unlike the instances sent through HandOver, it is neither
    // processed here nor reported to the completion callbacks.
    ZT_ActiveItem_Firearm_InstancesLocal::QueueOrDestroy(*pxHolder, pxSound);
}

// Looks only at the front of the queue and leaves the instance there. One of another kind or for
// another item hides whatever is queued behind it, so the replay loops stop there and arrival
// order is kept. A non-null result also means the next TakeIncomingInstance yields this kind,
// which the casts to the bullet type rely on.
ZT_ItemInstance* ZT_ActiveItem_Firearm::NextIncomingOfKind(unsigned int uKind) const
{
    ZT_ActiveItem_Holder const* pxHolder = m_rxItem.GetHolder();
    ZT_ItemInstance* pxNext = pxHolder ? pxHolder->PeekIncomingInstance() : nullptr;
    if (!pxNext || pxNext->InstanceType() != uKind || pxNext->GetMessage().m_uItemHash != m_rxItem.GetTypeID())
        return nullptr;
    return pxNext;
}

void ZT_ActiveItem_Firearm::ExecuteShotSlave()
{
    using namespace ZT_ActiveItem_Firearm_InstancesLocal;
    ZT_ActiveItem_Holder* pxHolder = m_rxItem.GetHolder();
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    if (!pxHolder || !pxType)
        return;
    if (HasSwitch(SW_NEXT_USAGE_MODE_PER_SHOT))
    {
        // The mode switch comes first and the type is fetched again, because the ammunition,
        // muzzle velocity and magazine size below are read from the active type.
        m_rxItem.HandleUsageModeSwitch();
        pxType = GetFirearmType();
        if (!pxType)
            return;
    }
    ZT_AmmoType const* pxAmmo = pxType->AmmoType(m_uAmmoIndex);
    ZT_ActiveItem_Percept* pxPercept = m_rxItem.GetPercept();
    // Without an ammunition type the shot is replayed as bullets, with a velocity factor of 1.
    if (pxAmmo && pxAmmo->Supports(ZT_AmmoType::SUPPORTS_PROJECTILES))
    {
        while (NextIncomingOfKind(ZT_INSTANCETYPE_PROJECTILE))
        {
            ZT_ItemInstance* pxLaunch = pxHolder->TakeIncomingInstance();
            pxLaunch->Process();
            pxHolder->CallActionCompletionCallbacks(pxLaunch);
            if (pxPercept)
            {
                pxPercept->PlayLaunchEffects();
                ZT_ItemInstanceFactory::DestroyInstance(pxLaunch);
            }
            else
                QueueOrDestroy(*pxHolder, pxLaunch);
        }
    }
    else
    {
        Tolva_Vector_3 axHits[kuMaxReplayedHits];
        unsigned int uHits = 0;
        while (NextIncomingOfKind(ZT_INSTANCETYPE_BULLET))
        {
            auto* pxBullet = static_cast<ZT_ItemInstance_Bullet*>(pxHolder->TakeIncomingInstance());
            // Copied now because the bullet is destroyed or handed on before the loop ends. The
            // bullet has already left the queue, so the peek below sees its successor: with
            // tickets 7, 7, 8 the callbacks run for the second 7 and for the 8.
            unsigned int const uTicket = pxBullet->m_xData.m_uShotTicket;
            // The last instance of a shot reports the shot.
            auto const* pxNext = static_cast<ZT_ItemInstance_Bullet const*>(NextIncomingOfKind(ZT_INSTANCETYPE_BULLET));
            if (!pxNext || pxNext->m_xData.m_uShotTicket != uTicket)
                pxHolder->CallActionCompletionCallbacks(pxBullet);
            m_uLastShotTicket = uTicket;
            // The server's copy applies a player's shot: its damage and
            // knowledge come from these instances alone.
            if (m_rxItem.IsServer())
                pxBullet->ProcessFromClient(*pxHolder);
            if (pxPercept)
            {
                // Hits past the array's size lose only their displayed position; their ticket,
                // callbacks and server processing are still handled.
                if (uHits < kuMaxReplayedHits)
                    axHits[uHits++] = pxBullet->m_xData.m_xPosition;
                ZT_ItemInstanceFactory::DestroyInstance(pxBullet);
            }
            else
                QueueOrDestroy(*pxHolder, pxBullet);
        }
        if (pxPercept && uHits)
        {
            float const fSpeed = pxType->Get(ZT_ActiveType_Firearm::F_MUZZLE_VELOCITY) *
                                 (pxAmmo ? pxAmmo->GetModifier(ZT_AmmoType::MODIFIER_MUZZLE_VELOCITY) : 1.0f);
            pxPercept->DisplayReplayedShot(axHits, uHits, AmmoInCurrentMagazine() == 0, fSpeed);
        }
    }
    // A player's weapon alternates by rounds missing from the magazine: size 6 with 5 left gives
    // 1, so the flag is set. The min stops the unsigned subtraction from wrapping when the
    // magazine holds more than the type's size. Other owners alternate by shot intervals elapsed
    // in the state.
    unsigned int const uParity = m_rxItem.IsPlayerOwned()
                                     ? pxType->m_uMagazineSize - std::min(pxType->m_uMagazineSize, AmmoInCurrentMagazine())
                                     : WholePeriods(m_rxItem.GetTimeInState(), ShotInterval());
    m_rxItem.SetFlag(ZT_ActiveItem::FLAG_CYCLIC_ALTERNATIVE, (uParity & 1u) != 0);
}

void ZT_ActiveItem_Firearm::ExecuteReloadSlave()
{
    using namespace ZT_ActiveItem_Firearm_InstancesLocal;
    ZT_ActiveItem_Holder* pxHolder = m_rxItem.GetHolder();
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    if (!pxHolder || !pxType)
        return;
    while (NextIncomingOfKind(ZT_INSTANCETYPE_RELOAD))
    {
        ZT_ItemInstance* pxReload = pxHolder->TakeIncomingInstance();
        pxReload->Process();
        pxHolder->CallActionCompletionCallbacks(pxReload);
        // Reloads end here whether or not there is a percept, whereas shots without one are
        // offered to the queue.
        ZT_ItemInstanceFactory::DestroyInstance(pxReload);
        m_bThrowClip = false;
    }
    // With a reload time of 0.5 s, 1.2 s in the state is 2 whole periods, so the flag is cleared.
    unsigned int const uParity = WholePeriods(m_rxItem.GetTimeInState(), pxType->Get(ZT_ActiveType_Firearm::F_RELOAD_TIME));
    m_rxItem.SetFlag(ZT_ActiveItem::FLAG_CYCLIC_ALTERNATIVE, (uParity & 1u) != 0);
}

unsigned int ZT_ActiveItem_Firearm::ApplyReloadInstance(bool bEmptyFirst, bool bReloadingCategory)
{
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    if (!pxType)
        return 0;
    if (IsDrilling())
    {
        // Neither argument matters for these types; the answer is the growth of both magazines
        // together.
        unsigned int const uBefore = m_auRounds[0] + m_auRounds[1];
        LoadDrillingRounds(*pxType);
        return m_auRounds[0] + m_auRounds[1] - uBefore;
    }
    unsigned int const uCapacity = pxType->m_uMagazineSize;
    // Tested before the emptying below, so a full magazine is left as it is even when bEmptyFirst
    // is set.
    if (!bReloadingCategory || AmmoInCurrentMagazine() >= uCapacity)
        return 0;
    if (bEmptyFirst)
        EmptyMagazine();
    // Read after the emptying, so the room left counts the discarded rounds. With capacity 30, 12
    // rounds in and 10 in reserve, min(18, 10) adds 10 and leaves 22; emptied first, min(30, 10)
    // leaves 10.
    unsigned int const uIn = AmmoInCurrentMagazine();
    unsigned int const uAvailable = AmmoInInventory();
    unsigned int const uAdded = pxType->ReloadRoundByRound(true) ? (uAvailable ? 1u : 0u) : std::min(uCapacity - uIn, uAvailable);
    if (uAdded && m_rxItem.IsPlayerOwned())
        m_rxItem.GetInventory().DoRemoveItem(true, pxType->AmmoTypeID(m_uAmmoIndex), uAdded, ZT_INVENTORY_DROP_NONE, 0, 0,
                                             Tolva_Vector_3(), 0.0f, false, true);
    SetMagazineRounds(-1, uIn + uAdded);
    return uAdded;
}

bool ZT_ActiveItem_Firearm::ApplyAmmoChangeInstance(unsigned int uIndex, unsigned int uKeptRounds, bool bKeep)
{
    ZT_ActiveType_Firearm const* pxType = GetFirearmType();
    // Checked before anything is altered, so a refused index leaves magazine, inventory and type
    // untouched.
    if (!pxType || uIndex >= NumAmmoTypes())
        return false;
    if (m_rxItem.GetTypeID() == ZT_ActiveItem::kuDrillingA)
    {
        ChangeAmmoType(uIndex);
        return true;
    }
    // The server trusts its own copy's magazine, not the count a client
    // claims: that is what goes back to the inventory and what is kept.
    unsigned int const uRounds = std::min(m_rxItem.IsServer() ? AmmoInCurrentMagazine() : uKeptRounds, GetMagazineCapacity(-1));
    // The old type's ID must be read before ChangeAmmoType replaces the index, and the round count
    // above before the magazine is emptied; otherwise the wrong item or no rounds would go back.
    // An ID of 0 returns nothing to the inventory.
    unsigned int const uPrevious = pxType->AmmoTypeID(m_uAmmoIndex);
    EmptyMagazine();
    if (m_rxItem.IsServer() && uRounds && uPrevious)
        m_rxItem.GetInventory().DoAddItem(uPrevious, uRounds, false, ZT_INVENTORY_DROP_NONE, 0, 0, true, 0.0f, true);
    ChangeAmmoType(uIndex);
    if (bKeep)
        SetMagazineRounds(-1, uRounds);
    // The new rounds fly differently: the scope's range angle follows.
    if (ZT_ActiveItem_Optical* pxOptical = m_rxItem.IsMaster() ? m_rxItem.GetOptical() : nullptr)
        pxOptical->RefreshRangeAdjustment();
    return true;
}

void ZT_ActiveItem_Firearm::SetWeaponAttachmentVisibility(bool bVisible)
{
    ZT_ActiveItem_Percept* const pxPercept = m_rxItem.GetPercept();
    if (!pxPercept)
        return;
    if (bVisible)
        pxPercept->ShowAttachment();
    else
        pxPercept->HideAttachment();
}
