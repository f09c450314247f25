/*
 * Carries a grenade throw from the off-hand swap to the end of the watch, with m_bSwapRequested
 * and m_bThrown as its state: the first alone means waiting for the swap, the second alone means
 * watching the projectile, and neither means there is nothing left to do. Activate picks the
 * target and asks for the swap; ThreadedUpdate throws and then hands over to WatchProjectile. What
 * must happen on the main thread is left in pending flags, which FlushDeferred empties from
 * PerFrameUpdate and from Deactivate.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ThrowGrenade.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Grenade_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

Kovo_Project_Brain* ZT_Behaviour_BTA_ThrowGrenade::ProjectBrain() const
{
    return dynamic_cast<Kovo_Project_Brain*>(&GetBrain());
}

bool ZT_Behaviour_BTA_ThrowGrenade::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    ReadStart const eStart = StartActionRecord(rxStream, kuRecordVersion, uVersion);
    if (eStart == READ_SKIP)
        Tolva_CommandConsole::Printf("Grenade throw state of version %u: newer than %u, not read\n", uVersion, kuRecordVersion);
    // Just a cut record is a failure; a newer version is reported and still returns true, so
    // loading can go on.
    return eStart != READ_CUT;
}

bool ZT_Behaviour_BTA_ThrowGrenade::Activate()
{
    bool const bActivated = Kovo_Behaviour_BTA_Base::Activate();
    // Activating again during a swap or a throw keeps its target and flags instead of asking for a
    // second swap.
    if (m_bSwapRequested || m_bThrown)
        return bActivated;
    m_bCanTerminateNow = true;
    m_bSwapRequested = false;
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxBrain)
    {
        Finish(true);
        return bActivated;
    }
    ZT_Grenade_Neighbours& rxWorld = ZT_Grenade_Neighbours::Get();
    m_xThrowTarget = pxBrain->GetBestThreatPosition(false);
    // The grenade is asked for only when the equipment exists; 0 stands for having none and leads
    // to the failed finish below.
    unsigned int const uGrenade =
        rxWorld.HasMasterEquipmentAndInventory(*pxBrain) ? rxWorld.GetGrenadeItem(*pxBrain) : 0u;
    if (uGrenade != 0 && rxWorld.MayThrowAt(*pxBrain, m_xThrowTarget))
    {
        rxWorld.SwapOffHandTo(*pxBrain, uGrenade);
        m_bSwapRequested = true;
        return bActivated;
    }
    Finish(true);
    return bActivated;
}

void ZT_Behaviour_BTA_ThrowGrenade::ThreadedUpdate(float fTimeStep)
{
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxBrain || IsFinished())
        return;
    ZT_Grenade_Neighbours& rxWorld = ZT_Grenade_Neighbours::Get();
    if (m_bSwapRequested || m_bThrown)
    {
        Tolva_Vector_3 xOwn;
        pxBrain->GetPosition(xOwn);
        Tolva_Vector_3 const xDirection = m_xThrowTarget - xOwn;
        // A soldier standing exactly on the target gives a zero vector, which has no direction to
        // normalise, so his look stays as it is.
        if (xDirection.MagnitudeSqd() > 0.0f)
            pxBrain->SetLookDirection(xDirection.GetNormalised(), Kovo_Brain::SetParams{false, kuLookContext});
    }
    // While the equipment is absent neither step runs and the flags stay set, so the node waits
    // instead of finishing.
    if (rxWorld.HasMasterEquipmentAndInventory(*pxBrain))
    {
        if (m_bThrown)
        {
            WatchProjectile(*pxBrain, fTimeStep);
            return;
        }
        if (m_bSwapRequested)
        {
            unsigned int const uGrenade = rxWorld.GetGrenadeItem(*pxBrain);
            if (uGrenade != 0)
            {
                if (rxWorld.IsSwappingOffHandTo(*pxBrain, uGrenade))
                    return;
                if (rxWorld.GetOffHandItem(*pxBrain) == uGrenade)
                {
                    m_bBarkPending = true;
                    rxWorld.Throw(*pxBrain, m_xThrowTarget);
                    m_bThrown = true;
                }
            }
            // Reached after the throw, but also when the swap ended with something else in the off
            // hand or the grenade is gone. In those cases m_bThrown is still false and the node
            // finishes just below without a throw.
            m_bSwapRequested = false;
        }
    }
    if (!m_bSwapRequested && !m_bThrown)
    {
        m_bCanTerminateNow = true;
        SetFinished(true);
    }
}

void ZT_Behaviour_BTA_ThrowGrenade::WatchProjectile(Kovo_Project_Brain& rxBrain, float fTimeStep)
{
    ZT_Grenade_Neighbours& rxWorld = ZT_Grenade_Neighbours::Get();
    // No timer and no projectile (999) mark the time before the watch. Once the throw is over, the
    // last created entity is taken and the 8 s begin.
    if (m_fWatchTimer <= 0.0f && m_uProjectileGuid == 999)
    {
        // The throw animation still runs: the projectile is not out yet.
        if (rxWorld.IsThrowing(rxBrain))
            return;
        m_uProjectileGuid = rxWorld.GetLastCreatedEntity(rxBrain);
        m_fWatchTimer = kfWatchTime;
        return;
    }
    // The entity may not have been known when the watch began, so it is asked for again while the
    // time runs.
    if (m_uProjectileGuid == 999)
        m_uProjectileGuid = rxWorld.GetLastCreatedEntity(rxBrain);
    m_fWatchTimer -= fTimeStep;
    if (m_fWatchTimer < 0.0f)
    {
        m_uProjectileGuid = 999;
        m_bSwapRequested = m_bThrown = false;
    }
    else if (m_uProjectileGuid != 999)
    {
        ZT_Grenade_Neighbours::Projectile xProjectile;
        if (!rxWorld.FindProjectile(m_uProjectileGuid, xProjectile))
        {
            // Timer and guid go back to their starting values, so that the next throw begins with
            // the wait for the throw animation again.
            m_fWatchTimer = 0.0f;
            m_uProjectileGuid = 999;
            m_bSwapRequested = m_bThrown = false;
        }
        else
        {
            Tolva_Vector_3 xOwn;
            rxBrain.GetPosition(xOwn);
            // The distance is compared squared: an offset of (3, 0, 4) gives 25 and is within 36,
            // while (5, 0, 5) gives 50 and is not.
            if (xProjectile.fFuseLeft > 0.0f && (xProjectile.xPosition - xOwn).MagnitudeSqd() <= kfNearThrowerSq)
            {
                m_bCanTerminateNow = true;
                SetFinished(true);
                m_bSoundPending = true;
                m_uSoundProjectile = m_uProjectileGuid;
                // Guid and position are copied because the sound is registered later, by
                // FlushDeferred, at the place seen now.
                m_xSoundAt = xProjectile.xPosition;
                return;
            }
        }
    }
    if (!m_bSwapRequested && !m_bThrown)
    {
        m_bCanTerminateNow = true;
        SetFinished(true);
    }
}

void ZT_Behaviour_BTA_ThrowGrenade::FlushDeferred()
{
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxBrain)
        return;
    ZT_Grenade_Neighbours& rxWorld = ZT_Grenade_Neighbours::Get();
    if (m_bBarkPending)
    {
        // Each flag is lowered before its call, so one throw gives one bark and one sound,
        // whichever caller of FlushDeferred comes first.
        m_bBarkPending = false;
        rxWorld.Bark(*pxBrain, kuThrowBark);
    }
    if (m_bSoundPending)
    {
        m_bSoundPending = false;
        rxWorld.RegisterGrenadeSound(m_uSoundProjectile, pxBrain->GetOwnerGuid(), m_xSoundAt);
    }
}

void ZT_Behaviour_BTA_ThrowGrenade::PerFrameUpdate(float /*fTimeStep*/) { FlushDeferred(); }

void ZT_Behaviour_BTA_ThrowGrenade::Deactivate()
{
    // The node may be deactivated before another per-frame update comes; without this call a bark
    // or sound still pending would be held back.
    FlushDeferred();
    if (Kovo_Project_Brain* const pxBrain = ProjectBrain())
    {
        ZT_Grenade_Neighbours& rxWorld = ZT_Grenade_Neighbours::Get();
        rxWorld.ClearProjectileTarget(*pxBrain);
        if (!rxWorld.IsWeaponDrawn(*pxBrain) && !pxBrain->IsReactingToGrenade())
            rxWorld.DrawWeapon(*pxBrain);
    }
    Kovo_Behaviour_BTA_Base::Deactivate();
}

bool ZT_Behaviour_BTA_ThrowGrenade::CanTerminate() const
{
    if (m_bCanTerminateNow)
        return true;
    Kovo_Project_Brain const* const pxBrain = ProjectBrain();
    return pxBrain && pxBrain->IsReactingToGrenade();
}
static_assert(sizeof(ZT_Behaviour_BTA_ThrowGrenade) <= 1024, "a node fits one pool block");
