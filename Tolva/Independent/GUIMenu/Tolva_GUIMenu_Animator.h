#pragma once
// Tolva_GUIMenu_Animator: one object's use of a shared animator sequence (by
// name hash), with its start condition, speed and start delay. This holds
// the record; playing animators is still to be built (see the placeholder
// table).
//
// Record (newest version 4): u32 version; sequence name (string, 127
// characters kept); [v2+: start conditions, bool auto start]; f32 speed;
// [v1+: 4 bytes, skipped]; [v3+: f32 start delay]; [v4+: bool starts
// finished]. A speed or delay that is not a finite number fails the read.
//
// Threads: the thread that loads archives; the main thread afterwards.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ConditionVar.h"

#include <string>

class Tolva_GUIMenu_Animator
{
public:
    static constexpr unsigned int kuNewestVersion = 4;

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    std::string m_xSequenceName;
    unsigned int m_uSequenceHash = 0;
    Tolva_GUIMenu_ConditionVarManager m_xStartConditions;
    bool m_bAutoStart = false;
    float m_fSpeed = 1.0f;
    float m_fStartDelay = 0.0f;
    bool m_bStartsFinished = false;
};
