#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"

namespace
{
using AP = ZT_HUD_NotificationPolicy_ActionPrompt;

template <unsigned int N>
bool Contains(unsigned int const (&auSet)[N], unsigned int uValue)
{
    for (unsigned int uEntry : auSet)
        if (uEntry == uValue)
            return true;
    return false;
}

constexpr unsigned int kauActionPromptMappings[] = {45, 49, 50, 62, 78, 88, 90, 95, 99, 100, 107, 108, 109};
constexpr unsigned int kauButtonPressControls[] = {12, 13, 33, 34, 37, 44, 45, 50, 62, 64, 78, 88, 100, 107, 108, 109};
} // namespace

unsigned int AP::GetPromptBPFromMoveType(unsigned int uMoveType)
{
    unsigned int uPrompt = HUD_PROMPT_NONE;
    switch (uMoveType)
    {
    case 1: case 46: case 47: case 48: uPrompt = HUD_PROMPT_VAULT; break;
    case 2: uPrompt = 17; break;  // mantle
    case 3: uPrompt = 18; break;  // climb
    case 5: uPrompt = 60; break;  // vault to hang
    case 11: uPrompt = 8; break;  // emerge from cover
    case 14: uPrompt = 7; break;  // resuscitate
    case 15: uPrompt = 23; break; // use turret
    case 16: uPrompt = 38; break; // dismount turret
    case 17: uPrompt = 0; break;  // pick up body
    case 21: uPrompt = 13; break; // drop body
    case 27: uPrompt = 24; break; // on a ladder
    case 30: uPrompt = 25; break; // off a ladder
    case 31: uPrompt = 16; break; // jump
    case 33: uPrompt = 10; break; // stealth kill
    case 34: case 39: case 40: case 41: case 42: case 43: uPrompt = 11; break; // melee kill
    case 35: uPrompt = 50; break; // drop down
    case 37: uPrompt = 14; break; // throw body
    default: break;
    }
    return GetPromptBPFromEnumValue(uPrompt);
}

bool AP::IsActionPromptMapping(unsigned int uControl) { return Contains(kauActionPromptMappings, uControl); }

bool AP::IsButtonPressPromptControl(unsigned int uControl) { return Contains(kauButtonPressControls, uControl); }

unsigned int AP::GetControlIDFromText(wchar_t const* wszText)
{
    if (!wszText)
        return 0xFFFFFFFFu;
    for (; *wszText; ++wszText)
        if (*wszText >= kwcFirstGlyph && *wszText <= kwcLastGlyph)
            return static_cast<unsigned int>(*wszText - kwcFirstGlyph);
    return 0xFFFFFFFFu;
}

bool AP::Platform_CheckControlMapping(unsigned int uControlA, unsigned int uControlB)
{
    auto Canonical = [](unsigned int uControl) { return uControl == 150 ? 45u : uControl; };
    return Canonical(uControlA) == Canonical(uControlB);
}
