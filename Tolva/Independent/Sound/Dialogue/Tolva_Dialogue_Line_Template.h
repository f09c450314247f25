#pragma once
// Tolva_Dialogue_Line_Template: how a line's voice gets its audio (streamed
// from disk, loaded on demand). Kept by Tolva_Dialogue_Storage under the
// name hash; filled by the "DLLT" chunk.
//
// Threads: filled by the thread that loads archives; read afterwards.

class Tolva_Dialogue_Line_Template
{
public:
    explicit Tolva_Dialogue_Line_Template(unsigned int uNameHash = 0) : m_uNameHash(uNameHash) {}

    unsigned int m_uNameHash = 0;
    bool m_bStreamed = false;
    bool m_bDynamicLoad = false;
};
