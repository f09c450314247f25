#pragma once
// ZT_Animation_ProjectData: the game's per-animation rendering hook. While
// the animation's skin effect is in effect, the animation draws through it
// instead of the engine's skin renderer: the owner hands the project data to
// the animation as its custom renderer, and the frame's opaque and
// transparent skin-effect steps draw the model through the effect.
//
//   m_xProjectData.SetAnimation(pxAnimation);
//   m_xProjectData.SetSkinEffect(pxEffect);
//   pxAnimation->SetCustomRenderer(m_xProjectData.HasAnyCustomRendersActive() ? &m_xProjectData : nullptr);
//
// Threads: main thread only.
#include "Tolva/Independent/Rendering/Tolva_SortedRender_CustomRenderer.h"

class ZT_SkinEffect;

class ZT_Animation_ProjectData : public Tolva_SortedRender_CustomRenderer
{
public:
    ZT_Animation_ProjectData() = default;

    // Neither is owned: the animation's owner keeps both alive while they are set.
    void SetAnimation(Tolva_Animation* pxAnimation) { m_pxAnimation = pxAnimation; }
    void SetSkinEffect(ZT_SkinEffect* pxEffect) { m_pxSkinEffect = pxEffect; }
    Tolva_Animation* GetAnimation() const { return m_pxAnimation; }
    ZT_SkinEffect* GetSkinEffect() const { return m_pxSkinEffect; }

    // Whether the skin effect is in effect.
    bool HasAnyCustomRendersActive() const;
    bool ShouldReplaceTolvaRender(Tolva_Animation*) override { return HasAnyCustomRendersActive(); }
    // The sorted passes' flag set to opaque or transparent, then the model
    // drawn through its skin effect.
    void RenderOpaque() override;
    void RenderTransparent() override;
    // With a skin effect in effect: drawn through it; whether it was.
    bool RenderUsingSkinEffect() const;

private:
    Tolva_Animation* m_pxAnimation = nullptr;
    ZT_SkinEffect* m_pxSkinEffect = nullptr;
};
