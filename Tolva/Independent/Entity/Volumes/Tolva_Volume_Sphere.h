#pragma once
// Tolva_Volume_Sphere: a sphere (its orientation is kept, not used). Record:
// version, centre, radius, orientation.
//
// Threads: values only.
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume.h"

class Tolva_Volume_Sphere : public Tolva_Volume
{
public:
    unsigned int GetClassification() const override { return CLASSIFICATION_SPHERE; }
    void GetAABB(Tolva_Bounding_Box& rxOut) const override;
    Tolva_Volume* Duplicate() const override { return new Tolva_Volume_Sphere(*this); }
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const override;

    Tolva_Vector_3 m_xCentre;
    float m_fRadius = 1.0f;
};
