/*
 * Checks the UBJSON writer and reader against literal byte sequences and against each other, then
 * the JSON writer against literal text and Python's parser. A writer and a reader are built on the
 * same Tolva_Data_Buffer, so what one appends the other decodes in the same order, and the
 * buffer's written and unread counts show whether a refused call left anything behind. The tests
 * keep to one contract: an item is written or decoded whole, or the call returns false and the
 * position stays where it was. Scrambling is checked on top of that, as a change made in place to
 * the finished bytes.
 */
#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Network/Encoding/Tolva_JSON_Writer.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Reader.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Writer.h"

#include "Tests/Support/Tolva_TestPython.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestHex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace tolva_ubjson_test
{
using Bytes = std::vector<unsigned char>;

// Copies from the start of the buffer up to the written count, whatever has been read so far. The
// scrambling test relies on this to compare the complete contents before and after.
Bytes Written(Tolva_Data_Buffer const& buffer)
{
    auto const* p = reinterpret_cast<unsigned char const*>(buffer.GetStart());
    return Bytes(p, p + buffer.GetNumBytesWritten());
}

// A writable buffer holding bytes, for the reader.
struct Input
{
    // Must stay declared before xBuffer: members are initialised in declaration order, and the
    // buffer's constructor is handed axMemory.data().
    std::vector<char> axMemory;
    Tolva_Data_Buffer xBuffer;
    // The size is passed twice, once as the room and once as the count already written, so a
    // reader finds all the bytes waiting and no space left over.
    explicit Input(Bytes const& bytes)
        : axMemory(bytes.begin(), bytes.end()), xBuffer(axMemory.data(), static_cast<unsigned int>(bytes.size()),
                                                          static_cast<unsigned int>(bytes.size()))
    {
    }
    // Equal to the input's size after a refused decode, meaning the position did not move, and 0
    // once an item that fills the input has been taken.
    unsigned int Unread() const { return xBuffer.GetNumBytesUnread(); }
};

// Compares each encoded item with its exact bytes: a marker, then the value with its lowest byte
// first. For example 70000 is 0x00011170, so the bytes 0x70, 0x11, 0x01, 0x00 follow marker 114.
TEST(Tolva_UBJSON_Writer, IntegersTakeTheSmallestForm)
{
    struct Case
    {
        char const* szName;
        // The lambdas hide the argument types behind one signature, while the type of each literal
        // still picks the EncodeItem overload. That matters because 1ULL and -1LL are treated
        // differently.
        std::function<bool(Tolva_UBJSON_Writer&)> fnWrite;
        Bytes axExpected;
    };
    // The value decides the form for signed arguments: int 65535 fits the two-byte marker 85,
    // while 70000 moves on to 114. An unsigned long long is not narrowed, so 1ULL still takes nine
    // bytes where -1LL takes two. A string's length counts bytes, not characters: "ab" gives 2,
    // and the one wide character gives 4 because wchar_t is four bytes wide here.
    Case const aCases[] = {
        {"int 200", [](auto& w) { return w.EncodeItem(200); }, {81, 200}},
        {"int -5", [](auto& w) { return w.EncodeItem(-5); }, {210, 0xFB}},
        {"int 70000", [](auto& w) { return w.EncodeItem(70000); }, {114, 0x70, 0x11, 0x01, 0x00}},
        {"int 65535", [](auto& w) { return w.EncodeItem(65535); }, {85, 0xFF, 0xFF}},
        {"int -32768", [](auto& w) { return w.EncodeItem(-32768); }, {214, 0x00, 0x80}},
        {"int -32769", [](auto& w) { return w.EncodeItem(-32769); }, {114, 0xFF, 0x7F, 0xFF, 0xFF}},
        {"short 300", [](auto& w) { return w.EncodeItem(short(300)); }, {214, 0x2C, 0x01}},
        {"short -129", [](auto& w) { return w.EncodeItem(short(-129)); }, {214, 0x7F, 0xFF}},
        {"ushort 255", [](auto& w) { return w.EncodeItem((unsigned short)255); }, {81, 255}},
        {"ushort 256", [](auto& w) { return w.EncodeItem((unsigned short)256); }, {85, 0x00, 0x01}},
        {"uint 65536", [](auto& w) { return w.EncodeItem(65536u); }, {49, 0x00, 0x00, 0x01, 0x00}},
        {"int64 -1", [](auto& w) { return w.EncodeItem(-1LL); }, {210, 0xFF}},
        {"int64 4294967295", [](auto& w) { return w.EncodeItem(4294967295LL); }, {49, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"int64 -2147483648", [](auto& w) { return w.EncodeItem(-2147483648LL); }, {114, 0, 0, 0, 0x80}},
        {"int64 2^32", [](auto& w) { return w.EncodeItem(4294967296LL); }, {118, 0, 0, 0, 0, 1, 0, 0, 0}},
        {"uint64 1", [](auto& w) { return w.EncodeItem(1ULL); }, {53, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"char", [](auto& w) { return w.EncodeItem('A'); }, {210, 'A'}},
        {"uchar", [](auto& w) { return w.EncodeItem((unsigned char)7); }, {81, 7}},
        {"true", [](auto& w) { return w.EncodeItem(true); }, {117}},
        {"false", [](auto& w) { return w.EncodeItem(false); }, {55}},
        {"hash", [](auto& w) { return w.EncodeHash(0x11223344u); }, {155, 0x44, 0x33, 0x22, 0x11}},
        {"float 1", [](auto& w) { return w.EncodeItem(1.0f); }, {115, 0, 0, 0x80, 0x3F}},
        {"string", [](auto& w) { return w.EncodeItem("ab"); }, {149, 81, 2, 'a', 'b'}},
        {"wide", [](auto& w) { return w.EncodeItem(L"\x20AC"); }, {149, 81, 4, 0xAC, 0x20, 0, 0}},
    };
    // A new buffer for each case makes the expected bytes the whole content, so a stray extra byte
    // fails the comparison too.
    for (Case const& xCase : aCases)
    {
        Tolva_Data_Buffer xBuffer(64, Tolva_Allocator::DefaultAllocator());
        Tolva_UBJSON_Writer xWriter(&xBuffer);
        EXPECT_TRUE(xCase.fnWrite(xWriter)) << xCase.szName;
        EXPECT_EQ(Written(xBuffer), xCase.axExpected) << xCase.szName;
    }
}

// Separates the three reasons for a refusal: a string over the length limit, too little room, and
// a read-only buffer. In each case the written count must not move.
TEST(Tolva_UBJSON_Writer, RefusesWhatDoesNotFitAndWritesNothing)
{
    std::string const sz254(254, 'x'), sz255(255, 'x');
    Tolva_Data_Buffer xBig(600, Tolva_Allocator::DefaultAllocator());
    Tolva_UBJSON_Writer xWriter(&xBig);
    // The buffer has 600 bytes of room, so this refusal comes from the length limit alone: 254
    // bytes are accepted and 255 are not.
    EXPECT_FALSE(xWriter.EncodeItem(sz255.c_str()));
    EXPECT_EQ(xBig.GetNumBytesWritten(), 0u);
    EXPECT_TRUE(xWriter.EncodeItem(sz254.c_str()));
    // 257 is 254 characters plus three lead bytes: the string marker, the length's marker and the
    // length.
    EXPECT_EQ(xBig.GetNumBytesWritten(), 257u);
    std::wstring const sz63(63, L'w'), sz64(64, L'w');
    EXPECT_TRUE(xWriter.EncodeItem(sz63.c_str()));
    EXPECT_FALSE(xWriter.EncodeItem(sz64.c_str()));
    // The limit applies to bytes for wide text as well: 63 characters of four bytes make 252 and
    // pass, while 64 make 256 and are refused without adding to the count.
    EXPECT_EQ(xBig.GetNumBytesWritten(), 257u + 3 + 252);

    // One byte short, for each width; an object entry goes in whole or not at all.
    Tolva_Data_Buffer xSmall(4, Tolva_Allocator::DefaultAllocator());
    // With four bytes of room, 70000 needs five, "abc" needs six, and an object entry needs five
    // for its key before any value. "a" needs exactly four, so its success at the end proves that
    // the refusals before it used up nothing.
    Tolva_UBJSON_Writer xSmallWriter(&xSmall);
    EXPECT_FALSE(xSmallWriter.EncodeItem(70000));
    EXPECT_FALSE(xSmallWriter.EncodeItem("abc"));
    EXPECT_FALSE(xSmallWriter.EncodeObjectEntry(1u, 5));
    EXPECT_EQ(xSmall.GetNumBytesWritten(), 0u);
    EXPECT_TRUE(xSmallWriter.EncodeItem("a"));

    char aReadOnly[16] = {};
    // The cast to a const pointer selects the read-only form of the buffer. All 16 bytes are still
    // unwritten, so the refusals below cannot be put down to lack of room.
    Tolva_Data_Buffer xLocked(static_cast<char const*>(aReadOnly), 16, 0);
    Tolva_UBJSON_Writer xLockedWriter(&xLocked);
    EXPECT_FALSE(xLockedWriter.EncodeHeader());
    EXPECT_FALSE(xLockedWriter.EncodeItem(true));
    EXPECT_FALSE(xLockedWriter.Obfuscate(1));
}

// Writes one item of each kind and reads them back in the same order. Items carry a marker but no
// name, so the two sequences have to match step for step; a new item needs its decoder at the same
// place.
TEST(Tolva_UBJSON_Reader, TypedDecodersRoundTripAndTakeOnlyTheirMarker)
{
    Tolva_Data_Buffer xBuffer(256, Tolva_Allocator::DefaultAllocator());
    Tolva_UBJSON_Writer xWriter(&xBuffer);
    ASSERT_TRUE(xWriter.EncodeHeader());
    xWriter.EncodeItem(true);
    xWriter.EncodeItem(char(-3));
    xWriter.EncodeItem(3.5f);
    xWriter.EncodeItem(-2.25);
    xWriter.EncodeItem(Tolva_Vector_2(1.0f, -2.0f));
    xWriter.EncodeItem(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    xWriter.EncodeHash(0xCAFEF00Du);
    // The largest 64-bit value has every bit set, so a decoder that went through a signed or a
    // narrower type would show up in the comparison.
    xWriter.EncodeItem(18446744073709551615ULL);
    xWriter.EncodeItem("hello");

    Tolva_UBJSON_Reader xReader(&xBuffer);
    ASSERT_TRUE(xReader.DecodeHeader());
    bool bValue = false;
    char cValue = 0;
    float fValue = 0;
    double dValue = 0;
    Tolva_Vector_2 xV2;
    Tolva_Vector_3 xV3;
    unsigned int uHash = 0;
    unsigned long long uLong = 0;
    char aText[128];
    int iWrong = 0;
    // The refused decode must leave the marker unread, or the DecodeItem for the bool on the next
    // line would start in the wrong place.
    EXPECT_FALSE(xReader.DecodeItem(iWrong));   // a bool is not an int
    EXPECT_TRUE(xReader.DecodeItem(bValue));
    EXPECT_TRUE(xReader.DecodeItem(cValue));
    EXPECT_TRUE(xReader.DecodeItem(fValue));
    EXPECT_TRUE(xReader.DecodeItem(dValue));
    EXPECT_TRUE(xReader.DecodeItem(xV2));
    EXPECT_TRUE(xReader.DecodeItem(xV3));
    EXPECT_TRUE(xReader.DecodeHash(uHash));
    EXPECT_TRUE(xReader.DecodeItem(uLong));
    EXPECT_TRUE(xReader.DecodeItem(aText));
    // No marker is left, which shows that the decoders together consumed exactly what the writer
    // produced.
    EXPECT_EQ(xReader.GetNextItemType(), Tolva_UBJSON::TYPE_NONE);
    EXPECT_TRUE(bValue);
    // The numbers chosen, such as 3.5 and -2.25, are exact in binary, so plain equality is enough
    // and no tolerance is needed.
    EXPECT_EQ(cValue, -3);
    EXPECT_EQ(fValue, 3.5f);
    EXPECT_EQ(dValue, -2.25);
    EXPECT_EQ(xV2, Tolva_Vector_2(1.0f, -2.0f));
    EXPECT_EQ(xV3, Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(uHash, 0xCAFEF00Du);
    EXPECT_EQ(uLong, 18446744073709551615ULL);
    EXPECT_STREQ(aText, "hello");
}

// Feeds each encoded form to all four widening decoders. Acceptance depends on the marker as well
// as the value: the value 1 behind marker 53 goes only to unsigned long long, although it would
// fit the other three.
TEST(Tolva_UBJSON_Reader, WideningDecodersTakeSmallerFormsAndRefuseNegativesForUnsigned)
{
    // marker bytes -> accepted by int, unsigned int, long long, unsigned long long
    struct Case
    {
        Bytes axBytes;
        bool abAccepted[4];
        long long iValue;
    };
    // The columns follow the order of iKind below. Bytes 0x00, 0x80 behind marker 214 are read as
    // signed and give -32768, so both unsigned decoders refuse them. 4294967295 behind marker 49
    // is too large for int but fits the other three.
    Case const aCases[] = {
        {{81, 200}, {true, true, true, true}, 200},
        {{210, 0xFB}, {true, false, true, false}, -5},
        {{214, 0x00, 0x80}, {true, false, true, false}, -32768},
        {{85, 0xFF, 0xFF}, {true, true, true, true}, 65535},
        {{114, 0x70, 0x11, 0x01, 0x00}, {true, true, true, true}, 70000},
        {{49, 0xFF, 0xFF, 0xFF, 0xFF}, {false, true, true, true}, 4294967295LL},
        {{118, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {false, false, true, false}, -1},
        {{53, 1, 0, 0, 0, 0, 0, 0, 0}, {false, false, false, true}, 1},
        {{115, 0, 0, 0x80, 0x3F}, {false, false, false, false}, 0},
        {{114, 0x70, 0x11}, {false, false, false, false}, 0},   // cut short
    };
    for (Case const& xCase : aCases)
    {
        for (int iKind = 0; iKind < 4; ++iKind)
        {
            // Built again for each kind, because a successful decode consumes the bytes that the
            // next kind has to see.
            Input xInput(xCase.axBytes);
            Tolva_UBJSON_Reader xReader(&xInput.xBuffer);
            long long iGot = 0;
            bool bOk = false;
            switch (iKind)
            {
            case 0: { int i; bOk = xReader.DecodeInteger(i); iGot = i; break; }
            case 1: { unsigned int u; bOk = xReader.DecodeInteger(u); iGot = u; break; }
            case 2: { long long l; bOk = xReader.DecodeLong(l); iGot = l; break; }
            // The cast to signed loses nothing here, since the values this decoder accepts in the
            // table go no higher than 4294967295.
            case 3: { unsigned long long u; bOk = xReader.DecodeLong(u); iGot = static_cast<long long>(u); break; }
            }
            EXPECT_EQ(bOk, xCase.abAccepted[iKind]) << "marker " << int(xCase.axBytes[0]) << " kind " << iKind;
            if (bOk)
            {
                EXPECT_EQ(iGot, xCase.iValue) << "marker " << int(xCase.axBytes[0]) << " kind " << iKind;
                EXPECT_EQ(xInput.Unread(), 0u);
            }
            else
                EXPECT_EQ(xInput.Unread(), xCase.axBytes.size());
        }
    }
}

// The reader's limit for this text array is lower than the writer's: 200 characters can be written
// but not read back into 128 bytes.
TEST(Tolva_UBJSON_Reader, StringsPastTheReadersLimitOrTheDataAreRefused)
{
    Tolva_Data_Buffer xBuffer(512, Tolva_Allocator::DefaultAllocator());
    Tolva_UBJSON_Writer xWriter(&xBuffer);
    std::string const sz127(127, 'a'), sz128(128, 'b'), sz200(200, 'c');
    ASSERT_TRUE(xWriter.EncodeItem(sz200.c_str()));
    Tolva_UBJSON_Reader xReader(&xBuffer);
    char aText[128];
    EXPECT_FALSE(xReader.DecodeItem(aText));
    // 203 is the 200 characters and their three lead bytes, so the refused string is still wholly
    // unread.
    EXPECT_EQ(xBuffer.GetNumBytesUnread(), 203u);

    // Writer and reader both hold this buffer, so one Reset drops the refused string for both and
    // the next decode starts at the new first item.
    xBuffer.Reset();
    ASSERT_TRUE(xWriter.EncodeItem(sz127.c_str()));
    ASSERT_TRUE(xWriter.EncodeItem(sz128.c_str()));
    // 127 characters and the terminator fill aText exactly. The 128-character string after it
    // would need 129 bytes.
    EXPECT_TRUE(xReader.DecodeItem(aText));
    EXPECT_EQ(std::string(aText), sz127);
    EXPECT_FALSE(xReader.DecodeItem(aText));

    // The length claims five characters but two follow, so the decode has to fail without
    // consuming the marker or the length.
    Input xCut({149, 81, 5, 'a', 'b'});
    Tolva_UBJSON_Reader xCutReader(&xCut.xBuffer);
    EXPECT_FALSE(xCutReader.DecodeItem(aText));
    EXPECT_EQ(xCut.Unread(), 5u);
}

// Builds nested containers by hand and reads them through the generic items. EncodeMarker opens
// and closes a container without any check of nesting here, so each opening marker needs its end
// marker from the caller.
TEST(Tolva_UBJSON_Reader, GenericItemsDecodeArraysAndHashedObjects)
{
    Tolva_Data_Buffer xBuffer(256, Tolva_Allocator::DefaultAllocator());
    Tolva_UBJSON_Writer xWriter(&xBuffer);
    // [1, "x", 0xFFFFFFFF hash] then { h1: 7, h2: [true], h3: {h4: 2.5} }
    xWriter.EncodeMarker(Tolva_UBJSON::TYPE_ARRAY);
    xWriter.EncodeItem(1);
    xWriter.EncodeItem("x");
    xWriter.EncodeHash(0xFFFFFFFFu);
    xWriter.EncodeMarker(Tolva_UBJSON::TYPE_ARRAY_END);
    xWriter.EncodeMarker(Tolva_UBJSON::TYPE_OBJECT);
    // An object entry writes key and value in one call. For a value that is itself a container,
    // the key goes in with EncodeHash and the container's markers follow. The keys are written as
    // 30, 10, 20 so that the ordered lookup below cannot pass by accident.
    xWriter.EncodeObjectEntry(30u, 7);
    xWriter.EncodeHash(10u);
    xWriter.EncodeMarker(Tolva_UBJSON::TYPE_ARRAY);
    xWriter.EncodeItem(true);
    xWriter.EncodeMarker(Tolva_UBJSON::TYPE_ARRAY_END);
    xWriter.EncodeHash(20u);
    xWriter.EncodeMarker(Tolva_UBJSON::TYPE_HASHED_OBJECT);
    xWriter.EncodeObjectEntry(40u, 2.5);
    xWriter.EncodeMarker(Tolva_UBJSON::TYPE_OBJECT_END);
    xWriter.EncodeMarker(Tolva_UBJSON::TYPE_OBJECT_END);

    Tolva_UBJSON_Reader xReader(&xBuffer);
    Tolva_UBJSON_Item const* pxItem = xReader.GetNextItem();
    ASSERT_NE(pxItem, nullptr);
    ASSERT_EQ(pxItem->GetType(), Tolva_UBJSON::TYPE_ARRAY);
    ASSERT_EQ(pxItem->GetArraySize(), 3u);
    EXPECT_EQ(pxItem->GetArrayItem(0)->GetInt64(), 1);
    EXPECT_STREQ(pxItem->GetArrayItem(1)->GetString(), "x");
    EXPECT_EQ(pxItem->GetArrayItem(2)->GetType(), Tolva_UBJSON::TYPE_UINT32);   // a hash reads as unsigned 32
    EXPECT_EQ(pxItem->GetArrayItem(2)->GetUInt64(), 0xFFFFFFFFu);
    // The top-level end marker is the caller's to read.
    pxItem = xReader.GetNextItem();
    ASSERT_NE(pxItem, nullptr);
    EXPECT_EQ(pxItem->GetType(), Tolva_UBJSON::TYPE_ARRAY_END);

    pxItem = xReader.GetNextItem();
    ASSERT_NE(pxItem, nullptr);
    ASSERT_EQ(pxItem->GetType(), Tolva_UBJSON::TYPE_HASHED_OBJECT);
    ASSERT_EQ(pxItem->GetMemberCount(), 3u);
    uint32_t uKey = 0;
    pxItem->GetMember(0, uKey);
    EXPECT_EQ(uKey, 10u);   // members in key order
    EXPECT_EQ(pxItem->FindMember(30u)->GetInt64(), 7);
    ASSERT_EQ(pxItem->FindMember(10u)->GetArraySize(), 1u);
    EXPECT_TRUE(pxItem->FindMember(10u)->GetArrayItem(0)->GetBool());
    EXPECT_EQ(pxItem->FindMember(20u)->FindMember(40u)->GetDouble(), 2.5);
    EXPECT_EQ(pxItem->FindMember(99u), nullptr);

    // A copy owns its own members.
    Tolva_UBJSON_Item xCopy = *pxItem;
    // The reader moves on before the copy is looked at again, so the nested lookup further down
    // depends on the copy's own members and not on pxItem.
    EXPECT_EQ(xReader.GetNextItem()->GetType(), Tolva_UBJSON::TYPE_OBJECT_END);
    EXPECT_EQ(xReader.GetNextItem(), nullptr);   // end of data
    EXPECT_EQ(xCopy.FindMember(20u)->FindMember(40u)->GetDouble(), 2.5);
}

TEST(Tolva_UBJSON_Reader, DamagedContainersFailAndLeaveThePositionAlone)
{
    // One level more than the limit, with every array properly closed, so only the depth can make
    // it fail. axShallow has exactly kuMaxDepth levels and must decode.
    std::vector<unsigned char> axDeep(Tolva_UBJSON::kuMaxDepth + 1, Tolva_UBJSON::TYPE_ARRAY);
    axDeep.insert(axDeep.end(), Tolva_UBJSON::kuMaxDepth + 1, Tolva_UBJSON::TYPE_ARRAY_END);
    std::vector<unsigned char> axShallow(Tolva_UBJSON::kuMaxDepth, Tolva_UBJSON::TYPE_ARRAY);
    axShallow.insert(axShallow.end(), Tolva_UBJSON::kuMaxDepth, Tolva_UBJSON::TYPE_ARRAY_END);
    struct Case
    {
        char const* szName;
        Bytes axBytes;
        bool bDecodes;
    };
    // Some cases are well formed but still refused, such as the array that holds a vector. In
    // "value cut short" marker 114 calls for four bytes and one follows.
    Case const aCases[] = {
        {"array without end", {148, 81, 1, 81}, false},
        {"array with a vector", {148, 227, 0, 0, 0, 0, 0, 0, 0, 0, 84}, false},
        {"repeated key", {144, 155, 1, 0, 0, 0, 81, 1, 155, 1, 0, 0, 0, 81, 2, 80}, false},
        {"object without end", {144, 155, 1, 0, 0, 0, 81, 1}, false},
        {"string-keyed object", {144, 149, 81, 1, 'k', 81, 1, 80}, false},
        {"empty object", {250, 80}, true},
        {"value cut short", {250, 155, 1, 0, 0, 0, 114, 1}, false},
        {"unknown marker", {0x01}, false},
        {"too deep", axDeep, false},
        {"deep enough", axShallow, true},
    };
    for (Case const& xCase : aCases)
    {
        Input xInput(xCase.axBytes);
        Tolva_UBJSON_Reader xReader(&xInput.xBuffer);
        Tolva_UBJSON_Item xItem;
        EXPECT_EQ(xReader.DecodeItem(xItem), xCase.bDecodes) << xCase.szName;
        // A container that decodes leaves its top-level end marker unread, so the untouched
        // position is expected of the refused cases alone.
        if (!xCase.bDecodes)
        {
            EXPECT_EQ(xInput.Unread(), xCase.axBytes.size()) << xCase.szName;
            EXPECT_TRUE(xItem.IsEmpty()) << xCase.szName;
        }
    }
}

TEST(Tolva_UBJSON_Scrambling, RoundTripsAndStartsWithTheKey)
{
    uint64_t const uKey = 0x0123456789ABCDEFULL;
    for (unsigned int uExtra : {0u, 5u})   // 16 bytes, and 21 with a 5-byte tail
    {
        Tolva_Data_Buffer xBuffer(64, Tolva_Allocator::DefaultAllocator());
        Tolva_UBJSON_Writer xWriter(&xBuffer);
        ASSERT_TRUE(xWriter.EncodeHeader());
        // Adds five bytes, a marker and four of value, to the 16-byte header. This gives a length
        // that is not a multiple of eight and so leaves a tail.
        if (uExtra)
            xWriter.EncodeItem(70000);
        Bytes const axPlain = Written(xBuffer);
        ASSERT_EQ(axPlain.size(), 16u + uExtra);
        ASSERT_TRUE(xWriter.Obfuscate(uKey));
        Bytes const axScrambled = Written(xBuffer);
        uint64_t uFirst = 0;
        std::memcpy(&uFirst, axScrambled.data(), 8);
        EXPECT_EQ(uFirst, uKey);
        if (uExtra)
        {
            // The tail is XORed with the low bytes of the running key: the
            // second scrambled word shifted left by one.
            uint64_t uSecond = 0;
            std::memcpy(&uSecond, axScrambled.data() + 8, 8);
            uint64_t const uRunning = uSecond << 1;
            for (unsigned int i = 0; i < uExtra; ++i)
                EXPECT_EQ(axScrambled[16 + i], axPlain[16 + i] ^ static_cast<unsigned char>(uRunning >> (8 * i)));
        }
        Tolva_UBJSON_Reader xReader(&xBuffer);
        ASSERT_TRUE(xReader.Unobfuscate());
        EXPECT_EQ(Written(xBuffer), axPlain);
        EXPECT_TRUE(xReader.DecodeHeader());
    }

    Tolva_Data_Buffer xShort(64, Tolva_Allocator::DefaultAllocator());
    // 15 bytes, one short of the header. The refusal must also leave the bytes as they were, which
    // the memcmp checks.
    xShort.Write("0123456789abcde");
    Tolva_UBJSON_Reader xShortReader(&xShort);
    EXPECT_FALSE(xShortReader.Unobfuscate());
    EXPECT_EQ(std::memcmp(xShort.GetStart(), "0123456789abcde", 15), 0);
    Tolva_Data_Buffer xEmpty(64, Tolva_Allocator::DefaultAllocator());
    Tolva_UBJSON_Reader xEmptyReader(&xEmpty);
    EXPECT_FALSE(xEmptyReader.Unobfuscate());
    EXPECT_FALSE(xEmptyReader.DecodeHeader());
}

TEST(Tolva_JSON_Writer, EscapesAndSeparates)
{
    struct Case
    {
        char const* szIn;
        char const* szOut;
    };
    Case const aCases[] = {
        {"a\"b", "\"a\\\"b\""},
        {nullptr, "\"\""},
        {"\b\t\n\f\r\\/", "\"\\b\\t\\n\\f\\r\\\\/\""},
        {"\x1f\x01", "\"\\u001f\\u0001\""},
        {"\xC3\xA9", "\"\xC3\xA9\""},   // bytes above 127 as they are
    };
    for (Case const& xCase : aCases)
    {
        Tolva_Data_Buffer xBuffer(64, Tolva_Allocator::DefaultAllocator());
        Tolva_JSON_Writer xWriter(&xBuffer);
        EXPECT_TRUE(xWriter.EncodeItem(xCase.szIn));
        // The written count bounds the text, so the comparison does not depend on a terminator in
        // the buffer.
        EXPECT_EQ(std::string(xBuffer.GetStart(), xBuffer.GetNumBytesWritten()), xCase.szOut);
    }

    Tolva_Data_Buffer xBuffer(16, Tolva_Allocator::DefaultAllocator());
    Tolva_JSON_Writer xWriter(&xBuffer);
    EXPECT_TRUE(xWriter.EncodeItem("x"));
    EXPECT_TRUE(xWriter.EncodeItem(L"\x20AC"));
    EXPECT_EQ(std::string(xBuffer.GetStart(), xBuffer.GetNumBytesWritten()), "\"x\",\"\xE2\x82\xAC\"");
    // "x" took 3 bytes and the second item 6, its comma included, which leaves 7 of the 16. This
    // item would need 11: a comma, two quotes and eight characters.
    EXPECT_FALSE(xWriter.EncodeItem("too long"));   // the closing quote does not fit
    EXPECT_EQ(xBuffer.GetNumBytesWritten(), 9u);
}

// A string goes in whole or not at all, whichever of its bytes, escapes or
// quotes is the first that does not fit: every room short of the whole text
// is refused and leaves the earlier items alone.
TEST(Tolva_JSON_Writer, AStringThatDoesNotFitWholeWritesNothing)
{
    struct Case
    {
        char const* szIn;
        char const* szOut;
    };
    // The first literal is split after \x01 because b is a hex digit: written together, the
    // compiler would read \x01b as one character.
    Case const aCases[] = {
        {"a\x01" "b", "\"a\\u0001b\""},
        {"ab\x01", "\"ab\\u0001\""},
        {"\"\\", "\"\\\"\\\\\""},
        {"x\ny", "\"x\\ny\""},
        {"plain", "\"plain\""},
    };
    for (Case const& xCase : aCases)
    {
        std::string const szWhole = std::string("\"first\",") + xCase.szOut;
        // Starts at 8, just enough for "first" in quotes and a comma, and ends one past the whole
        // text. For "plain" the whole is 15 bytes, so rooms 8 to 14 must refuse it and 15 and 16
        // must take it.
        for (unsigned int uRoom = 8; uRoom <= szWhole.size() + 1; ++uRoom)
        {
            SCOPED_TRACE(std::string(xCase.szIn) + " into " + std::to_string(uRoom));
            Tolva_Data_Buffer xBuffer(uRoom, Tolva_Allocator::DefaultAllocator());
            Tolva_JSON_Writer xWriter(&xBuffer);
            ASSERT_TRUE(xWriter.EncodeItem("first"));
            bool const bFits = uRoom >= szWhole.size();
            EXPECT_EQ(bFits, xWriter.EncodeItem(xCase.szIn));
            // After a refusal the comma must be gone as well, or the next item would follow a
            // stray separator.
            EXPECT_EQ(std::string(xBuffer.GetStart(), xBuffer.GetNumBytesWritten()), bFits ? szWhole : "\"first\"");
        }
    }
}

// Python's json module reads what the writer writes back to the same bytes:
// every byte from 1 to 127 and multi-byte UTF-8 text, one string per item.
TEST(Tolva_JSON_Writer, PythonsJSONReaderTakesTheTextBackUnchanged)
{
    if (!Tolva_TestPython::IsPresent())
        GTEST_SKIP() << "python3 is not installed";
    std::vector<std::string> axStrings;
    // Starts at 1 because EncodeItem takes a C string, which a zero byte would end.
    for (int i = 1; i < 128; ++i)
        axStrings.push_back(std::string("<") + static_cast<char>(i) + ">");
    axStrings.push_back("");
    // The last part is a real backslash followed by u0041. If the writer left the backslash
    // unescaped, the parser would turn it into the letter A.
    axStrings.push_back("caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80 </script> \\u0041");
    axStrings.push_back("\"\\\b\f\n\r\t\x1f\x7f");
    Tolva_Data_Buffer xBuffer(16 * 1024, Tolva_Allocator::DefaultAllocator());
    // The brackets go straight into the buffer, past the writer, so the first string still comes
    // without a comma and the whole is one JSON array.
    ASSERT_TRUE(xBuffer.Write("["));
    Tolva_JSON_Writer xWriter(&xBuffer);
    std::string szExpected;
    for (std::string const& szText : axStrings)
    {
        ASSERT_TRUE(xWriter.EncodeItem(szText.c_str()));
        // Both sides print one line of hex per string, so newlines and control characters in the
        // text cannot upset the line-by-line comparison.
        szExpected += Tolva_TestHex(reinterpret_cast<unsigned char const*>(szText.data()),
                                    static_cast<unsigned int>(szText.size())) + "\n";
    }
    ASSERT_TRUE(xBuffer.Write("]"));
    std::string szOut;
    ASSERT_TRUE(Tolva_TestPython::Run("import json, sys\n"
                                      "for s in json.loads(sys.stdin.buffer.read().decode('utf-8')):\n"
                                      "    print(s.encode('utf-8').hex())\n",
                                      std::string(xBuffer.GetStart(), xBuffer.GetNumBytesWritten()), szOut));
    EXPECT_EQ(szOut, szExpected);
}
} // namespace tolva_ubjson_test
