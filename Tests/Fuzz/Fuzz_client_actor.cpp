// The client actor fed what its server half and the network send: the
// first byte picks the form, the rest is the payload. 0: a create message
// (169: the actor's create run); 1: a client update (168, the bytes as they
// came, so a short one is refused); 2: the same update to a remote player's
// actor; 3: a damage result (0x80AE) to a living AI soldier, then a second
// of its death state. The actor must survive and keep a finite pose and an aim direction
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
    Tolva_FuzzSupport::StartClientNetwork();
    {
        auto const pxActor = std::make_unique<ZT_ClientEntity_Actor>(ZT_ClientEntity_Actor::kusClassID, 6960u);
        uint8_t const* const pPayload = pData + 1;
        unsigned int const uPayload = static_cast<unsigned int>(uSize - 1);
        switch (pData[0] % 4)
        {
        case 0: Tolva_FuzzSupport::DeliverCopy(*pxActor, ZT_ClientEntity_Actor::kusMsgCreate, pPayload, uPayload); break;
        case 1: Tolva_FuzzSupport::DeliverCopy(*pxActor, ZT_ClientEntity_Actor::kusMsgClientUpdate, pPayload, uPayload); break;
        case 2:
            pxActor->MakePlayer(1001);
            Tolva_FuzzSupport::DeliverCopy(*pxActor, ZT_ClientEntity_Actor::kusMsgClientUpdate, pPayload, uPayload);
            break;
        default:
            pxActor->MakeAI(1002);
            pxActor->InitialiseHealth(100.0f);
            Tolva_FuzzSupport::DeliverCopy(*pxActor, ZT_ClientEntity_Actor::kusMsgDamageResult, pPayload, uPayload);
            for (int i = 0; i < 8; ++i)
                pxActor->UpdateDeathState();
            break;
        }
        Tolva_Vector_3 const xAim = pxActor->GetAimDirection();
        if (!Finite(pxActor->GetCurrentPosition()) || !Unit(xAim.x) || !Unit(xAim.y) || !Unit(xAim.z))
            std::abort();
        pxActor->PreDestructionShutdown();
    }
    return 0;
}
