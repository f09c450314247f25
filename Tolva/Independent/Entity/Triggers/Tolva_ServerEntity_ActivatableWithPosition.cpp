/*
 * Adds a placement to an activatable, keeps the entity findable by guid and answers property
 * queries from the placement. Loading and saving run the activatable part first and the placement
 * second, and the order must be the same in both. One pair of static functions defines the
 * placement's layout for the saved record and for the client create data alike, so a change to
 * either function affects both streams.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActivatableWithPosition.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

Tolva_EntityHashTable<Tolva_ServerEntity_ActivatableWithPosition> Tolva_ServerEntity_ActivatableWithPosition::s_xList(16);

Tolva_ServerEntity_ActivatableWithPosition::Tolva_ServerEntity_ActivatableWithPosition(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_Activatable(usClassID, uGuid), m_xPosition(0.0f, 0.0f, 0.0f)
{
    s_xList.AddEntity(this);
}

Tolva_ServerEntity_ActivatableWithPosition::~Tolva_ServerEntity_ActivatableWithPosition()
{
    // The derived destructor runs before the base ones, so the guid is still available as the key
    // for leaving the list.
    s_xList.InternalErase(GetGuid(), this);
}

bool Tolva_ServerEntity_ActivatableWithPosition::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut,
                                                            Tolva_Any_Type const& xArgument) const
{
    // Rows are stored one after another, so element (row, column) sits at row * 3 + column; the
    // first column is therefore 0, 3, 6.
    float const* const m = m_xOrientation.m;
    switch (uNameHash)
    {
    case kuPropPosition:
        rxOut = m_xPosition;
        return true;
    case kuPropOrientation:
        rxOut = Tolva_Quat(m_xOrientation);
        return true;
    case kuPropFirstColumn:
        rxOut = Tolva_Vector_3(m[0], m[3], m[6]);
        return true;
    case kuPropSecondColumnNegated:
        rxOut = Tolva_Vector_3(-m[1], -m[4], -m[7]);
        return true;
    case kuPropThirdColumn:
        rxOut = Tolva_Vector_3(m[2], m[5], m[8]);
        return true;
    default:
        return Tolva_ServerEntity_Activatable::GetProperty(uNameHash, rxOut, xArgument);
    }
}

bool Tolva_ServerEntity_ActivatableWithPosition::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // The placement is read only after the activatable part succeeded, since otherwise the stream
    // position means nothing. If the placement then fails, the activatable part stays applied.
    return Tolva_ServerEntity_Activatable::ReadFromChunkStream(rxStream) && ReadPlacement(rxStream, m_xPosition, m_xOrientation);
}

void Tolva_ServerEntity_ActivatableWithPosition::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerEntity_Activatable::WriteToChunkStream(rxStream);
    WritePlacement(rxStream, m_xPosition, m_xOrientation);
}

void Tolva_ServerEntity_ActivatableWithPosition::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    WritePlacement(rxStream, m_xPosition, m_xOrientation);
}

bool Tolva_ServerEntity_ActivatableWithPosition::ReadPlacement(Tolva_Chunk_Stream& rxStream, Tolva_Vector_3& rxPosition,
                                                              Tolva_Matrix_3x3& rxOrientation)
{
    Tolva_RecordReader xIn(rxStream);
    int iVersion = 0;
    float afPosition[3] = {};
    Tolva_Matrix_3x3 xOrientation;
    // Everything goes into locals first, so a record that ends inside the orientation cannot leave
    // a new position beside an old rotation. The version must be consumed even though nothing
    // depends on it, or the position would start one word early.
    if (!xIn.Read(iVersion) || !xIn.Read(afPosition) || !xIn.Read(xOrientation.m))
    {
        Tolva_CommandConsole::Printf("Activatable placement: cut short; not applied");
        return false;
    }
    rxPosition = Tolva_Vector_3(afPosition[0], afPosition[1], afPosition[2]);
    rxOrientation = xOrientation;
    return true;
}

void Tolva_ServerEntity_ActivatableWithPosition::WritePlacement(Tolva_Chunk_Stream& rxStream, Tolva_Vector_3 const& xPosition,
                                                               Tolva_Matrix_3x3 const& xOrientation)
{
    // Thirteen values in the order ReadPlacement takes them: version, three for position, nine for
    // orientation.
    rxStream << kiPlacementVersion << xPosition.x << xPosition.y << xPosition.z;
    for (float const f : xOrientation.m)
        rxStream << f;
}
