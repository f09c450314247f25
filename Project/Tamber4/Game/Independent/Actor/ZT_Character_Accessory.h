#pragma once
// ZT_Character_Accessory: one blueprint-defined accessory a character wears
// (an item hung on the body), put on, taken off or destroyed through the
// character's attachment manager. The accessory's blueprint names the
// attachment blueprint ("attachment"), whose name hash is also the
// attachment's identifier in the manager.
//
//   ZT_Character_Accessory xAccessory(uAttachmentBlueprintType);
//   xAccessory.InitFromBlueprint(uTypeHash, uBlueprintHash);
//   xAccessory.AttachAccessory(rxActor);
//
// Destroying an accessory that was detached into the world asks the server
// to destroy the entity it became (engine message 2, no payload).
//
// Threads: main thread only.
class Tolva_PhysicalObject_AttachmentManager;
class ZT_ClientEntity_Actor;

class ZT_Character_Accessory
{
public:
    static constexpr unsigned int kuAttachmentParameterHash = 0x8AF75923u; // "attachment"
    static constexpr unsigned int kuAttachmentStateOn = 0x00000DDFu;       // "on"
    static constexpr unsigned short kusMsgDestroyEntity = 2;

    explicit ZT_Character_Accessory(unsigned int uAttachmentBlueprintType) : m_uAttachmentBlueprintType(uAttachmentBlueprintType) {}
    virtual ~ZT_Character_Accessory() = default;

    virtual void InitFromBlueprint(unsigned int uTypeHash, unsigned int uBlueprintHash);

    void AttachAccessory(ZT_ClientEntity_Actor& rxActor) const;
    void DetachAccessory(ZT_ClientEntity_Actor& rxActor) const;
    void DestroyAccessory(ZT_ClientEntity_Actor& rxActor) const;
    // The same on a manager directly (null: nothing), for the actor's guid.
    void AttachAccessory(Tolva_PhysicalObject_AttachmentManager* pxManager) const;
    void DetachAccessory(Tolva_PhysicalObject_AttachmentManager* pxManager) const;
    void DestroyAccessory(Tolva_PhysicalObject_AttachmentManager* pxManager, unsigned int uActorGuid) const;

    unsigned int GetAttachmentBlueprintType() const { return m_uAttachmentBlueprintType; }
    unsigned int GetAttachment() const { return m_uAttachment; }

private:
    unsigned int m_uAttachmentBlueprintType;
    unsigned int m_uAttachment = 0;
};
