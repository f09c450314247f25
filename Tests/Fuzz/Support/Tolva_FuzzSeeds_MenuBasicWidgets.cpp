// Seeds of the menu_basic_widgets harness (part of tolva_fuzz_seeds): the
// path, group, button and check box records as their writers make them and
// as older tools stored them.
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Button.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_CheckBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Group.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Path.h"

#include <functional>
#include <string>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Makes seeds for four widget records, told apart by a pick byte at the front: 0 path, 1 group, 2
// button, 3 check box. Each builder fills a widget and passes it to Newest, which stores the
// current record and damaged copies of it. It then calls Old with callbacks that write the fields
// by hand in the order an earlier version had them, since the writers make only the current
// layout. The builders share no state, so their order matters only for the order of the Put calls.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_MenuBasicWidgets_Local
{
namespace
{
using namespace Tolva_FuzzSeeds_Records;
constexpr char const* kszHarness = "menu_basic_widgets";

// Adapts WriteChildRecord to the WriteToChunkStream call that Written makes. It holds only a
// reference, so the widget must outlive the call.
struct ChildWriter
{
    Tolva_GUIMenu_Root const& rxObject;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const { rxObject.WriteChildRecord(rxOut); }
};

// The newest record, a version past it, and cuts (one byte, and half).
void Newest(unsigned char ucKind, char const* szName, Tolva_GUIMenu_Root const& rxObject, unsigned int uNewer)
{
    // All four seeds come from this one buffer, so the variants differ from the plain record only
    // in the version word or in where they end. uNewer must be one past the version the writer
    // stores; raise it when a widget's version goes up, or the seed stops being a newer one.
    Bytes const xBytes = Written(ucKind, ChildWriter{rxObject});
    std::string const xName = std::string("seed_") + szName;
    Put(kszHarness, xName.c_str(), xBytes);
    Put(kszHarness, (xName + "_newer").c_str(), WithVersion(xBytes, uNewer));
    Put(kszHarness, (xName + "_short").c_str(), Short(xBytes));
    Put(kszHarness, (xName + "_cut").c_str(), Cut(xBytes, static_cast<unsigned int>(xBytes.size() / 2)));
}

// An older record: its local header, the base record, then the fields.
void Old(unsigned char ucKind, std::string const& rxName, unsigned int uType, unsigned int uVersion,
         std::function<void(Tolva_Chunk_Stream&)> const& fnBase, std::function<void(Tolva_Chunk_Stream&)> const& fnFields)
{
    // The version goes before the type, and Picked then puts the kind byte in front. Both
    // callbacks run before Old returns, which is why callers can capture their locals by
    // reference.
    Bytes const xBody = Tolva_TestMenuRecords::Written([&](Tolva_Chunk_Stream& rxOut) {
        rxOut << uVersion << uType;
        fnBase(rxOut);
        fnFields(rxOut);
    });
    // The version number is appended to the name: "seed_path_version" with version 0 becomes
    // "seed_path_version0", and "seed_path_children_past_bytes" with version 1 ends in "bytes1".
    Put(kszHarness, (rxName + std::to_string(uVersion)).c_str(), Picked(ucKind, xBody));
}

void Paths()
{
    Tolva_GUIMenu_Element_Path xPath;
    xPath.SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 40.0f, 120.0f));
    Tolva_Vector_2 const axPoints[] = {Tolva_Vector_2(0.0f, 0.0f), Tolva_Vector_2(20.0f, 60.0f), Tolva_Vector_2(0.0f, 120.0f)};
    xPath.SetPointArray(axPoints, 3);
    xPath.AddToThisContainer(new Tolva_GUIMenu_Widget_Group());
    Newest(0, "path", xPath, 2);
    Tolva_GUIMenu_Element_Base const xBase(1003);
    Old(0, "seed_path_version", 1003, 0, [&](Tolva_Chunk_Stream& rxOut) { xBase.WriteToChunkStream(rxOut, "Old"); },
        [](Tolva_Chunk_Stream& rxOut) {
            // Version 0 stores the points as a graph of three-component vectors, version 1 as a
            // graph of two-component ones. The template argument therefore has to match the
            // version passed to Old.
            Tolva_Graph<Tolva_Vector_3>(3, Tolva_Vector_3(), Tolva_Vector_3(1.0f, 2.0f, 3.0f), 0.0f, 1.0f).WriteToChunkStream(rxOut, false, false);
            rxOut << 0u;
        });
    Old(0, "seed_path_children_past_bytes", 1003, 1, [&](Tolva_Chunk_Stream& rxOut) { xBase.WriteToChunkStream(rxOut, ""); },
        [](Tolva_Chunk_Stream& rxOut) {
            Tolva_Graph<Tolva_Vector_2>(2, Tolva_Vector_2(), Tolva_Vector_2(0.0f, 9.0f), 0.0f, 1.0f).WriteToChunkStream(rxOut, true, false);
            // The child count is the last word, and no child follows it, so the reader meets a
            // count of 0x10000000 with no bytes left.
            rxOut << 0x10000000u;
        });
}

void Groups()
{
    Tolva_GUIMenu_Widget_Group xGroup;
    xGroup.m_uGroupValue = 5;
    xGroup.m_bTemplate = true;
    xGroup.m_fShowDelay = 1.0f;
    xGroup.m_fHideDelay = 2.0f;
    xGroup.AddToThisContainer(new Tolva_GUIMenu_Element_Path());
    Newest(1, "group", xGroup, 4);
    Tolva_GUIMenu_Widget_Base const xBase(2006);
    for (unsigned int v = 0; v <= 2; ++v)
        Old(1, "seed_group_version", 2006, v, [&](Tolva_Chunk_Stream& rxOut) { xBase.WriteToChunkStream(rxOut, ""); },
            [v](Tolva_Chunk_Stream& rxOut) {
                // Fields pile up with the version: version 0 has just the closing zero word,
                // version 1 puts the word 3 before it, and version 2 puts the word 3 and a bool
                // before it.
                if (v >= 1)
                    rxOut << 3u;
                if (v >= 2)
                    rxOut << true;
                rxOut << 0u;
            });
}

void Buttons()
{
    Tolva_GUIMenu_Widget_Button xButton;
    xButton.SetButtonFlags(0x1 | 0x10);
    xButton.m_fShowDelay = 0.5f;
    xButton.GetButtonSettings().Initialise(2);
    // These two entries use the keys 0x10 and 0x20, the same values that the version-4 records
    // below store as uKey. The settings are also written into the old records from version 2 on,
    // so they must be filled before the loop.
    xButton.GetButtonSettings().AddButtonSettingsData(0x10)->SetHotLink(0x1234);
    xButton.GetButtonSettings().AddButtonSettingsData(0x20)->m_xCommands.Initialise(1);
    xButton.AddToThisContainer(new Tolva_GUIMenu_Widget_CheckBox());
    Newest(2, "button", xButton, 7);
    Tolva_GUIMenu_Widget_Base const xBase(2001);
    for (unsigned int v = 0; v <= 5; ++v)
        for (unsigned int uKey : {0x10u, 0x20u})
        {
            // Only version 4 stores uKey, so for other versions the second key would repeat the
            // same bytes. The loops give seven seeds: versions 0 to 5 with 0x10, and version 4
            // again with 0x20 under the shortcut name.
            if (uKey == 0x20u && v != 4)
                continue;
            std::string const xName = uKey == 0x20u ? "seed_button_shortcut_version" : "seed_button_version";
            Old(2, xName, 2001, v, [&](Tolva_Chunk_Stream& rxOut) { xBase.WriteToChunkStream(rxOut, ""); },
                [&](Tolva_Chunk_Stream& rxOut) {
                    rxOut << 0u;
                    if (v <= 4)
                        rxOut << 0x1234u;
                    rxOut << 0x1u;
                    // Version 1 alone holds a single command here; from version 2 the settings
                    // record takes its place, and version 0 has neither. For version 4 the fields
                    // are 0, 0x1234, 1, the settings, 0.5, 0.25, uKey and 0; version 5 loses the
                    // 0x1234 and the last two.
                    if (v == 1)
                        Tolva_TestMenuRecords::Command(rxOut, "Menu.Old");
                    if (v >= 2)
                        xButton.GetButtonSettings().WriteToChunkStream(rxOut);
                    if (v >= 3)
                        rxOut << 0.5f << 0.25f;
                    if (v == 4)
                        rxOut << uKey << 0u;
                });
        }
}

void CheckBoxes()
{
    Tolva_GUIMenu_Widget_CheckBox xBox;
    xBox.m_xVariable.SetName("Network.DoTimeouts");
    xBox.SetCheckboxFlags(0x3);
    xBox.AddToThisContainer(new Tolva_GUIMenu_Widget_Group());
    Newest(3, "checkbox", xBox, 3);
    Tolva_GUIMenu_Widget_Base const xBase(2002);
    for (unsigned int v = 0; v <= 1; ++v)
        Old(3, "seed_checkbox_version", 2002, v, [&](Tolva_Chunk_Stream& rxOut) { xBase.WriteToChunkStream(rxOut, ""); },
            [&](Tolva_Chunk_Stream& rxOut) {
                rxOut << 0u;
                // The variable is taken from xBox, so its name must be set before this loop.
                // Version 0 ends after the zero word.
                if (v >= 1)
                    xBox.m_xVariable.WriteToChunkStream(rxOut);
            });
}
} // namespace
} // namespace Tolva_FuzzSeeds_MenuBasicWidgets_Local

void MenuBasicWidgetRecords()
{
    using namespace Tolva_FuzzSeeds_MenuBasicWidgets_Local;
    Paths();
    Groups();
    Buttons();
    CheckBoxes();
}
} // namespace Tolva_FuzzSeeds
