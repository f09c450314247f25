#pragma once
// Container attachments: a client container instance (a data-defined
// composite prop) riding on an animated instance, at a marker
// (Tolva_AnimationAttachment_ClientContainerInstance) or at an offset from a
// bone or a fixed world placement (..._BoneRelativeClientContainerInstance).
// Both share Tolva_AnimationAttachment_ContainerData, which owns the
// instance tree and keeps it in step with the attachment: created,
// destroyed, shown, hidden, enabled, disabled. A container's own attachment
// part hangs its child tree on a marker of one of its meshes through
// Tolva_AnimationAttachment_ContainerInstance_Internal (the mesh makes it).
//
//   Tolva_Container_InputState xOn;
//   xOn.SetHash(0, uStateHash);
//   auto* pxLamp = new Tolva_AnimationAttachment_ClientContainerInstance(uLampHash, xOn, uOwnerGuid);
//   pxLamp->LinkAttachment(pxActor, "hand", true);
//
// Threads: the parent's bone update (an animation worker) only records
// where the tree should go. The tree moves bodies, effects and lights that
// belong to the main thread, so the recorded place is applied there: by the
// attachment's draw, and for every attachment at once by
// ApplyPendingPlacements after the animation workers finish. Creation,
// destruction and state changes come from the owner (main thread).
#include <cstdint>

#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerState.h"

class ApplyForceMsg_ImpulseData;
class Tolva_ClientContainerInstance;
class Tolva_ClientContainerInstance_Attachment;
class Tolva_ContainerInterface_ClientInstance;

// A place found on an animation worker, kept for the main thread. Every
// recorded place is applied by ApplyAll, in the order the holders were made
// (whatever order the workers recorded them in).
class Tolva_AnimationAttachment_PendingPlace
{
public:
    Tolva_AnimationAttachment_PendingPlace(Tolva_AnimationAttachment_PendingPlace const&) = delete;
    Tolva_AnimationAttachment_PendingPlace& operator=(Tolva_AnimationAttachment_PendingPlace const&) = delete;

    // The bone update's form (any thread).
    void RecordPlace(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) const;
    // A recorded place, applied now (main thread).
    void ApplyPendingPlace();
    // A recorded place that must not be applied any more.
    void ForgetPendingPlace() const;
    bool HasPendingPlace() const { return m_bPending; }

    static void ApplyAll();

protected:
    Tolva_AnimationAttachment_PendingPlace();
    virtual ~Tolva_AnimationAttachment_PendingPlace();
    // Moves what the holder places (main thread).
    virtual void ApplyPlace(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) = 0;

private:
    uint64_t m_uSequence = 0;
    mutable Tolva_Vector_3 m_xPendingPosition{0.0f, 0.0f, 0.0f};
    mutable Tolva_Matrix_3x3 m_xPendingOrientation;
    mutable bool m_bPending = false;
};

class Tolva_AnimationAttachment_ContainerData : private Tolva_AnimationAttachment_PendingPlace
{
public:
    // Flag bits.
    static constexpr uint8_t kucCastsShadows = 0x01;
    static constexpr uint8_t kucParentHidden = 0x02;
    static constexpr uint8_t kucLOSTestable = 0x04;
    static constexpr uint8_t kucDoNotDraw = 0x08;
    static constexpr uint8_t kucDrawInNoDrawPasses = 0x10;
    static constexpr uint8_t kucDisabled = 0x20;
    static constexpr uint8_t kucIgnorePhysics = 0x40;
    // The parent's "pose but do not draw" render flag.
    static constexpr unsigned int kuNoDrawFlag = 0x2000000u;
    // The name hash of "off".
    static constexpr unsigned int kuOffHash = 109935u;

    Tolva_AnimationAttachment_ContainerData(unsigned int uContainerHash, Tolva_Container_InputState const& rxState,
                                            unsigned int uOwnerGuid);
    // Hash, state and guid of the source; no interface, instance or flags.
    explicit Tolva_AnimationAttachment_ContainerData(Tolva_AnimationAttachment_ContainerData const& rxSource);
    Tolva_AnimationAttachment_ContainerData& operator=(Tolva_AnimationAttachment_ContainerData const&) = delete;
    ~Tolva_AnimationAttachment_ContainerData();

    // True when the state really changed.
    bool ChangeState(Tolva_Container_InputState const& rxState, Tolva_AnimationAttachment* pxAttachment);
    void CreateInstance(Tolva_AnimationAttachment* pxAttachment);
    void DestroyInstance(bool bInStateChange, Tolva_AnimationAttachment* pxAttachment);
    void OnParentVisibilityChanged(bool bHidden, Tolva_AnimationAttachment* pxAttachment);
    void SetDisabled(bool bDisabled, Tolva_AnimationAttachment* pxAttachment);
    void SetIgnorePhysics(bool bIgnore, Tolva_AnimationAttachment* pxAttachment);
    void RegisterShadow(bool bA, bool bB);
    void Render(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, unsigned int uRenderFlags);
    // Moves the tree (main thread); unchanged places are ignored.
    void OnPositionChange(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation);
    // The bone update's form: the place is recorded for the main thread.
    void RecordPositionChange(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) const
    {
        RecordPlace(rxPosition, rxOrientation);
    }
    // Applies a recorded place (main thread).
    void ApplyPendingPosition() { ApplyPendingPlace(); }
    void UpdateCoarseBoundingSphere();
    bool GetCoarseBoundingSphere(Tolva_Vector_3& rxCentre, float& rfRadius) const;
    bool LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) const;
    void RenderWithCallback(Tolva_AnimationAttachment_RenderCB& rxCallback, bool bShadowPass, unsigned int uRenderFlags) const;
    // Mesh parts with dynamic or externally controlled bodies follow the
    // system's external-movement pass while the tree exists.
    void RegisterForExternalMovement();
    void UnregisterForExternalMovement();
    int GetExternalMovementCount() const { return m_iExternalMovementCount; }
    void PreStateChange();
    void PostStateChange();

    Tolva_ClientContainerInstance* GetInstance() const { return m_pxInstance; }
    Tolva_ContainerInterface_ClientInstance* GetInterface() const { return m_pxInterface; }
    unsigned int GetContainerHash() const { return m_uContainerHash; }
    Tolva_Container_InputState const& GetInputState() const { return m_xInputState; }
    unsigned int GetOwnerGuid() const { return m_uOwnerGuid; }
    uint8_t GetFlags() const { return m_ucFlags; }
    void SetDoNotDraw(bool bSet) { SetFlag(kucDoNotDraw, bSet); }
    void SetDrawInNoDrawPasses(bool bSet) { SetFlag(kucDrawInNoDrawPasses, bSet); }
    bool HasPendingPosition() const { return HasPendingPlace(); }
    Tolva_Vector_3 const& GetLastPosition() const { return m_xLastPosition; }

    // Every recorded place, in the order the attachments were made (main
    // thread, after the animation workers).
    static void ApplyPendingPlacements() { Tolva_AnimationAttachment_PendingPlace::ApplyAll(); }

private:
    void ApplyPlace(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override
    {
        OnPositionChange(rxPosition, rxOrientation);
    }
    void SetFlag(uint8_t ucFlag, bool bSet)
    {
        m_ucFlags = static_cast<uint8_t>(bSet ? (m_ucFlags | ucFlag) : (m_ucFlags & ~ucFlag));
    }
    bool IsStateOff() const;
    // Teleports a new instance to the attachment's place when known.
    void PlaceNewInstance(Tolva_AnimationAttachment* pxAttachment);
    void ForgetPending() const { ForgetPendingPlace(); }

    Tolva_ContainerInterface_ClientInstance* m_pxInterface = nullptr;
    Tolva_ClientContainerInstance* m_pxInstance = nullptr;
    unsigned int m_uContainerHash = 0;
    Tolva_Container_InputState m_xInputState;
    unsigned int m_uOwnerGuid = 0;
    uint8_t m_ucFlags = 0;
    Tolva_Vector_3 m_xLastPosition{0.0f, 0.0f, 0.0f};
    Tolva_Matrix_3x3 m_xLastOrientation{0, 0, 0, 0, 0, 0, 0, 0, 0};
    int m_iExternalMovementCount = 0;
};

class Tolva_AnimationAttachment_ClientContainerInstance : public Tolva_AnimationAttachment
{
public:
    static constexpr unsigned int kuClassHash = 0x61391646u;

    // Creates the instance at once (before linking).
    Tolva_AnimationAttachment_ClientContainerInstance(unsigned int uContainerHash, Tolva_Container_InputState const& rxState,
                                                      unsigned int uOwnerGuid);
    explicit Tolva_AnimationAttachment_ClientContainerInstance(Tolva_AnimationAttachment_ClientContainerInstance const* pxSource);
    ~Tolva_AnimationAttachment_ClientContainerInstance() override;

    bool LinkAttachment(Tolva_Animation* pxParent, unsigned int uMarkerHash, bool bDeleteOnUnlink) override;
    using Tolva_AnimationAttachment::LinkAttachment;
    void UnlinkAttachment() override;
    using Tolva_AnimationAttachment::UnlinkAttachment;
    // The instance survives a move; a failed link disables it.
    bool MoveAttachment(Tolva_Animation* pxParent, unsigned int uMarkerHash, bool bDeleteOnUnlink) override;
    bool MoveAttachment(Tolva_Animation* pxParent, char const* pszMarkerName, bool bDeleteOnUnlink) override;
    void OnParentVisibilityChanged(bool bHidden) override { m_xData.OnParentVisibilityChanged(bHidden, this); }
    bool LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) const override
    {
        return m_xData.LOSTest(pxInput, pxOutput);
    }
    Tolva_AnimationAttachment* Clone(Tolva_Animation* pxNewParent) override;
    // The first animated part of the tree.
    Tolva_Animation* GetAttachedAnimation() const override;
    bool UpdateCachedPosition(Tolva_Animation_ModelSpaceTransforms const& rxTransforms,
                              Tolva_Hierarchy_Skin const* pxSkin) const override;
    void UpdateCoarseBoundingSphere() override { m_xData.UpdateCoarseBoundingSphere(); }
    unsigned int GetClassHash() const override { return kuClassHash; }
    bool GetCoarseBoundingSphere(Tolva_Vector_3& rxCentre, float& rfRadius) const override
    {
        return m_xData.GetCoarseBoundingSphere(rxCentre, rfRadius);
    }
    void Render(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, unsigned int uFlags) override
    {
        m_xData.Render(rxPosition, rxOrientation, uFlags);
    }
    using Tolva_AnimationAttachment::Render;
    void RenderWithCallback(Tolva_AnimationAttachment_RenderCB& rxCallback, bool bShadowPass, unsigned int uFlags) const override
    {
        m_xData.RenderWithCallback(rxCallback, bShadowPass, uFlags);
    }
    using Tolva_AnimationAttachment::RenderWithCallback;
    void SetRespectMaterialOverrides(bool bRespect, bool bAttachments) override;
    // Where this machine runs the server: pushes the tree's dynamic bodies
    // (iBodyHandle -1: all of them) as an apply-force message asks.
    void ApplyLinearImpulseFromMsg(Tolva_Vector_3 const& rxOrigin, Tolva_Vector_3 const& rxDirection, Tolva_Vector_3 const& rxOffset,
                                   ApplyForceMsg_ImpulseData const& rxData, int iBodyHandle);

    Tolva_AnimationAttachment_ContainerData& GetContainerData() { return m_xData; }
    Tolva_AnimationAttachment_ContainerData const& GetContainerData() const { return m_xData; }

private:
    Tolva_AnimationAttachment_ContainerData m_xData;
};

class Tolva_AnimationAttachment_BoneRelativeClientContainerInstance : public Tolva_AnimationAttachment_BoneRelative
{
public:
    static constexpr unsigned int kuClassHash = 0x6E7B1236u;

    Tolva_AnimationAttachment_BoneRelativeClientContainerInstance(unsigned int uContainerHash,
                                                                  Tolva_Container_InputState const& rxState,
                                                                  unsigned int uOwnerGuid);
    explicit Tolva_AnimationAttachment_BoneRelativeClientContainerInstance(
        Tolva_AnimationAttachment_BoneRelativeClientContainerInstance const* pxSource);
    ~Tolva_AnimationAttachment_BoneRelativeClientContainerInstance() override;

    bool LinkAttachment(Tolva_Animation* pxParent, unsigned int uMarkerHash, bool bDeleteOnUnlink) override;
    using Tolva_AnimationAttachment::LinkAttachment;
    void UnlinkAttachment() override;
    using Tolva_AnimationAttachment::UnlinkAttachment;
    void OnParentVisibilityChanged(bool bHidden) override { m_xData.OnParentVisibilityChanged(bHidden, this); }
    bool LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) const override
    {
        return m_xData.LOSTest(pxInput, pxOutput);
    }
    Tolva_AnimationAttachment* Clone(Tolva_Animation* pxNewParent) override;
    // A negative bone is a fixed world placement.
    bool UpdateCachedPosition(Tolva_Animation_ModelSpaceTransforms const& rxTransforms,
                              Tolva_Hierarchy_Skin const* pxSkin) const override;
    void UpdateCoarseBoundingSphere() override { m_xData.UpdateCoarseBoundingSphere(); }
    unsigned int GetClassHash() const override { return kuClassHash; }
    bool GetCoarseBoundingSphere(Tolva_Vector_3& rxCentre, float& rfRadius) const override
    {
        return m_xData.GetCoarseBoundingSphere(rxCentre, rfRadius);
    }
    void Render(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, unsigned int uFlags) override
    {
        m_xData.Render(rxPosition, rxOrientation, uFlags);
    }
    using Tolva_AnimationAttachment::Render;
    void RenderWithCallback(Tolva_AnimationAttachment_RenderCB& rxCallback, bool bShadowPass, unsigned int uFlags) const override
    {
        m_xData.RenderWithCallback(rxCallback, bShadowPass, uFlags);
    }
    using Tolva_AnimationAttachment::RenderWithCallback;

    Tolva_AnimationAttachment_ContainerData& GetContainerData() { return m_xData; }
    Tolva_AnimationAttachment_ContainerData const& GetContainerData() const { return m_xData; }

private:
    Tolva_AnimationAttachment_ContainerData m_xData;
};

// The link of a container's own attachment part to a marker of one of the
// container's meshes: the part's child tree follows the marker. The part
// owns the link (the mesh's animation only carries it) and outlives it;
// a clone is an empty copy for the copied animation and never draws.
class Tolva_AnimationAttachment_ContainerInstance_Internal : public Tolva_AnimationAttachment,
                                                             private Tolva_AnimationAttachment_PendingPlace
{
public:
    static constexpr unsigned int kuClassHash = 0xEE278C4Bu;

    explicit Tolva_AnimationAttachment_ContainerInstance_Internal(Tolva_ClientContainerInstance_Attachment* pxPart);
    ~Tolva_AnimationAttachment_ContainerInstance_Internal() override = default;

    Tolva_AnimationAttachment* Clone(Tolva_Animation* pxNewParent) override;
    bool UpdateCachedPosition(Tolva_Animation_ModelSpaceTransforms const& rxTransforms,
                              Tolva_Hierarchy_Skin const* pxSkin) const override;
    void UpdateCoarseBoundingSphere() override;
    unsigned int GetClassHash() const override { return kuClassHash; }
    bool GetCoarseBoundingSphere(Tolva_Vector_3& rxCentre, float& rfRadius) const override;
    void Render(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, unsigned int uFlags) override;
    using Tolva_AnimationAttachment::Render;
    void RenderWithCallback(Tolva_AnimationAttachment_RenderCB& rxCallback, bool bShadowPass, unsigned int uFlags) const override;
    using Tolva_AnimationAttachment::RenderWithCallback;

    Tolva_ClientContainerInstance_Attachment* GetPart() const { return m_pxPart; }
    // The part goes before its link when it is destroyed.
    void ForgetPart()
    {
        ForgetPendingPlace();
        m_pxPart = nullptr;
    }
    bool HasPendingPosition() const { return HasPendingPlace(); }
    Tolva_Vector_3 const& GetLastPosition() const { return m_xLastPosition; }

private:
    void ApplyPlace(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;
    // The child's place for the marker's (the part's offset applied).
    bool GetPlacement(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3& rxOutPosition,
                      Tolva_Matrix_3x3& rxOutOrientation) const;
    void OnPositionChange(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation);

    Tolva_ClientContainerInstance_Attachment* m_pxPart = nullptr;
    Tolva_Vector_3 m_xLastPosition{0.0f, 0.0f, 0.0f};
    Tolva_Matrix_3x3 m_xLastOrientation{0, 0, 0, 0, 0, 0, 0, 0, 0};
};
