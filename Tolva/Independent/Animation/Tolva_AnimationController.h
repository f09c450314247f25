#pragma once
// Tolva_AnimationController: one node of an animated instance's controller
// tree. Leaves play clips, hold nothing (null controllers) or apply pose
// templates; groups hold an ordered chain of children joined by blends and
// mix what the children produce into a tween store.
//
// A controller owns its outgoing blend, which owns the next controller of the
// chain: deleting a controller deletes everything after it, so single
// removals go through the group (Tolva_AnimationController_Group::
// DestroyChildController), which relinks the chain first.
//
// Threads: the worker that updates the instance runs timers and mixing; the
// main thread creates, destroys and messages controllers outside the update.
#include <cstdint>

class Tolva_Animation;
class Tolva_AnimationBlend;
class Tolva_AnimationController_Group;
class Tolva_Hierarchy_Skin;
class Tolva_Bounding_Box;

// Payload of message 5: follow another animation controller's timer.
struct Tolva_AnimationController_SyncMessage
{
    unsigned int m_uControllerID;
    float m_fTime;
};

class Tolva_AnimationController
{
public:
    // Controller flags (bits 16 and up mean different things per kind).
    static constexpr unsigned int kuFlagActive = 0x1;
    static constexpr unsigned int kuFlagDestroyWhenFinished = 0x2;
    static constexpr unsigned int kuFlagAutomaticID = 0x4;
    static constexpr unsigned int kuFlagDestroyable = 0x8;
    static constexpr unsigned int kuFlagFullWeightVelocity = 0x10;
    static constexpr unsigned int kuFlagFullWeightAngularVelocity = 0x20;
    static constexpr unsigned int kuFlagFullWeightMovementOffset = 0x40;

    // Messages.
    enum Message : unsigned int
    {
        MESSAGE_PLAY = 0,
        MESSAGE_STOP = 1,
        MESSAGE_FINISH = 2,
        MESSAGE_FINISH_AND_DESTROY = 3,
        MESSAGE_DESTROY = 4,             // payload: null, or the controller before which the group stops
        MESSAGE_SYNCHRONISE = 5,         // payload: Tolva_AnimationController_SyncMessage
    };

    // Deletes the outgoing blend and every controller after it in the chain.
    virtual ~Tolva_AnimationController();
    Tolva_AnimationController(Tolva_AnimationController const&) = delete;
    Tolva_AnimationController& operator=(Tolva_AnimationController const&) = delete;

    virtual void Activate() { m_uFlags |= kuFlagActive; }
    virtual void Deactivate() { m_uFlags &= ~kuFlagActive; }
    // Flags of the clip ranges crossed during the last timer update.
    virtual uint64_t GetFlagsForLastFrame() const = 0;
    // Bone 0, the bounds and the velocities in one pass.
    virtual void TweenBoneZero(Tolva_Hierarchy_Skin const& rxSkin, float fWeight, bool bAdditive, bool bSpherical,
                               Tolva_AnimationController_Group* pxParent, Tolva_Bounding_Box& rxBox) = 0;
    // Bones uFirst to uLastComputed into the parent's tween store; answers how
    // many leaves contributed.
    virtual unsigned int TweenBoneData(Tolva_Hierarchy_Skin const& rxSkin, unsigned int uFirst,
                                       unsigned int uLastComputed, unsigned int uLastRequested, float fWeight,
                                       bool bAdditive, Tolva_AnimationController_Group* pxParent) = 0;
    // Grows a model-space box; answers how many leaves contributed.
    virtual unsigned int TweenBoundingBox(Tolva_Bounding_Box& rxBox) = 0;
    // Velocity, angular velocity and movement offset into the parent's store.
    virtual void TweenVelocity(Tolva_Hierarchy_Skin const& rxSkin, float fWeight, bool bAdditive, bool bSpherical,
                               Tolva_AnimationController_Group* pxParent) = 0;
    virtual bool HandleMessage(unsigned int uType, void* pvPayload) = 0;
    virtual void UpdateTimers(float fTime) = 0;
    // Whether everything it writes is relative to the rest pose.
    virtual bool AreAllBonesUsingDeltas() const = 0;
    virtual bool IsUsingSubsetOfBones() const = 0;
    virtual bool IsFinished() const = 0;
    // The parent destroys it in its next timer update.
    virtual bool IsReadyForDestruction() const = 0;
    // Seconds.
    virtual float GetTimeUntilFinished() const = 0;
    virtual void HandleSkinChange(Tolva_Hierarchy_Skin*) {}
    // A copy on the other instance (entered in its tree); null when the kind
    // is not copied or the copy could not be made.
    virtual Tolva_AnimationController* Duplicate(Tolva_Animation* pxAnimation) const = 0;
    // Sets the bits of the bones it writes in a mask of
    // Tolva_Hierarchy_Tween::kuMaskWords words.
    virtual void GetAffectedBones(unsigned int* puMask) const = 0;
    // Weight coverage used by the parent's normalisation.
    virtual float GetWeightScale() const { return 1.0f; }
    virtual bool IsAnimController() const { return false; }
    virtual bool IsGroupController() const { return false; }
    // Null controllers are skipped when mixing.
    virtual bool IsNullController() const { return false; }
    // Pose modifiers are mixed less under the tweens that follow them.
    virtual bool IsPoseModifierController() const { return false; }

    unsigned int GetID() const { return m_uID; }
    unsigned int GetParentID() const { return m_uParentID; }
    unsigned int GetControllerFlags() const { return m_uFlags; }
    void SetControllerFlags(unsigned int uFlags) { m_uFlags = uFlags; }
    bool IsActive() const { return (m_uFlags & kuFlagActive) != 0; }
    unsigned int GetOrderKey() const { return m_uOrderKey; }
    Tolva_Animation* GetAnimation() const { return m_pxAnimation; }
    void SetAnimation(Tolva_Animation* pxAnimation) { m_pxAnimation = pxAnimation; }
    void* GetUserPointer() const { return m_pvUser; }
    void SetUserPointer(void* pvUser) { m_pvUser = pvUser; }
    // Set by the parent group each timer update.
    float GetWeight() const { return m_fWeight; }
    void SetWeight(float fWeight) { m_fWeight = fWeight; }

    Tolva_AnimationBlend* GetNextBlend() const { return m_pxNextBlend; }
    Tolva_AnimationBlend* GetPreviousBlend() const { return m_pxPreviousBlend; }
    // The next and previous controllers of the chain; null at its ends.
    Tolva_AnimationController* GetNextController() const;
    Tolva_AnimationController* GetPreviousController() const;
    // Returns the outgoing blend and clears the link.
    Tolva_AnimationBlend* DelinkNextBlend()
    {
        Tolva_AnimationBlend* const pxBlend = m_pxNextBlend;
        m_pxNextBlend = nullptr;
        return pxBlend;
    }
    // Puts the blend in place of the outgoing (incoming) one, between the
    // same two controllers; the old blend is shut down and deleted. Null does
    // nothing; without a blend on that side the given one is deleted.
    void ReplaceBlendToNextController(Tolva_AnimationBlend* pxBlend);
    void ReplaceBlendToPreviousController(Tolva_AnimationBlend* pxBlend);

    // Deletes a chain from its blend on, one link at a time (chains may be
    // long; the links are cut before each delete so nothing recurses).
    static void DeleteChain(Tolva_AnimationBlend* pxBlend);
    // The controller and everything after it.
    static void DeleteControllerAndChain(Tolva_AnimationController* pxController);

protected:
    Tolva_AnimationController(unsigned int uID, unsigned int uFlags, unsigned int uOrderKey)
        : m_uID(uID), m_uFlags(uFlags), m_uOrderKey(uOrderKey)
    {
    }
    void SetID(unsigned int uID) { m_uID = uID; }

private:
    friend class Tolva_AnimationController_Group;
    friend class Tolva_Animation_ControllerData;

    void* m_pvUser = nullptr;
    Tolva_Animation* m_pxAnimation = nullptr;
    unsigned int m_uID;
    unsigned int m_uParentID = 0;
    unsigned int m_uFlags;
    unsigned int m_uOrderKey;
    Tolva_AnimationBlend* m_pxNextBlend = nullptr;
    Tolva_AnimationBlend* m_pxPreviousBlend = nullptr;
    float m_fWeight = 1.0f;
};
