/*
 * Runs one animated, skinned instance: its skins, controller tree, pose, bounds, attachments,
 * sounds, lighting and hit tests. UpdateTimers moves the controllers and modifiers on, UpdateBones
 * then poses the root group's store and rebuilds the cached model-space transforms, and the bounds
 * follow. Bone location queries read the store directly, while marker queries and render data read
 * the cached transforms and are only as fresh as the last pose. The instance's position and
 * orientation are held apart from the pose and applied on top of it. Many const methods still
 * write caches, so const does not mean free of writes.
 */
#include "Tolva/Independent/Animation/Tolva_Animation.h"

#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_Solver.h"

#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_BoneDataModifier.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Lighting.h"
#include "Tolva/Independent/Animation/Tolva_Animation_MaterialCallback.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Sounds.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Decals/Tolva_ObjectDecal_System.h"
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_AnimationHandler.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_InstancedSkinRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Lighting_Solution.h"
#include "Tolva/Independent/Rendering/Tolva_Project_Skin_Elements.h"
#include "Tolva/Independent/Rendering/Tolva_ToneMapping.h"
#include "Tolva/Independent/Shadows/Tolva_Shadow_System.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

// Optional game hooks, null for none. The first runs in Initialise after the members are reset and
// before the first pose is built; the second is the first step of the destructor, while the
// instance is still whole.
void (*Tolva_Animation::s_pfnProjectInitialiseCallback)(Tolva_Animation*) = nullptr;
void (*Tolva_Animation::s_pfnProjectShutdownCallback)(Tolva_Animation*) = nullptr;

namespace Tolva_Animation_Local
{
namespace
{
using BoneData = Tolva_Hierarchy_TweenStore_BoneData;

// The trace method: from the largest of w, x, y, z.
Tolva_Quat QuatFromMatrix(Tolva_Matrix_3x3 const& m)
{
    // For a rotation the trace is 4w² - 1, so a positive trace means that w is big enough to
    // divide by, and s is 2w. The identity has trace 3, so s = 2 and f = 0.25, which gives (0, 0,
    // 0, 1).
    float const fTrace = m(0, 0) + m(1, 1) + m(2, 2);
    if (fTrace > 0.0f)
    {
        float const s = std::sqrt(fTrace + 1.0f);
        float const f = 0.5f / s;
        return {(m(2, 1) - m(1, 2)) * f, (m(0, 2) - m(2, 0)) * f, (m(1, 0) - m(0, 1)) * f, 0.5f * s};
    }
    // Otherwise the largest diagonal entry marks the largest of x, y and z, and j and k follow it
    // cyclically. A half turn about y has the diagonal (-1, 1, -1): i = 1, s = 2, af[1] = 1 and
    // the other three are 0.
    int i = 0;
    if (m(1, 1) > m(0, 0))
        i = 1;
    if (m(2, 2) > m(i, i))
        i = 2;
    int const j = (i + 1) % 3;
    int const k = (j + 1) % 3;
    float const s = std::sqrt(m(i, i) - m(j, j) - m(k, k) + 1.0f);
    float af[4];
    af[i] = 0.5f * s;
    // A true rotation gives an s of at least 1 in this branch, so the test matters only for a
    // matrix that is no rotation, where a division by 0 would spread infinities.
    float const f = s != 0.0f ? 0.5f / s : 0.0f;
    af[3] = (m(k, j) - m(j, k)) * f;
    af[j] = (m(j, i) + m(i, j)) * f;
    af[k] = (m(k, i) + m(i, k)) * f;
    return {af[0], af[1], af[2], af[3]};
}

inline Tolva_Quat ToQuat(float const* pf)
{
    return {pf[0], pf[1], pf[2], pf[3]};
}

inline Tolva_Vector_3 ToVector(float const* pf)
{
    return {pf[0], pf[1], pf[2]};
}

// Row form of a rotation and position: the rows are the matrix's columns
// (the local axes), then the position.
void WriteTransform(Tolva_Matrix_3x3 const& rxRotation, Tolva_Vector_3 const& rxPosition, Tolva_Animation_Transform& rxOut)
{
    for (int i = 0; i < 3; ++i)
        for (int r = 0; r < 3; ++r)
            rxOut.m_aafRows[i][r] = rxRotation(r, i);
    rxOut.m_aafRows[3][0] = rxPosition.x;
    rxOut.m_aafRows[3][1] = rxPosition.y;
    rxOut.m_aafRows[3][2] = rxPosition.z;
}

// A point through a row-form transform.
inline Tolva_Vector_3 ApplyRows(Tolva_Animation_Transform const& rxT, Tolva_Vector_3 const& p)
{
    // Points are row vectors here: the three axis rows weighted by the point, plus the position
    // row. To chain two transforms, apply the inner one first, as GetMarkerLocation does with the
    // bone and then the root.
    float const(&m)[4][3] = rxT.m_aafRows;
    return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0], p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
            p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
}

// The rotation part of a row-form transform as a column-vector matrix.
inline Tolva_Matrix_3x3 RotationOfRows(Tolva_Animation_Transform const& rxT)
{
    Tolva_Matrix_3x3 xOut;
    for (int i = 0; i < 3; ++i)
        for (int r = 0; r < 3; ++r)
            xOut(r, i) = rxT.m_aafRows[i][r];
    return xOut;
}

// A skin's manual (section) box for the bone; null when it has none.
Tolva_Bounding_Box const* ManualBox(Tolva_Hierarchy_Skin const* pxSkin, int iBone)
{
    // The index must lie inside both the box array and the skeleton. Bit 0 of m_uWord tells
    // whether the entry really holds a box.
    if (!pxSkin || !pxSkin->m_pxBoneBoxes || iBone < 0 || iBone >= pxSkin->m_iNumBoneBoxes || iBone >= pxSkin->m_iNumBones)
        return nullptr;
    Tolva_Hierarchy_BoneBox const& rxBox = pxSkin->m_pxBoneBoxes[iBone];
    return (rxBox.m_uWord & 1u) ? &rxBox.m_xBox : nullptr;
}

// Lists run in the order the modifiers joined them, never in the order of
// their addresses: where the heap places a modifier must not change a pose.
void Append(std::vector<Tolva_Animation_BoneDataModifier*>& rapxList, Tolva_Animation_BoneDataModifier* pxModifier)
{
    if (!pxModifier)
        return;
    // A modifier already listed keeps its first place and is not added again, so it is not run
    // twice in one pass.
    if (std::find(rapxList.begin(), rapxList.end(), pxModifier) == rapxList.end())
        rapxList.push_back(pxModifier);
}

void EraseFirst(std::vector<Tolva_Animation_BoneDataModifier*>& rapxList, Tolva_Animation_BoneDataModifier* pxModifier)
{
    // Erasing moves the later entries down by one. The loops that call modifiers have to allow for
    // that shift, as RunBoneDataModifiers does.
    auto const it = std::find(rapxList.begin(), rapxList.end(), pxModifier);
    if (it != rapxList.end())
        rapxList.erase(it);
}
} // namespace
} // namespace Tolva_Animation_Local

void Tolva_Animation::Construct()
{
    // The root group is made before a constructor sets a skin, so that SetSkinSlot finds a group
    // to tell about it.
    m_xControllerData.CreateRootGroup(this);
    InvalidateBonesUpdateFrameStamp();
}

Tolva_Animation::Tolva_Animation(Tolva_Hierarchy_Skin const* pxSkin)
{
    // This form stops short of Initialise: the project hook is not called and no first pose is
    // built here.
    Construct();
    SetSkinSlot(0, pxSkin);
}

Tolva_Animation::Tolva_Animation(unsigned int uSkinHash)
{
    Construct();
    SetSkin(uSkinHash, 0);
    Initialise();
}

Tolva_Animation::Tolva_Animation(unsigned int uSkinHash, Tolva_Vector_3 const& xPosition,
                                 Tolva_Matrix_3x3 const& xOrientation)
{
    Construct();
    // The placement goes in before Initialise, so that the first pose and its bounds are built
    // where the instance stands.
    SetPositionAndOrientation(xPosition, xOrientation);
    SetSkin(uSkinHash, 0);
    Initialise();
}

Tolva_Animation::Tolva_Animation(Tolva_Animation const* pxSource)
{
    // Slots are filled in rising order, since a slot above 0 is refused until slot 0 has a skin.
    // Copy is then told to leave the skins alone. It has to come after Initialise, which would
    // reset much of what it brings over. A null source gives an initialised instance without
    // skins.
    Construct();
    if (pxSource)
        for (unsigned int uSlot = 0; uSlot < kuMaxSkinSlots; ++uSlot)
            SetSkinSlot(uSlot, pxSource->GetSkinSlot(uSlot));
    Initialise();
    Copy(pxSource, false, false, true);
}

Tolva_Animation::~Tolva_Animation()
{
    if (s_pfnProjectShutdownCallback)
        s_pfnProjectShutdownCallback(this);
    Tolva_ObjectDecal_System::RemoveDecalDataFromAnimation(*this);
    // Each attachment hears of the deletion, then leaves (and goes, when it
    // is the list's to delete).
    while (Tolva_AnimationAttachment* const pxHead = m_pxAttachments)
    {
        // OnParentDeletion may already take the head off the list, hence the check before each
        // further step. The last step moves the list on even when UnlinkAttachment left the head
        // in place, so the loop comes to an end.
        pxHead->OnParentDeletion();
        if (m_pxAttachments == pxHead)
            pxHead->UnlinkAttachment();
        if (m_pxAttachments == pxHead)
            m_pxAttachments = pxHead->GetNext();
    }
    // Whoever destroys an animation in the middle of a frame must not leave
    // the frame's lists pointing at it. (The shadow system waits for its
    // task before it takes the instance out of the casters and the cascades.)
    Tolva_Animation_System::RemoveFromRenderList(this);
    Tolva_Animation_System::RemoveFromUpdateList(this);
    Tolva_Animation_System::RemoveFromSoundList(this);
    Tolva_RUVO_InstancedSkinRenderer::RemoveAnimation(this);
    Tolva_Shadow_System::AnimationDestroyed(this);
    SetMaterialModifier(nullptr, false);
    // Going through the setter also clears the handler's pointer back to this instance, which
    // would otherwise dangle.
    SetFacialAnimationHandler(nullptr);
    delete m_pxLightingSolution;
    m_pxLightingSolution = nullptr;
    delete[] m_pbSkinElementVisibility;
    delete[] m_pfDamageMap;
    ReleaseAllSounds();
    // The modifiers keep no pointer to a freed instance. The lists are taken
    // first, so a modifier that unlinks itself from its callback finds none.
    std::vector<Tolva_Animation_BoneDataModifier*> apxBoneData;
    std::vector<Tolva_Animation_BoneDataModifier*> apxTimers;
    apxBoneData.swap(m_apxUpdateBoneDataModifiers);
    apxTimers.swap(m_apxUpdateTimersModifiers);
    for (Tolva_Animation_BoneDataModifier* pxModifier : apxBoneData)
        pxModifier->OnAnimationDestruction();
    // A modifier that stood on both lists is told only once. The controllers are destroyed after
    // these calls, so a modifier can still reach them from its callback.
    for (Tolva_Animation_BoneDataModifier* pxModifier : apxTimers)
        if (std::find(apxBoneData.begin(), apxBoneData.end(), pxModifier) == apxBoneData.end())
            pxModifier->OnAnimationDestruction();
    DestroyAllControllers();
    delete[] m_pxMergedBoneBoxes;
}

void Tolva_Animation::AddToUpdateTimersList(Tolva_Animation_BoneDataModifier* pxModifier)
{
    Tolva_Animation_Local::Append(m_apxUpdateTimersModifiers, pxModifier);
}

void Tolva_Animation::AddToUpdateBoneDataList(Tolva_Animation_BoneDataModifier* pxModifier)
{
    Tolva_Animation_Local::Append(m_apxUpdateBoneDataModifiers, pxModifier);
}

void Tolva_Animation::RemoveFromUpdateTimersList(Tolva_Animation_BoneDataModifier* pxModifier)
{
    Tolva_Animation_Local::EraseFirst(m_apxUpdateTimersModifiers, pxModifier);
}

void Tolva_Animation::RemoveFromUpdateBoneDataList(Tolva_Animation_BoneDataModifier* pxModifier)
{
    Tolva_Animation_Local::EraseFirst(m_apxUpdateBoneDataModifiers, pxModifier);
}

void Tolva_Animation::RunBoneDataModifiers(int iFirst, int iLast) const
{
    // By index: a modifier may leave the list from its own call.
    for (size_t u = 0; u < m_apxUpdateBoneDataModifiers.size(); ++u)
    {
        Tolva_Animation_BoneDataModifier* const pxModifier = m_apxUpdateBoneDataModifiers[u];
        pxModifier->UpdateBoneData(iFirst, iLast);
        // When another modifier now stands at u, the list has shrunk at or before u and that one
        // has not run yet, so u is visited again. With [A, B, C] and A leaving from its own call,
        // the list is [B, C]; u steps down from 0, wraps, and comes back to 0, so B runs. Unsigned
        // wrap is well defined.
        if (u < m_apxUpdateBoneDataModifiers.size() && m_apxUpdateBoneDataModifiers[u] != pxModifier)
            --u;
    }
}

void Tolva_Animation::SetFacialAnimationHandler(Tolva_FacialAnimation_AnimationHandler* pxHandler)
{
    if (pxHandler == m_pxFacialHandler)
        return;
    Tolva_FacialAnimation_AnimationHandler* const pxOld = m_pxFacialHandler;
    m_pxFacialHandler = pxHandler;
    if (pxOld)
        pxOld->SetTolvaAnimation(nullptr);
    if (pxHandler)
    {
        // A handler serves one instance: its previous one lets it go.
        Tolva_Animation* const pxPrevious = pxHandler->GetTolvaAnimation();
        // The previous owner is cleared only when it still holds this very handler; one that has
        // since taken another handler keeps it.
        if (pxPrevious && pxPrevious != this && pxPrevious->m_pxFacialHandler == pxHandler)
            pxPrevious->m_pxFacialHandler = nullptr;
        pxHandler->SetTolvaAnimation(this);
    }
}

void Tolva_Animation::SetMaterialModifier(Tolva_Animation_MaterialCallback const* pxModifier, bool bOwned)
{
    // Passing the callback already held changes only who owns it. Without the pointer comparison
    // that call would delete the object and then store the dead pointer.
    if (m_bOwnsMaterialModifier && m_pxMaterialCallback != pxModifier)
        delete m_pxMaterialCallback;
    m_pxMaterialCallback = pxModifier;
    m_bOwnsMaterialModifier = pxModifier && bOwned;
}

void Tolva_Animation::RunIKSolver(unsigned int uBoneDataVersion, Tolva_Hierarchy_Tween& rxTween) const
{
    // The solver runs at most once for a given version of the bone data, so further calls for the
    // same version do not bend the pose a second time. The stamp is set before the solver runs, so
    // a call back into this method during UpdateBones returns at once.
    if (!m_pxIKSolver || !m_bIKEnabled || m_uIKStamp == uBoneDataVersion)
        return;
    m_uIKStamp = uBoneDataVersion;
    m_pxIKSolver->UpdateBones(*this, rxTween);
}

// Puts the instance back to a fresh state but keeps its skins, placement, controllers, facial
// handler and its own attachments. The IK solver and the custom renderer are let go without being
// deleted, whereas an owned material callback is freed.
void Tolva_Animation::Initialise()
{
    m_iTimersFrameStamp = -1;
    m_pxCustomRenderer = nullptr;
    InvalidateBonesUpdateFrameStamp();
    m_uOwnerGuid = kuNoOwner;
    m_fAlpha = 1.0f;
    m_pxIKSolver = nullptr;
    m_uIKStamp = 0;
    m_bIKEnabled = true;
    SetMaterialModifier(nullptr, false);
    m_pxAttachedTo = nullptr;
    m_bUpdateOnce = m_bUpdatedOnce = false;
    m_bRespectMaterialOverrides = true;
    delete[] m_pbSkinElementVisibility;
    m_pbSkinElementVisibility = nullptr;
    m_iNumSkinElements = 0;
    bool* pbFlags = nullptr;
    // The array handed back belongs to the instance from here on. A count of 0 or less frees it at
    // once, so that m_iNumSkinElements is above 0 only while there is an array to index.
    int const iCount = Tolva_Project_Skin_Elements::AllocateDefaultVisibilityFlags(this, &pbFlags);
    if (pbFlags && iCount > 0)
    {
        m_pbSkinElementVisibility = pbFlags;
        m_iNumSkinElements = iCount;
    }
    else
        delete[] pbFlags;
    delete[] m_pfDamageMap;
    m_pfDamageMap = nullptr;
    m_iDamageMapCount = 0;
    m_bDamageMapSet = false;
    m_bHasSounds = false;
    if (s_pfnProjectInitialiseCallback)
        s_pfnProjectInitialiseCallback(this);
    // One full update, so that a new instance has a pose before its first frame.
    UpdateTimers(0.0f, true);
    // Called on the controller data itself, so neither the version check nor the facial handler of
    // UpdateBones takes part. The order below matters: bones, the transforms made from them,
    // velocities, then the bounds.
    m_xControllerData.UpdateBones(this, Tolva_Animation_ControllerData::LOD_DISTANCE);
    UpdateModelSpaceTransforms();
    m_xControllerData.UpdateVelocities(this);
    UpdateCoarseBoundingSphere();
    // The update above has stamped this frame. Clearing the stamp and the pose version lets the
    // first regular update run and pose again, even within the same frame.
    m_iTimersFrameStamp = -1;
    InvalidateBonesUpdateFrameStamp();
    // The render variant: the game chooses it again for the new life.
    m_bFarShading = false;
}

// Takes over the look, placement, controller tree and pose of the source. The unnamed flag has no
// effect. Attachments are replaced only when asked for and when the source has some; otherwise
// those here stay. The facial handler, IK solver, owner and bone data modifiers are not copied.
void Tolva_Animation::Copy(Tolva_Animation const* pxSource, bool bCopySkins, bool, bool bCopyAttachments)
{
    if (!pxSource || pxSource == this)
        return;
    Tolva_ObjectDecal_System::RemoveDecalDataFromAnimation(*this);
    if (bCopyAttachments && pxSource->m_pxAttachments)
    {
        // The copies replace what hung here; they own their payloads and go
        // when unlinked. A kind that cannot be copied ends the list.
        while (Tolva_AnimationAttachment* const pxHead = m_pxAttachments)
        {
            // As in the destructor, the list moves on even when the unlink leaves the head where
            // it was.
            pxHead->UnlinkAttachment();
            if (m_pxAttachments == pxHead)
                m_pxAttachments = pxHead->GetNext();
        }
        m_pxAttachments = pxSource->m_pxAttachments->Clone(this);
        for (Tolva_AnimationAttachment* pxCopy = m_pxAttachments; pxCopy; pxCopy = pxCopy->GetNext())
        {
            pxCopy->SetDeleteOnUnlink(true);
            pxCopy->SetOwnsPayload(true);
        }
        // The bounds take in the attachments, so a new list makes the last result stale.
        m_xBounds.Invalidate();
    }
    // Rising order brings in the main skin before the slots that are checked against its bone
    // count. Slots that already match are passed over, which spares the controllers and modifiers
    // a needless skin change.
    if (bCopySkins)
        for (unsigned int uSlot = 0; uSlot < kuMaxSkinSlots; ++uSlot)
            if (GetSkinSlot(uSlot) != pxSource->GetSkinSlot(uSlot))
                SetSkinSlot(uSlot, pxSource->GetSkinSlot(uSlot));
    // With the source's stamp, an unforced UpdateTimers is skipped here in a frame in which the
    // source has already been updated, so the copy does not run ahead of it.
    m_iTimersFrameStamp = pxSource->m_iTimersFrameStamp;
    for (int c = 0; c < 3; ++c)
        m_afRGB[c] = pxSource->m_afRGB[c];
    m_fAlpha = pxSource->m_fAlpha;
    m_xTextureAnimationController = pxSource->m_xTextureAnimationController;
    // Written to the members directly, as SetPositionAndOrientation would drop a very small
    // difference and count a change. The matrix, its quaternion, the counter and the cached
    // transforms with their root must come over together, or world queries would mix two
    // placements.
    m_xPosition = pxSource->m_xPosition;
    m_xOrientation = pxSource->m_xOrientation;
    m_xOrientationQuat = pxSource->m_xOrientationQuat;
    m_bRespectMaterialOverrides = pxSource->m_bRespectMaterialOverrides;
    m_bUpdateOnce = pxSource->m_bUpdateOnce;
    m_bUpdatedOnce = pxSource->m_bUpdatedOnce;
    m_uTransformChangeCounter = pxSource->m_uTransformChangeCounter;
    m_xCoarseBoundingBox = pxSource->m_xCoarseBoundingBox;
    m_xBoundingSphereCentre = pxSource->m_xBoundingSphereCentre;
    m_fBoundingSphereRadius = pxSource->m_fBoundingSphereRadius;
    m_xTransforms = pxSource->m_xTransforms;
    // An owned callback is cloned, because two instances holding the same one would both delete
    // it. A borrowed callback is shared and stays borrowed, so it has to outlive both.
    if (pxSource->m_bOwnsMaterialModifier && pxSource->m_pxMaterialCallback)
        SetMaterialModifier(pxSource->m_pxMaterialCallback->Clone(), true);
    else
        SetMaterialModifier(pxSource->m_pxMaterialCallback, false);
    // The whole tree, with the root's store, then the versions it was made at.
    DestroyAllControllers();
    if (Tolva_AnimationController_Group const* const pxRoot = pxSource->m_xControllerData.GetRootGroup())
        m_xControllerData.DuplicateRootGroup(*pxRoot, this);
    // UpdateBones compares these versions. With the source's values, a copy of a source whose pose
    // is up to date is not posed again for nothing.
    m_xControllerData.CopyVersions(pxSource->m_xControllerData);
    if (pxSource->m_iNumSkinElements > 0)
    {
        // The new array is made before the old one is freed, so when the allocation fails the
        // flags already here stay, with the count that belongs to them.
        bool* const pbFlags = new (std::nothrow) bool[static_cast<unsigned int>(pxSource->m_iNumSkinElements)];
        if (pbFlags)
        {
            for (int i = 0; i < pxSource->m_iNumSkinElements; ++i)
                pbFlags[i] = pxSource->m_pbSkinElementVisibility ? pxSource->m_pbSkinElementVisibility[i] : true;
            delete[] m_pbSkinElementVisibility;
            m_pbSkinElementVisibility = pbFlags;
            m_iNumSkinElements = pxSource->m_iNumSkinElements;
        }
    }
    delete[] m_pfDamageMap;
    m_pfDamageMap = nullptr;
    m_iDamageMapCount = 0;
    // The count is raised only once the array exists. Until then it is 0, which makes
    // GetBoneDamageMapValue answer 0 for every bone.
    if (pxSource->m_pfDamageMap && pxSource->m_iDamageMapCount > 0 &&
        (m_pfDamageMap = new (std::nothrow) float[static_cast<unsigned int>(pxSource->m_iDamageMapCount)]))
    {
        std::memcpy(m_pfDamageMap, pxSource->m_pfDamageMap, sizeof(float) * static_cast<unsigned int>(pxSource->m_iDamageMapCount));
        m_iDamageMapCount = pxSource->m_iDamageMapCount;
    }
    m_bDamageMapSet = pxSource->m_bDamageMapSet;
    m_pxCustomRenderer = pxSource->m_pxCustomRenderer;
}

// Fills, replaces or (with a null skin) empties one slot. It returns false and changes nothing for
// a slot out of range, for a slot above 0 without a main skin, and for an extra skin with another
// bone count: with a main skin of 60 bones one of 45 is refused, because one bone index serves all
// slots.
bool Tolva_Animation::SetSkinSlot(unsigned int uSlot, Tolva_Hierarchy_Skin const* pxSkin)
{
    if (uSlot >= kuMaxSkinSlots)
        return false;
    if (uSlot != 0 && !m_apxSkins[0])
        return false;
    Tolva_Hierarchy_Skin const* const pxOld = m_apxSkins[uSlot];
    if (!pxSkin)
    {
        // m_uSkinCount is the number of filled slots. It moves only when a slot goes from empty to
        // filled or back; a replacement leaves it alone. GetBoneBB and RebuildMergedBoneBoxes
        // choose their path by it.
        if (pxOld)
            --m_uSkinCount;
        m_apxSkins[uSlot] = nullptr;
    }
    else
    {
        if (uSlot != 0 && pxSkin->m_iNumBones != m_apxSkins[0]->m_iNumBones)
            return false;
        m_apxSkins[uSlot] = pxSkin;
        if (!pxOld)
            ++m_uSkinCount;
    }
    if (uSlot == 0 && pxSkin != pxOld)
    {
        // A new main skin brings a new skeleton: the root group hears of it first, then the
        // modifiers. Both are also told, with null, when the slot is emptied.
        if (Tolva_AnimationController_Group* const pxRoot = m_xControllerData.GetRootGroup())
            pxRoot->HandleSkinChange(const_cast<Tolva_Hierarchy_Skin*>(pxSkin));
        for (size_t u = 0; u < m_apxUpdateBoneDataModifiers.size(); ++u)
            m_apxUpdateBoneDataModifiers[u]->HandleSkinChange(pxSkin);
        // Only a change from one skin to another refreshes the controllers here, with a time of 0;
        // a first skin gets its update from Initialise.
        if (pxOld && pxSkin)
            UpdateTimers(0.0f, true);
    }
    // Every occupied slot's box is in the pose's box.
    if (pxSkin != pxOld)
        m_xBounds.Invalidate();
    RebuildMergedBoneBoxes();
    return true;
}

void Tolva_Animation::SetSkin(unsigned int uSkinHash, unsigned int uSlot)
{
    // SetSkinSlot would refuse these slots as well; testing first saves the skin lookup. A hash of
    // 0 empties the slot.
    if (uSlot >= kuMaxSkinSlots || (uSlot != 0 && !m_apxSkins[0]))
        return;
    SetSkinSlot(uSlot, uSkinHash ? Tolva_Animation_System::GetSkin(uSkinHash) : nullptr);
}

void Tolva_Animation::RebuildMergedBoneBoxes()
{
    // The merged boxes exist only while two or more slots are filled; with one skin GetBoneBB
    // answers from the skin itself. The array is replaced on each successful SetSkinSlot, so a
    // pointer got from GetBoneBB must not be kept across one.
    delete[] m_pxMergedBoneBoxes;
    m_pxMergedBoneBoxes = nullptr;
    Tolva_Hierarchy_Skin const* const pxMain = m_apxSkins[0];
    if (m_uSkinCount < 2 || !pxMain || pxMain->m_iNumBones <= 0)
        return;
    m_pxMergedBoneBoxes = new (std::nothrow) Tolva_Bounding_Box[static_cast<unsigned int>(pxMain->m_iNumBones)];
    if (!m_pxMergedBoneBoxes)
        return;
    for (int iBone = 0; iBone < pxMain->m_iNumBones; ++iBone)
    {
        Tolva_Bounding_Box& rxBox = m_pxMergedBoneBoxes[iBone];
        // The box starts inside out, so the first box merged in sets both ends of each axis. A
        // bone without a box in any slot keeps minX above maxX, which GetBoneBB reads as no box.
        rxBox = Tolva_Bounding_Box(1e30f, -1e30f, 1e30f, -1e30f, 1e30f, -1e30f);
        for (Tolva_Hierarchy_Skin const* pxSkin : m_apxSkins)
            if (Tolva_Bounding_Box const* pxBox = Tolva_Animation_Local::ManualBox(pxSkin, iBone))
                rxBox.Expand(*pxBox);
    }
}

Tolva_Hierarchy_Skin const* Tolva_Animation::GetSkinLOD(unsigned int uSlot) const
{
    Tolva_Hierarchy_Skin const* const pxSkin = GetSkinSlot(uSlot);
    if (!pxSkin)
        return nullptr;
    // The distance is measured from bone 0 in the world. GetBoneLocation leaves xBone untouched
    // when it fails, so an instance without a valid pose is measured from the centre of its
    // bounding sphere.
    Tolva_Vector_3 xBone = m_xBoundingSphereCentre;
    GetBoneLocation(0, &xBone, nullptr, true);
    Tolva_Vector_3 const xDelta = xBone - Tolva_Camera::GetCurrentCamera().m_xPosition;
    return pxSkin->GetDetailSkinFromDistance(std::sqrt(xDelta.x * xDelta.x + xDelta.y * xDelta.y + xDelta.z * xDelta.z));
}

unsigned int Tolva_Animation::GetSkinHashID() const
{
    return m_apxSkins[0] ? m_apxSkins[0]->m_uNameHash : 0u;
}

unsigned int Tolva_Animation::GetBoneCount() const
{
    Tolva_Hierarchy_Skin const* const pxSkin = m_apxSkins[0];
    return pxSkin && pxSkin->m_iNumBones > 0 ? static_cast<unsigned int>(pxSkin->m_iNumBones) : 0u;
}

void Tolva_Animation::SetPositionAndOrientation(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation)
{
    // A move shorter than about 0.001 with nearly the same orientation is ignored, so the change
    // counter stays still for an instance at rest. The comparison is with the stored placement, so
    // slow creeping is not lost: of two steps of 0.0006 the first is skipped, and the second, now
    // 0.0012 away, is taken.
    Tolva_Vector_3 const xDelta = xPosition - m_xPosition;
    if (xDelta.x * xDelta.x + xDelta.y * xDelta.y + xDelta.z * xDelta.z < 1e-6f &&
        m_xOrientation.ApproximatelyEquals(xOrientation, 1e-6f))
        return;
    ++m_uTransformChangeCounter;
    m_xPosition = xPosition;
    m_xOrientation = xOrientation;
    m_xOrientationQuat = Tolva_Animation_Local::QuatFromMatrix(xOrientation);
    // The cached root has to follow at once: GetMarkerLocation puts it on top of bones posed
    // earlier, so markers move with the instance without a new pose.
    Tolva_Animation_Local::WriteTransform(m_xOrientation, m_xPosition, m_xTransforms.m_xRoot);
}

Tolva_Hierarchy_Tween const* Tolva_Animation::GetRootTweenStore() const
{
    Tolva_AnimationController_Group const* const pxRoot = m_xControllerData.GetRootGroup();
    return pxRoot ? pxRoot->GetTweenStore() : nullptr;
}

void Tolva_Animation::DestroyAllControllers()
{
    m_xControllerData.DestroyRootGroup();
}

void Tolva_Animation::UpdateTimers(float fTime, bool bForce)
{
    // Exactly -1 asks for the game timer's value. Any other time, 0 included, is used as given.
    if (fTime == -1.0f)
        fTime = Tolva_Timers::GetGameTime();
    int const iFrame = static_cast<int>(Tolva_Timers::GetFrameNumber());
    if (!bForce && iFrame == m_iTimersFrameStamp)
        return;
    // A forced update stamps the frame too, so an unforced call later in the same frame does
    // nothing.
    m_iTimersFrameStamp = iFrame;
    // (Texture animations keep no clock of their own yet.)
    m_xControllerData.UpdateTimers(this, fTime);
    // Has sounds: the first active playback controller with sounds on whose
    // clip has triggers.
    bool bSounds = false;
    // The lambda captures nothing and reports through the void pointer. Returning false ends the
    // walk, as one clip with sounds settles the answer.
    m_xControllerData.TraverseControllerAnimations(
        [](unsigned int, Tolva_AnimationController_Animation* pxController, void* pvFound) {
            Tolva_Hierarchy_Anim const* const pxClip = pxController->GetClip();
            if (pxController->AreSoundsEnabled() && pxClip && pxClip->m_uNumSounds)
            {
                *static_cast<bool*>(pvFound) = true;
                return false;
            }
            return true;
        },
        &bSounds);
    m_bHasSounds = bSounds;
    if (m_pxFacialHandler)
        m_pxFacialHandler->UpdateTimers(fTime);
    for (size_t u = 0; u < m_apxUpdateTimersModifiers.size(); ++u)
    {
        Tolva_Animation_BoneDataModifier* const pxModifier = m_apxUpdateTimersModifiers[u];
        pxModifier->UpdateTimers(fTime);
        // The same index step as in RunBoneDataModifiers: when a modifier leaves the list from its
        // own call, the next one is not skipped.
        if (u < m_apxUpdateTimersModifiers.size() && m_apxUpdateTimersModifiers[u] != pxModifier)
            --u;
    }
    // The flags and bone 0 are brought up to date once the controllers, the facial handler and the
    // modifiers have run. The attachments come last, so that they see the parent's finished state
    // for this update.
    m_xControllerData.UpdateAnimFlags();
    m_xControllerData.UpdateZerothBone(this);
    for (Tolva_AnimationAttachment* pxAttachment = m_pxAttachments; pxAttachment; pxAttachment = pxAttachment->GetNext())
        pxAttachment->Update(fTime, bForce);
}

void Tolva_Animation::ThreadedUpdate()
{
    // Relaxed order is enough for a plain count, as no other data is published through it.
    m_uNumUpdates.fetch_add(1, std::memory_order_relaxed);
    UpdateTimers(-1.0f, true);
    // Apart from update-once instances, bones are posed only when the instance was drawn in this
    // frame or the one before: in frame 100 a stamp of 99 passes and one of 98 does not. An
    // instance passed over here is posed by Render_Internal if it is drawn after all.
    uint32_t const uFrame = Tolva_Timers::GetFrameNumber();
    // The animation system runs an update-once instance in one frame only.
    if (m_bUpdateOnce)
        UpdateBones(Tolva_Animation_ControllerData::LOD_ALL);
    else if (m_uLastRenderedFrame.load(std::memory_order_relaxed) + 1u >= uFrame)
        UpdateBones(Tolva_Animation_ControllerData::LOD_DISTANCE);
    UpdateCoarseBoundingSphere();
}

// Const for the sake of its callers, yet it writes the pose store and the cached transforms. Two
// threads must therefore not pose the same instance at the same time.
void Tolva_Animation::UpdateBones(Tolva_Animation_ControllerData::Tolva_AnimationLODLevel eLevel) const
{
    Tolva_Animation_ControllerData& rxData = const_cast<Tolva_Animation_ControllerData&>(m_xControllerData);
    // Equal versions mean that the pose already fits the bone data, so asking again costs next to
    // nothing. InvalidateBonesUpdateFrameStamp is how other code forces a new pose.
    if (rxData.GetBonesUpdatedVersion() == rxData.GetBoneDataVersion())
        return;
    // The facial handler runs before the controllers pose the bones. The model-space transforms
    // come after both, because they are built from the finished store.
    if (m_pxFacialHandler)
        m_pxFacialHandler->UpdateBones();
    rxData.UpdateBones(this, eLevel);
    UpdateModelSpaceTransforms();
    s_uBonesPosed.fetch_add(m_xTransforms.m_axBones.size(), std::memory_order_relaxed);
}

void Tolva_Animation::UpdateCoarseBoundingSphere()
{
    // The bounds object decides for itself whether it has to work. The change in its update count
    // shows whether it did; when it did not, the centre, radius and world box below are still
    // good.
    unsigned int const uBefore = m_xBounds.GetNumSphereUpdates();
    // The box follows the root the IK solver moves while it has weight.
    Tolva_Vector_3 xIKOffset;
    bool const bIKOffset = m_pxIKSolver && m_pxIKSolver->m_fWeight > 0.0f;
    if (bIKOffset)
    {
        Tolva_AVector3 const& rxOffset = m_pxIKSolver->GetRootOffset();
        xIKOffset = Tolva_Vector_3(rxOffset.x, rxOffset.y, rxOffset.z);
    }
    m_xBounds.UpdateCoarseBoundingSphere(*this, m_pxAttachments, bIKOffset ? &xIKOffset : nullptr);
    if (m_xBounds.GetNumSphereUpdates() == uBefore)
        return;
    Tolva_Bounding_Box const& rxBox = m_xBounds.GetBox();
    // An empty box would give a meaningless centre and size, so the last good values stay in
    // place.
    if (rxBox.IsEmpty())
        return;
    m_xBoundingSphereCentre = m_xBounds.GetCentre();
    m_fBoundingSphereRadius = m_xBounds.GetRadius();
    // The world box around the turned model box.
    Tolva_Vector_3 const xCentre((rxBox.minX + rxBox.maxX) * 0.5f, (rxBox.minY + rxBox.maxY) * 0.5f, (rxBox.minZ + rxBox.maxZ) * 0.5f);
    Tolva_Vector_3 const xHalf((rxBox.maxX - rxBox.minX) * 0.5f, (rxBox.maxY - rxBox.minY) * 0.5f, (rxBox.maxZ - rxBox.minZ) * 0.5f);
    Tolva_Vector_3 const xWorld = m_xOrientation * xCentre + m_xPosition;
    float afExtent[3];
    // The absolute matrix entries give the reach of the turned box along each world axis. Half
    // sizes (1, 2, 3) turned 90 degrees about y become (3, 2, 1). At angles in between the result
    // is larger than the model box but still encloses it.
    for (int r = 0; r < 3; ++r)
        afExtent[r] = std::fabs(m_xOrientation(r, 0)) * xHalf.x + std::fabs(m_xOrientation(r, 1)) * xHalf.y +
                      std::fabs(m_xOrientation(r, 2)) * xHalf.z;
    m_xCoarseBoundingBox = Tolva_Bounding_Box(xWorld.x - afExtent[0], xWorld.x + afExtent[0], xWorld.y - afExtent[1],
                                              xWorld.y + afExtent[1], xWorld.z - afExtent[2], xWorld.z + afExtent[2]);
}

void Tolva_Animation::InvalidateBonesUpdateFrameStamp()
{
    m_xControllerData.InvalidateBonesUpdated();
}

void Tolva_Animation::SetLastRenderedFrameStamp()
{
    m_uLastRenderedFrame.store(Tolva_Timers::GetFrameNumber(), std::memory_order_relaxed);
}

void Tolva_Animation::DeprecatedAnimationUpdate(float fTime, bool)
{
    m_uNumUpdates.fetch_add(1, std::memory_order_relaxed);
    UpdateTimers(fTime, true);
    // An attached instance skips both steps. Expired attachments on it are found by the walk from
    // the instance at the top, since UnlinkExpiredAttachments goes down into attached instances.
    if (!m_pxAttachedTo)
    {
        UnlinkExpiredAttachments();
        UpdateCoarseBoundingSphere();
    }
}

void Tolva_Animation::DeprecatedAnimationFakeRender()
{
    // Poses without drawing and without setting the last-rendered stamp, so ThreadedUpdate does
    // not take the instance for a visible one.
    if (m_apxSkins[0])
        UpdateBones(Tolva_Animation_ControllerData::LOD_DISTANCE);
}

void Tolva_Animation::Render_Internal(unsigned int uRenderFlags)
{
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    Tolva_Vector_3 const xDelta = m_xBoundingSphereCentre - rxCamera.m_xPosition;
    float fDistance = std::sqrt(xDelta.x * xDelta.x + xDelta.y * xDelta.y + xDelta.z * xDelta.z);
    // A camera right at the sphere's centre would otherwise divide by zero in the next step.
    if (fDistance < 1e-5f)
        fDistance = 1e-5f;
    // The height of the sphere's radius on the screen. With a radius of 1 at distance 10, a 60
    // degree vertical field of view (factor about 1.732) and 1080 lines, it is 1.732 * 0.1 * 1080,
    // about 187.
    m_fProjectedSize = rxCamera.m_fOneOverTanHalfVerticalFOV * m_fBoundingSphereRadius / fDistance *
                       static_cast<float>(Tolva_Viewport::GetHeight());
    // The size is stored before this test, so an instance too small to draw still carries a
    // current value. Leaving here skips the attachments as well.
    if (m_fProjectedSize < kfMinProjectedSize || !Tolva_ToneMapping::IsCurrentlyHDR())
        return;
    if (!m_apxSkins[0])
        return;
    UpdateBones(Tolva_Animation_ControllerData::LOD_DISTANCE);
    if (!(uRenderFlags & kuRenderFlagUpdateOnly))
    {
        // An update-only pass poses the bones but must not set this stamp, because the stamp is
        // what keeps ThreadedUpdate posing the instance in the next frame.
        SetLastRenderedFrameStamp();
        Tolva_Hierarchy_System::Render(this, uRenderFlags);
    }
    // Attachments see the flags as they are: some draw in no-draw passes.
    for (Tolva_AnimationAttachment* pxAttachment = m_pxAttachments; pxAttachment; pxAttachment = pxAttachment->GetNext())
        pxAttachment->Render(uRenderFlags);
}

void Tolva_Animation::RenderAttachmentsWithCallback(Tolva_AnimationAttachment_RenderCB& rxCallback, bool bShadowPass) const
{
    for (Tolva_AnimationAttachment const* pxAttachment = m_pxAttachments; pxAttachment;
         pxAttachment = pxAttachment->GetNext())
        pxAttachment->RenderWithCallback(rxCallback, bShadowPass);
}

void Tolva_Animation::UnlinkExpiredAttachments()
{
    Tolva_AnimationAttachment* pxAttachment = m_pxAttachments;
    while (pxAttachment)
    {
        // The next link is read first, as the unlink may delete the attachment. Only attachments
        // that stay have their own attached instance searched.
        Tolva_AnimationAttachment* const pxNext = pxAttachment->GetNext();
        if (pxAttachment->NeedsDeleting())
            pxAttachment->UnlinkAttachment(true);
        else if (Tolva_Animation* const pxNested = pxAttachment->GetAttachedAnimation())
            pxNested->UnlinkExpiredAttachments();
        pxAttachment = pxNext;
    }
}

Tolva_AnimationAttachment* Tolva_Animation::FindAttachmentByID(int iID) const
{
    // Depth first: the whole tree under one attachment is searched before its next sibling, so
    // with a repeated ID a nested match can win over a later one on this instance.
    for (Tolva_AnimationAttachment* pxAttachment = m_pxAttachments; pxAttachment; pxAttachment = pxAttachment->GetNext())
    {
        if (pxAttachment->GetID() == iID)
            return pxAttachment;
        if (Tolva_Animation const* const pxNested = pxAttachment->GetAttachedAnimation())
            if (Tolva_AnimationAttachment* const pxFound = pxNested->FindAttachmentByID(iID))
                return pxFound;
    }
    return nullptr;
}

void Tolva_Animation::NotifyAttachmentsOfTeleport()
{
    for (Tolva_AnimationAttachment* pxAttachment = m_pxAttachments; pxAttachment; pxAttachment = pxAttachment->GetNext())
        pxAttachment->OnParentTeleport();
}

void Tolva_Animation::NotifyAttachmentsOfVisibility(bool bHidden)
{
    for (Tolva_AnimationAttachment* pxAttachment = m_pxAttachments; pxAttachment; pxAttachment = pxAttachment->GetNext())
        pxAttachment->OnParentVisibilityChanged(bHidden);
}

bool Tolva_Animation::AreBoneTransformsValid() const
{
    // The cache counts as valid only with exactly one transform per bone of the main skin. After a
    // change to a skin with another bone count this is false until the next pose resizes the
    // array.
    return m_apxSkins[0] && m_xTransforms.m_axBones.size() == GetBoneCount() && GetBoneCount() > 0;
}

// Composes each bone in the instance's own frame into the caller's arrays, which need room for
// uMaxBones entries. The result is the number of entries written; with 0 there is no valid bone
// data and the arrays are untouched, so a caller must not read them.
unsigned int Tolva_Animation::ComputeObjectTransforms(unsigned int uMaxBones, float (*pafRotations)[4],
                                                      float (*pafPositions)[3]) const
{
    using namespace Tolva_Animation_Local;
    Tolva_Hierarchy_Tween const* const pxStore = GetRootTweenStore();
    Tolva_Hierarchy_Skin const* const pxSkin = m_apxSkins[0];
    unsigned int const uBones = GetBoneCount();
    if (!pxStore || !uBones || !pxStore->GetBoneData() || !pxStore->GetNumBones() ||
        !(pxStore->GetStatus() & Tolva_Hierarchy_Tween::STATUS_BONE_DATA_VALID))
        return 0;
    BoneData const* const pxBones = pxStore->GetBoneData();
    unsigned int const uStored = pxStore->GetNumBones();
    bool const bWorld = (pxStore->GetStatus() & Tolva_Hierarchy_Tween::STATUS_WORLD_SPACE) != 0;
    int const* const piParents = pxSkin->m_piParents;
    unsigned int const uCount = uBones < uMaxBones ? uBones : uMaxBones;
    // Bone order: a parent always comes before its children, so each bone
    // composes onto its parent's finished transform.
    for (unsigned int uBone = 0; uBone < uCount; ++uBone)
    {
        // A bone past the end of the store takes bone 0's entry, so a store with fewer bones than
        // the skin is not read past its end.
        BoneData const& rxOwn = pxBones[uBone < uStored ? uBone : 0];
        Tolva_Quat xRotation = ToQuat(rxOwn.m_afRotation);
        Tolva_Vector_3 xPosition = ToVector(rxOwn.m_afPosition);
        if (bWorld)
        {
            // World entries are complete, so no parent is applied; only the instance's placement
            // is taken off. With the instance at (10, 0, 0) and unturned, a bone at (10, 2, 0)
            // becomes (0, 2, 0).
            xPosition = m_xOrientationQuat.RotateByInverse(xPosition - m_xPosition);
            xRotation = m_xOrientationQuat.GetConjugate() * xRotation;
        }
        else
        {
            // Bone 0, and a bone whose parent does not come before it, are left as roots. The
            // comparison with uBone also makes sure that the parent's entry has been written when
            // it is read.
            int const iParent = uBone && piParents ? piParents[uBone] : -1;
            if (iParent >= 0 && static_cast<unsigned int>(iParent) < uBone)
            {
                Tolva_Quat const xParent = ToQuat(pafRotations[iParent]);
                // The parent turns the child's offset and then adds its own position: with a
                // parent at (0, 2, 0) turned 90 degrees about z, a local offset of (0, 1, 0) ends
                // at (-1, 2, 0). The position uses the parent alone, so the order of these two
                // lines is free.
                xPosition = ToVector(pafPositions[iParent]) + xParent.Rotate(xPosition);
                xRotation = xParent * xRotation;
            }
        }
        pafRotations[uBone][0] = xRotation.x;
        pafRotations[uBone][1] = xRotation.y;
        pafRotations[uBone][2] = xRotation.z;
        pafRotations[uBone][3] = xRotation.w;
        pafPositions[uBone][0] = xPosition.x;
        pafPositions[uBone][1] = xPosition.y;
        pafPositions[uBone][2] = xPosition.z;
    }
    return uCount;
}

void Tolva_Animation::UpdateModelSpaceTransforms() const
{
    // The transforms come first, since the attachments are placed from them; the count moves on
    // before the attachments are refreshed, so they see the new value.
    ComputeModelSpaceTransforms();
    // Attachment caches stamped with an older count are stale from here on.
    m_iBonesUpdatedCounter = (m_iBonesUpdatedCounter + 1) & 0x7FFFFFFF;
    UpdateAttachmentLocations();
}

void Tolva_Animation::UpdateAttachmentLocations() const
{
    if (!m_apxSkins[0] || !m_pxAttachments || m_xTransforms.m_axBones.empty())
        return;
    // Markers sit on bones spread over the whole block: asking for its lines
    // up front lets their loads overlap instead of waiting one attachment at
    // a time (a cap keeps large skeletons from flooding the cache).
    {
        // At most 32 lines of 64 bytes, or 2048 bytes, are asked for. A prefetch is only a hint,
        // so leaving it out would change the speed and not the result.
        constexpr size_t kuLine = 64, kuMaxLines = 32;
        char const* const pcBones = reinterpret_cast<char const*>(m_xTransforms.m_axBones.data());
        size_t const uBytes = m_xTransforms.m_axBones.size() * sizeof(Tolva_Animation_Transform);
        for (size_t u = 0, uLines = 0; u < uBytes && uLines < kuMaxLines; u += kuLine, ++uLines)
            __builtin_prefetch(pcBones + u);
    }
    for (Tolva_AnimationAttachment const* pxAttachment = m_pxAttachments; pxAttachment;
         pxAttachment = pxAttachment->GetNext())
    {
        // A negative slot means that the attachment names no skin; it is then given null along
        // with the transforms.
        int const iSlot = pxAttachment->GetSkinSlot();
        pxAttachment->UpdateCachedPosition(m_xTransforms,
                                           iSlot >= 0 ? GetSkinSlot(static_cast<unsigned int>(iSlot)) : nullptr);
    }
}

void Tolva_Animation::ComputeModelSpaceTransforms() const
{
    using namespace Tolva_Animation_Local;
    // One build: the matrix form (base, its inverse, each bone from the root
    // bone), then the row form render code reads from it.
    Tolva_Hierarchy_Tween const* const pxStore = GetRootTweenStore();
    // The steps run in this order because each builds on the one before. The first that fails ends
    // the chain, and the code below then rebuilds the root and the rows, so a half-finished matrix
    // build is not left as the answer.
    if (pxStore && m_apxSkins[0] && (pxStore->GetStatus() & Tolva_Hierarchy_Tween::STATUS_BONE_DATA_VALID) &&
        m_xTransforms.UpdateBaseTransform(*pxStore, m_xPosition, m_xOrientation) &&
        m_xTransforms.UpdateBoneTransforms(*m_apxSkins[0], *pxStore) &&
        m_xTransforms.UpdateRowsFromBoneMatrices(*pxStore, m_xPosition, m_xOrientation))
        return;
    // Without a valid bone 0 the chain is composed bone by bone.
    WriteTransform(m_xOrientation, m_xPosition, m_xTransforms.m_xRoot);
    // Raw floats: the chain writes each entry before it is read.
    float aafRotation[Tolva_Hierarchy_Tween::kuMaxBones][4];
    float aafPosition[Tolva_Hierarchy_Tween::kuMaxBones][3];
    unsigned int const uCount = ComputeObjectTransforms(Tolva_Hierarchy_Tween::kuMaxBones, aafRotation, aafPosition);
    // With no bones to compose, the bone transforms from the last pose stay as they are; only the
    // root has been rewritten.
    if (!uCount)
        return;
    m_xTransforms.m_axBones.resize(GetBoneCount());
    Tolva_Animation_Transform* const pxOut = m_xTransforms.m_axBones.data();
    for (unsigned int uBone = 0; uBone < uCount; ++uBone)
    {
        // Row i is the image of axis i (the matrix's column i).
        float const x = aafRotation[uBone][0], y = aafRotation[uBone][1], z = aafRotation[uBone][2],
                    w = aafRotation[uBone][3];
        // The usual matrix of a unit quaternion, with its columns laid out as rows. For 90 degrees
        // about z, z and w are about 0.7071: row 0 comes out as (0, 1, 0) and row 1 as (-1, 0, 0),
        // so x goes to y and y to -x.
        float (&afRows)[4][3] = pxOut[uBone].m_aafRows;
        afRows[0][0] = 1.0f - 2.0f * (y * y + z * z);
        afRows[0][1] = 2.0f * (x * y + w * z);
        afRows[0][2] = 2.0f * (x * z - w * y);
        afRows[1][0] = 2.0f * (x * y - w * z);
        afRows[1][1] = 1.0f - 2.0f * (x * x + z * z);
        afRows[1][2] = 2.0f * (y * z + w * x);
        afRows[2][0] = 2.0f * (x * z + w * y);
        afRows[2][1] = 2.0f * (y * z - w * x);
        afRows[2][2] = 1.0f - 2.0f * (x * x + y * y);
        afRows[3][0] = aafPosition[uBone][0];
        afRows[3][1] = aafPosition[uBone][1];
        afRows[3][2] = aafPosition[uBone][2];
    }
}

// Finds one bone in the instance's frame straight from the store, so it does not depend on the
// cached transforms having been built. When it returns false, both outputs are untouched.
bool Tolva_Animation::GetBoneObjectTransform(int iBone, Tolva_Quat& rxRotation, Tolva_Vector_3& rxPosition) const
{
    using namespace Tolva_Animation_Local;
    Tolva_Hierarchy_Skin const* const pxSkin = m_apxSkins[0];
    Tolva_Hierarchy_Tween const* const pxStore = GetRootTweenStore();
    if (iBone < 0 || !pxSkin || iBone >= pxSkin->m_iNumBones || !pxStore || !pxStore->GetBoneData() ||
        !(pxStore->GetStatus() & Tolva_Hierarchy_Tween::STATUS_BONE_DATA_VALID))
        return false;
    BoneData const* const pxBones = pxStore->GetBoneData();
    unsigned int const uStored = pxStore->GetNumBones();
    // The same rule as in ComputeObjectTransforms: a bone the store does not hold is read as bone
    // 0.
    auto const Entry = [&](int i) -> BoneData const& { return pxBones[static_cast<unsigned int>(i) < uStored ? i : 0]; };
    BoneData const& rxOwn = Entry(iBone);
    if (pxStore->GetStatus() & Tolva_Hierarchy_Tween::STATUS_WORLD_SPACE)
    {
        // World data: back into the instance's frame.
        rxPosition = m_xOrientationQuat.RotateByInverse(ToVector(rxOwn.m_afPosition) - m_xPosition);
        rxRotation = m_xOrientationQuat.GetConjugate() * ToQuat(rxOwn.m_afRotation);
        return true;
    }
    rxRotation = ToQuat(rxOwn.m_afRotation);
    rxPosition = ToVector(rxOwn.m_afPosition);
    // Up the parent chain; a parent always comes before its child, and the
    // walk is bounded by the bone count.
    int iParent = pxSkin->GetParentBoneIndex(iBone);
    // Works outwards from the bone: each ancestor turns what has been gathered so far and then
    // adds its own position, which gives the same result as composing from the root down. It costs
    // one step per ancestor instead of one per bone.
    for (int iSteps = 0; iParent >= 0 && iSteps < pxSkin->m_iNumBones; ++iSteps)
    {
        BoneData const& rxParent = Entry(iParent);
        Tolva_Quat const xParent = ToQuat(rxParent.m_afRotation);
        rxPosition = ToVector(rxParent.m_afPosition) + xParent.Rotate(rxPosition);
        rxRotation = xParent * rxRotation;
        iParent = pxSkin->GetParentBoneIndex(iParent);
    }
    return true;
}

bool Tolva_Animation::GetBoneLocation(int iBone, Tolva_Vector_3* pxPosition, Tolva_Matrix_3x3* pxOrientation,
                                      bool bWorldSpace) const
{
    // The result is built in locals, so a failed query leaves the caller's values alone;
    // GetSkinLOD counts on that. Either output may be null. Without bWorldSpace the answer is in
    // the instance's own frame.
    Tolva_Quat xRotation;
    Tolva_Vector_3 xPosition;
    if (!GetBoneObjectTransform(iBone, xRotation, xPosition))
        return false;
    if (bWorldSpace)
    {
        xPosition = m_xPosition + m_xOrientationQuat.Rotate(xPosition);
        xRotation = m_xOrientationQuat * xRotation;
    }
    if (pxPosition)
        *pxPosition = xPosition;
    if (pxOrientation)
        xRotation.ToMatrix(*pxOrientation);
    return true;
}

int Tolva_Animation::GetClosestBone(Tolva_Vector_3 const& xPoint) const
{
    // Fixed working storage: a skin past it is answered from its first
    // bones rather than written past the end.
    float aafRotation[kuMaxClosestBones][4];
    float aafPosition[kuMaxClosestBones][3];
    unsigned int const uCount = ComputeObjectTransforms(kuMaxClosestBones, aafRotation, aafPosition);
    // -1 is the answer when there is no valid bone data. The first bone is taken whatever its
    // distance, and a later one must be strictly nearer, so a tie goes to the lower index. Squared
    // distances order the bones just as well and save the roots.
    int iBest = -1;
    float fBest = 0.0f;
    for (unsigned int uBone = 0; uBone < uCount; ++uBone)
    {
        // The distance is to the bone's origin, not to its box, so a point inside a long bone's
        // box may be nearer to a neighbour.
        Tolva_Vector_3 const xBone =
            m_xPosition + m_xOrientationQuat.Rotate(Tolva_Animation_Local::ToVector(aafPosition[uBone]));
        Tolva_Vector_3 const xDelta = xBone - xPoint;
        float const fDistance = xDelta.x * xDelta.x + xDelta.y * xDelta.y + xDelta.z * xDelta.z;
        if (iBest < 0 || fDistance < fBest)
        {
            iBest = static_cast<int>(uBone);
            fBest = fDistance;
        }
    }
    return iBest;
}

// Expects the position and orientation in the instance's own frame, because the bone's transform
// is taken in that frame. World values have to go through ConvertToCompassSpace or the like first.
// The result is what, placed on the bone, gives the input back; on false the outputs are
// unchanged.
bool Tolva_Animation::GetBoneRelativePositionAndOrientation(Tolva_Vector_3 const& xPosition,
                                                            Tolva_Quat const& xOrientation, int iBone,
                                                            Tolva_Vector_3& rxOutPosition,
                                                            Tolva_Quat& rxOutOrientation) const
{
    Tolva_Quat xBoneRotation;
    Tolva_Vector_3 xBonePosition;
    if (!GetBoneObjectTransform(iBone, xBoneRotation, xBonePosition))
        return false;
    rxOutPosition = xBoneRotation.RotateByInverse(xPosition - xBonePosition);
    rxOutOrientation = xBoneRotation.GetConjugate() * xOrientation;
    return true;
}

bool Tolva_Animation::GetVelocity(Tolva_Vector_3* pxVelocity) const
{
    // The velocities are brought up to date when asked for, which is why a const query needs the
    // cast. On false the caller's value stays as it was. With a null pointer the call just tells
    // whether there is a velocity.
    const_cast<Tolva_Animation_ControllerData&>(m_xControllerData).UpdateVelocities(this);
    Tolva_AnimationController_Group const* const pxRoot = m_xControllerData.GetRootGroup();
    Tolva_Vector_3 xVelocity;
    if (!pxRoot || !pxRoot->GetVelocity(xVelocity))
        return false;
    if (pxVelocity)
        *pxVelocity = xVelocity;
    return true;
}

bool Tolva_Animation::GetAngularVelocity(Tolva_Vector_3* pxAxis, float* pfSpeed) const
{
    const_cast<Tolva_Animation_ControllerData&>(m_xControllerData).UpdateVelocities(this);
    Tolva_AnimationController_Group const* const pxRoot = m_xControllerData.GetRootGroup();
    Tolva_Vector_3 xAxis;
    float fSpeed = 0.0f;
    // Axis and speed are fetched together into locals, so a caller that wants only one of them can
    // pass null for the other.
    if (!pxRoot || !pxRoot->GetAngularVelocity(xAxis, fSpeed))
        return false;
    if (pxAxis)
        *pxAxis = xAxis;
    if (pfSpeed)
        *pfSpeed = fSpeed;
    return true;
}

bool Tolva_Animation::GetMovementOffset(Tolva_Vector_3* pxPosition, Tolva_Quat* pxRotation) const
{
    const_cast<Tolva_Animation_ControllerData&>(m_xControllerData).UpdateVelocities(this);
    Tolva_AnimationController_Group const* const pxRoot = m_xControllerData.GetRootGroup();
    return pxRoot && pxRoot->GetMovementOffset(pxPosition, pxRotation);
}

bool Tolva_Animation::GetOffsetFromCompassPoint(Tolva_Vector_3& rxOffset) const
{
    Tolva_Hierarchy_Tween const* const pxStore = GetRootTweenStore();
    if (!pxStore || !pxStore->GetBoneData() || !pxStore->GetNumBones() ||
        !(pxStore->GetStatus() & Tolva_Hierarchy_Tween::STATUS_BONE_DATA_VALID))
        return false;
    // Bone 0 has no parent, so its stored position is used as it is, without the instance's
    // placement.
    rxOffset = Tolva_Animation_Local::ToVector(pxStore->GetBoneData()[0].m_afPosition);
    return true;
}

bool Tolva_Animation::GetBoneZeroOffsetFromRestPose(Tolva_Vector_3& rxOffset) const
{
    if (!GetOffsetFromCompassPoint(rxOffset))
        return false;
    Tolva_Hierarchy_Skin const* const pxSkin = m_apxSkins[0];
    // Without a rest pose there is nothing to subtract; the plain offset is then returned and
    // still counts as success.
    if (pxSkin && pxSkin->m_pxRestPose && pxSkin->m_iNumBones > 0)
        rxOffset = rxOffset - Tolva_Animation_Local::ToVector(pxSkin->m_pxRestPose[0].m_afPosition);
    return true;
}

void Tolva_Animation::ConvertToCompassSpace(Tolva_Vector_3* pxPosition, Tolva_Matrix_3x3* pxOrientation) const
{
    // Both values are changed in place and either may be null. The transpose of a rotation is its
    // inverse, so the position is first taken relative to the instance and then turned back: for
    // an unturned instance at (5, 0, 0), (7, 0, 0) becomes (2, 0, 0).
    if (pxPosition)
        *pxPosition = m_xOrientation.TransformByTranspose(*pxPosition - m_xPosition);
    if (pxOrientation)
        *pxOrientation = m_xOrientation.GetTranspose() * *pxOrientation;
}

Tolva_Bounding_Box const* Tolva_Animation::GetBoneBB(int iBone) const
{
    Tolva_Hierarchy_Skin const* const pxSkin = m_apxSkins[0];
    if (!pxSkin || iBone < 0 || iBone >= pxSkin->m_iNumBones)
        return nullptr;
    // With several skins the box is the one merged over all slots, and null when that array could
    // not be allocated; falling back to the main skin's box would leave out what the other skins
    // cover. With one skin the pointer leads into the skin's own data.
    if (m_uSkinCount >= 2)
    {
        if (!m_pxMergedBoneBoxes)
            return nullptr;
        Tolva_Bounding_Box const& rxBox = m_pxMergedBoneBoxes[iBone];
        return rxBox.minX < rxBox.maxX ? &rxBox : nullptr;
    }
    return Tolva_Animation_Local::ManualBox(pxSkin, iBone);
}

bool Tolva_Animation::GetManualBoneBB(int iBone, Tolva_Bounding_Box& rxBox) const
{
    // Works out the union on each call and copies it out, so it does not need the merged array and
    // its result outlives a skin change. rxBox is written only on success.
    Tolva_Bounding_Box xUnion(1e30f, -1e30f, 1e30f, -1e30f, 1e30f, -1e30f);
    bool bAny = false;
    for (Tolva_Hierarchy_Skin const* pxSkin : m_apxSkins)
        if (Tolva_Bounding_Box const* pxBox = Tolva_Animation_Local::ManualBox(pxSkin, iBone))
        {
            xUnion.Expand(*pxBox);
            bAny = true;
        }
    if (!bAny || xUnion.IsEmpty())
        return false;
    rxBox = xUnion;
    return true;
}

void Tolva_Animation::GetCoarseBoundingBox(Tolva_Bounding_Box& rxBox) const
{
    // A cube around the bounding sphere, which holds for any orientation; the tighter
    // m_xCoarseBoundingBox is not used here. A centre of (5, 0, 0) and a radius of 2 give x from 3
    // to 7, and y and z from -2 to 2.
    float const r = m_fBoundingSphereRadius;
    Tolva_Vector_3 const& c = m_xBoundingSphereCentre;
    rxBox = Tolva_Bounding_Box(c.x - r, c.x + r, c.y - r, c.y + r, c.z - r, c.z + r);
}

bool Tolva_Animation::LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) const
{
    // The attachments are tested even when this instance was hit, as one of them may be nearer.
    // They share the output, whose distance a hit on this instance has already shortened.
    bool bHit = LOSTestSelf(pxInput, pxOutput);
    for (Tolva_AnimationAttachment const* pxAttachment = m_pxAttachments; pxAttachment; pxAttachment = pxAttachment->GetNext())
        if (pxAttachment->IsLOSTestable() && pxAttachment->LOSTest(pxInput, pxOutput))
            bHit = true;
    return bHit;
}

bool Tolva_Animation::LOSTestSelf(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) const
{
    using namespace Tolva_Animation_Local;
    Tolva_Hierarchy_Skin const* const pxMain = m_apxSkins[0];
    // fHitDistance is input as well as output: on entry it must hold the ray's reach or the
    // nearest hit so far, and only something nearer is recorded. The main skin needs bone boxes
    // even if another slot has some.
    if (!pxInput || !pxOutput || !pxMain || !pxMain->m_pxBoneBoxes)
        return false;
    float fSphere = 0.0f;
    // A ray that misses the bounding sphere is turned away before any bone is composed. The hit
    // tests are thus only as current as the last bounds update.
    if (!Tolva_Maths::RayIntersectsSphere(pxInput->origin, pxInput->direction, m_xBoundingSphereCentre,
                                          m_fBoundingSphereRadius, &fSphere, false))
        return false;
    auto const Record = [pxOutput](float fDistance, int iBone, Tolva_Vector_3 const& xNormal) {
        pxOutput->fHitDistance = fDistance;
        pxOutput->aiPartIndex[0] = iBone;
        pxOutput->aiPartIndex[1] = -1;
        pxOutput->uSurfaceFlags = 0;
        pxOutput->uSurfaceID = 0;
        pxOutput->normal = xNormal;
    };
    if (pxInput->ucOptions & kucLOSSphereOnly)
    {
        // The sphere has to be nearer than what is already recorded; an equal distance does not
        // replace it.
        if (!(fSphere < pxOutput->fHitDistance))
            return false;
        // The normal points from the sphere's centre to the place where the ray meets it. It stays
        // unscaled when the two coincide, since a zero length cannot be divided by.
        Tolva_Vector_3 xNormal = pxInput->origin + pxInput->direction * fSphere - m_xBoundingSphereCentre;
        float const fLength = std::sqrt(xNormal.x * xNormal.x + xNormal.y * xNormal.y + xNormal.z * xNormal.z);
        if (fLength > 0.0f)
            xNormal = xNormal * (1.0f / fLength);
        Record(fSphere, -1, xNormal);
        return true;
    }
    // The per-axis box scale rides in the twelve bytes after the direction.
    float afScale[3] = {1.0f, 1.0f, 1.0f};
    bool const bScale = (pxInput->ucOptions & kucLOSScaleBoxes) != 0;
    // The reserved field is plain bytes with no promise of float alignment, so the values are
    // copied out and not read through a cast pointer.
    if (bScale)
        std::memcpy(afScale, pxInput->aucReserved, sizeof afScale);
    bool bHit = false;
    for (Tolva_Hierarchy_Skin const* pxSkin : m_apxSkins)
    {
        if (!pxSkin)
            continue;
        // Each hit shortens fHitDistance, which is the reach for the next box, so the nearest box
        // is left at the end whatever the order. With a reach of 100, a hit at 12 is recorded, a
        // box at 20 then fails, and one at 8 replaces the 12.
        for (int iBone = 0; iBone < pxMain->m_iNumBones; ++iBone)
        {
            float fDistance = 0.0f;
            Tolva_Vector_3 xNormal;
            if (!LOSTestBoneBox(pxSkin, iBone, pxInput, afScale, pxOutput->fHitDistance, fDistance, xNormal))
                continue;
            Record(fDistance, iBone, xNormal);
            bHit = true;
        }
    }
    return bHit;
}

bool Tolva_Animation::LOSTestBoneBox(Tolva_Hierarchy_Skin const* pxSkin, int iBone, Tolva_LOS_InputData const* pxInput,
                                     float const (&afScale)[3], float fReach, float& rfDistance, Tolva_Vector_3& rxNormal) const
{
    using namespace Tolva_Animation_Local;
    Tolva_Bounding_Box const* const pxBox = ManualBox(pxSkin, iBone);
    Tolva_Quat xRotation;
    Tolva_Vector_3 xPosition;
    if (!pxBox || !GetBoneObjectTransform(iBone, xRotation, xPosition))
        return false;
    // The ray along the box's axes: into the bone's world frame.
    Tolva_Quat const xWorld = m_xOrientationQuat * xRotation;
    Tolva_Vector_3 const xOrigin = m_xPosition + m_xOrientationQuat.Rotate(xPosition);
    // The ray is moved into the box's frame, where each face lies across one axis. A rotation
    // keeps lengths, so a distance along the ray found here holds in the world too. It is measured
    // in lengths of the direction vector.
    Tolva_Vector_3 const xStart = xWorld.RotateByInverse(pxInput->origin - xOrigin);
    Tolva_Vector_3 const xDirection = xWorld.RotateByInverse(pxInput->direction);
    // The scale works about the bone's origin and not the box's centre: a box from 1 to 2 scaled
    // by 2 runs from 2 to 4, so it moves as well as grows.
    float const afMin[3] = {pxBox->minX * afScale[0], pxBox->minY * afScale[1], pxBox->minZ * afScale[2]};
    float const afMax[3] = {pxBox->maxX * afScale[0], pxBox->maxY * afScale[1], pxBox->maxZ * afScale[2]};
    float const afStart[3] = {xStart.x, xStart.y, xStart.z};
    float const afDirection[3] = {xDirection.x, xDirection.y, xDirection.z};
    // [fNear, fFar] is the stretch of the ray still inside all slabs tested so far. It starts as
    // the whole reach, so a box that begins beyond an earlier hit is dropped by the same
    // comparison as a miss.
    float fNear = 0.0f;
    float fFar = fReach;
    int iNearAxis = -1;
    bool bMiss = false;
    for (int a = 0; a < 3 && !bMiss; ++a)
    {
        // A ray from x = -5 along +x against a box from -1 to 1 has fLow = 4 and fHigh = 6, so it
        // is inside this slab between 4 and 6. Other axes can only narrow that stretch; once the
        // near end passes the far end the box is missed.
        float const fLow = afMin[a] - afStart[a];
        float const fHigh = afMax[a] - afStart[a];
        if (afDirection[a] == 0.0f)
        {
            // Parallel to the slab: inside it or never.
            bMiss = fLow > 0.0f || fHigh < 0.0f;
            continue;
        }
        float t0 = fLow == 0.0f ? 0.0f : fLow / afDirection[a];
        float t1 = fHigh == 0.0f ? 0.0f : fHigh / afDirection[a];
        // A negative direction meets the high face first. From x = 5 along -x the two values are 6
        // and 4 and have to change places.
        if (t0 > t1)
        {
            float const t = t0;
            t0 = t1;
            t1 = t;
        }
        // The slab entered last decides where the ray meets the box, so its axis also gives the
        // face for the normal.
        if (t0 > fNear)
        {
            fNear = t0;
            iNearAxis = a;
        }
        if (t1 < fFar)
            fFar = t1;
        bMiss = fNear > fFar;
    }
    // The comparison is strict, so of two boxes at the same distance the one tested first keeps
    // the hit.
    if (bMiss || !(fNear < fReach))
        return false;
    // A ray that starts inside the box has entered no face: the distance is then 0 and the normal
    // simply faces back along the ray.
    Tolva_Vector_3 xNormal = -pxInput->direction;
    if (iNearAxis >= 0 && fNear > 0.0f)
    {
        float afAxis[3] = {0.0f, 0.0f, 0.0f};
        // The face met looks against the ray: travelling along +x it is the low face with normal
        // -x. The axis is then turned from the box's frame into the world.
        afAxis[iNearAxis] = afDirection[iNearAxis] > 0.0f ? -1.0f : 1.0f;
        xNormal = xWorld.Rotate(ToVector(afAxis));
    }
    rfDistance = fNear;
    rxNormal = xNormal;
    return true;
}

bool Tolva_Animation::LOSTestBone(int iBone, Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) const
{
    Tolva_Hierarchy_Skin const* const pxMain = m_apxSkins[0];
    if (!pxInput || !pxOutput || !pxMain || !pxMain->m_pxBoneBoxes || iBone < 0 || iBone >= pxMain->m_iNumBones)
        return false;
    // No sphere test, no box scale and no options here: the caller has chosen the bone, and only
    // its boxes count. As in LOSTestSelf, a hit shortens the reach for the next slot, so the
    // nearest box over all skins is left.
    float const afScale[3] = {1.0f, 1.0f, 1.0f};
    bool bHit = false;
    for (Tolva_Hierarchy_Skin const* pxSkin : m_apxSkins)
    {
        float fDistance = 0.0f;
        Tolva_Vector_3 xNormal;
        if (!pxSkin || !LOSTestBoneBox(pxSkin, iBone, pxInput, afScale, pxOutput->fHitDistance, fDistance, xNormal))
            continue;
        pxOutput->fHitDistance = fDistance;
        pxOutput->aiPartIndex[0] = iBone;
        pxOutput->aiPartIndex[1] = -1;
        pxOutput->uSurfaceFlags = 0;
        pxOutput->uSurfaceID = 0;
        pxOutput->normal = xNormal;
        bHit = true;
    }
    return bHit;
}

bool Tolva_Animation::HasMarker(unsigned int uHash) const
{
    for (Tolva_Hierarchy_Skin const* pxSkin : m_apxSkins)
        if (pxSkin && pxSkin->FindMarker(uHash) >= 0)
            return true;
    return false;
}

bool Tolva_Animation::GetMarkerLocation(Tolva_Hierarchy_Skin const& rxSkin, int iIndex, Tolva_Vector_3& rxPosition,
                                        Tolva_Matrix_3x3* pxOrientation) const
{
    using namespace Tolva_Animation_Local;
    // All checks come before the first write to the outputs, so a caller may set a default
    // position and ignore the result, as GetSoundPosition does.
    if (iIndex < 0 || iIndex >= rxSkin.m_iNumMarkers || !rxSkin.m_pxMarkers)
        return false;
    Tolva_Hierarchy_Marker const& rxMarker = rxSkin.m_pxMarkers[iIndex];
    Tolva_Matrix_3x3 xLocal;
    for (int i = 0; i < 9; ++i)
        xLocal.m[i] = rxMarker.m_afOrientation[i];
    Tolva_Vector_3 const xLocalPosition = ToVector(rxMarker.m_afPosition);
    // A marker with bone -1 hangs on the instance itself. It needs no pose, so it can be found
    // even before bones have been built.
    if (static_cast<int>(rxMarker.m_uBone) == -1)
    {
        rxPosition = m_xOrientation * xLocalPosition + m_xPosition;
        if (pxOrientation)
            *pxOrientation = m_xOrientation * xLocal;
        return true;
    }
    // The other markers depend on the cached bone transforms. They follow the last UpdateBones,
    // and nothing here brings the pose up to date.
    if (!AreBoneTransformsValid() || rxMarker.m_uBone >= m_xTransforms.m_axBones.size())
        return false;
    Tolva_Animation_Transform const& rxBone = m_xTransforms.m_axBones[rxMarker.m_uBone];
    // The bone takes the marker into the instance's frame and the root takes it into the world.
    // The matrices below are multiplied in the matching order, with the marker's own orientation
    // applied first.
    rxPosition = ApplyRows(m_xTransforms.m_xRoot, ApplyRows(rxBone, xLocalPosition));
    if (pxOrientation)
        *pxOrientation = RotationOfRows(m_xTransforms.m_xRoot) * RotationOfRows(rxBone) * xLocal;
    return true;
}

bool Tolva_Animation::GetMarkerPositionInWorldSpace(int iIndex, unsigned int uSlot, Tolva_Vector_3& rxPosition) const
{
    Tolva_Hierarchy_Skin const* const pxSkin = GetSkinSlot(uSlot);
    return pxSkin && GetMarkerLocation(*pxSkin, iIndex, rxPosition, nullptr);
}

bool Tolva_Animation::GetMarkerLocationInWorldSpace(int iIndex, unsigned int uSlot, Tolva_Vector_3& rxPosition,
                                                    Tolva_Matrix_3x3& rxOrientation) const
{
    Tolva_Hierarchy_Skin const* const pxSkin = GetSkinSlot(uSlot);
    return pxSkin && GetMarkerLocation(*pxSkin, iIndex, rxPosition, &rxOrientation);
}

bool Tolva_Animation::GetMarkerPositionInWorldSpace(unsigned int uHash, Tolva_Vector_3& rxPosition) const
{
    for (Tolva_Hierarchy_Skin const* pxSkin : m_apxSkins)
        if (pxSkin)
        {
            // The first slot that has the marker gives the answer, even when its location cannot
            // be worked out; later slots with the same hash are then not tried.
            int const iIndex = pxSkin->FindMarker(uHash);
            if (iIndex >= 0)
                return GetMarkerLocation(*pxSkin, iIndex, rxPosition, nullptr);
        }
    return false;
}

bool Tolva_Animation::GetMarkerLocationInWorldSpace(unsigned int uHash, Tolva_Vector_3& rxPosition,
                                                    Tolva_Matrix_3x3& rxOrientation) const
{
    for (Tolva_Hierarchy_Skin const* pxSkin : m_apxSkins)
        if (pxSkin)
        {
            int const iIndex = pxSkin->FindMarker(uHash);
            if (iIndex >= 0)
                return GetMarkerLocation(*pxSkin, iIndex, rxPosition, &rxOrientation);
        }
    return false;
}

void Tolva_Animation::UpdateSounds()
{
    uint32_t const uFrame = Tolva_Timers::GetFrameNumber();
    // Sounds are handled once per frame however often this is called, so a trigger does not fire
    // twice.
    if (uFrame == m_uSoundsFrameStamp)
        return;
    m_uSoundsFrameStamp = uFrame;
    PlaySoundsForLastFrame();
}

void Tolva_Animation::StopLoopedSounds()
{
    Tolva_Animation_Sounds::StopLoopedSounds(*this);
}

void Tolva_Animation::ReleaseAllSounds()
{
    Tolva_Animation_Sounds::ReleaseAllSounds(*this);
}

void Tolva_Animation::PlaySoundsForLastFrame() const
{
    // The pass changes only the sound list, which the main thread alone uses.
    Tolva_Animation& rxSelf = const_cast<Tolva_Animation&>(*this);
    // The pass is opened and closed even when there is no skin or no active root group; then no
    // controller plays anything in between. The lambda returns true throughout, so all controllers
    // are visited.
    Tolva_Animation_Sounds::BeginSoundPass(rxSelf);
    Tolva_AnimationController_Group const* const pxRoot = m_xControllerData.GetRootGroup();
    if (m_apxSkins[0] && pxRoot && pxRoot->IsActive())
        rxSelf.m_xControllerData.TraverseControllerAnimations(
            [](unsigned int, Tolva_AnimationController_Animation* pxController, void*) {
                if (pxController->IsActive())
                    pxController->PlaySoundsForLastFrame();
                return true;
            },
            nullptr);
    Tolva_Animation_Sounds::EndSoundPass(rxSelf);
}

void Tolva_Animation::PlaySound(int iAnimSoundID, Tolva_Hierarchy_Anim const& rxClip, Tolva_Vector_3 const& xPosition,
                                unsigned int uFlags) const
{
    Tolva_Animation_Sounds::PlaySound(const_cast<Tolva_Animation&>(*this), iAnimSoundID, rxClip, xPosition, uFlags);
}

void Tolva_Animation::PlayLoopedSound(int iAnimSoundID, Tolva_Hierarchy_Anim const& rxClip,
                                      Tolva_Hierarchy_Anim_Sound const& rxTrigger, float fPlayed) const
{
    Tolva_Animation_Sounds::PlayLoopedSound(const_cast<Tolva_Animation&>(*this), iAnimSoundID, rxClip, rxTrigger, fPlayed);
}

void Tolva_Animation::UpdateLighting(unsigned int uRenderFlags) const
{
    // A flat tint does not depend on a place in the world, so the attachment chain is not
    // followed. The lighting solution is made when first needed; when that allocation fails the
    // call leaves the lighting as it was.
    if (uRenderFlags & Tolva_Animation_Lighting::kuFlagFlatTint)
    {
        if (!m_pxLightingSolution)
            m_pxLightingSolution = new (std::nothrow) Tolva_Lighting_Solution();
        if (m_pxLightingSolution)
            Tolva_Animation_Lighting::UpdateLighting(*this, *m_pxLightingSolution, uRenderFlags);
        return;
    }
    // Lit where the top of the attachment chain is (bounded against a
    // damaged chain).
    Tolva_Animation const* pxTop = this;
    // An attached instance takes its light from where the topmost parent stands, so that a held
    // object and its holder are lit alike.
    for (int i = 0; i < 64 && pxTop->m_pxAttachedTo; ++i)
        pxTop = pxTop->m_pxAttachedTo;
    // The flag chooses the parent's position as the sample point; otherwise it is the centre of
    // its bounding sphere.
    UpdateLighting((uRenderFlags & Tolva_Animation_Lighting::kuFlagSampleAtPosition) ? pxTop->m_xPosition
                                                                                      : pxTop->m_xBoundingSphereCentre);
}

void Tolva_Animation::UpdateLighting(Tolva_Vector_3 const& xPoint) const
{
    if (!m_pxLightingSolution)
        m_pxLightingSolution = new (std::nothrow) Tolva_Lighting_Solution();
    if (m_pxLightingSolution)
        Tolva_Animation_Lighting::UpdateLighting(*m_pxLightingSolution, xPoint);
}

Tolva_SphericalHarmonics_Order2_RGB Tolva_Animation::UpdateStaticLighting(unsigned int uRenderFlags) const
{
    // The flat tint is computed from the instance alone and returned, so no lighting solution is
    // made for it.
    if (uRenderFlags & Tolva_Animation_Lighting::kuFlagFlatTint)
        return Tolva_Animation_Lighting::FlatTint(*this);
    if (!m_pxLightingSolution)
        m_pxLightingSolution = new (std::nothrow) Tolva_Lighting_Solution();
    // When no solution could be allocated the caller gets a default value and the draw can go on.
    if (!m_pxLightingSolution)
        return Tolva_SphericalHarmonics_Order2_RGB();
    return Tolva_Animation_Lighting::UpdateStaticLighting(*this, *m_pxLightingSolution, uRenderFlags);
}

void Tolva_Animation::UpdateDynamicLighting(Tolva_SphericalHarmonics_Order2_RGB& rxOut, unsigned int uRenderFlags) const
{
    // rxOut is set on both paths: without a solution it gets a default value, so a caller does not
    // use what was in it before.
    if (!m_pxLightingSolution)
        m_pxLightingSolution = new (std::nothrow) Tolva_Lighting_Solution();
    if (m_pxLightingSolution)
        Tolva_Animation_Lighting::UpdateDynamicLighting(*this, *m_pxLightingSolution, rxOut, uRenderFlags);
    else
        rxOut = Tolva_SphericalHarmonics_Order2_RGB();
}

Tolva_Vector_3 Tolva_Animation::GetSoundPosition(unsigned int uPositionHash) const
{
    // The instance's position is the default. The marker lookup overwrites it only on success, so
    // an unknown hash or a marker on an unposed bone still gives a usable place.
    Tolva_Vector_3 xPosition = m_xPosition;
    if (uPositionHash)
        GetMarkerPositionInWorldSpace(uPositionHash, xPosition);
    return xPosition;
}

void Tolva_Animation::SetRGB(float fRed, float fGreen, float fBlue, bool bAttachments)
{
    m_afRGB[0] = fRed;
    m_afRGB[1] = fGreen;
    m_afRGB[2] = fBlue;
    // The true passed on makes each attachment hand the colour further down, so it reaches nested
    // attachments too; SetAlpha and SetRespectMaterialOverrides work the same way.
    if (bAttachments)
        for (Tolva_AnimationAttachment* pxAttachment = m_pxAttachments; pxAttachment; pxAttachment = pxAttachment->GetNext())
            pxAttachment->SetRGB(fRed, fGreen, fBlue, true);
}

void Tolva_Animation::SetAlpha(float fAlpha, bool bAttachments)
{
    m_fAlpha = fAlpha;
    if (bAttachments)
        for (Tolva_AnimationAttachment* pxAttachment = m_pxAttachments; pxAttachment; pxAttachment = pxAttachment->GetNext())
            pxAttachment->SetAlpha(fAlpha, true);
}

void Tolva_Animation::SetRespectMaterialOverrides(bool bRespect, bool bAttachments)
{
    m_bRespectMaterialOverrides = bRespect;
    if (bAttachments)
        for (Tolva_AnimationAttachment* pxAttachment = m_pxAttachments; pxAttachment; pxAttachment = pxAttachment->GetNext())
            pxAttachment->SetRespectMaterialOverrides(bRespect, true);
}

bool Tolva_Animation::GetSkinElementVisibility(int iElement) const
{
    // An element without a flag counts as visible, so a skin with no flags at all is drawn whole.
    if (iElement < 0 || !m_pbSkinElementVisibility || iElement >= m_iNumSkinElements)
        return true;
    return m_pbSkinElementVisibility[iElement];
}

void Tolva_Animation::SetSkinElementVisibility(int iElement, bool bVisible)
{
    if (iElement < 0 || !m_pbSkinElementVisibility || iElement >= m_iNumSkinElements)
        return;
    m_pbSkinElementVisibility[iElement] = bVisible;
}

void Tolva_Animation::SetBoneDamageMapValue(int iBone, float fValue)
{
    int const iBones = static_cast<int>(GetBoneCount());
    // The map has one value per bone of the main skin. A different bone count throws the old
    // values away and starts from zeros, even when iBone then turns out to be out of range.
    if (iBones != m_iDamageMapCount)
    {
        delete[] m_pfDamageMap;
        m_pfDamageMap = iBones > 0 ? new (std::nothrow) float[static_cast<unsigned int>(iBones)]() : nullptr;
        m_iDamageMapCount = m_pfDamageMap ? iBones : 0;
    }
    if (iBone < 0 || iBone >= m_iDamageMapCount)
        return;
    // Values are held to 0 to 1: 1.7 becomes 1 and -0.2 becomes 0. NaN fails both comparisons and
    // is the one value not equal to itself, so it ends as 0.
    m_pfDamageMap[iBone] = fValue < 0.0f ? 0.0f : (fValue > 1.0f ? 1.0f : (fValue == fValue ? fValue : 0.0f));
    m_bDamageMapSet = true;
}

float Tolva_Animation::GetBoneDamageMapValue(int iBone) const
{
    return iBone >= 0 && iBone < m_iDamageMapCount && m_pfDamageMap ? m_pfDamageMap[iBone] : 0.0f;
}

void Tolva_Animation::ResetDamageMapValues()
{
    // The array is kept for the next values. The count is 0 whenever there is no array, so the
    // loop needs no null test.
    for (int i = 0; i < m_iDamageMapCount; ++i)
        m_pfDamageMap[i] = 0.0f;
    m_bDamageMapSet = false;
}

void Tolva_Animation::RegisterShadow(unsigned int uShadowFlags)
{
    Tolva_Shadow_System::RegisterShadowCaster(this, uShadowFlags);
}

bool Tolva_AnimationFromPose_RootPosAndOriFunctor_ActorRagdollToFloor::CalculatePosAndOri(
    Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation, Tolva_Hierarchy_Tween const& rxStore,
    Tolva_Animation const&) const
{
    using namespace Tolva_Animation_Local;
    // The bone is used as a world placement, so a store in any other space is refused before the
    // outputs are touched.
    if (!(rxStore.GetStatus() & Tolva_Hierarchy_Tween::STATUS_WORLD_SPACE) || !rxStore.GetBoneData() ||
        !rxStore.GetNumBones())
        return false;
    BoneData const& rxRoot = rxStore.GetBoneData()[0];
    rxPosition = ToVector(rxRoot.m_afPosition);
    Tolva_Quat const xRoot = ToQuat(rxRoot.m_afRotation);
    // The facing is bone 0's y axis laid flat: the height is dropped and the rest brought back to
    // length 1, so a lying body gives a heading without any tilt.
    Tolva_Vector_3 xFacing = xRoot.Rotate(Tolva_Vector_3{0.0f, 1.0f, 0.0f});
    xFacing.y = 0.0f;
    float const fLength = std::sqrt(xFacing.x * xFacing.x + xFacing.z * xFacing.z);
    if (fLength > 0.0f)
        xFacing = xFacing * (1.0f / fLength);
    if (m_bReverseDirection)
        xFacing = -xFacing;
    // The bone's x axis pointing upwards is the sign used for face down. This flip comes on top of
    // m_bReverseDirection, so with both in effect they cancel out.
    if (m_bFlipWhenFaceDown && xRoot.Rotate(Tolva_Vector_3{1.0f, 0.0f, 0.0f}).y > 0.0f)
        xFacing = -xFacing;
    Tolva_AVector3 const& rxGravity = Tolva_Physics_System::GetGravityDirection();
    Tolva_Vector_3 const xGravity{rxGravity.x, rxGravity.y, rxGravity.z};
    Tolva_Matrix_3x3 xOrientation;
    // Up is taken against gravity and not as a fixed axis, so the result stands upright wherever
    // gravity points.
    Tolva_Maths::OrientationFromNormalAndDirection(xOrientation, -xGravity, xFacing);
    rxOrientation = QuatFromMatrix(xOrientation);
    Tolva_LOS_InputData xInput;
    // The ray starts at bone 0 and runs along gravity. The output is reset to the ray's length, so
    // a smaller distance afterwards means that something was hit.
    xInput.Initialise(rxPosition, xGravity, 0, m_fRayLength);
    xInput.uExcludeMask = 0;
    Tolva_LOS_OutputData xOutput;
    xOutput.Reset(m_fRayLength);
    Tolva_LOS::TestAgainstEnvironment(&xInput, &xOutput);
    // The position drops to the floor found: with gravity along -y, a bone at height 1.0 and a hit
    // at 0.9 give a height of 0.1. With no floor within reach it stays at the bone.
    if (xOutput.fHitDistance < m_fRayLength)
        rxPosition = rxPosition + xGravity * xOutput.fHitDistance;
    return true;
}

void Tolva_Animation_ModelSpaceTransforms::WriteRows(Tolva_Animation_Transform const& rxTransform, float* pfOut)
{
    // Turns the four rows of three into three rows of four, the form for column vectors. The
    // position ends up in elements 3, 7 and 11. pfOut needs room for 12 floats.
    for (unsigned int i = 0; i < 3; ++i)
        for (unsigned int r = 0; r < 4; ++r)
            pfOut[i * 4 + r] = rxTransform.m_aafRows[r][i];
}

void Tolva_Animation_ModelSpaceTransforms::FillRenderBoneData(float* pfOut, Tolva_Animation const& rxAnimation, bool bDamageMap)
{
    // pfOut needs kuFloatsPerBone floats for each bone of the main skin. The cached pose is read
    // as it stands, so the bones have to be updated before this call.
    Tolva_Hierarchy_Skin const* const pxSkin = rxAnimation.GetSkin();
    if (!pxSkin || !pfOut)
        return;
    Tolva_Animation_ModelSpaceTransforms const& rxPose = rxAnimation.GetModelSpaceTransforms();
    unsigned int const uBones = rxAnimation.GetBoneCount();
    Tolva_Animation_Transform const xIdentity;
    for (unsigned int b = 0; b < uBones; ++b)
    {
        // A bone the cached pose does not cover gets a default transform, so each entry of the
        // output is written.
        Tolva_Animation_Transform const& rxBone = b < rxPose.m_axBones.size() ? rxPose.m_axBones[b] : xIdentity;
        float afModel[12];
        WriteRows(rxBone, afModel);
        float* const pfBone = pfOut + b * kuFloatsPerBone;
        // Without rest matrices the bone's own transform goes out unchanged, with no step back
        // from the rest pose.
        if (!pxSkin->m_pafRestMatrices)
        {
            for (unsigned int u = 0; u < kuFloatsPerBone; ++u)
                pfBone[u] = afModel[u];
            // The damage takes the place of the matrix element in the third row and third column,
            // so with bDamageMap set that element must not be read as part of the rotation. It is
            // stored inverted: a damage of 0.25 goes out as 0.75, and an undamaged bone as 1.
            if (bDamageMap)
                pfBone[10] = 1.0f - rxAnimation.GetBoneDamageMapValue(static_cast<int>(b));
            continue;
        }
        // Column-vector form: the rest pose's inverse first, then the bone's transform.
        float const* const pfInverse = pxSkin->m_pafRestMatrices[b][1];
        // A 3x4 by 4x4 product: row i of the bone's transform against column c of the inverse. A
        // vertex in the rest pose is first taken into the bone's frame and then to where the bone
        // is now, so a bone still in its rest pose gives the identity.
        for (unsigned int i = 0; i < 3; ++i)
            for (unsigned int c = 0; c < 4; ++c)
                pfBone[i * 4 + c] = afModel[i * 4] * pfInverse[c] + afModel[i * 4 + 1] * pfInverse[4 + c] +
                                    afModel[i * 4 + 2] * pfInverse[8 + c] + afModel[i * 4 + 3] * pfInverse[12 + c];
        // Written after the product, which would otherwise overwrite it.
        if (bDamageMap)
            pfBone[10] = 1.0f - rxAnimation.GetBoneDamageMapValue(static_cast<int>(b));
    }
}
