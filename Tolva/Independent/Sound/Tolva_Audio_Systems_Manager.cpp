#include "Tolva/Independent/Sound/Tolva_Audio_Systems_Manager.h"

#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"

void Tolva_Audio_Systems_Manager::Initialise() { Tolva_Dialogue_System::Initialise(); }
void Tolva_Audio_Systems_Manager::Reset() { Tolva_Dialogue_System::Reset(); }
void Tolva_Audio_Systems_Manager::Shutdown() { Tolva_Dialogue_System::Shutdown(); }
