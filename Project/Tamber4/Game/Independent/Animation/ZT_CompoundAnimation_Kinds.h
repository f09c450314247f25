#pragma once
// The game's kinds of the random animation and the flinch template. Early
// start-up remaps the engine kinds' class hashes to these, so every random
// animation and flinch template loaded from data is one of them. Both take
// their clips in turn instead of at random, so a run of hits or idles plays
// every clip before repeating one.
//
// Record: an optional u32 marker 1000 (present when the first word is above
// 999; the writer always writes it), then the engine kind's record.
//
// Threads: as the engine kinds (turns are taken atomically).
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation_Kinds.h"

class ZT_CompoundAnimation_FlinchTemplate : public Tolva_CompoundAnimation_FlinchTemplate
{
public:
    TOLVA_COMPOUND_ANIMATION_KIND(0xE409DA7Cu)
    static constexpr unsigned int kuMarker = 1000;

    ZT_CompoundAnimation_FlinchTemplate() = default;
    ZT_CompoundAnimation_FlinchTemplate(ZT_CompoundAnimation_FlinchTemplate const&) = default;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    unsigned int FindDefaultAnimationHash() const override { return FindAnimationHash(0.0f); }
    unsigned int GetSeedPropertyHash() const override { return 0; }
    bool CanShuffleAnim() const override { return true; }
    unsigned int FindAnimationHash(float fAngle) const override { return GetNextAnimationHash(fAngle); }
    unsigned int FindAnimationHash(float fAngle, int) const override { return FindAnimationHash(fAngle); }
};

class ZT_CompoundAnimation_RandomAnim : public Tolva_CompoundAnimation_RandomAnim
{
public:
    TOLVA_COMPOUND_ANIMATION_KIND(0x7D2890B5u)
    static constexpr unsigned int kuMarker = 1000;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    unsigned int FindDefaultAnimationHash() const override { return FindAnimationHash(nullptr); }
    unsigned int GetSeedPropertyHash() const override { return 0; }
    bool CanShuffleAnim() const override { return GetClips().GetClips().GetCount() >= 2; }

    // The next clip in turn; the index is left untouched.
    virtual unsigned int FindAnimationHash(int*) const { return GetClips().GetNextAnimationHash(); }
    virtual unsigned int FindSeededAnimationHash(int, int* piIndex) const { return FindAnimationHash(piIndex); }
};

class ZT_CompoundAnimation_System
{
public:
    // Makes data's random animations and flinch templates the game's kinds.
    static void RegisterClassReplacements();
};
