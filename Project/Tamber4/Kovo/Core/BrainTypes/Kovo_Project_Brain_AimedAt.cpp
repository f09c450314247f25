// The actor brain's aimed-at facts: what the test of a target aiming at this
// brain reads of the target's client half (its hands' aiming state and
// item, its camera) and of this brain's own master equipment.
//
// Threads: main thread, or the proxy table's build on the workers; it only
// reads the client actors, the equipment and the local player's camera.
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

namespace Kovo_Project_Brain_AimedAt_Local
{
namespace
{
constexpr unsigned int kuAimingDownSights = 2;
constexpr unsigned int kuAimingThroughOptic = 3;
constexpr unsigned int kuBinocularsCategory = 1;
constexpr unsigned int kuFirearmComponent = 1;

// Where the target looks from: the local player's camera for its own
// puppet, else the client half's eyes.
Tolva_Vector_3 CameraPosition(ZT_ClientEntity_Actor const& rxTarget)
{
    ZT_Player* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    if (pxPlayer && pxPlayer->GetActorGuid() == rxTarget.GetGuid())
        if (ZT_Camera_Handler const* const pxHandler = pxPlayer->GetCameraHandler())
            return pxHandler->GetCameraPosition();
    Tolva_Vector_3 xEyes;
    rxTarget.GetEyesPosition(xEyes);
    return xEyes;
}
} // namespace
} // namespace Kovo_Project_Brain_AimedAt_Local

bool Kovo_Project_BrainNeighbours::GetAimedAtFacts(unsigned int uTarget, unsigned int uObserver, Kovo_Project_Brain_AimedAtFacts& rxFacts) const
{
    using namespace Kovo_Project_Brain_AimedAt_Local;
    ZT_ClientEntity_Actor* const pxTarget = ZT_ClientEntity_Actor::FindActor(uTarget);
    ZT_ServerEntity_Actor* const pxOwn = ZT_ServerEntity_Actor::FindActor(uObserver);
    if (!pxTarget || !pxOwn)
        return false;
    rxFacts = Kovo_Project_Brain_AimedAtFacts();
    rxFacts.bTargetClient = true;
    if (pxTarget->GetEquipment(0).Exists())
    {
        ZT_Equipment_Interface const& rxHands = pxTarget->GetEquipment(0);
        unsigned int const uAiming = rxHands.CurrentAimingState();
        rxFacts.bBinoculars = uAiming == kuAimingThroughOptic && rxHands.CurrentCategory() == kuBinocularsCategory;
        rxFacts.bSightsOrScope = uAiming == kuAimingDownSights || uAiming == kuAimingThroughOptic;
    }
    rxFacts.xCamera = CameraPosition(*pxTarget);
    rxFacts.xCameraForward = pxTarget->GetCameraDirection();
    rxFacts.xOwnPosition = pxOwn->GetPosition();
    if (pxOwn->GetEquipmentCount() > 0 && pxOwn->GetEquipment(0).Exists())
    {
        ZT_Equipment_Interface const& rxOwn = pxOwn->GetEquipment(0);
        rxFacts.bOwnEquipment = rxOwn.HasCurrentItem() && rxOwn.CurrentHasComponent(kuFirearmComponent);
        rxFacts.bImpact = rxOwn.CurrentAimingState() == kuAimingThroughOptic && rxOwn.CurrentHasFirstImpact();
        rxFacts.fEquipmentRange = rxOwn.CurrentRange();
    }
    return true;
}
