#pragma once
// Tolva_AnimationAttachment: an object riding on an animated instance, at one
// of the instance's marker points or at a fixed offset from one of its bones.
// The instance keeps its attachments in a singly linked list (newest first),
// recomputes their places after every bone update, forwards per-frame
// updates, visibility, teleports, tint and its own deletion to them, draws
// them after itself and grows its coarse sphere around theirs.
//
//   auto* pxHat = new Tolva_AnimationAttachment_Animation(pxHatAnimation, true);
//   pxHat->LinkAttachment(pxActor, "head", true);   // false: destroyed already
//   Tolva_Vector_3 xWhere;
//   pxHat->GetWorldRelativePosition(&xWhere, nullptr);
//   pxHat->UnlinkAttachment(true);                  // gone
//
// Orientations map the attachment's own axes to world space (column
// vectors): a point p of the attachment is orientation * p + position.
//
// Threads: Update and UpdateCachedPosition run inside the parent's timer and
// bone updates on an animation worker; everything else comes from the
// parent's owner. The caches are written by const operations (stamped once a
// bone update).
#include <cstdint>

#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Animation;
class Tolva_Animation_ModelSpaceTransforms;
class Tolva_Hierarchy_Skin;
class Tolva_LOS_InputData;
class Tolva_LOS_OutputData;

// Special passes (shadow maps, outlines) draw attachments through this.
class Tolva_AnimationAttachment_RenderCB
{
public:
    virtual ~Tolva_AnimationAttachment_RenderCB() = default;
    virtual void RenderAnimation(Tolva_Animation* pxAnimation, unsigned int uRenderFlags) = 0;
};

// The rotation matrix (column vectors) of a quaternion (x, y, z, w).
Tolva_Matrix_3x3 Tolva_AnimationAttachment_QuatMatrix(Tolva_Quat const& rxQuat);

class Tolva_AnimationAttachment
{
public:
    // Flag bits.
    static constexpr uint8_t kucDeleteOnUnlink = 0x01;
    static constexpr uint8_t kucOwnsPayload = 0x02;
    static constexpr uint8_t kucLOSTestable = 0x04;
    static constexpr uint8_t kucOrientationOverride = 0x08;
    static constexpr uint8_t kucPositionOverride = 0x10;
    static constexpr uint8_t kucMarkerOffset = 0x20;
    // A position stamp that matches no bone update.
    static constexpr int kiInvalidStamp = -2;

    Tolva_AnimationAttachment() = default;
    virtual ~Tolva_AnimationAttachment() = default;
    Tolva_AnimationAttachment(Tolva_AnimationAttachment const&) = delete;
    Tolva_AnimationAttachment& operator=(Tolva_AnimationAttachment const&) = delete;

    // Linking to a marker of any skin slot (then of nested attached
    // animations, depth first). False, changing nothing, for a null parent,
    // an attachment linked already, or a link that would hang an instance
    // below itself. A failed link with bDeleteOnUnlink destroys the
    // attachment.
    virtual bool LinkAttachment(Tolva_Animation* pxParent, char const* pszMarkerName, bool bDeleteOnUnlink);
    virtual bool LinkAttachment(Tolva_Animation* pxParent, unsigned int uMarkerHash, bool bDeleteOnUnlink);
    // Out of the parent's list; destroyed when delete-on-unlink is set.
    virtual void UnlinkAttachment();
    virtual bool MoveAttachment(Tolva_Animation* pxParent, char const* pszMarkerName, bool bDeleteOnUnlink);
    virtual bool MoveAttachment(Tolva_Animation* pxParent, unsigned int uMarkerHash, bool bDeleteOnUnlink);
    virtual bool LinkAttachment_BoneRelative(Tolva_Animation*, Tolva_Vector_3 const&, Tolva_Quat const&, int,
                                             bool)
    {
        return false;
    }
    virtual bool NeedsDeleting() const { return false; }
    virtual void OnParentVisibilityChanged(bool) {}
    virtual void OnParentTeleport() {}
    virtual bool LOSTest(Tolva_LOS_InputData const*, Tolva_LOS_OutputData*) const { return false; }
    // A copy for another parent (not in its list) with the copy of the rest
    // of the list behind it; null ends a copied list.
    virtual Tolva_AnimationAttachment* Clone(Tolva_Animation* pxNewParent) = 0;
    virtual Tolva_Animation* GetAttachedAnimation() const { return nullptr; }
    virtual void Update(float, bool) {}
    virtual void SetAlpha(float, bool) {}
    virtual void SetRGB(float, float, float, bool) {}
    virtual void SetRespectMaterialOverrides(bool, bool) {}
    // The bone the marker sits on; -1 without a skin in the slot, a marker
    // out of range or a marker on no bone.
    virtual int GetBoneID() const;
    // The marker transform into the cache; false without the skin, with a
    // marker outside it, or with a bone outside the transforms.
    virtual bool UpdateCachedPosition(Tolva_Animation_ModelSpaceTransforms const& rxTransforms,
                                      Tolva_Hierarchy_Skin const* pxSkin) const;
    virtual void UpdateCoarseBoundingSphere() {}
    virtual unsigned int GetClassHash() const = 0;
    virtual bool GetCoarseBoundingSphere(Tolva_Vector_3&, float&) const { return false; }
    virtual void Render(Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&, unsigned int) {}
    virtual void RenderWithCallback(Tolva_AnimationAttachment_RenderCB&, bool, unsigned int) const {}
    virtual void OnParentDeletion() {}

    void UnlinkAttachment(bool bMarkForDeletion);
    void SetID(int iID) { m_iID = iID; }
    int GetID() const { return m_iID; }
    void InvalidateFrameStamp() const { m_iPositionStamp = kiInvalidStamp; }
    // The cache, brought up to date first (either output may be null);
    // false, writing nothing, when unlinked or when the parent cannot bring
    // it up to date.
    bool GetWorldRelativePosition(Tolva_Vector_3* pxPosition, Tolva_Matrix_3x3* pxOrientation) const;
    bool GetParentRelativePosition(Tolva_Vector_3* pxPosition, Tolva_Matrix_3x3* pxOrientation) const;
    // Linked attachments only.
    bool ArePositionAndOrientOutOfDate() const;
    // Overrides: the marker no longer moves that part.
    void SetWorldRelativePosition(Tolva_Vector_3 const& rxPosition);
    void SetWorldRelativeOrientation(Tolva_Matrix_3x3 const& rxOrientation);
    void SetWorldRelativeOrientation(Tolva_Quat const& rxOrientation);
    void ClearPositionOverride();
    void ClearOrientationOverride();
    void SetMarkerPointOffset(Tolva_Vector_3 const& rxPosition, Tolva_Quat const& rxRotation);
    void ClearMarkerPointOffset() { m_ucFlags = static_cast<uint8_t>(m_ucFlags & ~kucMarkerOffset); }
    // Stores what no override holds and stamps the cache with the parent's
    // bone update.
    void SetCachedPositionAndOrient(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) const;
    // The carried animation's root motion moves the attachment off its marker.
    void ApplyAnimationMovementOffset(Tolva_Animation* pxAnimation) const;
    // The cache as it stands (no update).
    void GetCachedPositionAndOrient(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const
    {
        rxPosition = m_xCachedPosition;
        rxOrientation = m_xCachedOrientation;
    }
    // The parent's draw of this attachment.
    void Render(unsigned int uRenderFlags);
    void RenderWithCallback(Tolva_AnimationAttachment_RenderCB& rxCallback, bool bShadowPass) const;

    Tolva_Animation* GetParent() const { return m_pxParent; }
    Tolva_AnimationAttachment* GetNext() const { return m_pxNext; }
    int GetMarkerIndex() const { return m_iMarkerIndex; }
    int GetSkinSlot() const { return m_iSkinSlot; }
    uint8_t GetFlags() const { return m_ucFlags; }
    bool IsDeleteOnUnlink() const { return (m_ucFlags & kucDeleteOnUnlink) != 0; }
    bool OwnsPayload() const { return (m_ucFlags & kucOwnsPayload) != 0; }
    bool IsLOSTestable() const { return (m_ucFlags & kucLOSTestable) != 0; }
    void SetDeleteOnUnlink(bool bDelete) { SetFlag(kucDeleteOnUnlink, bDelete); }
    void SetOwnsPayload(bool bOwns) { SetFlag(kucOwnsPayload, bOwns); }
    void SetLOSTestable(bool bTestable) { SetFlag(kucLOSTestable, bTestable); }
    int GetPositionStamp() const { return m_iPositionStamp; }
    int GetUpdateStamp() const { return m_iUpdateStamp; }
    unsigned int GetForcedRenderFlags() const { return m_uForcedRenderFlags; }
    unsigned int GetSuppressedRenderFlags() const { return m_uSuppressedRenderFlags; }
    void SetForcedRenderFlags(unsigned int uFlags) { m_uForcedRenderFlags = uFlags; }
    void SetSuppressedRenderFlags(unsigned int uFlags) { m_uSuppressedRenderFlags = uFlags; }

    // The parent installs a copied list (its copies own their payloads and
    // go when unlinked) and takes a list out when it dies.
    void Internal_SetNext(Tolva_AnimationAttachment* pxNext) { m_pxNext = pxNext; }

protected:
    // What the base copies: marker, offset, ID, cache, render words and flag
    // bits 0, 1, 3, 4 and 5. Unlinked, stamps invalid.
    explicit Tolva_AnimationAttachment(Tolva_AnimationAttachment const* pxSource);

    void SetFlag(uint8_t ucFlag, bool bSet)
    {
        m_ucFlags = static_cast<uint8_t>(bSet ? (m_ucFlags | ucFlag) : (m_ucFlags & ~ucFlag));
    }
    // The unlink half of a move: out of the parent's list, never destroyed.
    void DetachForMove();
    // Whether the once-a-frame update already ran (and stamps it when not);
    // forced updates always run.
    bool ConsumeUpdateStamp(bool bForce) const;
    // Takes a clone's place below its new parent, with the rest of the list
    // cloned behind it.
    Tolva_AnimationAttachment* FinishClone(Tolva_AnimationAttachment* pxCopy, Tolva_Animation* pxNewParent);
    // The link itself, once the place is known.
    void InsertIntoParent(Tolva_Animation* pxParent, bool bDeleteOnUnlink);
    // Whether hanging this attachment's animation below the parent would
    // put an instance below itself.
    bool WouldCloseLoop(Tolva_Animation const* pxParent) const;
    // The bone's world transform (base transform x the bone's model-space
    // transform); false for a bone outside the transforms.
    static bool GetBoneWorldTransform(Tolva_Animation_ModelSpaceTransforms const& rxTransforms, int iBone,
                                      Tolva_Matrix_3x3& rxRotation, Tolva_Vector_3& rxTranslation);

    Tolva_Animation* m_pxParent = nullptr;
    Tolva_AnimationAttachment* m_pxNext = nullptr;
    int m_iMarkerIndex = -1;
    int m_iSkinSlot = 0;
    Tolva_Vector_3 m_xMarkerOffsetPosition{0.0f, 0.0f, 0.0f};
    Tolva_Quat m_xMarkerOffsetRotation{0.0f, 0.0f, 0.0f, 1.0f};
    int m_iID = 0;
    mutable Tolva_Vector_3 m_xCachedPosition{0.0f, 0.0f, 0.0f};
    mutable Tolva_Matrix_3x3 m_xCachedOrientation;
    mutable int m_iPositionStamp = kiInvalidStamp;
    mutable int m_iUpdateStamp = kiInvalidStamp;
    uint8_t m_ucFlags = 0;
    unsigned int m_uForcedRenderFlags = 0;
    unsigned int m_uSuppressedRenderFlags = 0;
};

// At a fixed offset from a bone (no payload of its own).
class Tolva_AnimationAttachment_BoneRelative : public Tolva_AnimationAttachment
{
public:
    static constexpr unsigned int kuClassHash = 0x1A2839D5u;

    // Links at the bone with the offset. False for a null parent, an
    // attachment linked already (it would enter the list twice), or a link
    // that would hang an instance below itself.
    bool LinkAttachment_BoneRelative(Tolva_Animation* pxParent, Tolva_Vector_3 const& rxPosition,
                                     Tolva_Quat const& rxRotation, int iBone, bool bDeleteOnUnlink) override;
    int GetBoneID() const override { return m_iBoneIndex; }
    // Base transform x bone x offset; false for a bone outside the
    // transforms. The marker offset is not applied.
    bool UpdateCachedPosition(Tolva_Animation_ModelSpaceTransforms const& rxTransforms,
                              Tolva_Hierarchy_Skin const* pxSkin) const override;
    unsigned int GetClassHash() const override { return kuClassHash; }

    virtual Tolva_Vector_3 const& GetBoneRelativePosition() const { return m_xBoneRelativePosition; }
    virtual Tolva_Quat const& GetBoneRelativeOrientation() const { return m_xBoneRelativeRotation; }
    virtual void SetBoneRelativePosition(Tolva_Vector_3 const& rxPosition) { m_xBoneRelativePosition = rxPosition; }
    virtual void SetBoneRelativeOrientation(Tolva_Quat const& rxRotation) { m_xBoneRelativeRotation = rxRotation; }

protected:
    Tolva_AnimationAttachment_BoneRelative() = default;
    explicit Tolva_AnimationAttachment_BoneRelative(Tolva_AnimationAttachment_BoneRelative const* pxSource);
    // The bone-relative transform; false for a bone outside the transforms.
    bool ComputeBoneRelative(Tolva_Animation_ModelSpaceTransforms const& rxTransforms, Tolva_Vector_3& rxPosition,
                             Tolva_Matrix_3x3& rxOrientation) const;

    int m_iBoneIndex = -1;
    Tolva_Vector_3 m_xBoneRelativePosition{0.0f, 0.0f, 0.0f};
    Tolva_Quat m_xBoneRelativeRotation{0.0f, 0.0f, 0.0f, 1.0f};
};

// What the animation-carrying kinds share: the carried instance, whether
// the attachment's end destroys it, and what is handed down to it.
struct Tolva_AnimationAttachment_CarriedAnimation
{
    Tolva_Animation* m_pxAnimation = nullptr;
    // Destroyed with the attachment.
    bool m_bDelete = false;

    void Destroy();
    // A deep copy of the source's animation, owned.
    void CopyFrom(Tolva_AnimationAttachment_CarriedAnimation const& rxSource);
    void SetAttachedTo(Tolva_Animation* pxParent) const;
    void Update(float fTime) const;
    void SetAlpha(float fAlpha, bool bRecurse) const;
    void SetRGB(float fRed, float fGreen, float fBlue, bool bRecurse) const;
    void SetRespectMaterialOverrides(bool bRespect, bool bRecurse) const;
    bool LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) const;
    // The carried instance to the attachment's cached place (after its root
    // motion when asked).
    void Place(Tolva_AnimationAttachment const& rxAttachment, bool bMovementOffset) const;
    void UpdateCoarseBoundingSphere() const;
    bool GetCoarseBoundingSphere(Tolva_Vector_3& rxCentre, float& rfRadius) const;
    void Render(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, unsigned int uFlags) const;
    void RenderWithCallback(Tolva_AnimationAttachment_RenderCB& rxCallback, unsigned int uFlags) const;
    // The parent's end takes the animation when the attachment owns it.
    void OnParentDeletion(bool bOwned);
};

// A second animated instance at a marker: instances form trees.
class Tolva_AnimationAttachment_Animation : public Tolva_AnimationAttachment
{
public:
    static constexpr unsigned int kuClassHash = 0xEC3D815Fu;

    Tolva_AnimationAttachment_Animation(Tolva_Animation* pxAnimation, bool bDeleteWithParent);
    // A deep copy of the source's animation, owned.
    explicit Tolva_AnimationAttachment_Animation(Tolva_AnimationAttachment_Animation const* pxSource);
    ~Tolva_AnimationAttachment_Animation() override;

    bool LinkAttachment(Tolva_Animation* pxParent, unsigned int uMarkerHash, bool bDeleteOnUnlink) override;
    using Tolva_AnimationAttachment::LinkAttachment;
    void UnlinkAttachment() override;
    using Tolva_AnimationAttachment::UnlinkAttachment;
    void OnParentVisibilityChanged(bool bHidden) override;
    void OnParentTeleport() override;
    bool LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) const override
    {
        return m_xCarried.LOSTest(pxInput, pxOutput);
    }
    Tolva_AnimationAttachment* Clone(Tolva_Animation* pxNewParent) override;
    Tolva_Animation* GetAttachedAnimation() const override { return m_xCarried.m_pxAnimation; }
    void Update(float fTime, bool bForce) override;
    void SetAlpha(float fAlpha, bool bRecurse) override { m_xCarried.SetAlpha(fAlpha, bRecurse); }
    void SetRGB(float fRed, float fGreen, float fBlue, bool bRecurse) override
    {
        m_xCarried.SetRGB(fRed, fGreen, fBlue, bRecurse);
    }
    void SetRespectMaterialOverrides(bool bRespect, bool bRecurse) override
    {
        m_xCarried.SetRespectMaterialOverrides(bRespect, bRecurse);
    }
    bool UpdateCachedPosition(Tolva_Animation_ModelSpaceTransforms const& rxTransforms,
                              Tolva_Hierarchy_Skin const* pxSkin) const override;
    void UpdateCoarseBoundingSphere() override { m_xCarried.UpdateCoarseBoundingSphere(); }
    unsigned int GetClassHash() const override { return kuClassHash; }
    bool GetCoarseBoundingSphere(Tolva_Vector_3& rxCentre, float& rfRadius) const override
    {
        return m_xCarried.GetCoarseBoundingSphere(rxCentre, rfRadius);
    }
    void Render(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, unsigned int uFlags) override
    {
        m_xCarried.Render(rxPosition, rxOrientation, uFlags);
    }
    using Tolva_AnimationAttachment::Render;
    void RenderWithCallback(Tolva_AnimationAttachment_RenderCB& rxCallback, bool,
                            unsigned int uFlags) const override
    {
        m_xCarried.RenderWithCallback(rxCallback, uFlags);
    }
    using Tolva_AnimationAttachment::RenderWithCallback;
    void OnParentDeletion() override { m_xCarried.OnParentDeletion(OwnsPayload()); }
    virtual void SetSkin(unsigned int uSkinHash);

    // True also hands ownership from flag bit 1 to this field, so that one
    // owner destroys the animation.
    void SetDeleteAnimOnUnlink(bool bDelete);
    bool GetDeleteAnimOnUnlink() const { return m_xCarried.m_bDelete; }
    void SetUseMovementOffset(bool bUse) { m_bUseMovementOffset = bUse; }
    bool GetUseMovementOffset() const { return m_bUseMovementOffset; }
    // Replaces the next update's time once; -1 is none.
    void SetUpdateTimeOverride(float fSeconds) { m_fUpdateTimeOverride = fSeconds; }
    float GetUpdateTimeOverride() const { return m_fUpdateTimeOverride; }
    unsigned int GetSkinHashID() const;

protected:
    Tolva_AnimationAttachment_CarriedAnimation m_xCarried;
    bool m_bUseMovementOffset = true;
    float m_fUpdateTimeOverride = -1.0f;
};

// A second animated instance at an offset from a bone.
class Tolva_AnimationAttachment_BoneRelativeAnimation : public Tolva_AnimationAttachment_BoneRelative
{
public:
    static constexpr unsigned int kuClassHash = 0xB0CE214Fu;

    Tolva_AnimationAttachment_BoneRelativeAnimation(Tolva_Animation* pxAnimation, bool bDeleteWithParent,
                                                    bool bLOSTestable);
    explicit Tolva_AnimationAttachment_BoneRelativeAnimation(Tolva_AnimationAttachment_BoneRelativeAnimation const* pxSource);
    ~Tolva_AnimationAttachment_BoneRelativeAnimation() override;

    bool LinkAttachment_BoneRelative(Tolva_Animation* pxParent, Tolva_Vector_3 const& rxPosition,
                                     Tolva_Quat const& rxRotation, int iBone, bool bDeleteOnUnlink) override;
    void UnlinkAttachment() override;
    using Tolva_AnimationAttachment::UnlinkAttachment;
    bool LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) const override
    {
        return m_xCarried.LOSTest(pxInput, pxOutput);
    }
    Tolva_AnimationAttachment* Clone(Tolva_Animation* pxNewParent) override;
    Tolva_Animation* GetAttachedAnimation() const override { return m_xCarried.m_pxAnimation; }
    void Update(float fTime, bool bForce) override;
    void SetAlpha(float fAlpha, bool bRecurse) override { m_xCarried.SetAlpha(fAlpha, bRecurse); }
    void SetRGB(float fRed, float fGreen, float fBlue, bool bRecurse) override
    {
        m_xCarried.SetRGB(fRed, fGreen, fBlue, bRecurse);
    }
    void SetRespectMaterialOverrides(bool bRespect, bool bRecurse) override
    {
        m_xCarried.SetRespectMaterialOverrides(bRespect, bRecurse);
    }
    bool UpdateCachedPosition(Tolva_Animation_ModelSpaceTransforms const& rxTransforms,
                              Tolva_Hierarchy_Skin const* pxSkin) const override;
    void UpdateCoarseBoundingSphere() override { m_xCarried.UpdateCoarseBoundingSphere(); }
    unsigned int GetClassHash() const override { return kuClassHash; }
    bool GetCoarseBoundingSphere(Tolva_Vector_3& rxCentre, float& rfRadius) const override
    {
        return m_xCarried.GetCoarseBoundingSphere(rxCentre, rfRadius);
    }
    void Render(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, unsigned int uFlags) override
    {
        m_xCarried.Render(rxPosition, rxOrientation, uFlags);
    }
    using Tolva_AnimationAttachment::Render;
    void RenderWithCallback(Tolva_AnimationAttachment_RenderCB& rxCallback, bool,
                            unsigned int uFlags) const override
    {
        m_xCarried.RenderWithCallback(rxCallback, uFlags);
    }
    using Tolva_AnimationAttachment::RenderWithCallback;
    void OnParentDeletion() override { m_xCarried.OnParentDeletion(OwnsPayload()); }

    bool GetDeleteAnimOnUnlink() const { return m_xCarried.m_bDelete; }

private:
    Tolva_AnimationAttachment_CarriedAnimation m_xCarried;
};

// Effect flags of the particle-effect kinds.
struct Tolva_AnimationAttachment_PFXFlags
{
    static constexpr uint8_t kucDeleteWhenGone = 0x1;
    static constexpr uint8_t kucStartPending = 0x2;
    static constexpr uint8_t kucStartWhenLinked = 0x4;
    // ORed into the caller's creation flags.
    static constexpr unsigned int kuCreateFlags = 0x10F;
};

// A particle effect at a marker.
class Tolva_AnimationAttachment_PFX : public Tolva_AnimationAttachment
{
public:
    static constexpr unsigned int kuClassHash = 0xC960575Du;

    // Wraps an existing effect.
    Tolva_AnimationAttachment_PFX(unsigned int uEffectHandle, bool bOwnsEffect);
    // Creates the effect (at the origin, started once linked), owned.
    Tolva_AnimationAttachment_PFX(unsigned int uEffectHash, unsigned short usEffectFlags, unsigned int uExtra);
    // Shares the handle.
    explicit Tolva_AnimationAttachment_PFX(Tolva_AnimationAttachment_PFX const* pxSource);
    ~Tolva_AnimationAttachment_PFX() override;

    bool LinkAttachment(Tolva_Animation* pxParent, unsigned int uMarkerHash, bool bDeleteOnUnlink) override;
    using Tolva_AnimationAttachment::LinkAttachment;
    void UnlinkAttachment() override;
    using Tolva_AnimationAttachment::UnlinkAttachment;
    bool NeedsDeleting() const override;
    void OnParentVisibilityChanged(bool bHidden) override;
    Tolva_AnimationAttachment* Clone(Tolva_Animation* pxNewParent) override;
    void Update(float fTime, bool bForce) override;
    bool UpdateCachedPosition(Tolva_Animation_ModelSpaceTransforms const& rxTransforms,
                              Tolva_Hierarchy_Skin const* pxSkin) const override;
    unsigned int GetClassHash() const override { return kuClassHash; }
    void Render(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, unsigned int uFlags) override;
    using Tolva_AnimationAttachment::Render;

    unsigned int GetEffectHandle() const { return m_uEffectHandle; }
    uint8_t GetEffectFlags() const { return m_ucEffectFlags; }
    // Off: the parent keeps the attachment once its effect has run out (its
    // maker deletes it).
    void SetDeleteWhenGone(bool bDelete)
    {
        m_ucEffectFlags = static_cast<uint8_t>(bDelete ? (m_ucEffectFlags | Tolva_AnimationAttachment_PFXFlags::kucDeleteWhenGone)
                                                       : (m_ucEffectFlags & ~Tolva_AnimationAttachment_PFXFlags::kucDeleteWhenGone));
    }

private:
    unsigned int m_uEffectHandle = 0;
    uint8_t m_ucEffectFlags = 0;
};

// A particle effect at an offset from a bone.
class Tolva_AnimationAttachment_BoneRelativePFX : public Tolva_AnimationAttachment_BoneRelative
{
public:
    static constexpr unsigned int kuClassHash = 0xEF23AB4Du;

    Tolva_AnimationAttachment_BoneRelativePFX(unsigned int uEffectHandle, bool bOwnsEffect);
    Tolva_AnimationAttachment_BoneRelativePFX(unsigned int uEffectHash, unsigned short usEffectFlags, unsigned int uExtra);
    explicit Tolva_AnimationAttachment_BoneRelativePFX(Tolva_AnimationAttachment_BoneRelativePFX const* pxSource);
    ~Tolva_AnimationAttachment_BoneRelativePFX() override;

    void UnlinkAttachment() override;
    using Tolva_AnimationAttachment::UnlinkAttachment;
    bool NeedsDeleting() const override;
    void OnParentVisibilityChanged(bool bHidden) override;
    Tolva_AnimationAttachment* Clone(Tolva_Animation* pxNewParent) override;
    void Update(float fTime, bool bForce) override;
    bool UpdateCachedPosition(Tolva_Animation_ModelSpaceTransforms const& rxTransforms,
                              Tolva_Hierarchy_Skin const* pxSkin) const override;
    unsigned int GetClassHash() const override { return kuClassHash; }

    unsigned int GetEffectHandle() const { return m_uEffectHandle; }
    uint8_t GetEffectFlags() const { return m_ucEffectFlags; }

private:
    unsigned int m_uEffectHandle = 0;
    uint8_t m_ucEffectFlags = 0;
};

// A corona at a marker, facing along the attachment's z axis.
class Tolva_AnimationAttachment_Corona : public Tolva_AnimationAttachment
{
public:
    static constexpr unsigned int kuClassHash = 0x4CA55721u;

    Tolva_AnimationAttachment_Corona(int iCoronaHandle, bool bOwnsCorona);
    // A copy of the source's corona, owned.
    explicit Tolva_AnimationAttachment_Corona(Tolva_AnimationAttachment_Corona const* pxSource);

    Tolva_AnimationAttachment* Clone(Tolva_Animation* pxNewParent) override;
    bool UpdateCachedPosition(Tolva_Animation_ModelSpaceTransforms const& rxTransforms,
                              Tolva_Hierarchy_Skin const* pxSkin) const override;
    unsigned int GetClassHash() const override { return kuClassHash; }
    void Render(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, unsigned int uFlags) override;
    using Tolva_AnimationAttachment::Render;
    // The corona goes with the parent (when owned), not with the attachment.
    void OnParentDeletion() override;

    int GetCoronaHandle() const { return m_iCoronaHandle; }

private:
    void PlaceCorona(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) const;

    int m_iCoronaHandle = -1;
};

// A projected light at a marker.
class Tolva_AnimationAttachment_Projector : public Tolva_AnimationAttachment
{
public:
    static constexpr unsigned int kuClassHash = 0x743C5C97u;

    Tolva_AnimationAttachment_Projector(int iLightHandle, bool bOwnsLight);
    // Shares the light.
    explicit Tolva_AnimationAttachment_Projector(Tolva_AnimationAttachment_Projector const* pxSource);
    ~Tolva_AnimationAttachment_Projector() override;

    Tolva_AnimationAttachment* Clone(Tolva_Animation* pxNewParent) override;
    void Update(float fTime, bool bForce) override;
    bool UpdateCachedPosition(Tolva_Animation_ModelSpaceTransforms const& rxTransforms,
                              Tolva_Hierarchy_Skin const* pxSkin) const override;
    unsigned int GetClassHash() const override { return kuClassHash; }

    int GetLightHandle() const { return m_iLightHandle; }

private:
    // Moves the light to the world position; true when it resolved.
    bool PlaceLight() const;

    int m_iLightHandle = -1;
};
