#include "Tolva/API/Backend/Tolva_Backend_Rewards.h"

#include "Tolva/API/Backend/Tolva_Backend.h"
#include "Tolva/API/Backend/Tolva_Backend_Rewards_API.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"

Tolva_Backend_Rewards_API* Tolva_Backend_Rewards::s_pxAPI = nullptr;

Tolva_AbstractClassFactory<Tolva_Backend_Rewards_API>& Tolva_Backend_Rewards_API::GetClassFactory()
{
    static Tolva_AbstractClassFactory<Tolva_Backend_Rewards_API> ls_xFactory;
    return ls_xFactory;
}

Tolva_Backend_Rewards_API* Tolva_Backend_Rewards_API::Duplicate() const
{
    Tolva_Backend_Rewards_API* pxCopy = nullptr;
    GetClassFactory().CreateFromPrototype(*this, pxCopy);
    return pxCopy;
}

bool Tolva_Backend_Rewards_API::UnlockReward(unsigned uIndex)
{
    char const* const szName = Tolva_Backend_Rewards::GetRewardNameFromIndex(uIndex);
    return szName && UnlockReward(szName);
}

void Tolva_Backend_Rewards_API::LockReward(unsigned uIndex)
{
    if (char const* const szName = Tolva_Backend_Rewards::GetRewardNameFromIndex(uIndex))
        LockReward(szName);
}

void Tolva_Backend_Rewards_API::RewardProgress(unsigned uIndex, unsigned uCurrent, unsigned uMaximum)
{
    if (char const* const szName = Tolva_Backend_Rewards::GetRewardNameFromIndex(uIndex))
        RewardProgress(szName, uCurrent, uMaximum);
}

bool Tolva_Backend_Rewards_API::IsRewardUnlocked(unsigned uIndex)
{
    char const* const szName = Tolva_Backend_Rewards::GetRewardNameFromIndex(uIndex);
    return szName && IsRewardUnlocked(szName);
}

bool Tolva_Backend_Rewards_API::IsRewardAvailable(unsigned uIndex)
{
    char const* const szName = Tolva_Backend_Rewards::GetRewardNameFromIndex(uIndex);
    return szName && IsRewardAvailable(szName);
}

wchar_t const* Tolva_Backend_Rewards_API::GetRewardName(unsigned uIndex)
{
    char const* const szName = Tolva_Backend_Rewards::GetRewardNameFromIndex(uIndex);
    return szName ? GetRewardName(szName) : nullptr;
}

wchar_t const* Tolva_Backend_Rewards_API::GetRewardDescription(unsigned uIndex)
{
    char const* const szName = Tolva_Backend_Rewards::GetRewardNameFromIndex(uIndex);
    return szName ? GetRewardDescription(szName) : nullptr;
}

unsigned Tolva_Backend_Rewards_API::GetRewardIconHashID(unsigned uIndex)
{
    char const* const szName = Tolva_Backend_Rewards::GetRewardNameFromIndex(uIndex);
    return szName ? GetRewardIconHashID(szName) : 0;
}

unsigned Tolva_Backend_Rewards_API::GetRewardLockedIconHashID(unsigned uIndex)
{
    char const* const szName = Tolva_Backend_Rewards::GetRewardNameFromIndex(uIndex);
    return szName ? GetRewardLockedIconHashID(szName) : 0;
}

Tolva_Backend_Rewards_API* Tolva_Backend_Rewards::Create()
{
    if (!s_pxAPI)
    {
        unsigned const uHash = Tolva_Backend::GetBackendHash();
        Tolva_Backend_Rewards_API* pxAPI = nullptr;
        if (uHash && Tolva_Backend_Rewards_API::GetClassFactory().Create(uHash, pxAPI, true))
            s_pxAPI = pxAPI;
    }
    return s_pxAPI;
}

void Tolva_Backend_Rewards::Destroy()
{
    delete s_pxAPI;
    s_pxAPI = nullptr;
}
