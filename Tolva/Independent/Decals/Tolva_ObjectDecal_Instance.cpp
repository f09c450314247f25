/*
 * Keeps decal instances in two intrusive doubly linked lists at once: a global one in creation
 * order and one per animation, reached through a map keyed by the animation's address. The
 * constructor links at both tails; the destructor unlinks, though RemoveFromAnimation may have run
 * earlier. Nothing here locks, so one thread must do it all.
 */
#include "Tolva/Independent/Decals/Tolva_ObjectDecal_Instance.h"

#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Decals/Tolva_ObjectDecal_System.h"

#include <unordered_map>

Tolva_ObjectDecal_Instance* Tolva_ObjectDecal_Instance::s_pxFirst = nullptr;
Tolva_ObjectDecal_Instance* Tolva_ObjectDecal_Instance::s_pxLast = nullptr;

namespace
{
struct AnimationList
{
    Tolva_ObjectDecal_Instance* m_pxFirst = nullptr;
    Tolva_ObjectDecal_Instance* m_pxLast = nullptr;
};

std::unordered_map<Tolva_Animation const*, AnimationList>& AnimationLists()
{
    static std::unordered_map<Tolva_Animation const*, AnimationList> ls_xLists;
    return ls_xLists;
}
}  // namespace

Tolva_ObjectDecal_Instance::Tolva_ObjectDecal_Instance(Tolva_ObjectDecal_CreationParams const& rxParams)
    : m_pxAnimation(rxParams.m_pxAnimation), m_fCreationTime(Tolva_Timers::GetLocalScaledTime())
{
    // The lifetime is copied, so clearing the materials later does not change it; an unknown
    // material gives 0, expired at once.
    Tolva_ObjectDecal_Material const* const pxMaterial = Tolva_ObjectDecal_System::GetMaterial(rxParams.m_uMaterialID);
    m_fLifetime = pxMaterial ? pxMaterial->GetLifetime() : 0.0f;

    // The conditional picks the pointer to patch: the old tail's next, or the list head when the
    // list is empty.
    m_pxPrev = s_pxLast;
    (s_pxLast ? s_pxLast->m_pxNext : s_pxFirst) = this;
    s_pxLast = this;

    AnimationList& rxList = AnimationLists()[m_pxAnimation];
    m_pxPrevInAnimation = rxList.m_pxLast;
    (rxList.m_pxLast ? rxList.m_pxLast->m_pxNextInAnimation : rxList.m_pxFirst) = this;
    rxList.m_pxLast = this;
}

Tolva_ObjectDecal_Instance::~Tolva_ObjectDecal_Instance()
{
    (m_pxPrev ? m_pxPrev->m_pxNext : s_pxFirst) = m_pxNext;
    (m_pxNext ? m_pxNext->m_pxPrev : s_pxLast) = m_pxPrev;
    RemoveFromAnimation();
}

void Tolva_ObjectDecal_Instance::RemoveFromAnimation()
{
    // The destructor calls this again after an early removal; with both links already null, a
    // second unlink would empty a list other instances still use.
    if (m_bDetached)
        return;
    m_bDetached = true;
    auto const itList = AnimationLists().find(m_pxAnimation);
    if (itList == AnimationLists().end())
        return;
    AnimationList& rxList = itList->second;
    (m_pxPrevInAnimation ? m_pxPrevInAnimation->m_pxNextInAnimation : rxList.m_pxFirst) = m_pxNextInAnimation;
    (m_pxNextInAnimation ? m_pxNextInAnimation->m_pxPrevInAnimation : rxList.m_pxLast) = m_pxPrevInAnimation;
    if (!rxList.m_pxFirst)
        AnimationLists().erase(itList);
    m_pxPrevInAnimation = m_pxNextInAnimation = nullptr;
}

Tolva_ObjectDecal_Instance* Tolva_ObjectDecal_Instance::GetFirstOfAnimation(Tolva_Animation const* pxAnimation)
{
    // Unlike operator[], find adds no empty entry for an animation without decals.
    auto const itList = AnimationLists().find(pxAnimation);
    return itList == AnimationLists().end() ? nullptr : itList->second.m_pxFirst;
}
