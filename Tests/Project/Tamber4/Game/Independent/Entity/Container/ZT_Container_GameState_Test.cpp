/*
 * Checks a container's game state on the server, its save record and create data, the client's
 * readers and the tag and focus messages. The state is built in memory, written to a chunk stream,
 * copied out as raw bytes and read back, so most record tests compare bytes and stream positions
 * instead of single fields. Tables of cases pin the layout of each older version, the shot filter
 * and the range score. Readers are also given cut input, where they must report failure and keep
 * the values they held before.
 */
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_Container_GameState.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
using State = ZT_ServerContainer_GameState;

// Sets flags, words, bools, floats and a tag to values that stand out, so a value that is lost or
// swapped on the way through a record shows up in the comparison. The tag also makes the record
// longer than that of an untagged state, which the cut lengths further down rely on.
State MakeFullState()
{
    State x;
    x.uFlags = State::kuFlagExternallyControllable | State::kuFlagMoveTestB | State::kuFlagReserved6;
    x.uWaypoint = 77;
    x.uBulletCamHash = 0xB0B0B0B0u;
    x.uObjectiveGuid = 4321;
    x.bBulletCamSync = true;
    x.bDesignerFlag3 = true;
    // A second guid of 999 means there is none, so the first one, 5, is kept as the last attacker.
    x.SetLastDamage(5, 999, 42, 0xDADAu, 0x17E4u);
    x.fFocusAmount = 0.5f;
    x.fRangeTimer = 2.25f;
    // On an empty list this makes a new entry for owner 12 that is both tagged and auto tagged.
    // The create data test expects that owner and both bits.
    x.xTags.SetIsAutoTagged(12, true);
    x.bFocusComplete = true;
    return x;
}

// Copies the bytes from the start of the buffer up to the write position, so unused space behind
// it never enters a comparison. The vector owns its copy, which lets WriteBody return it after its
// local stream is gone.
std::vector<unsigned char> StreamBytes(Tolva_Chunk_Memory_Stream const& rxStream)
{
    unsigned char const* p = static_cast<unsigned char const*>(static_cast<void const*>(rxStream.GetBuffer()));
    return std::vector<unsigned char>(p, p + rxStream.GetPosition());
}

// Turns a state into its newest record. Two states are then compared by their bytes, which covers
// all written fields without naming them.
std::vector<unsigned char> WriteBody(State const& rx)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rx.WriteBody(xOut);
    return StreamBytes(xOut);
}
} // namespace

// ---------------------------------------------------------------------------
// Server container: tag owners.

TEST(ZT_ServerContainer_Tags, SortedByOwnerAndANinthOwnerIsNotTaken)
{
    ZT_ContainerTagOwners x;
    // Eight owners fill the list, added out of order so that a first owner of 10 proves sorting
    // and not insertion order.
    for (unsigned int uOwner : {90u, 10u, 50u, 30u, 70u, 20u, 80u, 40u})
        x.SetIsTagged(uOwner, true);
    // Owner 5 would sort to the front, so if the full list dropped an entry to make room, both the
    // count and the first owner would give it away.
    x.SetIsTagged(5, true);
    EXPECT_EQ(x.GetCount(), 8u);
    EXPECT_FALSE(x.IsTagged(5));
    EXPECT_EQ(x.GetFirst()->uOwner, 10u);
    x.Remove(10);
    // Owner 11 has no entry. Removing it must do nothing, so the count falls from 8 to 7 for owner
    // 10 alone.
    x.Remove(11);
    EXPECT_EQ(x.GetCount(), 7u);
    EXPECT_EQ(x.GetFirst()->uOwner, 20u);
    // With a place free again the same owner is accepted and sorts ahead of 20.
    x.SetIsTagged(5, true);
    EXPECT_TRUE(x.IsTagged(5));
    EXPECT_EQ(x.GetFirst()->uOwner, 5u);
}

TEST(ZT_ServerContainer_Tags, NewEntriesTakeTheirDefaults)
{
    ZT_ContainerTagOwners x;
    x.SetIsTagged(1, false);  // an entry, not tagged
    x.SetIsAutoTagged(2, false);  // a new auto entry is tagged
    EXPECT_EQ(x.GetCount(), 2u);
    EXPECT_FALSE(x.IsTagged(1));
    EXPECT_TRUE(x.IsTagged(2));
    EXPECT_FALSE(x.IsAutoTagged(2));
    // Owner 2 alone makes this true, since owner 1 has an entry that is not tagged. Once 2 is
    // untagged the answer turns false although both entries are still there.
    EXPECT_TRUE(x.HasBeenTagged());
    x.SetIsTagged(2, false);
    EXPECT_FALSE(x.HasBeenTagged());
    // An owner without an entry reads as not auto tagged.
    EXPECT_FALSE(x.IsAutoTagged(3));
}

// ---------------------------------------------------------------------------
// Server container: last damage, state changes, range timer.

TEST(ZT_ServerContainer_State, LastDamageAndRangeTimer)
{
    State x;
    x.SetLastDamage(5, 999, 1, 2, 0x30);
    EXPECT_EQ(x.uLastAttacker, 5u);
    // A second guid other than 999 wins over the first, so 6 is the attacker and not 5.
    x.SetLastDamage(5, 6, 7, 8, 0);
    EXPECT_EQ(x.uLastAttacker, 6u);
    EXPECT_EQ(x.uLastShotTicket, 7u);
    EXPECT_EQ(x.uLastDamageType, 8u);
    EXPECT_EQ(x.uLastDamagingItem, 0x30u) << "an item of 0 keeps the last one";

    unsigned int const kuActive = 0xAC71u;
    // Entering the active state starts the timer at the given 3 seconds. The hash is an arbitrary
    // one, as the state compares it with the second argument.
    x.OnStateChange(kuActive, kuActive, 3.0f, false);
    EXPECT_FLOAT_EQ(x.fRangeTimer, 3.0f);
    // The forcing state raises the statistics flag only when the last argument is true, so the
    // same call is made with both values.
    x.OnStateChange(State::kuForcingStateHash, kuActive, 3.0f, false);
    EXPECT_FALSE(x.bForcedStatistics);
    x.OnStateChange(State::kuForcingStateHash, kuActive, 3.0f, true);
    EXPECT_TRUE(x.bForcedStatistics);
    EXPECT_FLOAT_EQ(x.fRangeTimer, 3.0f) << "the forcing state leaves the timer";
    // On the practice range time does not run, so the timer stays at 3. On range 0 the same tick
    // takes it to 2.
    x.TickRangeTimer(1.0f, ZT_ContainerRange::kuPracticeRange);
    EXPECT_FLOAT_EQ(x.fRangeTimer, 3.0f);
    x.TickRangeTimer(1.0f, 0);
    EXPECT_FLOAT_EQ(x.fRangeTimer, 2.0f);
    // A tick longer than the time left stops at 0: 2 - 5 would be -3.
    x.TickRangeTimer(5.0f, 0);
    EXPECT_FLOAT_EQ(x.fRangeTimer, 0.0f);
    // The timer is already 0 here, so it is raised first. Otherwise the check that another state
    // clears it would pass without proving anything.
    x.fRangeTimer = 1.0f;
    x.OnStateChange(0x1234u, kuActive, 3.0f, false);
    EXPECT_FLOAT_EQ(x.fRangeTimer, 0.0f);
}

// ---------------------------------------------------------------------------
// Server container: shooting range.

TEST(ZT_ServerContainer_Range, ShotFilter)
{
    using ZT_ContainerRange::ShotVerdict;
    struct Case
    {
        unsigned int uRange, uCategory;
        float fTimer;
        unsigned int uTicket, uLastTicket;
        ShotVerdict eVerdict;
    };
    // Each refused row breaks one condition and meets the others, so its verdict does not depend
    // on the order of the checks. The first row has no time left and a repeated ticket and is
    // still accepted, because without a range neither is looked at.
    Case const axCases[] = {
        {4, 9, 0.0f, 3, 3, ShotVerdict::Accepted},       // no range: every shot
        {0, 0, 1.0f, 3, 2, ShotVerdict::Accepted},
        {0, 1, 1.0f, 3, 2, ShotVerdict::WrongCategory},
        {1, 1, 1.0f, 3, 2, ShotVerdict::Accepted},
        {2, 0, 1.0f, 3, 2, ShotVerdict::WrongCategory},
        {3, 7, 1.0f, 3, 2, ShotVerdict::Accepted},       // practice: any category
        {5, 5, 1.0f, 3, 2, ShotVerdict::WrongCategory},  // unknown range
        {0, 4, 1.0f, 3, 2, ShotVerdict::WrongCategory},  // item type unknown
        {0, 0, 0.0f, 3, 2, ShotVerdict::Expired},
        {0, 0, -1.0f, 3, 2, ShotVerdict::Expired},
        {0, 0, 1.0f, 3, 3, ShotVerdict::RepeatedShot},
    };
    for (Case const& rx : axCases)
        EXPECT_EQ(ZT_ContainerRange::FilterShot(rx.uRange, rx.uCategory, rx.fTimer, rx.uTicket, rx.uLastTicket), rx.eVerdict)
            << "range " << rx.uRange << " category " << rx.uCategory << " timer " << rx.fTimer;
    // The category sits in the bits from 14 up. The 14 bits below and bit 22 are set as well, to
    // show that they are masked off and 2 comes out.
    EXPECT_EQ(ZT_ContainerRange::CategoryFromItemFlags(0x2u << 14 | 0x3FFFu | 1u << 22), 2u);
}

TEST(ZT_ServerContainer_Range, Score)
{
    // The score is base x 2 x a time bonus that runs from 1 to 3. The second value, the target
    // time, is replaced in each case.
    ZT_ContainerRange::ScoreTuning const xTuning{2.0f, 4.0f, 1.0f, 3.0f};
    struct Case
    {
        int iBase;
        float fTimer;
        float fTargetTime;
        int iMultiple;
        unsigned int uScore;
    };
    // With 2 of 4 seconds left the bonus is 1 + 0.5 x (3 - 1) = 2, so a base of 100 gives 400 and
    // a multiple of 3 gives 1200. A multiple of 0 or -1 leaves 400 as it is. A target time of 0
    // must not be divided by and falls back to the bonus of 1. In the last row 120000 wraps to
    // 54464.
    Case const axCases[] = {
        {100, 4.0f, 4.0f, 0, 600},     // full time: 2 x 3 x 100
        {100, 2.0f, 4.0f, 0, 400},     // half: 2 x 2 x 100
        {100, 0.0f, 4.0f, 0, 200},     // none left: the minimum bonus
        {100, 2.0f, 4.0f, 3, 1200},    // a multiple counts
        {100, 2.0f, 4.0f, -1, 400},    // a negative multiple does not
        {0, 4.0f, 4.0f, 0, 0},         // no base score
        {100, 2.0f, 0.0f, 0, 200},     // no target time: no time bonus
        {20000, 4.0f, 4.0f, 0, 120000u & 0xFFFFu},  // kept to 16 bits
    };
    for (Case const& rx : axCases)
    {
        ZT_ContainerRange::ScoreTuning xCase = xTuning;
        xCase.fTargetTime = rx.fTargetTime;
        EXPECT_EQ(ZT_ContainerRange::Score(rx.iBase, rx.fTimer, xCase, rx.iMultiple), rx.uScore)
            << "base " << rx.iBase << " timer " << rx.fTimer << " target " << rx.fTargetTime;
    }
}

// ---------------------------------------------------------------------------
// Server container: save record.

TEST(ZT_ServerContainer_Record, NewestRoundTrips)
{
    State const xWritten = MakeFullState();
    std::vector<unsigned char> const aucBytes = WriteBody(xWritten);
    Tolva_Chunk_Memory_Stream xIn(aucBytes.data(), static_cast<unsigned int>(aucBytes.size()));
    State xRead;
    ASSERT_TRUE(xRead.ReadBody(xIn, State::kuRecordVersion));
    EXPECT_EQ(xIn.GetPosition(), aucBytes.size());
    // Writing the read state again compares all recorded fields at once. A field missing from both
    // the writer and the reader would pass this, so two values are also checked directly.
    EXPECT_EQ(WriteBody(xRead), aucBytes);
    EXPECT_EQ(xRead.uLastDamagingItem, 0x17E4u);
    EXPECT_TRUE(xRead.xTags.IsAutoTagged(12));
}

TEST(ZT_ServerContainer_Record, AnAutoTagOverAnUntaggedEntryWritesOneFalseByte)
{
    State x;
    // Owner 3 sorts before 9 and is not tagged, and that first entry decides the tag byte. No
    // owner follows a false byte, so the size is 45, the same as the all-zero 1024 record in the
    // next test.
    x.xTags.SetIsTagged(3, false);
    x.xTags.SetIsAutoTagged(9, true);
    std::vector<unsigned char> const aucBytes = WriteBody(x);
    // flags, waypoint, hash, guid (16) + 3 bools + 3 words (12) + 2 floats (8) = 39: the tag byte.
    ASSERT_EQ(aucBytes.size(), 39u + 1u + 1u + 4u);
    EXPECT_EQ(aucBytes[39], 0u);
}

TEST(ZT_ServerContainer_Record, OlderVersionsStopWhereTheyEnded)
{
    // Each old record as written then: its bytes and where the read ends.
    struct Case
    {
        unsigned int uVersion;
        unsigned int uBytes;  // consumed
        unsigned int uFlagsRead;
    };
    unsigned int const kuFlags = 0xCBu;  // bits 0, 1, 3, 6 and 7
    // Lengths do not grow with the version: 1012 takes 35 bytes and 1014 takes 18. From 0xCB the
    // versions up to 1008 keep 0x0A, those from 1010 to 1020 keep 0xCA, and from 1022 on all bits
    // stay.
    Case const axCases[] = {
        {1000, 0, 0},
        {1001, 4, kuFlags & ~0xC1u},
        {1003, 8, kuFlags & ~0xC1u},  // one dropped word
        {1004, 4, kuFlags & ~0xC1u},
        {1005, 8, kuFlags & ~0xC1u},
        {1006, 20, kuFlags & ~0xC1u},
        {1008, 25, kuFlags & ~0xC1u},
        {1010, 26, kuFlags & ~0x01u},
        {1012, 35, kuFlags & ~0x01u},  // skips 8 after the synchronise flag and stops
        {1014, 18, kuFlags & ~0x01u},
        {1015, 20, kuFlags & ~0x01u},
        {1016, 32, kuFlags & ~0x01u},
        {1018, 38, kuFlags & ~0x01u},
        {1019, 42, kuFlags & ~0x01u},
        {1020, 41, kuFlags & ~0x01u},
        {1022, 40, kuFlags},
        {1023, 41, kuFlags},
        {1024, 45, kuFlags},
    };
    // At 64 bytes the buffer is longer than the longest record here, 45, so the end position shows
    // where a version stops and not where the data ran out. The zeros after the flags make the tag
    // byte read as false, so no owner is taken.
    std::vector<unsigned char> aucBytes(64, 0);
    std::memcpy(aucBytes.data(), &kuFlags, 4);
    for (Case const& rx : axCases)
    {
        Tolva_Chunk_Memory_Stream xIn(aucBytes.data(), static_cast<unsigned int>(aucBytes.size()));
        State xRead;
        // Starting from all eight low bits shows whether the flags were replaced. Version 1000
        // holds no flags and just has 0xC1 cleared, which leaves 0x3E.
        xRead.uFlags = 0xFFu;
        ASSERT_TRUE(xRead.ReadBody(xIn, rx.uVersion)) << rx.uVersion;
        EXPECT_EQ(xIn.GetPosition(), rx.uBytes) << rx.uVersion;
        EXPECT_EQ(xRead.uFlags, rx.uVersion == 1000 ? (0xFFu & ~0xC1u) : rx.uFlagsRead) << rx.uVersion;
    }
}

TEST(ZT_ServerContainer_Record, UnknownVersionsAndCutRecordsChangeNothing)
{
    State const xBefore = MakeFullState();
    std::vector<unsigned char> const aucBytes = WriteBody(MakeFullState());
    // These are the numbers just outside the known versions, 1000 to 1024. They must be refused
    // before a byte is consumed.
    for (unsigned int uVersion : {999u, 1025u})
    {
        Tolva_Chunk_Memory_Stream xIn(aucBytes.data(), static_cast<unsigned int>(aucBytes.size()));
        State x = xBefore;
        EXPECT_FALSE(x.ReadBody(xIn, uVersion));
        EXPECT_EQ(xIn.GetPosition(), 0u);
    }
    // The cuts fall on an empty stream, inside the flags word, in the middle, just before the tag
    // byte and behind it. An untagged record would be complete at 45 bytes, but this one has an
    // owner, so even 50 is too short.
    for (unsigned int uCut : {0u, 3u, 20u, 39u, 42u, 50u})
    {
        Tolva_Chunk_Memory_Stream xIn(aucBytes.data(), uCut);
        State x;
        EXPECT_FALSE(x.ReadBody(xIn, State::kuRecordVersion)) << uCut;
        // The fields in front of the cut could be read, yet the state must still write the same
        // bytes as a new one. A reader therefore has to hold its values back until the whole
        // record has been read.
        EXPECT_EQ(WriteBody(x), WriteBody(State())) << uCut;
    }
}

// ---------------------------------------------------------------------------
// Create data: what the server writes the client reads.

TEST(ZT_Container_CreateData, ServerWritesWhatTheClientReads)
{
    State xServer = MakeFullState();
    // Test A is added to test B so that both bits are seen to cross. Designer flag 2 stays clear
    // next to flag 3, which would reveal a swap of the two.
    xServer.uFlags |= State::kuFlagMoveTestA;
    Tolva_Chunk_Memory_Stream xOut(128u);
    xServer.WriteCreateData(xOut);
    std::vector<unsigned char> const aucBytes = StreamBytes(xOut);
    Tolva_Chunk_Memory_Stream xIn(aucBytes.data(), static_cast<unsigned int>(aucBytes.size()));
    ZT_ClientContainer_CreateData xClient;
    ASSERT_TRUE(xClient.Read(xIn));
    EXPECT_EQ(xIn.GetPosition(), aucBytes.size());
    EXPECT_TRUE(xClient.bMoveTestA);
    EXPECT_TRUE(xClient.bMoveTestB);
    EXPECT_EQ(xClient.uBulletCamHash, 0xB0B0B0B0u);
    EXPECT_EQ(xClient.uObjectiveGuid, 4321u);
    EXPECT_TRUE(xClient.bBulletCamSync);
    EXPECT_FALSE(xClient.bDesignerFlag2);
    EXPECT_TRUE(xClient.bDesignerFlag3);
    EXPECT_TRUE(xClient.bHasTagOwner);
    EXPECT_EQ(xClient.uTagOwner, 12u);
    using C = ZT_ClientContainer_CreateData;
    // The whole byte is compared, so a stray bit fails as well as a missing one.
    EXPECT_EQ(xClient.ucTagByte, C::kucTagByteTagged | C::kucTagByteAutoTagged | C::kucTagByteBit0 | C::kucTagByteBit4);

    // Untagged: one false byte for the owner; a cut read keeps the fields.
    State const xPlain;
    Tolva_Chunk_Memory_Stream xPlainOut(128u);
    xPlain.WriteCreateData(xPlainOut);
    EXPECT_EQ(xPlainOut.GetPosition(), 1u + 8u + 3u + 1u + 2u);
    // Tries every third length below the full one, starting with an empty stream. The owner stays
    // at its default of 999 and the hash at 0 wherever the cut falls.
    for (unsigned int uCut = 0; uCut < aucBytes.size(); uCut += 3)
    {
        Tolva_Chunk_Memory_Stream xCut(aucBytes.data(), uCut);
        ZT_ClientContainer_CreateData xCutRead;
        EXPECT_FALSE(xCutRead.Read(xCut)) << uCut;
        EXPECT_EQ(xCutRead.uTagOwner, 999u);
        EXPECT_EQ(xCutRead.uBulletCamHash, 0u);
    }
}

// ---------------------------------------------------------------------------
// Client container: mesh part fields.

TEST(ZT_ClientContainer_Mesh, EachVersionReadsTheFieldsItKept)
{
    // Bytes: hash 0x11223344, then 1, 2, 3, 4, 5 as the bools' bytes.
    unsigned char const aucBytes[] = {0x44, 0x33, 0x22, 0x11, 1, 2, 3, 4, 5};
    struct Case
    {
        unsigned int uVersion;
        unsigned int uBytes;
        unsigned int uHash;
        bool bTagDriven, bTrigger, bLeftOut, bRespects;
    };
    // Version 1001 reads a 4-byte hash and two bools, 6 bytes in all. 1002, 1003 and 1004 each add
    // one bool, and 1005 reads the same 9 bytes as 1004.
    Case const axCases[] = {
        {999, 1, 0, false, false, false, false},   // the line-of-sight flag only
        {1000, 1, 0, false, false, false, false},
        {1001, 6, 0x11223344u, false, true, false, false},
        {1002, 7, 0x11223344u, true, true, false, false},
        {1003, 8, 0x11223344u, true, true, true, false},
        {1004, 9, 0x11223344u, true, true, true, true},
        {1005, 9, 0x11223344u, true, true, true, true},
    };
    for (Case const& rx : axCases)
    {
        Tolva_Chunk_Memory_Stream xIn(aucBytes, sizeof aucBytes);
        ZT_ContainerMesh_GameFields x;
        ASSERT_TRUE(x.Read(xIn, rx.uVersion)) << rx.uVersion;
        EXPECT_EQ(xIn.GetPosition(), rx.uBytes) << rx.uVersion;
        EXPECT_EQ(x.uSkinEffectHash, rx.uHash) << rx.uVersion;
        EXPECT_EQ(x.bTagDriven, rx.bTagDriven) << rx.uVersion;
        EXPECT_EQ(x.bSkinEffectTrigger, rx.bTrigger) << rx.uVersion;
        // Versions up to 1000 read just one byte, here 0x44, the low byte of what newer versions
        // take as the hash. Any byte other than 0 counts as true.
        EXPECT_TRUE(x.bIgnoreFlaggedLOS) << rx.uVersion;
        EXPECT_EQ(x.bLeftOutOfLOSBox, rx.bLeftOut) << rx.uVersion;
        EXPECT_EQ(x.bRespectsMaterialOverrides, rx.bRespects) << rx.uVersion;
    }
    // The newest written reads back; a cut one changes nothing.
    ZT_ContainerMesh_GameFields xWritten;
    xWritten.uSkinEffectHash = 0xBE07u;
    xWritten.bTagDriven = xWritten.bRespectsMaterialOverrides = true;
    Tolva_Chunk_Memory_Stream xOut(32u);
    xWritten.Write(xOut);
    ASSERT_EQ(xOut.GetPosition(), 9u);
    Tolva_Chunk_Memory_Stream xBack(xOut.GetBuffer(), 9u);
    ZT_ContainerMesh_GameFields xRead;
    ASSERT_TRUE(xRead.Read(xBack, ZT_ContainerMesh_GameFields::kuRecordVersion));
    EXPECT_EQ(xRead.uSkinEffectHash, 0xBE07u);
    EXPECT_TRUE(xRead.bTagDriven && xRead.bRespectsMaterialOverrides && !xRead.bSkinEffectTrigger);
    // One byte short of the 9, so all but the last bool is there. The hash must still be 0
    // afterwards.
    Tolva_Chunk_Memory_Stream xCut(xOut.GetBuffer(), 8u);
    ZT_ContainerMesh_GameFields xCutRead;
    EXPECT_FALSE(xCutRead.Read(xCut, ZT_ContainerMesh_GameFields::kuRecordVersion));
    EXPECT_EQ(xCutRead.uSkinEffectHash, 0u);
}

// ---------------------------------------------------------------------------
// Tag and focus messages.

TEST(ZT_Container_Messages, TagMessageAndFocusReply)
{
    ZT_ContainerTagMessage xSent;
    xSent.uContainer = 4100;
    xSent.uOwner = 12;
    xSent.ucFlags = ZT_ContainerTagMessage::kucFlagTag | ZT_ContainerTagMessage::kucFlagAutomatic;
    unsigned char aucPayload[ZT_ContainerTagMessage::kuSize];
    xSent.Pack(aucPayload);
    ZT_ContainerTagMessage xRead;
    ASSERT_TRUE(xRead.Unpack(aucPayload, sizeof aucPayload));
    EXPECT_EQ(xRead.uContainer, 4100u);
    EXPECT_EQ(xRead.uOwner, 12u);
    EXPECT_EQ(xRead.ucFlags, xSent.ucFlags);
    // A payload of the wrong size is refused as a whole, and the owner stays at the default 999
    // instead of taking the 12 that lies in the buffer.
    for (unsigned int uSize : {0u, 8u, 32u, 33u, 35u})
    {
        ZT_ContainerTagMessage xShort;
        EXPECT_FALSE(xShort.Unpack(aucPayload, uSize)) << uSize;
        EXPECT_EQ(xShort.uOwner, 999u) << uSize;
    }
    EXPECT_FALSE(xRead.Unpack(nullptr, 36));

    unsigned char const aucRequest[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    unsigned char aucReply[16] = {};
    // The reply is the 12 request bytes unchanged, followed by the focus amount as a float at
    // offset 12, 16 bytes together. A request of 11 bytes gets no reply.
    ASSERT_TRUE(ZT_ContainerFocusReply(aucRequest, 12, 0.75f, aucReply));
    EXPECT_EQ(std::memcmp(aucReply, aucRequest, 12), 0);
    float fFocus = 0.0f;
    // Copied out, because a byte array may not be read through a float pointer.
    std::memcpy(&fFocus, aucReply + 12, 4);
    EXPECT_FLOAT_EQ(fFocus, 0.75f);
    EXPECT_FALSE(ZT_ContainerFocusReply(aucRequest, 11, 0.75f, aucReply));
}
