// The glint: particles held at the age the owner sets, the life limit, the
// refresh, and creation on the main thread.
#include <gtest/gtest.h>

#include "Project/Tamber4/Game/Independent/SpecialFX/Pfx/ZT_GlintPFX_Effect.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

namespace ZT_GlintPFX_Effect_Test
{
constexpr unsigned int kuGlint = 0x61u;
constexpr uint32_t kuSource = 0x62u;
constexpr uint32_t kuParticle = 0x63u;

// One source of a 4-second life releasing 10 particles a second, each of a
// 1-second life; the effect lasts 100 seconds.
class ZT_GlintPFX_EffectTest : public ::testing::Test
{
protected:
    // The templates are linked by hash alone: the effect names kuSource, and the source names
    // kuParticle. All three are registered here, before a test calls Make.
    void SetUp() override
    {
        Tolva_Resource_System::Initialise();
        Tolva_PFX_System::Initialise();
        // A fixed seed makes the shared generator give the same draws in each test, whichever
        // tests ran before it.
        Tolva_Random::s_xSharedGenerator.Seed(3u, 4u);
        auto* pxSource = new Tolva_PFX_Source_Template;
        pxSource->m_uParticleTemplateHash = kuParticle;
        pxSource->m_fReleaseRateScale = 1.0f;
        pxSource->m_fSourceLifetime = 4.0f;
        // Both ends of each graph hold the same value, so release does not vary with the source's
        // age and particle counts can be reckoned from 10 a second.
        pxSource->m_xReleaseProbabilityGraph.Initialise(2, 1.0f, 1.0f, 0.0f, 1.0f);
        pxSource->m_xReleaseRateGraph.Initialise(2, 10.0f, 10.0f, 0.0f, 1.0f);
        pxSource->m_xAccelerationStrengthGraph.Initialise(2, 1.0f, 1.0f, 0.0f, 1.0f);
        Tolva_PFX_SourceTemplateStorage::GetResourceSet().AddResource(kuSource, pxSource);
        auto* pxParticle = new Tolva_PFX_Particle_Template;
        pxParticle->m_fLifetime = 1.0f;
        Tolva_PFX_ParticleTemplateStorage::GetResourceSet().AddResource(kuParticle, pxParticle);
        auto* pxEffect = new Tolva_PFX_Effect_Template;
        pxEffect->m_xSources.resize(1);
        pxEffect->m_xSources[0].m_uTemplateHash = kuSource;
        pxEffect->m_fDuration = 100.0f;
        Tolva_PFX_EffectTemplateStorage::GetResourceSet().AddResource(kuGlint, pxEffect);
    }
    void TearDown() override
    {
        Tolva_PFX_System::Shutdown();
        Tolva_Resource_System::Shutdown();
    }
    // Creates a glint of scale 2 owned by 15300 and turns its handle into the object. The cast
    // relies on the handle coming straight from the glint's own Create. The default flags leave
    // out 0x400 on purpose, since Create is expected to add it.
    static ZT_GlintPFX_Effect* Make(float fAge, float fLimit, uint16_t usFlags = 0x000F)
    {
        unsigned int const uHandle =
            ZT_GlintPFX_Effect::Create(Tolva_Vector_3(), Tolva_Matrix_3x3(), kuGlint, fAge, fLimit, 2.0f, usFlags, 15300u);
        return static_cast<ZT_GlintPFX_Effect*>(Tolva_PFX_System::GetEffect(uHandle));
    }
    // The fixture's effect template has one source record, so index 0 is the glint's only source.
    static ZT_GlintPFX_Particle_Source& Source(ZT_GlintPFX_Effect& rxEffect) { return *rxEffect.GetGlintSources().at(0); }
    // Every live particle's age equals the value.
    static bool AllParticlesAt(ZT_GlintPFX_Particle_Source const& rxSource, float fAge)
    {
        // Ages are compared exactly, because a held particle carries the very value that was set
        // and not a sum of time steps.
        for (uint32_t u = 0; u < rxSource.GetCount(); ++u)
            if (rxSource.GetParticles()[u].m_fAge != fAge)
                return false;
        // A source without particles answers false, so a test cannot pass merely because nothing
        // was released.
        return rxSource.GetCount() > 0;
    }
};

TEST_F(ZT_GlintPFX_EffectTest, CreationAddsTheMainThreadFlagAndTheScaleAndRefusesHashZero)
{
    // Both refusals pass 0x40F, which already holds 0x400, so only the hash can be the cause.
    // Failure shows as handle 0.
    EXPECT_EQ(ZT_GlintPFX_Effect::Create(Tolva_Vector_3(), Tolva_Matrix_3x3(), 0u, 0.5f, 0.0f, 1.0f, 0x40F, 1u), 0u);
    EXPECT_EQ(ZT_GlintPFX_Effect::Create(Tolva_Vector_3(), Tolva_Matrix_3x3(), 0xBADu, 0.5f, 0.0f, 1.0f, 0x40F, 1u), 0u)
        << "a template that is not there";
    ZT_GlintPFX_Effect* const pxGlint = Make(0.5f, 0.0f, 0x000F);
    ASSERT_NE(pxGlint, nullptr);
    // 0x000F with 0x400 added gives 0x040F; the flags passed in are kept.
    EXPECT_EQ(pxGlint->GetCreationFlags(), 0x040Fu) << "flags without 0x400 still give a main-thread effect";
    EXPECT_EQ(Tolva_PFX_System::GetEffectFromMainUpdate(pxGlint->GetHandle()), pxGlint) << "not the update tasks'";
    EXPECT_EQ(pxGlint->GetSizeScale(), 2.0f);
    EXPECT_EQ(pxGlint->GetOwnerGuid(), 15300u);
    ASSERT_EQ(pxGlint->GetGlintSources().size(), 1u);
    EXPECT_EQ(Source(*pxGlint).GetLifeLimit(), 0.0f);
    EXPECT_EQ(Source(*Make(0.5f, 0.3f)).GetLifeLimit(), 0.3f) << "a positive limit reaches every source";
}

TEST_F(ZT_GlintPFX_EffectTest, ParticlesAreHeldAtTheAgeTheOwnerSetsFromTheNextUpdate)
{
    ZT_GlintPFX_Effect* const pxGlint = Make(0.25f, 0.0f);
    ASSERT_NE(pxGlint, nullptr);
    EXPECT_TRUE(pxGlint->IsParticleAgeChanged()) << "a new glint pushes its age at its first update";
    pxGlint->Update(0.25f);
    EXPECT_FALSE(pxGlint->IsParticleAgeChanged());
    // Half a second has now passed, time for about five particles at 10 a second, so the age check
    // has something to look at.
    pxGlint->Update(0.25f);
    EXPECT_TRUE(AllParticlesAt(Source(*pxGlint), 0.25f));

    pxGlint->SetParticleAge(0.25f);
    EXPECT_FALSE(pxGlint->IsParticleAgeChanged()) << "the current value marks nothing";
    pxGlint->SetParticleAge(0.75f);
    EXPECT_TRUE(pxGlint->IsParticleAgeChanged());
    EXPECT_EQ(Source(*pxGlint).GetParticleAge(), 0.25f) << "not before the next update";
    // A new age travels in two steps: this update hands it to the source and the particles are
    // checked after the next one.
    pxGlint->Update(0.25f);
    EXPECT_EQ(Source(*pxGlint).GetParticleAge(), 0.75f);
    pxGlint->Update(0.25f);
    EXPECT_TRUE(AllParticlesAt(Source(*pxGlint), 0.75f));
}

TEST_F(ZT_GlintPFX_EffectTest, ALifeLimitStopsTheSourceAtOnceAndNoLimitNeverDoes)
{
    // The limit is a fraction of the source's life: 0.5 of 4 s is 2 s. Seven steps reach 1.75 s
    // and leave it running, and the eighth reaches 2 s exactly, as 0.25 has no rounding error in
    // binary.
    ZT_GlintPFX_Effect* const pxLimited = Make(0.5f, 0.5f);
    ZT_GlintPFX_Effect* const pxEndless = Make(0.5f, 0.0f);
    ASSERT_NE(pxLimited, nullptr);
    ASSERT_NE(pxEndless, nullptr);
    // The source's life is 4 s: half of it after eight steps of 0.25 s.
    for (int i = 0; i < 7; ++i)
    {
        pxLimited->Update(0.25f);
        pxEndless->Update(0.25f);
    }
    EXPECT_TRUE(Source(*pxLimited).IsRunning());
    pxLimited->Update(0.25f);
    EXPECT_FALSE(Source(*pxLimited).IsRunning()) << "every particle gone at once";
    // With the eight steps above this makes 48, or 12 s: three times the source's life, yet well
    // short of the effect's 100 s, so the effect's own end plays no part.
    for (int i = 0; i < 40; ++i)
        pxEndless->Update(0.25f);
    EXPECT_TRUE(Source(*pxEndless).IsRunning()) << "held particles never reach the end of their life";
}

TEST_F(ZT_GlintPFX_EffectTest, RefreshRestartsTheSourcesWithTheNewValuesAtOnce)
{
    ZT_GlintPFX_Effect* const pxGlint = Make(0.2f, 0.5f);
    ASSERT_NE(pxGlint, nullptr);
    // Eight steps reach the 2 s limit, so the refresh below starts from a source that has really
    // stopped.
    for (int i = 0; i < 8; ++i)
        pxGlint->Update(0.25f);
    ASSERT_FALSE(Source(*pxGlint).IsRunning());
    pxGlint->RefreshEffect(0.6f, 0.0f);
    // Unlike SetParticleAge, the refresh hands its values to the sources itself, so no change is
    // left waiting for an update. The limit of 0 also lifts the old one.
    EXPECT_FALSE(pxGlint->IsParticleAgeChanged());
    EXPECT_EQ(Source(*pxGlint).GetAge(), 0.0f);
    EXPECT_EQ(Source(*pxGlint).GetParticleAge(), 0.6f);
    EXPECT_EQ(Source(*pxGlint).GetLifeLimit(), 0.0f);
    pxGlint->Update(0.25f);
    EXPECT_TRUE(AllParticlesAt(Source(*pxGlint), 0.6f));
}
} // namespace ZT_GlintPFX_Effect_Test
