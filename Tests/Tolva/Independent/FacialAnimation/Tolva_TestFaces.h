#pragma once
// A small face rig for facial-animation tests: a five-bone skin (root, head,
// eye A, eye B, jaw), a face with one expression channel on the jaw and the
// two eyeballs, and face animations of single-key curves.
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_Face.h"

#include <vector>

namespace Tolva_TestFaces
{
enum : int
{
    BONE_ROOT,
    BONE_HEAD,
    BONE_EYE_A,
    BONE_EYE_B,
    BONE_JAW,
    NUM_BONES
};
constexpr unsigned int kuJawID = 0x7A3u;

inline void FillSkin(Tolva_Hierarchy_Skin& rxSkin)
{
    rxSkin.Initialise(0, NUM_BONES);
    int const aiParents[NUM_BONES] = {-1, 0, 1, 1, 1};
    for (int i = 0; i < NUM_BONES; ++i)
    {
        rxSkin.m_piParents[i] = aiParents[i];
        rxSkin.m_pxRestPose[i] = {{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    }
    rxSkin.m_uSkeletonID = 5;
    rxSkin.m_piBoneIDs = new int[NUM_BONES]{1, 2, 3, 4, static_cast<int>(kuJawID)};
    rxSkin.CalculateRestPose();
}

// Channel 0 moves the jaw: its positive entry turns it a quarter turn about
// x and moves it (0, 0, 1); its negative entry moves it (0, 0, -2). Channel
// 1 is dialogue-attenuated and moves nothing.
inline Tolva_FacialAnimation_Face MakeFace(bool bEyes = true)
{
    Tolva_FacialAnimation_Face xFace;
    xFace.m_axChannels = {{0xC0u, 1, 1, 1, 0, false}, {0xC1u, 0, 0, 0, 0, true}};
    xFace.m_auFaceBones = {kuJawID};
    float const fHalf = 0.70710678f;
    xFace.m_axEntries = {{{fHalf, 0.0f, 0.0f, fHalf}, {0.0f, 0.0f, 1.0f}, 0u}, {{0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -2.0f}, 0u}};
    if (bEyes)
        xFace.m_axEyeBones = {{BONE_EYE_A, 1.0f, 0.5f, -1.0f, 1.0f, Tolva_FacialAnimation_Face_EyeBone::FLAG_EYEBALL},
                              {BONE_EYE_B, 1.0f, 0.5f, -1.0f, 1.0f,
                               Tolva_FacialAnimation_Face_EyeBone::FLAG_EYEBALL | Tolva_FacialAnimation_Face_EyeBone::FLAG_SIDE_B}};
    return xFace;
}

// One single-key curve per channel (value / 127), lasting fDuration.
inline Tolva_FacialAnimation_FaceAnimation MakeAnimation(std::vector<signed char> const& racValues, float fDuration = 1.0f)
{
    Tolva_FacialAnimation_FaceAnimation xAnimation;
    xAnimation.m_fDuration = fDuration;
    xAnimation.m_uNumChannelCurves = static_cast<unsigned int>(racValues.size());
    for (unsigned int u = 0; u < racValues.size(); ++u)
    {
        xAnimation.m_axCurves.push_back({u, 1u});
        xAnimation.m_ausKeyTimes.push_back(0);
        xAnimation.m_acKeyValues.push_back(racValues[u]);
    }
    return xAnimation;
}

// Every bone valid at the identity.
inline void FillTween(Tolva_Hierarchy_Tween& rxTween)
{
    rxTween.SetNumberOfBones(NUM_BONES);
    for (unsigned int u = 0; u < NUM_BONES; ++u)
    {
        rxTween.GetBoneData()[u] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
        rxTween.SetBoneValid(u, true);
        rxTween.SetBoneDelta(u, false);
    }
}
} // namespace Tolva_TestFaces
