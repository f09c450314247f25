/*
 * Update drives everything here: its first call sends the configure command, later calls poll it,
 * and Configure turns the reply into the static settings that the other methods read. Once the
 * state is active, StartSession sends the boot, crash and session start reports, and Update goes
 * on to the periodic session report. The lobby, matchmaking, level and link methods pair a start
 * with an end, and the end reads a timer that the start set running. Reports leave through
 * Tolva_Recon::Report, while CanReport, PreReport, PostReport and ShouldFlushReports hold the
 * sampling, the common fields and the flush decision. The state, the category counters and the
 * level flag are static, so the order of calls matters.
 */
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"

#include "Tolva/Independent/Core/Tolva_CommandLine.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Transport.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_UserSettings.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Utilities.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Writer_UBJSON.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Reader.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Matchmaking_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <cstring>

namespace
{
// The two active timers depend on the static ActiveDurationTimer::Update, which
// Tolva_Recon_Base::Update calls once no command is pending. The plain duration timers below are
// just started, read and stopped.
Tolva_Recon_Utilities::ActiveDurationTimer g_xReconSessionTimer;
Tolva_Recon_Utilities::ActiveDurationTimer g_xReconGameTimer;
Tolva_Recon_Utilities::DurationTimer g_xReconLobbyTimer;
Tolva_Recon_Utilities::DurationTimer g_xReconNetlinkTimer;
Tolva_Recon_Utilities::DurationTimer g_xReconMatchmakingTimer;
// The level and session intervals come from the defaults in the class until the service's reply
// replaces them. The flush timer gets its interval from the reply alone.
Tolva_Recon_Utilities::UpdateTimer g_xReconLevelUpdate;
Tolva_Recon_Utilities::UpdateTimer g_xReconSessionUpdate;
Tolva_Recon_Utilities::UpdateTimer g_xReconFlushReportUpdate;
// The detectors are updated on every pass but read only when a report is filled, so a result
// covers more than the moment of the report.
Tolva_Recon_Utilities::ActivityDetector g_xReconLevelActivity;
Tolva_Recon_Utilities::ActivityDetector g_xReconSessionActivity;

// Configuration keys of the service's reply.
constexpr uint32_t kuReconKeyMetaEnabled = 0x00331605u;
constexpr uint32_t kuReconKeyTime = 0x03492916u;
constexpr uint32_t kuReconKeyIndex = 0x05FB28D2u;
constexpr uint32_t kuReconKeyFlushInterval = 0x6E04DCCFu;
constexpr uint32_t kuReconKeyAnonymity = 0x8314746Du;
constexpr uint32_t kuReconKeySoftLimit = 0x95090D11u;
constexpr uint32_t kuReconKeyEnabled = 0xA00F8B41u;
constexpr uint32_t kuReconKeySessionInterval = 0xB9ED85ADu;
constexpr uint32_t kuReconKeyOptOutAvailable = 0xCAFE498Du;
constexpr uint32_t kuReconKeyLevelInterval = 0xDE82785Bu;

// Indexed by category number, like Tolva_Recon_Value::apxCategoryIdentifiers, so both tables must
// keep the same order. A missing entry would leave a null pointer at the end.
char const* const s_aszReconCategoryTexts[Tolva_Recon_Base::kuCategoryCount] = {"Core", "Game", "Lobby", "Comm",
                                                                                 "Meta", "AI",   "GameState"};

// An integer of the kinds the service sends (unsigned 8-bit, signed 8, 16,
// 32, 64 bits); any other item reads as 0.
int64_t ReconBase_IntegerOf(Tolva_UBJSON_Item const& rxItem)
{
    switch (rxItem.GetType())
    {
    case Tolva_UBJSON::TYPE_UINT8:
    case Tolva_UBJSON::TYPE_INT8:
    case Tolva_UBJSON::TYPE_INT16:
    case Tolva_UBJSON::TYPE_INT32:
    case Tolva_UBJSON::TYPE_INT64:
        return rxItem.GetInt64();
    // A float or boolean item therefore counts as 0, which turns a switch off and, under a
    // category key, stops that category.
    default:
        return 0;
    }
}

// The filler's type is deduced, so lambdas with or without captures and plain functions such as
// AddLobbyCreateFields all fit.
template <class F>
void ReconBase_Report(Tolva_Recon_Identifier const& rxEvent, unsigned int uCategory, F xFiller)
{
    Tolva_Recon::Report(rxEvent, uCategory, xFiller);
}
} // namespace

void Tolva_Recon_Base::Initialise(void (*pfnStateCallback)(int))
{
    // A period of 1 with a counter of 0 lets each event through, so nothing is sampled away before
    // the service's reply sets other periods.
    for (unsigned int u = 0; u < kuCategoryCount; ++u)
    {
        s_auPeriod[u] = 1;
        s_auCounter[u] = 0;
    }
    s_pfnStateCallback = pfnStateCallback;
}

// The callback hears only of real changes, and it runs after the new state is stored, so GetState
// already gives the new value inside it. Code that writes s_eState directly bypasses the callback.
void Tolva_Recon_Base::ChangeState(STATE eState)
{
    if (s_eState == eState)
        return;
    s_eState = eState;
    if (s_pfnStateCallback)
        s_pfnStateCallback(eState);
}

void Tolva_Recon_Base::SetState(STATE eState) { ChangeState(eState); }

// Rejected is kept, because it records that the service turned this client away or sent an
// unusable reply. The state is written directly, so the state callback is not called.
void Tolva_Recon_Base::Disable()
{
    if (s_eState != STATE_REJECTED)
        s_eState = STATE_DISABLED;
}

// Must only be called with a command pending, since s_pxCommand is used without a null check.
// Update makes that check.
void Tolva_Recon_Base::UpdateCommand()
{
    if (!s_pxCommand->Update())
        return;
    // The command has to be gone before StartSession, so that HasPendingCommand is already false
    // when the first reports are made. Clearing the pointer also keeps Shutdown from deleting it
    // twice.
    delete s_pxCommand;
    s_pxCommand = nullptr;
    // Configure may have made the state active while the command was being updated. The session
    // starts here, and not in Configure, so the command is finished with first.
    if (s_eState == STATE_ACTIVE)
        StartSession();
    // Without a user id the analytics do not stay active. This check follows StartSession, so the
    // boot counter and the open-session mark are already updated by then.
    if (s_ulUserID == 0 && s_eState == STATE_ACTIVE)
        ChangeState(STATE_DISABLED);
}

void Tolva_Recon_Base::Update()
{
    if (s_eState == STATE_NOT_STARTED)
    {
        s_pxCommand = new Tolva_Recon_Command_Configure();
        // The state is configuring before the send: a send that fails at
        // once disables the analytics through the command's failure.
        s_eState = STATE_CONFIGURING;
        s_pxCommand->Send();
    }
    // While a command is pending, the active timers and the session update stand still. The pass
    // that finishes the command returns here as well, so the first UpdateSession comes with the
    // next call.
    if (s_pxCommand)
    {
        UpdateCommand();
        return;
    }
    Tolva_Recon_Utilities::ActiveDurationTimer::Update();
    if (s_eState == STATE_ACTIVE)
        UpdateSession();
}

void Tolva_Recon_Base::Shutdown()
{
    delete s_pxCommand;
    s_pxCommand = nullptr;
    // Marks the session as properly ended. If this does not run, the stored 1 remains and the next
    // StartSession takes it for a crash.
    Tolva_Recon_UserSettings::Set(kuSessionOpenKey, 0);
}

// Applies one key and value pair of the reply. Whether the service enables the analytics is handed
// back through rbEnabled, because Configure can judge it only after all entries are in, whatever
// their order.
void Tolva_Recon_Base::ApplyConfigurationEntry(uint32_t uKey, int64_t iValue, bool& rbEnabled)
{
    switch (uKey)
    {
    case kuReconKeyMetaEnabled: Tolva_Recon_Meta::s_bReportingEnabled = iValue > 0; return;
    case kuReconKeyTime:
    {
        // The offset is service time minus local time, in unsigned arithmetic. With a service time
        // of 1000 and a local time of 400 it is 600; with 300 and 400 it wraps to 2^64 - 100,
        // exceeds the limit and becomes 0. Configure treats 0 as no valid time and rejects.
        uint64_t const ulOffset = static_cast<uint64_t>(iValue) - Tolva_Recon_Utilities::GetTime();
        s_ulTimeOffset = ulOffset > 0x7FFFFFFFFFFFFFFEull ? 0 : ulOffset;
        return;
    }
    case kuReconKeyIndex:
        // A zero keeps the earlier index; if there was none, Configure rejects the reply.
        if (iValue != 0)
            s_uIndex = static_cast<unsigned int>(iValue);
        return;
    case kuReconKeyFlushInterval: g_xReconFlushReportUpdate.Initialise(static_cast<unsigned int>(iValue), false); return;
    case kuReconKeyAnonymity: s_bAnonymityRequired = iValue > 0; return;
    case kuReconKeySoftLimit: s_uSoftBufferLimit = static_cast<unsigned int>(iValue); return;
    case kuReconKeyEnabled: rbEnabled = iValue > 0; return;
    case kuReconKeySessionInterval:
        // The default is stored as well as the timer's interval, because StartSession initialises
        // the timer again from the default. StartLevel does the same with the level interval.
        s_uDefaultSessionUpdateInterval = static_cast<unsigned int>(iValue);
        g_xReconSessionUpdate.SetInterval(s_uDefaultSessionUpdateInterval);
        return;
    case kuReconKeyOptOutAvailable: Tolva_Recon_UserSetting_OptOut::SetAvailable(iValue > 0); return;
    case kuReconKeyLevelInterval:
        s_uDefaultLevelUpdateInterval = static_cast<unsigned int>(iValue);
        g_xReconLevelUpdate.SetInterval(s_uDefaultLevelUpdateInterval);
        return;
    default: break;
    }
    // The category numbers 0 to 6 are themselves keys, and their value is the sampling period: 1
    // reports each event, 4 each fourth, 0 none. Unknown larger keys are ignored.
    if (uKey < kuCategoryCount)
    {
        // The phase is drawn in 64 bits: a period of 0xFFFFFFFF would make
        // "period + 1" wrap to a modulo by 0 in 32.
        uint64_t const ulPeriod = iValue < 0 ? 0u : static_cast<uint64_t>(static_cast<uint32_t>(iValue));
        s_auPeriod[uKey] = static_cast<unsigned int>(ulPeriod);
        // The random start spreads clients over the sampling cycle. A period of 4 draws a counter
        // from 0 to 4: with 0 the fourth event is the first reported, with 3 or 4 the very next
        // one is. A period of 0 gives a modulo by 1, hence 0.
        s_auCounter[uKey] = static_cast<unsigned int>((Tolva_Random::s_xSharedGenerator.Step() >> 1) % (ulPeriod + 1));
    }
}

void Tolva_Recon_Base::Configure(bool bSuccess, Tolva_UBJSON_Reader* pxReply)
{
    if (s_eState != STATE_CONFIGURING)
        return;
    // A failed request leads to disabled, whereas a reply that arrived but cannot be used leads to
    // rejected. Disable can still act on the first state but not change the second.
    if (!bSuccess || !pxReply)
    {
        ChangeState(STATE_DISABLED);
        return;
    }
    Tolva_UBJSON_Item const* const pxObject = pxReply->GetNextItem();
    if (!pxObject || pxObject->GetType() != Tolva_UBJSON::TYPE_HASHED_OBJECT)
    {
        ChangeState(STATE_REJECTED);
        return;
    }
    bool const bPrint = Tolva_CommandLine::GetBoolArgument("tessaril");
    // Starts as false, so a reply without the enabling entry is rejected.
    bool bEnabled = false;
    for (unsigned int u = 0; u < pxObject->GetMemberCount(); ++u)
    {
        uint32_t uKey = 0;
        Tolva_UBJSON_Item const* const pxValue = pxObject->GetMember(u, uKey);
        int64_t const iValue = pxValue ? ReconBase_IntegerOf(*pxValue) : 0;
        ApplyConfigurationEntry(uKey, iValue, bEnabled);
        if (bPrint)
            Tolva_CommandConsole::Printf(L"0x%08x: %d", uKey, static_cast<int>(iValue));
    }
    if (bPrint)
    {
        Tolva_CommandConsole::Printf("0x%08x: %d", 0u, bEnabled ? 1 : 0);
        Tolva_Recon_UserSettings::PrintToConsole();
    }
    // The service's refusal is tested before the player's choice, so a refused client ends up
    // rejected even if the player has not opted in.
    if (s_ulTimeOffset == 0 || !bEnabled || s_uIndex == 0)
        ChangeState(STATE_REJECTED);
    else if (Tolva_Recon_UserSetting_OptOut::GetLevel() != Tolva_Recon_UserSetting_OptOut::OPT_IN_LEVEL_IN)
        ChangeState(STATE_DISABLED);
    else
    {
        // The identifiers must be cached before the state becomes active, because the callback and
        // the session start that follow may already lead to reports.
        CacheStaticValues();
        Tolva_Recon_UserSetting_Retention::RecordBoot(s_ulTimeOffset);
        ChangeState(STATE_ACTIVE);
    }
}

void Tolva_Recon_Base::CacheStaticValues()
{
    // This needs the service's anonymity setting, so it must run after all entries are applied. A
    // 0 makes AddStaticParameters leave the platform id out.
    s_ulPlatformUserID = s_bAnonymityRequired ? 0 : Platform_GetUserID();
    s_ulUserID = Tolva_Recon_UserSetting_UserID::Get();
    // If the generator is not initialised, the session id keeps its present value, which is 0 in a
    // fresh process.
    if (Tolva_CryptoRandom::s_bInitialised)
        Tolva_CryptoRandom::Platform_Generate(&s_ulSessionID, sizeof s_ulSessionID);
    UpdateUsername();
    Tolva_Recon_UserSettings::Save();
}

void Tolva_Recon_Base::UpdateUsername()
{
    // Clearing first removes an earlier name when anonymity is now required or the platform has
    // none. An empty first byte tells AddStaticParameters to omit the field.
    std::memset(s_acUserName, 0, sizeof s_acUserName);
    if (!s_bAnonymityRequired)
        Platform_GetUserName(s_acUserName, sizeof s_acUserName);
}

// The blueprints are held as plain pointers from StartLevel to EndLevel, so they must stay valid
// for that time. ClearLevelParams drops them once the end report is made.
void Tolva_Recon_Base::CacheLevelParams()
{
    s_pxLevelBlueprint = Project_GetLevelBlueprint();
    s_pxLevelDifficulty = Project_GetDifficulty();
    s_pxGameType = Project_GetGametypeBlueprint();
}

void Tolva_Recon_Base::ClearLevelParams() { s_pxLevelBlueprint = s_pxLevelDifficulty = s_pxGameType = nullptr; }

// This is not a pure query: each call that passes the first test advances or resets the category's
// counter, so it must be called just once per event. With a period of 4 and a counter of 0, three
// calls return false while the counter goes to 3; the fourth finds 3 + 1 >= 4, resets it and
// returns true. The states before active pass too, so events can be counted before the
// configuration arrives.
bool Tolva_Recon_Base::CanReport(unsigned int, unsigned int uCategory)
{
    if (s_eState == STATE_DISABLED || s_eState == STATE_REJECTED || uCategory >= kuCategoryCount || s_auPeriod[uCategory] == 0)
        return false;
    // In 64 bits: counter + 1 cannot wrap past a period of 0xFFFFFFFF.
    if (static_cast<uint64_t>(s_auCounter[uCategory]) + 1 >= s_auPeriod[uCategory])
    {
        s_auCounter[uCategory] = 0;
        return true;
    }
    ++s_auCounter[uCategory];
    return false;
}

void Tolva_Recon_Base::PreReport(Tolva_Recon_Report& rxReport, unsigned int uEventHash, unsigned int uCategory)
{
    AddBaseParameters(uEventHash, rxReport, uCategory);
}

void Tolva_Recon_Base::PostReport(Tolva_Recon_Report& rxReport, unsigned int, unsigned int)
{
    // This is local time. The batch's static parameters carry the offset under the same name, and
    // adding both gives service time: 450 here with an offset of 600 means 1050.
    rxReport.AddInt(Tolva_Recon_Param::xTIMESTAMP, Tolva_Recon_Utilities::GetTime());
}

bool Tolva_Recon_Base::ShouldFlushReports(Tolva_Recon_Identifier const& rxEvent, unsigned int uUsedBytes)
{
    // A level end or session start goes out at once, without touching the flush timer.
    if (rxEvent.uValue == Tolva_Recon_Event::xLEVEL_END.uValue || rxEvent.uValue == Tolva_Recon_Event::xSESSION_START.uValue)
        return true;
    if (Tolva_Recon_UserSetting_OptOut::GetLevel() == Tolva_Recon_UserSetting_OptOut::OPT_IN_LEVEL_OUT)
        return true;
    // CheckForUpdate reschedules the timer when it fires, so it comes after the tests that need no
    // timer.
    if (g_xReconFlushReportUpdate.CheckForUpdate())
        return true;
    // A limit of 0 means no limit; without that test, every event would cause a flush.
    return s_uSoftBufferLimit != 0 && uUsedBytes >= s_uSoftBufferLimit;
}

Tolva_Recon_Identifier const& Tolva_Recon_Base::GetCategoryIdentifier(unsigned int uCategory)
{
    return uCategory < kuCategoryCount ? *Tolva_Recon_Value::apxCategoryIdentifiers[uCategory] : Tolva_Recon_Value::xUNKNOWN;
}

char const* Tolva_Recon_Base::GetCategoryText(unsigned int uCategory)
{
    return uCategory < kuCategoryCount ? s_aszReconCategoryTexts[uCategory] : "";
}

void Tolva_Recon_Base::AddBaseParameters(unsigned int, Tolva_Recon_Report& rxReport, unsigned int uCategory)
{
    rxReport.AddStaticString(Tolva_Recon_Param::xCATEGORY, GetCategoryIdentifier(uCategory));
    // Core, Comm and Lobby events never get the level fields, and the other categories get them
    // only while a level is open.
    bool const bGameCategory = uCategory == TOLVA_RECON_CATEGORY_GAME || uCategory == TOLVA_RECON_CATEGORY_META ||
                               uCategory == TOLVA_RECON_CATEGORY_AI || uCategory == TOLVA_RECON_CATEGORY_GAME_STATE;
    if (uCategory == TOLVA_RECON_CATEGORY_LOBBY)
        AddLobbyCategoryFields(rxReport);
    if (!bGameCategory || !s_bInGame)
        return;
    // Zero or less means there is no such time to report, so the field is left out rather than
    // sent as 0.
    float const fLinear = Project_GetTimePlayedLinearLevel();
    if (fLinear > 0.0f)
        rxReport.AddFloat(Tolva_Recon_Param::xTIME_PLAYED_LINEAR_LEVEL, fLinear);
    float const fLinearTotal = Project_GetTimePlayedLinearLevelCumulative();
    if (fLinearTotal > 0.0f)
        rxReport.AddFloat(Tolva_Recon_Param::xTIME_PLAYED_LINEAR_LEVEL_CUMULATIVE, fLinearTotal);
    rxReport.AddBlueprintName(Tolva_Recon_Param::xGAME_TYPE, s_pxGameType);
    rxReport.AddBlueprintName(Tolva_Recon_Param::xDIFFICULTY, s_pxLevelDifficulty);
    AddTimeParamsToReport(rxReport);
    rxReport.AddBlueprintName(Tolva_Recon_Param::xLEVEL, s_pxLevelBlueprint);
    Tolva_Vector_3 xPosition;
    float fSpeed = 0.0f;
    // Both fields depend on the hook's answer, so a missing player does not show up as one
    // standing at the origin.
    if (Project_GetPositionAndSpeed(xPosition, fSpeed))
    {
        rxReport.AddVector(Tolva_Recon_Param::xPLAYER_POS, xPosition);
        rxReport.AddShort(Tolva_Recon_Param::xPLAYER_SPEED, fSpeed);
    }
    AddNetworkParameters(rxReport);
}

void Tolva_Recon_Base::AddTimeParamsToReport(Tolva_Recon_Report& rxReport)
{
    if (!s_bInGame)
        return;
    g_xReconGameTimer.Read(rxReport, Tolva_Recon_Param::xTIME_PLAYED_LEVEL);
    g_xReconSessionTimer.Read(rxReport, Tolva_Recon_Param::xTIME_PLAYED_SESSION);
    uint64_t const* const pulStored = Tolva_Recon_UserSettings::Get(kuLevelTimeKey);
    // The stored total holds finished levels only, so the running level is added on top: 600
    // stored and 120 running give 720. EndLevel raises the stored total itself, so calling this
    // between that step and the clearing of s_bInGame would count the level twice.
    rxReport.AddInt(Tolva_Recon_Param::xTIME_PLAYED_LEVEL_CUMULATIVE, (pulStored ? *pulStored : 0) + g_xReconGameTimer.CalculateDuration());
}

bool Tolva_Recon_Base::AddStaticParameters(Tolva_Recon_Writer_UBJSON& rxWriter)
{
    // The report wraps the same item writer as rxWriter, so the version lands in sequence with the
    // fields around it.
    Tolva_Recon_Report xReport(&rxWriter.GetItemWriter());
    // The chain stops at the first write that fails, and false tells the caller that the set is
    // incomplete.
    bool bOk = rxWriter.AddStaticString(Tolva_Recon_Param::xPLATFORM, Platform_GetPlatformIdentifier()) &&
               rxWriter.AddDynamicString(Tolva_Recon_Param::xBUILD, Project_GetBuild()) &&
               rxWriter.AddStaticString(Tolva_Recon_Param::xCONFIGURATION, Project_GetConfiguration()) &&
               rxWriter.AddStaticString(Tolva_Recon_Param::xPROJECT, Project_GetProjectNameIdentifier()) &&
               xReport.AddChar(Tolva_Recon_Param::xVERSION, 1) && rxWriter.AddUint64(Tolva_Recon_Param::xSESSIONID, s_ulSessionID) &&
               rxWriter.AddUint64(Tolva_Recon_Param::xUSERID, s_ulUserID);
    if (bOk && s_ulPlatformUserID != 0)
        bOk = rxWriter.AddUint64(Tolva_Recon_Param::xUSERID_INTERNAL, s_ulPlatformUserID);
    if (bOk && s_acUserName[0])
        bOk = rxWriter.AddDynamicString(Tolva_Recon_Param::xUSER_NAME, s_acUserName);
    return bOk && rxWriter.AddUint64(Tolva_Recon_Param::xTIMESTAMP, s_ulTimeOffset) &&
           rxWriter.AddHashedString(Tolva_Recon_Param::xINDEX, s_uIndex) &&
           Tolva_Recon_UserSetting_Retention::AddStaticParameters(rxWriter) && Platform_AddStaticParameters(rxWriter.GetItemWriter());
}

void Tolva_Recon_Base::StartSession()
{
    // Get returns a pointer into the settings, and null means the counter was never stored. The
    // first run stores 1, the second finds 1 and makes it 2, and later runs just count on without
    // a boot report.
    uint64_t* const pulBoots = Tolva_Recon_UserSettings::Get(kuBootCounterKey);
    if (!pulBoots)
    {
        Tolva_Recon_UserSettings::Set(kuBootCounterKey, 1);
        ReconBase_Report(Tolva_Recon_Event::xFIRST_BOOT, TOLVA_RECON_CATEGORY_CORE, [](Tolva_Recon_Report& rxReport) {
            unsigned int const uLanguage = Tolva_LocalisedText::GetCurrentLanguage();
            // The bound keeps a language number beyond the identifier table from being used as an
            // index.
            rxReport.AddStaticString(Tolva_Recon_Param::xLANGUAGE,
                                     uLanguage < 32 ? Tolva_Recon_Value::apxLanguageIdentifiers[uLanguage] : &Tolva_Recon_Value::xUNKNOWN);
            Project_FirstBootReport(rxReport);
        });
    }
    else if (*pulBoots == 1)
    {
        *pulBoots = 2;
        ReconBase_Report(Tolva_Recon_Event::xSECOND_BOOT, TOLVA_RECON_CATEGORY_CORE,
                         [](Tolva_Recon_Report& rxReport) { Platform_SecondBootReport(rxReport); });
    }
    else
        ++*pulBoots;
    // The mark must be read before it is set again below: a 1 found here was left by an earlier
    // run that did not reach Shutdown. The internal and development indexes get no crash report.
    uint64_t const* const pulOpen = Tolva_Recon_UserSettings::Get(kuSessionOpenKey);
    bool const bInternal = s_uIndex == Tolva_Recon_Value::xINDEX_INTERNAL.uValue || s_uIndex == Tolva_Recon_Value::xINDEX_DEVELOPMENT.uValue;
    if (!bInternal && pulOpen && *pulOpen == 1)
        ReconBase_Report(Tolva_Recon_Event::xCRASHED, TOLVA_RECON_CATEGORY_CORE,
                         [](Tolva_Recon_Report& rxReport) { Platform_RecordCrashInfo(rxReport); });
    Tolva_Recon_UserSettings::Set(kuSessionOpenKey, 1);
    g_xReconSessionUpdate.Initialise(s_uDefaultSessionUpdateInterval, true);
    g_xReconSessionTimer.Start();
    s_uSPLevelsPlayedPerSession = s_uMPLevelsPlayedPerSession = 0;
    ReconBase_Report(Tolva_Recon_Event::xSESSION_START, TOLVA_RECON_CATEGORY_CORE,
                     [](Tolva_Recon_Report& rxReport) { Project_StartSession(rxReport); });
}

// The order decides between states that overlap: matchmaking wins over a running level, and a
// level over its lobby. Matchmaking states 0 and 10, none and finished, do not count as
// matchmaking.
Tolva_Recon_Identifier const& Tolva_Recon_Base::GetSessionState()
{
    int const iMatchmaking = static_cast<int>(Tolva_Matchmaking_System::GetState());
    if (iMatchmaking != 0 && iMatchmaking != 10)
        return Tolva_Recon_Value::xSESSION_STATE_MATCHMAKING;
    if (s_bInGame)
        return Tolva_Recon_Value::xSESSION_STATE_GAME;
    return Tolva_Lobby_System::GetLobby() ? Tolva_Recon_Value::xSESSION_STATE_LOBBY : Tolva_Recon_Value::xSESSION_STATE_FRONT_END;
}

// Meant for the end of matchmaking, since any state still in progress gives the unknown
// identifier.
Tolva_Recon_Identifier const& Tolva_Recon_Base::GetMMResult()
{
    switch (Tolva_Matchmaking_System::GetState())
    {
    case TOLVA_MATCHMAKING_STATE_NONE: return Tolva_Recon_Value::xMATCHMAKING_STATE_NONE;
    case TOLVA_MATCHMAKING_STATE_FINISHED: return Tolva_Recon_Value::xMATCHMAKING_STATE_FINISHED;
    case TOLVA_MATCHMAKING_STATE_ERROR: return Tolva_Recon_Value::xMATCHMAKING_STATE_ERROR;
    default: return Tolva_Recon_Value::xUNKNOWN;
    }
}

void Tolva_Recon_Base::UpdateSession()
{
    // The detector has to see every pass, not just those on which the timer fires, or activity
    // between two reports would be missed.
    g_xReconSessionActivity.Update();
    if (!g_xReconSessionUpdate.CheckForUpdate())
        return;
    // As a Lobby event, this report is sampled with that category's period and gets the lobby's
    // base fields, even when the player is in a level or the front end.
    ReconBase_Report(Tolva_Recon_Event::xSESSION_UPDATE, TOLVA_RECON_CATEGORY_LOBBY, [](Tolva_Recon_Report& rxReport) {
        rxReport.AddStaticString(Tolva_Recon_Param::xSESSION_STATE, GetSessionState());
        rxReport.AddBool(Tolva_Recon_Param::xSESSION_ACTIVE, g_xReconSessionActivity.GetResult());
        rxReport.AddShort(Tolva_Recon_Param::xSESSION_UPDATE_INTERVAL, static_cast<int>(g_xReconSessionUpdate.GetInterval()));
        AddGUIMetrics(rxReport);
        Tolva_Recon_Meta::Report(rxReport);
    });
}

void Tolva_Recon_Base::CreateLobby()
{
    g_xReconLobbyTimer.Start();
    ReconBase_Report(Tolva_Recon_Event::xLOBBY_CREATE, TOLVA_RECON_CATEGORY_LOBBY, &AddLobbyCreateFields);
    s_uMPRoundsPlayedPerLobby = 0;
}

void Tolva_Recon_Base::DestroyLobby()
{
    // The timer is read by the filler, so it is stopped only after the report. EndMatchmaking and
    // EndNetlink keep the same order.
    ReconBase_Report(Tolva_Recon_Event::xLOBBY_DESTROY, TOLVA_RECON_CATEGORY_LOBBY, [](Tolva_Recon_Report& rxReport) {
        g_xReconLobbyTimer.Read(rxReport, Tolva_Recon_Param::xLOBBY_DURATION);
        AddLobbyLinkFields(rxReport);
        rxReport.AddShort(Tolva_Recon_Param::XMULTIPLAYER_ROUNDS, static_cast<int>(s_uMPRoundsPlayedPerLobby));
        AddLobbyEndFields(rxReport);
    });
    g_xReconLobbyTimer.Stop();
}

void Tolva_Recon_Base::StartMatchmaking() { g_xReconMatchmakingTimer.Start(); }

void Tolva_Recon_Base::EndMatchmaking()
{
    ReconBase_Report(Tolva_Recon_Event::xMATCHMAKING_END, TOLVA_RECON_CATEGORY_LOBBY, [](Tolva_Recon_Report& rxReport) {
        g_xReconMatchmakingTimer.Read(rxReport, Tolva_Recon_Param::xMATCHMAKING_DURATION);
        rxReport.AddStaticString(Tolva_Recon_Param::xMATCHMAKING_RESULT, GetMMResult());
        rxReport.AddChar(Tolva_Recon_Param::xMATCHMAKING_NOHOST_SCORE, static_cast<int>(Tolva_Matchmaking_System::GetCreateInhibitedHostScoreTooLow()));
        rxReport.AddChar(Tolva_Recon_Param::xMATCHMAKING_NOHOST_SPEED, static_cast<int>(Tolva_Matchmaking_System::GetCreateInhibitedBandwidth()));
        rxReport.AddChar(Tolva_Recon_Param::xMATCHMAKING_NUM_SEARCHES, static_cast<int>(Tolva_Matchmaking_System::GetNumSearches()));
        rxReport.AddChar(Tolva_Recon_Param::xMATCHMAKING_HOST_SCORE, Tolva_Matchmaking_System::GetHostScore());
        rxReport.AddBool(Tolva_Recon_Param::xMATCHMAKING_ONLINE_CONFIG, Tolva_Matchmaking_System::IsOnlineConfigDataDownloaded());
    });
    g_xReconMatchmakingTimer.Stop();
}

// The blueprints, the timer and s_bInGame must all be set before the report, because
// AddBaseParameters adds the level fields only with s_bInGame set and takes them from there.
void Tolva_Recon_Base::StartLevel(LevelFiller pfnFiller)
{
    ++s_uLevelStarts;
    g_xReconLevelUpdate.Initialise(s_uDefaultLevelUpdateInterval, true);
    CacheLevelParams();
    g_xReconGameTimer.Start();
    // A level on an external network counts for both the lobby and the session. DestroyLobby
    // reports the lobby's count, and CreateLobby sets it back to 0.
    if (Tolva_Network::IsExternalNetworkActive())
    {
        ++s_uMPRoundsPlayedPerLobby;
        ++s_uMPLevelsPlayedPerSession;
    }
    else
        ++s_uSPLevelsPlayedPerSession;
    s_bInGame = true;
    ReconBase_Report(Tolva_Recon_Event::xLEVEL_START, TOLVA_RECON_CATEGORY_GAME_STATE, [pfnFiller](Tolva_Recon_Report& rxReport) {
        if (pfnFiller)
            pfnFiller(rxReport);
        rxReport.AddStaticString(Tolva_Recon_Param::xCONTROLLER, GetControllerIdentifier());
    });
}

// Expected on each pass of an open level: the detector is fed here even when no report follows.
void Tolva_Recon_Base::UpdateLevel(LevelFiller pfnFiller)
{
    ++s_uLevelUpdates;
    g_xReconLevelActivity.Update();
    // The timer is rescheduled when it fires, even when a cutscene holding
    // the camera or an inactive player then skips the report.
    if (!g_xReconLevelUpdate.CheckForUpdate() || Tolva_Render::GetNumCutscenesControllingCamera() != 0 || !Project_PlayerIsActive())
        return;
    ReconBase_Report(Tolva_Recon_Event::xLEVEL_UPDATE, TOLVA_RECON_CATEGORY_GAME_STATE, [pfnFiller](Tolva_Recon_Report& rxReport) {
        AddSystemMetrics(rxReport);
        rxReport.AddBool(Tolva_Recon_Param::xPLAYER_ACTIVE, g_xReconLevelActivity.GetResult());
        rxReport.AddShort(Tolva_Recon_Param::xLEVEL_UPDATE_INTERVAL, static_cast<int>(g_xReconLevelUpdate.GetInterval()));
        if (pfnFiller)
            pfnFiller(rxReport);
    });
}

// The reverse of StartLevel: the report comes first, while the timer, the blueprints and s_bInGame
// still describe the level, and only then are they cleared.
void Tolva_Recon_Base::EndLevel(LevelFiller pfnFiller)
{
    ++s_uLevelEnds;
    ReconBase_Report(Tolva_Recon_Event::xLEVEL_END, TOLVA_RECON_CATEGORY_GAME_STATE, [pfnFiller](Tolva_Recon_Report& rxReport) {
        AddSystemMetrics(rxReport);
        AddLevelLoadTime(rxReport);
        rxReport.AddStaticString(Tolva_Recon_Param::xLEVEL_RESULT, Project_GetGameResult());
        rxReport.AddStaticString(Tolva_Recon_Param::xLEVEL_END_REASON, Project_GetGameEndReason());
        g_xReconGameTimer.Read(rxReport, Tolva_Recon_Param::xTIME_PLAYED_LEVEL);
        g_xReconSessionTimer.Read(rxReport, Tolva_Recon_Param::xTIME_PLAYED_SESSION);
        // The level's time is added before the total is read back, so the reported figure includes
        // it: 600 stored and 120 played give 720. Saving at once keeps the total should the
        // process end early.
        Tolva_Recon_UserSettings::Increment(kuLevelTimeKey, g_xReconGameTimer.CalculateDuration());
        Tolva_Recon_UserSettings::Save();
        uint64_t const* const pulTotal = Tolva_Recon_UserSettings::Get(kuLevelTimeKey);
        rxReport.AddInt(Tolva_Recon_Param::xTIME_PLAYED_LEVEL_CUMULATIVE, pulTotal ? *pulTotal : 0);
        AddNetworkLevelEndFields(rxReport);
        rxReport.AddBlueprintName(Tolva_Recon_Param::xLEVEL, s_pxLevelBlueprint);
        if (pfnFiller)
            pfnFiller(rxReport);
    });
    g_xReconGameTimer.Stop();
    s_bInGame = false;
    ClearLevelParams();
}

// The game's fields come from the Project_LoadProfile hook and not from the filler argument.
void Tolva_Recon_Base::LoadProfile(LevelFiller)
{
    ReconBase_Report(Tolva_Recon_Event::xLOAD_PROFILE, TOLVA_RECON_CATEGORY_META,
                     [](Tolva_Recon_Report& rxReport) {
                         Project_LoadProfile(rxReport);
                         Tolva_GraphicsOptions::RecordReconData(rxReport);
                     });
}

void Tolva_Recon_Base::StartNetlink()
{
    ++s_uNetlinkStarts;
    g_xReconNetlinkTimer.Start();
}

void Tolva_Recon_Base::EndNetlink()
{
    ReconBase_Report(Tolva_Recon_Event::xNETLINK_END, TOLVA_RECON_CATEGORY_CORE,
                     [](Tolva_Recon_Report& rxReport) { g_xReconNetlinkTimer.Read(rxReport, Tolva_Recon_Param::xNETLINK_DURATION); });
    g_xReconNetlinkTimer.Stop();
}

// Closes an open level without an end report; the game timer and the blueprints are left to
// Test_Reset.
void Tolva_Recon_Base::Test_ResetLevelReports()
{
    s_bInGame = false;
    s_uLevelStarts = s_uLevelUpdates = s_uLevelEnds = 0;
}

void Tolva_Recon_Base::Test_Reset()
{
    delete s_pxCommand;
    s_pxCommand = nullptr;
    // Written directly so that no callback runs. The next Update then sends a new configure
    // command.
    s_eState = STATE_NOT_STARTED;
    s_pfnStateCallback = nullptr;
    for (unsigned int u = 0; u < kuCategoryCount; ++u)
    {
        s_auPeriod[u] = 1;
        s_auCounter[u] = 0;
    }
    s_ulTimeOffset = 0;
    s_uIndex = 0;
    // These values repeat the initialisers in the class, such as 60 for the session interval, so a
    // changed default must be changed in both places. The stored user settings are not touched, so
    // the boot counter carries on.
    s_uSoftBufferLimit = 0;
    s_uDefaultLevelUpdateInterval = 0;
    s_uDefaultSessionUpdateInterval = 60;
    s_bAnonymityRequired = true;
    s_ulUserID = s_ulPlatformUserID = s_ulSessionID = 0;
    std::memset(s_acUserName, 0, sizeof s_acUserName);
    g_xReconFlushReportUpdate = Tolva_Recon_Utilities::UpdateTimer();
    g_xReconSessionUpdate = Tolva_Recon_Utilities::UpdateTimer();
    g_xReconLevelUpdate = Tolva_Recon_Utilities::UpdateTimer();
    g_xReconSessionTimer.Stop();
    g_xReconGameTimer.Stop();
    Tolva_Recon_Meta::s_bReportingEnabled = false;
    ClearLevelParams();
    Test_ResetLevelReports();
    s_uNetlinkStarts = 0;
    s_uLastMenuPage = 0;
    s_pxControllerIdentifier = nullptr;
    s_uMPRoundsPlayedPerLobby = s_uMPLevelsPlayedPerSession = s_uSPLevelsPlayedPerSession = 0;
}
