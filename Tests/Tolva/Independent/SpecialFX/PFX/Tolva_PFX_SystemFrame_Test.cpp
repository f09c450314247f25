/*
 * Runs the particle system through whole frames and checks what each stage does to its effects.
 * Creating an effect queues it; UpdateDependencies moves it to a table, and SubmitUpdateTasks
 * updates the threaded effects while LateUpdate updates the main-thread ones. Render then drains
 * one queue per render type. Further tests cover camera visibility, swept bounds, lighting, lights
 * and sounds, whose updates have tables of their own. Timers, cameras, hooks, the random generator
 * and the storages are global state, so the fixtures save, seed or shut them down around each
 * test.
 */
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"

#include <gtest/gtest.h>

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/SpecialFX/PFX/Tolva_PFX_TestFrame.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tests/Tolva/Independent/Sound/Tolva_Sound_Event_TestVoices.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Lighting.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Particle_Source.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_RenderQueue.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tolva_pfx_system_frame_test
{
// These are keys of three separate storages. kuEffect + 1, used further down for a second effect
// template, has the same value as kuSource but does not clash with it.
constexpr unsigned int kuEffect = 0x7E01u;
constexpr unsigned int kuSource = 0x7E02u;
constexpr unsigned int kuParticle = 0x7E03u;

// An effect template of one particle source (10 particles a second, each
// living a second) with a 100-second life.
class PFXFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Resource_System::Initialise();
        Tolva_PFX_System::Initialise();
        // A fixed seed makes the random draws of a test repeat from run to run.
        Tolva_Random::s_xSharedGenerator.Seed(21u, 22u);
        m_pxParticle = new Tolva_PFX_Particle_Template;
        m_pxParticle->m_fLifetime = 1.0f;
        Tolva_PFX_ParticleTemplateStorage::GetResourceSet().AddResource(kuParticle, m_pxParticle);
        auto* pxSource = new Tolva_PFX_Source_Template;
        pxSource->m_uParticleTemplateHash = kuParticle;
        pxSource->m_fReleaseRateScale = 1.0f;
        // Source and effect both last 100 s. Ages are fractions of the effect's life, so a frame
        // of 0.5 s adds 0.005 and one of 1 s adds 0.01.
        pxSource->m_fSourceLifetime = 100.0f;
        pxSource->m_uMaxParticles = 20;
        pxSource->m_xReleaseProbabilityGraph.Initialise(2, 1.0f, 1.0f, 0.0f, 1.0f);
        pxSource->m_xReleaseRateGraph.Initialise(2, 10.0f, 10.0f, 0.0f, 1.0f);
        pxSource->m_xSpeedGraph.Initialise(2, 3.0f, 3.0f, 0.0f, 1.0f);
        pxSource->m_xSpeedRandomnessGraph.Initialise(2, 1.0f, 1.0f, 0.0f, 1.0f);
        pxSource->m_xAccelerationStrengthGraph.Initialise(2, 1.0f, 1.0f, 0.0f, 1.0f);
        Tolva_PFX_SourceTemplateStorage::GetResourceSet().AddResource(kuSource, pxSource);
        m_pxTemplate = new Tolva_PFX_Effect_Template;
        m_pxTemplate->m_fDuration = 100.0f;
        m_pxTemplate->m_xSources.resize(1);
        m_pxTemplate->m_xSources[0].m_uTemplateHash = kuSource;
        Tolva_PFX_EffectTemplateStorage::GetResourceSet().AddResource(kuEffect, m_pxTemplate);
        // The frame time is global and the tests overwrite it, so TearDown puts this value back
        // for whatever runs next.
        m_fSavedFrameTime = Tolva_Timers::GetFrameTime();
    }
    void TearDown() override
    {
        Tolva_TimersTestAccess::SetFrameTime(m_fSavedFrameTime);
        Tolva_PFX_System::Shutdown();
        Tolva_Resource_System::Shutdown();
    }
    // Creates from the shared template through the system, so the effect is also queued for its
    // update list. Tests add bits to the default flags 0xF to choose another update path or render
    // type.
    static unsigned int Create(uint16_t usFlags = 0xF, Tolva_Vector_3 const& rxPosition = Tolva_Vector_3())
    {
        return Tolva_PFX_System::CreateEffect(rxPosition, Tolva_Matrix_3x3(), kuEffect, nullptr, usFlags, 7, nullptr);
    }
    // Both templates belong to their storages. Edits made through these pointers reach effects
    // created afterwards, so a test changes them before calling Create.
    Tolva_PFX_Particle_Template* m_pxParticle = nullptr;
    Tolva_PFX_Effect_Template* m_pxTemplate = nullptr;
    float m_fSavedFrameTime = 0.0f;
};

TEST_F(PFXFrame, TheSecondArrivalStartsTheTasksAndNoLaterOne)
{
    unsigned int const uHandle = Create();
    Tolva_TimersTestAccess::SetFrameTime(0.5f);
    // The stages are called one by one here, where other tests use Tolva_PFX_TestFrame, so that
    // the age can be read between two arrivals.
    Tolva_PFX_System::BeginFrame();
    Tolva_PFX_System::UpdateDependencies(); // joins the threaded list; the first arrival
    EXPECT_EQ(Tolva_PFX_System::GetTableCount(Tolva_PFX_System::TABLE_THREADED), 1u);
    EXPECT_EQ(Tolva_PFX_System::GetTableCount(Tolva_PFX_System::TABLE_MAIN_UPDATE), 0u);
    EXPECT_EQ(Tolva_PFX_System::GetEffectAge(uHandle), 0.0f) << "one arrival starts nothing";
    Tolva_PFX_System::SubmitUpdateTasks(); // the post-visibility updates
    // The tasks may run on other threads, so the age may only be read after this wait.
    Tolva_PFX_System::WaitForUpdateTasks();
    // 0.5 s of a 100 s life.
    EXPECT_FLOAT_EQ(Tolva_PFX_System::GetEffectAge(uHandle), 0.005f);
    Tolva_PFX_System::SubmitUpdateTasks(); // the frame step, third
    Tolva_PFX_System::LateUpdate();
    Tolva_PFX_System::WaitForUpdateTasks();
    EXPECT_FLOAT_EQ(Tolva_PFX_System::GetEffectAge(uHandle), 0.005f) << "updated once a frame";
    Tolva_PFX_TestFrame(0.5f);
    EXPECT_FLOAT_EQ(Tolva_PFX_System::GetEffectAge(uHandle), 0.01f) << "BeginFrame opens the next frame's count";
}

TEST_F(PFXFrame, MainThreadEffectsRunInTheLateUpdateAndMoveAtOnce)
{
    // A handle that belongs to no effect. The setter takes it by reference and, besides answering
    // false, sets the caller's copy to 0 so that it is not used again.
    unsigned int uGone = 12345;
    EXPECT_FALSE(Tolva_PFX_System::SetEffectPositionFacing(uGone, Tolva_Vector_3(), Tolva_Vector_3(0.0f, 0.0f, 1.0f), false));
    EXPECT_EQ(uGone, 0u);
    // The extra bit 0x400 asks for the main-thread update. Such an effect is in its table as soon
    // as it is created, without waiting for a frame.
    unsigned int uMain = Create(0x40F);
    unsigned int uThreaded = Create();
    ASSERT_NE(Tolva_PFX_System::GetEffectFromMainUpdate(uMain), nullptr);
    EXPECT_EQ(Tolva_PFX_System::GetEffectFromMainUpdate(uThreaded), nullptr);
    Tolva_Matrix_3x3 const xOrientation;
    EXPECT_TRUE(Tolva_PFX_System::SetEffectPosition(uMain, Tolva_Vector_3(1.0f, 2.0f, 3.0f), xOrientation, false));
    EXPECT_EQ(Tolva_PFX_System::GetEffect(uMain)->GetPosition(), Tolva_Vector_3(1.0f, 2.0f, 3.0f)) << "moved at once";
    EXPECT_TRUE(Tolva_PFX_System::SetEffectPosition(uThreaded, Tolva_Vector_3(1.0f, 2.0f, 3.0f), xOrientation, false));
    // A threaded effect may be in the middle of a task's update, so its move goes through the
    // command queue and shows only after the next frame's updates.
    EXPECT_EQ(Tolva_PFX_System::GetEffect(uThreaded)->GetPosition(), Tolva_Vector_3()) << "queued";

    Tolva_TimersTestAccess::SetFrameTime(1.0f);
    Tolva_PFX_System::BeginFrame();
    Tolva_PFX_System::UpdateDependencies();
    Tolva_PFX_System::SubmitUpdateTasks();
    Tolva_PFX_System::WaitForUpdateTasks();
    EXPECT_EQ(Tolva_PFX_System::GetEffect(uThreaded)->GetPosition(), Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    // Only the threaded table is shared out to the tasks; this effect keeps age 0 until
    // LateUpdate.
    EXPECT_EQ(Tolva_PFX_System::GetEffectAge(uMain), 0.0f) << "not a task's effect";
    EXPECT_FLOAT_EQ(Tolva_PFX_System::GetEffectAge(uThreaded), 0.01f);
    Tolva_PFX_System::LateUpdate();
    EXPECT_FLOAT_EQ(Tolva_PFX_System::GetEffectAge(uMain), 0.01f);
    EXPECT_EQ(Tolva_PFX_System::GetTableCount(Tolva_PFX_System::TABLE_THREADED), 1u);
    EXPECT_EQ(Tolva_PFX_System::GetTableCount(Tolva_PFX_System::TABLE_MAIN_UPDATE), 1u);

    Tolva_PFX_System::DestroyEffect(uMain);
    Tolva_PFX_System::DestroyEffect(uThreaded);
    // Frames of zero length carry out the queued destruction and the deletion without ageing
    // anything.
    Tolva_PFX_TestFrame(0.0f);
    Tolva_PFX_TestFrame(0.0f);
    EXPECT_EQ(Tolva_PFX_System::GetTableCount(Tolva_PFX_System::TABLE_THREADED), 0u) << "deletion leaves every list";
    EXPECT_EQ(Tolva_PFX_System::GetTableCount(Tolva_PFX_System::TABLE_MAIN_UPDATE), 0u);
}

TEST_F(PFXFrame, AFullCommandQueueKeepsANewEffectUpdatedOnTheMainThread)
{
    // Fills the queue with commands for handles that no effect has. No frame runs in between, so
    // nothing is taken out, and the assertion shows that each one found a place.
    for (uint32_t u = 0; u < Tolva_PFX_System::kuCommandQueueSize; ++u)
        ASSERT_TRUE(Tolva_PFX_System::StartEffect(0xFFFF0000u + u));
    unsigned int const uHandle = Create();
    ASSERT_NE(uHandle, 0u);
    // Joining the threaded list needs a queued command, and there is no room for one. The effect
    // goes to the main-thread table instead, so it is still updated.
    EXPECT_NE(Tolva_PFX_System::GetEffectFromMainUpdate(uHandle), nullptr);
    Tolva_PFX_TestFrame(1.0f);
    EXPECT_FLOAT_EQ(Tolva_PFX_System::GetEffectAge(uHandle), 0.01f);
    // It stays on the main thread even after the frame has emptied the queue.
    EXPECT_EQ(Tolva_PFX_System::GetTableCount(Tolva_PFX_System::TABLE_THREADED), 0u);
}

// Each effect draws from its own generator, so the particles do not depend
// on how many workers share the effects out, nor on their order.
struct PFXFrameSnapshot
{
    // One entry per effect in both vectors, in order of creation, so two runs can be compared
    // index by index.
    std::vector<uint32_t> xCounts;
    std::vector<Tolva_Vector_3> xFirsts;
    uint32_t uSharedX = 0;
};

// Runs the same scene from the same seed and returns what came out of it. It returns a value, so
// it can use EXPECT but not ASSERT, which needs a void function.
PFXFrameSnapshot PFXFrameRunScene()
{
    Tolva_Random::s_xSharedGenerator.Seed(5u, 6u);
    std::vector<unsigned int> xHandles;
    for (int i = 0; i < 24; ++i)
        xHandles.push_back(Tolva_PFX_System::CreateEffect(Tolva_Vector_3(static_cast<float>(i), 0.0f, 0.0f), Tolva_Matrix_3x3(), kuEffect,
                                                          nullptr, 0xF, 7, nullptr));
    uint32_t const uSharedAfterCreation = Tolva_Random::s_xSharedGenerator.m_uX;
    // 12 x 0.1 s = 1.2 s goes beyond the particles' 1 s life, so the comparison covers particles
    // that die as well as those being released.
    for (int i = 0; i < 12; ++i)
        Tolva_PFX_TestFrame(0.1f);
    PFXFrameSnapshot xSnapshot;
    xSnapshot.uSharedX = Tolva_Random::s_xSharedGenerator.m_uX;
    EXPECT_EQ(xSnapshot.uSharedX, uSharedAfterCreation) << "the updates leave the shared generator alone";
    for (unsigned int uHandle : xHandles)
    {
        Tolva_Vector_3 xFirst;
        // Returns the count and writes the position of the first particle through the pointer.
        xSnapshot.xCounts.push_back(Tolva_PFX_System::GetEffect(uHandle)->GetParticleCount(&xFirst));
        xSnapshot.xFirsts.push_back(xFirst);
    }
    // Leaves the system empty, so a second run starts from the same state.
    Tolva_PFX_System::ClearAllEffects();
    return xSnapshot;
}

TEST_F(PFXFrame, TheWorkerCountDoesNotChangeTheParticles)
{
    // The first run comes before the workers are started, the second after; the scene reseeds the
    // generator itself, so the two differ in nothing else.
    PFXFrameSnapshot const xAlone = PFXFrameRunScene();
    Tolva_Task_System::InitialiseForHardwareThreads(4);
    PFXFrameSnapshot const xShared = PFXFrameRunScene();
    // No update may still be running when the workers are taken away.
    Tolva_PFX_System::WaitForUpdateTasks();
    Tolva_Task_System::Shutdown();
    Tolva_Task_System::Test_Reset();
    // Fatal on purpose: the loop below indexes both results by the size of the first.
    ASSERT_EQ(xAlone.xCounts.size(), xShared.xCounts.size());
    EXPECT_GT(xAlone.xCounts[0], 0u);
    for (size_t u = 0; u < xAlone.xCounts.size(); ++u)
    {
        EXPECT_EQ(xAlone.xCounts[u], xShared.xCounts[u]) << u;
        EXPECT_EQ(xAlone.xFirsts[u], xShared.xFirsts[u]) << u;
    }
    // The positions are compared relative to each effect's own place, x = 0 and x = 1; otherwise
    // they would differ even if both drew the same numbers.
    EXPECT_NE(xAlone.xFirsts[0] - Tolva_Vector_3(0.0f, 0.0f, 0.0f), xAlone.xFirsts[1] - Tolva_Vector_3(1.0f, 0.0f, 0.0f))
        << "effects draw from generators of their own";
}

TEST_F(PFXFrame, EachRenderTypeDrawsItsOwnQueueAndTheSwitchEmptiesIt)
{
    m_pxParticle->SetTextureIndex(0);
    Create(0x20F); // a HUD effect
    Create();
    // The frame's update puts each source in the queue of its effect's render type: 0 for the
    // world, 1 for the HUD.
    Tolva_PFX_TestFrame(0.25f);
    Tolva_PFX_RenderQueue& rxWorld = Tolva_PFX_System::GetRenderQueue(0);
    Tolva_PFX_RenderQueue& rxHUD = Tolva_PFX_System::GetRenderQueue(1);
    EXPECT_EQ(rxWorld.GetCount(), 1u);
    EXPECT_EQ(rxHUD.GetCount(), 1u);
    Tolva_PFX_System::Render(0);
    EXPECT_EQ(rxWorld.GetCount(), 0u);
    EXPECT_EQ(rxHUD.GetCount(), 1u) << "a pass draws its own type only";
    EXPECT_EQ(Tolva_PFX_System::GetCurrentRenderType(), 0u);
    Tolva_PFX_System::Render(1);
    EXPECT_EQ(rxHUD.GetCount(), 0u);

    // A world effect the project claims draws with the project effects.
    Tolva_PFX_System::s_pfnProjectRenderCallback = [](Tolva_PFX_Effect const* pxEffect) { return pxEffect->GetHandle() == 2u; };
    Tolva_PFX_TestFrame(0.25f);
    // The hook is static and would claim effects in later tests if it stayed set.
    Tolva_PFX_System::s_pfnProjectRenderCallback = nullptr;
    EXPECT_EQ(Tolva_PFX_System::GetRenderQueue(3).GetCount(), 1u);
    EXPECT_EQ(rxWorld.GetCount(), 0u);
    // The render type is stored from bit 12 up, and 0 is the world. The claim sends this update's
    // sources to queue 3 but does not rewrite the effect's own type.
    EXPECT_EQ(Tolva_PFX_System::GetEffect(2)->GetFlags() >> 12, 0u) << "for that update only";
    Tolva_PFX_System::Render(3);

    constexpr unsigned int kuPFXSwitch = 12;
    Tolva_PFX_TestFrame(0.25f);
    Tolva_Render::SetSystemEnabled(kuPFXSwitch, false);
    // Emptying matters even when nothing is drawn: entries left behind would still be there for a
    // later pass, when their sources may be gone.
    Tolva_PFX_System::Render(1);
    // The switch is global, so it is turned back on before the checks.
    Tolva_Render::SetSystemEnabled(kuPFXSwitch, true);
    EXPECT_EQ(rxHUD.GetCount(), 0u) << "switched off: emptied, not drawn";
    EXPECT_FALSE(Tolva_PFX_System::IsRenderingHeatHazeSources());
}

// Visibility: camera slots, the creation mask, the frustum and the cached
// occlusion answer.
class PFXCameraFlags : public PFXFrame
{
protected:
    void SetUp() override
    {
        // The base comes first: creating the effect below needs the systems and the templates.
        PFXFrame::SetUp();
        // Saved for the tear-down; the planes an earlier test left start
        // from none (all zero keeps every box).
        for (unsigned int u = 0; u < Tolva_Camera::kuMaxCameras; ++u)
        {
            m_axSaved[u] = Tolva_Camera::GetCameraStorage(u);
            Tolva_Camera::GetCameraStorage(u).m_xFrustumPlanes = Tolva_Frustum_Planes();
        }
        m_pfnSavedOcclusion = Tolva_Visibility_System::s_pfnOcclusionTest;
        m_uHandle = Create();
        m_pxEffect = Tolva_PFX_System::GetEffect(m_uHandle);
        // A known box from -1 to 1 on each axis, so the plane distances in the tests can be worked
        // out by hand.
        m_pxEffect->SetBoundingBox(Tolva_Bounding_Box(Tolva_Vector_3(-1.0f, -1.0f, -1.0f), Tolva_Vector_3(1.0f, 1.0f, 1.0f)));
    }
    void TearDown() override
    {
        for (unsigned int u = 0; u < Tolva_Camera::kuMaxCameras; ++u)
            Tolva_Camera::GetCameraStorage(u) = m_axSaved[u];
        Tolva_Visibility_System::s_pfnOcclusionTest = m_pfnSavedOcclusion;
        Tolva_TimersTestAccess::SetFrameNumber(0);
        // The base goes last, after the cameras and the occlusion hook are back to their saved
        // values.
        PFXFrame::TearDown();
    }
    // Stand in for the occlusion test, where true means that the box can be seen.
    static bool Occluded(Tolva_Bounding_Box const&, bool, bool) { return false; }
    static bool Open(Tolva_Bounding_Box const&, bool, bool) { return true; }
    // Plane 0 keeps x below the distance.
    static void KeepXBelow(Tolva_CameraData& rxCamera, float fX)
    {
        // A box is culled only when it lies wholly beyond the plane. For the box from -1 to 1, a
        // distance of -2 culls it and a distance of 0, which cuts through it, keeps it.
        rxCamera.m_xFrustumPlanes.SetNormal(0, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
        rxCamera.m_xFrustumPlanes.m_afDistances[0] = fX;
    }
    Tolva_CameraData m_axSaved[Tolva_Camera::kuMaxCameras];
    bool (*m_pfnSavedOcclusion)(Tolva_Bounding_Box const&, bool, bool) = nullptr;
    unsigned int m_uHandle = 0;
    Tolva_PFX_Effect* m_pxEffect = nullptr;
};

TEST_F(PFXCameraFlags, TheMaskNamesTheCamerasThatSeeTheEffect)
{
    struct Case
    {
        char const* m_szName;
        bool m_bActive;
        uint8_t m_ucWanted;
        float m_fKeepXBelow;
        bool m_bOpen;
        uint8_t m_ucMask;
    };
    // Bit 0 of both masks is camera slot 0. 0xE asks for the other three slots only, so the result
    // is 0 although the effect is in full view.
    Case const axCases[] = {
        {"seen", true, 0xF, 10.0f, true, 1},
        {"camera slot inactive", false, 0xF, 10.0f, true, 0},
        {"camera not wanted", true, 0xE, 10.0f, true, 0},
        {"outside the frustum", true, 0xF, -2.0f, true, 0},
        {"straddling a plane", true, 0xF, 0.0f, true, 1},
        {"occluded", true, 0xF, 10.0f, false, 0},
    };
    for (Case const& rxCase : axCases)
    {
        // The plane goes to the current camera, or to slot 0 when the current index is out of
        // range, while the active flag is set on slot 0.
        Tolva_CameraData& rxCamera = Tolva_Camera::GetCameraStorage(Tolva_Camera::GetCameraIndex() < Tolva_Camera::kuMaxCameras
                                                                        ? Tolva_Camera::GetCameraIndex()
                                                                        : 0u);
        Tolva_Camera::GetCameraStorage(0).m_bActive = rxCase.m_bActive;
        KeepXBelow(rxCamera, rxCase.m_fKeepXBelow);
        m_pxEffect->SetDesiredCameraFlags(rxCase.m_ucWanted);
        Tolva_Visibility_System::s_pfnOcclusionTest = rxCase.m_bOpen ? &Open : &Occluded;
        // A new frame number each case: no cached answer carries over.
        Tolva_TimersTestAccess::SetFrameNumber(1000u * static_cast<uint32_t>(&rxCase - axCases) + 1000u);
        EXPECT_EQ(m_pxEffect->UpdateCameraFlags(), rxCase.m_ucMask) << rxCase.m_szName;
        EXPECT_EQ(m_pxEffect->GetVisibleCameraMask(), rxCase.m_ucMask) << rxCase.m_szName;
    }
}

TEST_F(PFXCameraFlags, AnOcclusionAnswerIsKeptFor15To25Frames)
{
    Tolva_Visibility_System::s_pfnOcclusionTest = &Open;
    Tolva_TimersTestAccess::SetFrameNumber(100);
    ASSERT_EQ(m_pxEffect->UpdateCameraFlags(), 1u);
    // The last frame for which the answer holds: 15 to 25 frames after frame 100.
    uint32_t const uUntil = m_pxEffect->GetVisibilityCacheFrame();
    EXPECT_GE(uUntil, 115u);
    EXPECT_LE(uUntil, 125u);
    // The hook now gives the opposite answer, so a mask of 1 can only come from the cache.
    Tolva_Visibility_System::s_pfnOcclusionTest = &Occluded;
    Tolva_TimersTestAccess::SetFrameNumber(uUntil);
    EXPECT_EQ(m_pxEffect->UpdateCameraFlags(), 1u) << "cached through its last frame";
    Tolva_TimersTestAccess::SetFrameNumber(uUntil + 1);
    EXPECT_EQ(m_pxEffect->UpdateCameraFlags(), 0u) << "asked again after it";
    // Spread: many effects do not all test again in the same frame.
    std::vector<uint32_t> xSeen;
    Tolva_Visibility_System::s_pfnOcclusionTest = &Open;
    // All sixteen ask in the same frame, so a difference in their last frames can only come from
    // the spread in how long an answer is kept.
    for (int i = 0; i < 16; ++i)
    {
        Tolva_PFX_Effect* const pxOther = Tolva_PFX_System::GetEffect(Create());
        pxOther->SetBoundingBox(m_pxEffect->GetBoundingBox());
        pxOther->UpdateCameraFlags();
        xSeen.push_back(pxOther->GetVisibilityCacheFrame());
    }
    EXPECT_NE(*std::min_element(xSeen.begin(), xSeen.end()), *std::max_element(xSeen.begin(), xSeen.end()));
}

TEST_F(PFXCameraFlags, ASkyboxEffectIsCulledByEachCameraWithCameraRelativeBounds)
{
    // The old type is masked out before the new one goes in, because or-ing alone would mix the
    // two. 0x2000 is render type 2.
    m_pxEffect->SetFlags(static_cast<uint16_t>((m_pxEffect->GetFlags() & ~Tolva_PFX_Effect::kusRenderTypeMask) | 0x2000u));
    Tolva_Visibility_System::s_pfnOcclusionTest = &Occluded; // not asked for sky effects
    Tolva_CameraData& rxCamera = Tolva_Camera::GetCameraStorage(0);
    rxCamera.m_bActive = true;
    KeepXBelow(rxCamera, 50.0f);
    rxCamera.m_xPosition = Tolva_Vector_3(40.0f, 0.0f, 0.0f);
    // The box is taken relative to the camera: 40 - 1 to 40 + 1 is below the plane at 50. With the
    // camera at 60 it runs from 59 to 61, wholly beyond the plane, and is culled. The occlusion
    // hook would answer no, so a mask of 1 also shows that it was not asked.
    EXPECT_EQ(m_pxEffect->UpdateCameraFlags(), 1u) << "the box moved to x 39 to 41";
    rxCamera.m_xPosition = Tolva_Vector_3(60.0f, 0.0f, 0.0f);
    EXPECT_EQ(m_pxEffect->UpdateCameraFlags(), 0u) << "the box moved past the plane";
}

TEST_F(PFXFrame, ASweptBoxCoversTheMoveAndShrinksOnceStill)
{
    unsigned int const uHandle = Create();
    Tolva_PFX_Effect* const pxEffect = Tolva_PFX_System::GetEffect(uHandle);
    // The life decides how long an old place must stay covered, so the frame lengths below depend
    // on this being 1 s.
    ASSERT_EQ(pxEffect->GetLongestParticleLife(), 1.0f);
    // The sources report no extent: a unit box about the position.
    Tolva_Vector_3 const xUnit(1.0f, 1.0f, 1.0f);
    EXPECT_EQ(pxEffect->GetBoundingBox().GetMin(), -xUnit);
    EXPECT_EQ(pxEffect->GetLocalBoundingBox().GetMax(), xUnit);
    // The box becomes the union of the old and the new place, -1 to 11 on x, because particles
    // launched at the old place stay there.
    pxEffect->SetPosAndOri(Tolva_Vector_3(10.0f, 0.0f, 0.0f), nullptr, false);
    EXPECT_TRUE(pxEffect->IsSweptTracking());
    EXPECT_EQ(pxEffect->GetBoundingBox().GetMin(), -xUnit);
    EXPECT_EQ(pxEffect->GetBoundingBox().GetMax(), Tolva_Vector_3(11.0f, 1.0f, 1.0f));
    // Half the diagonal of a box of 12 x 2 x 2: 144 + 4 + 4 = 152.
    EXPECT_FLOAT_EQ(pxEffect->GetBoundingRadius(), 0.5f * std::sqrt(152.0f));
    // One lifetime later the old positions are still covered (particles
    // launched there may live on); two lifetimes later only the place.
    for (int i = 0; i < 2; ++i)
        Tolva_PFX_TestFrame(0.6f);
    // 1.2 s after the move the old side is still at -1. After 2.4 s, more than two lifetimes, it
    // has closed up to 10 - 1 = 9.
    EXPECT_EQ(pxEffect->GetBoundingBox().GetMin().x, -1.0f);
    EXPECT_TRUE(pxEffect->IsSweptTracking());
    for (int i = 0; i < 2; ++i)
        Tolva_PFX_TestFrame(0.6f);
    EXPECT_EQ(pxEffect->GetBoundingBox().GetMin(), Tolva_Vector_3(9.0f, -1.0f, -1.0f));
    EXPECT_EQ(pxEffect->GetBoundingBox().GetMax(), Tolva_Vector_3(11.0f, 1.0f, 1.0f));
    EXPECT_FALSE(pxEffect->IsSweptTracking());
}

TEST_F(PFXFrame, ALoopingEffectPregeneratesWhenItFirstComesIntoView)
{
    unsigned int const uPlain = Create();
    // A copy that differs only in its flags, so any difference in the particle count comes from
    // the pregeneration.
    auto* pxLoopingTemplate = new Tolva_PFX_Effect_Template(*m_pxTemplate);
    pxLoopingTemplate->m_uFlags = Tolva_PFX_Effect_Template::kuFlagLooping | Tolva_PFX_Effect::kuTemplateFlagPregenerate;
    Tolva_PFX_EffectTemplateStorage::GetResourceSet().AddResource(kuEffect + 1, pxLoopingTemplate);
    unsigned int const uLooping =
        Tolva_PFX_System::CreateEffect(Tolva_Vector_3(), Tolva_Matrix_3x3(), kuEffect + 1, nullptr, 0xF, 7, nullptr);
    Tolva_PFX_Effect* const pxLooping = Tolva_PFX_System::GetEffect(uLooping);
    EXPECT_FALSE(pxLooping->WasVisibleAtLastUpdate());
    EXPECT_FALSE(pxLooping->IsPregenerationPending()) << "not seen at its start: it waits to be seen";
    // The first update that finds the effect in view. The plain effect only releases what is due
    // in this frame.
    Tolva_PFX_TestFrame(0.1f);
    EXPECT_TRUE(pxLooping->WasVisibleAtLastUpdate());
    uint32_t const uPlainCount = Tolva_PFX_System::GetEffect(uPlain)->GetParticleCount(nullptr);
    EXPECT_EQ(uPlainCount, 1u) << "10 a second for 0.1 s";
    EXPECT_GT(pxLooping->GetParticleCount(nullptr), uPlainCount) << "a lifetime's particles made at once";
}

TEST_F(PFXFrame, ScalesAndTheGravityPositionReachTheSources)
{
    // Passed by address and applied while the effect is being created, so the scale is in place
    // when CreateEffect returns.
    Tolva_PFX_Effect_PostCreateFunctor_Scale xScale(2.5f);
    unsigned int const uHandle =
        Tolva_PFX_System::CreateEffect(Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Matrix_3x3(), kuEffect, nullptr, 0xF, 7, &xScale);
    Tolva_PFX_Effect* const pxEffect = Tolva_PFX_System::GetEffect(uHandle);
    EXPECT_EQ(pxEffect->GetSizeScale(), 2.5f);
    for (float fAsked : {-1.0f, 0.25f, 4.0f})
    {
        pxEffect->SetReleaseRateScale(fAsked);
        // The rate scale is held between 0 and 1: -1 becomes 0, 0.25 stays, and 4 becomes 1.
        EXPECT_EQ(pxEffect->GetReleaseRateScale(), std::min(std::max(fAsked, 0.0f), 1.0f)) << fAsked;
    }
    Tolva_Vector_3 xGravity;
    // Writes the effect's own position through the pointer and answers true; a null pointer gets
    // false and nothing is written.
    EXPECT_TRUE(pxEffect->GetGravityPosition(&xGravity));
    EXPECT_EQ(xGravity, Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(pxEffect->GetGravityPosition(nullptr));
}

TEST_F(PFXFrame, MovementAccumulatesUnlessCarriedOrAtAgeZero)
{
    Tolva_PFX_Effect* const pxEffect = Tolva_PFX_System::GetEffect(Create());
    pxEffect->SetPosAndOri(Tolva_Vector_3(1.0f, 0.0f, 0.0f), nullptr, false);
    // The position did change to x = 1, but a move at age 0 only places the effect and does not
    // count as movement.
    EXPECT_EQ(pxEffect->GetMovement(), Tolva_Vector_3()) << "age 0";
    pxEffect->SetAge(0.5f);
    pxEffect->SetPosAndOri(Tolva_Vector_3(2.0f, 0.0f, 0.0f), nullptr, false);
    pxEffect->SetPosAndOri(Tolva_Vector_3(4.0f, 1.0f, 0.0f), nullptr, false);
    // The moves add up from the place set at age 0: (1, 0, 0) then (2, 1, 0) give (3, 1, 0).
    EXPECT_EQ(pxEffect->GetMovement(), Tolva_Vector_3(3.0f, 1.0f, 0.0f));
    // A carried move does more than add nothing: it also clears the (3, 1, 0) collected so far.
    pxEffect->SetPosAndOri(Tolva_Vector_3(5.0f, 1.0f, 0.0f), nullptr, true);
    EXPECT_EQ(pxEffect->GetMovement(), Tolva_Vector_3()) << "a carried move";
    // Particles that move with the effect: the box moves rigidly, no movement.
    Tolva_PFX_Effect* const pxRigid = Tolva_PFX_System::GetEffect(Create(0x4F));
    pxRigid->SetAge(0.5f);
    pxRigid->SetPosAndOri(Tolva_Vector_3(0.0f, 7.0f, 0.0f), nullptr, false);
    EXPECT_EQ(pxRigid->GetMovement(), Tolva_Vector_3());
    EXPECT_FALSE(pxRigid->IsSweptTracking());
    EXPECT_EQ(pxRigid->GetBoundingBox().GetMin(), Tolva_Vector_3(-1.0f, 6.0f, -1.0f)) << "the unit box moved to the new place";
}

TEST(PFXLighting, ValuesFromHarmonicsClampTheLuminanceAndTheSunAddsFourAndEightSeventeenths)
{
    struct Case
    {
        float m_fRed, m_fGreen, m_fBlue;
        bool m_bClamp;
        float m_fWantRed, m_fWantGreen;
    };
    // Each channel is 2 x the sum of |coefficients|; luminance 0.3 R + 0.59 G + 0.11 B.
    Case const axCases[] = {
        {0.5f, 0.25f, 0.0f, true, 1.0f, 0.5f},
        {-0.5f, 0.25f, 0.0f, true, 1.0f, 0.5f},  // absolute values
        {5.0f, 0.0f, 0.0f, false, 10.0f, 0.0f},  // no clamp
        {5.0f, 0.0f, 0.0f, true, 10.0f, 0.0f},  // luminance 3: under the cap
        {10.0f, 10.0f, 0.0f, true, 20.0f * 5.0f / 17.8f, 20.0f * 5.0f / 17.8f},  // 17.8 scaled to 5
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_SphericalHarmonics_Order2_RGB xSH;
        // Four coefficients per channel, one channel after the other: red starts at 0, green at 4
        // and blue at 8.
        xSH.afCoefficients[0] = rxCase.m_fRed;
        xSH.afCoefficients[4] = rxCase.m_fGreen;
        xSH.afCoefficients[8] = rxCase.m_fBlue;
        Tolva_RGBA const xColour = Tolva_PFX_Lighting::FillInLightingValues(xSH, 0.0f, rxCase.m_bClamp);
        EXPECT_NEAR(xColour.r, rxCase.m_fWantRed, 1e-4f) << rxCase.m_fRed;
        EXPECT_NEAR(xColour.g, rxCase.m_fWantGreen, 1e-4f) << rxCase.m_fRed;
        EXPECT_EQ(xColour.a, 1.0f);
    }
    // Full desaturation makes every channel the coefficients' luminance.
    Tolva_SphericalHarmonics_Order2_RGB xGrey;
    xGrey.afCoefficients[0] = 1.0f;
    // Red 1 with no green or blue has a luminance of 0.3 x 1 = 0.3, which each channel then takes
    // for the same coefficient.
    Tolva_PFX_Lighting::Desaturate(xGrey, 2.0f); // clamped to 1
    EXPECT_FLOAT_EQ(xGrey.afCoefficients[0], 0.3f);
    EXPECT_FLOAT_EQ(xGrey.afCoefficients[4], 0.3f);
    EXPECT_FLOAT_EQ(xGrey.afCoefficients[8], 0.3f);
    // The sun: (1, 0.5, 0) along +z.
    Tolva_SphericalHarmonics_Order2_RGB xSun;
    Tolva_PFX_Lighting::AddSun(xSun, Tolva_Vector_3(1.0f, 0.5f, 0.0f), Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    // The constant term gets 4/17 of the colour and the term for z gets -8/17 of it, negative for
    // a direction along +z. Green is half of red. Coefficient 1 stays 0 because the direction has
    // no part along its axis, and blue stays 0 because the colour has none.
    EXPECT_NEAR(xSun.afCoefficients[0], 0.235294f, 1e-6f);
    EXPECT_NEAR(xSun.afCoefficients[3], -0.470588f, 1e-6f);
    EXPECT_NEAR(xSun.afCoefficients[4], 0.117647f, 1e-6f);
    EXPECT_NEAR(xSun.afCoefficients[7], -0.235294f, 1e-6f);
    EXPECT_EQ(xSun.afCoefficients[1], 0.0f);
    EXPECT_EQ(xSun.afCoefficients[8], 0.0f);
}

TEST(PFXLighting, ComputedOnceWhereFirstSeen)
{
    Tolva_Photon xSun;
    xSun.m_xColour = Tolva_Vector_3(1.0f, 1.0f, 1.0f);
    Tolva_PFX_Lighting xLighting;
    xLighting.Update(0.0f, Tolva_Vector_3(0.0f, 0.0f, 0.0f), true, &xSun);
    // The expected value is built from the sunless result of the same update, so the check does
    // not depend on what the surroundings contribute.
    Tolva_SphericalHarmonics_Order2_RGB xExpected = xLighting.m_xSHWithoutSun;
    Tolva_PFX_Lighting::AddSun(xExpected, xSun.m_xColour, xSun.m_xOrientation.GetColumn(2));
    EXPECT_EQ(xLighting.m_xSH, xExpected) << "the sun added unblocked to the sunless harmonics";
    Tolva_RGBA const xFirst = xLighting.m_xColourWithSun;
    xSun.m_xColour = Tolva_Vector_3(9.0f, 9.0f, 9.0f);
    // A brighter sun and a new place would both change a fresh result, so an unchanged red shows
    // that the first one was kept.
    xLighting.Update(0.0f, Tolva_Vector_3(50.0f, 0.0f, 0.0f), true, &xSun);
    EXPECT_EQ(xLighting.m_xColourWithSun.r, xFirst.r) << "never computed again";
}

TEST_F(PFXFrame, UnlitEffectsAreWhiteAndLitOnesTakeTheirLightingWhenSeen)
{
    Tolva_PFX_Effect* const pxUnlit = Tolva_PFX_System::GetEffect(Create());
    EXPECT_FALSE(pxUnlit->HasLighting());
    EXPECT_EQ(pxUnlit->GetLightingColour().r, 1.0f);
    EXPECT_EQ(pxUnlit->GetLightingColourWithoutSun().g, 1.0f);
    // Without lighting the harmonics are all zero, while the colours read as white.
    EXPECT_EQ(pxUnlit->GetLightingSH(true), Tolva_SphericalHarmonics_Order2_RGB());
    m_pxParticle->m_uFlags |= 1u; // lit
    Tolva_PFX_Effect* const pxLit = Tolva_PFX_System::GetEffect(Create());
    EXPECT_TRUE(pxLit->HasLighting());
    // Joining the lighting table is decided at creation. The first effect was made before the bit
    // was set, so only the second one counts.
    EXPECT_EQ(Tolva_PFX_System::GetTableCount(Tolva_PFX_System::TABLE_LIGHTING_UPDATE), 1u);
}

// The single light of an effect template with lights.
class PFXPhotons : public PFXFrame
{
protected:
    void SetUp() override
    {
        PFXFrame::SetUp();
        // The light system must be up before the effects of these tests ask it for lights.
        Tolva_Photon_System::Initialise();
        m_pxTemplate->m_uFlags = Tolva_PFX_Effect_Template::kuFlagLights;
        m_pxTemplate->m_xLightColourGraph.Initialise(2, Tolva_RGBA(1.0f, 0.5f, 0.0f, 1.0f), Tolva_RGBA(1.0f, 0.5f, 0.0f, 1.0f), 0.0f, 1.0f);
        // Lit for the first half of the life, out for the second.
        m_pxTemplate->m_xLightRadiusGraph.Initialise(3, 6.0f, 0.0f, 0.0f, 1.0f);
        m_pxTemplate->m_xLightRadiusGraph.SetNumDiscreteSamples(3);
        // The samples are written directly because a straight line from 6 to 0 would have 3 in the
        // middle. With 6, 0, 0 the radius runs out at half the life and does not return.
        float* const pf = m_pxTemplate->m_xLightRadiusGraph.GetDiscreteSamplesForEdit();
        pf[0] = 6.0f;
        pf[1] = 0.0f;
        pf[2] = 0.0f;
    }
    void TearDown() override
    {
        // The effects go first, as they hold lights that belong to the photon system.
        PFXFrame::TearDown();
        Tolva_Photon_System::Shutdown();
    }
};

TEST_F(PFXPhotons, AFailedLightIsSkippedAndTriedAgain)
{
    unsigned int const uHandle = Create(0xF, Tolva_Vector_3(3.0f, 0.0f, 0.0f));
    Tolva_PFX_Effect* const pxEffect = Tolva_PFX_System::GetEffect(uHandle);
    EXPECT_EQ(Tolva_PFX_System::GetTableCount(Tolva_PFX_System::TABLE_PHOTON_UPDATE), 1u);
    Tolva_Photon_System::UpdatePhotonBVH(); // frozen: no light can be made
    // Failing to make a light is not an end state: the answer stays true, so the effect keeps its
    // place in the table, and the slot holds null. Code that reads GetLights must expect null
    // entries.
    EXPECT_TRUE(pxEffect->UpdatePhotons());
    ASSERT_EQ(pxEffect->GetLights().size(), 1u);
    EXPECT_EQ(pxEffect->GetLights()[0], nullptr);
    // Ends the freeze, so the next update fills the same slot.
    Tolva_Photon_System::FinishedWithPhotonBVH();
    EXPECT_TRUE(pxEffect->UpdatePhotons());
    ASSERT_NE(pxEffect->GetLights()[0], nullptr);
    Tolva_Photon const& rxLight = *pxEffect->GetLights()[0];
    // At age 0 the radius graph is at its first sample, 6, and the light sits at the effect's
    // position.
    EXPECT_NEAR(rxLight.m_fRange, 6.0f, 1e-4f);
    EXPECT_EQ(rxLight.m_xPosition, Tolva_Vector_3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(rxLight.m_xColour, Tolva_Vector_3(1.0f, 0.5f, 0.0f));
}

TEST_F(PFXPhotons, ALightWhoseRadiusRanOutGoesUnlessTheTemplateLoops)
{
    for (bool bLooping : {false, true})
    {
        // Set before the effect is created in each round; the looping round differs in this one
        // bit.
        m_pxTemplate->m_uFlags = Tolva_PFX_Effect_Template::kuFlagLights | (bLooping ? Tolva_PFX_Effect_Template::kuFlagLooping : 0u);
        Tolva_PFX_Effect* const pxEffect = Tolva_PFX_System::GetEffect(Create());
        ASSERT_TRUE(pxEffect->UpdatePhotons());
        ASSERT_NE(pxEffect->GetLights()[0], nullptr);
        // A looping effect will come round to the lit first half again, so it keeps its light and
        // answers true. For the other this is the end: it drops its lights and answers false.
        pxEffect->SetAge(0.75f); // radius 0, no later positive point
        EXPECT_EQ(pxEffect->UpdatePhotons(), bLooping) << bLooping;
        EXPECT_EQ(pxEffect->GetLights().empty(), !bLooping) << bLooping;
        Tolva_PFX_System::ClearAllEffects();
    }
    // The system drops an effect that answers false from its photon table.
    m_pxTemplate->m_uFlags = Tolva_PFX_Effect_Template::kuFlagLights;
    Tolva_PFX_Effect* const pxEffect = Tolva_PFX_System::GetEffect(Create());
    pxEffect->SetAge(0.75f);
    // A frame of zero length, so the age stays at 0.75 while the system runs its photon updates.
    Tolva_PFX_TestFrame(0.0f);
    EXPECT_EQ(Tolva_PFX_System::GetTableCount(Tolva_PFX_System::TABLE_PHOTON_UPDATE), 0u);
}

TEST_F(PFXFrame, ASoundWhoseEventIsMissingStaysPendingAndSilent)
{
    // No event is registered under this hash. It goes into the template before Create, which is
    // when the effect joins the sound table.
    m_pxTemplate->m_uSoundEventHash = 0x5A5Au;
    Tolva_PFX_Effect* const pxEffect = Tolva_PFX_System::GetEffect(Create());
    EXPECT_EQ(Tolva_PFX_System::GetTableCount(Tolva_PFX_System::TABLE_SOUND_UPDATE), 1u);
    EXPECT_TRUE(pxEffect->IsSoundPending());
    Tolva_PFX_TestFrame(0.1f);
    Tolva_PFX_TestFrame(0.1f);
    EXPECT_TRUE(pxEffect->IsSoundPending()) << "tried again each frame";
    // -1 means that no sound is playing.
    EXPECT_EQ(pxEffect->GetSoundHandle(), -1);
    EXPECT_FALSE(Tolva_PFX_System::PlayOneShotSoundEvent(0x5A5Au, Tolva_Vector_3()));
    // Queuing answers true because the request was stored; the event is only looked up when a
    // frame takes it out, so the caller does not learn that it is missing. PlayOneShotSoundEvent
    // looks it up at once and can answer false.
    EXPECT_TRUE(Tolva_PFX_System::QueueOneShotSoundEvent(0x5A5Au, Tolva_Vector_3()));
    Tolva_PFX_TestFrame(0.1f); // taken and dropped without an event
}
// An effect's looping sound under an event limited to one instance, heard
// within 30 m of the listener at the origin.
class PFXSound : public PFXFrame
{
protected:
    void SetUp() override
    {
        PFXFrame::SetUp();
        // The event system plays through these fake voices. They are a member of the fixture, so
        // they last until TearDown has detached them.
        Tolva_Sound_Event_System::SetNeighbours(&m_xVoices);
        Tolva_Sound_Event_System::Initialise();
        Tolva_Audio_Listener* const pxListener = Tolva_Audio_System::GetListener(0);
        pxListener->SetActive(true);
        pxListener->SetPosition(Tolva_Vector_3());
        bool bExists = false;
        Tolva_Sound_Sample* const pxSample = Tolva_Sound_Event_Storage::CreateSample("PFX.Sound.Wave", bExists);
        pxSample->m_uWaveHash = Tolva_GetHashID("PFX.Sound.Wave");
        pxSample->m_bLooping = true;
        Tolva_Sound_Event* const pxEvent = Tolva_Sound_Event_Storage::CreateEvent("PFX.Sound.Loop", bExists, 0);
        pxEvent->m_xSounds = {pxSample};
        // One instance for everyone: with this limit and steal mode, a second effect is refused
        // while the first one plays.
        pxEvent->m_uMaxInstances = 1;
        pxEvent->m_iStealMode = 1;
        pxEvent->m_fOuterRadius = 30.0f;
        // With no fade-out there is no tail left playing after a stop, when another effect tries
        // for the instance.
        pxEvent->m_fFadeOutTime = 0.0f;
        m_pxTemplate->m_uSoundEventHash = pxEvent->GetHash();
    }
    void TearDown() override
    {
        // The effects stop their sounds as they go.
        PFXFrame::TearDown();
        // The event system stops before its voices are detached and before the storage that holds
        // the event and the sample goes.
        Tolva_Sound_Event_System::Shutdown();
        Tolva_Sound_Event_System::SetNeighbours(nullptr);
        Tolva_Audio_System::GetListener(0)->SetActive(false);
        Tolva_Sound_Event_Storage::Shutdown();
    }
    tolva_sound_event_test::FakeVoices m_xVoices;
};

TEST_F(PFXSound, AnEventAtItsInstanceLimitOrOutOfRangeIsTriedAgainEachFrame)
{
    Tolva_PFX_Effect* const pxFirst = Tolva_PFX_System::GetEffect(Create());
    Tolva_PFX_Effect* const pxSecond = Tolva_PFX_System::GetEffect(Create());
    // At 100 m it is beyond the event's outer radius of 30 m.
    Tolva_PFX_Effect* const pxFar = Tolva_PFX_System::GetEffect(Create(0xF, Tolva_Vector_3(100.0f, 0.0f, 0.0f)));
    Tolva_PFX_TestFrame(0.05f);
    EXPECT_GE(pxFirst->GetSoundHandle(), 0);
    // Pending means still trying to start, so it ends as soon as the sound plays, while the two
    // refused effects keep it set.
    EXPECT_FALSE(pxFirst->IsSoundPending());
    EXPECT_EQ(pxSecond->GetSoundHandle(), -1) << "the event's one instance is taken";
    EXPECT_TRUE(pxSecond->IsSoundPending());
    EXPECT_EQ(pxFar->GetSoundHandle(), -1) << "out of range";
    EXPECT_TRUE(pxFar->IsSoundPending());
    // The first goes quiet: the second takes the instance at its next try.
    pxFirst->Stop(true);
    EXPECT_EQ(pxFirst->GetSoundHandle(), -1);
    Tolva_PFX_TestFrame(0.05f);
    EXPECT_GE(pxSecond->GetSoundHandle(), 0);
    EXPECT_FALSE(pxSecond->IsSoundPending());
}
} // namespace tolva_pfx_system_frame_test
