/*
 * Decides which entities hear which sounds. Initialise moves the registry's sounds into
 * m_axSounds, and Execute then tests each of them against every listener in the entity snapshot
 * and appends the pairs that pass source, range and type to m_axHeard. Initialise therefore has to
 * run before Execute, and it or Reset clears the results of the pass before. The tests work on
 * small Listener copies; the overloads that take a snapshot record build such a copy and give the
 * same answer for a single pair.
 */
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_CanHear.h"

#include "Project/Tamber4/Kovo/Core/Kovo_Project_Sound_Registry.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Settings.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"

namespace ZT_Agent_CanHear_Local
{
namespace
{
constexpr unsigned short kusActorClass = 0x8001;

// Actors carry vehicle type 0 in the snapshot; other records name their
// kind, 0xFF for what is not a vehicle (search lights).
bool IsVehicle(unsigned short usClassID, unsigned char ucVehicleType) { return usClassID != kusActorClass && ucVehicleType != 0xFF; }

bool IsIn(unsigned int uType, std::initializer_list<unsigned int> xTypes)
{
    for (unsigned int u : xTypes)
        if (u == uType)
            return true;
    return false;
}

// Heard between friends.
bool IsSameSideType(unsigned int uType)
{
    // GetSourceFacts lets these types past the allegiance test; range and type are still tested.
    switch (uType)
    {
    case 0x10005: case 0x10006: case 0x1000E: case 0x10010: case 0x10012: case 0x1001E: return true;
    default: return false;
    }
}
} // namespace
} // namespace ZT_Agent_CanHear_Local

void ZT_Agent_CanHear::Initialise()
{
    m_axSounds.clear();
    m_axHeard.clear();
    // The cast gives null for a missing registry as well as for one of another class. The sounds
    // were cleared above, so Execute then finds nothing to test.
    auto* const pxRegistry = dynamic_cast<Kovo_Project_Sound_Registry*>(Kovo_System::GetSoundRegistry());
    if (!pxRegistry)
        return;
    std::vector<Kovo_Project_Sound_Registry::Entry> const& raxEntries = pxRegistry->GetProjectEntries();
    m_axSounds.reserve(raxEntries.size());
    for (Kovo_Project_Sound_Registry::Entry const& rxEntry : raxEntries)
    {
        if (rxEntry.uType == 0)
            continue;
        SoundRecord xSound;
        // The names shift here: the entry's owner becomes the source, whose allegiance TestSource
        // compares, and the entry's source becomes the emitter, which TestType looks for among
        // sounds already heard.
        xSound.uSourceGuid = rxEntry.uOwnerGuid;
        xSound.uType = rxEntry.uType;
        xSound.uSoundID = rxEntry.uUniqueID;
        xSound.uEmitterGuid = rxEntry.uSourceGuid;
        xSound.fStrength = rxEntry.fStrength;
        xSound.xPosition = rxEntry.xPosition;
        m_axSounds.push_back(xSound);
    }
    // Emptied once copied, so that the next Initialise does not take the same sounds again.
    pxRegistry->Clear();
}

void ZT_Agent_CanHear::Reset()
{
    m_axHeard.clear();
    // Swapping with a temporary gives the memory back, which clear() alone would not do.
    std::vector<SoundRecord>().swap(m_axSounds);
}

ZT_Agent_CanHear::Listener ZT_Agent_CanHear::MakeListener(ZT_ProxyEntityData const& rxRecord)
{
    Listener xListener;
    xListener.uGuid = rxRecord.m_uGuid;
    xListener.uAllegiance = rxRecord.m_uAllegiance;
    xListener.uFlags = rxRecord.m_uFlags;
    xListener.uSquadGuid = rxRecord.m_uSquadGuid;
    xListener.usClassID = rxRecord.m_usClassID;
    xListener.ucVehicleType = rxRecord.m_ucVehicleType;
    xListener.bSettings = rxRecord.m_pxKnowledgeSystem != nullptr;
    // Points into the snapshot and is not a copy, so a Listener may only be used while its record
    // stays in place. TestRange follows it for the position and the settings.
    xListener.pxRecord = &rxRecord;
    return xListener;
}

void ZT_Agent_CanHear::Execute()
{
    constexpr unsigned int kuNotListening =
        ZT_ProxyEntityData::kuFlagDead | ZT_ProxyEntityData::kuFlagPlayer | ZT_ProxyEntityData::kuFlagDestroyedVehicle;
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    unsigned int const uRecords = rxTable.GetNumRecords();
    // The listeners' few fields, packed once a frame: the pairs' tests then
    // walk a small array rather than the snapshot's large records.
    m_axListeners.clear();
    m_axListeners.reserve(uRecords);
    for (unsigned int u = 0; u < uRecords; ++u)
    {
        ZT_ProxyEntityData const& rxRecord = *rxTable.GetRecord(u);
        if ((rxRecord.m_uFlags & kuNotListening) == 0)
            m_axListeners.push_back(MakeListener(rxRecord));
    }
    for (SoundRecord const& rxSound : m_axSounds)
    {
        // What the source test needs of the source, once a sound: whether
        // every listener passes it, or only the other side (or, for the
        // same-side types, everybody).
        SourceFacts const xSource = GetSourceFacts(rxSound, rxTable.Find(rxSound.uSourceGuid));
        // The plain comparisons run first and TestType last, as it may have to walk a hearing
        // list. Results are grouped by sound, and they are added to what m_axHeard already holds.
        for (Listener const& rxListener : m_axListeners)
            if (TestSource(rxListener, rxSound, xSource) && TestRange(rxListener, rxSound) && TestType(rxListener, rxSound))
                m_axHeard.push_back({rxListener.uGuid, rxSound});
    }
}

bool ZT_Agent_CanHear::TestSource(ZT_ProxyEntityData const& rxListener, SoundRecord const& rxSound) const
{
    return TestSource(MakeListener(rxListener), rxSound,
                      GetSourceFacts(rxSound, ZT_Collection_ProxyEntityTable::Get().Find(rxSound.uSourceGuid)));
}

ZT_Agent_CanHear::SourceFacts ZT_Agent_CanHear::GetSourceFacts(SoundRecord const& rxSound, ZT_ProxyEntityData const* pxSource)
{
    using namespace ZT_Agent_CanHear_Local;
    SourceFacts xFacts;
    // An unknown source is heard by everyone. The null test must stay first, because the vehicle
    // test reads pxSource.
    xFacts.bEveryone = !pxSource || (rxSound.uType == 4 && IsVehicle(pxSource->m_usClassID, pxSource->m_ucVehicleType)) ||
                       IsSameSideType(rxSound.uType);
    // The 0 for an unknown source is never compared, since bEveryone is then true.
    xFacts.uAllegiance = pxSource ? pxSource->m_uAllegiance : 0u;
    return xFacts;
}

bool ZT_Agent_CanHear::TestRange(ZT_ProxyEntityData const& rxListener, SoundRecord const& rxSound) const
{
    return TestRange(MakeListener(rxListener), rxSound);
}

bool ZT_Agent_CanHear::TestType(ZT_ProxyEntityData const& rxListener, SoundRecord const& rxSound) const
{
    return TestType(MakeListener(rxListener), rxSound);
}

bool ZT_Agent_CanHear::TestSource(Listener const& rxListener, SoundRecord const& rxSound, SourceFacts const& rxSource) const
{
    // Nobody hears their own sounds, not even of a type that everyone hears. With listener and
    // source both of allegiance 1, type 2 fails here and type 0x10005 passes.
    return rxListener.uGuid != rxSound.uSourceGuid && (rxSource.bEveryone || rxListener.uAllegiance != rxSource.uAllegiance);
}

bool ZT_Agent_CanHear::TestRange(Listener const& rxListener, SoundRecord const& rxSound) const
{
    // A listener without a knowledge system has no range settings, so distance does not limit it.
    if (!rxListener.bSettings)
        return true;
    ZT_ProxyEntityData const& rxRecord = *rxListener.pxRecord;
    // Strength scales the range: 20 at strength 0.5 reaches 10, compared as 100 with the squared
    // distance. A sound exactly at the limit is heard.
    float const fRange = rxRecord.m_pxKnowledgeSystem->GetSettings().GetRangeForSoundType(rxSound.uType) * rxSound.fStrength;
    return (rxRecord.m_xPosition - rxSound.xPosition).MagnitudeSqd() <= fRange * fRange;
}

bool ZT_Agent_CanHear::TestType(Listener const& rxListener, SoundRecord const& rxSound) const
{
    using namespace ZT_Agent_CanHear_Local;
    unsigned int const uType = rxSound.uType;
    if (uType == 0 || (rxListener.uFlags & ZT_ProxyEntityData::kuFlagInVehicle) != 0)
        return false;
    // Anything but an actor hears only a fixed list of types, and a vehicle hears nothing at all
    // unless it has passengers. The two lists differ: 0x1001F is only in the vehicles' list,
    // 0x10004 only in the other.
    if (rxListener.usClassID != kusActorClass)
    {
        if (IsVehicle(rxListener.usClassID, rxListener.ucVehicleType))
            return (rxListener.uFlags & ZT_ProxyEntityData::kuFlagHasPassengers) != 0 &&
                   IsIn(uType, {2u, 4u, 0x10002u, 0x1000Bu, 0x1000Du, 0x1000Fu, 0x1001Bu, 0x1001Fu});
        return IsIn(uType, {2u, 4u, 0x10002u, 0x10004u, 0x1000Bu, 0x1000Du, 0x1000Fu, 0x1001Bu});
    }
    // Actors hear all types, but these three only until the emitter appears in the hearing list
    // for their guid and squad.
    if (uType != 0x10001 && uType != 0x10005 && uType != 0x10010)
        return true;
    std::vector<ZT_Knowledge_Hearing::SoundData> const* const paxList =
        ZT_Knowledge_Hearing::Get().GetSoundListForEntity(rxListener.uGuid, rxListener.uSquadGuid);
    if (!paxList)
        return true;
    // The match is on the emitter alone, so an earlier sound of another type from the same emitter
    // also blocks this one.
    for (ZT_Knowledge_Hearing::SoundData const& rxHeard : *paxList)
        if (rxHeard.uEmitterGuid == rxSound.uEmitterGuid)
            return false;
    return true;
}
