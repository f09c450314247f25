#pragma once
// Tolva_Volume_Cuboid: an oriented box: the local box turned by the
// orientation about its own centre. Record: version, box (six floats),
// orientation (x, y, z, w).
//
// Threads: values only.
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume.h"

class Tolva_Volume_Cuboid : public Tolva_Volume
{
public:
    Tolva_Volume_Cuboid() = default;
    Tolva_Volume_Cuboid(Tolva_Bounding_Box const& rxBox, Tolva_Quat const& rxOrientation) : m_xBox(rxBox)
    {
        m_xOrientation = rxOrientation;
    }
    unsigned int GetClassification() const override { return CLASSIFICATION_CUBOID; }
    void GetAABB(Tolva_Bounding_Box& rxOut) const override;
    Tolva_Volume* Duplicate() const override { return new Tolva_Volume_Cuboid(*this); }
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const override;

    Tolva_Bounding_Box m_xBox{-1.5f, 1.5f, -1.5f, 1.5f, -1.5f, 1.5f};
};
