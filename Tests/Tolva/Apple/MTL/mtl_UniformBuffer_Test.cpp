#include <gtest/gtest.h>

#include "StandIn/Metal/MTL_Device.h"
#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_UniformBuffer.h"

namespace mtl_UniformBuffer_Test
{
class mtl_UniformBufferTest : public mtl_TestSupport::DeviceFixture
{
};

TEST_F(mtl_UniformBufferTest, UniformMemoryMovesToChunksAndRefusesWhatCannotFit)
{
    m_pxDevice->BeginFrame();
    mtl::UniformBuffer xUniforms(*m_pxDevice, 512);
    mtl::MtlBufferAndOffset const xA = xUniforms.Allocate(256);
    mtl::MtlBufferAndOffset const xB = xUniforms.Allocate(256);
    EXPECT_EQ(xB.m_pxBuffer, xA.m_pxBuffer);
    EXPECT_EQ(xB.m_uOffset, xA.m_uOffset + 256);
    // The own block is full: a fresh 32 KiB chunk even for a request that would partly fit.
    mtl::MtlBufferAndOffset const xC = xUniforms.Allocate(256);
    EXPECT_NE(xC.m_pxBuffer, xA.m_pxBuffer);
    EXPECT_EQ(xC.m_uOffset, 0u);
    EXPECT_EQ(xUniforms.Allocate(256).m_uOffset, 256u);

    EXPECT_EQ(xUniforms.Allocate(32769).m_pxBuffer, nullptr);
    EXPECT_EQ(CountLines(L"uniform request of 32769 bytes refused"), 1u);

    // 63 chunks remain in the slot; the 65th is refused.
    for (int i = 0; i < 63; ++i)
        EXPECT_NE(xUniforms.Allocate(32768).m_pxBuffer, nullptr);
    EXPECT_EQ(xUniforms.Allocate(32768).m_pxBuffer, nullptr);
    EXPECT_EQ(CountLines(L"uniform chunk 65 refused"), 1u);
    xUniforms.Reset();
    EXPECT_EQ(xUniforms.Allocate(16).m_pxBuffer, xA.m_pxBuffer);
}
}  // namespace mtl_UniformBuffer_Test
