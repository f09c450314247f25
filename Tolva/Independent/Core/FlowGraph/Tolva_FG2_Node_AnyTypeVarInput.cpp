/*
 * Feeds an expression from a node's data inputs. A stored record or AddVarInput makes one owned
 * object per variable input, typed by its contract. EvaluateExpression has each object pull its
 * value over its link into a parameter set keyed by connector, then evaluates against that set.
 */
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_Node_AnyTypeVarInput.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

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
    // The connector must still exist on the node, so call this before removing the connector
    // itself.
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
    // The list owns the object only once it is in; after a failed push it has to be deleted here.
    if (!m_xVarInputs.PushBack(pxInput))
    {
        delete pxInput;
        return false;
    }
    // Gives the expression a zero under this identifier even before the first evaluation.
    pxInput->SetData(m_xContext.m_xExtraParameters);
    return true;
}

bool Tolva_FG2_Node_AnyTypeVarInput::EvaluateExpression(Tolva_Any_Type& rxResult)
{
    // Starts empty so that values from the last evaluation or from removed inputs cannot linger.
    // An unlinked number input on connector 7 adds parameter 7 with value 0.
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
    // The sign is tested before the cast, which would turn -1 into 4294967295. Each entry is two
    // 4-byte values, so 64 inputs need 512 bytes left in the record.
    if (iCount < 0 || iCount > kiMaxVarInputs || !rxReader.HasRoomFor(static_cast<unsigned int>(iCount), 8))
    {
        Tolva_CommandConsole::Printf("FG2: %d variable inputs cannot be right", iCount);
        return false;
    }
    // Reading replaces the old inputs. A record refused above this point leaves them in place,
    // while one cut short in the loop keeps the inputs read so far.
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
        // The result is ignored so that an entry with an unsupported contract is used up and
        // reading goes on. Three entries, one of them a flow contract, give two inputs, and a
        // later write stores a count of 2.
        AddVarInput(uConnector, uContract);
    }
    return true;
}

void Tolva_FG2_Node_AnyTypeVarInput::WriteVarInputRecord(Tolva_Chunk_Stream& rxStream) const
{
    // The order must match ReadVarInputRecord, which reads without any field markers.
    rxStream << kiVarInputVersion;
    WriteBaseRecord(rxStream);
    m_xExpression.WriteToChunkStream(rxStream);
    rxStream << static_cast<int>(m_xVarInputs.GetCount());
    for (Tolva_FG2_Node_PImpl_AnyTypeVarBase const* pxInput : m_xVarInputs)
        rxStream << pxInput->m_uConnector << pxInput->m_uContract;
}
