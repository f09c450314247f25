/*
 * Owns an instance's root group and keeps id tables that find its controllers by kind. Creation
 * picks a free id, builds the controller, enters it in its table and hangs it under a parent group
 * or the root; a refusal at one of these steps yields null. Each frame UpdateTimers advances the
 * root and raises the bone-data version. The bone and velocity updates compare their own stamps
 * with that version, so they work once per version. Controllers leave their table through the
 * Forget methods.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cmath>
#include <new>

Tolva_Animation_ControllerData::Tolva_Animation_ControllerData() = default;

Tolva_Animation_ControllerData::~Tolva_Animation_ControllerData()
{
    // The member is cleared first, so code called back during the deletion finds no half-destroyed
    // root. Controllers that go with the root call the Forget methods, so the tables must keep
    // their buckets until the deletion is over.
    Tolva_AnimationController_Group* const pxRoot = m_pxRoot;
    m_pxRoot = nullptr;
    delete pxRoot;
    m_xNullTable.DeallocateBuckets();
    m_xGroupTable.DeallocateBuckets();
    m_xAnimationTable.DeallocateBuckets();
    m_xPoseModifierTable.DeallocateBuckets();
}

bool Tolva_Animation_ControllerData::CreateRootGroup(Tolva_Animation* pxAnimation)
{
    // An existing root is never replaced here; DestroyRootGroup has to come first.
    if (m_pxRoot)
        return false;
    m_pxRoot = new (std::nothrow) Tolva_AnimationController_Group(kuRootID, kuRootFlags, kuRootOrderKey, nullptr);
    if (!m_pxRoot)
        return false;
    m_pxRoot->SetAnimation(pxAnimation);
    return true;
}

void Tolva_Animation_ControllerData::DestroyRootGroup()
{
    Tolva_AnimationController_Group* const pxRoot = m_pxRoot;
    m_pxRoot = nullptr;
    delete pxRoot;
}

bool Tolva_Animation_ControllerData::DuplicateRootGroup(Tolva_AnimationController_Group const& rxRoot,
                                                        Tolva_Animation* pxAnimation)
{
    // The current root goes before rxRoot is read, so rxRoot must not be this object's own root.
    // If creating the new one fails, the old one is already gone.
    DestroyRootGroup();
    if (!CreateRootGroup(pxAnimation))
        return false;
    m_pxRoot->SetControllerFlags(rxRoot.GetControllerFlags());
    m_pxRoot->SetUserPointer(rxRoot.GetUserPointer());
    // The mixed pose is taken over too, so the copy has bone data before its own first update.
    m_pxRoot->CloneTweenStore(rxRoot);
    // Children find their group by id; the root is the fallback.
    for (Tolva_AnimationController const* pxChild = rxRoot.GetFirstChild(); pxChild; pxChild = pxChild->GetNextController())
        pxChild->Duplicate(pxAnimation);
    return true;
}

void Tolva_Animation_ControllerData::CopyVersions(Tolva_Animation_ControllerData const& rxOther)
{
    // The stamps travel together because the updates compare them with each other. If the source
    // had its bones mixed for this version, the copy does not mix them again until UpdateTimers
    // raises the version.
    m_uBoneDataVersion = rxOther.m_uBoneDataVersion;
    m_uBonesUpdatedVersion = rxOther.m_uBonesUpdatedVersion;
    m_uVelocitiesVersion = rxOther.m_uVelocitiesVersion;
    m_uFlagsForLastFrame = rxOther.m_uFlagsForLastFrame;
}

Tolva_AnimationController_RuntimeGeneratedAnimation* Tolva_Animation_ControllerData::CreateControllerAnimationFromCurrentPose(
    unsigned int uID, unsigned int uFlags, unsigned int uOrderKey, Tolva_AnimationBlend* pxBlend,
    Tolva_Animation& rxAnimation, Tolva_Vector_3* pxRootPosition, Tolva_Quat* pxRootOrientation,
    Tolva_AnimationFromPose_RootPosAndOriFunctor const* pxFunctor, Tolva_AnimationController_Group* pxParent)
{
    // The pose comes from the root's store as it was last mixed; nothing is mixed anew here.
    Tolva_Hierarchy_Tween const* const pxStore = m_pxRoot ? m_pxRoot->GetTweenStore() : nullptr;
    unsigned int const uChosen = ChooseID(m_xAnimationTable, uID, uFlags);
    if (!uChosen || !pxStore)
        return nullptr;
    auto* const pxController = new (std::nothrow) Tolva_AnimationController_RuntimeGeneratedAnimation(uChosen, uFlags, uOrderKey);
    if (!pxController)
        return nullptr;
    pxController->SetAnimation(&rxAnimation);
    Tolva_Vector_3 xPosition;
    Tolva_Quat xOrientation;
    if (!pxController->GenerateAnimationFromTweenStore(*pxStore, rxAnimation, xPosition, xOrientation, pxFunctor,
                                                       "Stored Pose"))
    {
        // The controller is not in the table or in a group yet, so it is deleted directly.
        delete pxController;
        return nullptr;
    }
    pxController->InitialiseBoneReferenceTable(rxAnimation.GetSkin());
    // Enter deletes the controller when it refuses it, so there is no delete here. The template
    // argument is spelled out because the table holds the base type while the controller is of a
    // derived one.
    if (!Enter<Tolva_AnimationController_Animation>(m_xAnimationTable, pxController, pxBlend, pxParent, &rxAnimation,
                                                    true))
        return nullptr;
    // The caller's outputs are written only after success; on each failure they keep their old
    // values. Either pointer may be null.
    if (pxRootPosition)
        *pxRootPosition = xPosition;
    if (pxRootOrientation)
        *pxRootOrientation = xOrientation;
    return pxController;
}

// Picks the id for a new controller, with 0 meaning refusal. Ids are unique within one table only,
// so a group and an animation may share one.
template <typename T>
unsigned int Tolva_Animation_ControllerData::ChooseID(Table<T> const& rxTable, unsigned int uID, unsigned int uFlags)
{
    if (!(uFlags & Tolva_AnimationController::kuFlagAutomaticID))
        return uID != 0 && !rxTable.Find(uID) ? uID : 0u;
    // The first free id from the requested one on, wrapping past the top;
    // a table can never hold every id, so this ends.
    for (unsigned int uCandidate = uID;; ++uCandidate)
        if (uCandidate != 0 && !rxTable.Find(uCandidate))
            return uCandidate;
}

// Takes ownership of pxController: it is either entered and returned, or deleted with null as the
// answer. The blend is not deleted here on a refusal, so the caller still has to deal with it.
template <typename T>
T* Tolva_Animation_ControllerData::Enter(Table<T>& rxTable, T* pxController, Tolva_AnimationBlend* pxBlend,
                                         Tolva_AnimationController_Group* pxParent, Tolva_Animation* pxAnimation,
                                         bool bNeedsGroup)
{
    // The callers pass the result of a non-throwing new straight in, so a failed allocation ends
    // here.
    if (!pxController)
        return nullptr;
    Tolva_AnimationController_Group* const pxGroup = pxParent ? pxParent : m_pxRoot;
    // Refused before anything is entered, so that the blend is not taken.
    bool const bGroupFull = pxGroup && pxBlend && pxGroup->GetNumChildren() >= Tolva_AnimationController_Group::kuMaxChildren;
    // Insert stands last so that the short-circuit leaves the table untouched when an earlier test
    // refuses.
    if ((bNeedsGroup && !pxGroup) || bGroupFull || !rxTable.Insert(pxController->GetID(), pxController))
    {
        // Not entered: its destructor finds no entry of its own to remove.
        pxController->SetAnimation(pxAnimation);
        delete pxController;
        return nullptr;
    }
    // Has to come before the group is tried: a destructor reaches the tables through the
    // animation, and on a failed add that is how the entry just made is removed. With neither a
    // parent nor a root, the controller is in its table only.
    pxController->SetAnimation(pxAnimation);
    if (pxGroup && !pxGroup->TryAddChildController(*pxController, pxBlend))
    {
        // The blend stays with the caller, as on every other refusal.
        delete pxController;
        return nullptr;
    }
    return pxController;
}

template <typename T>
void Tolva_Animation_ControllerData::Forget(Table<T>& rxTable, T const* pxController)
{
    T* const* ppxEntry = rxTable.Find(pxController->GetID());
    // The pointer is compared as well as the id, so a controller that was never entered cannot
    // remove another one that holds the same id.
    if (ppxEntry && *ppxEntry == pxController)
        rxTable.Erase(pxController->GetID());
}

void Tolva_Animation_ControllerData::ForgetNull(Tolva_AnimationController_Null const* pxController)
{
    Forget(m_xNullTable, pxController);
}

void Tolva_Animation_ControllerData::ForgetGroup(Tolva_AnimationController_Group const* pxController)
{
    Forget(m_xGroupTable, pxController);
}

void Tolva_Animation_ControllerData::ForgetAnimation(Tolva_AnimationController_Animation const* pxController)
{
    Forget(m_xAnimationTable, pxController);
}

void Tolva_Animation_ControllerData::ForgetPoseModifier(Tolva_AnimationController_PoseModifier const* pxController)
{
    Forget(m_xPoseModifierTable, pxController);
}

Tolva_AnimationController_Null* Tolva_Animation_ControllerData::CreateControllerNull(
    unsigned int uID, unsigned int uFlags, unsigned int uOrderKey, bool bAllDeltas, Tolva_AnimationBlend* pxBlend,
    Tolva_AnimationController_Group* pxParent, Tolva_Animation* pxAnimation)
{
    unsigned int const uChosen = ChooseID(m_xNullTable, uID, uFlags);
    if (!uChosen)
        return nullptr;
    // The last argument is false, so a null controller may be created before there is a root
    // group.
    return Enter(m_xNullTable, new (std::nothrow) Tolva_AnimationController_Null(uChosen, uFlags, uOrderKey, bAllDeltas),
                 pxBlend, pxParent, pxAnimation, false);
}

Tolva_AnimationController_Group* Tolva_Animation_ControllerData::CreateControllerGroup(
    unsigned int uID, unsigned int uFlags, unsigned int uOrderKey, Tolva_AnimationBlend* pxBlend,
    Tolva_AnimationController_Group* pxParent, Tolva_Animation* pxAnimation)
{
    unsigned int const uChosen = ChooseID(m_xGroupTable, uID, uFlags);
    if (!uChosen)
        return nullptr;
    // Resolved in the same way as in Enter, so the parent given to the constructor is the group
    // the new one is added to.
    Tolva_AnimationController_Group* const pxGroup = pxParent ? pxParent : m_pxRoot;
    return Enter(m_xGroupTable, new (std::nothrow) Tolva_AnimationController_Group(uChosen, uFlags, uOrderKey, pxGroup),
                 pxBlend, pxParent, pxAnimation, false);
}

Tolva_AnimationController_Animation* Tolva_Animation_ControllerData::CreateControllerAnimation(
    unsigned int uID, unsigned int uFlags, unsigned int uOrderKey, unsigned int uClipHash, Tolva_AnimationBlend* pxBlend,
    Tolva_AnimationController_Group* pxParent, Tolva_Animation* pxAnimation)
{
    // Clip hash 0 asks for no clip. A named clip that is not loaded would
    // leave a controller that shows nothing, so callers are told at once.
    if (uClipHash && !Tolva_Animation_System::GetAnim(uClipHash))
        return nullptr;
    unsigned int const uChosen = ChooseID(m_xAnimationTable, uID, uFlags);
    if (!uChosen)
        return nullptr;
    Tolva_AnimationController_Animation* const pxController =
        Enter(m_xAnimationTable, new (std::nothrow) Tolva_AnimationController_Animation(uChosen, uFlags, uOrderKey, uClipHash),
              pxBlend, pxParent, pxAnimation, true);
    // Built only once the controller has been accepted. Without an animation the table is
    // initialised with a null skin.
    if (pxController)
        pxController->InitialiseBoneReferenceTable(pxAnimation ? pxAnimation->GetSkin() : nullptr);
    return pxController;
}

Tolva_AnimationController_Animation* Tolva_Animation_ControllerData::CreateControllerAnimation(
    unsigned int uFlags, unsigned int uOrderKey, unsigned int uClipHash, Tolva_AnimationBlend* pxBlend,
    Tolva_AnimationController_Group* pxParent, Tolva_Animation* pxAnimation)
{
    // The clip hash is the first id tried. With hash 500, the first controller gets 500 and a
    // second one for the same clip gets 501 if that is free, so a lookup by hash finds only the
    // holder of exactly that id.
    return CreateControllerAnimation(uClipHash ? uClipHash : kuDefaultAutomaticID,
                                     uFlags | Tolva_AnimationController::kuFlagAutomaticID, uOrderKey, uClipHash,
                                     pxBlend, pxParent, pxAnimation);
}

Tolva_AnimationController_PoseModifier* Tolva_Animation_ControllerData::CreateControllerPoseModifier(
    unsigned int uID, unsigned int uFlags, unsigned int uOrderKey, unsigned int uTemplateHash,
    Tolva_AnimationBlend* pxBlend, Tolva_AnimationController_Group* pxParent, Tolva_Animation* pxAnimation)
{
    unsigned int const uChosen = ChooseID(m_xPoseModifierTable, uID, uFlags);
    if (!uChosen)
        return nullptr;
    // The template hash is not checked, unlike a clip hash: an unknown one still gives a
    // controller, which then changes nothing.
    return Enter(m_xPoseModifierTable,
                 new (std::nothrow) Tolva_AnimationController_PoseModifier(uChosen, uFlags, uOrderKey, uTemplateHash),
                 pxBlend, pxParent, pxAnimation, false);
}

bool Tolva_Animation_ControllerData::SetControllerAnimationID(unsigned int uOldID, unsigned int uNewID)
{
    Tolva_AnimationController_Animation* const* ppxEntry = m_xAnimationTable.Find(uOldID);
    // Giving a controller the id it already has is refused too, since that id is found in the
    // table.
    if (!ppxEntry || uNewID == 0 || m_xAnimationTable.Find(uNewID))
        return false;
    Tolva_AnimationController_Animation* const pxController = *ppxEntry;
    // The new entry is made before the old one is erased, so a failed insertion leaves the
    // controller reachable under its old id.
    if (!m_xAnimationTable.Insert(uNewID, pxController))
        return false;
    m_xAnimationTable.Erase(uOldID);
    // The stored id must match the table key, because Forget looks the entry up by GetID.
    pxController->SetID(uNewID);
    return true;
}

Tolva_AnimationController_Group* Tolva_Animation_ControllerData::FindControllerGroup(unsigned int uID) const
{
    // CreateRootGroup does not enter the root in this table, so a lookup does not lead to it.
    auto const* ppx = m_xGroupTable.Find(uID);
    return ppx ? *ppx : nullptr;
}

Tolva_AnimationController_Animation* Tolva_Animation_ControllerData::FindControllerAnimation(unsigned int uID) const
{
    auto const* ppx = m_xAnimationTable.Find(uID);
    return ppx ? *ppx : nullptr;
}

Tolva_AnimationController_Null* Tolva_Animation_ControllerData::FindControllerNull(unsigned int uID) const
{
    auto const* ppx = m_xNullTable.Find(uID);
    return ppx ? *ppx : nullptr;
}

Tolva_AnimationController_PoseModifier* Tolva_Animation_ControllerData::FindControllerPoseModifier(
    unsigned int uID) const
{
    auto const* ppx = m_xPoseModifierTable.Find(uID);
    return ppx ? *ppx : nullptr;
}

bool Tolva_Animation_ControllerData::DestroyController(unsigned int uID)
{
    // The id is looked up by kind in a fixed order. If a group and an animation both have id 7,
    // the group is destroyed and the animation stays.
    Tolva_AnimationController* pxController = FindControllerGroup(uID);
    if (!pxController)
        pxController = FindControllerAnimation(uID);
    if (!pxController)
        pxController = FindControllerNull(uID);
    if (!pxController)
        pxController = FindControllerPoseModifier(uID);
    if (!pxController)
        return false;
    // The root is not entered in the group table, so for its direct children the lookup falls
    // through to m_pxRoot.
    Tolva_AnimationController_Group* pxParent = FindControllerGroup(pxController->GetParentID());
    if (!pxParent)
        pxParent = m_pxRoot;
    // The parent group does the destroying, since the controller hangs in its chain of children.
    return pxParent && pxParent->DestroyChildController(pxController);
}

void Tolva_Animation_ControllerData::TraverseControllerAnimations(
    bool (*pfnVisit)(unsigned int, Tolva_AnimationController_Animation*, void*), void* pvUser)
{
    // Visits in table order, not in the order of mixing, and stops at the first false. The
    // callback runs while the iterator stands in the live table.
    for (auto xIt = m_xAnimationTable.Begin(); xIt.IsValid(); xIt.Next())
        if (!pfnVisit(xIt.GetKey(), xIt.GetValue(), pvUser))
            return;
}

void Tolva_Animation_ControllerData::TraverseControllerGroups(
    bool (*pfnVisit)(unsigned int, Tolva_AnimationController_Group*, void*), void* pvUser)
{
    for (auto xIt = m_xGroupTable.Begin(); xIt.IsValid(); xIt.Next())
        if (!pfnVisit(xIt.GetKey(), xIt.GetValue(), pvUser))
            return;
}

void Tolva_Animation_ControllerData::UpdateTimers(Tolva_Animation const*, float fTime)
{
    // An inactive root does not raise the version, so the bone and velocity updates take the
    // current pose as already done.
    if (!m_pxRoot || !m_pxRoot->IsActive())
        return;
    m_pxRoot->UpdateTimers(fTime);
    ++m_uBoneDataVersion;
}

void Tolva_Animation_ControllerData::UpdateBones(Tolva_Animation const* pxAnimation, Tolva_AnimationLODLevel eLevel)
{
    Tolva_Hierarchy_Skin const* const pxSkin = pxAnimation ? pxAnimation->GetSkin() : nullptr;
    if (!pxSkin || m_uBonesUpdatedVersion == m_uBoneDataVersion || pxSkin->m_iNumBones <= 0)
        return;
    // Bone 0 is left out, as UpdateZerothBone mixes it on its own.
    UpdateBoneData(pxAnimation, 1, static_cast<unsigned int>(pxSkin->m_iNumBones - 1), eLevel);
    // Needed for a skin with a single bone: the range is then 1 to 0, UpdateBoneData returns at
    // once without stamping, and the version is marked as done here.
    m_uBonesUpdatedVersion = m_uBoneDataVersion;
}

unsigned int Tolva_Animation_ControllerData::LastBoneFromDistance(Tolva_Animation const& rxAnimation,
                                                                  Tolva_Hierarchy_Skin const& rxSkin, unsigned int uLast)
{
    // From the camera to bone 0 in the world (the bounding sphere's centre
    // while bone 0 has no transform yet).
    Tolva_Animation_ModelSpaceTransforms const& rxTransforms = rxAnimation.GetModelSpaceTransforms();
    float afBone[3] = {rxAnimation.m_xBoundingSphereCentre.x, rxAnimation.m_xBoundingSphereCentre.y,
                       rxAnimation.m_xBoundingSphereCentre.z};
    if (!rxTransforms.m_axBones.empty())
    {
        float const(&afRows)[4][3] = rxTransforms.m_xRoot.m_aafRows;
        float const* pfLocal = rxTransforms.m_axBones[0].m_aafRows[3];
        // Bone 0's translation is multiplied as a row vector by the root's rows, then the root's
        // translation in row 3 is added. With an unrotated root at (10, 0, 0) and a local (0, 1,
        // 0), the result is (10, 1, 0).
        for (int i = 0; i < 3; ++i)
            afBone[i] = pfLocal[0] * afRows[0][i] + pfLocal[1] * afRows[1][i] + pfLocal[2] * afRows[2][i] + afRows[3][i];
    }
    Tolva_Vector_3 const& rxCamera = Tolva_Camera::GetCurrentCamera().m_xPosition;
    float const afDelta[3] = {afBone[0] - rxCamera.x, afBone[1] - rxCamera.y, afBone[2] - rxCamera.z};
    float const fDistance = std::sqrt(afDelta[0] * afDelta[0] + afDelta[1] * afDelta[1] + afDelta[2] * afDelta[2]);
    int const iMax = rxSkin.GetMaxLODBoneFromDistance(fDistance);
    // Tested before the cast, since a negative value would turn into a huge unsigned one and pass
    // as the whole skin.
    if (iMax < 0)
        return 0;
    return static_cast<unsigned int>(iMax) < uLast ? static_cast<unsigned int>(iMax) : uLast;
}

void Tolva_Animation_ControllerData::UpdateBoneData(Tolva_Animation const* pxAnimation, unsigned int uFirst,
                                                    unsigned int uLast, Tolva_AnimationLODLevel eLevel)
{
    Tolva_Hierarchy_Skin const* const pxSkin = pxAnimation ? pxAnimation->GetSkin() : nullptr;
    // A version is mixed once: a second call for another range of bones does nothing until the
    // version changes.
    if (uLast < uFirst || !pxSkin || pxSkin->m_iNumBones <= 0 || m_uBonesUpdatedVersion == m_uBoneDataVersion)
        return;
    unsigned int const uSkinLast = static_cast<unsigned int>(pxSkin->m_iNumBones - 1);
    if (uLast > uSkinLast)
        uLast = uSkinLast;
    // uLast stays the requested bone and is handed on beside the reduced one. Pose modifiers skip
    // their work when the requested bone is 0, so a detail level that cuts the computed range down
    // to 0 is not mistaken for the bone-0 pass.
    unsigned int uLastComputed = uLast;
    if (uLast == 0)
        uLastComputed = 0;
    else if (eLevel == LOD_BAND_2)
    {
        int const iBand = pxSkin->GetBoneLODLevel(2).m_iMaxBone;
        // With uLast 39, a band limit of 20 gives 20, a limit of 60 gives 39 and a negative limit
        // gives 0.
        uLastComputed = iBand < 0 ? 0u : (static_cast<unsigned int>(iBand) < uLast ? static_cast<unsigned int>(iBand) : uLast);
    }
    else if (eLevel == LOD_DISTANCE)
        uLastComputed = LastBoneFromDistance(*pxAnimation, *pxSkin, uLast);
    m_uLastComputedBone = uLastComputed;
    // The root is mixed at full weight, not additively, and with no parent group.
    if (m_pxRoot && m_pxRoot->IsActive())
        m_pxRoot->TweenBoneData(*pxSkin, uFirst, uLastComputed, uLast, 1.0f, false, nullptr);
    // Stamped before the modifiers run, so an UpdateBones call from one of them returns at once
    // instead of mixing again. An inactive root is stamped as well.
    m_uBonesUpdatedVersion = m_uBoneDataVersion;
    // On the bones just mixed, then the instance's IK solver on a full pose.
    pxAnimation->RunBoneDataModifiers(static_cast<int>(uFirst), static_cast<int>(uLastComputed));
    // The requested range is tested, not the computed one, so the solver also runs when distance
    // has reduced the number of bones. In LOD_BAND_2 it does not run.
    if (eLevel != LOD_BAND_2 && uLast == uSkinLast && m_pxRoot && m_pxRoot->GetTweenStore())
        pxAnimation->RunIKSolver(m_uBoneDataVersion, *m_pxRoot->GetTweenStore());
}

void Tolva_Animation_ControllerData::UpdateZerothBone(Tolva_Animation const* pxAnimation)
{
    Tolva_Hierarchy_Skin const* const pxSkin = pxAnimation ? pxAnimation->GetSkin() : nullptr;
    // Neither checks nor sets the updated version: each call mixes bone 0 again, and the later
    // update of the other bones still takes place.
    if (m_pxRoot && m_pxRoot->IsActive() && pxSkin)
        m_pxRoot->TweenBoneData(*pxSkin, 0, 0, 0, 1.0f, false, nullptr);
}

void Tolva_Animation_ControllerData::UpdateVelocities(Tolva_Animation const* pxAnimation)
{
    if (m_uVelocitiesVersion == m_uBoneDataVersion)
        return;
    // Stamped before the root and the skin are tested, so without them this version is not tried
    // again.
    m_uVelocitiesVersion = m_uBoneDataVersion;
    Tolva_Hierarchy_Skin const* const pxSkin = pxAnimation ? pxAnimation->GetSkin() : nullptr;
    if (m_pxRoot && m_pxRoot->IsActive() && pxSkin)
        m_pxRoot->TweenVelocity(*pxSkin, 1.0f, false, false, nullptr);
}

void Tolva_Animation_ControllerData::UpdateAnimFlags()
{
    uint64_t uFlags = 0;
    // The whole table is walked, so controllers in nested groups count too. Only the root's and
    // the controller's own active state are asked here. With no active root the flags are cleared
    // to 0.
    if (m_pxRoot && m_pxRoot->IsActive())
        for (auto xIt = m_xAnimationTable.Begin(); xIt.IsValid(); xIt.Next())
            if (xIt.GetValue()->IsActive())
                uFlags |= xIt.GetValue()->GetFlagsForLastFrame();
    m_uFlagsForLastFrame = uFlags;
}
