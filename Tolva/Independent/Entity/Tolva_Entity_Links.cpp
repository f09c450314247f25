#include "Tolva/Independent/Entity/Tolva_Entity_Links.h"

#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"

unsigned int Tolva_Entity_Links::TakeRunTimeGuid() { return Tolva_Entity_System::s_uNextGameCreatedGuid++; }

unsigned int Tolva_Entity_Links::TakeClientGuid() { return 999u; }

void Tolva_Entity_Links::AddToDestroyList(Tolva_Entity*) {}

void Tolva_Entity_Links::RemoveFromDestroyList(Tolva_Entity*) {}

bool Tolva_Entity_Links::ConstantHolds(unsigned int) { return false; }

void Tolva_Entity_Links::ConstantInsert(Tolva_Entity_Server*) {}

void Tolva_Entity_Links::ConstantErase(Tolva_Entity_Server const*) {}

bool Tolva_Entity_Links::ClassHasCreateMessage(unsigned short) { return false; }

bool Tolva_Entity_Links::GetClientCreateData(unsigned int, void const*&, unsigned int&) { return false; }

void Tolva_Entity_Links::AddDestroyedEntity(unsigned int, float) {}

void Tolva_Entity_Links::RemoveDestroyedEntity(unsigned int) {}

bool Tolva_Entity_Links::HasRecentlyBeenDestroyed(unsigned int, float&) { return false; }

bool Tolva_Entity_Links::IsLoadingSavedGameFromBuffer() { return Tolva_LoadAndSave::s_bLoadingFromBuffer; }
