#pragma once
// ZT_CoverAnimations: the animations that bring an actor back into cover
// from an emerge point, by the side of the cover point the emerge point
// lies on (seen along the cover point's right axis) and the cover's height.
// The emerge-point condition writes them and the emerge-point choice reads
// the same values.
//
// Threads: any (constants).
#include "Tolva/Independent/Core/Tolva_Hash.h"

inline constexpr unsigned int uZT_COVER_LOW_POPIN_LEFT = Tolva_GetHashID("CoverLowPopInLeft");
inline constexpr unsigned int uZT_COVER_LOW_POPIN_RIGHT = Tolva_GetHashID("CoverLowPopInRight");
inline constexpr unsigned int uZT_COVER_LOW_POPIN_BEHIND = Tolva_GetHashID("CoverLowPopInBehind");
inline constexpr unsigned int uZT_COVER_HIGH_POPIN_LEFT = Tolva_GetHashID("CoverHighPopInLeft");
inline constexpr unsigned int uZT_COVER_HIGH_POPIN_RIGHT = Tolva_GetHashID("CoverHighPopInRight");
// The kind of name an animation hash is (the name hash of "anim").
inline constexpr unsigned int kuZT_AnimationHashKind = 0x002DC211u;
static_assert(Tolva_GetHashID("anim") == kuZT_AnimationHashKind);
