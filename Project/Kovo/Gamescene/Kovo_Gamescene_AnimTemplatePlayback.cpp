/*
 * Turns one template entry into a running animation controller in three steps that callers chain:
 * derive the controller flags, build the blend, then hand both to Play with a parametric start
 * time. No state is kept here between calls; the random weight draws on the engine's shared
 * generator. BuildBlend's result belongs to the caller until it is passed to Play, which takes
 * charge of it on success and failure alike.
 */
#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplatePlayback.h"

#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

#include <cmath>
#include <new>

namespace Kovo_Gamescene_AnimTemplatePlayback
{
unsigned int GetControllerFlags(Kovo_Gamescene_AnimTemplate_Entry const* pxEntry)
{
    using Entry = Kovo_Gamescene_AnimTemplate_Entry;
    using AnimController = Tolva_AnimationController_Animation;
    if (!pxEntry)
        return 0;
    unsigned int const uEntryFlags = pxEntry->GetFlags();
    unsigned int uFlags = 0;
    // This step assigns instead of adding, so it has to come before the other tests, which OR
    // their bits on top.
    if (uEntryFlags & Entry::kuFlagControllerDefaults)
        uFlags = AnimController::kuFlagExtractVelocity | AnimController::kuFlagExtractAngularVelocity |
                 AnimController::kuFlagExtractMovementOffset | Tolva_AnimationController::kuFlagFullWeightVelocity |
                 Tolva_AnimationController::kuFlagFullWeightAngularVelocity | Tolva_AnimationController::kuFlagFullWeightMovementOffset;
    if (uEntryFlags & Entry::kuFlagLoops)
        uFlags |= AnimController::kuFlagLoop;
    if (uEntryFlags & Entry::kuFlagVelocityOptionB)
        uFlags |= AnimController::kuFlagReversed;
    if (uEntryFlags & Entry::kuFlagVelocityOptionA)
        uFlags |= AnimController::kuFlagMirrored;
    return uFlags;
}

Tolva_AnimationBlend* BuildBlend(Kovo_Gamescene_AnimTemplate_Entry const& rxEntry)
{
    using Entry = Kovo_Gamescene_AnimTemplate_Entry;
    using Tween = Tolva_AnimationBlend_Tween;
    float const fIn = rxEntry.GetTweenInTime();
    float const fOut = rxEntry.GetTweenOutTime();
    unsigned int const uType = rxEntry.GetTweenType();
    Tween* pxTween = nullptr;
    switch (uType)
    {
    case Entry::kuTweenAdded:
        pxTween = new (std::nothrow) Tween(0u, fIn, fOut, 1.0f, 0.0f);
        break;
    case Entry::kuTweenOverlapping:
        pxTween = new (std::nothrow)
            Tolva_AnimationBlend_AnimatedTween(Tween::kuTweenPlayOnTweenIn | Tween::kuTweenEarlyTweenOut, fIn, fOut, 1.0f, 0.0f);
        break;
    case Entry::kuTweenRandomWeight:
    {
        float const fMin = rxEntry.GetMinBlendWeight();
        // Linear pick between the bounds: with a minimum of 0.2, a maximum of 0.6 and a draw of
        // 0.5 the weight is 0.2 + 0.4 * 0.5 = 0.4.
        float const fWeight = fMin + (rxEntry.GetMaxBlendWeight() - fMin) * Tolva_Random::s_xSharedGenerator.GetUnitFloat();
        pxTween = new (std::nothrow) Tolva_AnimationBlend_Secondary(
            Tween::kuTweenPlayOnTweenIn | Tween::kuTweenEarlyTweenOut | Tween::kuTweenKeepEarlierOnHold, fIn, fOut, fWeight, 0.0f);
        break;
    }
    default:
        // Any other type ignores the entry's tween times and starts at full weight.
        pxTween = new (std::nothrow) Tween(0u, 0.0f, 0.0f, 1.0f, 0.0f);
        if (pxTween)
            pxTween->SetWeight(1.0f);
        break;
    }
    if (!pxTween)
        return nullptr;
    if (uType >= Entry::kuTweenAdded && uType <= Entry::kuTweenRandomWeight && fIn == 0.0f)
        pxTween->SetWeight(1.0f);
    pxTween->SetTweenInCurve(rxEntry.GetTweenInCurve() & Tween::kuWordCurveMask);
    pxTween->SetTweenOutCurve(rxEntry.GetTweenOutCurve() & Tween::kuWordCurveMask);
    return pxTween;
}

float WrapParametricTime(float fTime)
{
    // This must precede fmod, which returns NaN for an infinite or NaN time.
    if (!std::isfinite(fTime))
        return 0.0f;
    if (fTime > 1.0f)
    {
        // 2.25 becomes 0.25, while 3.0 leaves a remainder of 0 and becomes 1, so a clip that ended
        // exactly stays at its end and does not jump to its start. Times of 1 or less, negative
        // ones included, pass unchanged.
        fTime = std::fmod(fTime, 1.0f);
        if (fTime == 0.0f)
            fTime = 1.0f;
    }
    return fTime;
}

unsigned int Play(Tolva_Animation& rxAnimation, unsigned int uFlags, unsigned int uPriority, unsigned int uAnimHash,
                  Tolva_AnimationBlend* pxBlend, Tolva_AnimationController_Group* pxGroup, float fParametricTime)
{
    Tolva_Animation_ControllerData& rxData = rxAnimation.GetControllerData();
    Tolva_AnimationController_Animation* pxController =
        rxData.CreateControllerAnimation(uFlags, uPriority, uAnimHash, pxBlend, pxGroup, &rxAnimation);
    // No controller took the blend over, so it is freed here; callers must not touch pxBlend after
    // this call.
    if (!pxController)
    {
        delete pxBlend;
        return 0;
    }
    // The controller already has the blend, so only the controller is destroyed; deleting pxBlend
    // as well would free it twice.
    if (!pxController->GetClip())
    {
        rxData.DestroyController(pxController->GetID());
        return 0;
    }
    pxController->SetParametricTimer(WrapParametricTime(fParametricTime), false);
    return pxController->GetID();
}
} // namespace Kovo_Gamescene_AnimTemplatePlayback
