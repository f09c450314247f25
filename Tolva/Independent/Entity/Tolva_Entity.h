#pragma once
// Tolva_Entity: the base of every game object the engine keeps by guid.
// Only what the expression and flow-graph code read exists so far: the guid,
// the destroyed flag and the property interface, through which scripts read
// and write named values of an entity.
//
//   Tolva_Any_Type xHealth;
//   if (pxEntity->GetProperty(Tolva_GetHashID("Health"), xHealth, Tolva_Any_Type::s_xEmpty)) ...;
//
// Threads: main thread only until the entity model says otherwise; GetProperty
// may be called from expression evaluation on worker threads, so overrides
// must only read.
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"

class Tolva_Any_Type;
class Tolva_Chunk_Stream;

class Tolva_Entity
{
public:
    explicit Tolva_Entity(unsigned int uGuid = TOLVA_GUID_NONE) : m_uGuid(uGuid) {}
    Tolva_Entity(Tolva_Entity const&) = delete;
    Tolva_Entity& operator=(Tolva_Entity const&) = delete;
    virtual ~Tolva_Entity() = default;

    // Writes the property with that name hash into rxOut; xArgument carries
    // what some properties need to be answered (empty otherwise). False when
    // the entity has no such property.
    virtual bool GetProperty(unsigned int, Tolva_Any_Type&, Tolva_Any_Type const&) const { return false; }
    // False when the entity has no such settable property.
    virtual bool SetProperty(unsigned int, Tolva_Any_Type const&, Tolva_Any_Type const&) { return false; }

    // The entity's own stored record (level placements and saves). False
    // when the record is damaged; the base class has an empty record.
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream&) { return true; }
    virtual void WriteToChunkStream(Tolva_Chunk_Stream&) const {}
    // Asked when a loaded record names the guid of this live entity: true lets
    // the record be read into it. The base class refuses.
    virtual bool AllowOverwriteOnLoad(bool) { return false; }

    // Called before the entity is deleted, while every other entity still
    // exists: classes release their links to others here. The base has none.
    virtual void PreDestructionShutdown() {}

    unsigned int GetGuid() const { return m_uGuid; }
    // The entity class identifier (Tolva_EntityClass_Registry); 0 until set.
    unsigned short GetClassID() const { return m_usClassID; }
    void SetClassID(unsigned short usClassID) { m_usClassID = usClassID; }
    bool IsDestroyed() const { return m_bDestroyed; }
    void SetDestroyed(bool bDestroyed) { m_bDestroyed = bDestroyed; }

protected:
    // For classes that settle their guid in their own constructor (a
    // virtual base is built by the most-derived class).
    void SetGuid(unsigned int uGuid) { m_uGuid = uGuid; }

private:
    unsigned int m_uGuid;
    unsigned short m_usClassID = 0;
    bool m_bDestroyed = false;
};
