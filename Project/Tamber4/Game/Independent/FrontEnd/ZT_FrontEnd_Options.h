#pragma once
// The options menu's screen classes: the root page (build version, page
// number, saving a changed profile on back), audio, controls, control
// layout, display, game options and credits. Each settings page edits a
// working copy of one settings record of the player profile through console
// variables bound to the copy's fields, writes the copy back into the
// profile when it differs, and saves profile slot 0 when the page closes;
// settings that did not change are neither written nor saved. Resets to
// defaults ask the confirmation box first.
//
// Reached through "Frontend.Options.*" (ZT_FrontEnd_Options::AddCmdsAndVars,
// from ZT_FrontEnd::AddCommands). The whole-profile reset of the save system
// calls ResetAllToDefaults. What the pages ask of other systems goes through
// ZT_FrontEnd_Options_Neighbours.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Apple/FrontEnd/Options/ZT_Platform_DisplaySettings.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_GeneralGameSettings.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_ProfileSettings.h"
#include "Tolva/Independent/Rendering/Tolva_BaseGraphicsOptionsSet.h"

class ZT_FrontEnd_Options
{
public:
    static constexpr unsigned int kuMenuTextPage = 0x0033155Fu; // "Menu"
    static constexpr unsigned int kuConfirmFlags = 8;
    static constexpr unsigned int kuResetText = 0x577CBEC8u;

    // Every options page's console names.
    static void AddCmdsAndVars();
    // The four pages' resets of the whole-profile reset, in its order: game,
    // audio, display, controls.
    static void ResetAllToDefaults();
    // Prints "%S - %S" of the build's two version strings.
    static void PrintVersionString();
    static int GetPageNumber() { return s_iOptionsPageNumber; }
    // Prints a "Menu" text with "%s"; false (nothing printed) when it is missing.
    static bool PrintMenuText(unsigned int uText);
    // Saves profile slot 0; the profile's changes are then saved.
    static void SaveProfile();

    static void Test_Reset();

private:
    struct Console;
    static inline int s_iOptionsPageNumber = 0;
};

class ZT_FrontEnd_Options_Audio
{
public:
    static constexpr unsigned int kuNumChannels = 5;
    static constexpr unsigned int kauChannels[kuNumChannels] = {0xDD311953u, 0xCC48DB33u, 0xD2E24374u, 0x06B2E132u, 0xE90DFAF3u};
    static constexpr unsigned int kuRestrictionFlags = 4;
    // Sliders and their preview events.
    static constexpr unsigned int kuEffectsSlider = 0xA478FA01u;
    static constexpr unsigned int kuSpeechSlider = 0x00CC651Au;
    static constexpr unsigned int kuMusicSlider = 0xA73F7321u;
    static constexpr unsigned int kuMasterSlider = 0x0603629Au;
    static constexpr unsigned int kuEffectsEvent = 0xD5862C6Au;
    static constexpr unsigned int kuSpeechEvent = 0xD58638C4u;
    static constexpr unsigned int kuMusicEvent = 0x8C5EF8CAu;
    // Slider states that count as highlighted.
    static constexpr unsigned int kuHighlightState = 32;
    static constexpr unsigned int kuHighlightStatePressed = 1024;

    static void AddCmdsAndVars();
    static void OnInit();
    static void OnUpdate();
    static void OnDeInit();
    static void SetSoundMixersToIgnoreGameTimeScale(bool bIgnore);
    // The sound defaults into the working copy and the profile.
    static void ResetToDefault();

    static ZT_SoundSettings& GetWorkingCopy() { return s_xSoundSettings; }
    static bool HasChanged() { return s_bAudioSettingsChanged; }
    static int GetPreviewHandle(unsigned int uSlider);

    static void Test_Reset();

private:
    struct Console;
    static void PreviewSlider(unsigned int uSlider, bool bChanged, unsigned int uEvent, int& riHandle);
    static void StopPreviews();

    static inline ZT_SoundSettings s_xSoundSettings;
    static inline bool s_bAudioSettingsChanged = false;
    static inline int s_iSFXHandle = -1;
    static inline int s_iSpeechHandle = -1;
    static inline int s_iMusicHandle = -1;
    static inline int s_iMasterHandle = -1;
};

class ZT_FrontEnd_Options_Controls
{
public:
    static void AddCmdsAndVars();
    static void OnInit();
    static void OnDeInit();
    static void ResetToDefault();
    // A sensitivity 0 to 1 as the percentage the page prints (halves away from zero).
    static int SensitivityPercent(float fSensitivity);

    static ZT_ControlsSettings& GetWorkingCopy() { return s_xControlsSettings; }
    static bool HasEnteredMotionControls() { return s_bEnteredMotionControls; }

    static void Test_Reset();

private:
    struct Console;
    static inline ZT_ControlsSettings s_xControlsSettings;
    static inline bool s_bUsingSteamController = false;
    static inline bool s_bEnteredMotionControls = false;
};

class ZT_FrontEnd_Options_ControlLayout
{
public:
    static constexpr unsigned int kuLayoutList = 0xE85E733Cu;
    static constexpr unsigned int kuNumLayoutNames = 3;

    static void AddCmdsAndVars();
    static void OnUpdate();
    static void OnDeInit();
    // "A", "B", "C" for 0 to 2; null past them.
    static char const* GetLayoutName(unsigned int uIndex);

    static void Test_Reset() { s_bFirstUpdate = false; }

private:
    struct Console;
    static inline bool s_bFirstUpdate = false;
};

class ZT_FrontEnd_Options_Display
{
public:
    static constexpr unsigned int kuResolutionList = 0x5BA87316u;
    static constexpr unsigned int kuDisplayPage = 0x247865E3u;
    static constexpr unsigned int kuDisplayPage2D = 0xE7F67F95u;
    static constexpr unsigned int kuResizedPage = 0x0154B940u;
    static constexpr unsigned int kuBackText = 0x95E840A5u;
    static constexpr unsigned int kuNoButton = 0x0F5C4B70u;
    static constexpr unsigned int kuOffText = 0xD1D593B1u;
    static constexpr unsigned int kuCustomText = 0x960526EFu;
    static constexpr unsigned int kuWindowedText = 0x59A6BDBAu;
    static constexpr unsigned int kuFullScreenText = 0x4532624Eu;
    static constexpr unsigned int kuNumQualityNames = 4;
    static constexpr unsigned int kauQualityTexts[kuNumQualityNames] = {0x934C84ECu, 0x3913056Bu, 0xD6AB8B5Eu, 0x7DED8794u};

    static void AddCmdsAndVars();
    static void OnInit();
    static void OnUpdate();
    static void OnDeInit();
    static void OnBack();
    static void OnBack2D();
    // What the display page's reset does after its confirmation.
    static void ResetToDefault();
    // Prints the index-th resolution as "%u x %u"; false past the list or
    // when the aspect ratio is not a usable number.
    static bool PrintResolution(unsigned int uIndex);
    // Changes to the resolution of the index, keeping the current one to
    // revert to; false (nothing changed) for an index past the list.
    static bool ChangeResolution(unsigned int uIndex, bool bApplySelected);
    static void ApplySelectedWindowMode();
    // Prints a quality level's name (4 and up: the custom text when bCustom).
    static void PrintQualityName(unsigned int uLevel, bool bCustom);
    // Whether the action is one of the page's timed reverts (the resolution's
    // or the window mode's cancel action): the confirmation box counts those
    // down and runs them by itself when the time is up.
    static bool IsRevertAction(void (*pfnAction)());

    static ZT_Platform_DisplaySettings& GetWorkingCopy() { return s_xDisplaySettings; }
    static bool HasChanged() { return s_bDisplaySettingsChanged; }
    static unsigned int GetSelectedResolution() { return s_uSelectedResolution; }

    static void Test_Reset();

private:
    struct Console;
    static void RevertResolution();
    static void ApplyAndSave();
    static void FinishBack2D();

    static inline ZT_Platform_DisplaySettings s_xDisplaySettings;
    static inline Tolva_BaseGraphicsOptionsSet s_xOriginalTolvaGraphicsOptions;
    static inline bool s_bDisplaySettingsChanged = false;
    static inline bool s_bOriginalOptionsValid = false;
    static inline unsigned int s_uSelectedResolution = 0;
};

class ZT_FrontEnd_Options_Game
{
public:
    static constexpr unsigned int kuNumFrequencies = 6;
    static constexpr unsigned int kauFrequencyTexts[kuNumFrequencies] = {0x2CBA4788u, 0x23E202BFu, 0x1644A2C2u,
                                                                        0xF0676F39u, 0x2FC1169Eu, 0x8C3D9311u};
    static constexpr unsigned int kuDefaultFrequency = 3;
    static constexpr unsigned int kuBulletCamPage = 0xA20CFB63u;
    static constexpr unsigned int kuMeleeCamPage = 0x77732345u;
    static constexpr unsigned int kuOptionButtonBase = 0x51E3F0CAu;

    static void AddCmdsAndVars();
    static void OnInit();
    static void OnDeInit();
    static void OnBulletCamSettingsUpdate();
    // The option button of the frequency on the page.
    static void FocusFrequencyButton(unsigned int uPage, unsigned int uFrequency);
    // Prints the frequency's name; false above 5.
    static bool PrintFrequencyName(unsigned int uFrequency);

    static void SetInitialSetUpCompleted() { s_xGeneralGameSettings.m_bInitialSetUpCompleted = true; }
    static bool GetInitialSetUpCompleted() { return true; }
    static bool GetHasChanged();
    static void ApplySettings();
    static void ResetToDefault(bool bSave);

    static ZT_GeneralGameSettings& GetWorkingCopy() { return s_xGeneralGameSettings; }
    static bool GetKillCamToggle() { return s_bKillCamOverallToggle; }

    static void Test_Reset();

private:
    struct Console;
    static inline ZT_GeneralGameSettings s_xGeneralGameSettings;
    static inline bool s_bKillCamOverallToggle = true;
    static inline bool s_bHasInitialisedSettings = false;
};

class ZT_FrontEnd_Options_Credits
{
public:
    static constexpr unsigned int kuAutomation = 0x76F03F60u;
    static void AddCmdsAndVars();
};
