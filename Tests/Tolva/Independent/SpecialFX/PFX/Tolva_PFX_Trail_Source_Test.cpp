/*
 * Tests trail sources on their own, driven by a particle source, and inside whole effects made by
 * the particle system. The three fixtures build on each other: the first starts the systems and
 * registers a trail template, the second adds a particle source and its particle, and the third
 * adds an effect template and a vertex buffer to draw into. Templates go into the resource storage
 * under fixed keys, while the fixtures keep raw pointers so that a test can change a template
 * before or after a source is built on it. Time moves in steps of 0.25 seconds, which the expected
 * ages and element counts rely on.
 */
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Trail_Source.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Flags.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_RenderData.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

namespace tolva_pfx_trail_source_test
{
namespace TF = Tolva_PFX_TrailFlags;
// Keys the fixtures and tests register their templates under. 0xBAD, used further down, is never
// registered and so stands for a missing template.
constexpr uint32_t kuTrail = 0x71u;
constexpr uint32_t kuSource = 0x72u;
constexpr uint32_t kuParticle = 0x73u;
constexpr uint32_t kuEffect = 0x74u;

class PFXTrailSource : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The systems must be up before a template is added to the storage, and derived fixtures
        // rely on that by calling this SetUp first.
        Tolva_Resource_System::Initialise();
        Tolva_PFX_System::Initialise();
        // A fixed seed makes draws from the shared generator repeat from run to run.
        Tolva_Random::s_xSharedGenerator.Seed(5u, 6u);
        m_pxTrail = new Tolva_PFX_Trail_Template;
        m_pxTrail->m_fLifetime = 1.0f;
        // Four elements a second is one every 0.25 seconds, the same as the frame step set below,
        // so one update of a moved source adds one element.
        m_pxTrail->m_fElementRate = 4.0f;
        // Equal limits take the chance out of the length; the random length test spreads them
        // again.
        m_pxTrail->m_fMinimumLength = m_pxTrail->m_fMaximumLength = 10.0f;
        // A constant width of 2 reaches 1 to each side of the trail, which is the margin expected
        // in the bounding box test.
        m_pxTrail->m_xWidthGraph.Initialise(2, 2.0f, 2.0f, 0.0f, 1.0f);
        Tolva_PFX_TrailTemplateStorage::GetResourceSet().AddResource(kuTrail, m_pxTrail);
        m_xEffect.Start();
        m_xEffect.Test_SetFrame(0.25f, Tolva_Vector_3());
    }
    // Shuts down in the reverse order of SetUp. Sources made in a test body are already gone by
    // now, while m_xEffect, being a member, is destroyed only after this has run.
    void TearDown() override
    {
        Tolva_PFX_System::Shutdown();
        Tolva_Resource_System::Shutdown();
    }
    std::unique_ptr<Tolva_PFX_Trail_Source> Make(Tolva_Vector_3 const& rxPosition = Tolva_Vector_3())
    {
        // The source is given the address of the fixture's effect, so it must not outlive the
        // test.
        return std::make_unique<Tolva_PFX_Trail_Source>(&m_xEffect, rxPosition, Tolva_Matrix_3x3(), kuTrail);
    }
    Tolva_PFX_Trail_Template* m_pxTrail = nullptr;
    Tolva_PFX_Effect m_xEffect;
};

TEST_F(PFXTrailSource, AMissingTemplateLeavesTheSourceInert)
{
    Tolva_PFX_Trail_Source xSource(&m_xEffect, Tolva_Vector_3(), Tolva_Matrix_3x3(), 0xBADu);
    // Update reports whether the source is still running, so a source without a template gives
    // false at once, and Restart cannot bring it to life.
    EXPECT_FALSE(xSource.Update(true, nullptr));
    EXPECT_FALSE(xSource.IsRunning());
    xSource.Restart();
    EXPECT_FALSE(xSource.IsRunning());
    Tolva_Vector_3 xOut;
    EXPECT_FALSE(xSource.GetRandomSpawnPosition(xOut, 0.0f));
    EXPECT_EQ(xSource.GetRenderSortKey(0, false), 0u);
}

// The source's own trail follows it and ages out over the lifetime; stopping
// without flag bit 16 leaves it to age out, with it (or at once) it goes.
TEST_F(PFXTrailSource, AFollowingTrailAgesOutUnlessStoppedAtOnce)
{
    auto pxSource = Make();
    ASSERT_TRUE(pxSource->IsRunning());
    EXPECT_EQ(pxSource->GetTrail(0)->GetNumElements(), 1u);
    pxSource->ClaimPlatformRenderdata(0);
    EXPECT_EQ(pxSource->GetTrail(0)->GetRenderVertexOffset(), 0) << "one element is not drawn";
    // The last argument false moves the source but leaves the laid elements where they are, so the
    // trail stretches from the old place to the new one.
    pxSource->SetPosAndOri(Tolva_Vector_3(1.0f, 0.0f, 0.0f), nullptr, false);
    EXPECT_TRUE(pxSource->Update(true, nullptr));
    EXPECT_EQ(pxSource->GetTrail(0)->GetNumElements(), 2u);
    pxSource->Stop(false);
    EXPECT_TRUE(pxSource->IsRunning());
    // The update before the stop brought the age to 0.25, and these three bring it to 1.0. An age
    // equal to the lifetime still lives; only the next step, to 1.25, ends the trail.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pxSource->Update(true, nullptr)) << i;
    EXPECT_FALSE(pxSource->Update(true, nullptr)) << "age 1.25";
    pxSource->Restart();
    EXPECT_TRUE(pxSource->IsRunning());
    EXPECT_EQ(pxSource->GetTrail(0)->GetNumElements(), 1u);
    // Set on the template after the source was built, so the flag has to be read at the time of
    // the stop.
    m_pxTrail->m_uFlags = TF::kuStopAtOnce;
    pxSource->Stop(false);
    EXPECT_FALSE(pxSource->IsRunning());
}

// Flag bit 13: trails age only once the effect has left its playing state.
TEST_F(PFXTrailSource, TrailsCanAgeOnlyAfterTheEffectStops)
{
    m_pxTrail->m_uFlags = TF::kuAgeWhenNotPlaying;
    auto pxSource = Make();
    pxSource->Update(true, nullptr);
    EXPECT_EQ(pxSource->GetTrail(0)->GetAge(), 0.0f);
    // Stops the effect, not the source: the source's trail stays, and the next update adds the
    // first 0.25 to its age.
    m_xEffect.Stop(false);
    pxSource->Update(true, nullptr);
    EXPECT_EQ(pxSource->GetTrail(0)->GetAge(), 0.25f);
}

// Flag bit 9 lays one ray along the source's third axis, once; moving the
// source with its elements carries them.
TEST_F(PFXTrailSource, ARayIsLaidOnceAlongTheSourcesAxis)
{
    m_pxTrail->m_uFlags = TF::kuRay;
    // A length of 10 at a spacing of 2.5 makes 4 steps and so 5 elements, the last of them 10
    // along z from the source.
    m_pxTrail->m_fElementSpacing = 2.5f;
    auto pxSource = Make(Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    pxSource->Update(true, nullptr);
    ASSERT_TRUE(pxSource->IsLaid());
    Tolva_PFX_Trail const& rxTrail = *pxSource->GetTrail(0);
    ASSERT_EQ(rxTrail.GetNumElements(), 5u);
    EXPECT_EQ(Tolva_Vector_3(rxTrail.GetElements()[4].m_xPosition), Tolva_Vector_3(0.0f, 1.0f, 10.0f));
    // With the last argument true the elements are moved by the same offset as the source, here 2
    // along y.
    pxSource->SetPosAndOri(Tolva_Vector_3(0.0f, 3.0f, 0.0f), nullptr, true);
    pxSource->Update(true, nullptr);
    EXPECT_EQ(Tolva_Vector_3(rxTrail.GetElements()[4].m_xPosition), Tolva_Vector_3(0.0f, 3.0f, 10.0f)) << "not laid again";
    Tolva_Bounding_Box xBox;
    pxSource->ExpandBoundingBox(xBox, 0.0f);
    // The ray runs from (0, 3, 0) to (0, 3, 10), and half the width of 2 is added on every side,
    // giving y from 2 to 4 and z from -1 to 11.
    EXPECT_EQ(xBox, Tolva_Bounding_Box(-1.0f, 1.0f, 2.0f, 4.0f, -1.0f, 11.0f));
}

// The random lengths of rays and distance trails come from the effect's
// own generator: effects are updated on workers, and draws from the shared
// generator there would follow which worker came first. The shared
// generator is left alone, and an effect seeded alike lays the same
// lengths whatever was drawn from the shared one in between.
TEST_F(PFXTrailSource, RandomLengthsComeFromTheEffectsOwnGenerator)
{
    m_pxTrail->m_fMinimumLength = 4.0f;
    m_pxTrail->m_fMaximumLength = 12.0f;
    // With such a fine spacing, even a small difference in length changes the number of elements.
    m_pxTrail->m_fElementSpacing = 0.1f;
    for (uint32_t uFlags : {TF::kuRay, TF::kuDistance})
    {
        m_pxTrail->m_uFlags = uFlags;
        uint32_t auElements[2] = {};
        for (uint32_t uRun = 0; uRun < 2; ++uRun)
        {
            // Both runs start the effect's generator from the same state, while the second run
            // first moves the shared one on by three steps. A length drawn from the shared
            // generator would then be likely to differ between the runs.
            m_xEffect.GetRandomGenerator().Seed(21u, 22u);
            for (uint32_t u = 0; u < uRun * 3; ++u)
                Tolva_Random::s_xSharedGenerator.Step();
            // Taken after the extra steps and before the source is made, so draws in the
            // constructor and in Update would both be noticed.
            Tolva_RandomGenerator const xShared = Tolva_Random::s_xSharedGenerator;
            auto pxSource = Make();
            pxSource->Update(true, nullptr);
            EXPECT_EQ(Tolva_Random::s_xSharedGenerator.m_uX, xShared.m_uX) << uFlags;
            EXPECT_EQ(Tolva_Random::s_xSharedGenerator.m_uY, xShared.m_uY) << uFlags;
            // A ray is measured by the elements it laid. A distance trail has not been moved yet,
            // so the capacity reserved for it is compared instead.
            auElements[uRun] = uFlags == TF::kuRay ? pxSource->GetTrail(0)->GetNumElements()
                                                   : static_cast<uint32_t>(pxSource->GetTrail(0)->GetElements().GetCapacity());
        }
        EXPECT_EQ(auElements[0], auElements[1]) << uFlags;
        // Two runs that both gave 0 would also be equal, so the count must be above zero too.
        EXPECT_GT(auElements[0], 0u) << uFlags;
    }
}

TEST_F(PFXTrailSource, RemovedTrailsMovePastTheActiveOnesInOrder)
{
    auto pxSource = Make();
    // Also drops the trail the source started with: the first trail added below takes index 0.
    pxSource->SetMaxTrails(4);
    for (int i = 0; i < 5; ++i)
        pxSource->AddTrail(Tolva_Vector_3(static_cast<float>(i), 0.0f, 0.0f));
    ASSERT_EQ(pxSource->GetCount(), 4u) << "no fifth trail";
    Tolva_PFX_Trail* pxSecond = pxSource->GetTrail(1);
    // The active trails stood at x = 0, 1, 2, 3. Taking out index 1 leaves 0, 2, 3 in that order,
    // and the removed object moves to index 3, where it is kept for a later trail.
    pxSource->RemoveTrail(1);
    EXPECT_EQ(pxSource->GetCount(), 3u);
    EXPECT_EQ(pxSource->GetTrail(3), pxSecond);
    EXPECT_EQ(pxSource->GetTrail(1)->GetElements()[0].m_xPosition.x, 2.0f);
    EXPECT_EQ(pxSource->GetTrail(2)->GetElements()[0].m_xPosition.x, 3.0f);
    // Inserts at the index and shifts the others up, so the trail at x = 0 moves from index 0 to
    // 1.
    pxSource->AddTrailAt(0, Tolva_Vector_3(9.0f, 0.0f, 0.0f));
    EXPECT_EQ(pxSource->GetTrail(0)->GetElements()[0].m_xPosition.x, 9.0f);
    EXPECT_EQ(pxSource->GetTrail(1)->GetElements()[0].m_xPosition.x, 0.0f);
}

TEST_F(PFXTrailSource, AGivenPathOrRayReplacesTheFollowing)
{
    auto pxSource = Make();
    Tolva_Vector_3 const axPoints[3] = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 0.0f}};
    pxSource->SetPath(axPoints, 3, nullptr);
    // A following trail would gain an element from this move and the update after it; a given path
    // must keep its three points.
    pxSource->SetPosAndOri(Tolva_Vector_3(5.0f, 0.0f, 0.0f), nullptr, false);
    pxSource->Update(true, nullptr);
    // This reference is used again after SetRay, which refills the same trail object.
    Tolva_PFX_Trail const& rxTrail = *pxSource->GetTrail(0);
    ASSERT_EQ(rxTrail.GetNumElements(), 3u);
    EXPECT_EQ(rxTrail.GetElements()[2].m_xPosition.y, 1.0f);
    // The second argument gives both direction and length: the last element lies at z = 4, not at
    // the template's length of 10.
    pxSource->SetRay(Tolva_Vector_3(), Tolva_Vector_3(0.0f, 0.0f, 4.0f));
    ASSERT_EQ(rxTrail.GetNumElements(), 5u);
    EXPECT_EQ(rxTrail.GetElements()[4].m_xPosition.z, 4.0f);
    Tolva_Vector_3 xSpawn;
    // The spawn point is random along the ray, so only its range is known in z, while x is exactly
    // 0.
    ASSERT_TRUE(pxSource->GetRandomSpawnPosition(xSpawn, 0.0f));
    EXPECT_EQ(xSpawn.x, 0.0f);
    EXPECT_GE(xSpawn.z, 0.0f);
    EXPECT_LE(xSpawn.z, 4.0f);
}

// Each particle of a linked source starts, moves and ends the trail of its
// index; the trails never age out on their own.
class PFXParticleTrails : public PFXTrailSource
{
protected:
    void SetUp() override
    {
        PFXTrailSource::SetUp();
        m_pxSource = new Tolva_PFX_Source_Template;
        m_pxSource->m_uParticleTemplateHash = kuParticle;
        m_pxSource->m_uFlags = 0;
        // With a rate of 4 a second, a scale of 1 and a certain release, a step of 0.25 seconds is
        // worth one particle. Each lives for 1 second, or four steps, so the three updates in the
        // first test do not outlast any.
        m_pxSource->m_fReleaseRateScale = 1.0f;
        m_pxSource->m_fSourceLifetime = 100.0f;
        m_pxSource->m_uMaxParticles = 4;
        m_pxSource->m_xReleaseProbabilityGraph.Initialise(2, 1.0f, 1.0f, 0.0f, 1.0f);
        m_pxSource->m_xReleaseRateGraph.Initialise(2, 4.0f, 4.0f, 0.0f, 1.0f);
        m_pxSource->m_xSpeedGraph.Initialise(2, 4.0f, 4.0f, 0.0f, 1.0f);
        Tolva_PFX_SourceTemplateStorage::GetResourceSet().AddResource(kuSource, m_pxSource);
        m_pxParticle = new Tolva_PFX_Particle_Template;
        m_pxParticle->m_fLifetime = 1.0f;
        Tolva_PFX_ParticleTemplateStorage::GetResourceSet().AddResource(kuParticle, m_pxParticle);
    }
    Tolva_PFX_Source_Template* m_pxSource = nullptr;
    Tolva_PFX_Particle_Template* m_pxParticle = nullptr;
};

TEST_F(PFXParticleTrails, ParticlesDriveTheTrailsOfTheirIndex)
{
    auto pxTrails = Make();
    Tolva_PFX_Particle_Source xParticles(&m_xEffect, Tolva_Vector_3(), Tolva_Matrix_3x3(), kuSource, Tolva_PFX_Volume());
    // The link is a plain pointer and the unique_ptr stays the owner. As xParticles is declared
    // later, it is destroyed before the trails it points to.
    xParticles.SetTrailSource(pxTrails.get());
    ASSERT_EQ(xParticles.GetTrailSource(), pxTrails.get());
    EXPECT_TRUE(pxTrails->IsParticleDriven());
    // Linking makes one trail for each particle the source may hold, here 4, and none is active
    // until a particle starts it.
    EXPECT_EQ(pxTrails->GetNumTrails(), 4u);
    EXPECT_EQ(pxTrails->GetCount(), 0u);
    for (int i = 0; i < 3; ++i)
    {
        // Particles go first, since their update starts and moves the trails that are then
        // updated.
        xParticles.Update(true, nullptr);
        pxTrails->Update(true, nullptr);
    }
    // Must hold before going on: the test later removes particle 0 and subtracts 1 from an
    // unsigned count.
    ASSERT_GT(xParticles.GetCount(), 0u);
    EXPECT_EQ(pxTrails->GetCount(), xParticles.GetCount());
    for (uint32_t u = 0; u < xParticles.GetCount(); ++u)
        EXPECT_EQ(Tolva_Vector_3(pxTrails->GetTrail(u)->GetLastElement()->m_xPosition), xParticles.GetParticles()[u].m_xPosition) << u;
    // Ages well past 1 remove nothing: the particles own the trails' lives.
    for (uint32_t u = 0; u < pxTrails->GetCount(); ++u)
        pxTrails->GetTrail(u)->SetAge(5.0f);
    uint32_t const uBefore = pxTrails->GetCount();
    pxTrails->Update(true, nullptr);
    EXPECT_EQ(pxTrails->GetCount(), uBefore);
    pxTrails->Stop(true);
    EXPECT_EQ(pxTrails->GetCount(), uBefore) << "a particle-driven source ignores stops";
    // Removing a particle ends the trail of the same index, which keeps the two counts equal.
    xParticles.RemoveParticle(0);
    EXPECT_EQ(pxTrails->GetCount(), uBefore - 1);
    xParticles.Stop(true);
    EXPECT_EQ(pxTrails->GetCount(), 0u);
}

// A maximum from data far above what a source can hold makes no more trails
// than the particle cap.
TEST_F(PFXParticleTrails, TrailCountsAreHeldToTheParticleCap)
{
    // Changed before xParticles is built below, so that source is made with the oversized maximum.
    m_pxSource->m_uMaxParticles = 0xFFFFFFFFu;
    auto pxTrails = Make();
    Tolva_PFX_Particle_Source xParticles(&m_xEffect, Tolva_Vector_3(), Tolva_Matrix_3x3(), kuSource, Tolva_PFX_Volume());
    xParticles.SetTrailSource(pxTrails.get());
    EXPECT_EQ(pxTrails->GetNumTrails(), Tolva_PFX_Source_Template::kuMaxParticlesCap);
    Tolva_PFX_Trail_Source xNoTemplate(&m_xEffect, Tolva_Vector_3(), Tolva_Matrix_3x3(), 0xBADu);
    Tolva_PFX_Particle_Source xOther(&m_xEffect, Tolva_Vector_3(), Tolva_Matrix_3x3(), kuSource, Tolva_PFX_Volume());
    // A trail source without a template is refused, leaving no link; a null pointer is accepted
    // and means the same.
    xOther.SetTrailSource(&xNoTemplate);
    EXPECT_EQ(xOther.GetTrailSource(), nullptr);
    xOther.SetTrailSource(nullptr);
    EXPECT_EQ(xOther.GetTrailSource(), nullptr);
}

// An effect makes a trail source for each trail record and links the
// particle records that name one.
TEST_F(PFXParticleTrails, EffectsMakeAndLinkTrailSources)
{
    auto* pxTemplate = new Tolva_PFX_Effect_Template;
    pxTemplate->m_xSources.resize(3);
    pxTemplate->m_xSources[0].m_uTemplateHash = kuSource;
    // An index into the effect's own list of sources, here the trail record that follows.
    pxTemplate->m_xSources[0].m_cTrailSourceIndex = 1;
    pxTemplate->m_xSources[1].m_uTemplateHash = kuTrail;
    pxTemplate->m_xSources[1].m_bTrailSource = true;
    pxTemplate->m_xSources[2].m_uTemplateHash = kuSource;
    pxTemplate->m_xSources[2].m_cTrailSourceIndex = 2; // names itself, not a trail record
    pxTemplate->m_fDuration = 4.0f;
    Tolva_PFX_EffectTemplateStorage::GetResourceSet().AddResource(kuEffect, pxTemplate);
    // The system returns a handle, which GetEffect turns into a pointer.
    unsigned int uHandle = Tolva_PFX_System::CreateEffect(Tolva_Vector_3(), Tolva_Matrix_3x3(), kuEffect, nullptr, 0xF, 1, nullptr);
    Tolva_PFX_Effect* pxEffect = Tolva_PFX_System::GetEffect(uHandle);
    ASSERT_NE(pxEffect, nullptr);
    // These casts are right only because the m_bTrailSource mark of each record decides which kind
    // of source is made for it.
    auto* pxParticles = static_cast<Tolva_PFX_Particle_Source*>(pxEffect->GetSource(0));
    auto* pxTrails = static_cast<Tolva_PFX_Trail_Source*>(pxEffect->GetSource(1));
    EXPECT_EQ(pxParticles->GetTrailSource(), pxTrails);
    EXPECT_TRUE(pxTrails->IsParticleDriven());
    EXPECT_EQ(static_cast<Tolva_PFX_Particle_Source*>(pxEffect->GetSource(2))->GetTrailSource(), nullptr);
    // Four steps make 1 second, well inside the effect's duration of 4, so it is still playing
    // when the counts are read.
    for (int i = 0; i < 4; ++i)
        pxEffect->Update(0.25f);
    EXPECT_GT(pxTrails->GetCount(), 0u);
    // Trails are left out of the particle count, which is the sum over the two particle sources.
    EXPECT_EQ(pxEffect->GetParticleCount(nullptr), pxParticles->GetCount() + static_cast<Tolva_PFX_Particle_Source*>(pxEffect->GetSource(2))->GetCount());
    pxEffect->SetTrailAlpha(0.5f);
    EXPECT_EQ(pxTrails->GetTrail(0)->GetAlpha(), 0.5f);
}

// An effect of a lit particle source and a lit trail source (a second
// long, drawn white before lighting), made by the system, drawing into a
// mapped frame buffer.
class PFXEffectTrails : public PFXParticleTrails
{
protected:
    void SetUp() override
    {
        PFXParticleTrails::SetUp();
        // Added with |= after the base SetUp, so flags already on the templates are kept.
        m_pxParticle->m_uFlags |= Tolva_PFX_ParticleFlags::kuLit;
        m_pxTrail->m_uFlags |= TF::kuLit;
        // White at full alpha leaves the lighting colour unchanged when the two are multiplied, so
        // a vertex colour can be compared with the light directly.
        m_pxTrail->m_xColourGraph.Initialise(2, Tolva_RGBA(1.0f, 1.0f, 1.0f, 1.0f), Tolva_RGBA(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 1.0f);
        m_pxTrail->m_xAlphaGraph.Initialise(2, 1.0f, 1.0f, 0.0f, 1.0f);
        auto* pxTemplate = new Tolva_PFX_Effect_Template;
        pxTemplate->m_xSources.resize(2);
        pxTemplate->m_xSources[0].m_uTemplateHash = kuSource;
        pxTemplate->m_xSources[1].m_uTemplateHash = kuTrail;
        pxTemplate->m_xSources[1].m_bTrailSource = true;
        pxTemplate->m_fDuration = 4.0f;
        Tolva_PFX_EffectTemplateStorage::GetResourceSet().AddResource(kuEffect, pxTemplate);
        Tolva_PFX_RenderData::Reset();
        Tolva_PFX_RenderData::SetHooks({});
        // Gives the render data a place to write. The buffer is a member and so is still there
        // when TearDown runs the reset.
        Tolva_PFX_RenderData::Map(m_xBuffer.data());
    }
    void TearDown() override
    {
        Tolva_PFX_RenderData::Reset();
        PFXParticleTrails::TearDown();
    }
    static Tolva_PFX_Effect* CreateEffect(Tolva_PFX_Effect_PostCreateFunctor* pxFunctor = nullptr)
    {
        unsigned int const uHandle =
            Tolva_PFX_System::CreateEffect(Tolva_Vector_3(), Tolva_Matrix_3x3(), kuEffect, nullptr, 0xF, 1, pxFunctor);
        return Tolva_PFX_System::GetEffect(uHandle);
    }
    static Tolva_PFX_Trail_Source* TrailsOf(Tolva_PFX_Effect* pxEffect)
    {
        return static_cast<Tolva_PFX_Trail_Source*>(pxEffect->GetSource(1));
    }
    // Sized to the vertex limit, so every vertex index below that limit lies inside the buffer.
    std::vector<Tolva_PFX_Vertex> m_xBuffer = std::vector<Tolva_PFX_Vertex>(Tolva_PFX_RenderData::kuMaxVertices);
};

// A trail is prepared only while some camera sees its effect, and a lit
// trail takes its effect's lighting, as the particles do.
TEST_F(PFXEffectTrails, TrailsFollowTheirEffectsCameraMaskAndLighting)
{
    Tolva_PFX_Effect* const pxEffect = CreateEffect();
    ASSERT_NE(pxEffect, nullptr);
    ASSERT_TRUE(pxEffect->HasLighting());
    pxEffect->SetTrailRay(Tolva_Vector_3(), Tolva_Vector_3(10.0f, 0.0f, 0.0f));
    Tolva_PFX_Trail_Source* const pxTrails = TrailsOf(pxEffect);
    Tolva_PFX_Trail const& rxTrail = *pxTrails->GetTrail(0);
    // One element alone is not drawn, so the offsets checked below need at least two.
    ASSERT_GE(rxTrail.GetNumElements(), 2u);

    // Seen (every camera until the first visibility test) and lit.
    pxEffect->UpdateLighting();
    Tolva_RGBA const xLight = pxEffect->GetLightingColour();
    // Were the light white, an unlit trail would pass the colour checks as well.
    ASSERT_FALSE(xLight.r == 1.0f && xLight.g == 1.0f && xLight.b == 1.0f) << "the fixture's lighting must differ from white";
    // An offset of 0 also means that a trail is not drawn. Taking four vertices first puts the
    // trail at 4, which tells the two apart.
    ASSERT_EQ(Tolva_PFX_RenderData::Reserve(4), 0);
    pxTrails->ClaimPlatformRenderdata(0);
    ASSERT_EQ(rxTrail.GetRenderVertexOffset(), 4);
    uint32_t const uAfterSeen = Tolva_PFX_RenderData::GetCurrentVertex();
    // Each element takes two vertices, so a trail of 5 elements would end at 4 + 10 = 14.
    EXPECT_EQ(uAfterSeen, 4u + 2u * rxTrail.GetNumElements());
    // The trail starts at vertex 4, so this is the second vertex of its first element. Colours are
    // stored as half floats, hence the tolerance.
    Tolva_PFX_Vertex const& rxVertex = m_xBuffer[5];
    EXPECT_NEAR(Tolva_HalfToFloat(rxVertex.m_ausColour[0]), xLight.r, 1e-2f);
    EXPECT_NEAR(Tolva_HalfToFloat(rxVertex.m_ausColour[1]), xLight.g, 1e-2f);
    EXPECT_NEAR(Tolva_HalfToFloat(rxVertex.m_ausColour[2]), xLight.b, 1e-2f);

    // No camera wants it: nothing is prepared or reserved.
    pxEffect->SetDesiredCameraFlags(0);
    ASSERT_EQ(pxEffect->UpdateCameraFlags(), 0u);
    pxTrails->ClaimPlatformRenderdata(0);
    // The offset goes back to 0 rather than keeping the 4 of the earlier claim, and the vertex
    // count stays as it was.
    EXPECT_EQ(rxTrail.GetRenderVertexOffset(), 0);
    EXPECT_EQ(Tolva_PFX_RenderData::GetCurrentVertex(), uAfterSeen);
}

// A ray or a path given to the effect becomes its box; a null path or one
// of no points keeps the box it had. The ray functor lays the trail before
// Create hands the handle back.
TEST_F(PFXEffectTrails, RaysAndPathsGiveTheEffectItsBox)
{
    struct Case
    {
        char const* m_szName;
        std::vector<Tolva_Vector_3> m_xPoints; // a ray: start and direction
        bool m_bRay;
        bool m_bNull;
        Tolva_Vector_3 m_xMin;
        Tolva_Vector_3 m_xMax;
    };
    // The ray starts at (1, 2, 3) and adds (10, 0, -4), ending at (11, 2, -1). As z falls along
    // it, the minimum takes z from the end and the maximum from the start. The trail's width is
    // not added to this box.
    Tolva_Vector_3 const xRayMin(1.0f, 2.0f, -1.0f);
    Tolva_Vector_3 const xRayMax(11.0f, 2.0f, 3.0f);
    Case const axCases[] = {
        {"ray", {{1.0f, 2.0f, 3.0f}, {10.0f, 0.0f, -4.0f}}, true, false, xRayMin, xRayMax},
        {"path", {{0.0f, 0.0f, 0.0f}, {4.0f, -1.0f, 2.0f}, {-3.0f, 5.0f, 1.0f}}, false, false, {-3.0f, -1.0f, 0.0f}, {4.0f, 5.0f, 2.0f}},
        {"null path", {{0.0f, 0.0f, 0.0f}}, false, true, xRayMin, xRayMax},
        {"path of no points", {}, false, false, xRayMin, xRayMax},
    };
    for (Case const& rxCase : axCases)
    {
        // Each row's effect is first given this ray, so the two rows whose path is refused must
        // still show the ray's box.
        Tolva_PFX_Effect_PostCreateFunctor_SetRay xFirstRay(Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Vector_3(10.0f, 0.0f, -4.0f));
        Tolva_PFX_Effect* const pxEffect = CreateEffect(&xFirstRay);
        ASSERT_NE(pxEffect, nullptr);
        EXPECT_TRUE(TrailsOf(pxEffect)->IsPathGiven()) << "laid by the functor";
        if (rxCase.m_bRay)
            pxEffect->SetTrailRay(rxCase.m_xPoints[0], rxCase.m_xPoints[1]);
        else
            pxEffect->SetTrailPath(rxCase.m_bNull ? nullptr : rxCase.m_xPoints.data(), static_cast<uint32_t>(rxCase.m_xPoints.size()), nullptr);
        Tolva_Bounding_Box const& rxBox = pxEffect->GetBoundingBox();
        EXPECT_TRUE(pxEffect->IsBoundingBoxValid()) << rxCase.m_szName;
        EXPECT_EQ(rxBox.GetMin(), rxCase.m_xMin) << rxCase.m_szName;
        EXPECT_EQ(rxBox.GetMax(), rxCase.m_xMax) << rxCase.m_szName;
    }
}

// The effect's longest particle life is the longest of its particles' lives
// and its trail templates' durations.
TEST_F(PFXEffectTrails, TheLongestParticleLifeTakesTheTrailsDuration)
{
    struct Case
    {
        float m_fTrailDuration;
        float m_fLongest;
    };
    // The particles live for 1 second: a trail duration of 7 is longer and is taken, while one of
    // 0.5 is shorter and leaves the 1.
    Case const axCases[] = {{7.0f, 7.0f}, {0.5f, 1.0f}};
    for (Case const& rxCase : axCases)
    {
        // Set before the effect is created, so each row's effect is made with its own trail
        // duration.
        m_pxTrail->m_fDuration = rxCase.m_fTrailDuration;
        Tolva_PFX_Effect* const pxEffect = CreateEffect();
        ASSERT_NE(pxEffect, nullptr);
        EXPECT_EQ(pxEffect->GetLongestParticleLife(), rxCase.m_fLongest) << rxCase.m_fTrailDuration;
    }
}
} // namespace tolva_pfx_trail_source_test
