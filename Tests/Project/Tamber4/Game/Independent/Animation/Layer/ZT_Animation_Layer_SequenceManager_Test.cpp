// The game's layer sequence manager: its commands and their deferral, what
// the finish undoes, the pending target, forced input, speed bands, the
// early end and the packed form.
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_Animation_Layer_SequenceManager.h"

#include "Tests/Project/Tamber4/Game/Independent/Animation/Layer/ZT_TestSequenceNeighbours.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestSequenceManager.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"

#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZT_Animation_Layer_SequenceManager_Test_Local
{
namespace
{
using Manager = ZT_Animation_Layer_SequenceManager;
using Access = Tolva_Animation_Layer_SequenceManagerTestAccess;

// The manager only hands its handler on to the neighbours, which record it.
ZT_Vertebrate_AnimationHandler* FakeVertebrateHandler()
{
    // Only the address of this buffer matters: it gives the manager a non-null handler. A manager
    // built with nullptr sends no stance, holster or IK call to the neighbours, so the tests that
    // expect calls depend on this pointer.
    static char s_ac[8];
    return reinterpret_cast<ZT_Vertebrate_AnimationHandler*>(s_ac);
}

} // namespace

// Each test gets a fresh manager whose outside calls end up as strings in m_xNeighbours.m_axCalls,
// in the order they were made. Tests compare that log, either whole or with Saw(), so they clear
// it before a step whose calls they want to see alone.
class ZT_AnimationLayerSequenceManager : public testing::Test
{
protected:
    void SetUp() override
    {
        ZT_AnimLayer_SequenceNeighbours::Install(&m_xNeighbours);
        Tolva_TestSequenceManager::Recorder::Install(m_xRecorder);
        m_xManager.SetOwnerHandler(&m_xHandler);
    }
    void TearDown() override
    {
        // The installed neighbours are static state that would outlive this fixture's members, so
        // they are put back here. The timers are reset as well, because a test may have set the
        // game time and the next one must not inherit it.
        m_xManager.SetOwnerHandler(nullptr);
        Tolva_Animation_Layer_SequenceNeighbours::s_xInstalled = Tolva_Animation_Layer_SequenceNeighbours::kxDefaults;
        ZT_AnimLayer_SequenceNeighbours::Install(nullptr);
        Tolva_Timers::Test_Reset();
    }
    // Hands the command straight to OnCommand, so it runs at once even when ShouldDeferCommand
    // answers true for its hash. The result tells whether the hash was recognised.
    bool Command(unsigned int uHash)
    {
        Tolva_AL_Deferred_Sequence_Command xCommand;
        xCommand.m_uHash = uHash;
        xCommand.m_pxManager = &m_xManager;
        return m_xManager.OnCommand(xCommand);
    }

    ZT_TestSequence::Neighbours m_xNeighbours;
    Tolva_TestSequenceManager::Recorder m_xRecorder;
    // The 7 given here is the number that appears in the recorded calls, as in "stow 7 0". The
    // manager is declared after the handler and the neighbours, so it is destroyed before them.
    Tolva_TestSequenceManager::AnimatedHandler m_xHandler{7};
    Manager m_xManager{FakeVertebrateHandler()};
};
} // namespace ZT_Animation_Layer_SequenceManager_Test_Local

using namespace ZT_Animation_Layer_SequenceManager_Test_Local;

TEST_F(ZT_AnimationLayerSequenceManager, CommandsAreDeferredOrNotAndUnknownOnesGoToTheEngine)
{
    struct Case
    {
        unsigned int uHash;
        bool bDeferred;
    };
    Case const axCases[] = {
        {Manager::GAME_COMMAND_SET_STANCE, true},         {Manager::GAME_COMMAND_SET_AIMING_STATE, true},
        {Manager::GAME_COMMAND_SET_CONTAINER_STATE, true}, {Manager::GAME_COMMAND_STOW_WEAPON, true},
        {Manager::GAME_COMMAND_HOLSTER, true},            {Manager::GAME_COMMAND_STOW_WEAPON_INSTANT, true},
        {Manager::GAME_COMMAND_HOLSTER_INSTANT, true},    {Manager::GAME_COMMAND_UNSTOW_WEAPON, true},
        {Manager::GAME_COMMAND_ENABLE_IK, false},         {Manager::GAME_COMMAND_DISABLE_IK, false},
        {Manager::GAME_COMMAND_ENABLE_EXTERNAL_CONTROL, false}, {Manager::GAME_COMMAND_DISABLE_EXTERNAL_CONTROL, false},
        {Manager::GAME_COMMAND_ACTIVATE_SEARCHLIGHT, true}, {Manager::GAME_COMMAND_SET_MOVEMENT_OFFSET, false},
        {Manager::GAME_COMMAND_ACCEPTED, false},
    };
    for (Case const& rxCase : axCases)
    {
        // The deferral answer is only queried here. State piles up from one case to the next,
        // since nothing is reset in between, so the loop checks return values and not flags or
        // calls.
        EXPECT_EQ(m_xManager.ShouldDeferCommand(rxCase.uHash), rxCase.bDeferred) << std::hex << rxCase.uHash;
        EXPECT_TRUE(Command(rxCase.uHash)) << std::hex << rxCase.uHash;
    }
    // A plain engine manager supplies the expected answer for an unknown hash, so the test holds
    // whatever the engine's default is.
    Tolva_Animation_Layer_SequenceManager const xEngine;
    EXPECT_FALSE(Command(0x12345678u));
    EXPECT_EQ(m_xManager.ShouldDeferCommand(0x12345678u), xEngine.ShouldDeferCommand(0x12345678u));
    EXPECT_EQ(m_xManager.ShouldDeferCommand(Tolva_Animation_Layer_SequenceManager::COMMAND_EXIT), false);
}

TEST_F(ZT_AnimationLayerSequenceManager, StowWeaponRedrawsAtTheFinishAndTheOtherHolstersDoNot)
{
    // The last digit of the stow string is 1 for the instant commands and 0 for the others. All
    // four commands set the holstered flag; what separates the two stow commands is the "unstow 7"
    // that Finish makes.
    struct Case
    {
        unsigned int uHash;
        char const* szStow;
        bool bRedraw;
    };
    Case const axCases[] = {
        {Manager::GAME_COMMAND_STOW_WEAPON, "stow 7 0", true},
        {Manager::GAME_COMMAND_HOLSTER, "stow 7 0", false},
        {Manager::GAME_COMMAND_STOW_WEAPON_INSTANT, "stow 7 1", true},
        {Manager::GAME_COMMAND_HOLSTER_INSTANT, "stow 7 1", false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szStow);
        // The redraw flag survives Finish, so without this reset the first case would leave it set
        // and the plain holster after it would seem to redraw.
        m_xManager.ResetZTFlags();
        m_xNeighbours.m_axCalls.clear();
        Command(rxCase.uHash);
        EXPECT_TRUE(m_xNeighbours.Saw(rxCase.szStow));
        EXPECT_NE(m_xManager.GetZTFlags() & Manager::GAME_FLAG_HOLSTERED, 0u);
        m_xManager.Finish();
        EXPECT_EQ(m_xNeighbours.Saw("unstow 7"), rxCase.bRedraw);
        EXPECT_EQ((m_xManager.GetZTFlags() & Manager::GAME_FLAG_REDRAW) != 0, rxCase.bRedraw) << "stays until the next start";
    }

    // A dead actor keeps the flag but stows nothing; on a server the server actor stows and its brain is told.
    m_xManager.ResetZTFlags();
    m_xNeighbours.m_axCalls.clear();
    m_xNeighbours.m_fHealth = 0.0f;
    Command(Manager::GAME_COMMAND_HOLSTER);
    EXPECT_TRUE(m_xNeighbours.m_axCalls.empty());
    EXPECT_NE(m_xManager.GetZTFlags() & Manager::GAME_FLAG_HOLSTERED, 0u);
    m_xNeighbours.m_fHealth = 1.0f;
    // The holstered flag is still set from the dead actor's command, and the second command stows
    // all the same. The whole log is compared, so the registration must come before the server's
    // stow and no client "stow 7 1" may appear.
    m_xNeighbours.m_bClientMaster = false;
    m_xNeighbours.m_bServerActor = m_xNeighbours.m_bServerMaster = true;
    Command(Manager::GAME_COMMAND_HOLSTER_INSTANT);
    EXPECT_EQ(m_xNeighbours.m_axCalls, (std::vector<std::string>{"register stow 7", "server stow 7 1"}));
}

TEST_F(ZT_AnimationLayerSequenceManager, TheFinishUndoesInverseKinematicsAndExternalControl)
{
    Command(Manager::GAME_COMMAND_DISABLE_IK);
    Command(Manager::GAME_COMMAND_ENABLE_EXTERNAL_CONTROL);
    EXPECT_EQ(m_xNeighbours.m_axCalls,
              (std::vector<std::string>{"ik out 0", "flinch 7 0x6018e200", "flinch 7 0x1a33f0c9", "external 7 1 1 0"}));
    EXPECT_EQ(m_xManager.GetZTFlags(), uint32_t(Manager::GAME_FLAG_IK_OFF | Manager::GAME_FLAG_EXTERNAL_CONTROL));
    // Clearing the log here leaves only what Finish itself does: IK comes back first, then
    // external control is released. Both flags are dropped too, unlike the redraw flag.
    m_xNeighbours.m_axCalls.clear();
    m_xManager.Finish();
    EXPECT_EQ(m_xNeighbours.m_axCalls, (std::vector<std::string>{"ik in 0", "external 7 1 0 1"}));
    EXPECT_EQ(m_xManager.GetZTFlags(), 0u);

    // After a load the saved flags apply again, instantly.
    Command(Manager::GAME_COMMAND_HOLSTER);
    Command(Manager::GAME_COMMAND_DISABLE_IK);
    // The holster command has already logged its own gradual "stow 7 0". Clearing the log shows
    // that the replay after a load uses the instant forms, with 1 as the last digit.
    m_xNeighbours.m_axCalls.clear();
    m_xManager.PostLoadInitialise();
    EXPECT_EQ(m_xNeighbours.m_axCalls, (std::vector<std::string>{"stow 7 1", "ik out 1"}));
}

TEST_F(ZT_AnimationLayerSequenceManager, StanceAndAimingStateCommands)
{
    m_xManager.SetStance(1);
    EXPECT_EQ(m_xNeighbours.m_axCalls, (std::vector<std::string>{"stance 7 1 0.5", "refresh 7"}));
    // A client-only machine changes nothing for the aiming state.
    m_xNeighbours.m_axCalls.clear();
    m_xNeighbours.m_bServer = false;
    m_xManager.SetAimingState(0);
    EXPECT_TRUE(m_xNeighbours.m_axCalls.empty());
    m_xNeighbours.m_bServer = true;
    m_xNeighbours.m_bServerActor = true;
    m_xManager.SetAimingState(0);
    EXPECT_EQ(m_xNeighbours.m_axCalls, (std::vector<std::string>{"refresh 7", "stop firing 7", "server aiming 7 0"}));
    // Without a handler nothing reaches the actor.
    Manager xBare(nullptr);
    // The owner handler and the constructor's handler are separate. This manager has the first but
    // not the second, which shows that a missing constructor handler alone is enough to silence
    // the calls.
    xBare.SetOwnerHandler(&m_xHandler);
    m_xNeighbours.m_axCalls.clear();
    xBare.SetStance(1);
    xBare.HolsterWeaponToMarkerPoint(false);
    xBare.EnableIK();
    EXPECT_TRUE(m_xNeighbours.m_axCalls.empty());
    xBare.SetOwnerHandler(nullptr);
}

TEST_F(ZT_AnimationLayerSequenceManager, APendingTargetExpiresTwoSecondsAfterItWasSet)
{
    Tolva_Matrix_3x3 xTurn(0, 0, 1, 0, 1, 0, -1, 0, 0);
    m_xManager.SetPendingInterpolationTarget(Tolva_Vector_3(1.0f, 2.0f, 3.0f), xTurn);
    ASSERT_TRUE(m_xManager.HasPendingInterpolationTarget());
    // Each Update now counts for 0.5 s, so three make 1.5 s and the fourth reaches exactly 2.0 s.
    // Halves add up without rounding in floating point, so the limit itself is tested: the target
    // is gone at 2 s, not just after it.
    Tolva_TimersTestAccess::SetGameTime(0.5f);
    for (int i = 0; i < 3; ++i)
        m_xManager.Update(true);
    EXPECT_TRUE(m_xManager.HasPendingInterpolationTarget()) << "1.5 s";
    m_xManager.Update(true);
    EXPECT_FALSE(m_xManager.HasPendingInterpolationTarget()) << "2 s";

    // Consumed: the pose back, the flag cleared.
    m_xManager.SetPendingInterpolationTarget(Tolva_Vector_3(1.0f, 2.0f, 3.0f), xTurn);
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    // Consuming clears the flag at once, with no Update needed. The position must come back
    // exactly, while the orientation may differ by a small rounding error.
    m_xManager.ConsumePendingInterpolationTarget(xPosition, xOrientation);
    EXPECT_EQ(xPosition, Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(xOrientation.m[i], xTurn.m[i], 1e-5f) << i;
    EXPECT_FALSE(m_xManager.HasPendingInterpolationTarget());
}

TEST_F(ZT_AnimationLayerSequenceManager, ForcedInputSpeedBandsAndTheEarlyEnd)
{
    Tolva_Vector_3 xDirection;
    // Starting at 9 makes the later check for 0 meaningful, since it can pass only if the call
    // really wrote the speed.
    unsigned int uSpeed = 9;
    EXPECT_FALSE(m_xManager.GetForcedMovementInput(xDirection, uSpeed)) << "not placed directly";
    Access::SetPositionMode(m_xManager, 2);
    // With y left out, this velocity has no horizontal length to divide by. The call must still
    // succeed and give a zero direction and speed 0 rather than NaN.
    Access::SetCurrentVelocity(m_xManager, Tolva_Vector_3(0.0f, -3.0f, 0.0f));
    ASSERT_TRUE(m_xManager.GetForcedMovementInput(xDirection, uSpeed));
    EXPECT_EQ(xDirection, Tolva_Vector_3(0.0f, 0.0f, 0.0f)) << "straight up";
    EXPECT_EQ(uSpeed, 0u);
    // The y part is dropped before normalising: the length of (3, 4) is 5, so the direction is 3/5
    // = 0.6 and 4/5 = 0.8.
    Access::SetCurrentVelocity(m_xManager, Tolva_Vector_3(3.0f, 1.0f, 4.0f));
    ASSERT_TRUE(m_xManager.GetForcedMovementInput(xDirection, uSpeed));
    EXPECT_NEAR(xDirection.x, 0.6f, 1e-6f);
    EXPECT_EQ(xDirection.y, 0.0f);
    EXPECT_NEAR(xDirection.z, 0.8f, 1e-6f);

    struct Band
    {
        float fSpeed;
        unsigned int uBand;
    };
    // Each band includes its lower bound: 1.25 starts band 1, 2.0 starts band 2 and 6.0 starts
    // band 3. The values just below each bound still fall in the band before.
    for (Band const& rx : {Band{0.0f, 0}, Band{1.24f, 0}, Band{1.25f, 1}, Band{1.99f, 1}, Band{2.0f, 2}, Band{5.99f, 2}, Band{6.0f, 3}})
        EXPECT_EQ(Manager::SpeedBandOf(rx.fSpeed), rx.uBand) << rx.fSpeed;

    // The stick at 0.9 or more ends the animation early.
    m_xNeighbours.m_bInput = true;
    // The length of the stick vector counts, not either axis alone. (0.6, 0.6) has length about
    // 0.85 and stays below 0.9, while (0.6, 0.7) has about 0.92 and passes, although neither axis
    // reaches 0.9.
    m_xNeighbours.m_fInputX = 0.6f;
    m_xNeighbours.m_fInputY = 0.6f;
    EXPECT_FALSE(m_xManager.ShouldEndAnimEarly());
    m_xNeighbours.m_fInputY = 0.7f;
    EXPECT_TRUE(m_xManager.ShouldEndAnimEarly());

    // Animation flags: 0x8000 opens the early-finish window (with the project flag), 0x2080 redraws.
    Access::SetProjectFlags(m_xManager, Tolva_Animation_Layer_SequenceManager::kuProjectFlagEarlyFinish);
    m_xManager.UpdateFromAnimFlags(0x8000u);
    EXPECT_TRUE(m_xManager.HasStateFlag(Tolva_Animation_Layer_SequenceManager::STATE_EARLY_FINISH_WINDOW));
    // One bit of the 0x2080 mask is enough to ask for the redraw.
    m_xManager.UpdateFromAnimFlags(0x0080u);
    EXPECT_NE(m_xManager.GetZTFlags() & Manager::GAME_FLAG_REDRAW, 0u);
}

TEST_F(ZT_AnimationLayerSequenceManager, PackedFlagsReadBackAndOtherVersionsAreRefused)
{
    Command(Manager::GAME_COMMAND_HOLSTER);
    Command(Manager::GAME_COMMAND_ENABLE_EXTERNAL_CONTROL);
    Tolva_BitPacker xPacker(256);
    m_xManager.Pack(xPacker);
    unsigned int uBytes = 0;
    unsigned char const* const pu = xPacker.GetResult(uBytes);
    // The bytes are copied out of the packer so that the later steps can alter or shorten them.
    std::vector<unsigned char> axBytes(pu, pu + uBytes);

    Manager xRead(FakeVertebrateHandler());
    xRead.SetOwnerHandler(&m_xHandler);
    Tolva_BitUnpacker xIn(axBytes.data(), uBytes);
    ASSERT_TRUE(xRead.Unpack(xIn));
    EXPECT_EQ(xRead.GetZTFlags(), uint32_t(Manager::GAME_FLAG_HOLSTERED | Manager::GAME_FLAG_EXTERNAL_CONTROL));

    // Version 1, and a block of one byte: refused, the manager unchanged.
    Manager xOther(FakeVertebrateHandler());
    std::vector<unsigned char> axVersion1 = axBytes;
    // The version sits in the first byte, so changing that byte alone makes an otherwise valid
    // block unreadable.
    axVersion1[0] = 1;
    Tolva_BitUnpacker xIn1(axVersion1.data(), uBytes);
    EXPECT_FALSE(xOther.Unpack(xIn1));
    // This block keeps its valid version byte but ends right after it, so the refusal comes from
    // the missing data. The flags are checked once after both attempts, so neither may leave
    // anything behind.
    Tolva_BitUnpacker xShort(axBytes.data(), 1);
    EXPECT_FALSE(xOther.Unpack(xShort));
    EXPECT_EQ(xOther.GetZTFlags(), 0u);
    // TearDown detaches only the fixture's own manager, so this local one is detached by hand.
    xRead.SetOwnerHandler(nullptr);
}
