/*
 * Owns an array of trail objects and takes them through each frame: Update lays or moves the first
 * trail, ages the active ones, drops those that have finished and prepares vertices, then Render
 * hands the trails to the effect. Slots below m_uCount are active and the rest up to m_uSize are
 * spares, so adding and removing only rotate pointers and change the count. A particle-driven
 * source is still aged here, but its trails are moved and prepared through UpdateTrail and are not
 * removed when finished. Once a path or ray has been given, or the trail has been laid, the first
 * trail no longer follows the source's position.
 */
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Trail_Source.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_RenderQueue.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_TemplateStorage.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace TF = Tolva_PFX_TrailFlags;

// A trail without an effect may be seen by every camera.
constexpr uint32_t kuTrailSourceAllCameras = (1u << Tolva_Camera::kuMaxCameras) - 1u;

// Bounds use a graph's largest discrete value rather than its value at some age, so one box serves
// whatever the trails' ages are.
template <class T>
T TrailSource_MaxSample(Tolva_Graph<T> const& rxGraph)
{
    return rxGraph.GetMaxDiscreteValue(1.0f);
}
} // namespace

// When the hash finds no template the source stays empty, with both counts at 0, and Update
// returns false.
Tolva_PFX_Trail_Source::Tolva_PFX_Trail_Source(Tolva_PFX_Effect* pxEffect, Tolva_Vector_3 const& rxPosition,
                                               Tolva_Matrix_3x3 const& rxOrientation, uint32_t uTrailTemplateHash)
    : Tolva_PFX_Source(pxEffect, uTrailTemplateHash, rxPosition, rxOrientation)
{
    m_pxTrailTemplate = Tolva_PFX_TrailTemplateStorage::GetTemplateByHash(uTrailTemplateHash, true);
    if (!m_pxTrailTemplate)
        return;
    SetMaxTrails(1);
    // The count is set after SetMaxTrails because that call goes through DeleteTrails, which
    // zeroes it.
    m_uCount = 1;
    m_apxTrails[0]->AddElement(m_xPosition, m_xOrientation.GetColumn(1));
}

// The template must already be resolved, since its pointer is passed to each trail made here.
// Existing trails are destroyed first, even when the new size equals the old one.
void Tolva_PFX_Trail_Source::SetMaxTrails(uint32_t uCount)
{
    DeleteTrails();
    if (uCount == 0)
        return;
    m_apxTrails = std::make_unique<std::unique_ptr<Tolva_PFX_Trail>[]>(uCount);
    for (uint32_t u = 0; u < uCount; ++u)
        m_apxTrails[u] = std::make_unique<Tolva_PFX_Trail>(m_pxTrailTemplate, m_pxEffect);
    m_uSize = uCount;
}

void Tolva_PFX_Trail_Source::DeleteTrails()
{
    m_apxTrails.reset();
    m_uSize = 0;
    m_uCount = 0;
}

// A camera-facing trail gets a zero side because its side is worked out from neighbouring
// positions when the vertices are written; other trails use the second orientation column.
Tolva_Vector_3 Tolva_PFX_Trail_Source::GetHeadSide() const
{
    bool const bFacing = m_pxTrailTemplate && (m_pxTrailTemplate->m_uFlags & TF::kuCameraFacing);
    return bFacing ? Tolva_Vector_3() : m_xOrientation.GetColumn(1);
}

// A spline takes precedence over the ray flag, and following the source comes last. Laying happens
// once, as m_bLaid then blocks later calls. The size check protects the access to slot 0.
void Tolva_PFX_Trail_Source::LayOrFollow(Tolva_Spline<Tolva_Vector_3> const* pxSpline)
{
    if (m_bParticleDriven || m_bLaid || m_bPathGiven || m_uSize == 0)
        return;
    Tolva_PFX_Trail& rxFirst = *m_apxTrails[0];
    if (pxSpline)
    {
        rxFirst.InitialiseFromSpline(pxSpline, m_xOrientation.GetColumn(1));
        m_bLaid = true;
    }
    else if (m_pxTrailTemplate->m_uFlags & TF::kuRay)
    {
        Tolva_PFX_Trail_Template const& rxTemplate = *m_pxTrailTemplate;
        // The length is drawn between the template's limits: a minimum of 2, a maximum of 6 and a
        // random 0.25 give 3.
        float const fLength = rxTemplate.m_fMinimumLength + (rxTemplate.m_fMaximumLength - rxTemplate.m_fMinimumLength) *
                                                                Tolva_PFX_Trail::GeneratorOf(m_pxEffect).GetUnitFloat();
        // The ray runs along the third orientation column, with the second as its side.
        rxFirst.InitialiseFromRay(m_xPosition, m_xOrientation.GetColumn(1), m_xOrientation.GetColumn(2), fLength);
        m_bLaid = true;
    }
    else if (m_uCount > 0)
        rxFirst.UpdatePosition(m_xPosition, &m_xOrientation);
}

void Tolva_PFX_Trail_Source::AgeAndPrepare()
{
    bool const bOnlyWhenNotPlaying = (m_pxTrailTemplate->m_uFlags & TF::kuAgeWhenNotPlaying) != 0;
    // Without the flag, time always advances. With it, a trail ages only while its effect is in a
    // state other than playing, or when there is no effect.
    bool const bAdvance = !bOnlyWhenNotPlaying || !m_pxEffect || m_pxEffect->GetState() != Tolva_PFX_Effect::STATE_PLAYING;
    for (uint32_t u = 0; u < m_uCount; ++u)
        m_apxTrails[u]->Update(bAdvance);
    // Particles address trails by index, so removing a finished trail here would shift the later
    // ones away from their particles.
    if (m_bParticleDriven)
        return;
    uint32_t u = 0;
    while (u < m_uCount)
    {
        if (m_apxTrails[u]->IsFinished())
        {
            // Removal moves the next trail into slot u, so u must not advance. With three active
            // trails, removing index 1 puts the former trail 2 there, and stepping on would leave
            // it unprepared this frame.
            RemoveTrail(u);
            continue;
        }
        ClaimPlatformRenderdata(u);
        ++u;
    }
}

// The visibility argument is ignored. Moving the trail comes before preparing it, so this frame's
// vertices include the newest position.
bool Tolva_PFX_Trail_Source::Update(bool, Tolva_Spline<Tolva_Vector_3> const* pxSpline)
{
    if (!m_pxTrailTemplate)
        return false;
    LayOrFollow(pxSpline);
    AgeAndPrepare();
    return m_uCount > 0;
}

void Tolva_PFX_Trail_Source::Render()
{
    if (!m_pxEffect)
        return;
    for (uint32_t u = 0; u < m_uCount; ++u)
    {
        m_pxEffect->RenderTrail(*m_apxTrails[u]);
        // The offset serves one Render. Zero is also the value ClaimPlatformRenderdata stores for
        // a trail with nothing to draw, so vertices must be claimed again before the next one.
        m_apxTrails[u]->SetRenderVertexOffset(0);
    }
}

// The index is checked against the size, not the active count, so a spare slot is accepted too.
void Tolva_PFX_Trail_Source::ClaimPlatformRenderdata(uint32_t uIndex)
{
    if (uIndex >= m_uSize)
        return;
    Tolva_PFX_Trail& rxTrail = *m_apxTrails[uIndex];
    // The trail is prepared for the cameras that see its effect, lit as its
    // effect's particles are (white without lighting).
    uint32_t const uCameraMask = m_pxEffect ? m_pxEffect->GetVisibleCameraMask() : kuTrailSourceAllCameras;
    if (rxTrail.GetNumElements() < 2 || uCameraMask == 0)
    {
        rxTrail.SetRenderVertexOffset(0);
        return;
    }
    Tolva_RGBA const xLight = m_pxEffect ? m_pxEffect->GetLightingColour() : Tolva_RGBA(1.0f, 1.0f, 1.0f, 1.0f);
    float const afLight[3] = {xLight.r, xLight.g, xLight.b};
    // The render type is held in the effect's flags from bit 12 up: flags of 0x2000 give 2, the
    // type whose positions are camera-relative.
    uint32_t const uRenderType = m_pxEffect ? static_cast<uint32_t>(m_pxEffect->GetFlags() >> 12) : 0u;
    rxTrail.Platform_PrepareRenderData(uCameraMask, uRenderType, afLight);
}

// Spare slots are not touched and keep the alpha they had.
void Tolva_PFX_Trail_Source::SetAlpha(float fAlpha)
{
    for (uint32_t u = 0; u < m_uCount; ++u)
        m_apxTrails[u]->SetAlpha(fAlpha);
}

// Without an immediate stop or the template flag, the trails stay active and end when Update finds
// them finished. Setting the count to 0 keeps the objects, so Restart can reuse slot 0.
void Tolva_PFX_Trail_Source::Stop(bool bImmediately)
{
    if (m_bParticleDriven)
        return;
    if (bImmediately || (m_pxTrailTemplate && (m_pxTrailTemplate->m_uFlags & TF::kuStopAtOnce)))
        m_uCount = 0;
}

void Tolva_PFX_Trail_Source::RemoveTrail(uint32_t uIndex)
{
    if (uIndex >= m_uCount)
        return;
    // Rotating the active range left by one keeps the order and frees nothing: removing index 0
    // from A, B, C leaves B, C active and A as the first spare.
    std::rotate(m_apxTrails.get() + uIndex, m_apxTrails.get() + uIndex + 1, m_apxTrails.get() + m_uCount);
    --m_uCount;
}

// With no active trail, slot 0 is revived from the source's current position; otherwise the first
// trail restarts itself.
void Tolva_PFX_Trail_Source::Restart()
{
    if (!m_pxTrailTemplate || m_bParticleDriven || m_uSize == 0)
        return;
    if (m_uCount == 0)
    {
        // This must be read before m_bLaid is cleared, or it would be true for laid trails as
        // well. Clearing the flag lets the next Update lay the trail again.
        bool const bRedraw = !m_bLaid;
        m_bLaid = false;
        m_uCount = 1;
        m_apxTrails[0]->Reset(m_xPosition, m_xOrientation.GetColumn(1), bRedraw);
        return;
    }
    m_apxTrails[0]->Restart();
}

void Tolva_PFX_Trail_Source::SetPosAndOri(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const* pxOrientation, bool bMoveElements)
{
    if (!m_pxTrailTemplate)
        return;
    // The shift is measured from the old position, so it must be applied before m_xPosition
    // changes: going from x 1 to x 4 moves the elements by 3. Without bMoveElements they stay
    // where they were.
    if (bMoveElements)
        for (uint32_t u = 0; u < m_uCount; ++u)
            m_apxTrails[u]->Teleport(rxPosition - m_xPosition);
    m_xPosition = rxPosition;
    if (pxOrientation)
        m_xOrientation = *pxOrientation;
}

void Tolva_PFX_Trail_Source::AddTrail(Tolva_Vector_3 const& rxPosition)
{
    if (m_uCount >= m_uSize)
        return;
    // The first spare slot may hold a removed trail, so its age, fraction and elements are cleared
    // before it gets its starting point.
    Tolva_PFX_Trail& rxTrail = *m_apxTrails[m_uCount];
    rxTrail.SetAge(0.0f);
    rxTrail.SetSegmentFraction(0.0f);
    rxTrail.ClearElements();
    rxTrail.AddElement(rxPosition, GetHeadSide());
    ++m_uCount;
}

void Tolva_PFX_Trail_Source::AddTrailAt(uint32_t uIndex, Tolva_Vector_3 const& rxPosition)
{
    uint32_t const uBefore = m_uCount;
    AddTrail(rxPosition);
    // An unchanged count means the source was full. An index at or past the old count needs no
    // move, as the new trail is already last.
    if (m_uCount == uBefore || uIndex >= uBefore)
        return;
    // The rotation brings the last active trail to uIndex: adding D at 1 to A, B, C gives A, D, B,
    // C.
    std::rotate(m_apxTrails.get() + uIndex, m_apxTrails.get() + uBefore, m_apxTrails.get() + m_uCount);
}

// Vertices are prepared at once because AgeAndPrepare returns before that step for particle-driven
// sources.
void Tolva_PFX_Trail_Source::UpdateTrail(uint32_t uIndex, Tolva_Vector_3 const& rxPosition)
{
    if (uIndex >= m_uCount)
        return;
    m_apxTrails[uIndex]->UpdatePosition(rxPosition, &m_xOrientation);
    ClaimPlatformRenderdata(uIndex);
}

void Tolva_PFX_Trail_Source::SetPath(Tolva_Vector_3 const* pxPoints, uint32_t uCount, Tolva_Vector_3 const* pxSides)
{
    if (m_uSize > 0 && m_uCount > 0)
        m_apxTrails[0]->SetPath(pxPoints, uCount, pxSides);
    // The flag is set even when no trail was active to take the path. It stops LayOrFollow from
    // adding the source's own position to the given points.
    m_bPathGiven = true;
}

void Tolva_PFX_Trail_Source::SetRay(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxVector)
{
    // The vector carries both direction and length: (0, 3, 4) gives the direction (0, 0.6, 0.8)
    // and the length 5.
    if (m_uSize > 0 && m_uCount > 0)
        m_apxTrails[0]->InitialiseFromRay(rxStart, m_xOrientation.GetColumn(1), rxVector.GetNormalised(), rxVector.Magnitude());
    m_bPathGiven = true;
}

// Picks a trail, then a segment, then a point along it, without weighing by length. The zero
// offset means the camera is not taken into account. When it returns false, rxOut is left
// unchanged.
bool Tolva_PFX_Trail_Source::GetRandomSpawnPosition(Tolva_Vector_3& rxOut, float) const
{
    if (m_uCount == 0 || !m_pxTrailTemplate)
        return false;
    Tolva_RandomGenerator& rxRandom = Tolva_PFX_Trail::GeneratorOf(m_pxEffect);
    Tolva_PFX_Trail const& rxTrail = *m_apxTrails[rxRandom.GetIntBelow(m_uCount)];
    uint32_t const n = rxTrail.GetNumElements();
    if (n == 0)
        return false;
    Tolva_PFX_Trail_Template const& rxTemplate = *m_pxTrailTemplate;
    float const fNoiseTime = rxTemplate.m_fNoiseTimeScale * (m_pxEffect ? m_pxEffect->GetLocalTime() : 0.0f);
    Tolva_Vector_3 const xZero;
    auto const& rxElements = rxTrail.GetElements();
    if (n == 1)
    {
        rxOut = Tolva_Vector_3(rxElements[0].m_xPosition);
        Tolva_PFX_Effect::CalculateTrailElementPosition(rxOut, 0.0f, fNoiseTime, rxTemplate, xZero);
        return true;
    }
    uint32_t const l = rxRandom.GetIntBelow(std::max(n - 1u, 1u));
    float const u = rxRandom.GetUnitFloat();
    float const f = rxTrail.GetSegmentFraction();
    float const C = static_cast<float>(rxElements.GetCapacity());
    Tolva_Vector_3 xA(rxElements[l].m_xPosition);
    Tolva_Vector_3 xB(rxElements[l + 1].m_xPosition);
    Tolva_PFX_Effect::CalculateTrailElementPosition(xA, (static_cast<float>(n - l - 1) + f) / C, fNoiseTime, rxTemplate, xZero);
    Tolva_PFX_Effect::CalculateTrailElementPosition(xB, (static_cast<float>(n - l) + f) / C, fNoiseTime, rxTemplate, xZero);
    // The ends are displaced first and then blended, so the point lies on the straight line
    // between them: u of 0.25 is a quarter of the way from element l to l + 1.
    rxOut = xA * (1.0f - u) + xB * u;
    return true;
}

// Builds the box around the origin in the source's frame, then turns it for rays and moves it to
// the source's position.
void Tolva_PFX_Trail_Source::ExpandBoundingBox(Tolva_Bounding_Box& rxBox, float) const
{
    if (!m_pxTrailTemplate)
        return;
    Tolva_PFX_Trail_Template const& rxTemplate = *m_pxTrailTemplate;
    uint32_t const uFlags = rxTemplate.m_uFlags;
    Tolva_Bounding_Box xLocal(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    bool const bRay = (uFlags & TF::kuRay) != 0;
    if (bRay)
    {
        float fReach = 0.0f;
        Tolva_Vector_3 const* pxSamples = rxTemplate.m_xPathOffsetGraph.GetDiscreteSamples();
        for (uint32_t u = 0; pxSamples && u < rxTemplate.m_xPathOffsetGraph.GetNumDiscreteSamples(); ++u)
        {
            fReach = std::max(fReach, pxSamples[u].z);
            if (uFlags & TF::kuPathOffset)
                xLocal.Expand(Tolva_Vector_3(pxSamples[u].x, pxSamples[u].y, 0.0f));
        }
        // The ray runs along local z, so its end is the longest length plus the largest z sample:
        // 10 and 2 give 12.
        xLocal.maxZ = std::max(xLocal.maxZ, rxTemplate.m_fMaximumLength + fReach);
    }
    if (uFlags & TF::kuOffset)
        xLocal.Expand(rxTemplate.m_xOffsetDirection * TrailSource_MaxSample(rxTemplate.m_xOffsetGraph));
    if (uFlags & TF::kuNoise)
        xLocal.Grow(TrailSource_MaxSample(rxTemplate.m_xNoiseGraph));
    // Half the greatest width is added because the ribbon extends to both sides of its line. This
    // precedes the rotation, so the margin turns with the ray's box.
    xLocal.Grow(TrailSource_MaxSample(rxTemplate.m_xWidthGraph) * 0.5f);
    if (bRay)
        xLocal = Tolva_Bounding_Box::FromOBB(xLocal, m_xOrientation, false);
    xLocal.Translate(m_xPosition);
    rxBox.Expand(xLocal);
}

// Without a template the key is 0; without an effect the render type is 0. The source's position
// enters the key only when distance is asked for.
uint32_t Tolva_PFX_Trail_Source::GetRenderSortKey(uint32_t uSourceIndex, bool bWithDistance) const
{
    if (!m_pxTrailTemplate)
        return 0;
    Tolva_PFX_Trail_Template const& rxTemplate = *m_pxTrailTemplate;
    uint32_t const uRenderType = m_pxEffect ? (m_pxEffect->GetFlags() >> 12) : 0u;
    bool const bSortBit = (rxTemplate.m_uFlags & TF::kuSortBit) != 0;
    TOLVA_TRANSLUCENCY_MODE const eMode = rxTemplate.m_xTexture.m_eTranslucencyMode;
    if (bWithDistance)
        return Tolva_PFX_RenderQueue::CalculateSortKey(m_xPosition, eMode, rxTemplate.GetTextureIndex(), uSourceIndex, uRenderType,
                                                       bSortBit);
    return Tolva_PFX_RenderQueue::CalculateSortKey_NoDistance(eMode, rxTemplate.GetTextureIndex(), uSourceIndex, uRenderType, bSortBit);
}
