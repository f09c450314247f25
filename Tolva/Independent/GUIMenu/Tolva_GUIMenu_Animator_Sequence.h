#pragma once
// Tolva_GUIMenu_Animator_Sequence: a named keyframe track of the menus, read
// from the "UIAN" chunk and kept by Tolva_GUIMenu_Animator_Storage under its
// name hash. Its keys, flags, parametric bindings (their name hashes) and
// trigger collection are kept.
//
// Record (newest version 6): u32 version, state flags, modify type, i32 data
// type, u32 key count n, n key times, n key values (data type 1: f32, 2:
// i32, 3: two f32, 4 and 5: four f32, others none), f32 length, u32 flags,
// [v2+: parametric variable record, bool global timer], [v3+: bool smooth,
// f32 smoothing time], [v4+: u32 curve], [v5+: trigger collection, bool old
// state-flag system], [v6+: parametric command record, f32 range minimum and
// maximum].
//
// Threads: the thread that loads archives; the main thread afterwards.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Trigger.h"

#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

class Tolva_GUIMenu_Animator_Sequence
{
public:
    static constexpr unsigned int kuNewestVersion = 6;

    explicit Tolva_GUIMenu_Animator_Sequence(unsigned int uNameHash = 0) : m_uNameHash(uNameHash) {}

    // False (a version above 6 or a record cut short) leaves the sequence
    // half read: read into a fresh sequence.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    // The newest version, with no parametric bindings.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // Passes over one record; false as the read would be.
    static bool SkipChunkData(Tolva_RecordReader& rxIn);
    // The size of one key value of a data type (0 outside 1 to 5).
    static unsigned int GetFrameDataSize(int iDataType);

    unsigned int m_uNameHash = 0;
    unsigned int m_uStateFlags = 0;
    unsigned int m_uModifyType = 0;
    int m_iDataType = 0;
    std::vector<float> m_xKeyTimes;
    std::vector<unsigned char> m_xKeyValues; // key count x GetFrameDataSize
    float m_fLength = 0.0f;
    unsigned int m_uFlags = 0;
    unsigned int m_uParametricVariableHash = 0;
    bool m_bUseGlobalTimer = false;
    bool m_bSmoothParametric = false;
    float m_fSmoothingTime = 0.0f;
    unsigned int m_uCurve = 0;
    unsigned int m_uParametricCommandHash = 0;
    float m_fRangeMinimum = 0.0f;
    float m_fRangeMaximum = 0.0f;
    Tolva_GUIMenu_Trigger_Collection m_xTriggers;

    static bool s_bUseOldAnimStateFlags;
};
