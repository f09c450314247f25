/*
 * Checks the player command record through its two encodings, a fixed-size byte stream and a
 * bit-packed form, and the helpers for facing and equipment sync. Sample builds one valid record,
 * and StreamBytes and PackedBytes turn a record into bytes. The tests feed such bytes, whole, cut
 * short or holding bad values, to fresh records and compare what arrives. The packed layout is
 * also rebuilt field by field with the same bit packer, so a changed order or width shows up as
 * differing bytes.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Message_ActorPlayerCommands.h"

#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

namespace zt_message_actorplayercommands_test
{
typedef ZT_Message_ActorPlayerCommands Commands;

// Cover 5 and traversal 23 are the highest values shown to pass; BadPayloadsAreRefused has 6 and
// 24 refused. The camera direction has a length of about 0.71, so it need not be a unit vector.
// Orientation stays at its default.
Commands Sample()
{
    Commands xCommands;
    xCommands.m_xAimDirection = Tolva_Vector_3(0.6f, 0.8f, 0.0f);
    xCommands.m_xCameraDirection = Tolva_Vector_3(0.0f, -0.5f, 0.5f);
    xCommands.m_bCameraFlag = true;
    xCommands.m_xMovement = Tolva_Vector_3(1.25f, 0.0f, -3.5f);
    xCommands.m_xPosition = Tolva_Vector_3(12.0f, 1.5f, -40.0f);
    xCommands.m_xFacingDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    xCommands.m_uMovementSpeed = 3;
    xCommands.m_uCoverState = 5;
    xCommands.m_uTraversalState = 23;
    xCommands.m_uAttractorTypeHash = 0x06215829u;
    xCommands.m_uStance = 1;
    xCommands.m_uAimMoveType = 6;
    xCommands.m_bCommandsStateBit3 = true;
    xCommands.m_bPositionSetDirectly = true;
    xCommands.m_ucVariation = 200;
    // The second word sets bits 0-9, 11-20 and 27-30. A set bit outside the travelling fields
    // would be lost in packing, and the comparison of the whole sync struct after the round trip
    // would fail.
    xCommands.m_xSyncData = {0xC15510B7u, 0x781FFBFFu, 0x11u, 0x00060003u};   // only bits that travel
    return xCommands;
}

// The bytes are copied into a vector so that they outlive the local packer; their count is the one
// GetResult reports, not the buffer's size.
std::vector<unsigned char> PackedBytes(Commands const& rxCommands)
{
    Tolva_BitPacker xPacker(Commands::kuBufferBytes);
    rxCommands.Pack(xPacker);
    unsigned int uBytes = 0;
    unsigned char const* p = xPacker.GetResult(uBytes);
    return std::vector<unsigned char>(p, p + uBytes);
}

std::vector<unsigned char> StreamBytes(Commands const& rxCommands)
{
    std::vector<unsigned char> xBytes(Commands::kuStreamBytes);
    Tolva_Chunk_Memory_Stream xOut(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    rxCommands.WriteDataToStream(xOut);
    // The stream form has a fixed size, so writing must end exactly there. A fatal ASSERT would
    // not compile here, as it needs a function returning void.
    EXPECT_EQ(Commands::kuStreamBytes, xOut.GetPosition());
    return xBytes;
}

TEST(ZTMessageActorPlayerCommandsEncodings, BothEncodingsRoundTrip)
{
    Commands const xSent = Sample();
    Commands xStreamed;
    std::vector<unsigned char> const xStream = StreamBytes(xSent);
    Tolva_Chunk_Memory_Stream xIn(xStream.data(), static_cast<unsigned int>(xStream.size()));
    ASSERT_TRUE(xStreamed.ReadDataFromStream(xIn));
    // Writing the read record out again compares the whole stream content without naming its
    // fields.
    EXPECT_EQ(xStream, StreamBytes(xStreamed));

    std::vector<unsigned char> const xPacked = PackedBytes(xSent);
    Tolva_BitUnpacker xUnpacker(xPacked.data(), static_cast<unsigned int>(xPacked.size()));
    Commands xUnpacked;
    ASSERT_TRUE(xUnpacked.Unpack(xUnpacker));
    // Aim and camera travel as raw 32-bit floats, the movement vector too.
    EXPECT_EQ(xSent.m_xAimDirection, xUnpacked.m_xAimDirection);
    EXPECT_EQ(xSent.m_xCameraDirection, xUnpacked.m_xCameraDirection);
    EXPECT_EQ(xSent.m_xMovement, xUnpacked.m_xMovement);
    // Position and facing lose precision when packed, so they are compared within a tolerance.
    EXPECT_NEAR(xSent.m_xPosition.x, xUnpacked.m_xPosition.x, 0.05f);
    EXPECT_NEAR(xSent.m_xPosition.z, xUnpacked.m_xPosition.z, 0.05f);
    EXPECT_NEAR(1.0f, xUnpacked.m_xFacingDirection.z, 0.01f);
    EXPECT_TRUE(xUnpacked.m_bCameraFlag);
    EXPECT_EQ(3u, xUnpacked.m_uMovementSpeed);
    EXPECT_EQ(5u, xUnpacked.m_uCoverState);
    EXPECT_EQ(23u, xUnpacked.m_uTraversalState);
    EXPECT_EQ(0x06215829u, xUnpacked.m_uAttractorTypeHash);
    EXPECT_EQ(1u, xUnpacked.m_uStance);
    EXPECT_EQ(6u, xUnpacked.m_uAimMoveType);
    EXPECT_FALSE(xUnpacked.m_bFalling);
    EXPECT_TRUE(xUnpacked.m_bCommandsStateBit3 && xUnpacked.m_bPositionSetDirectly);
    EXPECT_EQ(200, xUnpacked.m_ucVariation);
    EXPECT_EQ(xSent.m_xSyncData, xUnpacked.m_xSyncData);
}

// The packed form is its fields one after another, each at its own width,
// whichever fields the writer puts together: flags and states set and
// clear, the equipment state words' fields that travel.
TEST(ZTMessageActorPlayerCommandsEncodings, PackedFormIsTheFieldsInOrder)
{
    Commands xFlipped = Sample();
    xFlipped.m_bFalling = true;
    xFlipped.m_bCommandsStateBit2 = true;
    xFlipped.m_bCommandsStateBit3 = false;
    xFlipped.m_uMovementSpeed = 1;
    // 0x87E00400 is the complement of Sample's 0x781FFBFF: just bits 10, 21-26 and 31, which do
    // not travel, so the on-hand state fields must pack as zeros. 0x000A0000 holds 5 in bits
    // 17-19.
    xFlipped.m_xSyncData = {0u, 0x87E00400u, 0xFFFFFFFFu, 0x000A0000u};
    for (Commands const& x : {Sample(), xFlipped})
    {
        Tolva_BitPacker xExpected(Commands::kuBufferBytes);
        // Packs the float's bit pattern, not its converted value: 1.25f goes out as 0x3FA00000,
        // where a plain conversion would send 1.
        auto const fnRaw = [&xExpected](Tolva_Vector_3 const& v) {
            for (float f : {v.x, v.y, v.z})
            {
                unsigned int u = 0;
                std::memcpy(&u, &f, 4);
                xExpected.Pack(u, 32);
            }
        };
        // The fields of an equipment state word that travel: (shift, bits).
        auto const fnFields = [&xExpected](unsigned int uWord, std::initializer_list<std::pair<unsigned int, unsigned int>> axFields) {
            // The shift binds tighter than the &, so the field is moved down first and then
            // masked: {6, 4} on 0x781FFBFF gives 0xF. The mask needs a width below 32.
            for (auto const& [uShift, uBits] : axFields)
                xExpected.Pack(uWord >> uShift & ((1u << uBits) - 1u), uBits);
        };
        fnRaw(x.m_xAimDirection);
        fnRaw(x.m_xCameraDirection);
        xExpected.Pack(x.m_bCameraFlag, 1);
        fnRaw(x.m_xMovement);
        ZT_Compression::PackPositionVector(xExpected, x.m_xPosition);
        // One bit says that a facing follows. Both records have a non-zero facing, so it is 1
        // here.
        xExpected.Pack(1, 1);
        xExpected.PackUnitVector3(x.m_xFacingDirection, ZT_Compression::kuUnitVectorBits);
        ZT_Compression::PackQuat(xExpected, x.m_xOrientation);
        xExpected.Pack(x.m_uMovementSpeed, 2);
        xExpected.Pack(x.m_uCoverState, 3);
        xExpected.Pack(x.m_uTraversalState, 5);
        ZT_Compression::PackHashID(xExpected, x.m_uAttractorTypeHash);
        xExpected.Pack(x.m_uStance, 3);
        xExpected.Pack(x.m_uAimMoveType, 3);
        // The order matters: Sample gives 0, 0, 1, 1 and the flipped record 1, 1, 0, 1.
        for (bool b : {x.m_bFalling, x.m_bCommandsStateBit2, x.m_bCommandsStateBit3, x.m_bPositionSetDirectly})
            xExpected.Pack(b, 1);
        xExpected.Pack(x.m_ucVariation, 8);
        ZT_Compression::PackHashID(xExpected, x.m_xSyncData.m_uOnHandHash);
        fnFields(x.m_xSyncData.m_uOnHandState, {{0, 1}, {1, 5}, {6, 4}, {11, 8}, {19, 2}, {27, 1}, {28, 3}});
        // Bits 17-19 of the off-hand state go ahead of the off-hand hash and its other fields
        // after it. Sample's 0x00060003 gives 3 here.
        ZT_Compression::PackIntBits(xExpected, static_cast<int>(x.m_xSyncData.m_uOffHandState >> 17 & 7u), 5);
        ZT_Compression::PackHashID(xExpected, x.m_xSyncData.m_uOffHandHash);
        fnFields(x.m_xSyncData.m_uOffHandState, {{0, 1}, {1, 5}, {6, 2}});
        unsigned int uBytes = 0;
        unsigned char const* const p = xExpected.GetResult(uBytes);
        // The streamed flag tells the records apart in a failure: false for Sample, true for the
        // flipped one.
        EXPECT_EQ(std::vector<unsigned char>(p, p + uBytes), PackedBytes(x)) << x.m_bFalling;
    }
}

// Every field at its widest still fits the packed form's buffer.
TEST(ZTMessageActorPlayerCommandsEncodings, WidestPackedFormFitsItsBuffer)
{
    Commands xWide = Sample();
    xWide.m_xPosition = Tolva_Vector_3(-9000.0f, 9000.0f, -9000.0f);
    xWide.m_xSyncData = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    xWide.m_ucVariation = 255;
    EXPECT_LE(PackedBytes(xWide).size(), Commands::kuMaxPackedBytes);
}

// Cut payloads and out-of-range values are refused and change nothing.
TEST(ZTMessageActorPlayerCommandsEncodings, BadPayloadsAreRefused)
{
    std::vector<unsigned char> const xPacked = PackedBytes(Sample());
    // Aim fills bytes 0-11 and the camera 12-23, so the cut at 20 comes after a complete aim. The
    // aim must still be the default afterwards, which holds only if Unpack leaves the target alone
    // until the payload has proved good.
    for (unsigned int uCut : {0u, 1u, 20u, static_cast<unsigned int>(xPacked.size()) - 1})
    {
        Commands xTarget;
        Tolva_BitUnpacker xUnpacker(xPacked.data(), uCut);
        EXPECT_FALSE(xTarget.Unpack(xUnpacker)) << uCut;
        EXPECT_EQ(Commands().m_xAimDirection, xTarget.m_xAimDirection);
        EXPECT_EQ(2u, xTarget.m_uStance);
    }
    std::vector<unsigned char> const xStream = StreamBytes(Sample());
    Commands xShort;
    Tolva_Chunk_Memory_Stream xIn(xStream.data(), Commands::kuStreamBytes - 1);
    EXPECT_FALSE(xShort.ReadDataFromStream(xIn));
    EXPECT_EQ(0u, xShort.m_uCoverState);

    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    float const fInf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* szName;
        // A plain function pointer takes only lambdas without captures, so NaN and infinity are
        // passed in as arguments.
        void (*pfnSpoil)(Commands&, float, float);
    };
    // Each case spoils one field of a valid record, so a refusal is down to that field. The packed
    // widths would not stop the last three: three bits reach 7 and five bits reach 31, so the
    // values need a range check.
    const Case axCases[] = {
        {"aim NaN", [](Commands& c, float n, float) { c.m_xAimDirection.y = n; }},
        {"camera infinite", [](Commands& c, float, float i) { c.m_xCameraDirection.x = i; }},
        {"movement NaN", [](Commands& c, float n, float) { c.m_xMovement.z = n; }},
        {"position infinite", [](Commands& c, float, float i) { c.m_xPosition.y = -i; }},
        {"orientation NaN", [](Commands& c, float n, float) { c.m_xOrientation.w = n; }},
        {"cover 6", [](Commands& c, float, float) { c.m_uCoverState = 6; }},
        {"traversal 24", [](Commands& c, float, float) { c.m_uTraversalState = 24; }},
        {"stance 4", [](Commands& c, float, float) { c.m_uStance = 4; }},
    };
    for (Case const& xCase : axCases)
    {
        Commands xBad = Sample();
        xCase.pfnSpoil(xBad, fNaN, fInf);
        EXPECT_FALSE(xBad.IsValid()) << xCase.szName;
        // Writing does not refuse the bad record; the refusal comes on reading.
        std::vector<unsigned char> const xBytes = StreamBytes(xBad);
        Tolva_Chunk_Memory_Stream xBadIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
        Commands xTarget;
        EXPECT_FALSE(xTarget.ReadDataFromStream(xBadIn)) << xCase.szName;
        EXPECT_EQ(0u, xTarget.m_uAttractorTypeHash) << xCase.szName;
    }
    // NaN aim in the packed form is refused too.
    Commands xNaN = Sample();
    // Aim is packed as raw floats, so the NaN reaches Unpack intact.
    xNaN.m_xAimDirection.x = fNaN;
    std::vector<unsigned char> const xNaNPacked = PackedBytes(xNaN);
    Tolva_BitUnpacker xNaNUnpacker(xNaNPacked.data(), static_cast<unsigned int>(xNaNPacked.size()));
    Commands xTarget;
    EXPECT_FALSE(xTarget.Unpack(xNaNUnpacker));
}

TEST(ZTMessageActorPlayerCommandsFacing, RenormalisedOnlyWhenOffUnitLength)
{
    // A squared length of 1.000005 counts as unit and comes back unchanged, while 1.1 (z about
    // 1.049) is scaled to 1. Zero stays zero, as it has no direction to scale.
    Tolva_Vector_3 const xNearUnit(0.0f, 0.0f, std::sqrt(1.000005f));
    EXPECT_EQ(xNearUnit, Commands::RenormaliseFacing(xNearUnit));
    Tolva_Vector_3 const xLong(0.0f, 0.0f, std::sqrt(1.1f));
    EXPECT_FLOAT_EQ(1.0f, Commands::RenormaliseFacing(xLong).z);
    EXPECT_EQ(Tolva_Vector_3(), Commands::RenormaliseFacing(Tolva_Vector_3()));
    // The zero facing travels as one bit and arrives zero.
    Commands xZero = Sample();
    xZero.m_xFacingDirection = Tolva_Vector_3();
    std::vector<unsigned char> const xPacked = PackedBytes(xZero);
    Tolva_BitUnpacker xUnpacker(xPacked.data(), static_cast<unsigned int>(xPacked.size()));
    Commands xRead;
    // Starts non-zero, so a zero afterwards shows that Unpack wrote the facing and did not just
    // skip it.
    xRead.m_xFacingDirection = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    ASSERT_TRUE(xRead.Unpack(xUnpacker));
    EXPECT_EQ(Tolva_Vector_3(), xRead.m_xFacingDirection);
}

// The sync record keeps the bits that do not travel as they were in the
// destination and clears the upper six bits of the 19-26 field.
TEST(ZTMessageActorPlayerCommandsSync, EquipmentSyncBitsThatTravel)
{
    // Both state words are all ones, so any bit missing on arrival is one that did not travel.
    ZT_Equipment_SyncData const xSent = {0xAAAAAAAAu, 0xFFFFFFFFu, 0u, 0xFFFFFFFFu};
    Tolva_BitPacker xPacker(64);
    ZT_Compression::PackEquipmentSyncData(xPacker, xSent);
    unsigned int uBytes = 0;
    unsigned char const* p = xPacker.GetResult(uBytes);
    Tolva_BitUnpacker xUnpacker(p, uBytes);
    ZT_Equipment_SyncData xRead = {1u, 0u, 2u, 0u};
    ASSERT_TRUE(ZT_Compression::UnpackEquipmentSyncData(xUnpacker, xRead));
    EXPECT_EQ(0xAAAAAAAAu, xRead.m_uOnHandHash);
    // Bits 10, 31 and 21-26 are not set; everything else is.
    EXPECT_EQ(0xFFFFFFFFu & ~(1u << 10) & ~(1u << 31) & ~(0x3Fu << 21), xRead.m_uOnHandState);
    EXPECT_EQ(0u, xRead.m_uOffHandHash);
    EXPECT_EQ(0xFFu | (7u << 17), xRead.m_uOffHandState);

    // The fields of the two state words alone take 24 + 8 bits, so three bytes cannot hold the
    // record.
    Tolva_BitUnpacker xCut(p, 3);
    ZT_Equipment_SyncData xUntouched = {5u, 6u, 7u, 8u};
    EXPECT_FALSE(ZT_Compression::UnpackEquipmentSyncData(xCut, xUntouched));
    EXPECT_EQ((ZT_Equipment_SyncData{5u, 6u, 7u, 8u}), xUntouched);
}
}
