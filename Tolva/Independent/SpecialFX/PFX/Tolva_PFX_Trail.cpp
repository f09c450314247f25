/*
 * Grows a ribbon behind a moving point, or lays it in one go along a ray, a spline or a given
 * path. While following, the newest element is a provisional head on the point and the one before
 * it is the last fixed element. UpdatePosition measures the gap from that fixed element by
 * distance or by time, has InsertElement fix elements along it, then puts the head back on the
 * point. The segment fraction carries the part of a spacing or element period left between the
 * two.
 */
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Trail.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_RenderData.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace TF = Tolva_PFX_TrailFlags;

constexpr unsigned int kuTrailElementAlignment = 16;

inline Tolva_AVector3 Trail_A(Tolva_Vector_3 const& v) { return Tolva_AVector3(v); }

inline float Trail_Frac(float f) { return f - std::floor(f); }

// ceil(q) + 1 held to 0..kuMaxElements; 0 when q is not a number.
inline uint32_t Trail_CountFor(float q)
{
    // Negated so that NaN, which fails the comparison, also returns 0. A q of -0.5 still gives 1
    // element, and 2.5 gives 4.
    if (!(q > -1.0f))
        return 0;
    float const fCount = std::ceil(q) + 1.0f;
    // The cap is tested as a float, because casting an infinite or too large float to uint32_t is
    // undefined.
    return fCount >= static_cast<float>(Tolva_PFX_Trail::kuMaxElements) ? Tolva_PFX_Trail::kuMaxElements
                                                                           : static_cast<uint32_t>(std::max(fCount, 0.0f));
}

// The offset of the path offset graph at a distance along a laid trail.
inline Tolva_Vector_3 Trail_PathOffset(Tolva_PFX_Trail_Template const& rxTemplate, float fDistance, Tolva_Vector_3 const& rxDirection)
{
    // The graph repeats every 1 / frequency units: at a frequency of 0.5, a distance of 3 gives
    // 1.5 and reads the graph at 0.5.
    Tolva_Vector_3 const xOffset =
        rxTemplate.m_xPathOffsetGraph.GetValueAtTime_Discrete(Trail_Frac(fDistance * rxTemplate.m_fPathOffsetFrequency));
    Tolva_Matrix_3x3 xTurn;
    Tolva_Maths::OrientationFromDirection(xTurn, rxDirection);
    return xTurn.Transform(xOffset);
}
} // namespace

Tolva_RandomGenerator& Tolva_PFX_Trail::GeneratorOf(Tolva_PFX_Effect const* pxEffect)
{
    return pxEffect ? pxEffect->GetRandomGenerator() : Tolva_Random::s_xSharedGenerator;
}

uint32_t Tolva_PFX_Trail::SizeFromTemplate(Tolva_PFX_Trail_Template const& rxTemplate, float& rfSpacing, Tolva_RandomGenerator& rxRandom)
{
    rfSpacing = rxTemplate.m_fElementSpacing;
    if (!(rxTemplate.m_uFlags & TF::kuDistance))
        return Trail_CountFor(rxTemplate.m_fElementRate * rxTemplate.m_fDuration);
    // Drawn before the spacing is checked, so a distance trail advances the generator once
    // whatever its spacing; a time trail draws nothing.
    float const fLength = rxTemplate.m_fMinimumLength + (rxTemplate.m_fMaximumLength - rxTemplate.m_fMinimumLength) * rxRandom.GetUnitFloat();
    // A spacing that is not above 0 would ask for endless elements: none.
    if (!(rxTemplate.m_fElementSpacing > 0.0f))
    {
        rfSpacing = 0.0f;
        return 0;
    }
    uint32_t const uCount = Trail_CountFor(fLength / rxTemplate.m_fElementSpacing);
    // Divides by the elements, not the gaps: a length of 10 at a spacing of 1 gives 11 elements
    // and a spacing of about 0.91. At the element cap the spacing can exceed the template's
    // instead.
    rfSpacing = uCount ? fLength / static_cast<float>(uCount) : 0.0f;
    return uCount;
}

Tolva_PFX_Trail::Tolva_PFX_Trail(Tolva_PFX_Trail_Template const* pxTemplate, Tolva_PFX_Effect const* pxEffect)
    : m_pxEffect(pxEffect), m_pxTemplate(pxTemplate)
{
    if (!pxTemplate)
        return;
    m_xElements.Create(SizeFromTemplate(*pxTemplate, m_fSpacing, GeneratorOf(pxEffect)), kuTrailElementAlignment);
}

float Tolva_PFX_Trail::GetTimeSlice() const { return m_pxEffect ? m_pxEffect->GetTimeSlice() : 0.0f; }

bool Tolva_PFX_Trail::IsCameraFacing() const { return m_pxTemplate && (m_pxTemplate->m_uFlags & TF::kuCameraFacing); }

void Tolva_PFX_Trail::Update(bool bAdvance)
{
    // Age counts lifetimes: a slice of 0.5 on a lifetime of 2 adds 0.25. A lifetime of 0 or less
    // leaves the age unchanged, which also avoids the division.
    if (bAdvance && m_pxTemplate && m_pxTemplate->m_fLifetime > 0.0f)
        m_fAge += GetTimeSlice() / m_pxTemplate->m_fLifetime;
}

void Tolva_PFX_Trail::Reset(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxSide, bool bRedraw)
{
    if (bRedraw && m_pxTemplate && (m_pxTemplate->m_uFlags & TF::kuDistance))
    {
        // A new length changes m_fSpacing even when the count comes out the same, so the spacing
        // is refreshed here while the ring is remade just for a different size.
        uint32_t const uCount = SizeFromTemplate(*m_pxTemplate, m_fSpacing, GeneratorOf(m_pxEffect));
        if (uCount != m_xElements.GetCapacity())
            m_xElements.Create(uCount, kuTrailElementAlignment);
    }
    m_fAge = 0.0f;
    m_fSegmentFraction = 0.0f;
    m_xElements.Clear();
    AddElement(rxPosition, rxSide);
}

void Tolva_PFX_Trail::AddElement(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxSide)
{
    Tolva_PFX_Trail_Element* pxSlot = m_xElements.Alloc_Overwrite();
    if (!pxSlot)
        return;
    pxSlot->m_xPosition = Trail_A(rxPosition);
    pxSlot->m_xSide = Trail_A(rxSide);
}

// Moves fixed elements and head alike, so the ribbon keeps its shape. If the followed point shifts
// by the same offset, the next UpdatePosition sees no jump to fill.
void Tolva_PFX_Trail::Teleport(Tolva_Vector_3 const& rxOffset)
{
    Tolva_AVector3 const xOffset = Trail_A(rxOffset);
    for (uint32_t u = 0; u < m_xElements.GetCount(); ++u)
        m_xElements[u].m_xPosition += xOffset;
}

void Tolva_PFX_Trail::SetPath(Tolva_Vector_3 const* pxPoints, uint32_t uCount, Tolva_Vector_3 const* pxSides)
{
    m_xElements.Clear();
    // Unlike LayElements, this keeps the ring's size: 20 points in a ring of 11 stop at the
    // eleventh. Null points leave the trail empty.
    uint32_t const uTaken = std::min(uCount, m_xElements.GetCapacity());
    for (uint32_t u = 0; pxPoints && u < uTaken; ++u)
        AddElement(pxPoints[u], pxSides ? pxSides[u] : Tolva_Vector_3());
    m_fSegmentFraction = 1.0f;
}

// Remakes the ring to fit this length, then samples rxPositionAt from the start to the end.
// Callers must check m_pxTemplate first, as it is dereferenced at once.
template <class PositionAt>
void Tolva_PFX_Trail::LayElements(float fLength, Tolva_Vector_3 const& rxUp, PositionAt const& rxPositionAt)
{
    Tolva_PFX_Trail_Template const& rxTemplate = *m_pxTemplate;
    float const fSpacing = rxTemplate.m_fElementSpacing;
    // No spacing, or a length that is not a number: nothing to lay.
    uint32_t const uCount = fSpacing > 0.0f && fLength >= 0.0f ? Trail_CountFor(fLength / fSpacing) : 0u;
    m_xElements.Create(uCount, kuTrailElementAlignment);
    m_fSegmentFraction = 1.0f;
    if (uCount == 0)
        return;
    float const fCeiling = static_cast<float>(uCount - 1);
    // Divides by the gaps so that the last element lands on the end: a length of 2.5 at a spacing
    // of 1 gives 4 elements, 3 gaps and a step of about 0.83. The floor of 1 covers a lone
    // element, which has no gap.
    float const fStep = fLength / std::max(fCeiling < 2.0f ? 1.0f : fCeiling, 1.0f);
    Tolva_Vector_3 const xSide = IsCameraFacing() ? Tolva_Vector_3() : rxUp;
    for (uint32_t u = 0; u < uCount; ++u)
        AddElement(rxPositionAt(std::min(fStep * static_cast<float>(u), fLength)), xSide);
}

void Tolva_PFX_Trail::InitialiseFromRay(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxUp, Tolva_Vector_3 const& rxDirection,
                                        float fLength)
{
    if (!m_pxTemplate)
        return;
    Tolva_PFX_Trail_Template const& rxTemplate = *m_pxTemplate;
    bool const bOffset = (rxTemplate.m_uFlags & TF::kuPathOffset) != 0;
    // The direction is used as given, so it must have unit length for the trail to span fLength.
    LayElements(fLength, rxUp, [&](float fDistance) {
        Tolva_Vector_3 xPosition = rxStart + rxDirection * fDistance;
        if (bOffset)
            xPosition += Trail_PathOffset(rxTemplate, fDistance, rxDirection);
        return xPosition;
    });
}

void Tolva_PFX_Trail::InitialiseFromSpline(Tolva_Spline<Tolva_Vector_3> const* pxSpline, Tolva_Vector_3 const& rxUp)
{
    if (!pxSpline || !m_pxTemplate)
        return;
    Tolva_PFX_Trail_Template const& rxTemplate = *m_pxTemplate;
    bool const bOffset = (rxTemplate.m_uFlags & TF::kuPathOffset) && pxSpline->GetNumPoints() >= 2;
    // A spline of fewer than two points counts as length 0, which lays a single element when the
    // spacing is above 0.
    float const fLength = pxSpline->GetNumPoints() >= 2 ? pxSpline->GetLength() : 0.0f;
    LayElements(fLength, rxUp, [&](float fDistance) {
        Tolva_Vector_3 xPosition;
        pxSpline->GetPositionFromDistance(fDistance, xPosition);
        if (bOffset)
        {
            Tolva_Vector_3 xTangent;
            pxSpline->GetTangentFromDistance(fDistance, xTangent);
            xPosition += Trail_PathOffset(rxTemplate, fDistance, xTangent);
        }
        return xPosition;
    });
}

// Turns the current head slot into a fixed element. t is 0 at the new position and 1 at the
// previous element, so callers pass falling values to insert oldest first.
void Tolva_PFX_Trail::InsertElement(float t, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxHeadSide,
                                    Tolva_PFX_Trail_Element const& rxPrevious, Tolva_AHermiteSpline const* pxCurve)
{
    Tolva_PFX_Trail_Element* pxHead = m_xElements.GetNewest();
    if (!pxHead)
        return;
    if (pxCurve)
        pxCurve->GetPosition(t, pxHead->m_xPosition);
    else
        pxHead->m_xPosition = Trail_A(rxPosition) + (rxPrevious.m_xPosition - Trail_A(rxPosition)) * t;
    if (IsCameraFacing())
        pxHead->m_xSide = Tolva_AVector3();
    else
        pxHead->m_xSide = (Trail_A(rxHeadSide) * (1.0f - t) + rxPrevious.m_xSide * t).GetNormalised();
    // The new head slot has no usable content until the next insertion or the end of
    // UpdatePosition writes it.
    m_xElements.Alloc_Overwrite();
}

// The head jumped |d| metres: an element every spacing back from the new
// position. More than a ring's worth would only overwrite each other, so the
// ones the ring would drop are skipped.
void Tolva_PFX_Trail::UpdateDistanceTrail(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxHeadSide,
                                          Tolva_AHermiteSpline const* pxCurve)
{
    uint32_t const n = m_xElements.GetCount();
    // A copy, because insertions may reuse this element's slot while it is still being
    // interpolated from. Needs at least two elements, which UpdatePosition ensures.
    Tolva_PFX_Trail_Element const xPrevious = m_xElements[n - 2];
    float const fLength = (Tolva_Vector_3(xPrevious.m_xPosition) - rxPosition).Magnitude();
    if (!(m_fSpacing > 0.0f) || !std::isfinite(fLength))
        return;
    float e = fLength;
    float const fSteps = std::ceil(e / m_fSpacing) - 1.0f;
    float const fKeep = static_cast<float>(m_xElements.GetCapacity());
    if (fSteps > fKeep)
        e = std::fmod(e, m_fSpacing) + m_fSpacing * fKeep;
    // With a length of 3.5 and a spacing of 1, e falls to 2.5, 1.5 and 0.5, inserting at those
    // distances from the new position and leaving a fraction of 0.5. A gap of exactly one spacing
    // inserts nothing.
    while (e > m_fSpacing)
    {
        e -= m_fSpacing;
        InsertElement(e / fLength, rxPosition, rxHeadSide, xPrevious, pxCurve);
    }
    m_fSegmentFraction = e / m_fSpacing;
}

void Tolva_PFX_Trail::UpdateTimeTrail(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxHeadSide,
                                      Tolva_AHermiteSpline const* pxCurve)
{
    uint32_t const n = m_xElements.GetCount();
    Tolva_PFX_Trail_Element const xPrevious = m_xElements[n - 2];
    m_fSegmentFraction += GetTimeSlice() * m_pxTemplate->m_fElementRate;
    // A NaN or infinite fraction would survive every later addition, so it restarts from 0.
    if (!std::isfinite(m_fSegmentFraction))
    {
        m_fSegmentFraction = 0.0f;
        return;
    }
    // Kept before any shortening, so that t still measures against the whole time since the
    // previous element.
    float const fStart = m_fSegmentFraction;
    float const fSteps = std::ceil(fStart) - 1.0f;
    float const fKeep = static_cast<float>(m_xElements.GetCapacity());
    if (fSteps > fKeep)
        m_fSegmentFraction = std::fmod(m_fSegmentFraction, 1.0f) + fKeep;
    // A fraction of 2.4 inserts at t = 1.4 / 2.4 and 0.4 / 2.4, then carries 0.4 into the next
    // update.
    while (m_fSegmentFraction > 1.0f)
    {
        m_fSegmentFraction -= 1.0f;
        InsertElement(m_fSegmentFraction / fStart, rxPosition, rxHeadSide, xPrevious, pxCurve);
    }
}

void Tolva_PFX_Trail::UpdatePosition(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const* pxOrientation)
{
    if (!m_pxTemplate)
        return;
    Tolva_Vector_3 const xHeadSide = pxOrientation && !IsCameraFacing() ? pxOrientation->GetColumn(1) : Tolva_Vector_3();
    bool const bDistance = (m_pxTemplate->m_uFlags & TF::kuDistance) != 0;
    uint32_t const n = m_xElements.GetCount();
    if (n == 0)
    {
        AddElement(rxPosition, xHeadSide);
        return;
    }
    // The lone element becomes the fixed start and a head is added. Nothing is inserted between
    // them yet; the next call fills the gap. A distance trail waits until the point has moved.
    if (n == 1)
    {
        if (bDistance)
        {
            float const fDistance = (Tolva_Vector_3(m_xElements[0].m_xPosition) - rxPosition).Magnitude();
            if (fDistance == 0.0f || !(m_fSpacing > 0.0f))
                return;
            m_fSegmentFraction = fDistance / m_fSpacing;
        }
        else
            m_fSegmentFraction += GetTimeSlice() * m_pxTemplate->m_fElementRate;
        AddElement(rxPosition, xHeadSide);
        return;
    }
    Tolva_AHermiteSpline xCurve;
    Tolva_AHermiteSpline const* pxCurve = nullptr;
    if (m_pxTemplate->m_uFlags & TF::kuHermite)
    {
        Tolva_AVector3 const xPrevious = m_xElements[n - 2].m_xPosition;
        Tolva_AVector3 const d = xPrevious - Trail_A(rxPosition);
        Tolva_AVector3 xEndTangent;
        // The curve leaves the previous element in line with the older segment, scaled to the
        // current gap, so the ribbon bends without a corner. With two elements there is no older
        // segment to follow.
        if (n > 2)
            xEndTangent = (m_xElements[n - 3].m_xPosition - xPrevious).GetNormalised() * d.Magnitude();
        xCurve.Recalculate(Trail_A(rxPosition), xPrevious, d, xEndTangent);
        pxCurve = &xCurve;
    }
    if (bDistance)
        UpdateDistanceTrail(rxPosition, xHeadSide, pxCurve);
    else
        UpdateTimeTrail(rxPosition, xHeadSide, pxCurve);
    // Needed even when nothing was inserted, since this is what moves the head. It must come last,
    // because InsertElement writes over the old head and opens an unfilled one.
    Tolva_PFX_Trail_Element* pxHead = m_xElements.GetNewest();
    pxHead->m_xPosition = Trail_A(rxPosition);
    pxHead->m_xSide = Trail_A(xHeadSide);
}
