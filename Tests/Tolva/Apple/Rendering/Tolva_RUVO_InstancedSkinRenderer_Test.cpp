// The instanced skin renderer: the frame's animation limit, instance blocks
// (sizes, limits, filling, shadow-only and late blocks, parallel requests),
// the opaque draw list's keys, order and walk, and the fill task's submission;
// lit blocks and attachments' shadows; and, on the same skin records, the
// streaming priorities animations give their skins' textures (added
// animations, physical objects and what they carry).
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_InstancedSkinRenderer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "StandIn/Metal/MTL_CommandBufferObject.h"
#include "Tests/Tolva/Apple/MTL/Tolva_RUVO_Graphics_TestSupport.h"
#include "Tests/Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading_TestSupport.h"
#include "Tests/Tolva/Independent/Rendering/Tolva_Texture_Streaming_SystemTestAccess.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Skin_Renderer.h"
#include "Tolva/Independent/RUVO/Tolva_Platform_Animation_RenderCache.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"
#include "Tolva/Independent/Rendering/Tolva_DeferredShading.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"

namespace Tolva_RUVO_InstancedSkinRenderer_Test
{
using ISR = Tolva_RUVO_InstancedSkinRenderer;
using Cache = Tolva_Platform_Animation_RenderCache;
using Strip = Tolva_RUVO_InstanceSkinRendererStrip;

// Skin records are filed under this hash. A test that needs a second skin takes kuSkinHash + 1, so
// that its record does not collide with the first.
constexpr uint32_t kuSkinHash = 0x5C1A0001u;
constexpr uint32_t kuOpaqueMaterial = 0x0A000001u;
constexpr uint32_t kuTransparentMaterial = 0x0A000002u;

// A version-6 skin record of strips (material hash, index count) over four
// vertices.
std::vector<unsigned char> SkinRecord(std::vector<std::pair<uint32_t, uint32_t>> const& axStrips)
{
    // The record is written front to back in the order the reader takes it: five header words, six
    // words a strip, six zero words, the vertices and then the indices. A change to one part must
    // keep the counts in the header true.
    std::vector<unsigned char> axOut;
    // Words go out lowest byte first, whatever the host's byte order: 0x5C1A0001 becomes 01 00 1A
    // 5C.
    auto const Word = [&axOut](uint32_t u) {
        for (int i = 0; i < 4; ++i)
            axOut.push_back(static_cast<unsigned char>(u >> (8 * i)));
    };
    // The total is needed before any strip is written, since the header stands in front of them.
    uint32_t uIndices = 0;
    for (auto const& rx : axStrips)
        uIndices += rx.second;
    // For strips of 3, 3 and 0 indices the header reads 3, 4, 6, 0, 0: three strips, four
    // vertices, six indices.
    for (uint32_t const u : {uint32_t(axStrips.size()), 4u, uIndices, 0u, 0u})
        Word(u);
    // A strip with an index count of 0 still gets its six words, so the strip count in the header
    // holds for empty strips too.
    for (auto const& rx : axStrips)
        for (uint32_t const u : {rx.first, 0u, rx.second, 0xFFFFFFFFu, 0u, 0u})
            Word(u);
    for (int i = 0; i < 6; ++i)
        Word(0);
    // All four vertices are zero bytes. The tests look at counts, offsets and order, not at
    // positions in the mesh.
    axOut.insert(axOut.end(), 4 * Tolva_RUVO_Skin::kuStoredVertexBytes, 0);
    // Indices are 16 bits wide, low byte first, and run 0, 1, 2, 3, 0, 1 and so on, so each names
    // one of the four vertices. Six indices give the twelve bytes 0 0 1 0 2 0 3 0 0 0 1 0.
    for (uint32_t u = 0; u < 2 * uIndices; ++u)
        axOut.push_back(static_cast<unsigned char>(u % 2 ? 0 : (u / 2) % 4));
    return axOut;
}

// A geometry buffer (64 x 32) and its pass, the instanced pipelines.
class Tolva_RUVO_InstancedSkinRendererTest : public Tolva_RUVO_Graphics_TestSupport::GraphicsFixture
{
protected:
    // The base fixture comes first, and the renderer is initialised last, once deferred shading,
    // its pipelines and the resource system are there. An ASSERT that fails in here skips the
    // test's body, but TearDown still runs.
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        Tolva_DeferredShading::Initialise();
        for (uint32_t const uHash : {0xC8B5DCF0u, 0xFEF227F3u, 0x8FCEA4D2u, 0x3A69E051u})
            ASSERT_TRUE(Tolva_RUVO_Graphics_TestSupport::RegisterTestPipeline(uHash));
        Tolva_Resource_System::Initialise();
        // With the camera at the origin an animation's distance is the length of its translation,
        // which the sort key and streaming tests rely on.
        Tolva_Camera::GetCurrentCamera().m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        // Other tests' frames begin deferred rendering, and with it this renderer's frame.
        ISR::Test_Reset();
        ISR::Initialise();
        Cache::ResetBoneBuffer();
    }
    // The renderer's state is dropped before the skins, materials and device objects it works
    // with, and the base fixture goes last because m_pxDevice is still used just before it.
    void TearDown() override
    {
        ISR::Test_Reset();
        Tolva_RUVO_Skin::Reset();
        Tolva_MaterialResponse_System::Reset(true);
        Tolva_Resource_System::Shutdown();
        Tolva_DeferredShading::Shutdown();
        m_pxDevice->HandleOutOfMemory();
        GraphicsFixture::TearDown();
    }
    // Ends the running frame and begins the next, so a test that calls this needs no BeginFrame of
    // its own. The bone buffer is reset between the two, when no frame is open.
    static void NextFrame()
    {
        ISR::EndFrame();
        Cache::ResetBoneBuffer();
        ISR::BeginFrame();
    }
    // The blend mode sits in parameter 0; the tests use 0 for an opaque material and 1 for a
    // transparent one. A failed ASSERT returns from this helper alone, and the calling test goes
    // on.
    static void MakeMaterial(uint32_t uHash, uint32_t uBlendMode)
    {
        bool bExisted = false;
        Tolva_MaterialResponse* const pxMaterial = Tolva_MaterialResponse_System::CreateNewMaterial(uHash, bExisted);
        ASSERT_NE(pxMaterial, nullptr);
        pxMaterial->m_auParameters[0] = uBlendMode;
    }
    // A skin of uBones bones with a record of the strips.
    std::unique_ptr<Tolva_Hierarchy_Skin> MakeSkin(uint32_t uBones,
                                                   std::vector<std::pair<uint32_t, uint32_t>> const& axStrips,
                                                   uint32_t uHash = kuSkinHash)
    {
        // The checks in this method are EXPECT and not ASSERT, because a fatal assertion can stand
        // only in a function that returns void.
        auto pxSkin = std::make_unique<Tolva_Hierarchy_Skin>();
        EXPECT_TRUE(pxSkin->Initialise(1, static_cast<int>(uBones)));
        pxSkin->CalculateRestPose();
        // This hash is what ties the skin to the record made below under the same value; no
        // pointer passes between the two. Two skins in one test therefore need different hashes.
        pxSkin->m_uNameHash = uHash;
        std::vector<unsigned char> const axRecord = SkinRecord(axStrips);
        Tolva_Chunk_Memory_Stream xStream(axRecord.data(), static_cast<unsigned>(axRecord.size()));
        EXPECT_TRUE(Tolva_RUVO_Skin::CreateSkinFromChunkStream(uHash, xStream, Tolva_RUVO_Skin::kuVersion));
        return pxSkin;
    }
    static void Place(Tolva_Animation& rxAnimation, float fX, float fY, float fZ)
    {
        // The source matrix keeps its translation in row 3, lanes 0 to 2. The instance block holds
        // it turned round, in the fourth lane of three rows, which is where ExpectTranslation
        // looks.
        float* const pfTranslation = rxAnimation.GetModelSpaceTransforms().m_xRoot.m_aafRows[3];
        pfTranslation[0] = fX;
        pfTranslation[1] = fY;
        pfTranslation[2] = fZ;
    }
    // Bone 0 moved by (fX, 0, 0): its first row's fourth lane.
    static void MoveFirstBone(Tolva_Animation& rxAnimation, float fX)
    {
        // The list is cut or grown to one bone, so that element 0 exists before it is written,
        // even for an animation whose bones have not been set up.
        rxAnimation.GetModelSpaceTransforms().m_axBones.resize(1);
        rxAnimation.GetModelSpaceTransforms().m_axBones[0].m_aafRows[3][0] = fX;
    }
    static float const* Block(Tolva_Animation const& rxAnimation)
    {
        // The instance offset counts rows of four floats, so a block at row 128 starts at float
        // 512 of the mapped buffer. The animation must have been given its block before this is
        // called.
        return ISR::GetMappedInstanceBuffer() + rxAnimation.m_xRenderCache.GetInstanceOffset() * 4;
    }
    // Rows 4-6 carry the translation in their fourth lane.
    static void ExpectTranslation(Tolva_Animation const& rxAnimation, float fX, float fY, float fZ)
    {
        // The floats are compared exactly. That holds because the tests place animations at small
        // whole numbers, which are copied and not computed.
        float const* const pfBlock = Block(rxAnimation);
        EXPECT_EQ(pfBlock[16 + 3], fX);
        EXPECT_EQ(pfBlock[20 + 3], fY);
        EXPECT_EQ(pfBlock[24 + 3], fZ);
    }
    std::unique_ptr<mtl::CommandBuffer> ShadowBuffer()
    {
        return std::make_unique<mtl::CommandBuffer>("Shadow", *m_pxDevice, mtl::CommandBufferSize::Small,
                                                    mtl::kSubResourceRenderer, mtl::CommandType::Render);
    }
};

TEST_F(Tolva_RUVO_InstancedSkinRendererTest, AnimationsPastTheFramesLimitAreIgnoredUntilTheNextFrame)
{
    std::vector<std::unique_ptr<Tolva_Animation>> apxAnimations;
    // The bound is inclusive on purpose: one animation more than the limit is made, and that last
    // one is the one to be refused.
    for (uint32_t u = 0; u <= ISR::kuMaxAnimations; ++u)
        apxAnimations.push_back(std::make_unique<Tolva_Animation>());
    ISR::AddAnimation(apxAnimations[0].get(), false, 0, 0, 1);
    EXPECT_EQ(ISR::GetNumberOfAnimsRendered(), 0u) << "nothing is added before the frame begins";
    ISR::BeginFrame();
    // The first animation is offered again here. Its earlier call left nothing behind, so it takes
    // place 0 and the last of the vector finds the list full.
    for (auto const& rpxAnimation : apxAnimations)
        ISR::AddAnimation(rpxAnimation.get(), false, 0, 0, 1);
    EXPECT_EQ(ISR::GetNumberOfAnimsRendered(), ISR::kuMaxAnimations);
    // The last place holds the animation with the same index, so the list keeps the order of the
    // calls and the refused animation pushed nobody out.
    EXPECT_EQ(ISR::GetSortItem(ISR::kuMaxAnimations - 1).m_pxAnimation, apxAnimations[ISR::kuMaxAnimations - 1].get());
    NextFrame();
    // This is the animation refused in the frame before. The flags value 7 has no meaning here
    // beyond being different from the 0 used so far, so that a stale item would show.
    ISR::AddAnimation(apxAnimations.back().get(), false, 7, 0, 1);
    ASSERT_EQ(ISR::GetNumberOfAnimsRendered(), 1u);
    EXPECT_EQ(ISR::GetSortItem(0).m_pxAnimation, apxAnimations.back().get());
    EXPECT_EQ(ISR::GetSortItem(0).m_uRenderFlags, 7u);
    // The kick-off closes the list for the rest of the frame.
    ISR::KickOffThreadedProcessing();
    ISR::AddAnimation(apxAnimations[0].get(), false, 0, 0, 1);
    EXPECT_EQ(ISR::GetNumberOfAnimsRendered(), 1u) << "the list belongs to the task after the kick-off";
}

TEST_F(Tolva_RUVO_InstancedSkinRendererTest, BlocksTakeRowsByBoneCountWithinTheBufferAndAnimationLimits)
{
    struct Case
    {
        uint32_t uBones;
        uint32_t uRows;
        uint32_t uBindBytes;
    };
    // The figures follow from 7 header rows and 3 rows a bone, at 16 bytes a row. 40 bones need 7
    // + 120 = 127 rows, which is 2032 bytes to bind and 128 rows to reserve, since blocks are
    // rounded up to 16 rows. One bone more needs 130 rows, 2080 bytes, and the block grows to 144.
    for (Case const& rx : {Case{0, 16, 112}, Case{3, 16, 256}, Case{40, 128, 2032}, Case{41, 144, 2080},
                           Case{150, 464, 7312}})
    {
        EXPECT_EQ(ISR::GetBlockRows(rx.uBones), rx.uRows) << rx.uBones;
        EXPECT_EQ(ISR::GetBindBytes(rx.uBones), rx.uBindBytes) << rx.uBones;
    }
    ISR::BeginFrame();
    Tolva_Hierarchy_Skin xSkin;
    ASSERT_TRUE(xSkin.Initialise(1, 40));
    Tolva_Animation xFirst(&xSkin), xSecond(&xSkin);
    // Starts at a value no block here can have, so that the 0 expected below must have been
    // written by the call.
    uint32_t uOffset = 99;
    ASSERT_TRUE(xFirst.m_xRenderCache.GetInstanceBufferOffset(uOffset, xFirst));
    EXPECT_EQ(uOffset, 0u);
    ASSERT_TRUE(xSecond.m_xRenderCache.GetInstanceBufferOffset(uOffset, xSecond));
    EXPECT_EQ(uOffset, 128u);
    // A second request in the same frame answers the block already made, and neither the row
    // offset nor the block count moves on.
    ASSERT_TRUE(xFirst.m_xRenderCache.GetInstanceBufferOffset(uOffset, xFirst));
    EXPECT_EQ(uOffset, 0u) << "one block a frame";
    EXPECT_EQ(ISR::GetNumberOfAnimsInInstanceBuffer(), 2u);

    // 150 bones take 464 rows: 281 such blocks fit below 131072 rows after
    // the first two (256 rows), the next does not.
    Tolva_Hierarchy_Skin xBig;
    ASSERT_TRUE(xBig.Initialise(1, 150));
    std::vector<std::unique_ptr<Tolva_Animation>> apxBig;
    uint32_t uAllocated = 0;
    // The two blocks above end at row 256, and 281 blocks of 464 rows bring that to 130640. One
    // more would end at 131104, past 131072. With 283 requests in all the limit on animations is
    // far off, so the rows are what refuses the last one.
    for (uint32_t u = 0; u < 282; ++u)
    {
        // Each request needs an animation of its own, as a repeated one would get its old block
        // back and use no rows.
        apxBig.push_back(std::make_unique<Tolva_Animation>(&xBig));
        uAllocated += apxBig.back()->m_xRenderCache.GetInstanceBufferOffset(uOffset, *apxBig.back()) ? 1 : 0;
    }
    EXPECT_EQ(uAllocated, 281u);
    // The refused request must not have moved the offset past the end of the buffer.
    EXPECT_LE(ISR::GetInstanceBufferOffset(), ISR::kuInstanceBufferRows);

    // Small blocks: the 1537th block of the frame is refused.
    NextFrame();
    Tolva_Animation xNoSkin;
    std::vector<std::unique_ptr<Tolva_Animation>> apxSmall;
    // A block without bones takes 16 rows, so these fill 1536 x 16 = 24576 rows of 131072. There
    // is plenty of room left, and the refusal below comes from the count of blocks.
    for (uint32_t u = 0; u < ISR::kuMaxAnimations; ++u)
    {
        apxSmall.push_back(std::make_unique<Tolva_Animation>());
        ASSERT_TRUE(apxSmall.back()->m_xRenderCache.GetInstanceBufferOffset(uOffset, *apxSmall.back()));
    }
    EXPECT_FALSE(xNoSkin.m_xRenderCache.GetInstanceBufferOffset(uOffset, xNoSkin));
}

TEST_F(Tolva_RUVO_InstancedSkinRendererTest, DrawListOrderBreaksTiesDownToInsertion)
{
    // The addresses of these integers stand in for pipelines, materials and strips. The sort may
    // compare such pointers but must not follow them. Being elements of one array, they have a
    // fixed order: index 0 lies below index 1.
    int aiObjects[4] = {};
    auto const Record = [&](uint64_t uKey, int iPipeline, int iMaterial, int iStrip, uint32_t uTag) {
        Strip x;
        x.m_uSortKey = uKey;
        x.m_pxPipeline = reinterpret_cast<mtl::Pipeline const*>(&aiObjects[iPipeline]);
        x.m_pxMaterial = reinterpret_cast<Tolva_MaterialResponse const*>(&aiObjects[iMaterial]);
        x.m_pxStrip = reinterpret_cast<Tolva_RUVO_Skin_Strip const*>(&aiObjects[iStrip]);
        // The instance offset carries a tag that the sort does not look at, by which each record
        // is known again afterwards.
        x.m_uInstanceOffset = uTag;
        return x;
    };
    // The top two bits of a key hold the kind of strip and outrank the distance, so a decal at
    // distance 1 still comes after a plain strip at distance 2.
    uint64_t const uDecal = ISR::MakeSortKey(true, false, 1.0f);
    uint64_t const uNear = ISR::MakeSortKey(false, false, 1.0f);
    uint64_t const uFar = ISR::MakeSortKey(false, false, 2.0f);
    EXPECT_EQ(uNear >> 62, 1u);
    EXPECT_EQ(uDecal >> 62, 3u);
    EXPECT_EQ(ISR::MakeSortKey(false, true, 1.0f) >> 62, 0u) << "tessellated strips first";
    // The list is nearly the reverse of the order wanted. Records 5, 6 and 7 are equal in
    // everything and must keep their order; 4 loses on its strip, 3 on its material, 2 on its
    // pipeline, 1 on its distance and 0 on its kind. That 3 goes before 2 shows the pipeline
    // outranks the material, and 4 before 3 that the material outranks the strip.
    std::vector<Strip> axList = {Record(uDecal, 0, 0, 0, 0), Record(uFar, 0, 0, 0, 1), Record(uNear, 1, 0, 0, 2),
                                 Record(uNear, 0, 1, 0, 3), Record(uNear, 0, 0, 1, 4), Record(uNear, 0, 0, 0, 5),
                                 Record(uNear, 0, 0, 0, 6), Record(uNear, 0, 0, 0, 7)};
    std::vector<uint32_t> auPositions(axList.size());
    // The result is a list of positions into axList, so the array must have room for one position
    // a record, and the order is read back through it.
    ISR::SortStrips(axList.data(), static_cast<uint32_t>(axList.size()), auPositions.data());
    std::vector<uint32_t> auOrder;
    for (uint32_t const uPosition : auPositions)
        auOrder.push_back(axList[uPosition].m_uInstanceOffset);
    EXPECT_EQ(auOrder, (std::vector<uint32_t>{5, 6, 7, 4, 3, 2, 1, 0}));
}

TEST_F(Tolva_RUVO_InstancedSkinRendererTest, EachRecordIsKeyedByItsOwnAnimationsDistance)
{
    MakeMaterial(kuOpaqueMaterial, 0);
    MakeMaterial(kuTransparentMaterial, 1);
    // Of the three strips just the first should give a record: the second has the transparent
    // material and the third has no indices.
    auto const pxSkin = MakeSkin(2, {{kuOpaqueMaterial, 3}, {kuTransparentMaterial, 3}, {kuOpaqueMaterial, 0}});
    Tolva_Animation xNear(pxSkin.get()), xFar(pxSkin.get());
    // Both lie along different axes from the camera, at distances 5 and 50.
    Place(xNear, 5.0f, 0.0f, 0.0f);
    Place(xFar, 0.0f, 50.0f, 0.0f);
    ISR::BeginFrame();
    ISR::AddAnimation(&xNear, false, 0, 0, 1);
    // The farther animation is added second, so that the sort has to move it to the front.
    ISR::AddAnimation(&xFar, false, 0, 0, 1);
    ISR::KickOffThreadedProcessing();
    ISR::SubmitFillBufferTask();
    EXPECT_EQ(ISR::GetSortItem(0).m_pxAnimation, &xFar) << "far to near";
    // Fatal, because the records 0 and 1 are read next.
    ASSERT_EQ(ISR::GetNumberOfOpaqueStripsRendered(), 2u) << "one opaque strip with indices each";
    for (uint32_t u = 0; u < 2; ++u)
    {
        Strip const& rxRecord = ISR::GetOpaqueStrip(u);
        // The animations were reordered between being added and being walked. A key built from the
        // distance at the old place in the list would give the near animation 50 and the far one
        // 5, and this comparison would catch it.
        float const fDistance = rxRecord.m_pxAnimation == &xNear ? 5.0f : 50.0f;
        EXPECT_EQ(rxRecord.m_uSortKey, ISR::MakeSortKey(false, false, fDistance)) << u;
    }
    EXPECT_EQ(ISR::GetOpaqueStrip(0).m_pxAnimation, &xNear) << "near to far after the key sort";
}

TEST_F(Tolva_RUVO_InstancedSkinRendererTest, AnAnimationOfTwoSkinsWalksSixSlots)
{
    MakeMaterial(kuOpaqueMaterial, 0);
    auto const pxBody = MakeSkin(2, {{kuOpaqueMaterial, 3}});
    // The second skin has its own hash and two strips, so that its records can be told from the
    // body's by their number.
    auto const pxHead = MakeSkin(2, {{kuOpaqueMaterial, 3}, {kuOpaqueMaterial, 3}}, kuSkinHash + 1);
    Tolva_Animation xOne(pxBody.get()), xTwo(pxBody.get());
    ASSERT_TRUE(xTwo.SetSkinSlot(1, pxHead.get()));
    // One skin is walked as one slot. As soon as a further slot is filled the walk covers all six,
    // and the empty ones add no records.
    EXPECT_EQ(ISR::GetSlotCount(xOne), 1u);
    EXPECT_EQ(ISR::GetSlotCount(xTwo), 6u);
    Place(xTwo, 0.0f, 0.0f, 1.0f);
    ISR::BeginFrame();
    ISR::AddAnimation(&xOne, false, 0, 0, ISR::GetSlotCount(xOne));
    ISR::AddAnimation(&xTwo, false, 0, 0, ISR::GetSlotCount(xTwo));
    // The slot count handed to AddAnimation is kept with the item as the end of its walk. A caller
    // that passed 1 for xTwo would lose the head.
    EXPECT_EQ(ISR::GetSortItem(1).m_uEndSlot, 6u);
    ISR::KickOffThreadedProcessing();
    ISR::SubmitFillBufferTask();
    // Counted by animation, as the order of the records is not what is tested: one strip for xOne,
    // and 1 + 2 for xTwo.
    uint32_t auRecords[2] = {};
    for (uint32_t u = 0; u < ISR::GetNumberOfOpaqueStripsRendered(); ++u)
        ++auRecords[ISR::GetOpaqueStrip(u).m_pxAnimation == &xTwo ? 1 : 0];
    EXPECT_EQ(auRecords[0], 1u);
    EXPECT_EQ(auRecords[1], 3u) << "both skins' strips";
}

TEST_F(Tolva_RUVO_InstancedSkinRendererTest, FillTaskRunsOnlyForBlocksAndFillsShadowOnlyAndLateBlocks)
{
    auto const pxSkin = MakeSkin(2, {{0, 3}});
    // A frame without blocks submits no fill task.
    ISR::BeginFrame();
    // The kick-off and the submission are still called in an empty frame; it is the missing block
    // that keeps the task from being sent.
    ISR::KickOffThreadedProcessing();
    ISR::SubmitFillBufferTask();
    EXPECT_FALSE(ISR::IsFillBufferTaskSubmitted());
    NextFrame();

    Tolva_Animation xAdded(pxSkin.get()), xShadowOnly(pxSkin.get()), xLate(pxSkin.get());
    // Nine different numbers, so that a block filled from the wrong animation, or with its axes
    // swapped, cannot pass.
    Place(xAdded, 1.0f, 2.0f, 3.0f);
    Place(xShadowOnly, 4.0f, 5.0f, 6.0f);
    Place(xLate, 7.0f, 8.0f, 9.0f);
    MoveFirstBone(xAdded, 10.0f);
    MoveFirstBone(xLate, 11.0f);
    ISR::AddAnimation(&xAdded, false, 0, 0, 1);
    ISR::KickOffThreadedProcessing();
    auto const pxShadow = ShadowBuffer();
    // This animation was not added to the frame's list. Its block comes from the shadow view
    // alone, yet it is requested before the submission and so belongs to the same fill.
    ISR::BeginShadow(*pxShadow, &xShadowOnly, -1);
    ISR::RenderShadow(&xShadowOnly);
    ASSERT_EQ(ISR::GetNumberOfAnimsInInstanceBuffer(), 2u);
    ISR::SubmitFillBufferTask();
    EXPECT_TRUE(ISR::IsFillBufferTaskSubmitted());
    // The blocks may be read through the mapped buffer only after this wait, since the task writes
    // them.
    ISR::WaitFillBufferTask();
    ExpectTranslation(xAdded, 1.0f, 2.0f, 3.0f);
    ExpectTranslation(xShadowOnly, 4.0f, 5.0f, 6.0f);
    // Row 7 is the first after the header and belongs to bone 0; its fourth lane is float 31 of
    // the block.
    EXPECT_EQ(Block(xAdded)[28 + 3], 10.0f);

    // A shadow view after the fill task array went out: filled by the end of the frame.
    ISR::BeginShadow(*pxShadow, &xLate, 0);
    ISR::RenderShadow(&xLate);
    ASSERT_EQ(ISR::GetNumberOfAnimsInInstanceBuffer(), 3u);
    // No wait is needed before the checks below: ending the frame fills what came too late for the
    // task, and the block stays readable until the next frame reuses the buffer.
    ISR::EndFrame();
    EXPECT_FALSE(ISR::IsFillBufferTaskSubmitted());
    ExpectTranslation(xLate, 7.0f, 8.0f, 9.0f);
    EXPECT_EQ(Block(xLate)[28 + 3], 11.0f);
}

// A lit block carries the animation's static lighting, each channel as
// (c1, c2, c3, c0), and its brightest direction; an unlit one zeros.
TEST_F(Tolva_RUVO_InstancedSkinRendererTest, LitBlocksCarryTheStaticLightingAndUnlitBlocksZeros)
{
    constexpr uint32_t kuFlatTint = 0x4000000u;
    auto const pxSkin = MakeSkin(2, {{0, 3}});
    Tolva_Animation xTinted(pxSkin.get());
    // Three different powers of two, which a float holds exactly, so that swapped channels show
    // and the comparison can be exact.
    xTinted.SetRGB(0.5f, 0.25f, 0.125f, false);
    ISR::BeginFrame();
    ISR::AddAnimation(&xTinted, false, kuFlatTint, 0, 1);
    ISR::KickOffThreadedProcessing();
    ISR::SubmitFillBufferTask();
    ISR::WaitFillBufferTask();
    float const* const pfBlock = Block(xTinted);
    float const afTint[3] = {0.5f, 0.25f, 0.125f};
    // Each channel is one row of four floats, so the tints are expected at floats 3, 7 and 11,
    // with zeros in the lanes before them.
    for (uint32_t c = 0; c < 3; ++c)
    {
        for (uint32_t k = 0; k < 3; ++k)
            EXPECT_EQ(pfBlock[4 * c + k], 0.0f) << c << " " << k;
        EXPECT_EQ(pfBlock[4 * c + 3], afTint[c]) << "the constant term in the fourth lane, channel " << c;
    }
    for (uint32_t k = 12; k < 16; ++k)
        EXPECT_EQ(pfBlock[k], 0.0f) << "a flat tint has no brightest direction";

    // Room for the header rows and for two bones of three rows with four floats each, the size the
    // skin above calls for.
    float afBlock[4 * ISR::kuHeaderRows + 4 * 3 * 2];
    // The array is filled with a value other than zero, so that the zeros checked below must have
    // been written and were not simply there.
    std::fill(std::begin(afBlock), std::end(afBlock), 7.0f);
    // The tint and its flag are the same as before. What differs is the false, which makes the
    // block unlit and must win over both.
    xTinted.m_xRenderCache.FillInstanceData(afBlock, xTinted, false, kuFlatTint);
    for (uint32_t k = 0; k < 16; ++k)
        EXPECT_EQ(afBlock[k], 0.0f) << k;
    ISR::EndFrame();
}

// What an animation carries casts with it: a shadow view of the carrier
// gives the carried animation its block, filled with the frame's blocks.
TEST_F(Tolva_RUVO_InstancedSkinRendererTest, AttachmentsCastWithTheirCarrier)
{
    constexpr uint32_t kuHand = 0x4A4D0001u;
    auto const pxSkin = MakeSkin(2, {{0, 3}});
    // One marker with an identity rotation at the origin, under the hash that LinkAttachment is
    // given below. Without it the link would have nothing to hold on to.
    pxSkin->SetMarkers(new Tolva_Hierarchy_Marker[1]{{{0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0, kuHand}}, 1);
    Tolva_Animation xCarrier(pxSkin.get()), xCarried(pxSkin.get());
    Place(xCarrier, 1.0f, 2.0f, 3.0f);
    Place(xCarried, 4.0f, 5.0f, 6.0f);
    // The carried animation is a local of this test, so the attachment is made with false here,
    // unlike the streaming test, which passes true for one made with new.
    auto* const pxAttachment = new Tolva_AnimationAttachment_Animation(&xCarried, false);
    ASSERT_TRUE(pxAttachment->LinkAttachment(&xCarrier, kuHand, true));

    // Neither animation is added to the frame, so both blocks can come from the shadow view alone.
    ISR::BeginFrame();
    ISR::KickOffThreadedProcessing();
    auto const pxShadow = ShadowBuffer();
    ISR::BeginShadow(*pxShadow, &xCarrier, -1);
    ISR::RenderShadow(&xCarrier);
    EXPECT_EQ(ISR::GetNumberOfAnimsInInstanceBuffer(), 2u);
    // Asking again yields the block the shadow view made. Had it made none, this request would
    // succeed all the same, but the count would rise; that is why the count is checked before and
    // after.
    uint32_t uOffset = 0;
    EXPECT_TRUE(xCarried.m_xRenderCache.GetInstanceBufferOffset(uOffset, xCarried));
    EXPECT_EQ(ISR::GetNumberOfAnimsInInstanceBuffer(), 2u) << "the carried animation's block is this frame's";
    ISR::SubmitFillBufferTask();
    ISR::WaitFillBufferTask();
    ExpectTranslation(xCarried, 4.0f, 5.0f, 6.0f);
    ISR::EndFrame();
    // Undone while both animations still exist, as they leave scope right after this.
    pxAttachment->UnlinkAttachment(true);
}

// Texture streaming without its thread, with a record for texture index
// 50 + u of each material (its slot 3, weight 4).
class Tolva_RUVO_InstancedSkinStreamingTest : public Tolva_RUVO_InstancedSkinRendererTest
{
protected:
    using Streaming = Tolva_Texture_Streaming_System;
    void SetUp() override
    {
        // The base comes first because it sets up the materials' renderer and the camera. Without
        // the streaming thread nothing else works on the priorities between a test's calls and its
        // checks.
        Tolva_RUVO_InstancedSkinRendererTest::SetUp();
        Streaming::Test_Reset();
        Tolva_Texture_Streaming_SystemTestAccess::InitialiseWithoutThread();
    }
    void TearDown() override
    {
        // Streaming is cleared before the base fixture resets the materials and skins.
        Streaming::Test_Reset();
        Tolva_RUVO_InstancedSkinRendererTest::TearDown();
    }
    static void StreamedMaterials(std::initializer_list<uint32_t> xMaterials)
    {
        // The first material gets texture index 50 and record 0, the second 51 and record 1. The
        // records' numbers hold because SetUp left the system empty.
        int32_t iIndex = 50;
        for (uint32_t const uMaterial : xMaterials)
        {
            MakeMaterial(uMaterial, 0);
            Tolva_MaterialResponse_System::GetMaterial(uMaterial)->m_aiTextureSlots[3] = iIndex;
            Tolva_Streaming_Texture xRecord;
            // The index moves on only here, after the material's slot has taken it, so that slot
            // and record name the same texture.
            xRecord.m_iTextureIndex = iIndex++;
            ASSERT_NE(Tolva_Texture_Streaming_SystemTestAccess::AddRecord(xRecord), Streaming::kuNoRecord);
        }
    }
    static void NearTheCamera(Tolva_Animation& rxAnimation)
    {
        // A sphere of radius 1 centred 5 ahead of the camera reaches to within 5 - 1 = 4 of it,
        // the offset that Near() works from.
        rxAnimation.m_xBoundingSphereCentre = Tolva_Vector_3(0.0f, 0.0f, 5.0f);
        rxAnimation.m_fBoundingSphereRadius = 1.0f;
    }
    // The priority of record u this period.
    static uint32_t Priority(uint32_t u)
    {
        // A priority is asked for by frame stamp, so a texture that got none in the current period
        // answers 0.
        return Streaming::GetStreamingTexture(u)->GetPriority(Streaming::GetCurrentFrameStamp());
    }
    // Slot 3 weighs 4; the nearest point of the box is 4 ahead.
    static uint32_t Near() { return 4 * Streaming::GetBasePriorityFromCameraOffset({0.0f, 0.0f, 4.0f}); }
};

// Every animation added in a frame gives its skins' materials a streaming
// priority from its nearest point, unless its first skin does not stream.
TEST_F(Tolva_RUVO_InstancedSkinStreamingTest, AddedAnimationsGiveTheirSkinsTexturesStreamingPriority)
{
    constexpr uint32_t kuSecondMaterial = 0x0A000003u;
    StreamedMaterials({kuOpaqueMaterial, kuSecondMaterial});
    auto const pxStreams = MakeSkin(2, {{kuOpaqueMaterial, 3}});
    auto const pxStill = MakeSkin(2, {{kuSecondMaterial, 3}}, kuSkinHash + 1);
    // Clearing the flags is what stops this skin from streaming; MakeSkin leaves them as the skin
    // was initialised.
    pxStill->m_uSkinFlags = 0;
    Tolva_Animation xNear(pxStreams.get()), xNotStreamed(pxStill.get());
    NearTheCamera(xNear);
    // Both animations have the same bounds, so the distance cannot be the reason for their
    // different priorities.
    NearTheCamera(xNotStreamed);
    ISR::BeginFrame();
    ISR::AddAnimation(&xNear, false, 0, 0, 1);
    ISR::AddAnimation(&xNotStreamed, false, 0, 0, 1);
    ISR::KickOffThreadedProcessing();
    ISR::SubmitFillBufferTask();
    // Read before the wait on purpose: the priorities are in place when the submission returns and
    // do not depend on the fill task.
    EXPECT_EQ(Priority(0), Near());
    EXPECT_EQ(Priority(1), 0u) << "its first skin does not stream";
    ISR::WaitFillBufferTask();
    ISR::EndFrame();
}

// A physical object gives its own animation's textures a priority, and those
// of what its attachments carry.
TEST_F(Tolva_RUVO_InstancedSkinStreamingTest, PhysicalObjectsGiveTheirAnimationsAndWhatTheyCarryPriorities)
{
    constexpr uint32_t kuHand = 0x4A4D0001u, kuSecondMaterial = 0x0A000003u;
    StreamedMaterials({kuOpaqueMaterial, kuSecondMaterial});
    auto const pxBodySkin = MakeSkin(2, {{kuOpaqueMaterial, 3}});
    pxBodySkin->SetMarkers(new Tolva_Hierarchy_Marker[1]{{{0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0, kuHand}}, 1);
    auto const pxToolSkin = MakeSkin(2, {{kuSecondMaterial, 3}}, kuSkinHash + 1);
    // The entity needs this system for its whole life. The inner block makes sure that it is
    // destroyed before the shutdown.
    Tolva_ClassifiedList_System::Initialise();
    {
        Tolva_ClientEntity_PhysicalObject xObject(Tolva_ClientEntity_PhysicalObject::kusClassID, 7100);
        xObject.SetTexturePriority();   // no animation: nothing
        auto* const pxBody = new Tolva_Animation(pxBodySkin.get());
        auto* const pxTool = new Tolva_Animation(pxToolSkin.get());
        NearTheCamera(*pxBody);
        NearTheCamera(*pxTool);
        xObject.GetRenderInstance().SetAnimationPointer(pxBody);
        // The tool's animation is made with new and not deleted in this test; the true goes with
        // that.
        auto* const pxAttachment = new Tolva_AnimationAttachment_Animation(pxTool, true);
        ASSERT_TRUE(pxAttachment->LinkAttachment(pxBody, kuHand, true));
        // No renderer frame is begun in this test, so the priorities can come from this call
        // alone.
        xObject.SetTexturePriority();
        EXPECT_EQ(Priority(0), Near()) << "its own animation";
        EXPECT_EQ(Priority(1), Near()) << "what its attachment carries";
    }
    Tolva_ClassifiedList_System::Shutdown();
}

TEST_F(Tolva_RUVO_InstancedSkinRendererTest, ParallelRequestsShareOneBlock)
{
    Tolva_Hierarchy_Skin xSkin;
    // Four bones need 7 + 12 = 19 rows, rounded up to 32, so the shared block is expected to start
    // at row 32, behind the first one.
    ASSERT_TRUE(xSkin.Initialise(1, 4));
    Tolva_Animation xAnimation(&xSkin);
    ISR::BeginFrame();
    // The block of another animation first, so that the shared one is not at 0.
    Tolva_Animation xOther(&xSkin);
    uint32_t uOther = 0;
    ASSERT_TRUE(xOther.m_xRenderCache.GetInstanceBufferOffset(uOther, xOther));
    constexpr uint32_t kuThreads = 4;
    // Each thread reports in and spins until all four have, so that their first requests fall as
    // close together as possible.
    std::atomic<uint32_t> uReady{0};
    uint32_t auOffsets[kuThreads] = {};
    std::vector<std::thread> axThreads;
    // The thread's number is captured by value because the loop goes on changing it. Everything
    // else is shared by reference, and each thread writes just its own entry of auOffsets.
    for (uint32_t t = 0; t < kuThreads; ++t)
        axThreads.emplace_back([&, t] {
            uReady.fetch_add(1);
            while (uReady.load() < kuThreads)
            {
            }
            // The first round may race to make the block; the later ones find it made and take the
            // quick way.
            for (int i = 0; i < 100; ++i)
                EXPECT_TRUE(xAnimation.m_xRenderCache.GetInstanceBufferOffset(auOffsets[t], xAnimation));
        });
    // The joins order the threads' writes before the reads of auOffsets below.
    for (std::thread& rxThread : axThreads)
        rxThread.join();
    for (uint32_t const uOffset : auOffsets)
        EXPECT_EQ(uOffset, ISR::GetBlockRows(4));
    // One block for xOther and one shared by the four threads. A lost race would show here as a
    // third, even if the offsets happened to agree.
    EXPECT_EQ(ISR::GetNumberOfAnimsInInstanceBuffer(), 2u);

    // A recorder that finds the block already made takes it without the
    // lock: the stamp it reads must carry the offset with it. (The go-ahead
    // is relaxed on purpose, so that only the stamp orders the two threads;
    // a thread sanitizer build reports the offset read otherwise.)
    Tolva_Animation xLater(&xSkin);
    std::atomic<bool> bGo{false};
    uint32_t uSeen = 0;
    // The reader is started before the block is made. Starting a thread orders all that came
    // before it, so a reader started later would see the offset even if the stamp failed to carry
    // it, and the test would prove nothing.
    std::thread xReader([&] {
        while (!bGo.load(std::memory_order_relaxed))
        {
        }
        EXPECT_TRUE(xLater.m_xRenderCache.GetInstanceBufferOffset(uSeen, xLater));
    });
    uint32_t uMade = 0;
    ASSERT_TRUE(xLater.m_xRenderCache.GetInstanceBufferOffset(uMade, xLater));
    bGo.store(true, std::memory_order_relaxed);
    // The join makes uSeen, a plain variable, readable here.
    xReader.join();
    EXPECT_EQ(uSeen, uMade);
    EXPECT_EQ(ISR::GetNumberOfAnimsInInstanceBuffer(), 3u);
}

TEST_F(Tolva_RUVO_InstancedSkinRendererTest, TheWalkGroupsMaterialsAndDrawsEachRecordWithItsPosition)
{
    constexpr uint32_t kuOther = 0x0A000003u;
    MakeMaterial(kuOpaqueMaterial, 0);
    MakeMaterial(kuOther, 0);
    // With 16-bit indices the three strips of 3 start at bytes 0, 6 and 12 of the index data. The
    // second material stands between the two strips of the first, so a walk in the skin's own
    // order would split them.
    auto const pxSkin = MakeSkin(40, {{kuOpaqueMaterial, 3}, {kuOther, 3}, {kuOpaqueMaterial, 3}});
    Tolva_Animation xAnimation(pxSkin.get());
    Place(xAnimation, 3.0f, 0.0f, 4.0f);
    Tolva_DeferredShading::BeginGBufferPass();
    ISR::BeginFrame();
    ISR::AddAnimation(&xAnimation, false, 0, 0, 1);
    ISR::KickOffThreadedProcessing();
    ISR::SubmitFillBufferTask();
    // The buffer is fetched while the pass is open; its commands are read after the pass and the
    // frame have ended.
    mtl::CommandBuffer* const pxPass = Tolva_RUVO_DeferredShading::GetGBufferContext();
    Tolva_DeferredShading::EndGBufferPass();
    ISR::EndFrame();

    std::vector<MTL::Command> const axCommands = Tolva_RUVO_DeferredShading_TestSupport::ChildCommands(
        pxPass->GetMTLCommandBuffer(), Tolva_RUVO_DeferredShading::kInstancedSkin);
    size_t uPipelines = 0;
    bool bWindowBound = false;
    std::vector<uint64_t> auFirstBytes, auBaseInstances;
    for (MTL::Command const& rx : axCommands)
    {
        uPipelines += rx.eKind == MTL::CommandKind::SetPipeline;
        bWindowBound |= rx.eKind == MTL::CommandKind::SetVertexBuffer &&
                        rx.p0 == ISR::GetInstanceBuffer()->GetMTLBuffer() && rx.a == 0;
        if (rx.eKind == MTL::CommandKind::DrawIndexed)
        {
            EXPECT_EQ(rx.b, 3u);
            EXPECT_EQ(rx.e, 1u) << "one instance a draw";
            auFirstBytes.push_back(rx.d);
            auBaseInstances.push_back(rx.g);
        }
    }
    EXPECT_EQ(uPipelines, 1u) << "both materials take the same pipeline";
    EXPECT_TRUE(bWindowBound);
    // The two strips that share a material are not merged: there are three draws, and each hands
    // its place in the sorted list to the shader as its base instance.
    EXPECT_EQ(auBaseInstances, (std::vector<uint64_t>{0, 1, 2}));
    // The two strips of one material (bytes 0 and 12) are drawn one after
    // the other: the other material's strip (byte 6) is not between them.
    ASSERT_EQ(auFirstBytes.size(), 3u);
    // Which material comes first is left open. Either way byte 6 is drawn first or last if the
    // other two stand together, so the middle draw settles it.
    EXPECT_NE(auFirstBytes[1], 6u);
}
}  // namespace Tolva_RUVO_InstancedSkinRenderer_Test
