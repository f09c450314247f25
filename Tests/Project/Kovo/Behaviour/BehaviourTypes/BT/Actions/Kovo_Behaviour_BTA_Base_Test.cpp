/*
 * Runs the behaviour tree's action nodes one by one against a recording brain and owner, and
 * checks their activation, updates, stored records and saved state. Make builds a node from a
 * record and leaves it in m_pxNode, where Activate and State read it; the effects then show in the
 * brain's messages and variables or in the owner's fields. Hand-written streams stand for older
 * and newer versions, with WriteRecordStart and ReadRecord for records and WriteSavedStart and
 * ReloadFrom for saved nodes. The animation tests also depend on a global clock that they set
 * themselves before each activation.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Kovo/Gamescene/Kovo_GS2_AnimTemplateData_Handler.h"
#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate_System.h"
#include "Tests/Project/Kovo/Gamescene/Kovo_TestAnimTemplates.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Core/MetaElements/Tolva_MetaTag_Query.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tests/Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_TestActionBrain.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestExpressions.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard.h"
#include "Tolva/Independent/Core/Tolva_Any_Expression_Elements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace kovo_behaviour_bta_base_test
{
using namespace kovo_test_action_brain;

// The template clock and the one template the tests know (77, 3 s long).
inline float g_fTemplateClock = 0.0f;

// The info is filled in even for an unknown template; only the return value tells whether it
// counts. With a length of 3 s, a template started at clock 10 is over once the clock has passed
// 13.
bool FindTemplate(unsigned int uID, Tolva_MetaTag_Query const&, Kovo_Brain::AnimTemplateInfo& rxInfo)
{
    rxInfo.m_fDuration = 3.0f;
    rxInfo.m_bOffsetDefined = false;
    return uID == 77u;
}

// A plain function, because the brain takes its clock as a function pointer beside FindTemplate.
float TemplateClock()
{
    return g_fTemplateClock;
}

// Adds to the action fixture a clean storage system for each test and short texts that sum up a
// node's state, so one comparison covers the answer, the finish and the failure.
class Kovo_Behaviour_BTA_BaseTest : public ActionFixture
{
protected:
    void SetUp() override
    {
        ActionFixture::SetUp();
        // The storage system is reached through static calls, so its contents would otherwise pass
        // from one test to the next.
        Kovo_Brain_StorageSystem::Test_Reset();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse, with the base fixture last. The brain's reset is needed as well
        // because the template source is set through a static call and would outlast the test that
        // set it.
        Kovo_Brain_StorageSystem::DiscardQueuedMessages();
        Kovo_Brain_StorageSystem::Test_Reset();
        Kovo_Brain::Test_Reset();
        ActionFixture::TearDown();
    }
    // Activation's answer, then "running", "ok" or "failed".
    std::string Activate()
    {
        // The two parts are independent: a node can refuse and stay unfinished ("false running"),
        // refuse and fail ("false failed"), or refuse and still end well ("false ok"). The tests
        // below meet all three.
        bool const bActivated = m_pxNode->Activate();
        return std::string(bActivated ? "true " : "false ") + State();
    }
    // Reads variable 10 of blackboard 5. It must already hold a float, since the pointer is used
    // without a check.
    float BoardFloat() { return *m_xBrain.m_xVars[std::make_pair(5u, 10u)].GetValuePointer<float>(); }
    std::string State() const
    {
        // The finish is asked first, so a failure shows only on a node that has finished.
        return !m_pxNode->IsFinished() ? "running" : m_pxNode->HasFailed() ? "failed" : "ok";
    }
};

TEST_F(Kovo_Behaviour_BTA_BaseTest, EveryActionIsBuiltAndAnswersItsCanRun)
{
    struct Case
    {
        unsigned int m_uType;
        Kovo_Behaviour::CanRunResult m_eCanRun;
    };
    // The three types that answer CANRUN_PASS, 116, 119 and 120, are the debug outputs; a new
    // action type needs its own row here to be covered.
    Case const axCases[] = {{103, Kovo_Behaviour::CANRUN_RUNNABLE}, {120, Kovo_Behaviour::CANRUN_PASS},
                            {119, Kovo_Behaviour::CANRUN_PASS},     {116, Kovo_Behaviour::CANRUN_PASS},
                            {115, Kovo_Behaviour::CANRUN_RUNNABLE}, {114, Kovo_Behaviour::CANRUN_RUNNABLE},
                            {108, Kovo_Behaviour::CANRUN_RUNNABLE}, {113, Kovo_Behaviour::CANRUN_RUNNABLE},
                            {122, Kovo_Behaviour::CANRUN_RUNNABLE}, {110, Kovo_Behaviour::CANRUN_RUNNABLE},
                            {121, Kovo_Behaviour::CANRUN_RUNNABLE}, {123, Kovo_Behaviour::CANRUN_RUNNABLE},
                            {104, Kovo_Behaviour::CANRUN_RUNNABLE}, {112, Kovo_Behaviour::CANRUN_RUNNABLE},
                            {118, Kovo_Behaviour::CANRUN_RUNNABLE}, {106, Kovo_Behaviour::CANRUN_RUNNABLE},
                            {101, Kovo_Behaviour::CANRUN_RUNNABLE}, {102, Kovo_Behaviour::CANRUN_RUNNABLE},
                            {105, Kovo_Behaviour::CANRUN_RUNNABLE}, {107, Kovo_Behaviour::CANRUN_RUNNABLE},
                            {117, Kovo_Behaviour::CANRUN_RUNNABLE}, {111, Kovo_Behaviour::CANRUN_RUNNABLE}};
    for (Case const& rxCase : axCases)
    {
        // No record is given, so each node must cope with being built, asked and saved without
        // one.
        Kovo_Behaviour* pxNode = Make(rxCase.m_uType, nullptr);
        ASSERT_NE(nullptr, pxNode);
        EXPECT_EQ(rxCase.m_eCanRun, pxNode->CanRun()) << rxCase.m_uType;
        // The type test climbs the class chain: an action answers to 99, to 100 and to its own
        // number, but not to 800.
        EXPECT_TRUE(pxNode->IsBaseOrDerivativeOf(100)) << rxCase.m_uType;
        EXPECT_TRUE(pxNode->IsBaseOrDerivativeOf(99)) << rxCase.m_uType;
        EXPECT_TRUE(pxNode->IsBaseOrDerivativeOf(rxCase.m_uType));
        EXPECT_FALSE(pxNode->IsBaseOrDerivativeOf(800)) << rxCase.m_uType;
        // Every record kind is made by the factory and is an action record.
        std::unique_ptr<Kovo_BehaviourParams> xRecord(Kovo_BehaviourParams::Create(rxCase.m_uType, rxCase.m_uType));
        ASSERT_TRUE(xRecord) << rxCase.m_uType;
        EXPECT_TRUE(xRecord->IsBaseOrDerivativeOf(100));
        // The range 116 to 120 without 117 and 118 leaves 116, 119 and 120, the same three types
        // that pass in the table above.
        EXPECT_EQ(rxCase.m_uType >= 116 && rxCase.m_uType <= 120 && rxCase.m_uType != 118 && rxCase.m_uType != 117,
                  xRecord->IsDebugOnlyNode())
            << rxCase.m_uType;
        // Written and read back whole, and the saved node as well.
        EXPECT_TRUE(RoundTrip(*xRecord)) << rxCase.m_uType;
        EXPECT_NE(nullptr, Reload(*pxNode)) << rxCase.m_uType;
    }
}

TEST_F(Kovo_Behaviour_BTA_BaseTest, IdleAndDebugActions)
{
    Make(103, nullptr);
    EXPECT_EQ("true running", Activate());
    // Idle has no end of its own: even a step of 10 s leaves it running.
    m_pxNode->PerFrameUpdate(10.0f);
    EXPECT_EQ("running", State());

    Make(120, nullptr);
    EXPECT_EQ("true ok", Activate());
    // Activation has already finished the node, so the flag is cleared to show that the update
    // finishes it again by itself.
    m_pxNode->SetFinished(false);
    m_pxNode->PerFrameUpdate(0.1f);
    EXPECT_EQ("ok", State());

    // A fresh actor output finishes at once; a restored one with 2 s left
    // runs out its timer first.
    Make(119, nullptr);
    EXPECT_EQ("true ok", Activate());
    Tolva_Chunk_Memory_Stream xSaved(256u);
    // The remaining time is part of the saved node and not of the record, so it can only be
    // brought in through a saved stream.
    WriteSavedStart(xSaved, 1);
    xSaved << 2.0f;
    Kovo_Behaviour* pxRestored = ReloadFrom(119, xSaved);
    ASSERT_NE(nullptr, pxRestored);
    ASSERT_TRUE(pxRestored->Activate());
    EXPECT_FALSE(pxRestored->IsFinished());
    pxRestored->PerFrameUpdate(1.5f);
    EXPECT_FALSE(pxRestored->IsFinished());
    // 2.0 less 1.5 leaves 0.5, and this step brings it to exactly zero. These values have no
    // rounding in binary, so the check shows that reaching zero is enough to finish.
    pxRestored->PerFrameUpdate(0.5f);
    EXPECT_TRUE(pxRestored->IsFinished());

    // The log output keeps its record's text and saves it.
    Kovo_BehaviourParams_BTA_Dbg_OutputToLog xLog;
    xLog.m_xText = Tolva_String("patrol reached");
    auto* pxLog = Make<Kovo_Behaviour_BTA_Dbg_OutputToLog>(116, &xLog);
    EXPECT_EQ("true ok", Activate());
    auto* pxLogBack = static_cast<Kovo_Behaviour_BTA_Dbg_OutputToLog*>(Reload(*pxLog));
    ASSERT_NE(nullptr, pxLogBack);
    EXPECT_STREQ("patrol reached", pxLogBack->GetText().c_str());
}

TEST_F(Kovo_Behaviour_BTA_BaseTest, GamesceneExitsReachTheBrain)
{
    Kovo_BehaviourParams_BTA_ExitGamescene xExit;
    xExit.m_bKeepMomentum = true;
    Make(115, &xExit);
    // The node only asks the brain to leave, so it keeps running after the message has gone out.
    EXPECT_EQ("true running", Activate());
    ASSERT_EQ(1u, m_xBrain.m_axMessages.size());
    EXPECT_EQ(101, m_xBrain.m_axMessages[0].m_usMsgID);
    // The message's single byte carries the record's m_bKeepMomentum, 1 for true.
    EXPECT_EQ(std::vector<unsigned char>{1}, m_xBrain.m_axMessages[0].m_aucData);

    struct Case
    {
        unsigned int m_uLinkGuid;
        std::vector<unsigned short> m_ausSent;
    };
    // The default link (guid 999) asks for no link; any other goes first.
    Case const axCases[] = {{999u, {100}}, {5150u, {99, 100}}};
    for (Case const& rxCase : axCases)
    {
        // The list gathers messages over the whole test, so it is emptied for the counts and
        // indices below to start at zero.
        m_xBrain.m_axMessages.clear();
        Kovo_BehaviourParams_BTA_LeaveGS2Node xLeave;
        if (rxCase.m_uLinkGuid != 999u)
            xLeave.m_xLinkToTake = Literal(Tolva_Any_Type(Tolva_GuidAndUserData{rxCase.m_uLinkGuid, 81}));
        Make(114, &xLeave);
        EXPECT_EQ("true running", Activate());
        std::vector<unsigned short> ausSent;
        for (SeenMessage const& rxSeen : m_xBrain.m_axMessages)
            ausSent.push_back(rxSeen.m_usMsgID);
        // The order matters as well as the set: for guid 5150 message 99 with the link must come
        // before message 100.
        EXPECT_EQ(rxCase.m_ausSent, ausSent) << rxCase.m_uLinkGuid;
        if (ausSent.size() == 2)
        {
            unsigned int uLink = 0;
            ASSERT_EQ(4u, m_xBrain.m_axMessages[0].m_aucData.size());
            // Of the pair in the record only the guid travels: the four bytes give 5150 back, and
            // the 81 is not among them. Copying avoids reading an unsigned int through a byte
            // pointer.
            std::memcpy(&uLink, m_xBrain.m_axMessages[0].m_aucData.data(), 4);
            EXPECT_EQ(rxCase.m_uLinkGuid, uLink);
        }
    }
    // Records of another kind send nothing.
    m_xBrain.m_axMessages.clear();
    Kovo_BehaviourParams_BTA_Idle xIdle;
    // The nodes check the kind of record they are given. An idle record makes them refuse without
    // finishing or failing.
    Make(115, &xIdle);
    EXPECT_EQ("false running", Activate());
    Make(114, &xIdle);
    EXPECT_EQ("false running", Activate());
    EXPECT_TRUE(m_xBrain.m_axMessages.empty());
    // Without the message pool nothing can be made: refused, not retried.
    Tolva_Network::Shutdown();
    Make(115, &xExit);
    EXPECT_EQ("false running", Activate());
    // The network is started again so that whatever runs after this point, the fixture's teardown
    // first, finds it up.
    Tolva_Network::Initialise(false, true, &Drop, &Drop, 1, 1, 1, nullptr);
}

TEST_F(Kovo_Behaviour_BTA_BaseTest, PlayAnimWaitsForItsTemplate)
{
    // The source has to be set before activation, since the node asks the brain about template 77
    // from then on.
    Kovo_Brain::SetAnimTemplateSource(&FindTemplate, &TemplateClock);
    g_fTemplateClock = 10.0f;
    // A record stored with the wait flag false still waits.
    Tolva_Chunk_Memory_Stream xStored(256u);
    WriteRecordStart(xStored, 108, 2);
    // The layout of version 2 is the hash and then the flag. The stored false is read but
    // m_bWaitForCompletion comes out true.
    xStored << 77u << false;
    std::unique_ptr<Kovo_BehaviourParams> xRecord = ReadRecord(108, xStored);
    ASSERT_TRUE(xRecord);
    EXPECT_TRUE(static_cast<Kovo_BehaviourParams_BTA_PlayAnim const&>(*xRecord).m_bWaitForCompletion);
    EXPECT_FALSE(xRecord->GetUpdateOnFinish());

    auto* pxAnim = Make<Kovo_Behaviour_BTA_PlayAnim>(108, xRecord.get());
    EXPECT_EQ("true running", Activate());
    // An active animation pushes physics type 3 on the owner. Type 4 is what the owner goes back
    // to when nothing is pushed.
    EXPECT_EQ(3, m_xOwner.m_iPhysicsType);
    EXPECT_EQ(77u, m_xBrain.GetAnimTemplateData().m_uTemplateID);
    // No handler ever reports the template: it runs until the brain says
    // the template is over.
    pxAnim->ThreadedUpdate(0.1f);
    EXPECT_EQ("running", State());
    // Activation was at clock 10, so 3.5 s have passed against a length of 3 s.
    g_fTemplateClock = 13.5f;
    pxAnim->ThreadedUpdate(0.1f);
    EXPECT_EQ("ok", State());
    pxAnim->Deactivate();
    EXPECT_EQ(4, m_xOwner.m_iPhysicsType);

    // Paused while active: stopped, released and failed; unpausing does not
    // restart it.
    g_fTemplateClock = 20.0f;
    pxAnim = Make<Kovo_Behaviour_BTA_PlayAnim>(108, xRecord.get());
    ASSERT_TRUE(pxAnim->Activate());
    pxAnim->Pause();
    EXPECT_EQ("failed", State());
    EXPECT_EQ(4, m_xOwner.m_iPhysicsType);
    EXPECT_EQ(Kovo_Gamescene_AnimTemplateData::kuNone, m_xBrain.GetAnimTemplateData().m_uTemplateID);
    pxAnim->Unpause();
    // Unpausing pushes type 3 again even though the node stays failed. Deactivate therefore still
    // has one type to take off, and the count ends at 0.
    EXPECT_EQ(3, m_xOwner.m_iPhysicsType);
    EXPECT_EQ("failed", State());
    pxAnim->Deactivate();
    EXPECT_EQ(0u, m_xBrain.GetNumPushedPhysicsObjectTypes());

    // Paused and then removed by its parent: the type another node pushed
    // beneath it stays.
    ASSERT_TRUE(m_xBrain.PushOwnerPhysicsObjectType(2));
    pxAnim = Make<Kovo_Behaviour_BTA_PlayAnim>(108, xRecord.get());
    ASSERT_TRUE(pxAnim->Activate());
    EXPECT_EQ(2u, m_xBrain.GetNumPushedPhysicsObjectTypes());
    pxAnim->Pause();
    pxAnim->Deactivate();
    EXPECT_EQ(1u, m_xBrain.GetNumPushedPhysicsObjectTypes());
    EXPECT_EQ(2, m_xOwner.m_iPhysicsType);
    // The test made this push itself, so it also removes it.
    m_xBrain.PopOwnerPhysicsObjectType();

    // Versions 0 and 1 ask for an update on finish; 0 holds the hash alone.
    for (unsigned int uVersion : {0u, 1u})
    {
        Tolva_Chunk_Memory_Stream xOld(256u);
        WriteRecordStart(xOld, 108, uVersion);
        xOld << 78u;
        // Version 1 adds the flag behind the hash. Writing it for version 0 too would leave a byte
        // that this layout does not have.
        if (uVersion == 1)
            xOld << false;
        std::unique_ptr<Kovo_BehaviourParams> xOldRecord = ReadRecord(108, xOld);
        ASSERT_TRUE(xOldRecord) << uVersion;
        EXPECT_TRUE(xOldRecord->GetUpdateOnFinish());
        EXPECT_EQ(78u, static_cast<Kovo_BehaviourParams_BTA_PlayAnim const&>(*xOldRecord).m_uTemplateHash);
    }
    // The saved node: version 1 with the started flag, version 0 the hash.
    Tolva_Chunk_Memory_Stream xSaved(256u);
    // Saved nodes have their own version numbers, separate from those of the records above.
    WriteSavedStart(xSaved, 0);
    xSaved << 91u;
    auto const* pxOld = static_cast<Kovo_Behaviour_BTA_PlayAnim const*>(ReloadFrom(108, xSaved));
    ASSERT_NE(nullptr, pxOld);
    EXPECT_EQ(91u, pxOld->GetTemplateHash());
}

TEST_F(Kovo_Behaviour_BTA_BaseTest, PlayAnimEndsWhenTheHandlerStopsPlayingIt)
{
    using Templates = Kovo_Gamescene_AnimTemplate_System;
    // Each system is started before the ones that build on it: the resources, then the animations,
    // the clip, and the templates whose entry names that clip. The end of the test shuts them down
    // the other way round.
    Tolva_Resource_System::Initialise();
    Tolva_Animation_System::Initialise();
    Kovo_TestAnimTemplates::FileClip("bta_walk", 1.0f, false);
    Templates::Initialise();
    auto* pxTemplate = new Kovo_Gamescene_AnimTemplate();
    // The number must be the one FindTemplate knows, because the brain asks that function while
    // the handler asks the template system.
    pxTemplate->Test_SetID(77u);
    pxTemplate->Test_AddEntry(Kovo_TestAnimTemplates::MakeEntry(Tolva_GetHashID("bta_walk")));
    ASSERT_TRUE(Templates::AddAnimTemplate(pxTemplate));
    // The handler's template is given the start time 10 below, so it begins at the current time of
    // this timer.
    Tolva_TimersTestAccess::SetLocalScaledTime(10.0f);
    Tolva_Animation xAnimation;
    Kovo_GS2_AnimTemplateData_Handler xHandler;
    xHandler.SetAnimation(&xAnimation);
    m_xOwner.m_pxHandler = &xHandler;
    // The brain's clock keeps the template running throughout.
    Kovo_Brain::SetAnimTemplateSource(&FindTemplate, &TemplateClock);
    // This clock never moves during the test, so no time passes towards the 3 s and the end seen
    // below can only come from the handler.
    g_fTemplateClock = 1.0f;

    Kovo_BehaviourParams_BTA_PlayAnim xRecord;
    xRecord.m_uTemplateHash = 77u;
    auto* pxAnim = Make<Kovo_Behaviour_BTA_PlayAnim>(108, &xRecord);
    ASSERT_TRUE(pxAnim->Activate());
    pxAnim->ThreadedUpdate(0.1f);
    EXPECT_FALSE(pxAnim->GetStarted()); // not on the handler yet: it waits
    Kovo_Gamescene_AnimTemplateData xData;
    xData.m_uTemplateID = 77u;
    xData.m_fStartTime = 10.0f;
    xHandler.HandleData(Tolva_MetaTag_Query(), xData);
    ASSERT_TRUE(xHandler.IsPlayingAnimTemplate());
    // This update finds template 77 on the handler and sets the started flag, which the node needs
    // to tell "not yet playing" from "no longer playing".
    pxAnim->ThreadedUpdate(0.1f);
    EXPECT_TRUE(pxAnim->GetStarted());
    EXPECT_EQ("running", State());
    // The started flag is saved with the node.
    auto const* pxBack = static_cast<Kovo_Behaviour_BTA_PlayAnim const*>(Reload(*pxAnim));
    ASSERT_NE(nullptr, pxBack);
    EXPECT_TRUE(pxBack->GetStarted());
    // The handler moves on: the action is done.
    xHandler.ResetCurrentData();
    pxAnim->ThreadedUpdate(0.1f);
    EXPECT_EQ("ok", State());
    pxAnim->Deactivate();

    // The owner belongs to the fixture and outlives the local handler, so its pointer is cleared
    // before the handler goes away.
    m_xOwner.m_pxHandler = nullptr;
    xHandler.ResetCurrentData();
    Templates::Shutdown();
    Tolva_Animation_System::Shutdown();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_Resource_System::Shutdown();
    // The scaled time set at the start is global and would reach later tests.
    Tolva_Timers::Test_Reset();
}

TEST_F(Kovo_Behaviour_BTA_BaseTest, DialogueAndSoundEvents)
{
    Tolva_Any_Type const xEvent(Tolva_Hash_ID_Wrapper{0xABCu, 0u});
    struct Case
    {
        unsigned int m_uType;
        bool m_bWait;
        char const* m_szActivated;
    };
    // Each of the two types runs with and without waiting. The wait flag decides only whether
    // activation itself finishes the node.
    Case const axCases[] = {{113, false, "true ok"}, {113, true, "true running"}, {122, false, "true ok"},
                            {122, true, "true running"}};
    for (Case const& rxCase : axCases)
    {
        Kovo_BehaviourParams_BTA_PlayDialogue xDialogue;
        xDialogue.m_xEvent = Literal(xEvent);
        // In binary the values are 11 and 10: bit 1 is set both times, so a node that tested the
        // whole number for non-zero would wait in both cases.
        xDialogue.m_uWaitForCompletion = rxCase.m_bWait ? 3u : 2u; // only bit 0 counts
        Kovo_BehaviourParams_BTA_PlaySoundEvent xSound;
        xSound.m_xEvent = Literal(xEvent);
        xSound.m_bWaitForCompletion = rxCase.m_bWait;
        Make(rxCase.m_uType, rxCase.m_uType == 113 ? static_cast<Kovo_BehaviourParams const*>(&xDialogue) : &xSound);
        m_xOwner.m_bPlaying = true;
        EXPECT_EQ(rxCase.m_szActivated, Activate()) << rxCase.m_uType << " " << rxCase.m_bWait;
        // A threaded update sets the finish anew from whether the owner is still playing. A node
        // that did not wait therefore goes from "ok" back to "running" here, until the owner falls
        // silent.
        m_pxNode->ThreadedUpdate(0.1f);
        EXPECT_EQ("running", State());
        m_xOwner.m_bPlaying = false;
        m_pxNode->ThreadedUpdate(0.1f);
        EXPECT_EQ("ok", State());
    }
    // Two of the four cases are dialogue and two are sounds, and each activation reaches the owner
    // once.
    EXPECT_EQ(2u, m_xOwner.m_auDialogue.size());
    EXPECT_EQ(2u, m_xOwner.m_auSounds.size());
    // Event hash 0 finishes at the first threaded update.
    Kovo_BehaviourParams_BTA_PlayDialogue xZero;
    xZero.m_xEvent = Literal(Tolva_Any_Type(Tolva_Hash_ID_Wrapper{0u, 0u}));
    // Waiting is asked for and the owner claims to be playing, so the finish can only come from
    // the zero hash.
    xZero.m_uWaitForCompletion = 1u;
    Make(113, &xZero);
    m_xOwner.m_bPlaying = true;
    EXPECT_EQ("true running", Activate());
    m_pxNode->ThreadedUpdate(0.1f);
    EXPECT_EQ("ok", State());
    // Unresolved: the dialogue fails, the sound only refuses.
    Kovo_BehaviourParams_BTA_PlayDialogue xUnset;
    Make(113, &xUnset);
    // The two nodes differ here: the dialogue ends as failed, while the sound stays unfinished and
    // leaves it to its caller to act on the refusal.
    EXPECT_EQ("false failed", Activate());
    Kovo_BehaviourParams_BTA_PlaySoundEvent xUnsetSound;
    Make(122, &xUnsetSound);
    EXPECT_EQ("false running", Activate());
    // The dialogue's saved version 0 held a meta value and a word.
    Tolva_Chunk_Memory_Stream xSaved(256u);
    WriteSavedStart(xSaved, 0);
    Literal(xEvent).WriteToChunkStream(xSaved);
    xSaved << 1u;
    EXPECT_NE(nullptr, ReloadFrom(113, xSaved));
}

TEST_F(Kovo_Behaviour_BTA_BaseTest, SetVariableWritesTheSource)
{
    m_xBrain.m_xVars[{5u, 10u}] = Tolva_Any_Type(1.0f);
    // Variable 11 is only ever a source, so it is set once; variable 10 is the target and is set
    // again for each case.
    m_xBrain.m_xVars[{5u, 11u}] = Tolva_Any_Type(7.5f);
    struct Case
    {
        Kovo_MetaValue m_xTarget;
        Kovo_MetaValue m_xSource;
        char const* m_szActivated;
        float m_fAfter;
    };
    // The source may be a variable or a literal, but the target must be an existing variable. Each
    // failing row expects 1.0, the value from before, so a failed node must not have written
    // anything.
    Case const axCases[] = {
        {BoardVariable(5u, 10u), BoardVariable(5u, 11u), "true ok", 7.5f},
        {BoardVariable(5u, 10u), Literal(Tolva_Any_Type(2.5f)), "true ok", 2.5f},
        // An unset source, a missing variable and a literal target fail.
        {BoardVariable(5u, 10u), Kovo_MetaValue(Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable), "false failed",
         1.0f},
        {BoardVariable(5u, 10u), BoardVariable(5u, 99u), "false failed", 1.0f},
        {BoardVariable(5u, 12u), Literal(Tolva_Any_Type(2.5f)), "false failed", 1.0f},
        {Literal(Tolva_Any_Type(0.0f)), Literal(Tolva_Any_Type(2.5f)), "false failed", 1.0f},
    };
    for (Case const& rxCase : axCases)
    {
        m_xBrain.m_xVars[{5u, 10u}] = Tolva_Any_Type(1.0f);
        Kovo_BehaviourParams_BTA_SetVariable xRecord;
        xRecord.m_xTarget = rxCase.m_xTarget;
        xRecord.m_xSource = rxCase.m_xSource;
        // The node runs on the record read back from a stream, so a reference lost in storage
        // would show as a wrong answer or value.
        std::unique_ptr<Kovo_BehaviourParams> xRead = RoundTrip(xRecord);
        ASSERT_TRUE(xRead);
        Make(110, xRead.get());
        EXPECT_EQ(rxCase.m_szActivated, Activate());
        EXPECT_FLOAT_EQ(rxCase.m_fAfter, BoardFloat());
    }
    // Another kind of record: finished, not failed, refused.
    Kovo_BehaviourParams_BTA_Idle xIdle;
    Make(110, &xIdle);
    // A wrong kind of record is handled differently here than by the gamescene exits, which stay
    // unfinished.
    EXPECT_EQ("false ok", Activate());

    // Older records: 2 names the target by two words, 1 stores a variant as
    // the source's value (the source stays an unset reference), 0 nothing.
    Tolva_Chunk_Memory_Stream xTwo(256u);
    WriteRecordStart(xTwo, 110, 2);
    // The two words are the blackboard and the variable, so 4.0 lands in variable 10 of blackboard
    // 5.
    xTwo << 5u << 10u;
    Literal(Tolva_Any_Type(4.0f)).WriteToChunkStream(xTwo);
    std::unique_ptr<Kovo_BehaviourParams> xTwoRead = ReadRecord(110, xTwo);
    ASSERT_TRUE(xTwoRead);
    Make(110, xTwoRead.get());
    EXPECT_EQ("true ok", Activate());
    EXPECT_FLOAT_EQ(4.0f, BoardFloat());
    Tolva_Chunk_Memory_Stream xOne(256u);
    WriteRecordStart(xOne, 110, 1);
    xOne << 5u << 10u;
    // The variant is stored bare, without the kind that a meta value carries. The record reads,
    // but its source resolves to nothing and activation fails.
    Tolva_Any_Type(6.0f).WriteToChunkStream(xOne);
    std::unique_ptr<Kovo_BehaviourParams> xOneRead = ReadRecord(110, xOne);
    ASSERT_TRUE(xOneRead);
    Make(110, xOneRead.get());
    EXPECT_EQ("false failed", Activate());
    Tolva_Chunk_Memory_Stream xZero(256u);
    WriteRecordStart(xZero, 110, 0);
    // Version 0 has no fields of its own, so the record's start alone must be enough.
    EXPECT_TRUE(ReadRecord(110, xZero));
    // The saved node's older versions are read past.
    Tolva_Chunk_Memory_Stream xSavedThree(256u);
    // Version 3 of the saved node held the target and the source as meta values; version 1 below
    // held four words and a bare variant. Both must still give back a node.
    WriteSavedStart(xSavedThree, 3);
    BoardVariable(1u, 2u).WriteToChunkStream(xSavedThree);
    Literal(Tolva_Any_Type(1)).WriteToChunkStream(xSavedThree);
    EXPECT_NE(nullptr, ReloadFrom(110, xSavedThree));
    Tolva_Chunk_Memory_Stream xSavedOne(256u);
    WriteSavedStart(xSavedOne, 1);
    xSavedOne << 1u << 2u << 3u << 4u;
    Tolva_Any_Type(1.0f).WriteToChunkStream(xSavedOne);
    EXPECT_NE(nullptr, ReloadFrom(110, xSavedOne));
}

TEST_F(Kovo_Behaviour_BTA_BaseTest, ExprSetVariableEvaluates)
{
    using Tolva_TestExpressions::Const;
    using Tolva_TestExpressions::Op;
    // The expression works on a real blackboard, not on the brain's variable map. Its identity 5
    // and variable 10 are the two hashes the reference below looks up.
    Tolva_Blackboard xBoard;
    xBoard.SetIdentity(5u, "Squad", "");
    xBoard.AddVariable(10u, Tolva_Any_Type(0.0f), "");
    m_xBrain.m_pxBoard = &xBoard;
    Tolva_Blackboard_Var_Ref xRef;
    xRef.m_uBlackboardHash = 5u;
    xRef.m_uVariableHash = 10u;
    Kovo_BehaviourParams_BTA_ExprSetVariable xRecord;
    // The tree is an assignment with the variable on the left and the constant 3 on the right, so
    // evaluating it changes the board from 0 to 3.
    xRecord.m_xExpression.SetRoot(Op<Tolva_Any_Expression_Assign>({new Tolva_Any_Expression_BBDVar(xRef), Const(3.0f)}));
    std::unique_ptr<Kovo_BehaviourParams> xRead = RoundTrip(xRecord);
    ASSERT_TRUE(xRead);
    Make(121, xRead.get());
    EXPECT_EQ("true ok", Activate());
    float fValue = 0.0f;
    ASSERT_TRUE(xBoard.GetVariable(10u, fValue));
    EXPECT_FLOAT_EQ(3.0f, fValue);
    // An empty expression evaluates to nothing: failed.
    Kovo_BehaviourParams_BTA_ExprSetVariable xEmpty;
    Make(121, &xEmpty);
    EXPECT_EQ("false failed", Activate());
    // The board is local to this test while the brain belongs to the fixture, so the pointer must
    // not stay behind.
    m_xBrain.m_pxBoard = nullptr;
}

TEST_F(Kovo_Behaviour_BTA_BaseTest, TeleportToKeepsWhatIsNotGiven)
{
    m_xOwner.m_xPosition = {1.0f, 2.0f, 3.0f};
    m_xOwner.m_xOrientation = Tolva_Matrix_3x3(0, 0, 1, 0, 1, 0, -1, 0, 0);
    // A quarter turn about y: (0, sin 45, 0, cos 45).
    float const fHalf = std::sqrt(0.5f);
    // With y and w both at the root of one half, 2yw is 1 and 1 - 2y² is 0. The turn's matrix
    // therefore has 1 at index 2, 1 at index 4 and -1 at index 6.
    Tolva_Quat xQuarter;
    xQuarter.y = fHalf;
    xQuarter.w = fHalf;
    struct Case
    {
        bool m_bPosition, m_bOrientation, m_bUseGiven;
        char const* m_szActivated;
        Tolva_Vector_3 m_xPosition;
        bool m_bOwnOrientation;
    };
    // Activation answers true only when both values are given, yet each row finishes without
    // failure and teleports once. Whatever is not given is taken from the owner: the last row goes
    // to (1, 2, 3), where it already stands.
    Case const axCases[] = {
        {true, true, true, "true ok", {7, 8, 9}, false},
        {true, false, true, "false ok", {7, 8, 9}, true},
        {false, true, true, "false ok", {1, 2, 3}, false},
        // Not using the given orientation: with no server physical object
        // to ask, the bound orientation still serves.
        {true, true, false, "true ok", {7, 8, 9}, false},
        {false, false, false, "false ok", {1, 2, 3}, true},
    };
    for (Case const& rxCase : axCases)
    {
        // Each case expects exactly one teleport, so those of the case before are dropped.
        m_xOwner.m_axTeleports.clear();
        Kovo_BehaviourParams_BTA_TeleportTo xRecord;
        if (rxCase.m_bPosition)
            xRecord.m_xPosition = Literal(Tolva_Any_Type(Tolva_Vector_3(7, 8, 9)));
        if (rxCase.m_bOrientation)
            xRecord.m_xOrientation = Literal(Tolva_Any_Type(xQuarter));
        xRecord.m_bUseGivenOrientation = rxCase.m_bUseGiven;
        std::unique_ptr<Kovo_BehaviourParams> xRead = RoundTrip(xRecord);
        ASSERT_TRUE(xRead);
        Make(123, xRead.get());
        EXPECT_EQ(rxCase.m_szActivated, Activate());
        ASSERT_EQ(1u, m_xOwner.m_axTeleports.size());
        Tolva_Vector_3 const& rxAt = m_xOwner.m_axTeleports[0].first;
        EXPECT_EQ(rxCase.m_xPosition.x, rxAt.x);
        EXPECT_EQ(rxCase.m_xPosition.z, rxAt.z);
        Tolva_Matrix_3x3 const& rxTurned = m_xOwner.m_axTeleports[0].second;
        Tolva_Matrix_3x3 const xExpected =
            rxCase.m_bOwnOrientation ? m_xOwner.m_xOrientation : Tolva_Matrix_3x3(0, 0, 1, 0, 1, 0, -1, 0, 0);
        // The matrix comes from a quaternion with a rounded square root, so its elements are
        // compared with a tolerance, while the literal position is compared exactly.
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(xExpected[i], rxTurned[i], 1e-5f) << i;
    }
    // Versions 0-5 carried nothing after the base.
    Tolva_Chunk_Memory_Stream xOld(256u);
    WriteRecordStart(xOld, 123, 5);
    EXPECT_TRUE(ReadRecord(123, xOld));
}

TEST_F(Kovo_Behaviour_BTA_BaseTest, OlderAndNewerRecords)
{
    // Idle 0 held a f32; actor output 1 the second number and the text, 0
    // the text; exit gamescene and leave gamescene node 0 nothing.
    Tolva_Chunk_Memory_Stream xIdle(256u);
    WriteRecordStart(xIdle, 103, 0);
    xIdle << 1.0f;
    EXPECT_TRUE(ReadRecord(103, xIdle));
    Tolva_Chunk_Memory_Stream xActor(256u);
    WriteRecordStart(xActor, 119, 1);
    // Version 1 has no first number. The 5.0 must land in m_fSecond and leave m_fFirst at 0; a
    // reader that took the fields in today's order would put it in the wrong one.
    xActor << 5.0f;
    xActor.WriteString(Tolva_String("hello"));
    std::unique_ptr<Kovo_BehaviourParams> xActorRead = ReadRecord(119, xActor);
    ASSERT_TRUE(xActorRead);
    auto const& rxActor = static_cast<Kovo_BehaviourParams_BTA_Dbg_OutputToActor const&>(*xActorRead);
    EXPECT_FLOAT_EQ(0.0f, rxActor.m_fFirst);
    EXPECT_FLOAT_EQ(5.0f, rxActor.m_fSecond);
    EXPECT_STREQ("hello", rxActor.m_xText.c_str());
    for (unsigned int uType : {115u, 114u})
    {
        Tolva_Chunk_Memory_Stream xOld(256u);
        WriteRecordStart(xOld, uType, 0);
        EXPECT_TRUE(ReadRecord(uType, xOld)) << uType;
    }
    // A newer version reads nothing after its word and leaves the defaults.
    Tolva_Chunk_Memory_Stream xNewer(64u);
    // The stream is this one word, with no base record behind it, so a reader that went on past
    // the version would run out of data and fail.
    xNewer << 9u;
    std::unique_ptr<Kovo_BehaviourParams> xNewerRead = ReadRecord(108, xNewer);
    ASSERT_TRUE(xNewerRead);
    EXPECT_EQ(0xFFFFFFFFu, static_cast<Kovo_BehaviourParams_BTA_PlayAnim const&>(*xNewerRead).m_uTemplateHash);
    // A record cut short fails.
    Tolva_Chunk_Memory_Stream xCut(256u);
    WriteRecordStart(xCut, 113, 0);
    // The record is made here directly because its refusal is the expected result. The stream ends
    // after the common start, before the dialogue's own fields.
    std::unique_ptr<Kovo_BehaviourParams> xCutRecord(Kovo_BehaviourParams::Create(113, 113));
    Tolva_Chunk_Memory_Stream xCutIn(xCut.GetBuffer(), xCut.GetPosition());
    EXPECT_FALSE(xCutRecord->ReadFromChunkStream(xCutIn));
    // The idle node's saved version 0 held two f32.
    Tolva_Chunk_Memory_Stream xSaved(256u);
    WriteSavedStart(xSaved, 0);
    // Both numbers are dropped, but they have to be read for the saved node to load.
    xSaved << 1.0f << 2.0f;
    EXPECT_NE(nullptr, ReloadFrom(103, xSaved));
}

} // namespace kovo_behaviour_bta_base_test
