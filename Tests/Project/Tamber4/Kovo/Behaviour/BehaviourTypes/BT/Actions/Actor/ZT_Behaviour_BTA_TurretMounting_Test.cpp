/*
 * Runs the mount and dismount actions against a fake soldier that records their requests and
 * answers with whatever state the test last gave it. A test writes the turret guid into the brain,
 * activates an action, then edits the soldier's state between ThreadedUpdate calls, because the
 * fake never advances by itself. The brain carries the shared data: the dismount clears the turret
 * recorded there when it finishes. The fake has to be installed before an action is activated. The
 * last tests write records to bytes, change their version word and read them back.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_TurretMounting.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_DismountTurret.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_MountTurret.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_TurretMount_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/ZT_BehaviourTypes.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_RecordBytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zt_turretmounting_test
{
using Mount = ZT_Behaviour_BTA_MountTurret;
using Dismount = ZT_Behaviour_BTA_DismountTurret;
constexpr unsigned int kuTurret = 90;
// Has to equal the guid that the actions and the brain use for no turret: it is compared with a
// dismount's move target and with the brain's guid after a dismount.
constexpr unsigned int kuNone = 999;

// A recording soldier: its moves and stands, and the state the test sets.
struct Soldier : ZT_TurretMount_Neighbours
{
    // The type needs its qualified name, since plain Soldier means this fake inside the struct.
    // The values are positional, so they depend on the field order of the neighbours' struct.
    ZT_TurretMount_Neighbours::Soldier xState{true, false, false, kuNone};
    struct Move
    {
        int iMove;
        unsigned int uTarget;
    };
    std::vector<Move> axMoves;
    unsigned int uStands = 0;

    // Ignores the guid and copies the state on each call, so a change to xState is seen at the
    // action's next query.
    ZT_TurretMount_Neighbours::Soldier GetSoldier(unsigned int) const override { return xState; }
    void Stand(unsigned int) override { ++uStands; }
    bool RequestMove(unsigned int, int iMove, unsigned int uTarget) override
    {
        axMoves.push_back({iMove, uTarget});
        // Accepts every request but leaves xState alone. A test must set the mounting or
        // dismounting flag and the turret itself to play out the move.
        return true;
    }
};

class TurretMountingTest : public testing::Test
{
protected:
    void SetUp() override { ZT_TurretMount_Neighbours::Install(&m_xSoldier); }
    // TearDown runs before the fixture's members are destroyed, so the installed pointer is
    // withdrawn while the soldier still exists.
    void TearDown() override { ZT_TurretMount_Neighbours::Install(nullptr); }

    Soldier m_xSoldier;
    Kovo_Project_Brain m_xBrain;
};

using zt_record_bytes_test::RecordOf;
using zt_record_bytes_test::ReadInto;
using zt_record_bytes_test::WithVersion;

// ---- Mount ---------------------------------------------------------------------------------------

TEST_F(TurretMountingTest, WithoutATurretBothFailAtOnceAndAskForNoMove)
{
    // The brain has been given no turret here. Both actions end finished and failed, yet their
    // return values differ, so a true from the mount's DoActivate does not mean that a move began.
    Mount xMount(m_xBrain);
    EXPECT_TRUE(xMount.DoActivate()) << "the framework's activation answers";
    EXPECT_TRUE(xMount.IsFinished());
    EXPECT_TRUE(xMount.HasFailed());
    EXPECT_TRUE(xMount.CanTerminate());

    Dismount xDismount(m_xBrain);
    EXPECT_FALSE(xDismount.DoActivate()) << "no turret recorded: the dismount's activation answers false";
    EXPECT_TRUE(xDismount.IsFinished());
    EXPECT_TRUE(xDismount.HasFailed());
    EXPECT_TRUE(m_xSoldier.axMoves.empty());
    EXPECT_EQ(m_xSoldier.uStands, 0u);

    m_xBrain.RequestDismountTurret();
    EXPECT_FALSE(m_xBrain.ShouldDismountTurret()) << "a dismount request without a turret changes nothing";
}

TEST_F(TurretMountingTest, MountStandsStartsTheMoveAndFinishesOnlyOnceTheSoldierSitsOnTheTurret)
{
    m_xBrain.SetTurretToMountGuid(kuTurret, true);
    Mount xMount(m_xBrain);
    ASSERT_TRUE(xMount.DoActivate());
    EXPECT_EQ(m_xSoldier.uStands, 1u);
    ASSERT_EQ(m_xSoldier.axMoves.size(), 1u);
    EXPECT_EQ(m_xSoldier.axMoves[0].iMove, ZT_TurretMount_Neighbours::kiMoveMount);
    EXPECT_EQ(m_xSoldier.axMoves[0].uTarget, kuTurret);
    EXPECT_FALSE(xMount.IsFinished());
    EXPECT_FALSE(xMount.CanTerminate());

    struct Step
    {
        bool bMounting;
        unsigned int uOn;
        bool bDone;
        char const* szWhat;
    };
    // The rows run in order on one action, so the finishing row comes last. Being done needs both
    // conditions: row one has turret 90 but is still mounting, row three has stopped mounting but
    // sits on 91, and only row four has 90 with no move playing.
    constexpr Step kaxSteps[] = {{true, kuTurret, false, "still mounting, though the guid is set"},
                                 {false, kuNone, false, "the move ended but the soldier is on no turret"},
                                 {false, 91, false, "on another turret"},
                                 {false, kuTurret, true, "on the turret"}};
    for (Step const& rxStep : kaxSteps)
    {
        m_xSoldier.xState.bMounting = rxStep.bMounting;
        m_xSoldier.xState.uMountedTurret = rxStep.uOn;
        xMount.ThreadedUpdate(0.1f);
        EXPECT_EQ(xMount.IsFinished(), rxStep.bDone) << rxStep.szWhat;
        EXPECT_EQ(xMount.CanTerminate(), rxStep.bDone) << rxStep.szWhat;
    }
    EXPECT_FALSE(xMount.HasFailed());
    EXPECT_EQ(m_xSoldier.axMoves.size(), 1u) << "moves are asked for only as it activates";
}

// ---- Dismount ------------------------------------------------------------------------------------

TEST_F(TurretMountingTest, DismountOnTheTurretMovesOffAndClearsTheBrainsTurretWhenOff)
{
    m_xBrain.SetTurretToMountGuid(kuTurret, true);
    m_xBrain.SetDismountRequested(true);
    m_xSoldier.xState.uMountedTurret = kuTurret;
    Dismount xDismount(m_xBrain);
    ASSERT_TRUE(xDismount.DoActivate());
    ASSERT_EQ(m_xSoldier.axMoves.size(), 1u);
    EXPECT_EQ(m_xSoldier.axMoves[0].iMove, ZT_TurretMount_Neighbours::kiMoveDismount);
    // The dismount's move carries the no-turret guid as its target, not turret 90 that is being
    // left.
    EXPECT_EQ(m_xSoldier.axMoves[0].uTarget, kuNone);
    // Activation consumes the request and turns it into a dismount under way, so the two flags are
    // not set together afterwards.
    EXPECT_FALSE(m_xBrain.IsDismountRequested());
    EXPECT_TRUE(m_xBrain.IsDismountUnderWay());
    EXPECT_FALSE(xDismount.CanTerminate());

    // The turret is already gone in this step while the move still plays, which shows that losing
    // the turret alone does not finish the action.
    m_xSoldier.xState.bDismounting = true;
    m_xSoldier.xState.uMountedTurret = kuNone;
    xDismount.ThreadedUpdate(0.1f);
    EXPECT_FALSE(xDismount.IsFinished()) << "the move still plays";
    m_xSoldier.xState.bDismounting = false;
    xDismount.ThreadedUpdate(0.1f);
    EXPECT_TRUE(xDismount.IsFinished());
    EXPECT_FALSE(xDismount.HasFailed());
    EXPECT_TRUE(xDismount.CanTerminate());
    EXPECT_EQ(m_xBrain.GetTurretToMountGuid(), kuNone);
    EXPECT_FALSE(m_xBrain.IsMountingTurret());
    EXPECT_FALSE(m_xBrain.ShouldDismountTurret());
}

TEST_F(TurretMountingTest, DismountOffTheTurretAsksForNothingAndWaitsTerminableForNoTurret)
{
    m_xBrain.SetTurretToMountGuid(kuTurret, true);
    // The brain records turret 90 but the soldier sits on 91. The mismatch means no move is
    // requested, so the action can be terminated at once, though it finishes only when the soldier
    // is on no turret.
    m_xSoldier.xState.uMountedTurret = 91;
    Dismount xDismount(m_xBrain);
    ASSERT_TRUE(xDismount.DoActivate());
    EXPECT_TRUE(m_xSoldier.axMoves.empty());
    EXPECT_FALSE(m_xBrain.IsDismountUnderWay());
    EXPECT_TRUE(xDismount.CanTerminate());
    xDismount.ThreadedUpdate(0.1f);
    EXPECT_FALSE(xDismount.IsFinished()) << "still on a turret";
    m_xSoldier.xState.uMountedTurret = kuNone;
    xDismount.ThreadedUpdate(0.1f);
    EXPECT_TRUE(xDismount.IsFinished());
    // Finishing clears the brain's turret even though this dismount never asked for a move.
    EXPECT_EQ(m_xBrain.GetTurretToMountGuid(), kuNone);
}

// ---- Records -------------------------------------------------------------------------------------

// Every record of both kinds: versions 0 and 1 read the base and stop
// there; a newer one reads its word alone and says so; a cut one fails.
template <class T, class... Args>
void CheckVersions(char const* szName, Args&... rxArgs)
{
    SCOPED_TRACE(szName);
    // The pack is empty for the two records, which are then value-initialised, and holds the
    // fixture's brain for the saved states. Passing by reference makes the objects built here
    // share that brain.
    T xWritten(rxArgs...);
    std::vector<unsigned char> const aucBytes = RecordOf(xWritten);
    ASSERT_GT(aucBytes.size(), 4u);
    EXPECT_EQ(aucBytes[0], 1u) << "written as version 1";
    for (unsigned int uVersion : {0u, 1u})
    {
        T xBack(rxArgs...);
        unsigned int uPosition = 0;
        EXPECT_TRUE(ReadInto(xBack, WithVersion(aucBytes, uVersion), uPosition)) << uVersion;
        EXPECT_EQ(uPosition, aucBytes.size()) << uVersion;
    }
    T xNewer(rxArgs...);
    unsigned int uPosition = 0;
    // A newer version still reads as success, so the printed message is what tells it apart. The
    // capture must be closed by GetCapturedStdout before another starts, because googletest allows
    // one at a time.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(ReadInto(xNewer, WithVersion(aucBytes, 2), uPosition));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("version 2 is not read"), std::string::npos);
    // Four bytes is the version word alone, so the rest of the record is left in the stream.
    EXPECT_EQ(uPosition, 4u);
    std::vector<unsigned char> aucCut = aucBytes;
    // The version word stays valid and one byte is missing at the end, so the failure comes from
    // the body, not the version.
    aucCut.pop_back();
    T xCut(rxArgs...);
    EXPECT_FALSE(ReadInto(xCut, aucCut, uPosition));
}

TEST_F(TurretMountingTest, RecordsAndSavedStatesReadVersionsZeroAndOneAndRefuseTheRest)
{
    CheckVersions<ZT_BehaviourParams_BTA_MountTurret>("mount record");
    CheckVersions<ZT_BehaviourParams_BTA_DismountTurret>("dismount record");
    CheckVersions<Mount>("saved mount", m_xBrain);
    CheckVersions<Dismount>("saved dismount", m_xBrain);
}

TEST(TurretMountingTypes, TheFactoriesMakeTheBuiltClasses)
{
    for (unsigned int uType : {1016u, 1017u})
    {
        // The factory hands back a raw pointer that the caller must delete, hence the unique_ptr.
        // Type 1016 goes with the mount and 1017 with the dismount, as the size check below pairs
        // them.
        std::unique_ptr<Kovo_BehaviourParams> pxRecord(ZT_BehaviourTypes::CreateParams(uType, uType));
        ASSERT_NE(pxRecord, nullptr) << uType;
        EXPECT_TRUE(pxRecord->IsBaseOrDerivativeOf(uType));
        EXPECT_GE(ZT_BehaviourTypes::GetActorBehaviourSize(uType), uType == 1016 ? sizeof(Mount) : sizeof(Dismount));
    }
}
} // namespace zt_turretmounting_test
