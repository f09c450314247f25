// The GPU side of materials over the renderer core and the stand-in device:
// constant blocks byte for byte, material-texture lines, and the binding
// set-ups as the stand-in encoder receives them.
#include "Tolva/Apple/MTL/Tolva_RUVO_MaterialResponse_System.h"

#include "Tests/Tolva/Independent/Rendering/Tolva_Texture_Streaming_SystemTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_MaterialConstants.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_MaterialProperties.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Texture.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ResourceFile.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/Core/Maths/Tolva_SphericalHarmonics.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_TextureLoader.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_TextureManager.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Rendering/Tolva_Fog.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_TextureLineManager.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"

namespace Tolva_RUVO_MaterialResponse_System_Test
{
using System = Tolva_RUVO_MaterialResponse_System;

// Copies the value out byte by byte, so a test can read any type at any byte offset of a constants
// struct without alignment or aliasing trouble. There is no bounds check: uOffset plus sizeof(T)
// must stay inside the block.
template <class T>
T At(void const* pBlock, size_t uOffset)
{
    T x;
    std::memcpy(&x, static_cast<unsigned char const*>(pBlock) + uOffset, sizeof x);
    return x;
}

// The renderer core on a device of the test's own with the material side up,
// command buffers recording into a render pass, and textures in index slots
// 100 + slot for a material's slots.
class Tolva_RUVO_MaterialResponseTest : public mtl_TestSupport::DeviceFixture
{
protected:
    // The fixture fills the 26 indices from here: 100 to 112 serve a first material's thirteen
    // slots and 113 to 125 a second one's. Tests build their expected textures from the same sum,
    // so slot 9 of the second material is 100 + 13 + 9 = 122.
    static constexpr int kiFirstIndex = 100;

    // Brings the layers up from the bottom: device, view, swap chain, renderer core, then the
    // material system. Textures are created last because they need the renderer core. TearDown
    // undoes these steps roughly in reverse.
    void SetUp() override
    {
        DeviceFixture::SetUp();
        m_pxView = MTK::View::create({{0, 0}, {64, 32}}, m_pxDevice->GetMTLDevice());
        m_pxDevice->GetSwapChain()->UseView(m_pxView);
        Tolva_RUVO::Initialise();
        System::Initialise();
        // The switch is static state and several tests turn it off, so each test starts from a
        // known setting.
        System::SetParallaxMappingEnabled(true);
        Tolva_RUVO_SurfaceCreateInfo xInfo;
        xInfo.m_xFormat = Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, TOLVA_RUVO_NUMERICFORMAT_UNORM);
        xInfo.m_uWidth = xInfo.m_uHeight = 4;
        // Each index gets a texture object of its own. The tests compare device texture pointers,
        // so a texture bound from the wrong slot shows up as a different address.
        for (int i = 0; i < 26; ++i)
            Tolva_RUVO::SetTextureIndex(kiFirstIndex + i, Tolva_RUVO::CreateTexture(xInfo, nullptr, 0), false);
        MTL::TextureDescriptor xDesc;
        // The colour target for the render passes of Recording. The fixture holds this reference
        // itself and gives it up in TearDown.
        m_pxTarget = new MTL::Texture(xDesc, nullptr, nullptr, 0);
        // Empties the console store last, so that whatever set-up printed is not there when a test
        // counts lines.
        Tolva_CommandConsole_TestSupport::ClearStore();
    }
    // The order matters: the recorded buffers go while the target they draw into and the renderer
    // core still exist, and the swap chain lets go of the view before the view is released.
    void TearDown() override
    {
        // The skybox flag and the parallax switch are static and would otherwise carry over into
        // the next test.
        Tolva_Render::SetSkyboxRendering(false);
        System::SetParallaxMappingEnabled(true);
        System::Shutdown();
        m_vpxBuffers.clear();
        m_pxTarget->release();
        Tolva_RUVO::Shutdown();
        Tolva_RUVO::Platform_DestroyInterface();
        m_pxDevice->GetSwapChain()->UseView(nullptr);
        DeviceFixture::TearDown();
        m_pxView->release();
    }
    // A material whose slots hold textures 100 + slot (+ 13 for the second).
    static Tolva_MaterialResponse Material(unsigned int uHash, int iBase = kiFirstIndex)
    {
        Tolva_MaterialResponse x;
        // The hash is the key under which the system files a material's property blocks, so two
        // materials that must have separate blocks need different hashes.
        x.m_uHash = uHash;
        for (int i = 0; i < 13; ++i)
            x.m_aiTextureSlots[i] = iBase + i;
        return x;
    }
    // Starts a command buffer that is already inside a render pass on m_pxTarget. The fixture owns
    // it through a unique_ptr, so a returned reference stays good until TearDown even when later
    // calls make the vector grow; tests that hold two buffers at once rely on this.
    mtl::CommandBuffer& Recording(mtl::CommandType eType = mtl::CommandType::Render, bool bParallel = false)
    {
        m_vpxBuffers.push_back(mtl_TestSupport::RecordingIntoPass(*m_pxDevice, m_pxTarget, eType, bParallel));
        return *m_vpxBuffers.back();
    }
    // Resolves a renderer texture to the device texture of its current entry, which is the object
    // the encoder is handed. A null texture gives null, so a failed look-up appears as a mismatch
    // and not as a crash.
    static MTL::Texture* Device(Tolva_RUVO_Resource_Texture const* pxTexture)
    {
        return pxTexture ? pxTexture->GetDeviceTexture()->GetCurrentEntry().m_pxTexture : nullptr;
    }
    // What the stand-in encoder last received per fragment texture index
    // and per vertex buffer index.
    struct Bound
    {
        std::map<uint64_t, void const*> m_xTextures;
        std::map<uint64_t, std::pair<void const*, uint64_t>> m_xBuffers;
    };
    // Replays the recorded commands in order, so the last write to an index wins. An offset
    // command changes just the offset and keeps the buffer set earlier: buffer P at 0 followed by
    // offset 256 on the same index leaves {P, 256}.
    static Bound Received(mtl::CommandBuffer& rxBuffer)
    {
        Bound x;
        for (MTL::Command const& c : rxBuffer.GetMTLCommandBuffer()->StandIn_Commands())
        {
            if (c.eKind == MTL::CommandKind::SetFragmentTexture)
                x.m_xTextures[c.b] = c.p0;
            else if (c.eKind == MTL::CommandKind::SetVertexBuffer)
                x.m_xBuffers[c.b] = {c.p0, c.a};
            else if (c.eKind == MTL::CommandKind::SetVertexBufferOffset)
                x.m_xBuffers[c.b].second = c.a;
        }
        return x;
    }
    // Identifies a constant block by buffer and offset together, because the buffer alone does not
    // tell apart two blocks placed in the same one.
    static std::pair<void const*, uint64_t> Block(mtl::ImmutableConstantBuffer_Base const* pxBlock)
    {
        return {pxBlock->GetBuffer(), pxBlock->GetOffset()};
    }
    // Gives the block that a bind for this hash should use now: the material's own, or the shared
    // null block when no properties are filed under the hash. Tests pass 0, a hash they do not
    // initialise, to name the null block.
    static std::pair<void const*, uint64_t> PropertiesOf(unsigned int uHash)
    {
        Tolva_RUVO_MaterialProperties const* const px = System::GetMaterialProperties(uHash);
        return Block(px ? px->GetConstantBuffer() : System::GetNullMaterialProperties()->GetConstantBuffer());
    }

    // Created in SetUp and released as the last step of TearDown, after the device has gone.
    MTK::View* m_pxView = nullptr;
    MTL::Texture* m_pxTarget = nullptr;
    // Owns each buffer Recording hands out during the test.
    std::vector<std::unique_ptr<mtl::CommandBuffer>> m_vpxBuffers;
};

// Checks the layout by raw byte offset and not by field name, because the shader side reads bytes:
// moving a field in the struct must fail here even if the C++ code still compiles.
TEST_F(Tolva_RUVO_MaterialResponseTest, StaticBlockPutsEachValueAtItsOffset)
{
    Tolva_MaterialResponse x = Material(7);
    // Row 0 becomes the coordinate of its centre in a texture 1536 rows high: (0 + 0.5) / 1536.
    x.m_uTextureLine = 0;
    x.m_afParameters[0] = 0.25f;   // the value pair
    x.m_afParameters[27] = 0.75f;
    x.m_afParameters[18] = 0.04f;  // parallax scale
    // Parameters 19 to 26 get 0.0 to 0.7 in steps of 0.1, so a value found in the block tells
    // which parameter it came from: 0.4 at byte 40 is parameter 23.
    for (int i = 0; i < 8; ++i)
        x.m_afParameters[19 + i] = static_cast<float>(i) * 0.1f;
    x.m_auParameters[0] = 2;  // blend mode
    x.m_auParameters[1] = 1;  // mode word
    x.m_uFlags = 0x69;        // bits 0, 3, 5, 6
    // One empty slot among filled ones, so that the flag for a missing texture is seen as 0 next
    // to flags that are 1.
    x.m_aiTextureSlots[4] = -1;
    Tolva_RUVO_StaticMaterialConstants const c = Tolva_RUVO_MaterialProperties::MakeConstants(x);
    EXPECT_FLOAT_EQ(At<float>(&c, 0), 0.5f / 1536.0f);
    EXPECT_EQ(At<float>(&c, 4), 0.25f);
    EXPECT_EQ(At<float>(&c, 8), 0.75f);
    EXPECT_EQ(At<float>(&c, 12), 0.04f);
    // Minus half the parallax scale: -0.04 / 2.
    EXPECT_EQ(At<float>(&c, 16), -0.02f);
    EXPECT_FLOAT_EQ(At<float>(&c, 24), 0.1f);
    EXPECT_EQ(At<float>(&c, 36), 1.0f);
    EXPECT_FLOAT_EQ(At<float>(&c, 40), 0.4f);
    // Derived from parameter 25, which holds 0.6: 1 / (1 - 0.6) = 2.5.
    EXPECT_FLOAT_EQ(At<float>(&c, 56), 1.0f / (1.0f - 0.6f));
    // blend 2, bit 0, mode 1, slots 0-3 (4 empty), parallax, slot 5, 8, 9, bit 3, not overridden, bit 5, slope, 11, 12
    std::vector<int32_t> const aiExpected = {1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1};
    // The eighteen flags are 32-bit integers packed from byte 60 to byte 128. The two zeros are at
    // 60 + 4 * 7 = 88, the empty slot 4, and at 60 + 4 * 13 = 112, the blend override.
    for (size_t u = 0; u < aiExpected.size(); ++u)
        EXPECT_EQ(At<int32_t>(&c, 60 + 4 * u), aiExpected[u]) << "offset " << 60 + 4 * u;

    // The device block holds exactly these bytes once the material is initialised.
    System::InitialiseMaterial(x);
    // The pointer belongs to the material system; the test just looks at the block.
    mtl::ImmutableConstantBuffer_Base const* const pxBlock = System::GetMaterialProperties(7)->GetConstantBuffer();
    ASSERT_NE(pxBlock, nullptr);
    unsigned char const* const pStored =
        static_cast<unsigned char const*>(pxBlock->GetBuffer()->contents()) + pxBlock->GetOffset();
    // Compares sizeof c bytes, any gaps between fields included, so the stored copy has to match
    // MakeConstants there as well.
    EXPECT_EQ(std::vector<unsigned char>(pStored, pStored + sizeof c),
              std::vector<unsigned char>(reinterpret_cast<unsigned char const*>(&c),
                                         reinterpret_cast<unsigned char const*>(&c) + sizeof c));
}

// Each row sets one combination and gives three results. Parallax needs both a height map in slot
// 7 and a scale above 0.001. The blend override needs flag 0x10 set, bit 0 clear and a blend mode
// other than 0.
TEST_F(Tolva_RUVO_MaterialResponseTest, ParallaxAndBlendOverrideFollowTheirRules)
{
    struct Case
    {
        float fScale;
        bool bHeightMap;
        unsigned int uBlend, uFlags;
        int32_t iParallax, iOverridden;
        // Blend modes 0, 1 and 2 map to states 0, 4 and 1, and an override forces state 0. Mode 1
        // with flags 0x10 therefore gives 0, while mode 1 with 0x11 gives 4 again because bit 0
        // cancels the override.
        uint32_t uBlendState;
    };
    for (Case const& t : {Case{0.001f, true, 0, 0x00, 0, 0, 0}, Case{0.0011f, true, 1, 0x00, 1, 0, 4},
                          Case{0.5f, false, 2, 0x00, 0, 0, 1}, Case{0.5f, true, 1, 0x10, 1, 1, 0},
                          Case{0.5f, true, 1, 0x11, 1, 0, 4}, Case{0.5f, true, 0, 0x10, 1, 0, 0},
                          Case{0.5f, true, 2, 0x11, 1, 0, 1}})
    {
        Tolva_MaterialResponse x = Material(1);
        x.m_afParameters[18] = t.fScale;
        // The fixture puts no texture at index 5. The constants go by the slot's index, so a slot
        // that is not -1 is enough to count as a height map.
        x.m_aiTextureSlots[7] = t.bHeightMap ? 5 : -1;
        x.m_auParameters[0] = t.uBlend;
        x.m_uFlags = t.uFlags;
        Tolva_RUVO_StaticMaterialConstants const c = Tolva_RUVO_MaterialProperties::MakeConstants(x);
        EXPECT_EQ(c.m_iParallaxActive, t.iParallax) << t.fScale;
        EXPECT_EQ(c.m_iBlendingOverridden, t.iOverridden) << t.uBlend << " " << t.uFlags;
        EXPECT_EQ(System::GetMaterialBlendState(&x), t.uBlendState) << t.uBlend << " " << t.uFlags;
    }
    // A draw without a material gets state 0, the same as blend mode 0.
    EXPECT_EQ(System::GetMaterialBlendState(nullptr), 0u);
}

// Gives each colour component and scalar a value of its own, then looks for it at the byte offset
// where the water block should hold it. A swapped pair of fields thus fails at both offsets.
TEST_F(Tolva_RUVO_MaterialResponseTest, WaterBlockTakesColoursAndScalarsInItsOrder)
{
    Tolva_MaterialResponse x = Material(9);
    x.m_auParameters[2] = 1;  // water
    for (unsigned int u = 0; u < 3; ++u)
        x.m_axColourParameters[u] = Tolva_RGBA(u + 1.0f, u + 1.25f, u + 1.5f, u + 1.75f);
    // Parameter 1 + i holds 10 + i, so a scalar s(n) reads as 10 + n: the 17 expected at byte 120
    // is s7, and the 10 at byte 112 is s0.
    for (int i = 0; i < 16; ++i)
        x.m_afParameters[1 + i] = 10.0f + static_cast<float>(i);  // s0 .. s15
    x.m_aiTextureSlots[3] = -1;
    Tolva_RUVO_WaterParams const c = Tolva_RUVO_WaterProperties::MakeConstants(x);
    struct Case
    {
        size_t uOffset;
        float fValue;
    };
    // The colours are not stored in their parameter order: colour 2 starts at byte 64 (2 + 1 = 3
    // for red, 2 + 1.75 = 3.75 for alpha), colour 0 at 80 and colour 1 at 96. Byte 116 holds 5 /
    // s9 = 5 / 19, a quotient and not the raw scalar.
    for (Case const& t : {Case{0, 11}, Case{8, 13}, Case{32, 14}, Case{40, 16}, Case{64, 3}, Case{76, 3.75f},
                          Case{80, 1}, Case{96, 2}, Case{112, 10}, Case{116, 5.0f / 19.0f}, Case{120, 17},
                          Case{124, 18}, Case{128, 20}, Case{132, 21}, Case{136, 22}, Case{160, 23}, Case{168, 25}})
        EXPECT_FLOAT_EQ(At<float>(&c, t.uOffset), t.fValue) << "offset " << t.uOffset;
    EXPECT_EQ(At<int32_t>(&c, 16), 1);
    EXPECT_EQ(At<int32_t>(&c, 144), 1);
    EXPECT_EQ(At<int32_t>(&c, 176), 0);

    // Water materials get both blocks, others only the first.
    Tolva_MaterialResponse xPlain = Material(10);
    System::InitialiseMaterial(x);
    System::InitialiseMaterial(xPlain);
    EXPECT_NE(System::GetWaterProperties(9), nullptr);
    EXPECT_EQ(System::GetWaterProperties(10), nullptr);
}

// Material 9 is initialised under two banks and material 10 under the first alone. Dropping the
// first bank must remove 10 but leave 9 in place, at the same address, until the second bank goes
// too.
TEST_F(Tolva_RUVO_MaterialResponseTest, PropertiesLiveAsLongAsABankThatAddedThem)
{
    // The fixture does not start the resource system, and banks need it.
    Tolva_Resource_System::Initialise();
    Tolva_MaterialResponse x = Material(9);
    x.m_auParameters[2] = 1;
    ASSERT_TRUE(Tolva_Resource_System::CreateResourceBank(0x1234, "First", 1));
    System::InitialiseMaterial(x);
    System::InitialiseMaterial(Material(10));
    Tolva_RUVO_MaterialProperties const* const pxFirst = System::GetMaterialProperties(9);
    ASSERT_NE(pxFirst, nullptr);
    ASSERT_TRUE(Tolva_Resource_System::CreateResourceBank(0x5678, "Second", 1));
    // A changed value that the second initialisation must not write to the device: the properties
    // are found by hash and reused, so byte 12 of the block still reads 0 and not 3. Constants
    // have to be set before a hash is first initialised.
    x.m_afParameters[18] = 3.0f;
    System::InitialiseMaterial(x);
    EXPECT_EQ(System::GetMaterialProperties(9), pxFirst);  // reused, not rebuilt
    EXPECT_EQ(At<float>(static_cast<unsigned char*>(pxFirst->GetConstantBuffer()->GetBuffer()->contents()) +
                            pxFirst->GetConstantBuffer()->GetOffset(),
                        12),
              0.0f);
    ASSERT_TRUE(Tolva_Resource_System::DestroyResourceBank(0x1234));
    EXPECT_EQ(System::GetMaterialProperties(9), pxFirst);
    // The water block of a material follows the same lifetime as its first block.
    EXPECT_NE(System::GetWaterProperties(9), nullptr);
    EXPECT_EQ(System::GetMaterialProperties(10), nullptr);
    ASSERT_TRUE(Tolva_Resource_System::DestroyResourceBank(0x5678));
    EXPECT_EQ(System::GetMaterialProperties(9), nullptr);
    EXPECT_EQ(System::GetWaterProperties(9), nullptr);
}

// Covers the conversion of a line from 1,024 floats to 1,024 16-bit values, and the three refusals
// that must leave the upload queue alone.
TEST_F(Tolva_RUVO_MaterialResponseTest, TextureLinesConvertTheirFloatsAndRefuseWhatDoesNotFit)
{
    std::vector<float> afLine(1024, 0.5f);
    struct Case
    {
        float fValue;
        uint16_t uExpected;
    };
    // A float is halved, clamped to 0 to 1, scaled by 65535 and cut to an integer: 1.0 gives
    // 32767.5 and so 32767, 0.5 gives 16383.75 and so 16383, and 7.0 clamps to 65535. NaN has to
    // come out as 0, which a plain clamp and cast would not guarantee.
    std::vector<Case> const axCases = {{2.0f, 65535}, {7.0f, 65535}, {-1.0f, 0},       {1.0f, 32767},
                                       {0.0f, 0},     {0.5f, 16383}, {std::nanf(""), 0}};
    for (size_t u = 0; u < axCases.size(); ++u)
        afLine[u] = axCases[u].fValue;
    Tolva_RUVO_MemoryManager& rxManager = *Tolva_RUVO::GetMemoryMgr();
    // Set-up may already have queued uploads, so the checks below count from here and not from
    // zero.
    size_t const uTasks = rxManager.GetTextureUpdateTasks(0).size();

    Tolva_Chunk_Memory_Stream xStream(afLine.data(), static_cast<unsigned int>(afLine.size() * sizeof(float)));
    // Row 1535 is the last valid one, the upper edge of the range; row 1536 is refused further
    // down.
    ASSERT_TRUE(System::FillTextureLine(1535, 2, xStream));
    std::vector<Tolva_RUVO_MemoryManager::TextureUpdateTask> const& axTasks = rxManager.GetTextureUpdateTasks(0);
    ASSERT_EQ(axTasks.size(), uTasks + 1);
    // 1,024 values of two bytes each, half the 4,096 bytes read from the stream.
    EXPECT_EQ(axTasks.back().pxSource->GetSize(), 2048u);
    EXPECT_EQ(axTasks.back().pxSource->GetRefCount(), 1);  // only the queued upload holds it
    uint16_t const* const puLine = static_cast<uint16_t const*>(axTasks.back().pxSource->Map());
    for (size_t u = 0; u < axCases.size(); ++u)
        EXPECT_EQ(puLine[u], axCases[u].uExpected) << axCases[u].fValue;
    // The last value keeps the 0.5 the line was filled with, which shows that the conversion
    // reached the end of the line.
    EXPECT_EQ(puLine[1023], 16383);

    // Past the last line, a kind other than 2, and a stream cut short: nothing queued.
    Tolva_Chunk_Memory_Stream xPast(afLine.data(), 4096);
    EXPECT_FALSE(System::FillTextureLine(1536, 2, xPast));
    EXPECT_EQ(CountLines(L"texture line 1536 refused"), 1u);
    Tolva_Chunk_Memory_Stream xKind(afLine.data(), 4096);
    EXPECT_FALSE(System::FillTextureLine(3, 1, xKind));
    // 4,092 bytes is one float short of a full line.
    Tolva_Chunk_Memory_Stream xShort(afLine.data(), 4092);
    EXPECT_FALSE(System::FillTextureLine(3, 2, xShort));
    EXPECT_EQ(CountLines(L"cut short"), 1u);
    // Still one upload more than at the start: the three refused calls added none.
    EXPECT_EQ(rxManager.GetTextureUpdateTasks(0).size(), uTasks + 1);
}

// Whatever an entry claims to contain, the file must stand at the entry's end afterwards, or the
// next entry would be read from the wrong place. A refused entry prints one console line and
// processing still returns true.
TEST_F(Tolva_RUVO_MaterialResponseTest, MaterialTextureEntriesOfResourceFilesEndAtTheirEnd)
{
    // An entry of legacy lines (version 2: a count, then 4,096 bytes a line)
    // after 8 bytes of lead-in, with 4,200 bytes of further data behind it.
    struct Case
    {
        int iVersion;
        uint32_t uCount, uEntrySize;
        wchar_t const* wszLine;  // the console line expected, or null
    };
    // Version 1 is passed over without looking at its count, so 99 draws no complaint. With
    // version 2, 100 bytes cannot hold one line of 4,096, and three lines need 4 + 3 * 4096 =
    // 12,292 bytes where the entry has 4,100.
    for (Case const& t : {Case{2, 1, 4100, nullptr}, Case{1, 99, 4100, nullptr}, Case{2, 0, 4, nullptr},
                          Case{2, 1, 100, L"past its end"}, Case{2, 3, 4100, L"do not fit"}})
    {
        SCOPED_TRACE(::testing::Message() << t.iVersion << " " << t.uCount << " " << t.uEntrySize);
        // The 4,200 bytes behind the entry are enough for one more line, so a read that overruns
        // the entry would succeed at file level. The position check and the console line are what
        // expose it.
        std::vector<unsigned char> aucFile(8 + t.uEntrySize + 4200, 0x3C);
        std::memcpy(aucFile.data() + 8, &t.uCount, sizeof t.uCount);
        // Made anew for each case and destroyed at the end of the loop body, after the handle on
        // its file is closed.
        Tolva_TestContentRoots xRoots;
        xRoots.WriteBundleFile("materials.bin", aucFile);
        int const iHandle = Tolva_FileAccess::Open("materials.bin");
        ASSERT_GE(iHandle, 0);
        // Processing starts at the current file position, so the lead-in is skipped first. The end
        // expected below is therefore 8 plus the entry size, for example 4,108.
        ASSERT_TRUE(Tolva_FileAccess::SkipData(iHandle, 8));
        Tolva_Chunk_Header xHeader;
        xHeader.m_iVersion = t.iVersion;
        xHeader.m_auExtraWords[0] = Tolva_Chunk_ResourceFile::RESOURCE_RENDERER;
        xHeader.m_auExtraWords[1] = 5;
        xHeader.m_auExtraWords[2] = t.uEntrySize;
        // Cleared right before the call, so the lines taken afterwards come from this entry alone.
        Tolva_CommandConsole_TestSupport::ClearStore();
        EXPECT_TRUE(Tolva_Chunk_ResourceFile::Platform_Process(xHeader, iHandle, "materials"));
        EXPECT_EQ(Tolva_FileAccess::GetFilePosition(iHandle), 8u + t.uEntrySize);
        std::vector<std::wstring> const astrLines = Tolva_CommandConsole_TestSupport::TakeLines();
        if (t.wszLine)
        {
            ASSERT_EQ(astrLines.size(), 1u);
            EXPECT_NE(astrLines[0].find(t.wszLine), std::wstring::npos);
        }
        else
            EXPECT_TRUE(astrLines.empty());
        Tolva_FileAccess::Close(iHandle);
    }
}

// Expected bindings, by name: "M" the material texture, "a0".."a12" the
// first material's slots, "b0".."b12" the second's, "grey", "blank"; buffers
// "dyn", "A", "B" (properties) and "null".
struct SetUpCase
{
    char const* szName;
    // A plain function pointer: the lambdas in the table capture nothing and take the buffer and
    // both materials as arguments.
    void (*pfnCall)(mtl::CommandBuffer&, Tolva_MaterialResponse const*, Tolva_MaterialResponse const*);
    // When false, the call receives null in place of the second material.
    bool bSecond;
    // Group g starts at vertex buffer index 1 + 4 * g: group 0 at 1, group 1 at 5. The stage 1
    // case starts at 2 because it binds the two property blocks without a dynamic block before
    // them.
    uint32_t uFirstBuffer;
    std::vector<std::string> axTextures;
    std::vector<std::string> axBuffers;
};

// Shaders read textures by fixed index, so a set-up must fill the same number of places whatever
// the materials hold: a missing material takes up its places with blanks. Slots 5 and 6 are not
// bound by these set-ups.
TEST_F(Tolva_RUVO_MaterialResponseTest, SetUpsBindInTheirFixedOrderAndParallaxOffBindsGreyEverywhere)
{
    Tolva_MaterialResponse const xA = Material(0xA);
    Tolva_MaterialResponse const xB = Material(0xB, kiFirstIndex + 13);
    System::InitialiseMaterial(xA);
    System::InitialiseMaterial(xB);
    using V = std::vector<std::string>;
    // A material contributes slots 0 to 4 and 7 to 9, eight textures. The true flag of the single
    // form adds slot 10, and the skin form adds slots 11 and 12 for the first material. That gives
    // 10, 9, 17 and 19 textures with the material texture counted.
    std::vector<SetUpCase> const axCases = {
        {"single", [](mtl::CommandBuffer& b, auto* a, auto*) { System::SetSingleMaterialConstants(b, 1, a, true); },
         false, 5, V{"M", "a0", "a1", "a2", "a3", "a4", "a7", "a8", "a9", "a10"}, V{"dyn", "A"}},
        {"single, none", [](mtl::CommandBuffer& b, auto*, auto*) { System::SetSingleMaterialConstants(b, 1, nullptr, false); },
         false, 5, V{"M", "blank", "blank", "blank", "blank", "blank", "blank", "blank", "blank"}, V{"dyn", "null"}},
        {"dual", [](mtl::CommandBuffer& b, auto* a, auto* s) {
             System::SetDualMaterialConstants<mtl::CommandBuffer>(b, 0, a, s, nullptr, nullptr); },
         true, 1, V{"M", "a0", "a1", "a2", "a3", "a4", "a7", "a8", "a9", "b0", "b1", "b2", "b3", "b4", "b7", "b8", "b9"},
         V{"dyn", "A", "B"}},
        {"skin", [](mtl::CommandBuffer& b, auto* a, auto* s) {
             // Slots 11 and 12 come directly after the first material's slot 9 and push the second
             // material back by two: its slot 0 is at texture index 11 here, against 9 in the dual
             // form.
             System::SetSkinMaterialConstants<mtl::CommandBuffer>(b, 0, a, s, nullptr, nullptr); },
         true, 1,
         V{"M", "a0", "a1", "a2", "a3", "a4", "a7", "a8", "a9", "a11", "a12", "b0", "b1", "b2", "b3", "b4", "b7", "b8", "b9"},
         V{"dyn", "A", "B"}},
        {"skin, no first", [](mtl::CommandBuffer& b, auto*, auto*) {
             // Both materials are null, so all 18 places after the material texture get the blank
             // one and both property buffers get the null block.
             System::SetSkinMaterialConstants<mtl::CommandBuffer>(b, 0, nullptr, nullptr, nullptr, nullptr); },
         false, 1, V{"M", "blank", "blank", "blank", "blank", "blank", "blank", "blank", "blank", "blank", "blank", "blank",
                     "blank", "blank", "blank", "blank", "blank", "blank", "blank"},
         V{"dyn", "null", "null"}},
        {"skin, stage 1", [](mtl::CommandBuffer& b, auto* a, auto* s) { System::SetSkinMaterialConstants(b, a, s, 0u); },
         true, 2,
         V{"M", "a0", "a1", "a2", "a3", "a4", "a7", "a8", "a9", "a11", "a12", "b0", "b1", "b2", "b3", "b4", "b7", "b8", "b9"},
         V{"A", "B"}},
    };
    for (bool const bParallax : {true, false})
    {
        System::SetParallaxMappingEnabled(bParallax);
        for (SetUpCase const& t : axCases)
        {
            SCOPED_TRACE(std::string(t.szName) + (bParallax ? ", parallax on" : ", parallax off"));
            // A new buffer for each case, so nothing an earlier case bound can satisfy this one.
            mtl::CommandBuffer& rxBuffer = Recording();
            t.pfnCall(rxBuffer, &xA, t.bSecond ? &xB : nullptr);
            Bound const xBound = Received(rxBuffer);
            std::vector<void const*> apxExpected;
            for (std::string const& s : t.axTextures)
            {
                Tolva_RUVO_Resource_Texture const* px = nullptr;
                // The fixed names have to be matched before the general form: "blank" begins with
                // b, and std::stoi would throw on what follows it. A blank from a missing material
                // stays blank with parallax off; grey replaces slot 7 of a material that is there.
                if (s == "M")
                    px = System::GetMaterialTextureIndex();
                else if (s == "blank")
                    px = Tolva_RUVO::GetBlankTextureIndex();
                else if (s == "a7" && !bParallax)
                    px = Tolva_RUVO::GetGreyBlankTextureIndex();
                else if (s == "b7" && !bParallax)
                    px = Tolva_RUVO::GetGreyBlankTextureIndex();
                else
                    px = Tolva_RUVO::GetTextureIndex(kiFirstIndex + (s[0] == 'b' ? 13 : 0) + std::stoi(s.substr(1)), false);
                apxExpected.push_back(Device(px));
            }
            std::vector<void const*> apxReceived;
            for (uint64_t u = 0; u < apxExpected.size(); ++u)
            {
                // Unchanged textures are not sent again: the cache holds them.
                auto const it = xBound.m_xTextures.find(u);
                apxReceived.push_back(it != xBound.m_xTextures.end() ? it->second
                                                                     : rxBuffer.GetBindingState().GetTexture(u));
            }
            EXPECT_EQ(apxReceived, apxExpected);
            // The bind point counts what was bound, so textures beyond the expected list are
            // caught too.
            EXPECT_EQ(rxBuffer.GetBindingState().m_uTextureBindPoint, apxExpected.size());
            for (size_t u = 0; u < t.axBuffers.size(); ++u)
            {
                auto const it = xBound.m_xBuffers.find(t.uFirstBuffer + u);
                // An assertion and not an expectation, because the iterator is dereferenced just
                // below.
                ASSERT_NE(it, xBound.m_xBuffers.end()) << t.axBuffers[u];
                std::string const& s = t.axBuffers[u];
                // The dynamic block is allocated while recording, so its offset is not known here.
                // The check is that it lies in a different buffer from the properties.
                if (s == "dyn")
                    EXPECT_NE(it->second.first, PropertiesOf(0xA).first);
                else
                    EXPECT_EQ(it->second, PropertiesOf(s == "A" ? 0xA : s == "B" ? 0xB : 0)) << s;
            }
            EXPECT_EQ(xBound.m_xBuffers.size(), t.axBuffers.size());
        }
    }
    // The single-slot form: grey at slot 7 when off or empty, nothing past 12.
    for (bool const bParallax : {true, false})
    {
        System::SetParallaxMappingEnabled(bParallax);
        Tolva_MaterialResponse xEmpty7 = xA;
        xEmpty7.m_aiTextureSlots[7] = -1;
        mtl::CommandBuffer& rxBuffer = Recording();
        // The calls below bind at the next free point, so the group has to be started first.
        rxBuffer.CmdBeginBind(0, 0);
        System::BindMaterialTexture(rxBuffer, &xA, 7);
        System::BindMaterialTexture(rxBuffer, &xEmpty7, 7);
        // Slot 13 is past the last slot. It must bind nothing and must not advance the bind point,
        // or the textures after it would shift.
        System::BindMaterialTexture(rxBuffer, &xA, 13);
        System::SetTexturesForMaterial(rxBuffer, &xEmpty7, false);
        // Two from the single-slot calls plus the eight slots of a material.
        EXPECT_EQ(rxBuffer.GetBindingState().m_uTextureBindPoint, 2u + 8u);
        EXPECT_EQ(rxBuffer.GetBindingState().GetTexture(0),
                  Device(bParallax ? Tolva_RUVO::GetTextureIndex(kiFirstIndex + 7, false) : Tolva_RUVO::GetGreyBlankTextureIndex()));
        EXPECT_EQ(rxBuffer.GetBindingState().GetTexture(1), Device(Tolva_RUVO::GetGreyBlankTextureIndex()));
        // Slot 7 is the sixth texture of the set, after slots 0 to 4, hence 2 + 5. With parallax
        // on, the set-up gives an empty slot 7 the ordinary blank, while the single-slot form
        // above gives it grey.
        EXPECT_EQ(rxBuffer.GetBindingState().GetTexture(2 + 5),
                  Device(bParallax ? Tolva_RUVO::GetBlankTextureIndex() : Tolva_RUVO::GetGreyBlankTextureIndex()));
    }
}

// The dynamic block is allocated once and bound in both buffers, so buffer and offset must be
// equal. The extra buffer gets neither the property blocks nor textures.
TEST_F(Tolva_RUVO_MaterialResponseTest, AnExtraBufferGetsTheSameDynamicBlockInItsOwnGroup)
{
    Tolva_MaterialResponse const xA = Material(0xA);
    for (bool const bSkin : {false, true})
    {
        mtl::CommandBuffer& rxBuffer = Recording();
        mtl::CommandBuffer& rxExtra = Recording();
        if (bSkin)
            System::SetSkinMaterialConstants<mtl::CommandBuffer>(rxBuffer, 2, &xA, nullptr, nullptr, &rxExtra);
        else
            System::SetDualMaterialConstants<mtl::CommandBuffer>(rxBuffer, 2, &xA, nullptr, nullptr, &rxExtra);
        Bound const xMain = Received(rxBuffer), xExtra = Received(rxExtra);
        ASSERT_EQ(xExtra.m_xBuffers.size(), 1u);
        EXPECT_EQ(xExtra.m_xBuffers.at(9), xMain.m_xBuffers.at(9));  // group 2 starts at index 9
        EXPECT_TRUE(xExtra.m_xTextures.empty());
    }
}

// A material without texture offsets must share one ready-made block and not spend uniform memory
// on each draw.
TEST_F(Tolva_RUVO_MaterialResponseTest, ZeroOffsetsBindTheIdentityBlockAndAllocateNothing)
{
    Tolva_MaterialResponse xA = Material(0xA);
    mtl::CommandBuffer& rxBuffer = Recording();
    rxBuffer.CmdBeginBind(0, 0);
    // Measures how much uniform memory a call takes, by the distance between a small allocation
    // before it and one after it. This holds while both come from the same memory with rising
    // offsets.
    auto const Gap = [&](auto fnCall) {
        uint64_t const uBefore = rxBuffer.AllocateUniformMemory(16).m_uOffset;
        fnCall();
        return rxBuffer.AllocateUniformMemory(16).m_uOffset - uBefore;
    };
    // The distance with nothing in between, which is the space the first 16 bytes take up with
    // alignment. A call that allocates nothing must give exactly this.
    uint64_t const uEmptyGap = Gap([] {});
    EXPECT_EQ(Gap([&] { System::UpdateAndBindUVAnimationParams(rxBuffer, &xA, nullptr, nullptr); }), uEmptyGap);
    EXPECT_EQ(Received(rxBuffer).m_xBuffers.at(1), Block(System::GetIdentityUVAnimationBlock()));

    xA.m_afTextureOffset[1] = 0.25f;
    Tolva_MaterialResponse xB = Material(0xB);
    xB.m_afTextureOffset[0] = -0.5f;
    EXPECT_GT(Gap([&] { System::UpdateAndBindUVAnimationParams(rxBuffer, &xA, &xB, nullptr); }), uEmptyGap);
    // Index 2, because the identity block bound earlier already took index 1 of this group.
    std::pair<void const*, uint64_t> const xBlock = Received(rxBuffer).m_xBuffers.at(2);
    float afStored[4];
    std::memcpy(afStored, static_cast<MTL::Buffer const*>(xBlock.first)->StandIn_Memory() + xBlock.second, sizeof afStored);
    // The first material's offset pair comes first and the second's after it: (0, 0.25) then
    // (-0.5, 0).
    EXPECT_EQ(std::vector<float>(afStored, afStored + 4), (std::vector<float>{0.0f, 0.25f, -0.5f, 0.0f}));
}

// The fog word and the self-illumination depend on the sky pass, the height fog, the blend mode
// and the kind of command buffer. Each row sets these and reads the bound block back from device
// memory.
TEST_F(Tolva_RUVO_MaterialResponseTest, DynamicBlockFollowsTheSkyFogAndSelfIlluminationRules)
{
    Tolva_MaterialResponse xA = Material(0xA);
    xA.m_fSelfIllumination = 2.0f;
    xA.m_xSelfIlluminationColour = Tolva_RGBA(0.5f, 0.25f, 1.0f, 1.0f);
    xA.m_xAlbedoModifier = Tolva_RGBA(0.1f, 0.2f, 0.3f, 1.0f);
    xA.m_afParallaxScaleOffset[0] = 3.0f;
    Tolva_Fog_ParamsGroup xFog;
    xFog.m_xDistance.m_fSkyFactor = 0.375f;
    Tolva_Fog_ParamsGroup* const pxOldFog = Tolva_Fog::s_pxCurrentParams;
    // Points the global at a local object, so the old pointer has to be put back before this
    // function returns.
    Tolva_Fog::s_pxCurrentParams = &xFog;
    Tolva_Camera::GetCurrentCamera().m_fFarClipDistance = 900.0f;
    struct Case
    {
        bool bSkybox, bFog, bChild;
        unsigned int uBlend;
        float fFarClip, fFogWord, fSelfRed;
    };
    // Outside the sky pass the fog word is 0 for blend mode 1 and 1 for modes 0 and 2. In the sky
    // pass it is the sky factor 0.375 with height fog on and 0 with it off, and the far clip
    // distance 900 is passed along. In these rows self-illumination arrives in child buffers or
    // with sky and fog together; its red is 2.0 * 0.5 = 1.
    for (Case const& t : {Case{false, false, false, 0, 0, 1, 0}, Case{false, false, false, 1, 0, 0, 0},
                          Case{false, false, true, 2, 0, 1, 1}, Case{true, false, false, 0, 900, 0, 0},
                          Case{true, true, false, 0, 900, 0.375f, 1}, Case{true, true, true, 1, 900, 0.375f, 1}})
    {
        SCOPED_TRACE(::testing::Message() << t.bSkybox << t.bFog << t.bChild << t.uBlend);
        Tolva_Render::SetSkyboxRendering(t.bSkybox);
        xFog.m_xHeight.m_bEnabled = t.bFog;
        xA.m_auParameters[0] = t.uBlend;
        // A buffer that is to have children must be recorded as a parallel one.
        mtl::CommandBuffer& rxParent = Recording(mtl::CommandType::Render, t.bChild);
        mtl::ChildCommandBuffer xChild;
        if (t.bChild)
        {
            rxParent.CreateChild(xChild, "Child");
            xChild.CmdBeginBind(0, 0);
            System::UpdateAndBindDynamicMaterialParameters(xChild, &xA, nullptr, nullptr);
            // The child's encoding ends before the parent is read, since the child's commands are
            // looked up in the parent's command list.
            xChild.EndChildEncoding();
        }
        else
        {
            rxParent.CmdBeginBind(0, 0);
            System::UpdateAndBindDynamicMaterialParameters(rxParent, &xA, nullptr, nullptr);
        }
        std::pair<void const*, uint64_t> const xBlock = Received(rxParent).m_xBuffers.at(1);
        Tolva_RUVO_DynamicMaterialConstants c;
        std::memcpy(&c, static_cast<MTL::Buffer const*>(xBlock.first)->StandIn_Memory() + xBlock.second, sizeof c);
        EXPECT_EQ(c.m_fSkyFarClip, t.fFarClip);
        EXPECT_EQ(c.m_fFogOrBlend, t.fFogWord);
        EXPECT_EQ(c.m_afSelfIllumination[0], t.fSelfRed);
        EXPECT_EQ(c.m_afAlbedoModifier[2], 0.3f);
        EXPECT_EQ(c.m_afParallax[0], 3.0f);
    }
    // The caller's block: self-illumination always, no sky.
    Tolva_Render::SetSkyboxRendering(true);
    Tolva_RUVO_DynamicMaterialConstants c;
    // This form writes into the caller's struct and binds nothing. Blue is 2.0 * 1.0 = 2. The fog
    // word is 1 although xA still has blend mode 1 from the last row, and the sky pass that is
    // switched on leaves the far clip at 0.
    System::UpdateDynamicMaterialParameters(&xA, nullptr, nullptr, c);
    EXPECT_EQ(c.m_afSelfIllumination[2], 2.0f);
    EXPECT_EQ(c.m_fSkyFarClip, 0.0f);
    EXPECT_EQ(c.m_fFogOrBlend, 1.0f);
    // Reuses the filled struct on purpose: the values of xA must be overwritten by the defaults
    // and not left in place.
    System::UpdateDynamicMaterialParameters(nullptr, nullptr, nullptr, c);  // no material: white, no light
    EXPECT_EQ(c.m_afSelfIllumination[0], 0.0f);
    EXPECT_EQ(c.m_afAlbedoModifier[0], 1.0f);
    Tolva_Fog::s_pxCurrentParams = pxOldFog;
}

// Fixes how the twelve coefficients are reordered for the shader, and that buffers of other kinds
// get no block.
TEST_F(Tolva_RUVO_MaterialResponseTest, LightingBlockOrdersCoefficientsAndBindsOnlyForRenderOrCompute)
{
    Tolva_SphericalHarmonics_Order2_RGB xFirst, xSecond;
    for (int i = 0; i < 12; ++i)
    {
        xFirst.afCoefficients[i] = static_cast<float>(i);
        xSecond.afCoefficients[i] = 100.0f + static_cast<float>(i);
    }
    Tolva_Vector_3 const xDir1(1, 2, 3), xDir2(4, 5, 6);
    mtl::CommandBuffer& rxBuffer = Recording();
    rxBuffer.CmdBeginBind(0, 0);
    System::UpdateAndBindSHParams(rxBuffer, xFirst, xSecond, xDir1, xDir2, 77);
    std::pair<void const*, uint64_t> const xBlock = Received(rxBuffer).m_xBuffers.at(1);
    Tolva_RUVO_SHConstants c;
    std::memcpy(&c, static_cast<MTL::Buffer const*>(xBlock.first)->StandIn_Memory() + xBlock.second, sizeof c);
    // In each group of four the first coefficient moves to the end: 0, 1, 2, 3 is stored as 1, 2,
    // 3, 0. Element 8 is therefore coefficient 9, and element 11 is coefficient 8, which is 108 in
    // the second set.
    EXPECT_EQ(std::vector<float>(c.m_afFirst, c.m_afFirst + 4), (std::vector<float>{1, 2, 3, 0}));
    EXPECT_EQ(c.m_afFirst[8], 9.0f);
    EXPECT_EQ(c.m_afSecond[11], 108.0f);
    EXPECT_EQ(c.m_afSecondDirection[2], 6.0f);
    EXPECT_EQ(At<int32_t>(&c, 64), 77);

    for (mtl::CommandType const eType : {mtl::CommandType::Blit, mtl::CommandType::SubmitOnly})
    {
        mtl::CommandBuffer& rxOther = Recording(eType);
        rxOther.CmdBeginBind(0, 0);
        System::UpdateAndBindSHParams(rxOther, xFirst, xSecond, xDir1, xDir2, 1);
        // The uniform bind point is still 1, where group 0 begins, so nothing was bound.
        EXPECT_EQ(rxOther.GetBindingState().m_uUniformBindPoint, 1u);
    }
}

// Binding keeps what a material resolves to; every writer of what it
// resolved (texture tables, streaming, placeholders, scale, material
// constants) must make the next bind resolve again. Per writer: bind, change,
// bind again: slot 0 and the properties block are what an uncached look-up
// answers now, never what was bound before.
TEST_F(Tolva_RUVO_MaterialResponseTest, BindingNeverKeepsWhatAWriterReplaced)
{
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    xInfo.m_xFormat = Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, TOLVA_RUVO_NUMERICFORMAT_UNORM);
    xInfo.m_uWidth = xInfo.m_uHeight = 4;
    // Differs from xInfo in the dynamic resolution flag, so the device texture in use depends on
    // the current scale.
    Tolva_RUVO_SurfaceCreateInfo xScaled = xInfo;
    xScaled.m_uCreationFlags = Tolva_RUVO_SurfaceCreateInfo::kuFlagDynamicResolution;
    // A copy of the settings, put back after each case because one case adds a scale.
    Tolva_RUVO_DRS_Settings const xSettings = Tolva_RUVO_DRS::GetSettings();
    // Describes index 100, the texture of slot 0, as a streamed one. A record of it is added for
    // each case.
    Tolva_Streaming_Texture xStreamed;
    xStreamed.m_iTextureIndex = kiFirstIndex;
    Tolva_Resource_System::Initialise();
    using Step = std::function<void(Tolva_MaterialResponse&)>;
    struct Case
    {
        char const* szWriter;
        // Runs before the material is initialised, so it may change the hash or the slots that
        // initialisation sees.
        Step fnPrepare;  // before the first bind
        Step fnChange;
    };
    Step const fnNothing = [](Tolva_MaterialResponse&) {};
    // Marks the streaming record as loaded and installs a texture as the streamed version (the
    // last argument is true), which look-ups then prefer to the ordinary one at the same index.
    Step const fnStreamIn = [&](Tolva_MaterialResponse&) {
        Tolva_Texture_Streaming_System::GetStreamingTexture(0)->m_uState = Tolva_Streaming_Texture::STATE_LOADED;
        Tolva_RUVO::SetTextureIndex(kiFirstIndex, Tolva_RUVO::CreateTexture(xInfo, nullptr, 0), true);
    };
    Case const axCases[] = {
        {"destroyed", fnNothing, [](Tolva_MaterialResponse&) { Tolva_RUVO_DestroyTexture(kiFirstIndex, false); }},
        {"reloaded", fnNothing,
         [&](Tolva_MaterialResponse&) {
             // Same size and format as before: only the object changes, so a bind that compared
             // descriptions would miss it.
             Tolva_RUVO::SetTextureIndex(kiFirstIndex, Tolva_RUVO::CreateTexture(xInfo, nullptr, 0), false);
         }},
        {"streamed version in", fnNothing, fnStreamIn},
        {"streamed version dropped", fnStreamIn,
         [](Tolva_MaterialResponse&) { Tolva_Texture_Streaming_System::Platform_ChangeMaximumTextureMemoryAllowable(0); }},
        {"placeholders made again",
         [](Tolva_MaterialResponse& rx) { rx.m_aiTextureSlots[0] = -1; },
         [](Tolva_MaterialResponse&) {
             // Slot 0 is empty in this case and so resolves to the blank texture, which this pair
             // of calls replaces.
             Tolva_RUVO_TextureManager::Shutdown();
             Tolva_RUVO_TextureManager::Initialise();
         }},
        {"resolution scale changed",
         [&](Tolva_MaterialResponse&) {
             // Adds a second scale. It is selected by index 1 in the change step, after the first
             // bind has been made at scale 0.
             Tolva_RUVO_DRS::Test_Settings().AddScale({0.5f, 0.5f});
             Tolva_RUVO::SetTextureIndex(kiFirstIndex, Tolva_RUVO::CreateTexture(xScaled, nullptr, 0), false);
         },
         [](Tolva_MaterialResponse&) { Tolva_RUVO_DRS::Test_SetScaleIndex(1); }},
        {"slots validated again", fnNothing,
         [](Tolva_MaterialResponse& rx) {
             // Writes the slot directly and then validates. The validation is the writer under
             // test, and the next bind must resolve index 105.
             rx.m_aiTextureSlots[0] = kiFirstIndex + 5;
             Tolva_MaterialResponse_System::Platform_ValidateTextureIDs(rx);
         }},
        {"record assigned", fnNothing, [](Tolva_MaterialResponse& rx) { rx = Material(0xD, kiFirstIndex + 13); }},
        {"properties' bank dropped",
         [](Tolva_MaterialResponse& rx) {
             // Hash 0xC already has properties from earlier cases, made outside this bank, and
             // would keep them. A new hash ties its properties to this bank alone, so dropping the
             // bank makes the bind fall back to the null block.
             rx.m_uHash = 0xE;
             ASSERT_TRUE(Tolva_Resource_System::CreateResourceBank(0x4321, "Binding", 1));
         },
         [](Tolva_MaterialResponse&) { ASSERT_TRUE(Tolva_Resource_System::DestroyResourceBank(0x4321)); }},
    };
    for (Case const& t : axCases)
    {
        Tolva_Texture_Streaming_SystemTestAccess::AddRecord(xStreamed);
        Tolva_MaterialResponse x = Material(0xC);
        t.fnPrepare(x);
        System::InitialiseMaterial(x);
        // Binds through the ordinary path into a new command buffer and returns what ended up in
        // texture 0 and vertex buffer 1. A new buffer starts with no bindings, so the result comes
        // from the material and not from the buffer's own cache.
        auto const fnBind = [&] {
            mtl::CommandBuffer& rxBuffer = Recording();
            rxBuffer.CmdBeginBind(0, 0);
            System::BindMaterialPropertiesCB(rxBuffer, &x);
            System::SetTexturesForMaterial(rxBuffer, &x, false);
            return std::make_pair(rxBuffer.GetBindingState().GetTexture(0),
                                  rxBuffer.GetBindingState().GetBuffer(mtl::BindingState::kVertex, 1));
        };
        auto const xBefore = fnBind();
        // Kept alive, so a new object cannot take the old one's address.
        Tolva_RUVO::TexturePtr const pxOld = Tolva_RUVO::GetRawTextureIndex(kiFirstIndex, false);
        t.fnChange(x);
        auto const xAfter = fnBind();
        // The expected answer is looked up after the change and without going through a bind, so
        // it does not depend on anything the material has kept.
        MTL::Texture* const pxNow = Device(Tolva_RUVO::GetTextureIndex(x.m_aiTextureSlots[0], false));
        std::pair<void const*, uint64_t> const xNowBlock = PropertiesOf(x.m_uHash);
        EXPECT_EQ(xAfter.first, pxNow) << t.szWriter;
        EXPECT_EQ(std::make_pair(static_cast<void const*>(xAfter.second.m_pxBuffer), xAfter.second.m_uOffset),
                  xNowBlock)
            << t.szWriter;
        // Guards the table itself: if the change step left both texture and block the same, the
        // checks above would pass without testing anything.
        EXPECT_TRUE(xAfter.first != xBefore.first || xAfter.second.m_uOffset != xBefore.second.m_uOffset)
            << t.szWriter << ": the case changed nothing";

        Tolva_Texture_Streaming_System::Test_Reset();
        // Returns to scale 0 before the saved settings go back, since those need not contain the
        // second scale that index 1 stands for.
        Tolva_RUVO_DRS::Test_SetScaleIndex(0);
        Tolva_RUVO_DRS::Test_Settings() = xSettings;
        // Removes the streamed version first and then installs a new ordinary texture, so the next
        // case finds index 100 filled even after the case that destroyed it.
        Tolva_RUVO::SetTextureIndex(kiFirstIndex, nullptr, true);
        Tolva_RUVO::SetTextureIndex(kiFirstIndex, Tolva_RUVO::CreateTexture(xInfo, nullptr, 0), false);
    }
}


// Stored texture lines: a hash word, then 4,096 bytes (1,024 floats of value
// fValue for version 2).
struct StoredLine
{
    unsigned int uHash;
    float fValue;
};
// Builds the byte stream the line manager reads, 4,100 bytes a line, with the hash in the
// machine's own byte order.
static std::vector<unsigned char> StoredLines(std::vector<StoredLine> const& axLines)
{
    std::vector<unsigned char> auBytes;
    for (StoredLine const& t : axLines)
    {
        unsigned char const* const puHash = reinterpret_cast<unsigned char const*>(&t.uHash);
        auBytes.insert(auBytes.end(), puHash, puHash + 4);
        std::vector<float> const afLine(1024, t.fValue);
        unsigned char const* const puLine = reinterpret_cast<unsigned char const*>(afLine.data());
        auBytes.insert(auBytes.end(), puLine, puLine + 4096);
    }
    return auBytes;
}

// The cases build on each other: rows handed out in one are still taken in the next, so rows 0 to
// 4 are in use when the loop ends.
TEST_F(Tolva_RUVO_MaterialResponseTest, TextureLinesShareRowsByHashAndEachTakesItsOwnBytes)
{
    using Lines = Tolva_MaterialResponse_TextureLineManager;
    Lines::Initialise();
    ASSERT_TRUE(Lines::HasTextureLines());
    Tolva_RUVO_MemoryManager& rxManager = *Tolva_RUVO::GetMemoryMgr();
    size_t const uTasks = rxManager.GetTextureUpdateTasks(0).size();
    struct Case
    {
        unsigned int uVersion;
        std::vector<StoredLine> axLines;
        std::vector<int> aiRows;   // per line, after reading
        size_t uUploads;           // rows written
    };
    Case const axCases[] = {
        // Two lines of one hash share a row; the second one's bytes are passed over.
        {2, {{0xA1, 1.0f}, {0xB2, 0.5f}, {0xA1, 2.0f}}, {0, 1, 0}, 2},
        // Known hashes from the earlier entry keep their rows; a new one takes the next.
        {2, {{0xB2, 0.0f}, {0xC3, 0.25f}}, {1, 2}, 1},
        // A version the platform does not read fills nothing, yet its line
        // still ends where the next hash starts.
        {1, {{0xD4, 1.0f}, {0xE5, 1.0f}}, {3, 4}, 0},
    };
    // A running total, because the upload queue is not emptied between cases.
    size_t uUploads = uTasks;
    for (Case const& t : axCases)
    {
        std::vector<unsigned char> const auBytes = StoredLines(t.axLines);
        Tolva_Chunk_Memory_Stream xStream(auBytes.data(), static_cast<unsigned int>(auBytes.size()));
        ASSERT_TRUE(Lines::ReadFromChunkStream(static_cast<unsigned int>(t.axLines.size()), t.uVersion, xStream));
        // Skipped and repeated lines must consume their bytes as well, or the next hash would be
        // read from the middle of a line.
        EXPECT_EQ(xStream.GetPosition(), auBytes.size());
        for (size_t u = 0; u < t.axLines.size(); ++u)
            EXPECT_EQ(Lines::GetTextureLineIndexFromHash(t.axLines[u].uHash), t.aiRows[u]) << std::hex << t.axLines[u].uHash;
        uUploads += t.uUploads;
        EXPECT_EQ(rxManager.GetTextureUpdateTasks(0).size(), uUploads);
    }
    EXPECT_EQ(Lines::GetTextureLineIndexFromHash(0x99), -1);

    // A count past the bytes is refused whole; a line cut inside its bytes
    // keeps the lines before it.
    std::vector<unsigned char> const auTwo = StoredLines({{0xF6, 1.0f}, {0xF7, 1.0f}});
    Tolva_Chunk_Memory_Stream xTooMany(auTwo.data(), static_cast<unsigned int>(auTwo.size()));
    // Three lines need 12,300 bytes and the stream has 8,200. The refusal comes before the first
    // line is filed, so the hash 0xF6 stays unknown.
    EXPECT_FALSE(Lines::ReadFromChunkStream(3, 2, xTooMany));
    EXPECT_EQ(Lines::GetTextureLineIndexFromHash(0xF6), -1);
    // Leaves 8,100 bytes: the first line is whole, and the second has 3,996 of its 4,096 bytes
    // after the hash.
    Tolva_Chunk_Memory_Stream xCut(auTwo.data(), static_cast<unsigned int>(auTwo.size() - 100));
    bool bOk = true;
    unsigned int uHash = 0;
    ASSERT_EQ(xCut.Read(4, &uHash), 4u);
    // AddLine expects the stream just past the hash, which is why the test reads the hash itself.
    // Row 5 is the next free one after the loop above.
    EXPECT_EQ(Lines::AddLine(uHash, 2, xCut, bOk), 5);
    EXPECT_TRUE(bOk);
    ASSERT_EQ(xCut.Read(4, &uHash), 4u);
    // The row returned does not matter here; the failure is reported through bOk, which was still
    // true after the first line.
    Lines::AddLine(uHash, 2, xCut, bOk);
    EXPECT_FALSE(bOk);
    EXPECT_GE(CountLines(L"cut short"), 1u);

    // After a reset every row is free and the next line takes row 0.
    Lines::Reset();
    EXPECT_EQ(Lines::GetTextureLineIndexFromHash(0xA1), -1);
    EXPECT_EQ(Lines::GetFreeRowCount(), System::kuTextureHeight);
    std::vector<unsigned char> const auOne = StoredLines({{0x77, 1.0f}});
    Tolva_Chunk_Memory_Stream xOne(auOne.data(), static_cast<unsigned int>(auOne.size()));
    ASSERT_TRUE(Lines::ReadFromChunkStream(1, 2, xOne));
    EXPECT_EQ(Lines::GetTextureLineIndexFromHash(0x77), 0);
    // After shutdown a look-up must still answer, with -1, and not touch the texture that is gone.
    Lines::Shutdown();
    EXPECT_FALSE(Lines::HasTextureLines());
    EXPECT_EQ(Lines::GetTextureLineIndexFromHash(0x77), -1);
}

// One line more than there are rows. Running out of rows is not an error: the read still succeeds,
// and the line left over has no row.
TEST_F(Tolva_RUVO_MaterialResponseTest, TextureLinesPastTheLastRowGetNoneAndTheirBytesArePassedOver)
{
    using Lines = Tolva_MaterialResponse_TextureLineManager;
    Lines::Initialise();
    std::vector<StoredLine> axLines;
    // The comparison is <= on purpose, to make the one line too many.
    for (unsigned int u = 0; u <= System::kuTextureHeight; ++u)
        axLines.push_back({0x1000u + u, 1.0f});
    std::vector<unsigned char> const auBytes = StoredLines(axLines);
    Tolva_Chunk_Memory_Stream xStream(auBytes.data(), static_cast<unsigned int>(auBytes.size()));
    // Version 1: rows are taken, none written.
    ASSERT_TRUE(Lines::ReadFromChunkStream(static_cast<unsigned int>(axLines.size()), 1, xStream));
    EXPECT_EQ(xStream.GetPosition(), auBytes.size());
    // Rows are handed out in reading order, so the last line that fits has row kuTextureHeight -
    // 1.
    EXPECT_EQ(Lines::GetTextureLineIndexFromHash(0x1000u + System::kuTextureHeight - 1), static_cast<int>(System::kuTextureHeight) - 1);
    EXPECT_EQ(Lines::GetTextureLineIndexFromHash(0x1000u + System::kuTextureHeight), -1);
    EXPECT_EQ(Lines::GetFreeRowCount(), 0u);
    Lines::Shutdown();
}


// Legacy lines carry no hash of their own, so the manager hashes their 4,096 bytes. Equal content
// then shares a row, just as equal stored hashes do.
TEST_F(Tolva_RUVO_MaterialResponseTest, LegacyTextureLinesAreFiledByTheHashOfTheirBytes)
{
    using Lines = Tolva_MaterialResponse_TextureLineManager;
    Lines::Initialise();
    Tolva_RUVO_MemoryManager& rxManager = *Tolva_RUVO::GetMemoryMgr();
    size_t const uTasks = rxManager.GetTextureUpdateTasks(0).size();
    // Three lines, the first and last equal: two rows, two uploads.
    std::vector<float> afLines;
    for (float const f : {1.0f, 0.5f, 1.0f})
        afLines.insert(afLines.end(), 1024, f);
    Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(afLines.data()), 3 * 4096);
    ASSERT_TRUE(Lines::Legacy_ReadFromChunkStream(3, xStream));
    EXPECT_EQ(xStream.GetPosition(), 3u * 4096);
    EXPECT_EQ(rxManager.GetTextureUpdateTasks(0).size(), uTasks + 2);
    EXPECT_EQ(Lines::GetFreeRowCount(), System::kuTextureHeight - 2);
    // The hash of the second line's bytes, which begin 1,024 floats into the array, must lead to
    // row 1. The third line matched the first and took no row.
    EXPECT_EQ(Lines::GetTextureLineIndexFromHash(Tolva_GetHashID_Binary(afLines.data() + 1024, 4096)), 1);
    // A count past the entry reads nothing.
    Tolva_Chunk_Memory_Stream xShort(static_cast<void const*>(afLines.data()), 3 * 4096);
    // Four lines need 16,384 bytes and the stream has 12,288. The size is checked before reading,
    // so the position stays at 0 and one console line is printed.
    EXPECT_FALSE(Lines::Legacy_ReadFromChunkStream(4, xShort));
    EXPECT_EQ(xShort.GetPosition(), 0u);
    EXPECT_EQ(CountLines(L"4 legacy texture lines do not fit"), 1u);
    Lines::Shutdown();
}

}  // namespace Tolva_RUVO_MaterialResponse_System_Test
