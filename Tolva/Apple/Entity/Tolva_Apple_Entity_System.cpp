// The entity render pass's platform hooks: nothing to set up or finish here.
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

void Tolva_Entity_System::Platform_BeginRender() {}
void Tolva_Entity_System::Platform_EndRender() {}
