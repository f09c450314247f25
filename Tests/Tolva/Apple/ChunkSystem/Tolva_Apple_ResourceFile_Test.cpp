/*
 * Checks that processing a renderer resource entry leaves the file just past that entry, whether
 * or not its kind is handled. The fixture writes a small bundle file and skips to the entry;
 * Process then puts type, kind and size into a chunk header and passes it on with the open handle.
 * The tests judge the result, the file position and the lines the console received.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ResourceFile.h"

#include <gtest/gtest.h>

#include <vector>

#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"

namespace Tolva_Apple_ResourceFile_Test
{
// A file of 8 bytes of lead-in and one renderer entry of 100 bytes, opened and
// read up to the entry.
class Tolva_Apple_ResourceFileTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // The four bytes after the entry keep its end, 108, apart from the end of the file, 112,
        // so running on to the file's end would show.
        m_xRoots.WriteBundleFile("entry.bin", std::vector<unsigned char>(8 + 100 + 4, 0x5A));
        m_iHandle = Tolva_FileAccess::Open("entry.bin");
        ASSERT_GE(m_iHandle, 0);
        ASSERT_TRUE(Tolva_FileAccess::SkipData(m_iHandle, 8));
    }
    void TearDown() override
    {
        Tolva_FileAccess::Close(m_iHandle);
        Fixture::TearDown();
    }
    bool Process(unsigned int uKind, unsigned int uSize)
    {
        Tolva_Chunk_Header xHeader;
        xHeader.m_auExtraWords[0] = Tolva_Chunk_ResourceFile::RESOURCE_RENDERER;
        xHeader.m_auExtraWords[1] = uKind;
        xHeader.m_auExtraWords[2] = uSize;
        return Tolva_Chunk_ResourceFile::Platform_Process(xHeader, m_iHandle, "entry");
    }

    Tolva_TestContentRoots m_xRoots;
    int m_iHandle = -1;
};

TEST_F(Tolva_Apple_ResourceFileTest, EveryKindLeavesTheFileAtTheEntryEnd)
{
    struct Case
    {
        unsigned int uKind;
        bool bProcessed;
    };
    // 2: the skin reader's refusal still counts as processed.
    for (Case const& xCase : {Case{7, true}, Case{12, false}, Case{2, true}, Case{1, true}, Case{4, false},
                              Case{6, true}, Case{9, true}, Case{0, false}, Case{3, false}})
    {
        // The previous case left the file at 108, so each one starts again from the entry at 8.
        ASSERT_TRUE(Tolva_FileAccess::SeekFile(m_iHandle, 8));
        EXPECT_EQ(Process(xCase.uKind, 100), xCase.bProcessed) << xCase.uKind;
        EXPECT_EQ(Tolva_FileAccess::GetFilePosition(m_iHandle), 108u) << xCase.uKind;
    }
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::TakeLines().empty());
}

TEST_F(Tolva_Apple_ResourceFileTest, AnEndPastTheFileIsReported)
{
    Tolva_CommandConsole_TestSupport::ClearStore();
    // From position 8 this size ends at 0xFFFFFFF8, far past the 112 bytes but without wrapping in
    // 32 bits. The entry still counts as processed; only the console tells of the trouble.
    EXPECT_TRUE(Process(7, 0xFFFFFFF0u));
    bool bReported = false;
    for (std::wstring const& strLine : Tolva_CommandConsole_TestSupport::TakeLines())
        bReported |= strLine.find(L"cannot be reached") != std::wstring::npos;
    EXPECT_TRUE(bReported);
}
}  // namespace Tolva_Apple_ResourceFile_Test
