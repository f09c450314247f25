#pragma once
// An instance the animation render step draws: a one-bone skin with a box of
// a metre about the origin (so its sphere passes the pixel cut from the
// default camera), posed once, with the image in its HDR pass. Tests of the
// render list and of what render code does with an instance use it.
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_ToneMapping.h"

namespace tolva_test_drawable_animation
{
inline void FillDrawableSkin(Tolva_Hierarchy_Skin& rxSkin)
{
    rxSkin.Initialise(0, 1);
    rxSkin.m_piParents[0] = -1;
    rxSkin.m_pxRestPose[0] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    rxSkin.m_xBB = Tolva_Bounding_Box(-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f);
}

// Owns its skin; while one lives the HDR pass is on and the viewport has a
// size (a sphere projects to no pixels on a viewport of none).
class DrawableAnimation
{
public:
    DrawableAnimation()
    {
        FillDrawableSkin(m_xSkin);
        m_pxAnimation = new Tolva_Animation(&m_xSkin);
        m_pxAnimation->Initialise();
        Tolva_ToneMapping::SetCurrentlyHDR(true);
        Tolva_Viewport::SetSize(640, 480);
    }
    ~DrawableAnimation()
    {
        delete m_pxAnimation;
        Tolva_ToneMapping::SetCurrentlyHDR(false);
        Tolva_Viewport::SetSize(0, 0);
    }
    DrawableAnimation(DrawableAnimation const&) = delete;
    DrawableAnimation& operator=(DrawableAnimation const&) = delete;

    Tolva_Animation& Get() { return *m_pxAnimation; }
    Tolva_Animation* operator->() { return m_pxAnimation; }

private:
    Tolva_Hierarchy_Skin m_xSkin;
    Tolva_Animation* m_pxAnimation = nullptr;
};
} // namespace tolva_test_drawable_animation
