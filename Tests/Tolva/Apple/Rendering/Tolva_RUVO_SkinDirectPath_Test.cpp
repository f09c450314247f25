// The direct skin path: slots of an animation, the transparent pre-pass,
// pipeline choice, the refraction copy per bracket and the cached binding
// state of each recording thread.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "Tests/Tolva/Apple/MTL/Tolva_RUVO_Graphics_TestSupport.h"
#include "Tests/Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading_TestSupport.h"
#include "Tests/Tolva/Apple/Rendering/Tolva_RUVO_Skin_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_SkinCachedState.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_StateBlockManager.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Skin_Renderer.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_SortedRender.h"

namespace Tolva_RUVO_SkinDirectPath_Test
{
using Renderer = Tolva_RUVO_Skin_Renderer;
using Tolva_RUVO_Skin_TestSupport::Record;
using DrawList = std::vector<Tolva_RUVO_DeferredShading_TestSupport::ChildDraw>;

// The interface bucket whose growth counts refraction copies.
constexpr uint32_t kuRefractionOrder = 34;

// A record whose one strip draws uIndices indices of the materials.
Record OneStrip(uint32_t uMaterial, uint32_t uSecond, uint32_t uIndices)
{
    Record xRecord;
    xRecord.m_axStrips = {{uMaterial, uSecond, uIndices, -1}};
    // The draws are told apart by their index count alone, so zeros will do as indices. There must
    // be uIndices of them to cover the strip.
    xRecord.m_ausIndices.assign(uIndices, 0);
    return xRecord;
}

// Records and hierarchy skins 0x500 + n, drawn into a child of a parallel
// pass; materials 0x10 (opaque), 0x11 (transparent with a pre-pass), 0x12
// (transparent, refracting) and 0x13 (the one the table tests change).
class Tolva_RUVO_SkinDirectPathTest : public Tolva_RUVO_Graphics_TestSupport::GraphicsFixture
{
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        Tolva_Resource_System::Initialise();
        // Puts entries 16 to 19 of the pipeline table in place, which the decal rows expect, and
        // the next line entries 0 to 3, which include the pre-pass and blend pipelines.
        Tolva_RUVO_Skin_TestSupport::RegisterPipelines(Renderer::kauSkinPipelineHashes + 16, 4);
        Tolva_RUVO_Skin_TestSupport::RegisterPipelines(Renderer::kauSkinPipelineHashes, 4);
        // Families A and B up to offset 4.
        for (uint32_t const uHash : Renderer::kauOpaqueFamilyHashes)
            for (uint32_t u = 0; u < 5; ++u)
                ASSERT_TRUE(Tolva_RUVO_Graphics_TestSupport::RegisterTestPipeline(uHash));
        // Comes after the registrations, so that the pipelines are in place by the time the direct
        // path starts.
        Renderer::InitialiseDirectPath();
        *Material(0x10) = Tolva_RUVO_Skin_TestSupport::MakeMaterial(0);
        *Material(0x11) = Tolva_RUVO_Skin_TestSupport::MakeMaterial(1, 0x2);
        *Material(0x12) = Tolva_RUVO_Skin_TestSupport::MakeMaterial(1, 0x10);
        // Only creates the entry; the table test fills it anew for each row.
        Material(0x13);
        Frame(true, 0);
        m_pxTarget = new MTL::Texture(MTL::TextureDescriptor{}, nullptr, nullptr, 0);
        // The parent is left recording inside a pass, because the children the tests draw into are
        // created from it.
        m_pxParent = mtl_TestSupport::RecordingIntoPass(*m_pxDevice, m_pxTarget, mtl::CommandType::Render, true);
    }
    void TearDown() override
    {
        // The parent records into the target and is therefore dropped before the target is
        // released.
        m_pxParent.reset();
        m_pxTarget->release();
        // The pass and skybox flags are static. Left set, they would change what the skins of the
        // next test draw.
        Tolva_SortedRender::SetTransparentPass(false);
        Tolva_Render::SetSkyboxRendering(false);
        Renderer::ShutdownDirectPath();
        Tolva_RUVO_Skin::Reset();
        Tolva_MaterialResponse_System::Reset(true);
        Tolva_Resource_System::Shutdown();
        Tolva_RUVO_PipelineManager::Shutdown();
        GraphicsFixture::TearDown();
    }
    static Tolva_MaterialResponse* Material(uint32_t uHash)
    {
        // The flag is not looked at: asking again for a known hash gives back the same material,
        // which lets a test overwrite 0x13 in place while skins already refer to it.
        bool bExisted = false;
        return Tolva_MaterialResponse_System::CreateNewMaterial(uHash, bExisted);
    }
    // The hierarchy skin of record 0x500 + n, loading the record.
    Tolva_Hierarchy_Skin* Skin(uint32_t n, Record const& rxRecord)
    {
        // The record is loaded under the hash that the skin is given as its name, since the
        // renderer finds the record by that name. EXPECT is used because ASSERT cannot stand in a
        // function that returns a value.
        EXPECT_TRUE(Tolva_RUVO_Skin_TestSupport::Load(0x500 + n, rxRecord));
        // The fixture owns the skins through unique pointers, so the raw pointers handed out stay
        // valid when the vector grows, up to the end of the test.
        m_apxSkins.push_back(std::make_unique<Tolva_Hierarchy_Skin>());
        m_apxSkins.back()->m_uNameHash = 0x500 + n;
        return m_apxSkins.back().get();
    }
    // Draws the slots into a new child and answers its draws.
    DrawList Draw(Tolva_Animation const& rxAnimation, uint32_t uFirst, uint32_t uCount)
    {
        mtl::ChildCommandBuffer xChild;
        m_pxParent->CreateChild(xChild, "Skins");
        // The bracket is opened on the child, closed after the draws, and the child's encoding is
        // ended before its draws are read back.
        Renderer::BeginExternalSkinRender(xChild);
        Renderer::RenderSkins(&rxAnimation, &xChild, uFirst, uCount);
        Renderer::EndExternalSkinRender();
        xChild.EndChildEncoding();
        // The draws are looked up by the child's position in the parent. The first call reads
        // child 0 and the next child 1; a child created elsewhere in the same test would shift the
        // count.
        return Tolva_RUVO_DeferredShading_TestSupport::ChildDraws(m_pxParent->GetMTLCommandBuffer(), m_uChildren++);
    }
    static void const* State(mtl::Pipeline const* pxPipeline)
    {
        // Draws record the bare Metal state, so a pipeline is reduced to that for comparison. A
        // missing pipeline gives null, and callers must check for it before they compare.
        return pxPipeline ? pxPipeline->m_pxRenderPipelineState : nullptr;
    }

    // Created with new and given back with release, in the Metal reference counting manner, so no
    // smart pointer holds it.
    MTL::Texture* m_pxTarget = nullptr;
    std::unique_ptr<mtl::CommandBuffer> m_pxParent;
    std::vector<std::unique_ptr<Tolva_Hierarchy_Skin>> m_apxSkins;
    // The number of children Draw has made so far, which is also the position of the next one.
    size_t m_uChildren = 0;
};

TEST_F(Tolva_RUVO_SkinDirectPathTest, SlotsFollowTheSkinCount)
{
    // Skins of 3, 6 and 9 indices.
    Tolva_Hierarchy_Skin* const pxA = Skin(0, OneStrip(0x10, 0x10, 3));
    Tolva_Hierarchy_Skin* const pxB = Skin(1, OneStrip(0x10, 0x10, 6));
    Tolva_Hierarchy_Skin* const pxC = Skin(2, OneStrip(0x10, 0x10, 9));
    // It takes up a slot and counts as a skin, but the renderer finds no record under its name and
    // must go on to the next slot.
    Tolva_Hierarchy_Skin xUnloaded;   // no record
    xUnloaded.m_uNameHash = 0x5FF;
    // With several skins the slots from the first to first + count are walked and empty ones
    // skipped. A single skin is drawn only if the range takes in slot 0, so a start at slot 1
    // gives nothing. In the last row 1 + 0xFFFFFFFF wraps to 0 in 32 bits, yet slot 1 must still
    // be drawn, which gives the 6 indices of the second skin.
    struct Case
    {
        char const* m_szName;
        std::vector<Tolva_Hierarchy_Skin const*> m_apxSlots;
        uint32_t m_uFirst, m_uCount;
        std::vector<uint64_t> m_auIndexCounts;
    } const axCases[] = {
        {"two skins walk all six slots", {pxA, nullptr, nullptr, nullptr, pxB}, 0, 6, {3, 6}},
        {"a skin past the request", {pxA, nullptr, nullptr, nullptr, nullptr, pxB}, 0, 5, {3}},
        {"from a later slot", {pxA, nullptr, pxC, pxB}, 2, 1, {9}},
        {"a slot without a record", {pxA, &xUnloaded, pxB}, 0, 6, {3, 6}},
        {"a single skin only over slot 0", {pxA}, 0, 6, {3}},
        {"a single skin from slot 1", {pxA}, 1, 5, {}},
        {"a count that wraps", {pxA, pxB}, 1, 0xFFFFFFFFu, {6}},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Animation xAnimation;
        // Empty slots are set as well, and SetSkinSlot must accept null for them.
        for (uint32_t u = 0; u < rxCase.m_apxSlots.size(); ++u)
            ASSERT_TRUE(xAnimation.SetSkinSlot(u, rxCase.m_apxSlots[u]));
        std::vector<uint64_t> auCounts;
        // The index counts name the skins, 3, 6 or 9, so this one list checks both which skins
        // were drawn and in what order.
        for (auto const& rxDraw : Draw(xAnimation, rxCase.m_uFirst, rxCase.m_uCount))
            auCounts.push_back(rxDraw.uCount);
        EXPECT_EQ(rxCase.m_auIndexCounts, auCounts) << rxCase.m_szName;
    }
}

TEST_F(Tolva_RUVO_SkinDirectPathTest, TheTransparentPassDrawsEveryPrePassFirst)
{
    Tolva_Animation xAnimation;
    ASSERT_TRUE(xAnimation.SetSkinSlot(0, Skin(0, OneStrip(0x11, 0, 3))));
    ASSERT_TRUE(xAnimation.SetSkinSlot(1, Skin(1, OneStrip(0x11, 0, 6))));
    // The flag decides which strips a bracket takes, so it has to be set before Draw opens one.
    Tolva_SortedRender::SetTransparentPass(true);
    DrawList const axDraws = Draw(xAnimation, 0, 6);
    // Entry 3 is the pre-pass pipeline and entry 2 the blended one for mode A 1.
    void const* const pxPrePass = State(Renderer::GetSkinPipeline(3));
    void const* const pxBlend1 = State(Renderer::GetSkinPipeline(2));   // mode A 1: blend state 4
    // Two skins with a pre-pass and a blended draw each make four draws. The order is 3 and 6
    // indices for the pre-pass and then the blended draws, not both draws of one skin before the
    // other. The assertion also guards the indexing below.
    ASSERT_EQ(4u, axDraws.size());
    EXPECT_EQ(pxPrePass, axDraws[0].pxPipeline);
    EXPECT_EQ(3u, axDraws[0].uCount);
    EXPECT_EQ(pxPrePass, axDraws[1].pxPipeline);
    EXPECT_EQ(6u, axDraws[1].uCount);
    EXPECT_EQ(pxBlend1, axDraws[2].pxPipeline);
    EXPECT_EQ(3u, axDraws[2].uCount);
    EXPECT_EQ(pxBlend1, axDraws[3].pxPipeline);
    // Outside the pass the same strips are not drawn at all.
    Tolva_SortedRender::SetTransparentPass(false);
    EXPECT_TRUE(Draw(xAnimation, 0, 6).empty());
}

TEST_F(Tolva_RUVO_SkinDirectPathTest, PipelineByDecalModeTexturesAndDamage)
{
    // Both skins use material 0x13 first and differ only in the second material, 0x10 against
    // none. They are loaded once, and the rows change the material behind them.
    Tolva_Hierarchy_Skin* const pxWithSecond = Skin(0, OneStrip(0x13, 0x10, 3));
    Tolva_Hierarchy_Skin* const pxWithoutSecond = Skin(1, OneStrip(0x13, 0, 3));
    // Decal rows look their entry up in the skin table, 16 to 19, and the others in the opaque
    // table. There a skin without a second material goes from 0 to 1 unless slot 7 holds a height
    // map, and auxiliary records lead to 1 even with a second material. A damage map gives 2 in
    // either case. Mode B 4 adds 3, so 1 becomes 4 and 2 becomes 5.
    struct Case
    {
        char const* m_szName;
        uint32_t m_uModeA, m_uFlags, m_uModeB;
        std::vector<uint32_t> m_auSlots;
        bool m_bSecond, m_bDamage;
        int m_iAuxRecords;
        bool m_bDecal;
        uint32_t m_uEntry;
    } const axCases[] = {
        {"decal, mode A 2, slot-1 texture", 2, 1, 0, {1}, true, false, 0, true, 19},
        {"decal, mode A 2", 2, 1, 0, {}, true, false, 0, true, 18},
        {"decal, slot-1 texture", 0, 1, 0, {1}, true, false, 0, true, 16},
        {"decal", 0, 1, 0, {}, true, false, 0, true, 17},
        {"plain with a second material", 0, 0, 0, {}, true, false, 0, false, 0},
        {"no second material, no height map", 0, 0, 0, {}, false, false, 0, false, 1},
        {"no second material, a height map", 0, 0, 0, {7}, false, false, 0, false, 0},
        {"mode B 4 without second material", 0, 0, 4, {}, false, false, 0, false, 4},
        {"damage map", 0, 0, 0, {}, true, true, 0, false, 2},
        {"damage map, mode B 4", 0, 0, 4, {}, true, true, 0, false, 5},
        {"auxiliary records", 0, 0, 0, {}, true, false, 2, false, 1},
        {"auxiliary records with a damage map", 0, 0, 0, {}, true, true, 2, false, 2},
    };
    for (Case const& rxCase : axCases)
    {
        *Material(0x13) =
            Tolva_RUVO_Skin_TestSupport::MakeMaterial(rxCase.m_uModeA, rxCase.m_uFlags, rxCase.m_uModeB, rxCase.m_auSlots);
        Tolva_Hierarchy_Skin* const pxSkin = rxCase.m_bSecond ? pxWithSecond : pxWithoutSecond;
        // The two skins are shared by the rows, so the record count is written for each row and a
        // value of 2 cannot stay behind.
        pxSkin->m_iNumRecords = rxCase.m_iAuxRecords;
        Tolva_Animation xAnimation(pxSkin);
        xAnimation.SetDamageMapActive(rxCase.m_bDamage);
        DrawList const axDraws = Draw(xAnimation, 0, 1);
        ASSERT_EQ(1u, axDraws.size()) << rxCase.m_szName;
        mtl::Pipeline const* const pxExpected = rxCase.m_bDecal ? Renderer::GetSkinPipeline(rxCase.m_uEntry)
                                                                : Renderer::GetOpaqueSkinPipeline(rxCase.m_uEntry);
        // A pipeline that was not registered would give null here. The check keeps the comparison
        // below from being made against null.
        ASSERT_NE(nullptr, State(pxExpected)) << rxCase.m_szName;
        EXPECT_EQ(State(pxExpected), axDraws[0].pxPipeline) << rxCase.m_szName;
    }
}

TEST_F(Tolva_RUVO_SkinDirectPathTest, OneRefractionCopyPerOpaqueBracket)
{
    // Both skins use the refracting material; their index counts differ, but only the number of
    // draws is looked at.
    Tolva_Animation xGlass(Skin(0, OneStrip(0x12, 0, 3)));
    Tolva_Animation xGlassToo(Skin(1, OneStrip(0x12, 0, 6)));
    // The steps build on each other and must stay in this order. The first refracting skin takes
    // the copy and the second reuses it. An opaque bracket makes a new copy due, even though it
    // draws nothing here. The skybox step draws nothing and the wireframe step draws without a
    // copy, so the copy is still due and the last step takes it.
    struct Step
    {
        char const* m_szName;
        bool m_bTransparentPass, m_bSkybox, m_bWireframe;
        Tolva_Animation const* m_pxAnimation;
        size_t m_uDraws, m_uCopies;
    } const axSteps[] = {
        {"opaque bracket", false, false, false, &xGlass, 0, 0},
        {"first refracting skin", true, false, false, &xGlass, 1, 1},
        {"second refracting skin", true, false, false, &xGlassToo, 1, 0},
        {"next opaque bracket", false, false, false, &xGlass, 0, 0},
        {"refracting skin in the skybox", true, true, false, &xGlass, 0, 0},
        {"in wireframe", true, false, true, &xGlass, 1, 0},
        {"after them", true, false, false, &xGlassToo, 1, 1},
    };
    for (Step const& rxStep : axSteps)
    {
        Tolva_SortedRender::SetTransparentPass(rxStep.m_bTransparentPass);
        Tolva_Render::SetSkyboxRendering(rxStep.m_bSkybox);
        Tolva_Render::SetWireframe(rxStep.m_bWireframe);
        // The bucket keeps the copies of earlier steps, so each step is measured by the
        // difference.
        size_t const uBefore = Bucket(kuRefractionOrder);
        EXPECT_EQ(rxStep.m_uDraws, Draw(*rxStep.m_pxAnimation, 0, 1).size()) << rxStep.m_szName;
        EXPECT_EQ(rxStep.m_uCopies, Bucket(kuRefractionOrder) - uBefore) << rxStep.m_szName;
    }
    // TearDown does not clear the wireframe flag, so it is put back here for the tests that
    // follow.
    Tolva_Render::SetWireframe(false);
}

TEST_F(Tolva_RUVO_SkinDirectPathTest, EachRecordingThreadKeepsItsOwnBindings)
{
    Tolva_Hierarchy_Skin* const pxSkin = Skin(0, OneStrip(0x10, 0, 3));
    Tolva_RUVO_Skin const* const pxRecord = Renderer::GetSkin(pxSkin);
    ASSERT_NE(nullptr, pxRecord);
    mtl::ChildCommandBuffer xFirst, xSecond;
    m_pxParent->CreateChild(xFirst, "First");
    m_pxParent->CreateChild(xSecond, "Second");
    // The two promises fix the interleaving: the first thread sets its geometry, the other opens
    // its bracket, and only then does the first thread bind.
    std::promise<void> xSet, xOtherDone;
    std::thread xRecorder([&] {
        // Setting the geometry only notes the buffers in the thread's cached state. They reach the
        // child buffer with the bind call below, which leaves a gap for the other thread to
        // disturb them.
        SkinCachedState::Get().SetGeometry(xFirst, pxRecord->GetVertexBuffer(), pxRecord->GetIndexBuffer());
        xSet.set_value();
        xOtherDone.get_future().wait();
        SkinCachedState::Get().BindConstantsWithCaching(xFirst);
    });
    xSet.get_future().wait();
    // Another recorder opens its bracket on its own child meanwhile.
    std::thread([&] { Renderer::BeginExternalSkinRender(xSecond); }).join();
    // The other recorder has already been joined at this point, so its bracket was opened in full
    // before the first thread goes on to bind.
    xOtherDone.set_value();
    xRecorder.join();
    // With one state shared between the threads, the bracket opened on the second child would have
    // replaced the geometry waiting for the first, and this index buffer would not be the
    // record's.
    EXPECT_EQ(pxRecord->GetIndexBuffer()->GetMTLBuffer(), xFirst.GetBindingState().m_xDraw.m_pxIndexBuffer);
    xFirst.EndChildEncoding();
    xSecond.EndChildEncoding();
}
}  // namespace Tolva_RUVO_SkinDirectPath_Test

namespace Tolva_RUVO_SkinDirectPath_Test
{
TEST_F(Tolva_RUVO_SkinDirectPathTest, TheAnimationSystemStartsAndStopsTheSkinRenderer)
{
    // SetUp has already started the direct path. It is stopped first, and checked to be stopped,
    // so that the pipelines found later can only come from the animation system.
    Renderer::ShutdownDirectPath();
    ASSERT_EQ(nullptr, Renderer::GetSkinPipeline(19));
    Tolva_Animation_System::Initialise();
    EXPECT_NE(nullptr, Renderer::GetSkinPipeline(19));
    EXPECT_NE(nullptr, Renderer::GetOpaqueSkinPipeline(5));
    EXPECT_NE(nullptr, Tolva_RUVO_StateBlockManager::GetViewportState(Renderer::GetMRTObjViewportIndex()));
    // TearDown shuts the direct path down once more after this, so a second shutdown in a row has
    // to be harmless.
    Tolva_Animation_System::Shutdown();
    EXPECT_EQ(nullptr, Renderer::GetSkinPipeline(19));
    // The viewport index is asked for again after the shutdown, and looking it up must give null,
    // not the state that was there before.
    EXPECT_EQ(nullptr, Tolva_RUVO_StateBlockManager::GetViewportState(Renderer::GetMRTObjViewportIndex()));
}
}  // namespace Tolva_RUVO_SkinDirectPath_Test

namespace Tolva_RUVO_SkinDirectPath_Test
{
TEST_F(Tolva_RUVO_SkinDirectPathTest, ResetClearsEveryThreadsBindings)
{
    Tolva_RUVO_Skin const* const pxRecord = Renderer::GetSkin(Skin(0, OneStrip(0x10, 0, 3)));
    ASSERT_NE(nullptr, pxRecord);
    mtl::ChildCommandBuffer xMine, xWorkers;
    m_pxParent->CreateChild(xMine, "Mine");
    m_pxParent->CreateChild(xWorkers, "Worker's");
    // Keeps hold of the main thread's own state, since Get answers a different object on each
    // thread and the worker's cannot be reached from here.
    SkinCachedState& rxMine = SkinCachedState::Get();
    rxMine.SetGeometry(xMine, pxRecord->GetVertexBuffer(), pxRecord->GetIndexBuffer());
    std::promise<void> xSet, xReset;
    std::thread xWorker([&] {
        SkinCachedState::Get().SetGeometry(xWorkers, pxRecord->GetVertexBuffer(), pxRecord->GetIndexBuffer());
        xSet.set_value();
        // The worker holds geometry that is set but not yet bound, and waits while the main thread
        // resets. Its state is therefore not in use while Reset clears it.
        xReset.get_future().wait();
        SkinCachedState::Get().BindConstantsWithCaching(xWorkers);
    });
    // Without this wait, Reset could run before the worker has set its geometry, and there would
    // be nothing of the worker's to clear.
    xSet.get_future().wait();
    Renderer::Reset();
    xReset.set_value();
    xWorker.join();
    // On the main thread the pending change and the child pointer are both gone, so a later bind
    // has no old child to write to.
    EXPECT_FALSE(rxMine.IsChanged(SkinCachedState::kGeometry));
    EXPECT_EQ(nullptr, rxMine.GetChildCommandBuffer());
    // The worker did bind after the reset, but with its noted geometry cleared no index buffer
    // reached its child.
    EXPECT_EQ(nullptr, xWorkers.GetBindingState().m_xDraw.m_pxIndexBuffer);
    xMine.EndChildEncoding();
    xWorkers.EndChildEncoding();
}
}  // namespace Tolva_RUVO_SkinDirectPath_Test
