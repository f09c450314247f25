// The server snuff box's state machine, its scoring and its detonation.
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestRadial.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SnuffBoxSpawner.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ServerEntity_SnuffBox.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_SnuffBox_Neighbours.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ZT_ServerEntity_SnuffBox_States_Local
{
namespace
{
// Drives the box from its respawn countdown to its removal. Each Update runs the timer or window
// of the current state, and EnterState alone changes the state: it sets timers, blocking mode and
// next steps, recolours the container and tells the clients. Scoring, collecting and detonating
// also write points into the lobby data. The state timer doubles as a signal, since EnterScoring
// reads 0 as a finished interaction and anything above as an aborted one. When the removal time
// ends, the box is destroyed and, outside round-based play, the spawners place the next one.
constexpr unsigned int kuStateOff = Tolva_GetHashID("off");
constexpr unsigned int kuTeamZeroColour = 0xCE6998CEu;
constexpr unsigned int kuOtherTeamColour = 0x1BEA3797u;
// The container state of each box state; whether it shows the owner's colour.
constexpr unsigned int kauContainerStates[ZT_SNUFFBOX_STATE_COUNT] = {kuStateOff,  0x64828ACBu, 0x15B64C61u, 0x5E138108u, 0xABFFB006u,
                                                                      0x96A36E98u, 0x058C5FFBu, 0x05D44923u, 0x9E45AD03u, 0xF5831214u,
                                                                      0xF5831214u, 0x102D842Du, 0xA28AC844u};
// Indexed by state like the table above, so a new state needs an entry in both, at the same
// position.
constexpr bool kabOwnerColour[ZT_SNUFFBOX_STATE_COUNT] = {false, false, false, false, false, false, true,
                                                          true,  false, true,  true,  true,  false};
constexpr unsigned char kucLobbyByteLimit = 255;

// Copies through memcpy because the word lies in a plain byte array that need not be aligned for
// an unsigned int. The sum wraps on overflow, unlike the byte counters.
void AddToWord(unsigned char* puc, unsigned int uOffset, unsigned int uPoints)
{
    unsigned int uValue = 0;
    std::memcpy(&uValue, puc + uOffset, sizeof uValue);
    uValue += uPoints;
    std::memcpy(puc + uOffset, &uValue, sizeof uValue);
}
} // namespace
} // namespace ZT_ServerEntity_SnuffBox_States_Local

void ZT_ServerEntity_SnuffBox::Update()
{
    ZT_ServerEntity_PhysicalObject::Update();
    UpdateState();
    // UpdateState may have removed the box or ended the interaction, so both are looked at again
    // before the player is checked.
    if (m_uInteractingPlayer == kuNoGuid || IsDestroyed())
        return;
    ZT_SnuffBox_Player xPlayer;
    bool const bFound = ZT_SnuffBox_Neighbours::Get().FindPlayer(m_uInteractingPlayer, xPlayer);
    // A player who leaves, loses the actor, dies or takes the excluded stance drops the
    // interaction. Distance is tested only when an interaction starts, so walking away does not
    // end it here.
    if (!bFound || !xPlayer.bActor || xPlayer.fHealth <= 0.0f || xPlayer.iStance == static_cast<int>(kuStanceExcluded))
    {
        if (CanStateBeAborted())
            EnterState(m_uAbortState);
        m_uInteractingPlayer = kuNoGuid;
        SendEndInteractionMessage();
    }
}

// The clamp to exactly 0 matters beyond this call: EnterScoring later reads the timer to tell a
// finished interaction from an aborted one.
bool ZT_ServerEntity_SnuffBox::UpdateStateTimer()
{
    m_fStateTimer -= Tolva_Timers::GetGameTime();
    if (m_fStateTimer <= 0.0f)
        m_fStateTimer = 0.0f;
    return m_fStateTimer <= 0.0f;
}

bool ZT_ServerEntity_SnuffBox::UpdateFuseTimer()
{
    m_fFuse -= Tolva_Timers::GetGameTime();
    // The delay counts from the start of the fuse: with a countdown of 20 and a delay of 5, the
    // strike comes once the fuse is at 15 or less. A delay of 0 calls it on the first tick. The
    // flag then keeps it to one strike.
    if (m_bArtilleryPending && m_fFuse <= m_fCountdownTime - m_fArtilleryDelay)
    {
        SpawnArtilleryStrike();
        m_bArtilleryPending = false;
    }
    if (m_fFuse <= 0.0f)
        m_fFuse = 0.0f;
    return m_fFuse <= 0.0f;
}

void ZT_ServerEntity_SnuffBox::UpdateState()
{
    // Scoring is measured against the server clock, not a timer that is counted down, because a
    // recapture can move the window's end.
    bool const bScoringOver = Tolva_Timers::GetServerAbsoluteTime() >= m_fScoringEnd;
    switch (m_uState)
    {
    case ZT_SNUFFBOX_OFF:
        // A new box starts in off, so its first update begins the respawn countdown and sends the
        // first state message. The spawned state has no case here, as it waits for a start
        // request.
        EnterState(ZT_SNUFFBOX_RESPAWN_COUNTDOWN);
        break;
    case ZT_SNUFFBOX_RESPAWN_COUNTDOWN:
        // Asked for on each tick of the countdown and released in FinishRemoval, so the hold lasts
        // for the box's whole life.
        ZT_SnuffBox_Neighbours::Get().SetHoldMatchEnd(true);
        if (UpdateStateTimer())
            EnterState(ZT_SNUFFBOX_SPAWNING_IN);
        break;
    case ZT_SNUFFBOX_SPAWNING_IN:
        if (UpdateStateTimer())
            EnterState(ZT_SNUFFBOX_SPAWNED);
        break;
    case ZT_SNUFFBOX_CAPTURING:
        if (UpdateStateTimer())
            EnterState(ZT_SNUFFBOX_ARMING);
        break;
    case ZT_SNUFFBOX_ARMING:
        // The timer is at 0 when scoring is entered from here, which makes EnterScoring take the
        // capture as complete.
        if (UpdateStateTimer())
            EnterState(ZT_SNUFFBOX_SCORING);
        break;
    case ZT_SNUFFBOX_SCORING:
        if (bScoringOver)
            EnterState(ZT_SNUFFBOX_COUNTDOWN);
        break;
    case ZT_SNUFFBOX_COUNTDOWN:
        if (UpdateFuseTimer())
            EnterState(ZT_SNUFFBOX_DETONATED);
        break;
    case ZT_SNUFFBOX_CHANGING_OWNERSHIP:
        if (UpdateStateTimer())
        {
            // The interacting player is still set: scoring takes the ownership.
            SendEndInteractionMessage();
            EnterState(ZT_SNUFFBOX_SCORING);
        }
        break;
    case ZT_SNUFFBOX_INTERACTING_SCORING:
        UpdateInteractingWhileScoring();
        break;
    case ZT_SNUFFBOX_INTERACTING_COUNTDOWN:
        if (UpdateStateTimer())
            EnterState(ZT_SNUFFBOX_COLLECTED);
        // The fuse still runs: one ending now detonates the box.
        if (UpdateFuseTimer())
            EnterState(ZT_SNUFFBOX_DETONATED);
        break;
    case ZT_SNUFFBOX_COLLECTED:
    case ZT_SNUFFBOX_DETONATED:
        // The box stays for its removal time after being collected or detonated, and only then is
        // it destroyed.
        if (UpdateStateTimer())
            FinishRemoval();
        break;
    default:
        break;
    }
}

// A finished interaction either arms the box or collects it, depending on whether the player's
// side is allowed to arm. If it is still running when the window closes, it carries on as an
// interaction during the countdown.
void ZT_ServerEntity_SnuffBox::UpdateInteractingWhileScoring()
{
    if (UpdateStateTimer())
    {
        bool const bOwnTeam = GetInteractingPlayerTeam(m_uInteractingPlayer) == m_uOwnerTeam;
        // The two flags are separate rules: with only the other team's set, an opponent starts the
        // countdown while a player of the owning team collects the box.
        if ((m_bOwnTeamArms && bOwnTeam) || (m_bOtherTeamArms && !bOwnTeam))
        {
            m_fFuse = m_fCountdownTime;
            EnterState(ZT_SNUFFBOX_COUNTDOWN);
        }
        else
            EnterState(ZT_SNUFFBOX_COLLECTED);
    }
    // Only an interaction still running goes on into the countdown.
    if (m_uState == ZT_SNUFFBOX_INTERACTING_SCORING && Tolva_Timers::GetServerAbsoluteTime() >= m_fScoringEnd)
        EnterState(ZT_SNUFFBOX_INTERACTING_COUNTDOWN);
}

void ZT_ServerEntity_SnuffBox::FinishRemoval()
{
    // The old box goes before the next one is placed.
    Destroy();
    ZT_SnuffBox_Neighbours& rxNeighbours = ZT_SnuffBox_Neighbours::Get();
    rxNeighbours.SetHoldMatchEnd(false);
    if (rxNeighbours.IsRoundBased())
        return;
    // The location must be chosen before Spawn, which places the box. In a round-based game
    // neither call is made, so no box follows from here.
    ZT_ServerEntity_SnuffBoxSpawner::SelectNextLocation();
    ZT_ServerEntity_SnuffBoxSpawner::Spawn();
}

// The single way to change state. The case sets up the new state while m_uState still holds the
// old one; the container, the state and the message follow in that order.
void ZT_ServerEntity_SnuffBox::EnterState(unsigned int uState)
{
    using namespace ZT_ServerEntity_SnuffBox_States_Local;
    // Entering the current state again does nothing, so its timer is not restarted. The upper
    // bound also protects the two container tables, which are indexed by the state.
    if (uState == m_uState || uState >= ZT_SNUFFBOX_STATE_COUNT)
        return;
    unsigned int const uPrevious = m_uState;
    // Worked out before the switch, because some cases clear the player or change the owner.
    bool const bOwnTeam = GetInteractingPlayerTeam(m_uInteractingPlayer) == m_uOwnerTeam;
    switch (uState)
    {
    case ZT_SNUFFBOX_RESPAWN_COUNTDOWN:
        m_fStateTimer = m_fRespawnTime;
        m_uBlockingMode = 3;
        break;
    case ZT_SNUFFBOX_SPAWNING_IN:
        m_fStateTimer = m_fSpawningTime;
        m_uBlockingMode = 3;
        break;
    case ZT_SNUFFBOX_SPAWNED:
        // Cleared here as well, so that a capture aborted back to spawned leaves the box free for
        // the next player.
        m_uInteractingPlayer = kuNoGuid;
        m_uInteractionState = ZT_SNUFFBOX_CAPTURING;
        m_uBlockingMode = 0;
        break;
    case ZT_SNUFFBOX_CAPTURING:
        m_fStateTimer = m_fCaptureTime;
        m_uAbortState = ZT_SNUFFBOX_SPAWNED;
        m_uBlockingMode = 3;
        break;
    case ZT_SNUFFBOX_ARMING:
        m_fStateTimer = m_fArmingTime;
        // The player's part is over once arming begins, so the clients are told, but the guid
        // stays set: EnterScoring needs it to find the new owner.
        SendEndInteractionMessage();
        m_uBlockingMode = 3;
        break;
    case ZT_SNUFFBOX_SCORING:
        EnterScoring(uPrevious);
        break;
    case ZT_SNUFFBOX_COUNTDOWN:
        m_uInteractionState = ZT_SNUFFBOX_INTERACTING_COUNTDOWN;
        // Reached when an interaction during scoring has armed the box. The player is kept as the
        // last one, so the later blast, strike and match point are credited to whoever armed it,
        // and the box is freed.
        if (uPrevious == ZT_SNUFFBOX_INTERACTING_SCORING && (m_bOwnTeamArms || m_bOtherTeamArms))
        {
            SendEndInteractionMessage();
            m_uLastInteractingPlayer = m_uInteractingPlayer;
            m_uInteractingPlayer = kuNoGuid;
        }
        m_uBlockingMode = 3;
        // An interaction aborted during the countdown leaves the fuse running.
        if (uPrevious != ZT_SNUFFBOX_INTERACTING_COUNTDOWN)
            m_fFuse = m_fCountdownTime;
        break;
    case ZT_SNUFFBOX_CHANGING_OWNERSHIP:
        m_fStateTimer = m_fOtherTeamTime;
        m_uAbortState = ZT_SNUFFBOX_SCORING;
        m_uBlockingMode = 3;
        break;
    case ZT_SNUFFBOX_INTERACTING_SCORING:
    case ZT_SNUFFBOX_INTERACTING_COUNTDOWN:
        // The owner's team and the others have different times: with the defaults, 1 second
        // against 3.
        m_fStateTimer = bOwnTeam ? m_fOwnTeamTime : m_fOtherTeamTime;
        m_uAbortState = uState == ZT_SNUFFBOX_INTERACTING_SCORING ? ZT_SNUFFBOX_SCORING : ZT_SNUFFBOX_COUNTDOWN;
        m_uBlockingMode = 3;
        // An interaction running when scoring ends runs on into the
        // countdown: its fuse starts now.
        if (uState == ZT_SNUFFBOX_INTERACTING_COUNTDOWN)
            m_fFuse = m_fCountdownTime;
        break;
    case ZT_SNUFFBOX_COLLECTED:
        EnterCollected(uPrevious);
        break;
    case ZT_SNUFFBOX_DETONATED:
        EnterDetonated(uPrevious);
        break;
    default:
        break;
    }
    // Done after the switch, so a box that has just been captured shows its new owner's colour.
    // States without an owner colour pass the off hash.
    if (m_uContainerGuid != kuNoGuid)
        ZT_SnuffBox_Neighbours::Get().ChangeContainerState(
            m_uContainerGuid, kauContainerStates[uState],
            kabOwnerColour[uState] ? (m_uOwnerTeam == 0 ? kuTeamZeroColour : kuOtherTeamColour) : kuStateOff);
    m_uState = uState;
    SendStateChangeMessage();
}

// Entered after a completed capture or change of owner, and also when an interaction is aborted
// back to scoring. Only the first kind takes ownership, moves the window and awards points; both
// free the box for the next player.
void ZT_ServerEntity_SnuffBox::EnterScoring(unsigned int)
{
    // An aborted interaction still has time on the timer, so it skips this block and leaves owner,
    // window and score alone.
    if (m_fStateTimer <= 0.0f)
    {
        unsigned int const uPreviousOwner = m_uOwnerTeam;
        m_uOwnerTeam = GetInteractingPlayerTeam(m_uInteractingPlayer);
        m_uLastInteractingPlayer = m_uInteractingPlayer;
        float const fNow = Tolva_Timers::GetServerAbsoluteTime();
        unsigned int uPoints = 0;
        // The first capture opens the window: at time 100 with a duration of 60 it runs from 100
        // to 160.
        if (uPreviousOwner == kuNoTeam)
        {
            uPoints = m_uFirstCapturePoints;
            m_fScoringStart = fNow;
            m_fScoringEnd = fNow + m_fScoringDuration;
        }
        else
        {
            uPoints = m_uOtherTeamPoints;
            // A recapture moves the window by the time since its start, up to the maximum, and
            // keeps its length. For 100 to 160 and a maximum of 10, a recapture at 104 gives 104
            // to 164, and one at 130 gives 110 to 170.
            float const fShift = std::min(fNow - m_fScoringStart, m_fMaxWindowShift);
            m_fScoringStart += fShift;
            m_fScoringEnd += fShift;
        }
        AddToLobbyByte(m_uLastInteractingPlayer, kuLobbyCaptures);
        // Must follow the new owner and last player, since AwardPoints reads both to decide who is
        // paid.
        AwardPoints(uPoints);
    }
    m_uInteractingPlayer = kuNoGuid;
    // With ownership change on, the next interaction takes the box over and blocking mode 1 keeps
    // the owner's team out. Otherwise either team may interact.
    m_uInteractionState = m_bOwnershipChange ? ZT_SNUFFBOX_CHANGING_OWNERSHIP : ZT_SNUFFBOX_INTERACTING_SCORING;
    m_uBlockingMode = m_bOwnershipChange ? 1 : 0;
}

void ZT_ServerEntity_SnuffBox::EnterCollected(unsigned int)
{
    m_fStateTimer = m_fRemovalTime;
    SendEndInteractionMessage();
    unsigned int const uTeam = GetInteractingPlayerTeam(m_uInteractingPlayer);
    bool const bSame = uTeam == m_uOwnerTeam;
    m_uOwnerTeam = uTeam;
    m_uLastInteractingPlayer = m_uInteractingPlayer;
    // With 5 collect points the owner's team gets 6. With 2 points for the other team, a thief's
    // team gets 3 with the steal bonus and 2 without. The team was compared before the owner was
    // overwritten; the points then go to the new owner.
    AwardPoints(bSame ? m_uCollectPoints + 1 : m_uOtherTeamPoints + (m_bStealBonus ? 1 : 0));
    m_uInteractingPlayer = kuNoGuid;
    m_uBlockingMode = 3;
}

void ZT_ServerEntity_SnuffBox::EnterDetonated(unsigned int uPrevious)
{
    m_fStateTimer = m_fRemovalTime;
    // Someone was still at the box when the fuse ended, so that interaction has to be closed. They
    // are not made the last player, so the credit stays with the earlier one.
    if (uPrevious == ZT_SNUFFBOX_INTERACTING_COUNTDOWN)
    {
        SendEndInteractionMessage();
        m_uInteractingPlayer = kuNoGuid;
    }
    // Without this rule a detonation adds nothing to the score. With it, the last player's match
    // point count and the owner's team each go up by one.
    if (m_bMatchPoint)
    {
        AddToLobbyByte(m_uLastInteractingPlayer, kuLobbyMatchPoints);
        AwardPoints(1);
    }
    ZT_EntityDamage_RequestRadial xBlast;
    xBlast.m_uDamageTypeHash = m_uDamageType;
    xBlast.m_uItemHash = 0;
    // The blast is credited to the last player whose interaction was completed, and the box itself
    // is left out of it.
    xBlast.m_uSourceGuid = m_uLastInteractingPlayer;
    xBlast.m_bPlayerOwned = true;
    xBlast.m_uInstigatorGuid = kuNoGuid;
    xBlast.m_uAttackID = 0;
    xBlast.m_fDamage = m_fDamage;
    xBlast.m_uRequestHash = 0;
    xBlast.m_fImpulse = m_fImpulse;
    xBlast.m_uIgnoredGuid = GetGuid();
    xBlast.m_uEffectHash = kuNoGuid;
    xBlast.m_fInnerRadius = m_fInnerRadius;
    xBlast.m_fOuterRadius = m_fOuterRadius;
    xBlast.m_xCentre = GetPosition();
    xBlast.m_uCameraShakeHash = 0;
    xBlast.m_bLOSTest = true;
    xBlast.m_bScoped = false;
    xBlast.m_bStatisticsFlag = false;
    xBlast.m_uDirectHitVictim = 0;
    xBlast.m_fDirectHitDamage = 0.0f;
    xBlast.m_uSecondIgnoredGuid = kuNoGuid;
    ZT_SnuffBox_Neighbours::Get().ApplyBlast(xBlast);
    m_uBlockingMode = 3;
}

// Calls one strike for each living player outside the owner's team, at the place where that player
// stands now. Players without an actor are skipped.
void ZT_ServerEntity_SnuffBox::SpawnArtilleryStrike()
{
    ZT_SnuffBox_Neighbours& rxNeighbours = ZT_SnuffBox_Neighbours::Get();
    std::vector<ZT_SnuffBox_Player> axPlayers;
    rxNeighbours.GetPlayers(axPlayers);
    for (ZT_SnuffBox_Player const& rxPlayer : axPlayers)
        if (rxPlayer.uTeam != m_uOwnerTeam && rxPlayer.bActor && rxPlayer.fHealth > 0.0f)
            rxNeighbours.CallArtillery(rxPlayer.xPosition, static_cast<int>(rxNeighbours.NextRandom()), m_uLastInteractingPlayer);
}

void ZT_ServerEntity_SnuffBox::AwardPoints(unsigned int uPoints)
{
    using ZT_ServerEntity_SnuffBox_States_Local::AddToWord;
    ZT_SnuffBox_Neighbours& rxNeighbours = ZT_SnuffBox_Neighbours::Get();
    // The owner must be 0 or 1 because it selects a word in the lobby data; kuNoTeam would point
    // past the two team totals.
    if (!rxNeighbours.IsTeamBased() || m_uOwnerTeam > 1)
        return;
    std::vector<unsigned int> auLobby;
    rxNeighbours.GetLobbyPlayers(auLobby);
    if (auLobby.empty())
        return;
    bool const bScorerInTeam = GetInteractingPlayerTeam(m_uLastInteractingPlayer) == m_uOwnerTeam;
    for (unsigned int const uGuid : auLobby)
    {
        unsigned char aucData[ZT_SnuffBox_Neighbours::kuLobbyDataBytes];
        if (!rxNeighbours.GetLobbyData(uGuid, aucData))
            continue;
        // Every lobby player carries a copy of the team total, so all of them are updated: team 0
        // at offset 8, team 1 at 12.
        AddToWord(aucData, kuLobbyTeamPoints + 4 * m_uOwnerTeam, uPoints);
        // The personal points go only to the last player, and only while that player is still in
        // the team being paid.
        if (uGuid == m_uLastInteractingPlayer && bScorerInTeam)
            AddToWord(aucData, kuLobbyPlayerPoints, uPoints);
        rxNeighbours.SetLobbyData(uGuid, aucData);
    }
    // Not reached outside team play, without an owner or with an empty lobby, so the spawner then
    // keeps the team it had.
    ZT_ServerEntity_SnuffBoxSpawner::SetLastTeam(m_uOwnerTeam);
}

// Reads the player's whole data block, raises one byte and writes the block back. No player, or
// one without lobby data, is passed over silently.
void ZT_ServerEntity_SnuffBox::AddToLobbyByte(unsigned int uPlayerGuid, unsigned int uOffset) const
{
    ZT_SnuffBox_Neighbours& rxNeighbours = ZT_SnuffBox_Neighbours::Get();
    unsigned char aucData[ZT_SnuffBox_Neighbours::kuLobbyDataBytes];
    if (uPlayerGuid == kuNoGuid || !rxNeighbours.GetLobbyData(uPlayerGuid, aucData))
        return;
    // The count stops at its limit rather than wrapping to 0.
    if (aucData[uOffset] < ZT_ServerEntity_SnuffBox_States_Local::kucLobbyByteLimit)
        ++aucData[uOffset];
    rxNeighbours.SetLobbyData(uPlayerGuid, aucData);
}
