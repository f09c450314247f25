/*
 * Plays a movie into a level texture and carries its sound to placed speakers. The server
 * controller keeps the settings and the links and forwards start, stop and trigger messages to the
 * client controller of the same guid. That one owns a Tolva_VideoToTexture player, which a message
 * only creates; Update opens it, watches its state and reports the end back, and the server then
 * fires its movie-complete event. Speakers supply a position and two radii, which the client
 * controller hands to each player it makes. Both halves read one record layout through the shared
 * readers at the top, so reader and writer must change together.
 */
#include "Tolva/Independent/Entity/FMVController/Tolva_Entity_FMVController.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_EntityFromRecord.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

#include <algorithm>
#include <cstring>
#include <new>

// Both halves of an entity carry the same guid, so each class has its own table. Constructors add
// to them and destructors erase, which is what lets the links be stored as guids and looked up
// when needed.
Tolva_EntityHashTable<Tolva_ServerEntity_FMVController> Tolva_ServerEntity_FMVController::s_xList(8);
Tolva_EntityHashTable<Tolva_ServerEntity_FMVSpeaker> Tolva_ServerEntity_FMVSpeaker::s_xList(8);
Tolva_EntityHashTable<Tolva_ClientEntity_FMVController> Tolva_ClientEntity_FMVController::s_xList(8);
Tolva_EntityHashTable<Tolva_ClientEntity_FMVSpeaker> Tolva_ClientEntity_FMVSpeaker::s_xList(8);

namespace Tolva_Entity_FMVController_Local
{
namespace
{
constexpr unsigned int kuNoGuid = Tolva_ServerEntity_FMVController::kuNoGuid;

bool IsSwallowed(Tolva_Entity const& rxEntity)
{
    // Callers report a swallowed message as handled, so nothing is started or sent on during
    // teardown.
    return rxEntity.IsDestroyed() || Tolva_Entity_System::IsCurrentlyDestroyingAllEntities();
}

// A count and that many guids (999 dropped); the count is checked against
// the bytes left before anything is read.
bool ReadGuids(Tolva_RecordReader& rxIn, std::vector<unsigned int>& raxOut)
{
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 4))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uGuid = kuNoGuid;
        if (!rxIn.Read(uGuid))
            return false;
        // WriteGuids stores this value for a partner that no longer exists, so the list may come
        // out shorter than its count: a count of 3 with one such entry yields two guids.
        if (uGuid != kuNoGuid)
            raxOut.push_back(uGuid);
    }
    return true;
}

// The controller's fields after the activatable record, as both halves
// store them.
struct ControllerFields
{
    int iVersion = 0;
    unsigned int uVideoFlags = 0;
    Tolva_String xMovieName;
    std::vector<unsigned int> axSpeakers;
    // Records below version 2 keep this -1. The client resumes only from a value above 0, so -1
    // means that there is nothing to resume.
    float fStartPosition = -1.0f;
    unsigned int uMixerChannel = 0;
    unsigned int uMixerPreset = 0;
};

bool ReadControllerFields(Tolva_Chunk_Stream& rxStream, unsigned int uGuid, ControllerFields& rxOut)
{
    Tolva_RecordReader xIn(rxStream);
    bool bOk = xIn.Read(rxOut.iVersion);
    // A negative version counts as a good record with no fields. The callers look at iVersion
    // themselves and then keep the values they have.
    if (bOk && rxOut.iVersion < 0)
        return true;
    if (bOk && rxOut.iVersion > Tolva_ServerEntity_FMVController::kiRecordVersion)
    {
        Tolva_CommandConsole::Printf("Movie controller %u: record version %d is newer than this game reads; refused", uGuid,
                                     rxOut.iVersion);
        return false;
    }
    // Each version only added fields at the end. Version 0 has the flags and the name, 1 adds the
    // speakers, 2 the start position and 3 the mixer pair, so a version 2 record leaves the
    // channel and preset at 0. A new field belongs after these, with its own version test.
    bOk = bOk && xIn.Read(rxOut.uVideoFlags) && xIn.ReadString(rxOut.xMovieName);
    if (bOk && rxOut.iVersion >= 1)
        bOk = ReadGuids(xIn, rxOut.axSpeakers);
    if (bOk && rxOut.iVersion >= 2)
        bOk = xIn.Read(rxOut.fStartPosition);
    if (bOk && rxOut.iVersion >= 3)
        bOk = xIn.Read(rxOut.uMixerChannel) && xIn.Read(rxOut.uMixerPreset);
    if (!bOk)
        Tolva_CommandConsole::Printf("Movie controller %u: record damaged or cut short; refused", uGuid);
    return bOk;
}

// The speaker's fields after the placement.
bool ReadSpeakerFields(Tolva_Chunk_Stream& rxStream, unsigned int uGuid, float& rfInner, float& rfOuter,
                       std::vector<unsigned int>* paxControllers)
{
    Tolva_RecordReader xIn(rxStream);
    int iVersion = 0;
    bool bOk = xIn.Read(iVersion);
    // The caller's radii and list are left untouched in this case, yet the read counts as a
    // success.
    if (bOk && iVersion < 0)
        return true;
    if (bOk && iVersion > Tolva_ServerEntity_FMVSpeaker::kiRecordVersion)
    {
        Tolva_CommandConsole::Printf("Movie speaker %u: record version %d is newer than this game reads; refused", uGuid, iVersion);
        return false;
    }
    float fInner = 0.0f, fOuter = 0.0f;
    bOk = bOk && xIn.Read(fInner) && xIn.Read(fOuter);
    std::vector<unsigned int> axControllers;
    // With a null paxControllers the list stays unread in the stream, so a caller that must end up
    // behind the record has to pass a vector even if it does not want the guids.
    if (bOk && iVersion >= 1 && paxControllers)
        bOk = ReadGuids(xIn, axControllers);
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Movie speaker %u: record damaged or cut short; refused", uGuid);
        return false;
    }
    // The results are handed over only after the whole read has succeeded, so a damaged record
    // cannot leave one new radius beside an old one. A version 0 record gives an empty list.
    rfInner = fInner;
    rfOuter = fOuter;
    if (paxControllers)
        *paxControllers = axControllers;
    return true;
}

void WriteGuids(Tolva_Chunk_Stream& rxStream, std::set<unsigned int> const& rxGuids, bool bSpeakers)
{
    // The count is written before it is known which partners still exist, so a missing one is
    // replaced by kuNoGuid instead of being left out; otherwise the reader would take the bytes
    // that follow for guids.
    rxStream << static_cast<unsigned int>(rxGuids.size());
    for (unsigned int uGuid : rxGuids)
    {
        bool const bExists = bSpeakers ? Tolva_ServerEntity_FMVSpeaker::Find(uGuid) != nullptr
                                       : Tolva_ServerEntity_FMVController::Find(uGuid) != nullptr;
        rxStream << (bExists ? uGuid : kuNoGuid);
    }
}
} // namespace
} // namespace Tolva_Entity_FMVController_Local

// ---------------------------------------------------------------------------
// Server controller

Tolva_ServerEntity_FMVController::Tolva_ServerEntity_FMVController(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_Activatable(usClassID, uGuid)
{
    s_xList.AddEntity(this);
}

Tolva_ServerEntity_FMVController::~Tolva_ServerEntity_FMVController()
{
    // The link is held at both ends, so the speakers still present must drop this guid. If a
    // speaker was destroyed first, it has left its table, Find gives null, and there is nothing to
    // do.
    for (unsigned int uSpeaker : m_xLinkedSpeakers)
        if (Tolva_ServerEntity_FMVSpeaker* pxSpeaker = Tolva_ServerEntity_FMVSpeaker::Find(uSpeaker, false))
            pxSpeaker->RemoveLinkedController(GetGuid());
    s_xList.InternalErase(GetGuid(), this);
}

Tolva_Entity_Server* Tolva_ServerEntity_FMVController::Create(unsigned int uGuid)
{
    return new (std::nothrow) Tolva_ServerEntity_FMVController(kusClassID, uGuid);
}

Tolva_Entity_Server* Tolva_ServerEntity_FMVController::CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_EntityFromRecord<Tolva_ServerEntity_FMVController>(rxStream, kusClassID, uGuid);
}

void Tolva_ServerEntity_FMVController::RegisterClass()
{
    // Registers both halves of the controller and of the speaker. The speaker's own RegisterClass
    // leads here too, so one call to either is enough.
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
    Tolva_ClientEntity_FMVController::RegisterClass();
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(Tolva_ServerEntity_FMVSpeaker::kusClassID,
                                                           Tolva_ServerEntity_FMVSpeaker::kszClassName,
                                                           &Tolva_ServerEntity_FMVSpeaker::Create, nullptr);
    Tolva_EntityClass_Registry::RegisterEntityClass_Client(Tolva_ServerEntity_FMVSpeaker::kusClassID,
                                                           Tolva_ServerEntity_FMVSpeaker::kszClassName, nullptr, nullptr,
                                                           &Tolva_ClientEntity_FMVSpeaker::Create, false);
}

void Tolva_ServerEntity_FMVController::AddLinkedSpeaker(unsigned int uGuid)
{
    // The links are a set, so adding the same speaker twice keeps one entry.
    if (uGuid != kuNoGuid)
        m_xLinkedSpeakers.insert(uGuid);
}

bool Tolva_ServerEntity_FMVController::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    if (Tolva_Entity_FMVController_Local::IsSwallowed(*this))
        return true;
    switch (pxMessage->usMsgID)
    {
    // This comes from the client half, which sends it when the movie ends, fails or is stopped, so
    // the event does not prove that the movie ran to its end.
    case kusMsgMovieComplete:
        SendMessagesForEvent(kiEventMovieComplete);
        return true;
    case kusMsgStartMovie:
        // Without a movie name there is nothing to play, so the start is answered here and the
        // client half does not hear of it.
        if (m_xMovieName.GetLength() != 0)
            Tolva_Network::Forward(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY, GetGuid(), true, true);
        return true;
    case kusMsgStopMovie:
        Tolva_Network::Forward(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY, GetGuid(), true, true);
        return true;
    default:
        // Triggers take this path: the client half gets its copy so that it can start or stop the
        // player, and the activatable base then handles the same message for the server half.
        Tolva_Network::Forward(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY, GetGuid(), true, true);
        return Tolva_ServerEntity_Activatable::HandleMessage(pxMessage);
    }
}

bool Tolva_ServerEntity_FMVController::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Entity_FMVController_Local;
    ControllerFields xFields;
    // The activatable record comes first in the stream, so the base has to read before the
    // controller's own fields.
    if (!Tolva_ServerEntity_Activatable::ReadFromChunkStream(rxStream) || !ReadControllerFields(rxStream, GetGuid(), xFields))
        return false;
    if (xFields.iVersion < 0)
        return true;
    m_uVideoFlags = xFields.uVideoFlags;
    m_xMovieName = xFields.xMovieName;
    // Cleared first, so that reading a record replaces the links instead of adding to them.
    m_xLinkedSpeakers.clear();
    for (unsigned int uSpeaker : xFields.axSpeakers)
        AddLinkedSpeaker(uSpeaker);
    m_fStartPosition = xFields.fStartPosition;
    m_uMixerChannel = xFields.uMixerChannel;
    m_uMixerPreset = xFields.uMixerPreset;
    return true;
}

void Tolva_ServerEntity_FMVController::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerEntity_Activatable::WriteToChunkStream(rxStream);
    rxStream << kiRecordVersion << m_uVideoFlags;
    rxStream.WriteString(m_xMovieName);
    Tolva_Entity_FMVController_Local::WriteGuids(rxStream, m_xLinkedSpeakers, true);
    // A movie playing now resumes where it was when the save is loaded.
    float fPlayed = -1.0f;
    // The playing time is known only to the client half's player. Saved 12.5 seconds in, the
    // record holds 12.5; on loading, the client sets m_bPlaying and OpenVideo seeks to 12.5 before
    // it plays. Without a live player -1 is written, and nothing resumes.
    if (Tolva_ClientEntity_FMVController const* pxClient = Tolva_ClientEntity_FMVController::Find(GetGuid(), false))
        if (pxClient->GetVideo())
            fPlayed = pxClient->GetVideo()->Platform_GetPlayedTimeInSeconds();
    rxStream << fPlayed << m_uMixerChannel << m_uMixerPreset;
}

bool Tolva_ServerEntity_FMVController::FillFMVController(Tolva_Message_FMVController_ClientCreate& rxOut) const
{
    // A name exactly as long as the field is refused too, as it would leave no byte for the
    // terminator. On this path rxOut is not touched.
    if (m_xMovieName.GetLength() >= Tolva_Message_FMVController_ClientCreate::kuNameBytes)
    {
        Tolva_CommandConsole::Printf("Movie controller %u: the movie name \"%s\" is too long for its create record", GetGuid(),
                                     m_xMovieName.c_str());
        return false;
    }
    rxOut = Tolva_Message_FMVController_ClientCreate();
    // The copy brings no terminator along, so it depends on the record having been reset just
    // above and on the rest of acName being zero. ProcessCreateMessage refuses a name without one.
    std::memcpy(rxOut.acName, m_xMovieName.c_str(), m_xMovieName.GetLength());
    rxOut.uVideoFlags = m_uVideoFlags;
    rxOut.fStartPosition = m_fStartPosition;
    return true;
}

// ---------------------------------------------------------------------------
// Server speaker

Tolva_ServerEntity_FMVSpeaker::Tolva_ServerEntity_FMVSpeaker(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_ActivatableWithPosition(usClassID, uGuid)
{
    s_xList.AddEntity(this);
}

Tolva_ServerEntity_FMVSpeaker::~Tolva_ServerEntity_FMVSpeaker()
{
    // The mirror of the controller's destructor: controllers that still exist forget this speaker,
    // so neither side keeps the guid of a partner that is gone.
    for (unsigned int uController : m_xLinkedControllers)
        if (Tolva_ServerEntity_FMVController* pxController = Tolva_ServerEntity_FMVController::Find(uController, false))
            pxController->RemoveLinkedSpeaker(GetGuid());
    s_xList.InternalErase(GetGuid(), this);
}

Tolva_Entity_Server* Tolva_ServerEntity_FMVSpeaker::Create(unsigned int uGuid)
{
    return new (std::nothrow) Tolva_ServerEntity_FMVSpeaker(kusClassID, uGuid);
}

Tolva_Entity_Server* Tolva_ServerEntity_FMVSpeaker::CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_EntityFromRecord<Tolva_ServerEntity_FMVSpeaker>(rxStream, kusClassID, uGuid);
}

void Tolva_ServerEntity_FMVSpeaker::RegisterClass() { Tolva_ServerEntity_FMVController::RegisterClass(); }

void Tolva_ServerEntity_FMVSpeaker::AddLinkedController(unsigned int uGuid)
{
    if (uGuid != Tolva_ServerEntity_FMVController::kuNoGuid)
        m_xLinkedControllers.insert(uGuid);
}

bool Tolva_ServerEntity_FMVSpeaker::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    if (Tolva_Entity_FMVController_Local::IsSwallowed(*this))
        return true;
    return Tolva_ServerEntity_ActivatableWithPosition::HandleMessage(pxMessage);
}

bool Tolva_ServerEntity_FMVSpeaker::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    std::vector<unsigned int> axControllers;
    // The base record includes the placement, so the radii follow directly. If either read fails
    // the speaker's radii and links stay as they were.
    if (!Tolva_ServerEntity_ActivatableWithPosition::ReadFromChunkStream(rxStream) ||
        !Tolva_Entity_FMVController_Local::ReadSpeakerFields(rxStream, GetGuid(), m_fInnerRadius, m_fOuterRadius, &axControllers))
        return false;
    for (unsigned int uController : axControllers)
        AddLinkedController(uController);
    return true;
}

void Tolva_ServerEntity_FMVSpeaker::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerEntity_ActivatableWithPosition::WriteToChunkStream(rxStream);
    // The version goes before the radii because ReadSpeakerFields decides from it whether a list
    // of controllers follows.
    rxStream << kiRecordVersion << m_fInnerRadius << m_fOuterRadius;
    Tolva_Entity_FMVController_Local::WriteGuids(rxStream, m_xLinkedControllers, false);
}

// ---------------------------------------------------------------------------
// Client controller

Tolva_ClientEntity_FMVController::Tolva_ClientEntity_FMVController(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), Tolva_ClientEntity_Activatable(usClassID, uGuid)
{
    s_xList.AddEntity(this);
    AddToUpdateableList();
    // The player is made before any record has been read, so it starts without this entity's flags
    // and mixer settings. ReadFromChunkStream puts them on it afterwards.
    m_pxVideo = new Tolva_VideoToTexture();
}

Tolva_ClientEntity_FMVController::~Tolva_ClientEntity_FMVController()
{
    // The player goes first, while the entity is still registered and whole.
    Destroy();
    RemoveFromUpdateableList();
    s_xList.InternalErase(GetGuid(), this);
}

Tolva_Entity_Client* Tolva_ClientEntity_FMVController::Create(unsigned int uGuid)
{
    return new (std::nothrow) Tolva_ClientEntity_FMVController(kusClassID, uGuid);
}

Tolva_Entity_Client* Tolva_ClientEntity_FMVController::CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_EntityFromRecord<Tolva_ClientEntity_FMVController>(rxStream, kusClassID, uGuid);
}

void Tolva_ClientEntity_FMVController::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Client(kusClassID, Tolva_ServerEntity_FMVController::kszClassName, nullptr,
                                                           nullptr, &Create, false);
}

bool Tolva_ClientEntity_FMVController::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Entity_FMVController_Local;
    ControllerFields xFields;
    if (!Tolva_ClientEntity_Activatable::ReadFromChunkStream(rxStream) || !ReadControllerFields(rxStream, GetGuid(), xFields))
        return false;
    if (xFields.iVersion < 0)
        return true;
    m_uVideoFlags = xFields.uVideoFlags;
    m_xMovieName = xFields.xMovieName;
    // Only the guids are kept here, since the speakers may not have been created yet;
    // PostCreateInitialise looks them up later.
    m_axSpeakerGuids = xFields.axSpeakers;
    m_fStartPosition = xFields.fStartPosition;
    // A saved movie resumes.
    if (m_fStartPosition > 0.0f)
        m_bPlaying = true;
    if (xFields.iVersion >= 3)
    {
        m_uMixerChannel = xFields.uMixerChannel;
        m_uMixerPreset = xFields.uMixerPreset;
        if (GetVideo())
        {
            // A channel of 0 means that none was chosen, so the player keeps its own. The preset
            // has no such value and is copied even when it is 0. MakeVideo follows the same rule,
            // and the two must stay in step.
            if (m_uMixerChannel != 0)
                m_pxVideo->m_uMixerChannel = m_uMixerChannel;
            m_pxVideo->m_uMixerPreset = m_uMixerPreset;
        }
    }
    // The flags are in the record from version 0, so they are applied outside the version 3 test.
    if (GetVideo())
        m_pxVideo->m_uFlags = m_uVideoFlags;
    return true;
}

void Tolva_ClientEntity_FMVController::PostCreateInitialise()
{
    if (!GetVideo())
        return;
    // Needs the speakers to exist already; one that cannot be found is skipped without a message.
    // Position and radii are read once, at this point, so a speaker that moves later is not
    // followed. Calling this twice for one player would hand it each speaker twice.
    for (unsigned int uGuid : m_axSpeakerGuids)
    {
        Tolva_ClientEntity_FMVSpeaker const* pxSpeaker = Tolva_ClientEntity_FMVSpeaker::Find(uGuid);
        if (!pxSpeaker)
            continue;
        Tolva_VideoToTexture::SpeakerProperty xSpeaker;
        xSpeaker.m_xPosition = pxSpeaker->GetPosition();
        xSpeaker.m_fInnerRadius = pxSpeaker->GetInnerRadius();
        xSpeaker.m_fOuterRadius = pxSpeaker->GetOuterRadius();
        m_pxVideo->CreateSpeaker(xSpeaker);
    }
}

Tolva_VideoToTexture* Tolva_ClientEntity_FMVController::GetVideo() const
{
    if (!m_pxVideo)
        return nullptr;
    // The player system can drop a player without telling this entity, so the stored pointer is
    // only compared with the system's list and not followed until it is found there. Code that
    // uses m_pxVideo must have had a non-null answer from here first.
    std::vector<Tolva_VideoToTexture*> const& rxVideos = Tolva_VideoToTexture_System::GetVideos();
    return std::find(rxVideos.begin(), rxVideos.end(), m_pxVideo) != rxVideos.end() ? m_pxVideo : nullptr;
}

void Tolva_ClientEntity_FMVController::MakeVideo()
{
    // Overwrites the pointer without freeing anything, so it may be called only when GetVideo has
    // returned null, as RecreateFMVPlayer makes sure.
    m_pxVideo = new Tolva_VideoToTexture();
    m_pxVideo->m_uFlags = m_uVideoFlags;
    if (m_uMixerChannel != 0)
        m_pxVideo->m_uMixerChannel = m_uMixerChannel;
    m_pxVideo->m_uMixerPreset = m_uMixerPreset;
    // The speakers belong to the player and not to this entity, so a new player needs them handed
    // over again.
    PostCreateInitialise();
}

void Tolva_ClientEntity_FMVController::RecreateFMVPlayer()
{
    // A player that is still alive is kept, so a second trigger during a movie does not start it
    // over.
    if (!GetVideo())
        MakeVideo();
}

void Tolva_ClientEntity_FMVController::DestroyFMVPlayer()
{
    if (Tolva_VideoToTexture* pxVideo = GetVideo())
        pxVideo->Destroy(false);
    // Reset even when the system no longer lists the player, so that a stale address is not
    // compared again later.
    m_pxVideo = nullptr;
}

void Tolva_ClientEntity_FMVController::Destroy()
{
    // DestroyFMVPlayer keeps the speaker guids for the next player, but this forgets them: a
    // player made after Destroy has no speakers.
    m_axSpeakerGuids.clear();
    DestroyFMVPlayer();
    m_bPlaying = false;
}

void Tolva_ClientEntity_FMVController::SendFMVCompleteMessage()
{
    Tolva_Message* const pxMessage =
        Tolva_Network::CreateMessage(Tolva_ServerEntity_FMVController::kusMsgMovieComplete, 0, 0, nullptr);
    if (!pxMessage)
        return;
    // The server fires its event on this message alone, so a lost one would leave whatever waits
    // for the end of the movie waiting.
    pxMessage->bGuaranteed = true;
    Send(pxMessage, TOLVA_MSGTARGET_SERVER);
}

bool Tolva_ClientEntity_FMVController::ProcessCreateMessage(Tolva_Message_FMVController_ClientCreate const* pxCreate, float)
{
    // Tolva_String reads up to the terminator, so there must be a zero byte inside the array;
    // without one it would run on past the record. A refused record changes no field.
    if (!pxCreate || !std::memchr(pxCreate->acName, 0, sizeof pxCreate->acName))
    {
        Tolva_CommandConsole::Printf("Movie controller %u: create record without a terminated name; ignored", GetGuid());
        return false;
    }
    m_xMovieName = Tolva_String(pxCreate->acName);
    m_uVideoFlags = pxCreate->uVideoFlags;
    m_fStartPosition = pxCreate->fStartPosition;
    return true;
}

bool Tolva_ClientEntity_FMVController::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    if (Tolva_Entity_FMVController_Local::IsSwallowed(*this))
        return true;
    switch (pxMessage->usMsgID)
    {
    case Tolva_ServerEntity_Activatable::kusMsgTrigger:
    case Tolva_ServerEntity_FMVController::kusMsgStartMovie:
        // Nothing is opened here. The player is only made sure of, and Update opens it once
        // m_bPlaying is set and its state is initialised.
        RecreateFMVPlayer();
        m_bPlaying = true;
        return true;
    case Tolva_ServerEntity_Activatable::kusMsgUnTrigger:
    case Tolva_ServerEntity_FMVController::kusMsgStopMovie:
        // Sent whether or not a movie was running, so a stop is answered with a movie-complete
        // message even when the player was idle.
        SendFMVCompleteMessage();
        DestroyFMVPlayer();
        m_bPlaying = false;
        return true;
    case Tolva_Entity_Server::kusMsgCreateWithPayload:
        // A controller that resumes from a save is already marked as playing. Taking the create
        // record then would replace the saved position before OpenVideo has used it.
        if (!m_bPlaying)
        {
            if (pxMessage->pData && pxMessage->uDataSize >= sizeof(Tolva_Message_FMVController_ClientCreate))
            {
                Tolva_Message_FMVController_ClientCreate xCreate;
                // Copied into a local record, so the message buffer need not be aligned for the
                // structure. Data beyond its size is ignored.
                std::memcpy(&xCreate, pxMessage->pData, sizeof xCreate);
                ProcessCreateMessage(&xCreate, pxMessage->fTime);
            }
            else
                Tolva_CommandConsole::Printf("Movie controller %u: create record of %u bytes (56 expected); ignored", GetGuid(),
                                             pxMessage->uDataSize);
        }
        return true;
    case Tolva_ServerEntity_FMVController::kusMsgMovieComplete:
        // Meant for the server half; accepted here so that it does not reach the activatable base.
        return true;
    default:
        Tolva_ClientEntity_Activatable::HandleMessage(pxMessage);
        return true;
    }
}

void Tolva_ClientEntity_FMVController::OpenVideo()
{
    int const iTexture =
        Tolva_Texture_Management::GetIndexFromHashID(Tolva_GetHashID_IgnoreExtension(kszOutputTexture));
    // A negative index means that the texture is not loaded. Destroy also clears m_bPlaying, so
    // Update does not come back and print this line again each time.
    if (iTexture < 0)
    {
        Tolva_CommandConsole::Printf("Movie controller %u: the level has no texture \"%s\"; the movie is dropped", GetGuid(),
                                     kszOutputTexture);
        Destroy();
        // Destroy has set m_pxVideo to null, so the code below must not be reached.
        return;
    }
    // Called from Update only, right after GetVideo has confirmed the player, which is why the
    // pointer is used without a test. If Open fails nothing more is done here, and the next Update
    // looks at the player's state again.
    if (m_pxVideo->Open(m_xMovieName.c_str(), iTexture, 0))
    {
        Tolva_CommandConsole::Printf("Movie controller %u: \"%s\" plays into \"%s\" through %u speakers", GetGuid(),
                                     m_xMovieName.c_str(), kszOutputTexture, static_cast<unsigned int>(m_axSpeakerGuids.size()));
        // The seek comes before Play, so that a resumed movie does not show its opening first. The
        // default of -1 and a value of 0 both start it from the beginning.
        if (m_fStartPosition > 0.0f)
            m_pxVideo->SetPlayPosition(m_fStartPosition);
        m_pxVideo->Play();
    }
}

void Tolva_ClientEntity_FMVController::Update()
{
    if (Tolva_Entity_FMVController_Local::IsSwallowed(*this))
        return;
    if (m_bPlaying && GetVideo())
    {
        // A finished or failed player is reported and removed, and an initialised one is opened;
        // in other states the player is left to run. Clearing m_bPlaying keeps the end from being
        // reported twice.
        int const iState = m_pxVideo->m_iState;
        if (iState == Tolva_VideoToTexture::STATE_FINISHED || iState == Tolva_VideoToTexture::STATE_FAILED)
        {
            SendFMVCompleteMessage();
            DestroyFMVPlayer();
            m_bPlaying = false;
        }
        else if (iState == Tolva_VideoToTexture::STATE_INITIALISED)
            OpenVideo();
    }
    // Runs whether or not there is a movie, so the activatable part keeps updating after the
    // player is gone.
    Tolva_ClientEntity_Activatable::Update();
}

// ---------------------------------------------------------------------------
// Client speaker

Tolva_ClientEntity_FMVSpeaker::Tolva_ClientEntity_FMVSpeaker(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), Tolva_ClientEntity_ActivatableWithPosition(usClassID, uGuid)
{
    s_xList.AddEntity(this);
}

Tolva_ClientEntity_FMVSpeaker::~Tolva_ClientEntity_FMVSpeaker() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Client* Tolva_ClientEntity_FMVSpeaker::Create(unsigned int uGuid)
{
    return new (std::nothrow) Tolva_ClientEntity_FMVSpeaker(kusClassID, uGuid);
}

Tolva_Entity_Client* Tolva_ClientEntity_FMVSpeaker::CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_EntityFromRecord<Tolva_ClientEntity_FMVSpeaker>(rxStream, kusClassID, uGuid);
}

bool Tolva_ClientEntity_FMVSpeaker::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    if (Tolva_Entity_FMVController_Local::IsSwallowed(*this))
        return true;
    return Tolva_ClientEntity_ActivatableWithPosition::HandleMessage(pxMessage);
}

bool Tolva_ClientEntity_FMVSpeaker::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    // On this half the placement is read by a separate call, between the base record and the
    // radii. It goes through the server class's reader, so both halves agree on its layout.
    if (!Tolva_ClientEntity_ActivatableWithPosition::ReadFromChunkStream(rxStream) ||
        !Tolva_ServerEntity_ActivatableWithPosition::ReadPlacement(rxStream, xPosition, xOrientation))
        return false;
    std::vector<unsigned int> axControllers;
    // The client speaker does not use the controller guids, but they are read all the same so that
    // the stream ends up behind the record.
    if (!Tolva_Entity_FMVController_Local::ReadSpeakerFields(rxStream, GetGuid(), m_fInnerRadius, m_fOuterRadius, &axControllers))
        return false;
    // The placement is applied last, so a record that turns out damaged in the radii or the list
    // does not move the speaker.
    SetPositionAndOrientation(xPosition, xOrientation);
    return true;
}
