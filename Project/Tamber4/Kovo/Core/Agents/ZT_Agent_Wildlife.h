#pragma once
// What the bird and animal jobs (ZT_Agent_Birds, ZT_Agent_Animal) share: the
// stimuli the AI system derives from registered sounds, and what both jobs
// ask of the world.
//
// Stimuli (ZT_STIMULUS) by sound type; other types are no stimulus:
//   0: 2                         4: 0x10001, 0x10005, 0x10013
//   1: 0x10002                   5: 0x1001A (quiet: an animal that hears it
//   2: 4, 0x1000B, 0x1000D,         flees without its flee noise)
//      0x1000F, 0x1001B, 0x10020 6: 0x1001C
//   3: 1, 0x10000, 0x10014, 0x10015
// Only stimuli 3 and 6 keep the caller's alarm flag. Each stimulus has a
// hearing range in the hearer's blueprint (ZT_Wildlife::kauRangeParams), and
// the difficulty's hearing multipliers scale it: footsteps (A) for 3, 4, 6,
// gunfire (B) for 0 and 2, sniper gunfire (C) for 1; 5 is never scaled.
//
// Stimulus record on chunk streams: u32 stimulus, position (3 f32), bool
// alarm, f32 strength (the alarm and strength left out by old bird records).
//
// Threads: the neighbours' questions about the world are asked on the
// workers (Execute) and the main thread (Update); what creates entities or
// registers sounds is asked on the main thread only.
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Tolva_Blueprint;
class Tolva_Chunk_Stream;
class Tolva_RecordReader;
class ZT_ServerEntity_Flock;

enum ZT_STIMULUS : unsigned char
{
    ZT_STIMULUS_0 = 0,
    ZT_STIMULUS_1,
    ZT_STIMULUS_2,
    ZT_STIMULUS_3,
    ZT_STIMULUS_4,
    ZT_STIMULUS_5,
    ZT_STIMULUS_6,
    ZT_STIMULUS_COUNT,
};

struct ZT_StimulusEvent
{
    unsigned char ucStimulus = ZT_STIMULUS_0;
    Tolva_Vector_3 xPosition;
    bool bAlarm = false;
    float fStrength = 1.0f;
};

namespace ZT_Wildlife
{
// A hearer's blueprint range parameter by stimulus.
inline constexpr unsigned int kauRangeParams[ZT_STIMULUS_COUNT] = {0xDC465EBCu, 0x0963B69Fu, 0x67A2F0DBu, 0x2DF6193Fu,
                                                                   0x2DF6193Fu, 0xDA230672u, 0x20B7A80Au};
// The most stimuli one record may carry (a save holds one frame's worth).
inline constexpr unsigned int kuMaxSavedStimuli = 4096;

// False for a sound type that is no stimulus.
bool MakeStimulus(unsigned int uSoundType, Tolva_Vector_3 const& rxPosition, bool bAlarm, float fStrength,
                  ZT_StimulusEvent& rxOut);
// The difficulty's hearing multiplier of a stimulus (1 for stimulus 5).
float GetHearingMultiplier(unsigned char ucStimulus);
// The blueprint's range for the stimulus, else the default.
float GetBlueprintRange(Tolva_Blueprint const* pxBlueprint, unsigned char ucStimulus, float fDefault);

void WriteStimuli(Tolva_Chunk_Stream& rxStream, std::vector<ZT_StimulusEvent> const& rxStimuli);
// The count and its records; without bWithAlarm the records carry no alarm
// and strength. A count past the bytes left or above kuMaxSavedStimuli, or a
// stimulus above 6, is refused with a console line naming szWho, and
// rxStimuli is left as it was.
bool ReadStimuli(Tolva_RecordReader& rxIn, std::vector<ZT_StimulusEvent>& rxStimuli, bool bWithAlarm, char const* szWho);
} // namespace ZT_Wildlife

// What the bird and animal jobs ask of the world. By default: the
// difficulty's hearing multipliers; the client flock's answers (all idle,
// any landed, dead count, nearest bird, its bounds); the server actors' box
// tree; the engine's rays against everything; the vision knowledge's
// players' last-known-position states; the recently destroyed guids; the
// game's flock entities (blueprint 0xC516C4B6 / 0xC3FFBFB2); the animals'
// server entities and brains; the AI system's sound registration.
class ZT_Wildlife_Neighbours
{
public:
    // An animal as the animal job sees it on the worker.
    struct AnimalView
    {
        unsigned int uGuid = 999;
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xForward;          // the box's forward (third) axis
        Tolva_Bounding_Box xBox;          // around the animal's oriented box
        float afRanges[ZT_STIMULUS_COUNT] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f}; // below 0: the job's maximum range
        bool bDead = false;
    };
    // An actor a box query found.
    struct ActorView
    {
        Tolva_Vector_3 xPosition;
        bool bPlayer = false;
        bool bDisturbsAnimals = true;
    };

    virtual ~ZT_Wildlife_Neighbours() = default;

    virtual float GetHearingMultiplier(unsigned int uWhich);
    virtual float GetFrameTime();

    // Flocks' client halves (false, 0 or the zero vector without one).
    virtual bool AllBirdsIdle(ZT_ServerEntity_Flock& rxFlock);
    virtual bool AnyBirdLanded(ZT_ServerEntity_Flock& rxFlock);
    virtual bool AllBirdsDead(ZT_ServerEntity_Flock& rxFlock);
    virtual unsigned int GetNumDeadBirds(ZT_ServerEntity_Flock& rxFlock);
    virtual Tolva_Vector_3 GetNearestBird(ZT_ServerEntity_Flock& rxFlock, Tolva_Vector_3 const& rxPosition);
    virtual bool GetClientFlockBounds(ZT_ServerEntity_Flock& rxFlock, Tolva_Bounding_Box& rxBox);
    virtual float GetFlockRange(ZT_ServerEntity_Flock& rxFlock, unsigned char ucStimulus, float fDefault);

    // The live actors whose tree boxes touch the box, in the tree's order.
    virtual void QueryActors(Tolva_Bounding_Box const& rxBox, std::vector<ActorView>& rxOut);
    // Whether a ray of that length hits nothing (the entity ignored).
    virtual bool IsRayClear(Tolva_Vector_3 const& rxOrigin, Tolva_Vector_3 const& rxDirection, float fLength,
                            unsigned int uIgnoreGuid);
    virtual bool IsAnyPlayerLKPStateEqualOrAbove(unsigned int uState);

    // Main thread only.
    virtual bool WasDestroyedRecently(unsigned int uGuid);
    // A new server flock; its guid, or 999 when none could be made.
    virtual unsigned int CreateFlockEntity();
    virtual void RegisterSound(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, unsigned int uType, float fRadius);

    // Animals (the list on the worker; the brains on the main thread).
    virtual void GatherAnimals(std::vector<AnimalView>& rxOut);
    // Every live animal with a brain: its flee radius; rbFleeNoise takes
    // and clears the brain's pending flee noise.
    struct AnimalBrainView
    {
        unsigned int uGuid = 999;
        Tolva_Vector_3 xPosition;
        float fFleeRadius = 0.0f;
        bool bFleeNoise = false;
    };
    virtual void TakeAnimalBrains(std::vector<AnimalBrainView>& rxOut);
    // False when the animal is gone, dead or without a brain.
    virtual bool HandleAnimalThreat(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, bool bForce, bool bQuiet);

    static void Install(ZT_Wildlife_Neighbours* pxNeighbours);
    static ZT_Wildlife_Neighbours& Get();
};
