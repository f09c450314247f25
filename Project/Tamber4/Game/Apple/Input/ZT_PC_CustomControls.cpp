/*
 * Passes key-to-character lookups on to the engine's keyboard and mouse controller.
 */
#include "Project/Tamber4/Game/Apple/Input/ZT_PC_CustomControls.h"

#include "Tolva/Apple/Input/Tolva_Apple_KB_Mouse_Controller.h"

wchar_t ZT_PC_CustomControls::GetKey(unsigned int uKey) { return Tolva_Apple_KB_Mouse_Controller::GetCharacterFromKey(uKey); }
