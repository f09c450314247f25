#pragma once
// ZT_PhysicalObject_PoseSlots: the frame's interpolated poses of the game's
// client physical objects, one slot per object in contiguous blocks, so that
// the interpolators are asked in one pass over memory in order rather than
// on a walk over thousands of scattered objects.
//
// Use (ZT_ClientEntity_PhysicalObject):
//   constructor   uSlot = Acquire()          (kuNoSlot when every slot is taken:
//                                             the object then asks for itself)
//   first read    Want(uSlot, interpolator, frame), then Take(...) or ask itself
//   a message,    Drop(uSlot)                (a new sample may have arrived)
//   a teleport
//   destructor    Release(uSlot)
//   frame step    InterpolateAll()           ("ZT Object Poses": after the
//                                             workers' entity step, before
//                                             the entities update)
//
// InterpolateAll asks the interpolator of every slot wanted in this frame or
// the one before, once, and keeps the answer beside it; the object's first
// read of the frame takes that answer as though it had asked itself. Since
// the game time does not move within a frame and a message drops an answer,
// what an object reports is what a query at its first read would give.
//
// Threads: Acquire, Release, Drop and InterpolateAll on the main thread;
// Want and Take on whichever thread reads the object, each touching only the
// object's own slot (the blocks never move).
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class Tolva_PosAndOriInterpolator;

class ZT_PhysicalObject_PoseSlots
{
public:
    static constexpr unsigned int kuNoSlot = 0xFFFFFFFFu;
    static constexpr unsigned int kuSlotsPerBlock = 1024;
    static constexpr unsigned int kuMaxBlocks = 64;

    struct Pose
    {
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xVelocity;
        Tolva_Matrix_3x3 xOrientation;
    };

    // A free slot (the lowest released one first), or kuNoSlot.
    static unsigned int Acquire();
    static void Release(unsigned int uSlot);
    // The object asks through this interpolator in frame uFrame (null: it
    // asks nothing, so the pass leaves the slot alone).
    static void Want(unsigned int uSlot, Tolva_PosAndOriInterpolator const* pxInterpolator, uint32_t uFrame);
    // The pass's answer for frame uFrame from that interpolator, used up; false
    // when there is none.
    static bool Take(unsigned int uSlot, Tolva_PosAndOriInterpolator const* pxInterpolator, uint32_t uFrame, Pose& rxPose);
    static void Drop(unsigned int uSlot);
    // Frame step: asks every wanted slot's interpolator for this frame.
    static void InterpolateAll();

    // How many slots are taken, and how many interpolators the last pass asked.
    static unsigned int GetNumTaken();
    static unsigned int GetNumAskedLastPass();
};
