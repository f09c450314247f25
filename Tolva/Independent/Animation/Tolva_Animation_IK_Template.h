#pragma once
// Tolva_Animation_IK_Template: a named inverse-kinematics template ("IKTM"
// chunks). Making one registers it with Tolva_Animation_IK_Template_System
// under its name hash; destroying it takes it out. Until the solver exists it
// keeps the name hashes of the bones of its chains.
//
// Record: u32 version (1), u32 flags, u32 bone count n, n × u32 bone hashes
// (Tolva_Animation_HashListRecord.h).
//
// Threads: the thread that loads archives (the loader's) fills these during a
// load and the main thread reads them once it has completed; nothing here is
// locked.
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"

class Tolva_Chunk_Stream;

class Tolva_Animation_IK_Template
{
public:
    static constexpr unsigned int kuVersion = 1;
    static constexpr unsigned int kuMaxNameLength = 127;

    explicit Tolva_Animation_IK_Template(char const* szName);
    ~Tolva_Animation_IK_Template();
    Tolva_Animation_IK_Template(Tolva_Animation_IK_Template const&) = delete;
    Tolva_Animation_IK_Template& operator=(Tolva_Animation_IK_Template const&) = delete;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool IsRegistered() const { return m_bRegistered; }

    char m_acName[kuMaxNameLength + 1] = {};
    unsigned int m_uNameHash = 0;
    unsigned int m_uFlags = 0;
    Tolva_Collection_Vector<unsigned int> m_xBones;

private:
    bool m_bRegistered = false;
};
