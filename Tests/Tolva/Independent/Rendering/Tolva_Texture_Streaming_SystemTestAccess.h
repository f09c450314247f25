#pragma once
// Test-only hooks of texture streaming (Tolva_Texture_Streaming_System):
// records set up as they stand, and the loading thread's part played by the
// test, one step at a time, so that no test waits on the thread.
// Tolva_Texture_Streaming_System::Test_Reset puts everything back.

#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"

#include <cstdint>

struct Tolva_Texture_Streaming_SystemTestAccess
{
    using S = Tolva_Texture_Streaming_System;

    // Initialise without the loading thread; the test then plays its part
    // with ThreadReady and RunRequestedLoad.
    static void InitialiseWithoutThread()
    {
        S::SetStartsLoadingThread(false);
        S::Initialise();
    }
    static void ThreadReady() { S::LoadingThreadReady(); }
    static bool RunRequestedLoad() { return S::LoadingThreadRunRequestedLoad(); }
    static void SetTaskFrame(uint32_t uFrame) { S::SetTaskFrame(uFrame); }
    // Negative: not known (the budget decides).
    static void SetLargestFreeBlock(int64_t iBytes) { S::SetLargestFreeBlock(iBytes); }
    // The record number, or kuNoRecord when the table is full.
    static uint32_t AddRecord(Tolva_Streaming_Texture const& rxRecord) { return S::AddRecordAsItIs(rxRecord); }
};
