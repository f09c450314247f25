#pragma once
// ODRManager_Request_Download_MessageBox: asks the user whether to download
// the requested on-demand content (yes/no, with the size in gibibytes).
// Refusing the initial install ends the program.
//
// Threads: main thread.

#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"

class ODRManager_Request_Download_MessageBox : public Tolva_GUIMenu_MessageBox
{
public:
    ODRManager_Request_Download_MessageBox();
    ~ODRManager_Request_Download_MessageBox() override;

    int OnClickOK() override;
    int OnClickCancel() override;
    bool OnPopulate() override;
    void OnClose() override;
    bool ShouldOpen() override;

    // Whether the shown size has been asked for since the box last closed.
    static bool IsDownloadSizeSet() { return s_bSetDownloadSize; }
    // Tests only: as a fresh process has it.
    static void Test_Reset() { s_bSetDownloadSize = false; }

private:
    static bool s_bSetDownloadSize;
};

extern ODRManager_Request_Download_MessageBox s_xODRManagerRequestDownloadMsgBox;
