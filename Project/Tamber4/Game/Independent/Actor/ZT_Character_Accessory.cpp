/*
 * Puts one attachment on an actor, takes it off or destroys it. The overloads that take an actor
 * fetch its attachment manager and forward to those that take a manager, where a null manager is
 * turned away. The attachment hash is the state these calls share, so InitFromBlueprint has to run
 * first; loading another blueprint while an attachment is on would make the later calls address a
 * different one.
 */
#include "Project/Tamber4/Game/Independent/Actor/ZT_Character_Accessory.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace ZT_Character_Accessory_Local
{
namespace
{
constexpr unsigned int kuNoGuid = 999;
} // namespace
} // namespace ZT_Character_Accessory_Local

// When the blueprint is not found, the attachment hash keeps its earlier value, which is 0 on a
// new object.
void ZT_Character_Accessory::InitFromBlueprint(unsigned int uTypeHash, unsigned int uBlueprintHash)
{
    if (Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(uTypeHash, uBlueprintHash))
        m_uAttachment = pxBlueprint->GetParameterAsHash(kuAttachmentParameterHash, 0);
}

void ZT_Character_Accessory::AttachAccessory(ZT_ClientEntity_Actor& rxActor) const { AttachAccessory(rxActor.GetAttachmentManager()); }

void ZT_Character_Accessory::DetachAccessory(ZT_ClientEntity_Actor& rxActor) const { DetachAccessory(rxActor.GetAttachmentManager()); }

void ZT_Character_Accessory::DestroyAccessory(ZT_ClientEntity_Actor& rxActor) const
{
    DestroyAccessory(rxActor.GetAttachmentManager(), rxActor.GetGuid());
}

void ZT_Character_Accessory::AttachAccessory(Tolva_PhysicalObject_AttachmentManager* pxManager) const
{
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(m_uAttachmentBlueprintType, m_uAttachment);
    if (!pxManager || !pxBlueprint)
        return;
    pxManager->AddAttachment(pxBlueprint, 0, 0, 0);
    // The state change finds the attachment by its hash, so it has to follow AddAttachment.
    pxManager->ChangeAttachmentState(m_uAttachment, kuAttachmentStateOn, 0);
}

void ZT_Character_Accessory::DetachAccessory(Tolva_PhysicalObject_AttachmentManager* pxManager) const
{
    if (pxManager)
        pxManager->DetachAttachment(m_uAttachment, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
}

void ZT_Character_Accessory::DestroyAccessory(Tolva_PhysicalObject_AttachmentManager* pxManager, unsigned int uActorGuid) const
{
    using namespace ZT_Character_Accessory_Local;
    if (!pxManager)
        return;
    // An attachment still in the manager is destroyed locally and no message is sent.
    if (pxManager->DoesAttachmentExist(m_uAttachment))
    {
        pxManager->DestroyAttachment(m_uAttachment);
        return;
    }
    unsigned int const uSpawned = pxManager->GetGuidOfSpawnedEntity(m_uAttachment);
    // kuNoGuid means the attachment spawned no entity, so there is nothing to ask the server for.
    if (!Tolva_Network::GetProjectServerMessageHandler() || uSpawned == kuNoGuid)
        return;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgDestroyEntity, 0, 0, nullptr);
    if (!pxMessage)
        return;
    pxMessage->uTargetGuid = uSpawned;
    pxMessage->uEntityGuid = uActorGuid;
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}
