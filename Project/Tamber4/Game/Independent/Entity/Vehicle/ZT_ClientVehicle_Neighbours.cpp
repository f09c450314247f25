/*
 * Makes the sounds and particle effects that vehicles ask for and returns integer handles for
 * those that last. Callers go through Get, which yields the installed object or, without one, the
 * neutral default. A sound handle is an index into m_xSounds, and GetSoundInstance decides whether
 * its slot is still live. An effect handle is the effect host's own number, and nothing is stored
 * for it here.
 */
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Neighbours.h"

#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/Sound/Tolva_Audio_PSA_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

namespace ZT_ClientVehicle_Neighbours_Local
{
namespace
{
ZT_ClientVehicle_Neighbours g_xNeutralClientVehicleWorld;
// Not owned: whoever installs an object must keep it alive until another one, or nullptr, takes
// its place.
ZT_ClientVehicle_Neighbours* g_pxInstalledClientVehicleWorld = nullptr;
constexpr unsigned int kuNoOwner = 999;
} // namespace
} // namespace ZT_ClientVehicle_Neighbours_Local

ZT_ClientVehicle_Neighbours& ZT_ClientVehicle_Neighbours::Get()
{
    using namespace ZT_ClientVehicle_Neighbours_Local;
    return g_pxInstalledClientVehicleWorld ? *g_pxInstalledClientVehicleWorld : g_xNeutralClientVehicleWorld;
}

// Sound handles belong to the object that gave them out, so after a swap a handle still held would
// be looked up in a different table.
void ZT_ClientVehicle_Neighbours::Install(ZT_ClientVehicle_Neighbours* pxNeighbours)
{
    ZT_ClientVehicle_Neighbours_Local::g_pxInstalledClientVehicleWorld = pxNeighbours;
}

int ZT_ClientVehicle_Neighbours::CreateSound(unsigned int uEvent, Tolva_Vector_3 const& xPosition)
{
    Tolva_Audio_PSA_Instance* const pxInstance = Tolva_Audio_PSA_System::CreateInstance(uEvent);
    if (!pxInstance)
        return -1;
    pxInstance->SetPlaybackPosition(xPosition);
    Sound const xSound{pxInstance, Tolva_Audio_PSA_System::GetResetCount()};
    // The first slot without a live instance is reused before the table grows. With slots 0 and 2
    // live and 1 released, the new sound gets 1; with all three live it gets 3. Slots are not
    // removed, so handles already given out do not shift.
    for (size_t u = 0; u < m_xSounds.size(); ++u)
    {
        if (!GetSoundInstance(static_cast<int>(u)))
        {
            m_xSounds[u] = xSound;
            return static_cast<int>(u);
        }
    }
    m_xSounds.push_back(xSound);
    return static_cast<int>(m_xSounds.size() - 1);
}

// An instance the audio system's Reset destroyed since it was made counts as gone.
Tolva_Audio_PSA_Instance* ZT_ClientVehicle_Neighbours::GetSoundInstance(int iSound) const
{
    if (iSound < 0 || static_cast<size_t>(iSound) >= m_xSounds.size())
        return nullptr;
    Sound const& rxSound = m_xSounds[static_cast<size_t>(iSound)];
    // The count is compared before the pointer is handed out, because a Reset leaves stale
    // pointers in the table: an instance made at count 3 reads as null once the count is 4.
    return rxSound.uResetCount == Tolva_Audio_PSA_System::GetResetCount() ? rxSound.pxInstance : nullptr;
}

void ZT_ClientVehicle_Neighbours::SetSound(int iSound, float fParameter, Tolva_Vector_3 const& xPosition)
{
    // A handle of -1 or one whose instance is gone makes this call do nothing, so callers need not
    // test first.
    if (Tolva_Audio_PSA_Instance* const pxInstance = GetSoundInstance(iSound))
    {
        pxInstance->SetPlaybackPosition(xPosition);
        pxInstance->SetParameter(fParameter);
    }
}

void ZT_ClientVehicle_Neighbours::ReleaseSound(int iSound)
{
    Tolva_Audio_PSA_Instance* pxInstance = GetSoundInstance(iSound);
    if (!pxInstance)
        return;
    Tolva_Audio_PSA_System::DestroyInstance(pxInstance);
    // Clearing the pointer frees the slot for CreateSound and makes a second release return early.
    // The index is in range, since GetSoundInstance found an instance for it.
    m_xSounds[static_cast<size_t>(iSound)].pxInstance = nullptr;
}

void ZT_ClientVehicle_Neighbours::PlaySoundEvent(unsigned int uEvent, Tolva_Vector_3 const& xPosition, unsigned int uGuid)
{
    if (Tolva_Sound_Event const* const pxEvent = Tolva_Sound_Event_Storage::FindEvent(uEvent))
        Tolva_Sound_Event_System::PlayEvent(pxEvent, nullptr, &xPosition, 1.0f, uGuid, 1.0f);
}

// ---- particle effects ------------------------------------------------------------------

int ZT_ClientVehicle_Neighbours::CreateEffect(unsigned int uEffect, Tolva_Vector_3 const& xPosition, unsigned int uFlags)
{
    Tolva_Matrix_3x3 const xUpright;
    unsigned int const uHandle = Tolva_PFX_EffectHost::Get().Create(xPosition, xUpright, uEffect, nullptr, static_cast<uint16_t>(uFlags),
                                                                    ZT_ClientVehicle_Neighbours_Local::kuNoOwner, nullptr);
    // The host's 0 stands for no effect and becomes -1. The effect calls below therefore ignore 0
    // as well, whereas for sounds 0 is the first valid handle.
    return uHandle == 0 ? -1 : static_cast<int>(uHandle);
}

void ZT_ClientVehicle_Neighbours::MoveEffect(int iEffect, Tolva_Vector_3 const& xPosition)
{
    if (iEffect <= 0)
        return;
    unsigned int uHandle = static_cast<unsigned int>(iEffect);
    Tolva_Matrix_3x3 const xUpright;
    Tolva_PFX_EffectHost::Get().SetEffectPosition(uHandle, xPosition, xUpright, false);
}

void ZT_ClientVehicle_Neighbours::SetEffectRunning(int iEffect, bool bRunning)
{
    if (iEffect <= 0)
        return;
    if (bRunning)
        Tolva_PFX_EffectHost::Get().StartEffect(static_cast<unsigned int>(iEffect));
    else
        Tolva_PFX_EffectHost::Get().StopEffect(static_cast<unsigned int>(iEffect), false);
}

void ZT_ClientVehicle_Neighbours::DestroyEffect(int iEffect)
{
    // Passing true ends the effect at once; SetEffectRunning passes false for the gentle stop.
    if (iEffect > 0)
        Tolva_PFX_EffectHost::Get().StopEffect(static_cast<unsigned int>(iEffect), true);
}
