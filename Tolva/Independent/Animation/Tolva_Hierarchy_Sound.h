#pragma once
// Tolva_Hierarchy_Sound: one sound of a skin or clip ("HSND"), ten words.
//
// Threads: any; one object per thread.
struct Tolva_Hierarchy_Sound
{
    int m_iAnimSoundID;
    unsigned int m_uNameHash;
    float m_afValues[4];
    unsigned int m_uHash1;
    unsigned int m_uHash2;
    unsigned int m_uWord3;
    unsigned int m_uWord4;
};
static_assert(sizeof(Tolva_Hierarchy_Sound) == 40);

// A record of the sound id among records sorted by id: a lone one as it is,
// one of several chosen at random (the shared generator's next value shifted
// right once, modulo how many share the id); null without one.
Tolva_Hierarchy_Sound const* Tolva_Hierarchy_FindSound(Tolva_Hierarchy_Sound const* pxSounds, unsigned int uCount, int iAnimSoundID);
