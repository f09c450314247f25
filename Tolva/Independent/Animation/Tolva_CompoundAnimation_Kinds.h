#pragma once
// The engine's compound animation kinds and the random clip list they share.
//
// Records (after the factory's object header; see Tolva_CompoundAnimation.h
// for the base record and vector records):
//   blend list      u32 version 0, base, u32 parametric property, u32 count,
//                   count x (f32 value, u32 clip); sorted by value once read
//   blend pair      u32 version 0, base, u32 first clip, u32 second clip,
//                   u32 weight property
//   blend template  u32 version 1|2, base, vector of regions, f32 tween
//                   time, version 2: u32 angular property
//     region        u32 version 1, f32 start, f32 end, vector of swept clips
//     swept clip    u32 version 1, f32 angle, u32 clip
//   flinch template u32 version 1|2, base, version 2: u32 seed property,
//                   u32 angular property; vector of flinch swept clips
//     flinch swept  u32 version 1, f32 start, f32 end, vector of u32 clips
//   hierarchy clip  u32 version 1, base, u32 clip, f32 second value
//   random anim     u32 version 1|2, base, version 1: f32 (discarded),
//                   version 2: u32 seed property; vector of u32 clips
// Versions that may be 1 or 2 are written as 2.
//
// Random choices step a generator (null: the shared one); a seeded choice
// uses a fresh generator (~seed, seed), so equal seeds choose alike.
//
// Threads: GetNextAnimationHash takes turns atomically, so several threads
// may share one list; every other query is read-only apart from the shared
// generator, which is not locked.
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation.h"

#include <atomic>

class Tolva_RandomGenerator;

class Tolva_RandomAnimList
{
public:
    Tolva_RandomAnimList() = default;
    Tolva_RandomAnimList(Tolva_RandomAnimList const& rxOther);
    Tolva_RandomAnimList& operator=(Tolva_RandomAnimList const&) = delete;

    // 0 for no clips; one clip is chosen without stepping the generator.
    // piIndex (may be null) receives the chosen position.
    unsigned int FindRandomAnimationHash(Tolva_RandomGenerator* pxGenerator, int* piIndex) const;
    unsigned int FindRandomAnimationHash(Tolva_RandomGenerator* pxGenerator) const
    {
        return FindRandomAnimationHash(pxGenerator, nullptr);
    }
    // The clips in turn, starting again after the last; 0 for no clips.
    unsigned int GetNextAnimationHash() const;
    void ShuffleAnimList(Tolva_RandomGenerator* pxGenerator);

    Tolva_Collection_Vector<unsigned int>& GetClips() { return m_xClips; }
    Tolva_Collection_Vector<unsigned int> const& GetClips() const { return m_xClips; }

    static Tolva_RandomGenerator MakeSeededGenerator(int iSeed);

private:
    Tolva_Collection_Vector<unsigned int> m_xClips;
    mutable std::atomic<unsigned int> m_uNextIndex{0};
};

class Tolva_CompoundAnimation_BlendList : public Tolva_CompoundAnimation
{
public:
    TOLVA_COMPOUND_ANIMATION_KIND(0xCC4F6AD3u)
    struct BlendListAnim
    {
        float m_fValue;
        unsigned int m_uClipHash;
    };
    static constexpr unsigned int kuVersion = 0;
    static constexpr unsigned int kuFirstCapacity = 10;

    Tolva_CompoundAnimation_BlendList();
    Tolva_CompoundAnimation_BlendList(Tolva_CompoundAnimation_BlendList const& rxOther);

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    unsigned int FindDefaultAnimationHash() const override { return 0; }
    void* PlayAnimation(Tolva_AnimationController_Group&) const override { return nullptr; }

    // The two clips that bracket the parameter (clamped to 0..1) and the
    // weight of the second. Two bracketing entries at one value weigh 0.
    void GetAnimsForParametric(float fParameter, unsigned int& ruFirst, unsigned int& ruSecond, float& rfWeight) const;

    unsigned int GetParametricPropertyHash() const { return m_uParametricPropertyHash; }
    Tolva_Collection_Vector<BlendListAnim> const& GetEntries() const { return m_xEntries; }
    // Adds an entry keeping the list ascending by value.
    bool AddEntry(float fValue, unsigned int uClipHash);
    void SetParametricPropertyHash(unsigned int uHash) { m_uParametricPropertyHash = uHash; }

private:
    void SortEntries();

    Tolva_Collection_Vector<BlendListAnim> m_xEntries;
    unsigned int m_uParametricPropertyHash = 0;
};

class Tolva_CompoundAnimation_BlendPair : public Tolva_CompoundAnimation
{
public:
    TOLVA_COMPOUND_ANIMATION_KIND(0xCC511D0Fu)
    static constexpr unsigned int kuVersion = 0;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    unsigned int FindDefaultAnimationHash() const override { return 0; }
    void* PlayAnimation(Tolva_AnimationController_Group&) const override { return nullptr; }

    unsigned int GetFirstClipHash() const { return m_uFirstClipHash; }
    unsigned int GetSecondClipHash() const { return m_uSecondClipHash; }
    unsigned int GetWeightPropertyHash() const { return m_uWeightPropertyHash; }
    void Set(unsigned int uFirst, unsigned int uSecond, unsigned int uWeightProperty)
    {
        m_uFirstClipHash = uFirst;
        m_uSecondClipHash = uSecond;
        m_uWeightPropertyHash = uWeightProperty;
    }

private:
    unsigned int m_uFirstClipHash = 0;
    unsigned int m_uSecondClipHash = 0;
    unsigned int m_uWeightPropertyHash = 0;
};

struct Tolva_CompoundAnimation_BlendTemplate_SweptAnim
{
    float m_fAngle = 0.0f;
    unsigned int m_uClipHash = 0;
};

class Tolva_CompoundAnimation_BlendTemplate_Region
{
public:
    Tolva_CompoundAnimation_BlendTemplate_Region() = default;
    Tolva_CompoundAnimation_BlendTemplate_Region(float fStart, float fEnd) : m_fStartAngle(fStart), m_fEndAngle(fEnd) {}
    Tolva_CompoundAnimation_BlendTemplate_Region(Tolva_CompoundAnimation_BlendTemplate_Region const& rxOther);
    Tolva_CompoundAnimation_BlendTemplate_Region& operator=(Tolva_CompoundAnimation_BlendTemplate_Region const&) = delete;

    bool Read(Tolva_RecordReader& rxIn);
    void Write(Tolva_Chunk_Stream& rxStream) const;

    float m_fStartAngle = 0.0f;
    float m_fEndAngle = 0.0f;
    Tolva_Collection_Vector<Tolva_CompoundAnimation_BlendTemplate_SweptAnim> m_xSweptAnims;
};

class Tolva_CompoundAnimation_BlendTemplate : public Tolva_CompoundAnimation
{
public:
    TOLVA_COMPOUND_ANIMATION_KIND(0x44F3E7F8u)
    static constexpr unsigned int kuVersion = 2;

    Tolva_CompoundAnimation_BlendTemplate() = default;
    Tolva_CompoundAnimation_BlendTemplate(Tolva_CompoundAnimation_BlendTemplate const& rxOther);
    ~Tolva_CompoundAnimation_BlendTemplate() override;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    // The first swept clip of the first region; 0 when there is none.
    unsigned int FindDefaultAnimationHash() const override;
    void* PlayAnimation(Tolva_AnimationController_Group&) const override { return nullptr; }
    unsigned int GetAngularPropertyHash() const override { return m_uAngularPropertyHash; }

    // The first swept clip, regions in order, whose angle equals fAngle exactly.
    unsigned int FindAnimationHash(float fAngle) const;

    unsigned int GetRegionCount() const { return m_xRegions.GetCount(); }
    Tolva_CompoundAnimation_BlendTemplate_Region const& GetRegion(unsigned int u) const { return *m_xRegions[u]; }
    // Takes ownership.
    bool AddRegion(Tolva_CompoundAnimation_BlendTemplate_Region* pxRegion);
    float GetTweenTime() const { return m_fTweenTime; }
    void SetTweenTime(float fTime) { m_fTweenTime = fTime; }
    void SetAngularPropertyHash(unsigned int uHash) { m_uAngularPropertyHash = uHash; }

private:
    void ClearRegions();

    Tolva_Collection_Vector<Tolva_CompoundAnimation_BlendTemplate_Region*> m_xRegions;
    float m_fTweenTime = 0.2f;
    unsigned int m_uAngularPropertyHash = 0;
};

class Tolva_CompoundAnimation_FlinchTemplate_SweptAnim
{
public:
    Tolva_CompoundAnimation_FlinchTemplate_SweptAnim() = default;
    Tolva_CompoundAnimation_FlinchTemplate_SweptAnim(float fStart, float fEnd) : m_fStartAngle(fStart), m_fEndAngle(fEnd) {}
    Tolva_CompoundAnimation_FlinchTemplate_SweptAnim(Tolva_CompoundAnimation_FlinchTemplate_SweptAnim const&) = default;
    Tolva_CompoundAnimation_FlinchTemplate_SweptAnim& operator=(Tolva_CompoundAnimation_FlinchTemplate_SweptAnim const&) = delete;

    bool Read(Tolva_RecordReader& rxIn);
    void Write(Tolva_Chunk_Stream& rxStream) const;

    // The clip list when the angle lies in the range (wrapping through 0
    // when start >= end; start == end covers the circle), else null.
    Tolva_RandomAnimList const* GetCollectionInRange(float fAngle) const;
    unsigned int FindAnimationHash(float fAngle, Tolva_RandomGenerator* pxGenerator) const;
    unsigned int FindAnimationHash(float fAngle) const { return FindAnimationHash(fAngle, nullptr); }
    unsigned int FindAnimationHash(float fAngle, int iSeed) const;
    unsigned int GetNextAnimationHash(float fAngle) const;

    float m_fStartAngle = 0.0f;
    float m_fEndAngle = 0.0f;
    Tolva_RandomAnimList m_xClips;
};

class Tolva_CompoundAnimation_FlinchTemplate : public Tolva_CompoundAnimation
{
public:
    TOLVA_COMPOUND_ANIMATION_KIND(0xCC998397u)
    static constexpr unsigned int kuVersion = 2;

    Tolva_CompoundAnimation_FlinchTemplate() = default;
    Tolva_CompoundAnimation_FlinchTemplate(Tolva_CompoundAnimation_FlinchTemplate const& rxOther);
    ~Tolva_CompoundAnimation_FlinchTemplate() override;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    unsigned int FindDefaultAnimationHash() const override { return FindAnimationHash(0.0f); }
    void* PlayAnimation(Tolva_AnimationController_Group&) const override { return nullptr; }
    unsigned int GetSeedPropertyHash() const override { return m_uSeedPropertyHash; }
    unsigned int GetAngularPropertyHash() const override { return m_uAngularPropertyHash; }

    // The first swept clip, in record order, that answers non-zero (shared generator).
    virtual unsigned int FindAnimationHash(float fAngle) const;
    // The same, each swept clip asked with a generator seeded afresh.
    virtual unsigned int FindAnimationHash(float fAngle, int iSeed) const;
    // The first non-zero round-robin answer over the swept clips in order.
    unsigned int GetNextAnimationHash(float fAngle) const;

    unsigned int GetSweptAnimCount() const { return m_xSweptAnims.GetCount(); }
    Tolva_CompoundAnimation_FlinchTemplate_SweptAnim const& GetSweptAnim(unsigned int u) const { return *m_xSweptAnims[u]; }
    // Takes ownership.
    bool AddSweptAnim(Tolva_CompoundAnimation_FlinchTemplate_SweptAnim* pxSwept);
    void SetPropertyHashes(unsigned int uSeed, unsigned int uAngular)
    {
        m_uSeedPropertyHash = uSeed;
        m_uAngularPropertyHash = uAngular;
    }

private:
    void ClearSweptAnims();

    Tolva_Collection_Vector<Tolva_CompoundAnimation_FlinchTemplate_SweptAnim*> m_xSweptAnims;
    unsigned int m_uSeedPropertyHash = 0;
    unsigned int m_uAngularPropertyHash = 0;
};

class Tolva_CompoundAnimation_HierarchyAnim : public Tolva_CompoundAnimation
{
public:
    TOLVA_COMPOUND_ANIMATION_KIND(0x97AC8DF3u)
    static constexpr unsigned int kuVersion = 1;

    Tolva_CompoundAnimation_HierarchyAnim() = default;
    Tolva_CompoundAnimation_HierarchyAnim(unsigned int uClipHash, float fSecondValue)
        : m_uClipHash(uClipHash), m_fSecondValue(fSecondValue)
    {
    }

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    unsigned int FindDefaultAnimationHash() const override { return m_uClipHash; }
    void* PlayAnimation(Tolva_AnimationController_Group&) const override { return nullptr; }

    unsigned int GetClipHash() const { return m_uClipHash; }
    // Carried by copies and records; nothing in the engine reads it.
    float GetSecondValue() const { return m_fSecondValue; }

private:
    unsigned int m_uClipHash = 0;
    float m_fSecondValue = 0.0f;
};

class Tolva_CompoundAnimation_RandomAnim : public Tolva_CompoundAnimation
{
public:
    TOLVA_COMPOUND_ANIMATION_KIND(0xA68E0AFAu)
    static constexpr unsigned int kuVersion = 2;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    unsigned int FindDefaultAnimationHash() const override { return m_xClips.FindRandomAnimationHash(nullptr); }
    void* PlayAnimation(Tolva_AnimationController_Group&) const override { return nullptr; }
    unsigned int GetSeedPropertyHash() const override { return m_uSeedPropertyHash; }
    // A seeded choice must stay reproducible, so seeded lists never shuffle.
    bool CanShuffleAnim() const override { return m_xClips.GetClips().GetCount() >= 2 && GetSeedPropertyHash() == 0; }

    unsigned int FindAnimationHash(int* piIndex) const { return m_xClips.FindRandomAnimationHash(nullptr, piIndex); }
    unsigned int FindSeededAnimationHash(int iSeed, int* piIndex) const;

    Tolva_RandomAnimList& GetClips() { return m_xClips; }
    Tolva_RandomAnimList const& GetClips() const { return m_xClips; }
    void SetSeedPropertyHash(unsigned int uHash) { m_uSeedPropertyHash = uHash; }

private:
    Tolva_RandomAnimList m_xClips;
    unsigned int m_uSeedPropertyHash = 0;
};
