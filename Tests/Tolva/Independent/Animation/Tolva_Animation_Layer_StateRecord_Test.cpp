/*
 * Builds a filled two-layer state record, writes it to a memory stream and checks the bytes and
 * what reading gives back. Three helpers carry the data: one makes the record, one turns a record
 * into bytes, one turns bytes into a record and reports how far the stream moved. The tests then
 * cover a full round trip, older versions made by cutting the current bytes shorter, and damaged
 * bytes made by patching one field at a time. Byte offsets are written out by hand, so a change to
 * the written form must be carried into them.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_StateRecord.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace tolva_animation_layer_staterecord_test
{
using Record = Tolva_Animation_Layer_StateRecord;

// Layer 0 gets a value in each optional part, while layer 1 keeps its defaults apart from the
// states and graph index. One record thus covers both the marked and the unmarked form of a layer.
Record TwoLayers()
{
    Record xRecord;
    xRecord.m_axLayers.resize(2);
    for (unsigned int u = 0; u < Record::kuNumStates; ++u)
    {
        // Each slot gets its own number, 1 upwards, so swapped or shifted slots would show in the
        // comparison.
        xRecord.m_axLayers[0].auStates[u] = static_cast<uint16_t>(u + 1);
        xRecord.m_axLayers[1].auStates[u] = 0xFFFF;
    }
    xRecord.m_axLayers[0].uGraphIndex = 2;
    xRecord.m_axLayers[0].bTimed = true;
    // This and the other times are sums of powers of two, so they are exact as floats and can be
    // compared with EXPECT_EQ.
    xRecord.m_axLayers[0].fTimer = 0.625f;
    xRecord.m_axLayers[0].uClipHash = 0x724D7E5Fu;
    xRecord.m_axLayers[0].bPlayFlags = true;
    // The two flag words share no bit: this one holds the permitted flags without 0x10000, the
    // blend out one holds only 0x10000. Reading one in place of the other would fail the round
    // trip.
    xRecord.m_axLayers[0].uPlayFlags = Record::kuPlayFlags & ~0x10000u;
    xRecord.m_axLayers[0].bBlendOut = true;
    xRecord.m_axLayers[0].fBlendOutTimer = 0.875f;
    xRecord.m_axLayers[0].uBlendOutClipHash = 0x7253D054u;
    xRecord.m_axLayers[0].uBlendOutPlayFlags = 0x10000u;
    xRecord.m_axLayers[0].fTweenElapsed = 0.125f;
    xRecord.m_axLayers[1].uGraphIndex = 7;
    return xRecord;
}

std::vector<unsigned char> Written(Record const& rxRecord)
{
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rxRecord.WriteToChunkStream(xOut);
    // Copies only up to the write position, so unused room in the 1024-byte buffer never counts as
    // record data.
    return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

bool Read(std::vector<unsigned char> const& raucBytes, Record& rxRecord, unsigned int& ruRead)
{
    Tolva_Chunk_Memory_Stream xIn(raucBytes.data(), static_cast<unsigned int>(raucBytes.size()));
    bool const bOk = rxRecord.ReadFromChunkStream(xIn);
    // The position is taken even when the read fails; callers use it after a success to prove that
    // no bytes were left over.
    ruRead = xIn.GetPosition();
    return bOk;
}

TEST(Tolva_Animation_Layer_StateRecord, RoundTripsFieldByFieldInChainOrder)
{
    Record const xRecord = TwoLayers();
    std::vector<unsigned char> const aucBytes = Written(xRecord);
    // Version, count, then 75 bytes a layer.
    ASSERT_EQ(aucBytes.size(), 8u + 2u * 75u);
    unsigned int uWord = 0;
    std::memcpy(&uWord, aucBytes.data(), 4);
    EXPECT_EQ(uWord, Record::kuVersion);
    // Offset 8 is the first byte after the version and count words, so this is layer 0's graph
    // index, 2. It pins the start of a layer's form, which a round trip alone would not.
    std::memcpy(&uWord, aucBytes.data() + 8, 4);
    EXPECT_EQ(uWord, 2u);
    Record xRead;
    unsigned int uRead = 0;
    ASSERT_TRUE(Read(aucBytes, xRead, uRead));
    EXPECT_EQ(uRead, aucBytes.size());
    ASSERT_EQ(xRead.m_axLayers.size(), 2u);
    for (unsigned int u = 0; u < 2; ++u)
    {
        EXPECT_EQ(xRead.m_axLayers[u].uGraphIndex, xRecord.m_axLayers[u].uGraphIndex);
        EXPECT_EQ(0, std::memcmp(xRead.m_axLayers[u].auStates, xRecord.m_axLayers[u].auStates, sizeof xRecord.m_axLayers[u].auStates));
        EXPECT_EQ(xRead.m_axLayers[u].bTimed, xRecord.m_axLayers[u].bTimed);
        EXPECT_EQ(xRead.m_axLayers[u].fTimer, xRecord.m_axLayers[u].fTimer);
        EXPECT_EQ(xRead.m_axLayers[u].uClipHash, xRecord.m_axLayers[u].uClipHash);
        EXPECT_EQ(xRead.m_axLayers[u].bPlayFlags, xRecord.m_axLayers[u].bPlayFlags);
        EXPECT_EQ(xRead.m_axLayers[u].uPlayFlags, xRecord.m_axLayers[u].uPlayFlags);
        EXPECT_EQ(xRead.m_axLayers[u].bBlendOut, xRecord.m_axLayers[u].bBlendOut);
        EXPECT_EQ(xRead.m_axLayers[u].fBlendOutTimer, xRecord.m_axLayers[u].fBlendOutTimer);
        EXPECT_EQ(xRead.m_axLayers[u].uBlendOutClipHash, xRecord.m_axLayers[u].uBlendOutClipHash);
        EXPECT_EQ(xRead.m_axLayers[u].uBlendOutPlayFlags, xRecord.m_axLayers[u].uBlendOutPlayFlags);
        EXPECT_EQ(xRead.m_axLayers[u].fTweenElapsed, xRecord.m_axLayers[u].fTweenElapsed);
    }
    // Writing the read record again must give the same bytes, which also catches a field that the
    // comparisons above do not name.
    EXPECT_EQ(Written(xRead), aucBytes);
}

// Version 1, 2 and 3 records (no clip hash, no play flags after each
// layer's timer, no blend out after its play flags) read as written,
// without what they lack.
TEST(Tolva_Animation_Layer_StateRecord, OlderRecordsReadWithoutWhatTheyLack)
{
    std::vector<unsigned char> const aucNew = Written(TwoLayers());
    for (unsigned int uVersion : {1u, 2u, 3u})
    {
        SCOPED_TRACE(uVersion);
        // Bytes kept of each 75-byte layer. Graph index 4, states 40, timed mark 1 and timer 4
        // make 49; the clip hash makes 53; the play flags mark and word make 58. This works
        // because later versions added their fields at the end of a layer, so an old layer is a
        // prefix of a new one.
        size_t const uOldLayer = uVersion == 1 ? 49u : uVersion == 2 ? 53u : 58u;
        std::vector<unsigned char> aucOld(aucNew.begin(), aucNew.begin() + 8);
        for (size_t uLayer = 0; uLayer < 2; ++uLayer)
            aucOld.insert(aucOld.end(), aucNew.begin() + 8 + uLayer * 75u, aucNew.begin() + 8 + uLayer * 75u + uOldLayer);
        // Only the version word changes and the count stays 2, so the reader has to pick the layer
        // size from the version. Without this patch the shortened bytes would be read as a damaged
        // current record.
        std::memcpy(aucOld.data(), &uVersion, 4);
        Record xRead;
        unsigned int uRead = 0;
        ASSERT_TRUE(Read(aucOld, xRead, uRead));
        EXPECT_EQ(uRead, aucOld.size());
        ASSERT_EQ(xRead.m_axLayers.size(), 2u);
        EXPECT_EQ(xRead.m_axLayers[0].uGraphIndex, 2u);
        EXPECT_TRUE(xRead.m_axLayers[0].bTimed);
        EXPECT_EQ(xRead.m_axLayers[0].fTimer, 0.625f);
        EXPECT_EQ(xRead.m_axLayers[0].uClipHash, uVersion == 1 ? 0u : 0x724D7E5Fu);
        EXPECT_EQ(xRead.m_axLayers[0].bPlayFlags, uVersion == 3);
        EXPECT_FALSE(xRead.m_axLayers[0].bBlendOut);
        EXPECT_EQ(xRead.m_axLayers[0].fTweenElapsed, 0.0f);
        // Layer 1 proves the stride: in version 1 it starts at 8 + 49 = 57, and a reader that took
        // too many bytes for layer 0 would not find 7 here.
        EXPECT_EQ(xRead.m_axLayers[1].uGraphIndex, 7u);
    }
}

// Each damage is refused and leaves the record empty, whatever it held.
TEST(Tolva_Animation_Layer_StateRecord, DamagedRecordsAreRefusedAndLeaveNoLayers)
{
    std::vector<unsigned char> const aucGood = Written(TwoLayers());
    // Offsets into layer 0: the timed mark is at 52, the timer at 53, the play flags mark at 61
    // (past the timer and clip hash) and the play flags at 62.
    constexpr size_t kuTimed = 8u + 4u + 40u, kuTimer = kuTimed + 1u, kuHasPlayFlags = kuTimer + 8u, kuPlayFlags = kuHasPlayFlags + 1u;
    // The blend out mark is at 66, its timer at 67, its flags at 75 (past the timer and clip hash)
    // and the tween time at 79. The tween's four bytes end at 83, which is 8 + 75, the end of
    // layer 0.
    constexpr size_t kuBlendOut = kuPlayFlags + 4u, kuBlendOutTimer = kuBlendOut + 1u, kuBlendOutFlags = kuBlendOut + 9u,
                     kuTween = kuBlendOut + 13u;
    // Works on a fresh copy each time, so a case has exactly one fault and cannot pass because of
    // another's.
    auto const Patched = [&aucGood](size_t uAt, void const* pData, size_t uSize) {
        std::vector<unsigned char> aucBytes = aucGood;
        std::memcpy(aucBytes.data() + uAt, pData, uSize);
        return aucBytes;
    };
    // A count of 3 is within the layer limit but needs 225 bytes where 150 follow, so it tests the
    // size check apart from the limit check.
    unsigned int const uVersion0 = 0, uNewer = Record::kuVersion + 1, uTooMany = Record::kuMaxLayers + 1, uMore = 3;
    unsigned char const ucTimed = 2;
    // 0x10000 alone is accepted, as the good record's blend out flags show, so it is 0x20000 that
    // must cause the refusal.
    unsigned int const uOtherFlags = 0x10000u | 0x20000u;
    // NaN needs its own case because every ordered comparison with it is false: a test written as
    // "below 0 or above 1" would let it through.
    float const fPast = 1.5f, fNegative = -0.25f, fNaN = std::numeric_limits<float>::quiet_NaN(), fTooLong = Record::kfMaxTweenTime * 2.0f;
    struct Case
    {
        char const* pcWhat;
        std::vector<unsigned char> aucBytes;
    };
    Case const axCases[] = {
        {"empty", {}},
        {"cut in the head", std::vector<unsigned char>(aucGood.begin(), aucGood.begin() + 6)},
        {"cut in a layer", std::vector<unsigned char>(aucGood.begin(), aucGood.end() - 3)},
        {"version 0", Patched(0, &uVersion0, 4)},
        {"a newer version", Patched(0, &uNewer, 4)},
        {"more layers than the limit", Patched(4, &uTooMany, 4)},
        {"more layers than bytes", Patched(4, &uMore, 4)},
        {"a timed flag of 2", Patched(kuTimed, &ucTimed, 1)},
        {"a timer past 1", Patched(kuTimer, &fPast, 4)},
        {"a negative timer", Patched(kuTimer, &fNegative, 4)},
        {"a timer that is no number", Patched(kuTimer, &fNaN, 4)},
        {"a play flags mark of 2", Patched(kuHasPlayFlags, &ucTimed, 1)},
        {"play flags past looping and motion", Patched(kuPlayFlags, &uOtherFlags, 4)},
        {"a blend out mark of 2", Patched(kuBlendOut, &ucTimed, 1)},
        {"a blending out timer past 1", Patched(kuBlendOutTimer, &fPast, 4)},
        {"a blending out timer that is no number", Patched(kuBlendOutTimer, &fNaN, 4)},
        {"blending out play flags past looping and motion", Patched(kuBlendOutFlags, &uOtherFlags, 4)},
        {"a negative tween time", Patched(kuTween, &fNegative, 4)},
        {"a tween time that is no number", Patched(kuTween, &fNaN, 4)},
        {"a tween time past the longest", Patched(kuTween, &fTooLong, 4)},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.pcWhat);
        // Starts from a filled record, so an empty result shows that the read cleared it. In "cut
        // in a layer" layer 0 is whole and only the last three bytes of layer 1 are gone, yet
        // layer 0 must not stay behind.
        Record xRead = TwoLayers();
        unsigned int uRead = 0;
        EXPECT_FALSE(Read(rxCase.aucBytes, xRead, uRead));
        EXPECT_TRUE(xRead.IsEmpty());
    }
}
} // namespace tolva_animation_layer_staterecord_test
