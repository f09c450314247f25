#pragma once
// Tolva_EntityClass_Registry: entity class identifiers and the functions that
// create the two halves of an entity of that class. Level data, create
// messages and spawn code name classes only by these identifiers.
//
// Engine classes use identifiers below 0x8000, the game's from 0x8000. Each
// side keeps one array of registrations indexed by ConvertEntityClassToIndex
// (identifier below 0x8000: itself; from 0x8000: identifier - 0x7F99, so
// 0x8000 is index 103). Engine identifiers 103 to 0x7FFF therefore share
// slots with game identifiers; every lookup checks the identifier the slot
// holds, so one never answers for the other. Registering never replaces:
// the game registers first (Project_RegisterEntityClasses), so its row wins
// over an engine row of the same identifier.
//
//   Tolva_EntityClass_Registry::RegisterEntityClass_Server(0x8001, "Door", &CreateDoor, nullptr);
//   Tolva_Entity_Server* pxDoor = Tolva_EntityClass_Registry::CreateServerEntity(0x8001, uGuid);
//
// Entities built here join their lists themselves and belong to the entity
// system, which destroys them (Tolva_Entity_System::DestroyAllEntities).
// The registry also limits the requests a client sends for the create
// messages of entities it does not know: one per guid within one to two
// seconds.
//
// Threads: main thread only (the engine's life cycle, the archive loader and
// message delivery).
class Tolva_Chunk_Stream;
class Tolva_Entity;
class Tolva_Entity_Client;
class Tolva_Entity_Server;
class Tolva_Message;
struct Tolva_EntityClass_RegistryTestAccess;

class Tolva_EntityClass_Registration_Server
{
public:
    typedef Tolva_Entity_Server* (*CreateFn)(unsigned int uGuid);
    typedef bool (*RegisterFieldsFn)(unsigned short usMsgID, unsigned short usClassID);

    unsigned short usClassID = 0;
    char const* szName = nullptr;
    CreateFn pfnCreate = nullptr;
    RegisterFieldsFn pfnRegisterFields = nullptr;

    Tolva_Entity_Server* CreateServer(unsigned int uGuid) const { return pfnCreate ? pfnCreate(uGuid) : nullptr; }
    bool RegisterFieldsForUpdateMessage(unsigned short usMsgID, unsigned short usClassID) const
    {
        return pfnRegisterFields && pfnRegisterFields(usMsgID, usClassID);
    }
};

class Tolva_EntityClass_Registration_Client
{
public:
    typedef Tolva_Entity* (*CreateFromMessageFn)(Tolva_Message const* pxMessage);
    // Builds the client half of the guid; the registry then lets it read its
    // level record. Any client half, drawn or not (a view point is not).
    typedef Tolva_Entity_Client* (*CreateFromChunkStreamFn)(unsigned int uGuid);

    unsigned short usClassID = 0;
    char const* szName = nullptr;
    CreateFromMessageFn pfnCreateFromUpdateMessage = nullptr;
    CreateFromMessageFn pfnCreateFromCreateMessage = nullptr;
    CreateFromChunkStreamFn pfnCreateFromChunkStream = nullptr;
    // Client create data is kept from the class's level records.
    bool bStoreCreateData = false;

    Tolva_Entity* CreateFromUpdateMessage(Tolva_Message const* pxMessage) const;
    Tolva_Entity* CreateFromCreateMessage(Tolva_Message const* pxMessage) const;
    Tolva_Entity_Client* CreateFromChunkStream(unsigned int uGuid) const
    {
        return pfnCreateFromChunkStream ? pfnCreateFromChunkStream(uGuid) : nullptr;
    }
};

class Tolva_EntityClass_Registry
{
public:
    typedef Tolva_EntityClass_Registration_Server::CreateFn ServerFactory;
    typedef Tolva_EntityClass_Registration_Client::CreateFromChunkStreamFn ClientFactory;

    static constexpr unsigned int kuInitialStorage = 103;
    static constexpr unsigned int kuGrowthMargin = 10;
    static constexpr unsigned short kusFirstGameClassID = 0x8000;
    static constexpr unsigned int kuGameClassIndexOffset = 0x7F99;

    // Up to 256 guids asked for within one window of the millisecond clock.
    class RecentGuidList
    {
    public:
        static constexpr unsigned int kuMaxGuids = 256;
        static constexpr unsigned int kuLifetimeMS = 1000;
        void Reset();   // empty; expires one second from now
        bool HasExpired() const;
        bool IsInList(unsigned int uGuid) const;
        void AddToList(unsigned int uGuid);   // ignored when full
        unsigned int GetCount() const { return m_uCount; }

    private:
        unsigned int m_auGuids[kuMaxGuids] = {};
        unsigned int m_uCount = 0;
        unsigned int m_uExpiryMS = 0;
    };

    // Allocates the storage and registers the game's classes, then the engine's.
    static void Initialise();
    static void Reset();
    static void Shutdown();
    static void AllocateStorage(unsigned int uSize);
    static void RegisterEntityClasses();
    // The game's classes, registered before the engine's (neutral: none).
    static void Project_RegisterEntityClasses();

    // False, changing nothing, when the slot is taken (by this identifier or
    // by one that shares its slot) or the storage cannot grow.
    static bool RegisterEntityClass_Server(unsigned short usClassID, char const* szName, ServerFactory pfnCreate,
                                           Tolva_EntityClass_Registration_Server::RegisterFieldsFn pfnRegisterFields);
    static bool RegisterEntityClass_Client(unsigned short usClassID, char const* szName,
                                           Tolva_EntityClass_Registration_Client::CreateFromMessageFn pfnFromUpdate,
                                           Tolva_EntityClass_Registration_Client::CreateFromMessageFn pfnFromCreate,
                                           ClientFactory pfnFromChunkStream, bool bStoreCreateData);

    // Tools and tests: sets the class's factory, replacing what was there.
    static void RegisterServerClass(unsigned short usClassID, ServerFactory pfnCreate);
    static void RegisterClientClass(unsigned short usClassID, ClientFactory pfnCreate);
    // Deletes every registration (the storage stays).
    static void UnregisterAllClasses();

    static unsigned int ConvertEntityClassToIndex(unsigned short usClassID);
    // The slot of the identifier, growing the storage to index + 10 entries
    // when needed; null when it cannot grow.
    static Tolva_EntityClass_Registration_Server** AddOrFindServerRegistration(unsigned short usClassID);
    static Tolva_EntityClass_Registration_Client** AddOrFindClientRegistration(unsigned short usClassID);
    // The registration of exactly that identifier, or null; grows nothing.
    static Tolva_EntityClass_Registration_Server const* GetServerRegistration(unsigned short usClassID);
    static Tolva_EntityClass_Registration_Client const* GetClientRegistration(unsigned short usClassID);
    static unsigned int GetStorageSize();

    // The server registration's name, else the client registration's.
    static bool GetEntityClassificationDescription(unsigned short usClassID, char const** pszOut);

    // Null when the class has no server registration (console line).
    static Tolva_Entity_Server* CreateServerEntity(unsigned short usClassID, unsigned int uGuid);
    // Builds the entity of that class and guid, lets it read its record and
    // adds it to its live list; a live entity of that guid and class reads
    // the record instead. Null (console line, nothing kept) for an unknown
    // class, a damaged record or a guid that cannot be added.
    static Tolva_Entity_Server* CreateServerEntityFromChunkStream(unsigned short usClassID, unsigned int uGuid, Tolva_Chunk_Stream& rxStream);
    static Tolva_Entity_Client* CreateClientEntityFromChunkStream(unsigned short usClassID, unsigned int uGuid, Tolva_Chunk_Stream& rxStream);
    // A client half for a create (169, 170) or update (168) message; an
    // update for a class that is made from create messages asks the server
    // for one instead (true). False for other messages and unknown classes.
    static bool CreateClientEntityFromMessage(Tolva_Message const* pxMessage);
    static bool RegisterFieldsForUpdateMessage(unsigned short usMsgID, unsigned short usClassID);
    // Keeps the client create data of a level record when the class asks for it.
    static void StoreCreateMessageIfNecessary(unsigned int uGuid, unsigned short usClassID, char const* pcChunkData, unsigned int uSize);

    // Sends message 173 for the message's guid unless it was asked for recently.
    static void RequestCreateMessage(Tolva_Message const* pxMessage);
    static bool ShouldSendRequestCreateMessage(unsigned int uGuid);
    static void ResetRecentGuidLists();

private:
    friend struct Tolva_EntityClass_RegistryTestAccess;
    static unsigned int GetMilliseconds();
    static bool Grow(unsigned int uIndex);

    static inline Tolva_EntityClass_Registration_Server** s_ppxServerClassRegister = nullptr;
    static inline Tolva_EntityClass_Registration_Client** s_ppxClientClassRegister = nullptr;
    static inline unsigned int s_uEntityClassRegisterSize = 0;
    static RecentGuidList s_axRecentGuidLists[2];
    static inline unsigned int s_uCurrentRecentList = 0;
    // Tests replace the engine's millisecond clock.
    static inline unsigned int (*s_pfnMilliseconds)() = nullptr;
};
