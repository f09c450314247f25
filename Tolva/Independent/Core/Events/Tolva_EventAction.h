#pragma once
// Tolva_EventAction: the action of an event, made through its class factory;
// its cache, bound to one context collection, runs the action on an occasion
// (or later, from a timer of Tolva_Event_System).
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"

class Tolva_Chunk_Stream;
class Tolva_EventContextCollection;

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
