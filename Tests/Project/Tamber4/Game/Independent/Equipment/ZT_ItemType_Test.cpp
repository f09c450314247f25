/*
 * Checks how an item blueprint and its upgrade blueprints merge into one set of values, and what
 * the item type classes make of that set. ZT_ItemTypeInitialiser takes the base blueprint and a
 * list of upgrade hashes, then answers typed reads and yields the identifier. The type classes
 * take their fields from it through InitialiseFromBlueprintSet, which the later tests use for
 * plain, ammunition, randomised and substituted types. No store is built here, so the fixture just
 * resets the blueprints. Tests that change the shared random generator or the game settings put
 * them back themselves.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeInitialiser.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_SubstitutionContext.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zt_itemtype_test
{
using tolva_testblueprints::Add;
using tolva_testblueprints::Set;

// Base items and upgrades sit under the same blueprint type, the one in which the initialiser
// looks up its upgrade hashes.
constexpr unsigned int kuItemType = ZT_ItemTypeInitialiser::kuUpgradeBlueprintType;
// An arbitrary parameter key; the tests use the next few numbers as further, unrelated keys.
constexpr unsigned int kuValue = 0x1234u;
constexpr unsigned int kuItem = 0xA0000001u;

class ZT_ItemTypeTest : public ::testing::Test
{
protected:
    void TearDown() override { Tolva_Blueprint_System::Reset(); }
    Tolva_Blueprint& Item() { return Add(kuItemType, kuItem); }
    Tolva_Blueprint& Upgrade(unsigned int uHash) { return Add(kuItemType, uHash); }
};

// An upgrade holds its offset under a key derived from the parameter's own key, so an override, an
// offset and a scale can exist side by side.
unsigned int Offset(unsigned int uHash) { return Tolva_ConcatenateHashID(uHash, ".Offset"); }
unsigned int Scale(unsigned int uHash) { return Tolva_ConcatenateHashID(uHash, ".Scale"); }

// Overrides replace only with a value differing from the base; offsets and
// scales follow in that order; float steps on ints truncate and saturate.
TEST_F(ZT_ItemTypeTest, MergedIntReads)
{
    Set(Item(), kuValue, 10);
    // Each row packs one or two one-byte upgrade hashes into m_uUpgrades: 0xB1B2 means 0xB1 and
    // then 0xB2, while 0xB3 means that one alone.
    struct Case
    {
        char const* m_szName;
        unsigned int m_uUpgrades;
        int m_iExpected;
    };
    Set(Upgrade(0xB1u), kuValue, 20);                   // override
    Set(Upgrade(0xB2u), kuValue, 10);                   // restates the base
    Set(Upgrade(0xB3u), Offset(kuValue), 0.9f);         // float offset
    Set(Upgrade(0xB4u), kuValue, 2.1f);                 // float override: ceiling
    Set(Upgrade(0xB5u), Scale(kuValue), 3);             // scale
    Set(Upgrade(0xB6u), Offset(kuValue), 2);            // int offset
    Set(Upgrade(0xB7u), Scale(kuValue), 1.0e30f);       // huge: saturates
    Set(Upgrade(0xB8u), Offset(kuValue), std::numeric_limits<float>::quiet_NaN());
    // Worked from the base value 10: 0xB1 sets 20 and 0xB2 restates 10, so 20 stays. An offset of
    // 0.9 gives 10.9, cut to 10. For 0xB5B6 the scale comes first in the list, yet the result is
    // (10 + 2) * 3 = 36 and not 10 * 3 + 2 = 32.
    Case const axCases[] = {
        {"restating keeps the override", 0xB1B2u, 20},
        {"offset 0.9 on 10", 0xB3u, 10},
        {"float override 2.1", 0xB4u, 3},
        {"offset before scale", 0xB5B6u, 36},
        {"huge scale saturates", 0xB7u, 2147483647},
        {"NaN keeps the value", 0xB8u, 10},
    };
    for (Case const& rxCase : axCases)
    {
        // For a single upgrade both elements hold the same hash, but the count of 1 keeps the
        // second from being used.
        unsigned int auUpgrades[2] = {rxCase.m_uUpgrades > 0xFFu ? rxCase.m_uUpgrades >> 8 : rxCase.m_uUpgrades, rxCase.m_uUpgrades & 0xFFu};
        unsigned int const uCount = rxCase.m_uUpgrades > 0xFFu ? 2 : 1;
        ZT_ItemTypeInitialiser xInit(Tolva_Blueprint_System::GetBlueprintByHashID(kuItemType, kuItem), uCount, auUpgrades);
        bool bUpgraded = false;
        EXPECT_EQ(xInit.GetParameterAsInt(kuValue, 0, &bUpgraded), rxCase.m_iExpected) << rxCase.m_szName;
        // The flag tells that an upgrade states the parameter, not that the value changed: the 0.9
        // offset and the NaN both leave 10 and still set it.
        EXPECT_TRUE(bUpgraded) << rxCase.m_szName;
    }
}

// Floats, bools and hashes follow the same override rule; a value of a
// kind that does not convert changes nothing.
TEST_F(ZT_ItemTypeTest, MergedOtherReads)
{
    Tolva_Blueprint& rxItem = Item();
    Set(rxItem, kuValue, 1.5f);
    Set(rxItem, kuValue + 1, true);
    Set(rxItem, kuValue + 2, 0x55u);
    Tolva_Blueprint& rxUp = Upgrade(0xC1u);
    // The int 2 replaces the float 1.5 and the scale doubles it to 4.0; had the override been
    // ignored, the result would be 3.0.
    Set(rxUp, kuValue, 2);
    Set(rxUp, Scale(kuValue), 2.0f);
    Set(rxUp, kuValue + 1, false);
    // The C++ type of the argument picks the kind of parameter stored, so 7 is an int and 0x55u a
    // hash. The hash read keeps 0x55 but still reports an upgrade.
    Set(rxUp, kuValue + 2, 7); // an int over a hash
    // The second hash has no blueprint. It keeps its place in the list, reads back as 0 and does
    // not disturb the first upgrade.
    unsigned int const auUpgrades[] = {0xC1u, 0xDEADu};
    ZT_ItemTypeInitialiser xInit(&rxItem, 2, auUpgrades);
    EXPECT_FLOAT_EQ(xInit.GetParameterAsFloat(kuValue, 0.0f), 4.0f);
    EXPECT_FALSE(xInit.GetParameterAsBool(kuValue + 1, true));
    bool bUpgraded = false;
    EXPECT_EQ(xInit.GetParameterAsHash(kuValue + 2, 0, &bUpgraded), 0x55u);
    EXPECT_TRUE(bUpgraded);
    // Cleared because the read before set it; a value left at true would make the next check
    // meaningless.
    bUpgraded = false;
    EXPECT_EQ(xInit.GetParameterAsInt(kuValue + 3, 9, &bUpgraded), 9);
    EXPECT_FALSE(bUpgraded);
    EXPECT_EQ(xInit.UpgradeTypeID(0), 0xC1u);
    EXPECT_EQ(xInit.UpgradeTypeID(1), 0u); // no such blueprint
}

// The identifier XORs the non-default upgrades, whatever their order; the
// count is clamped to six.
TEST_F(ZT_ItemTypeTest, TypeIdentifier)
{
    Tolva_Blueprint& rxItem = Item();
    Upgrade(0x10u);
    Upgrade(0x20u);
    Set(Upgrade(0x40u), ZT_ItemTypeInitialiser::kuIsDefaultHash, true);
    unsigned int const auA[] = {0x10u, 0x20u, 0x40u};
    unsigned int const auB[] = {0x40u, 0x20u, 0x10u};
    ZT_ItemTypeInitialiser xA(&rxItem, 3, auA), xB(&rxItem, 3, auB), xBase(&rxItem, 0, nullptr);
    // 0x10 ^ 0x20 is 0x30 and the default 0x40 is left out, so the identifier is 0xA0000031.
    EXPECT_EQ(xA.GetTypeID(), kuItem ^ 0x30u);
    EXPECT_EQ(xB.GetTypeID(), xA.GetTypeID());
    EXPECT_EQ(xA.GetUpgradeXor(), 0x30u);
    EXPECT_EQ(xBase.GetTypeID(), kuItem);
    // Repeated hashes are not merged: each takes one of the six places, and the last two entries
    // are dropped.
    unsigned int const auMany[8] = {0x10u, 0x10u, 0x10u, 0x10u, 0x10u, 0x10u, 0x20u, 0x20u};
    EXPECT_EQ(ZT_ItemTypeInitialiser(&rxItem, 8, auMany).GetUpgradeCount(), 6u);
}

// Flags pack metatype, category, slot and components; components build
// their parts; statistics type 0 falls back to the base identifier.
TEST_F(ZT_ItemTypeTest, BaseFieldsAndComponents)
{
    EXPECT_EQ(ZT_ItemType().GetInventorySlot(), ZT_INVENTORYSLOT_NONE);
    Tolva_Blueprint& rxItem = Item();
    Set(rxItem, ZT_ItemType::kuCategoryHash, 15);
    Set(rxItem, ZT_ItemType::kuSlotHash, 3);
    Set(rxItem, ZT_ItemType::kuComponentsHash, 0x120);
    Set(rxItem, 0x07B391AFu, 0u);
    Set(rxItem, 0x7D86C198u, 40.0f); // blast damage
    Set(rxItem, 0xC7080F71u, 2.0f);  // ephemeron mass
    // The metatype comes from the constructor; the blueprint above does not state one.
    ZT_ItemType xType(ZT_ITEMMETATYPE_ACTIVE);
    xType.InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser(&rxItem, 0, nullptr));
    // The metatype starts at bit 0, the category at bit 6, the slot at bit 14 and the components
    // at bit 22, which gives 0x4800C3C1. Ten bits remain for components, so a component value
    // above 0x3FF would not fit.
    EXPECT_EQ(xType.GetTypeFlags(), 1u | (15u << 6) | (3u << 14) | (0x120u << 22));
    EXPECT_EQ(xType.GetStatisticsType(), kuItem);
    // These are the values a type takes when its blueprint gives none.
    EXPECT_EQ(xType.GetMaxQuantity(), 0x7FFFFFFFu);
    EXPECT_FLOAT_EQ(xType.GetMaxHealth(), -1.0f);
    EXPECT_EQ(xType.GetAttachmentShotLocation(), 255u);
    ASSERT_NE(xType.GetExplosive(), nullptr);
    EXPECT_FLOAT_EQ(xType.GetExplosive()->m_fDamage, 40.0f);
    ASSERT_NE(xType.GetEphemeron(), nullptr);
    EXPECT_FLOAT_EQ(xType.GetEphemeron()->m_fMass, 2.0f);
    EXPECT_STREQ(ZT_GetItemCategoryName(25), "Ammunition");
    // A number without a name yields null, so callers must check before using the text.
    EXPECT_EQ(ZT_GetItemCategoryName(29), nullptr);
}

// A muzzle-velocity upgrade changes that multiplier alone.
TEST_F(ZT_ItemTypeTest, AmmoMultipliers)
{
    Tolva_Blueprint& rxItem = Item();
    // The base item does not state this parameter, yet the upgrade's value still takes effect.
    Set(Upgrade(0xD1u), 0xAF82BE35u, 1.25f);
    unsigned int const auUp[] = {0xD1u};
    ZT_AmmoType xAmmo;
    xAmmo.InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser(&rxItem, 1, auUp));
    EXPECT_EQ(xAmmo.GetMetaType(), ZT_ITEMMETATYPE_AMMO);
    // Each multiplier starts at a neutral 1.0; index 1 is the one the upgrade sets.
    for (unsigned int u = 0; u < ZT_AmmoType::kuNumModifiers; ++u)
        EXPECT_FLOAT_EQ(xAmmo.GetModifier(static_cast<ZT_AmmoType::Modifier>(u)), u == 1 ? 1.25f : 1.0f) << u;
    EXPECT_FLOAT_EQ(xAmmo.GetApexHeight(), 50.0f);
    EXPECT_FALSE(xAmmo.IsExplosiveImpact());
}

// Builds the key of a list entry from a two-digit index, so 7 becomes "07" and 12 becomes "12".
// Indices must stay below 100.
unsigned int ListEntry(unsigned int uBase, unsigned int uIndex)
{
    char acDigits[3] = {static_cast<char>('0' + uIndex / 10), static_cast<char>('0' + uIndex % 10), 0};
    return Tolva_ConcatenateHashID(uBase, acDigits);
}

// Choices: a first zero is taken, later zeros skipped, 32 at most; an
// empty list always yields 0.
TEST_F(ZT_ItemTypeTest, RandomisedChoices)
{
    ZT_RandomisedType xEmpty;
    xEmpty.InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser(&Item(), 0, nullptr));
    EXPECT_EQ(xEmpty.GetChoiceCount(), 0u);
    EXPECT_EQ(xEmpty.SelectRandomChoice(), 0u);

    Tolva_Blueprint& rxList = Add(kuItemType, 0xA0000002u);
    Set(rxList, ListEntry(ZT_RandomisedType::kuChoicesHash, 0), 0u);
    Set(rxList, ListEntry(ZT_RandomisedType::kuChoicesHash, 1), 0u);
    // Entries 2 to 39 are 38 non-zero choices. With the zero from entry 0 taken, there is room for
    // 31 of them, so the last one kept is entry 32, or 0x120.
    for (unsigned int u = 2; u < 40; ++u)
        Set(rxList, ListEntry(ZT_RandomisedType::kuChoicesHash, u), 0x100u + u);
    ZT_RandomisedType xType;
    xType.InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser(&rxList, 0, nullptr));
    ASSERT_EQ(xType.GetChoiceCount(), 32u);
    EXPECT_EQ(xType.GetChoice(0), 0u);
    EXPECT_EQ(xType.GetChoice(1), 0x102u);
    EXPECT_EQ(xType.GetChoice(31), 0x120u);
    // The generator is shared, so its state is saved and put back. The check in between is an
    // EXPECT, which does not leave the test early and skip the restore.
    Tolva_RandomGenerator const xSaved = Tolva_Random::s_xSharedGenerator;
    Tolva_Random::s_xSharedGenerator.Seed(1, 2);
    // A twin with the same seed predicts the pick: one step, the lowest bit dropped, then modulo
    // the 32 choices. A selection that drew more than one number would break the match.
    Tolva_RandomGenerator xExpected(1, 2);
    EXPECT_EQ(xType.SelectRandomChoice(), xType.GetChoice((xExpected.Step() >> 1) % 32));
    Tolva_Random::s_xSharedGenerator = xSaved;
}

// An owner with nothing in any inventory slot and no skins but a body skin of 0xB0D7, which the
// body rule is compared against.
class Context final : public ZT_SubstitutionContext
{
public:
    unsigned int GetUniqueItemType(ZT_EINVENTORYSLOT) const override { return 0; }
    unsigned int GetOwnerSkinSeed() const override { return 0; }
    unsigned int GetOwnerSkinID(TAMBER_SKIN_SLOT eSlot) const override { return eSlot == TAMBER_SKIN_SLOT_BODY ? 0xB0D7u : 0; }
    Tolva_Blueprint const* GetOwnerBlueprint() const override { return nullptr; }
    bool IsPlayer() const override { return false; }
    unsigned int GetOwnerGUID() const override { return 0; }
    unsigned int GetPlayerInfoGuid() const override { return 0; }
};

// Rules in order: an empty slot passes the slot tests, the body must match,
// and the first passing rule answers.
TEST_F(ZT_ItemTypeTest, SubstitutionRules)
{
    Tolva_Blueprint& rxItem = Item();
    auto Rule = [&rxItem](unsigned int uIndex, unsigned int uRuleType, unsigned int uBody, unsigned int uReplace) {
        unsigned int const uRule = ListEntry(ZT_SubstitutedType::kuRulesHash, uIndex);
        Set(rxItem, uRule, 0x1u);
        // The cast matters, since the argument's type decides the stored kind: the rule type goes
        // in as an int, the body and replacement as hashes.
        Set(rxItem, Tolva_ConcatenateHashID(uRule, ".RuleType"), static_cast<int>(uRuleType));
        Set(rxItem, Tolva_ConcatenateHashID(uRule, ".MatchBodyHashID"), uBody);
        Set(rxItem, Tolva_ConcatenateHashID(uRule, ".ReplaceType"), uReplace);
    };
    Rule(0, 0x10u, 0xBAD, 0x111u); // wrong body
    Rule(1, 0x01u, 0, 0x222u);     // metatype test on an empty slot
    ZT_SubstitutedType xType;
    xType.InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser(&rxItem, 0, nullptr));
    ASSERT_EQ(xType.GetRuleCount(), 2u);
    // The rule states no slot to match, and 7 is what it then holds.
    EXPECT_EQ(xType.GetRule(1).m_iMatchSlot, 7);
    unsigned int uType = 0;
    int iQuantity = 0;
    // Rule 0 fails because 0xBAD is not 0xB0D7, so rule 1 supplies 0x222. No quantity was set, and
    // the 0 passed in becomes 1.
    ASSERT_TRUE(xType.GetSubstitutionValues(Context(), uType, iQuantity));
    EXPECT_EQ(uType, 0x222u);
    EXPECT_EQ(iQuantity, 1);

    ZT_SubstitutedType xNone;
    // With no rules the call returns false and leaves the caller's type as it was.
    uType = 5;
    EXPECT_FALSE(xNone.GetSubstitutionValues(Context(), uType, iQuantity));
    EXPECT_EQ(uType, 5u);
}

// The AMP switches restrict active types only; the shooting range admits
// binoculars to shotguns and rocks to medkits; player slots by restriction.
TEST_F(ZT_ItemTypeTest, Filters)
{
    Tolva_Blueprint& rxItem = Item();
    Set(rxItem, ZT_ItemType::kuCategoryHash, 2);
    Set(rxItem, 0x4487C3BAu, 1);
    // Both types are filled from the same blueprint, so their different answers below come from
    // the metatype alone.
    ZT_ItemType xRifle(ZT_ITEMMETATYPE_ACTIVE), xPlain(ZT_ITEMMETATYPE_PLAIN);
    xRifle.InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser(&rxItem, 0, nullptr));
    xPlain.InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser(&rxItem, 0, nullptr));
    bool const bSaved = ZT_Settings::s_xGame.m_bSniperRifles;
    // The settings are global, so the switch is restored right after the two checks, before the
    // shooting range is tested.
    ZT_Settings::s_xGame.m_bSniperRifles = false;
    EXPECT_FALSE(xRifle.IsAllowedByAMPSettings());
    EXPECT_TRUE(xPlain.IsAllowedByAMPSettings());
    ZT_Settings::s_xGame.m_bSniperRifles = bSaved;
    EXPECT_TRUE(xRifle.IsAllowedInShootingRange());
    EXPECT_TRUE(xRifle.IsValidForPlayerSlot(0));
    EXPECT_FALSE(xRifle.IsValidForPlayerSlot(1));
    EXPECT_TRUE(xRifle.IsValidForPlayerSlot(2));
}

// An entry equal to the upgrade XOR is left out: a one-entry group of it is empty.
TEST_F(ZT_ItemTypeTest, Groups)
{
    ZT_ItemTypeGroup xGroup;
    unsigned int const auOne[] = {0x30u};
    // The entry 0x30 equals the upgrade XOR and would become 0x30 ^ 0x30 = 0, which names no item.
    xGroup.InitialiseFromBlueprintParameters(1, auOne, 0x30u);
    EXPECT_EQ(xGroup.GetCount(), 0u);
    unsigned int const auTwo[] = {0x1u, 0x2u};
    xGroup.InitialiseFromBlueprintParameters(2, auTwo, 0x30u);
    ASSERT_EQ(xGroup.GetCount(), 2u);
    // Entries are XORed with the upgrades, so 0x2 becomes 0x32: the identifier of that item with
    // the same upgrades applied.
    EXPECT_EQ(xGroup.GetEntry(1).m_uTypeID, 0x32u);
}
} // namespace zt_itemtype_test
