/*
 * Answers the options pages' requests by passing them on to the profile, save, menu, sound and
 * graphics systems. Callers go through Get, which returns the installed object or else a shared
 * default, so a replacement can override single calls without the pages knowing. Most calls hold
 * no state of their own: they read or write the statics of those systems, and the getters for the
 * profile and the graphics sets hand out references to the live objects. Applying always works
 * from the requested graphics set, so that set has to be filled before ApplyAndSaveGraphics is
 * called.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Options_Neighbours.h"

#include "Project/Tamber4/Game/Apple/FrontEnd/Options/ZT_Platform_DisplaySettings.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBoxes.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_DMS_Automation.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

namespace ZT_FrontEnd_Options_Neighbours_Local
{
namespace
{
// Not owned: null selects the default, and nothing here deletes the object.
ZT_FrontEnd_Options_Neighbours* g_pxOptionsNeighbours = nullptr;
constexpr unsigned int kuOptionsMenuTextSheet = 0x0033155Fu; // "Menu"
constexpr unsigned int kuOptionsNoOwner = 999;
} // namespace
} // namespace ZT_FrontEnd_Options_Neighbours_Local

ZT_FrontEnd_Options_Neighbours& ZT_FrontEnd_Options_Neighbours::Get()
{
    // Built on the first call and kept for the rest of the run, so its save and reload counts
    // carry on across changes of the installed object.
    static ZT_FrontEnd_Options_Neighbours s_xDefault;
    return ZT_FrontEnd_Options_Neighbours_Local::g_pxOptionsNeighbours ? *ZT_FrontEnd_Options_Neighbours_Local::g_pxOptionsNeighbours
                                                                       : s_xDefault;
}

// Stores only the pointer, so the object must outlive its installation, or Set(nullptr) must come
// first. References already obtained from Get still point to the previous object.
void ZT_FrontEnd_Options_Neighbours::Set(ZT_FrontEnd_Options_Neighbours* pxNeighbours)
{
    ZT_FrontEnd_Options_Neighbours_Local::g_pxOptionsNeighbours = pxNeighbours;
}

ZT_PlayerProfile& ZT_FrontEnd_Options_Neighbours::GetProfile() { return ZT_Player::s_xPlayerProfile; }

void ZT_FrontEnd_Options_Neighbours::SaveProfileSlot() { ZT_SaveGame::SaveSlot(0); }

void ZT_FrontEnd_Options_Neighbours::OpenConfirm(Action pfnOnOK, Action pfnOnCancel, unsigned int uFlags, unsigned int uText)
{
    ZT_GUIMenu_MessageBox_Confirm& rxBox = ZT_GUIMenu_MessageBox_Confirm::Get();
    rxBox.OpenConfirmExecute(pfnOnOK, pfnOnCancel, uFlags, false, uText);
}

bool ZT_FrontEnd_Options_Neighbours::IsConfirmBoxOpen() const { return ZT_GUIMenu_MessageBox_Confirm::Get().IsOpen(); }

void ZT_FrontEnd_Options_Neighbours::CloseConfirmBox()
{
    // The close call names no particular box, so it is made only while the confirmation box is the
    // one known to be open. This also makes the method harmless to call on every page exit.
    if (ZT_GUIMenu_MessageBox_Confirm::Get().IsOpen())
        Tolva_GUIMenu_MessageBox_System::CloseMsgBoxMenuPage();
}

// An id with no page behind it is ignored.
void ZT_FrontEnd_Options_Neighbours::BackOutOfPage(unsigned int uPage)
{
    if (Tolva_GUIMenu_Menu_Page* const pxPage = Tolva_GUIMenu_System::GetMenuPageByID(uPage))
        pxPage->BackOut(true, true);
}

void ZT_FrontEnd_Options_Neighbours::ResizePageAndChildren(unsigned int uPage)
{
    Tolva_GUIMenu_Menu_Page* const pxPage = Tolva_GUIMenu_System::GetMenuPageByID(uPage);
    if (!pxPage)
        return;
    // The open test covers only the page's own resize. A closed page still has its layers visited
    // below, as each of them may be open.
    if (Tolva_GUIMenu_System::IsMenuPageOpenByID(uPage))
        pxPage->AutoResize();
    for (unsigned int u = 0; u < pxPage->GetNumberLayers(); ++u)
    {
        unsigned int const uLayer = pxPage->GetLayer(u);
        // A page can list its own id among its layers. That entry is treated as null, so the page
        // is not resized a second time.
        Tolva_GUIMenu_Menu_Page* const pxLayer = uLayer != uPage ? Tolva_GUIMenu_System::GetMenuPageByID(uLayer) : nullptr;
        if (pxLayer && Tolva_GUIMenu_System::IsMenuPageOpenByID(uLayer))
            pxLayer->AutoResize();
    }
}

wchar_t const* ZT_FrontEnd_Options_Neighbours::GetMenuText(unsigned int uText) const
{
    using namespace ZT_FrontEnd_Options_Neighbours_Local;
    // Checks first and gives null for an unknown text, so callers must be ready for a null
    // pointer.
    return Tolva_HashedLocalisedText::IsValidString(kuOptionsMenuTextSheet, uText)
               ? Tolva_HashedLocalisedText::GetString(kuOptionsMenuTextSheet, uText)
               : nullptr;
}

bool ZT_FrontEnd_Options_Neighbours::IsBinauralAvailable() const { return Tolva_Audio_System::Platform_IsBinauralAvailable(); }

void ZT_FrontEnd_Options_Neighbours::SetChannelIgnoresGameTimeScale(unsigned int uChannel, bool bIgnore)
{
    Tolva_Sound_Mixer_Channel* const pxChannel = Tolva_Sound_Mixer_System::FindChannelInternal(uChannel);
    if (!pxChannel)
        return;
    // The settings are copied, one field is changed and the whole set is put back, so the
    // channel's other settings stay as they were. A channel that is not found is skipped.
    Tolva_Sound_Mixer_Channel_Settings xSettings = pxChannel->GetSettings();
    xSettings.m_bIgnoreGameSpeedPitch = bIgnore;
    pxChannel->Set(xSettings, 0.0f);
}

bool ZT_FrontEnd_Options_Neighbours::IsFrontEndCoreState() const { return ZT_Core::IsFrontEndStateCurrent(); }

void ZT_FrontEnd_Options_Neighbours::StopSound(int& riHandle)
{
    // A handle of -1 means no sound is held, so stopping twice does nothing the second time.
    if (riHandle != -1)
        Tolva_Sound_Event_System::Stop(riHandle, -1.0f, true);
    riHandle = -1;
}

void ZT_FrontEnd_Options_Neighbours::PlaySound(unsigned int uEvent, int& riHandle)
{
    // When the event does not exist the handle is left as it was, so a caller that wants -1 in
    // that case must set it beforehand, as StopSound does.
    if (Tolva_Sound_Event const* const pxEvent = Tolva_Sound_Event_Storage::FindEvent(uEvent))
        Tolva_Sound_Event_System::PlayEvent(pxEvent, &riHandle, nullptr, 1.0f, ZT_FrontEnd_Options_Neighbours_Local::kuOptionsNoOwner, 1.0f);
}

void ZT_FrontEnd_Options_Neighbours::BeginMusicAutomation(unsigned int uAutomation) { Tolva_DMS_Automation::BeginAutomation(uAutomation); }

void ZT_FrontEnd_Options_Neighbours::StopMusicAutomation() { Tolva_DMS_Automation::StopAutomation(); }

float ZT_FrontEnd_Options_Neighbours::GetGameTime() const { return Tolva_Timers::GetGameTime(); }

// Handed on unchecked; the display page tests it for zero, NaN and infinity before dividing by it.
float ZT_FrontEnd_Options_Neighbours::GetAspectRatio() const { return ZT_Platform_DisplaySettings::s_fAspectRatio; }

void ZT_FrontEnd_Options_Neighbours::GetCurrentResolution(unsigned int& ruWidth, unsigned int& ruHeight) const
{
    ruWidth = Tolva_GraphicsOptions::s_xCurrentOptions.m_uResolutionWidth;
    ruHeight = Tolva_GraphicsOptions::s_xCurrentOptions.m_uResolutionHeight;
}

void ZT_FrontEnd_Options_Neighbours::SetResolution(unsigned int uWidth, unsigned int uHeight)
{
    Tolva_GraphicsOptions::Platform_SetResolution(uWidth, uHeight, false);
}

// A reference to the engine's own set: writing through it changes the options in use without
// applying them. Copy it to keep a snapshot, as the display page does on entry.
Tolva_BaseGraphicsOptionsSet& ZT_FrontEnd_Options_Neighbours::GetCurrentGraphicsOptions() { return Tolva_GraphicsOptions::s_xCurrentOptions; }

Tolva_BaseGraphicsOptionsSet& ZT_FrontEnd_Options_Neighbours::GetRequestedGraphicsOptions() { return Tolva_GraphicsOptions::s_xRequestedOptions; }

void ZT_FrontEnd_Options_Neighbours::SetApplyRequestedOnUpdate(bool bApply) { Tolva_GraphicsOptions::s_bApplyRequestedSettingsOnUpdate = bApply; }

void ZT_FrontEnd_Options_Neighbours::SetChangingWindowMode(bool bChanging) { Tolva_GraphicsOptions::s_bIsChangingWindowMode = bChanging; }

void ZT_FrontEnd_Options_Neighbours::ApplyAndSaveGraphics()
{
    // Reads the requested set as it stands at this moment; edits made to it afterwards wait for
    // the next call.
    Tolva_GraphicsOptions::ApplySettings(Tolva_GraphicsOptions::s_xRequestedOptions);
    ++m_uGraphicsSaves;
}

void ZT_FrontEnd_Options_Neighbours::ReloadGraphicsFromIni()
{
    // Goes through the two virtual calls, so an installed object that overrides either of them is
    // respected. Only the requested set changes; a caller that wants it in effect follows with
    // ApplyGraphics.
    ResetGraphicsToDefaults(GetRequestedGraphicsOptions());
    ++m_uGraphicsReloads;
}

// Applies the given set without raising the save count, unlike ApplyAndSaveGraphics.
void ZT_FrontEnd_Options_Neighbours::ApplyGraphics(Tolva_BaseGraphicsOptionsSet const& rxSet) { Tolva_GraphicsOptions::ApplySettings(rxSet); }

void ZT_FrontEnd_Options_Neighbours::ResetGraphicsToDefaults(Tolva_BaseGraphicsOptionsSet& rxSet) { rxSet.SetToDefaults(); }
