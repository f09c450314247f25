// The game core's platform update on this platform: the pointer shows, and
// the menus take it as their input, unless a game controller was the last
// device used.
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Interface/Tolva_Cursor.h"

#include <gtest/gtest.h>

namespace ZT_Core_Apple_Test_Local
{
struct PointerCase
{
    unsigned int uLastDevice;
    bool bPointer;
    char const* szDevice;
};
// Device 1 is the touch screen, 2 the game controller, 0 keyboard and mouse.
constexpr PointerCase kaxPointerCases[] = {{1, true, "touch"}, {2, false, "game controller"}, {0, true, "keyboard and mouse"}};

TEST(ZT_Core_Apple, TheMenusTakeThePointerWhileItShows)
{
    unsigned int const uDevice = Tolva_Input::GetLastInputDeviceType();
    bool const bUsing = Tolva_GUIMenu_System::IsUsingCursor();
    bool const bHidden = Tolva_Cursor::IsCursorHidden();
    for (PointerCase const& rxCase : kaxPointerCases)
    {
        // From the opposite state, so each case shows its own answer.
        Tolva_GUIMenu_System::SetUseCursor(!rxCase.bPointer);
        Tolva_Cursor::SetHideCursor(rxCase.bPointer);
        Tolva_Input::SetLastInputDeviceType(rxCase.uLastDevice);
        ZT_Core::Platform_Update();
        EXPECT_EQ(Tolva_GUIMenu_System::IsUsingCursor(), rxCase.bPointer) << rxCase.szDevice;
        EXPECT_EQ(Tolva_Cursor::IsCursorHidden(), !rxCase.bPointer) << rxCase.szDevice;
    }
    Tolva_Input::SetLastInputDeviceType(uDevice);
    Tolva_GUIMenu_System::SetUseCursor(bUsing);
    Tolva_Cursor::SetHideCursor(bHidden);
}
} // namespace ZT_Core_Apple_Test_Local
