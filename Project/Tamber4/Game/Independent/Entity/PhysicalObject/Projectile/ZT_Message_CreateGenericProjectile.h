#pragma once
// ZT_Message_CreateGenericProjectile: the request to create a generic
// projectile, as an actor receives it: 89 bytes, little-endian, at fixed
// offsets (positions, velocity and quaternions as floats, x y z (w)).
//
//   ZT_Message_CreateGenericProjectile xCreate;
//   if (ZT_Message_CreateGenericProjectile::Read(pucBytes, uSize, xCreate)) ...
//
// Read refuses a payload shorter than the layout with a console line; Write
// lays a record out again (89 bytes, the unread word zero).
#include "Tolva/Independent/Core/Tolva_Vector.h"

struct ZT_Message_CreateGenericProjectile
{
    static constexpr unsigned int kuBytes = 89;

    Tolva_Vector_3 m_xPosition;             // 0: body start position
    Tolva_Vector_3 m_xVisualStartPosition;  // 12
    Tolva_Vector_3 m_xVelocity;             // 24: zero takes the data's launch speed
    float m_afOrientation[4] = {0, 0, 0, 1};      // 36: body orientation x, y, z, w
    float m_afVisualOrientation[4] = {0, 0, 0, 1}; // 52
    float m_fDamageMultiplier = 1.0f;       // 68
    unsigned int m_uBlueprintHash = 0;      // 72
    unsigned int m_uLauncherItemHash = 0;   // 76
    bool m_bLaunchNow = false;              // 80: false creates it held by the owner
    bool m_bNoClientFuse = false;           // 88

    static bool Read(unsigned char const* pucBytes, unsigned int uSize, ZT_Message_CreateGenericProjectile& rxOut);
    void Write(unsigned char (&aucOut)[kuBytes]) const;
};
