/*
 * Implements the behaviour of the flow graph's nodes. Control enters a node through OnEnterNode or
 * OnUpdateNode and leaves through Finish, while data is pulled backwards on request, each node
 * filling the wrapper that its consumer passes in. The contract queries tell what a connector
 * carries, with 0 for nothing. Loading starts with the type version, so that records with a
 * shorter or differently ordered layout can still be read. The helpers at the top supply writes
 * that tolerate a null wrapper, array growth and a common failure message.
 */
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Nodes.h"

#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

namespace Tolva_FG2_Nodes_Local
{
using namespace Tolva_FG2_Contract;

// Returns false so that a reader can report and fail in one expression: in Read(x) || CutShort()
// the message is printed only when the read failed.
bool CutShort()
{
    Tolva_CommandConsole::Printf("FG2: node record cut short");
    return false;
}

// Makes room for twice the capacity (2 when there is none) when full.
bool EnsureRoomForOneMore(Tolva_FG2_PositionArray& rxArray)
{
    if (rxArray.GetCount() < rxArray.GetCapacity())
        return true;
    unsigned int const uCapacity = rxArray.GetCapacity();
    // Starting empty, the capacity goes 2, 4, 8 and so on, so repeated appends do not reserve each
    // time. The outcome of Reserve is passed on to the caller.
    return rxArray.Reserve(uCapacity ? uCapacity * 2 : 2);
}

// Pushes only once room is confirmed; if none can be made, the value is dropped without a message.
void AppendGrowing(Tolva_FG2_PositionArray& rxArray, Tolva_Vector_3 const& xValue)
{
    if (EnsureRoomForOneMore(rxArray))
        rxArray.PushBack(xValue);
}

// Replaces the target's content. Source and target must be different arrays, because Clear would
// empty the source before it is copied; the node that hands out its own array checks this before
// calling.
void CopyArray(Tolva_FG2_PositionArray& rxTarget, Tolva_FG2_PositionArray const& xSource)
{
    rxTarget.Clear();
    rxTarget.Reserve(xSource.GetCount());
    for (Tolva_Vector_3 const& xValue : xSource)
        rxTarget.PushBack(xValue);
}

// Stores the value if the wrapper yields a target of type T. A null wrapper or a null target is
// ignored, so the callers need no checks of their own and the consumer keeps what it had.
template <class T>
void Write(Tolva_FG2_DataWrapper_Base* pxWrapper, T const& xValue)
{
    if (T* pxTarget = pxWrapper ? pxWrapper->Get<T>() : nullptr)
        *pxTarget = xValue;
}
} // namespace Tolva_FG2_Nodes_Local

// ---------------------------------------------------------------------------
// Start and end

unsigned int Tolva_FG2_Node_Start::GetOutputContract(unsigned int uId) const
{
    // Any id but FlowStart is treated as data and takes the contract of the inner input linked to
    // it. The sub-flow node builds its own input contracts on this answer.
    return uId == kuFlowStart ? Tolva_FG2_Contract::kuFlow : GetLinkedInputContract(uId);
}

void Tolva_FG2_Node_Start::FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    // Without a containing node nothing is written. With one, the same id is used to ask the outer
    // node's input, so inner and outer connectors have to share their ids.
    if (m_pxContainingNode)
        m_pxContainingNode->GetInputContractData(uId, pxWrapper);
}

unsigned int Tolva_FG2_Node_End::GetInputContract(unsigned int uId) const
{
    // Mirror image of the start node: a data id takes the contract of the output that feeds it,
    // from which the sub-flow node derives its outputs.
    return uId == kuFlowEnd ? Tolva_FG2_Contract::kuFlow : GetLinkedOutputContract(uId);
}

// ---------------------------------------------------------------------------
// Sub-flow graph

unsigned int Tolva_FG2_Node_SubFlowGraph::GetInputContract(unsigned int uId) const
{
    if (uId == kuFlowStart)
        return Tolva_FG2_Contract::kuFlow;
    // The inner start node's outputs are this node's data inputs, hence the crossed query. Without
    // a start node the connector has no contract.
    Tolva_FG2_Node const* pxStart = m_xGraph.GetNode(Tolva_FG2::kiStartHandle);
    return pxStart ? pxStart->GetOutputContract(uId) : 0;
}

unsigned int Tolva_FG2_Node_SubFlowGraph::GetOutputContract(unsigned int uId) const
{
    if (uId == kuFlowOut)
        return Tolva_FG2_Contract::kuFlow;
    // Crossed the other way: what leaves this node is what arrives at the inner end node.
    Tolva_FG2_Node const* pxEnd = m_xGraph.GetNode(Tolva_FG2::kiEndHandle);
    return pxEnd ? pxEnd->GetInputContract(uId) : 0;
}

void Tolva_FG2_Node_SubFlowGraph::FulfillContractForOutputConnector(unsigned int uId,
                                                                   Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    // The value is pulled through the end node at the time of the request and not stored here, so
    // it reflects the embedded graph's present state.
    if (Tolva_FG2_Node const* pxEnd = m_xGraph.GetNode(Tolva_FG2::kiEndHandle))
        pxEnd->GetInputContractData(uId, pxWrapper);
}

void Tolva_FG2_Node_SubFlowGraph::OnEnterNode()
{
    // The reset must precede Execute, or it would undo the run just started. Finish is not called
    // here: even a graph that ends within Execute leaves through OnUpdateNode.
    m_xGraph.Reset();
    m_xGraph.Execute();
}

void Tolva_FG2_Node_SubFlowGraph::OnUpdateNode()
{
    // The two tests are separate rather than if and else, so a graph that ends during this update
    // lets the node finish in the same call.
    if (m_xGraph.IsExecuting())
        m_xGraph.Update();
    if (m_xGraph.IsFinished())
        Finish(0);
}

void Tolva_FG2_Node_SubFlowGraph::OnPauseNode(bool bPaused)
{
    // Both directions are forwarded, because the embedded graph is paused and resumed through
    // calls of its own.
    if (bPaused)
        m_xGraph.Pause();
    else
        m_xGraph.Resume();
}

bool Tolva_FG2_Node_SubFlowGraph::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    // Version, node record, then the node's own data: the || stops at the first failure, and
    // WriteToChunkStream below has to write in the same order.
    if (!ReadTypeVersion(rxReader, kiRecordVersion, iVersion) || !ReadBaseRecord(rxReader))
        return false;
    // Set before the embedded record is read, so that the factory and the parent are in place
    // while it loads. Without an outer graph the embedded one keeps the factory it has.
    if (Tolva_FG2* pxOuter = GetParentNodeGraph())
    {
        m_xGraph.SetFG2NodeFactory(pxOuter->GetFG2NodeFactory());
        m_xGraph.SetParentGraph(pxOuter);
    }
    // The result is held back instead of returned at once, so the start node is connected below
    // even after a failed read, provided that there is one.
    bool const bRead = m_xGraph.ReadFromRecord(rxReader);
    Tolva_FG2_Node* pxStart = m_xGraph.GetNode(Tolva_FG2::kiStartHandle);
    // The handle does not prove the class, so the type hash is checked before the static_cast.
    // Without this link the inner start node could not reach the outer inputs.
    if (pxStart && pxStart->GetTypeHash() == Tolva_FG2_Node_Start::kuTypeHash)
        static_cast<Tolva_FG2_Node_Start*>(pxStart)->SetContainingNode(this);
    return bRead;
}

void Tolva_FG2_Node_SubFlowGraph::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiRecordVersion;
    WriteBaseRecord(rxStream);
    m_xGraph.WriteToChunkStream(rxStream);
}

// ---------------------------------------------------------------------------
// Condition and expression

unsigned int Tolva_FG2_Node_Condition::GetOutputContract(unsigned int uId) const
{
    return uId == kuFlowTrue || uId == kuFlowFalse ? Tolva_FG2_Contract::kuFlow : 0;
}

void Tolva_FG2_Node_Condition::OnEnterNode()
{
    Tolva_Any_Type xResult;
    bool const bEvaluated = EvaluateExpression(xResult);
    // Only a bool that is true takes the true exit. A failed evaluation, or a result that holds no
    // bool, goes through the false exit, so the flow goes on in either case.
    bool const* pbHolds = xResult.GetValuePointer<bool>();
    Finish(bEvaluated && pbHolds && *pbHolds ? kuFlowTrue : kuFlowFalse);
}

bool Tolva_FG2_Node_Condition::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    if (!ReadTypeVersion(rxReader, kiRecordVersion, iVersion))
        return false;
    // Version 0 holds the node and the expression, version 1 adds the extra parameters, and from
    // version 2 on everything is in the var-input record.
    if (iVersion >= 2)
        return ReadVarInputRecord(rxReader);
    if (!ReadNodeAndExpression(rxReader))
        return false;
    // For version 0 the || yields true before the read is tried, so nothing more is taken from the
    // record.
    return iVersion < 1 || GetContext().m_xExtraParameters.ReadFromRecord(rxReader);
}

void Tolva_FG2_Node_Condition::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The var-input layout below is read back only for versions from 2 on, so the number written
    // here must not fall under that.
    rxStream << kiRecordVersion;
    WriteVarInputRecord(rxStream);
}

unsigned int Tolva_FG2_Node_Expression::GetOutputContract(unsigned int uId) const
{
    if (uId == kuFlowOut)
        return Tolva_FG2_Contract::kuFlow;
    if (uId != kuDataOutput)
        return 0;
    // The kind follows the configured result type and not the last result, so the output has a
    // contract before the expression has run. Types other than float and vector have none.
    if (m_iResultType == Tolva_Any_Types::TYPE_FLOAT)
        return Tolva_FG2_Contract::kuNumber;
    return m_iResultType == Tolva_Any_Types::TYPE_VECTOR3 ? Tolva_FG2_Contract::kuPosition : 0;
}

void Tolva_FG2_Node_Expression::OnEnterNode()
{
    // Cleared before the evaluation and again after a failed one, so that consumers see neither
    // the result of an earlier entry nor a leftover of the failed attempt.
    m_xResult = Tolva_Any_Type();
    if (!EvaluateExpression(m_xResult))
        m_xResult = Tolva_Any_Type();
    // The node finishes whether or not the evaluation worked; after a failure there is simply no
    // value for consumers to fetch.
    Finish(0);
}

void Tolva_FG2_Node_Expression::FulfillContractForOutputConnector(unsigned int, Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    // A value is written only if the stored result really has the configured type. An expression
    // that yields a vector while the type is set to float leaves the consumer's wrapper untouched.
    if (m_iResultType == Tolva_Any_Types::TYPE_FLOAT)
    {
        if (float const* pfValue = m_xResult.GetValuePointer<float>())
            Tolva_FG2_Nodes_Local::Write(pxWrapper, *pfValue);
    }
    else if (m_iResultType == Tolva_Any_Types::TYPE_VECTOR3)
    {
        if (Tolva_Vector_3 const* pxValue = m_xResult.GetValuePointer<Tolva_Vector_3>())
            Tolva_FG2_Nodes_Local::Write(pxWrapper, *pxValue);
    }
}

bool Tolva_FG2_Node_Expression::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    if (!ReadTypeVersion(rxReader, kiRecordVersion, iVersion))
        return false;
    // From version 3 on the result type stands in front of the var-input record. Version 2 has it
    // at the very end, after the extra parameters, and versions 0 and 1 lack it, so the member
    // then keeps its value.
    if (iVersion >= 3)
        return rxReader.Read(m_iResultType) ? ReadVarInputRecord(rxReader) : Tolva_FG2_Nodes_Local::CutShort();
    if (!ReadNodeAndExpression(rxReader))
        return false;
    if (iVersion >= 1 && !GetContext().m_xExtraParameters.ReadFromRecord(rxReader))
        return false;
    if (iVersion >= 2 && !rxReader.Read(m_iResultType))
        return Tolva_FG2_Nodes_Local::CutShort();
    return true;
}

void Tolva_FG2_Node_Expression::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The result type goes first to match the reader's branch for version 3 and later; a change of
    // order here needs a new version and a new branch there.
    rxStream << kiRecordVersion << m_iResultType;
    WriteVarInputRecord(rxStream);
}

// ---------------------------------------------------------------------------
// Delay

unsigned int Tolva_FG2_Node_Delay::GetInputContract(unsigned int uId) const
{
    if (uId == kuFlowIn)
        return Tolva_FG2_Contract::kuFlow;
    return uId == kuDataDelay ? Tolva_FG2_Contract::kuNumber : 0;
}

unsigned int Tolva_FG2_Node_Delay::GetOutputContract(unsigned int uId) const
{
    return uId == kuFlowTrue ? Tolva_FG2_Contract::kuFlow : 0;
}

void Tolva_FG2_Node_Delay::OnEnterNode()
{
    // The clock starts before the delay is pulled, so time spent evaluating the input counts
    // towards the wait.
    m_iStartTicks = Tolva_Timers::Platform_GetCurTicks();
    // The delay is pulled once per entry and kept, so an input that changes later does not alter a
    // wait already running.
    m_fCurrentDelay = PullInput<float>(kuDataDelay, m_fDelay);
    // Checked at once, so a negative delay finishes within the entry itself. A zero delay does so
    // only if some time has already been measured.
    OnUpdateNode();
}

void Tolva_FG2_Node_Delay::OnUpdateNode()
{
    float const fElapsed = Tolva_Timers::Platform_TicksToSeconds(Tolva_Timers::Platform_GetElapsedTicks(m_iStartTicks));
    // The comparison is strict: with a delay of 0.5, an elapsed time of exactly 0.5 still waits
    // for the next update.
    if (fElapsed > m_fCurrentDelay)
        Finish(kuFlowTrue);
}

bool Tolva_FG2_Node_Delay::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    if (!ReadTypeVersion(rxReader, kiRecordVersion, iVersion) || !ReadBaseRecord(rxReader))
        return false;
    // The recorded delay is the fallback for the input, not the delay of a running wait.
    return rxReader.Read(m_fDelay) || Tolva_FG2_Nodes_Local::CutShort();
}

void Tolva_FG2_Node_Delay::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiRecordVersion;
    WriteBaseRecord(rxStream);
    rxStream << m_fDelay;
}

// ---------------------------------------------------------------------------
// For-each loop

unsigned int Tolva_FG2_Node_ForEachLoop::GetInputContract(unsigned int uId) const
{
    // Two flow inputs share the node: one starts the loop, the other is where the loop body
    // returns to ask for the next element.
    if (uId == kuFlowStartIteration || uId == kuFlowNextElementEnd)
        return Tolva_FG2_Contract::kuFlow;
    return uId == kuDataInputArray ? Tolva_FG2_Contract::kuPositionArray : 0;
}

unsigned int Tolva_FG2_Node_ForEachLoop::GetOutputContract(unsigned int uId) const
{
    if (uId == kuFlowNextElementStart || uId == kuFlowDone)
        return Tolva_FG2_Contract::kuFlow;
    return uId == kuDataElement ? Tolva_FG2_Contract::kuPosition : 0;
}

void Tolva_FG2_Node_ForEachLoop::OnEnterNode()
{
    // The connector used for entry decides the step. With two elements, the start sets index 0,
    // the first return 1 and the second 2, so the exits taken are next, next and done.
    if (GetEntryConnector() == kuFlowStartIteration)
    {
        // The array is fetched once per start into the node's own member, so the loop does not
        // pull it again for each element. It is cleared first because a source may append to what
        // it is given, as the array difference does.
        m_xArray.Clear();
        Tolva_FG2_DataWrapper<Tolva_FG2_PositionArray> xWrapper(&m_xArray);
        GetInputContractData(kuDataInputArray, &xWrapper);
        m_bIterating = true;
        m_uIndex = 0;
    }
    else if (GetEntryConnector() == kuFlowNextElementEnd && m_bIterating)
        ++m_uIndex;
    // Never started (or reset since): treated as an empty array.
    bool const bMore = m_bIterating && m_uIndex < m_xArray.GetCount();
    // Done leaves m_bIterating set and the index past the end, so another return from the body
    // leads to done again. A new start begins from index 0.
    Finish(bMore ? kuFlowNextElementStart : kuFlowDone);
}

void Tolva_FG2_Node_ForEachLoop::FulfillContractForOutputConnector(unsigned int, Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    // The same range test as on entry: before the first start, or once the loop is past the end,
    // nothing is written and the last element is not repeated.
    if (m_bIterating && m_uIndex < m_xArray.GetCount())
        Tolva_FG2_Nodes_Local::Write(pxWrapper, m_xArray[static_cast<unsigned int>(m_uIndex)]);
}

// ---------------------------------------------------------------------------
// Step value

unsigned int Tolva_FG2_Node_StepValue::GetInputContract(unsigned int uId) const
{
    if (uId == kuFlowStart)
        return Tolva_FG2_Contract::kuFlow;
    return uId == kuDataInit || uId == kuDataStep ? Tolva_FG2_Contract::kuNumber : 0;
}

unsigned int Tolva_FG2_Node_StepValue::GetOutputContract(unsigned int uId) const
{
    if (uId == kuFlowEnd)
        return Tolva_FG2_Contract::kuFlow;
    return uId == kuDataValueOut ? Tolva_FG2_Contract::kuNumber : 0;
}

void Tolva_FG2_Node_StepValue::OnEnterNode()
{
    // A flag marks the first entry, because no value of the count could do so. The initial value
    // is given out unchanged: init 10 and step -3 produce 10, 7 and 4.
    if (!m_bStarted)
    {
        m_fCurrent = PullInput<float>(kuDataInit, m_fStart);
        m_bStarted = true;
    }
    else
        m_fCurrent += PullInput<float>(kuDataStep, m_fStep);
    // Finishing comes after the update, so nodes reached through the exit already read the new
    // count.
    Finish(0);
}

void Tolva_FG2_Node_StepValue::OnResetNode()
{
    m_bStarted = false;
    // Requests made before the next entry read the recorded start. That entry then pulls the init
    // input again, which may deliver another number.
    m_fCurrent = m_fStart;
}

void Tolva_FG2_Node_StepValue::FulfillContractForOutputConnector(unsigned int, Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    // Answering does not advance the count, so several consumers between two entries get the same
    // number.
    Tolva_FG2_Nodes_Local::Write(pxWrapper, m_fCurrent);
}

bool Tolva_FG2_Node_StepValue::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    if (!ReadTypeVersion(rxReader, kiRecordVersion, iVersion) || !ReadBaseRecord(rxReader))
        return false;
    // The step is read only if the start was, and the message is printed if either is missing.
    return (rxReader.Read(m_fStart) && rxReader.Read(m_fStep)) || Tolva_FG2_Nodes_Local::CutShort();
}

void Tolva_FG2_Node_StepValue::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiRecordVersion;
    WriteBaseRecord(rxStream);
    rxStream << m_fStart << m_fStep;
}

// ---------------------------------------------------------------------------
// Add to vector array

unsigned int Tolva_FG2_Node_AddToVectorArray::GetInputContract(unsigned int uId) const
{
    switch (uId)
    {
    case kuFlowAdd:
    case kuFlowReset:
        return Tolva_FG2_Contract::kuFlow;
    case kuDataInputElement:
        return Tolva_FG2_Contract::kuPosition;
    case kuDataCapacity:
        return Tolva_FG2_Contract::kuNumber;
    default:
        return 0;
    }
}

unsigned int Tolva_FG2_Node_AddToVectorArray::GetOutputContract(unsigned int uId) const
{
    if (uId == kuFlowAddEnd || uId == kuFlowResetEnd)
        return Tolva_FG2_Contract::kuFlow;
    return uId == kuDataResultArray ? Tolva_FG2_Contract::kuPositionArray : 0;
}

void Tolva_FG2_Node_AddToVectorArray::OnEnterNode()
{
    if (GetEntryConnector() == kuFlowAdd)
    {
        Tolva_Vector_3 const xElement = PullInput<Tolva_Vector_3>(kuDataInputElement, Tolva_Vector_3());
        if (m_bGrow)
            Tolva_FG2_Nodes_Local::EnsureRoomForOneMore(m_xArray);
        // With growth off, a full array drops the element without a message and the flow still
        // leaves through AddEnd. The test also covers a growth attempt that made no room, whose
        // result is not looked at above.
        if (m_xArray.GetCount() < m_xArray.GetCapacity())
            m_xArray.PushBack(xElement);
        Finish(kuFlowAddEnd);
    }
    else if (GetEntryConnector() == kuFlowReset)
    {
        // The capacity arrives as a float and is rounded before the range tests, so 7.6 asks for
        // 8. The recorded initial capacity is the fallback.
        float const fCapacity = std::round(PullInput<float>(kuDataCapacity, static_cast<float>(m_iInitialCapacity)));
        // The range is tested before the cast, since converting a negative or too large float to
        // unsigned is undefined. A capacity that is too large, negative or NaN reserves nothing,
        // and the flow still goes on through ResetEnd.
        if (fCapacity > static_cast<float>(kiMaxCapacity))
            Tolva_CommandConsole::Printf("FG2: node %d: capacity %.0f refused", GetHandle(), fCapacity);
        else if (fCapacity >= 0.0f)
            m_xArray.Reserve(static_cast<unsigned int>(fCapacity));
        Finish(kuFlowResetEnd);
    }
}

void Tolva_FG2_Node_AddToVectorArray::FulfillContractForOutputConnector(unsigned int,
                                                                       Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    // The address is compared because CopyArray clears its target first, which would empty this
    // array if both were the same. Other consumers get a copy, so what they change does not reach
    // the node.
    if (Tolva_FG2_PositionArray* pxTarget = pxWrapper ? pxWrapper->Get<Tolva_FG2_PositionArray>() : nullptr)
        if (pxTarget != &m_xArray)
            Tolva_FG2_Nodes_Local::CopyArray(*pxTarget, m_xArray);
}

bool Tolva_FG2_Node_AddToVectorArray::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    if (!ReadTypeVersion(rxReader, kiRecordVersion, iVersion) || !ReadBaseRecord(rxReader))
        return false;
    if (!rxReader.ReadBool(m_bGrow))
        return Tolva_FG2_Nodes_Local::CutShort();
    // Version 0 ends after the growth flag, so the initial capacity keeps its value and nothing is
    // reserved.
    if (iVersion < 1)
        return true;
    if (!rxReader.Read(m_iInitialCapacity))
        return Tolva_FG2_Nodes_Local::CutShort();
    // Tested before anything is reserved, so a record cannot ask for more than the limit. Unlike
    // the reset path in OnEnterNode, which carries on, this fails the load.
    if (m_iInitialCapacity > kiMaxCapacity)
    {
        Tolva_CommandConsole::Printf("FG2: initial capacity %d refused", m_iInitialCapacity);
        return false;
    }
    // Zero and negative numbers pass the limit test above but reserve nothing, which also keeps a
    // negative one from becoming a huge unsigned value.
    if (m_iInitialCapacity > 0)
        m_xArray.Reserve(static_cast<unsigned int>(m_iInitialCapacity));
    return true;
}

void Tolva_FG2_Node_AddToVectorArray::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiRecordVersion;
    WriteBaseRecord(rxStream);
    rxStream << m_bGrow << m_iInitialCapacity;
}

// ---------------------------------------------------------------------------
// Interpolate values

unsigned int Tolva_FG2_Node_InterpolateValues::GetInputContract(unsigned int uId) const
{
    if (uId == kuFlowStart)
        return Tolva_FG2_Contract::kuFlow;
    // Both data inputs report 0 until a request for the result has settled the kind, and
    // GetOutputContract does the same for the result.
    return uId == kuDataStart || uId == kuDataEnd ? m_uValueContract : 0;
}

unsigned int Tolva_FG2_Node_InterpolateValues::GetOutputContract(unsigned int uId) const
{
    if (uId == kuFlowEnd)
        return Tolva_FG2_Contract::kuFlow;
    return uId == kuDataResult ? m_uValueContract : 0;
}

void Tolva_FG2_Node_InterpolateValues::FulfillContractForOutputConnector(unsigned int,
                                                                        Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    using namespace Tolva_FG2_Contract;
    // Start is asked first, then end, and the consumer only when neither gives a contract. A start
    // link of an unsupported kind ends the search too, since end is asked only after a 0. Such a
    // kind is not stored, so this request writes nothing and the next one searches again.
    if (!m_uValueContract)
    {
        unsigned int uContract = GetLinkedOutputContract(kuDataStart);
        if (!uContract)
            uContract = GetLinkedOutputContract(kuDataEnd);
        if (!uContract)
            uContract = GetLinkedInputContract(kuDataResult);
        if (uContract == kuNumber || uContract == kuPosition)
            m_uValueContract = uContract;
    }
    if (m_uValueContract == kuNumber)
    {
        float const fStart = PullInput<float>(kuDataStart, 0.0f);
        float const fEnd = PullInput<float>(kuDataEnd, 0.0f);
        // Start 10, end 20 and alpha 0.25 give 12.5. Alpha is not clamped here, so 1.5 would go
        // past the end to 25.
        Tolva_FG2_Nodes_Local::Write(pxWrapper, fStart + (fEnd - fStart) * m_fAlpha);
    }
    else if (m_uValueContract == kuPosition)
    {
        Tolva_Vector_3 const xStart = PullInput<Tolva_Vector_3>(kuDataStart, Tolva_Vector_3());
        Tolva_Vector_3 const xEnd = PullInput<Tolva_Vector_3>(kuDataEnd, Tolva_Vector_3());
        // A weighted sum in place of start plus difference: (0, 0, 4) and (8, 0, 0) with alpha
        // 0.25 give (2, 0, 3).
        Tolva_FG2_Nodes_Local::Write(pxWrapper, xStart * (1.0f - m_fAlpha) + xEnd * m_fAlpha);
    }
}

bool Tolva_FG2_Node_InterpolateValues::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    if (!ReadTypeVersion(rxReader, kiRecordVersion, iVersion))
        return false;
    // Alpha stands before the node record, unlike the fields of the step and random nodes, so the
    // base read has to come last. Version 0 has no alpha and leaves the member alone.
    if (iVersion >= 1 && !rxReader.Read(m_fAlpha))
        return Tolva_FG2_Nodes_Local::CutShort();
    return ReadBaseRecord(rxReader);
}

void Tolva_FG2_Node_InterpolateValues::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiRecordVersion << m_fAlpha;
    WriteBaseRecord(rxStream);
}

// ---------------------------------------------------------------------------
// Constant and random values

unsigned int Tolva_FG2_Node_ConstantValue::GetOutputContract(unsigned int uId) const
{
    return uId == kuDataConstant ? Tolva_FG2_Contract::kuNumber : 0;
}

void Tolva_FG2_Node_ConstantValue::FulfillContractForOutputConnector(unsigned int,
                                                                    Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    // The stored number is given out as it is; no input is pulled, so requests do not change the
    // answer.
    Tolva_FG2_Nodes_Local::Write(pxWrapper, m_fValue);
}

bool Tolva_FG2_Node_ConstantValue::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    if (!ReadTypeVersion(rxReader, kiRecordVersion, iVersion) || !ReadBaseRecord(rxReader))
        return false;
    return rxReader.Read(m_fValue) || Tolva_FG2_Nodes_Local::CutShort();
}

void Tolva_FG2_Node_ConstantValue::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiRecordVersion;
    WriteBaseRecord(rxStream);
    rxStream << m_fValue;
}

unsigned int Tolva_FG2_Node_RandomValue::GetInputContract(unsigned int uId) const
{
    return uId == kuDataFirst || uId == kuDataSecond ? Tolva_FG2_Contract::kuNumber : 0;
}

unsigned int Tolva_FG2_Node_RandomValue::GetOutputContract(unsigned int uId) const
{
    return uId == kuDataRandomOut ? Tolva_FG2_Contract::kuNumber : 0;
}

void Tolva_FG2_Node_RandomValue::FulfillContractForOutputConnector(unsigned int, Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    float const fFirst = PullInput<float>(kuDataFirst, m_fFirst);
    float const fSecond = PullInput<float>(kuDataSecond, m_fSecond);
    // Sorting lets the bounds arrive in either order: 8 and 3 become low 3 and high 8, and a unit
    // value of 0.5 then gives 5.5.
    float const fLow = fFirst < fSecond ? fFirst : fSecond;
    float const fHigh = fFirst < fSecond ? fSecond : fFirst;
    // Each request advances the shared generator by a draw, so the number and order of requests
    // affect what its other users get next.
    float fUnit = Tolva_Random::s_xSharedGenerator.GetUnitFloat();
    // The generator's very top outputs round to 1 in single precision.
    if (fUnit >= 1.0f)
        fUnit = std::nextafter(1.0f, 0.0f);
    float fValue = fLow + fUnit * (fHigh - fLow);
    // Rounding in the sum can reach the upper bound although the unit value is below 1; one float
    // step towards the lower bound keeps the upper one excluded. With equal bounds there is
    // nothing to exclude and the bound is returned.
    if (fValue >= fHigh && fHigh > fLow)
        fValue = std::nextafter(fHigh, fLow);
    Tolva_FG2_Nodes_Local::Write(pxWrapper, fValue);
}

bool Tolva_FG2_Node_RandomValue::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    if (!ReadTypeVersion(rxReader, kiRecordVersion, iVersion) || !ReadBaseRecord(rxReader))
        return false;
    // The recorded pair needs no particular order, because the bounds are sorted on request.
    return (rxReader.Read(m_fFirst) && rxReader.Read(m_fSecond)) || Tolva_FG2_Nodes_Local::CutShort();
}

void Tolva_FG2_Node_RandomValue::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiRecordVersion;
    WriteBaseRecord(rxStream);
    rxStream << m_fFirst << m_fSecond;
}

// ---------------------------------------------------------------------------
// Vectors

unsigned int Tolva_FG2_Node_Vector::GetInputContract(unsigned int uId) const
{
    return uId == kuDataX || uId == kuDataY || uId == kuDataZ ? Tolva_FG2_Contract::kuNumber : 0;
}

unsigned int Tolva_FG2_Node_Vector::GetOutputContract(unsigned int uId) const
{
    return uId == kuDataVectorOut ? Tolva_FG2_Contract::kuPosition : 0;
}

void Tolva_FG2_Node_Vector::FulfillContractForOutputConnector(unsigned int, Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    // Each axis falls back to the default on its own. C++ does not fix the order in which the
    // three pulls run, so linked nodes that share state, such as random values, must not depend on
    // it.
    Tolva_Vector_3 const xValue(PullInput<float>(kuDataX, m_xValue.x), PullInput<float>(kuDataY, m_xValue.y),
                                PullInput<float>(kuDataZ, m_xValue.z));
    Tolva_FG2_Nodes_Local::Write(pxWrapper, xValue);
}

bool Tolva_FG2_Node_Vector::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    if (!ReadTypeVersion(rxReader, kiRecordVersion, iVersion) || !ReadBaseRecord(rxReader))
        return false;
    return rxReader.Read(m_xValue) || Tolva_FG2_Nodes_Local::CutShort();
}

void Tolva_FG2_Node_Vector::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiRecordVersion;
    WriteBaseRecord(rxStream);
    // Written as three floats but read back as one vector, so the order x, y, z has to match that
    // read.
    rxStream << m_xValue.x << m_xValue.y << m_xValue.z;
}

unsigned int Tolva_FG2_Node_GetVectorComponents::GetInputContract(unsigned int uId) const
{
    return uId == kuDataVectorIn ? Tolva_FG2_Contract::kuPosition : 0;
}

unsigned int Tolva_FG2_Node_GetVectorComponents::GetOutputContract(unsigned int uId) const
{
    return uId == kuDataX || uId == kuDataY || uId == kuDataZ ? Tolva_FG2_Contract::kuNumber : 0;
}

void Tolva_FG2_Node_GetVectorComponents::FulfillContractForOutputConnector(unsigned int uId,
                                                                          Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    // Unknown ids return before the pull, since the selection below treats whatever is neither x
    // nor y as z.
    if (uId != kuDataX && uId != kuDataY && uId != kuDataZ)
        return;
    Tolva_Vector_3 const xValue = PullInput<Tolva_Vector_3>(kuDataVectorIn, Tolva_Vector_3());
    Tolva_FG2_Nodes_Local::Write(pxWrapper, uId == kuDataX ? xValue.x : (uId == kuDataY ? xValue.y : xValue.z));
}

unsigned int Tolva_FG2_Node_TranslateVector::GetInputContract(unsigned int uId) const
{
    return uId == kuDataSource || uId == kuDataTranslation ? Tolva_FG2_Contract::kuPosition : 0;
}

unsigned int Tolva_FG2_Node_TranslateVector::GetOutputContract(unsigned int uId) const
{
    return uId == kuDataResult ? Tolva_FG2_Contract::kuPosition : 0;
}

void Tolva_FG2_Node_TranslateVector::FulfillContractForOutputConnector(unsigned int,
                                                                      Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    // The order of the two pulls is not fixed, as they are operands of one sum. An input that
    // delivers nothing counts as a default-constructed vector.
    Tolva_FG2_Nodes_Local::Write(pxWrapper, PullInput<Tolva_Vector_3>(kuDataSource, Tolva_Vector_3()) +
                                                PullInput<Tolva_Vector_3>(kuDataTranslation, Tolva_Vector_3()));
}

unsigned int Tolva_FG2_Node_TranslateVectorArray::GetInputContract(unsigned int uId) const
{
    if (uId == kuDataSourceArray)
        return Tolva_FG2_Contract::kuPositionArray;
    return uId == kuDataTranslation ? Tolva_FG2_Contract::kuPosition : 0;
}

unsigned int Tolva_FG2_Node_TranslateVectorArray::GetOutputContract(unsigned int uId) const
{
    return uId == kuDataResultArray ? Tolva_FG2_Contract::kuPositionArray : 0;
}

void Tolva_FG2_Node_TranslateVectorArray::FulfillContractForOutputConnector(unsigned int,
                                                                           Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    Tolva_FG2_PositionArray* pxTarget = pxWrapper ? pxWrapper->Get<Tolva_FG2_PositionArray>() : nullptr;
    // Without a target array both pulls are skipped, so the nodes upstream are not evaluated for
    // nothing.
    if (!pxTarget)
        return;
    // The consumer's own wrapper is passed upstream, so the source lands in the target directly
    // and the loop below can shift it in place.
    GetInputContractData(kuDataSourceArray, pxWrapper);
    Tolva_Vector_3 const xTranslation = PullInput<Tolva_Vector_3>(kuDataTranslation, Tolva_Vector_3());
    // The loop covers the whole target, not just what the source added, so the target has to come
    // in empty unless the source replaces its content.
    for (Tolva_Vector_3& rxValue : *pxTarget)
        rxValue += xTranslation;
}

// ---------------------------------------------------------------------------
// Position arrays

unsigned int Tolva_FG2_Node_GetArrayDifference::GetInputContract(unsigned int uId) const
{
    return uId == kuDataSource || uId == kuDataRemoveSet ? Tolva_FG2_Contract::kuPositionArray : 0;
}

unsigned int Tolva_FG2_Node_GetArrayDifference::GetOutputContract(unsigned int uId) const
{
    return uId == kuDataOut ? Tolva_FG2_Contract::kuPositionArray : 0;
}

void Tolva_FG2_Node_GetArrayDifference::FulfillContractForOutputConnector(unsigned int,
                                                                         Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    Tolva_FG2_PositionArray* pxTarget = pxWrapper ? pxWrapper->Get<Tolva_FG2_PositionArray>() : nullptr;
    if (!pxTarget)
        return;
    // Both inputs go into local arrays, because the target is only appended to and cannot hold
    // unfiltered elements. It is not cleared here, so the results follow whatever it already
    // contains.
    Tolva_FG2_PositionArray xSource;
    Tolva_FG2_PositionArray xRemove;
    Tolva_FG2_DataWrapper<Tolva_FG2_PositionArray> xSourceWrapper(&xSource);
    Tolva_FG2_DataWrapper<Tolva_FG2_PositionArray> xRemoveWrapper(&xRemove);
    GetInputContractData(kuDataSource, &xSourceWrapper);
    GetInputContractData(kuDataRemoveSet, &xRemoveWrapper);
    // Order and duplicates of the source are kept, and one entry in the remove set takes out all
    // elements equal to it: A, B, A, C without A gives B, C. Each candidate is checked against the
    // whole remove set, so the work grows with the product of both counts.
    for (Tolva_Vector_3 const& xCandidate : xSource)
    {
        bool bRemoved = false;
        for (Tolva_Vector_3 const& xRemoved : xRemove)
            bRemoved = bRemoved || xCandidate == xRemoved;
        if (!bRemoved)
            Tolva_FG2_Nodes_Local::AppendGrowing(*pxTarget, xCandidate);
    }
}

unsigned int Tolva_FG2_Node_GetPositionsWithinDistance::GetInputContract(unsigned int uId) const
{
    switch (uId)
    {
    case kuDataInputSet:
        return Tolva_FG2_Contract::kuPositionArray;
    case kuDataCentre:
        return Tolva_FG2_Contract::kuPosition;
    case kuDataRadius:
        return Tolva_FG2_Contract::kuNumber;
    default:
        return 0;
    }
}

unsigned int Tolva_FG2_Node_GetPositionsWithinDistance::GetOutputContract(unsigned int uId) const
{
    return uId == kuDataOut ? Tolva_FG2_Contract::kuPositionArray : 0;
}

Tolva_Vector_3 Tolva_FG2_Node_GetPositionsWithinDistance::CalculateVectorInSkewedCoords(Tolva_Vector_3 const& xVector)
{
    // The factors are 1/sin and 1/tan of 120 degrees and express x and z on two axes 120 degrees
    // apart. For example, x 0.8660254 and z 0 become 1 and 0.5, while y passes through unchanged.
    constexpr float fCsc120 = 1.1547005f;
    constexpr float fCot120 = -0.5773504f;
    return Tolva_Vector_3(xVector.x * fCsc120, xVector.y, xVector.z - xVector.x * fCot120);
}

bool Tolva_FG2_Node_GetPositionsWithinDistance::IsVectorWithinHexRadius(Tolva_Vector_3 const& xCentre,
                                                                       Tolva_Vector_3 const& xPoint, float fRadius)
{
    // The offset from the centre is skewed, not the point itself, so the hexagon is centred on
    // xCentre. Height plays no part in the tests below.
    Tolva_Vector_3 const xSkewed = CalculateVectorInSkewedCoords(xPoint - xCentre);
    float const fA = std::fabs(xSkewed.x);
    float const fB = std::fabs(xSkewed.z);
    // With axes 120 degrees apart, the hexagonal distance is the larger coordinate when the signs
    // agree and the sum of both when they differ. At radius 1, skewed (1, 0.5) is inside because
    // its distance is 1, while (1, -0.5) has distance 1.5 and is outside. The border counts as
    // inside.
    if (xSkewed.x * xSkewed.z >= 0.0f)
        return fA <= fRadius && fB <= fRadius;
    return fA + fB <= fRadius;
}

void Tolva_FG2_Node_GetPositionsWithinDistance::FulfillContractForOutputConnector(
    unsigned int, Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    Tolva_FG2_PositionArray* pxTarget = pxWrapper ? pxWrapper->Get<Tolva_FG2_PositionArray>() : nullptr;
    if (!pxTarget)
        return;
    // The candidates need an array of their own, since the target receives only those that pass
    // and is appended to without being cleared.
    Tolva_FG2_PositionArray xCandidates;
    Tolva_FG2_DataWrapper<Tolva_FG2_PositionArray> xCandidateWrapper(&xCandidates);
    GetInputContractData(kuDataInputSet, &xCandidateWrapper);
    Tolva_Vector_3 xCentre = PullInput<Tolva_Vector_3>(kuDataCentre, Tolva_Vector_3());
    float const fRadius = PullInput<float>(kuDataRadius, m_fRadius);
    // The centre is flattened once here and each candidate in the loop. Both are needed, or a
    // height difference would still count in the sphere test.
    if (m_bFlatten)
        xCentre.y = 0.0f;
    // The loop variable is deliberately a copy, as flattening changes it.
    for (Tolva_Vector_3 xCandidate : xCandidates)
    {
        // Kept for the output: flattening affects the test alone, so accepted positions retain
        // their height.
        Tolva_Vector_3 const xOriginal = xCandidate;
        if (m_bFlatten)
            xCandidate.y = 0.0f;
        // Stays false for a mode other than 0 and 1, which then lets no candidate through.
        bool bInside = false;
        if (m_iMode == 0)
        {
            Tolva_Vector_3 const xOffset = xCandidate - xCentre;
            // Squared lengths are compared, which spares a square root, and the border is
            // included: offset (3, 0, 4) with radius 5 gives 25 <= 25.
            bInside = xOffset.Dot(xOffset) <= fRadius * fRadius;
        }
        else if (m_iMode == 1)
            bInside = IsVectorWithinHexRadius(xCentre, xCandidate, fRadius);
        if (bInside)
            Tolva_FG2_Nodes_Local::AppendGrowing(*pxTarget, xOriginal);
    }
}

bool Tolva_FG2_Node_GetPositionsWithinDistance::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    if (!ReadTypeVersion(rxReader, kiRecordVersion, iVersion) || !ReadBaseRecord(rxReader))
        return false;
    if (!rxReader.Read(m_fRadius) || !rxReader.ReadBool(m_bFlatten))
        return Tolva_FG2_Nodes_Local::CutShort();
    // Version 0 has no mode, so the member keeps its value, 0 by default, which selects the sphere
    // test. The version has to be tested first, or the read would run past such a record.
    return iVersion < 1 || rxReader.Read(m_iMode) || Tolva_FG2_Nodes_Local::CutShort();
}

void Tolva_FG2_Node_GetPositionsWithinDistance::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiRecordVersion;
    WriteBaseRecord(rxStream);
    // The mode goes last, so a version 0 record is simply the same layout without its end.
    rxStream << m_fRadius << m_bFlatten << m_iMode;
}
