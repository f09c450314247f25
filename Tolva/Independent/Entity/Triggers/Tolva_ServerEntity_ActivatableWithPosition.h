#pragma once
// Tolva_ServerEntity_ActivatableWithPosition: an activatable that carries a
// position and an orientation (rows of a Tolva_Matrix_3x3), listed by guid in
// s_xList while it exists.
//
// Record: the activatable record, then the placement: a version word
// (written 0, not used on reading), the position (3 floats) and the
// orientation (9 floats, storage order). The client create data is the
// placement alone.
//
// Properties: 0x02A6AF24 position; 0x359CD9F5 the orientation as a
// quaternion; 0x8EECF456, 0x288598AB and 0xEDF9833F its first column, its
// second column negated and its third column.
//
// Threads: main thread; GetProperty from expression workers (reads only).
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Activatable.h"

class Tolva_ServerEntity_ActivatableWithPosition : public Tolva_ServerEntity_Activatable
{
public:
    static constexpr unsigned int kuPropPosition = 0x02A6AF24u;
    static constexpr unsigned int kuPropOrientation = 0x359CD9F5u;
    static constexpr unsigned int kuPropFirstColumn = 0x8EECF456u;
    static constexpr unsigned int kuPropSecondColumnNegated = 0x288598ABu;
    static constexpr unsigned int kuPropThirdColumn = 0xEDF9833Fu;
    static constexpr int kiPlacementVersion = 0;

    // Position zero, orientation identity; joins s_xList.
    Tolva_ServerEntity_ActivatableWithPosition(unsigned short usClassID, unsigned int uGuid);
    // Leaves s_xList.
    ~Tolva_ServerEntity_ActivatableWithPosition() override;

    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override;
    // The placement is applied only when it arrived whole.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;

    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    Tolva_Matrix_3x3 const& GetOrientation() const { return m_xOrientation; }
    void SetPositionAndOrientation(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation)
    {
        m_xPosition = xPosition;
        m_xOrientation = xOrientation;
    }

    // The placement as both halves store it. Reading leaves the outputs
    // alone and answers false (a console line) when it is cut short.
    static bool ReadPlacement(Tolva_Chunk_Stream& rxStream, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation);
    static void WritePlacement(Tolva_Chunk_Stream& rxStream, Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation);

    static Tolva_EntityHashTable<Tolva_ServerEntity_ActivatableWithPosition> s_xList;

private:
    Tolva_Vector_3 m_xPosition;
    Tolva_Matrix_3x3 m_xOrientation;
};
