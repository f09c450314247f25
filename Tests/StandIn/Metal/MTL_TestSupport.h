#pragma once
// A device and an inline-completing queue of the Metal stand-in for one test,
// and a check that a call reported misuse.
//
// Threads: the test's thread.
#include <gtest/gtest.h>

#include <string>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "StandIn/Metal/MTL_Device.h"

namespace MTL_TestSupport
{
// A 2D array texture's description (the format's default otherwise).
inline MTL::TextureDescriptor ArrayTexture(uint64_t uWidth, uint64_t uHeight, uint64_t uLevels, uint64_t uSlices)
{
    MTL::TextureDescriptor xDesc;
    xDesc.textureType = MTL::TextureType::Type2DArray;
    xDesc.width = uWidth;
    xDesc.height = uHeight;
    xDesc.mipmapLevelCount = uLevels;
    xDesc.arrayLength = uSlices;
    return xDesc;
}

class Fixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pxDevice = MTL::CreateSystemDefaultDevice();
        m_pxQueue = m_pxDevice->newCommandQueue(256);
        m_pxQueue->StandIn_SetInlineCompletion(true);
    }
    void TearDown() override
    {
        m_pxQueue->release();
        m_pxDevice->release();
    }
    // True when the call reported misuse (and nothing else happened to fail).
    template <class F>
    static bool Reports(F fnCall, char const* szPart)
    {
        unsigned const uBefore = MTL::StandIn_ErrorCount();
        fnCall();
        return MTL::StandIn_ErrorCount() == uBefore + 1 && MTL::StandIn_LastError().find(szPart) != std::string::npos;
    }
    MTL::Device* m_pxDevice = nullptr;
    MTL::CommandQueue* m_pxQueue = nullptr;
};
}  // namespace MTL_TestSupport
