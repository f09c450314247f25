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
//   BM_Copies/Floor_Frame: what any reader must do beyond the copies: the
//   same copies plus taking each player's received instances from the pool
//   (one reservation, as the readers take them) and giving each back.
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstanceFactory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_SyncFormats.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#include <benchmark/benchmark.h>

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

// bPool: each received block also takes an instance from the pool, given back.
void BM_Copies(benchmark::State& rxState, bool bPool)
{
    Players xPlayers;
    xPlayers.Records(*std::make_unique<Tolva_BitPacker>(kuPlayers * kuRecord));
    auto pxPlain = std::make_unique<PlainFrame>(xPlayers);
    std::vector<unsigned char> xRecords(kuPlayers * kuRecord), xMessage(ZT_Equipment_Sync::kuUncompressedBytes);
    for (auto _ : rxState)
    {
        pxPlain->Copy(xRecords.data(), xMessage.data());
        for (unsigned int p = 0; bPool && p < kuPlayers; ++p)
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
