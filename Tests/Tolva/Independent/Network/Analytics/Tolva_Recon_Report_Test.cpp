/*
 * Checks the exact bytes a report sends through its UBJSON writer into a data buffer. Each
 * expected field is built by hand as a key item followed by a value item, then compared with
 * everything the buffer received. Identifiers are checked apart from the reports, since both keys
 * and static strings are written as their hashes. The last test turns to adds that cannot succeed,
 * for want of room or of a writer, and expects no bytes and a raised error count.
 */
#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Tolva_Recon_Report_Test
{
using Bytes = std::vector<unsigned char>;
using Report = Tolva_Recon_Report;

Bytes Written(Tolva_Data_Buffer const& rxBuffer)
{
    // Copies the written part alone, so the buffer's unused room never enters a comparison.
    auto const* p = reinterpret_cast<unsigned char const*>(rxBuffer.GetStart());
    return Bytes(p, p + rxBuffer.GetNumBytesWritten());
}

// A hash item of the identifier, then the value's bytes.
Bytes Field(Tolva_Recon_Identifier const& rxId, Bytes const& xValue)
{
    unsigned int const u = rxId.uValue;
    // The hash goes out low byte first after the marker 155: 0x11223344 becomes 155, 0x44, 0x33,
    // 0x22, 0x11, as one of the cases below spells out.
    Bytes xBytes = {155, static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                    static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
    // An empty value leaves the bare five-byte hash item. The static string cases use that as
    // their value, because such a string is sent as a hash and not as text.
    xBytes.insert(xBytes.end(), xValue.begin(), xValue.end());
    return xBytes;
}

TEST(Tolva_Recon_Report, IdentifiersAreTheHashOfTheirNameWithoutUnderscores)
{
    struct Case
    {
        Tolva_Recon_Identifier const& rxId;
        char const* szText;
    };
    Case const axCases[] = {
        {Tolva_Recon_Param::xOPTION_GRAPHICS_GAMMA, "optiongraphicsgamma"},
        {Tolva_Recon_Param::xOPTION_GRAPHICS_DX12_ASYNC_COMPUTE, "optiongraphicsdx12asynccompute"},
        {Tolva_Recon_Param::xOPTION_GRAPHICS_STEREO3D_STRENGTH, "optiongraphicsstereo3dstrength"},
        {Tolva_Recon_Value::xGRAPHICS_LOW, "low"},
        {Tolva_Recon_Value::xWINDOWED_STATE_FULLSCREEN_BORDERLESS_WINDOW, "fullscreenborderlesswindow"},
        {Tolva_Recon_Value::xPLATFORM_IOS, "ios"},
        {Tolva_Recon_Event::xACHIEVEMENT_UNLOCKED, "achievementunlocked"},
    };
    for (Case const& xCase : axCases)
        EXPECT_EQ(xCase.rxId.uValue, Tolva_GetHashID(xCase.szText)) << xCase.szText;
    // A literal pins the hash function too, where the loop above would still pass if both of its
    // sides changed together. For "tag" it is (116 * 31 + 97) * 31 + 103 = 114586.
    EXPECT_EQ(Tolva_Recon_Identifier("TAG").uValue, 114586u);
    // With true as second argument the underscore stays part of the hashed text.
    EXPECT_EQ(Tolva_Recon_Identifier("WEAKSPOT_1", true).uValue, Tolva_GetHashID("weakspot_1"));
}

TEST(Tolva_Recon_Report, EachAdderWritesAHashKeyAndOneItem)
{
    Tolva_Recon_Identifier const& rxId = Tolva_Recon_Param::xOPTION_GRAPHICS_GAMMA;
    struct Case
    {
        char const* szName;
        std::function<bool(Report&)> fnAdd;
        // Holds the value item only; Field() puts the key in front.
        Bytes xValue;
    };
    // The first byte of a value is its marker and the payload follows low byte first. 300 is
    // 0x12C, so a char keeps 0x2C = 44. AddInt takes the smallest item that fits: 720 = 0x02D0
    // needs two bytes, while the low 32 bits of 0x1FFFFFFFF are -1 as a signed number and fit in
    // one. A bool is its marker alone, and a negative float given to AddUchar becomes 0 and does
    // not wrap.
    Case const axCases[] = {
        {"char 50", [&](Report& r) { return r.AddChar(rxId, 50); }, {210, 50}},
        {"char -3", [&](Report& r) { return r.AddChar(rxId, -3); }, {210, 0xFD}},
        {"char 300 keeps the low byte", [&](Report& r) { return r.AddChar(rxId, 300); }, {210, 44}},
        {"char 1.99f truncates", [&](Report& r) { return r.AddChar(rxId, 1.99f); }, {210, 1}},
        {"char -1.5f truncates toward zero", [&](Report& r) { return r.AddChar(rxId, -1.5f); }, {210, 0xFF}},
        {"char NaN", [&](Report& r) { return r.AddChar(rxId, __builtin_nanf("")); }, {210, 0}},
        {"uchar 150", [&](Report& r) { return r.AddUchar(rxId, 150u); }, {81, 150}},
        {"uchar 200.0f", [&](Report& r) { return r.AddUchar(rxId, 200.0f); }, {81, 200}},
        {"uchar -5.0f", [&](Report& r) { return r.AddUchar(rxId, -5.0f); }, {81, 0}},
        {"bool true", [&](Report& r) { return r.AddBool(rxId, true); }, {117}},
        {"bool false", [&](Report& r) { return r.AddBool(rxId, false); }, {55}},
        {"int 720", [&](Report& r) { return r.AddInt(rxId, 720ull); }, {85, 0xD0, 0x02}},
        {"int keeps the low 32 bits", [&](Report& r) { return r.AddInt(rxId, 0x1FFFFFFFFull); }, {210, 0xFF}},
        {"int 0x12345678", [&](Report& r) { return r.AddInt(rxId, 0x12345678ull); }, {114, 0x78, 0x56, 0x34, 0x12}},
        {"static string",
         [&](Report& r) { return r.AddStaticString(rxId, Tolva_Recon_Value::xGRAPHICS_HIGH); },
         Field(Tolva_Recon_Value::xGRAPHICS_HIGH, {})},
        {"float 1.5", [&](Report& r) { return r.AddFloat(rxId, 1.5f); }, {115, 0x00, 0x00, 0xC0, 0x3F}},
        {"static string from a hash",
         [&](Report& r) { return r.AddStaticString(rxId, 0x11223344u); },
         {155, 0x44, 0x33, 0x22, 0x11}},
        {"null static string is unknown",
         [&](Report& r) { return r.AddStaticString(rxId, static_cast<Tolva_Recon_Identifier const*>(nullptr)); },
         Field(Tolva_Recon_Value::xUNKNOWN, {})},
    };
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.szName);
        // A new buffer for each case makes its field start at byte 0. The longest field here takes
        // 10 bytes, so 64 leaves room to spare.
        Tolva_Data_Buffer xBuffer(64, Tolva_Allocator::DefaultAllocator());
        Tolva_UBJSON_Writer xWriter(&xBuffer);
        Report xReport(&xWriter);
        EXPECT_TRUE(xCase.fnAdd(xReport));
        EXPECT_EQ(Written(xBuffer), Field(rxId, xCase.xValue));
        EXPECT_EQ(xReport.GetErrorCount(), 0u);
    }
}

TEST(Tolva_Recon_Report, AFieldThatDoesNotFitWritesNothingAndCountsAnError)
{
    Tolva_Recon_Identifier const& rxId = Tolva_Recon_Param::xOPTION_GRAPHICS_DETAIL;
    // Room for the key (5 bytes) but not for the value that follows it.
    for (unsigned int uRoom : {1u, 5u, 9u})
    {
        // The field needs 10 bytes: room 1 cannot hold the key, 5 holds exactly the key, and 9 is
        // one byte short of the whole.
        SCOPED_TRACE(uRoom);
        Tolva_Data_Buffer xBuffer(uRoom, Tolva_Allocator::DefaultAllocator());
        Tolva_UBJSON_Writer xWriter(&xBuffer);
        Report xReport(&xWriter);
        EXPECT_FALSE(xReport.AddStaticString(rxId, Tolva_Recon_Value::xGRAPHICS_LOW));
        // 70000 does not fit in 16 bits, so it takes a marker and four bytes. A small number such
        // as 50 would need 7 bytes with its key and would fit in the room of 9.
        EXPECT_FALSE(xReport.AddInt(rxId, 70000ull));
        // A key left behind without its value would make a decoder take the next item for that
        // value.
        EXPECT_EQ(xBuffer.GetNumBytesWritten(), 0u);
        EXPECT_EQ(xReport.GetErrorCount(), 2u);
    }
    // A report without a writer refuses each add and counts it as an error.
    Report xNowhere;
    EXPECT_FALSE(xNowhere.AddBool(rxId, true));
    EXPECT_FALSE(xNowhere.AddStaticString(rxId, Tolva_Recon_Value::xGRAPHICS_LOW));
    EXPECT_EQ(xNowhere.GetErrorCount(), 2u);
}
} // namespace Tolva_Recon_Report_Test
