#include "Tolva/Independent/Network/Tolva_NetAPIManager.h"

#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager_API.h"

bool Tolva_NetAPIManager::CreateAPIsForCurrentLevel(int& type)
{
    if (Tolva_NetLinkManager::IsInvitationPending())
        type = Tolva_NetLinkManager::GetInvitationType();
    // No API for a further type while the basic-only link is up.
    if (type != TOLVA_NETLINK_TYPE_INTERNET && Tolva_NetLinkManager::IsConnected(TOLVA_NETLINK_LEVEL_BASIC) &&
        Tolva_NetLinkManager::GetType() == TOLVA_NETLINK_TYPE_BASIC)
        return true;
    unsigned int const uApi = Platform_ChooseAPI(type);
    if (uApi == 0)
        return true;
    if (!Tolva_NetLinkManager::GetInstance())
    {
        Tolva_NetLinkManager_API* pxApi = nullptr;
        if (!Tolva_NetLinkManager::GetClassFactory().Create(uApi, pxApi) || !pxApi)
            return false;
        Platform_OnAPIsChanged();
    }
    return Tolva_NetLinkManager::GetInstance() != nullptr;
}

void Tolva_NetAPIManager::DestroyAPIsForCurrentLevel()
{
    if (Tolva_NetLinkManager::GetLevel() != TOLVA_NETLINK_LEVEL_BASIC)
        return;   // the full-level objects come with their systems
    delete Tolva_NetLinkManager::GetInstance();   // its destructor clears the pointer
    Platform_OnAPIsChanged();
}
