/*
 * Turns game events and network messages into what the HUD shows: indicators, notifications,
 * warnings, prompts and sounds. The handlers ask ZT_HUD_EventNeighbours for facts, pick hashes
 * from them and hand those back to the same neighbours to be queued or played, so one installed
 * object can stand in for the rest of the game. What has to last beyond the call, such as the
 * kill-zone time or the respawn rival text, is left in static s_ members. Much of the code does
 * nothing until ZT_Actor_HUDHandler::GetLive() gives a handler, because the indicators and wave
 * counts live in its parts. Messages read from raw bytes are checked for size before a field is
 * used.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandlerParts.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_CheckedFormat.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_GaugeNeighbours.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cmath>
#include <cstring>

namespace ZT_Actor_HUDEventDisplays_Local
{
namespace
{
// The installed neighbours, or null for the built-in default. It is a plain pointer that nothing
// here deletes, so whoever installs an object must keep it alive until it is replaced.
ZT_HUD_EventNeighbours* g_pxNeighbours = nullptr;

// The guid that stands for "nobody". GetLocalPlayerGuid returns it when there is no local player,
// so comparing against that answer needs no null test.
constexpr unsigned int kuNoGuid = 999;
constexpr unsigned int kuMenuPage = 0x0033155Fu;
// Kind, seconds and player guid, 4 bytes each.
constexpr unsigned int kuKillZonePayloadBytes = 12;
// Two 4-byte guids and a one-byte flag with no padding. The size of a struct with these fields
// would usually be larger, so it can't replace this number.
constexpr unsigned int kuRivalryPayloadBytes = 9;
constexpr unsigned int kuNotifyNewLeader = 0xDC09299Au;
constexpr unsigned int kuNotifyAlliesLead = 0xFBB6B5FEu;
constexpr unsigned int kuNotifyAxisLead = 0x1B177093u;
constexpr unsigned int kuRivalryStarted = 0x39DF7C3Fu;
constexpr unsigned int kuRivalryNewVictim = 0xD66A7466u;
constexpr unsigned int kuRivalryVictimRevenge = 0xA0F61020u;
constexpr unsigned int kuRivalryEnded = 0x21535437u;
constexpr unsigned int kuParamRivalryText = 0x4E5D01FEu;
constexpr unsigned int kuParamTextPage = 0xC43A493Cu;
constexpr unsigned int kuStatisticRivalry = 92;
constexpr unsigned int kuRelocateTitle = 0xE342DDF6u;
constexpr unsigned int kuRelocateSuccessTitle = 0xB5455B28u;
constexpr unsigned int kuRelocateBonusLostTitle = 0x1E32FFB7u;
constexpr unsigned int kuRelocateNoReturnTitle = 0x22329A50u;
constexpr unsigned int kuStringCount = 0xD7D88F81u;
constexpr unsigned int kuStringSeconds = 0x66F1E07Cu;
constexpr unsigned int kuNotifyRelocate = 0x9401D634u;
constexpr unsigned int kuNotifyRelocationSuccessful = 0x732B6FF1u;
constexpr unsigned int kuNotifyRelocationBonusLost = 0x9D21738Cu;
constexpr unsigned int kuNotifyRelocationNoReturn = 0x02586548u;
// Sound values this small are sound types, which ZT_Actor_HUDHandler::GetSoundType turns into a
// hash. The eight-digit kuSound values further down are hashes already and go straight to
// PlaySound; the two must not be mixed.
constexpr unsigned int kuSoundKillZoneTriggered = 4;
constexpr unsigned int kuSoundKillZoneExpired = 5;
constexpr unsigned int kuSoundRelocationPrompt = 6;
constexpr unsigned int kuSoundRelocationSuccessful = 7;
constexpr unsigned int kuTextCapacity = 65; // 64 characters and the terminator
constexpr float kfNoStanceChangeTime = 2.0f;
constexpr unsigned int kuNotifyNewLongestShot = 0x915BB593u;
constexpr unsigned int kuActionRevive = 16;
constexpr unsigned int kuReviveIndicator = 0x35D2D7C2u;
constexpr unsigned int kuTutorialDown = 123;
constexpr unsigned int kuTutorialPartnerDown = 124;
constexpr unsigned int kuWarningBuddyBleedout = 0x379A12E3u;
constexpr unsigned int kuWarningPlayerBleedout = 0x64EEC88Cu;
constexpr unsigned int kuSoundBuddyDown = 0, kuSoundBuddyDownLoop = 1, kuSoundBuddyRevived = 2, kuSoundBuddyDead = 3;
// The size of the partner array on the stack in UpdateIncapacitationAndResuscitation, where the
// reported count is cut to it.
constexpr unsigned int kuMaxPartners = 16;
constexpr unsigned int kuGameModeTouchTheFlag = 12;
constexpr unsigned int kuStatisticFlagReturned = 98;
constexpr unsigned int kuStatisticYouScored = 88;
constexpr unsigned int kuNotifyFlagReturned = 0xF586ECAAu;
constexpr unsigned int kuNotifyEnemyFlagReturned = 0xC00AC6B4u;
constexpr unsigned int kuNotifyEnemyTeamScored = 0x274D1C68u;
constexpr unsigned int kuNotifyYourTeamScored = 0xCAFB64D1u;
constexpr unsigned int kuNotifyYourTeamHasFlag = 0x4B55FC27u;
constexpr unsigned int kuNotifyEnemyTeamHasFlag = 0x793B3770u;
constexpr unsigned int kuNotifyYouScored = 0xEBD587E2u;
constexpr unsigned int kuSoundOwnFlagTaken = 0x7336F2D1u;
constexpr unsigned int kuSoundEnemyFlagTaken = 0x2C86020Au;
constexpr unsigned int kuSoundFlagReturned = 0xFB1694DEu;
constexpr unsigned int kuSoundEnemyFlagReturned = 0x6BA96CC5u;
constexpr unsigned int kuSoundEnemyTeamScored = 0xEB204DEFu;
constexpr unsigned int kuSoundYourTeamScored = 0x026B1FF6u;
constexpr unsigned int kuSoundYourTeamHasFlag = 0x3971D8D5u;
constexpr unsigned int kuSoundEnemyTeamHasFlag = 0xC9936C8Eu;
constexpr unsigned int kuSoundYouScored = 0xC7E60880u;

// One row for an item category: the action to indicate and its hash. A row of zeros means the
// category has nothing to indicate, and the callers stop on it.
struct IndicatorRow
{
    ZT_Indicated_ActionType eAction;
    unsigned int uHash;
};

// Item categories 2 to 18.
constexpr IndicatorRow kaxIndicatorRows[17] = {
    {1, 0xC84A8199u}, {1, 0xC84A8199u}, {1, 0xC84A8199u}, {1, 0xC84A8199u}, {1, 0xC84A8199u}, {1, 0xC84A8199u},
    {1, 0xC84A8199u}, {1, 0xC84A8199u}, {4, 0xC9220829u}, {2, 0x83963D63u}, {6, 0xD4268951u}, {3, 0x50B9A3BBu},
    {5, 0x6F6F4AEFu}, {0, 0u},          {0, 0u},          {7, 0xCAB507C2u}, {8, 0x2A075572u}};

// Null while no HUD handler is live. The parts belong to the handler, so fetch them anew for each
// use instead of storing the pointer.
ZT_Actor_HUDHandlerParts* LiveParts()
{
    ZT_Actor_HUDHandler* const pxHandler = ZT_Actor_HUDHandler::GetLive();
    return pxHandler ? &pxHandler->GetParts() : nullptr;
}

ZT_Actor_Indicator* LiveIndicator(bool bAction)
{
    ZT_Actor_HUDHandlerParts* const pxParts = LiveParts();
    if (!pxParts)
        return nullptr;
    // The two getters give different indicator types, so one side is cast to the common base to
    // let the conditional have a single pointer type.
    return bAction ? static_cast<ZT_Actor_Indicator*>(&pxParts->GetActionIndicator()) : &pxParts->GetFuseIndicator();
}

// A plain function, so its address can be passed as an indicator's ValueFunction. Start and end
// values taken from it are then on the same clock as the progress.
float ScaledClock() { return Tolva_Timers::GetLocalScaledTime(); }

// Formats a "Menu" string with one argument of the kind given; false when
// the string is missing.
template <typename T>
bool FormatMenuString(wchar_t* wszOut, unsigned int uStringHash, char const* szKind, T xArgument)
{
    // A missing string leaves wszOut as it was; the callers pass zeroed buffers and act on the
    // result.
    wchar_t const* const wszFormat = ZT_HUD_EventNeighbours::Get().GetMenuString(uStringHash);
    if (!wszFormat)
        return false;
    // szKind tells the checked formatter which argument follows, "i" with an int or "f" with a
    // double, so the kind and the type of xArgument must be changed together. wszOut must hold
    // kuTextCapacity characters.
    ZT_HUD_CheckedFormat(wszOut, kuTextCapacity, wszFormat, szKind, xArgument);
    return true;
}

void QueueRelocation(unsigned int uTitle, unsigned int uNotification, wchar_t const* wszText1, wchar_t const* wszText2)
{
    ZT_HUD_EventNeighbours& rxN = ZT_HUD_EventNeighbours::Get();
    // Without a title the whole notification is dropped. The sounds are played by the callers and
    // don't depend on this.
    wchar_t const* const wszTitle = rxN.GetMenuString(uTitle);
    if (!wszTitle)
        return;
    rxN.QueueAMPTextNotification(uNotification, wszTitle, wszText1, wszText2);
}

// A player's name and a count line.
void QueueNamedRelocation(unsigned int uTitle, unsigned int uNotification, unsigned int uPlayerGuid, unsigned int uStringHash,
                          char const* szKind, double dArgument, int iArgument)
{
    // Room for 32 characters and the terminator. A player whose name can't be found gets no
    // notification at all.
    wchar_t awcName[33] = {};
    if (!ZT_HUD_EventNeighbours::Get().GetPlayerName(uPlayerGuid, awcName, 33))
        return;
    wchar_t awcText[kuTextCapacity] = {};
    // The kind picks which of the two arguments is used, "f" for dArgument and otherwise
    // iArgument. Callers pass a zero for the one that is ignored.
    bool const bFormatted = szKind[0] == 'f' ? FormatMenuString(awcText, uStringHash, szKind, dArgument)
                                             : FormatMenuString(awcText, uStringHash, szKind, iArgument);
    if (bFormatted)
        QueueRelocation(uTitle, uNotification, awcName, awcText);
}

ZT_HUD_EventNeighbours* DefaultNeighbours()
{
    // Built on the first call and kept until the program ends, so references from Get() to the
    // default stay valid.
    static ZT_HUD_EventNeighbours s_xDefault;
    return &s_xDefault;
}
} // namespace
} // namespace ZT_Actor_HUDEventDisplays_Local

ZT_Actor_HUDEventDisplays::KillerInfo ZT_Actor_HUDEventDisplays::s_xKillerInfo;

// ---- neighbours ------------------------------------------------------------

ZT_HUD_EventNeighbours& ZT_HUD_EventNeighbours::Get()
{
    using namespace ZT_Actor_HUDEventDisplays_Local;
    return g_pxNeighbours ? *g_pxNeighbours : *DefaultNeighbours();
}

// Null brings the default back. References obtained from Get() before the change still point at
// the earlier object.
void ZT_HUD_EventNeighbours::Set(ZT_HUD_EventNeighbours* pxNeighbours) { ZT_Actor_HUDEventDisplays_Local::g_pxNeighbours = pxNeighbours; }

bool ZT_HUD_EventNeighbours::IsSurvival() { return ZT_GameMode::IsSurvival(ZT_Settings::GetGameMode()); }
bool ZT_HUD_EventNeighbours::IsSinglePlayer() { return ZT_Settings::s_bIsSinglePlayer; }

unsigned int ZT_HUD_EventNeighbours::GetLocalPlayerGuid()
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    return pxPlayer ? pxPlayer->GetPlayerGuid() : ZT_Actor_HUDEventDisplays_Local::kuNoGuid;
}

wchar_t const* ZT_HUD_EventNeighbours::GetMenuString(unsigned int uStringHash)
{
    using namespace ZT_Actor_HUDEventDisplays_Local;
    // The hash is checked first so that a string that isn't there comes back as null, which the
    // callers take as "don't show this".
    return Tolva_HashedLocalisedText::IsValidString(kuMenuPage, uStringHash) ? Tolva_HashedLocalisedText::GetString(kuMenuPage, uStringHash)
                                                                            : nullptr;
}

// ---- indicating ------------------------------------------------------------

void ZT_Actor_HUDEventDisplays::GetIndicatorAction(unsigned int uCategory, ZT_Indicated_ActionType& reAction, unsigned int& ruHash)
{
    using namespace ZT_Actor_HUDEventDisplays_Local;
    // Both outputs are zeroed before the range test, so a category outside 2 to 18 reads the same
    // as one with nothing to indicate.
    reAction = 0;
    ruHash = 0;
    if (uCategory < 2 || uCategory > 18)
        return;
    // The table starts at category 2: category 10 reads row 8 and gives action 4, while categories
    // 15 and 16 read rows 13 and 14, which are zeros. Categories 2 to 9 share action 1.
    reAction = kaxIndicatorRows[uCategory - 2].eAction;
    ruHash = kaxIndicatorRows[uCategory - 2].uHash;
}

// fStart and fEnd must be in the units pfnProgress returns, since progress is measured between
// them. With no live handler the request is lost, not kept for later.
void ZT_Actor_HUDEventDisplays::StartIndicatingFuse(ZT_Indicated_ActionType eAction, ZT_Actor_Indicator::ValueFunction pfnProgress,
                                                    float fStart, float fEnd, unsigned int uHash)
{
    if (ZT_Actor_Indicator* const pxIndicator = ZT_Actor_HUDEventDisplays_Local::LiveIndicator(false))
        pxIndicator->StartIndicator(eAction, pfnProgress, fStart, fEnd, uHash);
}

void ZT_Actor_HUDEventDisplays::StartIndicatingAction(ZT_Indicated_ActionType eAction, ZT_Actor_Indicator::ValueFunction pfnProgress,
                                                      float fStart, float fEnd, unsigned int uHash)
{
    if (ZT_Actor_Indicator* const pxIndicator = ZT_Actor_HUDEventDisplays_Local::LiveIndicator(true))
        pxIndicator->StartIndicator(eAction, pfnProgress, fStart, fEnd, uHash);
}

void ZT_Actor_HUDEventDisplays::StartIndicating(unsigned int uCategory, float fDuration, float fDelay, bool bAction)
{
    using namespace ZT_Actor_HUDEventDisplays_Local;
    ZT_Indicated_ActionType eAction = 0;
    unsigned int uHash = 0;
    GetIndicatorAction(uCategory, eAction, uHash);
    if (eAction == 0 || uHash == 0)
        return;
    ZT_Actor_Indicator* const pxIndicator = LiveIndicator(bAction);
    if (!pxIndicator)
        return;
    // With the clock at 100, a delay of 0.5 and a duration of 3, the indicator runs from 100.5 to
    // 103.5. The delay moves the whole span and does not shorten it.
    float const fStart = ScaledClock() + fDelay;
    pxIndicator->StartIndicator(eAction, &ScaledClock, fStart, fStart + fDuration, uHash);
}

// Pass the same bAction as at the start, or the other indicator is asked to end. Ending goes by
// action, not category, so ending category 5 asks for the same action as one started for category
// 2.
void ZT_Actor_HUDEventDisplays::EndIndicating(unsigned int uCategory, bool bAction)
{
    ZT_Indicated_ActionType eAction = 0;
    unsigned int uHash = 0;
    GetIndicatorAction(uCategory, eAction, uHash);
    if (eAction == 0 || uHash == 0)
        return;
    EndIndicatingMove(eAction, bAction);
}

void ZT_Actor_HUDEventDisplays::EndIndicatingMove(ZT_Indicated_ActionType eAction, bool bAction)
{
    if (ZT_Actor_Indicator* const pxIndicator = ZT_Actor_HUDEventDisplays_Local::LiveIndicator(bAction))
        pxIndicator->EndIndicator(eAction);
}

bool ZT_Actor_HUDEventDisplays::IsIndicating()
{
    // Only the action indicator counts; a running fuse indicator does not make this true.
    ZT_Actor_Indicator const* const pxIndicator = ZT_Actor_HUDEventDisplays_Local::LiveIndicator(true);
    return pxIndicator && pxIndicator->IsRunning();
}

// ---- killer, leaders, waves --------------------------------------------------

void ZT_Actor_HUDEventDisplays::SetKillerInfo(unsigned int uKillerGuid, unsigned int uWeaponTypeHash)
{
    using namespace ZT_Actor_HUDEventDisplays_Local;
    // Cleared first, so nothing of the previous killer shows through when the new one has no name,
    // rank or known weapon. With kuNoGuid the cleared record is the final result.
    s_xKillerInfo = KillerInfo();
    s_xKillerInfo.uKillerGuid = uKillerGuid;
    if (uKillerGuid == kuNoGuid)
        return;
    ZT_HUD_EventNeighbours::KillerFacts const xFacts =
        ZT_HUD_EventNeighbours::Get().GetKillerFacts(uKillerGuid, uWeaponTypeHash);
    // Name and weapon are filled independently: a killer guid of 0 gets no name or rank but can
    // still get a weapon image.
    if (uKillerGuid != 0 && xFacts.bHasPlayerInfo)
    {
        // Copies at most 32 characters and stops at a terminator. The last element is not written
        // here, so the reset above is what ends a name of full length.
        for (unsigned int u = 0; u + 1 < 33 && xFacts.awcName[u]; ++u)
            s_xKillerInfo.awcName[u] = xFacts.awcName[u];
        if (xFacts.bInLobby)
        {
            // A rank of 0 is raised to 1. Outside the lobby the rank fields keep their reset
            // values.
            s_xKillerInfo.uRank = xFacts.uRank > 1 ? xFacts.uRank : 1;
            s_xKillerInfo.uRankNameHash = xFacts.uRankNameHash;
            s_xKillerInfo.uRankSmallIconHash = xFacts.uRankSmallIconHash;
        }
    }
    if (uWeaponTypeHash != 0 && xFacts.bWeaponKnown)
    {
        s_xKillerInfo.uWeaponImageHash = xFacts.uWeaponImageHash;
        s_xKillerInfo.uWeaponNameStringHash = xFacts.uWeaponNameStringHash;
        // Classes 0 to 2 give false, 3 and above true.
        s_xKillerInfo.bWeaponClass = xFacts.uWeaponClass > 2;
    }
}

void ZT_Actor_HUDEventDisplays::HandlePlayerLeaderChanged(unsigned int uGuid)
{
    if (ZT_Actor_HUDHandler::GetLive())
        ZT_HUD_EventNeighbours::Get().QueueAMPNotification(ZT_Actor_HUDEventDisplays_Local::kuNotifyNewLeader, uGuid, 0.0f);
}

void ZT_Actor_HUDEventDisplays::HandleTeamLeaderChanged(unsigned int uTeam)
{
    using namespace ZT_Actor_HUDEventDisplays_Local;
    ZT_HUD_EventNeighbours& rxN = ZT_HUD_EventNeighbours::Get();
    // In flag-based modes a change of the leading team is not announced.
    if (!ZT_Actor_HUDHandler::GetLive() || rxN.IsFlagBasedMode())
        return;
    rxN.QueueAMPNotification(uTeam == 1 ? kuNotifyAlliesLead : uTeam == 0 ? kuNotifyAxisLead : 0u, 0, 0.0f);
}

void ZT_Actor_HUDEventDisplays::HandlePlayerShotLeaderChanged(unsigned int uGuid)
{
    ZT_HUD_EventNeighbours& rxN = ZT_HUD_EventNeighbours::Get();
    float fShot = 0.0f;
    // The lookup runs only with a live handler, and the notification only if it succeeds. The
    // stored shot is scaled to a tenth, so 1234 is shown as 123.4.
    if (ZT_Actor_HUDHandler::GetLive() && rxN.GetLobbyLongestShot(uGuid, fShot))
        rxN.QueueAMPNotification(ZT_Actor_HUDEventDisplays_Local::kuNotifyNewLongestShot, uGuid, fShot * 0.1f);
}

// Three exclusive cases, tested in order: bFirst for a taken flag, bThird for a returned one, and
// otherwise a carry or a score in a flag-based mode. In the first two uGuid is looked up as a
// flag; in the last it is looked up as a player, and as a flag if that player has no actor. Each
// case only picks hashes, which are sent at the end.
void ZT_Actor_HUDEventDisplays::HandleFlagStatusChanged(bool bFirst, bool, bool bThird, unsigned int uGuid, float, bool)
{
    using namespace ZT_Actor_HUDEventDisplays_Local;
    ZT_HUD_EventNeighbours& rxN = ZT_HUD_EventNeighbours::Get();
    unsigned int uMyTeam = 0;
    bool const bMyInfo = rxN.GetLocalTeam(uMyTeam);
    ZT_HUD_EventNeighbours::FlagFacts xFlag;
    unsigned int uNotification = 0, uNotifyGuid = 0, uSound = 0;
    if (bFirst)
    {
        if (rxN.GetFlag(uGuid, xFlag) && bMyInfo)
            uSound = xFlag.uTeam == uMyTeam ? kuSoundOwnFlagTaken : kuSoundEnemyFlagTaken;
    }
    else if (bThird)
    {
        if (rxN.GetFlag(uGuid, xFlag) && bMyInfo)
        {
            // The notification carries the carrier's guid only if the carrier has a player info;
            // otherwise it goes out with 0.
            uNotifyGuid = xFlag.bCarrierHasPlayerInfo ? xFlag.uCarrierGuid : 0;
            if (xFlag.uTeam == uMyTeam)
            {
                rxN.AwardFlagExperience(kuStatisticFlagReturned);
                uNotification = kuNotifyFlagReturned;
                uSound = kuSoundFlagReturned;
            }
            else
            {
                uNotification = kuNotifyEnemyFlagReturned;
                uSound = kuSoundEnemyFlagReturned;
            }
        }
    }
    else if (rxN.IsFlagBasedMode())
    {
        unsigned int uTeam = 0;
        bool bActor = false, bCarrying = false;
        bool const bInfo = rxN.GetPlayerTeam(uGuid, uTeam, bActor, bCarrying);
        // True only if both teams are known. When one is missing, the branches with an actor below
        // treat the event as the enemy's.
        bool const bSame = bInfo && bMyInfo && uTeam == uMyTeam;
        uNotifyGuid = bInfo ? uGuid : 0;
        if (!bActor)
        {
            if (rxN.GetGameMode() == kuGameModeTouchTheFlag && rxN.GetFlag(uGuid, xFlag) && bMyInfo)
            {
                // The view is reversed here: if the flag belongs to the local player's team, it is
                // the enemy that scored.
                bool const bMine = xFlag.uTeam == uMyTeam;
                uNotification = bMine ? kuNotifyEnemyTeamScored : kuNotifyYourTeamScored;
                uSound = bMine ? kuSoundEnemyTeamScored : kuSoundYourTeamScored;
            }
        }
        else if (bCarrying)
        {
            if (bSame)
            {
                uSound = kuSoundYourTeamHasFlag;
                // The local player hears the sound for carrying the flag but gets no notification;
                // that one is for the rest of the team.
                if (uGuid != rxN.GetLocalPlayerGuid())
                    uNotification = kuNotifyYourTeamHasFlag;
            }
            else
            {
                uNotification = kuNotifyEnemyTeamHasFlag;
                uSound = kuSoundEnemyTeamHasFlag;
            }
        }
        else
        {
            // An actor that no longer carries the flag means a score. The base effects are stopped
            // whichever team it was, before the messages are chosen.
            rxN.StopAllFlagBasePFX();
            if (bSame && uGuid == rxN.GetLocalPlayerGuid())
            {
                rxN.AwardFlagExperience(kuStatisticYouScored);
                uNotification = kuNotifyYouScored;
                uSound = kuSoundYouScored;
            }
            else if (bSame)
            {
                uNotification = kuNotifyYourTeamScored;
                uSound = kuSoundYourTeamScored;
            }
            else
            {
                uNotification = kuNotifyEnemyTeamScored;
                uSound = kuSoundEnemyTeamScored;
            }
        }
    }
    // Zero means nothing was chosen. Notification and sound are tested separately because some
    // cases set just one: a taken flag gives only a sound.
    if (uNotification != 0)
        rxN.QueueAMPNotification(uNotification, uNotifyGuid, 0.0f);
    if (uSound != 0)
        rxN.PlaySound(uSound);
}

void ZT_Actor_HUDEventDisplays::ProcessAndDisplayWaveDescription(ZT_Message_Incoming_Wave_Description const& rxMessage)
{
    ZT_Actor_HUDHandlerParts* const pxParts = ZT_Actor_HUDEventDisplays_Local::LiveParts();
    if (!pxParts)
        return;
    // Reached only with a live handler. Without one the mode's enemy counts and the tagging are
    // left alone too, not only the display.
    pxParts->SetWaveDescriptionCounts(rxMessage.m_auDisplay[0], rxMessage.m_auDisplay[1]);
    ZT_Actor_HUDHandler::ShowWaveDescription();
    ZT_Actor_HUDGauges::HideRemainingEnemies();
    ZT_HUD_EventNeighbours& rxN = ZT_HUD_EventNeighbours::Get();
    // A count past the int range is a damaged message: it reads as the most.
    int const iEnemies = rxMessage.m_uWaveEnemyCount > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(rxMessage.m_uWaveEnemyCount);
    rxN.SetModeEnemyCounts(iEnemies, iEnemies);
    rxN.RestartAutomaticTagging();
}

int ZT_Actor_HUDEventDisplays::GetClampedWaveNumberArrayIndex()
{
    int const iWave = ZT_HUD_EventNeighbours::Get().GetWaveNumber();
    // Gives an index from 0 to 14. Wave 1 gives 0 and wave 15 gives 14; wave 0 or below also gives
    // 0, and wave 20 stays at 14.
    return (iWave < 1 ? 1 : iWave > 15 ? 15 : iWave) - 1;
}

void ZT_Actor_HUDEventDisplays::DisplayRoundStats()
{
    ZT_HUD_EventNeighbours& rxN = ZT_HUD_EventNeighbours::Get();
    bool const bSingle = rxN.IsSinglePlayer();
    // The two player-stats flags are set as opposites, so a later call in the other mode also
    // switches off the one left over.
    s_bDisplayPlayerStats = !bSingle;
    s_bDisplaySPPlayerStats = bSingle;
    s_bDisplayRoundStats = true;
    rxN.SetModeEnemiesRemaining(-1);
    rxN.RemoveLocalPlayersTags();
}

// ---- kill zones --------------------------------------------------------------

bool ZT_Actor_HUDEventDisplays::ReadKillZonePayload(void const* pData, unsigned int uSize, KillZonePayload& rxPayload)
{
    using namespace ZT_Actor_HUDEventDisplays_Local;
    // Longer messages are accepted and the extra bytes ignored. The size must be tested before the
    // copies below, which read up to byte 12.
    if (!pData || uSize < kuKillZonePayloadBytes)
    {
        Tolva_CommandConsole::Printf("HUD: kill-zone message of %u bytes dropped (%u needed).", uSize, kuKillZonePayloadBytes);
        return false;
    }
    // Filled locally and copied out only when it has passed every test, so a rejected message
    // leaves rxPayload untouched.
    KillZonePayload xPayload;
    unsigned char const* const pucData = static_cast<unsigned char const*>(pData);
    // The bytes are copied because the buffer may not be aligned for an int or a float. They are
    // taken in the machine's own byte order.
    std::memcpy(&xPayload.iKind, pucData, 4);
    std::memcpy(&xPayload.fSeconds, pucData + 4, 4);
    std::memcpy(&xPayload.uPlayerGuid, pucData + 8, 4);
    // NaN compares false with everything, so a time left of NaN could never be seen to reach zero.
    if (!std::isfinite(xPayload.fSeconds))
    {
        Tolva_CommandConsole::Printf("HUD: kill-zone message with a non-finite time dropped.");
        return false;
    }
    rxPayload = xPayload;
    return true;
}

void ZT_Actor_HUDEventDisplays::HandleKillZoneMessage(Tolva_Message const* pxMessage)
{
    KillZonePayload xPayload;
    // Survival is tested before the payload is read, so in other modes a message is ignored
    // without a line in the console.
    if (pxMessage && ZT_HUD_EventNeighbours::Get().IsSurvival() && ReadKillZonePayload(pxMessage->pData, pxMessage->uDataSize, xPayload))
        HandleKillZone(xPayload);
}

void ZT_Actor_HUDEventDisplays::HandleKillZone(KillZonePayload const& rxPayload)
{
    using namespace ZT_Actor_HUDEventDisplays_Local;
    ZT_HUD_EventNeighbours& rxN = ZT_HUD_EventNeighbours::Get();
    // Mode and time are tested again because this can also be called directly with a payload that
    // didn't come through the message reader.
    if (!rxN.IsSurvival())
        return;
    if (!std::isfinite(rxPayload.fSeconds))
    {
        Tolva_CommandConsole::Printf("HUD: kill-zone notice with a non-finite time dropped.");
        return;
    }
    unsigned int uSound = 0;
    // Kind 0 starts the kill zone and kind 1 ends it. With any other kind the method returns
    // before it changes state or plays a sound.
    if (rxPayload.iKind == 0)
    {
        s_bKillZoneActive = true;
        s_fKillZoneTimeLeft = rxPayload.fSeconds;
        uSound = ZT_Actor_HUDHandler::GetSoundType(kuSoundKillZoneTriggered);
    }
    else if (rxPayload.iKind == 1)
    {
        s_bKillZoneActive = false;
        s_fKillZoneTimeLeft = 0.0f;
        uSound = ZT_Actor_HUDHandler::GetSoundType(kuSoundKillZoneExpired);
    }
    else
        return;
    // The zone state above changes whoever triggered it, but the sound plays only for the player
    // named in the payload, and only if the sound type gave a hash.
    if (rxPayload.uPlayerGuid == rxN.GetLocalPlayerGuid() && uSound != 0)
        rxN.PlaySound(uSound);
}

// ---- rivalry -----------------------------------------------------------------

bool ZT_Actor_HUDEventDisplays::ReadRivalryPayload(void const* pData, unsigned int uSize, RivalryPayload& rxPayload)
{
    using namespace ZT_Actor_HUDEventDisplays_Local;
    if (!pData || uSize < kuRivalryPayloadBytes)
    {
        Tolva_CommandConsole::Printf("HUD: rivalry message of %u bytes dropped (%u needed).", uSize, kuRivalryPayloadBytes);
        return false;
    }
    unsigned char const* const pucData = static_cast<unsigned char const*>(pData);
    std::memcpy(&rxPayload.uPlayerA, pucData, 4);
    std::memcpy(&rxPayload.uPlayerB, pucData + 4, 4);
    // Any value but 0 in the ninth byte counts as active.
    rxPayload.bActive = pucData[8] != 0;
    return true;
}

void ZT_Actor_HUDEventDisplays::HandleRivalryUpdateMessage(Tolva_Message const* pxMessage)
{
    using namespace ZT_Actor_HUDEventDisplays_Local;
    RivalryPayload xPayload;
    if (!pxMessage || !ReadRivalryPayload(pxMessage->pData, pxMessage->uDataSize, xPayload))
        return;
    ZT_HUD_EventNeighbours& rxN = ZT_HUD_EventNeighbours::Get();
    // Only A's guid is compared, so every other receiver takes B's side in the branches below. A
    // is the one who gained a victim, and B's side sees the respawn text.
    bool const bLocalIsA = rxN.GetLocalPlayerGuid() == xPayload.uPlayerA;
    if (xPayload.bActive && !bLocalIsA)
    {
        // Flag 0 marks the player who holds the rivalry over us and flag 1, set in the next
        // branch, marks our own victim. The index matters, since both can be set on a player.
        rxN.SetRivalryFlag(xPayload.uPlayerA, 0, true);
        StoreRespawnRivalState(kuRivalryStarted);
    }
    else if (xPayload.bActive)
    {
        rxN.RaiseStatisticsEvent(kuStatisticRivalry);
        rxN.SetRivalryFlag(xPayload.uPlayerB, 1, true);
        rxN.QueueRivalryNotification(kuRivalryNewVictim);
        // A new victim replaces whatever the respawn screen was going to say, so the text from an
        // earlier rivalry is cleared along with its display flag.
        s_uRespawnRivalTextID = s_uRespawnRivalTextPageID = 0;
        s_bRenderRespawnRivalStatus = false;
    }
    else
    {
        // Clears both flags on both players, four calls in all, so it needs no knowledge of which
        // side the local player was on.
        for (unsigned int const uPlayer : {xPayload.uPlayerA, xPayload.uPlayerB})
            for (unsigned int uFlag = 0; uFlag < 2; ++uFlag)
                rxN.SetRivalryFlag(uPlayer, uFlag, false);
        if (!bLocalIsA)
            StoreRespawnRivalState(kuRivalryVictimRevenge);
        else
        {
            rxN.QueueRivalryNotification(kuRivalryEnded);
            s_uRespawnRivalTextID = s_uRespawnRivalTextPageID = 0;
            s_bRenderRespawnRivalStatus = false;
        }
    }
}

void ZT_Actor_HUDEventDisplays::StoreRespawnRivalState(unsigned int uBlueprintHash)
{
    using namespace ZT_Actor_HUDEventDisplays_Local;
    // If the blueprint isn't found, the earlier text and display flag stay as they are. Text and
    // page come from the same blueprint because the text hash is looked up within that page.
    Tolva_Blueprint const* const pxBP = ZT_HUD_GaugeNeighbours::Get().FindHUDBlueprint(uBlueprintHash);
    if (!pxBP)
        return;
    s_uRespawnRivalTextID = pxBP->GetParameterAsHash(kuParamRivalryText, 0);
    s_uRespawnRivalTextPageID = pxBP->GetParameterAsHash(kuParamTextPage, 0);
    s_bRenderRespawnRivalStatus = true;
}

// ---- incapacitation ---------------------------------------------------------

void ZT_Actor_HUDEventDisplays::UpdateIncapacitationAndResuscitation(unsigned int uActorGuid)
{
    using namespace ZT_Actor_HUDEventDisplays_Local;
    ZT_HUD_EventNeighbours& rxN = ZT_HUD_EventNeighbours::Get();
    // Cleared on each call and set again only at the bleedout step near the end, so each early
    // return leaves the local timer hidden.
    s_fIncapacitatedTime = 0.0f;
    s_bDisplayLocalBleedoutTimer = false;
    if (rxN.IsSinglePlayer() && !rxN.IsCampaignCOOPWithClient())
        return;
    ZT_HUD_EventNeighbours::PartnerFacts axPartners[kuMaxPartners];
    unsigned int uPartners = rxN.GetPartners(axPartners, kuMaxPartners);
    // The count comes from the neighbours and may exceed the array they were given; the loop below
    // must not read past its 16 entries.
    if (uPartners > kuMaxPartners)
        uPartners = kuMaxPartners;
    bool bPartnerDead = false, bPartnerDown = false, bSomeoneDown = false;
    for (unsigned int u = 0; u < uPartners; ++u)
    {
        // Dead and down are kept apart. A partner with health 0 who is still incapacitated sets
        // bPartnerDead and bSomeoneDown but not bPartnerDown, so no bleedout warning is queued for
        // a partner who can't be saved.
        bPartnerDead |= axPartners[u].fHealth <= 0.0f;
        if (axPartners[u].bIncapacitated)
        {
            bPartnerDown |= axPartners[u].fHealth > 0.0f;
            bSomeoneDown = true;
        }
    }
    ZT_HUD_EventNeighbours::LocalFacts xLocal;
    rxN.GetLocalFacts(uActorGuid, xLocal);
    if (xLocal.bIncapacitated)
        rxN.RequestTutorial(kuTutorialDown, false, false);
    if (bSomeoneDown)
    {
        rxN.RequestTutorial(kuTutorialPartnerDown, false, false);
        // Runs on the first call that finds someone down and not on the ones after it. Setting
        // this latch reopens the revived and dead latches for the new episode.
        if (!s_bPlayedDownSound)
        {
            rxN.PlaySound(ZT_Actor_HUDHandler::GetSoundType(kuSoundBuddyDown));
            if (s_iBuddyDownLoopSoundHandle == -1)
                s_iBuddyDownLoopSoundHandle = rxN.PlayLoopSound(ZT_Actor_HUDHandler::GetSoundType(kuSoundBuddyDownLoop));
            s_bPlayedDownSound = true;
            s_bPlayedRevivedSound = s_bPlayedDeadSound = false;
        }
    }
    // Warnings are withdrawn here as soon as their cause has gone, and the steps below queue them
    // again on each call while it lasts.
    if (!bPartnerDown)
        rxN.RemoveWarning(kuWarningBuddyBleedout);
    if (!xLocal.bIncapacitated)
        rxN.RemoveWarning(kuWarningPlayerBleedout);
    // The revived sound needs an earlier down sound, so it can't play merely because everyone is
    // on their feet at the start.
    if (!bSomeoneDown && s_bPlayedDownSound && !s_bPlayedRevivedSound)
    {
        rxN.PlaySound(ZT_Actor_HUDHandler::GetSoundType(kuSoundBuddyRevived));
        rxN.StopSound(s_iBuddyDownLoopSoundHandle);
        s_bPlayedRevivedSound = true;
        s_bPlayedDownSound = s_bPlayedDeadSound = false;
    }
    if (bPartnerDead && !s_bPlayedDeadSound)
    {
        rxN.PlaySound(ZT_Actor_HUDHandler::GetSoundType(kuSoundBuddyDead));
        s_bPlayedDeadSound = true;
        rxN.StopSound(s_iBuddyDownLoopSoundHandle);
    }
    ZT_Actor_Indicator* const pxAction = LiveIndicator(true);
    // A dead local player can neither revive nor be revived, so the indicator and both warnings go
    // and the rest is skipped.
    if (xLocal.fHealth <= 0.0f)
    {
        EndIndicatingMove(kuActionRevive, true);
        rxN.RemoveWarning(kuWarningBuddyBleedout);
        rxN.RemoveWarning(kuWarningPlayerBleedout);
        return;
    }
    if (xLocal.bResuscitating || xLocal.uResuscitationPartner != kuNoGuid)
    {
        // When the local player is reviving, their own duration applies; when they are being
        // revived, the partner's does. If that partner can't be found the duration is 0 and the
        // indicator spans no time.
        float const fDuration = xLocal.bResuscitating ? xLocal.fOwnResuscitationDuration
                                                      : (xLocal.bPartnerFound ? xLocal.fPartnerResuscitationDuration : 0.0f);
        float const fNow = ScaledClock();
        StartIndicatingAction(kuActionRevive, &ScaledClock, fNow, fNow + fDuration, kuReviveIndicator);
        return;
    }
    // No revival is under way from here on, so a revive indicator left from one that was broken
    // off is ended.
    if (bPartnerDown || xLocal.bIncapacitated)
        EndIndicatingMove(kuActionRevive, true);
    if (xLocal.bIncapacitated)
    {
        // Guards the division below. Without a positive duration the timer stays hidden, but the
        // warning is still queued.
        if (xLocal.fBleedoutDuration > 0.0f)
        {
            // Holds a fraction despite its name: 15 seconds elapsed of 60 gives 0.25.
            s_fIncapacitatedTime = xLocal.fBleedoutElapsed / xLocal.fBleedoutDuration;
            s_bDisplayLocalBleedoutTimer = true;
        }
        rxN.QueueWarning(kuWarningPlayerBleedout, false);
    }
    else if (bPartnerDown)
        rxN.QueueWarning(kuWarningBuddyBleedout, false);
    else
    {
        ZT_Actor_Indicator* const pxFuse = LiveIndicator(false);
        bool const bShowsRevive = (pxAction && pxAction->IsRunning() && pxAction->GetActionType() == kuActionRevive) ||
                                  (pxFuse && pxFuse->IsRunning() && pxFuse->GetActionType() == kuActionRevive);
        if (bShowsRevive)
        {
            EndIndicatingMove(kuActionRevive, true);
            rxN.RemoveWarning(kuWarningBuddyBleedout);
            rxN.RemoveWarning(kuWarningPlayerBleedout);
        }
    }
}

// ---- relocation --------------------------------------------------------------

void ZT_Actor_HUDEventDisplays::ShowAMPRelocateNotification(unsigned char ucCount, unsigned int uSeconds)
{
    using namespace ZT_Actor_HUDEventDisplays_Local;
    ZT_HUD_EventNeighbours& rxN = ZT_HUD_EventNeighbours::Get();
    wchar_t awcText1[kuTextCapacity] = {};
    wchar_t awcText2[kuTextCapacity] = {};
    // Both lines must format or nothing is queued, so the notification can't appear with one of
    // them empty. The sound below plays either way.
    if (FormatMenuString(awcText1, kuStringCount, "i", static_cast<int>(ucCount)) &&
        FormatMenuString(awcText2, kuStringSeconds, "f", static_cast<double>(uSeconds)))
        QueueRelocation(kuRelocateTitle, kuNotifyRelocate, awcText1, awcText2);
    if (unsigned int const uSound = ZT_Actor_HUDHandler::GetSoundType(kuSoundRelocationPrompt))
        rxN.PlaySound(uSound);
}

void ZT_Actor_HUDEventDisplays::ShowAMPRelocationSuccessfulNotification(unsigned char ucCount, unsigned int uPlayerGuid)
{
    using namespace ZT_Actor_HUDEventDisplays_Local;
    // The "i" makes ucCount the argument that is formatted; the 0.0 is a filler. The sound doesn't
    // depend on the player's name being found.
    QueueNamedRelocation(kuRelocateSuccessTitle, kuNotifyRelocationSuccessful, uPlayerGuid, kuStringCount, "i", 0.0, ucCount);
    if (unsigned int const uSound = ZT_Actor_HUDHandler::GetSoundType(kuSoundRelocationSuccessful))
        ZT_HUD_EventNeighbours::Get().PlaySound(uSound);
}

void ZT_Actor_HUDEventDisplays::ShowAMPRelocationBonusLostNotification(unsigned char ucCount, unsigned int uPlayerGuid)
{
    using namespace ZT_Actor_HUDEventDisplays_Local;
    QueueNamedRelocation(kuRelocateBonusLostTitle, kuNotifyRelocationBonusLost, uPlayerGuid, kuStringCount, "i", 0.0, ucCount);
}

void ZT_Actor_HUDEventDisplays::ShowAMPRelocationNoReturnNotification(unsigned int uSeconds, unsigned int uPlayerGuid)
{
    using namespace ZT_Actor_HUDEventDisplays_Local;
    // Here the kind is "f", so the seconds go in as a double and the final 0 is the filler.
    QueueNamedRelocation(kuRelocateNoReturnTitle, kuNotifyRelocationNoReturn, uPlayerGuid, kuStringSeconds, "f",
                         static_cast<double>(uSeconds), 0);
}

void ZT_Actor_HUDEventDisplays::SetRelocationState(bool bRequired)
{
    if (!ZT_Actor_HUDHandler::GetLive())
        return;
    s_bRelocationRequired = bRequired;
    if (bRequired)
        s_bRelocationSuccessful = false;
    else
    {
        // Passing false reports that the relocation was made; it is not a neutral reset. At most
        // one of the required and successful flags is set after this call.
        s_bRelocationSuccessful = true;
        // The bonus phase ends only if the AI is alert or attacking at this moment; otherwise it
        // carries on.
        if (s_bAIIsAlert || s_bAIIsAttacking)
            s_bPlayerIsInBonusXPPhase = false;
    }
}

// ---- stance and prompts ------------------------------------------------------

void ZT_Actor_HUDEventDisplays::SetCanNotChangeStance(unsigned int uStance)
{
    using namespace ZT_Actor_HUDEventDisplays_Local;
    ZT_Actor_HUDHandler* const pxHandler = ZT_Actor_HUDHandler::GetLive();
    // The flags are three (crouching, prone, standing): any other stance
    // would index past them.
    if (!pxHandler || uStance > 2)
        return;
    // All three are cleared before one is set, so a single refused stance shows at a time and no
    // normal stance icon shows beside it.
    for (unsigned int u = 0; u < 3; ++u)
    {
        ZT_Actor_HUDHandler::SetStanceIcon(u, false);
        ZT_Actor_HUDHandler::SetNoStanceChange(u, false);
    }
    ZT_Actor_HUDHandler::SetNoStanceChange(uStance, true);
    // The timer is started only when it stands at 0. Repeated refusals don't extend it: one that
    // comes after 1.5 seconds leaves the time already running.
    if (pxHandler->GetNoStanceChangeTimer() == 0.0f)
        pxHandler->SetNoStanceChangeTimer(kfNoStanceChangeTime);
}

void ZT_Actor_HUDEventDisplays::SetStance(unsigned int uStance)
{
    if (!ZT_Actor_HUDHandler::GetLive() || uStance > 2)
        return;
    // The icons are cleared before the refusal flags are looked at, so a call during a refusal
    // leaves no stance icon lit.
    for (unsigned int u = 0; u < 3; ++u)
        ZT_Actor_HUDHandler::SetStanceIcon(u, false);
    // The new icon is shown only when none of the three refusal flags is set; otherwise the stance
    // passed in is not remembered and has to be set again.
    if (!ZT_Actor_HUDHandler::IsNoStanceChange(0) && !ZT_Actor_HUDHandler::IsNoStanceChange(1) && !ZT_Actor_HUDHandler::IsNoStanceChange(2))
        ZT_Actor_HUDHandler::SetStanceIcon(uStance, true);
}

bool ZT_Actor_HUDEventDisplays::ShouldDisplayActionPrompt(unsigned int uMove)
{
    ZT_HUD_EventNeighbours& rxN = ZT_HUD_EventNeighbours::Get();
    // Moves 5, 30 and 35 fall in this set and need the move prompts on. Move 11 has its own
    // switch, tested below, and a move such as 20 is shown whatever the settings say.
    bool const bFirstSet = (uMove >= 1 && uMove <= 7) || (uMove >= 27 && uMove <= 32) || uMove == 35;
    if (bFirstSet && !rxN.AreMovePromptsOn())
        return false;
    return !(uMove == 11 && !rxN.IsSecondMovePromptOn());
}

void ZT_Actor_HUDEventDisplays::SetActionPromptIndex(unsigned int uMove)
{
    // The settings are applied here, before queueing, so a prompt that is switched off never
    // enters the queue.
    if (ShouldDisplayActionPrompt(uMove))
        ZT_HUD_EventNeighbours::Get().QueueActionPrompt(uMove, 0, true);
}

// Skips ShouldDisplayActionPrompt, so the prompt is queued even with the move prompts off, and
// passes 63 where SetActionPromptIndex passes 0.
void ZT_Actor_HUDEventDisplays::SetKnockOutPromptIndex(unsigned int uMove) { ZT_HUD_EventNeighbours::Get().QueueActionPrompt(uMove, 63, true); }

void ZT_Actor_HUDEventDisplays::UpdatePlayerKillsTicker(unsigned int uKills)
{
    // The changed flag lasts until the next call with the same count. Starting from 0, calls with
    // 3, 3 and 4 give true, false and true, so a reader must look between calls or it misses a
    // change.
    if (uKills == s_uCached_LocalPlayerSessionKills)
        s_bLocalPlayerSessionKillsChanged = false;
    else
    {
        s_uCached_LocalPlayerSessionKills = uKills;
        s_bLocalPlayerSessionKillsChanged = true;
    }
}

void ZT_Actor_HUDEventDisplays::Test_Reset()
{
    // Restores the static state only. Neighbours installed with ZT_HUD_EventNeighbours::Set stay
    // in place and have to be removed with a null.
    s_xKillerInfo = KillerInfo();
    s_bKillZoneActive = false;
    s_fKillZoneTimeLeft = 0.0f;
    s_fIncapacitatedTime = 0.0f;
    s_bDisplayLocalBleedoutTimer = s_bPlayedDownSound = s_bPlayedRevivedSound = s_bPlayedDeadSound = false;
    // -1 marks that no loop sound has been started; the incapacitation update tests for it before
    // it starts one, so 0 would not do as the reset value.
    s_iBuddyDownLoopSoundHandle = -1;
    s_uRespawnRivalTextID = s_uRespawnRivalTextPageID = 0;
    s_bRenderRespawnRivalStatus = false;
    s_bRelocationRequired = s_bRelocationSuccessful = s_bPlayerIsInBonusXPPhase = false;
    s_bAIIsAlert = s_bAIIsAttacking = false;
    s_uCached_LocalPlayerSessionKills = 0;
    s_bLocalPlayerSessionKillsChanged = false;
    s_bDisplayRoundStats = s_bDisplayPlayerStats = s_bDisplaySPPlayerStats = false;
}
