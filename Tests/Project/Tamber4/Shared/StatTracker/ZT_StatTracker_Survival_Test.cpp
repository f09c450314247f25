// Wave challenges, survival bonuses, the shooting range's totals, end of
// play and the end-of-game records.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ConsoleNeighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Survival.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_SurvivalNeighbours.h"
#include "Tests/Project/Shared/Independent/StatTracker/Shared_StatTracker_TestFixture.h"
#include "Tolva/Independent/Core/Tolva_ByteOrder.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace zt_stattracker_survival_test
{
using shared_stattracker_testfixture::H;
using shared_stattracker_testfixture::Params;
using shared_stattracker_testfixture::Unsigned;
// Drives the survival side of ZT_StatTracker with its surroundings replaced by recorders. What the
// tracker asks of the game, the lobby and the console goes to three neighbour objects owned by the
// fixture, and raised events go through a callback into s_axRaised. A test defines its statistics
// and blueprints first, calls StartAll, then makes tracker calls and reads back messages, actions,
// lobby blocks, events and XP. Tracker, settings and event list are static, so SetUp and TearDown
// must put them back around each test.
typedef Shared_StatTracker S;
typedef ZT_StatTracker Z;
typedef Shared_StatTracker_EventAttributeData Bag;

struct Raised
{
    unsigned int uEvent;
    int iValue;
    Bag xBag;
};
// Global because the callback is a plain function with no object to write to.
std::vector<Raised> s_axRaised;
// Runs before the event is handled and keeps its own copy of the bag. Tests measure XP gained
// while it is installed, so it returns true and must not hold events back.
bool Record(unsigned int uEvent, Tolva_Value const& xValue, Bag const& xBag)
{
    s_axRaised.push_back({uEvent, xValue.GetInt(), xBag});
    return true;
}
// Returns copies in the order raised, so a result stays usable after s_axRaised is cleared. The
// copies contain bags too, and must be gone before TearDown; locals of a test body are.
std::vector<Raised> RaisedOf(unsigned int uEvent)
{
    std::vector<Raised> ax;
    for (Raised const& x : s_axRaised)
        if (x.uEvent == uEvent)
            ax.push_back(x);
    return ax;
}
int Attribute(Bag const& xBag, unsigned int uID)
{
    Tolva_Value const* pxValue = xBag.GetAttributeData(uID);
    // A missing attribute gives -99 rather than 0, because 0 is a value the tests expect to find,
    // as for the first mission end event.
    return pxValue ? pxValue->GetInt() : -99;
}

struct Sent
{
    unsigned short usID;
    unsigned int uDestination;
    std::vector<unsigned char> aucPayload;
};

struct GameNeighbours : ZT_StatTracker_Neighbours
{
    void SendToPlayer(unsigned short usMsgID, unsigned int uDestination, unsigned int, void const* pPayload,
                      unsigned int uSize) override
    {
        // The payload is copied because the pointer belongs to the caller and need only be good
        // during this call.
        unsigned char const* puc = static_cast<unsigned char const*>(pPayload);
        axSent.push_back({usMsgID, uDestination, std::vector<unsigned char>(puc, puc + uSize)});
    }
    void TriggerAction(unsigned int uKey) override { auActions.push_back(uKey); }
    void PlaySoundEvent(unsigned int uSound) override { auSounds.push_back(uSound); }
    // Player info 7 is the local player throughout; the range test uses 8 for somebody else.
    bool IsLocalPlayerInfo(unsigned int uPlayerInfo) const override { return uPlayerInfo == 7; }
    unsigned char* GetLocalSurvivalScores() override { return aucLocal; }
    std::vector<Sent> axSent;
    std::vector<unsigned int> auActions;
    std::vector<unsigned int> auSounds;
    unsigned char aucLocal[kuServerDataBytes] = {};
};

// A lobby made of axBlocks: one 336-byte block per player, with player 0 as the local one. Tests
// fill the blocks before a call and read the bonuses out of them afterwards.
struct PlayNeighbours : ZT_StatTracker_SurvivalNeighbours
{
    unsigned int GetNumLobbyPlayers() const override { return static_cast<unsigned int>(axBlocks.size()); }
    bool IsLobbyPlayerLocal(unsigned int u) const override { return u == 0; }
    bool GetLobbyPlayerBlock(unsigned int u, unsigned char (&auc)[336]) const override
    {
        // Copies the whole vector into a fixed array, so a test must give its blocks exactly 336
        // bytes, and u must be below GetNumLobbyPlayers().
        std::copy(axBlocks[u].begin(), axBlocks[u].end(), auc);
        return true;
    }
    void SetLobbyPlayerBlock(unsigned int u, unsigned char const (&auc)[336]) override
    {
        axBlocks[u].assign(auc, auc + 336);
    }
    int GetSessionLowestDifficulty() const override { return iLowest; }
    void SetRangeTotals(float fPenalty, float fBonus) override
    {
        fMissPenalty = fPenalty;
        fDifficultyBonus = fBonus;
    }
    std::vector<std::vector<unsigned char>> axBlocks;
    int iLowest = -1;
    float fMissPenalty = 0.0f, fDifficultyBonus = 0.0f;
};

// A message owning its payload.
struct OwnedMessage
{
    OwnedMessage(unsigned short usID, std::vector<unsigned char> aucBytes) : aucPayload(std::move(aucBytes))
    {
        xMessage.usMsgID = usID;
        // Points into this object's own vector, so the message is good only while the OwnedMessage
        // lives. An empty payload becomes a null pointer with size 0, which is how the tests send
        // a message without an outcome byte.
        xMessage.pData = aucPayload.empty() ? nullptr : aucPayload.data();
        xMessage.uDataSize = static_cast<unsigned int>(aucPayload.size());
    }
    // Lets a test write &xStart and get the Tolva_Message pointer the tracker takes, not the
    // address of the wrapper.
    Tolva_Message const* operator&() const { return &xMessage; }
    std::vector<unsigned char> aucPayload;
    Tolva_Message xMessage;
};

OwnedMessage Message(unsigned short usID, std::vector<unsigned char> aucPayload)
{
    return OwnedMessage(usID, std::move(aucPayload));
}

// A challenge hash as the messages carry it: four bytes, lowest first, whatever the byte order of
// the machine running the test.
std::vector<unsigned char> Word(unsigned int u)
{
    std::vector<unsigned char> auc(4);
    Tolva_ByteOrder::StoreLittleEndian(auc.data(), u, 4);
    return auc;
}

// Challenge() hashes this name for the parent of its blueprints. Checking at compile time keeps
// the tests from building challenges under a parent other than the tracker's own.
static_assert(H("Wave Challenge") == ZT_StatTracker::kuWaveChallengeParent, "the data names the parent so");

struct NotSolo : ZT_StatTracker_ConsoleNeighbours
{
    bool IsSoloSurvival() const override { return false; }
};

class ZT_StatTrackerSurvivalTest : public shared_stattracker_testfixture::StatTrackerFixture
{
protected:
    void SetUp() override
    {
        // The base comes first, since Test_Reset, the neighbours and the XP statistic below are
        // set up on top of what it prepares.
        StatTrackerFixture::SetUp();
        Z::Test_Reset();
        s_axRaised.clear();
        ZT_StatTracker_Neighbours::Set(&m_xGame);
        ZT_StatTracker_SurvivalNeighbours::Set(&m_xPlay);
        ZT_StatTracker_ConsoleNeighbours::Set(&m_xNotSolo);
        ZT_Settings::s_bIsServer = true;
        ZT_Settings::SetGameMode(GAMEMODE_SURVIVAL);
        // Gives TotalXP() something to read: XP is fed by event 0 and keeps a current and a total
        // value, both starting at 0.
        Stat("XP", {{"Event", 0}, {"TrackingType.Current", 0}, {"TrackingType.Total", 0}});
    }
    void TearDown() override
    {
        // The bags live on the store's heap: none outlives the test.
        s_axRaised.clear();
        // clear() destroys the bags but keeps the vector's own buffer; this asks for that to be
        // released as well before the base fixture is torn down.
        s_axRaised.shrink_to_fit();
        // The neighbours are members of the fixture, so the static pointers to them must be
        // dropped before it is destroyed.
        ZT_StatTracker_Neighbours::Set(nullptr);
        ZT_StatTracker_SurvivalNeighbours::Set(nullptr);
        ZT_StatTracker_ConsoleNeighbours::Set(nullptr);
        Z::Test_Reset();
        ZT_Settings::s_bIsServer = true;
        ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
        StatTrackerFixture::TearDown();
    }
    // A wave challenge; "#06940645" names a parameter by its hash alone.
    void Challenge(char const* szName, Params xParams)
    {
        // xParams is taken by value so that the name can be added without touching the caller's
        // list.
        xParams.push_back({"Name", Unsigned{H(szName)}});
        Tolva_Blueprint* const pxChallenge = new Tolva_Blueprint();
        pxChallenge->SetHashIDs(H(szName), H("Wave Challenge"));
        // For a leading '#' the rest is read as hexadecimal and used as the hash directly; other
        // names go through H().
        for (auto const& x : xParams)
            pxChallenge->AddParameter(x.first[0] == '#' ? static_cast<unsigned int>(std::strtoul(x.first + 1, nullptr, 16))
                                                        : H(x.first),
                                      shared_stattracker_testfixture::ToValue(x.second));
        m_pxType->GetBlueprints().Insert(H(szName), pxChallenge);
    }
    // Call it after the test has added its blueprints and statistics. The callback goes in after
    // Start(), so events raised by starting up are not recorded.
    void StartAll()
    {
        Add("Wave Challenge", {}, "");
        Start();
        S::SetPreEventCallback(&Record);
        Z::InitialiseWaveChallenges();
    }
    static int TotalXP() { return S::GetTotalStatisticAsInt(uZT_STAT_XP, 0); }

    GameNeighbours m_xGame;
    PlayNeighbours m_xPlay;
    NotSolo m_xNotSolo;
};

TEST_F(ZT_StatTrackerSurvivalTest, ServerDrawsAllowedChallengesAndTellsTheClients)
{
    // The second challenge names the first as disabled, which makes the draw predictable: a server
    // message carrying the hash of "Untimed" rules out "Timed" and leaves only "Untimed".
    Challenge("Timed", {{"#06940645", 30}, {"Target", 5}, {"XP", 40}});
    Challenge("Untimed", {{"#06940645", -1}, {"Target", 3}, {"DisabledChallenge", Unsigned{H("Timed")}}});
    StartAll();
    // Two bytes cannot hold the four-byte hash.
    OwnedMessage const xCut = Message(Z::kusBeginWaveChallenge, {1, 2});
    Z::ServerBeginWaveChallenge(&xCut); // refused
    EXPECT_FALSE(Z::IsWaveChallengeInProgress());
    // After "Untimed" only "Timed" is refused: within one pass of the
    // order "Untimed" is drawn.
    OwnedMessage const xAfterUntimed = Message(Z::kusBeginWaveChallenge, Word(H("Untimed")));
    Z::ServerBeginWaveChallenge(&xAfterUntimed);
    ASSERT_TRUE(Z::IsWaveChallengeInProgress());
    EXPECT_EQ(H("Untimed"), Z::GetWaveChallenge());
    EXPECT_FALSE(Z::IsWaveChallengeCompleted());
    ASSERT_FALSE(m_xGame.axSent.empty());
    EXPECT_EQ(Z::kusBeginWaveChallenge, m_xGame.axSent.back().usID);
    EXPECT_EQ(9u, m_xGame.axSent.back().uDestination);
    // Clients are told the drawn challenge by its hash, in the same form in which the server
    // received the previous one.
    EXPECT_EQ(Word(H("Untimed")), m_xGame.axSent.back().aucPayload);
    // A client takes the named challenge; -1 gives no timer and a limit of 0.
    ZT_Settings::s_bIsServer = false;
    OwnedMessage const xStart = Message(Z::kusBeginWaveChallenge, Word(H("Untimed")));
    Z::ClientBeginWaveChallenge(&xStart);
    EXPECT_TRUE(Z::IsWaveChallengeInProgress());
    // A reference to the live state, so the checks after the next start see the new values without
    // fetching it again.
    ZT_StatTracker_WaveChallenge const& rxChallenge = ZT_StatTracker_GetSurvivalState().m_xChallenge;
    EXPECT_FALSE(rxChallenge.m_bHasTimer);
    EXPECT_EQ(0.0f, rxChallenge.m_afTimer[1]);
    EXPECT_EQ(3u, rxChallenge.m_uTarget);
    OwnedMessage const xTimed = Message(Z::kusBeginWaveChallenge, Word(H("Timed")));
    // Started on top of the running "Untimed" without clearing it; timer and limit must be
    // replaced, not kept.
    Z::ClientBeginWaveChallenge(&xTimed);
    EXPECT_TRUE(rxChallenge.m_bHasTimer);
    EXPECT_EQ(30.0f, rxChallenge.m_afTimer[0]);
    Z::ClientClearWaveChallenge();
    EXPECT_FALSE(Z::IsWaveChallengeInProgress());
}

TEST_F(ZT_StatTrackerSurvivalTest, EveryDrawRefusedStartsNoChallenge)
{
    // Disables itself, so after "Only" there is no candidate left. The draw has to give up rather
    // than loop, and must send nothing.
    Challenge("Only", {{"DisabledChallenge", Unsigned{H("Only")}}});
    StartAll();
    OwnedMessage const xAfterOnly = Message(Z::kusBeginWaveChallenge, Word(H("Only")));
    Z::ServerBeginWaveChallenge(&xAfterOnly);
    EXPECT_FALSE(Z::IsWaveChallengeInProgress());
    EXPECT_TRUE(m_xGame.axSent.empty());
    // Hash 0 matches no earlier challenge, so nothing is disabled and the same single challenge
    // can be drawn.
    OwnedMessage const xFirst = Message(Z::kusBeginWaveChallenge, Word(0));
    Z::ServerBeginWaveChallenge(&xFirst);
    EXPECT_TRUE(Z::IsWaveChallengeInProgress());
}

TEST_F(ZT_StatTrackerSurvivalTest, ChallengeOutcomeByteIsABool)
{
    Challenge("Kills", {{"Target", 2}, {"XP", 40}});
    StartAll();
    ZT_Settings::s_bIsServer = false;
    struct Case
    {
        // {0} is one byte with the value 0 and means failed; 1 and 2 both mean completed. The last
        // case has no byte at all, and on a client that counts as completed.
        std::vector<unsigned char> aucPayload;
        bool bCompleted, bFailed;
        int iXP;
    } const axCases[] = {{{0}, false, true, 0}, {{1}, true, false, 40}, {{2}, true, false, 40}, {{}, true, false, 40}};
    for (Case const& x : axCases)
    {
        Z::Test_Reset();
        // Installed again after Test_Reset(), so recording does not depend on the callback
        // surviving the reset.
        S::SetPreEventCallback(&Record);
        s_axRaised.clear();
        // Taken anew in each round, as only the difference counts: 40 from the challenge's XP
        // parameter when completed, 0 when failed.
        int const iXP = TotalXP();
        OwnedMessage const xStart = Message(Z::kusBeginWaveChallenge, Word(H("Kills")));
        Z::ClientBeginWaveChallenge(&xStart);
        OwnedMessage const xEnd = Message(Z::kusEndWaveChallenge, x.aucPayload);
        Z::EndWaveChallenge(&xEnd);
        EXPECT_EQ(x.bCompleted, Z::IsWaveChallengeCompleted()) << x.aucPayload.size();
        EXPECT_EQ(x.bFailed, Z::IsWaveChallengeFailed());
        EXPECT_EQ(x.iXP, TotalXP() - iXP);
        // Event 53 goes with completion only; a failure raises none.
        EXPECT_EQ(x.bCompleted ? 1u : 0u, RaisedOf(53).size());
    }
}

TEST_F(ZT_StatTrackerSurvivalTest, ServerDecidesTheOutcomeOnceReady)
{
    Challenge("Kills", {{"Target", 2}, {"XP", 40}});
    StartAll();
    OwnedMessage const xStart = Message(Z::kusBeginWaveChallenge, Word(0));
    Z::ServerBeginWaveChallenge(&xStart);
    // Drops the begin message, so that an empty list afterwards proves the end call sent nothing.
    m_xGame.axSent.clear();
    OwnedMessage const xEnd = Message(Z::kusEndWaveChallenge, {});
    Z::EndWaveChallenge(&xEnd); // not ready: nothing
    EXPECT_TRUE(m_xGame.axSent.empty());
    EXPECT_FALSE(Z::IsWaveChallengeFailed());
}

TEST_F(ZT_StatTrackerSurvivalTest, SurvivalBonusesNeedTwoPlayers)
{
    Tolva_Blueprint* pxBonus = new Tolva_Blueprint();
    pxBonus->SetHashIDs(Z::kuSurvivalBonusBlueprint, 0);
    // The three bonuses are all worth 10, so an XP gain divided by 10 is the number of bonuses
    // earned.
    for (unsigned int uName : {0xAF6D7075u, 0x9A2D95D0u, 0x1C88CAA7u})
    {
        Tolva_Value x;
        x.SetValue(10);
        pxBonus->AddParameter(uName, x);
    }
    m_pxType->GetBlueprints().Insert(Z::kuSurvivalBonusBlueprint, pxBonus);
    StartAll();
    // One lobby player: no incapacitation or damage bonuses.
    m_xPlay.axBlocks.assign(1, std::vector<unsigned char>(336, 0));
    int const iXP = TotalXP();
    Z::ApplySurvivalBonus();
    EXPECT_EQ(iXP, TotalXP());
    // The bytes are added as ints and cannot wrap, so a sum of 0 means both are 0.
    EXPECT_EQ(0, m_xPlay.axBlocks[0][204] + m_xPlay.axBlocks[0][264]);
    // Two: survival's rules have command posts, so the local one (no flags)
    // earns the not-incapacitated bonus of that kind and the no-damage
    // bonus; the other took damage.
    m_xPlay.axBlocks.assign(2, std::vector<unsigned char>(336, 0));
    m_xPlay.axBlocks[1][328] = 4;
    Z::ApplySurvivalBonus();
    // Only the local player's two bonuses become XP here: 10 + 10. The other player's 10 is
    // written to that player's block alone.
    EXPECT_EQ(iXP + 20, TotalXP());
    EXPECT_EQ(0, m_xPlay.axBlocks[0][204]);
    EXPECT_EQ(10, m_xPlay.axBlocks[0][234]);
    EXPECT_EQ(10, m_xPlay.axBlocks[0][264]);
    EXPECT_EQ(10, m_xPlay.axBlocks[1][234]);
    EXPECT_EQ(0, m_xPlay.axBlocks[1][264]);
    // One event for each bonus the local player earned; the bag of the later one has 2 under
    // attribute 129.
    ASSERT_EQ(2u, RaisedOf(47).size());
    EXPECT_EQ(2, Attribute(RaisedOf(47).back().xBag, 129));
}

TEST_F(ZT_StatTrackerSurvivalTest, RangeTotals)
{
    for (char const* szName : {"SHOOTING_RANGE_CURRENT_SCORE", "SHOOTING_RANGE_CURRENT_TARGETS_HIT",
                               "SHOOTING_RANGE_CURRENT_ATTACKS_MISSED"})
        Stat(szName, {{"Event", 150}, {"TrackingType.Current", 0}});
    // The best score is recorded per value of attribute 130, and beating it raises event 135.
    Stat("SHOOTING_RANGE_BEST_SCORE", {{"Event", 135}, {"TrackingType.Total", 0}, {"RecordPerAttribute", 130}});
    StartAll();
    Z::SetShootingRangeType(0);
    auto Current = [](char const* szName, int i) {
        Tolva_Value x;
        x.SetValue(i);
        S::SetStatistic(H(szName), x, ESTATTRACKING_VALUETYPE_CURRENT);
    };
    // No hits and no misses: the score times the multiplier (1 here).
    Current("SHOOTING_RANGE_CURRENT_SCORE", 120);
    // With no attempts there is no miss ratio to work out, and the score must come through
    // unchanged. It is also the first best score, hence one event.
    EXPECT_EQ(120, Z::UpdateShootingRangeTotalStats());
    EXPECT_EQ(1u, RaisedOf(135).size());
    // Equal to the best: no events, the equal action.
    s_axRaised.clear();
    m_xGame.auActions.clear();
    EXPECT_EQ(120, Z::UpdateShootingRangeTotalStats());
    EXPECT_TRUE(s_axRaised.empty());
    // at() throws if no action was triggered, which fails the test instead of reading past an
    // empty vector.
    EXPECT_EQ(0xFC374954u, m_xGame.auActions.at(0));
    // One miss in four attempts takes a quarter off (rounded up).
    Current("SHOOTING_RANGE_CURRENT_TARGETS_HIT", 3);
    Current("SHOOTING_RANGE_CURRENT_ATTACKS_MISSED", 1);
    m_xGame.auActions.clear();
    // 3 hits and 1 miss are 4 attempts, so 120 * 1/4 = 30 comes off and 90 remains. The neighbour
    // is given the penalty as a negative number, and the action differs because 90 is below the
    // best of 120.
    EXPECT_EQ(90, Z::UpdateShootingRangeTotalStats());
    EXPECT_FLOAT_EQ(-30.0f, m_xPlay.fMissPenalty);
    EXPECT_EQ(0x3348F0FBu, m_xGame.auActions.at(0));
    // Practice and other machines' players score nothing.
    s_axRaised.clear();
    ZT_StatTracker_RangeScore const xHit = {0, 12.0f, 50, 1, 0};
    // Player info 8 is not the local one, so the hit is ignored; the same hit for 7 raises one
    // event with its 50 points.
    Z::ApplyShootingRangeScore(xHit, 8);
    EXPECT_TRUE(s_axRaised.empty());
    Z::ApplyShootingRangeScore(xHit, 7);
    EXPECT_EQ(1u, RaisedOf(130).size());
    EXPECT_EQ(50, RaisedOf(130)[0].iValue);
}

TEST_F(ZT_StatTrackerSurvivalTest, MissionEndAndExitEvents)
{
    StartAll();
    // A lowest difficulty of 2 gives three events, with attribute 41 running 0, 1, 2; a lowest of
    // 0 gives one. The finish is thus credited for the easier difficulties as well.
    m_xPlay.iLowest = 2;
    Z::TriggerMissionEndEvent();
    std::vector<Raised> const axEnd = RaisedOf(101);
    ASSERT_EQ(3u, axEnd.size());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(i, Attribute(axEnd[i].xBag, 41));
    m_xPlay.iLowest = 0;
    s_axRaised.clear();
    Z::TriggerMissionEndEvent();
    EXPECT_EQ(1u, RaisedOf(101).size());
    s_axRaised.clear();
    Z::UpdateStatsAtExitFromPlay(true);
    ASSERT_EQ(1u, RaisedOf(22).size());
    // Event and attribute numbers are separate: 44 is an attribute of event 22 here and an event
    // of its own below.
    EXPECT_EQ(1, Attribute(RaisedOf(22)[0].xBag, 44));
    ASSERT_EQ(1u, RaisedOf(51).size());
    EXPECT_EQ(0, RaisedOf(51)[0].iValue);
    EXPECT_EQ(1u, RaisedOf(146).size());
    EXPECT_EQ(1u, RaisedOf(44).size());
}

TEST_F(ZT_StatTrackerSurvivalTest, EndGameRecordsRoundTripAndRefuseCutBytes)
{
    Z::LobbySurvivalStatData xSurvival;
    xSurvival.m_ucAccuracy = 81;
    xSurvival.m_usHeadShots = 513;
    xSurvival.m_uSurvivalXP = 70000;
    xSurvival.m_fLongestShot = 212.5f;
    xSurvival.m_uPlayerGuid = 0xA1B2C3D4u;
    unsigned char aucSurvival[Z::kuSurvivalStatBytes];
    Z::PackSurvivalStatData(xSurvival, aucSurvival);
    EXPECT_EQ(81, aucSurvival[0]);
    // 513 is 0x0201, so with the low byte first its high byte, 2, is at offset 7. The guid's low
    // byte, 0xD4, is likewise at 24, which puts its last byte at 27. These fixed offsets catch a
    // layout change that a round trip alone would miss.
    EXPECT_EQ(2, aucSurvival[7]);
    EXPECT_EQ(0xD4, aucSurvival[24]);
    Z::LobbySurvivalStatData xRead;
    ASSERT_TRUE(Z::UnpackSurvivalStatData(aucSurvival, sizeof aucSurvival, xRead));
    EXPECT_EQ(513, xRead.m_usHeadShots);
    EXPECT_EQ(70000u, xRead.m_uSurvivalXP);
    EXPECT_FLOAT_EQ(212.5f, xRead.m_fLongestShot);
    EXPECT_EQ(0xA1B2C3D4u, xRead.m_uPlayerGuid);
    Z::LobbySurvivalStatData xUntouched;
    // One byte short, as the guid ends at offset 27 and the record needs 28. A refused read must
    // leave the output as it was, so the guid is still 0.
    EXPECT_FALSE(Z::UnpackSurvivalStatData(aucSurvival, 27, xUntouched));
    EXPECT_EQ(0u, xUntouched.m_uPlayerGuid);
    Z::LobbyCampaignStatData xCampaign;
    xCampaign.m_usRank = 300;
    xCampaign.m_uPlayerGuid = 5;
    unsigned char aucCampaign[Z::kuCampaignStatBytes];
    Z::PackCampaignStatData(xCampaign, aucCampaign);
    Z::LobbyCampaignStatData xCampaignRead;
    ASSERT_TRUE(Z::UnpackCampaignStatData(aucCampaign, sizeof aucCampaign, xCampaignRead));
    EXPECT_EQ(300, xCampaignRead.m_usRank);
    EXPECT_FALSE(Z::UnpackCampaignStatData(nullptr, 24, xCampaignRead));
    // Without a campaign summary only the guid is filled.
    Z::FillEndGameCampaignData(xCampaign);
    // xCampaign still had rank 300 and guid 5 from above. The fill must overwrite the guid and
    // clear the old rank, not just leave it standing.
    EXPECT_EQ(999u, xCampaign.m_uPlayerGuid);
    EXPECT_EQ(0, xCampaign.m_usRank);
}
} // namespace zt_stattracker_survival_test
