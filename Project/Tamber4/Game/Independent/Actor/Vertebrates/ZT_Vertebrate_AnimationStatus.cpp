/*
 * Takes a snapshot of an actor's animation as a tree of plain records, sends it through a bit
 * stream and rebuilds it on the actor with the stored guid. StoreStatus copies the live
 * controllers, Pack and Unpack carry the records, and RecreateStatus replaces the children of the
 * animation's root group. Each Unpack must read the same fields in the same order and widths as
 * its Pack, since the stream holds no field names. The records own their children and incoming
 * blends, while the controllers and blends they create belong to the animation.
 */
#include "Project/Tamber4/Game/Independent/Actor/Vertebrates/ZT_Vertebrate_AnimationStatus.h"

#include "Project/Tamber4/Game/Independent/Actor/Vertebrates/ZT_Vertebrate_AnimationHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Null.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

namespace ZT_Vertebrate_AnimationStatus_Local
{
namespace
{
constexpr unsigned int kuFacialAnimationID = Tolva_GetHashID("FacialAnimation");
constexpr unsigned int kuBlendFlagMask = 7u;

// The caller owns the result, and null means only that the allocation failed. Type codes arrive in
// two bits; the one left over after the three named cases falls to the default and makes a group.
ZT_AnimState_Controller* MakeRecord(unsigned int uTypeCode)
{
    switch (uTypeCode)
    {
    case ZT_AnimState_Controller::TYPE_ANIMATION: return new (std::nothrow) ZT_AnimState_ControllerAnimation;
    case ZT_AnimState_Controller::TYPE_POSE_MODIFIER: return new (std::nothrow) ZT_AnimState_ControllerPoseModifier;
    case ZT_AnimState_Controller::TYPE_NULL: return new (std::nothrow) ZT_AnimState_ControllerNull;
    default: return new (std::nothrow) ZT_AnimState_ControllerGroup;
    }
}

// A record of an engine controller by its kind (groups copied whole).
ZT_AnimState_Controller* StoreRecord(Tolva_AnimationController const& rxController)
{
    ZT_AnimState_Controller* pxRecord = nullptr;
    if (rxController.IsGroupController())
    {
        auto* const pxGroup = new (std::nothrow) ZT_AnimState_ControllerGroup;
        // StoreGroup calls StoreRecord for each child, so a nested group is copied to its full
        // depth from here.
        if (pxGroup)
            pxGroup->StoreGroup(static_cast<Tolva_AnimationController_Group const&>(rxController));
        pxRecord = pxGroup;
    }
    else if (rxController.IsPoseModifierController())
    {
        auto const& rxPose = static_cast<Tolva_AnimationController_PoseModifier const&>(rxController);
        auto* const pxPose = new (std::nothrow) ZT_AnimState_ControllerPoseModifier;
        if (pxPose)
        {
            pxPose->m_uPoseModifierHash = rxPose.GetTemplateHash();
            pxPose->m_xPrimary = rxPose.m_xPrimaryAngles;
            pxPose->m_xSecondary = rxPose.m_xSecondaryAngles;
        }
        pxRecord = pxPose;
    }
    else if (rxController.IsAnimController())
    {
        auto const& rxAnim = static_cast<Tolva_AnimationController_Animation const&>(rxController);
        auto* const pxAnim = new (std::nothrow) ZT_AnimState_ControllerAnimation;
        if (pxAnim)
        {
            pxAnim->m_uAnimationHash = rxAnim.GetClipHash();
            pxAnim->m_fDuration = rxAnim.GetDuration();
            pxAnim->m_fParametricStart = rxAnim.GetParametricStartTime();
            pxAnim->m_fParametricEnd = rxAnim.GetParametricEndTime();
            pxAnim->m_fParametricTimer = rxAnim.GetParametricTimer();
            // The state is kept as two flags: state 2 stores true and false, state 1 false and
            // true, and other states leave both false. CreateGroup turns them back into a state,
            // with m_bFinished standing for state 3.
            pxAnim->m_bInState2 = rxAnim.GetState() == 2;
            pxAnim->m_bInState1 = rxAnim.GetState() == 1;
            pxAnim->m_bFinished = rxAnim.IsFinished();
        }
        pxRecord = pxAnim;
    }
    else
    {
        // Whatever is neither a group, a pose modifier nor a clip is stored as a null controller.
        auto* const pxNull = new (std::nothrow) ZT_AnimState_ControllerNull;
        if (pxNull)
            pxNull->m_bAllBonesUseDeltas = rxController.AreAllBonesUsingDeltas();
        pxRecord = pxNull;
    }
    // Fills the fields shared by all kinds. For a group StoreGroup has already done so from the
    // same controller, and repeating it gives the same values.
    if (pxRecord)
        pxRecord->StoreController(rxController);
    return pxRecord;
}

// Only prints; the caller must still return false. A limit hit deep in the tree prints its own
// line first, then the one from the status's Unpack.
void Refuse(char const* szWhy)
{
    Tolva_CommandConsole::Printf("Animation status refused: %s\n", szWhy);
}
} // namespace
} // namespace ZT_Vertebrate_AnimationStatus_Local

using namespace ZT_Vertebrate_AnimationStatus_Local;

// -------------------------------------------------------------------------
// Blends.

void ZT_AnimState_Blend::Store(Tolva_AnimationBlend const& rxBlend)
{
    fWeight = rxBlend.GetWeight();
    // Bits 0 to 2 become three booleans: flags of 5 give true, false, true, and Create adds 1 and
    // 4 to get 5 again. Higher bits are not kept.
    for (unsigned int u = 0; u < 3; ++u)
        abFlags[u] = (rxBlend.GetBlendFlags() & (1u << u)) != 0;
}

// The caller owns the new blend until a controller takes it over. Null is returned if the
// allocation fails.
Tolva_AnimationBlend* ZT_AnimState_Blend::Create() const
{
    unsigned int uFlags = 0;
    for (unsigned int u = 0; u < 3; ++u)
        uFlags |= abFlags[u] ? 1u << u : 0u;
    return new (std::nothrow) Tolva_AnimationBlend(fWeight, uFlags);
}

void ZT_AnimState_Blend::Pack(Tolva_BitPacker& rxPacker) const
{
    ZT_Compression::PackParametricFloat(rxPacker, fWeight);
    for (bool const bFlag : abFlags)
        ZT_Compression::PackBool(rxPacker, bFlag);
}

// Stops at the first read that fails, so the fields after it keep their earlier values; a false
// result means the blend must not be used.
bool ZT_AnimState_Blend::Unpack(Tolva_BitUnpacker& rxUnpacker)
{
    return ZT_Compression::UnpackParametricFloat(rxUnpacker, fWeight) && ZT_Compression::UnpackBool(rxUnpacker, abFlags[0]) &&
           ZT_Compression::UnpackBool(rxUnpacker, abFlags[1]) && ZT_Compression::UnpackBool(rxUnpacker, abFlags[2]);
}

// -------------------------------------------------------------------------
// Records.

void ZT_AnimState_Controller::StoreController(Tolva_AnimationController const& rxController)
{
    m_uPriority = rxController.GetOrderKey();
    // Keeps bits 0 to 6 and bits 16 upwards, and drops bits 7 to 15. Flags of 0x00030045 are
    // stored as a low part of 0x45 and a high part of 3.
    m_uLowFlags = rxController.GetControllerFlags() & 0x7Fu;
    m_uHighFlags = rxController.GetControllerFlags() >> 16;
}

bool ZT_AnimState_Controller::Pack(Tolva_BitPacker& rxPacker) const
{
    ZT_Compression::PackUIntBits(rxPacker, m_uLowFlags, 7);
    // The number of high bits depends on the record's type. A type with none sends nothing here,
    // and Unpack asks the same question, so both sides stay in step.
    if (GetHighFlagBits())
        ZT_Compression::PackUIntBits(rxPacker, m_uHighFlags, GetHighFlagBits());
    ZT_Compression::PackAnimControllerPriority(rxPacker, m_uPriority);
    return !rxPacker.HasOverflowed();
}

bool ZT_AnimState_Controller::Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_AnimState_ReadLimits&)
{
    // Types without high bits never read this field, so it is zeroed first rather than left with
    // an old value.
    m_uHighFlags = 0;
    if (!ZT_Compression::UnpackUIntBits(rxUnpacker, m_uLowFlags, 7))
        return false;
    if (GetHighFlagBits() && !ZT_Compression::UnpackUIntBits(rxUnpacker, m_uHighFlags, GetHighFlagBits()))
        return false;
    return ZT_Compression::UnpackAnimControllerPriority(rxUnpacker, m_uPriority);
}

// The base's result is not tested here, because the overflow test at the end answers for the whole
// record.
bool ZT_AnimState_ControllerAnimation::Pack(Tolva_BitPacker& rxPacker) const
{
    ZT_AnimState_Controller::Pack(rxPacker);
    ZT_Compression::PackHashID(rxPacker, m_uAnimationHash);
    ZT_Compression::PackAnimDuration(rxPacker, m_fDuration);
    ZT_Compression::PackParametricFloat(rxPacker, m_fParametricStart);
    ZT_Compression::PackParametricFloat(rxPacker, m_fParametricEnd);
    ZT_Compression::PackParametricFloat(rxPacker, m_fParametricTimer);
    ZT_Compression::PackBool(rxPacker, m_bInState2);
    ZT_Compression::PackBool(rxPacker, m_bInState1);
    ZT_Compression::PackBool(rxPacker, m_bFinished);
    return !rxPacker.HasOverflowed();
}

bool ZT_AnimState_ControllerAnimation::Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_AnimState_ReadLimits& rxLimits)
{
    // A duration sent as "none" reads back as not above 0.
    m_fDuration = 0.0f;
    // The && chain fixes the reading order to that of Pack and stops at the first failure, leaving
    // later fields unread.
    return ZT_AnimState_Controller::Unpack(rxUnpacker, rxLimits) && ZT_Compression::UnpackHashID(rxUnpacker, m_uAnimationHash) &&
           ZT_Compression::UnpackAnimDuration(rxUnpacker, m_fDuration) &&
           ZT_Compression::UnpackParametricFloat(rxUnpacker, m_fParametricStart) &&
           ZT_Compression::UnpackParametricFloat(rxUnpacker, m_fParametricEnd) &&
           ZT_Compression::UnpackParametricFloat(rxUnpacker, m_fParametricTimer) && ZT_Compression::UnpackBool(rxUnpacker, m_bInState2) &&
           ZT_Compression::UnpackBool(rxUnpacker, m_bInState1) && ZT_Compression::UnpackBool(rxUnpacker, m_bFinished);
}

bool ZT_AnimState_ControllerPoseModifier::Pack(Tolva_BitPacker& rxPacker) const
{
    ZT_AnimState_Controller::Pack(rxPacker);
    ZT_Compression::PackHashID(rxPacker, m_uPoseModifierHash);
    ZT_Compression::PackEuler3(rxPacker, m_xPrimary);
    ZT_Compression::PackEuler3(rxPacker, m_xSecondary);
    return !rxPacker.HasOverflowed();
}

bool ZT_AnimState_ControllerPoseModifier::Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_AnimState_ReadLimits& rxLimits)
{
    // The shared fields come first, then the hash and the two angle sets, as in Pack; swapping the
    // sets would exchange primary and secondary angles without any read failing.
    return ZT_AnimState_Controller::Unpack(rxUnpacker, rxLimits) && ZT_Compression::UnpackHashID(rxUnpacker, m_uPoseModifierHash) &&
           ZT_Compression::UnpackEuler3(rxUnpacker, m_xPrimary) && ZT_Compression::UnpackEuler3(rxUnpacker, m_xSecondary);
}

bool ZT_AnimState_ControllerNull::Pack(Tolva_BitPacker& rxPacker) const
{
    ZT_AnimState_Controller::Pack(rxPacker);
    ZT_Compression::PackBool(rxPacker, m_bAllBonesUseDeltas);
    return !rxPacker.HasOverflowed();
}

bool ZT_AnimState_ControllerNull::Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_AnimState_ReadLimits& rxLimits)
{
    return ZT_AnimState_Controller::Unpack(rxUnpacker, rxLimits) && ZT_Compression::UnpackBool(rxUnpacker, m_bAllBonesUseDeltas);
}

// -------------------------------------------------------------------------
// Groups.

void ZT_AnimState_ControllerGroup::StoreGroup(Tolva_AnimationController_Group const& rxGroup)
{
    m_axChildren.clear();
    // The engine keeps a blend on the child before it, while a record keeps it on the child after
    // it. This pointer carries the blend from one step of the loop to the next.
    Tolva_AnimationBlend const* pxCarried = nullptr;
    for (Tolva_AnimationController const* pxChild = rxGroup.GetFirstChild(); pxChild; pxChild = pxChild->GetNextController())
    {
        // The face is driven by its own system: it is left out, and the
        // blend that led into it with it.
        if (pxChild->GetID() == kuFacialAnimationID)
        {
            // With children A, face and B, the blend from A to the face is overwritten by the one
            // from the face to B, so B's record comes in through the latter.
            pxCarried = pxChild->GetNextBlend();
            continue;
        }
        std::unique_ptr<ZT_AnimState_Controller> pxRecord(StoreRecord(*pxChild));
        // If memory runs out the copy ends here, and the group keeps the children stored so far.
        if (!pxRecord)
            break;
        // The first stored child has no sibling to blend from. When the face comes first, its
        // blend is carried but dropped here because the list is still empty.
        if (pxCarried && !m_axChildren.empty())
        {
            // If this allocation fails the child is kept without a blend, and Pack sends a neutral
            // one in its place.
            pxRecord->m_pxIncomingBlend.reset(new (std::nothrow) ZT_AnimState_Blend);
            if (pxRecord->m_pxIncomingBlend)
                pxRecord->m_pxIncomingBlend->Store(*pxCarried);
        }
        m_axChildren.push_back(std::move(pxRecord));
        pxCarried = pxChild->GetNextBlend();
    }
    StoreController(rxGroup);
}

// Takes ownership of pxBlend when it makes a group: the new group receives it, or it is deleted.
// With a pxTarget no group is made and pxBlend is not looked at, so it should be null, as
// RecreateStatus passes it.
void ZT_AnimState_ControllerGroup::CreateGroup(Tolva_Animation& rxAnimation, Tolva_AnimationBlend* pxBlend,
                                               Tolva_AnimationController_Group* pxParent,
                                               Tolva_AnimationController_Group* pxTarget) const
{
    Tolva_Animation_ControllerData& rxData = rxAnimation.GetControllerData();
    // Null for a nested group, which must first be created under pxParent. For the root, the
    // animation's existing group is filled instead.
    if (!pxTarget)
    {
        pxTarget = rxData.CreateControllerGroup(0, GetControllerFlags(),
                                                m_uPriority, pxBlend, pxParent, &rxAnimation);
        if (!pxTarget)
        {
            // Without the group its children have nowhere to go, so this whole branch is left out
            // while the caller goes on with the siblings.
            delete pxBlend;
            return;
        }
    }
    for (std::unique_ptr<ZT_AnimState_Controller> const& rxChild : m_axChildren)
    {
        // Each live blend is made new from the record, so the same snapshot can be recreated more
        // than once. The case below then either passes the blend on or deletes it.
        Tolva_AnimationBlend* const pxChildBlend = rxChild->m_pxIncomingBlend ? rxChild->m_pxIncomingBlend->Create() : nullptr;
        unsigned int const uFlags = rxChild->GetControllerFlags();
        switch (rxChild->GetTypeCode())
        {
        case TYPE_GROUP:
            // The null target makes the call create its own group under this one, and it also
            // takes charge of the blend.
            static_cast<ZT_AnimState_ControllerGroup const&>(*rxChild).CreateGroup(rxAnimation, pxChildBlend, pxTarget, nullptr);
            break;
        case TYPE_ANIMATION:
        {
            auto const& rxRecord = static_cast<ZT_AnimState_ControllerAnimation const&>(*rxChild);
            // The clip's hash serves both as the controller's ID and as the clip to play. A hash
            // of 0 names no clip, so creation is not tried.
            Tolva_AnimationController_Animation* const pxAnim =
                rxRecord.m_uAnimationHash ? rxData.CreateControllerAnimation(rxRecord.m_uAnimationHash, uFlags, rxRecord.m_uPriority,
                                                                             rxRecord.m_uAnimationHash, pxChildBlend, pxTarget, &rxAnimation)
                                          : nullptr;
            // No controller means nobody took the blend. The break leaves only the switch, so the
            // remaining siblings are still built.
            if (!pxAnim)
            {
                delete pxChildBlend;
                break;
            }
            // A duration that is not above 0 was sent as none, and the controller keeps the one it
            // was created with.
            if (rxRecord.m_fDuration > 0.0f)
                pxAnim->SetDuration(rxRecord.m_fDuration);
            pxAnim->SetParametricStartTime(rxRecord.m_fParametricStart);
            pxAnim->SetParametricEndTime(rxRecord.m_fParametricEnd);
            pxAnim->SetParametricTimer(rxRecord.m_fParametricTimer, false);
            // Done last, once the times are in place. State 2 wins over state 1 and state 1 over
            // finished, should a record have several of these set; with none set, the state is
            // left as created.
            if (rxRecord.m_bInState2)
                pxAnim->ChangeState(2);
            else if (rxRecord.m_bInState1)
                pxAnim->ChangeState(1);
            else if (rxRecord.m_bFinished)
                pxAnim->ChangeState(3);
            break;
        }
        case TYPE_POSE_MODIFIER:
        {
            auto const& rxRecord = static_cast<ZT_AnimState_ControllerPoseModifier const&>(*rxChild);
            // Follows the same pattern as a clip: the hash is both ID and template, and 0 creates
            // nothing.
            Tolva_AnimationController_PoseModifier* const pxPose =
                rxRecord.m_uPoseModifierHash
                    ? rxData.CreateControllerPoseModifier(rxRecord.m_uPoseModifierHash, uFlags, rxRecord.m_uPriority,
                                                          rxRecord.m_uPoseModifierHash, pxChildBlend, pxTarget, &rxAnimation)
                    : nullptr;
            if (!pxPose)
            {
                delete pxChildBlend;
                break;
            }
            pxPose->m_xPrimaryAngles = rxRecord.m_xPrimary;
            pxPose->m_xSecondaryAngles = rxRecord.m_xSecondary;
            break;
        }
        // Groups, clips and pose modifiers are handled above, so what is left is a null record and
        // the cast below holds. A new type code would need its own case.
        default:
            if (!rxData.CreateControllerNull(0, uFlags, rxChild->m_uPriority,
                                             static_cast<ZT_AnimState_ControllerNull const&>(*rxChild).m_bAllBonesUseDeltas,
                                             pxChildBlend, pxTarget, &rxAnimation))
                delete pxChildBlend;
            break;
        }
    }
}

// Checks the whole tree before anything is written, so that Pack can be refused without leaving
// half a message behind.
bool ZT_AnimState_ControllerGroup::CanPack() const
{
    if (m_axChildren.size() > kuMaxPackedChildren)
        return false;
    for (std::unique_ptr<ZT_AnimState_Controller> const& rxChild : m_axChildren)
        if (rxChild->GetTypeCode() == TYPE_GROUP && !static_cast<ZT_AnimState_ControllerGroup const&>(*rxChild).CanPack())
            return false;
    return true;
}

bool ZT_AnimState_ControllerGroup::Pack(Tolva_BitPacker& rxPacker) const
{
    // Tested again although the status calls CanPack first, because this method also runs for each
    // nested group and writes the count in a field of fixed width.
    if (m_axChildren.size() > kuMaxPackedChildren || !ZT_AnimState_Controller::Pack(rxPacker))
        return false;
    // Six bits hold counts from 0 to 63.
    ZT_Compression::PackUIntBits(rxPacker, static_cast<unsigned int>(m_axChildren.size()), 6);
    for (std::size_t u = 0; u < m_axChildren.size(); ++u)
    {
        ZT_AnimState_Controller const& rxChild = *m_axChildren[u];
        // The first child has no blend in the stream. Three children are laid out as type, record,
        // blend, type, record, blend, type, record.
        if (u > 0)
        {
            // A stored sibling always has its blend; one made by hand
            // without sends the neutral blend so the count stays true.
            ZT_AnimState_Blend const xNone;
            (rxChild.m_pxIncomingBlend ? *rxChild.m_pxIncomingBlend : xNone).Pack(rxPacker);
        }
        // The type goes ahead of the record because the reader must know which class to make
        // before it can read the fields.
        ZT_Compression::PackUIntBits(rxPacker, rxChild.GetTypeCode(), 2);
        if (!rxChild.Pack(rxPacker))
            return false;
    }
    return !rxPacker.HasOverflowed();
}

bool ZT_AnimState_ControllerGroup::Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_AnimState_ReadLimits& rxLimits)
{
    m_axChildren.clear();
    unsigned int uCount = 0;
    if (!ZT_AnimState_Controller::Unpack(rxUnpacker, rxLimits) || !ZT_Compression::UnpackUIntBits(rxUnpacker, uCount, 6))
        return false;
    // Counts the groups that are open at the moment, this one included. Sibling groups reach the
    // same depth, as each takes its step back when it finishes.
    if (++rxLimits.uDepth > kuMaxDepth)
    {
        Refuse("groups nested too deep");
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        std::unique_ptr<ZT_AnimState_Blend> pxBlend;
        // Matches Pack: a blend is present before each child but the first, even if the sender had
        // to fill in a neutral one.
        if (u > 0)
        {
            pxBlend.reset(new (std::nothrow) ZT_AnimState_Blend);
            if (!pxBlend || !pxBlend->Unpack(rxUnpacker))
                return false;
        }
        unsigned int uType = 0;
        if (!ZT_Compression::UnpackUIntBits(rxUnpacker, uType, 2))
            return false;
        // Runs over the whole tree and is never lowered. The six-bit count alone would not bound
        // the total: 63 groups of 63 children each already make 3969 records below them.
        if (++rxLimits.uRecords > kuMaxRecords)
        {
            Refuse("too many controller records");
            return false;
        }
        std::unique_ptr<ZT_AnimState_Controller> pxChild(MakeRecord(uType));
        // A child that cannot be read in full is freed by its unique_ptr and does not join the
        // list.
        if (!pxChild || !pxChild->Unpack(rxUnpacker, rxLimits))
            return false;
        pxChild->m_pxIncomingBlend = std::move(pxBlend);
        m_axChildren.push_back(std::move(pxChild));
    }
    // Undone only on success. A failure abandons the whole tree, so the counter is not needed
    // again.
    --rxLimits.uDepth;
    return true;
}

// -------------------------------------------------------------------------
// Status.

void ZT_Vertebrate_AnimationStatus::Clear()
{
    m_pxRoot.reset();
    m_uOwnerGuid = kuNoOwner;
    m_iMovementState = 0;
    m_iAimingState = 0;
}

void ZT_Vertebrate_AnimationStatus::StoreStatus(ZT_Vertebrate_AnimationHandler const* pxHandler, unsigned int uOwnerGuid)
{
    // A null handler leaves the earlier snapshot as it was, rather than clearing it.
    if (!pxHandler)
        return;
    // The old tree goes before the animation is checked, so a handler without an animation or root
    // group yields its two states and no tree, never a tree from an earlier call.
    m_pxRoot.reset();
    m_uOwnerGuid = uOwnerGuid;
    m_iMovementState = pxHandler->GetMovementState();
    m_iAimingState = pxHandler->GetAimingState();
    Tolva_Animation const* const pxAnimation = pxHandler->GetAnimation();
    if (!pxAnimation || !pxAnimation->GetControllerData().GetRootGroup())
        return;
    m_pxRoot.reset(new (std::nothrow) ZT_AnimState_ControllerGroup);
    if (m_pxRoot)
        m_pxRoot->StoreGroup(*pxAnimation->GetControllerData().GetRootGroup());
}

void ZT_Vertebrate_AnimationStatus::RecreateStatus() const
{
    ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::GetList().FindEntity(m_uOwnerGuid, true);
    // The cast gives null for an actor whose animation handler is of another class. That null runs
    // through the lookups below and ends in the early return, with nothing changed.
    auto* const pxHandler =
        pxActor ? dynamic_cast<ZT_Vertebrate_AnimationHandler*>(pxActor->GetHandler(ZT_ClientActor_HandlerKind::Animation)) : nullptr;
    Tolva_Animation* const pxAnimation = pxHandler ? pxHandler->GetAnimation() : nullptr;
    Tolva_AnimationController_Group* const pxRoot = pxAnimation ? pxAnimation->GetControllerData().GetRootGroup() : nullptr;
    if (!pxRoot)
        return;
    // Also done when the snapshot has no tree, which leaves the root group empty. Otherwise the
    // old children would stay and play beside the rebuilt ones.
    pxRoot->DestroyAllChildControllers();
    if (m_pxRoot)
        m_pxRoot->CreateGroup(*pxAnimation, nullptr, nullptr, pxRoot);
    // Reached only when the actor has a live root group, so the states are not frozen on an actor
    // whose tree could not be replaced.
    pxHandler->RestoreStates(m_iMovementState, m_iAimingState);
}

bool ZT_Vertebrate_AnimationStatus::Pack(Tolva_BitPacker& rxPacker) const
{
    // Comes before the first write, so a tree that is too wide leaves the packer untouched.
    if (m_pxRoot && !m_pxRoot->CanPack())
    {
        Tolva_CommandConsole::Printf("Animation status of %u not packed: a group holds more than %u controllers\n", m_uOwnerGuid,
                                     ZT_AnimState_ControllerGroup::kuMaxPackedChildren);
        return false;
    }
    ZT_Compression::PackGuid(rxPacker, m_uOwnerGuid);
    ZT_Compression::PackIntBits(rxPacker, m_iMovementState, 5);
    ZT_Compression::PackIntBits(rxPacker, m_iAimingState, 4);
    // Tells the reader whether a tree follows, since a snapshot without one is valid and ends
    // here.
    ZT_Compression::PackBool(rxPacker, m_pxRoot != nullptr);
    if (m_pxRoot)
        return m_pxRoot->Pack(rxPacker);
    return !rxPacker.HasOverflowed();
}

bool ZT_Vertebrate_AnimationStatus::Unpack(Tolva_BitUnpacker& rxUnpacker)
{
    // With the values below read into locals, a refused message leaves the status cleared instead
    // of mixing old and new fields.
    Clear();
    unsigned int uGuid = kuNoOwner;
    int iMovement = 0;
    int iAiming = 0;
    bool bTree = false;
    if (!ZT_Compression::UnpackGuid(rxUnpacker, uGuid) || !ZT_Compression::UnpackIntBits(rxUnpacker, iMovement, 5) ||
        !ZT_Compression::UnpackIntBits(rxUnpacker, iAiming, 4) || !ZT_Compression::UnpackBool(rxUnpacker, bTree))
    {
        Refuse("cut short");
        return false;
    }
    // The fields can hold numbers that are no valid state, so both are checked before
    // RecreateStatus could pass them to a handler.
    if (iMovement < 0 || iMovement > kiMaxMovementState || iAiming < 0 || iAiming > kiMaxAimingState)
    {
        Refuse("movement or aiming state out of range");
        return false;
    }
    if (bTree)
    {
        std::unique_ptr<ZT_AnimState_ControllerGroup> pxRoot(new (std::nothrow) ZT_AnimState_ControllerGroup);
        // Made afresh for each message and shared by all groups in it, so the limits apply to the
        // tree as a whole.
        ZT_AnimState_ReadLimits xLimits;
        if (!pxRoot || !pxRoot->Unpack(rxUnpacker, xLimits))
        {
            Refuse("controller tree cut short or past its limits");
            return false;
        }
        // Nothing after this can fail, so the tree, the owner and the states are taken over
        // together.
        m_pxRoot = std::move(pxRoot);
    }
    m_uOwnerGuid = uGuid;
    m_iMovementState = iMovement;
    m_iAimingState = iAiming;
    return true;
}
