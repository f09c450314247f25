// The generic projectile's fuse and flight sounds: events of its data, played
// at its position for its guid through the sound event system and held by
// handle while they play.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ClientProjectile_GenericProjectile.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_GenericProjectileData.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

namespace ZT_ClientProjectile_GenericProjectile_Sounds_Local
{
namespace
{
// A held sound that ended by itself is given back (the handle is -1 after).
void ReleaseIfEnded(int& riHandle)
{
    if (riHandle != -1 && !Tolva_Sound_Event_System::IsPlaying(riHandle))
        Tolva_Sound_Event_System::FinishedWithHandle(riHandle);
}

void Play(unsigned int uEvent, int& riHandle, Tolva_Vector_3 const& rxPosition, unsigned int uGuid)
{
    if (Tolva_Sound_Event const* const pxEvent = Tolva_Sound_Event_Storage::FindEvent(uEvent))
        Tolva_Sound_Event_System::PlayEvent(pxEvent, &riHandle, &rxPosition, 1.0f, uGuid, 1.0f);
}
} // namespace
} // namespace ZT_ClientProjectile_GenericProjectile_Sounds_Local

void ZT_ClientProjectile_GenericProjectile::StartTimerSound()
{
    using namespace ZT_ClientProjectile_GenericProjectile_Sounds_Local;
    if (!m_pxData || !m_pxData->m_uTimerSoundHash)
        return;
    ReleaseIfEnded(m_iTimerSound);
    if (m_iTimerSound == -1)
        Play(m_pxData->m_uTimerSoundHash, m_iTimerSound, GetCurrentPosition(), GetGuid());
}

void ZT_ClientProjectile_GenericProjectile::StopTimerSound()
{
    Tolva_Sound_Event_System::Stop(m_iTimerSound, -1.0f, false);
    m_iTimerSound = -1;
}

// A flight sound that ended is given back and started again, so it repeats
// while the projectile lasts; the fuse sound follows the projectile, with a
// flight sound only on the frames that one plays on.
void ZT_ClientProjectile_GenericProjectile::UpdateProjectileSound()
{
    using namespace ZT_ClientProjectile_GenericProjectile_Sounds_Local;
    Tolva_Vector_3 const& rxPosition = GetCurrentPosition();
    if (!m_pxData || !m_pxData->m_uFlightSoundHash)
    {
        if (m_iTimerSound != -1)
            Tolva_Sound_Event_System::SetPosition(m_iTimerSound, rxPosition);
        return;
    }
    ReleaseIfEnded(m_iFlightSound);
    if (m_iFlightSound == -1)
    {
        Play(m_pxData->m_uFlightSoundHash, m_iFlightSound, rxPosition, GetGuid());
        return;
    }
    Tolva_Sound_Event_System::SetPosition(m_iFlightSound, rxPosition);
    if (m_iTimerSound != -1)
        Tolva_Sound_Event_System::SetPosition(m_iTimerSound, rxPosition);
}

void ZT_ClientProjectile_GenericProjectile::ReleaseFlightSound() { Tolva_Sound_Event_System::FinishedWithHandle(m_iFlightSound); }
