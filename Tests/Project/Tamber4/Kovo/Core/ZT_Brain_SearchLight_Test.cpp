/*
 * Runs a search light brain against a fake owner and a fake world. The brain asks the installed
 * neighbours object for tuning, operator, targets and step time and reports back through it, so a
 * test sets fields on the fake, calls the brain, then reads the brain's getters and what the fake
 * recorded. The installed pointer is shared state: it is set before the brain initialises and
 * cleared after the test. Tests of knowledge updates also start and stop Kovo_System around brains
 * of their own, and the record tests edit saved bytes by hand.
 */
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_SearchLight.h"

#include "Project/Kovo/Core/Kovo_Scheduler.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace zt_brain_searchlight_test
{
typedef ZT_Brain_SearchLight Light;
typedef ZT_SearchLightBrain_Neighbours::Target Target;
using Bytes = std::vector<unsigned char>;

// The two guids differ so that a reaction addressed to the light itself cannot pass for one
// addressed to the operator.
constexpr unsigned int kuLight = 7300;
constexpr unsigned int kuOperator = 7301;

struct FakeLightOwner final : Kovo_Brain_OwnerInterface
{
    // The light stands at the origin, so a threat position in these tests is also its offset from
    // the light.
    Tolva_Vector_3 xPosition{0.0f, 0.0f, 0.0f};
    void GetPosition(Tolva_Vector_3& rxPosition, unsigned int) const override { rxPosition = xPosition; }
    unsigned int GetOwnerGuid() const override { return kuLight; }
};

// The light's world: its tuning, operator, turn rate, targets and what the
// brain sends.
struct FakeWorld : ZT_SearchLightBrain_Neighbours
{
    struct Sent
    {
        unsigned int uActor;
        unsigned int uReaction;
        unsigned int uWord;
    };
    // The angles are full fields of 140 and 80 degrees, turned into radians by pi/180, and the
    // third value is a plain distance. The brain keeps half of each angle and the square of the
    // distance.
    Tuning xTuning{140.0f * 0.017453293f, 80.0f * 0.017453293f, 20.0f, 5.0f};
    unsigned int uOperator = kuOperator;
    bool bOperatorExists = true;
    float fTurnRate = 1.0f;
    float fStep = 0.1f;
    // This position, the sound's and those used for targets all differ, so the position the brain
    // returns shows which source it came from.
    Tolva_Vector_3 xOperatorBest{9.0f, 9.0f, 9.0f};
    bool bRecentSound = false;
    Tolva_Vector_3 xSound{3.0f, 0.0f, 3.0f};
    std::vector<Target> axTargets;
    unsigned int uFinished = 0;
    std::vector<int> aiEvents;
    std::vector<Sent> axSent;

    bool GetTuning(Tuning& rxOut) const override
    {
        rxOut = xTuning;
        return true;
    }
    unsigned int GetOperatorGuid(unsigned int) const override { return uOperator; }
    float GetTurnRate(unsigned int) const override { return fTurnRate; }
    float GetGameTimeStep() const override { return fStep; }
    // Both the flag and the guid must match, so a brain that asks about a wrong guid gets the same
    // answer as when the operator is gone.
    bool OperatorExists(unsigned int uGuid) const override { return bOperatorExists && uGuid == kuOperator; }
    Tolva_Vector_3 GetOperatorBestThreatPosition(unsigned int) const override { return xOperatorBest; }
    // The position is written even when the answer is false, so only the return value tells
    // whether there was a sound.
    bool GetOperatorRecentSound(unsigned int, Tolva_Vector_3& rxOut) const override
    {
        rxOut = xSound;
        return bRecentSound;
    }
    // Targets are appended and the list is not cleared first, so whatever the caller already holds
    // in it stays in front.
    void GetTargets(unsigned int uLight, std::vector<Target>& rxOut) const override
    {
        EXPECT_EQ(uLight, kuLight);
        rxOut.insert(rxOut.end(), axTargets.begin(), axTargets.end());
    }
    // The vision answers from the same targets: a sighting, awareness,
    // sight (bCouldSee) and the timer type.
    bool AskVision(unsigned int uLight, unsigned int uTarget, VisionQuestion eQuestion, float, unsigned int uTimerType) const override
    {
        EXPECT_EQ(uLight, kuLight);
        for (Target const& rxTarget : axTargets)
        {
            // Guid 999 stands for any target: it skips this filter, and the first target that
            // satisfies the question answers it.
            if (uTarget != 999 && rxTarget.uGuid != uTarget)
                continue;
            // Awareness and sight count only together with a sighting, so bEverAware alone answers
            // no. A question that is none of the three named ones falls to the last branch and
            // compares the timer type, where an iTimer of -1 matches none of the types 0 to 3 used
            // here.
            bool const bYes = eQuestion == VisionQuestion::Sighting   ? rxTarget.bSighting
                              : eQuestion == VisionQuestion::WasAware ? rxTarget.bSighting && rxTarget.bEverAware
                              : eQuestion == VisionQuestion::CouldSee ? rxTarget.bSighting && CouldSee(rxTarget.uGuid)
                                                                      : rxTarget.iTimer == static_cast<int>(uTimerType);
            if (bYes)
                return true;
        }
        return false;
    }
    bool CouldSee(unsigned int uGuid) const { return std::find(auCouldSee.begin(), auCouldSee.end(), uGuid) != auCouldSee.end(); }
    std::vector<unsigned int> auCouldSee;
    // Calls are counted rather than flagged, so a test can tell one finish from a repeated one.
    void FinishInvestigation(unsigned int uLight) override
    {
        EXPECT_EQ(uLight, kuLight);
        ++uFinished;
    }
    void SendDesignerEvent(unsigned int, int iEvent) override { aiEvents.push_back(iEvent); }
    void SendReaction(unsigned int uLight, unsigned int uActor, unsigned int uReaction, unsigned int uWord) override
    {
        EXPECT_EQ(uLight, kuLight);
        axSent.push_back({uActor, uReaction, uWord});
    }
};

// Only the guid, the actor flag and the position are set. Tests switch on a sighting, timer or
// validation state themselves, so each one names the single reason it is about.
Target ActorTarget(Tolva_Vector_3 const& rxAt)
{
    Target xTarget;
    xTarget.uGuid = 5515;
    xTarget.bActor = true;
    xTarget.xPosition = rxAt;
    return xTarget;
}

class ZT_Brain_SearchLightTest : public ::testing::Test
{
protected:
    // The brain is a member and already constructed when this runs, so the world can still be
    // installed ahead of Initialise, where the tuning has to be available. The console is brought
    // up and its store cleared first, so that no value from an earlier test carries over.
    void SetUp() override
    {
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_CommandConsole_TestSupport::ClearStore();
        ZT_SearchLightBrain_Neighbours::Install(&m_xWorld);
        m_xBrain.Initialise();
    }
    // The world is a member of the fixture, so its pointer is withdrawn here before the fixture is
    // destroyed. The brain member is destroyed after this, with no neighbours installed.
    void TearDown() override
    {
        ZT_SearchLightBrain_Neighbours::Install(nullptr);
        Tolva_CommandConsole::Shutdown();
    }
    bool Send(unsigned short usID, Bytes const& raucPayload)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.uDataSize = static_cast<unsigned int>(raucPayload.size());
        // The message field is not const, hence the cast. An empty payload is sent as a null
        // pointer with size 0. The bytes are borrowed from the caller's vector, which outlives the
        // call.
        xMessage.pData = raucPayload.empty() ? nullptr : const_cast<unsigned char*>(raucPayload.data());
        return m_xBrain.HandleMessage(&xMessage);
    }
    // The reaction id fills the first four of eight bytes, in the machine's own byte order, and
    // the other four stay zero.
    static Bytes Reaction(unsigned int uReaction)
    {
        Bytes axOut(8, 0);
        std::memcpy(axOut.data(), &uReaction, 4);
        return axOut;
    }
    static Bytes Written(Light const& rxBrain)
    {
        Tolva_Chunk_Memory_Stream xOut(1024u);
        rxBrain.WriteToChunkStream(xOut);
        unsigned char const* puc = static_cast<unsigned char const*>(xOut.GetBuffer());
        // Only the bytes up to the write position belong to the record. Copying the whole 1024
        // byte buffer would add unused space and spoil the comparisons and the cuts counted from
        // the end.
        return Bytes(puc, puc + xOut.GetPosition());
    }
    // The stream is made anew for each read, so reading starts at the first byte every time.
    static bool ReadInto(Light& rxBrain, Bytes const& raucBytes)
    {
        Tolva_Chunk_Memory_Stream xIn(raucBytes.data(), static_cast<unsigned int>(raucBytes.size()));
        return rxBrain.ReadFromChunkStream(xIn);
    }

    // Declaration order matters here: members are destroyed in reverse, so the brain goes before
    // the owner it points to and before the world.
    FakeWorld m_xWorld;
    FakeLightOwner m_xOwner;
    Light m_xBrain{&m_xOwner};
};

TEST_F(ZT_Brain_SearchLightTest, TuningIsHalvedAndSquaredAndStaysZeroWithoutTheBlueprint)
{
    EXPECT_NEAR(m_xBrain.GetHalfHorizontalField(), 70.0f * 0.017453293f, 1e-5f);
    EXPECT_NEAR(m_xBrain.GetHalfVerticalField(), 40.0f * 0.017453293f, 1e-5f);
    // A near range of 20 is stored as 400, ready to be compared with squared distances.
    EXPECT_FLOAT_EQ(m_xBrain.GetNearRangeSqd(), 400.0f);
    EXPECT_FLOAT_EQ(m_xBrain.GetFifthValue(), 5.0f);
    // With no neighbours there is nobody to ask for tuning. Initialise must still complete and
    // create the knowledge system, leaving the range at zero.
    ZT_SearchLightBrain_Neighbours::Install(nullptr);
    Light xBare(&m_xOwner);
    xBare.Initialise();
    EXPECT_FLOAT_EQ(xBare.GetNearRangeSqd(), 0.0f) << "no tuning blueprint loaded";
    EXPECT_NE(xBare.GetKnowledgeSystem(), nullptr);
}

TEST_F(ZT_Brain_SearchLightTest, ReactionsStartTrackingCallTheOperatorAndOthersAreHandledDoingNothing)
{
    // Acquiring starts the tracking without a designer event. The event, 10032, comes only with
    // the acquired reaction that follows.
    EXPECT_TRUE(Send(Light::kusMsgTriggerAIReaction, Reaction(Light::kuReactionAcquiring)));
    EXPECT_TRUE(m_xBrain.IsTrackingPlayer());
    EXPECT_TRUE(m_xWorld.aiEvents.empty());
    EXPECT_TRUE(Send(Light::kusMsgTriggerAIReaction, Reaction(Light::kuReactionAcquired)));
    EXPECT_EQ(m_xWorld.aiEvents, std::vector<int>{10032});
    EXPECT_FLOAT_EQ(m_xBrain.GetTrackingTimer(), 0.0f);
    EXPECT_TRUE(Send(Light::kusMsgTriggerAIReaction, Reaction(Light::kuReactionCallOperator)));
    ASSERT_EQ(m_xWorld.axSent.size(), 1u);
    EXPECT_EQ(m_xWorld.axSent[0].uActor, kuOperator);
    EXPECT_EQ(m_xWorld.axSent[0].uReaction, Light::kuReactionToOperator);
    EXPECT_EQ(m_xWorld.axSent[0].uWord, 0u);
    // An unknown id and a payload of two bytes, too short for an id, still count as handled. The
    // two counts below prove that neither one sent or raised anything.
    EXPECT_TRUE(Send(Light::kusMsgTriggerAIReaction, Reaction(0x12345678u)));
    EXPECT_TRUE(Send(Light::kusMsgTriggerAIReaction, Bytes{1, 2}));
    EXPECT_EQ(m_xWorld.axSent.size(), 1u);
    EXPECT_EQ(m_xWorld.aiEvents.size(), 1u);
}

TEST_F(ZT_Brain_SearchLightTest, TrackingEndsOnceWhenNothingKeepsItAndFinishesTheInvestigationOnce)
{
    struct Case
    {
        char const* szName;
        bool bSighting;
        int iTimer;
        int iValidation;
        bool bKeeps;
    };
    // Tracking is kept by a sighting, by timer 1 or 3, or by validation state 4. Timers 0 and 2
    // and validation state 3 do not keep it, so the near misses are listed beside the real
    // reasons.
    Case const axCases[] = {{"a sighting", true, -1, 0, true},        {"acquiring", false, 1, 0, true},
                            {"propagating", false, 3, 0, true},       {"combat validation", false, -1, 4, true},
                            {"reacquiring only", false, 2, 0, false}, {"rousing only", false, 0, 3, false},
                            {"nothing", false, -1, 0, false}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xWorld.uFinished = 0;
        // An earlier row may have ended the tracking, so each row starts it again. Without this
        // the later rows would pass with nothing to end.
        Send(Light::kusMsgTriggerAIReaction, Reaction(Light::kuReactionAcquiring));
        Target xTarget = ActorTarget(Tolva_Vector_3(1.0f, 0.0f, 1.0f));
        xTarget.bSighting = rxCase.bSighting;
        xTarget.iTimer = rxCase.iTimer;
        xTarget.iValidationState = rxCase.iValidation;
        m_xWorld.axTargets = {xTarget};
        m_xBrain.UpdateTestHasLostSightOfPlayer();
        EXPECT_EQ(m_xBrain.IsTrackingPlayer(), rxCase.bKeeps);
        if (rxCase.bKeeps)
            continue;
        // The lost sight timer reads 5, the same as the fifth tuning value, and the second call
        // below must neither restart it nor count it down.
        EXPECT_FLOAT_EQ(m_xBrain.GetLostSightTimer(), 5.0f);
        EXPECT_EQ(m_xWorld.uFinished, 1u);
        m_xBrain.UpdateTestHasLostSightOfPlayer();
        EXPECT_EQ(m_xWorld.uFinished, 1u) << "further frames without tracking do nothing";
        EXPECT_FLOAT_EQ(m_xBrain.GetLostSightTimer(), 5.0f);
    }
}

TEST_F(ZT_Brain_SearchLightTest, TheBeamTurnsAtMostTheTurnRateAndArrivesWhenTheStepReaches)
{
    // From +z (10 m) towards +x (20 m): 90 degrees at 1 rad/s, 0.1 s a frame.
    m_xBrain.SetCurrentSearchPosition(Tolva_Vector_3(0.0f, 0.0f, 10.0f));
    m_xWorld.fStep = 0.1f;
    EXPECT_FALSE(m_xBrain.SetCurrentSearchPosition(Tolva_Vector_3(20.0f, 0.0f, 0.0f)));
    Tolva_Vector_3 const xAfter = m_xBrain.GetCurrentSearchPosition();
    // With x as the first argument the angle runs from +z towards +x, so it equals the angle
    // turned so far.
    float const fAngle = std::atan2(xAfter.x, xAfter.z);
    EXPECT_NEAR(fAngle, 0.1f, 1e-4f);
    // The length is blended by the share of the turn made: 0.1 of 1.5708 radians is about 6.4
    // percent, so 10 m grows to about 10.64 m on the way to 20 m.
    EXPECT_NEAR(xAfter.Magnitude(), 10.0f + 10.0f * (0.1f / 1.5707963f), 1e-3f);
    EXPECT_NEAR(xAfter.y, 0.0f, 1e-5f);
    // Two seconds at 1 rad/s allow 2 radians, more than the 1.47 still to go, so the beam lands
    // exactly on the goal and the call returns true.
    m_xWorld.fStep = 2.0f;
    EXPECT_TRUE(m_xBrain.SetCurrentSearchPosition(Tolva_Vector_3(20.0f, 0.0f, 0.0f)));
    EXPECT_FLOAT_EQ(m_xBrain.GetCurrentSearchPosition().x, 20.0f);
    // Equal lengths keep the length exactly.
    m_xWorld.fStep = 0.5f;
    // This is another quarter turn, of which half a second covers only 0.5 radians, so the call
    // returns false.
    EXPECT_FALSE(m_xBrain.SetCurrentSearchPosition(Tolva_Vector_3(0.0f, 0.0f, -20.0f)));
    EXPECT_NEAR(m_xBrain.GetCurrentSearchPosition().Magnitude(), 20.0f, 1e-4f);
}

TEST_F(ZT_Brain_SearchLightTest, TheBestThreatComesFromTimersAwarenessTheLKPOrARecentSound)
{
    Tolva_Vector_3 const xActor(4.0f, 0.0f, 4.0f);
    struct Case
    {
        char const* szName;
        int iTimer;
        bool bSighting;
        bool bEverAware;
        int iValidation;
        float fDetection;
        bool bSound;
        bool bFound;
        Tolva_Vector_3 xExpected;
    };
    Tolva_Vector_3 const xLKP(6.0f, 0.0f, 6.0f);
    // The order of the sources shows in the rows. Timers 1 and 2 give the actor's own position,
    // timer 3 or past awareness gives the operator's, and a sighting without awareness or
    // validation state 4 gives the LKP. The last row has a detection time of 2 but no other
    // reason, so a detection time alone finds no threat.
    Case const axCases[] = {
        {"acquiring: the actor", 1, false, false, 0, 0.0f, false, true, xActor},
        {"reacquiring: the actor", 2, false, false, 0, 0.0f, false, true, xActor},
        {"propagating: the operator's", 3, false, false, 0, 0.0f, false, true, Tolva_Vector_3(9.0f, 9.0f, 9.0f)},
        {"ever aware: the operator's", -1, true, true, 0, 0.0f, false, true, Tolva_Vector_3(9.0f, 9.0f, 9.0f)},
        {"sighted: the LKP", -1, true, false, 0, 2.0f, false, true, xLKP},
        {"combat: the LKP", -1, false, false, 4, 2.0f, false, true, xLKP},
        {"rousing, a recent sound", 0, false, false, 0, 0.0f, true, true, Tolva_Vector_3(3.0f, 0.0f, 3.0f)},
        {"nothing", -1, false, false, 0, 2.0f, false, false, Tolva_Vector_3()},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Target xTarget = ActorTarget(xActor);
        xTarget.iTimer = rxCase.iTimer;
        xTarget.bSighting = rxCase.bSighting;
        xTarget.bEverAware = rxCase.bEverAware;
        xTarget.iValidationState = rxCase.iValidation;
        xTarget.fLastDetectionTime = rxCase.fDetection;
        xTarget.xLKP = xLKP;
        // The decoy comes first in the list and carries timer 1, which would win in every row if
        // targets that are not actors were considered. Its position, 50 m along x, is expected
        // nowhere.
        Target xNotActor = xTarget;
        xNotActor.bActor = false;
        xNotActor.iTimer = 1;
        xNotActor.xPosition = Tolva_Vector_3(50.0f, 0.0f, 0.0f);
        m_xWorld.axTargets = {xNotActor, xTarget};
        m_xWorld.bRecentSound = rxCase.bSound;
        Tolva_Vector_3 xOut;
        ASSERT_EQ(m_xBrain.DetermineBestThreatPosition(xOut), rxCase.bFound);
        // The position is compared only when a threat was found, since a false result promises
        // nothing about it.
        if (rxCase.bFound)
            EXPECT_NEAR((xOut - rxCase.xExpected).Magnitude(), 0.0f, 1e-5f);
    }
    // The targets of the last row are still in place and a sound is on offer, yet a missing
    // operator is enough to give no position.
    m_xWorld.bOperatorExists = false;
    m_xWorld.bRecentSound = true;
    Tolva_Vector_3 xOut;
    EXPECT_FALSE(m_xBrain.DetermineBestThreatPosition(xOut)) << "no operator, no threat";
}

TEST_F(ZT_Brain_SearchLightTest, ThePlayerIsOutOfRangeOnlyNearAndOutsideTheField)
{
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xThreat;
        bool bOut;
    };
    // Near means within 20 m, and the half fields are 70 and 40 degrees. At 10 m, 80 degrees aside
    // exceeds 70 and 60 degrees up (atan of 8.66 / 5, with negative y as up) exceeds 40, so both
    // are out. At 30 m behind, 900 exceeds the squared range of 400, so the angle no longer
    // matters.
    Case const axCases[] = {{"ahead, near", Tolva_Vector_3(0.0f, 0.0f, 10.0f), false},
                            {"behind, near", Tolva_Vector_3(0.0f, 0.0f, -10.0f), true},
                            {"80 degrees aside, near", Tolva_Vector_3(10.0f * std::sin(1.396f), 0.0f, 10.0f * std::cos(1.396f)), true},
                            {"60 degrees up, near", Tolva_Vector_3(0.0f, -8.66f, 5.0f), true},
                            {"behind, beyond the near range", Tolva_Vector_3(0.0f, 0.0f, -30.0f), false}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xWorld.axTargets = {ActorTarget(rxCase.xThreat)};
        // Timer 1 makes the target's own position the best threat, so the row's position is the
        // one tested.
        m_xWorld.axTargets[0].iTimer = 1;
        EXPECT_EQ(m_xBrain.IsPlayerOutOfRange(), rxCase.bOut);
    }
    m_xWorld.axTargets.clear();
    EXPECT_FALSE(m_xBrain.IsPlayerOutOfRange()) << "no threat";
    m_xWorld.axTargets = {ActorTarget(Tolva_Vector_3(0.0f, 0.0f, 5.0f))};
    m_xWorld.axTargets[0].bSighting = true;
    // A sighting alone counts as combat. Guid 999 asks about any target, 5515 about the one
    // present and 5516 about one that is not there.
    EXPECT_TRUE(m_xBrain.IsInCombat(999));
    EXPECT_TRUE(m_xBrain.IsInCombat(5515));
    EXPECT_FALSE(m_xBrain.IsInCombat(5516));
}

TEST_F(ZT_Brain_SearchLightTest, APausedLightKeepsItsKnowledgeUpdate)
{
    // The inner block destroys this brain before Kovo_System shuts down, since its knowledge
    // callback depends on the scheduler owned there.
    Kovo_System::Initialise();
    {
        Light xBrain(&m_xOwner);
        xBrain.Initialise();
        xBrain.OnActivate();
        ASSERT_TRUE(xBrain.HasKnowledgeCallback());
        xBrain.OnPause();
        EXPECT_TRUE(xBrain.IsPaused());
        EXPECT_TRUE(xBrain.HasKnowledgeCallback());
        // One step of 0.6 seconds must be long enough for at least one knowledge update. The check
        // allows more, so it does not fix the interval.
        Kovo_System::GetKnowledgeUpdateScheduler()->Update(0.6f, false);
        EXPECT_GE(xBrain.GetNumKnowledgeUpdates(), 1u);
        xBrain.OnDeactivate();
        EXPECT_FALSE(xBrain.HasKnowledgeCallback());
    }
    Kovo_System::Shutdown();
}

TEST_F(ZT_Brain_SearchLightTest, RecordRoundTripsReadsVersionZeroAndRefusesNewerOnes)
{
    m_xBrain.SetSearchNodeGuid(8123);
    m_xBrain.SetCurrentSearchPosition(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    Bytes const axRecord = Written(m_xBrain);
    Light xAgain(&m_xOwner);
    ASSERT_TRUE(ReadInto(xAgain, axRecord));
    EXPECT_EQ(xAgain.GetSearchNodeGuid(), 8123u);
    EXPECT_FLOAT_EQ(xAgain.GetCurrentSearchPosition().z, 3.0f);
    EXPECT_EQ(Written(xAgain), axRecord);

    // The last 13 bytes are the search position, three floats of 4 bytes, and the single pause
    // byte. Version 0 has neither, so they are cut off and the version in the first byte is
    // lowered to match.
    Bytes axVersion0(axRecord.begin(), axRecord.end() - 13);
    axVersion0[0] = 0;
    Light xOld(&m_xOwner);
    ASSERT_TRUE(ReadInto(xOld, axVersion0));
    EXPECT_EQ(xOld.GetSearchNodeGuid(), 8123u);
    EXPECT_FLOAT_EQ(xOld.GetCurrentSearchPosition().MagnitudeSqd(), 0.0f);

    // Version 2 is the one being written, so 3 is the first that must be refused.
    Bytes axNewer = axRecord;
    axNewer[0] = 3;
    Light xKept(&m_xOwner);
    EXPECT_FALSE(ReadInto(xKept, axNewer));
    // Cutting 4 bytes removes the pause and part of the position but leaves the node guid whole.
    // That the guid still reads 999 shows that a failed read keeps nothing of what it had already
    // read.
    EXPECT_FALSE(ReadInto(xKept, Bytes(axRecord.begin(), axRecord.end() - 4)));
    EXPECT_EQ(xKept.GetSearchNodeGuid(), 999u);
}

// The light's pause is its own: no owner message brings it back after a
// checkpoint, so its record does. A light paused when saved (an unmanned
// one, never mounted) comes back paused, active and learning, and its
// frame leaves its stack alone; one a mounted operator unpaused comes back
// sweeping; a record of version 1 leaves the brain's pause as it was.
TEST_F(ZT_Brain_SearchLightTest, ThePauseComesBackFromTheRecordAndTheResumedLightStillLearns)
{
    Kovo_System::Initialise();
    {
        Light xSaved(&m_xOwner);
        xSaved.Initialise();
        xSaved.OnActivate();
        xSaved.OnPause();
        Bytes const axPaused = Written(xSaved);
        xSaved.OnUnpause();
        Bytes const axSweeping = Written(xSaved);
        // If the two records were equal the pause would not be saved at all, and the checks below
        // would prove nothing.
        ASSERT_NE(axPaused, axSweeping);

        Light xLoaded(&m_xOwner);
        xLoaded.Initialise();
        ASSERT_TRUE(ReadInto(xLoaded, axPaused));
        EXPECT_TRUE(xLoaded.IsPaused());
        // Reading restores the pause but does not activate the brain. ResumeAfterLoad does that,
        // and it must not lift the pause.
        EXPECT_FALSE(xLoaded.IsActive());
        xLoaded.ResumeAfterLoad();
        EXPECT_TRUE(xLoaded.IsActive());
        EXPECT_TRUE(xLoaded.IsPaused());
        ASSERT_TRUE(xLoaded.HasKnowledgeCallback());
        Kovo_System::GetKnowledgeUpdateScheduler()->Update(0.6f, false);
        EXPECT_GE(xLoaded.GetNumKnowledgeUpdates(), 1u);
        // Writing the same bytes again shows that resuming and learning changed nothing that is
        // saved.
        EXPECT_EQ(Written(xLoaded), axPaused);

        // Read again over a paused brain, the sweeping record unpauses it.
        ASSERT_TRUE(ReadInto(xLoaded, axSweeping));
        EXPECT_FALSE(xLoaded.IsPaused());
        EXPECT_TRUE(xLoaded.HasKnowledgeCallback());

        // Version 1: the pause is the brain's own.
        Bytes axVersion1(axPaused.begin(), axPaused.end() - 1);
        axVersion1[0] = 1;
        Light xOld(&m_xOwner);
        xOld.Initialise();
        ASSERT_TRUE(ReadInto(xOld, axVersion1));
        EXPECT_FALSE(xOld.IsPaused());
        // The same record is read over an unpaused and then over a paused brain, so a read that
        // forced either state would fail one of the two.
        xOld.OnPause();
        ASSERT_TRUE(ReadInto(xOld, axVersion1));
        EXPECT_TRUE(xOld.IsPaused());
        // Cut before its pause, a version 2 record is refused.
        Light xCut(&m_xOwner);
        EXPECT_FALSE(ReadInto(xCut, Bytes(axPaused.begin(), axPaused.end() - 1)));
        EXPECT_FALSE(xCut.IsPaused());
        xLoaded.OnDeactivate();
    }
    Kovo_System::Shutdown();
}

// A light activated while already paused learns from its activation on.
TEST_F(ZT_Brain_SearchLightTest, ALightActivatedWhilePausedLearns)
{
    Kovo_System::Initialise();
    {
        Light xBrain(&m_xOwner);
        xBrain.Initialise();
        xBrain.OnPause();
        // Pausing registers nothing by itself. The callback appears with the activation, even
        // though the pause is still in force.
        EXPECT_FALSE(xBrain.HasKnowledgeCallback());
        xBrain.OnActivate();
        EXPECT_TRUE(xBrain.IsPaused());
        ASSERT_TRUE(xBrain.HasKnowledgeCallback());
        Kovo_System::GetKnowledgeUpdateScheduler()->Update(0.6f, false);
        EXPECT_GE(xBrain.GetNumKnowledgeUpdates(), 1u);
        xBrain.OnDeactivate();
    }
    Kovo_System::Shutdown();
}
} // namespace zt_brain_searchlight_test
