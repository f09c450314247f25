/*
 * Runs the level's single wind: a server entity varies its speed over time and sends the velocity,
 * and a client entity hands that velocity to a global directional affector and to ballistics. The
 * server loads its tuning from a blueprint, then moves between a gradual change of speed and a
 * hold, with gusts drawn at intervals. A create message gives the client gust speed, velocity and
 * blueprint; later updates carry the velocity alone. Each half keeps one instance in a file-level
 * pointer, and both pick a preset by the game's wind strength before falling back to the entity's
 * own blueprint.
 */
#include "Project/Tamber4/Game/Independent/Entity/Affectors/ZT_Affector_Wind.h"

#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tolva/Independent/Affectors/Tolva_Affector_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_RecordValues.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace ZT_Affector_Wind_Local
{
namespace
{
// Shared by the whole server side and not held by the entity. InitialiseFromBlueprint fills it, so
// that must run before the speeds and holds are drawn from it.
ZT_WindTuning g_xWindTuning;
ZT_ServerEntity_Affector_Wind* g_pxServerWind = nullptr;
ZT_ClientEntity_Affector_Wind* g_pxClientWind = nullptr;
// Handle of the affector the client wind drives; -1 means none has been created.
int g_iWindAffectorHandle = -1;

// Each pair is a least value and a range added to it by a draw: an ordinary hold lasts 1 to 10,
// and an ordinary change 2 to 5.
constexpr float kfMinHold = 1.0f, kfHoldRange = 9.0f;
constexpr float kfMinChange = 2.0f, kfChangeRange = 3.0f;
// Taken off the time left of an ordinary change, which so starts slightly under way. It must stay
// below kfMinChange: with no time left, Update would skip the change and never reach EndChange,
// which sets the hold.
constexpr float kfChangeLead = 0.1f;
// A saved running change's bounds: speeds and times past them are a
// damaged record's.
constexpr float kfMostSavedSpeed = 1.0e4f, kfLongestSavedTime = 1.0e6f;

float Draw() { return Tolva_Random::s_xSharedGenerator.GetUnitFloat(); }

// The create payload: gust speed, velocity, the blueprint's name hash.
struct CreatePayload
{
    float fMaxGustSpeed = 0.0f;
    Tolva_Vector_3 xVelocity;
    unsigned int uBlueprintHash = 0;
};
// The struct is copied byte for byte into and out of the message, so its layout is the message
// format. Padding or a new member would move the offsets that RegisterFields gives.
static_assert(sizeof(CreatePayload) == ZT_Wind::kuCreateBytes);
}  // namespace
}  // namespace ZT_Affector_Wind_Local

// ---- presets -------------------------------------------------------------------

unsigned int ZT_Wind::PresetNameForLevel(int iLevel)
{
    switch (iLevel)
    {
    case 0: return 0xFCC6E163u;
    case 1: return 0x1B22820Eu;
    case 2: return 0x717BF336u;
    case 3: return 0xEFB720D4u;
    default: return 0;
    }
}

// One above the setting, so strength 0 asks for level 1 and strength 2 for level 3.
int ZT_Wind::GetWindLevel() { return static_cast<int>(ZT_Settings::s_xGame.m_uWindStrength) + 1; }

// The client's choice of blueprint: the preset for the current level if it exists, else the wind's
// own. The result may be null when neither is found, so callers must test it.
// InitialiseFromBlueprint makes the same choice on the server, and the two must agree for the
// client's bounds to fit the speeds sent.
Tolva_Blueprint const* ZT_Wind::ChooseBlueprint(unsigned int uTypeHash, unsigned int uOwnHash)
{
    int const iLevel = GetWindLevel();
    Tolva_Blueprint const* pxPreset = nullptr;
    if (iLevel != -1)
        pxPreset = Tolva_Blueprint_System::GetBlueprintByHashID(uTypeHash, PresetNameForLevel(iLevel));
    return pxPreset ? pxPreset : Tolva_Blueprint_System::GetBlueprintByHashID(uTypeHash, uOwnHash);
}

// Describes the two wind messages to the network layer and returns false for other message types
// or when a field fails to register.
bool ZT_Wind::RegisterFields(unsigned short usMsgID, unsigned short usClassID)
{
    using ZT_Affector_Wind_Local::CreatePayload;
    if (usMsgID == Tolva_Entity_Server::kusMsgCreateWithPayload)
    {
        // The record is the whole 20-byte payload (the blueprint hash lies at 16).
        Tolva_NetMsg* const pxType = new Tolva_NetMsg(usMsgID, usClassID, 5, kuCreateBytes);
        bool bOk = true;
        // The velocity's three floats at 4, 8 and 12 are registered first, then the gust speed at
        // 0. Registration order therefore differs from the order in memory.
        for (unsigned int uOffset : {4u, 8u, 12u, 0u})
            bOk &= pxType->RegisterFloatFieldBits(nullptr, TOLVA_NETMSG_FIELD_RANGED_FLOAT, uOffset, 32, 8, -1.0f, 1.0f, 1,
                                                  TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.01f);
        bOk &= pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, offsetof(CreatePayload, uBlueprintHash), 32, 1,
                                     TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
        pxType->EndRegistration();
        return bOk;
    }
    if (usMsgID == Tolva_Entity_Server::kusMsgClientUpdate)
    {
        Tolva_NetMsg* const pxType = new Tolva_NetMsg(usMsgID, usClassID, 1, kuUpdateBytes);
        // One vector of 96 bits, three floats of 32, sent by how far it has moved and not by any
        // change at all.
        bool const bOk = pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_VECTOR3, 0, 96, 1, TOLVA_NETMSG_THRESHOLD_DISTANCE, 0.01f);
        pxType->EndRegistration();
        return bOk;
    }
    return false;
}

// ---- the server half ----------------------------------------------------------------

ZT_ServerEntity_Affector_Wind::ZT_ServerEntity_Affector_Wind(unsigned int uGuid) : Tolva_Entity_Server(ZT_Wind::kusClassID, uGuid)
{
    ZT_Affector_Wind_Local::g_pxServerWind = this;
}

ZT_ServerEntity_Affector_Wind::~ZT_ServerEntity_Affector_Wind()
{
    // Clears the pointer only if it is this wind's, so destroying another object cannot unregister
    // the live one.
    if (ZT_Affector_Wind_Local::g_pxServerWind == this)
        ZT_Affector_Wind_Local::g_pxServerWind = nullptr;
}

Tolva_Entity_Server* ZT_ServerEntity_Affector_Wind::Create(unsigned int uGuid)
{
    using namespace ZT_Affector_Wind_Local;
    // Handing the first wind back would give the registry one object twice.
    if (g_pxServerWind)
    {
        Tolva_CommandConsole::Printf("Wind %u: the level already has wind %u; this one is not made\n", uGuid, g_pxServerWind->GetGuid());
        return nullptr;
    }
    return new (std::nothrow) ZT_ServerEntity_Affector_Wind(uGuid);
}

ZT_ServerEntity_Affector_Wind* ZT_ServerEntity_Affector_Wind::GetInstance() { return ZT_Affector_Wind_Local::g_pxServerWind; }

ZT_WindTuning const& ZT_ServerEntity_Affector_Wind::GetTuning() { return ZT_Affector_Wind_Local::g_xWindTuning; }

// Fills the shared tuning from the preset for the wind level, or from the given blueprint when
// there is none. A parameter the blueprint lacks becomes 0.
void ZT_ServerEntity_Affector_Wind::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    using namespace ZT_Wind;
    Tolva_Blueprint const* pxPreset = nullptr;
    if (GetWindLevel() != -1)
        pxPreset = Tolva_Blueprint_System::GetBlueprintByHashID(GetBlueprintTypeHash(), PresetNameForLevel(GetWindLevel()));
    Tolva_Blueprint const& rxUsed = pxPreset ? *pxPreset : rxBlueprint;
    ZT_WindTuning& rxTuning = ZT_Affector_Wind_Local::g_xWindTuning;
    rxTuning.fBaseSpeed = rxUsed.GetParameterAsFloat(kuParamBaseSpeed, 0.0f);
    rxTuning.fMinGustDuration = rxUsed.GetParameterAsFloat(kuParamMinGustDuration, 0.0f);
    rxTuning.fMaxGustDuration = rxUsed.GetParameterAsFloat(kuParamMaxGustDuration, 0.0f);
    rxTuning.fMaxGustSpeed = rxUsed.GetParameterAsFloat(kuParamMaxGustSpeed, 0.0f);
    float const fVariation = rxUsed.GetParameterAsFloat(kuParamVariation, 0.0f);
    // The variation spreads evenly around the base: base 5 with variation 2 gives ordinary speeds
    // of 3 to 7. A variation above the base makes the lower end negative, which blows against the
    // level's direction.
    rxTuning.fMinSpeed = rxTuning.fBaseSpeed - fVariation;
    rxTuning.fMaxSpeed = rxTuning.fBaseSpeed + fVariation;
    rxTuning.fGustInterval = rxUsed.GetParameterAsFloat(kuParamGustInterval, 0.0f);
    rxTuning.fGustProbability = rxUsed.GetParameterAsFloat(kuParamGustProbability, 0.0f);
}

// Draws the first speed from the ordinary range, so a level does not start from still air. With a
// range of 3 to 7, a draw of 0.5 gives 5.
void ZT_ServerEntity_Affector_Wind::PostLoadInitialise()
{
    Tolva_Entity_Server::PostLoadInitialise();
    ZT_WindTuning const& rxTuning = GetTuning();
    // A drawn speed of 0 or less leaves the velocity as the unscaled direction until the first
    // Update computes it from the speed.
    m_xVelocity = m_xDirection;
    m_fSpeed = rxTuning.fMinSpeed + ZT_Affector_Wind_Local::Draw() * (rxTuning.fMaxSpeed - rxTuning.fMinSpeed);
    if (m_fSpeed > 0.0f)
        m_xVelocity = m_xDirection.GetNormalised() * m_fSpeed;
}

// Sets how long the speed just reached is held. After a gust the length comes from the tuning;
// otherwise a draw of 0.5 gives 1 + 9 * 0.5 = 5.5. Clearing m_bGusting here lets the next ordinary
// change get an ordinary hold.
void ZT_ServerEntity_Affector_Wind::EndChange()
{
    using namespace ZT_Affector_Wind_Local;
    ZT_WindTuning const& rxTuning = GetTuning();
    if (m_bGusting)
    {
        m_fHoldTime = rxTuning.fMinGustDuration + Draw() * (rxTuning.fMaxGustDuration - rxTuning.fMinGustDuration);
        m_bGusting = false;
    }
    else
        m_fHoldTime = kfMinHold + kfHoldRange * Draw();
}

// Picks the next target speed and the time to reach it: a gust if a check is due and the draw
// allows it, else a new speed in the ordinary range.
void ZT_ServerEntity_Affector_Wind::StartNextChange()
{
    using namespace ZT_Affector_Wind_Local;
    ZT_WindTuning const& rxTuning = GetTuning();
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    bool bGust = false;
    if (fNow > m_fLastGustCheckTime + rxTuning.fGustInterval)
    {
        if (Draw() <= rxTuning.fGustProbability)
        {
            // Gusts lie between the top of the ordinary range and the gust limit: with 7 and 12, a
            // draw of 0.4 gives 9.
            m_fTargetSpeed = rxTuning.fMaxSpeed + Draw() * (rxTuning.fMaxGustSpeed - rxTuning.fMaxSpeed);
            m_fChangeDuration = kfGustRiseDuration;
            m_fChangeTimeLeft = kfGustTimeLeft;
            m_bGusting = bGust = true;
        }
        // Noted whether or not the draw gave a gust, so a failed draw waits a full interval before
        // the next one.
        m_fLastGustCheckTime = fNow;
    }
    if (!bGust)
    {
        m_fTargetSpeed = rxTuning.fMinSpeed + Draw() * (rxTuning.fMaxSpeed - rxTuning.fMinSpeed);
        m_fChangeDuration = kfMinChange + kfChangeRange * Draw();
        // With a duration of 4 the time left starts at 3.9, so the change counts as 0.025 done
        // before the first step.
        m_fChangeTimeLeft = m_fChangeDuration - kfChangeLead;
    }
    // The change runs from the speed reached now, not from the old target, so the wind does not
    // jump.
    m_fStartSpeed = m_fSpeed;
}

// Each update does one of three things: advance the change, run down the hold, or start the next
// change. The new change first moves the speed on the following update.
void ZT_ServerEntity_Affector_Wind::Update()
{
    float const fDt = Tolva_Timers::GetGameTime();
    if (m_fChangeTimeLeft > 0.0f)
    {
        m_fChangeTimeLeft = std::max(m_fChangeTimeLeft - fDt, 0.0f);
        // A change with no distance or no duration goes straight to its target; a zero duration
        // would otherwise be divided by below.
        if (m_fTargetSpeed == m_fStartSpeed || m_fChangeDuration <= 0.0f)
            m_fSpeed = m_fTargetSpeed;
        else
        {
            // The part done grows from the time left: from 4 to 8 over 4, with 1 left, it is 0.75
            // and the speed is 7. At 0 left it is 1, which lands on the target.
            float const fDone = 1.0f - m_fChangeTimeLeft / m_fChangeDuration;
            float const fLow = std::min(m_fStartSpeed, m_fTargetSpeed), fHigh = std::max(m_fStartSpeed, m_fTargetSpeed);
            // The clamp matters when the time left exceeds the duration, which a saved record may
            // hold. With 5 left of 4 the part done is -0.25, and the speed would fall to 3 instead
            // of staying at 4.
            m_fSpeed = std::clamp(m_fStartSpeed + (m_fTargetSpeed - m_fStartSpeed) * fDone, fLow, fHigh);
        }
        if (m_fChangeTimeLeft <= 0.0f)
            EndChange();
    }
    else if (m_fHoldTime > 0.0f)
        m_fHoldTime -= fDt;
    else
        StartNextChange();
    // The heading is the level's direction: a speed of 0 on the way does not
    // lose it.
    if (m_xDirection.MagnitudeSqd() > 0.0f)
        m_xVelocity = m_xDirection.GetNormalised() * m_fSpeed;
    Tolva_Entity_Server::Update();
}

// Reads in the order WriteToChunkStream writes: version, the base's record, direction, then the
// running change from version 3 on. Version 2 ends after the direction.
bool ZT_ServerEntity_Affector_Wind::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Wind %u: record cut short before its version\n", GetGuid());
        return false;
    }
    if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    // The base read from the stream directly, behind this reader's back, so the reader must take
    // up the new position before it reads on.
    xIn.Resynchronise();
    if (uVersion != 2 && uVersion != kuRecordVersion)
    {
        // Another layout: the server record only, and no wind.
        m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        return true;
    }
    Tolva_Vector_3 xDirection;
    if (!xIn.Read(xDirection))
    {
        Tolva_CommandConsole::Printf("Wind %u: record cut short before its direction\n", GetGuid());
        return false;
    }
    // The direction is still in a local here, so a refused running change leaves the old direction
    // in place.
    if (uVersion >= 3 && !ReadRunningChange(xIn))
        return false;
    m_xDirection = xDirection;
    return true;
}

// The change under way, the hold after it and the speed it has reached, so a
// restored wind goes on with them (started again, it would draw a new change
// at its first update). The last gust check is kept as the time since it, as
// the local clock does not come back with a save. Speeds and times out of
// range or not finite refuse the record and change nothing.
bool ZT_ServerEntity_Affector_Wind::ReadRunningChange(Tolva_RecordReader& rxIn)
{
    // Everything goes into locals first and reaches the members only after the last check. The
    // order is the writer's: speed, target and start; time since the gust check, duration, time
    // left and hold; then the gust flag and the velocity.
    float afSpeeds[3] = {}, afTimes[4] = {};
    bool bGusting = false;
    Tolva_Vector_3 xVelocity;
    bool bRead = true;
    // Once one read fails, the short-circuit stops every later one, so a single test after the
    // loops is enough.
    for (float& rf : afSpeeds)
        bRead = bRead && rxIn.Read(rf);
    for (float& rf : afTimes)
        bRead = bRead && rxIn.Read(rf);
    bRead = bRead && rxIn.ReadBool(bGusting) && rxIn.Read(xVelocity);
    if (!bRead)
    {
        Tolva_CommandConsole::Printf("Wind %u: record cut short before its running change\n", GetGuid());
        return false;
    }
    using ZT_Affector_Wind_Local::kfLongestSavedTime;
    using ZT_Affector_Wind_Local::kfMostSavedSpeed;
    constexpr float kfMostSpeed = kfMostSavedSpeed, kfLongest = kfLongestSavedTime;
    bool bInRange = Tolva_RecordValues::IsVectorWithin(xVelocity, kfMostSpeed);
    // A value that is not a number fails this comparison, so it is refused along with infinities
    // and large values.
    for (float const f : afSpeeds)
        bInRange = bInRange && std::fabs(f) <= kfMostSpeed;
    for (float const f : afTimes)
        bInRange = bInRange && std::fabs(f) <= kfLongest;
    if (!bInRange)
    {
        Tolva_CommandConsole::Printf("Wind %u: record refused: a speed or time of its running change is out of range\n", GetGuid());
        return false;
    }
    m_fSpeed = afSpeeds[0];
    m_fTargetSpeed = afSpeeds[1];
    m_fStartSpeed = afSpeeds[2];
    // Turns the saved age back into a time on the current clock: an age of 12 read at 100 gives
    // 88, so an interval of 20 still has 8 to run.
    m_fLastGustCheckTime = Tolva_Timers::GetLocalScaledTime() - afTimes[0];
    m_fChangeDuration = afTimes[1];
    m_fChangeTimeLeft = afTimes[2];
    m_fHoldTime = afTimes[3];
    m_bGusting = bGusting;
    m_xVelocity = xVelocity;
    return true;
}

// The order and types here are the record's layout, so a change needs a matching one in the reader
// and a new kuRecordVersion.
void ZT_ServerEntity_Affector_Wind::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    rxStream << m_xDirection;
    // Never a value the reader refuses: out of range is held at the bound
    // (past the longest a record holds, the time since the gust check is as
    // good as that long: every interval has run out), not a number is 0.
    using ZT_Affector_Wind_Local::kfLongestSavedTime;
    using ZT_Affector_Wind_Local::kfMostSavedSpeed;
    // Infinities also become 0, as the finite test comes before the clamp.
    auto const Bounded = [](float f, float fLow, float fHigh) { return std::isfinite(f) ? std::clamp(f, fLow, fHigh) : 0.0f; };
    auto const Speed = [&Bounded](float f) { return Bounded(f, -kfMostSavedSpeed, kfMostSavedSpeed); };
    auto const Time = [&Bounded](float f) { return Bounded(f, -kfLongestSavedTime, kfLongestSavedTime); };
    rxStream << Speed(m_fSpeed) << Speed(m_fTargetSpeed) << Speed(m_fStartSpeed);
    // Stored as an age and never negative: a check time ahead of the clock is written as 0, and an
    // age of 2000000 as 1000000.
    rxStream << Bounded(Tolva_Timers::GetLocalScaledTime() - m_fLastGustCheckTime, 0.0f, kfLongestSavedTime) << Time(m_fChangeDuration)
             << Time(m_fChangeTimeLeft) << Time(m_fHoldTime);
    rxStream << m_bGusting << Tolva_Vector_3(Speed(m_xVelocity.x), Speed(m_xVelocity.y), Speed(m_xVelocity.z));
}

// Sends one machine all it needs to build its wind. The velocity is the current one, so a late
// joiner starts with the wind already blowing.
void ZT_ServerEntity_Affector_Wind::MakeCreateMessage(unsigned int uMachine, bool bFlagged)
{
    using ZT_Affector_Wind_Local::CreatePayload;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgCreateWithPayload, ZT_Wind::kuCreateBytes, GetClassID(), nullptr);
    if (!pxMessage || !pxMessage->pData)
    {
        // A message that came without a data buffer is never sent, so it has to be destroyed here.
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    // The hash is the wind's own blueprint and not the preset in use; the client looks for the
    // preset itself in SetAffectorParams.
    CreatePayload const xPayload{GetTuning().fMaxGustSpeed, m_xVelocity, GetBlueprintHash()};
    std::memcpy(pxMessage->pData, &xPayload, sizeof(xPayload));
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_CLIENT_ENTITY;
    pxMessage->uEntityGuid = GetGuid();
    pxMessage->bGuaranteed = bFlagged;
    Tolva_Network::SendToSpecificMachine(pxMessage, uMachine, true);
}

void ZT_ServerEntity_Affector_Wind::MakeClientUpdateMessage()
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgClientUpdate, ZT_Wind::kuUpdateBytes, GetClassID(), nullptr);
    if (!pxMessage || !pxMessage->pData)
    {
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    std::memcpy(pxMessage->pData, &m_xVelocity, ZT_Wind::kuUpdateBytes);
    Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

// Only sets the message aside. FillThreadedClientUpdateMessage writes the velocity later, so it
// carries the value at the time of filling.
void ZT_ServerEntity_Affector_Wind::CreateThreadedClientUpdateMessage()
{
    SetPendingClientUpdateMessage(Tolva_Network::CreateMessage(kusMsgClientUpdate, ZT_Wind::kuUpdateBytes, GetClassID(), nullptr));
}

void ZT_ServerEntity_Affector_Wind::FillThreadedClientUpdateMessage()
{
    Tolva_Message* const pxMessage = GetPendingClientUpdateMessage();
    // The pending message may be missing, without data or too small; then nothing is written.
    if (pxMessage && pxMessage->pData && pxMessage->uDataSize >= ZT_Wind::kuUpdateBytes)
        std::memcpy(pxMessage->pData, &m_xVelocity, ZT_Wind::kuUpdateBytes);
}

// ---- the client half ---------------------------------------------------------------------

ZT_ClientEntity_Affector_Wind::ZT_ClientEntity_Affector_Wind(unsigned int uGuid)
    : Tolva_Entity(ZT_Wind::kusClassID, uGuid), Tolva_Entity_Client(ZT_Wind::kusClassID, uGuid)
{
    using namespace ZT_Affector_Wind_Local;
    g_pxClientWind = this;
    SetBlueprint(ZT_Wind::kuBlueprintType, GetBlueprintHash());
    // The handle outlives no wind but is checked all the same, so an affector that already exists
    // is reused and not lost.
    if (g_iWindAffectorHandle == -1)
        g_iWindAffectorHandle = Tolva_Affector_System::CreateGlobalDirectionalAffector();
}

ZT_ClientEntity_Affector_Wind::~ZT_ClientEntity_Affector_Wind()
{
    using namespace ZT_Affector_Wind_Local;
    if (g_pxClientWind == this)
        g_pxClientWind = nullptr;
    if (g_iWindAffectorHandle != -1)
        Tolva_Affector_System::DestroyGlobalDirectionalAffector(g_iWindAffectorHandle);
    // Back to -1 so the next client wind creates an affector and does not use a destroyed one.
    g_iWindAffectorHandle = -1;
}

// Accepts only the create message, and only while no client wind exists. The payload is applied
// through HandleMessage, whose result is not tested, so a short payload still returns a wind, just
// without velocity, blueprint or bounds from it.
Tolva_Entity* ZT_ClientEntity_Affector_Wind::Create(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload || ZT_Affector_Wind_Local::g_pxClientWind)
        return nullptr;
    ZT_ClientEntity_Affector_Wind* const pxWind = new (std::nothrow) ZT_ClientEntity_Affector_Wind(pxMessage->uEntityGuid);
    if (pxWind)
        pxWind->HandleMessage(pxMessage);
    return pxWind;
}

// Safe to call at any time: without a client wind the air is still, so ballistics need no test of
// their own.
Tolva_Vector_3 ZT_ClientEntity_Affector_Wind::GetVelocity()
{
    ZT_ClientEntity_Affector_Wind const* const pxWind = ZT_Affector_Wind_Local::g_pxClientWind;
    return pxWind ? pxWind->m_xVelocity : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
}

bool ZT_ClientEntity_Affector_Wind::HasInstance() { return ZT_Affector_Wind_Local::g_pxClientWind != nullptr; }

float ZT_ClientEntity_Affector_Wind::GetMaxGustSpeed()
{
    ZT_ClientEntity_Affector_Wind const* const pxWind = ZT_Affector_Wind_Local::g_pxClientWind;
    return pxWind ? pxWind->m_fMaxGustSpeed : 0.0f;
}

int ZT_ClientEntity_Affector_Wind::GetAffectorHandle() { return ZT_Affector_Wind_Local::g_iWindAffectorHandle; }

// Keeps the velocity even when the affector cannot be found, so GetVelocity stays right without
// one.
void ZT_ClientEntity_Affector_Wind::SetVelocity(Tolva_Vector_3 const& xVelocity)
{
    m_xVelocity = xVelocity;
    if (Tolva_Affector_Global_Directional* const pxAffector =
            Tolva_Affector_System::GetGlobalDirectionalAffectorPointer(ZT_Affector_Wind_Local::g_iWindAffectorHandle))
        pxAffector->m_xForce = xVelocity;
}

// Bounds the affector's force to what this wind can reach along its heading. It reads both
// m_xVelocity and the blueprint hash, so both must be set first.
void ZT_ClientEntity_Affector_Wind::SetAffectorParams()
{
    using namespace ZT_Wind;
    Tolva_Blueprint const* const pxBlueprint = ChooseBlueprint(GetBlueprintTypeHash(), GetBlueprintHash());
    Tolva_Affector_Global_Directional* const pxAffector =
        Tolva_Affector_System::GetGlobalDirectionalAffectorPointer(ZT_Affector_Wind_Local::g_iWindAffectorHandle);
    if (!pxBlueprint || !pxAffector)
        return;
    float const fBase = pxBlueprint->GetParameterAsFloat(kuParamBaseSpeed, 0.0f);
    float const fVariation = pxBlueprint->GetParameterAsFloat(kuParamVariation, 0.0f);
    float const fGust = pxBlueprint->GetParameterAsFloat(kuParamMaxGustSpeed, 0.0f);
    Tolva_Vector_3 const xDirection = m_xVelocity.MagnitudeSqd() > 0.0f ? m_xVelocity.GetNormalised() : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    // The range always includes 0 and the gust speed. Base 5, variation 2 and gust 12 give a lower
    // end of min(3, 0, 12) = 0 and an upper end of 12.
    float const fLower = std::min(std::min(fBase - fVariation, 0.0f), fGust);
    float const fUpper = std::max(std::max(fBase + fVariation, 0.0f), fGust);
    Tolva_Vector_3 const xA = xDirection * fLower, xB = xDirection * fUpper;
    // A heading along a negative axis swaps the ends, so the corners are sorted per axis. For a
    // heading of (-1, 0, 0) and speeds 0 to 12, x runs from -12 to 0.
    pxAffector->SetConstraints(Tolva_Bounding_Box(Tolva_Vector_3(std::min(xA.x, xB.x), std::min(xA.y, xB.y), std::min(xA.z, xB.z)),
                                                  Tolva_Vector_3(std::max(xA.x, xB.x), std::max(xA.y, xB.y), std::max(xA.z, xB.z))));
}

// Takes the create and update messages and leaves the others to the base. Messages too short to
// read are still reported as handled, and the wind keeps its values.
bool ZT_ClientEntity_Affector_Wind::HandleMessage(Tolva_Message const* pxMessage)
{
    using ZT_Affector_Wind_Local::CreatePayload;
    if (!pxMessage)
        return false;
    // A message without data counts as size 0, whatever size it states, and is then dropped
    // without a console line.
    unsigned int const uSize = pxMessage->pData ? pxMessage->uDataSize : 0u;
    if (pxMessage->usMsgID == Tolva_Entity_Server::kusMsgClientUpdate)
    {
        if (uSize < ZT_Wind::kuUpdateBytes)
        {
            if (uSize)
                Tolva_CommandConsole::Printf("Wind %u: update of %u bytes is shorter than %u; ignored\n", GetGuid(), uSize,
                                             ZT_Wind::kuUpdateBytes);
            return true;
        }
        Tolva_Vector_3 xVelocity;
        // Copied out and not read in place, so the message data need not be aligned for a vector.
        // Bytes beyond the vector are ignored.
        std::memcpy(&xVelocity, pxMessage->pData, sizeof(xVelocity));
        SetVelocity(xVelocity);
        return true;
    }
    if (pxMessage->usMsgID == Tolva_Entity_Server::kusMsgCreateWithPayload)
    {
        if (uSize < ZT_Wind::kuCreateBytes)
        {
            if (uSize)
                Tolva_CommandConsole::Printf("Wind %u: create data of %u bytes is shorter than %u; ignored\n", GetGuid(), uSize,
                                             ZT_Wind::kuCreateBytes);
            return true;
        }
        CreatePayload xPayload;
        std::memcpy(&xPayload, pxMessage->pData, sizeof(xPayload));
        // Velocity and blueprint go in before SetAffectorParams, which takes the heading from the
        // one and the speed range from the other.
        SetVelocity(xPayload.xVelocity);
        SetBlueprint(ZT_Wind::kuBlueprintType, xPayload.uBlueprintHash);
        m_fMaxGustSpeed = xPayload.fMaxGustSpeed;
        SetAffectorParams();
        return true;
    }
    return Tolva_Entity_Client::HandleMessage(pxMessage);
}

// The shots drift with the wind the clients see.
Tolva_Vector_3 ZT_Ballistics_Neighbours::GetWindVelocity(Tolva_Vector_3 const& /*rxPosition*/) { return ZT_ClientEntity_Affector_Wind::GetVelocity(); }
