// Seeds of the menu_command_lists harness (part of tolva_fuzz_seeds).
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ConditionVar.h"

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Makes seeds for console commands stored singly (pick byte 0) and as a counted list (pick byte
// 1). The list is put together by hand from the single records, then cut or given a newer version.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

void MenuCommandLists()
{
    using namespace Tolva_FuzzSeeds_Records;
    constexpr char const* kszHarness = "menu_command_lists";
    Tolva_GUIMenu_ConsoleCmd xGo, xFill;
    xGo.SetName("Menu.Go");
    xGo.m_xArgument = "Options";
    xFill.SetName("Menu.Fill");
    xFill.m_bHasArgumentVariable = true;
    xFill.m_xArgumentVariable.SetName("Menu.Index");
    Put(kszHarness, "seed_single", Written(0, xGo));
    Put(kszHarness, "seed_single_argument_variable", Written(0, xFill));
    Bytes xCounted{1};
    Words(xCounted, {0, 2});
    // Each single record starts with its own pick byte, which begin() + 1 drops, because the list
    // has one pick byte for the whole seed. The list head is version 0 and count 2.
    Bytes const xFirst = Written(0, xGo), xSecond = Written(0, xFill);
    xCounted.insert(xCounted.end(), xFirst.begin() + 1, xFirst.end());
    xCounted.insert(xCounted.end(), xSecond.begin() + 1, xSecond.end());
    Put(kszHarness, "seed_counted", xCounted);
    Put(kszHarness, "seed_counted_second_cut", Cut(xCounted, 6));
    Put(kszHarness, "seed_counted_newer", WithVersion(xCounted, 1));
    Bytes xHuge{1};
    // Version 0, a count of 0x10000000, then just one zero word.
    Words(xHuge, {0, 0x10000000, 0});
    Put(kszHarness, "seed_count_past_bytes", xHuge);
    Put(kszHarness, "seed_single_newer", WithVersion(Written(0, xGo), 2));
}
} // namespace Tolva_FuzzSeeds
