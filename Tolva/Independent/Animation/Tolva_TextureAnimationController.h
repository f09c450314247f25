#pragma once
// Tolva_TextureAnimationController: where one animated object stands in its
// materials' texture animations (own time, sequence and speed), and an
// optional self-illumination override that replaces the materials' own while
// it is enabled. Objects without a controller follow their animation's
// global controller.
//
// Threads: owned by its object; read by render code of the same frame.
#include "Tolva/Independent/Core/Tolva_Colour.h"

#include <memory>

struct Tolva_TextureAnimationController_SelfIllumination
{
    float m_fIntensity = 0.0f;
    float m_fValue = 0.0f;
    Tolva_RGBA m_xColour{0.0f, 0.0f, 0.0f, 1.0f};
    bool m_bEnabled = false;
};

struct Tolva_TextureAnimationController
{
    float m_fTime = 0.0f;      // seconds into the sequence
    unsigned int m_uSequence = 0;
    float m_fSpeed = 1.0f;     // 1: as authored
    std::unique_ptr<Tolva_TextureAnimationController_SelfIllumination> m_pxSelfIllumination;

    Tolva_TextureAnimationController() = default;
    // A copy has its own override record.
    Tolva_TextureAnimationController(Tolva_TextureAnimationController const& rxOther) { *this = rxOther; }
    Tolva_TextureAnimationController& operator=(Tolva_TextureAnimationController const& rxOther)
    {
        if (this == &rxOther)
            return *this;
        m_fTime = rxOther.m_fTime;
        m_uSequence = rxOther.m_uSequence;
        m_fSpeed = rxOther.m_fSpeed;
        m_pxSelfIllumination.reset();
        if (rxOther.m_pxSelfIllumination)
            m_pxSelfIllumination = std::make_unique<Tolva_TextureAnimationController_SelfIllumination>(*rxOther.m_pxSelfIllumination);
        return *this;
    }

    void Reset()
    {
        m_fTime = 0.0f;
        m_uSequence = 0;
        m_fSpeed = 1.0f;
        m_pxSelfIllumination.reset();
    }
    // A different sequence starts from its beginning; the same one plays on.
    void SetSequence(unsigned int uSequence)
    {
        if (uSequence == m_uSequence)
            return;
        m_uSequence = uSequence;
        m_fTime = 0.0f;
    }
    // Makes the override on first use and switches it on.
    void SetSelfIllumination(float fIntensity, float fValue, Tolva_RGBA const& rxColour)
    {
        if (!m_pxSelfIllumination)
            m_pxSelfIllumination = std::make_unique<Tolva_TextureAnimationController_SelfIllumination>();
        m_pxSelfIllumination->m_fIntensity = fIntensity;
        m_pxSelfIllumination->m_fValue = fValue;
        m_pxSelfIllumination->m_xColour = rxColour;
        m_pxSelfIllumination->m_bEnabled = true;
    }
    // Only once the override exists.
    void SetSelfIlluminationEnable(bool bEnabled)
    {
        if (m_pxSelfIllumination)
            m_pxSelfIllumination->m_bEnabled = bEnabled;
    }
    void DeleteSelfIllumination() { m_pxSelfIllumination.reset(); }
    bool HasSelfIlluminationOverride() const { return m_pxSelfIllumination && m_pxSelfIllumination->m_bEnabled; }
};
