// The scope aid against a small fake world: when the marker shows, how a
// diamond target is chosen, judged and lost, the old system's view test,
// the corners and the published console values.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ScopeAid.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace zt_hud_scope_aid_test
{
using N = ZT_HUD_ScopeAid_Neighbours;
// Guids in these tests are non-zero because a selected target of 0 means that there is none.
constexpr unsigned int kuPlayer = 7;
constexpr unsigned int kuEnemy = 40;
constexpr unsigned int kuWall = 999;

// The tests steer the aid by writing these fields between updates and read back what it drew. All
// state is held in plain members, so assigning a fresh FakeWorld resets it without changing its
// address.
class FakeWorld : public N
{
public:
    bool bHasPlayer = true;
    Player xPlayer;
    Shot xShot;
    // Ordered by guid, so when two entities are equally far along a ray, the lower guid is met
    // first and wins.
    std::map<unsigned int, Entity> xEntities;
    std::vector<SpecialVehicle> xSpecial;
    // The entity ray answers the entity whose position lies along the ray
    // within 0.5 m of its line; the environment a wall at fWallDistance.
    float fWallDistance = 0.0f;
    std::map<unsigned int, bool> xTagged;
    bool bShootingRange = false;
    bool bModeTargeting = false;
    std::vector<std::pair<unsigned int, Tolva_Vector_2>> xCorners;
    int iMarkersDrawn = 0;
    float fClampAngle = 0.0f;

    // The player data is copied out even when the answer is false.
    bool GetPlayer(Player& rx) override
    {
        rx = xPlayer;
        return bHasPlayer;
    }
    // The shot is whatever the test stored and does not follow the aim. Turning the player leaves
    // the impact point and the hit entity as they were, so a test has to change both by hand.
    void ModelShot(ZT_Ballistics_ScopeAidNodeHandler&, bool, Shot& rx) override { rx = xShot; }
    bool GetEntity(unsigned int u, Entity& rx) override
    {
        auto const it = xEntities.find(u);
        if (it == xEntities.end())
            return false;
        rx = it->second;
        return true;
    }
    // Hands out the vector's own storage, so the pointer goes stale once a test adds another
    // vehicle.
    unsigned int GetSpecialVehicles(SpecialVehicle const*& rp) override
    {
        rp = xSpecial.data();
        return static_cast<unsigned int>(xSpecial.size());
    }
    bool TestEnvironment(Ray const& rxRay, Hit& rxHit) override
    {
        // Zero means no wall. The ray's origin and direction play no part: a wall at 20 m stops a
        // 50 m ray whichever way it points, and a 15 m ray falls short of it.
        if (fWallDistance <= 0.0f || fWallDistance > rxRay.fLength)
            return false;
        rxHit.fDistance = fWallDistance;
        return true;
    }
    bool TestEntities(Ray const& rxRay, Hit& rxHit) override
    {
        bool bHit = false;
        for (auto const& [uGuid, rxEntity] : xEntities)
        {
            // Vehicles are invisible to this ray. A test that wants one chosen describes it as a
            // sphere in xSpecial instead.
            if (uGuid == rxRay.uIgnoreGuid || rxEntity.eKind == Kind::Vehicle)
                continue;
            // The ray is tested against a point 1 m below the entity's position. An entity at (0,
            // 1, 50) is therefore met at (0, 0, 50), exactly on a ray from the origin along z.
            Tolva_Vector_3 const xTo = rxEntity.xPosition - Tolva_Vector_3(0.0f, 1.0f, 0.0f) - rxRay.xOrigin;
            // Distance along the ray to the point nearest the entity. This holds only for a
            // direction of unit length.
            float const fAlong = xTo.Dot(rxRay.xDirection);
            // Skips what lies behind the origin, beyond the end or more than 0.5 m to the side.
            // The extra 0.05 m keeps an entity right at the end of the ray from being lost to
            // rounding.
            if (fAlong < 0.0f || fAlong > rxRay.fLength + 0.05f || (xTo - rxRay.xDirection * fAlong).Magnitude() > 0.5f)
                continue;
            // The nearest entity wins. The distance already in rxHit acts as the upper limit, so a
            // caller passing in zero would get no hit.
            if (fAlong < rxHit.fDistance)
            {
                rxHit.fDistance = fAlong;
                rxHit.uEntity = uGuid;
                bHit = true;
            }
        }
        return bHit;
    }
    // Looking up an unknown guid adds it as untagged, so tests need to list only the tagged ones.
    bool HasActorTag(unsigned int u) override { return xTagged[u]; }
    bool GameModeSupportsScopeAidTargeting() override { return bModeTargeting; }
    unsigned int GetBaseMissionHash() override { return bShootingRange ? ZT_HUD_ScopeAid::kuShootingRangeMission : 0; }
    // The box is centred on the entity's position itself, not on the lowered point that the ray
    // test uses. An unknown guid gives no box.
    bool GetTargetBox(unsigned int u, bool, bool, Box& rx) override
    {
        Entity x;
        if (!GetEntity(u, x))
            return false;
        rx.xCentre = x.xPosition;
        rx.xHalfExtents = Tolva_Vector_3(1.0f, 2.0f, 0.5f);
        return true;
    }
    // A flat projection: x and y straight onto the screen, y flipped.
    Tolva_Vector_2 ProjectToScreen(Tolva_Vector_3 const& rx) override { return Tolva_Vector_2(rx.x * 10.0f, -rx.y * 10.0f); }
    // Passes x and y straight through and calls every point on screen, leaving the angle as the
    // one value a test varies.
    bool ClampMarker(Tolva_Vector_3 const& rx, ZT_Maths::ScreenClamp& rxClamp) override
    {
        rxClamp.fScreenX = rx.x;
        rxClamp.fScreenY = rx.y;
        rxClamp.fAngle = fClampAngle;
        rxClamp.bOnScreen = true;
        return true;
    }
    void DrawMarker(float, float) override { ++iMarkersDrawn; }
    void DrawCorner(unsigned int u, float fX, float fY, float) override { xCorners.push_back({u, Tolva_Vector_2(fX, fY)}); }
    float GetViewportHeight() override { return 720.0f; }
};

// Callers place actors at y = 1 so that the entity ray, which looks 1 m lower, meets them at
// ground level.
N::Entity Actor(Tolva_Vector_3 const& rxAt, bool bEnemy = true, float fHealth = 100.0f)
{
    N::Entity x;
    x.eKind = N::Kind::Actor;
    x.xPosition = rxAt;
    x.fHealth = fHealth;
    x.bPlayerMayDamage = bEnemy;
    return x;
}

// The aim that puts the lateral offset at the target's distance (along z)
// at fLateral: tan(a) x d x 1.05 / cos(a) = fLateral.
Tolva_Vector_3 AimForLateral(float fDistance, float fLateral)
{
    // A bisection between 0 and 1.5 rad. The upper end stays below a quarter turn (about 1.5708),
    // where the cosine would reach zero, and the offset grows steadily all the way between.
    float fLow = 0.0f;
    float fHigh = 1.5f;
    // Sixty halvings are more than a float can resolve, so the loop ends on neighbouring values
    // and needs no tolerance.
    for (int i = 0; i < 60; ++i)
    {
        float const fMid = 0.5f * (fLow + fHigh);
        float const fValue = std::tan(fMid) * fDistance * 1.05f / std::cos(fMid);
        (fValue < fLateral ? fLow : fHigh) = fMid;
    }
    // The low end keeps the offset at or just under the one asked for. For 9.9 m at 50 m the turn
    // is about 0.18 rad.
    return Tolva_Vector_3(std::sin(fLow), 0.0f, std::cos(fLow));
}

// Several tests call SetUp again for every row of a table, so it must rebuild everything a row can
// change: the published static values, the fake world and the aid itself.
class ZT_HUD_ScopeAidTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The switches and published results are static and outlive any one aid, so a new object
        // alone would not clear them.
        ZT_HUD_ScopeAid::Test_Reset();
        m_xWorld = FakeWorld();
        m_pxAid = std::make_unique<ZT_HUD_ScopeAid>();
        N::Set(&m_xWorld);
        N::Player& rx = m_xWorld.xPlayer;
        rx.uGuid = kuPlayer;
        rx.xAim = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        // Every condition for the marker starts out met, so a test only has to switch off the one
        // it is about.
        rx.bAimingThroughScope = rx.bScopePageOpen = true;
        rx.bDifficultyAllowsAssist = rx.bAimAssistOption = rx.bAimAssistSetting = true;
        rx.bHasHeartRateHandler = rx.bHoldingBreath = true;
        rx.bHasCurrentItem = true;
        // The shot lands 300 m out and names no entity, so a target chosen at 50 m does not count
        // as hit until a test says so.
        m_xWorld.xShot.xImpactPoint = Tolva_Vector_3(0.0f, 0.0f, 300.0f);
        m_xWorld.xShot.bImpact = true;
    }
    void TearDown() override
    {
        // Runs before the members are destroyed, so the aid is destroyed with no neighbours
        // registered.
        N::Set(nullptr);
        ZT_HUD_ScopeAid::Test_Reset();
    }
    // An enemy 50 m straight ahead, chosen on the first update.
    void ChooseEnemyAhead()
    {
        // A failed ASSERT here leaves only this helper. The calling test carries on.
        m_xWorld.xEntities[kuEnemy] = Actor(Tolva_Vector_3(0.0f, 1.0f, 50.0f));
        Aid().Update();
        ASSERT_EQ(Aid().GetSelectedTarget(), kuEnemy);
    }
    FakeWorld m_xWorld;
    std::unique_ptr<ZT_HUD_ScopeAid> m_pxAid;
    ZT_HUD_ScopeAid& Aid() { return *m_pxAid; }
};

TEST_F(ZT_HUD_ScopeAidTest, MarkerOnlyWithHeldBreathAndEverySwitchOn)
{
    using Field = bool N::Player::*;
    struct Case
    {
        // Names the player switch that the row turns off. Null leaves them all on.
        Field pSwitch;
        // Stands in for the held breath: the last two rows differ only in this value.
        bool bAlways;
        bool bShown;
    } const axCases[] = {
        {nullptr, false, true},
        {&N::Player::bDifficultyAllowsAssist, false, false},
        {&N::Player::bAimAssistOption, false, false},
        {&N::Player::bAimAssistSetting, false, false},
        {&N::Player::bHasHeartRateHandler, false, false},
        {&N::Player::bHoldingBreath, false, false},
        {&N::Player::bHoldingBreath, true, true},
    };
    for (Case const& rxCase : axCases)
    {
        SetUp();
        ChooseEnemyAhead();
        if (rxCase.pSwitch)
            m_xWorld.xPlayer.*rxCase.pSwitch = false;
        // Static, so without the SetUp at the top of the loop it would carry over into the next
        // row.
        ZT_HUD_ScopeAid::SetAlwaysShowBulletDropMarker(rxCase.bAlways);
        Aid().Update();
        // The pointer difference prints the row's index, as the rows have no names.
        EXPECT_EQ(ZT_HUD_ScopeAid::ShowBulletDropMarker(), rxCase.bShown) << &rxCase - axCases;
        // Hidden: the target goes, the hit indicators still show.
        EXPECT_EQ(Aid().GetSelectedTarget() != 0, rxCase.bShown) << &rxCase - axCases;
        EXPECT_TRUE(ZT_HUD_ScopeAid::ShowScopeHitIndicators());
    }
    // Not through a scope: nothing at all.
    m_xWorld.xPlayer.bScopePageOpen = false;
    // The last row left the always-show switch on and the marker visible, so this also shows that
    // the switch does not override a closed scope page.
    Aid().Update();
    EXPECT_FALSE(ZT_HUD_ScopeAid::ShowBulletDropMarker());
    EXPECT_FALSE(ZT_HUD_ScopeAid::ShowScopeHitIndicators());
}

TEST_F(ZT_HUD_ScopeAidTest, TargetIsLostWhenTheAimWandersTooFar)
{
    struct Case
    {
        bool bLatched;
        float fLateral;
        // The rows sit just on either side of each limit: an unlatched target is lost between 9.9
        // and 10.1 m, a latched one already between 2.4 and 2.6 m.
        bool bKept;
    } const axCases[] = {{false, 9.9f, true}, {false, 10.1f, false}, {true, 2.4f, true}, {true, 2.6f, false}};
    for (Case const& rxCase : axCases)
    {
        SetUp();
        ChooseEnemyAhead();
        if (rxCase.bLatched)
        {
            // One frame on the target latches the hit; the next, off it,
            // keeps the latch and saves the aim.
            m_xWorld.xShot.uEntityHit = kuEnemy;
            m_xWorld.xShot.bEntityHit = m_xWorld.xShot.bBodyHit = true;
            Aid().Update();
            EXPECT_TRUE(ZT_HUD_ScopeAid::AimAidTargetHit());
            // The shot must be cleared by hand. Otherwise the second update would see a new hit
            // and prove nothing about the latch surviving a miss.
            m_xWorld.xShot.uEntityHit = N::kuNoGuid;
            m_xWorld.xShot.bEntityHit = m_xWorld.xShot.bBodyHit = false;
            Aid().Update();
            ASSERT_TRUE(Aid().IsTargetHitLatched());
        }
        else
            Aid().Update(); // saves the aim
        // Turned off the target, no ray meets it again: a loss stays a loss.
        m_xWorld.xPlayer.xAim = AimForLateral(50.0f, rxCase.fLateral);
        // Even the smallest turn, for 2.4 m, moves the ray about 2.3 m away from the target, well
        // over the 0.5 m at which the fake's ray would find it again.
        Aid().Update();
        EXPECT_EQ(Aid().GetSelectedTarget() == kuEnemy, rxCase.bKept) << &rxCase - axCases;
    }
}

TEST_F(ZT_HUD_ScopeAidTest, AimsThatLoseEveryTarget)
{
    // A large vehicle at a turn of 1 rad; any target with an aim turned
    // square, past square, all the way round, or gone. (A turn of exactly
    // 1 rad reads back a hair under 1 through the cosine.)
    struct Case
    {
        bool bLargeVehicle;
        // Radians away from straight ahead. The sideways offset alone cannot judge these rows: by
        // the formula of AimForLateral, 3.12 rad at 2 m gives only about 0.05 m although the aim
        // points backwards. The two vehicle rows give about 5.8 and 6.1 m, both under the 10 m
        // limit, so there the angle decides.
        float fTurn;
        bool bZeroAim;
        bool bKept;
    } const axCases[] = {{true, 0.99f, false, true},   {true, 1.001f, false, false},{false, 1.5707964f, false, false},
                         {false, 1.8f, false, false},  {false, 3.12f, false, false}, {false, 0.0f, true, false},
                         {false, 0.02f, false, true}};
    for (Case const& rxCase : axCases)
    {
        SetUp();
        unsigned int const uTarget = kuEnemy;
        N::Entity xTarget = Actor(Tolva_Vector_3(0.0f, 1.0f, 2.0f));
        if (rxCase.bLargeVehicle)
        {
            // As a vehicle it is skipped by the entity ray, so the sphere below, lying on the line
            // of aim, is what makes it selectable. Both must carry the same guid.
            xTarget.eKind = N::Kind::Vehicle;
            xTarget.uVehicleType = ZT_HUD_ScopeAid::kuLargeVehicleType;
            N::SpecialVehicle xSphere;
            xSphere.uGuid = uTarget;
            xSphere.uEntityClass = ZT_HUD_ScopeAid::kuSpecialVehicleClass;
            xSphere.bHasVehicleData = true;
            xSphere.xCentre = Tolva_Vector_3(0.0f, 0.0f, 2.0f);
            xSphere.fRadius = 1.0f;
            m_xWorld.xSpecial.push_back(xSphere);
        }
        m_xWorld.xEntities[uTarget] = xTarget;
        Aid().Update(); // chooses
        ASSERT_EQ(Aid().GetSelectedTarget(), uTarget) << &rxCase - axCases;
        EXPECT_EQ(Aid().IsLargeVehicleTarget(), rxCase.bLargeVehicle);
        Aid().Update(); // saves the straight aim
        m_xWorld.xPlayer.xAim = rxCase.bZeroAim ? Tolva_Vector_3()
                                                : Tolva_Vector_3(std::sin(rxCase.fTurn), 0.0f, std::cos(rxCase.fTurn));
        ZT_HUD_ScopeAid::Plane xPlane;
        // Called directly instead of through Update: the call itself drops the target, and no new
        // choice follows that could hide the loss.
        float const fDistance = Aid().DistanceToTargetEntity(m_xWorld.xPlayer, xPlane);
        EXPECT_EQ(Aid().GetSelectedTarget() == uTarget, rxCase.bKept) << &rxCase - axCases;
        // A lost target is also reported through the return value, which is then not above zero.
        EXPECT_EQ(fDistance > 0.0f, rxCase.bKept) << &rxCase - axCases;
        // Guards against dividing by a cosine near zero in the square turn and by a zero length in
        // the row without an aim.
        EXPECT_TRUE(std::isfinite(fDistance)) << &rxCase - axCases;
    }
}

TEST_F(ZT_HUD_ScopeAidTest, ThePlaneStandsBehindTheTarget)
{
    ChooseEnemyAhead();
    ZT_HUD_ScopeAid::Plane xPlane;
    float const fDistance = Aid().DistanceToTargetEntity(m_xWorld.xPlayer, xPlane);
    // The distance is 5% more than the real 50 m, that is 52.5 m.
    EXPECT_NEAR(fDistance, 50.0f * 1.05f, 1e-3f);
    // Normal towards the camera, through (0, 0, 51.5).
    EXPECT_NEAR(xPlane.m_xNormal.z, -1.0f, 1e-5f);
    // A point on the plane gives normal · point + offset = 0. With the normal at -z this is -51.5
    // + offset, so the offset is 51.5.
    EXPECT_NEAR(xPlane.m_xNormal.Dot(Tolva_Vector_3(0.0f, 0.0f, 51.5f)) + xPlane.m_fOffset, 0.0f, 1e-3f);
    // Corners of the projected box, top-left first.
    EXPECT_EQ(Aid().GetCorner(0), Tolva_Vector_2(-10.0f, -30.0f));
    // The box spans x from -1 to 1 and y from 1 - 2 = -1 to 1 + 2 = 3. Scaled by 10 with y
    // flipped, the top edge is at -30 and the bottom edge at 10.
    EXPECT_EQ(Aid().GetCorner(1), Tolva_Vector_2(10.0f, -30.0f));
    EXPECT_EQ(Aid().GetCorner(2), Tolva_Vector_2(-10.0f, 10.0f));
    EXPECT_EQ(Aid().GetCorner(3), Tolva_Vector_2(10.0f, 10.0f));
    Aid().RenderCurrentlySelectedTarget();
    ASSERT_EQ(m_xWorld.xCorners.size(), 4u);
    EXPECT_EQ(m_xWorld.xCorners[3].first, 3u);
}

TEST_F(ZT_HUD_ScopeAidTest, WhoMayBeTheDiamondTarget)
{
    struct Case
    {
        char const* szName;
        N::Kind eKind;
        bool bEnemy;
        bool bBehindWall;
        bool bTagged;
        bool bShootingRange;
        bool bMultiplayerTargeting;
        unsigned int uExpected;   // the target
        // The target is still selected, but no corners are drawn for it.
        bool bUndrawn;
        bool bFriendly;
    } const axCases[] = {
        {"enemy", N::Kind::Actor, true, false, false, false, true, kuEnemy, false, false},
        {"friend in the open", N::Kind::Actor, false, false, false, false, true, kuEnemy, true, true},
        {"friend, no mode targeting", N::Kind::Actor, false, false, false, false, false, kuEnemy, true, true},
        {"untagged behind a wall", N::Kind::Actor, true, true, false, false, true, 0, false, false},
        {"tagged behind a wall", N::Kind::Actor, true, true, true, false, true, kuEnemy, false, false},
        {"container", N::Kind::Container, false, false, false, false, true, kuEnemy, true, false},
        {"range container", N::Kind::Container, false, false, false, true, true, kuEnemy, false, false},
        {"trap", N::Kind::Trap, false, false, false, false, true, kuEnemy, true, false},
    };
    for (Case const& rxCase : axCases)
    {
        SetUp();
        N::Entity xEntity = Actor(Tolva_Vector_3(0.0f, 1.0f, 50.0f), rxCase.bEnemy);
        xEntity.eKind = rxCase.eKind;
        // Set for every row, along with the range time, so that the kind and the mission decide
        // the outcome and not a missing property.
        xEntity.bDamageableContainer = true;
        xEntity.fShootingRangeTime = 5.0f;
        m_xWorld.xEntities[kuEnemy] = xEntity;
        // The wall stands at 20 m, in front of the entity at 50 m. Only the tag lets the aid
        // choose a target through it.
        m_xWorld.fWallDistance = rxCase.bBehindWall ? 20.0f : 0.0f;
        m_xWorld.xTagged[kuEnemy] = rxCase.bTagged;
        m_xWorld.bShootingRange = rxCase.bShootingRange;
        ZT_HUD_ScopeAid::SetMultiplayerTargeting(rxCase.bMultiplayerTargeting);
        // The modelled shot lands on the target's ground point.
        m_xWorld.xShot.xImpactPoint = Tolva_Vector_3(0.0f, 0.0f, 50.0f);
        Aid().Update();
        EXPECT_EQ(Aid().GetSelectedTarget(), rxCase.uExpected) << rxCase.szName;
        EXPECT_EQ(Aid().IsUndrawnTarget(), rxCase.bUndrawn) << rxCase.szName;
        EXPECT_EQ(ZT_HUD_ScopeAid::IsFriendlyTarget(), rxCase.bFriendly) << rxCase.szName;
        // Works as the expected value because the one shooting range row is also a container. A
        // range row of another kind would need its own column.
        EXPECT_EQ(Aid().IsContainerTarget(), rxCase.bShootingRange) << rxCase.szName;
        // Undrawn targets are never bracketed.
        Aid().Update();
        // Drops corners from earlier calls so that the check sees this render alone.
        m_xWorld.xCorners.clear();
        Aid().RenderCurrentlySelectedTarget();
        if (rxCase.bUndrawn || rxCase.uExpected == 0)
            EXPECT_TRUE(m_xWorld.xCorners.empty()) << rxCase.szName;
    }
}

TEST_F(ZT_HUD_ScopeAidTest, HitsOnTheTarget)
{
    struct Case
    {
        // The first two hashes count as a hit without the body flag. Any other part, such as
        // 0x1234, needs bBodyHit, as the last two rows show.
        unsigned int uPart;
        bool bBodyHit;
        bool bHit;
    } const axCases[] = {{0xDFEEEDEDu, false, true}, {0x1E5A9179u, false, true}, {0x1234u, true, true}, {0x1234u, false, false}};
    for (Case const& rxCase : axCases)
    {
        SetUp();
        ChooseEnemyAhead();
        m_xWorld.xShot.uEntityHit = kuEnemy;
        m_xWorld.xShot.bEntityHit = true;
        m_xWorld.xShot.uPartHash = rxCase.uPart;
        m_xWorld.xShot.bBodyHit = rxCase.bBodyHit;
        Aid().Update();
        EXPECT_EQ(ZT_HUD_ScopeAid::AimAidTargetHit(), rxCase.bHit) << rxCase.uPart;
        EXPECT_EQ(Aid().IsTargetHitLatched(), rxCase.bHit);
        // Valid means that there is a target to judge, so it holds even in the row where the shot
        // misses.
        EXPECT_TRUE(ZT_HUD_ScopeAid::AimAidTargetValid());
        // The scope's recoil lets the latch go.
        m_xWorld.xPlayer.bScopeRecoiling = true;
        // The shot still reports the same hit in this frame, so recoil takes precedence over a hit
        // that would otherwise set the latch.
        Aid().Update();
        EXPECT_FALSE(Aid().IsTargetHitLatched());
    }
}

TEST_F(ZT_HUD_ScopeAidTest, OldSystemReportsTheBlockedView)
{
    ZT_HUD_ScopeAid::SetUseOldSystem(true);
    m_xWorld.xEntities[kuEnemy] = Actor(Tolva_Vector_3(0.0f, 1.0f, 50.0f));
    m_xWorld.fWallDistance = 20.0f;
    Aid().Update();
    // Under the old system this flag reports that something blocks the view: here it is the wall
    // at 20 m and not the enemy behind it. No target is selected, and the marker goes to the
    // modelled impact point.
    EXPECT_TRUE(ZT_HUD_ScopeAid::AimAidTargetHit());
    EXPECT_EQ(Aid().GetSelectedTarget(), 0u);
    EXPECT_EQ(Aid().GetMarkerPoint(), Tolva_Vector_3(0.0f, 0.0f, 300.0f));
    EXPECT_TRUE(ZT_HUD_ScopeAid::ShowScopeHitIndicators());

    // No impact: the far point, and no-impact set.
    ZT_HUD_ScopeAid::Test_Reset();
    // The reset also clears this switch, so it has to be set again.
    ZT_HUD_ScopeAid::SetUseOldSystem(true);
    m_xWorld.fWallDistance = 0.0f;
    m_xWorld.xShot.bImpact = false;
    m_xWorld.xShot.xFarPoint = Tolva_Vector_3(0.0f, 0.0f, 1000.0f);
    Aid().Update();
    EXPECT_FALSE(ZT_HUD_ScopeAid::AimAidTargetHit());
    EXPECT_TRUE(ZT_HUD_ScopeAid::BulletDropMarkerNoImpact());
    EXPECT_EQ(Aid().GetMarkerPoint(), Tolva_Vector_3(0.0f, 0.0f, 1000.0f));
    EXPECT_EQ(Aid().FSFXBallisticsDistanceFromReticle(), 0.0f);
}

TEST_F(ZT_HUD_ScopeAidTest, MarkerAngleStaysInRange)
{
    // Covers values below zero, above pi and NaN. A NaN that was passed on would fail both range
    // checks, since it compares false with any bound.
    for (float const fAngle : {-1.0f, 0.0f, 3.1415927f, 9.0f, std::nanf("")})
    {
        m_xWorld.fClampAngle = fAngle;
        Aid().Update();
        Aid().RenderBulletDropMarker();
        EXPECT_GE(ZT_HUD_ScopeAid::BulletDropMarkerAngle(), 0.0f) << fAngle;
        EXPECT_LE(ZT_HUD_ScopeAid::BulletDropMarkerAngle(), 1.0f) << fAngle;
    }
    // One marker per angle, so an odd angle does not suppress the drawing. The world has no
    // entities here, so the marker needs no target either.
    EXPECT_EQ(m_xWorld.iMarkersDrawn, 5);
    // Without a current item nothing is drawn.
    m_xWorld.xPlayer.bHasCurrentItem = false;
    Aid().Update();
    Aid().RenderBulletDropMarker();
    EXPECT_EQ(m_xWorld.iMarkersDrawn, 5);
}

TEST_F(ZT_HUD_ScopeAidTest, ConsoleNamesAndReadOnlyOutputs)
{
    Tolva_CommandConsole::EarlyInitialise();
    ZT_HUD_ScopeAid::AddCmdsAndVars();
    for (wchar_t const* wszName :
         {L"ZT.HUD.AimAidRender", L"ZT.HUD.AlwaysShowBulletDropMarker", L"ZT.HUD.BulletDropMarkerAngle",
          L"ZT.HUD.AimAidFriendlyHit", L"Equipment.AimAid.DisableFSFXBallistics", L"Equipment.AimAid.EnableMultiplayerTargeting"})
        EXPECT_TRUE(Tolva_CommandConsole::CmdExists(wszName) || Tolva_CommandConsole::VarExists(wszName)) << wszName;
    bool bAccepted = true;
    // The write is judged by the variable keeping its value, not by bAccepted, which is first
    // checked after the next command.
    Tolva_CommandConsole::Execute(L"ZT.HUD.AimAidTargetHit 1", &bAccepted);
    EXPECT_FALSE(ZT_HUD_ScopeAid::AimAidTargetHit());
    Tolva_CommandConsole::Execute(L"ZT.HUD.AlwaysShowBulletDropMarker 1", &bAccepted);
    EXPECT_TRUE(bAccepted);
    // The command runs without a HUD manager and answers true.
    bool bResult = false;
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"ZT.HUD.AimAidRender", &bResult));
    EXPECT_TRUE(bResult);
    ZT_HUD_ScopeAid::RemoveCmdsAndVars();
    // Asked before the console shuts down, so the name is gone because of RemoveCmdsAndVars and
    // not because the console is.
    EXPECT_FALSE(Tolva_CommandConsole::VarExists(L"Equipment.AimAid.UseOldSystem"));
    Tolva_CommandConsole::Shutdown();
}
} // namespace zt_hud_scope_aid_test
