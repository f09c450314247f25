#pragma once
// Tolva_Enum_Wrapper: an enumeration value tagged with the name hash of its
// enumeration type; stored on chunk streams as the signed value, then the
// unsigned type hash.
//
// Threads: a plain value; any thread may use its own copies.

class Tolva_Chunk_Stream;

struct Tolva_Enum_Wrapper
{
    int iValue = 0;
    unsigned int uEnumType = 0;   // name hash of the enumeration's type
};

Tolva_Chunk_Stream& operator<<(Tolva_Chunk_Stream& stream, Tolva_Enum_Wrapper const& value);
Tolva_Chunk_Stream& operator>>(Tolva_Chunk_Stream& stream, Tolva_Enum_Wrapper& value);
