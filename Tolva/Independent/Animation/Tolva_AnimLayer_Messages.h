#pragma once
// Tolva_AnimLayer_Messages: the payloads of the layer network messages
// (230 start sequence, 231 cancel sequence, 232 trigger layer), little-endian,
// written for sending and read back with every field checked: a payload
// shorter than its fixed part, or naming a state or a link outside the
// receiver's graph, is refused with a console line, because the receiver
// indexes its graph with what the sender wrote.
//
//   Tolva_AnimLayer_TriggerLayerPayload xTrigger;
//   if (Tolva_AnimLayer_Messages::ReadTriggerLayer(pData, uSize, &rxGraph, xTrigger))
//       ...play xTrigger.m_uState through xTrigger.m_uLink...
//
// Threads: any thread (no shared state).
#include <cstdint>
#include <vector>

class Tolva_Animation_Layer_Graph;

struct Tolva_AnimLayer_StartSequencePayload
{
    unsigned int m_uSequenceHash = 0;
    unsigned int m_uClientID = 999;
    unsigned int m_uTargetGuid = 999;
    unsigned int m_uRandomSeed = 0;
    uint8_t m_uDataFlag = 0;
    // The sequence data bytes after the fixed part (borrowed from the payload).
    uint8_t const* m_puData = nullptr;
    unsigned int m_uDataLength = 0;
};

struct Tolva_AnimLayer_CancelSequencePayload
{
    unsigned int m_uSequenceHash = 0;
    unsigned int m_uClientID = 999;
};

struct Tolva_AnimLayer_TriggerLayerPayload
{
    unsigned int m_uLayerHash = 0;
    unsigned int m_uClipHash = 0;   // 0: the state's own content
    unsigned int m_uClientID = 999;
    float m_fWeight = 0.0f;
    uint16_t m_uState = 0xFFFF;
    uint16_t m_uLink = 0xFFFF;
};

class Tolva_AnimLayer_Messages
{
public:
    static constexpr unsigned short kusMsgMove = 199;
    static constexpr unsigned short kusMsgStartSequence = 230;
    static constexpr unsigned short kusMsgCancelSequence = 231;
    static constexpr unsigned short kusMsgTriggerLayer = 232;
    static constexpr unsigned int kuStartSequenceFixedBytes = 20;
    static constexpr unsigned int kuCancelSequenceBytes = 8;
    static constexpr unsigned int kuTriggerLayerBytes = 20;
    // Where a start-sequence payload holds the sender's client id (the
    // sender fills it in after delivering its own copy).
    static constexpr unsigned int kuStartSequenceClientIDOffset = 4;

    // The data flag follows the data given (0 without bytes).
    static std::vector<uint8_t> WriteStartSequence(Tolva_AnimLayer_StartSequencePayload const& rxPayload);
    static std::vector<uint8_t> WriteCancelSequence(Tolva_AnimLayer_CancelSequencePayload const& rxPayload);
    static std::vector<uint8_t> WriteTriggerLayer(Tolva_AnimLayer_TriggerLayerPayload const& rxPayload);

    // False (with a console line) for a null or short payload; the
    // trigger-layer form also for a state or a link (other than 0xFFFF, no
    // link) outside the graph (null graph: not checked).
    static bool ReadStartSequence(void const* pData, unsigned int uSize, Tolva_AnimLayer_StartSequencePayload& rxOut);
    static bool ReadCancelSequence(void const* pData, unsigned int uSize, Tolva_AnimLayer_CancelSequencePayload& rxOut);
    static bool ReadTriggerLayer(void const* pData, unsigned int uSize, Tolva_Animation_Layer_Graph const* pxGraph,
                                 Tolva_AnimLayer_TriggerLayerPayload& rxOut);
};
