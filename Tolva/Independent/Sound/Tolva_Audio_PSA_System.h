#pragma once
// Tolva_Audio_PSA_System: the parameter automation presets by hash (the first
// loaded of a hash stays) and the live instances made from them, in creation
// order. The system owns both; callers keep an instance pointer until they
// give it back with DestroyInstance, which nulls it.
//
// Threads: presets on the thread that loads archives; instances on the game
// update's, outside the audio update.
#include "Tolva/Independent/Sound/Tolva_Audio_PSA_Instance.h"
#include "Tolva/Independent/Sound/Tolva_Audio_PSA_Preset.h"

#include <map>
#include <memory>
#include <vector>

class Tolva_Audio_PSA_System
{
public:
    static void Initialise() {}
    static void Update() {}
    // Destroys every instance (last first); the presets stay.
    static void Reset();
    // Every preset, then what Reset does.
    static void Shutdown();
    static Tolva_Audio_PSA_Preset* FindPreset(unsigned int uHash)
    {
        auto xIt = s_xPSAPresets.find(uHash);
        return xIt == s_xPSAPresets.end() ? nullptr : xIt->second.get();
    }
    // A new instance of the preset, or null when no preset has the hash.
    static Tolva_Audio_PSA_Instance* CreateInstance(unsigned int uPresetHash);
    // An instance of the list is deleted (its looping sounds fade out) and
    // the pointer set to null; any other pointer is left as it is.
    static void DestroyInstance(Tolva_Audio_PSA_Instance*& rpxInstance);
    static unsigned int GetNumInstances() { return static_cast<unsigned int>(s_xPSAInstances.size()); }
    // The looping sounds the instances keep that are still playing.
    static unsigned int GetNumPlayingLoops();
    // Counts the Resets: an instance pointer kept from before a Reset is gone.
    static unsigned int GetResetCount() { return s_uResetCount; }

    static inline std::map<unsigned int, std::unique_ptr<Tolva_Audio_PSA_Preset>> s_xPSAPresets;

private:
    static inline std::vector<Tolva_Audio_PSA_Instance*> s_xPSAInstances;
    static inline unsigned int s_uResetCount = 0;
};
