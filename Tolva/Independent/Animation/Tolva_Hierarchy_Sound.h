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
