/*
 * Supplies a skin and a scripted controller with known numbers, so that a blend tree can be tested
 * without clips. The leaf's tween calls blend its sample or velocity into the tween store of the
 * parent group passed in, where a test can read the result. Bone calls and messages are also
 * logged. The leaf's answers to many of the tree's queries come from public fields, which a test
 * can set before running the tree.
 */
#pragma once
// Test pieces for controller trees: a skin whose rest pose is easy to tell
// apart per bone, and a leaf controller that writes one fixed sample to every
// bone it is asked for and records how the tree called it.
//
//   Tolva_TestSkin xSkin(4);                        // bone b rests at (b, 0, 0)
//   auto* pxLeaf = new Tolva_TestPoseLeaf(7, 0x1, 5, {{1, 2, 3}, {0, 0, 0, 1}});
//   pxRoot->AddChildController(*pxLeaf, new Tolva_AnimationBlend(0.5f));
#include "Tolva/Independent/Animation/Tolva_AnimationController.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"

#include <cstdint>
#include <vector>

class Tolva_TestSkin : public Tolva_Hierarchy_Skin
{
public:
    explicit Tolva_TestSkin(int iBones)
    {
        Initialise(iBones, iBones);
        for (int i = 0; i < iBones; ++i)
        {
            // Makes a single chain: four bones get parents -1, 0, 1 and 2, with -1 marking the
            // root.
            m_piParents[i] = i - 1;
            Tolva_Hierarchy_RestPose& rxRest = m_pxRestPose[i];
            // The position is relative to the parent, so offsets add up along the chain: bone 2
            // lies at 0 + 1 + 2 = 3 in the model.
            rxRest.m_afPosition[0] = static_cast<float>(i);
            rxRest.m_afPosition[1] = rxRest.m_afPosition[2] = 0.0f;
            rxRest.m_afRotation[0] = rxRest.m_afRotation[1] = rxRest.m_afRotation[2] = 0.0f;
            // With x, y and z zero, a last component of 1 makes this the identity rotation.
            rxRest.m_afRotation[3] = 1.0f;
        }
    }
};

class Tolva_TestPoseLeaf : public Tolva_AnimationController
{
public:
    // The arguments of one TweenBoneData call, kept in call order.
    struct Call
    {
        unsigned int uFirst, uLastComputed, uLastRequested;
        float fWeight;
        bool bAdditive;
    };

    Tolva_TestPoseLeaf(unsigned int uID, unsigned int uFlags, unsigned int uOrderKey,
                       Tolva_Hierarchy_TweenStore_BoneData const& rxSample, bool bDelta = false)
        : Tolva_AnimationController(uID, uFlags, uOrderKey), m_xSample(rxSample), m_bDelta(bDelta)
    {
    }

    uint64_t GetFlagsForLastFrame() const override { return m_uFrameFlags; }
    void TweenBoneZero(Tolva_Hierarchy_Skin const&, float, bool, bool, Tolva_AnimationController_Group*,
                       Tolva_Bounding_Box&) override
    {
    }
    unsigned int TweenBoneData(Tolva_Hierarchy_Skin const&, unsigned int uFirst, unsigned int uLastComputed,
                               unsigned int uLastRequested, float fWeight, bool bAdditive,
                               Tolva_AnimationController_Group* pxParent) override
    {
        // Logged before the store is looked up, so a call without a parent or a store still shows
        // in the record.
        m_axCalls.push_back({uFirst, uLastComputed, uLastRequested, fWeight, bAdditive});
        Tolva_Hierarchy_Tween* pxStore = pxParent ? pxParent->GetTweenStore() : nullptr;
        if (!pxStore)
            return 0;
        // The range includes both ends, so 1 to 3 writes three bones. The last requested bone and
        // the additive flag are only recorded; m_bDelta decides how the sample is blended.
        for (unsigned int u = uFirst; u <= uLastComputed; ++u)
            pxStore->BlendBoneSample(u, m_xSample, m_bDelta, fWeight);
        return 1;
    }
    unsigned int TweenBoundingBox(Tolva_Bounding_Box&) override { return 1; }
    // Leaves the velocity alone when there is no parent or store, as TweenBoneData does with
    // bones.
    void TweenVelocity(Tolva_Hierarchy_Skin const&, float fWeight, bool, bool bSpherical,
                       Tolva_AnimationController_Group* pxParent) override
    {
        if (pxParent && pxParent->GetTweenStore())
            pxParent->GetTweenStore()->BlendVelocity(m_afVelocity, m_bDelta, fWeight, bSpherical);
    }
    // Keeps the payload pointer without reading or owning it, so a test may compare it later but
    // must not follow it once the sender's object is gone.
    bool HandleMessage(unsigned int uType, void* pvPayload) override
    {
        m_axMessages.push_back(uType);
        m_apvPayloads.push_back(pvPayload);
        return m_bAnswer;
    }
    // Adds the steps up, so m_fTime shows the total time the tree has passed down.
    void UpdateTimers(float fTime) override { m_fTime += fTime; }
    bool AreAllBonesUsingDeltas() const override { return m_bDelta; }
    bool IsUsingSubsetOfBones() const override { return m_bSubset; }
    bool IsFinished() const override { return false; }
    bool IsReadyForDestruction() const override { return m_bReady; }
    float GetTimeUntilFinished() const override { return m_fUntilFinished; }
    // Yields no copy, so this leaf cannot stand in where a duplicated tree needs its children.
    Tolva_AnimationController* Duplicate(Tolva_Animation*) const override { return nullptr; }
    // Writes nothing, leaving the caller's bone mask as it was.
    void GetAffectedBones(unsigned int*) const override {}
    float GetWeightScale() const override { return m_fWeightScale; }

    Tolva_Hierarchy_TweenStore_BoneData m_xSample;
    // Set once in the constructor, it both steers the blending and answers AreAllBonesUsingDeltas,
    // so the two agree.
    bool m_bDelta;
    float m_afVelocity[3] = {0.0f, 0.0f, 0.0f};
    uint64_t m_uFrameFlags = 0;
    // Returned for every message whatever its type; set it to false to act as a leaf that
    // declines.
    bool m_bAnswer = true;
    bool m_bSubset = false;
    bool m_bReady = false;
    float m_fUntilFinished = 0.0f;
    float m_fWeightScale = 1.0f;
    float m_fTime = 0.0f;
    std::vector<Call> m_axCalls;
    std::vector<unsigned int> m_axMessages;
    std::vector<void*> m_apvPayloads;
};
