/*
 * Runs Tolva_PFX_Particle_Source through release, presimulation, recycling, culling and drawing,
 * first on its own and then inside effects made by Tolva_PFX_System. The fixture registers one
 * source template and one particle template under fixed hashes; a test changes those templates,
 * builds a source with Make and calls Update, which advances it by the frame time set on the
 * effect. Results are read from the particle array and from the render queues, the vertex buffer
 * or the photons. Cameras, graphics options, the random generator and the resource sets are global
 * state, so the order of set-up and restoring matters throughout.
 */
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Particle_Source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Flags.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_RenderQueue.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"
#include "Tests/Tolva/Independent/SpecialFX/PFX/Tolva_PFX_TestFrame.h"

namespace tolva_pfx_particle_source_test
{
namespace SF = Tolva_PFX_SourceFlags;
namespace PF = Tolva_PFX_ParticleFlags;
// Keys into the template resource sets. The first two are registered for every test of the
// fixture, the third only by the test that needs a dependent source.
constexpr uint32_t kuSource = 0x51u;
constexpr uint32_t kuParticle = 0x52u;
constexpr uint32_t kuSpawnSource = 0x53u;

// The template pointers stay usable after registration, and the tests alter the templates through
// them before building the source that reads them. Sources from Make are locals of the test body,
// so they are gone before TearDown shuts the systems down.
class PFXParticleSource : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // One camera at its defaults, whatever an earlier test left.
        Tolva_Camera::Test_Reset();
        // The resource system comes up before the particle system and goes down after it, and the
        // templates can be added only once both are running.
        Tolva_Resource_System::Initialise();
        Tolva_PFX_System::Initialise();
        // Random choices such as the skin of a particle repeat from run to run because each test
        // starts from the same seed.
        Tolva_Random::s_xSharedGenerator.Seed(11u, 12u);
        m_pxSource = AddSource(kuSource);
        m_pxParticle = new Tolva_PFX_Particle_Template;
        m_pxParticle->m_fLifetime = 1.0f;
        Tolva_PFX_ParticleTemplateStorage::GetResourceSet().AddResource(kuParticle, m_pxParticle);
        m_xEffect.Start();
        // A frame of 0.25 s at the default rate of 10 owes 2.5 particles: two are released and
        // half a one is carried over.
        m_xEffect.Test_SetFrame(0.25f, Tolva_Vector_3());
    }
    void TearDown() override
    {
        Tolva_PFX_System::Shutdown();
        Tolva_Resource_System::Shutdown();
    }
    // Registers a source template whose graphs have equal end values, so the rate, probability and
    // strength do not change with the age of the source. A lifetime of 100 s keeps the source from
    // running out during a test.
    static Tolva_PFX_Source_Template* AddSource(uint32_t uHash)
    {
        auto* px = new Tolva_PFX_Source_Template;
        // Every source template shares the one particle template, so a change through m_pxParticle
        // reaches all of them.
        px->m_uParticleTemplateHash = kuParticle;
        px->m_uFlags = 0;
        px->m_fReleaseRateScale = 1.0f;
        px->m_fSourceLifetime = 100.0f;
        px->m_xReleaseProbabilityGraph.Initialise(2, 1.0f, 1.0f, 0.0f, 1.0f);
        px->m_xReleaseRateGraph.Initialise(2, 10.0f, 10.0f, 0.0f, 1.0f);
        px->m_xAccelerationStrengthGraph.Initialise(2, 1.0f, 1.0f, 0.0f, 1.0f);
        Tolva_PFX_SourceTemplateStorage::GetResourceSet().AddResource(uHash, px);
        return px;
    }
    std::unique_ptr<Tolva_PFX_Particle_Source> Make(uint32_t uHash = kuSource)
    {
        return std::make_unique<Tolva_PFX_Particle_Source>(&m_xEffect, Tolva_Vector_3(), Tolva_Matrix_3x3(), uHash, Tolva_PFX_Volume());
    }

    Tolva_PFX_Effect m_xEffect;
    Tolva_PFX_Source_Template* m_pxSource = nullptr;
    Tolva_PFX_Particle_Template* m_pxParticle = nullptr;
};

TEST_F(PFXParticleSource, MissingTemplatesAndALifetimeOfZeroReleaseNothing)
{
    auto pxMissing = Make(0xBADu);
    EXPECT_FALSE(pxMissing->Update(true, nullptr));
    EXPECT_EQ(pxMissing->GetFlags() & Tolva_PFX_Particle_Source::kucInRange, 0);
    // Source age is kept as a fraction of this lifetime, and zero allows no such fraction. The
    // source must then release nothing, although its rate is still 10.
    m_pxSource->m_fSourceLifetime = 0.0f;
    auto pxSource = Make();
    EXPECT_FALSE(pxSource->Update(true, nullptr));
    EXPECT_EQ(pxSource->GetCount(), 0u);
    EXPECT_FALSE(pxMissing->IsRunning());
}

// Rate 10, dt 0.25, 0.3 owed before the frame: 2.8, two particles 0.18 s and
// 0.08 s old, 0.8 left (their ages with a lifetime of 1 s show the offsets).
TEST_F(PFXParticleSource, TheAccumulatorOffsetsEarlierParticlesMoreAndKeepsTheFraction)
{
    for (bool bNewestFirst : {false, true})
    {
        m_pxParticle->m_uFlags = bNewestFirst ? PF::kuNewestFirst : 0u;
        auto pxSource = Make();
        pxSource->SetAccumulator(0.3f);
        EXPECT_TRUE(pxSource->Update(true, nullptr));
        ASSERT_EQ(pxSource->GetCount(), 2u);
        EXPECT_NEAR(pxSource->GetAccumulator(), 0.8f, 1e-5f);
        // The flag turns round the order in the array and not the ages: the particle released
        // first sits at index 0 normally and at index 1 with newest first.
        float const fFirstAge = pxSource->GetParticles()[bNewestFirst ? 1 : 0].m_fAge;
        float const fSecondAge = pxSource->GetParticles()[bNewestFirst ? 0 : 1].m_fAge;
        // Each age is what is still owed after that release divided by the rate: (2.8 - 1) / 10 =
        // 0.18 and (2.8 - 2) / 10 = 0.08.
        EXPECT_NEAR(fFirstAge, 0.18f, 1e-5f);
        EXPECT_NEAR(fSecondAge, 0.08f, 1e-5f);
    }
}

TEST_F(PFXParticleSource, MaximumThirtyTwoHoldsTwentyFiveAndABurstFiresOnceUntilRestart)
{
    m_pxSource->m_uMaxParticles = 32;
    m_pxSource->m_uFlags = SF::kuBurst;
    // Three frames of 0.25 s are a small part of 50 s, so no particle dies of age and the counts
    // change only through the burst and RemoveParticle.
    m_pxParticle->m_fLifetime = 50.0f;
    auto pxSource = Make();
    EXPECT_EQ(pxSource->GetParticleLimit(), 25u);
    pxSource->Update(true, nullptr);
    EXPECT_EQ(pxSource->GetCount(), 25u);
    EXPECT_EQ(pxSource->GetCapacity(), 25u);
    // Makes room for one particle. Without the gap, a count that does not grow could just as well
    // mean that the source is full.
    pxSource->RemoveParticle(3);
    pxSource->Update(true, nullptr);
    EXPECT_EQ(pxSource->GetCount(), 24u) << "the burst is spent";
    pxSource->Restart();
    pxSource->Update(true, nullptr);
    EXPECT_EQ(pxSource->GetCount(), 25u);
    EXPECT_FALSE(pxSource->CreateParticle(0.0f, false)) << "full";
}

// A rate from data that a float accumulator cannot count down: the source
// fills, the rest is dropped, and the frame ends.
TEST_F(PFXParticleSource, ARateWithoutBoundFillsTheSourceAndDropsTheRest)
{
    struct Case
    {
        // A rate of 4e8 owes 1e8 particles after 0.25 s. Floats of that size are 8 apart, so
        // taking off 1 changes nothing, and the same holds for 1e30 and infinity. A loop that
        // waits for the accumulator to fall below 1 would not end.
        float m_fRate, m_fOwed;
    };
    Case const axCases[] = {{1e30f, 0.0f}, {4e8f, 0.0f}, {10.0f, std::numeric_limits<float>::infinity()}};
    // Long lives: no particle is older than its lifetime.
    m_pxParticle->m_fLifetime = 50.0f;
    for (Case const& rxCase : axCases)
    {
        float const fRate = rxCase.m_fRate;
        m_pxSource->m_xReleaseRateGraph.Initialise(2, fRate, fRate, 0.0f, 1.0f);
        auto pxSource = Make();
        pxSource->SetAccumulator(rxCase.m_fOwed);
        pxSource->Update(true, nullptr);
        EXPECT_EQ(pxSource->GetCount(), 25u) << fRate;
        // The two bounds also rule out NaN, which fails both comparisons, so the next frame starts
        // from a usable fraction.
        EXPECT_GE(pxSource->GetAccumulator(), 0.0f);
        EXPECT_LT(pxSource->GetAccumulator(), 1.0f);
        pxSource->Generate(0.0f, 1.0f);
        EXPECT_EQ(pxSource->GetCount(), 25u);
    }
}

TEST_F(PFXParticleSource, PresimulationIsOneStepOrCappedSteps)
{
    m_pxSource->m_uFlags = SF::kuGravity;
    m_pxSource->m_xGravity = Tolva_Vector_3(0.0f, -10.0f, 0.0f);
    m_pxParticle->m_fLifetime = 2.0f;
    auto pxSource = Make();
    // The 0.5 s is how long ago the particle was released, and it is simulated at once inside
    // CreateParticle. The age of 0.25 below is 0.5 s of a 2 s lifetime.
    ASSERT_TRUE(pxSource->CreateParticle(0.5f, false));
    // One step of 0.5 s: v = -5, moved by the mean of the old and new velocity.
    Tolva_PFX_Particle const& rx = pxSource->GetParticles()[0];
    EXPECT_NEAR(rx.m_xVelocity.y, -5.0f, 1e-5f);
    EXPECT_NEAR(rx.m_xPosition.y, -1.25f, 1e-5f);
    EXPECT_NEAR(rx.m_fAge, 0.25f, 1e-6f);

    // Steps from data are capped: 2^32 - 1 steps run as 64 do.
    Tolva_Vector_3 axEnd[2];
    uint32_t const auSteps[2] = {0xFFFFFFFFu, 64u};
    for (int i = 0; i < 2; ++i)
    {
        m_pxSource->m_uPresimulationSteps = auSteps[i];
        // The same seed before each of the two sources lets the end positions be compared exactly
        // and not within a tolerance.
        Tolva_Random::s_xSharedGenerator.Seed(3u, 4u);
        auto pxCapped = Make();
        ASSERT_TRUE(pxCapped->CreateParticle(1.5f, false));
        axEnd[i] = pxCapped->GetParticles()[0].m_xPosition;
    }
    EXPECT_EQ(axEnd[0], axEnd[1]);
    // 64 steps of gravity come close to the exact fall of 10 x 1.5^2 / 2.
    EXPECT_NEAR(axEnd[1].y, -11.25f, 1e-3f);
}

TEST_F(PFXParticleSource, StaticParticlesOfAStoppingEffectRecycleOnlyWithRandomLifetime)
{
    struct Case
    {
        // One particle 0.5 s old gets a frame of 0.6 s and passes its lifetime of 1 s. A static
        // one starts again at age 0, but once the effect is stopping it does so only with a random
        // lifetime. One that is not static is removed in any case.
        uint32_t m_uFlags;
        bool m_bStopping;
        uint32_t m_uCountAfter;
    };
    Case const axCases[] = {{PF::kuStatic, false, 1}, {PF::kuStatic, true, 0}, {PF::kuStatic | PF::kuRandomLifetime, true, 1}, {0, false, 0}};
    for (Case const& rxCase : axCases)
    {
        m_pxParticle->m_uFlags = rxCase.m_uFlags;
        // With no releases, the count after the update tells only what became of the particle
        // created by hand.
        m_pxSource->m_xReleaseRateGraph.Initialise(2, 0.0f, 0.0f, 0.0f, 1.0f);
        // Stop changes the state of the effect, so every case gets its own. The source keeps a
        // pointer to it and is declared later, which means it is destroyed first.
        Tolva_PFX_Effect xEffect;
        xEffect.Start();
        xEffect.Test_SetFrame(0.6f, Tolva_Vector_3());
        Tolva_PFX_Particle_Source xSource(&xEffect, Tolva_Vector_3(), Tolva_Matrix_3x3(), kuSource, Tolva_PFX_Volume());
        ASSERT_TRUE(xSource.CreateParticle(0.5f, false));
        if (rxCase.m_bStopping)
            xEffect.Stop(false);
        xSource.Update(true, nullptr);
        EXPECT_EQ(xSource.GetCount(), rxCase.m_uCountAfter) << rxCase.m_uFlags << " " << rxCase.m_bStopping;
        if (xSource.GetCount())
            EXPECT_EQ(xSource.GetParticles()[0].m_fAge, 0.0f);
    }
}

TEST_F(PFXParticleSource, MeshSkinsKeepTheArraySortedBySkin)
{
    m_pxParticle->m_uMeshFlags = Tolva_PFX_Particle_Template::kuMeshFlagMeshes;
    m_pxParticle->m_xSkins = {{0xA, 0, 1}, {0xB, 1, 1}};
    m_pxParticle->m_fLifetime = 50.0f;
    m_pxSource->m_xReleaseRateGraph.Initialise(2, 80.0f, 80.0f, 0.0f, 1.0f);
    // The lookup is built from the skins of the registered templates, so it has to follow the
    // change to m_xSkins and come before the source is made.
    Tolva_PFX_System::BuildSkinIndexLookup();
    Tolva_PFX_RenderMeshQueue& rxQueue = Tolva_PFX_System::GetRenderMeshQueue(false);
    ASSERT_EQ(rxQueue.GetNumSkins(), 2u);
    rxQueue.SetInstanceTemplateForSkin(0, 3);
    rxQueue.SetInstanceTemplateForSkin(1, 4);
    auto pxSource = Make();
    EXPECT_FALSE(pxSource->Update(true, nullptr)) << "meshes draw no quads";
    // One run per skin: A's particles first, then B's.
    ASSERT_EQ(rxQueue.GetCount(), 2u);
    EXPECT_EQ(rxQueue.GetEntry(0).m_usFirstParticle, 0u);
    EXPECT_EQ(rxQueue.GetEntry(0).m_usNumParticles + rxQueue.GetEntry(1).m_usNumParticles, 20u);
    // Both entries point into the one particle array, so the second run has to begin where the
    // first ends. This works only while the array is sorted by skin.
    EXPECT_EQ(rxQueue.GetEntry(1).m_usFirstParticle, rxQueue.GetEntry(0).m_usNumParticles);
    uint32_t uSlot = 0;
    rxQueue.Render(uSlot, Tolva_PFX_MeshQueueHooks());
    // The second run starts on an even slot. With 7 and 13 particles it begins at 8 and ends at
    // 21; with 8 and 12 no slot is skipped and the end is 20.
    EXPECT_EQ(uSlot, 20u + (rxQueue.GetEntry(0).m_usNumParticles & 1u));
    ASSERT_EQ(pxSource->GetCount(), 20u);
    ASSERT_NE(pxSource->GetExtendedParticles(), nullptr);
    uint32_t auSeen[2] = {};
    for (uint32_t u = 0; u < pxSource->GetCount(); ++u)
    {
        uint8_t const ucSkin = pxSource->GetExtendedParticles()[u].m_ucLocalSkinIndex;
        ++auSeen[ucSkin];
        if (u > 0)
            EXPECT_LE(pxSource->GetExtendedParticles()[u - 1].m_ucLocalSkinIndex, ucSkin);
    }
    // Both skins must turn up, because an array with a single skin would pass the order check
    // above without showing anything.
    EXPECT_GT(auSeen[0], 0u);
    EXPECT_GT(auSeen[1], 0u);
}

TEST_F(PFXParticleSource, AnEmptySpawnSourceCancelsTheDependentParticle)
{
    Tolva_PFX_Source_Template* pxDependent = AddSource(kuSpawnSource);
    // The index counts the sources of the effect, and pxSpawn is the first one added, so 0 refers
    // to it.
    pxDependent->m_iSpawnSourceIndex = 0;
    auto pxSpawn = Make();
    ASSERT_TRUE(m_xEffect.Test_AddSource(pxSpawn.get()));
    auto pxSource = Make(kuSpawnSource);
    // The spawn source has no particle to take a position from, so the new particle is given up
    // and not placed at some default point. One particle in pxSpawn is enough for the same call to
    // succeed below.
    EXPECT_FALSE(pxSource->CreateParticle(0.0f, false));
    Tolva_Vector_3 xOut;
    EXPECT_FALSE(pxSpawn->GetRandomSpawnPosition(xOut, 0.0f));
    ASSERT_TRUE(pxSpawn->CreateParticle(0.0f, false));
    EXPECT_TRUE(pxSource->CreateParticle(0.0f, false));
}

TEST_F(PFXParticleSource, TheRandomTurnIsAboutYThenXThenZ)
{
    float const fX = 0.3f, fY = -0.7f, fZ = 1.1f;
    // Rotations about different axes do not commute, so three different angles make a wrong order
    // or a wrong sign show up in the product.
    Tolva_Matrix_3x3 const xRx(1, 0, 0, 0, std::cos(fX), -std::sin(fX), 0, std::sin(fX), std::cos(fX));
    Tolva_Matrix_3x3 const xRy(std::cos(fY), 0, std::sin(fY), 0, 1, 0, -std::sin(fY), 0, std::cos(fY));
    Tolva_Matrix_3x3 const xRz(std::cos(fZ), -std::sin(fZ), 0, std::sin(fZ), std::cos(fZ), 0, 0, 0, 1);
    Tolva_Matrix_3x3 const xExpected = xRy * xRx * xRz;
    Tolva_Matrix_3x3 const xTurn = Tolva_PFX_Particle_Source::MakeRandomTurn(fX, fY, fZ);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(xTurn[i], xExpected[i], 1e-6f) << i;
    // A template with a range turns the orientation; one without does not.
    m_pxSource->m_xRandomOrientationRange = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    auto pxTurned = Make();
    // The source was made with a default matrix, so its orientation is the random turn alone. For
    // a turn about y the first element is the cosine, which is 1 only without a turn.
    EXPECT_EQ(pxTurned->GetOrientation()[0], pxTurned->GetRandomTurn()[0]);
    EXPECT_NE(pxTurned->GetRandomTurn()[0], 1.0f);
}

TEST_F(PFXParticleSource, MovingTheSourceCarriesParticlesWhenAsked)
{
    auto pxSource = Make();
    ASSERT_TRUE(pxSource->CreateParticle(0.0f, false));
    pxSource->SetPosAndOri(Tolva_Vector_3(1.0f, 0.0f, 0.0f), nullptr, false);
    EXPECT_EQ(pxSource->GetParticles()[0].m_xPosition, Tolva_Vector_3());
    // Particles are moved by the step of the source, from x = 1 to x = 3, and not to its new
    // position, hence 2.
    pxSource->SetPosAndOri(Tolva_Vector_3(3.0f, 0.0f, 0.0f), nullptr, true);
    EXPECT_EQ(pxSource->GetParticles()[0].m_xPosition, Tolva_Vector_3(2.0f, 0.0f, 0.0f));
    // SetAge takes seconds and GetAge returns the fraction of the lifetime: 50 of 100 s is 0.5.
    pxSource->SetAge(50.0f);
    EXPECT_EQ(pxSource->GetAge(), 0.5f);
}
} // namespace tolva_pfx_particle_source_test

namespace tolva_pfx_particle_source_test
{
// An effect runs the particle sources of its records, and a stopping effect
// lives until their particles are gone.
TEST_F(PFXParticleSource, AnEffectRunsItsSourcesAndFinishesWhenTheyAreEmpty)
{
    auto* pxTemplate = new Tolva_PFX_Effect_Template;
    pxTemplate->m_fDuration = 100.0f;
    pxTemplate->m_xSources.resize(2);
    pxTemplate->m_xSources[0].m_uTemplateHash = kuSource;
    pxTemplate->m_xSources[0].m_xPosition = Tolva_Vector_3(0.0f, 2.0f, 0.0f);
    // No template is registered under this hash. The record still gets its source object, so the
    // indices of sources and records stay in step.
    pxTemplate->m_xSources[1].m_uTemplateHash = 0x77u;
    pxTemplate->m_xSources[1].m_bTrailSource = true;
    Tolva_PFX_EffectTemplateStorage::GetResourceSet().AddResource(0xE1u, pxTemplate);
    unsigned int const uHandle =
        Tolva_PFX_System::CreateEffect(Tolva_Vector_3(5.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(), 0xE1u, nullptr, 0xF, 7, nullptr);
    Tolva_PFX_Effect* pxEffect = Tolva_PFX_System::GetEffect(uHandle);
    ASSERT_NE(pxEffect, nullptr);
    EXPECT_NE(pxEffect->GetSource(0), nullptr);
    ASSERT_NE(pxEffect->GetSource(1), nullptr) << "a trail record gets a trail source";
    EXPECT_FALSE(pxEffect->GetSource(1)->IsRunning()) << "its template is missing: inert";
    Tolva_PFX_TestFrame(0.25f);
    Tolva_Vector_3 xFirst;
    EXPECT_EQ(pxEffect->GetParticleCount(&xFirst), 2u) << "10 a second for 0.25 s";
    // The place of the effect (5, 0, 0) plus the offset of the record (0, 2, 0).
    EXPECT_EQ(xFirst, Tolva_Vector_3(5.0f, 2.0f, 0.0f));
    // The source with quads waits in the world queue until the particles are drawn.
    EXPECT_EQ(Tolva_PFX_System::GetRenderQueue(Tolva_PFX_RenderData::kuWorld).GetCount(), 1u);
    EXPECT_EQ(Tolva_PFX_System::GetRenderQueue(Tolva_PFX_RenderData::kuWorld).GetEntry(0).m_pxSource, pxEffect->GetSource(0));
    Tolva_PFX_System::Render(Tolva_PFX_RenderData::kuWorld);
    EXPECT_EQ(Tolva_PFX_System::GetRenderQueue(Tolva_PFX_RenderData::kuWorld).GetCount(), 0u);
    // A frame whose particles were never drawn leaves nothing queued for the next one.
    Tolva_PFX_TestFrame(0.0f);
    // The second undrawn frame in a row. Steps of zero release nothing, and a queue that kept old
    // entries would hold two here.
    Tolva_PFX_TestFrame(0.0f);
    EXPECT_EQ(Tolva_PFX_System::GetRenderQueue(Tolva_PFX_RenderData::kuWorld).GetCount(), 1u);
    Tolva_PFX_System::Render(Tolva_PFX_RenderData::kuWorld);
    pxEffect->Stop(false);
    Tolva_PFX_TestFrame(0.25f);
    EXPECT_EQ(pxEffect->GetState(), Tolva_PFX_Effect::STATE_STOPPING);
    // The bound of eight frames is 2 s, twice the particle lifetime, so an effect that fails to
    // finish fails the checks below and does not hang the run.
    for (int i = 0; i < 8 && pxEffect->GetState() == Tolva_PFX_Effect::STATE_STOPPING; ++i)
        Tolva_PFX_TestFrame(0.25f);
    EXPECT_EQ(pxEffect->GetParticleCount(nullptr), 0u);
    EXPECT_EQ(pxEffect->GetState(), Tolva_PFX_Effect::STATE_DEAD);
}
} // namespace tolva_pfx_particle_source_test

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"

namespace tolva_pfx_particle_source_test
{
// Far cull 50 m; the one active camera on the z axis; the LOD multiplier scales distances up.
TEST_F(PFXParticleSource, DistanceCullingReleasesOnlyInRange)
{
    // The cameras are global, so all are saved and switched off, which leaves slot 0 as the only
    // one that distance is measured from.
    Tolva_CameraData axSaved[Tolva_Camera::kuMaxCameras];
    for (unsigned int u = 0; u < Tolva_Camera::kuMaxCameras; ++u)
    {
        axSaved[u] = Tolva_Camera::GetCameraStorage(u);
        Tolva_Camera::GetCameraStorage(u).m_bActive = false;
    }
    float const fSavedLOD = Tolva_GraphicsOptions::s_xCurrentOptions.m_fLODMultiplier;
    m_pxParticle->m_uFlags = PF::kuDistanceCull;
    m_pxParticle->m_fFarCullDistance = 50.0f;
    struct Case
    {
        // With no volume, 40 m is inside the limit of 50 and 60 m is not, while a multiplier of
        // 0.5 makes 40 m count as too far. With a volume the distance runs to its surface: 60 - 15
        // = 45 m, so the source releases.
        float m_fCameraZ, m_fLOD;
        int32_t m_iVolume;
        bool m_bReleases;
    };
    Case const axCases[] = {
        {40.0f, 1.0f, Tolva_PFX_Volume::TYPE_NONE, true},  {60.0f, 1.0f, Tolva_PFX_Volume::TYPE_NONE, false},
        {40.0f, 0.5f, Tolva_PFX_Volume::TYPE_NONE, false}, {60.0f, 1.0f, Tolva_PFX_Volume::TYPE_BOX, true},
        {60.0f, 1.0f, Tolva_PFX_Volume::TYPE_SPHERE, true},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_CameraData& rxCamera = Tolva_Camera::GetCameraStorage(0);
        rxCamera.m_bActive = true;
        rxCamera.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, rxCase.m_fCameraZ);
        rxCamera.m_fZoomFactor = 1.0f;
        Tolva_GraphicsOptions::s_xCurrentOptions.m_fLODMultiplier = rxCase.m_fLOD;
        // A box reaching to z = 15, or a sphere of radius 15.
        Tolva_PFX_Volume xVolume;
        xVolume.m_iType = rxCase.m_iVolume;
        float const afBox[6] = {-1.0f, 1.0f, -1.0f, 1.0f, -15.0f, 15.0f};
        // The box uses all six values as pairs of bounds, the sphere only the first as its radius.
        // TYPE_NONE also gets the 15, and its case at 60 m shows that the value is then ignored.
        for (int i = 0; i < 6; ++i)
            xVolume.m_afShape[i] = rxCase.m_iVolume == Tolva_PFX_Volume::TYPE_BOX ? afBox[i] : (i == 0 ? 15.0f : 0.0f);
        Tolva_PFX_Particle_Source xSource(&m_xEffect, Tolva_Vector_3(), Tolva_Matrix_3x3(), kuSource, xVolume);
        xSource.Update(true, nullptr);
        EXPECT_EQ(xSource.GetCount() > 0, rxCase.m_bReleases) << rxCase.m_fCameraZ << " " << rxCase.m_fLOD << " " << rxCase.m_iVolume;
    }
    // The checks in the loop are EXPECT and do not leave the function, so the global options and
    // cameras are put back even after a failure.
    Tolva_GraphicsOptions::s_xCurrentOptions.m_fLODMultiplier = fSavedLOD;
    for (unsigned int u = 0; u < Tolva_Camera::kuMaxCameras; ++u)
        Tolva_Camera::GetCameraStorage(u) = axSaved[u];
}
} // namespace tolva_pfx_particle_source_test

namespace tolva_pfx_particle_source_test
{
// With the frame's buffer mapped, a source writes one quad per particle for
// the active camera, its look from the template's graphs.
TEST_F(PFXParticleSource, QuadsAreWrittenWhileTheBufferIsMapped)
{
    Tolva_CameraData axSaved[Tolva_Camera::kuMaxCameras];
    for (unsigned int u = 0; u < Tolva_Camera::kuMaxCameras; ++u)
    {
        axSaved[u] = Tolva_Camera::GetCameraStorage(u);
        // One active camera means one quad per particle, which the vertex count below depends on.
        Tolva_Camera::GetCameraStorage(u).m_bActive = u == 0;
    }
    m_pxParticle->m_xColourGraph.Initialise(2, Tolva_RGBA(1.0f, 0.5f, 0.25f, 0.5f), Tolva_RGBA(1.0f, 0.5f, 0.25f, 0.5f), 0.0f, 1.0f);
    m_pxParticle->m_xSizeGraph.Initialise(2, Tolva_Vector_2(2.0f, 3.0f), Tolva_Vector_2(2.0f, 3.0f), 0.0f, 1.0f);
    auto pxSource = Make();
    pxSource->Update(true, nullptr);
    EXPECT_EQ(pxSource->GetRenderVertexOffset(), -1) << "not mapped";
    // The source writes straight into this memory, so it has room for the full vertex limit and
    // has to outlive the mapping, which ends with Unmap.
    std::vector<Tolva_PFX_Vertex> xBuffer(Tolva_PFX_RenderData::kuMaxVertices);
    Tolva_PFX_RenderData::Map(xBuffer.data());
    EXPECT_TRUE(pxSource->Update(true, nullptr));
    uint32_t const uCount = pxSource->GetCount();
    ASSERT_GT(uCount, 0u);
    EXPECT_EQ(pxSource->GetRenderVertexOffset(), 0);
    // Four vertices for each quad, counted from offset 0 because this source is the first to write
    // after Map.
    EXPECT_EQ(Tolva_PFX_RenderData::GetCurrentVertex(), 4u * uCount);
    EXPECT_EQ(pxSource->GetParticles()[0].m_afColour[1], 0.5f);
    EXPECT_EQ(pxSource->GetParticles()[0].m_afSize[1], 3.0f);
    Tolva_PFX_RenderData::Unmap();
    for (unsigned int u = 0; u < Tolva_Camera::kuMaxCameras; ++u)
        Tolva_Camera::GetCameraStorage(u) = axSaved[u];
}
} // namespace tolva_pfx_particle_source_test

#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"

namespace tolva_pfx_particle_source_test
{
TEST_F(PFXParticleSource, EachParticleLightsAPhotonFromTheEffectsLightGraphs)
{
    // The fixture does not start the photon system, so this test brings it up before any photon is
    // made and shuts it down at the end.
    Tolva_Photon_System::Initialise();
    auto* pxTemplate = new Tolva_PFX_Effect_Template;
    pxTemplate->m_xSources.resize(1);
    pxTemplate->m_xSources[0].m_uTemplateHash = kuSource;
    pxTemplate->m_xLightColourGraph.Initialise(2, Tolva_RGBA(1.0f, 0.5f, 0.0f, 1.0f), Tolva_RGBA(1.0f, 0.5f, 0.0f, 1.0f), 0.0f, 1.0f);
    pxTemplate->m_xLightRadiusGraph.Initialise(2, 6.0f, 6.0f, 0.0f, 1.0f);
    // At 1 the full brightness reaches out to the whole radius and leaves no width for the
    // falloff. A scale found by dividing by that width would be infinite, which the isfinite check
    // below guards against.
    pxTemplate->m_fLightFullBrightnessFraction = 1.0f;
    pxTemplate->m_uFlags = 1u << 14;
    Tolva_PFX_EffectTemplateStorage::GetResourceSet().AddResource(0xE2u, pxTemplate);
    unsigned int const uHandle =
        Tolva_PFX_System::CreateEffect(Tolva_Vector_3(), Tolva_Matrix_3x3(), 0xE2u, nullptr, 0xF, 7, nullptr);
    Tolva_PFX_Effect* pxEffect = Tolva_PFX_System::GetEffect(uHandle);
    ASSERT_NE(pxEffect, nullptr);
    Tolva_PFX_TestFrame(0.25f);
    // The cast is not checked at run time. It holds because this record is not marked as a trail
    // source.
    auto const* pxSource = static_cast<Tolva_PFX_Particle_Source const*>(pxEffect->GetSource(0));
    ASSERT_EQ(pxSource->GetCount(), 2u);

    std::vector<Tolva_Photon*> xPhotons;
    uint32_t uIndex = 0;
    // Starts from an empty vector: a photon is added for each particle, in the order of the
    // particle array, and the index moves on by one each time.
    pxSource->UpdatePhotons(xPhotons, uIndex);
    ASSERT_EQ(xPhotons.size(), 2u);
    EXPECT_EQ(uIndex, 2u);
    for (uint32_t u = 0; u < 2; ++u)
    {
        ASSERT_NE(xPhotons[u], nullptr);
        EXPECT_EQ(xPhotons[u]->m_xColour, Tolva_Vector_3(1.0f, 0.5f, 0.0f));
        EXPECT_NEAR(xPhotons[u]->m_fRange, 6.0f, 1e-4f);
        EXPECT_EQ(xPhotons[u]->m_fNearDistance, 0.0f);
        EXPECT_EQ(xPhotons[u]->m_xPosition, pxSource->GetParticles()[u].m_xPosition);
        EXPECT_TRUE(xPhotons[u]->m_bFarFadeEnabled);
        EXPECT_FALSE(xPhotons[u]->m_bNearFadeEnabled);
        EXPECT_TRUE(std::isfinite(xPhotons[u]->m_fFalloffScale)) << "a full-brightness fraction of 1";
    }
    // An empty slot is skipped without using up the index.
    std::vector<Tolva_Photon*> xEmpty{nullptr};
    uint32_t uEmptyIndex = 0;
    pxSource->UpdatePhotons(xEmpty, uEmptyIndex);
    EXPECT_EQ(uEmptyIndex, 0u);
    EXPECT_EQ(xEmpty.size(), 1u);
    // The vector holds plain pointers, so the photons are handed back one by one while their
    // system is still running.
    for (Tolva_Photon* px : xPhotons)
        Tolva_Photon_System::DestroyPhoton(px);
    Tolva_Photon_System::Shutdown();
}
} // namespace tolva_pfx_particle_source_test
