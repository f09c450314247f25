#pragma once
// Tolva_Audio_ArchitectureVolume: one acoustic volume of a level: whether it
// is enabled, its priority among overlapping volumes, its reverb, its
// background ambience (and the mission's replacement for it), its occlusion
// override and its geometry.
//
// Threads: the thread that loads archives; the audio update reads it.
#include "Tolva/Independent/Sound/Tolva_Audio_ArchitectureGeometry.h"

class Tolva_Audio_ArchitectureVolume
{
public:
    unsigned int m_uVolumeHash = 0;
    bool m_bEnabled = true;
    float m_fPriority = 100.0f;
    unsigned int m_uBackgroundWaveHash = 0;
    unsigned int m_uBackgroundMixerChannelHash = 0;
    float m_fBackgroundAmplitude = 1.0f;
    float m_fBackgroundFadeTime = 2.0f;
    bool m_bHasBackgroundSound = false;
    bool m_bBackgroundRearFill = true;
    bool m_bBackgroundHDRContribution = true;
    bool m_bHasReverb = false;
    unsigned int m_uReverbIdentifier = 0;
    float m_fReverbSendLevel = 1.0f;
    bool m_bOverridesOcclusion = false;
    float m_fOcclusionValue = 0.5f;
    unsigned int m_uMissionBackgroundWaveHash = 0;
    unsigned int m_uMissionBackgroundMixerChannelHash = 0;
    float m_fMissionBackgroundAmplitude = 1.0f;
    float m_fMissionBackgroundFadeTime = 2.0f;
    bool m_bHasMissionBackgroundSound = false;
    bool m_bMissionBackgroundRearFill = false;
    bool m_bMissionBackgroundHDRContribution = true;
    Tolva_Audio_ArchitectureGeometry m_xGeometry;

    bool IsDefaultVolume() const;
};

// Two volumes and the occlusion between them; the pointers are found from
// the hashes among the loaded volumes (RefreshVolumePointers; null for a
// hash no volume has).
class Tolva_Audio_ArchitectureVolume_Relationship
{
public:
    unsigned int m_uVolumeAHash = 0;
    unsigned int m_uVolumeBHash = 0;
    Tolva_Audio_ArchitectureVolume* m_pxVolumeA = nullptr;
    Tolva_Audio_ArchitectureVolume* m_pxVolumeB = nullptr;
    float m_fOcclusionValue = 1.0f;

    void RefreshVolumePointers();
    // x is A or B, and y is null, A or B. A pointer left null by an unknown
    // hash never matches a volume.
    bool Contains(Tolva_Audio_ArchitectureVolume const* pxX, Tolva_Audio_ArchitectureVolume const* pxY) const
    {
        if (!pxX || (pxX != m_pxVolumeA && pxX != m_pxVolumeB))
            return false;
        return !pxY || pxY == m_pxVolumeA || pxY == m_pxVolumeB;
    }
};
