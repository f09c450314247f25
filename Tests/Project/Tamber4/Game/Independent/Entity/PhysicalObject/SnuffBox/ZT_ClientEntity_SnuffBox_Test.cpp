/*
 * Feeds a client box hand-built create, state-change and interaction messages and checks its
 * getters, its statics, its console answers and the calls it makes on the world around it. The
 * world is a recorder that turns the calls of interest into strings, so a test sends a payload,
 * takes the log and compares it whole, order included. Statics are shared by all boxes and outlive
 * each one, so they are reset around every test and between the rounds of loops that need
 * defaults. Time stands still unless a test moves it, which makes the expected timers exact.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ClientEntity_SnuffBox.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ClientSnuffBox_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_SnuffBox_Messages.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace zt_clientsnuffbox_test
{
using Box = ZT_ClientEntity_SnuffBox;
using Bytes = std::vector<unsigned char>;

constexpr unsigned int kuBoxGuid = 9850u, kuSecondBoxGuid = 9851u, kuBlueprint = 0x5B0C0001u;
// Boxes made in a loop take this guid plus the case index, 9860 to 9864 for five cases, because
// the boxes of earlier rounds are still alive when the next one is made.
constexpr unsigned int kuFirstLoopGuid = 9860u;
// 999 is what a box reports when nobody interacts with it or owns it. It has no entry in the
// recorder's maps, so it also counts as a player without info or actor.
constexpr unsigned int kuLocal = 9852u, kuMate = 9853u, kuEnemy = 9854u, kuNone = 999u;

// The world a box sees: players by team, names, texts and what the box asks of it.
struct RecordingWorld final : ZT_ClientSnuffBox_Neighbours
{
    // Membership here decides player info and actor as well as the team, so a guid such as 4242
    // that is not in the map acts as a player who has left.
    std::map<unsigned int, unsigned int> xTeams{{kuLocal, 0u}, {kuMate, 0u}, {kuEnemy, 1u}};
    std::map<unsigned int, std::wstring> xNames{{kuLocal, L"Ana"}, {kuMate, L"Bo"}, {kuEnemy, L"Cy"}};
    std::map<unsigned int, std::wstring> xTexts;
    // The last box set on each actor; a release shows up as 999, not as a removed entry.
    std::map<unsigned int, unsigned int> xTargets;
    // One string per recorded call, in call order. Expected logs are compared exactly, so changing
    // any wording below means changing the tests too.
    std::vector<std::string> axLog;
    // The time left and the mode are read by the IsHoldingEndMatch command; the defaults make it
    // answer 0.
    float fMatchLeft = 1.0f;
    unsigned int uMode = 0;

    bool HasPlayerInfo(unsigned int u) const override { return xTeams.count(u) != 0; }
    // Team 2 is neither of the two playing teams and matches the default owner team of the create
    // data.
    unsigned int GetPlayerTeam(unsigned int u) const override { return xTeams.count(u) ? xTeams.at(u) : 2u; }
    // The pointer goes straight into the map's string, so it holds only while that entry is left
    // alone.
    wchar_t const* GetPlayerName(unsigned int u) const override { return xNames.count(u) ? xNames.at(u).c_str() : nullptr; }
    unsigned int GetLocalPlayer() const override { return kuLocal; }
    bool IsLocalPlayer(unsigned int u) const override { return u == kuLocal; }
    bool HasActor(unsigned int u) const override { return xTeams.count(u) != 0; }
    // A player without an actor gets false and leaves no trace in xTargets, so a test can tell a
    // refused target from a released one.
    bool SetActorSnuffBox(unsigned int u, unsigned int uBox) override
    {
        if (!HasActor(u))
            return false;
        xTargets[u] = uBox;
        return true;
    }
    unsigned int GetGameMode() const override { return uMode; }
    float GetMatchTimeRemaining() const override { return fMatchLeft; }
    wchar_t const* GetText(unsigned int u) const override { return xTexts.count(u) ? xTexts.at(u).c_str() : L""; }
    bool Send(unsigned short usID, unsigned int uBox, unsigned char const* puc, unsigned int uBytes) override
    {
        // The first four payload bytes are logged as one number, which shows the player guid of a
        // start request. Shorter payloads log 0: an abort reads as "bytes 0 0".
        unsigned int uWord = 0;
        if (uBytes >= 4)
            std::memcpy(&uWord, puc, 4);
        Log("send " + std::to_string(usID) + " to " + std::to_string(uBox) + " bytes " + std::to_string(uBytes) + " " + std::to_string(uWord));
        return true;
    }
    void StartIndicatingAction(unsigned int uIndicator, float fStart, float fEnd, unsigned int) override
    {
        // Only the length is kept, so the expected strings do not depend on the clock.
        // std::to_string prints six decimals, hence "3.000000" for three seconds.
        Log("indicate " + std::to_string(uIndicator) + " for " + std::to_string(fEnd - fStart));
    }
    void EndIndicatingMove(unsigned int uIndicator) override { Log("end " + std::to_string(uIndicator)); }
    void QueueActionPrompt(unsigned int uPrompt, unsigned int, unsigned int uText) override
    {
        Log("prompt " + std::to_string(uPrompt) + " " + std::to_string(uText));
    }
    // A constant local clock, deliberately unlike the server time of 100 set in SetUp, so the two
    // cannot be mistaken for each other in a result.
    float GetLocalScaledTime() const override { return 50.0f; }
    void TagAllOppositionPlayers() override { Log("tag"); }
    void RaiseStatEvent(unsigned int u) override { Log("stat " + std::to_string(u)); }
    void RaiseStatEventWithFloat(unsigned int u, unsigned int uA, float f) override
    {
        // The float is cut to a whole number, so a progress of 40.0 is logged as "=40" and
        // fractions never reach the comparison.
        Log("stat " + std::to_string(u) + " " + std::to_string(uA) + "=" + std::to_string(static_cast<int>(f)));
    }
    void RaiseStatEventWithBool(unsigned int u, unsigned int uA, bool b) override
    {
        Log("stat " + std::to_string(u) + " " + std::to_string(uA) + "=" + (b ? "1" : "0"));
    }
    void BeginXPAward() override { Log("xp begin"); }
    void EndXPAward() override { Log("xp end"); }
    void PlayStinger(unsigned int u) override { Log("stinger " + std::to_string(u)); }
    void ReportStateChanged(unsigned int uOwner, Tolva_Vector_3 const&, unsigned int uState) override
    {
        Log("report " + std::to_string(uState) + " owner " + std::to_string(uOwner));
    }
    void Log(std::string const& s) { axLog.push_back(s); }
    std::vector<std::string> Take()
    {
        // The swap empties the log as it is read, so each comparison covers just the calls made
        // since the previous Take.
        std::vector<std::string> axOut;
        axOut.swap(axLog);
        return axOut;
    }
};

// The tests fill this by position: user, owner, window start and end, team, blocking mode, state,
// timer end. Reordering the fields would silently change what those braces mean.
struct CreateData
{
    unsigned int uUser = kuNone, uOwner = kuNone;
    float fStart = 0.0f, fEnd = 1.0f;
    unsigned char ucTeam = 2, ucBlocking = 0, ucState = ZT_SNUFFBOX_SPAWNED;
    float fTimerEnd = 0.0f;
};

// The create data after an empty game physical object part.
Bytes Stream(CreateData const& rx)
{
    // The result is 31 bytes: six four-byte words, three single bytes and a closing four-byte
    // float, in native byte order and without padding. The refusal test counts back from the end,
    // so the tail must keep this order.
    Bytes ax;
    auto Put = [&ax](void const* p, size_t u) { ax.insert(ax.end(), static_cast<unsigned char const*>(p), static_cast<unsigned char const*>(p) + u); };
    // A length word of zero says that no physical object bytes follow, so the box's own fields
    // start right behind it.
    unsigned int const uNoPhysicalPart = 0;
    Put(&uNoPhysicalPart, 4);
    Put(&kuBlueprint, 4);
    Put(&rx.uUser, 4);
    Put(&rx.uOwner, 4);
    Put(&rx.fStart, 4);
    Put(&rx.fEnd, 4);
    ax.push_back(rx.ucTeam);
    ax.push_back(rx.ucBlocking);
    ax.push_back(rx.ucState);
    Put(&rx.fTimerEnd, 4);
    return ax;
}

Bytes Change(unsigned int uState, unsigned int uUser, unsigned int uOwner, unsigned int uTeam, unsigned int uBlocking = 0,
             float fStart = 0.0f, float fEnd = 1.0f)
{
    // The bytes come from the message's own Write, so the payload follows its layout without the
    // test repeating it. Callers that give no window get 0 to 1, the same as a fresh box.
    ZT_Message_SnuffBoxStateChange x;
    x.uState = uState;
    x.uInteractingPlayer = uUser;
    x.uLastInteractingPlayer = uOwner;
    x.uOwnerTeam = uTeam;
    x.uBlockingMode = uBlocking;
    x.fScoringStart = fStart;
    x.fScoringEnd = fEnd;
    unsigned char auc[ZT_Message_SnuffBoxStateChange::kuBytes];
    x.Write(auc);
    return Bytes(auc, auc + sizeof auc);
}

Bytes Word(unsigned int u)
{
    // Four bytes are the whole payload of a start message: the guid of the player.
    Bytes ax(4);
    std::memcpy(ax.data(), &u, 4);
    return ax;
}

// The console takes a plain function pointer, which cannot carry a target, so the output is
// gathered in a global that Run clears before each command.
std::wstring g_xOutput;
void Collect(wchar_t const* wsz) { g_xOutput += wsz; }

// Holds the recorded world and the set-up that every box here relies on: statics at their
// defaults, a console with the box's variables, a blueprint and a clock at 100. Its helpers build
// messages and hand them straight to a box, without a network in between.
class ZT_ClientSnuffBoxTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        // Statics may still hold values from an earlier test, so they go back to defaults before a
        // box can read them.
        Box::Test_Reset();
        ZT_ClientSnuffBox_Neighbours::Install(&m_xWorld);
        // The console has to be running before the box registers its variables with it.
        Tolva_CommandConsole::EarlyInitialise();
        Box::CreateConsoleVars();
        // Three values are given and the rest stay at the box's defaults, which is where the 5 s
        // respawn and the 3 s pulse in the tests come from. The prompt 0x0707 appears in the logs
        // as decimal 1799.
        Tolva_Blueprint& rxBlueprint = tolva_testblueprints::Add(Box::kuBlueprintType, kuBlueprint);
        tolva_testblueprints::Set(rxBlueprint, Box::kuParamCountdown, 30.0f);
        tolva_testblueprints::Set(rxBlueprint, Box::kuParamTagDuration, 0.25f);
        tolva_testblueprints::Set(rxBlueprint, Box::kuParamOtherPrompt, 0x0707u);
        Tolva_TimersTestAccess::SetServerAbsoluteTime(100.0f);
        // Frames of 0.1 s, with the reciprocal as the second argument; the pulse test later
        // switches to frames of 1 s.
        Tolva_TimersTestAccess::SetActualFrame(0.1f, 10.0f);
    }
    void TearDown() override
    {
        // The variables are removed while the console still exists, and the statics are reset
        // last, after the base fixture has finished with its objects.
        Box::RemoveConsoleVars();
        Tolva_CommandConsole::Shutdown();
        ZT_ClientSnuffBox_Neighbours::Install(nullptr);
        Tolva_Blueprint_System::Reset();
        LocalServerWithPhysics::TearDown();
        Box::Test_Reset();
    }
    // A box from its create message (the fixture destroys it at the end).
    Box* Make(CreateData const& rxData = CreateData(), unsigned int uGuid = kuBoxGuid)
    {
        // The message points into these bytes, so they have to live until Create returns.
        Bytes ax = Stream(rxData);
        Tolva_Message xCreate = Message(Box::kusMsgCreate, ax, 0.0f, uGuid);
        // A failed creation passes through both casts as null, so callers can test the result with
        // ASSERT_NE.
        Box* const pxBox = static_cast<Box*>(dynamic_cast<ZT_ClientEntity_PhysicalObject*>(Box::Create(&xCreate)));
        // Whatever the creation logged is dropped, so a test starts with an empty log.
        m_xWorld.Take();
        return pxBox;
    }
    static Tolva_Message Message(unsigned short usID, Bytes const& ax, float fTime, unsigned int uGuid = kuBoxGuid)
    {
        Tolva_Message x;
        x.usMsgID = usID;
        // Both guids name the same box. The message does not copy the payload: pData points into
        // the caller's bytes, or is null for an empty payload, and the bytes must outlive the
        // message.
        x.uEntityGuid = x.uTargetGuid = uGuid;
        x.pData = ax.empty() ? nullptr : const_cast<unsigned char*>(ax.data());
        x.uDataSize = static_cast<unsigned int>(ax.size());
        x.fTime = fTime;
        return x;
    }
    static void Send(Box& rxBox, unsigned short usID, Bytes const& ax, float fTime = 100.0f)
    {
        // The box is called directly, so the guid in the message plays no part in finding it and
        // stays kuBoxGuid even for the loop boxes.
        Tolva_Message const x = Message(usID, ax, fTime);
        rxBox.HandleMessage(&x);
    }
    static std::wstring Run(wchar_t const* wszLine)
    {
        // Clearing first keeps the answer of one command from running into the next, as Collect
        // only appends.
        g_xOutput.clear();
        EXPECT_TRUE(Tolva_CommandConsole::Execute(wszLine, nullptr, &Collect));
        return g_xOutput;
    }
    // Installed by pointer in SetUp and taken out in TearDown, before the member itself goes away.
    RecordingWorld m_xWorld;
};

using Log = std::vector<std::string>;

// The create data sets the box and the statics and the blueprint its tuning;
// a stream one byte short, or with an unknown state, is refused and changes
// nothing.
TEST_F(ZT_ClientSnuffBoxTest, CreateStreamSetsBoxAndStatics)
{
    CreateData xData;
    xData.uUser = kuEnemy;
    xData.uOwner = kuMate;
    xData.fStart = 10.0f;
    xData.fEnd = 40.0f;
    xData.ucTeam = 0;
    xData.ucBlocking = 1;
    xData.ucState = ZT_SNUFFBOX_INTERACTING_SCORING;
    xData.fTimerEnd = 130.0f;
    Box* const pxBox = Make(xData);
    ASSERT_NE(pxBox, nullptr);
    EXPECT_EQ(pxBox->GetState(), 9u);
    EXPECT_EQ(pxBox->GetInteractingPlayer(), kuEnemy);
    EXPECT_EQ(pxBox->GetBlockingMode(), 1u);
    EXPECT_EQ(pxBox->GetBoxBlueprintHash(), kuBlueprint);
    EXPECT_FLOAT_EQ(pxBox->GetCountdownTime(), 30.0f);
    // Neither this nor the pulse timer is set in the blueprint, so the two lines pin the defaults
    // of 5 s and 3 s.
    EXPECT_FLOAT_EQ(pxBox->GetRespawnCountdownTime(), 5.0f);
    EXPECT_FLOAT_EQ(pxBox->GetPulseTimer(), 3.0f);
    Box::Statics const x = Box::GetStatics();
    EXPECT_EQ(x.uState, 9u);
    EXPECT_EQ(x.uUserGuid, kuEnemy);
    EXPECT_EQ(x.uOwnerGuid, kuMate);
    EXPECT_EQ(x.uOwnerTeam, 0u);
    EXPECT_FLOAT_EQ(x.fCaptureStartTime, 10.0f);
    EXPECT_FLOAT_EQ(x.fCaptureEndTime, 40.0f);
    EXPECT_FLOAT_EQ(x.fCountdownEndTime, 130.0f);
    // The owner colour stands at 0 for team 0, and the capturing colour at 1 because the
    // interacting player belongs to team 1.
    EXPECT_FLOAT_EQ(x.fTeamOwnershipColourParametric, 0.0f);
    EXPECT_FLOAT_EQ(x.fTeamCapturingColourParametric, 1.0f);

    for (bool bShort : {true, false})
    {
        // The good box above has filled the statics, so without this reset the checks below could
        // not tell a refused stream from one that was read.
        Box::Test_Reset();
        // Constructed directly rather than through Make, so the box exists in its starting state
        // even though its create message is refused.
        Box xBad(kuSecondBoxGuid);
        Bytes ax = Stream(xData);
        // Either the last of the 31 bytes goes, or the state byte is overwritten. That byte sits
        // fifth from the end, before the four bytes of the timer end, and gets the state count,
        // one past the last valid state.
        if (bShort)
            ax.pop_back();
        else
            ax[ax.size() - 5] = ZT_SNUFFBOX_STATE_COUNT;
        Tolva_Message const xCreate = Message(Box::kusMsgCreate, ax, 0.0f, kuSecondBoxGuid);
        xBad.HandleMessage(&xCreate);
        EXPECT_EQ(xBad.GetState(), 3u) << bShort;
        EXPECT_EQ(xBad.GetInteractingPlayer(), kuNone) << bShort;
        EXPECT_EQ(Box::GetStatics().uOwnerGuid, kuNone) << bShort;
        EXPECT_FLOAT_EQ(Box::GetStatics().fCaptureEndTime, 1.0f) << bShort;
    }
}

// A new box resets the statics it owns, but the stolen flag stays until a
// box next reaches state 11; the match point stays until the next box.
TEST_F(ZT_ClientSnuffBoxTest, NewBoxKeepsStolenFlag)
{
    // The box belongs to team 0, so the collection by team 1 in the next line counts as a theft,
    // and the detonation after it awards the match point.
    Box* const pxFirst = Make(CreateData{kuNone, kuNone, 0.0f, 1.0f, 0});
    Send(*pxFirst, ZT_SnuffBox_Messages::kusStateChange, Change(ZT_SNUFFBOX_COLLECTED, kuNone, kuEnemy, 1));
    Send(*pxFirst, ZT_SnuffBox_Messages::kusStateChange, Change(ZT_SNUFFBOX_DETONATED, kuNone, kuEnemy, 1));
    EXPECT_EQ(Run(L"ZT.Multiplayer.SnuffBox.HasBeenStolen"), L"1");
    EXPECT_EQ(Run(L"ZT.Multiplayer.SnuffBox.MatchPointAwarded"), L"1");
    // Constructing a second box is enough to trigger the reset, while the first one is still
    // alive.
    Box xSecond(kuSecondBoxGuid);
    EXPECT_EQ(Run(L"ZT.Multiplayer.SnuffBox.HasBeenStolen"), L"1");
    EXPECT_EQ(Run(L"ZT.Multiplayer.SnuffBox.MatchPointAwarded"), L"0");
    EXPECT_EQ(Run(L"ZT.Multiplayer.SnuffBox.HasBeenCollected"), L"0");
}

// StartInteraction sends once and keeps the player; a second player is
// refused; abort sends once and ends the indicator; blocking by mode and team.
TEST_F(ZT_ClientSnuffBoxTest, LocalInteractionRequests)
{
    Box* const pxBox = Make(CreateData{kuNone, kuNone, 0.0f, 1.0f, 0});
    EXPECT_TRUE(pxBox->StartInteraction(kuLocal));
    // Asking again for the same player succeeds without a second message; the log below holds one
    // send, whose word 9852 is the local player.
    EXPECT_TRUE(pxBox->StartInteraction(kuLocal));
    EXPECT_FALSE(pxBox->StartInteraction(kuEnemy));
    EXPECT_EQ(m_xWorld.Take(), (Log{"send 33046 to 9850 bytes 4 9852"}));
    pxBox->AbortInteraction();
    // With no player held any more, the second abort neither sends nor ends an indicator.
    pxBox->AbortInteraction();
    EXPECT_EQ(m_xWorld.Take(), (Log{"send 33048 to 9850 bytes 0 0", "end 13"}));
    EXPECT_EQ(pxBox->GetInteractingPlayer(), kuNone);

    // The blocking mode works like two bits seen from the owning team, here team 0: 1 shuts out
    // the owners, 2 the other team, 3 both. So mode 2 lets the local player through and refuses
    // the enemy.
    struct Case
    {
        unsigned int uBlocking, uPlayer;
        bool bBlocked;
    } const axCases[] = {
        {0, kuLocal, false}, {0, kuEnemy, false}, {1, kuLocal, true},  {1, kuEnemy, false},
        {2, kuLocal, false}, {2, kuEnemy, true},  {3, kuLocal, true}, {3, kuEnemy, true},
    };
    for (Case const& rx : axCases)
    {
        Send(*pxBox, ZT_SnuffBox_Messages::kusEndInteraction, Bytes{static_cast<unsigned char>(rx.uBlocking)});
        EXPECT_EQ(pxBox->IsBlocked(rx.uPlayer), rx.bBlocked) << rx.uBlocking << " " << rx.uPlayer;
        EXPECT_EQ(pxBox->StartInteraction(rx.uPlayer), !rx.bBlocked) << rx.uBlocking << " " << rx.uPlayer;
        // A player still held from this round would make the next StartInteraction fail for the
        // wrong reason.
        pxBox->AbortInteraction();
    }
}

// The server's start takes the player's actor and indicates the local
// player's interaction time; another player's start releases the first; the
// end sets the blocking mode and releases. Short payloads change nothing.
TEST_F(ZT_ClientSnuffBoxTest, StartAndEndMessages)
{
    Box* const pxBox = Make(CreateData{kuNone, kuNone, 0.0f, 1.0f, 1, 0, ZT_SNUFFBOX_SCORING});
    // The message time of 104 becomes the interaction start, not the server clock, which still
    // stands at 100.
    Send(*pxBox, ZT_SnuffBox_Messages::kusStartInteraction, Word(kuLocal), 104.0f);
    EXPECT_EQ(m_xWorld.xTargets[kuLocal], kuBoxGuid);
    EXPECT_FLOAT_EQ(Box::GetStatics().fInteractionStartTime, 104.0f);
    // The length shown by the indicator depends on the state at the moment of the start: 0 s while
    // scoring, 3 s once the box is in state 9 and team 1 owns it. That is why the same start is
    // sent again after this change.
    Send(*pxBox, ZT_SnuffBox_Messages::kusStateChange, Change(ZT_SNUFFBOX_INTERACTING_SCORING, kuLocal, kuEnemy, 1));
    Send(*pxBox, ZT_SnuffBox_Messages::kusStartInteraction, Word(kuLocal), 105.0f);
    // The enemy's start frees the local player's actor and ends his indicator, but starts none,
    // since only the local player gets one.
    Send(*pxBox, ZT_SnuffBox_Messages::kusStartInteraction, Word(kuEnemy), 106.0f);
    EXPECT_EQ(m_xWorld.xTargets[kuLocal], kuNone);
    EXPECT_EQ(m_xWorld.xTargets[kuEnemy], kuBoxGuid);
    // Scoring: no interaction time; changing hands by the other team: 3 s.
    EXPECT_EQ(m_xWorld.Take(), (Log{"indicate 13 for 0.000000", "indicate 13 for 3.000000", "end 13"}));

    Send(*pxBox, ZT_SnuffBox_Messages::kusStartInteraction, Bytes{1, 2, 3});
    // 7 lies outside the blocking modes 0 to 3, and the whole message is refused: the enemy stays
    // the interacting player as well.
    Send(*pxBox, ZT_SnuffBox_Messages::kusEndInteraction, Bytes{7});
    Send(*pxBox, ZT_SnuffBox_Messages::kusEndInteraction, Bytes{});
    EXPECT_EQ(pxBox->GetInteractingPlayer(), kuEnemy);
    EXPECT_EQ(pxBox->GetBlockingMode(), 0u);
    Send(*pxBox, ZT_SnuffBox_Messages::kusEndInteraction, Bytes{2});
    EXPECT_EQ(pxBox->GetInteractingPlayer(), kuNone);
    EXPECT_EQ(pxBox->GetBlockingMode(), 2u);
    EXPECT_EQ(m_xWorld.xTargets[kuEnemy], kuNone);
}

// The countdown's end by the change: 9 to 10 starts the fuse, 10 to 7 keeps
// it and the tag timer, 6 to 7 starts both; respawn ends at time + 5.
TEST_F(ZT_ClientSnuffBoxTest, CountdownEndByStateChange)
{
    // Each box is created with a timer end of 7, so a result of 7 means the running countdown was
    // kept. 130 is the message time 100 plus the 30 s fuse, and 105 is 100 plus the 5 s respawn.
    struct Case
    {
        unsigned int uFrom, uTo;
        float fEnd, fTag;
    } const axCases[] = {
        {ZT_SNUFFBOX_SCORING, ZT_SNUFFBOX_COUNTDOWN, 130.0f, 0.25f},
        {ZT_SNUFFBOX_INTERACTING_SCORING, ZT_SNUFFBOX_INTERACTING_COUNTDOWN, 130.0f, 0.0f},
        {ZT_SNUFFBOX_INTERACTING_COUNTDOWN, ZT_SNUFFBOX_COUNTDOWN, 7.0f, 0.0f},
        {ZT_SNUFFBOX_COUNTDOWN, ZT_SNUFFBOX_INTERACTING_COUNTDOWN, 7.0f, 0.0f},
        {ZT_SNUFFBOX_OFF, ZT_SNUFFBOX_RESPAWN_COUNTDOWN, 105.0f, 0.0f},
    };
    for (Case const& rx : axCases)
    {
        // Progress and countdown end live in the statics, so each case needs them fresh.
        Box::Test_Reset();
        // The address of the case minus the start of the array is its index, which gives every box
        // its own guid.
        Box* const pxBox = Make(CreateData{kuNone, kuNone, 0.0f, 1.0f, 0, 0, static_cast<unsigned char>(rx.uFrom), 7.0f}, kuFirstLoopGuid + static_cast<unsigned int>(&rx - axCases));
        Send(*pxBox, ZT_SnuffBox_Messages::kusStateChange, Change(rx.uTo, kuNone, kuMate, 0), 100.0f);
        EXPECT_FLOAT_EQ(Box::GetStatics().fCountdownEndTime, rx.fEnd) << rx.uFrom << " to " << rx.uTo;
        EXPECT_FLOAT_EQ(pxBox->GetTagTimer(), rx.fTag) << rx.uFrom << " to " << rx.uTo;
        // Reaching state 7 fills the progress at once; no Update has run here.
        if (rx.uTo == ZT_SNUFFBOX_COUNTDOWN)
            EXPECT_FLOAT_EQ(Box::GetStatics().fProgress, 100.0f);
    }
}

// Captures: the local player's first capture earns 83 and 155, a recapture
// 84 with the progress; losing the box to the other team raises 119; the
// captured flag survives one update and is cleared by the next.
TEST_F(ZT_ClientSnuffBoxTest, CaptureStatisticsAndCapturedFlag)
{
    // Team 2 owns nothing yet, so the next change counts as a first capture rather than a
    // recapture.
    Box* const pxBox = Make(CreateData{kuNone, kuNone, 0.0f, 1.0f, 2, 0, ZT_SNUFFBOX_ARMING});
    Send(*pxBox, ZT_SnuffBox_Messages::kusStateChange, Change(ZT_SNUFFBOX_SCORING, kuNone, kuLocal, 0, 0, 100.0f, 150.0f));
    EXPECT_EQ(m_xWorld.Take(), (Log{"xp begin", "stat 83", "stat 155", "xp end", "report 6 owner 9852"}));
    EXPECT_FLOAT_EQ(Box::GetStatics().fCaptureEndTime, 150.0f);
    EXPECT_TRUE(Box::GetStatics().bHasBeenCaptured);
    // The flag has to outlast one full frame, so that whatever reads it during that frame still
    // sees it; the second Update clears it.
    pxBox->Update();
    EXPECT_TRUE(Box::GetStatics().bHasBeenCaptured);
    pxBox->Update();
    EXPECT_FALSE(Box::GetStatics().bHasBeenCaptured);

    // The other team takes it over, then the local player takes it back at 40%.
    Send(*pxBox, ZT_SnuffBox_Messages::kusStateChange, Change(ZT_SNUFFBOX_SCORING, kuNone, kuEnemy, 1, 0, 100.0f, 150.0f));
    // No experience award surrounds this event, as the local player's team has lost the box.
    EXPECT_EQ(m_xWorld.Take(), (Log{"stat 119", "report 6 owner 9854"}));
    Tolva_TimersTestAccess::SetServerAbsoluteTime(120.0f);
    // The statistic carries the progress worked out by the last Update: 20 of the 50 s from 100 to
    // 150, which is 40%. The next message brings a window starting at 120, so this frame has to
    // come first.
    pxBox->Update();
    Send(*pxBox, ZT_SnuffBox_Messages::kusStateChange, Change(ZT_SNUFFBOX_SCORING, kuNone, kuLocal, 0, 0, 120.0f, 160.0f));
    EXPECT_EQ(m_xWorld.Take(), (Log{"xp begin", "stat 84 82=40", "stat 155", "xp end", "report 6 owner 9852"}));
    // The same team again: no capture.
    Send(*pxBox, ZT_SnuffBox_Messages::kusStateChange, Change(ZT_SNUFFBOX_SCORING, kuNone, kuMate, 0, 0, 120.0f, 160.0f));
    // Ownership passes from one team 0 player to another; the state is still reported, but nothing
    // is awarded.
    EXPECT_EQ(m_xWorld.Take(), (Log{"report 6 owner 9853"}));
}

// Collected by its own team or stolen; the detonation's events and stingers
// by the local player's team.
TEST_F(ZT_ClientSnuffBoxTest, CollectionAndDetonation)
{
    // The flag follows the teams: the same team before and after is a collection, a different one
    // a theft. In the detonation log, 121 is 1 when the local player himself is the owner and 0
    // for his team mate; the enemy's row has a different event and stinger and no experience
    // award.
    struct Case
    {
        unsigned int uTeamBefore, uTeamAfter, uOwner;
        bool bCollected, bStolen;
        Log axDetonation;
    } const axCases[] = {
        {0, 0, kuLocal, true, false, {"xp begin", "stat 85 121=1", "xp end", "stinger 4237205398", "report 12 owner 9852"}},
        {0, 0, kuMate, true, false, {"xp begin", "stat 85 121=0", "xp end", "stinger 4237205398", "report 12 owner 9853"}},
        {0, 1, kuEnemy, false, true, {"stat 126", "stinger 428108699", "report 12 owner 9854"}},
    };
    for (Case const& rx : axCases)
    {
        // The collected and stolen flags are statics, so the previous case's answer would
        // otherwise remain.
        Box::Test_Reset();
        Box* const pxBox = Make(CreateData{kuNone, kuNone, 0.0f, 1.0f, static_cast<unsigned char>(rx.uTeamBefore), 0, ZT_SNUFFBOX_SCORING},
                                kuFirstLoopGuid + static_cast<unsigned int>(&rx - axCases));
        Send(*pxBox, ZT_SnuffBox_Messages::kusStateChange, Change(ZT_SNUFFBOX_COLLECTED, kuNone, rx.uOwner, rx.uTeamAfter));
        EXPECT_EQ(Box::GetStatics().bHasBeenCollected, rx.bCollected) << rx.uOwner;
        EXPECT_EQ(Box::GetStatics().bHasBeenStolen, rx.bStolen) << rx.uOwner;
        // The collection's own calls are not under test here, so only the detonation is left to
        // compare.
        m_xWorld.Take();
        Send(*pxBox, ZT_SnuffBox_Messages::kusStateChange, Change(ZT_SNUFFBOX_DETONATED, kuNone, rx.uOwner, rx.uTeamAfter));
        EXPECT_EQ(m_xWorld.Take(), rx.axDetonation) << rx.uOwner;
        EXPECT_TRUE(Box::GetStatics().bMatchPointAwarded);
    }
    // A collection whose owner is gone leaves both flags.
    Box::Test_Reset();
    Box* const pxBox = Make(CreateData(), kuSecondBoxGuid);
    Send(*pxBox, ZT_SnuffBox_Messages::kusStateChange, Bytes(19, 0));
    // Player 4242 has no team to look up, so neither flag can be decided; the state itself still
    // changes to 11.
    Send(*pxBox, ZT_SnuffBox_Messages::kusStateChange, Change(ZT_SNUFFBOX_COLLECTED, kuNone, 4242u, 1));
    EXPECT_FALSE(Box::GetStatics().bHasBeenCollected);
    EXPECT_FALSE(Box::GetStatics().bHasBeenStolen);
    EXPECT_EQ(pxBox->GetState(), 11u);
}

// The frame: progress over the scoring window (a window under 1 s divides by
// 1), the countdown, respawn and capturing parametrics, the pulse and tagging.
TEST_F(ZT_ClientSnuffBoxTest, UpdateTimersAndPulse)
{
    Box* const pxBox = Make(CreateData{kuNone, kuNone, 0.0f, 1.0f, 0, 0, ZT_SNUFFBOX_SCORING});
    // The window is only 0.3 s long, so the divisor is raised to 1: at 100.4 the progress is 0.5 /
    // 1, or 50%, where dividing by 0.3 would run past 100%.
    Send(*pxBox, ZT_SnuffBox_Messages::kusStateChange, Change(ZT_SNUFFBOX_SCORING, kuNone, kuMate, 0, 0, 99.9f, 100.2f));
    Tolva_TimersTestAccess::SetServerAbsoluteTime(100.4f);
    pxBox->Update();
    EXPECT_NEAR(Box::GetStatics().fProgress, 50.0f, 0.01f);
    EXPECT_FLOAT_EQ(pxBox->GetPulseValue(), 1.0f);

    // The fuse: 30 s from 100.4, tagging for 0.25 s of 0.1 s frames (three frames).
    Send(*pxBox, ZT_SnuffBox_Messages::kusStateChange, Change(ZT_SNUFFBOX_COUNTDOWN, kuNone, kuMate, 0), 100.4f);
    m_xWorld.Take();
    Tolva_TimersTestAccess::SetServerAbsoluteTime(122.5f);
    // The tag timer starts at 0.25 and loses 0.1 a frame, so it is above zero at 0.25, 0.15 and
    // 0.05. Five frames run to show that the last two no longer tag.
    for (int i = 0; i < 5; ++i)
        pxBox->Update();
    EXPECT_EQ(m_xWorld.Take(), (Log{"tag", "tag", "tag"}));
    // The fuse ends at 130.4, and 130.4 - 122.5 leaves 7.9.
    EXPECT_NEAR(Box::GetStatics().fCountdown, 7.9f, 0.001f);
    // The clock is now past 130.4; the countdown stops at 0 instead of going negative.
    Tolva_TimersTestAccess::SetServerAbsoluteTime(140.0f);
    pxBox->Update();
    EXPECT_FLOAT_EQ(Box::GetStatics().fCountdown, 0.0f);

    // Changing hands runs on the capture time (1 s), not the interaction time.
    Send(*pxBox, ZT_SnuffBox_Messages::kusStartInteraction, Word(kuEnemy), 139.5f);
    Send(*pxBox, ZT_SnuffBox_Messages::kusStateChange, Change(ZT_SNUFFBOX_CHANGING_OWNERSHIP, kuEnemy, kuMate, 0));
    pxBox->Update();
    EXPECT_FLOAT_EQ(Box::GetStatics().fCapturingParametric, 0.5f);
    EXPECT_FLOAT_EQ(pxBox->GetInteractionTime(), 3.0f);

    // Respawning: 5 s from 140, 2 s left; the pulse restarts after 3 s, fading over 2 s.
    Send(*pxBox, ZT_SnuffBox_Messages::kusStateChange, Change(ZT_SNUFFBOX_RESPAWN_COUNTDOWN, kuNone, kuNone, 2), 140.0f);
    Tolva_TimersTestAccess::SetServerAbsoluteTime(143.0f);
    Tolva_TimersTestAccess::SetActualFrame(1.0f, 1.0f);
    pxBox->Update();
    // The respawn ends at 145, so 2 of 5 s remain: 0.4. The value falls towards 0 as the respawn
    // comes nearer.
    EXPECT_FLOAT_EQ(Box::GetStatics().fRespawningParametric, 0.4f);
    EXPECT_FLOAT_EQ(pxBox->GetPulseValue(), 1.0f);
    // This frame of 1 s uses up half of the 2 s fade, so the pulse drops from 1 to 0.5.
    pxBox->Update();
    EXPECT_FLOAT_EQ(pxBox->GetPulseValue(), 0.5f);
    Send(*pxBox, ZT_SnuffBox_Messages::kusStateChange, Change(ZT_SNUFFBOX_DETONATED, kuNone, kuNone, 2));
    // A detonated box does not pulse, whatever was left of the fade.
    pxBox->Update();
    EXPECT_FLOAT_EQ(pxBox->GetPulseValue(), 0.0f);
}

// The yes/no commands by state, with their help.
TEST_F(ZT_ClientSnuffBoxTest, StateCommands)
{
    Box* const pxBox = Make(CreateData{kuNone, kuNone, 0.0f, 1.0f, 0});
    // Active, countdown, respawn countdown, limit, scoring, spawned, being captured, changing hands, respawning.
    wchar_t const* const awszNames[] = {L"IsSnuffBoxActive", L"IsSnuffBoxCountdownActive", L"IsSnuffBoxRespawnCountdownActive",
                                        L"IsSnuffBoxLimitReached", L"IsSnuffBoxScoring", L"IsSpawned", L"IsBeingCaptured",
                                        L"IsChangingOwnership", L"IsRespawning"};
    // One string per state, one digit per command in the order of the names above. State 7,
    // "110100000", answers yes to active, countdown and limit reached; state 1, "001000001", to
    // respawn countdown and respawning.
    std::wstring const axAnswers[ZT_SNUFFBOX_STATE_COUNT] = {
        L"000000000", L"001000001", L"000000001", L"000001000", L"100001100", L"100001100", L"100010000",
        L"110100000", L"100000110", L"100000000", L"110000000", L"100000000", L"100000000",
    };
    for (unsigned int uState = 0; uState < ZT_SNUFFBOX_STATE_COUNT; ++uState)
    {
        Send(*pxBox, ZT_SnuffBox_Messages::kusStateChange, Change(uState, kuNone, kuNone, 0));
        std::wstring xAnswer;
        for (wchar_t const* wszName : awszNames)
            xAnswer += Run((std::wstring(L"ZT.Multiplayer.SnuffBox.") + wszName).c_str());
        EXPECT_EQ(xAnswer, axAnswers[uState]) << uState;
    }
    // A leading question mark asks the console for the help text instead of running the command.
    EXPECT_EQ(Run(L"? ZT.Multiplayer.SnuffBox.IsSnuffBoxScoring"), L"Returns true if the Snuff Box is armed and collecting points");
    EXPECT_EQ(Run(L"ZT.Multiplayer.SnuffBox.IsHoldingEndMatch"), L"0");
    // Mode 11 with no match time left makes the answer 1; the line before shows 0 for mode 0 with
    // time remaining.
    m_xWorld.uMode = 11;
    m_xWorld.fMatchLeft = 0.0f;
    EXPECT_EQ(Run(L"ZT.Multiplayer.SnuffBox.IsHoldingEndMatch"), L"1");
    std::wstring const xPoints = Run(L"ZT.Multiplayer.SnuffBox.Points");
    // Just the figure is looked for, so the words around it may change. The wide text is narrowed
    // for the failure message alone.
    EXPECT_NE(xPoints.find(L"100"), std::wstring::npos) << std::string(xPoints.begin(), xPoints.end());
}

// The texts: the one name goes in at the first string conversion, other
// conversions are printed as written, the line stops at 127 characters;
// missing players print nothing.
TEST_F(ZT_ClientSnuffBoxTest, PopulateTextsSubstituteOneName)
{
    // The texts differ in their conversions on purpose: %s, %ls and %S all take the name, while
    // %d, %n and a second %s come out unchanged and %% shrinks to a single percent sign.
    m_xWorld.xTexts = {{0xBAFF1C84u, L"%s takes %d%n it %s 100%%"},
                       {0xCEEA6847u, L"Held by %ls"},
                       {0x0F6F0371u, L"Fuse %s"},
                       {0x131DF6F6u, L"%S defends"},
                       {0xEA7882B1u, L"%S attacks"},
                       {0x7E2251C7u, std::wstring(200, L'x') + L"%s"},
                       {0x91447ABBu, L"Red owns it"},
                       {0x5486C4D2u, L"%s collected"},
                       {0xF558E5DEu, L"Red"},
                       {0x0465AACAu, L"Defend"},
                       {0x2DB1083Au, L"Capture"}};
    Box* const pxBox = Make(CreateData{kuNone, kuNone, 0.0f, 1.0f, 1});
    // A null state text stands for the long line cut to 127 characters. Team 1 owns the box in
    // every row, so the rows have Cy defend it and Ana attack it. "Fuse %s" stays as written
    // because no name goes into the plain countdown text.
    struct Case
    {
        unsigned int uState, uUser, uOwner;
        wchar_t const* wszState;
        wchar_t const* wszOwnership;
    } const axCases[] = {
        {ZT_SNUFFBOX_CAPTURING, kuLocal, kuNone, L"Ana takes %d%n it %s 100%", L""},
        {ZT_SNUFFBOX_CAPTURING, 4242u, kuNone, L"", L""},
        {ZT_SNUFFBOX_SCORING, kuNone, kuEnemy, L"Held by Cy", L"Red owns it"},
        {ZT_SNUFFBOX_COUNTDOWN, kuNone, kuEnemy, L"Fuse %s", L"Red owns it"},
        {ZT_SNUFFBOX_CHANGING_OWNERSHIP, kuEnemy, kuEnemy, L"Cy defends", L""},
        {ZT_SNUFFBOX_INTERACTING_COUNTDOWN, kuLocal, kuEnemy, L"Ana attacks", L"Red owns it"},
        {ZT_SNUFFBOX_COLLECTED, kuNone, kuEnemy, nullptr, L"Red collected"},
        {ZT_SNUFFBOX_DETONATED, kuNone, kuEnemy, L"", L""},
    };
    for (Case const& rx : axCases)
    {
        Send(*pxBox, ZT_SnuffBox_Messages::kusStateChange, Change(rx.uState, rx.uUser, rx.uOwner, 1));
        std::wstring const xState = Run(L"ZT.Multiplayer.SnuffBox.PopulateState");
        if (rx.wszState)
            EXPECT_EQ(xState, rx.wszState) << rx.uState;
        else
            EXPECT_EQ(xState, std::wstring(127, L'x')) << rx.uState;
        EXPECT_EQ(Run(L"ZT.Multiplayer.SnuffBox.PopulateOwnership"), rx.wszOwnership) << rx.uState;
    }
    EXPECT_EQ(Run(L"ZT.Multiplayer.SnuffBox.PopulateCaptureDefend"), L"Capture");
    // The box still belongs to team 1, so moving the local player there turns him from a capturer
    // into a defender.
    m_xWorld.xTeams[kuLocal] = 1;
    EXPECT_EQ(Run(L"ZT.Multiplayer.SnuffBox.PopulateCaptureDefend"), L"Defend");
}

// Prompts by state and team; the tree holds the live boxes by their boxes.
TEST_F(ZT_ClientSnuffBoxTest, PromptsAndTree)
{
    Box* const pxBox = Make(CreateData{kuNone, kuNone, 0.0f, 1.0f, 0, 0, ZT_SNUFFBOX_SCORING});
    pxBox->UpdatePrompt(kuEnemy);
    pxBox->UpdatePrompt(kuLocal);
    // Blocking mode 2 shuts the enemy out, so three prompt calls leave two log lines: 1799 for the
    // enemy as the other team, 0 for the local player of the owning team, and nothing for the
    // blocked enemy.
    Send(*pxBox, ZT_SnuffBox_Messages::kusEndInteraction, Bytes{2});
    pxBox->UpdatePrompt(kuEnemy);
    EXPECT_EQ(m_xWorld.Take(), (Log{"prompt 9 1799", "prompt 9 0"}));
    EXPECT_TRUE(pxBox->IsVisibleOnRadar());
    EXPECT_TRUE(pxBox->IsVisibleOnHUD());

    Tolva_Bounding_Box xLocal;
    pxBox->GetLocalBoundingBox(xLocal);
    EXPECT_EQ(xLocal, Tolva_Bounding_Box(Tolva_Vector_3(-0.5f, -0.5f, -1.0f), Tolva_Vector_3(0.5f, 0.5f, 1.0f)));
    // Asks with a small cube of half size 0.1. At height 1.05 it reaches down to 0.95 and touches
    // the box, whose top is at 1; at 1.2 it stops at 1.1 and misses.
    auto Found = [](Tolva_Vector_3 const& xCentre) {
        std::vector<unsigned int> auGuids;
        Tolva_Vector_3 const xHalf(0.1f, 0.1f, 0.1f);
        Box::GetSnuffBoxObjectBVH().QueryBox(Tolva_Bounding_Box(xCentre - xHalf, xCentre + xHalf),
                                             [&](Box& rxBox) { auGuids.push_back(rxBox.GetGuid()); });
        return auGuids;
    };
    // The frame number moves on before each query that follows a change to the boxes, so no query
    // relies on the tree of an earlier frame.
    Tolva_TimersTestAccess::SetFrameNumber(1);
    EXPECT_EQ(Found(Tolva_Vector_3(0.0f, 0.0f, 1.05f)), (std::vector<unsigned int>{kuBoxGuid}));
    EXPECT_TRUE(Found(Tolva_Vector_3(0.0f, 0.0f, 1.2f)).empty());
    {
        // The inner scope ends this box's life at a known point. Centred at x = 10 it reaches to
        // 10.5, so the query at 10.4 finds it here and finds nothing after the brace.
        Box xOther(kuSecondBoxGuid);
        xOther.TeleportTo(Tolva_Vector_3(10.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
        Tolva_TimersTestAccess::SetFrameNumber(2);
        EXPECT_EQ(Found(Tolva_Vector_3(10.4f, 0.0f, 0.0f)), (std::vector<unsigned int>{kuSecondBoxGuid}));
    }
    // A destroyed box leaves the tree.
    Tolva_TimersTestAccess::SetFrameNumber(3);
    EXPECT_TRUE(Found(Tolva_Vector_3(10.4f, 0.0f, 0.0f)).empty());
}
} // namespace zt_clientsnuffbox_test
