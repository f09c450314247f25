/*
 * Switches one sound emitter from the server and mirrors the switch on the client. A message
 * accepted by the server half goes through its hooks to the client half under the same number, and
 * the client half turns it into a call on the phonon. Neither half keeps a phonon pointer: the
 * identifier is looked up again at each use, so a phonon may come or go between calls. Both halves
 * stay in their static table from constructor to destructor. On the client the identifier has to
 * be stored before the phonon is moved or switched.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_SoundController.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_EntityFromRecord.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Sound/Tolva_Phonon.h"

#include <new>

Tolva_EntityHashTable<Tolva_ServerEntity_SoundController> Tolva_ServerEntity_SoundController::s_xList(32);
Tolva_EntityHashTable<Tolva_ClientEntity_SoundController> Tolva_ClientEntity_SoundController::s_xList(16);

namespace Tolva_ServerEntity_SoundController_Local
{
namespace
{
// The part of the record after the activatable record. False (a console
// line) when it is cut short or its version is negative.
bool ReadControllerFields(Tolva_Chunk_Stream& rxStream, unsigned int uGuid, unsigned int& ruPhonon, Tolva_Vector_3* pxPosition,
                          bool* pbHasPosition)
{
    // Everything is read into locals first. The server half passes m_uPhonon itself as the output,
    // so a record that fails halfway must not have touched it.
    Tolva_RecordReader xIn(rxStream);
    int iVersion = 0;
    unsigned int uPhonon = 0;
    if (!xIn.Read(iVersion) || iVersion < 0 || !xIn.Read(uPhonon))
    {
        Tolva_CommandConsole::Printf("Sound controller %u: record cut short or of version %d; refused", uGuid, iVersion);
        return false;
    }
    Tolva_Vector_3 xPosition;
    // A version 0 record ends after the identifier, and reading a position there would eat the
    // bytes that follow it. Versions above 1 are accepted and read with the version 1 layout.
    if (iVersion >= 1 && !xIn.Read(xPosition))
    {
        Tolva_CommandConsole::Printf("Sound controller %u: record cut short before its position", uGuid);
        return false;
    }
    ruPhonon = uPhonon;
    if (pxPosition && iVersion >= 1)
        *pxPosition = xPosition;
    // Lets the caller tell a version 0 record, which leaves *pxPosition as it was, from a stored
    // position.
    if (pbHasPosition)
        *pbHasPosition = iVersion >= 1;
    return true;
}

// True once this entity is destroyed or while all entities are being torn down. HandleMessage then
// reports the message as handled without acting on it, so nothing more is sent to the client half.
bool IsSwallowed(Tolva_Entity const& rxEntity)
{
    return rxEntity.IsDestroyed() || Tolva_Entity_System::IsCurrentlyDestroyingAllEntities();
}
} // namespace
} // namespace Tolva_ServerEntity_SoundController_Local

// ---------------------------------------------------------------------------
// Server half

Tolva_ServerEntity_SoundController::Tolva_ServerEntity_SoundController(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_Activatable(usClassID, uGuid)
{
    s_xList.AddEntity(this);
}

Tolva_ServerEntity_SoundController::Tolva_ServerEntity_SoundController(unsigned short usClassID, unsigned int uGuid,
                                                                       unsigned int uPhonon, bool bActive)
    : Tolva_ServerEntity_Activatable(usClassID, uGuid), m_uPhonon(uPhonon)
{
    // The whole status byte is set here: with bActive false it becomes 0, not just a byte without
    // the active bit.
    SetRecordedStatus(bActive ? kStatusActive : 0);
    // This class works on messages alone and has no Update of its own.
    SetNeverUpdates(true);
    s_xList.AddEntity(this);
}

Tolva_ServerEntity_SoundController::~Tolva_ServerEntity_SoundController() { s_xList.InternalErase(GetGuid(), this); }

// Gives null when memory runs out. The new controller holds kuNoPhonon until a record supplies the
// identifier.
Tolva_Entity_Server* Tolva_ServerEntity_SoundController::Create(unsigned int uGuid)
{
    return new (std::nothrow) Tolva_ServerEntity_SoundController(kusClassID, uGuid);
}

Tolva_Entity_Server* Tolva_ServerEntity_SoundController::CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_EntityFromRecord<Tolva_ServerEntity_SoundController>(rxStream, kusClassID, uGuid);
}

// Registers the client class as well, so one call covers both halves.
void Tolva_ServerEntity_SoundController::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
    Tolva_ClientEntity_SoundController::RegisterClass();
}

// A linear walk over the table, so with two controllers on one phonon the table's order decides.
// Controllers that have read no record hold kuNoPhonon, so a search for 999 can return one of
// those.
Tolva_ServerEntity_SoundController* Tolva_ServerEntity_SoundController::GetControllerFromPhonon(unsigned int uPhonon)
{
    for (Tolva_EntityHashTable_ConstIt<Tolva_ServerEntity_SoundController> xIt(s_xList, false); xIt.GetCurrent(); xIt.Next())
        if (xIt.GetCurrent()->m_uPhonon == uPhonon)
            return xIt.GetCurrent();
    return nullptr;
}

// The message has no payload: the client half acts on the identifier it already holds. If no
// message can be created the send is skipped, and the server's own state still changes.
void Tolva_ServerEntity_SoundController::SendToClient(unsigned short usMsgID) const
{
    if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, 0, 0, nullptr))
        Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

bool Tolva_ServerEntity_SoundController::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    if (Tolva_ServerEntity_SoundController_Local::IsSwallowed(*this))
        return true;
    switch (pxMessage->usMsgID)
    {
    // The client is told on every such message, even when the controller is already active,
    // because the current state is not compared first.
    case kusMsgActivate:
        OnActivation();
        SetEntityActive(true);
        return true;
    case kusMsgDeactivate:
        OnDeactivation();
        SetEntityActive(false);
        return true;
    // A trigger does not need an active controller: one that is off is switched on first and stays
    // on afterwards.
    case kusMsgTrigger:
        if (!IsEntityActive())
            SetEntityActive(true);
        OnTrigger();
        SetNeverUpdates(true);
        return true;
    default:
        return Tolva_ServerEntity_Activatable::HandleMessage(pxMessage);
    }
}

void Tolva_ServerEntity_SoundController::OnActivation() { SendToClient(kusMsgActivate); }

void Tolva_ServerEntity_SoundController::OnDeactivation() { SendToClient(kusMsgDeactivate); }

void Tolva_ServerEntity_SoundController::OnTrigger() { SendToClient(kusMsgTrigger); }

// The base class has to read first, since the controller's fields follow the activatable record in
// the stream. The two null arguments mean that a stored position is read past and dropped.
bool Tolva_ServerEntity_SoundController::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_ServerEntity_Activatable::ReadFromChunkStream(rxStream) ||
        !Tolva_ServerEntity_SoundController_Local::ReadControllerFields(rxStream, GetGuid(), m_uPhonon, nullptr, nullptr))
        return false;
    SetNeverUpdates(true);
    return true;
}

// The position is taken from the phonon at the time of saving, not from the controller. Without a
// phonon the origin is written, because a version 1 reader expects three floats in any case.
void Tolva_ServerEntity_SoundController::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerEntity_Activatable::WriteToChunkStream(rxStream);
    Tolva_Phonon const* const pxPhonon = Tolva_Phonon_System::s_xHandler.FindPhonon(m_uPhonon);
    rxStream << kiRecordVersion << m_uPhonon << (pxPhonon ? pxPhonon->m_xPosition : Tolva_Vector_3(0.0f, 0.0f, 0.0f));
}

// This data has no version number, so the order and types here must match
// ReadFromClientCreateStream exactly; change both together.
void Tolva_ServerEntity_SoundController::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    Tolva_Phonon const* const pxPhonon = Tolva_Phonon_System::s_xHandler.FindPhonon(m_uPhonon);
    rxStream << GetStatus() << GetTemplateInstanceStatus() << m_uPhonon
             << (pxPhonon ? pxPhonon->m_xPosition : Tolva_Vector_3(0.0f, 0.0f, 0.0f));
}

// ---------------------------------------------------------------------------
// Client half

Tolva_ClientEntity_SoundController::Tolva_ClientEntity_SoundController(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), Tolva_Entity_Client(usClassID, uGuid)
{
    s_xList.AddEntity(this);
}

Tolva_ClientEntity_SoundController::Tolva_ClientEntity_SoundController(unsigned int uGuid, unsigned int uPhonon, bool bActive)
    : Tolva_Entity(kusClassID, uGuid), Tolva_Entity_Client(kusClassID, uGuid), m_uPhonon(uPhonon)
{
    s_xList.AddEntity(this);
    // Needs m_uPhonon, which the initialiser list has already set.
    Activate(bActive);
}

Tolva_ClientEntity_SoundController::~Tolva_ClientEntity_SoundController() { s_xList.InternalErase(GetGuid(), this); }

// Null for a wrong message or when memory runs out. The result of reading the create data is not
// passed on: with data cut short the half is still returned, holding kuNoPhonon.
Tolva_Entity* Tolva_ClientEntity_SoundController::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload)
        return nullptr;
    Tolva_ClientEntity_SoundController* const pxClient =
        new (std::nothrow) Tolva_ClientEntity_SoundController(kusClassID, pxMessage->uEntityGuid);
    if (pxClient)
        pxClient->HandleMessage(pxMessage);
    return pxClient;
}

Tolva_Entity_Client* Tolva_ClientEntity_SoundController::CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_EntityFromRecord<Tolva_ClientEntity_SoundController>(rxStream, kusClassID, uGuid);
}

void Tolva_ClientEntity_SoundController::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Client(kusClassID, Tolva_ServerEntity_SoundController::kszClassName, nullptr,
                                                           &CreateFromCreateMessage, nullptr, false);
}

Tolva_Phonon* Tolva_ClientEntity_SoundController::FindPhonon() const
{
    return Tolva_Phonon_System::s_xHandler.FindPhonon(m_uPhonon);
}

void Tolva_ClientEntity_SoundController::ProcessActivationMessage()
{
    if (Tolva_Phonon* const pxPhonon = FindPhonon())
        pxPhonon->Activate();
}

void Tolva_ClientEntity_SoundController::ProcessDeactivationMessage()
{
    if (Tolva_Phonon* const pxPhonon = FindPhonon())
        pxPhonon->Deactivate();
}

void Tolva_ClientEntity_SoundController::ProcessTriggerMessage()
{
    if (Tolva_Phonon* const pxPhonon = FindPhonon())
        pxPhonon->Trigger();
}

// The phonon is a separate object that this half does not own, and the destructor only leaves the
// table. Without this step the sound would stay on after its controller is gone.
void Tolva_ClientEntity_SoundController::ProcessDestructMessage() { ProcessDeactivationMessage(); }

void Tolva_ClientEntity_SoundController::SetPosition(Tolva_Vector_3 const& xPosition)
{
    if (Tolva_Phonon* const pxPhonon = FindPhonon())
        pxPhonon->SetPosition(xPosition);
}

// False is an order too: it switches off a phonon that is playing rather than leaving it alone.
void Tolva_ClientEntity_SoundController::Activate(bool bActive)
{
    if (bActive)
        ProcessActivationMessage();
    else
        ProcessDeactivationMessage();
}

bool Tolva_ClientEntity_SoundController::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    switch (pxMessage->usMsgID)
    {
    case kusMsgActivate:
        ProcessActivationMessage();
        return true;
    case kusMsgDeactivate:
        ProcessDeactivationMessage();
        return true;
    case Tolva_ServerEntity_Activatable::kusMsgTrigger:
        ProcessTriggerMessage();
        return true;
    case kusMsgDestroy:
        // Comes before the base class takes the message, so that the half is still whole when it
        // looks its phonon up.
        ProcessDestructMessage();
        Tolva_Entity_Client::HandleMessage(pxMessage);
        return true;
    case Tolva_Entity_Server::kusMsgCreateWithPayload:
    {
        // A null pointer is paired with size 0, whatever size the message states, so the read ends
        // as cut short instead of following the pointer.
        Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(pxMessage->pData), pxMessage->pData ? pxMessage->uDataSize : 0u);
        ReadFromClientCreateStream(xStream);
        return true;
    }
    default:
        Tolva_Entity_Client::HandleMessage(pxMessage);
        return true;
    }
}

bool Tolva_ClientEntity_SoundController::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    Status ucOwn = 0;
    Status ucTemplate = 0;
    unsigned int uPhonon = 0;
    Tolva_Vector_3 xPosition;
    // All four fields must arrive before anything is stored, which keeps the old status and
    // identifier when the data is cut short.
    if (!xIn.Read(ucOwn) || !xIn.Read(ucTemplate) || !xIn.Read(uPhonon) || !xIn.Read(xPosition))
    {
        Tolva_CommandConsole::Printf("Sound controller %u: create data cut short", GetGuid());
        return false;
    }
    // The template's frozen bit and, unless the template is off, the own active bit.
    Status const ucStatus =
        static_cast<Status>((ucTemplate & kStatusFrozen) | ((ucTemplate & kStatusActive) ? ucOwn : (ucOwn & ~kStatusActive)));
    // A frozen bit in either byte survives into the result. Own active with a template that is off
    // gives a byte without the active bit.
    SetOwnStatusByte(ucStatus);
    SetFlag(kFlagStatusInitialised, false);
    // Stored before the next two calls, which both find the phonon through it.
    m_uPhonon = uPhonon;
    SetPosition(xPosition);
    // A comparison of the whole byte, not a bit test: active together with frozen is not equal to
    // kStatusActive, so a frozen controller leaves its phonon off.
    Activate(ucStatus == kStatusActive);
    return true;
}

bool Tolva_ClientEntity_SoundController::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Status ucStatus = kStatusActive;
    unsigned int uPhonon = 0;
    Tolva_Vector_3 xPosition(0.0f, 0.0f, 0.0f);
    bool bHasPosition = false;
    // Reads the same record as the server half, through the same two parsers in the same order.
    // Nothing is stored until both have succeeded.
    if (!Tolva_ServerEntity_Activatable::ParseChunkStream(rxStream, ucStatus, nullptr, nullptr) ||
        !Tolva_ServerEntity_SoundController_Local::ReadControllerFields(rxStream, GetGuid(), uPhonon, &xPosition, &bHasPosition))
        return false;
    SetOwnStatusByte(ucStatus);
    SetFlag(kFlagStatusInitialised, false);
    m_uPhonon = uPhonon;
    // A version 0 record leaves the phonon where it is instead of moving it to the origin.
    if (bHasPosition)
        SetPosition(xPosition);
    // Only the active bit counts here, unlike the whole-byte comparison used for create data.
    Activate((ucStatus & kStatusActive) != 0);
    return true;
}
