/*
 * Draws a frame-time bar from timings the caller supplies, and picks how many target-frame
 * divisions it spans. Render first asks UpdateDivisions for the count, then draws the backgrounds,
 * the timed sections from left to right, and a remainder for time no section covers. The count is
 * held in static state and changes only after the wish for more or fewer divisions has lasted for
 * a delay, which keeps the scale steady. Colours of zero are filled in beforehand by
 * AssignAutomaticColours, since Render uses the descriptors as they are.
 */
#include "Tolva/Independent/Rendering/Tolva_Profiling_BarRenderer.h"

#include <algorithm>
#include <cmath>

#include "Tolva/Independent/Core/Tolva_Colour.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

void Tolva_Profiling_ProfileDescriptor::AssignAutomaticColours(Tolva_Profiling_ProfileDescriptor* pxDescriptors,
                                                               uint32_t uCount)
{
    if (!pxDescriptors)
        return;
    // Shifts as a signed number, so the top bit is copied downwards: 0x80000000 by 16 gives
    // 0xFFFF8000, where an unsigned shift would give 0x00008000.
    auto const fnShiftS = [](uint32_t u, int iBits) { return static_cast<uint32_t>(static_cast<int32_t>(u) >> iBits); };
    for (uint32_t d = 0; d < uCount; ++d)
    {
        Tolva_Profiling_ProfileDescriptor& rx = pxDescriptors[d];
        // A colour that is already set is kept, so callers can fix some colours and leave the
        // others at zero.
        if (rx.m_uColour != 0)
            continue;
        // The colour depends on the name alone, so equal names get equal colours in any bar; a
        // null name counts as an empty one.
        uint32_t const h = Tolva_GetHashID(rx.m_szName ? rx.m_szName : "");
        uint32_t const n = ~h;
        // The mixing steps rely on unsigned arithmetic wrapping at 32 bits.
        uint32_t const a = h + fnShiftS(n, 16);
        uint32_t const s = a + (n << 16);
        uint32_t const t = s + h;
        uint32_t const u = (a << 16) + fnShiftS(s, 16) + t;
        constexpr float kfTwo31 = 2147483648.0f;
        // Dropping one bit and dividing by 2^31 maps each mixed word to 0 to 1. Saturation and
        // value are then lifted to 0.3 to 1, which keeps out near-black and near-grey colours: an
        // s of 0x80000000 gives 0.5 and a saturation of 0.65.
        Tolva_HSVA const xColour(static_cast<float>((u + t + fnShiftS(u, 16) + (u << 16)) >> 1) / kfTwo31,
                                 0.3f + 0.7f * (static_cast<float>(s >> 1) / kfTwo31),
                                 0.3f + 0.7f * (static_cast<float>(u >> 1) / kfTwo31), 1.0f);
        rx.m_uColour = xColour.ToTolvaRGBA().ToARGB();
    }
}

// An infinite or NaN rate also falls back to 1, because an infinite one would make the target
// frame time zero, and UpdateDivisions and Render divide by that time.
void Tolva_Profiling_BarRenderer::SetTargetFrameRate(float fRate)
{
    // A rate of 0 would make every division infinitely long.
    s_fTargetFrameRate = fRate > 0.0f && std::isfinite(fRate) ? fRate : 1.0f;
}

// Limits the automatic count only; a count from SetFixedDivisions may be higher, up to
// kiMostDivisions.
void Tolva_Profiling_BarRenderer::SetMaxDivisions(int iCount) { s_iMaxDivisions = std::clamp(iCount, 1, kiMostDivisions); }

void Tolva_Profiling_BarRenderer::SetFixedDivisions(int iCount)
{
    // 0 and below: no fixed count.
    s_iFixedDivisions = iCount >= 1 ? std::min(iCount, kiMostDivisions) : -1;
}

int Tolva_Profiling_BarRenderer::UpdateDivisions()
{
    int64_t const iFrame = Tolva_Timers::GetFrameNumber();
    // Further calls in the same frame return the stored count, so the delays below are charged
    // once per frame. The second test forces an evaluation while no count exists yet.
    if (iFrame == s_iFrameNumberThisFrame && s_iNumDivisionsThisFrame >= 1)
        return s_iNumDivisionsThisFrame;
    s_iFrameNumberThisFrame = iFrame;
    float const fFrameTime = Tolva_Timers::GetFrameTime();
    float const fTarget = 1.0f / s_fTargetFrameRate;
    int iWanted = s_iFixedDivisions;
    if (iWanted < 1)
    {
        // A frame of 20 ms against a 60 Hz target is 1.2 target times, cut to 1 and raised to 2
        // divisions. The comparison with kiMostDivisions comes before the conversion to int, since
        // converting a float too large for an int is undefined.
        float const fFrames = fFrameTime / fTarget;
        // A frame time of no number or below 0 counts as one division.
        if (!(fFrames >= 0.0f))
            iWanted = 1;
        else if (fFrames < static_cast<float>(kiMostDivisions))
            iWanted = std::min(static_cast<int>(fFrames) + 1, s_iMaxDivisions);
        else
            iWanted = s_iMaxDivisions;
    }
    // The first evaluation takes its count at once. Later a different count must be wanted until
    // its delay runs out: with a 0.5 s delay and frames of 0.2 s, 0.3 and 0.1 remain after two
    // frames, and the third makes the change.
    if (s_iNumDivisionsThisFrame >= 1 && iWanted != s_iNumDivisionsThisFrame)
    {
        float* pfRunning = nullptr;
        if (iWanted > s_iNumDivisionsThisFrame)
        {
            s_fRemainingDivisionIncreaseDelay -= fFrameTime;
            // The opposite delay is refilled, so a wish to shrink that is interrupted by a wish to
            // grow has to start its wait again.
            s_fRemainingDivisionReductionDelay = s_fDivisionCountReductionDelay;
            pfRunning = &s_fRemainingDivisionIncreaseDelay;
        }
        else
        {
            s_fRemainingDivisionReductionDelay -= fFrameTime;
            s_fRemainingDivisionIncreaseDelay = s_fDivisionCountIncreaseDelay;
            pfRunning = &s_fRemainingDivisionReductionDelay;
        }
        if (*pfRunning > 0.0f)
            return s_iNumDivisionsThisFrame;
    }
    // Also reached when the wanted count equals the shown one. Refilling both delays there means
    // that one such frame restarts any wait in progress.
    s_iNumDivisionsThisFrame = iWanted;
    s_fFrameTimeThisFrame = fFrameTime;
    s_fRemainingDivisionIncreaseDelay = s_fDivisionCountIncreaseDelay;
    s_fRemainingDivisionReductionDelay = s_fDivisionCountReductionDelay;
    return s_iNumDivisionsThisFrame;
}

void Tolva_Profiling_BarRenderer::Render(Tolva_Profiling_BarRenderer_Data& rxData)
{
    int const n = UpdateDivisions();
    float const W = static_cast<float>(Tolva_Viewport::GetWidth());
    float const H = static_cast<float>(Tolva_Viewport::GetHeight());
    float const T = 1.0f / s_fTargetFrameRate;
    Tolva_Overlay_Quad& rxQuad = Tolva_Render::Overlay;
    // The overlay quad is shared with other drawing, so its texture, rectangle and colour are set
    // again for each rectangle.
    auto const fnRect = [&](float fX, float fY, float fW, float fH, uint32_t uColour) {
        rxQuad.m_iTextureIndex = -1;
        rxQuad.SetRectXY(fX, fY, fW, fH);
        rxQuad.m_auColour[0] = uColour;
        rxQuad.Render(true);
    };
    // Lines and quads queued earlier go out first, so the bar is drawn after them.
    Tolva_Render::FlushDisplay();
    // A null colour array counts as zero colours, which selects the fallback grey below and avoids
    // a remainder by zero.
    uint32_t const uBackgrounds = rxData.m_puBackgroundColours ? rxData.m_uBackgroundColourCount : 0;
    for (int i = 0; i < n; ++i)
        fnRect(0.1f * W + static_cast<float>(i) * 0.8f * W / static_cast<float>(n), rxData.m_fYOffset * H,
               0.8f * W / static_cast<float>(n), 0.018f * H,
               uBackgrounds ? rxData.m_puBackgroundColours[static_cast<uint32_t>(i) % uBackgrounds] : 0xFF666666u);
    // The cursor is a fraction of the whole bar, which lies between 10% and 90% of the viewport
    // width. At 1000 pixels, two divisions and a 60 Hz target, a section of 1/60 s is half the
    // bar: 400 pixels starting at 100.
    float fCursor = 0.0f;
    float fSum = 0.0f;
    float const fY = (rxData.m_fYOffset + 0.004f) * H;
    for (uint32_t i = 0; rxData.m_pfSectionTimes && i < rxData.m_uSectionCount; ++i)
    {
        float const fTime = rxData.m_pfSectionTimes[i];
        // Summed before the test, so a section that has no descriptor takes up no room in the bar
        // and is not counted as untimed work either.
        fSum += fTime;
        if (!(fTime > 0.0f) || i >= rxData.m_uDescriptorCount || !rxData.m_pxBarDescriptors)
            continue;
        float const fFraction = fTime / (T * static_cast<float>(n));
        fnRect((fCursor * 0.8f + 0.1f) * W, fY, fFraction * 0.8f * W, 0.01f * H, rxData.m_pxBarDescriptors[i].m_uColour);
        fCursor += fFraction;
    }
    float const fRemainder = rxData.m_fFrameTotalTime - fSum;
    if (fRemainder > 0.0f)
        fnRect((fCursor * 0.8f + 0.1f) * W, fY, fRemainder / (T * static_cast<float>(n)) * 0.8f * W, 0.01f * H,
               0xFF604020u);
    Tolva_Render::FlushDisplay();
    // Marks the total as used: until SetNewFrameData supplies another, the remainder is not drawn
    // again. The section and descriptor pointers stay, so their arrays must outlive each Render
    // call.
    rxData.m_fFrameTotalTime = -1.0f;
}

// Repeats the initialisers in the class; a default changed there has to be changed here as well.
void Tolva_Profiling_BarRenderer::Test_Reset()
{
    s_fTargetFrameRate = 60.0f;
    s_iMaxDivisions = 12;
    s_iFixedDivisions = -1;
    s_fDivisionCountIncreaseDelay = 0.5f;
    s_fDivisionCountReductionDelay = 1.5f;
    s_iNumDivisionsThisFrame = -1;
    s_iFrameNumberThisFrame = -1;
    s_fFrameTimeThisFrame = -1.0f;
    s_fRemainingDivisionIncreaseDelay = 0.0f;
    s_fRemainingDivisionReductionDelay = 0.0f;
}
