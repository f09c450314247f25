/*
 * Countdown and start conditions of a projectile's fuse, kept free of any effect on the world.
 * OnLaunch and OnImpact start it for the modes that react to those events, and Step runs it down
 * and watches for the apex and rest modes. Each answers with an action that the owner must carry
 * out. The owner also has to call SetTriggered, because returning ACTION_TRIGGER does not change
 * the state.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_Fuse.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_GenericProjectileData.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

ZT_ServerProjectile_Fuse::EAction ZT_ServerProjectile_Fuse::Start(float fTime)
{
    if (m_bDisarmed || m_bTriggered)
        return ACTION_NONE;
    if (fTime > 0.0f)
    {
        // A new start overwrites the time left, so each impact that counts begins the full delay
        // again.
        m_fTimer = fTime;
        return ACTION_NONE;
    }
    return ACTION_TRIGGER;
}

ZT_ServerProjectile_Fuse::EAction ZT_ServerProjectile_Fuse::OnLaunch(ZT_GenericProjectileData const& rxData)
{
    ZT_GenericProjectileData::ETriggerMode const eMode = rxData.GetTriggerMode();
    if (eMode == ZT_GenericProjectileData::TRIGGER_MODE_LAUNCH || eMode == ZT_GenericProjectileData::TRIGGER_MODE_LAUNCH_AND_IMPACT)
        return Start(rxData.m_fLaunchFuseTime);
    return ACTION_NONE;
}

ZT_ServerProjectile_Fuse::EAction ZT_ServerProjectile_Fuse::OnImpact(ZT_GenericProjectileData const& rxData)
{
    ZT_GenericProjectileData::ETriggerMode const eMode = rxData.GetTriggerMode();
    if (eMode == ZT_GenericProjectileData::TRIGGER_MODE_IMPACT || eMode == ZT_GenericProjectileData::TRIGGER_MODE_LAUNCH_AND_IMPACT)
        return Start(rxData.m_fTriggerDelay);
    return ACTION_NONE;
}

ZT_ServerProjectile_Fuse::EAction ZT_ServerProjectile_Fuse::Step(ZT_GenericProjectileData const& rxData, float fDt, float fVelocityY,
                                                                 bool bAtRest)
{
    if (m_bDisarmed)
        return ACTION_NONE;
    if (m_fTimer > 0.0f)
    {
        // A fuse of 0.5 s with steps of 0.2 s leaves 0.3, 0.1 and -0.1, so it fires on the third
        // step.
        m_fTimer -= fDt;
        // The trigger (or the removal) happens now; no late start after it.
        if (m_fTimer <= 0.0f)
            return m_bTriggered ? ACTION_DESTROY : ACTION_TRIGGER;
    }
    // A fuse still running must not be started again by the conditions below, or its delay would
    // never end.
    if (m_bTriggered || m_fTimer >= 0.0f)
        return ACTION_NONE;
    switch (rxData.GetTriggerMode())
    {
    case ZT_GenericProjectileData::TRIGGER_MODE_APEX:
        return fVelocityY >= 0.0f ? Start(rxData.m_fTriggerDelay) : ACTION_NONE;
    case ZT_GenericProjectileData::TRIGGER_MODE_REST:
        // Zero marks a countdown not yet begun. The first step already counts: at 0.5 s a step the
        // limit is reached on the twentieth.
        if (m_fRestTimer == 0.0f)
            m_fRestTimer = kfRestLimit;
        m_fRestTimer -= fDt;
        return bAtRest || m_fRestTimer <= 0.0f ? Start(rxData.m_fTriggerDelay) : ACTION_NONE;
    default:
        return ACTION_NONE;
    }
}

unsigned int ZT_ServerProjectile_Fuse::TriggerPasses(Tolva_RandomGenerator& rxGenerator, unsigned int uMinCount, unsigned int uMaxCount)
{
    int const iMin = static_cast<int>(uMinCount);
    int const iLarger = static_cast<int>(uMaxCount) > iMin ? static_cast<int>(uMaxCount) : iMin;
    long long const llSpan = static_cast<long long>(iLarger) - iMin + 1;
    unsigned int const uModulus = llSpan < 1 ? 1u : static_cast<unsigned int>(llSpan);
    unsigned int uPasses = 0;
    while (uPasses < kuMaxTriggerPasses)
    {
        // The bound is drawn anew before each pass, which favours low counts. With 2 and 4 the
        // first two passes always run, the third runs with chance 2/3 and the fourth with 1/3.
        // With 0 and 0 none runs, though one draw is still used.
        unsigned int const uBound = uMinCount + rxGenerator.GetIntBelow(uModulus);
        if (uPasses >= uBound)
            break;
        ++uPasses;
    }
    return uPasses;
}
