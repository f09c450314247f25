#pragma once
// ZT_ServerProjectile_Impact: what a generic projectile's impacts decide on
// their own: the speed an environment impact lets it leave with, and which
// direct hits may damage (never the same entity twice in a row).
// Threads: main thread (the entity update).
#include "Tolva/Independent/Core/Tolva_Vector.h"

struct ZT_ServerProjectile_Impact
{
    static constexpr unsigned int kuNoGuid = 999;

    // The velocity scaled down to fMaxSpeed when it is faster; kept otherwise
    // (the direction always kept).
    static Tolva_Vector_3 ClampSpeed(Tolva_Vector_3 const& xVelocity, float fMaxSpeed)
    {
        float const fSpeedSqd = xVelocity.MagnitudeSqd();
        if (!(fSpeedSqd > fMaxSpeed * fMaxSpeed) || fMaxSpeed < 0.0f)
            return xVelocity;
        return xVelocity * (fMaxSpeed / __builtin_sqrtf(fSpeedSqd));
    }

    // The entity last damaged by a direct hit.
    class DirectHits
    {
    public:
        // True (and remembered) when uGuid may be damaged now: a real entity
        // that is not the last one damaged.
        bool Take(unsigned int uGuid)
        {
            if (uGuid == kuNoGuid || uGuid == m_uLastDamagedGuid)
                return false;
            m_uLastDamagedGuid = uGuid;
            return true;
        }
        unsigned int GetLastDamaged() const { return m_uLastDamagedGuid; }

    private:
        unsigned int m_uLastDamagedGuid = kuNoGuid;
    };
};
