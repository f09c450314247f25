// Seeds of the menu_widget_records harness (part of tolva_fuzz_seeds):
// command lists, button settings (with the old flat form), elements and
// widgets as their writers make them and as older tools stored them.
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_CommandManager.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Element_Base.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Widget_Base.h"

#include <string>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Makes four kinds of input: command lists (pick 0), button settings (1), elements (2) and widgets
// (3). Settings builds one settings object and takes both the command list and the settings seeds
// from it, then adds flat records typed out by hand. Objects records a live element and a live
// widget, then rebuilds older versions field by field on top of one shared common record. In those
// older records the version word comes after the common record and not straight after the pick
// byte.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_MenuWidgets_Local
{
namespace
{
using namespace Tolva_FuzzSeeds_Records;
constexpr char const* kszHarness = "menu_widget_records";

// Supplies the name argument, so that a two-argument writer can be called with a stream alone. The
// object is held by reference and has to outlive the writer.
template <class T>
struct NamedWriter
{
    T const& rxObject;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const { rxObject.WriteToChunkStream(rxOut, "Seed"); }
};

// An old flat settings record: one command per key press.
Bytes Flat(std::vector<unsigned int> const& rxKeys)
{
    return Tolva_TestMenuRecords::Written([&](Tolva_Chunk_Stream& rxOut) {
        // Pick 1, version 1 and the number of keys, which always equals the entries written below.
        // Each entry is a key, a zero word and a command named after its position, so Cmd.2
        // belongs to the third key.
        rxOut << static_cast<unsigned char>(1) << 1u << static_cast<unsigned int>(rxKeys.size());
        for (unsigned int u = 0; u < rxKeys.size(); ++u)
        {
            rxOut << rxKeys[u] << 0u;
            Tolva_TestMenuRecords::Command(rxOut, ("Cmd." + std::to_string(u)).c_str());
        }
    });
}

void Settings()
{
    Tolva_GUIMenu_ButtonSettings_Manager xSettings;
    xSettings.Initialise(2);
    xSettings.AddButtonSettingsData(0x10)->SetHotLink(0x1234);
    // A reference into xSettings, so the commands filled in here appear in the command list seeds
    // and again in the settings seeds. They must be set before xFull is written.
    Tolva_GUIMenu_CommandManager& rxCommands = xSettings.AddButtonSettingsData(0x30)->m_xCommands;
    rxCommands.Initialise(2);
    // The count is set to 2 before commands 0 and 1 are fetched by index.
    rxCommands.SetActionButtonCount(2);
    rxCommands.GetActionButtonCommandData(0)->SetName("Menu.Go");
    // The first command gets a name and no argument, this one an argument and no name, so each
    // field is seen both set and at its default.
    rxCommands.GetActionButtonCommandData(1)->m_xArgument = "1";
    Bytes const xList = Written(0, rxCommands);
    Put(kszHarness, "seed_commands", xList);
    Put(kszHarness, "seed_commands_newer", WithVersion(xList, 3));
    Put(kszHarness, "seed_commands_cut", Cut(xList, 3));
    Bytes xHuge{0};
    // Version 2 and a count of 268435456, with no command behind it.
    Words(xHuge, {2, 0x10000000});
    Put(kszHarness, "seed_commands_count_past_bytes", xHuge);
    Bytes const xFull = Written(1, xSettings);
    Put(kszHarness, "seed_settings", xFull);
    // The body is still in the newest form under the number 0, so this is a mismatch of label and
    // content and not a true old record.
    Put(kszHarness, "seed_settings_version0", WithVersion(xFull, 0));
    Put(kszHarness, "seed_settings_newer", WithVersion(xFull, 3));
    Put(kszHarness, "seed_settings_cut", Cut(xFull, 5));
    // Key 0x10 comes twice, so Cmd.0 and Cmd.2 share a key with Cmd.1 for 0x20 between them.
    Put(kszHarness, "seed_settings_flat", Flat({0x10, 0x20, 0x10}));
    std::vector<unsigned int> axSurplus(11, 0x10);
    // Adds the keys 1, 2, 4 up to 1024 behind eleven entries of 0x10. As 1u << 4 is 0x10 again,
    // the 22 entries hold 0x10 twelve times and 11 different keys in total.
    for (unsigned int u = 0; u < 11; ++u)
        axSurplus.push_back(1u << u);
    Put(kszHarness, "seed_settings_flat_surplus", Flat(axSurplus));
    Bytes xFlatHuge{1};
    Words(xFlatHuge, {1, 0x10000000});
    Put(kszHarness, "seed_settings_flat_count_past_bytes", xFlatHuge);
}

void Objects()
{
    Tolva_GUIMenu_Element_Base xElement(1001);
    xElement.m_bClipToParent = true;
    Bytes const xElementBytes = Written(2, NamedWriter<Tolva_GUIMenu_Element_Base>{xElement});
    Put(kszHarness, "seed_element", xElementBytes);
    Put(kszHarness, "seed_element_cut", Cut(xElementBytes, 1));
    // Shared by the older element and widget records below, so a change here alters both sets.
    Bytes const xCommon = Tolva_TestMenuRecords::CommonRecord(33);
    for (unsigned int v = 0; v <= 7; ++v)
    {
        Bytes xOld = Picked(2, xCommon);
        Words(xOld, {v});
        // Raw bit patterns, because Words takes integers. Versions 0 to 3 have these two floats
        // and later ones do not.
        if (v <= 3)
            Words(xOld, {0x40A00000, 0x40C00000}); // 5.0f, 6.0f
        // Versions 1 and 2 alone carry this byte and two zero words. Version 3 has just the
        // floats, and version 4 ends right after its version word.
        if (v == 1 || v == 2)
        {
            xOld.push_back(0x3);
            Words(xOld, {0, 0});
        }
        // One byte from version 5 and a second from version 6. Version 7 adds nothing, so it
        // differs from 6 in its number only.
        if (v >= 5)
            xOld.push_back(1);
        if (v >= 6)
            xOld.push_back(0);
        Put(kszHarness, ("seed_element_version" + std::to_string(v)).c_str(), xOld);
    }
    Tolva_GUIMenu_Widget_Base xWidget(2001);
    xWidget.SetNavExitIDs(1, 2, 3, 4);
    xWidget.m_xRollInCommand.SetName("Menu.RollIn");
    xWidget.m_bAlwaysSelectable = true;
    Bytes const xWidgetBytes = Written(3, NamedWriter<Tolva_GUIMenu_Widget_Base>{xWidget});
    Put(kszHarness, "seed_widget", xWidgetBytes);
    Put(kszHarness, "seed_widget_cut", Cut(xWidgetBytes, 2));
    for (unsigned int v = 0; v <= 4; ++v)
    {
        Bytes const xOld = Tolva_TestMenuRecords::Written([&](Tolva_Chunk_Stream& rxOut) {
            rxOut << static_cast<unsigned char>(3);
            rxOut.Write(static_cast<unsigned int>(xCommon.size()), xCommon.data());
            // The version follows the common record, then four IDs, 5 to 8, which differ from the
            // 1 to 4 of the live widget.
            rxOut << v << 5u << 6u << 7u << 8u;
            // The commands came with version 2 but are stored ahead of the flag that version 1
            // has, so the order in the stream is not the order of versions. Version 1 is IDs and
            // flag; version 2 is IDs, two commands and flag.
            if (v >= 2)
            {
                Tolva_TestMenuRecords::Command(rxOut, "Menu.In");
                Tolva_TestMenuRecords::Command(rxOut, "Menu.Out");
            }
            if (v >= 1)
                rxOut << false;
            // The last flag is present in versions 3 and 4, which therefore have the same fields.
            if (v >= 3)
                rxOut << true;
        });
        Put(kszHarness, ("seed_widget_version" + std::to_string(v)).c_str(), xOld);
    }
}
} // namespace
} // namespace Tolva_FuzzSeeds_MenuWidgets_Local

void MenuWidgetRecords()
{
    using namespace Tolva_FuzzSeeds_MenuWidgets_Local;
    Settings();
    Objects();
}
} // namespace Tolva_FuzzSeeds
