/*
 * Writes values, strings and chunks through the stream classes and checks the exact bytes, then
 * reads them back. Memory streams do most of the work: one instance writes, and a second,
 * read-only one is laid over its buffer up to the write position. Chunks follow a fixed order,
 * identifier, header, payload, end, and the tests also break that order's assumptions with short,
 * oversized and overrun data. The last tests cover the counting stream, the stream over a caller's
 * pointer and the maths types.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ChunkBuffer_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Dummy_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tolva_chunk_stream_test
{

typedef std::vector<unsigned char> Bytes;

// Copies only up to the position, not the capacity, since a grown buffer can be larger than what
// was written.
Bytes Written(Tolva_Chunk_Memory_Stream const& rxStream)
{
    return Bytes(rxStream.GetBuffer(), rxStream.GetBuffer() + rxStream.GetPosition());
}

// A chunk sequence in memory: each chunk {id, size, version 1, flags 0} with
// uPayload bytes of 0xAB, then the end marker.
Bytes ChunkSequence(std::vector<std::pair<TOLVA_CHUNKID, unsigned int>> const& axChunks)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    for (auto const& xChunk : axChunks)
    {
        xOut.WriteChunk_Start(static_cast<int>(xChunk.first), 1, 0);
        xOut.WritePadding(xChunk.second, 0xAB);
        xOut.WriteChunk_End();
    }
    // A zero word in place of an identifier makes ReadChunk_GetNextID return false and ends the
    // sequence.
    xOut << 0u;
    return Written(xOut);
}

TEST(Tolva_Chunk_Stream, ChunkHeaderLayoutIsByteExact)
{
    // The 8-byte start is smaller than the header, so the buffer has to grow while the chunk is
    // open and the size must still land in the right place.
    Tolva_Chunk_Memory_Stream xOut(8u);
    xOut.WriteChunk_Start(static_cast<int>(Tolva_ChunkID("WTHR")), 3, 0);
    xOut << 0x11223344;
    xOut.WriteChunk_End();
    // Identifier, size, version and flags take 4 bytes each. The size 0x14 is 20: 16 for the
    // header and 4 for the payload.
    Bytes const axExpected = {0x57, 0x54, 0x48, 0x52, 0x14, 0x00, 0x00, 0x00, 0x03, 0x00,
                              0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x44, 0x33, 0x22, 0x11};
    EXPECT_EQ(Written(xOut), axExpected);
    // The first character goes into the lowest byte: 'H' is 0x48, so the text reads in order in a
    // little-endian dump.
    EXPECT_EQ(Tolva_ChunkID("HSKN"), 0x4E4B5348u);
}

TEST(Tolva_Chunk_Stream, StringEncodingAndRoundTrip)
{
    struct Case
    {
        char const* szText;
        Bytes axBytes;
    };
    // Text is stored with its terminator and zero-padded to a multiple of 4: "abc" fits in 4
    // bytes, "abcd" needs 8. A null string has its own 4-byte pattern, which keeps it distinct
    // from the empty one.
    Case const axCases[] = {
        {"abc", {0x61, 0x62, 0x63, 0x00}},
        {"abcd", {0x61, 0x62, 0x63, 0x64, 0x00, 0x00, 0x00, 0x00}},
        {"", {0x00, 0x00, 0x00, 0x00}},
        {nullptr, {0x00, 0xFF, 0xFF, 0x00}},
        {"abcdefg", {0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x00}},
    };
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.szText ? xCase.szText : "(null)");
        Tolva_Chunk_Memory_Stream xOut(4u);
        EXPECT_EQ(xOut.WriteString(Tolva_String(xCase.szText)), xCase.axBytes.size());
        // The raw pointer must encode just like the Tolva_String above, hence the doubled
        // expectation; the two copies then feed the two ReadString forms.
        xOut << xCase.szText;
        Bytes axTwice = xCase.axBytes;
        axTwice.insert(axTwice.end(), xCase.axBytes.begin(), xCase.axBytes.end());
        EXPECT_EQ(Written(xOut), axTwice);

        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(axTwice.data()), static_cast<unsigned int>(axTwice.size()));
        char acText[16];
        // The return value counts the bytes consumed, padding included, not the characters.
        EXPECT_EQ(xIn.ReadString(acText, sizeof acText), xCase.axBytes.size());
        if (xCase.szText)
        {
            EXPECT_FALSE(Tolva_Chunk_Stream::HasNullStringID(acText));
            EXPECT_STREQ(acText, xCase.szText);
        }
        else
            EXPECT_TRUE(Tolva_Chunk_Stream::HasNullStringID(acText));

        // Starts with old text so that a read which leaves the target alone shows up, above all in
        // the null case.
        Tolva_String xRead("previous");
        EXPECT_EQ(xIn.ReadString(&xRead), xCase.axBytes.size());
        if (xCase.szText)
            EXPECT_STREQ(xRead.GetData(), xCase.szText);
        else
            EXPECT_EQ(xRead.GetData(), nullptr);
    }
}

TEST(Tolva_Chunk_Stream, LongStringIsCutAndFullyConsumed)
{
    Tolva_Chunk_Memory_Stream xOut(4u);
    xOut << "0123456789" << 77;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    char acText[8];
    // Ten characters and the terminator make 11 bytes, padded to 12. The buffer keeps 7 characters
    // and a terminator, but all 12 bytes are consumed, or the 77 behind them would be misread.
    EXPECT_EQ(xIn.ReadString(acText, sizeof acText), 12u);
    EXPECT_STREQ(acText, "0123456");
    int iAfter = 0;
    xIn >> iAfter;
    EXPECT_EQ(iAfter, 77);

    // A heap string keeps at most 2047 characters; a null target drops it.
    Tolva_Chunk_Memory_Stream xLong(64u);
    std::string const szLong(3000, 'w');
    xLong << szLong.c_str() << "next";
    Tolva_Chunk_Memory_Stream xLongIn(static_cast<void const*>(xLong.GetBuffer()), xLong.GetPosition());
    Tolva_String xText;
    // 3000 characters plus the terminator are 3001 bytes, padded to 3004; the cut to 2047 does not
    // change what is consumed.
    EXPECT_EQ(xLongIn.ReadString(&xText), 3004u);
    EXPECT_EQ(xText.GetLength(), 2047u);
    EXPECT_EQ(xLongIn.ReadString(static_cast<Tolva_String*>(nullptr)), 8u);
    EXPECT_EQ(xLongIn.GetPosition(), xLong.GetPosition());
}

TEST(Tolva_Chunk_Stream, ResourceChunkLayout)
{
    Tolva_Chunk_Memory_Stream xOut(16u);
    xOut.WriteResourceChunk_Start(5, 6, 2, 0, Tolva_String("Tex"));
    xOut.WritePadding(10, 0xEE);
    xOut.WriteResourceChunk_End();
    Bytes axBytes = Written(xOut);
    // 16 header bytes, three words of 4, the name in 4 and 10 data bytes make 42; the end of the
    // chunk is not padded.
    ASSERT_EQ(axBytes.size(), 42u);
    unsigned int auWords[7];
    std::memcpy(auWords, axBytes.data(), sizeof auWords);
    EXPECT_EQ(auWords[0], Tolva_ChunkID("RSCF"));
    EXPECT_EQ(auWords[1], 42u);
    EXPECT_EQ(auWords[2], 2u);
    EXPECT_EQ(auWords[4], 5u);
    EXPECT_EQ(auWords[5], 6u);
    EXPECT_EQ(auWords[6], 10u); // data size after the name
    // The name given as "Tex" is stored in lower case.
    EXPECT_EQ(Bytes(axBytes.begin() + 28, axBytes.begin() + 32), (Bytes{0x74, 0x65, 0x78, 0x00}));
}

TEST(Tolva_Chunk_Stream, TypedValuesAreLittleEndianAndRoundTrip)
{
    Tolva_Chunk_Memory_Stream xOut(4u);
    xOut << static_cast<char>('x') << static_cast<signed char>(-2) << static_cast<unsigned char>(200) << true
         << static_cast<short>(-3) << static_cast<unsigned short>(0xBEEF) << 0x01020304 << 0xA0B0C0D0u
         << -5ll << 0x1122334455667788ull << 1.5f << L'\u20AC' << static_cast<wchar_t>(0x1F600);
    // Values are packed without alignment: four single bytes and two shorts put the first int at
    // offset 8.
    Bytes axBytes = Written(xOut);
    // The sum is 40 bytes. A wchar_t counts 2 whatever its size on the platform, so its stored
    // form is portable.
    ASSERT_EQ(axBytes.size(), 1u + 1 + 1 + 1 + 2 + 2 + 4 + 4 + 8 + 8 + 4 + 2 + 2);
    EXPECT_EQ(Bytes(axBytes.begin() + 8, axBytes.begin() + 12), (Bytes{0x04, 0x03, 0x02, 0x01}));

    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(axBytes.data()), static_cast<unsigned int>(axBytes.size()));
    char c;
    signed char sc;
    unsigned char uc;
    bool b;
    short s;
    unsigned short us;
    int i;
    unsigned int u;
    long long ll;
    unsigned long long ull;
    float f;
    wchar_t wcEuro, wcEmoji;
    xIn >> c >> sc >> uc >> b >> s >> us >> i >> u >> ll >> ull >> f >> wcEuro >> wcEmoji;
    EXPECT_EQ(c, 'x');
    EXPECT_EQ(sc, -2);
    EXPECT_EQ(uc, 200);
    EXPECT_TRUE(b);
    EXPECT_EQ(s, -3);
    EXPECT_EQ(us, 0xBEEF);
    EXPECT_EQ(i, 0x01020304);
    EXPECT_EQ(u, 0xA0B0C0D0u);
    EXPECT_EQ(ll, -5);
    EXPECT_EQ(ull, 0x1122334455667788ull);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(wcEuro, static_cast<wchar_t>(0x20AC));
    // Only the low 16 bits are kept: 0x1F600 becomes 0xF600.
    EXPECT_EQ(wcEmoji, static_cast<wchar_t>(0xF600)); // above U+FFFF does not survive

    // Any non-zero byte reads as true; a read past the end leaves the value.
    unsigned char const aucBool[] = {7};
    Tolva_Chunk_Memory_Stream xBool(static_cast<void const*>(aucBool), 1u);
    bool bRead = false;
    xBool >> bRead;
    EXPECT_TRUE(bRead);
    int iUnchanged = 1234;
    // The single byte is used up, so no int can be read.
    xBool >> iUnchanged;
    EXPECT_EQ(iUnchanged, 1234);
}

TEST(Tolva_Chunk_Stream, ReaderThatStopsShortIsSkippedToTheChunkEnd)
{
    // The chunks take 40 and 16 bytes and the end marker 4, 60 in all.
    Bytes axBytes = ChunkSequence({{Tolva_ChunkID("AAAA"), 24}, {Tolva_ChunkID("BBBB"), 0}});
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(axBytes.data()), static_cast<unsigned int>(axBytes.size()));
    Tolva_Chunk_Header xHeader;
    ASSERT_TRUE(xIn.ReadChunk_GetNextID(xHeader));
    EXPECT_EQ(xIn.GetState(), Tolva_Chunk_Stream::STATE_ID_READ);
    ASSERT_TRUE(xIn.ReadChunk_GetNextHeader(xHeader, 16));
    // The size covers the header: 16 + 24 = 40.
    EXPECT_EQ(xHeader.m_uSize, 40u);
    int iFirst;
    xIn >> iFirst;
    // The reader stands at 20, after the header and one int; ending the chunk moves it over the
    // other 20 payload bytes.
    EXPECT_TRUE(xIn.ReadChunk_End(true));
    EXPECT_EQ(xIn.GetPosition(), 40u);
    ASSERT_TRUE(xIn.ReadChunk_GetNextID(xHeader));
    EXPECT_EQ(xHeader.m_uID, Tolva_ChunkID("BBBB"));
    ASSERT_TRUE(xIn.ReadChunk_GetNextHeader(xHeader, 16));
    // This chunk has no payload, so the position is already at its end and nothing needs skipping.
    EXPECT_TRUE(xIn.ReadChunk_End(false));
    EXPECT_FALSE(xIn.ReadChunk_GetNextID(xHeader));
    EXPECT_EQ(xIn.GetState(), Tolva_Chunk_Stream::STATE_END);
}

TEST(Tolva_Chunk_Stream, OverReadIsAStickyError)
{
    // The second chunk is there so that the over-read finds real bytes. Without enough data behind
    // the first chunk, the read itself could be refused and the end check would not be exercised.
    Bytes axBytes = ChunkSequence({{Tolva_ChunkID("AAAA"), 8}, {Tolva_ChunkID("BBBB"), 20}});
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(axBytes.data()), static_cast<unsigned int>(axBytes.size()));
    Tolva_Chunk_Header xHeader;
    ASSERT_TRUE(xIn.ReadChunk_GetNextID(xHeader));
    ASSERT_TRUE(xIn.ReadChunk_GetNextHeader(xHeader, 16));
    unsigned char aucPayload[30];
    // The first chunk ends at 24, but this read goes from 16 to 30, into the header of the second.
    xIn.Read(sizeof aucPayload - 16, aucPayload); // 14 bytes of an 8-byte payload
    // Passing the end is noticed here, by comparing positions; the stream does not step back to 24
    // but turns to the error state.
    EXPECT_FALSE(xIn.ReadChunk_End(true));
    EXPECT_EQ(xIn.GetState(), Tolva_Chunk_Stream::STATE_ERROR);
    EXPECT_FALSE(xIn.ReadChunk_GetNextID(xHeader));
    EXPECT_FALSE(xIn.ReadChunk_GetNextHeader(xHeader, 16));
    // Only starting a chunk for writing leaves the error state.
    Tolva_Chunk_Memory_Stream xOut(16u);
    xOut.ReadChunk_GetNextID(xHeader);
    xOut.WriteChunk_Start(1, 1, 0);
    EXPECT_EQ(xOut.GetState(), Tolva_Chunk_Stream::STATE_WRITING);
}

TEST(Tolva_Chunk_Stream, DamagedHeadersPutTheStreamInError)
{
    struct Case
    {
        char const* szName;
        Bytes axBytes;
    };
    // A size must be at least the 16 header bytes it includes; 8 or 0 would put the chunk's end
    // before its payload.
    Case const axCases[] = {
        {"header cut short", {'A', 'A', 'A', 'A', 40, 0, 0}},
        {"size below the header", {'A', 'A', 'A', 'A', 8, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"size of 0", {'A', 'A', 'A', 'A', 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.szName);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xCase.axBytes.data()),
                                      static_cast<unsigned int>(xCase.axBytes.size()));
        Tolva_Chunk_Header xHeader;
        // The identifier is intact in each case, so the failure has to come from the header read
        // that follows.
        ASSERT_TRUE(xIn.ReadChunk_GetNextID(xHeader));
        EXPECT_FALSE(xIn.ReadChunk_GetNextHeader(xHeader, 16));
        EXPECT_EQ(xIn.GetState(), Tolva_Chunk_Stream::STATE_ERROR);
        EXPECT_FALSE(xIn.ReadChunk_End(true));
        EXPECT_FALSE(xIn.ReadChunk_GetNextID(xHeader));
    }

    // A chunk whose size runs past the end of the data is refused at its
    // header, before any reader sizes anything by it.
    Bytes axShort = ChunkSequence({{Tolva_ChunkID("AAAA"), 8}});
    // Changes the low byte of the size from 24 to 200, while only 28 bytes exist with the end
    // marker.
    axShort[4] = 200;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(axShort.data()), static_cast<unsigned int>(axShort.size()));
    Tolva_Chunk_Header xHeader;
    ASSERT_TRUE(xIn.ReadChunk_GetNextID(xHeader));
    EXPECT_FALSE(xIn.ReadChunk_GetNextHeader(xHeader, 16));
    EXPECT_FALSE(xIn.ReadChunk_End(true));
    EXPECT_EQ(xIn.GetState(), Tolva_Chunk_Stream::STATE_ERROR);

    // A source that ends inside an identifier ends the sequence.
    unsigned char const aucCut[] = {'A', 'B'};
    Tolva_Chunk_Memory_Stream xCut(static_cast<void const*>(aucCut), 2u);
    EXPECT_FALSE(xCut.ReadChunk_GetNextID(xHeader));
    // Running out of data here counts as a normal end, not as an error.
    EXPECT_EQ(xCut.GetState(), Tolva_Chunk_Stream::STATE_END);
}

TEST(Tolva_Chunk_Memory_Stream, FixedBufferRefusesWhatDoesNotFit)
{
    unsigned char aucBuffer[16];
    // The cast picks the constructor: void* gives a writable fixed buffer, void const* a read-only
    // view. A plain unsigned char* would choose the writable one, which is why the readers in
    // these tests cast to const.
    Tolva_Chunk_Memory_Stream xOut(static_cast<void*>(aucBuffer), 16u);
    unsigned char aucData[16] = {};
    EXPECT_EQ(xOut.Write(16, aucData), 16u);
    // A write is taken whole or not at all, and the returned count of 0 is the only sign;
    // operator<< below drops its value silently.
    EXPECT_EQ(xOut.Write(1, aucData), 0u);
    xOut << 5;
    EXPECT_EQ(xOut.GetPosition(), 16u);
    // The third argument is a position: 14 + 4 = 18 passes the 16 bytes, and not even the two that
    // fit are written.
    EXPECT_EQ(xOut.Write(4, aucData, 14), 0u); // would pass the capacity

    // A read-only view writes nothing, at the position or elsewhere.
    Tolva_Chunk_Memory_Stream xView(static_cast<void const*>(aucBuffer), 16u);
    EXPECT_EQ(xView.Write(4, aucData), 0u);
    EXPECT_EQ(xView.Write(4, aucData, 0), 0u);
    xView << 5;
    EXPECT_EQ(xView.GetPosition(), 0u);
    EXPECT_TRUE(xView.IsReadOnly());
}

TEST(Tolva_Chunk_Memory_Stream, GrowsByDoublingSteps)
{
    struct Case
    {
        unsigned int uExtra;
        unsigned int uCapacity;
    };
    // The capacity is 100 plus a step that starts at 100 and doubles until the sum exceeds the
    // bytes needed. For 400 extra, 500 are needed: 200, 300 and 500 are not more than that, so it
    // becomes 900. Likewise 99 extra stays at 200, but 100 extra goes to 300.
    for (Case xCase : {Case{10, 200}, Case{150, 300}, Case{99, 200}, Case{100, 300}, Case{400, 900}})
    {
        SCOPED_TRACE(xCase.uExtra);
        Tolva_Chunk_Memory_Stream xGrow(100u);
        std::vector<unsigned char> axData(100 + xCase.uExtra, 0x5A);
        EXPECT_EQ(xGrow.Write(100, axData.data()), 100u);
        EXPECT_EQ(xGrow.Write(xCase.uExtra, axData.data()), xCase.uExtra);
        EXPECT_EQ(xGrow.GetCapacity(), xCase.uCapacity);
        EXPECT_EQ(xGrow.GetPosition(), 100u + xCase.uExtra);
        // The last byte written before the growth must have been carried into the new buffer.
        EXPECT_EQ(xGrow.GetBuffer()[99], 0x5A);
    }
    // Writing at a position past the capacity grows too and leaves the position.
    Tolva_Chunk_Memory_Stream xPatch(8u);
    unsigned int uWord = 0xCAFEF00D;
    // Bytes 20 to 23 are written, so at least 24 are needed.
    EXPECT_EQ(xPatch.Write(4, &uWord, 20), 4u);
    EXPECT_EQ(xPatch.GetPosition(), 0u);
    EXPECT_GE(xPatch.GetCapacity(), 24u);
}

TEST(Tolva_Chunk_Memory_Stream, PeekAndPositionDoNotDisturbReading)
{
    Tolva_Chunk_Memory_Stream xOut(16u);
    xOut << 11 << 22 << 33;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    EXPECT_EQ(xIn.PeekInt(), 11);
    EXPECT_EQ(xIn.PeekInt(), 11);
    EXPECT_EQ(xIn.GetPosition(), 0u);
    int i;
    xIn >> i;
    xIn.BeginPeek();
    xIn >> i;
    EXPECT_EQ(i, 22);
    // Returns to the position held at BeginPeek, 4, so the 22 just read is still ahead.
    xIn.EndPeek();
    EXPECT_EQ(xIn.GetPosition(), 4u);
    xIn.SetPosition(8);
    xIn >> i;
    EXPECT_EQ(i, 33);
    // The position is 12, the end of the data; 0 is also what a stored zero would give, so callers
    // cannot tell the two apart.
    EXPECT_EQ(xIn.PeekInt(), 0); // no whole word left
    xIn.SetPosition(12);            // not below the capacity: ignored
    EXPECT_EQ(xIn.GetPosition(), 12u);
    EXPECT_EQ(xIn.GetStreamType(), Tolva_GetHashID("Tolva_Chunk_Memory_Stream"));
}

TEST(Tolva_Chunk_Dummy_Stream, MeasuresARecord)
{
    // Taking the base class lets the same code run on the counting stream and on the real one, so
    // the two sizes cannot drift apart.
    auto WriteRecord = [](Tolva_Chunk_Stream& rxStream) {
        rxStream.WriteChunk_Start(static_cast<int>(Tolva_ChunkID("TEST")), 2, 0);
        rxStream << 1 << 2.0f << "name" << true;
        rxStream.WriteChunk_End();
    };
    Tolva_Chunk_Dummy_Stream xCount;
    WriteRecord(xCount);
    // The counted size, 16 + 4 + 4 + 8 + 1 = 33 bytes, becomes the exact capacity.
    Tolva_Chunk_Memory_Stream xCopy(xCount.GetPosition());
    WriteRecord(xCopy);
    EXPECT_EQ(xCopy.GetPosition(), xCount.GetPosition());
    // An unchanged capacity shows that the buffer never grew: filling it exactly is not a reason
    // to.
    EXPECT_EQ(xCopy.GetCapacity(), xCount.GetPosition());
    unsigned int uSize;
    std::memcpy(&uSize, xCopy.GetBuffer() + 4, 4);
    EXPECT_EQ(uSize, xCount.GetPosition());
}

TEST(Tolva_Chunk_ChunkBuffer_Stream, MovesTheCallersPointerWithinItsBound)
{
    char acBuffer[12] = {};
    char* pcCursor = acBuffer;
    {
        // The stream holds the caller's pointer by reference, so writing moves pcCursor itself.
        Tolva_Chunk_ChunkBuffer_Stream xOut(pcCursor, sizeof acBuffer);
        xOut << 7 << 8;
        EXPECT_EQ(pcCursor, acBuffer + 8);
        EXPECT_EQ(xOut.GetPosition(), 8u);
        int iPatch = 70;
        // Writing at a given offset overwrites the 7 with 70 and leaves the cursor at 8.
        EXPECT_EQ(xOut.Write(4, &iPatch, 0), 4u);
        // Only bytes already passed can be patched: 9 + 4 = 13 lies beyond the 8 written so far.
        EXPECT_EQ(xOut.Write(4, &iPatch, 9), 0u); // beyond the bytes passed
        xOut << 1ll;                               // would pass the bound
        EXPECT_EQ(pcCursor, acBuffer + 8);
        // The refused 8-byte value used up nothing, so the last 4 bytes are still free for this
        // int.
        xOut << 9;
        EXPECT_EQ(pcCursor, acBuffer + 12);
    }

    char const* pcRead = acBuffer;
    // The buffer now holds 70, 8 and 9. A char const* pointer selects the read-only form.
    Tolva_Chunk_ChunkBuffer_Stream xIn(pcRead, sizeof acBuffer);
    int i = 0;
    xIn.BeginPeek();
    xIn >> i;
    EXPECT_EQ(i, 70);
    // Peeking moves the caller's pointer as well, so EndPeek has to put it back.
    xIn.EndPeek();
    EXPECT_EQ(pcRead, acBuffer);
    EXPECT_EQ(xIn.PeekInt(), 70);
    xIn >> i >> i >> i;
    EXPECT_EQ(i, 9);
    int iUnchanged = -1;
    xIn >> iUnchanged;
    EXPECT_EQ(iUnchanged, -1);
    EXPECT_EQ(pcRead, acBuffer + 12);
    EXPECT_EQ(xIn.Write(4, &i), 0u); // the read-only form never writes
    EXPECT_EQ(xIn.Skip(1), 0u);
}

TEST(Tolva_Chunk_Stream, MathsTypesRoundTripInMemberOrder)
{
    Tolva_Vector_2 const xV2(1, 2);
    Tolva_Vector_3 const xV3(3, 4, 5);
    Tolva_Euler_3 const xEuler(6, 7, 8);
    Tolva_AVector3 xA3(9, 10, 11);
    // A value unlike any other here; the vector's 12 bytes in the size check below leave no room
    // for it.
    xA3.w = 99.0f;
    Tolva_AVector4 const xA4(12, 13, 14, 15);
    Tolva_Quat const xQuat(16, 17, 18, 19);
    Tolva_RGBA const xColour(0.1f, 0.2f, 0.3f, 0.4f);
    Tolva_Bounding_Rectangle const xRect(20, 21, 22, 23);
    Tolva_Bounding_Box xBox;
    xBox.minX = -1;
    xBox.maxX = 1;
    xBox.minY = -2;
    xBox.maxY = 2;
    xBox.minZ = -3;
    xBox.maxZ = 3;
    Tolva_Matrix_3x3 const xM3(1, 2, 3, 4, 5, 6, 7, 8, 9);
    Tolva_AMatrix3x3 xAM3(Tolva_AVector3(1, 2, 3), Tolva_AVector3(4, 5, 6), Tolva_AVector3(7, 8, 9));
    xAM3.row[0].w = 5.0f;
    Tolva_AMatrix4x4 xAM4;
    for (int r = 0; r < 4; ++r)
        xAM4.row[r] = Tolva_AVector4(float(r * 4), float(r * 4 + 1), float(r * 4 + 2), float(r * 4 + 3));

    Tolva_Chunk_Memory_Stream xOut(16u);
    xOut << xV2 << xV3 << xEuler << xA3 << xA4 << xQuat << xColour << xRect << xBox << xM3 << xAM3 << xAM4;
    // Three-component vectors and matrix rows are stored as 3 floats, 12 bytes, without their
    // fourth lane; only the 4x4 matrix takes the full 64.
    ASSERT_EQ(xOut.GetPosition(), 8u + 12 + 12 + 12 + 16 + 16 + 16 + 16 + 24 + 36 + 36 + 64);
    float afBox[6];
    // The box starts after 8 + 12 + 12 + 12 + 16 + 16 + 16 + 16 = 108 bytes.
    std::memcpy(afBox, xOut.GetBuffer() + 108, sizeof afBox);
    EXPECT_EQ(afBox[0], -1.0f); // min x, max x, min y, max y, min z, max z
    EXPECT_EQ(afBox[1], 1.0f);
    EXPECT_EQ(afBox[2], -2.0f);

    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    Tolva_Vector_2 xV2In;
    Tolva_Vector_3 xV3In;
    Tolva_Euler_3 xEulerIn;
    Tolva_AVector3 xA3In;
    // Set beforehand to show that reading a vector keeps its fourth lane, unlike the matrix row
    // below, whose 3 is replaced by 0.
    xA3In.w = -7.0f;
    Tolva_AVector4 xA4In;
    Tolva_Quat xQuatIn;
    Tolva_RGBA xColourIn;
    Tolva_Bounding_Rectangle xRectIn;
    Tolva_Bounding_Box xBoxIn;
    Tolva_Matrix_3x3 xM3In;
    Tolva_AMatrix3x3 xAM3In;
    xAM3In.row[1].w = 3.0f;
    Tolva_AMatrix4x4 xAM4In;
    // The types are not stored, so the values must be read in exactly the order they were written.
    xIn >> xV2In >> xV3In >> xEulerIn >> xA3In >> xA4In >> xQuatIn >> xColourIn >> xRectIn >> xBoxIn >> xM3In >>
        xAM3In >> xAM4In;
    EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition());
    EXPECT_EQ(xV2In.y, 2.0f);
    EXPECT_EQ(xV3In.z, 5.0f);
    EXPECT_EQ(xEulerIn.x, 6.0f);
    EXPECT_EQ(xA3In.z, 11.0f);
    EXPECT_EQ(xA3In.w, -7.0f); // the fourth lane is neither written nor read
    EXPECT_EQ(xA4In.w, 15.0f);
    EXPECT_EQ(xQuatIn.w, 19.0f);
    EXPECT_EQ(xColourIn.a, 0.4f);
    EXPECT_EQ(xRectIn.y1, 23.0f);
    EXPECT_EQ(xBoxIn.maxZ, 3.0f);
    // The elements keep the constructor's order, so index 5 is the sixth argument.
    EXPECT_EQ(xM3In.m[5], 6.0f);
    EXPECT_EQ(xAM3In.row[2].x, 7.0f);
    EXPECT_EQ(xAM3In.row[1].w, 0.0f); // padding lanes read as 0
    EXPECT_EQ(xAM4In.row[3].w, 15.0f);

    // A refused read leaves the value as it was.
    Tolva_Vector_3 xUnchanged(1, 2, 3);
    // The stream is at its end, so none of the three floats can be read.
    xIn >> xUnchanged;
    EXPECT_EQ(xUnchanged.y, 2.0f);
}

}  // namespace tolva_chunk_stream_test
