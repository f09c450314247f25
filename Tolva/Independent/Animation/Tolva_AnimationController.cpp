#include "Tolva/Independent/Animation/Tolva_AnimationController.h"

#include "Tolva/Independent/Animation/Tolva_Animation_System.h"

#include <new>

Tolva_Animation_ControllerData::Tolva_Animation_ControllerData() = default;
Tolva_Animation_ControllerData::~Tolva_Animation_ControllerData() = default;

Tolva_AnimationController_Animation* Tolva_Animation_ControllerData::CreateControllerAnimation(
    unsigned int uFlags, unsigned int, unsigned int uClipHash, Tolva_AnimationBlend* pxBlend,
    Tolva_AnimationController_Group*, Tolva_Animation*)
{
    if (!pxBlend || !Tolva_Animation_System::GetAnim(uClipHash))
        return nullptr;
    unsigned int const uID = m_uNextID;
    auto* pxController =
        new (std::nothrow) Tolva_AnimationController_Animation(uID, uClipHash, uFlags, pxBlend);
    if (!pxController)
        return nullptr;
    std::unique_ptr<Tolva_AnimationController_Animation> pxOwned(pxController);
    // Identifiers stay unique while the animation lives; 0 means none.
    m_uNextID = m_uNextID == 0xFFFFFFFFu ? 1u : m_uNextID + 1u;
    // A complete blend hides everything mixed in before it.
    if (pxBlend->GetWeight() >= 1.0f)
        m_axControllers.clear();
    m_axControllers.push_back(std::move(pxOwned));
    return pxController;
}

Tolva_AnimationController_Animation* Tolva_Animation_ControllerData::FindController(unsigned int uID) const
{
    if (uID == 0)
        return nullptr;
    for (auto const& rpxController : m_axControllers)
        if (rpxController->GetID() == uID)
            return rpxController.get();
    return nullptr;
}
