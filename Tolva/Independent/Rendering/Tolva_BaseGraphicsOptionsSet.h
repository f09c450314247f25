#pragma once
// Tolva_BaseGraphicsOptionsSet: one full set of graphics options (the current
// or the requested ones of Tolva_GraphicsOptions). The console variables under
// "Frontend.Options.Display." choose the requested values; applying them calls
// the platform's setter of each option.
//
// Threads: main thread only.
#include <cstdint>

class Tolva_BaseGraphicsOptionsSet
{
public:
    virtual ~Tolva_BaseGraphicsOptionsSet() = default;

    // Sets the options that the graphics-detail preset (0 to 3) controls.
    virtual void SetGraphicsDetail(uint32_t uPreset) { m_uGraphicDetail = uPreset; }
    void SetToDefaults() { Platform_SetToDefaults(); }

    // The platform's defaults (its own preset and overrides).
    void Platform_SetToDefaults();
    // The options file's name on this platform.
    static bool Platform_GetDefaultFilename(char const*& rszName);
    // Writes the text as the whole file (the old file stays until the new one
    // is complete). False when the file cannot be written.
    static bool Platform_Save(char const* szFileName, char const* szText);

    uint32_t m_uResolutionWidth = 0;
    uint32_t m_uResolutionHeight = 0;
    int32_t m_iWindowX = 0;
    int32_t m_iWindowY = 0;
    uint32_t m_uWindowedState = 1;   // 0 to 2
    bool m_bWindowedStateFlag = false;
    uint32_t m_uGraphicDetail = 0;   // 0 to 3
    uint32_t m_uTextureDetail = 0;   // 0 to the platform maximum
    uint32_t m_uShadowDetail = 0;    // 0 to the platform maximum
    uint32_t m_uAntiAliasing = 0;    // 0 to 4
    uint32_t m_uDrawDistance = 0;    // 0 to 3
    uint32_t m_uSSReflectionsQuality = 0;   // 0 to 3
    uint32_t m_uMaxAnisotropy = 1;   // 1 to 16
    float m_fBrightness = 0.5f;      // 0 to 1
    float m_fLODMultiplier = 1.0f;
    bool m_bAmbientOcclusion = false;
    bool m_bVerticalSync = false;
    bool m_bTessellation = false;
    bool m_bMotionBlur = false;
    bool m_bObscuranceFields = false;
    bool m_bReduceMouseLag = false;
    bool m_bAsyncCompute = false;
    bool m_bMetalFX = false;
    float m_fRenderScale = 1.0f;     // 0.5 to 2.0
    float m_fSuperSamplingMultiplier = 1.0f;
    bool m_bStereo3D = false;
    float m_fStereo3DStrength = 1.0f;
    bool m_bStereo3DFlag = false;
    uint32_t m_uLastValue = 0;
};
