/*
 * Limits how many effects of a set of templates are live at once. Initialise builds the static
 * list of groups from blueprints, and AddEffectTemplate stores a plain pointer to the group in the
 * template, which is why Reset clears those pointers before it deletes the groups. A group tracks
 * effects by handle and start time: Add makes room by stopping the oldest and then appends, and
 * Remove drops an entry. Both work under the group's lock.
 */
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Group.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

// Held by pointer, so the group addresses kept in templates stay valid when the vector grows.
std::vector<std::unique_ptr<Tolva_PFX_Group>> Tolva_PFX_Group::s_xPFXGroups;

namespace Tolva_PFX_Group_Local
{
namespace
{
// The template parameter may repeat, so each one is walked by index instead of being looked up by
// name. Absent limits become 0, and such a group lists no effects.
void GroupReadBlueprint(Tolva_Blueprint const& rxChild)
{
    Tolva_PFX_Group* const pxGroup =
        Tolva_PFX_Group::CreateGroup(rxChild.GetParameterAsUInt(Tolva_PFX_Group::kuSoftLimitParameterHash, 0),
                                     rxChild.GetParameterAsUInt(Tolva_PFX_Group::kuHardLimitParameterHash, 0));
    unsigned int const uTemplateName = Tolva_GetHashID("EffectTemplate");
    int const iParameters = rxChild.GetNumParameters(false);
    for (int i = 0; i < iParameters; ++i)
    {
        Tolva_Parameter const* const pxParameter = rxChild.GetParameterByIndex(i, false);
        if (pxParameter && pxParameter->GetHashKey() == uTemplateName)
            pxGroup->AddEffectTemplate(pxParameter->m_xValue.GetHash());
    }
}
} // namespace
} // namespace Tolva_PFX_Group_Local

Tolva_PFX_Group::Tolva_PFX_Group(uint32_t uSoftLimit, uint32_t uHardLimit)
    : m_uSoftLimit(uSoftLimit < uHardLimit ? uSoftLimit : uHardLimit), m_uHardLimit(uHardLimit)
{
    // A very large limit from data does not reserve memory up front; the vector still grows past
    // 4096 when needed.
    m_xEntries.reserve(uHardLimit < 4096u ? uHardLimit : 4096u);
}

void Tolva_PFX_Group::Initialise()
{
    Reset();
    unsigned int const uType = Tolva_GetHashID("PFXGroups");
    if (!Tolva_Blueprint_System::TypeExists(uType) || Tolva_Blueprint_System::GetNumRootBlueprintsInType(uType) == 0)
        return;
    Tolva_Blueprint const* const pxRoot = Tolva_Blueprint_System::GetRootBlueprint(uType, 0);
    if (!pxRoot)
        return;
    unsigned int const uChildren = Tolva_Blueprint_System::GetNumChildBlueprints(uType, pxRoot->GetHashID(), true);
    s_xPFXGroups.reserve(uChildren);
    for (unsigned int u = 0; u < uChildren; ++u)
        if (Tolva_Blueprint const* pxChild = Tolva_Blueprint_System::GetChildBlueprint(uType, pxRoot->GetHashID(), true, u))
            Tolva_PFX_Group_Local::GroupReadBlueprint(*pxChild);
}

void Tolva_PFX_Group::Reset()
{
    // A template listed by two groups points at the later one, so a group clears the pointer just
    // where it is still its own.
    for (std::unique_ptr<Tolva_PFX_Group> const& rxGroup : s_xPFXGroups)
        for (uint32_t uHash : rxGroup->m_xTemplateHashes)
            if (Tolva_PFX_Effect_Template* pxTemplate = Tolva_PFX_EffectTemplateStorage::GetTemplateByHash(uHash, false))
                if (pxTemplate->m_pxGroup == rxGroup.get())
                    pxTemplate->m_pxGroup = nullptr;
    s_xPFXGroups.clear();
}

Tolva_PFX_Group* Tolva_PFX_Group::CreateGroup(uint32_t uSoftLimit, uint32_t uHardLimit)
{
    s_xPFXGroups.push_back(std::make_unique<Tolva_PFX_Group>(uSoftLimit, uHardLimit));
    return s_xPFXGroups.back().get();
}

void Tolva_PFX_Group::AddEffectTemplate(uint32_t uTemplateHash)
{
    Tolva_PFX_Effect_Template* const pxTemplate = Tolva_PFX_EffectTemplateStorage::GetTemplateByHash(uTemplateHash, false);
    if (!pxTemplate)
        return;
    m_xTemplateHashes.push_back(uTemplateHash);
    pxTemplate->m_pxGroup = this;
}

void Tolva_PFX_Group::Add(uint32_t uHandle)
{
    Tolva_ScopedMutex xLock(m_xLock);
    // With limits 2 and 3, the third Add stops the oldest gently and makes three entries; the
    // fourth kills the oldest and is again the third. The empty test covers a soft limit of 0.
    if (m_xEntries.size() >= m_uSoftLimit && !m_xEntries.empty())
        RemoveLowestPriorityEffectLocked(m_xEntries.size() >= m_uHardLimit);
    // Fails for a hard limit of 0, where the new effect runs unlisted.
    if (m_xEntries.size() < m_uHardLimit)
        m_xEntries.push_back({uHandle, Tolva_Timers::GetLocalUnscaledTime(), false});
}

void Tolva_PFX_Group::Remove(uint32_t uHandle)
{
    Tolva_ScopedMutex xLock(m_xLock);
    for (Entry& rxEntry : m_xEntries)
        if (rxEntry.m_uHandle == uHandle)
        {
            // Breaks the order of the entries, so the oldest is searched for by start time and not
            // by position.
            rxEntry = m_xEntries.back();
            m_xEntries.pop_back();
            return;
        }
}

void Tolva_PFX_Group::RemoveLowestPriorityEffect(bool bKill)
{
    Tolva_ScopedMutex xLock(m_xLock);
    RemoveLowestPriorityEffectLocked(bKill);
}

// The caller must hold m_xLock.
void Tolva_PFX_Group::RemoveLowestPriorityEffectLocked(bool bKill)
{
    // An entry whose effect is already gone is given up first, which makes room without stopping a
    // live effect.
    for (size_t u = 0; u < m_xEntries.size(); ++u)
        if (!Tolva_PFX_System::GetEffect(m_xEntries[u].m_uHandle))
        {
            m_xEntries.erase(m_xEntries.begin() + static_cast<ptrdiff_t>(u));
            return;
        }
    size_t uOldest = m_xEntries.size();
    // A gentle stop passes over entries already stopping, so repeated calls move on to the next
    // oldest; a kill considers them too. uOldest equal to the size means none was found.
    for (size_t u = 0; u < m_xEntries.size(); ++u)
        if ((bKill || !m_xEntries[u].m_bStopping) &&
            (uOldest == m_xEntries.size() || m_xEntries[u].m_fStartTime < m_xEntries[uOldest].m_fStartTime))
            uOldest = u;
    if (uOldest == m_xEntries.size())
        return;
    Tolva_PFX_System::StopEffect(m_xEntries[uOldest].m_uHandle, bKill);
    // A gently stopped effect keeps its entry and goes on counting toward the limits.
    if (bKill)
        m_xEntries.erase(m_xEntries.begin() + static_cast<ptrdiff_t>(uOldest));
    else
        m_xEntries[uOldest].m_bStopping = true;
}
