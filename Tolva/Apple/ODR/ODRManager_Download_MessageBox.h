#pragma once
// ODRManager_Download_MessageBox: the progress of an on-demand download
// (bytes, total and speed, with a progress bar), the copying notice, and the
// questions and errors of the download (cellular network, cancel, no
// connection, out of space, error) with yes/no buttons.
//
// Threads: main thread; the manager's state it shows is written by the
// download thread too.

#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"

#include <cstdint>

class ODRManager_Download_MessageBox : public Tolva_GUIMenu_MessageBox
{
public:
    static constexpr unsigned kuSpeedRingSize = 100;

    ODRManager_Download_MessageBox();
    ~ODRManager_Download_MessageBox() override;

    int OnClickOK() override;
    int OnClickCancel() override;
    bool OnPopulate() override;
    void OnClose() override;
    bool ShouldOpen() override;
    float GetProgress() override;

    // Whether a localised format's conversions are exactly szKinds, one
    // letter each: 'f' a float, 'd' an integer, 's' a wide text ("%%" aside).
    // A text that fails is shown as it stands, never formatted.
    static bool FormatMatches(wchar_t const* wszFormat, char const* szKinds);

    // Forgets the speed window and the ring.
    static void ClearSpeedStatistics();
    // Whether a download has been shown since the box last closed.
    static bool HasDownloaded() { return s_bHasDownloaded; }
    static float GetBytesPerSecond() { return s_fBytesPerSecond; }

    // Tests only: a download shown; the statistics and the flags as a fresh
    // process has them.
    static void Test_SetHasDownloaded(bool bHasDownloaded) { s_bHasDownloaded = bHasDownloaded; }
    static void Test_Reset();

private:
    static float s_fBytesPerSecond;
    static float s_afBPSRR[kuSpeedRingSize];
    static unsigned s_uRRIndex;
    static float s_fLastTimestamp;
    static bool s_bHasDownloaded;
    static uint32_t s_eMsgBoxLastKnownConnection;
};

extern ODRManager_Download_MessageBox s_xODRManagerDownloadMsgBox;
