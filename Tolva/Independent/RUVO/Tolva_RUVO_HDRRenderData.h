#pragma once
// Tolva_RUVO_HDRRenderData: the pre-tone-map effects' images as tone mapping
// reads them: the bloom image, the god-ray image (either may be empty) and
// the god-ray intensity.
//
// Threads: values only.
#include <memory>

#include "Tolva/Independent/Rendering/Tolva_ToneMapping.h"

struct Tolva_RUVO_Resource_TargetSRV;

struct Tolva_RUVO_HDRRenderData : Tolva_HDRRenderData_Base
{
    static constexpr float kfDefaultGodRayIntensity = 8.0f;

    std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> m_pxBloomTexture;
    std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> m_pxGodRayTexture;
    float m_fGodRayIntensity = kfDefaultGodRayIntensity;

    // Empties both images.
    void Reset()
    {
        m_pxBloomTexture.reset();
        m_pxGodRayTexture.reset();
    }
};
