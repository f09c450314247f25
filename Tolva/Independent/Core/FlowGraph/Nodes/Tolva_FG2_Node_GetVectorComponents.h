/*
 * Declares a node with one position input and three number outputs, told apart by connector id; it
 * has no fields of its own, so an answer depends on what the input delivers at the time of the
 * request.
 */
#pragma once
// Tolva_FG2_Node_GetVectorComponents: the x, y and z of a position.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_NodeType.h"

class Tolva_FG2_Node_GetVectorComponents final : public Tolva_FG2_NodeType<0x3C380FEFu, 0>
{
public:
    static constexpr unsigned int kuDataVectorIn = 0xBB684F52u;
    static constexpr unsigned int kuDataX = 0x6AB34680u;
    static constexpr unsigned int kuDataY = 0x6AB3BADFu;
    static constexpr unsigned int kuDataZ = 0x6AB42F3Eu;
    unsigned int GetInputContract(unsigned int uId) const override;
    unsigned int GetOutputContract(unsigned int uId) const override;
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override;
};
