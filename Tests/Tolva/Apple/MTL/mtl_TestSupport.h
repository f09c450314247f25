#pragma once
// A device of the Metal device layer for one test, made the renderer's
// device, with the console live (what it prints is read back) and command
// buffers completing inline in commit (no test waits on the completion thread).
//
// Threads: the test's thread.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "StandIn/MetalKit/MTK_View.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_TargetSetup.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_Pipeline.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"

namespace mtl_TestSupport
{
// A command buffer recording; a render one with a pass open on pxTarget (a
// parallel pass when bParallel).
inline std::unique_ptr<mtl::CommandBuffer> RecordingIntoPass(mtl::Device& rxDevice, MTL::Texture* pxTarget,
                                                             mtl::CommandType eType, bool bParallel = false)
{
    auto pxBuffer = std::make_unique<mtl::CommandBuffer>("Recording", rxDevice, mtl::CommandBufferSize::Small,
                                                         mtl::kSubResourceRenderer, eType);
    pxBuffer->BeginRecording("Recording", false);
    if (eType == mtl::CommandType::Render)
    {
        Tolva_RUVO_TargetSetup xSetup;
        xSetup.m_apxColour[0] = std::make_shared<Tolva_RUVO_TargetView>();
        xSetup.m_apxColour[0]->m_apxTextures = {pxTarget};
        float const afClear[4] = {};
        pxBuffer->SubmitTargetSetup(xSetup, 0, afClear, bParallel, false, false, false);
    }
    return pxBuffer;
}

class DeviceFixture : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        m_pxDevice = std::make_unique<mtl::Device>();
        m_pxDevice->GetCommandQueue()->StandIn_SetInlineCompletion(true);
        Tolva_RUVO::SetDevice(m_pxDevice.get());
        Tolva_CommandConsole_TestSupport::ClearStore();
    }
    void TearDown() override
    {
        Tolva_RUVO::Test_Reset();
        m_pxInterface.reset();
        m_pxDevice.reset();
        Fixture::TearDown();
    }
    mtl::RUVOInterface& MakeInterface()
    {
        m_pxInterface = std::make_unique<mtl::RUVOInterface>(*m_pxDevice);
        Tolva_RUVO::Test_SetInterface(m_pxInterface.get());
        return *m_pxInterface;
    }
    // Lines printed since the last call that contain szPart.
    static size_t CountLines(wchar_t const* wszPart)
    {
        size_t uCount = 0;
        for (std::wstring const& strLine : Tolva_CommandConsole_TestSupport::TakeLines())
            uCount += strLine.find(wszPart) != std::wstring::npos;
        return uCount;
    }

    std::unique_ptr<mtl::Device> m_pxDevice;
    std::unique_ptr<mtl::RUVOInterface> m_pxInterface;
};

// Frames through the interface, with a view of the test's own.
class FrameFixture : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        m_pxView = MTK::View::create({{0, 0}, {64, 32}}, m_pxDevice->GetMTLDevice());
        m_pxDevice->GetSwapChain()->UseView(m_pxView);
        MakeInterface();
    }
    void TearDown() override
    {
        m_pxDevice->GetSwapChain()->UseView(nullptr);
        DeviceFixture::TearDown();
        m_pxView->release();
    }
    void BeginFrame()
    {
        m_pxDevice->BeginFrame();
        m_pxInterface->BeginFrame();
    }
    // The end of a display pass: the view lets its drawable go.
    void EndFrame()
    {
        m_pxInterface->EndFrame(true);
        m_pxView->draw();
    }
    // A stand-in sampler state for every description and variant.
    void InstallSamplerStates()
    {
        for (uint32_t d = 0; d < mtl::RUVOInterface::kuSamplerDescriptions; ++d)
            for (uint32_t v = 0; v < mtl::RUVOInterface::kuSamplerVariants; ++v)
                m_pxInterface->SetSamplerState(d, v, new MTL::SamplerState);
    }
    // A pipeline of the started pipeline manager under uHash, with a
    // stand-in render state; false when it could not be made.
    static bool AddTestPipeline(uint32_t uHash)
    {
        Tolva_RUVO_Pipeline xRecord;
        xRecord.m_uVertexShader = 1;
        xRecord.m_uPixelShader = 2;
        if (!Tolva_RUVO_PipelineManager::CreatePipeline(uHash, xRecord, false))
            return false;
        mtl::Pipeline* const pxPipeline = Tolva_RUVO::GetPipeline(uHash, 0);
        if (!pxPipeline)
            return false;
        if (!pxPipeline->m_pxRenderPipelineState)
            pxPipeline->m_pxRenderPipelineState = new MTL::RenderPipelineState;
        return true;
    }
    mtl::CommandBuffer* Recorded()
    {
        mtl::CommandBuffer* const pxBuffer = m_pxInterface->GetNextFreeCommandBuffer();
        pxBuffer->BeginRecording("Work", false);
        pxBuffer->EndRecording();
        return pxBuffer;
    }
    MTK::View* m_pxView = nullptr;
};
}  // namespace mtl_TestSupport
