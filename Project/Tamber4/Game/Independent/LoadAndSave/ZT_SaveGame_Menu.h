#pragma once
// ZT_SaveGame_Menu: the save and load pages' console side, shared by the
// files that hold its commands (rows and actions; summaries and the
// continue slot). Each table registers with the model's console set-up.
//
// Threads: main thread.
struct ZT_SaveGame_Menu
{
    struct CmdRow
    {
        wchar_t const* wszName;
        bool (*pfnPlain)(bool);
        bool (*pfnRow)(int, bool, bool);
    };

    // The save and load page's opening and per-frame steps (its
    // "Frontend.SaveGame.OnInit" and "Frontend.SaveGame.OnUpdate"), also run
    // by pages that show the slots inside their own.
    static void OnPageInit();
    static void OnPageUpdate();
    static void SetGameOverSaveMenu(bool bGameOver);
    static void TickSaveTimer(float fSeconds);
    // Prints a text of the front end's page (nothing for an unknown one).
    static void PrintMenuText(unsigned int uText);
    // Prints "1" or "0".
    static void PrintAnswer(bool bAnswer);
    static void AddCommands(CmdRow const* pxRows, unsigned int uRows);
    static void RemoveCommands(CmdRow const* pxRows, unsigned int uRows);
    static void AddSummaryCommands();
    static void RemoveSummaryCommands();
};
