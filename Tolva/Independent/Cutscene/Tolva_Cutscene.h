#pragma once
// Tolva_Cutscene: one cutscene as its chunks describe it: its name, text,
// sound track, times and flags, the static message block sent at its end,
// the words kept for playback, and the tables of actors and events that the
// actor and event chunks fill (see Tolva_Chunk_Cutscene). Loading keeps the
// records as stored; playback belongs to the cutscene system.
//
// Record (ReadFromChunkStream / WriteToChunkStream, with the cutscene chunk's
// version v): text, sound track name, f32 end time; v <= 29: four name lists
// (skin names, a dropped list, animation names, a dropped list); i32 flags;
// v >= 23 a static message block, else a dropped u32; 4 skipped bytes for v
// 10 to 15; a skipped list (i32 n, n x 4 bytes); f32 value; v >= 15 f32 start
// time; v >= 19, 20 words 1 and 2; v >= 21 an i32 switch; v >= 24 word 3 and
// a skipped list (8 bytes at 24, else u32 n and n x 8 bytes); dropped words
// at 26 and 27, a dropped string at 28, 4 skipped bytes from 29; v >= 31 the
// timed triples (u32 n, n x (f32, u32, u32)).
//
// Old actor, attachment and event records name skins and animations by
// index into the legacy name lists; Legacy_Convert... turn an index into the
// name hash of its slot (0 for an empty slot or an index outside the list).
//
// Threads: main thread, or the thread that loads archives.
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"

#include <map>
#include <memory>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_Cutscene_Actor;
class Tolva_Cutscene_Event;

class Tolva_Cutscene
{
public:
    // The newest record this engine reads and writes.
    static constexpr int kiVersion = 31;
    static constexpr float kfWidescreenAspect = 1.7777778f;

    struct TimedTriple
    {
        float m_fTime = 0.0f;
        unsigned int m_uFirst = 0;
        unsigned int m_uSecond = 0;
    };

    explicit Tolva_Cutscene(Tolva_String const& rxName);
    virtual ~Tolva_Cutscene();
    Tolva_Cutscene(Tolva_Cutscene const&) = delete;
    Tolva_Cutscene& operator=(Tolva_Cutscene const&) = delete;

    // The game's hook first; else an engine cutscene when iGameOnly is 0,
    // null otherwise.
    static Tolva_Cutscene* AllocateCutscene(int iGameOnly, Tolva_String const& rxName);
    // The game's cutscene, or null to leave it to the engine.
    static Tolva_Cutscene* Project_AllocateCutscene(int iGameOnly, Tolva_String const& rxName);
    // The vertical field of view (radians) cameras start with; data before
    // camera version 13 stores none.
    static float Project_GetDefaultInitialFOV();
    // A horizontal field of view (radians) as the vertical one at that aspect.
    static float ConvertHorizontalToVerticalFOV(float fFOV, float fAspect);

    // False when the record is damaged or cut short, or a count runs past
    // the chunk (the cutscene is then discarded by the loader).
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion);
    // Version kiVersion.
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream);
    // Playback: the cutscene system's steps (Tolva_Cutscene_Playback).
    virtual void Initialise(bool bArg);
    virtual void Update(float fDeltaTime);
    virtual void Finish();

    unsigned int Legacy_ConvertSkinIndexToHash(int iIndex) const { return Convert(m_xLegacySkinHashes, m_iLegacySkinHighest, iIndex); }
    unsigned int Legacy_ConvertAnimIndexToHash(int iIndex) const { return Convert(m_xLegacyAnimHashes, m_iLegacyAnimHighest, iIndex); }
    // The first actor read so far whose name matches (without regard to
    // case), or null; null for an empty name.
    Tolva_Cutscene_Actor* FindActor(char const* szName) const;

    Tolva_String m_xName;
    unsigned int m_uNameHash = 0;
    int m_iGameOnly = 0;
    unsigned int m_auHeaderWords[3] = {};
    Tolva_String m_xText;
    Tolva_String m_xSoundTrackName;
    float m_fEndTime = 0.0f;
    int m_iFlags = 0;
    Tolva_StaticMessageBlock m_xMessages;
    float m_fValue = 0.0f;
    float m_fStartTime = 0.0f;
    unsigned int m_auWords[3] = {};
    bool m_bSwitch = false;
    std::vector<TimedTriple> m_xTimedTriples;
    // Passed to the actor allocation; no chunk sets it.
    bool m_bActorSwitch = false;

    std::vector<std::unique_ptr<Tolva_Cutscene_Actor>> m_xActors;
    std::vector<std::unique_ptr<Tolva_Cutscene_Event>> m_xEvents;

    // Legacy name lists as slot -> name hash, with their highest slots (-1: none).
    std::map<int, unsigned int> m_xLegacySkinHashes;
    std::map<int, unsigned int> m_xLegacyAnimHashes;
    int m_iLegacySkinHighest = -1;
    int m_iLegacyAnimHighest = -1;

private:
    static unsigned int Convert(std::map<int, unsigned int> const& rxHashes, int iHighest, int iIndex);
    template <class A>
    bool Transfer(A& a, int iVersion);
};
