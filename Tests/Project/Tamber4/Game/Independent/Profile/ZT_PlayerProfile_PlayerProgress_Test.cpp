#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventAttributeData.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_Items.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_PlayerProgress.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zt_playerprofile_playerprogress_test
{
class EventNeighbours : public ZT_PlayerProfile_Neighbours
{
public:
    struct Event
    {
        unsigned int uEvent;
        std::vector<Attribute> xAttributes;
    };
    void RaiseStatisticsEvent(unsigned int uEvent, Attribute const* axAttributes, unsigned int uCount) override
    {
        m_xEvents.push_back(Event{uEvent, std::vector<Attribute>(axAttributes, axAttributes + uCount)});
    }
    bool GetItemSlotAndCategory(unsigned int uItem, unsigned int& ruSlot, unsigned int& ruCategory) override
    {
        if (uItem != 0x100u && uItem != 0x200u)
            return false;
        ruSlot = uItem == 0x100u ? 1 : 5;
        ruCategory = 2;
        return true;
    }
    std::vector<Event> m_xEvents;
};

class ZT_PlayerProfile_PlayerProgress_Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZT_PlayerProfile_Neighbours::Set(&m_xNeighbours);
        m_xProgress.AddAvailableItem(0x100u);
        m_xProgress.AddAvailableItem(0x200u);
    }
    void TearDown() override
    {
        ZT_PlayerProfile_Neighbours::Set(nullptr);
        Tolva_Blueprint_System::Reset();
    }

    EventNeighbours m_xNeighbours;
    ZT_PlayerProfile_PlayerProgress m_xProgress;
};

// Setting exactly the unlocked bit raises event 106 with the item, its slot
// when below 3 and its category; other bits raise nothing; the new-flag of
// each bit is the bit << 16; unknown items answer false and are left alone.
TEST_F(ZT_PlayerProfile_PlayerProgress_Test, UpdateItemStatus)
{
    struct Case
    {
        unsigned int uItem;
        unsigned int uBits;
        bool bResult;
        unsigned int uStatus; // after the update
        unsigned int uAttributes; // 0: no event
    };
    Case const axCases[] = {
        {0x100u, 0x1u, true, 0x00010001u, 3},      // slot 1 and category
        {0x100u, 0x2u, true, 0x00030003u, 0},      // upgrade 0 on top of the unlock
        {0x200u, 0x1u, true, 0x00010001u, 2},      // slot 5: category only
        {0x200u, 0x101u, true, 0x01010101u, 0},    // unlock with a skin: not exactly 1
        {0x300u, 0x1u, false, 0xDEADu, 0},         // unknown
    };
    for (Case const& rxCase : axCases)
    {
        m_xNeighbours.m_xEvents.clear();
        EXPECT_EQ(m_xProgress.UpdateItemStatus(rxCase.uItem, rxCase.uBits, true), rxCase.bResult) << std::hex << rxCase.uItem;
        unsigned int uStatus = 0xDEADu;
        m_xProgress.GetItemStatus(rxCase.uItem, uStatus);
        EXPECT_EQ(uStatus, rxCase.uStatus) << std::hex << rxCase.uItem << " " << rxCase.uBits;
        ASSERT_EQ(m_xNeighbours.m_xEvents.size(), rxCase.uAttributes ? 1u : 0u);
        if (rxCase.uAttributes)
        {
            EXPECT_EQ(m_xNeighbours.m_xEvents[0].uEvent, 106u);
            ASSERT_EQ(m_xNeighbours.m_xEvents[0].xAttributes.size(), rxCase.uAttributes);
            EXPECT_EQ(m_xNeighbours.m_xEvents[0].xAttributes[0].m_uID, 2u);
            EXPECT_EQ(m_xNeighbours.m_xEvents[0].xAttributes[0].m_uValue, rxCase.uItem);
            EXPECT_EQ(m_xNeighbours.m_xEvents[0].xAttributes.back().m_uID, 3u);
        }
        // The upgrade case builds on the unlock before it.
        if (rxCase.uBits != 0x1u || rxCase.uItem != 0x100u)
            m_xProgress.SetLocalToDefaults();
    }
    EXPECT_FALSE(m_xProgress.IsItemUnlocked(0x300u));
    EXPECT_FALSE(m_xProgress.IsItemAvailable(0x300u));
}

// Clearing takes the bits with their new-flags; the clear-new calls take
// only flags.
TEST_F(ZT_PlayerProfile_PlayerProgress_Test, NewFlags)
{
    m_xProgress.UpdateItemStatus(0x100u, 0x1u | 0x4u | 0x200u, true);
    unsigned int uStatus = 0;
    ASSERT_TRUE(m_xProgress.GetItemStatus(0x100u, uStatus));
    EXPECT_EQ(uStatus, 0x02050205u);
    EXPECT_TRUE(m_xProgress.IsAnyItemNew() && m_xProgress.IsAnyItemUpgradeNew() && m_xProgress.IsAnyItemSkinNew());
    m_xProgress.ClearNewUnlockStatus(0x100u);
    m_xProgress.ClearNewUpgradeStatus(0x100u, 0x20000u << 1);
    m_xProgress.ClearNewSkinStatus(0x100u, 0x1000000u << 1);
    m_xProgress.GetItemStatus(0x100u, uStatus);
    EXPECT_EQ(uStatus, 0x00000205u);
    EXPECT_TRUE(m_xProgress.IsItemUnlocked(0x100u));
    m_xProgress.UpdateItemStatus(0x100u, 0x4u, false);
    m_xProgress.GetItemStatus(0x100u, uStatus);
    EXPECT_EQ(uStatus, 0x00000201u);
}

// The upgraded form folds in every part of each set level (not skins, not
// levels whose bit is clear), then the skin.
TEST_F(ZT_PlayerProfile_PlayerProgress_Test, UpgradeHashFoldsSetLevelsAndSkin)
{
    struct Part
    {
        unsigned int uHash;
        int iLevel;
        bool bSkin;
    };
    Part const axParts[] = {{0x1000u, 0, false}, {0x2000u, 0, false}, {0x4000u, 1, false}, {0x8000u, 2, true}};
    unsigned int const uType = ZT_PlayerProfile_PlayerProgress::kuItemType;
    tolva_testblueprints::Add(uType, 0x100u);
    for (Part const& rxPart : axParts)
    {
        Tolva_Blueprint& rxPartBP = tolva_testblueprints::Add(uType, rxPart.uHash, 0x100u);
        tolva_testblueprints::Set(rxPartBP, Tolva_GetHashID("Upgrade.Level"), rxPart.iLevel);
        tolva_testblueprints::Set(rxPartBP, Tolva_GetHashID("Upgrade.IsSkin"), rxPart.bSkin);
    }
    Tolva_Blueprint_System::EstablishAllLinkage(ZT_PlayerProfile_PlayerProgress::kuItemType);

    struct Case
    {
        unsigned int uStatus;
        bool bIgnore;
        unsigned int uExpected;
    };
    Case const axCases[] = {
        {0x1u, false, 0x100u ^ 0x55u},                                 // unlocked only: the skin alone
        {0x3u, false, 0x100u ^ 0x1000u ^ 0x2000u ^ 0x55u},             // level 0: both its parts
        {0x7u, false, 0x100u ^ 0x1000u ^ 0x2000u ^ 0x4000u ^ 0x55u},   // levels 0 and 1
        {0xFu, false, 0x100u ^ 0x1000u ^ 0x2000u ^ 0x4000u ^ 0x55u},   // level 2 is a skin part
        {0x7u, true, 0x100u ^ 0x55u},                                  // upgrades ignored
    };
    for (Case const& rxCase : axCases)
    {
        m_xProgress.SetLocalToDefaults();
        m_xProgress.UpdateItemStatus(0x100u, rxCase.uStatus, true);
        unsigned int uHash = 0x100u;
        m_xProgress.GetUpgradeHash(uHash, 0x55u, rxCase.bIgnore);
        EXPECT_EQ(uHash, rxCase.uExpected) << std::hex << rxCase.uStatus;
    }
}

TEST_F(ZT_PlayerProfile_PlayerProgress_Test, SkinsAndPerks)
{
    m_xProgress.AddUnlockedSkin(0x51u);
    EXPECT_TRUE(m_xProgress.IsSkinUnlocked(0x51u));
    EXPECT_TRUE(m_xProgress.IsSkinNew(0x51u));
    EXPECT_FALSE(m_xProgress.IsAnyCharacterSkinNew()); // no skin blueprint
    m_xProgress.SetSkinOld(0x51u);
    EXPECT_FALSE(m_xProgress.IsSkinNew(0x51u));
    EXPECT_FALSE(m_xProgress.IsSkinUnlocked(0x52u));

    unsigned int const uType = ZT_PlayerProfile_PlayerProgress::kuPerkTableType;
    tolva_testblueprints::Set(tolva_testblueprints::Add(uType, ZT_PlayerProfile_PlayerProgress::kuPerkTable), Tolva_GetHashID("Perk21"), 0x777u);
    tolva_testblueprints::Add(uType, 0x777u);
    Tolva_Blueprint const* pxFound = ZT_PlayerProfile_PlayerProgress::GetCharacterPerkBP(2, 1);
    ASSERT_NE(pxFound, nullptr);
    EXPECT_EQ(pxFound->GetHashID(), 0x777u);
    EXPECT_EQ(ZT_PlayerProfile_PlayerProgress::GetCharacterPerkBP(2, 0), nullptr);
    EXPECT_EQ(ZT_PlayerProfile_PlayerProgress::GetCharacterPerkBP(6, 1), nullptr);
}

// Levels and game modes carry their new marks in the skin set.
TEST_F(ZT_PlayerProfile_PlayerProgress_Test, NewLevelsAndModes)
{
    ZT_Levels_Filter const xCampaign({0xD1u, 0xD2u});
    ZT_Levels::Test_Reset();
    EXPECT_FALSE(m_xProgress.IsAnyLevelNew(16)); // no filter
    ZT_Levels::SetActiveLevelsFilter(16, &xCampaign);
    EXPECT_FALSE(m_xProgress.IsAnyLevelNew(16));
    m_xProgress.AddUnlockedSkin(0xD2u);
    EXPECT_TRUE(m_xProgress.IsLevelNew(0xD2u));
    EXPECT_TRUE(m_xProgress.IsAnyLevelNew(16));
    EXPECT_FALSE(m_xProgress.IsAnyLevelNew(1));
    EXPECT_FALSE(m_xProgress.IsAnyLevelNew(99));
    m_xProgress.SetLevelViewed(0xD2u);
    m_xProgress.SetLevelViewed(0xEEu); // unknown: nothing
    EXPECT_FALSE(m_xProgress.IsLevelNew(0xD2u));
    EXPECT_FALSE(m_xProgress.IsAnyLevelNew(16));
    ZT_Levels::Test_Reset();

    EXPECT_FALSE(m_xProgress.IsAnyGameModeNew());
    unsigned int auModes[17];
    ASSERT_GT(ZT_GameMode_System::GetVisibleGameModes(auModes, 17), 0u);
    unsigned int const uModeHash = ZT_GameMode_System::GetGameModeBPHash(auModes[0]);
    m_xProgress.AddUnlockedSkin(uModeHash);
    EXPECT_TRUE(m_xProgress.IsAnyGameModeNew());
    m_xProgress.SetSkinOld(uModeHash);
    EXPECT_FALSE(m_xProgress.IsAnyGameModeNew());
    EXPECT_FALSE(m_xProgress.IsAnyAlliedCharacterSkinNew());
}

// Stored counts past the section, repeated items and bits the game does not
// define.
TEST_F(ZT_PlayerProfile_PlayerProgress_Test, ReadRefusesBadCounts)
{
    struct Case
    {
        std::vector<unsigned int> xWords; // after the skill byte
        bool bRead;
    };
    Case const axCases[] = {
        {{5, 1, 0x100u, 0x7FFFFFFFu}, true},       // undefined bits dropped
        {{5, 1000, 0x100u}, false},                // items past the section
        {{5, 2, 0x100u, 1, 0x100u, 1}, false},     // the same item twice
        {{5, 0, 0xFFFFFFFFu}, false},              // skins past the section
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        xOut << static_cast<signed char>(3);
        for (size_t u = 0; u < rxCase.xWords.size(); ++u)
        {
            xOut << rxCase.xWords[u];
            // Item entries carry a skin byte after their status.
            if (rxCase.bRead && u == 3)
                xOut << static_cast<unsigned char>(0) << 0u;
        }
        if (rxCase.xWords.size() == 6)
            xOut << static_cast<unsigned char>(0);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
        Tolva_RecordReader xReader(xIn);
        ZT_PlayerProfile_PlayerProgress xRead;
        EXPECT_EQ(xRead.ReadFromRecord(xReader, 1), rxCase.bRead);
        if (rxCase.bRead)
        {
            unsigned int uStatus = 0;
            ASSERT_TRUE(xRead.GetItemStatus(0x100u, uStatus));
            EXPECT_EQ(uStatus, 0x7F1FFF1Fu); // the defined bits and their new-flags
            EXPECT_EQ(xRead.GetCharacterSkillLevel(), 3);
        }
    }
}

TEST_F(ZT_PlayerProfile_PlayerProgress_Test, ARankSkillIsNewWhileAnUnlockedTierOfAPresetHasNoSkill)
{
    // Every preset chooses a skill for tiers 0 to 2; preset 3 leaves tier 4
    // open, preset 1 tier 5.
    ZT_PlayerProfile_Items xItems;
    for (unsigned int uPreset = 0; uPreset < ZT_PlayerProfile_Items::kuNumLoadouts; ++uPreset)
        for (unsigned int uTier = 0; uTier < 6; ++uTier)
            xItems.GetLoadout(uPreset).SetExtraByte(uTier, uTier < 3 ? 1 + uTier % 2 : 2);
    xItems.GetLoadout(3).SetExtraByte(4, 0);
    xItems.GetLoadout(1).SetExtraByte(5, 0);
    ZT_PlayerProfile_Items xNoneChosen;
    struct Case
    {
        signed char cLevel;
        ZT_PlayerProfile_Items const* pxItems;
        bool bNew;
    };
    Case const axCases[] = {
        {-1, &xNoneChosen, false},  // no tier unlocked
        {-2, &xNoneChosen, false},
        {0, &xNoneChosen, true},
        {3, &xItems, false},        // tiers 0 to 3 all chosen
        {4, &xItems, true},         // preset 3's tier 4
        {5, &xItems, true},
        {100, &xItems, true},       // past the last tier: the six count
    };
    for (Case const& rxCase : axCases)
    {
        ZT_PlayerProfile_PlayerProgress xProgress;
        xProgress.SetCharacterSkillLevel(rxCase.cLevel);
        EXPECT_EQ(xProgress.IsAnyRankSkillNew(*rxCase.pxItems), rxCase.bNew) << int(rxCase.cLevel);
    }
    xItems.GetLoadout(3).SetExtraByte(4, 1);
    xItems.GetLoadout(1).SetExtraByte(5, 2);
    ZT_PlayerProfile_PlayerProgress xAll;
    xAll.SetCharacterSkillLevel(100);
    EXPECT_FALSE(xAll.IsAnyRankSkillNew(xItems));
}

// What reaches the statistics store: the event and each attribute's value.
std::vector<std::pair<unsigned int, std::vector<unsigned int>>> g_axStoreEvents;

bool RecordStoreEvent(unsigned int uEvent, Tolva_Value const&, Shared_StatTracker_EventAttributeData const& rxBag)
{
    std::vector<unsigned int> auValues;
    for (unsigned int uID : {2u, 115u, 3u})
    {
        Tolva_Value const* const pxValue = rxBag.GetAttributeData(uID);
        auValues.push_back(pxValue ? pxValue->GetHash() : 0xFFFFFFFFu);
    }
    g_axStoreEvents.emplace_back(uEvent, auValues);
    return false;
}

// The default neighbours take the slot and category from the item store and
// raise the event in the statistics store; an item the store lacks raises
// the item alone.
TEST_F(ZT_PlayerProfile_PlayerProgress_Test, TheDefaultsReachTheItemAndStatisticsStores)
{
    ZT_PlayerProfile_Neighbours::Set(nullptr);
    Tolva_Blueprint& rxItem = tolva_testblueprints::Add(ZT_ItemTypeStore::kuItemBlueprintType, 0x100u);
    tolva_testblueprints::Set(rxItem, ZT_ItemTypeStore::kuPublishedHash, true);
    tolva_testblueprints::Set(rxItem, ZT_ItemType::kuMetaTypeHash, static_cast<int>(ZT_ITEMMETATYPE_PLAIN));
    tolva_testblueprints::Set(rxItem, ZT_ItemType::kuSlotHash, 1);
    tolva_testblueprints::Set(rxItem, ZT_ItemType::kuCategoryHash, 5);
    ZT_ItemTypeStore::InitialiseStatic();
    g_axStoreEvents.clear();
    Shared_StatTracker::SetPreEventCallback(&RecordStoreEvent);
    m_xProgress.UpdateItemStatus(0x100u, 0x1u, true);
    m_xProgress.UpdateItemStatus(0x200u, 0x1u, true);
    Shared_StatTracker::SetPreEventCallback(nullptr);
    ZT_ItemTypeStore::ShutdownStatic();
    ASSERT_EQ(2u, g_axStoreEvents.size());
    EXPECT_EQ(106u, g_axStoreEvents[0].first);
    EXPECT_EQ((std::vector<unsigned int>{0x100u, 1u, 5u}), g_axStoreEvents[0].second);
    EXPECT_EQ((std::vector<unsigned int>{0x200u, 0xFFFFFFFFu, 0xFFFFFFFFu}), g_axStoreEvents[1].second);
}

// The item store's published items join the table at status 0, in no
// particular order; an unpublished blueprint stays out, and an item the
// table knows keeps its status. Without the item blueprint type nothing
// changes.
TEST_F(ZT_PlayerProfile_PlayerProgress_Test, PublishedItemsJoinTheTableAndKnownOnesKeepTheirStatus)
{
    ZT_ItemTypeStore::AddPublishedItemsToProgress(m_xProgress);
    EXPECT_FALSE(m_xProgress.IsItemAvailable(0x300u));
    m_xProgress.UpdateItemStatus(0x100u, 0x3u, true);
    for (unsigned int const uItem : {0x100u, 0x300u, 0x400u})
        tolva_testblueprints::Set(tolva_testblueprints::Add(ZT_ItemTypeStore::kuItemBlueprintType, uItem), ZT_ItemTypeStore::kuPublishedHash,
                                  uItem != 0x400u);
    ZT_ItemTypeStore::AddPublishedItemsToProgress(m_xProgress);
    unsigned int uStatus = 0;
    EXPECT_TRUE(m_xProgress.GetItemStatus(0x300u, uStatus));
    EXPECT_EQ(0u, uStatus);
    EXPECT_FALSE(m_xProgress.IsItemAvailable(0x400u));
    EXPECT_TRUE(m_xProgress.GetItemStatus(0x100u, uStatus));
    EXPECT_EQ(0x30003u, uStatus);
    // Survives the profile's defaults (a new profile) with its entries.
    m_xProgress.SetLocalToDefaults();
    EXPECT_TRUE(m_xProgress.IsItemAvailable(0x300u));
}
} // namespace zt_playerprofile_playerprogress_test
