// The game's entity hooks: its classes and static message types at the
// registries' start-up, and its answers to the entity system's questions
// about client messages and replicated update messages. An object of its own
// (no unity batch), so code that uses game classes alone keeps the neutral
// hooks.
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessages.h"
#include "Project/Tamber4/Game/Independent/Entity/ZT_EntityClasses.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_KillZone_System.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ServerEntity_KillZone.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

namespace ZT_Entity_Hooks_Local
{
namespace
{
// Messages that a client may receive for a guid it has no client entity
// for (yet, or any more) and that count as delivered all the same: engine
// message types, a generic projectile's start data (0x809E), entity damage
// and its exit (uncompressed and compressed), vehicle messages (0x80ED is
// the passenger car's periodic one), equipment-instance and optical-item
// synchronisation (uncompressed and compressed).
constexpr unsigned short kausAcceptedWithoutEntity[] = {
    3, 4, 8, 26, 29, 30, 151, 152, 153, 195, 197, 199, 200, 205,
    0x809E, 0x80AE, 0x80AF, 0x80C0, 0x80C1, 0x80EC, 0x80ED, 0x8111, 0x8112, 0x8113, 0x8114,
};
constexpr float kfUpdateHeartbeatSeconds = 5.0f;
} // namespace
} // namespace ZT_Entity_Hooks_Local

void Tolva_EntityClass_Registry::Project_RegisterEntityClasses() { ZT_EntityClasses::Register(); }

void Tolva_StaticMessage_System::Project_RegisterStaticMessages() { ZT_StaticMessages::Register(); }

bool Tolva_Entity_System::Project_ClientCreateEntity(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    // The kill zones' general message names no entity: it is the HUD's,
    // checked by the kill-zone system (a damaged one leaves a console line).
    if (pxMessage->usMsgID == ZT_Message_KillZone_GeneralMessage::kusMsgID)
    {
        ZT_KillZone_System::HandleGeneralMessage(*pxMessage);
        return true;
    }
    for (unsigned short const usID : ZT_Entity_Hooks_Local::kausAcceptedWithoutEntity)
        if (pxMessage->usMsgID == usID)
            return true;
    return false;
}

// Every update message the game replicates comes with its class's
// registration.
bool Tolva_Entity_System::Project_RegisterUpdateMessage(unsigned short, unsigned short) { return false; }

float Tolva_Entity_System::Project_GetUpdateHeartbeat(unsigned short, unsigned short)
{
    return ZT_Entity_Hooks_Local::kfUpdateHeartbeatSeconds;
}
