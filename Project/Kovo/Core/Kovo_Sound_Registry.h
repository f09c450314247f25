#pragma once
// Kovo_Sound_Registry: the sounds made in the world that AI may hear. Each
// entry gives the guid of the entity that made it, its kind, position,
// radius and the time it has left; an entry lives s_fSoundDuration seconds
// of game time (Update ages them once per AI frame and drops those whose
// time ran out). The game derives its own registry and makes it through
// Kovo_System::CreateSoundRegistry.
//
// Threads: registered and updated on the main thread; read by hearing on
// worker threads while nothing registers.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Kovo_Sound_Registry
{
public:
    struct Entry
    {
        unsigned int m_uOwnerGuid = 999;
        unsigned int m_uKind = 0;
        Tolva_Vector_3 m_xPosition{};
        float m_fRadius = 0.0f;
        float m_fTimeLeft = 0.0f;
    };
    static constexpr unsigned int kuMaxEntries = 256;
    static inline float s_fSoundDuration = 0.5f;

    Kovo_Sound_Registry() = default;
    virtual ~Kovo_Sound_Registry() = default;
    virtual void Initialise() {}
    virtual void Update(float fTimeStep);
    virtual void Shutdown() { Clear(); }
    // Kind 0 is no sound; false when it is refused (kind 0 or the list full).
    virtual bool RegisterSound(unsigned int uOwnerGuid, Tolva_Vector_3 const& rxPosition, unsigned int uKind,
                               float fRadius);
    virtual void Clear() { m_axEntries.clear(); }

    // Newest first.
    std::vector<Entry> const& GetEntries() const { return m_axEntries; }

protected:
    std::vector<Entry> m_axEntries;
};
