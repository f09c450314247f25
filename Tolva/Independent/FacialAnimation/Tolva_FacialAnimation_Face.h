#pragma once
// Tolva_FacialAnimation_Face and Tolva_FacialAnimation_FaceAnimation: what
// "FACE" and "FAAN" chunks carry. A face lists the name hashes of its shapes;
// a face animation has a length and keys (time, shape hash, weight). The
// facial-animation system owns both by name hash.
//
// Face record: u32 version (1), u32 flags, u32 shape count n, n × u32 shape hashes.
// Face animation record: u32 version (1), float length, u32 key count n,
// n × (float time, u32 shape hash, float weight).
//
// Threads: the thread that loads archives (the loader's) fills these during a
// load and the main thread reads them once it has completed; nothing here is
// locked.
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"

class Tolva_Chunk_Stream;

class Tolva_FacialAnimation_Face
{
public:
    static constexpr unsigned int kuVersion = 1;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    unsigned int m_uFlags = 0;
    Tolva_Collection_Vector<unsigned int> m_xShapes;
};

class Tolva_FacialAnimation_FaceAnimation
{
public:
    static constexpr unsigned int kuVersion = 1;
    struct Key
    {
        float m_fTime;
        unsigned int m_uShape;
        float m_fWeight;
    };
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    float m_fLength = 0.0f;
    Tolva_Collection_Vector<Key> m_xKeys;
};
