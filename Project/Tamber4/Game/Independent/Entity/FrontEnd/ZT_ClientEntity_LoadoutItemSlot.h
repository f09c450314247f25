#pragma once
// ZT_ClientEntity_LoadoutItemSlot (class 0x8033) and
// ZT_ClientEntity_LoadoutRifleSlot (class 0x8034): the client halves of the
// loadout slots. Made from the server half's create message, they show one
// item as the object's model (SetItemHash), hang attachment items on it
// (SetAttachmentHash, ClearAttachments), pop it up or down (SetPoppedUp)
// and tell the front end where the item and the scene camera stand.
//
// Placements are relative to the origin, the object's pose when the create
// data was read (the server half's pose when it lives in this process). An
// item is placed by its placement record; without one by its ItemTypes
// blueprint's offset and angle parameters; without a blueprint at the
// origin. The pop-up offset is added in world axes, unrotated.
//
// The create data are the game physical object's (its byte count and bits)
// followed by the slot's own. Create data refused (cut short, a count that
// does not fit) gives a console line and leaves the slot, its physical-object
// part included, as it was; a later create message is ignored.
//
//   pxSlot->SetItemHash(uRifleHash, false);
//   xCamera.SetPose(pxSlot->GetCamPosition(), pxSlot->GetCamOrientation());
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/Entity/FrontEnd/ZT_LoadoutSlot_Placements.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"

class Tolva_Blueprint;
class Tolva_Chunk_Stream;
class Tolva_RecordReader;

class ZT_ClientEntity_LoadoutItemSlot : public ZT_ClientEntity_PhysicalObject
{
public:
    static constexpr unsigned short kusClassID = 0x8033;
    static constexpr unsigned int kuItemTypesHash = 0x818AD146u;
    static constexpr unsigned int kuSkinParameter = 0x0035E57Du;
    static constexpr unsigned int kuDefaultParameter = 0x5C13D641u;
    // The attachment an item brings with it, hung as attachment type 1.
    static constexpr unsigned int kuOwnAttachmentParameter = 0x75D59460u;
    static constexpr unsigned int kuOwnAttachmentType = 1;
    static constexpr unsigned int kauOffsetParameters[3] = {0x89BE2907u, 0x89BE2908u, 0x89BE2909u};
    static constexpr unsigned int kauAngleParameters[3] = {0xAA2AB2C1u, 0xCE18AE30u, 0xF4FA1CDCu};

    ZT_ClientEntity_LoadoutItemSlot(unsigned short usClassID, unsigned int uGuid);
    explicit ZT_ClientEntity_LoadoutItemSlot(unsigned int uGuid) : ZT_ClientEntity_LoadoutItemSlot(kusClassID, uGuid) {}
    ~ZT_ClientEntity_LoadoutItemSlot() override;

    // Message 169 with a payload only: the slot, which then reads it.
    static Tolva_Entity* Create(Tolva_Message const* pxMessage);

    // False (a console line, the slot unchanged) when refused.
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime) override;
    // Puts the model at the base placement; nothing else.
    void Update() override;

    // Shows the item: true when it is shown (already or now); false, with
    // nothing changed, for an item without a blueprint or skin.
    virtual bool SetItemHash(unsigned int uItemHash, bool bFlag);
    // Hangs the attachment item on the model under its Default name,
    // replacing one of that name; false, nothing changed, for an item
    // without a blueprint, skin or Default name.
    virtual bool SetAttachmentHash(unsigned int uAttachmentType, unsigned int uItemHash, bool bFlag);
    // True when the model had an attachment manager.
    bool ClearAttachments();
    void SetPoppedUp(bool bPoppedUp);

    Tolva_Vector_3 GetBasePosition() const;
    Tolva_Quat GetBaseOrientation() const;
    Tolva_Vector_3 GetPopupPosition() const;
    Tolva_Quat GetPopupOrientation() const;
    Tolva_Vector_3 GetCamPosition() const;
    Tolva_Quat GetCamOrientation() const;

    ZT_LoadoutSlot_Fields const& GetFields() const { return m_xFields; }
    ZT_LoadoutSlot_PlacementTable const& GetPlacements() const { return m_xPlacements; }
    Tolva_Vector_3 const& GetOriginPosition() const { return m_xOriginPosition; }
    Tolva_Quat const& GetOriginOrientation() const { return m_xOriginOrientation; }
    unsigned int GetCurrentItemHash() const { return m_uCurrentItemHash; }
    bool IsPoppedUp() const { return m_bPoppedUp; }
    float GetPopupTimer() const { return m_fPopupTimer; }
    Tolva_Vector_3 const& GetTransitionStartPosition() const { return m_xTransitionStartPosition; }
    Tolva_Quat const& GetTransitionStartRotation() const { return m_xTransitionStartRotation; }

    static Tolva_EntityHashTable<ZT_ClientEntity_LoadoutItemSlot> s_xList;

protected:
    // The slot's own create data, after the physical object's: read, then
    // applied once everything was read.
    virtual bool ReadSlotCreateData(Tolva_RecordReader& rxIn, ZT_LoadoutSlot_Fields& rxFields,
                                    std::vector<ZT_LoadoutSlot_Placement>& rxPlacements);
    virtual void ApplySlotCreateData() {}

private:
    // The current item's blueprint, or null.
    Tolva_Blueprint const* GetCurrentItemBlueprint() const;
    // Takes the server half's origin, fields and placements (by item hash).
    void CopyFromServerHalf();

    ZT_LoadoutSlot_Fields m_xFields;
    Tolva_Vector_3 m_xOriginPosition{0.0f, 0.0f, 0.0f};
    Tolva_Quat m_xOriginOrientation;
    Tolva_Vector_3 m_xTransitionStartPosition{0.0f, 0.0f, 0.0f};
    Tolva_Quat m_xTransitionStartRotation;
    float m_fPopupTimer = 0.0f;
    bool m_bPoppedUp = false;
    unsigned int m_uCurrentItemHash = 0;
    ZT_LoadoutSlot_PlacementTable m_xPlacements;
};

class ZT_ClientEntity_LoadoutRifleSlot : public ZT_ClientEntity_LoadoutItemSlot
{
public:
    static constexpr unsigned short kusClassID = 0x8034;
    static constexpr unsigned int kuNumAttachmentTypes = 5;

    explicit ZT_ClientEntity_LoadoutRifleSlot(unsigned int uGuid) : Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid), ZT_ClientEntity_LoadoutItemSlot(kusClassID, uGuid) {}

    static Tolva_Entity* Create(Tolva_Message const* pxMessage);

    bool SetItemHash(unsigned int uItemHash, bool bFlag) override;
    // Also records the attachment item of that type (0 to 4) when hung.
    bool SetAttachmentHash(unsigned int uAttachmentType, unsigned int uItemHash, bool bFlag) override;

    // Type 0 to 4 (another type answers type 0's).
    Tolva_Vector_3 GetCamPositionForAttachment(unsigned int uType) const;
    Tolva_Quat GetCamOrientationForAttachment(unsigned int uType) const;
    unsigned int GetAttachmentHash(unsigned int uType) const { return m_auAttachmentHashes[Clamped(uType)]; }
    ZT_LoadoutSlot_CameraPlacement const& GetAttachmentCamera(unsigned int uType) const { return m_axAttachmentCameras[Clamped(uType)]; }

private:
    static unsigned int Clamped(unsigned int uType) { return uType < kuNumAttachmentTypes ? uType : 0u; }
    // The attachment cameras follow the item slot's create data.
    bool ReadSlotCreateData(Tolva_RecordReader& rxIn, ZT_LoadoutSlot_Fields& rxFields,
                            std::vector<ZT_LoadoutSlot_Placement>& rxPlacements) override;
    void ApplySlotCreateData() override;

    ZT_LoadoutSlot_CameraPlacement m_axAttachmentCameras[kuNumAttachmentTypes];
    ZT_LoadoutSlot_CameraPlacement m_axReadCameras[kuNumAttachmentTypes];
    unsigned int m_auAttachmentHashes[kuNumAttachmentTypes] = {};
};
