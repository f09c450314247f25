#pragma once
// List box records of any version as older tools stored them: no children,
// maximum 7, first data index 10 (v29+), spacing 2 (v19+), one empty entry
// template, no functions, the given flags (v12+), reveal 0.25 s (v26+),
// page step 3 (v31+); v<=5 carries a 50 x 60 size.
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"

namespace Tolva_TestListBoxRecords
{
using Bytes = Tolva_TestMenuRecords::Bytes;
using Tolva_TestMenuRecords::Written;

// A record of version v as the reader takes it.
inline Bytes OldRecord(unsigned int v, unsigned int uType, unsigned int uFlags)
{
    return Written([&](Tolva_Chunk_Stream& rxOut) {
        rxOut << v << uType;
        Tolva_GUIMenu_Widget_Base(Tolva_GUIMenu_Widget_ListBox::kuType).WriteToChunkStream(rxOut, "");
        rxOut << 0u; // no children
        if (v <= 5)
            rxOut << 50.0f << 60.0f;
        rxOut << 7u;
        if (v <= 18)
            rxOut << 0u;
        if (v >= 29)
            rxOut << 10u;
        if (v >= 19)
            rxOut << 2.0f;
        Tolva_GUIMenu_ButtonSettings_Manager().WriteToChunkStream(rxOut);
        if (v >= 19)
            rxOut << 1u;
        rxOut << 0u << Tolva_GUIMenu_Widget_ListBox::kuType;
        Tolva_GUIMenu_Widget_ListBoxEntry().WriteToChunkStream(rxOut, "");
        rxOut << 0u << 0.5f << 0.2f;
        if (v >= 3 && v <= 11)
            rxOut << true;
        if (v >= 12)
            rxOut << uFlags;
        if (v == 17 || v == 18)
            rxOut << 0u;
        if (v >= 5)
            rxOut << 0u << 0u << 0u;
        if (v >= 7)
            rxOut << 1.0f << 0.0f;
        if (v >= 13)
            rxOut << 0.0f << 0.0f << 0.0f << 0.0f;
        if (v >= 8)
            rxOut << 1.0f << 1.0f << 1.0f << 1.0f << 0.1f;
        Tolva_GUIMenu_ConsoleVar const xNone;
        for (unsigned int uVar = 9; uVar <= 10; ++uVar)
            if (v >= uVar)
                xNone.WriteToChunkStream(rxOut);
        if (v >= 18)
            xNone.WriteToChunkStream(rxOut);
        if (v >= 14)
            rxOut << false;
        Tolva_GUIMenu_ConsoleCmd const xNoCommand;
        if (v >= 15)
            xNoCommand.WriteToChunkStream(rxOut);
        if (v >= 19)
        {
            xNoCommand.WriteToChunkStream(rxOut);
            xNoCommand.WriteToChunkStream(rxOut);
        }
        if (v >= 21 && v <= 26)
            xNoCommand.WriteToChunkStream(rxOut);
        if (v >= 27)
            rxOut << 0u;
        if (v >= 23)
            rxOut << false;
        if (v >= 24)
            rxOut << false << false;
        if (v >= 26)
            rxOut << 0.25f;
        if (v >= 30)
            rxOut << true;
        if (v >= 32)
            rxOut << false;
        if (v >= 31)
            rxOut << 3;
    });
}
} // namespace Tolva_TestListBoxRecords
