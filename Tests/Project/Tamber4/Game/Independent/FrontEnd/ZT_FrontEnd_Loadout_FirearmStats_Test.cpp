// The loadout bars' statistics from item types built from blueprints: each
// statistic of a rifle, the rate-of-fire cap, and the weapons whose data
// would divide by zero or that have no firearm, optics or bar.
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeInitialiser.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace zt_frontend_loadout_firearm_stats_test
{
using Loadout = ZT_FrontEnd_Loadout;
// Builds item types from blueprints and checks the ten bar statistics that
// Loadout::CalculateStatValue works out from them. MakeType writes a list of parameter hashes and
// values into a new blueprint, constructs a type in the fixture's store and initialises it from
// that blueprint; a test then asks for statistics 0 to 9 by number. The store is a member of the
// fixture, so the returned references are for use within the test that made them. This constant
// turns degrees into radians for the one expected value that needs it.
constexpr float kfDegrees = 0.017453292f;

class FrontEndLoadoutFirearmStatsTest : public ZT_TestBlueprints::Fixture
{
protected:
    // uHash names both the blueprint and the type, so give each call in a test its own. The
    // parameters have to be in the blueprint before InitialiseFromBlueprintSet reads it; a value
    // set afterwards would not reach the type by this call.
    ZT_ActiveType const& MakeType(unsigned int uHash, unsigned int uComponents, int iCategory,
                                  std::initializer_list<std::pair<unsigned int, float>> xFloats)
    {
        Tolva_Blueprint& rxBP = ZT_TestBlueprints::Add(ZT_ItemTypeStore::kuItemBlueprintType, uHash);
        ZT_TestBlueprints::Set(rxBP, ZT_ItemType::kuComponentsHash, static_cast<int>(uComponents));
        ZT_TestBlueprints::Set(rxBP, ZT_ItemType::kuCategoryHash, iCategory);
        for (auto const& [uParam, fValue] : xFloats)
            ZT_TestBlueprints::Set(rxBP, uParam, fValue);
        // Written for each type, firearm or not, and as an int, unlike the values in xFloats. The
        // rifle's statistic 8 gives this 30 back.
        ZT_TestBlueprints::Set(rxBP, 0xA3476A93u, 30); // magazine size
        ZT_ActiveType* const pxType = m_xStore.ConstructActiveType(uHash, uHash, uComponents);
        pxType->InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser(&rxBP, 0, nullptr));
        return *pxType;
    }
    ZT_ItemTypeStore m_xStore;
};

TEST_F(FrontEndLoadoutFirearmStatsTest, ARiflesStatisticsComeFromItsFirearmData)
{
    ZT_ActiveType const& rxRifle = MakeType(0x7111u, ZT_ITEMCOMPONENT_FIREARM, 2,
                                            {{0x3AD72068u, 40.0f},                                                     // damage
                                             {0xDA8BB27Bu, 1.0f}, {0x04859369u, 2.0f}, {0xDA8BB18Du, 3.0f}, {0x0485927Bu, 4.0f}, // kicks
                                             {0x54EBF1C0u, 2.0f}, {0x54EBF0D2u, 3.0f},                                 // recovery
                                             {0x2C68B5E4u, 0.5f}, {0x2C68B4F6u, 1.5f},                                 // aimed
                                             {0xCC2717F5u, 3000.0f},                                                   // rate of fire
                                             {0x57CB8167u, 1.0f}, {0xE6B41992u, 0.01f}, {0x57CBF5C6u, 2.0f}, {0x7B98CC53u, 0.02f},
                                             {0xCE5406BFu, 1.0f}, {0x1BA3398Cu, 1.0f}, {0xC29D77DEu, 0.5f}, {0x03450FEBu, 3.0f},
                                             {0x9C221933u, 2.0f},                                                      // wobble
                                             {0x7FEBC0C6u, 850.0f}, {0xB32DBDABu, 600.0f}, {0x8A4BDCE4u, 0.5f}});
    struct Case
    {
        unsigned int uStat;
        float fValue;
    };
    // In the recoil sum 10 is the four kicks 1 + 2 + 3 + 4 and 5 the two recoveries 2 + 3.
    // Statistic 2 goes in as 3000 and comes out as 2000. Statistic 7 is a reciprocal: 0.5 degrees
    // are about 0.0087266 radians, which gives about 114.59.
    Case const kaxCases[] = {
        {0, 40.0f},   {1, -1.5f},  // (10 / 5 + 2 x 0.5) x 0.5, negated
        {2, 2000.0f},              // capped
        {3, 0.0f},                 // no optics
        {4, -20.0f},  {5, 850.0f}, {6, 600.0f}, {7, 1.0f / (0.5f * kfDegrees)}, {8, 30.0f},
        {9, 0.0f},                 // the empty bar
    };
    // The tolerance is absolute, 0.001 for the bar of 2000 as well as for the bars at 0.
    for (Case const& rxCase : kaxCases)
        EXPECT_NEAR(Loadout::CalculateStatValue(rxCase.uStat, &rxRifle), rxCase.fValue, 0.001f) << rxCase.uStat;
}

TEST_F(FrontEndLoadoutFirearmStatsTest, DataThatWouldDivideByZeroAndItemsWithoutAFirearmGiveZero)
{
    // One kick is set, so there is something to divide, but neither recovery is; the spread is
    // given as -1. Both statistics must come out as exactly 0, not as an infinity or a negative
    // bar.
    ZT_ActiveType const& rxOdd = MakeType(0x7222u, ZT_ITEMCOMPONENT_FIREARM, 3, {{0xDA8BB27Bu, 1.0f}, {0x8A4BDCE4u, -1.0f}});
    EXPECT_EQ(Loadout::CalculateStatValue(1, &rxOdd), 0.0f) << "no recovery";
    EXPECT_EQ(Loadout::CalculateStatValue(7, &rxOdd), 0.0f) << "no positive spread";
    // The damage of 40 is present in the blueprint, but the component mask is 0, so even statistic
    // 0 must not show it.
    ZT_ActiveType const& rxMedkit = MakeType(0x7333u, 0, 17, {{0x3AD72068u, 40.0f}});
    for (unsigned int uStat = 0; uStat < 10; ++uStat)
        EXPECT_EQ(Loadout::CalculateStatValue(uStat, &rxMedkit), 0.0f) << uStat;
    // A null type is a permitted argument and reads as an empty bar.
    EXPECT_EQ(Loadout::CalculateStatValue(0, nullptr), 0.0f);
}
} // namespace zt_frontend_loadout_firearm_stats_test
