/*
 * Collects what running flow graphs do, so that a test can compare it with an expected list. Node
 * hooks and sound calls append lines to g_xLog in the order they happen, while messages bound for
 * clients end up in g_xSent. Those messages may wait in batch buffers first, so tests read them
 * through Sent(), which flushes. FlowGraphFixture empties both lists before each test, sets up a
 * server with one client, and afterwards undoes its changes to global state.
 */
#pragma once
// Test support for flow graphs: a node type that logs its hooks
// (RecordingNode, made by RecordingFactory, the way other systems add node
// types), recording placeholders behind the sound, mixer and static-message
// entry points and the network transport (a server with one remote client), expression builders, record
// helpers and a fixture that installs and removes them.
//
// Threads: test main thread only.
#include "Tolva/Independent/Core/Tolva_FlowGraph.h"

#include "Tests/Tolva/Independent/Core/Tolva_TestExpressions.h"
#include "Tests/Tolva/Independent/Network/Tolva_TestNetwork.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Expression_Elements.h"
#include "Tolva/Independent/Core/Tolva_FlowGraph_Nodes.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_MessageHeader.h"
#include "Tolva/Independent/Network/Tolva_MessagePacking.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetLinkManagerTestAccess.h"
#include "Tests/Tolva/Independent/Network/Tolva_TestRecordingTransport.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Tolva_TestFlowGraphs
{
typedef Tolva_TestExpressions::Bytes Bytes;
typedef std::vector<std::string> Log;

constexpr unsigned int kuRecordingType = Tolva_GetHashID("TestRecordingNode");
// This board is "Script"; the constant of the same name in Tolva_TestExpressions means "Squad", so
// the namespace decides which board a reference reaches.
constexpr unsigned int kuBoard = Tolva_GetHashID("Script");
constexpr unsigned int kuFlag = Tolva_GetHashID("Flag");
constexpr unsigned int kuCount = Tolva_GetHashID("Count");

// Nodes and sounds share this one log, so the order between a hook and a sound call can be checked
// as well.
inline Log g_xLog;

// A node that logs its hooks ("enter 12", "exit 12", ...) and finishes on
// entry or on update when told to.
class RecordingNode final : public Tolva_FlowGraph_NodeType<RecordingNode, kuRecordingType, 1, 0>
{
public:
    void OnResetNode() override { Note("reset"); }
    void OnEnterNode() override
    {
        // Logged before Finish, so "enter" stands ahead of any hook that finishing sets off.
        Note("enter");
        if (m_bFinishOnEnter)
            Finish(-1);
    }
    void OnRetriggerNode() override { Note("retrigger"); }
    void OnUpdateNode() override
    {
        Note("update");
        if (m_bFinishOnUpdate)
            Finish(-1);
    }
    void OnPauseNode(bool bPaused) override { Note(bPaused ? "pause" : "resume"); }
    void OnExitNode() override { Note("exit"); }
    bool HandleMessage(Tolva_Message const*) override
    {
        // Logged whether or not the message is taken; the flag decides only the answer.
        Note("message");
        return m_bTakesMessages;
    }

    // A node finishes on entry unless told otherwise. To see updates, pauses or messages on an
    // active node, clear this flag first.
    bool m_bFinishOnEnter = true;
    bool m_bFinishOnUpdate = false;
    bool m_bTakesMessages = false;

private:
    void Note(char const* szWhat) const { g_xLog.push_back(std::string(szWhat) + " " + std::to_string(GetHandle())); }
};

class RecordingFactory final : public Tolva_FlowGraph_DefaultNodeFactory
{
public:
    // Creating the node is not enough: the type is also announced as supported, next to those the
    // default factory knows.
    RecordingFactory() { AddSupportedType(kuRecordingType); }
    Tolva_FlowGraph_Node* CreateNode(unsigned int uTypeHash) const override
    {
        if (uTypeHash == kuRecordingType)
            return new RecordingNode();
        // Other types fall through to the default factory, so graphs can mix recording nodes with
        // the regular ones.
        return Tolva_FlowGraph_DefaultNodeFactory::CreateNode(uTypeHash);
    }
};
inline RecordingFactory g_xFactory;

// Recording placeholder behind the sound entry points.
struct Recorder final : Tolva_Sound_Event_System::Placeholder
{
    void PlayEvent(Tolva_Sound_Event const* pxEvent, int* piHandle, Tolva_Vector_3 const* pxPosition, float fVolume,
                   unsigned int uGuid, float fPitch) override
    {
        std::string xLine = "play " + std::to_string(pxEvent->GetHash());
        // The casts cut towards zero, so 2.9 is logged as 2 and -2.9 as -2; whole coordinates keep
        // the log exact. A position of (1, 2, 3) adds " at 1,2,3".
        if (pxPosition)
            xLine += " at " + std::to_string(static_cast<int>(pxPosition->x)) + "," +
                     std::to_string(static_cast<int>(pxPosition->y)) + "," + std::to_string(static_cast<int>(pxPosition->z));
        xLine += piHandle ? " held" : " free";
        // A plain call has volume 1, pitch 1 and guid 999. Any other value adds "scaled", so tests
        // of unscaled sounds need 999 as the guid.
        if (fVolume != 1.0f || fPitch != 1.0f || uGuid != 999u)
            xLine += " scaled";
        g_xLog.push_back(xLine);
        // Only a caller that asks for a handle gets one, numbered 40, 41 and so on, and the sound
        // then counts as playing.
        if (piHandle)
        {
            *piHandle = m_iNextHandle;
            m_xPlaying[m_iNextHandle++] = true;
        }
    }
    // Stop and Release only write to the log, so a sound goes on playing until the test sets its
    // m_xPlaying entry to false. An unknown handle reads as not playing.
    bool IsPlaying(int iHandle) override { return m_xPlaying[iHandle]; }
    void Release(int iHandle) override { g_xLog.push_back("release " + std::to_string(iHandle)); }
    void Stop(int iHandle, float fFade, bool bFlag) override
    {
        // A fade of -1 with the flag set is the expected call; anything else is marked "odd" and
        // so breaks a comparison with the plain line.
        g_xLog.push_back("stop " + std::to_string(iHandle) + (fFade == -1.0f && bFlag ? "" : " odd"));
    }

    int m_iNextHandle = 40;
    std::map<int, bool> m_xPlaying;
};

struct SentMessage
{
    unsigned short m_usID;
    unsigned int m_uTarget;
    unsigned int m_uGuid;
    std::vector<unsigned int> m_xWords;
};
inline std::vector<SentMessage> g_xSent;
inline void RecordSent(unsigned short usID, unsigned int uTarget, unsigned int uGuid, void const* pData, unsigned int uSize)
{
    SentMessage xSent{usID, uTarget, uGuid, {}};
    // Only whole words are kept: a payload of 10 bytes gives two words and the last two bytes are
    // dropped. Below 4 bytes pData is not touched.
    xSent.m_xWords.resize(uSize / 4);
    if (uSize >= 4)
        std::memcpy(xSent.m_xWords.data(), pData, xSent.m_xWords.size() * 4);
    g_xSent.push_back(xSent);
}
// Records what reaches the remote client machine, batches opened.
class SentRecorder final : public Tolva_TestRecordingTransport
{
public:
    void SendMessageToServer(Tolva_Message const*) override {}
    void SendMessageToClient(int, Tolva_Message const* pxMessage) override
    {
        // A batch is opened into its messages, so a test sees one entry per message whether it was
        // sent alone or batched.
        if (pxMessage->usMsgID != Tolva_Network::kusMsgBatch)
        {
            RecordSent(pxMessage->usMsgID, pxMessage->uTargetGuid, pxMessage->uEntityGuid, pxMessage->pData,
                       pxMessage->uDataSize);
            return;
        }
        Tolva_TestNetwork::ForEachBatched(pxMessage, [](Tolva_MessageHeader const& xHeader, unsigned char const* pucPayload) {
            RecordSent(xHeader.usMsgID, xHeader.uTargetGuid, xHeader.uEntityGuid, pucPayload, xHeader.GetDataSize());
        });
    }
};
// What the graphs sent to clients so far (the frame's batch buffers flushed).
inline std::vector<SentMessage> const& Sent()
{
    // Without the flush, messages still waiting in the buffers would be absent. The list keeps
    // growing during a test, as only SetUp empties it.
    Tolva_Network::FlushBufferedMessages();
    return g_xSent;
}

// SentMessage keeps raw words, so a float in a payload is compared by its bits: 1.0f gives
// 0x3F800000.
inline unsigned int FloatBits(float f)
{
    unsigned int u = 0;
    std::memcpy(&u, &f, 4);
    return u;
}

class FlowGraphFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        g_xLog.clear();
        g_xSent.clear();
        Tolva_Sound_Event_System::s_pxPlaceholder = &m_xRecorder;
        // A server with one remote client machine: what the graphs send to
        // clients reaches the recorder through the transport.
        m_uSavedLinkStatus = Tolva_NetLinkManager::GetStatus();
        // Status and level are saved before the lines below overwrite them, so that TearDown can
        // put both back.
        m_iSavedLinkLevel = Tolva_NetLinkManager::GetLevel();
        Tolva_NetLinkManagerTestAccess::SetStatus(TOLVA_NETLINK_STATUS_CONNECTED);
        Tolva_NetLinkManager::SetLevel(1);
        Tolva_Network::Initialise(true, true, nullptr, nullptr, 1, 2, 2, nullptr);
        // The inner call adds the machine first, and player 1001 then joins the machine it
        // returned.
        Tolva_Network::AddPlayerToMachine(1001, static_cast<unsigned int>(Tolva_Network::AddMachineToGame(1)));
        // Keeps a copy of the shared generator, so a test may seed or use it without changing the
        // numbers later tests draw.
        m_xSavedGenerator = Tolva_Random::s_xSharedGenerator;
    }
    void TearDown() override
    {
        // The recorder is a member of this fixture; a pointer left behind would dangle once the
        // test object is destroyed.
        Tolva_Sound_Event_System::s_pxPlaceholder = nullptr;
        Tolva_Sound_Mixer_System::Shutdown();
        Tolva_StaticMessage_System::Test_Reset();
        Tolva_Network::Shutdown();
        Tolva_NetLinkManagerTestAccess::SetStatus(m_uSavedLinkStatus);
        Tolva_NetLinkManager::SetLevel(m_iSavedLinkLevel);
        Tolva_Sound_Event_Storage::Clear();
        Tolva_Random::s_xSharedGenerator = m_xSavedGenerator;
        Tolva_Audio_System::GetListener(0)->SetPosition(Tolva_Vector_3());
        Tolva_Entity_Renderable::s_xList.Clear();
    }

    template <class T>
    T* Add(Tolva_FlowGraph& rxGraph)
    {
        // The cast is unchecked, so the graph's factory must really make a T for that hash. For a
        // RecordingNode the graph has to use a RecordingFactory.
        return static_cast<T*>(rxGraph.GetNode(rxGraph.CreateNode(T::kuTypeHash)));
    }
    // start -> pxFirst; pxLast -> end.
    static void Chain(Tolva_FlowGraph& rxGraph, std::initializer_list<Tolva_FlowGraph_Node*> xNodes)
    {
        // With nodes a and b this links start to a, a to b and b to end. An empty list links start
        // straight to end.
        Tolva_FlowGraph_Node* pxPrevious = rxGraph.GetNode(Tolva_FlowGraph::kiStartHandle);
        for (Tolva_FlowGraph_Node* pxNode : xNodes)
        {
            pxPrevious->AddOutput(pxNode);
            pxPrevious = pxNode;
        }
        pxPrevious->AddOutput(rxGraph.GetNode(Tolva_FlowGraph::kiEndHandle));
    }
    // Matches the number that Note writes, so a test can expect "enter " + H(pxNode) without
    // knowing the handle.
    static std::string H(Tolva_FlowGraph_Node const* pxNode) { return std::to_string(pxNode->GetHandle()); }

    Recorder m_xRecorder;
    Tolva_RandomGenerator m_xSavedGenerator;
    SentRecorder m_xSentRecorder;
    unsigned int m_uSavedLinkStatus = 0;
    int m_iSavedLinkLevel = 0;
};

// The new board belongs to nobody yet, so the caller has to pass it on, usually to a graph. Flag
// starts as the bool false and Count as the int 0.
inline Tolva_Blackboard* ScriptBoard()
{
    Tolva_Blackboard* pxBoard = new Tolva_Blackboard();
    pxBoard->SetIdentity(kuBoard, "Script", "");
    pxBoard->AddVariable(kuFlag, false);
    pxBoard->AddVariable(kuCount, 0);
    return pxBoard;
}

// Refers to the "Script" board by hash, so the variable is found only where a board such as
// ScriptBoard() is in place at evaluation.
inline Tolva_Any_Expression_Node* Var(unsigned int uHash) { return new Tolva_Any_Expression_BBDVar(Tolva_Blackboard_Var_Ref{kuBoard, uHash}); }
// The expression builders and record helpers of the expression tests.
using Tolva_TestExpressions::Const;
using Tolva_TestExpressions::Op;
using Tolva_TestExpressions::Read;
using Tolva_TestExpressions::Written;

} // namespace Tolva_TestFlowGraphs
