#pragma once
// Tolva_EventContext: one object an event may look at (a container instance,
// an entity, the identifier of what triggered an occasion); owner systems
// define the kinds and register them with the context factory.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"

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
