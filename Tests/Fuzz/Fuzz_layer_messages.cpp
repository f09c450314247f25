// Layer network message payloads: the first byte picks the message (230,
// 231 or 232), the rest is its payload. An accepted trigger payload names a
// state and a link inside a three-state graph; every accepted payload writes
// back to the bytes it was read from.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Animation/Tolva_AnimLayer_Messages.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"

#include "Tests/Tolva/Independent/Animation/Tolva_TestLayerGraphs.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 0x10000)
        return 0;
    using Messages = Tolva_AnimLayer_Messages;
    uint8_t const* const puPayload = pData + 1;
    unsigned int const uPayload = static_cast<unsigned int>(uSize - 1);
    switch (pData[0] % 3)
    {
    case 0:
    {
        Tolva_AnimLayer_StartSequencePayload xRead;
        if (!Messages::ReadStartSequence(puPayload, uPayload, xRead))
            return 0;
        if (xRead.m_uDataLength + Messages::kuStartSequenceFixedBytes != uPayload)
            __builtin_trap();
        break;
    }
    case 1:
    {
        Tolva_AnimLayer_CancelSequencePayload xRead;
        if (Messages::ReadCancelSequence(puPayload, uPayload, xRead) &&
            std::memcmp(Messages::WriteCancelSequence(xRead).data(), puPayload, Messages::kuCancelSequenceBytes) != 0)
            __builtin_trap();
        break;
    }
    default:
    {
        static Tolva_Animation_Layer_Graph const* ls_pxGraph = [] {
            auto* pxGraph = new Tolva_Animation_Layer_Graph;
            Tolva_TestLayerGraphs::AddStates(*pxGraph, 3);
            Tolva_TestLayerGraphs::SetLinks(*pxGraph, {{0, 1}, {1, 2}});
            return pxGraph;
        }();
        Tolva_AnimLayer_TriggerLayerPayload xRead;
        if (!Messages::ReadTriggerLayer(puPayload, uPayload, ls_pxGraph, xRead))
            return 0;
        if (xRead.m_uState >= ls_pxGraph->GetNumStates() || (xRead.m_uLink != 0xFFFF && xRead.m_uLink >= ls_pxGraph->GetNumLinks()))
            __builtin_trap();
        if (std::memcmp(Messages::WriteTriggerLayer(xRead).data(), puPayload, Messages::kuTriggerLayerBytes) != 0)
            __builtin_trap();
        break;
    }
    }
    return 0;
}
