/*
 * Pushes control along links from node to node and pulls values back against them. SetActivated
 * marks an enabled node as entering, Update enters it and later runs it, and Finish activates the
 * linked node before leaving this one. Pulls and contract queries recurse through the nodes, so an
 * answering flag in each node, and for pulls a depth count shared by the file, stop them going
 * round forever.
 */
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_Node.h"

#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_ScopedCount.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace Tolva_FG2_Node_Local
{
namespace
{
// File-wide because a chain of pulls crosses from one node to the next.
unsigned int g_uPullDepth = 0;
unsigned int g_uPassThroughDepth = 0;
} // namespace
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
            // Stored before the check so that a CanEnterNode override can look at it; a refused
            // entry still changes it.
            m_uEntryConnector = uInputConnector;
            if (!CanEnterNode())
                return;
            // Finish ignores inactive nodes, so the state must be set even for a disabled node
            // that is left again at once.
            m_iState = STATE_ENTERING;
            if (!m_bEnabled)
            {
                using namespace Tolva_FG2_Node_Local;
                // Each disabled node calls the next from inside Finish. The 64th in a row sees a
                // count of 63 and passes control on; the 65th sees 64 and is stopped.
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
    // Cleared before the exit handler, so a Finish called from OnExitNode does nothing instead of
    // exiting twice.
    m_iState = STATE_INACTIVE;
    if (m_bEnabled)
        OnExitNode();
}

void Tolva_FG2_Node::Update()
{
    if (m_iState == STATE_ENTERING)
    {
        OnEnterNode();
        // OnEnterNode may already have finished the node, as the base version does; setting it to
        // running unchecked would revive it. OnUpdateNode first runs one update later.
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
    // Must come before the state is cleared, as ActivateOutput needs an active node. A link back
    // to this node therefore retriggers it rather than entering it afresh.
    ActivateOutput(uOutputConnector);
    // The activated node may have switched this one off, and then SetActivated has already handled
    // the exit.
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
    // The flag marks the source, not the asker. If A pulls from B and B from A, A is asked once,
    // pulls from B again and is refused there, so A answers using its default.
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
    // Two nodes that each take their contract from the other would ask back and forth endlessly.
    // While this flag is up, a linked-contract query that comes back to this node gives 0.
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
    // The string is unused but must be stepped over, or the node-graph record would be read from
    // the wrong place.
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
