// The flag placement on a real level: controlled zones, flag pickups made,
// listed and destroyed, the zones' teams written back.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ServerEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ServerEntity_ControlledZone.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_MPFlag_Placement.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnSystem.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Physics/Tolva_Environment_System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace zt_mpflag_neighbours_world_test
{
using Pickup = ZT_ServerEntity_Pickup;
using Zone = ZT_ServerEntity_ControlledZone;

// Runs the flag placement on real zone and pickup entities and compares the flags it leaves
// behind. The fixture owns the zones and makes its own environment the current level; the
// placement reads the zones and creates pickups, which LiveFlags turns into Placed records sorted
// by position. Game mode, side swapping and the current level are global, so SetUp saves them and
// TearDown puts them back. Entities have to be deleted before the base fixture takes down the
// server and physics.
struct Placed
{
    unsigned int uTeam;
    float fX;
    bool bAtHome;
    unsigned int uHolder;
    // Compares the members one by one, the float exactly, so a flag must stand at precisely its
    // zone's x.
    bool operator==(Placed const&) const = default;
};

class ZT_MPFlagNeighboursWorldTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        // Gives the "Flag" pickup blueprint its kind. LiveFlags counts only pickups of KIND_FLAG,
        // so without this the flags made by the placement could be missed.
        tolva_testblueprints::Set(tolva_testblueprints::Add(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, Tolva_GetHashID("Flag")),
                                  Pickup::kuParamKind, static_cast<int>(Pickup::KIND_FLAG));
        m_uMode = ZT_Settings::GetGameMode();
        m_bSwap = ZT_Settings::s_xGame.m_bSideSwapping;
        ZT_Settings::SetGameMode(GAMEMODE_CAPTURE_THE_FLAG);
        // With no substitute installed, Get() returns the neighbours that work on the real level.
        ZT_MPFlag_Neighbours::Install(nullptr);
        m_pxLevelBefore = Tolva_Environment_System::s_pxCurrentEnvironment;
        // The global now points at a member of this fixture, so TearDown must restore it before
        // the fixture is destroyed.
        Tolva_Environment_System::s_pxCurrentEnvironment = &m_xLevel;
    }
    void TearDown() override
    {
        // The pickups are gathered first and deleted afterwards, so that none is deleted while
        // ForEach is still walking the list. The tests hold no ownership of the flags, which makes
        // this the place where they are freed.
        std::vector<Pickup*> axPickups;
        Pickup::GetList().ForEach([&axPickups](Pickup* pxPickup) { axPickups.push_back(pxPickup); });
        for (Pickup* const pxPickup : axPickups)
            delete pxPickup;
        // Left to the member's destructor, the zones would outlive the server and physics, since
        // that runs after TearDown.
        m_axZones.clear();
        Tolva_Environment_System::s_pxCurrentEnvironment = m_pxLevelBefore;
        ZT_Settings::SetGameMode(m_uMode);
        ZT_Settings::s_xGame.m_bSideSwapping = m_bSwap;
        Tolva_Blueprint_System::Reset();
        LocalServerWithPhysics::TearDown();
    }
    // The returned reference stays good when more zones are made: the vector may move its
    // pointers, but the zones themselves stay where they are on the heap.
    Zone& MakeZone(unsigned int uGuid, float fX, unsigned int uFlagBase, bool bActive = true)
    {
        m_axZones.emplace_back(new Zone(uGuid));
        ZT_ControlledZone_Params xParams;
        xParams.xPosition = Tolva_Vector_3(fX, 0.0f, 0.0f);
        m_axZones.back()->SetParams(xParams);
        m_axZones.back()->SetLevelData(bActive, uFlagBase, 999);
        m_axZones.back()->SetEntityActive(bActive);
        return *m_axZones.back();
    }
    // The live flags by position, as placed.
    static std::vector<Placed> LiveFlags()
    {
        std::vector<Placed> axOut;
        Pickup::GetList().ForEach([&axOut](Pickup* pxPickup) {
            // Pickups marked destroyed are left out, so after a respawn only the new flags are
            // compared.
            if (!pxPickup->IsDestroyed() && pxPickup->GetKind() == Pickup::KIND_FLAG)
                axOut.push_back({pxPickup->GetTeam(), pxPickup->GetPosition().x, pxPickup->IsFlagAtHome(), pxPickup->GetFlagHolderGuid()});
        });
        // Sorting by x frees the expected lists from the order in which the pickups happen to be
        // listed.
        std::sort(axOut.begin(), axOut.end(), [](Placed const& a, Placed const& b) { return a.fX < b.fX; });
        return axOut;
    }
    static int TeamOf(Zone const& rxZone) { return rxZone.GetParams().iControllingTeam; }

    std::vector<std::unique_ptr<Zone>> m_axZones;
    Tolva_Environment m_xLevel;
    Tolva_Environment* m_pxLevelBefore = nullptr;
    unsigned int m_uMode = 0;
    bool m_bSwap = false;
};

TEST_F(ZT_MPFlagNeighboursWorldTest, TheFlagsGoOnTheLevelsZoneAndItsPartnerAndSwapEachRound)
{
    // This is the one zone that names a partner, so the random choice has a single outcome: team
    // 0's flag here at 10 and team 1's at the partner, at 40.
    Zone& rxA = MakeZone(8801, 10.0f, 8802);
    Zone& rxB = MakeZone(8802, 40.0f, 999); // names no partner: never the first zone
    MakeZone(8803, 70.0f, 999, false); // off, and no partner
    ZT_MPFlag_Placement::SpawnMPFlags();
    ASSERT_EQ((std::vector<Placed>{{0, 10.0f, true, 999}, {1, 40.0f, true, 999}}), LiveFlags());
    EXPECT_EQ(0, TeamOf(rxA));
    EXPECT_EQ(1, TeamOf(rxB));
    float afStart[3] = {};
    ASSERT_TRUE(ZT_GameMode_System::GetGameMode(GAMEMODE_CAPTURE_THE_FLAG)->GetFlagStartPosition(1, afStart));
    EXPECT_FLOAT_EQ(40.0f, afStart[0]);

    std::vector<ZT_MPFlag_Flag> axSeen;
    ZT_MPFlag_Neighbours::Get().GetFlags(axSeen);
    // An assertion that stops the test, because the next line indexes both entries.
    ASSERT_EQ(2u, axSeen.size());
    EXPECT_TRUE(axSeen[0].bVisible && axSeen[1].bVisible);

    // A round start: the old flags go, one at base per zone, teams swapped
    // (the zone that was off has no team to swap: its flag is team 2's).
    ZT_Settings::s_xGame.m_bSideSwapping = true;
    ZT_MPFlag_Placement::RespawnMPFlags();
    // Zone 8801 goes from team 0 to 1 and 8802 from 1 to 0. Unlike the first placement, the
    // respawn also puts a flag on the zone at 70. Three entries rather than five show that the two
    // earlier flags are gone.
    EXPECT_EQ((std::vector<Placed>{{1, 10.0f, true, 999}, {0, 40.0f, true, 999}, {2, 70.0f, true, 999}}), LiveFlags());
    EXPECT_EQ(1, TeamOf(rxA));
    EXPECT_EQ(0, TeamOf(rxB));
}

TEST_F(ZT_MPFlagNeighboursWorldTest, NoLevelOrNoPartneredZoneMakesNoFlag)
{
    MakeZone(8801, 10.0f, 999);
    ZT_MPFlag_Placement::SpawnMPFlags();
    EXPECT_TRUE(LiveFlags().empty()) << "a capture-the-flag zone needs a partner base";

    // Now a zone does name a partner, so a placement would be possible; that no flag appears is
    // down to the missing level alone.
    MakeZone(8802, 40.0f, 8801);
    Tolva_Environment_System::s_pxCurrentEnvironment = nullptr;
    ZT_MPFlag_Placement::SpawnMPFlags();
    ZT_MPFlag_Placement::RespawnMPFlags();
    EXPECT_TRUE(LiveFlags().empty()) << "no level loaded";
}
// A player's own-flag spawn bonus looks for its team's flag shown at its base.
TEST_F(ZT_MPFlagNeighboursWorldTest, TheSpawnScoreSeesItsTeamsFlagOnlyWhenShownAtItsBase)
{
    std::unique_ptr<ZT_ServerEntity_PlayerInfo> const pxInfo(ZT_ServerEntity_PlayerInfo::Create(8890, 0, 1, false));
    ASSERT_NE(nullptr, pxInfo);
    // Uses a fresh context for each question, so an earlier true cannot carry over into a later
    // answer.
    auto const seen = [&pxInfo]() {
        ZT_SpawnScoreContext xContext;
        ZT_SpawnSystem::GatherScoreContext(pxInfo.get(), xContext);
        return xContext.bOwnFlagVisibleAtBase;
    };
    float const afAt[3] = {5.0f, 0.0f, 0.0f};
    ZT_MPFlag_Neighbours& rxLevel = ZT_MPFlag_Neighbours::Get();
    EXPECT_FALSE(seen()) << "no flag";
    rxLevel.CreateFlag(0, afAt, 0, true);
    // Both flags stand on the same spot, so only their team tells them apart.
    rxLevel.CreateFlag(1, afAt, 1, true);
    Pickup* pxOwn = nullptr;
    // ForEach visits the whole list, so the lambda keeps the earlier match when a pickup is
    // another team's; otherwise a later flag would overwrite it.
    Pickup::GetList().ForEach([&pxOwn](Pickup* pxPickup) { pxOwn = pxPickup->GetTeam() == 1 ? pxPickup : pxOwn; });
    ASSERT_NE(nullptr, pxOwn);
    EXPECT_TRUE(seen());
    pxOwn->SetFlagAtHome(false);
    EXPECT_FALSE(seen()) << "the other team's at base, its own away";
    pxOwn->SetFlagAtHome(true);
    EXPECT_TRUE(seen());
    // The player's own flag is still at its base here, so the mode alone turns the answer to
    // false.
    ZT_Settings::SetGameMode(GAMEMODE_TEAM_DEATHMATCH);
    EXPECT_FALSE(seen()) << "not a flag mode";
}
} // namespace zt_mpflag_neighbours_world_test
