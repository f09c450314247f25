/*
 * Sends an actor's create data through its bit-packed stream and back, and checks what the reading
 * side refuses. Sample builds a set of fields, Written packs them into one run with a 4-byte
 * length in front, and Read takes such a run apart again. Packing and unpacking must keep the same
 * order (head, 14-bit object mark, body), since nothing in the bits names a field. The tests
 * compare the fields after the trip, then feed runs with false lengths, cut bodies and a packer
 * that has overflowed.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_CreateStream.h"

#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SaveData.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace zt_actor_createstream_test
{
typedef ZT_Actor_CreateStream Stream;
typedef std::vector<unsigned char> Bytes;
// 0x2BAD is 11181 and fits the 14 bits it is packed in (largest 16383). A mark above that could
// never compare equal after Unpack(14).
constexpr unsigned int kuObjectMark = 0x2BADu; // stands for the physical object's create data

// The player and the AI sample differ only in the player info guid and the player flag, so any
// other difference between their streams comes from the packing itself.
Stream::Fields Sample(bool bPlayer)
{
    Stream::Fields x;
    x.uPlayerInfoGuid = bPlayer ? 3u : 999u;
    // Of unit length (0.36 + 0.64 = 1), because the round trip checks that the direction read back
    // has magnitude 1.
    x.xAimDirection = Tolva_Vector_3(0.6f, 0.8f, 0.0f);
    x.xCameraDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    x.auTemplateWords[1] = 0x01020304u;
    x.uTemplateFlags = 5;
    // The 0x2 is what GetControlState reads back as 2. Bits 16 and 29 show that the upper part of
    // the word survives as well.
    x.uFirstFlags = 0x2u | (bPlayer ? Stream::kuPlayerFlag : 0u) | (1u << 16) | (1u << 29);
    x.uActorHash = 0xA1u;
    x.uMovementSpeed = 5;
    x.uStance = 2;
    x.iObstacleTraversalState = 23;
    x.auSkinHashes[5] = 0x66u;
    x.fHeartRate = 88.5f;
    x.iVehicleType = 13;
    x.iPassengerSeat = -1;
    x.uCarrierGuid = 5502;
    // Set for the player too, so that the 0 read back from a player's stream shows the value was
    // not carried. 0.375 is exact in binary and can be compared with EXPECT_EQ.
    x.fAIFloatA = 0.375f;
    x.uFlagTeams = 2;
    x.aafFlagStartPositions[1][2] = -12.0f;
    x.auAppearanceWords[12] = 0xCAFEu;
    x.aiKeptIndices[0] = 7;
    x.uDesignerFlags = 0x15;
    x.iBrainAlertState = -3;
    x.abHUDStatics[2] = true;
    x.iKeptIntD = -1;
    x.uKeptGuidE = 5501;
    x.bKnockOutPending = true;
    return x;
}

// The 14-bit mark between head and body leaves the body off a byte boundary unless the head makes
// up for it, as other data in between would. The bytes are copied out because the stream ends with
// this function.
Bytes Written(Stream::Fields const& rxFields, Tolva_Animation_Layer_SaveData const& rxAnim)
{
    Tolva_BitPacker xPacker(Stream::kuPackerBytes);
    Stream::PackHead(xPacker, rxFields);
    xPacker.Pack(kuObjectMark, 14);
    Stream::PackBody(xPacker, rxFields, rxAnim);
    Tolva_Chunk_Memory_Stream xOut(64u);
    Stream::WriteRun(xOut, xPacker, 5501);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// False means a refused run, a failed head, a wrong mark or a failed body. ruBitsLeft is written
// only when the body was reached.
bool Read(Bytes const& rxBytes, Stream::Fields& rxFields, Tolva_Animation_Layer_SaveData& rxAnim, unsigned int& ruBitsLeft)
{
    Tolva_Chunk_Memory_Stream xIn(rxBytes.data(), static_cast<unsigned int>(rxBytes.size()));
    Stream::Run xRun;
    if (!xRun.Read(xIn, 5501))
        return false;
    // The length and its bytes must account for the whole buffer, with nothing left for a later
    // reader to trip over.
    EXPECT_EQ(rxBytes.size(), xIn.GetPosition());
    Tolva_BitUnpacker xUnpacker = xRun.GetUnpacker();
    // The || keeps the order: the mark is taken only after the head has moved the unpacker up to
    // it.
    if (!Stream::UnpackHead(xUnpacker, rxFields) || xUnpacker.Unpack(14) != kuObjectMark)
        return false;
    bool const bOk = Stream::UnpackBody(xUnpacker, rxFields, rxAnim);
    ruBitsLeft = xUnpacker.GetBitsRemaining();
    return bOk;
}

TEST(ZTActorCreateStream, AIAndPlayerStreamsRoundTripAndOnlyAICarriesTheFloat)
{
    Tolva_Animation_Layer_SaveData xAnim;
    xAnim.m_uLayerState = 3;
    xAnim.m_uSequenceState = 9;
    xAnim.m_iGeneratorA = 0x5E;
    size_t auSizes[2] = {};
    for (bool bPlayer : {false, true})
    {
        Stream::Fields const xSent = Sample(bPlayer);
        Bytes const xBytes = Written(xSent, xAnim);
        Stream::Fields xGot;
        // The reader is given the team count beforehand; it has to equal the sender's for the body
        // to line up.
        xGot.uFlagTeams = 2;
        Tolva_Animation_Layer_SaveData xGotAnim;
        unsigned int uBitsLeft = 99;
        ASSERT_TRUE(Read(xBytes, xGot, xGotAnim, uBitsLeft)) << bPlayer;
        // Fewer than 8 bits left means only the padding of the last byte remains, so the reader
        // took as many bits as the writer packed.
        EXPECT_LT(uBitsLeft, 8u);
        EXPECT_EQ(xSent.uPlayerInfoGuid, xGot.uPlayerInfoGuid);
        EXPECT_EQ(xSent.uFirstFlags, xGot.uFirstFlags);
        EXPECT_EQ(bPlayer, xGot.IsPlayer());
        EXPECT_EQ(2u, xGot.GetControlState());
        EXPECT_EQ(5u, xGot.uTemplateFlags);
        EXPECT_EQ(0x01020304u, xGot.auTemplateWords[1]);
        EXPECT_EQ(23, xGot.iObstacleTraversalState);
        EXPECT_EQ(0x66u, xGot.auSkinHashes[5]);
        EXPECT_EQ(88.5f, xGot.fHeartRate);
        EXPECT_EQ(13, xGot.iVehicleType);
        EXPECT_EQ(-1, xGot.iPassengerSeat);
        EXPECT_EQ(5502u, xGot.uCarrierGuid);
        EXPECT_EQ(bPlayer ? 0.0f : 0.375f, xGot.fAIFloatA);
        EXPECT_EQ(-12.0f, xGot.aafFlagStartPositions[1][2]);
        EXPECT_EQ(0xCAFEu, xGot.auAppearanceWords[12]);
        EXPECT_EQ(7, xGot.aiKeptIndices[0]);
        EXPECT_EQ(0x15u, xGot.uDesignerFlags);
        EXPECT_EQ(-3, xGot.iBrainAlertState);
        EXPECT_TRUE(xGot.abHUDStatics[2]);
        EXPECT_EQ(-1, xGot.iKeptIntD);
        EXPECT_EQ(5501u, xGot.uKeptGuidE);
        EXPECT_TRUE(xGot.bKnockOutPending);
        EXPECT_EQ(0x5E, xGotAnim.m_iGeneratorA);
        EXPECT_NEAR(1.0f, xGot.xAimDirection.Magnitude(), 1e-5f);
        auSizes[bPlayer] = xBytes.size();
    }
    // One 32-bit float is exactly 4 bytes, so the padding is the same in both streams. Another
    // field packed for only one of the two kinds would break this sum.
    EXPECT_EQ(auSizes[0], auSizes[1] + 4);
}

TEST(ZTActorCreateStream, FlagTeamsAreReadOnlyWhereTheGameHasThem)
{
    Stream::Fields xSent = Sample(false);
    xSent.uFlagTeams = 0;
    xSent.bKnockOutPending = true;
    Tolva_Animation_Layer_SaveData const xAnim;
    Stream::Fields xGot;
    xGot.uFlagTeams = 0;
    Tolva_Animation_Layer_SaveData xGotAnim;
    unsigned int uBitsLeft = 0;
    ASSERT_TRUE(Read(Written(xSent, xAnim), xGot, xGotAnim, uBitsLeft));
    EXPECT_TRUE(xGot.bKnockOutPending);
    // Sample set -12 here, but with no teams on either side the value is not sent and the reader's
    // 0 stays.
    EXPECT_EQ(0.0f, xGot.aafFlagStartPositions[1][2]);
}

// The claimed length and the bytes that really follow are separate, so a case can make the run lie
// about its size.
Bytes RunBytes(unsigned int uLength, unsigned int uBytesAfter)
{
    Bytes xBytes(4 + uBytesAfter, 0);
    std::memcpy(xBytes.data(), &uLength, 4);
    return xBytes;
}

TEST(ZTActorCreateStream, RunsThatClaimTooMuchAreRefusedAndAnEmptyRunReadsNothing)
{
    struct Case
    {
        unsigned int uLength, uBytesAfter;
        bool bRead;
    };
    // 1300 is the longest run accepted; 1301 is refused although all its bytes are there.
    // 0xFFFFFFFF plus the 4 length bytes would wrap to 3 in 32 bits, and 40 claims one byte more
    // than follows.
    Case const axCases[] = {
        {0, 0, true}, {1300, 1300, true}, {1301, 1301, false}, {0xFFFFFFFFu, 16, false}, {40, 39, false},
    };
    for (Case const& rxCase : axCases)
    {
        Bytes const xBytes = RunBytes(rxCase.uLength, rxCase.uBytesAfter);
        Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
        Stream::Run xRun;
        EXPECT_EQ(rxCase.bRead, xRun.Read(xIn, 5501)) << rxCase.uLength;
        EXPECT_EQ(rxCase.bRead ? rxCase.uLength : 0u, xRun.GetBytes());
    }
    // Three bytes cannot even hold the length.
    Bytes const xShort(3, 0);
    Tolva_Chunk_Memory_Stream xIn(xShort.data(), 3);
    Stream::Run xRun;
    EXPECT_FALSE(xRun.Read(xIn, 5501));
}

TEST(ZTActorCreateStream, CutBodyIsRefusedAndAnOverflowingPackerSendsNothing)
{
    Tolva_Animation_Layer_SaveData const xAnim;
    Bytes xBytes = Written(Sample(false), xAnim);
    unsigned int uLength = 0;
    std::memcpy(&uLength, xBytes.data(), 4);
    // Cuts at 1, 6, 11 and so on, below the full length. As the padding is under 8 bits, the last
    // byte holds real data, and even the longest cut loses some.
    for (unsigned int uCut = 1; uCut < uLength; uCut += 5)
    {
        Bytes xCut(xBytes.begin(), xBytes.begin() + 4 + uCut);
        // The length is rewritten to match the cut, so the run itself is accepted and the refusal
        // has to come from the unpacking.
        std::memcpy(xCut.data(), &uCut, 4);
        Stream::Fields xGot;
        xGot.uFlagTeams = 2;
        Tolva_Animation_Layer_SaveData xGotAnim;
        unsigned int uBitsLeft = 0;
        EXPECT_FALSE(Read(xCut, xGot, xGotAnim, uBitsLeft)) << uCut;
    }
    // Room for 32 bits, asked to take 96. The run written from it must be a bare length of 0, the
    // empty run that a reader accepts.
    Tolva_BitPacker xPacker(4);
    for (int i = 0; i < 3; ++i)
        xPacker.Pack(0xFFFFFFFFu, 32);
    Tolva_Chunk_Memory_Stream xOut(16u);
    Stream::WriteRun(xOut, xPacker, 5501);
    ASSERT_EQ(4u, xOut.GetPosition());
    // Starts at 1 so that the 0 expected below can only come from the buffer.
    unsigned int uWritten = 1;
    std::memcpy(&uWritten, xOut.GetBuffer(), 4);
    EXPECT_EQ(0u, uWritten);
}
} // namespace zt_actor_createstream_test
