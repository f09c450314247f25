#pragma once
// Tolva_FG2_Node_End: stays active once entered: that marks its graph
// finished.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_NodeType.h"

class Tolva_FG2_Node_End final : public Tolva_FG2_NodeType<0xA03F515Du, 0>
{
public:
    static constexpr unsigned int kuFlowEnd = 0xD25AD0EDu;
    unsigned int GetInputContract(unsigned int uId) const override;
    void OnEnterNode() override {}
};
