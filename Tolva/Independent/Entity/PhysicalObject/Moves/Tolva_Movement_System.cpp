/*
 * Runs the moves of one physical object: an update goes through the current move, a queued message
 * and then the initial moves until nothing new starts. StartMove is where a move becomes current
 * by a start, while Update, HandleMessage, AbortCurrentMove and Reset can end one. While the
 * updating flag is set, incoming messages are parked instead of handled, so the current move is
 * not swapped from under its own Update. With deferral on, systems queue in a static table that
 * DeferredUpdate drains. The pose helpers store the old value as the previous pose before changing
 * the current one, and the record functions must mirror each other field for field.
 */
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Movement_System.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Move.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>
#include <cmath>
#include <vector>

bool Tolva_Movement_System::s_bUseDeferredUpdate = false;
bool Tolva_Movement_System::s_bRunningDeferredUpdate = false;
// Holds plain pointers keyed by owner guid and does not own the systems. A system therefore has to
// take itself out when it is destroyed, or the deferred pass would reach a dead object.
Tolva_HashTable<Tolva_Movement_System> Tolva_Movement_System::s_xDeferredUpdateTree{8};

namespace Tolva_Movement_System_Local
{
namespace
{
constexpr unsigned int kuRecordVersion = 1;
// Identifier and the smallest move record (version, no next moves, no
// previous move, three absent parts, flags).
constexpr unsigned int kuMinBytesPerMove = 4 + 4 + 4 + 4 + 3 + 4;
// Current and initial position, velocity, orientation; previous pose; chain
// start; flags.
constexpr unsigned int kuPoseBytes = 2 * (12 + 12 + 16) + 16 + 16 + 4 + 4;

// The deferred update's guid list, kept from frame to frame so that the pass
// the main loop runs every frame does not allocate once its size is reached.
std::vector<unsigned int>& DeferredGuids()
{
    static std::vector<unsigned int> s_auGuids;
    return s_auGuids;
}

// The number of bytes written follows from the type of the argument, so a change of a member's
// type or a dropped cast at a call changes the record layout.
template <class T>
void Put(Tolva_Chunk_Stream& rxStream, T const& xValue)
{
    rxStream.Write(sizeof(T), &xValue);
}
void PutVector3(Tolva_Chunk_Stream& rxStream, Tolva_Vector_3 const& xValue)
{
    Put(rxStream, xValue.x);
    Put(rxStream, xValue.y);
    Put(rxStream, xValue.z);
}
void PutQuat(Tolva_Chunk_Stream& rxStream, Tolva_Quat const& xValue)
{
    Put(rxStream, xValue.x);
    Put(rxStream, xValue.y);
    Put(rxStream, xValue.z);
    Put(rxStream, xValue.w);
}
// Does no length check of its own. Callers test the bytes left first, for a whole group of fields
// at once.
template <class T>
void Get(Tolva_Chunk_Stream& rxStream, T& rxValue)
{
    rxStream.Read(sizeof(T), &rxValue);
}
void GetVector3(Tolva_Chunk_Stream& rxStream, Tolva_Vector_3& rxValue)
{
    Get(rxStream, rxValue.x);
    Get(rxStream, rxValue.y);
    Get(rxStream, rxValue.z);
}
void GetQuat(Tolva_Chunk_Stream& rxStream, Tolva_Quat& rxValue)
{
    Get(rxStream, rxValue.x);
    Get(rxStream, rxValue.y);
    Get(rxStream, rxValue.z);
    Get(rxStream, rxValue.w);
}
// A stream that cannot tell its length passes the test, so for such a stream a true result does
// not prove that the bytes are there.
bool HasBytes(Tolva_Chunk_Stream const& rxStream, unsigned int uBytes)
{
    unsigned int const uLeft = rxStream.GetBytesLeft();
    return uLeft == Tolva_Chunk_Stream::kuUnknownBytesLeft || uLeft >= uBytes;
}
} // namespace
} // namespace Tolva_Movement_System_Local

// The guid is copied so that queueing, messages and the destructor can use it without touching the
// owner. Without an owner it is 999, and CanOwnerUseMoves stays false.
Tolva_Movement_System::Tolva_Movement_System(Tolva_ClientEntity_PhysicalObject* pxOwner)
    : m_pxOwner(pxOwner), m_uOwnerGuid(pxOwner ? pxOwner->GetGuid() : 999u)
{
}

Tolva_Movement_System::~Tolva_Movement_System()
{
    m_pxCurrentMove = nullptr;
    // A move's destructor may look at the system; take each out of the table
    // before deleting it.
    std::vector<Tolva_Move*> apxMoves;
    apxMoves.reserve(m_xMoves.GetNumEntries());
    for (Tolva_HashTable_ConstIt<Tolva_Move, Tolva_HashTable_DefaultAllocator> it(m_xMoves); it.IsValid(); it.Next())
        apxMoves.push_back(it.GetCurrent());
    m_xMoves.AcquireExclusive();
    m_xMoves.Internal_Reset();
    m_xMoves.ReleaseExclusive();
    for (Tolva_Move* pxMove : apxMoves)
        delete pxMove;
    DestroyPendingMessage();
    // Compared with this because another system with the same guid may hold the entry, and that
    // one must stay queued.
    if (s_xDeferredUpdateTree.Find(m_uOwnerGuid) == this)
        s_xDeferredUpdateTree.Erase(m_uOwnerGuid);
    // Frees the links alone. The moves they point to were deleted through the table above.
    while (m_pxInitialMoves)
    {
        InitialMoveLink* const pxNext = m_pxInitialMoves->m_pxNext;
        delete m_pxInitialMoves;
        m_pxInitialMoves = pxNext;
    }
}

// On success the system owns the move and deletes it in its destructor. A null move or an
// identifier already in the table gives false, and ownership stays with the caller.
bool Tolva_Movement_System::AddMove(Tolva_Move* pxMove)
{
    if (!pxMove || m_xMoves.Find(pxMove->GetMoveID()))
        return false;
    return m_xMoves.Insert(pxMove->GetMoveID(), pxMove);
}

// Puts the move at the head of the list, so the latest added is asked first. The link does not own
// the move, and adding the same move twice gives two links.
void Tolva_Movement_System::AddInitialMove(Tolva_Move* pxMove)
{
    if (pxMove)
        m_pxInitialMoves = new InitialMoveLink{pxMove, m_pxInitialMoves};
}

Tolva_Move* Tolva_Movement_System::FindStartableInitialMove() const
{
    for (InitialMoveLink const* pxLink = m_pxInitialMoves; pxLink; pxLink = pxLink->m_pxNext)
        if (pxLink->m_pxMove->ShouldStart())
            return pxLink->m_pxMove;
    return nullptr;
}

bool Tolva_Movement_System::CanOwnerUseMoves() const
{
    return m_pxOwner && m_pxOwner->CanCurrentlyUseMoves();
}

Tolva_Vector_3 Tolva_Movement_System::SampleOwnerPosition() const
{
    return m_pxOwner ? m_pxOwner->GetCurrentPosition() : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
}

Tolva_Vector_3 Tolva_Movement_System::SampleOwnerVelocity() const
{
    Tolva_Vector_3 xVelocity(0.0f, 0.0f, 0.0f);
    if (m_pxOwner)
        m_pxOwner->GetCurrentVelocity(xVelocity);
    return xVelocity;
}

Tolva_Quat Tolva_Movement_System::SampleOwnerOrientation() const
{
    return m_pxOwner ? Tolva_Quat(m_pxOwner->GetCurrentOrientation()) : Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f);
}

void Tolva_Movement_System::DestroyPendingMessage()
{
    if (m_pxPendingMessage)
        Tolva_Network::DestroyMessage(m_pxPendingMessage);
    m_pxPendingMessage = nullptr;
}

// The flag is put back to its earlier state afterwards, so a move that was already quiet stays
// quiet and the others send their abort message again next time.
void Tolva_Movement_System::AbortQuietly(Tolva_Move& rxMove)
{
    bool const bWasQuiet = (rxMove.GetFlags() & Tolva_Move::kuFlagNoAbortMsg) != 0;
    rxMove.SetFlag(Tolva_Move::kuFlagNoAbortMsg, true);
    rxMove.Abort();
    rxMove.SetFlag(Tolva_Move::kuFlagNoAbortMsg, bWasQuiet);
}

void Tolva_Movement_System::Update()
{
    // During the deferred pass the running flag is set, so the same call falls through and does
    // the real work instead of queueing again.
    if (s_bUseDeferredUpdate && !s_bRunningDeferredUpdate)
    {
        // A second call before the pass finds the entry and changes nothing, so the system runs
        // once in the pass however often it was queued.
        if (!s_xDeferredUpdateTree.Find(m_uOwnerGuid))
            s_xDeferredUpdateTree.Insert(m_uOwnerGuid, this);
        return;
    }
    // Remembered so that the end of a chain can be told from an idle frame: the message goes out
    // when a move was current at entry and none is at exit. A handover from one move to another
    // sends nothing.
    Tolva_Move* const pxMoveAtEntry = m_pxCurrentMove;
    if (!CanOwnerUseMoves())
    {
        if (m_pxCurrentMove)
        {
            Tolva_Move* const pxMove = m_pxCurrentMove;
            // Cleared before Abort, so that code reached from Abort already sees a system without
            // a current move.
            m_pxCurrentMove = nullptr;
            pxMove->Abort();
        }
        DestroyPendingMessage();
    }
    else
        RunUpdateLoop();
    if (pxMoveAtEntry && !m_pxCurrentMove)
        SendChainCompleteMessage(pxMoveAtEntry->GetMoveID());
}

// Each pass clears the updating flag and sets it again when a different move has become current,
// which asks for another pass. For example, if A hands over to B, pass 0 ends with B current and
// the flag set; pass 1 updates B, B returns itself, the flag stays clear and the loop ends.
void Tolva_Movement_System::RunUpdateLoop()
{
    uint32_t const uFrame = Tolva_Timers::GetFrameNumber();
    m_uFlags |= kuFlagUpdating;
    // Moves that end at once can hand over to each other for ever within a
    // frame; the pass count bounds it and the move then current runs on in
    // the next frame.
    for (unsigned int uPass = 0; (m_uFlags & kuFlagUpdating) && uPass < kuMaxChainStepsPerUpdate; ++uPass)
    {
        // Kept to detect a handover after the update, and to stop a move that has just ended from
        // being restarted as an initial move in the same pass.
        Tolva_Move* const pxPassMove = m_pxCurrentMove;
        if (m_pxCurrentMove)
            m_pxCurrentMove = m_pxCurrentMove->Update();
        // Must come before the pending message is handled, because HandleMessage would otherwise
        // see an update in progress and park the message again.
        m_uFlags &= static_cast<uint8_t>(~kuFlagUpdating);
        if (m_pxPendingMessage)
        {
            Tolva_Message* const pxMessage = m_pxPendingMessage;
            // Detached first, so the loop alone holds the message and destroys it once after
            // handling. HandleMessage may then touch the pending slot without freeing the message
            // it is reading.
            m_pxPendingMessage = nullptr;
            HandleMessage(pxMessage);
            Tolva_Network::DestroyMessage(pxMessage);
        }
        // Initial moves are considered only when nothing is current, so they never interrupt a
        // running move.
        if (m_pxCurrentMove)
        {
            if (m_pxCurrentMove != pxPassMove)
                m_uFlags |= kuFlagUpdating;
            continue;
        }
        for (InitialMoveLink* pxLink = m_pxInitialMoves; pxLink; pxLink = pxLink->m_pxNext)
        {
            Tolva_Move* const pxMove = pxLink->m_pxMove;
            // The start frame is ~0 until the move first starts.
            if (pxMove == pxPassMove || (pxMove->GetStartFrame() != 0xFFFFFFFFu && pxMove->GetStartFrame() >= uFrame))
                continue;
            if (!pxMove->ShouldStart())
                continue;
            if (StartMove(pxMove, nullptr))
                m_uFlags |= kuFlagUpdating;
            // The first move that agrees ends the search even if its start fails. Older initial
            // moves then wait for a later update.
            break;
        }
    }
    m_uFlags &= static_cast<uint8_t>(~kuFlagUpdating);
}

// Both CanBeStarted and Start must agree. On failure the move is aborted quietly and no move is
// current afterwards, whatever was current before, so callers must not expect the old move to
// carry on.
bool Tolva_Movement_System::StartMove(Tolva_Move* pxMove, Tolva_Message const* pxMessage)
{
    if (!pxMove)
        return false;
    if (pxMove->CanBeStarted(pxMessage) && pxMove->Start(pxMessage))
    {
        // A start that came from a message is not announced again; only a start decided locally
        // sends one.
        if (!pxMessage)
            pxMove->SendStartMsg();
        // The chain start changes only when nothing was current. A move that takes over from a
        // running one through a message keeps the identifier of the chain already under way.
        if (!m_pxCurrentMove)
            m_uChainStartMoveID = pxMove->GetMoveID();
        m_pxCurrentMove = pxMove;
        // Taken after Start, so a pose set by Start is also the previous pose and the first step
        // shows no jump from the old place.
        m_axPosePairs[POSE_PREVIOUS].m_xPosition = m_xCurrentPosition;
        m_axPosePairs[POSE_PREVIOUS].m_xOrientation = m_xCurrentOrientation;
        return true;
    }
    AbortQuietly(*pxMove);
    m_pxCurrentMove = nullptr;
    return false;
}

// A true result means consumed, which includes messages dropped on purpose or too short to read.
// False is left for null, other message types and starts of a move the table does not hold.
bool Tolva_Movement_System::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || (pxMessage->usMsgID != Tolva_Msg_Move::kusMsgStart && pxMessage->usMsgID != Tolva_Msg_Move::kusMsgAbort))
        return false;
    Tolva_Msg_Move xMove;
    if (!Tolva_Msg_Move::Read(pxMessage->pData, pxMessage->uDataSize, xMove))
    {
        Tolva_CommandConsole::Printf("Movement: move message %u of %u bytes is too short, ignored", static_cast<unsigned int>(pxMessage->usMsgID),
                              pxMessage->uDataSize);
        return true;
    }
    if (xMove.IsIgnoredByOwner())
    {
        unsigned int const uGuid = pxMessage->uEntityGuid;
        // The message is dropped by the side that controls the entity: the local player, or the
        // server when no player does. The base class answers false to both questions, so without
        // an override it is the server that drops it.
        if (IsControlledByLocalPlayer(uGuid) || (!IsControlledByAnyPlayer(uGuid) && Tolva_Network::IsServer()))
            return true;
    }
    if (IsUpdating())
    {
        // A copy is needed because the message has to outlast this call. If no copy can be made,
        // an older pending message is kept and the new one is lost.
        Tolva_Message* const pxCopy = Tolva_Network::DuplicateMessage(pxMessage, false);
        if (pxCopy)
        {
            DestroyPendingMessage();
            m_pxPendingMessage = pxCopy;
        }
        return true;
    }
    if (pxMessage->usMsgID == Tolva_Msg_Move::kusMsgAbort)
    {
        if (m_pxCurrentMove)
        {
            Tolva_Move* const pxMove = m_pxCurrentMove;
            m_pxCurrentMove = nullptr;
            AbortQuietly(*pxMove);
        }
        return true;
    }
    if (!CanOwnerUseMoves())
        return true;
    Tolva_Move* const pxMove = m_xMoves.Find(xMove.m_uMoveID);
    if (!pxMove)
        return false;
    if (m_pxCurrentMove)
    {
        // A forced start skips both questions here, but StartMove still asks CanBeStarted, so
        // force can end the current move without the new one starting. Otherwise a refusal by
        // either move leaves the current one running.
        if (!xMove.IsForceAbort() && !(m_pxCurrentMove->CanBeAborted(pxMessage) && pxMove->CanBeStarted(pxMessage)))
            return true;
        Tolva_Move* const pxOld = m_pxCurrentMove;
        // The old move stays set as current through its abort and into StartMove, which replaces
        // or clears it.
        AbortQuietly(*pxOld);
    }
    StartMove(pxMove, pxMessage);
    return true;
}

// Returns false when nothing is current or when an unforced abort is refused, and the move then
// stays current. Quiet suppresses the move's own abort message, not the chain complete message.
bool Tolva_Movement_System::AbortCurrentMove(bool bForce, bool bQuiet)
{
    if (!m_pxCurrentMove)
        return false;
    if (!bForce && !m_pxCurrentMove->CanBeAborted(nullptr))
        return false;
    Tolva_Move* const pxMove = m_pxCurrentMove;
    if (bQuiet)
        AbortQuietly(*pxMove);
    else
        pxMove->Abort();
    SendChainCompleteMessage(pxMove->GetMoveID());
    m_pxCurrentMove = nullptr;
    return true;
}

// Drops the current move with neither an abort message nor a chain complete message. The pending
// message and the pose are left as they are.
void Tolva_Movement_System::Reset()
{
    if (!m_pxCurrentMove)
        return;
    Tolva_Move* const pxMove = m_pxCurrentMove;
    m_pxCurrentMove = nullptr;
    AbortQuietly(*pxMove);
}

void Tolva_Movement_System::Render()
{
    if (m_pxCurrentMove)
        m_pxCurrentMove->Render();
}

void Tolva_Movement_System::SendChainCompleteMessage(unsigned int uMoveID)
{
    if (!(m_uFlags & kuFlagSendChainComplete))
        return;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(Tolva_Msg_Move::kusMsgChainComplete, sizeof(Tolva_Msg_MoveChainComplete), 0, nullptr);
    if (!pxMessage)
        return;
    // Pairs the move that began the chain with the identifier given by the caller. The payload
    // size matches the size asked of CreateMessage, so the copy fills the message exactly.
    Tolva_Msg_MoveChainComplete const xPayload{m_uChainStartMoveID, uMoveID};
    std::memcpy(pxMessage->pData, &xPayload, sizeof(xPayload));
    pxMessage->uTargetGuid = m_uOwnerGuid;
    pxMessage->uEntityGuid = m_uOwnerGuid;
    Tolva_Network::Send(pxMessage, true, true);
}

// Works from a copied list of guids because an update may delete systems and so change the table
// while it is being walked.
void Tolva_Movement_System::DeferredUpdate()
{
    if (!s_xDeferredUpdateTree.GetNumEntries())
        return;
    // Guid order, so that the step does not depend on where keys landed.
    std::vector<unsigned int>& auGuids = Tolva_Movement_System_Local::DeferredGuids();
    auGuids.clear();
    for (Tolva_HashTable_ConstIt<Tolva_Movement_System, Tolva_HashTable_DefaultAllocator> it(s_xDeferredUpdateTree); it.IsValid(); it.Next())
        auGuids.push_back(it.GetKey());
    std::sort(auGuids.begin(), auGuids.end());
    // Without this flag each Update below would see deferral on, find itself queued and return
    // without running.
    s_bRunningDeferredUpdate = true;
    for (unsigned int const uGuid : auGuids)
    {
        // A system deleted by an earlier update has left the table.
        if (Tolva_Movement_System* const pxSystem = s_xDeferredUpdateTree.Find(uGuid))
            pxSystem->Update();
    }
    s_bRunningDeferredUpdate = false;
    // Empties the queue for the next frame. The systems are not deleted, since the table holds
    // bare pointers.
    s_xDeferredUpdateTree.AcquireExclusive();
    s_xDeferredUpdateTree.Internal_Reset();
    s_xDeferredUpdateTree.ReleaseExclusive();
}

void Tolva_Movement_System::Test_Reset()
{
    s_bUseDeferredUpdate = false;
    s_bRunningDeferredUpdate = false;
    s_xDeferredUpdateTree.AcquireExclusive();
    s_xDeferredUpdateTree.Internal_Reset();
    s_xDeferredUpdateTree.ReleaseExclusive();
}

void Tolva_Movement_System::ResetAnimationPosePairs()
{
    // Starts at the first animation pair, so the previous pose of the move itself is kept.
    for (unsigned int u = POSE_ANIM_START; u < kuNumPosePairs; ++u)
        m_axPosePairs[u] = Pose{};
}

void Tolva_Movement_System::SetCurrentMoveOrientation(Tolva_Matrix_3x3 const& xOrientation)
{
    SetCurrentMoveOrientation(Tolva_Quat(xOrientation));
}

void Tolva_Movement_System::SetCurrentMoveOrientation(Tolva_Quat const& xOrientation)
{
    m_axPosePairs[POSE_PREVIOUS].m_xOrientation = m_xCurrentOrientation;
    m_xCurrentOrientation = xOrientation;
}

// Derives velocity from the distance covered. With a step of 0.5, going from x 2 to world x 5
// gives a velocity of 6. When bWorld is false, xPosition is an offset in the object's own frame,
// turned by the current orientation and added to the old position. A step of zero or less still
// moves the object but keeps the old velocity, avoiding a division by zero.
void Tolva_Movement_System::UpdateMoveVelocityFromPosition(float fTimeStep, Tolva_Vector_3 const& xPosition, bool bWorld)
{
    Tolva_Vector_3 const xOld = m_xCurrentPosition;
    Tolva_Vector_3 const xNew = bWorld ? xPosition : xOld + m_xCurrentOrientation.Rotate(xPosition);
    m_axPosePairs[POSE_PREVIOUS].m_xPosition = xOld;
    m_xCurrentPosition = xNew;
    if (fTimeStep > 0.0f)
        m_xCurrentVelocity = (xNew - xOld) * (1.0f / fTimeStep);
}

// The reverse: stores the velocity, turned to world space if it was local, then steps the position
// by it. A velocity of 4 over 0.25 moves the object by 1.
void Tolva_Movement_System::UpdateMovePositionFromVelocity(float fTimeStep, Tolva_Vector_3 const& xVelocity, bool bWorld)
{
    m_xCurrentVelocity = bWorld ? xVelocity : m_xCurrentOrientation.Rotate(xVelocity);
    m_axPosePairs[POSE_PREVIOUS].m_xPosition = m_xCurrentPosition;
    m_xCurrentPosition = m_xCurrentPosition + m_xCurrentVelocity * fTimeStep;
}

// Builds a rotation of speed times step radians about the axis, which must have unit length for
// the quaternion to be a unit one. A speed of 2 over 0.5 is 1 radian, so the half angle is 0.5,
// with sine about 0.479 and cosine about 0.878.
void Tolva_Movement_System::UpdateMoveOrientationFromAngularVelocity(float fTimeStep, Tolva_Vector_3 const& xAxis, float fSpeed)
{
    Tolva_Quat xRotation(0.0f, 0.0f, 0.0f, 1.0f);
    if (fSpeed != 0.0f)
    {
        float const fHalf = 0.5f * fTimeStep * fSpeed;
        float const fSin = std::sin(fHalf);
        xRotation = Tolva_Quat(xAxis.x * fSin, xAxis.y * fSin, xAxis.z * fSin, std::cos(fHalf));
    }
    m_axPosePairs[POSE_PREVIOUS].m_xOrientation = m_xCurrentOrientation;
    m_xCurrentOrientation = m_xCurrentOrientation * xRotation;
}

// ---------------------------------------------------------------- records

void Tolva_Movement_System::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    using namespace Tolva_Movement_System_Local;
    Put(rxStream, kuRecordVersion);
    Put(rxStream, m_pxCurrentMove ? m_pxCurrentMove->GetMoveID() : 0u);
    std::vector<Tolva_Move const*> apxWritten;
    for (Tolva_HashTable_ConstIt<Tolva_Move, Tolva_HashTable_DefaultAllocator> it(m_xMoves); it.IsValid(); it.Next())
    {
        Tolva_Move const* const pxMove = it.GetCurrent();
        // Moves that can not be saved are left out, as are those saved only while current when
        // they are not. The count is written after this filter, so it matches the records that
        // follow.
        if (pxMove->CanSave() && (!pxMove->OnlySaveIfCurrentMove() || pxMove == m_pxCurrentMove))
            apxWritten.push_back(pxMove);
    }
    // Identifier order: the same moves always make the same bytes.
    std::sort(apxWritten.begin(), apxWritten.end(), [](Tolva_Move const* a, Tolva_Move const* b) { return a->GetMoveID() < b->GetMoveID(); });
    Put(rxStream, static_cast<unsigned int>(apxWritten.size()));
    for (Tolva_Move const* pxMove : apxWritten)
    {
        Put(rxStream, pxMove->GetMoveID());
        pxMove->WriteToChunkStream(rxStream);
    }
    PutVector3(rxStream, m_xCurrentPosition);
    PutVector3(rxStream, m_xCurrentVelocity);
    PutQuat(rxStream, m_xCurrentOrientation);
    PutVector3(rxStream, m_xInitialPosition);
    PutVector3(rxStream, m_xInitialVelocity);
    PutQuat(rxStream, m_xInitialOrientation);
    PutVector3(rxStream, m_axPosePairs[POSE_PREVIOUS].m_xPosition);
    // Fourth float of the previous position, written as zero and thrown away on reading. It has to
    // stay for the fields after it to line up.
    Put(rxStream, 0.0f);
    PutQuat(rxStream, m_axPosePairs[POSE_PREVIOUS].m_xOrientation);
    Put(rxStream, m_uChainStartMoveID);
    // Widened to four bytes, as the reader expects.
    Put(rxStream, static_cast<unsigned int>(m_uFlags));
}

bool Tolva_Movement_System::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Movement_System_Local;
    // Covers the version, the current identifier and the count.
    if (!HasBytes(rxStream, 12))
    {
        Tolva_CommandConsole::Printf("Movement: system record cut short");
        return false;
    }
    unsigned int uVersion = 0;
    Get(rxStream, uVersion);
    if (uVersion != kuRecordVersion)
        return true;
    unsigned int uCurrentID = 0;
    unsigned int uCount = 0;
    Get(rxStream, uCurrentID);
    Get(rxStream, uCount);
    unsigned int const uLeft = rxStream.GetBytesLeft();
    // Dividing instead of multiplying keeps a huge count from overflowing. With 165 bytes left, 45
    // remain after the pose, room for one move of 23, so a count of 2 is refused; 166 bytes would
    // pass.
    if (uLeft != Tolva_Chunk_Stream::kuUnknownBytesLeft && (uLeft < kuPoseBytes || (uLeft - kuPoseBytes) / kuMinBytesPerMove < uCount))
    {
        Tolva_CommandConsole::Printf("Movement: system record lists %u moves, more than its bytes hold", uCount);
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        if (!HasBytes(rxStream, 4))
            return false;
        unsigned int uMoveID = 0;
        Get(rxStream, uMoveID);
        Tolva_Move* const pxMove = m_xMoves.Find(uMoveID);
        if (!pxMove)
        {
            // The record of a move this system does not hold cannot be
            // passed over (its length is not written): stop here.
            Tolva_CommandConsole::Printf("Movement: saved move 0x%08X is not held by the system, record not read further", uMoveID);
            return false;
        }
        // Each move reads exactly its own part of the stream. A failure here leaves earlier moves
        // already restored, while the system's pose and flags are still unchanged.
        if (!pxMove->ReadFromChunkStream(rxStream))
            return false;
    }
    if (!HasBytes(rxStream, kuPoseBytes))
    {
        Tolva_CommandConsole::Printf("Movement: system record cut short");
        return false;
    }
    GetVector3(rxStream, m_xCurrentPosition);
    GetVector3(rxStream, m_xCurrentVelocity);
    GetQuat(rxStream, m_xCurrentOrientation);
    GetVector3(rxStream, m_xInitialPosition);
    GetVector3(rxStream, m_xInitialVelocity);
    GetQuat(rxStream, m_xInitialOrientation);
    GetVector3(rxStream, m_axPosePairs[POSE_PREVIOUS].m_xPosition);
    float fUnused = 0.0f;
    Get(rxStream, fUnused);
    GetQuat(rxStream, m_axPosePairs[POSE_PREVIOUS].m_xOrientation);
    Get(rxStream, m_uChainStartMoveID);
    unsigned int uFlags = 0;
    Get(rxStream, uFlags);
    // The updating bit belongs to a running loop, never to a record.
    m_uFlags = static_cast<uint8_t>(uFlags & ~kuFlagUpdating);
    if (uCurrentID)
    {
        Tolva_Move* const pxMove = m_xMoves.Find(uCurrentID);
        // The current move is restored by pointer without calling Start, since its state came from
        // its own record. An identifier that is not in the table leaves the current move as it
        // was.
        if (pxMove && (pxMove->OnlySaveIfCurrentMove() || pxMove->CanSave()))
            m_pxCurrentMove = pxMove;
    }
    return true;
}
