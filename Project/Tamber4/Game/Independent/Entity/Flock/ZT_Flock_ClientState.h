#pragma once
// ZT_Flock_ClientState: what a flock's client half needs to go on from a
// saved game exactly as the saved one would have: the flock states it had
// applied and last heard, the centre it last heard, its circling way and
// take-off sound flags, its generator, each bird's velocity, timer and
// orientation, its own landing targets and the flocking engine's drone
// count, neighbourhood flag and neighbour lists. The server half's save
// record carries it from version 4 (written while the client half exists in
// the process); the client half a load makes takes it once from its server
// half (ZT_ClientEntity_Flock::TakeSavedStateFromServerHalf).
//
// Outside bytes: Read refuses, with a console line naming the flock, a
// state outside 0..6, a value not finite, a speed above kfMaxSpeed, a timer
// beyond kfMaxTimer either way, an orientation entry above 2 in size, sound
// flags other than the two known bits, a bird count other than the
// record's, landing targets or drones above 4, a neighbour count above 8 or
// a neighbour that is not one of the drones, a clip count above the
// flock's controllers, a controller not the flock's, a clip state other
// than stopped, playing or finished, a clip's place outside 0..1.
//
// Threads: any (plain data).
#include "Project/Shared/Independent/Flocking/Shared_DroneCache.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_Flock_Messages.h"

#include <cstdint>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

// A clip a bird's model plays: its controller (one of the flock's,
// ZT_ClientEntity_Flock::kauBirdControllers), clip, state and how far
// through it is.
struct ZT_Flock_ClientState_Clip
{
    unsigned int uController = 0;
    unsigned int uClip = 0;
    int iState = 0;
    float fTimer = 0.0f;
};

struct ZT_Flock_ClientState
{
    static constexpr float kfMaxSpeed = 1e4f;         // units per second
    static constexpr float kfMaxTimer = 1e6f;         // seconds
    static constexpr float kfMaxOrientationEntry = 2.0f;
    static constexpr unsigned char kucKnownSoundFlags = 3u;

    using Clip = ZT_Flock_ClientState_Clip;
    struct Bird
    {
        Tolva_Vector_3 xVelocity;
        float fTimer = -1.0f;
        Tolva_Matrix_3x3 xOrientation;
        std::vector<Clip> axClips;
    };

    int iCurrentState = ZT_FLOCK_STATE_UNPOPULATED;
    int iTargetState = ZT_FLOCK_STATE_UNPOPULATED;
    Tolva_Vector_3 xCentre;
    bool bCircleOtherWay = true;
    unsigned char ucSoundFlags = 0;
    uint32_t uRandomX = 0, uRandomY = 0;
    std::vector<Bird> axBirds;
    std::vector<Tolva_Vector_3> axLandingTargets;
    std::vector<Tolva_Matrix_3x3> axLandingOrientations;
    // The flocking engine: its last drone count, its neighbourhood flag and
    // the neighbour lists of that many drones.
    unsigned int uDrones = 0;
    bool bNeighbourhoodDirty = false;
    int aiNeighbourCounts[ZT_FlockData::kuMaxBirds] = {};
    short aasNeighbours[ZT_FlockData::kuMaxBirds][Shared_DroneCache::kuMaxNeighbours] = {};

    void Write(Tolva_Chunk_Stream& rxStream) const;
    // uBirds: the record's bird count, which the birds here must match.
    bool Read(Tolva_RecordReader& rxIn, unsigned int uGuid, unsigned int uBirds);
};
