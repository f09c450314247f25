// A burst of shots: 4,096 bullet instances taken from the instance pool,
// filled, packed into one message, unpacked into a second set, and all
// given back.
//   PooledBlocks: the instance factory and the uncompressed form (each
//   instance's 100-byte block written into the message and read back).
//   PooledCompressed: the same with the compressed form.
//   Baseline: the same 4,096 records made with new and delete, their
//   100-byte blocks copied into one message and out again with memcpy.
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstanceFactory.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
// Times three ways of carrying bullet records through one message and back. Half of kuCount are
// senders and half receivers, and in the pooled rows both sets are live at once, so kuCount
// instances are out before the first is given back. Each iteration returns all it took, so the
// next can take the same number again. Each function creates the mempool before its first Create
// and destroys it after the last instance has gone back, so no instance passes from one row to
// another.
constexpr unsigned int kuCount = ZT_ItemInstanceFactory::kuMaxCount;
constexpr unsigned int kuBlock = 100;

// Gives each bullet different values derived from u, laid out on a grid 64 wide. For u = 130 the
// position is (2, 1.5, 2), the distance 130 and the entity guid 5130. The distance wraps at 256,
// so u = 300 gives 44.
void Fill(ZT_ItemInstance_Bullet& rxBullet, unsigned int u)
{
    rxBullet.GetMessage() = {0.5f + float(u), 0x1000u + u, 5, 0};
    rxBullet.m_xData.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    rxBullet.m_xData.m_xPosition = Tolva_Vector_3(float(u & 63), 1.5f, float(u >> 6));
    rxBullet.m_xData.m_fDistance = float(u & 255);
    rxBullet.m_xData.m_uHitEntityGuid = 5000u + u;
    rxBullet.m_xData.m_uNodeFlags = 0x3u | (1u << 9);
}

void BM_PooledCompressed(benchmark::State& rxState)
{
    ZT_ItemInstanceFactory::CreateMempool();
    std::vector<ZT_ItemInstance_Bullet*> xSent(kuCount / 2), xReceived(kuCount / 2);
    Tolva_BitPacker xPacker(kuCount / 2 * 64);
    for (auto _ : rxState)
    {
        // The packer is reused across iterations, so it has to be emptied or the new bullets would
        // follow the old ones in the message.
        xPacker.Reset();
        for (unsigned int u = 0; u < kuCount / 2; ++u)
        {
            xSent[u] = ZT_ItemInstance_Bullet::Create();
            Fill(*xSent[u], u);
            xSent[u]->PackData(xPacker);
        }
        unsigned int uBytes = 0;
        unsigned char const* pucData = xPacker.GetResult(uBytes);
        // Reads straight from the packer's result, so the packer must not be reset until the last
        // UnpackData is done. Bullets carry no index here: they come out in the order they were
        // packed.
        Tolva_BitUnpacker xIn(pucData, uBytes);
        for (unsigned int u = 0; u < kuCount / 2; ++u)
        {
            xReceived[u] = ZT_ItemInstance_Bullet::Create();
            xReceived[u]->UnpackData(xIn);
        }
        benchmark::DoNotOptimize(xReceived[kuCount / 2 - 1]->m_xData.m_uHitEntityGuid);
        for (unsigned int u = 0; u < kuCount / 2; ++u)
        {
            ZT_ItemInstanceFactory::DestroyInstance(xSent[u]);
            ZT_ItemInstanceFactory::DestroyInstance(xReceived[u]);
        }
    }
    ZT_ItemInstanceFactory::DestroyMempool();
    // Counts both sets, so one item is one instance made and given back, not one round trip.
    rxState.SetItemsProcessed(int64_t(rxState.iterations()) * kuCount);
}
BENCHMARK(BM_PooledCompressed);

void BM_PooledBlocks(benchmark::State& rxState)
{
    ZT_ItemInstanceFactory::CreateMempool();
    std::vector<ZT_ItemInstance_Bullet*> xSent(kuCount / 2), xReceived(kuCount / 2);
    std::vector<unsigned char> xMessage(kuCount / 2 * kuBlock);
    for (auto _ : rxState)
    {
        for (unsigned int u = 0; u < kuCount / 2; ++u)
        {
            xSent[u] = ZT_ItemInstance_Bullet::Create();
            Fill(*xSent[u], u);
            // Blocks lie end to end at fixed offsets: bullet 3 takes bytes 300 to 399. WriteBlock
            // must not write more than kuBlock bytes, or it would run into the next bullet and,
            // for the last one, past the vector.
            xSent[u]->WriteBlock(xMessage.data() + u * kuBlock);
        }
        for (unsigned int u = 0; u < kuCount / 2; ++u)
        {
            xReceived[u] = ZT_ItemInstance_Bullet::Create();
            xReceived[u]->ReadBlock(xMessage.data() + u * kuBlock);
            // A separate step that follows ReadBlock on each receiver; the compressed row makes no
            // such call.
            xReceived[u]->ResetNonMessageFields();
        }
        benchmark::DoNotOptimize(xReceived[kuCount / 2 - 1]->m_xData.m_uHitEntityGuid);
        for (unsigned int u = 0; u < kuCount / 2; ++u)
        {
            ZT_ItemInstanceFactory::DestroyInstance(xSent[u]);
            ZT_ItemInstanceFactory::DestroyInstance(xReceived[u]);
        }
    }
    ZT_ItemInstanceFactory::DestroyMempool();
    rxState.SetItemsProcessed(int64_t(rxState.iterations()) * kuCount);
}
BENCHMARK(BM_PooledBlocks);

// Stands in for an instance in the baseline: just the raw block, with no constructor, so new
// leaves its bytes unset until they are copied in.
struct PlainBullet
{
    unsigned char m_aucBlock[kuBlock];
};

void BM_Baseline_NewDeleteMemcpy(benchmark::State& rxState)
{
    std::vector<PlainBullet*> xSent(kuCount / 2), xReceived(kuCount / 2);
    std::vector<unsigned char> xMessage(kuCount / 2 * kuBlock);
    // The plain records don't use the pool; it is here only for pxModel, the one instance that
    // produces the blocks.
    ZT_ItemInstanceFactory::CreateMempool();
    ZT_ItemInstance_Bullet* pxModel = ZT_ItemInstance_Bullet::Create();
    for (auto _ : rxState)
    {
        for (unsigned int u = 0; u < kuCount / 2; ++u)
        {
            xSent[u] = new PlainBullet;
            // The model is refilled for each record, so the baseline pays for Fill and WriteBlock
            // as the block row does, and the two differ mainly in allocation and copying.
            Fill(*pxModel, u);
            pxModel->WriteBlock(xSent[u]->m_aucBlock);
            std::memcpy(xMessage.data() + u * kuBlock, xSent[u]->m_aucBlock, kuBlock);
        }
        for (unsigned int u = 0; u < kuCount / 2; ++u)
        {
            xReceived[u] = new PlainBullet;
            std::memcpy(xReceived[u]->m_aucBlock, xMessage.data() + u * kuBlock, kuBlock);
        }
        benchmark::DoNotOptimize(xReceived[kuCount / 2 - 1]->m_aucBlock[40]);
        for (unsigned int u = 0; u < kuCount / 2; ++u)
        {
            delete xSent[u];
            delete xReceived[u];
        }
    }
    // The model has to go back before the pool it came from is destroyed.
    ZT_ItemInstanceFactory::DestroyInstance(pxModel);
    ZT_ItemInstanceFactory::DestroyMempool();
    rxState.SetItemsProcessed(int64_t(rxState.iterations()) * kuCount);
}
BENCHMARK(BM_Baseline_NewDeleteMemcpy);
} // namespace

BENCHMARK_MAIN();
