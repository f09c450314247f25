// Replicated update packages and the master, slave and reference instances
// of replicated records.
#include "Tolva/Independent/Network/Tolva_NetMsg_MasterInstance.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_ReferenceInstance.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_SlaveInstance.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_UpdateData.h"

#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_MessagePacking.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_Recipients.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>
#include <new>
#include <vector>

namespace Tolva_NetMsg_Instances_Local
{
namespace
{
constexpr unsigned int kuGuidBase = 1000;
constexpr unsigned int kuShortGuidCount = 32;
constexpr unsigned int kuShortGuidBits = 5;
// The most an entry header takes: identifier (1 + 10), classification
// (1 + 8), long guid (1 + 26).
constexpr unsigned int kuMaxEntryHeaderBits = 47;
constexpr unsigned int kuStaggerBatchBytes = 199;
constexpr unsigned int kuStaggerStepMs = 100;
constexpr unsigned int kuMaxStaggerMs = 2000;

unsigned char* CopyOf(void const* pRecord, unsigned int uBytes)
{
    unsigned char* pucCopy = new (std::nothrow) unsigned char[uBytes ? uBytes : 1]();
    if (pucCopy && pRecord && uBytes)
        std::memcpy(pucCopy, pRecord, uBytes);
    return pucCopy;
}

// Whether uTime is not after uNow on the wrapping millisecond clock.
bool IsDue(unsigned int uTime, unsigned int uNow)
{
    return static_cast<int>(uNow - uTime) >= 0;
}

// Whether a package can take one more entry of the type: the entry count
// (with a pending time offset) stays within its byte, and the most the entry
// can take (time offset, header, every field with its code, the list codes
// and the trailing bit) fits the package.
bool HasRoom(Tolva_NetMsg_UpdateData const& rxPackage, Tolva_NetMsg const& rxType)
{
    unsigned int const uEntries = rxPackage.uNumEntries + 1u + (rxPackage.bTimeOffsetPending ? 1u : 0u);
    if (uEntries > Tolva_NetMsg_UpdateData::kuMaxEntries)
        return false;
    unsigned int const uBits = rxPackage.xPacker.GetBitPosition() + Tolva_NetMsg_UpdateData::kuTimeOffsetBits + kuMaxEntryHeaderBits
                               + (rxType.GetNumFields() + 2u) * Tolva_NetMsg::kuCodeBits + 1u + rxType.GetSendSize() * 8u;
    return uBits <= Tolva_NetMsg_UpdateData::kuPackageBytes * 8u;
}

// Hands a record to the client entity of the guid as an ordinary message.
// The message lives only for the call (receivers get it const and copy what
// they keep), so it is built here rather than taken from the message pool.
void Deliver(Tolva_NetMsg const& rxType, unsigned int uGuid, unsigned char const* pucRecord, float fTime)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = rxType.GetMsgID();
    xMessage.usEntityClassification = rxType.GetEntityClassification();
    xMessage.uDataSize = rxType.GetRecordSize();
    xMessage.pData = rxType.GetRecordSize() ? const_cast<unsigned char*>(pucRecord) : nullptr;
    xMessage.uTargetGuid = TOLVA_MSGTARGET_CLIENT_ENTITY;
    xMessage.uEntityGuid = uGuid;
    xMessage.fTime = fTime;
    Tolva_Entity_System::DeliverMessageToClientEntity(&xMessage);
}
} // namespace
} // namespace Tolva_NetMsg_Instances_Local

// ---------------------------------------------------------------------------
// Packages

void Tolva_NetMsg_UpdateData::Restart(unsigned int uPlayer)
{
    uNumEntries = 0;
    uNumTimeOffsets = 0;
    bTimeOffsetPending = false;
    xPacker.Reset();
    xPacker.SkipBytes(1);
    fBaseTime = Tolva_Timers::GetServerAbsoluteTime();
    float fHealth = 0.0f;
    bool bUsesLOD = false;
    bHasViewer = uPlayer != Tolva_Network::kuNoGuid
                 && Tolva_Entity_System::GetServerPhysicalObject(uPlayer, xViewerPosition, fHealth, bUsesLOD) && fHealth > 0.0f;
    uPlayerGuid = uPlayer;
}

void Tolva_NetMsg_UpdateData::AddTimeOffset()
{
    bTimeOffsetPending = false;
    float const fElapsed = Tolva_Timers::GetServerAbsoluteTime() - fBaseTime;
    if (!(fElapsed > 0.0f) || uNumEntries >= kuMaxEntries
        || xPacker.GetBitPosition() + kuTimeOffsetBits > kuPackageBytes * 8u)
        return;
    float const fMilliseconds = fElapsed * 1000.0f;
    unsigned int const uMilliseconds = fMilliseconds >= float(kuMaxTimeOffsetMs) ? kuMaxTimeOffsetMs : static_cast<unsigned int>(fMilliseconds);
    xPacker.Pack(1, 1);
    xPacker.Pack(0, Tolva_MessagePacking::GetBitsRequiredForMsgID());
    xPacker.Pack(uMilliseconds, 10);
    ++uNumEntries;
    ++uNumTimeOffsets;
}

void Tolva_NetMsg_UpdateData::AddMessageHeader(Tolva_Message const& rxMessage)
{
    using namespace Tolva_NetMsg_Instances_Local;
    if (rxMessage.usMsgID == Tolva_NetMsg_System::kusMsgEntityClientUpdate)
        xPacker.Pack(0, 1);
    else
    {
        xPacker.Pack(1, 1);
        Tolva_MessagePacking::PackMsgID(xPacker, rxMessage.usMsgID);
    }
    if (rxMessage.usEntityClassification == Tolva_NetMsg_System::s_usEntityClassificationPlayer)
        xPacker.Pack(0, 1);
    else
    {
        xPacker.Pack(1, 1);
        Tolva_MessagePacking::PackEntityClassification(xPacker, rxMessage.usEntityClassification);
    }
    unsigned int const uGuid = rxMessage.uEntityGuid;
    if (uGuid >= kuGuidBase && uGuid - kuGuidBase < kuShortGuidCount)
    {
        xPacker.Pack(0, 1);
        xPacker.Pack(uGuid - kuGuidBase, kuShortGuidBits);
    }
    else
    {
        xPacker.Pack(1, 1);
        Tolva_MessagePacking::PackGuid(xPacker, uGuid);
    }
    ++uNumEntries;
}

void Tolva_NetMsg_UpdateData::Send(unsigned int uTarget, unsigned int uGuid)
{
    if (!uNumEntries)
        return;
    xPacker.SetByte(0, static_cast<unsigned char>(uNumEntries));
    unsigned int uBytes = 0;
    unsigned char const* pucBytes = xPacker.GetResult(uBytes);
    Tolva_Message* pxMessage = Tolva_Network::CreateMessage(Tolva_Network::kusMsgUpdatePackage, uBytes, 0, pucBytes);
    if (!pxMessage)
        return;
    pxMessage->uTargetGuid = uTarget;
    pxMessage->uEntityGuid = uGuid;
    pxMessage->fTime = fBaseTime;
    Tolva_Network::Send(pxMessage, true, false);
}

// ---------------------------------------------------------------------------
// Master instances

Tolva_NetMsg_MasterInstance::Tolva_NetMsg_MasterInstance(unsigned int uGuid, Tolva_NetMsg const& rxType, float fHeartbeatSeconds,
                                                         void const* pRecord, bool bDelayed)
    : m_uGuid(uGuid), m_rxType(rxType)
{
    using namespace Tolva_NetMsg_Instances_Local;
    m_pucCurrent = CopyOf(pRecord, rxType.GetRecordSize());
    m_pucLastSent = CopyOf(pRecord, rxType.GetRecordSize());
    m_pucResends = CopyOf(nullptr, rxType.GetNumFields());
    unsigned int const uPackages = Tolva_NetMsg_System::s_uMaxDistinctClientUpdates;
    m_uNumSkips = uPackages ? uPackages : 1u;
    m_pucSkips = CopyOf(nullptr, m_uNumSkips);
    float const fMilliseconds = fHeartbeatSeconds * 1000.0f;
    m_uHeartbeatInterval = fMilliseconds > 0.0f && fMilliseconds < 4.0e9f ? static_cast<unsigned int>(fMilliseconds) : 0u;

    // Stagger first full updates: every ~200 bytes of new instances, the
    // next ones are due 100 ms earlier (wrapping after 2 s), so that their
    // heartbeats do not all fall in the same update.
    g_uFullUpdateBatchSize += rxType.GetSendSize() + kuHeaderSize;
    if (g_uFullUpdateBatchSize > kuStaggerBatchBytes)
    {
        g_uFullUpdateBatchSize = 0;
        g_uInitialHeartbeatTimerValue += kuStaggerStepMs;
        if (g_uInitialHeartbeatTimerValue > kuMaxStaggerMs)
            g_uInitialHeartbeatTimerValue = 0;
    }
    unsigned int const uNow = Tolva_Timers::GetMilliSecondsSinceStart();
    m_uNextFullUpdateTime = g_uInitialHeartbeatTimerValue > uNow ? uNow : uNow - g_uInitialHeartbeatTimerValue;
    if (bDelayed)
        m_uNextFullUpdateTime += m_uHeartbeatInterval;
}

Tolva_NetMsg_MasterInstance::~Tolva_NetMsg_MasterInstance()
{
    delete[] m_pucCurrent;
    delete[] m_pucLastSent;
    delete[] m_pucResends;
    delete[] m_pucSkips;
}

void Tolva_NetMsg_MasterInstance::SetCurrentRecord(void const* pRecord)
{
    if (pRecord && m_pucCurrent && m_rxType.GetRecordSize())
        std::memcpy(m_pucCurrent, pRecord, m_rxType.GetRecordSize());
}

bool Tolva_NetMsg_MasterInstance::SendDataUpdate(Tolva_Message const* pxMessage)
{
    using namespace Tolva_NetMsg_Instances_Local;
    using System = Tolva_NetMsg_System;
    unsigned int const uNow = Tolva_Timers::GetMilliSecondsSinceStart();
    bool const bFull = IsDue(m_uNextFullUpdateTime, uNow);

    // The packages this entry goes to (indices into the update records).
    unsigned int const uInUse = System::s_uNumClientsForThisUpdate;
    unsigned int auChosen[64];
    std::vector<unsigned int> xMore;
    unsigned int* puChosen = uInUse <= 64 ? auChosen : (xMore.resize(uInUse), xMore.data());
    unsigned int uChosen = ChooseRecipients(pxMessage, bFull, puChosen);
    if (!MakeRoom(puChosen, uChosen))
        return false;

    Tolva_NetMsg_UpdateData* apxPackages[64];
    std::vector<Tolva_NetMsg_UpdateData*> xMorePackages;
    Tolva_NetMsg_UpdateData** ppxPackages = uChosen <= 64 ? apxPackages : (xMorePackages.resize(uChosen), xMorePackages.data());
    for (unsigned int i = 0; i < uChosen; ++i)
        ppxPackages[i] = &System::s_axUpdateData[puChosen[i]];
    System::BeginMessage(pxMessage, ppxPackages, uChosen);
    if (bFull)
        WriteFullEntry(uNow);
    else
        WriteDeltaEntry();
    m_bSentLastTime = System::s_bHeaderWritten;
    return true;
}

unsigned int Tolva_NetMsg_MasterInstance::ChooseRecipients(Tolva_Message const* pxMessage, bool bFull, unsigned int* puChosen)
{
    using System = Tolva_NetMsg_System;
    unsigned int const uInUse = System::s_uNumClientsForThisUpdate;
    unsigned int uChosen = 0;
    if (!System::s_bIsUsingLODUpdates)
    {
        if (uInUse)
            puChosen[uChosen++] = 0;
        return uChosen;
    }
    Tolva_Vector_3 xPosition;
    float fHealth = 0.0f;
    bool bUsesLOD = true;
    bool const bPhysical = Tolva_Entity_System::GetServerPhysicalObject(m_uGuid, xPosition, fHealth, bUsesLOD);
    for (unsigned int i = 0; i < uInUse; ++i)
    {
        Tolva_NetMsg_UpdateData const& rxPackage = System::s_axUpdateData[i];
        if (Tolva_Network::GetMachineForPlayer(rxPackage.uPlayerGuid, false) <= 0)
            continue;
        bool const bAgreed =
            !System::s_pfnProjectShouldSendClientMessage || System::s_pfnProjectShouldSendClientMessage(rxPackage.uPlayerGuid, pxMessage);
        // (An instance made before the packages were sized keeps no
        // counter for later ones: those get every update.)
        if (bFull || !rxPackage.bHasViewer || !bPhysical || i >= m_uNumSkips)
        {
            if (bAgreed)
                puChosen[uChosen++] = i;
            continue;
        }
        unsigned int uLevel = 0;
        if (bUsesLOD)
        {
            Tolva_Vector_3 const xOffset = xPosition - rxPackage.xViewerPosition;
            float const fDistanceSq = xOffset.x * xOffset.x + xOffset.y * xOffset.y + xOffset.z * xOffset.z;
            uLevel = System::kuNumLodThresholds;
            for (unsigned int t = 0; t < System::kuNumLodThresholds; ++t)
                if (fDistanceSq < System::s_afNetMsgLodThresholds[t])
                {
                    uLevel = t;
                    break;
                }
        }
        unsigned int const uSkipped = m_pucSkips[i];
        if (bAgreed && uSkipped >= uLevel)
            puChosen[uChosen++] = i;
        m_pucSkips[i] = static_cast<unsigned char>(uSkipped >= uLevel ? 0u : uSkipped + 1u);
    }
    return uChosen;
}

bool Tolva_NetMsg_MasterInstance::MakeRoom(unsigned int* puChosen, unsigned int& ruChosen) const
{
    using namespace Tolva_NetMsg_Instances_Local;
    using System = Tolva_NetMsg_System;
    auto fnAllHaveRoom = [&]() {
        for (unsigned int i = 0; i < ruChosen; ++i)
            if (!HasRoom(System::s_axUpdateData[puChosen[i]], m_rxType))
                return false;
        return true;
    };
    if (fnAllHaveRoom())
        return true;
    // Sending the packages empties them; packages no longer in use drop out.
    System::SendUpdate();
    System::BeginUpdate();
    unsigned int uKept = 0;
    for (unsigned int i = 0; i < ruChosen; ++i)
        if (puChosen[i] < System::s_uNumClientsForThisUpdate)
            puChosen[uKept++] = puChosen[i];
    ruChosen = uKept;
    return fnAllHaveRoom();
}

void Tolva_NetMsg_MasterInstance::WriteDeltaEntry()
{
    for (unsigned int i = 0; i < m_rxType.GetNumFields(); ++i)
        DoFieldUpdate(i, false, nullptr);
    Tolva_NetMsg_System::EndMessage(true, !m_bSentLastTime);
}

void Tolva_NetMsg_MasterInstance::WriteFullEntry(unsigned int uNow)
{
    using System = Tolva_NetMsg_System;
    unsigned int const uNumFields = m_rxType.GetNumFields();
    Tolva_NetMsg_ReferenceInstance const* pxReference = m_rxType.FindReferenceInstance(m_uGuid);
    bool bEndList = false;
    System::AddMessageHeader();
    if (!pxReference)
    {
        System::AddBits(Tolva_NetMsg::kuCodeFull, Tolva_NetMsg::kuCodeBits);
        for (unsigned int i = 0; i < uNumFields; ++i)
            DoFieldUpdate(i, true, nullptr);
    }
    else if (std::memcmp(pxReference->GetRecord(), m_pucCurrent, m_rxType.GetRecordSize()) != 0)
    {
        System::AddBits(Tolva_NetMsg::kuCodeAgainstReference, Tolva_NetMsg::kuCodeBits);
        for (unsigned int i = 0; i < uNumFields; ++i)
            DoFieldUpdate(i, false, pxReference->GetRecord());
        bEndList = true;
    }
    else
    {
        System::AddBits(Tolva_NetMsg::kuCodeSameAsReference, Tolva_NetMsg::kuCodeBits);
        // The client takes its reference record, which is the current one.
        for (unsigned int i = 0; i < uNumFields; ++i)
            NoteFieldSent(i, m_pucCurrent + m_rxType.GetField(i).usOffset);
        std::memcpy(m_pucLastSent, m_pucCurrent, m_rxType.GetRecordSize());
    }
    if (m_uHeartbeatInterval)
        m_uNextFullUpdateTime += ((uNow - m_uNextFullUpdateTime) / m_uHeartbeatInterval + 1u) * m_uHeartbeatInterval;
    System::EndMessage(bEndList, !m_bSentLastTime);
}

void Tolva_NetMsg_MasterInstance::DoFieldUpdate(unsigned int uField, bool bFull, unsigned char const* pBaseline)
{
    using System = Tolva_NetMsg_System;
    if (uField >= m_rxType.GetNumFields())
        return;
    Tolva_NetMsg_Field const& rxField = m_rxType.GetField(uField);
    if (rxField.ucThresholdType == TOLVA_NETMSG_THRESHOLD_NEVER)
        return;
    unsigned char const* pucNow = m_pucCurrent + rxField.usOffset;
    bool bWrite = false;
    unsigned char* const pucLastSent = m_pucLastSent + rxField.usOffset;
    if (pBaseline)
    {
        // The baseline itself stays as it is; the client ends up with the
        // field as written or, when it is not, with the baseline's value.
        unsigned char* pucBaseline = const_cast<unsigned char*>(pBaseline) + rxField.usOffset;
        bWrite = rxField.HasChanged(pucNow, pucBaseline, false);
        NoteFieldSent(uField, bWrite ? pucNow : pucBaseline);
    }
    else if (!bFull)
    {
        if (rxField.ucThresholdType == TOLVA_NETMSG_THRESHOLD_FULL_ONLY)
            return;
        if (rxField.HasChanged(pucNow, pucLastSent, true))
        {
            m_pucResends[uField] = kucResends;
            bWrite = true;
        }
        else if (m_pucResends[uField])
        {
            --m_pucResends[uField];
            bWrite = true;
        }
    }
    else
    {
        System::AddMessageHeader();
        WriteFieldData(rxField, pucNow);
        NoteFieldSent(uField, pucNow);
        return;
    }
    if (!bWrite)
        return;
    System::AddMessageHeader();
    if (System::s_uNumClientsForCurMessage == 1)
        System::s_apxPackersForCurMessage[0]->Pack(uField, Tolva_NetMsg::kuCodeBits);
    else
        System::AddBits(uField, Tolva_NetMsg::kuCodeBits);
    WriteFieldData(rxField, pucNow);
}

void Tolva_NetMsg_MasterInstance::NoteFieldSent(unsigned int uField, unsigned char const* pucHeld)
{
    // A full entry is lost as easily as a delta: a field it changes goes out
    // in the next three deltas as well, as a change sent in a delta does.
    Tolva_NetMsg_Field const& rxField = m_rxType.GetField(uField);
    unsigned char* const pucLastSent = m_pucLastSent + rxField.usOffset;
    // (Fields that deltas never carry have no resends.)
    bool const bInDeltas =
        rxField.ucThresholdType != TOLVA_NETMSG_THRESHOLD_FULL_ONLY && rxField.ucThresholdType != TOLVA_NETMSG_THRESHOLD_NEVER;
    if (bInDeltas && rxField.HasChanged(pucHeld, pucLastSent, false))
        m_pucResends[uField] = kucResends;
    else if (bInDeltas && m_pucResends[uField])
        --m_pucResends[uField];
    // What the client now holds: later changes are measured from it.
    rxField.CopyValue(pucLastSent, pucHeld);
}

void Tolva_NetMsg_MasterInstance::WriteFieldData(Tolva_NetMsg_Field const& rxField, unsigned char const* pucField)
{
    // Most entries go to one package: straight to its packer.
    using System = Tolva_NetMsg_System;
    if (System::s_uNumClientsForCurMessage == 1)
        rxField.AddDataToMessage(pucField, *System::s_apxPackersForCurMessage[0]);
    else
        rxField.AddDataToMessage(pucField, System::GetRecipients());
}

// ---------------------------------------------------------------------------
// Slave instances

Tolva_NetMsg_SlaveInstance::Tolva_NetMsg_SlaveInstance(unsigned int uGuid, Tolva_NetMsg const& rxType)
    : m_uGuid(uGuid), m_rxType(rxType), m_pucRecord(Tolva_NetMsg_Instances_Local::CopyOf(nullptr, rxType.GetRecordSize()))
{
}

Tolva_NetMsg_SlaveInstance::~Tolva_NetMsg_SlaveInstance()
{
    delete[] m_pucRecord;
}

void Tolva_NetMsg_SlaveInstance::SetRecord(void const* pRecord)
{
    if (pRecord && m_pucRecord && m_rxType.GetRecordSize())
        std::memcpy(m_pucRecord, pRecord, m_rxType.GetRecordSize());
}

bool Tolva_NetMsg_SlaveInstance::ProcessReceivedData(float fTime, Tolva_BitUnpacker& rxUnpacker, bool bNew)
{
    using namespace Tolva_NetMsg_Instances_Local;
    unsigned int const uBytes = m_rxType.GetRecordSize();
    unsigned char* pucWork = Tolva_NetMsg_System::GetScratchRecord(Tolva_NetMsg_System::SCRATCH_WORK, uBytes);
    unsigned int const uFirst = rxUnpacker.GetBitsRemaining() >= Tolva_NetMsg::kuCodeBits ? rxUnpacker.Peek(Tolva_NetMsg::kuCodeBits) : 0;
    Tolva_NetMsg_ReferenceInstance const* pxReference =
        uFirst == Tolva_NetMsg::kuCodeAgainstReference || uFirst == Tolva_NetMsg::kuCodeSameAsReference
            ? m_rxType.FindReferenceInstance(m_uGuid)
            : nullptr;
    std::memcpy(pucWork, pxReference ? pxReference->GetRecord() : m_pucRecord, uBytes);
    bool bTrailing = false;
    if (!m_rxType.UnpackToInstance(pucWork, bTrailing, rxUnpacker))
        return false;
    // The record as it was is handed over too after a pause of the sender.
    bool const bPrevious = bTrailing && !bNew;
    unsigned char* pucPrevious = nullptr;
    if (bPrevious)
    {
        pucPrevious = Tolva_NetMsg_System::GetScratchRecord(Tolva_NetMsg_System::SCRATCH_PREVIOUS, uBytes);
        std::memcpy(pucPrevious, m_pucRecord, uBytes);
    }
    std::memcpy(m_pucRecord, pucWork, uBytes);
    // Delivery may destroy this instance (the entity going away): nothing
    // of it is used after the first hand-over.
    Tolva_NetMsg const& rxType = m_rxType;
    unsigned int const uGuid = m_uGuid;
    if (bPrevious)
        Deliver(rxType, uGuid, pucPrevious, fTime - Tolva_NetMsg_System::kfPreviousRecordTimeOffset);
    Deliver(rxType, uGuid, pucWork, fTime);
    return true;
}

void Tolva_NetMsg_SlaveInstance::SendMessage(unsigned char const* pRecord, float fTime) const
{
    Tolva_NetMsg_Instances_Local::Deliver(m_rxType, m_uGuid, pRecord, fTime);
}

// ---------------------------------------------------------------------------
// Reference instances

Tolva_NetMsg_ReferenceInstance::Tolva_NetMsg_ReferenceInstance(unsigned int uGuid, Tolva_NetMsg const& rxType, void const* pRecord)
    : m_uGuid(uGuid), m_usRecordSize(rxType.GetRecordSize()),
      m_pucRecord(Tolva_NetMsg_Instances_Local::CopyOf(pRecord, rxType.GetRecordSize()))
{
}

Tolva_NetMsg_ReferenceInstance::~Tolva_NetMsg_ReferenceInstance()
{
    delete[] m_pucRecord;
}

void Tolva_NetMsg_ReferenceInstance::SetRecord(void const* pRecord)
{
    if (pRecord && m_pucRecord && m_usRecordSize)
        std::memcpy(m_pucRecord, pRecord, m_usRecordSize);
}
