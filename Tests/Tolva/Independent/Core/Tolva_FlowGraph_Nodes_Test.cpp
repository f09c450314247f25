/*
 * Runs the concrete node types one at a time inside small graphs and checks what they do on entry,
 * on update and on exit. A test adds the node, links it behind the start node with AddOutput or
 * Chain, drives the graph with Execute, Restart and Update, and then looks at which nodes are
 * active, what was logged or what was sent. Recording nodes that do not finish on entry serve as
 * markers, because they stay active once control reaches them. The clock, the random generator and
 * the logs live outside the graph, so tests seed, advance or clear them between phases.
 */
#include "Tolva/Independent/Core/Tolva_FlowGraph_Nodes.h"

#include "Tests/Tolva/Independent/Core/Tolva_TestFlowGraphs.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"

namespace tolva_flowgraph_nodes_test
{
// Gives the sound test an entity with a guid and a position; Render is empty because nothing is
// drawn.
class Speaker : public Tolva_Entity_Renderable
{
public:
    using Tolva_Entity_Renderable::Tolva_Entity_Renderable;
    void Render() override {}
};

// Time passes on the test clock.
class Tolva_FlowGraph_NodesTest : public Tolva_TestFlowGraphs::FlowGraphFixture
{
protected:
    Tolva_TestClock m_xClock;
};

TEST_F(Tolva_FlowGraph_NodesTest, RandomNodesChooseByWeight)
{
    using Tolva_TestFlowGraphs::RecordingNode;
    Tolva_FlowGraph xGraph(&Tolva_TestFlowGraphs::g_xFactory);
    Tolva_FlowGraph_RandomNode* pxRandom = Add<Tolva_FlowGraph_RandomNode>(xGraph);
    RecordingNode* apxOut[3];
    for (RecordingNode*& rpxOut : apxOut)
    {
        rpxOut = Add<RecordingNode>(xGraph);
        rpxOut->m_bFinishOnEnter = false;
        pxRandom->AddOutput(rpxOut);
    }
    // The start node holds one output, so each later AddOutput on node 0 replaces the link and
    // moves the test on to the next node.
    xGraph.GetNode(0)->AddOutput(pxRandom);
    // Restart clears the activations of the previous choice before it runs the graph. The result
    // is the index of the active output, -2 if the random node is still waiting, or -1 if control
    // went elsewhere, so a failure tells the cases apart.
    auto Chosen = [&]
    {
        xGraph.Restart();
        for (int i = 0; i < 3; ++i)
            if (apxOut[i]->IsActivated())
                return i;
        return pxRandom->IsActivated() ? -2 : -1;
    };
    // Weights 0, 0, 1: the third, unless the draw is exactly 0.
    pxRandom->AddWeight(0.0f);
    // Weights belong to outputs by position. With a total of 1, the two zero weights cover no
    // share of the range and the third covers everything above 0.
    pxRandom->AddWeight(0.0f);
    pxRandom->AddWeight(1.0f);
    Tolva_Random::s_xSharedGenerator.Seed(0x1357u, 0x2468u);
    EXPECT_EQ(2, Chosen());
    Tolva_Random::s_xSharedGenerator.Seed(0u, 0u); // draws 0
    // A draw of 0 stops at the first output even though its weight is 0, so a zero weight does not
    // exclude an output completely.
    EXPECT_EQ(0, Chosen());

    // No weights: the first output; no outputs: the node stays active.
    Tolva_FlowGraph_RandomNode* pxPlain = Add<Tolva_FlowGraph_RandomNode>(xGraph);
    pxPlain->AddOutput(apxOut[1]);
    pxPlain->AddOutput(apxOut[2]);
    xGraph.GetNode(0)->AddOutput(pxPlain);
    xGraph.Restart();
    EXPECT_TRUE(apxOut[1]->IsActivated());
    Tolva_FlowGraph_RandomNode* pxStuck = Add<Tolva_FlowGraph_RandomNode>(xGraph);
    xGraph.GetNode(0)->AddOutput(pxStuck);
    xGraph.Restart();
    xGraph.Update();
    EXPECT_TRUE(pxStuck->IsActivated());
    EXPECT_TRUE(xGraph.IsExecuting());
}

// A random node's copy keeps every weight it read, however many: the sum of
// all of them decides the draw.
TEST_F(Tolva_FlowGraph_NodesTest, RandomNodeCopiesKeepEveryWeight)
{
    using Tolva_TestFlowGraphs::Bytes;
    using Tolva_TestFlowGraphs::Written;
    // The counts include none at all and the values on both sides of 16, the most outputs a random
    // node keeps; weights are not bound by that limit.
    for (unsigned int uWeights : {0u, 3u, 16u, 17u, 40u})
    {
        SCOPED_TRACE(uWeights);
        Tolva_FlowGraph_RandomNode xAuthored;
        // The weights 1, 2, 3 and so on make a lost one show in the sum: 3 weights give 6 and 17
        // give 153.
        for (unsigned int u = 0; u < uWeights; ++u)
            ASSERT_TRUE(xAuthored.AddWeight(static_cast<float>(u + 1)));
        Bytes const xBytes = Written(xAuthored);
        Tolva_FlowGraph_RandomNode xRead;
        ASSERT_TRUE(Tolva_TestExpressions::Read(xBytes, xRead));
        // Cloned from the node that was read, so reading and copying are both covered. Clone hands
        // over a raw pointer that the caller must delete.
        std::unique_ptr<Tolva_FlowGraph_Node> const pxCopy(xRead.Clone());
        ASSERT_NE(nullptr, pxCopy);
        EXPECT_EQ(xBytes, Written(*pxCopy));
        EXPECT_EQ(xAuthored.CalcTotalWeight(), static_cast<Tolva_FlowGraph_RandomNode&>(*pxCopy).CalcTotalWeight());
    }
}

TEST_F(Tolva_FlowGraph_NodesTest, ShuffleNodesVisitEveryOutputOncePerPass)
{
    using Tolva_TestFlowGraphs::RecordingNode;
    Tolva_FlowGraph xGraph(&Tolva_TestFlowGraphs::g_xFactory);
    Tolva_FlowGraph_ShuffleNode* pxShuffle = Add<Tolva_FlowGraph_ShuffleNode>(xGraph);
    std::map<int, int> xIndexOf;
    for (int i = 0; i < 3; ++i)
    {
        RecordingNode* pxOut = Add<RecordingNode>(xGraph);
        pxOut->m_bFinishOnEnter = false;
        pxShuffle->AddOutput(pxOut);
        xIndexOf[pxOut->GetHandle()] = i;
    }
    xGraph.GetNode(0)->AddOutput(pxShuffle);
    // Reset comes once, before the loop. The six entries use Execute alone, so the shuffle node
    // carries its place in the order from one entry to the next.
    xGraph.Reset();
    std::vector<int> xChosen;
    for (int iEntry = 0; iEntry < 6; ++iEntry)
    {
        xGraph.Execute();
        for (auto const& xPair : xIndexOf)
            if (xGraph.GetNode(xPair.first)->IsActivated())
                xChosen.push_back(xPair.second);
        // A chosen output does not finish by itself, so it is switched off by hand; the next round
        // then records just the newly chosen one.
        for (auto const& xPair : xIndexOf)
            xGraph.GetNode(xPair.first)->SetActivated(false);
    }
    ASSERT_EQ(6u, xChosen.size());
    // Six entries over three outputs are two passes, and the second repeats the order of the
    // first, for example 2, 0, 1, 2, 0, 1. The size check above keeps the iterators in range.
    EXPECT_EQ(std::vector<int>(xChosen.begin(), xChosen.begin() + 3), std::vector<int>(xChosen.begin() + 3, xChosen.end()));
    std::vector<int> xFirst(xChosen.begin(), xChosen.begin() + 3);
    std::sort(xFirst.begin(), xFirst.end());
    EXPECT_EQ((std::vector<int>{0, 1, 2}), xFirst);

    // A copy builds its order when first entered; a shuffle without outputs waits.
    Tolva_FlowGraph xCopy(&Tolva_TestFlowGraphs::g_xFactory);
    xCopy = xGraph;
    xCopy.Execute();
    // The copy is addressed by index because added nodes take new handles: 0 and 1 are start and
    // end, 2 is the shuffle node, 3 to 5 are its outputs.
    EXPECT_FALSE(xCopy.GetNodeByIndex(2)->IsActivated());
    int iActive = 0;
    for (unsigned int u = 3; u < 6; ++u)
        iActive += xCopy.GetNodeByIndex(u)->IsActivated() ? 1 : 0;
    EXPECT_EQ(1, iActive);
    Tolva_FlowGraph_ShuffleNode* pxEmpty = Add<Tolva_FlowGraph_ShuffleNode>(xGraph);
    xGraph.GetNode(0)->AddOutput(pxEmpty);
    xGraph.Restart();
    EXPECT_TRUE(pxEmpty->IsActivated());
}

TEST_F(Tolva_FlowGraph_NodesTest, BranchAssignAndSwitchFollowTheirExpressions)
{
    using Tolva_TestFlowGraphs::RecordingNode;
    namespace t = Tolva_TestFlowGraphs;
    Tolva_FlowGraph xGraph(&t::g_xFactory);
    xGraph.SetBlackboard(t::ScriptBoard());
    Tolva_Blackboard* pxBoard = xGraph.GetBlackboard();
    RecordingNode* pxTrue = Add<RecordingNode>(xGraph);
    RecordingNode* pxFalse = Add<RecordingNode>(xGraph);
    pxTrue->m_bFinishOnEnter = pxFalse->m_bFinishOnEnter = false;

    // A branch holds only for the bool true: the int 1 takes the false output.
    Tolva_FlowGraph_BranchNode* pxBranch = Add<Tolva_FlowGraph_BranchNode>(xGraph);
    // Output 0 is the true side and output 1 the false side until SetTrueFirst(false) swaps them;
    // the condition still holds then, yet pxFalse at index 1 is entered.
    pxBranch->AddOutput(pxTrue);
    pxBranch->AddOutput(pxFalse);
    xGraph.GetNode(0)->AddOutput(pxBranch);
    pxBranch->GetCondition().SetRoot(t::Const(1));
    xGraph.Restart();
    EXPECT_TRUE(pxFalse->IsActivated());
    pxBranch->GetCondition().SetRoot(t::Op<Tolva_Any_Expression_Equivalence>({t::Var(t::kuCount), t::Const(0.0f)}));
    xGraph.Restart();
    EXPECT_TRUE(pxTrue->IsActivated());
    pxBranch->SetTrueFirst(false);
    xGraph.Restart();
    EXPECT_TRUE(pxFalse->IsActivated());

    // An assign node runs its expression against the graph's blackboard.
    Tolva_FlowGraph_AssignNode* pxAssign = Add<Tolva_FlowGraph_AssignNode>(xGraph);
    // The float 4.9 comes back as the int 4, so the fraction is cut off and not rounded.
    pxAssign->GetExpression().SetRoot(t::Op<Tolva_Any_Expression_Assign>({t::Var(t::kuCount), t::Const(4.9f)}));
    pxAssign->AddOutput(pxTrue);
    xGraph.GetNode(0)->AddOutput(pxAssign);
    xGraph.Restart();
    int iCount = 0;
    EXPECT_TRUE(pxBoard->GetVariable(t::kuCount, iCount));
    EXPECT_EQ(4, iCount);
    EXPECT_TRUE(pxTrue->IsActivated());

    // A switch with a default and no true case finishes at once towards the default.
    Tolva_FlowGraph_SwitchNode* pxSwitch = Add<Tolva_FlowGraph_SwitchNode>(xGraph);
    pxSwitch->AddOutput(pxTrue);
    pxSwitch->AddOutput(pxFalse);
    ASSERT_TRUE(pxSwitch->SetNumCases(2));
    // Case 1 has no condition yet and counts as not true, like the flag. The default then leads to
    // pxFalse, the last output.
    pxSwitch->GetCase(0)->m_xCondition.SetRoot(t::Var(t::kuFlag));
    pxSwitch->GetCase(0)->m_iHandle = pxTrue->GetHandle();
    pxSwitch->GetCase(1)->m_iHandle = pxFalse->GetHandle();
    pxSwitch->SetHasDefault(true);
    xGraph.GetNode(0)->AddOutput(pxSwitch);
    xGraph.Restart();
    EXPECT_TRUE(pxFalse->IsActivated());
    EXPECT_FALSE(pxSwitch->IsActivated());
    // Without a default it waits for the first frame in which a case holds.
    pxSwitch->SetHasDefault(false);
    // The count is still 4 from the assign node, so 4 > 10 fails until the variable is set to 11.
    // Changing the blackboard alone does not move the graph; the conditions are tested in Update.
    pxSwitch->GetCase(1)->m_xCondition.SetRoot(t::Op<Tolva_Any_Expression_GreaterThan>({t::Var(t::kuCount), t::Const(10)}));
    xGraph.Restart();
    xGraph.Update();
    EXPECT_TRUE(pxSwitch->IsActivated());
    EXPECT_FALSE(pxTrue->IsActivated() || pxFalse->IsActivated());
    pxBoard->SetVariable(t::kuCount, 11);
    xGraph.Update();
    EXPECT_FALSE(pxSwitch->IsActivated());
    EXPECT_TRUE(pxFalse->IsActivated());
}

TEST_F(Tolva_FlowGraph_NodesTest, PauseNodesWaitOnTheirTimeBase)
{
    Tolva_FlowGraph xGraph(nullptr);
    Tolva_FlowGraph_PauseNode* pxPause = Add<Tolva_FlowGraph_PauseNode>(xGraph);
    pxPause->SetDuration(2.0f, true);
    Chain(xGraph, {pxPause});
    Tolva_TestClock::Run(10.0);
    xGraph.Execute();
    // Time scale 0: scaled time stands still and the pause never ends.
    for (int i = 0; i < 5; ++i)
        xGraph.Update();
    // Five updates without clock movement add no waiting time: progress depends on the clock, not
    // on the number of updates.
    EXPECT_TRUE(pxPause->IsActivated());
    Tolva_TestClock::Run(1.5);
    xGraph.Update();
    EXPECT_FALSE(xGraph.IsFinished());

    // Saved 1.5 s into the wait, it resumes there: 0.5 s of its time base later it ends.
    Tolva_TestFlowGraphs::Bytes const xSaved = Tolva_TestFlowGraphs::Written(xGraph);
    // The 88.5 s between saving and loading must not count, since the record holds the time
    // already waited: 1.5 s before plus 0.5 s after loading make the 2 s.
    Tolva_TestClock::Run(88.5);
    Tolva_FlowGraph xLoaded(nullptr);
    ASSERT_TRUE(Tolva_TestFlowGraphs::Read(xSaved, xLoaded));
    xLoaded.Update();
    EXPECT_FALSE(xLoaded.IsFinished());
    Tolva_TestClock::Run(0.5);
    xLoaded.Update();
    EXPECT_TRUE(xLoaded.IsFinished());

    // Pause graph: pauses on entry and ends at the first update after Resume.
    Tolva_FlowGraph xPausing(nullptr);
    Tolva_FlowGraph_PauseNode* pxGraphPause = Add<Tolva_FlowGraph_PauseNode>(xPausing);
    pxGraphPause->SetPauseGraph(true);
    Chain(xPausing, {pxGraphPause});
    xPausing.Execute();
    EXPECT_TRUE(xPausing.IsPaused());
    // A paused graph does not update its nodes, so this call cannot finish the pause.
    xPausing.Update();
    EXPECT_TRUE(pxGraphPause->IsActivated());
    xPausing.Resume();
    xPausing.Update();
    EXPECT_TRUE(xPausing.IsFinished());
}

TEST_F(Tolva_FlowGraph_NodesTest, SoundEventNodesPlayLocallyOrSendMessage205)
{
    using Tolva_TestFlowGraphs::g_xLog;
    using Tolva_TestFlowGraphs::g_xSent;
    bool bExists = false;
    Tolva_Sound_Event* pxEvent = Tolva_Sound_Event_Storage::CreateEvent("Alarm", bExists, 0);
    ASSERT_NE(nullptr, pxEvent);
    unsigned int const uEvent = pxEvent->GetHash();
    // No entity with guid 999 is added here, so sounds with that guid take the position of
    // listener 0; guid 3333 finds the speaker.
    Tolva_Audio_System::GetListener(0)->SetPosition(Tolva_Vector_3(1, 2, 3));
    Speaker xSpeaker(3333);
    xSpeaker.TeleportTo(Tolva_Vector_3(7, 8, 9), Tolva_Matrix_3x3());
    Tolva_Entity_Renderable::s_xList.AddEntity(&xSpeaker);

    Tolva_FlowGraph xGraph(nullptr);
    xGraph.SetOwnerGuid(4242);
    xGraph.SetNetworkingModel(static_cast<Tolva_FlowGraph::NETWORKING_MODEL>(2));
    Tolva_FlowGraph_SoundEventNode* pxSound = Add<Tolva_FlowGraph_SoundEventNode>(xGraph);
    Chain(xGraph, {pxSound});

    // Model 2 plays locally; without wait the node finishes one update after entry.
    pxSound->SetEvent(uEvent, false, 999u);
    xGraph.Execute();
    EXPECT_EQ((Tolva_TestFlowGraphs::Log{"play " + std::to_string(uEvent) + " at 1,2,3 free"}), g_xLog);
    EXPECT_FALSE(xGraph.IsFinished());
    xGraph.Update();
    EXPECT_TRUE(xGraph.IsFinished());

    // With wait it holds the handle and finishes once the sound stopped; at an entity's position.
    g_xLog.clear();
    pxSound->SetEvent(uEvent, true, 3333u);
    xGraph.Execute();
    // Handles come from the recorder, 40 for the first held sound and 41 for the next. A sound
    // that ended is released, one cut off by Stop is stopped.
    EXPECT_EQ(40, pxSound->GetPlayingHandle());
    xGraph.Update();
    xGraph.Update();
    EXPECT_FALSE(xGraph.IsFinished());
    m_xRecorder.m_xPlaying[40] = false;
    xGraph.Update();
    EXPECT_TRUE(xGraph.IsFinished());
    EXPECT_EQ(-1, pxSound->GetPlayingHandle());
    EXPECT_EQ((Tolva_TestFlowGraphs::Log{"play " + std::to_string(uEvent) + " at 7,8,9 held", "release 40"}), g_xLog);

    // Leaving the node stops a held sound; an event without a position gets none.
    g_xLog.clear();
    pxEvent->SetPlaysWithoutPosition(true);
    xGraph.Execute();
    xGraph.Stop();
    EXPECT_EQ((Tolva_TestFlowGraphs::Log{"play " + std::to_string(uEvent) + " held", "stop 41"}), g_xLog);

    // Model 0 sends one message 205 to every client and plays nothing here.
    g_xLog.clear();
    pxEvent->SetPlaysWithoutPosition(false);
    pxSound->SetEvent(uEvent, true, 999u);
    xGraph.SetNetworkingModel(Tolva_FlowGraph::NETWORKING_MODEL_SEND);
    xGraph.Execute();
    EXPECT_TRUE(g_xLog.empty());
    ASSERT_EQ(1u, Tolva_TestFlowGraphs::Sent().size());
    EXPECT_EQ(205, g_xSent[0].m_usID);
    EXPECT_EQ(unsigned(TOLVA_MSGTARGET_CLIENT), g_xSent[0].m_uTarget);   // sent to all clients
    EXPECT_EQ(4242u, g_xSent[0].m_uGuid);
    // The position is resolved before sending: guid 999 gives the listener's 1, 2, 3, sent as raw
    // float bits after the event hash.
    EXPECT_EQ((std::vector<unsigned int>{uEvent, Tolva_TestFlowGraphs::FloatBits(1.0f), Tolva_TestFlowGraphs::FloatBits(2.0f),
                                         Tolva_TestFlowGraphs::FloatBits(3.0f)}),
              g_xSent[0].m_xWords);
    // There is no local sound to wait for, so the wait flag does not hold the node back.
    xGraph.Update();
    EXPECT_TRUE(xGraph.IsFinished());

    // A missing event plays nothing and the node finishes at its first update.
    g_xSent.clear();
    pxSound->SetEvent(0x1234u, true, 999u);
    xGraph.Execute();
    xGraph.Update();
    EXPECT_TRUE(xGraph.IsFinished());
    EXPECT_TRUE(Tolva_TestFlowGraphs::Sent().empty());
}

TEST_F(Tolva_FlowGraph_NodesTest, MixerNodesActLocallyOnlyInModel1)
{
    using Tolva_TestFlowGraphs::g_xSent;
    Tolva_Sound_Mixer_System::Initialise();
    std::unique_ptr<Tolva_Sound_Mixer_Preset> pxOwned(new Tolva_Sound_Mixer_Preset("Flow.Preset"));
    unsigned int const uHash = pxOwned->GetHash();
    // The tree is given the preset before ownership moves to the list. Moving the unique_ptr
    // leaves the preset at its address; the hash was read earlier because pxOwned is null
    // afterwards.
    Tolva_Sound_Mixer_System::AddPresetToTree(*pxOwned);
    Tolva_Sound_Mixer_System::GetPresets().push_back(std::move(pxOwned));
    Tolva_Sound_Mixer_System::QueueEntry const& rxEntry = Tolva_Sound_Mixer_System::GetPresetListEntry(1);

    Tolva_FlowGraph xGraph(nullptr);
    xGraph.SetOwnerGuid(4242);
    Tolva_FlowGraph_MixersNode* pxMixers = Add<Tolva_FlowGraph_MixersNode>(xGraph);
    Chain(xGraph, {pxMixers});
    pxMixers->SetPreset(uHash, 0.5f, 4.0f, false);
    xGraph.SetNetworkingModel(Tolva_FlowGraph::NETWORKING_MODEL_LOCAL);
    Tolva_TestClock::Run(10.0);
    xGraph.Execute();
    // Queued for its duration plus the preset's own fade-in (1 s).
    EXPECT_TRUE(Tolva_Sound_Mixer_System::IsPresetQueued(uHash));
    // Time 10 plus duration 4 plus fade-in 1 is 15; the 0.5 passed to SetPreset plays no part.
    EXPECT_FLOAT_EQ(15.0f, rxEntry.m_fEndTime);
    pxMixers->SetPreset(uHash, 0.25f, 4.0f, true);
    Tolva_TestClock::Run(10.0);
    xGraph.Execute();
    EXPECT_TRUE(xGraph.IsFinished());
    EXPECT_FALSE(Tolva_Sound_Mixer_System::IsPresetQueued(uHash));
    EXPECT_TRUE(Tolva_TestFlowGraphs::Sent().empty());

    // Model 2: messages 91 and 90 without the duration, and nothing queued here.
    xGraph.SetNetworkingModel(static_cast<Tolva_FlowGraph::NETWORKING_MODEL>(2));
    // The node still has the removal settings from the local phase, so message 91 goes out first
    // and 90 follows after the new SetPreset.
    xGraph.Execute();
    pxMixers->SetPreset(uHash, 0.5f, 4.0f, false);
    xGraph.Execute();
    EXPECT_FALSE(Tolva_Sound_Mixer_System::IsPresetQueued(uHash));
    ASSERT_EQ(2u, Tolva_TestFlowGraphs::Sent().size());
    EXPECT_EQ(91, g_xSent[0].m_usID);
    EXPECT_EQ(90, g_xSent[1].m_usID);
    EXPECT_EQ((std::vector<unsigned int>{uHash, Tolva_TestFlowGraphs::FloatBits(0.5f)}), g_xSent[1].m_xWords);
    EXPECT_EQ(4242u, g_xSent[1].m_uGuid);

    // The client handler of those messages queues with the preset's own
    // duration (none: no end time).
    for (auto const& xSent : g_xSent)
    {
        // Replayed in the order sent, removal before queueing, so the preset is queued at the end.
        // The size 8 is two 4-byte words, as checked above for message 90.
        Tolva_Message* pxMessage = Tolva_Network::CreateMessage(xSent.m_usID, 8, 0, xSent.m_xWords.data());
        ASSERT_NE(nullptr, pxMessage);
        EXPECT_TRUE(Tolva_Network::ClientMessageHandler(pxMessage));
        Tolva_Network::DestroyMessage(pxMessage);
    }
    EXPECT_TRUE(Tolva_Sound_Mixer_System::IsPresetQueued(uHash));
    EXPECT_EQ(0.0f, rxEntry.m_fEndTime);
}

TEST_F(Tolva_FlowGraph_NodesTest, SendMessageNodesSendTheirBlockFromTheOwner)
{
    using Tolva_TestFlowGraphs::g_xLog;
    Tolva_FlowGraph xGraph(nullptr);
    xGraph.SetOwnerGuid(4242);
    Tolva_FlowGraph_SendMsgNode* pxSend = Add<Tolva_FlowGraph_SendMsgNode>(xGraph);
    Chain(xGraph, {pxSend});
    // Block 12 holds one message to the server, which logs what arrives.
    Tolva_StaticMessage_System::s_xHandler.SetupStorageSpace(13);
    Tolva_StaticMessage xMessage;
    xMessage.m_usMessageID = 0x7A55;
    xMessage.m_uTargetGuid = TOLVA_MSGTARGET_SERVER;
    Tolva_StaticMessage_System::s_xHandler.GetMessageBlock(12)->AddMessage(xMessage);
    // Logs the id and the sender. The test sets no sender on the message, so 4242 comes from the
    // graph's owner; 0x7A55 is 31317 in decimal.
    Tolva_Network::SetProjectServerMessageHandler([](Tolva_Message const* pxMessage) {
        Tolva_TestFlowGraphs::g_xLog.push_back("message " + std::to_string(pxMessage->usMsgID) + " from " +
                                               std::to_string(pxMessage->uEntityGuid));
        return true;
    });
    xGraph.Execute(); // no block: nothing is sent
    pxSend->GetMessageBlock().SetIndex(12);
    xGraph.Execute();
    // The handler is global and would stay in place for later tests. The message has arrived by
    // now, since it is delivered during Execute.
    Tolva_Network::SetProjectServerMessageHandler(nullptr);
    EXPECT_TRUE(xGraph.IsFinished());
    EXPECT_EQ((Tolva_TestFlowGraphs::Log{"message 31317 from 4242"}), g_xLog);
}
} // namespace tolva_flowgraph_nodes_test
