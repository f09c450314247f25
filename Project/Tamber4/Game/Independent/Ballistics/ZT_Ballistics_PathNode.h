#pragma once
// ZT_Ballistics_PathNode: one node of a modelled shot's path (the muzzle,
// an impact, a ricochet, a penetration exit, a waypoint or the end of the
// flight), as the shot model writes it and the node handlers, the bullet
// item instance and the bullet camera read it.
// ZT_Ballistics_PathNodeExtended: a node with what a node handler works out
// for it (the detailed entity hit, the predicted damage, camera data).
//
// Node types (m_usType) are bit combinations: 0x0002 environment, 0x0004
// entity, 0x0008 attachment, 0x0010 end of a segment (at the range: of the
// flight), 0x0020 impact, 0x0040 exit, 0x0080 ricochet, 0x0100 attachment
// met after the body; 0x0001 alone is the muzzle. So 0x0022 is an impact on
// the environment, 0x0148 the exit from a final attachment, 0x0084 a
// ricochet off a body.
// Hit-detail bits (m_ucHitDetail, extended): bit 3 the hit struck a bone,
// bit 4 the hit is the victim's. Extended flags (m_ucExtendedFlags): bit 0
// the hit kills, bit 1 it leads to a kill.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_Ballistics_EntityHit;

enum ZT_EPathNodeType : unsigned short
{
    ZT_PATHNODE_MUZZLE = 0x0001,
    ZT_PATHNODE_ENVIRONMENT = 0x0002,
    ZT_PATHNODE_ENTITY = 0x0004,
    ZT_PATHNODE_ATTACHMENT = 0x0008,
    ZT_PATHNODE_END = 0x0010,
    ZT_PATHNODE_IMPACT = 0x0020,
    ZT_PATHNODE_EXIT = 0x0040,
    ZT_PATHNODE_RICOCHET = 0x0080,
    ZT_PATHNODE_FINAL_ATTACHMENT = 0x0100,
};

struct ZT_Ballistics_PathNode
{
    static constexpr unsigned int kuMaxNodes = 32;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned char kucMarkMuzzle = 1;

    enum TYPE_FLAGS : unsigned short
    {
        TYPE_ENVIRONMENT = ZT_PATHNODE_ENVIRONMENT,
        TYPE_ENTITY = ZT_PATHNODE_ENTITY,
        TYPE_ATTACHMENT = ZT_PATHNODE_ATTACHMENT,
        TYPE_END = ZT_PATHNODE_END,
        TYPE_ENTRY = ZT_PATHNODE_IMPACT,
        TYPE_EXIT = ZT_PATHNODE_EXIT,
        TYPE_RICOCHET = ZT_PATHNODE_RICOCHET,
        TYPE_FINAL_ATTACHMENT = ZT_PATHNODE_FINAL_ATTACHMENT,
    };

    ZT_Ballistics_PathNode() = default;
    ZT_Ballistics_PathNode(ZT_Ballistics_PathNode const&) = default;
    ZT_Ballistics_PathNode& operator=(ZT_Ballistics_PathNode const&) = default;
    virtual ~ZT_Ballistics_PathNode() = default;

    // Surface flags 0, no attachment, surface type, entity or bone.
    void ResetHitData()
    {
        m_usSurfaceFlags = 0;
        m_iAttachmentIndex = -1;
        m_uSurfaceTypeHash = 0;
        m_uEntityGuid = kuNoGuid;
        m_iBoneIndex = -1;
    }

    // An impact (entry) on an entity's body or attachment.
    bool IsEntityEntry() const
    {
        return (m_usType & TYPE_ENTRY) != 0 && (m_usType & (TYPE_ENTITY | TYPE_ATTACHMENT)) != 0;
    }

    Tolva_Vector_3 m_xPosition;
    Tolva_Vector_3 m_xDirection; // leaving the node (after ricochet and deflection)
    Tolva_Vector_3 m_xNormal;    // of the surface at an impact, of the far side at an exit
    unsigned char m_ucIndex = 0;
    unsigned char m_ucLookAheadIndex = 0; // the last node of the same hit sequence
    float m_fDistance = 0.0f;             // travelled along the path to this node
    float m_fTime = 0.0f;                 // of flight; 0 unless fully simulated
    float m_fPower = 0.0f;                // after this node's reductions
    float m_fModifier = 0.0f;             // damage modifier: the sum of the damage reductions (0 or negative)
    unsigned short m_usSurfaceFlags = 0;  // as the ray reported them (Tolva_LOS_OutputData::kuSurfaceThin: thin)
    int m_iAttachmentIndex = -1;
    unsigned int m_uSurfaceTypeHash = 0;
    unsigned int m_uEntityGuid = kuNoGuid;
    unsigned int m_uMaterialHash = 0;
    int m_iBoneIndex = -1;
    unsigned short m_usType = 0;
    unsigned char m_ucMarks = 0; // kucMarkMuzzle on the first node
};

struct ZT_Ballistics_PathNodeExtended : ZT_Ballistics_PathNode
{
    static constexpr unsigned char kucNoShotLocation = 255;

    enum HIT_DETAIL : unsigned char
    {
        HIT_DETAIL_BONE = 1u << 3,
        HIT_DETAIL_VICTIM = 1u << 4,
    };

    ZT_Ballistics_PathNodeExtended() = default;
    ZT_Ballistics_PathNodeExtended(ZT_Ballistics_PathNodeExtended const& rxOther);
    ~ZT_Ballistics_PathNodeExtended() override;
    // Every base field; the node's own results are reset (the entity hit
    // record it owned is destroyed; shot ticket and part lists stay).
    ZT_Ballistics_PathNodeExtended& operator=(ZT_Ballistics_PathNode const& rxNode);
    // Every field, the entity hit record deep-copied.
    ZT_Ballistics_PathNodeExtended& operator=(ZT_Ballistics_PathNodeExtended const& rxOther);

    ZT_Ballistics_EntityHit* m_pxEntityHit = nullptr; // owned; null none
    unsigned int m_uBulletCamBlueprint = 0;           // the hit object's bullet-camera blueprint; 0 none
    signed char m_cKillZone = -1;                     // -1 none
    unsigned char m_ucHitDetail = 0;
    unsigned char m_ucShotLocation = kucNoShotLocation;
    unsigned int m_uDamagedPartCount = 0;
    float m_fDamage = 0.0f;
    unsigned int m_uShotTicket = 0;
    unsigned char m_ucExtendedFlags = 0;
    unsigned int m_uMessageOffset = 0;
    unsigned int m_uCameraBlueprintOverride = 0;
    bool m_bContainerCameraSwitch = false;
    unsigned int m_auDamagedParts[10] = {};
    Tolva_Vector_3 m_axDamagedPartPoints[10];
};
