#pragma once
// ZT_AIHelpers: small services of the game's AI layer.
//
// DetermineAppropriateDirectionWithLOS picks a facing for an AI about to
// stand and watch: the preferred direction, flattened and tilted onto the
// ground under the position, when the view along it is clear for the
// maximum distance; else the most open of up to 13 probes fanned round it in
// 30-degree steps (0, +30, -30, ... +180, -180; the first of equal
// clearances wins, a clearance of 0 never). A maximum distance of 0 or less
// gives the tilted preference unprobed; a preference along the up axis
// gives the zero vector.
//
//   Tolva_Vector_3 xFace = ZT_AIHelpers::DetermineAppropriateDirectionWithLOS(xAt, xWanted, 15.0f, uMyGuid);
//
// Probes are the engine's line-of-sight test against the static
// environment, ignoring the guid (the AI's own). The world's up is -y.
//
// Threads: main thread (it reads only the line-of-sight populations).
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_AIHelpers
{
public:
    static Tolva_Vector_3 DetermineAppropriateDirectionWithLOS(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxPreferred,
                                                               float fMaxDistance, unsigned int uIgnoreGuid);
};
