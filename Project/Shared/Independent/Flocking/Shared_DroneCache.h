#pragma once
// Shared_DroneCache: the drones of one flock as arrays of fixed capacity
// (structure of arrays, no allocation). The game's flock fills the count,
// centre, positions, velocities and targets before each update; the flock
// fills indices and times; the neighbourhood functor the neighbour lists;
// the steering functors the headings, speeds and velocity offsets. A
// drone's output velocity is heading x speed + velocity offset.
//
// Threads: during an update, a range task writes only its own drones'
// entries (Shared_Flock says which exceptions there are).
#include "Tolva/Independent/Core/Tolva_Vector.h"

struct Shared_DroneCache
{
    static constexpr unsigned int kuMaxDrones = 256;
    static constexpr unsigned int kuMaxNeighbours = 8;

    unsigned int m_uCount = 0;  // [Limits: 0 <= count <= 256]
    Tolva_Vector_3 m_xCentre;
    Tolva_Vector_3 m_axPositions[kuMaxDrones];
    Tolva_Vector_3 m_axVelocities[kuMaxDrones];
    unsigned char m_aucUnused[kuMaxDrones] = {};  // the game's, not read by the functors
    Tolva_Vector_3 m_axTargets[kuMaxDrones];
    unsigned int m_auIndices[kuMaxDrones] = {};
    float m_afTimes[kuMaxDrones] = {};  // local scaled time, seconds
    int m_aiNeighbourCounts[kuMaxDrones] = {};
    short m_aasNeighbours[kuMaxDrones][kuMaxNeighbours] = {};
    Tolva_Vector_3 m_axHeadings[kuMaxDrones];  // normalised at the end of an update
    float m_afSpeeds[kuMaxDrones] = {};
    Tolva_Vector_3 m_axVelocityOffsets[kuMaxDrones];

    Tolva_Vector_3 GetTotalVelocity(unsigned int uDrone) const
    {
        return m_axHeadings[uDrone] * m_afSpeeds[uDrone] + m_axVelocityOffsets[uDrone];
    }
};
