// The flag modes' placement against a fake level of controlled zones.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_MPFlag_Placement.h"

#include <gtest/gtest.h>

#include <map>

namespace zt_mpflag_placement_test
{
// Checks the placement's choices without a real level, by installing a fake that answers its
// questions from plain vectors and records what it asks for. Tests fill in zones, players and
// traps, call the placement, then read the created flags and the start positions. Teams set by the
// placement are written into the same zones that the next call reads, so they carry over between
// calls. The records of created flags are only ever added to, so a test that places repeatedly
// must clear them or count on the running total.
struct Created
{
    unsigned int uTeam;
    float fX;
    unsigned int uQuantity;
    bool bAtBase;
};

class FakeFlagLevel : public ZT_MPFlag_Neighbours
{
public:
    bool m_bLoaded = true, m_bSwap = false;
    // m_uDraw is what DrawRandom returns on every call, so a test decides which zone is drawn.
    unsigned int m_uMode = GAMEMODE_CAPTURE_THE_FLAG, m_uDraw = 0;
    std::vector<ZT_MPFlag_Zone> m_axZones;
    std::vector<ZT_MPFlag_Player> m_axPlayers;
    std::vector<ZT_MPFlag_Flag> m_axFlags;
    std::vector<unsigned int> m_auTrapZones;
    std::vector<Created> m_axCreated;
    std::map<unsigned int, float> m_xStarts;
    unsigned int m_uDestroys = 0;

    // The reference points into the vector and may dangle once another zone is added, so use it at
    // once, as in Zone(1, 0.0f, 2).uTeam = 0.
    ZT_MPFlag_Zone& Zone(unsigned int uGuid, float fX, unsigned int uBase = 999)
    {
        ZT_MPFlag_Zone xZone;
        xZone.uGuid = uGuid;
        xZone.afPosition[0] = fX;
        xZone.bEnabled = true;
        xZone.uFlagBase = uBase;
        m_axZones.push_back(xZone);
        return m_axZones.back();
    }
    bool IsLevelLoaded() const override { return m_bLoaded; }
    unsigned int GetGameMode() const override { return m_uMode; }
    unsigned int GetNoOfTeams() const override { return 2; }
    bool IsSideSwappingOn() const override { return m_bSwap; }
    unsigned int DrawRandom() override { return m_uDraw; }
    // Hands out a copy: a team changed in it reaches the fake's zones only through SetZoneTeam.
    void GetZones(std::vector<ZT_MPFlag_Zone>& raxOut) const override { raxOut = m_axZones; }
    void SetZoneTeam(unsigned int uGuid, unsigned int uTeam) override
    {
        for (ZT_MPFlag_Zone& rx : m_axZones)
            if (rx.uGuid == uGuid)
                rx.uTeam = uTeam;
    }
    void GetPlayers(std::vector<ZT_MPFlag_Player>& raxOut) const override { raxOut = m_axPlayers; }
    void GetFlags(std::vector<ZT_MPFlag_Flag>& raxOut) const override { raxOut = m_axFlags; }
    // There is no distance check: a position counts as near a trap only if its x equals that of a
    // zone listed in m_auTrapZones. This works for positions copied from a zone.
    bool IsNearTrap(float const (&afPosition)[3]) const override
    {
        for (ZT_MPFlag_Zone const& rx : m_axZones)
            for (unsigned int uTrapZone : m_auTrapZones)
                if (rx.uGuid == uTrapZone && rx.afPosition[0] == afPosition[0])
                    return true;
        return false;
    }
    void CreateFlag(unsigned int uTeam, float const (&afPosition)[3], unsigned int uQuantity, bool bAtBase) override
    {
        m_axCreated.push_back(Created{uTeam, afPosition[0], uQuantity, bAtBase});
    }
    // Only counts the calls; m_axCreated keeps its entries.
    void DestroyAllFlags() override { ++m_uDestroys; }
    // Keeps just the x for each team, and a later call for the same team replaces it.
    void SetFlagStartPosition(unsigned int uTeam, float const (&afPosition)[3], bool) override { m_xStarts[uTeam] = afPosition[0]; }
    bool GetFlagStartPosition(unsigned int uTeam, float (&afPosition)[3], bool& rbSide) const override
    {
        auto const it = m_xStarts.find(uTeam);
        // A team that was never given a start leaves both outputs untouched.
        if (it == m_xStarts.end())
            return false;
        afPosition[0] = it->second;
        afPosition[1] = afPosition[2] = 0.0f;
        rbSide = false;
        return true;
    }
};

class ZT_MPFlagPlacementTest : public testing::Test
{
protected:
    void SetUp() override { ZT_MPFlag_Neighbours::Install(&m_xLevel); }
    // The installed pointer refers to a member of this fixture, so it is withdrawn before the
    // fixture is destroyed.
    void TearDown() override { ZT_MPFlag_Neighbours::Install(nullptr); }
    FakeFlagLevel m_xLevel;
};

TEST_F(ZT_MPFlagPlacementTest, BothFlagsGoToAZoneAndItsPartnerBase)
{
    m_xLevel.Zone(1, 0.0f, 2);
    m_xLevel.Zone(2, 300.0f, 1);
    m_xLevel.Zone(3, 600.0f); // no partner: not eligible in a flag mode
    m_xLevel.m_uDraw = 3; // 3 mod 2: zone 2
    ZT_MPFlag_Placement::SpawnMPFlags();
    ASSERT_EQ(2u, m_xLevel.m_axCreated.size());
    // Zones 1 and 2 are eligible, and index 1 of those is zone 2. Team 0 therefore starts there at
    // 300, and team 1 at its partner, zone 1, at 0.
    EXPECT_EQ(300.0f, m_xLevel.m_xStarts[0]);
    EXPECT_EQ(0.0f, m_xLevel.m_xStarts[1]);
    EXPECT_EQ(1u, m_xLevel.m_axCreated[1].uTeam);
    EXPECT_EQ(1u, m_xLevel.m_axCreated[1].uQuantity);
    EXPECT_EQ(0u, m_xLevel.m_axZones[1].uTeam);
    EXPECT_EQ(1u, m_xLevel.m_axZones[0].uTeam);
}

TEST_F(ZT_MPFlagPlacementTest, NoZoneOrNoPartnerPlacesLess)
{
    ZT_MPFlag_Placement::SpawnMPFlags(); // no zones
    EXPECT_TRUE(m_xLevel.m_axCreated.empty());
    EXPECT_TRUE(m_xLevel.m_xStarts.empty());
    m_xLevel.m_uMode = GAMEMODE_TOUCH_THE_FLAG;
    m_xLevel.Zone(1, 0.0f); // names no partner base
    ZT_MPFlag_Placement::SpawnMPFlags();
    // Touch the flag accepts a zone without a partner, but with no second base only team 0's flag
    // is placed.
    ASSERT_EQ(1u, m_xLevel.m_axCreated.size());
    EXPECT_EQ(0u, m_xLevel.m_axCreated[0].uTeam);
    m_xLevel.m_bLoaded = false;
    ZT_MPFlag_Placement::SpawnMPFlags();
    // The one entry is the flag from the previous call; with no level loaded, none was added.
    EXPECT_EQ(1u, m_xLevel.m_axCreated.size());
}

TEST_F(ZT_MPFlagPlacementTest, TouchTheFlagAvoidsEnemiesAndTraps)
{
    m_xLevel.m_uMode = GAMEMODE_TOUCH_THE_FLAG;
    m_xLevel.Zone(1, 0.0f);
    m_xLevel.Zone(2, 1000.0f);
    ZT_MPFlag_Player xEnemy;
    xEnemy.uTeam = 1;
    xEnemy.bAlive = true;
    xEnemy.afPosition[0] = 40.0f;
    m_xLevel.m_axPlayers.push_back(xEnemy);
    // The enemy at 40 is 40 away from zone 1 but 960 from zone 2, so zone 2 scores better.
    EXPECT_EQ(2u, ZT_MPFlag_Placement::ChooseFlagLocation(0));
    // A trap by zone 2 costs 500, more than the enemy costs zone 1.
    m_xLevel.m_auTrapZones = {2};
    EXPECT_EQ(1u, ZT_MPFlag_Placement::ChooseFlagLocation(0));
    m_xLevel.m_axZones[0].bEnabled = false;
    EXPECT_EQ(2u, ZT_MPFlag_Placement::ChooseFlagLocation(0)); // the only enabled zone wins whatever its score
}

TEST_F(ZT_MPFlagPlacementTest, EachRoundStartSwapsTheZonesTeamsWhenSideSwappingIsOn)
{
    m_xLevel.Zone(1, 0.0f, 2).uTeam = 0;
    m_xLevel.Zone(2, 300.0f, 1).uTeam = 1;
    // The pass without swapping comes first and leaves the teams at 0 and 1, so the second starts
    // from the same state. There zone 1 becomes team 1's, its flag still being created first, and
    // team 0's start moves from 0 to 300.
    for (bool bSwap : {false, true})
    {
        m_xLevel.m_bSwap = bSwap;
        m_xLevel.m_axCreated.clear();
        ZT_MPFlag_Placement::RespawnMPFlags();
        ASSERT_EQ(2u, m_xLevel.m_axCreated.size());
        EXPECT_EQ(bSwap ? 1u : 0u, m_xLevel.m_axCreated[0].uTeam);
        EXPECT_EQ(bSwap ? 300.0f : 0.0f, m_xLevel.m_xStarts[0]);
    }
    // One call for each of the two respawns, whether or not the sides were swapped.
    EXPECT_EQ(2u, m_xLevel.m_uDestroys);
}
} // namespace zt_mpflag_placement_test
