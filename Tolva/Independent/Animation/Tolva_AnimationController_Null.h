#pragma once
// Leaves that play nothing of their own.
//
// Tolva_AnimationController_Null holds a place in a chain: it mixes nothing,
// so a blend into it fades out what lies before it (fully, unless it is a
// delta null joined by a plain blend). Tolva_AnimationController_PoseModifier
// applies a procedural pose template (Tolva_Animation_PoseTemplate) over what
// lies before it in its group's store, steered by two angle triples; never
// during the bone-0-only update, and layers after it override it.
//
// Threads: as Tolva_AnimationController.
#include "Tolva/Independent/Animation/Tolva_AnimationController.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"

class Tolva_Animation_PoseTemplate;

// What the simple leaves share: answers of a controller that is finished from
// the start and goes as soon as a destroy message marks it.
class Tolva_AnimationController_Leaf : public Tolva_AnimationController
{
public:
    uint64_t GetFlagsForLastFrame() const override { return 0; }
    void TweenBoneZero(Tolva_Hierarchy_Skin const&, float, bool, bool, Tolva_AnimationController_Group*,
                       Tolva_Bounding_Box&) override
    {
    }
    unsigned int TweenBoneData(Tolva_Hierarchy_Skin const&, unsigned int, unsigned int, unsigned int, float, bool,
                               Tolva_AnimationController_Group*) override
    {
        return 0;
    }
    unsigned int TweenBoundingBox(Tolva_Bounding_Box&) override { return 0; }
    void TweenVelocity(Tolva_Hierarchy_Skin const&, float, bool, bool, Tolva_AnimationController_Group*) override {}
    void UpdateTimers(float) override {}
    bool IsUsingSubsetOfBones() const override { return false; }
    bool IsFinished() const override { return true; }
    bool IsReadyForDestruction() const override { return m_bDestroyMark; }
    float GetTimeUntilFinished() const override { return 0.0f; }
    Tolva_AnimationController* Duplicate(Tolva_Animation*) const override { return nullptr; }
    void GetAffectedBones(unsigned int*) const override {}

protected:
    using Tolva_AnimationController::Tolva_AnimationController;
    // Messages 3 and 4 mark a destroyable controller.
    void MarkIfDestroyable()
    {
        if (GetControllerFlags() & (kuFlagDestroyWhenFinished | kuFlagDestroyable))
            m_bDestroyMark = true;
    }

private:
    bool m_bDestroyMark = false;
};

class Tolva_AnimationController_Null : public Tolva_AnimationController_Leaf
{
public:
    // bAllDeltas: it stands for delta data (it then fades only under an
    // additive blend).
    Tolva_AnimationController_Null(unsigned int uID, unsigned int uFlags, unsigned int uOrderKey, bool bAllDeltas)
        : Tolva_AnimationController_Leaf(uID, uFlags, uOrderKey), m_bAllDeltas(bAllDeltas)
    {
    }
    ~Tolva_AnimationController_Null() override;

    bool HandleMessage(unsigned int uType, void* pvPayload) override;
    bool AreAllBonesUsingDeltas() const override { return m_bAllDeltas; }
    float GetWeightScale() const override { return 0.0f; }
    bool IsNullController() const override { return true; }

private:
    bool m_bAllDeltas;
};

class Tolva_AnimationController_PoseModifier : public Tolva_AnimationController_Leaf
{
public:
    // The template is looked up now (none: the controller does nothing).
    Tolva_AnimationController_PoseModifier(unsigned int uID, unsigned int uFlags, unsigned int uOrderKey,
                                           unsigned int uTemplateHash);
    ~Tolva_AnimationController_PoseModifier() override;

    unsigned int GetTemplateHash() const { return m_uTemplateHash; }
    Tolva_Animation_PoseTemplate const* GetTemplate() const { return m_pxTemplate; }
    // Applies the template to the parent's store (answer 1); nothing (0)
    // when uLastRequested is 0 (the bone-0 pass) or there is no template.
    unsigned int TweenBoneData(Tolva_Hierarchy_Skin const& rxSkin, unsigned int uFirst, unsigned int uLastComputed,
                               unsigned int uLastRequested, float fWeight, bool bAdditive,
                               Tolva_AnimationController_Group* pxParent) override;
    bool HandleMessage(unsigned int uType, void* pvPayload) override;
    bool AreAllBonesUsingDeltas() const override { return true; }
    bool IsPoseModifierController() const override { return true; }

    // Written by the code that steers it.
    Tolva_Euler_3 m_xPrimaryAngles;
    Tolva_Euler_3 m_xSecondaryAngles;

private:
    unsigned int m_uTemplateHash;
    Tolva_Animation_PoseTemplate const* m_pxTemplate;
};
