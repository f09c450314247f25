#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Tests/Tolva/Apple/Decals/Tolva_DecalPass_TestSupport.h"
#include "Tests/Tolva/Apple/Decals/Tolva_SkinDecal_TestSupport.h"
#include "Tolva/Apple/Decals/Tolva_Apple_DeferredDecals.h"
#include "Tolva/Apple/Decals/Tolva_Platform_ObjectDecal_System.h"
#include "Tolva/Apple/Decals/Tolva_Platform_SkinDecal_Instance.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"
#include "Tolva/Independent/Decals/Tolva_DecalSkinSource.h"
#include "Tolva/Independent/Decals/Tolva_DeferredDecals_System.h"
#include "Tolva/Independent/Decals/Tolva_ObjectDecal_System.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"

namespace tolva_apple_decalpasses_test
{
using MTL::CommandKind;

class Tolva_Apple_DeferredDecalsTest : public tolva_decalpass_testsupport::DecalPassFixture
{
protected:
    void SetUp() override
    {
        DecalPassFixture::SetUp();
        Tolva_DeferredDecals_System::Platform_Initialise();
        // The renderer gets plain pointers; the base fixture owns the pipelines, so TearDown
        // clears these entries before the base class frees them.
        for (uint32_t u = 0; u < 4; ++u)
            Tolva_Apple_DeferredDecals::g_apxPipelines[u] = m_apxPipelines[u].get();
        Tolva_Viewport::Test_SetSize(Tolva_Viewport::GetWidth(), 1024);
    }
    void TearDown() override
    {
        Tolva_DeferredDecals_System::Platform_Shutdown();
        for (mtl::Pipeline*& rpxPipeline : Tolva_Apple_DeferredDecals::g_apxPipelines)
            rpxPipeline = nullptr;
        Tolva_Viewport::Test_SetSize(Tolva_Viewport::GetWidth(), 0);
        DecalPassFixture::TearDown();
    }
    // An axis-aligned decal straight ahead of the camera at distance fZ, or behind it when fZ is
    // negative. fDepth is the extent along z; zero makes a decal that the renderer refuses.
    static Tolva_DeferredDecal Decal(float fZ, float fDepth = 1.0f)
    {
        Tolva_DeferredDecal x;
        x.m_xPosition = Tolva_Vector_3(0, 0, fZ);
        x.m_axAxes[0] = Tolva_Vector_3(1, 0, 0);
        x.m_axAxes[1] = Tolva_Vector_3(0, 1, 0);
        x.m_axAxes[2] = Tolva_Vector_3(0, 0, 1);
        x.m_afExtents[0] = x.m_afExtents[1] = 1.0f;
        x.m_afExtents[2] = fDepth;
        return x;
    }
};

TEST_F(Tolva_Apple_DeferredDecalsTest, PipelinesAndMaterialsChangeOnlyWithTheMaterial)
{
    // Blend mode 0, slot 1 filled: entry 1; mode word 3 and shader bits the
    // variation drops (11-13, 32) or keeps (0, 40).
    Tolva_MaterialResponse xWithSlot1 = Material(0x100);
    xWithSlot1.m_auParameters[1] = 3;
    xWithSlot1.m_ullShaderBits = 0x3801ull | (1ull << 32) | (1ull << 40);
    // Blend mode 0, slot 1 empty: entry 2.
    Tolva_MaterialResponse xWithoutSlot1 = Material(0x200, kiFirstTexture + 13);
    // The base 13 higher gives this material textures 113 to 125, none shared with the first one's
    // 100 to 112, so a binding left over from the earlier material shows up as a wrong texture. -1
    // marks the slot empty.
    xWithoutSlot1.m_aiTextureSlots[1] = -1;
    // Blend mode 1, slot 1 empty, no GPU properties of its own: entry 4.
    Tolva_MaterialResponse xBlendWithoutSlot1 = xWithoutSlot1;
    // This hash is not passed to InitialiseMaterial below, so the renderer has to fall back to the
    // null material's properties. Entries are counted from 1 in these remarks: entry 4 is
    // State(3).
    xBlendWithoutSlot1.m_uHash = 0x301;
    xBlendWithoutSlot1.m_auParameters[0] = 1;
    Tolva_RUVO_MaterialResponse_System::InitialiseMaterial(xWithSlot1);
    Tolva_RUVO_MaterialResponse_System::InitialiseMaterial(xWithoutSlot1);
    auto* const pxVariation = new MTL::RenderPipelineState;
    // Of the shader bits set above (0, 11 to 13, 32 and 40) the key keeps 0 and 40. Bit 43 is not
    // among them, so the renderer must add it. The state is stored beforehand under this exact
    // key; if the renderer built another one, pxVariation would be missing from the pipelines
    // checked below.
    m_apxPipelines[0]->m_xVariationStates[0x1ull | (1ull << 40) | (1ull << 43)] = pxVariation;

    EXPECT_FALSE(Tolva_DeferredDecals_System::Platform_RenderDecal(Decal(5), &xWithSlot1));   // no pass open
    Tolva_DeferredDecals_System::Platform_BeginRender();
    struct Step
    {
        Tolva_DeferredDecal xDecal;
        Tolva_MaterialResponse const* pxMaterial;
        bool bDrawn;
        float fTexels;   // albedo texels along the decal's extent
    };
    float const fTexels = float(kuTextureSize);
    // Six steps give five draws. The decal without depth comes just before a good one of the same
    // material, so a refusal must not upset the draw that follows.
    Step const axSteps[] = {
        {Decal(5), &xWithSlot1, true, fTexels},
        {Decal(6), &xWithSlot1, true, fTexels},             // same material: nothing set again
        {Decal(-6), &xWithoutSlot1, true, fTexels},         // behind the camera: still drawn
        {Decal(7, 0.0f), &xBlendWithoutSlot1, false, 0},    // no depth: refused
        {Decal(7), &xBlendWithoutSlot1, true, fTexels},
        {Decal(8), nullptr, true, 1.0f},                    // no material: blanks, entry 2
    };
    for (Step const& x : axSteps)
        EXPECT_EQ(x.bDrawn, Tolva_DeferredDecals_System::Platform_RenderDecal(x.xDecal, x.pxMaterial));
    EXPECT_EQ(1u, CountLines(L"without extent"));
    EndPass();

    std::vector<MTL::Command> const axPipelines = Commands(CommandKind::SetPipeline);
    std::vector<void const*> apxPipelines;
    for (MTL::Command const& x : axPipelines)
        apxPipelines.push_back(x.p0);
    // The first draw sets State(0) and then the variation over it; the repeat sets nothing.
    // State(1) comes back for the draw without a material, as entry 2 serves an empty slot 1 in
    // blend mode 0.
    EXPECT_EQ(apxPipelines, (std::vector<void const*>{State(0), pxVariation, State(1), State(3), State(1)}));
    std::vector<MTL::Command> const axDraws = Commands(CommandKind::DrawIndexed);
    ASSERT_EQ(5u, axDraws.size());
    for (MTL::Command const& x : axDraws)
    {
        EXPECT_EQ(36u, x.b);
        EXPECT_EQ(Tolva_Apple_DeferredDecals::g_pxIndexBuffer->GetMTLBuffer(), x.p0);
        EXPECT_EQ(1u, x.e);
    }
    uint16_t const* const puCube =
        static_cast<uint16_t const*>(Tolva_Apple_DeferredDecals::g_pxIndexBuffer->MapUnsafe());
    ASSERT_NE(nullptr, puCube);
    EXPECT_TRUE(std::equal(puCube, puCube + 36, Tolva_Apple_DeferredDecals::kauCubeIndices));

    // What each draw saw: the material in group 1 (dynamic block at buffer 5,
    // properties at 6, textures of slots 0, 1, 3, 8, 9 from 0) and its own
    // block in group 0 (buffer 1): position and texture level, for a decal 1
    // unit wide, 1,024 pixels high, 90 degrees.
    std::vector<DrawState> const axStates = StatesAtDraws();
    ASSERT_EQ(5u, axStates.size());
    // Counts draws, not steps: the refused step has no recorded state, so the two numbers part
    // after it.
    uint32_t uDraw = 0;
    for (Step const& x : axSteps)
    {
        if (!x.bDrawn)
            continue;
        SCOPED_TRACE(uDraw);
        DrawState const& rxState = axStates[uDraw++];
        ASSERT_TRUE(rxState.m_xBuffers.count(5) && rxState.m_xBuffers.count(1));
        EXPECT_NE(nullptr, rxState.m_xBuffers.at(5).first);
        // The dynamic block must be a different block from the properties. Buffer and offset are
        // compared together, since two blocks may lie in one buffer.
        EXPECT_NE(PropertiesOf(x.pxMaterial), rxState.m_xBuffers.at(5));
        EXPECT_EQ(PropertiesOf(x.pxMaterial), rxState.m_xBuffers.at(6));
        int const aiSlots[5] = {0, 1, 3, 8, 9};
        for (uint64_t u = 0; u < 5; ++u)
            EXPECT_EQ(SlotTexture(x.pxMaterial, aiSlots[u]), rxState.m_xTextures.at(u)) << "slot " << aiSlots[u];
        EXPECT_EQ(0u, rxState.m_xTextures.count(5));

        float const fZ = x.xDecal.m_xPosition.z;
        // At distance 8 with a 1-texel blank the level is log2(8 / 1024) = -7; at 5 with 4 texels
        // it is log2(20 / 1024), about -5.68. At or behind the camera the logarithm has no value,
        // and -1 is expected instead.
        float const fLevel = fZ <= 0.0f ? -1.0f : std::log2(fZ * x.fTexels / 1024.0f);
        auto const& xBlock = rxState.m_xBuffers.at(1);
        // The bound offset is added to the buffer's start, as the block need not lie at the
        // beginning. Float 6 is then the z of the position and float 7 the texture level.
        float const* const pfBlock = reinterpret_cast<float const*>(
            static_cast<uint8_t const*>(static_cast<MTL::Buffer const*>(xBlock.first)->contents()) + xBlock.second);
        EXPECT_EQ(fZ, pfBlock[6]);
        EXPECT_FLOAT_EQ(fLevel, pfBlock[7]);
    }
    // The same material twice: its blocks and textures were sent once.
    EXPECT_EQ(axStates[0].m_xBuffers.at(5), axStates[1].m_xBuffers.at(5));
}

// Skin decals: draws batched over the following instances of an animation.
class Tolva_Apple_SkinDecalPassTest : public tolva_decalpass_testsupport::DecalPassFixture
{
protected:
    void SetUp() override
    {
        DecalPassFixture::SetUp();
        Tolva_TestClock::Run(10.0);
        Tolva_Platform_Animation_RenderCache::ResetBoneBuffer();
        Tolva_Platform_ObjectDecal_System::Initialise();
        for (uint32_t u = 0; u < 4; ++u)
            Tolva_Platform_ObjectDecal_System::s_apxPipelines[u] = m_apxPipelines[u].get();
        // Slot 1 empty, blend mode 0: entry 1; the game's word 0x12.
        bool bExisted = false;
        // The material is registered with the system under its hash, and the pointer is kept for
        // the checks. The assignment that follows replaces the whole content, so the empty slot
        // and the word have to be set after it.
        m_pxMaterial = Tolva_MaterialResponse_System::CreateNewMaterial(0x1234, bExisted);
        *m_pxMaterial = Material(0x1234);
        m_pxMaterial->m_aiTextureSlots[1] = -1;
        m_pxMaterial->m_auParameters[3] = 0x12;
        Tolva_RUVO_MaterialResponse_System::InitialiseMaterial(*m_pxMaterial);
        // A lambda turned into a plain function pointer cannot capture, hence the static counter.
        // It checks the word taken from the material's parameter 3 and counts the calls.
        Tolva_MaterialResponse_System::s_pfnMaterialProjectContextCallback = [](unsigned int uWord, unsigned int uMask) {
            EXPECT_EQ(0x12u, uWord);
            EXPECT_EQ(0xFFFFFFFFu, uMask);
            ++s_iProjectCalls;
        };
        s_iProjectCalls = 0;
        // Even a skin of no bones is enough to have a bone block bound; the test without a skin
        // shows the contrast.
        m_xBones.m_iNumBones = 0;
        m_xAnimation.SetSkin(&m_xBones);

        // Ten triangles facing the decal: 30 vertices and 30 indices a decal.
        for (uint16_t u = 0; u < 30; ++u)
        {
            // Triangle u / 3 starts at x = 2000 + 3000 * (u / 3) and is 2000 wide and high, so
            // neighbours do not touch. Vertices 6, 7 and 8 are (8000, 2000), (10000, 2000) and
            // (8000, 4000). The largest x is 31000, which fits in 16 bits.
            Tolva_DecalSkinVertex xVertex = {};
            xVertex.m_auPosition[0] = uint16_t(2000 + (u / 3) * 3000 + (u % 3 == 1 ? 2000 : 0));
            xVertex.m_auPosition[1] = uint16_t(2000 + (u % 3 == 2 ? 2000 : 0));
            xVertex.m_auPosition[2] = 32768;
            m_axVertices.push_back(xVertex);
            m_auIndices.push_back(u);
        }
        // Pointers are taken only after the vectors are full, since push_back can move their
        // storage; the vectors must not grow after this.
        m_xStrip = {m_auIndices.data(), uint32_t(m_auIndices.size())};
        m_xSkin.m_pxVertices = m_axVertices.data();
        m_xSkin.m_uVertexCount = uint32_t(m_axVertices.size());
        m_xSkin.m_pxStrips = &m_xStrip;
        m_xSkin.m_uStripCount = 1;
    }
    void TearDown() override
    {
        // The decals go before the renderer side whose rings they use, and the material system is
        // reset before the base class shuts the renderer core down.
        Tolva_ObjectDecal_System::Shutdown();
        Tolva_Platform_ObjectDecal_System::Shutdown();
        Tolva_ObjectDecal_System::ClearMaterials();
        Tolva_MaterialResponse_System::Reset(true);
        Tolva_MaterialResponse_System::s_pfnMaterialProjectContextCallback = nullptr;
        DecalPassFixture::TearDown();
    }
    Tolva_ObjectDecal_CreationParams Params(uint32_t uMaterial, Tolva_Animation const& rxAnimation) const
    {
        // The animation's address ties the decal to it: Render with the same animation draws the
        // decal, so the animation must stay in one place until then.
        return tolva_skindecal_testsupport::UnitCubeDecal(m_xSkin, uMaterial, reinterpret_cast<uintptr_t>(&rxAnimation));
    }

    static inline int s_iProjectCalls = 0;
    Tolva_TestClock m_xClock;
    Tolva_MaterialResponse* m_pxMaterial = nullptr;
    Tolva_Hierarchy_Skin m_xBones;
    Tolva_Animation m_xAnimation;
    std::vector<Tolva_DecalSkinVertex> m_axVertices;
    std::vector<uint16_t> m_auIndices;
    Tolva_DecalSkinStrip m_xStrip;
    Tolva_DecalSkinSource m_xSkin;
};

TEST_F(Tolva_Apple_SkinDecalPassTest, FollowingInstancesJoinTheDrawWhileTheyContinueIt)
{
    Tolva_ObjectDecal_Material xMaterial;
    xMaterial.m_uMaterialHash = 0x1234;
    xMaterial.m_afDurations[0] = 3.0f;
    // uLong and uOther are made from the same values but are separate entries, which is enough to
    // end a batch.
    uint32_t const uLong = Tolva_ObjectDecal_System::AddMaterial(xMaterial);
    uint32_t const uOther = Tolva_ObjectDecal_System::AddMaterial(xMaterial);
    xMaterial.m_afDurations[0] = 0.5f;
    uint32_t const uShort = Tolva_ObjectDecal_System::AddMaterial(xMaterial);

    // Indices 0, 30, 60, 90, 120 in one ring.
    for (uint32_t const uMaterial : {uLong, uLong, uShort, uLong, uOther})
        ASSERT_NE(nullptr, Tolva_ObjectDecal_System::CreateDecal(Params(uMaterial, m_xAnimation)));
    Tolva_ObjectDecal_System::Update();

    Tolva_TestClock::Run(1.0);   // the third has expired
    Tolva_Platform_ObjectDecal_System::BeginDecalRendering();
    Tolva_ObjectDecal_System::Render(&m_xAnimation);
    EndPass();

    // The first two in one draw (the expired third passed over), the fourth
    // alone (it does not start where the range ends), the fifth alone (another
    // decal material).
    std::vector<MTL::Command> const axDraws = Commands(CommandKind::DrawIndexed);
    ASSERT_EQ(3u, axDraws.size());
    // Two decals of 30 indices make 60. Offsets are in bytes of 2-byte indices: the fourth decal
    // starts at index 90, byte 180, and the fifth at index 120, byte 240.
    uint64_t const auCounts[3] = {60, 30, 30};
    uint64_t const auOffsets[3] = {0, 90 * 2, 120 * 2};
    for (uint32_t u = 0; u < 3; ++u)
    {
        EXPECT_EQ(auCounts[u], axDraws[u].b) << u;
        EXPECT_EQ(auOffsets[u], axDraws[u].d) << u;
        EXPECT_EQ(Tolva_Platform_ObjectDecal_System::GetIndexBufferIndex(0)->GetMTLBuffer(), axDraws[u].p0);
    }
    // Slot 1 empty, blend mode 0 of the material's words: entry 1.
    std::vector<MTL::Command> const axPipelines = Commands(CommandKind::SetPipeline);
    // The three draws share one rendering material, so its pipeline is set once. Here the entry
    // number is State's index, counted from 0.
    ASSERT_EQ(1u, axPipelines.size());
    EXPECT_EQ(State(1), axPipelines[0].p0);
    EXPECT_EQ(3, s_iProjectCalls);

    // Each draw saw the animation's bone block of this frame in group 0
    // (buffer 1), its decal constants in group 0 stage 1 (buffer 2), and the
    // single-material set-up in group 1: the material texture, then slots
    // 0-4, 7, 8, 9 from texture 0, the dynamic block at 5, properties at 6.
    Tolva_Platform_Animation_RenderCache const& rxCache = m_xAnimation.m_xRenderCache;
    ASSERT_EQ(Tolva_Platform_Animation_RenderCache::GetBoneFrameCount(), rxCache.GetFrameStamp());
    ASSERT_NE(nullptr, rxCache.GetBuffer());
    // The material texture takes index 0, which moves slot 0 to index 1 and slot 9 to index 8;
    // index 9 must stay unbound.
    std::vector<void const*> apxTextures = {
        DeviceTexture(Tolva_RUVO_MaterialResponse_System::GetMaterialTextureIndex())};
    for (int const iSlot : {0, 1, 2, 3, 4, 7, 8, 9})
        apxTextures.push_back(SlotTexture(m_pxMaterial, iSlot));
    std::vector<DrawState> const axStates = StatesAtDraws();
    ASSERT_EQ(3u, axStates.size());
    for (uint32_t u = 0; u < 3; ++u)
    {
        SCOPED_TRACE(u);
        DrawState const& rxState = axStates[u];
        ASSERT_TRUE(rxState.m_xBuffers.count(1) && rxState.m_xBuffers.count(2) && rxState.m_xBuffers.count(5));
        EXPECT_EQ(std::make_pair(static_cast<void const*>(rxCache.GetBuffer()), uint64_t(rxCache.GetOffset())),
                  rxState.m_xBuffers.at(1));
        EXPECT_NE(rxState.m_xBuffers.at(1), rxState.m_xBuffers.at(2));
        EXPECT_NE(nullptr, rxState.m_xBuffers.at(5).first);
        EXPECT_NE(PropertiesOf(m_pxMaterial), rxState.m_xBuffers.at(5));
        EXPECT_EQ(PropertiesOf(m_pxMaterial), rxState.m_xBuffers.at(6));
        for (uint64_t uIndex = 0; uIndex < apxTextures.size(); ++uIndex)
            EXPECT_EQ(apxTextures[uIndex], rxState.m_xTextures.at(uIndex)) << "texture " << uIndex;
        EXPECT_EQ(0u, rxState.m_xTextures.count(apxTextures.size()));   // no slope texture
    }
}

// An animation without a skin binds no bone block; its decals still draw.
TEST_F(Tolva_Apple_SkinDecalPassTest, AnAnimationWithoutASkinBindsNoBoneBlock)
{
    Tolva_ObjectDecal_Material xMaterial;
    xMaterial.m_uMaterialHash = 0x1234;
    xMaterial.m_afDurations[0] = 3.0f;
    uint32_t const uMaterial = Tolva_ObjectDecal_System::AddMaterial(xMaterial);
    // SetSkin is not called on it, so buffer index 1 must stay unbound through the whole pass.
    Tolva_Animation xBare;
    ASSERT_NE(nullptr, Tolva_ObjectDecal_System::CreateDecal(Params(uMaterial, xBare)));
    Tolva_ObjectDecal_System::Update();
    Tolva_Platform_ObjectDecal_System::BeginDecalRendering();
    Tolva_ObjectDecal_System::Render(&xBare);
    EndPass();

    std::vector<DrawState> const axStates = StatesAtDraws();
    ASSERT_EQ(1u, axStates.size());
    EXPECT_EQ(0u, axStates[0].m_xBuffers.count(1));
    EXPECT_EQ(1u, axStates[0].m_xBuffers.count(2));
    EXPECT_EQ(nullptr, xBare.m_xRenderCache.GetBuffer());
}

// The renderer side started again (its rings made anew) while decals of the
// old rings live on: they draw nothing, and new decals draw from the new rings.
TEST_F(Tolva_Apple_SkinDecalPassTest, DecalsOfARestartedRendererSideDrawNothing)
{
    Tolva_ObjectDecal_Material xMaterial;
    xMaterial.m_uMaterialHash = 0x1234;
    xMaterial.m_afDurations[0] = 3.0f;
    uint32_t const uMaterial = Tolva_ObjectDecal_System::AddMaterial(xMaterial);
    ASSERT_NE(nullptr, Tolva_ObjectDecal_System::CreateDecal(Params(uMaterial, m_xAnimation)));
    Tolva_ObjectDecal_System::Update();
    ASSERT_EQ(1u, Tolva_ObjectDecal_System::CountInstances());

    // Initialise is called with no Shutdown before it, so the first decal outlives the rings it
    // was written to. The pipelines are handed over again afterwards, in the same order as in
    // SetUp.
    Tolva_Platform_ObjectDecal_System::Initialise();
    for (uint32_t u = 0; u < 4; ++u)
        Tolva_Platform_ObjectDecal_System::s_apxPipelines[u] = m_apxPipelines[u].get();
    ASSERT_NE(nullptr, Tolva_ObjectDecal_System::CreateDecal(Params(uMaterial, m_xAnimation)));
    Tolva_ObjectDecal_System::Update();
    Tolva_Platform_ObjectDecal_System::BeginDecalRendering();
    Tolva_ObjectDecal_System::Render(&m_xAnimation);
    EndPass();

    // Only the new decal: 30 indices from 0 of the new ring 0.
    std::vector<MTL::Command> const axDraws = Commands(CommandKind::DrawIndexed);
    ASSERT_EQ(1u, axDraws.size());
    EXPECT_EQ(30u, axDraws[0].b);
    // The new ring fills from its start. Had the old decal been drawn as well, there would be a
    // second draw or 60 indices in this one.
    EXPECT_EQ(0u, axDraws[0].d);
    EXPECT_EQ(Tolva_Platform_ObjectDecal_System::GetIndexBufferIndex(0)->GetMTLBuffer(), axDraws[0].p0);
}
}  // namespace tolva_apple_decalpasses_test
