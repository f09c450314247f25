/*
 * Runs a dynamic light as two halves under one GUID: a server half that owns the authored settings
 * and the ramp and fade state, and a client half that turns them into a photon, a corona and a
 * linked light shaft. Settings and state reach the client first in a create stream, then through
 * forwarded trigger and fade messages and the 16-byte client update. On the client, state becomes
 * an output colour and range scale, which are then pushed to the photon and its companions.
 * Settings must be applied before state, because the state is evaluated against their curves and
 * flags.
 */
#include "Tolva/Independent/Entity/DynamicLight/Tolva_Entity_DynamicLight.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/DynamicLight/Tolva_DynamicLight_Neighbours.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/SpecialFX/Tolva_Corona.h"

#include <algorithm>
#include <cmath>

namespace Tolva_Entity_DynamicLight_Local
{
namespace
{
using Params = Tolva_DynamicLight_Parameters;
using State = Tolva_ServerEntity_DynamicLight_State;

// The corona's option bit the light's corona flag is copied to.
constexpr uint32_t kuLightCoronaOption = 1u << 3;
constexpr float kfLightMovedSquared = 1e-6f;

// Linear mix of the two ends: 1 and 3 with a draw of 0.5 give 2. Equal ends give that value
// exactly, but still take a draw from the shared generator.
float LightRandomBetween(float fMin, float fMax)
{
    float const u = Tolva_Random::s_xSharedGenerator.GetUnitFloat();
    return fMin + u * (fMax - fMin);
}

void LightSetPhotonFlag(Tolva_Photon& rxPhoton, uint16_t uFlag, bool bSet)
{
    // The operators widen to int, where ~uFlag also sets the upper bits; the casts bring the
    // result back to 16 bits. uFlag may hold several bits at once, as with the frustum pair in
    // UpdateParams.
    rxPhoton.m_uFlags = bSet ? uint16_t(rxPhoton.m_uFlags | uFlag) : uint16_t(rxPhoton.m_uFlags & ~uFlag);
}

// To be called after the photon's position or range is written directly, since the box held for it
// no longer fits.
void LightMarkChanged(Tolva_Photon& rxPhoton) { rxPhoton.m_bBoundingBoxValid = false; }

} // namespace
} // namespace Tolva_Entity_DynamicLight_Local

using namespace Tolva_Entity_DynamicLight_Local;

// Each half has its own table, as both halves of a light carry the same GUID. Constructors add and
// destructors remove, so an entry lasts as long as its light.
Tolva_EntityHashTable<Tolva_ServerEntity_DynamicLight> Tolva_ServerEntity_DynamicLight::s_xList(64);
Tolva_EntityHashTable<Tolva_ClientEntity_DynamicLight> Tolva_ClientEntity_DynamicLight::s_xList(64);

// ---------------------------------------------------------------------------
// Server half

Tolva_ServerEntity_DynamicLight::Tolva_ServerEntity_DynamicLight(unsigned int uGuid) : Tolva_Entity_Server(kusClassID, uGuid)
{
    // Seeds the state from the default settings, so that a light that never reads a record still
    // has the two in agreement.
    m_xState.InitialiseFromParams(m_xParams);
    SetAlwaysUpdateClient(false);
    s_xList.AddEntity(this);
}

Tolva_ServerEntity_DynamicLight::~Tolva_ServerEntity_DynamicLight() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* Tolva_ServerEntity_DynamicLight::Create(unsigned int uGuid)
{
    return new Tolva_ServerEntity_DynamicLight(uGuid);
}

// Gives null for a record that cannot be read; the half-made light is deleted here, and its
// destructor takes it out of the table again. An unknown version is not such a failure: it gives a
// light with default settings.
Tolva_ServerEntity_DynamicLight* Tolva_ServerEntity_DynamicLight::CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    auto* const pxLight = new Tolva_ServerEntity_DynamicLight(uGuid);
    if (pxLight->ReadFromChunkStream(rxStream))
        return pxLight;
    delete pxLight;
    return nullptr;
}

void Tolva_ServerEntity_DynamicLight::RegisterClass()
{
    // One call registers both halves. The client is given a function that builds it from a create
    // message, because its settings come from the server's create stream.
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create,
                                                           &Tolva_Message_DynamicLight_ClientUpdate::RegisterFields);
    Tolva_EntityClass_Registry::RegisterEntityClass_Client(kusClassID, kszClassName, nullptr,
                                                           &Tolva_ClientEntity_DynamicLight::CreateFromCreateMessage, nullptr, false);
}

void Tolva_ServerEntity_DynamicLight::SetParameters(Tolva_DynamicLight_Parameters const& rxParams)
{
    bool const abAll[7] = {true, true, true, true, true, true, true};
    m_xParams.CopyToThis(rxParams, abAll);
    // Must follow the copy, since the state takes its starting values from m_xParams.
    m_xState.InitialiseFromParams(m_xParams);
}

// Answers true for a message that was dealt with, a refused fade included. Fade, trigger and
// untrigger change the state and then share the tail below, which wakes the light and passes the
// message on; a refused fade returns before that, so the client never sees it.
bool Tolva_ServerEntity_DynamicLight::HandleMessage(Tolva_Message const* pxMessage)
{
    if (pxMessage == nullptr)
        return false;
    switch (pxMessage->usMsgID)
    {
    case Tolva_DynamicLight_Fade::kusMsgID:
    {
        Tolva_Message_DynamicLight_Fade xFade;
        if (!Tolva_DynamicLight_Fade::ReadFromMessage(pxMessage, xFade))
        {
            Tolva_CommandConsole::Printf("Dynamic light %u: fade message of %u bytes refused", GetGuid(), pxMessage->uDataSize);
            return true;
        }
        m_xState.StartFade(xFade);
        // Has to come before the IsEntityActive test in the tail: a fade that switches on a dark
        // light is then forwarded to the client as well.
        if (xFade.m_uFadeFlags & Tolva_DynamicLight_Fade::kuActivateAtStart)
            SetEntityActive(true);
        break;
    }
    case kusMsgUntrigger:
        m_xState.Untrigger();
        break;
    case kusMsgTrigger:
        m_xState.Trigger();
        break;
    default:
        return Tolva_Entity_Server::HandleMessage(pxMessage);
    }
    // Update and ApplyReadRecord take the light off the update list while nothing runs, so a
    // message that may start something has to put it back, or the ramp or fade would never
    // advance.
    SetNeverUpdates(false);
    // While the light is inactive the change stays in the server state alone and nothing is
    // forwarded.
    if (IsEntityActive())
        Tolva_Network::Forward(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY, GetGuid(), false, true);
    return true;
}

void Tolva_ServerEntity_DynamicLight::Update()
{
    Tolva_Entity_Server::Update();
    // False means that a fade with kuDeactivateAtEnd has ended; the light is switched off here, by
    // the server half.
    if (!m_xState.UpdateFade(m_xParams))
        SetEntityActive(false);
    // Tested after UpdateFade, which advances both the ramp and the fade. With neither flag left
    // there is no work per frame until the next message.
    if (!(m_xState.m_uFlags & (State::kuFlagFading | State::kuFlagRamping)))
        SetNeverUpdates(true);
}

void Tolva_ServerEntity_DynamicLight::PostLoadInitialise()
{
    Tolva_Entity_Server::PostLoadInitialise();
    // The clock as the light enters the world: the same in whichever frame
    // the loader read the record.
    m_xState.PlaceFadeStart(Tolva_Timers::GetLocalScaledTime());
    // Gives the shaft this light's GUID, so the link is known from the shaft's side too. The GUID
    // 999 stands for no shaft.
    if (m_xParams.m_uLightShaftGuid != Params::kuGuidNone)
        Tolva_DynamicLight_Neighbours::Get().SetServerLightShaftLight(m_xParams.m_uLightShaftGuid, GetGuid());
}

// Reads version, base entity part, settings, then a presence flag and the state. Version 9 has
// just version and settings, version 11 adds the base part, version 12 the flag and state.
// Settings and state go into locals first and are taken over once all has been read, so a damaged
// record leaves m_xParams and m_xState as they were.
bool Tolva_ServerEntity_DynamicLight::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    uint32_t uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Dynamic light %u: record cut short", GetGuid());
            return false;
        }
    }
    // Answers true with the rest of the record unread: the light lives on with its defaults
    // instead of being deleted by CreateFromChunkStream.
    if (uVersion < Params::kuOldestVersion || uVersion > kuVersion)
    {
        Tolva_CommandConsole::Printf("Dynamic light %u: record version %u not known, defaults kept", GetGuid(), uVersion);
        ApplyReadRecord();
        return true;
    }
    // Records up to version 10 go straight from the version to the settings. Reading a base part
    // there would consume settings bytes and shift all that follows.
    if (uVersion > 10 && !Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    Tolva_DynamicLight_Parameters xParams;
    bool bOk = Params::ReadFromRecord(xParams, xIn, uVersion);
    Tolva_ServerEntity_DynamicLight_State xState;
    // Done before the state is read, so a record without one (older than 12, or with the flag
    // false) still starts from the settings just read and not from the defaults.
    xState.InitialiseFromParams(xParams);
    if (bOk && uVersion >= 12)
    {
        bool bState = false;
        // Short-circuits in record order: the flag first, then the state if the flag is true. A
        // false flag is a complete record, not an error.
        bOk = xIn.ReadBool(bState) && (!bState || xState.ReadFromRecord(xIn, uVersion));
    }
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Dynamic light %u: damaged record (version %u)", GetGuid(), uVersion);
        return false;
    }
    bool const abAll[7] = {true, true, true, true, true, true, true};
    m_xParams.CopyToThis(xParams, abAll);
    m_xState = xState;
    // A restore runs on the main thread, and its entities take no post-load
    // step: the fade start is placed as it is read.
    if (Tolva_LoadAndSave::s_bLoadingFromBuffer)
        m_xState.PlaceFadeStart(Tolva_Timers::GetLocalScaledTime());
    ApplyReadRecord();
    return true;
}

void Tolva_ServerEntity_DynamicLight::ApplyReadRecord()
{
    // Off the update list until a message starts a ramp or a fade; a light
    // that is not animated is not freezable (kept defaults included, or a
    // save would carry it freezable and its restore would not be).
    SetNeverUpdates(true);
    if (!m_xParams.IsAnimated())
        SetFreezable(false);
}

void Tolva_ServerEntity_DynamicLight::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The order here has to match ReadFromChunkStream step for step. A new field needs a higher
    // version, with a test for it on the reading side.
    rxStream << kuVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    Params::WriteToChunkStream(m_xParams, rxStream);
    // The presence flag that the reader tests; a state is written each time, so it is the constant
    // true.
    rxStream << true;
    m_xState.WriteToChunkStream(rxStream, true);
}

void Tolva_ServerEntity_DynamicLight::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    // Carries neither version nor presence flag. ReadFromClientCreateStream reads the settings and
    // then the state at kuVersion, so the two methods must change together.
    Params::WriteToNetworkChunkStream(m_xParams, rxStream);
    // False stores a fade start of 0. The client adds its own clock, so a fade in progress begins
    // on the client at the moment the light is created there.
    m_xState.WriteToChunkStream(rxStream, false);
}

void Tolva_ServerEntity_DynamicLight::MakeClientUpdateMessage()
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(Tolva_Message_DynamicLight_ClientUpdate::kusMsgID,
                                                                  Tolva_Message_DynamicLight_ClientUpdate::kuPayloadSize,
                                                                  GetClassID(), nullptr);
    // Without a message or its payload this update is dropped. A message that came without data is
    // destroyed here, since it will not be sent.
    if (pxMessage == nullptr || pxMessage->pData == nullptr)
    {
        if (pxMessage != nullptr)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    Tolva_Message_DynamicLight_ClientUpdate::FillInLight(m_xState, static_cast<unsigned char*>(pxMessage->pData));
    Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

// First half of a two-step update: the message is allocated and kept as pending, and
// FillThreadedClientUpdateMessage writes the light into it later. Until then its payload holds
// nothing from this light.
void Tolva_ServerEntity_DynamicLight::CreateThreadedClientUpdateMessage()
{
    SetPendingClientUpdateMessage(Tolva_Network::CreateMessage(Tolva_Message_DynamicLight_ClientUpdate::kusMsgID,
                                                               Tolva_Message_DynamicLight_ClientUpdate::kuPayloadSize,
                                                               GetClassID(), nullptr));
}

void Tolva_ServerEntity_DynamicLight::FillThreadedClientUpdateMessage()
{
    Tolva_Message* const pxMessage = GetPendingClientUpdateMessage();
    // FillInLight writes 16 bytes and is not told the buffer's size, so the size is checked here.
    // With no usable pending message nothing is written.
    if (pxMessage != nullptr && pxMessage->pData != nullptr && pxMessage->uDataSize >= Tolva_Message_DynamicLight_ClientUpdate::kuPayloadSize)
        Tolva_Message_DynamicLight_ClientUpdate::FillInLight(m_xState, static_cast<unsigned char*>(pxMessage->pData));
}

bool Tolva_ServerEntity_DynamicLight::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const
{
    if (uNameHash == kuPropPosition)
    {
        // The authored position, which for an attached light is not where the client shows it.
        rxOut = m_xParams.m_xPosition;
        return true;
    }
    return Tolva_Entity_Server::GetProperty(uNameHash, rxOut, xArgument);
}

// ---------------------------------------------------------------------------
// Client state

void Tolva_ClientEntity_DynamicLight_State::UpdateCurrentRGB(Tolva_DynamicLight_Parameters const& rxParams)
{
    // Builds the frame's colour in steps, each scaling the last: current colour times intensity,
    // curve tint, flicker, then blinking, which can blank it. A colour of 0.5 at intensity 2
    // starts as 1. UpdateFade must have run first in a frame, as it moves m_xCurrent and the curve
    // time read here.
    float const fIntensity = m_xCurrent.m_fIntensity;
    for (int i = 0; i < 3; ++i)
        m_afOutputColour[i] = m_xCurrent.m_afColour[i] * fIntensity;
    uint32_t const uFlags = rxParams.m_uFlags;
    if (uFlags & (Params::kuFlagCurveTint | Params::kuFlagCurveRange))
    {
        // One curve serves both uses: its red, green and blue tint the colour and its alpha scales
        // the range. It is therefore read if either flag is set.
        Tolva_RGBA const xCurve = rxParams.m_xColourCurve.GetValueAtTime_Discrete(m_fCurveTime);
        if (uFlags & Params::kuFlagCurveTint)
        {
            m_afOutputColour[0] *= xCurve.r;
            m_afOutputColour[1] *= xCurve.g;
            m_afOutputColour[2] *= xCurve.b;
        }
        // A negative alpha is held at 0, as a range cannot be below nothing. Without this flag
        // m_fRangeScale is left untouched, which is why SetParams puts it back to 1.
        if (uFlags & Params::kuFlagCurveRange)
            m_fRangeScale = xCurve.a < 0.0f ? 0.0f : xCurve.a;
    }
    if (uFlags & Params::kuFlagFlicker)
    {
        float const f = rxParams.m_xFlickerCurve.GetValueAtTime_Discrete(m_fCurveTime);
        // The strength of the flicker follows the game's time scale: a paused game gives 0, so k
        // is 1 and the light burns steadily.
        float const s = Tolva_Timers::IsSystemPaused() ? 0.0f : Tolva_Timers::GetGameTimeScale();
        // The darkest the light may get this frame. With f 0.4 and s 1, k is 0.6; a draw of 0.5
        // then gives 0.6 + 0.5 * 0.4 = 0.8. The clamp keeps a large curve value from making the
        // colour negative.
        float const k = std::clamp(1.0f - f * s, 0.0f, 1.0f);
        float const r = Tolva_Random::s_xSharedGenerator.GetUnitFloat();
        float const fScale = k + r * (1.0f - k);
        // One factor for all three components, so flicker changes the brightness and not the hue.
        for (float& rf : m_afOutputColour)
            rf *= fScale;
    }
    if (uFlags & Params::kuFlagBlink)
    {
        float const fNow = Tolva_Timers::GetLocalScaledTime();
        // At most one switch per call, however much time has passed. The next switch is counted
        // from now: turning on at 20 with on times of 1 to 3 and a draw of 0.5 sets it to 22.
        if (fNow > m_fNextBlinkTime)
        {
            m_uFlags ^= kuFlagBlinkOn;
            bool const bOn = (m_uFlags & kuFlagBlinkOn) != 0;
            m_fNextBlinkTime = fNow + (bOn ? LightRandomBetween(rxParams.m_fOnTimeMin, rxParams.m_fOnTimeMax)
                                           : LightRandomBetween(rxParams.m_fOffTimeMin, rxParams.m_fOffTimeMax));
        }
        // Applied on each call and not just at the switch, because the colour was built afresh
        // above.
        if (!(m_uFlags & kuFlagBlinkOn))
            std::fill(m_afOutputColour, m_afOutputColour + 3, 0.0f);
    }
}

// ---------------------------------------------------------------------------
// Client half

Tolva_ClientEntity_DynamicLight::Tolva_ClientEntity_DynamicLight(unsigned int uGuid)
    : Tolva_Entity(kusClassID, uGuid), Tolva_Entity_Client(kusClassID, uGuid)
{
    m_xState.InitialiseFromParams(m_xParams);
    s_xList.AddEntity(this);
}

Tolva_ClientEntity_DynamicLight::~Tolva_ClientEntity_DynamicLight()
{
    // The corona, photon and shaft are held outside this object, so each must be given back or
    // told to let go, or it would outlive its light.
    DestroyCorona();
    DestroyPhoton();
    if (m_uLinkedShaftGuid != Params::kuGuidNone)
        Tolva_DynamicLight_Neighbours::Get().DetachLightShaftFromLight(m_uLinkedShaftGuid);
    s_xList.InternalErase(GetGuid(), this);
}

// Accepts the two create messages and gives null for others. The answer of HandleMessage is not
// looked at: with damaged create data the caller still gets a light, holding its defaults or the
// settings that could be read.
Tolva_Entity* Tolva_ClientEntity_DynamicLight::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    if (pxMessage == nullptr || (pxMessage->usMsgID != kusMsgCreate && pxMessage->usMsgID != kusMsgCreateFromChunkData))
        return nullptr;
    auto* const pxLight = new Tolva_ClientEntity_DynamicLight(pxMessage->uEntityGuid);
    pxLight->HandleMessage(pxMessage);
    return pxLight;
}

// A fade or a client update can set the fading flag, so both go on to the tail, which puts the
// light on the update list. Refused messages return before it with the state unchanged.
bool Tolva_ClientEntity_DynamicLight::HandleMessage(Tolva_Message const* pxMessage)
{
    if (pxMessage == nullptr)
        return false;
    switch (pxMessage->usMsgID)
    {
    case Tolva_ServerEntity_DynamicLight::kusMsgTrigger:
        m_xState.Trigger();
        return true;
    case Tolva_ServerEntity_DynamicLight::kusMsgUntrigger:
        m_xState.Untrigger();
        return true;
    case Tolva_DynamicLight_Fade::kusMsgID:
    {
        Tolva_Message_DynamicLight_Fade xFade;
        if (!Tolva_DynamicLight_Fade::ReadFromMessage(pxMessage, xFade))
        {
            Tolva_CommandConsole::Printf("Dynamic light %u: fade message of %u bytes refused", GetGuid(), pxMessage->uDataSize);
            return true;
        }
        m_xState.StartFade(xFade);
        break;
    }
    case Tolva_Message_DynamicLight_ClientUpdate::kusMsgID:
        if (!Tolva_Message_DynamicLight_ClientUpdate::FillOutLight(pxMessage, m_xState))
        {
            Tolva_CommandConsole::Printf("Dynamic light %u: client update of %u bytes refused", GetGuid(), pxMessage->uDataSize);
            return true;
        }
        break;
    case kusMsgCreate:
    {
        // A create message without a payload carries no light data and is left to the base class.
        if (pxMessage->pData == nullptr)
            return Tolva_Entity_Client::HandleMessage(pxMessage);
        Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(pxMessage->pData), pxMessage->uDataSize);
        // UpdatePosition looks at this flag: while it is set, an attachment that cannot be found
        // does not put the light to sleep. It must be cleared again straight after the read, or a
        // light whose attachment is missing would never sleep.
        g_bReadingFromChunkStream = true;
        ReadFromClientCreateStream(xStream);
        g_bReadingFromChunkStream = false;
        return true;
    }
    default:
        return Tolva_Entity_Client::HandleMessage(pxMessage);
    }
    if (ShouldUpdate())
        AddToUpdateableList();
    return true;
}

bool Tolva_ClientEntity_DynamicLight::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    Tolva_DynamicLight_Parameters xParams;
    if (!Params::ReadFromNetworkRecord(xParams, xIn))
    {
        Tolva_CommandConsole::Printf("Dynamic light %u: damaged create data", GetGuid());
        return false;
    }
    // Takes effect before the state is read. If the state then proves damaged, the light keeps
    // these settings and false is returned.
    SetParams(xParams);
    // Copies just the part shared with the server, filled with the values SetParams has left.
    // Reading into a copy keeps m_xState whole if the data runs out.
    Tolva_ServerEntity_DynamicLight_State xState = m_xState;
    if (!xState.ReadFromRecord(xIn, Tolva_ServerEntity_DynamicLight::kuVersion))
    {
        Tolva_CommandConsole::Printf("Dynamic light %u: create data without its state", GetGuid());
        return false;
    }
    // The stored start in create data is 0, so this makes the fade begin now. It must come before
    // SetState, which hands the value on as absolute.
    xState.PlaceFadeStart(Tolva_Timers::GetLocalScaledTime());
    SetState(xState);
    return true;
}

void Tolva_ClientEntity_DynamicLight::SetParams(Tolva_DynamicLight_Parameters const& rxParams)
{
    bool const abAll[7] = {true, true, true, true, true, true, true};
    m_xParams.CopyToThis(rxParams, abAll);
    // Current values start at the authored ones, so a light without a fade shows its settings at
    // once.
    std::copy(m_xParams.m_afColour, m_xParams.m_afColour + 3, m_xState.m_xCurrent.m_afColour);
    m_xState.m_xCurrent.m_fIntensity = m_xParams.m_fIntensity;
    m_xState.m_xCurrent.m_fRange = m_xParams.m_fRange;
    m_xWorldPosition = m_xParams.m_xPosition;
    m_xWorldOrientation = m_xParams.m_xOrientation;
    // The scale is otherwise written under the curve range flag alone; a value left by earlier
    // settings would keep shrinking or widening the light.
    m_xState.m_fRangeScale = 1.0f;
    // Plain colour times intensity, with no curve, flicker or blinking yet. UpdateParams pushes it
    // to the photon, so it has to be set first.
    for (int i = 0; i < 3; ++i)
        m_xState.m_afOutputColour[i] = m_xParams.m_afColour[i] * m_xParams.m_fIntensity;
    UpdateParams();
}

void Tolva_ClientEntity_DynamicLight::SetState(Tolva_ServerEntity_DynamicLight_State const& rxState)
{
    // Assigns the shared base part; output colour, range scale and blink time stay as they are.
    // The flags are in that part, so the attachment and sleeping bits are replaced too, and
    // UpdatePosition below settles them again.
    static_cast<Tolva_ServerEntity_DynamicLight_State&>(m_xState) = rxState;
    m_xState.UpdateCurrentRGB(m_xParams);
    UpdatePosition();
    UpdateLightColourAndRange();
    UpdateCorona();
    UpdateLightShaft();
}

// Decides membership of the update list. Rotation and attachment do not count here:
// UpdatePositionAfterEntityUpdate handles movement.
bool Tolva_ClientEntity_DynamicLight::ShouldUpdate() const
{
    return (m_xState.m_uFlags & State::kuFlagFading) != 0 || m_xParams.IsAnimated();
}

void Tolva_ClientEntity_DynamicLight::PostCreateInitialise()
{
    if (ShouldUpdate())
        AddToUpdateableList();
}

void Tolva_ClientEntity_DynamicLight::OnEntityActivate()
{
    if (ShouldUpdate())
        AddToUpdateableList();
    Tolva_Entity_Client::OnEntityActivate();
    // Makes the photon again, which UpdateParams destroys for an inactive light.
    UpdateParams();
}

void Tolva_ClientEntity_DynamicLight::OnEntityDeactivate()
{
    if (ShouldUpdate())
        RemoveFromUpdateableList();
    Tolva_Entity_Client::OnEntityDeactivate();
    UpdateParams();
    // A ramp does not outlast deactivation: the next one starts from position 0. The fading flag
    // is left as it is.
    m_xState.m_uFlags &= ~State::kuFlagRamping;
    m_xState.m_fRampPosition = 0.0f;
}

void Tolva_ClientEntity_DynamicLight::Update()
{
    if (!ShouldUpdate())
        return;
    // The order matters: the fade moves the current values, the next call turns them into an
    // output colour, and the last pushes that to the photon. The answer is ignored, because
    // switching off at the end of a fade is up to the server half.
    m_xState.UpdateFade(m_xParams);
    m_xState.UpdateCurrentRGB(m_xParams);
    UpdateLightColourAndRange();
}

void Tolva_ClientEntity_DynamicLight::DestroyPhoton()
{
    if (m_pxPhoton != nullptr)
        Tolva_Photon_System::DestroyPhoton(m_pxPhoton);
    m_pxPhoton = nullptr;
    // A later photon may be given the same address, and the address is part of the comparison in
    // UpdatePhotonVertices. Clearing the record makes sure the new photon's corners are built.
    m_xBuiltFrustum = FrustumInputs();
}

// Rebuilds the frustum corners when an input to them has changed since the last build, compared
// exactly. Photons without a frustum are left alone, so callers need not check the type.
void Tolva_ClientEntity_DynamicLight::UpdatePhotonVertices(Tolva_Photon& rxPhoton)
{
    if (!rxPhoton.HasFlag(Tolva_Photon::kuFrustum))
        return;
    // Captures the photon by reference, so the second call below reads the values as the build has
    // left them.
    auto const Inputs = [&rxPhoton] {
        return FrustumInputs{&rxPhoton, rxPhoton.m_xPosition, rxPhoton.m_xOrientation, rxPhoton.m_fNearDistance,
                             rxPhoton.m_fRange, rxPhoton.m_fFieldOfView, rxPhoton.m_fAspect, rxPhoton.m_fOrthographicSize,
                             rxPhoton.m_uFlags};
    };
    if (Inputs() == m_xBuiltFrustum)
        return;
    rxPhoton.UpdateVertices();
    // Taken after the build, which raises the near distance to its minimum.
    m_xBuiltFrustum = Inputs();
}

// True when the attachment was not found before, when the light sleeps, or when its photon is
// switched off. Having no photon is no reason to wake.
bool Tolva_ClientEntity_DynamicLight::MustWake() const
{
    Tolva_Photon const* const pxPhoton = GetPhoton();
    return !(m_xState.m_uFlags & State::kuFlagAttachFound) || (m_xState.m_uFlags & State::kuFlagSleeping) ||
           (pxPhoton && !pxPhoton->HasFlag(Tolva_Photon::kuActive));
}

void Tolva_ClientEntity_DynamicLight::DestroyCorona()
{
    // Handles start at 0 and -1 stands for none, so a second call does nothing.
    if (m_iCorona >= 0)
        Tolva_DynamicLight_Neighbours::Get().DestroyCorona(m_iCorona);
    m_iCorona = -1;
}

// The part shared by the light types; ResetParameters must come before it, not after. The falloff
// exponent comes from attenuation A: 0 gives 1, and 0.5 gives 1 / (1 - 0.5) = 2.
void Tolva_ClientEntity_DynamicLight::ApplyPhotonShape(Tolva_Photon& rxPhoton)
{
    Params const& p = m_xParams;
    rxPhoton.m_bFarFadeEnabled = true;
    rxPhoton.m_fFarFadeStart = p.m_fFadeDistance;
    rxPhoton.m_fFarFadeLength = p.m_fFadeLength;
    rxPhoton.m_fFalloffScale = p.m_fAttenuationB;
    rxPhoton.m_fFalloffExponent = p.GetAttenuationReciprocal();
}

// Brings the client's whole picture in line with m_xParams: converts the custom volume once, then
// drops the photon of an inactive light or makes or resets that of an active one, fills it by
// type, and ends with position, corona and colour, which write into that photon.
void Tolva_ClientEntity_DynamicLight::UpdateParams()
{
    Params& p = m_xParams;
    // The second flag marks the conversion as done, since the result overwrites the settings
    // themselves. A box from 0 to 2 with the light at 10 and unturned becomes 10 to 12; without
    // the mark the next call would make it 20 to 22.
    if ((p.m_uFlags & Params::kuFlagCustomVolume) && !(p.m_uFlags & Params::kuFlagCustomVolumeInLightFrame))
    {
        // The authored box is in the light's frame; the photon wants it
        // about its centre with the centre carried along.
        Tolva_Bounding_Box& b = p.m_xCustomVolume;
        Tolva_Vector_3 const xCentre = b.GetCentre();
        Tolva_Vector_3 const xHalf = (b.GetMax() - b.GetMin()) * 0.5f;
        Tolva_Vector_3 const xMoved = p.m_xOrientation * xCentre + p.m_xPosition;
        // The half size is not turned, as the box stays aligned to its own axes; the turn is
        // carried by the orientation set next.
        b = Tolva_Bounding_Box(xMoved - xHalf, xMoved + xHalf);
        p.m_xCustomVolumeOrientation = Tolva_Quat(p.m_xOrientation * p.m_xCustomVolumeOrientation.GetMatrix());
        p.m_uFlags |= Params::kuFlagCustomVolumeInLightFrame;
    }
    if (!IsEntityActive())
    {
        // The shaft is hidden but stays linked, so activating the light again does not need a new
        // link.
        DestroyPhoton();
        DestroyCorona();
        if (m_uLinkedShaftGuid != Params::kuGuidNone)
            Tolva_DynamicLight_Neighbours::Get().SetLightShaftVisible(m_uLinkedShaftGuid, false);
        return;
    }
    Tolva_Photon* pxPhoton = GetPhoton();
    float afAccumulated[2] = {0.0f, 0.0f};
    // The photon is made or reset below: its corners are built afresh.
    m_xBuiltFrustum = FrustumInputs();
    if (pxPhoton == nullptr)
    {
        pxPhoton = Tolva_Photon_System::CreatePhoton();
        m_pxPhoton = pxPhoton;
    }
    else
    {
        // Saved before the reset, so that changing some other setting does not make a scrolling
        // texture jump back.
        afAccumulated[0] = pxPhoton->m_afScrollOffset[0];
        afAccumulated[1] = pxPhoton->m_afScrollOffset[1];
        pxPhoton->ResetParameters();
    }
    if (pxPhoton != nullptr)
    {
        Tolva_Photon& x = *pxPhoton;
        switch (p.m_uLightType)
        {
        case Params::LIGHT_TYPE_OMNI:
        case Params::LIGHT_TYPE_ORIENTED_OMNI:
        {
            bool const bOriented = p.m_uLightType == Params::LIGHT_TYPE_ORIENTED_OMNI;
            x.SetAsActive(true);
            x.m_fNearDistance = 0.0f;
            // Omni types take their distance from m_fRange; projector and spot take it from
            // m_fFarDistance.
            x.m_fRange = p.m_fRange;
            ApplyPhotonShape(x);
            LightSetPhotonFlag(x, Tolva_Photon::kuParallel, bOriented);
            LightSetPhotonFlag(x, Tolva_Photon::kuFrustum | Tolva_Photon::kuFrustumFalloff, false);
            // An oriented omni gets an orientation in place of the two cube textures and their
            // parameter.
            if (bOriented)
                x.SetOrientation(m_xWorldOrientation);
            else
            {
                x.m_iCubeTexture = Tolva_Texture_Management::GetIndexFromHashID(p.m_uOmniTextureHash);
                x.m_iSecondCubeTexture = Tolva_Texture_Management::GetIndexFromHashID(p.m_uOmniSecondTextureHash);
                x.m_fOmniTextureParameter = p.m_fOmniTextureValue;
            }
            break;
        }
        case Params::LIGHT_TYPE_PROJECTOR:
            x.m_iProjectedTexture = Tolva_Texture_Management::GetIndexFromHashID(p.m_uProjectorTextureHash);
            x.m_iSecondTexture = Tolva_Texture_Management::GetIndexFromHashID(p.m_uProjectorSecondTextureHash);
            // A and B are the tiling of the second texture; D becomes the aspect and C the
            // intensity further down.
            x.m_afSecondTextureTiling[0] = p.m_fProjectorA;
            x.m_afSecondTextureTiling[1] = p.m_fProjectorB;
            x.m_fFieldOfView = p.m_fConeAngle;
            x.m_fNearDistance = p.m_fNearDistance;
            x.m_fRange = p.m_fFarDistance;
            LightSetPhotonFlag(x, Tolva_Photon::kuParallel, (p.m_uFlags & Params::kuFlagProjectorOption) != 0);
            x.m_fAspect = p.m_fProjectorD;
            x.m_fProjectorIntensity = p.m_fProjectorC;
            LightSetPhotonFlag(x, Tolva_Photon::kuFrustum, true);
            LightSetPhotonFlag(x, Tolva_Photon::kuFrustumFalloff, false);
            ApplyPhotonShape(x);
            x.m_afScrollSpeed[0] = p.m_afProjectorAnimation[0];
            x.m_afScrollSpeed[1] = p.m_afProjectorAnimation[1];
            x.m_afScrollAmplitude[0] = p.m_afProjectorAnimation[2];
            x.m_afScrollAmplitude[1] = p.m_afProjectorAnimation[3];
            // A scrolling (not swaying) texture keeps where it had got to.
            if (p.m_afProjectorAnimation[0] != 0.0f && p.m_afProjectorAnimation[2] == 0.0f)
                x.m_afScrollOffset[0] = afAccumulated[0];
            // Each axis is judged by itself. A speed of 0.1 with amplitude 0 keeps its offset; the
            // same speed with amplitude 0.2 sways and begins from the reset value.
            if (p.m_afProjectorAnimation[1] != 0.0f && p.m_afProjectorAnimation[3] == 0.0f)
                x.m_afScrollOffset[1] = afAccumulated[1];
            break;
        case Params::LIGHT_TYPE_SPOT:
            // Inner angle first, then outer. UpdateLightColourAndRange sets both again with the
            // range scale applied.
            x.SetAngularFalloff(p.m_fConeInnerAngle, p.m_fConeAngle);
            x.m_fFieldOfView = p.m_fConeAngle;
            x.m_fNearDistance = p.m_fNearDistance;
            x.m_fRange = p.m_fFarDistance;
            LightSetPhotonFlag(x, Tolva_Photon::kuParallel, false);
            LightSetPhotonFlag(x, Tolva_Photon::kuFrustum | Tolva_Photon::kuFrustumFalloff, true);
            ApplyPhotonShape(x);
            break;
        default:
            // A type outside the four gets no photon. x refers to the object just destroyed, so
            // this case must return and not break into the code below, which still writes to x.
            // Position and corona are brought up to date all the same.
            DestroyPhoton();
            UpdatePosition();
            UpdateCorona();
            UpdateLightColourAndRange();
            return;
        }
        bool const bCustom = (p.m_uFlags & Params::kuFlagCustomVolume) != 0;
        // Set or cleared explicitly, so a volume that has been switched off stops clipping the
        // light.
        LightSetPhotonFlag(x, Tolva_Photon::kuCustomVolume, bCustom);
        if (bCustom)
        {
            x.SetCustomLightVolume(p.m_xCustomVolume);
            x.SetCustomLightVolumeOrient(p.m_xCustomVolumeOrientation);
        }
        x.m_uShadowFlags = p.m_xShadow.m_uFlags;
        x.m_fShadowStrength = p.m_xShadow.m_fStrength;
        LightSetPhotonFlag(x, Tolva_Photon::kuLightFactorOff, (p.m_uFlags & Params::kuFlagPhotonOption) != 0);
    }
    // Run even when no photon could be made, as the corona and shaft do not depend on it; each
    // checks for the photon itself.
    UpdatePosition();
    UpdateCorona();
    UpdateLightColourAndRange();
}

void Tolva_ClientEntity_DynamicLight::UpdatePosition()
{
    Params const& p = m_xParams;
    // Starts afresh from the authored placement on each call, then lets rotation and after that a
    // found attachment replace it. Nothing is added to the last frame's result, so no error builds
    // up.
    m_xWorldPosition = p.m_xPosition;
    m_xWorldOrientation = p.m_xOrientation;
    if (p.m_uFlags & Params::kuFlagRotate)
    {
        // Angles follow from the clock and not from steps per frame. At t 9 the default speed of
        // 0.1745 gives 1.571, a quarter turn; an oscillating axis gives sin(1.571) times its
        // amplitude, so 0.1745, the full swing.
        float const t = Tolva_Timers::GetLocalScaledTime() + p.m_fRotationPhase;
        float const afSpeed[3] = {p.m_xRotationSpeed.x, p.m_xRotationSpeed.y, p.m_xRotationSpeed.z};
        float const afSwing[3] = {p.m_xSwingAmplitude.x, p.m_xSwingAmplitude.y, p.m_xSwingAmplitude.z};
        float afAngle[3];
        for (int i = 0; i < 3; ++i)
            afAngle[i] = p.m_abOscillate[i] ? std::sin(t * afSpeed[i]) * afSwing[i] : t * afSpeed[i];
        // The turn stands on the right, so it happens about the light's own axes and the authored
        // orientation is applied after it.
        m_xWorldOrientation = p.m_xOrientation * Tolva_Euler_3(afAngle[0], afAngle[1], afAngle[2]).GetMatrix();
    }
    if (p.m_uAttachGuid != Params::kuGuidNone)
    {
        Tolva_DynamicLight_Neighbours& rxNeighbours = Tolva_DynamicLight_Neighbours::Get();
        Tolva_DynamicLight_Neighbours::Attachment xAttach;
        if (rxNeighbours.FindAttachment(p.m_uAttachGuid, xAttach))
        {
            if ((xAttach.m_bDestroyed || rxNeighbours.AreAllEntitiesBeingDestroyed()))
            {
                // The bit makes this a single step: the light is put to sleep when the attachment
                // goes, and not again on later frames.
                if (m_xState.m_uFlags & State::kuFlagAttachFound)
                {
                    SetSleeping(true);
                    m_xState.m_uFlags &= ~State::kuFlagAttachFound;
                }
            }
            else
            {
                // Waking every frame would make the photon system rebuild its
                // light tree every frame; only a change of state needs it.
                bool const bWake = MustWake();
                // Set after MustWake has looked, or an attachment found for the first time would
                // not count as a change.
                m_xState.m_uFlags |= State::kuFlagAttachFound;
                if (bWake)
                    SetSleeping(false);
                Tolva_Vector_3 xPosition;
                Tolva_Matrix_3x3 xOrientation;
                // A marker gives the full placement, without the offset. With no marker hash, no
                // client object or no marker found, the light falls back to the attachment's own
                // placement plus the offset.
                if (p.m_uAttachMarkerHash != 0 && xAttach.m_bClientObject &&
                    rxNeighbours.GetMarkerLocation(p.m_uAttachGuid, p.m_uAttachMarkerHash, xPosition, xOrientation))
                {
                    m_xWorldPosition = xPosition;
                    m_xWorldOrientation = xOrientation;
                }
                else
                {
                    m_xWorldOrientation = xAttach.m_xOrientation;
                    // The offset is in the attachment's frame and turns with it. An offset of (0,
                    // 0, 1) on an unturned attachment at (5, 0, 0) puts the light at (5, 0, 1).
                    m_xWorldPosition = xAttach.m_xPosition + xAttach.m_xOrientation * p.m_xAttachOffset;
                }
            }
        }
        else if (!g_bReadingFromChunkStream)
            SetSleeping(true);
    }
    if (Tolva_Photon* const pxPhoton = GetPhoton())
    {
        Tolva_Photon& x = *pxPhoton;
        // A position that is not finite is ignored and the photon stays where it was. The distance
        // is taken from the photon's own position, so a slow drift adds up until it reaches the
        // threshold and is then applied in one step.
        if (Tolva_IsFinite(m_xWorldPosition) && (x.m_xPosition - m_xWorldPosition).MagnitudeSqd() >= kfLightMovedSquared)
        {
            x.m_xPosition = m_xWorldPosition;
            LightMarkChanged(x);
        }
        x.SetOrientation(m_xWorldOrientation);
        bool const bDirectional = (p.m_uFlags & Params::kuFlagDirectionalFalloff) != 0;
        LightSetPhotonFlag(x, Tolva_Photon::kuAngularFalloff, bDirectional);
        if (bDirectional)
        {
            // The directional falloff uses its own pair of angles, not the cone's.
            x.SetAngularFalloff(p.m_fDirectionalInner, p.m_fDirectionalOuter);
            x.m_fFieldOfView = p.m_fDirectionalOuter;
        }
        // Last, because position, orientation and field of view are all inputs to the corners.
        UpdatePhotonVertices(x);
    }
    if (Tolva_Corona* const pxCorona = Tolva_DynamicLight_Neighbours::Get().GetCorona(m_iCorona))
        pxCorona->m_xPosition = m_xWorldPosition;
    UpdateLightShaft();
}

void Tolva_ClientEntity_DynamicLight::UpdatePositionAfterEntityUpdate()
{
    // A sleeping light still counts as awake here: it has to go on looking for its attachment,
    // since finding it is what wakes the light.
    bool const bAwake = IsEntityActive() || (m_xState.m_uFlags & State::kuFlagSleeping);
    // The last test covers a shaft that is wanted but not linked yet, so the link is tried again
    // until the shaft exists.
    bool const bMoves = (m_xParams.m_uFlags & Params::kuFlagRotate) || m_xParams.m_uAttachGuid != Params::kuGuidNone ||
                        m_xParams.m_uLightShaftGuid != m_uLinkedShaftGuid;
    if (bAwake && bMoves)
        UpdatePosition();
}

void Tolva_ClientEntity_DynamicLight::SetPositionAndOrientation(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    // Changes the authored placement, so rotation carries on from the new one. An attachment that
    // is found still overrides it.
    m_xParams.m_xPosition = rxPosition;
    m_xParams.m_xOrientation = rxOrientation;
    UpdatePosition();
}

// Switches photon, corona and shaft off or on together without destroying them, so waking needs no
// rebuild.
void Tolva_ClientEntity_DynamicLight::SetSleeping(bool bSleep)
{
    m_xState.m_uFlags = bSleep ? (m_xState.m_uFlags | State::kuFlagSleeping) : (m_xState.m_uFlags & ~State::kuFlagSleeping);
    if (Tolva_Photon* const pxPhoton = GetPhoton())
        pxPhoton->SetAsActive(!bSleep);
    if (Tolva_Corona* const pxCorona = Tolva_DynamicLight_Neighbours::Get().GetCorona(m_iCorona))
        pxCorona->m_uOptions = bSleep ? (pxCorona->m_uOptions | Tolva_Corona::kuOptionHidden)
                                      : (pxCorona->m_uOptions & ~Tolva_Corona::kuOptionHidden);
    if (m_uLinkedShaftGuid != Params::kuGuidNone)
        Tolva_DynamicLight_Neighbours::Get().SetLightShaftVisible(m_uLinkedShaftGuid, !bSleep);
}

void Tolva_ClientEntity_DynamicLight::UpdateLightColourAndRange()
{
    Params const& p = m_xParams;
    float const* const af = m_xState.m_afOutputColour;
    float const fScale = m_xState.m_fRangeScale;
    if (Tolva_Photon* const pxPhoton = GetPhoton())
    {
        Tolva_Photon& x = *pxPhoton;
        x.m_xColour = Tolva_Vector_3(af[0], af[1], af[2]);
        if (x.HasFlag(Tolva_Photon::kuFrustum))
        {
            // For a frustum the range scale changes the cone's angle and not its length. It starts
            // from the authored angle each time, so it does not compound: 0.785 at scale 0.5 gives
            // 0.393 on every call.
            x.m_fFieldOfView = p.m_fConeAngle * fScale;
            if (x.HasFlag(Tolva_Photon::kuFrustumFalloff))
                x.SetAngularFalloff(fScale * p.m_fConeInnerAngle, p.m_fConeAngle * fScale);
            UpdatePhotonVertices(x);
        }
        else
        {
            float const fRadius = m_xState.m_xCurrent.m_fRange * fScale;
            // Marks the photon as changed just when the radius differs, so a steady light keeps
            // its bounding box. The radius is the faded range times the scale, 10 * 0.5 = 5 for
            // instance.
            if (x.m_fNearDistance != 0.0f || x.m_fRange != fRadius)
            {
                x.m_fNearDistance = 0.0f;
                x.m_fRange = fRadius;
                LightMarkChanged(x);
            }
        }
    }
    // The corona gets twice the light's colour, held to 0..1: 0.3 gives 0.6, and 0.5 or more gives
    // 1. The photon and the shaft take the colour unclamped.
    if (Tolva_Corona* const pxCorona = m_iCorona >= 0 ? Tolva_DynamicLight_Neighbours::Get().GetCorona(m_iCorona) : nullptr)
        for (int i = 0; i < 3; ++i)
            pxCorona->m_afColour[i] = std::clamp(2.0f * af[i], 0.0f, 1.0f);
    if (m_uLinkedShaftGuid != Params::kuGuidNone)
        Tolva_DynamicLight_Neighbours::Get().SetLightShaftColour(m_uLinkedShaftGuid, Tolva_RGBA(af[0], af[1], af[2], 1.0f));
}

void Tolva_ClientEntity_DynamicLight::UpdateCorona()
{
    Params const& p = m_xParams;
    Tolva_DynamicLight_Neighbours& rxNeighbours = Tolva_DynamicLight_Neighbours::Get();
    if (!(p.m_uFlags & Params::kuFlagCorona))
    {
        DestroyCorona();
        return;
    }
    // Made when first needed and then reused, so calling this again does not pile up coronas.
    if (m_iCorona < 0)
        m_iCorona = rxNeighbours.CreateCorona();
    Tolva_Corona* const pxCorona = rxNeighbours.GetCorona(m_iCorona);
    // A corona that could not be made is not an error; the light does without it.
    if (pxCorona == nullptr)
        return;
    pxCorona->m_xPosition = p.m_xPosition;
    pxCorona->m_fSize = p.m_fCoronaRadius;
    pxCorona->m_iTextureIndex = Tolva_Texture_Management::GetIndexFromHashID(p.m_uCoronaTextureHash);
    // Changes this one bit alone, because SetSleeping keeps its hidden bit in the same word.
    pxCorona->m_uOptions = (p.m_uFlags & Params::kuFlagCoronaOption) ? (pxCorona->m_uOptions | kuLightCoronaOption)
                                                                     : (pxCorona->m_uOptions & ~kuLightCoronaOption);
    pxCorona->m_fVolumetricDepthScale = p.m_fCoronaDepthScale;
}

void Tolva_ClientEntity_DynamicLight::UpdateLightShaft()
{
    Tolva_DynamicLight_Neighbours& rxNeighbours = Tolva_DynamicLight_Neighbours::Get();
    unsigned int const uWanted = m_xParams.m_uLightShaftGuid;
    // The old shaft is let go before the new one is looked for. If the wanted shaft does not exist
    // yet, the link stays at none and so still differs, which makes
    // UpdatePositionAfterEntityUpdate call here again.
    if (uWanted != m_uLinkedShaftGuid)
    {
        if (m_uLinkedShaftGuid != Params::kuGuidNone)
            rxNeighbours.DetachLightShaftFromLight(m_uLinkedShaftGuid);
        m_uLinkedShaftGuid = Params::kuGuidNone;
        if (uWanted != Params::kuGuidNone && rxNeighbours.HasClientLightShaft(uWanted))
        {
            rxNeighbours.AttachLightShaftToLight(uWanted, GetGuid());
            m_uLinkedShaftGuid = uWanted;
        }
    }
    // The shaft is named afresh each time: a shaft entity that has gone
    // since it was linked is simply not found.
    if (m_uLinkedShaftGuid == Params::kuGuidNone)
        return;
    if (!rxNeighbours.HasClientLightShaft(m_uLinkedShaftGuid))
    {
        // Forgetting the GUID lets a shaft that appears later under the same GUID be linked anew.
        m_uLinkedShaftGuid = Params::kuGuidNone;
        return;
    }
    rxNeighbours.PlaceLightShaft(m_uLinkedShaftGuid, m_xWorldPosition, m_xWorldOrientation);
    rxNeighbours.SetLightShaftVisible(m_uLinkedShaftGuid, IsEntityActive());
}

int Tolva_ClientEntity_DynamicLight::GetDynamicLightSourceHandle() const
{
    Tolva_Photon const* const pxPhoton = GetPhoton();
    // Gives -1 while there is no photon, as for an inactive light.
    return pxPhoton ? pxPhoton->m_iHandle : -1;
}

Tolva_Vector_3 Tolva_ClientEntity_DynamicLight::GetDynamicLightPosition() const
{
    Tolva_Photon const* const pxPhoton = GetPhoton();
    // The photon's position and not m_xWorldPosition, so it can lag by less than the move
    // threshold; the origin when there is no photon.
    return pxPhoton ? pxPhoton->m_xPosition : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
}

Tolva_Matrix_3x3 Tolva_ClientEntity_DynamicLight::GetDynamicLightOrientation() const
{
    Tolva_Photon const* const pxPhoton = GetPhoton();
    return pxPhoton ? pxPhoton->m_xOrientation : Tolva_Matrix_3x3();
}

void Tolva_ClientEntity_DynamicLight::RenderLightVolume() const
{
    // Draws nothing for a light without a photon.
    if (Tolva_Photon const* const pxPhoton = GetPhoton())
        pxPhoton->RenderLightVolume(0x3FFFFFFFu, true);
}
