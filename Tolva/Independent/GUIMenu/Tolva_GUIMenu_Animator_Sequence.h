#pragma once
// Tolva_GUIMenu_Animator_Sequence: a named keyframe track of the menus, read
// from the "UIAN" chunk and kept by Tolva_GUIMenu_Animator_Storage under its
// name hash. Its keys, flags, parametric bindings and trigger collection
// are kept; animators read them (Tolva_GUIMenu_Animator). A parametric
// sequence is placed by a float console variable (mapped from its range) or
// by the float a console command prints. Key times and f32 values, the
// length, the smoothing time and the range must be finite numbers.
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
    // The newest version.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // Passes over one record; false as the read would be.
    static bool SkipChunkData(Tolva_RecordReader& rxIn);
    // The size of one key value of a data type (0 outside 1 to 5).
    static unsigned int GetFrameDataSize(int iDataType);
    float GetFrameTime(unsigned int uIndex) const { return uIndex < m_xKeyTimes.size() ? m_xKeyTimes[uIndex] : 0.0f; }
    // The packed value of a key (GetFrameDataSize bytes); index below the
    // key count and a data type of 1 to 5.
    unsigned char const* GetFrameData(unsigned int uIndex) const
    {
        return m_xKeyValues.data() + static_cast<size_t>(uIndex) * GetFrameDataSize(m_iDataType);
    }
    bool IsParametric() const { return m_xParametricVariable.m_uNameHash || m_xParametricCommand.m_uNameHash; }
    // The parametric variable's float value as it is (0 when it is missing
    // or not a float variable).
    float GetParametricVariableValue() const;
    // The position the parametric variable or command gives, 0 to 1 (0 when
    // neither answers a float or the range is empty).
    float GetParametricFromConsoleVarOrCmd() const;
    // Copies the trigger over the first trigger of its event (none: nothing).
    void AddTrigger(Tolva_GUIMenu_Trigger const& rxTrigger);
    // Once per menu update: the global animation timer moves by the frame time.
    static void Update();

    unsigned int m_uNameHash = 0;
    unsigned int m_uStateFlags = 0;
    unsigned int m_uModifyType = 0;
    int m_iDataType = 0;
    std::vector<float> m_xKeyTimes;
    std::vector<unsigned char> m_xKeyValues; // key count x GetFrameDataSize
    float m_fLength = 0.0f;
    unsigned int m_uFlags = 0;
    unsigned int m_uParametricVariableHash = 0;
    Tolva_GUIMenu_ConsoleVar m_xParametricVariable;
    Tolva_GUIMenu_ConsoleCmd m_xParametricCommand;
    bool m_bUseGlobalTimer = false;
    bool m_bSmoothParametric = false;
    float m_fSmoothingTime = 0.0f;
    unsigned int m_uCurve = 0;
    unsigned int m_uParametricCommandHash = 0;
    float m_fRangeMinimum = 0.0f;
    float m_fRangeMaximum = 1.0f;
    Tolva_GUIMenu_Trigger_Collection m_xTriggers;

    static bool s_bUseOldAnimStateFlags;
    static float s_fGlobalAnimationTimer;
};

// Old sequences (records before version 5) carry no triggers: the
// conversion offers each of their state flags (2, 1, 4, 8, 16, 32, 1024 and
// 8192, in that order) a trigger playing the animation on the flag's enter
// event and pausing it on its exit event, then one setting the first frame
// on event 22, and adds that action to the first triggers of events 49 and
// 23. Every offer goes through AddTrigger, which only replaces a trigger the
// sequence already has, so a sequence without a trigger array keeps running
// on its state flags.
class Tolva_GUIMenu_Trigger_System
{
public:
    static void ConvertOldSystem(Tolva_GUIMenu_Animator_Sequence& rxSequence);
    static void ConvertOldSystem(Tolva_GUIMenu_Animator_Sequence& rxSequence, unsigned int uStateFlag);
};
