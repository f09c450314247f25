#pragma once
// Tolva_StaticCorona: one level-placed corona. UpdateCorona passes its
// settings on to the pooled corona it shows: with texture index -1 it shows none;
// otherwise its flag bits 0, 1 and 2 (directional, no distance fade, no near
// fade) become the shown corona's flag bits 1, 3 and 4.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_StaticCorona
{
public:
    static constexpr unsigned int kuFlagUnclaimed = 0x80000000u;
    static constexpr unsigned int kuFlagDirectional = 0x1u;

    float m_afColour[3] = {1.0f, 1.0f, 1.0f};
    float m_fRadius = 0.5f;
    int m_iTextureIndex = -1;
    float m_fVolumetricDepthScale;
    float m_fMaxAngle;
    Tolva_Vector_3 m_xPosition;
    Tolva_Vector_3 m_xDirection{0.0f, 0.0f, 1.0f};
    unsigned int m_uFlags = 1;
    // Whether a corona is shown, and the flag bits it was given.
    bool m_bShown = false;
    unsigned int m_uShownFlags = 0;
    // The pooled corona it shows (-1: none).
    int m_iCoronaHandle = -1;

    Tolva_StaticCorona();
    void Initialise() { *this = Tolva_StaticCorona(); }
    // Creates, writes or (with texture index -1) destroys the pooled
    // corona; a corona that cannot be made is tried again next time.
    void UpdateCorona();
    void DeleteCorona();
};
