#pragma once
// Tolva_RUVO_DRS: dynamic resolution. Once a frame Update picks which entry
// of the scale table the renderer draws at, from the mean GPU time of recent
// frames, and only while the camera moves: too slow goes towards smaller
// entries (at once, several steps for a large miss), fast enough goes one
// step towards the full resolution after 750 ms. Targets made with the
// dynamic-resolution flag carry a viewport per entry, so a change of index
// recreates nothing. This platform's set-up leaves it off with one 1.0 x 1.0
// entry at 30 frames per second.
//
// Threads: main thread only (the renderer frame); recording threads only
// read the index and the table.
#include <cstdint>

struct Tolva_RUVO_DRS_Scale
{
    float m_fWidth = 1.0f;
    float m_fHeight = 1.0f;
};

struct Tolva_RUVO_DRS_Settings
{
    static constexpr uint32_t kuMaxScales = 20;

    Tolva_RUVO_DRS_Scale m_axScales[kuMaxScales];
    float m_fTolerance = 1.0f;
    float m_fTargetFrameTime = 31.0f;
    uint32_t m_uSampleCount = 3;
    float m_fPositionThreshold = 0.1f;
    float m_fRotationThreshold = 0.0025f;
    uint32_t m_uStepDivisor = 3;
    float m_fDelayBeforeSmaller = 0.0f;
    float m_fDelayBeforeLarger = 750.0f;
    uint32_t m_uScaleCount = 1;

    // False (console error, nothing added) once the table is full.
    bool AddScale(Tolva_RUVO_DRS_Scale const& xScale);
};

struct Tolva_RUVO_DRS_IndexRange
{
    enum TYPE : uint32_t
    {
        TYPE_LEVEL = 0,
        TYPE_FRONTEND = 1,
    };
    uint32_t m_auLowest[2] = {0, 0};
    uint32_t m_auHighest[2] = {0, 0};
};

class Tolva_RUVO_DRS
{
public:
    static constexpr uint32_t kuMaxScales = Tolva_RUVO_DRS_Settings::kuMaxScales;
    static constexpr uint32_t kuFrameSlots = 8;

    static void Initialise();
    static void Shutdown() {}
    static void InitialiseTiming() { Platform_InitialiseTiming(); }
    static void ShutdownTiming() { Platform_ShutdownTiming(); }
    static void AddConsoleCommands() {}
    static void Update() { UpdateWithGPUTime(Platform_GetLatestGPUTimeMs()); }
    // Update's decision for a given GPU time of the last frame (ms).
    static void UpdateWithGPUTime(float fGPUMs);

    // Entries past the table answer the full resolution.
    static float GetScaleWidth(uint32_t uIndex)
    {
        return uIndex < kuMaxScales ? s_xSettings.m_axScales[uIndex].m_fWidth : 1.0f;
    }
    static float GetScaleHeight(uint32_t uIndex)
    {
        return uIndex < kuMaxScales ? s_xSettings.m_axScales[uIndex].m_fHeight : 1.0f;
    }
    static float GetScaleWidth() { return GetScaleWidth(s_uScaleIndex); }
    static float GetScaleHeight() { return GetScaleHeight(s_uScaleIndex); }
    static uint32_t GetCurrentIndex() { return s_uScaleIndex; }

    static void SetTargetFramerate(uint32_t uFPS);
    // Applied at the next Update; an index past the scale count is refused.
    static bool SetDRSIndex(uint32_t uIndex);
    static void SetDRSIndexRange(Tolva_RUVO_DRS_IndexRange const& xRange);
    static void SetDRSIndexRangeType(Tolva_RUVO_DRS_IndexRange::TYPE eType) { s_eIndexRangeType = eType; }
    static bool ScaleResolution(bool bTowardsLarger, int iSteps);
    static void ClearFrameTimes();
    static bool SanitizeGPUTime(float fMs) { return fMs >= 0.00001f && fMs <= 200.0f; }
    static float CalculateAverageFPS();

    static void Platform_Initialise();
    static void Platform_InitialiseTiming();
    static void Platform_ShutdownTiming();
    static float Platform_GetLatestGPUTimeMs();
    static bool Platform_Update();

    // The scale table and the control settings; whether scaling runs; the
    // frame rate aimed at.
    static Tolva_RUVO_DRS_Settings const& GetSettings() { return s_xSettings; }
    static bool IsEnabled() { return s_bEnabled; }
    static uint32_t GetTargetFramerate() { return s_uTargetFramerate; }

    // Tests only: the settings to fill, a starting state for a case (scale
    // and requested index, the last switch in ms since start, the camera's
    // previous field of view, frames left of a forced switch), and
    // everything as a fresh process has it.
    static Tolva_RUVO_DRS_Settings& Test_Settings() { return s_xSettings; }
    static void Test_SetEnabled(bool bEnabled) { s_bEnabled = bEnabled; }
    static void Test_SetScaleIndex(uint32_t uIndex) { s_uScaleIndex = uIndex; }
    static void Test_SetRequestedIndex(uint32_t uIndex) { s_uRequestedIndex = uIndex; }
    static void Test_SetPreviousDRSSwitchTime(uint32_t uMilliSeconds) { s_uPreviousDRSSwitchTime = uMilliSeconds; }
    static void Test_SetPrevCameraFOV(float fFOV) { s_fPrevCameraFOV = fFOV; }
    static void Test_SetOverrideResSwitchFrames(uint32_t uFrames) { s_uOverrideResSwitchFrames = uFrames; }
    static void Test_Reset();

private:
    static inline Tolva_RUVO_DRS_Settings s_xSettings;
    static inline bool s_bEnabled = false;
    static inline uint32_t s_uScaleIndex = 0;
    static inline uint32_t s_uRequestedIndex = 0;
    static inline Tolva_RUVO_DRS_IndexRange s_xCurrentIndexRange;
    static inline Tolva_RUVO_DRS_IndexRange::TYPE s_eIndexRangeType = Tolva_RUVO_DRS_IndexRange::TYPE_LEVEL;
    static inline float s_afFrameTimes[kuFrameSlots] = {};
    static inline uint32_t s_uFrameIndex = 0;
    static inline uint32_t s_uTargetFramerate = 60;
    static inline uint32_t s_uPreviousDRSSwitchTime = 0;
    static inline float s_afPrevCameraPos[3] = {};
    static inline float s_afPrevCameraRot[3] = {};
    static inline float s_fPrevCameraFOV = 0.0f;
    static inline uint32_t s_uOverrideResSwitchFrames = 0;

    static uint32_t Lowest() { return s_xCurrentIndexRange.m_auLowest[s_eIndexRangeType & 1u]; }
    static uint32_t Highest() { return s_xCurrentIndexRange.m_auHighest[s_eIndexRangeType & 1u]; }
    static void StoreCamera(float fFOV);
};
