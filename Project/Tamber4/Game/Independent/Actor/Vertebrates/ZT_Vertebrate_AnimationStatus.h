#pragma once
// ZT_Vertebrate_AnimationStatus: a snapshot of an actor's animation
// controller tree (groups, animations, pose modifiers, nulls and the blends
// between them) with the handler's movement and aiming states. It can rebuild
// the tree later on the same actor and travels bit-packed.
//
//   ZT_Vertebrate_AnimationStatus xStatus;
//   xStatus.StoreStatus(pxHandler, uGuid);   // copy now
//   xStatus.Pack(xPacker);                   // false: not sent whole
//   xStatus.RecreateStatus();                // later: the pose comes back
//
// The facial-animation controller is never copied. A status read from a peer
// is bounded: groups nest at most kuMaxDepth deep, a tree holds at most
// kuMaxRecords records, and reading stops at the bits left; a refused status
// holds no tree and says why on the console.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Quat.h"

#include <memory>
#include <vector>

class Tolva_Animation;
class Tolva_AnimationBlend;
class Tolva_AnimationController;
class Tolva_AnimationController_Group;
class Tolva_BitPacker;
class Tolva_BitUnpacker;
class ZT_Vertebrate_AnimationHandler;

// The blend that leads from one stored sibling into the next.
struct ZT_AnimState_Blend
{
    float fWeight = 0.0f;
    bool abFlags[3] = {false, false, false};   // the engine blend's flag bits 0-2

    void Store(Tolva_AnimationBlend const& rxBlend);
    Tolva_AnimationBlend* Create() const;
    void Pack(Tolva_BitPacker& rxPacker) const;
    bool Unpack(Tolva_BitUnpacker& rxUnpacker);
};

// Bounds of a status read from outside.
struct ZT_AnimState_ReadLimits
{
    unsigned int uDepth = 0;
    unsigned int uRecords = 0;
};

class ZT_AnimState_Controller
{
public:
    enum TypeCode : unsigned int
    {
        TYPE_GROUP = 0,
        TYPE_ANIMATION = 1,
        TYPE_POSE_MODIFIER = 2,
        TYPE_NULL = 3,
    };

    virtual ~ZT_AnimState_Controller() = default;
    // True when the packer has not overflowed.
    virtual bool Pack(Tolva_BitPacker& rxPacker) const;
    virtual bool Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_AnimState_ReadLimits& rxLimits);
    virtual unsigned int GetTypeCode() const = 0;
    virtual unsigned int GetHighFlagBits() const = 0;

    void StoreController(Tolva_AnimationController const& rxController);
    // Bit 2 is always set on a rebuilt controller.
    unsigned int GetControllerFlags() const { return m_uLowFlags | (m_uHighFlags << 16) | 4u; }

    unsigned int m_uPriority = 0;
    unsigned int m_uLowFlags = 0;
    unsigned int m_uHighFlags = 0;
    // The blend from the previous sibling; null for a first child.
    std::unique_ptr<ZT_AnimState_Blend> m_pxIncomingBlend;
};

class ZT_AnimState_ControllerGroup : public ZT_AnimState_Controller
{
public:
    static constexpr unsigned int kuMaxPackedChildren = 63;   // 6-bit count
    static constexpr unsigned int kuMaxDepth = 16;
    static constexpr unsigned int kuMaxRecords = 256;

    bool Pack(Tolva_BitPacker& rxPacker) const override;
    bool Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_AnimState_ReadLimits& rxLimits) override;
    unsigned int GetTypeCode() const override { return TYPE_GROUP; }
    unsigned int GetHighFlagBits() const override { return 3; }

    void StoreGroup(Tolva_AnimationController_Group const& rxGroup);
    // Rebuilds the children under the target group (made in the animation's
    // controller data, under the parent, taking the blend, when null).
    void CreateGroup(Tolva_Animation& rxAnimation, Tolva_AnimationBlend* pxBlend, Tolva_AnimationController_Group* pxParent,
                     Tolva_AnimationController_Group* pxTarget) const;
    // Whether every group of the tree fits the packed child count.
    bool CanPack() const;

    unsigned int GetChildCount() const { return static_cast<unsigned int>(m_axChildren.size()); }
    ZT_AnimState_Controller const* GetChild(unsigned int uIndex) const
    {
        return uIndex < m_axChildren.size() ? m_axChildren[uIndex].get() : nullptr;
    }
    std::vector<std::unique_ptr<ZT_AnimState_Controller>> m_axChildren;
};

class ZT_AnimState_ControllerAnimation : public ZT_AnimState_Controller
{
public:
    bool Pack(Tolva_BitPacker& rxPacker) const override;
    bool Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_AnimState_ReadLimits& rxLimits) override;
    unsigned int GetTypeCode() const override { return TYPE_ANIMATION; }
    unsigned int GetHighFlagBits() const override { return 13; }

    unsigned int m_uAnimationHash = 0;
    float m_fDuration = 1.0f;
    float m_fParametricStart = 0.0f;
    float m_fParametricEnd = 1.0f;
    float m_fParametricTimer = 0.0f;
    bool m_bInState2 = false;
    bool m_bInState1 = false;
    bool m_bFinished = false;
};

class ZT_AnimState_ControllerPoseModifier : public ZT_AnimState_Controller
{
public:
    bool Pack(Tolva_BitPacker& rxPacker) const override;
    bool Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_AnimState_ReadLimits& rxLimits) override;
    unsigned int GetTypeCode() const override { return TYPE_POSE_MODIFIER; }
    unsigned int GetHighFlagBits() const override { return 0; }

    unsigned int m_uPoseModifierHash = 0;
    Tolva_Euler_3 m_xPrimary;
    Tolva_Euler_3 m_xSecondary;
};

class ZT_AnimState_ControllerNull : public ZT_AnimState_Controller
{
public:
    bool Pack(Tolva_BitPacker& rxPacker) const override;
    bool Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_AnimState_ReadLimits& rxLimits) override;
    unsigned int GetTypeCode() const override { return TYPE_NULL; }
    unsigned int GetHighFlagBits() const override { return 4; }

    bool m_bAllBonesUseDeltas = false;
};

class ZT_Vertebrate_AnimationStatus
{
public:
    static constexpr unsigned int kuNoOwner = 999;
    static constexpr int kiMaxMovementState = 8;
    static constexpr int kiMaxAimingState = 3;

    void StoreStatus(ZT_Vertebrate_AnimationHandler const* pxHandler, unsigned int uOwnerGuid);
    void RecreateStatus() const;
    // False (nothing written) for a tree with a group of more than 63
    // children, or when the packer overflowed.
    bool Pack(Tolva_BitPacker& rxPacker) const;
    // False, holding no tree and the defaults, for a status cut short, with
    // states out of range, or past the nesting and record limits.
    bool Unpack(Tolva_BitUnpacker& rxUnpacker);
    void Clear();

    ZT_AnimState_ControllerGroup const* GetRoot() const { return m_pxRoot.get(); }
    unsigned int GetOwnerGuid() const { return m_uOwnerGuid; }
    int GetMovementState() const { return m_iMovementState; }
    int GetAimingState() const { return m_iAimingState; }

private:
    std::unique_ptr<ZT_AnimState_ControllerGroup> m_pxRoot;
    unsigned int m_uOwnerGuid = kuNoOwner;
    int m_iMovementState = 0;
    int m_iAimingState = 0;
};
