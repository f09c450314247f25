/*
 * Runs the engine's file layer against small files written just before use, checking the handle
 * table, header recognition, decompression, plain reads, line and string reading, and the two
 * stream classes on top. Handles move through a fixed order: Open, then ProcessTolvaFileHeader
 * where the content is an archive, then reads, skips and seeks, then Close. For compressed
 * archives a toy XOR decoder is put into the engine's decoder table. The tests that do so save the
 * former entry first and put it back last, because that table is shared state.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_File_Stream.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"

#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tolva_fileaccess_test
{

typedef std::vector<unsigned char> Bytes;

Bytes Text(std::string const& szText) { return Bytes(szText.begin(), szText.end()); }

Bytes Concat(Bytes axA, Bytes const& axB)
{
    axA.insert(axA.end(), axB.begin(), axB.end());
    return axA;
}

// A stand-in decoder for the tests, in the shape of the engine's decoder
// classes (no interface of its own; the adapter puts it behind one): after
// its magic the file holds the decompressed size (4 bytes) and the data XOR
// 0x5A, read through the platform file layer as real decoders do.
class Tolva_Test_XorDecoder
{
public:
    // Static because the engine creates the decoder through the factory, which leaves a test no
    // instance to ask. It is not reset between tests, so it is meaningful only as a difference
    // before and after a call.
    static int s_iBegun;

    // Expects the handle to stand just behind the eight-byte outer magic. The size is copied as
    // raw bytes in the machine's order, as XorArchive writes it, and a file with fewer than 4
    // bytes left makes the start fail.
    bool Begin(int iHandle)
    {
        ++s_iBegun;
        m_iHandle = iHandle;
        m_uSize = 0;
        m_uProduced = 0;
        return Tolva_FileAccess::Platform_ReadData(iHandle, &m_uSize, 4);
    }
    // Serves at most what is left, so a request for 100 bytes with 12 remaining yields 12. Zero
    // stands for both the end of the data and a failed platform read; m_uProduced moves only after
    // a read has succeeded.
    unsigned int Decompress(void* pDst, unsigned int uSize)
    {
        unsigned int uLeft = m_uSize - m_uProduced;
        unsigned int uTake = uSize < uLeft ? uSize : uLeft;
        if (!uTake || !Tolva_FileAccess::Platform_ReadData(m_iHandle, pDst, uTake))
            return 0;
        unsigned char* pucDst = static_cast<unsigned char*>(pDst);
        for (unsigned int u = 0; u < uTake; ++u)
            pucDst[u] ^= 0x5A;
        m_uProduced += uTake;
        return uTake;
    }
    void End() { m_iHandle = -1; }
    unsigned int GetUncompressedSize() const { return m_uSize; }

private:
    int m_iHandle = -1;
    unsigned int m_uSize = 0;
    unsigned int m_uProduced = 0;
};
int Tolva_Test_XorDecoder::s_iBegun = 0;

Tolva_Decoder_Interface* MakeXorDecoder() { return Tolva_DecoderAdapter<Tolva_Test_XorDecoder>::Create(); }

// Builds magic, 4-byte decompressed size and masked data, so 20 plain bytes give a 32-byte file.
// axPlain must carry its own eight-byte inner magic if the archive is to be accepted, since the
// header check looks at the decompressed data too.
Bytes XorArchive(char const* szMagic, Bytes const& axPlain)
{
    Bytes axFile = Text(szMagic);
    unsigned int uSize = static_cast<unsigned int>(axPlain.size());
    axFile.insert(axFile.end(), reinterpret_cast<unsigned char*>(&uSize), reinterpret_cast<unsigned char*>(&uSize) + 4);
    for (unsigned char uc : axPlain)
        axFile.push_back(uc ^ 0x5A);
    return axFile;
}

class Tolva_FileAccessTest : public ::testing::Test
{
protected:
    Tolva_TestContentRoots m_xRoots;
};

TEST_F(Tolva_FileAccessTest, HandleTableHasFortyHandlesAndReusesTheLastReleased)
{
    m_xRoots.WriteBundleFile("a.bin", Text("x"));
    std::vector<int> aiHandles;
    for (int i = 0; i < 40; ++i)
    {
        int iHandle = Tolva_FileAccess::Open("a.bin");
        ASSERT_GE(iHandle, 0) << i;
        aiHandles.push_back(iHandle);
    }
    EXPECT_EQ(aiHandles.front(), 0);
    EXPECT_EQ(aiHandles.back(), 39);
    EXPECT_EQ(Tolva_FileAccess::Open("a.bin"), -1);
    Tolva_FileAccess::Close(aiHandles[17]);
    Tolva_FileAccess::Close(aiHandles[17]); // a second close of the same handle changes nothing
    EXPECT_EQ(Tolva_FileAccess::Open("a.bin"), 17);
    // Had the double close released slot 17 twice, this open would succeed and share a handle
    // already in use.
    EXPECT_EQ(Tolva_FileAccess::Open("a.bin"), -1);
    for (int iHandle : aiHandles)
        Tolva_FileAccess::Close(iHandle);
    EXPECT_EQ(Tolva_FileAccess::Open("missing.bin"), -1);
    EXPECT_EQ(Tolva_FileAccess::OpenFromMemory("abc", 3), -1); // not on this platform
    Tolva_FileAccess::Close(-1);
    Tolva_FileAccess::Close(99);
}

TEST_F(Tolva_FileAccessTest, HeadersAreRecognisedOnlyWithAKnownMagicAndADecoder)
{
    struct Case
    {
        char const* szName;
        Bytes axFile;
        bool bValid;
    };
    // The magic is eight bytes, compared without regard to case: five letters and then three
    // blanks for plain data, or three letters that select a compression. A magic cut to five bytes
    // and an empty file must fail just as a wrong letter does.
    Case const axCases[] = {
        {"plain", Concat(Text("Tolva   "), {1, 2, 3, 4}), true},
        {"plain in upper case", Concat(Text("TOLVA   "), {1, 2, 3, 4}), true},
        {"unknown magic", Concat(Text("Tolvb   "), {1, 2, 3, 4}), false},
        {"too short", Text("Tolva"), false},
        {"empty", Bytes(), false},
        {"compressed without a decoder", Concat(Text("TolvaZlb"), Bytes(16, 0)), false},
    };
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.szName);
        m_xRoots.WriteBundleFile("h.tlx", xCase.axFile);
        int iHandle = Tolva_FileAccess::Open("h.tlx");
        ASSERT_NE(iHandle, -1);
        EXPECT_EQ(Tolva_FileAccess::ProcessTolvaFileHeader(iHandle), xCase.bValid);
        if (xCase.bValid)
        {
            EXPECT_EQ(Tolva_FileAccess::GetFilePosition(iHandle), 8u);
            unsigned char aucBody[4];
            EXPECT_TRUE(Tolva_FileAccess::ReadData(iHandle, aucBody, 4));
            EXPECT_EQ(aucBody[3], 4);
        }
        Tolva_FileAccess::Close(iHandle);
    }
    EXPECT_FALSE(Tolva_FileAccess::ProcessTolvaFileHeader(-1));
}

TEST_F(Tolva_FileAccessTest, CompressedArchiveDecodesThroughItsPluggedInDecoder)
{
    Tolva_DecoderFactory pfnEngineDecoder = Tolva_DecoderWrapper::GetDecoderFactory(TOLVA_COMPRESSION_ZSTD);
    Tolva_DecoderWrapper::SetDecoderFactory(TOLVA_COMPRESSION_ZSTD, MakeXorDecoder);
    // Eight bytes of inner magic and twelve of body make 20 decompressed bytes; the positions
    // expected below count in these, not in the bytes of the file on disk.
    Bytes axPlain = Concat(Text("Tolva   "), {'A', 'B', 'C', 'D', 1, 2, 3, 4, 5, 6, 7, 8});
    m_xRoots.WriteBundleFile("z.tlx", XorArchive("tOLVAzSB", axPlain));

    int iHandle = Tolva_FileAccess::Open("z.tlx");
    ASSERT_NE(iHandle, -1);
    ASSERT_TRUE(Tolva_FileAccess::ProcessTolvaFileHeader(iHandle));
    EXPECT_EQ(Tolva_FileAccess::GetCompressionType(iHandle), TOLVA_COMPRESSION_ZSTD);
    EXPECT_EQ(Tolva_FileAccess::GetFilePosition(iHandle), 8u);
    EXPECT_EQ(Tolva_FileAccess::GetDecompressedFileSize(iHandle), axPlain.size());
    EXPECT_EQ(Tolva_FileAccess::GetNumOpenCompressedFiles(), 1u);

    unsigned char aucBody[8];
    ASSERT_TRUE(Tolva_FileAccess::ReadData(iHandle, aucBody, 8));
    EXPECT_EQ(aucBody[4], 1);
    EXPECT_TRUE(Tolva_FileAccess::SkipData(iHandle, 2));
    EXPECT_EQ(Tolva_FileAccess::GetFilePosition(iHandle), 18u);
    EXPECT_FALSE(Tolva_FileAccess::ReadData(iHandle, aucBody, 8)); // only 2 bytes left
    // A read that falls short still uses up what was there: from 18 the last 2 bytes go and the
    // position ends at 20.
    EXPECT_EQ(Tolva_FileAccess::GetFilePosition(iHandle), 20u);

    // A seek restarts decompression and lands in decompressed coordinates.
    int iBegunBefore = Tolva_Test_XorDecoder::s_iBegun;
    ASSERT_TRUE(Tolva_FileAccess::SeekFile(iHandle, 8));
    EXPECT_EQ(Tolva_Test_XorDecoder::s_iBegun, iBegunBefore + 1);
    EXPECT_EQ(Tolva_FileAccess::GetFilePosition(iHandle), 8u);
    unsigned int uFirstID = 0;
    ASSERT_TRUE(Tolva_FileAccess::ReadData(iHandle, &uFirstID, 4));
    EXPECT_EQ(uFirstID, 0x44434241u);
    EXPECT_FALSE(Tolva_FileAccess::SeekFile(iHandle, 100)); // past the decompressed data

    Tolva_FileAccess::Close(iHandle);
    EXPECT_EQ(Tolva_FileAccess::GetNumOpenCompressedFiles(), 0u);

    // A bad inner magic is refused; a raw handle never decompresses.
    m_xRoots.WriteBundleFile("bad.tlx", XorArchive("TolvaZsb", Text("NotTolva")));
    iHandle = Tolva_FileAccess::Open("bad.tlx");
    EXPECT_FALSE(Tolva_FileAccess::ProcessTolvaFileHeader(iHandle));
    Tolva_FileAccess::Close(iHandle);
    // This archive was accepted above, so the refusal here comes from opening it raw.
    iHandle = Tolva_FileAccess::OpenRaw("z.tlx");
    EXPECT_FALSE(Tolva_FileAccess::ProcessTolvaFileHeader(iHandle));
    Tolva_FileAccess::Close(iHandle);
    // A decoder header cut short cannot begin.
    m_xRoots.WriteBundleFile("cut.tlx", Bytes{'T', 'o', 'l', 'v', 'a', 'Z', 's', 'b', 1, 2});
    // Just two of the four size bytes follow the magic, so the decoder's Begin returns false and
    // the handle is left without a compression type.
    iHandle = Tolva_FileAccess::Open("cut.tlx");
    EXPECT_FALSE(Tolva_FileAccess::ProcessTolvaFileHeader(iHandle));
    EXPECT_EQ(Tolva_FileAccess::GetCompressionType(iHandle), TOLVA_COMPRESSION_NONE);
    Tolva_FileAccess::Close(iHandle);

    Tolva_DecoderWrapper::SetDecoderFactory(TOLVA_COMPRESSION_ZSTD, pfnEngineDecoder);
}

TEST_F(Tolva_FileAccessTest, PlainReadsSkipsAndSeeks)
{
    Bytes axFile(70000);
    for (size_t u = 0; u < axFile.size(); ++u)
        axFile[u] = static_cast<unsigned char>(u * 7);
    m_xRoots.WriteBundleFile("big.bin", axFile);
    int iHandle = Tolva_FileAccess::Open("big.bin");
    ASSERT_NE(iHandle, -1);
    EXPECT_EQ(Tolva_FileAccess::GetDecompressedFileSize(iHandle), 70000u);

    unsigned char aucData[4];
    EXPECT_FALSE(Tolva_FileAccess::ReadData(iHandle, aucData, 0));
    EXPECT_FALSE(Tolva_FileAccess::ReadData(iHandle, aucData, -4));
    ASSERT_TRUE(Tolva_FileAccess::SkipData(iHandle, 65540)); // two whole buffers and a bit
    ASSERT_TRUE(Tolva_FileAccess::ReadData(iHandle, aucData, 4));
    // 65540 is 4 more than a multiple of 256, so the expected byte is 4 * 7 = 28.
    EXPECT_EQ(aucData[0], static_cast<unsigned char>(65540 * 7));
    EXPECT_EQ(Tolva_FileAccess::GetFilePosition(iHandle), 65544u);
    EXPECT_FALSE(Tolva_FileAccess::SkipData(iHandle, 5000)); // past the end
    // Two bytes remain from here, so the read of four must fail; the later seek to 3 shows that
    // neither this nor the refused seek spoils the handle.
    ASSERT_TRUE(Tolva_FileAccess::SeekFile(iHandle, 69998));
    EXPECT_FALSE(Tolva_FileAccess::ReadData(iHandle, aucData, 4));
    EXPECT_FALSE(Tolva_FileAccess::SeekFile(iHandle, 70001));
    ASSERT_TRUE(Tolva_FileAccess::SeekFile(iHandle, 3));
    ASSERT_TRUE(Tolva_FileAccess::ReadData(iHandle, aucData, 1));
    EXPECT_EQ(aucData[0], 21);
    Tolva_FileAccess::Close(iHandle);
    EXPECT_FALSE(Tolva_FileAccess::ReadData(iHandle, aucData, 1)); // closed
}

TEST_F(Tolva_FileAccessTest, ReadLineDropsCarriageReturns)
{
    m_xRoots.WriteBundleFile("lines.txt", Text("ab\r\ncd\nlonger line"));
    int iHandle = Tolva_FileAccess::OpenRaw("lines.txt");
    char acLine[8];
    EXPECT_EQ(Tolva_FileAccess::ReadLine(iHandle, acLine, sizeof acLine), 2u);
    EXPECT_STREQ(acLine, "ab");
    EXPECT_EQ(Tolva_FileAccess::ReadLine(iHandle, acLine, sizeof acLine), 2u);
    EXPECT_STREQ(acLine, "cd");
    EXPECT_EQ(Tolva_FileAccess::ReadLine(iHandle, acLine, sizeof acLine), 7u); // cut to the room
    EXPECT_STREQ(acLine, "longer ");
    // The cut-off "line" is dropped with its line rather than handed out as the next one, so 0
    // here means the end.
    EXPECT_EQ(Tolva_FileAccess::ReadLine(iHandle, acLine, sizeof acLine), 0u);
    Tolva_FileAccess::Close(iHandle);
}

TEST_F(Tolva_FileAccessTest, ReadStringCutsLongStringsAndKnowsTheNullMarker)
{
    // Layout: 600 letters, four zeros that fill a whole word, the four-byte null marker at 604 and
    // "hi" padded to a word at 608.
    Bytes axFile = Text(std::string(600, 'q'));
    axFile.resize(604, 0);
    axFile = Concat(axFile, {0x00, 0xFF, 0xFF, 0x00, 'h', 'i', 0, 0});
    m_xRoots.WriteBundleFile("s.bin", axFile);
    int iHandle = Tolva_FileAccess::Open("s.bin");
    unsigned int uLength = 0, uWords = 0;
    char const* szText = Tolva_FileAccess::ReadString(iHandle, &uLength, &uWords);
    ASSERT_NE(szText, nullptr);
    // A cut string reports the full 512 bytes taken from the file, while the text holds 511 and
    // its terminator; an uncut one, as "hi" below, reports its plain length.
    EXPECT_EQ(uLength, 512u);
    EXPECT_EQ(std::strlen(szText), 511u);
    EXPECT_EQ(Tolva_FileAccess::GetFilePosition(iHandle), 512u); // the rest stays unread

    ASSERT_TRUE(Tolva_FileAccess::SeekFile(iHandle, 604));
    // The marker yields null but is still consumed, so the next call starts at "hi" without a
    // seek.
    EXPECT_EQ(Tolva_FileAccess::ReadString(iHandle, &uLength, &uWords), nullptr);
    szText = Tolva_FileAccess::ReadString(iHandle, &uLength, &uWords);
    EXPECT_STREQ(szText, "hi");
    EXPECT_EQ(uLength, 2u);
    EXPECT_EQ(uWords, 1u);
    EXPECT_STREQ(Tolva_FileAccess::GetLastReadString(&uLength), "hi");
    Tolva_FileAccess::Close(iHandle);
}

TEST_F(Tolva_FileAccessTest, FileStreamPeekHoldsTheWordBack)
{
    m_xRoots.WriteBundleFile("p.bin", Concat(Text("Tolva   "), {1, 0, 0, 0, 2, 0, 0, 0, 3, 0}));
    int iHandle = Tolva_FileAccess::Open("p.bin");
    ASSERT_TRUE(Tolva_FileAccess::ProcessTolvaFileHeader(iHandle));
    Tolva_Chunk_File_Stream xStream(iHandle);
    EXPECT_EQ(xStream.GetFileHandle(), iHandle);
    EXPECT_EQ(xStream.GetPosition(), 8u);
    EXPECT_EQ(xStream.PeekInt(), 1);
    EXPECT_EQ(xStream.PeekInt(), 1);
    EXPECT_EQ(xStream.GetPosition(), 8u);
    unsigned short usLow = 0;
    xStream >> usLow; // part of the held word
    EXPECT_EQ(usLow, 1);
    EXPECT_EQ(xStream.GetPosition(), 10u);
    // Two zero bytes remain of the first word and the next two are 2 and 0, which together read as
    // 0x00020000 in little-endian order.
    EXPECT_EQ(xStream.PeekInt(), 0x00020000);
    EXPECT_EQ(xStream.Skip(2), 2u);
    int iWord = 0;
    xStream >> iWord;
    EXPECT_EQ(iWord, 2);
    EXPECT_EQ(xStream.Write(4, &iWord), 0u); // a file stream never writes

    // A read the file cannot serve zero-fills its destination.
    iWord = 77;
    // Only the bytes 3 and 0 are left and an int needs four; the 77 set before shows that the
    // stream itself wrote the 0.
    xStream >> iWord;
    EXPECT_EQ(iWord, 0);
    Tolva_FileAccess::Close(iHandle);
}

TEST_F(Tolva_FileAccessTest, PatchBaseStreamMovesBackwardsAndForwards)
{
    // A zlib-block archive stands in with the test decoder: it cannot jump
    // to a block, so a long forward move (over 4 MiB) fails where a skip works.
    Tolva_DecoderFactory pfnEngineDecoder = Tolva_DecoderWrapper::GetDecoderFactory(TOLVA_COMPRESSION_ZLIB_BLOCK);
    Tolva_DecoderWrapper::SetDecoderFactory(TOLVA_COMPRESSION_ZLIB_BLOCK, MakeXorDecoder);
    Bytes axPlain = Text("Tolva   ");
    axPlain.resize(0x400000 + 64, 0);
    // Each word after the magic holds its own offset, so the value read tells where the stream
    // stands.
    for (unsigned int u = 8; u < axPlain.size(); u += 4)
        std::memcpy(axPlain.data() + u, &u, 4);
    m_xRoots.WriteBundleFile("base.tlx", XorArchive("TolvaZbb", axPlain));
    int iHandle = Tolva_FileAccess::Open("base.tlx");
    ASSERT_TRUE(Tolva_FileAccess::ProcessTolvaFileHeader(iHandle));

    Tolva_Chunk_PatchBaseFile_Stream xBase(iHandle);
    unsigned int uWord = 0;
    ASSERT_TRUE(xBase.SetOffset(40));
    xBase >> uWord;
    EXPECT_EQ(uWord, 40u);
    EXPECT_EQ(xBase.PeekInt(), 44);
    ASSERT_TRUE(xBase.SetOffset(12)); // backwards: the held word is dropped
    xBase >> uWord;
    EXPECT_EQ(uWord, 12u);
    ASSERT_TRUE(xBase.SetOffset(16)); // already there
    // The target lies 4 MiB and 4 bytes ahead of 16, one word over the limit.
    EXPECT_FALSE(xBase.SetCompressedOffset(16 + 0x400000 + 4, 0, 0));
    ASSERT_TRUE(xBase.SetOffset(16));
    ASSERT_TRUE(xBase.SetCompressedOffset(16 + 0x400000, 0, 0)); // exactly 4 MiB is still skipped
    xBase >> uWord;
    EXPECT_EQ(uWord, 16u + 0x400000);
    EXPECT_FALSE(xBase.SetOffset(0x400000 + 100)); // past the end
    // One past the 32-bit range: cut to 32 bits it would become offset 0, which is valid, so the
    // refusal must come before any narrowing.
    EXPECT_FALSE(xBase.SetOffset(0x100000000ul));
    Tolva_FileAccess::Close(iHandle);
    Tolva_DecoderWrapper::SetDecoderFactory(TOLVA_COMPRESSION_ZLIB_BLOCK, pfnEngineDecoder);
}

}  // namespace tolva_fileaccess_test
