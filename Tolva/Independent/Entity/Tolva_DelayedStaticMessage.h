#pragma once
// Tolva_DelayedStaticMessage: a static message waiting for its delay to run
// out. The pending messages live in two lists (s_axPending); saves carry them
// in the in-game static message chunk, which reads them all back into the first.
//
// Record: u16 type, u16 data size, u32 target guid, f32 delay, f32
// probability, u32 message word, the data bytes, f32 and u32 kept as stored.
//
// Threads: main thread only.
#include <vector>

class Tolva_Chunk_Stream;

class Tolva_DelayedStaticMessage
{
public:
    // False (console line, message unchanged) when the record is cut short.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    unsigned short m_usType = 0;
    unsigned int m_uTarget = 999;
    float m_fDelay = 0.0f;
    float m_fProbability = 1.0f;
    unsigned int m_uMessageWord = 0;
    std::vector<unsigned char> m_xData;   // at most 65535 bytes
    float m_fTrailingValue = 0.0f;
    unsigned int m_uTrailingWord = 0;

    static constexpr unsigned int kuNumPendingLists = 2;
    static std::vector<Tolva_DelayedStaticMessage> s_axPending[kuNumPendingLists];
    static unsigned int GetNumPending() { return static_cast<unsigned int>(s_axPending[0].size() + s_axPending[1].size()); }
    // Frees every pending message.
    static void ResetPending();
};
