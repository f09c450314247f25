// The effect's trail side: the element maths the vertex writer runs per
// element, the trail draw, and the rays, paths and alpha handed to the
// effect's trail sources.
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_RenderData.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Trail.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Trail_Source.h"
#include "Tolva/Independent/SpecialFX/Tolva_PerlinNoise_System.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace TF = Tolva_PFX_TrailFlags;

// Above this cosine between side and view the cross product is too short to give a steady
// direction, so the element gets no width.
constexpr float kfTrailEdgeOnLimit = 0.999999f;
// The edge fade runs from full alpha at a cosine of 0.999 down to none at 1; 0.9995 keeps about
// half.
constexpr float kfTrailEdgeFadeStart = 0.999f;

// Rounds down rather than toward zero, so negative phases wrap too: -0.25 gives 0.75.
inline float TrailMaths_Frac(float f) { return f - std::floor(f); }

inline float TrailMaths_Sign(float f) { return f > 0.0f ? 1.0f : (f < 0.0f ? -1.0f : 0.0f); }

// A ramp from the zero distance to the full one; 0 when they meet.
inline float TrailMaths_Fade(float fDistance, float fFull, float fZero)
{
    // Not limited to 0 to 1: with full at 4 and zero at 2, a distance of 3 gives 0.5 but 1 gives
    // -0.5, which the clamp at the end of CalculateTrailElementColour turns into no alpha.
    return fFull == fZero ? 0.0f : (fDistance - fZero) / (fFull - fZero);
}
} // namespace

// Moves the position in place. The noise is sampled after the graph offset but before rxOffset, so
// rxOffset shifts the finished shape without changing its noise pattern; another order would give
// another shape.
void Tolva_PFX_Effect::CalculateTrailElementPosition(Tolva_Vector_3& rxPosition, float fParameter, float fNoiseTime,
                                                     Tolva_PFX_Trail_Template const& rxTemplate, Tolva_Vector_3 const& rxOffset)
{
    uint32_t const uFlags = rxTemplate.m_uFlags;
    if (uFlags & TF::kuOffset)
        rxPosition += rxTemplate.m_xOffsetDirection * rxTemplate.m_xOffsetGraph.GetValueAtTime_Discrete(fParameter);
    if (uFlags & TF::kuNoise)
    {
        // The x and z axes share the first frequency; y has its own.
        float const fx = rxTemplate.m_afNoiseFrequency[0];
        float const fy = rxTemplate.m_afNoiseFrequency[1];
        Tolva_Vector_3 xNoise;
        Tolva_PerlinNoise_System::CalculateNoiseVector(Tolva_Vector_3(rxPosition.x * fx, rxPosition.y * fy, rxPosition.z * fx), fNoiseTime,
                                                       xNoise);
        rxPosition += xNoise * rxTemplate.m_xNoiseGraph.GetValueAtTime_Discrete(fParameter);
    }
    rxPosition += rxOffset;
}

// Parameter a reads the colour graph and b the alpha graph. Distance fades touch alpha alone and
// lighting touches RGB alone, so their order does not matter, but the clamp must come last.
void Tolva_PFX_Effect::CalculateTrailElementColour(float afColour[4], float a, float b, Tolva_Vector_3 const& rxPosition,
                                                   Tolva_Vector_3 const& rxCamera, float const afLighting[3],
                                                   Tolva_PFX_Trail_Template const& rxTemplate)
{
    uint32_t const uFlags = rxTemplate.m_uFlags;
    Tolva_RGBA const xColour = rxTemplate.m_xColourGraph.GetValueAtTime_Discrete(a);
    afColour[0] = xColour.r;
    afColour[1] = xColour.g;
    afColour[2] = xColour.b;
    afColour[3] = xColour.a * rxTemplate.m_xAlphaGraph.GetValueAtTime_Discrete(b);
    if (uFlags & (TF::kuNearFade | TF::kuFarFade))
    {
        // The distance takes a square root, so it is worked out only when one of the fades needs
        // it.
        float const d = (rxPosition - rxCamera).Magnitude();
        if ((uFlags & TF::kuNearFade) && d < rxTemplate.m_fNearFadeFullDistance)
            afColour[3] *= TrailMaths_Fade(d, rxTemplate.m_fNearFadeFullDistance, rxTemplate.m_fNearFadeZeroDistance);
        // The start distance takes the place of the full one: start 10 and zero 20 give (15 - 20)
        // / (10 - 20) = 0.5 at 15. Nearer than the start the alpha is left alone.
        if ((uFlags & TF::kuFarFade) && d > rxTemplate.m_fFarFadeStartDistance)
            afColour[3] *= TrailMaths_Fade(d, rxTemplate.m_fFarFadeStartDistance, rxTemplate.m_fFarFadeZeroDistance);
    }
    if (uFlags & TF::kuLit)
        for (int i = 0; i < 3; ++i)
            afColour[i] *= afLighting[i];
    // Takes up the negative factors of distances past a zero distance. RGB is not clamped.
    afColour[3] = std::clamp(afColour[3], 0.0f, 1.0f);
}

// Depends on the age b and not on a, so one Find can serve a Fill for each element of the same
// age.
void Tolva_PFX_TrailFrames::Find(Tolva_PFX_Trail_Template const& rxTemplate, float b)
{
    // Cleared first, so an output that GetTextureFrames leaves unwritten reads as no frame instead
    // of an earlier call's.
    m_pxFirst = m_pxSecond = nullptr;
    m_fCrossfade = 0.0f;
    rxTemplate.m_xTexture.GetTextureFrames(b, rxTemplate.m_fLifetime, 1.0f, m_pxFirst, m_pxSecond, m_fCrossfade, 0);
    m_fAge = b;
}

// The first index is the edge of the strip and the second is u or v. Both edges share u, and v is
// the frame's top on edge 0 and its bottom on edge 1. A frame from 0.25 to 0.5 with a = 0.5 and no
// scroll gives u = 0.375.
void Tolva_PFX_TrailFrames::Fill(float aafA[2][2], float aafB[2][2], float a, float b, Tolva_PFX_Trail_Template const& rxTemplate) const
{
    // A texture without frames is drawn whole; a missing second frame gives zeros.
    Tolva_PFX_TextureFrame const xWhole{0.0f, 0.0f, 1.0f, 1.0f, 0.0f};
    Tolva_PFX_TextureFrame const xNone{0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    // Keeps u within the frame before scrolling; the scroll is added afterwards and can carry u
    // past the frame's sides.
    float const fBlend = std::clamp(a, 0.0f, 1.0f);
    float const fScroll = rxTemplate.m_fTextureScroll * b;
    auto const Put = [&](Tolva_PFX_TextureFrame const& rx, float aaf[2][2]) {
        float const u = rx.m_fLeft + (rx.m_fRight - rx.m_fLeft) * fBlend + fScroll;
        aaf[0][0] = u;
        aaf[0][1] = rx.m_fTop;
        aaf[1][0] = u;
        aaf[1][1] = rx.m_fBottom;
    };
    Put(m_pxFirst ? *m_pxFirst : xWhole, aafA);
    Put(m_pxSecond ? *m_pxSecond : (m_pxFirst ? xNone : xWhole), aafB);
}

void Tolva_PFX_Effect::CalculateTrailElementTexCoords(float aafA[2][2], float aafB[2][2], float& rfCrossfade, float a, float b,
                                                      Tolva_PFX_Trail_Template const& rxTemplate)
{
    Tolva_PFX_TrailFrames xFrames;
    xFrames.Find(rxTemplate, b);
    xFrames.Fill(aafA, aafB, a, b, rxTemplate);
    rfCrossfade = xFrames.m_fCrossfade;
}

// Places the two vertices half a width to either side of the position. Two inputs also change:
// rxSide is normalised in the camera-facing case, and the edge fade scales afColour[3], so the
// colour must be calculated before this call.
void Tolva_PFX_Effect::CalculateTrailElementVertexPositions(Tolva_Vector_3 axVertices[2], float afColour[4],
                                                            Tolva_Vector_3 const& rxPosition, Tolva_Vector_3& rxSide,
                                                            Tolva_Vector_3 const& rxCamera, float a, float b,
                                                            Tolva_PFX_Trail_Template const& rxTemplate)
{
    uint32_t const uFlags = rxTemplate.m_uFlags;
    float w = rxTemplate.m_xWidthGraph.GetValueAtTime_Discrete((uFlags & TF::kuByAge) ? b : a) * 0.5f;
    if (uFlags & TF::kuWidthWave)
    {
        float const fSpeed = rxTemplate.m_fWidthWaveSpeed;
        // Speed times its sign is its absolute value, so the phase is a x frequency + |speed| +
        // speed x b, and the speed part stays at or above 0 for b from 0 to 1. With a = 0.5,
        // frequency 3 and b = 0.25, speed 1 gives frac(2.75) = 0.75 and speed -1 gives frac(2.25)
        // = 0.25.
        w *= rxTemplate.m_xWidthWaveGraph.GetValueAtTime_Discrete(
            TrailMaths_Frac(a * rxTemplate.m_fWidthWaveFrequency + fSpeed * (TrailMaths_Sign(fSpeed) + b)));
    }
    Tolva_Vector_3 xAcross = rxSide;
    if (uFlags & TF::kuCameraFacing)
    {
        Tolva_Vector_3 v = rxCamera - rxPosition;
        float const fView = v.Normalise();
        float const fAlong = rxSide.Normalise();
        float const fDot = std::fabs(v.Dot(rxSide));
        // Stays zero when the camera sits on the element, the side has no length or the view runs
        // along it; both vertices then meet at the position.
        xAcross = Tolva_Vector_3();
        if (fView > 0.0f && fAlong > 0.0f && fDot < kfTrailEdgeOnLimit)
            xAcross = rxSide.Cross(v).GetNormalised();
        if ((uFlags & TF::kuEdgeFade) && fDot > kfTrailEdgeFadeStart)
            afColour[3] *= std::max(1.0f - fDot, 0.0f) / (1.0f - kfTrailEdgeFadeStart);
    }
    // Without camera facing xAcross is rxSide as passed, so its length scales the width: a side of
    // length 2 doubles it.
    axVertices[0] = rxPosition - xAcross * w;
    axVertices[1] = rxPosition + xAcross * w;
}

// A trail without a template is still submitted, marked as such, with the translucency mode and
// texture index left at the defaults of the draw record.
void Tolva_PFX_Effect::RenderTrail(Tolva_PFX_Trail const& rxTrail) const
{
    Tolva_PFX_Trail_Template const* pxTemplate = rxTrail.GetTemplate();
    Tolva_PFX_TrailDraw xDraw;
    xDraw.m_bHasTemplate = pxTemplate != nullptr;
    xDraw.m_iFirstVertex = rxTrail.GetRenderVertexOffset();
    xDraw.m_uNumElements = rxTrail.GetNumElements();
    xDraw.m_bVariant = (GetFlags() & (1u << 9)) != 0;
    if (pxTemplate)
    {
        xDraw.m_uTranslucencyMode = static_cast<uint32_t>(pxTemplate->m_xTexture.m_eTranslucencyMode);
        xDraw.m_iTextureIndex = pxTemplate->GetTextureIndex();
    }
    Tolva_PFX_System::Platform_RenderTrail(xDraw);
}

// Bit u of m_uTrailSources marks m_apxSources[u] as a trail source; the cast here and in the
// methods below relies on that bit. The box spans the start and start + direction, so the
// direction's length counts as the ray's length.
void Tolva_PFX_Effect::SetTrailRay(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxDirection)
{
    for (uint32_t u = 0; u < m_uNumSources; ++u)
        if (m_uTrailSources & (1u << u))
            static_cast<Tolva_PFX_Trail_Source*>(m_apxSources[u])->SetRay(rxStart, rxDirection);
    Tolva_Bounding_Box xBox;
    xBox.Expand(rxStart);
    xBox.Expand(rxStart + rxDirection);
    SetBoundingBox(xBox);
}

void Tolva_PFX_Effect::SetTrailPath(Tolva_Vector_3 const* pxPoints, uint32_t uCount, Tolva_Vector_3 const* pxSides)
{
    if (!pxPoints)
        return;
    for (uint32_t u = 0; u < m_uNumSources; ++u)
        if (m_uTrailSources & (1u << u))
            static_cast<Tolva_PFX_Trail_Source*>(m_apxSources[u])->SetPath(pxPoints, uCount, pxSides);
    // An empty path still reaches the sources, but the effect keeps its last bounding box, as
    // there is no point to build one from.
    if (uCount == 0)
        return;
    Tolva_Bounding_Box xBox;
    for (uint32_t u = 0; u < uCount; ++u)
        xBox.Expand(pxPoints[u]);
    SetBoundingBox(xBox);
}

void Tolva_PFX_Effect::SetTrailAlpha(float fAlpha)
{
    for (uint32_t u = 0; u < m_uNumSources; ++u)
        if (m_uTrailSources & (1u << u))
            static_cast<Tolva_PFX_Trail_Source*>(m_apxSources[u])->SetAlpha(fAlpha);
}

// Gives each particle source the trail source its record names by index, so it has to run once the
// effect's sources exist.
void Tolva_PFX_Effect::LinkTrailSources()
{
    if (!m_pxTemplate)
        return;
    for (uint32_t u = 0; u < m_uNumSources && u < m_pxTemplate->GetSourceCount(); ++u)
    {
        Tolva_PFX_SourceRecord const& rxRecord = m_pxTemplate->m_xSources[u];
        // Trail source records are passed over because the cast below takes source u for a
        // particle source. A negative index means no trail.
        if (rxRecord.m_bTrailSource || rxRecord.m_cTrailSourceIndex < 0 || !m_apxSources[u])
            continue;
        uint32_t const uTrail = static_cast<uint32_t>(rxRecord.m_cTrailSourceIndex);
        // The index comes from template data, so it is checked against the live sources and their
        // trail bits before the cast.
        if (uTrail >= m_uNumSources || !(m_uTrailSources & (1u << uTrail)))
            continue;
        static_cast<Tolva_PFX_Particle_Source*>(m_apxSources[u])->SetTrailSource(static_cast<Tolva_PFX_Trail_Source*>(m_apxSources[uTrail]));
    }
}
