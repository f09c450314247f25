#pragma once
// Tolva_Volume: a shape volume (an oriented box, a sphere or an upright
// cylinder); every kind keeps an orientation first. Kinds are told apart by
// their classification (1 cuboid, 2 sphere, 3 cylinder; 0 stands for an
// absent volume in records).
//
// Threads: the owner's.
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

class Tolva_Volume
{
public:
    enum CLASSIFICATION : unsigned int
    {
        CLASSIFICATION_NONE = 0,
        CLASSIFICATION_CUBOID = 1,
        CLASSIFICATION_SPHERE = 2,
        CLASSIFICATION_CYLINDER = 3,
    };

    virtual ~Tolva_Volume() = default;
    virtual unsigned int GetClassification() const = 0;
    // The world box of the solid.
    virtual void GetAABB(Tolva_Bounding_Box& rxOut) const = 0;
    virtual Tolva_Volume* Duplicate() const = 0;
    // The record (u32 version 0 and the fields); a record of another
    // version is not read further and the fields stay. False when cut short.
    virtual bool ReadFromChunkStream(Tolva_RecordReader& rxIn) = 0;
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const = 0;

    Tolva_Quat const& GetVolumeOrient() const { return m_xOrientation; }

    Tolva_Quat m_xOrientation;
};
