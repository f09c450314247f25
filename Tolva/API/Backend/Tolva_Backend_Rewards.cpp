/*
 * Creates the rewards API that belongs to the active backend and supplies the default by-index
 * operations. Create passes the hash from Tolva_Backend to the rewards factory, so a backend must
 * have been chosen first. The by-index methods share the helper ByName, which looks up the
 * identifier and gives it to a lambda that calls the virtual by-name overload.
 */
#include "Tolva/API/Backend/Tolva_Backend_Rewards.h"

#include "Tolva/API/Backend/Tolva_Backend.h"
#include "Tolva/API/Backend/Tolva_Backend_Rewards_API.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"

Tolva_Backend_Rewards_API* Tolva_Backend_Rewards::s_pxAPI = nullptr;

Tolva_AbstractClassFactory<Tolva_Backend_Rewards_API>& Tolva_Backend_Rewards_API::GetClassFactory()
{
    // Built on first use, so a registration made during static initialisation finds it ready.
    static Tolva_AbstractClassFactory<Tolva_Backend_Rewards_API> ls_xFactory;
    return ls_xFactory;
}

Tolva_Backend_Rewards_API* Tolva_Backend_Rewards_API::Duplicate() const
{
    Tolva_Backend_Rewards_API* pxCopy = nullptr;
    GetClassFactory().CreateFromPrototype(*this, pxCopy);
    return pxCopy;
}

namespace Tolva_Backend_Rewards_Local
{
namespace
{
// xCall(identifier) for a reward index that has one; xNone otherwise.
template <class R, class F>
R ByName(unsigned uIndex, R xNone, F xCall)
{
    char const* const szName = Tolva_Backend_Rewards::GetRewardNameFromIndex(uIndex);
    return szName ? xCall(szName) : xNone;
}
}  // namespace
}  // namespace Tolva_Backend_Rewards_Local

bool Tolva_Backend_Rewards_API::UnlockReward(unsigned uIndex)
{
    // The char const* argument selects the by-name overload; passing the index on would call this
    // method again without end.
    return Tolva_Backend_Rewards_Local::ByName(uIndex, false, [this](char const* szName) { return UnlockReward(szName); });
}

void Tolva_Backend_Rewards_API::LockReward(unsigned uIndex)
{
    // ByName has to return a value, so the lambda of a void operation answers a 0 that is dropped.
    Tolva_Backend_Rewards_Local::ByName(uIndex, 0, [this](char const* szName) { LockReward(szName); return 0; });
}

void Tolva_Backend_Rewards_API::RewardProgress(unsigned uIndex, unsigned uCurrent, unsigned uMaximum)
{
    Tolva_Backend_Rewards_Local::ByName(uIndex, 0, [=, this](char const* szName) { RewardProgress(szName, uCurrent, uMaximum); return 0; });
}

bool Tolva_Backend_Rewards_API::IsRewardUnlocked(unsigned uIndex)
{
    return Tolva_Backend_Rewards_Local::ByName(uIndex, false, [this](char const* szName) { return IsRewardUnlocked(szName); });
}

bool Tolva_Backend_Rewards_API::IsRewardAvailable(unsigned uIndex)
{
    return Tolva_Backend_Rewards_Local::ByName(uIndex, false, [this](char const* szName) { return IsRewardAvailable(szName); });
}

wchar_t const* Tolva_Backend_Rewards_API::GetRewardName(unsigned uIndex)
{
    // R is spelled out because nullptr alone would make it std::nullptr_t, which cannot hold the
    // returned text pointer.
    return Tolva_Backend_Rewards_Local::ByName<wchar_t const*>(uIndex, nullptr, [this](char const* szName) { return GetRewardName(szName); });
}

wchar_t const* Tolva_Backend_Rewards_API::GetRewardDescription(unsigned uIndex)
{
    return Tolva_Backend_Rewards_Local::ByName<wchar_t const*>(uIndex, nullptr, [this](char const* szName) { return GetRewardDescription(szName); });
}

unsigned Tolva_Backend_Rewards_API::GetRewardIconHashID(unsigned uIndex)
{
    // R is deduced from 0u; a plain 0 would make it int and pass the hash through a signed type.
    return Tolva_Backend_Rewards_Local::ByName(uIndex, 0u, [this](char const* szName) { return GetRewardIconHashID(szName); });
}

unsigned Tolva_Backend_Rewards_API::GetRewardLockedIconHashID(unsigned uIndex)
{
    return Tolva_Backend_Rewards_Local::ByName(uIndex, 0u, [this](char const* szName) { return GetRewardLockedIconHashID(szName); });
}

Tolva_Backend_Rewards_API* Tolva_Backend_Rewards::Create()
{
    // Only success is remembered: a call made before a backend exists answers null, and a later
    // one tries again. Once made, the API stays until Destroy, even if the backend changes.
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
    // Deleting null does nothing, so this may run twice or without Create. Pointers obtained from
    // Create are invalid afterwards.
    delete s_pxAPI;
    s_pxAPI = nullptr;
}
