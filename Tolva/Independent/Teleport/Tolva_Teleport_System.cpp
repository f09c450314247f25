/*
 * Runs a player teleport as a small state machine held in statics. A player-teleport message fills
 * in the colour, durations and per-player destinations and queues the first state; Update applies
 * the queued state, works out the fade colour and moves the players, and Render draws what Update
 * left behind. Player guids come separately through RegisterPlayerGuid and are read at the moment
 * of the move, so a guid registered during the fade still counts. TeleportEntity goes round the
 * state machine and moves one server entity at once.
 */
#include "Tolva/Independent/Teleport/Tolva_Teleport_System.h"

#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_Placeholder.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Teleport/Tolva_ServerEntity_Teleporter.h"

#include <cmath>
#include <cstring>

namespace Tolva_Teleport_System_Local
{
namespace
{
// A duration from the network: not finite is refused (false), below 0 is 0.
bool TakeDuration(float fValue, float& rfOut)
{
    // On a refusal rfOut keeps its old value; -0.5 is accepted and comes out as 0.
    if (!std::isfinite(fValue))
        return false;
    rfOut = fValue > 0.0f ? fValue : 0.0f;
    return true;
}

Tolva_Vector_3 ReadVector(unsigned char const* pucData)
{
    float af[3];
    std::memcpy(af, pucData, sizeof af);
    return Tolva_Vector_3(af[0], af[1], af[2]);
}

Tolva_Quat ReadQuat(unsigned char const* pucData)
{
    float af[4];
    std::memcpy(af, pucData, sizeof af);
    return Tolva_Quat(af[0], af[1], af[2], af[3]);
}
} // namespace
} // namespace Tolva_Teleport_System_Local

void Tolva_Teleport_System::Initialise()
{
    Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, kusMsgPlayerTeleport, &HandleClientMessages);
    // Reset drops the player guids, so RegisterPlayerGuid has to be called after this and again
    // after any later Reset.
    Reset();
}

void Tolva_Teleport_System::Reset()
{
    s_eCurrentState = STATE_IDLE;
    s_eNewState = STATE_NONE;
    s_uCurrentFadeColour = 0xFF000000u;
    s_fTimeInState = 0.0f;
    for (PlayerData& rxPlayer : s_axTeleportedPlayerData)
        rxPlayer.uGuid = 999;
}

void Tolva_Teleport_System::Test_Reset()
{
    Reset();
    s_fFadeInDuration = 0.0f;
    s_fFadeOutDuration = 0.0f;
    s_uTargetFadeColour = 0;
    for (PlayerData& rxPlayer : s_axTeleportedPlayerData)
        rxPlayer = PlayerData();
    s_pfnProjectTeleportServerEntity = nullptr;
    s_pfnProjectTeleportClientEntity = nullptr;
}

bool Tolva_Teleport_System::HandleClientMessages(Tolva_Message const* pxMessage)
{
    if (pxMessage == nullptr || pxMessage->usMsgID != kusMsgPlayerTeleport)
        return false;
    // The answer tells whose message it is, not whether a teleport began: one that arrives during
    // a fade is dropped and still gives true.
    BeginPlayerTeleport(pxMessage);
    return true;
}

void Tolva_Teleport_System::BeginPlayerTeleport(Tolva_Message const* pxMessage)
{
    using namespace Tolva_Teleport_System_Local;
    // The test is on the current state, not the queued one. A second message that arrives before
    // the next Update still finds STATE_IDLE and replaces the colour, durations and destinations
    // of the first.
    if (s_eCurrentState != STATE_IDLE)
        return;
    if (!Tolva_Network_MessageTable::HasPayload(pxMessage, kuPlayerTeleportPayloadSize))
        return;
    unsigned char const* const pucData = static_cast<unsigned char const*>(pxMessage->pData);
    unsigned int uMask = 0;
    unsigned int uColour = 0;
    std::memcpy(&uMask, pucData, 4);
    std::memcpy(&uColour, pucData + 68, 4);
    float fFadeIn = 0.0f;
    float fFadeOut = 0.0f;
    if (uColour != 0)
    {
        float afDurations[2];
        std::memcpy(afDurations, pucData + 60, sizeof afDurations);
        if (!TakeDuration(afDurations[0], fFadeIn) || !TakeDuration(afDurations[1], fFadeOut))
        {
            // A fade that never ends would leave the screen covered.
            Tolva_CommandConsole::Printf("Teleport: fade duration is not a number; teleporting without a fade");
            // With 0.25 and then NaN the first duration is already stored when the second is
            // refused, so both are cleared along with the colour.
            uColour = 0;
            fFadeIn = fFadeOut = 0.0f;
        }
    }
    s_uTargetFadeColour = uColour;
    s_fFadeInDuration = fFadeIn;
    s_fFadeOutDuration = fFadeOut;
    for (unsigned int u = 0; u < kuPlayers; ++u)
    {
        PlayerData& rxPlayer = s_axTeleportedPlayerData[u];
        // A clear mask bit leaves the old place in the record and only withdraws bHasDestination,
        // which TeleportPlayers checks. Mask 2 gives a place to player 1 alone, read from 4 + 12 =
        // 16 and 28 + 16 = 44.
        rxPlayer.bHasDestination = (uMask & (1u << u)) != 0;
        if (!rxPlayer.bHasDestination)
            continue;
        rxPlayer.xPosition = ReadVector(pucData + 4 + 12 * u);
        rxPlayer.xOrientation = ReadQuat(pucData + 28 + 16 * u);
    }
    ChangeState(s_fFadeInDuration != 0.0f ? STATE_FADING_IN : STATE_TELEPORTING);
}

bool Tolva_Teleport_System::ChangeState(State eState)
{
    // Compares with the current state only, so asking for the current state does not cancel
    // another one already queued.
    if (eState == s_eCurrentState)
        return false;
    s_eNewState = eState;
    return true;
}

void Tolva_Teleport_System::Update()
{
    if (s_eNewState != STATE_NONE)
    {
        // The frame that enters a state adds no time, so a fade in starts at level 0 even after a
        // long frame.
        s_eCurrentState = s_eNewState;
        s_eNewState = STATE_NONE;
        s_fTimeInState = 0.0f;
    }
    else
        s_fTimeInState += Tolva_Timers::GetGameTime();

    float fLevel = 0.0f;
    switch (s_eCurrentState)
    {
    case STATE_FADING_IN:
        if (s_fTimeInState < s_fFadeInDuration)
            fLevel = s_fTimeInState / s_fFadeInDuration;
        else
        {
            ChangeState(STATE_TELEPORTING);
            fLevel = 1.0f;
        }
        break;
    case STATE_TELEPORTING:
        // Runs for one Update: the way out is queued right after, and the next Update applies it
        // before the switch. In a fade, level 1 keeps the screen covered on the frame of the move.
        TeleportPlayers();
        ChangeState(s_fFadeInDuration != 0.0f ? STATE_FADING_OUT : STATE_IDLE);
        fLevel = 1.0f;
        break;
    case STATE_FADING_OUT:
        if (s_fTimeInState < s_fFadeInDuration)
            fLevel = 1.0f - s_fTimeInState / s_fFadeInDuration;
        else
            ChangeState(STATE_IDLE);
        break;
    default:
        break;
    }
    // A frame time that is not a number must not reach the alpha byte.
    if (!(fLevel >= 0.0f))
        fLevel = 0.0f;
    else if (fLevel > 1.0f)
        fLevel = 1.0f;
    // Alpha follows the level, and the target's own alpha byte is masked off. At 0.125 into a
    // duration of 0.25 the level is 0.5, and 127.5 is cut to 127, so 0x00FF0000 gives 0x7FFF0000.
    s_uCurrentFadeColour = (static_cast<unsigned int>(fLevel * 255.0f) << 24) | (s_uTargetFadeColour & 0x00FFFFFFu);
}

void Tolva_Teleport_System::Render()
{
    // A teleport without a fade also has level 1 for its one frame and would flash the colour over
    // the screen, so it is left out here.
    if (s_eCurrentState == STATE_IDLE ||
        (s_eCurrentState == STATE_TELEPORTING && s_fFadeInDuration == 0.0f && s_fFadeOutDuration == 0.0f))
        return;
    Tolva_Overlay_Quad& rxQuad = Tolva_Render::Overlay;
    for (unsigned int& ruColour : rxQuad.m_auColour)
        ruColour = s_uCurrentFadeColour;
    rxQuad.m_bPerCornerColour = false;
    rxQuad.m_iTextureIndex = -1;
    rxQuad.m_iTranslucencyMode = 1;
    rxQuad.SetRectXY(0.0f, 0.0f, static_cast<float>(Tolva_Viewport::GetWidth()),
                     static_cast<float>(Tolva_Viewport::GetHeight()));
    rxQuad.SetRectUV(0.0f, 0.0f, 1.0f, 1.0f);
    rxQuad.Render(true);
}

void Tolva_Teleport_System::TeleportPlayers()
{
    // With a server message handler set, the server entity is moved, otherwise the client one. A
    // failed move is not reported and stops neither the other player nor the state change.
    bool const bServer = Tolva_Network::GetProjectServerMessageHandler() != nullptr;
    for (PlayerData const& rxPlayer : s_axTeleportedPlayerData)
    {
        if (!rxPlayer.bHasDestination || rxPlayer.uGuid == 999)
            continue;
        if (bServer)
            TeleportServerEntity(rxPlayer.uGuid, rxPlayer.xPosition, rxPlayer.xOrientation);
        else
            TeleportClientEntity(rxPlayer.uGuid, rxPlayer.xPosition, rxPlayer.xOrientation);
    }
    ChangeState(s_fFadeInDuration > 0.0f ? STATE_FADING_OUT : STATE_IDLE);
}

bool Tolva_Teleport_System::TeleportEntity(unsigned int uEntityGuid, unsigned int uDestinationGuid)
{
    Tolva_ServerEntity_TeleportDestination const* const pxDestination =
        Tolva_ServerEntity_TeleportDestination::s_xList.FindEntity(uDestinationGuid, true);
    if (pxDestination == nullptr)
        return false;
    return TeleportServerEntity(uEntityGuid, pxDestination->GetPosition(), pxDestination->GetOrientation());
}

bool Tolva_Teleport_System::TeleportServerEntity(unsigned int uGuid, Tolva_Vector_3 const& rxPosition,
                                                 Tolva_Quat const& rxOrientation)
{
    // A hook that answers false hands the move on to the physical object, which takes the
    // orientation as a matrix.
    if (s_pfnProjectTeleportServerEntity != nullptr && s_pfnProjectTeleportServerEntity(uGuid, rxPosition, rxOrientation))
        return true;
    return Tolva_PhysicalObject_Placeholder::Get().TeleportServerObject(uGuid, rxPosition, rxOrientation.GetMatrix());
}

bool Tolva_Teleport_System::TeleportClientEntity(unsigned int uGuid, Tolva_Vector_3 const& rxPosition,
                                                 Tolva_Quat const& rxOrientation)
{
    if (s_pfnProjectTeleportClientEntity != nullptr && s_pfnProjectTeleportClientEntity(uGuid, rxPosition, rxOrientation))
        return true;
    return Tolva_PhysicalObject_Placeholder::Get().TeleportClientObject(uGuid, rxPosition, rxOrientation.GetMatrix());
}

void Tolva_Teleport_System::RegisterPlayerGuid(unsigned int uPlayerIndex, unsigned int uGuid)
{
    if (uPlayerIndex < kuPlayers)
        s_axTeleportedPlayerData[uPlayerIndex].uGuid = uGuid;
}

Tolva_Teleport_System::PlayerData* Tolva_Teleport_System::GetPlayerTeleportData(unsigned int uGuid)
{
    if (uGuid == 999)
        return nullptr;   // an unregistered slot is nobody's record
    // The pointer leads into the static records, so a write through it changes what the next move
    // uses.
    for (PlayerData& rxPlayer : s_axTeleportedPlayerData)
        if (rxPlayer.uGuid == uGuid)
            return &rxPlayer;
    return nullptr;
}
