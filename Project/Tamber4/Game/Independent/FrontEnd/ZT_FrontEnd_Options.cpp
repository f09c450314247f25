// The options menu's root page, its audio page, the credits page and the
// whole-profile reset of every options page.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Options.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Options_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Restrictions.h"

namespace ZT_FrontEnd_Options_Local
{
namespace
{
ZT_FrontEnd_Options_Neighbours& OptionsWorld() { return ZT_FrontEnd_Options_Neighbours::Get(); }

// With the help flag set prints the help text; answers whether it was set.
bool OptionsHelp(bool bHelp, char const* szHelp)
{
    // szHelp goes to %s unchecked, so callers must pass a real text.
    if (bHelp)
        Tolva_CommandConsole::Printf("%s", szHelp);
    return bHelp;
}

// Runs when the box opened by the SetToDefaults command is confirmed. The reference lets the
// defaults land in the page's own working copy, and the profile gets the same values at once. With
// both sides equal, the next OnUpdate() has no difference to preview.
void OptionsConfirmAudioDefaults()
{
    ZT_SoundSettings& rxCopy = ZT_FrontEnd_Options_Audio::GetWorkingCopy();
    rxCopy.SetLocalToDefaults();
    OptionsWorld().GetProfile().SetSoundSettings(rxCopy);
}
} // namespace
} // namespace ZT_FrontEnd_Options_Local

// ---- the root page ----

struct ZT_FrontEnd_Options::Console
{
    // Takes a text argument and ignores it. Like Nothing below, it gives the page a command that
    // succeeds without doing any work.
    static bool OnInit(char const*, bool, bool) { return true; }
    static bool Nothing(bool) { return true; }
    static bool OnDeInit(bool bHelp)
    {
        // Leaving the options puts the page number back to 0, so the next visit does not start on
        // the old page.
        if (!bHelp)
            s_iOptionsPageNumber = 0;
        return true;
    }
    static bool OnBack(bool bHelp)
    {
        // Saves only if the profile reports a change. SaveProfile() clears that mark, so going
        // back again without a new change does not save twice.
        if (!bHelp && ZT_FrontEnd_Options_Local::OptionsWorld().GetProfile().HasChanged())
            SaveProfile();
        return true;
    }
    static bool GetVersionString(unsigned int, bool bNoArgument, bool bHelp)
    {
        // The number itself is not read, but the command has to be given one: without it nothing
        // is printed and the result is false. A help request also returns false here, unlike in
        // the neighbouring handlers.
        if (bNoArgument || bHelp)
            return false;
        PrintVersionString();
        return true;
    }
    static bool SetCurrentPage(int iPage, bool bNoArgument, bool bHelp)
    {
        if (ZT_FrontEnd_Options_Local::OptionsHelp(bHelp, "This functions set the page number for options"))
            return true;
        // Negative pages are refused, which matches the lower limit of 0 on the CurrentPage
        // variable. There is no upper check against the number of pages.
        if (bNoArgument || iPage < 0)
            return false;
        s_iOptionsPageNumber = iPage;
        return true;
    }
};

void ZT_FrontEnd_Options::AddCmdsAndVars()
{
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.OnInit", &Console::OnInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.OnUpdate", &Console::Nothing);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.OnDeInit", &Console::OnDeInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.OnBack", &Console::OnBack);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.GetVersionString", &Console::GetVersionString);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.SetCurrentPage", &Console::SetCurrentPage);
    // Bound by address, so a write through this variable changes the page number without passing
    // through SetCurrentPage(). The limits run from 0 to the largest 32-bit int.
    Tolva_CommandConsole::AddVar(L"Frontend.Options.CurrentPage", &s_iOptionsPageNumber, 0, 2147483647);
    // The root registers the sub-pages too, so a single call to this function sets up the whole
    // options menu.
    ZT_FrontEnd_Options_Audio::AddCmdsAndVars();
    ZT_FrontEnd_Options_Controls::AddCmdsAndVars();
    ZT_FrontEnd_Options_ControlLayout::AddCmdsAndVars();
    ZT_FrontEnd_Options_Display::AddCmdsAndVars();
    ZT_FrontEnd_Options_Game::AddCmdsAndVars();
    ZT_FrontEnd_Options_Credits::AddCmdsAndVars();
}

void ZT_FrontEnd_Options::PrintVersionString() { Tolva_CommandConsole::Printf("%s - %s", "149544", "55821"); }

// Returns false and prints nothing when the text is missing, so the caller can react. The text is
// passed as an argument, which keeps percent signs in it from being read as format codes.
bool ZT_FrontEnd_Options::PrintMenuText(unsigned int uText)
{
    wchar_t const* const wszText = ZT_FrontEnd_Options_Local::OptionsWorld().GetMenuText(uText);
    if (!wszText)
        return false;
    Tolva_CommandConsole::Printf(L"%ls", wszText);
    return true;
}

// The change mark is cleared after the slot has been saved, so it still stands while the save
// runs. OnBack() and the audio page's OnDeInit() both save through here.
void ZT_FrontEnd_Options::SaveProfile()
{
    ZT_FrontEnd_Options_Neighbours& rxWorld = ZT_FrontEnd_Options_Local::OptionsWorld();
    rxWorld.SaveProfileSlot();
    rxWorld.GetProfile().ClearChanged();
}

// Resets the pages directly, without a confirm box, and does not save by itself. The audio page
// marks its settings as changed, so its OnDeInit() will write them.
void ZT_FrontEnd_Options::ResetAllToDefaults()
{
    ZT_FrontEnd_Options_Game::ResetToDefault(true);
    ZT_FrontEnd_Options_Audio::ResetToDefault();
    ZT_FrontEnd_Options_Display::ResetToDefault();
    ZT_FrontEnd_Options_Controls::ResetToDefault();
}

void ZT_FrontEnd_Options::Test_Reset()
{
    s_iOptionsPageNumber = 0;
    ZT_FrontEnd_Options_Audio::Test_Reset();
    ZT_FrontEnd_Options_Controls::Test_Reset();
    ZT_FrontEnd_Options_ControlLayout::Test_Reset();
    ZT_FrontEnd_Options_Display::Test_Reset();
    ZT_FrontEnd_Options_Game::Test_Reset();
}

// ---- the audio page ----

struct ZT_FrontEnd_Options_Audio::Console
{
    // The full name in the call matters: inside this struct a bare OnInit() would mean this
    // handler and not the page's function. The same goes for OnUpdate and OnDeInit below.
    static bool OnInit(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_Options_Audio::OnInit();
        return true;
    }
    static bool OnUpdate(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_Options_Audio::OnUpdate();
        return true;
    }
    static bool OnDeInit(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_Options_Audio::OnDeInit();
        return true;
    }
    static bool SetCurrentAudioOption(int iOption, bool bNoArgument, bool bHelp)
    {
        if (ZT_FrontEnd_Options_Local::OptionsHelp(bHelp, "call with the option to set the audio option"))
            return true;
        if (bNoArgument)
            return false;
        // Written to the working copy without a range check. The profile gets it when the whole
        // copy is next handed over.
        s_xSoundSettings.m_iAudioOption = iOption;
        return true;
    }
    static bool GetCurrentAudioOption(bool bHelp)
    {
        if (!ZT_FrontEnd_Options_Local::OptionsHelp(bHelp, "Returns selected audio option"))
            Tolva_CommandConsole::Printf("%d", s_xSoundSettings.m_iAudioOption);
        return true;
    }
    static bool IsBinauralAvailable(bool bHelp)
    {
        if (!ZT_FrontEnd_Options_Local::OptionsHelp(bHelp, "Returns 1 if Binaural is available"))
            Tolva_CommandConsole::Printf("%s", ZT_FrontEnd_Options_Local::OptionsWorld().IsBinauralAvailable() ? "1" : "0");
        return true;
    }
    // Changes no setting by itself. The reset is passed to the confirm box as a function pointer,
    // so it has to be a plain function without captured state.
    static bool SetToDefaults(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_Options_Local::OptionsWorld().OpenConfirm(&ZT_FrontEnd_Options_Local::OptionsConfirmAudioDefaults, nullptr,
                                                                ZT_FrontEnd_Options::kuConfirmFlags, ZT_FrontEnd_Options::kuResetText);
        return true;
    }
};

void ZT_FrontEnd_Options_Audio::AddCmdsAndVars()
{
    {
        // The braces set how long this object lives: the AddCmd calls run while it exists, the
        // AddVar calls below after it is gone. Where a new command is placed therefore decides
        // whether it is registered under these flags.
        Tolva_CommandConsole_Restrictions xRestrictions(kuRestrictionFlags);
        Tolva_CommandConsole::AddCmd(L"Frontend.Options.Audio.OnInit", &Console::OnInit);
        Tolva_CommandConsole::AddCmd(L"Frontend.Options.Audio.OnUpdate", &Console::OnUpdate);
        Tolva_CommandConsole::AddCmd(L"Frontend.Options.Audio.OnDeInit", &Console::OnDeInit);
        Tolva_CommandConsole::AddCmd(L"Frontend.Options.Audio.SetCurrentAudioOption", &Console::SetCurrentAudioOption);
        Tolva_CommandConsole::AddCmd(L"Frontend.Options.Audio.GetCurrentAudioOption", &Console::GetCurrentAudioOption);
        Tolva_CommandConsole::AddCmd(L"Frontend.Options.Audio.IsBinauralAvailable", &Console::IsBinauralAvailable);
        Tolva_CommandConsole::AddCmd(L"Frontend.Options.Audio.SetToDefaults", &Console::SetToDefaults);
    }
    // The variables point straight into the static working copy, so moving a slider does not touch
    // the profile. OnUpdate() notices the difference and passes it on. Volumes run from 0 to 1.
    Tolva_CommandConsole::AddVar(L"Frontend.Options.Audio.MusicVolume", &s_xSoundSettings.m_fMusicVolume, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"Frontend.Options.Audio.SFXVolume", &s_xSoundSettings.m_fEffectsVolume, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"Frontend.Options.Audio.SpeechVolume", &s_xSoundSettings.m_fSpeechVolume, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"Frontend.Options.Audio.VoiceVolume", &s_xSoundSettings.m_fVoiceVolume, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"Frontend.Options.Audio.MasterVolume", &s_xSoundSettings.m_fMasterVolume, 0.0f, 1.0f);
    // The subtitle switches are named under Options.Game but live in the audio working copy, so
    // they take the same path to the profile through this page.
    Tolva_CommandConsole::AddVar(L"Frontend.Options.Game.Subtitles", &s_xSoundSettings.m_bSubtitles);
    Tolva_CommandConsole::AddVar(L"Frontend.Options.Game.DialogueSubtitles", &s_xSoundSettings.m_bDialogueSubtitles);
    Tolva_CommandConsole::AddVar(L"Frontend.Options.Audio.OverrideDialogLanguage", &s_xSoundSettings.m_bOverrideDialogueLanguage);
}

void ZT_FrontEnd_Options_Audio::OnInit()
{
    // The copy has to be loaded before the first OnUpdate(). A stale one would differ from the
    // profile and be written over it.
    s_xSoundSettings = ZT_FrontEnd_Options_Local::OptionsWorld().GetProfile().GetSoundSettings();
    SetSoundMixersToIgnoreGameTimeScale(true);
    s_bAudioSettingsChanged = false;
}

// OnInit() switches this on and OnDeInit() off for the same list of channels, so the two must run
// as a pair; otherwise the channels keep ignoring the game's time scale after the page is closed.
void ZT_FrontEnd_Options_Audio::SetSoundMixersToIgnoreGameTimeScale(bool bIgnore)
{
    for (unsigned int const uChannel : kauChannels)
        ZT_FrontEnd_Options_Local::OptionsWorld().SetChannelIgnoresGameTimeScale(uChannel, bIgnore);
}

void ZT_FrontEnd_Options_Audio::PreviewSlider(unsigned int uSlider, bool bChanged, unsigned int uEvent, int& riHandle)
{
    ZT_FrontEnd_Options_Neighbours& rxWorld = ZT_FrontEnd_Options_Local::OptionsWorld();
    unsigned int const uState = rxWorld.GetSliderState(uSlider);
    // A sound plays only if the value changed and the slider is highlighted, pressed or not. A
    // change from elsewhere, such as a reset, therefore stays silent.
    if (!bChanged || (uState != kuHighlightState && uState != kuHighlightStatePressed))
        return;
    // The previous preview is stopped first, so dragging a slider restarts the sound instead of
    // stacking copies of it. The handle is a reference, so PlaySound works on the caller's own
    // handle.
    rxWorld.StopSound(riHandle);
    rxWorld.PlaySound(uEvent, riHandle);
}

void ZT_FrontEnd_Options_Audio::OnUpdate()
{
    ZT_FrontEnd_Options_Neighbours& rxWorld = ZT_FrontEnd_Options_Local::OptionsWorld();
    // The old profile values are what the sliders are compared with. If the profile holds an
    // effects volume of 0.5 and the slider is at 0.6, the sound plays once and 0.6 is stored; the
    // next update finds both equal and returns early.
    ZT_SoundSettings const xProfile = rxWorld.GetProfile().GetSoundSettings();
    if (s_xSoundSettings == xProfile)
        return;
    PreviewSlider(kuEffectsSlider, s_xSoundSettings.m_fEffectsVolume != xProfile.m_fEffectsVolume, kuEffectsEvent, s_iSFXHandle);
    PreviewSlider(kuSpeechSlider, s_xSoundSettings.m_fSpeechVolume != xProfile.m_fSpeechVolume, kuSpeechEvent, s_iSpeechHandle);
    // In the front end's core state no music preview is played, but the new music volume still
    // reaches the profile below.
    if (!rxWorld.IsFrontEndCoreState())
        PreviewSlider(kuMusicSlider, s_xSoundSettings.m_fMusicVolume != xProfile.m_fMusicVolume, kuMusicEvent, s_iMusicHandle);
    // Uses the same sound as the effects slider but a handle of its own, so stopping one preview
    // leaves the other's handle alone.
    PreviewSlider(kuMasterSlider, s_xSoundSettings.m_fMasterVolume != xProfile.m_fMasterVolume, kuEffectsEvent, s_iMasterHandle);
    rxWorld.GetProfile().SetSoundSettings(s_xSoundSettings);
    s_bAudioSettingsChanged = true;
}

void ZT_FrontEnd_Options_Audio::StopPreviews()
{
    ZT_FrontEnd_Options_Neighbours& rxWorld = ZT_FrontEnd_Options_Local::OptionsWorld();
    // The list holds addresses, so StopSound gets the page's own handles and not copies of them.
    for (int* const piHandle : {&s_iSFXHandle, &s_iSpeechHandle, &s_iMusicHandle, &s_iMasterHandle})
        rxWorld.StopSound(*piHandle);
}

void ZT_FrontEnd_Options_Audio::OnDeInit()
{
    ZT_FrontEnd_Options_Neighbours& rxWorld = ZT_FrontEnd_Options_Local::OptionsWorld();
    StopPreviews();
    SetSoundMixersToIgnoreGameTimeScale(false);
    if (s_bAudioSettingsChanged)
    {
        // The copy is handed over once more before saving, so that changes made since the last
        // OnUpdate() are in the saved profile too. Clearing the flag afterwards keeps a second
        // OnDeInit() from saving again.
        rxWorld.GetProfile().SetSoundSettings(s_xSoundSettings);
        ZT_FrontEnd_Options::SaveProfile();
        s_bAudioSettingsChanged = false;
    }
    // Done whether or not anything was saved, so a reset question does not stay open after its
    // page has gone.
    rxWorld.CloseConfirmBox();
}

void ZT_FrontEnd_Options_Audio::ResetToDefault()
{
    s_xSoundSettings.SetLocalToDefaults();
    ZT_FrontEnd_Options_Local::OptionsWorld().GetProfile().SetSoundSettings(s_xSoundSettings);
    // Set by hand because the copy and the profile now agree, so OnUpdate() would see no
    // difference and leave the flag alone.
    s_bAudioSettingsChanged = true;
}

int ZT_FrontEnd_Options_Audio::GetPreviewHandle(unsigned int uSlider)
{
    switch (uSlider)
    {
    case kuEffectsSlider:
        return s_iSFXHandle;
    case kuSpeechSlider:
        return s_iSpeechHandle;
    case kuMusicSlider:
        return s_iMusicHandle;
    case kuMasterSlider:
        return s_iMasterHandle;
    default:
        // An unknown slider gives -1, the same value that Test_Reset() puts into the handles.
        return -1;
    }
}

void ZT_FrontEnd_Options_Audio::Test_Reset()
{
    s_xSoundSettings.SetLocalToDefaults();
    s_bAudioSettingsChanged = false;
    s_iSFXHandle = s_iSpeechHandle = s_iMusicHandle = s_iMasterHandle = -1;
}

// ---- the credits page ----

namespace ZT_FrontEnd_Options_Local
{
namespace
{
// Starts the credits' music automation; OptionsCreditsOnDeInit() stops it, so the page has to call
// both. A help request prints nothing and leaves the music as it is.
bool OptionsCreditsOnInit(bool bHelp)
{
    if (!bHelp)
        OptionsWorld().BeginMusicAutomation(ZT_FrontEnd_Options_Credits::kuAutomation);
    return true;
}
bool OptionsCreditsOnDeInit(bool bHelp)
{
    if (!bHelp)
        OptionsWorld().StopMusicAutomation();
    return true;
}
} // namespace
} // namespace ZT_FrontEnd_Options_Local

void ZT_FrontEnd_Options_Credits::AddCmdsAndVars()
{
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Credits.OnInit", &ZT_FrontEnd_Options_Local::OptionsCreditsOnInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Credits.OnDeInit", &ZT_FrontEnd_Options_Local::OptionsCreditsOnDeInit);
}
