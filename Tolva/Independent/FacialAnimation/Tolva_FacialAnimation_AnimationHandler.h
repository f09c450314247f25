#pragma once
// Facial animation of one character: the face animations now playing on it
// (Tolva_FacialAnimation_FaceAnimationInstance), their timers and fades, the
// per-frame mixing of their curves into channel weights and eye parameters,
// and the bone-data modifier that applies those to the character's tween
// store (Tolva_FacialAnimation_BoneDataModifier).
//
//   auto* pxHandler = new Tolva_FacialAnimation_AnimationHandler(uFaceHash, "face", 0, 0);
//   Tolva_FacialAnimation_System::AddAnimationHandler(uGuid, pxHandler);
//   pxHandler->SetTolvaAnimation(pxAnimation);
//   pxHandler->SetActive(true);
//   pxHandler->PlayFaceAnimation(uSmileHash, true, 1.0f);
//   ... each frame: UpdateTimers(dt) and, from the bone update, UpdateBones()
//
// A channel's weight is the largest positive value any animation gives it
// plus the most negative one, so +0.6 from one and -0.4 from another make
// +0.2. Dialogue-attenuated channels (the mouth) of ambient animations are
// scaled by the dialogue fade, which falls to 0 within 0.2 s of a dialogue
// line starting and returns over 0.3 s after it. An instance that follows a
// body clip's controller fades in over 0.2 s and out over 0.3 s once the
// controller goes.
//
// Threads: created, played and stopped on the main thread; UpdateBones and
// the modifier run in the instance's worker update and touch only that
// instance and this handler.
#include "Tolva/Independent/Animation/Tolva_Animation_BoneDataModifier.h"
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_Face.h"

#include <vector>

class Tolva_Animation;
class Tolva_AnimationController_Animation;
class Tolva_Cutscene_Actor;
class Tolva_FacialAnimation_AnimationHandler;

class Tolva_FacialAnimation_FaceAnimationInstance
{
public:
    Tolva_FacialAnimation_AnimationHandler* m_pxHandler = nullptr;
    Tolva_FacialAnimation_FaceAnimation const* m_pxFaceAnimation = nullptr;
    unsigned int m_uFaceAnimationHash = 0;
    float m_fTime = 0.0f; // seconds
    unsigned int m_uDialogueLine = 0; // non-zero: driven by that dialogue line
    bool m_bLooping = false;
    bool m_bControllerDriven = false;
    float m_fScale = 1.0f;
    float m_fFade = 1.0f;
    Tolva_AnimationController_Animation* m_pxController = nullptr;

    // Not looping, not following a controller, and the time has reached the
    // duration.
    bool HasFinished() const;
    // The controller is going: forget it and fade out.
    void UnlinkAndTweenOut() { m_pxController = nullptr; }
    // One frame; false once the instance has ended.
    bool UpdateTimer(float fTimeStep, float fFadeStep);
};

class Tolva_FacialAnimation_BoneDataModifier : public Tolva_Animation_BoneDataModifier
{
public:
    static constexpr unsigned int kuListValue = 0x10000;

    Tolva_FacialAnimation_BoneDataModifier(Tolva_FacialAnimation_AnimationHandler* pxHandler, Tolva_Animation* pxAnimation,
                                           unsigned int uFaceHash);

    void UpdateBoneData(int iFirst, int iLast) override;
    // The face-to-skin table is made again for the new skin.
    void HandleSkinChange(Tolva_Hierarchy_Skin const*) override { m_bTableBuilt = false; }

    // The same on a given skin and tween store (what UpdateBoneData does with
    // the instance's first skin and root store).
    void ModifyBones(Tolva_Hierarchy_Skin const& rxSkin, class Tolva_Hierarchy_Tween& rxTween, int iFirst, int iLast);

    void SetAnimatedParameters(float fEyeWeight, float fEyeYaw, float fEyePitch, float fConvergence, float fBlink, float fLidShape,
                               float fLidBias);
    void SetActive(bool bActive) { m_bActive = bActive; }
    bool IsActive() const { return m_bActive; }
    Tolva_FacialAnimation_Face const* GetFace() const { return m_pxFace; }
    // Per face bone, the skin bone of the same name (-1: none).
    std::vector<int> const& GetFaceToSkinTable() const { return m_aiFaceToSkin; }

private:
    bool BuildTable(Tolva_Hierarchy_Skin const& rxSkin);

    Tolva_FacialAnimation_AnimationHandler* m_pxHandler;
    Tolva_FacialAnimation_Face const* m_pxFace;
    unsigned int m_uFaceHash;
    std::vector<int> m_aiFaceToSkin;
    bool m_bTableBuilt = false;
    float m_afHeadRestRotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float m_fEyeWeight = 1.0f;
    float m_fEyeYaw = 0.0f;
    float m_fEyePitch = 0.0f;
    float m_fConvergence = 0.0f;
    float m_fBlink = 0.0f;
    float m_fLidShape = 1.0f;
    float m_fLidBias = 0.0f;
    bool m_bActive = false;
};

class Tolva_FacialAnimation_AnimationHandler
{
public:
    // The name and the two values are not used.
    Tolva_FacialAnimation_AnimationHandler(unsigned int uFaceHash, char const* szName, unsigned int uValueA, unsigned int uValueB);
    // Destroys the group and every instance, and unbinds.
    virtual ~Tolva_FacialAnimation_AnimationHandler();
    Tolva_FacialAnimation_AnimationHandler(Tolva_FacialAnimation_AnimationHandler const&) = delete;
    Tolva_FacialAnimation_AnimationHandler& operator=(Tolva_FacialAnimation_AnimationHandler const&) = delete;

    virtual void UpdateTimers(float fTimeStep) { UpdateTimers(fTimeStep, fTimeStep); }
    void UpdateTimers(float fTimeStep, float fFadeStep);
    // Zeroes the weights and resets the eye parameters.
    virtual void OnActivation() { ZeroWeights(); }
    virtual void OnDeactivation() {}

    void SetTolvaAnimation(Tolva_Animation* pxAnimation);
    Tolva_Animation* GetTolvaAnimation() const { return m_pxAnimation; }
    void SetActive(bool bActive);
    bool IsActive() const { return m_bActive; }
    void SetExternalEyeData(float fYaw, float fPitch, float fConvergence, float fBlink, float fLidShape, float fLidBias);
    float const* GetExternalEyeData() const { return m_afExternalEyeData; }   // yaw, pitch, convergence, blink, lid shape, lid bias
    void SetLODRangeSquared(float fRangeSquared) { m_fLODRangeSquared = fRangeSquared; }

    // False for hash 0, an unknown animation, or one already playing not
    // driven by a controller.
    bool PlayFaceAnimation(unsigned int uHash, bool bLooping, float fScale);
    // The same for a dialogue line and the face animation it names; the
    // instance records the line.
    bool PlayFaceAnimationForDialogueLine(unsigned int uLineID, unsigned int uFaceAnimationHash);
    // Always a new instance following the controller (linked both ways),
    // faded in from 0; false for hash 0 or an unknown animation.
    bool PlayFaceAnimation(unsigned int uHash, Tolva_AnimationController_Animation* pxController);
    bool StopFaceAnimation(unsigned int uHash);
    void StopAllFaceAnimations();
    void DeleteAnimInstance(Tolva_FacialAnimation_FaceAnimationInstance* pxInstance);
    bool HasAnimationFinished(unsigned int uHash) const;

    void UpdateBones();
    void CreateAnimationGroup();
    void DestroyAnimationGroup();
    void ZeroWeights();
    bool IsInLODRange() const;

    unsigned int GetFaceHash() const { return m_uFaceHash; }
    Tolva_FacialAnimation_BoneDataModifier* GetModifier() const { return m_pxModifier; }
    std::vector<float> const& GetWeights() const { return m_afWeights; }
    float const* GetEyeParameters() const { return m_bHasEyeParameters ? m_afEyeParameters : nullptr; }
    float GetDialogueFade() const { return m_fDialogueFade; }
    unsigned int GetNumInstances() const { return static_cast<unsigned int>(m_apxInstances.size()); }
    Tolva_FacialAnimation_FaceAnimationInstance* GetInstance(unsigned int u) const { return m_apxInstances[u]; }

    static constexpr float kafEyeResetValues[EYE_NUM_PARAMETERS] = {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f};

private:
    // A new instance of the known face animation of the hash (not 0); null
    // otherwise.
    Tolva_FacialAnimation_FaceAnimationInstance* AddInstance(unsigned int uHash);
    void RemoveInstanceAt(unsigned int uIndex);

    Tolva_Animation* m_pxAnimation = nullptr;
    unsigned int m_uFaceHash;
    Tolva_FacialAnimation_BoneDataModifier* m_pxModifier = nullptr;
    std::vector<float> m_afWeights; // positive maxima while mixing, the weights after
    std::vector<float> m_afMinima;
    float m_afEyeParameters[EYE_NUM_PARAMETERS] = {};
    bool m_bHasEyeParameters = false;
    bool m_bActive = false;
    float m_fDialogueFade = 1.0f;
    float m_afExternalEyeData[6] = {}; // yaw, pitch, convergence, blink, lid shape, lid bias
    float m_fLODRangeSquared = 1e30f;
    std::vector<Tolva_FacialAnimation_FaceAnimationInstance*> m_apxInstances;
};

// A cutscene actor's face: its timers follow the actor's cutscene clock.
class Tolva_FacialAnimation_AnimationHandler_Cutscene : public Tolva_FacialAnimation_AnimationHandler
{
public:
    // The actor's current cutscene time (the cutscene player installs it;
    // null: the clock stands at 0).
    static float (*s_pfnGetActorTime)(Tolva_Cutscene_Actor const* pxActor);

    Tolva_FacialAnimation_AnimationHandler_Cutscene(unsigned int uFaceHash, Tolva_Cutscene_Actor const* pxActor);

    // Stops the current face animation; plays the new one (hash 0: none) and
    // on success remembers it with its start time.
    void Cutscene_PlayFacialAnimation(unsigned int uHash, float fStartTime, bool bLooping, float fScale);
    // The step is how far the actor's clock moved past the start time since
    // the last update (0 before the start); the given step is not used.
    void UpdateTimers(float fTimeStep) override;

    unsigned int GetCurrentFaceAnimationHash() const { return m_uCurrentHash; }

private:
    Tolva_Cutscene_Actor const* m_pxActor;
    float m_fLastActorTime = 0.0f;
    float m_fStartTime = 0.0f;
    unsigned int m_uCurrentHash = 0;
};

// A game entity's face; the game supplies its external eye data.
class Tolva_FacialAnimation_AnimationHandler_PhysicalObject : public Tolva_FacialAnimation_AnimationHandler
{
public:
    Tolva_FacialAnimation_AnimationHandler_PhysicalObject(unsigned int uFaceHash, unsigned int uOwnerGuid)
        : Tolva_FacialAnimation_AnimationHandler(uFaceHash, nullptr, 0, 0), m_uOwnerGuid(uOwnerGuid)
    {
    }
    unsigned int GetOwnerGuid() const { return m_uOwnerGuid; }

private:
    unsigned int m_uOwnerGuid;
};
