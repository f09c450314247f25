// This platform's part of the game font system. Icons always show as tile
// images (no key names): the tables of tiles per key come with the game's
// data and are empty until it brings them, so key and button characters
// resolve to nothing and draw nothing; fixed and kill-feed icons resolve
// through their own tables.
#include "Project/Tamber4/Game/Independent/Rendering/ZT_Font_System.h"

#include "Tolva/Independent/Input/Tolva_Input.h"

void ZT_Font_System::Platform_Initialise() {}
void ZT_Font_System::Platform_Update() {}

bool ZT_Font_System::Platform_CheckControlTypeAgainstAmbiguousControlID(wchar_t const&, unsigned int const&, unsigned int)
{
    return false;
}

bool ZT_Font_System::Platform_GetCharMapUsesTileForDisplay(wchar_t, unsigned int, unsigned int, bool)
{
    return true;
}

unsigned int ZT_Font_System::Platform_GetStringIndexFromControlType(wchar_t const&, unsigned int, unsigned int,
                                                                    unsigned int, float)
{
    return kuNoIndex;
}

uint32_t ZT_Font_System::Platform_ReturnHashForControlTypeString(unsigned int)
{
    return 0;
}

bool ZT_Font_System::Platform_CheckTileOrStringHash(wchar_t, uint32_t uHash, unsigned int)
{
    return uHash != 0;
}

unsigned int ZT_Font_System::Platform_GetKeyIDFromCharMapUsingBlueprints(unsigned int, unsigned int uController,
                                                                         unsigned int&, bool&, float&, bool)
{
    return Tolva_Input::GetNumKeys(uController);
}

unsigned int ZT_Font_System::Platform_GetTileOrStringIndexFromKeyID(wchar_t const&, unsigned int, unsigned int, bool)
{
    return kuNoIndex;
}

unsigned int ZT_Font_System::Platform_GetTileOrStringIndexForSpecialCaseCharMap(wchar_t, unsigned int)
{
    return kuNoIndex;
}

bool ZT_Font_System::Platform_PrintChar(Tolva_Bounding_Rectangle const*, float, float, float, uint32_t, wchar_t,
                                        uint32_t, unsigned int, unsigned int, bool)
{
    return false;
}

float ZT_Font_System::Platform_GetWidthOfChar(wchar_t, float)
{
    return 0.0f;
}
