/*
 * Counts the players looking at a point and triggers once enough of them have looked for long
 * enough. On activation the server half sends its settings to the clients in a fixed byte layout,
 * which WriteCreateData packs and the client's HandleMessage unpacks, so both must change
 * together. The client half tests its players' cameras at intervals and reports a changed count as
 * an old and new pair. The server adds the difference to a running total, samples that total in
 * Update and runs the look timer, from which ShouldTrigger and ShouldUnTrigger decide.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_LookAtTrigger.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_EntityFromRecord.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Player.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>
#include <cstring>
#include <new>

namespace Tolva_ServerEntity_LookAtTrigger_Local
{
namespace
{
// Create data offsets.
constexpr unsigned int kuOffsetMode = 20;
constexpr unsigned int kuOffsetPlayer = 24;
constexpr unsigned int kuOffsetParent = 28;
// Holds the offset from the parent when the parent guid is set, otherwise the world position.
constexpr unsigned int kuOffsetPosition = 32;
constexpr unsigned int kuOffsetDirection = 44;
// Each vector takes twelve bytes, so 32 + 12 = 44 for the direction and 44 + 12 = 56 for the
// flags.
constexpr unsigned int kuOffsetFlags = 56;
// Local direction travels in bit 4 of the flags byte, whatever its bit in the settings word;
// packing and unpacking both use this constant.
constexpr uint8_t kucPayloadLocalDirection = 1u << 4;

// Copies bytes instead of writing through a cast pointer, so the offset need not be aligned for T.
// Values keep the machine's own byte order, which Put and Get must therefore share. T has to be
// trivially copyable.
template <class T>
void Put(unsigned char* pucOut, unsigned int uOffset, T const& xValue)
{
    std::memcpy(pucOut + uOffset, &xValue, sizeof xValue);
}
template <class T>
T Get(unsigned char const* pucIn, unsigned int uOffset)
{
    T xValue;
    std::memcpy(&xValue, pucIn + uOffset, sizeof xValue);
    return xValue;
}

// Mᵀ·v and M·v with M's nine elements in storage order.
Tolva_Vector_3 TransposedTimes(Tolva_Matrix_3x3 const& m, Tolva_Vector_3 const& v)
{
    // Undoes Times when M is a pure rotation, because the inverse of a rotation is its transpose.
    // With the rows (0, -1, 0), (1, 0, 0), (0, 0, 1), Times turns (1, 0, 0) into (0, 1, 0) and
    // this turns it back.
    return {m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z, m[2] * v.x + m[5] * v.y + m[8] * v.z};
}
Tolva_Vector_3 Times(Tolva_Matrix_3x3 const& m, Tolva_Vector_3 const& v)
{
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z, m[6] * v.x + m[7] * v.y + m[8] * v.z};
}

// A random start within one period spreads the work of triggers that begin together over several
// updates.
float RandomPhase() { return Tolva_Random::s_xSharedGenerator.GetUnitFloat() * Tolva_ServerEntity_LookAtTrigger::kfSamplePeriod; }

// A step that is not a number moves no timer.
float GameStep()
{
    float const fStep = Tolva_Timers::GetGameTime();
    return std::isfinite(fStep) ? fStep : 0.0f;
}
} // namespace
} // namespace Tolva_ServerEntity_LookAtTrigger_Local

// ---------------------------------------------------------------------------
// Server half

Tolva_ServerEntity_LookAtTrigger::Tolva_ServerEntity_LookAtTrigger(unsigned short usClassID, bool bActive)
    : Tolva_ServerEntity_Trigger(usClassID, bActive), m_fSamplingPhase(Tolva_ServerEntity_LookAtTrigger_Local::RandomPhase())
{
}

Tolva_ServerEntity_LookAtTrigger::Tolva_ServerEntity_LookAtTrigger(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_Trigger(usClassID, uGuid), m_fSamplingPhase(Tolva_ServerEntity_LookAtTrigger_Local::RandomPhase())
{
}

Tolva_Entity_Server* Tolva_ServerEntity_LookAtTrigger::Create(unsigned int uGuid)
{
    return new (std::nothrow) Tolva_ServerEntity_LookAtTrigger(kusClassID, uGuid);
}

Tolva_Entity_Server* Tolva_ServerEntity_LookAtTrigger::CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_EntityFromRecord<Tolva_ServerEntity_LookAtTrigger>(rxStream, kusClassID, uGuid);
}

void Tolva_ServerEntity_LookAtTrigger::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
    // The client half shares the class id and comes into being through the create message.
    Tolva_EntityClass_Registry::RegisterEntityClass_Client(kusClassID, kszClassName, nullptr,
                                                           &Tolva_ClientEntity_LookAtTrigger::CreateFromCreateMessage, nullptr, false);
}

bool Tolva_ServerEntity_LookAtTrigger::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != kusMsgLookerCount)
        return Tolva_ServerEntity_Trigger::HandleMessage(pxMessage);
    int32_t aiCounts[2] = {0, 0};
    // Reports that arrive while inactive are dropped, because OnDeactivation has cleared the total
    // and a late difference would spoil the next count. A payload too short for the pair is
    // dropped as well.
    if (!IsEntityActive() || !pxMessage->pData || pxMessage->uDataSize < sizeof aiCounts)
        return true;
    std::memcpy(aiCounts, pxMessage->pData, sizeof aiCounts);
    // Reports are another machine's word: worked wide and kept to what the
    // players present could add up to.
    long long const llPlayers = static_cast<long long>(Tolva_Entity_Player::s_xList.GetCount());
    // The pair is the old count, then the new one: a total of 3 and a report of 2, 0 give 3 + 0 -
    // 2 = 1. With 2 players present, a total of 1 and a report of 0, 5 give 6, which is cut to 2.
    long long llTotal = static_cast<long long>(m_iLookerTotal) + aiCounts[1] - aiCounts[0];
    llTotal = llTotal < 0 ? 0 : (llTotal > llPlayers ? llPlayers : llTotal);
    m_iLookerTotal = static_cast<int32_t>(llTotal);
    return true;
}

void Tolva_ServerEntity_LookAtTrigger::Update()
{
    if (IsDestroyed() || Tolva_Entity_System::IsCurrentlyDestroyingAllEntities() || !IsEntityActive())
        return;
    float const fStep = Tolva_ServerEntity_LookAtTrigger_Local::GameStep();
    m_fSamplingPhase -= fStep;
    if (m_fSamplingPhase < 0.0f)
    {
        // Adding the period instead of setting it keeps the overshoot, so the sampling rate holds
        // on average. Decisions use the snapshot, not the live total, so changes between two
        // samples go unseen.
        m_fSamplingPhase += kfSamplePeriod;
        m_iCountSnapshot = m_iLookerTotal;
    }
    // The timer runs down only while enough players look. When they stop, the flag decides: with
    // it the full look time is loaded again, so the look must be unbroken; without it the timer
    // keeps its value and separate looks add up. With 2 seconds on the timer and looks of 1.5 and
    // 0.5 seconds, only the second case gets to zero.
    if (m_iCountSnapshot >= m_xSettings.iRequiredCount)
        m_fLookTimer -= fStep;
    else if (m_xSettings.uFlags & FLAG_LOAD_LOOK_TIMER)
        m_fLookTimer = m_xSettings.fLookTime;
    // Runs after the snapshot and the timer have moved, so what the base does works with this
    // step's values.
    Tolva_ServerEntity_Trigger::Update();
}

// Call this only where the trigger will be carried out: answering true also sets the triggered
// flag in the settings.
bool Tolva_ServerEntity_LookAtTrigger::ShouldTrigger()
{
    if (IsTriggered() || m_iCountSnapshot < m_xSettings.iRequiredCount || m_fLookTimer > 0.0f)
        return false;
    m_xSettings.uFlags |= FLAG_TRIGGERED;
    return true;
}

bool Tolva_ServerEntity_LookAtTrigger::ShouldUnTrigger()
{
    // The reverse of the trigger condition: too few lookers is enough, and so is a look timer back
    // above zero.
    if (!IsTriggered() || (m_iCountSnapshot >= m_xSettings.iRequiredCount && m_fLookTimer <= 0.0f))
        return false;
    m_xSettings.uFlags &= ~static_cast<uint32_t>(FLAG_TRIGGERED);
    return true;
}

bool Tolva_ServerEntity_LookAtTrigger::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const
{
    if (uNameHash == kuPropPosition)
    {
        rxOut = m_xSettings.xPosition;
        return true;
    }
    return Tolva_ServerEntity_Trigger::GetProperty(uNameHash, rxOut, xArgument);
}

void Tolva_ServerEntity_LookAtTrigger::WriteCreateData(unsigned char (&aucOut)[kuCreateDataBytes]) const
{
    using namespace Tolva_ServerEntity_LookAtTrigger_Local;
    Settings const& s = m_xSettings;
    bool const bScreen = (s.uFlags & FLAG_SCREEN_MODE) != 0;
    bool const bParent = s.uParentGuid != TOLVA_GUID_NONE;
    // Clears the buffer first, so bytes that no field covers go out as zero and not as old stack
    // contents.
    std::memset(aucOut, 0, sizeof aucOut);
    Put(aucOut, 0, s.fMaxDistance);
    Put(aucOut, 4, s.fMinDistance);
    // One pair of slots serves both modes. The screen mode bit in the flags byte tells the client
    // whether they hold screen fractions or view cosines.
    Put(aucOut, 8, bScreen ? s.afScreenRange[0] : s.afViewRange[0]);
    Put(aucOut, 12, bScreen ? s.afScreenRange[1] : s.afViewRange[1]);
    Put(aucOut, 16, s.fFacingThreshold);
    Put(aucOut, kuOffsetMode, s.uMode);
    Put(aucOut, kuOffsetPlayer, s.iPlayerNumber);
    Put(aucOut, kuOffsetParent, s.uParentGuid);
    // With a parent the client gets an offset and adds the parent's position at each check, so the
    // point follows a moving parent without further messages.
    Put(aucOut, kuOffsetPosition, bParent ? s.xOffset : s.xPosition);
    Put(aucOut, kuOffsetDirection, (bParent && (s.uFlags & FLAG_LOCAL_DIRECTION)) ? s.xLocalDirection : s.xDirection);
    // The first three flags keep their bit values, so both halves must agree on them. Invert goes
    // to bit 2 and local direction to bit 4.
    aucOut[kuOffsetFlags] = static_cast<unsigned char>((s.uFlags & (FLAG_SCREEN_MODE | FLAG_LINE_OF_SIGHT | FLAG_SCALE_WITH_FOV)) |
                                                       ((s.uFlags & FLAG_INVERT) ? 1u << 2 : 0u) |
                                                       ((s.uFlags & FLAG_LOCAL_DIRECTION) ? kucPayloadLocalDirection : 0u));
}

void Tolva_ServerEntity_LookAtTrigger::MakeCreateMessage(unsigned int uMachine, bool bFlagged)
{
    // An inactive trigger creates nothing on the clients; OnActivation sends the message when it
    // is switched on.
    if (!IsEntityActive())
        return;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgCreateWithPayload, kuCreateDataBytes, GetClassID(), nullptr);
    if (!pxMessage)
        return;
    unsigned char aucData[kuCreateDataBytes];
    WriteCreateData(aucData);
    std::memcpy(pxMessage->pData, aucData, kuCreateDataBytes);
    SendCreateMessage(pxMessage, uMachine, bFlagged);
}

void Tolva_ServerEntity_LookAtTrigger::OnActivation()
{
    Tolva_ServerEntity_Trigger::OnActivation();
    // MakeCreateMessage sends nothing for an inactive entity, so the active state must be set by
    // this point.
    if (HasTestingClient(m_xSettings.uMode))
        MakeCreateMessage(TOLVA_GUID_NONE, true);
}

void Tolva_ServerEntity_LookAtTrigger::OnDeactivation()
{
    if (HasTestingClient(m_xSettings.uMode))
    {
        if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgDestroy, 0, 0, nullptr))
        {
            pxMessage->bGuaranteed = true;
            Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
        }
    }
    // The client halves that reported these counts go with the destroy message, so the next
    // activation starts from zero.
    m_iLookerTotal = 0;
}

void Tolva_ServerEntity_LookAtTrigger::OnUnTrigger()
{
    Tolva_ServerEntity_Trigger::OnUnTrigger();
    // The base runs first, while the entity is still active. With this flag the trigger then stays
    // off until something activates it again.
    if (m_xSettings.uFlags & FLAG_DEACTIVATE_ON_UNTRIGGER)
        SetEntityActive(false);
}

void Tolva_ServerEntity_LookAtTrigger::CalculatePositionRelativeToParent()
{
    using namespace Tolva_ServerEntity_LookAtTrigger_Local;
    Tolva_Vector_3 xParentPosition;
    Tolva_Matrix_3x3 xParentOrientation;
    // When the parent cannot be found, the stored offset and local direction stay as they were.
    if (!Tolva_LookAtTrigger_Parent::Find(m_xSettings.uParentGuid, false, xParentPosition, xParentOrientation))
        return;
    // The offset starts in world axes: a parent at (10, 0, 0) and a point at (12, 0, 0) give (2,
    // 0, 0). Only with local direction is it then turned, in place, into the parent's axes, so
    // this line must come first. CountLookers tests the same flag to know which form it has.
    m_xSettings.xOffset = m_xSettings.xPosition - xParentPosition;
    if (m_xSettings.uFlags & FLAG_LOCAL_DIRECTION)
    {
        m_xSettings.xLocalDirection = TransposedTimes(xParentOrientation, m_xSettings.xDirection);
        m_xSettings.xOffset = TransposedTimes(xParentOrientation, m_xSettings.xOffset);
    }
}

bool Tolva_ServerEntity_LookAtTrigger::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_ServerEntity_Trigger::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // Reads into a copy, so a refused record leaves these settings untouched, and the parent
    // fields that a version 0 record lacks keep their present values.
    Settings s = m_xSettings;
    int32_t iVersion = 0;
    bool const bOk = xIn.Read(iVersion) && xIn.Read(s.fMaxDistance) && xIn.Read(s.fMinDistance) && xIn.Read(s.afViewRange[0]) &&
                     xIn.Read(s.afViewRange[1]) && xIn.Read(s.afScreenRange[0]) && xIn.Read(s.afScreenRange[1]) &&
                     xIn.Read(s.fLookTime) && xIn.Read(s.fFacingThreshold) && xIn.Read(s.uMode) && xIn.Read(s.iPlayerNumber) &&
                     xIn.Read(s.iRequiredCount) && xIn.Read(s.xPosition) && xIn.Read(s.xDirection) && xIn.Read(s.uFlags) &&
                     (iVersion < 1 || (xIn.Read(s.uParentGuid) && xIn.Read(s.xOffset) && xIn.Read(s.xLocalDirection)));
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Look-at trigger %u: record (version %d) cut short", GetGuid(), iVersion);
        return false;
    }
    // A look time that is no number would hold the look timer forever.
    if (std::isnan(s.fLookTime))
    {
        Tolva_CommandConsole::Printf("Look-at trigger %u: its look time is not a number; refused", GetGuid());
        return false;
    }
    m_xSettings = s;
    return true;
}

void Tolva_ServerEntity_LookAtTrigger::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerEntity_Trigger::WriteToChunkStream(rxStream);
    Settings const& s = m_xSettings;
    // The flags go out whole, so the triggered state is part of the record. The order must match
    // the reading chain; the parent fields stand last because they are read only from version 1
    // on.
    rxStream << kiRecordVersion << s.fMaxDistance << s.fMinDistance << s.afViewRange[0] << s.afViewRange[1] << s.afScreenRange[0]
             << s.afScreenRange[1] << s.fLookTime << s.fFacingThreshold << s.uMode << s.iPlayerNumber << s.iRequiredCount << s.xPosition
             << s.xDirection << s.uFlags << s.uParentGuid << s.xOffset << s.xLocalDirection;
}

// ---------------------------------------------------------------------------
// Client half

Tolva_ClientEntity_LookAtTrigger::Tolva_ClientEntity_LookAtTrigger(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), Tolva_Entity_Client(usClassID, uGuid)
{
    // Updates must start before any create data has arrived, because Update is what asks for it
    // when it is missing.
    AddToUpdateableList();
}

Tolva_Entity* Tolva_ClientEntity_LookAtTrigger::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload)
        return nullptr;
    Tolva_ClientEntity_LookAtTrigger* const pxClient = new (std::nothrow) Tolva_ClientEntity_LookAtTrigger(kusClassID, pxMessage->uEntityGuid);
    // The entity is returned even if HandleMessage finds the data too short; it then exists
    // without settings and Update requests them.
    if (pxClient)
        pxClient->HandleMessage(pxMessage);
    return pxClient;
}

bool Tolva_ClientEntity_LookAtTrigger::HandleMessage(Tolva_Message const* pxMessage)
{
    using namespace Tolva_ServerEntity_LookAtTrigger_Local;
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload)
        return Tolva_Entity_Client::HandleMessage(pxMessage);
    // The size is a lower bound: a longer payload is accepted and its tail left unread. A short
    // one is consumed without touching the fields.
    if (!pxMessage->pData || pxMessage->uDataSize < Tolva_ServerEntity_LookAtTrigger::kuCreateDataBytes)
    {
        Tolva_CommandConsole::Printf("Look-at trigger %u: create data of %u bytes, %u expected; ignored", GetGuid(), pxMessage->uDataSize,
                                     Tolva_ServerEntity_LookAtTrigger::kuCreateDataBytes);
        return true;
    }
    unsigned char const* const pucData = static_cast<unsigned char const*>(pxMessage->pData);
    CreateFields xFields;
    xFields.fMaxDistance = Get<float>(pucData, 0);
    xFields.fMinDistance = Get<float>(pucData, 4);
    xFields.afRange[0] = Get<float>(pucData, 8);
    xFields.afRange[1] = Get<float>(pucData, 12);
    xFields.fFacingThreshold = Get<float>(pucData, 16);
    xFields.uMode = Get<uint32_t>(pucData, kuOffsetMode);
    xFields.iPlayerNumber = Get<int32_t>(pucData, kuOffsetPlayer);
    xFields.uParentGuid = Get<uint32_t>(pucData, kuOffsetParent);
    xFields.xPosition = Get<Tolva_Vector_3>(pucData, kuOffsetPosition);
    xFields.xDirection = Get<Tolva_Vector_3>(pucData, kuOffsetDirection);
    uint8_t const ucFlags = pucData[kuOffsetFlags];
    xFields.bScreenMode = (ucFlags & FLAG_SCREEN_MODE) != 0;
    xFields.bLineOfSight = (ucFlags & FLAG_LINE_OF_SIGHT) != 0;
    xFields.bInvert = (ucFlags & FLAG_INVERT) != 0;
    xFields.bScaleWithFOV = (ucFlags & FLAG_SCALE_WITH_FOV) != 0;
    xFields.bLocalDirection = (ucFlags & kucPayloadLocalDirection) != 0;
    ApplyCreateFields(xFields);
    return true;
}

void Tolva_ClientEntity_LookAtTrigger::ApplyCreateFields(CreateFields const& xFields)
{
    m_fMaxDistance = xFields.fMaxDistance;
    m_fMinDistance = xFields.fMinDistance;
    m_afRange[0] = xFields.afRange[0];
    m_afRange[1] = xFields.afRange[1];
    m_fFacingThreshold = xFields.fFacingThreshold;
    m_uMode = xFields.uMode;
    m_iPlayerNumber = xFields.iPlayerNumber;
    m_uParentGuid = xFields.uParentGuid;
    bool const bParent = m_uParentGuid != TOLVA_GUID_NONE;
    // A local direction means nothing without a parent, so the bit is dropped and the direction is
    // taken as a world one.
    bool const bLocal = bParent && xFields.bLocalDirection;
    if (bParent)
        m_xOffset = xFields.xPosition;
    else
        m_xWorldPosition = xFields.xPosition;
    if (bLocal)
        m_xLocalDirection = xFields.xDirection;
    else
        m_xWorldDirection = xFields.xDirection;
    auto const Flag = [](bool bSet, unsigned int uFlag) { return bSet ? uFlag : 0u; };
    // Rebuilt from nothing, so flags from an earlier create message do not linger.
    m_ucFlags = static_cast<uint8_t>(Flag(xFields.bScreenMode, FLAG_SCREEN_MODE) | Flag(xFields.bLineOfSight, FLAG_LINE_OF_SIGHT) |
                                     Flag(xFields.bInvert, FLAG_INVERT) | Flag(xFields.bScaleWithFOV, FLAG_SCALE_WITH_FOV) |
                                     FLAG_CREATE_DATA_RECEIVED | Flag(bLocal, FLAG_LOCAL_DIRECTION));
    // The same timer paced the requests for create data until now; from here it paces the looker
    // checks.
    m_fCheckTimer = Tolva_ServerEntity_LookAtTrigger_Local::RandomPhase();
}

// Tests the point against the currently selected camera, so the caller must select the player's
// camera first. Each test can only reject, and the ray against the environment is cast only when
// the arithmetic tests have passed.
bool Tolva_ClientEntity_LookAtTrigger::Passes(Tolva_Vector_3 const& xPoint, Tolva_Vector_3 const& xDirection) const
{
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    Tolva_Vector_3 xToPoint = xPoint - rxCamera.m_xPosition;
    float const fDistance = xToPoint.Magnitude();
    // With the camera exactly on the point the vector stays zero, which avoids a division by zero;
    // the view cosine is then 0.
    if (fDistance != 0.0f)
        xToPoint *= 1.0f / fDistance;

    float fMax = m_fMaxDistance;
    float fMin = m_fMinDistance;
    if (m_ucFlags & FLAG_SCALE_WITH_FOV)
    {
        // A camera without a field of view leaves the limits as they are
        // (the division would give infinities and NaN).
        float const fScale = 2.0f * rxCamera.m_fHalfVerticalFOV * kfFieldOfViewScale;
        // Dividing widens the limits as the field of view narrows: a scale of 0.5 turns a maximum
        // of 20 into 40, so a zoomed view reaches further.
        if (fScale > 0.0f && std::isfinite(fScale))
        {
            fMax /= fScale;
            fMin /= fScale;
        }
    }
    if (fDistance > fMax || fDistance < fMin)
        return false;

    if (m_ucFlags & FLAG_SCREEN_MODE)
    {
        Tolva_Vector_3 xScreen = xPoint;
        rxCamera.ProjectWorldCoordsToScreenSpace(xScreen, false);
        float const fX = std::fabs(xScreen.x - 0.5f);
        float const fY = std::fabs(xScreen.y - 0.5f);
        // Both values are half-widths around the screen centre at 0.5. Ranges of 0.2 and 0.5 give
        // 0.4 and 0.25: the point must lie between 0.1 and 0.9 on both axes, yet outside the
        // middle square from 0.25 to 0.75.
        float const fWindow = (1.0f - m_afRange[0]) * 0.5f;
        float const fExcluded = m_afRange[1] * 0.5f;
        // Written as a negated comparison so that a depth that is not a number is rejected along
        // with zero and negative ones.
        if (!(xScreen.z > 0.0f) || fX > fWindow || fY > fWindow || (fX < fExcluded && fY < fExcluded))
            return false;
    }
    else
    {
        Tolva_Vector_3 xForward;
        rxCamera.GetForwardVector(xForward, false);
        float const fCosine = xForward.Dot(xToPoint);
        // The limits are cosines, so a larger value lies nearer the view axis: a lower limit of
        // 0.9 allows about 26 degrees away from it.
        if (fCosine < m_afRange[0] || fCosine > m_afRange[1])
            return false;
    }

    // A threshold of 1 or more switches this test off. Otherwise the direction must point back
    // towards the camera: for a unit direction, head on gives 1 and side on gives 0, so 0.5 allows
    // about 60 degrees to either side.
    if (m_fFacingThreshold < 1.0f && -xDirection.Dot(xToPoint) < m_fFacingThreshold)
        return false;

    if (m_ucFlags & FLAG_LINE_OF_SIGHT)
    {
        Tolva_LOS_InputData xQuery;
        // The ray starts at the camera and is as long as the distance to the point, so geometry
        // behind the point does not block the view.
        xQuery.Initialise(rxCamera.m_xPosition, xToPoint, 0u, fDistance, false, 0u);
        Tolva_LOS_OutputData xAnswer;
        xAnswer.Reset(fDistance);
        Tolva_LOS::TestAgainstEnvironment(&xQuery, &xAnswer);
        if (xAnswer.ucEnvironmentHit)
            return false;
    }
    return true;
}

int Tolva_ClientEntity_LookAtTrigger::CountLookers() const
{
    using namespace Tolva_ServerEntity_LookAtTrigger_Local;
    Tolva_Vector_3 xPoint = m_xWorldPosition;
    Tolva_Vector_3 xDirection = m_xWorldDirection;
    bool bPointMissing = false;
    if (m_uParentGuid != TOLVA_GUID_NONE)
    {
        Tolva_Vector_3 xParentPosition;
        Tolva_Matrix_3x3 xParentOrientation;
        if (!Tolva_LookAtTrigger_Parent::Find(m_uParentGuid, true, xParentPosition, xParentOrientation))
            bPointMissing = true;
        else if (m_ucFlags & FLAG_LOCAL_DIRECTION)
        {
            // Turns direction and offset back into world axes, the reverse of
            // CalculatePositionRelativeToParent, using the parent's orientation at this moment.
            xDirection = Times(xParentOrientation, m_xLocalDirection);
            xPoint = xParentPosition + Times(xParentOrientation, m_xOffset);
        }
        else
            xPoint = xParentPosition + m_xOffset;
    }

    bool const bInvert = (m_ucFlags & FLAG_INVERT) != 0;
    unsigned int const uPreviousCamera = Tolva_Camera::GetCameraIndex();
    int const iCameras = Tolva_Camera::GetNumberOfCameras();
    // Player i looks through camera i, in guid order (player 1000 through
    // camera 0): only the players with the lowest guids have a camera, so
    // the walk keeps those few, sorted, without allocating.
    Tolva_Entity_Player const* apxPlayers[Tolva_Camera::kuMaxCameras] = {};
    int iPlayers = 0;
    int const iKept = iCameras < static_cast<int>(Tolva_Camera::kuMaxCameras) ? iCameras : static_cast<int>(Tolva_Camera::kuMaxCameras);
    for (Tolva_EntityHashTable_ConstIt<Tolva_Entity_Player> xIt(Tolva_Entity_Player::s_xList, false); xIt.GetCurrent(); xIt.Next())
    {
        Tolva_Entity_Player const* const pxPlayer = xIt.GetCurrent();
        // Insertion into a sorted array of fixed size: a new player takes the next free slot, or
        // starts one past the end when the array is full, and larger guids move up or drop out.
        // With two slots, guids 1003, 1001, 1002 give 1003, then 1001, 1003, then 1001, 1002.
        int iAt = iPlayers < iKept ? iPlayers++ : iKept;
        for (; iAt > 0 && apxPlayers[iAt - 1]->GetGuid() > pxPlayer->GetGuid(); --iAt)
            if (iAt < iKept)
                apxPlayers[iAt] = apxPlayers[iAt - 1];
        if (iAt < iKept)
            apxPlayers[iAt] = pxPlayer;
    }
    int iCount = 0;
    for (int i = 0; i < iPlayers; ++i)
    {
        // Bit 0 of the mode admits every player. Without it only the chosen one counts: player
        // number 2 means guid 1002.
        if (!(m_uMode & 1u) && apxPlayers[i]->GetGuid() != static_cast<unsigned int>(m_iPlayerNumber) + 1000u)
            continue;
        // The callback receives the camera index, not the guid. A player it refuses is not
        // counted, even when the test is inverted.
        if (s_pfnGetCanTriggerCallback && !s_pfnGetCanTriggerCallback(i))
            continue;
        // A missing parent counts as a failed test, so an inverted trigger counts each admitted
        // player and a plain one counts none.
        if (bPointMissing)
        {
            iCount += bInvert ? 1 : 0;
            continue;
        }
        Tolva_Camera::SelectCamera(static_cast<unsigned int>(i));
        // Inversion applies to each player, not to the sum: with two players and one of them
        // looking, the count is 1 either way.
        if (Passes(xPoint, xDirection) != bInvert)
            ++iCount;
    }
    // The selected camera is shared state that the loop has changed, so it is put back for later
    // code. An index outside the camera range is not selected again.
    if (Tolva_Camera::GetCameraIndex() != uPreviousCamera && uPreviousCamera < Tolva_Camera::kuMaxCameras)
        Tolva_Camera::SelectCamera(uPreviousCamera);
    return iCount;
}

void Tolva_ClientEntity_LookAtTrigger::Update()
{
    float const fStep = Tolva_ServerEntity_LookAtTrigger_Local::GameStep();
    if (!HasCreateData())
    {
        m_fCheckTimer -= fStep;
        if (m_fCheckTimer <= 0.0f)
        {
            // Asks again every second until the data arrives, so one lost request or answer only
            // delays the start.
            m_fCheckTimer = 1.0f;
            if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(Tolva_Entity_Server::kusMsgRequestCreate, 0, 0, nullptr))
                Send(pxMessage);
        }
        return;
    }
    if (!IsEntityActive() || !Tolva_ServerEntity_LookAtTrigger::HasTestingClient(m_uMode))
        return;
    m_fCheckTimer -= fStep;
    if (m_fCheckTimer > 0.0f)
        return;
    // After a step longer than the period the timer can still be at or below zero, and the next
    // update then checks again.
    m_fCheckTimer += Tolva_ServerEntity_LookAtTrigger::kfSamplePeriod;
    int32_t const iOld = m_iLookerCount;
    m_iLookerCount = CountLookers();
    if (m_iLookerCount == iOld)
        return;
    // The old count travels with the new one because several machines may feed one server total,
    // which needs the difference and not this machine's count alone.
    int32_t const aiCounts[2] = {iOld, m_iLookerCount};
    if (Tolva_Message* const pxMessage =
            Tolva_Network::CreateMessage(Tolva_ServerEntity_LookAtTrigger::kusMsgLookerCount, sizeof aiCounts, 0, nullptr))
    {
        std::memcpy(pxMessage->pData, aiCounts, sizeof aiCounts);
        Send(pxMessage);
    }
}
