/*
 * Ages the list of sounds in place and adds new ones at its front.
 */
#include "Project/Kovo/Core/Kovo_Sound_Registry.h"

void Kovo_Sound_Registry::Update(float fTimeStep)
{
    // uKept trails the read position, so entries move forward without changing order.
    unsigned int uKept = 0;
    for (Entry& rxEntry : m_axEntries)
    {
        rxEntry.m_fTimeLeft -= fTimeStep;
        // With 0.5 s and steps of 0.25 an entry at exactly 0 stays; the third step drops it.
        if (rxEntry.m_fTimeLeft >= 0.0f)
            m_axEntries[uKept++] = rxEntry;
    }
    m_axEntries.resize(uKept);
}

bool Kovo_Sound_Registry::RegisterSound(unsigned int uOwnerGuid, Tolva_Vector_3 const& rxPosition, unsigned int uKind,
                                        float fRadius)
{
    if (uKind == 0 || m_axEntries.size() >= kuMaxEntries)
        return false;
    Entry xEntry;
    xEntry.m_uOwnerGuid = uOwnerGuid;
    xEntry.m_uKind = uKind;
    xEntry.m_xPosition = rxPosition;
    xEntry.m_fRadius = fRadius;
    xEntry.m_fTimeLeft = s_fSoundDuration;
    m_axEntries.insert(m_axEntries.begin(), xEntry);
    return true;
}
