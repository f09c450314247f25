/*
 * Maps one buffer in seven successive frames and checks when a new device copy is made and when an
 * older one is used again, then that Update writes to the current copy.
 */
#include <gtest/gtest.h>

#include "StandIn/Metal/MTL_Device.h"
#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"

namespace mtl_Buffer_Test
{
class mtl_BufferTest : public mtl_TestSupport::DeviceFixture
{
};

TEST_F(mtl_BufferTest, BufferMappedEveryFrameSettlesOnFourCopies)
{
    char acInitial[64] = "initial data of the first copy";
    mtl::Buffer xBuffer(*m_pxDevice, mtl::ResourceType::VertexBuffer, 2, sizeof acInitial, acInitial);
    EXPECT_EQ(std::string(static_cast<char const*>(xBuffer.MapUnsafe()), 7), "initial");
    MTL::Buffer* const pxFirst = xBuffer.GetMTLBuffer();
    // Frame 1 adds a copy to the constructed one, frame 2 reuses the constructed one, frames 3 and
    // 4 add one each, and from then on four are enough.
    size_t const auExpected[] = {2, 2, 3, 4, 4, 4, 4};
    // Indexed by frame number from 1 to 7, so entry 0 stays unused.
    MTL::Buffer* apxSeen[8] = {};
    for (size_t uFrame = 1; uFrame <= 7; ++uFrame)
    {
        m_pxDevice->BeginFrame();
        ASSERT_NE(xBuffer.Map(), nullptr);
        apxSeen[uFrame] = xBuffer.GetMTLBuffer();
        EXPECT_EQ(xBuffer.GetCopyCount(), auExpected[uFrame - 1]) << "frame " << uFrame;
    }
    EXPECT_EQ(apxSeen[2], pxFirst);      // frame 2 reuses the construction copy
    EXPECT_EQ(apxSeen[5], apxSeen[1]);   // from frame 5 on, the oldest retired copy
    EXPECT_EQ(apxSeen[6], apxSeen[2]);
    uint32_t const uValue = 0xC0FFEE;
    xBuffer.Update(4, &uValue);
    EXPECT_EQ(*static_cast<uint32_t const*>(xBuffer.MapUnsafe()), uValue);
}
}  // namespace mtl_Buffer_Test
