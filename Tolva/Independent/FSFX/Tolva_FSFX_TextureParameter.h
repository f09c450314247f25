#pragma once
// Tolva_FSFX_TextureParameter: a component's texture, by name, and its slot
// in texture management once registered (-1 before, or when registering
// failed).
//
// Threads: the thread that loads archives.
#include "Tolva/Independent/Core/Tolva_String.h"

class Tolva_RecordReader;

class Tolva_FSFX_TextureParameter
{
public:
    Tolva_String m_xName;
    int m_iIndex = -1;

    // The name only.
    bool Deserialize(Tolva_RecordReader& rxReader);
    // The name, registered under texture management's current reset group;
    // rbAdded tells whether it was new (the caller then loads textures).
    bool DeserializeAndPrepareForLoad(Tolva_RecordReader& rxReader, bool& rbAdded);
    // The slot of the name registered under the current reset group.
    static int PrepareForLoad(Tolva_String const& rxName, bool& rbAdded);
};
