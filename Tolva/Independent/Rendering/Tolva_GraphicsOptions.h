#pragma once
// Tolva_GraphicsOptions: the current options (what the platform applied) and
// the requested ones (what the menu and the console variables under
// "Frontend.Options.Display." edit). Once a frame Update hands every changed
// requested option to the platform's setter, which stores it in the current
// set and starts the renderer's reaction. A detail level (low to ultra) sets
// a group of options and is inferred back from them (custom when they match
// no level).
//
// Threads: main thread only (the engine's life cycle and frame steps).
#include <cstdint>

#include "Tolva/Independent/Rendering/Tolva_BaseGraphicsOptionsSet.h"

class Tolva_Recon_Report;

class Tolva_GraphicsOptions
{
public:
    static inline Tolva_BaseGraphicsOptionsSet s_xCurrentOptions{};
    static inline Tolva_BaseGraphicsOptionsSet s_xRequestedOptions{};

    // The render scale: the screen-sized render targets are the largest
    // render-target size times it.
    static float GetSuperSamplingMultiplier() { return s_xCurrentOptions.m_fRenderScale; }
    static void SetUseMetalFX(bool bUse) { s_xCurrentOptions.m_bMetalFX = bUse; }
    // Each applies a changed value (stores it, then the platform's reaction);
    // the same value again changes nothing.
    static void SetRenderScale(float fScale)
    {
        if (fScale == s_xCurrentOptions.m_fRenderScale)
            return;
        s_xCurrentOptions.m_fRenderScale = fScale;
        Platform_RenderScaleChanged();
    }
    static void SetUseAmbientOcclusion(bool bUse)
    {
        if (bUse != s_xCurrentOptions.m_bAmbientOcclusion)
            Platform_SetUseAmbientOcclusion(bUse);
    }
    static void SetUseObscuranceFields(bool bUse)
    {
        if (bUse != s_xCurrentOptions.m_bObscuranceFields)
            Platform_SetUseObscuranceFields(bUse);
    }

    // The platform's maxima and setters.
    static uint32_t Platform_GetHardwareMaxTextureDetail();
    static uint32_t Platform_GetHardwareMaxShadowDetail();
    static bool Platform_HardwareSupportsSkinTessellation();
    static void Platform_SetResolution(uint32_t uWidth, uint32_t uHeight, bool bFlag);
    static bool Platform_SetWindowPosition(int32_t iX, int32_t iY, bool bFlag);
    // Levels past 3 change nothing.
    static void Platform_SetTextureDetail(uint32_t uLevel);
    static void Platform_SetShadowDetail(uint32_t uLevel);
    static void Platform_SetAntiAliasing(uint32_t uLevel);
    static void Platform_RenderScaleChanged();
    static void Platform_SSReflectionsQualityChanged();
    // Stored clamped to 1..16 (what the renderer's samplers are made with);
    // the samplers are made again.
    static void Platform_SetMaxAnisotropy(uint32_t uMax);
    static void Platform_SetGamma(float fValue);
    static void Platform_SetUseAmbientOcclusion(bool bUse);
    static void Platform_SetUseVerticalSync(bool bUse);
    static void Platform_SetUseTessellation(bool bUse);
    static void Platform_SetUseFullscreenMotionBlur(bool bUse);
    static void Platform_SetUseObscuranceFields(bool bUse);
    static void Platform_SetSyncToGPU(bool bUse);
    static void Platform_SetMaxGraphicsOptions(bool bMax);

    // Whether a texture may lose top mips to the texture detail: never with
    // management flag 0x2000; always when forced; else by its name (none,
    // interface art and sky boxes keep their size).
    static bool IsTextureResizable(int iIndex, bool bForced);

    // The requested options as analytics fields. The render scale goes as
    // an unsigned 8-bit percentage (up to 200); the other percentages and
    // the anisotropy fit a signed 8-bit item.
    static void RecordReconData(Tolva_Recon_Report& rxReport);

    // Registers the console variables; the first time also loads the
    // requested set and makes it current.
    static void Initialise();
    static void AddConsoleCmdsAndVars();
    // Frame step: applies the requested changes (not while
    // s_bApplyRequestedSettingsOnUpdate is cleared).
    static void Update();
    // Applies a whole set, option by option, in a fixed order.
    static void ApplySettings(Tolva_BaseGraphicsOptionsSet const& xSet);
    static void SetDrawDistance(uint32_t uLevel);
    static void SetLODMultiplier(float fValue);
    static void SetGraphicsDetail(uint32_t uLevel);
    static uint32_t GetSSReflectionStride();
    static uint32_t GetWaterReflectionStride();

    static inline bool s_bInitialisedOptions = false;
    static inline bool s_bRequestedOptionsChanged = false;
    static inline bool s_bGraphicsDetailChanged = false;
    static inline bool s_bNeedToUpdateGraphicsDetails = false;
    static inline bool s_bApplyRequestedSettingsOnUpdate = true;
    static inline bool s_bIsChangingWindowMode = false;

    // Set when the resolution has just changed; the renderer clears it at the
    // end of every frame.
    static inline bool s_bResolutionChanged = false;
};
