#pragma once
// Tolva_Physics_PlacedBodies: the box bodies a level places from its data
// (crates, stacks, debris), each a Tolva_Physics_Object whose box shape this
// system keeps for as long as the level runs.
//
// Record (68 bytes, little-endian, unaligned; the chunk that carries a list
// of them gives the version):
//   u32 flags        bit 0 dynamic (clear: static); other bits must be 0
//   f32 half[3]      half extents, each from 0.001 to 1,000
//   f32 position[3]  the box's centre (each at most 1,000,000 from 0)
//   f32 rotation[4]  unit quaternion x, y, z, w (length within 0.001 of 1)
//   f32 velocity[3]  linear velocity in world units per second, its length
//                    at most 1,000 (a static body ignores it)
//   f32 mass         a dynamic body's, from 0.001 to 1,000,000; a static
//                    body ignores it
//   f32 friction     at least 0
//   f32 elasticity   0 to 1
// Every value must be a finite number. The bounds keep what the solver
// works out from a body finite: the inverse mass and inertia (a mass near
// the float limits makes them denormal or infinite), the impulses of mass
// times speed and the positions a step reaches. Place answers false, naming
// the fault in its text, for a record outside them and creates nothing.
//
//   Tolva_Physics_PlacedBodies::Record xCrate;   // a 1 x 1 x 1 dynamic box at the origin
//   xCrate.m_afPosition[1] = -3.0f;              // up is -y
//   char szFault[96];
//   if (!Tolva_Physics_PlacedBodies::Place(xCrate, szFault, sizeof szFault)) ...report szFault...
//
// Reset (from the physics system's Reset and Shutdown, after the physics
// objects were released) forgets the bodies and frees their shapes.
//
// Threads: Place on the thread that loads archives while the physics step
// is not running; the rest on the main thread.
#include <cstdint>

class Tolva_Physics_Object;

class Tolva_Physics_PlacedBodies
{
public:
    static constexpr uint32_t kuFlagDynamic = 1u << 0;
    static constexpr uint32_t kuRecordBytes = 68;
    static constexpr uint32_t kuMaxBodies = 4096;
    static constexpr float kfMinHalfExtent = 0.001f;
    static constexpr float kfMaxHalfExtent = 1000.0f;
    static constexpr float kfMaxCoordinate = 1000000.0f;
    static constexpr float kfMaxSpeed = 1000.0f;
    static constexpr float kfMinMass = 0.001f;
    static constexpr float kfMaxMass = 1000000.0f;

    struct Record
    {
        uint32_t m_uFlags = kuFlagDynamic;
        float m_afHalf[3] = {0.5f, 0.5f, 0.5f};
        float m_afPosition[3] = {0.0f, 0.0f, 0.0f};
        float m_afRotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        float m_afVelocity[3] = {0.0f, 0.0f, 0.0f};
        float m_fMass = 1.0f;
        float m_fFriction = 0.5f;
        float m_fElasticity = 0.0f;
    };
    static_assert(sizeof(Record) == kuRecordBytes, "the record is stored as its bytes");

    // False, with the fault in szFault (when given), for a record outside
    // the bounds above.
    static bool IsValid(Record const& rxRecord, char* szFault, unsigned int uFaultSize);
    // Checks the record, then makes its body (awake); false when refused,
    // when kuMaxBodies are placed already or when no physics object is free.
    static bool Place(Record const& rxRecord, char* szFault, unsigned int uFaultSize);
    static void Reset();

    static unsigned int GetCount();
    // Null past the count.
    static Tolva_Physics_Object* GetObject(unsigned int uIndex);
};
