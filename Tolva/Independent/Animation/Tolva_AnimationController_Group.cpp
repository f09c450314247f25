/*
 * Mixes a chain of child controllers, joined by blends, into one store of bone and motion data.
 * UpdateTimers resets the store, advances the children, works out their m_fWeight and drops those
 * that are finished; the Tween methods then walk the same chain and use those weights, so the
 * timers must be updated first. Nested groups are reached through the same virtual calls and merge
 * their store into the parent's, while groups with a shared store write there directly. Deleting a
 * controller also deletes its outgoing blend and what that leads to, so links are cut before a
 * single child goes. The low 16 bits of the group word must match the length of the chain.
 */
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <new>

// The store pointer of a sharing group is copied from the parent here, and kuWordOwnsStore stays
// clear so that the destructor leaves the store alone. A failed allocation also leaves the bit
// clear and the pointer null, which is why the methods that use the store test it first.
Tolva_AnimationController_Group::Tolva_AnimationController_Group(unsigned int uID, unsigned int uFlags,
                                                                 unsigned int uOrderKey,
                                                                 Tolva_AnimationController_Group* pxParent)
    : Tolva_AnimationController(uID, uFlags, uOrderKey)
{
    if (uFlags & kuFlagSharedStore)
        m_pxTweenStore = pxParent ? pxParent->m_pxTweenStore : nullptr;
    else if ((m_pxTweenStore = new (std::nothrow) Tolva_Hierarchy_Tween))
        m_uGroupWord |= kuWordOwnsStore;
}

Tolva_AnimationController_Group::~Tolva_AnimationController_Group()
{
    // The controller data is told first, while the children and the store still exist.
    if (GetAnimation())
        GetAnimation()->GetControllerData().ForgetGroup(this);
    // Children go before the store because a child group with kuFlagSharedStore holds a copy of
    // the same pointer.
    DeleteChildren();
    if (m_uGroupWord & kuWordOwnsStore)
        delete m_pxTweenStore;
    m_pxTweenStore = nullptr;
}

void Tolva_AnimationController_Group::DeleteChildren()
{
    // The head is kept in a local and the group is emptied before anything is deleted, so a
    // child's destructor that looks back at this group finds no children. The additive and
    // ownership bits survive the mask.
    Tolva_AnimationController* const pxFirst = m_pxFirstChild;
    m_pxFirstChild = m_pxLastChild = nullptr;
    m_uGroupWord &= ~(kuWordChildCountMask | kuWordAllSubset);
    DeleteControllerAndChain(pxFirst);
}

void Tolva_AnimationController_Group::SetAdditive(bool bAdditive)
{
    // The bit takes effect at the next mixing pass, where it makes the group hand bAdditive as
    // true to its children whatever their blends say.
    m_uGroupWord = bAdditive ? m_uGroupWord | kuWordAdditive : m_uGroupWord & ~kuWordAdditive;
}

// Compares addresses along the chain, so the cost grows with the number of children. A null
// argument gives false, since the loop ends before it could compare one.
bool Tolva_AnimationController_Group::IsChild(Tolva_AnimationController const* pxController) const
{
    for (Tolva_AnimationController const* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->GetNextController())
        if (pxChild == pxController)
            return true;
    return false;
}

bool Tolva_AnimationController_Group::AddChildController(Tolva_AnimationController& rxChild,
                                                         Tolva_AnimationBlend* pxBlend)
{
    if (TryAddChildController(rxChild, pxBlend))
        return true;
    // An unblended child may be refused too; deleting a null blend does nothing.
    delete pxBlend;
    return false;
}

// Both tests come before the chain is touched. The limit applies only with a blend, because
// without one the chain is emptied and the count restarts at 0.
bool Tolva_AnimationController_Group::TryAddChildController(Tolva_AnimationController& rxChild,
                                                            Tolva_AnimationBlend* pxBlend)
{
    // The count is 16 bits of the group word: one more child would wrap it.
    if (rxChild.m_pxNextBlend || (pxBlend && GetNumChildren() >= kuMaxChildren))
        return false;
    if (!pxBlend)
    {
        // An unblended child replaces the whole chain.
        while (m_pxFirstChild)
            DestroyChildController(m_pxFirstChild);
    }
    rxChild.m_uParentID = GetID();
    if (!m_pxFirstChild)
    {
        // A null m_pxPreviousBlend is how the rest of the class recognises the first child, so the
        // blend is dropped rather than kept for later.
        delete pxBlend; // a first child has no incoming blend
        m_pxFirstChild = m_pxLastChild = &rxChild;
    }
    else if (m_pxLastChild->GetOrderKey() >= rxChild.GetOrderKey())
    {
        // Appending is the case for a key equal to or below the last one. With keys 30, 20 and a
        // new 20, the test 20 >= 20 puts the newcomer after the older 20, which keeps equal keys
        // in insertion order.
        m_pxLastChild->m_pxNextBlend = pxBlend;
        pxBlend->SetPreviousController(m_pxLastChild);
        pxBlend->SetNextController(&rxChild);
        rxChild.m_pxPreviousBlend = pxBlend;
        m_pxLastChild = &rxChild;
    }
    else
    {
        // The last child is already known to have a smaller key, so the search starts one before
        // it and stops at the first key that is not smaller. With keys 30, 20, 10 and a new 20, it
        // stops at the old 20 and the child goes between 20 and 10.
        Tolva_AnimationController* pxBefore = m_pxLastChild->GetPreviousController();
        while (pxBefore && pxBefore->GetOrderKey() < rxChild.GetOrderKey())
            pxBefore = pxBefore->GetPreviousController();
        if (pxBefore)
        {
            // The new blend leads into the new child, and the blend that was there keeps its
            // weight and its next controller but now starts from the new child. It can't be null,
            // since pxBefore lies before the last child.
            Tolva_AnimationBlend* const pxFollowing = pxBefore->m_pxNextBlend;
            pxBefore->m_pxNextBlend = pxBlend;
            pxBlend->SetPreviousController(pxBefore);
            pxBlend->SetNextController(&rxChild);
            rxChild.m_pxPreviousBlend = pxBlend;
            rxChild.m_pxNextBlend = pxFollowing;
            pxFollowing->SetPreviousController(&rxChild);
        }
        else
        {
            // On top of everything: joined to the old first child at full
            // weight. Made before the blend goes, so that a refusal keeps it.
            auto* const pxPlain = new (std::nothrow) Tolva_AnimationBlend(1.0f);
            if (!pxPlain)
                return false;
            delete pxBlend;
            // The new child has the highest key and so becomes the start of the chain that the
            // others mix over. The old first child had no incoming blend, so it needs this one,
            // and the new child is left without.
            pxPlain->SetPreviousController(&rxChild);
            pxPlain->SetNextController(m_pxFirstChild);
            m_pxFirstChild->m_pxPreviousBlend = pxPlain;
            rxChild.m_pxNextBlend = pxPlain;
            m_pxFirstChild = &rxChild;
        }
    }
    // The sum is or-ed in without a mask. At 0xFFFF children it would be 0x10000, which reads as a
    // count of 0 and sets kuWordAllSubset; the limit tested at the top prevents that.
    m_uGroupWord = (m_uGroupWord & ~kuWordChildCountMask) | (GetNumChildren() + 1);
    return true;
}

bool Tolva_AnimationController_Group::DestroyChildController(Tolva_AnimationController* pxChild)
{
    // The membership test also protects the count: a child found in the chain means the count is
    // at least 1, so the subtraction can't borrow from the upper bits.
    if (!pxChild || !IsChild(pxChild))
        return false;
    m_uGroupWord = (m_uGroupWord & ~kuWordChildCountMask) | (GetNumChildren() - 1);
    if (pxChild == m_pxFirstChild)
    {
        // The first child has no incoming blend, so it is deleted directly. Its outgoing blend
        // must let go of the next controller beforehand, or the deletion would run on through the
        // rest of the chain.
        Tolva_AnimationBlend* const pxOut = pxChild->m_pxNextBlend;
        Tolva_AnimationController* const pxNext = pxOut ? pxOut->DelinkNextController() : nullptr;
        if (pxNext)
        {
            // The blend this points to is deleted with the child, and the new first child must
            // have no incoming blend.
            pxNext->m_pxPreviousBlend = nullptr;
            m_pxFirstChild = pxNext;
        }
        else
            m_pxFirstChild = m_pxLastChild = nullptr;
        delete pxChild; // with its outgoing blend, which now leads nowhere
        return true;
    }
    // For a later child the incoming blend goes and the outgoing one stays. From A -b1- B -b2- C,
    // destroying B leaves A -b2- C, with b2 keeping its own weight.
    Tolva_AnimationBlend* const pxIn = pxChild->m_pxPreviousBlend;
    pxIn->PreDestructionShutdown();
    Tolva_AnimationController* const pxPrevious = pxIn->GetPreviousController();
    // Detaching the outgoing blend keeps it, and the children after it, out of the deletion below.
    Tolva_AnimationBlend* const pxOut = pxChild->DelinkNextBlend();
    pxPrevious->m_pxNextBlend = pxOut;
    if (pxOut)
        pxOut->SetPreviousController(pxPrevious);
    else
        m_pxLastChild = pxPrevious;
    delete pxIn; // and with it the child, whose outgoing link is cut
    return true;
}

bool Tolva_AnimationController_Group::DestroyChildControllers(bool (*pfnPredicate)(Tolva_AnimationController const*))
{
    for (Tolva_AnimationController* pxChild = m_pxFirstChild; pxChild;)
    {
        // The next child is read before the predicate's choice is carried out, because the current
        // one may be gone afterwards. Relinking leaves that neighbour in place.
        Tolva_AnimationController* const pxNext = pxChild->GetNextController();
        if (pfnPredicate(pxChild))
            DestroyChildController(pxChild);
        pxChild = pxNext;
    }
    return true;
}

bool Tolva_AnimationController_Group::DestroyAllChildControllers()
{
    // The chain goes as a whole, without the search and relinking that a single child needs. An
    // empty group also answers true.
    DeleteChildren();
    return true;
}

void Tolva_AnimationController_Group::CloneTweenStore(Tolva_AnimationController_Group const& rxOther)
{
    if (m_pxTweenStore && rxOther.m_pxTweenStore)
        m_pxTweenStore->Copy(*rxOther.m_pxTweenStore);
}

// Weight u goes to the blend that leads into child u + 1, as the first child has none. For A, B, C
// the weights 0.25 and 0.5 go to the blends into B and into C.
bool Tolva_AnimationController_Group::SetBlendWeights(float const* pfWeights, unsigned int uCount)
{
    if (uCount == 0 || uCount + 1 != GetNumChildren())
        return false;
    unsigned int u = 0;
    for (Tolva_AnimationBlend* pxBlend = m_pxFirstChild->m_pxNextBlend; pxBlend && u < uCount; ++u)
    {
        pxBlend->SetWeight(pfWeights[u]);
        Tolva_AnimationController* const pxNext = pxBlend->GetNextController();
        pxBlend = pxNext ? pxNext->m_pxNextBlend : nullptr;
    }
    return true;
}

// Works from the last child back, because a later blend scales down everything before it. Each
// weight is the child's share of what the later children leave. Shares 0.2, 0.3, 0.5 give the last
// blend 0.5 / 1 = 0.5 and the middle one 0.3 / 0.5 = 0.6; the first child then keeps 0.4 * 0.5 =
// 0.2.
bool Tolva_AnimationController_Group::SetControllerWeights(float const* pfShares, unsigned int uCount)
{
    if (uCount <= 1 || uCount != GetNumChildren())
        return false;
    float fRemaining = 1.0f;
    unsigned int u = uCount;
    for (Tolva_AnimationController* pxChild = m_pxLastChild; pxChild && u > 0; pxChild = pxChild->GetPreviousController())
    {
        float const fShare = pfShares[--u];
        // Once the later shares have used up the whole, the earlier blends get 0 instead of a
        // division by zero.
        if (pxChild->m_pxPreviousBlend)
            pxChild->m_pxPreviousBlend->SetWeight(fRemaining > 0.0f ? fShare / fRemaining : 0.0f);
        fRemaining -= fShare;
    }
    return true;
}

bool Tolva_AnimationController_Group::GetVelocity(Tolva_Vector_3& rxVelocity) const
{
    // The status bit tells whether the channel holds a value for this frame's mix; without it the
    // output argument is left as it was.
    if (!m_pxTweenStore || !(m_pxTweenStore->GetStatus() & Tolva_Hierarchy_Tween::STATUS_VELOCITY))
        return false;
    rxVelocity = Tolva_Vector_3{m_pxTweenStore->m_afVelocity[0], m_pxTweenStore->m_afVelocity[1],
                                m_pxTweenStore->m_afVelocity[2]};
    return true;
}

bool Tolva_AnimationController_Group::GetAngularVelocity(Tolva_Vector_3& rxAxis, float& rfSpeed) const
{
    // Axis and speed share one status bit, so either both are written or neither is.
    if (!m_pxTweenStore || !(m_pxTweenStore->GetStatus() & Tolva_Hierarchy_Tween::STATUS_ANGULAR_VELOCITY))
        return false;
    float const* pfAxis = m_pxTweenStore->m_afAngularVelocityAxis;
    rxAxis = Tolva_Vector_3{pfAxis[0], pfAxis[1], pfAxis[2]};
    rfSpeed = m_pxTweenStore->m_fAngularSpeed;
    return true;
}

// Each output may be null and is then skipped. With both null the call still tells whether the
// offset is present.
bool Tolva_AnimationController_Group::GetMovementOffset(Tolva_Vector_3* pxPosition, Tolva_Quat* pxRotation) const
{
    if (!m_pxTweenStore || !(m_pxTweenStore->GetStatus() & Tolva_Hierarchy_Tween::STATUS_MOVEMENT_OFFSET))
        return false;
    float const* pfPosition = m_pxTweenStore->m_afMovementPosition;
    float const* pfRotation = m_pxTweenStore->m_afMovementRotation;
    if (pxPosition)
        *pxPosition = Tolva_Vector_3{pfPosition[0], pfPosition[1], pfPosition[2]};
    if (pxRotation)
        *pxRotation = Tolva_Quat{pfRotation[0], pfRotation[1], pfRotation[2], pfRotation[3]};
    return true;
}

void Tolva_AnimationController_Group::Deactivate()
{
    // A shared store belongs to the parent and may hold the work of other children, so it is not
    // emptied here. For an own store the object and the pointer to it remain, and a later mixing
    // pass sizes it again.
    if (!(GetControllerFlags() & (kuFlagKeepStore | kuFlagSharedStore)) && m_pxTweenStore)
        m_pxTweenStore->DeleteTweenStore();
    Tolva_AnimationController::Deactivate();
}

uint64_t Tolva_AnimationController_Group::GetFlagsForLastFrame() const
{
    uint64_t uFlags = 0;
    // Inactive children are asked as well, and nested groups answer for their own children.
    for (Tolva_AnimationController const* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->GetNextController())
        uFlags |= pxChild->GetFlagsForLastFrame();
    return uFlags;
}

// Walks back from the null child and scales the children it meets by the product of one minus each
// blend weight passed. With 0.25 into the null child and 0.5 into the child before it, that child
// is scaled by 0.75 and the one before it by 0.75 * 0.5 = 0.375. UpdateTimers has already set the
// weights of these earlier children to 1 in the same walk, so several null children multiply up.
void Tolva_AnimationController_Group::FadeBeforeNull(Tolva_AnimationController& rxNull,
                                                     Tolva_AnimationController const* pxFirst)
{
    float fRemaining = 1.0f;
    for (Tolva_AnimationBlend* pxBlend = rxNull.m_pxPreviousBlend; pxBlend; )
    {
        fRemaining *= 1.0f - pxBlend->GetWeight();
        Tolva_AnimationController* const pxEarlier = pxBlend->GetPreviousController();
        if (!pxEarlier)
            return;
        Tolva_AnimationBlend const* const pxIn = pxEarlier->m_pxPreviousBlend;
        Tolva_AnimationBlend const* const pxOut = pxEarlier->m_pxNextBlend;
        // A plain child whose bones are all deltas keeps its weight when its incoming blend is not
        // additive; the first child does so only if its outgoing blend isn't additive either.
        if (pxEarlier->IsGroupController() || !pxEarlier->AreAllBonesUsingDeltas() || (pxIn && pxIn->IsAdditive()) ||
            (pxEarlier == pxFirst && (!pxOut || pxOut->IsAdditive())))
            pxEarlier->m_fWeight *= fRemaining;
        if (fRemaining <= 0.0f)
            return;
        pxBlend = pxEarlier->m_pxPreviousBlend;
    }
}

void Tolva_AnimationController_Group::UpdateTimers(float fTime)
{
    // The reset must precede the mixing of the frame, which adds to whatever the store holds.
    if (m_pxTweenStore)
        m_pxTweenStore->ResetForFrame();
    bool const bShared = SharesStore();
    // An empty group does not count as using a subset of bones.
    bool bAllSubset = m_pxFirstChild != nullptr;
    float fCoverage = 0.0f;
    for (Tolva_AnimationController* pxChild = m_pxFirstChild; pxChild;)
    {
        // Read before anything can delete the child.
        Tolva_AnimationController* const pxNext = pxChild->GetNextController();
        // An inactive child is not advanced, but it still takes part in the weights, the blend
        // update and the destruction test below.
        if (pxChild->IsActive())
            pxChild->UpdateTimers(fTime);
        bAllSubset = bAllSubset && pxChild->IsUsingSubsetOfBones();
        Tolva_AnimationBlend* const pxIn = pxChild->m_pxPreviousBlend;
        if (bShared)
        {
            pxChild->m_fWeight = 1.0f;
            if (pxChild->IsNullController() && pxIn && (!pxChild->AreAllBonesUsingDeltas() || pxIn->IsAdditive()))
                FadeBeforeNull(*pxChild, m_pxFirstChild);
        }
        else
        {
            // fCoverage is the part of the pose that real children have filled so far. A null
            // child fades what lies before it and adds nothing: after a first child of scale 1, a
            // null child at weight 0.25 leaves 1 * 0.75 + 0 = 0.75.
            if (!pxIn)
                fCoverage = pxChild->GetWeightScale();
            else
            {
                // The weight the chain mixes with: the blend's own times its
                // distance fade.
                float const fWeight = pxIn->GetEffectiveWeight();
                fCoverage = fCoverage * (1.0f - fWeight) + (pxChild->IsNullController() ? 0.0f : fWeight);
            }
            // The inverse makes up for the part lost to null children when ChildMixingWeight uses
            // it. A coverage of 0 gives 0 rather than a division by zero.
            pxChild->m_fWeight = fCoverage != 0.0f ? 1.0f / fCoverage : 0.0f;
        }
        // The outgoing blend is updated before the walk moves on, so the next child reads this
        // frame's weight from it.
        if (pxChild->m_pxNextBlend)
            pxChild->m_pxNextBlend->Update(fTime, *pxChild);
        if (pxChild->IsReadyForDestruction())
            DestroyChildController(pxChild);
        pxChild = pxNext;
    }
    // The parent reads this through GetWeightScale. It does so after calling UpdateTimers on an
    // active nested group, and so sees the new value.
    m_fTotalWeight = bShared ? 1.0f : fCoverage;
    m_uGroupWord = bAllSubset ? m_uGroupWord | kuWordAllSubset : m_uGroupWord & ~kuWordAllSubset;
}

// With an own store, fWeight is left out because the merge into the parent applies it later. A
// sharing group has no such merge, so it must multiply fWeight in for each child.
float Tolva_AnimationController_Group::ChildMixingWeight(Tolva_AnimationController const& rxChild, float fChain,
                                                         float fWeight, bool bContributed) const
{
    float fMix;
    if (SharesStore())
        fMix = fChain * rxChild.GetWeightScale() * rxChild.m_fWeight * fWeight;
    else
        fMix = bContributed ? fChain * rxChild.GetWeightScale() * rxChild.m_fWeight : 1.0f;
    // A pose modifier is also weakened by the tween blends after it in the chain. A mix of 0.8
    // followed by tweens of 0.25 and 0.5 becomes 0.8 * 0.75 * 0.5 = 0.3; blends of other kinds
    // leave it unchanged.
    if (rxChild.IsPoseModifierController())
    {
        for (Tolva_AnimationBlend const* pxBlend = rxChild.m_pxNextBlend; pxBlend && fMix > 0.0f;)
        {
            if (pxBlend->IsTween())
                fMix *= 1.0f - pxBlend->GetEffectiveWeight();
            Tolva_AnimationController const* const pxNext = pxBlend->GetNextController();
            pxBlend = pxNext ? pxNext->m_pxNextBlend : nullptr;
        }
    }
    return fMix;
}

unsigned int Tolva_AnimationController_Group::TweenBoneData(Tolva_Hierarchy_Skin const& rxSkin, unsigned int uFirst,
                                                            unsigned int uLastComputed, unsigned int uLastRequested,
                                                            float fWeight, bool bAdditive,
                                                            Tolva_AnimationController_Group* pxParent)
{
    // An empty nested group leaves its parent untouched. An empty top-level group carries on, so
    // that its bones still receive the rest pose below.
    if (!m_pxTweenStore || (pxParent && !m_pxFirstChild))
        return 0;
    if (!m_pxTweenStore->SetNumberOfBones(static_cast<unsigned int>(rxSkin.m_iNumBones)))
        return 0;
    bool const bGroupAdditive = (m_uGroupWord & kuWordAdditive) != 0;
    float fChain = 1.0f;
    bool bAdditivePrevious = false;
    unsigned int uCount = 0;
    for (Tolva_AnimationController* pxChild = m_pxFirstChild; pxChild;)
    {
        // A skipped child still hands on its outgoing blend below, so the next child gets the
        // right weight and additive state.
        if (pxChild->IsActive() && !pxChild->IsNullController())
        {
            // Only children that returned a count above 0 make the next one mix over something;
            // until then an own store gives the child the full weight of 1.
            float const fMix = ChildMixingWeight(*pxChild, fChain, fWeight, uCount != 0);
            if (fMix > 0.0f)
                uCount += pxChild->TweenBoneData(rxSkin, uFirst, uLastComputed, uLastRequested, fMix,
                                                 bAdditivePrevious || bGroupAdditive, this);
        }
        Tolva_AnimationBlend const* const pxBlend = pxChild->m_pxNextBlend;
        if (!pxBlend)
            break;
        bAdditivePrevious = pxBlend->IsAdditive();
        fChain = pxBlend->GetEffectiveWeight();
        pxChild = pxBlend->GetNextController();
    }
    if (pxParent)
    {
        // A group that is the first child has nothing beneath it to add to, so without an incoming
        // blend it merges as a plain pose even when bAdditive is set.
        if (uCount && !SharesStore() && pxParent->m_pxTweenStore)
            m_pxTweenStore->MergeBoneDataInto(*pxParent->m_pxTweenStore, uFirst, uLastComputed, fWeight,
                                              bAdditive && m_pxPreviousBlend);
        return uCount;
    }
    unsigned int const uBones = m_pxTweenStore->GetNumBones();
    // The last bone is inclusive and is clamped to the store: with 40 bones a request up to 63
    // fills up to 39. The test for 0 bones matters because uBones - 1 would wrap around.
    if (uBones)
        m_pxTweenStore->FillInvalidBoneDataWithRestPose(rxSkin, uFirst, uLastRequested < uBones ? uLastRequested : uBones - 1);
    // Nested groups have returned by now, so these bits are set on the store of the top-level
    // group alone.
    m_pxTweenStore->SetStatusBits(Tolva_Hierarchy_Tween::STATUS_BONE_DATA_VALID);
    m_pxTweenStore->ClearStatusBits(Tolva_Hierarchy_Tween::STATUS_WORLD_SPACE);
    return uCount;
}

// Walks the chain as TweenBoneData does, but for motion only, so the store is not sized for bones
// here. Each blend's spherical state is carried to the child after it along with the additive one.
void Tolva_AnimationController_Group::TweenVelocity(Tolva_Hierarchy_Skin const& rxSkin, float fWeight, bool bAdditive,
                                                    bool bSpherical, Tolva_AnimationController_Group* pxParent)
{
    if (!m_pxTweenStore)
        return;
    bool const bGroupAdditive = (m_uGroupWord & kuWordAdditive) != 0;
    float fChain = 1.0f;
    bool bAdditivePrevious = false;
    bool bSphericalPrevious = false;
    bool bContributed = false;
    for (Tolva_AnimationController* pxChild = m_pxFirstChild; pxChild;)
    {
        if (pxChild->IsActive() && !pxChild->IsNullController())
        {
            float const fMix = ChildMixingWeight(*pxChild, fChain, fWeight, bContributed);
            if (fMix > 0.0f)
            {
                pxChild->TweenVelocity(rxSkin, fMix, bAdditivePrevious || bGroupAdditive, bSphericalPrevious, this);
                // The child returns no count, so being called with a weight above 0 is what counts
                // as a contribution.
                bContributed = true;
            }
        }
        Tolva_AnimationBlend const* const pxBlend = pxChild->m_pxNextBlend;
        if (!pxBlend)
            break;
        bAdditivePrevious = pxBlend->IsAdditive();
        bSphericalPrevious = pxBlend->IsSpherical();
        fChain = pxBlend->GetEffectiveWeight();
        pxChild = pxBlend->GetNextController();
    }
    if (!pxParent || !bContributed || SharesStore() || !pxParent->m_pxTweenStore)
        return;
    unsigned int const uFlags = GetControllerFlags();
    // Each flag exempts one motion channel from the group's weight. At fWeight 0.3 with only
    // kuFlagFullWeightVelocity, velocity merges at 1 and the other two channels at 0.3.
    m_pxTweenStore->MergeMotionInto(*pxParent->m_pxTweenStore, (uFlags & kuFlagFullWeightVelocity) ? 1.0f : fWeight,
                                    (uFlags & kuFlagFullWeightAngularVelocity) ? 1.0f : fWeight,
                                    (uFlags & kuFlagFullWeightMovementOffset) ? 1.0f : fWeight,
                                    bAdditive && m_pxPreviousBlend, bSpherical);
}

// Handles bone 0 and the motion channels in one pass, with the same chain rules as TweenBoneData
// and TweenVelocity.
void Tolva_AnimationController_Group::TweenBoneZero(Tolva_Hierarchy_Skin const& rxSkin, float fWeight, bool bAdditive,
                                                    bool bSpherical, Tolva_AnimationController_Group* pxParent,
                                                    Tolva_Bounding_Box& rxBox)
{
    if (!m_pxTweenStore || (pxParent && !m_pxFirstChild))
        return;
    if (!m_pxTweenStore->SetNumberOfBones(static_cast<unsigned int>(rxSkin.m_iNumBones)))
        return;
    bool const bGroupAdditive = (m_uGroupWord & kuWordAdditive) != 0;
    float fChain = 1.0f;
    bool bAdditivePrevious = false;
    bool bSphericalPrevious = false;
    bool bContributed = false;
    for (Tolva_AnimationController* pxChild = m_pxFirstChild; pxChild;)
    {
        if (pxChild->IsActive() && !pxChild->IsNullController())
        {
            float const fMix = ChildMixingWeight(*pxChild, fChain, fWeight, bContributed);
            if (fMix > 0.0f)
            {
                pxChild->TweenBoneZero(rxSkin, fMix, bAdditivePrevious || bGroupAdditive, bSphericalPrevious, this,
                                       rxBox);
                bContributed = true;
            }
        }
        Tolva_AnimationBlend const* const pxBlend = pxChild->m_pxNextBlend;
        if (!pxBlend)
            break;
        bAdditivePrevious = pxBlend->IsAdditive();
        bSphericalPrevious = pxBlend->IsSpherical();
        fChain = pxBlend->GetEffectiveWeight();
        pxChild = pxBlend->GetNextController();
    }
    if (pxParent)
    {
        if (!bContributed || SharesStore() || !pxParent->m_pxTweenStore)
            return;
        bool const bGatedAdditive = bAdditive && m_pxPreviousBlend;
        // The range 0 to 0 is inclusive and means bone 0 alone.
        m_pxTweenStore->MergeBoneDataInto(*pxParent->m_pxTweenStore, 0, 0, fWeight, bGatedAdditive);
        unsigned int const uFlags = GetControllerFlags();
        m_pxTweenStore->MergeMotionInto(*pxParent->m_pxTweenStore, (uFlags & kuFlagFullWeightVelocity) ? 1.0f : fWeight,
                                        (uFlags & kuFlagFullWeightAngularVelocity) ? 1.0f : fWeight,
                                        (uFlags & kuFlagFullWeightMovementOffset) ? 1.0f : fWeight, bGatedAdditive,
                                        bSpherical);
        return;
    }
    // Only bone 0 is filled, and the status bits stay as they are: this pass does not declare the
    // whole set of bones valid.
    if (m_pxTweenStore->GetNumBones())
        m_pxTweenStore->FillInvalidBoneDataWithRestPose(rxSkin, 0, 0);
}

// Weights play no part here; active children extend the same box, and their counts are summed.
unsigned int Tolva_AnimationController_Group::TweenBoundingBox(Tolva_Bounding_Box& rxBox)
{
    unsigned int uCount = 0;
    for (Tolva_AnimationController* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->GetNextController())
        if (pxChild->IsActive())
            uCount += pxChild->TweenBoundingBox(rxBox);
    return uCount;
}

bool Tolva_AnimationController_Group::HandleMessage(unsigned int uType, void* pvPayload)
{
    bool const bDestroy = uType == MESSAGE_FINISH_AND_DESTROY || uType == MESSAGE_DESTROY;
    // The flag stops only a destroy without a payload; one that carries a payload still goes
    // through to the children.
    if (bDestroy && !pvPayload && (GetControllerFlags() & kuFlagIgnoreBareDestroy))
        return false;
    // For MESSAGE_DESTROY the payload names the child to stop at. If it is not in this chain, the
    // walk reaches every child.
    Tolva_AnimationController const* const pxStop =
        uType == MESSAGE_DESTROY ? static_cast<Tolva_AnimationController const*>(pvPayload) : nullptr;
    // The stop controller has a meaning in this chain only, so children receive a bare destroy. A
    // nested group with kuFlagIgnoreBareDestroy therefore ignores it.
    void* const pvPassed = uType == MESSAGE_DESTROY ? nullptr : pvPayload;
    bool bAnswer = false;
    for (Tolva_AnimationController* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->GetNextController())
    {
        // A destroy aimed at a controller reaches only the children before it.
        if (pxStop && pxChild == pxStop)
            break;
        // The call stands before the ||, so an earlier true answer can't keep the message from
        // later children.
        bAnswer = pxChild->HandleMessage(uType, pvPassed) || bAnswer;
    }
    return bAnswer;
}

// Bones without valid data are passed over, so a missing store or one with no valid bone answers
// true.
bool Tolva_AnimationController_Group::AreAllBonesUsingDeltas() const
{
    if (!m_pxTweenStore)
        return true;
    unsigned int const uBones = m_pxTweenStore->GetNumBones();
    for (unsigned int u = 0; u < uBones; ++u)
        if (m_pxTweenStore->IsBoneValid(u) && !m_pxTweenStore->IsBoneDelta(u))
            return false;
    return true;
}

bool Tolva_AnimationController_Group::IsReadyForDestruction() const
{
    // The parent's UpdateTimers asks this after advancing the group, so a group whose last child
    // has just gone can be removed in the same pass.
    return (GetControllerFlags() & kuFlagDestroyWhenFinished) && !m_pxFirstChild;
}

// The group lasts as long as its longest child; without children the answer is 0.
float Tolva_AnimationController_Group::GetTimeUntilFinished() const
{
    float fLongest = 0.0f;
    for (Tolva_AnimationController const* pxChild = m_pxLastChild; pxChild; pxChild = pxChild->GetPreviousController())
    {
        float const fTime = pxChild->GetTimeUntilFinished();
        if (fTime > fLongest)
            fLongest = fTime;
    }
    return fLongest;
}

void Tolva_AnimationController_Group::HandleSkinChange(Tolva_Hierarchy_Skin* pxSkin)
{
    for (Tolva_AnimationController* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->GetNextController())
        pxChild->HandleSkinChange(pxSkin);
}

void Tolva_AnimationController_Group::GetAffectedBones(unsigned int* puMask) const
{
    // The children share one mask, so it gathers the bones of the whole subtree.
    for (Tolva_AnimationController const* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->GetNextController())
        pxChild->GetAffectedBones(puMask);
}

Tolva_AnimationController* Tolva_AnimationController_Group::Duplicate(Tolva_Animation* pxAnimation) const
{
    if (!pxAnimation)
        return nullptr;
    Tolva_Animation_ControllerData& rxData = pxAnimation->GetControllerData();
    // The parent is looked up by ID in the target animation, so a parent must be copied before its
    // children.
    Tolva_AnimationController_Group* const pxParent = rxData.FindControllerGroup(GetParentID());
    Tolva_AnimationBlend* const pxBlend = m_pxPreviousBlend ? m_pxPreviousBlend->Duplicate() : nullptr;
    Tolva_AnimationController_Group* const pxCopy =
        rxData.CreateControllerGroup(GetID(), GetControllerFlags(), GetOrderKey(), pxBlend, pxParent, pxAnimation);
    if (!pxCopy)
    {
        // The blend is taken only when a group is made, so after a failure it still has to be
        // deleted here.
        delete pxBlend;
        return nullptr;
    }
    pxCopy->CloneTweenStore(*this);
    pxCopy->SetUserPointer(GetUserPointer());
    // Copying in chain order keeps children with equal keys in their order, since insertion puts a
    // newcomer after its equals. A nested group finds the copy made above through its parent ID.
    for (Tolva_AnimationController const* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->GetNextController())
        pxChild->Duplicate(pxAnimation);
    return pxCopy;
}
