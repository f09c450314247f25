#pragma once
// Tolva_Volume_Cylinder: an upright cylinder in its own frame, from the
// centre of its base disc one height along its local up (0, -1, 0). Record:
// version, base position, radius, height, orientation.
//
// Threads: values only.
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume.h"

class Tolva_Volume_Cylinder : public Tolva_Volume
{
public:
    unsigned int GetClassification() const override { return CLASSIFICATION_CYLINDER; }
    void GetAABB(Tolva_Bounding_Box& rxOut) const override;
    Tolva_Volume* Duplicate() const override { return new Tolva_Volume_Cylinder(*this); }
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const override;

    Tolva_Vector_3 m_xBase;
    float m_fRadius = 1.0f;
    float m_fHeight = 1.0f;
};
