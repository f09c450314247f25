// Neutral game hooks of animation: skins are plain engine skins.
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_System.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

#include <new>

TOLVA_NEUTRAL_HOOK Tolva_Hierarchy_Skin* Tolva_Hierarchy_System::Project_AllocateSkin()
{
    return new (std::nothrow) Tolva_Hierarchy_Skin();
}
