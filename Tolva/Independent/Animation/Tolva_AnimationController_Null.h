#pragma once
// Leaves that play nothing of their own.
//
// Tolva_AnimationController_Null holds a place in a chain: it mixes nothing,
// so a blend into it fades out what lies before it (fully, unless it is a
// delta null joined by a plain blend). Tolva_AnimationController_PoseModifier
// applies a procedural pose template over what lies before it; applying
// templates is not built here: it contributes nothing yet.
//
// Threads: as Tolva_AnimationController.
#include "Tolva/Independent/Animation/Tolva_AnimationController.h"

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
    Tolva_AnimationController_PoseModifier(unsigned int uID, unsigned int uFlags, unsigned int uOrderKey,
                                           unsigned int uTemplateHash)
        : Tolva_AnimationController_Leaf(uID, uFlags, uOrderKey), m_uTemplateHash(uTemplateHash)
    {
    }
    ~Tolva_AnimationController_PoseModifier() override;

    unsigned int GetTemplateHash() const { return m_uTemplateHash; }
    bool HandleMessage(unsigned int uType, void* pvPayload) override;
    bool AreAllBonesUsingDeltas() const override { return true; }
    bool IsPoseModifierController() const override { return true; }

private:
    unsigned int m_uTemplateHash;
};
