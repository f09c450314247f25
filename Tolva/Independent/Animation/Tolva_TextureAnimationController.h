#pragma once
// Tolva_TextureAnimationController: where one animated object stands in its
// materials' texture animations (sequence and frame), and an optional
// self-illumination override that replaces the materials' own.
//
// Threads: owned by its animation; read by render code of the same frame.
#include "Tolva/Independent/Core/Tolva_Colour.h"

struct Tolva_TextureAnimationController
{
    unsigned int m_uSequence = 0;
    unsigned int m_uFrame = 0;
    // Playback speed of the sequence (1: as authored).
    float m_fSpeed = 1.0f;
    bool m_bSelfIlluminationOverride = false;
    float m_fSelfIllumination = 0.0f;
    Tolva_RGBA m_xSelfIlluminationColour{1.0f, 1.0f, 1.0f, 0.0f};

    void SetSequence(unsigned int uSequence)
    {
        m_uSequence = uSequence;
        m_uFrame = 0;
    }
};
