// The client actor fed what its server half and the network send: the
// first byte picks the form, the rest is the payload. 0: a create message
// (169: the actor's create run); 1: a client update (168, the bytes as they
// came, so a short one is refused); 2: the same update to a remote player's
// actor. The actor must survive and keep a finite pose and an aim direction
// inside [-1, 1].
// Seeds: written by tolva_fuzz_seeds (Tolva_FuzzSeeds_ClientActor.cpp).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Fuzz_client_actor_Local
{
namespace
{
void SetUpOnce()
{
    static bool s_bDone = false;
    if (s_bDone)
        return;
    s_bDone = true;
    Tolva_ClassifiedList_System::Initialise();
    Tolva_Network::Initialise(false, true, nullptr, nullptr, 1, 1, 1, nullptr);
}

void Deliver(ZT_ClientEntity_Actor& rxActor, unsigned short usID, uint8_t const* pData, unsigned int uSize)
{
    // A copy of exactly the bytes given, so that a read past them is seen.
    std::unique_ptr<unsigned char[]> pxCopy(new unsigned char[uSize ? uSize : 1]);
    if (uSize)
        std::memcpy(pxCopy.get(), pData, uSize);
    Tolva_Message xMessage;
    xMessage.usMsgID = usID;
    xMessage.uEntityGuid = xMessage.uTargetGuid = rxActor.GetGuid();
    xMessage.pData = uSize ? pxCopy.get() : nullptr;
    xMessage.uDataSize = uSize;
    xMessage.fTime = 1.0f;
    rxActor.HandleMessage(&xMessage);
}

bool Finite(Tolva_Vector_3 const& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Unit(float f) { return f >= -1.0f && f <= 1.0f; }
} // namespace
} // namespace Fuzz_client_actor_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_client_actor_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 0x4000)
        return 0;
    SetUpOnce();
    {
        auto const pxActor = std::make_unique<ZT_ClientEntity_Actor>(ZT_ClientEntity_Actor::kusClassID, 6960u);
        uint8_t const* const pPayload = pData + 1;
        unsigned int const uPayload = static_cast<unsigned int>(uSize - 1);
        switch (pData[0] % 3)
        {
        case 0: Deliver(*pxActor, ZT_ClientEntity_Actor::kusMsgCreate, pPayload, uPayload); break;
        case 1: Deliver(*pxActor, ZT_ClientEntity_Actor::kusMsgClientUpdate, pPayload, uPayload); break;
        default:
            pxActor->MakePlayer(1001);
            Deliver(*pxActor, ZT_ClientEntity_Actor::kusMsgClientUpdate, pPayload, uPayload);
            break;
        }
        Tolva_Vector_3 const xAim = pxActor->GetAimDirection();
        if (!Finite(pxActor->GetCurrentPosition()) || !Unit(xAim.x) || !Unit(xAim.y) || !Unit(xAim.z))
            std::abort();
        pxActor->PreDestructionShutdown();
    }
    return 0;
}
