/*
 * Gives the extended path node its copying and ownership rules around the one heap object it owns,
 * the entity hit record. Assigning a plain node takes over the path data and drops earlier hit
 * results, while assigning an extended node deep-copies the record, so two nodes never share one.
 */
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"

#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_DetailedLOSTest.h"

// Member initialisers run before the body, so the hit pointer is already null when the assignment
// deletes it.
ZT_Ballistics_PathNodeExtended::ZT_Ballistics_PathNodeExtended(ZT_Ballistics_PathNodeExtended const& rxOther)
    : ZT_Ballistics_PathNode(rxOther)
{
    *this = rxOther;
}

ZT_Ballistics_PathNodeExtended::~ZT_Ballistics_PathNodeExtended() { delete m_pxEntityHit; }

ZT_Ballistics_PathNodeExtended& ZT_Ballistics_PathNodeExtended::operator=(ZT_Ballistics_PathNode const& rxNode)
{
    // Assigning a node to its own base part must leave early, or its hit record would be
    // destroyed.
    if (static_cast<ZT_Ballistics_PathNode const*>(this) == &rxNode)
        return *this;
    ZT_Ballistics_PathNode::operator=(rxNode);
    delete m_pxEntityHit;
    m_pxEntityHit = nullptr;
    m_ucShotLocation = kucNoShotLocation;
    m_uDamagedPartCount = 0;
    m_fDamage = 0.0f;
    m_ucExtendedFlags = 0;
    m_uMessageOffset = 0;
    m_uCameraBlueprintOverride = 0;
    m_bContainerCameraSwitch = false;
    return *this;
}

ZT_Ballistics_PathNodeExtended& ZT_Ballistics_PathNodeExtended::operator=(ZT_Ballistics_PathNodeExtended const& rxOther)
{
    if (this == &rxOther)
        return *this;
    ZT_Ballistics_PathNode::operator=(rxOther);
    // The copy is made before the old record is deleted, so a throwing allocation leaves the old
    // record in place.
    ZT_Ballistics_EntityHit* const pxCopy = rxOther.m_pxEntityHit ? new ZT_Ballistics_EntityHit(*rxOther.m_pxEntityHit) : nullptr;
    delete m_pxEntityHit;
    m_pxEntityHit = pxCopy;
    m_uBulletCamBlueprint = rxOther.m_uBulletCamBlueprint;
    m_cKillZone = rxOther.m_cKillZone;
    m_ucHitDetail = rxOther.m_ucHitDetail;
    m_ucShotLocation = rxOther.m_ucShotLocation;
    m_uDamagedPartCount = rxOther.m_uDamagedPartCount;
    m_fDamage = rxOther.m_fDamage;
    m_uShotTicket = rxOther.m_uShotTicket;
    m_ucExtendedFlags = rxOther.m_ucExtendedFlags;
    m_uMessageOffset = rxOther.m_uMessageOffset;
    m_uCameraBlueprintOverride = rxOther.m_uCameraBlueprintOverride;
    m_bContainerCameraSwitch = rxOther.m_bContainerCameraSwitch;
    for (unsigned int i = 0; i < 10; ++i)
    {
        m_auDamagedParts[i] = rxOther.m_auDamagedParts[i];
        m_axDamagedPartPoints[i] = rxOther.m_axDamagedPartPoints[i];
    }
    return *this;
}
