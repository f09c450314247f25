#pragma once
// Tolva_NetMsg_System: replicated network messages and delta updates.
//
// Server: every unguaranteed client update whose identifier and
// classification have a replicated type (Tolva_NetMsg) updates the master
// instance of its entity; each update the instance writes only the fields
// that changed (each change repeated in the next three updates, packages not
// being guaranteed), plus the whole record at the type's heartbeat, into one
// bit-packed package (message 172) per update: one for every client, or one
// per player with level of detail (distant entities sent less often).
//
// Package: an 8-bit entry count, then entries. Entry header: 1 bit identifier
// present (absent: 168) and its 10-bit code (code 0: a time-offset entry of
// 10 bits of milliseconds, nothing else); 1 bit classification present
// (absent: the player classification) and its 8-bit code; 1 bit long guid,
// then guid - 1000 in 5 bits or the guid in guid form. Body: 6-bit codes,
// 0-59 a field and its data, 60 "changes against the reference record
// follow", 61 "equal to the reference record", 62 end of the list, 63 every
// field in order without codes; then the trailing bit (1 when the sender
// wrote nothing for the instance in its previous update).
//
// Client: ProcessSlaveUpdatePackage applies each entry to the entity's slave
// instance and hands the rebuilt record to the client entity.
//
// Only with the external network; in one process client updates go
// straight to the client entities.
//
// Threads: main thread only (the engine's life cycle and frame steps).
class Tolva_BitPacker;
class Tolva_BitUnpacker;
class Tolva_Message;
class Tolva_NetMsg;
class Tolva_NetMsg_Recipients;
class Tolva_NetMsg_UpdateData;
class Tolva_Vector_3;
struct Tolva_NetMsg_CompressedPositionSettings;

// One entry of a package, for diagnostics.
struct Tolva_NetMsg_EntrySummary
{
    unsigned int uBitPosition = 0;
    unsigned short usMsgID = 0;
    unsigned short usEntityClassification = 0;
    unsigned int uGuid = 0;
    unsigned int uBits = 0;
    bool bFull = false;
    bool bTimeOffset = false;
    unsigned int uCodes = 0;
    char const* szLabel = "";   // "all" (full), "ref" (60 or 61) or ""
};

class Tolva_NetMsg_System
{
public:
    static constexpr unsigned short kusMsgEntityClientUpdate = 168;
    static constexpr unsigned int kuNumLodThresholds = 4;
    static constexpr float kfPreviousRecordTimeOffset = 0.1f;

    // Initialise with the external network (from Tolva_Network::Initialise).
    static void Initialise();
    // Both destroy every replicated type with its instances.
    static void Reset();
    static void Shutdown();
    static void AddConsoleCmdsAndVars() {}
    static bool IsInitialised() { return s_bIsInitialised; }

    // Level of detail: allowed only before Initialise; used on a server.
    static void AllowLODUpdates(bool bAllow);
    static bool AreLODUpdatesAllowed() { return s_bLODUpdatesAllowed; }
    static void SetUseLODUpdates(bool bUse);
    static bool IsUsingLODUpdates() { return s_bIsUsingLODUpdates; }
    // Squared distances; 0 for an index above 3.
    static float GetNetMsgLodThreshold(unsigned int uIndex);
    static void SetNetMsgLodThresholdFromDistance(unsigned int uIndex, float fDistance);

    // Server, every frame: opens the packages (or marks time passing in open ones).
    static void BeginUpdate();
    // Sends the open packages and closes them.
    static void SendUpdate();
    // True when the message was taken (written to the packages or consumed).
    static bool AddTolvaMessage(Tolva_Message const* pxMessage);
    // The type of the message's pair, registered by the entity system when missing.
    static Tolva_NetMsg* RegisterUpdateMessage(Tolva_Message const* pxMessage);
    // Keeps the message as its entity's reference record.
    static void StoreReferenceUpdateMessage(Tolva_Message const* pxMessage);
    static void InitialiseFromClientUpdateData(Tolva_Message const* pxMessage, void const* pRecord);
    // Makes the entity's instance unless it has one: a master on a server
    // (first full update one interval later), a slave holding the record on a client.
    static void InitialiseFromData(void const* pRecord, unsigned short usMsgID, unsigned short usEntityClassification,
                                   unsigned int uGuid, bool bServer);
    // The master instance's next full update becomes due now.
    static void SendFullUpdate(unsigned short usMsgID, unsigned short usEntityClassification, unsigned int uGuid);
    // Destroys the entity's master and slave instances (references stay).
    static void EntityDestroyed(unsigned int uGuid);

    // Client: applies a package. False, with a console line, when the package
    // is damaged or names a type that cannot be found; entries before the
    // fault stay applied, nothing of the faulty entry is.
    static bool ProcessSlaveUpdatePackage(unsigned char const* pucData, unsigned short usSize, float fTime);

    // A whole record in field encoding (the replicated payload of a single
    // message); true at once for an empty payload. The bytes stay valid until
    // the next call.
    static bool PackMessageData(Tolva_Message const& rxMessage, unsigned int& ruPackedSize, void const*& rpPacked);
    // Reads a field-encoded record of uPackedSize bytes into the message's
    // payload; false when no type of the message's identifier and
    // classification has a record of the message's size, or the record is
    // damaged or cut short.
    static bool UnpackMessageData(Tolva_Message& rxMessage, unsigned int uPackedSize, void const* pPacked);
    // Reads and drops an entry body; false when it is damaged.
    static bool SkipMessageData(Tolva_NetMsg const& rxType, Tolva_BitUnpacker& rxUnpacker);
    // Walks a package: fills at most uCapacity summaries, answers the entry
    // count read from it (0 for an empty or unreadable package).
    static unsigned int GetMessageSummaries(unsigned char const* pucPackage, unsigned int uSize, unsigned int uCapacity,
                                            Tolva_NetMsg_EntrySummary* pxSummaries);

    // Writing one entry (the message whose entry header is pending).
    static void BeginMessage(Tolva_Message const* pxMessage, Tolva_NetMsg_UpdateData** ppxPackages, unsigned int uCount);
    static void AddMessageHeader();
    static void AddMessageDataFieldID(unsigned int uField);
    static void AddBits(unsigned int uValue, unsigned int uBits);
    static void EndMessage(bool bEndList, bool bTrailing);
    static bool WasMessageHeaderWritten() { return s_bHeaderWritten; }
    static Tolva_NetMsg_Recipients& GetRecipients();
    static unsigned int GetNumClientsForCurMessage() { return s_uNumClientsForCurMessage; }

    static unsigned int GetNumClientsForThisUpdate() { return s_uNumClientsForThisUpdate; }
    static unsigned int GetMaxDistinctClientUpdates() { return s_uMaxDistinctClientUpdates; }
    static Tolva_NetMsg_UpdateData* GetUpdateData(unsigned int uIndex);
    static bool IsPackageOpen() { return s_bCanAddMessages; }

    // Compressed positions with the process's setting.
    static bool SetPositionCompression(Tolva_NetMsg_CompressedPositionSettings const& xSettings);
    static Tolva_NetMsg_CompressedPositionSettings const& GetPositionCompression();
    static bool CanCompressPosition(Tolva_Vector_3 const& xPosition);
    static float GetCompressedPosMaxX();
    static float GetCompressedPosMaxY();
    static float GetCompressedPosMaxZ();
    static void CompressPosition(Tolva_Vector_3 const& xPosition, Tolva_BitPacker& rxPacker);
    static void UncompressPosition(Tolva_Vector_3& xPosition, Tolva_BitUnpacker& rxUnpacker);

    // The classification package entries leave out (the game's player class).
    static inline unsigned short s_usEntityClassificationPlayer = 0;
    // Optional game filter for level-of-detail packages (player guid, message).
    static inline bool (*s_pfnProjectShouldSendClientMessage)(unsigned int uPlayerGuid, Tolva_Message const* pxMessage) = nullptr;

    // Record-sized work areas for reading entries, one per use (main thread only).
    enum ScratchRecord : unsigned int
    {
        SCRATCH_PREVIOUS,
        SCRATCH_WORK,
        SCRATCH_SKIPPED,
        NUM_SCRATCH_RECORDS
    };
    static unsigned char* GetScratchRecord(unsigned int uWhich, unsigned int uBytes);

private:
    friend class Tolva_NetMsg_MasterInstance;
    static void FreeAll();

    static inline bool s_bIsInitialised = false;
    static inline bool s_bLODUpdatesAllowed = false;
    static inline bool s_bIsUsingLODUpdates = false;
    static inline bool s_bCanAddMessages = false;
    static inline bool s_bHeaderWritten = false;
    static inline unsigned int s_uMaxDistinctClientUpdates = 0;
    static inline unsigned int s_uNumClientsForThisUpdate = 0;
    static inline Tolva_NetMsg_UpdateData* s_axUpdateData = nullptr;
    static inline Tolva_NetMsg_UpdateData* s_pxTemporaryUpdateData = nullptr;
    static inline Tolva_NetMsg_UpdateData** s_apxClientsForCurMessage = nullptr;
    static inline Tolva_BitPacker** s_apxPackersForCurMessage = nullptr;
    static inline unsigned int s_uNumClientsForCurMessage = 0;
    static inline Tolva_NetMsg_Recipients* s_pxRecipients = nullptr;
    static inline Tolva_Message const* s_pxTolvaMessageToAdd = nullptr;
    static inline float s_afNetMsgLodThresholds[kuNumLodThresholds] = { 625.0f, 40000.0f, 160000.0f, 250000.0f };
};
