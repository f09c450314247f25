#pragma once
// ZT_FrontEnd_Options_Neighbours: what the options pages ask of the systems
// around them. Installable; the default answers from the built systems (the
// local player's profile, profile slot 0 of the save system, the game's
// confirmation box, the "Menu" texts, the sound events and mixer channels,
// the dynamic-music automation, the core state, the graphics options, the
// screen's aspect ratio, the menu pages) and neutrally where a part is not
// built yet:
// - the focused page's widgets (sliders, the layout list box, the kill-cam
//   option buttons, the resolution list): none, so no slider is highlighted
//   and no list or button is touched;
// - the platform's list of available resolutions: empty (the device runs at
//   its screen's own size), and the window stays full screen;
// - the graphics settings' ini file holds nothing on this platform: a save
//   writes nothing and a reload gives the platform's defaults (both are
//   counted).
//
//   ZT_FrontEnd_Options_Neighbours::Set(&xFake);   // until Set(nullptr)
//
// Threads: main thread only.
#include <vector>

class Tolva_BaseGraphicsOptionsSet;
class ZT_PlayerProfile;

class ZT_FrontEnd_Options_Neighbours
{
public:
    typedef void (*Action)();

    virtual ~ZT_FrontEnd_Options_Neighbours() = default;
    static ZT_FrontEnd_Options_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_FrontEnd_Options_Neighbours* pxNeighbours);

    // -- Profile ---------------------------------------------------------------------------
    virtual ZT_PlayerProfile& GetProfile();
    virtual void SaveProfileSlot();

    // -- Boxes and pages -------------------------------------------------------------------
    // The confirmation box with its actions (either may be null).
    virtual void OpenConfirm(Action pfnOnOK, Action pfnOnCancel, unsigned int uFlags, unsigned int uText);
    virtual bool IsConfirmBoxOpen() const;
    virtual void CloseConfirmBox();
    // The message-box page's start-up widget (when the page is loaded and
    // holds it).
    virtual void SetMessageBoxStartUpWidget(unsigned int uWidget);
    virtual void BackOutOfPage(unsigned int uPage);
    // The page and each of its layer pages fitted again to the menu area
    // (the page's own auto-resize), each only while it is open.
    virtual void ResizePageAndChildren(unsigned int uPage);
    virtual wchar_t const* GetMenuText(unsigned int uText) const;

    // -- Sound -----------------------------------------------------------------------------
    virtual bool IsBinauralAvailable() const;
    virtual void SetChannelIgnoresGameTimeScale(unsigned int uChannel, bool bIgnore);
    virtual bool IsFrontEndCoreState() const;
    // Stops the handle's sound with the event's fade-out and outro (-1 after).
    virtual void StopSound(int& riHandle);
    // Plays the event, when it exists, on the handle: not positioned, scales
    // 1.0, no owner.
    virtual void PlaySound(unsigned int uEvent, int& riHandle);
    virtual void BeginMusicAutomation(unsigned int uAutomation);
    virtual void StopMusicAutomation();

    // -- Widgets of the focused page, found by local name (ZT_FrontEnd_Options_WidgetAnswers.cpp)
    // The slider's state, 0 when there is no slider of that local name.
    virtual unsigned int GetSliderState(unsigned int uSlider) const;
    // The list box updated by the time; false when there is none.
    virtual bool UpdateListBox(unsigned int uList, float fTime);
    // The list box's selection, -1 without one.
    virtual int GetListBoxSelection(unsigned int uList) const;
    // Selects the entry (when the index is not negative) and focuses the list on it.
    virtual void SelectAndFocusListBox(unsigned int uList, int iIndex);
    virtual void LimitListBox(unsigned int uList, unsigned int uEntries);
    // A button widget (type 2001) of that local name on the page (loaded,
    // not only focused) selected and made its start-up widget; false when
    // there is none.
    virtual bool SelectPageButton(unsigned int uPage, unsigned int uButton);
    virtual float GetGameTime() const;

    // -- Display ---------------------------------------------------------------------------
    virtual std::vector<unsigned int> GetResolutionWidths() const { return {}; }
    virtual float GetAspectRatio() const;
    virtual void GetCurrentResolution(unsigned int& ruWidth, unsigned int& ruHeight) const;
    virtual void SetResolution(unsigned int uWidth, unsigned int uHeight);
    virtual bool IsFullScreen() const { return true; }
    virtual Tolva_BaseGraphicsOptionsSet& GetCurrentGraphicsOptions();
    virtual Tolva_BaseGraphicsOptionsSet& GetRequestedGraphicsOptions();
    virtual void SetApplyRequestedOnUpdate(bool bApply);
    virtual void SetChangingWindowMode(bool bChanging);
    // Applies the requested set and saves the current one to the ini file
    // (on this platform saving writes nothing: it is counted).
    virtual void ApplyAndSaveGraphics();
    // Loads the requested set from the ini file: on this platform no option
    // is read from it, so loading gives the platform's defaults (counted).
    virtual void ReloadGraphicsFromIni();
    virtual void ApplyGraphics(Tolva_BaseGraphicsOptionsSet const& rxSet);
    // The engine's defaults into the set.
    virtual void ResetGraphicsToDefaults(Tolva_BaseGraphicsOptionsSet& rxSet);

    unsigned int GetGraphicsSaves() const { return m_uGraphicsSaves; }
    unsigned int GetGraphicsReloads() const { return m_uGraphicsReloads; }

protected:
    unsigned int m_uGraphicsSaves = 0;
    unsigned int m_uGraphicsReloads = 0;
};
