#pragma once
// Tolva_Animation: an animated, skinned object as render code sees it: its
// skin, its current pose, its place in its materials' texture animations,
// the owner's material callback and the renderer's per-frame bone cache.
//
// Threads: updated on the main thread; render workers read it during the
// frame (the bone cache locks what it builds).
#include <atomic>
#include <cstdint>

#include "Tolva/Independent/Animation/Tolva_Animation_ModelSpaceTransforms.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Animation/Tolva_TextureAnimationController.h"
#include "Tolva/Independent/RUVO/Tolva_Platform_Animation_RenderCache.h"

class Tolva_Animation_MaterialCallback;
class Tolva_Hierarchy_Skin;

class Tolva_Animation
{
public:
    explicit Tolva_Animation(Tolva_Hierarchy_Skin const* pxSkin = nullptr) : m_pxSkin(pxSkin) {}
    // Leaves this frame's shadow casters and the cascades first.
    ~Tolva_Animation();
    // Registers the animation as a shadow caster with these flags
    // (Tolva_Shadow_System::RegisterShadowCaster).
    void RegisterShadow(unsigned int uFlags);
    Tolva_Animation(Tolva_Animation const&) = delete;
    Tolva_Animation& operator=(Tolva_Animation const&) = delete;

    Tolva_Hierarchy_Skin const* GetSkin() const { return m_pxSkin; }
    void SetSkin(Tolva_Hierarchy_Skin const* pxSkin) { m_pxSkin = pxSkin; }
    // Bones of the skin; 0 without one.
    unsigned int GetBoneCount() const;
    Tolva_Animation_ModelSpaceTransforms const& GetModelSpaceTransforms() const { return m_xTransforms; }
    Tolva_Animation_ModelSpaceTransforms& GetModelSpaceTransforms() { return m_xTransforms; }

    Tolva_TextureAnimationController m_xTextureAnimationController;
    Tolva_Animation_MaterialCallback const* m_pxMaterialCallback = nullptr;
    // Render state: built while recording, also for a const animation.
    mutable Tolva_Platform_Animation_RenderCache m_xRenderCache;
    // World box around the pose, coarse (shadow-caster culling).
    Tolva_Bounding_Box m_xCoarseBoundingBox{};
    // World sphere around the pose, coarse (shadow casters and cascades);
    // a radius of 0 or less casts no shadow.
    Tolva_Vector_3 m_xBoundingSphereCentre{0.0f, 0.0f, 0.0f};
    float m_fBoundingSphereRadius = 0.0f;
    // Frame number of the last frame that drew it; shadow-caster searches on
    // several workers stamp it.
    mutable std::atomic<uint32_t> m_uLastRenderedFrame{0};

private:
    Tolva_Hierarchy_Skin const* m_pxSkin;
    Tolva_Animation_ModelSpaceTransforms m_xTransforms;
};
