/*
 * Builds ZT_ActiveType objects from blueprints made up in the tests and checks the values they
 * hold afterwards. A test registers a blueprint under a hash, sets the few properties it cares
 * about by their hashes, and passes it through ZT_ItemTypeInitialiser into
 * InitialiseFromBlueprintSet. The component bits in the blueprint decide which parts, such as
 * firearm, throwable or optical, the type then offers through its getters. Properties left unset
 * show the defaults. Blueprints sit in a shared system that is emptied after every test, while the
 * zoom switch in ZT_Settings is put back by the test that changes it.
 */
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeInitialiser.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tests/Support/Tolva_TestBlueprints.h"

#include <gtest/gtest.h>

namespace zt_activetype_test
{
using tolva_testblueprints::Add;
using tolva_testblueprints::Set;
using Firearm = ZT_ActiveType_Firearm;

// Items and upgrades are registered under this one type. An upgrade reaches Build as a bare hash,
// so its blueprint has to be registered where the initialiser looks for it.
constexpr unsigned int kuType = ZT_ItemTypeInitialiser::kuUpgradeBlueprintType;

class ZT_ActiveTypeTest : public ::testing::Test
{
protected:
    // Runs once per test, not once per case, so a test that loops over cases needs a new hash for
    // each blueprint it adds.
    void TearDown() override { Tolva_Blueprint_System::Reset(); }

    // A blueprint of the given components; built with the upgrades given.
    Tolva_Blueprint& Item(unsigned int uHash, int iComponents)
    {
        // The reference stays in use after later calls to Add: FirearmValues registers an upgrade
        // before it builds from this blueprint.
        Tolva_Blueprint& rxBP = Add(kuType, uHash);
        Set(rxBP, ZT_ItemType::kuComponentsHash, iComponents);
        return rxBP;
    }
    static void Build(ZT_ActiveType& rxType, Tolva_Blueprint const& rxBP, unsigned int uUpgrades = 0,
                      unsigned int const* puUpgrades = nullptr)
    {
        // The initialiser is a temporary that lives only for this call. puUpgrades must point to
        // at least uUpgrades hashes; the defaults mean no upgrades.
        rxType.InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser(&rxBP, uUpgrades, puUpgrades));
    }
};

// Rate of fire: 0 gives one second a shot, 3000 is held to 2000.
TEST_F(ZT_ActiveTypeTest, RateOfFire)
{
    struct Case
    {
        float m_fRate;
        // The expected time is 60 divided by the rate in shots a minute: 600 gives 60 / 600 = 0.1,
        // and 3000 is first cut to 2000, giving 60 / 2000 = 0.03. A rate of 0 cannot be divided
        // by, so it has its own answer of 1 second.
        float m_fSeconds;
    } const axCases[] = {{0.0f, 1.0f}, {600.0f, 0.1f}, {3000.0f, 0.03f}};
    unsigned int uHash = 0x100u;
    for (Case const& rxCase : axCases)
    {
        Tolva_Blueprint& rxBP = Item(++uHash, ZT_ITEMCOMPONENT_FIREARM);
        Set(rxBP, 0xCC2717F5u, rxCase.m_fRate);
        ZT_ActiveType xType;
        Build(xType, rxBP);
        ASSERT_NE(xType.GetFirearm(), nullptr);
        EXPECT_FLOAT_EQ(xType.GetFirearm()->m_fSecondsPerShot, rxCase.m_fSeconds) << rxCase.m_fRate;
    }
}

// Pairs are kept ascending; angles become radians; defaults follow the
// values they copy; markers and action kinds; a muzzle-velocity upgrade marks
// group 0x10 alone.
TEST_F(ZT_ActiveTypeTest, FirearmValues)
{
    Tolva_Blueprint& rxBP = Item(0x200u, ZT_ITEMCOMPONENT_FIREARM);
    Set(rxBP, ZT_ItemType::kuCategoryHash, 2);
    // Minimum and maximum are given the wrong way round on purpose: 3 and 1 must read back as 1
    // and 3.
    Set(rxBP, 0xA4E0F78Cu, 3.0f); // scope kick min
    Set(rxBP, 0xA4E0F69Eu, 1.0f); // scope kick max
    // 180 degrees must read back as pi. The no-aim maximum is not set here, so it has to copy this
    // value, already in radians.
    Set(rxBP, 0x889740F1u, 180.0f); // spread max
    Set(rxBP, 0xB32DBDABu, 300.0f); // range
    Set(rxBP, 0x65BA6793u, true);   // bolt action
    Set(rxBP, 0x3A10FA6Bu, true);   // revolver too: bolt wins
    // The upgrade holds nothing but a muzzle velocity. The result must be 900, and the mask of
    // upgraded groups must be exactly 0x10, so the other values set on the item itself do not
    // count as upgraded.
    Set(Add(kuType, 0x201u), 0x7FEBC0C6u, 900.0f);
    unsigned int const auUp[] = {0x201u};
    ZT_ActiveType xType;
    Build(xType, rxBP, 1, auUp);
    Firearm const& rxF = *xType.GetFirearm();
    EXPECT_FLOAT_EQ(rxF.Get(Firearm::F_SCOPE_KICK_MIN), 1.0f);
    EXPECT_FLOAT_EQ(rxF.Get(Firearm::F_SCOPE_KICK_MAX), 3.0f);
    EXPECT_NEAR(rxF.Get(Firearm::F_SPREAD_MAX), 3.14159f, 1e-4f);
    EXPECT_NEAR(rxF.Get(Firearm::F_SPREAD_NO_AIM_MAX), 3.14159f, 1e-4f);
    // Not set above, so this is the default: 20 degrees, which is 20 * pi / 180 = 0.349066
    // radians.
    EXPECT_NEAR(rxF.Get(Firearm::F_CASING_CONE_ANGLE), 0.349066f, 1e-5f);
    // Also unset; it follows the range of 300 given above.
    EXPECT_FLOAT_EQ(rxF.Get(Firearm::F_RANGE_AI_EFFECTIVE_MIN), 300.0f);
    EXPECT_FLOAT_EQ(rxF.Get(Firearm::F_SPREAD_MOD_CONSTANT), 1.0f);
    EXPECT_FLOAT_EQ(rxF.Get(Firearm::F_MUZZLE_VELOCITY), 900.0f);
    EXPECT_EQ(rxF.m_uActionKind, Firearm::ACTION_BOLT);
    EXPECT_TRUE(rxF.HasFlag(1u << 6)); // rifles default on
    EXPECT_FALSE(rxF.HasFlag(1u << 23));
    EXPECT_EQ(rxF.GetHash(Firearm::H_MARKER_MUZZLE), 0x0001A7D2u);
    // With a firearm the launch marker is the muzzle marker; the throwable in HandData gives a
    // different one.
    EXPECT_EQ(xType.GetLaunchMarker(), 0x0001A7D2u);
    EXPECT_EQ(xType.GetUpgradedStatGroups(), 0x10u);
    EXPECT_TRUE(xType.GetHandFlags() & ZT_ActiveType::HAND_SUPPORTS_RETICLE);
    // No ammunition was named, so the ID reads 0 and the type pointer is null rather than the
    // lookup failing.
    EXPECT_EQ(rxF.AmmoTypeID(0), 0u);
    EXPECT_EQ(rxF.AmmoType(1), nullptr);
}

// Usage states, visible types, upgrade slots and parts by component.
TEST_F(ZT_ActiveTypeTest, HandData)
{
    // Three components in one item: the medical part answers as the usable, the throwable part is
    // there beside it, and the firearm getter must return null.
    Tolva_Blueprint& rxBP = Item(0x300u, ZT_ITEMCOMPONENT_THROWABLE | ZT_ITEMCOMPONENT_MEDICAL | ZT_ITEMCOMPONENT_SOUNDABLE);
    Set(rxBP, 0x7880C039u, 5);
    Set(rxBP, 0xA3B01E5Eu, true); // off-hand
    ZT_ActiveType xType;
    Build(xType, rxBP);
    EXPECT_EQ(xType.GetStateForUsageType(3), ZT_ActiveType::kiNoRequest);
    EXPECT_EQ(xType.GetStateForUsageType(0), ZT_ActiveType::kiNoRequest);
    // With no visible type set, index 0 falls back to the item's own hash, and index 5 gives 0.
    EXPECT_EQ(xType.VisibleTypeID(0), 0x300u);
    EXPECT_EQ(xType.VisibleTypeID(5), 0u);
    // The mask keeps the low ten bits, so flags above them are not checked here. Within those ten
    // the comparison is exact, and an unexpected flag fails it.
    EXPECT_EQ(xType.GetHandFlags() & 0x3FFu, ZT_ActiveType::HAND_OFF_HAND | 0x002u | 0x010u | ZT_ActiveType::HAND_SUPPORTS_AIMING_ARC);
    EXPECT_EQ(xType.GetLaunchMarker(), 0xB7026CA2u);
    ASSERT_NE(xType.GetUsable(), nullptr);
    EXPECT_NE(dynamic_cast<ZT_ActiveType_Medical const*>(xType.GetUsable()), nullptr);
    EXPECT_EQ(xType.GetFirearm(), nullptr);
    ASSERT_NE(xType.GetThrowable(), nullptr);
    // The two points lie 20 apart along the third axis, for which an apex of 10 is expected.
    float const afFrom[3] = {0, 0, 0}, afTo[3] = {0, 0, 20};
    EXPECT_FLOAT_EQ(xType.GetThrowable()->GetScaledApexHeight(afFrom, afTo), 10.0f);
    // Slot 1 is accepted, while a write to slot 4 is dropped without effect. Asking about slot -1
    // answers false instead of reading outside the slots.
    xType.SetUpgradeAppliedForSlot(1, 0x77u);
    xType.SetUpgradeAppliedForSlot(4, 0x78u);
    EXPECT_TRUE(xType.IsUpgradeAppliedForSlot(1));
    EXPECT_FALSE(xType.IsUpgradeAppliedForSlot(4));
    EXPECT_FALSE(xType.IsUpgradeAppliedForSlot(-1));
}

// Zoom levels: the table from the level views, stepping, parametric values;
// equal limits give an all-zero table; a count past 5 is held to 5.
TEST_F(ZT_ActiveTypeTest, OpticalZoomAndRanges)
{
    Tolva_Blueprint& rxScope = Item(0x400u, ZT_ITEMCOMPONENT_OPTICAL);
    Set(rxScope, 0x96C0A2EDu, 40.0f); // widest
    Set(rxScope, 0x96C0A1FFu, 10.0f); // narrowest
    Set(rxScope, 0x3967CEF4u, 3);     // levels
    Set(rxScope, 0x3967CEB2u, 25.0f); // level 1 view
    Set(rxScope, 0x967A29BAu, 100);
    Set(rxScope, 0x967A29BEu, 500);
    ZT_ActiveType xScope;
    Build(xScope, rxScope);
    ZT_ActiveType_Optical const& rxO = *xScope.GetOptical();
    // A level is 1 - (view - narrowest) / (widest - narrowest), here 1 - (25 - 10) / (40 - 10) =
    // 0.5. The widest view is therefore 0 and the narrowest 1.
    EXPECT_FLOAT_EQ(rxO.GetZoomLevel(1), 0.5f);
    // The level is passed by reference and moved by the call: 2 becomes 3, and a further call
    // leaves it at 3 with the value still 1. Stepping back from 0 returns 0 in the same way.
    unsigned int uLevel = 2;
    EXPECT_FLOAT_EQ(rxO.GetNextZoomLevel(uLevel), 1.0f);
    EXPECT_EQ(uLevel, 3u);
    EXPECT_FLOAT_EQ(rxO.GetNextZoomLevel(uLevel), 1.0f);
    EXPECT_EQ(uLevel, 3u);
    uLevel = 0;
    EXPECT_FLOAT_EQ(rxO.GetPreviousZoomLevel(uLevel), 0.0f);
    EXPECT_FLOAT_EQ(rxO.GetZoomParametric(1), 0.5f);
    EXPECT_EQ(xScope.GetUpgradedStatGroups(), 0u);
    unsigned int uRange = 0;
    EXPECT_EQ(rxO.GetNextRange(uRange), 100u);
    // The first range as a share of the largest: 100 / 500 = 0.2.
    EXPECT_FLOAT_EQ(rxO.GetRangeParametric(1), 0.2f);
    EXPECT_EQ(rxO.GetRange(6), 0u);

    Tolva_Blueprint& rxFlat = Item(0x401u, ZT_ITEMCOMPONENT_OPTICAL);
    // Equal limits make widest minus narrowest zero, so the level formula would divide by zero;
    // the table must hold zeros instead.
    Set(rxFlat, 0x96C0A2EDu, 10.0f);
    Set(rxFlat, 0x96C0A1FFu, 10.0f);
    Set(rxFlat, 0x3967CEF4u, 9);
    ZT_ActiveType xFlat;
    Build(xFlat, rxFlat);
    EXPECT_EQ(xFlat.GetOptical()->GetNumZoomLevels(), 5u);
    for (unsigned int u = 1; u < 5; ++u)
        EXPECT_FLOAT_EQ(xFlat.GetOptical()->GetZoomLevel(u), 0.0f) << u;
}
// The game's empty-lung zoom switch chooses the authentic set in every
// accessor; the authentic limits and count default to the normal ones.
TEST_F(ZT_ActiveTypeTest, AuthenticZoomSetFollowsTheGameSwitch)
{
    Tolva_Blueprint& rxScope = Item(0x402u, ZT_ITEMCOMPONENT_OPTICAL);
    Set(rxScope, 0x96C0A2EDu, 40.0f); // widest
    Set(rxScope, 0x96C0A1FFu, 10.0f); // narrowest
    Set(rxScope, 0x3967CEF4u, 3);     // levels
    Set(rxScope, 0x3967CEB2u, 25.0f); // level 1 view
    Set(rxScope, 0x8791356Eu, 20.0f); // authentic narrowest
    Set(rxScope, 0x13107423u, 2);     // authentic levels
    ZT_ActiveType xScope;
    Build(xScope, rxScope);
    ZT_ActiveType_Optical const& rxO = *xScope.GetOptical();
    // The switch is shared by the whole program, so its old value is kept and put back at the end.
    // The checks in between use EXPECT, which carries on after a failure, so the last line is
    // still reached.
    bool const bWas = ZT_Settings::s_xGame.m_bEmptyLungZoom;
    // The type was built before the switch is touched. Both zoom sets must exist in it already,
    // and the accessors read the switch on every call.
    ZT_Settings::s_xGame.m_bEmptyLungZoom = false;
    EXPECT_FLOAT_EQ(rxO.GetZoomMax(), 10.0f);
    EXPECT_EQ(rxO.GetNumZoomLevels(), 3u);
    EXPECT_FLOAT_EQ(rxO.GetZoomLevel(1), 0.5f);
    ZT_Settings::s_xGame.m_bEmptyLungZoom = true;
    // No authentic widest view was set, so it takes the normal 40.
    EXPECT_FLOAT_EQ(rxO.GetZoomMin(), 40.0f);
    EXPECT_FLOAT_EQ(rxO.GetZoomMax(), 20.0f);
    EXPECT_EQ(rxO.GetNumZoomLevels(), 2u);
    EXPECT_FLOAT_EQ(rxO.GetZoomLevel(1), 0.75f); // 1 - (25 - 20) / (40 - 20)
    ZT_Settings::s_xGame.m_bEmptyLungZoom = bWas;
}
} // namespace zt_activetype_test
