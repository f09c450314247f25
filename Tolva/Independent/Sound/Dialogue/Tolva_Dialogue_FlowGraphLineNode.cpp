/*
 * Plays one dialogue line from a flow graph node and holds the node until the dialogue system
 * reports back. Entering sends a play request carrying the node's handle; HandleMessage matches
 * the reply by that handle and mostly just sets flags, and OnUpdateNode later acts on them by
 * finishing the node or playing again. The subclass at the end supplies priority, template and
 * cast from the owning dialogue graph, or defaults where there is none.
 */
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_FlowGraph.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Line.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Storage.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"

#include <cstring>
#include <new>

namespace Tolva_Dialogue_FlowGraphLineNode_Local
{
namespace
{
enum COMPLETION : unsigned int
{
    COMPLETION_FINISHED = 0,
    COMPLETION_INTERRUPTED = 1,
    COMPLETION_REFUSED = 2,
    COMPLETION_FAILED = 3,
};

void SendToDialogueSystem(unsigned short usMsgID, void const* pPayload, unsigned int uSize, unsigned int uOwnerGuid)
{
    Tolva_Message* pxMessage = Tolva_Network::CreateMessage(usMsgID, uSize, 0, nullptr);
    if (!pxMessage)
        return;
    if (!pxMessage->pData)
    {
        Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    std::memcpy(pxMessage->pData, pPayload, uSize);
    pxMessage->uTargetGuid = Tolva_FlowGraph_DialogueLineNode::kuDialogueAddressee;
    pxMessage->uEntityGuid = uOwnerGuid;
    Tolva_Network::Send(pxMessage, true, true);
}
} // namespace
} // namespace Tolva_Dialogue_FlowGraphLineNode_Local

unsigned int Tolva_FlowGraph_DialogueLineNode::ChooseSpeaker() const
{
    if (m_uSpeakerOverride != 0)
        return m_uSpeakerOverride;
    Tolva_Dialogue_Line const* pxLine = Tolva_Dialogue_Storage::FindLine(m_uLineHash);
    Tolva_Dialogue_CharacterMappingList const* pxMappings = GetCharacterMappings();
    if (!pxLine || !pxMappings)
        return kuSpeakerNone;
    return pxMappings->GetGuidForCharacter(pxLine->m_uCharacterHash);
}

void Tolva_FlowGraph_DialogueLineNode::Play()
{
    // Stamped before anything can return, because OnUpdateNode measures the retry delay from the
    // latest request.
    m_fPlayTime = Tolva_Timers::GetServerAbsoluteTime();
    // An unknown line gets no request and hence no reply to wait for, so the node finishes now.
    if (!Tolva_Dialogue_Storage::FindLine(m_uLineHash))
    {
        Finish(-1);
        return;
    }
    unsigned int const uSpeaker = ChooseSpeaker();
    unsigned int const uTemplate = m_uTemplateOverride != 0 ? m_uTemplateOverride : GetEventTemplate();
    unsigned int const uHandle = static_cast<unsigned int>(GetHandle());
    // Layout of the 20 bytes: line hash at 0, speaker at 4, priority at 8, template at 12, handle
    // at 16. Bytes 9 to 11 carry nothing and stay zero through the initialiser.
    unsigned char aucPayload[kuPlayPayloadBytes] = {};
    std::memcpy(aucPayload, &m_uLineHash, 4);
    std::memcpy(aucPayload + 4, &uSpeaker, 4);
    aucPayload[8] = GetDialoguePriority();
    std::memcpy(aucPayload + 12, &uTemplate, 4);
    std::memcpy(aucPayload + 16, &uHandle, 4);
    Tolva_Dialogue_FlowGraphLineNode_Local::SendToDialogueSystem(Tolva_Dialogue_System::kusMsgGraphPlayLine, aucPayload,
                                                                 sizeof aucPayload, GetOwnerGuid());
}

void Tolva_FlowGraph_DialogueLineNode::Stop()
{
    // Once the line has finished, no stop request is sent. Otherwise a pending retry is dropped
    // too, so that it cannot start the stopped line again.
    if (m_bFinished)
        return;
    Tolva_Dialogue_FlowGraphLineNode_Local::SendToDialogueSystem(Tolva_Dialogue_System::kusMsgGraphStopLine, &m_uLineHash,
                                                                 sizeof m_uLineHash, GetOwnerGuid());
    m_bRetryPending = false;
}

void Tolva_FlowGraph_DialogueLineNode::ApplyBehaviour(unsigned int uBehaviour)
{
    // Retry and carry-on only set a flag for OnUpdateNode, while stopping the graph is done at
    // once. An unknown value changes nothing.
    switch (uBehaviour)
    {
    case Tolva_Dialogue_FlowGraph::PRIORITY_BEHAVIOUR_STOP_GRAPH:
        if (GetGraph())
            GetGraph()->Stop();
        break;
    case Tolva_Dialogue_FlowGraph::PRIORITY_BEHAVIOUR_RETRY_LINE:
        m_bRetryPending = true;
        break;
    case Tolva_Dialogue_FlowGraph::PRIORITY_BEHAVIOUR_CARRY_ON:
        m_bFinished = true;
        break;
    default:
        break;
    }
}

bool Tolva_FlowGraph_DialogueLineNode::HandleMessage(Tolva_Message const* pxMessage)
{
    using namespace Tolva_Dialogue_FlowGraphLineNode_Local;
    if (!pxMessage || pxMessage->usMsgID != Tolva_Dialogue_System::kusMsgFinished || !pxMessage->pData ||
        pxMessage->uDataSize < kuFinishedPayloadBytes)
        return false;
    unsigned int uHandle = 0, uReason = 0;
    std::memcpy(&uHandle, pxMessage->pData, 4);
    std::memcpy(&uReason, static_cast<unsigned char const*>(pxMessage->pData) + 4, 4);
    if (uHandle != static_cast<unsigned int>(GetHandle()))
        return false;
    // A late reply for this node is still claimed, but changes no state once the node is inactive.
    if (!IsActivated())
        return true;
    switch (uReason)
    {
    // A failed line counts as finished, so the graph is not held up by it.
    case COMPLETION_FINISHED:
    case COMPLETION_FAILED:
        m_bFinished = true;
        break;
    case COMPLETION_INTERRUPTED:
        ApplyBehaviour(GetPriorityInterruptBehaviour());
        break;
    case COMPLETION_REFUSED:
        // Once a retry has been made, the start behaviour no longer applies. With start behaviour
        // 0 and interrupt behaviour 1, an interrupted line is retried, and a refusal of that retry
        // marks another instead of stopping the graph.
        if (m_bRetrying)
            m_bRetryPending = true;
        else
            ApplyBehaviour(GetPriorityStartBehaviour());
        break;
    default:
        break;
    }
    return true;
}

void Tolva_FlowGraph_DialogueLineNode::OnEnterNode()
{
    if (m_uLineHash == 0)
    {
        Finish(-1);
        return;
    }
    // Clears what an earlier visit left behind: a set m_bFinished would end the node on the next
    // update, and a set m_bRetrying would bypass the start behaviour.
    m_bRetryPending = false;
    m_bRetrying = false;
    m_bFinished = false;
    Play();
}

void Tolva_FlowGraph_DialogueLineNode::OnUpdateNode()
{
    if (m_bFinished)
    {
        Finish(-1);
        return;
    }
    // For a request made at 12.5 s, an update at 12.55 s waits and one at 12.7 s plays again. Play
    // takes a new time stamp, so the delay starts over for the next retry.
    if (m_bRetryPending && Tolva_Timers::GetServerAbsoluteTime() - m_fPlayTime > kfRetryDelay)
    {
        m_bRetryPending = false;
        m_bRetrying = true;
        Play();
        return;
    }
    // A node that does not stop its line on exit leaves without waiting, but a pending retry holds
    // it until the request has been repeated.
    if (!m_bRetryPending && !m_bStopOnExit)
        Finish(-1);
}

void Tolva_FlowGraph_DialogueLineNode::OnPauseNode(bool bPause)
{
    if (bPause)
        Stop();
}

void Tolva_FlowGraph_DialogueLineNode::OnExitNode()
{
    if (m_bStopOnExit)
        Stop();
}

bool Tolva_FlowGraph_DialogueLineNode::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    if (!ReadVersionAndBase(rxReader, kiRecordVersion, iVersion) || iVersion < 0)
        return false;
    // A failed read leaves the members declared by this class unchanged, and a field absent from
    // an older record gets its default. Version 1, for instance, yields no template override and
    // stop-on-exit set.
    unsigned int uLine = 0, uTemplate = 0, uSpeaker = kuSpeakerNone;
    bool bRetryPending = false, bRetrying = false, bFinished = false, bStopOnExit = true;
    float fPlayTime = 0.0f;
    if (!rxReader.Read(uLine))
        return false;
    if (iVersion >= 1 && (!rxReader.ReadBool(bRetryPending) || !rxReader.ReadBool(bRetrying) || !rxReader.Read(fPlayTime)))
        return false;
    if (iVersion >= 2 && !rxReader.Read(uTemplate))
        return false;
    if (iVersion >= 3 && (!rxReader.ReadBool(bFinished) || !rxReader.ReadBool(bStopOnExit)))
        return false;
    // Version 4 adds no field here, so it reads like version 3.
    if (iVersion >= 5 && !rxReader.Read(uSpeaker))
        return false;
    m_uLineHash = uLine;
    m_bRetryPending = bRetryPending;
    m_bRetrying = bRetrying;
    m_fPlayTime = fPlayTime;
    m_uTemplateOverride = uTemplate;
    m_bFinished = bFinished;
    m_bStopOnExit = bStopOnExit;
    m_uSpeakerOverride = uSpeaker;
    return true;
}

void Tolva_FlowGraph_DialogueLineNode::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteVersionAndBase(rxStream, kiRecordVersion);
    rxStream << m_uLineHash << m_bRetryPending << m_bRetrying << m_fPlayTime << m_uTemplateOverride << m_bFinished << m_bStopOnExit
             << m_uSpeakerOverride;
}

// ---------------------------------------------------------------------------
// The dialogue graph's line node

Tolva_FlowGraph_Node* Tolva_DialogueGraph_DialogueLineNode::Clone() const
{
    return new (std::nothrow) Tolva_DialogueGraph_DialogueLineNode(*this);
}

Tolva_Dialogue_FlowGraph const* Tolva_DialogueGraph_DialogueLineNode::GetDialogueGraph() const
{
    // Null both for a node without a graph and for one in another kind of graph, so one test in
    // each getter below covers both.
    return dynamic_cast<Tolva_Dialogue_FlowGraph const*>(GetGraph());
}

unsigned char Tolva_DialogueGraph_DialogueLineNode::GetDialoguePriority() const
{
    Tolva_Dialogue_FlowGraph const* pxGraph = GetDialogueGraph();
    return pxGraph ? pxGraph->GetPriority() : Tolva_Dialogue_FlowGraph::kucDefaultPriority;
}

unsigned int Tolva_DialogueGraph_DialogueLineNode::GetPriorityStartBehaviour() const
{
    Tolva_Dialogue_FlowGraph const* pxGraph = GetDialogueGraph();
    return pxGraph ? pxGraph->GetPriorityStartBehaviour() : Tolva_Dialogue_FlowGraph::PRIORITY_BEHAVIOUR_RETRY_LINE;
}

unsigned int Tolva_DialogueGraph_DialogueLineNode::GetPriorityInterruptBehaviour() const
{
    Tolva_Dialogue_FlowGraph const* pxGraph = GetDialogueGraph();
    return pxGraph ? pxGraph->GetPriorityInterruptBehaviour() : Tolva_Dialogue_FlowGraph::PRIORITY_BEHAVIOUR_CARRY_ON;
}

unsigned int Tolva_DialogueGraph_DialogueLineNode::GetEventTemplate() const
{
    Tolva_Dialogue_FlowGraph const* pxGraph = GetDialogueGraph();
    return pxGraph ? pxGraph->GetDialogueTemplateHash() : Tolva_GetHashID("Default");
}

Tolva_Dialogue_CharacterMappingList const* Tolva_DialogueGraph_DialogueLineNode::GetCharacterMappings() const
{
    Tolva_Dialogue_FlowGraph const* pxGraph = GetDialogueGraph();
    // Points into the graph, so it must not be kept beyond the graph's lifetime.
    return pxGraph ? &pxGraph->GetCharacterMappings() : nullptr;
}
