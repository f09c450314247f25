#pragma once
// Tolva_FG2_Node_GetArrayDifference: the source elements that are not in the
// remove set, in order.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_NodeType.h"

class Tolva_FG2_Node_GetArrayDifference final : public Tolva_FG2_NodeType<0xA87BE640u, 0>
{
public:
    static constexpr unsigned int kuDataSource = 0xC14E8EDAu;
    static constexpr unsigned int kuDataRemoveSet = 0x023933EFu;
    static constexpr unsigned int kuDataOut = 0x5605A764u;
    unsigned int GetInputContract(unsigned int uId) const override;
    unsigned int GetOutputContract(unsigned int uId) const override;
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override;
};
