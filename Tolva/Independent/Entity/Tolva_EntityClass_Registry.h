#pragma once
// Tolva_EntityClass_Registry: entity class identifiers and their factories.
// Entities built here from stored records are owned by the registry until
// they are destroyed with DestroyCreatedEntities (at shutdown at the latest).
//
//   Tolva_EntityClass_Registry::RegisterServerClass(12, [](unsigned g) -> Tolva_Entity_Server* { return new MyDoor(g); });
//
// Threads: main thread only (the engine's life cycle and the archive loader).
class Tolva_Chunk_Stream;
class Tolva_Entity_Renderable;
class Tolva_Entity_Server;

class Tolva_EntityClass_Registry
{
public:
    typedef Tolva_Entity_Server* (*ServerFactory)(unsigned int uGuid);
    typedef Tolva_Entity_Renderable* (*ClientFactory)(unsigned int uGuid);

    static void Initialise() {}
    static void Shutdown();

    // One factory per class identifier and half; a later registration replaces it.
    static void RegisterServerClass(unsigned short usClassID, ServerFactory pfnCreate);
    static void RegisterClientClass(unsigned short usClassID, ClientFactory pfnCreate);
    static void UnregisterAllClasses();

    // Builds the entity of that class and guid, lets it read its record and
    // adds it to its live list; a live entity of that guid and class reads
    // the record instead. Null (console line, nothing kept) for an unknown
    // class, a damaged record or a guid that cannot be added.
    static Tolva_Entity_Server* CreateServerEntityFromChunkStream(unsigned short usClassID, unsigned int uGuid, Tolva_Chunk_Stream& rxStream);
    static Tolva_Entity_Renderable* CreateClientEntityFromChunkStream(unsigned short usClassID, unsigned int uGuid, Tolva_Chunk_Stream& rxStream);

    // Removes from the live lists and deletes every entity built here.
    static void DestroyCreatedEntities();
};
