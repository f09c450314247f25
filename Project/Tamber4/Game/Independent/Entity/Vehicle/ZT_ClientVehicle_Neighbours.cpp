#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Neighbours.h"

#include "Tolva/Independent/Sound/Tolva_Audio_PSA_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

namespace ZT_ClientVehicle_Neighbours_Local
{
namespace
{
ZT_ClientVehicle_Neighbours g_xNeutralClientVehicleWorld;
ZT_ClientVehicle_Neighbours* g_pxInstalledClientVehicleWorld = nullptr;
} // namespace
} // namespace ZT_ClientVehicle_Neighbours_Local

ZT_ClientVehicle_Neighbours& ZT_ClientVehicle_Neighbours::Get()
{
    using namespace ZT_ClientVehicle_Neighbours_Local;
    return g_pxInstalledClientVehicleWorld ? *g_pxInstalledClientVehicleWorld : g_xNeutralClientVehicleWorld;
}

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
    return rxSound.uResetCount == Tolva_Audio_PSA_System::GetResetCount() ? rxSound.pxInstance : nullptr;
}

void ZT_ClientVehicle_Neighbours::SetSound(int iSound, float fParameter, Tolva_Vector_3 const& xPosition)
{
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
    m_xSounds[static_cast<size_t>(iSound)].pxInstance = nullptr;
}

void ZT_ClientVehicle_Neighbours::PlaySoundEvent(unsigned int uEvent, Tolva_Vector_3 const& xPosition, unsigned int uGuid)
{
    if (Tolva_Sound_Event const* const pxEvent = Tolva_Sound_Event_Storage::FindEvent(uEvent))
        Tolva_Sound_Event_System::PlayEvent(pxEvent, nullptr, &xPosition, 1.0f, uGuid, 1.0f);
}
