/*
 * Drives one dialogue flow graph from an activatable server entity. Messages go to the graph
 * first, then to the untrigger and pause handling here, and last to the base class; the trigger
 * hooks and Update pass straight on to the graph. The graph is allocated without throwing, so each
 * use tests for null and an entity without one stays inert. Loading builds a second graph and
 * swaps it in.
 */
#include "Tolva/Independent/Entity/Dialogue/Tolva_ServerEntity_DialogueGraph.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <new>

Tolva_EntityHashTable<Tolva_ServerEntity_DialogueGraph> Tolva_ServerEntity_DialogueGraph::s_xList(32);

Tolva_ServerEntity_DialogueGraph::Tolva_ServerEntity_DialogueGraph(unsigned int uGuid)
    : Tolva_ServerEntity_Activatable(kusClassID, uGuid), m_pxGraph(new (std::nothrow) Tolva_Dialogue_FlowGraph())
{
    if (m_pxGraph)
        m_pxGraph->SetOwnerGuid(GetGuid());
    s_xList.AddEntity(this);
}

// The body runs before the members are destroyed, so the entity leaves the list while its graph
// still exists.
Tolva_ServerEntity_DialogueGraph::~Tolva_ServerEntity_DialogueGraph() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* Tolva_ServerEntity_DialogueGraph::Create(unsigned int uGuid)
{
    // Null when the allocation fails; the constructor, and with it the list entry, is then
    // skipped.
    return new (std::nothrow) Tolva_ServerEntity_DialogueGraph(uGuid);
}

void Tolva_ServerEntity_DialogueGraph::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
}

void Tolva_ServerEntity_DialogueGraph::OnTrigger()
{
    if (m_pxGraph)
        m_pxGraph->ResumeOrExecute();
}

void Tolva_ServerEntity_DialogueGraph::OnUnTrigger()
{
    if (m_pxGraph)
        m_pxGraph->StopIfExecuting();
}

void Tolva_ServerEntity_DialogueGraph::Update()
{
    if (m_pxGraph)
        m_pxGraph->Update();
    Tolva_ServerEntity_Activatable::Update();
}

bool Tolva_ServerEntity_DialogueGraph::HandleMessage(Tolva_Message const* pxMessage)
{
    if (pxMessage == nullptr)
        return false;
    // A message the graph claims ends here: neither the reset below nor the base class gets it.
    if (m_pxGraph && m_pxGraph->HandleMessage(pxMessage))
        return true;
    // Untrigger resets the graph and still goes on to the base class, whereas pause is answered
    // here even when nothing is executing.
    if (pxMessage->usMsgID == kusMsgUnTrigger && m_pxGraph)
        m_pxGraph->Reset();
    else if (pxMessage->usMsgID == kusMsgPause)
    {
        if (m_pxGraph && m_pxGraph->IsExecuting())
            m_pxGraph->Pause();
        return true;
    }
    return Tolva_ServerEntity_Activatable::HandleMessage(pxMessage);
}

bool Tolva_ServerEntity_DialogueGraph::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const
{
    if (uNameHash == kuPropBlackboard)
    {
        if (!m_pxGraph)
            return false;
        rxOut = Tolva_Blackboard_Fetcher(new (std::nothrow) Tolva_FlowGraph::BlackboardFetcher(m_pxGraph.get()));
        return true;
    }
    return Tolva_ServerEntity_Activatable::GetProperty(uNameHash, rxOut, xArgument);
}

bool Tolva_ServerEntity_DialogueGraph::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_ServerEntity_Activatable::ReadFromChunkStream(rxStream))
        return false;
    int32_t iVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(iVersion))
        {
            Tolva_CommandConsole::Printf("Dialogue graph %u: record cut short before its version", GetGuid());
            return false;
        }
    }
    if (iVersion != kiVersion)
        return true;
    std::unique_ptr<Tolva_Dialogue_FlowGraph> pxGraph(new (std::nothrow) Tolva_Dialogue_FlowGraph());
    if (!pxGraph)
        return false;
    // A fresh graph knows no owner, so the guid is set again, as in the constructor.
    pxGraph->SetOwnerGuid(GetGuid());
    bool const bRead = pxGraph->ReadFromChunkStream(rxStream);
    // The graph as read so far replaces the old one either way: the stream
    // has moved past the old graph's place.
    m_pxGraph = std::move(pxGraph);
    if (!bRead)
        Tolva_CommandConsole::Printf("Dialogue graph %u: its graph is damaged", GetGuid());
    return bRead;
}

void Tolva_ServerEntity_DialogueGraph::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerEntity_Activatable::WriteToChunkStream(rxStream);
    rxStream << kiVersion;
    // A missing graph is written as an empty one, because the reader expects a graph record after
    // a current version.
    if (m_pxGraph)
        m_pxGraph->WriteToChunkStream(rxStream);
    else
        Tolva_Dialogue_FlowGraph().WriteToChunkStream(rxStream);
}
