/*
 * Stores an enumeration value on a chunk stream and reads it back, number first and type hash
 * second in both directions.
 */
#include "Tolva/Independent/Core/Tolva_Enum_Wrapper.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

Tolva_Chunk_Stream& operator<<(Tolva_Chunk_Stream& stream, Tolva_Enum_Wrapper const& value)
{
    return stream << value.iValue << value.uEnumType;
}

Tolva_Chunk_Stream& operator>>(Tolva_Chunk_Stream& stream, Tolva_Enum_Wrapper& value)
{
    return stream >> value.iValue >> value.uEnumType;
}
