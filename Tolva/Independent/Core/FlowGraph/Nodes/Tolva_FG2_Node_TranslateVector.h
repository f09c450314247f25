/*
 * Declares a node without fields that takes two positions and yields a third; source and
 * translation share the position contract, so they are told apart by connector id and not by type.
 */
#pragma once
// Tolva_FG2_Node_TranslateVector: a position moved by a translation.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_NodeType.h"

class Tolva_FG2_Node_TranslateVector final : public Tolva_FG2_NodeType<0xD9C82011u, 0>
{
public:
    static constexpr unsigned int kuDataSource = 0x82737045u;
    static constexpr unsigned int kuDataTranslation = 0x2691A881u;
    static constexpr unsigned int kuDataResult = 0x8030D047u;
    unsigned int GetInputContract(unsigned int uId) const override;
    unsigned int GetOutputContract(unsigned int uId) const override;
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override;
};
