#pragma once
// Tolva_EventCondition: the condition of an event, made through its class
// factory; its cache, bound to one context collection, answers whether the
// condition is met on an occasion.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"

class Tolva_Chunk_Stream;
class Tolva_EventContextCollection;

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
