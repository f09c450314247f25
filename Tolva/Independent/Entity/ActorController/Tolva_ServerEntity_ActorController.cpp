/*
 * Lets one entity stand in for another: a controller keeps the guid of its puppet and passes the
 * listed messages and most property requests on to it. A puppet may itself be a controller, so
 * requests can travel along a chain, and each walk of a chain is bounded. ChangePuppetGuid keeps
 * the stored guid and the puppet table in step; a loaded guid is entered only by
 * PostLoadInitialise, which must therefore follow ReadFromChunkStream. The server half writes its
 * puppet guid into an update message, and the client half applies it when it is newer than the
 * last one.
 */
#include "Tolva/Independent/Entity/ActorController/Tolva_ServerEntity_ActorController.h"

#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>
#include <new>

namespace Tolva_ServerEntity_ActorController_Local
{
namespace
{
// Longer chains of controllers than this are taken as a loop.
constexpr unsigned int kuMaxChain = 16;

// An id missing here is left to the controller's own base class: 103 and 105 go to the puppet,
// while 104 stays. The header lists the same ids beside ShouldForwardMessageToPuppet, so a change
// belongs in both places.
constexpr unsigned short kausForwarded[] = {41,  42,  58,  61,  66,  67,  83,  99,  100, 101, 102,
                                            103, 105, 123, 124, 125, 126, 127, 128, 155, 206, 207};

void RegisterGuidField(Tolva_NetMsg* pxNetMsg)
{
    pxNetMsg->RegisterField("Puppet", TOLVA_NETMSG_FIELD_GUID, 0, 32, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
}
} // namespace
} // namespace Tolva_ServerEntity_ActorController_Local

// Defined here because the class is only forward declared where the header declares this functor.
// The table takes its key from the controller itself, so a controller's puppet guid must not
// change while it is entered.
uint32_t Tolva_ActorController_PuppetKey::operator()(Tolva_ServerEntity_ActorController const* pxController) const
{
    return pxController->GetPuppetGuid();
}

// s_xList finds controllers by their own guid, s_xControllersByPuppet by the guid they drive. A
// controller without a puppet is in the first only, because the none guid is not entered in the
// second.
Tolva_EntityHashTable<Tolva_ServerEntity_ActorController> Tolva_ServerEntity_ActorController::s_xList(16);
Tolva_ChainedHashTable<Tolva_ServerEntity_ActorController, Tolva_ActorController_PuppetKey>
    Tolva_ServerEntity_ActorController::s_xControllersByPuppet(16);
Tolva_EntityHashTable<Tolva_ClientEntity_ActorController> Tolva_ClientEntity_ActorController::s_xList(8);

Tolva_ServerEntity_ActorController::Tolva_ServerEntity_ActorController(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity_Server(usClassID, uGuid)
{
    s_xList.AddEntity(this);
}

Tolva_ServerEntity_ActorController::~Tolva_ServerEntity_ActorController()
{
    s_xList.InternalErase(GetGuid(), this);
    // A guid that was loaded but not yet entered may be held by another controller; the comparison
    // with this keeps that controller's entry in the table.
    if (m_uPuppetGuid != TOLVA_GUID_NONE && FindControllerOfPuppet(m_uPuppetGuid) == this)
        s_xControllersByPuppet.RemoveObjectByHashID(m_uPuppetGuid);
}

Tolva_Entity_Server* Tolva_ServerEntity_ActorController::Create(unsigned int uGuid)
{
    // Null when memory runs out, since nothrow new reports failure that way.
    return new (std::nothrow) Tolva_ServerEntity_ActorController(kusClassID, uGuid);
}

void Tolva_ServerEntity_ActorController::RegisterClass()
{
    // RegisterFields is overloaded; the callback type the registry expects selects which one is
    // passed.
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create,
                                                           &Tolva_Msg_ActorController_ClientUpdate::RegisterFields);
}

Tolva_ServerEntity_ActorController* Tolva_ServerEntity_ActorController::FindControllerOfPuppet(unsigned int uPuppetGuid)
{
    return s_xControllersByPuppet.FindObjectByHashID(uPuppetGuid);
}

// Makes its checks before it changes anything, so a refusal leaves both the guid and the table as
// they were. Asking again for the puppet already held passes the checks and enters it afresh. The
// none guid skips the checks and only releases the current puppet.
bool Tolva_ServerEntity_ActorController::ChangePuppetGuid(unsigned int uPuppetGuid)
{
    using Tolva_ServerEntity_ActorController_Local::kuMaxChain;
    if (uPuppetGuid != TOLVA_GUID_NONE)
    {
        Tolva_ServerEntity_ActorController const* const pxHolder = FindControllerOfPuppet(uPuppetGuid);
        if (pxHolder != nullptr && pxHolder != this)
        {
            Tolva_CommandConsole::Printf("Actor controller %u: puppet %u already has controller %u; refused", GetGuid(),
                                         uPuppetGuid, pxHolder->GetGuid());
            return false;
        }
        // Forwarding would go round for ever: the puppet, or a puppet of
        // the puppet, is this controller.
        unsigned int uGuid = uPuppetGuid;
        // Follows the chain that would result. If 10 drives 20 and 20 drives 30, then controller
        // 30 asking for 10 steps through 10, 20 and 30, meets its own guid and is refused. s_xList
        // holds controllers only, so another kind of entity ends the walk; kuMaxChain ends it when
        // a loop does not include this controller.
        for (unsigned int u = 0; u < kuMaxChain && uGuid != TOLVA_GUID_NONE; ++u)
        {
            if (uGuid == GetGuid())
            {
                Tolva_CommandConsole::Printf("Actor controller %u: puppet %u leads back to itself; refused", GetGuid(),
                                             uPuppetGuid);
                return false;
            }
            Tolva_ServerEntity_ActorController const* const pxNext = s_xList.FindEntity(uGuid, false);
            uGuid = pxNext ? pxNext->GetPuppetGuid() : TOLVA_GUID_NONE;
        }
    }
    // Must come before the new guid is stored, because the entry is filed under the old one.
    if (m_uPuppetGuid != TOLVA_GUID_NONE && FindControllerOfPuppet(m_uPuppetGuid) == this)
        s_xControllersByPuppet.RemoveObjectByHashID(m_uPuppetGuid);
    m_uPuppetGuid = uPuppetGuid;
    // The table reads its key through GetPuppetGuid, so the entry can be added only after the new
    // guid is stored.
    if (uPuppetGuid != TOLVA_GUID_NONE)
        s_xControllersByPuppet.AddObject(this);
    return true;
}

void Tolva_ServerEntity_ActorController::PostLoadInitialise()
{
    Tolva_Entity_Server::PostLoadInitialise();
    // With no puppet loaded this finds nothing, and the ChangePuppetGuid call at the end has
    // nothing to enter.
    if (FindControllerOfPuppet(m_uPuppetGuid) != nullptr)
    {
        if (FindControllerOfPuppet(m_uPuppetGuid) != this)
        {
            // Keeping the guid would let this controller drive (and later
            // unlink) a puppet another controller holds.
            Tolva_CommandConsole::Printf("Actor controller %u: loaded puppet %u has another controller; dropped",
                                         GetGuid(), m_uPuppetGuid);
            m_uPuppetGuid = TOLVA_GUID_NONE;
        }
        return;
    }
    // The guid is cleared before it is asked for, so that a refusal, such as for a chain leading
    // back here, ends with no puppet and not with a guid the table does not know.
    unsigned int const uLoaded = m_uPuppetGuid;
    m_uPuppetGuid = TOLVA_GUID_NONE;
    ChangePuppetGuid(uLoaded);
}

// Reads the message without a null test; HandleMessage makes that test before calling.
bool Tolva_ServerEntity_ActorController::ShouldForwardMessageToPuppet(Tolva_Message const* pxMessage) const
{
    for (unsigned short const usID : Tolva_ServerEntity_ActorController_Local::kausForwarded)
        if (pxMessage->usMsgID == usID)
            return true;
    return false;
}

// A message picked for forwarding counts as handled even when it is dropped for a loop or cannot
// be copied, so the base class does not see it.
bool Tolva_ServerEntity_ActorController::HandleMessage(Tolva_Message const* pxMessage)
{
    if (pxMessage == nullptr)
        return false;
    if (!ShouldForwardMessageToPuppet(pxMessage))
        return Tolva_Entity_Server::HandleMessage(pxMessage);
    // A chain that comes back on itself would bounce the message for ever.
    bool bLoops = false;
    // Only the loop flag is used, not the entity found. The message itself goes to the direct
    // puppet; if that is a controller too, its own HandleMessage passes it one step further.
    FindEndOfPuppetChain(&bLoops);
    if (bLoops)
    {
        Tolva_CommandConsole::Printf("Actor controller %u: puppets lead back to a controller met before; message %u dropped",
                                     GetGuid(), pxMessage->usMsgID);
        return true;
    }
    // The incoming message is const, so a duplicate is given the puppet as its target and the
    // original stays as it was.
    if (Tolva_Message* const pxCopy = Tolva_Network::DuplicateMessage(pxMessage, false))
    {
        pxCopy->uTargetGuid = m_uPuppetGuid;
        pxCopy->bGuaranteed = false;
        Tolva_Network::Send(pxCopy, true, true);
    }
    return true;
}

// Steps from puppet to puppet until it meets an entity that is not a controller. The flag is set
// to true but not reset, so the caller must clear it first. Null with the flag still false means
// that there is no puppet, or that a guid on the way has no entity.
Tolva_Entity_Server* Tolva_ServerEntity_ActorController::FindEndOfPuppetChain(bool* pbLoops) const
{
    using Tolva_ServerEntity_ActorController_Local::kuMaxChain;
    // One slot for this controller and kuMaxChain (16) for the controllers after it.
    unsigned int auVisited[kuMaxChain + 1];
    unsigned int uVisited = 0;
    auVisited[uVisited++] = GetGuid();
    unsigned int uGuid = m_uPuppetGuid;
    while (uGuid != TOLVA_GUID_NONE)
    {
        for (unsigned int u = 0; u < uVisited; ++u)
            if (auVisited[u] == uGuid)
            {
                if (pbLoops)
                    *pbLoops = true;
                return nullptr;
            }
        Tolva_Entity_Server* const pxEntity = Tolva_Entity_Server::s_xList.FindEntity(uGuid, true);
        // A guid without an entity ends the walk here too, and the null is returned as the result.
        if (pxEntity == nullptr || !pxEntity->IsBaseOrDerivativeOf(kusClassID))
            return pxEntity;
        // With 17 guids stored the array is full; one more controller is reported as a loop and
        // not written past the end.
        if (uVisited > kuMaxChain)
        {
            if (pbLoops)
                *pbLoops = true;
            return nullptr;
        }
        auVisited[uVisited++] = uGuid;
        // The cast relies on the class test above, which lets only controllers get this far.
        uGuid = static_cast<Tolva_ServerEntity_ActorController*>(pxEntity)->GetPuppetGuid();
    }
    return nullptr;
}

bool Tolva_ServerEntity_ActorController::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut,
                                                     Tolva_Any_Type const& xArgument) const
{
    if (uNameHash == kuPropPuppet)
    {
        // These defaults stand when there is no puppet or its entity cannot be found: the request
        // still succeeds, with the none guid and user data 2. Otherwise the user data is the
        // puppet's class id.
        Tolva_GuidAndUserData xPuppet;
        xPuppet.m_uGuid = TOLVA_GUID_NONE;
        xPuppet.m_iUserData = kiNoPuppetUserData;
        if (Tolva_Entity_Server const* const pxPuppet = Tolva_Entity_Server::s_xList.FindEntity(m_uPuppetGuid, true))
        {
            xPuppet.m_uGuid = pxPuppet->GetGuid();
            xPuppet.m_iUserData = pxPuppet->GetClassID();
        }
        rxOut = xPuppet;
        return true;
    }
    if (uNameHash == kuPropGuid)
        return Tolva_Entity_Server::GetProperty(uNameHash, rxOut, xArgument);
    // A puppet that is a controller answers these two itself; everything
    // else goes down the chain, which ends at a guid met before.
    Tolva_Entity_Server const* const pxPuppet = Tolva_Entity_Server::s_xList.FindEntity(m_uPuppetGuid, true);
    if (pxPuppet == nullptr)
        return false;
    if (!pxPuppet->IsBaseOrDerivativeOf(kusClassID))
        return pxPuppet->GetProperty(uNameHash, rxOut, xArgument);
    // Asks the end of the chain directly, not each controller in turn; a loop gives null and so
    // false.
    Tolva_Entity_Server const* const pxEnd = FindEndOfPuppetChain();
    return pxEnd != nullptr && pxEnd->GetProperty(uNameHash, rxOut, xArgument);
}

// Sets nothing on the controller itself: even the names GetProperty answers here are passed to the
// end of the chain. Without an entity there the result is false.
bool Tolva_ServerEntity_ActorController::SetProperty(unsigned int uNameHash, Tolva_Any_Type const& xValue,
                                                     Tolva_Any_Type const& xArgument)
{
    Tolva_Entity_Server* const pxPuppet = FindEndOfPuppetChain();
    return pxPuppet != nullptr && pxPuppet->SetProperty(uNameHash, xValue, xArgument);
}

bool Tolva_ServerEntity_ActorController::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Actor controller %u: record cut short", GetGuid());
        return false;
    }
    // Unlike a record cut short, an unknown version returns true, and the stream is left just
    // after the version number.
    if (uVersion != kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Actor controller %u: record version %u not known; not read", GetGuid(), uVersion);
        return true;
    }
    if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    // The base class has just read from the stream without going through xIn, so the reader is
    // brought back in line before its next read.
    xIn.Resync();
    unsigned int uPuppet = TOLVA_GUID_NONE;
    if (!xIn.Read(uPuppet))
    {
        Tolva_CommandConsole::Printf("Actor controller %u: record cut short", GetGuid());
        return false;
    }
    // Entered in the puppet table by PostLoadInitialise.
    if (m_uPuppetGuid != TOLVA_GUID_NONE && FindControllerOfPuppet(m_uPuppetGuid) == this)
        s_xControllersByPuppet.RemoveObjectByHashID(m_uPuppetGuid);
    // Stored without the checks of ChangePuppetGuid. Until PostLoadInitialise runs, this may be a
    // guid that another controller holds.
    m_uPuppetGuid = uPuppet;
    return true;
}

// The order of the three parts must match ReadFromChunkStream, which needs the version before it
// can decide whether to read the rest.
void Tolva_ServerEntity_ActorController::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    rxStream << m_uPuppetGuid;
}

void Tolva_ServerEntity_ActorController::MakeClientUpdateMessage()
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(Tolva_Msg_ActorController_ClientUpdate::kusMsgID,
                                                                  Tolva_Msg_ActorController_ClientUpdate::kuPayloadSize,
                                                                  GetClassID(), nullptr);
    if (pxMessage == nullptr)
        return;
    Tolva_Msg_ActorController_ClientUpdate(pxMessage).TolvaActorController_WriteToMessage(this);
    Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

// Only creates the message; FillThreadedClientUpdateMessage writes the payload later. The result
// is stored untested, which is why the fill step checks for null.
void Tolva_ServerEntity_ActorController::CreateThreadedClientUpdateMessage()
{
    SetPendingClientUpdateMessage(Tolva_Network::CreateMessage(Tolva_Msg_ActorController_ClientUpdate::kusMsgID,
                                                               Tolva_Msg_ActorController_ClientUpdate::kuPayloadSize,
                                                               GetClassID(), nullptr));
}

void Tolva_ServerEntity_ActorController::FillThreadedClientUpdateMessage()
{
    if (Tolva_Message* const pxMessage = GetPendingClientUpdateMessage())
        Tolva_Msg_ActorController_ClientUpdate(pxMessage).TolvaActorController_WriteToMessage(this);
}

// Tolva_Entity is a virtual base, so this most derived class has to construct it itself, beside
// its direct base.
Tolva_ClientEntity_ActorController::Tolva_ClientEntity_ActorController(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), Tolva_Entity_Client(usClassID, uGuid)
{
    s_xList.AddEntity(this);
}

Tolva_ClientEntity_ActorController::~Tolva_ClientEntity_ActorController()
{
    s_xList.InternalErase(GetGuid(), this);
}

bool Tolva_ClientEntity_ActorController::HandleMessage(Tolva_Message const* pxMessage)
{
    if (pxMessage == nullptr)
        return false;
    if (pxMessage->usMsgID != Tolva_Msg_ActorController_ClientUpdate::kusMsgID || pxMessage->pData == nullptr)
        return Tolva_Entity_Client::HandleMessage(pxMessage);
    // A payload that is too short is still reported as handled, so it is not offered to the base
    // class.
    if (!Tolva_Msg_ActorController_ClientUpdate(pxMessage).TolvaActorController_ReadFromMessage(this, pxMessage->fTime))
        Tolva_CommandConsole::Printf("Actor controller %u: update of %u bytes is too short; ignored", GetGuid(),
                                     pxMessage->uDataSize);
    return true;
}

bool Tolva_Msg_ActorController_ClientUpdate::RegisterFields(unsigned short usMsgID, unsigned short usClassID)
{
    if (usMsgID != kusMsgID)
        return false;
    // The declared size is the same constant that the write and read functions test against, so
    // layout and payload change together.
    auto* const pxNetMsg = new Tolva_NetMsg(usMsgID, usClassID, 1, kuPayloadSize);
    RegisterFields(pxNetMsg);
    pxNetMsg->EndRegistration();
    return true;
}

bool Tolva_Msg_ActorController_ClientUpdate::RegisterFields(Tolva_NetMsg* pxNetMsg)
{
    if (pxNetMsg == nullptr)
        return false;
    Tolva_ServerEntity_ActorController_Local::RegisterGuidField(pxNetMsg);
    return true;
}

void Tolva_Msg_ActorController_ClientUpdate::TolvaActorController_WriteToMessage(
    Tolva_ServerEntity_ActorController const* pxController)
{
    // With these tests passed, the 4-byte copy fits; otherwise the message is left unwritten.
    if (m_pxMessage == nullptr || m_pxMessage->pData == nullptr || m_pxMessage->uDataSize < kuPayloadSize)
        return;
    unsigned int const uPuppet = pxController->GetPuppetGuid();
    std::memcpy(m_pxMessage->pData, &uPuppet, kuPayloadSize);
}

bool Tolva_Msg_ActorController_ClientUpdate::TolvaActorController_ReadFromMessage(
    Tolva_ClientEntity_ActorController* pxController, float fTime) const
{
    if (m_pxMessage == nullptr || m_pxMessage->pData == nullptr || m_pxMessage->uDataSize < kuPayloadSize)
        return false;
    // After an update at time 12.5, another at 12.5 or 12.0 is skipped. It returns true because
    // the payload was long enough, so HandleMessage prints no complaint.
    if (!(pxController->GetLastUpdateTime() < fTime))
        return true;   // older or repeated: the newer one was applied already
    unsigned int uPuppet = TOLVA_GUID_NONE;
    std::memcpy(&uPuppet, m_pxMessage->pData, kuPayloadSize);
    pxController->SetLastUpdateTime(fTime);
    pxController->ChangePuppetGuid(uPuppet);
    return true;
}
