#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_Node.h"

#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_ScopedCount.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

namespace Tolva_FG2_Node_Local
{
unsigned int g_uPullDepth = 0;
unsigned int g_uPassThroughDepth = 0;
} // namespace Tolva_FG2_Node_Local

// ---------------------------------------------------------------------------
// Node

Tolva_FG2* Tolva_FG2_Node::GetParentNodeGraph() const { return static_cast<Tolva_FG2*>(m_pxGraph); }

unsigned int Tolva_FG2_Node::GetOwnerGuid() const
{
    Tolva_FG2 const* pxGraph = GetParentNodeGraph();
    return pxGraph ? pxGraph->GetOwnerGuid() : 999u;
}

void Tolva_FG2_Node::SetActivated(bool bActivate, unsigned int uInputConnector)
{
    if (bActivate)
    {
        if (m_iState == STATE_INACTIVE || m_iState == STATE_HELD)
        {
            m_uEntryConnector = uInputConnector;
            if (!CanEnterNode())
                return;
            m_iState = STATE_ENTERING;
            if (!m_bEnabled)
            {
                using namespace Tolva_FG2_Node_Local;
                if (g_uPassThroughDepth >= kuMaxPassThrough)
                {
                    Tolva_CommandConsole::Printf("FG2: node %d: more than %u disabled nodes in a row; control stops",
                                                 m_iHandle, kuMaxPassThrough);
                    return;
                }
                Tolva_ScopedCount xScope(g_uPassThroughDepth);
                Finish(0);
            }
        }
        else if (CanEnterNode())
            OnRetriggerNode();
        return;
    }
    if (m_iState == STATE_INACTIVE)
        return;
    m_iState = STATE_INACTIVE;
    if (m_bEnabled)
        OnExitNode();
}

void Tolva_FG2_Node::Update()
{
    if (m_iState == STATE_ENTERING)
    {
        OnEnterNode();
        if (m_iState == STATE_ENTERING)
            m_iState = STATE_RUNNING;
    }
    else if (m_iState == STATE_RUNNING)
        OnUpdateNode();
}

void Tolva_FG2_Node::Finish(unsigned int uOutputConnector)
{
    if (!IsActivated())
        return;
    ActivateOutput(uOutputConnector);
    if (!IsActivated())
        return;
    m_iState = STATE_INACTIVE;
    if (m_bEnabled)
        OnExitNode();
}

void Tolva_FG2_Node::ActivateOutput(unsigned int uOutputConnector)
{
    if (!IsActivated() || !m_pxGraph)
        return;
    if (uOutputConnector == 0)
    {
        for (auto xIt = GetOutputConnectors().Begin(); xIt.IsValid(); xIt.Next())
            if (GetOutputContract(xIt.GetKey()) == Tolva_FG2_Contract::kuFlow)
            {
                uOutputConnector = xIt.GetKey();
                break;
            }
    }
    Tolva_NG_Connector const* pxConnector = GetOutputConnector(uOutputConnector);
    Tolva_NG_Link const* pxLink = pxConnector ? pxConnector->GetLink(0) : nullptr;
    if (!pxLink)
        return;
    if (Tolva_FG2_Node* pxNext = GetParentNodeGraph()->GetNode(pxLink->m_iTargetNode))
        pxNext->SetActivated(true, pxLink->m_uTargetConnector);
}

void Tolva_FG2_Node::GetInputContractData(unsigned int uInputConnector, Tolva_FG2_DataWrapper_Base* pxWrapper) const
{
    using namespace Tolva_FG2_Node_Local;
    if (!m_pxGraph || !pxWrapper)
        return;
    Tolva_Collection_Vector<Tolva_NG_Link const*> const xLinks = GetInputLinks(uInputConnector);
    if (xLinks.GetCount() != 1)
        return;
    Tolva_FG2_Node* pxSource = GetParentNodeGraph()->GetNode(xLinks[0]->m_iSourceNode);
    if (!pxSource)
        return;
    if (pxSource->m_bAnswering || g_uPullDepth >= kuMaxPullDepth)
    {
        Tolva_CommandConsole::Printf("FG2: the value pulled from node %d depends on itself; the default is kept",
                                     pxSource->m_iHandle);
        return;
    }
    Tolva_ScopedCount xScope(g_uPullDepth);
    pxSource->m_bAnswering = true;
    pxSource->FulfillContractForOutputConnector(xLinks[0]->m_uSourceConnector, pxWrapper);
    pxSource->m_bAnswering = false;
}

unsigned int Tolva_FG2_Node::GetLinkedInputContract(unsigned int uId) const
{
    Tolva_NG_Connector const* pxConnector = GetOutputConnector(uId);
    Tolva_NG_Link const* pxLink = pxConnector ? pxConnector->GetLink(0) : nullptr;
    Tolva_FG2_Node const* pxTarget = pxLink && m_pxGraph ? GetParentNodeGraph()->GetNode(pxLink->m_iTargetNode) : nullptr;
    if (!pxTarget || pxTarget->m_bAnswering)
        return 0;
    m_bAnswering = true;
    unsigned int const uContract = pxTarget->GetInputContract(pxLink->m_uTargetConnector);
    m_bAnswering = false;
    return uContract;
}

unsigned int Tolva_FG2_Node::GetLinkedOutputContract(unsigned int uId) const
{
    Tolva_NG_Link const* pxLink = GetInputLink(uId);
    Tolva_FG2_Node const* pxSource = pxLink && m_pxGraph ? GetParentNodeGraph()->GetNode(pxLink->m_iSourceNode) : nullptr;
    if (!pxSource || pxSource->m_bAnswering)
        return 0;
    m_bAnswering = true;
    unsigned int const uContract = pxSource->GetOutputContract(pxLink->m_uSourceConnector);
    m_bAnswering = false;
    return uContract;
}

bool Tolva_FG2_Node::ReadTypeVersion(Tolva_RecordReader& rxReader, int iMaxVersion, int& riVersion)
{
    if (!rxReader.Read(riVersion))
    {
        Tolva_CommandConsole::Printf("FG2: node record cut short");
        return false;
    }
    if (riVersion > iMaxVersion)
    {
        Tolva_CommandConsole::Printf("FG2: node version %d is newer than this build reads", riVersion);
        return false;
    }
    return true;
}

bool Tolva_FG2_Node::ReadBaseRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    if (!ReadTypeVersion(rxReader, kiBaseRecordVersion, iVersion))
        return false;
    if (!rxReader.SkipString())
    {
        Tolva_CommandConsole::Printf("FG2: node record cut short");
        return false;
    }
    return Tolva_NG_Node::ReadFromRecord(rxReader);
}

void Tolva_FG2_Node::WriteBaseRecord(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiBaseRecordVersion;
    rxStream.WriteString(Tolva_String());
    Tolva_NG_Node::WriteToChunkStream(rxStream);
}

bool Tolva_FG2_Node::ReadFromRecord(Tolva_RecordReader& rxReader) { return ReadBaseRecord(rxReader); }

void Tolva_FG2_Node::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const { WriteBaseRecord(rxStream); }

// ---------------------------------------------------------------------------
// Variable inputs

bool Tolva_FG2_Node_PImpl_AnyTypeVarBase::CreatePImpl(Tolva_FG2_Node_PImpl_AnyTypeVarBase*& rpxOut,
                                                      Tolva_FG2_Node_AnyTypeVarInput* pxNode, unsigned int uConnector,
                                                      unsigned int uContract)
{
    if (uContract == Tolva_FG2_Contract::kuNumber)
        rpxOut = new (std::nothrow) Tolva_FG2_Node_PImpl_AnyTypeVar<float>(pxNode, uConnector);
    else if (uContract == Tolva_FG2_Contract::kuPosition)
        rpxOut = new (std::nothrow) Tolva_FG2_Node_PImpl_AnyTypeVar<Tolva_Vector_3>(pxNode, uConnector);
    else
        return false;
    return rpxOut != nullptr;
}

void Tolva_FG2_Node_PImpl_AnyTypeVarBase::RemovePImpl(Tolva_FG2_Node_AnyTypeVarInput* pxNode, unsigned int uConnector)
{
    if (!pxNode || !pxNode->GetInputConnector(uConnector))
        return;
    auto& rxInputs = pxNode->m_xVarInputs;
    for (unsigned int u = 0; u < rxInputs.GetCount(); ++u)
        if (rxInputs[u]->m_uConnector == uConnector)
        {
            delete rxInputs[u];
            rxInputs.RemoveIndex(u);
            break;
        }
    pxNode->m_xContext.m_xExtraParameters.RemoveParameter(uConnector);
}

Tolva_FG2_Node_AnyTypeVarInput::Tolva_FG2_Node_AnyTypeVarInput() { m_xVarInputs.Reserve(4); }

Tolva_FG2_Node_AnyTypeVarInput::~Tolva_FG2_Node_AnyTypeVarInput() { DestroyVarInputs(); }

void Tolva_FG2_Node_AnyTypeVarInput::DestroyVarInputs()
{
    for (Tolva_FG2_Node_PImpl_AnyTypeVarBase* pxInput : m_xVarInputs)
        delete pxInput;
    m_xVarInputs.Clear();
}

unsigned int Tolva_FG2_Node_AnyTypeVarInput::GetInputContract(unsigned int uId) const
{
    if (uId == kuFlowIn)
        return Tolva_FG2_Contract::kuFlow;
    for (Tolva_FG2_Node_PImpl_AnyTypeVarBase const* pxInput : m_xVarInputs)
        if (pxInput->m_uConnector == uId)
            return pxInput->m_uContract;
    return 0;
}

bool Tolva_FG2_Node_AnyTypeVarInput::AddVarInput(unsigned int uConnector, unsigned int uContract)
{
    Tolva_FG2_Node_PImpl_AnyTypeVarBase* pxInput = nullptr;
    if (!Tolva_FG2_Node_PImpl_AnyTypeVarBase::CreatePImpl(pxInput, this, uConnector, uContract))
        return false;
    if (!m_xVarInputs.PushBack(pxInput))
    {
        delete pxInput;
        return false;
    }
    pxInput->SetData(m_xContext.m_xExtraParameters);
    return true;
}

bool Tolva_FG2_Node_AnyTypeVarInput::EvaluateExpression(Tolva_Any_Type& rxResult)
{
    Tolva_Any_Expression::Context::ExtraParameters xParameters;
    for (Tolva_FG2_Node_PImpl_AnyTypeVarBase* pxInput : m_xVarInputs)
        pxInput->GetInputContractData(xParameters);
    m_xContext.m_xExtraParameters = xParameters;
    return m_xExpression.Evaluate(rxResult, m_xContext);
}

bool Tolva_FG2_Node_AnyTypeVarInput::ReadNodeAndExpression(Tolva_RecordReader& rxReader)
{
    return ReadBaseRecord(rxReader) && m_xExpression.ReadFromRecord(rxReader);
}

bool Tolva_FG2_Node_AnyTypeVarInput::ReadVarInputRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    int iCount = 0;
    if (!ReadTypeVersion(rxReader, kiVarInputVersion, iVersion) || !ReadNodeAndExpression(rxReader))
        return false;
    if (!rxReader.Read(iCount))
    {
        Tolva_CommandConsole::Printf("FG2: variable inputs cut short");
        return false;
    }
    if (iCount < 0 || iCount > kiMaxVarInputs || !rxReader.HasRoomFor(static_cast<unsigned int>(iCount), 8))
    {
        Tolva_CommandConsole::Printf("FG2: %d variable inputs cannot be right", iCount);
        return false;
    }
    DestroyVarInputs();
    m_xContext.m_xExtraParameters = Tolva_Any_Expression::Context::ExtraParameters();
    for (int i = 0; i < iCount; ++i)
    {
        unsigned int uConnector = 0;
        unsigned int uContract = 0;
        if (!rxReader.Read(uConnector) || !rxReader.Read(uContract))
        {
            Tolva_CommandConsole::Printf("FG2: variable inputs cut short");
            return false;
        }
        AddVarInput(uConnector, uContract);
    }
    return true;
}

void Tolva_FG2_Node_AnyTypeVarInput::WriteVarInputRecord(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiVarInputVersion;
    WriteBaseRecord(rxStream);
    m_xExpression.WriteToChunkStream(rxStream);
    rxStream << static_cast<int>(m_xVarInputs.GetCount());
    for (Tolva_FG2_Node_PImpl_AnyTypeVarBase const* pxInput : m_xVarInputs)
        rxStream << pxInput->m_uConnector << pxInput->m_uContract;
}
