#pragma once
// Ragdoll attachments: ragdoll physics joined to the attachment tree.
//
// Tolva_AnimationAttachment_AnimationRagdoll carries an animated instance
// that a ragdoll of its own can drive. A one-body constraint pins the
// ragdoll to the marker (turned by a relative rotation, with up to three
// angle limits from a constraint blueprint). Simulated in the carried
// animation's space, the ragdoll is fed the carrier's acceleration as
// impulses so that dangling parts swing, and it sleeps while the carrier is
// far away or out of view.
//
//   auto* pxTail = new Tolva_AnimationAttachment_AnimationRagdoll(pxTailAnimation, true);
//   pxTail->SetRagdollDescriptionHash(uDescriptionHash);
//   pxTail->InitialiseFromBlueprint(uConstraintBlueprintHash);
//   pxTail->LinkAttachment(pxActor, "tail", true);
//   pxTail->SetEnable(true);
//
// Tolva_AnimationAttachment_Ragdoll pins an existing ragdoll (by handle) to a
// marker: the body nearest one of the ragdoll's own markers is held, and the
// anchor follows the parent's marker. It is never copied: a copied list ends
// before it.
//
// Threads: both are updated from the parent's timer update on an animation
// worker; creation and destruction (SetEnable, SetSkin, the parent's
// deletion) come from the owner.
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll.h"

class Tolva_Physics_Ragdoll;

class Tolva_AnimationAttachment_AnimationRagdoll : public Tolva_AnimationAttachment_Animation
{
public:
    static constexpr unsigned int kuClassHash = 0x83361524u;
    // Ragdoll flags.
    static constexpr uint16_t kusLinked = 0x0001;
    static constexpr uint16_t kusEnabled = 0x0002;
    static constexpr uint16_t kusLocalSpace = 0x0004;
    static constexpr uint16_t kusLimit0 = 0x0008;
    static constexpr uint16_t kusLimit1 = 0x0010;
    static constexpr uint16_t kusLimit2 = 0x0020;
    static constexpr uint16_t kusExtraSwitch = 0x0040;
    static constexpr uint16_t kusTeleported = 0x0080;
    static constexpr uint16_t kusTeleportedLastFrame = 0x0100;
    // Culling: never before this age; beyond this projected distance.
    static constexpr float kfCullAge = 0.6f;
    // Inertia: the filter keeps 0.8 of the old value per 1/60 s; accelerations
    // are clamped to this length first.
    static constexpr float kfMaxAcceleration = 20.0f;
    // Blueprint parameter hashes (angles in degrees).
    static constexpr unsigned int kuParamRotationX = 0xABC4A205u;
    static constexpr unsigned int kuParamRotationY = 0xABC4A206u;
    static constexpr unsigned int kuParamRotationZ = 0xABC4A207u;
    static constexpr unsigned int kuParamLimit0 = 0xEA9AB49Bu;
    static constexpr unsigned int kuParamLimit1 = 0xEA9AB49Cu;
    static constexpr unsigned int kuParamLimit2 = 0x36964A06u;
    static constexpr unsigned int kuParamExtraSwitch = 0x10C45CF2u;

    Tolva_AnimationAttachment_AnimationRagdoll(Tolva_Animation* pxAnimation, bool bDeleteWithParent);
    // The carried animation's copy; the ragdoll part starts afresh.
    explicit Tolva_AnimationAttachment_AnimationRagdoll(Tolva_AnimationAttachment_AnimationRagdoll const* pxSource);
    ~Tolva_AnimationAttachment_AnimationRagdoll() override;

    bool LinkAttachment(Tolva_Animation* pxParent, unsigned int uMarkerHash, bool bDeleteOnUnlink) override;
    using Tolva_AnimationAttachment_Animation::LinkAttachment;
    void UnlinkAttachment() override;
    using Tolva_AnimationAttachment_Animation::UnlinkAttachment;
    void OnParentTeleport() override;
    Tolva_AnimationAttachment* Clone(Tolva_Animation* pxNewParent) override;
    void Update(float fTime, bool bForce) override;
    unsigned int GetClassHash() const override { return kuClassHash; }
    void OnParentDeletion() override;
    void SetSkin(unsigned int uSkinHash) override;

    // Rotation, limits and the extra switch from the constraint blueprint.
    void InitialiseFromBlueprint(unsigned int uConstraintBlueprintHash);
    // Normalised (a zero quaternion is kept as it is).
    void SetRelativeConstraintOrientation(Tolva_Quat const& rxRotation);
    void SetEnable(bool bEnable);
    void SetConstraintProperties();
    void CreateRagdoll();
    void DestroyRagdoll();
    void CreateConstraint();
    void DestroyConstraint();
    void CalculateAcceleration();

    void SetRagdollDescriptionHash(unsigned int uHash) { m_uDescriptionHash = uHash; }
    unsigned int GetRagdollDescriptionHash() const { return m_uDescriptionHash; }
    Tolva_Physics_Ragdoll* GetRagdoll() const;
    Tolva_Physics_Ragdoll::ConstraintNode* GetPhysicsConstraint() const { return m_pxConstraint; }
    int GetRagdollHandle() const { return m_iRagdollHandle; }
    uint16_t GetRagdollFlags() const { return m_usRagdollFlags; }
    Tolva_Quat const& GetRelativeConstraintOrientation() const { return m_xRelativeRotation; }
    float GetAngleLimit(int i) const { return m_afAngleLimits[i]; }
    float GetAge() const { return m_fAge; }
    Tolva_Vector_3 const& GetLastWorldPosition() const { return m_xLastWorldPosition; }
    Tolva_Vector_3 const& GetSmoothedVelocity() const { return m_xSmoothedVelocity; }
    Tolva_Vector_3 const& GetSmoothedAcceleration() const { return m_xSmoothedAcceleration; }
    // Whether the ragdoll counts as culled now (never before 0.6 s of age).
    bool IsCulled() const;

private:
    static float s_fDistanceThreshold; // "dvs_fRagdollAttachmentDistanceThreshold"
    void ReactivateRootController();
    void SetRagdollFlag(uint16_t usFlag, bool bSet)
    {
        m_usRagdollFlags = static_cast<uint16_t>(bSet ? (m_usRagdollFlags | usFlag) : (m_usRagdollFlags & ~usFlag));
    }

    Tolva_Physics_Ragdoll::ConstraintNode* m_pxConstraint = nullptr;
    Tolva_Quat m_xRelativeRotation{0.0f, 0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 m_xLastWorldPosition{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xSmoothedVelocity{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xSmoothedAcceleration{0.0f, 0.0f, 0.0f};
    int m_iRagdollHandle = -1;
    unsigned int m_uDescriptionHash = 0;
    float m_afAngleLimits[3] = {Tolva_Physics_Constraint::fFREE_LIMIT, Tolva_Physics_Constraint::fFREE_LIMIT,
                                Tolva_Physics_Constraint::fFREE_LIMIT};
    float m_fAge = 0.0f;
    uint16_t m_usRagdollFlags = kusLocalSpace;
};

class Tolva_AnimationAttachment_Ragdoll : public Tolva_AnimationAttachment
{
public:
    static constexpr unsigned int kuClassHash = 0x48FF2FFEu;

    Tolva_AnimationAttachment_Ragdoll(int iRagdollHandle, unsigned int uRagdollMarkerHash, bool bRenderRagdollAnimation);
    ~Tolva_AnimationAttachment_Ragdoll() override;

    bool LinkAttachment(Tolva_Animation* pxParent, unsigned int uMarkerHash, bool bDeleteOnUnlink) override;
    using Tolva_AnimationAttachment::LinkAttachment;
    void UnlinkAttachment() override;
    using Tolva_AnimationAttachment::UnlinkAttachment;
    // Never copied: null ends a copied list here.
    Tolva_AnimationAttachment* Clone(Tolva_Animation*) override { return nullptr; }
    void Update(float fTime, bool bForce) override;
    bool UpdateCachedPosition(Tolva_Animation_ModelSpaceTransforms const& rxTransforms,
                              Tolva_Hierarchy_Skin const* pxSkin) const override;
    unsigned int GetClassHash() const override { return kuClassHash; }
    void Render(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, unsigned int uFlags) override;
    using Tolva_AnimationAttachment::Render;
    void RenderWithCallback(Tolva_AnimationAttachment_RenderCB& rxCallback, bool bShadowPass,
                            unsigned int uFlags) const override;
    using Tolva_AnimationAttachment::RenderWithCallback;

    void CreateConstraint();
    void DestroyConstraint();
    Tolva_Physics_Ragdoll* GetRagdoll() const;
    Tolva_Physics_Ragdoll::ConstraintNode* GetPhysicsConstraint() const { return m_pxConstraint; }
    int GetBodyIndex() const { return m_iBodyIndex; }

private:
    Tolva_Vector_3 m_xLastWorldPosition{0.0f, 0.0f, 0.0f};
    Tolva_Physics_Ragdoll::ConstraintNode* m_pxConstraint = nullptr;
    int m_iRagdollHandle = -1;
    int m_iBodyIndex = 0;
    unsigned int m_uRagdollMarkerHash = 0;
    bool m_bRenderRagdollAnimation = false;
};
