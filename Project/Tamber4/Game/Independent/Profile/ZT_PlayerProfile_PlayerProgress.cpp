/*
 * Keeps the player's unlocks in two flat lists, a table of items with status words and a set of
 * new-marked hashes, which the methods search linearly by hash. Changes go through the Find
 * helpers, and an item change sets or clears a status bit together with its new-flag 16 bits
 * higher. The "is anything new" queries scan the same lists, with masks for items and with
 * blueprint, level or mode lookups for the shared set. Saving writes counts ahead of entries, and
 * loading parses into temporaries first, so a refused record leaves the current progress as it
 * was.
 */
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_PlayerProgress.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_Items.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_Neighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cstdio>

namespace ZT_PlayerProfile_PlayerProgress_Local
{
namespace
{
// The status bits an item can carry (unlock, upgrades, mastery, skins).
constexpr unsigned int kuStatusBits = 0x0000FF1Fu;
// Bits 17 to 20, the new-flags of status bits 1 to 4, so a new mastery upgrade counts as a new
// upgrade.
constexpr unsigned int kuUpgradeNewFlags = 0x001E0000u;
// Bits 24 to 31, the new-flags of the skin bits 8 to 15.
constexpr unsigned int kuSkinNewFlags = 0xFF000000u;

unsigned int UpgradeLevelHash()
{
    return Tolva_GetHashID("Upgrade.Level");
}

unsigned int UpgradeIsSkinHash()
{
    return Tolva_GetHashID("Upgrade.IsSkin");
}
} // namespace
} // namespace ZT_PlayerProfile_PlayerProgress_Local

void ZT_PlayerProfile_PlayerProgress::SetLocalToDefaults()
{
    m_cCharacterSkillLevel = -1;
    m_uRankTokens = 0;
    // The hashes stay, so items registered through AddAvailableItem need no second registration
    // after a reset.
    for (Item& rxItem : m_xItems)
    {
        rxItem.m_uStatus = 0;
        rxItem.m_ucSelectedSkin = 0;
    }
    m_xSkins.clear();
}

// The pointer leads into the vector's storage, so it must not be held across AddAvailableItem or
// ReadFromRecord, which can grow the vector and move its entries.
ZT_PlayerProfile_PlayerProgress::Item* ZT_PlayerProfile_PlayerProgress::FindItem(unsigned int uItem)
{
    for (Item& rxItem : m_xItems)
        if (rxItem.m_uHash == uItem)
            return &rxItem;
    return nullptr;
}

ZT_PlayerProfile_PlayerProgress::Skin* ZT_PlayerProfile_PlayerProgress::FindSkin(unsigned int uSkin)
{
    for (Skin& rxSkin : m_xSkins)
        if (rxSkin.m_uHash == uSkin)
            return &rxSkin;
    return nullptr;
}

void ZT_PlayerProfile_PlayerProgress::AddAvailableItem(unsigned int uItem)
{
    // A present item keeps its status and skin. With 4096 entries in the table a further item is
    // dropped without a message and stays unknown to every query.
    if (!FindItem(uItem) && m_xItems.size() < kuMaxItems)
        m_xItems.push_back(Item{uItem, 0, 0});
}

bool ZT_PlayerProfile_PlayerProgress::GetItemStatus(unsigned int uItem, unsigned int& ruStatus) const
{
    Item const* pxItem = FindItem(uItem);
    if (!pxItem)
        return false;
    ruStatus = pxItem->m_uStatus;
    return true;
}

bool ZT_PlayerProfile_PlayerProgress::UpdateItemStatus(unsigned int uItem, unsigned int uBits, bool bSet)
{
    Item* pxItem = FindItem(uItem);
    if (!pxItem)
        return false;
    // Only the status half is taken from the caller; the new-flags follow it.
    unsigned int const uStatus = uBits & 0xFFFFu;
    // The shift binds tighter than the or: bits 0x0002 become 0x00020002, upgrade 0 together with
    // its new-flag.
    unsigned int const uWithNew = uStatus | uStatus << kuNewShift;
    if (!bSet)
    {
        // Clearing takes the new-flag along with the bit, so no flag is left for something the
        // player no longer has.
        pxItem->m_uStatus &= ~uWithNew;
        return true;
    }
    pxItem->m_uStatus |= uWithNew;
    // The raw argument is compared, before masking: 0x0001 raises the event, while 0x0003, unlock
    // plus upgrade 0, sets both bits without one.
    if (uBits == kuStatusUnlocked)
    {
        // Three places are enough: the item is present in every event, and slot and category add
        // at most one each.
        ZT_PlayerProfile_Neighbours::Attribute axAttributes[3] = {{kuAttributeItem, uItem}};
        unsigned int uCount = 1;
        unsigned int uSlot = 0, uCategory = 0;
        if (ZT_PlayerProfile_Neighbours::Get().GetItemSlotAndCategory(uItem, uSlot, uCategory))
        {
            // Slots of 3 and above are left out of the event, but the category is still sent.
            // uCount grows with each attribute added, so the category takes index 1 or 2 and no
            // gap arises.
            if (uSlot < 3)
                axAttributes[uCount++] = {kuAttributeSlot, uSlot};
            axAttributes[uCount++] = {kuAttributeCategory, uCategory};
        }
        ZT_PlayerProfile_Neighbours::Get().RaiseStatisticsEvent(kuItemUnlockedEvent, axAttributes, uCount);
    }
    return true;
}

bool ZT_PlayerProfile_PlayerProgress::IsItemUnlocked(unsigned int uItem) const
{
    Item const* pxItem = FindItem(uItem);
    return pxItem && (pxItem->m_uStatus & kuStatusUnlocked);
}

void ZT_PlayerProfile_PlayerProgress::ClearNewFlags(unsigned int uItem, unsigned int uMask)
{
    // The mask is cut to the upper half, so a caller passing 0x00020002 clears the new-flag in bit
    // 17 and the upgrade in bit 1 stays.
    if (Item* pxItem = FindItem(uItem))
        pxItem->m_uStatus &= ~(uMask & 0xFFFF0000u);
}

bool ZT_PlayerProfile_PlayerProgress::IsAnyNew(unsigned int uMask) const
{
    // One matching bit in one item is enough; the mask need not match in full.
    return std::any_of(m_xItems.begin(), m_xItems.end(), [&](Item const& rxItem) { return (rxItem.m_uStatus & uMask) != 0; });
}

bool ZT_PlayerProfile_PlayerProgress::IsAnyItemNew() const
{
    return IsAnyNew(kuNewUnlock);
}

bool ZT_PlayerProfile_PlayerProgress::IsAnyItemUpgradeNew() const
{
    return IsAnyNew(ZT_PlayerProfile_PlayerProgress_Local::kuUpgradeNewFlags);
}

bool ZT_PlayerProfile_PlayerProgress::IsAnyItemSkinNew() const
{
    return IsAnyNew(ZT_PlayerProfile_PlayerProgress_Local::kuSkinNewFlags);
}

unsigned char ZT_PlayerProfile_PlayerProgress::GetSelectedItemSkin(unsigned int uItem) const
{
    Item const* pxItem = FindItem(uItem);
    // An unknown item answers 0, the same as a known item whose selection is 0; IsItemAvailable
    // tells the two apart.
    return pxItem ? pxItem->m_ucSelectedSkin : 0;
}

void ZT_PlayerProfile_PlayerProgress::SetSelectedItemSkin(unsigned int uItem, unsigned char ucSkin)
{
    if (Item* pxItem = FindItem(uItem))
        pxItem->m_ucSelectedSkin = ucSkin;
}

void ZT_PlayerProfile_PlayerProgress::GetUpgradeHash(unsigned int& ruItem, unsigned int uSkin, bool bIgnoreUpgrades) const
{
    using namespace ZT_PlayerProfile_PlayerProgress_Local;
    unsigned int uStatus = 0;
    // The original hash is kept because ruItem changes inside the loop while the child lookups
    // still need the base item.
    unsigned int const uItem = ruItem;
    // The mask 0xFFFE leaves out the unlocked bit: an item that is merely unlocked skips the part
    // search, and so does an unknown one. The skin is folded in at the end in either case.
    if (!bIgnoreUpgrades && GetItemStatus(uItem, uStatus) && (uStatus & 0xFFFEu))
    {
        unsigned int const uParts = Tolva_Blueprint_System::GetNumChildBlueprints(kuItemType, uItem, true);
        for (unsigned int u = 0; u < uParts; ++u)
        {
            Tolva_Blueprint const* pxPart = Tolva_Blueprint_System::GetChildBlueprint(kuItemType, uItem, true, u);
            // Skin parts are passed over here, since the skin comes in through uSkin.
            if (!pxPart || pxPart->GetParameterAsBool(UpgradeIsSkinHash(), false))
                continue;
            // The default of -1 fails the range test below, so a part without a level adds
            // nothing.
            int const iLevel = pxPart->GetParameterAsInt(UpgradeLevelHash(), -1);
            // Level n is tested at bit n + 1, so level 2 looks at bit 3 (0x8). The upper limit
            // matters: level 6 reaches bit 7, and a level 7 would read bit 8, which belongs to the
            // first skin.
            if (iLevel >= 0 && iLevel <= static_cast<int>(kuMaxUpgradeLevel) && (uStatus & (1u << (iLevel + 1))))
                ruItem ^= pxPart->GetHashID();
        }
    }
    // Exclusive or makes the result independent of the order of the parts, and a uSkin of 0
    // changes nothing.
    ruItem ^= uSkin;
}

void ZT_PlayerProfile_PlayerProgress::AddUnlockedSkin(unsigned int uSkin)
{
    // A hash already in the set keeps its new mark as it is, so unlocking again does not turn a
    // viewed entry new.
    if (!FindSkin(uSkin) && m_xSkins.size() < kuMaxSkins)
        m_xSkins.push_back(Skin{uSkin, true});
}

bool ZT_PlayerProfile_PlayerProgress::IsSkinUnlocked(unsigned int uSkin) const
{
    return FindSkin(uSkin) != nullptr;
}

bool ZT_PlayerProfile_PlayerProgress::IsSkinNew(unsigned int uSkin) const
{
    Skin const* pxSkin = FindSkin(uSkin);
    return pxSkin && pxSkin->m_bNew;
}

void ZT_PlayerProfile_PlayerProgress::SetSkinOld(unsigned int uSkin)
{
    if (Skin* pxSkin = FindSkin(uSkin))
        pxSkin->m_bNew = false;
}

bool ZT_PlayerProfile_PlayerProgress::IsAnyCharacterSkinNew() const
{
    return std::any_of(m_xSkins.begin(), m_xSkins.end(), [](Skin const& rxSkin) {
        // The set also holds missions and game modes; the blueprint lookup keeps their new marks
        // from counting as character skins.
        return rxSkin.m_bNew && Tolva_Blueprint_System::GetBlueprintByHashID(kuCharacterSkinType, rxSkin.m_uHash);
    });
}

bool ZT_PlayerProfile_PlayerProgress::IsAnyLevelNew(unsigned int uMode) const
{
    ZT_Levels_Filter const* pxFilter = ZT_Levels::GetActiveLevelsFilter(uMode);
    if (!pxFilter)
        return false;
    // The first new level ends the search. Levels that were not added to the set count as not new.
    for (unsigned int u = 0; u < pxFilter->GetNumLevels(); ++u)
        if (IsLevelNew(pxFilter->GetLevel(u)))
            return true;
    return false;
}

bool ZT_PlayerProfile_PlayerProgress::IsAnyGameModeNew() const
{
    unsigned int auModes[ZT_Levels::kuNumGameModes];
    // The array starts uninitialised, so the loop below stops at the returned count.
    unsigned int const uModes = ZT_GameMode_System::GetVisibleGameModes(auModes, ZT_Levels::kuNumGameModes);
    for (unsigned int u = 0; u < uModes; ++u)
        if (IsSkinNew(ZT_GameMode_System::GetGameModeBPHash(auModes[u])))
            return true;
    return false;
}

bool ZT_PlayerProfile_PlayerProgress::IsAnyRankSkillNew(ZT_PlayerProfile_Items const& rxItems) const
{
    // A preset keeps its skill choice per tier in its six extra bytes (0:
    // none chosen, 1 or 2: the tier's first or second skill).
    int const iUnlockedTiers = std::min<int>(m_cCharacterSkillLevel + 1, static_cast<int>(kuNumPerkTiers));
    for (unsigned int uPreset = 0; uPreset < ZT_PlayerProfile_Items::kuNumLoadouts; ++uPreset)
        for (int iTier = 0; iTier < iUnlockedTiers; ++iTier)
            if (rxItems.GetLoadout(uPreset).GetExtraByte(static_cast<unsigned int>(iTier)) == 0)
                return true;
    return false;
}

Tolva_Blueprint const* ZT_PlayerProfile_PlayerProgress::GetCharacterPerkBP(unsigned int uTier, unsigned int uSkill)
{
    // The limits also keep both numbers to one digit, so each name has a single reading and fits
    // the buffer.
    if (uTier >= kuNumPerkTiers || uSkill >= kuNumPerkSkills)
        return nullptr;
    Tolva_Blueprint const* pxTable = Tolva_Blueprint_System::GetBlueprintByHashID(kuPerkTableType, kuPerkTable);
    if (!pxTable)
        return nullptr;
    char acName[16];
    // Tier 2 and skill 1 give "Perk21", whose hash selects the table parameter that holds the
    // perk's own hash.
    std::snprintf(acName, sizeof acName, "Perk%u%u", uTier, uSkill);
    return Tolva_Blueprint_System::GetBlueprintByHashID(kuPerkTableType, pxTable->GetParameterAsHash(Tolva_GetHashID(acName), 0));
}

void ZT_PlayerProfile_PlayerProgress::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // ReadFromRecord takes the fields in this same order and width. A change to either side needs
    // the other changed too, and a new kuVersion so that older records are not misread.
    rxStream << m_cCharacterSkillLevel << m_uRankTokens << static_cast<unsigned int>(m_xItems.size());
    for (Item const& rxItem : m_xItems)
        rxStream << rxItem.m_uHash << rxItem.m_uStatus << rxItem.m_ucSelectedSkin;
    rxStream << static_cast<unsigned int>(m_xSkins.size());
    for (Skin const& rxSkin : m_xSkins)
        rxStream << rxSkin.m_uHash << rxSkin.m_bNew;
}

bool ZT_PlayerProfile_PlayerProgress::ReadFromRecord(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    if (uVersion != kuVersion)
        return false;
    signed char cLevel = -1;
    unsigned int uTokens = 0, uItems = 0;
    rxIn.Read(cLevel);
    rxIn.Read(uTokens);
    if (!rxIn.Read(uItems))
        return false;
    // The count is checked before it sizes the vector, so a damaged number cannot cause a huge
    // allocation. Each entry takes 9 bytes: 4 for the hash, 4 for the status and 1 for the skin.
    if (uItems > kuMaxItems || !rxIn.HasRoomFor(uItems, 9))
    {
        Tolva_CommandConsole::Printf("Profile: %u progress items do not fit the progress section\n", uItems);
        return false;
    }
    std::vector<Item> xItems(uItems);
    // The filter at the end of each pass turns 0x00030021 into 0x00010001: bit 5 is not a defined
    // status bit, and bit 17 goes because bit 1 is not set.
    for (Item& rxItem : xItems)
    {
        if (!rxIn.Read(rxItem.m_uHash) || !rxIn.Read(rxItem.m_uStatus) || !rxIn.Read(rxItem.m_ucSelectedSkin))
            return false;
        // A status bit the game does not define, or a new-flag without its bit, is kept out.
        rxItem.m_uStatus &= ZT_PlayerProfile_PlayerProgress_Local::kuStatusBits |
                            (rxItem.m_uStatus & ZT_PlayerProfile_PlayerProgress_Local::kuStatusBits) << kuNewShift;
    }
    unsigned int uSkins = 0;
    if (!rxIn.Read(uSkins))
        return false;
    // A skin entry takes 5 bytes, a 4-byte hash and a 1-byte bool.
    if (uSkins > kuMaxSkins || !rxIn.HasRoomFor(uSkins, 5))
    {
        Tolva_CommandConsole::Printf("Profile: %u unlocked skins do not fit the progress section\n", uSkins);
        return false;
    }
    std::vector<Skin> xSkins(uSkins);
    for (Skin& rxSkin : xSkins)
        if (!rxIn.Read(rxSkin.m_uHash) || !rxIn.ReadBool(rxSkin.m_bNew))
            return false;
    // Lookups take the first entry of a hash, so a repeat would be a second,
    // unreachable status: damage.
    std::vector<unsigned int> xHashes;
    xHashes.reserve(xItems.size());
    for (Item const& rxItem : xItems)
        xHashes.push_back(rxItem.m_uHash);
    // Sorting brings equal hashes together, as adjacent_find needs. It works on a copy of the
    // hashes, so the entries keep their stored order.
    std::sort(xHashes.begin(), xHashes.end());
    auto itRepeat = std::adjacent_find(xHashes.begin(), xHashes.end());
    if (itRepeat != xHashes.end())
    {
        Tolva_CommandConsole::Printf("Profile: item 0x%08x is listed twice in the progress section\n", *itRepeat);
        return false;
    }
    // From here on nothing can refuse the record, so the members are changed for the first time.
    m_cCharacterSkillLevel = cLevel;
    m_uRankTokens = uTokens;
    // Items of the table the profile does not mention stay, at status 0.
    for (Item& rxItem : m_xItems)
        rxItem.m_uStatus = rxItem.m_ucSelectedSkin = 0;
    // With A and B in the table and B and C in the record, A ends at status 0, B takes its stored
    // values in place and C is appended. Table order is kept, which matters because operator==
    // compares the lists in order.
    for (Item const& rxItem : xItems)
    {
        // The limit applies to the merged table, so stored items new to it are dropped once it
        // holds 4096 entries.
        if (Item* pxItem = FindItem(rxItem.m_uHash))
            *pxItem = rxItem;
        else if (m_xItems.size() < kuMaxItems)
            m_xItems.push_back(rxItem);
    }
    // Unlike the items, the skins are replaced whole; marks set before the load are gone.
    m_xSkins = std::move(xSkins);
    return true;
}
