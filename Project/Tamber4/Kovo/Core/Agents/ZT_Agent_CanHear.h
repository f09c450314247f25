#pragma once
// ZT_Agent_CanHear: the every-frame hearing job. Initialise (main thread,
// when the frame's jobs start) copies the AI sound registry's entries and
// empties the registry; Execute (a worker) pairs every copied sound with
// every snapshot record that can hear it; the hearing knowledge reads the
// pairs on the main thread after the wait (ZT_Knowledge_Hearing::Update).
//
// A listener hears a sound when it is not dead, a player or a destroyed
// vehicle, and passes, cheapest first:
//   TestSource: not its own sound; enemies' sounds, or any sound without a
//     snapshot record, or an explosion (4) from a vehicle; between friends
//     only 0x10005, 0x10006, 0x1000E, 0x10010, 0x10012 and 0x1001E;
//   TestRange:  within the settings' range for the type x the strength
//     (unlimited without settings);
//   TestType:   not type 0, not riding a vehicle; vehicles (with
//     passengers) and other non-actors only their short lists; 0x10001,
//     0x10005 and 0x10010 once per emitter in the listener's (or its
//     squad's) sound list.
//
// Threads: Execute on a worker; everything else on the main thread.
#include "Project/Tamber4/Kovo/Core/ZT_Agent.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class ZT_Knowledge_Settings;
struct ZT_ProxyEntityData;

class ZT_Agent_CanHear final : public ZT_Agent
{
public:
    struct SoundRecord
    {
        unsigned int uSourceGuid = 999;
        unsigned int uType = 0;
        unsigned int uSoundID = 0;
        unsigned int uEmitterGuid = 999;
        float fStrength = 1.0f;
        Tolva_Vector_3 xPosition{};
    };
    struct HeardRecord
    {
        unsigned int uListenerGuid = 999;
        SoundRecord xSound;
    };

    void Initialise();
    void Execute() override;
    void Reset();

    bool TestSource(ZT_ProxyEntityData const& rxListener, SoundRecord const& rxSound) const;
    bool TestRange(ZT_ProxyEntityData const& rxListener, SoundRecord const& rxSound) const;
    bool TestType(ZT_ProxyEntityData const& rxListener, SoundRecord const& rxSound) const;

    // The frame's sounds (tests add their own after Initialise).
    void AddSound(SoundRecord const& rxSound) { m_axSounds.push_back(rxSound); }
    std::vector<SoundRecord> const& GetSounds() const { return m_axSounds; }
    std::vector<HeardRecord> const& GetHeard() const { return m_axHeard; }

private:
    // What the tests read of a listener's snapshot record (small, so that
    // a frame's listeners stay in the nearest cache); the record itself
    // for the range test's settings and position.
    struct Listener
    {
        unsigned int uGuid;
        unsigned int uAllegiance;
        unsigned int uFlags;
        unsigned int uSquadGuid;
        unsigned short usClassID;
        unsigned char ucVehicleType;
        bool bSettings;
        ZT_ProxyEntityData const* pxRecord;
    };
    // What the source test needs of a sound's source, found once a sound:
    // whether every side hears it (no snapshot record, a vehicle's
    // explosion, a same-side type), else the source's allegiance.
    struct SourceFacts
    {
        bool bEveryone = true;
        unsigned int uAllegiance = 0;
    };
    static Listener MakeListener(ZT_ProxyEntityData const& rxRecord);
    static SourceFacts GetSourceFacts(SoundRecord const& rxSound, ZT_ProxyEntityData const* pxSource);
    bool TestSource(Listener const& rxListener, SoundRecord const& rxSound, SourceFacts const& rxSource) const;
    bool TestRange(Listener const& rxListener, SoundRecord const& rxSound) const;
    bool TestType(Listener const& rxListener, SoundRecord const& rxSound) const;

    std::vector<Listener> m_axListeners;
    std::vector<SoundRecord> m_axSounds;
    std::vector<HeardRecord> m_axHeard;
};
