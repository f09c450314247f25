// The matchmaking's tuning values and their guards, the online tuning
// blueprint, the user-facing progress and the create-game prompt.
#include "Tolva/Independent/Network/Online/Tolva_Matchmaking_System.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_HostScore.h"

namespace
{
constexpr unsigned int kuMatchmakingTextPage = Tolva_GetHashID("Platform_Engine");
constexpr unsigned int kuMatchmakingSubText = 0x6688B0CDu;
constexpr unsigned int kuMatchmakingCreatePromptText = 0xF6C1641Eu;

// Both ends are included, so 0.0 and 1.0 pass. NaN fails both comparisons and is refused without a
// test of its own.
bool MatchmakingTuning_InUnit(float f) { return f >= 0.0f && f <= 1.0f; }

// The blueprint parameter names (32-bit name hashes).
namespace MatchmakingParam
{
constexpr unsigned int kuMinPlayers = 0x58ACBB20u;
constexpr unsigned int kuMaxPlayers = 0xC55503CEu;
constexpr unsigned int kuInitialThreshold = 0xD917C266u;
constexpr unsigned int kuThresholdIncrement = 0x5FEF27BBu;
constexpr unsigned int kuMinQuality = 0x43C44129u;
constexpr unsigned int kuStaleTime = 0x18213FC1u;
constexpr unsigned int kuBetweenSearches = 0xD9E3F52Eu;
constexpr unsigned int kuBetweenSearchesAlone = 0x5F88FEC9u;
constexpr unsigned int kuBetweenSearchesWithOthers = 0xA9E820B5u;
constexpr unsigned int kuBetweenPrompts = 0xA6C6A69Bu;
constexpr unsigned int kuMaxPlayersTime = 0x22DD5B10u;
constexpr unsigned int kuLerpTime = 0xEF8652D2u;
constexpr unsigned int kuDisallowEmptyTeams = 0x767FB644u;
constexpr unsigned int kuPingUnknown = 0x9FA16232u;
constexpr unsigned int kuPingFailed = 0x77388155u;
constexpr unsigned int kuPingError = 0x4E24E1F0u;
constexpr unsigned int kuPingBest = 0xCC821E43u;
constexpr unsigned int kuPingWorst = 0xC4EE1FFCu;
constexpr unsigned int kuMinSearchResults = 0x2011583Cu;
constexpr unsigned int kuHostScoreInitial = 0x2428F791u;
constexpr unsigned int kuHostScoreIncrement = 0x20041ACEu;
constexpr unsigned int kuShowCreateMessagebox = 0xE659835Du;
} // namespace MatchmakingParam

// A null value pointer means the blueprint lacks the parameter. The readers below ask this first,
// so an absent parameter leaves the current tuning value alone instead of overwriting it with the
// 0 or false fallback passed to the getter.
bool MatchmakingTuning_Has(Tolva_Blueprint const& rxBlueprint, unsigned int uHash)
{
    return rxBlueprint.GetParameterValueByHashID(uHash) != nullptr;
}
// TSetter is a template parameter so that both a plain static setter and a lambda that converts
// the value first can be passed. The setter's bool result is dropped: a value its guard refuses
// leaves the field as it was, with no report.
template <class TSetter>
void MatchmakingTuning_ReadFloat(Tolva_Blueprint const& rxBlueprint, unsigned int uHash, TSetter pfnSet)
{
    if (MatchmakingTuning_Has(rxBlueprint, uHash))
        pfnSet(rxBlueprint.GetParameterAsFloat(uHash, 0.0f));
}
template <class TSetter>
void MatchmakingTuning_ReadInt(Tolva_Blueprint const& rxBlueprint, unsigned int uHash, TSetter pfnSet)
{
    if (MatchmakingTuning_Has(rxBlueprint, uHash))
        pfnSet(rxBlueprint.GetParameterAsInt(uHash, 0));
}
template <class TSetter>
void MatchmakingTuning_ReadBool(Tolva_Blueprint const& rxBlueprint, unsigned int uHash, TSetter pfnSet)
{
    if (MatchmakingTuning_Has(rxBlueprint, uHash))
        pfnSet(rxBlueprint.GetParameterAsBool(uHash, false));
}

// The box holds no answer itself. Each button passes the choice to the matchmaking system, which
// records it as a flag for ExecutePromptingToCreate to act on.
class Tolva_Messagebox_Matchmaking_CreateGame : public Tolva_GUIMenu_MessageBox
{
public:
    Tolva_Messagebox_Matchmaking_CreateGame()
        : Tolva_GUIMenu_MessageBox(8, 2, kuMatchmakingCreatePromptText, Tolva_GetHashID("engine"), nullptr, 0)
    {
    }
    int OnClickOK() override
    {
        // The result is ignored on purpose of closing either way: if the state has already left
        // PROMPTINGTOCREATE, the call returns false, changes nothing, and the box still goes away.
        Tolva_Matchmaking_System::AcceptCreateGamePrompt();
        return RETURN_CLOSE;
    }
    int OnClickCancel() override
    {
        Tolva_Matchmaking_System::DeclineCreateGamePrompt();
        return RETURN_CLOSE;
    }
    int OnUpdate() override
    {
        // Closes the box without an answer once matchmaking has stopped or finished. In other
        // states it stays up until a button is clicked.
        TOLVA_MATCHMAKING_STATE const eState = Tolva_Matchmaking_System::GetState();
        return eState == TOLVA_MATCHMAKING_STATE_NONE || eState == TOLVA_MATCHMAKING_STATE_FINISHED ? RETURN_CLOSE
                                                                                                     : RETURN_STAY;
    }
};
} // namespace

// ---- setters -----------------------------------------------------------------------------

bool Tolva_Matchmaking_System::SetMinAndMaxPlayers(unsigned int uMin, unsigned int uMax)
{
    // The limits are checked and stored as a pair, so a refused call changes neither and min never
    // ends up above max. Equal values are allowed: 4 and 4 fixes the player count.
    if (uMin > uMax)
        return false;
    s_uMinPlayers = uMin;
    s_uMaxPlayers = uMax;
    return true;
}

bool Tolva_Matchmaking_System::SetInitialMatchQualityThreshold(float f)
{
    // Checked against the increment currently stored, so the result depends on what was set
    // before. With an increment of 0.15, a threshold of 0.5 passes and 0.1 is refused. Writing the
    // test as a negated comparison also refuses NaN.
    if (!(f > s_fMatchQualityThresholdIncrement))
        return false;
    s_fInitialMatchQualityThreshold = f;
    return true;
}

bool Tolva_Matchmaking_System::SetMatchQualityThresholdIncrement(float f)
{
    // The counterpart of the check above, made against the initial threshold currently stored.
    // After the initial threshold drops from 0.9 to 0.5, an increment of 0.6 is refused, though it
    // would have passed before.
    if (!(f <= s_fInitialMatchQualityThreshold))
        return false;
    s_fMatchQualityThresholdIncrement = f;
    return true;
}

// Generates one setter per tuning value. RULE is an expression over the parameter v; the field is
// written only if it holds, and the bool tells the caller which happened. Because the rule is
// stated positively and then negated, NaN fails every float rule that compares v. A rule of plain
// true accepts any value.
#define TOLVA_MATCHMAKING_GUARDED_SETTER(NAME, TYPE, FIELD, RULE) \
    bool Tolva_Matchmaking_System::NAME(TYPE v)                    \
    {                                                              \
        if (!(RULE))                                               \
            return false;                                          \
        FIELD = v;                                                 \
        return true;                                               \
    }
// The search intervals share a floor of 15, so 14.9 returns false and the old interval stays. The
// rules here look only at v and constants, never at another tuning field, so these setters can be
// called in any order, unlike the two threshold setters above.
TOLVA_MATCHMAKING_GUARDED_SETTER(SetMinAllowedMatchQuality, float, s_fMinMQ, MatchmakingTuning_InUnit(v))
TOLVA_MATCHMAKING_GUARDED_SETTER(SetMQForWorstSkillMatch, float, s_fMQForWorstSkillMatch, MatchmakingTuning_InUnit(v))
TOLVA_MATCHMAKING_GUARDED_SETTER(SetMinSearchResults, unsigned int, s_uMinSearchResults, v <= kuMaxResults)
TOLVA_MATCHMAKING_GUARDED_SETTER(SetSearchResultsStaleTime, unsigned int, s_uSearchResultsStaleTime, true)
TOLVA_MATCHMAKING_GUARDED_SETTER(SetTimeBetweenSearches, float, s_fTimeBetweenSearches, v >= 15.0f)
TOLVA_MATCHMAKING_GUARDED_SETTER(SetTimeBetweenSearchesWhenHostingAlone, float, s_fTimeBetweenSearchesWhenHostingAlone,
                                 v >= 15.0f)
TOLVA_MATCHMAKING_GUARDED_SETTER(SetTimeBetweenSearchesWhenHostingWithOthers, float,
                                 s_fTimeBetweenSearchesWhenHostingWithOthers, v >= 15.0f)
TOLVA_MATCHMAKING_GUARDED_SETTER(SetTimeBetweenHostingPrompts, float, s_fTimeBetweenHostingPrompts, v > 0.0f)
TOLVA_MATCHMAKING_GUARDED_SETTER(SetMaxPlayersWaitTime, float, s_fMaxPlayersTime, true)
TOLVA_MATCHMAKING_GUARDED_SETTER(SetLerpToMinPlayersTime, float, s_fLerpToMinPlayersTime, v > 0.0f)
TOLVA_MATCHMAKING_GUARDED_SETTER(SetPlayerJoinedPauseTime, float, s_fPlayerJoinedPauseTime, v > 0.0f)
TOLVA_MATCHMAKING_GUARDED_SETTER(SetDisallowEmptyTeams, bool, s_bDisallowEmptyTeams, true)
TOLVA_MATCHMAKING_GUARDED_SETTER(SetPingScaleUnknown, float, s_fPingScaleUnknown, MatchmakingTuning_InUnit(v))
TOLVA_MATCHMAKING_GUARDED_SETTER(SetPingScaleFailed, float, s_fPingScaleFailed, MatchmakingTuning_InUnit(v))
TOLVA_MATCHMAKING_GUARDED_SETTER(SetPingScaleError, float, s_fPingScaleError, MatchmakingTuning_InUnit(v))
TOLVA_MATCHMAKING_GUARDED_SETTER(SetHostScoreInitialThreshold, int, s_iHostScoreInitialThreshold, v >= 0 && v <= 126)
TOLVA_MATCHMAKING_GUARDED_SETTER(SetHostScoreThresholdIncrement, int, s_iHostScoreThresholdIncrement, v >= 1)
TOLVA_MATCHMAKING_GUARDED_SETTER(SetShowCreateMessagebox, bool, s_bShowCreateMessagebox, true)
#undef TOLVA_MATCHMAKING_GUARDED_SETTER

bool Tolva_Matchmaking_System::SetSkillThreshold(unsigned int uIndex, unsigned int uValue)
{
    // Only slot 0 can be set; any other index is refused before the array is touched. The value
    // itself is not limited.
    if (uIndex != 0)
        return false;
    s_auSkillThresholds[0] = uValue;
    return true;
}

bool Tolva_Matchmaking_System::SetPingCutoffs(float fBest, float fWorst)
{
    // The best cutoff must lie strictly below the worst, so the span between them is never zero or
    // negative. 50 and 250 pass, 100 and 100 do not. Neither value is stored unless both fit.
    if (!(fBest >= 0.0f && fBest < fWorst))
        return false;
    s_fPingCutoffBest = fBest;
    s_fPingCutoffWorst = fWorst;
    return true;
}

// Writes the fields directly rather than through the setters, so the reset cannot be refused
// because of values left from earlier tuning. The guards are therefore not run here, and anyone
// changing a default must keep linked values consistent by hand, such as 0.9 above 0.15 and 4 not
// above 8.
void Tolva_Matchmaking_System::ResetTuning()
{
    s_uMinPlayers = 4;
    s_uMaxPlayers = 8;
    s_fInitialMatchQualityThreshold = 0.9f;
    s_fMatchQualityThresholdIncrement = 0.15f;
    s_fMinMQ = 0.0f;
    s_fMQForWorstSkillMatch = 0.4f;
    s_auSkillThresholds[0] = 9999;
    s_uMinSearchResults = 20;
    // In milliseconds, so 10 seconds. The blueprint gives this value in whole seconds and
    // ReadConfigFirstHalf converts it.
    s_uSearchResultsStaleTime = 10000;
    s_fTimeBetweenSearches = 30.0f;
    s_fTimeBetweenSearchesWhenHostingAlone = 60.0f;
    s_fTimeBetweenSearchesWhenHostingWithOthers = 300.0f;
    s_fTimeBetweenHostingPrompts = 30.0f;
    s_fMaxPlayersTime = 60.0f;
    s_fLerpToMinPlayersTime = 30.0f;
    s_fPlayerJoinedPauseTime = 5.0f;
    s_bDisallowEmptyTeams = false;
    s_fPingScaleUnknown = s_fPingScaleFailed = 0.8f;
    s_fPingScaleError = 0.0f;
    s_fPingCutoffBest = 50.0f;
    s_fPingCutoffWorst = 250.0f;
    s_iHostScoreInitialThreshold = 8;
    s_iHostScoreThresholdIncrement = 3;
    // With the box off, EnterPromptingToCreate takes the project's permission to create a game as
    // the player's acceptance.
    s_bShowCreateMessagebox = false;
}

// ---- the tuning blueprint ----------------------------------------------------------------

void Tolva_Matchmaking_System::ApplyOnlineConfigSettings()
{
    // Without the blueprint type or the blueprint itself the current tuning stays in force.
    // Nothing is reset here: the blueprint is laid over whatever values are set, so a parameter it
    // leaves out keeps its earlier value.
    if (!Tolva_Blueprint_System::TypeExists(kuTuningBlueprintType))
        return;
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuTuningBlueprintType, kuTuningBlueprint);
    if (!pxBlueprint)
        return;
    // The order of the two halves is free, since no guard used in the second reads a field written
    // by the first. The worst skill match quality, the skill threshold and the pause after a
    // player joins are read by neither half and keep the value set in code.
    ReadConfigFirstHalf(*pxBlueprint);
    ReadConfigSecondHalf(*pxBlueprint);
}

void Tolva_Matchmaking_System::ReadConfigFirstHalf(Tolva_Blueprint const& rxBlueprint)
{
    using namespace MatchmakingParam;
    // Both limits must be present, as they are only accepted as a pair. A blueprint with just one
    // of them changes neither.
    if (MatchmakingTuning_Has(rxBlueprint, kuMinPlayers) && MatchmakingTuning_Has(rxBlueprint, kuMaxPlayers))
    {
        int const iMin = rxBlueprint.GetParameterAsInt(kuMinPlayers, 0);
        int const iMax = rxBlueprint.GetParameterAsInt(kuMaxPlayers, 0);
        // Negative numbers have to be stopped before the cast. A maximum of -1 would become
        // 4294967295 and pass the check that min is not above max.
        if (iMin >= 0 && iMax >= 0)
            SetMinAndMaxPlayers(static_cast<unsigned int>(iMin), static_cast<unsigned int>(iMax));
    }
    // The order of these two reads matters, because each setter checks against the other's stored
    // value. The new initial threshold is tested against the old increment, then the new increment
    // against whichever initial threshold is now stored.
    MatchmakingTuning_ReadFloat(rxBlueprint, kuInitialThreshold, &SetInitialMatchQualityThreshold);
    MatchmakingTuning_ReadFloat(rxBlueprint, kuThresholdIncrement, &SetMatchQualityThresholdIncrement);
    MatchmakingTuning_ReadFloat(rxBlueprint, kuMinQuality, &SetMinAllowedMatchQuality);
    // Converts seconds to the milliseconds the field holds: 10 becomes 10000.
    MatchmakingTuning_ReadInt(rxBlueprint, kuStaleTime,
                              [](int iSeconds) { SetSearchResultsStaleTime(static_cast<unsigned int>(iSeconds) * 1000u); });
    MatchmakingTuning_ReadFloat(rxBlueprint, kuBetweenSearches, &SetTimeBetweenSearches);
    MatchmakingTuning_ReadFloat(rxBlueprint, kuBetweenSearchesAlone, &SetTimeBetweenSearchesWhenHostingAlone);
    MatchmakingTuning_ReadFloat(rxBlueprint, kuBetweenSearchesWithOthers, &SetTimeBetweenSearchesWhenHostingWithOthers);
    MatchmakingTuning_ReadFloat(rxBlueprint, kuBetweenPrompts, &SetTimeBetweenHostingPrompts);
    MatchmakingTuning_ReadFloat(rxBlueprint, kuMaxPlayersTime, &SetMaxPlayersWaitTime);
    MatchmakingTuning_ReadFloat(rxBlueprint, kuLerpTime, &SetLerpToMinPlayersTime);
}

void Tolva_Matchmaking_System::ReadConfigSecondHalf(Tolva_Blueprint const& rxBlueprint)
{
    using namespace MatchmakingParam;
    MatchmakingTuning_ReadBool(rxBlueprint, kuDisallowEmptyTeams, &SetDisallowEmptyTeams);
    MatchmakingTuning_ReadFloat(rxBlueprint, kuPingUnknown, &SetPingScaleUnknown);
    MatchmakingTuning_ReadFloat(rxBlueprint, kuPingFailed, &SetPingScaleFailed);
    MatchmakingTuning_ReadFloat(rxBlueprint, kuPingError, &SetPingScaleError);
    // As with the player limits, the cutoffs are taken only when both are present, since
    // SetPingCutoffs judges them against each other.
    if (MatchmakingTuning_Has(rxBlueprint, kuPingBest) && MatchmakingTuning_Has(rxBlueprint, kuPingWorst))
        SetPingCutoffs(rxBlueprint.GetParameterAsFloat(kuPingBest, 0.0f), rxBlueprint.GetParameterAsFloat(kuPingWorst, 0.0f));
    // A negative count is dropped before the cast to unsigned; the setter then applies the upper
    // limit kuMaxResults.
    MatchmakingTuning_ReadInt(rxBlueprint, kuMinSearchResults, [](int i) {
        if (i >= 0)
            SetMinSearchResults(static_cast<unsigned int>(i));
    });
    MatchmakingTuning_ReadInt(rxBlueprint, kuHostScoreInitial, &SetHostScoreInitialThreshold);
    MatchmakingTuning_ReadInt(rxBlueprint, kuHostScoreIncrement, &SetHostScoreThresholdIncrement);
    MatchmakingTuning_ReadBool(rxBlueprint, kuShowCreateMessagebox, &SetShowCreateMessagebox);
}

// ---- progress ----------------------------------------------------------------------------

unsigned int Tolva_Matchmaking_System::GetProgressTextID(int iState)
{
    switch (iState)
    {
    case TOLVA_MATCHMAKING_STATE_NONE:
    case TOLVA_MATCHMAKING_STATE_WAITINGTOSEARCH:
    case TOLVA_MATCHMAKING_STATE_WAITING: return 0xBE117619u;
    case TOLVA_MATCHMAKING_STATE_SEARCHING: return 0xADC4A61Cu;
    case TOLVA_MATCHMAKING_STATE_CONNECTING: return 0xDAB1578Bu;
    case TOLVA_MATCHMAKING_STATE_HOSTING:
    case TOLVA_MATCHMAKING_STATE_CHOOSING:
    case TOLVA_MATCHMAKING_STATE_PROMPTINGTOCREATE:
    case TOLVA_MATCHMAKING_STATE_CREATING:
    case TOLVA_MATCHMAKING_STATE_FINISHED: return 0xCFC69EF8u;
    case TOLVA_MATCHMAKING_STATE_CANCELLED: return 0;
    case TOLVA_MATCHMAKING_STATE_ERROR: return 0xBC866248u;
    // A value beyond ERROR gets a text of its own, while a negative or otherwise unlisted one gets
    // none.
    default: return iState > TOLVA_MATCHMAKING_STATE_ERROR ? 0x81ED969Du : 0;
    }
}

float Tolva_Matchmaking_System::GetProgressTargetPercent(int iState)
{
    // Tested before the range below, so these two states give 60 wherever they stand in the enum.
    if (iState == TOLVA_MATCHMAKING_STATE_SEARCHING || iState == TOLVA_MATCHMAKING_STATE_HOSTING)
        return 60.0f;
    // Relies on the order of the enum: a state added between CONNECTING and ERROR counts as 100
    // unless it is handled above. Anything outside that range gives 0.
    return iState >= TOLVA_MATCHMAKING_STATE_CONNECTING && iState <= TOLVA_MATCHMAKING_STATE_ERROR ? 100.0f : 0.0f;
}

// Eases the shown value towards the state's target by a share of the remaining gap, so it slows as
// it gets near. From 0 with a target of 60 and a frame time of 0.1, the first step adds 60 * 0.1 *
// 0.3 = 1.8 and the next 58.2 * 0.03 = 1.746. A lower target is taken at once, without easing.
float Tolva_Matchmaking_System::StepProgressPercent(float fFrameTime)
{
    float const fTarget = GetProgressTargetPercent(s_eMatchmakingState);
    if (s_fShownProgressPercent > fTarget)
        s_fShownProgressPercent = fTarget;
    else
        s_fShownProgressPercent += (fTarget - s_fShownProgressPercent) * fFrameTime * 0.3f;
    return s_fShownProgressPercent;
}

// Not a plain getter: each call advances the shown percentage by one frame's step. Calling it
// twice in a frame makes the progress run twice as fast.
float Tolva_Matchmaking_System::API_GetUserFacingProgressPercent()
{
    return StepProgressPercent(s_fFrameTime);
}

wchar_t const* Tolva_Matchmaking_System::API_GetUserFacingProgressText()
{
    unsigned int const uText = GetProgressTextID(s_eMatchmakingState);
    return uText ? Tolva_HashedLocalisedText::GetString(kuMatchmakingTextPage, uText) : L"";
}

// The same line for every state, unlike the main progress text.
wchar_t const* Tolva_Matchmaking_System::API_GetUserFacingProgressSubText()
{
    return Tolva_HashedLocalisedText::GetString(kuMatchmakingTextPage, kuMatchmakingSubText);
}

// ---- the create prompt -------------------------------------------------------------------

bool Tolva_Matchmaking_System::API_ShouldPromptToCreate()
{
    // True only while an answer is still open. Once either flag is set it turns false, even before
    // the state itself changes.
    return s_eMatchmakingState == TOLVA_MATCHMAKING_STATE_PROMPTINGTOCREATE && !s_bPromptToCreateAccepted &&
           !s_bPromptToCreateDeclined;
}

bool Tolva_Matchmaking_System::AcceptCreateGamePrompt()
{
    // An answer counts only while the question is being asked, so a late click cannot leave a flag
    // behind. The call only records the choice; ExecutePromptingToCreate makes the state change,
    // after checking the host score.
    if (s_eMatchmakingState != TOLVA_MATCHMAKING_STATE_PROMPTINGTOCREATE)
        return false;
    s_bPromptToCreateAccepted = true;
    return true;
}

bool Tolva_Matchmaking_System::DeclineCreateGamePrompt()
{
    if (s_eMatchmakingState != TOLVA_MATCHMAKING_STATE_PROMPTINGTOCREATE)
        return false;
    s_bPromptToCreateDeclined = true;
    return true;
}

void Tolva_Matchmaking_System::EnterPromptingToCreate()
{
    bool const bCanCreate = Project_CanCreateGame();
    // If the project does not allow creating a game, the prompt starts out declined, so
    // ExecutePromptingToCreate leads back to waiting without asking the player.
    s_bPromptToCreateDeclined = !bCanCreate;
    s_fConsiderHostingTimer = 0.0f;
    bool bOpenBox = false;
    if (s_bShowCreateMessagebox)
    {
        // Clears an acceptance left from an earlier prompt, which would otherwise answer this one
        // before the player does.
        s_bPromptToCreateAccepted = false;
        bOpenBox = bCanCreate;
    }
    else
    {
        // No question is needed in this mode: a yes from the project counts as acceptance, no box
        // opens, and hosting can follow on the next execute.
        s_bPromptToCreateAccepted = Project_CanCreateGame();
        bOpenBox = bCanCreate && !s_bPromptToCreateAccepted;
    }
    if (bOpenBox)
        (new Tolva_Messagebox_Matchmaking_CreateGame)->Open(true);
}

void Tolva_Matchmaking_System::ExecutePromptingToCreate()
{
    // Without a calculator the last stored score is used as it is.
    if (s_pxHostCalculator)
    {
        s_pxHostCalculator->Update();
        s_iHostScore = s_pxHostCalculator->GetScore();
    }
    // The score is judged before the player's answer, so accepting does not override a score that
    // is too low. With a threshold of 8, a score of 7 goes back to waiting and is counted, while 8
    // goes on to the answer. s_bForceHost skips this check. If neither answer is in yet, the state
    // stays as it is and the test is repeated on the next call. Acceptance is looked at first, so
    // it wins if both flags are set.
    if (s_iHostScore < s_iHostScoreThreshold && !s_bForceHost)
    {
        ++s_uCreateInhibitedHostScoreTooLow;
        ChangeState(TOLVA_MATCHMAKING_STATE_WAITINGTOSEARCH);
    }
    else if (s_bPromptToCreateAccepted)
        ChangeState(TOLVA_MATCHMAKING_STATE_HOSTING);
    else if (s_bPromptToCreateDeclined)
        ChangeState(TOLVA_MATCHMAKING_STATE_WAITINGTOSEARCH);
}
