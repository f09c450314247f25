// This platform's half of Tolva_Rewards_System: every hook goes to the
// rewards API of the backend.
#include "Tolva/API/Backend/Tolva_Backend_Rewards.h"
#include "Tolva/Apple/Backend/Tolva_Backend_Rewards_Apple.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Rewards/Tolva_Rewards_System.h"

namespace Tolva_Apple_Rewards_System_Local
{
namespace
{
// Registered beside the hooks that make the API, so it is linked with them.
Tolva_AbstractClassFactory_CreationFunctor<Tolva_Backend_Rewards_Apple, Tolva_Backend_Rewards_API> const
    s_xCreationFunctor(Tolva_Backend_Rewards_API::GetClassFactory(), Tolva_Backend_Rewards_Apple::kuClassHash);

// The rewards API in use, or null.
Tolva_Backend_Rewards_API* g_pxAPI = nullptr;
}  // namespace
}  // namespace Tolva_Apple_Rewards_System_Local

// Keeps the API that Create returns in the file's one shared pointer, which the other hooks test
// on each call. Until this has run, they do nothing or answer false, null or 0.
void Tolva_Rewards_System::Platform_Initialise()
{
    Tolva_Backend_Rewards_API*& pxAPI = Tolva_Apple_Rewards_System_Local::g_pxAPI;
    pxAPI = Tolva_Backend_Rewards::Create();
    // A null result is accepted: Initialise is skipped and the hooks stay on their fallback
    // answers.
    if (pxAPI)
        pxAPI->Initialise();
}

// Runs the API's own Shutdown while the object still exists, then clears the pointer, then
// destroys the backend. With the pointer cleared before Destroy, a hook called from then on sees
// null and not an object that is going away.
void Tolva_Rewards_System::Platform_Shutdown()
{
    Tolva_Backend_Rewards_API*& pxAPI = Tolva_Apple_Rewards_System_Local::g_pxAPI;
    if (pxAPI)
        pxAPI->Shutdown();
    pxAPI = nullptr;
    // Called even when there was no API to shut down.
    Tolva_Backend_Rewards::Destroy();
}

// The pointer stays as it is, so the same API object serves the hooks after a reset.
void Tolva_Rewards_System::Platform_Reset()
{
    Tolva_Backend_Rewards_API*& pxAPI = Tolva_Apple_Rewards_System_Local::g_pxAPI;
    if (pxAPI)
        pxAPI->Reset();
}

void Tolva_Rewards_System::Platform_HandleEvent(unsigned uEvent, unsigned uValue)
{
    Tolva_Backend_Rewards_API*& pxAPI = Tolva_Apple_Rewards_System_Local::g_pxAPI;
    if (pxAPI)
        pxAPI->HandleEvent(uEvent, uValue);
}

// The result is the API's own answer. The index is passed on unchecked, so its valid range is up
// to the API.
bool Tolva_Rewards_System::Platform_UnlockReward(unsigned uIndex)
{
    Tolva_Backend_Rewards_API*& pxAPI = Tolva_Apple_Rewards_System_Local::g_pxAPI;
    return pxAPI && pxAPI->UnlockReward(uIndex);
}

// Both numbers go through as they are, for example 3 and 10 for three steps out of ten. Nothing is
// divided here, so a maximum of 0 reaches the API too.
void Tolva_Rewards_System::Platform_RewardProgress(unsigned uIndex, unsigned uCurrent, unsigned uMaximum)
{
    Tolva_Backend_Rewards_API*& pxAPI = Tolva_Apple_Rewards_System_Local::g_pxAPI;
    if (pxAPI)
        pxAPI->RewardProgress(uIndex, uCurrent, uMaximum);
}

// False means either that the reward is locked or that there is no API; a caller that must tell
// the two apart needs Platform_IsSystemAvailable as well.
bool Tolva_Rewards_System::Platform_IsRewardUnlocked(unsigned uIndex)
{
    Tolva_Backend_Rewards_API*& pxAPI = Tolva_Apple_Rewards_System_Local::g_pxAPI;
    return pxAPI && pxAPI->IsRewardUnlocked(uIndex);
}

bool Tolva_Rewards_System::Platform_IsRewardAvailable(unsigned uIndex)
{
    Tolva_Backend_Rewards_API*& pxAPI = Tolva_Apple_Rewards_System_Local::g_pxAPI;
    return pxAPI && pxAPI->IsRewardAvailable(uIndex);
}

bool Tolva_Rewards_System::Platform_IsSystemAvailable()
{
    Tolva_Backend_Rewards_API*& pxAPI = Tolva_Apple_Rewards_System_Local::g_pxAPI;
    return pxAPI && pxAPI->IsSystemAvailable();
}
// Asked afresh on each call and not cached, so the answer may change between calls. Having an API
// object is not enough for true.
bool Tolva_Rewards_System::Platform_IsInitComplete()
{
    Tolva_Backend_Rewards_API*& pxAPI = Tolva_Apple_Rewards_System_Local::g_pxAPI;
    return pxAPI && pxAPI->IsInitComplete();
}
// Platform_UnlockReward does not ask this itself; a caller that cares has to ask first.
bool Tolva_Rewards_System::Platform_IsReadyToUnlock()
{
    Tolva_Backend_Rewards_API*& pxAPI = Tolva_Apple_Rewards_System_Local::g_pxAPI;
    return pxAPI && pxAPI->IsReadyToUnlock();
}

// Null without an API, so the caller must test the pointer before reading the text.
wchar_t const* Tolva_Rewards_System::Platform_GetRewardName(unsigned uIndex)
{
    Tolva_Backend_Rewards_API*& pxAPI = Tolva_Apple_Rewards_System_Local::g_pxAPI;
    return pxAPI ? pxAPI->GetRewardName(uIndex) : nullptr;
}

wchar_t const* Tolva_Rewards_System::Platform_GetRewardDescription(unsigned uIndex)
{
    Tolva_Backend_Rewards_API*& pxAPI = Tolva_Apple_Rewards_System_Local::g_pxAPI;
    return pxAPI ? pxAPI->GetRewardDescription(uIndex) : nullptr;
}

// 0 stands for no icon when there is no API.
unsigned Tolva_Rewards_System::Platform_GetRewardIconHashID(unsigned uIndex)
{
    Tolva_Backend_Rewards_API*& pxAPI = Tolva_Apple_Rewards_System_Local::g_pxAPI;
    return pxAPI ? pxAPI->GetRewardIconHashID(uIndex) : 0;
}

unsigned Tolva_Rewards_System::Platform_GetRewardLockedIconHashID(unsigned uIndex)
{
    Tolva_Backend_Rewards_API*& pxAPI = Tolva_Apple_Rewards_System_Local::g_pxAPI;
    return pxAPI ? pxAPI->GetRewardLockedIconHashID(uIndex) : 0;
}

// Without an API the request is dropped; it is not kept for a later Platform_Initialise.
void Tolva_Rewards_System::Platform_SynchroniseOfflineAchievements()
{
    Tolva_Backend_Rewards_API*& pxAPI = Tolva_Apple_Rewards_System_Local::g_pxAPI;
    if (pxAPI)
        pxAPI->SynchroniseOfflineAchievements();
}

bool Tolva_Rewards_System::Platform_UseExternalGUI()
{
    Tolva_Backend_Rewards_API*& pxAPI = Tolva_Apple_Rewards_System_Local::g_pxAPI;
    return pxAPI && pxAPI->UseExternalGUI();
}
// Does not consult Platform_UseExternalGUI; that choice is left to the caller.
bool Tolva_Rewards_System::Platform_OpenExternalGUI()
{
    Tolva_Backend_Rewards_API*& pxAPI = Tolva_Apple_Rewards_System_Local::g_pxAPI;
    return pxAPI && pxAPI->OpenExternalGUI();
}
