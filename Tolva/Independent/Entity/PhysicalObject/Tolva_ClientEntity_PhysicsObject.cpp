#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicsObject.h"

#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicsObject.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>
#include <new>

namespace Tolva_ClientEntity_PhysicsObject_Local
{
namespace
{
// The engine's own prop: nothing of its own beyond the physics object, and
// each frame the physical object's update, which carries the animation to
// where the body's updates put the object. It stands in for the game's
// class, which hears the physical object's messages after the physics
// object's and plays gamescene templates through moves when its server half
// runs a brain.
class PlacedProp final : public Tolva_ClientEntity_PhysicsObject
{
public:
    explicit PlacedProp(unsigned int uGuid)
        : Tolva_Entity(Tolva_ServerEntity_PhysicsObject::kusClassID, uGuid),
          Tolva_ClientEntity_PhysicsObject(Tolva_ServerEntity_PhysicsObject::kusClassID, uGuid)
    {
    }
    void Update() override
    {
        Tolva_ClientEntity_PhysicsObject::Update();
        Tolva_ClientEntity_PhysicalObject::Update();
    }
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        return Tolva_ClientEntity_PhysicsObject::HandleMessage(pxMessage) || Tolva_ClientEntity_PhysicalObject::HandleMessage(pxMessage);
    }
    void FirstUpdate(Tolva_Message const* pxMessage)
    {
        ApplyFirstClientUpdate(pxMessage);
        InitialiseMovementSystemIfServerHasBrain();
    }
};
} // namespace
} // namespace Tolva_ClientEntity_PhysicsObject_Local

void Tolva_ClientEntity_PhysicsObject::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Client(Tolva_ServerEntity_PhysicsObject::kusClassID,
                                                           Tolva_ServerEntity_PhysicsObject::kszClassName, &CreateFromUpdateMessage,
                                                           nullptr, nullptr, false);
}

Tolva_Entity* Tolva_ClientEntity_PhysicsObject::CreateFromUpdateMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || !pxMessage->pData || pxMessage->uDataSize < sizeof(Tolva_Message_PhysicalObject_ClientUpdate))
        return nullptr;
    auto* const pxObject = new (std::nothrow) Tolva_ClientEntity_PhysicsObject_Local::PlacedProp(pxMessage->uEntityGuid);
    if (pxObject)
        pxObject->FirstUpdate(pxMessage);
    return pxObject;
}

bool Tolva_ClientEntity_PhysicsObject::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID)
        return false;
    if (pxMessage->pData && pxMessage->uDataSize >= sizeof(Tolva_Message_PhysicalObject_ClientUpdate))
    {
        // The payload may lie anywhere in a receive buffer: copy it out.
        Tolva_Message_PhysicalObject_ClientUpdate xUpdate;
        std::memcpy(static_cast<void*>(&xUpdate), pxMessage->pData, sizeof xUpdate);
        ProcessClientUpdate(xUpdate, pxMessage->fTime, true, Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID);
    }
    return true;
}
