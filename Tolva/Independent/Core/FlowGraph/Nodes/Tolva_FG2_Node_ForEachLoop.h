#pragma once
// Tolva_FG2_Node_ForEachLoop: walks a position array: FlowStartIteration
// starts over, FlowNextElementEnd moves on; each step finishes through
// FlowNextElementStart while elements remain, else through the done output.
// The current element is on its data output.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_NodeType.h"

#include <cstdint>

class Tolva_FG2_Node_ForEachLoop final : public Tolva_FG2_NodeType<0xFB5FF3EEu, 0>
{
public:
    static constexpr unsigned int kuFlowStartIteration = 0xE97B5169u;
    static constexpr unsigned int kuFlowNextElementEnd = 0x49404840u;
    static constexpr unsigned int kuDataInputArray = 0xD4314BF9u;
    static constexpr unsigned int kuFlowNextElementStart = 0xFB173E87u;
    static constexpr unsigned int kuFlowDone = 0x06C8F6ABu;
    static constexpr unsigned int kuDataElement = 0xA18C27D9u;
    unsigned int GetInputContract(unsigned int uId) const override;
    unsigned int GetOutputContract(unsigned int uId) const override;
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override;
    void OnEnterNode() override;
    void OnResetNode() override { m_bIterating = false; }

private:
    Tolva_FG2_PositionArray m_xArray;
    uint64_t m_uIndex = 0;
    bool m_bIterating = false;
};
