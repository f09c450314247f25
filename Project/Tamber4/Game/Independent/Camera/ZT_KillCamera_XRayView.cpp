/*
 * Draws a victim through the x-ray effect by making the object's project data the custom renderer
 * of its animation. Begin makes the effect and hooks it up, Find returns it on later frames and
 * follows an animation swap, and End undoes both. All state lives on the object, so each call
 * looks it up again by guid.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_KillCamera_XRayView.h"

#include "Project/Tamber4/Game/Independent/Animation/ZT_Animation_ProjectData.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_MeshRenderEffect.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"

namespace ZT_KillCamera_XRayView_Local
{
namespace
{
// The type test is what makes the static cast valid: an effect of another type counts as no x-ray.
ZT_MeshRenderEffect_XRay* HeldXRay(ZT_Animation_ProjectData const& rxData)
{
    ZT_MeshRenderEffect* const pxEffect = rxData.GetMeshRenderEffect();
    return pxEffect && pxEffect->GetType() == ZT_MESHRENDEREFFECT_TYPE_XRAY ? static_cast<ZT_MeshRenderEffect_XRay*>(pxEffect)
                                                                           : nullptr;
}
} // namespace
} // namespace ZT_KillCamera_XRayView_Local

ZT_MeshRenderEffect_XRay* ZT_KillCamera_XRayView::Begin(unsigned int uGuid)
{
    ZT_ClientEntity_PhysicalObject* const pxObject = ZT_ClientEntity_PhysicalObject::Find(uGuid);
    Tolva_Animation* const pxAnimation = pxObject ? pxObject->GetAnimation() : nullptr;
    // Both refusals come before the first write, so a refused victim keeps its renderer and
    // effect.
    if (!pxAnimation || !pxObject->IsXRaySupported())
        return nullptr;
    ZT_Animation_ProjectData& rxData = pxObject->GetProjectData();
    rxData.SetAnimation(pxAnimation);
    ZT_MeshRenderEffect* const pxEffect = rxData.GetOrCreateMeshRenderEffect(ZT_MESHRENDEREFFECT_TYPE_XRAY);
    if (!pxEffect)
        return nullptr;
    pxEffect->SetInUse(true);
    pxAnimation->SetCustomRenderer(&rxData);
    return static_cast<ZT_MeshRenderEffect_XRay*>(pxEffect);
}

ZT_MeshRenderEffect_XRay* ZT_KillCamera_XRayView::Find(unsigned int uGuid)
{
    ZT_ClientEntity_PhysicalObject* const pxObject = ZT_ClientEntity_PhysicalObject::Find(uGuid);
    if (!pxObject)
        return nullptr;
    ZT_Animation_ProjectData& rxData = pxObject->GetProjectData();
    ZT_MeshRenderEffect_XRay* const pxEffect = ZT_KillCamera_XRayView_Local::HeldXRay(rxData);
    Tolva_Animation* const pxAnimation = pxObject->GetAnimation();
    // Project data still naming the old animation shows a swap; without this the new animation
    // would draw without the effect.
    if (pxEffect && rxData.GetAnimation() != pxAnimation)
    {
        rxData.SetAnimation(pxAnimation);
        if (pxAnimation)
            pxAnimation->SetCustomRenderer(&rxData);
    }
    return pxEffect;
}

void ZT_KillCamera_XRayView::End(unsigned int uGuid)
{
    ZT_ClientEntity_PhysicalObject* const pxObject = ZT_ClientEntity_PhysicalObject::Find(uGuid);
    if (!pxObject)
        return;
    ZT_Animation_ProjectData& rxData = pxObject->GetProjectData();
    if (!ZT_KillCamera_XRayView_Local::HeldXRay(rxData))
        return;
    if (Tolva_Animation* const pxAnimation = pxObject->GetAnimation())
    {
        pxAnimation->SetRespectMaterialOverrides(false, true);
        // A renderer that something else has installed meanwhile is left in place.
        if (pxAnimation->GetCustomRenderer() == &rxData)
            pxAnimation->SetCustomRenderer(nullptr);
    }
    rxData.RemoveMeshRenderEffect(ZT_MESHRENDEREFFECT_TYPE_XRAY);
    rxData.SetAnimation(nullptr);
}
