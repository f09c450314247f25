#pragma once
// Tolva_Audio_ReverbManagement: the reverb presets, by name hash, filed under
// resource banks (the first definition loaded wins; every bank that loads a
// preset holds it). Filled by the "RVBP" chunk (Tolva_Chunk_ReverbPresets);
// the sound system that applies them is still to be built here.
//
// Threads: the thread that loads archives.
#include "Tolva/Independent/Core/Resources/Tolva_ResourceSet.h"

class Tolva_String;

// A preset's twelve stored fields in stored order (zero for a new preset).
struct Tolva_Audio_ReverbPreset
{
    int m_aiFirst[2] = {};
    float m_afSecond[3] = {};
    int m_iSixth = 0;
    float m_fSeventh = 0.0f;
    int m_iEighth = 0;
    float m_fNinth = 0.0f; // not carried by the chunk
    float m_afLast[3] = {};
};

class Tolva_Audio_ReverbManagement
{
public:
    // The preset of the name's hash, filed under the current bank; a new one
    // starts with the defaults, an existing one is returned with rbExists
    // set. Null when no entry could be made.
    static Tolva_Audio_ReverbPreset* AddReverb(Tolva_String const& rxName, bool& rbExists);
    static Tolva_Audio_ReverbPreset* FindReverb(unsigned int uNameHash) { return GetPresets().GetResource(uNameHash); }

    static Tolva_ResourceSet<Tolva_Audio_ReverbPreset, unsigned int, 6u>& GetPresets();
};
