/*
 * Turns the three layer payloads into flat little-endian byte vectors and back. Each reader first
 * passes CheckSize, then decodes at fixed offsets that mirror the order of the writer's Put calls,
 * so a field added or moved in one has to change in the other and in the matching byte-count
 * constant. The trigger reader also holds the state and link against the receiver's graph before
 * it fills the caller's payload. No state is kept between calls.
 */
#include "Tolva/Independent/Animation/Tolva_AnimLayer_Messages.h"

#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstring>

namespace Tolva_AnimLayer_Messages_Local
{
namespace
{
// Shifting instead of copying memory gives the same bytes on any host: 0x12345678 goes out as 78
// 56 34 12.
void Put32(std::vector<uint8_t>& rxOut, uint32_t uValue)
{
    for (unsigned int u = 0; u < 4; ++u)
        rxOut.push_back(static_cast<uint8_t>(uValue >> (8 * u)));
}
void Put16(std::vector<uint8_t>& rxOut, uint16_t uValue)
{
    rxOut.push_back(static_cast<uint8_t>(uValue));
    rxOut.push_back(static_cast<uint8_t>(uValue >> 8));
}
void PutFloat(std::vector<uint8_t>& rxOut, float fValue)
{
    uint32_t uBits;
    // memcpy takes the float's bit pattern without breaking the aliasing rules; the bits then
    // travel like any other 32-bit value.
    std::memcpy(&uBits, &fValue, sizeof uBits);
    Put32(rxOut, uBits);
}
uint32_t Get32(uint8_t const* pu)
{
    // The bytes are widened to uint32_t before the shift; a byte promoted to int and shifted by 24
    // could run into the sign bit.
    return uint32_t(pu[0]) | uint32_t(pu[1]) << 8 | uint32_t(pu[2]) << 16 | uint32_t(pu[3]) << 24;
}
uint16_t Get16(uint8_t const* pu)
{
    return static_cast<uint16_t>(pu[0] | pu[1] << 8);
}
float GetFloat(uint8_t const* pu)
{
    uint32_t const uBits = Get32(pu);
    float fValue;
    std::memcpy(&fValue, &uBits, sizeof fValue);
    return fValue;
}
bool CheckSize(char const* pcWhat, void const* pData, unsigned int uSize, unsigned int uNeeded)
{
    // A null pointer is reported as 0 bytes whatever size came with it. A longer payload passes,
    // so the cancel and trigger readers ignore trailing bytes.
    if (pData && uSize >= uNeeded)
        return true;
    Tolva_CommandConsole::Printf("Layer %s message: %u bytes, needs %u; refused", pcWhat, pData ? uSize : 0u, uNeeded);
    return false;
}
} // namespace
} // namespace Tolva_AnimLayer_Messages_Local

std::vector<uint8_t> Tolva_AnimLayer_Messages::WriteStartSequence(Tolva_AnimLayer_StartSequencePayload const& rxPayload)
{
    using namespace Tolva_AnimLayer_Messages_Local;
    std::vector<uint8_t> xOut;
    // A null data pointer counts as no data whatever length is set, which keeps the insert range
    // below empty.
    unsigned int const uData = rxPayload.m_puData ? rxPayload.m_uDataLength : 0u;
    xOut.reserve(kuStartSequenceFixedBytes + uData);
    Put32(xOut, rxPayload.m_uSequenceHash);
    Put32(xOut, rxPayload.m_uClientID);
    Put32(xOut, rxPayload.m_uTargetGuid);
    Put32(xOut, rxPayload.m_uRandomSeed);
    // The one-byte flag takes four bytes in the message; little-endian order puts it at offset 16,
    // where the reader picks up just that byte.
    Put32(xOut, uData ? rxPayload.m_uDataFlag : 0u);
    xOut.insert(xOut.end(), rxPayload.m_puData, rxPayload.m_puData + uData);
    return xOut;
}

std::vector<uint8_t> Tolva_AnimLayer_Messages::WriteCancelSequence(Tolva_AnimLayer_CancelSequencePayload const& rxPayload)
{
    using namespace Tolva_AnimLayer_Messages_Local;
    std::vector<uint8_t> xOut;
    Put32(xOut, rxPayload.m_uSequenceHash);
    Put32(xOut, rxPayload.m_uClientID);
    return xOut;
}

std::vector<uint8_t> Tolva_AnimLayer_Messages::WriteTriggerLayer(Tolva_AnimLayer_TriggerLayerPayload const& rxPayload)
{
    using namespace Tolva_AnimLayer_Messages_Local;
    std::vector<uint8_t> xOut;
    Put32(xOut, rxPayload.m_uLayerHash);
    Put32(xOut, rxPayload.m_uClipHash);
    Put32(xOut, rxPayload.m_uClientID);
    PutFloat(xOut, rxPayload.m_fWeight);
    Put16(xOut, rxPayload.m_uState);
    Put16(xOut, rxPayload.m_uLink);
    return xOut;
}

bool Tolva_AnimLayer_Messages::ReadStartSequence(void const* pData, unsigned int uSize, Tolva_AnimLayer_StartSequencePayload& rxOut)
{
    using namespace Tolva_AnimLayer_Messages_Local;
    if (!CheckSize("start-sequence", pData, uSize, kuStartSequenceFixedBytes))
        return false;
    uint8_t const* const pu = static_cast<uint8_t const*>(pData);
    rxOut.m_uSequenceHash = Get32(pu);
    rxOut.m_uClientID = Get32(pu + 4);
    rxOut.m_uTargetGuid = Get32(pu + 8);
    rxOut.m_uRandomSeed = Get32(pu + 12);
    rxOut.m_uDataFlag = pu[16];
    // Whatever follows the 20 fixed bytes is data: a 26-byte payload gives a length of 6. m_puData
    // points into pData, so that buffer must outlive the use of rxOut.
    rxOut.m_uDataLength = uSize - kuStartSequenceFixedBytes;
    rxOut.m_puData = rxOut.m_uDataLength ? pu + kuStartSequenceFixedBytes : nullptr;
    return true;
}

bool Tolva_AnimLayer_Messages::ReadCancelSequence(void const* pData, unsigned int uSize, Tolva_AnimLayer_CancelSequencePayload& rxOut)
{
    using namespace Tolva_AnimLayer_Messages_Local;
    if (!CheckSize("cancel-sequence", pData, uSize, kuCancelSequenceBytes))
        return false;
    uint8_t const* const pu = static_cast<uint8_t const*>(pData);
    rxOut.m_uSequenceHash = Get32(pu);
    rxOut.m_uClientID = Get32(pu + 4);
    return true;
}

bool Tolva_AnimLayer_Messages::ReadTriggerLayer(void const* pData, unsigned int uSize, Tolva_Animation_Layer_Graph const* pxGraph,
                                                Tolva_AnimLayer_TriggerLayerPayload& rxOut)
{
    using namespace Tolva_AnimLayer_Messages_Local;
    if (!CheckSize("trigger", pData, uSize, kuTriggerLayerBytes))
        return false;
    uint8_t const* const pu = static_cast<uint8_t const*>(pData);
    // Decoded into a local first, so that a refused message leaves rxOut as it was.
    Tolva_AnimLayer_TriggerLayerPayload xRead;
    xRead.m_uLayerHash = Get32(pu);
    xRead.m_uClipHash = Get32(pu + 4);
    xRead.m_uClientID = Get32(pu + 8);
    xRead.m_fWeight = GetFloat(pu + 12);
    xRead.m_uState = Get16(pu + 16);
    xRead.m_uLink = Get16(pu + 18);
    if (pxGraph)
    {
        if (xRead.m_uState >= pxGraph->GetNumStates())
        {
            Tolva_CommandConsole::Printf("Layer trigger message: state %u outside the graph's %u; refused", unsigned(xRead.m_uState),
                                         pxGraph->GetNumStates());
            return false;
        }
        // 0xFFFF: no link, the state plays directly.
        if (xRead.m_uLink != 0xFFFF && xRead.m_uLink >= pxGraph->GetNumLinks())
        {
            Tolva_CommandConsole::Printf("Layer trigger message: link %u outside the graph's %u; refused", unsigned(xRead.m_uLink),
                                         pxGraph->GetNumLinks());
            return false;
        }
    }
    rxOut = xRead;
    return true;
}
