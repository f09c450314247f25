/*
 * Loads, saves and runs the GUI layer's own flow-graph nodes and the graph that holds them. A
 * graph installs one shared factory in its constructor, and each record is read version first,
 * then the engine's part, then the fields added here, in the order the writers emit them. At run
 * time control enters a node through OnEnterNode and leaves through Finish(0), while data is
 * written by FulfillContractForOutputConnector into a wrapper the caller hands over. Parameters
 * and root elements are looked up in Tolva_GUI_System; the owning element comes from the parent
 * graph.
 */
#include "Tolva/Independent/GUI/Tolva_GUI_FlowGraph.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUI/Tolva_GUI_Element.h"
#include "Tolva/Independent/GUI/Tolva_GUI_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

namespace Tolva_GUI_FlowGraph_Local
{
namespace
{
// Accepts version 0 alone, so a record with another layout is refused before its fields are
// misread. szWhat only names the record in the console line.
bool ReadVersion(Tolva_RecordReader& rxReader, char const* szWhat)
{
    unsigned int uVersion = 0;
    if (!rxReader.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("GUI: flow-graph %s record cut short", szWhat);
        return false;
    }
    if (uVersion != 0)
    {
        Tolva_CommandConsole::Printf("GUI: flow-graph %s version %u is not read by this build", szWhat, uVersion);
        return false;
    }
    return true;
}

// Returns false every time, so a reader can write "Read(x) || CutShort()": the message appears
// only when the read failed, and the whole expression is then false.
bool CutShort()
{
    Tolva_CommandConsole::Printf("GUI: flow-graph node record cut short");
    return false;
}

// A failed allocation gives null, which CreateNode passes on to its caller.
template <class T>
Tolva_FG2_Node* Make()
{
    return new (std::nothrow) T();
}
} // namespace
} // namespace Tolva_GUI_FlowGraph_Local

// ---------------------------------------------------------------------------
// Factory and graph

Tolva_GUI_FlowGraphNodeFactory::Tolva_GUI_FlowGraphNodeFactory()
{
    // These five hashes mirror the cases in CreateNode; a new node type has to be added in both
    // places.
    AddSupportedType(Tolva_GUI_FG2_Node_ChangeElementStates::kuTypeHash);
    AddSupportedType(Tolva_GUI_FG2_Node_ReadParameter::kuTypeHash);
    AddSupportedType(Tolva_GUI_FG2_Node_SetParameter::kuTypeHash);
    AddSupportedType(Tolva_GUI_FG2_Node_Element::kuTypeHash);
    AddSupportedType(Tolva_GUI_FG2_Node_ActivateElement::kuTypeHash);
}

Tolva_FG2_Node* Tolva_GUI_FlowGraphNodeFactory::CreateNode(unsigned int uTypeHash) const
{
    using namespace Tolva_GUI_FlowGraph_Local;
    switch (uTypeHash)
    {
    case Tolva_GUI_FG2_Node_ChangeElementStates::kuTypeHash:
        return Make<Tolva_GUI_FG2_Node_ChangeElementStates>();
    case Tolva_GUI_FG2_Node_ReadParameter::kuTypeHash:
        return Make<Tolva_GUI_FG2_Node_ReadParameter>();
    case Tolva_GUI_FG2_Node_SetParameter::kuTypeHash:
        return Make<Tolva_GUI_FG2_Node_SetParameter>();
    case Tolva_GUI_FG2_Node_Element::kuTypeHash:
        return Make<Tolva_GUI_FG2_Node_Element>();
    case Tolva_GUI_FG2_Node_ActivateElement::kuTypeHash:
        return Make<Tolva_GUI_FG2_Node_ActivateElement>();
    default:
        return Tolva_FG2_NodeFactory::CreateNode(uTypeHash);
    }
}

Tolva_GUI_FlowGraphNodeFactory const Tolva_GUI_FlowGraph::g_xFlowGraphNodeFactory;

// Set at construction, so the factory is in place before ReadFromRecord can run on the graph.
Tolva_GUI_FlowGraph::Tolva_GUI_FlowGraph() { SetFG2NodeFactory(&g_xFlowGraphNodeFactory); }

bool Tolva_GUI_FlowGraph::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    // Evaluation stops at the first failure, so the name is read only after the version and the
    // engine's record were accepted. Whatever was read before a failure stays in the graph.
    if (!Tolva_GUI_FlowGraph_Local::ReadVersion(rxReader, "graph") || !Tolva_FG2::ReadFromRecord(rxReader))
        return false;
    if (!rxReader.ReadString(m_xName))
    {
        Tolva_CommandConsole::Printf("GUI: flow-graph graph record cut short");
        return false;
    }
    return true;
}

void Tolva_GUI_FlowGraph::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_FG2::WriteToChunkStream(rxStream);
    rxStream.WriteString(m_xName);
}

// ---------------------------------------------------------------------------
// Nodes

bool Tolva_GUI_FG2_Node::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    return Tolva_GUI_FlowGraph_Local::ReadVersion(rxReader, "node") && ReadBaseRecord(rxReader);
}

void Tolva_GUI_FG2_Node::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    WriteBaseRecord(rxStream);
}

Tolva_GUI_Element* Tolva_GUI_FG2_Node::GetOwningElement() const
{
    // The cast gives null for a missing parent and for a graph of another class. A GUI graph also
    // answers null until SetOwningElement is called, so callers have to handle null.
    Tolva_GUI_FlowGraph const* pxGraph = dynamic_cast<Tolva_GUI_FlowGraph const*>(GetParentNodeGraph());
    return pxGraph ? pxGraph->GetOwningElement() : nullptr;
}

unsigned int Tolva_GUI_FG2_Node_ChangeElementStates::GetInputContract(unsigned int) const
{
    // The connector id is ignored: whichever one is asked about, the answer is flow.
    return Tolva_FG2_Contract::kuFlow;
}

unsigned int Tolva_GUI_FG2_Node_ChangeElementStates::GetOutputContract(unsigned int) const
{
    return Tolva_FG2_Contract::kuFlow;
}

bool Tolva_GUI_FG2_Node_ReadParameter::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    return Tolva_GUI_FG2_Node::ReadFromRecord(rxReader) &&
           (rxReader.Read(m_uParameterHash) || Tolva_GUI_FlowGraph_Local::CutShort());
}

void Tolva_GUI_FG2_Node_ReadParameter::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_GUI_FG2_Node::WriteToChunkStream(rxStream);
    rxStream << m_uParameterHash;
}

void Tolva_GUI_FG2_Node_ReadParameter::FulfillContractForOutputConnector(unsigned int,
                                                                          Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    // The lookup is repeated at each request, so a parameter may be registered after the graph was
    // loaded. The stored hash must equal Tolva_GetHashID of the parameter's name, the key
    // AddParameter uses.
    Tolva_GUI_Parameter const* pxParameter = Tolva_GUI_System::FindParameter(m_uParameterHash);
    if (!pxParameter || !pxWrapper)
        return;
    Tolva_Any_Type xValue;
    pxParameter->Get(xValue);
    // No conversion is made: if the parameter holds something other than a float, the output keeps
    // the value it had.
    float const* pfValue = xValue.GetValuePointer<float>();
    float* pfOut = pxWrapper->Get<float>();
    if (pfValue && pfOut)
        *pfOut = *pfValue;
}

unsigned int Tolva_GUI_FG2_Node_ReadParameter::GetOutputContract(unsigned int) const
{
    return Tolva_FG2_Contract::kuNumber;
}

bool Tolva_GUI_FG2_Node_SetParameter::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    return Tolva_GUI_FG2_Node::ReadFromRecord(rxReader) &&
           (rxReader.Read(m_uParameterHash) || Tolva_GUI_FlowGraph_Local::CutShort());
}

void Tolva_GUI_FG2_Node_SetParameter::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_GUI_FG2_Node::WriteToChunkStream(rxStream);
    rxStream << m_uParameterHash;
}

unsigned int Tolva_GUI_FG2_Node_SetParameter::GetInputContract(unsigned int uId) const
{
    if (uId == Tolva_GUI_FG2_Connector::kuFlowIn)
        return Tolva_FG2_Contract::kuFlow;
    // An id that is neither the flow nor the number connector answers 0.
    return uId == Tolva_GUI_FG2_Connector::kuNumberIn ? Tolva_FG2_Contract::kuNumber : 0;
}

unsigned int Tolva_GUI_FG2_Node_SetParameter::GetOutputContract(unsigned int) const
{
    return Tolva_FG2_Contract::kuFlow;
}

void Tolva_GUI_FG2_Node_SetParameter::OnEnterNode()
{
    if (Tolva_GUI_Parameter* pxParameter = Tolva_GUI_System::FindParameter(m_uParameterHash))
    {
        // The input is pulled only when the parameter exists, with 0.0f as the fallback. Set runs
        // before Finish, so nodes entered afterwards read the new value.
        float const fValue = PullInput<float>(Tolva_GUI_FG2_Connector::kuNumberIn, 0.0f);
        pxParameter->Set(Tolva_Any_Type(fValue));
    }
    // Outside the if, so an unknown parameter does not stop the flow.
    Finish(0);
}

bool Tolva_GUI_FG2_Node_Element::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    // The ids are read in stored order, and a failure of either prints a single message.
    return Tolva_GUI_FG2_Node::ReadFromRecord(rxReader) &&
           ((rxReader.Read(m_uElementID) && rxReader.Read(m_uRootElementID)) || Tolva_GUI_FlowGraph_Local::CutShort());
}

void Tolva_GUI_FG2_Node_Element::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_GUI_FG2_Node::WriteToChunkStream(rxStream);
    rxStream << m_uElementID << m_uRootElementID;
}

void Tolva_GUI_FG2_Node_Element::FulfillContractForOutputConnector(unsigned int, Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    // The search runs once per id and its result is kept, null included. With m_uElementID 7 the
    // first request finds m_uResolvedID at 0, searches and stores 7; the second finds 7 equal to 7
    // and answers from m_pxResolved.
    if (m_uResolvedID != m_uElementID)
    {
        Tolva_GUI_Element* pxOwner = GetOwningElement();
        Tolva_GUI_Element* pxFound = pxOwner ? pxOwner->FindElement(m_uElementID, nullptr) : nullptr;
        // The owner's subtree goes first, so it wins when the same id also occurs elsewhere under
        // the root. The second search skips pxOwner because its subtree has just been searched;
        // without an owner nothing is skipped.
        if (!pxFound)
            if (Tolva_GUI_Element* pxRoot = Tolva_GUI_System::FindRootElement(m_uRootElementID))
                pxFound = pxRoot->FindElement(m_uElementID, pxOwner);
        m_pxResolved = pxFound;
        m_uResolvedID = m_uElementID;
    }
    // Null is written too when no element was found, so a node that pulls this output has to test
    // it, as ActivateElement does.
    if (Tolva_GUI_Element** ppxOut = pxWrapper ? pxWrapper->Get<Tolva_GUI_Element*>() : nullptr)
        *ppxOut = m_pxResolved;
}

unsigned int Tolva_GUI_FG2_Node_Element::GetOutputContract(unsigned int) const { return Tolva_GUI_Contract::kuElement; }

bool Tolva_GUI_FG2_Node_ActivateElement::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    return Tolva_GUI_FG2_Node::ReadFromRecord(rxReader) &&
           (rxReader.ReadBool(m_bActivate) || Tolva_GUI_FlowGraph_Local::CutShort());
}

void Tolva_GUI_FG2_Node_ActivateElement::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_GUI_FG2_Node::WriteToChunkStream(rxStream);
    rxStream << m_bActivate;
}

unsigned int Tolva_GUI_FG2_Node_ActivateElement::GetInputContract(unsigned int uId) const
{
    if (uId == Tolva_GUI_FG2_Connector::kuElementIn)
        return Tolva_GUI_Contract::kuElement;
    return uId == Tolva_GUI_FG2_Connector::kuFlowIn ? Tolva_FG2_Contract::kuFlow : 0;
}

unsigned int Tolva_GUI_FG2_Node_ActivateElement::GetOutputContract(unsigned int) const
{
    return Tolva_FG2_Contract::kuFlow;
}

void Tolva_GUI_FG2_Node_ActivateElement::OnEnterNode()
{
    // Without an element nothing is shown or hidden, yet control still passes on.
    if (Tolva_GUI_Element* pxElement = PullInput<Tolva_GUI_Element*>(Tolva_GUI_FG2_Connector::kuElementIn, nullptr))
        pxElement->m_bVisible = m_bActivate;
    Finish(0);
}
