#pragma once
// Tolva_FacialAnimation_Face and Tolva_FacialAnimation_FaceAnimation: what
// "FACE" and "FAAN" chunks carry.
//
// A face has expression channels, each a set of bone rotations and offsets
// over the face's bones (the negative entries apply while the channel's
// weight is negative, the positive ones while it is positive), the eye limits
// and the eye and eyelid bones. A face animation is one key-framed weight
// curve per channel and, optionally, seven eye-parameter curves.
//
// Face record (version 6; older than 5: nothing further is read and the
// defaults stay): i32 version, u32 channel count, per channel (u32 name hash,
// u16 negative count, u16 positive count, u16 first negative, u16 first
// positive, from version 6 a u8 dialogue-attenuated flag), u32 face bone
// count, the bones' u32 name hashes, u32 entry count, per entry 32 bytes
// (rotation x y z w, offset x y z, u32 face bone), the 8 eye values, u32 eye
// bone count, per eye bone (i32 skin bone, lid weight open, lid weight closed,
// minimum angle, maximum angle, u32 flags), i32 blink channel (-1: none).
//
// Face animation record (version 3; older: nothing further is read): i32
// version, float duration (s), u32 channel curve count, u32 extra curve count,
// u32 key count, per curve (u32 first key, u32 key count; channel curves
// first), the keys' u16 times (ms), the keys' i8 values (weight = value / 127).
//
// A record whose counts run past the bytes, whose channel entries, entry
// bones, blink channel or curves run past their arrays is refused.
//
// Threads: the thread that loads archives fills these during a load; the
// workers read them during the animation update. Nothing here is locked.
#include <vector>

class Tolva_Chunk_Stream;

struct Tolva_FacialAnimation_Face_Channel
{
    unsigned int m_uNameHash = 0;
    unsigned short m_usNumNegative = 0;
    unsigned short m_usNumPositive = 0;
    unsigned short m_usFirstNegative = 0;
    unsigned short m_usFirstPositive = 0;
    // From non-dialogue animations, scaled by the handler's dialogue fade.
    bool m_bDialogueAttenuated = false;
};

struct Tolva_FacialAnimation_Face_BoneEntry
{
    float m_afRotation[4]; // x, y, z, w
    float m_afOffset[3];
    unsigned int m_uFaceBone;
};
static_assert(sizeof(Tolva_FacialAnimation_Face_BoneEntry) == 32, "stored as raw 32-byte records");

// Radians.
struct Tolva_FacialAnimation_Face_EyeValues
{
    float m_fYawLimitA;
    float m_fYawLimitB;
    float m_fPositivePitchLimitZeroYaw;
    float m_fNegativePitchLimitZeroYaw;
    float m_fPositivePitchLimitFullYaw;
    float m_fNegativePitchLimitFullYaw;
    float m_fYawScale; // also the yaw that counts as full
    float m_fPitchScale;
};

struct Tolva_FacialAnimation_Face_EyeBone
{
    enum : unsigned int
    {
        FLAG_EYEBALL = 1u << 0, // clear: an eyelid
        FLAG_SIDE_B = 1u << 1,  // mirrored yaw limits, opposite convergence
    };
    int m_iSkinBone = -1;
    float m_fLidWeightOpen = 0.0f;
    float m_fLidWeightClosed = 0.0f;
    float m_fMinAngle = 0.0f;
    float m_fMaxAngle = 0.0f;
    unsigned int m_uFlags = 0;
};

class Tolva_FacialAnimation_Face
{
public:
    static constexpr int kiVersion = 6;
    // 31, 40, 24, 28, 12, 12, 40 and 28 degrees (no data ever lacks the
    // sixth; it takes the positive limit's).
    static Tolva_FacialAnimation_Face_EyeValues const kxDefaultEyeValues;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    unsigned int GetNumChannels() const { return static_cast<unsigned int>(m_axChannels.size()); }
    bool HasEyeBones() const { return !m_axEyeBones.empty(); }

    std::vector<Tolva_FacialAnimation_Face_Channel> m_axChannels;
    std::vector<unsigned int> m_auFaceBones;
    std::vector<Tolva_FacialAnimation_Face_BoneEntry> m_axEntries;
    Tolva_FacialAnimation_Face_EyeValues m_xEyeValues = kxDefaultEyeValues;
    std::vector<Tolva_FacialAnimation_Face_EyeBone> m_axEyeBones;
    int m_iBlinkChannel = -1;
};

// The seven eye parameters of a handler.
enum Tolva_FacialAnimation_EyeParameter : unsigned int
{
    EYE_YAW,
    EYE_PITCH,
    EYE_CONVERGENCE,
    EYE_BLINK,
    EYE_LID_SHAPE,
    EYE_LID_BIAS,
    EYE_EXTERNAL_BLEND, // how far yaw, pitch and convergence follow the external values
    EYE_NUM_PARAMETERS
};

class Tolva_FacialAnimation_FaceAnimation
{
public:
    static constexpr int kiVersion = 3;

    struct Curve
    {
        unsigned int m_uFirstKey;
        unsigned int m_uNumKeys;
    };

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    // The value of curve uCurve (channel curves first, then the extra ones)
    // at t seconds: linear between the keys around t, held past the ends. A
    // curve without keys gives 0, except the lid-shape and external-blend
    // extras, which give 1.
    float CalculateWeight(unsigned int uCurve, float fTime) const;
    // Mixes this animation at t into per-channel maxima (positive values)
    // and minima (the rest), each channel's value scaled by fScale and, for
    // a dialogue-attenuated channel, by fAttenuation. Only the channels both
    // this animation and the face have are mixed. With pfEyeParameters and
    // exactly seven extra curves, each parameter takes a larger value (lid
    // shape and external blend: a smaller one). False, and nothing mixed,
    // once t is past the duration.
    bool Update(Tolva_FacialAnimation_Face const& rxFace, float fTime, float* pfMaxima, float* pfMinima,
                float* pfEyeParameters, float fAttenuation, float fScale) const;

    unsigned int GetNumCurves() const { return m_uNumChannelCurves + m_uNumExtraCurves; }
    bool DrivesEyes() const { return m_uNumExtraCurves == EYE_NUM_PARAMETERS; }

    float m_fDuration = 0.0f;
    unsigned int m_uNumChannelCurves = 0;
    unsigned int m_uNumExtraCurves = 0;
    std::vector<Curve> m_axCurves;
    std::vector<unsigned short> m_ausKeyTimes; // ms
    std::vector<signed char> m_acKeyValues;    // weight × 127
};
