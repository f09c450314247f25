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
// Main thread only.
#include "Tolva/Independent/Collections/Tolva_HashTable.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"

class Tolva_Chunk_Stream;
class Tolva_EventContextCollection;

// One object an event may look at; owner systems define the kinds.
class Tolva_EventContext
{
public:
    virtual unsigned int GetClassHash() const = 0;
    // A copy made through the context factory, or null.
    virtual Tolva_EventContext* Duplicate() const;
    virtual bool MatchClassHash(unsigned int uHash) const { return uHash == GetClassHash(); }
    virtual ~Tolva_EventContext() = default;

    static Tolva_AbstractClassFactory<Tolva_EventContext>& GetClassFactory();
};

// Owns at most one context of each kind.
class Tolva_EventContextCollection
{
public:
    static constexpr unsigned int kuInitialSlots = 16;

    Tolva_EventContextCollection() : m_xContexts(kuInitialSlots) {}
    Tolva_EventContextCollection(Tolva_EventContextCollection const&) = delete;
    Tolva_EventContextCollection& operator=(Tolva_EventContextCollection const&) = delete;
    ~Tolva_EventContextCollection();

    // Takes ownership; false (the context destroyed) when one of its kind is held.
    bool Add(Tolva_EventContext* pxContext);
    Tolva_EventContext* Find(unsigned int uClassHash) const { return m_xContexts.Find(uClassHash); }
    bool Contains(unsigned int uClassHash) const { return Find(uClassHash) != nullptr; }
    unsigned int GetCount() const { return m_xContexts.GetNumEntries(); }
    // A new collection holding a duplicate of every context.
    Tolva_EventContextCollection* Clone() const;

private:
    Tolva_HashTable<Tolva_EventContext> m_xContexts;
};

class Tolva_EventCondition
{
public:
    class Cache
    {
    public:
        virtual unsigned int GetClassHash() const = 0;
        virtual Cache* Duplicate() const;
        virtual bool MatchClassHash(unsigned int uHash) const { return uHash == GetClassHash(); }
        virtual ~Cache() = default;
        virtual bool IsConditionMet(Tolva_EventContextCollection const& xCollection) const = 0;

        static Tolva_AbstractClassFactory<Cache>& GetClassFactory();
    };

    virtual unsigned int GetClassHash() const = 0;
    virtual Tolva_EventCondition* Duplicate() const;
    virtual bool MatchClassHash(unsigned int uHash) const { return uHash == GetClassHash(); }
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) = 0;
    virtual bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const = 0;
    virtual ~Tolva_EventCondition() = default;
    virtual bool CanCreateCache(Tolva_EventContextCollection const& xCollection) const = 0;
    virtual Cache* CreateCache(Tolva_EventContextCollection const& xCollection) const = 0;

    static Tolva_AbstractClassFactory<Tolva_EventCondition>& GetClassFactory();
};

class Tolva_EventAction
{
public:
    class Cache
    {
    public:
        virtual unsigned int GetClassHash() const = 0;
        virtual Cache* Duplicate() const;
        virtual bool MatchClassHash(unsigned int uHash) const { return uHash == GetClassHash(); }
        virtual ~Cache() = default;
        virtual void Execute(Tolva_EventContextCollection const& xCollection) const = 0;
        // A delayed execution is due (the collection is the clone made when
        // it was delayed).
        virtual void OnTimerExpired(Tolva_EventContextCollection const& xCollection) const = 0;

        static Tolva_AbstractClassFactory<Cache>& GetClassFactory();
    };

    virtual unsigned int GetClassHash() const = 0;
    virtual Tolva_EventAction* Duplicate() const;
    virtual bool MatchClassHash(unsigned int uHash) const { return uHash == GetClassHash(); }
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) = 0;
    virtual bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const = 0;
    virtual ~Tolva_EventAction() = default;
    virtual bool CanCreateCache(Tolva_EventContextCollection const& xCollection) const = 0;
    virtual Cache* CreateCache(Tolva_EventContextCollection const& xCollection) const = 0;

    static Tolva_AbstractClassFactory<Tolva_EventAction>& GetClassFactory();
};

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

// A pending delayed action: its cache and an index.
struct Tolva_EventAction_CacheIdentifier
{
    Tolva_EventAction::Cache const* m_pxCache = nullptr;
    int m_iIndex = 0;
};
