#pragma once
// The ten animations that take a soldier out of cover and back into it, by
// cover height and side; the emerge point choice hands them to the tree and
// the cover tests compare against them. The values are the hashes of their
// names, all distinct. They are hash identifiers of the "anim" kind. The
// emerge-point condition writes the pop-in of the same set.
//
// Threads: any (constants).
#include "Tolva/Independent/Core/Tolva_Hash.h"

inline constexpr unsigned int kuZT_CoverAnimKind = 0x002DC211u;
static_assert(Tolva_GetHashID("anim") == kuZT_CoverAnimKind);
inline constexpr unsigned int uZT_COVER_LOW_POPOUT_BEHIND = Tolva_GetHashID("ZT_COVER_LOW_POPOUT_BEHIND");
inline constexpr unsigned int uZT_COVER_LOW_POPIN_BEHIND = Tolva_GetHashID("ZT_COVER_LOW_POPIN_BEHIND");
inline constexpr unsigned int uZT_COVER_LOW_POPOUT_RIGHT = Tolva_GetHashID("ZT_COVER_LOW_POPOUT_RIGHT");
inline constexpr unsigned int uZT_COVER_LOW_POPIN_RIGHT = Tolva_GetHashID("ZT_COVER_LOW_POPIN_RIGHT");
inline constexpr unsigned int uZT_COVER_LOW_POPOUT_LEFT = Tolva_GetHashID("ZT_COVER_LOW_POPOUT_LEFT");
inline constexpr unsigned int uZT_COVER_LOW_POPIN_LEFT = Tolva_GetHashID("ZT_COVER_LOW_POPIN_LEFT");
inline constexpr unsigned int uZT_COVER_HIGH_POPOUT_RIGHT = Tolva_GetHashID("ZT_COVER_HIGH_POPOUT_RIGHT");
inline constexpr unsigned int uZT_COVER_HIGH_POPIN_RIGHT = Tolva_GetHashID("ZT_COVER_HIGH_POPIN_RIGHT");
inline constexpr unsigned int uZT_COVER_HIGH_POPOUT_LEFT = Tolva_GetHashID("ZT_COVER_HIGH_POPOUT_LEFT");
inline constexpr unsigned int uZT_COVER_HIGH_POPIN_LEFT = Tolva_GetHashID("ZT_COVER_HIGH_POPIN_LEFT");

// The pop-out and pop-in pair for a side of a cover point: s is the cover
// point's right axis dotted with the way from the emerge point to the cover
// point. High cover has no pair straight behind (false).
inline bool ZT_CoverAnimationsFor(float s, bool bLowCover, unsigned int& ruPopOut, unsigned int& ruPopIn)
{
    if (s > -0.1f && s < 0.1f)
    {
        ruPopOut = uZT_COVER_LOW_POPOUT_BEHIND;
        ruPopIn = uZT_COVER_LOW_POPIN_BEHIND;
        return bLowCover;
    }
    bool const bRight = s >= 0.1f;
    if (bLowCover)
    {
        ruPopOut = bRight ? uZT_COVER_LOW_POPOUT_RIGHT : uZT_COVER_LOW_POPOUT_LEFT;
        ruPopIn = bRight ? uZT_COVER_LOW_POPIN_RIGHT : uZT_COVER_LOW_POPIN_LEFT;
    }
    else
    {
        ruPopOut = bRight ? uZT_COVER_HIGH_POPOUT_RIGHT : uZT_COVER_HIGH_POPOUT_LEFT;
        ruPopIn = bRight ? uZT_COVER_HIGH_POPIN_RIGHT : uZT_COVER_HIGH_POPIN_LEFT;
    }
    return true;
}
