/*
 * Plays a defuse from the prompt near a trap to the final answer, with a fake that supplies the
 * clock, the button and the trap and records each request. The tests take the server's part too: a
 * defuse starts with HandleNearTrap while the action is held, and runs once HandleStartResponse
 * accepts it. Update then derives progress from the clock, HandleDefusingTrap watches for
 * completion or abort, and HandleEndResponse settles who gets the item. Progress and the defusing
 * flag are static and outlive a single test, so each fixture resets them.
 */
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_DefuseSystem.h"

#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace zt_defusesystem_test
{
using Defuse = ZT_Actor_DefuseSystem;
// The ids are all different, so passing a body where a trap is meant, or the reverse, shows up in
// the checks.
constexpr unsigned int kuActor = 5, kuTrap = 60, kuBody = 70, kuMineItem = 0xD1000001u;

// Fake of the game around a defuse. Its queries answer from plain members that a test changes
// between calls, and its requests are counted or stored without any effect, so nothing moves on
// until the test delivers the server's answer itself.
class Neighbours final : public ZT_Actor_DefuseSystem_Neighbours
{
public:
    // Time stands still unless a test moves m_fNow, which makes progress exact and lets the clock
    // run backwards.
    float Now() const override { return m_fNow; }
    bool ActorExists(unsigned int uActor) const override { return uActor == kuActor; }
    float GetDefuseMultiplier(unsigned int) const override { return m_fMultiplier; }
    bool IsTeamGame() const override { return m_bTeamGame; }
    // The actor is in team 1 whatever is asked, so a trap team of 1 means a teammate's trap and 3
    // an enemy's.
    unsigned int GetActorTeam(unsigned int) const override { return 1; }
    float GetDefuseAction(unsigned int) const override { return m_fAction; }
    bool IsTraversingFallingOrInMelee(unsigned int) const override { return m_bAbort; }
    bool AnimationReleased(unsigned int) const override { return m_bReleased; }
    void SetDefusingBytes(unsigned int, bool bDefusing, bool bCompletion) override
    {
        m_bDefusingByte = bDefusing;
        m_bCompletionByte = bCompletion;
    }
    void ClearCompletionByte(unsigned int) override { m_bCompletionByte = false; }
    // Drops both bytes, whereas ClearCompletionByte leaves the defusing byte alone. The tests tell
    // the end of a defuse from full progress by this difference.
    void ClearInteractState(unsigned int) override { m_bDefusingByte = m_bCompletionByte = false; }
    void ActionPrompt(unsigned int uPrompt) override { m_auPrompts.push_back(uPrompt); }
    void StartIndicator(unsigned int uIndicator, unsigned int) override { m_auStarted.push_back(uIndicator); }
    void StartDefuseMove(unsigned int, unsigned int) override { ++m_iMoves; }
    bool TrapExists(unsigned int uTrap) const override { return uTrap == kuTrap && m_bTrap; }
    unsigned int GetTrapTeam(unsigned int) const override { return m_uTrapTeam; }
    unsigned int GetTrapDefuser(unsigned int) const override { return kuActor; }
    unsigned int GetTrapItem(unsigned int) const override { return kuMineItem; }
    bool IsActiveItem(unsigned int uItem) const override { return uItem == kuMineItem && m_bActiveItem; }
    void RequestDefuseStart(unsigned int, unsigned int) override { ++m_iStartRequests; }
    void RequestDefuseComplete(unsigned int, unsigned int, bool bCompleted) override { m_abCompletes.push_back(bCompleted); }
    void RequestDestroyByDefuse(unsigned int, unsigned int) override { ++m_iDestroyed; }
    bool GiveTrapItem(unsigned int, unsigned int uItem) override
    {
        // Reports success each time, so a missing entry in m_auGiven means that the handler never
        // tried to give the item.
        m_auGiven.push_back(uItem);
        return true;
    }
    void ClearBodyBoobyTrap(unsigned int uBody) override { m_auBodies.push_back(uBody); }

    float m_fNow = 100.0f, m_fMultiplier = 1.0f, m_fAction = 0.0f;
    bool m_bTeamGame = false, m_bAbort = false, m_bReleased = false, m_bTrap = true, m_bActiveItem = true;
    bool m_bDefusingByte = false, m_bCompletionByte = false;
    unsigned int m_uTrapTeam = 0;
    int m_iMoves = 0, m_iStartRequests = 0, m_iDestroyed = 0;
    std::vector<unsigned int> m_auPrompts, m_auStarted, m_auGiven, m_auBodies;
    std::vector<bool> m_abCompletes;
};

class ZT_DefuseSystemTest : public ::testing::Test
{
protected:
    // The defuse value and flag are static, so a test that stops halfway would otherwise hand them
    // to the next one.
    void TearDown() override { Defuse::Test_Reset(); }
    // Starts a defuse that the server accepts at the current time.
    void Begin(Defuse& rxDefuse)
    {
        // The action must be held before the trap is reported, as HandleNearTrap otherwise only
        // prompts. It stays held afterwards, so later calls in the same test start a defuse too.
        m_xNeighbours.m_fAction = 1.0f;
        rxDefuse.HandleNearTrap(kuTrap, Defuse::kuNoGuid, false);
        rxDefuse.HandleStartResponse(kuActor, true);
    }
    Neighbours m_xNeighbours;
};

TEST_F(ZT_DefuseSystemTest, DefuseTakesTwoOverTheMultiplierFromTheStartAnswer)
{
    // The full time is 2 over the multiplier: 0.5 gives 4 s. Zero, negative, NaN and infinite
    // multipliers fall back to 2 s, which also keeps infinity from making a defuse instant.
    struct Case
    {
        float fMultiplier, fFullTime;
    } const axCases[] = {{1.0f, 2.0f}, {2.0f, 1.0f}, {0.5f, 4.0f}, {0.0f, 2.0f}, {-3.0f, 2.0f},
                         {std::numeric_limits<float>::quiet_NaN(), 2.0f}, {std::numeric_limits<float>::infinity(), 2.0f}};
    for (Case const& rxCase : axCases)
    {
        // Multiplier and clock are set before the handler is built and started, because progress
        // is measured from the time of the start answer. At multiplier 2, half of 1 s puts the
        // clock at 100.5 and the value at 0.5.
        m_xNeighbours.m_fMultiplier = rxCase.fMultiplier;
        m_xNeighbours.m_fNow = 100.0f;
        Defuse xDefuse(kuActor, m_xNeighbours);
        Begin(xDefuse);
        m_xNeighbours.m_fNow = 100.0f + 0.5f * rxCase.fFullTime;
        xDefuse.Update();
        EXPECT_FLOAT_EQ(Defuse::GetDefuseValue(), 0.5f) << rxCase.fMultiplier;
        EXPECT_TRUE(Defuse::IsDefusing());
        m_xNeighbours.m_fNow = 100.0f + rxCase.fFullTime;
        xDefuse.Update();
        EXPECT_FLOAT_EQ(Defuse::GetDefuseValue(), 1.0f) << rxCase.fMultiplier;
        m_xNeighbours.m_fNow = 100.0f + 3.0f * rxCase.fFullTime;
        xDefuse.Update();
        EXPECT_EQ(Defuse::GetDefuseValue(), 1.0f); // clamped
        // One second before the start would make progress negative, so this checks the lower
        // clamp. Both clamped ends can be compared exactly.
        m_xNeighbours.m_fNow = 99.0f;
        xDefuse.Update();
        EXPECT_EQ(Defuse::GetDefuseValue(), 0.0f);
    }
    // A changed multiplier takes effect on the next defuse time.
    m_xNeighbours.m_fMultiplier = 1.0f;
    Defuse xDefuse(kuActor, m_xNeighbours);
    m_xNeighbours.m_fMultiplier = 4.0f;
    xDefuse.OnMultiplierChanged();
    // GetDefuseTime is 1 over the multiplier, here 1 / 4, and so half the full time measured in
    // the loop. Do not take one for the other.
    EXPECT_EQ(xDefuse.GetDefuseTime(), 0.25f);
}

TEST_F(ZT_DefuseSystemTest, PromptsAndTeamTraps)
{
    struct Case
    {
        bool bTeamGame, bBody;
        unsigned int uTrapTeam, uPrompt;
    } const axCases[] = {
        {false, false, 1, Defuse::kuPromptTrap}, // not a team game: any trap
        {true, false, 3, Defuse::kuPromptTrap},  // an enemy's
        {true, true, 3, Defuse::kuPromptBody},   // a booby-trapped body
        {true, false, 1, 0},                     // a teammate's: nothing
    };
    for (Case const& rxCase : axCases)
    {
        m_xNeighbours.m_auPrompts.clear();
        m_xNeighbours.m_bTeamGame = rxCase.bTeamGame;
        m_xNeighbours.m_uTrapTeam = rxCase.uTrapTeam;
        Defuse xDefuse(kuActor, m_xNeighbours);
        xDefuse.HandleNearTrap(kuTrap, rxCase.bBody ? kuBody : Defuse::kuNoGuid, rxCase.bBody);
        if (rxCase.uPrompt)
            EXPECT_EQ(m_xNeighbours.m_auPrompts, std::vector<unsigned int>({rxCase.uPrompt}));
        else
            EXPECT_TRUE(m_xNeighbours.m_auPrompts.empty());
        // The action is still 0 in this loop, so a prompt must not claim the trap.
        EXPECT_EQ(xDefuse.GetTrapGuid(), Defuse::kuNoGuid); // no button: nothing started
    }
    // The button starts the move, the indicator and the request once.
    Defuse xDefuse(kuActor, m_xNeighbours);
    // The last row left a team game with a teammate's trap, which would block the start, so the
    // team rule is switched off first.
    m_xNeighbours.m_bTeamGame = false;
    m_xNeighbours.m_fAction = 1.0f;
    xDefuse.HandleNearTrap(kuTrap, Defuse::kuNoGuid, false);
    // Repeats the call with the button still held, as happens while the actor stays near the trap.
    // The counts of 1 below prove that a running defuse is not started again.
    xDefuse.HandleNearTrap(kuTrap, Defuse::kuNoGuid, false);
    EXPECT_EQ(m_xNeighbours.m_iMoves, 1);
    EXPECT_EQ(m_xNeighbours.m_iStartRequests, 1);
    EXPECT_EQ(m_xNeighbours.m_auStarted, std::vector<unsigned int>({Defuse::kuIndicator}));
    EXPECT_TRUE(m_xNeighbours.m_bDefusingByte && m_xNeighbours.m_bCompletionByte);
    // An answer naming another defuser returns to idle.
    xDefuse.HandleStartResponse(kuActor + 1, true);
    EXPECT_EQ(xDefuse.GetTrapGuid(), Defuse::kuNoGuid);
    EXPECT_FALSE(m_xNeighbours.m_bDefusingByte);
}

TEST_F(ZT_DefuseSystemTest, ReleaseCompletesAbortsStopAndTheEndAnswerGivesTheItem)
{
    Defuse xDefuse(kuActor, m_xNeighbours);
    Begin(xDefuse);
    // With multiplier 1 the full time is 2 s, so this step lands exactly on full progress.
    m_xNeighbours.m_fNow += 2.0f;
    xDefuse.Update();
    xDefuse.HandleDefusingTrap();
    EXPECT_FALSE(m_xNeighbours.m_bCompletionByte); // full progress reached
    // Full progress alone does not complete the defuse; the request waits until the animation has
    // been released.
    EXPECT_TRUE(m_xNeighbours.m_abCompletes.empty());
    m_xNeighbours.m_bReleased = true;
    xDefuse.HandleDefusingTrap();
    EXPECT_EQ(m_xNeighbours.m_abCompletes, std::vector<bool>({true}));
    EXPECT_TRUE(xDefuse.IsEnding());
    // The item is given and the trap destroyed on the server's answer, not on the request, so a
    // refused completion cannot leave the player with the item.
    xDefuse.HandleEndResponse(kuActor, true);
    EXPECT_EQ(m_xNeighbours.m_auGiven, std::vector<unsigned int>({kuMineItem}));
    EXPECT_EQ(m_xNeighbours.m_iDestroyed, 1);
    EXPECT_EQ(xDefuse.GetTrapGuid(), Defuse::kuNoGuid);
    EXPECT_FALSE(Defuse::IsDefusing());

    // Falling, traversal or melee aborts; a failed answer gives nothing.
    m_xNeighbours.m_bReleased = false;
    Begin(xDefuse);
    m_xNeighbours.m_bAbort = true;
    xDefuse.HandleDefusingTrap();
    // An abort sends the same completion request with false, and the handler still needs the end
    // answer to return to idle.
    EXPECT_EQ(m_xNeighbours.m_abCompletes, std::vector<bool>({true, false}));
    xDefuse.HandleEndResponse(kuActor, false);
    EXPECT_EQ(m_xNeighbours.m_auGiven.size(), 1u);
    EXPECT_EQ(xDefuse.GetTrapGuid(), Defuse::kuNoGuid);

    // A booby-trapped body's trap is cleared on success; a lost trap ends
    // the defuse at once.
    m_xNeighbours.m_bAbort = false;
    m_xNeighbours.m_fAction = 1.0f;
    // Begin reports a trap without a body, so the start is written out here with the body's guid.
    xDefuse.HandleNearTrap(kuTrap, kuBody, true);
    xDefuse.HandleStartResponse(kuActor, true);
    xDefuse.HandleEndResponse(kuActor, true);
    EXPECT_EQ(m_xNeighbours.m_auBodies, std::vector<unsigned int>({kuBody}));
    // A trap whose item is no active item type is not taken: nothing given,
    // the trap and the body's trap stay.
    m_xNeighbours.m_bActiveItem = false;
    xDefuse.HandleNearTrap(kuTrap, kuBody, true);
    xDefuse.HandleStartResponse(kuActor, true);
    xDefuse.HandleEndResponse(kuActor, true);
    // The second item and the second destroyed trap come from the body's trap just above.
    // Unchanged totals here show that the inactive item added nothing, though the handler still
    // returned to idle.
    EXPECT_EQ(m_xNeighbours.m_auGiven.size(), 2u);
    EXPECT_EQ(m_xNeighbours.m_iDestroyed, 2);
    EXPECT_EQ(m_xNeighbours.m_auBodies.size(), 1u);
    EXPECT_EQ(xDefuse.GetTrapGuid(), Defuse::kuNoGuid);
    m_xNeighbours.m_bActiveItem = true;
    Begin(xDefuse);
    m_xNeighbours.m_bTrap = false;
    // No end answer is delivered here: with the trap gone the handler goes idle by itself, since
    // it would otherwise hold on to a guid that no longer exists.
    xDefuse.HandleDefusingTrap();
    EXPECT_EQ(xDefuse.GetTrapGuid(), Defuse::kuNoGuid);
    EXPECT_FALSE(m_xNeighbours.m_bDefusingByte);
}

// Runs on the console's own test fixture, as the defuse variable has to be registered in a working
// console.
class ZT_DefuseSystemConsole : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void TearDown() override
    {
        // The defuse state is reset while the console is still up, and the base fixture is torn
        // down last.
        Defuse::Test_Reset();
        Tolva_CommandConsole_TestSupport::Fixture::TearDown();
    }
    Neighbours m_xNeighbours;
};

TEST_F(ZT_DefuseSystemConsole, TheConsoleVariableMirrorsTheDefuse)
{
    Defuse::CreateConsoleVars();
    EXPECT_TRUE(Tolva_CommandConsole::VarExists(Defuse::kwszIsDefusingVar));
    {
        // The inner scope destroys the handler before the variable is removed, so the check after
        // it sees what the destructor leaves behind: an actor that vanishes in mid-defuse must not
        // leave the flag set.
        Defuse xDefuse(kuActor, m_xNeighbours);
        m_xNeighbours.m_fAction = 1.0f;
        xDefuse.HandleNearTrap(kuTrap, Defuse::kuNoGuid, false);
        xDefuse.HandleStartResponse(kuActor, true);
        xDefuse.Update();
        EXPECT_TRUE(Defuse::IsDefusing());
    }
    EXPECT_FALSE(Defuse::IsDefusing()); // cleared with the handler
    Defuse::RemoveConsoleVars();
    EXPECT_FALSE(Tolva_CommandConsole::VarExists(Defuse::kwszIsDefusingVar));
}
} // namespace zt_defusesystem_test
