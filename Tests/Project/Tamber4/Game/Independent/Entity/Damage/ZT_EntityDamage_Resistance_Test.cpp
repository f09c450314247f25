/*
 * Checks how much of a hit gets through a resistance blueprint, as a factor from 0 to 1. The
 * fixture fills the blueprint tables with a short chain of damage types and two resistances, then
 * links the types. The tests query GetDamageResistanceFromBP by resistance hash and by body part,
 * comparing floats exactly because the expected factors are stored or constant values.
 */
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"

#include <gtest/gtest.h>

namespace zt_entitydamage_resistance_test
{
using Victim = ZT_EntityDamage_RequestVictim;
using ZT_TestBlueprints::Add;
using ZT_TestBlueprints::Set;

constexpr unsigned int kuBase = 100, kuBullet = 101, kuRifle = 102, kuFire = 103;
constexpr unsigned int kuArmour = 200, kuNothing = 201;

class ZT_EntityDamageResistanceTest : public ZT_TestBlueprints::Fixture
{
protected:
    void SetUp() override
    {
        ZT_TestBlueprints::Fixture::SetUp();
        // Damage types: base <- bullet <- rifle, and fire on its own.
        Add(Victim::kuDamageTypeBlueprintType, kuBase);
        // The second hash is the parent, and the lookup climbs it: rifle (102) leads to bullet
        // (101), which leads to base (100).
        Add(Victim::kuDamageTypeBlueprintType, kuBullet).SetHashIDs(kuBullet, kuBase);
        Add(Victim::kuDamageTypeBlueprintType, kuRifle).SetHashIDs(kuRifle, kuBullet);
        Add(Victim::kuDamageTypeBlueprintType, kuFire);
        // Linking comes after all four types are added, so each parent hash already has its
        // blueprint.
        Tolva_Blueprint_System::EstablishAllLinkage(Victim::kuDamageTypeBlueprintType);
        // Armour names only bullets (the parent of rifles); nothing names none.
        Set(Add(Victim::kuResistanceBlueprintType, kuArmour), kuBullet, 0.25f);
        Add(Victim::kuResistanceBlueprintType, kuNothing);
    }
};

TEST_F(ZT_EntityDamageResistanceTest, ResistanceComesFromTheNearestNamedDamageType)
{
    struct Case
    {
        char const* szName;
        unsigned int uResistance, uDamageType;
        float fExpected;
    };
    // Rifle against armour finds no entry of its own, climbs to bullet and takes 0.25. A chain
    // that ends without an entry gives 1, but an unknown damage type gives 0 whatever the
    // resistance.
    Case const axCases[] = {
        {"the type itself", kuArmour, kuBullet, 0.25f},
        {"the parent's value", kuArmour, kuRifle, 0.25f},
        {"named nowhere along the chain", kuArmour, kuFire, 1.0f},
        {"a resistance naming nothing", kuNothing, kuRifle, 1.0f},
        {"no resistance blueprint", 999, kuRifle, 1.0f},
        {"no damage type blueprint", kuArmour, 0, 0.0f},
        {"neither blueprint", 999, 12345, 0.0f},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Victim::GetDamageResistanceFromBP(rxCase.uResistance, rxCase.uDamageType), rxCase.fExpected)
            << rxCase.szName;
}

// No blueprint has hash 0, so a body part's factor is that of a missing
// resistance: 1 for a known damage type, 0 for an unknown one.
TEST_F(ZT_EntityDamageResistanceTest, BodyPartsAskTheBlueprintOfHashZeroAndPastSeventeenGiveOne)
{
    EXPECT_EQ(Victim::GetDamageResistanceFromBP(static_cast<ZT_BODY_PART>(0), kuFire), 1.0f);
    EXPECT_EQ(Victim::GetDamageResistanceFromBP(static_cast<ZT_BODY_PART>(17), 12345), 0.0f);
    // Part 18 gives 1 even for damage type 0, which yields 0 in the table above, so the range
    // check decides before the damage type matters.
    EXPECT_EQ(Victim::GetDamageResistanceFromBP(static_cast<ZT_BODY_PART>(18), kuFire), 1.0f);
    EXPECT_EQ(Victim::GetDamageResistanceFromBP(static_cast<ZT_BODY_PART>(18), 0), 1.0f);
}
} // namespace zt_entitydamage_resistance_test
