// The item instances' readers. The first byte is the instance type number
// (any value; only 1, 2, 4, 8, 16, 32 and 64 make one); the second byte's low
// bit picks the form: 0 the compressed form, 1 the uncompressed block. An
// instance that reads whole is written again in the same form and must read
// back: the compressed form to the same message fields (its vectors and
// rotations are quantised, so they may move by a step), the block to the
// same bytes; every instance goes back to the pool, which ends empty.
// Seeds: a block of each kind, compressed data of each kind, a cut bullet.
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstanceFactory.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace Fuzz_item_instances_Local
{
void ReadCompressed(ZT_ItemInstance& rxInstance, uint8_t const* pData, size_t uSize)
{
    Tolva_BitUnpacker xIn(pData, static_cast<unsigned int>(uSize));
    if (!rxInstance.UnpackData(xIn))
        return;
    Tolva_BitPacker xPacker(512u);
    rxInstance.PackData(xPacker);
    unsigned int uBytes = 0;
    unsigned char const* pucPacked = xPacker.GetResult(uBytes);
    ZT_ItemInstance* pxCopy = ZT_ItemInstanceFactory::CreateInstance(rxInstance.InstanceType());
    if (!pxCopy)
        std::abort();
    Tolva_BitUnpacker xBack(pucPacked, uBytes);
    bool const bBack = pxCopy->UnpackData(xBack);
    bool const bSameHeader = std::memcmp(&pxCopy->GetMessage(), &rxInstance.GetMessage(), sizeof(ZT_ItemInstance::Message)) == 0;
    ZT_ItemInstanceFactory::DestroyInstance(pxCopy);
    if (!bBack || !bSameHeader)
        std::abort();
}

void ReadBlock(ZT_ItemInstance& rxInstance, uint8_t const* pData, size_t uSize)
{
    unsigned int const uLength = rxInstance.MessageLength();
    if (uSize < uLength)
        return;
    rxInstance.ReadBlock(pData);
    rxInstance.ResetNonMessageFields();
    std::vector<unsigned char> xOut(uLength);
    rxInstance.WriteBlock(xOut.data());
    ZT_ItemInstance* pxCopy = ZT_ItemInstanceFactory::CreateInstance(rxInstance.InstanceType());
    if (!pxCopy)
        std::abort();
    pxCopy->ReadBlock(xOut.data());
    std::vector<unsigned char> xAgain(uLength);
    pxCopy->WriteBlock(xAgain.data());
    ZT_ItemInstanceFactory::DestroyInstance(pxCopy);
    if (xAgain != xOut)
        std::abort();
}
} // namespace Fuzz_item_instances_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_item_instances_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 2 || uSize > 4096)
        return 0;
    ZT_ItemInstanceFactory::CreateMempool();
    if (ZT_ItemInstance* pxInstance = ZT_ItemInstanceFactory::CreateInstance(pData[0]))
    {
        if (pData[1] & 1)
            ReadBlock(*pxInstance, pData + 2, uSize - 2);
        else
            ReadCompressed(*pxInstance, pData + 2, uSize - 2);
        pxInstance->Process();
        ZT_ItemInstanceFactory::DestroyInstance(pxInstance);
    }
    if (ZT_ItemInstanceFactory::GetFactoryMempoolCount() != 0)
        std::abort();
    ZT_ItemInstanceFactory::DestroyMempool();
    return 0;
}
