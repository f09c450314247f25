// The weapon-upgrade information's lists and commands, and the item images.
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeInitialiser.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_WeaponUpgradeInfoHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_ClientActor_WeaponUpgradeInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ItemTypePopulationHelper.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_WeaponUpgradeInfo_Neighbours.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"

#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <map>
#include <string>
#include <vector>

namespace ZT_Actor_WeaponUpgradeInfo_Test
{
using ZT_TestBlueprints::Add;
using ZT_TestBlueprints::Set;
using Handler = ZT_Actor_WeaponUpgradeInfoHandler;
using N = ZT_WeaponUpgradeInfo_Neighbours;

// Weapon derives the rifle's four image hashes by adding 1 to 4, giving 0x0A000002 to 0x0A000005,
// so the first has the same value as kuSecondary. The two don't clash because tiles and item types
// are looked up in separate maps of the fake.
constexpr unsigned int kuRifle = 0x0A000001u;
constexpr unsigned int kuSecondary = 0x0A000002u;
constexpr unsigned int kuScopeA = 0x0B000001u, kuScopeB = 0x0B000002u, kuBarrel = 0x0B000003u, kuStock = 0x0B000004u;
constexpr unsigned int kuMagazine = 0x0B000005u;
constexpr unsigned int kuTextPage = 0x7E7E0001u;
// The handler takes its progress format from this page, so the value has to match the one it looks
// up. The upgrades' own names live on kuTextPage, which the Upgrade helper writes into each
// blueprint.
constexpr unsigned int kuMenuPage = 0x0033155Fu;
constexpr unsigned int kuSlotType = ZT_ItemTypeStore::kuUpgradeSlotBlueprintType;

// Capture is passed to the console as a plain function pointer with no context argument, so the
// text it collects has to live in a global.
std::wstring g_wszOutput;
void Capture(wchar_t const* wszText) { g_wszOutput += wszText; }
std::wstring RunLine(wchar_t const* wszLine, bool* pbResult = nullptr)
{
    // Capture appends, so without this the previous command's output would stand in front of the
    // new one. Appending also joins output that arrives in several calls.
    g_wszOutput.clear();
    Tolva_CommandConsole::Execute(wszLine, pbResult, &Capture);
    return g_wszOutput;
}

// Stands in for everything the handler asks of the rest of the game. Tests set the maps and values
// before running a command, and read xTiles and xIcons afterwards to see what would have been
// drawn.
class Fake : public N
{
public:
    std::map<unsigned int, ZT_ActiveType const*> xTypes;
    // Keyed by weapon, not by upgrade. The unlock bit for upgrade slot n is bit n + 1: 0x2 unlocks
    // slot 0, 0x4 slot 1 and 0x1E all four.
    std::map<unsigned int, unsigned int> xStatus;
    StatValue xStat, xRequirement;
    // While false, the calculation leaves both outputs as the handler passed them in, which lets a
    // test see the handler's own starting values.
    bool bCalculate = false;
    std::vector<unsigned int> xTiles, xIcons;
    std::map<unsigned int, bool> xLoadedTiles;

    // Both lookups share one map, so a hash can't be known as an item type and unknown as an
    // active type. An unregistered hash gives null from either.
    ZT_ItemType const* GetItemType(unsigned int uHash) override { return GetActiveType(uHash); }
    ZT_ActiveType const* GetActiveType(unsigned int uHash) override
    {
        auto it = xTypes.find(uHash);
        return it == xTypes.end() ? nullptr : it->second;
    }
    // Indexing inserts 0 for a weapon with no entry, so a weapon is fully locked until a test says
    // otherwise.
    unsigned int GetItemStatus(unsigned int uHash) override { return xStatus[uHash]; }
    void CalculateWeaponUpgradeStatAndRequirement(Tolva_Blueprint const&, StatValue& rxStat, StatValue& rxRequirement) override
    {
        if (bCalculate)
        {
            rxStat = xStat;
            rxRequirement = xRequirement;
        }
    }
    bool PopulateIconFromBlueprint(Tolva_Blueprint const& rxBP, unsigned int) override
    {
        // Records the blueprint that was handed over, so a test can tell which upgrade's icon was
        // asked for and that no call came when there was no blueprint.
        xIcons.push_back(rxBP.GetHashID());
        return true;
    }
    bool PopulateTile(unsigned int uTile) override
    {
        // A tile nobody marked as loaded reads as false and is refused. The refusal comes before
        // the push, so xTiles holds accepted tiles only.
        if (!xLoadedTiles[uTile])
            return false;
        xTiles.push_back(uTile);
        return true;
    }
};

class WeaponUpgradeInfo : public ZT_TestBlueprints::Fixture
{
protected:
    void SetUp() override
    {
        ZT_TestBlueprints::Fixture::SetUp();
        // The console has to exist before the handler's commands are added to it, and both must be
        // ready before a test calls RunLine.
        Tolva_CommandConsole::EarlyInitialise();
        Handler::AddConsoleCmds();
        N::Set(&m_xN);
    }
    void TearDown() override
    {
        // m_xN is a member of this fixture and is destroyed with it, so the global pointer is
        // withdrawn first.
        N::Set(nullptr);
        Tolva_HashedLocalisedText::Shutdown();
        Tolva_CommandConsole::Shutdown();
        ZT_TestBlueprints::Fixture::TearDown();
    }
    // An active type of that inventory slot, its images and upgrades applied.
    ZT_ActiveType* Weapon(unsigned int uHash, int iInventorySlot)
    {
        Tolva_Blueprint& rxBP = Add(ZT_ItemTypeStore::kuItemBlueprintType, uHash);
        Set(rxBP, ZT_ItemType::kuSlotHash, iInventorySlot);
        // ItemImagesBySizeKey reads these four values back as the largest, large, medium and small
        // image, in this order. Keep the offsets 1 to 4 distinct, or that test can't tell one size
        // from another.
        Set(rxBP, 0x4ECDD837u, uHash + 1);
        Set(rxBP, 0xD6424756u, uHash + 2);
        Set(rxBP, 0xF3ED86BAu, uHash + 3);
        Set(rxBP, 0xD6AA2122u, uHash + 4);
        ZT_ActiveType* pxType = m_xStore.ConstructActiveType(uHash, uHash, 0);
        ZT_ItemTypeInitialiser xInit(&rxBP, 0, nullptr);
        // Reads the blueprint filled in above, so every Set has to come before it. A value set
        // later would not be in the type.
        pxType->InitialiseFromBlueprintSet(xInit);
        // The fake keeps just the pointer; the type was constructed by m_xStore, which is declared
        // before m_xN and so is destroyed after it.
        m_xN.xTypes[uHash] = pxType;
        return pxType;
    }
    // An upgrade slot below the item with its candidates (usable flag, upgrade).
    static void Slot(unsigned int uItem, unsigned int uSlot, int iIndex, std::vector<std::pair<bool, unsigned int>> const& xCandidates)
    {
        // Several slots share one item, so its root node is added by the first call only.
        if (!Tolva_Blueprint_System::GetBlueprintByHashID(kuSlotType, uItem))
            Add(kuSlotType, uItem);
        Tolva_Blueprint& rxSlot = Add(kuSlotType, uSlot);
        // The first hash is the node's own and the second its parent's. Candidates use the same
        // pattern below, with the slot as their parent.
        rxSlot.SetHashIDs(uSlot, uItem);
        Set(rxSlot, 0x921C161Au, iIndex);
        // Gives candidates hashes of their own without the caller naming them: slot 0x100 yields
        // 0x1001, 0x1002 and so on, slot 0x101 starts at 0x1011. A seventeenth candidate in slot
        // 0x100 would run into that first hash of the next slot.
        unsigned int uCandidate = uSlot << 4;
        for (auto const& rxCandidate : xCandidates)
        {
            Tolva_Blueprint& rxBP = Add(kuSlotType, ++uCandidate);
            rxBP.SetHashIDs(uCandidate, uSlot);
            Set(rxBP, 0x6C7149B2u, rxCandidate.first);
            Set(rxBP, 0xF2389A1Cu, rxCandidate.second);
        }
        // Parent and child are tied together by hash here, so this has to follow the SetHashIDs
        // calls. It runs on every call because each one adds new nodes.
        Tolva_Blueprint_System::EstablishAllLinkage(kuSlotType);
    }
    // Gives an upgrade the blueprint its texts and icon come from. Slot merely refers to an
    // upgrade by hash, so an upgrade listed there without this call is a valid entry with no
    // blueprint, a case the tests use on purpose.
    static void Upgrade(unsigned int uHash, unsigned int uName, unsigned int uDescription)
    {
        Tolva_Blueprint& rxBP = Add(ZT_ItemTypeStore::kuItemBlueprintType, uHash);
        Set(rxBP, 0xC2260A61u, kuTextPage);
        Set(rxBP, 0xB04D8ACEu, uName);
        Set(rxBP, 0xBA983259u, uDescription);
    }
    static void Texts(unsigned int uPage, std::map<unsigned int, std::wstring> const& xTexts)
    {
        auto* pxPage = new Tolva_HashedLocalisedText_Page(32, 1024);
        for (auto const& rxText : xTexts)
        {
            // The extra character is for the terminator, which wcscpy copies as well.
            wchar_t* pwcText = pxPage->AllocateChars(static_cast<unsigned int>(rxText.second.size() + 1));
            std::wcscpy(pwcText, rxText.second.c_str());
            pxPage->AddString(rxText.first, pwcText);
        }
        // A fatal assertion leaves only this function, not the test that called it, and it
        // requires the function to return void.
        ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(uPage, pxPage, true));
    }
    // The rifle with upgrades in slots 0 to 3 (slot 0 lists two usable candidates).
    ZT_ActiveType* RifleWithFourUpgrades(Handler& rxHandler)
    {
        ZT_ActiveType* pxRifle = Weapon(kuRifle, 0);
        // The unusable magazine sits between two usable scopes, so the expected kuScopeB shows
        // both that unusable candidates are skipped and that a later usable one replaces an
        // earlier one.
        Slot(kuRifle, 0x100u, 0, {{true, kuScopeA}, {false, kuMagazine}, {true, kuScopeB}});
        Slot(kuRifle, 0x101u, 1, {{true, kuBarrel}});
        Slot(kuRifle, 0x102u, 2, {{true, kuStock}});
        Slot(kuRifle, 0x103u, 3, {{true, kuMagazine}});
        Slot(kuRifle, 0x104u, 7, {{true, 0x0BADu}}); // not an upgrade slot
        // The lists are built from the slot tree during this call, so all slots must be in place
        // before it.
        rxHandler.UpdateWeaponUpgradeInfo(kuRifle);
        return pxRifle;
    }

    ZT_ItemTypeStore m_xStore;
    Fake m_xN;
};

TEST_F(WeaponUpgradeInfo, ListsTakeTheLaterUsableCandidateAndIgnoreOtherSlots)
{
    Handler xHandler;
    ZT_Inventory_Interface xEmpty;
    xHandler.BuildWeaponUpgradeInfo(xEmpty);
    // The list has four entries even with no weapon at all. Entries stand for upgrade slots 0 to
    // 3, so an empty slot keeps its place instead of shortening the list.
    EXPECT_EQ(xHandler.GetCurrentUpgradeVector().GetCount(), 4u);
    EXPECT_EQ(xHandler.GetCurrentActiveType(), nullptr);
    EXPECT_EQ(RunLine(L"ZT.WeaponUpgradeInfo.WeaponUpgradeVisibility"), L"0");

    RifleWithFourUpgrades(xHandler);
    Tolva_Collection_Vector<unsigned int> const& rxList = xHandler.GetCurrentUpgradeVector();
    ASSERT_EQ(rxList.GetCount(), 4u);
    EXPECT_EQ(rxList[0], kuScopeB);
    EXPECT_EQ(rxList[1], kuBarrel);
    EXPECT_EQ(rxList[2], kuStock);
    EXPECT_EQ(rxList[3], kuMagazine);
    EXPECT_EQ(RunLine(L"ZT.WeaponUpgradeInfo.WeaponUpgradeVisibility"), L"1");

    // The secondary weapon goes to its own list; selecting slot 3 shows it,
    // an off-hand slot keeps it, slot 0 returns to the rifle.
    Weapon(kuSecondary, 1);
    // Only upgrade slot 1 is filled, which leaves entry 0 empty. That is what makes the visibility
    // below "0" although the weapon does have an upgrade.
    Slot(kuSecondary, 0x200u, 1, {{true, kuBarrel}});
    xHandler.UpdateWeaponUpgradeInfo(kuSecondary);
    // The argument is an inventory slot and GetCurrentWeapon returns a list index: 0 gives list 0,
    // 3 gives 1 and 9 gives 2, while 5 changes nothing.
    xHandler.SetCurrentWeaponSlot(3);
    EXPECT_EQ(xHandler.GetCurrentWeapon(), 1u);
    EXPECT_EQ(xHandler.GetCurrentUpgradeVector()[1], kuBarrel);
    EXPECT_EQ(RunLine(L"ZT.WeaponUpgradeInfo.WeaponUpgradeVisibility"), L"0"); // entry 0 empty
    xHandler.SetCurrentWeaponSlot(5);
    EXPECT_EQ(xHandler.GetCurrentWeapon(), 1u);
    xHandler.SetCurrentWeaponSlot(9);
    EXPECT_EQ(xHandler.GetCurrentWeapon(), 2u);
    xHandler.SetCurrentWeaponSlot(0);
    // The rifle's entry is still there after the secondary's update, so updating one weapon
    // doesn't overwrite another's list.
    EXPECT_EQ(xHandler.GetCurrentUpgradeVector()[0], kuScopeB);
}

TEST_F(WeaponUpgradeInfo, UnlockStatusByProfileAndAppliedUpgrades)
{
    Handler xHandler;
    ZT_ActiveType* pxRifle = RifleWithFourUpgrades(xHandler);
    struct Case
    {
        unsigned int uStatus;
        unsigned int uApplied; // bit n: upgrade slot n applied
        wchar_t const* awszDigits[4];
    };
    // The digits combine two facts. 0 is locked, 1 unlocked, 2 unlocked and applied, 3 applied
    // without being unlocked. 4 appears for the last entry alone, while slots 0 to 2 are not all
    // unlocked, and it outranks applied: status 0 with all four applied still gives 4 there.
    Case const axCases[] = {
        {0x0u, 0x0u, {L"0", L"0", L"0", L"4"}},
        {0x2u, 0x1u, {L"2", L"0", L"0", L"4"}},
        {0x0u, 0xFu, {L"3", L"3", L"3", L"4"}},  // applied, not unlocked; the fourth waits on 0-2
        {0xEu, 0x0u, {L"1", L"1", L"1", L"0"}},  // 0-2 unlocked opens the fourth
        {0x1Eu, 0x8u, {L"1", L"1", L"1", L"2"}},
        {0xEu, 0x8u, {L"1", L"1", L"1", L"3"}},
    };
    for (Case const& rxCase : axCases)
    {
        m_xN.xStatus[kuRifle] = rxCase.uStatus;
        // Writes all four slots, clearing with 0, so nothing applied in one case carries over into
        // the next. Any non-zero upgrade hash counts as applied.
        for (int i = 0; i < 4; ++i)
            pxRifle->SetUpgradeAppliedForSlot(i, (rxCase.uApplied >> i) & 1u ? 0x77u : 0u);
        for (unsigned int u = 0; u < 4; ++u)
        {
            std::wstring const wszLine = L"ZT.WeaponUpgradeInfo.PopulateUpgradeUnlockStatus " + std::to_wstring(u);
            bool bResult = false;
            EXPECT_EQ(RunLine(wszLine.c_str(), &bResult), rxCase.awszDigits[u]) << "status " << rxCase.uStatus << " entry " << u;
            EXPECT_TRUE(bResult);
        }
        std::wstring const wszApplied = RunLine(L"ZT.WeaponUpgradeInfo.PopulateWeaponUpgradeStatus 3");
        // This command looks at applied alone: in the third case it prints "1" for the fourth
        // entry while the unlock status prints "4".
        EXPECT_EQ(wszApplied, (rxCase.uApplied & 8u) ? L"1" : L"0");
    }
    // Past the list, or an empty entry: false and nothing.
    bool bResult = true;
    // bResult starts as true, so the false expected next must have been written by the command.
    // Valid entries are 0 to 3, which makes 4 the first index past the end.
    EXPECT_EQ(RunLine(L"ZT.WeaponUpgradeInfo.PopulateUpgradeUnlockStatus 4", &bResult), L"");
    EXPECT_FALSE(bResult);
    EXPECT_EQ(RunLine(L"ZT.WeaponUpgradeInfo.PopulateWeaponUpgradeStatus 4", &bResult), L"");
    EXPECT_FALSE(bResult);
    // With no argument a command prints its help.
    EXPECT_EQ(RunLine(L"ZT.WeaponUpgradeInfo.PopulateUpgradeStat", &bResult), L"This function Populate the upgrade unlock progress");
    EXPECT_TRUE(bResult);
}

TEST_F(WeaponUpgradeInfo, ProgressClampsToTheRequirementAndTheFractionDoesNot)
{
    Handler xHandler;
    RifleWithFourUpgrades(xHandler);
    Upgrade(kuBarrel, 0x51u, 0x52u);
    Texts(kuMenuPage, {{0xA5752DFFu, L"%d / %d"}});
    m_xN.bCalculate = true;
    // 7 reached of 5 required: the printed text takes the smaller value and shows "5 / 5".
    m_xN.xStat.iValue = 7;
    m_xN.xRequirement.iValue = 5;
    EXPECT_EQ(RunLine(L"ZT.WeaponUpgradeInfo.PopulateUpgradeStat 1"), L"5 / 5");
    // The same numbers as floats. The text still prints whole numbers, while the fraction is 7 / 5
    // = 1.4 and is left above 1.
    m_xN.xStat = {true, 0, 7.0f};
    m_xN.xRequirement = {true, 0, 5.0f};
    EXPECT_EQ(RunLine(L"ZT.WeaponUpgradeInfo.PopulateUpgradeStat 1"), L"5 / 5");
    EXPECT_EQ(RunLine(L"ZT.WeaponUpgradeInfo.PopulateUpgradeParametric 1"), L"1.400000");
    m_xN.xStatus[kuRifle] = 0x4u; // slot 1 unlocked
    // An unlocked upgrade reports exactly "1" instead of the computed "1.400000", although the
    // stat values haven't changed.
    EXPECT_EQ(RunLine(L"ZT.WeaponUpgradeInfo.PopulateUpgradeParametric 1"), L"1");
    // Locks the upgrade again; otherwise the next "1" would come from the unlock and not from the
    // zero requirement.
    m_xN.xStatus[kuRifle] = 0;
    // Nothing required counts as done rather than dividing by zero.
    m_xN.xRequirement = {true, 0, 0.0f};
    EXPECT_EQ(RunLine(L"ZT.WeaponUpgradeInfo.PopulateUpgradeParametric 1"), L"1");
    // Without the upgrade's blueprint: 0 and 0, and a fraction of 0.
    m_xN.bCalculate = false;
    // Entry 0 is kuScopeB, which never went through Upgrade. Its 0 of 0 gives a fraction of "0",
    // unlike the "1" for entry 1, whose blueprint exists and whose requirement is zero.
    EXPECT_EQ(RunLine(L"ZT.WeaponUpgradeInfo.PopulateUpgradeStat 0"), L"0 / 0");
    EXPECT_EQ(RunLine(L"ZT.WeaponUpgradeInfo.PopulateUpgradeParametric 0"), L"0");
    // A format asking for something else is shown as written.
    Texts(kuMenuPage, {{0xA5752DFFu, L"%s of %d"}});
    // The format is checked against the two integers before use. Passing an integer to %s would
    // make the formatter read it as a pointer.
    EXPECT_EQ(RunLine(L"ZT.WeaponUpgradeInfo.PopulateUpgradeStat 1"), L"%s of %d");
}

TEST_F(WeaponUpgradeInfo, NamesIconsAndTheMissingHandler)
{
    {
        // The inner block ends the handler's lifetime halfway through the test, so the same
        // commands can be run once with it and once without it.
        Handler xHandler;
        RifleWithFourUpgrades(xHandler);
        Upgrade(kuBarrel, 0x51u, 0x52u);
        Texts(kuTextPage, {{0x51u, L"Long Barrel"}});
        EXPECT_EQ(RunLine(L"ZT.WeaponUpgradeInfo.PopulateUpgradeName 1"), L"Long Barrel");
        // 0x52 was given as the description but isn't on the stored page. Such a gap prints a
        // single space, not an empty string.
        EXPECT_EQ(RunLine(L"ZT.WeaponUpgradeInfo.PopulateUpgradeRequirement 1"), L" "); // text missing
        EXPECT_EQ(RunLine(L"ZT.WeaponUpgradeInfo.PopulateUpgradeName 0"), L" ");        // blueprint missing
        bool bResult = false;
        RunLine(L"ZT.WeaponUpgradeInfo.PopulateUpgradeIcon 1", &bResult);
        EXPECT_TRUE(bResult);
        // Fatal on purpose, since the next line indexes the vector.
        ASSERT_EQ(m_xN.xIcons.size(), 1u);
        EXPECT_EQ(m_xN.xIcons[0], kuBarrel);
        RunLine(L"ZT.WeaponUpgradeInfo.PopulateUpgradeIcon 0", &bResult);
        EXPECT_TRUE(bResult); // no blueprint: nothing shown, still true
        EXPECT_EQ(m_xN.xIcons.size(), 1u);
    }
    // The handler is gone: every command is false and silent, visibility "0".
    EXPECT_EQ(Handler::GetLive(), nullptr);
    bool bResult = true;
    for (wchar_t const* wszLine : {L"ZT.WeaponUpgradeInfo.PopulateUpgradeName 0", L"ZT.WeaponUpgradeInfo.PopulateUpgradeUnlockStatus 0",
                                   L"ZT.WeaponUpgradeInfo.PopulateUpgradeParametric 0", L"ZT.WeaponUpgradeInfo.PopulateWeaponUpgradeStatus 0"})
    {
        EXPECT_EQ(RunLine(wszLine, &bResult), L"") << wszLine;
        EXPECT_FALSE(bResult);
    }
    // The one command here that still prints something without a handler, so whoever reads it gets
    // a definite "not visible".
    EXPECT_EQ(RunLine(L"ZT.WeaponUpgradeInfo.WeaponUpgradeVisibility"), L"0");
}

// The four size keys pick the four tiles; another key or an unloaded tile
// leaves the element untouched and reports false.
TEST_F(WeaponUpgradeInfo, ItemImagesBySizeKey)
{
    using Helper = ZT_HUD_ItemTypePopulationHelper;
    Weapon(kuRifle, 0);
    // Marks just the rifle's four tiles as loaded, so a request for a wrong hash would be refused
    // and show up as a failure.
    for (unsigned int u = 1; u <= 4; ++u)
        m_xN.xLoadedTiles[kuRifle + u] = true;
    EXPECT_TRUE(Helper::PopulateLargestImage(kuRifle));
    EXPECT_TRUE(Helper::PopulateLargeImage(kuRifle));
    EXPECT_TRUE(Helper::PopulateMediumImage(kuRifle));
    EXPECT_TRUE(Helper::PopulateSmallImage(kuRifle));
    // The order of the pushes proves which key chose which tile; four true results alone would
    // not.
    EXPECT_EQ(m_xN.xTiles, (std::vector<unsigned int>{kuRifle + 1, kuRifle + 2, kuRifle + 3, kuRifle + 4}));
    EXPECT_FALSE(Helper::PopulateImage(kuRifle, 0x12345678u));
    EXPECT_FALSE(Helper::PopulateImage(kuSecondary, Helper::kuSmall)); // no such type
    m_xN.xLoadedTiles[kuRifle + 4] = false;
    EXPECT_FALSE(Helper::PopulateSmallImage(kuRifle));
    // Still four, so neither the unknown key, the unknown type nor the unloaded tile reached the
    // element.
    EXPECT_EQ(m_xN.xTiles.size(), 4u);
}
// The client actor's handler record holds the live handler, and the client
// actor's default neighbour builds it from the inventory.
TEST_F(WeaponUpgradeInfo, TheClientActorsRecordHoldsTheHandler)
{
    ZT_ClientActor_WeaponUpgradeInfo xRecord(12001);
    // Constructing the record constructs the handler inside it, which becomes the live one. From
    // must return that same object, and null for a record of another kind or for null.
    EXPECT_EQ(ZT_ClientActor_WeaponUpgradeInfo::From(&xRecord), Handler::GetLive());
    ZT_ClientActor_Handler xOther;
    xOther.eKind = ZT_ClientActor_HandlerKind::HUD;
    EXPECT_EQ(ZT_ClientActor_WeaponUpgradeInfo::From(&xOther), nullptr);
    EXPECT_EQ(ZT_ClientActor_WeaponUpgradeInfo::From(nullptr), nullptr);
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 12002);
    ZT_Inventory_Interface xEmpty;
    // Goes through the default neighbour, as this fixture replaces only the weapon-upgrade ones.
    // The empty inventory still yields the full four entries.
    ZT_ClientActor_Neighbours::Get().BuildWeaponUpgradeInfo(xActor, xRecord, xEmpty);
    EXPECT_EQ(xRecord.xInfo.GetCurrentUpgradeVector().GetCount(), 4u);
}
} // namespace ZT_Actor_WeaponUpgradeInfo_Test
