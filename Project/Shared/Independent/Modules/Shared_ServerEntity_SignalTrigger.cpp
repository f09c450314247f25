/*
 * Ties a trigger to a named signal in two steps: the signal's callback only sets m_bSignalled, and
 * ShouldTrigger then answers true until OnTrigger sets m_bTriggered and uses the signal up. A
 * server trigger takes its name from its record and attaches in Listen, unless it is marked client
 * side. In that case the create data carries the flags and the hash to the client half, which
 * attaches itself in HandleMessage. In both halves m_bListening records whether an attachment
 * exists, and it decides whether there is one to detach.
 */
#include "Project/Shared/Independent/Modules/Shared_ServerEntity_SignalTrigger.h"

#include "Project/Shared/Independent/Modules/Shared_Modules.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <new>

Tolva_EntityHashTable<Shared_ServerEntity_SignalTrigger> Shared_ServerEntity_SignalTrigger::s_xList(128);

Shared_ServerEntity_SignalTrigger::Shared_ServerEntity_SignalTrigger(unsigned int uGuid)
    : Tolva_ServerEntity_Trigger(kusClassID, uGuid)
{
    s_xList.AddEntity(this);
}

Shared_ServerEntity_SignalTrigger::~Shared_ServerEntity_SignalTrigger()
{
    // The attached callback holds a raw pointer to this object, so a signal sent after destruction
    // would write through it if the listener were still there.
    StopListening();
    s_xList.InternalErase(GetGuid(), this);
}

Tolva_Entity_Server* Shared_ServerEntity_SignalTrigger::Create(unsigned int uGuid)
{
    return new (std::nothrow) Shared_ServerEntity_SignalTrigger(uGuid);
}

bool Shared_ServerEntity_SignalTrigger::RegisterClass()
{
    // A refused server class returns before the client factory is added.
    if (!Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr))
        return false;
    Tolva_EntityClass_Registry::RegisterEntityClass_Client(kusClassID, kszClassName, nullptr,
                                                           &Shared_ClientEntity_SignalTrigger::CreateFromCreateMessage, nullptr, false);
    return true;
}

bool Shared_ServerEntity_SignalTrigger::IsBaseOrDerivativeOf(unsigned short usClassID) const
{
    return usClassID == kusClassID || Tolva_ServerEntity_Trigger::IsBaseOrDerivativeOf(usClassID);
}

void Shared_ServerEntity_SignalTrigger::OnSignal(unsigned int, Shared_ServerEntity_SignalTrigger* pxTrigger)
{
    // Only notes the signal, so no trigger logic runs inside the send; three sends before the next
    // check leave the same single flag.
    pxTrigger->m_bSignalled = true;
}

void Shared_ServerEntity_SignalTrigger::Listen()
{
    // PostLoadInitialise and MakeCreateMessage both lead here, so a second call must do nothing
    // once attached. After a refused attach m_bListening stays false, and the next call tries
    // again.
    if (m_bClientSide || m_bListening)
        return;
    Tolva_Callback_UserData<void, Shared_ServerEntity_SignalTrigger*, unsigned int> const xCallback(&OnSignal, this);
    // Refused when something else already listens under this guid.
    m_bListening = Shared_Modules::AttachToSignal(m_uSignalHash, GetGuid(), xCallback) != 0;
    // StopListening detaches by this copy, so the detach matches the attach whatever m_uSignalHash
    // holds by then.
    m_uListeningHash = m_uSignalHash;
}

void Shared_ServerEntity_SignalTrigger::StopListening()
{
    if (!m_bListening)
        return;
    Shared_Modules::DetachFromSignal(m_uListeningHash, GetGuid());
    m_bListening = false;
}

void Shared_ServerEntity_SignalTrigger::SetSignalName(char const* szName)
{
    // Saved first because StopListening clears m_bListening. A trigger that was not listening just
    // takes the new name and hash, and attaches at a later Listen.
    bool const bWasListening = m_bListening;
    StopListening();
    m_xSignalName.AssignFrom(szName);
    m_uSignalHash = Tolva_GetHashID(m_xSignalName.c_str());
    if (bWasListening)
        Listen();
}

void Shared_ServerEntity_SignalTrigger::PostLoadInitialise()
{
    Tolva_ServerEntity_Trigger::PostLoadInitialise();
    // Listen relies on m_bClientSide and the signal hash, so both must be set before this point.
    Listen();
}

void Shared_ServerEntity_SignalTrigger::MakeCreateMessage(unsigned int uMachine, bool bFlagged)
{
    // Only a trigger with a client half needs the create message; for the others this call is
    // another chance to attach, should PostLoadInitialise not have done so.
    if (m_bClientSide)
        Tolva_ServerEntity_Trigger::MakeCreateMessage(uMachine, bFlagged);
    else
        Listen();
}

void Shared_ServerEntity_SignalTrigger::OnTrigger()
{
    // Both flags change before the base runs, so whatever it sets off already sees the trigger as
    // fired. A signal that arrives later sets m_bSignalled again but cannot fire while
    // m_bTriggered holds.
    m_bTriggered = true;
    m_bSignalled = false;
    Tolva_ServerEntity_Trigger::OnTrigger();
}

void Shared_ServerEntity_SignalTrigger::OnUnTrigger()
{
    // A signal received while triggered is still held in m_bSignalled, so ShouldTrigger is true
    // again at once; otherwise the next send is needed.
    m_bTriggered = false;
    Tolva_ServerEntity_Trigger::OnUnTrigger();
}

bool Shared_ServerEntity_SignalTrigger::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_ServerEntity_Trigger::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Signal trigger record: cut short before its version\n");
        return false;
    }
    if (uVersion != kuRecordVersion)
        return true;
    // Read into locals, so a short record leaves this class's members as they were instead of half
    // loaded.
    bool bTriggered = false;
    bool bClientSide = false;
    bool bSignalled = false;
    Tolva_String xName;
    if (!xIn.ReadBool(bTriggered) || !xIn.ReadBool(bClientSide) || !xIn.ReadBool(bSignalled) || !xIn.ReadString(xName))
    {
        Tolva_CommandConsole::Printf("Signal trigger record (version %u): cut short\n", uVersion);
        return false;
    }
    m_bTriggered = bTriggered;
    m_bClientSide = bClientSide;
    m_bSignalled = bSignalled;
    // The record stores no hash; SetSignalName rebuilds it from the name. m_bClientSide must be
    // set before this, as a trigger that was listening goes through Listen again, which tests it.
    SetSignalName(xName.c_str());
    return true;
}

void Shared_ServerEntity_SignalTrigger::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerEntity_Trigger::WriteToChunkStream(rxStream);
    rxStream << kuRecordVersion << m_bTriggered << m_bClientSide << m_bSignalled;
    rxStream.WriteString(m_xSignalName);
}

void Shared_ServerEntity_SignalTrigger::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    Tolva_ServerEntity_Trigger::WriteToClientCreateStream(rxStream);
    // The client gets the hash in place of the name, since attaching needs no more. The order must
    // match the client's ReadFromClientCreateStream.
    rxStream << m_bTriggered << m_bClientSide << m_bSignalled << m_uSignalHash;
}

// ---------------------------------------------------------------------------
// Client half

Shared_ClientEntity_SignalTrigger::Shared_ClientEntity_SignalTrigger(unsigned int uGuid)
    : Tolva_Entity(Shared_ServerEntity_SignalTrigger::kusClassID, uGuid),
      Tolva_ClientEntity_Trigger(Shared_ServerEntity_SignalTrigger::kusClassID, uGuid)
{
}

Shared_ClientEntity_SignalTrigger::~Shared_ClientEntity_SignalTrigger()
{
    if (m_bListening)
        Shared_Modules::DetachFromSignal(m_uSignalHash, GetGuid());
}

Tolva_Entity* Shared_ClientEntity_SignalTrigger::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload)
        return nullptr;
    Shared_ClientEntity_SignalTrigger* const pxClient = new (std::nothrow) Shared_ClientEntity_SignalTrigger(pxMessage->uEntityGuid);
    // HandleMessage's answer is not needed here: with damaged data the entity is still returned,
    // with its default signal flags and no listener.
    if (pxClient)
        pxClient->HandleMessage(pxMessage);
    return pxClient;
}

void Shared_ClientEntity_SignalTrigger::OnSignal(unsigned int, Shared_ClientEntity_SignalTrigger* pxTrigger)
{
    pxTrigger->m_bSignalled = true;
}

bool Shared_ClientEntity_SignalTrigger::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload)
        return Tolva_ClientEntity_Trigger::HandleMessage(pxMessage);
    // A message without data is read as an empty stream, whatever its uDataSize says.
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pxMessage->pData), pxMessage->pData ? pxMessage->uDataSize : 0u);
    if (!ReadFromClientCreateStream(xIn))
    {
        Tolva_CommandConsole::Printf("Signal trigger %u: create data of %u bytes is damaged; ignored\n", GetGuid(), pxMessage->uDataSize);
        return true;
    }
    // A repeated create message with the same hash arrives here still attached. Attaching the same
    // guid again would answer 0 and turn m_bListening false, so the old listener goes first.
    if (m_bListening)
        Shared_Modules::DetachFromSignal(m_uSignalHash, GetGuid());
    Tolva_Callback_UserData<void, Shared_ClientEntity_SignalTrigger*, unsigned int> const xCallback(&OnSignal, this);
    m_bListening = Shared_Modules::AttachToSignal(m_uSignalHash, GetGuid(), xCallback) != 0;
    return true;
}

bool Shared_ClientEntity_SignalTrigger::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_ClientEntity_Trigger::ReadFromClientCreateStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    bool bTriggered = false;
    bool bClientSide = false;
    bool bSignalled = false;
    unsigned int uSignalHash = 0;
    if (!xIn.ReadBool(bTriggered) || !xIn.ReadBool(bClientSide) || !xIn.ReadBool(bSignalled) || !xIn.Read(uSignalHash))
        return false;
    // A listener of the old hash moves with the new one (HandleMessage).
    if (m_bListening && uSignalHash != m_uSignalHash)
    {
        // Must come before m_uSignalHash is overwritten: when hash A gives way to hash B, a later
        // detach would name B and leave the listener on A behind.
        Shared_Modules::DetachFromSignal(m_uSignalHash, GetGuid());
        m_bListening = false;
    }
    m_bTriggered = bTriggered;
    m_bClientSide = bClientSide;
    m_bSignalled = bSignalled;
    m_uSignalHash = uSignalHash;
    return true;
}

void Shared_ClientEntity_SignalTrigger::Update()
{
    if (m_bClientSide)
        Tolva_ClientEntity_Trigger::Update();
}

void Shared_ClientEntity_SignalTrigger::OnTrigger()
{
    // Works as on the server: the signal is used up here, and one that comes afterwards waits
    // until OnUnTrigger clears m_bTriggered.
    m_bTriggered = true;
    m_bSignalled = false;
    Tolva_ClientEntity_Trigger::OnTrigger();
}

void Shared_ClientEntity_SignalTrigger::OnUnTrigger()
{
    m_bTriggered = false;
    Tolva_ClientEntity_Trigger::OnUnTrigger();
}
