/*
 * Exercises the static bullet trail manager without a running game: a test clock supplies time, a
 * recording host logs each effect created, moved or stopped, and a fake supplies facts about the
 * shooter. Shots built by one helper go into AddNewTrail, Frame advances the clock and runs
 * Update, and the tests then read slot handles, ages and splines back by slot index. The manager,
 * the settings and the co-operative flag are statics shared by all tests, so the fixture puts them
 * in a known state before each test. The last test reaches the manager through server and client
 * message handlers instead of calling AddNewTrail directly.
 */
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_BulletTrail_Manager.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Tracking_Camera_Path.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"
#include "Tests/Tolva/Independent/Entity/PFX/Tolva_PFX_EffectTestHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
using M = ZT_BulletTrail_Manager;
using Point = ZT_Vector3_Spline::Point;

constexpr unsigned int kuTrailHash = 0x7A11u;
constexpr unsigned int kuRicochetHash = 0x7A12u;
// MakeShot stamps this guid on every shot and FakeNeighbours knows no other shooter, so a test
// changes m_xPartner to change who fired.
constexpr unsigned int kuPartner = 4100;

// Registers itself as the global neighbours on construction and clears the registration on
// destruction, so two living at once would disturb each other.
struct FakeNeighbours : ZT_BulletTrail_Neighbours
{
    FakeNeighbours() { ZT_BulletTrail_Neighbours::Set(this); }
    ~FakeNeighbours() override { ZT_BulletTrail_Neighbours::Set(nullptr); }
    ZT_BulletTrail_Shooter GetShooter(unsigned int uGuid) override
    {
        // An unknown guid gets a default-constructed shooter rather than an error.
        return uGuid == kuPartner ? m_xPartner : ZT_BulletTrail_Shooter();
    }
    bool GetMarkerPositionFromPercept(unsigned int uGuid, unsigned int uMarker, Tolva_Vector_3& rxPosition) override
    {
        // On failure rxPosition is left unwritten, so the caller has to keep its own start point.
        if (!m_bMuzzle || uGuid != kuPartner || uMarker != M::kuMuzzleMarker)
            return false;
        rxPosition = m_xMuzzle;
        return true;
    }
    bool IsLocalPlayer(unsigned int uGuid) override { return uGuid == m_uLocalPlayer; }
    ZT_BulletTrail_Shooter m_xPartner;
    // Differs from kuPartner, so the partner's shots count as someone else's unless a test changes
    // it.
    unsigned int m_uLocalPlayer = 999;
    bool m_bMuzzle = false;
    // Shots run along y = 0, so a first point at y = 1 can have come from nowhere but this muzzle.
    Tolva_Vector_3 m_xMuzzle{0.0f, 1.0f, 0.0f};
};

// A shot along x: points every uStep units; the ricochet index as given.
ZT_BulletTrail_Data MakeShot(unsigned int uPoints, unsigned int uRicochet, float fStep = 50.0f, float fVelocity = 800.0f)
{
    ZT_BulletTrail_Data x;
    x.m_uPointCount = uPoints;
    // An index equal to the point count means no ricochet: MakeShot(2, 2) is a plain trail, while
    // MakeShot(6, 3) bounces at its fourth point.
    x.m_uRicochetIndex = uRicochet;
    x.m_xDirection = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    // No bound is checked here, so callers must keep uPoints within the array; the malformed cases
    // cap it at 32 and raise the count afterwards.
    for (unsigned int i = 0; i < uPoints; ++i)
        x.m_axPoints[i] = Tolva_Vector_3(fStep * static_cast<float>(i), 0.0f, 0.0f);
    x.m_uTracerEffectHash = kuTrailHash;
    x.m_fMuzzleVelocity = fVelocity;
    x.m_uShooterGuid = kuPartner;
    return x;
}

// TearDown runs before the members are destroyed, so Test_Reset still finds the clock, the effect
// host and the neighbours alive.
class BulletTrailTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_xHost.AddTemplate(kuTrailHash, false);
        m_xHost.AddTemplate(kuRicochetHash, false);
        // With tracers and the co-operative game both off, AddNewTrail creates its effects at
        // once, which is what the slot and ricochet tests count on; the tracer and hold tests
        // switch one of them on themselves.
        ZT_Settings::s_bUseAMPTracersInSP = false;
        ZT_Settings::s_xGame.m_bBulletTrails = true;
        ZT_Multiplayer_Game::SetCOOPGame(false);
        M::Initialise();
    }
    void TearDown() override
    {
        M::Test_Reset();
        ZT_Settings::s_bUseAMPTracersInSP = false;
        ZT_Multiplayer_Game::SetCOOPGame(false);
    }
    static void Frame(double dSeconds)
    {
        // The clock moves first so that Update sees the new time. The tests step by binary
        // fractions such as 0.0625 and 0.03125, which lets ages add up without rounding.
        Tolva_TestClock::Frame(dSeconds);
        M::Update();
    }
    unsigned int NumCreated(unsigned int uHash) const
    {
        unsigned int u = 0;
        // Counts creations, not living effects: an entry stays in the log after its effect has run
        // out. The comparison adds 0 or 1.
        for (auto const& rx : m_xHost.m_xCreated)
            u += rx.m_uHash == uHash;
        return u;
    }

    Tolva_TestClock m_xClock;
    Tolva_PFX_EffectTestHost::RecordingHost m_xHost;
    FakeNeighbours m_xNeighbours;
};

// ---- slots -------------------------------------------------------------------

TEST_F(BulletTrailTest, The101stTrailReplacesTheOldestAndDestroysItsEffect)
{
    // One frame passes after each trail, so ages fall from slot 0 upward and slot 0 is the single
    // oldest.
    for (unsigned int i = 0; i < M::kuMaxTrails; ++i)
    {
        ASSERT_TRUE(M::AddNewTrail(MakeShot(2, 2), true));
        Frame(0.0625);
    }
    ASSERT_EQ(M::GetNumTrailsInUse(), M::kuMaxTrails);
    // Read before the extra trail is added, because afterwards slot 0 holds a different handle.
    unsigned int const uOldest = M::GetSlotHandle(0);
    float const fSecondAge = M::GetSlotAge(1);
    EXPECT_GT(M::GetSlotAge(0), fSecondAge);

    // Three points instead of two make the newcomer recognisable, proving below that the slot's
    // spline was rebuilt as well as its effect.
    M::AddNewTrail(MakeShot(3, 3), true);
    ASSERT_EQ(m_xHost.m_xStops.size(), 1u);
    EXPECT_EQ(m_xHost.m_xStops[0].m_uHandle, uOldest);
    // A replaced effect is stopped with the forget mark set, unlike a tracer that reaches its end,
    // which is stopped without it.
    EXPECT_TRUE(m_xHost.m_xStops[0].m_bForget);
    EXPECT_NE(M::GetSlotHandle(0), uOldest);
    EXPECT_EQ(M::GetSlotAge(0), 0.0f);
    EXPECT_EQ(M::GetSpline(0)->GetNumPoints(), 3u);
    EXPECT_EQ(M::GetSlotAge(1), fSecondAge);
    EXPECT_EQ(M::GetNumTrailsInUse(), M::kuMaxTrails);
    // Every trail laid counts, a reused slot's too; initialising starts over.
    EXPECT_EQ(M::GetNumTrailsLaid(), M::kuMaxTrails + 1);
    M::Initialise();
    EXPECT_EQ(M::GetNumTrailsLaid(), 0u);
    EXPECT_EQ(M::GetNumTrailsInUse(), 0u);
}

TEST_F(BulletTrailTest, ARicochetTrailNeverTakesItsOwnTrailsSlot)
{
    // Every slot the same age: the trail takes slot 0, the first oldest.
    for (unsigned int i = 0; i < M::kuMaxTrails; ++i)
        M::AddNewTrail(MakeShot(2, 2), true);
    // No frame passes in this test, so slot 0 still ties for oldest after being refilled. A plain
    // search for the oldest would pick it again for the ricochet, which must go to slot 1 instead.
    unsigned int const uSecond = M::GetSlotHandle(1);
    M::AddNewTrail(MakeShot(6, 3), true);
    // Six points with the bounce at index 3 give the trail points 0 to 3 and the ricochet points 3
    // to 5, so four and three.
    EXPECT_EQ(M::GetSpline(0)->GetNumPoints(), 4u);
    EXPECT_EQ(M::GetSpline(1)->GetNumPoints(), 3u);
    // One stop for each slot taken over; the second one belongs to the old effect of slot 1.
    ASSERT_EQ(m_xHost.m_xStops.size(), 2u);
    EXPECT_EQ(m_xHost.m_xStops[1].m_uHandle, uSecond);
    EXPECT_NE(m_xHost.GetEffect(M::GetSlotHandle(0)), nullptr);
    EXPECT_NE(m_xHost.GetEffect(M::GetSlotHandle(1)), nullptr);
    // The ricochet's second slot is no trail of its own.
    EXPECT_EQ(M::GetNumTrailsLaid(), M::kuMaxTrails + 1);
}

TEST_F(BulletTrailTest, EndedEffectsFreeTheirSlotsAndTrailsAreSwitchedOffBySetting)
{
    M::AddNewTrail(MakeShot(2, 2), true);
    unsigned int const uHandle = M::GetSlotHandle(0);
    ASSERT_NE(uHandle, 0u);
    // Ends the effect in the host alone; the manager's slot keeps its handle until CleanUnusedPFX
    // looks at it. A handle of 0 marks a free slot.
    m_xHost.RunOut(uHandle);
    M::CleanUnusedPFX();
    EXPECT_EQ(M::GetSlotHandle(0), 0u);
    EXPECT_EQ(M::GetNumTrailsInUse(), 0u);

    ZT_Settings::s_xGame.m_bBulletTrails = false;
    // True here means the shot was not malformed, not that something was shown: with the setting
    // off no slot, effect or count changes.
    EXPECT_TRUE(M::AddNewTrail(MakeShot(2, 2), true));
    ZT_Settings::s_xGame.m_bBulletTrails = true;
    EXPECT_EQ(M::GetNumTrailsInUse(), 0u);
    EXPECT_EQ(m_xHost.m_xCreated.size(), 1u);
    // The count of trails laid does not drop when a slot is freed.
    EXPECT_EQ(M::GetNumTrailsLaid(), 1u);
}

TEST_F(BulletTrailTest, MalformedTrailsAreRefusedAndNothingIsShown)
{
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        char const* pcName;
        unsigned int uPoints;
        unsigned int uRicochet;
        float fVelocity;
        bool bBadPoint;
    };
    // Each row breaks one rule and keeps the rest valid. Since an index equal to the count is
    // legal, 7 is the first bad ricochet index for 6 points.
    Case const axCases[] = {
        {"33 points", 33, 33, 800.0f, false},
        {"ricochet past the points", 6, 7, 800.0f, false},
        {"velocity not finite", 4, 4, fNaN, false},
        {"point not finite", 4, 4, 800.0f, true},
    };
    for (Case const& rxCase : axCases)
    {
        // Builds at most 32 real points, then overwrites the count and index with the claimed
        // values, so the 33-point case does not write past the array in the test itself.
        ZT_BulletTrail_Data x = MakeShot(rxCase.uPoints < 32 ? rxCase.uPoints : 32, 0, 50.0f, rxCase.fVelocity);
        x.m_uPointCount = rxCase.uPoints;
        x.m_uRicochetIndex = rxCase.uRicochet;
        if (rxCase.bBadPoint)
            x.m_axPoints[2].y = fNaN;
        EXPECT_FALSE(M::AddNewTrail(x, true)) << rxCase.pcName;
    }
    // Refusal has to come before an effect is created or a slot is taken, otherwise a bad shot
    // would leave traces here.
    EXPECT_TRUE(m_xHost.m_xCreated.empty());
    EXPECT_EQ(M::GetNumTrailsInUse(), 0u);
    // The last acceptable shape still goes through.
    EXPECT_TRUE(M::AddNewTrail(MakeShot(32, 31), true));
    // A ricochet at index 31 is the last of 32 points, so the main trail still runs over points 0
    // to 31.
    EXPECT_EQ(M::GetSpline(0)->GetNumPoints(), 32u);
}

// ---- trails and ricochets ----------------------------------------------------

TEST_F(BulletTrailTest, ARicochetAtPoint3Of6MakesA4PointTrailAndA3PointRicochetTrail)
{
    M::AddNewTrail(MakeShot(6, 3), true);
    ASSERT_EQ(M::GetNumTrailsInUse(), 2u);
    ZT_Vector3_Spline const& rxTrail = *M::GetSpline(0);
    ZT_Vector3_Spline const& rxRicochet = *M::GetSpline(1);
    EXPECT_EQ(rxTrail.GetNumPoints(), 4u);
    // Points 0 to 3 lie 50 apart, giving 3 x 50 = 150. The ricochet spline begins at that same
    // point, so the two trails meet without a gap.
    EXPECT_FLOAT_EQ(rxTrail.GetLength(), 150.0f);
    ASSERT_EQ(rxRicochet.GetNumPoints(), 3u);
    EXPECT_FLOAT_EQ(rxRicochet.GetPoint(0).m_xPosition.x, 150.0f);
    // On the ricochet spline the mark is set on every point but the last, while the main trail's
    // first point goes without it.
    EXPECT_TRUE(rxRicochet.GetPoint(0).m_uFlags & Point::FLAG_STRAIGHT);
    EXPECT_TRUE(rxRicochet.GetPoint(1).m_uFlags & Point::FLAG_STRAIGHT);
    EXPECT_FALSE(rxRicochet.GetPoint(2).m_uFlags & Point::FLAG_STRAIGHT);
    EXPECT_FALSE(rxTrail.GetPoint(0).m_uFlags & Point::FLAG_STRAIGHT);
    // Both effects at once outside tracer mode, each given its spline; the
    // ricochet effect falls back to the trail's.
    ASSERT_EQ(m_xHost.m_xCreated.size(), 2u);
    EXPECT_EQ(NumCreated(kuTrailHash), 2u);
    EXPECT_EQ(m_xHost.m_xCreated[0].m_usFlags, M::kusEffectFlags);
    // The effect gets no owning entity although the shot names its shooter.
    EXPECT_EQ(m_xHost.m_xCreated[0].m_uOwner, M::kuNoGuid);
    // Compares addresses: the effect refers to the slot's own spline, so rebuilding that spline
    // also changes what a living effect reads.
    EXPECT_EQ(m_xHost.GetEffect(M::GetSlotHandle(0))->GetSpline(), &rxTrail);
    EXPECT_EQ(m_xHost.GetEffect(M::GetSlotHandle(1))->GetSpline(), &rxRicochet);
}

TEST_F(BulletTrailTest, NoFadeMarksEveryNodeAndMakesNoRicochetTrail)
{
    ZT_BulletTrail_Data x = MakeShot(6, 3);
    // Without this flag the same shot fills two slots, as the previous test shows; with it, one.
    x.m_bAllPointsFlagged = true;
    M::AddNewTrail(x, true);
    EXPECT_EQ(M::GetNumTrailsInUse(), 1u);
    ZT_Vector3_Spline const& rxTrail = *M::GetSpline(0);
    for (unsigned int i = 0; i < rxTrail.GetNumPoints(); ++i)
        EXPECT_TRUE(rxTrail.GetPoint(i).m_uFlags & Point::FLAG_STRAIGHT) << i;

    // The next trail in that slot carries none of those marks.
    m_xHost.RunOut(M::GetSlotHandle(0));
    // Nothing calls CleanUnusedPFX here, yet the trail lands in slot 0 again. rxTrail refers to
    // the slot's spline and so shows the new trail's points.
    M::AddNewTrail(MakeShot(6, 6), true);
    ASSERT_EQ(M::GetSpline(0)->GetNumPoints(), 6u);
    for (unsigned int i = 0; i < 6; ++i)
        EXPECT_FALSE(rxTrail.GetPoint(i).m_uFlags & Point::FLAG_STRAIGHT) << i;
}

TEST_F(BulletTrailTest, TheTrailStartsAtTheShootersMuzzleWhenItsPerceptGivesOne)
{
    m_xNeighbours.m_xPartner.m_bExists = true;
    m_xNeighbours.m_bMuzzle = true;
    M::AddNewTrail(MakeShot(3, 3), true);
    // Only the first point moves to the muzzle; point 1 stays where the shot put it, at x = 50.
    EXPECT_FLOAT_EQ(M::GetSpline(0)->GetPoint(0).m_xPosition.y, 1.0f);
    EXPECT_FLOAT_EQ(M::GetSpline(0)->GetPoint(1).m_xPosition.x, 50.0f);

    // m_bMuzzle stays true, so the missing shooter alone causes the fallback. The second shot goes
    // to slot 1.
    m_xNeighbours.m_xPartner.m_bExists = false;   // the shooter is gone: the shot's own first point
    M::AddNewTrail(MakeShot(3, 3), true);
    EXPECT_FLOAT_EQ(M::GetSpline(1)->GetPoint(0).m_xPosition.y, 0.0f);
}

TEST_F(BulletTrailTest, ConvertNodesToPositionsFindsTheLastEnvironmentOrAttachmentRicochet)
{
    struct Case
    {
        unsigned short ausTypes[4];
        unsigned int uExpected;
    };
    // The result is a node index, or the node count 4 when no node qualifies, matching how
    // m_uRicochetIndex says no ricochet. In the third row nodes 1 and 2 both qualify and the later
    // one wins.
    Case const axCases[] = {
        {{0x0001, 0x0022, 0x0010, 0x0010}, 4},
        {{0x0001, 0x0082, 0x0010, 0x0010}, 1},
        {{0x0001, 0x0082, 0x0088, 0x0010}, 2},
        {{0x0001, 0x0084, 0x0010, 0x0010}, 4}, // off a body: not a trail ricochet
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Ballistics_PathNode axNodes[4];
        Tolva_Vector_3 axPositions[4];
        for (unsigned int i = 0; i < 4; ++i)
        {
            axNodes[i].m_usType = rxCase.ausTypes[i];
            axNodes[i].m_xPosition = Tolva_Vector_3(static_cast<float>(i), 2.0f, 0.0f);
        }
        EXPECT_EQ(M::ConvertNodesToPositions(axNodes, 4, axPositions), rxCase.uExpected);
        EXPECT_EQ(axPositions[3].x, 3.0f);
    }
}

// ---- tracers -----------------------------------------------------------------

TEST_F(BulletTrailTest, ARicochet100AwayAt800WaitsAnEighthOfASecondOfGameTime)
{
    ZT_Settings::s_bUseAMPTracersInSP = true;
    ZT_BulletTrail_Data x = MakeShot(4, 2);   // ricochet at 100, then 50 more
    // A hash of its own lets NumCreated tell the ricochet effect from the main tracer.
    x.m_uRicochetEffectHash = kuRicochetHash;
    M::AddNewTrail(x, true);
    // A waiting ricochet starts with a negative age of distance over speed: 100 / 800 = 0.125
    // seconds. It is due when the age reaches zero.
    EXPECT_FLOAT_EQ(M::GetSlotAge(1), -0.125f);
    EXPECT_EQ(NumCreated(kuRicochetHash), 0u);
    // The trail effect is a tracer: it carries no spline.
    EXPECT_EQ(m_xHost.GetEffect(M::GetSlotHandle(0))->GetSpline(), nullptr);

    // A paused game holds the wait.
    Tolva_Timers::SetGameTimeScale(0.0f);
    // The clock still advances here, but at a time scale of 0 no game time passes, so neither age
    // moves.
    Frame(0.0625);
    EXPECT_FLOAT_EQ(M::GetSlotAge(1), -0.125f);
    Tolva_Timers::SetGameTimeScale(1.0f);

    Frame(0.0625);
    EXPECT_FLOAT_EQ(M::GetSlotAge(1), -0.0625f);
    EXPECT_EQ(NumCreated(kuRicochetHash), 0u);
    // The main tracer sits where the bullet is: 50 along.
    EXPECT_FLOAT_EQ(m_xHost.m_xMovedTo.x, 50.0f);

    // The age reaches exactly 0 in this frame, and that already counts as due: the effect is
    // created and placed in the same update.
    Frame(0.0625);
    ASSERT_EQ(NumCreated(kuRicochetHash), 1u);
    EXPECT_FLOAT_EQ(M::GetSlotAge(1), 0.0f);
    // The main tracer is also 100 along by now, so the position alone could not tell which effect
    // moved last; the handle can.
    EXPECT_EQ(m_xHost.m_uMovedHandle, M::GetSlotHandle(1));
    EXPECT_FLOAT_EQ(m_xHost.m_xMovedTo.x, 100.0f);   // the ricochet point

    // 0.03125 x 800 = 25, measured from the ricochet point at 100.
    Frame(0.03125);   // 25 along the ricochet spline
    EXPECT_FLOAT_EQ(m_xHost.m_xMovedTo.x, 125.0f);
}

TEST_F(BulletTrailTest, ATracerStopsOnceAtItsSplinesEnd)
{
    ZT_Settings::s_bUseAMPTracersInSP = true;
    M::AddNewTrail(MakeShot(2, 2), true);   // 50 long at 800: 0.0625 s
    unsigned int const uHandle = M::GetSlotHandle(0);
    // Twice the time needed: unclamped, the tracer would sit at 100. The frame that reaches the
    // end still moves it and does not stop it yet.
    Frame(0.125);
    EXPECT_FLOAT_EQ(m_xHost.m_xMovedTo.x, 50.0f);   // clamped to the end
    EXPECT_TRUE(m_xHost.m_xStops.empty());
    // Two further frames but one recorded stop, so the slot must remember that its tracer was
    // already stopped.
    Frame(0.125);
    Frame(0.125);
    ASSERT_EQ(m_xHost.m_xStops.size(), 1u);
    EXPECT_EQ(m_xHost.m_xStops[0].m_uHandle, uHandle);
    EXPECT_FALSE(m_xHost.m_xStops[0].m_bForget);
}

// ---- co-operative hold -------------------------------------------------------

TEST_F(BulletTrailTest, APartnersTrailWaitsForHisFireStateToLast0175Seconds)
{
    ZT_Multiplayer_Game::SetCOOPGame(true);
    ZT_BulletTrail_Shooter& rxPartner = m_xNeighbours.m_xPartner;
    // The values go in by position, so reordering the fields of ZT_BulletTrail_Shooter would
    // change the meaning of this line and of the table in the next test.
    rxPartner = {true, true, false, 1, true, 0, 0, 0.0f};

    M::AddNewTrail(MakeShot(3, 3), true);
    // Holds are indexed by player index, here 1, and each player has room for one.
    EXPECT_EQ(M::GetDelayedOwner(1), kuPartner);
    EXPECT_TRUE(m_xHost.m_xCreated.empty());
    // His slot is taken: the next shot shows at once.
    M::AddNewTrail(MakeShot(3, 3), true);
    EXPECT_EQ(m_xHost.m_xCreated.size(), 1u);

    rxPartner.m_iItemState = M::kiFireState;
    // Exactly 0.175 is not enough; the time has to exceed it, which 0.18 does.
    rxPartner.m_fTimeInState = 0.175f;
    Frame(0.0625);
    EXPECT_EQ(M::GetDelayedOwner(1), kuPartner);
    rxPartner.m_fTimeInState = 0.18f;
    Frame(0.0625);
    EXPECT_EQ(M::GetDelayedOwner(1), M::kuNoGuid);
    EXPECT_EQ(m_xHost.m_xCreated.size(), 2u);

    // Removed before he fires: the held trail is dropped.
    rxPartner.m_iItemState = 0;
    // With the item state back at 0 the hold starts afresh, which also shows that releasing the
    // earlier trail emptied the place.
    M::AddNewTrail(MakeShot(3, 3), true);
    EXPECT_EQ(M::GetDelayedOwner(1), kuPartner);
    rxPartner.m_bExists = false;
    Frame(0.0625);
    EXPECT_EQ(M::GetDelayedOwner(1), M::kuNoGuid);
    // Still two effects: dropping a held trail shows nothing.
    EXPECT_EQ(m_xHost.m_xCreated.size(), 2u);
}

TEST_F(BulletTrailTest, OnlyANonAimingPartnerWithASlotIsHeld)
{
    ZT_Multiplayer_Game::SetCOOPGame(true);
    struct Case
    {
        char const* pcName;
        ZT_BulletTrail_Shooter xShooter;
        bool bAllowDelay;
    };
    // Each row departs from the held case of the previous test in one respect, so a failure points
    // at one condition.
    Case const axCases[] = {
        {"delay not allowed", {true, true, false, 1, true, 0, 0, 0.0f}, false},
        {"local player", {true, true, true, 1, true, 0, 0, 0.0f}, true},
        {"not a player", {true, false, false, 1, true, 0, 0, 0.0f}, true},
        {"aiming", {true, true, false, 1, true, 2, 0, 0.0f}, true},
        {"player index 4", {true, true, false, 4, true, 0, 0, 0.0f}, true},
        {"no equipment facts", {true, true, false, 1, false, 0, 0, 0.0f}, true},
    };
    // Every row must show its trail immediately, so the number of creations rises by one per row.
    size_t uExpected = 0;
    for (Case const& rxCase : axCases)
    {
        m_xNeighbours.m_xPartner = rxCase.xShooter;
        M::AddNewTrail(MakeShot(3, 3), rxCase.bAllowDelay);
        EXPECT_EQ(m_xHost.m_xCreated.size(), ++uExpected) << rxCase.pcName;
        EXPECT_EQ(M::GetDelayedOwner(1), M::kuNoGuid) << rxCase.pcName;
    }
    ZT_Multiplayer_Game::SetCOOPGame(false);   // the campaign alone never holds
    // This shooter meets every condition, since row 0 failed only by its delay argument, and the
    // delay is allowed here. The co-operative flag is the sole difference left.
    m_xNeighbours.m_xPartner = axCases[0].xShooter;
    M::AddNewTrail(MakeShot(3, 3), true);
    EXPECT_EQ(M::GetDelayedOwner(1), M::kuNoGuid);
}
// ---- the trail message ------------------------------------------------------

// One process hosting server and client: a trail message reaching the
// server goes on to the client, which shows it unless it is the local
// player's own shot; a damaged one is refused there with a console line.
TEST_F(BulletTrailTest, ATrailMessageIsPassedOnAndShownUnlessItIsTheLocalPlayers)
{
    struct Case
    {
        char const* pcName;
        unsigned short usID;
        unsigned int uGuid;
        unsigned int uCut;  // bytes taken off the payload
        bool bShown;
        bool bRefused;
    };
    unsigned int const uLocal = 4200;
    Case const axCases[] = {
        {"another player's shot", 0, kuPartner, 0, true, false},
        {"the local player's own shot", 0, uLocal, 0, false, false},
        {"cut short", 0, kuPartner, 1, false, true},
        {"the other form's identifier, read by the switch", 1, kuPartner, 0, true, false},
    };
    Tolva_Network::Initialise(false, true, &ZT_Server::MessageHandler, &ZT_Client::MessageHandler, 1, 1, 1, nullptr);
    m_xNeighbours.m_uLocalPlayer = uLocal;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.pcName);
        // Empties the slots so that each row counts from zero.
        M::Shutdown();
        M::Initialise();
        ZT_EntityDamage_Message_Trail xSend;
        xSend.SetDamage(MakeShot(4, 4));
        Tolva_Message xMessage;
        xMessage.uTargetGuid = TOLVA_MSGTARGET_SERVER;
        // The first two rows differ in this guid alone, while MakeShot names kuPartner in both, so
        // the local player's shot is recognised by the message's entity.
        xMessage.uEntityGuid = rxCase.uGuid;
        xMessage.usMsgID = static_cast<unsigned short>(ZT_EntityDamage_Message_Trail::kusPlainID + rxCase.usID);
        // The payload still belongs to xSend, which must outlive the handler call.
        xMessage.pData = const_cast<void*>(xSend.GetData());
        xMessage.uDataSize = xSend.GetDataSize() - rxCase.uCut;
        testing::internal::CaptureStdout();
        // A refused payload still counts as a handled message, so the handler answers true in
        // every row.
        EXPECT_TRUE(ZT_Server::MessageHandler(&xMessage));
        std::string const sOut = testing::internal::GetCapturedStdout();
        EXPECT_EQ(M::GetNumTrailsInUse(), rxCase.bShown ? 1u : 0u);
        EXPECT_EQ(sOut.find("refused") != std::string::npos, rxCase.bRefused) << sOut;
    }
    // Nothing else is a trail.
    Tolva_Message xOther;
    xOther.usMsgID = 0x80B8;
    EXPECT_FALSE(M::ForwardTrailMessage(&xOther));
    EXPECT_FALSE(M::ReceiveTrailMessage(&xOther));
    EXPECT_FALSE(M::ReceiveTrailMessage(nullptr));
    // The network is global. The test uses EXPECT throughout, because a failing ASSERT would
    // return early and leave it running for later tests.
    Tolva_Network::Shutdown();
}
} // namespace
