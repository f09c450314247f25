/*
 * Runs the one screen fade as a countdown: BeginFade stores colour and time, Update turns the time
 * left into an alpha, and Render draws the result at the chosen stage. All state is static, so a
 * new fade overwrites the old one.
 */
#include "Tolva/Independent/FSFX/Tolva_FullScreenSFX_System.h"

#include "Tolva/Independent/Core/Tolva_Timers.h"

void Tolva_FullScreenSFX_System::BeginFade(FADE eType, float fDuration, unsigned int uColour, EFFECT eStage,
                                           bool bUseGameTime)
{
    s_eFadeType = eType;
    s_eFadeEffect = eStage;
    s_bFadeUseGameTime = bUseGameTime;
    s_fFadeDuration = s_fRemainingFadeTime = fDuration;
    s_fOriginalFadeAlpha = static_cast<float>(uColour >> 24);
    // A timed FADE_TO starts with alpha 0, so the full colour does not flash up before the first
    // Update.
    s_uCurFadeColour = eType == FADE_TO && fDuration != 0.0f ? (uColour & 0x00FFFFFFu) : uColour;
}

void Tolva_FullScreenSFX_System::Update()
{
    if (s_eFadeType == FADE_NONE)
        return;
    s_fRemainingFadeTime -= s_bFadeUseGameTime ? Tolva_Timers::GetGameTime() : Tolva_Timers::GetFrameTime();
    float fFactor = 0.0f;
    if (s_fRemainingFadeTime <= 0.0f && s_eFadeType == FADE_TO)
    {
        // Exactly 0 is needed, since IsFadeComplete compares with it. The type stays FADE_TO,
        // which keeps the overlay drawn.
        s_fRemainingFadeTime = 0.0f;
        fFactor = 1.0f;
    }
    else if (s_fRemainingFadeTime <= 0.0f && s_eFadeType == FADE_FROM)
    {
        s_eFadeType = FADE_NONE;
        return;
    }
    else if (s_fFadeDuration == 0.0f)
        fFactor = s_eFadeType == FADE_FROM ? 0.0f : 1.0f;
    else
    {
        float const fLeft = s_fRemainingFadeTime / s_fFadeDuration;
        // With 0.5 left of 2.0, fLeft is 0.25: an alpha of 200 becomes 50 for FADE_FROM and 150
        // for FADE_TO.
        fFactor = s_eFadeType == FADE_FROM ? fLeft : 1.0f - fLeft;
    }
    auto const uAlpha = static_cast<unsigned int>(static_cast<int>(fFactor * s_fOriginalFadeAlpha)) & 0xFFu;
    s_uCurFadeColour = (s_uCurFadeColour & 0x00FFFFFFu) | (uAlpha << 24);
}

bool Tolva_FullScreenSFX_System::IsFadeComplete()
{
    switch (s_eFadeType)
    {
    case FADE_NONE: return true;
    case FADE_TO: return s_fRemainingFadeTime == 0.0f;
    case FADE_FROM: return false;
    default: return true;
    }
}

float Tolva_FullScreenSFX_System::GetFadeProgress()
{
    return s_fFadeDuration <= 0.0f ? 1.0f : 1.0f - s_fRemainingFadeTime / s_fFadeDuration;
}

void Tolva_FullScreenSFX_System::Render(EFFECT eStage)
{
    if (s_eFadeType != FADE_NONE && s_eFadeEffect == eStage)
        Platform_RenderFade(s_uCurFadeColour);
}
