/*
 * Hangs things on an animation's markers or bones and keeps them in place: other animations,
 * particle effects, coronas and projector lights. Linking puts the attachment at the head of its
 * parent's list. UpdateCachedPosition then works out the world place, caches it and stamps it with
 * the parent's bones-updated counter; readers compare the two and ask the parent for one refresh
 * when they differ. Each kind builds on that step to move what it carries, while Update handles
 * time and starting, normally once a frame. Linking and unlinking can delete the attachment, so
 * callers must not touch it afterwards unless they know it survived.
 */
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_Neighbours.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ModelSpaceTransforms.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"

// The pointer starts at the address of a static object, which is a constant, so it is set before
// any static constructor runs.
Tolva_AnimationAttachment_Neighbours Tolva_AnimationAttachment_Neighbours::s_xDefaults;
Tolva_AnimationAttachment_Neighbours* Tolva_AnimationAttachment_Neighbours::s_pxInstalled =
    &Tolva_AnimationAttachment_Neighbours::s_xDefaults;

// Passing null goes back to the defaults, so the installed pointer does not become null. Only the
// address is kept and nothing is deleted here: the caller still owns its object and must keep it
// alive until another one is installed.
void Tolva_AnimationAttachment_Neighbours::Install(Tolva_AnimationAttachment_Neighbours* pxNeighbours)
{
    s_pxInstalled = pxNeighbours ? pxNeighbours : &s_xDefaults;
}

namespace Tolva_AnimationAttachment_Local
{
namespace
{
// Moves below this (squared) leave lights and effects alone.
constexpr float kfMinMoveSqd = 1e-6f;

// Whether the animation, or anything hanging below it, is the target.
bool TreeContains(Tolva_Animation const* pxRoot, Tolva_Animation const* pxTarget)
{
    // The root counts as part of its own tree, so linking an animation directly to itself is found
    // here as well.
    if (pxRoot == pxTarget)
        return true;
    for (Tolva_AnimationAttachment const* pxAttachment = pxRoot->GetAttachments(); pxAttachment;
         pxAttachment = pxAttachment->GetNext())
    {
        Tolva_Animation const* const pxChild = pxAttachment->GetAttachedAnimation();
        // The test against pxRoot skips a child that is its own parent. Longer loops would recurse
        // without end, so this walk relies on linking having refused them.
        if (pxChild && pxChild != pxRoot && TreeContains(pxChild, pxTarget))
            return true;
    }
    return false;
}

// What both particle-effect kinds do with their effect.
unsigned int CreateEffectAtOrigin(unsigned int uEffectHash, unsigned short usEffectFlags, unsigned int uExtra)
{
    // No place is known before linking, so the effect is made at the origin and moved once the
    // attachment has been placed. The kuCreateFlags bits are added to whatever flags the caller
    // asked for.
    return Tolva_AnimationAttachment_Neighbours::Get().CreateEffect(
        Tolva_Vector_3{0.0f, 0.0f, 0.0f}, Tolva_Matrix_3x3{}, uEffectHash,
        static_cast<unsigned int>(usEffectFlags) | Tolva_AnimationAttachment_PFXFlags::kuCreateFlags, uExtra);
}

// A handle of 0 means there is no effect. An effect the attachment does not own is left to whoever
// does.
void DestroyEffectIfOwned(bool bOwned, unsigned int& ruHandle)
{
    if (bOwned && ruHandle)
        Tolva_AnimationAttachment_Neighbours::Get().DestroyEffect(ruHandle);
}

// Must run before the base unlink, which clears the parent pointer that the callers derive bLinked
// from and may delete the attachment.
void StopEffectIfLinked(bool bLinked, unsigned int uHandle)
{
    Tolva_AnimationAttachment_Neighbours& rxFX = Tolva_AnimationAttachment_Neighbours::Get();
    if (bLinked && rxFX.EffectExists(uHandle))
        rxFX.StopEffect(uHandle, true);
}

// Only reports that the attachment has outlived its effect; it neither deletes anything nor
// changes the handle.
bool EffectGone(uint8_t ucEffectFlags, unsigned int uHandle)
{
    return (ucEffectFlags & Tolva_AnimationAttachment_PFXFlags::kucDeleteWhenGone) &&
           !Tolva_AnimationAttachment_Neighbours::Get().EffectExists(uHandle);
}

void HideEffect(unsigned int uHandle, bool bHidden)
{
    if (uHandle)
        Tolva_AnimationAttachment_Neighbours::Get().SetEffectInvisibleByAttachment(uHandle, bHidden);
}

// The effect follows the new place. A copy of the handle: the effect system
// clears a handle whose effect is gone, and the expiry pass is what forgets
// the attachment's own.
bool FollowWithEffect(Tolva_AnimationAttachment const& rxAttachment, bool bPlaced, unsigned int uHandle,
                      uint8_t ucEffectFlags)
{
    // With no effect to move, the result is simply that of the placement.
    if (!uHandle)
        return bPlaced;
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    // After a successful placement the stamp is current, so this reads the cache without asking
    // the parent for another pass.
    if (!rxAttachment.GetWorldRelativePosition(&xPosition, &xOrientation))
        return false;
    unsigned int uCopy = uHandle;
    Tolva_AnimationAttachment_Neighbours::Get().SetEffectPosition(
        uCopy, xPosition, xOrientation, (ucEffectFlags & Tolva_AnimationAttachment_PFXFlags::kucStartPending) != 0);
    // A copy that came back as 0 means the effect is gone, so the update is reported as failed
    // even though the place itself was good.
    return uCopy != 0;
}

// An effect made by the attachment has to wait until it is linked and placed, so it gets both
// start flags. One that was handed in gets neither, and this code then leaves starting it to
// others.
unsigned int EffectStartFlags(bool bCreated)
{
    using Flags = Tolva_AnimationAttachment_PFXFlags;
    return bCreated ? (Flags::kucDeleteWhenGone | Flags::kucStartPending | Flags::kucStartWhenLinked)
                    : Flags::kucDeleteWhenGone;
}
} // namespace
} // namespace Tolva_AnimationAttachment_Local

// Expects a unit quaternion: with any other length the matrix would scale or shear as well as
// turn. For a quarter turn about z, z and w are both about 0.7071, so the first three values come
// out as 0, -1, 0 and the next three as 1, 0, 0, which takes the x axis to the y axis.
Tolva_Matrix_3x3 Tolva_AnimationAttachment_QuatMatrix(Tolva_Quat const& q)
{
    float const x = q.x, y = q.y, z = q.z, w = q.w;
    return Tolva_Matrix_3x3(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y - w * z), 2.0f * (x * z + w * y),
                            2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z - w * x),
                            2.0f * (x * z - w * y), 2.0f * (y * z + w * x), 1.0f - 2.0f * (x * x + y * y));
}

// ---- base ----

Tolva_AnimationAttachment::Tolva_AnimationAttachment(Tolva_AnimationAttachment const* pxSource)
{
    // The parent, the list link and both stamps are not copied: a copy belongs to no list until
    // FinishClone gives it a parent and a successor, and its place has to be worked out afresh.
    if (!pxSource)
        return;
    m_iMarkerIndex = pxSource->m_iMarkerIndex;
    m_iSkinSlot = pxSource->m_iSkinSlot;
    m_xMarkerOffsetPosition = pxSource->m_xMarkerOffsetPosition;
    m_xMarkerOffsetRotation = pxSource->m_xMarkerOffsetRotation;
    m_iID = pxSource->m_iID;
    // An override has no field of its own but lives in the cache, so the cached place must be
    // copied along with the flags or an overridden copy would lose its value.
    m_xCachedPosition = pxSource->m_xCachedPosition;
    m_xCachedOrientation = pxSource->m_xCachedOrientation;
    m_uForcedRenderFlags = pxSource->m_uForcedRenderFlags;
    m_uSuppressedRenderFlags = pxSource->m_uSuppressedRenderFlags;
    // Line-of-sight testing is each kind's to set again.
    m_ucFlags = static_cast<uint8_t>(pxSource->m_ucFlags & ~kucLOSTestable);
}

bool Tolva_AnimationAttachment::LinkAttachment(Tolva_Animation* pxParent, char const* pszMarkerName,
                                               bool bDeleteOnUnlink)
{
    // A null name becomes hash 0, which is then searched for like any other hash rather than being
    // refused here.
    return LinkAttachment(pxParent, pszMarkerName ? Tolva_GetHashID(pszMarkerName) : 0u, bDeleteOnUnlink);
}

bool Tolva_AnimationAttachment::WouldCloseLoop(Tolva_Animation const* pxParent) const
{
    // An instance hung below itself (directly or through its own tree) would
    // send every walk of the tree round for ever.
    Tolva_Animation const* const pxCarried = GetAttachedAnimation();
    // Searches downwards from the carried animation for the intended parent. If A already carries
    // B, hanging A below B is refused because B is found in A's tree. Kinds that carry no
    // animation cannot close a loop.
    return pxCarried && Tolva_AnimationAttachment_Local::TreeContains(pxCarried, pxParent);
}

// Expects a non-null parent and an attachment that is in no list, since m_pxNext is overwritten.
// Callers check both first. New attachments go to the front, so the list runs from newest to
// oldest.
void Tolva_AnimationAttachment::InsertIntoParent(Tolva_Animation* pxParent, bool bDeleteOnUnlink)
{
    // The cached place may come from an earlier parent whose counter happens to equal the new
    // one's. Without this it could pass as current.
    InvalidateFrameStamp();
    m_pxParent = pxParent;
    m_pxNext = pxParent->m_pxAttachments;
    pxParent->m_pxAttachments = this;
    SetDeleteOnUnlink(bDeleteOnUnlink);
}

// Looks for the marker in the parent's own skins first, then in the animations hanging below it,
// so the attachment may end up on a nested animation rather than on pxParent. When the marker is
// not found or a loop would close, bDeleteOnUnlink makes the attachment delete itself; the caller
// must then drop its pointer.
bool Tolva_AnimationAttachment::LinkAttachment(Tolva_Animation* pxParent, unsigned int uMarkerHash,
                                               bool bDeleteOnUnlink)
{
    // This refusal does not delete, whatever the flag says: an attachment that already has a
    // parent is still in that parent's list.
    if (!pxParent || m_pxParent)
        return false;
    if (WouldCloseLoop(pxParent))
    {
        if (bDeleteOnUnlink)
            delete this;
        return false;
    }
    // Done before the search, so the sphere is invalidated even when no marker is found.
    pxParent->InvalidateCoarseBoundingSphere();
    // An empty slot is skipped rather than ending the search, and the first match wins: a marker
    // present in slots 0 and 2 is taken from slot 0.
    for (unsigned int uSlot = 0; uSlot < Tolva_Animation::kuMaxSkinSlots; ++uSlot)
    {
        Tolva_Hierarchy_Skin const* const pxSkin = pxParent->GetSkinSlot(uSlot);
        if (!pxSkin)
            continue;
        int const iIndex = pxSkin->FindMarker(uMarkerHash);
        if (iIndex < 0)
            continue;
        // The index means something only within the skin of that slot, so the two are always
        // stored together.
        m_iMarkerIndex = iIndex;
        m_iSkinSlot = static_cast<int>(uSlot);
        InsertIntoParent(pxParent, bDeleteOnUnlink);
        return true;
    }
    // Depth first through the animations already hanging here.
    for (Tolva_AnimationAttachment* pxOther = pxParent->m_pxAttachments; pxOther; pxOther = pxOther->m_pxNext)
    {
        Tolva_Animation* const pxNested = pxOther->GetAttachedAnimation();
        // An attachment that carries nothing has no markers to offer, and one that carries this
        // same parent would restart the same search without end.
        if (!pxNested || pxNested == pxParent)
            continue;
        // The nested search gets false because a failed one would otherwise delete this object
        // while the loop is still using it. The caller's real choice is applied only after a
        // success.
        if (LinkAttachment(pxNested, uMarkerHash, false))
        {
            SetDeleteOnUnlink(bDeleteOnUnlink);
            return true;
        }
    }
    if (bDeleteOnUnlink)
        delete this;
    return false;
}

void Tolva_AnimationAttachment::UnlinkAttachment()
{
    if (!m_pxParent)
        return;
    // The walk holds the address of the link rather than of the node, so removing the head needs
    // no special case: the first link is the parent's own list pointer.
    Tolva_AnimationAttachment** ppxLink = &m_pxParent->m_pxAttachments;
    while (*ppxLink && *ppxLink != this)
        ppxLink = &(*ppxLink)->m_pxNext;
    // If this attachment is not in the parent's list, nothing is changed, neither the list nor the
    // parent pointer.
    if (!*ppxLink)
        return;
    *ppxLink = m_pxNext;
    // Both links are cleared before a possible delete, and an attachment that survives can be
    // linked again, which requires a null parent.
    m_pxParent = nullptr;
    m_pxNext = nullptr;
    // Nothing may touch a member after this point, and the same holds for callers of this method.
    if (IsDeleteOnUnlink())
        delete this;
}

void Tolva_AnimationAttachment::UnlinkAttachment(bool bMarkForDeletion)
{
    // The flag has to be set first because the unlink reads it. Passing false does not clear a
    // flag set earlier, and an attachment that has no parent is only marked, not deleted.
    if (bMarkForDeletion)
        SetDeleteOnUnlink(true);
    UnlinkAttachment();
}

// Detaching comes first because linking refuses an attachment that still has a parent. If the new
// link fails, the old one is not restored: the attachment is left unlinked, or deleted when
// bDeleteOnUnlink is true.
bool Tolva_AnimationAttachment::MoveAttachment(Tolva_Animation* pxParent, char const* pszMarkerName,
                                               bool bDeleteOnUnlink)
{
    DetachForMove();
    return LinkAttachment(pxParent, pszMarkerName, bDeleteOnUnlink);
}

bool Tolva_AnimationAttachment::MoveAttachment(Tolva_Animation* pxParent, unsigned int uMarkerHash,
                                               bool bDeleteOnUnlink)
{
    DetachForMove();
    return LinkAttachment(pxParent, uMarkerHash, bDeleteOnUnlink);
}

void Tolva_AnimationAttachment::DetachForMove()
{
    if (!m_pxParent)
        return;
    // A move hangs the attachment elsewhere: the unlink on the way must not
    // destroy one its parent owned, or the link that follows would run on
    // freed memory. The link sets the flag again from its own argument.
    SetDeleteOnUnlink(false);
    UnlinkAttachment();
}

// Returns -1 when unlinked, when no skin slot is known, when the index does not fit the skin, and
// when the marker is tied to no bone.
int Tolva_AnimationAttachment::GetBoneID() const
{
    if (!m_pxParent || m_iSkinSlot < 0)
        return -1;
    // The skin is fetched from the slot on each call, so the stored marker index is checked
    // against the skin that is there now, not the one found when linking.
    Tolva_Hierarchy_Skin const* const pxSkin = m_pxParent->GetSkinSlot(static_cast<unsigned int>(m_iSkinSlot));
    if (!pxSkin || m_iMarkerIndex < 0 || m_iMarkerIndex >= pxSkin->m_iNumMarkers || !pxSkin->m_pxMarkers)
        return -1;
    unsigned int const uBone = pxSkin->m_pxMarkers[m_iMarkerIndex].m_uBone;
    // All ones in the bone field marks a marker that follows the animation as a whole;
    // UpdateCachedPosition treats the same value that way.
    return uBone == 0xFFFFFFFFu ? -1 : static_cast<int>(uBone);
}

bool Tolva_AnimationAttachment::GetBoneWorldTransform(Tolva_Animation_ModelSpaceTransforms const& rxTransforms,
                                                      int iBone, Tolva_Matrix_3x3& rxRotation,
                                                      Tolva_Vector_3& rxTranslation)
{
    // The index comes from skin data or the caller: it is checked against
    // the bones actually posed before any of them is read.
    if (iBone < 0 || static_cast<size_t>(iBone) >= rxTransforms.m_axBones.size())
        return false;
    // Row form: row i is the image of axis i, row 3 the translation. Column
    // i of the world rotation is the bone's row i turned by the root.
    float const (&afRoot)[4][3] = rxTransforms.m_xRoot.m_aafRows;
    float const (&afBone)[4][3] = rxTransforms.m_axBones[static_cast<size_t>(iBone)].m_aafRows;
    // The posed transforms are laid out in rows while the result turns column vectors, so this
    // multiplies and transposes in one go. Element 3 * c + i is world component c of the bone's
    // axis i. With an unrotated root, the result is simply the bone's 3x3 part transposed.
    for (int c = 0; c < 3; ++c)
    {
        float const fR0 = afRoot[0][c], fR1 = afRoot[1][c], fR2 = afRoot[2][c];
        rxRotation.m[3 * c + 0] = afBone[0][0] * fR0 + afBone[0][1] * fR1 + afBone[0][2] * fR2;
        rxRotation.m[3 * c + 1] = afBone[1][0] * fR0 + afBone[1][1] * fR1 + afBone[1][2] * fR2;
        rxRotation.m[3 * c + 2] = afBone[2][0] * fR0 + afBone[2][1] * fR1 + afBone[2][2] * fR2;
    }
    // The bone's translation is turned by the root and then shifted by it. With an unrotated root
    // at (10, 0, 0) and a bone at (0, 2, 0), the result is (10, 2, 0).
    rxTranslation = Tolva_Vector_3(afBone[3][0] * afRoot[0][0] + afBone[3][1] * afRoot[1][0] + afBone[3][2] * afRoot[2][0] + afRoot[3][0],
                                   afBone[3][0] * afRoot[0][1] + afBone[3][1] * afRoot[1][1] + afBone[3][2] * afRoot[2][1] + afRoot[3][1],
                                   afBone[3][0] * afRoot[0][2] + afBone[3][1] * afRoot[1][2] + afBone[3][2] * afRoot[2][2] + afRoot[3][2]);
    return true;
}

// Each failure returns before anything is written, so the cache and its stamp stay as they were
// and readers go on seeing the place as out of date.
bool Tolva_AnimationAttachment::UpdateCachedPosition(Tolva_Animation_ModelSpaceTransforms const& rxTransforms,
                                                     Tolva_Hierarchy_Skin const* pxSkin) const
{
    if (!pxSkin || !pxSkin->m_pxMarkers || m_iMarkerIndex < 0 || m_iMarkerIndex >= pxSkin->m_iNumMarkers ||
        !m_pxParent)
        return false;
    Tolva_Hierarchy_Marker const& rxMarker = pxSkin->m_pxMarkers[m_iMarkerIndex];
    Tolva_Matrix_3x3 xRotation;
    Tolva_Vector_3 xTranslation;
    // A marker without a bone hangs on the animation itself, so the parent's own place stands in
    // for the bone's. The marker's local position and orientation are still applied on top.
    if (rxMarker.m_uBone == 0xFFFFFFFFu)
    {
        xRotation = m_pxParent->GetOrientation();
        xTranslation = m_pxParent->GetPosition();
    }
    else if (rxMarker.m_uBone > 0x7FFFFFFFu ||
             !GetBoneWorldTransform(rxTransforms, static_cast<int>(rxMarker.m_uBone), xRotation, xTranslation))
        return false;
    // Straight into the cache unless an override or the offset needs the
    // marker's own place first.
    bool const bDirect = !(m_ucFlags & (kucPositionOverride | kucOrientationOverride | kucMarkerOffset));
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    // The references let one loop serve both routes: it writes either into the cache or into the
    // locals, which can still be adjusted before they are stored.
    Tolva_Vector_3& rxPosition = bDirect ? m_xCachedPosition : xPosition;
    Tolva_Matrix_3x3& rxOrientation = bDirect ? m_xCachedOrientation : xOrientation;
    float const* const pfM = rxMarker.m_afOrientation;
    float const* const pfP = rxMarker.m_afPosition;
    float afOut[3];
    // Applies the marker's local place inside the bone's: rotation times position, and rotation
    // times the marker's matrix, which is stored row by row. For a quarter turn about z, a marker
    // at (1, 0, 0) and a bone at (5, 0, 0), afOut is (0, 1, 0) and the final position (5, 1, 0).
    for (int r = 0; r < 3; ++r)
    {
        float const fA = xRotation.m[3 * r], fB = xRotation.m[3 * r + 1], fC = xRotation.m[3 * r + 2];
        afOut[r] = fA * pfP[0] + fB * pfP[1] + fC * pfP[2];
        rxOrientation.m[3 * r + 0] = fA * pfM[0] + fB * pfM[3] + fC * pfM[6];
        rxOrientation.m[3 * r + 1] = fA * pfM[1] + fB * pfM[4] + fC * pfM[7];
        rxOrientation.m[3 * r + 2] = fA * pfM[2] + fB * pfM[5] + fC * pfM[8];
    }
    rxPosition = Tolva_Vector_3(afOut[0] + xTranslation.x, afOut[1] + xTranslation.y, afOut[2] + xTranslation.z);
    if (bDirect)
    {
        // The direct route bypasses SetCachedPositionAndOrient, which stamps the cache otherwise,
        // so the stamp has to be set here.
        m_iPositionStamp = m_pxParent->GetBonesUpdatedCounter();
        return true;
    }
    if (m_ucFlags & kucMarkerOffset)
    {
        // The offset is given in the marker's own space. The position must come first: with the
        // two lines swapped, the offset would also be turned by its own rotation.
        xPosition = xPosition + xOrientation * m_xMarkerOffsetPosition;
        xOrientation = xOrientation * Tolva_AnimationAttachment_QuatMatrix(m_xMarkerOffsetRotation);
    }
    SetCachedPositionAndOrient(xPosition, xOrientation);
    return true;
}

// A half that is overridden keeps its world value while the other still follows the animation. The
// stamp is set either way, so an overridden place counts as current too.
void Tolva_AnimationAttachment::SetCachedPositionAndOrient(Tolva_Vector_3 const& rxPosition,
                                                           Tolva_Matrix_3x3 const& rxOrientation) const
{
    if (!(m_ucFlags & kucPositionOverride))
        m_xCachedPosition = rxPosition;
    if (!(m_ucFlags & kucOrientationOverride))
        m_xCachedOrientation = rxOrientation;
    if (m_pxParent)
        m_iPositionStamp = m_pxParent->GetBonesUpdatedCounter();
}

// The parent must not be null; GetWorldRelativePosition checks that before calling. Comparing for
// inequality rather than order keeps the test working if the counter wraps.
bool Tolva_AnimationAttachment::ArePositionAndOrientOutOfDate() const
{
    return m_iPositionStamp != m_pxParent->GetBonesUpdatedCounter();
}

// Returns false without touching the outputs when there is no parent, even if an override is set.
// Either pointer may be null, and passing two nulls simply asks whether the place can be had.
bool Tolva_AnimationAttachment::GetWorldRelativePosition(Tolva_Vector_3* pxPosition,
                                                         Tolva_Matrix_3x3* pxOrientation) const
{
    if (!m_pxParent)
        return false;
    if (ArePositionAndOrientOutOfDate())
    {
        // Asks the parent only once. The stamp is compared again because the pass may have failed
        // for this attachment, for instance on a bone index that is out of range.
        m_pxParent->UpdateAttachmentLocations();
        if (ArePositionAndOrientOutOfDate())
            return false;
    }
    if (pxPosition)
        *pxPosition = m_xCachedPosition;
    if (pxOrientation)
        *pxOrientation = m_xCachedOrientation;
    return true;
}

bool Tolva_AnimationAttachment::GetParentRelativePosition(Tolva_Vector_3* pxPosition,
                                                          Tolva_Matrix_3x3* pxOrientation) const
{
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    if (!GetWorldRelativePosition(&xPosition, &xOrientation))
        return false;
    // The transpose is the inverse only for a pure rotation, which the parent's orientation is
    // taken to be. With the parent at (10, 0, 0) turned a quarter about z, an attachment at (10,
    // 3, 0) is (0, 3, 0) away and comes out as (3, 0, 0) in the parent's space.
    Tolva_Matrix_3x3 const xInverse = m_pxParent->GetOrientation().GetTranspose();
    if (pxPosition)
        *pxPosition = xInverse * (xPosition - m_pxParent->GetPosition());
    if (pxOrientation)
        *pxOrientation = xInverse * xOrientation;
    return true;
}

// The cache doubles as storage for the override, and the flag keeps later updates from writing
// over it. The orientation goes on following the marker or bone.
void Tolva_AnimationAttachment::SetWorldRelativePosition(Tolva_Vector_3 const& rxPosition)
{
    m_xCachedPosition = rxPosition;
    SetFlag(kucPositionOverride, true);
    // Marking the place stale makes the next read run the parent's pass, so that whatever hangs
    // here is moved to the new place as well.
    InvalidateFrameStamp();
}

void Tolva_AnimationAttachment::SetWorldRelativeOrientation(Tolva_Matrix_3x3 const& rxOrientation)
{
    m_xCachedOrientation = rxOrientation;
    SetFlag(kucOrientationOverride, true);
    InvalidateFrameStamp();
}

void Tolva_AnimationAttachment::SetWorldRelativeOrientation(Tolva_Quat const& rxOrientation)
{
    // The quaternion is taken to be of unit length.
    SetWorldRelativeOrientation(Tolva_AnimationAttachment_QuatMatrix(rxOrientation));
}

void Tolva_AnimationAttachment::ClearPositionOverride()
{
    // With no override in force the cache is already computed from the pose, so it keeps its stamp
    // and no extra pass is caused.
    if (!(m_ucFlags & kucPositionOverride))
        return;
    SetFlag(kucPositionOverride, false);
    // The cache still holds the override value, which must not be read as the computed position
    // before the next pass replaces it.
    InvalidateFrameStamp();
}

void Tolva_AnimationAttachment::ClearOrientationOverride()
{
    if (!(m_ucFlags & kucOrientationOverride))
        return;
    SetFlag(kucOrientationOverride, false);
    InvalidateFrameStamp();
}

// Both parts are in the marker's space and the rotation should be a unit quaternion. Only the
// marker-based update reads them; bone-relative attachments have their own position and rotation.
void Tolva_AnimationAttachment::SetMarkerPointOffset(Tolva_Vector_3 const& rxPosition, Tolva_Quat const& rxRotation)
{
    m_xMarkerOffsetPosition = rxPosition;
    m_xMarkerOffsetRotation = rxRotation;
    SetFlag(kucMarkerOffset, true);
}

void Tolva_AnimationAttachment::ApplyAnimationMovementOffset(Tolva_Animation* pxAnimation) const
{
    if (!pxAnimation)
        return;
    Tolva_Vector_3 xTranslation;
    Tolva_Quat xRotation;
    if (!pxAnimation->GetMovementOffset(&xTranslation, &xRotation))
        return;
    // The translation is in the carried animation's space, so it is turned by the cached
    // orientation before the movement's own rotation is multiplied in.
    m_xCachedPosition = m_xCachedPosition + m_xCachedOrientation * xTranslation;
    // An overridden orientation is not rewritten by the next pass, so multiplying the turn into it
    // would add the same turn again on each pass.
    if (!(m_ucFlags & kucOrientationOverride))
        m_xCachedOrientation = m_xCachedOrientation * Tolva_AnimationAttachment_QuatMatrix(xRotation);
}

void Tolva_AnimationAttachment::Render(unsigned int uRenderFlags)
{
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    // Nothing is drawn without a current place. Suppressed bits are taken out of the caller's
    // flags before the forced ones are added, so a bit in both sets ends up on: caller 0111,
    // suppressed 0110 and forced 0010 give 0011.
    if (GetWorldRelativePosition(&xPosition, &xOrientation))
        Render(xPosition, xOrientation, m_uForcedRenderFlags | (uRenderFlags & ~m_uSuppressedRenderFlags));
}

void Tolva_AnimationAttachment::RenderWithCallback(Tolva_AnimationAttachment_RenderCB& rxCallback,
                                                   bool bShadowPass) const
{
    // There are no caller's flags on this route, so only the forced ones are handed on and the
    // suppressed set plays no part.
    RenderWithCallback(rxCallback, bShadowPass, m_uForcedRenderFlags);
}

// Lets an update through once per frame, however many walks of the tree reach the attachment. A
// forced call is let through every time and also takes the stamp, so an unforced call later in the
// same frame is turned away.
bool Tolva_AnimationAttachment::ConsumeUpdateStamp(bool bForce) const
{
    int const iFrame = static_cast<int>(Tolva_Timers::GetFrameNumber());
    if (!bForce && m_iUpdateStamp == iFrame)
        return false;
    m_iUpdateStamp = iFrame;
    return true;
}

Tolva_AnimationAttachment* Tolva_AnimationAttachment::FinishClone(Tolva_AnimationAttachment* pxCopy,
                                                                  Tolva_Animation* pxNewParent)
{
    pxCopy->m_pxParent = pxNewParent;
    // Copies the rest of the list by recursion, each clone making the next, so the order is kept
    // and the depth grows with the list's length. The copy is given its parent but not entered in
    // the parent's list: the caller receives the new head and has to hang it there.
    pxCopy->m_pxNext = m_pxNext ? m_pxNext->Clone(pxNewParent) : nullptr;
    return pxCopy;
}

// ---- bone-relative ----

Tolva_AnimationAttachment_BoneRelative::Tolva_AnimationAttachment_BoneRelative(
    Tolva_AnimationAttachment_BoneRelative const* pxSource)
    : Tolva_AnimationAttachment(pxSource)
{
    if (!pxSource)
        return;
    m_iBoneIndex = pxSource->m_iBoneIndex;
    m_xBoneRelativePosition = pxSource->m_xBoneRelativePosition;
    m_xBoneRelativeRotation = pxSource->m_xBoneRelativeRotation;
}

// Does not search: the attachment hangs on exactly the parent given. Unlike the marker version, a
// failed link never deletes the attachment, whatever bDeleteOnUnlink says, so it stays with the
// caller.
bool Tolva_AnimationAttachment_BoneRelative::LinkAttachment_BoneRelative(Tolva_Animation* pxParent,
                                                                         Tolva_Vector_3 const& rxPosition,
                                                                         Tolva_Quat const& rxRotation, int iBone,
                                                                         bool bDeleteOnUnlink)
{
    // Linking a linked attachment again would put it in a list twice.
    if (!pxParent || m_pxParent || WouldCloseLoop(pxParent))
        return false;
    // The bone index is stored unchecked. One outside the posed bones makes each placement fail in
    // GetBoneWorldTransform, so the attachment stays linked but never gets a current place.
    m_iBoneIndex = iBone;
    m_xBoneRelativePosition = rxPosition;
    m_xBoneRelativeRotation = rxRotation;
    pxParent->InvalidateCoarseBoundingSphere();
    InsertIntoParent(pxParent, bDeleteOnUnlink);
    return true;
}

bool Tolva_AnimationAttachment_BoneRelative::ComputeBoneRelative(Tolva_Animation_ModelSpaceTransforms const& rxTransforms,
                                                                 Tolva_Vector_3& rxPosition,
                                                                 Tolva_Matrix_3x3& rxOrientation) const
{
    Tolva_Matrix_3x3 xRotation;
    Tolva_Vector_3 xTranslation;
    if (!GetBoneWorldTransform(rxTransforms, m_iBoneIndex, xRotation, xTranslation))
        return false;
    // The stored position and rotation are in the bone's space; turning them by the bone and
    // adding its translation takes them into the world.
    rxPosition = xRotation * m_xBoneRelativePosition + xTranslation;
    rxOrientation = xRotation * Tolva_AnimationAttachment_QuatMatrix(m_xBoneRelativeRotation);
    return true;
}

// The skin is not needed, since the place comes from a bone rather than a marker. Storing through
// SetCachedPositionAndOrient keeps the overrides in force.
bool Tolva_AnimationAttachment_BoneRelative::UpdateCachedPosition(Tolva_Animation_ModelSpaceTransforms const& rxTransforms,
                                                                  Tolva_Hierarchy_Skin const*) const
{
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    if (!ComputeBoneRelative(rxTransforms, xPosition, xOrientation))
        return false;
    SetCachedPositionAndOrient(xPosition, xOrientation);
    return true;
}

// ---- carried animations ----

void Tolva_AnimationAttachment_CarriedAnimation::Destroy()
{
    // The pointer is cleared whether or not the animation was ours to delete, so calling this
    // again does nothing.
    if (m_bDelete)
        delete m_pxAnimation;
    m_pxAnimation = nullptr;
}

void Tolva_AnimationAttachment_CarriedAnimation::CopyFrom(Tolva_AnimationAttachment_CarriedAnimation const& rxSource)
{
    // The copy is made here, so it is always ours to delete, even when the source only borrowed
    // its animation. An animation already held would be overwritten without being freed, so the
    // holder must be empty.
    m_pxAnimation = rxSource.m_pxAnimation ? new Tolva_Animation(rxSource.m_pxAnimation) : nullptr;
    m_bDelete = true;
}

// Like the other forwarding calls here, this does nothing without an animation, which spares the
// attachments that use it a check of their own.
void Tolva_AnimationAttachment_CarriedAnimation::SetAttachedTo(Tolva_Animation* pxParent) const
{
    if (m_pxAnimation)
        m_pxAnimation->SetAttachedTo(pxParent);
}

void Tolva_AnimationAttachment_CarriedAnimation::Update(float fTime) const
{
    if (m_pxAnimation)
        m_pxAnimation->DeprecatedAnimationUpdate(fTime, true);
}

void Tolva_AnimationAttachment_CarriedAnimation::SetAlpha(float fAlpha, bool bRecurse) const
{
    if (m_pxAnimation)
        m_pxAnimation->SetAlpha(fAlpha, bRecurse);
}

void Tolva_AnimationAttachment_CarriedAnimation::SetRGB(float fRed, float fGreen, float fBlue, bool bRecurse) const
{
    if (m_pxAnimation)
        m_pxAnimation->SetRGB(fRed, fGreen, fBlue, bRecurse);
}

void Tolva_AnimationAttachment_CarriedAnimation::SetRespectMaterialOverrides(bool bRespect, bool bRecurse) const
{
    if (m_pxAnimation)
        m_pxAnimation->SetRespectMaterialOverrides(bRespect, bRecurse);
}

bool Tolva_AnimationAttachment_CarriedAnimation::LOSTest(Tolva_LOS_InputData const* pxInput,
                                                         Tolva_LOS_OutputData* pxOutput) const
{
    // Without an animation there is nothing to hit: the answer is false and the output is not
    // touched.
    return m_pxAnimation && m_pxAnimation->LOSTest(pxInput, pxOutput);
}

void Tolva_AnimationAttachment_CarriedAnimation::Place(Tolva_AnimationAttachment const& rxAttachment,
                                                       bool bMovementOffset) const
{
    if (!m_pxAnimation)
        return;
    // The movement offset changes the attachment's cache, so it has to be applied before the cache
    // is read below.
    if (bMovementOffset)
        rxAttachment.ApplyAnimationMovementOffset(m_pxAnimation);
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    // Reads the cache without checking its stamp. That holds because callers come here straight
    // after a successful placement.
    rxAttachment.GetCachedPositionAndOrient(xPosition, xOrientation);
    m_pxAnimation->SetPositionAndOrientation(xPosition, xOrientation);
}

void Tolva_AnimationAttachment_CarriedAnimation::UpdateCoarseBoundingSphere() const
{
    if (m_pxAnimation)
        m_pxAnimation->RecomputeCoarseBoundingSphere();
}

bool Tolva_AnimationAttachment_CarriedAnimation::GetCoarseBoundingSphere(Tolva_Vector_3& rxCentre, float& rfRadius) const
{
    // A negative radius means the animation has no usable sphere; the outputs then stay untouched.
    // A radius of zero is accepted.
    if (!m_pxAnimation || m_pxAnimation->GetBoundsData().GetRadius() < 0.0f)
        return false;
    rxCentre = m_pxAnimation->GetBoundsData().GetCentre();
    rfRadius = m_pxAnimation->GetBoundsData().GetRadius();
    return true;
}

void Tolva_AnimationAttachment_CarriedAnimation::Render(Tolva_Vector_3 const& rxPosition,
                                                        Tolva_Matrix_3x3 const& rxOrientation, unsigned int uFlags) const
{
    if (!m_pxAnimation)
        return;
    // Drawing uses the animation's own place, so that is set first, and it stays changed after the
    // call.
    m_pxAnimation->SetPositionAndOrientation(rxPosition, rxOrientation);
    m_pxAnimation->Render_Internal(uFlags);
}

void Tolva_AnimationAttachment_CarriedAnimation::RenderWithCallback(Tolva_AnimationAttachment_RenderCB& rxCallback,
                                                                    unsigned int uFlags) const
{
    if (m_pxAnimation)
        rxCallback.RenderAnimation(m_pxAnimation, uFlags);
}

// Runs on the payload flag passed in by the attachment, not on m_bDelete, which matters only to
// Destroy.
void Tolva_AnimationAttachment_CarriedAnimation::OnParentDeletion(bool bOwned)
{
    if (!bOwned || !m_pxAnimation)
        return;
    // Detached first, so the animation no longer points at its parent while its destructor runs.
    m_pxAnimation->SetAttachedTo(nullptr);
    delete m_pxAnimation;
    // The attachment's destructor calls Destroy later; without this it could delete the same
    // animation twice.
    m_pxAnimation = nullptr;
}

// ---- animation ----

Tolva_AnimationAttachment_Animation::Tolva_AnimationAttachment_Animation(Tolva_Animation* pxAnimation,
                                                                         bool bDeleteWithParent)
{
    m_xCarried.m_pxAnimation = pxAnimation;
    // There are two separate ownership switches: this flag covers the parent's deletion, while
    // m_bDelete in the holder decides what the attachment's own destructor does.
    SetOwnsPayload(bDeleteWithParent);
    SetLOSTestable(true);
}

Tolva_AnimationAttachment_Animation::Tolva_AnimationAttachment_Animation(Tolva_AnimationAttachment_Animation const* pxSource)
    : Tolva_AnimationAttachment(pxSource)
{
    if (pxSource)
        m_xCarried.CopyFrom(pxSource->m_xCarried);
    m_xCarried.m_bDelete = true;
    // Copies use the movement offset whatever the source was set to.
    m_bUseMovementOffset = true;
    // The base copy constructor clears this flag, so it has to be set again here.
    SetLOSTestable(true);
}

Tolva_AnimationAttachment_Animation::~Tolva_AnimationAttachment_Animation()
{
    m_xCarried.Destroy();
}

void Tolva_AnimationAttachment_Animation::SetDeleteAnimOnUnlink(bool bDelete)
{
    // Turning this on hands the animation to the attachment's destructor and withdraws the payload
    // flag, leaving a single owner. Turning it off does not give the payload flag back.
    m_xCarried.m_bDelete = bDelete;
    if (bDelete)
        SetOwnsPayload(false);
}

unsigned int Tolva_AnimationAttachment_Animation::GetSkinHashID() const
{
    return m_xCarried.m_pxAnimation ? m_xCarried.m_pxAnimation->GetSkinHashID() : 0u;
}

bool Tolva_AnimationAttachment_Animation::LinkAttachment(Tolva_Animation* pxParent, unsigned int uMarkerHash,
                                                         bool bDeleteOnUnlink)
{
    // The carried animation is read before the link: a failed link may
    // destroy this attachment.
    Tolva_Animation* const pxCarried = m_xCarried.m_pxAnimation;
    if (!Tolva_AnimationAttachment::LinkAttachment(pxParent, uMarkerHash, bDeleteOnUnlink))
        return false;
    // Uses m_pxParent, not the argument: the marker may have been found on an animation nested
    // below pxParent, and that one is the real parent.
    if (pxCarried)
        pxCarried->SetAttachedTo(m_pxParent);
    return true;
}

void Tolva_AnimationAttachment_Animation::UnlinkAttachment()
{
    // Has to come before the base call, which may delete this attachment and the holder with it.
    if (m_pxParent)
        m_xCarried.SetAttachedTo(nullptr);
    Tolva_AnimationAttachment::UnlinkAttachment();
}

void Tolva_AnimationAttachment_Animation::OnParentVisibilityChanged(bool bHidden)
{
    if (m_xCarried.m_pxAnimation)
        m_xCarried.m_pxAnimation->NotifyAttachmentsOfVisibility(bHidden);
}

void Tolva_AnimationAttachment_Animation::OnParentTeleport()
{
    Tolva_Animation* const pxCarried = m_xCarried.m_pxAnimation;
    if (!pxCarried)
        return;
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    // The order of the tests matters: the marker lookup fills in the place that the teleport call
    // uses. The owner is moved only if the slot is known, the marker is found and the carried
    // animation has an owner.
    if (m_pxParent && m_iSkinSlot >= 0 &&
        m_pxParent->GetMarkerLocationInWorldSpace(m_iMarkerIndex, static_cast<unsigned int>(m_iSkinSlot), xPosition,
                                                  xOrientation) &&
        pxCarried->GetOwnerGuid() != Tolva_Animation::kuNoOwner)
        Tolva_AnimationAttachment_Neighbours::Get().TeleportOwner(pxCarried->GetOwnerGuid(), xPosition, xOrientation);
    // Passed on even when no owner was moved, so attachments further down the tree still hear of
    // the teleport.
    pxCarried->NotifyAttachmentsOfTeleport();
}

Tolva_AnimationAttachment* Tolva_AnimationAttachment_Animation::Clone(Tolva_Animation* pxNewParent)
{
    auto* const pxCopy = new Tolva_AnimationAttachment_Animation(this);
    // A clone does not go through LinkAttachment, which would otherwise tell the carried animation
    // about its parent.
    pxCopy->m_xCarried.SetAttachedTo(pxNewParent);
    return FinishClone(pxCopy, pxNewParent);
}

void Tolva_AnimationAttachment_Animation::Update(float fTime, bool bForce)
{
    if (!ConsumeUpdateStamp(bForce))
        return;
    // The override lasts for one update, and any negative value means none. With 0.5 set,
    // Update(0.016) advances by 0.5 and the next one by its own time. Zero is a valid override
    // that holds the animation still once. A call turned away by the stamp leaves it waiting.
    if (m_fUpdateTimeOverride >= 0.0f)
    {
        fTime = m_fUpdateTimeOverride;
        m_fUpdateTimeOverride = -1.0f;
    }
    m_xCarried.Update(fTime);
}

void Tolva_AnimationAttachment_Animation::SetSkin(unsigned int uSkinHash)
{
    if (m_xCarried.m_pxAnimation)
        m_xCarried.m_pxAnimation->SetSkin(uSkinHash, 0);
}

bool Tolva_AnimationAttachment_Animation::UpdateCachedPosition(Tolva_Animation_ModelSpaceTransforms const& rxTransforms,
                                                               Tolva_Hierarchy_Skin const* pxSkin) const
{
    if (!Tolva_AnimationAttachment::UpdateCachedPosition(rxTransforms, pxSkin))
        return false;
    // Placed only after a success, since after a failure the cache may still hold an old place.
    m_xCarried.Place(*this, m_bUseMovementOffset);
    return true;
}

// ---- bone-relative animation ----

Tolva_AnimationAttachment_BoneRelativeAnimation::Tolva_AnimationAttachment_BoneRelativeAnimation(
    Tolva_Animation* pxAnimation, bool bDeleteWithParent, bool bLOSTestable)
{
    m_xCarried.m_pxAnimation = pxAnimation;
    SetOwnsPayload(bDeleteWithParent);
    SetLOSTestable(bLOSTestable);
}

Tolva_AnimationAttachment_BoneRelativeAnimation::Tolva_AnimationAttachment_BoneRelativeAnimation(
    Tolva_AnimationAttachment_BoneRelativeAnimation const* pxSource)
    : Tolva_AnimationAttachment_BoneRelative(pxSource)
{
    if (pxSource)
        m_xCarried.CopyFrom(pxSource->m_xCarried);
    // The copy always deletes its own animation. Line-of-sight testing stays off, as the base copy
    // left it, until Clone carries the source's setting over.
    m_xCarried.m_bDelete = true;
}

Tolva_AnimationAttachment_BoneRelativeAnimation::~Tolva_AnimationAttachment_BoneRelativeAnimation()
{
    m_xCarried.Destroy();
}

bool Tolva_AnimationAttachment_BoneRelativeAnimation::LinkAttachment_BoneRelative(Tolva_Animation* pxParent,
                                                                                  Tolva_Vector_3 const& rxPosition,
                                                                                  Tolva_Quat const& rxRotation,
                                                                                  int iBone, bool bDeleteOnUnlink)
{
    if (!Tolva_AnimationAttachment_BoneRelative::LinkAttachment_BoneRelative(pxParent, rxPosition, rxRotation, iBone,
                                                                             bDeleteOnUnlink))
        return false;
    // No nested search takes place for bone links, so the argument is the real parent here.
    m_xCarried.SetAttachedTo(pxParent);
    return true;
}

void Tolva_AnimationAttachment_BoneRelativeAnimation::UnlinkAttachment()
{
    if (m_pxParent)
        m_xCarried.SetAttachedTo(nullptr);
    Tolva_AnimationAttachment::UnlinkAttachment();
}

Tolva_AnimationAttachment* Tolva_AnimationAttachment_BoneRelativeAnimation::Clone(Tolva_Animation* pxNewParent)
{
    auto* const pxCopy = new Tolva_AnimationAttachment_BoneRelativeAnimation(this);
    // Needed because the base copy constructor drops this flag, and for this kind it is a choice
    // made at construction rather than always on.
    pxCopy->SetLOSTestable(IsLOSTestable());
    pxCopy->m_xCarried.SetAttachedTo(pxNewParent);
    return FinishClone(pxCopy, pxNewParent);
}

void Tolva_AnimationAttachment_BoneRelativeAnimation::Update(float fTime, bool bForce)
{
    if (ConsumeUpdateStamp(bForce))
        m_xCarried.Update(fTime);
}

bool Tolva_AnimationAttachment_BoneRelativeAnimation::UpdateCachedPosition(
    Tolva_Animation_ModelSpaceTransforms const& rxTransforms, Tolva_Hierarchy_Skin const* pxSkin) const
{
    if (!Tolva_AnimationAttachment_BoneRelative::UpdateCachedPosition(rxTransforms, pxSkin))
        return false;
    // This kind has no switch for the movement offset: it is applied on every placement.
    m_xCarried.Place(*this, true);
    return true;
}

// ---- particle effects ----

Tolva_AnimationAttachment_PFX::Tolva_AnimationAttachment_PFX(unsigned int uEffectHandle, bool bOwnsEffect)
    : m_uEffectHandle(uEffectHandle), m_ucEffectFlags(Tolva_AnimationAttachment_PFXFlags::kucDeleteWhenGone)
{
    SetOwnsPayload(bOwnsEffect);
}

Tolva_AnimationAttachment_PFX::Tolva_AnimationAttachment_PFX(unsigned int uEffectHash, unsigned short usEffectFlags,
                                                             unsigned int uExtra)
    : m_ucEffectFlags(static_cast<uint8_t>(Tolva_AnimationAttachment_Local::EffectStartFlags(true)))
{
    m_uEffectHandle = Tolva_AnimationAttachment_Local::CreateEffectAtOrigin(uEffectHash, usEffectFlags, uExtra);
    // The attachment made the effect, so it is also the one to destroy it.
    SetOwnsPayload(true);
}

// A copy carries the source's effect handle rather than creating an effect. It gets neither start
// flag, so linking or updating the copy does not start the effect.
Tolva_AnimationAttachment_PFX::Tolva_AnimationAttachment_PFX(Tolva_AnimationAttachment_PFX const* pxSource)
    : Tolva_AnimationAttachment(pxSource), m_uEffectHandle(pxSource ? pxSource->m_uEffectHandle : 0u),
      m_ucEffectFlags(Tolva_AnimationAttachment_PFXFlags::kucDeleteWhenGone)
{
}

Tolva_AnimationAttachment_PFX::~Tolva_AnimationAttachment_PFX()
{
    Tolva_AnimationAttachment_Local::DestroyEffectIfOwned(OwnsPayload(), m_uEffectHandle);
}

bool Tolva_AnimationAttachment_PFX::LinkAttachment(Tolva_Animation* pxParent, unsigned int uMarkerHash,
                                                   bool bDeleteOnUnlink)
{
    // After a failure this object may already be deleted, so nothing may be read from it before
    // returning.
    if (!Tolva_AnimationAttachment::LinkAttachment(pxParent, uMarkerHash, bDeleteOnUnlink))
        return false;
    if (Tolva_AnimationAttachment_Neighbours::Get().EffectExists(m_uEffectHandle))
    {
        // Update clears the pending flag once it has started the effect, and unlinking stops the
        // effect. Linking again therefore has to set the flag anew or the effect would stay
        // stopped. An effect that was handed in never has kucStartWhenLinked, so it is not started
        // from here.
        bool const bStart = (m_ucEffectFlags & Tolva_AnimationAttachment_PFXFlags::kucStartWhenLinked) != 0;
        m_ucEffectFlags = static_cast<uint8_t>(bStart ? (m_ucEffectFlags | Tolva_AnimationAttachment_PFXFlags::kucStartPending)
                                                      : (m_ucEffectFlags & ~Tolva_AnimationAttachment_PFXFlags::kucStartPending));
    }
    return true;
}

void Tolva_AnimationAttachment_PFX::UnlinkAttachment()
{
    Tolva_AnimationAttachment_Local::StopEffectIfLinked(m_pxParent != nullptr, m_uEffectHandle);
    Tolva_AnimationAttachment::UnlinkAttachment();
}

bool Tolva_AnimationAttachment_PFX::NeedsDeleting() const
{
    return Tolva_AnimationAttachment_Local::EffectGone(m_ucEffectFlags, m_uEffectHandle);
}

void Tolva_AnimationAttachment_PFX::OnParentVisibilityChanged(bool bHidden)
{
    Tolva_AnimationAttachment_Local::HideEffect(m_uEffectHandle, bHidden);
}

Tolva_AnimationAttachment* Tolva_AnimationAttachment_PFX::Clone(Tolva_Animation* pxNewParent)
{
    return FinishClone(new Tolva_AnimationAttachment_PFX(this), pxNewParent);
}

void Tolva_AnimationAttachment_PFX::Update(float, bool bForce)
{
    if (!ConsumeUpdateStamp(bForce))
        return;
    // The two nulls only ask whether the place is current. Until it is, the pending flag stays set
    // and a later update tries again, so the effect does not start at the origin where it was
    // made.
    if (!(m_ucEffectFlags & Tolva_AnimationAttachment_PFXFlags::kucStartPending) ||
        !GetWorldRelativePosition(nullptr, nullptr))
        return;
    m_ucEffectFlags = static_cast<uint8_t>(m_ucEffectFlags & ~Tolva_AnimationAttachment_PFXFlags::kucStartPending);
    Tolva_AnimationAttachment_Neighbours::Get().StartEffect(m_uEffectHandle);
}

bool Tolva_AnimationAttachment_PFX::UpdateCachedPosition(Tolva_Animation_ModelSpaceTransforms const& rxTransforms,
                                                         Tolva_Hierarchy_Skin const* pxSkin) const
{
    bool const bPlaced = Tolva_AnimationAttachment::UpdateCachedPosition(rxTransforms, pxSkin);
    // The result is also false when the effect is gone, even if the marker was placed correctly.
    return Tolva_AnimationAttachment_Local::FollowWithEffect(*this, bPlaced, m_uEffectHandle, m_ucEffectFlags);
}

void Tolva_AnimationAttachment_PFX::Render(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                           unsigned int)
{
    // Passes the member itself, not a copy as FollowWithEffect does, so here the effect system can
    // clear the attachment's handle. The render flags have no bearing on an effect.
    Tolva_AnimationAttachment_Neighbours::Get().SetEffectPosition(
        m_uEffectHandle, rxPosition, rxOrientation,
        (m_ucEffectFlags & Tolva_AnimationAttachment_PFXFlags::kucStartPending) != 0);
}

Tolva_AnimationAttachment_BoneRelativePFX::Tolva_AnimationAttachment_BoneRelativePFX(unsigned int uEffectHandle,
                                                                                     bool bOwnsEffect)
    : m_uEffectHandle(uEffectHandle), m_ucEffectFlags(Tolva_AnimationAttachment_PFXFlags::kucDeleteWhenGone)
{
    SetOwnsPayload(bOwnsEffect);
}

Tolva_AnimationAttachment_BoneRelativePFX::Tolva_AnimationAttachment_BoneRelativePFX(unsigned int uEffectHash,
                                                                                     unsigned short usEffectFlags,
                                                                                     unsigned int uExtra)
    : m_ucEffectFlags(static_cast<uint8_t>(Tolva_AnimationAttachment_Local::EffectStartFlags(true)))
{
    m_uEffectHandle = Tolva_AnimationAttachment_Local::CreateEffectAtOrigin(uEffectHash, usEffectFlags, uExtra);
    // As with the marker kind, an effect created here is owned here and waits for its first placed
    // update to start.
    SetOwnsPayload(true);
}

Tolva_AnimationAttachment_BoneRelativePFX::Tolva_AnimationAttachment_BoneRelativePFX(
    Tolva_AnimationAttachment_BoneRelativePFX const* pxSource)
    : Tolva_AnimationAttachment_BoneRelative(pxSource), m_uEffectHandle(pxSource ? pxSource->m_uEffectHandle : 0u),
      m_ucEffectFlags(Tolva_AnimationAttachment_PFXFlags::kucDeleteWhenGone)
{
}

Tolva_AnimationAttachment_BoneRelativePFX::~Tolva_AnimationAttachment_BoneRelativePFX()
{
    Tolva_AnimationAttachment_Local::DestroyEffectIfOwned(OwnsPayload(), m_uEffectHandle);
}

void Tolva_AnimationAttachment_BoneRelativePFX::UnlinkAttachment()
{
    // Comes before the base call for the same reason as in the marker kind: afterwards the parent
    // is cleared and this object may be gone.
    Tolva_AnimationAttachment_Local::StopEffectIfLinked(m_pxParent != nullptr, m_uEffectHandle);
    Tolva_AnimationAttachment::UnlinkAttachment();
}

bool Tolva_AnimationAttachment_BoneRelativePFX::NeedsDeleting() const
{
    return Tolva_AnimationAttachment_Local::EffectGone(m_ucEffectFlags, m_uEffectHandle);
}

void Tolva_AnimationAttachment_BoneRelativePFX::OnParentVisibilityChanged(bool bHidden)
{
    Tolva_AnimationAttachment_Local::HideEffect(m_uEffectHandle, bHidden);
}

Tolva_AnimationAttachment* Tolva_AnimationAttachment_BoneRelativePFX::Clone(Tolva_Animation* pxNewParent)
{
    return FinishClone(new Tolva_AnimationAttachment_BoneRelativePFX(this), pxNewParent);
}

void Tolva_AnimationAttachment_BoneRelativePFX::Update(float, bool bForce)
{
    if (!ConsumeUpdateStamp(bForce))
        return;
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    // Without a current place the effect is neither moved nor started; a pending start waits for a
    // later update.
    if (!GetWorldRelativePosition(&xPosition, &xOrientation))
        return;
    bool const bPending = (m_ucEffectFlags & Tolva_AnimationAttachment_PFXFlags::kucStartPending) != 0;
    Tolva_AnimationAttachment_Neighbours& rxFX = Tolva_AnimationAttachment_Neighbours::Get();
    // Unlike the marker kind, this moves the effect on every update, not only in the placement
    // pass. When a start is pending, the position goes first so that the effect begins at the
    // bone.
    rxFX.SetEffectPosition(m_uEffectHandle, xPosition, xOrientation, bPending);
    if (bPending)
    {
        rxFX.StartEffect(m_uEffectHandle);
        m_ucEffectFlags = static_cast<uint8_t>(m_ucEffectFlags & ~Tolva_AnimationAttachment_PFXFlags::kucStartPending);
    }
}

bool Tolva_AnimationAttachment_BoneRelativePFX::UpdateCachedPosition(Tolva_Animation_ModelSpaceTransforms const& rxTransforms,
                                                                     Tolva_Hierarchy_Skin const* pxSkin) const
{
    bool const bPlaced = Tolva_AnimationAttachment_BoneRelative::UpdateCachedPosition(rxTransforms, pxSkin);
    return Tolva_AnimationAttachment_Local::FollowWithEffect(*this, bPlaced, m_uEffectHandle, m_ucEffectFlags);
}

// ---- corona ----

Tolva_AnimationAttachment_Corona::Tolva_AnimationAttachment_Corona(int iCoronaHandle, bool bOwnsCorona)
    : m_iCoronaHandle(iCoronaHandle)
{
    SetOwnsPayload(bOwnsCorona);
}

Tolva_AnimationAttachment_Corona::Tolva_AnimationAttachment_Corona(Tolva_AnimationAttachment_Corona const* pxSource)
    : Tolva_AnimationAttachment(pxSource)
{
    // Unlike effects and projector lights, a corona is duplicated for the copy, so source and copy
    // each have their own and the copy can own it. A handle of -1 means there is none.
    m_iCoronaHandle = pxSource ? Tolva_AnimationAttachment_Neighbours::Get().CopyCorona(pxSource->m_iCoronaHandle) : -1;
    SetOwnsPayload(true);
}

Tolva_AnimationAttachment* Tolva_AnimationAttachment_Corona::Clone(Tolva_Animation* pxNewParent)
{
    return FinishClone(new Tolva_AnimationAttachment_Corona(this), pxNewParent);
}

void Tolva_AnimationAttachment_Corona::PlaceCorona(Tolva_Vector_3 const& rxPosition,
                                                   Tolva_Matrix_3x3 const& rxOrientation) const
{
    Tolva_AnimationAttachment_Neighbours& rxFX = Tolva_AnimationAttachment_Neighbours::Get();
    rxFX.SetCoronaPosition(m_iCoronaHandle, rxPosition);
    // The third column of the orientation is its z axis in world space, so the corona faces along
    // the attachment's z.
    rxFX.SetCoronaDirection(m_iCoronaHandle, rxOrientation.GetColumn(2));
}

bool Tolva_AnimationAttachment_Corona::UpdateCachedPosition(Tolva_Animation_ModelSpaceTransforms const& rxTransforms,
                                                            Tolva_Hierarchy_Skin const* pxSkin) const
{
    if (!Tolva_AnimationAttachment::UpdateCachedPosition(rxTransforms, pxSkin))
        return false;
    // Uses the cached values rather than the raw marker place, so overrides and the marker offset
    // apply to the corona too.
    PlaceCorona(m_xCachedPosition, m_xCachedOrientation);
    return true;
}

void Tolva_AnimationAttachment_Corona::Render(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                              unsigned int)
{
    PlaceCorona(rxPosition, rxOrientation);
}

void Tolva_AnimationAttachment_Corona::OnParentDeletion()
{
    if (OwnsPayload() && m_iCoronaHandle >= 0)
    {
        Tolva_AnimationAttachment_Neighbours::Get().DestroyCorona(m_iCoronaHandle);
        // Clearing the handle makes a second call harmless, since the test above lets only handles
        // of 0 and up through.
        m_iCoronaHandle = -1;
    }
}

// ---- projector ----

Tolva_AnimationAttachment_Projector::Tolva_AnimationAttachment_Projector(int iLightHandle, bool bOwnsLight)
    : m_iLightHandle(iLightHandle)
{
    SetOwnsPayload(bOwnsLight);
}

Tolva_AnimationAttachment_Projector::Tolva_AnimationAttachment_Projector(Tolva_AnimationAttachment_Projector const* pxSource)
    : Tolva_AnimationAttachment(pxSource), m_iLightHandle(pxSource ? pxSource->m_iLightHandle : -1)
{
}

Tolva_AnimationAttachment_Projector::~Tolva_AnimationAttachment_Projector()
{
    if (!OwnsPayload())
        return;
    // The handle is looked up rather than trusted to be live: if the light has already gone, the
    // lookup gives null and there is nothing to destroy.
    if (Tolva_Photon* const pxLight = Tolva_Photon_System::GetPhotonPointer(m_iLightHandle))
        Tolva_Photon_System::DestroyPhoton(pxLight);
}

Tolva_AnimationAttachment* Tolva_AnimationAttachment_Projector::Clone(Tolva_Animation* pxNewParent)
{
    return FinishClone(new Tolva_AnimationAttachment_Projector(this), pxNewParent);
}

// The result says whether the light exists, not whether it was moved. Update relies on that before
// it uses the light.
bool Tolva_AnimationAttachment_Projector::PlaceLight() const
{
    Tolva_Photon* const pxLight = Tolva_Photon_System::GetPhotonPointer(m_iLightHandle);
    if (!pxLight)
        return false;
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    if (!GetWorldRelativePosition(&xPosition, &xOrientation))
        return true;
    Tolva_Vector_3 const xMove = pxLight->m_xPosition - xPosition;
    // Compares squared lengths to save a root: 1e-6 stands for a move of 0.001. A move of 0.0005
    // gives 2.5e-7 and is skipped. The distance is measured from where the light was last put, so
    // slow drift adds up until it passes the limit.
    if (xMove.Dot(xMove) >= Tolva_AnimationAttachment_Local::kfMinMoveSqd)
    {
        pxLight->m_xPosition = xPosition;
        // The light's box was worked out for the old position, so it goes stale with the move.
        // Skipping tiny moves saves that work.
        pxLight->m_bBoundingBoxValid = false;
    }
    // Set each time, because the light may turn without moving.
    pxLight->SetOrientation(xOrientation);
    return true;
}

void Tolva_AnimationAttachment_Projector::Update(float, bool bForce)
{
    if (!ConsumeUpdateStamp(bForce))
        return;
    // A true result means the light was found just now, which is why this second lookup is used
    // without a null check.
    if (PlaceLight())
        Tolva_Photon_System::GetPhotonPointer(m_iLightHandle)->UpdateVertices();
}

bool Tolva_AnimationAttachment_Projector::UpdateCachedPosition(Tolva_Animation_ModelSpaceTransforms const& rxTransforms,
                                                               Tolva_Hierarchy_Skin const* pxSkin) const
{
    if (!Tolva_AnimationAttachment::UpdateCachedPosition(rxTransforms, pxSkin))
        return false;
    // The result is ignored on purpose of the return value: a missing light does not make the
    // placement of the marker a failure.
    PlaceLight();
    return true;
}
