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
bool IsVehicle(ZT_ProxyEntityData const& rxRecord)
{
    return rxRecord.m_usClassID != kusActorClass && rxRecord.m_ucVehicleType != 0xFF;
}

bool IsIn(unsigned int uType, std::initializer_list<unsigned int> xTypes)
{
    for (unsigned int u : xTypes)
        if (u == uType)
            return true;
    return false;
}
} // namespace
} // namespace ZT_Agent_CanHear_Local

void ZT_Agent_CanHear::Initialise()
{
    m_axSounds.clear();
    m_axHeard.clear();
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
        xSound.uSourceGuid = rxEntry.uOwnerGuid;
        xSound.uType = rxEntry.uType;
        xSound.uSoundID = rxEntry.uUniqueID;
        xSound.uEmitterGuid = rxEntry.uSourceGuid;
        xSound.fStrength = rxEntry.fStrength;
        xSound.xPosition = rxEntry.xPosition;
        m_axSounds.push_back(xSound);
    }
    pxRegistry->Clear();
}

void ZT_Agent_CanHear::Reset()
{
    m_axHeard.clear();
    std::vector<SoundRecord>().swap(m_axSounds);
}

void ZT_Agent_CanHear::Execute()
{
    constexpr unsigned int kuNotListening =
        ZT_ProxyEntityData::kuFlagDead | ZT_ProxyEntityData::kuFlagPlayer | ZT_ProxyEntityData::kuFlagDestroyedVehicle;
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    unsigned int const uRecords = rxTable.GetNumRecords();
    for (SoundRecord const& rxSound : m_axSounds)
        for (unsigned int u = 0; u < uRecords; ++u)
        {
            ZT_ProxyEntityData const& rxListener = *rxTable.GetRecord(u);
            if ((rxListener.m_uFlags & kuNotListening) != 0)
                continue;
            if (TestSource(rxListener, rxSound) && TestRange(rxListener, rxSound) && TestType(rxListener, rxSound))
                m_axHeard.push_back({rxListener.m_uGuid, rxSound});
        }
}

bool ZT_Agent_CanHear::TestSource(ZT_ProxyEntityData const& rxListener, SoundRecord const& rxSound) const
{
    using namespace ZT_Agent_CanHear_Local;
    if (rxListener.m_uGuid == rxSound.uSourceGuid)
        return false;
    ZT_ProxyEntityData const* const pxSource = ZT_Collection_ProxyEntityTable::Get().Find(rxSound.uSourceGuid);
    if (!pxSource || (rxSound.uType == 4 && IsVehicle(*pxSource)) || pxSource->m_uAllegiance != rxListener.m_uAllegiance)
        return true;
    return IsIn(rxSound.uType, {0x10005u, 0x10006u, 0x1000Eu, 0x10010u, 0x10012u, 0x1001Eu});
}

bool ZT_Agent_CanHear::TestRange(ZT_ProxyEntityData const& rxListener, SoundRecord const& rxSound) const
{
    if (!rxListener.m_pxKnowledgeSystem)
        return true;
    float const fRange = rxListener.m_pxKnowledgeSystem->GetSettings().GetRangeForSoundType(rxSound.uType) * rxSound.fStrength;
    return (rxListener.m_xPosition - rxSound.xPosition).MagnitudeSqd() <= fRange * fRange;
}

bool ZT_Agent_CanHear::TestType(ZT_ProxyEntityData const& rxListener, SoundRecord const& rxSound) const
{
    using namespace ZT_Agent_CanHear_Local;
    unsigned int const uType = rxSound.uType;
    if (uType == 0 || (rxListener.m_uFlags & ZT_ProxyEntityData::kuFlagInVehicle) != 0)
        return false;
    if (rxListener.m_usClassID != kusActorClass)
    {
        if (IsVehicle(rxListener))
            return (rxListener.m_uFlags & ZT_ProxyEntityData::kuFlagHasPassengers) != 0 &&
                   IsIn(uType, {2u, 4u, 0x10002u, 0x1000Bu, 0x1000Du, 0x1000Fu, 0x1001Bu, 0x1001Fu});
        return IsIn(uType, {2u, 4u, 0x10002u, 0x10004u, 0x1000Bu, 0x1000Du, 0x1000Fu, 0x1001Bu});
    }
    if (!IsIn(uType, {0x10001u, 0x10005u, 0x10010u}))
        return true;
    std::vector<ZT_Knowledge_Hearing::SoundData> const* const paxList =
        ZT_Knowledge_Hearing::Get().GetSoundListForEntity(rxListener.m_uGuid);
    if (!paxList)
        return true;
    for (ZT_Knowledge_Hearing::SoundData const& rxHeard : *paxList)
        if (rxHeard.uEmitterGuid == rxSound.uEmitterGuid)
            return false;
    return true;
}
