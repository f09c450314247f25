// The options menu's display page: the HUD placement, the graphics options
// taken on entry, the platform's resolution and window commands with their
// timed confirmation, and the quality names of the graphics options.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Options.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Options_Neighbours.h"
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBoxes.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

namespace ZT_FrontEnd_Options_Display_Local
{
namespace
{
ZT_FrontEnd_Options_Neighbours& DisplayWorld() { return ZT_FrontEnd_Options_Neighbours::Get(); }

// The display record of the profile, edited and set back.
template <class Edit>
void EditProfileDisplay(Edit const& xEdit)
{
    // Edits work on a copy of the whole record, so fields the edit leaves alone keep their values
    // and the profile receives the result in one SetDisplaySettings call.
    ZT_PlayerProfile& rxProfile = DisplayWorld().GetProfile();
    ZT_Platform_DisplaySettings xRecord = rxProfile.GetDisplaySettings();
    xEdit(xRecord);
    rxProfile.SetDisplaySettings(xRecord);
}

// The height of a width on a screen of that aspect ratio, to the nearest
// pixel (a 16:9 ratio in a float gives 1080 for 1920, not 1079); false when
// the ratio is not a usable number or the height does not fit.
bool HeightForWidth(unsigned int uWidth, float fAspectRatio, unsigned int& ruHeight)
{
    // Written as a negated comparison so that NaN, which fails every comparison, is refused along
    // with zero and negative ratios. Infinity passes the first test and is caught by isfinite.
    if (!(fAspectRatio > 0.0f) || !std::isfinite(fAspectRatio))
        return false;
    // The division is done in double and rounded later. A float 16:9 is slightly above the true
    // ratio, so 1920 gives about 1079.99999, which a plain cast would cut to 1079 and lround takes
    // to 1080.
    double const dHeight = static_cast<double>(uWidth) / static_cast<double>(fAspectRatio);
    // Keeps the rounded height within a 32-bit unsigned value. A width of 1920 with a ratio of
    // 0.0000001 would give about 19 billion and is refused, leaving ruHeight as the caller set it.
    if (!(dHeight < 4294967295.0))
        return false;
    ruHeight = static_cast<unsigned int>(std::lround(dHeight));
    return true;
}

void DisplayConfirmDefaults() { ZT_FrontEnd_Options_Display::ResetToDefault(); }

// Serves as both the OK and the cancel action of the window mode box, and IsRevertAction
// recognises it by its address.
void ClearChangingWindowMode() { DisplayWorld().SetChangingWindowMode(false); }

// True when a command should do nothing: it was given no argument, or only its help was asked for.
// Commands built on this return false in that case.
bool DisplayQuiet(bool bNoArgument, bool bHelp) { return bNoArgument || bHelp; }

// Returns the help flag itself, so a caller can print its text and leave in a single test.
bool DisplayHelp(bool bHelp, char const* szHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("%s", szHelp);
    return bHelp;
}

// The quality names are read from the requested set, not the current one, so a choice shows its
// new name before it has been applied.
Tolva_BaseGraphicsOptionsSet const& Requested() { return DisplayWorld().GetRequestedGraphicsOptions(); }
} // namespace
} // namespace ZT_FrontEnd_Options_Display_Local

// Adapters between the console's bool callbacks and the page's functions. The page events use a
// comma expression to run the function and then yield true; a help request stops at the left side
// of the || and leaves the page untouched.
struct ZT_FrontEnd_Options_Display::Console
{
    static bool OnInit(bool bHelp) { return bHelp || (ZT_FrontEnd_Options_Display::OnInit(), true); }
    static bool OnDeInit(bool bHelp) { return bHelp || (ZT_FrontEnd_Options_Display::OnDeInit(), true); }
    static bool OnUpdate(bool bHelp) { return bHelp || (ZT_FrontEnd_Options_Display::OnUpdate(), true); }
    static bool OnBack(bool bHelp) { return bHelp || (ZT_FrontEnd_Options_Display::OnBack(), true); }
    static bool OnBack2D(bool bHelp) { return bHelp || (ZT_FrontEnd_Options_Display::OnBack2D(), true); }
    static bool SetToDefaults(bool bHelp)
    {
        // Only opens the question. The reset itself runs from the box's OK action, and a cancel
        // has no action because nothing has been changed yet.
        if (!bHelp)
            ZT_FrontEnd_Options_Display_Local::DisplayWorld().OpenConfirm(&ZT_FrontEnd_Options_Display_Local::DisplayConfirmDefaults, nullptr,
                                                                        ZT_FrontEnd_Options::kuConfirmFlags, ZT_FrontEnd_Options::kuResetText);
        return true;
    }
    static bool ResolutionsList(unsigned int uIndex, bool bNoArgument, bool bHelp)
    {
        return !ZT_FrontEnd_Options_Display_Local::DisplayQuiet(bNoArgument, bHelp) && PrintResolution(uIndex);
    }
    static bool ChangeResolutionCmd(unsigned int uIndex, bool bNoArgument, bool bHelp)
    {
        // Passing false leaves the confirmation without an OK action and keeps the resolution
        // index already in the profile record.
        return !ZT_FrontEnd_Options_Display_Local::DisplayQuiet(bNoArgument, bHelp) && ChangeResolution(uIndex, false);
    }
    static bool CurrentRes(unsigned int, bool bNoArgument, bool bHelp)
    {
        // The index is not used here, but the command still wants an argument and returns false
        // without printing when there is none.
        if (ZT_FrontEnd_Options_Display_Local::DisplayQuiet(bNoArgument, bHelp))
            return false;
        unsigned int uWidth = 0, uHeight = 0;
        ZT_FrontEnd_Options_Display_Local::DisplayWorld().GetCurrentResolution(uWidth, uHeight);
        Tolva_CommandConsole::Printf("%u x %u", uWidth, uHeight);
        return true;
    }
    // Takes its index from the SelectedResolution console variable instead of an argument.
    // ChangeResolution checks it against the list, so a stale selection gives false.
    static bool ApplySelectedResolution(bool bHelp) { return !bHelp && ChangeResolution(s_uSelectedResolution, true); }
    static bool ApplySelectedWindowModeCmd(bool bHelp) { return bHelp || (ApplySelectedWindowMode(), true); }
    static bool UpdateResolutionList(bool bHelp)
    {
        if (!bHelp)
        {
            ZT_FrontEnd_Options_Neighbours& rxWorld = ZT_FrontEnd_Options_Display_Local::DisplayWorld();
            // The list box is limited to the number of widths the platform reports, so an empty
            // list limits it to 0 entries.
            rxWorld.LimitListBox(kuResolutionList, static_cast<unsigned int>(rxWorld.GetResolutionWidths().size()));
        }
        return true;
    }
};

// The platform's quality commands: each prints a name of the requested options.
struct ZT_FrontEnd_Options_Display_Quality
{
    using Display = ZT_FrontEnd_Options_Display;
    static bool Quiet(bool bNoArgument, bool bHelp) { return ZT_FrontEnd_Options_Display_Local::DisplayQuiet(bNoArgument, bHelp); }
    static Tolva_BaseGraphicsOptionsSet const& Set() { return ZT_FrontEnd_Options_Display_Local::Requested(); }

    static bool TextureDetail(unsigned int, bool bNoArgument, bool bHelp)
    {
        return !Quiet(bNoArgument, bHelp) && (Display::PrintQualityName(Set().m_uTextureDetail, false), true);
    }
    static bool ShadowDetail(unsigned int, bool bNoArgument, bool bHelp)
    {
        // Levels above 2 share the name of level 2, so a stored 5 prints the same text as 2.
        unsigned int const uLevel = Set().m_uShadowDetail < 2 ? Set().m_uShadowDetail : 2u;
        return !Quiet(bNoArgument, bHelp) && (Display::PrintQualityName(uLevel, false), true);
    }
    static bool DrawDistance(unsigned int, bool bNoArgument, bool bHelp)
    {
        return !Quiet(bNoArgument, bHelp) && (Display::PrintQualityName(Set().m_uDrawDistance, false), true);
    }
    static bool AntiAliasing(unsigned int, bool bNoArgument, bool bHelp)
    {
        if (Quiet(bNoArgument, bHelp))
            return false;
        unsigned int const uLevel = Set().m_uAntiAliasing;
        // Zero has to be taken out first, because uLevel - 1 would wrap round to the largest
        // unsigned value. The other levels are shifted down by one into the name table: level 1
        // prints name 0 and level 3 prints name 2.
        if (uLevel == 0)
            ZT_FrontEnd_Options::PrintMenuText(Display::kuOffText);
        else
            Display::PrintQualityName(uLevel - 1, false);
        return true;
    }
    static bool Anisotropic(unsigned int, bool bNoArgument, bool bHelp)
    {
        if (Quiet(bNoArgument, bHelp))
            return false;
        // An anisotropy of 1 is shown as off; other values are printed as the number itself, such
        // as 16.
        if (Set().m_uMaxAnisotropy == 1)
            ZT_FrontEnd_Options::PrintMenuText(Display::kuOffText);
        else
            Tolva_CommandConsole::Printf("%d", static_cast<int>(Set().m_uMaxAnisotropy));
        return true;
    }
    static bool GraphicDetail(unsigned int, bool bNoArgument, bool bHelp)
    {
        // Passing true lets the custom level print its own text, which the texture and draw
        // distance commands do not allow.
        return !Quiet(bNoArgument, bHelp) && (Display::PrintQualityName(Set().m_uGraphicDetail, true), true);
    }
    static bool WindowedState(unsigned int, bool bNoArgument, bool bHelp)
    {
        if (Quiet(bNoArgument, bHelp))
            return false;
        unsigned int const uState = Set().m_uWindowedState;
        // State 0 is windowed and 1 is full screen. Another value prints nothing, yet the command
        // still returns true.
        if (uState <= 1)
            ZT_FrontEnd_Options::PrintMenuText(uState == 0 ? Display::kuWindowedText : Display::kuFullScreenText);
        return true;
    }
    static bool Supersampling(unsigned int, bool bNoArgument, bool bHelp)
    {
        // Prints the off text whatever the requested options hold.
        return !Quiet(bNoArgument, bHelp) && (ZT_FrontEnd_Options::PrintMenuText(Display::kuOffText), true);
    }
    static bool Reflections(unsigned int, bool bNoArgument, bool bHelp)
    {
        // Help is handled before the argument test here, so asking for help prints the text and
        // returns true even with no argument.
        if (ZT_FrontEnd_Options_Display_Local::DisplayHelp(bHelp, "Prints the screen space reflections quality string"))
            return true;
        return !bNoArgument && (Display::PrintQualityName(Set().m_uSSReflectionsQuality, true), true);
    }
    static bool RenderScale(unsigned int, bool bNoArgument, bool bHelp)
    {
        if (ZT_FrontEnd_Options_Display_Local::DisplayHelp(bHelp, "Prints the render scale percentage."))
            return true;
        if (bNoArgument)
            return false;
        double const dPercent = static_cast<double>(Set().GetQuantisedRenderScale()) * 100.0;
        // Refuses NaN and negative or huge values before the conversion to int. A scale of 0.75
        // becomes 75.0 and prints as 75%.
        if (!(dPercent >= 0.0 && dPercent < 100000.0))
            return false;
        Tolva_CommandConsole::Printf("%d%%", static_cast<int>(std::lround(dPercent)));
        return true;
    }
};

// Binds the menu's command names to the adapters and its variables to the page's static fields.
// The variables are given by address, so a slider writes straight into s_xDisplaySettings and no
// callback runs; OnUpdate finds the change by comparison.
void ZT_FrontEnd_Options_Display::AddCmdsAndVars()
{
    using Q = ZT_FrontEnd_Options_Display_Quality;
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Display.OnInit", &Console::OnInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Display.OnDeInit", &Console::OnDeInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Display.OnUpdate", &Console::OnUpdate);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Display.OnBack", &Console::OnBack);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Display.OnBack2D", &Console::OnBack2D);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Display.SetToDefaults", &Console::SetToDefaults);
    Tolva_CommandConsole::AddVar(L"Frontend.Options.Display.HUDHorizontalPosition", &s_xDisplaySettings.m_fHUDHorizontalPosition, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"Frontend.Options.Display.HUDVerticalPosition", &s_xDisplaySettings.m_fHUDVerticalPosition, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"Frontend.Options.Display.HUDMinimumPosition", &s_xDisplaySettings.m_fHUDMinimumPosition, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"Frontend.Options.Display.DisplaySettingsChanged", &s_bDisplaySettingsChanged);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Display.ResolutionsList", &Console::ResolutionsList);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Display.ChangeResolution", &Console::ChangeResolutionCmd);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Display.CurrentRes", &Console::CurrentRes);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Display.ApplySelectedResolution", &Console::ApplySelectedResolution);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Display.ApplySelectedWindowMode", &Console::ApplySelectedWindowModeCmd);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Display.UpdateResolutionList", &Console::UpdateResolutionList);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Display.CMD.TextureDetail", &Q::TextureDetail);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Display.CMD.ShadowDetail", &Q::ShadowDetail);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Display.CMD.DrawDistance", &Q::DrawDistance);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Display.CMD.Anti-Aliasing", &Q::AntiAliasing);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Display.CMD.AnisotropicFiltering", &Q::Anisotropic);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Display.CMD.GraphicDetail", &Q::GraphicDetail);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Display.CMD.WindowedState", &Q::WindowedState);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Display.CMD.Supersampling", &Q::Supersampling);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Display.CMD.SSReflectionsQuality", &Q::Reflections);
    Tolva_CommandConsole::AddCmd(L"Frontend.Options.Display.CMD.RenderScaleValue", &Q::RenderScale);
    // The upper bound is the fixed maximum index, not the length of the present list, so a value
    // in this range can still be past the end and ChangeResolution tests it again.
    Tolva_CommandConsole::AddVar(L"Frontend.Options.Display.SelectedResolution", &s_uSelectedResolution, 0u,
                                 ZT_Platform_DisplaySettings::kuMaxResolutionIndex);
}

void ZT_FrontEnd_Options_Display::OnInit()
{
    // Once the starting state has been taken, further calls change nothing, so entering again
    // neither overwrites the page's record nor moves the options it compares against. OnDeInit and
    // ResetToDefault move that starting point themselves.
    if (s_bOriginalOptionsValid)
        return;
    ZT_FrontEnd_Options_Neighbours& rxWorld = ZT_FrontEnd_Options_Display_Local::DisplayWorld();
    s_xDisplaySettings = rxWorld.GetProfile().GetDisplaySettings();
    s_xOriginalTolvaGraphicsOptions = rxWorld.GetCurrentGraphicsOptions();
    s_bOriginalOptionsValid = true;
}

// Finds changes by comparing, since the console variables write to the fields directly. It raises
// s_bDisplaySettingsChanged but does not lower it: a value moved and then moved back still counts
// as a change.
void ZT_FrontEnd_Options_Display::OnUpdate()
{
    ZT_FrontEnd_Options_Neighbours& rxWorld = ZT_FrontEnd_Options_Display_Local::DisplayWorld();
    // Held off on each update of the page and turned on again by OnDeInit, so the two must stay
    // paired.
    rxWorld.SetApplyRequestedOnUpdate(false);
    // When a slider moves the HUD position from 0.0 to 0.3, the page's record differs from the
    // profile's, so the flag goes up and the profile takes the new record. The next update finds
    // them equal and writes nothing.
    if (!(s_xDisplaySettings == rxWorld.GetProfile().GetDisplaySettings()))
    {
        s_bDisplaySettingsChanged = true;
        rxWorld.GetProfile().SetDisplaySettings(s_xDisplaySettings);
    }
    if (!(rxWorld.GetCurrentGraphicsOptions() == s_xOriginalTolvaGraphicsOptions))
        s_bDisplaySettingsChanged = true;
}

// Saves on leaving when this page or the game options page has a change. The release of the update
// flag and the closing of the box happen either way.
void ZT_FrontEnd_Options_Display::OnDeInit()
{
    ZT_FrontEnd_Options_Neighbours& rxWorld = ZT_FrontEnd_Options_Display_Local::DisplayWorld();
    rxWorld.SetApplyRequestedOnUpdate(true);
    if (s_bDisplaySettingsChanged || ZT_FrontEnd_Options_Game::GetHasChanged())
    {
        // The record goes into the profile before SaveProfile, otherwise the saved slot would hold
        // the older values.
        rxWorld.GetProfile().SetDisplaySettings(s_xDisplaySettings);
        ZT_FrontEnd_Options_Game::ApplySettings();
        ZT_FrontEnd_Options::SaveProfile();
        rxWorld.ApplyAndSaveGraphics();
        // What was saved is the page's new starting point.
        s_bDisplaySettingsChanged = false;
        // Read after ApplyAndSaveGraphics, so it holds the options as applied. With the older set
        // still here, OnUpdate would see a difference on the next visit and raise the flag
        // although nothing had been touched.
        s_xOriginalTolvaGraphicsOptions = rxWorld.GetCurrentGraphicsOptions();
    }
    rxWorld.CloseConfirmBox();
}

// Covers the graphics options and lowers the flag; it does not save the profile slot.
void ZT_FrontEnd_Options_Display::ApplyAndSave()
{
    ZT_FrontEnd_Options_Display_Local::DisplayWorld().ApplyAndSaveGraphics();
    s_bDisplaySettingsChanged = false;
}

// The shared end of both answers in OnBack2D. The flag is lowered before the page is asked to back
// out, so whatever that call runs sees no display change pending.
void ZT_FrontEnd_Options_Display::FinishBack2D()
{
    s_bDisplaySettingsChanged = false;
    ZT_FrontEnd_Options_Display_Local::DisplayWorld().BackOutOfPage(kuDisplayPage2D);
}

// Leaves without asking: a pending change is simply applied. OnBack2D is the variant that puts the
// question first.
void ZT_FrontEnd_Options_Display::OnBack()
{
    if (s_bDisplaySettingsChanged)
        ApplyAndSave();
    ZT_FrontEnd_Options_Display_Local::DisplayWorld().BackOutOfPage(kuDisplayPage);
}

// With a change pending the page stays open after this returns, and it is the chosen answer that
// backs out of it through FinishBack2D.
void ZT_FrontEnd_Options_Display::OnBack2D()
{
    ZT_FrontEnd_Options_Neighbours& rxWorld = ZT_FrontEnd_Options_Display_Local::DisplayWorld();
    if (!s_bDisplaySettingsChanged)
    {
        rxWorld.BackOutOfPage(kuDisplayPage2D);
        return;
    }
    // The box takes plain function pointers, and only a lambda without captures converts to one.
    // That is why each action fetches the neighbours again and does not capture rxWorld.
    auto const pfnOK = []() {
        ZT_FrontEnd_Options_Display_Local::DisplayWorld().ApplyAndSaveGraphics();
        FinishBack2D();
    };
    auto const pfnCancel = []() {
        ZT_FrontEnd_Options_Neighbours& rxBoxWorld = ZT_FrontEnd_Options_Display_Local::DisplayWorld();
        // The reload fills the requested set and applies nothing, so it has to come before
        // ApplyGraphics, which is handed that same set.
        rxBoxWorld.ReloadGraphicsFromIni();
        rxBoxWorld.ApplyGraphics(rxBoxWorld.GetRequestedGraphicsOptions());
        FinishBack2D();
    };
    rxWorld.OpenConfirm(pfnOK, pfnCancel, ZT_FrontEnd_Options::kuConfirmFlags, kuBackText);
    rxWorld.SetMessageBoxStartUpWidget(kuNoButton);
}

// Runs as the OK action of SetToDefaults. It resets the display record and the graphics options,
// then applies them at once without a further question.
void ZT_FrontEnd_Options_Display::ResetToDefault()
{
    ZT_FrontEnd_Options_Neighbours& rxWorld = ZT_FrontEnd_Options_Display_Local::DisplayWorld();
    s_xDisplaySettings.SetLocalToDefaults();
    rxWorld.GetProfile().SetDisplaySettings(s_xDisplaySettings);
    // The defaults are written into the page's starting options, so OnUpdate from then on compares
    // against the defaults and not against the options found on entry.
    rxWorld.ResetGraphicsToDefaults(s_xOriginalTolvaGraphicsOptions);
    // The getter returns a reference, so this overwrites the requested set itself. It must precede
    // ApplyAndSaveGraphics, which applies that set.
    rxWorld.GetRequestedGraphicsOptions() = s_xOriginalTolvaGraphicsOptions;
    rxWorld.ResizePageAndChildren(kuResizedPage);
    rxWorld.ApplyAndSaveGraphics();
}

bool ZT_FrontEnd_Options_Display::PrintResolution(unsigned int uIndex)
{
    ZT_FrontEnd_Options_Neighbours& rxWorld = ZT_FrontEnd_Options_Display_Local::DisplayWorld();
    std::vector<unsigned int> const xWidths = rxWorld.GetResolutionWidths();
    unsigned int uHeight = 0;
    // The index test comes first and guards the element access behind it. With an empty list every
    // index fails. Only widths are listed, so the height is derived: 1280 on a 16:9 screen prints
    // as 1280 x 720.
    if (uIndex >= xWidths.size() || !ZT_FrontEnd_Options_Display_Local::HeightForWidth(xWidths[uIndex], rxWorld.GetAspectRatio(), uHeight))
        return false;
    Tolva_CommandConsole::Printf("%u x %u", xWidths[uIndex], uHeight);
    return true;
}

// Switches at once and asks afterwards. The size in use is stored in the profile first, because
// RevertResolution reads it from there: going from 1920 x 1080 to 1280 x 720 leaves 1920 x 1080 in
// the record, and a cancel sets that again.
bool ZT_FrontEnd_Options_Display::ChangeResolution(unsigned int uIndex, bool bApplySelected)
{
    ZT_FrontEnd_Options_Neighbours& rxWorld = ZT_FrontEnd_Options_Display_Local::DisplayWorld();
    std::vector<unsigned int> const xWidths = rxWorld.GetResolutionWidths();
    unsigned int uHeight = 0;
    if (uIndex >= xWidths.size() || !ZT_FrontEnd_Options_Display_Local::HeightForWidth(xWidths[uIndex], rxWorld.GetAspectRatio(), uHeight))
        return false;
    unsigned int uWidth = 0, uOldHeight = 0;
    // Must be read before SetResolution below, while the old size is still the current one.
    rxWorld.GetCurrentResolution(uWidth, uOldHeight);
    ZT_FrontEnd_Options_Display_Local::EditProfileDisplay([&](ZT_Platform_DisplaySettings& rx) {
        // The stored index comes from the current graphics options when the selected entry is
        // applied; otherwise the record keeps the index it had.
        rx.SetResolution(uWidth, uOldHeight, bApplySelected ? rxWorld.GetCurrentGraphicsOptions().m_uLastValue : rx.m_uResolutionIndex);
    });
    auto const pfnApply = []() { ZT_FrontEnd_Options_Display_Local::DisplayWorld().ApplyAndSaveGraphics(); };
    // The unary plus turns the lambda into a function pointer, which the conditional needs to
    // share a type with nullptr.
    rxWorld.OpenConfirm(bApplySelected ? +pfnApply : nullptr, &RevertResolution, ZT_FrontEnd_Options::kuConfirmFlags,
                        ZT_GUIMenu_MessageBox_Confirm::kuResolutionChangeText);
    rxWorld.SetResolution(xWidths[uIndex], uHeight);
    s_bDisplaySettingsChanged = true;
    // Brings the page's copy in line with the record just edited. Without it the next OnUpdate
    // would find a difference and write the older copy over the stored size.
    s_xDisplaySettings = rxWorld.GetProfile().GetDisplaySettings();
    return true;
}

// Goes back to the size ChangeResolution stored in the profile, so it depends on that record not
// being overwritten while the box is open.
void ZT_FrontEnd_Options_Display::RevertResolution()
{
    ZT_FrontEnd_Options_Neighbours& rxWorld = ZT_FrontEnd_Options_Display_Local::DisplayWorld();
    ZT_Platform_DisplaySettings const& rxRecord = rxWorld.GetProfile().GetDisplaySettings();
    rxWorld.SetResolution(rxRecord.m_uResolutionWidth, rxRecord.m_uResolutionHeight);
}

void ZT_FrontEnd_Options_Display::ApplySelectedWindowMode()
{
    ZT_FrontEnd_Options_Neighbours& rxWorld = ZT_FrontEnd_Options_Display_Local::DisplayWorld();
    // The target is the opposite of the mode in use, so calling this from full screen records
    // windowed.
    bool const bFullScreen = !rxWorld.IsFullScreen();
    ZT_FrontEnd_Options_Display_Local::EditProfileDisplay([bFullScreen](ZT_Platform_DisplaySettings& rx) { rx.m_bFullScreen = bFullScreen; });
    // Stays raised while the box is open. Both answers carry the action that lowers it, so neither
    // can leave it set.
    rxWorld.SetChangingWindowMode(true);
    rxWorld.OpenConfirm(&ZT_FrontEnd_Options_Display_Local::ClearChangingWindowMode, &ZT_FrontEnd_Options_Display_Local::ClearChangingWindowMode,
                        ZT_FrontEnd_Options::kuConfirmFlags, ZT_GUIMenu_MessageBox_Confirm::kuWindowModeChangeText);
    s_bDisplaySettingsChanged = true;
    // Copied back for the same reason as in ChangeResolution: OnUpdate would otherwise put the old
    // full screen value back into the profile.
    s_xDisplaySettings = rxWorld.GetProfile().GetDisplaySettings();
}

// Compares addresses, so an action counts as a revert only when it is listed here; a new one must
// be added. Null, meaning the box has no action, gives false.
bool ZT_FrontEnd_Options_Display::IsRevertAction(void (*pfnAction)())
{
    return pfnAction && (pfnAction == &RevertResolution || pfnAction == &ZT_FrontEnd_Options_Display_Local::ClearChangingWindowMode);
}

void ZT_FrontEnd_Options_Display::PrintQualityName(unsigned int uLevel, bool bCustom)
{
    // The bound protects the text table. A level past its end prints nothing, unless it is the
    // custom level and the caller allows it.
    if (uLevel < kuNumQualityNames)
        ZT_FrontEnd_Options::PrintMenuText(kauQualityTexts[uLevel]);
    else if (bCustom && uLevel == Tolva_BaseGraphicsOptionsSet::kuCustomDetail)
        ZT_FrontEnd_Options::PrintMenuText(kuCustomText);
}

// Returns the page's statics to their starting values; the profile and the graphics options are
// not touched. Lowering s_bOriginalOptionsValid is what lets the next OnInit take its copies
// again.
void ZT_FrontEnd_Options_Display::Test_Reset()
{
    s_xDisplaySettings = ZT_Platform_DisplaySettings();
    s_xOriginalTolvaGraphicsOptions = Tolva_BaseGraphicsOptionsSet();
    s_bDisplaySettingsChanged = false;
    s_bOriginalOptionsValid = false;
    s_uSelectedResolution = 0;
}
