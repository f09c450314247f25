/*
 * Exercises message types by registering fields over plain records, packing those records to bits
 * and checking the bits, the sizes and the values that come back. A type enters a shared registry
 * when it is constructed and is looked up there by identifier pair, while compressed positions
 * depend on one shared precision setting; both outlive a test, so they have to be reset between
 * tests. Most cases call the packer and unpacker directly. The last one sends packed records
 * through the network queue inside a batch and inspects what the message handler receives.
 */
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

#include "Tests/Fuzz/Support/Tolva_FuzzNetMsgTypes.h"
#include "Tests/Tolva/Independent/Network/Tolva_TestNetwork.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Network/Tolva_Container_Compression.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_CompressedPositions.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_Data_CompressedNormal.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_Recipients.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_System.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_UprightQuatData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace tolva_netmsg_test
{
using AllTypes = Tolva_FuzzNetMsgTypes::Record;

class Tolva_NetMsgTest : public testing::Test
{
protected:
    // Tests here create types with new and leave them registered, and one changes the position
    // setting. Without this reset a later test could find a leftover type or pack positions at the
    // wrong width.
    void TearDown() override
    {
        Tolva_NetMsg::UnregisterAll();
        Tolva_NetMsg_CompressedPositions::SetCompression(Tolva_NetMsg_CompressedPositionSettings_Normal);
    }

    // Packs the record through the type and answers the bits written.
    static unsigned int Pack(Tolva_NetMsg const& xType, void const* pRecord, std::vector<unsigned char>& rxBytes)
    {
        // The packer lives only for this call, so its bytes are copied into rxBytes before
        // returning.
        Tolva_BitPacker xPacker(512);
        Tolva_BitPacker* apxTo[] = { &xPacker };
        Tolva_NetMsg_Recipients xTo(apxTo, 1);
        xType.PackWholeMessage(pRecord, xTo);
        unsigned int uBytes = 0;
        unsigned char const* pucBytes = xPacker.GetResult(uBytes);
        rxBytes.assign(pucBytes, pucBytes + uBytes);
        // The bit position is not rounded up to bytes: a lone 7-bit field answers 7 although it
        // occupies one byte. The exact bit counts expected below rely on this.
        return xPacker.GetBitPosition();
    }
};

TEST_F(Tolva_NetMsgTest, EveryFieldTypeComesBackWithinItsEncodingAndInItsSendSize)
{
    // The record type the fuzz harness reads: one field of every type.
    Tolva_NetMsg* pxType = Tolva_FuzzNetMsgTypes::Get();
    ASSERT_EQ(22u, pxType->GetNumFields());
    AllTypes xIn = {};
    // Signed samples are negative and unsigned ones lie in the upper half of their range, so a
    // wrong sign extension on unpacking would show. They sit at offsets 0, 1, 2, 4, 8 and 12;
    // bytes 6 and 7 are unused and stay zero in both records, which the later memcmp needs.
    signed char const cI8 = -5;
    short const sI16 = -30000;
    unsigned short const usU16 = 60000;
    int const iI32 = -123456789;
    unsigned int const uU32 = 0xDEADBEEF;
    std::memcpy(xIn.aucIntegers, &cI8, 1);
    xIn.aucIntegers[1] = 200;
    std::memcpy(xIn.aucIntegers + 2, &sI16, 2);
    std::memcpy(xIn.aucIntegers + 4, &usU16, 2);
    std::memcpy(xIn.aucIntegers + 8, &iI32, 4);
    std::memcpy(xIn.aucIntegers + 12, &uU32, 4);
    xIn.fFloat = 3.14159f;
    float const afV[3] = { 1.5f, -2.25f, 1e7f };
    std::memcpy(xIn.afVector3, afV, sizeof afV);
    std::memcpy(xIn.afVector2, afV, sizeof xIn.afVector2);
    std::memcpy(xIn.afEuler, afV, sizeof afV);
    float const afQ[4] = { 0.5f, -0.5f, 0.5f, 0.5f };
    std::memcpy(xIn.afQuat, afQ, sizeof afQ);
    // A turn of 1 radian about y: a quaternion holds the sine and cosine of half the angle, hence
    // 0.5.
    float const afUpright[4] = { 0.0f, std::sin(0.5f), 0.0f, std::cos(0.5f) };
    std::memcpy(xIn.afUpright, afUpright, sizeof afUpright);
    // These coordinates are whole multiples of 1/64, the step left by 6 fraction bits (300.015625
    // is 300 + 1/64), and lie inside the normal setting's range. That is why they can be compared
    // for equality after compression.
    float const afP[3] = { -100.25f, 7.5f, 300.015625f };
    std::memcpy(xIn.afPosition, afP, sizeof afP);
    std::memcpy(xIn.afOptionalPosition, afP, sizeof afP);
    xIn.fRanged = 0.5f;
    xIn.ucIntBits = 0x1C;
    std::memcpy(xIn.afCompressedQuat, afQ, sizeof afQ);
    std::memcpy(xIn.afOptionalQuat, afQ, sizeof afQ);
    xIn.uBitField = 0x0000AB50;   // field bits 3-12 hold 0x16A
    unsigned int const auString[] = { 'h', 0xE9, 'y', 0, 0, 0 };
    std::memcpy(xIn.auString, auString, sizeof auString);
    xIn.uGuid = 0x40123;
    xIn.uContainer = 0x0203;

    std::vector<unsigned char> xBytes;
    unsigned int const uBits = Pack(*pxType, &xIn, xBytes);
    // The send size is an upper bound, not the exact length: optional values, strings and
    // container ids can take fewer bits than their maximum.
    EXPECT_LE((uBits + 7) / 8, pxType->GetSendSize());

    AllTypes xOut = {};
    // Only bits 3-12 may be overwritten. Clearing them in 0xFFFF000F leaves 0xFFFF0007, and 0x16A
    // shifted left by 3 is 0xB50, which together give the 0xFFFF0B57 expected below. Bits 13 and
    // 15, set in the source word, do not travel.
    xOut.uBitField = 0xFFFF000F;   // bits outside the field stay
    Tolva_BitUnpacker xUnpacker(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    ASSERT_TRUE(pxType->UnpackWholeMessage(&xOut, xUnpacker));
    // The comparison stops at afUpright, where the first lossy field begins; from there on, fields
    // are checked one by one with a tolerance that suits their encoding.
    EXPECT_EQ(0, std::memcmp(&xIn, &xOut, offsetof(AllTypes, afUpright)));   // exact types
    // 2e-4 is just above 2*pi/32768, about 1.92e-4, the yaw step that the upright rotation test
    // also allows.
    EXPECT_NEAR(std::sin(0.5f), xOut.afUpright[1], 2e-4f);
    for (unsigned int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(afP[i], xOut.afPosition[i]);
        EXPECT_FLOAT_EQ(afP[i], xOut.afOptionalPosition[i]);
    }
    EXPECT_NEAR(0.5f, xOut.fRanged, 10.0f / 511.0f);
    EXPECT_EQ(0x1Cu, xOut.ucIntBits);
    for (unsigned int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(afQ[i], xOut.afCompressedQuat[i], 2e-3f);
        EXPECT_NEAR(afQ[i], xOut.afOptionalQuat[i], 2e-3f);
    }
    EXPECT_EQ(0xFFFF0B57u, xOut.uBitField);
    EXPECT_EQ(0, std::memcmp(auString, xOut.auString, sizeof auString));
    EXPECT_EQ(0x40123u, xOut.uGuid);
    EXPECT_EQ(0x0203u, xOut.uContainer);

    // The same bits one byte short are refused.
    Tolva_BitUnpacker xShort(xBytes.data(), static_cast<unsigned int>(xBytes.size() - 1));
    EXPECT_FALSE(pxType->UnpackWholeMessage(&xOut, xShort));
}

TEST_F(Tolva_NetMsgTest, SendSizesAndPlacement)
{
    // A 32-bit rotation, a compressed position (9 + 5 + 9 + 3 * 6 + 3 = 44
    // bits) and a 7-bit ranged float: 83 bits, 11 bytes.
    Tolva_NetMsg* pxType = new Tolva_NetMsg(0x8011, 0, 3, 32);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_COMPRESSED_QUAT, 0, 128, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_COMPRESSED_POSITION, 16, 96, 1, TOLVA_NETMSG_THRESHOLD_DISTANCE, 0.5f);
    pxType->RegisterFloatFieldBits(nullptr, TOLVA_NETMSG_FIELD_RANGED_FLOAT, 28, 32, 7, 0.0f, 1.0f, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxType->EndRegistration();
    EXPECT_EQ(11u, pxType->GetSendSize());
    EXPECT_FLOAT_EQ(0.25f, pxType->GetField(1).fThreshold);   // squared for positions

    // A send size is a sum of whole bytes and loose bits, and the split depends on the type: the
    // upright rotation answers 2 bytes, a vector answers 96 bits. Optional forms add one flag bit
    // to the full encoding (1 + 44, 1 + 32), and the container id reports its longest form.
    struct Case
    {
        Tolva_NetMsg_FieldType eType;
        unsigned int uBytes, uBits;
    };
    for (Case const& c : { Case{ TOLVA_NETMSG_FIELD_UPRIGHT_QUAT, 2, 0 }, Case{ TOLVA_NETMSG_FIELD_OPTIONAL_POSITION, 0, 45 },
                           Case{ TOLVA_NETMSG_FIELD_OPTIONAL_QUAT, 0, 33 }, Case{ TOLVA_NETMSG_FIELD_GUID, 0, 32 },
                           Case{ TOLVA_NETMSG_FIELD_CONTAINER_ID, 0, 34 }, Case{ TOLVA_NETMSG_FIELD_VECTOR3, 0, 96 } })
    {
        Tolva_NetMsg xType(0x8012, static_cast<unsigned short>(c.eType), 1, 16);
        // The same 32-bit size is registered for every case, yet VECTOR3 still answers 96 and the
        // optional position 45, so for these types the send size follows from the field type.
        ASSERT_TRUE(xType.RegisterField(nullptr, c.eType, 0, 32, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f));
        unsigned int uBytes = 0, uBits = 0;
        xType.GetField(0).GetSendDataSize(uBytes, uBits);
        EXPECT_EQ(c.uBytes, uBytes) << int(c.eType);
        EXPECT_EQ(c.uBits, uBits) << int(c.eType);
    }

    // Three 32-bit fields at 0, 4 and 8; an offset without a field answers 5.
    Tolva_NetMsg* pxThree = new Tolva_NetMsg(0x8013, 0, 3, 12);
    // One call with a count of 3 makes three separate fields, each 4 bytes after the one before;
    // the last ends at byte 12, the end of the record.
    ASSERT_TRUE(pxThree->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, 0, 32, 3, TOLVA_NETMSG_THRESHOLD_FULL_ONLY, 0.0f));
    pxThree->EndRegistration();
    for (unsigned int i = 0; i < 3; ++i)
        EXPECT_EQ(4u * i, pxThree->GetField(i).usOffset);
    // Starts at offset 4 and covers two fields, those at 4 and 8, so the field at 0 keeps its
    // type. Offset 2 lies inside the first field, but no field begins there, hence NOT_FOUND.
    pxThree->ChangeFieldThreshold(4, 0, 2, TOLVA_NETMSG_THRESHOLD_NEVER);
    EXPECT_EQ(TOLVA_NETMSG_THRESHOLD_FULL_ONLY, pxThree->GetFieldThresholdType(0));
    EXPECT_EQ(TOLVA_NETMSG_THRESHOLD_NEVER, pxThree->GetFieldThresholdType(8));
    EXPECT_EQ(TOLVA_NETMSG_THRESHOLD_NOT_FOUND, pxThree->GetFieldThresholdType(2));
}

TEST_F(Tolva_NetMsgTest, RegistrationPastCapacityOrRecordIsRefused)
{
    // Refusals are reported on standard output as well as by the return value, so the text is
    // captured to check both.
    testing::internal::CaptureStdout();
    Tolva_NetMsg* pxType = new Tolva_NetMsg(0x8014, 0, 2, 8);
    EXPECT_TRUE(pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, 0, 32, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f));
    // Offset 6 plus 4 bytes ends at 10, past the 8-byte record; the vector on the next line would
    // end at 12.
    EXPECT_FALSE(pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, 6, 32, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f));
    EXPECT_FALSE(pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_VECTOR3, 0, 96, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f));
    // Accepted as the second field, which shows that the two refused calls used up none of the
    // capacity.
    EXPECT_TRUE(pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT16, 4, 16, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f));
    // This byte would fit the record (6 + 1 = 7), so it is the capacity of 2 that refuses it.
    EXPECT_FALSE(pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT8, 6, 8, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f));
    EXPECT_EQ(2u, pxType->GetNumFields());

    // Field codes above 59 are taken: the 61st field is refused whatever the capacity.
    Tolva_NetMsg* pxWide = new Tolva_NetMsg(0x8015, 0, 64, 64);
    // 61 one-byte fields fit both the capacity of 64 and the 64-byte record, leaving the fixed
    // limit of 60 as the only obstacle. The call is not all or nothing: it answers false but keeps
    // the first 60 fields, so a false result does not mean the type is unchanged.
    EXPECT_FALSE(pxWide->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT8, 0, 8, 61, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f));
    EXPECT_EQ(60u, pxWide->GetNumFields());
    EXPECT_FALSE(pxWide->RegisterUnicodeStringField(nullptr, TOLVA_NETMSG_FIELD_WIDE_STRING, 0, 64, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE));
    // The type is already full at this point. The numbers 8 and 30 also add up to 38, past the end
    // of a 32-bit word.
    EXPECT_FALSE(pxWide->RegisterBitfieldFieldBits(nullptr, TOLVA_NETMSG_FIELD_BITFIELD, 0, 32, 8, 30, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE,
                                                   nullptr));
    std::string const xOutput = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, xOutput.find("passes the 8-byte record; refused"));
    EXPECT_NE(std::string::npos, xOutput.find("takes at most 2 fields; field refused"));
    EXPECT_NE(std::string::npos, xOutput.find("takes at most 60 fields; field refused"));
}

TEST_F(Tolva_NetMsgTest, TypesAreFoundByPairThenByIdentifier)
{
    // A second identifier of 0 makes this type the fallback for 0x8016: an exact pair wins, and 9,
    // which has no type of its own, finds this one. The fallback does not reach across first
    // identifiers, so 0x8017 finds nothing.
    Tolva_NetMsg* pxAny = new Tolva_NetMsg(0x8016, 0, 1, 4);
    Tolva_NetMsg* pxOwn = new Tolva_NetMsg(0x8016, 7, 1, 4);
    EXPECT_EQ(pxOwn, Tolva_NetMsg::FindNetMsgObject(0x8016, 7));
    EXPECT_EQ(pxAny, Tolva_NetMsg::FindNetMsgObject(0x8016, 9));
    EXPECT_EQ(nullptr, Tolva_NetMsg::FindNetMsgObject(0x8017, 7));
    // Destroying a type takes it out of the registry, so the lookup for 7 now reaches the
    // fallback. Types built on the stack in other tests rely on this to reuse an identifier pair
    // on the next pass of a loop.
    delete pxOwn;
    EXPECT_EQ(pxAny, Tolva_NetMsg::FindNetMsgObject(0x8016, 7));
    // Shutdown empties the registry even though pxAny was never deleted here; the pointer is not
    // used again.
    Tolva_NetMsg_System::Shutdown();
    EXPECT_EQ(0u, Tolva_NetMsg::GetNumTypes());
}

TEST_F(Tolva_NetMsgTest, EncodingEdges)
{
    // A ranged float just above its minimum is sent as code 1, not 0.
    Tolva_NetMsg* pxRanged = new Tolva_NetMsg(0x8018, 0, 1, 4);
    pxRanged->RegisterFloatFieldBits(nullptr, TOLVA_NETMSG_FIELD_RANGED_FLOAT, 0, 32, 7, 0.0f, 1.0f, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    struct RangedCase
    {
        float fValue;
        unsigned int uCode;
    };
    // The code is the value times 127 with the fraction dropped, so 0.5 gives 63.5 and is sent as
    // 63. By that rule 0.001 gives 0.127 and would become 0, the code of the exact minimum, but it
    // is raised to 1. Values above the range are clamped: 7.0 is sent as 127, like 1.0.
    for (RangedCase const& c : { RangedCase{ 0.001f, 1 }, RangedCase{ 0.0f, 0 }, RangedCase{ 1.0f, 127 }, RangedCase{ 7.0f, 127 },
                                 RangedCase{ 0.5f, 63 } })
    {
        std::vector<unsigned char> xBytes;
        ASSERT_EQ(7u, Pack(*pxRanged, &c.fValue, xBytes));
        // Bits fill a byte from its top, so the 7-bit code sits above one unused bit and is
        // shifted down by 1.
        EXPECT_EQ(c.uCode, unsigned(xBytes[0] >> 1)) << c.fValue;
    }

    // Optional forms: the zero vector and the identity cost one bit.
    struct OptionalCase
    {
        Tolva_NetMsg_FieldType eType;
        float afValue[4];
        unsigned int uBits;
    };
    for (OptionalCase const& c : { OptionalCase{ TOLVA_NETMSG_FIELD_OPTIONAL_QUAT, { 0, 0, 0, 1 }, 1 },
                                   OptionalCase{ TOLVA_NETMSG_FIELD_OPTIONAL_QUAT, { 0, 0.6f, 0, 0.8f }, 33 },
                                   OptionalCase{ TOLVA_NETMSG_FIELD_OPTIONAL_POSITION, { 0, 0, 0, 0 }, 1 },
                                   OptionalCase{ TOLVA_NETMSG_FIELD_OPTIONAL_POSITION, { 0, 0, 1, 0 }, 45 } })
    {
        // The expected bit count serves as the second identifier. It repeats no value that is
        // alive at the same time, since the type is destroyed at the end of each pass.
        Tolva_NetMsg xType(0x8019, static_cast<unsigned short>(c.uBits), 1, 16);
        xType.RegisterField(nullptr, c.eType, 0, 32, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
        std::vector<unsigned char> xBytes;
        EXPECT_EQ(c.uBits, Pack(xType, c.afValue, xBytes));
    }

    // Wide strings: the widest character decides the width code; a buffer
    // without a terminator sends one character fewer than it holds, so the
    // field after it stays in place.
    struct StringCase
    {
        unsigned int auChars[4];
        unsigned int uCount, uCode;
    };
    // Plain letters give code 0, 0xE9 gives 1, and 0x101 or 0x20AC gives 2. One wide character
    // raises the code for the whole string, as in the fourth case. The last case fills all four
    // places without a terminator, so 3 characters are sent and the fourth place comes back as 0.
    for (StringCase const& c : { StringCase{ { 0x20AC, 0 }, 1, 2 }, StringCase{ { 'a', 'b', 0 }, 2, 0 },
                                 StringCase{ { 'a', 0xE9, 0 }, 2, 1 }, StringCase{ { 0xE9, 0x101, 'c', 0 }, 3, 2 },
                                 StringCase{ { 'w', 'x', 'y', 'z' }, 3, 0 } })
    {
        struct Record
        {
            unsigned int auChars[4];
            unsigned int uAfter;
        } xIn = {}, xOut = {};
        std::memcpy(xIn.auChars, c.auChars, sizeof c.auChars);
        xIn.uAfter = 0x12345678;
        Tolva_NetMsg xType(0x801A, static_cast<unsigned short>(c.auChars[0]), 2, sizeof(Record));
        xType.RegisterUnicodeStringField(nullptr, TOLVA_NETMSG_FIELD_WIDE_STRING, 0, 4, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE);
        xType.RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, offsetof(Record, uAfter), 32, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
        std::vector<unsigned char> xBytes;
        Pack(xType, &xIn, xBytes);
        EXPECT_EQ(c.uCount, unsigned(xBytes[0] >> 1)) << c.auChars[0];
        // The count takes the first 7 bits, so the 2-bit width code straddles two bytes: its high
        // bit is the lowest of byte 0 and its low bit the highest of byte 1. For 3 characters with
        // code 2, byte 0 is 3 * 2 + 1 = 7 and the top bit of byte 1 is 0.
        EXPECT_EQ(c.uCode, unsigned((xBytes[0] & 1) << 1 | xBytes[1] >> 7)) << c.auChars[0];
        Tolva_BitUnpacker xUnpacker(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
        ASSERT_TRUE(xType.UnpackWholeMessage(&xOut, xUnpacker));
        // The reader must consume exactly the bits the string wrote. One character too many or too
        // few on either side would shift this value.
        EXPECT_EQ(0x12345678u, xOut.uAfter);
        EXPECT_EQ(0u, xOut.auChars[c.uCount]);
        EXPECT_EQ(0, std::memcmp(c.auChars, xOut.auChars, 4 * c.uCount));
    }
}

TEST_F(Tolva_NetMsgTest, UprightRotationsKeepTheirYawAndSign)
{
    float const fStep = 6.2831853f / 32768.0f;
    struct Case
    {
        float fYawDegrees;
        bool bNegated;
    };
    // 359.99 degrees is closer to a full turn than one step (0.01 degrees is about 1.75e-4
    // radians). Its w is close to -1, so wrapping it to yaw 0 would give the same rotation with w
    // = +1 and fail the check. The negated cases flip both y and w, which is again the same
    // rotation, and must keep those signs.
    for (Case const& c : { Case{ 359.99f, false }, Case{ 0.0f, false }, Case{ 90.0f, false }, Case{ 30.0f, true }, Case{ 200.0f, true } })
    {
        // Degrees to half the angle in radians: 90 gives about 0.785.
        float const fHalf = c.fYawDegrees * 3.14159265f / 360.0f;
        float const fSign = c.bNegated ? -1.0f : 1.0f;
        Tolva_Quat const xIn(0.0f, fSign * std::sin(fHalf), 0.0f, fSign * std::cos(fHalf));
        Tolva_NetMsg_UprightQuatData xData;
        xData.FromQuat(xIn);
        Tolva_Quat xOut;
        xData.ToQuat(xOut);
        // The same rotation, and the same signs of y and w.
        EXPECT_NEAR(xIn.y, xOut.y, fStep) << c.fYawDegrees;
        EXPECT_NEAR(xIn.w, xOut.w, fStep) << c.fYawDegrees;
        EXPECT_EQ(0.0f, xOut.x);
        EXPECT_EQ(0.0f, xOut.z);
    }
}

TEST_F(Tolva_NetMsgTest, PositionsAreClampedToTheirSetting)
{
    // x lies past the 512 limit, while z is a single 1/64 step below zero, so its whole part is 0
    // and only a separate sign bit can keep it negative.
    Tolva_Vector_3 const xFar(512.5f, -31.75f, -0.015625f);
    EXPECT_FALSE(Tolva_NetMsg_System::CanCompressPosition(xFar));
    EXPECT_TRUE(Tolva_NetMsg_System::CanCompressPosition(Tolva_Vector_3(511.9f, -31.9f, 0.0f)));
    Tolva_BitPacker xPacker(16);
    Tolva_NetMsg_System::CompressPosition(xFar, xPacker);
    EXPECT_EQ(44u, xPacker.GetBitPosition());
    unsigned int uBytes = 0;
    unsigned char const* pucBytes = xPacker.GetResult(uBytes);
    Tolva_BitUnpacker xUnpacker(pucBytes, uBytes);
    Tolva_Vector_3 xBack;
    Tolva_NetMsg_System::UncompressPosition(xBack, xUnpacker);
    // Clamping acts on the whole part alone: 512 becomes 511 and the fraction 0.5 is kept, giving
    // 511.5 and not the largest value that can be encoded.
    EXPECT_FLOAT_EQ(511.5f, xBack.x);
    EXPECT_FLOAT_EQ(-31.75f, xBack.y);
    EXPECT_FLOAT_EQ(-0.015625f, xBack.z);

    // The game's setting: 21 + 19 + 20 bits; settings past 31 bits an axis are refused.
    Tolva_NetMsg_CompressedPositionSettings const xGame = { 14, 12, 13, 6 };
    // The setting applies to every position packed or unpacked afterwards, so a writer and its
    // reader must use the same one. The 44-bit checks therefore come before this call.
    ASSERT_TRUE(Tolva_NetMsg_System::SetPositionCompression(xGame));
    Tolva_BitPacker xGamePacker(16);
    Tolva_NetMsg_System::CompressPosition(Tolva_Vector_3(1000.0f, 2.0f, -3.0f), xGamePacker);
    EXPECT_EQ(60u, xGamePacker.GetBitPosition());
    EXPECT_FLOAT_EQ(16384.0f, Tolva_NetMsg_System::GetCompressedPosMaxX());
    // 26 + 6 bits already pass 31 on the x axis. A refused setting leaves the current one in
    // place, so iBitsX is still 14.
    EXPECT_FALSE(Tolva_NetMsg_System::SetPositionCompression({ 26, 5, 9, 6 }));
    EXPECT_EQ(14, Tolva_NetMsg_System::GetPositionCompression().iBitsX);
}

TEST_F(Tolva_NetMsgTest, NormalsAndContainerIds)
{
    Tolva_Vector_3 const xNormal(0.6f, -0.8f, 0.0f);
    unsigned short usCode = 0;
    Tolva_NetMsg_Data_CompressedNormal::To16Bits(xNormal, &usCode);
    EXPECT_EQ(0u, usCode >> 15);
    Tolva_Vector_3 xBack;
    Tolva_NetMsg_Data_CompressedNormal::From16Bits(usCode, &xBack);
    EXPECT_FLOAT_EQ(10.0f / 16.0f, xBack.x);   // 9.6 rounds to 10
    // -0.8 * 16 = -12.8 rounds to -13, so rounding goes to the nearest step and not towards zero.
    EXPECT_FLOAT_EQ(-13.0f / 16.0f, xBack.y);
    unsigned char aucCode[3];
    Tolva_NetMsg_Data_CompressedNormal::To24Bits(Tolva_Vector_3(1.0f, -0.5f, 0.0f), aucCode);
    // The 24-bit form works in steps of 1/128. 1.0 would need 128, which a signed byte cannot
    // hold, so it is capped at 127; -0.5 is -64, stored as 0xC0, and comes back exactly.
    EXPECT_EQ(127u, aucCode[0]);
    EXPECT_EQ(0xC0u, aucCode[1]);
    Tolva_NetMsg_Data_CompressedNormal::From24Bits(aucCode, &xBack);
    EXPECT_FLOAT_EQ(-0.5f, xBack.y);

    struct Case
    {
        unsigned int uID, uBits;
    };
    // Two bits come first, followed by nothing, 6, 12 or 32 bits. The 14-bit form needs both low
    // bytes of the id to be at most 0x3F: 0x0105 qualifies, but 0x0140 and 0x4000 each have a byte
    // of 0x40 and are sent in full. 0x80 does not fit 6 bits either.
    for (Case const& c : { Case{ 0xFFFFFFFFu, 2 }, Case{ 0, 8 }, Case{ 63, 8 }, Case{ 0x3F3F, 14 }, Case{ 0x0105, 14 }, Case{ 0x0140, 34 }, Case{ 0x4000, 34 },
                           Case{ 0x80, 34 } })
    {
        Tolva_BitPacker xPacker(8);
        Tolva_Container_Compression::PackUniqueID(c.uID, xPacker);
        EXPECT_EQ(c.uBits, xPacker.GetBitPosition()) << c.uID;
        unsigned int uBytes = 0;
        unsigned char const* pucBytes = xPacker.GetResult(uBytes);
        Tolva_BitUnpacker xUnpacker(pucBytes, uBytes);
        EXPECT_EQ(c.uID, Tolva_Container_Compression::UnpackUniqueID(xUnpacker));
    }
}

TEST_F(Tolva_NetMsgTest, ChangeRules)
{
    struct Case
    {
        Tolva_NetMsg_FieldType eType;
        Tolva_NetMsg_ThresholdType eThreshold;
        // Its meaning depends on the threshold type: a distance for DISTANCE, but the default
        // value to compare with for NON_DEFAULT. There 4 against a default of 3 counts as changed
        // even when old and new are equal.
        float fThreshold;
        float afOld[4], afNew[4];
        bool bChanged;
    };
    auto const Full = TOLVA_NETMSG_THRESHOLD_FULL_ONLY;
    auto const Any = TOLVA_NETMSG_THRESHOLD_ANY_CHANGE;
    auto const Distance = TOLVA_NETMSG_THRESHOLD_DISTANCE;
    auto const NonDefault = TOLVA_NETMSG_THRESHOLD_NON_DEFAULT;
    auto const Never = TOLVA_NETMSG_THRESHOLD_NEVER;
    // Reaching the distance is enough: (2, 0, 0) with threshold 2 is a change, while (1, 1, 1),
    // about 1.73 long, is not. Euler angles are judged per axis, so three steps of 0.4 stay below
    // 0.5 although their combined length is about 0.69. Quaternions are not compared by component:
    // y moves by 0.05 against a threshold of 0.01 without a change. The dot products of the two
    // pairs are 0.99875 and 0.8, which lie 0.00125 and 0.2 from 1.
    Case const axCases[] = {
        // Threshold types 0 and 4 never report a change.
        { TOLVA_NETMSG_FIELD_FLOAT, Full, 0, { 1 }, { 2 }, false },
        { TOLVA_NETMSG_FIELD_FLOAT, Never, 0, { 1 }, { 2 }, false },
        { TOLVA_NETMSG_FIELD_VECTOR3, Full, 0, { 1, 2, 3 }, { 4, 5, 6 }, false },
        { TOLVA_NETMSG_FIELD_QUAT, Never, 0, { 0, 0, 0, 1 }, { 1, 0, 0, 0 }, false },
        { TOLVA_NETMSG_FIELD_FLOAT, Any, 0, { 1 }, { 1 }, false },
        { TOLVA_NETMSG_FIELD_FLOAT, Any, 0, { 1 }, { 1.0001f }, true },
        { TOLVA_NETMSG_FIELD_FLOAT, Distance, 0.5f, { 1 }, { 1.25f }, false },
        { TOLVA_NETMSG_FIELD_FLOAT, Distance, 0.5f, { 1 }, { 1.75f }, true },
        { TOLVA_NETMSG_FIELD_FLOAT, Distance, 0.5f, { 0.25f }, { 0 }, true },   // the range's end (0 for plain floats)
        { TOLVA_NETMSG_FIELD_FLOAT, NonDefault, 3, { 3 }, { 3 }, false },
        { TOLVA_NETMSG_FIELD_FLOAT, NonDefault, 3, { 4 }, { 4 }, true },
        { TOLVA_NETMSG_FIELD_VECTOR3, Distance, 2, { 0, 0, 0 }, { 1, 1, 1 }, false },
        { TOLVA_NETMSG_FIELD_VECTOR3, Distance, 2, { 0, 0, 0 }, { 2, 0, 0 }, true },
        { TOLVA_NETMSG_FIELD_VECTOR2, Full, 0, { 0, 0 }, { 0, 1 }, true },   // vector2 ignores its threshold type
        { TOLVA_NETMSG_FIELD_EULER3, Distance, 0.5f, { 0, 0, 0 }, { 0.4f, 0.4f, 0.4f }, false },
        { TOLVA_NETMSG_FIELD_EULER3, Distance, 0.5f, { 0, 0, 0 }, { 0, 0, 0.6f }, true },
        { TOLVA_NETMSG_FIELD_QUAT, Distance, 0.01f, { 0, 0, 0, 1 }, { 0, 0.05f, 0, 0.99875f }, false },
        { TOLVA_NETMSG_FIELD_QUAT, Distance, 0.01f, { 0, 0, 0, 1 }, { 0, 0.6f, 0, 0.8f }, true },
        { TOLVA_NETMSG_FIELD_OPTIONAL_QUAT, Any, 0, { 0, 0, 0, 1 }, { 0, 0, 0, 1 }, false },
    };
    for (Case const& c : axCases)
    {
        Tolva_NetMsg xType(0x801B, 0, 1, 16);
        ASSERT_TRUE(xType.RegisterField(nullptr, c.eType, 0, 32, 1, c.eThreshold, c.fThreshold));
        float afOld[4];
        // HasChanged may write to the old value, so it works on a copy and the table row stays
        // intact for the comparison afterwards.
        std::memcpy(afOld, c.afOld, sizeof afOld);
        // Both pointers address the field itself, not the start of the record. The final true asks
        // for the new value to be stored over the old one when a change is found.
        bool const bChanged = xType.GetField(0).HasChanged(reinterpret_cast<unsigned char const*>(c.afNew),
                                                           reinterpret_cast<unsigned char*>(afOld), true);
        EXPECT_EQ(c.bChanged, bChanged) << int(c.eType) << " threshold type " << int(c.eThreshold) << " new " << c.afNew[0];
        // Without a change the old value must stay as it was. Small steps are then measured from
        // the last stored value and add up until they pass the threshold.
        EXPECT_EQ(0, std::memcmp(bChanged ? c.afNew : c.afOld, afOld, sizeof afOld));
    }

    // Integers: any change, or any value but 0; a bit field stores only its bits.
    Tolva_NetMsg xInts(0x801C, 0, 3, 8);
    xInts.RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT16, 0, 16, 1, NonDefault, 0.0f);
    char const acWidths[] = { 4 };
    xInts.RegisterBitfieldFieldBits(nullptr, TOLVA_NETMSG_FIELD_BITFIELD, 4, 32, 4, 8, Any, acWidths);
    // The first new word is not zero, but its low 16 bits are, and on a little-endian machine
    // those are the bytes the field reads at offset 0. In the second word the new value also
    // differs in bits 12-31, outside the bit field.
    unsigned int auOld[2] = { 0, 0x00000F0F }, auNew[2] = { 0x00010000, 0xFFFFF50F };
    unsigned char* pucOld = reinterpret_cast<unsigned char*>(auOld);
    unsigned char const* pucNew = reinterpret_cast<unsigned char const*>(auNew);
    EXPECT_FALSE(xInts.GetField(0).HasChanged(pucNew, pucOld, true));   // the 16 bits are 0
    EXPECT_TRUE(xInts.GetField(1).HasChanged(pucNew + 4, pucOld + 4, true));
    // Only the field's bits are merged: 0x0F0F becomes 0x050F, and the set bits above them in the
    // new word are not copied.
    EXPECT_EQ(0x0000050Fu, auOld[1]);
}

// ---------------------------------------------------------------------------
// Replicated payloads in received batches

std::vector<std::vector<unsigned char>> g_xPayloads;

bool KeepPayload(Tolva_Message const* pxMessage)
{
    unsigned char const* pucData = static_cast<unsigned char const*>(pxMessage->pData);
    // Copies the bytes, because the message is no longer alive once Update has finished with it.
    g_xPayloads.emplace_back(pucData, pucData + pxMessage->uDataSize);
    return true;
}

// This fixture does not share the TearDown of Tolva_NetMsgTest, so the test has to clear the type
// registry itself at its end.
class Tolva_NetMsgBatchTest : public Tolva_TestNetwork::NetworkFixture
{
};

TEST_F(Tolva_NetMsgBatchTest, KnownReplicatedPayloadsAreRebuiltDamagedOnesSkipped)
{
    Tolva_Network::Initialise(false, true, &Tolva_TestNetwork::RecordServerHandler, &KeepPayload, 1, 1, 1, nullptr);
    Tolva_NetMsg* pxType = new Tolva_NetMsg(0x8020, 0, 2, 8);
    pxType->RegisterIntFieldBits(nullptr, TOLVA_NETMSG_FIELD_INT_BITS, 0, 32, 12, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT16, 4, 16, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxType->EndRegistration();
    // The top bit of the 12-bit value 0xABC is set, so a sign-extending reader would return
    // 0xFFFFFABC. Bytes 6 and 7 belong to no field and must be zero in the rebuilt record, since
    // all 8 bytes are compared.
    unsigned int const auRecord[2] = { 0x00000ABC, 0x0000BEEF };
    Tolva_BitPacker xPacker(8);
    Tolva_BitPacker* apxTo[] = { &xPacker };
    Tolva_NetMsg_Recipients xTo(apxTo, 1);
    pxType->PackWholeMessage(auRecord, xTo);
    unsigned int uPacked = 0;
    unsigned char const* pucPacked = xPacker.GetResult(uPacked);
    ASSERT_EQ(4u, uPacked);   // 12 + 16 bits

    // The header reader gives the record size and the packed size.
    std::vector<unsigned char> xBytes = Tolva_TestNetwork::ReplicatedHeader(0x8020, uPacked, 1);
    Tolva_MessageHeader xHeader;
    unsigned int uPackedSize = 0;
    ASSERT_NE(nullptr, Tolva_MessagePacking::UnpackBufferToMessageHeader(xBytes.data(), static_cast<unsigned int>(xBytes.size()), false,
                                                                       xHeader, uPackedSize));
    // 8 is the record size given to type 0x8020 when it was constructed; the message carries only
    // 4 packed bytes.
    EXPECT_EQ(8u, xHeader.GetDataSize());
    EXPECT_EQ(4u, uPackedSize);

    // A whole record, then the same header with its last byte missing from
    // the packed size (the record is cut short), then a header of an unknown type with no payload (delivered empty).
    xBytes.insert(xBytes.end(), pucPacked, pucPacked + uPacked);
    // Three bytes hold 24 of the 28 bits needed, so the second field runs out. The stated size
    // still tells the batch reader where the next header begins, which is how the third message is
    // reached after the damaged one.
    std::vector<unsigned char> xShort = Tolva_TestNetwork::ReplicatedHeader(0x8020, 3, 1);
    xBytes.insert(xBytes.end(), xShort.begin(), xShort.end());
    xBytes.insert(xBytes.end(), pucPacked, pucPacked + 3);
    std::vector<unsigned char> xPlain = Tolva_TestNetwork::ReplicatedHeader(0x8021, 0, 1);
    xBytes.insert(xBytes.end(), xPlain.begin(), xPlain.end());
    Tolva_Message* pxBatch =
        Tolva_Network::CreateMessage(Tolva_Network::kusMsgBatch, static_cast<unsigned int>(xBytes.size()), 0, xBytes.data());
    g_xPayloads.clear();
    testing::internal::CaptureStdout();
    Tolva_Network::AddMessageToQueue(pxBatch);
    // The capture ends before Update is called, so the batch is taken apart and the damaged
    // payload reported while the message is being queued.
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("damaged replicated payload; skipped"));
    Tolva_Network::Update();
    // Three messages went in and the damaged one never reaches the handler. The other two arrive
    // in the order they had in the batch.
    ASSERT_EQ(2u, g_xPayloads.size());
    ASSERT_EQ(8u, g_xPayloads[0].size());
    EXPECT_EQ(0, std::memcmp(auRecord, g_xPayloads[0].data(), 8));
    EXPECT_TRUE(g_xPayloads[1].empty());
    EXPECT_EQ(0u, Tolva_Network::GetNumLiveMessages());
    Tolva_NetMsg::UnregisterAll();
}
} // namespace tolva_netmsg_test
