#include "Tolva/Apple/MTL/mtl_BindingCommands.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "StandIn/Metal/MTL_Library.h"
#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_TargetSetup.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_ImmutableConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/MTL/mtl_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DepthStencilState.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"

namespace mtl_BindingCommands_Test
{
using MTL::CommandKind;

struct Constants
{
    // Eight floats make 32 bytes, a size that constant buffers accept; the limit test uses a
    // larger struct of its own.
    float m_afValues[8];
};

// Command buffers of every type with an open pass, device textures (made
// memoryless: they need no memory) and a filled sampler table.
class mtl_BindingCommandsTest : public mtl_TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the interface and the command buffers made later
        // need its device.
        DeviceFixture::SetUp();
        mtl::RUVOInterface& xInterface = MakeInterface();
        // Each setting gets a sampler object of its own, so a test can tell by the pointer alone
        // which (description, variant) pair was bound. The bounds are the table's own constants,
        // so the fill follows the table if it grows.
        for (uint32_t d = 0; d < mtl::RUVOInterface::kuSamplerDescriptions; ++d)
            for (uint32_t v = 0; v < mtl::RUVOInterface::kuSamplerVariants; ++v)
                xInterface.SetSamplerState(d, v, new MTL::SamplerState);
        MTL::TextureDescriptor xDesc;
        m_pxTarget = new MTL::Texture(xDesc, nullptr, nullptr, 0);
        // Cleared last, so that lines written during the set-up do not count in a test that looks
        // for its own messages.
        Tolva_CommandConsole_TestSupport::ClearStore();
    }
    void TearDown() override
    {
        // The engine textures go before the base fixture is torn down, while the device they were
        // made for is still there.
        m_vxTextures.clear();
        m_pxTarget->release();
        DeviceFixture::TearDown();
    }
    mtl::Texture const* NewTexture()
    {
        Tolva_RUVO_SurfaceCreateInfo xInfo;
        xInfo.m_xFormat = Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, TOLVA_RUVO_NUMERICFORMAT_UNORM);
        xInfo.m_uWidth = 16;
        xInfo.m_uHeight = 16;
        // The vector owns the texture and callers get a plain pointer. Since it holds unique_ptrs,
        // that pointer stays good when later calls make the vector grow, and it ends with
        // TearDown.
        m_vxTextures.emplace_back(mtl::Texture::CreateMemorylessTarget(xInfo));
        return m_vxTextures.back().get();
    }
    // Recording, with a render pass open (a parallel one when bParallel).
    std::unique_ptr<mtl::CommandBuffer> Recording(mtl::CommandType eType, bool bParallel = false)
    {
        auto pxBuffer = std::make_unique<mtl::CommandBuffer>("Binds", *m_pxDevice, mtl::CommandBufferSize::Small,
                                                             mtl::kSubResourceRenderer, eType);
        // The buffer is handed back still recording. Tests that need the recording finished have
        // to call EndRecording themselves.
        pxBuffer->BeginRecording("Binds", false);
        // Only render buffers need a target setup before they can bind. For the other types
        // BeginRecording is enough, and bParallel has no effect on them.
        if (eType == mtl::CommandType::Render)
        {
            Tolva_RUVO_TargetSetup xSetup;
            xSetup.m_apxColour[0] = std::make_shared<Tolva_RUVO_TargetView>();
            xSetup.m_apxColour[0]->m_apxTextures = {m_pxTarget};
            // The clear flags passed below are 0, so no attachment is cleared and these values
            // only fill the parameter.
            float const afClear[4] = {};
            pxBuffer->SubmitTargetSetup(xSetup, 0, afClear, bParallel, false, false, false);
        }
        return pxBuffer;
    }
    static std::vector<MTL::Command> Sent(mtl::CommandBuffer& xBuffer, CommandKind eKind)
    {
        std::vector<MTL::Command> axOut;
        // Copies the commands of one kind in the order they were sent. The result is a snapshot,
        // so a test has to call this again after recording more. In the bind commands checked
        // here, b is the index, p0 the bound object and, for buffers, a is the byte offset.
        for (MTL::Command const& x : xBuffer.GetMTLCommandBuffer()->StandIn_Commands())
            if (x.eKind == eKind)
                axOut.push_back(x);
        return axOut;
    }
    // The encoder is given the device texture inside the engine's wrapper, so sent commands must
    // be compared with this pointer and not with the mtl::Texture.
    static MTL::Texture* Device(mtl::Texture const* pxTexture) { return pxTexture->GetEntry(0).m_pxTexture; }

    MTL::Texture* m_pxTarget = nullptr;
    std::vector<std::unique_ptr<mtl::Texture>> m_vxTextures;
};

// Stage 1 with base 2 starts uniforms at 7. Buffer A takes 7 in both stages and B takes 8, which
// leaves the uniform bind point at 9. The texture bind point is counted separately and starts at
// 0.
TEST_F(mtl_BindingCommandsTest, BindPointsRunFromTheStageFirstIndexAndStagesPastThreeKeepIt)
{
    auto pxBuffer = Recording(mtl::CommandType::Render);
    mtl::ImmutableConstantBuffer<Constants> const xA(*m_pxDevice, Constants{{1}});
    mtl::ImmutableConstantBuffer<Constants> const xB(*m_pxDevice, Constants{{2}});
    pxBuffer->CmdBeginBind(1, 2);
    EXPECT_EQ(pxBuffer->GetBindingState().m_uUniformBindPoint, 7u);
    EXPECT_EQ(pxBuffer->GetBindingState().m_uTextureBindPoint, 0u);
    pxBuffer->CmdBindConstantBuffer(xA);
    // In this overload a true second argument means vertex only. In the dynamic buffer's overload
    // the same position means fragment only, as the child test further down shows, so the two
    // calls are not interchangeable.
    pxBuffer->CmdBindConstantBuffer(xB, true);  // vertex only
    pxBuffer->CmdBindTexture(NewTexture(), {});

    std::vector<MTL::Command> const axVertex = Sent(*pxBuffer, CommandKind::SetVertexBuffer);
    std::vector<MTL::Command> const axFragment = Sent(*pxBuffer, CommandKind::SetFragmentBuffer);
    ASSERT_EQ(axVertex.size(), 2u);
    EXPECT_EQ(axVertex[0].b, 7u);
    EXPECT_EQ(axVertex[0].a, xA.GetOffset());
    EXPECT_EQ(axVertex[1].b, 8u);
    EXPECT_EQ(axVertex[1].a, xB.GetOffset());
    // B is missing here, but it still used up index 8: both stages share one uniform bind point,
    // so a buffer bound for one stage leaves a gap in the other.
    ASSERT_EQ(axFragment.size(), 1u);
    EXPECT_EQ(axFragment[0].b, 7u);

    // Stage 4 has no first index of its own, so the uniform bind point stays at the 9 reached by
    // the two binds above. The texture bind point does go back, from 1 to 0.
    pxBuffer->CmdBeginBind(4, 0);
    EXPECT_EQ(pxBuffer->GetBindingState().m_uUniformBindPoint, 9u);
    EXPECT_EQ(pxBuffer->GetBindingState().m_uTextureBindPoint, 0u);
    struct Case
    {
        uint32_t uStage, uBase, uUniform;
    };
    // The base is added to the stage's first index: stage 2 with base 1 gives 10, while stages 0
    // and 3 with base 0 give their first indices, 1 and 12.
    for (Case const& x : {Case{0, 0, 1}, Case{2, 1, 10}, Case{3, 0, 12}})
    {
        pxBuffer->CmdBeginBind(x.uStage, x.uBase);
        EXPECT_EQ(pxBuffer->GetBindingState().m_uUniformBindPoint, x.uUniform) << x.uStage;
    }
}

// The cache compares per index. The same object at the same index sends nothing, another object
// sends a full bind, and the same buffer with another offset sends only the cheaper offset
// command.
TEST_F(mtl_BindingCommandsTest, OnlyChangesReachTheEncoderAndANewOffsetTakesTheOffsetCall)
{
    auto pxBuffer = Recording(mtl::CommandType::Render);
    MTL::Buffer* const pxData = m_pxDevice->GetMTLDevice()->newBuffer(4096, 0);
    mtl::Texture const* const pxTexture = NewTexture();
    mtl::Texture const* const pxOther = NewTexture();
    for (int i = 0; i < 2; ++i)
    {
        // Starting the bind again takes the texture bind point back to 0, so the second round
        // binds the same texture at the same index and the cache can drop it. Without this call
        // the texture would land on index 1 and be sent.
        pxBuffer->CmdBeginBind(0, 0);
        pxBuffer->CmdBindTexture(pxTexture, {});
        EXPECT_EQ(pxBuffer->GetBindingState().m_uTextureBindPoint, 1u);
        pxBuffer->SetVertexBuffer(pxData, 0, 0);
        // Samplers are given an explicit index, here 3, and take no part in the running bind
        // points. The braces name the sampler's description and variant.
        pxBuffer->CmdBindSampler(3, {5, 1});
    }
    pxBuffer->CmdBindTexture(pxOther, {});  // index 1
    pxBuffer->SetVertexBuffer(pxData, 256, 0);
    // Index 3 and description 5 are unchanged; the new variant alone is enough to make the cache
    // send the sampler again.
    pxBuffer->CmdBindSampler(3, {5, 2});

    std::vector<MTL::Command> const axTextures = Sent(*pxBuffer, CommandKind::SetFragmentTexture);
    ASSERT_EQ(axTextures.size(), 2u);
    EXPECT_EQ(axTextures[0].p0, Device(pxTexture));
    EXPECT_EQ(axTextures[1].p0, Device(pxOther));
    EXPECT_EQ(axTextures[1].b, 1u);
    EXPECT_EQ(Sent(*pxBuffer, CommandKind::SetVertexBuffer).size(), 1u);
    std::vector<MTL::Command> const axOffsets = Sent(*pxBuffer, CommandKind::SetVertexBufferOffset);
    ASSERT_EQ(axOffsets.size(), 1u);
    EXPECT_EQ(axOffsets[0].a, 256u);
    std::vector<MTL::Command> const axSamplers = Sent(*pxBuffer, CommandKind::SetFragmentSamplerState);
    ASSERT_EQ(axSamplers.size(), 2u);
    EXPECT_EQ(axSamplers[0].p0, m_pxInterface->GetSamplerState(5, 1));
    EXPECT_EQ(axSamplers[1].p0, m_pxInterface->GetSamplerState(5, 2));
    EXPECT_EQ(axSamplers[1].b, 3u);

    // A new pass starts with nothing bound: the same texture is sent again.
    Tolva_RUVO_TargetSetup xSetup;
    xSetup.m_apxColour[0] = std::make_shared<Tolva_RUVO_TargetView>();
    xSetup.m_apxColour[0]->m_apxTextures = {m_pxTarget};
    // A new pass means a new encoder, and a Metal encoder starts without any bindings. If the
    // cache outlived the pass, the bind below could be dropped and the draw would run without its
    // texture.
    pxBuffer->SubmitTargetSetup(xSetup, 0, nullptr, false, false, false, false);
    pxBuffer->CmdBindTexture(pxTexture, {});
    EXPECT_EQ(Sent(*pxBuffer, CommandKind::SetFragmentTexture).size(), 3u);
    pxData->release();
}

// A refused bind leaves a console line and sends nothing, yet a running bind point still moves on,
// so the resources after it keep the indices they would have had.
TEST_F(mtl_BindingCommandsTest, IndicesPastTheCachesAndSettingsOutsideTheTableAreRefused)
{
    auto pxBuffer = Recording(mtl::CommandType::Render);
    MTL::Buffer* const pxData = m_pxDevice->GetMTLDevice()->newBuffer(4096, 0);
    // The arguments are the buffer, the byte offset and then the index, so the index tried here is
    // 16 and in the next call 40.
    pxBuffer->SetVertexBuffer(pxData, 0, 16);
    pxBuffer->SetFragmentBuffer(pxData, 0, 40);
    pxBuffer->SetUniformBindPoint(16);
    // With the bind point at 16 this repeats the refusal of the vertex bind above. The index is
    // checked once before it goes to either stage, which makes two lines for index 16 in all and
    // not three.
    pxBuffer->CmdBindConstantBuffer_Unsafe({pxData, 0}, 64);  // one report for both stages
    EXPECT_EQ(pxBuffer->GetBindingState().m_uUniformBindPoint, 17u);
    pxBuffer->SetTextureBindPoint(32);
    pxBuffer->CmdBindTexture(NewTexture(), {});
    EXPECT_EQ(pxBuffer->GetBindingState().m_uTextureBindPoint, 33u);
    pxBuffer->CmdBindSampler(32, {0, 0});
    // The index is valid from here on and the setting is not: first the description is outside the
    // table, then the variant.
    pxBuffer->CmdBindSampler(0, {17, 0});
    pxBuffer->CmdBindSampler(0, {0, 6});

    // TakeLines is called once and its result is kept, because the counts below all search the
    // same set of lines.
    std::vector<std::wstring> const astrLines = Tolva_CommandConsole_TestSupport::TakeLines();
    auto const Count = [&](wchar_t const* wszPart) {
        size_t uCount = 0;
        for (std::wstring const& str : astrLines)
            uCount += str.find(wszPart) != std::wstring::npos;
        return uCount;
    };
    EXPECT_EQ(Count(L"buffer index 16 refused"), 2u);
    EXPECT_EQ(Count(L"buffer index 40 refused"), 1u);
    EXPECT_EQ(Count(L"texture index 32 refused"), 1u);
    EXPECT_EQ(Count(L"sampler index 32 refused"), 1u);
    EXPECT_EQ(Count(L"sampler setting (17, 0) refused"), 1u);
    EXPECT_EQ(Count(L"sampler setting (0, 6) refused"), 1u);
    for (CommandKind eKind : {CommandKind::SetVertexBuffer, CommandKind::SetFragmentBuffer,
                              CommandKind::SetFragmentTexture, CommandKind::SetFragmentSamplerState})
        EXPECT_TRUE(Sent(*pxBuffer, eKind).empty());
    pxData->release();
}

// On a compute buffer the same bind calls go to the compute encoder, with the same running
// indices: the immutable buffer gets 1 and the dynamic one 2.
TEST_F(mtl_BindingCommandsTest, ComputeCommandBuffersBindOnTheComputeEncoder)
{
    auto pxBuffer = Recording(mtl::CommandType::Compute);
    mtl::ImmutableConstantBuffer<Constants> const xConstants(*m_pxDevice, Constants{});
    mtl::DynamicConstantBuffer<Constants> xDynamic;
    // Update has to come before the bind, since it finds the memory that GetBuffer and GetOffset
    // refer to afterwards. The caller writes through the returned pointer.
    Constants* const pxWrite = xDynamic.Update(*pxBuffer);
    ASSERT_NE(pxWrite, nullptr);
    pxWrite->m_afValues[0] = 4.0f;
    pxBuffer->CmdBeginBind(0, 0);
    pxBuffer->CmdBindConstantBuffer(xConstants, false, true);
    pxBuffer->CmdBindConstantBuffer(xDynamic);
    pxBuffer->CmdBindTexture(NewTexture(), {});
    mtl::Pipeline xPipeline;
    xPipeline.m_pxComputePipelineState = new MTL::ComputePipelineState;
    pxBuffer->CmdSetPipeline(xPipeline);
    // The second call is dropped by the cache, which is why a single SetComputePipeline is
    // expected below.
    pxBuffer->CmdSetPipeline(xPipeline);

    std::vector<MTL::Command> const axBuffers = Sent(*pxBuffer, CommandKind::SetComputeBuffer);
    ASSERT_EQ(axBuffers.size(), 2u);
    EXPECT_EQ(axBuffers[0].b, 1u);
    EXPECT_EQ(axBuffers[1].b, 2u);
    EXPECT_EQ(axBuffers[1].p0, xDynamic.GetBuffer());
    EXPECT_EQ(axBuffers[1].a, xDynamic.GetOffset());
    // Reads the value back at the place the encoder was told to use, which shows that the pointer
    // from Update leads straight into the bound memory.
    auto const* const pfStored =
        reinterpret_cast<float const*>(xDynamic.GetBuffer()->StandIn_Memory() + xDynamic.GetOffset());
    EXPECT_EQ(pfStored[0], 4.0f);
    EXPECT_EQ(Sent(*pxBuffer, CommandKind::SetComputeTexture).size(), 1u);
    EXPECT_EQ(Sent(*pxBuffer, CommandKind::SetComputePipeline).size(), 1u);
    EXPECT_TRUE(Sent(*pxBuffer, CommandKind::SetVertexBuffer).empty());
}

// Some bind forms check the parent's type and skip the bind under a compute parent; the immutable
// constant buffer's form does not. As the child has no encoder, only the cached binding state can
// show the difference.
TEST_F(mtl_BindingCommandsTest, AChildOfAComputeParentBindsOnlyTheFormsThatIgnoreTheParent)
{
    auto pxParent = Recording(mtl::CommandType::Compute);
    mtl::ChildCommandBuffer xChild;
    pxParent->CreateChild(xChild, "Child");  // no parallel pass: no encoder
    mtl::ImmutableConstantBuffer<Constants> const xConstants(*m_pxDevice, Constants{});
    mtl::DynamicConstantBuffer<Constants> xDynamic;
    ASSERT_NE(xDynamic.Update(xChild), nullptr);  // from the parent's uniform memory

    xChild.CmdBeginBind(0, 0);
    // Skipped because of the parent, but the bind point still goes from 1 to 2 and slot 1 stays
    // empty.
    xChild.CmdBindConstantBuffer(xDynamic);
    EXPECT_EQ(xChild.GetBindingState().m_uUniformBindPoint, 2u);
    EXPECT_EQ(xChild.GetBindingState().GetBuffer(mtl::BindingState::kVertex, 1).m_pxBuffer, nullptr);
    // Goes into slot 2 of both the vertex and the fragment cache, although there is no encoder to
    // send it to.
    xChild.CmdBindConstantBuffer(xConstants);
    EXPECT_EQ(xChild.GetBindingState().GetBuffer(mtl::BindingState::kVertex, 2).m_pxBuffer, xConstants.GetBuffer());
    EXPECT_EQ(xChild.GetBindingState().GetBuffer(mtl::BindingState::kFragment, 2).m_uOffset, xConstants.GetOffset());
    // As with the dynamic buffer, the texture bind point moves from 0 to 1 while slot 0 stays
    // null.
    xChild.CmdBindTexture(NewTexture(), {});
    EXPECT_EQ(xChild.GetBindingState().GetTexture(0), nullptr);
    EXPECT_EQ(xChild.GetBindingState().m_uTextureBindPoint, 1u);
    mtl::Pipeline xPipeline;
    xChild.CmdSetPipeline(xPipeline);
    EXPECT_EQ(xChild.GetBindingState().m_pxCurrentPipeline, nullptr);
}

// The parent's pass is parallel here, so the child gets an encoder and its binds are really sent.
TEST_F(mtl_BindingCommandsTest, ChildrenOfARenderParentBindOnTheirOwnEncoderAndTheTileStage)
{
    auto pxParent = Recording(mtl::CommandType::Render, true);
    mtl::ChildCommandBuffer xChild;
    pxParent->CreateChild(xChild, "Child");
    ASSERT_NE(xChild.GetEncoder(), nullptr);
    mtl::DynamicConstantBuffer<Constants> xDynamic;
    ASSERT_NE(xDynamic.Update(xChild), nullptr);
    xChild.CmdBeginBind(0, 0);
    // The two binds of one buffer go to different stages but share the uniform bind point, so the
    // tile stage gets index 1 and the fragment stage index 2.
    xChild.CmdBindConstantBuffer(xDynamic, false, true);  // tile stage
    xChild.CmdBindConstantBuffer(xDynamic, true);          // fragment only
    xChild.CmdBindTexture(NewTexture(), {});
    // The child records into the parent's device command buffer, so its commands are looked up on
    // the parent once the recording has ended.
    pxParent->EndRecording();

    std::vector<MTL::Command> const axTile = Sent(*pxParent, CommandKind::SetTileBuffer);
    ASSERT_EQ(axTile.size(), 1u);
    EXPECT_EQ(axTile[0].b, 1u);
    std::vector<MTL::Command> const axFragment = Sent(*pxParent, CommandKind::SetFragmentBuffer);
    ASSERT_EQ(axFragment.size(), 1u);
    EXPECT_EQ(axFragment[0].b, 2u);
    EXPECT_TRUE(Sent(*pxParent, CommandKind::SetVertexBuffer).empty());
    EXPECT_EQ(Sent(*pxParent, CommandKind::SetFragmentTexture).size(), 1u);
}

// Two levels are cached. Cull mode, fill mode, depth bias and depth-stencil state are sent again
// only when the pipeline identifier changes; the pipeline state object is compared by itself.
TEST_F(mtl_BindingCommandsTest, VariantsOfOnePipelineShareTheRenderStateAndChangeOnlyThePipelineState)
{
    auto pxBuffer = Recording(mtl::CommandType::Render);
    // Each call makes new state objects, so two pipelines with the same identifier still differ in
    // their pointers. That is what lets the test separate the identifier check from the pointer
    // check.
    auto const Make = [](uint32_t uIdentifier, bool bDepth) {
        auto pxPipeline = std::make_unique<mtl::Pipeline>();
        pxPipeline->m_uPipelineIdentifier = uIdentifier;
        pxPipeline->m_pxRenderPipelineState = new MTL::RenderPipelineState;
        pxPipeline->m_eCullMode = MTL::CullMode::Back;
        pxPipeline->m_ePrimitiveType = MTL::PrimitiveType::TriangleStrip;
        pxPipeline->m_fDepthBias = 2.0f;
        if (bDepth)
            pxPipeline->m_pxDepthStencilState = new MTL::DepthStencilState;
        return pxPipeline;
    };
    auto const pxA = Make(40, true);
    auto const pxVariant = Make(40, true);
    auto const pxOther = Make(41, false);
    pxBuffer->CmdSetPipeline(*pxA);
    pxBuffer->CmdSetPipeline(*pxA);
    // Identifier 40 again, so the render state is not repeated, not even the variant's own
    // depth-stencil object. Its pipeline state is a different object and is sent, which makes two
    // SetPipeline commands.
    pxBuffer->CmdSetPipeline(*pxVariant);
    EXPECT_EQ(Sent(*pxBuffer, CommandKind::SetCullMode).size(), 1u);
    EXPECT_EQ(Sent(*pxBuffer, CommandKind::SetTriangleFillMode).size(), 1u);
    EXPECT_EQ(Sent(*pxBuffer, CommandKind::SetDepthStencilState).size(), 1u);
    std::vector<MTL::Command> const axBias = Sent(*pxBuffer, CommandKind::SetDepthBias);
    ASSERT_EQ(axBias.size(), 1u);
    EXPECT_EQ(axBias[0].fa, 2.0f);
    EXPECT_EQ(Sent(*pxBuffer, CommandKind::SetPipeline).size(), 2u);
    // Metal takes the primitive type with the draw call and not from the pipeline state, so
    // setting a pipeline has to leave the type in the draw state.
    EXPECT_EQ(pxBuffer->GetDrawState().m_ePrimitive, MTL::PrimitiveType::TriangleStrip);

    pxBuffer->CmdSetPipeline(*pxOther);  // another pipeline without depth: cull, fill, winding only
    EXPECT_EQ(Sent(*pxBuffer, CommandKind::SetCullMode).size(), 2u);
    EXPECT_EQ(Sent(*pxBuffer, CommandKind::SetFrontFacingWinding).size(), 2u);
    EXPECT_EQ(Sent(*pxBuffer, CommandKind::SetDepthStencilState).size(), 1u);
    EXPECT_EQ(Sent(*pxBuffer, CommandKind::SetPipeline).size(), 3u);

    // Override states go through the cache; one past the list is refused.
    pxOther->m_apxOverrideDepthStencilStates.push_back(new MTL::DepthStencilState);
    // The first call sends the override in place of pipeline 40's state, the second finds it
    // already bound, and the third asks for index 1 in a list of one entry.
    pxOther->BindOverrideDepthStencilState(pxBuffer.get(), 0);
    pxOther->BindOverrideDepthStencilState(pxBuffer.get(), 0);
    pxOther->BindOverrideDepthStencilState(pxBuffer.get(), 1);
    std::vector<MTL::Command> const axStates = Sent(*pxBuffer, CommandKind::SetDepthStencilState);
    ASSERT_EQ(axStates.size(), 2u);
    EXPECT_EQ(axStates[1].p0, pxOther->m_apxOverrideDepthStencilStates[0]);
    EXPECT_EQ(CountLines(L"override depth-stencil state 1 refused"), 1u);
}

// A constant buffer that is too large is refused when it is made: it reports its size once and
// stays invalid. Binding it later is allowed and sends nothing.
TEST_F(mtl_BindingCommandsTest, ConstantBuffersOverTheirLimitsBindNothing)
{
    struct Large
    {
        unsigned char m_auBytes[257];
    };
    mtl::ImmutableConstantBuffer<Large> const xLarge(*m_pxDevice, Large{});
    EXPECT_FALSE(xLarge.IsValid());
    EXPECT_EQ(CountLines(L"257 bytes refused"), 1u);
    auto pxBuffer = Recording(mtl::CommandType::Render);
    pxBuffer->CmdBindConstantBuffer(xLarge);
    // The invalid buffer used up index 1 all the same, so a buffer bound after it would still get
    // index 2.
    EXPECT_EQ(pxBuffer->GetBindingState().m_uUniformBindPoint, 2u);
    EXPECT_TRUE(Sent(*pxBuffer, CommandKind::SetVertexBuffer).empty());

    mtl::ImmutableConstantBuffer<Constants> const xCopied(*m_pxDevice, Constants{{7.0f}});
    ASSERT_TRUE(xCopied.IsValid());
    // The constructor copied the struct into device memory, where it starts at GetOffset and not
    // necessarily at the beginning of the buffer.
    EXPECT_EQ(*reinterpret_cast<float const*>(xCopied.GetBuffer()->StandIn_Memory() + xCopied.GetOffset()), 7.0f);
}
// The record's numbers follow Metal's own numbering: compare functions 2, 3 and 5 are Equal,
// LessEqual and NotEqual, and stencil operations 1 and 7 are Zero and DecrementWrap.
TEST_F(mtl_BindingCommandsTest, EngineDepthStencilRecordsMakeANewStateEveryTime)
{
    using MTL::CompareFunction;
    using MTL::StencilOperation;
    Tolva_RUVO_DepthStencilState xRecord;
    xRecord.m_uDepthCompareFunction = 3;  // less-equal, but depth testing is off
    xRecord.m_uDepthWriteEnable = 1;
    xRecord.m_uFrontStencilCompare = 2;
    xRecord.m_uBackStencilCompare = 5;
    xRecord.m_uFrontStencilFail = 1;  // not used while stencil is off
    xRecord.m_uStencilReadMask = 0x0F;
    xRecord.m_uStencilReference = 9;
    xRecord.m_uDepthClipMode = 1;
    MTL::DepthStencilDescriptor xOff;
    // Starts with a value other than the expected one, as does the reference below, so the checks
    // prove that the translation wrote both.
    MTL::DepthClipMode eClip = MTL::DepthClipMode::Clip;
    uint8_t uReference = 0;
    mtl::Pipeline::TranslateDepthStencilState(xRecord, xOff, eClip, uReference);
    // With depth testing off the compare function becomes Always, while the write flag is kept, so
    // depth is still written.
    EXPECT_EQ(xOff.depthCompareFunction, CompareFunction::Always);
    EXPECT_TRUE(xOff.depthWriteEnabled);
    // With stencil off the compare functions are still translated, but the operations and masks
    // keep the descriptor's defaults: Keep instead of Zero, and a full read mask instead of 0x0F.
    EXPECT_EQ(xOff.frontFaceStencil.stencilCompareFunction, CompareFunction::Equal);
    EXPECT_EQ(xOff.backFaceStencil.stencilCompareFunction, CompareFunction::NotEqual);
    EXPECT_EQ(xOff.frontFaceStencil.stencilFailureOperation, StencilOperation::Keep);
    EXPECT_EQ(xOff.frontFaceStencil.readMask, 0xFFFFFFFFu);
    EXPECT_EQ(eClip, MTL::DepthClipMode::Clamp);
    EXPECT_EQ(uReference, 9u);

    // With both tests switched on, the values ignored above take effect: less-equal, Zero on
    // stencil failure and the 0x0F read mask.
    xRecord.m_uDepthTestEnable = 1;
    xRecord.m_uStencilEnable = 1;
    xRecord.m_uBackDepthStencilPass = 7;
    auto pxBuffer = Recording(mtl::CommandType::Render);
    pxBuffer->SetDepthStencilState(xRecord);
    // Unlike the states bound with a pipeline, a record is turned into a new state object on each
    // call, so the same record gives two commands.
    pxBuffer->SetDepthStencilState(xRecord);  // not cached
    std::vector<MTL::Command> const axSet = Sent(*pxBuffer, CommandKind::SetDepthStencilState);
    ASSERT_EQ(axSet.size(), 2u);
    auto const* const pxState = static_cast<MTL::DepthStencilState const*>(axSet[1].p0);
    EXPECT_EQ(pxBuffer->GetBindingState().m_pxDepthStencilState, pxState);
    MTL::DepthStencilDescriptor const& xOn = pxState->StandIn_Descriptor();  // kept alive by the command buffer
    EXPECT_EQ(xOn.depthCompareFunction, CompareFunction::LessEqual);
    EXPECT_EQ(xOn.frontFaceStencil.stencilFailureOperation, StencilOperation::Zero);
    EXPECT_EQ(xOn.backFaceStencil.depthStencilPassOperation, StencilOperation::DecrementWrap);
    EXPECT_EQ(xOn.backFaceStencil.readMask, 0x0Fu);
    EXPECT_EQ(xOn.backFaceStencil.writeMask, 0xFFu);
}
TEST_F(mtl_BindingCommandsTest, ResourceTexturesBindTheirDeviceTexture)
{
    ASSERT_TRUE(Tolva_RUVO::GetMemoryMgr()->Initialise(m_pxDevice.get()));
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    xInfo.m_xFormat = Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, TOLVA_RUVO_NUMERICFORMAT_UNORM);
    xInfo.m_uWidth = 8;
    xInfo.m_uHeight = 8;
    Tolva_RUVO_VRAMHandle uHandle = kuTolvaNoVRAM;
    ASSERT_GT(Tolva_RUVO::GetMemoryMgr()->AllocateTexture(xInfo, uHandle, false), 0u);
    {
        // The braces end the texture and the command buffer before the memory manager is shut down
        // below.
        Tolva_RUVO_Resource_Texture const xTexture(uHandle, xInfo);
        ASSERT_NE(xTexture.GetDeviceTexture(), nullptr);
        auto pxBuffer = Recording(mtl::CommandType::Render);
        pxBuffer->CmdBeginBind(0, 0);
        pxBuffer->CmdBindTexture(xTexture, {});
        // The same texture again, but at the next index. The cache works per index, so this one is
        // sent too.
        pxBuffer->CmdBindTexture(xTexture, {});
        std::vector<MTL::Command> const axSent = Sent(*pxBuffer, CommandKind::SetFragmentTexture);
        ASSERT_EQ(axSent.size(), 2u);  // indices 0 and 1
        EXPECT_EQ(axSent[1].p0, Device(xTexture.GetDeviceTexture()));
        EXPECT_EQ(axSent[1].b, 1u);
    }
    m_pxDevice->HandleOutOfMemory();
    Tolva_RUVO::GetMemoryMgr()->ForceFreeQueuedDeletes();
    Tolva_RUVO::GetMemoryMgr()->Shutdown();
}
// A variation is found under the pipeline's base key plus the number passed in: 100 + 5 gives the
// entry 105 stored below, while 100 + 6 finds nothing and leaves the bound state as it is.
TEST_F(mtl_BindingCommandsTest, ShaderVariationsBindTheirStateThroughTheCache)
{
    auto pxBuffer = Recording(mtl::CommandType::Render);
    mtl::Pipeline xPipeline;
    xPipeline.m_uBaseVariationKey = 100;
    MTL::Function* pxFunction = new MTL::Function("xlatMtlMain");
    MTL::RenderPipelineDescriptor xDesc;
    xDesc.vertexFunction = pxFunction;
    MTL::RenderPipelineState* pxVariation = m_pxDevice->GetMTLDevice()->newRenderPipelineState(xDesc);
    xPipeline.m_xVariationStates[105] = pxVariation;
    xPipeline.BindShaderVariation(pxBuffer.get(), 5);
    xPipeline.BindShaderVariation(pxBuffer.get(), 5);   // cached: not sent again
    xPipeline.BindShaderVariation(pxBuffer.get(), 6);   // no such variation: nothing
    std::vector<MTL::Command> const axSent = Sent(*pxBuffer, CommandKind::SetPipeline);
    ASSERT_EQ(axSent.size(), 1u);
    EXPECT_EQ(axSent[0].p0, pxVariation);
    pxFunction->release();
}

}  // namespace mtl_BindingCommands_Test
