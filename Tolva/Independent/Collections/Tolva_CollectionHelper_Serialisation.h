#pragma once
// Tolva_CollectionHelper_Serialisation: a Tolva_Collection_Vector of u32 as
// records store it: u32 format version (1), u32 count, then the items.
//
// Reading appends to the vector (callers that replace their contents clear
// it first). A record of another format version reads nothing past the
// version word and answers true; a count that cannot fit the bytes left, or
// a record cut short, answers false with the vector as it was.
//
//   Tolva_Collection_Vector<unsigned int> xGuids;
//   Tolva_CollectionHelper_Serialisation::Write(rxStream, xGuids);
//   if (!Tolva_CollectionHelper_Serialisation::Read(xIn, xGuids)) ...damaged...;
//
// Threads: the caller's.
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

class Tolva_CollectionHelper_Serialisation
{
public:
    static constexpr unsigned int kuFormatVersion = 1;

    static void Write(Tolva_Chunk_Stream& rxStream, Tolva_Collection_Vector<unsigned int> const& xVector);
    static bool Read(Tolva_RecordReader& rxIn, Tolva_Collection_Vector<unsigned int>& rxVector);
};
