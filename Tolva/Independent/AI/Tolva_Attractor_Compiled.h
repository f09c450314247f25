#pragma once
// Tolva_Attractor_Compiled: one placed attractor, the segment between two
// points widened by a radius, with its type word, a second word, a facing
// normal, its run in the shared link pool (Tolva_Attractor_System::s_puLinks)
// and its current and initial state.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Attractor_Compiled
{
public:
    unsigned int m_uAttractorWord = 0; // the attractor's type hash
    float m_fRadius = 0.0f;
    Tolva_Vector_3 m_xStart;
    Tolva_Vector_3 m_xEnd;
    unsigned int m_uAttractorWord2 = 0;
    unsigned int m_uNumLinks = 0;
    unsigned int m_uFirstLink = 0; // index into the link pool; 0 when there are no links
    Tolva_Vector_3 m_xNormal;
    unsigned int m_uState = 0;
    unsigned int m_uInitialState = 0;

    Tolva_Vector_3 GetStart() const { return m_xStart; }
    Tolva_Vector_3 GetEnd() const { return m_xEnd; }
    Tolva_Vector_3 GetNormal() const { return m_xNormal; }
};
