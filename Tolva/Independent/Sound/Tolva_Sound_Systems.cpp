/*
 * Gives two static members of the sound classes their single definition: a placeholder pointer
 * that starts null and an array of kiMaxListeners default-constructed listeners.
 */
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"
#include "Tolva/Independent/Sound/Tolva_Phonon.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"


Tolva_Sound_Event_System::Placeholder* Tolva_Sound_Event_System::s_pxPlaceholder = nullptr;
Tolva_Audio_Listener Tolva_Audio_System::s_axListeners[Tolva_Audio_System::kiMaxListeners];
