// Instances drawn into shadows on the stand-in device: a cascade's runs from
// its sorted lists, a light's casters one at a time (faces, key ranges,
// pipelines), and the draws that would read past their buffers.
#include "Tolva/Apple/Rendering/Tolva_RUVO_InstanceShadows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "StandIn/Metal/MTL_CommandBufferObject.h"
#include "Tests/Tolva/Apple/MTL/Tolva_RUVO_Graphics_TestSupport.h"
#include "Tests/Tolva/Apple/Rendering/Tolva_Apple_Instance_TestSupport.h"
#include "Tests/Tolva/Independent/Instance/Tolva_Instance_SystemTestAccess.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_Instance.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Shadows.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_RenderPhotonData.h"
#include "Tolva/Independent/Shadows/Tolva_Shadow_System.h"

namespace Tolva_Apple_InstanceShadows_Test
{
using RI = Tolva_RUVO_Instance;
using IS = Tolva_Instance_System;
using S = Tolva_RUVO_Shadows;
using MTL::CommandKind;
using namespace Tolva_Apple_Instance_TestSupport;

struct DrawSeen
{
    uint64_t uFirstIndexBytes, uInstances, uBaseVertex;
    bool operator==(DrawSeen const&) const = default;
};

std::vector<DrawSeen> Draws(mtl::CommandBuffer const& rxBuffer)
{
    std::vector<DrawSeen> ax;
    for (MTL::Command const& rx : rxBuffer.GetMTLCommandBuffer()->StandIn_Commands())
        if (rx.eKind == CommandKind::DrawIndexed)
            ax.push_back({rx.d, rx.e, rx.f});
    return ax;
}

std::vector<void const*> PipelinesSet(mtl::CommandBuffer const& rxBuffer)
{
    std::vector<void const*> ax;
    for (MTL::Command const& rx : rxBuffer.GetMTLCommandBuffer()->StandIn_Commands())
        if (rx.eKind == CommandKind::SetPipeline)
            ax.push_back(rx.p0);
    return ax;
}

void const* DeviceState(mtl::Pipeline const* pxPipeline) { return pxPipeline ? pxPipeline->m_pxRenderPipelineState : nullptr; }

// A device with samplers, the instance shadow pipelines, the light shadow
// maps and the instance device side; material 0x10 plain, 0x11 with a
// slot-3 (alpha) texture. The level: template 0 (packets 0 and 1, keys
// [0, 0] and [0, end)), template 1 swaying (packet 2, material 0x11);
// instance 0 of template 0 and instance 1 of template 1, both at the camera
// (key 0).
class Tolva_Apple_InstanceShadowsTest : public Tolva_RUVO_Graphics_TestSupport::GraphicsFixture
{
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        InstallSamplers();
        Tolva_RUVO_PipelineManager::Initialise();
        for (uint32_t c = 0; c < 4; ++c)
        {
            MakePipelines(RI::kuShadowPipelineHash + c, 2);
            MakePipelines(RI::kuShadowAlphaTestPipelineHash + c, 2);
        }
        MakePipelines(RI::kuSingleShadowAlphaPipelineHash, 2);
        MakePipelines(RI::kuSingleShadowNoAlphaPipelineHash, 2);
        Tolva_MaterialResponse_System::Initialise();
        for (uint32_t uHash : {0x10u, 0x11u, Tolva_MaterialResponse_System::kuDefaultMaterialHash})
        {
            bool bExisted = false;
            Tolva_MaterialResponse* const pxMaterial = Tolva_MaterialResponse_System::CreateNewMaterial(uHash, bExisted);
            ASSERT_NE(nullptr, pxMaterial);
            pxMaterial->m_uHash = uHash;
        }
        Tolva_MaterialResponse_System::GetMaterial(0x11)->m_aiTextureSlots[3] = 0;
        S::Test_Reset();
        Tolva_Shadow_System::Test_Reset();
        Tolva_GraphicsOptions::s_xCurrentOptions.m_uShadowDetail = 2;
        RI::Initialise();
        S::Initialise();

        Level xLevel;
        xLevel.m_auInstanceFlags = {0, 1};
        xLevel.m_axTemplates = {Template(0, 2), Template(2, 1, Tolva_Instance_Template::kuFlag_Sway)};
        xLevel.m_axPackets = {Packet(0x10, 0, 3), Packet(0x10, 3, 6, 2), Packet(0x11, 6, 3, 1)};
        xLevel.m_axPackets[0].m_uLODEndKey = 0;
        ASSERT_TRUE(xLevel.Load());
        std::vector<uint16_t> ausIndices;
        for (uint16_t us = 0; us < 12; ++us)
            ausIndices.push_back(us);
        Bytes const axEntry = Entry(16, 12, 2, 16 * 22, ausIndices);
        Tolva_Chunk_Memory_Stream xEntry(axEntry.data(), static_cast<unsigned>(axEntry.size()));
        ASSERT_TRUE(Tolva_Chunk_ResourceFile_PC_Instance::Process(3, "level", xEntry));
        IS::Platform_PreUpdate();
        m_xOmni.m_fRange = 20.0f;
        m_xProjector.m_uFlags |= Tolva_Photon::kuFrustum;
        m_xProjector.m_fRange = 20.0f;
        Tolva_CommandConsole_TestSupport::ClearStore();
    }
    void TearDown() override
    {
        Tolva_Render::SetSystemEnabled(Tolva_Shadow_System::kuShadowsSwitch, true);
        S::Test_Reset();
        Tolva_Shadow_System::Test_Reset();
        RI::Shutdown();
        IS::Reset();
        Tolva_MaterialResponse_System::Shutdown();
        Tolva_RUVO_PipelineManager::Shutdown();
        Tolva_Timers::Test_Reset();
        GraphicsFixture::TearDown();
    }
    // A recording buffer with a projector map's pass open.
    static mtl::CommandBuffer& OpenPass()
    {
        mtl::CommandBuffer* const pxBuffer = Tolva_RUVO::GetDevice()->GetNextFreeCommandBuffer();
        pxBuffer->BeginRecording("test shadow", false);
        EXPECT_NE(nullptr, S::BeginProjectedShadows(*pxBuffer, Tolva_AMatrix4x4()));
        return *pxBuffer;
    }
    // Cascade c's lists as the stream update leaves them: one instance of
    // template t with its key, streamed from uOffset.
    static void Queue(uint32_t c, uint32_t t, uint32_t uInstance, uint32_t uKey, uint32_t uOffset)
    {
        Tolva_Instance_RenderPacket& rx = IS::GetCSMRenderPackets(c)[t];
        rx.m_uInstanceCount = 1;
        rx.m_uStreamOffset = uOffset;
        rx.m_puInstances[0] = uInstance;
        IS::GetCSMInstanceDistances(c)[uInstance] = uKey;
        Tolva_Instance_SystemTestAccess::SetNumberOfInstancesToCSMRender(1);
    }

    // A projector's record with uCount casters of one instance.
    Tolva_RenderPhotonData const& Casters(uint32_t uInstance, uint32_t uCount)
    {
        m_xRecord = Tolva_RenderPhotonData(m_xProjector, 1.0f, 1.0f);
        for (uint32_t u = 0; u < uCount; ++u)
            m_xRecord.AddInstanceShadowCaster(uInstance, Tolva_Bounding_Box(Tolva_Vector_3(-1.0f, -1.0f, 1.0f),
                                                                             Tolva_Vector_3(1.0f, 1.0f, 2.0f)));
        return m_xRecord;
    }

    Tolva_Photon m_xOmni;
    Tolva_Photon m_xProjector;
    Tolva_RenderPhotonData m_xRecord;
};

// Half-open ranges in a cascade, both ends included for a light: an instance
// whose key ends one packet and starts the next is drawn once into a cascade
// and by both packets into a light's map. An empty cascade records nothing.
TEST_F(Tolva_Apple_InstanceShadowsTest, KeyRangesAreHalfOpenInCascadesAndClosedForLights)
{
    mtl::CommandBuffer& rxEmpty = OpenPass();
    size_t const uBefore = rxEmpty.GetMTLCommandBuffer()->StandIn_Commands().size();
    EXPECT_FALSE(IS::Platform_RenderCSM(0, nullptr, rxEmpty));
    EXPECT_EQ(uBefore, rxEmpty.GetMTLCommandBuffer()->StandIn_Commands().size());

    Queue(0, 0, 0, 0, 4);
    mtl::CommandBuffer& rxCascade = OpenPass();
    EXPECT_TRUE(IS::Platform_RenderCSM(0, nullptr, rxCascade));
    EXPECT_EQ((std::vector<DrawSeen>{{3 * 2, 1, 2}}), Draws(rxCascade));

    mtl::CommandBuffer& rxLight = OpenPass();
    IS::Platform_RenderToShadow(Casters(0, 1), nullptr, false, 0);
    EXPECT_EQ((std::vector<DrawSeen>{{0, 1, 0}, {3 * 2, 1, 2}}), Draws(rxLight));
    // The block holds the instance's first 128 bytes.
    EXPECT_EQ(1u, Tolva_RUVO_InstanceShadows::GetNumSingleInstanceShadows());
    EXPECT_EQ(0, std::memcmp(Tolva_RUVO_InstanceShadows::GetSingleInstanceBlocks(Tolva_Timers::GetFrameNumber()),
                             &IS::GetInstances()[0], 128));
}

// A material without a slot-3 texture takes the plain pipeline (and the
// blank texture), one with it the alpha-tested one; cascade draws pick the
// cascade's entry, plus four for a swaying template.
TEST_F(Tolva_Apple_InstanceShadowsTest, PipelinesFollowAlphaCascadeAndSway)
{
    struct Case
    {
        uint32_t uCascade, uTemplate, uInstance;
        mtl::Pipeline* pxExpected;
    };
    Case const axCases[] = {
        {0, 0, 0, RI::GetShadowPipeline(false, 0)},
        {2, 0, 0, RI::GetShadowPipeline(false, 2)},
        {1, 1, 1, RI::GetShadowPipeline(true, 5)},
        {3, 1, 1, RI::GetShadowPipeline(true, 7)},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.uCascade);
        ASSERT_NE(nullptr, c.pxExpected);
        Queue(c.uCascade, c.uTemplate, c.uInstance, 200, 0);
        mtl::CommandBuffer& rxBuffer = OpenPass();
        ASSERT_TRUE(IS::Platform_RenderCSM(c.uCascade, nullptr, rxBuffer));
        std::vector<void const*> const apxSet = PipelinesSet(rxBuffer);
        ASSERT_FALSE(apxSet.empty());
        EXPECT_EQ(DeviceState(c.pxExpected), apxSet.back());
        IS::GetCSMRenderPackets(c.uCascade)[c.uTemplate].m_uInstanceCount = 0;
    }
    for (uint32_t uInstance : {0u, 1u})
    {
        mtl::CommandBuffer& rxBuffer = OpenPass();
        IS::Platform_RenderToShadow(Casters(uInstance, 1), nullptr, false, 0);
        mtl::Pipeline* const pxExpected = RI::GetSingleInstanceShadowPipeline(uInstance == 1, uInstance == 1 ? 1u : 0u);
        ASSERT_NE(nullptr, pxExpected);
        // Set once for both packets of instance 0.
        EXPECT_EQ((std::vector<void const*>{DeviceState(pxExpected)}), PipelinesSet(rxBuffer)) << uInstance;
    }
}

// Through the light shadow passes: a caster whose face bits are 0b000101 is
// drawn into faces 0 and 2 only, a projector draws it once, and nothing is
// drawn with shadows switched off.
TEST_F(Tolva_Apple_InstanceShadowsTest, ALightsCastersFollowTheirFacesAndTheShadowSwitch)
{
    Tolva_Bounding_Box const xBox(Tolva_Vector_3(4.0f, -6.0f, -1.0f), Tolva_Vector_3(6.0f, -4.0f, 1.0f));
    Tolva_RenderPhotonData xOmni(m_xOmni, 1.0f, 1.0f);
    xOmni.AddInstanceShadowCaster(0, xBox);
    ASSERT_EQ(0b000101u, *xOmni.GetCurrentInstanceShadowCaster() & 0x3Fu);
    Tolva_RenderPhotonData xProjector(m_xProjector, 1.0f, 1.0f);
    xProjector.AddInstanceShadowCaster(0, xBox);
    for (bool bShadows : {true, false})
    {
        SCOPED_TRACE(bShadows);
        Tolva_Render::SetSystemEnabled(Tolva_Shadow_System::kuShadowsSwitch, bShadows);
        S::BeginPhotonAndProjectorRender();
        mtl::CommandBuffer const& rxBuffer = *S::GetPhotonAndCubeContext();
        Tolva_RUVO_ShadowReadConstants xConstants;
        ASSERT_NE(nullptr, S::RenderCubeMapShadows(xOmni, xConstants));
        // Draws per face (each face starts with its viewport, after the
        // pass's own).
        std::vector<size_t> auPerFace;
        for (MTL::Command const& rx : rxBuffer.GetMTLCommandBuffer()->StandIn_Commands())
        {
            if (rx.eKind == CommandKind::SetViewport)
                auPerFace.push_back(0);
            else if (rx.eKind == CommandKind::DrawIndexed && !auPerFace.empty())
                ++auPerFace.back();
        }
        ASSERT_FALSE(auPerFace.empty());
        auPerFace.erase(auPerFace.begin());
        // Instance 0 is drawn by both of its packets.
        std::vector<size_t> const auExpected =
            bShadows ? std::vector<size_t>{2, 0, 2, 0, 0, 0} : std::vector<size_t>{0, 0, 0, 0, 0, 0};
        EXPECT_EQ(auExpected, auPerFace);
        size_t const uCubeDraws = Draws(rxBuffer).size();
        unsigned int uResolution = 0;
        ASSERT_NE(nullptr, S::RenderProjectedShadows(xProjector, uResolution));
        EXPECT_EQ(uCubeDraws + (bShadows ? 2u : 0u), Draws(rxBuffer).size());
        S::EndPhotonAndProjectorRender();
    }
}

// Draws that would read past their buffers are not made: a caster naming an
// instance the level does not have, single-instance draws past the frame's
// blocks, a cascade run past the frame's cascade stream.
TEST_F(Tolva_Apple_InstanceShadowsTest, DrawsPastTheirBuffersAreSkipped)
{
    mtl::CommandBuffer& rxCaster = OpenPass();
    IS::Platform_RenderToShadow(Casters(7, 1), nullptr, false, 0);
    EXPECT_TRUE(Draws(rxCaster).empty());

    // Every block of a frame, drawn 64 casters at a time; then one more.
    mtl::CommandBuffer& rxBlocks = OpenPass();
    uint32_t const uPerLight = Tolva_RenderPhotonData::kuMaxInstanceCasters;
    for (uint32_t u = 0; u < Tolva_RUVO_InstanceShadows::kuSingleInstanceBlocks / uPerLight; ++u)
        IS::Platform_RenderToShadow(Casters(1, uPerLight), nullptr, false, 0);
    ASSERT_EQ(size_t{Tolva_RUVO_InstanceShadows::kuSingleInstanceBlocks}, Draws(rxBlocks).size());
    IS::Platform_RenderToShadow(Casters(1, 2), nullptr, false, 0);
    EXPECT_EQ(size_t{Tolva_RUVO_InstanceShadows::kuSingleInstanceBlocks}, Draws(rxBlocks).size());
    EXPECT_EQ(1u, Tolva_CommandConsole_TestSupport::TakeLines().size());
    // The next frame's update gives the blocks back.
    IS::Platform_PreUpdate();
    IS::Platform_RenderToShadow(Casters(1, 1), nullptr, false, 0);
    EXPECT_EQ(size_t{Tolva_RUVO_InstanceShadows::kuSingleInstanceBlocks} + 1, Draws(rxBlocks).size());

    mtl::Buffer const* const pxStream = RI::GetCSMInstanceStream(Tolva_Timers::GetFrameNumber());
    ASSERT_NE(nullptr, pxStream);
    uint32_t const uEntries = pxStream->GetLength() / IS::kuCSMStreamEntryBytes;
    struct Case
    {
        uint32_t uOffset;
        size_t uDraws;
    };
    for (Case const& c : {Case{uEntries - 1, 1}, Case{uEntries, 0}, Case{IS::kuNotInCSMStream, 0}})
    {
        Queue(0, 1, 1, 200, c.uOffset);
        mtl::CommandBuffer& rxCascade = OpenPass();
        IS::Platform_RenderCSM(0, nullptr, rxCascade);
        EXPECT_EQ(c.uDraws, Draws(rxCascade).size()) << c.uOffset;
    }
}
} // namespace Tolva_Apple_InstanceShadows_Test
