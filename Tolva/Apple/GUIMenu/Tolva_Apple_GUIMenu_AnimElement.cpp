// The animation element's platform half: this platform draws no menu models,
// so set-up, resize, update, draw and destroy do nothing.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_AnimElement.h"

void Tolva_GUIMenu_Element_Animation::Platform_Setup(Tolva_Vector_2 const&) {}
void Tolva_GUIMenu_Element_Animation::Platform_Resize(Tolva_Vector_2 const&) {}
void Tolva_GUIMenu_Element_Animation::Platform_Update(Tolva_Vector_2 const&) {}
void Tolva_GUIMenu_Element_Animation::Platform_Render(Tolva_Bounding_Rectangle const&) {}
void Tolva_GUIMenu_Element_Animation::Platform_Destroy() {}
