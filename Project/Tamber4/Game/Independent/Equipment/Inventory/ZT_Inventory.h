#pragma once
// ZT_Inventory: what one physical entity carries. A list of entries (one
// per item type, each with a quantity), seven unique slots for the items
// with a fixed place (rifle, second weapon, pistol, binoculars, ...),
// twelve general slots kept packed in use order, and per-type carry limits
// with offsets. The server copy is authoritative; it saves itself in chunk
// streams and sends its contents in the owner's client-create data.
//
//   ZT_Inventory xInventory(rxOwner, true, false);
//   xInventory.Initialise(pxLoadout, 1.0f);
//   unsigned int uAdded = xInventory.DoAddItem(uRounds, 40, false, ZT_INVENTORY_DROP_NONE, 0, 0, false, 0.0f, true);
//
// Chunk record (version 8, little-endian; bool and 8-bit values one byte):
// u32 version, bool extension flag (false; true: a u32 follows, skipped),
// u8 flags, u32 entry count n, n x (u32 type, i32 metatype, the entry's
// record), 7 x i8 unique slots, 12 x i8 general slots, u8 general count,
// i32 player slot, float ammunition multiplier, u8 capacity bonus. Versions
// 0 to 7 are read as their layouts were (see ReadFromChunkStream); a later
// version reads nothing. A record cut short, an entry count past the bytes
// left, an entry of a type the store lacks or of a metatype outside 1 to 4,
// or a general count past 12 is refused: the inventory keeps its contents.
//
// Client-create data (bits): version 8 (8), owner guid (guid form), the
// player-owned, initialised and updated flags (1 each), entry count (8),
// per entry type (hash form), metatype (5, signed) and the entry's data,
// 7 + 12 slots (8 each, signed), general count (8), player slot (3,
// signed), ammunition multiplier (float form), capacity bonus (3).
//
// What the unbuilt systems answer (items in hand, drops and messages, the
// owner actor, equipment) goes through ZT_Inventory_Neighbours.
//
// Threads: the thread that owns the entity (main thread).
#include "Project/Tamber4/Game/Independent/Equipment/ZT_SubstitutionContext.h"
#include "Tolva/Independent/Collections/Tolva_Collection_HashTable.h"

#include <memory>
#include <vector>

class Tolva_BitPacker;
class Tolva_BitUnpacker;
class Tolva_Chunk_Stream;
class Tolva_Entity;
class Tolva_Matrix_3x3;
class Tolva_Message;
class Tolva_Recon_Report;
class Tolva_RecordReader;
class Tolva_Vector_3;
class ZT_ActiveType;
class ZT_ClientEntity_PhysicalObject;
class ZT_EntityDamage_RequestRadial;
class ZT_EntityDamage_RequestVictim;
struct ZT_ComputeDamageResults;
class ZT_Inventory;
class ZT_Inventory_Item;
class ZT_ItemType;
class ZT_ServerEntity_PhysicalObject;
enum ZT_EITEMCATEGORY : unsigned int;

enum ZT_EINVENTORY_DROPTYPE : unsigned int
{
    ZT_INVENTORY_DROP_NONE = 0,
    ZT_INVENTORY_DROP_PICKUP = 1,
    ZT_INVENTORY_DROP_EPHEMERON = 2,
};

// What an inventory asks of systems built elsewhere; the defaults answer
// neutrally (plain entries, empty magazines, nothing sent or dropped, no
// owner actor).
class ZT_Inventory_Neighbours
{
public:
    virtual ~ZT_Inventory_Neighbours() = default;
    // The entry for a type of metatype 1 to 4 (default: a plain entry).
    virtual std::unique_ptr<ZT_Inventory_Item> CreateEntry(ZT_Inventory& rxInventory, ZT_ItemType const& rxType,
                                                           unsigned int uQuantity) const;
    // A firearm entry's magazines and ammunition index (default: its item in
    // hand's firearm part; an entry without one holds nothing, index 0).
    virtual unsigned int GetMagazineRounds(ZT_Inventory_Item const& rxItem, unsigned int uMagazine) const;
    virtual void SetMagazineRounds(ZT_Inventory_Item& rxItem, unsigned int uMagazine, unsigned int uRounds) const;
    virtual unsigned int GetCurrentMagazine(ZT_Inventory_Item const& rxItem) const;
    virtual unsigned int GetCurrentAmmoIndex(ZT_Inventory_Item const& rxItem) const;
    // An active entry's usage modes and effective type (default: its own).
    virtual unsigned int NumUsageModes(ZT_Inventory_Item const&) const { return 1; }
    virtual bool NextUsageMode(ZT_Inventory_Item&, bool, bool) const { return true; }
    virtual unsigned int EffectiveTypeID(ZT_Inventory_Item const& rxItem) const;
    virtual void StopEffects(ZT_Inventory_Item&) const {}
    // An entry draws (default: an item in hand's percept).
    virtual void Render(ZT_Inventory_Item const& rxItem) const;
    // Messages, drops and sounds. The quantity sync defaults to the
    // inventory's own 0x8163 message (ZT_Inventory_Messages.cpp).
    virtual void SendQuantitySync(ZT_Inventory const& rxInventory, unsigned int uType, unsigned int uQuantity) const;
    // An addressed inventory message leaves (default: Tolva_Network::Send,
    // guaranteed, destroyed after sending, stamped).
    virtual void Transmit(Tolva_Message* pxMessage) const;
    // The first axis of a carried clothing item's marker (its type's marker
    // point), as the owner's client actor's equipment percepts place it;
    // false without the actor, the marker or a percept that finds it.
    virtual bool GetClothingMarkerAxis(ZT_Inventory const& rxInventory, ZT_Inventory_Item const& rxItem, Tolva_Vector_3& rxAxis) const;
    // A destroyed explosive item's blast (default: the radial request's
    // message to the server, after the delay).
    virtual void SendExplosion(ZT_EntityDamage_RequestRadial const& rxRequest, unsigned int uSourceGuid, float fDelay) const;
    // A removed quantity dropped into the world. Default: a client's
    // ephemeron drop of the type's entry (ZT_Inventory::DropEphemeron,
    // tumbling at kfDropSpin); the server's pickup of it (DropPickup, also
    // tumbling at kfDropSpin): a firearm's pickup holds the extra value's
    // rounds, any other the removed quantity; a player's firearm leaves its
    // current ammunition type, others the pickup's own.
    virtual void Drop(ZT_Inventory& rxInventory, unsigned int uType, unsigned int uQuantity, ZT_EINVENTORY_DROPTYPE eDrop,
                      unsigned int uUserValue, unsigned int uExtraValue, Tolva_Vector_3 const& rxDirection, float fSpeed) const;
    // A marker's place on the owner (default: its client half's marker;
    // false without one).
    virtual bool OwnerMarkerPosition(ZT_Inventory const& rxInventory, unsigned int uMarker, Tolva_Vector_3& rxPosition) const;
    // The owner's item percepts have swapped hands (default: one of its
    // client actor's equipment copies says so; false without the actor).
    virtual bool OwnerPerceptsSwapHands(ZT_Inventory const& rxInventory) const;
    // The server pickup a drop makes (default: ZT_ServerEntity_Pickup::Create
    // with a new game guid, team 2, not transient, keeping physics, dropped
    // by nobody (999)); false when none was made.
    virtual bool CreatePickup(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxVelocity,
                              Tolva_Vector_3 const& rxSpin, unsigned int uBlueprint, unsigned int uQuantity, unsigned int uAmmoType,
                              unsigned int uItemType) const;
    // The client ephemeron of a dropped item, type 0 (default:
    // ZT_ClientEntity_Ephemeron::Create, which may refuse it).
    virtual void CreateEphemeron(ZT_ItemType const& rxType, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                 Tolva_Vector_3 const& rxVelocity, Tolva_Vector_3 const& rxSpin, unsigned int uTiedGuid) const;
    // A removal's sound event (default: the event, when it exists, played
    // at the owner's place with the owner as its owner).
    virtual void PlaySound(ZT_Inventory const& rxInventory, unsigned int uEvent) const;
    // A client's exhausted item leaves the owner's body (default: an item
    // in hand's percept stows its model hidden; other items show none).
    virtual void HideAttachment(ZT_Inventory& rxInventory, ZT_Inventory_Item& rxItem) const;
    // The server owner's equipment (nobody for a client owner).
    virtual void NotifyEquipmentOfDeletion(ZT_Inventory& rxInventory, ZT_Inventory_Item& rxItem) const;
    // The owner server actor's player slot (from its player info; false for
    // an AI or without one), head or body skin, skin seed, player-info guid
    // and blueprint; 0 or null when the owner is not a server actor.
    virtual bool GetPlayerSlotOfOwner(ZT_Inventory const&, int&) const;
    virtual unsigned int GetOwnerSkinID(ZT_Inventory const&, TAMBER_SKIN_SLOT) const;
    virtual unsigned int GetOwnerSkinSeed(ZT_Inventory const&) const;
    virtual unsigned int GetPlayerInfoGuid(ZT_Inventory const&) const;
    virtual Tolva_Blueprint const* GetOwnerBlueprint(ZT_Inventory const&) const;
    // The machine the server owner plays on: its player's, or the server's
    // own (0) for an AI or a player no machine hosts.
    virtual int GetOwnerMachine(ZT_Inventory const&) const;
};

// What a substituted type asks of an inventory's owner.
class ZT_SubstitutionContext_Inventory final : public ZT_SubstitutionContext
{
public:
    explicit ZT_SubstitutionContext_Inventory(ZT_Inventory const& rxInventory) : m_rxInventory(rxInventory) {}
    unsigned int GetUniqueItemType(ZT_EINVENTORYSLOT eSlot) const override;
    unsigned int GetOwnerSkinSeed() const override;
    unsigned int GetOwnerSkinID(TAMBER_SKIN_SLOT eSlot) const override;
    Tolva_Blueprint const* GetOwnerBlueprint() const override;
    bool IsPlayer() const override;
    unsigned int GetOwnerGUID() const override;
    unsigned int GetPlayerInfoGuid() const override;

private:
    ZT_Inventory const& m_rxInventory;
};

class ZT_Inventory
{
public:
    static constexpr unsigned int kuWriteVersion = 8;
    static constexpr unsigned int kuNumUniqueSlots = 7;
    static constexpr unsigned int kuMaxGeneralSlots = 12;
    static constexpr unsigned int kuMaxResolutions = 15;
    static constexpr unsigned int kuInfiniteQuantity = 999;
    static constexpr unsigned int kuRemoveAll = 65535;
    static constexpr unsigned int kuGeneralSlot = 8;
    static constexpr unsigned int kuEmptyHands = 0xC15510B7u;
    static constexpr unsigned int kuBinoculars = 0x9656E430u;
    static constexpr unsigned int kuRocks = 0x067A6DAEu;
    // The tumble of an item dropped as an ephemeron, radians a second.
    static constexpr float kfDropSpin = 1.0f;
    static constexpr unsigned int kuDrilling = 0x5534E643u;
    static constexpr unsigned int kuBonusAmmoBase = 0x05DC9875u;
    static constexpr unsigned int kuBonusAmmoExtra = 10;
    static constexpr unsigned int kuPlayerSlotAtStart = 2;
    static constexpr unsigned int kuUnownedGuid = 101970;
    static constexpr unsigned int kuOffsetBuckets = 8;
    enum Flag : unsigned char
    {
        FLAG_MASTER = 0x01,
        FLAG_SERVER = 0x02,
        FLAG_PLAYER_OWNED = 0x04,
        FLAG_INITIALISED = 0x08,
        FLAG_UPDATED = 0x10,
    };

    // One entry of the list: the owned item, and the item as its kind
    // (null when the type's metatype is another).
    struct InventoryEntry
    {
        std::unique_ptr<ZT_Inventory_Item> m_pxItem;
        ZT_Inventory_Item* ActiveItem() const { return OfMetaType(1); }
        ZT_Inventory_Item* AmmoItem() const { return OfMetaType(2); }
        ZT_Inventory_Item* ClothingItem() const { return OfMetaType(4); }
        ZT_Inventory_Item* OfMetaType(unsigned int uMetaType) const;
    };

    ZT_Inventory(ZT_ClientEntity_PhysicalObject& rxOwner, bool bMaster);
    ZT_Inventory(ZT_ServerEntity_PhysicalObject& rxOwner, bool bMaster, bool bPlayerOwned);
    ZT_Inventory(ZT_Inventory const&) = delete;
    ZT_Inventory& operator=(ZT_Inventory const&) = delete;
    ~ZT_Inventory();

    // Installs what the unbuilt systems answer (null: the neutral defaults).
    static void SetNeighbours(ZT_Inventory_Neighbours const* pxNeighbours);
    static ZT_Inventory_Neighbours const& Neighbours();

    void Reset();
    void StopAllEffects();
    void Initialise(ZT_Loadout const* pxLoadout, float fQuantityScale);
    void InitialisePlayer(ZT_PlayerLoadout const* pxLoadout, float fAmmoMultiplier, float fQuantityScale,
                          unsigned char ucCapacityBonus);
    bool Initialise(bool bFresh);
    void Update() { m_ucFlags |= FLAG_UPDATED; }
    void Render() const;
    unsigned int GetItemCount() const { return static_cast<unsigned int>(m_xEntries.size()); }
    void AddConsoleCmdsAndVars() {}
    // The analytics record is not built yet: nothing is recorded.
    // The weapons of unique slots 0 to 2 for an analytics report: each
    // one's name, its ammunition type's, and the ammunition held plus
    // loaded (with an alternate ammunition type, that type's name before
    // them and its held quantity after). ZT_Inventory_Recon.cpp.
    void RecordReconData(Tolva_Recon_Report& rxReport) const;

    // Messages (ZT_Inventory_Messages.cpp; payloads little-endian):
    //   add item 0x80AB (40 bytes): u32 user value, u32 type, u32 quantity
    //     (low 16 bits read), i32 drop type, 32: u32 extra value;
    //   remove item 0x80A9 (40): as add up to 16, then 3 floats direction,
    //     float speed, 36: u8 keep entry;
    //   quantity sync 0x8163 (40): as remove, 32: u32 extra value; the
    //     quantity is the type's new total;
    //   change item 0x8156, also 0x8082 (12): u32 extra value, u32 old base
    //     type, u32 new type.
    // Sent guaranteed to the client entity (first word 2) from a server
    // side, to the owner's guid from a client side; the second word is the
    // owner's guid. A server side takes them only from its owner's own side
    // (the second word is the owner or the owner's player info). A payload
    // shorter than its layout, a drop type past 2, a non-finite direction
    // or speed, or a sender that is not the owner is refused with a console
    // line and changes nothing.
    static constexpr unsigned short kusMsgAddItem = 0x80AB;
    static constexpr unsigned short kusMsgRemoveItem = 0x80A9;
    static constexpr unsigned short kusMsgChangeItem = 0x8156;
    static constexpr unsigned short kusMsgChangeItemAlias = 0x8082;
    static constexpr unsigned short kusMsgSyncQuantity = 0x8163;
    static constexpr unsigned int kuItemMessageBytes = 40;
    static constexpr unsigned int kuChangeMessageBytes = 12;
    // True for the four identifiers (and the alias), refused or not.
    bool HandleMessage(Tolva_Message const* pxMessage);
    // The client and server forms: a server side acts at once, a client
    // side asks the server (the add lowered to what may be added unless
    // bIgnoreLimit, the remove to what is held). Answer the quantity acted
    // on or asked for.
    unsigned int AddItem(unsigned int uType, unsigned int uQuantity, bool bReplaceUnique, ZT_EINVENTORY_DROPTYPE eDrop,
                         unsigned int uUserValue, unsigned int uExtraValue, bool bIgnoreLimit, bool bSend, float fQuantityScale);
    unsigned int RemoveItem(bool bKeepEntry, unsigned int uType, unsigned int uQuantity, ZT_EINVENTORY_DROPTYPE eDrop,
                            unsigned int uUserValue, unsigned int uExtraValue, Tolva_Vector_3 const& xDirection, float fSpeed,
                            bool bPlaySound, bool bSend);
    void ChangeItem(unsigned int uOldBaseType, unsigned int uNewType, unsigned int uExtraValue);
    // A client's drop of a carried item as an ephemeron (nothing on the
    // server or without the item's type): from a clothing item's marker,
    // riding on its wearer; from an active item's right-hand marker when
    // out, else its stowed marker, free; else from the owner's place. It is
    // thrown along the direction at the speed, tumbling at fSpin radians a
    // second about direction x up (none for a vertical direction).
    void DropEphemeron(ZT_Inventory_Item const* pxItem, Tolva_Vector_3 const& rxDirection, float fSpeed, float fSpin) const;
    // The server's drop of a carried item as a pickup (ZT_Inventory_Pickups.cpp;
    // nothing on a client or for an item held in the off hand): an active
    // item's pickup blueprint ("Inventory.Pickup"; other items have none, so
    // no pickup is made) at its right-hand marker on the owner when out,
    // else its stowed marker, else the owner's place; thrown along the
    // direction at the speed, spinning about it at fSpin; team 2, kept
    // physics, the player-owned item's type. The type form takes that
    // type's entry.
    void DropPickup(ZT_Inventory_Item const* pxItem, unsigned int uQuantity, unsigned int uAmmoType, Tolva_Vector_3 const& rxDirection,
                    float fSpeed, float fSpin) const;
    void DropPickup(unsigned int uType, unsigned int uQuantity, unsigned int uAmmoType, Tolva_Vector_3 const& rxDirection, float fSpeed,
                    float fSpin) const;
    // Switches the entry of the old base type to the new type of the same
    // base (a server side tells its clients). True when it switched.
    bool DoChangeItem(unsigned int uOldBaseType, unsigned int uNewType, unsigned int uExtraValue);
    // Brings the type's held quantity to uQuantity; the change (negative
    // for a removal).
    int DoChangeItemQuantity(bool bKeepEntry, unsigned int uType, unsigned int uQuantity, ZT_EINVENTORY_DROPTYPE eDrop,
                             unsigned int uUserValue, unsigned int uExtraValue, Tolva_Vector_3 const& xDirection, float fSpeed,
                             bool bSend);
    void SendAddItemMessage(unsigned int uType, unsigned int uQuantity, ZT_EINVENTORY_DROPTYPE eDrop, unsigned int uUserValue,
                            unsigned int uExtraValue) const;
    void SendRemoveItemMessage(bool bKeepEntry, unsigned int uType, unsigned int uQuantity, ZT_EINVENTORY_DROPTYPE eDrop,
                               unsigned int uUserValue, Tolva_Vector_3 const& xDirection, float fSpeed) const;
    void SendChangeItemMessage(unsigned int uOldBaseType, unsigned int uNewType, unsigned int uExtraValue) const;
    void SendSyncQuantityMessage(bool bKeepEntry, unsigned int uType, unsigned int uQuantity, ZT_EINVENTORY_DROPTYPE eDrop,
                                 unsigned int uUserValue, unsigned int uExtraValue, Tolva_Vector_3 const& xDirection,
                                 float fSpeed) const;
    // Addresses and sends the message (destroyed when not initialised).
    void SendMessage(Tolva_Message* pxMessage) const;

    // Damage to what is carried. Explosive (area) damage reaches every
    // entry, without blasts, at its distance from the hit; a destroyed entry
    // of an inventory that is not a player's is removed (its type's
    // destroyed drop, along the direction from the hit, at the request's
    // impulse) and the answer is true. Otherwise a hit on one item (the
    // request's attachment names its type) damages it with its blast; a
    // clothing item that leaves an ephemeron counts only when its marker
    // faces the hit (first axis . direction > -0.175). Answers whether the
    // item was destroyed (removed with its sound).
    bool TakeDamage(ZT_EntityDamage_RequestVictim const& rxRequest, ZT_ComputeDamageResults const& rxResults);

    // Records (see the file comment). Reads answer false for a refused record.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    void PackToClientCreateStream(Tolva_BitPacker& rxPacker) const;
    bool UnpackFromClientCreateStream(Tolva_BitUnpacker& rxUnpacker);

    unsigned int DoAddItem(unsigned int uType, unsigned int uQuantity, bool bReplaceUnique, ZT_EINVENTORY_DROPTYPE eDrop,
                           unsigned int uUserValue, unsigned int uExtraValue, bool bIgnoreOffsets, float fQuantityScale,
                           bool bSend);
    unsigned int DoRemoveItem(bool bKeepEntry, unsigned int uType, unsigned int uQuantity, ZT_EINVENTORY_DROPTYPE eDrop,
                              unsigned int uUserValue, unsigned int uExtraValue, Tolva_Vector_3 const& xDirection,
                              float fSpeed, bool bPlaySound, bool bSend);
    void SetQuantity(unsigned int uType, unsigned int uQuantity, bool, ZT_EINVENTORY_DROPTYPE eDrop, unsigned int uUserValue);
    void AssignItemToUniqueSlot(unsigned int uType, ZT_EINVENTORYSLOT eSlot);
    void AssignItemToGeneralSlot(unsigned int uType, unsigned int uIndex);
    void SetEffectiveMaxQuantityOffset(unsigned int uType, int iOffset);
    int GetEffectiveMaxQuantityOffset(unsigned int uType) const;
    void ClearEffectiveMaxQuantityOffset() { m_xOffsets.Clear(); }
    void UpdateEffectiveMaxQuantityOffset();
    void DeleteItemIfExhausted(unsigned int uType);
    void HideDeletedItemAttachment(InventoryEntry& rxEntry);
    void NotifyEquipmentOfDeletion(ZT_Inventory_Item* pxItem);

    // Entries and types.
    InventoryEntry const* FindItemEntry(unsigned int uType, signed char* pcIndex = nullptr) const;
    InventoryEntry const* FindItemEntry(ZT_EITEMCATEGORY eCategory, signed char* pcIndex = nullptr) const;
    InventoryEntry const* FindBaseItemEntry(unsigned int uBaseType, signed char* pcIndex = nullptr) const;
    ZT_Inventory_Item* GetItem(unsigned int uType) const;
    ZT_Inventory_Item* GetActiveItem(unsigned int uType, bool bOnlyWhenHeld) const;
    ZT_Inventory_Item* GetAmmoItem(unsigned int uType) const;
    ZT_Inventory_Item* GetClothingItem(unsigned int uType) const;
    ZT_ItemType const* GetItemType(unsigned int uType) const;

    // Quantities and limits.
    bool HasItem(unsigned int uType) const;
    unsigned int GetItemQuantity(unsigned int uType) const;
    bool HasInfiniteQuantity(unsigned int uType) const;
    unsigned int GetAdjustedMaxQuantity(ZT_ItemType const* pxType) const;
    unsigned int GetItemMaxQuantity(unsigned int uType) const;
    unsigned int GetItemMaxAddableQuantity(unsigned int uType) const;
    bool CanCollect(unsigned int uType) const;
    float GetItemHealth(unsigned int uType) const;

    // Categories, slots.
    bool HasItemOfCategory(ZT_EITEMCATEGORY eCategory) const;
    unsigned int GetItemHashOfCategory(ZT_EITEMCATEGORY eCategory) const;
    ZT_ItemType const* GetItemTypeOfCategory(ZT_EITEMCATEGORY eCategory) const;
    bool HasUniqueItem(ZT_EINVENTORYSLOT eSlot) const { return UniqueEntry(eSlot) != nullptr; }
    unsigned int GetUniqueItemHash(ZT_EINVENTORYSLOT eSlot) const;
    ZT_ItemType const* GetUniqueItemType(ZT_EINVENTORYSLOT eSlot) const;
    unsigned int GetUniqueItemQuantity(ZT_EINVENTORYSLOT eSlot) const;
    bool HasGeneralItem(unsigned int uIndex) const { return GeneralEntry(uIndex) != nullptr; }
    unsigned int GetGeneralItemHash(unsigned int uIndex) const;
    ZT_ItemType const* GetGeneralItemType(unsigned int uIndex) const;
    unsigned int GetGeneralItemQuantity(unsigned int uIndex) const;
    unsigned int GetGeneralSlotCount() const { return m_ucGeneralCount; }

    // Firearms in unique slots.
    unsigned int GetAmmoItemHash(ZT_EINVENTORYSLOT eSlot) const;
    ZT_ItemType const* GetAmmoItemType(ZT_EINVENTORYSLOT eSlot) const;
    unsigned int GetAlternateAmmoItemHash(ZT_EINVENTORYSLOT eSlot) const;
    unsigned int GetAmmoQuantityForSlot(ZT_EINVENTORYSLOT eSlot) const;
    unsigned int GetItemMagazineQuantity(ZT_EINVENTORYSLOT eSlot, unsigned int uMagazine) const;
    unsigned int GetAmmoQuantityForItem(unsigned int uType) const;
    bool HasAnyWeapon() const;

    unsigned int GetNextActiveItemHash(unsigned int uCurrent, bool bBackwards, bool bIncludeOnHand, bool bIncludeOffHand) const;
    unsigned int NumUsageModes(unsigned int uType) const;
    bool NextUsageMode(unsigned int uType, bool bFirst, bool bSecond);
    unsigned int EffectiveTypeID(unsigned int uType) const;
    bool IsAmmoTypeUsed(unsigned int) const { return false; }

    // The owner.
    unsigned int GetOwnerSkinID(TAMBER_SKIN_SLOT eSlot) const;
    unsigned int GetPlayerInfoGuid() const;
    // The machine the owner plays on (ZT_Inventory_Neighbours); a client
    // form answers 0.
    int GetOwnerMachine() const;
    // False, with a console line, when this is the server form and the
    // message is one only the owner's machine may send but came from
    // another machine.
    bool AcceptsFromMachine(Tolva_Message const* pxMessage) const;
    unsigned int GetOwnerSkinSeed() const;
    Tolva_Blueprint const* GetOwnerBlueprint() const;
    void GetOwnerPosition(Tolva_Vector_3& rxOut) const;
    Tolva_Entity* GetOwner() const;
    ZT_ServerEntity_PhysicalObject* GetServerOwner() const { return m_pxServerOwner; }
    ZT_ClientEntity_PhysicalObject* GetClientOwner() const { return m_pxClientOwner; }
    unsigned int GetOwnerGuid() const { return m_uOwnerGuid; }

    int GetPlayerSlot() const { return m_iPlayerSlot; }
    float GetAmmoCapacityMultiplier() const { return m_fAmmoMultiplier; }
    unsigned char GetCapacityBonus() const { return m_ucCapacityBonus; }
    unsigned char GetFlags() const { return m_ucFlags; }
    bool HasFlag(Flag eFlag) const { return (m_ucFlags & eFlag) != 0; }
    // The raw slot byte (-1 empty; may name no entry).
    signed char GetUniqueSlotIndex(unsigned int uSlot) const { return uSlot < kuNumUniqueSlots ? m_acUnique[uSlot] : -1; }
    signed char GetGeneralSlotIndex(unsigned int uIndex) const { return uIndex < kuMaxGeneralSlots ? m_acGeneral[uIndex] : -1; }
    InventoryEntry const& GetEntry(unsigned int uIndex) const { return m_xEntries[uIndex]; }

private:
    struct Staged;
    struct AddPlan;
    ZT_Inventory(Tolva_Entity* pxOwner, unsigned int uGuid, unsigned char ucFlags);
    InventoryEntry const* UniqueEntry(unsigned int uSlot) const;
    InventoryEntry const* GeneralEntry(unsigned int uIndex) const;
    InventoryEntry const* EntryAt(int iIndex) const;
    ZT_Inventory_Item* FirearmInSlot(unsigned int uSlot) const;
    unsigned int HeldQuantity(ZT_Inventory_Item const& rxItem) const;
    unsigned int CarryLimit(ZT_ItemType const& rxType, bool bIgnoreOffsets) const;
    bool ResolveType(AddPlan& rxPlan, ZT_EINVENTORY_DROPTYPE eDrop, float fQuantityScale);
    bool PassesFilters(ZT_ItemType const& rxType, unsigned int uQuantity) const;
    unsigned int TopUp(ZT_Inventory_Item& rxItem, unsigned int uLimit, unsigned int uQuantity);
    unsigned int AddNewEntry(AddPlan const& rxPlan, unsigned int uLimit);
    void SendSync(unsigned int uType, unsigned int uQuantity, bool bSend) const;
    void RemoveEntryAt(unsigned int uIndex);
    void RemoveFirstMagazines();
    void AddLoadoutEntries(ZT_Loadout const& rxLoadout, float fQuantityScale);
    bool ReadRecord(Tolva_RecordReader& rxIn, Staged& rxStaged);
    bool ReadEntries(Tolva_RecordReader& rxIn, Staged& rxStaged);
    bool IsFromOwnSide(Tolva_Message const* pxMessage) const;
    bool HandleItemMessage(Tolva_Message const* pxMessage);
    bool HandleChangeMessage(Tolva_Message const* pxMessage);
    bool UnpackEntries(Tolva_BitUnpacker& rxUnpacker, Staged& rxStaged);
    void TakeStaged(Staged& rxStaged);

    unsigned int m_uOwnerGuid;
    int m_iPlayerSlot = kuPlayerSlotAtStart;
    ZT_ServerEntity_PhysicalObject* m_pxServerOwner = nullptr;
    ZT_ClientEntity_PhysicalObject* m_pxClientOwner = nullptr;
    signed char m_acUnique[kuNumUniqueSlots];
    signed char m_acGeneral[kuMaxGeneralSlots];
    unsigned char m_ucGeneralCount = 0;
    std::vector<InventoryEntry> m_xEntries;
    float m_fAmmoMultiplier = 1.0f;
    unsigned char m_ucCapacityBonus = 0;
    Tolva_Collection_HashTable<unsigned int, int> m_xOffsets{kuOffsetBuckets};
    unsigned char m_ucFlags;
};
