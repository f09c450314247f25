#include "Tolva/Independent/Animation/Tolva_Animation_BoneDataModifier.h"

#include <algorithm>
#include <functional>

std::mutex Tolva_Animation_BoneDataModifierLists::s_xMutex;
std::unordered_map<Tolva_Animation const*, Tolva_Animation_BoneDataModifierLists> Tolva_Animation_BoneDataModifierLists::s_xLists;

namespace Tolva_Animation_BoneDataModifier_Local
{
namespace
{
void InsertByAddress(std::vector<Tolva_Animation_BoneDataModifier*>& rapxList, Tolva_Animation_BoneDataModifier* pxModifier)
{
    auto it = std::lower_bound(rapxList.begin(), rapxList.end(), pxModifier, std::less<Tolva_Animation_BoneDataModifier*>());
    if (it == rapxList.end() || *it != pxModifier)
        rapxList.insert(it, pxModifier);
}

void Erase(std::vector<Tolva_Animation_BoneDataModifier*>& rapxList, Tolva_Animation_BoneDataModifier* pxModifier)
{
    rapxList.erase(std::remove(rapxList.begin(), rapxList.end(), pxModifier), rapxList.end());
}
} // namespace
} // namespace Tolva_Animation_BoneDataModifier_Local

Tolva_Animation_BoneDataModifier::Tolva_Animation_BoneDataModifier(Tolva_Animation* pxAnimation, unsigned int uTimersValue,
                                                                   unsigned int uBoneDataValue)
    : m_pxAnimation(pxAnimation), m_uUpdateTimersValue(uTimersValue), m_uUpdateBoneDataValue(uBoneDataValue)
{
    if (m_pxAnimation && (uTimersValue != kuNoList || uBoneDataValue != kuNoList))
        Tolva_Animation_BoneDataModifierLists::Join(m_pxAnimation, this, uTimersValue != kuNoList, uBoneDataValue != kuNoList);
}

Tolva_Animation_BoneDataModifier::~Tolva_Animation_BoneDataModifier()
{
    if (m_pxAnimation && (m_uUpdateTimersValue != kuNoList || m_uUpdateBoneDataValue != kuNoList))
        Tolva_Animation_BoneDataModifierLists::Leave(m_pxAnimation, this);
}

void Tolva_Animation_BoneDataModifierLists::Join(Tolva_Animation const* pxAnimation, Tolva_Animation_BoneDataModifier* pxModifier,
                                                bool bTimers, bool bBoneData)
{
    using namespace Tolva_Animation_BoneDataModifier_Local;
    std::lock_guard<std::mutex> xLock(s_xMutex);
    Tolva_Animation_BoneDataModifierLists& rxLists = s_xLists[pxAnimation];
    if (bTimers)
        InsertByAddress(rxLists.m_apxTimers, pxModifier);
    if (bBoneData)
        InsertByAddress(rxLists.m_apxBoneData, pxModifier);
}

void Tolva_Animation_BoneDataModifierLists::Leave(Tolva_Animation const* pxAnimation, Tolva_Animation_BoneDataModifier* pxModifier)
{
    using namespace Tolva_Animation_BoneDataModifier_Local;
    std::lock_guard<std::mutex> xLock(s_xMutex);
    auto it = s_xLists.find(pxAnimation);
    if (it == s_xLists.end())
        return;
    Erase(it->second.m_apxTimers, pxModifier);
    Erase(it->second.m_apxBoneData, pxModifier);
    if (it->second.m_apxTimers.empty() && it->second.m_apxBoneData.empty())
        s_xLists.erase(it);
}

Tolva_Animation_BoneDataModifierLists* Tolva_Animation_BoneDataModifierLists::Find(Tolva_Animation const* pxAnimation)
{
    std::lock_guard<std::mutex> xLock(s_xMutex);
    auto it = s_xLists.find(pxAnimation);
    return it == s_xLists.end() ? nullptr : &it->second;
}

void Tolva_Animation_BoneDataModifierLists::UpdateTimers(Tolva_Animation const* pxAnimation, float fTime)
{
    if (Tolva_Animation_BoneDataModifierLists* pxLists = Find(pxAnimation))
        for (Tolva_Animation_BoneDataModifier* pxModifier : std::vector<Tolva_Animation_BoneDataModifier*>(pxLists->m_apxTimers))
            pxModifier->UpdateTimers(fTime);
}

void Tolva_Animation_BoneDataModifierLists::UpdateBoneData(Tolva_Animation const* pxAnimation, int iFirst, int iLast)
{
    if (Tolva_Animation_BoneDataModifierLists* pxLists = Find(pxAnimation))
        for (Tolva_Animation_BoneDataModifier* pxModifier : std::vector<Tolva_Animation_BoneDataModifier*>(pxLists->m_apxBoneData))
            pxModifier->UpdateBoneData(iFirst, iLast);
}

void Tolva_Animation_BoneDataModifierLists::HandleSkinChange(Tolva_Animation const* pxAnimation, Tolva_Hierarchy_Skin const* pxSkin)
{
    if (Tolva_Animation_BoneDataModifierLists* pxLists = Find(pxAnimation))
        for (Tolva_Animation_BoneDataModifier* pxModifier : std::vector<Tolva_Animation_BoneDataModifier*>(pxLists->m_apxBoneData))
            pxModifier->HandleSkinChange(pxSkin);
}

void Tolva_Animation_BoneDataModifierLists::Destroy(Tolva_Animation const* pxAnimation)
{
    Tolva_Animation_BoneDataModifierLists xLists;
    {
        std::lock_guard<std::mutex> xLock(s_xMutex);
        auto it = s_xLists.find(pxAnimation);
        if (it == s_xLists.end())
            return;
        xLists = std::move(it->second);
        s_xLists.erase(it);
    }
    for (Tolva_Animation_BoneDataModifier* pxModifier : xLists.m_apxTimers)
        pxModifier->OnAnimationDestruction();
    for (Tolva_Animation_BoneDataModifier* pxModifier : xLists.m_apxBoneData)
        if (!std::binary_search(xLists.m_apxTimers.begin(), xLists.m_apxTimers.end(), pxModifier,
                                std::less<Tolva_Animation_BoneDataModifier*>()))
            pxModifier->OnAnimationDestruction();
}

unsigned int Tolva_Animation_BoneDataModifierLists::GetNumInstances()
{
    std::lock_guard<std::mutex> xLock(s_xMutex);
    return static_cast<unsigned int>(s_xLists.size());
}
