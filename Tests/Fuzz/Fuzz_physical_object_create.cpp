// The game's client physical object fed what its server half and the
// network send: the first byte picks the form, the rest is its payload.
// 0: a create message (169: byte count, then the bit-packed create data),
// then a second one of the same bytes (ignored once the first is read);
// 1 to 3: a game client update (plain, actor, vehicle record; the bytes
// copied over a record of defaults); any other: one message of the
// object's own (0x8032, 0x80C3, 0x80C5, 0x80E2, an equipment route) with
// the identifier from the byte. The object must survive, keep at most two
// equipment interfaces and report a finite pose.
// Seeds: written by hand (whole, cut and over-counted create streams, the
// three records, a NaN teleport, a short tag, a route to a missing interface).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_Message_PhysicalObject_ClientUpdate.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Fuzz_physical_object_create_Local
{
namespace
{
constexpr unsigned short kausOwnMessages[] = {0x8032, 0x80C3, 0x80C5, 0x80C6, 0x80E2, 0x8013, 0x8112, 0x802B, 0x8082, 0x8155, 29, 30};

template <class Record>
void Update(ZT_ClientEntity_PhysicalObject& rxObject, uint8_t const* pData, size_t uSize)
{
    Record xRecord;
    std::memcpy(static_cast<void*>(&xRecord), pData, uSize < sizeof xRecord ? uSize : sizeof xRecord);
    rxObject.ProcessClientUpdate(xRecord, 2.0f, true);
}
} // namespace
} // namespace Fuzz_physical_object_create_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_physical_object_create_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 0x4000)
        return 0;
    Tolva_FuzzSupport::StartClientNetwork();
    {
        auto const pxObject = std::make_unique<ZT_ClientEntity_PhysicalObject>(ZT_ClientEntity_PhysicalObject::kusClassID, 6950u);
        uint8_t const* const pPayload = pData + 1;
        unsigned int const uPayload = static_cast<unsigned int>(uSize - 1);
        switch (pData[0])
        {
        case 0:
            Tolva_FuzzSupport::DeliverCopy(*pxObject, ZT_ClientEntity_PhysicalObject::kusMsgCreate, pPayload, uPayload);
            Tolva_FuzzSupport::DeliverCopy(*pxObject, ZT_ClientEntity_PhysicalObject::kusMsgCreate, pPayload, uPayload);
            break;
        case 1: Update<ZT_Message_PhysicalObject_ClientUpdate>(*pxObject, pPayload, uPayload); break;
        case 2: Update<ZT_Message_ActorPhysicalObject_ClientUpdate>(*pxObject, pPayload, uPayload); break;
        case 3: Update<ZT_Message_VehiclePhysicalObject_ClientUpdate>(*pxObject, pPayload, uPayload); break;
        default:
            Tolva_FuzzSupport::DeliverCopy(*pxObject, kausOwnMessages[pData[0] % (sizeof kausOwnMessages / sizeof kausOwnMessages[0])], pPayload, uPayload);
            break;
        }
        if (pxObject->GetEquipmentCount() > ZT_ClientEntity_PhysicalObject::kuMaxEquipment)
            std::abort();
        Tolva_Vector_3 const& rxPosition = pxObject->GetCurrentPosition();
        if (!std::isfinite(rxPosition.x) || !std::isfinite(rxPosition.y) || !std::isfinite(rxPosition.z))
            std::abort();
        pxObject->PreDestructionShutdown();
    }
    return 0;
}
