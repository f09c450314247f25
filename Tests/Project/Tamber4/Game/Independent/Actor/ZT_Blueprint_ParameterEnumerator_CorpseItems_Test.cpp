/*
 * Checks how a searched corpse's items are chosen from a blueprint. Numbered item parameters are
 * enumerated into twenty slots, each weight is adjusted by the searcher's stock, health and weapon
 * ammo, and items are then drawn until a count taken from the settings blueprint is reached. A
 * negative base weight makes an item guaranteed, and an empty weight lets a draw yield nothing.
 * The fixture builds item types, the item blueprint and the settings; some tests call Enumerate
 * directly to read slot weights, others run the whole draw and inspect the results.
 */
#include "Project/Tamber4/Game/Independent/Actor/ZT_Blueprint_ParameterEnumerator_CorpseItems.h"

#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

namespace zt_corpseitems_test
{
using tolva_testblueprints::Set;
using Items = ZT_Blueprint_ParameterEnumerator_CorpseItems;
using Store = ZT_ItemTypeStore;

constexpr unsigned int kuItemsType = 0x19B6CC40u, kuItemsHash = 0xB1000001u;
constexpr unsigned int kuMedkit = 0xB2000001u, kuRounds = 0xB2000002u, kuGrenade = 0xB2000003u;
constexpr unsigned int kuFirstPlain = 0xB2000100u; // kuFirstPlain + n: plain items

// The stored constants must equal the hashes of these names, or the parameters built below would
// not be found under the prefix. A mismatch stops the build.
static_assert(Items::kuItemPrefixHash == Tolva_GetHashID("item."));
static_assert(Items::kuSettingsBlueprintHash == Tolva_GetHashID("Base"));

// A searcher whose answers are set by the test. Untouched, it has full health, holds nothing, may
// carry 10 of each type and owns no weapon that uses the test ammo, so a test sets just the fact
// it is about.
class Facts final : public ZT_CorpseItems_SearcherFacts
{
public:
    float GetHealth() const override { return m_fHealth; }
    float GetMaxHealth() const override { return 100.0f; }
    unsigned int GetAdjustedMaxQuantity(unsigned int uType) const override
    {
        auto it = m_xMax.find(uType);
        return it == m_xMax.end() ? 10 : it->second;
    }
    unsigned int GetHeldQuantity(unsigned int uType) const override
    {
        auto it = m_xHeld.find(uType);
        return it == m_xHeld.end() ? 0 : it->second;
    }
    bool IsWeaponAmmo(unsigned int uType) const override { return uType == m_uWeaponAmmo; }

    float m_fHealth = 100.0f;
    std::map<unsigned int, unsigned int> m_xMax, m_xHeld;
    unsigned int m_uWeaponAmmo = 0;
};

class ZT_CorpseItemsTest : public ::testing::Test
{
protected:
    // The item types are added before the store starts, so that it finds them, and the generator
    // gets a fixed seed so that the random draws repeat from run to run.
    void SetUp() override
    {
        Type(kuMedkit, 1, ZT_ITEMCOMPONENT_MEDICAL);
        Type(kuRounds, 2, 0);
        Type(kuGrenade, 8, ZT_ITEMCOMPONENT_THROWABLE);
        for (unsigned int u = 0; u < 30; ++u)
            Type(kuFirstPlain + u, 8, 0);
        Store::InitialiseStatic();
        m_pxItems = &tolva_testblueprints::Add(kuItemsType, kuItemsHash);
        Tolva_Random::s_xSharedGenerator.Seed(0x1234u, 0x5678u);
    }
    // Reverse order of SetUp: the store is shut down while the blueprints it was started with
    // still exist.
    void TearDown() override
    {
        Store::ShutdownStatic();
        Tolva_Blueprint_System::Reset();
    }
    // Adds a published plain item type. The components are what set the medkit and the grenade
    // apart from the others.
    static void Type(unsigned int uHash, int iCategory, int iComponents)
    {
        Tolva_Blueprint& rxBP = tolva_testblueprints::Add(Store::kuItemBlueprintType, uHash);
        Set(rxBP, Store::kuPublishedHash, true);
        Set(rxBP, ZT_ItemType::kuMetaTypeHash, static_cast<int>(ZT_ITEMMETATYPE_PLAIN));
        Set(rxBP, ZT_ItemType::kuCategoryHash, iCategory);
        Set(rxBP, ZT_ItemType::kuSlotHash, 7);
        Set(rxBP, ZT_ItemType::kuComponentsHash, iComponents);
    }
    // Gives the hash of a numbered parameter by adding two digits to the prefix hash: index 3
    // becomes "item.03". The two digits match the width passed to EnumerateParameters in Draw.
    static unsigned int Param(unsigned int uIndex)
    {
        char acDigits[8];
        std::snprintf(acDigits, sizeof acDigits, "%02u", uIndex);
        return Tolva_ConcatenateHashID(Items::kuItemPrefixHash, acDigits);
    }
    // Item parameter n names the type with the base weight and quantity.
    void Item(unsigned int uIndex, unsigned int uType, float fWeight, int iMin = 1, int iMax = 1)
    {
        Set(*m_pxItems, Param(uIndex), uType);
        Set(*m_pxItems, Tolva_ConcatenateHashID(Param(uIndex), ".Weight.Base"), fWeight);
        Set(*m_pxItems, Tolva_ConcatenateHashID(Param(uIndex), ".Quantity.Min"), iMin);
        Set(*m_pxItems, Tolva_ConcatenateHashID(Param(uIndex), ".Quantity.Max"), iMax);
    }
    // Adds one more float beside the base weight, such as "item.00.Weight.Mod.33" for index 0.
    void Mod(unsigned int uIndex, char const* szSuffix, float fValue)
    {
        Set(*m_pxItems, Tolva_ConcatenateHashID(Param(uIndex), szSuffix), fValue);
    }
    // Empties a blueprint's parameters (a name set twice keeps its first value).
    static void Clear(Tolva_Blueprint& rxBlueprint)
    {
        // Read before the assignment below, which wipes the blueprint's own hash along with its
        // parameters; the object stays in place, so pointers to it remain valid.
        unsigned int const uHash = rxBlueprint.GetHashID();
        rxBlueprint = Tolva_Blueprint();
        rxBlueprint.SetHashIDs(uHash, 0);
    }
    // Writes the settings blueprint, and may be called repeatedly in one test. An existing one is
    // emptied first, since setting a name again would keep the earlier value.
    static void Counts(int iMin, int iMax, float fRevealMin = 0.0f, float fRevealMax = 10.0f)
    {
        Tolva_Blueprint* pxBase = Tolva_Blueprint_System::GetBlueprintByHashID(Items::kuSettingsBlueprintType, Items::kuSettingsBlueprintHash);
        if (pxBase)
            Clear(*pxBase);
        Tolva_Blueprint& rxBase = pxBase ? *pxBase : tolva_testblueprints::Add(Items::kuSettingsBlueprintType, Items::kuSettingsBlueprintHash);
        Set(rxBase, Items::kuMinCountHash, iMin);
        Set(rxBase, Items::kuMaxCountHash, iMax);
        Set(rxBase, Items::kuRevealMinHash, fRevealMin);
        Set(rxBase, Items::kuRevealMaxHash, fRevealMax);
    }
    // Summary of one draw. The map holds one entry per type while uCount counts every filled slot,
    // so the two would differ if a type were drawn twice.
    struct Drawn
    {
        unsigned int uCount = 0, uGuaranteed = 0;
        std::map<unsigned int, ZT_Actor_DiscoveredCorpseItem> xByType;
    };
    // Runs the whole path from enumeration to results. The default override of -1 leaves the empty
    // weight to the blueprint. Unused result slots have hash 0 and are passed over, and a reveal
    // time of -1 marks a guaranteed item.
    Drawn Draw(ZT_CorpseItems_SearcherFacts const* pxFacts, float fMultiplier = 1.0f, float fEmptyOverride = -1.0f)
    {
        Items xItems(pxFacts, m_pxItems, fMultiplier, fEmptyOverride, true);
        m_pxItems->EnumerateParameters(Items::kuItemPrefixHash, 2, xItems);
        Drawn xOut;
        for (ZT_Actor_DiscoveredCorpseItem const& rxItem : xItems.GetResults())
            if (rxItem.uItemHash)
            {
                ++xOut.uCount;
                xOut.uGuaranteed += rxItem.fRevealTime == -1.0f ? 1 : 0;
                xOut.xByType[rxItem.uItemHash] = rxItem;
            }
        return xOut;
    }

    Tolva_Blueprint* m_pxItems = nullptr;
};

// Guaranteed items fill the first result slots in parameter order, so items 1 and 3 end up in
// results 0 and 1. The size of the negative weight, -3 or -0.5, makes no difference.
TEST_F(ZT_CorpseItemsTest, GuaranteedItemsAlwaysComeFirstWhateverTheCountsAndWeights)
{
    Item(0, kuFirstPlain, 5.0f);
    Item(1, kuGrenade, -3.0f, 2, 2);
    Item(2, kuFirstPlain + 1, 5.0f);
    Item(3, kuMedkit, -0.5f);
    struct Case
    {
        int iMin, iMax;
        float fEmpty;
    } const axCases[] = {{0, 0, 0.0f}, {1, 1, 1e30f}, {3, 3, 0.0f}};
    for (Case const& rxCase : axCases)
    {
        Counts(rxCase.iMin, rxCase.iMax);
        // The cast gives the null searcher a definite pointer type, so the constructor that takes
        // the facts is the one chosen.
        Items xItems(static_cast<ZT_CorpseItems_SearcherFacts const*>(nullptr), m_pxItems, 1.0f, rxCase.fEmpty, true);
        m_pxItems->EnumerateParameters(Items::kuItemPrefixHash, 2, xItems);
        auto const& raxResults = xItems.GetResults();
        EXPECT_EQ(raxResults[0].uItemHash, kuGrenade) << rxCase.iMin;
        EXPECT_EQ(raxResults[0].fRevealTime, -1.0f);
        EXPECT_EQ(raxResults[0].uQuantity, 2u);
        EXPECT_EQ(raxResults[1].uItemHash, kuMedkit);
        EXPECT_EQ(raxResults[1].fRevealTime, -1.0f);
        unsigned int uCount = 0;
        for (auto const& rxItem : raxResults)
            uCount += rxItem.uItemHash ? 1 : 0;
        // Two guaranteed already reach 0, 1 and 2 draws; with 3 one more is
        // drawn (no empty weight), with a vast empty weight none.
        EXPECT_EQ(uCount, rxCase.iMin == 3 ? 3u : 2u) << rxCase.iMin;
    }
}

// Three items are wanted, but with both ordinary weights and the empty weight at 0 there is
// nothing to draw from, so only the grenade comes out.
TEST_F(ZT_CorpseItemsTest, ZeroWeightsGiveOnlyGuaranteedItemsAndTheEmptyWeightCountsAsADraw)
{
    Counts(3, 3);
    Item(0, kuFirstPlain, 0.0f);
    Item(1, kuFirstPlain + 1, 0.0f);
    Item(2, kuGrenade, -1.0f);
    Drawn const xZero = Draw(nullptr, 1.0f, 0.0f);
    EXPECT_EQ(xZero.uCount, 1u);
    EXPECT_EQ(xZero.uGuaranteed, 1u);

    // The empty weight from the blueprint when the override is negative or
    // not a number; an override of 0 or more replaces it.
    Set(*m_pxItems, Items::kuEmptyWeightHash, 4.0f);
    // Infinity falls back to the blueprint's 4 as well, not just the negative value and the one
    // that is not a number.
    float const afOverrides[] = {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    for (float fOverride : afOverrides)
        EXPECT_EQ(Items(static_cast<ZT_CorpseItems_SearcherFacts const*>(nullptr), m_pxItems, 1.0f, fOverride, true).GetEmptyWeight(), 4.0f);
    EXPECT_EQ(Items(static_cast<ZT_CorpseItems_SearcherFacts const*>(nullptr), m_pxItems, 1.0f, 0.0f, true).GetEmptyWeight(), 0.0f);

    // A drawable item against a vast empty weight: the draws yield nothing.
    Clear(*m_pxItems);
    Item(0, kuFirstPlain, 1.0f);
    Item(1, kuGrenade, -1.0f);
    // The count of three still applies, as only the item blueprint was cleared. After the grenade,
    // the remaining draws pit a weight of 1 against 1e30.
    EXPECT_EQ(Draw(nullptr, 1.0f, 1e30f).uCount, 1u);
}

// The share of the maximum already held picks one modifier, which is added to the base weight of
// 1.
TEST_F(ZT_CorpseItemsTest, SearcherStockBendsTheWeights)
{
    Item(0, kuFirstPlain, 1.0f);
    Mod(0, ".Weight.Mod.00", 10.0f);
    Mod(0, ".Weight.Mod.33", 20.0f);
    Mod(0, ".Weight.Mod.66", 30.0f);
    Mod(0, ".Weight.Mod.Full", -0.5f);
    Tolva_Value xType;
    xType.SetValue(kuFirstPlain);
    // 3 of 10 is below 33 percent and gives 1 + 10 = 11; 4 of 10 gives 1 + 20 = 21; 7 of 10 gives
    // 31; 10 or more gives 1 - 0.5 = 0.5. A maximum of 0 counts as holding nothing, so no share is
    // computed from it.
    struct Case
    {
        unsigned int uMax, uHeld;
        float fWeight;
    } const axCases[] = {{10, 0, 11.0f}, {10, 3, 11.0f}, {10, 4, 21.0f}, {10, 7, 31.0f}, {10, 9, 31.0f}, {10, 10, 0.5f}, {10, 12, 0.5f},
                         {0, 0, 11.0f},  {0, 5, 11.0f}};
    for (Case const& rxCase : axCases)
    {
        Facts xFacts;
        xFacts.m_xMax[kuFirstPlain] = rxCase.uMax;
        xFacts.m_xHeld[kuFirstPlain] = rxCase.uHeld;
        Items xItems(&xFacts, m_pxItems, 1.0f, 0.0f, true);
        // Called directly, without a draw, so the slot weight can be read as Enumerate left it.
        xItems.Enumerate(0, Param(0), xType);
        EXPECT_FLOAT_EQ(xItems.GetSlotWeight(0), rxCase.fWeight) << rxCase.uMax << " " << rxCase.uHeld;
    }
    // Without a searcher, or without weighting, only the base weight.
    Items xNoSearcher(static_cast<ZT_CorpseItems_SearcherFacts const*>(nullptr), m_pxItems, 1.0f, 0.0f, true);
    xNoSearcher.Enumerate(0, Param(0), xType);
    EXPECT_EQ(xNoSearcher.GetSlotWeight(0), 1.0f);
    Facts xFacts;
    // The last argument turns the weighting off, so the facts are ignored even though a searcher
    // is given.
    Items xUnweighted(&xFacts, m_pxItems, 1.0f, 0.0f, false);
    xUnweighted.Enumerate(0, Param(0), xType);
    EXPECT_EQ(xUnweighted.GetSlotWeight(0), 1.0f);
    // A modifier that takes the weight to 0 or below leaves it undrawable.
    Clear(*m_pxItems);
    Item(0, kuFirstPlain, 1.0f);
    Mod(0, ".Weight.Mod.Full", -1.0f);
    // Holding 10 of the default 10 selects the full modifier, and 1 - 1 = 0 leaves neither a slot
    // weight nor a share in the total.
    xFacts.m_xHeld[kuFirstPlain] = 10;
    Items xSpent(&xFacts, m_pxItems, 1.0f, 0.0f, true);
    xSpent.Enumerate(0, Param(0), xType);
    EXPECT_EQ(xSpent.GetSlotWeight(0), 0.0f);
    EXPECT_EQ(xSpent.GetTotalWeight(), 0.0f);
}

// Health picks one of six additions for a medical item, and ammo for an owned weapon gets an
// addition of its own.
TEST_F(ZT_CorpseItemsTest, HealthBandsAndOwnedWeaponAmmo)
{
    Item(0, kuMedkit, 1.0f);
    Item(1, kuRounds, 1.0f);
    // Each band has a different value, so the resulting weight shows which one was used: health 59
    // gives 1 + 4 = 5.
    float const afBands[] = {1.0f, 2.0f, 4.0f, 8.0f, 16.0f, 32.0f};
    for (unsigned int u = 0; u < 6; ++u)
        Set(*m_pxItems, Items::kauHealthBandHashes[u], afBands[u]);
    Mod(1, ".WeaponOwned.Mod", 100.0f);
    Tolva_Value xMedkit, xRounds;
    xMedkit.SetValue(kuMedkit);
    xRounds.SetValue(kuRounds);
    struct Case
    {
        // 19 is still in the first band and 20 already in the second. The last band covers full
        // health and anything above it.
        float fHealth, fBand;
    } const axCases[] = {{0.0f, 1.0f}, {19.0f, 1.0f}, {20.0f, 2.0f}, {59.0f, 4.0f}, {79.0f, 8.0f}, {99.0f, 16.0f}, {100.0f, 32.0f}, {150.0f, 32.0f}};
    for (Case const& rxCase : axCases)
    {
        Facts xFacts;
        xFacts.m_fHealth = rxCase.fHealth;
        Items xItems(&xFacts, m_pxItems, 1.0f, 0.0f, true);
        xItems.Enumerate(0, Param(0), xMedkit);
        EXPECT_FLOAT_EQ(xItems.GetSlotWeight(0), 1.0f + rxCase.fBand) << rxCase.fHealth;
    }
    Facts xFacts;
    Items xNotOwned(&xFacts, m_pxItems, 1.0f, 0.0f, true);
    xNotOwned.Enumerate(1, Param(1), xRounds);
    EXPECT_EQ(xNotOwned.GetSlotWeight(1), 1.0f);
    // The same rounds now count as ammo for an owned weapon, so the weight goes from 1 to 1 + 100
    // = 101.
    xFacts.m_uWeaponAmmo = kuRounds;
    Items xOwned(&xFacts, m_pxItems, 1.0f, 0.0f, true);
    xOwned.Enumerate(1, Param(1), xRounds);
    EXPECT_EQ(xOwned.GetSlotWeight(1), 101.0f);
}

// With a minimum of 1 the scaled count is simply the rounded multiplier. 2.5 must give 3, which
// rounding halves to the even number would not, and negative products stop at 0.
TEST_F(ZT_CorpseItemsTest, MinimumCountScalesByTheMultiplierHalvesAwayFromZero)
{
    for (unsigned int u = 0; u < 8; ++u)
        Item(u, kuFirstPlain + u, 1.0f);
    Counts(1, 0); // a maximum below the minimum: no extra draws
    struct Case
    {
        float fMultiplier;
        unsigned int uCount;
    } const axCases[] = {{1.0f, 1u}, {1.5f, 2u}, {1.4f, 1u}, {2.5f, 3u}, {0.4f, 0u}, {0.0f, 0u}, {-3.0f, 0u}, {6.0f, 6u}};
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Draw(nullptr, rxCase.fMultiplier, 0.0f).uCount, rxCase.uCount) << rxCase.fMultiplier;
    // A multiplier from the client that is not finite counts as 1; a vast
    // one is held back, and a draw never passes the items there are.
    EXPECT_EQ(Draw(nullptr, std::numeric_limits<float>::quiet_NaN(), 0.0f).uCount, 1u);
    EXPECT_EQ(Draw(nullptr, std::numeric_limits<float>::infinity(), 0.0f).uCount, 1u);
    // Eight is the number of items set up above, as an item is drawn at most once.
    EXPECT_EQ(Draw(nullptr, 1e30f, 0.0f).uCount, 8u);
}

// Random results are checked by range over repeated runs, first with the built-in settings and
// then with a settings blueprint.
TEST_F(ZT_CorpseItemsTest, CountsRevealTimesAndQuantitiesStayInRange)
{
    for (unsigned int u = 0; u < 12; ++u)
        Item(u, kuFirstPlain + u, 1.0f + static_cast<float>(u), 5, 2); // Min above Max: swapped
    for (int iRun = 0; iRun < 50; ++iRun)
    {
        // Without the settings blueprint: 1 to 3, times in [0, 10), the
        // minimum not multiplied.
        Drawn const xDefault = Draw(nullptr, 4.0f, 0.0f);
        EXPECT_GE(xDefault.uCount, 1u);
        EXPECT_LE(xDefault.uCount, 3u);
        for (auto const& rxEntry : xDefault.xByType)
        {
            EXPECT_GE(rxEntry.second.fRevealTime, 0.0f);
            EXPECT_LT(rxEntry.second.fRevealTime, 10.0f);
            // The swapped limits give quantities from 2 to 5, both included, whereas the upper end
            // of the reveal time is excluded.
            EXPECT_GE(rxEntry.second.uQuantity, 2u);
            EXPECT_LE(rxEntry.second.uQuantity, 5u);
            EXPECT_EQ(rxEntry.second.ucRevealed, 0);
        }
    }
    // From here on the settings blueprint exists and its count and reveal limits replace the
    // built-in ones.
    Counts(2, 4, 3.0f, 4.0f);
    for (int iRun = 0; iRun < 50; ++iRun)
    {
        Drawn const xSet = Draw(nullptr, 1.0f, 0.0f);
        EXPECT_GE(xSet.uCount, 2u);
        EXPECT_LE(xSet.uCount, 4u);
        for (auto const& rxEntry : xSet.xByType)
        {
            EXPECT_GE(rxEntry.second.fRevealTime, 3.0f);
            EXPECT_LT(rxEntry.second.fRevealTime, 4.0f);
        }
    }
}

TEST_F(ZT_CorpseItemsTest, OddParametersAreSkipped)
{
    // Indices past the twenty slots, untyped values, unknown types and a
    // quantity of 0 leave nothing; a blueprint with more than twenty items
    // still yields at most twenty.
    Tolva_Value xType, xInt;
    xType.SetValue(kuFirstPlain);
    // The same bits as the valid hash but stored as an int; the type of the value must be right
    // too, not just its content.
    xInt.SetValue(static_cast<int>(kuFirstPlain));
    Item(0, kuFirstPlain, 1.0f);
    Items xItems(static_cast<ZT_CorpseItems_SearcherFacts const*>(nullptr), m_pxItems, 1.0f, 0.0f, true);
    // 20 is the first index past the slots and the next one the largest possible. Skipping still
    // returns true, so one odd parameter does not end the enumeration.
    EXPECT_TRUE(xItems.Enumerate(20, Param(0), xType));
    EXPECT_TRUE(xItems.Enumerate(0xFFFFFFFFu, Param(0), xType));
    EXPECT_TRUE(xItems.Enumerate(1, Param(0), xInt));
    Tolva_Value xUnknown;
    xUnknown.SetValue(0xDEADBEEFu);
    EXPECT_TRUE(xItems.Enumerate(2, Param(0), xUnknown));
    // No weight was added by any of the calls above, so none of them filled a slot that could be
    // drawn.
    EXPECT_EQ(xItems.GetTotalWeight(), 0.0f);

    Clear(*m_pxItems);
    // All 26 are guaranteed, so chance plays no part in the result; item 3 alone has a quantity of
    // 0.
    for (unsigned int u = 0; u < 26; ++u)
        Item(u, kuFirstPlain + u, -1.0f, u == 3 ? 0 : 1, u == 3 ? 0 : 1);
    Counts(20, 20);
    // Asks for 20 times 20 = 400 items, far more than there are slots.
    Drawn const xMany = Draw(nullptr, 20.0f, 0.0f);
    EXPECT_EQ(xMany.uCount, 19u); // slots 0-19, less the empty quantity
    EXPECT_EQ(xMany.xByType.count(kuFirstPlain + 3), 0u);
    EXPECT_EQ(xMany.xByType.count(kuFirstPlain + 20), 0u);

    // No blueprint: nothing.
    Items xNone(static_cast<ZT_CorpseItems_SearcherFacts const*>(nullptr), nullptr, 1.0f, -1.0f, true);
    EXPECT_TRUE(xNone.Enumerate(0, Param(0), xType));
    // Called by hand, as there is no blueprint to run the enumeration and end it. It must cope
    // with the null blueprint and leave the results empty.
    xNone.EndEnumeration(true);
    EXPECT_EQ(xNone.GetResults()[0].uItemHash, 0u);
}
} // namespace zt_corpseitems_test
