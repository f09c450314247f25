#pragma once
// The three kinds of inverse-kinematics chain:
//   Tolva_Animation_IK_Chain_LOS          a limb end onto the surface below it
//                                         (feet on slopes and steps), found by a
//                                         line-of-sight probe; the end tilts to
//                                         the surface.
//   Tolva_Animation_IK_Chain_MarkerPoint  a limb end onto a marker point of an
//                                         animation (a hand onto a grip),
//                                         optionally taking its orientation.
//   Tolva_Animation_IK_Chain_Tail         no target: the bones swing under
//                                         gravity with velocity and damping and
//                                         spring back towards the animated pose.
//
// Threads: as Tolva_Animation_IK_Chain.
#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_Chain.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

#include <vector>

class Tolva_Animation_IK_Chain_LOS : public Tolva_Animation_IK_Chain
{
public:
    // A replacement for the entity half of the probe.
    class CustomTester
    {
    public:
        virtual ~CustomTester() = default;
        // Answers whether it hit (and then fills the answer).
        virtual bool Test(Tolva_LOS_InputData const& rxQuery, Tolva_LOS_OutputData& rxAnswer) = 0;
    };

    Tolva_Animation_IK_Chain_LOS(unsigned int uLinkCount, Tolva_AVector3 const& rxProbeDirection);
    Tolva_Animation_IK_Chain_LOS(int const* piBones, int const* piSecondaryBones, unsigned int uCount,
                                 Tolva_AVector3 const& rxProbeDirection);
    ~Tolva_Animation_IK_Chain_LOS() override;

    bool ShouldUpdateTargetForMove(Tolva_AVector3 const& rxOffset) const override;
    bool CalculateTarget() override;
    // Environment first, then (with the test-entities option) entities; an
    // entity hit clears the environment mark. Answers whether anything was hit.
    bool DoLOSTest(Tolva_LOS_InputData const& rxQuery, Tolva_LOS_OutputData& rxAnswer);

    void SetAnimationFlagMask(unsigned long long uMask) { m_uAnimationFlagMask = uMask; }
    unsigned long long GetAnimationFlagMask() const { return m_uAnimationFlagMask; }
    Tolva_AVector3 const& GetProbeDirection() const { return m_xProbeDirection; }
    // Takes ownership.
    void SetCustomTester(CustomTester* pxTester);

    std::vector<unsigned short> m_xIgnoreClasses;
    std::vector<unsigned int> m_xIgnoreGuids;
    bool m_bTestEntities = false;
    bool m_bProbeInCharacterFrame = true;
    bool m_bAcceptSteepAsLevel = true;
    float m_fMinSurfaceCosine = -1.0f;
    float m_fMaxTargetDistance = 1e30f;

private:
    Tolva_AVector3 m_xProbeDirection;
    Tolva_AVector3 m_xLastRayStart{1e15f, 1e15f, 1e15f};
    Tolva_AVector3 m_xLastBasePosition;
    Tolva_LOS_InputData m_xQuery;
    Tolva_LOS_OutputData m_xResult;
    bool m_bEnvironmentHit = false;
    bool m_bEntityHit = false;
    bool m_bHasRay = false;
    uint32_t m_uCalculationFrame = 0;
    unsigned long long m_uAnimationFlagMask = 0;
    float m_fLastHitDistance = 0.0f;
    CustomTester* m_pxCustomTester = nullptr;
};

class Tolva_Animation_IK_Chain_MarkerPoint : public Tolva_Animation_IK_Chain
{
public:
    Tolva_Animation_IK_Chain_MarkerPoint(unsigned int uLinkCount, unsigned int uMarkerHash,
                                         Tolva_Animation const* pxAnimation, bool bUseMarkerOrientation);
    Tolva_Animation_IK_Chain_MarkerPoint(int const* piBones, int const* piSecondaryBones, unsigned int uCount,
                                         unsigned int uMarkerHash, Tolva_Animation const* pxAnimation,
                                         bool bUseMarkerOrientation);

    bool CalculateTarget() override;
    void SetMatrixOffset(Tolva_Matrix_3x3 const& rxOffset);
    unsigned int GetMarkerHash() const { return m_uMarkerHash; }
    // The animation whose marker the limb reaches for (its attachment is
    // looked up afresh).
    void SetAnimation(Tolva_Animation const* pxAnimation);
    Tolva_Animation const* GetAnimation() const { return m_pxAnimation; }
    bool GetUseMarkerOrientation() const { return m_bUseMarkerOrientation; }

private:
    unsigned int m_uMarkerHash;
    Tolva_Animation const* m_pxAnimation;
    bool m_bUseMarkerOrientation;
    int m_iMarkerRootAttachment = -1;
    bool m_bHasOrientationOffset = false;
    bool m_bAttachmentLookedUp = false;
    Tolva_Matrix_3x3 m_xOrientationOffset;
};

class Tolva_Animation_IK_Chain_Tail : public Tolva_Animation_IK_Chain
{
public:
    Tolva_Animation_IK_Chain_Tail(int const* piBones, int const* piSecondaryBones, unsigned int uCount);

    void SetAxesFromRestPose(Tolva_Hierarchy_Bone_RestFrame const*, unsigned int) override {}
    bool CalculateTarget() override { return true; }
    bool SolveLoopFunction() override;
    bool SolveEndFunction() override;
    bool SolveChain() override { return false; }

    float m_fStiffness = 0.5f;
    float m_fDamping = 0.65f;
    float m_fGravity = 0.01f;
    float m_fReturnStrength = 0.2f;
    float m_fParentFollow = 0.5f;
};
