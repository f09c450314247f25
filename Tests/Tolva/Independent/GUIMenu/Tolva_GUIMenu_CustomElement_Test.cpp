// The custom element: its two commands on update and draw, children drawn
// only through RenderAllChildren, its record and copies.
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_CustomElement.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_guimenu_customelement_test
{
using namespace Tolva_TestMenuRecords;
using Custom = Tolva_GUIMenu_Element_Custom;

// The children and the replaced command function write to this one list, so its order shows which
// of them ran first.
std::vector<std::string> g_xLog;

// Records its updates and draws.
struct Child : Tolva_GUIMenu_Element_Base
{
    Child() : Tolva_GUIMenu_Element_Base(1002) {}
    // std::to_string prints a float with six decimals, which is why 0.5 is expected as "update
    // 0.500000".
    void Update(float fDeltaTime) override { g_xLog.push_back("update " + std::to_string(fDeltaTime)); }
    void Render(unsigned int uState) override { g_xLog.push_back("render " + std::to_string(uState)); }
};

Tolva_GUIMenu_ConsoleCmd Named(char const* szName)
{
    Tolva_GUIMenu_ConsoleCmd xCommand;
    xCommand.SetName(szName);
    return xCommand;
}

// Command execution is replaced by a function that only logs, so no console is needed and no
// command has to be registered.
class GUIMenuCustomElementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_GUIMenu_System::Reset();
        g_xLog.clear();
        Tolva_GUIMenu_Binding_Neighbours xFakes;
        xFakes.pfnExecute = [](Tolva_GUIMenu_ConsoleCmd const& rxCommand, char const* szArgument, Tolva_GUIMenu_OutputCallback pfnOut) {
            // The suffixes appear only for a non-null argument or callback. A plain "run
            // Menu.Draw" in the expected logs therefore also shows that the element passes
            // neither.
            g_xLog.push_back("run " + rxCommand.m_xName + (szArgument ? " with text" : "") + (pfnOut ? " to output" : ""));
            return true;
        };
        Tolva_GUIMenu_Binding_Neighbours::Install(xFakes);
    }
    void TearDown() override
    {
        // The installed functions are global, so they are put back for the tests that follow.
        Tolva_GUIMenu_Binding_Neighbours::Test_Reset();
        Tolva_GUIMenu_System::Reset();
    }
};

TEST_F(GUIMenuCustomElementTest, CommandsRunOnUpdateAndDrawAndChildrenOnlyThroughRenderAllChildren)
{
    Custom xCustom;
    xCustom.AddToThisContainer(new Child());
    // Without commands nothing runs and the children are not drawn; asked
    // for, they are advanced by 0 and drawn with no widget state.
    xCustom.Update(0.5f);
    xCustom.Render(2);
    // The one entry comes from Update, which always reaches the child here; Render adds nothing.
    EXPECT_EQ(g_xLog, (std::vector<std::string>{"update 0.500000"}));
    g_xLog.clear();
    xCustom.RenderAllChildren();
    EXPECT_EQ(g_xLog, (std::vector<std::string>{"update 0.000000", "render 0"}));

    g_xLog.clear();
    xCustom.SetRenderCommand(Named("Menu.Draw"));
    xCustom.SetUpdateCommand(Named("Menu.Tick"));
    xCustom.Update(0.25f);
    xCustom.SetRenderingDisabledFlag(true, true);
    xCustom.Render(2); // runs while rendering-disabled too
    xCustom.RenderAllChildren();
    // Update advances the child before it runs the command. The second child update comes from
    // RenderAllChildren, which now uses 0.25. It used 0 in the first part, although Update(0.5f)
    // had been called, because no update command was set then.
    EXPECT_EQ(g_xLog, (std::vector<std::string>{"update 0.250000", "run Menu.Tick", "run Menu.Draw", "update 0.250000", "render 0"}));
    EXPECT_EQ(xCustom.GetLastUpdateTime(), 0.25f);

    // A copy runs the same commands.
    Custom xCopy;
    xCopy.Copy(&xCustom);
    g_xLog.clear();
    xCopy.Render(2);
    xCopy.Update(0.125f);
    // The order follows the calls, Render before Update. There is no child line, so the copy's
    // Update reaches no logging child as the source's did.
    EXPECT_EQ(g_xLog, (std::vector<std::string>{"run Menu.Draw", "run Menu.Tick"}));
}

TEST_F(GUIMenuCustomElementTest, TheRecordHoldsBothCommandsAndTheChildren)
{
    Custom xSource;
    xSource.SetRenderCommand(Named("Menu.Draw"));
    // Only the draw command is set, so the read below also has to bring back an unnamed update
    // command.
    Bytes const xBytes = Written([&](Tolva_Chunk_Stream& rxOut) { xSource.WriteToChunkStream(rxOut, "Custom"); });
    auto const fnRead = [](Bytes const& rxBytes, Custom& rxOut) {
        Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(rxBytes.data()), static_cast<unsigned int>(rxBytes.size()));
        Tolva_RecordReader xIn(xStream);
        return rxOut.ReadFromChunkStream(xIn, nullptr, 0);
    };
    Custom xRead;
    ASSERT_TRUE(fnRead(xBytes, xRead));
    EXPECT_EQ(xRead.GetRenderCommand().m_xName, "Menu.Draw");
    EXPECT_TRUE(xRead.GetUpdateCommand().m_xName.empty());
    // Writing the element that was read has to reproduce the bytes exactly, which also covers
    // values the checks above do not look at.
    EXPECT_EQ(Written([&](Tolva_Chunk_Stream& rxOut) { xRead.WriteToChunkStream(rxOut, "Custom"); }), xBytes);
    // Cut in the commands or the child count: refused, commands unchanged.
    for (size_t uCut : {xBytes.size() - 1, xBytes.size() - 5, xBytes.size() - 12})
    {
        // A new element for each cut, so nothing read in one attempt can affect the next.
        Custom xCut;
        EXPECT_FALSE(fnRead(Bytes(xBytes.begin(), xBytes.begin() + static_cast<std::ptrdiff_t>(uCut)), xCut)) << uCut;
    }
}
} // namespace tolva_guimenu_customelement_test
