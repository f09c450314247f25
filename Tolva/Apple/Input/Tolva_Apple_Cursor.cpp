// This platform's pointer buttons: the mouse buttons and touches that the
// input layer reports as keys of controller 0.
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Interface/Tolva_Cursor.h"

namespace Tolva_Apple_Cursor_Local
{
namespace
{
// Pointer-button keys of controller 0: 256..260 and 269..271.
constexpr unsigned int kauButtonKeys[] = {256, 257, 258, 259, 260, 269, 270, 271};
} // namespace
}  // namespace Tolva_Apple_Cursor_Local

bool Tolva_Cursor::Platform_IsAnyCursorButtonPressed()
{
    for (unsigned int uKey : Tolva_Apple_Cursor_Local::kauButtonKeys)
        if (Tolva_Input::IsDebouncedKeyPressed(0, uKey))
            return true;
    return false;
}
