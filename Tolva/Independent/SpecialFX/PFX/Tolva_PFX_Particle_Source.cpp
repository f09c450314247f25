/*
 * Releases, ages, moves and draws the particles of one source of an effect. Update drives a frame:
 * it refreshes the templates, ages particles and drops the dead, moves the rest, releases new
 * ones, then prepares quads or queues mesh runs, and Render later draws the prepared quads. New
 * particles come from CreateParticle, which opens a slot, places and launches the particle and
 * carries it forward from its birth moment to now. Live particles fill the first m_uCount slots of
 * m_xParticles, and m_xExtended, when not empty, runs parallel to it, so each insert or removal
 * must shift both.
 */
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Particle_Source.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Flags.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_RenderQueue.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_TemplateStorage.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"
#include "Tolva/Independent/SpecialFX/Tolva_PerlinNoise_System.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace SF = Tolva_PFX_SourceFlags;
namespace PF = Tolva_PFX_ParticleFlags;

constexpr float kfParticleSourcePi = 3.14159265358979323846f;
// Past this a float accumulator no longer counts down by one.
constexpr float kfParticleSourceAccumulatorRange = 16777216.0f;

// A source draws from its effect's own generator, so that an effect's
// particles do not depend on which worker updates which effect first.
inline Tolva_RandomGenerator& ParticleSource_Generator(Tolva_PFX_Effect const* pxEffect)
{
    return pxEffect ? pxEffect->GetRandomGenerator() : Tolva_Random::s_xSharedGenerator;
}

// Rounded to the nearest integer, halves away from zero; 0 when not finite.
inline int64_t ParticleSource_Round(float f)
{
    if (!std::isfinite(f))
        return 0;
    // The clamp keeps the value within what int64_t can hold, since converting a float beyond that
    // is undefined.
    return static_cast<int64_t>(std::round(std::clamp(f, -1e12f, 1e12f)));
}
} // namespace

// Read as rows, the entries are the product of the turns about Y, X and Z in that order, so a
// column vector turns about Z first, then X, then Y. Angles are in radians; three zeros give the
// identity.
Tolva_Matrix_3x3 Tolva_PFX_Particle_Source::MakeRandomTurn(float fX, float fY, float fZ)
{
    float const sx = std::sin(fX), cx = std::cos(fX);
    float const sy = std::sin(fY), cy = std::cos(fY);
    float const sz = std::sin(fZ), cz = std::cos(fZ);
    return Tolva_Matrix_3x3(cy * cz + sx * sy * sz, sx * sy * cz - cy * sz, cx * sy, //
                            cx * sz, cx * cz, -sx,                               //
                            sx * cy * sz - sy * cz, sy * sz + sx * cy * cz, cx * cy);
}

Tolva_PFX_Particle_Source::Tolva_PFX_Particle_Source(Tolva_PFX_Effect* pxEffect, Tolva_Vector_3 const& rxPosition,
                                                     Tolva_Matrix_3x3 const& rxOrientation, uint32_t uSourceTemplateHash,
                                                     Tolva_PFX_Volume const& rxVolume)
    : Tolva_PFX_Source(pxEffect, uSourceTemplateHash, rxPosition, rxOrientation), m_xVolume(rxVolume),
      m_xBaseOrientation(rxOrientation)
{
    m_pxSourceTemplate = Tolva_PFX_SourceTemplateStorage::GetTemplateByHash(uSourceTemplateHash, true);
    // Without its template the source stays inert: Update, Render and Pregenerate each look it up
    // again and return early while it is absent.
    if (!m_pxSourceTemplate)
        return;
    m_pxParticleTemplate = m_pxSourceTemplate->GetParticleTemplate(true);
    m_fUnusedCopy = m_pxSourceTemplate->m_afUnused[0];
    // Starts in range because UpdateRange runs just for templates with the distance cull flag;
    // other sources would otherwise never release.
    m_ucFlags |= kucInRange;
    Tolva_Vector_3 const& rxRange = m_pxSourceTemplate->m_xRandomOrientationRange;
    // A zero range draws nothing, so it leaves the effect's random sequence as it was.
    if (rxRange.x != 0.0f || rxRange.y != 0.0f || rxRange.z != 0.0f)
    {
        // Drawn into named values to fix their order, which C++ leaves open among function
        // arguments.
        float const u1 = ParticleSource_Generator(m_pxEffect).GetUnitFloat();
        float const u2 = ParticleSource_Generator(m_pxEffect).GetUnitFloat();
        float const u3 = ParticleSource_Generator(m_pxEffect).GetUnitFloat();
        // Maps each draw from 0..1 to -range..range: a draw of 0.75 with a range of 0.4 gives a
        // turn of 0.2.
        m_xRandomTurn = MakeRandomTurn((2.0f * u1 - 1.0f) * rxRange.x, (2.0f * u2 - 1.0f) * rxRange.y, (2.0f * u3 - 1.0f) * rxRange.z);
        m_xOrientation = m_xBaseOrientation * m_xRandomTurn;
    }
}

// Looks both templates up by hash again, so the methods that call this first do not lean on
// pointers from an earlier frame. Either may come back null, and callers must test for it.
void Tolva_PFX_Particle_Source::UpdateTemplates()
{
    m_pxSourceTemplate = Tolva_PFX_SourceTemplateStorage::GetTemplateByHash(m_uTemplateHash, true);
    m_pxParticleTemplate = m_pxSourceTemplate ? m_pxSourceTemplate->GetParticleTemplate(true) : nullptr;
}

// Reads the source template without a test, so callers check it first. A time scale of 0.5 makes
// the source age and release at half the effect's pace.
float Tolva_PFX_Particle_Source::GetTimeStep() const
{
    float fDt = m_pxEffect ? m_pxEffect->GetTimeSlice() : 0.0f;
    if (m_pxSourceTemplate->m_uFlags & SF::kuTimeScale)
        fDt *= m_pxSourceTemplate->m_fTimeScale;
    return fDt;
}

// Particles per second: the volume's scale, the graph at the source's age, the effect's scale and
// the template's own scale multiplied together, so a 0 in one of them stops the release.
float Tolva_PFX_Particle_Source::GetReleaseRate() const
{
    float const fEffectScale = m_pxEffect ? m_pxEffect->GetReleaseRateScale() : 1.0f;
    return m_pxSourceTemplate->GetReleaseRateScale(m_xVolume) * m_pxSourceTemplate->m_xReleaseRateGraph.GetValueAtTime_Discrete(m_fAge) *
           fEffectScale * m_pxSourceTemplate->m_fReleaseRateScale;
}

// An upper bound for one particle: the random extra is scaled by a fraction below 1, so adding it
// whole cannot fall short.
float Tolva_PFX_Particle_Source::GetMaxLifetime() const
{
    float fMax = m_pxParticleTemplate->m_fLifetime;
    if (m_pxParticleTemplate->m_uFlags & PF::kuRandomLifetime)
        fMax += m_pxParticleTemplate->m_fRandomExtraLifetime;
    return fMax;
}

uint32_t Tolva_PFX_Particle_Source::GetParticleLimit() const
{
    if (!m_pxSourceTemplate)
        return 0;
    // The limit follows the volume's scale: 25 particles at a scale of 0.5 give 12.5, rounded to
    // 13 before the cap.
    int64_t const iLimit =
        ParticleSource_Round(m_pxSourceTemplate->GetReleaseRateScale(m_xVolume) * static_cast<float>(m_pxSourceTemplate->m_uMaxParticles));
    // As unsigned: a negative product wraps high and takes the cap.
    uint32_t const uLimit = static_cast<uint32_t>(iLimit);
    return std::min(uLimit, Tolva_PFX_Source_Template::kuMaxParticlesCap);
}

// Returns true just when the source has quads for this frame: visible, with particles, and not
// drawn as meshes. Ageing goes on while the source is invisible, but motion, trails and render
// data wait until it is seen.
bool Tolva_PFX_Particle_Source::Update(bool bVisible, Tolva_Spline<Tolva_Vector_3> const* pxSpline)
{
    UpdateTemplates();
    // A source lifetime of 0 would divide by zero in the age step below.
    if (!m_pxSourceTemplate || !m_pxParticleTemplate || m_pxSourceTemplate->m_fSourceLifetime == 0.0f)
        return false;
    // A source that spawns at another source's particles does not follow the effect's spline.
    if (m_pxSourceTemplate->m_iSpawnSourceIndex >= 0)
        pxSpline = nullptr;
    // Comes before the release, which reads the range flag set here.
    if (m_pxParticleTemplate->m_uFlags & PF::kuDistanceCull)
        UpdateRange();
    float const fDt = GetTimeStep();
    // Age is a fraction of the source's lifetime: a 0.1 s step of a 2 s source adds 0.05, and at 1
    // the release ends.
    m_fAge += fDt / m_pxSourceTemplate->m_fSourceLifetime;
    // Noted before ageing, so that storage is given back only after an update that both began and
    // ended empty.
    bool const bWasEmpty = m_uCount == 0;
    AgeParticles(fDt);
    if (m_uCount > 0 && bVisible)
    {
        Tolva_PFX_Effect const& rxEffect = *m_pxEffect;
        // A plane normal of zero length means the effect has no plane to bounce on.
        bool const bBounce = (m_pxSourceTemplate->m_uFlags & SF::kuBounce) && rxEffect.GetPlaneNormal().MagnitudeSqd() > 0.0f;
        Tolva_Vector_3 xAttract;
        bool const bAttract = (m_pxSourceTemplate->m_uFlags & SF::kuAttract) && rxEffect.GetGravityPosition(xAttract);
        Tolva_PFX_Effect::UpdateParticles(m_xParticles.data(), m_xExtended.empty() ? nullptr : m_xExtended.data(), m_uCount,
                                          *m_pxSourceTemplate, bBounce, rxEffect.GetPlanePoint(), rxEffect.GetPlaneNormal(), bAttract,
                                          xAttract, Tolva_PFX_System::GetAffectorVelocity(), rxEffect.GetSizeScale(),
                                          rxEffect.GetTimeSlice(), rxEffect.GetLocalTime(), m_pxParticleTemplate, m_xOrientation,
                                          pxSpline);
    }
    // Follows the motion update on purpose: CreateParticle already carries a new particle through
    // the part of the step since its birth, and moving it again here would count that time twice.
    // An unseen source still releases when its particles have a sound.
    if (m_fAge < 1.0f && (m_ucFlags & kucInRange) && (bVisible || m_pxParticleTemplate->m_uSoundEventHash != 0))
        Release(fDt);
    if (bVisible)
        UpdateTrails();
    bool bQuads = false;
    if (bVisible && m_uCount > 0)
    {
        bQuads = !(m_pxParticleTemplate->m_uMeshFlags & Tolva_PFX_Particle_Template::kuMeshFlagMeshes);
        if (bQuads)
            PrepareRenderData();
        else
            QueueMeshRuns();
    }
    // Assigning new vectors frees the memory, which clear would keep. It also lets InsertParticle
    // size the arrays afresh if the particle limit has changed.
    if (bWasEmpty && m_uCount == 0)
    {
        m_xParticles = std::vector<Tolva_PFX_Particle>();
        m_xExtended = std::vector<Tolva_PFX_Particle_Extended>();
    }
    return bQuads;
}

// Distance from the point to the volume's surface. A box gives 0 inside; other shapes use their
// bounding sphere and go negative inside, which still compares correctly with a cull distance.
float Tolva_PFX_Particle_Source::GetDistanceToVolume(Tolva_Vector_3 const& rxPoint) const
{
    if (m_xVolume.m_iType != Tolva_PFX_Volume::TYPE_BOX)
        return (rxPoint - m_xPosition).Magnitude() - m_xVolume.GetBoundingRadius();
    Tolva_Vector_3 xLocal = rxPoint - m_xPosition;
    // The transpose of a rotation is its inverse, so this brings the point into the box's own
    // axes.
    if (m_xVolume.m_uFlags & Tolva_PFX_Volume::kuFlagOriented)
        xLocal = m_xOrientation.TransformByTranspose(xLocal);
    float const* afBox = m_xVolume.m_afShape;
    Tolva_Vector_3 xOutside;
    // afShape holds a minimum and a maximum for each axis. For -1 to 1, a point at 3 gives max(-4,
    // 0, 2) = 2, and a point between them gives 0.
    for (int i = 0; i < 3; ++i)
        xOutside[i] = std::max({afBox[2 * i] - xLocal[i], 0.0f, xLocal[i] - afBox[2 * i + 1]});
    return xOutside.Magnitude();
}

// One active camera within the cull distance is enough to put the source in range.
void Tolva_PFX_Particle_Source::UpdateRange()
{
    bool bInRange = false;
    float const fLODMultiplier = Tolva_GraphicsOptions::s_xCurrentOptions.m_fLODMultiplier;
    for (unsigned int u = 0; u < Tolva_Camera::kuMaxCameras && !bInRange; ++u)
    {
        Tolva_CameraData const& rxCamera = Tolva_Camera::GetCameraStorage(u);
        if (!rxCamera.m_bActive)
            continue;
        // A LOD multiplier of 2 halves the measured distance and so doubles the reach; 0 or less
        // would break the division and leaves the zoom alone.
        float const fScale = fLODMultiplier > 0.0f ? rxCamera.m_fZoomFactor / fLODMultiplier : rxCamera.m_fZoomFactor;
        bInRange = GetDistanceToVolume(rxCamera.m_xPosition) * fScale < m_pxParticleTemplate->m_fFarCullDistance;
    }
    // Just the step from out of range to in range counts; filling the source on each update in
    // range would keep replacing its particles.
    bool const bCameIntoRange = bInRange && !(m_ucFlags & kucInRange);
    // Must be stored before Pregenerate, which returns at once for a source not marked in range.
    m_ucFlags = static_cast<uint8_t>(bInRange ? (m_ucFlags | kucInRange) : (m_ucFlags & ~kucInRange));
    Tolva_PFX_Effect_Template const* pxEffectTemplate = m_pxEffect ? m_pxEffect->GetTemplate() : nullptr;
    // Both bits must be set, hence the comparison with the whole mask instead of a test for
    // non-zero.
    uint32_t const uPregenerate = Tolva_PFX_Effect_Template::kuFlagLooping | (1u << 6);
    if (bCameIntoRange && pxEffectTemplate && (pxEffectTemplate->m_uFlags & uPregenerate) == uPregenerate)
        Pregenerate(pxEffectTemplate->m_fDuration);
}

// Works out each particle's colour, size, angle and texture rectangles, stores them in the
// particle, then has the quads written for the cameras. Colour, fades and texture coordinates use
// camera 0, while the quads get the views of all cameras.
void Tolva_PFX_Particle_Source::PrepareRenderData()
{
    // Stays -1 when the buffers are not locked, so an offset from an earlier frame is not reused
    // by Render.
    m_iRenderVertexOffset = -1;
    if (!Tolva_PFX_RenderData::GetBuffersLocked())
        return;
    Tolva_PFX_Particle_Template const& rxTemplate = *m_pxParticleTemplate;
    Tolva_PFX_CameraView axCameras[Tolva_Camera::kuMaxCameras];
    float const fLODMultiplier = Tolva_GraphicsOptions::s_xCurrentOptions.m_fLODMultiplier;
    for (unsigned int u = 0; u < Tolva_Camera::kuMaxCameras; ++u)
    {
        Tolva_CameraData const& rxCamera = Tolva_Camera::GetCameraStorage(u);
        axCameras[u].m_xPosition = rxCamera.m_xPosition;
        axCameras[u].m_xRight = rxCamera.m_xOrientation.GetColumn(0);
        // Local axis 1 points down.
        axCameras[u].m_xUp = -rxCamera.m_xOrientation.GetColumn(1);
        axCameras[u].m_fZoomScale = rxCamera.m_fZoomFactor;
        axCameras[u].m_fLODMultiplier = fLODMultiplier;
        axCameras[u].m_bActive = rxCamera.m_bActive;
    }
    bool const bCameraRelative = m_pxEffect && (m_pxEffect->GetFlags() >> 12) == 2u;
    // White here, because Render passes the effect's lighting with the draw; lighting the stored
    // colour as well would apply it twice.
    float const afLight[3] = {1.0f, 1.0f, 1.0f};
    float const fFarScale = fLODMultiplier > 0.0f ? axCameras[0].m_fZoomScale / fLODMultiplier : axCameras[0].m_fZoomScale;
    for (uint32_t u = 0; u < m_uCount; ++u)
    {
        Tolva_PFX_Particle& rx = m_xParticles[u];
        // Starts from the template's colour again each frame, since the next call changes the
        // colour in place and would otherwise build on last frame's result.
        Tolva_PFX_Effect::GetInitialParticleColour(rx, rxTemplate, rx.m_afColour);
        Tolva_PFX_Effect::CalculateParticleColour(rx, rxTemplate, afLight, rx.m_afColour, bCameraRelative, axCameras[0].m_xPosition,
                                                  fFarScale, axCameras[0].m_fZoomScale);
        Tolva_Vector_2 xSize = Tolva_PFX_Effect::CalculateParticleSize(m_pxEffect ? m_pxEffect->GetSizeScale() : 1.0f, rx, rxTemplate);
        rx.m_fAngle = Tolva_PFX_Effect::CalculateParticleAngle(rx, rxTemplate);
        float aafA[4][2], aafB[4][2];
        Tolva_PFX_Effect::CalculateParticleTextureCoords(aafA, aafB, rx.m_fCrossfade, rx, rxTemplate, xSize, axCameras[0].m_xPosition);
        // Corners 0 and 2 lie opposite each other, so their u and v are enough to describe a
        // frame's rectangle. The first row is the current frame and the second the one it
        // crossfades to.
        float const afRects[2][4] = {{aafA[0][0], aafA[0][1], aafA[2][0], aafA[2][1]}, {aafB[0][0], aafB[0][1], aafB[2][0], aafB[2][1]}};
        std::copy(&afRects[0][0], &afRects[0][0] + 8, &rx.m_aafFrameRect[0][0]);
        rx.m_afSize[0] = xSize.x;
        rx.m_afSize[1] = xSize.y;
        Tolva_Vector_2 const xRamp = Tolva_PFX_Effect::CalculateParticleAlphaRamp(rx, rxTemplate);
        rx.m_afAlphaRamp[0] = xRamp.x;
        rx.m_afAlphaRamp[1] = xRamp.y;
    }
    Tolva_PFX_SourceQuads xQuads;
    xQuads.m_pxParticles = m_xParticles.data();
    xQuads.m_uNumParticles = m_uCount;
    xQuads.m_bHasTemplate = true;
    xQuads.m_uTemplateFlags = rxTemplate.m_uFlags;
    xQuads.m_fSoftFactor = rxTemplate.m_fSoftDepthFade;
    // Quads for the cameras that saw the effect at its update.
    xQuads.m_uCameraMask = m_pxEffect ? m_pxEffect->GetVisibleCameraMask() : (1u << Tolva_Camera::kuMaxCameras) - 1u;
    Tolva_PFX_RenderData::PrepareSourceQuads(xQuads, axCameras, Tolva_Camera::kuMaxCameras);
    m_iRenderVertexOffset = xQuads.m_iFirstVertex;
}

// Gives each particle a light from the shared list, creating lights as the list runs out. ruIndex
// is left past the last light used, so a call for another source can go on from there.
void Tolva_PFX_Particle_Source::UpdatePhotons(std::vector<Tolva_Photon*>& rxPhotons, uint32_t& ruIndex) const
{
    Tolva_PFX_Effect_Template const* pxTemplate = m_pxEffect ? m_pxEffect->GetTemplate() : nullptr;
    if (!pxTemplate)
        return;
    constexpr uint32_t kuFarFadeFlag = 1u << 14;
    constexpr uint32_t kuNearFadeFlag = 1u << 16;
    for (uint32_t u = 0; u < m_uCount; ++u)
    {
        if (ruIndex >= rxPhotons.size())
            rxPhotons.push_back(Tolva_Photon_System::CreatePhoton());
        Tolva_Photon* pxPhoton = rxPhotons[ruIndex];
        if (!pxPhoton)
            continue;
        Tolva_PFX_Particle const& rx = m_xParticles[u];
        Tolva_RGBA const xColour = pxTemplate->m_xLightColourGraph.GetValueAtTime_Discrete(rx.m_fAge);
        pxPhoton->m_xColour = Tolva_Vector_3(xColour.r, xColour.g, xColour.b);
        float const fRadius = pxTemplate->m_xLightRadiusGraph.GetValueAtTime_Discrete(rx.m_fAge);
        // The cached bounding box is dropped only when the light's extent really changes, which
        // spares rebuilding it for steady lights.
        if (pxPhoton->m_fNearDistance != 0.0f || pxPhoton->m_fRange != fRadius)
        {
            pxPhoton->m_fNearDistance = 0.0f;
            pxPhoton->m_fRange = fRadius;
            pxPhoton->m_bBoundingBoxValid = false;
        }
        // Moves shorter than 0.001 units are ignored. The comparison is with the light's stored
        // position, so slow drift adds up and is taken over in time.
        if ((pxPhoton->m_xPosition - rx.m_xPosition).MagnitudeSqd() >= 1e-6f)
        {
            pxPhoton->m_xPosition = rx.m_xPosition;
            pxPhoton->m_bBoundingBoxValid = false;
        }
        pxPhoton->m_fFalloffExponent = pxTemplate->m_fLightFalloffExponent;
        // A full-brightness fraction of 1 or more would divide by zero: the light keeps its scale.
        float const fDim = 1.0f - pxTemplate->m_fLightFullBrightnessFraction;
        // The scale spreads the falloff over the rest of the range: a full-brightness fraction of
        // 0.75 gives 1 / 0.25 = 4.
        if (fDim > 0.0f)
            pxPhoton->m_fFalloffScale = 1.0f / fDim;
        pxPhoton->m_bFarFadeEnabled = (pxTemplate->m_uFlags & kuFarFadeFlag) != 0;
        pxPhoton->m_fFarFadeStart = pxTemplate->m_fLightFarFadeDistance;
        pxPhoton->m_fFarFadeLength = pxTemplate->m_fLightFarFadeLength;
        pxPhoton->m_bNearFadeEnabled = (pxTemplate->m_uFlags & kuNearFadeFlag) != 0;
        pxPhoton->m_fNearFadeDistance = pxTemplate->m_fLightNearFadeDistance;
        pxPhoton->m_fNearFadeLength = pxTemplate->m_fLightNearFadeLength;
        ++ruIndex;
    }
}

// Draws from the vertex offset that PrepareRenderData stored, so it has to follow the Update of
// the same frame.
void Tolva_PFX_Particle_Source::Render()
{
    UpdateTemplates();
    if (!m_pxSourceTemplate || !m_pxParticleTemplate || m_uCount == 0 || !m_pxEffect)
        return;
    // Lit templates take the effect's lighting (white without any).
    Tolva_RGBA const xLight = m_pxEffect->GetLightingColour();
    float const afLight[3] = {xLight.r, xLight.g, xLight.b};
    m_pxEffect->RenderParticles(m_uCount, *m_pxParticleTemplate, afLight, m_iRenderVertexOffset);
}

// Queues one run for each stretch of neighbouring particles with the same skin. This relies on
// InsertParticle keeping the particles ordered by skin; unordered ones would split into many small
// runs.
void Tolva_PFX_Particle_Source::QueueMeshRuns() const
{
    Tolva_PFX_Particle_Template const& rxParticle = *m_pxParticleTemplate;
    bool const bForward = (rxParticle.m_uMeshFlags & Tolva_PFX_Particle_Template::kuMeshFlagForward) != 0;
    auto const Queue = [&](uint8_t ucSkin, uint32_t uFirst, uint32_t uCount) {
        uint32_t const uGlobal = rxParticle.GetGlobalSkinIndexFromLocalIndex(ucSkin);
        // A skin without a global index is not queued, so its particles are not drawn.
        if (uGlobal != 0xFFFFFFFFu)
            Tolva_PFX_System::AddSourceToRenderQueue(uGlobal, this, static_cast<uint16_t>(uFirst), static_cast<uint16_t>(uCount), bForward);
    };
    if (rxParticle.m_xSkins.size() < 2 || m_xExtended.empty())
    {
        Queue(0, 0, m_uCount);
        return;
    }
    uint32_t uStart = 0;
    // Runs one past the last particle to close the final run; the end test comes first, so that
    // slot is not read. Skins 0, 0, 2 give skin 0 with first 0 and count 2, then skin 2 with first
    // 2 and count 1.
    for (uint32_t u = 1; u <= m_uCount; ++u)
        if (u == m_uCount || m_xExtended[u].m_ucLocalSkinIndex != m_xExtended[uStart].m_ucLocalSkinIndex)
        {
            Queue(m_xExtended[uStart].m_ucLocalSkinIndex, uStart, u - uStart);
            uStart = u;
        }
}

// The distance is taken from the source's position, so its particles sort as one block.
uint32_t Tolva_PFX_Particle_Source::GetRenderSortKey(uint32_t uSourceIndex, bool bWithDistance) const
{
    if (!m_pxParticleTemplate)
        return 0;
    Tolva_PFX_Particle_Template const& rxParticle = *m_pxParticleTemplate;
    uint32_t const uRenderType = m_pxEffect ? (m_pxEffect->GetFlags() >> 12) : 0u;
    bool const bSortBit = (rxParticle.m_uFlags & PF::kuSortBit) != 0;
    TOLVA_TRANSLUCENCY_MODE const eMode = rxParticle.m_xTexture.m_eTranslucencyMode;
    if (bWithDistance)
        return Tolva_PFX_RenderQueue::CalculateSortKey(m_xPosition, eMode, rxParticle.GetTextureIndex(), uSourceIndex, uRenderType, bSortBit);
    return Tolva_PFX_RenderQueue::CalculateSortKey_NoDistance(eMode, rxParticle.GetTextureIndex(), uSourceIndex, uRenderType, bSortBit);
}

void Tolva_PFX_Particle_Source::AgeParticles(float fDeltaTime)
{
    uint32_t const uFlags = m_pxParticleTemplate->m_uFlags;
    bool const bStatic = (uFlags & PF::kuStatic) != 0;
    // Static particles start again at age 0 when their life ends. Without the random-lifetime flag
    // this stops once the effect is stopping, and they are then removed like the others.
    bool const bRecycle =
        (uFlags & PF::kuRandomLifetime) || !m_pxEffect || m_pxEffect->GetState() != Tolva_PFX_Effect::STATE_STOPPING;
    uint32_t u = 0;
    while (u < m_uCount)
    {
        Tolva_PFX_Particle& rx = m_xParticles[u];
        // Rebuilt from the particle's stored random value, so it comes out the same each frame:
        // 0.37 gives frac(3.7), adding 0.7 of the extra lifetime.
        float const fLifetime =
            Tolva_PFX_GetParticleLifetime(m_pxParticleTemplate->m_fLifetime, m_pxParticleTemplate->m_fRandomExtraLifetime, uFlags, rx.m_fRandom);
        // Guards the division; with a lifetime of 0 or less the age does not advance.
        if (fLifetime > 0.0f)
            rx.m_fAge += fDeltaTime / fLifetime;
        if (rx.m_fAge > 1.0f)
        {
            if (bStatic && bRecycle)
                rx.m_fAge = 0.0f;
            else
            {
                // The removal shifts the next particle into slot u, so u must not advance or that
                // particle would miss its ageing.
                RemoveParticle(u);
                continue;
            }
        }
        ++u;
    }
}

void Tolva_PFX_Particle_Source::Release(float fDeltaTime)
{
    if (m_pxSourceTemplate->m_uFlags & SF::kuBurst)
    {
        // A burst fires once; Restart, or a Pregenerate that clears live particles, arms it again.
        if (m_ucFlags & kucBurstReleased)
            return;
        m_ucFlags |= kucBurstReleased;
        uint32_t const uLimit = GetParticleLimit();
        uint32_t const uMaximum = m_pxSourceTemplate->m_uMaxParticles;
        // Stops at the limit: a later particle of the burst has no room.
        for (uint32_t uMade = m_uCount; uMade < uMaximum && m_uCount < uLimit; ++uMade)
            CreateParticle(fDeltaTime, true);
        return;
    }
    float const fRate = GetReleaseRate();
    // Written as a negated test so that a rate that is not a number returns too.
    if (!(fRate > 0.0f))
        return;
    // Keeps the fraction between frames: 30 a second at steps of 1/60 s adds 0.5, so a particle
    // comes every second frame.
    m_fAccumulator += fDeltaTime * fRate * m_fReleaseMultiplier;
    SpendAccumulator(fRate, 0.0f, true);
}

// Turns each whole unit of the accumulator into one attempt at a particle. fRate must be above 0,
// as it divides the remainder. fOffset makes every particle that much older.
void Tolva_PFX_Particle_Source::SpendAccumulator(float fRate, float fOffset, bool bPlaySound)
{
    uint32_t const uLimit = GetParticleLimit();
    // An accumulator a float cannot count down (or not finite) fills the room there is.
    if (!(m_fAccumulator < kfParticleSourceAccumulatorRange))
        m_fAccumulator = static_cast<float>(uLimit > m_uCount ? uLimit - m_uCount : 0u);
    while (m_fAccumulator >= 1.0f)
    {
        // A full source drops the whole units but keeps the fraction; saved up, they would burst
        // out as soon as room appeared.
        if (m_uCount >= uLimit)
        {
            m_fAccumulator -= std::floor(m_fAccumulator);
            break;
        }
        // Subtracted before the call, so that the remainder over the rate tells how long ago this
        // particle was due. At 10 a second, 2.5 gives offsets of 0.15 s and 0.05 s, which spaces
        // the particles evenly within a frame.
        m_fAccumulator -= 1.0f;
        CreateParticle(m_fAccumulator / fRate + fOffset, bPlaySound);
    }
}

// Opens a fresh slot and returns its index. Particles behind it move up one, so indices and
// references taken before the call no longer hold.
bool Tolva_PFX_Particle_Source::InsertParticle(uint32_t& ruIndex)
{
    uint32_t const uLimit = GetParticleLimit();
    if (m_uCount >= uLimit)
        return false;
    Tolva_PFX_Particle_Template const& rxParticle = *m_pxParticleTemplate;
    bool const bMesh = (rxParticle.m_uMeshFlags & Tolva_PFX_Particle_Template::kuMeshFlagMeshes) != 0;
    bool const bSkins = bMesh && rxParticle.m_xSkins.size() >= 2;
    if (m_xParticles.empty())
    {
        m_xParticles.resize(uLimit);
        // The extended records hold bounces and skins, so they are made just for templates with a
        // bounce limit or at least two mesh skins.
        if (m_pxSourceTemplate->m_uMaxBounces != 0 || bSkins)
            m_xExtended.resize(uLimit);
    }
    // Once made, the arrays' capacity is the limit.
    if (m_uCount >= m_xParticles.size())
        return false;
    uint8_t ucSkin = 0;
    // The end is the default place. Ordering by skin goes before newest-first, which puts the
    // particle at the front.
    uint32_t uAt = m_uCount;
    if (!m_xExtended.empty() && bSkins)
    {
        ucSkin = rxParticle.GetRandomLocalSkinIndex(ParticleSource_Generator(m_pxEffect));
        uAt = 0;
        // Stops behind the last particle with an equal or lower skin: a new skin 1 among 0, 0, 2
        // goes to slot 2. The order stays sorted, with older particles first within a skin.
        while (uAt < m_uCount && m_xExtended[uAt].m_ucLocalSkinIndex <= ucSkin)
            ++uAt;
    }
    else if (rxParticle.m_uFlags & PF::kuNewestFirst)
        uAt = 0;
    // Copies from the back because source and target overlap. There is room for the extra slot, as
    // the count was found below the array size above.
    std::move_backward(m_xParticles.begin() + uAt, m_xParticles.begin() + m_uCount, m_xParticles.begin() + m_uCount + 1);
    // The slot may still hold a removed or shifted particle, so it is reset.
    m_xParticles[uAt] = Tolva_PFX_Particle();
    if (!m_xExtended.empty())
    {
        std::move_backward(m_xExtended.begin() + uAt, m_xExtended.begin() + m_uCount, m_xExtended.begin() + m_uCount + 1);
        m_xExtended[uAt] = Tolva_PFX_Particle_Extended{0, ucSkin};
    }
    ++m_uCount;
    ruIndex = uAt;
    return true;
}

// Makes one particle born fTimeOffset seconds ago. False means none was made, whether by chance,
// for lack of room or because the effect is not playing; the checks come before InsertParticle, so
// a refusal leaves the arrays as they were.
bool Tolva_PFX_Particle_Source::CreateParticle(float fTimeOffset, bool bPlaySound)
{
    if (!m_pxEffect || m_pxEffect->GetState() != Tolva_PFX_Effect::STATE_PLAYING || !m_pxParticleTemplate || !m_pxSourceTemplate)
        return false;
    Tolva_PFX_Source_Template const& rxSource = *m_pxSourceTemplate;
    Tolva_PFX_Particle_Template const& rxParticle = *m_pxParticleTemplate;
    if (ParticleSource_Generator(m_pxEffect).GetUnitFloat() > rxSource.m_xReleaseProbabilityGraph.GetValueAtTime_Discrete(m_fAge))
        return false;
    // Drawn early because the lifetime is needed before the particle exists. It is stored in
    // m_fRandom below, so AgeParticles arrives at the same lifetime.
    float const r = ParticleSource_Generator(m_pxEffect).GetUnitFloat();
    float const fLifetime = Tolva_PFX_GetParticleLifetime(rxParticle.m_fLifetime, rxParticle.m_fRandomExtraLifetime, rxParticle.m_uFlags, r);
    bool const bStatic = (rxParticle.m_uFlags & PF::kuStatic) != 0;
    // A particle that would already have died by now is not made. Static ones are exempt, as they
    // start over instead of dying.
    if (!bStatic && fLifetime < fTimeOffset)
        return false;
    if (m_uCount >= GetParticleLimit())
        return false;
    float const fSlice = GetTimeStep();
    // The effect's movement over this step as a velocity; a step of zero length counts as standing
    // still.
    Tolva_Vector_3 const xEmitterVelocity = fSlice > 0.0f ? m_pxEffect->GetMovement() / fSlice : Tolva_Vector_3();
    Tolva_Vector_3 xSpawn = m_xPosition;
    if (rxSource.m_iSpawnSourceIndex != -1)
    {
        Tolva_PFX_Source const* pxSpawn =
            rxSource.m_iSpawnSourceIndex >= 0 ? m_pxEffect->GetSource(static_cast<uint32_t>(rxSource.m_iSpawnSourceIndex)) : nullptr;
        // No particle is made when the other source has none to spawn from. An index without a
        // source behind it falls back to this source's own position.
        if (pxSpawn && !pxSpawn->GetRandomSpawnPosition(xSpawn, fTimeOffset))
            return false;
    }
    uint32_t uIndex = 0;
    if (!InsertParticle(uIndex))
        return false;
    Tolva_PFX_Particle& rxNew = m_xParticles[uIndex];
    rxNew.m_xPosition = xSpawn;
    // Puts the particle where the emitter was at its birth: at a speed of 2 and an offset of 0.05
    // s, that is 0.1 back. With the flag it starts at the emitter's present place.
    if (!(rxSource.m_uFlags & SF::kuKeepEmitterOffset))
        rxNew.m_xPosition -= xEmitterVelocity * fTimeOffset;
    Tolva_Vector_3 xInVolume = m_xVolume.GeneratePointInVolume(&ParticleSource_Generator(m_pxEffect));
    if (m_xVolume.m_uFlags & Tolva_PFX_Volume::kuFlagOriented)
        xInVolume = m_xOrientation.Transform(xInVolume);
    rxNew.m_xPosition += xInVolume;
    float const fLifetimeS = rxSource.m_fSourceLifetime;
    // The source's age at the birth moment, which the launch graphs are read at: age 0.5, a
    // lifetime of 2 s and an offset of 0.2 s give 0.4. Clamped because pregeneration reaches back
    // beyond the source's start.
    float const fBirthAge = std::clamp(m_fAge - (fLifetimeS != 0.0f ? fTimeOffset / fLifetimeS : 0.0f), 0.0f, 1.0f);
    if (bPlaySound && rxParticle.m_uSoundEventHash != 0)
        Tolva_PFX_System::QueueOneShotSoundEvent(rxParticle.m_uSoundEventHash, rxNew.m_xPosition);
    // Follows InsertParticle because it needs the final index, and comes before Presimulate so
    // that the trail starts at the birth position.
    AddTrailFor(uIndex, rxNew.m_xPosition);
    LaunchParticle(rxNew, fBirthAge, xEmitterVelocity);
    rxNew.m_fRandom = r;
    rxNew.m_fAge = 0.0f;
    if (bStatic)
    {
        // A static particle skips the presimulation and just takes over the age it would have
        // reached.
        rxNew.m_fAge = fLifetime > 0.0f ? std::min(fTimeOffset / fLifetime, 1.0f) : 0.0f;
        return true;
    }
    Presimulate(rxNew, fTimeOffset, fLifetime);
    return true;
}

void Tolva_PFX_Particle_Source::LaunchParticle(Tolva_PFX_Particle& rxParticle, float fBirthAge,
                                               Tolva_Vector_3 const& rxEmitterVelocity) const
{
    Tolva_PFX_Source_Template const& rxSource = *m_pxSourceTemplate;
    // The randomness can only slow a particle while it lies between 0 and 1: speed 10, randomness
    // 0.3 and a draw of 0.5 give 8.5.
    float fSpeed = rxSource.m_xSpeedGraph.GetValueAtTime_Discrete(fBirthAge) *
                   (1.0f - rxSource.m_xSpeedRandomnessGraph.GetValueAtTime_Discrete(fBirthAge) * ParticleSource_Generator(m_pxEffect).GetUnitFloat());
    if (rxSource.m_uFlags & SF::kuGlobalSpeedScale)
        fSpeed *= m_pxEffect->GetSpeedScale();
    Tolva_Vector_3 const xCentre = rxSource.m_xDirectionGraph.GetValueAtTime_Discrete(fBirthAge);
    Tolva_Vector_3 const xSpread = rxSource.m_xDirectionSpreadGraph.GetValueAtTime_Discrete(fBirthAge);
    float afAngles[3];
    // Graph values are in half turns: a centre of 0.5 is 90 degrees, and a spread of 0.25 adds up
    // to 45 degrees either way.
    for (int i = 0; i < 3; ++i)
        afAngles[i] = xCentre[i] * kfParticleSourcePi + xSpread[i] * (2.0f * kfParticleSourcePi * ParticleSource_Generator(m_pxEffect).GetUnitFloat() - kfParticleSourcePi);
    // Particles leave along the source's local Z axis when the angles are zero. The X and Y angles
    // tilt that direction first, and the Z angle then swings the tilted result around the axis;
    // the other way round, the Z turn would have no effect on it.
    Tolva_Vector_3 xVelocity(0.0f, 0.0f, fSpeed);
    xVelocity = Tolva_Quat(Tolva_Euler_3(afAngles[0], afAngles[1], 0.0f)).Rotate(xVelocity);
    xVelocity = Tolva_Quat(Tolva_Euler_3(0.0f, 0.0f, afAngles[2])).Rotate(xVelocity);
    xVelocity = m_xOrientation.Transform(xVelocity);
    // Added after the orientation, since the emitter's velocity is already in world space.
    if (rxSource.m_uFlags & SF::kuInheritVelocity)
        xVelocity += rxEmitterVelocity * rxSource.m_fInheritedVelocityFactor;
    rxParticle.m_xVelocity = xVelocity;
}

// Moves a new particle from its birth to the present in equal steps, so that a late release or
// pregeneration looks as if it had been simulated all along.
void Tolva_PFX_Particle_Source::Presimulate(Tolva_PFX_Particle& rxParticle, float fTimeOffset, float fLifetime) const
{
    Tolva_PFX_Source_Template const& rxSource = *m_pxSourceTemplate;
    uint32_t const uFlags = rxSource.m_uFlags;
    uint32_t uSteps = 1;
    float const fMaxLifetime = GetMaxLifetime();
    if (rxSource.m_uPresimulationSteps >= 2 && fMaxLifetime > 0.0f)
    {
        // Steps are shared out by time: with 8 steps for a longest lifetime of 2 s, an offset of
        // 0.5 s takes 2. The minimum is taken in float, before rounding, and at least one step
        // runs.
        float const fSteps = std::min(fTimeOffset / fMaxLifetime * static_cast<float>(rxSource.m_uPresimulationSteps),
                                      static_cast<float>(kuMaxPresimulationSteps));
        uSteps = static_cast<uint32_t>(std::clamp<int64_t>(ParticleSource_Round(fSteps), 1, kuMaxPresimulationSteps));
    }
    float const h = fTimeOffset / static_cast<float>(uSteps);
    float const fAgeStep = fLifetime > 0.0f ? h / fLifetime : 0.0f;
    Tolva_Vector_3 xGravityPosition;
    bool const bAttract = (uFlags & SF::kuAttract) && m_pxEffect->GetGravityPosition(xGravityPosition);
    Tolva_Vector_3 const xWind =
        (uFlags & SF::kuWind) ? Tolva_PFX_System::GetAffectorVelocity() * rxSource.m_fWindFactor : Tolva_Vector_3();
    // Noise is sampled from the birth time onward and reaches the effect's present time after the
    // last step.
    float fNoiseTime = m_pxEffect->GetLocalTime() - fTimeOffset;
    for (uint32_t uStep = 0; uStep < uSteps; ++uStep)
    {
        float const fAge = rxParticle.m_fAge;
        Tolva_Vector_3 const xOld = rxParticle.m_xVelocity;
        Tolva_Vector_3 xNew = xOld;
        float const fStrength = rxSource.m_xAccelerationStrengthGraph.GetValueAtTime(fAge);
        // One acceleration applies at most: the graph goes before the attraction point, and that
        // before plain gravity. Attraction without a position to pull toward falls through to the
        // gravity flag.
        if (uFlags & SF::kuAccelerationGraph)
        {
            Tolva_Vector_3 xA = rxSource.m_xAccelerationGraph.GetValueAtTime(fAge);
            if (!(uFlags & SF::kuAccelerationInWorld))
                xA = m_xOrientation.Transform(xA);
            xNew += xA * h;
        }
        else if (bAttract)
        {
            Tolva_Vector_3 const xTo = xGravityPosition - rxParticle.m_xPosition;
            float const fLength = xTo.Magnitude();
            // On the attraction point itself there is no direction, and dividing by the length
            // would fail.
            if (fLength != 0.0f)
                xNew += xTo * (fStrength * h / fLength);
        }
        else if (uFlags & SF::kuGravity)
            xNew += rxSource.m_xGravity * (fStrength * h);
        if (uFlags & SF::kuNoise)
        {
            Tolva_Vector_3 xNoise;
            Tolva_PerlinNoise_System::CalculateNoiseVector(rxParticle.m_xPosition * rxSource.m_fNoiseFrequency, fNoiseTime, xNoise);
            xNew += xNoise * (rxSource.m_xNoiseStrengthGraph.GetValueAtTime(fAge) * h);
        }
        // The share of velocity kept over the step. Drag works on the velocity relative to the
        // wind, so particles settle at wind speed: wind 2, velocity 10 and 0.75 kept give 2 + 8 x
        // 0.75 = 8. With wind but no drag, the wind shifts the position and leaves the velocity
        // alone.
        float fKeep = 1.0f;
        if ((uFlags & SF::kuDragBySize) && m_pxParticleTemplate)
        {
            Tolva_Vector_2 xSize = m_pxParticleTemplate->m_xSizeGraph.GetValueAtTime(fAge);
            if (m_pxParticleTemplate->m_uFlags & PF::kuSizeScale)
                xSize = xSize * m_pxEffect->GetSizeScale();
            // Drag grows with the mean of width and height, so larger particles slow down sooner.
            fKeep = Tolva_PFX_Effect::GetDragRetention(rxSource.m_xDragGraph.GetValueAtTime(fAge) * (xSize.x + xSize.y) * 0.5f, h);
            xNew = xWind + (xNew - xWind) * fKeep;
        }
        else if (uFlags & SF::kuDrag)
        {
            fKeep = Tolva_PFX_Effect::GetDragRetention(rxSource.m_xDragGraph.GetValueAtTime(fAge), h);
            xNew = xWind + (xNew - xWind) * fKeep;
        }
        else if (uFlags & SF::kuWind)
            rxParticle.m_xPosition += xWind * h;
        // Without drag the position moves by the mean of old and new velocity. With drag the old
        // one weighs fKeep / 2 and the new one the rest, so stronger drag leans toward the new
        // velocity; at fKeep = 1 both forms agree.
        if (fKeep == 1.0f)
            rxParticle.m_xPosition += (xOld + xNew) * (h * 0.5f);
        else
            rxParticle.m_xPosition += (xNew * (1.0f - fKeep * 0.5f) + xOld * (fKeep * 0.5f)) * h;
        rxParticle.m_xVelocity = xNew;
        rxParticle.m_fAge += fAgeStep;
        fNoiseTime += h;
    }
    // Summed steps can round to just above 1, which would make AgeParticles remove the particle or
    // start it over.
    rxParticle.m_fAge = std::min(rxParticle.m_fAge, 1.0f);
}

// Fills the source as if it had released for fDuration, without sounds. Time beyond the longest
// lifetime is left out, since those particles would be dead: a rate of 20, a lifetime of 2 s and a
// duration of 5 s give 40 attempts. The accumulator is overwritten, not added to.
void Tolva_PFX_Particle_Source::Generate(float fOffset, float fDuration)
{
    if (!m_pxSourceTemplate || !m_pxParticleTemplate)
        return;
    float const fRate = GetReleaseRate();
    if (!(fRate > 0.0f))
        return;
    m_fAccumulator = fRate * std::min(GetMaxLifetime(), fDuration);
    SpendAccumulator(fRate, fOffset, false);
}

void Tolva_PFX_Particle_Source::Pregenerate(float fSeconds)
{
    UpdateTemplates();
    if (!m_pxSourceTemplate || !m_pxParticleTemplate || !(m_ucFlags & kucInRange))
        return;
    // The present particles are replaced, not added to, and a burst may fire again.
    if (m_uCount > 0)
    {
        RemoveAllParticles();
        m_ucFlags &= static_cast<uint8_t>(~kucBurstReleased);
    }
    float const fMaxLifetime = GetMaxLifetime();
    float const fSourceLifetime = m_pxSourceTemplate->m_fSourceLifetime;
    // When the time asked for fits in one source lifetime, a single pass covers it.
    if (fSeconds <= fSourceLifetime)
    {
        Generate(0.0f, fMaxLifetime);
        return;
    }
    // The loop below steps by fSeconds, so a step of 0 or less would never end. With 3 s and a
    // longest lifetime of 7 s, the passes start at offsets 0, 3 and 6.
    if (!(fMaxLifetime > 0.0f) || !(fSeconds > 0.0f))
        return;
    // Each pass is one source lifetime older; a full source takes no more.
    for (float fOffset = 0.0f; fOffset < fMaxLifetime && m_uCount < GetParticleLimit(); fOffset += fSeconds)
        Generate(fOffset, fSourceLifetime);
}

// Unless one of these conditions removes them, live particles stay and age out in Update;
// CreateParticle refuses new ones once the effect is no longer playing.
void Tolva_PFX_Particle_Source::Stop(bool bImmediately)
{
    UpdateTemplates();
    if (bImmediately || (m_pxSourceTemplate && (m_pxSourceTemplate->m_uFlags & SF::kuStopAtOnce)) || TrailTemplateStopsAtOnce())
        RemoveAllParticles();
}

// Sets the source's clock back and arms the burst. Live particles and the accumulator's fraction
// are kept, so the release goes on without a gap.
void Tolva_PFX_Particle_Source::Restart()
{
    m_fAge = 0.0f;
    m_ucFlags &= static_cast<uint8_t>(~kucBurstReleased);
    m_iRenderVertexOffset = 0;
}

void Tolva_PFX_Particle_Source::SetAge(float fSeconds)
{
    if (!m_pxSourceTemplate)
        return;
    // Converts seconds to the fraction that Update counts in: 1.5 s of 6 s is 0.25. A lifetime of
    // 0 counts as finished. The particles are not aged along.
    m_fAge = m_pxSourceTemplate->m_fSourceLifetime > 0.0f ? fSeconds / m_pxSourceTemplate->m_fSourceLifetime : 1.0f;
}

void Tolva_PFX_Particle_Source::SetPosAndOri(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const* pxOrientation,
                                             bool bMoveParticles)
{
    // The old pose is saved before it is overwritten, since carrying the particles along needs
    // both.
    Tolva_Vector_3 const xOldPosition = m_xPosition;
    Tolva_Matrix_3x3 const xOldOrientation = m_xOrientation;
    m_xPosition = rxPosition;
    if (pxOrientation)
    {
        m_xBaseOrientation = *pxOrientation;
        // Applies the turn drawn at construction again, so the source keeps its random tilt under
        // each new orientation.
        m_xOrientation = *pxOrientation * m_xRandomTurn;
    }
    uint32_t const uFlags = m_pxSourceTemplate ? m_pxSourceTemplate->m_uFlags : 0u;
    // By default, particles already released stay where they are in the world when the source
    // moves.
    if (!bMoveParticles && !(uFlags & SF::kuKeepEmitterOffset))
        return;
    if (!(uFlags & SF::kuCarryOrientation) || !pxOrientation)
    {
        Tolva_Vector_3 const xMove = rxPosition - xOldPosition;
        for (uint32_t u = 0; u < m_uCount; ++u)
            m_xParticles[u].m_xPosition += xMove;
        return;
    }
    for (uint32_t u = 0; u < m_uCount; ++u)
    {
        Tolva_PFX_Particle& rx = m_xParticles[u];
        // Into the source's old local space and out through its new pose, so particles turn around
        // the source as if fixed to it. The velocity is turned the same way but has no position to
        // shift.
        Tolva_Vector_3 const xLocal = xOldOrientation.TransformByTranspose(rx.m_xPosition - xOldPosition);
        rx.m_xPosition = rxPosition + m_xOrientation.Transform(xLocal);
        rx.m_xVelocity = m_xOrientation.Transform(xOldOrientation.TransformByTranspose(rx.m_xVelocity));
    }
}

// Picks a live particle and steps back along its velocity to where it was fTime ago: position 10,
// velocity 4 and 0.25 s give 9. The path is taken as straight. When the source is empty, rxOut is
// left untouched.
bool Tolva_PFX_Particle_Source::GetRandomSpawnPosition(Tolva_Vector_3& rxOut, float fTime) const
{
    if (m_uCount == 0)
        return false;
    Tolva_PFX_Particle const& rx = m_xParticles[ParticleSource_Generator(m_pxEffect).GetIntBelow(m_uCount)];
    rxOut = rx.m_xPosition - rx.m_xVelocity * fTime;
    return true;
}

void Tolva_PFX_Particle_Source::RemoveParticle(uint32_t uIndex)
{
    if (uIndex >= m_uCount)
        return;
    // Must come first, while uIndex still means this particle.
    RemoveTrailFor(uIndex);
    // Shifts the later particles down instead of moving the last one in, because QueueMeshRuns
    // needs the skin order and newest-first templates need the age order.
    std::move(m_xParticles.begin() + uIndex + 1, m_xParticles.begin() + m_uCount, m_xParticles.begin() + uIndex);
    if (!m_xExtended.empty())
        std::move(m_xExtended.begin() + uIndex + 1, m_xExtended.begin() + m_uCount, m_xExtended.begin() + uIndex);
    --m_uCount;
}
