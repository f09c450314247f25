/*
 * Keeps up to four weighted references to stored templates, named by hash, and blends those that
 * resolve into one template. The setters only record intensities and raise a flag.
 * ValidateTemplate looks the hashes up again, then either rebuilds (sort, group components into
 * slots, reblend) or only reblends through the existing slots. Slots refer to entries by position,
 * so entries may be reordered only as part of a rebuild. With fewer than two usable entries
 * nothing is built, and GetTemplate hands out the stored template itself, or null.
 */
#include "Tolva/Independent/FSFX/Tolva_FSFX_InterpolatedTemplate.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Handler.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"

#include <algorithm>
#include <new>

Tolva_FSFX_InterpolatedTemplate::Tolva_FSFX_InterpolatedTemplate(char const* szName)
    : m_xName(szName ? szName : ""), m_uNameHash(Tolva_GetHashID(szName ? szName : ""))
{
}

Tolva_FSFX_InterpolatedTemplate::~Tolva_FSFX_InterpolatedTemplate()
{
    // SetActive gave the handler this object's address, so it has to be withdrawn before the
    // object dies.
    if (m_pxHandler)
        m_pxHandler->RemoveInterpolatedTemplate(this);
}

// A zero intensity is what marks an entry as free, even if an old hash is still in it. With all
// four in use the request is dropped without notice. Callers search for the hash first, so that
// one hash does not occupy two entries.
void Tolva_FSFX_InterpolatedTemplate::TakeFreeEntry(unsigned int uHash, float fIntensity)
{
    for (unsigned int u = 0; u < kuMaxEntries; ++u)
    {
        Tolva_FSFX_InterpolatedTemplate_TemplateEntry& rxEntry = m_axEntries[u];
        if (rxEntry.m_fIntensity != 0.0f)
            continue;
        rxEntry.m_uHash = uHash;
        // Stays null until ValidateTemplate resolves the hash; the rebuild flag keeps
        // ReinterpolateTemplate away from the entry until then.
        rxEntry.m_pxTemplate = nullptr;
        rxEntry.m_fIntensity = fIntensity;
        m_bRebuildNeeded = true;
        // Reusing a gap must not lower the count: with three entries and entry 0 free, u + 1 is 1
        // and the count stays 3.
        m_uNumEntries = std::max(m_uNumEntries, u + 1);
        return;
    }
}

void Tolva_FSFX_InterpolatedTemplate::SetTemplateIntensity(unsigned int uHash, float fIntensity)
{
    // ValidateTemplate writes hash 0 into cleared entries, so 0 cannot name a template here.
    if (!uHash)
        return;
    for (unsigned int u = 0; u < m_uNumEntries; ++u)
        if (m_axEntries[u].m_uHash == uHash)
        {
            if (m_axEntries[u].m_fIntensity != fIntensity)
                m_bReinterpolateNeeded = true;
            // A zero leaves the hash in place until the next validation, so a non-zero value set
            // before then carries on with the same entry.
            m_axEntries[u].m_fIntensity = fIntensity;
            return;
        }
    if (fIntensity != 0.0f)
        TakeFreeEntry(uHash, fIntensity);
}

void Tolva_FSFX_InterpolatedTemplate::AddTemplateIntensity(unsigned int uHash, float fChange)
{
    if (!uHash || fChange == 0.0f)
        return;
    for (unsigned int u = 0; u < m_uNumEntries; ++u)
        if (m_axEntries[u].m_uHash == uHash)
        {
            m_axEntries[u].m_fIntensity += fChange;
            m_bReinterpolateNeeded = true;
            return;
        }
    // For a hash without an entry the change becomes its starting intensity.
    TakeFreeEntry(uHash, fChange);
}

void Tolva_FSFX_InterpolatedTemplate::ZeroIntensities()
{
    for (unsigned int u = 0; u < m_uNumEntries; ++u)
        m_axEntries[u].m_fIntensity = 0.0f;
    m_bReinterpolateNeeded = true;
}

bool Tolva_FSFX_InterpolatedTemplate::IsAnyNonZeroIntensity() const
{
    for (unsigned int u = 0; u < m_uNumEntries; ++u)
        if (m_axEntries[u].m_fIntensity != 0.0f)
            return true;
    return false;
}

void Tolva_FSFX_InterpolatedTemplate::ValidateTemplate()
{
    for (unsigned int u = 0; u < m_uNumEntries; ++u)
    {
        Tolva_FSFX_InterpolatedTemplate_TemplateEntry& rxEntry = m_axEntries[u];
        if (rxEntry.m_fIntensity == 0.0f)
        {
            // Clearing asks for a rebuild, whose sort moves the entry to the end and trims it, so
            // it is not met again at the next validation.
            rxEntry.m_uHash = 0;
            rxEntry.m_pxTemplate = nullptr;
            m_bRebuildNeeded = true;
            continue;
        }
        // The lookup goes through the system's current override, so one hash can give another
        // template, or none, from call to call. Slots point at components of the old template, so
        // a changed pointer needs a rebuild, not just a reblend.
        Tolva_FSFX_Template const* pxFound = Tolva_FSFX_System::FindTemplate(rxEntry.m_uHash);
        if (pxFound != rxEntry.m_pxTemplate)
        {
            rxEntry.m_pxTemplate = pxFound;
            m_bRebuildNeeded = true;
        }
    }
    // RebuildTemplate ends with a reblend of its own, so the lighter flag matters only when the
    // heavier one is clear.
    if (m_bRebuildNeeded)
        RebuildTemplate();
    else if (m_bReinterpolateNeeded)
        ReinterpolateTemplate();
}

// Four keys in turn: non-zero intensity, resolved template, lower priority, lower hash. The first
// two gather the usable entries at the front, where RebuildTemplate counts them, and the zero ones
// at the end, where it trims them. The hash makes the result independent of the order in which
// intensities were set.
int Tolva_FSFX_InterpolatedTemplate::TemplateSortCallback(Tolva_FSFX_InterpolatedTemplate_TemplateEntry const& rxA,
                                                          Tolva_FSFX_InterpolatedTemplate_TemplateEntry const& rxB)
{
    bool const bAOn = rxA.m_fIntensity != 0.0f, bBOn = rxB.m_fIntensity != 0.0f;
    if (bAOn != bBOn)
        return bAOn ? -1 : 1;
    bool const bAHas = rxA.m_pxTemplate != nullptr, bBHas = rxB.m_pxTemplate != nullptr;
    if (bAHas != bBHas)
        return bAHas ? -1 : 1;
    int const iAPriority = bAHas ? rxA.m_pxTemplate->m_iPriority : 0;
    int const iBPriority = bBHas ? rxB.m_pxTemplate->m_iPriority : 0;
    if (iAPriority != iBPriority)
        return iAPriority < iBPriority ? -1 : 1;
    if (rxA.m_uHash != rxB.m_uHash)
        return rxA.m_uHash < rxB.m_uHash ? -1 : 1;
    return 0;
}

// Slots and built template go together, since slot s describes component s of the built template.
void Tolva_FSFX_InterpolatedTemplate::FreeBuilt()
{
    m_pxSlots.reset();
    m_pxBuilt.reset();
    m_uNumSlots = 0;
}

// Numbers the usable entries' components as nodes, at most 16, and decides which share a group and
// how groups are ordered. Take a first entry with kinds X, Y and a second with Z, Y. Nodes 0 and 1
// give the order 0, 1; node 2 opens its entry with a new kind and goes to the front, giving 2, 0,
// 1; node 3 joins group 1 if that group's first node accepts it, otherwise it follows directly
// behind it.
void Tolva_FSFX_InterpolatedTemplate::GatherGroups(unsigned int (&auGroupOf)[kuMaxNodes],
                                                   Tolva_FSFX_Component const* (&apxNodes)[kuMaxNodes],
                                                   unsigned int (&auNodeEntry)[kuMaxNodes], unsigned int& ruNumNodes,
                                                   unsigned int (&auOrder)[kuMaxNodes], unsigned int& ruNumGroups) const
{
    // auOrder holds group numbers in list order; a group's number is its
    // first node's, so its kind is that node's.
    auto TypeOfGroup = [&](unsigned int g) { return Tolva_FSFX_Component::GetIndexFromType(apxNodes[g]->GetType()); };
    auto LastPositionOfType = [&](unsigned int uTypeIndex) {
        int iLast = -1;
        for (unsigned int p = 0; p < ruNumGroups; ++p)
            if (TypeOfGroup(auOrder[p]) == uTypeIndex)
                iLast = static_cast<int>(p);
        return iLast;
    };
    // A position equal to the count appends. Each node founds at most one group, so the order
    // array cannot outgrow the node limit.
    auto InsertAt = [&](unsigned int uPosition, unsigned int g) {
        for (unsigned int p = ruNumGroups; p > uPosition; --p)
            auOrder[p] = auOrder[p - 1];
        auOrder[uPosition] = g;
        ++ruNumGroups;
    };
    ruNumNodes = ruNumGroups = 0;
    for (unsigned int e = 0; e < m_uNumUsable && ruNumNodes < kuMaxNodes; ++e)
    {
        int iPreviousType = -1;
        for (Tolva_FSFX_Component const* pxComponent : m_axEntries[e].m_pxTemplate->GetComponentList())
        {
            if (ruNumNodes >= kuMaxNodes)
                break;
            unsigned int const n = ruNumNodes++;
            unsigned int const uType = Tolva_FSFX_Component::GetIndexFromType(pxComponent->GetType());
            apxNodes[n] = pxComponent;
            auNodeEntry[n] = e;
            auGroupOf[n] = n;
            int const iLast = LastPositionOfType(uType);
            if (iLast >= 0)
            {
                // The first accepting group wins, and only its first node is asked, not the nodes
                // that joined later.
                for (unsigned int p = 0; p <= static_cast<unsigned int>(iLast); ++p)
                    if (TypeOfGroup(auOrder[p]) == uType && apxNodes[auOrder[p]]->ShouldInterpolateInInterpolatedTemplate(*pxComponent))
                    {
                        auGroupOf[n] = auOrder[p];
                        break;
                    }
                if (auGroupOf[n] == n)
                    InsertAt(static_cast<unsigned int>(iLast) + 1, n);
            }
            else if (iPreviousType < 0)
                InsertAt(0, n);
            else
                InsertAt(static_cast<unsigned int>(LastPositionOfType(static_cast<unsigned int>(iPreviousType)) + 1), n);
            // This kind has a group by now, whether the component joined or founded it, so the
            // position looked up for a following new kind is never -1.
            iPreviousType = static_cast<int>(uType);
        }
    }
}

// Expects the state FreeBuilt leaves, because slots are numbered on from m_uNumSlots. Each group
// yields a copy of its first node's component and a slot listing the nodes to blend into it.
void Tolva_FSFX_InterpolatedTemplate::BuildFromGroups(unsigned int const (&auGroupOf)[kuMaxNodes],
                                                      Tolva_FSFX_Component const* const (&apxNodes)[kuMaxNodes],
                                                      unsigned int const (&auNodeEntry)[kuMaxNodes], unsigned int uNumNodes,
                                                      unsigned int const (&auOrder)[kuMaxNodes], unsigned int uNumGroups)
{
    m_pxSlots.reset(new (std::nothrow) Tolva_FSFX_InterpolatedTemplate_Component[uNumGroups]);
    m_pxBuilt.reset(new (std::nothrow) Tolva_FSFX_Template);
    // If either allocation fails nothing stays built, and GetTemplate falls back to the first
    // entry's template, unblended.
    if (!m_pxSlots || !m_pxBuilt)
    {
        FreeBuilt();
        return;
    }
    m_pxBuilt->m_bScaleByComponentIntensity = true;
    m_pxBuilt->m_uNameHash = m_uNameHash;
    for (unsigned int p = 0; p < uNumGroups; ++p)
    {
        unsigned int const g = auOrder[p];
        Tolva_FSFX_Component* pxCopy = apxNodes[g]->CreateCopy();
        if (!pxCopy)
            continue;
        m_pxBuilt->AddComponent(pxCopy);
        // The slot number advances only for a component that was added, so a failed copy does not
        // shift the pairing of slots with components.
        Tolva_FSFX_InterpolatedTemplate_Component& rxSlot = m_pxSlots[m_uNumSlots++];
        // A group's first node carries the group's own number, so every slot gets at least one
        // source.
        for (unsigned int n = 0; n < uNumNodes && rxSlot.m_uNumSources < rxSlot.kuMaxSources; ++n)
            if (auGroupOf[n] == g)
            {
                rxSlot.m_apxSources[rxSlot.m_uNumSources] = apxNodes[n];
                rxSlot.m_auEntries[rxSlot.m_uNumSources++] = auNodeEntry[n];
            }
    }
}

void Tolva_FSFX_InterpolatedTemplate::RebuildTemplate()
{
    // Cleared first, because the ReinterpolateTemplate call at the end does nothing while a
    // rebuild is pending.
    m_bRebuildNeeded = m_bReinterpolateNeeded = false;
    if (m_uNumEntries >= 2)
        std::stable_sort(m_axEntries, m_axEntries + m_uNumEntries,
                         [](Tolva_FSFX_InterpolatedTemplate_TemplateEntry const& rxA,
                            Tolva_FSFX_InterpolatedTemplate_TemplateEntry const& rxB) { return TemplateSortCallback(rxA, rxB) < 0; });
    while (m_uNumEntries > 0 && m_axEntries[m_uNumEntries - 1].m_fIntensity == 0.0f)
        --m_uNumEntries;
    m_uNumUsable = 0;
    while (m_uNumUsable < m_uNumEntries && m_axEntries[m_uNumUsable].m_pxTemplate)
        ++m_uNumUsable;
    FreeBuilt();
    if (m_uNumUsable < 2)
        return;
    unsigned int auGroupOf[kuMaxNodes] = {}, auNodeEntry[kuMaxNodes] = {}, auOrder[kuMaxNodes] = {};
    Tolva_FSFX_Component const* apxNodes[kuMaxNodes] = {};
    unsigned int uNumNodes = 0, uNumGroups = 0;
    GatherGroups(auGroupOf, apxNodes, auNodeEntry, uNumNodes, auOrder, uNumGroups);
    BuildFromGroups(auGroupOf, apxNodes, auNodeEntry, uNumNodes, auOrder, uNumGroups);
    ReinterpolateTemplate();
}

// Blends one source at a time, each by its share of the sum so far, which ends in a normalised
// weighted mean. Intensities 0.2, 0.3 and 0.5 give fractions 0.3 / 0.5 = 0.6 and 0.5 / 1.0 = 0.5,
// so the final shares are again 0.2, 0.3 and 0.5.
void Tolva_FSFX_InterpolatedTemplate::ReinterpolateTemplate()
{
    // While a rebuild is pending an entry may have been cleared or reused, so slot positions and
    // template pointers no longer match.
    if (m_bRebuildNeeded || !m_pxBuilt)
        return;
    m_bReinterpolateNeeded = false;
    Tolva_FSFX_Template const& rxFirst = *m_axEntries[0].m_pxTemplate;
    m_pxBuilt->Interpolate(rxFirst, rxFirst, 0.0f, false);
    float fSum = m_axEntries[0].m_fIntensity;
    bool bEnvironmental = rxFirst.m_bEnvironmental;
    int iPriority = rxFirst.m_iPriority;
    for (unsigned int k = 1; k < m_uNumUsable; ++k)
    {
        Tolva_FSFX_Template const& rxTemplate = *m_axEntries[k].m_pxTemplate;
        fSum += m_axEntries[k].m_fIntensity;
        // The target is also the first input, here and in the component loop below, so Interpolate
        // has to cope with that aliasing.
        m_pxBuilt->Interpolate(*m_pxBuilt, rxTemplate, fSum != 0.0f ? m_axEntries[k].m_fIntensity / fSum : 0.0f, false);
        bEnvironmental = bEnvironmental || rxTemplate.m_bEnvironmental;
        iPriority = std::max(iPriority, rxTemplate.m_iPriority);
    }
    // Set after the loop so that they replace whatever the Interpolate calls left: environmental
    // if one source is, priority the highest of all.
    m_pxBuilt->m_bEnvironmental = bEnvironmental;
    m_pxBuilt->m_iPriority = iPriority;
    std::vector<Tolva_FSFX_Component*> const& rxComponents = m_pxBuilt->GetComponentList();
    for (unsigned int s = 0; s < m_uNumSlots && s < rxComponents.size(); ++s)
    {
        Tolva_FSFX_InterpolatedTemplate_Component const& rxSlot = m_pxSlots[s];
        Tolva_FSFX_Component& rxComponent = *rxComponents[s];
        float fWeights = m_axEntries[rxSlot.m_auEntries[0]].m_fIntensity;
        if (rxSlot.m_uNumSources >= 2)
        {
            float const fSecond = m_axEntries[rxSlot.m_auEntries[1]].m_fIntensity;
            float const fPair = fWeights + fSecond;
            rxComponent.Interpolate(*rxSlot.m_apxSources[0], *rxSlot.m_apxSources[1], fPair != 0.0f ? fSecond / fPair : 0.0f);
            fWeights = fPair;
            for (unsigned int j = 2; j < rxSlot.m_uNumSources; ++j)
            {
                float const fW = m_axEntries[rxSlot.m_auEntries[j]].m_fIntensity;
                fWeights += fW;
                rxComponent.Interpolate(rxComponent, *rxSlot.m_apxSources[j], fWeights != 0.0f ? fW / fWeights : 0.0f);
            }
        }
        // Two merged sources at 0.25 and 0.5 blend with 0.5 / 0.75, about 0.67, and get scale
        // 0.75. A component with one source keeps its copied values and only has its scale
        // refreshed.
        rxComponent.m_fIntensityScale = std::min(fWeights, 1.0f);
    }
}

// A pointer to the built template lasts only until the next rebuild or Reset, so it should be
// fetched anew rather than kept.
Tolva_FSFX_Template const* Tolva_FSFX_InterpolatedTemplate::GetTemplate() const
{
    if (m_pxBuilt)
        return m_pxBuilt.get();
    return m_uNumUsable ? m_axEntries[0].m_pxTemplate : nullptr;
}

int Tolva_FSFX_InterpolatedTemplate::GetPriority() const
{
    Tolva_FSFX_Template const* pxTemplate = GetTemplate();
    return pxTemplate ? pxTemplate->m_iPriority : 0;
}

bool Tolva_FSFX_InterpolatedTemplate::IsEnvironmentalEffect() const
{
    Tolva_FSFX_Template const* pxTemplate = GetTemplate();
    return pxTemplate && pxTemplate->m_bEnvironmental;
}

float Tolva_FSFX_InterpolatedTemplate::GetIntensity() const
{
    float fSum = 0.0f;
    for (unsigned int u = 0; u < m_uNumUsable; ++u)
        fSum += m_axEntries[u].m_fIntensity;
    return std::min(fSum, 1.0f);
}

void Tolva_FSFX_InterpolatedTemplate::SetActive(bool bActive, Tolva_FSFX_Handler* pxHandler)
{
    if (!bActive)
    {
        if (m_pxHandler)
        {
            Tolva_FSFX_Handler* pxOld = m_pxHandler;
            // Cleared before the call, so that code reached from the handler already sees this
            // object as inactive.
            m_pxHandler = nullptr;
            pxOld->RemoveInterpolatedTemplate(this);
        }
        return;
    }
    // Runs even when already active, and before the handler is told, so that the handler meets
    // resolved entries.
    ValidateTemplate();
    if (!pxHandler)
        pxHandler = Tolva_FSFX_System::GetDefaultHandler();
    // An active object stays with its present handler; moving it takes a deactivation first.
    if (!pxHandler || m_pxHandler)
        return;
    if (pxHandler->AddInterpolatedTemplate(this))
        m_pxHandler = pxHandler;
}

void Tolva_FSFX_InterpolatedTemplate::Reset()
{
    // Leaves the handler before the built template is freed, as the handler could still ask for
    // it.
    SetActive(false, nullptr);
    FreeBuilt();
    m_uNumEntries = m_uNumUsable = 0;
    m_bRebuildNeeded = m_bReinterpolateNeeded = false;
}
