#pragma once
// ZT_Ballistics_PathNodeExtended: one node of a modelled shot's path as the
// bullet cameras read it. Placeholder until the shot model and its node
// handlers exist: only the fields the cameras and the bullet-camera score
// read, with their no-hit values.
//
// Node flags (m_usType): 0x04 entity, 0x08 attachment, 0x10 end of the path
// (or of a segment), 0x20 impact (entry), 0x40 exit, 0x80 ricochet.
// Hit-detail bits (m_ucHitDetail): bit 3 the hit struck a bone, bit 4 the
// hit is the victim's. Extended flags (m_ucExtendedFlags): bit 0 the hit
// kills, bit 1 it leads to a kill.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

struct ZT_Ballistics_PathNodeExtended
{
    static constexpr unsigned int kuMaxNodes = 32;
    static constexpr unsigned int kuNoGuid = 999;

    enum TYPE_FLAGS : unsigned short
    {
        TYPE_ENTITY = 0x04,
        TYPE_ATTACHMENT = 0x08,
        TYPE_END = 0x10,
        TYPE_ENTRY = 0x20,
        TYPE_EXIT = 0x40,
        TYPE_RICOCHET = 0x80,
    };
    enum HIT_DETAIL : unsigned char
    {
        HIT_DETAIL_BONE = 1u << 3,
        HIT_DETAIL_VICTIM = 1u << 4,
    };

    // An impact (entry) on an entity's body or attachment.
    bool IsEntityEntry() const
    {
        return (m_usType & TYPE_ENTRY) != 0 && (m_usType & (TYPE_ENTITY | TYPE_ATTACHMENT)) != 0;
    }

    Tolva_Vector_3 m_xPosition;
    Tolva_Vector_3 m_xNormal;          // the struck surface's normal (ricochets)
    float m_fDistance = 0.0f;          // travelled along the path to this node
    unsigned int m_uEntityGuid = kuNoGuid;
    unsigned int m_uBulletCamBlueprint = 0; // the hit object's bullet-camera blueprint; 0 none
    unsigned short m_usType = 0;
    signed char m_cKillZone = -1;      // -1 none
    unsigned char m_ucHitDetail = 0;
    unsigned char m_ucExtendedFlags = 0; // bit 0 the hit kills, bit 1 the hit is fatal later
};
