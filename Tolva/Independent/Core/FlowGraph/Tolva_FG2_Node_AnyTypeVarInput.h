#pragma once
// Tolva_FG2_Node_AnyTypeVarInput: the base of the condition and expression
// node types.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_Node.h"
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_Node_PImpl_AnyTypeVar.h"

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
    // [Limit: 0 <= stored variable inputs <= 64]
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
