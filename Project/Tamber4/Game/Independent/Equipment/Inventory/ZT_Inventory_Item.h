#pragma once
// ZT_Inventory_Item: one entry of an inventory, the base of the items in
// hand. It knows its inventory, its type and its quantity; the kinds that
// derive from it add what they keep (magazines, usage modes, percepts).
//
// Chunk record (little-endian): u32 version = 1, bool extension flag
// (false; when true a u32 follows and is skipped), u32 type identifier
// (skipped when read: the entry keeps the type it was made with), u32
// quantity. Version 0 has no extension flag; later versions are refused.
// Client-create data: type identifier (32 bits, ignored when read), then
// the quantity (10 bits).
//
// Threads: the thread that owns the inventory.
class Tolva_BitPacker;
class Tolva_BitUnpacker;
class Tolva_Chunk_Stream;
class Tolva_RecordReader;
class Tolva_Matrix_3x3;
class Tolva_Vector_3;
class ZT_ActiveItem;
class ZT_Inventory;
class ZT_ItemType;

class ZT_Inventory_Item
{
public:
    static constexpr unsigned int kuWriteVersion = 1;
    static constexpr unsigned int kuQuantityBits = 10;

    // pxType null: a type identifier without a type (health -1).
    ZT_Inventory_Item(ZT_Inventory& rxInventory, unsigned int uTypeID, ZT_ItemType const* pxType, unsigned int uQuantity);
    ZT_Inventory_Item(ZT_Inventory_Item const&) = delete;
    ZT_Inventory_Item& operator=(ZT_Inventory_Item const&) = delete;
    virtual ~ZT_Inventory_Item() = default;

    virtual bool Initialise(bool) { return true; }
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // False (the entry unchanged) for an unknown version or a record cut short.
    virtual bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    virtual void PackToClientCreateStream(Tolva_BitPacker& rxPacker) const;
    virtual bool UnpackFromClientCreateStream(Tolva_BitUnpacker& rxUnpacker);
    virtual bool Update() { return true; }
    // The item in hand this entry is, or null: no type lookup.
    virtual ZT_ActiveItem const* AsActiveItem() const { return nullptr; }
    virtual void ChangeType(ZT_ItemType const* pxType);
    virtual void QuickReplenishCurrent() {}
    // The owner's position (the origin without one).
    virtual void GetPosition(Tolva_Vector_3& rxOut) const;
    // A marker on the owner (its client half's animation) in the world;
    // false (outputs untouched) when the owner or the marker is not found.
    bool GetMarkerLocation(unsigned int uMarker, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const;

    ZT_Inventory& GetInventory() const { return m_rxInventory; }
    unsigned int GetTypeID() const { return m_uTypeID; }
    ZT_ItemType const* GetItemType() const { return m_pxType; }
    unsigned int GetQuantity() const { return m_uQuantity; }
    void SetQuantity(unsigned int uQuantity) { m_uQuantity = uQuantity; }
    // Damage to the carried item: false while it survives (or for a type of
    // negative maximum health, which takes none). Destroyed, an item with
    // the explosive component sets off its blast unless bNoExplosion, after
    // min(1 s, distance^2 r) with r in [0.8, 2) (see ZT_EntityDamage_RequestRadial).
    bool TakeDamage(float fDamage, unsigned int uAttacker, bool bFlag, unsigned int uValue, float fDistance, bool bNoExplosion);
    float GetHealth() const { return m_fHealth; }
    void SetHealth(float fHealth) { m_fHealth = fHealth; }

private:
    ZT_Inventory& m_rxInventory;
    unsigned int m_uTypeID;
    ZT_ItemType const* m_pxType;
    unsigned int m_uQuantity;
    float m_fHealth;
};
