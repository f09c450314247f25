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
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Decals/Tolva_DecalSkinSource.h"
#include "Tolva/Independent/Decals/Tolva_DeferredDecals_System.h"
#include "Tolva/Independent/Decals/Tolva_ObjectDecal_System.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"

namespace tolva_apple_decalpasses_test
{
using MTL::CommandKind;

// Material hash -> blend mode (hash & 0xF) as the material words tell it.
Tolva_RUVO_DecalMaterialTraits Traits(Tolva_MaterialResponse const& rxMaterial)
{
    Tolva_RUVO_DecalMaterialTraits x;
    x.m_iBlendMode = int(rxMaterial.m_uHash & 0xF);
    x.m_uProjectWord = rxMaterial.m_uHash >> 8;
    return x;
}

int g_iMaterialBlocks = 0;
void CountMaterialBlocks(mtl::ChildCommandBuffer&, Tolva_MaterialResponse const*)
{
    ++g_iMaterialBlocks;
}

class Tolva_Apple_DeferredDecalsTest : public tolva_decalpass_testsupport::DecalPassFixture
{
protected:
    void SetUp() override
    {
        DecalPassFixture::SetUp();
        Tolva_DeferredDecals_System::Platform_Initialise();
        for (uint32_t u = 0; u < 4; ++u)
            Tolva_Apple_DeferredDecals::g_apxPipelines[u] = m_apxPipelines[u].get();
        Tolva_RUVO_DecalPassHooks::s_pfnGetMaterialTraits = &Traits;
        Tolva_RUVO_DecalPassHooks::s_pfnBindMaterialBlocks = &CountMaterialBlocks;
        g_iMaterialBlocks = 0;
        Tolva_Viewport::s_iHeight = 1024;
    }
    void TearDown() override
    {
        Tolva_DeferredDecals_System::Platform_Shutdown();
        for (mtl::Pipeline*& rpxPipeline : Tolva_Apple_DeferredDecals::g_apxPipelines)
            rpxPipeline = nullptr;
        Tolva_Viewport::s_iHeight = 0;
        DecalPassFixture::TearDown();
    }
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
    Tolva_MaterialResponse xWithSlot1, xWithoutSlot1, xBlendWithoutSlot1;
    xWithSlot1.m_uHash = 0x100;            // blend mode 0, slot 1 filled: entry 1
    xWithSlot1.m_aiTextureSlots[1] = 5;
    xWithoutSlot1.m_uHash = 0x200;         // blend mode 0, slot 1 empty: entry 2
    xBlendWithoutSlot1.m_uHash = 0x301;    // blend mode 1, slot 1 empty: entry 4

    EXPECT_FALSE(Tolva_DeferredDecals_System::Platform_RenderDecal(Decal(5), &xWithSlot1));   // no pass open
    Tolva_DeferredDecals_System::Platform_BeginRender();
    struct Step
    {
        Tolva_DeferredDecal xDecal;
        Tolva_MaterialResponse const* pxMaterial;
        bool bDrawn;
    };
    Step const axSteps[] = {
        {Decal(5), &xWithSlot1, true},
        {Decal(6), &xWithSlot1, true},             // same material: nothing set again
        {Decal(-6), &xWithoutSlot1, true},         // behind the camera: still drawn
        {Decal(7, 0.0f), &xBlendWithoutSlot1, false},   // no depth: refused
        {Decal(7), &xBlendWithoutSlot1, true},
    };
    for (Step const& x : axSteps)
        EXPECT_EQ(x.bDrawn, Tolva_DeferredDecals_System::Platform_RenderDecal(x.xDecal, x.pxMaterial));
    EXPECT_EQ(1u, CountLines(L"without extent"));
    EndPass();

    std::vector<MTL::Command> const axPipelines = Commands(CommandKind::SetPipeline);
    ASSERT_EQ(3u, axPipelines.size());
    EXPECT_EQ(State(0), axPipelines[0].p0);
    EXPECT_EQ(State(1), axPipelines[1].p0);
    EXPECT_EQ(State(3), axPipelines[2].p0);
    EXPECT_EQ(3, g_iMaterialBlocks);
    std::vector<MTL::Command> const axDraws = Commands(CommandKind::DrawIndexed);
    ASSERT_EQ(4u, axDraws.size());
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

    // Each draw's block (group 0: vertex buffer 1): position and texture level.
    // No albedo texture here: 1 x 1 texels, 1,024 pixels high, 90 degrees.
    float const afZ[4] = {5, 6, -6, 7};
    float const afLevel[4] = {std::log2(5.0f / 1024), std::log2(6.0f / 1024), -1.0f, std::log2(7.0f / 1024)};
    MTL::Buffer const* pxBlockBuffer = nullptr;
    uint64_t uBlockOffset = 0;
    uint32_t uDraw = 0;
    for (MTL::Command const& x : m_pxBuffer->GetMTLCommandBuffer()->StandIn_Commands())
    {
        if (x.eKind == CommandKind::SetVertexBuffer && x.b == 1)
            pxBlockBuffer = static_cast<MTL::Buffer const*>(x.p0);
        if ((x.eKind == CommandKind::SetVertexBuffer || x.eKind == CommandKind::SetVertexBufferOffset) && x.b == 1)
            uBlockOffset = x.a;
        if (x.eKind != CommandKind::DrawIndexed)
            continue;
        ASSERT_NE(nullptr, pxBlockBuffer);
        float const* const pfBlock =
            reinterpret_cast<float const*>(static_cast<uint8_t const*>(pxBlockBuffer->contents()) + uBlockOffset);
        EXPECT_EQ(afZ[uDraw], pfBlock[6]) << uDraw;
        EXPECT_FLOAT_EQ(afLevel[uDraw], pfBlock[7]) << uDraw;
        ++uDraw;
    }
    EXPECT_EQ(4u, uDraw);
}

// Skin decals: draws batched over the following instances of an animation.
class Tolva_Apple_SkinDecalPassTest : public tolva_decalpass_testsupport::DecalPassFixture
{
protected:
    void SetUp() override
    {
        DecalPassFixture::SetUp();
        Tolva_Timers::s_fLocalScaledTime = 10.0f;
        Tolva_Platform_ObjectDecal_System::Initialise();
        for (uint32_t u = 0; u < 4; ++u)
            Tolva_Platform_ObjectDecal_System::s_apxPipelines[u] = m_apxPipelines[u].get();
        bool bExisted = false;
        Tolva_MaterialResponse_System::CreateNewMaterial(0x1234, bExisted);
        Tolva_RUVO_DecalPassHooks::s_pfnGetMaterialTraits = &Traits;
        Tolva_RUVO_DecalPassHooks::s_pfnGetBoneBlock = [](mtl::ChildCommandBuffer&, Tolva_Animation const*,
                                                         mtl::MtlBufferAndOffset&, uint32_t&) {
            ++s_iBoneBlocks;
            return true;
        };
        Tolva_MaterialResponse_System::s_pfnMaterialProjectContextCallback = [](unsigned int uWord, unsigned int uMask) {
            EXPECT_EQ(0x12u, uWord);
            EXPECT_EQ(0xFFFFFFFFu, uMask);
            ++s_iProjectCalls;
        };
        s_iBoneBlocks = s_iProjectCalls = 0;

        // Ten triangles facing the decal: 30 vertices and 30 indices a decal.
        for (uint16_t u = 0; u < 30; ++u)
        {
            Tolva_DecalSkinVertex xVertex = {};
            xVertex.m_auPosition[0] = uint16_t(2000 + (u / 3) * 3000 + (u % 3 == 1 ? 2000 : 0));
            xVertex.m_auPosition[1] = uint16_t(2000 + (u % 3 == 2 ? 2000 : 0));
            xVertex.m_auPosition[2] = 32768;
            m_axVertices.push_back(xVertex);
            m_auIndices.push_back(u);
        }
        m_xStrip = {m_auIndices.data(), uint32_t(m_auIndices.size())};
        m_xSkin.m_pxVertices = m_axVertices.data();
        m_xSkin.m_uVertexCount = uint32_t(m_axVertices.size());
        m_xSkin.m_pxStrips = &m_xStrip;
        m_xSkin.m_uStripCount = 1;
    }
    void TearDown() override
    {
        Tolva_ObjectDecal_System::Shutdown();
        Tolva_Platform_ObjectDecal_System::Shutdown();
        Tolva_ObjectDecal_System::ClearMaterials();
        Tolva_MaterialResponse_System::Reset(true);
        Tolva_MaterialResponse_System::s_pfnMaterialProjectContextCallback = nullptr;
        DecalPassFixture::TearDown();
    }
    Tolva_ObjectDecal_CreationParams Params(uint32_t uMaterial) const
    {
        return tolva_skindecal_testsupport::UnitCubeDecal(m_xSkin, uMaterial);
    }

    static inline int s_iBoneBlocks = 0;
    static inline int s_iProjectCalls = 0;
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
    uint32_t const uLong = Tolva_ObjectDecal_System::AddMaterial(xMaterial);
    uint32_t const uOther = Tolva_ObjectDecal_System::AddMaterial(xMaterial);
    xMaterial.m_afDurations[0] = 0.5f;
    uint32_t const uShort = Tolva_ObjectDecal_System::AddMaterial(xMaterial);

    // Indices 0, 30, 60, 90, 120 in one ring.
    for (uint32_t const uMaterial : {uLong, uLong, uShort, uLong, uOther})
        ASSERT_NE(nullptr, Tolva_ObjectDecal_System::CreateDecal(Params(uMaterial)));
    Tolva_ObjectDecal_System::Update();

    Tolva_Timers::s_fLocalScaledTime = 11.0f;   // the third has expired
    Tolva_Platform_ObjectDecal_System::BeginDecalRendering();
    Tolva_ObjectDecal_System::Render(reinterpret_cast<Tolva_Animation const*>(0x100));
    EndPass();

    // The first two in one draw (the expired third passed over), the fourth
    // alone (it does not start where the range ends), the fifth alone (another
    // decal material).
    std::vector<MTL::Command> const axDraws = Commands(CommandKind::DrawIndexed);
    ASSERT_EQ(3u, axDraws.size());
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
    ASSERT_EQ(1u, axPipelines.size());
    EXPECT_EQ(State(1), axPipelines[0].p0);
    EXPECT_EQ(3, s_iBoneBlocks);
    EXPECT_EQ(3, s_iProjectCalls);
}
}  // namespace tolva_apple_decalpasses_test
