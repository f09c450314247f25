#pragma once
// Tolva_Animation: one animated instance in the world: a skeleton with up to
// six skins on the same bones, the controller tree that poses it, the pose
// and model-space bone transforms derived from that tree, its place and
// orientation, tint and alpha, skin-element visibility, per-bone damage
// values, and what render code keeps with it (texture-animation state, the
// owner's material callback, the renderer's bone cache).
//
//   Tolva_Animation* pxAnimation = new Tolva_Animation(uSkinHash, xPosition, xOrientation);
//   Tolva_Animation_System::AddToUpdateList(pxAnimation);      // each frame
//   Tolva_Animation_System::AddToRenderList(pxAnimation, 0);   // each frame it is seen
//   delete pxAnimation;   // leaves the frame's lists, the shadow casters and the cascades
//
// Bone data lives in the root group's tween store, parent-relative (bone 0
// relative to the instance) or, when the store says so, already in world
// space; every query handles both.
//
// Threads: one worker runs ThreadedUpdate and touches only this instance and
// read-only skin and clip data; set-up, queries, sounds and rendering run on
// the main thread (render workers read the bone cache, which locks what it
// builds).
#include <atomic>
#include <cstdint>
#include <vector>

#include "Tolva/Independent/Animation/Tolva_Animation_BoundsData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ModelSpaceTransforms.h"
#include "Tolva/Independent/Animation/Tolva_TextureAnimationController.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Maths/Tolva_SphericalHarmonics.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/RUVO/Tolva_Platform_Animation_RenderCache.h"

class Tolva_Animation;
class Tolva_AnimationAttachment;
class Tolva_AnimationAttachment_RenderCB;
class Tolva_Animation_BoneDataModifier;
class Tolva_Animation_IK_Solver;
class Tolva_Animation_MaterialCallback;
struct Tolva_Animation_SoundInstance;
class Tolva_Hierarchy_Anim;
struct Tolva_Hierarchy_Anim_Sound;
class Tolva_Hierarchy_Skin;
class Tolva_FacialAnimation_AnimationHandler;
class Tolva_Hierarchy_Tween;
class Tolva_Lighting_Solution;
class Tolva_LOS_InputData;
class Tolva_LOS_OutputData;
class Tolva_SortedRender_CustomRenderer;

// Places a pose frozen from a tween store (see
// Tolva_Animation_ControllerData::CreateControllerAnimationFromCurrentPose).
class Tolva_AnimationFromPose_RootPosAndOriFunctor
{
public:
    virtual ~Tolva_AnimationFromPose_RootPosAndOriFunctor() = default;
    // False when it gives no placement (the instance's own is used).
    virtual bool CalculatePosAndOri(Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation,
                                    Tolva_Hierarchy_Tween const& rxStore, Tolva_Animation const& rxAnimation) const = 0;
};

// A ragdoll's pose put down on the floor: the root at bone 0, upright against
// gravity, facing along bone 0's +Y axis flattened, dropped along gravity
// onto the environment within the ray length.
class Tolva_AnimationFromPose_RootPosAndOriFunctor_ActorRagdollToFloor
    : public Tolva_AnimationFromPose_RootPosAndOriFunctor
{
public:
    bool CalculatePosAndOri(Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation, Tolva_Hierarchy_Tween const& rxStore,
                            Tolva_Animation const& rxAnimation) const override;

    float m_fRayLength = 1.0f;
    bool m_bReverseDirection = false;
    bool m_bFlipWhenFaceDown = false;
};

class Tolva_Animation
{
public:
    static constexpr unsigned int kuMaxSkinSlots = 6;
    // An owner guid meaning no entity.
    static constexpr unsigned int kuNoOwner = 999;
    // Render flag: pose it but do not draw it.
    static constexpr unsigned int kuRenderFlagUpdateOnly = 0x2000000;
    // Drawn only when the bounding sphere covers this many pixels.
    static constexpr float kfMinProjectedSize = 5.0f;
    // GetClosestBone's working storage.
    static constexpr unsigned int kuMaxClosestBones = 150;
    // Line-of-sight input options read here.
    static constexpr unsigned char kucLOSSphereOnly = 0x2;
    static constexpr unsigned char kucLOSScaleBoxes = 0x4;

    // A bare instance around a skin (or none): the root group only; no set-up
    // run. Render code and tests use it as is.
    explicit Tolva_Animation(Tolva_Hierarchy_Skin const* pxSkin = nullptr);
    // The loaded skin of the hash in slot 0 (none when not loaded), at the
    // origin; initialised.
    explicit Tolva_Animation(unsigned int uSkinHash);
    Tolva_Animation(unsigned int uSkinHash, Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation);
    // Every slot's skin of the source, then a copy of it (attachments aside).
    explicit Tolva_Animation(Tolva_Animation const* pxSource);
    // Leaves the frame's lists, the shadow casters and the cascades.
    virtual ~Tolva_Animation();
    Tolva_Animation(Tolva_Animation const&) = delete;
    Tolva_Animation& operator=(Tolva_Animation const&) = delete;

    // Resets the per-life state and runs one full update.
    void Initialise();
    // Makes this a copy of the source: skins (with bCopySkins), place, tint,
    // versions, transforms, controller tree, skin elements, damage map. A
    // null source changes nothing.
    virtual void Copy(Tolva_Animation const* pxSource, bool bCopySkins, bool bUnused, bool bCopyAttachments);

    // Skins. Slot 0 is the main skin; slots 1 to 5 need a skin in slot 0 and
    // the same bone count.
    Tolva_Hierarchy_Skin const* GetSkin() const { return m_apxSkins[0]; }
    Tolva_Hierarchy_Skin const* GetSkinSlot(unsigned int uSlot) const
    {
        return uSlot < kuMaxSkinSlots ? m_apxSkins[uSlot] : nullptr;
    }
    // The loaded skin of the hash into the slot; 0 or a hash not loaded
    // clears it; refused (nothing changes) as described above.
    void SetSkin(unsigned int uSkinHash, unsigned int uSlot);
    // The same with a skin in hand; false when refused or past the slots.
    bool SetSkinSlot(unsigned int uSlot, Tolva_Hierarchy_Skin const* pxSkin);
    void SetSkin(Tolva_Hierarchy_Skin const* pxSkin) { SetSkinSlot(0, pxSkin); }
    unsigned int GetSkinCount() const { return m_uSkinCount; }
    // The slot's detail skin for the camera distance to bone 0 (the
    // bounding-sphere centre when bone 0 cannot be located); null for an
    // empty slot or a culled one.
    Tolva_Hierarchy_Skin const* GetSkinLOD(unsigned int uSlot) const;
    unsigned int GetSkinHashID() const;
    unsigned int GetBoneCount() const;

    // Place. Moves below 0.001 with an orientation within 1e-6 per element
    // change nothing.
    void SetPositionAndOrientation(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation);
    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    Tolva_Matrix_3x3 const& GetOrientation() const { return m_xOrientation; }
    Tolva_Quat const& GetOrientationQuat() const { return m_xOrientationQuat; }
    unsigned int GetTransformChangeCounter() const { return m_uTransformChangeCounter; }
    Tolva_Animation_ModelSpaceTransforms const& GetModelSpaceTransforms() const { return m_xTransforms; }
    Tolva_Animation_ModelSpaceTransforms& GetModelSpaceTransforms() { return m_xTransforms; }
    // Whether the per-bone model-space transforms match the skin.
    bool AreBoneTransformsValid() const;

    Tolva_Animation_ControllerData& GetControllerData() { return m_xControllerData; }
    Tolva_Animation_ControllerData const& GetControllerData() const { return m_xControllerData; }
    // Deletes the whole controller tree; the root is then null.
    void DestroyAllControllers();
    // The root group's store; null without one.
    Tolva_Hierarchy_Tween const* GetRootTweenStore() const;

    // Per frame. ThreadedUpdate is the worker's: timers, then bones when the
    // instance was drawn this frame or the previous one (or is an update-once
    // instance), then the coarse bounds.
    void ThreadedUpdate();
    // A time of -1 is the frame's game time; without bForce once a frame.
    void UpdateTimers(float fTime, bool bForce);
    // Blends the tree into the pose and the bone transforms when the bone data
    // moved on since the last time.
    void UpdateBones(Tolva_Animation_ControllerData::Tolva_AnimationLODLevel eLevel) const;
    // Forgets the cached updates, so the next request recomputes.
    void InvalidateBonesUpdateFrameStamp();
    void SetLastRenderedFrameStamp();
    // The frame number of the last render (0: never rendered).
    uint32_t GetLastRenderedFrameStamp() const { return m_uLastRenderedFrame.load(std::memory_order_relaxed); }
    void ForceUpdateBonesThisFrame() { SetLastRenderedFrameStamp(); }
    // Direct update on the calling thread.
    void DeprecatedAnimationUpdate(float fTime, bool bUnused);
    void DeprecatedAnimationFakeRender();
    // The render entry: culls below 5 pixels and outside the HDR scene pass,
    // poses the bones and hands the instance to the skin renderer.
    void Render_Internal(unsigned int uRenderFlags);
    float GetProjectedSize() const { return m_fProjectedSize; }
    // Worker updates run (tests and statistics).
    unsigned int GetNumUpdates() const { return m_uNumUpdates.load(std::memory_order_relaxed); }
    // Bones posed by every instance's bone update since the start (the
    // world report's count; instances pose on the workers).
    static unsigned long long GetNumBonesPosed() { return s_uBonesPosed.load(std::memory_order_relaxed); }
    // The expiry pass: attachments that need deleting are unlinked with
    // deletion; the others' attached animations are searched in turn.
    void UnlinkExpiredAttachments();

    // Attachments (Tolva_AnimationAttachment links and unlinks them), newest
    // first. Their places follow every bone update, stamped with the
    // bones-updated counter.
    Tolva_AnimationAttachment* GetAttachments() const { return m_pxAttachments; }
    int GetBonesUpdatedCounter() const { return m_iBonesUpdatedCounter; }
    // Every attachment's place from the current bones; nothing without skin
    // 0, attachments or posed bones.
    void UpdateAttachmentLocations() const;
    // The first attachment (depth first through attached animations) with
    // the ID; null when none.
    Tolva_AnimationAttachment* FindAttachmentByID(int iID) const;
    void NotifyAttachmentsOfTeleport();
    void NotifyAttachmentsOfVisibility(bool bHidden);
    void RenderAttachmentsWithCallback(Tolva_AnimationAttachment_RenderCB& rxCallback, bool bShadowPass) const;
    // The next sphere update recomputes it (a new attachment to enclose).
    void InvalidateCoarseBoundingSphere() { m_xBounds.Invalidate(); }
    // The coarse sphere brought up to date now (an attachment's carrier
    // encloses it).
    void RecomputeCoarseBoundingSphere() { UpdateCoarseBoundingSphere(); }
    // The box around a pose written into the root store from outside the
    // tree (a ragdoll's, in the frame of bone 0), kept for that pose.
    void SetPoseBoundingBox(Tolva_Bounding_Box const& rxBox)
    {
        m_xBounds.SetPoseBox(rxBox, m_xControllerData.GetBoneDataVersion());
    }
    // The base and bone model-space transforms from the pose as the store
    // holds it now, then the attachments' places.
    void RefreshModelSpaceTransforms() const { UpdateModelSpaceTransforms(); }
    // An update-once animation is updated in one frame only (with all its
    // bones), until its updated-once flag is cleared.
    bool GetUpdateOnce() const { return m_bUpdateOnce; }
    void SetUpdateOnce(bool bOnce) { m_bUpdateOnce = bOnce; }
    bool GetUpdatedOnce() const { return m_bUpdatedOnce; }
    void SetUpdatedOnce(bool bDone) { m_bUpdatedOnce = bDone; }
    int GetTimersFrameStamp() const { return m_iTimersFrameStamp; }

    // Sounds (Tolva_Animation_Sounds does the work). The clip triggers reach
    // the virtual PlaySound and PlayLoopedSound, which keep what must live on
    // in the sound-instance list; the sound pass runs once a frame.
    Tolva_Animation_SoundInstance* GetSoundInstances() const { return m_pxSoundInstances; }
    void SetSoundInstances(Tolva_Animation_SoundInstance* pxFirst) { m_pxSoundInstances = pxFirst; }
    bool HasSoundsToService() const { return m_pxSoundInstances != nullptr || m_bHasSounds; }
    bool HasSounds() const { return m_bHasSounds; }
    // The sound pass, at most once a frame.
    void UpdateSounds();
    // The sound pass itself: the triggers every active playback controller
    // crossed in the last update, then the kept sounds started, moved or
    // stopped.
    void PlaySoundsForLastFrame() const;
    void StopLoopedSounds();
    // Looped and clip-bound sounds stop; plain one-shots play to their end.
    void ReleaseAllSounds();
    virtual void PlaySound(int iAnimSoundID, Tolva_Hierarchy_Anim const& rxClip, Tolva_Vector_3 const& xPosition,
                           unsigned int uFlags) const;
    virtual void PlayLoopedSound(int iAnimSoundID, Tolva_Hierarchy_Anim const& rxClip,
                                 Tolva_Hierarchy_Anim_Sound const& rxTrigger, float fPlayed) const;
    // Where a trigger's sound sits: the marker or bone of the hash, else the
    // instance position.
    Tolva_Vector_3 GetSoundPosition(unsigned int uPositionHash) const;
    unsigned int GetOwnerGuid() const { return m_uOwnerGuid; }
    uint32_t GetSoundsFrameStamp() const { return m_uSoundsFrameStamp; }
    void SetOwnerGuid(unsigned int uGuid) { m_uOwnerGuid = uGuid; }

    // Set while the animation is on this frame's update list (the
    // animation system's own flag: an animation is queued once a frame).
    bool IsInUpdateList() const { return m_bInUpdateList; }
    void SetInUpdateList(bool bListed) { m_bInUpdateList = bListed; }
    // The animation this one is attached to (null: none).
    Tolva_Animation* GetAttachedTo() const { return m_pxAttachedTo; }
    void SetAttachedTo(Tolva_Animation* pxOwner) { m_pxAttachedTo = pxOwner; }

    // The flat colour that render flag 0x4000000 lights the animation with;
    // bAttachments hands it down the attachment tree.
    void SetRGB(float fRed, float fGreen, float fBlue, bool bAttachments);
    float const* GetRGB() const { return m_afRGB; }
    void SetAlpha(float fAlpha, bool bAttachments);
    float GetAlpha() const { return m_fAlpha; }

    // Lighting (Tolva_Animation_Lighting does the work). The solution is
    // made at the first lighting update and owned.
    void UpdateLighting(unsigned int uRenderFlags) const;
    virtual void UpdateLighting(Tolva_Vector_3 const& xPoint) const;
    Tolva_SphericalHarmonics_Order2_RGB UpdateStaticLighting(unsigned int uRenderFlags) const;
    void UpdateDynamicLighting(Tolva_SphericalHarmonics_Order2_RGB& rxOut, unsigned int uRenderFlags) const;
    Tolva_Lighting_Solution* GetLightingSolution() const { return m_pxLightingSolution; }

    // Bone-data modifiers: those in the timers list run at each timer update,
    // those in the bone-data list after each bone update (and hear of skin 0
    // changing). Both lists are in the order the modifiers joined them (never
    // by address); null is ignored; a modifier is listed once.
    void AddToUpdateTimersList(Tolva_Animation_BoneDataModifier* pxModifier);
    void AddToUpdateBoneDataList(Tolva_Animation_BoneDataModifier* pxModifier);
    void RemoveFromUpdateTimersList(Tolva_Animation_BoneDataModifier* pxModifier);
    void RemoveFromUpdateBoneDataList(Tolva_Animation_BoneDataModifier* pxModifier);
    std::vector<Tolva_Animation_BoneDataModifier*> const& GetUpdateTimersModifiers() const { return m_apxUpdateTimersModifiers; }
    std::vector<Tolva_Animation_BoneDataModifier*> const& GetUpdateBoneDataModifiers() const
    {
        return m_apxUpdateBoneDataModifiers;
    }
    // The bone-data list over the bones just mixed (the controller data's
    // bone update calls it).
    void RunBoneDataModifiers(int iFirst, int iLast) const;

    // The inverse-kinematics solver run after the bone-data modifiers (not
    // owned; null detaches it). It runs at most once per bone-data version,
    // only while enabled, on full-skin updates outside the lowest band.
    void SetIKSolver(Tolva_Animation_IK_Solver* pxSolver) { m_pxIKSolver = pxSolver; }
    Tolva_Animation_IK_Solver* GetIKSolver() const { return m_pxIKSolver; }
    void SetIKEnabled(bool bEnabled) { m_bIKEnabled = bEnabled; }
    bool IsIKEnabled() const { return m_bIKEnabled; }
    unsigned int GetIKStamp() const { return m_uIKStamp; }
    // The controller data's bone update: runs the solver on the root tween
    // store when the stamp lags the version (and then catches it up).
    void RunIKSolver(unsigned int uBoneDataVersion, Tolva_Hierarchy_Tween& rxTween) const;

    // The facial handler: linked both ways; the previous one is unbound.
    void SetFacialAnimationHandler(Tolva_FacialAnimation_AnimationHandler* pxHandler);
    Tolva_FacialAnimation_AnimationHandler* GetFacialAnimationHandler() const { return m_pxFacialHandler; }

    // The model-space box and coarse sphere kept with the pose.
    Tolva_Animation_BoundsData const& GetBoundsData() const { return m_xBounds; }

    // Element visibility: true for a negative element, an element past the
    // array, and without the array (before Initialise).
    bool GetSkinElementVisibility(int iElement) const;
    // Ignored for an element outside the array.
    void SetSkinElementVisibility(int iElement, bool bVisible);
    int GetNumSkinElements() const { return m_iNumSkinElements; }

    // Damage map: one value in [0, 1] per bone of skin 0; the map follows
    // skin 0's bone count at the next set. 0 outside the map.
    void SetBoneDamageMapValue(int iBone, float fValue);
    float GetBoneDamageMapValue(int iBone) const;
    void ResetDamageMapValues();
    bool IsDamageMapSet() const { return m_bDamageMapSet; }
    // The renderer's damage-map switch.
    bool GetDamageMapActive() const { return m_bDamageMapActive; }
    void SetDamageMapActive(bool bActive) { m_bDamageMapActive = bActive; }

    // The material callback (modifier): an owned one is deleted when
    // replaced and with the instance, and cloned by Copy; a shared one is
    // shared.
    void SetMaterialModifier(Tolva_Animation_MaterialCallback const* pxModifier, bool bOwned);
    bool OwnsMaterialModifier() const { return m_bOwnsMaterialModifier; }

    // Whether its materials are looked up with the material system's
    // overrides (on unless the owner switches it off).
    bool GetRespectMaterialOverrides() const { return m_bRespectMaterialOverrides; }
    void SetRespectMaterialOverrides(bool bRespect, bool bAttachments = false);
    // Far shading: the cheaper far pipelines are used for it (the game sets
    // it on actors it does not tag).
    bool GetFarShading() const { return m_bFarShading; }
    void SetFarShading(bool bFar) { m_bFarShading = bFar; }
    // Registers the animation as a shadow caster with the shadow flags
    // (0x40000000: no light shadows, 0x20000000: no sun cascades).
    void RegisterShadow(unsigned int uShadowFlags);
    // The renderer that may draw the animation in place of the skin
    // renderer; not owned.
    Tolva_SortedRender_CustomRenderer* GetCustomRenderer() const { return m_pxCustomRenderer; }
    void SetCustomRenderer(Tolva_SortedRender_CustomRenderer* pxRenderer) { m_pxCustomRenderer = pxRenderer; }

    // Queries. Bones past the stored count read entry 0.
    // A bone's position and orientation in world space or in the instance's
    // frame; either output may be null. False for a negative bone, no skin 0,
    // a bone past skin 0's count or no valid bone data.
    bool GetBoneLocation(int iBone, Tolva_Vector_3* pxPosition, Tolva_Matrix_3x3* pxOrientation, bool bWorldSpace) const;
    // The bone nearest a world point (lower index on a tie) among the first
    // 150 bones; -1 without bone data or bones.
    int GetClosestBone(Tolva_Vector_3 const& xPoint) const;
    // A location in the instance's frame expressed in a bone's frame.
    bool GetBoneRelativePositionAndOrientation(Tolva_Vector_3 const& xPosition, Tolva_Quat const& xOrientation, int iBone,
                                               Tolva_Vector_3& rxOutPosition, Tolva_Quat& rxOutOrientation) const;
    // Root motion of the last timer update; false when the channel is absent.
    bool GetVelocity(Tolva_Vector_3* pxVelocity) const;
    bool GetAngularVelocity(Tolva_Vector_3* pxAxis, float* pfSpeed) const;
    bool GetMovementOffset(Tolva_Vector_3* pxPosition, Tolva_Quat* pxRotation) const;
    bool GetOffsetFromCompassPoint(Tolva_Vector_3& rxOffset) const;
    bool GetBoneZeroOffsetFromRestPose(Tolva_Vector_3& rxOffset) const;
    // World position and/or orientation into the instance's frame.
    void ConvertToCompassSpace(Tolva_Vector_3* pxPosition, Tolva_Matrix_3x3* pxOrientation) const;
    // The bone's box (merged over the skins when there are several); null
    // without one.
    Tolva_Bounding_Box const* GetBoneBB(int iBone) const;
    // The manual boxes only. Into the caller's box (no shared storage);
    // false when there is none.
    bool GetManualBoneBB(int iBone, Tolva_Bounding_Box& rxBox) const;
    void GetCoarseBoundingBox(Tolva_Bounding_Box& rxBox) const;
    // A ray against the coarse sphere, then the bones' boxes; the output
    // keeps the nearest hit. Whether anything was hit.
    // Line-of-sight testable attachments are asked after the instance.
    bool LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) const;
    // One bone's enabled boxes (of every skin) against the ray, without the
    // sphere: the output keeps the nearest hit (part 0 the bone). Whether
    // the bone was hit.
    bool LOSTestBone(int iBone, Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) const;
    // Markers on any skin slot.
    bool HasMarker(unsigned int uHash) const;
    bool MarkerExists(unsigned int uHash) const { return uHash != 0 && HasMarker(uHash); }
    int FindMarkerRootAttachmentID(unsigned int uHash) const { return HasMarker(uHash) ? -1 : 0; }
    bool GetMarkerPositionInWorldSpace(unsigned int uHash, Tolva_Vector_3& rxPosition) const;
    bool GetMarkerLocationInWorldSpace(unsigned int uHash, Tolva_Vector_3& rxPosition,
                                       Tolva_Matrix_3x3& rxOrientation) const;
    bool GetMarkerPositionInWorldSpace(int iIndex, unsigned int uSlot, Tolva_Vector_3& rxPosition) const;
    bool GetMarkerLocationInWorldSpace(int iIndex, unsigned int uSlot, Tolva_Vector_3& rxPosition,
                                       Tolva_Matrix_3x3& rxOrientation) const;
    bool GetMarkerVelocityFromHash(unsigned int, Tolva_Vector_3& rxVelocity, bool, int) const
    {
        rxVelocity = Tolva_Vector_3{0.0f, 0.0f, 0.0f};
        return true;
    }

    // Game hooks run at the end of Initialise and at the start of destruction.
    static void (*s_pfnProjectInitialiseCallback)(Tolva_Animation*);
    static void (*s_pfnProjectShutdownCallback)(Tolva_Animation*);

    Tolva_TextureAnimationController m_xTextureAnimationController;
    Tolva_Animation_MaterialCallback const* m_pxMaterialCallback = nullptr;
    // Render state: built while recording, also for a const animation.
    mutable Tolva_Platform_Animation_RenderCache m_xRenderCache;
    // World box around the pose, coarse (shadow-caster culling).
    Tolva_Bounding_Box m_xCoarseBoundingBox{};
    // World sphere around the pose, coarse (shadow casters, cascades and the
    // pixel cut); a radius of 0 or less casts no shadow.
    Tolva_Vector_3 m_xBoundingSphereCentre{0.0f, 0.0f, 0.0f};
    float m_fBoundingSphereRadius = 0.0f;
    // Frame number of the last frame that drew it (or asked for its bones);
    // shadow-caster searches on several workers stamp it.
    mutable std::atomic<uint32_t> m_uLastRenderedFrame{0};

private:
    static inline std::atomic<unsigned long long> s_uBonesPosed{0};
    friend class Tolva_AnimationAttachment;

    // The parts every constructor shares.
    void Construct();
    // The merged per-bone boxes while two or more skins are set.
    void RebuildMergedBoneBoxes();
    // The base transform and each bone's model-space transform from the pose,
    // then the attachments' places.
    void UpdateModelSpaceTransforms() const;
    void ComputeModelSpaceTransforms() const;
    bool LOSTestSelf(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) const;
    // One bone's box of one skin (the scale per box axis): its entry distance
    // below fReach and the entry face's world normal.
    bool LOSTestBoneBox(Tolva_Hierarchy_Skin const* pxSkin, int iBone, Tolva_LOS_InputData const* pxInput,
                        float const (&afScale)[3], float fReach, float& rfDistance, Tolva_Vector_3& rxNormal) const;
    // The coarse sphere and box from the bounds of the pose, when they moved
    // on. A pose without a box (skins without one) leaves both as their
    // owners set them.
    void UpdateCoarseBoundingSphere();
    // Object-space transforms (relative to the instance) of the first bones,
    // at most uMaxBones; how many were written (0 without valid bone data).
    unsigned int ComputeObjectTransforms(unsigned int uMaxBones, float (*pafRotations)[4], float (*pafPositions)[3]) const;
    // A bone's object-space transform (relative to the instance); false
    // without valid bone data.
    bool GetBoneObjectTransform(int iBone, Tolva_Quat& rxRotation, Tolva_Vector_3& rxPosition) const;
    bool GetMarkerLocation(Tolva_Hierarchy_Skin const& rxSkin, int iIndex, Tolva_Vector_3& rxPosition,
                           Tolva_Matrix_3x3* pxOrientation) const;

    Tolva_Hierarchy_Skin const* m_apxSkins[kuMaxSkinSlots] = {};
    unsigned int m_uSkinCount = 0;
    // Six floats per bone of slot 0 (min x, max x, min y, max y, min z, max z).
    Tolva_Bounding_Box* m_pxMergedBoneBoxes = nullptr;
    mutable Tolva_Animation_ModelSpaceTransforms m_xTransforms;
    Tolva_Animation_ControllerData m_xControllerData;
    Tolva_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
    Tolva_Matrix_3x3 m_xOrientation;
    Tolva_Quat m_xOrientationQuat{0.0f, 0.0f, 0.0f, 1.0f};
    unsigned int m_uTransformChangeCounter = 0;
    int m_iTimersFrameStamp = -1;
    unsigned int m_uOwnerGuid = kuNoOwner;
    Tolva_Animation_IK_Solver* m_pxIKSolver = nullptr;
    mutable unsigned int m_uIKStamp = 0;
    bool m_bIKEnabled = true;
    float m_fProjectedSize = 1e30f;
    Tolva_Animation* m_pxAttachedTo = nullptr;
    Tolva_Animation_SoundInstance* m_pxSoundInstances = nullptr;
    std::atomic<unsigned int> m_uNumUpdates{0};
    bool m_bUpdateOnce = false;
    bool m_bUpdatedOnce = false;
    bool m_bInUpdateList = false;
    bool m_bHasSounds = false;
    Tolva_SortedRender_CustomRenderer* m_pxCustomRenderer = nullptr;
    float m_afRGB[3] = {1.0f, 1.0f, 1.0f};
    float m_fAlpha = 1.0f;
    bool m_bRespectMaterialOverrides = true;
    bool m_bFarShading = false;
    bool m_bDamageMapActive = false;
    // Owned; m_iNumSkinElements entries.
    bool* m_pbSkinElementVisibility = nullptr;
    int m_iNumSkinElements = 0;
    // Owned; m_iDamageMapCount entries.
    float* m_pfDamageMap = nullptr;
    int m_iDamageMapCount = 0;
    bool m_bDamageMapSet = false;
    bool m_bOwnsMaterialModifier = false;
    uint32_t m_uSoundsFrameStamp = 0xFFFFFFFFu;
    mutable Tolva_Lighting_Solution* m_pxLightingSolution = nullptr;
    Tolva_FacialAnimation_AnimationHandler* m_pxFacialHandler = nullptr;
    // Not owned; in the order they joined.
    std::vector<Tolva_Animation_BoneDataModifier*> m_apxUpdateTimersModifiers;
    std::vector<Tolva_Animation_BoneDataModifier*> m_apxUpdateBoneDataModifiers;
    Tolva_Animation_BoundsData m_xBounds;
    // Not owned by the list itself: each attachment's flags say who deletes it.
    Tolva_AnimationAttachment* m_pxAttachments = nullptr;
    // Bumped by every bone update; never -2 (an attachment's invalid stamp).
    mutable int m_iBonesUpdatedCounter = 0;
};
