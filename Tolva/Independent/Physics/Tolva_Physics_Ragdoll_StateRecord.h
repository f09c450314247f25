#pragma once
// Tolva_Physics_Ragdoll_StateRecord: where each collision object of a
// ragdoll stands and how it moves (its orientation, centre of mass and the
// one before its last move, its velocities and last-step velocities, its
// world inverse inertia and the impulses queued for its next step), with the ragdoll's sleep and contact state and
// its age, kept with a checkpoint so that a ragdoll made anew after a load
// lies, or falls on, as the saved one did rather than falling again from
// its animation's pose.
//
//   Tolva_Physics_Ragdoll_StateRecord xRecord;
//   xRecord.TakeFrom(rxRagdoll);            // saving
//   xRecord.WriteToChunkStream(rxStream);
//   ...
//   if (xRecord.ReadFromChunkStream(rxStream)) ...keep it...
//   xRecord.Restore(rxRagdoll);             // the ragdoll made anew
//
// Chunk form (version 2): u32 version; u32 object count (at most
// kuMaxObjects); u16 state flags (asleep, written while asleep, wake on
// contact, touched a rigid body: kusStateFlags); u16 remembered neighbour
// count; f32 sleep timer, contact time, age, scaled age; u64 joint state
// bits; per object: the orientation's three rows, the centre of mass, the
// previous centre of mass, the linear and angular velocities, the last
// linear and angular velocities, the world inverse inertia's three rows and
// the queued linear and angular impulses (f32 x, y, z each); from version 2
// then a bool, set when the ragdoll had an animation, and with it the place
// the animation stood at (position, then its orientation's three rows), which
// the write-back moves along behind the root bone; then a bool, set while the
// ragdoll was blending in from its starting pose, and with it the blend time
// (f32), the bone count (u32, at most kuMaxBlendBones) and per bone the
// snapshot's position and matrix rows (f32 x, y, z each). A record cut short, of version 0 or newer than this
// reader, with too many objects, other flag bits, a time negative or not
// finite, a value not finite or a place past kfMaxCoordinate, or an
// orientation not orthonormal to a thousandth is refused with a console
// line and reads as empty. Restore refuses (a console line, the ragdoll
// untouched) a record of another object count than the ragdoll's; a
// restored ragdoll writes its bones from the restored bodies and stands its
// animation where the saved one stood (on their root bone for a version 1
// record), its posed bones refreshed there; a snapshot of the ragdoll's
// bone count is blended from as the saved one blended (another count is
// left, the new ragdoll's own snapshot kept). A ragdoll made to take up a record is best
// made with Tolva_Physics_Ragdoll_System::SetStepAnimationAhead off.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_Physics_Ragdoll;

class Tolva_Physics_Ragdoll_StateRecord
{
public:
    static constexpr unsigned int kuVersion = 2;
    static constexpr unsigned int kuMaxObjects = 64;
    static constexpr unsigned int kuObjectVectors = 14;
    static constexpr float kfMaxCoordinate = 1.0e6f;
    static constexpr unsigned int kuMaxBlendBones = 255;
    static constexpr uint16_t kusStateFlags = 0x1 | 0x2 | 0x400 | 0x800;

    struct Object
    {
        // Orientation rows 0-2, centre, previous centre, linear, angular,
        // last linear, last angular, inverse inertia rows 0-2, queued
        // linear and angular impulses.
        Tolva_Vector_3 axVectors[kuObjectVectors];
    };

    void TakeFrom(const Tolva_Physics_Ragdoll& rxRagdoll);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    bool Restore(Tolva_Physics_Ragdoll& rxRagdoll) const;
    void Reset() { *this = Tolva_Physics_Ragdoll_StateRecord(); }
    bool IsEmpty() const { return m_axObjects.empty(); }

    std::vector<Object> m_axObjects;
    uint16_t m_usFlags = 0;
    uint16_t m_usRememberedNeighbours = 0;
    float m_fSleepTimer = 0.0f;
    float m_fContactTime = 0.0f;
    float m_fAge = 0.0f;
    float m_fScaledAge = 0.0f;
    uint64_t m_uJointStateBits = 0;
    bool m_bAnimationPlace = false;
    Tolva_Vector_3 m_xAnimationPosition;
    Tolva_Vector_3 m_axAnimationRows[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    // The blend snapshot: per bone its position, then its matrix rows.
    bool m_bBlendSnapshot = false;
    float m_fBlendTime = 0.0f;
    std::vector<Tolva_Vector_3> m_axBlendSnapshot;

private:
    void RestoreBlendSnapshot(Tolva_Physics_Ragdoll& rxRagdoll) const;
};
