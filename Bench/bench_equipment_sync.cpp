// One network frame of equipment synchronisation for 64 armed players, each
// with its sync record and a burst of 4 shots:
//   BM_Sync/Records: each player's fields written into its 16-byte record,
//   the 64 records bit-packed into one message, unpacked and checked
//   (decoded) on the receiving side, which keeps each sound record.
//   BM_Sync/BatchesUncompressed, /BatchesCompressed: each player's 4 bullet
//   instances written into one batch message (100-byte blocks, or the bit
//   stream), read back into instances from the pool, and given back.
//   BM_Sync/Frame: records and uncompressed batches together.
//   BM_Copies/Baseline_Memcpy: the same 64 records and 256 100-byte blocks
//   copied into one message and out again with memcpy.
//   BM_Copies/Floor_Frame: the least any writer and reader of the frame's
//   formats must do: each player's fields put straight into the record's
//   103 bits on the wire with plain shifts, taken out into the received
//   record and its item states checked (a record whose states are past 17
//   is refused); the same block copies, each received block's time stamp
//   and item state checked; and each player's received instances taken
//   from the pool (one reservation, as the readers take them) and each given
//   back. Before the rounds the floor's bits are compared with the packer's
//   and its received records with the readers', so it moves the same bytes.
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstanceFactory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_SyncFormats.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr unsigned int kuPlayers = 64;
constexpr unsigned int kuShots = 4;
constexpr unsigned int kuBlock = ZT_ItemInstance_Bullet::kuMessageLength;
constexpr unsigned int kuRecord = sizeof(ZT_Equipment_SyncData);

// The sending side's state: every player's fields and its shots this frame.
struct Players
{
    ZT_Equipment_Sync::SyncFields m_axFields[kuPlayers];
    ZT_Equipment_SyncData m_axOut[kuPlayers];
    ZT_Equipment_SyncData m_axIn[kuPlayers];
    ZT_ItemInstance* m_apxShots[kuPlayers][kuShots] = {};

    Players()
    {
        ZT_ItemInstanceFactory::CreateMempool();
        for (unsigned int p = 0; p < kuPlayers; ++p)
        {
            ZT_Equipment_Sync::SyncFields& rx = m_axFields[p];
            rx.m_xOnHand.m_uTypeHash = 0x5E1F0000u + p;
            rx.m_xOnHand.m_bCurrent = true;
            rx.m_xOnHand.m_iState = static_cast<int>(p % 18);
            rx.m_xOnHand.m_uUsageMode = p & 3;
            rx.m_xOnHand.m_bFiringInput = (p & 1) != 0;
            rx.m_xOnHand.m_auRounds[0] = 30 - (p % 30);
            rx.m_xOnHand.m_auRounds[1] = 30;
            rx.m_xOffHand.m_uTypeHash = 0x6A7E0000u + p;
            rx.m_xOffHand.m_iState = 2;
            rx.m_xOffHand.m_auRounds[0] = 1;
            rx.m_iAimingState = static_cast<int>(p & 7);
            rx.m_uLastUsedSlot = p % 3;
            m_axOut[p] = ZT_Equipment_Sync::DefaultSyncRecord();
            for (unsigned int s = 0; s < kuShots; ++s)
            {
                ZT_ItemInstance_Bullet* pxBullet = ZT_ItemInstance_Bullet::Create();
                unsigned int const u = p * kuShots + s;
                pxBullet->GetMessage() = {0.5f + float(u), rx.m_xOnHand.m_uTypeHash, 5, 0};
                pxBullet->m_xData.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
                pxBullet->m_xData.m_xPosition = Tolva_Vector_3(float(p), 1.5f, float(s));
                pxBullet->m_xData.m_fDistance = float(u & 255);
                pxBullet->m_xData.m_uHitEntityGuid = 5000u + u;
                pxBullet->m_xData.m_uNodeFlags = 0x3u | (1u << 9);
                m_apxShots[p][s] = pxBullet;
            }
        }
    }
    ~Players()
    {
        for (auto& rapxShots : m_apxShots)
            for (ZT_ItemInstance* pxShot : rapxShots)
                ZT_ItemInstanceFactory::DestroyInstance(pxShot);
        ZT_ItemInstanceFactory::DestroyMempool();
    }

    void Records(Tolva_BitPacker& rxPacker)
    {
        rxPacker.Reset();
        for (unsigned int p = 0; p < kuPlayers; ++p)
        {
            ZT_Equipment_Sync::EncodeSyncRecord(m_axFields[p], m_axOut[p]);
            ZT_Compression::PackEquipmentSyncData(rxPacker, m_axOut[p]);
        }
        unsigned int uBytes = 0;
        unsigned char const* pucData = rxPacker.GetResult(uBytes);
        Tolva_BitUnpacker xIn(pucData, uBytes);
        for (unsigned int p = 0; p < kuPlayers; ++p)
        {
            ZT_Equipment_SyncData xRead = m_axIn[p];
            ZT_Equipment_Sync::SyncFields xFields;
            if (ZT_Compression::UnpackEquipmentSyncData(xIn, xRead) && ZT_Equipment_Sync::DecodeSyncRecord(xRead, xFields))
                m_axIn[p] = xRead;
        }
        benchmark::DoNotOptimize(m_axIn[kuPlayers - 1].m_uOffHandState);
    }

    void BatchesUncompressed(unsigned char* pucMessage)
    {
        ZT_ItemInstance* apxRead[ZT_Equipment_Sync::kuMaxUncompressed];
        for (unsigned int p = 0; p < kuPlayers; ++p)
        {
            unsigned int uBytes = 0;
            ZT_Equipment_Sync::WriteUncompressedBatch(pucMessage, uBytes, p & 3, m_apxShots[p], kuShots);
            unsigned int uCount = 0;
            ZT_Equipment_Sync::ReadUncompressedBatch(pucMessage, uBytes, apxRead, uCount);
            benchmark::DoNotOptimize(apxRead[uCount - 1]->GetMessage().m_uItemHash);
            for (unsigned int i = 0; i < uCount; ++i)
                ZT_ItemInstanceFactory::DestroyInstance(apxRead[i]);
        }
    }

    void BatchesCompressed(Tolva_BitPacker& rxPacker)
    {
        ZT_ItemInstance* apxRead[ZT_Equipment_Sync::kuMaxCompressed];
        for (unsigned int p = 0; p < kuPlayers; ++p)
        {
            rxPacker.Reset();
            ZT_Equipment_Sync::WriteCompressedBatch(rxPacker, p & 3, m_apxShots[p], kuShots);
            unsigned int uBytes = 0;
            unsigned char const* pucData = rxPacker.GetResult(uBytes);
            unsigned int uCount = 0;
            ZT_Equipment_Sync::ReadCompressedBatch(pucData, uBytes, apxRead, uCount);
            benchmark::DoNotOptimize(apxRead[uCount - 1]->GetMessage().m_uItemHash);
            for (unsigned int i = 0; i < uCount; ++i)
                ZT_ItemInstanceFactory::DestroyInstance(apxRead[i]);
        }
    }
};

void SetFrameCounters(benchmark::State& rxState)
{
    rxState.SetItemsProcessed(int64_t(rxState.iterations()) * kuPlayers);
}

enum Parts : unsigned int
{
    PART_RECORDS = 1,
    PART_UNCOMPRESSED = 2,
    PART_COMPRESSED = 4,
};

void BM_Sync(benchmark::State& rxState, unsigned int uParts)
{
    Players xPlayers;
    Tolva_BitPacker xRecordPacker(kuPlayers * kuRecord);
    Tolva_BitPacker xBatchPacker(ZT_Equipment_Sync::kuCompressedBytes);
    std::vector<unsigned char> xMessage(ZT_Equipment_Sync::kuUncompressedBytes);
    for (auto _ : rxState)
    {
        if (uParts & PART_RECORDS)
            xPlayers.Records(xRecordPacker);
        if (uParts & PART_UNCOMPRESSED)
            xPlayers.BatchesUncompressed(xMessage.data());
        if (uParts & PART_COMPRESSED)
            xPlayers.BatchesCompressed(xBatchPacker);
    }
    SetFrameCounters(rxState);
}
BENCHMARK_CAPTURE(BM_Sync, Records, PART_RECORDS);
BENCHMARK_CAPTURE(BM_Sync, BatchesUncompressed, PART_UNCOMPRESSED);
BENCHMARK_CAPTURE(BM_Sync, BatchesCompressed, PART_COMPRESSED);
BENCHMARK_CAPTURE(BM_Sync, Frame, PART_RECORDS | PART_UNCOMPRESSED);

// The 16-byte records and the 100-byte blocks the frame moves, as plain bytes.
struct PlainFrame
{
    ZT_Equipment_SyncData m_axOut[kuPlayers];
    ZT_Equipment_SyncData m_axIn[kuPlayers];
    unsigned char m_aucBlocks[kuPlayers][kuShots][kuBlock];
    unsigned char m_aucReceived[kuPlayers][kuShots][kuBlock];

    explicit PlainFrame(Players const& rxPlayers)
    {
        std::memcpy(m_axOut, rxPlayers.m_axOut, sizeof(m_axOut));
        for (unsigned int p = 0; p < kuPlayers; ++p)
            for (unsigned int s = 0; s < kuShots; ++s)
                rxPlayers.m_apxShots[p][s]->WriteBlock(m_aucBlocks[p][s]);
    }

    void Copy(unsigned char* pucRecords, unsigned char* pucMessage)
    {
        std::memcpy(pucRecords, m_axOut, sizeof(m_axOut));
        benchmark::ClobberMemory();
        std::memcpy(m_axIn, pucRecords, sizeof(m_axIn));
        for (unsigned int p = 0; p < kuPlayers; ++p)
        {
            for (unsigned int s = 0; s < kuShots; ++s)
                std::memcpy(pucMessage + s * kuBlock, m_aucBlocks[p][s], kuBlock);
            benchmark::ClobberMemory();
            for (unsigned int s = 0; s < kuShots; ++s)
                std::memcpy(m_aucReceived[p][s], pucMessage + s * kuBlock, kuBlock);
        }
        benchmark::DoNotOptimize(m_axIn[kuPlayers - 1].m_uOffHandState);
        benchmark::DoNotOptimize(m_aucReceived[kuPlayers - 1][kuShots - 1][40]);
    }
};

// The record's bits on the wire, written and read with plain shifts, for
// records whose hands both name a hash (every one here): a 1 bit and the
// on-hand hash; the on-hand run (current, state, usage mode, first rounds,
// the second rounds' low two bits, many magazines, aiming state); the last
// used slot as a sign bit (set) and a 4-bit magnitude; a 1 bit and the
// off-hand hash; the off-hand run (current, state, usage mode). The first
// field takes the highest bits, the stream's first bit is bit 7 of byte 0.
struct FloorRecords
{
    static constexpr unsigned int kuBits = 103;
    static constexpr unsigned int kuBytes = (kuPlayers * kuBits + 7) / 8;
    using Bits = unsigned __int128;
    // Sixteen bytes of room past the data: each record is one 16-byte load and store.
    unsigned char m_aucWire[kuBytes + 16] = {};

    static unsigned long long Flip(unsigned long long u) { return __builtin_bswap64(u); }

    static Bits Field(unsigned int uValue, unsigned int uBits, unsigned int uLow)
    {
        return Bits(uValue & ((1u << uBits) - 1u)) << uLow;
    }

    static Bits Encode(ZT_Equipment_Sync::SyncFields const& rx)
    {
        ZT_Equipment_Sync::HandFields const& rxOn = rx.m_xOnHand;
        ZT_Equipment_Sync::HandFields const& rxOff = rx.m_xOffHand;
        unsigned int const uOn = rxOn.m_bCurrent << 23 | (unsigned(rxOn.m_iState) & 31u) << 18 |
                                 (rxOn.m_uUsageMode & 15u) << 14 | (rxOn.m_auRounds[0] & 255u) << 6 |
                                 (rxOn.m_auRounds[1] & 3u) << 4 | rxOn.m_bManyMagazines << 3 |
                                 (unsigned(rx.m_iAimingState) & 7u);
        unsigned int const uOff = rxOff.m_bCurrent << 7 | (unsigned(rxOff.m_iState) & 31u) << 2 | (rxOff.m_uUsageMode & 3u);
        return Bits(1) << 102 | Bits(rxOn.m_uTypeHash) << 70 | Field(uOn, 24, 46) | Field(16u | (rx.m_uLastUsedSlot & 7u), 5, 41) |
               Bits(1) << 40 | Bits(rxOff.m_uTypeHash) << 8 | uOff;
    }

    void Write(ZT_Equipment_Sync::SyncFields const* axFields)
    {
        std::memset(m_aucWire, 0, kuBytes);
        for (unsigned int p = 0; p < kuPlayers; ++p)
        {
            unsigned int const uAt = p * kuBits;
            unsigned char* puc = m_aucWire + uAt / 8;
            Bits const u = Encode(axFields[p]) << (128 - kuBits) >> (uAt & 7) | Bits(*puc) << 120;
            unsigned long long const auWords[2] = {Flip(static_cast<unsigned long long>(u >> 64)),
                                                   Flip(static_cast<unsigned long long>(u))};
            std::memcpy(puc, auWords, 16);
        }
    }

    // Each record into rxOut's fields (the other bits stay, the second
    // rounds' unsent bits clear); false for a record cut short, another
    // form, or item states past 17, rxOut as it was.
    bool Read(unsigned int p, unsigned int uBytes, ZT_Equipment_SyncData& rxOut) const
    {
        unsigned int const uAt = p * kuBits;
        if (uAt + kuBits > uBytes * 8)
            return false;
        unsigned long long auWords[2];
        std::memcpy(auWords, m_aucWire + uAt / 8, 16);
        Bits const u = ((Bits(Flip(auWords[0])) << 64 | Flip(auWords[1])) << (uAt & 7)) >> (128 - kuBits);
        unsigned int const uOn = static_cast<unsigned int>(u >> 46) & 0xFFFFFFu;
        unsigned int const uSlot = static_cast<unsigned int>(u >> 41) & 31u;
        unsigned int const uOff = static_cast<unsigned int>(u) & 255u;
        unsigned int const uOnState = uOn >> 18 & 31u, uOffState = uOff >> 2 & 31u;
        if ((static_cast<unsigned int>(u >> 102) & static_cast<unsigned int>(u >> 40) & 1u) == 0 ||
            uOnState > unsigned(ZT_Equipment_Sync::kiHighestState) || uOffState > unsigned(ZT_Equipment_Sync::kiHighestState))
            return false;
        rxOut.m_uOnHandHash = static_cast<unsigned int>(u >> 70);
        rxOut.m_uOnHandState = (rxOut.m_uOnHandState & (1u << 31 | 1u << 10)) | (uOn >> 23) | uOnState << 1 |
                               (uOn >> 14 & 15u) << 6 | (uOn >> 6 & 255u) << 11 | (uOn >> 4 & 3u) << 19 |
                               (uOn >> 3 & 1u) << 27 | (uOn & 7u) << 28;
        unsigned int const uSlotValue = (uSlot & 16u) ? uSlot & 15u : 0u - (uSlot & 15u);
        rxOut.m_uOffHandHash = static_cast<unsigned int>(u >> 8);
        rxOut.m_uOffHandState = (rxOut.m_uOffHandState & ~(0xFFu | 7u << 17)) | (uOff >> 7) | uOffState << 1 |
                                (uOff & 3u) << 6 | (uSlotValue & 7u) << 17;
        return true;
    }

    void ReadAll(ZT_Equipment_SyncData* axIn) const
    {
        for (unsigned int p = 0; p < kuPlayers; ++p)
            Read(p, kuBytes, axIn[p]);
        benchmark::DoNotOptimize(axIn[kuPlayers - 1].m_uOffHandState);
    }
};

// The received blocks the floor copies, each checked as a reader must: a
// finite time stamp and an item state of 0 to 17.
unsigned int CopyAndCheckBlocks(PlainFrame& rxPlain, unsigned char* pucMessage)
{
    unsigned int uSound = 0;
    for (unsigned int p = 0; p < kuPlayers; ++p)
    {
        for (unsigned int s = 0; s < kuShots; ++s)
            std::memcpy(pucMessage + s * kuBlock, rxPlain.m_aucBlocks[p][s], kuBlock);
        benchmark::ClobberMemory();
        for (unsigned int s = 0; s < kuShots; ++s)
        {
            unsigned char* pucBlock = rxPlain.m_aucReceived[p][s];
            std::memcpy(pucBlock, pucMessage + s * kuBlock, kuBlock);
            ZT_ItemInstance::Message xHeader;
            std::memcpy(&xHeader, pucBlock, sizeof(xHeader));
            uSound += std::isfinite(xHeader.m_fTimestamp) && unsigned(xHeader.m_iItemState) <= unsigned(ZT_Equipment_Sync::kiHighestState);
        }
    }
    benchmark::DoNotOptimize(rxPlain.m_aucReceived[kuPlayers - 1][kuShots - 1][40]);
    return uSound;
}

// The floor's wire bits against the packer's, and its received records
// against the readers', for the same fields; empty when they agree.
char const* CheckFloor(Players& rxPlayers, FloorRecords& rxFloor)
{
    Tolva_BitPacker xPacker(kuPlayers * kuRecord);
    rxPlayers.Records(xPacker);
    rxFloor.Write(rxPlayers.m_axFields);
    unsigned int uBytes = 0;
    unsigned char const* pucData = xPacker.GetResult(uBytes);
    if (uBytes != FloorRecords::kuBytes || std::memcmp(pucData, rxFloor.m_aucWire, uBytes) != 0)
        return "the floor's record bits differ from the packer's";
    ZT_Equipment_SyncData axIn[kuPlayers];
    for (unsigned int p = 0; p < kuPlayers; ++p)
    {
        axIn[p] = ZT_Equipment_Sync::DefaultSyncRecord();
        axIn[p].m_uOnHandState = 0xFFFFFFFFu;
        axIn[p].m_uOffHandState = 0xFFFFFFFFu;
        rxPlayers.m_axIn[p] = axIn[p];
    }
    rxPlayers.Records(xPacker);
    rxFloor.ReadAll(axIn);
    if (std::memcmp(axIn, rxPlayers.m_axIn, sizeof(axIn)) != 0)
        return "the floor's received records differ from the readers'";
    return "";
}

// bFloor: the floor's records, checked blocks and pool instances in place of the plain copies.
void BM_Copies(benchmark::State& rxState, bool bFloor)
{
    Players xPlayers;
    xPlayers.Records(*std::make_unique<Tolva_BitPacker>(kuPlayers * kuRecord));
    auto pxPlain = std::make_unique<PlainFrame>(xPlayers);
    auto pxFloor = std::make_unique<FloorRecords>();
    if (char const* szWhy = CheckFloor(xPlayers, *pxFloor); bFloor && *szWhy)
    {
        rxState.SkipWithError(szWhy);
        return;
    }
    std::vector<unsigned char> xRecords(kuPlayers * kuRecord), xMessage(ZT_Equipment_Sync::kuUncompressedBytes);
    for (auto _ : rxState)
    {
        if (!bFloor)
        {
            pxPlain->Copy(xRecords.data(), xMessage.data());
            continue;
        }
        pxFloor->Write(xPlayers.m_axFields);
        benchmark::ClobberMemory();
        pxFloor->ReadAll(pxPlain->m_axIn);
        benchmark::DoNotOptimize(CopyAndCheckBlocks(*pxPlain, xMessage.data()));
        for (unsigned int p = 0; p < kuPlayers; ++p)
        {
            ZT_ItemInstance* apxRead[kuShots];
            ZT_ItemInstanceReservation xRoom;
            xRoom.Reserve(kuShots);
            for (unsigned int s = 0; s < kuShots; ++s)
                apxRead[s] = xRoom.Create(ZT_INSTANCETYPE_BULLET);
            benchmark::DoNotOptimize(apxRead[kuShots - 1]);
            for (ZT_ItemInstance* pxRead : apxRead)
                ZT_ItemInstanceFactory::DestroyInstance(pxRead);
        }
    }
    SetFrameCounters(rxState);
}
BENCHMARK_CAPTURE(BM_Copies, Baseline_Memcpy, false);
BENCHMARK_CAPTURE(BM_Copies, Floor_Frame, true);
} // namespace

BENCHMARK_MAIN();
