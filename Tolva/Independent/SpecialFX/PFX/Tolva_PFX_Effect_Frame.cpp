// Tolva_PFX_Effect's frame work beyond the life cycle: the update tables it
// joins at creation, swept bounds, camera visibility with its occlusion
// cache, lighting, sound and dynamic lights.
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Flags.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Group.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Lighting.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Particle_Source.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_TemplateStorage.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

#include <algorithm>
#include <cmath>

namespace Tolva_PFX_Effect_Frame_Local
{
namespace
{
// Weights AddSun gives the constant and the linear coefficients. For a sun of colour 1 shining
// along (0, -1, 0), the constant term gains 4/17 (about 0.24) and the second linear term 8/17
// (about 0.47).
constexpr float kfPFXSunConstant = 4.0f / 17.0f;
constexpr float kfPFXSunLinear = 8.0f / 17.0f;
constexpr uint32_t kuPFXOcclusionCacheFrames = 15;
constexpr uint32_t kuPFXOcclusionCacheSpread = 11;
// Squared distance, so the threshold is a move of 0.001 units.
constexpr float kfPFXLightMoveSqd = 1e-6f;
// Tested against a particle template's m_uFlags, the same word that holds the
// Tolva_PFX_ParticleFlags bits, so no other particle flag may use bit 19.
constexpr uint32_t kuPFXParticleSunLit = 1u << 19;
constexpr Tolva_Vector_3 kxPFXUnitExtent{1.0f, 1.0f, 1.0f};

// The box covering rxLocal placed at every point of rxPositions.
Tolva_Bounding_Box PFXSweep(Tolva_Bounding_Box const& rxLocal, Tolva_Bounding_Box const& rxPositions)
{
    // Adding corner to corner is enough for axis-aligned boxes. A local box from -1 to 1 in x,
    // swept over positions 0 to 10, gives -1 to 11.
    return Tolva_Bounding_Box(rxLocal.GetMin() + rxPositions.GetMin(), rxLocal.GetMax() + rxPositions.GetMax());
}

Tolva_Bounding_Box PFXPointBox(Tolva_Vector_3 const& rxPoint) { return Tolva_Bounding_Box(rxPoint, rxPoint); }

// Exact comparison with no tolerance: SetBoundingBox uses it to skip unchanged boxes, and
// UpdateSweptBounds to tell that an effect has not moved at all.
bool PFXBoxEquals(Tolva_Bounding_Box const& a, Tolva_Bounding_Box const& b)
{
    return a.minX == b.minX && a.maxX == b.maxX && a.minY == b.minY && a.maxY == b.maxY && a.minZ == b.minZ && a.maxZ == b.maxZ;
}

Tolva_Bounding_Box PFXUnion(Tolva_Bounding_Box xA, Tolva_Bounding_Box const& rxB)
{
    // An empty box has no corners worth adding, so xA comes back unchanged.
    if (!rxB.IsEmpty())
    {
        xA.Expand(rxB.GetMin());
        xA.Expand(rxB.GetMax());
    }
    return xA;
}

bool PFXIsBoxInside(Tolva_Frustum_Planes const& rxPlanes, Tolva_Bounding_Box const& rxBox)
{
    return !rxPlanes.IsBoxOutside(rxBox.GetCentre(), rxBox.GetHalfExtents());
}

// Whether a sound event admits one more instance: only events of limit mode
// 1 count, against their own maximum or the system default (0: no limit).
bool PFXSoundUnderLimit(Tolva_Sound_Event const& rxEvent)
{
    if (rxEvent.m_iStealMode != 1)
        return true;
    // An event without a maximum of its own takes the system default; the test below is strict, so
    // with a maximum of 3 a third instance is admitted and a fourth refused.
    unsigned int const uMax = rxEvent.m_uMaxInstances ? rxEvent.m_uMaxInstances : Tolva_Sound_Event_System::s_uDefaultMaxInstances;
    if (uMax == 0)
        return true;
    // Events that share an instance group are counted together; an event without a group counts
    // only under its own hash.
    unsigned int const uGroup = rxEvent.m_uInstanceGroupHash ? rxEvent.m_uInstanceGroupHash : rxEvent.m_uEventHash;
    return Tolva_Sound_Event_System::GetNumActiveInstances(uGroup) < uMax;
}
} // namespace
} // namespace Tolva_PFX_Effect_Frame_Local

using namespace Tolva_PFX_Effect_Frame_Local;

// ---------------------------------------------------------------------------
// Creation: what the sources' templates tell the effect, its render type,
// group, lighting and update site.

void Tolva_PFX_Effect::FinishInitialisation()
{
    // Gathers from the sources what later updates rely on: the longest particle life, which sets
    // how long swept bounds are kept, and whether lighting, sun light or mesh particles are
    // involved. The index must stay below 32, because it also selects a bit of m_uOwnedSources.
    for (uint32_t u = 0; u < m_uNumSources && u < m_pxTemplate->GetSourceCount(); ++u)
    {
        Tolva_PFX_SourceRecord const& rxRecord = m_pxTemplate->m_xSources[u];
        // A trail adds only its duration to the longest life, and the continue keeps it away from
        // the cast to a particle source below.
        if (rxRecord.m_bTrailSource)
        {
            if (Tolva_PFX_Trail_Template const* pxTrail = Tolva_PFX_TrailTemplateStorage::GetTemplateByHash(rxRecord.m_uTemplateHash, true))
                m_fLongestParticleLife = std::max(m_fLongestParticleLife, pxTrail->m_fDuration);
            continue;
        }
        // The static_cast below is unchecked, so this bit must be tested first: only slots marked
        // here are treated as particle sources.
        if (!(m_uOwnedSources & (1u << u)))
            continue;
        Tolva_PFX_Particle_Template const* const pxParticle =
            static_cast<Tolva_PFX_Particle_Source const*>(m_apxSources[u])->GetParticleTemplate();
        if (!pxParticle)
            continue;
        float fLife = pxParticle->m_fLifetime;
        // The worst case counts: a lifetime of 2 with up to 1 extra gives 3, so bounds are not
        // dropped while the longest-lived particle can still be alive.
        if (pxParticle->m_uFlags & Tolva_PFX_ParticleFlags::kuRandomLifetime)
            fLife += pxParticle->m_fRandomExtraLifetime;
        m_fLongestParticleLife = std::max(m_fLongestParticleLife, fLife);
        if (pxParticle->m_uFlags & kuPFXParticleSunLit)
            m_bLitBySun = true;
        // Mesh particles ask for lighting whether or not their template carries the lit flag.
        if (pxParticle->m_uMeshFlags & Tolva_PFX_Particle_Template::kuMeshFlagMeshes)
        {
            m_bHasMeshParticles = true;
            m_bLightingRequested = true;
        }
        else if (pxParticle->m_uFlags & Tolva_PFX_ParticleFlags::kuLit)
            m_bLightingRequested = true;
    }
    if (m_bLightingRequested)
        Tolva_PFX_System::AddEffectToLightingUpdate(this);

    uint32_t const uTemplateFlags = m_pxTemplate->m_uFlags;
    if (uTemplateFlags & kuTemplateFlagHUD)
        m_usCreationFlags |= kusCreateHUD;
    // The render type lives in the top four bits of m_usFlags, so it has to stay within 0 to 15.
    // The later test wins: the template's project flag overrides HUD, and HUD overrides the type
    // set before.
    uint32_t uRenderType = static_cast<uint32_t>(m_usFlags >> 12);
    if ((uTemplateFlags & kuTemplateFlagHUDRender) || (m_usCreationFlags & kusCreateHUD))
        uRenderType = kuRenderTypeHUD;
    if (uTemplateFlags & kuTemplateFlagProjectRender)
        uRenderType = kuRenderTypeProject;
    m_usFlags = static_cast<uint16_t>((m_usFlags & ~kusRenderTypeMask) | (uRenderType << 12));
    // Has to be merged in before the choice of update table below, which reads only the creation
    // flags.
    if (uTemplateFlags & kuTemplateFlagMainThread)
        m_usCreationFlags |= kusCreateMainThread;

    if (m_pxTemplate->m_pxGroup)
        m_pxTemplate->m_pxGroup->Add(m_uHandle);
    // UpdateLighting does nothing without this object, and the colour getters then answer plain
    // white.
    if (m_bLightingRequested && !m_pxLighting)
        m_pxLighting = new Tolva_PFX_Lighting;

    // Detached effects (no handle) join no table.
    if (m_uHandle == 0)
        return;
    // Exactly one of the two tables is joined, so an effect is not updated from both sites.
    if (m_usCreationFlags & kusCreateMainThread)
        Tolva_PFX_System::AddEffectToMainUpdate(this);
    else
        Tolva_PFX_System::AddEffectToThreadedUpdate(this);
    if (m_pxTemplate->m_uSoundEventHash != 0)
        Tolva_PFX_System::AddEffectToSoundUpdate(this);
    if (uTemplateFlags & Tolva_PFX_Effect_Template::kuFlagLights)
        Tolva_PFX_System::AddEffectToPhotonUpdate(this);
    if (m_usCreationFlags & kusCreateThreadSafeBox)
        Tolva_PFX_System::AddEffectToBBUpdate(this);
}

void Tolva_PFX_Effect::Pregenerate()
{
    if (!m_pxTemplate)
        return;
    // Each source is run ahead by the template's whole duration; empty source slots are skipped.
    for (uint32_t u = 0; u < m_uNumSources; ++u)
        if (m_apxSources[u])
            m_apxSources[u]->Pregenerate(m_pxTemplate->m_fDuration);
}

// ---------------------------------------------------------------------------
// Bounds.

void Tolva_PFX_Effect::SetBoundingBox(Tolva_Bounding_Box const& rxBox)
{
    // An unchanged box leaves the radius alone. The valid flag is needed because, before the first
    // call, m_xBoundingBox holds nothing that may be compared.
    if (m_bBoxValid && PFXBoxEquals(rxBox, m_xBoundingBox))
        return;
    m_xBoundingBox = rxBox;
    // Half the diagonal, the radius of the sphere through the box's corners: a box of size 2 by 2
    // by 2 gives about 1.73.
    m_fBoundingRadius = 0.5f * rxBox.GetSize().Magnitude();
    m_bBoxValid = true;
}

void Tolva_PFX_Effect::CalculateBoundingBox()
{
    if (!m_pxTemplate || m_uNumSources == 0)
        return;
    // Starts empty and is handed to each source in turn, so it ends up covering them all.
    Tolva_Bounding_Box xBox;
    for (uint32_t u = 0; u < m_uNumSources; ++u)
        if (m_apxSources[u])
            m_apxSources[u]->ExpandBoundingBox(xBox, m_pxTemplate->m_fDuration);
    // Sources that report no extent (none, or a single point) leave the
    // effect a unit box about its position, so that it is still seen (an
    // empty box lies outside every frustum, and the occlusion test takes a
    // single point for hidden).
    if (xBox.IsEmpty() || !(xBox.GetSize().MagnitudeSqd() > 0.0f))
        xBox = Tolva_Bounding_Box(m_xPosition - kxPFXUnitExtent, m_xPosition + kxPFXUnitExtent);
    // Kept relative to the effect's position, so that the sweeps below can place it at other
    // positions without asking the sources again.
    m_xLocalBox = Tolva_Bounding_Box(xBox.GetMin() - m_xPosition, xBox.GetMax() - m_xPosition);
    SetBoundingBox(xBox);
}

// Must run while m_xPosition still holds the old position: the sweep is seeded from it and then
// grown to rxPosition. With the member already overwritten, particles left behind at the old place
// would fall outside the bounds.
void Tolva_PFX_Effect::ApplySetPosBounds(Tolva_Vector_3 const& rxPosition)
{
    // These particles move along with the effect, so nothing stays behind and the box at the new
    // position is enough.
    if (m_usCreationFlags & kusCreateCarryParticles)
    {
        SetBoundingBox(PFXSweep(m_xLocalBox, PFXPointBox(rxPosition)));
        return;
    }
    if (!m_bSweptTracking)
    {
        // Two position boxes are kept, the current window and the one before it. Both start at the
        // old position, so the first move already covers its starting point.
        m_xSweptBox = m_xPrevSweptBox = PFXPointBox(m_xPosition);
        m_fSweptTimer = 0.0f;
        m_bSweptTracking = true;
    }
    // A move only ever grows the current window. Positions are dropped solely when
    // UpdateSweptBounds turns the windows over.
    m_xSweptBox.Expand(rxPosition);
    SetBoundingBox(PFXSweep(m_xLocalBox, PFXUnion(m_xSweptBox, m_xPrevSweptBox)));
}

// Turns the window over once it has lasted the longest particle life. A position is thus held for
// at least one full lifetime and at most about two: with a life of 3 seconds, a point passed 1
// second into a window leaves the bounds about 5 seconds later.
void Tolva_PFX_Effect::UpdateSweptBounds(float fDeltaTime)
{
    if (!m_bSweptTracking)
        return;
    m_fSweptTimer += fDeltaTime;
    if (m_fSweptTimer < m_fLongestParticleLife)
        return;
    m_fSweptTimer = 0.0f;
    m_xPrevSweptBox = m_xSweptBox;
    // The new window starts at the present position, from which ApplySetPosBounds grows it again.
    m_xSweptBox = PFXPointBox(m_xPosition);
    // Still at one point for a whole lifetime: the sweep is over.
    m_bSweptTracking = !PFXBoxEquals(m_xPrevSweptBox, m_xSweptBox);
    // The window just closed is enough here, as it was grown by every move applied during it. If
    // tracking has ended, this is simply the local box at the resting position.
    SetBoundingBox(PFXSweep(m_xLocalBox, m_xPrevSweptBox));
}

// ---------------------------------------------------------------------------
// Visibility.

uint8_t Tolva_PFX_Effect::UpdateCameraFlags()
{
    uint8_t ucMask = 0;
    // The result is an 8-bit mask with one bit per camera, hence the cap at 8.
    int const iCameras = std::min<int>(Tolva_Camera::GetNumberOfCameras(), 8);
    uint32_t const uRenderType = static_cast<uint32_t>(m_usFlags >> 12);
    unsigned int uCurrent = Tolva_Camera::GetCameraIndex();
    if (uCurrent >= Tolva_Camera::kuMaxCameras)
        uCurrent = 0;
    for (int i = 0; i < iCameras; ++i)
    {
        Tolva_CameraData const& rxCamera = Tolva_Camera::GetCameraStorage(static_cast<unsigned int>(i));
        // The low bits of the creation flags say which cameras may show the effect: bit 0 for
        // camera 0, bit 1 for camera 1 and so on.
        if (!rxCamera.m_bActive || !(m_usCreationFlags & (1u << i)))
            continue;
        bool bSeen = false;
        // A skybox effect's box is taken as relative to the camera, so it is shifted to the
        // camera's position before the frustum test. The occlusion test is left out for it.
        if (uRenderType == kuRenderTypeSkybox)
            bSeen = PFXIsBoxInside(rxCamera.m_xFrustumPlanes, PFXSweep(m_xBoundingBox, PFXPointBox(rxCamera.m_xPosition)));
        else if (PFXIsBoxInside(Tolva_Camera::GetCameraStorage(uCurrent).m_xFrustumPlanes, m_xBoundingBox))
        {
            uint32_t const uFrame = Tolva_Timers::GetFrameNumber();
            // Only a visible answer is cached. A hidden effect is tested again on each call, so it
            // appears without delay, while one that becomes hidden may count as seen until the
            // cache runs out.
            if (m_uVisibilityCacheFrame >= uFrame)
                bSeen = true;
            else if (Tolva_Visibility_System::IsAABBVisible(m_xBoundingBox, false, false))
            {
                bSeen = true;
                // The occlusion test is repeated after 15 to 25 frames,
                // spread so that many effects do not test in one frame.
                uint32_t const uSpread = (m_xRandom.Step() / 2u) % kuPFXOcclusionCacheSpread;
                // The last frame for which the answer holds: set in frame 100, it lies between 115
                // and 125. Further cameras handled in the same call use it as well.
                m_uVisibilityCacheFrame = uFrame + kuPFXOcclusionCacheFrames + uSpread;
            }
        }
        if (bSeen)
            ucMask = static_cast<uint8_t>(ucMask | (1u << i));
    }
    // Release order lets a thread that loads the mask with acquire order also see what was written
    // before it, such as the bounding box.
    m_ucVisibleCameraMask.store(ucMask, std::memory_order_release);
    return ucMask;
}

void Tolva_PFX_Effect::UpdateVisibility()
{
    if (UpdateCameraFlags() == 0)
    {
        m_bVisibleLastUpdate = false;
        return;
    }
    uint32_t const uLoopPregenerate = Tolva_PFX_Effect_Template::kuFlagLooping | kuTemplateFlagPregenerate;
    // Both flags must be set, hence the comparison with the whole mask. It acts only on the change
    // from unseen to seen, so a looping effect coming into view looks as if it had been running
    // all along.
    if (!m_bVisibleLastUpdate && (m_pxTemplate->m_uFlags & uLoopPregenerate) == uLoopPregenerate)
        Pregenerate();
    m_bVisibleLastUpdate = true;
}

// ---------------------------------------------------------------------------
// Lighting.

void Tolva_PFX_Lighting::Desaturate(Tolva_SphericalHarmonics_Order2_RGB& rxSH, float fAmount)
{
    fAmount = std::min(std::max(fAmount, 0.0f), 1.0f);
    if (fAmount == 0.0f)
        return;
    float* const af = rxSH.afCoefficients;
    // The coefficients are stored channel by channel, four each, so k, 4 + k and 8 + k are the
    // same term of red, green and blue. The weights add up to 1, which keeps the luminance: (1, 0,
    // 0) at amount 0.5 becomes (0.65, 0.15, 0.15), still 0.3.
    for (int k = 0; k < 4; ++k)
    {
        float const fL = 0.3f * af[k] + 0.59f * af[4 + k] + 0.11f * af[8 + k];
        for (int c = 0; c < 3; ++c)
            af[4 * c + k] = fL * fAmount + af[4 * c + k] * (1.0f - fAmount);
    }
}

// Takes the harmonics by value, so desaturating them here leaves the caller's copy as it was. Each
// channel becomes twice the sum of its absolute coefficients, a single colour that does not depend
// on direction.
Tolva_RGBA Tolva_PFX_Lighting::FillInLightingValues(Tolva_SphericalHarmonics_Order2_RGB xSH, float fDesaturation, bool bClamp)
{
    Desaturate(xSH, fDesaturation);
    float afChannel[3];
    for (int c = 0; c < 3; ++c)
    {
        float const* const af = &xSH.afCoefficients[4 * c];
        afChannel[c] = 2.0f * (std::fabs(af[0]) + std::fabs(af[1]) + std::fabs(af[2]) + std::fabs(af[3]));
    }
    if (bClamp)
    {
        float const fLuminance = 0.3f * afChannel[0] + 0.59f * afChannel[1] + 0.11f * afChannel[2];
        float const fMax = Tolva_PFX_System::s_fMaxLightingLuminance;
        // All three channels are scaled by one factor, which keeps the hue: luminance 4 against a
        // maximum of 2 halves each of them.
        if (fLuminance > fMax)
            for (float& rf : afChannel)
                rf *= fMax / fLuminance;
    }
    return Tolva_RGBA(afChannel[0], afChannel[1], afChannel[2], 1.0f);
}

void Tolva_PFX_Lighting::AddSun(Tolva_SphericalHarmonics_Order2_RGB& rxSH, Tolva_Vector_3 const& rxColour, Tolva_Vector_3 const& rxDirection)
{
    float const afColour[3] = {rxColour.x, rxColour.y, rxColour.z};
    float const afDirection[3] = {rxDirection.x, rxDirection.y, rxDirection.z};
    for (int c = 0; c < 3; ++c)
    {
        float* const af = &rxSH.afCoefficients[4 * c];
        af[0] += afColour[c] * kfPFXSunConstant;
        // The direction is subtracted, so the linear terms grow towards the side the light comes
        // from.
        for (int i = 0; i < 3; ++i)
            af[1 + i] -= afColour[c] * afDirection[i] * kfPFXSunLinear;
    }
}

void Tolva_PFX_Lighting::Update(float fDesaturation, Tolva_Vector_3 const& rxPosition, bool bUseSun, Tolva_Photon const* pxSun)
{
    // The first call only: an effect keeps the lighting of where it was first seen.
    if (m_uComputed)
        return;
    // Set before any work, so the branch taken now is final: a sun that becomes active later does
    // not change this effect's lighting.
    m_uComputed = 1;
    m_xSolution.SetPosition(rxPosition);
    if (!bUseSun || !pxSun)
    {
        // The solution adds the sun itself where it is not blocked.
        m_xSolution.RecalculateLighting(m_xSH, true, true, true);
        m_xSHWithoutSun = m_xSH;
        m_xColourWithSun = m_xColourWithoutSun = FillInLightingValues(m_xSH, fDesaturation, true);
        return;
    }
    // Solved without the sun first, as the sun is then added analytically to a copy. That leaves
    // both versions available, while the other branch stores the same result in each pair.
    m_xSolution.RecalculateLighting(m_xSHWithoutSun, true, true, false);
    m_xColourWithoutSun = FillInLightingValues(m_xSHWithoutSun, fDesaturation, false);
    m_xSH = m_xSHWithoutSun;
    AddSun(m_xSH, pxSun->m_xColour, pxSun->m_xOrientation.GetColumn(2));
    m_xColourWithSun = FillInLightingValues(m_xSH, fDesaturation, false);
}

void Tolva_PFX_Effect::UpdateLighting()
{
    // Waiting for a visible camera matters because Tolva_PFX_Lighting::Update computes only once;
    // it fixes the position at which the light is sampled.
    if (!m_pxTemplate || m_uNumSources == 0 || GetVisibleCameraMask() == 0 || !m_pxLighting)
        return;
    Tolva_Photon const* const pxSun = Tolva_CSM::GetActiveSun();
    m_pxLighting->Update(m_pxTemplate->m_fLightingDesaturation, m_xPosition, m_bLitBySun && pxSun, pxSun);
}

Tolva_RGBA Tolva_PFX_Effect::GetLightingColour() const
{
    return m_pxLighting ? m_pxLighting->m_xColourWithSun : Tolva_RGBA(1.0f, 1.0f, 1.0f, 1.0f);
}

Tolva_RGBA Tolva_PFX_Effect::GetLightingColourWithoutSun() const
{
    return m_pxLighting ? m_pxLighting->m_xColourWithoutSun : Tolva_RGBA(1.0f, 1.0f, 1.0f, 1.0f);
}

Tolva_SphericalHarmonics_Order2_RGB Tolva_PFX_Effect::GetLightingSH(bool bWithSun) const
{
    if (!m_pxLighting)
        return Tolva_SphericalHarmonics_Order2_RGB();
    return bWithSun ? m_pxLighting->m_xSH : m_pxLighting->m_xSHWithoutSun;
}

// ---------------------------------------------------------------------------
// Sound.

bool Tolva_PFX_Effect::IsSoundPlaying() const { return m_iSoundHandle >= 0 && Tolva_Sound_Event_System::IsPlaying(m_iSoundHandle); }

// Follows the handle, where a negative value means that no sound is held. Without one, the only
// work is a pending start; with one, the sound is stopped, given back or moved along with the
// effect.
void Tolva_PFX_Effect::UpdateSound()
{
    if (m_iSoundHandle < 0)
    {
        if (m_bSoundPending)
            StartSound();
        return;
    }
    // A looping sound would not end by itself, so a stopping effect ends it here. A one-shot sound
    // is left to play out.
    if (m_uState == STATE_STOPPING && Tolva_Sound_Event_System::IsLooping(m_iSoundHandle))
    {
        Tolva_Sound_Event_System::Stop(m_iSoundHandle, -1.0f, true);
        return;
    }
    if (!Tolva_Sound_Event_System::IsPlaying(m_iSoundHandle))
    {
        Tolva_Sound_Event_System::FinishedWithHandle(m_iSoundHandle);
        return;
    }
    Tolva_Sound_Event_System::UpdatePosition(m_iSoundHandle, m_xPosition);
    Tolva_Sound_Event const* const pxEvent =
        m_pxTemplate ? Tolva_Sound_Event_Storage::FindEvent(m_pxTemplate->m_uSoundEventHash) : nullptr;
    if (pxEvent && !Tolva_Sound_Event_System::IsSphereInRange(m_xPosition, pxEvent->m_fOuterRadius))
    {
        // Out of earshot: started again once the effect is back in range.
        Tolva_Sound_Event_System::Stop(m_iSoundHandle, -1.0f, true);
        // The flag is looked at only when no handle is held, so the restart waits until
        // m_iSoundHandle is negative again.
        m_bSoundPending = true;
    }
}

void Tolva_PFX_Effect::StartSound()
{
    // A looping sound that is already held carries on untouched, while a one-shot is cut off at
    // once so that it can start afresh.
    if (m_iSoundHandle >= 0)
    {
        if (Tolva_Sound_Event_System::IsLooping(m_iSoundHandle))
            return;
        Tolva_Sound_Event_System::Stop(m_iSoundHandle, -1.0f, false);
    }
    Tolva_Sound_Event const* const pxEvent =
        m_pxTemplate ? Tolva_Sound_Event_Storage::FindEvent(m_pxTemplate->m_uSoundEventHash) : nullptr;
    // Out of range, over the instance limit or not loaded (yet): tried again next frame.
    if (!pxEvent || !Tolva_Sound_Event_System::IsSphereInRange(m_xPosition, pxEvent->m_fOuterRadius) || !PFXSoundUnderLimit(*pxEvent))
        return;
    Tolva_Sound_Event_System::PlayEvent(pxEvent, &m_iSoundHandle, &m_xPosition, 1.0f, m_uOwnerGuid, 1.0f);
    // Cleared only after the event was handed to PlayEvent; the early return above leaves it set,
    // which is what makes UpdateSound try again.
    m_bSoundPending = false;
}

void Tolva_PFX_Effect::StopSound(bool bImmediately)
{
    // The last argument of Stop is the opposite of bImmediately: true lets the sound end gently,
    // false cuts it.
    if (m_iSoundHandle >= 0)
        Tolva_Sound_Event_System::Stop(m_iSoundHandle, -1.0f, !bImmediately);
}

// ---------------------------------------------------------------------------
// Dynamic lights.

void Tolva_PFX_Effect::ShutdownPhotons()
{
    // The effect owns these lights, so each is destroyed before its pointer is dropped. Slots may
    // be null where creation failed.
    for (Tolva_Photon* pxLight : m_xLights)
        if (pxLight)
            Tolva_Photon_System::DestroyPhoton(pxLight);
    m_xLights.clear();
}

void Tolva_PFX_Effect::InitialisePhotons()
{
    bool const bPerParticle = (m_pxTemplate->m_uFlags & kuTemplateFlagLightPerParticle) != 0;
    // Room is made once, for the particle limits of the sources that may carry lights. With limits
    // of 10 and 20 and a light source index of -1 that is 30; with index 1 it is 20.
    if (m_xLights.capacity() == 0)
    {
        uint32_t uReserve = 1;
        if (bPerParticle)
        {
            uReserve = 0;
            for (uint32_t u = 0; u < m_uNumSources; ++u)
                if ((m_uOwnedSources & (1u << u)) &&
                    (m_pxTemplate->m_iLightSourceIndex < 0 || static_cast<uint32_t>(m_pxTemplate->m_iLightSourceIndex) == u))
                    uReserve += static_cast<Tolva_PFX_Particle_Source const*>(m_apxSources[u])->GetParticleLimit();
        }
        // At least one, because a capacity left at zero would repeat the count above on every
        // update.
        m_xLights.reserve(std::max(uReserve, 1u));
    }
    // Per-particle lights are created and updated by the sources, so no light is made here.
    if (bPerParticle)
        return;
    if (m_xLights.empty())
        m_xLights.push_back(nullptr);
    // A light whose creation failed is tried again each update.
    if (!m_xLights[0])
        m_xLights[0] = Tolva_Photon_System::CreatePhoton();
    // Single-light mode uses slot 0 only; anything beyond it is destroyed before its slot is
    // removed.
    while (m_xLights.size() > 1)
    {
        if (m_xLights.back())
            Tolva_Photon_System::DestroyPhoton(m_xLights.back());
        m_xLights.pop_back();
    }
}

bool Tolva_PFX_Effect::UpdateSingleLight()
{
    m_bLightFinished = false;
    Tolva_Photon* const pxLight = m_xLights.empty() ? nullptr : m_xLights[0];
    // No light could be created this time. Returning true keeps the update going, so that
    // InitialisePhotons gets another try.
    if (!pxLight)
        return true;
    Tolva_PFX_Effect_Template const& rxTemplate = *m_pxTemplate;
    float const fAge = GetAge();
    float const fRadius = rxTemplate.m_xLightRadiusGraph.GetValueAtTime_Discrete(fAge);
    if (!(rxTemplate.m_uFlags & Tolva_PFX_Effect_Template::kuFlagLooping) && fRadius <= 0.0f)
    {
        // Gone out for good unless a later point of the radius graph is lit.
        unsigned int const uPoints = rxTemplate.m_xLightRadiusGraph.GetNumDiscreteSamples();
        float const* const pfSamples = rxTemplate.m_xLightRadiusGraph.GetDiscreteSamples();
        // Age is used as a fraction of the graph. With 5 samples and an age of 0.5 the current
        // index is 2, so samples 3 and 4 are searched for a later radius above zero. At age 1
        // nothing is left to search and the light ends.
        unsigned int const uCurrent = uPoints > 0 ? static_cast<unsigned int>(std::max(fAge, 0.0f) * static_cast<float>(uPoints - 1)) : 0u;
        bool bLater = false;
        for (unsigned int u = uCurrent + 1; pfSamples && u < uPoints && !bLater; ++u)
            bLater = pfSamples[u] > 0.0f;
        if (!bLater)
        {
            m_bLightFinished = true;
            ShutdownPhotons();
            return false;
        }
    }
    Tolva_RGBA const xColour = rxTemplate.m_xLightColourGraph.GetValueAtTime_Discrete(fAge);
    pxLight->m_xColour = Tolva_Vector_3(xColour.r, xColour.g, xColour.b);
    // Range and position shape the light's bounds, so the cached box is invalidated only when one
    // of them changes. Colour, falloff and fades are simply written each time.
    if (pxLight->m_fNearDistance != 0.0f || pxLight->m_fRange != fRadius)
    {
        pxLight->m_fNearDistance = 0.0f;
        pxLight->m_fRange = fRadius;
        pxLight->m_bBoundingBoxValid = false;
    }
    // Measured from where the light was last placed, not from the previous frame, so a slow drift
    // adds up and is followed once it reaches the threshold.
    if ((pxLight->m_xPosition - m_xPosition).MagnitudeSqd() >= kfPFXLightMoveSqd)
    {
        pxLight->m_xPosition = m_xPosition;
        pxLight->m_bBoundingBoxValid = false;
    }
    pxLight->m_fFalloffExponent = rxTemplate.m_fLightFalloffExponent;
    float const fDim = 1.0f - rxTemplate.m_fLightFullBrightnessFraction;
    // A full-brightness fraction of 0.75 leaves 0.25 for the falloff, a scale of 4. At 1 or above
    // there is nothing to divide by, and the light keeps its present scale.
    if (fDim > 0.0f)
        pxLight->m_fFalloffScale = 1.0f / fDim;
    pxLight->m_bFarFadeEnabled = (rxTemplate.m_uFlags & kuTemplateFlagLightFarFade) != 0;
    pxLight->m_fFarFadeStart = rxTemplate.m_fLightFarFadeDistance;
    pxLight->m_fFarFadeLength = rxTemplate.m_fLightFarFadeLength;
    pxLight->m_bNearFadeEnabled = (rxTemplate.m_uFlags & kuTemplateFlagLightNearFade) != 0;
    pxLight->m_fNearFadeDistance = rxTemplate.m_fLightNearFadeDistance;
    pxLight->m_fNearFadeLength = rxTemplate.m_fLightNearFadeLength;
    return true;
}

bool Tolva_PFX_Effect::UpdatePhotons() { return UpdatePhotonsOver(m_apxSources, m_uNumSources, m_uNumSources); }

bool Tolva_PFX_Effect::UpdatePhotonsOf(Tolva_PFX_Effect_Template const* pxTemplate, Tolva_PFX_Source* const* ppxSources, uint32_t uCount,
                                       uint32_t uRecordCount)
{
    // The sources read the effect's template for their lights' graphs; the
    // photon update only reads it.
    Tolva_PFX_Effect_Template* const pxOwn = m_pxTemplate;
    // The member is swapped for the length of the call, so nothing else may read this effect's
    // template meanwhile, and it has to be put back before returning.
    m_pxTemplate = const_cast<Tolva_PFX_Effect_Template*>(pxTemplate);
    bool const bKeep = UpdatePhotonsOver(ppxSources, uCount, uRecordCount);
    m_pxTemplate = pxOwn;
    return bKeep;
}

bool Tolva_PFX_Effect::UpdatePhotonsOver(Tolva_PFX_Source* const* ppxSources, uint32_t uCount, uint32_t uRecordCount)
{
    if (!m_pxTemplate)
        return false;
    uint32_t const uFlags = m_pxTemplate->m_uFlags;
    bool const bPerParticle = (uFlags & kuTemplateFlagLightPerParticle) != 0;
    // Per-particle lights are exempt from the switch-off when stopping, so they can last as long
    // as their particles. A dormant effect loses its lights in either mode.
    if ((m_uState == STATE_STOPPING && (uFlags & kuTemplateFlagLightOffWhenStopping) && !bPerParticle) || m_uState == STATE_DORMANT)
    {
        ShutdownPhotons();
        return false;
    }
    // Comes after the shutdown above, so an effect that is stopping or dormant still releases its
    // lights and reports false.
    if (!(uFlags & Tolva_PFX_Effect_Template::kuFlagLights) || (m_usCreationFlags & kusCreateNoLights))
        return true;
    InitialisePhotons();
    if (!bPerParticle)
        return UpdateSingleLight();
    int32_t const iLightRecord = m_pxTemplate->m_iLightSourceIndex;
    uint32_t uLights = 0;
    // The list may hold several sets of the same records in a row, so the light index is compared
    // with the position inside a set. With 3 records and index 1, sources 1, 4 and 7 are updated.
    // The max avoids a modulo by zero.
    for (uint32_t u = 0; u < uCount; ++u)
        if (ppxSources[u] && (iLightRecord < 0 || static_cast<uint32_t>(iLightRecord) == u % std::max(uRecordCount, 1u)))
            ppxSources[u]->UpdatePhotons(m_xLights, uLights);
    // uLights is the count shared by all the sources, so lights above it belong to no particle any
    // more and are destroyed from the end.
    while (m_xLights.size() > uLights)
    {
        if (m_xLights.back())
            Tolva_Photon_System::DestroyPhoton(m_xLights.back());
        m_xLights.pop_back();
    }
    return true;
}
