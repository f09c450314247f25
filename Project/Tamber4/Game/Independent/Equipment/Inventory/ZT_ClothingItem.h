#pragma once
// ZT_ClothingItem: the inventory entry of a clothing type. Off the server
// it owns a ZT_ClothingPercept (what the item looks like on its wearer),
// initialised with the percept type, or with the item's own type when none
// is given. Its position is the world position of its type's marker on the
// owner, else the owner's position.
//
// ZT_ClothingPercept hangs the clothing's model on its wearer (the owner's
// attachment manager): at the type's marker point (without one at the hand
// marker, hidden), switched "On", its upgrades' models beneath it, all in a
// group of the model's identifier that goes with the percept. An installed
// ZT_ClothingItem_Neighbours may make another.
//
// Threads: the thread that owns the inventory.
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Item.h"

#include <memory>

class Tolva_PhysicalObject_AttachmentManager;
class ZT_ClothingType;
class ZT_ClothingItem;

class ZT_ClothingPercept
{
public:
    static constexpr unsigned int kuFallbackMarker = 0xB7026C9Cu;
    static constexpr unsigned int kuStateOn = 0x00000DDFu;

    explicit ZT_ClothingPercept(ZT_ClothingItem& rxItem);
    ZT_ClothingPercept(ZT_ClothingPercept const&) = delete;
    ZT_ClothingPercept& operator=(ZT_ClothingPercept const&) = delete;
    // Every model of the group goes.
    virtual ~ZT_ClothingPercept();
    // The type whose model is shown; false without one.
    virtual bool Initialise(ZT_ClothingType const* pxType);
    // Hangs the models: false without type, blueprint or attachment manager.
    virtual bool PostCreateInitialise();
    ZT_ClothingItem& GetItem() const { return m_rxItem; }
    // The item's owner's guid (0 without one).
    unsigned int GetOwnerGUID() const;
    // The clothing type's marker point (0 without a type).
    unsigned int GetCurrentMarker() const;
    bool GetMarkerLocationFromPhysicalObject(unsigned int uMarker, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const;
    unsigned int GetAttachmentID() const { return m_uAttachment; }
    void AddConsoleCmdsAndVars() {}

private:
    ZT_ClothingItem& m_rxItem;
    unsigned int m_uBaseTypeID = 0;
    ZT_ClothingType const* m_pxType = nullptr;
    Tolva_PhysicalObject_AttachmentManager* m_pxAttachments = nullptr;
    unsigned int m_uAttachment = 0;
};

class ZT_ClothingItem_Neighbours
{
public:
    virtual ~ZT_ClothingItem_Neighbours() = default;
    virtual std::unique_ptr<ZT_ClothingPercept> CreatePercept(ZT_ClothingItem& rxItem) const;
};

class ZT_ClothingItem final : public ZT_Inventory_Item
{
public:
    // Installs the percept maker (null: the default).
    static void SetNeighbours(ZT_ClothingItem_Neighbours const* pxNeighbours);

    // Without a type nothing but the base entry is made; on the server's
    // inventory only the type is kept.
    ZT_ClothingItem(ZT_Inventory& rxInventory, ZT_ClothingType const* pxType, ZT_ClothingType const* pxPerceptType,
                    unsigned int uQuantity = 0);
    ~ZT_ClothingItem() override;

    // Sets the type; with a type and a percept, the percept's answer for
    // the percept type (no fall-back to the type); otherwise true.
    bool Initialise(ZT_ClothingType const* pxType, ZT_ClothingType const* pxPerceptType);
    // After creation: the percept's own; true without one.
    bool Initialise(bool) override;
    bool Update() override { return true; }
    void GetPosition(Tolva_Vector_3& rxOut) const override;
    virtual void PackToBitPacker(Tolva_BitPacker& rxPacker) const { PackToClientCreateStream(rxPacker); }
    virtual bool UnpackFromBitUnpacker(Tolva_BitUnpacker& rxUnpacker) { return UnpackFromClientCreateStream(rxUnpacker); }

    ZT_ClothingPercept* GetPercept() const { return m_pxPercept.get(); }

private:
    std::unique_ptr<ZT_ClothingPercept> m_pxPercept;
};
