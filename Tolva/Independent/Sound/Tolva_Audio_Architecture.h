#pragma once
// Tolva_Audio_Architecture: the level's acoustic volumes (owned), the default
// volume that holds outside every shape, the hierarchy over the volumes'
// boxes and the relationships between volumes. Filled by the "AUDA" chunk;
// the mission chunk ("ADAM") sets the volumes' mission ambience.
//
// Once an audio update (Update) it finds the listener's main volume and the
// volume whose crossfade region it stands in, and plays their ambiences in
// two crossfading slots. The voices ask it whether a sound at a point needs
// occlusion tests (ShouldIgnoreOcclusion) and how much the architecture
// alone occludes it (GetOcclusionModifier); reverb asks which volume holds a
// point (FindVolumeAt).
//
//   Tolva_Audio_ArchitectureVolume const* pxRoom = Tolva_Audio_Architecture::FindVolumeAt(xPos, true, false);
//   float fOcclusion = Tolva_Audio_Architecture::GetOcclusionModifier(xPos);  // 0 open .. 1 closed
//
// Threads: the thread that loads archives; the audio update reads it.
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Sound/Tolva_Audio_ArchitectureVolume.h"

#include <vector>

class Tolva_AA_BackgroundSound;
class Tolva_Audio_Listener;

// Up to 16 volumes of one hierarchy query, by index, with the query's filters.
struct Tolva_Audio_Architecture_BVHResults
{
    static constexpr unsigned int kuMaxResults = 16;
    unsigned int m_auIndices[kuMaxResults];
    unsigned int m_uCount = 0;
    bool m_bReverbOnly = false;
    bool m_bBackgroundOnly = false;
};

class Tolva_Audio_Architecture
{
public:
    // Destroys the volumes and relationships; the default volume and the
    // hierarchy return to their defaults.
    static void Reset();
    // The volume of that hash: the default volume when its hash matches,
    // else the first loaded one; null when none.
    static Tolva_Audio_ArchitectureVolume* FindVolume(unsigned int uHash);
    static Tolva_Audio_ArchitectureVolume* FindVolumeByHash(unsigned int uHash) { return FindVolume(uHash); }
    static Tolva_Audio_ArchitectureVolume* GetDefaultVolume() { return &s_xDefaultVolume; }
    static void Shutdown() { Reset(); }

    // Installs the default listener (the audio system's listener 0).
    static void Initialise();
    using ListenerCallback = Tolva_Callback_Base<Tolva_Audio_Listener const&>;
    // The listener the architecture hears with; null (or a null callback)
    // puts the default back.
    static void SetGetListenerCallback(ListenerCallback const* pxCallback);
    static Tolva_Audio_Listener const& GetListener();
    static Tolva_Bounding_Box GetListenerBoundingBox();

    // The listener's volumes, then the ambience slots.
    static void Update();
    // M main, C crossfade (either may be null).
    static void UpdateBackgroundSounds(Tolva_Audio_ArchitectureVolume* pxMain, Tolva_Audio_ArchitectureVolume* pxCrossfade);
    // The highest-priority enabled volume holding the point (the default
    // volume outside every shape); null only when a filter excludes the
    // default volume too.
    static Tolva_Audio_ArchitectureVolume* FindVolumeAt(Tolva_Vector_3 const& xPosition, bool bReverbOnly, bool bBackgroundOnly);
    // A tree over the loaded volumes' coarse boxes, leaf values their indices.
    static void BuildVolumeBVH(Tolva_StaticBVH& rxTree);
    // Fills the enabled volumes whose coarse boxes hold the point.
    static void QueryVolumes(Tolva_Vector_3 const& xPosition, Tolva_Audio_Architecture_BVHResults& rxResults);
    // True when the point's volume does not override occlusion, is the
    // listener's main volume and no crossfade is under way.
    static bool ShouldIgnoreOcclusion(Tolva_Vector_3 const& xPosition);
    // 0 open .. 1 closed, from the volumes' relationships, blended in a
    // crossfade region by the listener's place in it.
    static float GetOcclusionModifier(Tolva_Vector_3 const& xPosition);

    static Tolva_Audio_ArchitectureVolume* GetMainListenerVolume() { return s_pxMainListenerVolume; }
    static Tolva_Audio_ArchitectureVolume* GetMainListenerCrossfadeVolume() { return s_pxMainListenerCrossfadeVolume; }
    // Slot 0 or 1; null when empty.
    static Tolva_AA_BackgroundSound const* GetActiveBackgroundSound(unsigned int uSlot)
    {
        return uSlot < 2 ? s_apxActiveBGSounds[uSlot] : nullptr;
    }

    static std::vector<Tolva_Audio_ArchitectureVolume*> s_xVolumes;
    static Tolva_Audio_ArchitectureVolume s_xDefaultVolume;
    static Tolva_StaticBVH s_xVolumeBVH;
    static std::vector<Tolva_Audio_ArchitectureVolume_Relationship*> s_xVolumeRelationships;

private:
    static void DestroyBackgroundSounds();

    static inline Tolva_AA_BackgroundSound* s_apxActiveBGSounds[2] = {nullptr, nullptr};
    static inline Tolva_Audio_ArchitectureVolume* s_pxMainListenerVolume = &s_xDefaultVolume;
    static inline Tolva_Audio_ArchitectureVolume* s_pxMainListenerCrossfadeVolume = nullptr;
};
