/*
 * Creates, re-skins and destroys one owned animation, starts clips on it and submits it for
 * drawing and shadows. Clip starts share one path: NewTween makes the blend, StartController hands
 * it to a new controller, and Play sets that running and stores its ID. Later queries find the
 * controller again through that ID. The stored colour and flags take effect when Render or
 * RenderShadow is next called.
 */
#include "Tolva/Independent/Rendering/Tolva_Skin_Instance.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <cmath>
#include <new>

namespace Tolva_Skin_Instance_Local
{
namespace
{
// Every clip an instance starts plays with these controller flags.
constexpr uint32_t kuControllerFlags = 0x9;
// The fraction form's own controller flags.
constexpr uint32_t kuFractionFlags = 0x10001;
constexpr uint32_t kuFractionLoopFlag = 0x8;
constexpr uint32_t kuFractionReverseFlag = 0x20000;
// Caller flags of the fraction form.
constexpr int kiCallerNoLoop = 0x2;
constexpr int kiCallerKeepTarget = 0x10000;
// A blend shorter than this switches at once.
constexpr float kfImmediateBlend = 0.00001f;
constexpr float kfSameSkinBlend = 0.2f;

// A near-zero duration gets full weight at once instead of a ramp; SetSkinAndAnimID passes 0 for a
// changed or new skin to get this. The result is null when allocation fails, which StartController
// accepts.
Tolva_AnimationBlend_Tween* NewTween(float fDuration)
{
    auto* pxTween = new (std::nothrow) Tolva_AnimationBlend_Tween(0, fDuration, 0.0f, 1.0f, 0.0f);
    if (pxTween && std::fabs(fDuration) < kfImmediateBlend)
        pxTween->SetWeight(1.0f);
    return pxTween;
}
} // namespace
} // namespace Tolva_Skin_Instance_Local

Tolva_Skin_Instance::~Tolva_Skin_Instance()
{
    DestroyAnimation();
}

// Leaves m_uCurrentController alone, so a caller that lives on has to reset it, as
// SetAnimationPointer and SetSkinAndAnimID do.
void Tolva_Skin_Instance::DestroyAnimation()
{
    if (!m_pxAnimation)
        return;
    m_pxAnimation->SetAttachedTo(nullptr);
    delete m_pxAnimation;
    // Nulled so that a later call, the destructor's included, returns at the top instead of
    // deleting twice.
    m_pxAnimation = nullptr;
}

void Tolva_Skin_Instance::SetAnimationPointer(Tolva_Animation* pxAnimation)
{
    // Passing the animation already held must not delete it, or the store below would keep a
    // dangling pointer.
    if (pxAnimation != m_pxAnimation)
        DestroyAnimation();
    m_pxAnimation = pxAnimation;
    m_uCurrentController = 0;
}

// Needs m_pxAnimation to be set, since it is dereferenced without a test; the callers check or
// create it first.
Tolva_AnimationController_Animation* Tolva_Skin_Instance::StartController(uint32_t uAnimHash, uint32_t uControllerFlags,
                                                                          Tolva_AnimationBlend* pxBlend)
{
    if (!pxBlend)
        return nullptr;
    Tolva_AnimationController_Animation* const pxController =
        m_pxAnimation->GetControllerData().CreateControllerAnimation(uControllerFlags, 0, uAnimHash, pxBlend, nullptr,
                                                                     m_pxAnimation);
    // The blend was not taken, so it is freed here. Callers pass a fresh tween and keep no pointer
    // to it, so they have nothing to clean up on failure.
    if (!pxController)
        delete pxBlend;
    return pxController;
}

// Three cases: the skin is already shown, an animation exists with another skin or none, or there
// is no animation. Each one either returns or leaves pxController non-null, which the last two
// statements rely on. Position and orientation are used only to construct a new animation; an
// existing one is moved with SetNewPosAndOri.
void Tolva_Skin_Instance::SetSkinAndAnimID(uint32_t uSkinHash, uint32_t uAnimHash, int iFlags, float fStartTime,
                                           Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation)
{
    using namespace Tolva_Skin_Instance_Local;
    uint32_t const uControllerFlags = static_cast<uint32_t>(iFlags) | kuControllerFlags;
    Tolva_AnimationController_Animation* pxController = nullptr;
    // The hash alone is not enough: an animation whose GetSkin is null goes to the next branch,
    // where SetSkin is called again.
    if (m_pxAnimation && m_pxAnimation->GetSkin() && m_pxAnimation->GetSkinHashID() == uSkinHash)
    {
        if (uAnimHash == 0)
            return;
        Tolva_AnimationController_Animation const* const pxCurrent = GetCurrentAnimController();
        // Repeating a call with the same hashes does not restart the clip, and a different start
        // time or different flags are then ignored.
        if (pxCurrent && pxCurrent->GetClipHash() == uAnimHash)
            return;
        pxController = StartController(uAnimHash, uControllerFlags, NewTween(kfSameSkinBlend));
        if (!pxController)
            return;
    }
    else if (m_pxAnimation)
    {
        if (uSkinHash == 0)
        {
            DestroyAnimation();
            m_uCurrentController = 0;
            return;
        }
        // The animation object is kept and given the new skin, so pointers obtained from
        // GetAnimation stay valid.
        m_pxAnimation->SetSkin(uSkinHash, 0);
        if (uAnimHash == 0 || !m_pxAnimation->GetSkin())
            return;
        pxController = StartController(uAnimHash, uControllerFlags, NewTween(0.0f));
        if (!pxController)
            return;
    }
    else
    {
        if (!uSkinHash || !Tolva_Animation_System::GetSkin(uSkinHash))
            return;
        m_pxAnimation = new (std::nothrow) Tolva_Animation(uSkinHash, xPosition, xOrientation);
        if (!m_pxAnimation || uAnimHash == 0)
            return;
        pxController = StartController(uAnimHash, uControllerFlags, NewTween(0.0f));
        if (!pxController)
        {
            m_uCurrentController = 0;
            return;
        }
    }
    // A start 0.5 s into the clip becomes a delay of -0.5.
    pxController->SetTimeDelay(-fStartTime);
    Play(pxController);
}

void Tolva_Skin_Instance::Play(Tolva_AnimationController_Animation* pxController)
{
    if (!pxController)
    {
        m_uCurrentController = 0;
        return;
    }
    pxController->ChangeState(Tolva_AnimationController_Animation::kiStateRunning);
    m_uCurrentController = pxController->GetID();
}

// Does not create an animation: without one the hash is discarded, not remembered for later.
void Tolva_Skin_Instance::SetSkinID(uint32_t uSkinHash, uint32_t uSecond)
{
    if (m_pxAnimation)
        m_pxAnimation->SetSkin(uSkinHash, uSecond);
}

void Tolva_Skin_Instance::ChangeAnimation(uint32_t uAnimHash, int iFlags, float fBlendTime)
{
    using namespace Tolva_Skin_Instance_Local;
    if (!m_pxAnimation)
        return;
    // A failed start hands null to Play, which sets the current ID to 0, whereas SetSkinAndAnimID
    // on an unchanged skin returns and keeps the old ID.
    Play(StartController(uAnimHash, static_cast<uint32_t>(iFlags) | kuControllerFlags, NewTween(fBlendTime)));
}

void Tolva_Skin_Instance::ChangeAnimation(uint32_t uAnimHash, int iFlags, float fBlendTime, float fStart, float fEnd)
{
    using namespace Tolva_Skin_Instance_Local;
    if (!m_pxAnimation)
        return;
    // Equal fractions count as forward. With iFlags 0 the controller flags come to 0x10009 forward
    // and 0x30009 reversed.
    bool const bReversed = fStart > fEnd;
    uint32_t uControllerFlags = static_cast<uint32_t>(iFlags) | kuFractionFlags;
    if (!(iFlags & kiCallerNoLoop))
        uControllerFlags |= kuFractionLoopFlag;
    if (bReversed)
        uControllerFlags |= kuFractionReverseFlag;
    Tolva_AnimationController_Animation* const pxController =
        StartController(uAnimHash, uControllerFlags, NewTween(fBlendTime));
    // Timer and target are set before Play puts the controller in its running state. Playing 0.75
    // back to 0.25 sets the timer to 0.25 and the target to 0.75.
    if (pxController)
    {
        // A reversed clip runs its timer from the end: fractions are mirrored.
        pxController->SetParametricTimer(bReversed ? 1.0f - fStart : fStart, false);
        if (!(iFlags & kiCallerKeepTarget))
            pxController->SetParametricTargetTime(bReversed ? 1.0f - fEnd : fEnd);
    }
    Play(pxController);
}

void Tolva_Skin_Instance::SetNewPosAndOri(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation)
{
    if (m_pxAnimation)
        m_pxAnimation->SetPositionAndOrientation(xPosition, xOrientation);
}

void Tolva_Skin_Instance::Render() const
{
    if (!m_pxAnimation || !Tolva_Render::IsSystemEnabled(Tolva_Render::kuAnimationSwitch))
        return;
    uint32_t uRenderFlags = 0;
    if (m_uRenderFlags & (kuFlagTint | kuFlagGreyTint))
    {
        float afRGB[3] = {0.5f, 0.5f, 0.5f};
        // Grey wins when both tint flags are set, and the stored colour is then not read.
        if (!(m_uRenderFlags & kuFlagGreyTint))
        {
            // Shifts of 16, 8 and 0 pick red, green and blue: 0x00FF8000 gives 1.0, about 0.502
            // and 0.0. The default flags include kuFlagNoColourStored, so a tint stays black until
            // SetRenderFlags clears that bit; SetColour alone does not.
            for (unsigned int c = 0; c < 3; ++c)
                afRGB[c] = (m_uRenderFlags & kuFlagNoColourStored)
                               ? 0.0f
                               : static_cast<float>((m_uColour >> (16 - 8 * c)) & 0xFFu) / 255.0f;
        }
        m_pxAnimation->SetRGB(afRGB[0], afRGB[1], afRGB[2], true);
        uRenderFlags |= kuRenderFlatLighting;
    }
    uRenderFlags |= m_uRenderFlags & kuFlagPassedOn;
    if (m_uRenderFlags & kuFlagNoLightShadows)
        uRenderFlags |= kuRenderNoLightShadows;
    if (m_uRenderFlags & kuFlagNoSunShadows)
        uRenderFlags |= kuRenderNoSunShadows;
    Tolva_Animation_System::AddToRenderList(m_pxAnimation, uRenderFlags);
}

// Unlike Render, this does not test the animation switch. With just 0x2 set the animation is still
// registered, carrying 0x40000000.
void Tolva_Skin_Instance::RenderShadow() const
{
    uint32_t const uNoShadows = kuFlagNoLightShadows | kuFlagNoSunShadows;
    if (!m_pxAnimation || (m_uRenderFlags & uNoShadows) == uNoShadows)
        return;
    uint32_t uShadowFlags = 0;
    if (m_uRenderFlags & kuFlagNoLightShadows)
        uShadowFlags |= kuRenderNoLightShadows;
    if (m_uRenderFlags & kuFlagNoSunShadows)
        uShadowFlags |= kuRenderNoSunShadows;
    m_pxAnimation->RegisterShadow(uShadowFlags);
}

int Tolva_Skin_Instance::GetTextureIndex() const
{
    return -1;
}

uint32_t Tolva_Skin_Instance::GetSkinHashID() const
{
    return m_pxAnimation ? m_pxAnimation->GetSkinHashID() : 0u;
}

// The controller queries below go through this lookup, so their one null test covers both a
// missing animation and a controller that is no longer found.
Tolva_AnimationController_Animation* Tolva_Skin_Instance::GetCurrentAnimController() const
{
    return m_pxAnimation ? m_pxAnimation->GetControllerData().FindController(m_uCurrentController) : nullptr;
}

uint32_t Tolva_Skin_Instance::GetCurrentHierarchyAnimID() const
{
    Tolva_AnimationController_Animation const* const pxController = GetCurrentAnimController();
    return pxController ? pxController->GetClipHash() : 0u;
}

void Tolva_Skin_Instance::SetAnimEndTime(float fEnd)
{
    if (Tolva_AnimationController_Animation* const pxController = GetCurrentAnimController())
        pxController->SetParametricEndTime(fEnd);
}

float Tolva_Skin_Instance::GetAnimEndTime() const
{
    Tolva_AnimationController_Animation const* const pxController = GetCurrentAnimController();
    return pxController ? pxController->GetParametricEndTime() : 0.0f;
}

uint32_t Tolva_Skin_Instance::GetAnimFlags() const
{
    Tolva_AnimationController_Animation const* const pxController = GetCurrentAnimController();
    return pxController ? pxController->GetFlags() : 0u;
}

bool Tolva_Skin_Instance::HasAnimFinished() const
{
    Tolva_AnimationController_Animation const* const pxController = GetCurrentAnimController();
    // Answering true here keeps a caller that waits for the clip to end from waiting forever.
    return pxController ? pxController->IsFinished() : true;
}

void Tolva_Skin_Instance::SetTextureAnimSequence(uint32_t uSequence)
{
    if (m_pxAnimation)
        m_pxAnimation->m_xTextureAnimationController.SetSequence(uSequence);
}

void Tolva_Skin_Instance::SetTextureAnimSpeed(float fSpeed)
{
    if (m_pxAnimation)
        m_pxAnimation->m_xTextureAnimationController.m_fSpeed = fSpeed;
}

void Tolva_Skin_Instance::SetAlpha(float fAlpha)
{
    // Stored even without an animation, so GetAlpha still returns it; the texture sequence and
    // speed above are not kept in the instance.
    m_fAlpha = fAlpha;
    if (m_pxAnimation)
        m_pxAnimation->SetAlpha(fAlpha, true);
}
