// Skin records: reading them (strips, vertices, CPU copies, trailing
// blocks), refusing damaged ones, resource-file entries and banks, the strip
// and material tests, material queries and the strip material cache.
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Skin_Renderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tests/Tolva/Apple/Rendering/Tolva_RUVO_Skin_TestSupport.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_ImmutableConstantBuffer.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Hierarchy.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ResourceFile.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_StateBlockManager.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Rendering/Tolva_SortedRender.h"

namespace Tolva_RUVO_Skin_Renderer_Test
{
using Skin = Tolva_RUVO_Skin;
using Strip = Tolva_RUVO_Skin_Strip;
using Bytes = std::vector<unsigned char>;

using Tolva_RUVO_Skin_TestSupport::Record;
using Tolva_RUVO_Skin_TestSupport::StoredStrip;

// Strips of 30, 0 and 12 indices over four vertices, one trailing block.
Record GoodRecord()
{
    // The three strip counts add up to 30 + 0 + 12 = 42, the number of indices pushed below. Tests
    // that alter one count or index rely on this exact match.
    Record xRecord;
    xRecord.m_axStrips = {{0x10, 0x11, 30, -1}, {0, 0x12, 0, 3}, {0x13, 0, 12, 15}};
    // With u % 4 every index lies in 0..3, inside the record's default of four vertices. The last
    // one, number 41, has the value 1.
    for (uint32_t u = 0; u < 42; ++u)
        xRecord.m_ausIndices.push_back(static_cast<uint16_t>(u % 4));
    xRecord.m_aauTrailing = {{1, 2, 3}};
    return xRecord;
}

// Fixture for tests that file skin records by hash and read them back. Records, hierarchy skins,
// materials, the current override map and the transparent-pass flag are shared static state, so
// each test starts from the resource system set up here and TearDown clears what a test may have
// left.
class Tolva_RUVO_SkinRendererTest : public mtl_TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        Tolva_Resource_System::Initialise();
    }
    void TearDown() override
    {
        // The skins and resource banks are dropped while the resource system is still up, and the
        // device is used once more before the base fixture's TearDown runs. A test may therefore
        // stop at a failed ASSERT without leaving its hashes taken for the next one.
        Skin::Reset();
        Tolva_Animation_System::s_xSkinResourceSet.DestroyAllResourceBanks();
        Tolva_MaterialResponse_System::Reset(true);
        Tolva_MaterialResponse_System::ResetCurrentOverrideMap();
        Tolva_SortedRender::SetTransparentPass(false);
        Tolva_Resource_System::Shutdown();
        m_pxDevice->HandleOutOfMemory();
        DeviceFixture::TearDown();
    }
    static bool Load(uint32_t uHash, Record const& rxRecord, uint32_t uVersion = Skin::kuVersion)
    {
        return Tolva_RUVO_Skin_TestSupport::Load(uHash, rxRecord, uVersion);
    }
    static Tolva_MaterialResponse* AddMaterial(uint32_t uHash)
    {
        bool bExisted = false;
        return Tolva_MaterialResponse_System::CreateNewMaterial(uHash, bExisted);
    }
};

// The record stores only a count per strip, so the loader has to derive each first index as the
// running sum of the counts before it.
TEST_F(Tolva_RUVO_SkinRendererTest, StripsTakeAccumulatedFirstIndicesAndEmptyStripsAreNeverDrawn)
{
    ASSERT_TRUE(Load(0x100, GoodRecord()));
    Skin* const pxSkin = Skin::Get(0x100);
    ASSERT_NE(nullptr, pxSkin);
    ASSERT_EQ(3u, pxSkin->GetStripCount());
    // The first indices run 0, 0 + 30 = 30 and 30 + 0 = 30. The empty middle strip shares its
    // start with the last one and is told apart by its count of 0, which also makes
    // ShouldRenderStrip false.
    struct Case
    {
        uint32_t m_uFirstIndex;
        uint32_t m_uIndexCount;
        int32_t m_iElement;
        bool m_bDrawn;
    } const axCases[] = {{0, 30, -1, true}, {30, 0, 3, false}, {30, 12, 15, true}};
    Tolva_Animation xAnimation;
    for (uint32_t u = 0; u < 3; ++u)
    {
        Strip const& rxStrip = pxSkin->GetStrip(u);
        EXPECT_EQ(axCases[u].m_uFirstIndex, rxStrip.m_uFirstIndex) << u;
        EXPECT_EQ(axCases[u].m_uIndexCount, rxStrip.m_uIndexCount) << u;
        EXPECT_EQ(axCases[u].m_iElement, rxStrip.m_iElement) << u;
        // Build() stores 7 as the fifth word of every strip, and it must come through unchanged.
        EXPECT_EQ(7u, rxStrip.m_uReserved) << u;
        // The sixth stored word is 0xABCDEF01, so a distance of exactly 0 shows that the field is
        // not filled from the record.
        EXPECT_EQ(0.0f, rxStrip.m_fDistance) << u;
        EXPECT_EQ(axCases[u].m_bDrawn, rxStrip.ShouldRenderStrip(xAnimation)) << u;
    }
    EXPECT_EQ(4u, pxSkin->GetVertexCount());
    EXPECT_EQ(42u, pxSkin->GetIndexCount());
    ASSERT_NE(nullptr, pxSkin->GetIndexBuffer());
    // Indices are 16 bits wide: 42 * 2 = 84 bytes.
    EXPECT_EQ(84u, pxSkin->GetIndexBuffer()->GetLength());
    // (first vector, 1) and (second vector, 0) in a 32-byte constant block.
    Tolva_RUVO_SkinUnpackConsts const& rxUnpack = pxSkin->GetUnpackConsts();
    // The six stored floats 1 to 6 are split into two groups of three, and each group gets a
    // fourth component, 1 for the first and 0 for the second. Both rows are joined here so that
    // one comparison covers all eight floats.
    std::vector<float> afUnpack(rxUnpack.m_afFirst, rxUnpack.m_afFirst + 4);
    afUnpack.insert(afUnpack.end(), rxUnpack.m_afSecond, rxUnpack.m_afSecond + 4);
    EXPECT_EQ((std::vector<float>{1, 2, 3, 1, 4, 5, 6, 0}), afUnpack);
    ASSERT_NE(nullptr, pxSkin->GetUnpackConstantBuffer());
    EXPECT_EQ(32u, pxSkin->GetUnpackConstantBuffer()->GetSize());
}

// A stored vertex has 40 bytes, and the buffer keeps bytes 0..7 and 16..39 of it, closed up to 32.
TEST_F(Tolva_RUVO_SkinRendererTest, VerticesLoseTheirBytes8To15)
{
    Record xZero = GoodRecord();
    Record xFilled = GoodRecord();
    // The two records differ only in the bytes that should be dropped, so their vertex buffers
    // must match byte for byte. If some of those bytes were kept, 0xEE would meet 0x00 in the
    // comparison.
    xFilled.m_ucDroppedBytes = 0xEE;
    ASSERT_TRUE(Load(0x100, xZero));
    ASSERT_TRUE(Load(0x101, xFilled));
    mtl::Buffer const* const pxA = Skin::Get(0x100)->GetVertexBuffer();
    mtl::Buffer const* const pxB = Skin::Get(0x101)->GetVertexBuffer();
    ASSERT_TRUE(pxA && pxB);
    ASSERT_EQ(4u * Skin::kuVertexBytes, pxA->GetLength());
    ASSERT_EQ(pxA->GetLength(), pxB->GetLength());
    EXPECT_EQ(0, std::memcmp(pxA->MapUnsafe(), pxB->MapUnsafe(), pxA->GetLength()));
    // Vertex 1: stored bytes 40..47, then 56..79.
    unsigned char const* const puc = static_cast<unsigned char const*>(pxA->MapUnsafe()) + Skin::kuVertexBytes;
    // Byte b of stored vertex v has the value v * 40 + b, so a value names its own source. For
    // vertex 1, output byte 8 is 40 + 16 = 56, the first byte after the gap, and output byte 31 is
    // 40 + 39 = 79.
    EXPECT_EQ(40, puc[0]);
    EXPECT_EQ(47, puc[7]);
    EXPECT_EQ(56, puc[8]);
    EXPECT_EQ(79, puc[31]);
}

TEST_F(Tolva_RUVO_SkinRendererTest, OtherVersionsAndTakenHashesAreRefusedAndTheFirstRecordStays)
{
    ASSERT_TRUE(Load(0x100, GoodRecord()));
    Skin const* const pxFirst = Skin::Get(0x100);
    // The second record has two strips instead of three, so the strip count checked below tells
    // which of the two is filed under the hash.
    Record xOther = GoodRecord();
    xOther.m_axStrips.pop_back();
    EXPECT_FALSE(Load(0x100, xOther));
    // Versions on both sides of the accepted 6 are tried under a free hash, so the refusal can
    // only come from the version.
    EXPECT_FALSE(Load(0x200, GoodRecord(), 5));
    EXPECT_FALSE(Load(0x200, GoodRecord(), 7));
    EXPECT_EQ(pxFirst, Skin::Get(0x100));
    EXPECT_EQ(3u, pxFirst->GetStripCount());
    EXPECT_EQ(nullptr, Skin::Get(0x200));
    // The refused loads must not leave a half-made entry behind: one skin is counted after four
    // attempts.
    EXPECT_EQ(1u, Skin::GetNumSkins());
}

// Each case damages a good record in one respect. The loader must return false, file nothing under
// the hash and log a single line.
TEST_F(Tolva_RUVO_SkinRendererTest, DamagedRecordsAreRefusedWithAConsoleLine)
{
    struct Case
    {
        char const* m_szWhat;
        Record m_xRecord;
        size_t m_uCut;   // bytes cut off the end
    };
    std::vector<Case> axCases;
    // Every case starts from a fresh GoodRecord(), so changes never add up between cases.
    auto const Add = [&axCases](char const* szWhat, auto const& rfnChange, size_t uCut = 0) {
        Record xRecord = GoodRecord();
        rfnChange(xRecord);
        axCases.push_back({szWhat, xRecord, uCut});
    };
    // 30 + 0 + 13 = 43 is one more than the 42 indices present, the smallest possible overrun.
    Add("strips pass the index count", [](Record& r) { r.m_axStrips[2].m_uIndexCount = 13; });
    // 0xFFFFFFF0 + 0 + 0x30 is 0x20 in 32-bit arithmetic. That is 32, below the 42 indices, so a
    // check on a wrapped sum would accept the record. The sum has to be wider, or be checked strip
    // by strip.
    Add("strip counts wrap past 32 bits", [](Record& r) {
        r.m_axStrips[0].m_uIndexCount = 0xFFFFFFF0u;
        r.m_axStrips[2].m_uIndexCount = 0x30u;
    });
    // Four vertices allow indices 0 to 3, so 4 is the first value out of range. It sits in the
    // very last index, which makes the check cover the whole list.
    Add("an index reaches the vertex count", [](Record& r) { r.m_ausIndices[41] = 4; });
    // At 40 stored bytes each, 0x10000000 vertices need 0x280000000 bytes, which does not fit in
    // 32 bits. The size check has to hold for such products too.
    Add("vertex count passes the entry", [](Record& r) { r.m_uHeaderVertices = 0x10000000u; });
    // Here the byte size, 0x7FFFFFFF * 2 = 0xFFFFFFFE, still fits in 32 bits and is simply far
    // larger than the entry.
    Add("index count passes the entry", [](Record& r) { r.m_uHeaderIndices = 0x7FFFFFFFu; });
    // Each trailing block needs at least its own 4-byte word count. 0x40000000 * 4 is exactly
    // 2^32, which would wrap to 0 in 32 bits.
    Add("trailing block count passes the entry", [](Record& r) { r.m_uHeaderTrailing = 0x40000000u; });
    // The block holds three words, 12 bytes, but claims four, so reading it would run 4 bytes past
    // the end.
    Add("trailing words pass the entry", [](Record& r) { r.m_uLastTrailingWords = 4; });
    // 0x40000001 * 4 wraps to 4 in 32 bits, and 4 bytes would fit in the 12 that remain. The case
    // is refused only if the byte size is computed without wrapping.
    Add("trailing words past 32 bits of bytes", [](Record& r) { r.m_uLastTrailingWords = 0x40000001u; });
    Add("record cut short", [](Record&) {}, 1);
    Add("header cut short", [](Record&) {}, 0);
    // Leaves 12 bytes, three of the five header words. The cut depends on the built size, so it is
    // filled in after the case has been added.
    axCases.back().m_uCut = axCases.back().m_xRecord.Build().size() - 12;
    for (Case const& rxCase : axCases)
    {
        // The cut is made on the finished bytes, so the header still describes the full record and
        // only the stream is too short.
        Bytes axBytes = rxCase.m_xRecord.Build();
        axBytes.resize(axBytes.size() - rxCase.m_uCut);
        Tolva_Chunk_Memory_Stream xStream(axBytes.data(), static_cast<unsigned>(axBytes.size()));
        // All cases use the same hash. This works because a refused record files nothing, and the
        // good record below can still take 0x300.
        EXPECT_FALSE(Skin::CreateSkinFromChunkStream(0x300, xStream, Skin::kuVersion)) << rxCase.m_szWhat;
        EXPECT_EQ(nullptr, Skin::Get(0x300)) << rxCase.m_szWhat;
        // The expected count stays at 1 from case to case, so the check relies on CountLines
        // reporting only the lines logged since it was last asked.
        EXPECT_EQ(1u, CountLines(L"record refused")) << rxCase.m_szWhat;
    }
    // The good record itself, with its trailing block, is read to its end.
    Bytes const axGood = GoodRecord().Build();
    Tolva_Chunk_Memory_Stream xStream(axGood.data(), static_cast<unsigned>(axGood.size()));
    EXPECT_TRUE(Skin::CreateSkinFromChunkStream(0x300, xStream, Skin::kuVersion));
    // The whole record is 20 header bytes, 3 * 24 for the strips, 24 for the unpack floats, 4 * 40
    // for the vertices, 84 for the indices and 4 + 12 for the trailing block: 376 bytes. Ending
    // there shows that the trailing block is consumed too.
    EXPECT_EQ(axGood.size(), xStream.GetPosition());
    EXPECT_EQ(0u, CountLines(L"record refused"));
}

// Whether a skin keeps CPU copies depends on the hierarchy skin with the same name hash: it must
// exist and have no auxiliary records.
TEST_F(Tolva_RUVO_SkinRendererTest, CPUCopiesOnlyForAKnownSkinWithoutAuxiliaryRecords)
{
    struct Case
    {
        char const* m_szWhat;
        bool m_bHierarchy;
        int m_iRecords;
        bool m_bCopies;
    } const axCases[] = {{"no hierarchy skin", false, 0, false},
                         {"no auxiliary records", true, 0, true},
                         {"two auxiliary records", true, 2, false}};
    uint32_t uHash = 0x400;
    for (Case const& rxCase : axCases)
    {
        // Each case gets its own hash, since a hash that is already taken refuses a second record
        // and would also find the previous case's hierarchy skin.
        ++uHash;
        if (rxCase.m_bHierarchy)
        {
            auto* const pxHierarchy = new Tolva_Hierarchy_Skin;
            ASSERT_TRUE(pxHierarchy->Initialise(rxCase.m_iRecords, 2));
            pxHierarchy->m_uNameHash = uHash;
            // The hierarchy skin is added before the record is loaded, because the copies are
            // expected as soon as Load returns. The test does not delete it after handing it over.
            ASSERT_TRUE(Tolva_Animation_System::AddSkin(pxHierarchy));
        }
        ASSERT_TRUE(Load(uHash, GoodRecord())) << rxCase.m_szWhat;
        Skin const* const pxSkin = Skin::Get(uHash);
        EXPECT_EQ(rxCase.m_bCopies, pxSkin->GetCPUVertices() != nullptr) << rxCase.m_szWhat;
        EXPECT_EQ(rxCase.m_bCopies, pxSkin->GetCPUIndices() != nullptr) << rxCase.m_szWhat;
        ASSERT_NE(nullptr, pxSkin->GetVertexBuffer());
        if (rxCase.m_bCopies)
        {
            // The CPU copy is compared with the packed buffer and its kuVertexBytes stride, so it
            // holds the shortened vertices and not the 40-byte stored ones.
            EXPECT_EQ(0, std::memcmp(pxSkin->GetCPUVertices(), pxSkin->GetVertexBuffer()->MapUnsafe(),
                                     4 * Skin::kuVertexBytes));
            EXPECT_EQ(0, std::memcmp(pxSkin->GetCPUIndices(), pxSkin->GetIndexBuffer()->MapUnsafe(), 84));
        }
    }
}

// Each strip offers its first hash and then its second, and zeros are skipped. The record below
// therefore yields 0xA, 0xB, 0xC, 0x13.
TEST_F(Tolva_RUVO_SkinRendererTest, MaterialQueriesListNonZeroHashesInStripOrder)
{
    Record xRecord = GoodRecord();
    // The middle strip has no indices, yet its 0xC is still listed: the queries go by hashes and
    // not by what would be drawn.
    xRecord.m_axStrips = {{0xA, 0xB, 30, -1}, {0, 0xC, 0, -1}, {0x13, 0, 12, -1}};
    ASSERT_TRUE(Load(0x100, xRecord));
    Tolva_Hierarchy_Skin xKnown;
    xKnown.m_uNameHash = 0x100;
    Tolva_Hierarchy_Skin xUnknown;
    xUnknown.m_uNameHash = 0x999;
    struct Case
    {
        uint32_t m_uCapacity;
        // The capacity limits the output without an error: 3 drops 0x13, 2 drops 0xC as well, and
        // 0 writes nothing. With room for 8 the count returned is the 4 hashes found.
        std::vector<uint32_t> m_auExpected;
    } const axCases[] = {{3, {0xA, 0xB, 0xC}}, {2, {0xA, 0xB}}, {8, {0xA, 0xB, 0xC, 0x13}}, {0, {}}};
    for (Case const& rxCase : axCases)
    {
        std::vector<uint32_t> auOut(8, 0);
        uint32_t const uCount = Tolva_RUVO_Skin_Renderer::GetMaterials(&xKnown, rxCase.m_uCapacity, auOut.data());
        auOut.resize(uCount);
        EXPECT_EQ(rxCase.m_auExpected, auOut) << rxCase.m_uCapacity;
    }
    uint32_t uOut = 0;
    // A skin without a record and a null skin both answer with a count of 0, so callers need not
    // check for a record first.
    EXPECT_EQ(0u, Tolva_RUVO_Skin_Renderer::GetMaterials(&xUnknown, 1, &uOut));
    EXPECT_EQ(0u, Tolva_RUVO_Skin_Renderer::GetMaterials(nullptr, 1, &uOut));
    EXPECT_EQ(Skin::Get(0x100), Tolva_RUVO_Skin_Renderer::GetSkin(&xKnown));
    EXPECT_EQ(nullptr, Tolva_RUVO_Skin_Renderer::GetSkin(&xUnknown));

    // Traversal stops at the first true.
    struct Recorder final : Tolva_RUVO_Skin_Material_Functor
    {
        std::vector<uint32_t> m_auSeen;
        uint32_t m_uStopAt = 0;
        bool operator()(uint32_t uHash) override
        {
            // The hash is noted before it is compared, so the one that stops the walk is the last
            // entry in the list: 0xA, 0xB.
            m_auSeen.push_back(uHash);
            return uHash == m_uStopAt;
        }
    } xRecorder;
    xRecorder.m_uStopAt = 0xB;
    EXPECT_TRUE(Tolva_RUVO_Skin_Renderer::TraverseMaterials(&xKnown, xRecorder));
    EXPECT_EQ((std::vector<uint32_t>{0xA, 0xB}), xRecorder.m_auSeen);
    xRecorder.m_auSeen.clear();
    // No strip uses 0x77, so the functor never returns true. The walk sees all four hashes and the
    // result is false.
    xRecorder.m_uStopAt = 0x77;
    EXPECT_FALSE(Tolva_RUVO_Skin_Renderer::TraverseMaterials(&xKnown, xRecorder));
    EXPECT_EQ(4u, xRecorder.m_auSeen.size());
    EXPECT_FALSE(Tolva_RUVO_Skin_Renderer::TraverseMaterials(&xUnknown, xRecorder));
    EXPECT_TRUE(Tolva_RUVO_Skin_Renderer::AnyMaterialMatchesProperty(&xKnown, [](uint32_t u) { return u == 0x13; }));
    EXPECT_FALSE(Tolva_RUVO_Skin_Renderer::AnyMaterialMatchesProperty(&xKnown, [](uint32_t u) { return u == 0x14; }));
}

// A material counts as transparent here when its blend mode is not 0 and flag 1 is clear; such
// strips belong inside the transparent pass and the others outside. Render mode 2 turns the strip
// off in either place, even when the pass is not checked.
TEST_F(Tolva_RUVO_SkinRendererTest, StripMaterialTestFollowsTheTransparentPass)
{
    Tolva_MaterialResponse xMaterial;
    struct Case
    {
        char const* m_szWhat;
        unsigned int m_uBlendMode;
        unsigned int m_uFlags;
        unsigned int m_uRenderMode;
        bool m_bCheckPass;
        bool m_bOutside;   // outside the transparent pass
        bool m_bInside;
    } const axCases[] = {
        {"opaque", 0, 0, 0, true, true, false},
        {"decal, blend 1", 1, 1, 0, true, true, false},
        {"transparent, blend 1", 1, 0, 0, true, false, true},
        {"transparent, blend 2", 2, 0, 0, true, false, true},
        {"opaque decal", 0, 1, 0, true, true, false},
        {"transparent, pass not checked", 1, 0, 0, false, true, true},
        {"don't render", 0, 0, 2, true, false, false},
        {"don't render, pass not checked", 1, 0, 2, false, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        // One material object serves every case, so all three inputs are written each time and
        // nothing carries over from the case before.
        xMaterial.m_auParameters[0] = rxCase.m_uBlendMode;
        xMaterial.m_uFlags = rxCase.m_uFlags;
        xMaterial.m_uRenderMode = rxCase.m_uRenderMode;
        for (bool const bInside : {false, true})
        {
            Tolva_SortedRender::SetTransparentPass(bInside);
            EXPECT_EQ(bInside ? rxCase.m_bInside : rxCase.m_bOutside,
                      Strip::ShouldRenderStripMaterial(&xMaterial, rxCase.m_bCheckPass))
                << rxCase.m_szWhat << (bInside ? ", inside" : ", outside");
        }
    }
    // A missing material refuses the strip even when the pass is left out of the decision.
    EXPECT_FALSE(Strip::ShouldRenderStripMaterial(nullptr, false));
}

// Each strip and layer has two cache slots, one for lookups that respect the override map and one
// for those that ignore it. With a shared slot, the first caller would decide what the other kind
// of caller gets.
TEST_F(Tolva_RUVO_SkinRendererTest, StripMaterialCacheKeepsAColumnPerOverrideChoice)
{
    // The materials are added before the record is loaded, because the slots are expected to point
    // at the default material right after the load.
    Tolva_MaterialResponse* const pxDefault = AddMaterial(Tolva_MaterialResponse_System::kuDefaultMaterialHash);
    Tolva_MaterialResponse* const pxA = AddMaterial(0x10);
    Tolva_MaterialResponse* const pxB = AddMaterial(0x11);
    Tolva_MaterialResponse* const pxReplacement = AddMaterial(0x55);
    // In map 0x777 the hash 0x10 is replaced by 0x55. The second layer's 0x11 has no entry and
    // resolves to the same material in both columns.
    Tolva_MaterialResponse_System::s_xOverrides.AddOverride(0x777, 0x10, 0x55);
    ASSERT_TRUE(Load(0x100, GoodRecord()));
    Skin* const pxSkin = Skin::Get(0x100);
    // At load every slot holds hash 0 and the default material.
    for (bool const bRespect : {false, true})
        for (uint32_t uLayer = 0; uLayer < 2; ++uLayer)
        {
            EXPECT_EQ(0u, pxSkin->GetMaterialCacheSlot(0, uLayer, bRespect).GetHash());
            EXPECT_EQ(pxDefault, pxSkin->GetMaterialCacheSlot(0, uLayer, bRespect).GetMaterial());
        }
    Tolva_MaterialResponse_System::SetCurrentOverrideMap(0x777);
    Tolva_Animation xRespecting;
    Tolva_Animation xIgnoring;
    xIgnoring.SetRespectMaterialOverrides(false);
    struct Case
    {
        Tolva_Animation const* m_pxAnimation;
        uint32_t m_uLayer;
        // The last case repeats the first after the ignoring lookup has filled its own slot. It
        // must still give the replacement, which shows that the two columns do not overwrite each
        // other.
        Tolva_MaterialResponse const* m_pxExpected;
    } const axCases[] = {{&xRespecting, 0, pxReplacement}, {&xIgnoring, 0, pxA}, {&xRespecting, 1, pxB},
                         {&xIgnoring, 1, pxB},             {&xRespecting, 0, pxReplacement}};
    for (Case const& rxCase : axCases)
        EXPECT_EQ(rxCase.m_pxExpected, pxSkin->GetStripMaterial(0, rxCase.m_uLayer, *rxCase.m_pxAnimation));
    // Each column keeps its own lookup: the override map going away does
    // not reach a cached hash, and the other column never held it.
    Tolva_MaterialResponse_System::ResetCurrentOverrideMap();
    EXPECT_EQ(pxReplacement, pxSkin->GetStripMaterial(0, 0, true));
    EXPECT_EQ(pxA, pxSkin->GetStripMaterial(0, 0, false));
    // The slot is keyed by the strip's own hash, 0x10, and not by the 0x55 it resolved to. That is
    // why the lookup above still hits after the map is gone.
    EXPECT_EQ(0x10u, pxSkin->GetMaterialCacheSlot(0, 0, true).GetHash());
    // Strips run 0..2 and layers 0..1, so both calls are one past the end and give null.
    EXPECT_EQ(nullptr, pxSkin->GetStripMaterial(3, 0, true));
    EXPECT_EQ(nullptr, pxSkin->GetStripMaterial(0, 2, true));
}

// The hierarchy skin asks its record; the skin's end chunk keeps the most
// strips any detail level has on the root.
TEST_F(Tolva_RUVO_SkinRendererTest, HierarchySkinsAnswerFromTheirRecords)
{
    Record xFour = GoodRecord();
    // The fourth strip has no indices but still counts as a render packet, giving this record 4
    // against 3.
    xFour.m_axStrips.push_back({0x20, 0, 0, -1});
    ASSERT_TRUE(Load(0x100, GoodRecord()));
    ASSERT_TRUE(Load(0x102, xFour));
    auto* const pxRoot = new Tolva_Hierarchy_Skin;
    ASSERT_TRUE(pxRoot->Initialise(0, 2));
    pxRoot->m_uNameHash = 0x100;
    ASSERT_TRUE(Tolva_Animation_System::AddSkin(pxRoot));
    auto* const pxLevel = new Tolva_Hierarchy_Skin;
    pxLevel->m_uNameHash = 0x102;
    // The detail level is reached through the root and is not added to the animation system
    // itself.
    pxRoot->AppendDetailLevel(pxLevel);
    Tolva_Hierarchy_Skin xUnknown;
    xUnknown.m_uNameHash = 0x999;

    EXPECT_EQ(3u, pxRoot->Platform_GetNumberOfRenderPackets());
    EXPECT_EQ(4u, pxLevel->Platform_GetNumberOfRenderPackets());
    EXPECT_EQ(0u, xUnknown.Platform_GetNumberOfRenderPackets());
    EXPECT_EQ(-1, pxRoot->Platform_GetTextureIndex());
    unsigned int auOut[4] = {};
    EXPECT_EQ(3u, pxRoot->Platform_GetMaterials(3, auOut));
    // The third hash is 0x12 from the second strip, whose first hash is 0 and takes up no place in
    // the output.
    EXPECT_EQ(0x12u, auOut[2]);
    EXPECT_TRUE(pxLevel->Platform_AnyMaterialMatchesProperty([](unsigned int u) { return u == 0x20; }));
    EXPECT_FALSE(pxRoot->Platform_AnyMaterialMatchesProperty([](unsigned int u) { return u == 0x20; }));

    // The chunk's payload is the root's name hash with the low byte first: 00 01 00 00 is 0x100.
    unsigned char const aucHash[4] = {0x00, 0x01, 0x00, 0x00};
    Tolva_Chunk_Memory_Stream xStream(aucHash, 4);
    ASSERT_TRUE(Tolva_Chunk_Hierarchy_Skin_End::Process(Tolva_Chunk_Header(), xStream));
    // The root has 3 strips and its detail level 4, so the larger value is kept.
    EXPECT_EQ(4u, pxRoot->m_uRenderPacketCount);
}

// Skin entries of a resource file land in the current bank and go with it.
TEST_F(Tolva_RUVO_SkinRendererTest, ResourceFileEntriesOfKinds1And2FileRecordsInTheCurrentBank)
{
    Tolva_TestContentRoots xRoots;
    Bytes const axRecord = GoodRecord().Build();
    Bytes axFile = axRecord;
    axFile.insert(axFile.end(), axRecord.begin(), axRecord.end());
    // The filler after the second record keeps the file longer than both entries, so the position
    // check below can tell stopping at the entry's end from running to the end of the file.
    axFile.insert(axFile.end(), 16, 0x5A);
    xRoots.WriteBundleFile("skins.bin", axFile);
    int const iHandle = Tolva_FileAccess::Open("skins.bin");
    ASSERT_GE(iHandle, 0);
    // The bank has to exist before the entries are processed, as the records are filed in the
    // current bank and removed with it.
    ASSERT_TRUE(Tolva_Resource_System::CreateResourceBank(0x1234, "level", 0));
    Tolva_Chunk_Header xHeader;
    xHeader.m_iVersion = Skin::kuVersion;
    xHeader.m_auExtraWords[0] = Tolva_Chunk_ResourceFile::RESOURCE_RENDERER;
    // The third extra word is the entry's size in bytes, and it limits how much of the file the
    // record may use.
    xHeader.m_auExtraWords[2] = static_cast<unsigned>(axRecord.size());
    struct Case
    {
        unsigned int m_uKind;
        char const* m_szName;
    } const axCases[] = {{1, "hero_body"}, {2, "hero_head"}};
    for (Case const& rxCase : axCases)
    {
        xHeader.m_auExtraWords[1] = rxCase.m_uKind;
        EXPECT_TRUE(Tolva_Chunk_ResourceFile::Platform_Process(xHeader, iHandle, rxCase.m_szName));
        ASSERT_NE(nullptr, Skin::Get(Tolva_GetHashID(rxCase.m_szName))) << rxCase.m_szName;
        EXPECT_NE(0u, Skin::GetBankMask(Tolva_GetHashID(rxCase.m_szName)));
    }
    // Each call starts where the previous one stopped, so after two entries the handle stands at 2
    // * 376 = 752.
    EXPECT_EQ(2 * axRecord.size(), Tolva_FileAccess::GetFilePosition(iHandle));
    // One byte short: refused with a line, and the file still reaches the entry's end.
    ASSERT_TRUE(Tolva_FileAccess::SeekFile(iHandle, 0));
    xHeader.m_auExtraWords[2] = static_cast<unsigned>(axRecord.size() - 1);
    // The call returns true although the record is refused. The refusal shows only in the log line
    // and the missing skin, and the handle still moves to the entry's end so that a following
    // entry could be read.
    EXPECT_TRUE(Tolva_Chunk_ResourceFile::Platform_Process(xHeader, iHandle, "hero_legs"));
    EXPECT_EQ(axRecord.size() - 1, Tolva_FileAccess::GetFilePosition(iHandle));
    EXPECT_EQ(nullptr, Skin::Get(Tolva_GetHashID("hero_legs")));
    EXPECT_EQ(1u, CountLines(L"record refused"));
    Tolva_FileAccess::Close(iHandle);

    ASSERT_TRUE(Tolva_Resource_System::DestroyResourceBank(0x1234));
    EXPECT_EQ(nullptr, Skin::Get(Tolva_GetHashID("hero_body")));
    // Both skins were filed in the destroyed bank and the refused one never existed, so no skin is
    // left.
    EXPECT_EQ(0u, Skin::GetNumSkins());
}
TEST_F(Tolva_RUVO_SkinRendererTest, ViewportStatesFollowTheRenderScaleAndTheLargestGeometryBuffer)
{
    using Renderer = Tolva_RUVO_Skin_Renderer;
    // The state block manager is brought up before the renderer, whose viewport states it holds,
    // and is shut down after it.
    Tolva_RUVO_StateBlockManager::Initialise();
    uint32_t const uOldWidth = Tolva_RUVO_Graphics::GetMaxMRTWidth();
    uint32_t const uOldHeight = Tolva_RUVO_Graphics::GetMaxMRTHeight();
    float const fOldScale = Tolva_GraphicsOptions::s_xCurrentOptions.m_fRenderScale;
    // The odd height makes rounding visible: 501 * 0.75 = 375.75 becomes 375, and 501 * 0.5 =
    // 250.5 becomes 250.
    Tolva_RUVO_Graphics::SetMaxMRTSize(1000, 501);
    Renderer::Initialise();
    // Taken after the renderer has made its states, as the mark that the three rebuilds below must
    // not raise.
    uint32_t const uLiveStates = Tolva_RUVO_StateBlockManager::GetHighWater();
    struct Case
    {
        float m_fRenderScale;
        uint32_t m_uWidth;   // before the dynamic-resolution scale
        uint32_t m_uHeight;
    } const axCases[] = {{1.0f, 1000, 501}, {0.75f, 750, 375}, {0.5f, 500, 250}};
    for (Case const& rxCase : axCases)
    {
        Tolva_GraphicsOptions::s_xCurrentOptions.m_fRenderScale = rxCase.m_fRenderScale;
        Renderer::UpdateViewportStates();
        // The size is cut to whole pixels by the render scale first and multiplied by the
        // dynamic-resolution scale afterwards. The viewport keeps any fraction from the second
        // step, while the scissor drops it.
        float const fWidth = Tolva_RUVO_DRS::GetScaleWidth() * static_cast<float>(rxCase.m_uWidth);
        float const fHeight = Tolva_RUVO_DRS::GetScaleHeight() * static_cast<float>(rxCase.m_uHeight);
        struct State
        {
            uint32_t m_uIndex;
            // The sky box state squeezes depth into 0.999..1, at the far end, while the other
            // state uses the full 0..1 range.
            float m_fMinDepth;
        } const axStates[] = {{Renderer::GetSkyboxObjViewportIndex(), 0.999f},
                              {Renderer::GetMRTObjViewportIndex(), 0.0f}};
        for (State const& rxState : axStates)
        {
            Tolva_RUVO_ViewportState const* const pxState = Tolva_RUVO_StateBlockManager::GetViewportState(rxState.m_uIndex);
            ASSERT_NE(nullptr, pxState) << rxCase.m_fRenderScale;
            EXPECT_EQ((std::vector<float>{0.0f, 0.0f, fWidth, fHeight, rxState.m_fMinDepth, 1.0f}),
                      std::vector<float>(pxState->m_afViewport, pxState->m_afViewport + 6))
                << rxCase.m_fRenderScale;
            EXPECT_EQ((std::vector<uint32_t>{0, 0, uint32_t(fWidth), uint32_t(fHeight)}),
                      std::vector<uint32_t>(pxState->m_auScissor, pxState->m_auScissor + 4))
                << rxCase.m_fRenderScale;
        }
    }
    // Rebuilding replaces the two states instead of adding more.
    EXPECT_EQ(uLiveStates, Tolva_RUVO_StateBlockManager::GetHighWater());
    Renderer::Shutdown();
    // The callbacks are cleared before the old size is put back, so that change no longer reaches
    // them.
    Tolva_RUVO_Graphics::ClearResChangeCallbacks();
    Tolva_GraphicsOptions::s_xCurrentOptions.m_fRenderScale = fOldScale;
    Tolva_RUVO_Graphics::SetMaxMRTSize(uOldWidth, uOldHeight);
    Tolva_RUVO_StateBlockManager::Shutdown();
}
}  // namespace Tolva_RUVO_Skin_Renderer_Test
