#pragma once
// Tolva_Attractor_EntityRelative: an attractor that moves with an entity. Its
// world points are kept as loaded; its points and normal in the entity's
// space are what the entity's placement turns into world space when it is
// queried.
//
// Threads: main thread only.
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"

class Tolva_Quat;

class Tolva_Attractor_EntityRelative : public Tolva_Attractor_Compiled
{
public:
    unsigned int m_uEntityGuid = 0;
    Tolva_Vector_3 m_xLocalStart;
    Tolva_Vector_3 m_xLocalEnd;
    Tolva_Vector_3 m_xLocalNormal;

    // The normal in world space for an entity of that orientation.
    Tolva_Vector_3 GetNormal(Tolva_Quat const& rxEntityOrientation) const;
};
