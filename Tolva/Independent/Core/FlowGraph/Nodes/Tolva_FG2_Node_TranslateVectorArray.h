#pragma once
// Tolva_FG2_Node_TranslateVectorArray: every position of an array moved by a
// translation.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_NodeType.h"

class Tolva_FG2_Node_TranslateVectorArray final : public Tolva_FG2_NodeType<0xC0DAB4E8u, 0>
{
public:
    static constexpr unsigned int kuDataSourceArray = 0xA77D6534u;
    static constexpr unsigned int kuDataTranslation = 0xC3D16504u;
    static constexpr unsigned int kuDataResultArray = 0x8C85B672u;
    unsigned int GetInputContract(unsigned int uId) const override;
    unsigned int GetOutputContract(unsigned int uId) const override;
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override;
};
