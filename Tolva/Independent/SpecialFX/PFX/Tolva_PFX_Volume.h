#pragma once
// Tolva_PFX_Volume: where a particle source creates its particles: a box,
// sphere, ellipsoid, torus or elliptical torus, filled or only its surface.
// Effect-template sources carry one; a placed effect's volume replaces them.
// The chunk and network forms are read and written by
// Tolva_PFX_VolumeRecord (Tolva_Entity_PFX_Effect.h).
//
// Shape values by type, in stored order:
//   1 box               min x, max x, min y, max y, min z, max z
//   2 sphere            radius r
//   3 ellipsoid         semi-axes a (x), b (y), c (z)
//   4 torus             ring radius R, tube radius r (ring in x-y about z)
//   5 elliptical torus  ring semi-axes a (x), b (y), tube radius c
// Type 0 (none) and any type outside 1 to 5 have no values and give the
// origin, zero sizes and a zero radius.
//
//   Tolva_Vector_3 xPoint = xVolume.GeneratePointInVolume(&xGenerator);
//
// Threads: a value type; GeneratePointInVolume also steps the shared
// generator for box faces and tori.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class Tolva_RandomGenerator;

struct Tolva_PFX_Volume
{
    enum Type : int32_t
    {
        TYPE_NONE = 0,
        TYPE_BOX = 1,
        TYPE_SPHERE = 2,
        TYPE_ELLIPSOID = 3,
        TYPE_TORUS = 4,
        TYPE_ELLIPTICAL_TORUS = 5,
    };
    static constexpr uint32_t kuFlagSurfaceOnly = 1u << 0;
    static constexpr uint32_t kuFlagOriented = 1u << 1;

    int32_t m_iType = TYPE_NONE;
    uint32_t m_uFlags = 0;
    float m_afShape[6] = {};

    // The number of shape values of a type (0 outside 1 to 5).
    static unsigned int GetNumShapeValues(int iType);
    // Bytes of the chunk form: 8, 32, 12, 20, 16, 20 for types 0 to 5; 0 above 5.
    unsigned int GetChunkBufferSize() const;
    // A point in the volume's own frame (the caller places and orients it).
    Tolva_Vector_3 GeneratePointInVolume(Tolva_RandomGenerator* pxGenerator) const;
    float GetVolumeSize() const;
    float GetVolumeApproxSurfaceArea() const;
    float GetBoundingRadius() const;
};
