/*
 * Picks the front end's cutscene from the menu page being left and the one being opened, and
 * steers the player's look offset while it plays. OnMenuPageOpen finds a name in the blueprints
 * and passes it to ActivateCutscene, which ends the running scene, records the current and target
 * names and starts the controller. Update follows an ended transition with its target and feeds
 * look input to HandleLookInput. All of this works on shared static state, and
 * InitialiseFromBlueprints has to register the control map before look input can be read from it.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Cutscenes.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Playback.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Cutscenes_Neighbours.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Input/Tolva_PriorityControlManager.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Restrictions.h"

#include <algorithm>
#include <cstring>

using Cutscenes = Tolva_GUIMenu_Cutscenes;

namespace
{
// The scene a transition name leads to: the text after the first '-', up to
// the next '-' or the end. False (nothing) for a name without '-' or whose
// first '-' ends it.
bool FindTargetPart(char const* szName, char const*& rszPart, unsigned int& ruLength)
{
    // "Main-Options-Fast" gives "Options" with length 7, while "Main" and "Main-" give nothing.
    // "Main--Fast" gets past the first test but finds an empty part, so the length test answers
    // false. The part points into szName and is not terminated, so callers must use the length.
    char const* const szDash = szName ? std::strchr(szName, '-') : nullptr;
    if (!szDash || szDash[1] == '\0')
        return false;
    rszPart = szDash + 1;
    char const* const szEnd = std::strchr(rszPart, '-');
    ruLength = szEnd ? static_cast<unsigned int>(szEnd - rszPart) : static_cast<unsigned int>(std::strlen(rszPart));
    return ruLength != 0;
}

bool HasTargetPart(char const* szName)
{
    char const* szPart = nullptr;
    unsigned int uLength = 0;
    return FindTargetPart(szName, szPart, uLength);
}

bool SameName(char const* szA, char const* szB) { return Tolva_StringUtil::Compare(szA, szB, true) == 0; }

// The name's target part equals szOther (the whole of it), ignoring case.
bool TargetPartEquals(char const* szName, char const* szOther)
{
    char const* szPart = nullptr;
    unsigned int uLength = 0;
    if (!FindTargetPart(szName, szPart, uLength) || !szOther)
        return false;
    // The part runs on into the rest of the name, so the lengths must agree before the bounded
    // compare: against "Options-Fast", "Options" matches with 7 characters and "Opt" fails with 3.
    return std::strlen(szOther) == uLength && Tolva_StringUtil::Compare(szPart, szOther, true, uLength) == 0;
}

Tolva_Cutscene* FindCutscene(Tolva_String const& rxName)
{
    return Tolva_Cutscene_System::s_xHandler.GetCutsceneByHash(Tolva_GetHashID(rxName.GetData()));
}

// The blueprint's own destination text for the page; null when it has none.
char const* DestinationText(Tolva_Blueprint const& rxBlueprint, unsigned int uPageID)
{
    // The ID of the page being opened serves as the parameter's hash, so a page blueprint holds
    // one text entry per destination. An entry of another type counts as no destination.
    Tolva_Parameter const* const pxEntry = rxBlueprint.GetParameterByHashID(uPageID, false);
    if (!pxEntry || pxEntry->m_xValue.GetValueType() != Tolva_Value::VALUE_TYPE_STRING)
        return nullptr;
    Tolva_String const* const pxText = pxEntry->m_xValue.GetString();
    return pxText ? pxText->GetData() : nullptr;
}

void ReadDuration(Tolva_Blueprint const& rxSettings, unsigned int uParameter, float& rfValue, bool bLowerBound)
{
    // The present value is passed as the default, so a missing parameter leaves the tuning
    // unchanged. The lower bound is asked for on the two durations that HandleLookInput divides
    // by.
    rfValue = rxSettings.GetParameterAsFloat(uParameter, rfValue);
    if (bLowerBound)
        rfValue = std::max(rfValue, Cutscenes::kfMinDuration);
}
} // namespace

float Tolva_UnitIntervalSCurve::EvaluateInput(float fX) const
{
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    float const fClamped = std::clamp(fX, 0.0f, std::max(m_fLength, 0.0f));
    // Two parabolas joined at half the length. With length 1, A 2, B 4 and C -1, an input of 0.25
    // gives 0.125, 0.5 gives 0.5 from either piece, and 0.75 gives 0.875.
    float const fResult = fClamped < m_fLength * 0.5f ? m_fA * fClamped * fClamped
                                                       : m_fC + m_fB * fClamped - m_fA * fClamped * fClamped;
    return std::clamp(fResult, 0.0f, 1.0f);
}

void Tolva_GUIMenu_Cutscenes::AddConsoleCommandsAndVars()
{
    {
        Tolva_CommandConsole_Restrictions xRestrictions(uTOLVA_CONSOLE_RESTRICT_CLASS4);
        Tolva_CommandConsole::AddCmd(L"GUIMenu.Cutscenes.ActivateCutscene", &ConsoleCmd_ActivateCutscene);
        Tolva_CommandConsole::AddVar(L"GUIMenu.Cutscenes.IsTransitionCutscene", &s_bIsTransitionCutscene);
    }
    Tolva_CommandConsole_Restrictions xRestrictions(uTOLVA_CONSOLE_DEFAULT_RESTRICTIONS);
    Tolva_CommandConsole::AddVar(L"GUIMenu.Cutscenes.ShowDebugOutput", &s_bShowDebugOutput);
}

bool Tolva_GUIMenu_Cutscenes::ConsoleCmd_ActivateCutscene(char const* szText, bool bNoArgument, bool bHelp)
{
    if (bNoArgument || bHelp)
        return false;
    // The result is dropped, so the console command answers true even when the activation is
    // refused.
    ActivateCutscene(szText);
    return true;
}

void Tolva_GUIMenu_Cutscenes::InitialiseFromBlueprints()
{
    // Repeated calls do nothing until Shutdown clears the flag, so the control map is not added a
    // second time.
    if (s_bInitialised)
        return;
    s_bInitialised = true;
    if (Tolva_BlueprintType const* const pxType = Tolva_Blueprint_System::GetType(kuBlueprintType))
        if (Tolva_Blueprint const* const pxSettings = pxType->FindBlueprint(kuSettingsBlueprint))
        {
            ReadDuration(*pxSettings, kuInputPauseParameter, s_xTuning.fInputPause, false);
            ReadDuration(*pxSettings, kuAutoCenterDurationParameter, s_xTuning.fAutoCenterDuration, true);
            ReadDuration(*pxSettings, kuAutoCenterLaunchDelayParameter, s_xTuning.fAutoCenterLaunchDelay, false);
            ReadDuration(*pxSettings, kuLerpDurationParameter, s_xTuning.fLerpDuration, true);
        }
    s_xLerpSCurve.Set(1.0f, 2.0f, 4.0f, -1.0f);
    if (s_xControlMap.GetNumActions() == 0)
        s_xControlMap.CreateMappings(eLOOK_NUM_ACTIONS);
    Platform_InitInputMappings();
    Tolva_PriorityControlManager::AddControlMap(kuControlMapPriority, false, &s_xControlMap);
}

void Tolva_GUIMenu_Cutscenes::Shutdown()
{
    if (!s_bInitialised)
        return;
    s_bInitialised = false;
    // The map leaves the manager before its mappings are deleted, so the manager does not hold a
    // map that has lost them.
    Tolva_PriorityControlManager::RemoveControlMap(&s_xControlMap);
    s_xControlMap.DeleteMappings();
    s_xCurrentCutscene = "";
    s_xTargetCutscene = "";
    s_bIsTransitionCutscene = false;
    s_bForcePlay = false;
    s_bIsAutoCentering = false;
    s_fAutoCenterCountdown = 0.0f;
    s_fAutoCenterDuration = 0.0f;
    s_fAutoCenterRunTimer = 0.0f;
    s_xLerpStartPoint = Tolva_Euler_3(0.0f, 0.0f, 0.0f);
    // Look input waits the full pause again after a restart. The tuning itself is kept here;
    // Test_Reset restores it.
    s_fControlInputTimer = s_xTuning.fInputPause;
    s_fLerpRunTimer = 0.0f;
}

unsigned int Tolva_GUIMenu_Cutscenes::GetCutsceneController(char const* szName)
{
    return Tolva_GUIMenu_Cutscenes_Neighbours::Get().FindCutsceneController(szName);
}

bool Tolva_GUIMenu_Cutscenes::ActivateCutscene(char const* szName)
{
    bool const bForce = s_bForcePlay;
    // The force request lasts for one call and is used up even when that call is refused below.
    s_bForcePlay = false;
    if (!Project_IsInFrontEnd())
        return false;
    char const* const szCurrent = s_xCurrentCutscene.GetData();
    // Force does not override this: the current scene is not restarted by its own name.
    if (SameName(szName, szCurrent))
        return false;
    // The scene a transition leads to is already the current one.
    if (!bForce && TargetPartEquals(szName, szCurrent))
        return false;
    bool const bHasTarget = HasTargetPart(szName);
    if (Tolva_Cutscene* const pxRunning = FindCutscene(s_xCurrentCutscene))
    {
        if (s_bIsTransitionCutscene)
        {
            // While "A-B" plays, asking for "B" is refused, forced or not, because Update
            // activates it when the transition ends. By then IsRunning is false and the same
            // request passes.
            if (Tolva_Cutscene_Playback::Get().IsRunning(*pxRunning) && SameName(szName, s_xTargetCutscene.GetData()))
                return false;
            // A transition cannot interrupt a transition.
            if (!bForce && bHasTarget)
                return false;
        }
        // The old scene is brought to its end while s_xCurrentCutscene still names it.
        Tolva_GUIMenu_Cutscenes_Neighbours::Get().SkipToEndOfCutscene(*pxRunning);
    }
    s_xCurrentCutscene = szName ? szName : "";
    unsigned int const uController = GetCutsceneController(s_xCurrentCutscene.GetData());
    char const* szPart = nullptr;
    unsigned int uLength = 0;
    if (FindTargetPart(s_xCurrentCutscene.GetData(), szPart, uLength))
    {
        // szPart points into s_xCurrentCutscene, not into the target or the caller's text, so
        // clearing the target leaves it valid.
        s_xTargetCutscene = "";
        s_xTargetCutscene.Append(szPart, uLength);
        if (uController != TOLVA_GUID_NONE)
            s_bIsTransitionCutscene = true;
    }
    else
    {
        s_xTargetCutscene = "";
        s_bIsTransitionCutscene = false;
    }
    // Every accepted activation restarts the blend in HandleLookInput from its full duration.
    s_fLerpRunTimer = s_xTuning.fLerpDuration;
    // Started last, when the names, the transition flag and the blend timer already describe the
    // new scene.
    if (uController != TOLVA_GUID_NONE)
        Tolva_GUIMenu_Cutscenes_Neighbours::Get().ActivateController(uController);
    return true;
}

void Tolva_GUIMenu_Cutscenes::OnMenuPageOpen(Tolva_GUIMenu_Menu_Page const* pxPage)
{
    if (!pxPage || !Project_IsInFrontEnd())
        return;
    unsigned int const uNew = pxPage->GetPageID();
    unsigned int const uMessageBoxPage = Tolva_GUIMenu_MessageBox_System::GetMessageBoxPageHash();
    // Returning before s_uLastMenu is written keeps it on the page beneath the message box, which
    // the lookup below relies on.
    if (uNew == uMessageBoxPage)
        return;
    unsigned int uPrevious = 0;
    // The focused page is taken as the one being left, so this must run before focus moves to
    // pxPage.
    Tolva_GUIMenu_Menu_Page const* pxPrevious = Tolva_GUIMenu_System::GetFocusedMenu();
    // Behind a message box the page before it counts.
    if (pxPrevious && pxPrevious->GetPageID() == uMessageBoxPage && s_uLastMenu != 0)
        pxPrevious = Tolva_GUIMenu_System::GetMenuPageByID(s_uLastMenu);
    Tolva_Blueprint const* pxPageBlueprint = nullptr;
    if (pxPrevious)
    {
        uPrevious = pxPrevious->GetPageID();
        pxPageBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuBlueprintType, uPrevious);
    }
    s_uLastMenu = uNew;
    if (pxPageBlueprint)
    {
        // Children of the left page's blueprint go first, as they depend on how that page was
        // reached. If a child names history page H and H is in the back chain, its text is used;
        // otherwise the page's own text applies. The first matching child wins.
        for (Tolva_Blueprint_ConstIterator xIt(kuBlueprintType); Tolva_Blueprint const* pxChild = xIt.GetBlueprint(); xIt.Next())
        {
            if (pxChild == pxPageBlueprint || !pxChild->IsChildOf(kuBlueprintType, uPrevious, true))
                continue;
            unsigned int const uHistoryPage = pxChild->GetParameterAsHash(kuHistoryPageParameter, 0);
            char const* const szText = DestinationText(*pxChild, uNew);
            if (szText && uHistoryPage && pxPrevious->IsPageInBackChain(uHistoryPage))
            {
                // The search ends here even if the activation is refused, so neither the page's
                // own text nor the project callback is tried.
                ActivateCutscene(szText);
                return;
            }
        }
        if (char const* const szText = DestinationText(*pxPageBlueprint, uNew))
        {
            ActivateCutscene(szText);
            return;
        }
    }
    // Reached when no blueprint gives a destination. uPrevious is 0 when there was no page to
    // leave.
    if (s_pxProjectUnknownSequenceCallback && !s_pxProjectUnknownSequenceCallback->IsNull())
        s_pxProjectUnknownSequenceCallback->Execute(uPrevious, uNew);
}

void Tolva_GUIMenu_Cutscenes::SetControlMapIndexToUse(unsigned int uIndex)
{
    s_xControlMap.SetControllerIndex(uIndex);
    // Update comes through here each frame, so activation is requested just while the map is
    // inactive.
    if (!s_xControlMap.IsActive())
        Tolva_PriorityControlManager::RequestActivation(&s_xControlMap);
}

void Tolva_GUIMenu_Cutscenes::Update()
{
    if (!Project_IsInFrontEnd())
        return;
    SetControlMapIndexToUse(Tolva_GUIMenu_System::GetControlMapIndexInUse());
    if (Tolva_Cutscene* const pxRunning = FindCutscene(s_xCurrentCutscene))
    {
        if (s_bIsTransitionCutscene)
        {
            // Menu controls are held off on each frame of a transition, including the one on which
            // it hands over to its target.
            Tolva_GUIMenu_System::SkipMenuControlsThisFrame();
            if (!Tolva_Cutscene_Playback::Get().IsRunning(*pxRunning))
            {
                // The name is copied: the activation replaces the target.
                Tolva_String const xTarget = s_xTargetCutscene;
                ActivateCutscene(xTarget.GetData());
            }
        }
        HandleLookInput(Tolva_Timers::GetGameTime(), s_xControlMap.GetValue(eLOOK_HORIZONTAL),
                        s_xControlMap.GetValue(eLOOK_VERTICAL));
        return;
    }
    // The current name has no cutscene behind it, so there is no end to wait for and a target is
    // activated at once. For "A-B" that makes "B" current and empties the target, so the next
    // frame does not repeat it.
    s_bIsTransitionCutscene = false;
    if (!s_xTargetCutscene.IsEmpty())
    {
        Tolva_String const xTarget = s_xTargetCutscene;
        ActivateCutscene(xTarget.GetData());
    }
}

void Tolva_GUIMenu_Cutscenes::HandleLookInput(float fDeltaTime, float fHorizontal, float fVertical)
{
    // The call that brings the timer to zero still returns: with 0.25 left and steps of 0.1, three
    // calls are swallowed and the fourth handles input.
    if (s_fControlInputTimer > 0.0f)
    {
        s_fControlInputTimer = std::max(s_fControlInputTimer - fDeltaTime, 0.0f);
        return;
    }
    Tolva_Euler_3& rxOffset = Tolva_GUIMenu_Cutscenes_Neighbours::Get().PlayerControlEuler();
    float const fPitchStep = (Project_IsLookInverted() ? fVertical : -fVertical) * fDeltaTime;
    float const fHeadingStep = -fHorizontal * fDeltaTime;
    rxOffset.x += fPitchStep;
    rxOffset.y += fHeadingStep;

    // Any movement cancels centring and restarts the launch delay in full.
    if (fPitchStep != 0.0f || fHeadingStep != 0.0f)
    {
        s_bIsAutoCentering = false;
        s_fAutoCenterCountdown = s_xTuning.fAutoCenterLaunchDelay;
    }
    else
    {
        // Zero still counts down, so a delay of 0 starts centring on the first idle frame. Once
        // started, the countdown is parked at -1 and no longer lowered.
        if (s_fAutoCenterCountdown >= 0.0f)
            s_fAutoCenterCountdown -= fDeltaTime;
        if (s_fAutoCenterCountdown < 0.0f)
        {
            if (!s_bIsAutoCentering)
            {
                s_xLerpStartPoint = rxOffset;
                s_fAutoCenterDuration = s_fAutoCenterRunTimer = s_xTuning.fAutoCenterDuration;
                s_bIsAutoCentering = true;
                s_fAutoCenterCountdown = -1.0f;
            }
            // With a duration of 2 and 1.5 left, this is 0.25. The timer is lowered after use, so
            // the first frame gives 0 and keeps the start point.
            float const fT = (s_fAutoCenterDuration - s_fAutoCenterRunTimer) / s_fAutoCenterDuration;
            if (fT <= 0.0f)
                rxOffset = s_xLerpStartPoint;
            else if (fT >= 1.0f)
            {
                rxOffset = Tolva_Euler_3(0.0f, 0.0f, 0.0f);
                s_bIsAutoCentering = false;
            }
            else
            {
                // Worked out from the stored start point, not the last offset, so the curve is not
                // applied on top of itself.
                float const fKeep = 1.0f - s_xLerpSCurve.EvaluateInput(fT);
                rxOffset = Tolva_Euler_3(s_xLerpStartPoint.x * fKeep, s_xLerpStartPoint.y * fKeep, 0.0f);
            }
            s_fAutoCenterRunTimer -= fDeltaTime;
        }
    }

    // After an activation a scene takes the player's offset away at once and
    // hands control back over the lerp; a transition pulls it to zero.
    float const fDone = (s_xTuning.fLerpDuration - s_fLerpRunTimer) / s_xTuning.fLerpDuration;
    // With a duration of 2 and 1.5 left, fDone is 0.25: a transition keeps 0.75 of the offset,
    // another scene keeps 0.25. When the timer reaches 0, a transition holds the offset at zero
    // and another scene leaves it alone.
    float const fWeight = s_bIsTransitionCutscene ? fDone : 1.0f - fDone;
    if (fWeight >= 1.0f)
        rxOffset.x = rxOffset.y = 0.0f;
    else if (fWeight > 0.0f)
    {
        rxOffset.x *= 1.0f - fWeight;
        rxOffset.y *= 1.0f - fWeight;
    }
    if (s_fLerpRunTimer > 0.0f)
        s_fLerpRunTimer = std::max(s_fLerpRunTimer - fDeltaTime, 0.0f);
}

void Tolva_GUIMenu_Cutscenes::Test_Reset()
{
    // Set so that Shutdown does not return at its guard and clears the state even if nothing was
    // initialised.
    s_bInitialised = true;
    Shutdown();
    s_xTuning = Tuning();
    // Shutdown filled this timer from the old tuning, so it is set again after the defaults are
    // back.
    s_fControlInputTimer = s_xTuning.fInputPause;
    s_xLerpSCurve = Tolva_UnitIntervalSCurve();
    s_bShowDebugOutput = false;
    s_pxProjectUnknownSequenceCallback = nullptr;
    s_uLastMenu = 0;
    s_xControlMap.SetControllerIndex(0);
}
