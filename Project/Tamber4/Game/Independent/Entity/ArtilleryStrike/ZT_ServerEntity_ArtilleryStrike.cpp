/*
 * Plans a whole barrage up front and then plays it out against the local scaled clock. Initialise
 * reads the blueprint, fixes direction, battery and start time, and lets PlanWave fill each wave
 * from one seeded generator, so the order of the draws is part of the result. From the start time
 * on, Update runs the waves through RunWave, which sends the messages and applies the blasts as
 * their times pass, and destroys the strike when no wave has work left. The default bodies of
 * ZT_ArtilleryStrike_Neighbours are here too, and the strike's rays, blasts and messages pass
 * through whichever instance Get returns.
 */
#include "Project/Tamber4/Game/Independent/Entity/ArtilleryStrike/ZT_ServerEntity_ArtilleryStrike.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_LOS.h"
#include "Project/Tamber4/Game/Independent/Entity/ArtilleryStrike/ZT_ArtilleryStrike_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestRadial.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_ListMembership.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace ZT_ServerEntity_ArtilleryStrike_Local
{
namespace
{
ZT_ArtilleryStrike_Neighbours g_xDefaultStrikeNeighbours;
// Null means that the default above is in use.
ZT_ArtilleryStrike_Neighbours* g_pxInstalledStrikeNeighbours = nullptr;
unsigned int g_uStrikesMade = 0;
constexpr unsigned int kuNoGuid = 999;
// Caps the wave count as well as the rounds. That fits because kuMaxWaves is also 16; with a
// smaller kuMaxWaves, Initialise would index past the end of m_axWaves.
constexpr unsigned int kuMaxEnd = ZT_ArtilleryStrike_Wave::kuMaxRounds;

// A range end from the blueprint: at most 16, a negative one counts as large.
unsigned int CappedEnd(int iValue) { return std::min(static_cast<unsigned int>(iValue), kuMaxEnd); }

// lo + value mod (hi - lo + 1) over the two ends in either order.
unsigned int FromRange(unsigned int uValue, unsigned int uA, unsigned int uB)
{
    // Ends 5 and 2 with value 10 give 2 + 10 % 4 = 4; equal ends give that number whatever the
    // value. The outer max keeps the divisor from being 0 if the span were the full 32-bit range.
    unsigned int const uLow = std::min(uA, uB), uHigh = std::max(uA, uB);
    return uLow + uValue % std::max(uHigh - uLow + 1u, 1u);
}
} // namespace
} // namespace ZT_ServerEntity_ArtilleryStrike_Local

Tolva_EntityHashTable<ZT_ServerEntity_ArtilleryStrike> ZT_ServerEntity_ArtilleryStrike::s_xList(8);

// ---- the neighbours' defaults --------------------------------------------------------

ZT_ArtilleryStrike_Neighbours& ZT_ArtilleryStrike_Neighbours::Get()
{
    using namespace ZT_ServerEntity_ArtilleryStrike_Local;
    return g_pxInstalledStrikeNeighbours ? *g_pxInstalledStrikeNeighbours : g_xDefaultStrikeNeighbours;
}

void ZT_ArtilleryStrike_Neighbours::Install(ZT_ArtilleryStrike_Neighbours* pxNeighbours)
{
    // The pointer is kept but not owned: the instance must outlive its installation, and the one
    // it replaces is not deleted.
    ZT_ServerEntity_ArtilleryStrike_Local::g_pxInstalledStrikeNeighbours = pxNeighbours;
}

bool ZT_ArtilleryStrike_Neighbours::CastEnvironmentRay(Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xDirection, float fLength,
                                                       float& rfDistance) const
{
    // The radial request's ray also reports a material, which the strike has no use for.
    unsigned int uMaterial = 0;
    return ZT_EntityDamage_RequestRadial::CastEnvironmentRay(xFrom, xDirection, fLength, rfDistance, uMaterial);
}

void ZT_ArtilleryStrike_Neighbours::ApplyBlast(ZT_EntityDamage_RequestRadial& rxBlast) { rxBlast.Apply(); }

void ZT_ArtilleryStrike_Neighbours::SendToClients(Tolva_Entity const& rxStrike, Tolva_Message* pxMessage)
{
    rxStrike.Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

bool ZT_ArtilleryStrike_Neighbours::CastExplosionRay(Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xDirection, unsigned int uIgnoreGuid,
                                                     float& rfDistance) const
{
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(xFrom, xDirection, uIgnoreGuid);
    Tolva_LOS_OutputData xHit;
    // A reported hit must also lie closer than the unlimited length. Written as a negated "less
    // than", the test counts a NaN distance as a miss too. On a miss rfDistance is left untouched.
    if (!ZT_LOS::TestAgainstEverythingBarRagdolls(&xQuery, &xHit) || !(xHit.fHitDistance < Tolva_LOS_InputData::kfUnlimited))
        return false;
    rfDistance = xHit.fHitDistance;
    return true;
}

void ZT_ArtilleryStrike_Neighbours::PlaySound(Tolva_Sound_Event const* pxEvent, Tolva_Vector_3 const& xPosition, unsigned int uGuid)
{
    Tolva_Sound_Event_System::PlayEvent(pxEvent, nullptr, &xPosition, 1.0f, uGuid, 1.0f);
}

void ZT_ArtilleryStrike_Neighbours::StartEffect(unsigned int uEffectHash, Tolva_Vector_3 const& xPosition)
{
    Tolva_Matrix_3x3 xUp;
    // Y grows downwards, so -1 on that axis is up.
    Tolva_Maths::OrientationFromDirection(xUp, Tolva_Vector_3(0.0f, -1.0f, 0.0f));
    Tolva_PFX_EffectHost::Get().Create(xPosition, xUp, uEffectHash, nullptr, 15, ZT_ServerEntity_ArtilleryStrike_Local::kuNoGuid, nullptr);
}

// ---- the generator -----------------------------------------------------------------------

ZT_ArtilleryStrike_Generator::ZT_ArtilleryStrike_Generator(int iSeed)
{
    // Shifts of signed values are arithmetic; the sums wrap on 32 bits.
    unsigned int const uSeed = static_cast<unsigned int>(iSeed);
    // ~iSeed is shifted while still signed, so its sign bit fills the upper half. Seed 0 gives
    // uHigh 0xFFFFFFFF and uLow 0xFFFF0000, hence m_uD = m_uA = 0xFFFEFFFF and a hash value of
    // 0x7FFF7FFF.
    unsigned int const uHigh = static_cast<unsigned int>(~iSeed >> 16);
    unsigned int const uLow = ~uSeed << 16;
    m_uD = uSeed + uHigh + uLow;
    m_uA = uSeed + m_uD;
}

unsigned int ZT_ArtilleryStrike_Generator::Step()
{
    // The cast to int matters: the upper half must come down sign-extended, or the sequence for a
    // given seed changes. After seed 0, uHigh is 0xFFFFFFFE, m_uD becomes 0xFFFDFFFD, m_uA
    // 0xFFFCFFFC, and the step returns 0x7FFEFFFE.
    unsigned int const uHigh = static_cast<unsigned int>(static_cast<int>(m_uD) >> 16);
    m_uD = (m_uD << 16) + uHigh + m_uA;
    // Must come after the new m_uD is formed, since the sum takes in the new value and not the old
    // one.
    m_uA += m_uD;
    return m_uD >> 1;
}

// ---- the server half -----------------------------------------------------------------------

ZT_ServerEntity_ArtilleryStrike::ZT_ServerEntity_ArtilleryStrike(unsigned int uGuid) : Tolva_Entity_Server(kusClassID, uGuid)
{
    SetBlueprint(kuBlueprintType, 0);
    SetNeverUpdateClient();
    Tolva_Entity_ListMembership<ZT_ServerEntity_ArtilleryStrike>::JoinTable(s_xList, this, "artillery strike");
}

ZT_ServerEntity_ArtilleryStrike::~ZT_ServerEntity_ArtilleryStrike()
{
    Tolva_Entity_ListMembership<ZT_ServerEntity_ArtilleryStrike>::LeaveTable(s_xList, this);
}

Tolva_Entity_Server* ZT_ServerEntity_ArtilleryStrike::Create(unsigned int uGuid)
{
    ZT_ServerEntity_ArtilleryStrike* const pxStrike = new (std::nothrow) ZT_ServerEntity_ArtilleryStrike(uGuid);
    // A failed allocation returns null and is not counted.
    if (pxStrike)
        ++ZT_ServerEntity_ArtilleryStrike_Local::g_uStrikesMade;
    return pxStrike;
}

Tolva_EntityHashTable<ZT_ServerEntity_ArtilleryStrike> const& ZT_ServerEntity_ArtilleryStrike::GetList() { return s_xList; }

unsigned int ZT_ServerEntity_ArtilleryStrike::GetStrikesMade() { return ZT_ServerEntity_ArtilleryStrike_Local::g_uStrikesMade; }

void ZT_ServerEntity_ArtilleryStrike::ReadTuning(Tolva_Blueprint const& rxBlueprint)
{
    // A parameter the blueprint lacks reads as 0, so a strike without damage parameters still runs
    // but deals 0 damage.
    m_uRadialDamageType = rxBlueprint.GetParameterAsHash(kuParamDamageType, 0);
    m_uEffectHash = rxBlueprint.GetParameterAsHash(kuParamEffect, 0);
    m_uSecondEffectHash = rxBlueprint.GetParameterAsHash(kuParamSecondEffect, 0);
    m_fDamage = rxBlueprint.GetParameterAsFloat(kuParamDamage, 0.0f);
    m_fSecondMagnitude = rxBlueprint.GetParameterAsFloat(kuParamSecondMagnitude, 0.0f);
    m_fInnerRadius = rxBlueprint.GetParameterAsFloat(kuParamInnerRadius, 0.0f);
    m_fOuterRadius = rxBlueprint.GetParameterAsFloat(kuParamOuterRadius, 0.0f);
    m_xWhizzOffset = Tolva_Vector_3(rxBlueprint.GetParameterAsFloat(kuParamWhizzX, 0.0f), rxBlueprint.GetParameterAsFloat(kuParamWhizzY, 0.0f),
                                    rxBlueprint.GetParameterAsFloat(kuParamWhizzZ, 0.0f));
    m_fAngle = rxBlueprint.GetParameterAsFloat(kuParamFiringAngle, 0.0f);
    // The angle is in radians about the vertical axis: 0 fires along +Z, a quarter turn along +X.
    m_xDirection = Tolva_Vector_3(std::sin(m_fAngle), 0.0f, std::cos(m_fAngle));
    // Sine and cosine give unit length up to rounding, so the vector is renormalised when the
    // squared length is off by a millionth or more.
    if (std::fabs(m_xDirection.MagnitudeSqd() - 1.0f) >= 1e-6f)
        m_xDirection = m_xDirection.GetNormalised();
}

void ZT_ServerEntity_ArtilleryStrike::Initialise(int iSeed, Tolva_Vector_3 const& xTarget, Tolva_Vector_3 /*xUnused*/, float fStartTime,
                                                 unsigned int uOwnerGuid)
{
    using namespace ZT_ServerEntity_ArtilleryStrike_Local;
    // Set before the blueprint test, so the owner is known even when no plan is made. Without a
    // plan the wave count keeps its value, 0 on a new strike, and Update then ends the strike.
    m_uOwnerGuid = uOwnerGuid;
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    if (!pxBlueprint)
        return;
    // Must run before the battery position is worked out, which needs m_xDirection.
    ReadTuning(*pxBlueprint);
    m_iSeed = iSeed;
    m_xTargetPosition = xTarget;
    // The battery lies behind the target along the line of fire. With angle 0, target (100, 0,
    // 200) and the default 5000, it is at (100, 0, -4800). Clients receive it in the create
    // payload, so Initialise has to come before SendCreateMessage.
    m_xBatteryPosition = xTarget - m_xDirection * pxBlueprint->GetParameterAsFloat(kuParamBatteryDistance, 5000.0f);
    m_fStartTime = fStartTime + pxBlueprint->GetParameterAsFloat(kuParamFirstWaveDelay, 1.0f);
    // One generator serves the whole plan. Adding, dropping or moving a draw changes everything
    // planned after it for the same seed.
    ZT_ArtilleryStrike_Generator xRandom(iSeed);
    // Uses the hash value without stepping; the first step belongs to wave 0's round count. An end
    // of 0 is allowed, so the range can yield no waves at all.
    m_uWaveCount = FromRange(xRandom.GetHashValue(), CappedEnd(pxBlueprint->GetParameterAsInt(kuParamWavesA, 1)),
                             CappedEnd(pxBlueprint->GetParameterAsInt(kuParamWavesB, 1)));
    m_uCurrentWave = 0;
    // m_uWaveCount has to be final by now, because PlanWave centres the rows on the target with
    // it.
    for (unsigned int uWave = 0; uWave < m_uWaveCount; ++uWave)
        PlanWave(xRandom, *pxBlueprint, uWave);
}

void ZT_ServerEntity_ArtilleryStrike::PlanWave(ZT_ArtilleryStrike_Generator& rxRandom, Tolva_Blueprint const& rxBlueprint, unsigned int uWave)
{
    using namespace ZT_ServerEntity_ArtilleryStrike_Local;
    ZT_ArtilleryStrike_Wave& rxWave = m_axWaves[uWave];
    // Clears the sent and exploded flags, so planning again on the same strike starts afresh.
    rxWave = ZT_ArtilleryStrike_Wave();
    rxWave.uRoundCount = FromRange(rxRandom.Step(), CappedEnd(rxBlueprint.GetParameterAsInt(kuParamRoundsA, 1)),
                                   CappedEnd(rxBlueprint.GetParameterAsInt(kuParamRoundsB, 1)));
    // Waves start at even intervals: with a strike start of 10 and an interval of 4, wave 2 starts
    // at 18.
    rxWave.fStartTime = m_fStartTime + static_cast<float>(uWave) * rxBlueprint.GetParameterAsFloat(kuParamWaveInterval, 1.0f);
    float const fWaveSpacing = rxBlueprint.GetParameterAsFloat(kuParamWaveSpacing, 1.0f);
    float const fRoundSpacing = rxBlueprint.GetParameterAsFloat(kuParamRoundSpacing, 1.0f);
    float const fScatter = rxBlueprint.GetParameterAsFloat(kuParamScatterRadius, 1.0f);
    float const fFlight = rxBlueprint.GetParameterAsFloat(kuParamFlightTime, 5.0f);
    float const fRandomFlight = rxBlueprint.GetParameterAsFloat(kuParamRandomFlightTime, 0.0f);
    float const fToImpact = rxBlueprint.GetParameterAsFloat(kuParamIncomingToImpact, 0.0f);
    // At right angles to m_xDirection in the ground plane: for angle 0 the direction is +Z and
    // this is -X.
    Tolva_Vector_3 const xAcross(-std::cos(m_fAngle), 0.0f, std::sin(m_fAngle));
    // Centres the rows on the target along the line of fire: 3 waves spaced 20 lie at -20, 0 and
    // 20, the first nearest the battery. The count is at least 1 whenever this runs, so the
    // unsigned subtraction cannot wrap.
    float const fAlong = fWaveSpacing * (static_cast<float>(uWave) - static_cast<float>(m_uWaveCount - 1) * 0.5f);
    for (unsigned int uRound = 0; uRound < rxWave.uRoundCount; ++uRound)
    {
        // A draw outside the unit ball is drawn again, but not for ever.
        float fX = 0.0f, fY = 0.0f, fZ = 0.0f;
        bool bInside = false;
        for (unsigned int uTry = 0; uTry < kuMaxScatterTries && !bInside; ++uTry)
        {
            fX = rxRandom.StepSignedFraction();
            fY = rxRandom.StepSignedFraction();
            fZ = rxRandom.StepSignedFraction();
            // Draws of 0.9, 0.9 and 0 sum to 1.62 and are thrown away. fY takes part in this test
            // but not in the offset. Each try uses three steps, so the number of tries shifts the
            // draws of later rounds.
            bInside = fX * fX + fY * fY + fZ * fZ <= 1.0f;
        }
        // Without this the last rejected draw would be used and could put the shell beyond the
        // scatter radius.
        if (!bInside)
            fX = fZ = 0.0f;
        // Centres the row sideways in the same way: 4 rounds spaced 10 lie at -15, -5, 5 and 15.
        float const fAcross = fRoundSpacing * (static_cast<float>(uRound) - static_cast<float>(rxWave.uRoundCount - 1) * 0.5f);
        Tolva_Vector_3 const xPoint = m_xTargetPosition + m_xDirection * fAlong + xAcross * fAcross + Tolva_Vector_3(fX, 0.0f, fZ) * fScatter;
        ZT_ArtilleryStrike_Round& rxRound = rxWave.axRounds[uRound];
        rxRound.xPosition = SnapToGround(xPoint);
        // A wave starting at 10 with flight time 5, random flight time 2 and a fraction of 0.5 has
        // its shell incoming at 16; with 3 from incoming to impact, it lands at 19.
        rxRound.fIncomingTime = rxWave.fStartTime + fFlight + rxRandom.StepFraction() * fRandomFlight;
        rxRound.fImpactTime = rxRound.fIncomingTime + fToImpact;
    }
}

Tolva_Vector_3 ZT_ServerEntity_ArtilleryStrike::SnapToGround(Tolva_Vector_3 const& xPoint) const
{
    Tolva_Vector_3 const xDown(0.0f, 1.0f, 0.0f);
    // The ray starts 20 above the point and is 21 long, so it finds ground from 20 above to 1
    // below. For a point at y = 0 it starts at y = -20, and a hit at distance 18 gives y = -2,
    // which is 2 higher as Y grows downwards.
    Tolva_Vector_3 const xStart = xPoint - xDown * kfGroundProbeHeight;
    float fDistance = 0.0f;
    // With no ground in reach the shell keeps its planned height.
    if (!ZT_ArtilleryStrike_Neighbours::Get().CastEnvironmentRay(xStart, xDown, kfGroundProbeLength, fDistance))
        return xPoint;
    return xStart + xDown * fDistance;
}

void ZT_ServerEntity_ArtilleryStrike::SendCreateMessage(unsigned int uMachine, bool bFlagged) { SendCreateMessageWithPayload(uMachine, bFlagged); }

void ZT_ServerEntity_ArtilleryStrike::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    // Order and widths are a contract with ReadFromClientCreateStream: 4 + 12 + 12 + 4 = 32 bytes,
    // the least the client accepts.
    rxStream << GetBlueprintHash() << m_xBatteryPosition << m_xWhizzOffset << m_fReplicatedValue;
}

void ZT_ServerEntity_ArtilleryStrike::SendBarrageMessage(ZT_ArtilleryStrike_Wave& rxWave)
{
    // Marked before the message is made, so a failed creation is not retried on later updates. The
    // message has no payload: clients already know the battery position.
    rxWave.bBarrageSent = true;
    if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgBarrage, 0, GetClassID(), nullptr))
        ZT_ArtilleryStrike_Neighbours::Get().SendToClients(*this, pxMessage);
}

void ZT_ServerEntity_ArtilleryStrike::SendIncomingShellMessage(ZT_ArtilleryStrike_Round& rxRound)
{
    rxRound.bIncomingSent = true;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgIncomingShell, kuIncomingShellBytes, GetClassID(), nullptr);
    if (!pxMessage)
        return;
    if (!pxMessage->pData)
    {
        // The message has not been handed over yet, so it must be destroyed here.
        Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    // Measured from now and not from fIncomingTime, which takes out the delay until this update:
    // impact at 19 sent at 16.1 gives 2.9. A negative value is possible when the impact time has
    // already passed; the client then plays the explosion at its next update.
    float const fSeconds = rxRound.fImpactTime - Tolva_Timers::GetLocalScaledTime();
    std::memcpy(pxMessage->pData, &fSeconds, sizeof(fSeconds));
    std::memcpy(static_cast<unsigned char*>(pxMessage->pData) + sizeof(fSeconds), &rxRound.xPosition, sizeof(Tolva_Vector_3));
    // Set before sending, because the message belongs to the receiver of SendToClients afterwards.
    pxMessage->bGuaranteed = true;
    ZT_ArtilleryStrike_Neighbours::Get().SendToClients(*this, pxMessage);
}

void ZT_ServerEntity_ArtilleryStrike::CreateExplosionDamage(ZT_ArtilleryStrike_Round& rxRound)
{
    using ZT_ServerEntity_ArtilleryStrike_Local::kuNoGuid;
    // Marks the round first; RunWave reads this flag to apply the blast once and to tell when the
    // wave is over.
    rxRound.bExploded = true;
    ZT_EntityDamage_RequestRadial xBlast;
    xBlast.m_uDamageTypeHash = m_uRadialDamageType;
    xBlast.m_uItemHash = kuWeaponHash;
    // The strike itself is the source and is also ignored by the blast, while the instigator is
    // the owner passed to Initialise.
    xBlast.m_uSourceGuid = GetGuid();
    xBlast.m_uInstigatorGuid = m_uOwnerGuid;
    xBlast.m_bPlayerOwned = false;
    xBlast.m_uAttackID = 0;
    xBlast.m_fDamage = m_fDamage;
    // The blueprint's second magnitude serves as the impulse, and its second effect as the camera
    // shake below.
    xBlast.m_fImpulse = m_fSecondMagnitude;
    xBlast.m_uIgnoredGuid = GetGuid();
    xBlast.m_uEffectHash = m_uEffectHash;
    xBlast.m_fInnerRadius = m_fInnerRadius;
    xBlast.m_fOuterRadius = m_fOuterRadius;
    xBlast.m_xCentre = rxRound.xPosition;
    xBlast.m_uCameraShakeHash = m_uSecondEffectHash;
    xBlast.m_bLOSTest = true;
    xBlast.m_bScoped = false;
    xBlast.m_uDirectHitVictim = 0;
    xBlast.m_fDirectHitDamage = 0.0f;
    xBlast.m_uSecondIgnoredGuid = kuNoGuid;
    ZT_ArtilleryStrike_Neighbours::Get().ApplyBlast(xBlast);
}

bool ZT_ServerEntity_ArtilleryStrike::RunWave(ZT_ArtilleryStrike_Wave& rxWave, float fNow)
{
    // Catches finished waves and also waves without rounds, which count as done even before their
    // start time and send no barrage message.
    if (rxWave.uRoundsDone >= rxWave.uRoundCount)
        return true;
    if (fNow < rxWave.fStartTime)
        return false;
    if (!rxWave.bBarrageSent)
        SendBarrageMessage(rxWave);
    bool bAllExploded = true;
    // Keeps the loop inside axRounds should the count ever exceed the array.
    unsigned int const uRounds = std::min(rxWave.uRoundCount, ZT_ArtilleryStrike_Wave::kuMaxRounds);
    for (unsigned int uRound = 0; uRound < uRounds; ++uRound)
    {
        ZT_ArtilleryStrike_Round& rxRound = rxWave.axRounds[uRound];
        // Tested before the impact, so when one long update passes both times, the clients are
        // told before the blast is applied. The two tests are separate for that reason: both can
        // act in the same pass.
        if (!rxRound.bIncomingSent && fNow >= rxRound.fIncomingTime)
            SendIncomingShellMessage(rxRound);
        if (!rxRound.bExploded && fNow >= rxRound.fImpactTime)
            CreateExplosionDamage(rxRound);
        bAllExploded &= rxRound.bExploded;
    }
    // Jumps from 0 straight to the full count; it marks the wave as finished and is no running
    // tally.
    if (bAllExploded)
        rxWave.uRoundsDone = rxWave.uRoundCount;
    return bAllExploded;
}

void ZT_ServerEntity_ArtilleryStrike::Update()
{
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    if (IsDestroyed() || fNow < m_fStartTime)
        return;
    bool bAllDone = true;
    // &= calls RunWave even after an earlier wave reported unfinished. With && the later waves
    // would wait, yet waves overlap whenever the flight time exceeds the interval.
    for (unsigned int uWave = 0; uWave < m_uWaveCount && uWave < kuMaxWaves; ++uWave)
        bAllDone &= RunWave(m_axWaves[uWave], fNow);
    // With no waves, or with the empty ones of a loaded strike, bAllDone stays true and the strike
    // ends on this first pass.
    if (bAllDone)
        SetThisAndClientsAsDestroyed();
}

bool ZT_ServerEntity_ArtilleryStrike::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Artillery strike %u: record cut short before its version\n", GetGuid());
        return false;
    }
    if (uVersion != kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Artillery strike %u: record version %u is not known; nothing more is read\n", GetGuid(), uVersion);
        return true;
    }
    if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    // The base class has just read from rxStream directly, so xIn has to catch up with the stream
    // before it reads on.
    xIn.Resynchronise();
    int iSeed = 0;
    Tolva_Vector_3 xTarget, xBattery;
    float fStart = 0.0f, fReplicated = 0.0f;
    unsigned int uWaves = 0, uCurrent = 0;
    // Read into locals, so a short record or a refused wave count leaves this class's own members
    // unchanged.
    if (!xIn.Read(iSeed) || !xIn.Read(xTarget) || !xIn.Read(xBattery) || !xIn.Read(fStart) || !xIn.Read(fReplicated) || !xIn.Read(uWaves) ||
        !xIn.Read(uCurrent))
    {
        Tolva_CommandConsole::Printf("Artillery strike %u: record cut short\n", GetGuid());
        return false;
    }
    // Checked before it is stored, because m_uWaveCount sets how many entries of m_axWaves are
    // used.
    if (uWaves > kuMaxWaves)
    {
        Tolva_CommandConsole::Printf("Artillery strike %u: %u waves is more than %u; record refused\n", GetGuid(), uWaves, kuMaxWaves);
        return false;
    }
    m_iSeed = iSeed;
    m_xTargetPosition = xTarget;
    m_xBatteryPosition = xBattery;
    m_fStartTime = fStart;
    m_fReplicatedValue = fReplicated;
    m_uWaveCount = uWaves;
    m_uCurrentWave = uCurrent;
    // The plan is not kept: the loaded strike ends after its start time.
    for (ZT_ArtilleryStrike_Wave& rxWave : m_axWaves)
        rxWave = ZT_ArtilleryStrike_Wave();
    return true;
}

void ZT_ServerEntity_ArtilleryStrike::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The version goes ahead of the base's data because the reader decides by it whether to read
    // on. The fields below must keep the order in which ReadFromChunkStream takes them.
    rxStream << kuRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    rxStream << m_iSeed << m_xTargetPosition << m_xBatteryPosition << m_fStartTime << m_fReplicatedValue << m_uWaveCount << m_uCurrentWave;
}
