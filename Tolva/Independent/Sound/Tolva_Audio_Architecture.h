#pragma once
// Tolva_Audio_Architecture: the level's acoustic volumes (owned), the default
// volume that holds outside every shape, the hierarchy over the volumes'
// boxes and the relationships between volumes. Filled by the "AUDA" chunk;
// the mission chunk ("ADAM") sets the volumes' mission ambience.
//
// Threads: the thread that loads archives; the audio update reads it.
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH.h"
#include "Tolva/Independent/Sound/Tolva_Audio_ArchitectureVolume.h"

#include <vector>

class Tolva_Audio_Architecture
{
public:
    // Destroys the volumes and relationships; the default volume and the
    // hierarchy return to their defaults.
    static void Reset();
    // The volume of that hash: the default volume when its hash matches,
    // else the first loaded one; null when none.
    static Tolva_Audio_ArchitectureVolume* FindVolume(unsigned int uHash);

    static std::vector<Tolva_Audio_ArchitectureVolume*> s_xVolumes;
    static Tolva_Audio_ArchitectureVolume s_xDefaultVolume;
    static Tolva_StaticBVH s_xVolumeBVH;
    static std::vector<Tolva_Audio_ArchitectureVolume_Relationship*> s_xVolumeRelationships;
};
