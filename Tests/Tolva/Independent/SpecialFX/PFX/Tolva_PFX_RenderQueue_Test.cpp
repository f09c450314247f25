/*
 * Checks how the particle render queues order, keep and drop what is put in them. Sources with
 * hand-picked keys go in through AddToQueue, Render and RenderHeatHaze then drain the queue, and
 * the names collected in g_xDrawn give the order of the draws. The mesh queues are tested in a
 * similar way, with a recording hook as the renderer and one slot counter handed from the deferred
 * pass to the forward pass. The last test draws an effect directly, with no queue in between.
 */
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_RenderQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Particle_Source.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

namespace tolva_pfx_render_queue_test
{
using Queue = Tolva_PFX_RenderQueue;
// Shared by the tests that draw a KeyedSource, so it must be cleared before the draws that a check
// is about.
std::vector<int> g_xDrawn;

// A source with a fixed key that records its draws.
class KeyedSource : public Tolva_PFX_Source
{
public:
    KeyedSource(int iName, uint32_t uKey) : Tolva_PFX_Source(nullptr, 0, Tolva_Vector_3(), Tolva_Matrix_3x3()), m_iName(iName), m_uKey(uKey) {}
    bool Update(bool, Tolva_Spline<Tolva_Vector_3> const*) override { return false; }
    void Render() override { g_xDrawn.push_back(m_iName); }
    void Stop(bool) override {}
    void Restart() override {}
    void ExpandBoundingBox(Tolva_Bounding_Box&, float) const override {}
    bool IsRunning() const override { return false; }
    void SetPosAndOri(Tolva_Vector_3 const&, Tolva_Matrix_3x3 const*, bool) override {}
    void SetAge(float) override {}
    void Pregenerate(float) override {}
    void UpdatePhotons(std::vector<Tolva_Photon*>&, uint32_t&) const override {}
    bool GetRandomSpawnPosition(Tolva_Vector_3&, float) const override { return false; }
    // Both arguments are ignored: the order under test comes from the key given to the
    // constructor, not from a distance.
    uint32_t GetRenderSortKey(uint32_t, bool) const override { return m_uKey; }
    int m_iName;
    uint32_t m_uKey;
};

TEST(PFXRenderQueue, SortKeysClassDistanceAndIndex)
{
    auto const Mode = [](uint32_t u) { return static_cast<TOLVA_TRANSLUCENCY_MODE>(u); };
    struct Case
    {
        uint32_t m_uMode;
        float m_fDistance;
        uint32_t m_uIndex;
        uint32_t m_uKey;
    };
    // The key holds the class in the top two bits, the distance in the next 22 and 255 minus the
    // index in the low eight. A distance of 10000 fills its bits: 5000 gives 5000 x 4194303 /
    // 10000 = 2097151.5, cut to 2097151, and 1e9 is held at 4194303. Larger keys draw first, so
    // within a class far comes before near, and at equal distance a lower index before a higher
    // one.
    Case const axCases[] = {
        {11, 0.0f, 0, (3u << 30) | 255u},
        {0, 0.0f, 2, (1u << 30) | 253u},
        {5, 5000.0f, 0, (2097151u << 8) | 255u},
        {5, 10000.0f, 255, 4194303u << 8},
        {5, 1e9f, 0, (4194303u << 8) | 255u},
        // Index 256 and more count as 255: the distance bits stay whole.
        {5, 0.0f, 256, 0u},
        {0, 0.0f, 1000, 1u << 30},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Queue::CalculateSortKey(Tolva_Vector_3(0.0f, 0.0f, rxCase.m_fDistance), Mode(rxCase.m_uMode), 0, rxCase.m_uIndex, 2, false),
                  rxCase.m_uKey)
            << rxCase.m_uMode << " " << rxCase.m_fDistance << " " << rxCase.m_uIndex;
    // Index 3 leaves 255 - 3 = 252 in the low bits, and the distance bits stay zero.
    EXPECT_EQ(Queue::CalculateSortKey_NoDistance(Mode(0), 0, 3, 0, false), (1u << 30) | 252u);
}

TEST(PFXRenderQueue, DrawsByKeyThenAddressKeepsHeatHazeAndDropsPastCapacity)
{
    g_xDrawn.clear();
    std::vector<std::unique_ptr<KeyedSource>> xSources;
    // Source 2 has the top class, which marks heat haze; sources 0 and 3 share key 5 to force a
    // tie.
    uint32_t const auKeys[] = {5, 9, 3u << 30, 5, 7, 1};
    for (int i = 0; i < 6; ++i)
        xSources.push_back(std::make_unique<KeyedSource>(i, auKeys[i]));
    Queue xQueue(5);
    for (auto& rpx : xSources)
        xQueue.AddToQueue(rpx.get(), 0, true);
    // A null source is turned away before it claims a place: the count below is 6, not 7.
    xQueue.AddToQueue(nullptr, 0, true);
    EXPECT_EQ(xQueue.GetCount(), 6u) << "claims past the capacity still count while filling";
    xQueue.Render();
    // The sixth claim is dropped; equal keys by ascending address.
    bool const bFirstLower = xSources[0].get() < xSources[3].get();
    // Heap addresses can fall either way, so the order of the tied pair is worked out at run time.
    // Source 2 is absent because Render leaves heat haze queued, which is the one entry still
    // counted afterwards.
    std::vector<int> const xExpected = {1, 4, bFirstLower ? 0 : 3, bFirstLower ? 3 : 0};
    EXPECT_EQ(g_xDrawn, xExpected);
    EXPECT_EQ(xQueue.GetCount(), 1u);
    g_xDrawn.clear();
    xQueue.RenderHeatHaze();
    EXPECT_EQ(g_xDrawn, std::vector<int>{2});
    EXPECT_EQ(xQueue.GetCount(), 0u);

    // Only heat haze: the main pass draws nothing, the heat-haze pass all.
    g_xDrawn.clear();
    xQueue.AddToQueue(xSources[2].get(), 0, true);
    // The same source may be queued twice; both entries are kept and drawn.
    xQueue.AddToQueue(xSources[2].get(), 1, true);
    xQueue.Render();
    EXPECT_TRUE(g_xDrawn.empty());
    xQueue.RenderHeatHaze();
    EXPECT_EQ(g_xDrawn.size(), 2u);
}

struct MeshDraw
{
    int32_t iTemplate;
    uint32_t uFirst, uCount;
};

// Has the signature of the dynamic draw hook. The cast is unchecked, so the context must point at
// a std::vector<MeshDraw>, as SetUp arranges.
void RecordDraw(void* pContext, int32_t iTemplate, uint32_t uFirst, uint32_t uCount)
{
    static_cast<std::vector<MeshDraw>*>(pContext)->push_back({iTemplate, uFirst, uCount});
}

class PFXRenderMeshQueue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Resource_System::Initialise();
        Tolva_PFX_System::Initialise();
        auto* pxParticle = new Tolva_PFX_Particle_Template;
        Tolva_PFX_ParticleTemplateStorage::GetResourceSet().AddResource(0x62u, pxParticle);
        auto* pxSource = new Tolva_PFX_Source_Template;
        pxSource->m_uParticleTemplateHash = 0x62u;
        Tolva_PFX_SourceTemplateStorage::GetResourceSet().AddResource(0x61u, pxSource);
        // Hash 0x61 leads to the source template, which names particle template 0x62, so both are
        // registered before the source is built.
        m_pxSource = std::make_unique<Tolva_PFX_Particle_Source>(nullptr, Tolva_Vector_3(), Tolva_Matrix_3x3(), 0x61u, Tolva_PFX_Volume());
        m_xHooks.m_pContext = &m_xDraws;
        m_xHooks.m_pfnRenderDynamic = RecordDraw;
    }
    void TearDown() override
    {
        // The source was built on templates held by the storages, so it goes before the systems
        // shut down.
        m_pxSource.reset();
        Tolva_PFX_System::Shutdown();
        Tolva_Resource_System::Shutdown();
    }
    std::unique_ptr<Tolva_PFX_Particle_Source> m_pxSource;
    std::vector<MeshDraw> m_xDraws;
    Tolva_PFX_MeshQueueHooks m_xHooks;
};

TEST_F(PFXRenderMeshQueue, SkinsStartEvenRunsPastTheBudgetAreDroppedAndForwardComesSecond)
{
    Tolva_PFX_RenderMeshQueue xDeferred(16), xForward(16);
    for (Tolva_PFX_RenderMeshQueue* px : {&xDeferred, &xForward})
    {
        px->SetNumberOfSkins(3);
        px->SetInstanceTemplateForSkin(0, 40);
        px->SetInstanceTemplateForSkin(1, 41);
    }
    // Skin 2 has no instance template; skin 7 is past the skins.
    EXPECT_FALSE(xDeferred.AddToQueue(2, m_pxSource.get(), 0, 1));
    EXPECT_FALSE(xDeferred.AddToQueue(7, m_pxSource.get(), 0, 1));
    // The last argument is the length of the run. Refused calls take no entry, so this run is
    // entry 0 and the next two are 1 and 2.
    EXPECT_TRUE(xDeferred.AddToQueue(0, m_pxSource.get(), 0, 2));
    EXPECT_TRUE(xDeferred.AddToQueue(0, m_pxSource.get(), 2, 3));
    EXPECT_TRUE(xDeferred.AddToQueue(1, m_pxSource.get(), 5, 4));
    EXPECT_TRUE(xForward.AddToQueue(1, m_pxSource.get(), 0, 1019));
    EXPECT_TRUE(xForward.AddToQueue(0, m_pxSource.get(), 0, 4));
    uint32_t uSlot = 0;
    // Render moves uSlot past the runs it places. Skin 0 fills slots 0 to 4, skin 1 would start at
    // 5 but moves to the even slot 6, and its four instances end at 10.
    xDeferred.Render(uSlot, m_xHooks);
    // Skin 0's runs in reverse arrival: the 3 at slot 0, the 2 at 3; skin 1 after 5 starts at 6.
    EXPECT_EQ(xDeferred.GetEntry(1).m_usFirstInstance, 0u);
    EXPECT_EQ(xDeferred.GetEntry(0).m_usFirstInstance, 3u);
    EXPECT_EQ(xDeferred.GetEntry(2).m_usFirstInstance, 6u);
    EXPECT_EQ(uSlot, 10u);
    xForward.Render(uSlot, m_xHooks);
    ASSERT_EQ(m_xDraws.size(), 3u);
    EXPECT_EQ(m_xDraws[0].uFirst, 0u);
    // Runs of one skin lie side by side and go out as a single draw: 3 + 2 = 5.
    EXPECT_EQ(m_xDraws[0].uCount, 5u);
    EXPECT_EQ(m_xDraws[1].uFirst, 6u);
    EXPECT_EQ(m_xDraws[1].iTemplate, 41);
    // The forward pass continues at 10: its skin-1 run of 1,019 no longer fits and is dropped.
    EXPECT_EQ(m_xDraws[2].iTemplate, 40);
    EXPECT_EQ(m_xDraws[2].uFirst, 10u);
    EXPECT_EQ(m_xDraws[2].uCount, 4u);
    EXPECT_EQ(xForward.GetCount(), 0u);
}
TEST(PFXRenderQueue, AnEffectDrawsItsSourcesAtOnceLastFirstUnlessHiddenByItsAttachment)
{
    // Declared before the effect, so they are destroyed after it. Both keys are 0, so the keys
    // cannot explain the order seen below.
    KeyedSource xFirst(1, 0);
    KeyedSource xSecond(2, 0);
    Tolva_PFX_Effect xEffect;
    g_xDrawn.clear();
    xEffect.Render();
    EXPECT_TRUE(g_xDrawn.empty()) << "no sources";
    ASSERT_TRUE(xEffect.Test_AddSource(&xFirst));
    ASSERT_TRUE(xEffect.Test_AddSource(&xSecond));
    Tolva_PFX_Effect& rxAsBase = xEffect;
    rxAsBase.Render();
    EXPECT_EQ(g_xDrawn, (std::vector<int>{2, 1}));
    xEffect.ProcessDeferredCommand(TOLVA_PFX_COMMAND_INVISIBLE_BY_ATTACHMENT, 0.0f);
    g_xDrawn.clear();
    xEffect.Render();
    EXPECT_TRUE(g_xDrawn.empty()) << "hidden by its attachment";
}

} // namespace tolva_pfx_render_queue_test
