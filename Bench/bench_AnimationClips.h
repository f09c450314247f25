/*
 * Generates deterministic animation data by formula, so a given seed yields the same clip on every
 * run. FillClip lays out tracks and key arrays and calls Key for each bone and key; FillSkin
 * builds the matching skeleton through Parent. Both size by kuBones, which keeps clip and skin in
 * step.
 */
#pragma once
// Bench clips and skeleton shared by the animation benchmarks: a 60-bone
// skeleton of five limbs of twelve bones hanging from bone 0, and clips of
// 30 keys a bone turning about a bone-dependent axis.
#include <cmath>

#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"

namespace bench_AnimationClips
{
constexpr unsigned int kuBones = 60;
constexpr unsigned int kuKeys = 30;

// Bones 1, 13, 25, 37 and 49 attach to bone 0 and the others to the bone before, so a parent's
// index is below its child's.
inline int Parent(unsigned int b) { return b == 0 ? -1 : (b % 12 == 1 ? 0 : static_cast<int>(b) - 1); }

// Key k of bone b of the clip with this seed: rotation (x, y, z, w), position.
inline void Key(unsigned int b, unsigned int k, unsigned int uSeed, float* pfQuat, float* pfPosition)
{
    unsigned int const i = b * kuKeys + k;
    // The remainder runs 0 to 16, giving angles from -2.0 to 2.8 radians.
    float const fAngle = 0.3f * static_cast<float>((k * 7 + b * 3 + uSeed) % 17) - 2.0f;
    float const afAxis[3] = {std::sin(static_cast<float>(b + uSeed)), 0.5f, std::cos(static_cast<float>(b))};
    // The fixed 0.5 in y keeps the length at 0.5 or more, so the division below cannot be by zero.
    float const fLength = std::sqrt(afAxis[0] * afAxis[0] + afAxis[1] * afAxis[1] + afAxis[2] * afAxis[2]);
    float const fSin = std::sin(0.5f * fAngle) / fLength;
    pfQuat[0] = afAxis[0] * fSin;
    pfQuat[1] = afAxis[1] * fSin;
    pfQuat[2] = afAxis[2] * fSin;
    pfQuat[3] = std::cos(0.5f * fAngle);
    for (int c = 0; c < 3; ++c)
        pfPosition[c] = static_cast<float>((i * (c + 3) + uSeed) % 11) * 0.1f;
}

inline void FillClip(Tolva_Hierarchy_Anim& rxAnim, unsigned int uSeed)
{
    unsigned int const uTotal = kuBones * kuKeys;
    rxAnim.m_iNumBones = static_cast<int>(kuBones);
    rxAnim.m_uNumTracks = kuBones;
    rxAnim.m_fDuration = 1.0f;
    // Arrays rxAnim already points to are not released here, so pass an empty clip.
    rxAnim.m_pxTracks = new Tolva_Hierarchy_Anim_Track[kuBones];
    rxAnim.m_uNumRotKeys = rxAnim.m_uNumPosKeys = rxAnim.m_uNumPosFrames = uTotal;
    rxAnim.m_pausRotKeys = new unsigned short[uTotal][4];
    rxAnim.m_pusRotFrames = new unsigned short[uTotal];
    rxAnim.m_pafPositions = new float[uTotal][3];
    rxAnim.m_pusPosFrames = new unsigned short[uTotal];
    for (unsigned int b = 0; b < kuBones; ++b)
    {
        // Both key kinds share one layout: bone 2's keys start at 60.
        rxAnim.m_pxTracks[b] = {static_cast<unsigned short>(kuKeys), static_cast<unsigned short>(kuKeys), b * kuKeys, b * kuKeys};
        for (unsigned int k = 0; k < kuKeys; ++k)
        {
            unsigned int const i = b * kuKeys + k;
            float afQuat[4];
            Key(b, k, uSeed, afQuat, rxAnim.m_pafPositions[i]);
            for (int c = 0; c < 4; ++c)
                rxAnim.m_pausRotKeys[i][c] = Tolva_FloatToHalf(afQuat[c]);
            // Spreads keys over the full 16-bit range, rounding down: key 1 gives 2259, key 29
            // exactly 65535.
            rxAnim.m_pusRotFrames[i] = rxAnim.m_pusPosFrames[i] = static_cast<unsigned short>(k * 65535u / (kuKeys - 1));
        }
    }
}

inline void FillSkin(Tolva_Hierarchy_Skin& rxSkin)
{
    rxSkin.Initialise(static_cast<int>(kuBones), static_cast<int>(kuBones));
    for (unsigned int b = 0; b < kuBones; ++b)
    {
        rxSkin.m_piParents[b] = Parent(b);
        rxSkin.m_pxRestPose[b] = Tolva_Hierarchy_RestPose{{0.1f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    }
    rxSkin.CalculateRestPose();
}
} // namespace bench_AnimationClips
