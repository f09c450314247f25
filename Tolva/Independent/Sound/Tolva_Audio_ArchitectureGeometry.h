#pragma once
// Tolva_Audio_ArchitectureGeometry: the shapes of one acoustic volume: a
// volume group of at most 32 shapes, a descriptor per shape (how the shape
// contributes), the order the shapes are evaluated in and the box that
// encloses them all.
//
// Record: u32 version (0 to 3, written 3); v3: 32 x (descriptor, i32
// calculation-order entry) and the coarse box; v0-2: 32 x (bool exclude, v2
// bool linear: kind 2) and the calculation order is rebuilt from the
// descriptors; then the volume group record.
// Descriptor: u32 version (written 1), i32 kind, f32 minimum, f32 maximum,
// i32 combine operation, bool crossfade, i32 order, v1+ bool exclude.
//
// Threads: the thread that loads archives; the audio update reads it.
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"

struct Tolva_Audio_ArchitectureGeometry_VolumeDescriptor
{
    int m_iKind = 0; // 0 constant, 1 radial, 2 linear
    float m_fMinimum = 0.0f;
    float m_fMaximum = 1.0f;
    int m_iCombineOperation = 0;
    bool m_bCrossfade = false;
    bool m_bExclude = false;
    int m_iOrder = 0;
};

class Tolva_Audio_ArchitectureGeometry : public Tolva_VolumeGroup
{
public:
    static constexpr unsigned int kuMaxShapes = 32;
    static constexpr unsigned int kuVersion = 3;

    Tolva_Audio_ArchitectureGeometry();
    // The geometry record above (not the bare group record).
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const override;
    // The coarse box becomes the group's enclosing box.
    void GenerateCoarseBB() { GetEncompassingAABB(m_xCoarseBox); }
    // Shape indices sorted by their descriptors' order (ties keep index order).
    void RegenerateCalculationOrderArray();

    // Whether the point is inside: the shapes in calculation order, an
    // exclude shape holding it answers false at once; pbCrossfade (may be
    // null) takes the crossfade flag of the last shape that holds it. Order
    // entries naming no shape of the group are passed over.
    bool Contains(Tolva_Vector_3 const& xPosition, bool* pbCrossfade) const;
    // The same at the architecture's listener.
    bool ContainsListener(bool* pbCrossfade) const;
    // Where the listener stands inside, 0..1: each shape holding it gives a
    // value by its kind (constant, radial, linear) that its operation folds
    // into the running value; 0 when no shape holds it.
    float GetParametricAtListener() const;
    float GetParametricAt(Tolva_Vector_3 const& xListener) const;
    // The shape's index in the group, or -1.
    int IndexOf(Tolva_Volume const* pxShape) const;

    Tolva_Audio_ArchitectureGeometry_VolumeDescriptor m_axDescriptors[kuMaxShapes];
    int m_aiCalculationOrder[kuMaxShapes];
    Tolva_Bounding_Box m_xCoarseBox;
};
