// What the server vehicle's client update (message 168) is filled from.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_Message_Vehicle_ClientUpdate.h"

void ZT_ServerEntity_Vehicle::GatherClientUpdateFacts(ZT_Message_Vehicle_Facts& rxFacts) const
{
    rxFacts = ZT_Message_Vehicle_Facts();
    rxFacts.bHasBrain = GetBrain() != nullptr;
    rxFacts.uMovementState = static_cast<unsigned int>(m_iMovementState);
    rxFacts.uSpareWord = m_xSaved.uSpareWord;
    rxFacts.bDriverKilled = m_xSaved.bDriverKilled;
    rxFacts.bMoving = m_xSaved.bMoving;
    rxFacts.bDestroyed = m_xSaved.bDestroyed;
    rxFacts.bMainGunnerKilled = IsMainGunnerKilled();
    if (rxFacts.bHasBrain)
        ZT_Vehicle_Neighbours::Get().GatherBrainFacts(*this, rxFacts);
}
