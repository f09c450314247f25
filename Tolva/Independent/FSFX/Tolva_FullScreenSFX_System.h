#pragma once
// Tolva_FullScreenSFX_System: one screen fade at a time, a coloured overlay
// whose opacity rises to the colour's alpha (FADE_TO: the screen stays
// covered when done) or falls from it (FADE_FROM: the fade ends when done),
// over a duration of frame time or game time. The fade is drawn by the
// special effects' 2D stage (EFFECT_2D) or by the frame's screen step
// (EFFECT_SCREEN).
//
//   Tolva_FullScreenSFX_System::BeginFade(Tolva_FullScreenSFX_System::FADE_TO, 2.0f, 0xFF000000u,
//                                         Tolva_FullScreenSFX_System::EFFECT_SCREEN, false);
//
// Threads: main thread only (the engine's life cycle and frame steps).

#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"

class Tolva_FullScreenSFX_System
{
public:
    enum FADE : int
    {
        FADE_NONE = 0,
        FADE_TO = 1,
        FADE_FROM = 2,
    };
    enum EFFECT : int
    {
        EFFECT_2D = 0,
        EFFECT_SCREEN = 1,
    };
    static constexpr float fINSTANT_FADE = 0.0f;

    static void Initialise() { CancelFade(); }
    static void Reset() { CancelFade(); }
    static void Shutdown() { CancelFade(); }
    // Replaces any running fade; a duration of 0 shows the full colour at once.
    static void BeginFade(FADE eType, float fDuration, unsigned int uColour, EFFECT eStage, bool bUseGameTime);
    static void CancelFade() { s_eFadeType = FADE_NONE; }
    static void Update();
    static bool IsFadeActive() { return s_eFadeType != FADE_NONE; }
    static bool IsFadeComplete();
    static float GetFadeProgress();
    static FADE GetFadeType() { return s_eFadeType; }
    static float GetFadeDuration() { return s_fFadeDuration; }
    // The overlay colour now (0xAARRGGBB, the alpha as faded so far).
    static unsigned int GetCurrentFadeColour() { return s_uCurFadeColour; }

    // Draw the fade when its stage is that one.
    static void Render2DEffects() { Render(EFFECT_2D); }
    static void RenderScreen() { Render(EFFECT_SCREEN); }
    static void Render(EFFECT eStage);

    // The platform's full-screen fade: s_xFadeQuad over the current camera's
    // viewport in the colour (0xAARRGGBB), untextured, render mode 1.
    static void Platform_RenderFade(unsigned int uColour);
    static inline Tolva_Overlay_Quad s_xFadeQuad{};

private:
    static inline FADE s_eFadeType = FADE_NONE;
    static inline unsigned int s_uCurFadeColour = 0;
    static inline bool s_bFadeUseGameTime = false;
    static inline float s_fFadeDuration = 0.0f;
    static inline float s_fRemainingFadeTime = 0.0f;
    static inline float s_fOriginalFadeAlpha = 0.0f;
    static inline EFFECT s_eFadeEffect = EFFECT_2D;
};
