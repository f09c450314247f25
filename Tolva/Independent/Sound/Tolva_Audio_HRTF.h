#pragma once
// Tolva_Audio_HRTF: the head-related transfer function presets for binaural
// output, replaced whenever an HRTF chunk loads, and the active preset.
//
// Threads: the thread that loads archives; the audio update reads them.
#include "Tolva/Independent/Core/Tolva_LocalisedTextID.h"

#include <vector>

// One preset in its stored order (32,920 bytes).
struct Tolva_Audio_HRTF_Preset
{
    static constexpr unsigned int kuMaxAzimuths = 32;
    static constexpr unsigned int kuMaxCoefficients = 128;

    Tolva_LocalisedTextID m_xName;
    float m_afImpulseResponses[kuMaxAzimuths * 2 * kuMaxCoefficients];
    float m_afAzimuths[kuMaxAzimuths];
    unsigned int m_uNumAzimuths;
    unsigned int m_uFurther;
    unsigned int m_uNumCoefficients;
    float m_fGlobalWetDryLevel;
};
static_assert(sizeof(Tolva_Audio_HRTF_Preset) == 32920, "a preset is its stored form");

class Tolva_Audio_HRTF
{
public:
    static std::vector<Tolva_Audio_HRTF_Preset>& GetPresetCollection() { return s_xPresets; }
    // After a load: the active preset stays within the presets.
    static void PostLoadPresets()
    {
        if (s_iActivePreset < 0 || s_iActivePreset >= static_cast<int>(s_xPresets.size()))
            s_iActivePreset = 0;
    }
    static void Clear() { s_xPresets.clear(); }
    static int GetNumPresets() { return static_cast<int>(s_xPresets.size()); }
    static int GetActivePreset() { return s_iActivePreset; }

private:
    static inline std::vector<Tolva_Audio_HRTF_Preset> s_xPresets;
    static inline int s_iActivePreset = 0;
};
