#pragma once
// Tolva_PFX_Group: a designer-defined set of effect templates whose live
// effects are limited in number. At the soft limit a new effect stops the
// oldest gently; at the hard limit it ends the oldest at once. Groups come
// from the first root blueprint of type "PFXGroups": each direct child is a
// group with a soft limit (parameter hash 0x0020BF97), a hard limit
// (0xC1B443D0) and any number of "EffectTemplate" hashes; each named effect
// template points at its group, and an effect of it joins the group when it
// is created.
//
//   Tolva_PFX_Group::Initialise();          // player initialisation
//   pxTemplate->m_pxGroup->Add(uHandle);    // effect creation
//
// Threads: the life cycle on the main thread; Add and Remove on the threads
// that create effects and on the main thread's deletion step, under the
// group's lock.
#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"

#include <cstdint>
#include <memory>
#include <vector>

class Tolva_PFX_Group
{
public:
    static constexpr uint32_t kuSoftLimitParameterHash = 0x0020BF97u;
    static constexpr uint32_t kuHardLimitParameterHash = 0xC1B443D0u;

    struct Entry
    {
        uint32_t m_uHandle = 0;
        float m_fStartTime = 0.0f; // unscaled local time when added
        bool m_bStopping = false;
    };

    // The soft limit is lowered to the hard one.
    Tolva_PFX_Group(uint32_t uSoftLimit, uint32_t uHardLimit);
    ~Tolva_PFX_Group() = default;
    Tolva_PFX_Group(Tolva_PFX_Group const&) = delete;
    Tolva_PFX_Group& operator=(Tolva_PFX_Group const&) = delete;

    // Reset, then the groups of the "PFXGroups" blueprints (none without them).
    static void Initialise();
    // Unlinks every listed template from its group and deletes the groups.
    static void Reset();
    static void Shutdown() { Reset(); }
    static Tolva_PFX_Group* CreateGroup(uint32_t uSoftLimit, uint32_t uHardLimit);
    static uint32_t GetNumGroups() { return static_cast<uint32_t>(s_xPFXGroups.size()); }
    static Tolva_PFX_Group* GetGroup(uint32_t uIndex) { return uIndex < s_xPFXGroups.size() ? s_xPFXGroups[uIndex].get() : nullptr; }

    // A new effect of a member template; makes room first at the soft limit.
    void Add(uint32_t uHandle);
    // The effect's entry goes (the last entry takes its place).
    void Remove(uint32_t uHandle);
    // Recycles the first entry whose effect is gone; otherwise stops the
    // oldest (kill: at once, and its entry goes; else gently, marked stopping).
    void RemoveLowestPriorityEffect(bool bKill);
    // Lists the template hash and points the effect template at this group.
    void AddEffectTemplate(uint32_t uTemplateHash);

    uint32_t GetSoftLimit() const { return m_uSoftLimit; }
    uint32_t GetHardLimit() const { return m_uHardLimit; }
    uint32_t GetEntryCount() const { return static_cast<uint32_t>(m_xEntries.size()); }
    Entry const* GetEntries() const { return m_xEntries.data(); }
    std::vector<uint32_t> const& GetEffectTemplateHashes() const { return m_xTemplateHashes; }

private:
    void RemoveLowestPriorityEffectLocked(bool bKill);

    std::vector<Entry> m_xEntries; // reserved to the hard limit
    std::vector<uint32_t> m_xTemplateHashes;
    uint32_t m_uSoftLimit = 0;
    uint32_t m_uHardLimit = 0;
    Tolva_Mutex m_xLock;

    static std::vector<std::unique_ptr<Tolva_PFX_Group>> s_xPFXGroups;
};
