#pragma once
// The frame-time bar: a row of background divisions, one per target frame
// time the frame needed, with coloured sections for named timings and a
// remainder for untimed work, drawn with the front end's shared overlay quad.
// A descriptor names a timing and its colour; colours left 0 are derived
// from the name's hash through Tolva_HSVA (Tolva_Colour.h).
//
//   Tolva_Profiling_ProfileDescriptor::AssignAutomaticColours(axNames, 3);
//   xBar.SetBarColours(axNames, 3);
//   xBar.SetYOffset(0.9f);
//   xBar.SetNewFrameData(fFrameSeconds, afSectionSeconds, 3);
//   Tolva_Profiling_BarRenderer::Render(xBar);
//
// Threads: main (render) thread only.
#include <cstdint>

struct Tolva_Profiling_ProfileDescriptor
{
    char const* m_szName = nullptr;
    uint32_t m_uColour = 0;   // 0xAARRGGBB; 0: assigned from the name
    static void AssignAutomaticColours(Tolva_Profiling_ProfileDescriptor* pxDescriptors, uint32_t uCount);
};

inline constexpr uint32_t auPROFILING_DEFAULT_BACKGROUND_COLOURS[2] = {0xFF666666u, 0xFF333333u};

struct Tolva_Profiling_BarRenderer_Data
{
    Tolva_Profiling_ProfileDescriptor const* m_pxBarDescriptors = nullptr;
    uint32_t m_uDescriptorCount = 0;
    uint32_t const* m_puBackgroundColours = auPROFILING_DEFAULT_BACKGROUND_COLOURS;
    uint32_t m_uBackgroundColourCount = 2;
    float m_fYOffset = -1.0e30f;        // fraction of the viewport height; off screen until set
    float m_fFrameTotalTime = -1.0f;    // seconds
    float const* m_pfSectionTimes = nullptr;
    uint32_t m_uSectionCount = 0;

    void SetBarColours(Tolva_Profiling_ProfileDescriptor const* pxDescriptors, uint32_t uCount)
    {
        m_pxBarDescriptors = pxDescriptors;
        m_uDescriptorCount = uCount;
    }
    void SetYOffset(float fOffset) { m_fYOffset = fOffset; }
    void SetNewFrameData(float fFrameTotal, float const* pfSectionTimes, uint32_t uCount)
    {
        m_fFrameTotalTime = fFrameTotal;
        m_pfSectionTimes = pfSectionTimes;
        m_uSectionCount = uCount;
    }
};

class Tolva_Profiling_BarRenderer
{
public:
    static constexpr int kiMostDivisions = 64;

    // A rate that is not above 0 is kept at 1 frame a second; division
    // counts are kept within 1 to 64.
    static void SetTargetFrameRate(float fRate);
    static void SetMaxDivisions(int iCount);
    static void SetFixedDivisions(int iCount);
    static void SetDivisionCountIncreaseDelay(float fSeconds) { s_fDivisionCountIncreaseDelay = fSeconds; }
    static void SetDivisionCountReductionDelay(float fSeconds) { s_fDivisionCountReductionDelay = fSeconds; }
    // Divisions to show this frame (evaluated once per frame number).
    static int UpdateDivisions();
    static void Render(Tolva_Profiling_BarRenderer_Data& rxData);
    static int GetDivisionsShown() { return s_iNumDivisionsThisFrame; }
    static void Test_Reset();

private:
    static inline float s_fTargetFrameRate = 60.0f;
    static inline int s_iMaxDivisions = 12;
    static inline int s_iFixedDivisions = -1;
    static inline float s_fDivisionCountIncreaseDelay = 0.5f;
    static inline float s_fDivisionCountReductionDelay = 1.5f;
    static inline int s_iNumDivisionsThisFrame = -1;
    static inline int64_t s_iFrameNumberThisFrame = -1;
    static inline float s_fFrameTimeThisFrame = -1.0f;
    static inline float s_fRemainingDivisionIncreaseDelay = 0.0f;
    static inline float s_fRemainingDivisionReductionDelay = 0.0f;
};
