#pragma once
// Tolva_Attractor_Compiled: one placed attractor, the segment between two
// points widened by a radius, with its type word, a second word, a facing
// normal, its run in the shared link pool (Tolva_Attractor_System::GetLinks())
// and its current and initial state. Bit 0 of the state word is the enabled
// bit; the second word is the attractor's identifier (GetID).
//
// Environment-hook data, which the level's attractor chunk carries from its
// version 7 (see Tolva_Chunk_Attractors.h), holds what a character hooked on
// the attractor needs beyond the segment: the ladder type of a ladder, 0
// "Cylinder" or 1 "Tilted". Without hook data the ladder type reads 0.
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

    bool m_bHasEnvHookData = false;
    unsigned int m_uLadderType = 0;

    static constexpr unsigned int kuStateEnabled = 0x1u;
    static constexpr unsigned int kuLadderTypeCylinder = 0; // "Cylinder"
    static constexpr unsigned int kuLadderTypeTilted = 1;   // "Tilted"
    static constexpr unsigned int kuNumLadderTypes = 2;

    Tolva_Vector_3 GetStart() const { return m_xStart; }
    Tolva_Vector_3 GetEnd() const { return m_xEnd; }
    Tolva_Vector_3 GetNormal() const { return m_xNormal; }
    unsigned int GetID() const { return m_uAttractorWord2; }
    unsigned int GetTypeHash() const { return m_uAttractorWord; }
    bool HasEnvHookData() const { return m_bHasEnvHookData; }
    unsigned int GetLadderType() const { return m_uLadderType; }
    bool IsEnabled() const { return (m_uState & kuStateEnabled) != 0; }
    void SetEnabled(bool bEnabled) { m_uState = bEnabled ? (m_uState | kuStateEnabled) : (m_uState & ~kuStateEnabled); }

    float GetAxisLength() const { return (m_xEnd - m_xStart).Magnitude(); }
    // The unit direction from start to end; zero for a segment of no length
    // (nothing is divided by its length then).
    void GetAxisDirection(Tolva_Vector_3& rxOut) const;
    // Projects the point on the segment's line: along = distance from the
    // start along the axis (limited to [-margin, length + margin] when
    // bClamp), nearest = start + axis x along, offset = point - nearest,
    // distance = |offset|. Any output may be null. A segment of no length
    // projects every point onto its start.
    void GetRelativePosition(Tolva_Vector_3 const& xPoint, float fMargin, float* pfAlong, Tolva_Vector_3* pxNearest, float* pfDistance,
                             Tolva_Vector_3* pxOffset, bool bClamp) const;
};
