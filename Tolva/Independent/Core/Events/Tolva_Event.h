#pragma once
// Events: a condition over some objects and an action to perform on them
// when it holds. Owners (containers, composite props) tell the framework
// which objects an event may see (contexts, gathered in a collection keyed
// by each context's class hash), bind each authored event to them once
// (Tolva_Event::Cache), and offer every bound event each occasion:
//
//   if (xEvent.CanCreateCache(xContexts))
//       pxCache = new Tolva_Event::Cache(xEvent, xContexts);
//   ...
//   pxCache->Handle(xOccasion);      // true when the action ran
//
// Conditions, actions, their caches and contexts are polymorphic, identified
// by class hash (the name hash of the full class name, nested classes with
// "::") and made through their class factories, so owner systems add their
// own kinds. Stored form of a member object: the class factory's object
// record (Tolva_ClassFactory.h).
//
// Event record: u32 version (1; any other refused), the condition and the
// action as factory objects. A member of a kind that is not registered or
// that cannot be read is left out (the event still reads) with a console
// line from the factory.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Events/Tolva_EventAction.h"
#include "Tolva/Independent/Core/Events/Tolva_EventCondition.h"

class Tolva_Chunk_Stream;
class Tolva_EventContextCollection;

// A plain, copyable event value (copies duplicate both members).
class Tolva_Event
{
public:
    static constexpr unsigned int kuRecordVersion = 1;

    // An event bound to one context collection.
    class Cache
    {
    public:
        Cache() = default;
        Cache(Tolva_Event const& xEvent, Tolva_EventContextCollection const& xCollection);
        Cache(Cache const& xOther);
        Cache& operator=(Cache const&) = delete;
        ~Cache();

        // Runs the action when the condition (if any) is met; true when it ran.
        bool Handle(Tolva_EventContextCollection const& xCollection) const;
        Tolva_EventCondition::Cache* GetConditionCache() const { return m_pxConditionCache; }
        Tolva_EventAction::Cache* GetActionCache() const { return m_pxActionCache; }

    private:
        Tolva_EventCondition::Cache* m_pxConditionCache = nullptr;
        Tolva_EventAction::Cache* m_pxActionCache = nullptr;
    };

    Tolva_Event() = default;
    explicit Tolva_Event(Tolva_Chunk_Stream& rxStream) { ReadFromChunkStream(rxStream); }
    Tolva_Event(Tolva_Event const& xOther);
    Tolva_Event& operator=(Tolva_Event const& xOther);
    ~Tolva_Event();

    bool CanCreateCache(Tolva_EventContextCollection const& xCollection) const;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    Tolva_EventCondition* GetCondition() const { return m_pxCondition; }
    Tolva_EventAction* GetAction() const { return m_pxAction; }
    // Take ownership (the old member is destroyed).
    void SetCondition(Tolva_EventCondition* pxCondition);
    void SetAction(Tolva_EventAction* pxAction);

private:
    Tolva_EventCondition* m_pxCondition = nullptr;
    Tolva_EventAction* m_pxAction = nullptr;
};
