#pragma once
// ZT_Animation_ProjectData: the game's per-animation rendering hook. It holds
// at most one mesh-render effect (an x-ray or silhouette look) and one skin
// effect for an animation; while one of them is active, the animation draws
// through it instead of the engine's skin renderer: the owner hands the
// project data to the animation as its custom renderer, and the frame's
// opaque and transparent steps draw the model through the effect.
//
//   m_xProjectData.SetAnimation(pxAnimation);
//   m_xProjectData.SetSkinEffect(pxEffect);            // borrowed
//   m_xProjectData.GetOrCreateMeshRenderEffect(ZT_MESHRENDEREFFECT_TYPE_XRAY);
//   pxAnimation->SetCustomRenderer(m_xProjectData.HasAnyCustomRendersActive() ? &m_xProjectData : nullptr);
//
// Ownership: the mesh-render effect and a skin effect made here
// (CreateSkinEffectFromBlueprint) are the project data's and go with it; a
// skin effect handed in by SetSkinEffect is borrowed and never deleted here.
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_MeshRenderEffect.h"
#include "Tolva/Independent/Rendering/Tolva_SortedRender_CustomRenderer.h"

#include <cstdint>
#include <memory>

class Tolva_Blueprint;
class ZT_SkinEffect;

class ZT_Animation_ProjectData : public Tolva_SortedRender_CustomRenderer
{
public:
    ZT_Animation_ProjectData();
    ~ZT_Animation_ProjectData() override;
    ZT_Animation_ProjectData(ZT_Animation_ProjectData const&) = delete;
    ZT_Animation_ProjectData& operator=(ZT_Animation_ProjectData const&) = delete;

    // Not owned: the animation's owner keeps it alive while it is set.
    void SetAnimation(Tolva_Animation* pxAnimation) { m_pxAnimation = pxAnimation; }
    Tolva_Animation* GetAnimation() const { return m_pxAnimation; }

    // The effect of that type: the one held, or a new one (in use) in place
    // of an effect of another type; null for a type that makes none.
    ZT_MeshRenderEffect* GetOrCreateMeshRenderEffect(ZT_MESHRENDEREFFECT_TYPE eType);
    // Releases the effect held when its type matches (any type for type 3).
    void RemoveMeshRenderEffect(ZT_MESHRENDEREFFECT_TYPE eType);
    ZT_MeshRenderEffect* GetMeshRenderEffect() const { return m_pxMeshRenderEffect; }
    // False without an effect in use; otherwise draws through it while it
    // is visible and answers true.
    bool RenderUsingMeshRenderEffect(Tolva_Animation const& rxAnimation, uint32_t uArgA, uint32_t uArgB) const;

    // A new skin effect of the blueprint for the animation, in place of the
    // previous one; null when the blueprint makes none.
    ZT_SkinEffect* CreateSkinEffectFromBlueprint(Tolva_Blueprint const& rxBlueprint, Tolva_Animation* pxAnimation);
    // Borrows the effect (null clears it). With bDeleteOld, a previous
    // effect made here is deleted now; otherwise it lives until the next one
    // is made or the project data goes.
    void SetSkinEffect(ZT_SkinEffect* pxEffect, bool bDeleteOld);
    void SetSkinEffect(ZT_SkinEffect* pxEffect) { SetSkinEffect(pxEffect, false); }
    ZT_SkinEffect* GetSkinEffect() const { return m_pxSkinEffect; }
    // Back to off, progress 0, its transition updated.
    void ResetSkinEffect();
    // From complete towards off (reverse) or from off towards complete,
    // at the speed, with particles.
    void TriggerSkinEffect(bool bReverse, float fTime);

    // While a cutscene holds the camera, only a mesh-render effect in use
    // that is allowed in cutscenes; otherwise a mesh-render effect in use,
    // else whether the skin effect is in effect.
    bool HasAnyCustomRendersActive() const;
    bool ShouldReplaceTolvaRender(Tolva_Animation*) override { return HasAnyCustomRendersActive(); }
    // The sorted passes' flag set to opaque or transparent, then the model
    // drawn through the mesh-render effect in use, or else its skin effect.
    void RenderOpaque() override;
    void RenderTransparent() override;
    // With a skin effect in effect: drawn through it; whether it was.
    bool RenderUsingSkinEffect() const;

private:
    void RenderThroughEffects() const;

    Tolva_Animation* m_pxAnimation = nullptr;
    ZT_MeshRenderEffect* m_pxMeshRenderEffect = nullptr; // owned (Release)
    ZT_SkinEffect* m_pxSkinEffect = nullptr;
    std::unique_ptr<ZT_SkinEffect> m_pxOwnedSkinEffect;
};
