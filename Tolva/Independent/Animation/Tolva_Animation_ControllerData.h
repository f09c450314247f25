#pragma once
// Tolva_Animation_ControllerData: an animated instance's controller tree. It
// owns the root group, makes and destroys controllers by id, files them in
// one id table per kind (ids are unique per table only: a null controller
// and an animation controller may share one), and runs the tree's timer,
// bone, velocity and flag updates, choosing how many bones to compute.
//
//   Tolva_Animation_ControllerData& rxData = rxAnimation.GetControllerData();
//   auto* pxRun = rxData.CreateControllerAnimation(uFlags, uKey, uRunHash, pxBlend, nullptr, &rxAnimation);
//   if (!pxRun) delete pxBlend;   // the blend is taken only when a controller is made
//   rxData.UpdateTimers(&rxAnimation, fTime);
//   rxData.UpdateBones(&rxAnimation, Tolva_Animation_ControllerData::LOD_ALL);
//
// Versions make repeated requests in one frame free: the bone-data version
// rises with every timer update of an active root, and bones and velocities
// are recomputed only when their own version lags it.
//
// Threads: the worker that updates the instance runs the updates; creation,
// destruction and messages happen on the main thread outside the update.
#include "Tolva/Independent/Animation/Tolva_AnimationBlend.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Null.h"
#include "Tolva/Independent/Collections/Tolva_Collection_HashTable.h"

#include <cstdint>

class Tolva_AnimationFromPose_RootPosAndOriFunctor;
class Tolva_Quat;
class Tolva_Vector_3;

class Tolva_Animation_ControllerData
{
public:
    enum Tolva_AnimationLODLevel
    {
        LOD_DISTANCE = 0, // bones limited by the camera distance
        LOD_ALL = 1,
        LOD_BAND_2 = 2,   // the skin's bone detail band 2
    };
    // The root group: "Root" hashed, active and keeping its store.
    static constexpr unsigned int kuRootID = 3506402;
    static constexpr unsigned int kuRootFlags = 0x20001;
    static constexpr unsigned int kuRootOrderKey = 0x4000;
    // Where automatic ids start for clip hash 0.
    static constexpr unsigned int kuDefaultAutomaticID = 0xC1FF0752;
    static constexpr unsigned int kuNullBuckets = 8;
    static constexpr unsigned int kuGroupBuckets = 32;
    static constexpr unsigned int kuAnimationBuckets = 16;
    static constexpr unsigned int kuPoseModifierBuckets = 4;

    Tolva_Animation_ControllerData();
    // Deletes the tree, then the tables.
    ~Tolva_Animation_ControllerData();
    Tolva_Animation_ControllerData(Tolva_Animation_ControllerData const&) = delete;
    Tolva_Animation_ControllerData& operator=(Tolva_Animation_ControllerData const&) = delete;

    // Made by the instance's constructor (not entered in the group table);
    // false when there is one already or memory runs out.
    bool CreateRootGroup(Tolva_Animation* pxAnimation);
    Tolva_AnimationController_Group* GetRootGroup() const { return m_pxRoot; }
    // Deletes the root and the whole tree; the root is then null.
    void DestroyRootGroup();
    // A copy of another instance's root group (its store, its user pointer
    // and every child duplicated) as this one's root, replacing the tree.
    bool DuplicateRootGroup(Tolva_AnimationController_Group const& rxRoot, Tolva_Animation* pxAnimation);
    // The bone-data, bones-updated and velocities versions and the flags of
    // the last frame of another instance's tree.
    void CopyVersions(Tolva_Animation_ControllerData const& rxOther);
    // The next bone and velocity update recomputes.
    void InvalidateBonesUpdated() { m_uBonesUpdatedVersion = m_uVelocitiesVersion = m_uBoneDataVersion - 1; }
    // The root store's bone data changed outside the tree (a ragdoll wrote
    // its bodies into it): a new pose for the bone update and the bounds.
    void RaiseBoneDataVersion() { ++m_uBoneDataVersion; }

    // Creators: the new controller, added to the parent (the root when null)
    // with the blend; null when the id cannot be used (0 without kuFlagAutomaticID,
    // or taken), the table insertion fails, there is no group to add it to
    // (animation controllers) or the group is full. The blend is taken only
    // when a controller is made.
    Tolva_AnimationController_Null* CreateControllerNull(unsigned int uID, unsigned int uFlags, unsigned int uOrderKey,
                                                         bool bAllDeltas, Tolva_AnimationBlend* pxBlend,
                                                         Tolva_AnimationController_Group* pxParent,
                                                         Tolva_Animation* pxAnimation);
    Tolva_AnimationController_Group* CreateControllerGroup(unsigned int uID, unsigned int uFlags,
                                                           unsigned int uOrderKey, Tolva_AnimationBlend* pxBlend,
                                                           Tolva_AnimationController_Group* pxParent,
                                                           Tolva_Animation* pxAnimation);
    // Also null when a clip is named (hash not 0) that is not loaded.
    Tolva_AnimationController_Animation* CreateControllerAnimation(unsigned int uID, unsigned int uFlags,
                                                                   unsigned int uOrderKey, unsigned int uClipHash,
                                                                   Tolva_AnimationBlend* pxBlend,
                                                                   Tolva_AnimationController_Group* pxParent,
                                                                   Tolva_Animation* pxAnimation);
    // An automatic id: the first free one from the clip hash on (from
    // kuDefaultAutomaticID for hash 0); kuFlagAutomaticID is added.
    Tolva_AnimationController_Animation* CreateControllerAnimation(unsigned int uFlags, unsigned int uOrderKey,
                                                                   unsigned int uClipHash,
                                                                   Tolva_AnimationBlend* pxBlend,
                                                                   Tolva_AnimationController_Group* pxParent,
                                                                   Tolva_Animation* pxAnimation);
    // A playback controller of a one-frame clip frozen from the root group's
    // current pose (named "Stored Pose"), placed by the functor when given,
    // else at the instance; the placement goes to the non-null outputs. The
    // blend is taken only when a controller is made.
    Tolva_AnimationController_RuntimeGeneratedAnimation* CreateControllerAnimationFromCurrentPose(
        unsigned int uID, unsigned int uFlags, unsigned int uOrderKey, Tolva_AnimationBlend* pxBlend,
        Tolva_Animation& rxAnimation, Tolva_Vector_3* pxRootPosition, Tolva_Quat* pxRootOrientation,
        Tolva_AnimationFromPose_RootPosAndOriFunctor const* pxFunctor, Tolva_AnimationController_Group* pxParent);
    Tolva_AnimationController_PoseModifier* CreateControllerPoseModifier(unsigned int uID, unsigned int uFlags,
                                                                         unsigned int uOrderKey,
                                                                         unsigned int uTemplateHash,
                                                                         Tolva_AnimationBlend* pxBlend,
                                                                         Tolva_AnimationController_Group* pxParent,
                                                                         Tolva_Animation* pxAnimation);

    // False (nothing changed) when the old id is absent or the new one taken.
    bool SetControllerAnimationID(unsigned int uOldID, unsigned int uNewID);
    // The first controller with the id among groups, animations, nulls and
    // pose modifiers, destroyed through its group; false when none has it.
    bool DestroyController(unsigned int uID);
    // Each entry in bucket order until the function answers false.
    void TraverseControllerAnimations(bool (*pfnVisit)(unsigned int, Tolva_AnimationController_Animation*, void*),
                                      void* pvUser);
    void TraverseControllerGroups(bool (*pfnVisit)(unsigned int, Tolva_AnimationController_Group*, void*),
                                  void* pvUser);

    Tolva_AnimationController_Group* FindControllerGroup(unsigned int uID) const;
    Tolva_AnimationController_Animation* FindControllerAnimation(unsigned int uID) const;
    Tolva_AnimationController_Null* FindControllerNull(unsigned int uID) const;
    Tolva_AnimationController_PoseModifier* FindControllerPoseModifier(unsigned int uID) const;
    // The animation controller with the id; null for 0 and ids no longer held.
    Tolva_AnimationController_Animation* FindController(unsigned int uID) const { return FindControllerAnimation(uID); }
    // Animation controllers held.
    unsigned int GetNumControllers() const { return m_xAnimationTable.GetCount(); }
    unsigned int GetNumPoseModifiers() const { return m_xPoseModifierTable.GetCount(); }

    // Tree updates.
    void UpdateTimers(Tolva_Animation const* pxAnimation, float fTime);
    void UpdateBones(Tolva_Animation const* pxAnimation, Tolva_AnimationLODLevel eLevel);
    void UpdateBoneData(Tolva_Animation const* pxAnimation, unsigned int uFirst, unsigned int uLast,
                        Tolva_AnimationLODLevel eLevel);
    void UpdateZerothBone(Tolva_Animation const* pxAnimation);
    void UpdateVelocities(Tolva_Animation const* pxAnimation);
    void UpdateAnimFlags();

    uint64_t GetFlagsForLastFrame() const { return m_uFlagsForLastFrame; }
    unsigned int GetBoneDataVersion() const { return m_uBoneDataVersion; }
    unsigned int GetBonesUpdatedVersion() const { return m_uBonesUpdatedVersion; }
    unsigned int GetVelocitiesVersion() const { return m_uVelocitiesVersion; }
    // The last bone the latest bone update computed (the rest came from the
    // rest pose).
    unsigned int GetLastComputedBone() const { return m_uLastComputedBone; }

    // Kinds' destructors leave their table (only an entry that is theirs).
    void ForgetNull(Tolva_AnimationController_Null const* pxController);
    void ForgetGroup(Tolva_AnimationController_Group const* pxController);
    void ForgetAnimation(Tolva_AnimationController_Animation const* pxController);
    void ForgetPoseModifier(Tolva_AnimationController_PoseModifier const* pxController);

private:
    template <typename T>
    using Table = Tolva_Collection_HashTable<unsigned int, T*>;

    // The id to use, or 0 when none can be.
    template <typename T>
    static unsigned int ChooseID(Table<T> const& rxTable, unsigned int uID, unsigned int uFlags);
    // Enters the controller and adds it to its group; deletes it on failure.
    template <typename T>
    T* Enter(Table<T>& rxTable, T* pxController, Tolva_AnimationBlend* pxBlend,
             Tolva_AnimationController_Group* pxParent, Tolva_Animation* pxAnimation, bool bNeedsGroup);
    template <typename T>
    static void Forget(Table<T>& rxTable, T const* pxController);
    // The camera-distance limit of level 0.
    static unsigned int LastBoneFromDistance(Tolva_Animation const& rxAnimation, Tolva_Hierarchy_Skin const& rxSkin,
                                             unsigned int uLast);

    Tolva_AnimationController_Group* m_pxRoot = nullptr;
    Table<Tolva_AnimationController_Null> m_xNullTable{kuNullBuckets};
    Table<Tolva_AnimationController_Group> m_xGroupTable{kuGroupBuckets};
    Table<Tolva_AnimationController_Animation> m_xAnimationTable{kuAnimationBuckets};
    Table<Tolva_AnimationController_PoseModifier> m_xPoseModifierTable{kuPoseModifierBuckets};
    uint64_t m_uFlagsForLastFrame = 0;
    unsigned int m_uBoneDataVersion = 1;
    unsigned int m_uBonesUpdatedVersion = 0;
    unsigned int m_uVelocitiesVersion = 0;
    unsigned int m_uLastComputedBone = 0;
};
