#pragma once
// Tolva_ServerNode_OrientedNode: a location node with an orientation (class
// 54), base of the cover point, guard point, spawn point and gamescene
// nodes. The orientation is kept as a 32-bit compressed quaternion: bits
// 30-31 the index (x, y, z, w) of the largest component, which is made
// positive and rebuilt from the other three; bits 0-29 those three in
// order, 10 bits each, spread evenly over [-1/sqrt 2, 1/sqrt 2].
//
// Record: the node record, then the u32 compressed orientation.
//
// Properties: 0x359CD9F5 the orientation as a quaternion; 0x8EECF456,
// 0x288598AB and 0xEDF9833F its matrix's first column, second column
// negated and third column.
//
// Threads: main thread.
#include "Tolva/Independent/AI/Nodes/Tolva_ServerEntity_Node.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"

class Tolva_ServerNode_OrientedNode : public Tolva_ServerEntity_Node
{
public:
    static constexpr unsigned short kusClassID = 54;
    static constexpr char const* kszClassName = "TolvaEntityClass_OrientedNode";
    static constexpr unsigned int kuPropOrientation = 0x359CD9F5u;
    static constexpr unsigned int kuPropFirstColumn = 0x8EECF456u;
    static constexpr unsigned int kuPropSecondColumnNegated = 0x288598ABu;
    static constexpr unsigned int kuPropThirdColumn = 0xEDF9833Fu;

    // Unturned.
    Tolva_ServerNode_OrientedNode(unsigned short usClassID, unsigned int uGuid);
    static void RegisterClass();
    Tolva_ServerNode_OrientedNode* AsOrientedNode() override { return this; }

    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    void GetOrientation(Tolva_Quat& rxOut) const { rxOut = Decompress(m_uOrientation); }
    // Row-major; the first column is the node's right axis.
    void GetOrientation(Tolva_Matrix_3x3& rxOut) const { Decompress(m_uOrientation).ToMatrix(rxOut); }
    // A quaternion of no length or not finite leaves the node unturned.
    void SetOrientation(Tolva_Quat const& xOrientation) { m_uOrientation = Compress(xOrientation); }
    unsigned int GetCompressedOrientation() const { return m_uOrientation; }

    static unsigned int Compress(Tolva_Quat const& xOrientation);
    static Tolva_Quat Decompress(unsigned int uCompressed);

private:
    unsigned int m_uOrientation;
};
