/*
 * Checks the wire forms of the equipment sync state and the rules for messages that arrive. A sync
 * record is four words, a hash and a state word for each hand, and is tested as named fields
 * against bits, as words against the packed stream, and as many records in one stream that is cut
 * short. Batches of item instances are tested in a compressed and an uncompressed form. Their
 * instances live in a shared pool, which the fixture opens before a test and closes after handing
 * back the instances it was given. The last two tests run tables through the rules that class an
 * incoming instance and decide which sender is accepted.
 */
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_SyncFormats.h"

#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstanceFactory.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
using namespace ZT_Equipment_Sync;

class ZT_Equipment_SyncFormatsTest : public ::testing::Test
{
protected:
    void SetUp() override { ZT_ItemInstanceFactory::CreateMempool(); }
    void TearDown() override
    {
        // The instances go back before the pool itself is destroyed, as they are elements of it.
        for (ZT_ItemInstance* px : m_apxMade)
            ZT_ItemInstanceFactory::DestroyInstance(px);
        ZT_ItemInstanceFactory::DestroyMempool();
    }

    // Makes an instance that passes the readers' checks by default: state 3 is within 0 to 17 and
    // the time is finite. A test passes its own state or time to spoil one. The fixture destroys
    // the result, so a test must not do so itself.
    ZT_ItemInstance* Make(unsigned int uType, unsigned int uHash, int iState = 3, float fTime = 1.5f)
    {
        ZT_ItemInstance* px = ZT_ItemInstanceFactory::CreateInstance(uType);
        px->GetMessage().m_uItemHash = uHash;
        px->GetMessage().m_iItemState = iState;
        px->GetMessage().m_fTimestamp = fTime;
        px->GetMessage().m_uUsageMode = 1;
        m_apxMade.push_back(px);
        return px;
    }

    // Hands instances created by a batch reader over to the fixture for destruction. A count of
    // zero adds nothing, so it can be called after a refused read too.
    void Keep(ZT_ItemInstance* const* apx, unsigned int uCount) { m_apxMade.insert(m_apxMade.end(), apx, apx + uCount); }

    // Each pointer may be in here once only, since TearDown destroys every entry.
    std::vector<ZT_ItemInstance*> m_apxMade;
};

TEST(ZT_Equipment_SyncRecord, FieldsRoundTripAndReservedBitsStay)
{
    ZT_Equipment_SyncData xDefault = DefaultSyncRecord();
    EXPECT_EQ(xDefault.m_uOnHandHash, kuNoItemHash);
    EXPECT_EQ(xDefault.m_uOffHandHash, kuNoItemHash);
    // Bits 17 to 19 of the off-hand state hold the last used slot, and a default record has 7
    // there.
    EXPECT_EQ((xDefault.m_uOffHandState >> 17) & 7u, 7u);

    SyncFields x;
    // Several values fill their fields completely: usage 15 in four bits and rounds 255 in eight,
    // and for the off-hand usage 3 in two bits. A field placed one bit off would spill into its
    // neighbour and show up when decoded.
    x.m_xOnHand = {0xB2000001u, true, 17, 15, true, {255, 7}, true};
    x.m_xOffHand = {0xB2000002u, false, 9, 3, true, {200, 0}, false};
    x.m_iAimingState = 5;
    x.m_uLastUsedSlot = 2;
    ZT_Equipment_SyncData xWords;
    xWords.m_uOnHandState = 1u << 31;       // reserved
    xWords.m_uOffHandState = 0xFFFu << 20; // reserved
    // Encoding merges into the words it is given. The reserved bits set above must come through,
    // so the encoder may not build the state words from zero.
    EncodeSyncRecord(x, xWords);
    EXPECT_EQ(xWords.m_uOnHandState >> 31, 1u);
    EXPECT_EQ(xWords.m_uOffHandState >> 20, 0xFFFu);
    EXPECT_EQ((xWords.m_uOnHandState >> 11) & 0xFFu, 255u);
    EXPECT_EQ((xWords.m_uOnHandState >> 28) & 7u, 5u);

    SyncFields xBack;
    ASSERT_TRUE(DecodeSyncRecord(xWords, xBack));
    EXPECT_EQ(xBack.m_xOnHand.m_uTypeHash, 0xB2000001u);
    EXPECT_TRUE(xBack.m_xOnHand.m_bCurrent);
    EXPECT_EQ(xBack.m_xOnHand.m_iState, 17);
    EXPECT_EQ(xBack.m_xOnHand.m_uUsageMode, 15u);
    EXPECT_EQ(xBack.m_xOnHand.m_auRounds[1], 7u);
    EXPECT_EQ(xBack.m_xOffHand.m_iState, 9);
    EXPECT_EQ(xBack.m_xOffHand.m_uUsageMode, 3u);
    EXPECT_EQ(xBack.m_xOffHand.m_auRounds[0], 200u);
    EXPECT_EQ(xBack.m_iAimingState, 5);
    EXPECT_EQ(xBack.m_uLastUsedSlot, 2u);

    // The on-hand half replaces words 0 and 1 only.
    ZT_Equipment_SyncData_OnhandOnly xHalf;
    EXPECT_EQ(xHalf.m_uOnHandHash, kuNoItemHash);
    // Unlike encoding, this replaces both words whole. The reserved bit 31 set earlier is gone as
    // well, and the on-hand state is exactly 0.
    AssignOnHand(xWords, xHalf);
    EXPECT_EQ(xWords.m_uOnHandHash, kuNoItemHash);
    EXPECT_EQ(xWords.m_uOnHandState, 0u);
    EXPECT_EQ(xWords.m_uOffHandHash, 0xB2000002u);
}

TEST(ZT_Equipment_SyncRecord, StatesPastSeventeenAreRefused)
{
    struct Case
    {
        unsigned int uOnState, uOffState;
        bool bRead;
    };
    for (Case const c : {Case{17, 0, true}, Case{18, 0, false}, Case{31, 0, false}, Case{0, 18, false}, Case{2, 31, false}})
    {
        ZT_Equipment_SyncData xWords = DefaultSyncRecord();
        // The state is the five-bit field starting at bit 1, so 17 becomes 34 and the largest
        // value that fits, 31, becomes 62. Either hand being out of range refuses the whole
        // record, as the row with 2 and 31 shows.
        xWords.m_uOnHandState = c.uOnState << 1;
        xWords.m_uOffHandState = c.uOffState << 1;
        SyncFields x;
        // The words built above have slot bits of 0. A decoder that stored fields before checking
        // the states would leave 0 here in place of 4.
        x.m_uLastUsedSlot = 4;
        EXPECT_EQ(DecodeSyncRecord(xWords, x), c.bRead) << c.uOnState << "/" << c.uOffState;
        if (!c.bRead)
        {
            EXPECT_EQ(x.m_uLastUsedSlot, 4u) << "a refused record changes nothing";
        }
    }
}

// The record's packed form is its fields one after another: the on-hand
// hash, the on-hand fields in wire order, the last slot as a signed 5-bit
// field, the off-hand hash and fields. A slot read with its sign bit clear
// lands as its negation's low three bits.
TEST(ZT_Equipment_SyncRecord, ThePackedRecordIsItsFieldsInOrder)
{
    struct Field
    {
        unsigned int uShift, uBits;
    };
    // Shift and width of each travelling field, in wire order. The on-hand fields add up to 24
    // bits and the off-hand ones to 8. On-hand bits 10, 21 to 26 and 31 are not sent. The last
    // slot sits in the off-hand word but is packed between the two hands, so it is handled apart.
    Field const axOn[] = {{0, 1}, {1, 5}, {6, 4}, {11, 8}, {19, 2}, {27, 1}, {28, 3}};
    Field const axOff[] = {{0, 1}, {1, 5}, {6, 2}};
    auto const Reference = [&](ZT_Equipment_SyncData const& x, Tolva_BitPacker& rxOut, bool bSlotNegative) {
        ZT_Compression::PackHashID(rxOut, x.m_uOnHandHash);
        for (Field const& f : axOn)
            rxOut.Pack((x.m_uOnHandState >> f.uShift) & ((1u << f.uBits) - 1u), f.uBits);
        int const iSlot = static_cast<int>((x.m_uOffHandState >> 17) & 7u);
        // A three-bit slot gives -7 to 7, which fits a signed 5-bit field with either sign.
        ZT_Compression::PackIntBits(rxOut, bSlotNegative ? -iSlot : iSlot, 5);
        ZT_Compression::PackHashID(rxOut, x.m_uOffHandHash);
        for (Field const& f : axOff)
            rxOut.Pack((x.m_uOffHandState >> f.uShift) & ((1u << f.uBits) - 1u), f.uBits);
    };
    // All zeros and all ones test the extremes. The two alternating patterns are complements of
    // each other over the travelling bits, so a field taken from one position too far changes its
    // value in at least one of them.
    ZT_Equipment_SyncData const axRecords[] = {
        {0u, 0u, 0u, 0u},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {0x5E1F0003u, 0x2AAAAAAAu, 0u, 0x00055555u},
        {0u, 0x15555555u, 0x6A7E0001u, 0x000AAAAAu},
        DefaultSyncRecord(),
    };
    for (ZT_Equipment_SyncData const& x : axRecords)
    {
        Tolva_BitPacker xExpected(64), xPacked(64);
        Reference(x, xExpected, false);
        ZT_Compression::PackEquipmentSyncData(xPacked, x);
        unsigned int uExpected = 0, uPacked = 0;
        unsigned char const* pucExpected = xExpected.GetResult(uExpected);
        unsigned char const* pucPacked = xPacked.GetResult(uPacked);
        // The bit positions are compared before the bytes, because two streams of different length
        // can still round up to the same number of bytes.
        ASSERT_EQ(xPacked.GetBitPosition(), xExpected.GetBitPosition()) << std::hex << x.m_uOnHandState;
        EXPECT_EQ(std::vector<unsigned char>(pucPacked, pucPacked + uPacked),
                  std::vector<unsigned char>(pucExpected, pucExpected + uExpected))
            << std::hex << x.m_uOnHandState;

        // Read back over a record with every bit set: each field that
        // travels lands in its own place, the 19-26 field keeps only its low
        // two bits and the bits that do not travel stay.
        unsigned int uOnMask = 0xFFu << 19, uOffMask = 7u << 17;
        for (Field const& f : axOn)
            uOnMask |= ((1u << f.uBits) - 1u) << f.uShift;
        for (Field const& f : axOff)
            uOffMask |= ((1u << f.uBits) - 1u) << f.uShift;
        // Takes bits 21 to 26 out again, as they are cleared and not filled. A state of all ones
        // therefore reads back as 0xF81FFFFF, with bits 10 and 31 left over from the destination.
        unsigned int const uOnTravels = uOnMask & ~(0x3Fu << 21);
        Tolva_BitUnpacker xBack(pucPacked, uPacked);
        ZT_Equipment_SyncData xBackRead = {~0u, ~0u, ~0u, ~0u};
        ASSERT_TRUE(ZT_Compression::UnpackEquipmentSyncData(xBack, xBackRead));
        EXPECT_EQ(xBackRead.m_uOnHandHash, x.m_uOnHandHash);
        EXPECT_EQ(xBackRead.m_uOffHandHash, x.m_uOffHandHash);
        EXPECT_EQ(xBackRead.m_uOnHandState, ~uOnMask | (x.m_uOnHandState & uOnTravels))
            << std::hex << x.m_uOnHandState;
        EXPECT_EQ(xBackRead.m_uOffHandState, ~uOffMask | (x.m_uOffHandState & uOffMask))
            << std::hex << x.m_uOffHandState;

        // Read from a stream whose slot went negative (never written so, but
        // a reader takes what arrives).
        Tolva_BitPacker xNegative(64);
        Reference(x, xNegative, true);
        unsigned int uNegative = 0;
        unsigned char const* pucNegative = xNegative.GetResult(uNegative);
        Tolva_BitUnpacker xIn(pucNegative, uNegative);
        ZT_Equipment_SyncData xRead = {1u, 0u, 2u, 0u};
        ASSERT_TRUE(ZT_Compression::UnpackEquipmentSyncData(xIn, xRead));
        unsigned int const uSlot = (x.m_uOffHandState >> 17) & 7u;
        // Slot 5 sent as -5 comes back as 3, the low three bits of its two's complement. Slot 0 is
        // the same with either sign.
        EXPECT_EQ((xRead.m_uOffHandState >> 17) & 7u, (0u - uSlot) & 7u) << std::hex << x.m_uOffHandState;
        // What remains is just the padding of the last byte, so the reader took exactly the bits
        // that were packed.
        EXPECT_EQ(xIn.GetBitsRemaining(), uNegative * 8 - xNegative.GetBitPosition());
    }
}

// Records one after another in a message (some hands with no hash) read
// back each as it reads alone, and a message cut anywhere reads its whole
// records, then refuses the cut one and leaves its destination.
TEST(ZT_Equipment_SyncRecord, RecordsInOneStreamReadAsAloneAndACutOneIsRefused)
{
    std::vector<ZT_Equipment_SyncData> axRecords;
    // Twelve records cover each mix of present and missing hashes: both present at 0, on-hand
    // missing at 1, off-hand missing at 2 and both missing at 10.
    for (unsigned int u = 0; u < 12; ++u)
        axRecords.push_back({u % 3 == 1 ? 0u : 0x5E1F0000u + u * 0x01010101u, 0x2AAAAAAAu ^ (u * 0x0F0F0F0Fu),
                             u % 4 == 2 ? 0u : 0x6A7E0000u - u * 0x00FF00FFu, 0x000AAAAAu ^ (u * 0x12345u)});
    // The state words are all ones so that the bits which do not travel are visible. Reads from
    // the long stream start from this same value, which makes them comparable with the ones read
    // alone.
    ZT_Equipment_SyncData const xBefore = {0x11111111u, 0xFFFFFFFFu, 0x22222222u, 0xFFFFFFFFu};
    std::vector<ZT_Equipment_SyncData> axAlone;
    for (ZT_Equipment_SyncData const& x : axRecords)
    {
        Tolva_BitPacker xOne(64);
        ZT_Compression::PackEquipmentSyncData(xOne, x);
        unsigned int uBytes = 0;
        unsigned char const* puc = xOne.GetResult(uBytes);
        Tolva_BitUnpacker xIn(puc, uBytes);
        ZT_Equipment_SyncData xRead = xBefore;
        ASSERT_TRUE(ZT_Compression::UnpackEquipmentSyncData(xIn, xRead));
        axAlone.push_back(xRead);
    }
    // A lead of 0-7 bits puts the records at every offset within a byte.
    for (unsigned int uLead = 0; uLead < 8; ++uLead)
    {
        Tolva_BitPacker xPacker(256);
        xPacker.Pack(0x55u, uLead);
        std::vector<unsigned int> auEnds;
        for (ZT_Equipment_SyncData const& x : axRecords)
        {
            ZT_Compression::PackEquipmentSyncData(xPacker, x);
            // End positions are taken from the packer and not computed, so the test does not
            // depend on how many bits a record needs.
            auEnds.push_back(xPacker.GetBitPosition());
        }
        unsigned int uBytes = 0;
        unsigned char const* puc = xPacker.GetResult(uBytes);
        std::vector<unsigned char> const aucStream(puc, puc + uBytes);
        // The upper bound is included, so the last pass reads the uncut stream and must find all
        // twelve records.
        for (unsigned int uCut = 0; uCut <= uBytes; ++uCut)
        {
            SCOPED_TRACE(testing::Message() << "lead " << uLead << " cut at byte " << uCut);
            std::vector<unsigned char> const aucCut(aucStream.begin(), aucStream.begin() + uCut);
            Tolva_BitUnpacker xIn(aucCut.data(), uCut);
            xIn.Unpack(uLead);
            for (unsigned int i = 0; i < axRecords.size(); ++i)
            {
                ZT_Equipment_SyncData xRead = xBefore;
                // A record is whole when its last bit lies within the kept bytes. One that ends at
                // bit 100 needs 13 bytes, as 12 hold only 96 bits.
                bool const bWhole = auEnds[i] <= uCut * 8;
                ASSERT_EQ(ZT_Compression::UnpackEquipmentSyncData(xIn, xRead), bWhole) << "record " << i;
                if (!bWhole)
                {
                    EXPECT_EQ(xRead, xBefore) << "record " << i;
                    // Nothing after a cut record can be whole, and the reader's position after a
                    // refusal is not relied on.
                    break;
                }
                EXPECT_EQ(xRead, axAlone[i]) << "record " << i;
                EXPECT_EQ(xIn.GetBitPosition(), auEnds[i]) << "record " << i;
            }
        }
    }
}

// With fewer free elements than the batch holds, the reader still takes the
// instances one by one until the pool runs out, and keeps those.
TEST_F(ZT_Equipment_SyncFormatsTest, ABatchLargerThanThePoolsRoomTakesWhatFits)
{
    ZT_ItemInstance* apxSent[4] = {Make(ZT_INSTANCETYPE_RELOAD, 1), Make(ZT_INSTANCETYPE_RELOAD, 2),
                                   Make(ZT_INSTANCETYPE_RELOAD, 3), Make(ZT_INSTANCETYPE_RELOAD, 4)};
    std::vector<unsigned char> aucRaw(kuUncompressedBytes);
    unsigned int uRawBytes = 0;
    WriteUncompressedBatch(aucRaw.data(), uRawBytes, 0, apxSent, 4);
    Tolva_BitPacker xPacker(kuCompressedBytes);
    WriteCompressedBatch(xPacker, 0, apxSent, 4);
    unsigned int uPackedBytes = 0;
    unsigned char const* pucPacked = xPacker.GetResult(uPackedBytes);
    std::vector<ZT_ItemInstance*> xFill;
    // Fills the pool until two elements are free, half of what the batch of four needs. Both
    // batches are written beforehand, while the four sent instances go on holding their own
    // elements.
    while (ZT_ItemInstanceFactory::GetFactoryMempoolCount() + 2 < ZT_ItemInstanceFactory::GetFactoryMempoolMaxCount())
        xFill.push_back(ZT_ItemInstanceFactory::CreateInstance(ZT_INSTANCETYPE_HEALTH));
    Keep(xFill.data(), unsigned(xFill.size()));
    for (bool const bCompressed : {false, true})
    {
        ZT_ItemInstance* apxIn[kuMaxUncompressed] = {};
        unsigned int uRead = 0;
        bool const bRead = bCompressed ? ReadCompressedBatch(pucPacked, uPackedBytes, apxIn, uRead)
                                       : ReadUncompressedBatch(aucRaw.data(), uRawBytes, apxIn, uRead);
        // The result is false although two instances were delivered, so a caller has to look at
        // the count even after a failure. Those two are the caller's to destroy.
        EXPECT_FALSE(bRead) << bCompressed;
        ASSERT_EQ(uRead, 2u) << bCompressed;
        EXPECT_EQ(apxIn[1]->GetMessage().m_uItemHash, 2u) << bCompressed;
        EXPECT_EQ(ZT_ItemInstanceFactory::GetFactoryMempoolCount(), ZT_ItemInstanceFactory::GetFactoryMempoolMaxCount());
        // Frees the two elements again so that the compressed pass meets the same room as the
        // first. These instances are not given to Keep, which would destroy them a second time.
        for (unsigned int i = 0; i < uRead; ++i)
            ZT_ItemInstanceFactory::DestroyInstance(apxIn[i]);
    }
}

TEST_F(ZT_Equipment_SyncFormatsTest, CompressedBatchTakesSixteenThenTheRest)
{
    std::vector<ZT_ItemInstance*> apxQueue;
    // The states run through 0 to 17, the whole accepted range, and the types alternate, so an
    // entry read with its neighbour's type is noticed.
    for (unsigned int i = 0; i < 20; ++i)
        apxQueue.push_back(Make(i % 2 ? ZT_INSTANCETYPE_PROJECTILE : ZT_INSTANCETYPE_BULLET, 0xB2000000u + i, int(i % 18)));

    unsigned int uSent[2] = {};
    unsigned int uDone = 0;
    for (unsigned int& ruSent : uSent)
    {
        Tolva_BitPacker xPacker(kuCompressedBytes);
        // The writer gets what is left of the queue and returns how many it took. With 20 queued,
        // the first call takes 16 and the second, starting at entry 16, takes the other 4.
        ruSent = WriteCompressedBatch(xPacker, 3, apxQueue.data() + uDone, unsigned(apxQueue.size()) - uDone);
        ASSERT_FALSE(xPacker.HasOverflowed());
        unsigned int uBytes = 0;
        unsigned char const* pucData = xPacker.GetResult(uBytes);
        ZT_ItemInstance* apxIn[kuMaxCompressed] = {};
        unsigned int uRead = 0;
        EXPECT_TRUE(ReadCompressedBatch(pucData, uBytes, apxIn, uRead));
        // Comes before the assertion below, which leaves the test on failure and would otherwise
        // strand the new instances in the pool.
        Keep(apxIn, uRead);
        ASSERT_EQ(uRead, ruSent);
        for (unsigned int i = 0; i < uRead; ++i)
        {
            EXPECT_EQ(apxIn[i]->InstanceType(), apxQueue[uDone + i]->InstanceType());
            EXPECT_EQ(apxIn[i]->GetMessage().m_uItemHash, apxQueue[uDone + i]->GetMessage().m_uItemHash);
            EXPECT_EQ(apxIn[i]->GetMessage().m_iItemState, apxQueue[uDone + i]->GetMessage().m_iItemState);
        }
        uDone += ruSent;
    }
    EXPECT_EQ(uSent[0], 16u);
    EXPECT_EQ(uSent[1], 4u);
}

TEST_F(ZT_Equipment_SyncFormatsTest, UncompressedBatchTakesThirtyTwoAndFitsItsBuffer)
{
    std::vector<ZT_ItemInstance*> apxQueue;
    unsigned int const auTypes[] = {ZT_INSTANCETYPE_PROJECTILE, ZT_INSTANCETYPE_RELOAD, ZT_INSTANCETYPE_AMMOCHANGE,
                                    ZT_INSTANCETYPE_SOUND, ZT_INSTANCETYPE_HEALTH, ZT_INSTANCETYPE_PLACEMENT};
    for (unsigned int i = 0; i < 40; ++i)
        apxQueue.push_back(Make(auTypes[i % 6], 0xB3000000u + i));
    std::vector<unsigned char> aucOut(kuUncompressedBytes);
    unsigned int uBytes = 0;
    // Offers 40 instances and expects 32 to be taken; the other 8 stay with the caller. The types
    // rotate through six kinds, so entries of different kinds follow each other in the buffer.
    EXPECT_EQ(WriteUncompressedBatch(aucOut.data(), uBytes, 1, apxQueue.data(), 40), 32u);
    EXPECT_LE(uBytes, kuUncompressedBytes);
    ZT_ItemInstance* apxIn[kuMaxUncompressed] = {};
    unsigned int uRead = 0;
    EXPECT_TRUE(ReadUncompressedBatch(aucOut.data(), uBytes, apxIn, uRead));
    Keep(apxIn, uRead);
    ASSERT_EQ(uRead, 32u);
    for (unsigned int i = 0; i < uRead; ++i)
    {
        EXPECT_EQ(apxIn[i]->InstanceType(), auTypes[i % 6]);
        EXPECT_EQ(apxIn[i]->GetMessage().m_uItemHash, 0xB3000000u + i);
        // Instances read from a batch come out without an owner.
        EXPECT_EQ(apxIn[i]->GetOwnerGuid(), ZT_ItemInstance::kuNoOwner);
    }
    EXPECT_EQ(GetInstanceDataSize(ZT_INSTANCETYPE_PROJECTILE), 116u);
    // Type 3 has no data size, which is why the damaged batches below use it as their unknown
    // type.
    EXPECT_EQ(GetInstanceDataSize(3), 0u);
}

// Damaged batches of both forms: each is refused with what read before the
// fault kept, and a bad instance inside a sound frame costs only itself.
TEST_F(ZT_Equipment_SyncFormatsTest, DamagedBatchesAreRefused)
{
    // Only the first is acceptable. The second has state 25, above the limit of 17, and the third
    // has a time that is not a number.
    ZT_ItemInstance* apxGood[3] = {Make(ZT_INSTANCETYPE_RELOAD, 1), Make(ZT_INSTANCETYPE_RELOAD, 2, 25),
                                   Make(ZT_INSTANCETYPE_SOUND, 3, 4, std::numeric_limits<float>::quiet_NaN())};
    std::vector<unsigned char> aucRaw(kuUncompressedBytes);
    unsigned int uRawBytes = 0;
    WriteUncompressedBatch(aucRaw.data(), uRawBytes, 0, apxGood, 3);
    Tolva_BitPacker xPacker(kuCompressedBytes);
    WriteCompressedBatch(xPacker, 0, apxGood, 3);
    unsigned int uPackedBytes = 0;
    unsigned char const* pucPacked = xPacker.GetResult(uPackedBytes);
    std::vector<unsigned char> aucPacked(pucPacked, pucPacked + uPackedBytes);

    // bRead says whether the frame as a whole was sound, and uKept how many instances the caller
    // receives. The two are independent: a sound frame may lose instances, and a refused one may
    // still deliver some.
    struct Case
    {
        char const* szWhat;
        bool bCompressed;
        std::vector<unsigned char> aucData;
        bool bRead;
        unsigned int uKept;
    };
    auto Raw = [&](unsigned int uBytes) { return std::vector<unsigned char>(aucRaw.begin(), aucRaw.begin() + uBytes); };
    std::vector<unsigned char> aucCount33 = Raw(uRawBytes);
    // Byte 4 holds the count, right after the four bytes of the index, and 33 is one more than a
    // batch may hold.
    aucCount33[4] = 33;
    std::vector<unsigned char> aucUnknown = Raw(uRawBytes);
    // Skips the 5-byte header, the first entry's 4-byte type and its 20 bytes of reload data,
    // which gives byte 29.
    aucUnknown[5 + 4 + 20] = 3; // the second entry's type
    std::vector<unsigned char> aucCount17 = {0x04, 0x40}; // index 0, count 17
    // With one byte missing from the raw form, the first entry is kept, the second falls to its
    // state and the third is cut, so the read fails with one instance. The untouched frame also
    // keeps one but succeeds, because its length and count agree.
    std::vector<Case> const aCases = {
        {"bad states and times cost themselves", false, Raw(uRawBytes), true, 1},
        {"bad states and times cost themselves", true, aucPacked, true, 1},
        {"header cut", false, Raw(4), false, 0},
        {"header cut", true, {}, false, 0},
        {"count past 32", false, aucCount33, false, 0},
        {"count past 16", true, aucCount17, false, 0},
        {"count past the payload", false, Raw(uRawBytes - 1), false, 1},
        {"count past the payload", true, std::vector<unsigned char>(aucPacked.begin(), aucPacked.begin() + 3), false, 0},
        {"unknown type", false, aucUnknown, false, 1},
    };
    for (Case const& c : aCases)
    {
        ZT_ItemInstance* apxIn[kuMaxUncompressed] = {};
        // Starts at a value no case expects, so the reader has to set the count even when it
        // refuses the header.
        unsigned int uRead = 99;
        // Taken before the read, so the check after it shows that rejected instances no longer
        // occupy the pool and only the delivered ones do.
        unsigned int const uCount = ZT_ItemInstanceFactory::GetFactoryMempoolCount();
        bool const bRead = c.bCompressed ? ReadCompressedBatch(c.aucData.data(), unsigned(c.aucData.size()), apxIn, uRead)
                                         : ReadUncompressedBatch(c.aucData.data(), unsigned(c.aucData.size()), apxIn, uRead);
        Keep(apxIn, uRead);
        EXPECT_EQ(bRead, c.bRead) << c.szWhat << (c.bCompressed ? " (compressed)" : "");
        EXPECT_EQ(uRead, c.uKept) << c.szWhat << (c.bCompressed ? " (compressed)" : "");
        EXPECT_EQ(ZT_ItemInstanceFactory::GetFactoryMempoolCount(), uCount + uRead) << "refused instances go back";
    }
}

TEST(ZT_Equipment_SyncRules, IncomingInstancesAreClassed)
{
    constexpr unsigned int kuRifle = 0xB2000001u, kuGrenade = 0xB2000002u, kuOther = 0xB2000003u;
    HeldView const xRifle{true, kuRifle, 5};
    HeldView const xGrenade{true, kuGrenade, 2};
    // A default view stands for a hand that holds nothing.
    HeldView const xNone;
    struct Case
    {
        char const* szWhat;
        IncomingView xInstance;
        HeldView xCurrent, xOffHand;
        bool bInInventory;
        IncomingClass eClass;
    };
    // With 10 as the present, the times 8.0 and 7.5 are exact in a float, so rounding cannot shift
    // the case that is exactly 2.0 s old.
    float const fNow = 10.0f;
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    // Age comes first: state 17 applies at once when fresh but is stale at 2.5 s. An old
    // ammunition change is still processed if its item is in the inventory. A time that is not a
    // number compares false with any limit, so a plain test for being too old would let it pass,
    // yet it must count as stale.
    Case const aCases[] = {
        {"same state waits for the item", {ZT_INSTANCETYPE_BULLET, kuRifle, 5, fNow}, xRifle, xGrenade, true, INCOMING_ITEM_TAKES},
        {"other state: the current item asks", {ZT_INSTANCETYPE_RELOAD, kuRifle, 8, fNow}, xRifle, xGrenade, true, INCOMING_CURRENT_REQUESTS},
        {"state 17 applies at once", {ZT_INSTANCETYPE_BULLET, kuRifle, 17, fNow}, xRifle, xGrenade, true, INCOMING_PROCESS},
        {"off-hand same state", {ZT_INSTANCETYPE_PROJECTILE, kuGrenade, 2, fNow}, xRifle, xGrenade, true, INCOMING_ITEM_TAKES},
        {"off-hand other state", {ZT_INSTANCETYPE_PROJECTILE, kuGrenade, 6, fNow}, xRifle, xGrenade, true, INCOMING_OFFHAND_REQUESTS},
        {"off-hand state 17", {ZT_INSTANCETYPE_PROJECTILE, kuGrenade, 17, fNow}, xRifle, xGrenade, true, INCOMING_PROCESS},
        {"no held item of its type waits", {ZT_INSTANCETYPE_SOUND, kuOther, 3, fNow}, xRifle, xNone, true, INCOMING_WAIT},
        {"2.0 s old still counts", {ZT_INSTANCETYPE_BULLET, kuRifle, 5, fNow - 2.0f}, xRifle, xNone, true, INCOMING_ITEM_TAKES},
        {"2.5 s old is dropped", {ZT_INSTANCETYPE_BULLET, kuRifle, 17, fNow - 2.5f}, xRifle, xNone, true, INCOMING_STALE},
        {"2.5 s old, not held, dropped", {ZT_INSTANCETYPE_SOUND, kuOther, 3, fNow - 2.5f}, xNone, xNone, false, INCOMING_STALE},
        {"2.5 s old ammunition change held", {ZT_INSTANCETYPE_AMMOCHANGE, kuOther, 3, fNow - 2.5f}, xNone, xNone, true, INCOMING_PROCESS},
        {"2.5 s old ammunition change gone", {ZT_INSTANCETYPE_AMMOCHANGE, kuOther, 3, fNow - 2.5f}, xNone, xNone, false, INCOMING_STALE},
        {"no time is stale", {ZT_INSTANCETYPE_BULLET, kuRifle, 5, fNaN}, xRifle, xNone, true, INCOMING_STALE},
    };
    for (Case const& c : aCases)
        EXPECT_EQ(ClassifyIncoming(c.xInstance, c.xCurrent, c.xOffHand, fNow, c.bInInventory), c.eClass) << c.szWhat;
}

TEST(ZT_Equipment_SyncRules, ServerTakesOwnerMessagesOnlyFromTheOwnersMachine)
{
    struct Case
    {
        unsigned int uId;
        bool bServer;
        int iSender, iOwner;
        bool bAccepted;
    };
    // Sender and owner must match on the server for the owner's messages, and -1 on both sides
    // does not count as a match. The last two rows are message kinds that the server takes from
    // machine 3 although machine 1 is the owner. The client row is accepted with sender 0 and
    // owner 1.
    for (Case const c : {Case{MSG_GIVE_ITEM, true, 1, 1, true}, Case{MSG_GIVE_ITEM, true, 2, 1, false},
                         Case{MSG_INVENTORY_D, true, 2, 1, false}, Case{MSG_INVENTORY_C, true, 0, 1, false},
                         Case{MSG_DROP_REQUEST, true, 3, 1, false}, Case{MSG_STOW_CURRENT, true, 3, 1, false},
                         Case{MSG_HOLD_CURRENT, true, 3, 1, false}, Case{MSG_STOW_AT_ONCE, true, 3, 1, false},
                         Case{MSG_INSTANCES_COMPRESSED, true, 3, 1, false},
                         Case{MSG_INSTANCES_UNCOMPRESSED, true, 3, 1, false},
                         Case{MSG_INSTANCES_COMPRESSED, true, -1, -1, false}, // no owner machine
                         Case{MSG_INSTANCES_COMPRESSED, false, 0, 1, true},   // a client hears the server
                         Case{MSG_START_UPDATES, true, 3, 1, true}, Case{MSG_INVENTORY_E, true, 3, 1, true}})
        EXPECT_EQ(AcceptFromMachine(c.uId, c.bServer, c.iSender, c.iOwner), c.bAccepted) << std::hex << c.uId;
}
} // namespace
