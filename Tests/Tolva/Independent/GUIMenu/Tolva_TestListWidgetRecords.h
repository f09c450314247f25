#pragma once
// Text list and list view records of any version as older tools stored
// them, each with its local header.
//
// Text list: no children; v<=9 a 200 x 80 size; maximum 8, 4 shown, font
// "\fonts\Hud_12"; v7+ scale 1.5; flags 0x40 (v1+); no button settings
// (v2+); command "Test.Lines" (v3+); arrows 0x31, 0x32 and flash colour
// (0.5, 0.25, 1, 1) for 0.3 s (v4+); delays 0.4 and 0.1 s (v5+); line scroll
// speed 2 (v6+); no initial-selection variable (v8+); scroll bar 0x33 (v9+).
//
// List view: v2+ one template (a group) unless bNoTemplate, the item count,
// the layout type and its fields (list: 3 visible; grid: 2 rows, 3 columns
// shown of 3).
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_CommandManager.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Group.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListView.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_TextList.h"

namespace Tolva_TestListWidgetRecords
{
using Bytes = Tolva_TestMenuRecords::Bytes;
using Tolva_TestMenuRecords::Written;

inline Bytes OldTextList(unsigned int v, unsigned int uMaxEntries = 8)
{
    return Written([&](Tolva_Chunk_Stream& rxOut) {
        rxOut << v << Tolva_GUIMenu_Widget_TextListBox::kuType;
        Tolva_GUIMenu_Widget_Base(Tolva_GUIMenu_Widget_TextListBox::kuType).WriteToChunkStream(rxOut, "");
        rxOut << 0u;
        if (v <= 9)
            rxOut << 200.0f << 80.0f;
        rxOut << uMaxEntries << 4u;
        Tolva_TestMenuRecords::Text(rxOut, "\\fonts\\Hud_12");
        if (v >= 7)
            rxOut << 1.5f;
        if (v >= 1)
            rxOut << 0x40u;
        if (v >= 2)
            Tolva_GUIMenu_ButtonSettings_Manager().WriteToChunkStream(rxOut);
        if (v >= 3)
        {
            Tolva_GUIMenu_ConsoleCmd xCommand;
            xCommand.SetName("Test.Lines");
            xCommand.WriteToChunkStream(rxOut);
        }
        if (v >= 4)
            rxOut << 0x31u << 0x32u << 0.5f << 0.25f << 1.0f << 1.0f << 0.3f;
        if (v >= 5)
            rxOut << 0.4f << 0.1f;
        if (v >= 6)
            rxOut << 2.0f;
        if (v >= 8)
            Tolva_GUIMenu_ConsoleVar().WriteToChunkStream(rxOut);
        if (v >= 9)
            rxOut << 0x33u;
    });
}

inline Bytes OldListView(unsigned int v, int iCount, unsigned int uLayout, bool bNoTemplate = false)
{
    return Written([&](Tolva_Chunk_Stream& rxOut) {
        rxOut << v << Tolva_GUIMenu_Widget_ListView::kuType;
        Tolva_GUIMenu_Widget_Base(Tolva_GUIMenu_Widget_ListView::kuType).WriteToChunkStream(rxOut, "");
        if (v < 2)
            return;
        if (bNoTemplate)
            rxOut << 0u;
        else
        {
            Tolva_GUIMenu_Widget_Group xTemplate;
            xTemplate.SetID(0x51);
            rxOut << 1u;
            xTemplate.WriteChildRecord(rxOut);
        }
        rxOut << iCount << uLayout;
        if (uLayout == 0)
            rxOut << 3;
        else if (uLayout == 3)
            rxOut << 2 << 3 << 3;
    });
}
} // namespace Tolva_TestListWidgetRecords
