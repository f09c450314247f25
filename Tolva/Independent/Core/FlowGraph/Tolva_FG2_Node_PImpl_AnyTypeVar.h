#pragma once
// The variable inputs of Tolva_FG2_Node_AnyTypeVarInput: Tolva_FG2_Node_PImpl_AnyTypeVarBase and
// Tolva_FG2_Node_PImpl_AnyTypeVar<float | Tolva_Vector_3>.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_DataWrapper.h"
#include "Tolva/Independent/Core/Tolva_Any_Expression.h"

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
