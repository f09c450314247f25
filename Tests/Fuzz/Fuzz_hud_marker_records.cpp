// The co-op HUD markers' readers. The first byte picks: 0 an ammunition
// marker record, 1 an overwatch marker record, 2 an ammunition marker's
// create data, 3 an overwatch marker's, each create data delivered in a
// message 169. Whatever the bytes, nothing reads past them; a record read
// whole is written again and reads back to the same bytes.
// Seeds: corpus/hud_marker_records (records of every version, newer
// versions, cut records, create data whole and short).
#include "Project/Tamber4/Game/Independent/Entity/HUDMarkers/ZT_AmmoMarker.h"
#include "Project/Tamber4/Game/Independent/Entity/HUDMarkers/ZT_OverwatchMarker.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstdlib>
#include <memory>

namespace Tolva_Fuzz_HUDMarkerRecords
{
template <class T>
void Record(unsigned char const* pucData, unsigned int uBytes)
{
    Tolva_FuzzSupport::RecordRoundTrip([] { return std::make_unique<T>(4820u); }, pucData, uBytes);
}

template <class T>
void CreateData(unsigned char const* pucData, unsigned int uBytes)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = Tolva_Entity_Server::kusMsgCreateWithPayload;
    xMessage.uEntityGuid = xMessage.uTargetGuid = 4822u;
    xMessage.pData = uBytes ? const_cast<unsigned char*>(pucData) : nullptr;
    xMessage.uDataSize = uBytes;
    std::unique_ptr<Tolva_Entity> const pxMarker(T::CreateFromCreateMessage(&xMessage));
    if (!pxMarker)
        std::abort();
}
} // namespace Tolva_Fuzz_HUDMarkerRecords

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Tolva_Fuzz_HUDMarkerRecords;
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 4096, [](unsigned char ucKind, unsigned char const* pucCopy, unsigned int uBytes) {
        switch (ucKind % 4)
        {
        case 0:
            Record<ZT_ServerEntity_AmmoMarker>(pucCopy, uBytes);
            break;
        case 1:
            Record<ZT_ServerEntity_OverwatchMarker>(pucCopy, uBytes);
            break;
        case 2:
            CreateData<ZT_ClientEntity_AmmoMarker>(pucCopy, uBytes);
            break;
        default:
            CreateData<ZT_ClientEntity_OverwatchMarker>(pucCopy, uBytes);
            break;
        }
    });
}
