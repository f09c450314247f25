#pragma once
// Tolva_Audio_PSA_System: the parameter automation presets by hash (the first
// loaded of a hash stays). Instances are still to be built here.
//
// Threads: the thread that loads archives; the audio update later.
#include "Tolva/Independent/Sound/Tolva_Audio_PSA_Preset.h"

#include <map>
#include <memory>

class Tolva_Audio_PSA_System
{
public:
    static void Shutdown() { s_xPSAPresets.clear(); }
    static Tolva_Audio_PSA_Preset* FindPreset(unsigned int uHash)
    {
        auto xIt = s_xPSAPresets.find(uHash);
        return xIt == s_xPSAPresets.end() ? nullptr : xIt->second.get();
    }

    static inline std::map<unsigned int, std::unique_ptr<Tolva_Audio_PSA_Preset>> s_xPSAPresets;
};
