/*
 * Checks how font and kerning chunks become fonts by sending them through a real load. A test
 * writes its chunks into an in-memory archive, the fixture stores that archive as a bundle file
 * and loads it, and the test then asks the font system what it holds. Kerning has no target name
 * in these archives, so the order in which chunks are written decides which font receives it. A
 * refused chunk does not fail the load, so the tests look at handles, slots and kerning counts
 * instead of the load result.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Font.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Rendering/Tolva_Font.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestArchive.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

namespace tolva_chunk_font_test
{
class Tolva_Chunk_FontTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Textures come up before fonts because a loaded glyph page holds a texture index that has
        // to agree with Tolva_Texture_Management. The chunk handlers come last, when both systems
        // they fill exist.
        Tolva_Texture_Management::Initialise();
        Tolva_Font_System::Initialise();
        Tolva_Chunk_Font::RegisterHandlers();
    }
    void TearDown() override
    {
        // Reverse order of SetUp for the two systems. Handlers are removed as well, so the next
        // test registers them into an empty table.
        Tolva_Font_System::Shutdown();
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        Tolva_Texture_Management::Shutdown();
    }
    // Returns the loader's result for the whole file. It stays true when single chunks are
    // refused, so a true result says nothing about whether a given font was stored.
    bool Load(std::function<void(Tolva_Chunk_Stream&)> const& fnWrite)
    {
        m_xRoots.WriteBundleFile("font.tlx", Tolva_TestArchive::Build(fnWrite));
        return Tolva_ChunkLoading_System::LoadTolvaFile("font.tlx");
    }
    // Page 0: 'A' to 'C' on a 64 x 32 texture; page 1: '?' only.
    static Tolva_Font Font(float fScale)
    {
        Tolva_Font xFont;
        xFont.m_fFontHeight = 10.0f;
        xFont.m_fFontScale = fScale;
        xFont.m_xPages.resize(2);
        std::strcpy(xFont.m_xPages[0].m_acTextureName, "letters.dds");
        xFont.m_xPages[0].m_iFirstCharacter = 'A';
        xFont.m_xPages[0].m_iLastCharacter = 'C';
        xFont.m_xPages[0].m_uTextureWidth = 64;
        xFont.m_xPages[0].m_uTextureHeight = 32;
        for (int c = 'A'; c <= 'C'; ++c)
        {
            Tolva_Font_Glyph xGlyph;
            xGlyph.m_iCharacter = c;
            // The u coordinates are 0, 0.25 and 0.5 for 'A', 'B' and 'C'. 'B' is the glyph later
            // checked for the texel shift.
            xGlyph.m_fU = 0.25f * static_cast<float>(c - 'A');
            xGlyph.m_fWidth = 4.0f;
            // Not zero on purpose of the checks: a version 6 load must give 0 here, which shows
            // that the offset was not carried in that layout.
            xGlyph.m_fYOffset = 1.0f;
            xFont.m_xPages[0].m_xGlyphs.push_back(xGlyph);
        }
        std::strcpy(xFont.m_xPages[1].m_acTextureName, "marks.dds");
        // '?' is 63 and 'A' is 65, so the second page covers characters below the first. Page
        // ranges need not ascend, but they must not overlap.
        xFont.m_xPages[1].m_iFirstCharacter = xFont.m_xPages[1].m_iLastCharacter = '?';
        Tolva_Font_Glyph xQuestion;
        xQuestion.m_iCharacter = '?';
        // Index 0 points at the first word of the kerning table. A font with no kerning chunk
        // still loads, but a kerning chunk of zero words leaves this index past the table and the
        // font is refused.
        xQuestion.m_usKerningIndex = 0;
        xFont.m_xPages[1].m_xGlyphs.push_back(xQuestion);
        return xFont;
    }

    Tolva_TestContentRoots m_xRoots;
};

TEST_F(Tolva_Chunk_FontTest, FontsAndKerningLoadWithTheirScaleAndTexelCentres)
{
    // One kerning list: the number of pairs, then two words for each pair. One pair needs 1 + 2 *
    // 1 = 3 words, which is exactly the length passed.
    unsigned short const ausKerning[3] = {1, 'B', 0xFFFE};
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_Font::Create(rxOut, "Arial_9.fnt", Font(2.0f));           // v9: the scale only
        Tolva_Chunk_Font_Kerning::Create(rxOut, ausKerning, 3);
        Tolva_Chunk_Font::Create(rxOut, "Scaled", Font(2.0f), 6);             // v6: metrics scaled
        Tolva_Chunk_Font::Create(rxOut, "Old", Font(1.0f), 3);                // v3: no scale
        Tolva_Chunk_Font::Create(rxOut, "TooOld", Font(1.0f), 2);
        Tolva_Chunk_Font::Create(rxOut, "TooNew", Font(1.0f), 10);
    }));
    // The font was written as "Arial_9.fnt". It is found without its extension, under the fonts
    // folder, and with different letter case.
    int const iArial = Tolva_Font_System::GetFontHandle("\\FONTS\\arial_9");
    ASSERT_EQ(iArial, 0);
    Tolva_Font const* pxArial = Tolva_Font_System::GetFont_Internal(iArial);
    EXPECT_EQ(pxArial->m_fFontScale, 2.0f);
    EXPECT_EQ(pxArial->GetFontHeight(), 10.0f);
    ASSERT_EQ(pxArial->m_uKerningWords, 3u);
    EXPECT_EQ(pxArial->m_pusKerning[2], 0xFFFE);
    // FindGlyph can also report the page that holds the glyph, which gives access to the page's
    // texture below.
    Tolva_Font_GlyphPage const* pxPage = nullptr;
    Tolva_Font_Glyph const* pxB = pxArial->FindGlyph('B', &pxPage);
    ASSERT_TRUE(pxB && pxPage);
    // Loading moves the coordinates by half a texel. On a texture 64 wide that is 0.5 / 64 =
    // 0.0078125, so 0.25 becomes 0.2421875; v uses the height of 32 and goes from 0 to -0.015625.
    EXPECT_FLOAT_EQ(pxB->m_fU, 0.25f - 0.5f / 64.0f);
    EXPECT_FLOAT_EQ(pxB->m_fV, -0.5f / 32.0f);
    EXPECT_EQ(pxPage->m_iTextureIndex, Tolva_Texture_Management::FindTexture(Tolva_GetHashID_IgnoreExtension("letters.dds")));
    ASSERT_TRUE(pxArial->IsFastPathReady());
    EXPECT_EQ(pxArial->GetFastGlyph('C')->m_iCharacter, 'C');
    // 'z' lies on neither page, so the fast lookup answers with the '?' glyph instead of null.
    // Callers of the fast path therefore depend on '?' being in the font.
    EXPECT_EQ(pxArial->GetFastGlyph('z')->m_iCharacter, '?');

    Tolva_Font const* pxScaled = Tolva_Font_System::GetFont_Internal(Tolva_Font_System::GetFontHandle("\\fonts\\Scaled"));
    ASSERT_TRUE(pxScaled);
    // Version 6 multiplies the metrics by the scale of 2 while loading: height 10 becomes 20 and
    // glyph width 4 becomes 8. The version 9 font above keeps height 10 and carries the scale
    // separately.
    EXPECT_EQ(pxScaled->GetFontHeight(), 20.0f);
    EXPECT_EQ(pxScaled->FindGlyph('A')->m_fWidth, 8.0f);
    EXPECT_EQ(pxScaled->FindGlyph('A')->m_fYOffset, 0.0f); // v6 carries no y offset
    Tolva_Font const* pxOld = Tolva_Font_System::GetFont_Internal(Tolva_Font_System::GetFontHandle("\\fonts\\Old"));
    ASSERT_TRUE(pxOld);
    // Font() sets no cell height. The value expected for this old layout equals the font height of
    // 10.
    EXPECT_EQ(pxOld->m_fCellHeight, 10.0f);
    // Versions 3, 6 and 9 load in this archive; 2 and 10 lie just outside that span and leave no
    // font, which the lookup reports as -1.
    EXPECT_EQ(Tolva_Font_System::GetFontHandle("\\fonts\\TooOld"), -1);
    EXPECT_EQ(Tolva_Font_System::GetFontHandle("\\fonts\\TooNew"), -1);
}

TEST_F(Tolva_Chunk_FontTest, DamagedChunksAndFullSlotsStoreNothing)
{
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        unsigned short const usWord = 7;
        Tolva_Chunk_Font_Kerning::Create(rxOut, &usWord, 1); // no font yet
        // Written by hand, because the damaged counts must not agree with the data that follows.
        // The name takes a fixed field of 100 bytes.
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Font::kuID), 9, 0);
        char acName[100] = "Huge";
        rxOut.Write(sizeof acName, acName);
        rxOut << 10.0f << 0x1000000u; // pages the chunk cannot hold
        rxOut.WriteChunk_End();
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Font_Kerning::kuID), 0, 0);
        // Announces 1000 kerning words, but only four bytes follow the count.
        rxOut << 1000u << 1u;
        rxOut.WriteChunk_End();
        // Seven fonts for six slots. Face5 must land in slot 5, which also proves that the refused
        // "Huge" font used up no slot, and Face6 finds none free.
        for (int i = 0; i < 7; ++i)
            Tolva_Chunk_Font::Create(rxOut, ("Face" + std::to_string(i)).c_str(), Font(1.0f));
    }));
    EXPECT_EQ(Tolva_Font_System::GetFontHandle("\\fonts\\Huge"), -1);
    EXPECT_EQ(Tolva_Font_System::GetFontHandle("\\fonts\\Face5"), 5);
    EXPECT_EQ(Tolva_Font_System::GetFontHandle("\\fonts\\Face6"), -1);
    // All slots are filled by now, so the returned pointers can be used directly. None may have
    // picked up words from the early or the damaged kerning chunk.
    for (int i = 0; i < Tolva_Font_System::kiMaxFonts; ++i)
        EXPECT_EQ(Tolva_Font_System::GetFont_Internal(i)->m_uKerningWords, 0u);
}
// Kerning belongs to the font of the "FONT" chunk before it: after a font
// chunk that stored nothing it lands on no font, whichever is current.
TEST_F(Tolva_Chunk_FontTest, KerningGoesOnlyToTheFontOfTheChunkBeforeIt)
{
    unsigned short const ausKerning[3] = {1, 'B', 0xFFFE};
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_Font::Create(rxOut, "First", Font(1.0f));
        Tolva_Chunk_Font::Create(rxOut, "TooNew", Font(1.0f), 10); // refused
        // Must not fall back to "First", although that is the last font stored so far.
        Tolva_Chunk_Font_Kerning::Create(rxOut, ausKerning, 3);
        Tolva_Chunk_Font::Create(rxOut, "Second", Font(1.0f));
        Tolva_Chunk_Font_Kerning::Create(rxOut, ausKerning, 3);
        // "First" and "Second" hold two slots and these four fill the rest. Face3 is then the last
        // stored font, the one that would wrongly receive the kerning written after "NoSlot".
        for (int i = 0; i < 4; ++i)
            Tolva_Chunk_Font::Create(rxOut, ("Face" + std::to_string(i)).c_str(), Font(1.0f));
        Tolva_Chunk_Font::Create(rxOut, "NoSlot", Font(1.0f)); // all six slots taken
        Tolva_Chunk_Font_Kerning::Create(rxOut, ausKerning, 1);
    }));
    EXPECT_EQ(Tolva_Font_System::GetFont_Internal(Tolva_Font_System::GetFontHandle("\\fonts\\First"))->m_uKerningWords, 0u);
    EXPECT_EQ(Tolva_Font_System::GetFont_Internal(Tolva_Font_System::GetFontHandle("\\fonts\\Second"))->m_uKerningWords, 3u);
    EXPECT_EQ(Tolva_Font_System::GetFont_Internal(Tolva_Font_System::GetFontHandle("\\fonts\\Face3"))->m_uKerningWords, 0u);
}

// Pages that overlap or hold glyphs out of order, and kerning that points
// past its table, refuse the font with a console line; the fonts around
// them load.
TEST_F(Tolva_Chunk_FontTest, DamagedPagesAndKerningRefuseTheFont)
{
    Tolva_CommandConsole::EarlyInitialise();
    // Drops lines already in the console store, so that the count at the end covers this load
    // alone.
    Tolva_CommandConsole_TestSupport::ClearStore();
    unsigned short const ausSound[3] = {1, 'B', 0xFFFE};
    // Two pairs would need 1 + 2 * 2 = 5 words, but the table has three.
    unsigned short const ausTooManyPairs[3] = {2, 'B', 0xFFFE};
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_Font xOverlap = Font(1.0f);
        xOverlap.m_xPages[1].m_iLastCharacter = 'B'; // '?' to 'B' over 'A' to 'C'
        Tolva_Chunk_Font::Create(rxOut, "Overlap", xOverlap);
        Tolva_Font xUnsorted = Font(1.0f);
        // The glyphs now run 'C', 'B', 'A' while the page's first and last characters stay
        // correct, so the order is the one thing wrong.
        std::swap(xUnsorted.m_xPages[0].m_xGlyphs[0], xUnsorted.m_xPages[0].m_xGlyphs[2]);
        Tolva_Chunk_Font::Create(rxOut, "Unsorted", xUnsorted);
        Tolva_Chunk_Font::Create(rxOut, "PairsPast", Font(1.0f));
        Tolva_Chunk_Font_Kerning::Create(rxOut, ausTooManyPairs, 3);
        Tolva_Chunk_Font::Create(rxOut, "IndexPast", Font(1.0f));
        // Zero words: the '?' glyph's kerning index 0 is already past the end of this table.
        Tolva_Chunk_Font_Kerning::Create(rxOut, ausSound, 0);
        Tolva_Chunk_Font::Create(rxOut, "Sound", Font(1.0f));
        Tolva_Chunk_Font_Kerning::Create(rxOut, ausSound, 3);
    }));
    for (char const* szRefused : {"Overlap", "Unsorted", "PairsPast", "IndexPast"})
        EXPECT_EQ(Tolva_Font_System::GetFontHandle((std::string("\\fonts\\") + szRefused).c_str()), -1) << szRefused;
    int const iSound = Tolva_Font_System::GetFontHandle("\\fonts\\Sound");
    ASSERT_EQ(iSound, 0); // the refused fonts left their slots empty
    EXPECT_EQ(Tolva_Font_System::GetFont_Internal(iSound)->m_uKerningWords, 3u);
    unsigned int uRefusals = 0;
    // Each matching line adds 1 and any other adds 0. Four refused fonts must give four lines, one
    // each, with none for "Sound".
    for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::TakeLines())
        uRefusals += rxLine.rfind(L"Chunk \"", 0) == 0 && rxLine.find(L"refused") != std::wstring::npos;
    EXPECT_EQ(uRefusals, 4u);
    Tolva_CommandConsole::Shutdown();
}

} // namespace tolva_chunk_font_test
