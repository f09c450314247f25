// DDS images into textures: header parsing (legacy and extended headers,
// sRGB promotion, refused headers), top mips dropped by the texture detail,
// and textures made from streams and buffers on the stand-in device.
#include "Tests/Tolva/Independent/Rendering/Tolva_Texture_Streaming_SystemTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <zstd.h>

#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"
#include "Tolva/Independent/Core/Tolva_CommandLine.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DDS.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_MemoryManager.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_TextureInfo.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_TextureLoader.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_TextureManager.h"

namespace Tolva_RUVO_TextureLoader_Test
{
using PF = Tolva_DDS_PixelFormat;

// Values follow the DDS pixel format's field order: structure size 32, flags, four-character code,
// bits per pixel, then the red, green, blue and alpha masks. A format named by its code leaves bit
// count and masks at 0.
PF const kxDXT1 = {32, PF::kuFlagFourCC, PF::MakeFourCC('D', 'X', 'T', '1'), 0, 0, 0, 0, 0};
// Red has the lowest mask, so on a little-endian machine the bytes of a texel lie in memory as
// red, green, blue, alpha.
PF const kxRGBA = {32, PF::kuFlagRGB, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000};
// The code 'DX10' says that the real format stands in a 20-byte extension behind the 128-byte
// header. Header() compares against this code to decide whether to append one.
PF const kxDX10 = {32, PF::kuFlagFourCC, PF::MakeFourCC('D', 'X', '1', '0'), 0, 0, 0, 0, 0};

// Builds DDS headers for the tests. The defaults describe a valid 4 x 4 RGBA image with one mip,
// so a test changes just the fields it is about. Pixel data is not included: a test that needs
// some appends it to the bytes Header() returns.
struct DDSImage
{
    // 0x1007 is the caps, height, width and pixel format flags. The mip count flag (0x20000) is
    // left out, yet the tests below expect uMips to be honoured.
    uint32_t uWidth = 4, uHeight = 4, uMips = 1, uFlags = 0x1007, uCaps2 = 0;
    PF xPixelFormat = kxRGBA;
    // 28 is the DXGI number of 8-bit RGBA without sRGB, and dimension 3 means a 2D texture. Legacy
    // headers have no place for these three, so changing them without kxDX10 has no effect.
    uint32_t uDxgi = 28, uDimension = 3, uArraySize = 1;  // extension, used with kxDX10
    // The characters "DDS " read as a little-endian number.
    uint32_t uMagic = 0x20534444;

    // Offsets count from the start of the file, so they lie 4 bytes (the magic) beyond those of
    // the DDS header structure: 4 + 124 gives the 128 bytes. Whatever is not written stays 0, for
    // example the depth at offset 24.
    std::vector<uint8_t> Header() const
    {
        std::vector<uint8_t> xBytes(128);
        // Captures the vector itself and asks for data() on each call, so it still writes to the
        // right place after the resize below has moved the storage.
        auto Put = [&xBytes](size_t uAt, uint32_t u) { std::memcpy(xBytes.data() + uAt, &u, 4); };
        Put(0, uMagic);
        Put(4, 124);
        Put(8, uFlags);
        Put(12, uHeight);
        Put(16, uWidth);
        Put(28, uMips);
        std::memcpy(xBytes.data() + 76, &xPixelFormat, sizeof xPixelFormat);
        Put(112, uCaps2);
        if (xPixelFormat.m_uFourCC == kxDX10.m_uFourCC)
        {
            // The new 20 bytes are zero-filled, so the extension's two flag words, at 136 and 144,
            // stay 0 without being written.
            xBytes.resize(148);
            Put(128, uDxgi);
            Put(132, uDimension);
            Put(140, uArraySize);
        }
        return xBytes;
    }
};

class Tolva_RUVO_TextureLoaderTest : public mtl_TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        Tolva_RUVO::Initialise();
        Tolva_Texture_Management::Initialise();
        m_uSavedDetail = Tolva_GraphicsOptions::s_xCurrentOptions.m_uTextureDetail;
        // Detail 2 limits a side to 1024 texels in the tests below; 0 means 256, and 3 means 2048.
        // The option is a static shared by all tests, hence the saved value that TearDown puts
        // back.
        Tolva_GraphicsOptions::s_xCurrentOptions.m_uTextureDetail = 2;
        m_iRock = Tolva_Texture_Management::AddTextureWithResetGroup("textures\\rock", 1);
        m_iHud = Tolva_Texture_Management::AddTextureWithResetGroup("HUD\\compass", 1);
        // Comes last, so that lines the start-up wrote to the console are not counted by tests
        // that expect an exact number.
        Tolva_CommandConsole_TestSupport::ClearStore();
    }
    void TearDown() override
    {
        // Undoes SetUp roughly backwards: texture management goes before the renderer, and the
        // device fixture goes last because the others were built on top of it.
        Tolva_GraphicsOptions::s_xCurrentOptions.m_uTextureDetail = m_uSavedDetail;
        // Called for every test, including those that never started streaming or have already
        // ended it.
        Tolva_Texture_Streaming_System::Platform_EndStreaming();
        Tolva_Texture_Management::Shutdown();
        Tolva_RUVO::Shutdown();
        Tolva_RUVO::Platform_DestroyInterface();
        DeviceFixture::TearDown();
    }
    // Runs the header parser over a byte vector. The bytes may end right after the header, since
    // parsing needs no pixels. On success rxInfo describes the texture after mips are dropped, and
    // ruSkip is the number of data bytes to pass over before the first kept mip.
    static bool Parse(std::vector<uint8_t> const& xBytes, int iIndex, bool bSRGB, Tolva_RUVO_SurfaceCreateInfo& rxInfo,
                      uint32_t& ruSkip, bool bStreamed = false)
    {
        Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(xBytes.data()), unsigned(xBytes.size()));
        return Tolva_RUVO_TextureManager::CreateSurfaceInfoFromStream(iIndex, bSRGB, xStream, bStreamed, rxInfo,
                                                                      ruSkip);
    }

    uint32_t m_uSavedDetail = 0;
    // -1 is also what the tests pass for an image that has no slot.
    int m_iRock = -1;
    int m_iHud = -1;
};

// Runs one 4096 image through different detail settings and kinds. A plain named image is cut to
// the limit; cubes, arrays, volumes, interface art and unnamed images keep all 13 mips. Streaming
// overrides the name rule, so the same interface slot that kept 4096 drops to 1024.
TEST_F(Tolva_RUVO_TextureLoaderTest, TopMipsDroppedToTheTextureDetailOnlyForPlainResizableImages)
{
    DDSImage xBig;
    xBig.uWidth = xBig.uHeight = 4096;
    xBig.uMips = 13;
    xBig.xPixelFormat = kxDXT1;
    DDSImage xOneMip = xBig;
    // Dropping must leave at least one mip, so this image stays at 4096 although the limit is
    // 1024.
    xOneMip.uMips = 1;
    DDSImage xCube = xBig;
    // 0x200 marks a cube map and 0xFC00 sets the bits of all six faces.
    xCube.uCaps2 = 0x200 | 0xFC00;
    DDSImage xArray = xBig;
    // A legacy header cannot give an array size, so the array case needs the extension.
    xArray.xPixelFormat = kxDX10;
    xArray.uDxgi = 71;  // BC1
    xArray.uArraySize = 2;
    DDSImage xVolume = xBig;
    // The depth flag is what makes this a volume. Header() leaves the depth itself at 0, so the
    // checks at the end look at the dimension of this image and not at its depth.
    xVolume.uFlags |= 0x800000;
    struct Case
    {
        char const* szWhy;
        DDSImage xImage;
        int iIndex;
        bool bStreamed;
        uint32_t uDetail, uSide, uMips, uSkip;
    };
    int const iRock = m_iRock, iHud = m_iHud;
    for (Case const& x : {
             // DXT1 stores a 4 x 4 block in 8 bytes, so the 4096 mip takes 1024 x 1024 x 8 =
             // 8,388,608 bytes and the 2048 mip a quarter of that, 2,097,152. Detail 2 drops both:
             // side 1024, 13 - 2 = 11 mips, and the skip is their sum. Detail 0 drops two more,
             // 524,288 and 131,072 bytes, and leaves 9 mips.
             Case{"4096 at detail 2", xBig, iRock, false, 2, 1024, 11, 8388608u + 2097152u},
             Case{"4096 at detail 0", xBig, iRock, false, 0, 256, 9, 8388608u + 2097152u + 524288u + 131072u},
             Case{"4096 at detail 9 (as 3)", xBig, iRock, false, 9, 2048, 12, 8388608u},
             Case{"one mip always stays", xOneMip, iRock, false, 2, 4096, 1, 0},
             Case{"cube map kept", xCube, iRock, false, 2, 4096, 13, 0},
             Case{"array kept", xArray, iRock, false, 2, 4096, 13, 0},
             Case{"volume kept", xVolume, iRock, false, 2, 4096, 13, 0},
             Case{"interface art kept", xBig, iHud, false, 2, 4096, 13, 0},
             Case{"unnamed kept", xBig, -1, false, 2, 4096, 13, 0},
             Case{"streamed: forced", xBig, iHud, true, 2, 1024, 11, 8388608u + 2097152u},
         })
    {
        SCOPED_TRACE(x.szWhy);
        Tolva_GraphicsOptions::s_xCurrentOptions.m_uTextureDetail = x.uDetail;
        Tolva_RUVO_SurfaceCreateInfo xInfo;
        // Starts at 1 so that the cases expecting 0 show that the parser wrote the value itself.
        uint32_t uSkip = 1;
        ASSERT_TRUE(Parse(x.xImage.Header(), x.iIndex, false, xInfo, uSkip, x.bStreamed));
        EXPECT_EQ(xInfo.m_uWidth, x.uSide);
        EXPECT_EQ(xInfo.m_uHeight, x.uSide);
        EXPECT_EQ(xInfo.m_uMipCount, x.uMips);
        EXPECT_EQ(uSkip, x.uSkip);
    }
    // The description's fixed fields, on the cube-map and volume images.
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    uint32_t uSkip = 0;
    ASSERT_TRUE(Parse(xCube.Header(), m_iRock, false, xInfo, uSkip));
    EXPECT_EQ(xInfo.m_uFaces, 6u);
    // A cube map counts as a 2D texture with six faces, while the volume below reports dimension
    // 3.
    EXPECT_EQ(xInfo.m_uDimension, 2u);
    EXPECT_EQ(xInfo.m_uCreationFlags, 0x01u);
    EXPECT_EQ(xInfo.m_uDepth, 1u);
    EXPECT_FALSE(xInfo.m_bViewportDependent);
    ASSERT_TRUE(Parse(xVolume.Header(), m_iRock, false, xInfo, uSkip));
    EXPECT_EQ(xInfo.m_uDimension, 3u);
    ASSERT_TRUE(Parse(xArray.Header(), m_iRock, false, xInfo, uSkip));
    EXPECT_EQ(xInfo.m_uArraySize, 2u);
}

// Without the switch the limit at detail 2 is 1024. With it, slot flags 0x2 or 0x4 halve the limit
// to 512, which costs one more mip (10 instead of 11). Both flags together (0x6) halve it once,
// not twice, and 0x1 has no influence.
TEST_F(Tolva_RUVO_TextureLoaderTest, HalfSizeSwitchHalvesTheLimitOfNormalAndSpecularTextures)
{
    DDSImage xBig;
    xBig.uWidth = xBig.uHeight = 4096;
    xBig.uMips = 13;
    xBig.xPixelFormat = kxDXT1;
    struct Case
    {
        char const* szCommandLine;
        unsigned int uFlags;   // texture-management flags of the slot
        uint32_t uSide, uMips;
    } const axCases[] = {
        {"", 0x2, 1024, 11},
        {"-HalfNormSpecTextureSizes", 0x0, 1024, 11},
        {"-HalfNormSpecTextureSizes", 0x1, 1024, 11},
        {"-HalfNormSpecTextureSizes", 0x2, 512, 10},
        {"-HalfNormSpecTextureSizes", 0x4, 512, 10},
        {"-HalfNormSpecTextureSizes", 0x6, 512, 10},
    };
    // The parser reads the flags from the slot, so the test changes them in place and puts the old
    // value back afterwards.
    Tolva_Texture_Management::Texture* const pxRock = Tolva_Texture_Management::GetTexture(m_iRock);
    ASSERT_NE(pxRock, nullptr);
    unsigned int const uSavedFlags = pxRock->m_uFlags;
    for (Case const& x : axCases)
    {
        SCOPED_TRACE(x.uFlags);
        Tolva_CommandLine::Shutdown();   // Initialise keeps a command line already split
        ASSERT_TRUE(Tolva_CommandLine::Initialise(x.szCommandLine));
        pxRock->m_uFlags = x.uFlags;
        Tolva_RUVO_SurfaceCreateInfo xInfo;
        uint32_t uSkip = 0;
        ASSERT_TRUE(Parse(xBig.Header(), m_iRock, false, xInfo, uSkip));
        EXPECT_EQ(xInfo.m_uWidth, x.uSide) << x.szCommandLine;
        EXPECT_EQ(xInfo.m_uMipCount, x.uMips) << x.szCommandLine;
        // An image without a slot has no flags to halve by.
        ASSERT_TRUE(Parse(xBig.Header(), -1, false, xInfo, uSkip, true));
        // Parsed as streamed because an unstreamed image without a slot would keep its full 4096.
        // This way the plain limit of 1024 shows, whether or not the switch is given.
        EXPECT_EQ(xInfo.m_uWidth, 1024u) << x.szCommandLine;
    }
    pxRock->m_uFlags = uSavedFlags;
    // The command line is global: left in place, the switch would halve limits in later tests.
    Tolva_CommandLine::Shutdown();
}

// The second number of a format is its numeric type. In these cases 1 is the plain form, 6 the
// sRGB form and 5 float. Asking for sRGB turns 1 into 6 and leaves 5 alone; the channel layout
// never changes.
TEST_F(Tolva_RUVO_TextureLoaderTest, SRGBPromotesOnlyPlainFormatsThatHaveAnSRGBForm)
{
    struct Case
    {
        PF xPixelFormat;
        uint32_t uDxgi;
        bool bSRGB;
        unsigned uChannel, uNumeric;
    };
    // Legacy headers may carry a Direct3D 9 format number in place of four characters; 111 is the
    // 16-bit float single-channel format.
    PF const kxR16F = {32, PF::kuFlagFourCC, 111, 0, 0, 0, 0, 0};
    PF const kxDXT5 = {32, PF::kuFlagFourCC, PF::MakeFourCC('D', 'X', 'T', '5'), 0, 0, 0, 0, 0};
    // The DXGI number matters for the kxDX10 cases alone: 98 is BC7 without sRGB and 2 is four
    // 32-bit floats. It is 0 in the others because Header() does not write it for them.
    for (Case const& x : {Case{kxDXT1, 0, true, 17, 6}, Case{kxDXT1, 0, false, 17, 1}, Case{kxRGBA, 0, true, 4, 6},
                          Case{kxDXT5, 0, true, 19, 6}, Case{kxDX10, 98, true, 24, 6},  // BC7
                          Case{kxDX10, 2, true, 14, 5},                                  // float stays
                          Case{kxR16F, 0, true, 8, 5}})
    {
        SCOPED_TRACE(testing::Message() << x.uChannel << " dxgi " << x.uDxgi);
        DDSImage xImage;
        xImage.xPixelFormat = x.xPixelFormat;
        xImage.uDxgi = x.uDxgi;
        Tolva_RUVO_SurfaceCreateInfo xInfo;
        uint32_t uSkip = 0;
        ASSERT_TRUE(Parse(xImage.Header(), m_iRock, x.bSRGB, xInfo, uSkip));
        EXPECT_EQ(xInfo.m_xFormat, Tolva_RUVO_Format::Make(x.uChannel, x.uNumeric));
    }
}

// Each case spoils one thing in a header that is otherwise valid, so a refusal can be put down to
// that one thing. The same bytes then go through CreateTextureFromBuffer, which must refuse them
// too.
TEST_F(Tolva_RUVO_TextureLoaderTest, BadHeadersAreRefusedWithAConsoleLine)
{
    // Applies one change to a default image and returns its header bytes.
    auto With = [](auto fnChange) {
        DDSImage xImage;
        fnChange(xImage);
        return xImage.Header();
    };
    struct Case
    {
        char const* szWhy;
        std::vector<uint8_t> xBytes;
    };
    std::vector<uint8_t> xCut = DDSImage{}.Header();
    // One byte less than the 128-byte header.
    xCut.resize(127);
    std::vector<uint8_t> xCutExtension = With([](DDSImage& r) { r.xPixelFormat = kxDX10; });
    // Ends exactly where the array size would begin (offset 140), 8 bytes before the end of the
    // extension.
    xCutExtension.resize(140);
    for (Case const& x : {
             // The wrong magic differs in its first byte, "EDS " for "DDS ". A side of 16385 is
             // one past the largest accepted, 16384. A 4 x 4 image has three mips at most (4, 2,
             // 1), so 4 is one too many. Extension dimension 4 means a 3D texture.
             Case{"bad magic", With([](DDSImage& r) { r.uMagic = 0x20534445; })},
             Case{"zero width", With([](DDSImage& r) { r.uWidth = 0; })},
             Case{"zero height", With([](DDSImage& r) { r.uHeight = 0; })},
             Case{"oversized side", With([](DDSImage& r) { r.uWidth = 16385; })},
             Case{"huge side", With([](DDSImage& r) { r.uHeight = 0xFFFFFFFF; })},
             Case{"too many mips", With([](DDSImage& r) { r.uMips = 4; })},
             Case{"unknown format", With([](DDSImage& r) { r.xPixelFormat = PF{}; })},
             Case{"array of 2049", With([](DDSImage& r) { r.xPixelFormat = kxDX10; r.uArraySize = 2049; })},
             Case{"array of 0", With([](DDSImage& r) { r.xPixelFormat = kxDX10; r.uArraySize = 0; })},
             Case{"extension not 2D", With([](DDSImage& r) { r.xPixelFormat = kxDX10; r.uDimension = 4; })},
             Case{"extension unknown format", With([](DDSImage& r) { r.xPixelFormat = kxDX10; r.uDxgi = 0; })},
             Case{"header cut", xCut},
             Case{"extension cut", xCutExtension},
         })
    {
        SCOPED_TRACE(x.szWhy);
        Tolva_RUVO_SurfaceCreateInfo xInfo;
        uint32_t uSkip = 0;
        EXPECT_FALSE(Parse(x.xBytes, m_iRock, false, xInfo, uSkip));
        // Counted before the buffer call below, which may write a line of its own for the same
        // header.
        EXPECT_EQ(CountLines(L"DDS image refused"), 1u);
        // Any non-zero value will do: the check after the call then proves that a refusal sets the
        // size to 0 and does not leave the caller's value standing.
        uint32_t uDeviceSize = 7;
        EXPECT_FALSE(Tolva_RUVO_TextureManager::CreateTextureFromBuffer(
            m_iRock, false, reinterpret_cast<char const*>(x.xBytes.data()), uint32_t(x.xBytes.size()), false,
            uDeviceSize));
        EXPECT_EQ(uDeviceSize, 0u);
        // The result is dropped on purpose. The call leaves no lines behind from this round, so
        // that the next round's count of exactly 1 covers its own Parse alone.
        CountLines(L"");
    }
    // 2048 slices are still allowed.
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    uint32_t uSkip = 0;
    EXPECT_TRUE(Parse(With([](DDSImage& r) { r.xPixelFormat = kxDX10; r.uArraySize = 2048; }), m_iRock, false, xInfo,
                      uSkip));
}

// At detail 0 the limit is 256, so a 512 image with three mips loses its top one and becomes a 256
// texture with two. The loader has to step over the dropped bytes, read the rest, and notice when
// data is missing in either part.
TEST_F(Tolva_RUVO_TextureLoaderTest, TexturesFromBuffersSkipDroppedMipsAndRefuseShortData)
{
    Tolva_GraphicsOptions::s_xCurrentOptions.m_uTextureDetail = 0;  // 256
    DDSImage xImage;
    xImage.uWidth = xImage.uHeight = 512;
    xImage.uMips = 3;
    std::vector<uint8_t> xBytes = xImage.Header();
    // In bytes: the dropped mip is 1,048,576, the two kept ones 262,144 + 65,536 = 327,680. A cut
    // of uRest + 1 therefore removes all kept mips and the last byte of the dropped one.
    size_t const uTop = 512u * 512u * 4u, uRest = 256u * 256u * 4u + 128u * 128u * 4u;
    xBytes.resize(xBytes.size() + uTop, 0xAA);
    xBytes.resize(xBytes.size() + uRest, 0x55);

    Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(xBytes.data()), unsigned(xBytes.size()));
    uint32_t uDeviceSize = 0;
    Tolva_RUVO_TextureManager::TexturePtr const pxTexture =
        Tolva_RUVO_TextureManager::CreateTextureFromStream(m_iRock, true, xStream, false, uDeviceSize);
    ASSERT_TRUE(pxTexture);
    EXPECT_NE(uDeviceSize, 0u);
    // Describes the texture as made, so it shows the size after dropping and not the 512 of the
    // header.
    Tolva_RUVO_TextureInfo const xInfo = Tolva_RUVO_TextureManager::GetTextureInfo(pxTexture.get());
    EXPECT_EQ(xInfo.m_uWidth, 256u);
    EXPECT_EQ(xInfo.m_uMipCount, 2u);
    EXPECT_TRUE(Tolva_RUVO_TextureManager::IsTextureSRGB(pxTexture.get()));
    EXPECT_EQ(xStream.GetBytesLeft(), 0u);  // the dropped mip skipped, the rest read

    // One byte short of the kept mips, or cut inside the dropped one.
    for (size_t uCut : {size_t(1), uRest + 1})
    {
        SCOPED_TRACE(uCut);
        EXPECT_FALSE(Tolva_RUVO_TextureManager::CreateTextureFromBuffer(
            m_iRock, false, reinterpret_cast<char const*>(xBytes.data()), uint32_t(xBytes.size() - uCut), false,
            uDeviceSize));
    }
    // A cube map's six faces are all read.
    DDSImage xCube;
    // The cube flag 0x200 and the six face bits 0xFC00 in one number.
    xCube.uCaps2 = 0xFE00;
    std::vector<uint8_t> xCubeBytes = xCube.Header();
    // One 4 x 4 RGBA face is 64 bytes, so six need 384.
    xCubeBytes.resize(xCubeBytes.size() + 6 * 64, 0x11);
    // The returned pointer is a temporary that lives to the end of the full expression, which
    // keeps the texture alive while it is queried.
    EXPECT_TRUE(Tolva_RUVO_TextureManager::IsTextureCubemap(
        Tolva_RUVO_TextureManager::CreateTextureFromBuffer(m_iRock, false,
                                                           reinterpret_cast<char const*>(xCubeBytes.data()),
                                                           uint32_t(xCubeBytes.size()), false, uDeviceSize)
            .get()));
    // Lacking one byte of the sixth face is enough for a refusal, which shows that all faces are
    // asked for.
    EXPECT_FALSE(Tolva_RUVO_TextureManager::CreateTextureFromBuffer(
        m_iRock, false, reinterpret_cast<char const*>(xCubeBytes.data()), uint32_t(xCubeBytes.size() - 1), false,
        uDeviceSize));
}

// All three sizes are exactly 2^32 bytes: 16384 x 16384 x 16, 4096 x 4096 x 16 x 16 slices, and
// 16384 x 16384 x 4 x 4 slices. The size sum has to be done in 64 bits, otherwise the need comes
// out as 0 and any buffer looks long enough.
TEST_F(Tolva_RUVO_TextureLoaderTest, ImageSizesPastFourGiBDoNotWrapIntoShortData)
{
    // Image sizes that are multiples of 4 GiB (0 in 32 bits) with a few bytes
    // of data: refused as short, never made from the bytes that are there.
    struct Case
    {
        char const* szWhy;
        uint32_t uSide, uDxgi, uArraySize;
    } const axCases[] = {
        {"16384 x 16384 RGBA32F, one slice", 16384, 2, 1},
        {"4096 x 4096 RGBA32F, 16 slices", 4096, 2, 16},
        {"16384 x 16384 RGBA8, 4 slices", 16384, 28, 4},
    };
    for (Case const& x : axCases)
    {
        SCOPED_TRACE(x.szWhy);
        DDSImage xImage;
        xImage.uWidth = xImage.uHeight = x.uSide;
        xImage.uMips = 1;
        xImage.xPixelFormat = kxDX10;
        xImage.uDxgi = x.uDxgi;
        xImage.uArraySize = x.uArraySize;
        std::vector<uint8_t> xBytes = xImage.Header();
        Tolva_RUVO_SurfaceCreateInfo xHeaderInfo;
        uint32_t uSkip = 0;
        ASSERT_TRUE(Parse(xBytes, -1, false, xHeaderInfo, uSkip));   // the header itself is sound
        // Some data must be present: 64 bytes would satisfy a need that had wrapped to 0, so a
        // refusal here proves that the full size was compared.
        xBytes.resize(xBytes.size() + 64, 0x5A);
        uint32_t uDeviceSize = 7;
        EXPECT_FALSE(Tolva_RUVO_TextureManager::CreateTextureFromBuffer(
            -1, false, reinterpret_cast<char const*>(xBytes.data()), uint32_t(xBytes.size()), false, uDeviceSize));
        EXPECT_EQ(uDeviceSize, 0u);
    }
}

// The size on the device follows from the header, so a plain file and its compressed form must
// give the same number. The compressed call also has to consume the whole frame, because the next
// resource starts right behind it.
TEST_F(Tolva_RUVO_TextureLoaderTest, DeviceSizeFromAPlainOrACompressedHeader)
{
    DDSImage xImage;
    xImage.uWidth = xImage.uHeight = 64;
    xImage.uMips = 7;
    xImage.xPixelFormat = kxDXT1;
    std::vector<uint8_t> xBytes = xImage.Header();
    // More than enough for the seven DXT1 mips, which take 2048 + 512 + 128 + 32 + 8 + 8 + 8 =
    // 2744 bytes.
    xBytes.resize(xBytes.size() + 4096, 0x33);
    Tolva_Chunk_Memory_Stream xPlain(static_cast<void const*>(xBytes.data()), unsigned(xBytes.size()));
    uint32_t uPlain = 0;
    // Leaving out the last argument marks the stream as uncompressed; further down it carries the
    // length of the compressed frame.
    Tolva_RUVO_TextureManager::CalculateTextureSizeOnDevice(m_iRock, false, xPlain, false, uPlain);
    EXPECT_NE(uPlain, 0u);

    std::vector<uint8_t> xFrame(ZSTD_compressBound(xBytes.size()));
    // The buffer is first given the worst-case size, then cut to the length zstd reports, so
    // xFrame.size() is the exact frame length.
    xFrame.resize(ZSTD_compress(xFrame.data(), xFrame.size(), xBytes.data(), xBytes.size(), 3));
    std::vector<uint8_t> xFile = xFrame;
    xFile.push_back(0xEE);  // the next resource
    Tolva_Chunk_Memory_Stream xCompressed(static_cast<void const*>(xFile.data()), unsigned(xFile.size()));
    uint32_t uCompressed = 0;
    Tolva_RUVO_TextureManager::CalculateTextureSizeOnDevice(m_iRock, false, xCompressed, false, uCompressed,
                                                            uint32_t(xFrame.size()));
    EXPECT_EQ(uCompressed, uPlain);
    EXPECT_EQ(xCompressed.GetBytesLeft(), 1u);

    // A damaged frame, and a frame said to be longer than the file.
    std::vector<uint8_t> xDamaged = xFrame;
    // Inverting the first byte breaks the number by which zstd recognises a frame.
    xDamaged[0] ^= 0xFF;  // no frame magic
    // The second size claims 100 bytes more than the stream holds, so the length itself is already
    // impossible before any decoding.
    for (uint32_t uSize : {uint32_t(xDamaged.size()), uint32_t(xDamaged.size() + 100)})
    {
        Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(xDamaged.data()), unsigned(xDamaged.size()));
        // A failure must overwrite this with 0.
        uint32_t uSizeOnDevice = 9;
        Tolva_RUVO_TextureManager::CalculateTextureSizeOnDevice(m_iRock, false, xStream, false, uSizeOnDevice, uSize);
        EXPECT_EQ(uSizeOnDevice, 0u) << uSize;
    }
}

// An 8 x 8 RGBA image with its data, and what follows it in a resource file.
std::vector<uint8_t> SmallImage()
{
    DDSImage xImage;
    xImage.uWidth = xImage.uHeight = 8;
    std::vector<uint8_t> xBytes = xImage.Header();
    // 256 bytes of data make the whole image 384 bytes long.
    xBytes.resize(xBytes.size() + 8 * 8 * 4, 0x42);
    return xBytes;
}

// Compresses the bytes followed by uTrailingZeros zeros into one frame. It feeds zstd in pieces,
// so that a frame of hundreds of MiB can be made without ever holding its content in memory.
std::vector<uint8_t> Compress(std::vector<uint8_t> const& xBytes, size_t uTrailingZeros)
{
    ZSTD_CCtx* const pxContext = ZSTD_createCCtx();
    // Makes zstd record the content size in the frame header, where a loader can read it before
    // decoding. It has to be set before the first compress call and must equal the total fed in,
    // or zstd reports an error at the end.
    ZSTD_CCtx_setPledgedSrcSize(pxContext, xBytes.size() + uTrailingZeros);
    // Long runs of zeros shrink to far less than 1/1024, so that share plus 4096 bytes is ample:
    // 300 MiB of zeros adds 300 KiB of room. The loops below rely on the room, since they go on
    // until zstd has taken and written everything.
    std::vector<uint8_t> xFrame(ZSTD_compressBound(xBytes.size()) + (uTrailingZeros >> 10) + 4096);
    ZSTD_outBuffer xOut = {xFrame.data(), xFrame.size(), 0};
    ZSTD_inBuffer xIn = {xBytes.data(), xBytes.size(), 0};
    // With ZSTD_e_continue zstd may keep input in its own buffers, so xOut need not grow until the
    // frame is ended. xOut.pos carries on from call to call.
    ZSTD_compressStream2(pxContext, &xOut, &xIn, ZSTD_e_continue);
    std::vector<uint8_t> const xZeros(1u << 20, 0);
    for (size_t uDone = 0; uDone < uTrailingZeros; uDone += xZeros.size())
    {
        // The last piece may be shorter than 1 MiB, so that the total matches the pledged size
        // exactly.
        ZSTD_inBuffer xZeroIn = {xZeros.data(), std::min(xZeros.size(), uTrailingZeros - uDone), 0};
        while (xZeroIn.pos < xZeroIn.size)
            ZSTD_compressStream2(pxContext, &xOut, &xZeroIn, ZSTD_e_continue);
    }
    ZSTD_inBuffer xEnd = {nullptr, 0, 0};
    // Returns how much is still waiting to be written; 0 means that the frame is complete.
    while (ZSTD_compressStream2(pxContext, &xOut, &xEnd, ZSTD_e_end) != 0)
    {
    }
    ZSTD_freeCCtx(pxContext);
    xFrame.resize(xOut.pos);
    return xFrame;
}

// A resource takes its recorded size from the stream, no matter how much of it the image uses. The
// load type picks one of two tables, resident or streamed, and a slot can hold an entry in both at
// once.
TEST_F(Tolva_RUVO_TextureLoaderTest, ResourcesLeaveTheStreamAfterTheirRecordedSizeAndFillTheChosenTable)
{
    std::vector<uint8_t> xFile = SmallImage();
    uint32_t const uImage = uint32_t(xFile.size());
    xFile.resize(xFile.size() + 10, 0);  // the recorded size runs 10 bytes past the image
    xFile.push_back(0xEE);
    Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(xFile.data()), unsigned(xFile.size()));
    uint32_t uDeviceSize = 0;
    // The recorded size is 384 + 10 = 394 bytes in a stream of 395, so exactly the marker byte
    // must be left. The flags value 0x2 is what makes this texture sRGB, as checked below.
    std::shared_ptr<Tolva_RUVO_Resource_Texture> const pxResident = Tolva_RUVO_LoadTextureFromResource(
        xStream, uImage + 10, m_iRock, 0x2, TextureLoadType::Resident, uDeviceSize, false);
    ASSERT_TRUE(pxResident);
    EXPECT_NE(uDeviceSize, 0u);
    EXPECT_TRUE(Tolva_RUVO_TextureManager::IsTextureSRGB(pxResident.get()));
    EXPECT_EQ(xStream.GetBytesLeft(), 1u);
    EXPECT_EQ(Tolva_RUVO::GetRawTextureIndex(m_iRock, false), pxResident);
    // The last argument selects the table: false is the resident one, true the streamed one.
    // Loading into one must not touch the other.
    EXPECT_FALSE(Tolva_RUVO::GetRawTextureIndex(m_iRock, true));

    // Compressed, streamed: the frame's whole size is consumed.
    std::vector<uint8_t> xFrame = Compress(SmallImage(), 0);
    xFrame.push_back(0xEE);
    Tolva_Chunk_Memory_Stream xCompressed(static_cast<void const*>(xFrame.data()), unsigned(xFrame.size()));
    // The size passed is that of the frame without the marker byte, and the final argument says
    // that the data is compressed.
    std::shared_ptr<Tolva_RUVO_Resource_Texture> const pxStreamed = Tolva_RUVO_LoadTextureFromResource(
        xCompressed, uint32_t(xFrame.size() - 1), m_iRock, 0, TextureLoadType::Streamed, uDeviceSize, true);
    ASSERT_TRUE(pxStreamed);
    EXPECT_EQ(xCompressed.GetBytesLeft(), 1u);
    EXPECT_EQ(Tolva_RUVO::GetRawTextureIndex(m_iRock, true), pxStreamed);
    EXPECT_EQ(Tolva_RUVO_TextureManager::GetTextureInfo(pxStreamed.get()).m_uWidth, 8u);

    // Destroying clears the entry; an entry holding the blank placeholder stays.
    Tolva_RUVO_DestroyTexture(m_iRock, true);
    EXPECT_FALSE(Tolva_RUVO::GetRawTextureIndex(m_iRock, true));
    // The slot's resident texture must survive the destruction of its streamed one.
    EXPECT_EQ(Tolva_RUVO::GetRawTextureIndex(m_iRock, false), pxResident);
    // The placeholder is a shared static texture that many slots could point to, so destroying a
    // slot's texture must not clear it away.
    Tolva_RUVO::SetTextureIndex(m_iRock, Tolva_RUVO_TextureManager::s_uBlankTextureIndex, false);
    Tolva_RUVO_DestroyTexture(m_iRock, false);
    EXPECT_EQ(Tolva_RUVO::GetRawTextureIndex(m_iRock, false), Tolva_RUVO_TextureManager::s_uBlankTextureIndex);
}

// An image needing more than its resource holds is refused, plain as
// compressed, and the stream stands right after the resource either way;
// the bytes that follow (the next record) are never read into the image.
TEST_F(Tolva_RUVO_TextureLoaderTest, ImagesNeedingMoreThanTheirResourceAreRefusedAndLeaveTheStreamAfterIt)
{
    DDSImage xExtended;
    xExtended.xPixelFormat = kxDX10;
    std::vector<uint8_t> xExtendedImage = xExtended.Header();
    // 148 bytes of header and 64 of data, 212 in all.
    xExtendedImage.resize(xExtendedImage.size() + 4 * 4 * 4, 0x42);
    struct Case
    {
        char const* szName;
        std::vector<uint8_t> xImage;
        uint32_t uCut; // bytes of the image missing from its resource
    };
    // The cuts are worked out from what should remain: 384 - 125 leaves 125 of the 128 header
    // bytes, and 212 - 140 leaves an extension without its array size. Cutting the full 384 bytes
    // leaves nothing. The whole image serves as the control that must load.
    Case const axCases[] = {
        {"whole", SmallImage(), 0},
        {"header cut 3 bytes short", SmallImage(), uint32_t(SmallImage().size() - 125)},
        {"extended header cut short", xExtendedImage, uint32_t(xExtendedImage.size() - 140)},
        {"data one byte short", SmallImage(), 1},
        {"empty", SmallImage(), uint32_t(SmallImage().size())},
    };
    // Stands for the next record. If the loader filled missing image bytes from it, fewer than 8
    // bytes would be left.
    std::vector<uint8_t> const xNext(8, 0xEE);
    for (Case const& xCase : axCases)
    {
        for (bool bCompressed : {false, true})
        {
            SCOPED_TRACE(std::string(xCase.szName) + (bCompressed ? ", compressed" : ", plain"));
            // The cut is made before compressing, so the compressed variant is an intact frame
            // with too little content. For the empty case that is still a frame of some bytes,
            // whereas the plain resource has size 0.
            std::vector<uint8_t> xResource(xCase.xImage.begin(), xCase.xImage.end() - xCase.uCut);
            if (bCompressed)
                xResource = Compress(xResource, 0);
            std::vector<uint8_t> xFile = xResource;
            xFile.insert(xFile.end(), xNext.begin(), xNext.end());
            Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(xFile.data()), unsigned(xFile.size()));
            uint32_t uDeviceSize = 1;
            std::shared_ptr<Tolva_RUVO_Resource_Texture> const pxTexture = Tolva_RUVO_LoadTextureFromResource(
                xStream, uint32_t(xResource.size()), m_iHud, 0, TextureLoadType::Resident, uDeviceSize, bCompressed);
            // Comparing two truth values covers both outcomes in one line: the uncut image must
            // give a texture, the cut ones must not.
            EXPECT_EQ(xCase.uCut == 0, pxTexture != nullptr);
            EXPECT_EQ(xCase.uCut == 0, uDeviceSize != 0);
            EXPECT_EQ(xStream.GetBytesLeft(), xNext.size());
        }
    }
}

// A texture that fails for want of data takes no device memory.
TEST_F(Tolva_RUVO_TextureLoaderTest, ATextureWhoseDataEndsEarlyHasNoDeviceSize)
{
    std::vector<uint8_t> const xImage = SmallImage();
    // 1 drops the last data byte, 100 part of the data, and 256 all of it, which leaves just the
    // 128-byte header.
    for (uint32_t uShort : {1u, 100u, 256u})
    {
        SCOPED_TRACE(uShort);
        uint32_t uDeviceSize = 1;
        EXPECT_FALSE(Tolva_RUVO_TextureManager::CreateTextureFromBuffer(
            m_iRock, false, reinterpret_cast<char const*>(xImage.data()), uint32_t(xImage.size() - uShort), false,
            uDeviceSize));
        EXPECT_EQ(uDeviceSize, 0u);
    }
}

// The decoder must size its work by the image header and not by the content size that the frame
// states. Frames that cannot supply the image are refused and leave the slot's entry empty.
TEST_F(Tolva_RUVO_TextureLoaderTest, CompressedResourcesDecodeOnlyWhatTheirHeaderNeeds)
{
    // The frame says 300 MiB, the image needs 404 bytes: the texture is made
    // from what the header needs (a buffer of the frame's size would pass the
    // decoded-image limit).
    std::vector<uint8_t> const xFrame = Compress(SmallImage(), 300u << 20);
    // Makes sure that the frame really states its large size: 300 MiB of zeros plus the 384 bytes
    // of the image, hence greater and not equal.
    ASSERT_GT(ZSTD_getFrameContentSize(xFrame.data(), xFrame.size()), 300ull << 20);
    Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(xFrame.data()), unsigned(xFrame.size()));
    uint32_t uDeviceSize = 0;
    EXPECT_TRUE(Tolva_RUVO_LoadTextureFromResource(xStream, uint32_t(xFrame.size()), m_iRock, 0,
                                                   TextureLoadType::Resident, uDeviceSize, true));

    // A frame whose image ends early, a damaged frame, a size past the file.
    std::vector<uint8_t> xImage = SmallImage();
    xImage.resize(xImage.size() - 1);
    std::vector<uint8_t> const xShort = Compress(xImage, 0);
    std::vector<uint8_t> xDamaged = Compress(SmallImage(), 0);
    xDamaged[0] ^= 0xFF;
    struct Case
    {
        char const* szWhy;
        std::vector<uint8_t> const* pxBytes;
        uint32_t uSize;
    };
    // The last case claims one byte more than the stream holds.
    for (Case const& x : {Case{"image short", &xShort, uint32_t(xShort.size())},
                          Case{"damaged", &xDamaged, uint32_t(xDamaged.size())},
                          Case{"past the file", &xShort, uint32_t(xShort.size() + 1)}})
    {
        SCOPED_TRACE(x.szWhy);
        Tolva_Chunk_Memory_Stream xBad(static_cast<void const*>(x.pxBytes->data()), unsigned(x.pxBytes->size()));
        uDeviceSize = 5;
        // Uses the interface slot because the rock slot already has a texture from the first part,
        // which would hide an entry wrongly set by a failed load.
        EXPECT_FALSE(Tolva_RUVO_LoadTextureFromResource(xBad, x.uSize, m_iHud, 0, TextureLoadType::Resident,
                                                        uDeviceSize, true));
        EXPECT_EQ(uDeviceSize, 0u);
        EXPECT_FALSE(Tolva_RUVO::GetRawTextureIndex(m_iHud, false));
    }
}

// The streaming record of a texture in its own file,
// "streaming_textures/a/a1b2c3d4_00000010.tlx".
Tolva_Streaming_Texture OwnFileRecord(uint32_t uSize, int iIndex)
{
    Tolva_Streaming_Texture x;
    // The two words form the file name in hexadecimal, eight digits each, and the first digit of
    // the hash names the folder.
    x.m_uNameHash = 0xA1B2C3D4;
    x.m_uSecondWord = 0x10;
    // Not an index into the registered files but a marker that the texture has a file to itself.
    // The offset is therefore left at its default.
    x.m_uFileIndex = Tolva_Streaming_Texture::kuOwnFile;
    x.m_uSize = uSize;
    x.m_iTextureIndex = iIndex;
    return x;
}

// Follows records through loading, unloading, failure, size queries, a change of budget and the
// end of streaming. Platform_StreamTexture reports through the record it is given: LOADED with a
// device size, FAILED with size 0, or no change at all if there is no file to read.
TEST_F(Tolva_RUVO_TextureLoaderTest, StreamedTexturesComeFromTheOpenFilesOrAFileOfTheirOwn)
{
    char szName[260];
    Tolva_Texture_Streaming_System::GetOwnFileName(0xA1B2C3D4, 0x10, szName);
    EXPECT_STREQ(szName, "streaming_textures\\a\\a1b2c3d4_00000010.tlx");

    Tolva_TestContentRoots xRoots;
    std::vector<unsigned char> xOwn = SmallImage();
    xRoots.WriteBundleFile("streaming_textures/a/a1b2c3d4_00000010.tlx", xOwn);
    // The filler makes the offset count: reading from the start of the file would find 0xCD bytes
    // instead of a DDS header.
    std::vector<unsigned char> xShared(100, 0xCD);  // the image at offset 100, then a bad one
    std::vector<uint8_t> const xImage = SmallImage();
    xShared.insert(xShared.end(), xImage.begin(), xImage.end());
    uint32_t const uBadOffset = uint32_t(xShared.size());
    // 200 zero bytes are longer than a header but have no magic, so the record is readable and its
    // content is bad.
    xShared.resize(xShared.size() + 200, 0);
    xRoots.WriteBundleFile("shared.tlx", xShared);
    // Has to happen before Platform_StartStreaming, which opens the registered files. As the one
    // file registered here it is reached as index 0.
    Tolva_Texture_Management::RegisterStreamingFile("streaming\\shared.tlx");
    ASSERT_TRUE(Tolva_Texture_Streaming_System::Platform_StartStreaming());
    EXPECT_FALSE(Tolva_Texture_Streaming_System::Platform_StartStreaming());  // already open

    Tolva_Streaming_Texture xOwnRecord = OwnFileRecord(uint32_t(xOwn.size()), m_iRock);
    Tolva_Texture_Streaming_System::Platform_StreamTexture(xOwnRecord);
    EXPECT_EQ(xOwnRecord.m_uState, uint32_t(Tolva_Streaming_Texture::STATE_LOADED));
    EXPECT_NE(xOwnRecord.m_uDeviceSize, 0u);
    EXPECT_TRUE(Tolva_RUVO::GetRawTextureIndex(m_iRock, true));

    Tolva_Streaming_Texture xShared0;
    xShared0.m_uFileIndex = 0;
    xShared0.m_uOffset = 100;
    xShared0.m_uSize = uint32_t(xImage.size());
    xShared0.m_iTextureIndex = m_iHud;
    Tolva_Texture_Streaming_System::Platform_StreamTexture(xShared0);
    EXPECT_EQ(xShared0.m_uState, uint32_t(Tolva_Streaming_Texture::STATE_LOADED));
    EXPECT_TRUE(Tolva_RUVO::GetRawTextureIndex(m_iHud, true));
    // Clears the slot's entry in the streamed table. The record xShared0 is not passed in, so its
    // state still says LOADED, which the copies made below inherit.
    Tolva_Texture_Streaming_System::Platform_UnloadTexture(uint32_t(m_iHud));
    EXPECT_FALSE(Tolva_RUVO::GetRawTextureIndex(m_iHud, true));

    Tolva_Streaming_Texture xBad = xShared0;
    xBad.m_uOffset = uBadOffset;
    // A made-up size, so that the 0 checked below must come from the failure itself.
    xBad.m_uDeviceSize = 3;
    Tolva_Texture_Streaming_System::Platform_StreamTexture(xBad);
    EXPECT_EQ(xBad.m_uState, uint32_t(Tolva_Streaming_Texture::STATE_FAILED));
    EXPECT_EQ(xBad.m_uDeviceSize, 0u);

    // No such file index, no such own file: nothing changes.
    for (uint32_t uFileIndex : {1u, Tolva_Streaming_Texture::kuOwnFile})
    {
        // Index 1 is one past the single registered file, and no file exists for the changed name
        // hash. The state must be set back first, as the copy starts out as LOADED.
        Tolva_Streaming_Texture xMissing = xShared0;
        xMissing.m_uFileIndex = uFileIndex;
        xMissing.m_uNameHash = 0x12345678;
        xMissing.m_uState = Tolva_Streaming_Texture::STATE_NOT_LOADED;
        Tolva_Texture_Streaming_System::Platform_StreamTexture(xMissing);
        EXPECT_EQ(xMissing.m_uState, uint32_t(Tolva_Streaming_Texture::STATE_NOT_LOADED)) << uFileIndex;
    }
    // Device sizes from the headers alone; a bad header gives 0.
    uint32_t uSize = 0;
    Tolva_Texture_Streaming_System::Platform_CalculateTextureSizeOnDevice(xOwnRecord, uSize);
    // The size worked out from the header has to equal the one recorded by the real load.
    EXPECT_EQ(uSize, xOwnRecord.m_uDeviceSize);
    uSize = 1;
    Tolva_Texture_Streaming_System::Platform_CalculateTextureSizeOnDevice(xBad, uSize);
    EXPECT_EQ(uSize, 0u);

    // A new budget drops every loaded streamed texture.
    Tolva_Texture_Streaming_SystemTestAccess::AddRecord(xOwnRecord);
    // The order of the two calls gives the indices used below: 0 is the loaded record, 1 the
    // failed one.
    Tolva_Texture_Streaming_SystemTestAccess::AddRecord(xBad);
    Tolva_Texture_Streaming_System::Platform_ChangeMaximumTextureMemoryAllowable(1u << 20);
    EXPECT_EQ(Tolva_Texture_Streaming_System::GetMaximumTextureMemoryAllowable(), 1u << 20);
    // Copies are taken so that the records can be checked after Test_Reset has run.
    Tolva_Streaming_Texture const axRecords[2] = {*Tolva_Texture_Streaming_System::GetStreamingTexture(0),
                                                  *Tolva_Texture_Streaming_System::GetStreamingTexture(1)};
    Tolva_Texture_Streaming_System::Test_Reset();
    EXPECT_EQ(axRecords[0].m_uState, uint32_t(Tolva_Streaming_Texture::STATE_NOT_LOADED));
    EXPECT_EQ(axRecords[0].m_uDeviceSize, 0u);
    EXPECT_FALSE(axRecords[0].m_bDeviceSizeKnown);
    // Nothing was loaded for this record, so the new budget leaves it FAILED and does not offer it
    // for loading again.
    EXPECT_EQ(axRecords[1].m_uState, uint32_t(Tolva_Streaming_Texture::STATE_FAILED));
    EXPECT_FALSE(Tolva_RUVO::GetRawTextureIndex(m_iRock, true));

    Tolva_Texture_Streaming_System::Platform_EndStreaming();
    Tolva_Streaming_Texture xClosed = xShared0;
    xClosed.m_uState = Tolva_Streaming_Texture::STATE_NOT_LOADED;
    // With streaming ended the request is ignored, even though the same record could be loaded
    // earlier from the shared file.
    Tolva_Texture_Streaming_System::Platform_StreamTexture(xClosed);
    EXPECT_EQ(xClosed.m_uState, uint32_t(Tolva_Streaming_Texture::STATE_NOT_LOADED));
}

// A forced reload replaces the streamed texture at once, but the one it
// replaces lives on for three streaming updates (frames may still use it).
// A record thrown out by unload-all is loaded again by a forced load.
TEST_F(Tolva_RUVO_TextureLoaderTest, ForcedReloadsKeepTheOldTextureForThreeUpdates)
{
    using TS = Tolva_Texture_Streaming_System;
    Tolva_TestContentRoots xRoots;
    std::vector<unsigned char> const xImage = SmallImage();
    xRoots.WriteBundleFile("streaming_textures/a/a1b2c3d4_00000010.tlx", xImage);
    // The record must get index 0, because GetStreamingTexture(0) is used further down.
    ASSERT_EQ(Tolva_Texture_Streaming_SystemTestAccess::AddRecord(OwnFileRecord(uint32_t(xImage.size()), m_iRock)), 0u);

    // The second argument asks for a reload even if the texture is loaded already; false just
    // makes sure that it is there.
    ASSERT_TRUE(TS::ForceTextureLoad(m_iRock, false));
    // A weak pointer, so that the test itself does not keep the texture alive and use_count()
    // shows the other holders alone.
    std::weak_ptr<Tolva_RUVO_Resource_Texture> const pxFirst = Tolva_RUVO::GetRawTextureIndex(m_iRock, true);
    ASSERT_FALSE(pxFirst.expired());
    EXPECT_TRUE(TS::ForceTextureLoad(m_iRock, false));  // loaded: stays as it is
    EXPECT_EQ(Tolva_RUVO::GetRawTextureIndex(m_iRock, true), pxFirst.lock());

    ASSERT_TRUE(TS::ForceTextureLoad(m_iRock, true));
    EXPECT_NE(Tolva_RUVO::GetRawTextureIndex(m_iRock, true), pxFirst.lock());
    // The renderer may hold it too until its uploads are done; the
    // streaming system's own hold ends with the third update.
    long const iHolders = pxFirst.use_count();
    ASSERT_GT(iHolders, 0);
    // The count is compared before each update, so it is seen unchanged after 0, 1 and 2 updates.
    // The drop by one is then expected after the third.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(pxFirst.use_count(), iHolders) << "update " << i;
        // One streaming update is this pair of calls, in this order.
        TS::Update();
        TS::FinishUpdate();
    }
    EXPECT_EQ(pxFirst.use_count(), iHolders - 1);

    // Unloading takes several stages. The record is caught here in its first one, and the load
    // that follows has to cancel the unload as well as make the texture available.
    TS::Test_UnloadAll();
    EXPECT_EQ(TS::GetTextureStatus(m_iRock), uint32_t(Tolva_Streaming_Texture::STATE_UNLOADING_FIRST));
    EXPECT_TRUE(TS::ForceTextureLoad(m_iRock, false));
    EXPECT_FALSE(TS::GetStreamingTexture(0)->m_bUnloadForced);
    EXPECT_TRUE(TS::IsTextureLoaded(m_iRock));
    EXPECT_TRUE(Tolva_RUVO::GetRawTextureIndex(m_iRock, true));
    Tolva_Texture_Streaming_System::Test_Reset();
}
// Archives' texture data: a slot not loaded yet gets its resident texture
// (once), bad data marks the slot failed, and the file always goes on right
// after the data, also when an image asks for more than the data holds.
TEST_F(Tolva_RUVO_TextureLoaderTest, ResourceFileTexturesBecomeResidentOnceAndGoWithTheirSlot)
{
    using TM = Tolva_Texture_Management;
    std::vector<uint8_t> const xGood = SmallImage();
    DDSImage xLarge;
    xLarge.uWidth = xLarge.uHeight = 64;
    std::vector<uint8_t> xShort = xLarge.Header();
    // 128 + 16 = 144 bytes: a complete header, but 64 x 64 x 4 bytes of data are wanted.
    xShort.resize(xShort.size() + 16, 0x42);   // 16 of the 16,384 bytes the header asks for
    // Too short even for a header.
    std::vector<uint8_t> const xBad(12, 0x33);
    struct Piece
    {
        char const* szName;
        std::vector<uint8_t> const* pxData;
        // The value expected for a loaded slot is the same 3 that is given to SetTextureResetGroup
        // and Reset below.
        int iLoaded;          // the slot's state afterwards
        bool bResident;       // a texture in the resident table
    };
    Piece const axPieces[] = {
        {"textures\\stone.dds", &xGood, 3, true},
        {"textures\\stone.dds", &xBad, 3, true},     // loaded already: skipped
        {"textures\\bad.dds", &xBad, TM::kiLoadFailed, false},
        {"textures\\short.dds", &xShort, TM::kiLoadFailed, false},
    };
    // The pieces lie end to end without gaps, 384 + 12 + 12 + 144 = 552 bytes, so one wrong file
    // position would spoil all the loads after it. The marker byte comes last.
    std::vector<uint8_t> xFile;
    for (Piece const& x : axPieces)
        xFile.insert(xFile.end(), x.pxData->begin(), x.pxData->end());
    xFile.push_back(0xEE);
    Tolva_TestContentRoots const xRoots;
    xRoots.WriteBundleFile("textures.bin", std::vector<unsigned char>(xFile.begin(), xFile.end()));
    int const iHandle = Tolva_FileAccess::Open("textures.bin");
    ASSERT_GE(iHandle, 0);
    // Set before loading, so that the slots made by the loads belong to group 3 and Reset(3) can
    // release them.
    TM::SetTextureResetGroup(3);
    unsigned int uExpected = 0;
    Tolva_RUVO::TexturePtr pxStone;
    for (Piece const& x : axPieces)
    {
        // The result is true for bad data as well: the failure shows in the slot's load state, not
        // in the return value.
        EXPECT_TRUE(TM::LoadTextureFromResourceFile(iHandle, unsigned(x.pxData->size()), x.szName, 0, 0, false));
        uExpected += unsigned(x.pxData->size());
        EXPECT_EQ(Tolva_FileAccess::GetFilePosition(iHandle), uExpected) << x.szName;
        // Adding 9 steps over "textures\\" (eight letters and one backslash), so the slot is
        // looked up by the bare name, and the extension does not count.
        int const iSlot = TM::FindTexture(Tolva_GetHashID_IgnoreExtension(x.szName + 9));
        EXPECT_EQ(TM::GetLoaded(iSlot), x.iLoaded) << x.szName;
        Tolva_RUVO::TexturePtr const pxEntry = Tolva_RUVO::GetRawTextureIndex(iSlot, false);
        EXPECT_EQ(pxEntry != nullptr, x.bResident) << x.szName;
        if (!pxStone)
        {
            // The first piece is a good one, so this keeps the first stone texture. The second
            // piece has to find that same object still in the table.
            pxStone = pxEntry;
        }
        else if (x.bResident)
        {
            EXPECT_EQ(pxEntry, pxStone) << "the second copy changes nothing";
        }
    }
    unsigned char ucEnd = 0;
    EXPECT_TRUE(Tolva_FileAccess::ReadData(iHandle, &ucEnd, 1));
    EXPECT_EQ(ucEnd, 0xEE);
    Tolva_FileAccess::Close(iHandle);
    // One line for the bad and one for the short image. The second copy of the stone is skipped
    // without a line although its data is bad.
    EXPECT_EQ(CountLines(L"not loaded"), 2u);

    int const iStone = TM::FindTexture(Tolva_GetHashID_IgnoreExtension("stone.dds"));
    int const iBad = TM::FindTexture(Tolva_GetHashID_IgnoreExtension("bad.dds"));
    EXPECT_FALSE(TM::Platform_IsTextureCubemap(iStone));
    // An owner-supplied image and a failed slot keep their entries.
    Tolva_RUVO::SetTextureIndex(iBad, pxStone, false);
    // The slot's state is "failed", so the entry set by hand just above is not the slot's own and
    // must stay.
    TM::Platform_DestroyTexture(iBad);
    EXPECT_EQ(Tolva_RUVO::GetRawTextureIndex(iBad, false), pxStone);
    TM::SetLoaded(iBad, TM::kiLoadOwned);
    // For an owner-supplied image a reload resets the state to 0 but leaves the entry in place.
    TM::ReloadTexture(iBad);
    EXPECT_EQ(Tolva_RUVO::GetRawTextureIndex(iBad, false), pxStone);
    EXPECT_EQ(TM::GetLoaded(iBad), 0);
    // A reload drops the texture and lets the next copy load again.
    TM::ReloadTexture(-1);
    TM::ReloadTexture(iStone);
    EXPECT_FALSE(Tolva_RUVO::GetRawTextureIndex(iStone, false));
    EXPECT_EQ(TM::GetLoaded(iStone), 0);
    // The group's release empties its slots and destroys their textures.
    Tolva_RUVO::SetTextureIndex(iStone, pxStone, false);
    // The reload above emptied the slot, so entry and state are put back by hand to give the
    // release something to destroy.
    TM::SetLoaded(iStone, 3);
    TM::Reset(3);
    EXPECT_FALSE(Tolva_RUVO::GetRawTextureIndex(iStone, false));
    // The load state of this slot is 0 by now, yet its entry has to go with the group too.
    EXPECT_FALSE(Tolva_RUVO::GetRawTextureIndex(iBad, false));
    // A hash of 0 is how an emptied slot is recognised here.
    EXPECT_EQ(TM::GetTexture(iStone)->m_uHash, 0u);
    // The current group outlives this test's slots, so it is set back for whatever is registered
    // next.
    TM::SetTextureResetGroup(0);
}
}  // namespace Tolva_RUVO_TextureLoader_Test
