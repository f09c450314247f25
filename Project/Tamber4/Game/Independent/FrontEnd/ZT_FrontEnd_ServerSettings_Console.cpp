/*
 * Binds the Frontend.ServerSettings console names to the settings pages, so that they can be
 * driven by name: run a page action, step a value, or print the text or number of a row. The
 * handlers keep no state of their own; they read and change the page class's static lists,
 * selection indices and working settings. The three list boxes share one set of handler templates,
 * told apart by an offset into the current rows. AddCommands registers it all, together with the
 * mode commands and the two index variables.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServerSettings.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cwchar>

// As a nested type this may use the page class's non-public members, and its handlers are static
// so that their plain addresses can be registered. With the help flag set a handler does nothing
// and returns true; otherwise false means that the row asked for does not exist.
struct ZT_FrontEnd_ServerSettings::Console
{
    static bool Init(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_ServerSettings::Init();
        return true;
    }
    static bool DeInit(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_ServerSettings::DeInit();
        return true;
    }
    // The page function's own answer is dropped here and in OnAccept below, so the command returns
    // true even when a lobby client is refused and nothing changes.
    static bool Cancel(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_ServerSettings::Cancel();
        return true;
    }
    static bool OnAccept(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_ServerSettings::OnAccept();
        return true;
    }
    static bool OnChangePreset(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_ServerSettings::OnChangePreset();
        return true;
    }
    static bool OnChangeGameMode(bool bHelp)
    {
        if (!bHelp)
        {
            // The lists must be rebuilt for the new mode first, because OnChangePreset picks its
            // preset by row from them. The selected row number is kept, so it now points into the
            // new mode's list; a row past its end applies no preset values.
            ZT_FrontEnd_ServerSettings::InitialiseCurrentGameModeSettings(ZT_Settings::s_xGame.m_uGameMode);
            ZT_FrontEnd_ServerSettings::OnChangePreset();
        }
        return true;
    }
    // Keeps at most kuLobbyStringChars - 1 characters. wcsncpy writes no terminator when the text
    // fills its count, so the last element is set by hand. Null text is stored as an empty string.
    static void CopyLobbyText(wchar_t (&rawcOut)[ZT_Game_Settings::kuLobbyStringChars], wchar_t const* wszText)
    {
        std::wcsncpy(rawcOut, wszText ? wszText : L"", ZT_Game_Settings::kuLobbyStringChars - 1);
        rawcOut[ZT_Game_Settings::kuLobbyStringChars - 1] = 0;
    }
    static bool AcceptLobbyName(wchar_t const* wszText, bool, bool bHelp)
    {
        // The text goes into the working copy, so the live game has the new name only after
        // OnAccept. The password below works the same way.
        if (!bHelp)
            CopyLobbyText(s_xGameSettings.m_awcLobbyName, wszText);
        return true;
    }
    static bool AcceptLobbyPassword(wchar_t const* wszText, bool, bool bHelp)
    {
        if (!bHelp)
            CopyLobbyText(s_xGameSettings.m_awcLobbyPassword, wszText);
        return true;
    }
    // Makes one handler for each page function at compile time. The function must take nothing and
    // return void, so OnAccept and Cancel, which return bool, cannot go through it.
    template <void (*ACTION)()>
    static bool Action(bool bHelp)
    {
        if (!bHelp)
            ACTION();
        return true;
    }
    static bool IsUsingAnyPreset(bool bHelp)
    {
        if (!bHelp)
            Tolva_CommandConsole::Printf("%d", ZT_FrontEnd_ServerSettings::IsUsingAnyPreset() ? 1 : 0);
        return true;
    }
    static bool IsTeamGame(bool bHelp)
    {
        if (!bHelp)
            Tolva_CommandConsole::Printf("%d", ZT_GameMode::IsTeamBased(s_xGameSettings.m_uGameMode) ? 1 : 0);
        return true;
    }
    static bool NumPresets(bool bHelp)
    {
        if (!bHelp)
            Tolva_CommandConsole::Printf("%d", static_cast<int>(s_axCurrentGameModePresets.size()));
        return true;
    }
    // Valid rows run from 0 to size - 1. The handlers that index the preset list by row ask here
    // first, so -1, which stands for no selection, is refused.
    static bool PresetRowExists(int iRow) { return iRow >= 0 && static_cast<unsigned int>(iRow) < s_axCurrentGameModePresets.size(); }
    static bool IsPresetSelected(int iRow, bool, bool bHelp)
    {
        if (bHelp)
            return true;
        if (!PresetRowExists(iRow))
            return false;
        // While any preset is allowed the selection is -1, so each existing row prints 0.
        Tolva_CommandConsole::Printf("%d", iRow == s_iSelectedPreset ? 1 : 0);
        return true;
    }
    static bool IsCustomPreset(int iRow, bool, bool bHelp)
    {
        if (bHelp)
            return true;
        if (!PresetRowExists(iRow))
            return false;
        // The row is recognised by its preset hash, not by its place in the list.
        Tolva_CommandConsole::Printf(
            "%d", s_axCurrentGameModePresets[static_cast<unsigned int>(iRow)].xSettings.m_uPresetHash == kuCustomPresetHash ? 1 : 0);
        return true;
    }

    // A missing text prints a single space.
    static void PrintText(unsigned int uPage, unsigned int uText)
    {
        wchar_t const* const wszText = ZT_FrontEnd_ServerSettings_Neighbours::Get().GetText(uPage, uText);
        Tolva_CommandConsole::PrintRaw(wszText ? wszText : L" ");
    }
    template <bool DESCRIPTION>
    static bool PresetText(int iRow, bool, bool bHelp)
    {
        if (bHelp)
            return true;
        if (!PresetRowExists(iRow))
            return false;
        ZT_FrontEnd_Preset const& rxPreset = s_axCurrentGameModePresets[static_cast<unsigned int>(iRow)];
        PrintText(rxPreset.uTextPage, DESCRIPTION ? rxPreset.uDescriptionText : rxPreset.uNameText);
        return true;
    }

    // The three option list boxes show the current rows from their offset.
    static ZT_FrontEnd_SettingDefinition const* RowAt(int iAt)
    {
        // The pointer leads into the vector and holds only until the current rows are rebuilt, so
        // use it at once and do not store it.
        if (iAt < 0 || static_cast<unsigned int>(iAt) >= s_axCurrentGameModeSettings.size())
            return nullptr;
        return &s_axCurrentGameModeSettings[static_cast<unsigned int>(iAt)];
    }
    template <int LISTBOX, bool DESCRIPTION>
    static bool RowText(int iRow, bool, bool bHelp)
    {
        if (bHelp)
            return true;
        // The row counts from the top of its own list box; the offset turns it into an index into
        // the full list. With an offset of 10, row 2 would be entry 12.
        ZT_FrontEnd_SettingDefinition const* const pxRow = RowAt(iRow + kaiListboxOffsets[LISTBOX]);
        if (!pxRow)
            return false;
        PrintText(pxRow->uTextPage, DESCRIPTION ? pxRow->uDescriptionText : pxRow->uNameText);
        return true;
    }
    template <int LISTBOX>
    static bool Value(int iRow, bool, bool bHelp)
    {
        // The value is the index here, so the entry count and the "<= 3" test below must change
        // together.
        constexpr unsigned int kauWindTexts[4] = {0x3193ab1du, 0xc4495288u, 0x6d21d7c0u, 0x494815deu};
        if (bHelp)
            return true;
        ZT_FrontEnd_SettingDefinition const* const pxRow = RowAt(iRow + kaiListboxOffsets[LISTBOX]);
        if (!pxRow)
            return false;
        // Read from the working copy, so a stepped value shows before it is accepted.
        unsigned int const uValue = GetSettingValue(s_xGameSettings, pxRow->uOption);
        // Option 3 is tested first and prints a name instead of a number: value 2 prints
        // kauWindTexts[2], and a value above 3 asks for text 0.
        if (pxRow->uOption == 3)
            PrintText(0x9372777fu, uValue <= 3 ? kauWindTexts[uValue] : 0u);
        else if (ShouldDisplaySettingAsString(pxRow->uOption, uValue))
            PrintText(0x0033155Fu, 0x2cba4788u); // "Menu"
        else
            Tolva_CommandConsole::Printf("%d", static_cast<int>(uValue));
        return true;
    }
    template <int LISTBOX>
    static bool EntryType(int iRow, bool, bool bHelp)
    {
        int iType = 0;
        if (bHelp)
            return true;
        if (!GetRowEntryType(iRow + kaiListboxOffsets[LISTBOX], iType))
            return false;
        Tolva_CommandConsole::Printf("%d", iType);
        return true;
    }
    template <int LISTBOX>
    static bool Template(int iRow, bool, bool bHelp)
    {
        int iTemplate = 0;
        if (bHelp)
            return true;
        if (!GetRowTemplate(iRow + kaiListboxOffsets[LISTBOX], iTemplate))
            return false;
        Tolva_CommandConsole::Printf("%d", iTemplate);
        return true;
    }
    template <int LISTBOX, bool UP>
    static bool Step(bool bHelp)
    {
        // The selected setting is also counted within its list box, so it needs the same offset as
        // the rows that are printed.
        if (!bHelp)
            ChangeGameOptionFromListboxIndex(s_iSelectedGameModeSetting + kaiListboxOffsets[LISTBOX], UP);
        return true;
    }

    // The template counts from 0 and the console names from 1: AddListbox<0> registers
    // "PopulateSettingListbox1.Value" and its fellows. The longest name, the Description one, is
    // 59 characters, well within the buffer.
    template <int LISTBOX>
    static void AddListbox()
    {
        wchar_t awcName[96];
        int const iBox = LISTBOX + 1;
        std::swprintf(awcName, 96, L"Frontend.ServerSettings.PopulateSettingListbox%d.Value", iBox);
        Tolva_CommandConsole::AddCmd(awcName, &Value<LISTBOX>);
        std::swprintf(awcName, 96, L"Frontend.ServerSettings.PopulateSettingListbox%d.Text", iBox);
        Tolva_CommandConsole::AddCmd(awcName, &RowText<LISTBOX, false>);
        std::swprintf(awcName, 96, L"Frontend.ServerSettings.PopulateSettingListbox%d.Description", iBox);
        Tolva_CommandConsole::AddCmd(awcName, &RowText<LISTBOX, true>);
        std::swprintf(awcName, 96, L"Frontend.ServerSettings.SettingListbox%d.EntryType", iBox);
        Tolva_CommandConsole::AddCmd(awcName, &EntryType<LISTBOX>);
        std::swprintf(awcName, 96, L"Frontend.ServerSettings.SettingListbox%d.Template", iBox);
        Tolva_CommandConsole::AddCmd(awcName, &Template<LISTBOX>);
        std::swprintf(awcName, 96, L"Frontend.ServerSettings.IncrementSetting.Listbox%d", iBox);
        Tolva_CommandConsole::AddCmd(awcName, &Step<LISTBOX, true>);
        std::swprintf(awcName, 96, L"Frontend.ServerSettings.DecrementSetting.Listbox%d", iBox);
        Tolva_CommandConsole::AddCmd(awcName, &Step<LISTBOX, false>);
    }
};

// Another list box needs an entry in kaiListboxOffsets as well as an AddListbox call here, since
// the template argument indexes that table.
void ZT_FrontEnd_ServerSettings::AddCommands()
{
    Tolva_CommandConsole::AddCmd(L"Frontend.ServerSettings.Init", &Console::Init);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServerSettings.DeInit", &Console::DeInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServerSettings.Cancel", &Console::Cancel);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServerSettings.OnAccept", &Console::OnAccept);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServerSettings.AcceptLobbyName", &Console::AcceptLobbyName);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServerSettings.AcceptLobbyPassword", &Console::AcceptLobbyPassword);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServerSettings.IsTeamGame", &Console::IsTeamGame);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServerSettings.OnChangeGameMode", &Console::OnChangeGameMode);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServerSettings.OnChangePreset", &Console::OnChangePreset);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServerSettings.IsPresetSelected", &Console::IsPresetSelected);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServerSettings.IsCustomPreset", &Console::IsCustomPreset);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServerSettings.GetNumPresetsForSelectedGameMode", &Console::NumPresets);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServerSettings.PopulatePresets", &Console::PresetText<false>);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServerSettings.PopulatePresetDescription", &Console::PresetText<true>);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServerSettings.ApplyAnyPreset", &Console::Action<&ApplyAnyPreset>);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServerSettings.RemoveAnyPreset", &Console::Action<&RemoveAnyPreset>);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServerSettings.IsUsingAnyPreset", &Console::IsUsingAnyPreset);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServerSettings.OnBeginCustomChanges", &Console::Action<&OnBeginCustomChanges>);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServerSettings.OnAcceptCustomChanges", &Console::Action<&OnAcceptCustomChanges>);
    AddModeCommands();
    Console::AddListbox<0>();
    Console::AddListbox<1>();
    Console::AddListbox<2>();
    // The console gets the address of each index and no callback, so a new PresetIndex reaches the
    // working settings only when OnChangePreset is run. The lower bound -1 allows no selection;
    // the upper bounds do not follow the list sizes, so the users of an index must check it
    // against the list.
    Tolva_CommandConsole::AddVar(L"Frontend.ServerSettings.SettingIndex", &s_iSelectedGameModeSetting, -1, 50);
    Tolva_CommandConsole::AddVar(L"Frontend.ServerSettings.PresetIndex", &s_iSelectedPreset, -1, 30);
    // The settings type reaches the blueprint defaults through this pointer, so it is set as part
    // of registering the commands.
    ZT_Game_Settings::s_pfnApplyDefaultSettingsFromBP = &ApplyDefaultSettingsFromBP;
}
