#pragma once
// Tolva_Hierarchy_Anim: a compressed clip as the "HCAN" chunk loads it. Each
// track (one per bone, and a movement track after them when the clip has
// one) indexes a run of rotation keys (quaternions as four half floats) and a
// run of position keys; key frames are the keys' times as fractions of the
// clip scaled to 0..65535. Clips carry flag ranges, sounds, per-bone
// identifiers (for skins of other skeletons) and meta tags, by which the
// animation system's resource library finds them.
//
// Threads: the thread that loads archives (the loader's) fills these during a
// load and the main thread reads them once it has completed; nothing here is
// locked.
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"

#include <cstring>

struct Tolva_Hierarchy_Sound;
class Tolva_Hierarchy_Skin;
class Tolva_Vector_3;

// The decode state a playing clip keeps per track, so that sampling at
// increasing key times scans forward from the last keys instead of
// searching. Filled by Tolva_Hierarchy_Anim::PreFillCache; the sampled
// values are left in m_afRotation and m_afPosition.
struct Tolva_Hierarchy_Anim_Cache_TimeAndIndex
{
    enum ConstantFlags : unsigned int
    {
        CONSTANT_ROTATION = 1u << 1, // the track has one rotation key
        CONSTANT_POSITION = 1u << 2, // the track has one position key
    };

    float m_afFirstRotation[4];
    float m_afRotation[4];
    float m_afFirstPosition[3];
    float m_afPosition[3];
    unsigned int m_uLastTime;
    unsigned int m_uRotIndex; // left rotation key, from the track's first
    unsigned int m_uPosIndex; // left position key, from the track's first
    unsigned int m_uConstantFlags;
};

struct Tolva_Hierarchy_Anim_Track
{
    unsigned short m_usNumRotKeys;
    unsigned short m_usNumPosKeys;
    unsigned int m_uFirstRotKey;
    unsigned int m_uFirstPosKey;
};

struct Tolva_Hierarchy_Anim_FlagRange
{
    unsigned long long m_uFlags;
    float m_fStart;
    float m_fEnd;
    unsigned int m_uKind;
};

struct Tolva_Hierarchy_Anim_Sound
{
    float m_fTime;
    int m_iAnimSoundID;
    float m_fEnd;
    unsigned int m_uFlags;
    unsigned int m_uWord;
};

class Tolva_Hierarchy_Anim
{
public:
    enum Flags : unsigned int
    {
        FLAG_0 = 1u << 0,
        FLAG_1 = 1u << 1,
        FLAG_2 = 1u << 2,
        FLAG_3 = 1u << 3,
        FLAG_MOVEMENT_TRACK = 1u << 4,
        FLAG_SINGLE_FRAME = 1u << 5,
    };

    Tolva_Hierarchy_Anim() = default;
    ~Tolva_Hierarchy_Anim();
    Tolva_Hierarchy_Anim(Tolva_Hierarchy_Anim const&) = delete;
    Tolva_Hierarchy_Anim& operator=(Tolva_Hierarchy_Anim const&) = delete;

    void SetBB(Tolva_Bounding_Box const& rxBox) { m_xBB = rxBox; }
    // Set when the clip has a track table and no track has more than one key
    // of either kind.
    void CalculateSingleFrameAnimFlag();
    // The first bone whose movement scale is not 1 (-1 for none).
    void DetermineMovementScaleBone();
    // The rotation key as floats (x, y, z, w).
    void GetRotationKey(unsigned int uKey, float* pfOut) const;
    unsigned int GetNumTracks() const { return m_uNumTracks; }

    // Normalised clip time as a 16-bit key time: t × 65535 rounded, halves
    // away from zero. t is clamped to [0, 1] first: outside it the product
    // would wrap round the 16 bits and sample the other end of the clip.
    static unsigned int ToKeyTime(float fTime);

    // The movement track follows the bone tracks when the clip has one.
    bool HasMovementTrack() const { return (m_uFlags & FLAG_MOVEMENT_TRACK) != 0; }
    bool IsSingleFrameAnim() const { return (m_uFlags & FLAG_SINGLE_FRAME) != 0; }
    unsigned int GetMovementTrack() const { return m_iNumBones > 0 ? static_cast<unsigned int>(m_iNumBones) : 0u; }

    // Uncached sampling of a track at a key time: the rotation is the
    // normalised linear blend of the two keys around the time (the second
    // negated when they point apart), the position the linear blend. Time 0
    // and single-key tracks answer the first key as stored. Nothing is
    // written for a track out of range or one without keys of either kind
    // (the answer is then false). Either output may be null.
    bool GetCompressedBonePosQuat(unsigned int uTrack, unsigned int uKeyTime, float* pfPosition, float* pfRotation) const;
    bool GetCompressedBonePos(unsigned int uTrack, unsigned int uKeyTime, float* pfPosition) const
    {
        return GetCompressedBonePosQuat(uTrack, uKeyTime, pfPosition, nullptr);
    }
    bool GetCompressedBoneQuat(unsigned int uTrack, unsigned int uKeyTime, float* pfRotation) const
    {
        return GetCompressedBonePosQuat(uTrack, uKeyTime, nullptr, pfRotation);
    }
    // The same at a normalised time (clamped, see ToKeyTime).
    bool GetRelativeBonePosition(unsigned int uTrack, float fTime, float* pfPosition, float* pfRotation) const
    {
        return GetCompressedBonePosQuat(uTrack, ToKeyTime(fTime), pfPosition, pfRotation);
    }

    // Cached sampling. PreFillCache readies the cache for the track (false,
    // cache untouched, as above); the overloads then scan forward from the
    // cached keys when the key time has not fallen since the last call, from
    // the first keys when it has, and leave the result in the cache.
    bool PreFillCache(unsigned int uTrack, Tolva_Hierarchy_Anim_Cache_TimeAndIndex& rxCache) const;
    void GetCompressedBonePosQuat(unsigned int uTrack, unsigned int uKeyTime, Tolva_Hierarchy_Anim_Cache_TimeAndIndex& rxCache) const;
    void GetCompressedBonePos(unsigned int uTrack, unsigned int uKeyTime, Tolva_Hierarchy_Anim_Cache_TimeAndIndex& rxCache) const;
    void GetCompressedBoneQuat(unsigned int uTrack, unsigned int uKeyTime, Tolva_Hierarchy_Anim_Cache_TimeAndIndex& rxCache) const;
    // What a playing controller samples with a prefilled cache: the first
    // keys at time 0 or for a constant track, the cached values when the time
    // has not changed, else only the halves that change. The answer points
    // at the cache's (or its first) values.
    void SampleCached(unsigned int uTrack, unsigned int uKeyTime, Tolva_Hierarchy_Anim_Cache_TimeAndIndex& rxCache,
                      float const*& rpfPosition, float const*& rpfRotation) const;

    // Root motion: the movement track at a normalised time (mirrored: x of
    // the position, y and z of the rotation negated). False without a
    // movement track (outputs untouched); either output may be null.
    bool GetMovementOffset(Tolva_Hierarchy_Skin const* pxSkin, float fTime, float* pfPosition, float* pfRotation, bool bMirrored) const;
    float GetMovementScale(Tolva_Hierarchy_Skin const*) const { return 1.0f; }
    // The movement track's velocity (units per second) and turn rate (radians
    // per second about the axis) at a normalised time (clamped) for a
    // playing duration. False, outputs untouched, for a zero duration, no
    // movement track or a null output. Fewer than two keys: no motion (axis
    // (0, 1, 0)). Keys at equal times give no motion either.
    bool GetVelocity(Tolva_Hierarchy_Skin const* pxSkin, float fTime, float fDuration, Tolva_Vector_3* pxVelocity, bool bMirrored,
                     bool bReversed) const;
    bool GetAngularVelocity(float fTime, float fDuration, Tolva_Vector_3* pxAxis, float* pfSpeed, bool bMirrored, bool bReversed) const;

    // Start (end) of the first flag range, in table order, sharing a bit with
    // the mask; false when none does.
    bool GetPositionOfFlagStart(unsigned long long uMask, float& rfTime) const;
    bool GetPositionOfFlagEnd(unsigned long long uMask, float& rfTime) const;

    // A clip holding one pose: iTracks tracks of one key each at time 0, no
    // movement track, duration 0. False when memory ran out (clip empty).
    bool InitialiseCompressedSingleFrameAnim(int iTracks);
    // Ignored for a track out of range.
    void SetCompressedSingleFrameAnimBone(int iTrack, float const* pfPosition, float const* pfRotation);

    // A sound property record of the clip for a sound id (see
    // Tolva_Hierarchy_FindSound); null without one.
    Tolva_Hierarchy_Sound const* GetSoundPropertiesFromAnimSoundID(int iAnimSoundID) const;
    Tolva_Collection_Vector<unsigned int> const& GetMetaTagList() const { return m_xMetaTags; }
    unsigned int GetNameHash() const { return m_uNameHash; }

    unsigned int m_uNameHash = 0;
    float m_fDuration = 0.0f;
    float m_fMovementSpeed = 0.0f;
    int m_iNumBones = 0;
    unsigned int m_uFlags = 0;
    unsigned int m_uNumTracks = 0;
    Tolva_Hierarchy_Anim_Track* m_pxTracks = nullptr;
    unsigned int m_uNumRotKeys = 0;
    unsigned short (*m_pausRotKeys)[4] = nullptr; // half floats x, y, z, w
    unsigned short* m_pusRotFrames = nullptr;
    unsigned int m_uNumPosKeys = 0;
    float (*m_pafPositions)[3] = nullptr;
    unsigned int m_uNumPosFrames = 0;
    unsigned short* m_pusPosFrames = nullptr;
    float* m_pfMovementScales = nullptr;
    int m_iMovementScaleBone = -1;
    unsigned int m_uNumFlagRanges = 0;
    Tolva_Hierarchy_Anim_FlagRange* m_pxFlagRanges = nullptr;
    Tolva_Bounding_Box m_xBB;
    float m_fBlendValue = 0.0f;
    unsigned int m_uNumSounds = 0;
    Tolva_Hierarchy_Anim_Sound* m_pxSounds = nullptr;
    unsigned int m_uSkeletonID = 0;
    unsigned int* m_puBoneIDs = nullptr;
    Tolva_Collection_Vector<unsigned int> m_xMetaTags;
    // Sounds the "HSND" chunk attaches to the clip.
    Tolva_Hierarchy_Sound* m_pxHierarchySounds = nullptr;
    int m_iNumHierarchySounds = 0;

private:
    void ReleaseKeys();
    unsigned int PosTime(Tolva_Hierarchy_Anim_Track const& rxTrack, unsigned int uKey) const;
    void ScanRotation(Tolva_Hierarchy_Anim_Track const& rxTrack, unsigned int uKeyTime, Tolva_Hierarchy_Anim_Cache_TimeAndIndex& rxCache) const;
    void ScanPosition(Tolva_Hierarchy_Anim_Track const& rxTrack, unsigned int uKeyTime, Tolva_Hierarchy_Anim_Cache_TimeAndIndex& rxCache) const;
    Tolva_Hierarchy_Anim_Track const* GetTrack(unsigned int uTrack) const;
};

// Half floats (IEEE binary16) for the rotation keys. The decode is inline,
// always: sampling a pose widens eight halves per bone, and a large unity
// file can talk the compiler out of inlining it into the key scans.
unsigned short Tolva_FloatToHalf(float f);
[[gnu::always_inline]] inline float Tolva_HalfToFloat(unsigned short us)
{
    unsigned int const uSign = (us & 0x8000u) << 16;
    unsigned int const uExponent = (us >> 10) & 0x1Fu;
    unsigned int const uMantissa = us & 0x3FFu;
    if (!uExponent)
    {
        // Zero and subnormals: the mantissa times 2^-24, exact in a float.
        float const f = static_cast<float>(uMantissa) * (1.0f / 16777216.0f);
        return uSign ? -f : f;
    }
    unsigned int const uBits = uExponent == 0x1F ? uSign | 0x7F800000u | (uMantissa << 13)
                                                 : uSign | ((uExponent + 112) << 23) | (uMantissa << 13);
    float f;
    std::memcpy(&f, &uBits, 4);
    return f;
}
