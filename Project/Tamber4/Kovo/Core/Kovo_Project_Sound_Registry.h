#pragma once
// Kovo_Project_Sound_Registry: the game's store of the sounds registered for
// AI hearing this frame and the last half second (Kovo_Sound_Registry's
// s_fSoundDuration). Kovo_Project_System's registration decides what goes
// in (RegisterProjectSound); the hearing job copies and clears it each AI
// frame; hearing senses scan it. Entries are newest first. Each sound is
// also kept in the framework's list for its whole life.
//
//   pxRegistry->RegisterProjectSound(uOwner, usClass, xAt, 0.0f, 1.0f, 0x10000, uId, uGuid);
//   for (Entry const& rxEntry : pxRegistry->GetProjectEntries()) ...   // newest first
//
// The entry store grows on demand under its lock, so a registration from a
// sound-event callback and one from the main thread never race.
//
// Threads: registered and aged on the main thread; read by workers only
// during the job pass, while nothing registers.
#include "Project/Kovo/Core/Kovo_Sound_Registry.h"

#include <mutex>
#include <vector>

class Kovo_Project_Sound_Registry final : public Kovo_Sound_Registry
{
public:
    struct Entry
    {
        unsigned int uOwnerGuid = 999;
        unsigned int uClassID = 0;
        Tolva_Vector_3 xPosition{};
        float fRadius = 0.0f;
        float fStrength = 1.0f;
        unsigned int uType = 0;
        float fTimeLeft = 0.0f;
        unsigned int uUniqueID = 0;
        unsigned int uSourceGuid = 999;
    };

    Kovo_Project_Sound_Registry() = default;
    ~Kovo_Project_Sound_Registry() override;

    void Initialise() override;
    // Ages every entry by the step; those whose time went below 0 go.
    void Update(float fTimeStep) override;
    void Shutdown() override;
    // The game's list only: the framework's list (GetEntries, which the
    // framework's RegisterSound and RegisterProjectSound both fill, and the
    // players' loudest-sound reading uses) ages out on its own.
    void Clear() override;

    void RegisterProjectSound(unsigned int uOwnerGuid, unsigned int uClassID, Tolva_Vector_3 const& rxPosition, float fRadius,
                              float fStrength, unsigned int uType, unsigned int uUniqueID, unsigned int uSourceGuid);
    std::vector<Entry> const& GetProjectEntries() const { return m_axProjectEntries; }

private:
    std::mutex m_xLock;
    std::vector<Entry> m_axProjectEntries;
};
