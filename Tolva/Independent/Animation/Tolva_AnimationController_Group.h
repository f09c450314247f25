#pragma once
// Tolva_AnimationController_Group: a controller whose children form one chain
// in descending order of their order keys (equal keys in insertion order),
// joined by blends. Later children mix over earlier ones, so a lower key lies
// on top. The group mixes its children into its own tween store (or, with
// kuFlagSharedStore, straight into its parent's) and, when nested, merges
// that store into its parent's.
//
//   Tolva_AnimationController_Group* pxGroup =
//       rxData.CreateControllerGroup(uID, kuFlagActive, uKey, new Tolva_AnimationBlend(1.0f), nullptr, &rxAnimation);
//   pxGroup->SetControllerWeights(afShares, 3);   // 0.2, 0.3, 0.5 of the pose
//
// Threads: as Tolva_AnimationController.
#include "Tolva/Independent/Animation/Tolva_AnimationController.h"

class Tolva_Hierarchy_Tween;
class Tolva_Vector_3;
class Tolva_Quat;

class Tolva_AnimationController_Group : public Tolva_AnimationController
{
public:
    // Group flags.
    static constexpr unsigned int kuFlagIgnoreBareDestroy = 0x10000; // messages 3 and 4 without payload ignored
    static constexpr unsigned int kuFlagKeepStore = 0x20000;         // the store survives Deactivate
    static constexpr unsigned int kuFlagSharedStore = 0x40000;       // mixes into the parent's store
    // Group word.
    static constexpr unsigned int kuWordChildCountMask = 0xFFFF;
    static constexpr unsigned int kuWordAllSubset = 0x10000;
    static constexpr unsigned int kuWordAdditive = 0x20000;
    static constexpr unsigned int kuWordOwnsStore = 0x40000;
    // The child count is 16 bits wide.
    static constexpr unsigned int kuMaxChildren = kuWordChildCountMask;

    // With kuFlagSharedStore the parent's store (none without a parent);
    // otherwise an empty store of its own.
    Tolva_AnimationController_Group(unsigned int uID, unsigned int uFlags, unsigned int uOrderKey,
                                    Tolva_AnimationController_Group* pxParent);
    ~Tolva_AnimationController_Group() override;

    // Inserts the child by its order key, joined by the blend (taken in every
    // case). Without a blend every current child is destroyed first. False
    // (the blend deleted) when the child already has an outgoing blend, the
    // group is full or memory runs out.
    bool AddChildController(Tolva_AnimationController& rxChild, Tolva_AnimationBlend* pxBlend);
    // As above, but a refusal leaves the blend with the caller: the
    // controller data's creators promise that their blend is taken only
    // when a controller is made, so they cannot let the group delete it.
    bool TryAddChildController(Tolva_AnimationController& rxChild, Tolva_AnimationBlend* pxBlend);
    // Relinks the chain around the child and deletes it; false when it is not
    // a child of this group.
    bool DestroyChildController(Tolva_AnimationController* pxChild);
    // Every child the predicate picks, in chain order.
    bool DestroyChildControllers(bool (*pfnPredicate)(Tolva_AnimationController const*));
    bool DestroyAllChildControllers();
    void CloneTweenStore(Tolva_AnimationController_Group const& rxOther);
    // One weight per blend of the chain, first to last; false (nothing set)
    // unless the count is the number of children minus one and not 0.
    bool SetBlendWeights(float const* pfWeights, unsigned int uCount);
    // One wanted share per child (summing to 1) turned into blend weights;
    // false (nothing set) unless the count is above 1 and the child count.
    bool SetControllerWeights(float const* pfShares, unsigned int uCount);
    // The store's channel when present (the answer).
    bool GetVelocity(Tolva_Vector_3& rxVelocity) const;
    bool GetAngularVelocity(Tolva_Vector_3& rxAxis, float& rfSpeed) const;
    bool GetMovementOffset(Tolva_Vector_3* pxPosition, Tolva_Quat* pxRotation) const;

    unsigned int GetNumChildren() const { return m_uGroupWord & kuWordChildCountMask; }
    Tolva_AnimationController* GetFirstChild() const { return m_pxFirstChild; }
    Tolva_AnimationController* GetLastChild() const { return m_pxLastChild; }
    Tolva_Hierarchy_Tween* GetTweenStore() const { return m_pxTweenStore; }
    unsigned int GetGroupWord() const { return m_uGroupWord; }
    // Children mix as deltas.
    void SetAdditive(bool bAdditive);
    float GetTotalWeight() const { return m_fTotalWeight; }

    void Deactivate() override;
    uint64_t GetFlagsForLastFrame() const override;
    void TweenBoneZero(Tolva_Hierarchy_Skin const& rxSkin, float fWeight, bool bAdditive, bool bSpherical,
                       Tolva_AnimationController_Group* pxParent, Tolva_Bounding_Box& rxBox) override;
    unsigned int TweenBoneData(Tolva_Hierarchy_Skin const& rxSkin, unsigned int uFirst, unsigned int uLastComputed,
                               unsigned int uLastRequested, float fWeight, bool bAdditive,
                               Tolva_AnimationController_Group* pxParent) override;
    unsigned int TweenBoundingBox(Tolva_Bounding_Box& rxBox) override;
    void TweenVelocity(Tolva_Hierarchy_Skin const& rxSkin, float fWeight, bool bAdditive, bool bSpherical,
                       Tolva_AnimationController_Group* pxParent) override;
    bool HandleMessage(unsigned int uType, void* pvPayload) override;
    void UpdateTimers(float fTime) override;
    bool AreAllBonesUsingDeltas() const override;
    bool IsUsingSubsetOfBones() const override { return (m_uGroupWord & kuWordAllSubset) != 0; }
    bool IsFinished() const override { return m_pxFirstChild == nullptr; }
    bool IsReadyForDestruction() const override;
    float GetTimeUntilFinished() const override;
    void HandleSkinChange(Tolva_Hierarchy_Skin* pxSkin) override;
    Tolva_AnimationController* Duplicate(Tolva_Animation* pxAnimation) const override;
    void GetAffectedBones(unsigned int* puMask) const override;
    float GetWeightScale() const override { return m_fTotalWeight; }
    bool IsGroupController() const override { return true; }

private:
    bool SharesStore() const { return (GetControllerFlags() & kuFlagSharedStore) != 0; }
    bool IsChild(Tolva_AnimationController const* pxController) const;
    // The mixing weight of a child met on the chain walk.
    float ChildMixingWeight(Tolva_AnimationController const& rxChild, float fChain, float fWeight,
                            bool bContributed) const;
    // Shared-store groups: a null child fades the children before it.
    static void FadeBeforeNull(Tolva_AnimationController& rxNull, Tolva_AnimationController const* pxFirst);
    void DeleteChildren();

    unsigned int m_uGroupWord = 0;
    Tolva_Hierarchy_Tween* m_pxTweenStore = nullptr;
    Tolva_AnimationController* m_pxFirstChild = nullptr;
    Tolva_AnimationController* m_pxLastChild = nullptr;
    float m_fTotalWeight = 1.0f;
};
