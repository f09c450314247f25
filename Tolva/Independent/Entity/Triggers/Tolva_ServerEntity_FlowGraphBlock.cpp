/*
 * Wraps a flow graph as an entity: triggering resumes or starts the graph, untriggering stops it,
 * and the entity counts as triggered while the graph executes. Beside the graph it keeps named
 * boolean inputs in two parallel arrays, which messages and SetProperty write and GetProperty
 * reads. The graph pointer may be null, after a failed allocation or a record without a graph, so
 * its users test it first. Saving and loading must agree on one order: version, base record,
 * graph, inputs.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_FlowGraphBlock.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_FlowGraph.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_TriggerPayloads.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_TriggerMessagePayload.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <new>

namespace Tolva_ServerEntity_FlowGraphBlock_Local
{
namespace
{
// An input is at least its hash, its value byte and an empty string.
constexpr unsigned int kuMinInputBytes = 4 + 1 + 4;
} // namespace
} // namespace Tolva_ServerEntity_FlowGraphBlock_Local

Tolva_ServerEntity_FlowGraphBlock::Tolva_ServerEntity_FlowGraphBlock(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_Activatable(usClassID, uGuid)
{
    // The graph exists from construction, so a block that never reads a record can still be
    // triggered.
    CreateGraph();
}

Tolva_ServerEntity_FlowGraphBlock::~Tolva_ServerEntity_FlowGraphBlock() = default;

Tolva_Entity_Server* Tolva_ServerEntity_FlowGraphBlock::Create(unsigned int uGuid)
{
    return new (std::nothrow) Tolva_ServerEntity_FlowGraphBlock(kusClassID, uGuid);
}

void Tolva_ServerEntity_FlowGraphBlock::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
}

void Tolva_ServerEntity_FlowGraphBlock::CreateGraph()
{
    // When memory runs out the pointer is simply null, and the block then ignores triggers,
    // untriggers and pauses.
    m_pxGraph.reset(new (std::nothrow) Tolva_FlowGraph(nullptr));
    if (m_pxGraph)
        m_pxGraph->SetOwnerGuid(GetGuid());
}

// Returns an index valid for both m_puInputHashes and m_pbInputValues, or -1 when the hash is not
// an input. With duplicate hashes the first one wins, so later ones can't be reached through this
// lookup.
int Tolva_ServerEntity_FlowGraphBlock::FindInput(unsigned int uHash) const
{
    for (unsigned int u = 0; u < m_uInputCount; ++u)
        if (m_puInputHashes[u] == uHash)
            return static_cast<int>(u);
    return -1;
}

bool Tolva_ServerEntity_FlowGraphBlock::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    // The graph sees each message first, and one it handles goes no further: not to the input
    // cases below, nor to the base class.
    if (m_pxGraph && m_pxGraph->HandleMessage(pxMessage))
        return true;
    switch (pxMessage->usMsgID)
    {
    case kusMsgPause:
        // Pausing a graph that is not executing does nothing, but the message still counts as
        // handled.
        if (m_pxGraph && m_pxGraph->IsExecuting())
            m_pxGraph->Pause();
        return true;
    case kusMsgSetInput:
    case kusMsgClearInput:
    {
        // A payload too short for its hash changes nothing.
        Tolva_Message_Set_Input_State xInput;
        if (!Tolva_TriggerMessagePayload::Read(*pxMessage, xInput, "Flow graph block"))
            return true;
        int const iIndex = FindInput(xInput.m_uInputHash);
        // Set and clear share this path: the message id itself supplies the value, true for
        // kusMsgSetInput and false for kusMsgClearInput. An unknown input hash is ignored.
        if (iIndex >= 0)
            m_pbInputValues[iIndex] = pxMessage->usMsgID == kusMsgSetInput;
        return true;
    }
    default:
        return Tolva_ServerEntity_Activatable::HandleMessage(pxMessage);
    }
}

void Tolva_ServerEntity_FlowGraphBlock::Update()
{
    Tolva_ServerEntity_Activatable::Update();
    if (m_pxGraph)
        m_pxGraph->Update();
}

bool Tolva_ServerEntity_FlowGraphBlock::IsBaseOrDerivativeOf(unsigned short usClassID) const
{
    return usClassID == kusClassID || Tolva_ServerEntity_Activatable::IsBaseOrDerivativeOf(usClassID);
}

bool Tolva_ServerEntity_FlowGraphBlock::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut,
                                                    Tolva_Any_Type const& xArgument) const
{
    // Inputs are looked up before the blackboard and the base properties, so an input whose hash
    // equals one of those names hides it.
    int const iIndex = FindInput(uNameHash);
    if (iIndex >= 0)
    {
        rxOut = m_pbInputValues[iIndex];
        return true;
    }
    // Without a graph this name falls through to the base class like any other.
    if (uNameHash == kuPropBlackboard && m_pxGraph)
    {
        rxOut = Tolva_Blackboard_Fetcher(new Tolva_FlowGraph::BlackboardFetcher(m_pxGraph.get()));
        return true;
    }
    return Tolva_ServerEntity_Activatable::GetProperty(uNameHash, rxOut, xArgument);
}

bool Tolva_ServerEntity_FlowGraphBlock::SetProperty(unsigned int uNameHash, Tolva_Any_Type const& xValue,
                                                    Tolva_Any_Type const& xArgument)
{
    int const iIndex = FindInput(uNameHash);
    if (iIndex < 0)
        return Tolva_ServerEntity_Activatable::SetProperty(uNameHash, xValue, xArgument);
    // Input values must hold a bool. Another type is refused with false and is not passed on to
    // the base class, since the name has already matched an input.
    bool const* pbValue = xValue.GetValuePointer<bool>();
    if (!pbValue)
        return false;
    m_pbInputValues[iIndex] = *pbValue;
    return true;
}

void Tolva_ServerEntity_FlowGraphBlock::OnTrigger()
{
    if (m_pxGraph)
        m_pxGraph->ResumeOrExecute();
}

void Tolva_ServerEntity_FlowGraphBlock::OnUnTrigger()
{
    if (m_pxGraph)
        m_pxGraph->StopIfExecuting();
}

bool Tolva_ServerEntity_FlowGraphBlock::IsTriggered() const { return m_pxGraph && m_pxGraph->IsExecuting(); }

void Tolva_ServerEntity_FlowGraphBlock::SetInputs(unsigned int uCount, unsigned int const* puHashes)
{
    // Replaces all inputs, and the trailing parentheses in the value allocation start each new one
    // as false. With a count of 0 both arrays become null and puHashes is not read.
    m_puInputHashes.reset(uCount ? new unsigned int[uCount] : nullptr);
    m_pbInputValues.reset(uCount ? new bool[uCount]() : nullptr);
    m_uInputCount = uCount;
    for (unsigned int u = 0; u < uCount; ++u)
        m_puInputHashes[u] = puHashes[u];
}

bool Tolva_ServerEntity_FlowGraphBlock::GetInput(unsigned int uHash, bool& rbValue) const
{
    int const iIndex = FindInput(uHash);
    if (iIndex < 0)
        return false;
    rbValue = m_pbInputValues[iIndex];
    return true;
}

// Reads in the order WriteToChunkStream writes, with the version ahead of the base record. Each
// reader is confined to its own block until the base class and the graph have read from the same
// stream, so no two are in use at once.
bool Tolva_ServerEntity_FlowGraphBlock::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_ServerEntity_FlowGraphBlock_Local;
    unsigned int uVersion = 0;
    bool bHasGraph = false;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Flow graph block %u: record cut short before its version", GetGuid());
            return false;
        }
    }
    // A newer record is left unread after its version and still reports success, with the entity
    // as it was. As the version is unsigned, a stored -1 becomes 4294967295 and ends here too.
    if (uVersion > kuRecordVersion)
        return true;
    if (!Tolva_ServerEntity_Activatable::ReadFromChunkStream(rxStream))
        return false;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.ReadBool(bHasGraph))
        {
            Tolva_CommandConsole::Printf("Flow graph block %u: record cut short before its graph", GetGuid());
            return false;
        }
    }
    if (bHasGraph)
    {
        // An earlier record without a graph, or a failed allocation, may have left the pointer
        // null, so the graph is made again before it is read.
        if (!m_pxGraph)
            CreateGraph();
        if (!m_pxGraph || !m_pxGraph->ReadFromChunkStream(rxStream))
        {
            Tolva_CommandConsole::Printf("Flow graph block %u: its graph is damaged", GetGuid());
            return false;
        }
    }
    else
        m_pxGraph.reset();
    // Version 0 ends after the graph; inputs set earlier stay as they are.
    if (uVersion < 1)
        return true;

    Tolva_RecordReader xIn(rxStream);
    unsigned int uCount = 0;
    // Tests the count before it sizes any allocation. At 9 bytes for the smallest input, a count
    // of 1000 needs at least 9000 bytes left in the record.
    if (!xIn.Read(uCount) || !xIn.HasRoomFor(uCount, kuMinInputBytes))
    {
        Tolva_CommandConsole::Printf("Flow graph block %u: input count %u does not fit the record", GetGuid(), uCount);
        return false;
    }
    std::unique_ptr<unsigned int[]> puHashes(uCount ? new (std::nothrow) unsigned int[uCount] : nullptr);
    std::unique_ptr<bool[]> pbValues(uCount ? new (std::nothrow) bool[uCount]() : nullptr);
    if (uCount && (!puHashes || !pbValues))
    {
        Tolva_CommandConsole::Printf("Flow graph block %u: no memory for %u inputs", GetGuid(), uCount);
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        // The string of each input has to be stepped over even though its text is not kept, or the
        // next hash would be read from the wrong place.
        if (!xIn.Read(puHashes[u]) || !xIn.ReadBool(pbValues[u]) || !xIn.SkipString())
        {
            Tolva_CommandConsole::Printf("Flow graph block %u: record cut short in input %u", GetGuid(), u);
            return false;
        }
    }
    // The new inputs replace the old ones only after all of them have been read, so count and
    // arrays stay matched when an input is cut short. The base and graph parts have already been
    // read by then.
    m_uInputCount = uCount;
    m_puInputHashes = std::move(puHashes);
    m_pbInputValues = std::move(pbValues);
    return true;
}

void Tolva_ServerEntity_FlowGraphBlock::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_ServerEntity_Activatable::WriteToChunkStream(rxStream);
    // The flag tells the reader whether graph data follows; without it the input count could be
    // taken for the start of a graph.
    rxStream << (m_pxGraph != nullptr);
    if (m_pxGraph)
        m_pxGraph->WriteToChunkStream(rxStream);
    rxStream << m_uInputCount;
    // Hash, value and string must keep this order, because the reader takes all three for each
    // input.
    for (unsigned int u = 0; u < m_uInputCount; ++u)
        rxStream << m_puInputHashes[u] << m_pbInputValues[u] << "";
}
