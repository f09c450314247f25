#pragma once
// Tolva_FG2_Node: the base of every node of a second-generation flow graph
// (Tolva_FG2.h). A node-graph node whose connectors carry contracts (a flow
// connector passes control; a data connector carries a number, a position or
// a position array), with the activation model of the flow graphs:
// 0 inactive, 2 entering (entered at its next update), 3 running (updated
// every graph update). Finishing through an output connector activates the
// node at the other end of that connector's first link, through the input
// connector the link names; identifier 0 stands for the first flow output.
//
// Values move by pull: a node asks for one of its data inputs through a typed
// wrapper pointing at its own variable (pre-set to a default); when exactly
// one link reaches that input, the source node fills the wrapper
// (FulfillContractForOutputConnector), pulling its own inputs the same way.
// A wrapper knows the type it points at, so a value of another type (links
// between connectors of different contracts) is never written through it.
// A pull that comes back to a node already answering one (a cycle of data
// links) or that runs deeper than kuMaxPullDepth is refused with a console
// line; the wrapper keeps its default.
//
// Node record, after the node type's own i32 version: i32 version (1; above
// 1 refused), a string (dropped), the node-graph node record.
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/NodeGraph/Tolva_NodeGraph.h"
#include "Tolva/Independent/Core/Tolva_Any_Expression.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_FG2;

// Connector contracts (name hashes of the contract names).
namespace Tolva_FG2_Contract
{
constexpr unsigned int kuFlow = 0x480DB503u;
constexpr unsigned int kuNumber = 0xC0F90948u;
constexpr unsigned int kuPosition = 0xBFA6E768u;
constexpr unsigned int kuPositionArray = 0x8107A20Eu;
} // namespace Tolva_FG2_Contract

typedef Tolva_Collection_Vector<Tolva_Vector_3> Tolva_FG2_PositionArray;

// Points at the caller's storage of one value type.
class Tolva_FG2_DataWrapper_Base
{
public:
    virtual ~Tolva_FG2_DataWrapper_Base() = default;
    // The storage when it holds a T, else null.
    template <class T>
    T* Get() const;
    unsigned int GetContract() const { return m_uContract; }

protected:
    Tolva_FG2_DataWrapper_Base(void* pvData, unsigned int uContract) : m_pvData(pvData), m_uContract(uContract) {}

private:
    void* m_pvData;
    unsigned int m_uContract;
};

template <class T>
struct Tolva_FG2_ContractOf;
template <>
struct Tolva_FG2_ContractOf<float>
{
    static constexpr unsigned int kuContract = Tolva_FG2_Contract::kuNumber;
};
template <>
struct Tolva_FG2_ContractOf<Tolva_Vector_3>
{
    static constexpr unsigned int kuContract = Tolva_FG2_Contract::kuPosition;
};
template <>
struct Tolva_FG2_ContractOf<Tolva_FG2_PositionArray>
{
    static constexpr unsigned int kuContract = Tolva_FG2_Contract::kuPositionArray;
};

template <class T>
class Tolva_FG2_DataWrapper final : public Tolva_FG2_DataWrapper_Base
{
public:
    explicit Tolva_FG2_DataWrapper(T* pxData) : Tolva_FG2_DataWrapper_Base(pxData, Tolva_FG2_ContractOf<T>::kuContract)
    {
    }
};

template <class T>
T* Tolva_FG2_DataWrapper_Base::Get() const
{
    return m_uContract == Tolva_FG2_ContractOf<T>::kuContract ? static_cast<T*>(m_pvData) : nullptr;
}

class Tolva_FG2_Node : public Tolva_NG_Node
{
public:
    enum STATE : int
    {
        STATE_INACTIVE = 0,
        STATE_HELD = 1,
        STATE_ENTERING = 2,
        STATE_RUNNING = 3,
    };
    static constexpr int kiBaseRecordVersion = 1;
    static constexpr unsigned int kuMaxPullDepth = 256;
    // Disabled nodes pass control on at once; a chain of them longer than
    // this (a loop of disabled nodes) is cut with a console line.
    static constexpr unsigned int kuMaxPassThrough = 64;

    // Writes the value of that output connector; nothing in the base.
    virtual void FulfillContractForOutputConnector(unsigned int, Tolva_FG2_DataWrapper_Base*) {}
    virtual unsigned int GetInputContract(unsigned int) const { return 0; }
    virtual unsigned int GetOutputContract(unsigned int) const { return 0; }
    // Activates the output (0: the first flow output), then leaves the node
    // if it is still active.
    virtual void Finish(unsigned int uOutputConnector);
    virtual bool CanEnterNode() { return true; }
    virtual void OnResetNode() {}
    virtual void OnEnterNode() { Finish(0); }
    virtual void OnRetriggerNode() {}
    virtual void OnUpdateNode() {}
    virtual void OnPauseNode(bool) {}
    virtual void OnExitNode() {}
    // The graph's owner guid; 999 without a graph.
    virtual unsigned int GetOwnerGuid() const;

    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    bool IsActivated() const { return m_iState != STATE_INACTIVE; }
    int GetState() const { return m_iState; }
    unsigned int GetEntryConnector() const { return m_uEntryConnector; }
    void SetActivated(bool bActivate, unsigned int uInputConnector);
    void Update();
    void ActivateOutput(unsigned int uOutputConnector);
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }

    // Pulls the value of that input from the node linked to it (exactly one link).
    void GetInputContractData(unsigned int uInputConnector, Tolva_FG2_DataWrapper_Base* pxWrapper) const;
    // The pull into a variable pre-set to the default.
    template <class T>
    T PullInput(unsigned int uInputConnector, T const& xDefault) const
    {
        T xValue = xDefault;
        Tolva_FG2_DataWrapper<T> xWrapper(&xValue);
        GetInputContractData(uInputConnector, &xWrapper);
        return xValue;
    }
    Tolva_FG2* GetParentNodeGraph() const;

protected:
    // The node type's own i32 version (refused above iMaxVersion).
    static bool ReadTypeVersion(Tolva_RecordReader& rxReader, int iMaxVersion, int& riVersion);
    // The FG2 node record.
    bool ReadBaseRecord(Tolva_RecordReader& rxReader);
    void WriteBaseRecord(Tolva_Chunk_Stream& rxStream) const;
    // Asks the node at the other end of the first link of output connector
    // uId for its input contract (0 when none).
    unsigned int GetLinkedInputContract(unsigned int uId) const;
    // Asks the source of the first link into input connector uId for its
    // output contract (0 when none).
    unsigned int GetLinkedOutputContract(unsigned int uId) const;

private:
    friend class Tolva_FG2;
    unsigned int m_uEntryConnector = 0;
    int m_iState = STATE_INACTIVE;
    bool m_bEnabled = true;
    mutable bool m_bAnswering = false; // a pull or contract query is inside this node
};

// A node type with no fields of its own beyond its version.
template <unsigned int kuHash, int kiVersion>
class Tolva_FG2_NodeType : public Tolva_FG2_Node
{
public:
    static constexpr unsigned int kuTypeHash = kuHash;
    static constexpr int kiRecordVersion = kiVersion;
    unsigned int GetTypeHash() const override { return kuHash; }
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override
    {
        int iVersion = 0;
        return ReadTypeVersion(rxReader, kiVersion, iVersion) && ReadBaseRecord(rxReader);
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << kiVersion;
        WriteBaseRecord(rxStream);
    }
};

class Tolva_FG2_Node_AnyTypeVarInput;

// A variable input of an expression node: a number or position data input
// whose value the expression sees as an extra parameter named by the
// connector identifier.
class Tolva_FG2_Node_PImpl_AnyTypeVarBase
{
public:
    typedef Tolva_Any_Expression::Context::ExtraParameters ExtraParameters;
    Tolva_FG2_Node_PImpl_AnyTypeVarBase(Tolva_FG2_Node_AnyTypeVarInput* pxNode, unsigned int uConnector,
                                        unsigned int uContract)
        : m_uContract(uContract), m_pxNode(pxNode), m_uConnector(uConnector)
    {
    }
    virtual ~Tolva_FG2_Node_PImpl_AnyTypeVarBase() = default;
    // Pulls the value and adds it to the parameters.
    virtual void GetInputContractData(ExtraParameters& rxParameters) = 0;
    virtual bool IsValid() const { return true; }
    // Adds the type's zero value.
    virtual void SetData(ExtraParameters& rxParameters) = 0;

    // A variable input for a number or position contract; false (nothing
    // made) for any other.
    static bool CreatePImpl(Tolva_FG2_Node_PImpl_AnyTypeVarBase*& rpxOut, Tolva_FG2_Node_AnyTypeVarInput* pxNode,
                            unsigned int uConnector, unsigned int uContract);
    static void RemovePImpl(Tolva_FG2_Node_AnyTypeVarInput* pxNode, unsigned int uConnector);

    unsigned int m_uContract;
    Tolva_FG2_Node_AnyTypeVarInput* m_pxNode;
    unsigned int m_uConnector;
};

template <class T>
class Tolva_FG2_Node_PImpl_AnyTypeVar final : public Tolva_FG2_Node_PImpl_AnyTypeVarBase
{
public:
    Tolva_FG2_Node_PImpl_AnyTypeVar(Tolva_FG2_Node_AnyTypeVarInput* pxNode, unsigned int uConnector)
        : Tolva_FG2_Node_PImpl_AnyTypeVarBase(pxNode, uConnector, Tolva_FG2_ContractOf<T>::kuContract)
    {
    }
    void GetInputContractData(ExtraParameters& rxParameters) override;
    void SetData(ExtraParameters& rxParameters) override { SetData(rxParameters, T()); }
    void SetData(ExtraParameters& rxParameters, T const& xValue) const
    {
        rxParameters.AddParameter(m_uConnector, Tolva_Any_Type(xValue));
    }
};

// The base of the condition and expression node types: an expression fed by
// variable inputs. Variable-input record after the i32 version (0): the FG2
// node record, the expression record, i32 count, then per input u32
// connector identifier and u32 contract (contracts other than number and
// position are skipped). At most four variable inputs reach the expression.
class Tolva_FG2_Node_AnyTypeVarInput : public Tolva_FG2_Node
{
public:
    static constexpr unsigned int kuFlowIn = 0xC28F9FC7u;
    static constexpr int kiVarInputVersion = 0;
    // More stored variable inputs than this are damage.
    static constexpr int kiMaxVarInputs = 64;

    Tolva_FG2_Node_AnyTypeVarInput();
    ~Tolva_FG2_Node_AnyTypeVarInput() override;
    unsigned int GetTypeHash() const override { return 0; }
    unsigned int GetInputContract(unsigned int uId) const override;

    // Gathers every variable input into fresh parameters and evaluates.
    bool EvaluateExpression(Tolva_Any_Type& rxResult);
    Tolva_Any_Expression& GetExpression() { return m_xExpression; }
    Tolva_Any_Expression::Context& GetContext() { return m_xContext; }
    // Adds a variable input on that connector; false for other contracts.
    bool AddVarInput(unsigned int uConnector, unsigned int uContract);
    unsigned int GetNumVarInputs() const { return m_xVarInputs.GetCount(); }

protected:
    bool ReadVarInputRecord(Tolva_RecordReader& rxReader);
    void WriteVarInputRecord(Tolva_Chunk_Stream& rxStream) const;
    // The FG2 node record and the expression record (older versions).
    bool ReadNodeAndExpression(Tolva_RecordReader& rxReader);

private:
    friend class Tolva_FG2_Node_PImpl_AnyTypeVarBase;
    void DestroyVarInputs();

    Tolva_Any_Expression m_xExpression;
    Tolva_Any_Expression::Context m_xContext;
    Tolva_Collection_Vector<Tolva_FG2_Node_PImpl_AnyTypeVarBase*> m_xVarInputs;
};

template <class T>
void Tolva_FG2_Node_PImpl_AnyTypeVar<T>::GetInputContractData(ExtraParameters& rxParameters)
{
    SetData(rxParameters, m_pxNode->PullInput<T>(m_uConnector, T()));
}
