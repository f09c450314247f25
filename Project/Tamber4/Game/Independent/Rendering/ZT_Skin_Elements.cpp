// The game's skin-element hooks. (Kept apart from anything else, so that
// engine tests link the neutral hooks.)
#include "Project/Tamber4/Game/Independent/Rendering/ZT_Skin_Elements.h"

#include "Tolva/Independent/Rendering/Tolva_Project_Skin_Elements.h"

#include <new>

// Only the lower bound of the hidden range is tested apart from 0, so 1 and 15 answer false, 16
// answers true, and a negative index answers false.
bool Tolva_Project_Skin_Elements::GetDefaultElementVisibility(int iElement)
{
    return iElement == 0 || iElement > ZT_Skin_Elements::kiLastHiddenByDefault;
}

int Tolva_Project_Skin_Elements::AllocateDefaultVisibilityFlags(Tolva_Animation*, bool** ppbOut)
{
    if (!ppbOut)
        return 0;
    *ppbOut = new (std::nothrow) bool[ZT_Skin_Elements::kiNumElements];
    // On a failed allocation the caller's pointer is left null and the count is 0.
    if (!*ppbOut)
        return 0;
    for (int i = 0; i < ZT_Skin_Elements::kiNumElements; ++i)
        (*ppbOut)[i] = GetDefaultElementVisibility(i);
    // The caller receives an array made with new[], so it must be released with delete[].
    return ZT_Skin_Elements::kiNumElements;
}

int Tolva_Project_Skin_Elements::GetStandardElementFromBodyPart(ZT_BODY_PART)
{
    // 139 is one past the last index, so it must not index the flags.
    return ZT_Skin_Elements::kiNoElement;
}

int Tolva_Project_Skin_Elements::GetDestroyedElementFromBodyPart(ZT_BODY_PART)
{
    return ZT_Skin_Elements::kiNoElement;
}

int Tolva_Project_Skin_Elements::GetParentBodyPartFromElement(ZT_SKIN_ELEMENT)
{
    return ZT_Skin_Elements::kiChestBodyPart;
}
