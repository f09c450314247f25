// This platform's half of Tolva_Rewards_System: every hook goes to the
// rewards API of the backend.
#include "Tolva/API/Backend/Tolva_Backend_Rewards.h"
#include "Tolva/Apple/Backend/Tolva_Backend_Rewards_Apple.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Rewards/Tolva_Rewards_System.h"

namespace Tolva_Apple_Rewards_System_Local
{
// Registered beside the hooks that make the API, so it is linked with them.
Tolva_AbstractClassFactory_CreationFunctor<Tolva_Backend_Rewards_Apple, Tolva_Backend_Rewards_API> const
    s_xCreationFunctor(Tolva_Backend_Rewards_API::GetClassFactory(), Tolva_Backend_Rewards_Apple::kuClassHash);

Tolva_Backend_Rewards_API* g_pxAPI = nullptr;
}  // namespace Tolva_Apple_Rewards_System_Local

using Tolva_Apple_Rewards_System_Local::g_pxAPI;

void Tolva_Rewards_System::Platform_Initialise()
{
    g_pxAPI = Tolva_Backend_Rewards::Create();
    if (g_pxAPI)
        g_pxAPI->Initialise();
}

void Tolva_Rewards_System::Platform_Shutdown()
{
    if (g_pxAPI)
        g_pxAPI->Shutdown();
    g_pxAPI = nullptr;
    Tolva_Backend_Rewards::Destroy();
}

void Tolva_Rewards_System::Platform_Reset()
{
    if (g_pxAPI)
        g_pxAPI->Reset();
}

void Tolva_Rewards_System::Platform_HandleEvent(unsigned uEvent, unsigned uValue)
{
    if (g_pxAPI)
        g_pxAPI->HandleEvent(uEvent, uValue);
}

bool Tolva_Rewards_System::Platform_UnlockReward(unsigned uIndex) { return g_pxAPI && g_pxAPI->UnlockReward(uIndex); }

void Tolva_Rewards_System::Platform_RewardProgress(unsigned uIndex, unsigned uCurrent, unsigned uMaximum)
{
    if (g_pxAPI)
        g_pxAPI->RewardProgress(uIndex, uCurrent, uMaximum);
}

bool Tolva_Rewards_System::Platform_IsRewardUnlocked(unsigned uIndex)
{
    return g_pxAPI && g_pxAPI->IsRewardUnlocked(uIndex);
}

bool Tolva_Rewards_System::Platform_IsRewardAvailable(unsigned uIndex)
{
    return g_pxAPI && g_pxAPI->IsRewardAvailable(uIndex);
}

bool Tolva_Rewards_System::Platform_IsSystemAvailable() { return g_pxAPI && g_pxAPI->IsSystemAvailable(); }
bool Tolva_Rewards_System::Platform_IsInitComplete() { return g_pxAPI && g_pxAPI->IsInitComplete(); }
bool Tolva_Rewards_System::Platform_IsReadyToUnlock() { return g_pxAPI && g_pxAPI->IsReadyToUnlock(); }

wchar_t const* Tolva_Rewards_System::Platform_GetRewardName(unsigned uIndex)
{
    return g_pxAPI ? g_pxAPI->GetRewardName(uIndex) : nullptr;
}

wchar_t const* Tolva_Rewards_System::Platform_GetRewardDescription(unsigned uIndex)
{
    return g_pxAPI ? g_pxAPI->GetRewardDescription(uIndex) : nullptr;
}

unsigned Tolva_Rewards_System::Platform_GetRewardIconHashID(unsigned uIndex)
{
    return g_pxAPI ? g_pxAPI->GetRewardIconHashID(uIndex) : 0;
}

unsigned Tolva_Rewards_System::Platform_GetRewardLockedIconHashID(unsigned uIndex)
{
    return g_pxAPI ? g_pxAPI->GetRewardLockedIconHashID(uIndex) : 0;
}

void Tolva_Rewards_System::Platform_SynchroniseOfflineAchievements()
{
    if (g_pxAPI)
        g_pxAPI->SynchroniseOfflineAchievements();
}

bool Tolva_Rewards_System::Platform_UseExternalGUI() { return g_pxAPI && g_pxAPI->UseExternalGUI(); }
bool Tolva_Rewards_System::Platform_OpenExternalGUI() { return g_pxAPI && g_pxAPI->OpenExternalGUI(); }
