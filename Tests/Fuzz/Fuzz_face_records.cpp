// Face and face-animation records. The first word splits the input: that
// many bytes of face record, the rest a face-animation record. What is
// accepted must keep its channel entries, entry bones, blink channel and
// curves inside their arrays; an accepted pair is then played, mixed and
// applied to a skin whose bones carry the face's bone names.
// Seeds: records written with their own writers, and the refused shapes
// (Tolva_FuzzSeeds_Animation.cpp).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_AnimationHandler.h"
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_System.h"

namespace Fuzz_face_records_Local
{
namespace
{
void CheckFace(Tolva_FacialAnimation_Face const& rxFace)
{
    for (Tolva_FacialAnimation_Face_Channel const& rxChannel : rxFace.m_axChannels)
        if (rxChannel.m_usFirstNegative + rxChannel.m_usNumNegative > rxFace.m_axEntries.size() ||
            rxChannel.m_usFirstPositive + rxChannel.m_usNumPositive > rxFace.m_axEntries.size())
            __builtin_trap();
    for (Tolva_FacialAnimation_Face_BoneEntry const& rxEntry : rxFace.m_axEntries)
        if (rxEntry.m_uFaceBone >= rxFace.m_auFaceBones.size())
            __builtin_trap();
    if (rxFace.m_iBlinkChannel < -1 || rxFace.m_iBlinkChannel >= static_cast<int>(rxFace.GetNumChannels()))
        __builtin_trap();
}

void CheckAnimation(Tolva_FacialAnimation_FaceAnimation const& rxAnimation)
{
    if (rxAnimation.m_axCurves.size() != rxAnimation.GetNumCurves() || rxAnimation.m_ausKeyTimes.size() != rxAnimation.m_acKeyValues.size())
        __builtin_trap();
    for (Tolva_FacialAnimation_FaceAnimation::Curve const& rxCurve : rxAnimation.m_axCurves)
        if (static_cast<unsigned long long>(rxCurve.m_uFirstKey) + rxCurve.m_uNumKeys > rxAnimation.m_ausKeyTimes.size())
            __builtin_trap();
}

// A skin whose bone names are the face's bones (at most 160), then its eye
// bones' indices as they are.
void Play(Tolva_FacialAnimation_Face const& rxFace)
{
    Tolva_Hierarchy_Skin xSkin;
    unsigned int const uBones = rxFace.m_auFaceBones.size() < 150 ? static_cast<unsigned int>(rxFace.m_auFaceBones.size()) + 4u : 154u;
    xSkin.Initialise(0, static_cast<int>(uBones));
    xSkin.m_uSkeletonID = 1;
    xSkin.m_piBoneIDs = new int[uBones]();
    for (unsigned int u = 0; u < uBones; ++u)
    {
        xSkin.m_piParents[u] = static_cast<int>(u) - 1;
        xSkin.m_pxRestPose[u] = {{0.0f, 0.1f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
        if (u >= 4)
            xSkin.m_piBoneIDs[u] = static_cast<int>(rxFace.m_auFaceBones[u - 4]);
    }
    xSkin.CalculateRestPose();
    Tolva_Animation xAnimation;
    Tolva_FacialAnimation_AnimationHandler xHandler(1u, "fuzz", 0, 0);
    xHandler.SetTolvaAnimation(&xAnimation);
    xHandler.SetActive(true);
    xHandler.SetExternalEyeData(0.3f, -0.2f, 0.1f, 0.5f, 0.5f, -0.5f);
    xHandler.PlayFaceAnimation(2u, true, 1.0f);
    xHandler.PlayFaceAnimationForDialogueLine(9u, 3u);
    for (float fStep : {0.0f, 0.25f, 0.5f, 3.0f})
    {
        xHandler.UpdateTimers(fStep);
        xHandler.UpdateBones();
        if (Tolva_FacialAnimation_BoneDataModifier* pxModifier = xHandler.GetModifier())
        {
            Tolva_Hierarchy_Tween xTween;
            xTween.SetNumberOfBones(uBones);
            for (unsigned int u = 0; u < uBones; ++u)
            {
                xTween.GetBoneData()[u] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
                xTween.SetBoneValid(u, true);
            }
            pxModifier->ModifyBones(xSkin, xTween, 0, static_cast<int>(uBones) - 1);
        }
    }
}
} // namespace
} // namespace Fuzz_face_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_face_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 4 || uSize > 0x100000)
        return 0;
    size_t uFaceBytes = Tolva_FuzzSupport::Word(pData);
    if (uFaceBytes > uSize - 4)
        uFaceBytes = uSize - 4;
    Tolva_Chunk_Memory_Stream xFaceIn(pData + 4, static_cast<unsigned int>(uFaceBytes));
    Tolva_Chunk_Memory_Stream xAnimationIn(pData + 4 + uFaceBytes, static_cast<unsigned int>(uSize - 4 - uFaceBytes));
    bool bExists = false;
    Tolva_FacialAnimation_Face const* pxFace = Tolva_FacialAnimation_System::CreateFace(1u, xFaceIn, bExists);
    Tolva_FacialAnimation_FaceAnimation const* pxAnimation = Tolva_FacialAnimation_System::CreateFaceAnimation(2u, xAnimationIn, bExists);
    if (pxFace)
        CheckFace(*pxFace);
    if (pxAnimation)
    {
        CheckAnimation(*pxAnimation);
        // The same curves as a dialogue line's animation.
        Tolva_FacialAnimation_System::CreateFaceAnimation(3u, bExists);
        *Tolva_FacialAnimation_System::FindFaceAnimation(3u) = *pxAnimation;
    }
    if (pxFace && pxAnimation)
        Play(*pxFace);
    Tolva_FacialAnimation_System::Shutdown();
    return 0;
}
