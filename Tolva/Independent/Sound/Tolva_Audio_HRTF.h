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

// Which preset azimuths a sound is sent to: indices -1 for none.
struct Tolva_Audio_HRTF_SendDescriptor
{
    int m_iFirstAzimuth = -1;
    int m_iSecondAzimuth = -1;
    float m_fFirstLevel = 0.0f;
    float m_fSecondLevel = 0.0f;
};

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
    // The preset's localised name; null outside the presets or when no
    // loaded text holds it.
    static wchar_t const* GetPresetName(int iPreset);
    // Makes the preset active (binaural output is switched off and on again
    // around it, so that the responses and wet/dry level are taken anew).
    // False, and nothing changes, outside the presets.
    static bool SwitchPreset(int iPreset);

    // Of the active preset; counts are clamped to the stored table, and with
    // no preset there are no azimuths and the wet/dry level is 1.
    static int GetNumAzimuths();
    static int GetNumCoefficients();
    static float GetAzimuth(int iAzimuth);
    // 128 floats of one ear's response; null outside the table.
    static float const* GetImpulseResponse(int iAzimuth, int iEar);
    static float GetGlobalWetDry();

    // The azimuths bracketing the angle (radians), the nearer at level 1.
    static void GetVoiceSendLevels(float fAngle, Tolva_Audio_HRTF_SendDescriptor& rxSend);

private:
    static Tolva_Audio_HRTF_Preset const* Active();
    static inline std::vector<Tolva_Audio_HRTF_Preset> s_xPresets;
    static inline int s_iActivePreset = 0;
};

// Responses on an azimuth-elevation grid.
class Tolva_Audio_SlabHRTF_Preset
{
public:
    struct Entry
    {
        int m_iAzimuth = 0;
        int m_iElevation = 0;
        float* m_pfLeft = nullptr;
        float* m_pfRight = nullptr;
    };

    Tolva_Audio_SlabHRTF_Preset() = default;
    ~Tolva_Audio_SlabHRTF_Preset();
    Tolva_Audio_SlabHRTF_Preset(Tolva_Audio_SlabHRTF_Preset const&) = delete;
    Tolva_Audio_SlabHRTF_Preset& operator=(Tolva_Audio_SlabHRTF_Preset const&) = delete;

    // Takes ownership of the entries (new[]) and their arrays (new[]).
    void SetGrid(short sAzimuthStep, short sElevationStep, Entry* pxEntries, int iNumEntries);
    // The entry at the grid point the angles snap to (up with bUp, else
    // down); null when none, or when a grid step is 0.
    Entry const* FindNearest(float fAzimuth, float fElevation, bool bUp) const;

private:
    unsigned int m_auHeader[4] = {};
    short m_sAzimuthStep = 0;
    short m_sElevationStep = 0;
    Entry* m_pxEntries = nullptr;
    int m_iNumEntries = 0;
};
