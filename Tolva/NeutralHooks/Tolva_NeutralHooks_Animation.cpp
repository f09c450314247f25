// Neutral game hooks of animation: skins are plain engine skins.
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_System.h"
#include "Tolva/Independent/Rendering/Tolva_Project_Skin_Elements.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

#include <new>

TOLVA_NEUTRAL_HOOK Tolva_Hierarchy_Skin* Tolva_Hierarchy_System::Project_AllocateSkin()
{
    return new (std::nothrow) Tolva_Hierarchy_Skin();
}

// Without the game's skin elements every element is shown and no body part
// has one.
TOLVA_NEUTRAL_HOOK int Tolva_Project_Skin_Elements::AllocateDefaultVisibilityFlags(Tolva_Animation*, bool** ppbOut)
{
    if (ppbOut)
        *ppbOut = nullptr;
    return 0;
}

TOLVA_NEUTRAL_HOOK bool Tolva_Project_Skin_Elements::GetDefaultElementVisibility(int)
{
    return true;
}

TOLVA_NEUTRAL_HOOK int Tolva_Project_Skin_Elements::GetStandardElementFromBodyPart(ZT_BODY_PART)
{
    return -1;
}

TOLVA_NEUTRAL_HOOK int Tolva_Project_Skin_Elements::GetDestroyedElementFromBodyPart(ZT_BODY_PART)
{
    return -1;
}

TOLVA_NEUTRAL_HOOK int Tolva_Project_Skin_Elements::GetParentBodyPartFromElement(ZT_SKIN_ELEMENT)
{
    return -1;
}
