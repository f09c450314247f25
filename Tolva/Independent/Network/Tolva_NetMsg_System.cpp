/*
 * Collects replicated entity updates into bit-packed packages on a server and takes such packages
 * apart on a client. On the server BeginUpdate opens the packages, AddTolvaMessage finds or makes
 * the master instance of the message's entity and lets it write, and SendUpdate closes and sends
 * them; a message offered outside that span is refused. An entry is built by BeginMessage, the
 * field calls and EndMessage, which share the static list of target packages and the header flag.
 * On the client ProcessSlaveUpdatePackage walks the entries and hands their bodies to slave
 * instances. Initialise must have succeeded before packages can be written, because it allocates
 * the buffers these calls use.
 */
#include "Tolva/Independent/Network/Tolva_NetMsg_System.h"

#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_MessagePacking.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_CompressedPositions.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_MasterInstance.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_Recipients.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_ReferenceInstance.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_SlaveInstance.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_UpdateData.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>
#include <new>
#include <vector>

namespace Tolva_NetMsg_System_Local
{
namespace
{
// The short guid form holds guid - 1000 in 5 bits, so it reaches from 1000 to 1031; other guids
// need the long form. The reader below and the code that writes entry headers must agree on both
// numbers.
constexpr unsigned int kuGuidBase = 1000;
constexpr unsigned int kuShortGuidBits = 5;

// One buffer per ScratchRecord use, so that reading into one area does not disturb a record held
// in another.
std::vector<unsigned char> g_axScratch[Tolva_NetMsg_System::NUM_SCRATCH_RECORDS];

// For a time offset only bTimeOffset and uMilliseconds carry data; the other members then keep
// their defaults, apart from the classification, which ReadEntryHeader presets.
struct EntryHeader
{
    bool bTimeOffset = false;
    unsigned int uMilliseconds = 0;
    unsigned short usMsgID = Tolva_NetMsg_System::kusMsgEntityClientUpdate;
    unsigned short usClass = 0;
    unsigned int uGuid = 0;
};

// False when the header passes the package.
bool ReadEntryHeader(Tolva_BitUnpacker& rxFrom, EntryHeader& rxOut)
{
    // Position plus remaining bits is constant while reads stay inside the package. Comparing the
    // sum again after the last read is how a header that runs past the end is noticed, so no check
    // is needed after each read.
    unsigned int const uEnd = rxFrom.GetBitPosition() + rxFrom.GetBitsRemaining();
    rxOut = EntryHeader();
    rxOut.usClass = Tolva_NetMsg_System::s_usEntityClassificationPlayer;
    if (rxFrom.Unpack(1))
    {
        // Only peeked: a code other than 0 has to stay in the stream for UnpackMsgID, which reads
        // it again.
        unsigned int const uCode = rxFrom.Peek(Tolva_MessagePacking::GetBitsRequiredForMsgID());
        if (uCode == 0)
        {
            rxFrom.Unpack(Tolva_MessagePacking::GetBitsRequiredForMsgID());
            rxOut.bTimeOffset = true;
            rxOut.uMilliseconds = rxFrom.Unpack(10);
            // A time offset has no classification, guid or body, so the header ends here and the
            // next bit belongs to the next entry.
            return rxFrom.GetBitPosition() + rxFrom.GetBitsRemaining() == uEnd;
        }
        rxOut.usMsgID = Tolva_MessagePacking::UnpackMsgID(rxFrom);
    }
    // A clear bit keeps the player classification set above.
    if (rxFrom.Unpack(1))
        rxOut.usClass = Tolva_MessagePacking::UnpackEntityClassification(rxFrom);
    // In the short form a stored 7 gives guid 1007.
    rxOut.uGuid = rxFrom.Unpack(1) ? Tolva_MessagePacking::UnpackGuid(rxFrom) : kuGuidBase + rxFrom.Unpack(kuShortGuidBits);
    return rxFrom.GetBitPosition() + rxFrom.GetBitsRemaining() == uEnd;
}

// Looks the type up a second time after registration, because the lookup decides whether it
// worked; null means the entity system made no type for the pair.
Tolva_NetMsg* FindOrRegisterUpdateType(unsigned short usMsgID, unsigned short usClass)
{
    if (Tolva_NetMsg* pxType = Tolva_NetMsg::FindNetMsgObject(usMsgID, usClass))
        return pxType;
    Tolva_Entity_System::RegisterUpdateMessage(usMsgID, usClass);
    return Tolva_NetMsg::FindNetMsgObject(usMsgID, usClass);
}

// Packs the identifier and reads the leading code back, so the answer follows whatever PackMsgID
// writes and needs no second copy of its mapping.
unsigned int MsgIDCode(unsigned short usMsgID)
{
    unsigned char aucBytes[4] = {};
    Tolva_BitPacker xPacker(aucBytes, sizeof(aucBytes));
    Tolva_MessagePacking::PackMsgID(xPacker, usMsgID);
    unsigned int uBytes = 0;
    unsigned char const* pucBytes = xPacker.GetResult(uBytes);
    Tolva_BitUnpacker xUnpacker(pucBytes, uBytes);
    return xUnpacker.Unpack(Tolva_MessagePacking::GetBitsRequiredForMsgID());
}
} // namespace
} // namespace Tolva_NetMsg_System_Local

// ---------------------------------------------------------------------------
// Life cycle

void Tolva_NetMsg_System::Initialise()
{
    // Frees first, so a repeated call does not leak the earlier buffers. It also clears
    // s_bIsUsingLODUpdates, which is why that flag is set after it.
    FreeAll();
    bool const bServer = Tolva_Network::IsServer();
    s_bIsUsingLODUpdates = bServer && s_bLODUpdatesAllowed;
    // One package per player with level of detail: as many records as
    // machines or players, whichever is more, so every player's package
    // index stays within them.
    unsigned int uRecords = 1;
    if (bServer && s_bLODUpdatesAllowed)
    {
        uRecords = Tolva_Network::GetMachineLimit();
        if (Tolva_Network::GetMaxNumberOfPlayers() > uRecords)
            uRecords = Tolva_Network::GetMaxNumberOfPlayers();
        // At least one record is needed even when both limits are 0, since without level of detail
        // the single package is always record 0. With 8 machines and 4 players the result is 8.
        if (!uRecords)
            uRecords = 1;
    }
    s_uMaxDistinctClientUpdates = uRecords;
    s_axUpdateData = new (std::nothrow) Tolva_NetMsg_UpdateData[uRecords];
    s_pxTemporaryUpdateData = new (std::nothrow) Tolva_NetMsg_UpdateData();
    s_apxClientsForCurMessage = new (std::nothrow) Tolva_NetMsg_UpdateData*[uRecords]();
    s_apxPackersForCurMessage = new (std::nothrow) Tolva_BitPacker*[uRecords]();
    // Keeps the address of the packer array, not a copy of it, so the array must live as long as
    // this object. The count of 0 means nothing is written until BeginMessage sets the targets.
    s_pxRecipients = new (std::nothrow) Tolva_NetMsg_Recipients(s_apxPackersForCurMessage, 0);
    // All or nothing: one failed allocation releases the rest and leaves the system uninitialised,
    // so the calls that test s_bIsInitialised do nothing instead of meeting a null buffer.
    if (!s_axUpdateData || !s_pxTemporaryUpdateData || !s_apxClientsForCurMessage || !s_apxPackersForCurMessage || !s_pxRecipients)
    {
        Tolva_CommandConsole::Printf("Network: out of memory for the replicated update packages");
        FreeAll();
        return;
    }
    s_uNumClientsForThisUpdate = 0;
    s_uNumClientsForCurMessage = 0;
    s_bCanAddMessages = false;
    s_bHeaderWritten = false;
    s_pxTolvaMessageToAdd = nullptr;
    Tolva_NetMsg_MasterInstance::g_uInitialHeartbeatTimerValue = 0;
    Tolva_NetMsg_MasterInstance::g_uFullUpdateBatchSize = 0;
    // Replaces a compression set earlier through SetPositionCompression, so a different setting
    // has to be made after Initialise.
    Tolva_NetMsg_CompressedPositions::SetCompression(Tolva_NetMsg_CompressedPositionSettings_Normal);
    // Set last, when the buffers exist and the state is reset.
    s_bIsInitialised = true;
}

// Deleting null is harmless and the pointers are cleared, so this may run repeatedly or after a
// partly failed Initialise. s_bLODUpdatesAllowed is left alone and so carries over to the next
// Initialise.
void Tolva_NetMsg_System::FreeAll()
{
    delete[] s_axUpdateData;
    s_axUpdateData = nullptr;
    delete s_pxTemporaryUpdateData;
    s_pxTemporaryUpdateData = nullptr;
    delete[] s_apxClientsForCurMessage;
    s_apxClientsForCurMessage = nullptr;
    delete[] s_apxPackersForCurMessage;
    s_apxPackersForCurMessage = nullptr;
    delete s_pxRecipients;
    s_pxRecipients = nullptr;
    s_uMaxDistinctClientUpdates = 0;
    s_uNumClientsForThisUpdate = 0;
    s_uNumClientsForCurMessage = 0;
    s_bCanAddMessages = false;
    s_bIsUsingLODUpdates = false;
    s_bHeaderWritten = false;
    s_pxTolvaMessageToAdd = nullptr;
    s_bIsInitialised = false;
}

// Keeps the buffers and the initialised state. An open package is closed without being sent, and
// types are registered again when a message or package entry next asks for them.
void Tolva_NetMsg_System::Reset()
{
    Tolva_NetMsg::UnregisterAll();
    s_bCanAddMessages = false;
    s_pxTolvaMessageToAdd = nullptr;
}

void Tolva_NetMsg_System::Shutdown()
{
    Tolva_NetMsg::UnregisterAll();
    FreeAll();
}

// ---------------------------------------------------------------------------
// Level of detail

void Tolva_NetMsg_System::AllowLODUpdates(bool bAllow)
{
    // Ignored once initialised, because the number of package records was chosen from this flag.
    if (!s_bIsInitialised)
        s_bLODUpdatesAllowed = bAllow;
}

void Tolva_NetMsg_System::SetUseLODUpdates(bool bUse)
{
    if (!s_bIsInitialised || !s_bLODUpdatesAllowed || !Tolva_Network::IsServer() || bUse == s_bIsUsingLODUpdates)
        return;
    // An open set of packages belongs to the old mode: SendUpdate picks its targets by the flag
    // and BeginUpdate picks the package count by it. So the old set is sent before the flag
    // changes and a new set is opened afterwards.
    bool const bWasOpen = s_bCanAddMessages;
    if (bWasOpen)
        SendUpdate();
    s_bIsUsingLODUpdates = bUse;
    if (bWasOpen)
        BeginUpdate();
}

float Tolva_NetMsg_System::GetNetMsgLodThreshold(unsigned int uIndex)
{
    return uIndex < kuNumLodThresholds ? s_afNetMsgLodThresholds[uIndex] : 0.0f;
}

void Tolva_NetMsg_System::SetNetMsgLodThresholdFromDistance(unsigned int uIndex, float fDistance)
{
    // Stored squared, like the defaults: a distance of 25 gives 625, the default at index 0. An
    // index of 4 or more is ignored.
    if (uIndex < kuNumLodThresholds)
        s_afNetMsgLodThresholds[uIndex] = fDistance * fDistance;
}

Tolva_NetMsg_UpdateData* Tolva_NetMsg_System::GetUpdateData(unsigned int uIndex)
{
    // The bound is the number of allocated records, not the number opened for this update, so a
    // record that is not in use can be returned. Null before Initialise.
    return s_axUpdateData && uIndex < s_uMaxDistinctClientUpdates ? &s_axUpdateData[uIndex] : nullptr;
}

// ---------------------------------------------------------------------------
// Server: packages

void Tolva_NetMsg_System::BeginUpdate()
{
    if (!s_bIsInitialised)
        return;
    // The first call opens the packages; further calls before SendUpdate take the path below,
    // which only records that time has passed.
    if (!s_bCanAddMessages)
    {
        unsigned int uCount = 1;
        if (s_bIsUsingLODUpdates)
        {
            // The player count is read at every opening and can differ from the limits seen by
            // Initialise, so it is cut to the allocated records. With no players the update is
            // open with zero packages.
            uCount = Tolva_Network::GetNumberOfPlayers();
            if (uCount > s_uMaxDistinctClientUpdates)
                uCount = s_uMaxDistinctClientUpdates;
        }
        s_uNumClientsForThisUpdate = uCount;
        // The player's guid is kept in the package, so SendUpdate addresses it by guid even if
        // player indices have shifted since.
        for (unsigned int i = 0; i < uCount; ++i)
            s_axUpdateData[i].Restart(s_bIsUsingLODUpdates ? Tolva_Network::GetPlayerGuid(i) : Tolva_Network::kuNoGuid);
        s_bCanAddMessages = true;
        return;
    }
    for (unsigned int i = 0; i < s_uNumClientsForThisUpdate; ++i)
    {
        Tolva_NetMsg_UpdateData& rxPackage = s_axUpdateData[i];
        // Entries already written belong to the old base time, so later ones need a time offset,
        // which AddMessageHeader writes before the next entry. An empty package has nothing tied
        // to its base time and simply takes the current time.
        if (rxPackage.uNumEntries)
            rxPackage.bTimeOffsetPending = true;
        else
            rxPackage.fBaseTime = Tolva_Timers::GetServerAbsoluteTime();
    }
}

void Tolva_NetMsg_System::SendUpdate()
{
    if (!s_bIsInitialised || !s_bCanAddMessages)
        return;
    // Closed before sending: from here on AddTolvaMessage refuses messages until the next
    // BeginUpdate.
    s_bCanAddMessages = false;
    if (!s_bIsUsingLODUpdates)
    {
        s_axUpdateData[0].Send(TOLVA_MSGTARGET_REMOTE_CLIENTS, Tolva_Network::kuNoGuid);
        return;
    }
    for (unsigned int i = 0; i < s_uNumClientsForThisUpdate; ++i)
    {
        unsigned int const uPlayer = s_axUpdateData[i].uPlayerGuid;
        // The player may have left since the packages were opened; a package without a machine to
        // go to is not sent.
        if (Tolva_Network::GetMachineForPlayer(uPlayer, false) > 0)
            s_axUpdateData[i].Send(TOLVA_MSGTARGET_PLAYER_CLIENT, uPlayer);
    }
}

Tolva_NetMsg* Tolva_NetMsg_System::RegisterUpdateMessage(Tolva_Message const* pxMessage)
{
    return pxMessage ? Tolva_NetMsg_System_Local::FindOrRegisterUpdateType(pxMessage->usMsgID, pxMessage->usEntityClassification)
                     : nullptr;
}

bool Tolva_NetMsg_System::AddTolvaMessage(Tolva_Message const* pxMessage)
{
    // False tells the caller that the message was not taken, as opposed to the consumed case
    // further down.
    if (!s_bIsInitialised || !s_bCanAddMessages || !pxMessage)
        return false;
    Tolva_NetMsg* pxType = RegisterUpdateMessage(pxMessage);
    if (!pxType)
        return false;
    // A message whose size differs from the type's record, or that has no payload, counts as
    // consumed: nothing is written, no instance is made and the answer is true.
    if (pxMessage->uDataSize != pxType->GetRecordSize() || !pxMessage->pData)
        return true;
    // Identifier code 0 marks a time offset in a package: such a message
    // cannot be an entry.
    if (pxMessage->usMsgID != kusMsgEntityClientUpdate && Tolva_NetMsg_System_Local::MsgIDCode(pxMessage->usMsgID) == 0)
        return false;

    // An entity's first message makes its master instance; later messages find it and are compared
    // with what it holds.
    Tolva_NetMsg_MasterInstance* pxMaster = pxType->FindMasterInstance(pxMessage->uEntityGuid);
    bool bKept = true;
    if (!pxMaster)
    {
        float const fHeartbeat = Tolva_Entity_System::GetUpdateHeartbeat(pxMessage->usMsgID, pxMessage->usEntityClassification);
        pxMaster = new (std::nothrow) Tolva_NetMsg_MasterInstance(pxMessage->uEntityGuid, *pxType, fHeartbeat, pxMessage->pData);
        if (!pxMaster || !pxMaster->IsValid())
        {
            // Covers both a failed allocation (deleting null does nothing) and an instance that
            // could not get its record.
            delete pxMaster;
            return false;
        }
        // Guid 999 is never kept: such a message is sent whole every time.
        bKept = pxType->AddToMasterInstanceList(pxMaster);
    }
    // The instance must hold the new record before SendDataUpdate runs.
    pxMaster->SetCurrentRecord(pxMessage->pData);
    // Set only for the length of the call, as the message belongs to the caller. Once it is null
    // again, AddMessageHeader writes nothing.
    s_pxTolvaMessageToAdd = pxMessage;
    bool const bTaken = pxMaster->SendDataUpdate(pxMessage);
    s_pxTolvaMessageToAdd = nullptr;
    // A refused instance is in no list, so it is still owned here and is freed once its data has
    // been written.
    if (!bKept)
        delete pxMaster;
    return bTaken;
}

void Tolva_NetMsg_System::StoreReferenceUpdateMessage(Tolva_Message const* pxMessage)
{
    // A null message yields a null type, so the test below stops before the message is read.
    Tolva_NetMsg* pxType = RegisterUpdateMessage(pxMessage);
    if (!pxType || pxMessage->uDataSize != pxType->GetRecordSize() || !pxMessage->pData)
        return;
    // At most one reference is made per entity: a repeated message overwrites the record in place.
    if (Tolva_NetMsg_ReferenceInstance* pxReference = pxType->FindReferenceInstance(pxMessage->uEntityGuid))
    {
        pxReference->SetRecord(pxMessage->pData);
        return;
    }
    Tolva_NetMsg_ReferenceInstance* pxReference =
        new (std::nothrow) Tolva_NetMsg_ReferenceInstance(pxMessage->uEntityGuid, *pxType, pxMessage->pData);
    // The list takes ownership only when it accepts the instance; on every failure it is still
    // owned here.
    if (!pxReference || !pxReference->IsValid() || !pxType->AddToReferenceInstanceList(pxReference))
        delete pxReference;
}

// The message supplies only classification and guid. The data comes from pRecord, and the instance
// is filed under identifier 168 whatever identifier the message has.
void Tolva_NetMsg_System::InitialiseFromClientUpdateData(Tolva_Message const* pxMessage, void const* pRecord)
{
    if (s_bIsInitialised && pxMessage)
        InitialiseFromData(pRecord, kusMsgEntityClientUpdate, pxMessage->usEntityClassification, pxMessage->uEntityGuid,
                           Tolva_Network::IsServer());
}

void Tolva_NetMsg_System::InitialiseFromData(void const* pRecord, unsigned short usMsgID, unsigned short usEntityClassification,
                                             unsigned int uGuid, bool bServer)
{
    Tolva_NetMsg* pxType = Tolva_NetMsg_System_Local::FindOrRegisterUpdateType(usMsgID, usEntityClassification);
    if (!pxType || !pRecord)
        return;
    if (bServer)
    {
        // An existing instance wins: its record may already be newer than this starting data, so a
        // repeated call changes nothing.
        if (pxType->FindMasterInstance(uGuid))
            return;
        float const fHeartbeat = Tolva_Entity_System::GetUpdateHeartbeat(usMsgID, usEntityClassification);
        Tolva_NetMsg_MasterInstance* pxMaster = new (std::nothrow) Tolva_NetMsg_MasterInstance(uGuid, *pxType, fHeartbeat, pRecord, true);
        if (!pxMaster || !pxMaster->IsValid() || !pxType->AddToMasterInstanceList(pxMaster))
            delete pxMaster;
        return;
    }
    if (pxType->FindSlaveInstance(uGuid))
        return;
    Tolva_NetMsg_SlaveInstance* pxSlave = new (std::nothrow) Tolva_NetMsg_SlaveInstance(uGuid, *pxType);
    if (pxSlave && pxSlave->IsValid())
        pxSlave->SetRecord(pRecord);
    // IsValid is asked again because an instance without a record must not enter the list.
    if (!pxSlave || !pxSlave->IsValid() || !pxType->AddToSlaveInstanceList(pxSlave))
        delete pxSlave;
}

// Writes nothing itself; it only moves the instance's due time to now. Without a type or a master
// instance for the guid the call has no effect, and it registers no type.
void Tolva_NetMsg_System::SendFullUpdate(unsigned short usMsgID, unsigned short usEntityClassification, unsigned int uGuid)
{
    if (!Tolva_Network::IsServer())
        return;
    if (Tolva_NetMsg* pxType = Tolva_NetMsg::FindNetMsgObject(usMsgID, usEntityClassification))
        if (Tolva_NetMsg_MasterInstance* pxMaster = pxType->FindMasterInstance(uGuid))
            pxMaster->MakeFullUpdateDue(Tolva_Timers::GetMilliSecondsSinceStart());
}

void Tolva_NetMsg_System::EntityDestroyed(unsigned int uGuid)
{
    Tolva_NetMsg::DestroyEntityInstances(uGuid);
}

// ---------------------------------------------------------------------------
// Writing one entry

void Tolva_NetMsg_System::BeginMessage(Tolva_Message const* pxMessage, Tolva_NetMsg_UpdateData** ppxPackages, unsigned int uCount)
{
    // Only prepares the entry. The header stays pending until a field or a direct AddMessageHeader
    // call needs it, so an entry without changes costs no bits.
    s_pxTolvaMessageToAdd = pxMessage;
    s_bHeaderWritten = false;
    // The pointer arrays have s_uMaxDistinctClientUpdates places; packages beyond that are left
    // out.
    if (uCount > s_uMaxDistinctClientUpdates)
        uCount = s_uMaxDistinctClientUpdates;
    for (unsigned int i = 0; i < uCount; ++i)
    {
        s_apxClientsForCurMessage[i] = ppxPackages[i];
        s_apxPackersForCurMessage[i] = &ppxPackages[i]->xPacker;
    }
    // The recipients object is overwritten in place, so references from GetRecipients stay valid
    // and see the new targets.
    s_uNumClientsForCurMessage = uCount;
    *s_pxRecipients = Tolva_NetMsg_Recipients(s_apxPackersForCurMessage, uCount);
}

void Tolva_NetMsg_System::AddMessageHeader()
{
    // Safe to repeat within one entry: after the first call the flag stops a second header.
    if (s_bHeaderWritten || !s_pxTolvaMessageToAdd)
        return;
    for (unsigned int i = 0; i < s_uNumClientsForCurMessage; ++i)
    {
        Tolva_NetMsg_UpdateData& rxPackage = *s_apxClientsForCurMessage[i];
        // The offset must precede the header, because a reader applies it to the entries that
        // follow it.
        if (rxPackage.bTimeOffsetPending)
            rxPackage.AddTimeOffset();
        rxPackage.AddMessageHeader(*s_pxTolvaMessageToAdd);
    }
    // With no target packages the flag stays false, and EndMessage then adds nothing.
    s_bHeaderWritten = s_uNumClientsForCurMessage != 0;
}

// The first field of an entry brings the header with it, so callers need not know whether they are
// first. The field's data must follow at once, as the reader takes it straight after the 6-bit
// code.
void Tolva_NetMsg_System::AddMessageDataFieldID(unsigned int uField)
{
    AddMessageHeader();
    AddBits(uField, Tolva_NetMsg::kuCodeBits);
}

// Does not write a pending header; call it only once the header is out, or the bits land in front
// of it.
void Tolva_NetMsg_System::AddBits(unsigned int uValue, unsigned int uBits)
{
    s_pxRecipients->AddBits(uValue, uBits);
}

// Without a header there is no entry to close. A list of changes with one field ends as its 6-bit
// code, its data, the 6-bit code 62 and the trailing bit; forms without a list of codes pass
// bEndList false and get only the trailing bit.
void Tolva_NetMsg_System::EndMessage(bool bEndList, bool bTrailing)
{
    if (!s_bHeaderWritten)
        return;
    if (bEndList)
        AddBits(Tolva_NetMsg::kuCodeEndList, Tolva_NetMsg::kuCodeBits);
    AddBits(bTrailing ? 1u : 0u, 1);
}

// Valid after a successful Initialise and until FreeAll.
Tolva_NetMsg_Recipients& Tolva_NetMsg_System::GetRecipients()
{
    return *s_pxRecipients;
}

// ---------------------------------------------------------------------------
// Client: packages

unsigned char* Tolva_NetMsg_System::GetScratchRecord(unsigned int uWhich, unsigned int uBytes)
{
    // Never empty, so the data is never null.
    std::vector<unsigned char>& rxBuffer = Tolva_NetMsg_System_Local::g_axScratch[uWhich < NUM_SCRATCH_RECORDS ? uWhich : 0];
    // The buffer only grows and is not cleared, so it can hold bytes of an earlier use. A larger
    // request for the same area may move it, so do not keep the pointer across one.
    if (rxBuffer.size() < uBytes + 1u)
        rxBuffer.resize(uBytes + 1u);
    return rxBuffer.data();
}

// An entry carries no length, so the only way past it is to decode it; the fields go to a scratch
// record that nobody reads. UnpackToInstance answers 0 for a body it cannot read.
bool Tolva_NetMsg_System::SkipMessageData(Tolva_NetMsg const& rxType, Tolva_BitUnpacker& rxUnpacker)
{
    using namespace Tolva_NetMsg_System_Local;
    bool bTrailing = false;
    return rxType.UnpackToInstance(GetScratchRecord(SCRATCH_SKIPPED, rxType.GetRecordSize()), bTrailing, rxUnpacker) != 0;
}

bool Tolva_NetMsg_System::ProcessSlaveUpdatePackage(unsigned char const* pucData, unsigned short usSize, float fTime)
{
    using namespace Tolva_NetMsg_System_Local;
    if (!pucData || !usSize)
    {
        Tolva_CommandConsole::Printf("Network: empty update package ignored");
        return false;
    }
    Tolva_BitUnpacker xFrom(pucData, usSize);
    // At most 255 entries, and time offsets count among them.
    unsigned int const uCount = xFrom.Unpack(8);
    float fEntryTime = fTime;
    for (unsigned int uEntry = 0; uEntry < uCount; ++uEntry)
    {
        EntryHeader xHeader;
        if (!ReadEntryHeader(xFrom, xHeader))
        {
            Tolva_CommandConsole::Printf("Network: update package of %u bytes ends inside entry %u of %u; rest ignored",
                                         unsigned(usSize), uEntry + 1, uCount);
            return false;
        }
        if (xHeader.bTimeOffset)
        {
            // Offsets count from the package's time and do not add up: offsets of 50 and then 120
            // give fTime + 0.05 and then fTime + 0.12. Each holds for the entries up to the next
            // offset.
            fEntryTime = fTime + float(xHeader.uMilliseconds) / 1000.0f;
            continue;
        }
        // The field layout is needed to find where the body ends, so an unknown type makes the
        // rest of the package unreadable and ends the walk.
        Tolva_NetMsg* pxType = FindOrRegisterUpdateType(xHeader.usMsgID, xHeader.usClass);
        if (!pxType)
        {
            Tolva_CommandConsole::Printf("Network: update package entry %u names replicated type %u/%u, which is unknown; rest ignored",
                                         uEntry + 1, unsigned(xHeader.usMsgID), unsigned(xHeader.usClass));
            return false;
        }
        bool bApplied = true;
        if (Tolva_NetMsg_SlaveInstance* pxSlave = pxType->FindSlaveInstance(xHeader.uGuid))
            bApplied = pxSlave->ProcessReceivedData(fEntryTime, xFrom, false);
        else
        {
            // Peeked, since the body's reader expects this code too. With fewer than 6 bits left
            // it becomes 0, which takes the skipping path.
            unsigned int const uCode = xFrom.GetBitsRemaining() >= Tolva_NetMsg::kuCodeBits ? xFrom.Peek(Tolva_NetMsg::kuCodeBits) : 0;
            // Only these three forms can build a record from nothing: a full one, or one based on
            // the reference. A plain list of changes needs a record to change, so it is skipped
            // and the entity waits for a full update while the following entries are still
            // applied.
            if (uCode == Tolva_NetMsg::kuCodeAgainstReference || uCode == Tolva_NetMsg::kuCodeSameAsReference
                || uCode == Tolva_NetMsg::kuCodeFull)
            {
                Tolva_NetMsg_SlaveInstance* pxNew = new (std::nothrow) Tolva_NetMsg_SlaveInstance(xHeader.uGuid, *pxType);
                if (!pxNew || !pxNew->IsValid())
                {
                    delete pxNew;
                    bApplied = false;
                }
                else
                {
                    // Listed before its record is handed over, so that an
                    // entity going away on it takes the instance along (after
                    // the hand-over the instance may be gone). Guid 999 is
                    // never kept.
                    bool const bListed = pxType->AddToSlaveInstanceList(pxNew);
                    bApplied = pxNew->ProcessReceivedData(fEntryTime, xFrom, true);
                    if (!bListed)
                        delete pxNew;
                    else if (!bApplied)
                        pxType->RemoveFromSlaveInstanceList(xHeader.uGuid);
                }
            }
            else
                bApplied = SkipMessageData(*pxType, xFrom);
        }
        // The end of the faulty body is unknown, so no later entry can be found.
        if (!bApplied)
        {
            Tolva_CommandConsole::Printf("Network: update package entry %u (%u/%u, guid %u) is damaged or cut short; rest ignored",
                                         uEntry + 1, unsigned(xHeader.usMsgID), unsigned(xHeader.usClass), xHeader.uGuid);
            return false;
        }
    }
    return true;
}

// The answer is the count stored in the package, even when the walk stops early or uCapacity is
// smaller; summaries that were not reached are left as the caller passed them.
unsigned int Tolva_NetMsg_System::GetMessageSummaries(unsigned char const* pucPackage, unsigned int uSize, unsigned int uCapacity,
                                                      Tolva_NetMsg_EntrySummary* pxSummaries)
{
    using namespace Tolva_NetMsg_System_Local;
    if (!pucPackage || !uSize)
        return 0;
    Tolva_BitUnpacker xFrom(pucPackage, uSize);
    unsigned int const uCount = xFrom.Unpack(8);
    for (unsigned int uEntry = 0; uEntry < uCount; ++uEntry)
    {
        Tolva_NetMsg_EntrySummary xSummary;
        xSummary.uBitPosition = xFrom.GetBitPosition();
        EntryHeader xHeader;
        if (!ReadEntryHeader(xFrom, xHeader))
            break;
        // Identifier 0 goes with bTimeOffset, so an offset is not listed as the default identifier
        // 168.
        xSummary.usMsgID = xHeader.bTimeOffset ? 0 : xHeader.usMsgID;
        xSummary.usEntityClassification = xHeader.usClass;
        xSummary.uGuid = xHeader.uGuid;
        xSummary.bTimeOffset = xHeader.bTimeOffset;
        if (!xHeader.bTimeOffset)
        {
            // Unlike ProcessSlaveUpdatePackage this registers nothing, so a look at a package does
            // not change the types; the walk ends at one not yet registered.
            Tolva_NetMsg const* pxType = Tolva_NetMsg::FindNetMsgObject(xHeader.usMsgID, xHeader.usClass);
            if (!pxType)
                break;
            // Looked at before UnpackToInstance consumes it, because the label depends on the
            // body's first code.
            unsigned int const uFirst = xFrom.Peek(Tolva_NetMsg::kuCodeBits);
            xSummary.bFull = uFirst == Tolva_NetMsg::kuCodeFull;
            xSummary.szLabel = xSummary.bFull ? "all"
                               : uFirst == Tolva_NetMsg::kuCodeAgainstReference || uFirst == Tolva_NetMsg::kuCodeSameAsReference ? "ref"
                                                                                                                              : "";
            bool bTrailing = false;
            xSummary.uCodes = pxType->UnpackToInstance(GetScratchRecord(SCRATCH_SKIPPED, pxType->GetRecordSize()), bTrailing, xFrom);
            if (!xSummary.uCodes)
                break;
        }
        // Header and body together, measured from the entry's first bit.
        xSummary.uBits = xFrom.GetBitPosition() - xSummary.uBitPosition;
        // Entries beyond the capacity are still decoded but not stored.
        if (uEntry < uCapacity && pxSummaries)
            pxSummaries[uEntry] = xSummary;
    }
    return uCount;
}

// ---------------------------------------------------------------------------
// Whole records

bool Tolva_NetMsg_System::PackMessageData(Tolva_Message const& rxMessage, unsigned int& ruPackedSize, void const*& rpPacked)
{
    // Cleared first, so every failure below leaves a size of 0 and a null pointer.
    ruPackedSize = 0;
    rpPacked = nullptr;
    if (!rxMessage.uDataSize)
        return true;
    Tolva_NetMsg const* pxType = Tolva_NetMsg::FindNetMsgObject(rxMessage.usMsgID, rxMessage.usEntityClassification);
    if (!pxType)
        pxType = Tolva_Network::RegisterNetMsg(rxMessage.usMsgID, rxMessage.usEntityClassification);
    if (!pxType || !s_pxTemporaryUpdateData || pxType->GetRecordSize() != rxMessage.uDataSize || !rxMessage.pData)
        return false;
    // The temporary package is separate from the update packages, so this can run while those are
    // open. Its packer is shared by all calls, which is why the result lasts only until the next
    // one.
    Tolva_BitPacker& rxPacker = s_pxTemporaryUpdateData->xPacker;
    rxPacker.Reset();
    Tolva_BitPacker* apxPacker[] = { &rxPacker };
    Tolva_NetMsg_Recipients xTo(apxPacker, 1);
    pxType->PackWholeMessage(rxMessage.pData, xTo);
    // An overflowed packer holds a cut record, so nothing is handed out.
    if (rxPacker.HasOverflowed())
        return false;
    rpPacked = rxPacker.GetResult(ruPackedSize);
    return true;
}

bool Tolva_NetMsg_System::UnpackMessageData(Tolva_Message& rxMessage, unsigned int uPackedSize, void const* pPacked)
{
    Tolva_NetMsg const* pxType = Tolva_NetMsg::FindNetMsgObject(rxMessage.usMsgID, rxMessage.usEntityClassification);
    // The caller must already have set the message's size and a payload buffer of that size. Null
    // packed data is accepted only with a size of 0. No type is registered here.
    if (!pxType || pxType->GetRecordSize() != rxMessage.uDataSize || !rxMessage.pData || (uPackedSize && !pPacked))
        return false;
    Tolva_BitUnpacker xUnpacker(pPacked, uPackedSize);
    return pxType->UnpackWholeMessage(rxMessage.pData, xUnpacker);
}

bool Tolva_NetMsg_System::SetPositionCompression(Tolva_NetMsg_CompressedPositionSettings const& xSettings)
{
    return Tolva_NetMsg_CompressedPositions::SetCompression(xSettings);
}

Tolva_NetMsg_CompressedPositionSettings const& Tolva_NetMsg_System::GetPositionCompression()
{
    return Tolva_NetMsg_CompressedPositions::GetCompression();
}

bool Tolva_NetMsg_System::CanCompressPosition(Tolva_Vector_3 const& xPosition)
{
    return Tolva_NetMsg_CompressedPositions::CanCompress(xPosition);
}

float Tolva_NetMsg_System::GetCompressedPosMaxX()
{
    return Tolva_NetMsg_CompressedPositions::s_fMaxX;
}

float Tolva_NetMsg_System::GetCompressedPosMaxY()
{
    return Tolva_NetMsg_CompressedPositions::s_fMaxY;
}

float Tolva_NetMsg_System::GetCompressedPosMaxZ()
{
    return Tolva_NetMsg_CompressedPositions::s_fMaxZ;
}

// Does not test the range; ask CanCompressPosition first. The order x, y, z and the bit counts
// must match UncompressPosition, and both sides need the same compression setting, as the widths
// come from it.
void Tolva_NetMsg_System::CompressPosition(Tolva_Vector_3 const& xPosition, Tolva_BitPacker& rxPacker)
{
    unsigned int uX = 0, uY = 0, uZ = 0;
    Tolva_NetMsg_CompressedPositions::FromVector(xPosition, uX, uY, uZ);
    rxPacker.Pack(uX, Tolva_NetMsg_CompressedPositions::GetBitsX());
    rxPacker.Pack(uY, Tolva_NetMsg_CompressedPositions::GetBitsY());
    rxPacker.Pack(uZ, Tolva_NetMsg_CompressedPositions::GetBitsZ());
}

void Tolva_NetMsg_System::UncompressPosition(Tolva_Vector_3& xPosition, Tolva_BitUnpacker& rxUnpacker)
{
    // Read in separate statements because C++ leaves the evaluation order of function arguments
    // open, and the stream must be read as x, y, z.
    unsigned int const uX = rxUnpacker.Unpack(Tolva_NetMsg_CompressedPositions::GetBitsX());
    unsigned int const uY = rxUnpacker.Unpack(Tolva_NetMsg_CompressedPositions::GetBitsY());
    unsigned int const uZ = rxUnpacker.Unpack(Tolva_NetMsg_CompressedPositions::GetBitsZ());
    Tolva_NetMsg_CompressedPositions::ToVector(xPosition, uX, uY, uZ);
}
