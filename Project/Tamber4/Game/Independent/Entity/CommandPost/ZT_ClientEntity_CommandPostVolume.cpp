/*
 * Keeps the client's picture of a command post: its state, capture progress, effects and position.
 * A post is made from a level record or a create message, and server updates then overwrite its
 * state and progress. Each Update announces a state change, carries the progress forward between
 * server updates and handles the end of waves and stages. Capture counts and the sound latch are
 * shared by all posts, while the mode, the clock, sounds and notices come from
 * ZT_CommandPost_Neighbours.
 */
#include "Project/Tamber4/Game/Independent/Entity/CommandPost/ZT_ClientEntity_CommandPostVolume.h"

#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Entity/CommandPost/ZT_CommandPost_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/CommandPost/ZT_ServerEntity_CommandPostVolume.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_Entity_ListMembership.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_TriggerMessagePayload.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cmath>
#include <cstring>
#include <new>

Tolva_EntityHashTable<ZT_ClientEntity_CommandPostVolume> ZT_ClientEntity_CommandPostVolume::s_xList(8);

namespace ZT_ClientEntity_CommandPostVolume_Local
{
namespace
{
typedef ZT_ServerEntity_CommandPostVolume Post;

// Shared by all posts: each accepted update from any post overwrites both counts, and
// UpdateCompletion sets them back to zero.
unsigned int s_uClientCapturesThisStage = 0;
unsigned int s_uClientCapturesThisWave = 0;
bool s_bClientPlayedSound = false;

// Accepts the whole closed range between the two constants, so a state numbered outside it would
// be refused in create streams and updates alike.
bool IsKnownState(int32_t iState) { return iState >= Post::kiBeingCaptured && iState <= Post::kiAvailable; }

// The post part of the level record (after the goal volume's): the effect
// guids by version; false when cut short.
bool ReadPostWords(Tolva_RecordReader& rxIn, unsigned int (&auEffects)[Post::kuNumEffects])
{
    unsigned int uVersion = 0, uDropped = 0;
    if (!rxIn.Read(uVersion))
        return false;
    // An unknown version is not an error: nothing after the version word is read and the caller's
    // default effect guids stand.
    if (uVersion < 1 || uVersion > Post::kuRecordVersion)
        return true;
    for (unsigned int u = 0; uVersion >= 2 && u < Post::kuNumEffects; ++u)
        if (!rxIn.Read(auEffects[u]))
            return false;
    // Versions 3 and 4 each add one word, read only to move past it: version 2 has none to drop,
    // version 3 one and version 4 two.
    return (uVersion < 3 || rxIn.Read(uDropped)) && (uVersion < 4 || rxIn.Read(uDropped));
}
} // namespace
} // namespace ZT_ClientEntity_CommandPostVolume_Local

ZT_ClientEntity_CommandPostVolume::ZT_ClientEntity_CommandPostVolume(unsigned int uGuid)
    : Tolva_Entity(kusClassID, uGuid), Tolva_Entity_Client(kusClassID, uGuid)
{
    // Construction makes the post visible to the update list, the post table and the camera
    // handler, so a post must not be constructed for data that may still be rejected.
    AddToUpdateableList();
    Tolva_Entity_ListMembership<ZT_ClientEntity_CommandPostVolume>::JoinTable(s_xList, this, "client command post");
    ZT_Camera_Handler::AddToTargetList(GetGuid());
}

ZT_ClientEntity_CommandPostVolume::~ZT_ClientEntity_CommandPostVolume()
{
    // Uses the same guid as the constructor's registration, so the guid must still be valid here.
    ZT_Camera_Handler::RemoveFromTargetList(GetGuid());
    Tolva_Entity_ListMembership<ZT_ClientEntity_CommandPostVolume>::LeaveTable(s_xList, this);
}

Tolva_Entity* ZT_ClientEntity_CommandPostVolume::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload)
        return nullptr;
    // The guid is not known from the message at this point, so the post starts with
    // TOLVA_GUID_NONE and HandleMessage fills in the streamed fields. Null comes back only for a
    // null message, another message id or a failed allocation.
    ZT_ClientEntity_CommandPostVolume* const pxPost = new (std::nothrow) ZT_ClientEntity_CommandPostVolume(TOLVA_GUID_NONE);
    if (pxPost)
        pxPost->HandleMessage(pxMessage);
    return pxPost;
}

ZT_ClientEntity_CommandPostVolume* ZT_ClientEntity_CommandPostVolume::CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    using namespace ZT_ClientEntity_CommandPostVolume_Local;
    // These guids remain when the post part is version 1 or of an unknown version, as neither
    // supplies effects.
    unsigned int auEffects[kuNumEffects] = {999u, 999u, 999u, 999u};
    ZT_MarkupVolume_Shape xShape;
    bool bOk = true;
    {
        Tolva_RecordReader xIn(rxStream);
        unsigned int uVersion = 0;
        bOk = xIn.Read(uVersion);
        // The goal volume's part comes first: version, entity data, then shape. With a version
        // outside the range only the version word is consumed and the shape keeps its default
        // position.
        if (bOk && uVersion >= 1 && uVersion <= ZT_ServerEntity_GoalVolume::kuRecordVersion)
        {
            bOk = Tolva_Entity_Server::SkipDataInChunkStream(rxStream, nullptr);
            Tolva_RecordReader xShapeIn(rxStream);
            bOk = bOk && xShape.ReadRecord(xShapeIn, uVersion == 1);
        }
    }
    // The post part follows the goal volume's, so it is tried only when that part was read in
    // full.
    Tolva_RecordReader xPostIn(rxStream);
    if (!bOk || !ReadPostWords(xPostIn, auEffects))
    {
        Tolva_CommandConsole::Printf("Command post %u (client): level record cut short or damaged; not made\n", uGuid);
        return nullptr;
    }
    // Made only after the whole record has been read: the constructor registers the post, and a
    // damaged record must leave nothing registered.
    ZT_ClientEntity_CommandPostVolume* const pxPost = new (std::nothrow) ZT_ClientEntity_CommandPostVolume(uGuid);
    if (!pxPost)
        return nullptr;
    // Only the position is taken from the shape; the rest of it is dropped with the local object.
    pxPost->m_xPosition = xShape.GetPosition();
    std::memcpy(pxPost->m_auEffectGuids, auEffects, sizeof auEffects);
    return pxPost;
}

unsigned int ZT_ClientEntity_CommandPostVolume::GetNumberOfCapturesThisStage()
{
    return ZT_ClientEntity_CommandPostVolume_Local::s_uClientCapturesThisStage;
}

unsigned int ZT_ClientEntity_CommandPostVolume::GetNumberCapturesThisWave()
{
    return ZT_ClientEntity_CommandPostVolume_Local::s_uClientCapturesThisWave;
}

void ZT_ClientEntity_CommandPostVolume::Test_Reset()
{
    using namespace ZT_ClientEntity_CommandPostVolume_Local;
    s_uClientCapturesThisStage = 0;
    s_uClientCapturesThisWave = 0;
    s_bClientPlayedSound = false;
}

// m_fCaptureProgress holds the seconds still to go, so the fraction is inverted: with a capture
// time of 20 and 5 left, the result is 1 - 5 / 20 = 0.75.
float ZT_ClientEntity_CommandPostVolume::GetCaptureProgress() const
{
    float const fCaptureTime = ZT_CommandPost_Neighbours::Get().GetMode().fCaptureTime;
    // Written as a negated comparison so that a NaN capture time also takes this path, along with
    // zero and negative ones; this avoids the division.
    if (!(fCaptureTime > 0.0f))
        return 1.0f;
    return 1.0f - m_fCaptureProgress / fCaptureTime;
}

void ZT_ClientEntity_CommandPostVolume::PlaySoundEvent(unsigned int uHash) const { ZT_CommandPost_Neighbours::Get().PlaySound(uHash); }

// ---------------------------------------------------------------------------
// Messages

bool ZT_ClientEntity_CommandPostVolume::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    float fProgress = 0.0f, fLastUpdate = 0.0f;
    int32_t iState = 0;
    unsigned int auEffects[kuNumEffects] = {};
    Tolva_Vector_3 xPosition;
    // The fields must be read in the sender's order: progress, last update time, state, effect
    // guids, position.
    bool bOk = xIn.Read(fProgress) && xIn.Read(fLastUpdate) && xIn.Read(iState);
    for (unsigned int u = 0; bOk && u < kuNumEffects; ++u)
        bOk = xIn.Read(auEffects[u]);
    bOk = bOk && xIn.Read(xPosition);
    // Everything is checked while still in locals, so a refused stream leaves the post unchanged.
    // A non-finite progress or time would otherwise spread through the sums in AdvanceProgress.
    if (!bOk || !ZT_ClientEntity_CommandPostVolume_Local::IsKnownState(iState) || !std::isfinite(fProgress) || !std::isfinite(fLastUpdate) ||
        !std::isfinite(xPosition.x) || !std::isfinite(xPosition.y) || !std::isfinite(xPosition.z))
        return false;
    m_fCaptureProgress = fProgress;
    m_fLastUpdateTime = fLastUpdate;
    m_iState = iState;
    std::memcpy(m_auEffectGuids, auEffects, sizeof auEffects);
    m_xPosition = xPosition;
    return true;
}

bool ZT_ClientEntity_CommandPostVolume::ApplyUpdate(ZT_Message_CommandPost_ClientUpdate const& rxUpdate)
{
    using namespace ZT_ClientEntity_CommandPostVolume_Local;
    // Refuses the update as a whole: neither this post nor the shared counts change on a bad state
    // or progress.
    if (!IsKnownState(rxUpdate.iState) || !std::isfinite(rxUpdate.fCaptureProgress))
        return false;
    m_fCaptureProgress = rxUpdate.fCaptureProgress;
    m_iState = rxUpdate.iState;
    m_ucCaptureAttempts = rxUpdate.ucCaptureAttempts;
    // These go to the shared counts, so the latest accepted update decides them for all posts.
    s_uClientCapturesThisStage = rxUpdate.uCapturesThisStage;
    s_uClientCapturesThisWave = rxUpdate.uCapturesThisWave;
    return true;
}

bool ZT_ClientEntity_CommandPostVolume::HandleMessage(Tolva_Message const* pxMessage)
{
    // The switch below reads the message id, so null must be passed on before it.
    if (!pxMessage)
        return Tolva_Entity_Client::HandleMessage(pxMessage);
    switch (pxMessage->usMsgID)
    {
    case Tolva_Entity_Server::kusMsgClientUpdate:
    {
        ZT_Message_CommandPost_ClientUpdate xUpdate;
        // ApplyUpdate runs only if the payload was read. The message counts as handled either way
        // and does not reach the base class.
        if (Tolva_TriggerMessagePayload::Read(*pxMessage, xUpdate, "Command post (client)") && !ApplyUpdate(xUpdate))
            Tolva_CommandConsole::Printf("Command post %u (client): update with state %d or a progress that is not a number; ignored\n",
                                         GetGuid(), static_cast<int>(xUpdate.iState));
        return true;
    }
    case Tolva_Entity_Server::kusMsgCreateWithPayload:
    {
        // Without data the size is forced to 0, so the first read fails and the post keeps its
        // fields.
        Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(pxMessage->pData), pxMessage->pData ? pxMessage->uDataSize : 0u);
        if (!ReadFromClientCreateStream(xStream))
            Tolva_CommandConsole::Printf("Command post %u (client): create stream cut short or damaged; ignored\n", GetGuid());
        return true;
    }
    // Consumed without any effect: the sounds and notices for these events come from
    // HandleStateChange, when it sees the new state.
    case ZT_ServerEntity_CommandPostVolume::kusMsgCaptureStarted:
    case ZT_ServerEntity_CommandPostVolume::kusMsgCaptured:
    case ZT_ServerEntity_CommandPostVolume::kusMsgCaptureInterrupted:
        return true;
    case ZT_ServerEntity_CommandPostVolume::kusMsgStageBegun:
        ZT_CommandPost_Neighbours::Get().QueueNotification(kuNoticeStageBegun);
        return true;
    default:
        break;
    }
    return Tolva_Entity_Client::HandleMessage(pxMessage);
}

// ---------------------------------------------------------------------------
// Frame

void ZT_ClientEntity_CommandPostVolume::HandleStateChange()
{
    // Compares with the state last announced, not with each message: if two updates arrive between
    // frames, only the final state is announced.
    if (m_iState == m_iPreviousState)
        return;
    ZT_CommandPost_Neighbours& rxWorld = ZT_CommandPost_Neighbours::Get();
    ZT_CommandPost_Neighbours::Mode const xMode = rxWorld.GetMode();
    switch (m_iState)
    {
    case ZT_ServerEntity_CommandPostVolume::kiRecovering:
        PlaySoundEvent(xMode.auSounds[1]);
        // Old notices are cleared before the new one is queued; the other way round the new one
        // would be lost.
        rxWorld.ClearNotifications();
        rxWorld.QueueNotification(kuNoticeRecovering);
        break;
    case ZT_ServerEntity_CommandPostVolume::kiCaptured:
        rxWorld.ClearNotifications();
        rxWorld.QueueNotification(kuNoticeCaptured);
        PlaySoundEvent(xMode.auSounds[2]);
        break;
    case ZT_ServerEntity_CommandPostVolume::kiBeingCaptured:
        // Set when a capture begins, not when it completes.
        m_bWasCaptured = true;
        rxWorld.ClearNotifications();
        rxWorld.QueueNotification(kuNoticeCaptureStarted);
        PlaySoundEvent(xMode.auSounds[0]);
        break;
    // An available post gets no sound or notice, but its state is still recorded below so that the
    // next change is noticed.
    default:
        break;
    }
    m_iPreviousState = m_iState;
}

void ZT_ClientEntity_CommandPostVolume::AdvanceProgress()
{
    ZT_CommandPost_Neighbours const& rxWorld = ZT_CommandPost_Neighbours::Get();
    ZT_CommandPost_Neighbours::Mode const xMode = rxWorld.GetMode();
    float const fNow = rxWorld.GetServerTime();
    // In solo survival the step is the frame time; otherwise it is the server time since the last
    // call. A post fresh from a create stream thus first makes up the time since the server's
    // stamp.
    float const fElapsed = xMode.bSoloSurvival ? rxWorld.GetFrameTime() : fNow - m_fLastUpdateTime;
    if (m_iState == ZT_ServerEntity_CommandPostVolume::kiRecovering && m_fCaptureProgress < xMode.fCaptureTime)
    {
        // Recovery gives time back up to the full capture time: with a limit of 20, 19.9 + 0.25 =
        // 20.15 is cut to 20.
        m_fCaptureProgress += fElapsed;
        if (m_fCaptureProgress > xMode.fCaptureTime)
            m_fCaptureProgress = xMode.fCaptureTime;
    }
    else if (m_iState == ZT_ServerEntity_CommandPostVolume::kiBeingCaptured)
        m_fCaptureProgress -= fElapsed;
    // Stored in both modes and all states, so that a later switch of mode or state does not count
    // the time in between as one large step.
    m_fLastUpdateTime = fNow;
}

void ZT_ClientEntity_CommandPostVolume::UpdateCompletion()
{
    using namespace ZT_ClientEntity_CommandPostVolume_Local;
    ZT_CommandPost_Neighbours::Mode const xMode = ZT_CommandPost_Neighbours::Get().GetMode();
    // The stage is tested first: when stage and wave are complete together, only the stage's count
    // is cleared here.
    if (xMode.bStageComplete)
    {
        if (s_uClientCapturesThisStage == 0 && !s_bClientPlayedSound)
        {
            PlaySoundEvent(xMode.auSounds[4]);
            s_bClientPlayedSound = true;
        }
        s_uClientCapturesThisStage = 0;
    }
    else if (xMode.bWaveComplete)
    {
        if (s_uClientCapturesThisWave == 0 && !s_bClientPlayedSound)
        {
            PlaySoundEvent(xMode.auSounds[3]);
            s_bClientPlayedSound = true;
        }
        s_uClientCapturesThisWave = 0;
    }
    // m_bWaveComplete still holds the previous frame's flag, so this is true only in the frame in
    // which the wave flag drops. The assignment below must come after this test.
    if (m_bWaveComplete && !xMode.bWaveComplete)
        m_bPendingNotification = true;
    m_bWaveComplete = xMode.bWaveComplete;
    if (m_bPendingNotification)
    {
        // Cleared before the state is checked, so a captured post drops the notice for good rather
        // than showing it once it leaves that state.
        m_bPendingNotification = false;
        if (m_iState != ZT_ServerEntity_CommandPostVolume::kiCaptured)
            ZT_CommandPost_Neighbours::Get().QueueNotification(kuNoticeWaveSurvived);
    }
    // The latch holds while a wave or stage stays complete: its sound plays
    // once, not once a frame and post.
    if (!xMode.bStageComplete && !xMode.bWaveComplete)
        s_bClientPlayedSound = false;
}

void ZT_ClientEntity_CommandPostVolume::Update()
{
    // The state change goes first because it clears the notices: a wave notice queued by
    // UpdateCompletion in the same call would otherwise be wiped.
    HandleStateChange();
    AdvanceProgress();
    UpdateCompletion();
}
