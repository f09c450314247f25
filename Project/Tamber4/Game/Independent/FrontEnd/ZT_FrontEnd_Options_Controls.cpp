// The options menu's controls, control layout and game options pages.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Options.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Options_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

namespace ZT_FrontEnd_Options_Controls_Local
{
namespace
{
// Fetches the neighbours object on every call instead of caching it, so each page works with
// whatever Get() returns at that moment.
ZT_FrontEnd_Options_Neighbours& ControlsWorld() { return ZT_FrontEnd_Options_Neighbours::Get(); }

// Prints the help text only when help was asked for and hands the flag back, so a caller can test
// the result and skip its normal output.
bool ControlsHelp(bool bHelp, char const* szHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("%s", szHelp);
    return bHelp;
}

// Runs when the confirmation box is accepted, and also directly from ResetToDefault with no box.
// It changes both the working copy and the profile's record, so the open page and the profile
// agree afterwards. The profile slot is not saved here.
void ControlsConfirmDefaults()
{
    ZT_ControlsSettings& rxCopy = ZT_FrontEnd_Options_Controls::GetWorkingCopy();
    rxCopy.SetLocalToDefaults(true);
    ControlsWorld().GetProfile().SetControlsSettings(rxCopy);
}

// Changes the working copy only. The profile receives the motion defaults when the controls page
// closes and OnDeInit finds the difference.
void ControlsConfirmMotionDefaults() { ZT_FrontEnd_Options_Controls::GetWorkingCopy().SetLocalMotionControlsToDefaults(); }

// The action is a plain function pointer and can carry no state, which is why the confirm
// functions reach the working copies through the pages' static accessors. No second action is
// passed, so nothing of this code runs if the question is declined.
void ControlsConfirm(void (*pfnOnOK)())
{
    ControlsWorld().OpenConfirm(pfnOnOK, nullptr, ZT_FrontEnd_Options::kuConfirmFlags, ZT_FrontEnd_Options::kuResetText);
}

// Help text and number exclude each other: a help request prints only the text. The result is true
// in both cases.
bool PrintSensitivity(float fSensitivity, bool bHelp, char const* szHelp)
{
    if (!ControlsHelp(bHelp, szHelp))
        Tolva_CommandConsole::Printf("%d", ZT_FrontEnd_Options_Controls::SensitivityPercent(fSensitivity));
    return true;
}

// The options part of the general settings (what the game options page
// edits); the rest of the record (campaign progress, collectibles, tutorial
// prompts, presets) is the profile's own and is never taken from a copy.
void CopyGameOptions(ZT_GeneralGameSettings const& rxFrom, ZT_GeneralGameSettings& rxTo)
{
    // This list decides what counts as a game option. A field added to the page must be added here
    // too, otherwise GetHasChanged does not see its edits and ApplySettings does not write them.
    rxTo.m_bTutorialsEnabled = rxFrom.m_bTutorialsEnabled;
    rxTo.m_bTutorialSectionFinished = rxFrom.m_bTutorialSectionFinished;
    rxTo.m_bShowXPFeed = rxFrom.m_bShowXPFeed;
    rxTo.m_bEmptyLungZoom = rxFrom.m_bEmptyLungZoom;
    rxTo.m_bAimAssist = rxFrom.m_bAimAssist;
    rxTo.m_bShowMPBulletCam = rxFrom.m_bShowMPBulletCam;
    rxTo.m_bShowXRayBulletCam = rxFrom.m_bShowXRayBulletCam;
    rxTo.m_bShowOnlyQuickBulletCam = rxFrom.m_bShowOnlyQuickBulletCam;
    rxTo.m_bShowRemoteExplosionBulletCams = rxFrom.m_bShowRemoteExplosionBulletCams;
    // SetInitialSetUpCompleted raises this flag in the working copy only, so this line is what
    // takes it along into the profile's record.
    rxTo.m_bInitialSetUpCompleted = rxFrom.m_bInitialSetUpCompleted;
    rxTo.m_bShowMPScoreboard = rxFrom.m_bShowMPScoreboard;
    rxTo.m_uBulletCamFrequency = rxFrom.m_uBulletCamFrequency;
    rxTo.m_uMeleeKillCamFrequency = rxFrom.m_uMeleeKillCamFrequency;
    rxTo.m_bToggleWarningCam = rxFrom.m_bToggleWarningCam;
    rxTo.m_bDefaultEmptyLungZoom = rxFrom.m_bDefaultEmptyLungZoom;
    rxTo.m_bDefaultAimAssist = rxFrom.m_bDefaultAimAssist;
}

// The profile's record with the working copy's options.
ZT_GeneralGameSettings ProfileWithGameOptions()
{
    // Starts from the profile's current record, not from the one loaded when the page opened.
    // Progress made in the meantime therefore survives, and only the option fields are replaced.
    // The profile itself stays untouched until a caller sets the returned record.
    ZT_GeneralGameSettings xRecord = ControlsWorld().GetProfile().GetGeneralGameSettings();
    CopyGameOptions(ZT_FrontEnd_Options_Game::GetWorkingCopy(), xRecord);
    return xRecord;
}

// Relies on the page's OnInit having run. Without it ApplySettings would first reload the copy
// from the profile and the defaults set one line earlier would be lost.
void GameConfirmDefaults()
{
    ZT_FrontEnd_Options_Game::GetWorkingCopy().SetGameplayOptionsToDefault();
    ZT_FrontEnd_Options_Game::ApplySettings();
}

// A help request or a missing index counts as failure and prints nothing. With an index, the
// result is that of PrintFrequencyName.
bool PrintFrequencyOf(unsigned int uFrequency, bool bNoArgument, bool bHelp)
{
    if (bNoArgument || bHelp)
        return false;
    return ZT_FrontEnd_Options_Game::PrintFrequencyName(uFrequency);
}

// Rejects an out-of-range value instead of clamping it: the field keeps its old value and the
// command returns false. The field is passed by reference so that the bullet cam and melee
// commands share the same check.
bool SetFrequency(unsigned int& ruField, unsigned int uFrequency, bool bNoArgument, bool bHelp)
{
    if (bNoArgument || bHelp || uFrequency > ZT_GeneralGameSettings::kuMaxFrequency)
        return false;
    ruField = uFrequency;
    return true;
}
} // namespace
} // namespace ZT_FrontEnd_Options_Controls_Local

// ---- the controls page ----

struct ZT_FrontEnd_Options_Controls::Console
{
    // The command handlers here follow one pattern: with bHelp set they skip the action and still
    // report success, so asking for help never changes a setting.
    static bool OnInit(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_Options_Controls::OnInit();
        return true;
    }
    // Registered for OnUpdate and OpenSteam, so that both names exist and succeed without doing
    // anything.
    static bool Nothing(bool) { return true; }
    static bool OnDeInit(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_Options_Controls::OnDeInit();
        return true;
    }
    // Marks that the motion controls page was entered. The next OnInit of the controls page then
    // keeps the working copy, which holds the edits made on the motion page.
    static bool OnInitMotionControls(bool bHelp)
    {
        if (!bHelp)
            s_bEnteredMotionControls = true;
        return true;
    }
    static bool SetToDefaults(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_Options_Controls_Local::ControlsConfirm(&ZT_FrontEnd_Options_Controls_Local::ControlsConfirmDefaults);
        return true;
    }
    static bool SetMotionToDefaults(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_Options_Controls_Local::ControlsConfirm(&ZT_FrontEnd_Options_Controls_Local::ControlsConfirmMotionDefaults);
        return true;
    }
    // The four sensitivity printers read the working copy, so the number follows the bound
    // variable at once, before anything reaches the profile.
    static bool PopulateX(bool bHelp)
    {
        return ZT_FrontEnd_Options_Controls_Local::PrintSensitivity(s_xControlsSettings.m_fXSensitivity, bHelp,
                                                                     "This command prints Sensitivity X string");
    }
    static bool PopulateY(bool bHelp)
    {
        return ZT_FrontEnd_Options_Controls_Local::PrintSensitivity(s_xControlsSettings.m_fYSensitivity, bHelp,
                                                                     "This command prints Sensitivity Y string");
    }
    static bool PopulateScopeX(bool bHelp)
    {
        return ZT_FrontEnd_Options_Controls_Local::PrintSensitivity(s_xControlsSettings.m_fXAimSensitivity, bHelp,
                                                                     "This command prints Scope Sensitivity X string");
    }
    static bool PopulateScopeY(bool bHelp)
    {
        return ZT_FrontEnd_Options_Controls_Local::PrintSensitivity(s_xControlsSettings.m_fYAimSensitivity, bHelp,
                                                                     "This command prints Scope Sensitivity Y string");
    }
};

// The variables are bound to the addresses of fields inside the static working copy. Loading and
// resetting assign into that same object, so the bindings stay valid. Moving the copy to an object
// with a shorter life would leave them dangling.
void ZT_FrontEnd_Options_Controls::AddCmdsAndVars()
{
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Controls.OnInit", &Console::OnInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Controls.OnUpdate", &Console::Nothing);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Controls.OnDeInit", &Console::OnDeInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Controls.OnInitMotioncontrols", &Console::OnInitMotionControls);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Controls.SetToDefaults", &Console::SetToDefaults);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Controls.SetMotionControlsToDefault", &Console::SetMotionToDefaults);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Controls.OpenSteam", &Console::Nothing);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Controls.PopulateXSensitivity", &Console::PopulateX);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Controls.PopulateYSensitivity", &Console::PopulateY);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Controls.PopulateScopeXSensitivity", &Console::PopulateScopeX);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Controls.PopulateScopeYSensitivity", &Console::PopulateScopeY);
    ZT_ControlsSettings& rx = s_xControlsSettings;
    // The same limits, 0 to kiMaxLayout, are checked by the control layout page before it stores a
    // list selection in this field.
    Tolva_CommandConsole::AddVar(L"Frontend.Options.Controls.Layout", &rx.m_iLayout, 0, ZT_ControlsSettings::kiMaxLayout);
    Tolva_CommandConsole::AddVar(L"Frontend.Options.Controls.InvertYAxis", &rx.m_bInvertYAxis);
    Tolva_CommandConsole::AddVar(L"Frontend.Options.Controls.AutoCentreView", &rx.m_bAutoCentreView);
    Tolva_CommandConsole::AddVar(L"Frontend.Options.Controls.AutoReload", &rx.m_bAutoReload);
    Tolva_CommandConsole::AddVar(L"Frontend.Options.Controls.AutoJump", &rx.m_bAutoJump);
    Tolva_CommandConsole::AddVar(L"Frontend.Options.Controls.RememberZoomLevel", &rx.m_bRememberZoomLevel);
    Tolva_CommandConsole::AddVar(L"Frontend.Options.Controls.XSensitivity", &rx.m_fXSensitivity, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"Frontend.Options.Controls.YSensitivity", &rx.m_fYSensitivity, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"Frontend.Options.Controls.XAimSensitivity", &rx.m_fXAimSensitivity, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"Frontend.Options.Controls.YAimSensitivity", &rx.m_fYAimSensitivity, 0.0f, 1.0f);
    // Named under Game but stored in the controls record. It is therefore loaded, compared and
    // saved by the controls page, and the game options page's functions do not touch it.
    Tolva_CommandConsole::AddVar(L"Frontend.Options.Game.Vibration", &rx.m_bVibration);
    // Not part of the settings record: it is cleared on each OnInit and is neither compared nor
    // saved.
    Tolva_CommandConsole::AddVar(L"Frontend.Options.Controls.UsingSteam", &s_bUsingSteamController);
    Tolva_CommandConsole::AddVar(L"Frontend.Options.Controls.MotionControlsEnabled", &rx.m_bMotionControlsEnabled);
    Tolva_CommandConsole::AddVar(L"Frontend.Options.Controls.MotionControlsHorizontalSensitivity", &rx.m_fMotionHorizontalSensitivity, 0.0f,
                                 1.0f);
    Tolva_CommandConsole::AddVar(L"Frontend.Options.Controls.MotionControlsVerticalSensitivity", &rx.m_fMotionVerticalSensitivity, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"Frontend.Options.Controls.MotionControlsInvertYAxis", &rx.m_bMotionInvertYAxis);
}

void ZT_FrontEnd_Options_Controls::OnInit()
{
    // Loading from the profile discards whatever the copy held. Coming back from the motion
    // controls page it must not happen, because the motion edits exist only in the copy until
    // OnDeInit writes them.
    if (!s_bEnteredMotionControls)
        s_xControlsSettings = ZT_FrontEnd_Options_Controls_Local::ControlsWorld().GetProfile().GetControlsSettings();
    s_bUsingSteamController = false;
    // The flag covers one return only. Left set, the next ordinary visit would show the old copy
    // instead of the profile's settings.
    s_bEnteredMotionControls = false;
}

void ZT_FrontEnd_Options_Controls::OnDeInit()
{
    ZT_FrontEnd_Options_Neighbours& rxWorld = ZT_FrontEnd_Options_Controls_Local::ControlsWorld();
    // The whole record is compared, so motion settings, layout and vibration trigger the write as
    // much as the sensitivities do.
    if (!(s_xControlsSettings == rxWorld.GetProfile().GetControlsSettings()))
    {
        // The record must be in the profile before SaveProfile runs, since that saves the profile
        // and knows nothing of the working copy.
        rxWorld.GetProfile().SetControlsSettings(s_xControlsSettings);
        ZT_FrontEnd_Options::SaveProfile();
    }
    // Done whether or not anything changed, so that a reset question left open does not outlive
    // the page.
    rxWorld.CloseConfirmBox();
}

// Resets at once without asking, for callers that have already settled the question.
void ZT_FrontEnd_Options_Controls::ResetToDefault() { ZT_FrontEnd_Options_Controls_Local::ControlsConfirmDefaults(); }

int ZT_FrontEnd_Options_Controls::SensitivityPercent(float fSensitivity)
{
    // The range test is written in the negative so that a NaN, which fails both comparisons, also
    // gives 0. A value above the range gives 0 as well, not 100: 1.5 prints as 0.
    if (!(fSensitivity >= 0.0f && fSensitivity <= 1.0f))
        return 0;
    // Rounds to the nearest percent: 0.125 becomes 12.5 and then 13. Plain truncation would give
    // 12. The product is formed in double so that it is not rounded to float before lround sees
    // it.
    return static_cast<int>(std::lround(static_cast<double>(fSensitivity) * 100.0));
}

void ZT_FrontEnd_Options_Controls::Test_Reset()
{
    s_xControlsSettings = ZT_ControlsSettings();
    s_bUsingSteamController = false;
    s_bEnteredMotionControls = false;
}

// ---- the control layout page ----

struct ZT_FrontEnd_Options_ControlLayout::Console
{
    // Only notes that the page has just opened. The selection waits for OnUpdate, because the list
    // box has to report success from its own update first.
    static bool OnInit(bool bHelp)
    {
        if (!bHelp)
            s_bFirstUpdate = true;
        return true;
    }
    static bool OnUpdate(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_Options_ControlLayout::OnUpdate();
        return true;
    }
    static bool OnDeInit(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_Options_ControlLayout::OnDeInit();
        return true;
    }
    // A help request succeeds without printing. A missing index and an index past the names both
    // end up as a null name and return false: 2 prints "C", 3 prints nothing.
    static bool ListLayout(unsigned int uIndex, bool bNoArgument, bool bHelp)
    {
        if (bHelp)
            return true;
        char const* const szName = bNoArgument ? nullptr : GetLayoutName(uIndex);
        if (!szName)
            return false;
        Tolva_CommandConsole::Printf("%s", szName);
        return true;
    }
};

void ZT_FrontEnd_Options_ControlLayout::AddCmdsAndVars()
{
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.ControlLayout.OnInit", &Console::OnInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.ControlLayout.OnUpdate", &Console::OnUpdate);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.ControlLayout.OnDeInit", &Console::OnDeInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.ControlLayout.ListLayout", &Console::ListLayout);
}

void ZT_FrontEnd_Options_ControlLayout::OnUpdate()
{
    ZT_FrontEnd_Options_Neighbours& rxWorld = ZT_FrontEnd_Options_Controls_Local::ControlsWorld();
    // As long as the list box update fails, neither the first selection nor the reading below
    // takes place, and s_bFirstUpdate stays set for a later try.
    if (!rxWorld.UpdateListBox(kuLayoutList, rxWorld.GetGameTime()))
        return;
    ZT_ControlsSettings& rxCopy = ZT_FrontEnd_Options_Controls::GetWorkingCopy();
    // The first successful update pushes the stored layout into the list box, later ones read the
    // box back. Reading first would replace the player's layout with whatever the box happened to
    // have selected. The return leaves the reading to the next update.
    if (s_bFirstUpdate)
    {
        rxWorld.SelectAndFocusListBox(kuLayoutList, rxCopy.m_iLayout);
        s_bFirstUpdate = false;
        return;
    }
    int const iSelected = rxWorld.GetListBoxSelection(kuLayoutList);
    // A selection outside the layouts, such as a negative one, is ignored and the copy keeps its
    // last valid layout.
    if (iSelected >= 0 && iSelected <= ZT_ControlsSettings::kiMaxLayout)
        rxCopy.m_iLayout = iSelected;
}

// Writes the copy into the profile without comparing or saving. The controls page's OnInit
// normally reloads its copy from the profile, so a layout not written here would be lost on the
// way back. This page never loads the copy itself, so it must already hold the player's settings.
void ZT_FrontEnd_Options_ControlLayout::OnDeInit()
{
    ZT_PlayerProfile& rxProfile = ZT_FrontEnd_Options_Controls_Local::ControlsWorld().GetProfile();
    rxProfile.SetControlsSettings(ZT_FrontEnd_Options_Controls::GetWorkingCopy());
}

// The names are string literals, so the returned pointer stays valid and must not be freed. The
// result has to be tested for null before it is printed.
char const* ZT_FrontEnd_Options_ControlLayout::GetLayoutName(unsigned int uIndex)
{
    static constexpr char const* kaszLayoutNames[kuNumLayoutNames] = {"A", "B", "C"};
    return uIndex < kuNumLayoutNames ? kaszLayoutNames[uIndex] : nullptr;
}

// ---- the game options page ----

struct ZT_FrontEnd_Options_Game::Console
{
    static bool OnInit(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_Options_Game::OnInit();
        return true;
    }
    static bool OnDeInit(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_Options_Game::OnDeInit();
        return true;
    }
    static bool SetToDefaults(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_Options_Controls_Local::ControlsConfirm(&ZT_FrontEnd_Options_Controls_Local::GameConfirmDefaults);
        return true;
    }
    static bool OnBulletCamSettingsUpdate(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_Options_Game::OnBulletCamSettingsUpdate();
        return true;
    }
    // A help request returns false before the printer is called. Otherwise the name comes from the
    // working copy's frequency, so it shows a choice not yet applied.
    static bool PopBulletCam(bool bHelp) { return !bHelp && PrintFrequencyName(s_xGeneralGameSettings.m_uBulletCamFrequency); }
    static bool PopMeleeCam(bool bHelp) { return !bHelp && PrintFrequencyName(s_xGeneralGameSettings.m_uMeleeKillCamFrequency); }
    // One handler serves the list boxes of both frequencies, since they offer the same names.
    static bool PopListBox(unsigned int uIndex, bool bNoArgument, bool bHelp)
    {
        return ZT_FrontEnd_Options_Controls_Local::PrintFrequencyOf(uIndex, bNoArgument, bHelp);
    }
    // Puts the focus on the button of the frequency now in the copy, so the choice page opens on
    // the current value.
    static bool BulletCamOnInit(bool bHelp)
    {
        if (!bHelp)
            FocusFrequencyButton(kuBulletCamPage, s_xGeneralGameSettings.m_uBulletCamFrequency);
        return true;
    }
    static bool MeleeCamOnInit(bool bHelp)
    {
        if (!bHelp)
            FocusFrequencyButton(kuMeleeCamPage, s_xGeneralGameSettings.m_uMeleeKillCamFrequency);
        return true;
    }
    // Changes the copy only; the profile follows when the game options page closes or its settings
    // are applied.
    static bool SetBulletCam(unsigned int uFrequency, bool bNoArgument, bool bHelp)
    {
        return ZT_FrontEnd_Options_Controls_Local::SetFrequency(s_xGeneralGameSettings.m_uBulletCamFrequency, uFrequency, bNoArgument, bHelp);
    }
    static bool SetMeleeCam(unsigned int uFrequency, bool bNoArgument, bool bHelp)
    {
        return ZT_FrontEnd_Options_Controls_Local::SetFrequency(s_xGeneralGameSettings.m_uMeleeKillCamFrequency, uFrequency, bNoArgument,
                                                               bHelp);
    }
    // The fields bound here are all in the list of CopyGameOptions, which is what gets them into
    // the profile. A new variable needs its line in both places.
    static void AddVars()
    {
        ZT_GeneralGameSettings& rx = s_xGeneralGameSettings;
        Tolva_CommandConsole::AddVar(L"Frontend.Options.Game.TutorialsEnabled", &rx.m_bTutorialsEnabled);
        Tolva_CommandConsole::AddVar(L"Frontend.Options.Game.ShowXPFeed", &rx.m_bShowXPFeed);
        Tolva_CommandConsole::AddVar(L"Frontend.Options.Game.EmptyLungZoom", &rx.m_bEmptyLungZoom);
        Tolva_CommandConsole::AddVar(L"Frontend.Options.Game.AimAssist", &rx.m_bAimAssist);
        Tolva_CommandConsole::AddVar(L"Frontend.Options.Game.ShowMPBulletCam", &rx.m_bShowMPBulletCam);
        Tolva_CommandConsole::AddVar(L"Frontend.Options.Game.ShowXRayBulletCam", &rx.m_bShowXRayBulletCam);
        Tolva_CommandConsole::AddVar(L"Frontend.Options.Game.ShowOnlyQuickBulletCam", &rx.m_bShowOnlyQuickBulletCam);
        Tolva_CommandConsole::AddVar(L"Frontend.Options.Game.ShowMPScoreboard", &rx.m_bShowMPScoreboard);
        Tolva_CommandConsole::AddVar(L"FrontEnd.Options.Game.ShowRemoteExplosionBulletCams", &rx.m_bShowRemoteExplosionBulletCams);
        Tolva_CommandConsole::AddVar(L"Frontend.Options.Game.ToggleWarningCam", &rx.m_bToggleWarningCam);
        Tolva_CommandConsole::AddVar(L"Frontend.Options.Game.BulletCamFrequency", &rx.m_uBulletCamFrequency, 0u,
                                     ZT_GeneralGameSettings::kuMaxFrequency);
        Tolva_CommandConsole::AddVar(L"Frontend.Options.Game.MeleeKillCamFrequency", &rx.m_uMeleeKillCamFrequency, 0u,
                                     ZT_GeneralGameSettings::kuMaxFrequency);
        // Not a field of the record and so not stored in the profile. It takes effect only through
        // OnBulletCamSettingsUpdate, which turns it into frequencies.
        Tolva_CommandConsole::AddVar(L"Frontend.Options.Game.ToggleKillCam", &s_bKillCamOverallToggle);
    }
};

void ZT_FrontEnd_Options_Game::AddCmdsAndVars()
{
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Game.OnInit", &Console::OnInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Game.OnDeInit", &Console::OnDeInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Game.SetToDefaults", &Console::SetToDefaults);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Game.OnBulletCamSettingsUpdate", &Console::OnBulletCamSettingsUpdate);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Game.PopBulletCamFrequency", &Console::PopBulletCam);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Game.PopMeleeKillCamFrequency", &Console::PopMeleeCam);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Game.PopBulletCamFrequencyListBox", &Console::PopListBox);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Game.PopMeleeKillCamFrequencyListBox", &Console::PopListBox);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Game.BulletCamMultiOptionOnInit", &Console::BulletCamOnInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Game.MeleeCamMultiOptionOnInit", &Console::MeleeCamOnInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Game.SetBulletCamFrequency", &Console::SetBulletCam);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Game.SetMeleeKillCamFrequency", &Console::SetMeleeCam);
    Console::AddVars();
}

void ZT_FrontEnd_Options_Game::OnInit()
{
    s_xGeneralGameSettings = ZT_FrontEnd_Options_Controls_Local::ControlsWorld().GetProfile().GetGeneralGameSettings();
    // Stays set after the page closes. From here on ApplySettings uses the copy as it is instead
    // of reloading it first.
    s_bHasInitialisedSettings = true;
}

void ZT_FrontEnd_Options_Game::OnDeInit()
{
    // The test has to come before ApplySettings, because afterwards the profile holds the same
    // options and no difference would be left to trigger the save.
    if (GetHasChanged())
    {
        ApplySettings();
        ZT_FrontEnd_Options::SaveProfile();
    }
    ZT_FrontEnd_Options_Controls_Local::ControlsWorld().CloseConfirmBox();
}

void ZT_FrontEnd_Options_Game::OnBulletCamSettingsUpdate()
{
    ZT_GeneralGameSettings& rx = s_xGeneralGameSettings;
    // Returns when the switch already agrees with the bullet cam frequency, so a frequency the
    // player chose is kept: switch on with frequency 4 changes nothing. Only the bullet cam
    // frequency is tested, not the melee one.
    if (s_bKillCamOverallToggle == (rx.m_uBulletCamFrequency != 0))
        return;
    // Switch on with frequency 0 sets both frequencies to 3. Switch off with frequency 4 sets both
    // to 0, so separate earlier choices are not remembered.
    unsigned int const uFrequency = s_bKillCamOverallToggle ? kuDefaultFrequency : 0u;
    rx.m_uBulletCamFrequency = uFrequency;
    rx.m_uMeleeKillCamFrequency = uFrequency;
}

void ZT_FrontEnd_Options_Game::FocusFrequencyButton(unsigned int uPage, unsigned int uFrequency)
{
    // Button ids follow the base in frequency order: 3 selects 0x51E3F0CD. Zero and anything above
    // the maximum fall back to the base button itself, so no id outside the page's row is asked
    // for.
    unsigned int const uOffset = uFrequency >= 1 && uFrequency <= ZT_GeneralGameSettings::kuMaxFrequency ? uFrequency : 0u;
    ZT_FrontEnd_Options_Controls_Local::ControlsWorld().SelectPageButton(uPage, kuOptionButtonBase + uOffset);
}

bool ZT_FrontEnd_Options_Game::PrintFrequencyName(unsigned int uFrequency)
{
    // The bounds test must stay on the left, as it keeps the table from being read past its end.
    // False can also mean that the menu text is missing.
    return uFrequency < kuNumFrequencies && ZT_FrontEnd_Options::PrintMenuText(kauFrequencyTexts[uFrequency]);
}

bool ZT_FrontEnd_Options_Game::GetHasChanged()
{
    // Compares the profile with itself after the options are merged in, so only option fields can
    // make a difference. Comparing the raw copy would also report progress gained since the page
    // opened.
    return !(ZT_FrontEnd_Options_Controls_Local::ProfileWithGameOptions() ==
             ZT_FrontEnd_Options_Controls_Local::ControlsWorld().GetProfile().GetGeneralGameSettings());
}

void ZT_FrontEnd_Options_Game::ApplySettings()
{
    ZT_PlayerProfile& rxProfile = ZT_FrontEnd_Options_Controls_Local::ControlsWorld().GetProfile();
    // Before the first OnInit the copy holds only constructed values, and writing those would
    // overwrite the player's options. Loading the profile's record first makes the write below
    // leave the options as they were. The flag is not set here, so this repeats on each call until
    // the page opens.
    if (!s_bHasInitialisedSettings)
        s_xGeneralGameSettings = rxProfile.GetGeneralGameSettings();
    rxProfile.SetGeneralGameSettings(ZT_FrontEnd_Options_Controls_Local::ProfileWithGameOptions());
}

// Takes effect at once, without a question and without saving the slot. Unlike ApplySettings it
// hands the profile the whole record, so the fields outside the options part also come from the
// copy.
void ZT_FrontEnd_Options_Game::ResetToDefault(bool)
{
    s_xGeneralGameSettings.SetLocalToDefaults();
    ZT_FrontEnd_Options_Controls_Local::ControlsWorld().GetProfile().SetGeneralGameSettings(s_xGeneralGameSettings);
}

void ZT_FrontEnd_Options_Game::Test_Reset()
{
    s_xGeneralGameSettings = ZT_GeneralGameSettings();
    s_bKillCamOverallToggle = true;
    // With the flag cleared, the next ApplySettings loads from the profile again instead of
    // writing the freshly constructed copy.
    s_bHasInitialisedSettings = false;
}
