#pragma once
// ZT_Loadout and ZT_PlayerLoadout: the items an entity starts with.
//
// A loadout names up to five items for the unique inventory slots 0 to 4,
// six general entries with quantities and any number of unslotted entries
// with quantities. A player loadout adds the items of unique slots 5 and 6,
// a skin for each of the three weapon slots and six further bytes that are
// kept and copied with it. Loadouts are built from blueprints of type
// "Loadouts"; the player profile keeps the player's own as player loadouts
// and writes them in their chunk-stream form.
//
// Stored forms (little-endian, unaligned):
//   loadout, version 11: u32 11, u32 hash, 5 x u32 unique items, u32 n,
//     n x (u32 item, u32 quantity). The general entries are not stored.
//     Version 10 stores 4 unique items (slot 4 keeps its value).
//   player loadout, version 16: u32 16, the loadout record, u32 slot 5 item,
//     u32 slot 6 item, 6 x (u32 item, u32 quantity), 3 x (u8 skin, u32 skin
//     hash), u8 count (6) and that many bytes. Versions 9 to 15 are read as
//     their layouts were; other versions are refused.
// A record cut short, or an unslotted count larger than the bytes that are
// left, is refused and the loadout is left as it was.
//
// Threads: one thread at a time per loadout.
#include <memory>
#include <vector>

class Tolva_Blueprint;
class Tolva_Chunk_Stream;
class Tolva_RecordReader;

// Inventory slots: 0 to 2 are the weapon slots, 7 is none; the others name
// equipment slots.
enum ZT_EINVENTORYSLOT : unsigned int
{
    ZT_INVENTORYSLOT_WEAPON_1 = 0,
    ZT_INVENTORYSLOT_WEAPON_2 = 1,
    ZT_INVENTORYSLOT_WEAPON_3 = 2,
    ZT_INVENTORYSLOT_NONE = 7,
};

class ZT_Loadout
{
public:
    static constexpr unsigned int kuWriteVersion = 11;
    static constexpr unsigned int kuNumBaseUniqueSlots = 5;
    static constexpr unsigned int kuNumGeneralEntries = 6;
    // Most unslotted entries a blueprint's list gives.
    static constexpr unsigned int kuMaxBlueprintUnslotted = 100;
    // Blueprint type and parameter name hashes.
    static constexpr unsigned int kuBlueprintType = 0x6E0E1CCBu;       // "Loadouts"
    static constexpr unsigned int kuUniqueSlotHash = 0x1D60254Fu;      // "UniqueSlot"
    static constexpr unsigned int kuGeneralSlotHash = 0x34703EE6u;     // "GeneralSlot"
    static constexpr unsigned int kuGeneralQuantityHash = 0x0C14CB31u; // "GeneralSlotQuantity00"
    static constexpr unsigned int kuUnslottedHash = 0xE812B09Cu;       // "Unslotted"
    static constexpr unsigned int kuUnslottedQuantityHash = 0xEAB51167u; // "UnslottedQuantity00"
    static constexpr unsigned int kuPlayerOnlyHash = 0x7CF8620Du;      // "PlayerOnly"

    struct Entry
    {
        unsigned int m_uType = 0;
        unsigned int m_uQuantity = 0;
        bool operator==(Entry const&) const = default;
    };

    ZT_Loadout() = default;
    explicit ZT_Loadout(Tolva_Blueprint const* pxBlueprint) { InitialiseBaseLoadout(pxBlueprint); }
    ZT_Loadout(ZT_Loadout const& xOther) { CopyBase(xOther); }
    ZT_Loadout& operator=(ZT_Loadout const& xOther)
    {
        if (this != &xOther)
            CopyBase(xOther);
        return *this;
    }
    virtual ~ZT_Loadout() = default;

    virtual void Reset() { ResetBaseLoadout(); }
    virtual void Initialise(Tolva_Blueprint const* pxBlueprint) { InitialiseBaseLoadout(pxBlueprint); }
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    virtual unsigned int GetEntryCount() const;
    virtual bool IsPlayerLoadout() const { return false; }
    // A plain loadout holds slots 0 to 4 (others answer 0, setting them does nothing).
    virtual unsigned int GetUniqueSlotItemHash(ZT_EINVENTORYSLOT eSlot) const;
    virtual void SetUniqueSlotItemHash(ZT_EINVENTORYSLOT eSlot, unsigned int uType);
    // Plain loadouts carry no skins: 0, the hash untouched.
    virtual unsigned char GetWeaponSkin(ZT_EINVENTORYSLOT, unsigned int&) const { return 0; }
    virtual void SetWeaponSkin(ZT_EINVENTORYSLOT, unsigned char, unsigned int) {}

    // The record read on an existing reader (nested records use it).
    bool ReadBaseRecord(Tolva_RecordReader& rxIn);

    void ResetBaseLoadout();
    // Null: ResetBaseLoadout.
    void InitialiseBaseLoadout(Tolva_Blueprint const* pxBlueprint);

    unsigned int GetHashID() const { return m_uHashID; }
    Entry const& GetGeneralEntry(unsigned int uIndex) const { return m_axGeneral[uIndex < kuNumGeneralEntries ? uIndex : 0]; }
    void SetGeneralEntry(unsigned int uIndex, unsigned int uType, unsigned int uQuantity);
    // General entries naming the type (0 for type 0).
    unsigned int GetItemQuantityInLoadout(unsigned int uType) const;

    // Unslotted entries: a list with a fixed room, or none at all.
    bool HasUnslottedList() const { return m_pxUnslotted != nullptr; }
    unsigned int GetUnslottedCount() const { return m_pxUnslotted ? static_cast<unsigned int>(m_pxUnslotted->m_xEntries.size()) : 0; }
    unsigned int GetUnslottedCapacity() const { return m_pxUnslotted ? m_pxUnslotted->m_uCapacity : 0; }
    Entry const* GetUnslottedEntries() const { return m_pxUnslotted ? m_pxUnslotted->m_xEntries.data() : nullptr; }
    // Empties the list and gives it room for uCapacity entries (creating it).
    void InitialiseUnslottedEntries(unsigned int uCapacity);
    // Appends when the list exists and has room; without a list, makes an
    // empty one without room and adds nothing. True when appended.
    bool AddUnslottedID(unsigned int uType, unsigned int uQuantity);

protected:
    void CopyBase(ZT_Loadout const& xOther);

private:
    struct UnslottedList
    {
        unsigned int m_uCapacity = 0;
        std::vector<Entry> m_xEntries;
    };

    unsigned int m_uHashID = 0;
    unsigned int m_auUniqueSlots[kuNumBaseUniqueSlots] = {};
    Entry m_axGeneral[kuNumGeneralEntries] = {};
    std::unique_ptr<UnslottedList> m_pxUnslotted;
};

class ZT_PlayerLoadout : public ZT_Loadout
{
public:
    static constexpr unsigned int kuWriteVersion = 16;
    static constexpr unsigned int kuNumWeaponSkins = 3;
    static constexpr unsigned int kuNumExtraBytes = 6;

    ZT_PlayerLoadout() = default;
    explicit ZT_PlayerLoadout(Tolva_Blueprint const* pxBlueprint) : ZT_Loadout(pxBlueprint) { InitialisePlayerLoadout(pxBlueprint); }
    ZT_PlayerLoadout(ZT_PlayerLoadout const& xOther) : ZT_Loadout(xOther) { CopyPlayer(xOther); }
    ZT_PlayerLoadout& operator=(ZT_PlayerLoadout const& xOther)
    {
        if (this != &xOther)
        {
            CopyBase(xOther);
            CopyPlayer(xOther);
        }
        return *this;
    }

    void Reset() override;
    void Initialise(Tolva_Blueprint const* pxBlueprint) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    bool ReadFromRecord(Tolva_RecordReader& rxIn);
    unsigned int GetEntryCount() const override;
    bool IsPlayerLoadout() const override { return true; }
    unsigned int GetUniqueSlotItemHash(ZT_EINVENTORYSLOT eSlot) const override;
    void SetUniqueSlotItemHash(ZT_EINVENTORYSLOT eSlot, unsigned int uType) override;
    // Weapon slots 0 to 2: the skin hash out and the skin byte; other slots
    // answer 0 and set the hash to 0.
    unsigned char GetWeaponSkin(ZT_EINVENTORYSLOT eSlot, unsigned int& ruSkinHash) const override;
    void SetWeaponSkin(ZT_EINVENTORYSLOT eSlot, unsigned char ucSkin, unsigned int uSkinHash) override;

    unsigned char GetExtraByte(unsigned int uIndex) const { return uIndex < kuNumExtraBytes ? m_aucExtra[uIndex] : 0; }
    void SetExtraByte(unsigned int uIndex, unsigned char ucValue)
    {
        if (uIndex < kuNumExtraBytes)
            m_aucExtra[uIndex] = ucValue;
    }
    // The reticle chosen for the loadout (0: the weapon's own, 1 to 9). Kept
    // and copied with the loadout; its stored form has no room for it yet.
    unsigned char GetReticleIndex() const { return m_ucReticle; }
    void SetReticleIndex(unsigned char ucReticle) { m_ucReticle = ucReticle; }

private:
    bool ReadFields(Tolva_RecordReader& rxIn);
    void InitialisePlayerLoadout(Tolva_Blueprint const* pxBlueprint);
    void CopyPlayer(ZT_PlayerLoadout const& xOther);

    unsigned int m_auPlayerSlots[2] = {};
    unsigned char m_aucSkin[kuNumWeaponSkins] = {};
    unsigned int m_auSkinHash[kuNumWeaponSkins] = {};
    unsigned char m_aucExtra[kuNumExtraBytes] = {};
    unsigned char m_ucReticle = 0;
};
