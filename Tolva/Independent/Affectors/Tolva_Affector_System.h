#pragma once
// Affectors: the environment's influences on effects.
//
//   Tolva_Affector                     a point affector placed in a level: a
//                                      sphere (position, radius) and a second
//                                      scalar that no consumer reads here.
//   Tolva_Affector_Global              an overall strength and a clock scale;
//                                      the active ones sum their strengths and
//                                      their mean time scale drives the
//                                      global-affector time.
//   Tolva_Affector_Global_Directional  a force and a constraint box; the
//                                      summed force of all of them is the
//                                      world's wind, the union of their boxes
//                                      (always holding the origin) bounds it.
//
// Tolva_Affector_System owns all three kinds in handle pools (blocks of 16,
// 16 and 4): a handle is -1 for none, and a handle that is not allocated
// looks up as null. The special-effects system drives its life cycle; the
// particle and instancing systems read the force and the union box.
//
// Records (version first, 32-bit values): point affector (1 written, 0 and 1
// read): position, radius, second scalar, flags. Global affector (2 written,
// 0 to 2 read): strength, flags, from 2 the time scale (1 before). Directional
// (0): flags, force; the box is not stored. A later version is left unread
// and the affector keeps what it had.
//
// Threads: main thread only (level load, entity activation, the effects
// update, the game's wind entity); the particle and instancing updates read
// the force and the box. Nothing is locked.
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Chunk_Stream;

constexpr unsigned int kuTolva_Affector_Active = 1;

class Tolva_Affector
{
public:
    static constexpr unsigned int kuVersion = 1;

    // False (defaults kept) for a later version or a record cut short.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool IsActive() const { return (m_uFlags & kuTolva_Affector_Active) != 0; }
    void SetActive(bool bActive) { m_uFlags = bActive ? (m_uFlags | kuTolva_Affector_Active) : (m_uFlags & ~kuTolva_Affector_Active); }

    Tolva_AVector3 m_xPosition;
    float m_fRadius = 1.0f;
    float m_fSecondScalar = 1.0f;
    unsigned int m_uFlags = kuTolva_Affector_Active;
};

class Tolva_Affector_Global
{
public:
    static constexpr unsigned int kuVersion = 2;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool IsActive() const { return (m_uFlags & kuTolva_Affector_Active) != 0; }
    void SetActive(bool bActive) { m_uFlags = bActive ? (m_uFlags | kuTolva_Affector_Active) : (m_uFlags & ~kuTolva_Affector_Active); }

    unsigned int m_uFlags = kuTolva_Affector_Active;
    float m_fStrength = 1.0f;
    float m_fTimeScale = 1.0f;
};

class Tolva_Affector_Global_Directional
{
public:
    static constexpr unsigned int kuVersion = 0;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool IsActive() const { return (m_uFlags & kuTolva_Affector_Active) != 0; }
    void SetActive(bool bActive) { m_uFlags = bActive ? (m_uFlags | kuTolva_Affector_Active) : (m_uFlags & ~kuTolva_Affector_Active); }
    // Stores the box and recomputes the union of all boxes.
    void SetConstraints(Tolva_Bounding_Box const& rxBox);
    Tolva_Bounding_Box const& GetConstraints() const { return m_xConstraints; }
    // The union of every allocated directional affector's box and the
    // origin; the zero box at the origin with none.
    static void ResizeGlobalDirectionalAffectorBoundingBoxConstraints();
    static Tolva_Bounding_Box const& GetGlobalConstraints() { return s_xBBGlobalConstraints; }

    unsigned int m_uFlags = kuTolva_Affector_Active;
    Tolva_Vector_3 m_xForce;

private:
    friend class Tolva_Affector_System;
    Tolva_Bounding_Box m_xConstraints;
    static Tolva_Bounding_Box s_xBBGlobalConstraints;
};

class Tolva_Affector_System
{
public:
    static constexpr int kiNoHandle = -1;

    static void Initialise();
    // Every affector released; the statistics and the union box zeroed.
    static void Reset();
    static void Shutdown();
    // The per-frame statistics and the global-affector clock.
    static void Update();

    static int CreateAffector();
    static void DestroyAffector(int iHandle);
    static Tolva_Affector* GetAffectorPointer(int iHandle);
    static int CreateGlobalAffector();
    static void DestroyGlobalAffector(int iHandle);
    static Tolva_Affector_Global* GetGlobalAffectorPointer(int iHandle);
    static int CreateGlobalDirectionalAffector();
    static void DestroyGlobalDirectionalAffector(int iHandle);
    static Tolva_Affector_Global_Directional* GetGlobalDirectionalAffectorPointer(int iHandle);

    // The active point affectors whose spheres meet the box, in pool order,
    // at most uCapacity of them.
    static void MakeAffectorListForBoundingBox(Tolva_Bounding_Box const& rxBox, unsigned int uCapacity,
                                               Tolva_Affector** ppxOut, unsigned int& ruCount);
    // The sum of every allocated directional affector's force, active or not.
    static Tolva_Vector_3 CalculateGlobalDirectionalAffectorForce();

    static float GetGlobalAffectorStrength() { return s_fGlobalAffectorStrength; }
    static float GetGlobalAffectorTime() { return s_fGlobalAffectorTime; }
    static unsigned int GetNumActiveAffectors() { return s_uNumActiveAffectors; }
    static unsigned int GetNumActiveLocalAffectors() { return s_uNumActiveLocalAffectors; }
    static unsigned int GetNumActiveGlobalAffectors() { return s_uNumActiveGlobalAffectors; }
    static unsigned int GetNumActiveGlobalDirectionalAffectors() { return s_uNumActiveGlobalDirectionalAffectors; }

private:
    friend class Tolva_Affector_Global_Directional;
    static void ZeroStatistics();

    static float s_fGlobalAffectorStrength;
    static float s_fGlobalAffectorTime;
    static unsigned int s_uNumActiveAffectors;
    static unsigned int s_uNumActiveLocalAffectors;
    static unsigned int s_uNumActiveGlobalAffectors;
    static unsigned int s_uNumActiveGlobalDirectionalAffectors;
};
