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

    static constexpr uint32_t kuCustomDetail = 4;

    // Records the level; levels 0 to 3 set the options their preset controls,
    // 4 (custom) nothing else, any other value only the level-of-detail
    // multiplier from the draw distance.
    virtual void SetGraphicsDetail(uint32_t uPreset);
    void SetToDefaults() { Platform_SetToDefaults(); }

    // Whether the options a detail preset controls are equal (the
    // level-of-detail multiplier is not compared).
    bool DoSettingsControlledByGraphicsDetailMatch(Tolva_BaseGraphicsOptionsSet const& xOther) const;
    // The level whose preset these options are, or custom.
    void SetGraphicsDetailFromOtherSettings();
    // Levels past 3 change nothing.
    void SetDrawDistance(uint32_t uLevel);
    // Also picks the nearest draw distance (the lower one on a tie).
    void SetLODMultiplier(float fValue);
    void SetLODMultiplerFromDrawDistance();
    void SetDrawDistanceFromLODMultiplier();
    // Render scale to the nearest 0.05.
    void QuantiseRenderScale() { m_fRenderScale = GetQuantisedRenderScale(); }
    float GetQuantisedRenderScale() const;
    // Every option except the window position, detail level and draw distance.
    bool operator==(Tolva_BaseGraphicsOptionsSet const& xOther) const;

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
    uint32_t m_uWindowedState = 0;   // 0 to 2
    bool m_bWindowedStateFlag = false;
    uint32_t m_uGraphicDetail = 0;   // 0 to 3
    uint32_t m_uTextureDetail = 0;   // 0 to the platform maximum
    uint32_t m_uShadowDetail = 0;    // 0 to the platform maximum
    uint32_t m_uAntiAliasing = 0;    // 0 to 4
    uint32_t m_uDrawDistance = 0;    // 0 to 3
    uint32_t m_uSSReflectionsQuality = 0;   // 0 to 3
    uint32_t m_uMaxAnisotropy = 0;   // 1 to 16 once a preset or the defaults set it
    float m_fBrightness = 0.5f;      // 0 to 1
    float m_fLODMultiplier = 0.75f;
    bool m_bAmbientOcclusion = false;
    bool m_bVerticalSync = false;
    bool m_bTessellation = false;
    bool m_bMotionBlur = false;
    bool m_bObscuranceFields = false;
    bool m_bReduceMouseLag = false;
    bool m_bAsyncCompute = false;
    bool m_bMetalFX = true;
    float m_fRenderScale = 1.0f;     // 0.5 to 2.0; also the super-sampling multiplier
    bool m_bStereo3D = false;
    float m_fStereo3DStrength = 1.0f;
    bool m_bStereo3DFlag = false;
    uint32_t m_uLastValue = 0;       // resolution index
    uint32_t m_uReverbQuality = 2;   // stored and compared only
    bool m_bBinauralAudio = false;
};
