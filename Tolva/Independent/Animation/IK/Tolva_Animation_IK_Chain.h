#pragma once
// Tolva_Animation_IK_Chain: one limb that inverse kinematics bends after the
// animation has been sampled, a list of Tolva_Animation_IK_Link (one per
// bone, from the limb's first bone to its end). Each frame the chain reads
// its bones' world transforms from the tween store, asks its kind for a
// target (CalculateTarget), bends towards it with a closed-form two-bone
// solution and a few constraint passes, smooths the result over time and
// blends the bone rotations back into the tween store.
//
//   Tolva_Animation_IK_Chain_LOS xLeg(aiBones, nullptr, 3, Tolva_AVector3(0, 1, 0));
//   xSolver.AddChain(xLeg, Tolva_GetHashID("left_leg"));   // the solver runs it
//
// World axes: y points down, forward is +z, right is +x. A coordinate of
// 1e30 marks a position as unset (x of 1e20 or more counts as unset).
//
// Blend: a chain is switched off by any of its disable reasons (1: no target
// or no pose this frame, 4: its owner); its current blend then falls to 0 at
// 10 a second of game time and rises back to the target blend when the
// reasons clear. Far from the camera the distance fade takes it out too
// (fade start to fade end, scaled by the camera's zoom).
//
// Threads: a chain is touched only by its solver inside the owning
// animation's bone-data update; it reads the camera and the static
// environment, which nothing writes during that update.
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Physics/Tolva_Physics_EnvironmentCache.h"

#include <cstdint>

class Tolva_Animation;
class Tolva_Hierarchy_Tween;
struct Tolva_Hierarchy_RestPose;

// The rest frames a chain takes its bone axes from: the skin's rest pose
// (per bone the translation and rotation relative to its parent).
using Tolva_Hierarchy_Bone_RestFrame = Tolva_Hierarchy_RestPose;

constexpr float kfTolva_IK_Unset = 1e30f;

class Tolva_Animation_IK_Link
{
public:
    Tolva_AVector3 m_xPosition{kfTolva_IK_Unset, kfTolva_IK_Unset, kfTolva_IK_Unset};
    Tolva_AVector3 m_xAnimatedPosition;
    Tolva_AVector3 m_xPreviousPosition{kfTolva_IK_Unset, kfTolva_IK_Unset, kfTolva_IK_Unset};
    Tolva_AVector3 m_xPreviousAnimatedPosition{kfTolva_IK_Unset, kfTolva_IK_Unset, kfTolva_IK_Unset};
    Tolva_AVector3 m_xVelocity;
    Tolva_AVector3 m_xBendAxis{0.0f, 1.0f, 0.0f};
    Tolva_AVector3 m_xForwardAxis{1.0f, 0.0f, 0.0f};
    Tolva_Quat m_xRotation;
    Tolva_Quat m_xAnimatedRotation;
    Tolva_Quat m_xPreviousRotation;
    Tolva_Quat m_xPreviousAnimatedRotation;
    int m_iBoneIndex = -1;
    int m_iSecondaryBoneIndex = -1;
    float m_fLength = 0.0f;
    float m_afMinAngles[3] = {-kfTolva_IK_Unset, -kfTolva_IK_Unset, -kfTolva_IK_Unset}; // pitch, yaw, roll
    float m_afMaxAngles[3] = {kfTolva_IK_Unset, kfTolva_IK_Unset, kfTolva_IK_Unset};
    Tolva_Animation_IK_Link* m_pxParent = nullptr;
    Tolva_Animation_IK_Link* m_pxChild = nullptr;

    static bool IsSet(Tolva_AVector3 const& rxPosition) { return rxPosition.x < 1e20f; }

    // With bRotateParent the parent link turns to point at the position and
    // this link follows through the turn.
    void SetPosition(Tolva_AVector3 const& rxPosition, bool bRotateParent);
    void SetQuat(Tolva_Quat const& rxRotation, bool bPropagate);
    // rotation := delta x rotation; with bPropagate every link below turns
    // rigidly about this link's position.
    void IncQuat(Tolva_Quat const& rxDelta, bool bPropagate);
    // Clamps the rotation's pitch, yaw and roll into the limits; false when
    // nothing had to be clamped.
    bool SatisfyAngularConstraints();
};

class Tolva_Animation_IK_Chain
{
public:
    enum Flags : unsigned short
    {
        DISABLE_NO_TARGET = 1,   // no target or no pose this frame
        DISABLE_BY_OWNER = 4,
        DISABLE_MASK = 0x00FF,
        ROOT_MOVEMENT = 0x100,
        CONSTRAINTS = 0x200,
        COLLISION = 0x400,
        TARGET_FOUND = 0x800,
        NO_POSITION_SMOOTHING = 0x1000,
        NO_ROTATION_SMOOTHING = 0x2000,
        FROM_TEMPLATE = 0x4000,
    };

    explicit Tolva_Animation_IK_Chain(unsigned int uLinkCount);
    // One link per bone index; a secondary array, when given, runs beside it.
    Tolva_Animation_IK_Chain(int const* piBones, int const* piSecondaryBones, unsigned int uCount);
    virtual ~Tolva_Animation_IK_Chain();
    Tolva_Animation_IK_Chain(Tolva_Animation_IK_Chain const&) = delete;
    Tolva_Animation_IK_Chain& operator=(Tolva_Animation_IK_Chain const&) = delete;

    virtual bool GetBoneDataFromAnim(Tolva_Animation const& rxAnimation, Tolva_Hierarchy_Tween const& rxTween);
    virtual bool PushBoneDataToAnim(Tolva_Animation const& rxAnimation, Tolva_Hierarchy_Tween& rxTween, float fWeight);
    virtual bool ShouldUpdateTargetForMove(Tolva_AVector3 const& rxOffset) const;
    // Nothing for a null table; rest frames are indexed by bone.
    virtual void SetAxesFromRestPose(Tolva_Hierarchy_Bone_RestFrame const* pxRestFrames, unsigned int uNumRestFrames);
    virtual bool CalculateTarget() = 0;
    virtual bool SolveInitFunction();
    virtual bool SolveLoopFunction() { return false; }
    virtual bool SolveEndFunction();
    virtual bool CollideNodes();
    virtual bool SolveChain();

    // Bone indices to existing links in order (links are made when there are none).
    void SetBonesArrays(int const* piBones, int const* piSecondaryBones, unsigned int uCount);
    void Shutdown();

    void Enable(bool bImmediately, unsigned char ucReasons);
    void Disable(bool bImmediately, unsigned char ucReasons);
    void SetTargetLerp(float fValue, bool bImmediately);
    bool IsActive();
    void UpdateLerpTimer();
    bool GetTarget(Tolva_AVector3* pxPosition, Tolva_Quat* pxRotation, bool bForce);
    bool Solve();
    void MoveEverything(Tolva_AVector3 const& rxOffset, Tolva_Quat const& rxRotation, Tolva_AVector3 const& rxPivot);
    void AddChildChain(Tolva_Animation_IK_Chain& rxChild);
    void RemoveChildChain(Tolva_Animation_IK_Chain& rxChild);
    bool SolveChildChains();
    bool SatisfyLinearConstraints();
    bool SatisfyAngularConstraints();

    Tolva_AVector3 GetBasePosition() const;
    Tolva_AVector3 GetEndPosition() const;
    int GetFirstLinkBoneID() const { return m_pxFirstLink ? m_pxFirstLink->m_iBoneIndex : -1; }

    unsigned short GetFlags() const { return m_usFlags; }
    void SetFlag(unsigned short usFlag, bool bOn) { m_usFlags = static_cast<unsigned short>(bOn ? (m_usFlags | usFlag) : (m_usFlags & ~usFlag)); }
    unsigned int GetLinkCount() const { return m_uLinkCount; }
    Tolva_Animation_IK_Link* GetFirstLink() const { return m_pxFirstLink; }
    Tolva_Animation_IK_Link* GetLastLink() const { return m_pxLastLink; }
    Tolva_Animation_IK_Chain* GetNextChain() const { return m_pxNextChain; }
    void SetNextChain(Tolva_Animation_IK_Chain* pxNext) { m_pxNextChain = pxNext; }
    float GetCurrentBlend() const { return m_fCurrentBlend; }
    float GetTargetBlend() const { return m_fTargetBlend; }
    float GetDistanceFade() const { return m_fDistanceFade; }
    float GetTotalLength() const { return m_fTotalLength; }
    float GetEndHeight() const { return m_fEndHeight; }
    Tolva_AVector3 const& GetTargetPosition() const { return m_xTargetPosition; }
    Tolva_Quat const& GetTargetRotation() const { return m_xTargetRotation; }
    Tolva_AVector3 const& GetPoleVector() const { return m_xPoleVector; }
    void SetPoleVector(Tolva_AVector3 const& rxPole) { m_xPoleVector = rxPole; }
    void SetEndHeightLimits(float fMin, float fMax) { m_fMinEndHeight = fMin; m_fMaxEndHeight = fMax; }

    // Tuning (the template's values).
    float m_fFadeStart = 15.0f;
    float m_fFadeEnd = 30.0f;
    float m_fReferenceFOV = 0.81507f; // 46.7 degrees, vertical
    float m_fReachMargin = 0.05f;
    float m_fMaxTargetOffset = 0.5f;
    float m_fMaxSpeed = 2.0f;
    float m_fMaxAngularSpeed = 3.14159265f;
    float m_fCollisionRadius = 0.05f;

protected:
    friend class Tolva_Animation_IK_Solver;

    void MakeLinks(unsigned int uCount);
    void FreeLinks();
    void ResetSettings();
    // The turn, applied to this chain's links and those of its children.
    void MoveLinks(Tolva_AVector3 const& rxOffset, Tolva_Quat const& rxRotation, Tolva_AVector3 const& rxPivot);

    Tolva_Physics_EnvironmentCache m_xCache;
    Tolva_AVector3 m_xPoleVector;
    Tolva_AVector3 m_xTargetPosition{kfTolva_IK_Unset, kfTolva_IK_Unset, kfTolva_IK_Unset};
    Tolva_Quat m_xTargetRotation;
    Tolva_AVector3 m_xBasePosition;
    Tolva_Quat m_xCharacterRotation;
    Tolva_Quat m_xCharacterRotationConjugate;
    Tolva_Quat m_xParentRotation;
    float m_fTotalLength = 0.0f;
    int m_iTargetFrame = -1;
    unsigned int m_uLinkCount = 0;
    unsigned long long m_uAnimationFlags = 0;
    unsigned short m_usFlags = 0;
    float m_fCurrentBlend = 1.0f;
    float m_fTargetBlend = 1.0f;
    float m_fDistanceFade = 1.0f;
    float m_fEndHeight = 0.0f;
    float m_fMinEndHeight = -kfTolva_IK_Unset;
    float m_fMaxEndHeight = kfTolva_IK_Unset;
    uint32_t m_uLerpFrame = 0xFFFFFFFFu;
    Tolva_Animation_IK_Link* m_pxFirstLink = nullptr;
    Tolva_Animation_IK_Link* m_pxLastLink = nullptr;
    Tolva_Animation_IK_Chain* m_pxNextChain = nullptr;
    Tolva_Animation_IK_Chain* m_pxFirstChild = nullptr;
    Tolva_Animation_IK_Chain* m_pxNextSibling = nullptr; // in the parent's child list
};
