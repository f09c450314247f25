/*
 * Builds volume texture chunks byte by byte, loads them, and checks which volumes are stored and
 * what the look-up returns. ChunkData turns Volume records into bytes and Load runs them through
 * the chunk's Process, so both fixtures fill the table the same way. The first fixture reads the
 * table through a test access class and recognises a refused chunk by its console line. The second
 * sets up a device and a view so that look-ups can return textures. The table outlives a single
 * load, so each fixture initialises the system before a test and shuts it down afterwards.
 */
#include "Tolva/Independent/RUVO/Tolva_VolumeTexture_System.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "StandIn/MetalKit/MTK_View.h"
#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tests/Tolva/Apple/Rendering/Tolva_VolumeTexture_SystemTestAccess.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_SwapChain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_VolumeTexture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

namespace Tolva_Apple_VolumeTexture_Test
{
using Access = Tolva_VolumeTexture_SystemTestAccess;

struct Volume
{
    unsigned int uHash, uWidth, uHeight, uDepth;
    // Leaving the texels out lets a header claim a size such as 2048 cubed without the test having
    // to allocate it.
    bool bTexels = true; // false: the header alone
};

// The chunk's data: the count, then each volume's header and (when asked)
// its texels.
std::vector<unsigned char> ChunkData(int iCount, std::vector<Volume> const& axVolumes)
{
    std::vector<unsigned char> auc;
    // Writes the low byte first whatever the host's byte order: 0x800 becomes 00 08 00 00.
    auto const Put = [&auc](uint32_t u) {
        for (int i = 0; i < 4; ++i)
            auc.push_back(static_cast<unsigned char>(u >> (8 * i)));
    };
    // The count is written as given and need not match the list, which is how a chunk can claim
    // too many volumes. A count of -1 becomes four FF bytes.
    Put(static_cast<uint32_t>(iCount));
    for (Volume const& rx : axVolumes)
    {
        Put(rx.uHash);
        Put(rx.uWidth);
        Put(rx.uHeight);
        Put(rx.uDepth);
        if (rx.bTexels)
            auc.resize(auc.size() + size_t(rx.uWidth) * rx.uHeight * rx.uDepth * 4, 0x7F);
    }
    return auc;
}

// Only the ID is filled in the header. The stream ends exactly at the vector's last byte, and that
// is the limit the refused cases run past.
bool Load(std::vector<unsigned char> const& auc)
{
    Tolva_Chunk_Header xHeader;
    xHeader.m_uID = Tolva_Chunk_VolumeTextureData::kuID;
    Tolva_Chunk_Memory_Stream xIn(auc.data(), static_cast<unsigned int>(auc.size()));
    return Tolva_Chunk_VolumeTextureData::Process(xHeader, xIn);
}

class Tolva_Apple_VolumeTextureTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Tolva_VolumeTexture_System::Platform_Initialise();
        Tolva_CommandConsole_TestSupport::ClearStore();
    }
    void TearDown() override
    {
        Tolva_VolumeTexture_System::Platform_Shutdown();
        Fixture::TearDown();
    }
    // Looks for the loader's prefix and passes over other console lines. The test compares this
    // with Load's result, so a refusal without a message fails, as does a message on an accepted
    // chunk.
    static bool Refused()
    {
        for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::TakeLines())
            if (rxLine.find(L"Volume textures:") != std::wstring::npos)
                return true;
        return false;
    }
};

// Which volumes a chunk leaves stored (hash and width), and whether it is refused.
TEST_F(Tolva_Apple_VolumeTextureTest, LoadKeepsTheFirstOfAHashAndRefusesDataPastTheChunk)
{
    struct Case
    {
        char const* szName;
        int iCount;
        std::vector<Volume> axVolumes;
        unsigned int uPad; // bytes after the last volume
        bool bAccepted;
        std::vector<std::pair<unsigned int, unsigned int>> axStored; // hash, width
    };
    unsigned int const k2048 = 0x800; // 2048^3 x 4 is 2^35: 0 in 32 bits
    // A count that can't fit is refused before anything is stored, while a bad volume further on
    // leaves those before it in place. In the last case 0x40000001 x 4 is 0x100000004, which is 4
    // in 32 bits and equals the 4 padding bytes, so a 32-bit size check would let it through.
    Case const axCases[] = {
        {"two volumes", 2, {{0x11, 2, 2, 2}, {0x21, 1, 1, 1}}, 0, true, {{0x11, 2}, {0x21, 1}}},
        {"a repeated hash keeps the first", 3, {{0x11, 1, 1, 1}, {0x11, 2, 1, 1}, {0x5, 1, 2, 1}}, 0, true,
         {{0x11, 1}, {0x5, 1}}},
        {"empty chunk", 0, {}, 0, true, {}},
        {"count past the bytes", 3, {{0x11, 1, 1, 1}}, 0, false, {}},
        {"negative count", -1, {}, 0, false, {}},
        {"texels past the chunk keep the volumes before", 2, {{0x11, 1, 1, 1}, {0x12, 4, 4, 4, false}}, 8, false,
         {{0x11, 1}}},
        {"sizes whose 32-bit byte count wraps to 0", 2, {{0x11, 1, 1, 1}, {0x13, k2048, k2048, k2048, false}}, 8, false,
         {{0x11, 1}}},
        {"sizes whose 32-bit byte count wraps small", 1, {{0x14, 0x40000001u, 1, 1, false}}, 4, false, {}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // A previous load is replaced whole.
        ASSERT_TRUE(Load(ChunkData(1, {{0x99, 1, 1, 1}})));
        std::vector<unsigned char> auc = ChunkData(rxCase.iCount, rxCase.axVolumes);
        auc.resize(auc.size() + rxCase.uPad, 0);
        EXPECT_EQ(Load(auc), rxCase.bAccepted);
        EXPECT_EQ(Refused(), !rxCase.bAccepted);
        EXPECT_EQ(Access::StoredCount(), rxCase.axStored.size());
        for (auto const& [uHash, uWidth] : rxCase.axStored)
        {
            unsigned int uW = 0, uH = 0, uD = 0;
            ASSERT_TRUE(Access::StoredSize(uHash, uW, uH, uD));
            EXPECT_EQ(uW, uWidth);
        }
        // The volume loaded beforehand must be gone even when the new chunk was refused.
        unsigned int uW = 0, uH = 0, uD = 0;
        EXPECT_FALSE(Access::StoredSize(0x99, uW, uH, uD));
    }
}

// On a device: the look-up answers the stored texture (also right after a
// miss), and nothing for a hash never loaded or after a reset.
class Tolva_Apple_VolumeTextureDeviceTest : public mtl_TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        m_pxView = MTK::View::create({{0, 0}, {64, 32}}, m_pxDevice->GetMTLDevice());
        m_pxDevice->GetSwapChain()->UseView(m_pxView);
        Tolva_Texture_Management::Initialise();
        Tolva_RUVO::Initialise();
        Tolva_VolumeTexture_System::Platform_Initialise();
    }
    void TearDown() override
    {
        Tolva_VolumeTexture_System::Platform_Shutdown();
        Tolva_RUVO::Shutdown();
        Tolva_RUVO::Platform_DestroyInterface();
        Tolva_Texture_Management::Shutdown();
        // The swap chain lets go of the view before the reference taken by create is released at
        // the end.
        m_pxDevice->GetSwapChain()->UseView(nullptr);
        DeviceFixture::TearDown();
        m_pxView->release();
    }
    MTK::View* m_pxView = nullptr;
};

TEST_F(Tolva_Apple_VolumeTextureDeviceTest, LookUpAnswersTheStoredTable)
{
    using Look = Tolva_RUVO_FSFX_VolumeTexture_System;
    // 0x12 and 0x22 share a bucket.
    ASSERT_TRUE(Load(ChunkData(2, {{0x12, 16, 16, 16}, {0x22, 4, 4, 4}})));
    Tolva_RUVO_Resource_Texture* const pxFirst = Look::GetVolumeTextureByHash(0x12, 16, 16, 16);
    // Volume 0x22 was stored as 4 x 4 x 4 but is asked for as 16 x 16 x 16, and 0x12 is asked for
    // again below with zeros: the hash alone decides the match.
    Tolva_RUVO_Resource_Texture* const pxSecond = Look::GetVolumeTextureByHash(0x22, 16, 16, 16);
    ASSERT_NE(pxFirst, nullptr);
    ASSERT_NE(pxSecond, nullptr);
    EXPECT_NE(pxFirst, pxSecond);
    EXPECT_EQ(Look::GetVolumeTextureByHash(0x12, 0, 0, 0), pxFirst);
    EXPECT_EQ(Look::GetVolumeTextureByHash(0x32, 16, 16, 16), nullptr);
    EXPECT_EQ(Look::GetVolumeTextureByHash(0x22, 16, 16, 16), pxSecond);
    // Platform_Reset empties the table without shutting the system down, which is left to
    // TearDown.
    Tolva_VolumeTexture_System::Platform_Reset();
    EXPECT_EQ(Look::GetVolumeTextureByHash(0x22, 16, 16, 16), nullptr);
}
} // namespace Tolva_Apple_VolumeTexture_Test
