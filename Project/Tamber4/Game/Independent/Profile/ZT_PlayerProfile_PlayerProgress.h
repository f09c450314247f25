#pragma once
// ZT_PlayerProfile_PlayerProgress: what the player has unlocked: a status
// word per item of the progress table, the unlocked character skins, the
// character skill level and the rank tokens.
//
// An item's status word: bit 0 unlocked, bits 1 to 3 upgrades 0 to 2, bit 4
// the mastery upgrade, bits 8 to 15 skins 0 to 7; each of those bits has a
// "new" flag 16 bits above it, set with the bit and cleared when the player
// has seen it. Items not in the table are unknown: queries answer false and
// changes do nothing. The item store fills the table (AddAvailableItem);
// a loaded profile brings its own entries.
//
// Blueprints: items are blueprints of type 0x1FB572F4; an item's upgrade
// parts are its child blueprints there, each naming its level with the int
// "Upgrade.Level" (0 to 6) and marking a skin with the bool "Upgrade.IsSkin"
// (our names). The perk table is blueprint 0x3BADA0A7 of type 0x3FD463A2; the
// perk of tier t (0 to 5) and skill s (0 to 3) is its hash parameter
// "Perk<t><s>" (our name), naming a blueprint of the same type.
//
// Stored form: the profile's progress section, version 1: i8 skill level,
// u32 rank tokens, u32 n, n x (u32 item, u32 status, u8 selected skin),
// u32 m, m x (u32 skin, bool new). Counts past the section, more than
// kuMaxItems or kuMaxSkins, or an item listed twice refuse the section.
//
// Threads: main thread.
#include <vector>

class Tolva_Blueprint;
class Tolva_Chunk_Stream;
class Tolva_RecordReader;
class ZT_PlayerProfile_Items;

class ZT_PlayerProfile_PlayerProgress
{
public:
    static constexpr unsigned int kuVersion = 1;
    static constexpr unsigned int kuStatusUnlocked = 1u << 0;
    static constexpr unsigned int kuNewShift = 16;
    static constexpr unsigned int kuNewUnlock = kuStatusUnlocked << kuNewShift;
    static constexpr unsigned int kuNewUpgrade0 = 0x20000u;  // << upgrade index
    static constexpr unsigned int kuNewSkin0 = 0x1000000u;   // << skin index
    // Statistics event of a newly unlocked item, and its attributes.
    static constexpr unsigned int kuItemUnlockedEvent = 106;
    static constexpr unsigned int kuAttributeItem = 2;
    static constexpr unsigned int kuAttributeCategory = 3;
    static constexpr unsigned int kuAttributeSlot = 115;
    static constexpr unsigned int kuItemType = 0x1FB572F4u;
    static constexpr unsigned int kuMaxUpgradeLevel = 6;
    static constexpr unsigned int kuPerkTableType = 0x3FD463A2u;
    static constexpr unsigned int kuPerkTable = 0x3BADA0A7u;
    static constexpr unsigned int kuNumPerkTiers = 6;
    static constexpr unsigned int kuNumPerkSkills = 4;
    static constexpr unsigned int kuCharacterSkinType = 0xD26329EFu;
    static constexpr unsigned int kuMaxItems = 4096;
    static constexpr unsigned int kuMaxSkins = 1024;

    ZT_PlayerProfile_PlayerProgress() { SetLocalToDefaults(); }
    bool operator==(ZT_PlayerProfile_PlayerProgress const&) const = default;

    // No skill level, no tokens, every item's status 0 and no skins; the
    // table keeps its items.
    void SetLocalToDefaults();
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool ReadFromRecord(Tolva_RecordReader& rxIn, unsigned int uVersion);

    // A progress-table entry for the item (status 0); nothing when present.
    void AddAvailableItem(unsigned int uItem);
    bool IsItemAvailable(unsigned int uItem) const { return FindItem(uItem) != nullptr; }
    // The status word; false (out untouched) for an unknown item.
    bool GetItemStatus(unsigned int uItem, unsigned int& ruStatus) const;
    // Sets or clears the bits and their new-flags; setting exactly the
    // unlocked bit raises the unlock statistics event. False for unknown items.
    bool UpdateItemStatus(unsigned int uItem, unsigned int uBits, bool bSet);
    bool IsItemUnlocked(unsigned int uItem) const;
    void ClearNewUnlockStatus(unsigned int uItem) { ClearNewFlags(uItem, kuNewUnlock); }
    void ClearNewUpgradeStatus(unsigned int uItem, unsigned int uMask) { ClearNewFlags(uItem, uMask); }
    void ClearNewSkinStatus(unsigned int uItem, unsigned int uMask) { ClearNewFlags(uItem, uMask); }
    bool IsAnyItemNew() const;
    bool IsAnyItemUpgradeNew() const;
    bool IsAnyItemSkinNew() const;
    unsigned char GetSelectedItemSkin(unsigned int uItem) const;
    void SetSelectedItemSkin(unsigned int uItem, unsigned char ucSkin);
    // The item type of the item's upgraded form: unless ignoring upgrades,
    // every part of every upgrade level whose status bit is set, then the
    // skin, folded into the hash by exclusive or.
    void GetUpgradeHash(unsigned int& ruItem, unsigned int uSkin, bool bIgnoreUpgrades) const;

    // Unlocked skins (character skins, and game modes by their blueprint hash).
    void AddUnlockedSkin(unsigned int uSkin);
    bool IsSkinUnlocked(unsigned int uSkin) const;
    bool IsSkinNew(unsigned int uSkin) const;
    void SetSkinOld(unsigned int uSkin);
    // A new skin that has a character-skin blueprint.
    bool IsAnyCharacterSkinNew() const;
    // The allied characters' skins share the unlocked-skin set and its rule.
    bool IsAnyAlliedCharacterSkinNew() const { return IsAnyCharacterSkinNew(); }

    // New marks of levels and game modes live in the same set as the skins,
    // by mission hash and by mode blueprint hash: unknown hashes are not new
    // and marking them viewed does nothing.
    bool IsLevelNew(unsigned int uMission) const { return IsSkinNew(uMission); }
    void SetLevelViewed(unsigned int uMission) { SetSkinOld(uMission); }
    // Any level of the mode's active level filter new (false without one).
    bool IsAnyLevelNew(unsigned int uMode) const;
    // Any selectable game mode new.
    bool IsAnyGameModeNew() const;

    // Whether any of the four loadout presets leaves a tier that the
    // character-skill level unlocks (tiers 0 up to the level; none at -1)
    // without a chosen skill. The presets are the profile's items'.
    bool IsAnyRankSkillNew(ZT_PlayerProfile_Items const& rxItems) const;

    // The perk of a tier and skill; null when there is none.
    static Tolva_Blueprint const* GetCharacterPerkBP(unsigned int uTier, unsigned int uSkill);

    signed char GetCharacterSkillLevel() const { return m_cCharacterSkillLevel; }
    void SetCharacterSkillLevel(signed char cLevel) { m_cCharacterSkillLevel = cLevel; }
    unsigned int GetRankTokens() const { return m_uRankTokens; }
    void SetRankTokens(unsigned int uTokens) { m_uRankTokens = uTokens; }

private:
    struct Item
    {
        unsigned int m_uHash;
        unsigned int m_uStatus;
        unsigned char m_ucSelectedSkin;
        bool operator==(Item const&) const = default;
    };
    struct Skin
    {
        unsigned int m_uHash;
        bool m_bNew;
        bool operator==(Skin const&) const = default;
    };

    Item* FindItem(unsigned int uItem);
    Item const* FindItem(unsigned int uItem) const { return const_cast<ZT_PlayerProfile_PlayerProgress*>(this)->FindItem(uItem); }
    Skin* FindSkin(unsigned int uSkin);
    Skin const* FindSkin(unsigned int uSkin) const { return const_cast<ZT_PlayerProfile_PlayerProgress*>(this)->FindSkin(uSkin); }
    void ClearNewFlags(unsigned int uItem, unsigned int uMask);
    bool IsAnyNew(unsigned int uMask) const;

    signed char m_cCharacterSkillLevel;
    unsigned int m_uRankTokens;
    std::vector<Item> m_xItems;
    std::vector<Skin> m_xSkins;
};
