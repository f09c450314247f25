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

struct Tolva_Hierarchy_Sound;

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
    // Set when no track has more than one key of either kind.
    void CalculateSingleFrameAnimFlag();
    // The first bone whose movement scale is not 1 (-1 for none).
    void DetermineMovementScaleBone();
    // The rotation key as floats (x, y, z, w).
    void GetRotationKey(unsigned int uKey, float* pfOut) const;
    unsigned int GetNumTracks() const { return m_uNumTracks; }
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
};

// Half floats (IEEE binary16) for the rotation keys.
unsigned short Tolva_FloatToHalf(float f);
float Tolva_HalfToFloat(unsigned short us);
