// Neutral hooks of the behaviour framework: without the game no queued brain
// message is sent, and no payload kind is known to free.
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

TOLVA_NEUTRAL_HOOK bool Kovo_Brain_StorageSystem::Project_SendQueuedMessage(Kovo_Brain_QueuedMessage&) { return false; }
TOLVA_NEUTRAL_HOOK bool Kovo_Brain_StorageSystem::Project_DestroyQueuedMessage(Kovo_Brain_QueuedMessage&) { return false; }

#include "Project/Kovo/Core/Kovo_System.h"

TOLVA_NEUTRAL_HOOK Kovo_System* Kovo_System::Project_CreateKovoSystem() { return nullptr; }
