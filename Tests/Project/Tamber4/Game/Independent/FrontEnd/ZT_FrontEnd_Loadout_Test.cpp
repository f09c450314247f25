// The loadout page: its lists (sorted, progress-known items only, the
// skipped child), presets and their confirmation, slot stepping, the
// per-item maximum with its character-skill bonus, surplus trimming,
// equipping and unequipping, restrictions, and a command pipe that edits a
// preset through console lines.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeInitialiser.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_CharacterSkillTree.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ShootingRangeSystem.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_Items.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_PlayerProgress.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <map>
#include <vector>
#include <set>
#include <string>

namespace zt_frontend_loadout_test
{
using Loadout = ZT_FrontEnd_Loadout;
using Switch = ZT_FrontEnd_Loadout_Neighbours;
using SkillTree = ZT_FrontEnd_CharacterSkillTree;
namespace bp = tolva_testblueprints;

// Tests the loadout page through its static functions and its console lines, with LoadoutFake
// answering for the rest of the game. The fixture fills the blueprint system with two item
// categories, installs the fake and registers the commands. A test then sets presets, progress or
// the fake's fields, mostly calls OnInit to build the lists and OnUpdate to follow a changed
// selection, and reads the outcome from Loadout, a preset or the fake's logs. Console lines go
// through Run, which returns what they printed. The page, the console and the blueprints are
// static, so the order in SetUp and TearDown matters.
constexpr unsigned int kuRifleA = 0x1001;
constexpr unsigned int kuRifleB = 0x1002;
constexpr unsigned int kuRifleUnknown = 0x1003;
constexpr unsigned int kuGrenade = 0x2001;
constexpr unsigned int kuMedkit = 0x2002;
constexpr unsigned int kuPerkType = 0x5000;

// Answers the page's questions from public fields that tests set directly, and logs the page's
// requests in vectors or last-value fields that tests read afterwards. Nothing clears the logs
// between the cases of one test, so a loop over cases has to do that itself.
class LoadoutFake : public ZT_FrontEnd_Loadout_Neighbours
{
public:
    LoadoutFake()
    {
        // kuRifleUnknown is left out: its blueprint sits in the rifle category, but the progress
        // does not know it, so the lists must drop it.
        for (unsigned int const uItem : {kuRifleA, kuRifleB, kuGrenade, kuMedkit})
            m_xProgress.AddAvailableItem(uItem);
    }
    ZT_PlayerProfile_Items& GetProfileItems() override { return m_xItems; }
    ZT_PlayerProfile_PlayerProgress& GetProgress() override { return m_xProgress; }
    // The key is tier * 16 + skill, the same as in AddPerk: tier 2, skill 1 is 33. The skill must
    // stay below 16 or it would run into the next tier. A perk that was not added gives null.
    Tolva_Blueprint const* GetCharacterPerkBP(unsigned int uTier, unsigned int uSkill) const override
    {
        return Tolva_Blueprint_System::GetBlueprintByHashID(kuPerkType, uTier * 16 + uSkill);
    }
    unsigned int GetDifficultyHash() const override { return m_uDifficulty; }
    int GetBackToMenu() const override { return m_iBackToMenu; }
    unsigned int GetItemCategory(unsigned int uItem) const override
    {
        auto const it = m_xCategory.find(uItem);
        return it == m_xCategory.end() ? 0u : it->second;
    }
    wchar_t const* GetMenuText(unsigned int) const override { return m_wszText; }
    // m_xOff holds the switches that are off, so an empty set means that nothing is restricted.
    bool IsServerSwitchOn(ESwitch eSwitch) const override { return m_xOff.count(eSwitch) == 0; }
    // The role is written even when the answer is false, so the page has to go by the return value
    // and not by the role.
    bool GetOverwatchRole(unsigned char& rucRole) const override
    {
        rucRole = m_ucRole;
        return m_bOverwatchLobby;
    }
    // Stores the callback instead of calling it. A test can so change the balance while the prompt
    // counts as open and then confirm by calling m_pfnConfirm itself.
    void OpenPurchasePrompt(void (*pfnOnConfirm)(), unsigned int uTextHash) override
    {
        m_pfnConfirm = pfnOnConfirm;
        m_uPromptText = uTextHash;
    }
    bool SelectPresetInListBox(unsigned int) override { return m_bPresetListBox; }
    bool SelectPageButton(unsigned int uPage, unsigned int uButton) override
    {
        m_xPageButtons.emplace_back(uPage, uButton);
        return true;
    }
    bool IsShootingRangeLoadoutOpen() const override { return m_bRange; }
    void UpdatePlayerWeaponUpgradeInfo(unsigned int uItem) override { m_xUpgradeInfoUpdates.push_back(uItem); }
    bool m_bRange = false;
    std::vector<unsigned int> m_xUpgradeInfoUpdates;
    // The key is item * 16 + statistic, which the tests use too when they fill m_xStats; the
    // statistic must stay below 16. An absent pair reads as 0.
    float CalculateStatValue(unsigned int uItem, unsigned int uType) const override
    {
        auto const it = m_xStats.find(uItem * 16 + uType);
        return it == m_xStats.end() ? 0.0f : it->second;
    }
    std::map<unsigned int, float> m_xStats;
    // Null stands for an item without a type. The map keeps raw pointers, so the store that a test
    // builds its types in must live as long as the page may ask for them.
    ZT_ActiveType const* GetActiveItemType(unsigned int uItem) const override
    {
        auto const it = m_xActiveTypes.find(uItem);
        return it == m_xActiveTypes.end() ? nullptr : it->second;
    }
    // A fixed answer: upgrade 2 on rifle B and nothing else. The pickup comparison relies on it.
    bool DoesItemHaveUpgradeEquipped(unsigned int uItem, unsigned int uUpgrade) const override { return uItem == kuRifleB && uUpgrade == 2; }
    std::map<unsigned int, ZT_ActiveType const*> m_xActiveTypes;
    ZT_ItemType const* GetAnyItemType(unsigned int uItem) const override { return GetActiveItemType(uItem); }
    bool ShowItemMediumImage(unsigned int uItem) override
    {
        m_uMediumImage = uItem;
        return true;
    }
    unsigned int m_uMediumImage = 0;
    bool ShowItemLargeImage(unsigned int uItem) override
    {
        m_uLargeImage = uItem;
        return true;
    }
    unsigned int m_uLargeImage = 0;
    // The blueprint is logged by its hash together with the asked parameter, so that a test can
    // tell a right blueprint with a wrong image parameter from a full match.
    bool ShowBlueprintImage(Tolva_Blueprint const& rxBlueprint, unsigned int uParameter) override
    {
        m_xImages.emplace_back(rxBlueprint.GetHashID(), uParameter);
        return true;
    }
    std::vector<std::pair<unsigned int, unsigned int>> m_xImages; // blueprint, parameter
    // Hands out the vector's own storage, which holds until a test changes m_xOverrides. With an
    // empty vector the count is 0 and the pointer may be null, so the count must be looked at
    // first.
    ZT_FrontEnd_Loadout_DescriptionOverride const* GetDescriptionOverrides(unsigned int& ruCount) const override
    {
        ruCount = static_cast<unsigned int>(m_xOverrides.size());
        return m_xOverrides.data();
    }
    std::vector<ZT_FrontEnd_Loadout_DescriptionOverride> m_xOverrides;
    // Ranks 1 and above have icons; a blank image is logged as -1.
    bool ShowRankIcon(unsigned int uRank) override
    {
        if (uRank == 0)
            return false;
        m_xRankImages.push_back(static_cast<int>(uRank));
        return true;
    }
    void ShowBlankImage() override { m_xRankImages.push_back(-1); }
    std::vector<int> m_xRankImages;
    bool IsLevelBeingPlayed() const override { return m_bInLevel; }
    unsigned int GetGameMode() const override { return m_uGameMode; }
    void SendLoadoutConfirmMessage() override { ++m_uConfirmations; }
    bool m_bInLevel = false;
    unsigned int m_uGameMode = 0;
    unsigned int m_uConfirmations = 0;
    // A weapon of 0 means that the range has no player actor, and the answer is then false.
    bool GetRangePlayerWeapon(unsigned int, unsigned int& ruItem) const override
    {
        ruItem = m_uRangeWeapon;
        return m_uRangeWeapon != 0;
    }
    // Hand swaps go into the same log as reported items, marked by 0x5A00 plus the slot, so that
    // the order of the two kinds of event can be checked.
    void SwapRangePlayerHandToSlot(unsigned int uSlot) override { m_xRangeEvents.push_back(0x5A00u + uSlot); }
    void ReportRangeItemSwap(unsigned int uItem) override { m_xRangeEvents.push_back(uItem); }
    unsigned int m_uRangeWeapon = 0;
    std::vector<unsigned int> m_xRangeEvents;
    // The state is filled in whatever the guid, but the answer is true just for the front end's
    // actor, and then only while m_bActor is set.
    bool GetPreviewActorState(unsigned int uGuid, ZT_FrontEnd_Loadout_PreviewActorState& rxState) const override
    {
        rxState = m_xActor;
        return m_bActor && uGuid == Loadout::kuFrontEndActorGuid;
    }
    bool ServerPreviewActorExists(unsigned int) const override { return m_bActor; }
    // The check inside the fake fails the running test if the page sets some other property on the
    // actor.
    void SetActorProperty(unsigned int, unsigned int uProperty, bool bValue) override
    {
        EXPECT_EQ(uProperty, Loadout::kuPresentProperty);
        m_bPresenting = bValue;
    }
    void SwapActorHandToSlot(unsigned int, unsigned int uSlot) override { m_xSwaps.push_back(uSlot); }
    // The array reference fixes the payload at 20 bytes when compiling. The bytes are copied,
    // since the page's buffer need not outlive the call.
    void SendGiveItemMessage(unsigned int uGuid, unsigned char const (&aucPayload)[20]) override
    {
        m_xGiven.emplace_back(uGuid, std::vector<unsigned char>(aucPayload, aucPayload + 20));
    }
    ZT_FrontEnd_Loadout_PreviewActorState m_xActor;
    bool m_bActor = false;
    bool m_bPresenting = false;
    std::vector<unsigned int> m_xSwaps;
    std::vector<std::pair<unsigned int, std::vector<unsigned char>>> m_xGiven;
    // One statistic name is known, and it has a value just when m_bHasStatistic is set. The
    // pointer leads to a member, so a test can change the value between calls.
    Tolva_Value const* FindStatistic(unsigned int, unsigned int uStat, unsigned int, unsigned int, Tolva_Value const*) const override
    {
        return m_bHasStatistic && uStat == kuStatName ? &m_xStatistic : nullptr;
    }
    static constexpr unsigned int kuStatName = 0x7777;
    Tolva_Value m_xStatistic;
    bool m_bHasStatistic = false;

    ZT_PlayerProfile_Items m_xItems;
    ZT_PlayerProfile_PlayerProgress m_xProgress;
    std::set<unsigned int> m_xOff;
    // The rifles are not listed and so have category 0. The restrictions on the grenade and the
    // medkit depend on the numbers here.
    std::map<unsigned int, unsigned int> m_xCategory = {{kuGrenade, 15}, {kuMedkit, 17}};
    unsigned int m_uDifficulty = 0;
    int m_iBackToMenu = 0;
    unsigned char m_ucRole = 0;
    bool m_bOverwatchLobby = false;
    bool m_bPresetListBox = true;
    std::vector<std::pair<unsigned int, unsigned int>> m_xPageButtons;
    void (*m_pfnConfirm)() = nullptr;
    unsigned int m_uPromptText = 0;
    wchar_t const* m_wszText = nullptr;
};

// A global, because the console takes its output function as a plain pointer, which can carry no
// object. Output is appended, so a line that prints in several pieces is still collected whole.
std::wstring g_xLoadoutOutput;
void CollectLoadout(wchar_t const* wszText) { g_xLoadoutOutput += wszText; }

class FrontEndLoadoutTest : public testing::Test
{
protected:
    // The blueprint system comes first, since the categories below go into it, and the console
    // must exist before commands are added to it. Loadout is reset before the fake is installed,
    // so that no selection or preset index of an earlier test remains.
    void SetUp() override
    {
        Tolva_Blueprint_System::Initialise();
        Loadout::Test_Reset();
        ZT_FrontEnd_Loadout_Neighbours::Set(&m_xWorld);
        Tolva_CommandConsole::EarlyInitialise();
        Loadout::AddConsoleCmds();
        Loadout::AddConsoleVars();
        SkillTree::AddCmdsAndVars();
        SkillTree::Test_Reset();
        // Rifles A and B share key 5 and B is added first, so neither the key nor the order of
        // adding can put A in front; the hash must. The skipped item has key 0 and would head the
        // list if it were let in.
        AddCategory(Loadout::kuRifleCategory, {{kuRifleB, 5}, {kuRifleA, 5}, {kuRifleUnknown, 1}, {Loadout::kuSkippedItem, 0}});
        AddCategory(Loadout::kauItemCategories[0], {{kuMedkit, 3}, {kuGrenade, 1}});
        // Linked once both categories are complete, so that the parent hashes passed to bp::Add
        // are resolved with the items in place.
        Tolva_Blueprint_System::EstablishAllLinkage(Loadout::kuItemType);
    }
    // The commands are taken out while the console still exists, and the fake is detached before
    // the fixture, whose member it is, goes away. The blueprint system goes last.
    void TearDown() override
    {
        Loadout::RemoveConsoleCmdsAndVars();
        SkillTree::RemoveCmdsAndVars();
        Tolva_CommandConsole::Shutdown();
        ZT_FrontEnd_Loadout_Neighbours::Set(nullptr);
        Loadout::Test_Reset();
        Tolva_Blueprint_System::Shutdown();
    }
    // Adds the category's blueprint and then one child per pair of item and sort key. The children
    // are not linked here; the caller has to establish the linkage afterwards.
    static void AddCategory(unsigned int uCategory, std::initializer_list<std::pair<unsigned int, int>> xItems)
    {
        bp::Add(Loadout::kuItemType, uCategory);
        for (auto const& [uItem, iKey] : xItems)
            bp::Set(bp::Add(Loadout::kuItemType, uItem, uCategory), Loadout::kuSortKeyParam, iKey);
    }
    // Uses the key that LoadoutFake::GetCharacterPerkBP looks up. uSkill is the value a preset
    // stores, position + 1, so a tier's first skill is 1.
    static void AddPerk(unsigned int uTier, unsigned int uSkill, int iKind, int iAmount)
    {
        Tolva_Blueprint& rxPerk = bp::Add(kuPerkType, uTier * 16 + uSkill);
        bp::Set(rxPerk, Loadout::kuPerkKindParam, iKind);
        bp::Set(rxPerk, Loadout::kuPerkAmountParam, iAmount);
    }
    // Two results are kept apart: Execute must return true, which the check here demands, while
    // the command's own success goes to pbResult. Without pbResult a failing command passes
    // unnoticed unless its output or effect is checked.
    static std::wstring Run(wchar_t const* wszLine, bool* pbResult = nullptr)
    {
        g_xLoadoutOutput.clear();
        EXPECT_TRUE(Tolva_CommandConsole::Execute(wszLine, pbResult, &CollectLoadout, uTOLVA_CONSOLE_CLASS_DEVELOPMENT)) << wszLine;
        return g_xLoadoutOutput;
    }
    ZT_PlayerLoadout& Preset(unsigned int u) { return m_xWorld.m_xItems.GetLoadout(u); }
    // Dereferences the lookup without a check, so the item must have been added before.
    static Tolva_Blueprint& Item(unsigned int uItem) { return *Tolva_Blueprint_System::GetBlueprintByHashID(Loadout::kuItemType, uItem); }
    // An unlock blueprint for the item with a token cost.
    static void AddUnlock(unsigned int uItem, int iCost)
    {
        // The unlock is a blueprint of its own, named item + 0x100, which the item refers to by
        // hash: the grenade 0x2001 gets 0x2101. With a cost of 0 the item is locked but not for
        // sale.
        bp::Set(Item(uItem), Loadout::kuUnlockParam, static_cast<unsigned int>(uItem + 0x100));
        bp::Set(bp::Add(Loadout::kuUnlockType, uItem + 0x100), Loadout::kuTokenCostParam, iCost);
    }
    // A skin part of upgrade level 0 of the item.
    static void AddSkin(unsigned int uItem, unsigned int uSkin, unsigned int uSkinHash)
    {
        // Builds three levels: a root named like the item, upgrade level 0 at item + 0x200, and
        // the skin part at level + 1 + skin. For rifle A and skin 3 that is 0x1001, 0x1201 and
        // 0x1205. The two checks allow several skins for one item. Do not give skins to rifles A
        // and B in one test: skin 0 of A takes 0x1202, which is the level of B.
        if (!Tolva_Blueprint_System::GetBlueprintByHashID(Loadout::kuUpgradeType, uItem))
            bp::Add(Loadout::kuUpgradeType, uItem);
        unsigned int const uLevel = uItem + 0x200;
        if (!Tolva_Blueprint_System::GetBlueprintByHashID(Loadout::kuUpgradeType, uLevel))
            bp::Set(bp::Add(Loadout::kuUpgradeType, uLevel, uItem), Loadout::kuUpgradeIndexParam, 0);
        Tolva_Blueprint& rxPart = bp::Add(Loadout::kuUpgradeType, uLevel + 1 + uSkin, uLevel);
        bp::Set(rxPart, Loadout::kuIsSkinParam, true);
        bp::Set(rxPart, Loadout::kuSkinIndexParam, static_cast<int>(uSkin));
        bp::Set(rxPart, Loadout::kuPartBlueprintParam, static_cast<unsigned int>(uSkinHash));
        // Linked again on each call, so that the part just added can be reached from its level.
        Tolva_Blueprint_System::EstablishAllLinkage(Loadout::kuUpgradeType);
    }
    LoadoutFake m_xWorld;
};

TEST_F(FrontEndLoadoutTest, ListsHoldKnownItemsSortedByKeyThenHashWithoutTheSkippedChild)
{
    Loadout::OnInit();
    // A list entry is the item's hash followed by its sort key.
    Loadout::List const xExpectedRifles = {{kuRifleA, 5}, {kuRifleB, 5}};
    EXPECT_EQ(Loadout::GetList(Loadout::LIST_RIFLES), xExpectedRifles);
    Loadout::List const xExpectedItems = {{kuGrenade, 1}, {kuMedkit, 3}};
    EXPECT_EQ(Loadout::GetList(Loadout::LIST_ITEMS), xExpectedItems);
    // An absent category blueprint must leave an empty list, not stop the initialisation.
    EXPECT_TRUE(Loadout::GetList(Loadout::LIST_PISTOLS).empty()); // no pistol category
    // Slot 0 selected: the current list is the rifles, and an empty slot leaves the current item 0.
    EXPECT_EQ(Loadout::GetCurrentList(), xExpectedRifles);
    EXPECT_EQ(Loadout::GetCurrentItemID(), 0u);
    // Entry 0 is rifle A, but the slot is empty, so nothing carries the equipped icon.
    EXPECT_EQ(Run(L"Frontend.Loadout.ListboxEquippedIconVisibility 0"), L"0");
}

TEST_F(FrontEndLoadoutTest, InitialisationTrimsSurplusFromTheLastEntryDown)
{
    // Three grenades against a maximum of two. The surplus is taken from the highest entry, so
    // entry 2 loses its grenade, while the medkit after it is within its own maximum and stays.
    for (unsigned int uEntry = 0; uEntry < 3; ++uEntry)
        Preset(0).SetGeneralEntry(uEntry, kuGrenade, 1);
    Preset(0).SetGeneralEntry(3, kuMedkit, 1);
    Loadout::OnInit();
    EXPECT_EQ(Preset(0).GetGeneralEntry(0).m_uType, kuGrenade);
    EXPECT_EQ(Preset(0).GetGeneralEntry(1).m_uType, kuGrenade);
    // Trimming clears the type and leaves the quantity of 1. Unequipping differs: it leaves both
    // at 0.
    EXPECT_EQ(Preset(0).GetGeneralEntry(2), (ZT_Loadout::Entry{0, 1}));
    EXPECT_EQ(Preset(0).GetGeneralEntry(3).m_uType, kuMedkit);
}

TEST_F(FrontEndLoadoutTest, SlotSteppingWrapsWithinTheItemSlots)
{
    struct Case
    {
        unsigned int uFrom;
        bool bNext;
        unsigned int uTo;
    };
    // The item slots are 3 to 8. Next from 8 wraps to 3 and previous from 3 wraps to 8. From a
    // weapon slot, next goes on by one (0 to 1), while previous jumps to the last item slot (0 and
    // 2 to 8).
    Case const kaxCases[] = {{8, true, 3}, {3, true, 4}, {0, true, 1}, {3, false, 8}, {0, false, 8}, {2, false, 8}, {5, false, 4}};
    for (Case const& rxCase : kaxCases)
    {
        // The slot is forced for each case, so that a wrong step does not spoil the cases after
        // it.
        Loadout::Test_SetSelectedInventorySlot(rxCase.uFrom);
        Run(rxCase.bNext ? L"Frontend.Loadout.SelectNextItemInventorySlot" : L"Frontend.Loadout.SelectPreviousItemInventorySlot");
        EXPECT_EQ(Loadout::GetSelectedInventorySlot(), rxCase.uTo) << rxCase.uFrom << (rxCase.bNext ? " next" : " previous");
    }
    // Slot 9 lies past the last one, so the selection stays at 4, where the last case (previous
    // from 5) left it.
    Run(L"Frontend.Loadout.SelectInventorySlot 9");
    EXPECT_EQ(Loadout::GetSelectedInventorySlot(), 4u);
}

TEST_F(FrontEndLoadoutTest, PresetsStopAtTheirEndsAndRefuseIndicesPastThree)
{
    // The presets do not wrap as the item slots do: next from 3 stays at 3 and previous from 0
    // stays at 0.
    Loadout::Test_SetLoadoutToEdit(3);
    Run(L"Frontend.Loadout.NextLoadoutPreset");
    EXPECT_EQ(Loadout::GetLoadoutToEdit(), 3u);
    Loadout::Test_SetLoadoutToEdit(0);
    Run(L"Frontend.Loadout.PreviousLoadoutPreset");
    EXPECT_EQ(Loadout::GetLoadoutToEdit(), 0u);
    Run(L"Frontend.Loadout.NextLoadoutPreset");
    EXPECT_EQ(Loadout::GetLoadoutToEdit(), 1u);
    m_xWorld.m_bPresetListBox = false; // no preset list box: nothing moves
    Run(L"Frontend.Loadout.NextLoadoutPreset");
    EXPECT_EQ(Loadout::GetLoadoutToEdit(), 1u);

    // Starts as the opposite of the expected result, so that a command which reports nothing
    // cannot pass by chance.
    bool bResult = true;
    Run(L"Frontend.Loadout.SetLoadoutToEditByIndex 4", &bResult);
    EXPECT_FALSE(bResult);
    EXPECT_EQ(Loadout::GetLoadoutToEdit(), 1u);
    Run(L"Frontend.Loadout.SetLoadoutToEditByIndex 2", &bResult);
    EXPECT_TRUE(bResult);
    // The list shows the presets counted from 1, so index 2 prints 3.
    EXPECT_EQ(Run(L"Frontend.Loadout.ListboxPresetsPopulate 2"), L"3");
    EXPECT_EQ(Run(L"Frontend.Loadout.ListboxPresetsIsSelected 2"), L"1");
    Run(L"Frontend.Loadout.ListboxPresetsPopulate 4", &bResult);
    EXPECT_FALSE(bResult);
    // This makes the edited preset, 2, the selected one in the profile, which the equipped marker
    // then follows.
    Run(L"Frontend.Loadout.SetPresetToEquipped");
    EXPECT_EQ(m_xWorld.m_xItems.GetSelectedLoadoutSlot(), 2u);
    EXPECT_EQ(Run(L"Frontend.Loadout.ListboxPresetsIsEquipped 2"), L"1");

    // The multi-option page focuses the edited preset's button: preset 0's
    // is the base name, preset 2's two names on.
    Run(L"Frontend.Loadout.PresetMultiOptionOnInit");
    // Changes the edited preset between the two calls. The log keeps both, so the expected list
    // has preset 2's button first and preset 0's second.
    Loadout::Test_SetLoadoutToEdit(0);
    Run(L"Frontend.Loadout.PresetMultiOptionOnInit");
    using Button = std::pair<unsigned int, unsigned int>;
    EXPECT_EQ(m_xWorld.m_xPageButtons, (std::vector<Button>{{Loadout::kuPresetMultiOptionPage, Loadout::kuPresetButtonBase + 2},
                                                            {Loadout::kuPresetMultiOptionPage, Loadout::kuPresetButtonBase}}));
}

TEST_F(FrontEndLoadoutTest, ConfirmationWritesTheEditedPresetOncePerLevel)
{
    // The profile's slot differs from the edited preset, so that the write done by the
    // confirmation can be seen.
    m_xWorld.m_xItems.SetSelectedLoadoutSlot(1);
    Loadout::Test_SetLoadoutToEdit(2);
    ZT_FrontEnd_InGame::ConfirmLoadout();
    EXPECT_EQ(m_xWorld.m_xItems.GetSelectedLoadoutSlot(), 2u);
    Loadout::Test_SetLoadoutToEdit(3);
    ZT_FrontEnd_InGame::ConfirmLoadout(); // already confirmed for this level
    EXPECT_EQ(m_xWorld.m_xItems.GetSelectedLoadoutSlot(), 2u);
    // Clears the mark that blocked the second confirmation, and also takes the edited preset back
    // to the profile's slot: 3 becomes 2.
    ZT_FrontEnd_InGame::ClearLoadoutConfirmed();
    EXPECT_FALSE(Loadout::IsLoadoutConfirmed());
    EXPECT_EQ(Loadout::GetLoadoutToEdit(), 2u);
}

TEST_F(FrontEndLoadoutTest, MaximumPerItemTakesKindElevenPerksAndSaturates)
{
    struct Case
    {
        int iKind;
        int iAmount;
        unsigned int uDifficulty;
        int iBackToMenu;
        unsigned int uMax;
        bool bActive;
    };
    // The maximum is 2, and a perk of kind 11 adds its amount, held at 255. Kind 10 adds nothing.
    // On the authentic and the custom difficulty the bonus falls away when the back-to-menu value
    // is 1; with 0 the authentic row still gets 2 + 1 = 3.
    Case const kaxCases[] = {
        {11, 1, 0, 0, 3, true},
        {11, 255, 0, 0, 255, true}, // 2 + 255 would wrap to 1 in 8 bits
        {10, 4, 0, 0, 2, false},
        {11, 1, Loadout::kuAuthenticDifficulty, 1, 2, false},
        {11, 1, Loadout::kuCustomDifficulty, 1, 2, false},
        {11, 1, Loadout::kuAuthenticDifficulty, 0, 3, true},
    };
    // Preset 0 stores skill 1 at tier 2, which is the perk that AddPerk(2, 1, ...) creates for
    // each case.
    Preset(0).SetExtraByte(2, 1);
    for (Case const& rxCase : kaxCases)
    {
        // Removes the previous case's perk, which has the same hash as the one added next.
        Tolva_Blueprint_System::DestroyType(kuPerkType);
        AddPerk(2, 1, rxCase.iKind, rxCase.iAmount);
        m_xWorld.m_uDifficulty = rxCase.uDifficulty;
        m_xWorld.m_iBackToMenu = rxCase.iBackToMenu;
        // The maximum is worked out during initialisation, so the changed perk and difficulty
        // count from here on.
        Loadout::OnInit();
        EXPECT_EQ(Loadout::GetMaxItemOfEachType(), rxCase.uMax) << rxCase.iKind << " " << rxCase.iAmount;
        EXPECT_EQ(Loadout::IsExtraItemSkillActive(), rxCase.bActive) << rxCase.iKind << " " << rxCase.iAmount;
    }
    // A second initialisation does not add the bonus again.
    Loadout::OnInit();
    // The last case gave 3. Starting from that instead of from 2 would give 4 now.
    EXPECT_EQ(Loadout::GetMaxItemOfEachType(), 3u);
    EXPECT_EQ(Run(L"Frontend.Loadout.ExtraItemSkillVisibility"), L"1");
}

TEST_F(FrontEndLoadoutTest, EquippingKeepsToTheMaximumAndWritesWeaponsWithTheirSkin)
{
    AddSkin(kuRifleB, 2, 0xABCD);
    // The item's status has a skin's unlock bit at 8 + skin, so skin 2 is bit 10. Without it
    // SetItemSkin would ignore the skin here, away from the shooting range.
    m_xWorld.m_xProgress.UpdateItemStatus(kuRifleB, 1u << 10, true); // skin 2 unlocked
    Loadout::OnInit();
    // Weapon slot 0: the highlighted rifle with the selected skin.
    Loadout::Test_SetSelectedItem(1);
    // Brings the highlighted item in line with the index just set, so that the skin chosen next
    // belongs to rifle B and not to the entry highlighted before.
    Loadout::OnUpdate();
    EXPECT_TRUE(Loadout::SetItemSkin(2));
    EXPECT_TRUE(Loadout::EquipHighlightedItem());
    EXPECT_EQ(Preset(0).GetUniqueSlotItemHash(ZT_INVENTORYSLOT_WEAPON_1), kuRifleB);
    // GetWeaponSkin returns the skin's index and writes its hash here; the two are stored side by
    // side in the preset and must agree.
    unsigned int uSkinHash = 0;
    EXPECT_EQ(Preset(0).GetWeaponSkin(ZT_INVENTORYSLOT_WEAPON_1, uSkinHash), 2);
    EXPECT_EQ(uSkinHash, 0xABCDu);
    EXPECT_EQ(Run(L"Frontend.Loadout.ListboxEquippedIconVisibility 1"), L"1");

    // Item slots: a third grenade is refused and the page's current item is left as it was.
    Preset(0).SetGeneralEntry(0, kuGrenade, 1);
    Preset(0).SetGeneralEntry(1, kuGrenade, 1);
    // Slot 5 is general entry 2. The update after it exchanges the rifle list for the item list,
    // so index 0 means the grenade from here on.
    Loadout::Test_SetSelectedInventorySlot(5);
    Loadout::OnUpdate();
    Loadout::Test_SetSelectedItem(0); // the grenade
    unsigned int const uBefore = Loadout::GetCurrentItemID();
    EXPECT_FALSE(Loadout::EquipHighlightedItem());
    EXPECT_EQ(Loadout::GetCurrentItemID(), uBefore);
    EXPECT_EQ(Preset(0).GetGeneralEntry(2).m_uType, 0u);
    Loadout::Test_SetSelectedItem(1); // the medkit
    EXPECT_TRUE(Loadout::EquipHighlightedItem());
    // The maximum counts per item: the two grenades do not keep a first medkit out.
    EXPECT_EQ(Preset(0).GetGeneralEntry(2), (ZT_Loadout::Entry{kuMedkit, 1}));

    // A locked item is refused silently; unequipping empties the slot.
    AddUnlock(kuGrenade, 0);
    // Takes one grenade away, so that the maximum of two cannot be the reason for the refusal that
    // follows.
    Preset(0).SetGeneralEntry(1, 0, 0);
    Loadout::Test_SetSelectedItem(0);
    // The call still returns true for a locked item, unlike for a surplus one, so the result does
    // not tell whether something was equipped. The unchanged entry shows it.
    EXPECT_TRUE(Loadout::EquipHighlightedItem());
    EXPECT_EQ(Preset(0).GetGeneralEntry(2).m_uType, kuMedkit);
    Loadout::UnequipItemInCurrentInventorySlot();
    EXPECT_EQ(Preset(0).GetGeneralEntry(2), (ZT_Loadout::Entry{0, 0}));
}

TEST_F(FrontEndLoadoutTest, RestrictionsFollowTheSwitchesTheCategoriesAndTheOverwatchRole)
{
    // General entries 0 and 1 are slots 3 and 4, so the grenade answers in the fourth character of
    // the expected text and the medkit in the fifth.
    Preset(0).SetGeneralEntry(0, kuGrenade, 1);
    Preset(0).SetGeneralEntry(1, kuMedkit, 1);
    struct Case
    {
        std::set<unsigned int> xOff;
        bool bLobby;
        unsigned char ucRole;
        char const* szExpected; // slots 0 to 5: "1" restricted
    };
    // The switches for rifles, SMGs and pistols restrict slots 0, 1 and 2 even with no weapon in
    // them. An item slot is restricted through the category of what it holds: grenades off hits
    // slot 3, health off slot 4. The Panzerfaust switch changes nothing, as no slot holds one, and
    // the empty slot 5 stays free.
    Case const kaxCases[] = {
        {{}, false, 0, "000000"},
        {{}, true, 0, "010000"}, // role 0: the secondary is not supported
        {{}, true, 1, "100000"},
        {{Switch::SWITCH_SMGS, Switch::SWITCH_PISTOLS}, false, 0, "011000"},
        {{Switch::SWITCH_GRENADES, Switch::SWITCH_PANZERFAUSTS}, false, 0, "000100"},
        {{Switch::SWITCH_HEALTH, Switch::SWITCH_RIFLES}, false, 0, "100010"},
    };
    for (Case const& rxCase : kaxCases)
    {
        m_xWorld.m_xOff = rxCase.xOff;
        m_xWorld.m_bOverwatchLobby = rxCase.bLobby;
        m_xWorld.m_ucRole = rxCase.ucRole;
        std::wstring xAnswers;
        for (wchar_t const* wszLine :
             {L"Frontend.Loadout.ListboxRestrictionsOnInventorySlot 0", L"Frontend.Loadout.ListboxRestrictionsOnInventorySlot 1",
              L"Frontend.Loadout.ListboxRestrictionsOnInventorySlot 2", L"Frontend.Loadout.ListboxRestrictionsOnInventorySlot 3",
              L"Frontend.Loadout.ListboxRestrictionsOnInventorySlot 4", L"Frontend.Loadout.ListboxRestrictionsOnInventorySlot 5"})
            xAnswers += Run(wszLine);
        // The range constructor widens the six plain characters one by one, so that they compare
        // with the console's wide output.
        EXPECT_EQ(xAnswers, std::wstring(rxCase.szExpected, rxCase.szExpected + 6)) << rxCase.szExpected;
    }
    bool bResult = true;
    // An invalid slot fails the command instead of counting as unrestricted.
    Run(L"Frontend.Loadout.ListboxRestrictionsOnInventorySlot 9", &bResult);
    EXPECT_FALSE(bResult);
}

TEST_F(FrontEndLoadoutTest, CommandLinesSelectASlotHighlightAndEquipIntoThePreset)
{
    // The edited preset and the profile's slot are both 1 before OnInit, so the page starts on
    // preset 1 by either of them.
    Run(L"Frontend.Loadout.SetLoadoutToEditByIndex 1");
    m_xWorld.m_xItems.SetSelectedLoadoutSlot(1);
    Run(L"Frontend.Loadout.OnInit");
    // Slot 4 is general entry 1, and the update after it switches the page to the item list, where
    // index 1 is the medkit.
    Run(L"Frontend.Loadout.SelectInventorySlot 4");
    Run(L"Frontend.Loadout.OnUpdate");
    EXPECT_EQ(Run(L"Frontend.Loadout.ListboxSlotEntryTemplateLookup 4"), L"3");
    Run(L"Frontend.Loadout.CurrentlySelectedItem 1");
    bool bResult = false;
    Run(L"Frontend.Loadout.EquipHighlightedItem", &bResult);
    EXPECT_TRUE(bResult);
    EXPECT_EQ(Preset(1).GetGeneralEntry(1), (ZT_Loadout::Entry{kuMedkit, 1}));
    EXPECT_EQ(Run(L"Frontend.Loadout.IsInventorySlotInUse 4"), L"1");
    EXPECT_EQ(Run(L"Frontend.Loadout.ListboxVisibilityItemSelected 1"), L"1");
    // The text takes two numbers, the slot's quantity and the maximum per item: one medkit of two.
    m_xWorld.m_wszText = L"%d of %d";
    EXPECT_EQ(Run(L"Frontend.Loadout.SelectedInventorySlotQuantityInfo"), L"1 of 2");
    Run(L"Frontend.Loadout.ListboxIsItemHighlighted 2", &bResult);
    EXPECT_FALSE(bResult); // two entries in the item list
    Run(L"Frontend.Loadout.UnequipItemInCurrentInventorySlot");
    // An empty slot prints nothing at all, although the format text is still set, rather than "0
    // of 2".
    EXPECT_EQ(Run(L"Frontend.Loadout.SelectedInventorySlotQuantityInfo"), L"");
    EXPECT_EQ(Preset(0).GetGeneralEntry(1).m_uType, 0u); // other presets untouched
}

// -- Upgrades, skins and purchases ----------------------------------------------------------

TEST_F(FrontEndLoadoutTest, UpgradeStatusCodesNeedEveryEarlierUpgradeForTheMastery)
{
    struct Case
    {
        unsigned int uStatus;
        unsigned int auCodes[4];
    };
    // Bits 1 to 3 of the status are upgrades 0 to 2 and bit 4 is the mastery; the same bits moved
    // up by 16 mark them as new. For an upgrade 0 is locked, 1 new and 2 unlocked. For the mastery
    // 0 means that an earlier upgrade is lacking, 1 that it can still be earned, 2 new and 3
    // unlocked.
    Case const kaxCases[] = {
        {0x0u, {0, 0, 0, 0}},
        {0x2u | 0x8u, {2, 0, 2, 0}},             // upgrades 0 and 2, not 1: mastery "0"
        {0xEu | (0x2u << 16), {1, 2, 2, 1}},     // all three, upgrade 0 new, mastery not yet
        {0x1Eu | (0x10u << 16), {2, 2, 2, 2}},   // mastery unlocked and new
        {0x1Eu, {2, 2, 2, 3}},
    };
    for (Case const& rxCase : kaxCases)
        for (unsigned int u = 0; u < 4; ++u)
            EXPECT_EQ(Loadout::GetUpgradeStatusCode(rxCase.uStatus, u), rxCase.auCodes[u]) << std::hex << rxCase.uStatus << " upgrade " << u;
}

TEST_F(FrontEndLoadoutTest, LockedItemsSellForOneToTheBalanceAndABoughtItemIsEquippedAndNotNew)
{
    AddUnlock(kuGrenade, 3);
    AddUnlock(kuMedkit, 0); // unlocked by a condition: never for sale
    ZT_PlayerProfile_PlayerProgress& rxProgress = m_xWorld.m_xProgress;
    // Slot 3 is chosen before OnInit, so the current list is the items' from the start: entry 0
    // the grenade, entry 1 the medkit.
    Loadout::Test_SetSelectedInventorySlot(3);
    Loadout::OnInit();
    struct Case
    {
        unsigned int uBalance;
        wchar_t const* wszGrenade; // LockedState of list entries 0 (grenade) and 1 (medkit)
        wchar_t const* wszMedkit;
    };
    // The grenade costs 3, so 2 tokens are one short and 3 are enough. The largest balance would
    // be -1 if it were read as a signed number, and the grenade would wrongly seem too dear. State
    // 0 is locked, 1 can be bought, and 2, further down, is unlocked.
    Case const kaxCases[] = {{0, L"0", L"0"}, {2, L"0", L"0"}, {3, L"1", L"0"}, {4294967295u, L"1", L"0"}};
    for (Case const& rxCase : kaxCases)
    {
        rxProgress.SetRankTokens(rxCase.uBalance);
        EXPECT_EQ(Run(L"Frontend.Loadout.ListBoxVisibilityLockedState 0"), rxCase.wszGrenade) << rxCase.uBalance;
        EXPECT_EQ(Run(L"Frontend.Loadout.ListBoxVisibilityLockedState 1"), rxCase.wszMedkit) << rxCase.uBalance;
    }
    // The type tells the two sorts of lock apart, whatever the balance: 1 for a token price, 0 for
    // a condition.
    EXPECT_EQ(Run(L"Frontend.Loadout.ListBoxVisibilityLockedType 0"), L"1");
    EXPECT_EQ(Run(L"Frontend.Loadout.ListBoxVisibilityLockedType 1"), L"0");
    // For an item with a price the condition text is the price itself.
    EXPECT_EQ(Run(L"Frontend.Loadout.ListboxPopulateWeaponUnlockConditionDisc 0"), L"3");

    // The balance falls while the prompt is open: the confirmation buys nothing.
    rxProgress.SetRankTokens(5);
    Loadout::Test_SetSelectedItem(0);
    Run(L"Frontend.Loadout.PurchaseHighlightedItem");
    // An ASSERT, because the lines below call through this pointer.
    ASSERT_NE(m_xWorld.m_pfnConfirm, nullptr);
    EXPECT_EQ(m_xWorld.m_uPromptText, Loadout::kuPurchasePromptText);
    rxProgress.SetRankTokens(2);
    // The balance is looked at again when the purchase is confirmed: 2 tokens no longer cover the
    // 3, so neither the tokens nor the lock may change.
    m_xWorld.m_pfnConfirm();
    EXPECT_EQ(rxProgress.GetRankTokens(), 2u);
    EXPECT_TRUE(Loadout::IsLocked(kuGrenade));

    rxProgress.SetRankTokens(5);
    // The same confirmation now goes through: 5 - 3 leaves 2 tokens, the lock is gone and the
    // grenade goes into entry 0, the selected slot 3.
    m_xWorld.m_pfnConfirm();
    EXPECT_EQ(rxProgress.GetRankTokens(), 2u);
    EXPECT_FALSE(Loadout::IsLocked(kuGrenade));
    EXPECT_EQ(Preset(0).GetGeneralEntry(0), (ZT_Loadout::Entry{kuGrenade, 1}));
    // Bit 16 is the item's mark as new. Equipping the bought item must clear it, or the list would
    // still announce it.
    EXPECT_EQ(Loadout::GetItemStatus(kuGrenade) & 0x10000u, 0u); // no longer new
    EXPECT_EQ(Run(L"Frontend.Loadout.ListBoxVisibilityLockedState 0"), L"2");

    // The medkit (cost 0) opens no prompt whatever the balance.
    m_xWorld.m_pfnConfirm = nullptr;
    rxProgress.SetRankTokens(100);
    // The pointer was set to null before this, so a prompt opened for the medkit would show as a
    // stored callback.
    Loadout::Test_SetSelectedItem(1);
    Run(L"Frontend.Loadout.PurchaseHighlightedItem");
    EXPECT_EQ(m_xWorld.m_pfnConfirm, nullptr);
}

TEST_F(FrontEndLoadoutTest, UpgradeProgressTakesTheStatisticsKind)
{
    unsigned int const uUnlock = 0x9100;
    // The upgrade is an item blueprint that refers to its unlock by hash. The unlock names the
    // statistic and the value it has to reach.
    Tolva_Blueprint& rxUpgrade = bp::Add(Loadout::kuItemType, 0x9000);
    bp::Set(rxUpgrade, Loadout::kuUnlockParam, uUnlock);
    Tolva_Blueprint& rxUnlock = bp::Add(Loadout::kuUnlockType, uUnlock);
    bp::Set(rxUnlock, Tolva_ConcatenateHashID(Loadout::kuPrerequisitePrefix, "Statistic"), LoadoutFake::kuStatName);
    // Both start as the float 9, so that an output the function left alone would fail the checks
    // for an int of 0 and of 1.
    Loadout::StatValue xCurrent{true, 0, 9.0f};
    Loadout::StatValue xRequired{true, 0, 9.0f};
    Loadout::CalculateWeaponUpgradeStatAndRequirement(&rxUpgrade, xCurrent, xRequired);
    EXPECT_EQ(xCurrent.AsInt(), 0); // no "Value": 0 of 1
    EXPECT_FALSE(xRequired.bFloat);
    EXPECT_EQ(xRequired.iValue, 1);

    struct Case
    {
        bool bFloatRequired;
        float fRequired;
        bool bStatistic;
        bool bFloatStatistic;
        float fStatistic;
        bool bFloatOut;
        float fCurrentOut;
        float fRequiredOut;
    };
    // Where there is a statistic, both outputs take its kind: a requirement of 2.5 against an int
    // becomes 2, and an int 20 against a float becomes 20.0. Without one the requirement keeps its
    // own kind.
    Case const kaxCases[] = {
        {true, 2.5f, true, false, 1.0f, false, 1.0f, 2.0f}, // truncated to the statistic's int
        {false, 20.0f, true, true, 7.5f, true, 7.5f, 20.0f},
        {false, 0.0f, true, false, 4.0f, false, 4.0f, 1.0f}, // a zero requirement becomes 1
        {true, 2.5f, false, false, 0.0f, true, 0.0f, 2.5f},  // no statistic: 0 of the requirement's kind
    };
    for (Case const& rxCase : kaxCases)
    {
        Tolva_Value xValue;
        if (rxCase.bFloatRequired)
            xValue.SetValue(rxCase.fRequired);
        else
            xValue.SetValue(static_cast<int>(rxCase.fRequired));
        // Rebuilds the unlock, since "Value" is added as a new parameter for each case. The
        // blueprint behind rxUnlock is gone from here on, so use rxCaseUnlock.
        Tolva_Blueprint_System::DestroyType(Loadout::kuUnlockType);
        Tolva_Blueprint& rxCaseUnlock = bp::Add(Loadout::kuUnlockType, uUnlock);
        bp::Set(rxCaseUnlock, Tolva_ConcatenateHashID(Loadout::kuPrerequisitePrefix, "Statistic"), LoadoutFake::kuStatName);
        rxCaseUnlock.AddParameter(Tolva_ConcatenateHashID(Loadout::kuPrerequisitePrefix, "Value"), xValue);
        m_xWorld.m_bHasStatistic = rxCase.bStatistic;
        if (rxCase.bFloatStatistic)
            m_xWorld.m_xStatistic.SetValue(rxCase.fStatistic);
        else
            m_xWorld.m_xStatistic.SetValue(static_cast<int>(rxCase.fStatistic));
        Loadout::CalculateWeaponUpgradeStatAndRequirement(&rxUpgrade, xCurrent, xRequired);
        EXPECT_EQ(xCurrent.bFloat, rxCase.bFloatOut) << rxCase.fRequired;
        EXPECT_EQ(xRequired.bFloat, rxCase.bFloatOut) << rxCase.fRequired;
        // Exact comparison is in order, because the numbers in the table, such as 7.5 and 2.5,
        // have exact float forms.
        EXPECT_EQ(xCurrent.AsFloat(), rxCase.fCurrentOut) << rxCase.fRequired;
        EXPECT_EQ(xRequired.AsFloat(), rxCase.fRequiredOut) << rxCase.fRequired;
    }
}

TEST_F(FrontEndLoadoutTest, SkinsAreChosenOnlyWhenUnlockedAndSkinZeroStoresNoHash)
{
    AddSkin(kuRifleA, 0, 0x5150);
    AddSkin(kuRifleA, 3, 0x5153);
    Preset(0).SetUniqueSlotItemHash(ZT_INVENTORYSLOT_WEAPON_1, kuRifleA);
    // The preset wears skin 3 although the progress has not unlocked it, so the selection must
    // come from the preset and not from what is unlocked.
    Preset(0).SetWeaponSkin(ZT_INVENTORYSLOT_WEAPON_1, 3, 0x5153);
    Loadout::OnInit();
    EXPECT_EQ(Loadout::GetSelectedSkin(), 3u); // the preset's own skin
    // Status 0 is locked and 2 unlocked. Skin 3 is reported as locked even while the preset wears
    // it.
    EXPECT_EQ(Run(L"Frontend.Loadout.ListboxPopulateSkinStatus 3"), L"0");
    bool bResult = true;
    Run(L"Frontend.Loadout.ListboxPopulateSkinStatus 5", &bResult);
    EXPECT_FALSE(bResult); // no skin 5
    // Bits 8 and 11 unlock skins 0 and 3; with true they are marked as new as well, which the icon
    // checks below depend on.
    m_xWorld.m_xProgress.UpdateItemStatus(kuRifleA, (1u << 8) | (1u << 11), true);
    // Builds the skin list again from the changed status before the status is asked for.
    Loadout::PopulateSkinAndUpgradeListForItem();
    EXPECT_EQ(Run(L"Frontend.Loadout.ListboxPopulateSkinStatus 3"), L"2");
    EXPECT_EQ(Run(L"Frontend.Loadout.IsNewSkinVisibility 3"), L"1");
    Run(L"Frontend.Loadout.ClearNewSkin 3");
    EXPECT_EQ(Run(L"Frontend.Loadout.IsNewSkinVisibility 3"), L"0");
    Run(L"Frontend.Loadout.SetItemSkin 0");
    // Starts at 1 so that the 0 expected below must have been written. Skin 0 has the hash 0x5150
    // in its blueprint, but the preset stores 0 for it.
    unsigned int uSkinHash = 1;
    EXPECT_EQ(Preset(0).GetWeaponSkin(ZT_INVENTORYSLOT_WEAPON_1, uSkinHash), 0);
    EXPECT_EQ(uSkinHash, 0u);
    // The choice is stored twice, in the preset and in the progress for the item itself.
    EXPECT_EQ(m_xWorld.m_xProgress.GetSelectedItemSkin(kuRifleA), 0);
}

TEST_F(FrontEndLoadoutTest, AtTheShootingRangeAChosenSkinUpdatesThePlayersUpgradeInformationAndStoresNothing)
{
    AddSkin(kuRifleB, 0, 0x5150);
    AddSkin(kuRifleB, 2, 0x5152);
    Preset(0).SetUniqueSlotItemHash(ZT_INVENTORYSLOT_WEAPON_1, kuRifleB);
    Loadout::OnInit();
    Loadout::Test_SetSelectedItem(1); // the rifle
    Loadout::OnUpdate();
    struct Case
    {
        bool bRange;
        unsigned int uSkin;
        bool bResult;
        unsigned int uSelected;
        std::vector<unsigned int> xUpdates;
    } const kaxCases[] = {
        {true, 2, true, 2, {kuRifleB ^ 0x5152u}}, // a locked skin is tried on at the range: the variant with it
        {true, 0, true, 0, {kuRifleB}},           // skin 0 adds no skin hash
        {true, 5, false, 0, {}},         // no such skin
        {false, 2, true, 0, {}},         // elsewhere: locked, ignored, no update
    };
    for (Case const& rxCase : kaxCases)
    {
        m_xWorld.m_bRange = rxCase.bRange;
        // The log gathers across calls, so it is emptied for each row; otherwise a row without an
        // update would still show the earlier ones.
        m_xWorld.m_xUpgradeInfoUpdates.clear();
        EXPECT_EQ(Loadout::SetItemSkin(rxCase.uSkin), rxCase.bResult) << rxCase.uSkin;
        EXPECT_EQ(Loadout::GetSelectedSkin(), rxCase.uSelected) << rxCase.uSkin;
        EXPECT_EQ(m_xWorld.m_xUpgradeInfoUpdates, rxCase.xUpdates) << rxCase.bRange << " " << rxCase.uSkin;
    }
    // Trying skins on at the range must leave no trace in the preset or in the progress.
    unsigned int uSkinHash = 1;
    EXPECT_EQ(Preset(0).GetWeaponSkin(ZT_INVENTORYSLOT_WEAPON_1, uSkinHash), 0);
    EXPECT_EQ(m_xWorld.m_xProgress.GetSelectedItemSkin(kuRifleB), 0);
}

// -- Skill tree -------------------------------------------------------------------------------

TEST_F(FrontEndLoadoutTest, SkillIndicesSplitIntoTierAndSkill)
{
    struct Case
    {
        unsigned int uIndex;
        bool bValid;
        unsigned int uTier;
        unsigned int uSkill; // the stored value: position + 1
    };
    // The ones digit is the tier and the tens digit the skill's position: 15 is tier 5, second
    // skill, stored as 2. Tiers end at 5 and positions at 1, so 6 and 21 are refused, as is the
    // largest unsigned value.
    Case const kaxCases[] = {{0, true, 0, 1}, {15, true, 5, 2}, {10, true, 0, 2}, {5, true, 5, 1}, {21, false, 0, 0}, {6, false, 0, 0}, {4294967295u, false, 0, 0}};
    for (Case const& rxCase : kaxCases)
    {
        // Both start at 9, because a refused index must set them to 0 and not leave the caller's
        // old values.
        unsigned int uTier = 9, uSkill = 9;
        EXPECT_EQ(SkillTree::ConvertIndexToLevelSkill(rxCase.uIndex, uTier, uSkill), rxCase.bValid) << rxCase.uIndex;
        EXPECT_EQ(uTier, rxCase.uTier) << rxCase.uIndex;
        EXPECT_EQ(uSkill, rxCase.uSkill) << rxCase.uIndex;
    }
    bool bResult = true;
    Run(L"Frontend.CharacterSkill.OnSelectSkillButton 21", &bResult);
    EXPECT_FALSE(bResult);
}

TEST_F(FrontEndLoadoutTest, PerkAndRankIconsFollowTheIndexTheHighlightAndThePresetsSkills)
{
    constexpr unsigned int kuIconParam = 0x154F20CAu;
    AddPerk(2, 1, 0, 0);
    // The tier goes into the parameter's name as two digits. Tier 2 gets rank 7, and the other
    // tiers have no entry in the table.
    char acTier[] = "02";
    bp::Set(bp::Add(ZT_PlayerProfile_PlayerProgress::kuPerkTableType, ZT_PlayerProfile_PlayerProgress::kuPerkTable),
            Tolva_ConcatenateHashID(SkillTree::kuRankParamBase, acTier), 7);
    // Gives the edited preset skill 1 at tier 2, for the lines that show the chosen skill's icon;
    // the other tiers stay without a choice.
    Preset(0).SetExtraByte(2, 1);

    // Each line: its result, the perk whose icon shows (0: none) and the rank images (-1: blank).
    struct Case
    {
        wchar_t const* wszLine;
        bool bResult;
        unsigned int uPerk;
        std::vector<int> xRanks;
    };
    // The rows share the page's state and must stay in this order: the highlighted texture shows
    // nothing until the line that highlights button 2 has run. Of 258 the low 8 bits are 2, as 258
    // = 256 + 2.
    Case const kaxCases[] = {
        {L"Frontend.CharacterSkill.PopulateSkillButtonTexture 2", true, 2 * 16 + 1, {}},
        {L"Frontend.CharacterSkill.PopulateSkillButtonTexture 12", true, 0, {}}, // tier 2's second perk is missing
        {L"Frontend.CharacterSkill.PopulateSkillButtonTexture 21", false, 0, {}},
        {L"Frontend.CharacterSkill.PopulateRankTexture 2", true, 0, {7}},
        {L"Frontend.CharacterSkill.PopulateRankTexture 3", true, 0, {-1}}, // the table lacks it: rank 0, no icon
        {L"Frontend.CharacterSkill.PopulateRankTexture 6", false, 0, {}},
        {L"Frontend.CharacterSkill.PopulateHighlightedTexture", true, 0, {}}, // nothing highlighted yet
        {L"Frontend.CharacterSkill.OnHilightSkillBotton 2", true, 0, {}},
        {L"Frontend.CharacterSkill.PopulateHighlightedTexture", true, 2 * 16 + 1, {}},
        {L"Frontend.CharacterSkill.PopulateHighlightedRankTexture", true, 0, {7}},
        {L"Frontend.Loadout.ListBox_PopulateSelectedSkillIcon 2", true, 2 * 16 + 1, {}},
        {L"Frontend.Loadout.ListBox_PopulateSelectedSkillIcon 258", true, 2 * 16 + 1, {}}, // the tier is the low 8 bits
        {L"Frontend.Loadout.ListBox_PopulateSelectedSkillIcon 3", true, 0, {}},            // no skill chosen
    };
    for (Case const& rxCase : kaxCases)
    {
        // The wide text is turned into a printable string first, so that a failure names its
        // console line.
        SCOPED_TRACE(testing::PrintToString(std::wstring(rxCase.wszLine)));
        m_xWorld.m_xImages.clear();
        m_xWorld.m_xRankImages.clear();
        // Set to the opposite of what is expected, so that a command that does not report its
        // result fails in either direction.
        bool bResult = !rxCase.bResult;
        Run(rxCase.wszLine, &bResult);
        EXPECT_EQ(bResult, rxCase.bResult);
        using Shown = std::vector<std::pair<unsigned int, unsigned int>>;
        // One image or none at all: a command that drew the right icon and then another would fail
        // too.
        Shown const xExpected = rxCase.uPerk ? Shown{{rxCase.uPerk, kuIconParam}} : Shown{};
        EXPECT_EQ(m_xWorld.m_xImages, xExpected);
        EXPECT_EQ(m_xWorld.m_xRankImages, rxCase.xRanks);
    }
}

TEST_F(FrontEndLoadoutTest, TheMultiplayerConfirmationSendsOnlyInAPlayedAdversarialOrSurvivalLevel)
{
    struct Case
    {
        unsigned int uMode;
        bool bInLevel;
        unsigned int uSent;
    };
    // The three modes that send are tried in a played level, and team deathmatch once more outside
    // of one, so that the mode and the level are both shown to count.
    Case const kaxCases[] = {
        {GAMEMODE_TEAM_DEATHMATCH, true, 1}, {GAMEMODE_RIFLE_VS_MG, true, 1}, {GAMEMODE_SURVIVAL, true, 1},
        {GAMEMODE_OVERWATCH, true, 0},       {GAMEMODE_CAMPAIGN, true, 0},    {GAMEMODE_SHOOTING_RANGE, true, 0},
        {GAMEMODE_TEAM_DEATHMATCH, false, 0},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.uMode);
        m_xWorld.m_uGameMode = rxCase.uMode;
        m_xWorld.m_bInLevel = rxCase.bInLevel;
        m_xWorld.m_uConfirmations = 0;
        bool bResult = false;
        EXPECT_EQ(Run(L"Frontend.Loadout.AMPConfirmation", &bResult), L"");
        // The command succeeds and prints nothing even where it sends nothing; the count of
        // messages is the one visible difference.
        EXPECT_TRUE(bResult);
        EXPECT_EQ(m_xWorld.m_uConfirmations, rxCase.uSent);
    }
}

TEST_F(FrontEndLoadoutTest, TheFirstSkillChoiceFillsEveryPresetAndLaterOnesOnlyTheEditedOne)
{
    // Level 1 opens tiers 0 and 1. Tier 2 is still locked, as the last checks before the level
    // changes show.
    m_xWorld.m_xProgress.SetCharacterSkillLevel(1);
    Loadout::Test_SetLoadoutToEdit(2);
    EXPECT_EQ(Run(L"Frontend.Loadout.VisibilityIsAnySkillNew"), L"1");
    Run(L"Frontend.CharacterSkill.OnSelectSkillButton 11"); // tier 1, second skill
    // No preset had a skill in tier 1 yet, so the choice goes to all four of them, not just to
    // preset 2, which is being edited.
    for (unsigned int u = 0; u < 4; ++u)
        EXPECT_EQ(Preset(u).GetExtraByte(1), 2) << u;
    // Tier 1 now has a skill, so changing it touches preset 2 alone and preset 0 keeps the second
    // skill.
    Run(L"Frontend.CharacterSkill.OnSelectSkillButton 1");
    EXPECT_EQ(Preset(2).GetExtraByte(1), 1);
    EXPECT_EQ(Preset(0).GetExtraByte(1), 2);
    EXPECT_EQ(SkillTree::GetSelectedLevel(), 1);
    EXPECT_EQ(SkillTree::GetSelectedSkill(), 1);
    EXPECT_EQ(Run(L"Frontend.CharacterSkill.SkillButtonVisibility 1"), L"1");
    EXPECT_EQ(Run(L"Frontend.Loadout.ListBox_VisibilityIsSkillInUse 1"), L"1");
    // Tier 0 is open and nothing has been chosen in it, so it still counts as new.
    EXPECT_EQ(Run(L"Frontend.Loadout.ListBox_VisibilityIsSkillNew 0"), L"1");
    EXPECT_EQ(Run(L"Frontend.Loadout.ListBox_VisibilityIsSkillNew 2"), L""); // locked: nothing
    EXPECT_EQ(Run(L"Frontend.Loadout.ListBox_VisibilityIsSkillLocked 2"), L"1");

    // A level of -1 locks even tier 0, so no skill can be new. The level is signed and must not be
    // taken for a large number.
    m_xWorld.m_xProgress.SetCharacterSkillLevel(-1);
    EXPECT_EQ(Run(L"Frontend.Loadout.VisibilityIsAnySkillNew"), L"0");
    EXPECT_EQ(Run(L"Frontend.CharacterSkill.LevelThresholdVisibility 0"), L"0");
    EXPECT_EQ(Run(L"Frontend.Loadout.ListBox_VisibilityIsSkillLocked 0"), L"1");
    // No perk table: every tier's rank reads as 255.
    EXPECT_EQ(Run(L"Frontend.CharacterSkill.PopulateRankNum 3"), L"255");
}

// -- Statistics bars ----------------------------------------------------------------------------

TEST_F(FrontEndLoadoutTest, BarsNormaliseAgainstTheirLimitsAndCodeTheDifference)
{
    struct Case
    {
        float fCurrent, fHighlighted, fMin, fMax;
        float fCurrentOut, fHighlightedOut;
        int iDifference;
    };
    // A bar is (value - min) / (max - min), held at 1 at the top: 7 in the range 0 to 10 gives
    // 0.7. The code is 1 when the highlighted item's bar is longer, 0 when it is shorter and 2
    // when they are equal. With both limits at 5 there is no range to divide by, so 4 and 9 give
    // two empty bars, and these are equal.
    Case const kaxCases[] = {
        {5.0f, 10.0f, 0.0f, 10.0f, 0.5f, 1.0f, 1},
        {5.0f, 20.0f, 0.0f, 10.0f, 0.5f, 1.0f, 1},  // above the maximum: clamped to 1
        {7.0f, 3.0f, 0.0f, 10.0f, 0.7f, 0.3f, 0},
        {4.0f, 4.0f, 0.0f, 10.0f, 0.4f, 0.4f, 2},
        {4.0f, 9.0f, 5.0f, 5.0f, 0.0f, 0.0f, 2},    // limits coincide
    };
    for (Case const& rxCase : kaxCases)
    {
        Loadout::StatsBarValues xBar;
        Loadout::RefreshStatsElement(1, rxCase.fCurrent, rxCase.fHighlighted, rxCase.fMin, rxCase.fMax, xBar);
        EXPECT_FLOAT_EQ(xBar.fCurrent, rxCase.fCurrentOut) << rxCase.fCurrent;
        EXPECT_FLOAT_EQ(xBar.fHighlighted, rxCase.fHighlightedOut) << rxCase.fCurrent;
        EXPECT_EQ(xBar.iDifference, rxCase.iDifference) << rxCase.fCurrent;
        EXPECT_FLOAT_EQ(xBar.fHighest, std::max(rxCase.fCurrentOut, rxCase.fHighlightedOut));
    }
    // Recovery parameters of 0 show no recoil instead of dividing by them.
    EXPECT_EQ(Loadout::CalculateRecoil({1, 2, 3, 4}, {0, 0}, {1, 1}, true), 0.0f);
    // The kicks sum to 10 and the recoveries to 5, so the result is -(10 / 5) = -2, negative
    // because less recoil is better. The last argument brings in the aimed values, which turns it
    // into -1.5.
    EXPECT_FLOAT_EQ(Loadout::CalculateRecoil({1, 2, 3, 4}, {2, 3}, {0, 0}, false), -2.0f);
    EXPECT_FLOAT_EQ(Loadout::CalculateRecoil({1, 2, 3, 4}, {2, 3}, {1, 1}, true), -1.5f);
}

TEST_F(FrontEndLoadoutTest, MagazineSizesThirtyAgainstTwentyPrintMinusTen)
{
    Tolva_Blueprint& rxConfig = bp::Add(Loadout::kuSettingsType, Loadout::kuStatsConfigName);
    // The limits are found by a name hashed piece by piece: the statistic, the weapon slot's page,
    // then .Min or .Max. Both limits must be set, since equal limits give empty bars and no
    // difference.
    unsigned int const uMagazine = Tolva_ConcatenateHashID(Loadout::kauStatsConfigNames[Loadout::kuStatsTypeMagazine], ".Primary");
    bp::Set(rxConfig, Tolva_ConcatenateHashID(uMagazine, ".Min"), 0.0f);
    bp::Set(rxConfig, Tolva_ConcatenateHashID(uMagazine, ".Max"), 100.0f);
    m_xWorld.m_xStats[kuRifleA * 16 + Loadout::kuStatsTypeMagazine] = 30.0f;
    m_xWorld.m_xStats[kuRifleB * 16 + Loadout::kuStatsTypeMagazine] = 20.0f;
    // Rifle A in the slot is what the highlighted rifle is compared with.
    Preset(0).SetUniqueSlotItemHash(ZT_INVENTORYSLOT_WEAPON_1, kuRifleA);
    Loadout::OnInit();
    Loadout::Test_SetSelectedItem(1); // rifle B
    Loadout::OnUpdate();
    EXPECT_EQ(Loadout::GetStatsBarCount(), 7u);
    // The difference is the highlighted item's size minus the slot's: 20 - 30 = -10.
    EXPECT_EQ(Run(L"Frontend.Loadout.PopulateMagSizeDifference"), L"-10");
    Loadout::Test_SetSelectedItem(0); // the slot's own rifle: equal bars
    Loadout::OnUpdate();
    EXPECT_EQ(Run(L"Frontend.Loadout.PopulateMagSizeDifference"), L"");
    // With one rifle on both sides the seven bars must be coded as equal, including those that
    // have no limits configured.
    for (unsigned int uBar = 0; uBar < 7; ++uBar)
        EXPECT_EQ(Loadout::GetStatsBar(uBar).iDifference, 2) << uBar;
    // The item page shows no bars; all ten are reset.
    Loadout::Test_SetSelectedInventorySlot(4);
    Loadout::OnUpdate();
    EXPECT_EQ(Loadout::GetStatsBarCount(), 0u);
    EXPECT_EQ(Loadout::GetStatsBar(6).uType, Loadout::kuStatsTypeNone);
}

// -- Preview actor ------------------------------------------------------------------------------

TEST_F(FrontEndLoadoutTest, PresentingBlocksSwitchesForItsTimeAndAnEmptyHandNeverWaits)
{
    // Steady means that the hand is in the state asked for and has been in it for longer than 0.1
    // s, here 0.2 s.
    Loadout::PreviewActorState xSteady;
    xSteady.uItemInHand = kuRifleA;
    xSteady.uHandState = xSteady.uRequestedHandState = 3;
    xSteady.fTimeInHandState = 0.2f;
    Loadout::PreviewActorState xRaising = xSteady;
    xRaising.fTimeInHandState = 0.05f; // not yet steady for 0.1 s
    // An empty hand has nothing to wait for, so it may switch even with a sequence state of 3 and
    // while the timers below are running.
    Loadout::PreviewActorState xEmpty;
    xEmpty.uItemInHand = Loadout::kuEmptyHandType;
    xEmpty.iSequenceState = 3;
    EXPECT_TRUE(Loadout::ActorCanSwitchWeaponsInSlot(xSteady));
    EXPECT_FALSE(Loadout::ActorCanSwitchWeaponsInSlot(xRaising));

    struct Case
    {
        bool bStart;
        float fBlocked; // seconds the switch stays blocked
    };
    // Starting to present blocks a switch for 1 s, stopping for 1.25 s.
    for (Case const& rxCase : {Case{true, 1.0f}, Case{false, 1.25f}})
    {
        // Clears the timers and flags that the previous case left; without it the blocked time
        // would be measured wrongly.
        Loadout::Test_Reset();
        m_xWorld.m_bActor = true;
        m_xWorld.m_xActor = xSteady;
        // The two flags are opposites, so the update has a change to carry out. With equal flags
        // it would have no reason to set the property or to start a timer.
        Loadout::Test_SetActorPresenting(rxCase.bStart, !rxCase.bStart);
        Loadout::UpdatePreviewActor();
        EXPECT_EQ(m_xWorld.m_bPresenting, rxCase.bStart);
        float fElapsed = 0.0f;
        // The bound of 5 s ends the loop if the block is never lifted, and the time check after it
        // then fails.
        while (!Loadout::ActorCanSwitchWeaponsInSlot(xSteady) && fElapsed < 5.0f)
        {
            EXPECT_TRUE(Loadout::ActorCanSwitchWeaponsInSlot(xEmpty));
            Loadout::UpdatePresentationTimers(0.05f);
            fElapsed += 0.05f;
        }
        // Time is counted in steps of 0.05 s, so the result can be off by one step; the extra
        // 0.001 covers rounding.
        EXPECT_NEAR(fElapsed, rxCase.fBlocked, 0.051f) << (rxCase.bStart ? "start" : "stop");
    }
    // A change of the highlight blocks presenting for 1.25 s.
    Loadout::ArmPresentationTimers();
    EXPECT_FALSE(Loadout::ActorCanStartOrStopPresentingGun(xSteady));
    EXPECT_TRUE(Loadout::ActorCanStartOrStopPresentingGun(xEmpty));
}

// The hand's swap takes its animation's time: a request whose item the hand
// reaches on a later update completes then, giving and swapping no more.
TEST_F(FrontEndLoadoutTest, ARequestCompletesWhenTheHandGetsToItsItemLater)
{
    m_xWorld.m_bActor = true;
    // The hand is empty, so the actor can act at once and the first update both gives the item and
    // asks for the swap.
    m_xWorld.m_xActor.uItemInHand = Loadout::kuEmptyHandType;
    Loadout::SetWeaponPreviewRequest(0, kuRifleB);
    Loadout::UpdatePreviewActor();
    // ASSERTs, because the rest of the test is about what happens after exactly one gift and one
    // swap with the request still open.
    ASSERT_EQ(m_xWorld.m_xGiven.size(), 1u);
    ASSERT_EQ(m_xWorld.m_xSwaps, std::vector<unsigned int>{0});
    ASSERT_FALSE(Loadout::GetWeaponPreviewRequest().bComplete);

    // Still drawing: not steady, so nothing more is asked.
    m_xWorld.m_xActor.uItemInHand = kuRifleB;
    m_xWorld.m_xActor.uHandState = 2;
    // Completion is also announced on the standard output, which is captured around this one
    // update.
    testing::internal::CaptureStdout();
    Loadout::UpdatePreviewActor();
    std::string const szPrinted = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Loadout::GetWeaponPreviewRequest().bComplete);
    EXPECT_NE(szPrinted.find("holds 0x"), std::string::npos) << szPrinted;
    // One more update after completion, to show that a finished request is not carried out a
    // second time.
    Loadout::UpdatePreviewActor();
    EXPECT_EQ(m_xWorld.m_xGiven.size(), 1u);
    EXPECT_EQ(m_xWorld.m_xSwaps.size(), 1u);
}

TEST_F(FrontEndLoadoutTest, RequestsGiveTheItemInAZeroedPayloadAndItemSlotsCompleteWithoutASwap)
{
    m_xWorld.m_bActor = true;
    m_xWorld.m_xActor.uItemInHand = Loadout::kuEmptyHandType;
    // Slot 1 is a weapon slot, so the update gives the item and then swaps the hand to it. The
    // request stays open until the hand holds the item.
    Loadout::SetWeaponPreviewRequest(1, kuRifleB);
    Loadout::UpdatePreviewActor();
    ASSERT_EQ(m_xWorld.m_xGiven.size(), 1u);
    EXPECT_EQ(m_xWorld.m_xGiven[0].first, Loadout::kuFrontEndActorGuid);
    // Bytes 4 to 7 are the item's hash with the low byte first, so 0x1002 reads 0x02, 0x10, 0, 0.
    // Byte 8 is the quantity.
    std::vector<unsigned char> const xExpected = {0, 0, 0, 0, 0x02, 0x10, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(m_xWorld.m_xGiven[0].second, xExpected); // quantity 1 for an unknown firearm; bytes 14 and 15 are 0
    EXPECT_EQ(m_xWorld.m_xSwaps, std::vector<unsigned int>{1});
    EXPECT_FALSE(Loadout::GetWeaponPreviewRequest().bComplete); // the hand has not changed yet

    // Slot 5 is an item slot: the request completes in the same update with no hand swap, so the
    // count of swaps stays at 1.
    Loadout::SetWeaponPreviewRequest(5, kuGrenade);
    Loadout::UpdatePreviewActor();
    EXPECT_TRUE(Loadout::GetWeaponPreviewRequest().bComplete);
    EXPECT_EQ(m_xWorld.m_xSwaps.size(), 1u);

    unsigned char aucPayload[Loadout::kuGiveItemPayloadSize];
    // Filled with 0xCD, so that bytes the function should clear, such as 14 and 15, cannot be 0 by
    // luck.
    std::memset(aucPayload, 0xCD, sizeof aucPayload);
    Loadout::BuildGiveItemPayload(0xA1B2C3D4u, 30, true, 0x77, aucPayload);
    EXPECT_EQ(aucPayload[13], 1);
    EXPECT_EQ(aucPayload[14], 0);
    EXPECT_EQ(aucPayload[15], 0);
    EXPECT_EQ(aucPayload[16], 0x77);
    // The top byte of the hash comes last in its four bytes. Byte 13 is the flag and byte 16 the
    // last value passed.
    EXPECT_EQ(aucPayload[7], 0xA1);

    // The customisation page raises the weapon and its way back lowers it again.
    Loadout::OnInit();
    Run(L"Frontend.Loadout.Customise.OnInit");
    EXPECT_TRUE(Loadout::ShouldActorPresentWeapon());
    EXPECT_TRUE(Loadout::IsCustomisePageUIShown());
    Run(L"Frontend.Loadout.Customise.OnBack");
    EXPECT_FALSE(Loadout::ShouldActorPresentWeapon());
}

TEST_F(FrontEndLoadoutTest, ThePickupComparisonTakesThePickupsPageAndTheListShowsTheWeaponsFacts)
{
    Tolva_Blueprint& rxConfig = bp::Add(Loadout::kuSettingsType, Loadout::kuStatsConfigName);
    // The limits are given for the .Secondary page alone. Rifle B is of inventory slot 1, so the
    // comparison must use these, not the .Primary ones.
    unsigned int const uMagazine = Tolva_ConcatenateHashID(Loadout::kauStatsConfigNames[Loadout::kuStatsTypeMagazine], ".Secondary");
    bp::Set(rxConfig, Tolva_ConcatenateHashID(uMagazine, ".Min"), 0.0f);
    bp::Set(rxConfig, Tolva_ConcatenateHashID(uMagazine, ".Max"), 100.0f);
    // Called directly, since the comparison below runs before there has been an OnInit in this
    // test.
    Loadout::ReadStatsBarConfiguration();
    m_xWorld.m_xStats[kuRifleA * 16 + Loadout::kuStatsTypeMagazine] = 30.0f;
    m_xWorld.m_xStats[kuRifleB * 16 + Loadout::kuStatsTypeMagazine] = 20.0f;
    // Rifle B as an item type: a firearm of inventory slot 1 with 20 rounds.
    bp::Set(Item(kuRifleB), ZT_ItemType::kuComponentsHash, static_cast<int>(ZT_ITEMCOMPONENT_FIREARM));
    // The slot decides which page the comparison takes. It has to be in the blueprint before the
    // type is initialised from it a few lines down.
    bp::Set(Item(kuRifleB), ZT_ItemType::kuSlotHash, 1);
    bp::Set(Item(kuRifleB), 0xA3476A93u, 20);
    ZT_ItemTypeStore xStore;
    ZT_ActiveType* const pxRifleB = xStore.ConstructActiveType(kuRifleB, kuRifleB, ZT_ITEMCOMPONENT_FIREARM);
    pxRifleB->InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser(&Item(kuRifleB), 0, nullptr));
    m_xWorld.m_xActiveTypes[kuRifleB] = pxRifleB;

    // Without an item type for the pickup its slot is unknown, so the call must leave the page as
    // it was, with no highlighted item.
    Loadout::InitialiseDataForInGameWeaponComparison(kuRifleA, 0x9999u); // no item type: nothing
    EXPECT_EQ(Loadout::GetActualHighlightedItemID(), 0u);
    Loadout::InitialiseDataForInGameWeaponComparison(kuRifleA, kuRifleB);
    EXPECT_EQ(Loadout::GetWeaponSlotToEdit(), 1u);
    EXPECT_EQ(Loadout::GetSelectedInventorySlot(), 1u);
    // The pickup takes the highlighted item's place and the held weapon that of the slot: 20 - 30
    // = -10.
    EXPECT_EQ(Run(L"Frontend.Loadout.PopulateMagSizeDifference"), L"-10");
    EXPECT_EQ(Run(L"Frontend.Loadout.InGame.PopulatePickupMagazineSize"), L"20");
    EXPECT_EQ(Run(L"Frontend.Loadout.InGame.PickupWeaponUpgradeEquipped 2"), L"1");
    EXPECT_EQ(Run(L"Frontend.Loadout.InGame.CurrentWeaponUpgradeEquipped 2"), L"0");

    // The rifle list: A has no item type, B is a firearm without a gunshot loudness (silenced).
    Loadout::Test_SetSelectedInventorySlot(0);
    // The comparison above left the page on slot 1, so the slot is set back to 0 and the lists are
    // built again before the rifle list is looked at.
    Loadout::OnInit();
    Loadout::OnUpdate();
    int const iB = Loadout::FindInCurrentList(kuRifleB);
    int const iA = Loadout::FindInCurrentList(kuRifleA);
    // A negative index means not found. The ASSERTs keep it from being built into the console
    // lines below.
    ASSERT_GE(iB, 0);
    ASSERT_GE(iA, 0);
    EXPECT_EQ(Run((L"Frontend.Loadout.ListboxPopulateMagazineSize " + std::to_wstring(iB)).c_str()), L"20");
    // Rifle A has a magazine statistic of 30, but the list reads the size from the item type, and
    // A has none.
    EXPECT_EQ(Run((L"Frontend.Loadout.ListboxPopulateMagazineSize " + std::to_wstring(iA)).c_str()), L"0");
    EXPECT_EQ(Run((L"Frontend.Loadout.ListBoxVisibilityHasSilencer " + std::to_wstring(iB)).c_str()), L"1");
    EXPECT_EQ(Run((L"Frontend.Loadout.ListBoxVisibilityHasSilencer " + std::to_wstring(iA)).c_str()), L"0");
    bool bResult = true;
    // The list's size is the first index past its end, so this checks the bound exactly.
    Run((L"Frontend.Loadout.ListboxPopulateMagazineSize " + std::to_wstring(Loadout::GetCurrentList().size())).c_str(), &bResult);
    EXPECT_FALSE(bResult);
}
TEST_F(FrontEndLoadoutTest, TheHighlightedItemsUseTextsFollowItsUseListAndItsKind)
{
    constexpr unsigned int kuUseSheet = 0x5EE7u, kuThrow = 0x3001u, kuPlant = 0x3002u;
    // Allocated with new and handed to StorePage below; the test does not delete it, and the texts
    // are closed down at the end.
    auto* const pxPage = new Tolva_HashedLocalisedText_Page(8, 256);
    for (auto const& [uText, wszText] : std::vector<std::pair<unsigned int, wchar_t const*>>{
             {0x31u, L"Throw"}, {0x32u, L"Plant"}, {0x33u, L"Heal"}, {0x34u, L"Explodes"}, {0x35u, L"Blast"}, {0x36u, L"Mends"}, {0x37u, L"Boom"}})
    {
        // One character more than wcslen reports, for the terminating zero that wcscpy writes.
        wchar_t* const pwcText = pxPage->AllocateChars(static_cast<unsigned int>(std::wcslen(wszText) + 1));
        std::wcscpy(pwcText, wszText);
        pxPage->AddString(uText, pwcText);
    }
    ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(kuUseSheet, pxPage, true));
    for (auto const& [uItem, uName] : std::vector<std::pair<unsigned int, unsigned int>>{{kuThrow, 0x31u}, {kuPlant, 0x32u}, {kuMedkit, 0x33u}})
    {
        // The medkit already exists from the fixture, so it is changed in place. The two uses are
        // new item blueprints outside the categories and so appear in no list.
        Tolva_Blueprint& rxItem = uItem == kuMedkit ? Item(kuMedkit) : bp::Add(Loadout::kuItemType, uItem);
        bp::Set(rxItem, Loadout::kuItemSheetParam, kuUseSheet);
        bp::Set(rxItem, 0x3E97A99Au, uName);
    }
    // The grenade (an explosive) throws or plants; the medkit (first aid) has no use list.
    bp::Set(Item(kuGrenade), ZT_ItemType::kuCategoryHash, 15);
    bp::Set(Item(kuMedkit), ZT_ItemType::kuCategoryHash, 17);
    ZT_ItemTypeStore xStore;
    // The types hold on to this group and the page to the types, so both locals must stay alive
    // until the last console line of the test.
    ZT_ItemTypeGroup xUses;
    unsigned int const auUses[2] = {kuThrow, kuPlant};
    xUses.InitialiseFromBlueprintParameters(2, auUses, 0);
    for (unsigned int const uItem : {kuGrenade, kuMedkit})
    {
        ZT_ActiveType* const pxType = xStore.ConstructActiveType(uItem, uItem, 0);
        pxType->InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser(&Item(uItem), 0, nullptr));
        // Only the grenade gets the group. The medkit has no use list and so stands for both of
        // its own uses, which is why its two names are the same.
        if (uItem == kuGrenade)
            pxType->SetUsageModeGroup(&xUses);
        m_xWorld.m_xActiveTypes[uItem] = pxType;
    }
    struct Case
    {
        unsigned int uItem;
        wchar_t const* wszPrimary;
        wchar_t const* wszSecondary;
        wchar_t const* wszKind;
        unsigned int uIcon;
    };
    // The grenade shows its first use as primary, with that use's icon, and its second as
    // secondary. The kind printed is 0 for category 15 and 1 for category 17.
    Case const kaxCases[] = {{kuGrenade, L"Throw", L"Plant", L"0", kuThrow}, {kuMedkit, L"Heal", L"Heal", L"1", kuMedkit}};
    Loadout::Test_SetSelectedInventorySlot(4);
    Loadout::OnInit();
    Loadout::OnUpdate();
    for (Case const& rxCase : kaxCases)
    {
        // The index is looked up for each item, so the test does not depend on how the list is
        // sorted.
        int const iIndex = Loadout::FindInCurrentList(rxCase.uItem);
        ASSERT_GE(iIndex, 0);
        Loadout::Test_SetSelectedItem(static_cast<unsigned int>(iIndex));
        Loadout::OnUpdate();
        ASSERT_EQ(Loadout::GetHighlightedItemID(), rxCase.uItem);
        EXPECT_EQ(Run(L"Frontend.Loadout.PopulateHighlightedItemPrimaryName"), rxCase.wszPrimary);
        EXPECT_EQ(Run(L"Frontend.Loadout.PopulateHighlightedItemSecondaryName"), rxCase.wszSecondary);
        EXPECT_EQ(Run(L"Frontend.Loadout.PopulateHighlightedItemType"), rxCase.wszKind);
        Run(L"Frontend.Loadout.PopulateHighlightedItemPrimaryUseIcon");
        EXPECT_EQ(m_xWorld.m_uMediumImage, rxCase.uIcon);
    }

    // Use descriptions: the shown use's own, unless the fixed table names the
    // highlighted item itself (the last entry for it wins; an entry for a
    // use is not the item's).
    bp::Set(Item(kuThrow), 0x07FCC780u, 0x34u);
    bp::Set(Item(kuMedkit), 0x07FCC780u, 0x36u);
    struct DescriptionCase
    {
        bool bTable;
        unsigned int uItem;
        wchar_t const* wszPrimary;
        wchar_t const* wszSecondary;
    };
    // The table overrides both uses of the grenade: 0x37 (Boom) stands after 0x35 (Blast) and
    // wins. The medkit is not in the table and keeps the text set on its own blueprint.
    DescriptionCase const kaxDescriptions[] = {
        {false, kuGrenade, L"Explodes", L""}, // the plant use has no description
        {false, kuMedkit, L"Mends", L"Mends"},
        {true, kuGrenade, L"Boom", L"Boom"},
        {true, kuMedkit, L"Mends", L"Mends"},
    };
    for (DescriptionCase const& rxCase : kaxDescriptions)
    {
        SCOPED_TRACE(rxCase.uItem);
        m_xWorld.m_xOverrides.clear();
        // The entry for the throwing use names 0x33, so "Heal" would turn up as a description if
        // uses were looked up in the table.
        if (rxCase.bTable)
            m_xWorld.m_xOverrides = {{kuGrenade, kuUseSheet, 0x35u}, {kuThrow, kuUseSheet, 0x33u}, {kuGrenade, kuUseSheet, 0x37u}};
        Loadout::Test_SetSelectedItem(static_cast<unsigned int>(Loadout::FindInCurrentList(rxCase.uItem)));
        Loadout::OnUpdate();
        EXPECT_EQ(Run(L"Frontend.Loadout.PopulateHighlightedItemPrimaryDesc"), rxCase.wszPrimary);
        EXPECT_EQ(Run(L"Frontend.Loadout.PopulateHighlightedItemSecondaryDesc"), rxCase.wszSecondary);
    }
    // The stored page belongs to static state that TearDown does not touch, so it is closed down
    // here.
    Tolva_HashedLocalisedText::Shutdown();
}
TEST_F(FrontEndLoadoutTest, TheShootingRangesLoadoutPageTakesTheHeldWeaponAndGivesItToTheRangesCharacter)
{
    // Set before the refused call, so that slot 3 alone is the reason why nothing happens.
    m_xWorld.m_uRangeWeapon = kuRifleB;
    Loadout::ShootingRangeInitLoadoutList(3); // not a weapon slot: nothing
    Loadout::ShootingRangeInitLoadoutList(0);
    EXPECT_EQ(Loadout::GetCurrentList().size(), 2u); // the two known rifles
    EXPECT_EQ(Loadout::GetHighlightedItemID(), kuRifleB);
    EXPECT_EQ(Loadout::GetCurrentItemID(), kuRifleB);
    EXPECT_EQ(Loadout::GetActualHighlightedItemID(), kuRifleB);
    EXPECT_EQ(Loadout::GetSelectedInventorySlot(), 0u);
    EXPECT_EQ(Loadout::GetWeaponSlotToEdit(), 0u);
    // The held weapon is also the selected list entry. Were the index left behind, the next update
    // could highlight another rifle.
    EXPECT_EQ(static_cast<int>(Loadout::GetSelectedItem()), Loadout::FindInCurrentList(kuRifleB));
    EXPECT_EQ(m_xWorld.m_xRangeEvents, (std::vector<unsigned int>{0x5A00u, kuRifleB})); // hand to slot 0, then the swap reported
    ASSERT_EQ(m_xWorld.m_xGiven.size(), 1u);
    EXPECT_EQ(m_xWorld.m_xGiven[0].first, Loadout::kuRangeActorGuid);
    EXPECT_EQ(m_xWorld.m_xSwaps, (std::vector<unsigned int>{0u}));
    // Complete at once, with no UpdatePreviewActor call from the test and without a front end
    // actor: the weapon went to the range's actor by the one give and swap above.
    EXPECT_TRUE(Loadout::GetWeaponPreviewRequest().bComplete);

    // Without the range's player actor the page stays as it was.
    m_xWorld.m_xGiven.clear();
    m_xWorld.m_uRangeWeapon = 0;
    // Asks for slot 1 while the fake reports no weapon. The slot to edit must remain 0 and nothing
    // may be given.
    Loadout::ShootingRangeInitLoadoutList(1);
    EXPECT_EQ(Loadout::GetWeaponSlotToEdit(), 0u);
    EXPECT_TRUE(m_xWorld.m_xGiven.empty());

    // The range HUD's customise page shows the customise view with the weapon presented, and hides both again.
    ZT_HUD_ShootingRangeNeighbours xRange;
    // Called on the range's own neighbours object, but the effect is read from Loadout, as both
    // work on the page's static state.
    xRange.EnterCustomisePage();
    EXPECT_TRUE(Loadout::IsCustomisePageUIShown());
    EXPECT_TRUE(Loadout::ShouldActorPresentWeapon());
    xRange.LeaveCustomisePage();
    EXPECT_FALSE(Loadout::ShouldActorPresentWeapon());
}
TEST_F(FrontEndLoadoutTest, TheSlotsAndTheListShowTheirItemsLargeImages)
{
    Preset(0).SetUniqueSlotItemHash(ZT_INVENTORYSLOT_WEAPON_1, kuRifleA);
    Loadout::OnInit();
    Loadout::OnUpdate();
    // The slot's image comes from the preset's weapon, while the list's image further down comes
    // from the entry's index; the two rifles differ so that they cannot be confused.
    Run(L"Frontend.Loadout.ListboxPopulateSlotImage 0");
    EXPECT_EQ(m_xWorld.m_uLargeImage, kuRifleA);
    int const iB = Loadout::FindInCurrentList(kuRifleB);
    ASSERT_GE(iB, 0);
    Run((L"Frontend.Loadout.ListboxPopulateItemImage " + std::to_wstring(iB)).c_str());
    EXPECT_EQ(m_xWorld.m_uLargeImage, kuRifleB);
    // Slots end at 8, and -1 must not wrap round to a valid slot. The rifle list has two entries,
    // so index 2 is the first one past it.
    for (wchar_t const* const wszLine : {L"Frontend.Loadout.ListboxPopulateSlotImage 9", L"Frontend.Loadout.ListboxPopulateSlotImage -1",
                                         L"Frontend.Loadout.ListboxPopulateItemImage 2"})
    {
        bool bResult = true;
        Run(wszLine, &bResult);
        EXPECT_FALSE(bResult) << wszLine;
    }
}
TEST_F(FrontEndLoadoutTest, UpgradeSkinAndReticleIconsComeFromTheirBlueprintsParameters)
{
    constexpr unsigned int kuUpgrade = 0x9000;
    constexpr unsigned int kuSkin = 0x5153;
    constexpr unsigned int kuIconParam = 0xB04B4CBCu, kuOverlayParam = 0x632B5FC9u, kuBaseParam = 0xE31EF26Du, kuSkinParam = 0x76B8764Au;
    AddSkin(kuRifleA, 3, kuSkin);
    // The same level blueprint that AddSkin made, 0x1201. The upgrade's part goes to 0x1221, clear
    // of the skin's part at 0x1205.
    unsigned int const uLevel = kuRifleA + 0x200;
    Tolva_Blueprint& rxPart = bp::Add(Loadout::kuUpgradeType, uLevel + 0x20, uLevel);
    bp::Set(rxPart, Loadout::kuIsUpgradeParam, true);
    bp::Set(rxPart, Loadout::kuPartBlueprintParam, kuUpgrade);
    // AddSkin linked the parts before the upgrade's part existed, so the linkage is established
    // again before OnInit reads the upgrades.
    Tolva_Blueprint_System::EstablishAllLinkage(Loadout::kuUpgradeType);
    // The images are shown from these blueprints, so the upgrade, the skin and reticle 4 each need
    // one. Reticle 5 gets none, which one of the rows below relies on.
    bp::Add(Loadout::kuItemType, kuUpgrade);
    bp::Add(Loadout::kuItemType, kuSkin);
    bp::Add(Loadout::kuSettingsType, Loadout::kuReticleBase + 4);
    Preset(0).SetUniqueSlotItemHash(ZT_INVENTORYSLOT_WEAPON_1, kuRifleA);
    Preset(0).SetReticleIndex(4);
    Loadout::OnInit();
    ASSERT_EQ(Loadout::GetHighlightedItemID(), kuRifleA);
    // ASSERTs, because the rows below make sense only with rifle A highlighted and the upgrade in
    // place 0.
    ASSERT_EQ(Loadout::GetUpgradeFromList(0), kuUpgrade);

    // Each line: whether it succeeds and the image it shows (blueprint 0: none).
    struct Case
    {
        wchar_t const* wszLine;
        bool bResult;
        unsigned int uBlueprint;
        unsigned int uParameter;
    };
    // A bad upgrade or skin index fails the command, while a reticle index without an image of its
    // own (0, 5 and 10) succeeds and shows nothing.
    Case const kaxCases[] = {
        {L"Frontend.Loadout.ListboxPopulateUpgradeIcon 0", true, kuUpgrade, kuIconParam},
        {L"Frontend.Loadout.ListboxPopulateUpgradeIcon 1", false, 0, 0}, // an empty entry
        {L"Frontend.Loadout.ListboxPopulateUpgradeIcon 4", false, 0, 0}, // past the four upgrades
        {L"Frontend.Loadout.ListboxPopulateSkinIcon 3", true, kuSkin, kuSkinParam},
        {L"Frontend.Loadout.ListboxPopulateSkinIcon -1", false, 0, 0},
        {L"Frontend.Loadout.PopulateUpgradeBaseImage", true, kuRifleA, kuBaseParam},
        {L"Frontend.Loadout.PopulateUpgradeOverlayImage", true, kuUpgrade, kuOverlayParam}, // upgrade 0 selected
        {L"Frontend.Loadout.PopulateCurrentlySelectedReticleIcon", true, Loadout::kuReticleBase + 4, Loadout::kuReticleIconParam},
        {L"Frontend.Loadout.PopulateCurrentlySelectedReticleIconByIndex 4", true, Loadout::kuReticleBase + 4, Loadout::kuReticleIconParam},
        {L"Frontend.Loadout.PopulateCurrentlySelectedReticleIconByIndex 5", true, 0, 0},  // no such blueprint
        {L"Frontend.Loadout.PopulateCurrentlySelectedReticleIconByIndex 0", true, 0, 0},  // the weapon's own
        {L"Frontend.Loadout.PopulateCurrentlySelectedReticleIconByIndex 10", true, 0, 0},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(rxCase.wszLine)));
        m_xWorld.m_xImages.clear();
        bool bResult = !rxCase.bResult;
        EXPECT_EQ(Run(rxCase.wszLine, &bResult), L"");
        EXPECT_EQ(bResult, rxCase.bResult);
        using Shown = std::vector<std::pair<unsigned int, unsigned int>>;
        Shown const xExpected = rxCase.uBlueprint ? Shown{{rxCase.uBlueprint, rxCase.uParameter}} : Shown{};
        EXPECT_EQ(m_xWorld.m_xImages, xExpected);
    }
    // The mastery slot selected names no upgrade: no overlay.
    m_xWorld.m_xImages.clear();
    // Index 3 is the mastery, the fourth upgrade place. It is a valid selection but refers to no
    // upgrade blueprint, so the overlay line must draw nothing.
    Run(L"Frontend.Loadout.CurrentSelectedUpgrade 3");
    Run(L"Frontend.Loadout.PopulateUpgradeOverlayImage");
    EXPECT_TRUE(m_xWorld.m_xImages.empty());
}
} // namespace zt_frontend_loadout_test
