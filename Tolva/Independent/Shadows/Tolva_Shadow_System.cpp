/*
 * Gathers the frame's animated shadow casters and matches them, along with static instances, to
 * dynamic lights. UpdateTask empties the caster array, sets the view frustum, has running
 * cutscenes draw their shadows and then runs the cascades' object pass. Each light search walks
 * the array and the instance tree through a functor for the light's shape, which tests reach
 * before it adds anything to the record. The array and frustum are read without a lock, so a
 * search must wait until the update task has finished; the mutex guards just the links between
 * casters and lights.
 */
#include "Tolva/Independent/Shadows/Tolva_Shadow_System.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"

#include <algorithm>
#include <cmath>

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Camera/Tolva_Frustum.h"
#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull.h"
#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_Environment_Renderer.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_RenderPhotonData.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"

namespace Tolva_Shadow_System_Local
{
namespace
{
constexpr Tolva_CPUProfileIndex keProfile = 61;
// A caster smaller than this share of the view height throws no light shadow
// once it is past the LOD distance.
constexpr float kfMinScreenSize = 1.0f / 64.0f;

// Slots from g_uNumberOfShadowCasters upwards may hold casters of an earlier frame;
// RegisterShadowCaster clears a slot as it takes it.
Tolva_ShadowCaster g_axShadowCasters[Tolva_Shadow_System::kuMaxShadowCasters];
unsigned int g_uNumberOfShadowCasters = 0;
Tolva_ConvexHull_CameraFrustum g_xCameraViewFrustum;
// One mutex serves all casters, because replacing a light also changes the record of the light
// that loses its place, and other casters share that record.
Tolva_Mutex g_xAddLightMutex;
Tolva_Task_Function* g_pxUpdateTask = nullptr;

Tolva_Vector_3 SphereCentre(const Tolva_ShadowCaster& rxCaster)
{
    return rxCaster.m_pxAnimation->m_xBoundingSphereCentre;
}
float SphereRadius(const Tolva_ShadowCaster& rxCaster)
{
    return rxCaster.m_pxAnimation->m_fBoundingSphereRadius;
}
Tolva_Bounding_Box SphereBox(const Tolva_Vector_3& c, float r)
{
    return Tolva_Bounding_Box(c - Tolva_Vector_3(r, r, r), c + Tolva_Vector_3(r, r, r));
}

// A strip whose material keeps it out of light shadows. Strips carry no
// material flags yet, so every strip is taken (the rule for a strip without
// material).
bool StripSkipped(const Tolva_EnvironmentRenderer_Strip&)
{
    return false;
}

// The strip's box, or false for an index past the strip array.
bool StripBox(unsigned int uStrip, Tolva_Bounding_Box& rxBox)
{
    const auto& raxStrips = Tolva_Environment_Renderer::s_axStrips;
    if (uStrip >= raxStrips.size() || StripSkipped(raxStrips[uStrip]))
        return false;
    const float* b = raxStrips[uStrip].m_afBounds;
    rxBox = Tolva_Bounding_Box(b[0], b[1], b[2], b[3], b[4], b[5]);
    return true;
}

// Adds the leaf's instances; a run past the instance array is dropped whole.
void AddInstanceRun(Tolva_RenderPhotonData& rxRecord, unsigned int uFirst, unsigned int uCount,
                    const Tolva_Bounding_Box& xLeafBox)
{
    // The end of the run is tested by subtraction, since uFirst + uCount could wrap round. With
    // 100 instances, a run of 10 from 90 passes and a run of 11 is dropped.
    const size_t uInstances = Tolva_Instance_System::s_xInstances.size();
    if (uCount == 0 || uFirst > uInstances || uCount > uInstances - uFirst)
        return;
    // Each instance is added with the box of the whole leaf, not a box of its own.
    for (unsigned int u = 0; u < uCount; ++u)
        rxRecord.AddInstanceShadowCaster(uFirst + u, xLeafBox);
}

template <class Functor>
void FindShadowCasters(Tolva_RenderPhotonData* pxRecord)
{
    // A light of zero strength would throw no visible shadow. The photon is checked here because
    // the functors use it without a test of their own.
    if (!pxRecord || pxRecord->m_fShadowStrength == 0.0f || !pxRecord->m_pxPhoton)
        return;
    const Tolva_Photon& rxPhoton = *pxRecord->m_pxPhoton;
    const Tolva_Bounding_Box xLightBox = rxPhoton.GetBoundingBox();
    const uint32_t uFlags = rxPhoton.m_uShadowFlags;
    const Functor xFunctor(pxRecord);
    if ((uFlags & Tolva_Photon::kuShadowsFromAnimations) && g_uNumberOfShadowCasters)
        for (unsigned int u = 0; u < g_uNumberOfShadowCasters; ++u)
        {
            Tolva_ShadowCaster& rxCaster = g_axShadowCasters[u];
            // A cheap first pass: the cube round the sphere against the light's box. It lets some
            // casters through near the corners, which the functor then tests against the light's
            // real shape.
            if (!SphereBox(SphereCentre(rxCaster), SphereRadius(rxCaster)).Intersects(xLightBox))
                continue;
            xFunctor(rxCaster);
            // A full record ends the animated search alone; the instance search below still runs.
            if (pxRecord->HasReachedMaxNumberOfShadowCasters())
                break;
        }
    // Environment strips are found through the strip tree once the
    // environment front end has one; without it no strip is searched.
    if (uFlags & Tolva_Photon::kuShadowsFromInstances)
        Tolva_Instance_System::s_xBVH.TestAABB_ReportLeafAABB(
            xLightBox, [&](unsigned int uFirst, unsigned int uCount, const Tolva_Bounding_Box& xLeaf) {
                xFunctor(uFirst, uCount, xLeaf);
            });
}

float LightScore(const Tolva_RenderPhotonData& rxRecord, const Tolva_Vector_3& c)
{
    float r = 0.0f, g = 0.0f, b = 0.0f;
    // A caster whose centre gets no light scores 0, yet AddLight still gives it a free place if
    // there is one. Otherwise intensities 0.5, 0.3 and 0.2 with fade 0.5 and strength 0.8 score
    // 0.4.
    if (!rxRecord.m_pxPhoton->GetLightIntensityAtPoint(c, r, g, b))
        return 0.0f;
    return (r + g + b) * rxRecord.m_fFade * rxRecord.m_fShadowStrength;
}
}  // namespace
}  // namespace Tolva_Shadow_System_Local

// ---------------------------------------------------------------------------
// Tolva_ShadowCaster

bool Tolva_ShadowCaster::CastsVisibleShadow(const Tolva_Vector_3& P, float fRange) const
{
    using namespace Tolva_Shadow_System_Local;
    // Three stages follow: a size test for distant casters, a plain sphere test when the light
    // itself is in view, and otherwise a hull of the shadow's volume against the camera frustum.
    const Tolva_Vector_3 c = SphereCentre(*this);
    const float r = SphereRadius(*this);
    const Tolva_CameraData& rxCamera = Tolva_Camera::GetCurrentCamera();
    const Tolva_Vector_3& K = rxCamera.m_xPosition;

    // A camera index out of range falls back to slot 0, so the lookup stays inside the storage.
    const unsigned int uSlot = Tolva_Camera::GetCameraIndex() < Tolva_Camera::kuMaxCameras ? Tolva_Camera::GetCameraIndex() : 0u;
    const Tolva_CameraData& rxLOD = Tolva_Camera::GetCameraStorage(uSlot);
    const float fLODMultiplier = Tolva_GraphicsOptions::s_xCurrentOptions.m_fLODMultiplier;
    // Zoom 1 with multiplier 2 gives a distance of 10. A multiplier of 0 gives distance 0, and as
    // the squared distance below is at least 1e-5, the size test then applies to any caster.
    const float fLODDistance = fLODMultiplier > 0.0f ? rxLOD.m_fZoomFactor / fLODMultiplier * 20.0f : 0.0f;
    if (std::max((c - K).MagnitudeSqd(), 1e-5f) > fLODDistance * fLODDistance)
    {
        const float D = std::max((c - rxLOD.m_xPosition).Magnitude(), 1e-5f);
        // The ratio compares the radius with half the view height at that distance. With a 90
        // degree vertical view, radius 0.5 at distance 40 gives 0.0125, under 1/64, and is
        // dropped; at 20 it gives 0.025 and passes.
        if (rxLOD.m_fOneOverTanHalfVerticalFOV * r / D < kfMinScreenSize)
            return false;
    }

    const Tolva_Vector_3 xRight = rxCamera.m_xOrientation.GetColumn(0);
    const Tolva_Vector_3 xUp = rxCamera.m_xOrientation.GetColumn(1);
    const Tolva_Vector_3 xForward = rxCamera.m_xOrientation.GetColumn(2);
    const float fTanH = rxCamera.m_fTanHalfHorizontalFOV;
    const float fAspect = rxCamera.m_fAspectRatio > 0.0f ? rxCamera.m_fAspectRatio : 1.0f;
    const Tolva_Vector_3 q = P - K;
    const float qf = q.Dot(xForward);
    // Is the light inside the view pyramid? With fTanH 1 and aspect 2, a light 10 ahead may lie up
    // to 10 sideways and 5 up or down.
    if (qf >= 0.0f && std::fabs(q.Dot(xRight)) <= qf * fTanH && std::fabs(q.Dot(xUp)) <= qf * fTanH / fAspect)
    {
        // The view is convex, so if both the light and a point in shadow are in it, so is the part
        // of the caster on the line between them. A caster wholly out of view therefore throws no
        // visible shadow from such a light, and testing its sphere is enough.
        const Tolva_Vector_3 s = c - K;
        const float z = s.Dot(xForward);
        // The view's sides are slanted, so the radius counts for more when measured straight
        // across: r divided by the cosine of the half angle. At a half angle of 60 degrees a
        // radius of 1 widens the limit by 2.
        return z + r >= 0.0f && std::fabs(s.Dot(xRight)) <= r * rxCamera.m_fOneOverCosHalfHorizontalFOV + z * fTanH &&
               std::fabs(s.Dot(xUp)) <= z * fTanH / fAspect + r * rxCamera.m_fOneOverCosHalfVerticalFOV;
    }

    Tolva_Vector_3 xToCaster = c - P;
    const float d = xToCaster.Magnitude();
    // A light inside the sphere or nearly touching it leaves no usable cone, so the shadow counts
    // as visible. This also keeps d above zero for the division further down.
    if (d - r < 0.1f)
        return true;
    // The near side of the caster is already out of range: distance 12 less radius 1 is 11, too
    // far for a range of 10.
    if (fRange < d - r)
        return false;
    Tolva_Frustum xFrustum;
    // The volume runs from the near side of the sphere to the end of the light's range. If no
    // frustum can be set up for it, the shadow is kept, not culled.
    if (!xFrustum.SetForSphere(d - r, fRange, d, r))
        return true;
    xToCaster /= d;
    Tolva_Matrix_3x3 xOrientation;
    Tolva_Maths::OrientationFromDirection(xOrientation, xToCaster);
    Tolva_Vector_3 axCorners[8];
    xFrustum.GenerateVertices(axCorners, P, xOrientation);
    Tolva_AVector3 axPoints[8];
    Tolva_AVector3 xCentre(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < 8; ++i)
    {
        axPoints[i] = Tolva_AVector3(axCorners[i]);
        xCentre += axPoints[i];
    }
    // The sum of eight corners times 0.125 is their mean, a point inside the hull. The last
    // argument below makes an undecided test count as visible.
    const Tolva_ConvexHull_Mesh xVolume{xCentre * 0.125f, axPoints, 8};
    return Tolva_ConvexHull::Intersects(xVolume, g_xCameraViewFrustum, true);
}

void Tolva_ShadowCaster::AddLight(Tolva_RenderPhotonData* pxRecord, float fScore)
{
    using namespace Tolva_Shadow_System_Local;
    if (!pxRecord)
        return;
    // The lock is held to the end, so the count, the scores and the lists of both records change
    // as one step.
    Tolva_ScopedMutex xLock(g_xAddLightMutex);
    // Capping at kuMaxLights keeps a larger m_uMaximumLights from running past the arrays.
    const uint32_t uMaximum = std::min(m_uMaximumLights, kuMaxLights);
    if (m_uLightCount < uMaximum)
    {
        m_apxLights[m_uLightCount] = pxRecord;
        m_afScores[m_uLightCount] = fScore;
        ++m_uLightCount;
        pxRecord->AddShadowCaster(m_pxAnimation);
        return;
    }
    // With a limit of 0 no light is held, and the search below would treat the empty slot 0 as
    // one.
    if (!uMaximum)
        return;
    uint32_t uLowest = 0;
    for (uint32_t u = 1; u < uMaximum; ++u)
        if (m_afScores[u] < m_afScores[uLowest])
            uLowest = u;
    // An equal score does not replace a held light, and the negated test turns away a NaN score
    // too. With 5, 2, 8 and 3 held, a score of 4 replaces the 2, while another 2 is refused.
    if (!(fScore > m_afScores[uLowest]))
        return;
    // The old record must let go of the animation before its pointer is overwritten, or it would
    // go on listing a caster that no longer holds it.
    m_apxLights[uLowest]->RemoveShadowCaster(m_pxAnimation);
    m_apxLights[uLowest] = pxRecord;
    m_afScores[uLowest] = fScore;
    pxRecord->AddShadowCaster(m_pxAnimation);
}

// ---------------------------------------------------------------------------
// Functors

template <bool bProjector>
bool Tolva_ShadowCullingFunctor<bProjector>::Reaches(const Tolva_Vector_3& xCentre, float fRadius) const
{
    const Tolva_Photon& rxPhoton = *m_pxRecord->m_pxPhoton;
    // A projector tests the sphere against its frustum; an omni light reaches it when the centre
    // is within range plus radius, so range 10 and radius 2 reach a centre 12 away.
    if constexpr (bProjector)
        return rxPhoton.PointInFrustum(xCentre, fRadius);
    else
        return (rxPhoton.m_xPosition - xCentre).Magnitude() <= rxPhoton.m_fRange + fRadius;
}

template <bool bProjector>
bool Tolva_ShadowCullingFunctor<bProjector>::Reaches(const Tolva_Bounding_Box& xBox) const
{
    const Tolva_Photon& rxPhoton = *m_pxRecord->m_pxPhoton;
    // For a projector the box is replaced by the sphere round it, which can take in a little too
    // much: a box of 2 by 2 by 1 has a diagonal of 3 and so a radius of 1.5. An omni light uses
    // the nearest point of the box, with both sides squared to save a root.
    if constexpr (bProjector)
        return rxPhoton.PointInFrustum(xBox.GetCentre(), 0.5f * xBox.GetSize().Magnitude());
    else
        return xBox.GetSqdMinDistFromPoint(rxPhoton.m_xPosition) <= rxPhoton.m_fRange * rxPhoton.m_fRange;
}

template <bool bProjector>
void Tolva_ShadowCullingFunctor<bProjector>::operator()(Tolva_ShadowCaster& rxCaster) const
{
    using namespace Tolva_Shadow_System_Local;
    if (m_pxRecord->HasReachedMaxNumberOfShadowCasters())
        return;
    const Tolva_Photon& rxPhoton = *m_pxRecord->m_pxPhoton;
    const Tolva_Vector_3 c = SphereCentre(rxCaster);
    // The reach test comes first because it is much cheaper than the visibility test.
    if (!Reaches(c, SphereRadius(rxCaster)) || !rxCaster.CastsVisibleShadow(rxPhoton.m_xPosition, rxPhoton.m_fRange))
        return;
    rxCaster.AddLight(m_pxRecord, LightScore(*m_pxRecord, c));
}

template <bool bProjector>
void Tolva_ShadowCullingFunctor<bProjector>::operator()(unsigned int uStrip) const
{
    using namespace Tolva_Shadow_System_Local;
    Tolva_Bounding_Box xBox;
    if (StripBox(uStrip, xBox) && Reaches(xBox))
        m_pxRecord->AddEnvironmentShadowCaster(uStrip, xBox);
}

template <bool bProjector>
void Tolva_ShadowCullingFunctor<bProjector>::operator()(unsigned int uFirstInstance, unsigned int uCount,
                                                        const Tolva_Bounding_Box& xLeafBox) const
{
    using namespace Tolva_Shadow_System_Local;
    // The leaf passes or fails as a whole; its instances are not tested one by one.
    if (Reaches(xLeafBox))
        AddInstanceRun(*m_pxRecord, uFirstInstance, uCount, xLeafBox);
}

// The member templates are defined in this source file, so both kinds are instantiated here for
// other users of the header to link against.
template class Tolva_ShadowCullingFunctor<false>;
template class Tolva_ShadowCullingFunctor<true>;

// ---------------------------------------------------------------------------
// Tolva_Shadow_System

void Tolva_Shadow_System::Initialise()
{
    using namespace Tolva_Shadow_System_Local;
    Platform_Initialise();
    g_uNumberOfShadowCasters = 0;
    // A repeated call keeps the existing task.
    if (!g_pxUpdateTask)
        g_pxUpdateTask = new Tolva_Task_Function(keProfile, &Tolva_Shadow_System::UpdateTask);
    s_bInitialised = true;
}

void Tolva_Shadow_System::Reset()
{
    using namespace Tolva_Shadow_System_Local;
    // The task writes the caster array, so it must finish before the count is cleared.
    WaitForUpdateTaskFinish();
    g_uNumberOfShadowCasters = 0;
    Platform_Reset();
}

void Tolva_Shadow_System::ResetBeforeLoad()
{
    using namespace Tolva_Shadow_System_Local;
    WaitForUpdateTaskFinish();
    g_uNumberOfShadowCasters = 0;
}

void Tolva_Shadow_System::Shutdown()
{
    using namespace Tolva_Shadow_System_Local;
    // The task must have finished before it is deleted. With the pointer null afterwards, a later
    // wait does nothing and a later submit runs the update directly.
    WaitForUpdateTaskFinish();
    delete g_pxUpdateTask;
    g_pxUpdateTask = nullptr;
    g_uNumberOfShadowCasters = 0;
    Platform_Shutdown();
    s_bInitialised = false;
}

bool Tolva_Shadow_System::AreShadowsEnabled()
{
    return s_bRenderEnable && Tolva_Render::IsSystemEnabled(kuShadowsSwitch);
}

void Tolva_Shadow_System::RegisterShadowCaster(Tolva_Animation* pxAnimation, unsigned int uFlags)
{
    using namespace Tolva_Shadow_System_Local;
    // Written as a negated comparison, the test rejects a NaN radius along with zero and negative
    // ones.
    if (!pxAnimation || !(pxAnimation->m_fBoundingSphereRadius > 0.0f))
        return;
    // The two flags work independently, so an animation with both set is registered nowhere.
    if (!(uFlags & kuNotInCascades))
        Tolva_CSM::AddAnimation(pxAnimation);
    // When the array is full the animation is left out of the light shadows, but it has already
    // gone to the cascades.
    if (!(uFlags & kuNotForLights) && g_uNumberOfShadowCasters < kuMaxShadowCasters)
    {
        Tolva_ShadowCaster& rxCaster = g_axShadowCasters[g_uNumberOfShadowCasters++];
        // Clears the lights and scores left in the slot by its previous user; otherwise AddLight
        // would count them as held.
        rxCaster = Tolva_ShadowCaster();
        rxCaster.m_pxAnimation = pxAnimation;
    }
}

void Tolva_Shadow_System::SubmitUpdateTask()
{
    using namespace Tolva_Shadow_System_Local;
    // Without a task the update runs at once on the calling thread.
    if (g_pxUpdateTask)
        Tolva_Task_System::SubmitTask(g_pxUpdateTask);
    else
        UpdateTask();
}

void Tolva_Shadow_System::WaitForUpdateTaskFinish()
{
    using namespace Tolva_Shadow_System_Local;
    if (g_pxUpdateTask)
        g_pxUpdateTask->YieldUntilTaskFinished(true);
}

void Tolva_Shadow_System::UpdateTask()
{
    using namespace Tolva_Shadow_System_Local;
    // Emptied before the switch is tested, so that turning shadows off leaves no casters from the
    // last frame.
    g_uNumberOfShadowCasters = 0;
    if (!AreShadowsEnabled())
        return;
    // Running cutscenes register their actors' casters here (renderable
    // client entities will once they have them).
    const Tolva_CameraData& rxCamera = Tolva_Camera::GetCurrentCamera();
    g_xCameraViewFrustum.Set(rxCamera.m_fTanHalfHorizontalFOV, rxCamera.m_fTanHalfVerticalFOV, rxCamera.m_xPosition,
                             rxCamera.m_xOrientation);
    // Cutscenes go before the cascades' object pass, so that animations they register are there
    // when it runs.
    Tolva_Cutscene_System::TraverseCurrentCutscenes(&Traverse_RenderCutsceneShadows, false);
    Tolva_CSM::UpdateObjects();
}

void Tolva_Shadow_System::FindShadowCastersForPhoton(Tolva_RenderPhotonData* pxRecord)
{
    Tolva_Shadow_System_Local::FindShadowCasters<Tolva_PhotonShadowCullingFunctor>(pxRecord);
}

void Tolva_Shadow_System::FindShadowCastersForProjector(Tolva_RenderPhotonData* pxRecord)
{
    Tolva_Shadow_System_Local::FindShadowCasters<Tolva_ProjectorShadowCullingFunctor>(pxRecord);
}

unsigned int Tolva_Shadow_System::GetNumberOfShadowCasters()
{
    return Tolva_Shadow_System_Local::g_uNumberOfShadowCasters;
}

Tolva_ShadowCaster* Tolva_Shadow_System::GetShadowCaster(unsigned int uIndex)
{
    using namespace Tolva_Shadow_System_Local;
    return uIndex < g_uNumberOfShadowCasters ? &g_axShadowCasters[uIndex] : nullptr;
}

void Tolva_Shadow_System::Traverse_RenderCutsceneShadows(unsigned int, Tolva_Cutscene** ppxCutscene)
{
    if (ppxCutscene && *ppxCutscene)
        (*ppxCutscene)->RenderShadows();
}

int Tolva_Shadow_System::SortEnvShadowCasters(const void* pA, const void* pB)
{
    // The low six bits are left out of the order: 0x41 and 0x43 both give 1 and compare equal,
    // while 0x80 gives 2 and sorts after them.
    const uint32_t a = *static_cast<const uint32_t*>(pA) >> 6;
    const uint32_t b = *static_cast<const uint32_t*>(pB) >> 6;
    // Comparing avoids the wrap that subtracting unsigned values would bring.
    return a < b ? -1 : (a > b ? 1 : 0);
}

void Tolva_Shadow_System::AnimationDestroyed(Tolva_Animation* pxAnimation)
{
    using namespace Tolva_Shadow_System_Local;
    if (!pxAnimation)
        return;
    // The running task could still be adding casters or using this animation, so both removals
    // wait for it.
    WaitForUpdateTaskFinish();
    // Closes the gaps in place and keeps the order. uKept never passes u, so no entry is
    // overwritten before it has been read.
    unsigned int uKept = 0;
    for (unsigned int u = 0; u < g_uNumberOfShadowCasters; ++u)
        if (g_axShadowCasters[u].m_pxAnimation != pxAnimation)
            g_axShadowCasters[uKept++] = g_axShadowCasters[u];
    g_uNumberOfShadowCasters = uKept;
    Tolva_CSM::RemoveAnimation(pxAnimation);
}

void Tolva_Shadow_System::Test_Reset()
{
    using namespace Tolva_Shadow_System_Local;
    // Restores the default settings and an empty array, but leaves the task and s_bInitialised as
    // they are.
    WaitForUpdateTaskFinish();
    g_uNumberOfShadowCasters = 0;
    s_bRenderEnable = true;
    s_uMaxShadowTextureSize = 512;
}
