// The equipment's instance batches and sync record. The first byte picks the
// reader: bit 0 the compressed (set) or uncompressed batch, bit 1 the sync
// record (the next 16 bytes). A batch's instances must come out within the
// form's limit with states 0 to 17 and finite time stamps, and write and
// read back to the same count; every instance goes back to the pool.
// Seeds: both forms whole (bullet, reload, projectile, ammunition change),
// cut short, a count past the limit, an unknown type, sync records with
// states 17 and 18.
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstanceFactory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_SyncFormats.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Fuzz_equipment_sync_batches_Local
{
void CheckAndRelease(ZT_ItemInstance** apx, unsigned int uCount, unsigned int uLimit, bool bCompressed)
{
    using namespace ZT_Equipment_Sync;
    if (uCount > uLimit)
        std::abort();
    for (unsigned int i = 0; i < uCount; ++i)
    {
        ZT_ItemInstance::Message const& rxMessage = apx[i]->GetMessage();
        if (!std::isfinite(rxMessage.m_fTimestamp) || rxMessage.m_iItemState < 0 || rxMessage.m_iItemState > kiHighestState)
            std::abort();
    }
    ZT_ItemInstance* apxBack[kuMaxUncompressed] = {};
    unsigned int uBack = 0;
    if (bCompressed)
    {
        Tolva_BitPacker xPacker(kuCompressedBytes);
        WriteCompressedBatch(xPacker, 0, apx, uCount);
        unsigned int uBytes = 0;
        unsigned char const* pucData = xPacker.GetResult(uBytes);
        if (xPacker.HasOverflowed() || !ReadCompressedBatch(pucData, uBytes, apxBack, uBack))
            std::abort();
    }
    else
    {
        std::vector<unsigned char> aucOut(kuUncompressedBytes);
        unsigned int uBytes = 0;
        WriteUncompressedBatch(aucOut.data(), uBytes, 0, apx, uCount);
        // Instances whose raw fields read back are the same bytes, so they pass again.
        if (uBytes > kuUncompressedBytes || !ReadUncompressedBatch(aucOut.data(), uBytes, apxBack, uBack))
            std::abort();
    }
    if (uBack != uCount)
        std::abort();
    for (unsigned int i = 0; i < uCount; ++i)
    {
        ZT_ItemInstanceFactory::DestroyInstance(apx[i]);
        ZT_ItemInstanceFactory::DestroyInstance(apxBack[i]);
    }
}
} // namespace Fuzz_equipment_sync_batches_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_equipment_sync_batches_Local;
    using namespace ZT_Equipment_Sync;
    Tolva_FuzzSupport::Start();
    if (!ZT_ItemInstanceFactory::HasMempool())
        ZT_ItemInstanceFactory::CreateMempool();
    if (uSize < 1)
        return 0;
    unsigned int const uBefore = ZT_ItemInstanceFactory::GetFactoryMempoolCount();
    uint8_t const uPick = pData[0];
    unsigned int const uBytes = static_cast<unsigned int>(uSize - 1);
    if (uPick & 2)
    {
        ZT_Equipment_SyncData xWords;
        std::memcpy(&xWords, pData + 1, uBytes < sizeof(xWords) ? uBytes : sizeof(xWords));
        SyncFields xFields;
        if (DecodeSyncRecord(xWords, xFields))
        {
            ZT_Equipment_SyncData xBack = xWords;
            EncodeSyncRecord(xFields, xBack);
            if (!(xBack == xWords))
                std::abort();
        }
        return 0;
    }
    ZT_ItemInstance* apx[kuMaxUncompressed] = {};
    unsigned int uCount = 0;
    bool const bCompressed = (uPick & 1) != 0;
    if (bCompressed)
        ReadCompressedBatch(pData + 1, uBytes, apx, uCount);
    else
        ReadUncompressedBatch(pData + 1, uBytes, apx, uCount);
    CheckAndRelease(apx, uCount, bCompressed ? kuMaxCompressed : kuMaxUncompressed, bCompressed);
    if (ZT_ItemInstanceFactory::GetFactoryMempoolCount() != uBefore)
        std::abort();
    return 0;
}
