/*
 * Forwards what the entity halves ask to the entity system, the class registry, the
 * recently-destroyed system and the save system. It holds no state of its own, so each answer
 * reflects the neighbour at the moment of the call. Periodic updates have two places to reach: the
 * lasting list and the array of entities collected for the pass in progress.
 */
#include "Tolva/Independent/Entity/Tolva_Entity_Links.h"

#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_PeriodicClientUpdateList.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Tolva_RecentlyDestroyedEntity_System.h"
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"

// Passing 999 in place of a guid leaves the choice to the entity system; the returned value is the
// one to use.
unsigned int Tolva_Entity_Links::TakeRunTimeGuid() { return Tolva_Entity_System::RegisterServerEntity(999u); }

unsigned int Tolva_Entity_Links::TakeClientGuid() { return Tolva_Entity_System::RegisterClientEntity(999u); }

void Tolva_Entity_Links::AddToDestroyList(Tolva_Entity* pxEntity) { Tolva_Entity_System::AddToDestroyList(pxEntity); }

void Tolva_Entity_Links::RemoveFromDestroyList(Tolva_Entity* pxEntity) { Tolva_Entity_System::RemoveFromDestroyList(pxEntity); }

void Tolva_Entity_Links::PeriodicAdd(Tolva_Entity_Server* pxEntity) { Tolva_Entity_System::GetPeriodicClientUpdateList().AddToList(pxEntity); }

bool Tolva_Entity_Links::PeriodicRemove(Tolva_Entity_Server const* pxEntity) { return Tolva_Entity_System::GetPeriodicClientUpdateList().RemoveFromList(pxEntity); }

int Tolva_Entity_Links::PeriodicMode(unsigned int uGuid) { return Tolva_Entity_System::GetPeriodicClientUpdateList().GetUpdateMode(uGuid); }

void Tolva_Entity_Links::PeriodicSetAlways(Tolva_Entity_Server* pxEntity, bool bAlways) { Tolva_Entity_System::GetPeriodicClientUpdateList().SetAlwaysUpdate(pxEntity, bAlways); }

void Tolva_Entity_Links::PeriodicUpdateNeeded(Tolva_Entity_Server* pxEntity) { Tolva_Entity_System::GetPeriodicClientUpdateList().UpdateNeeded(pxEntity); }

// This clears the entity from the collected array only, and PeriodicRemove only from the list. An
// entity going away must leave both, or a later step would follow a dead pointer.
void Tolva_Entity_Links::PeriodicWorkerRemove(Tolva_Entity_Server* pxEntity) { Tolva_Entity_PeriodicClientUpdate_MultiThreadSystem::RemoveFromList(pxEntity); }

bool Tolva_Entity_Links::ConstantHolds(unsigned int uGuid) { return Tolva_Entity_System::GetConstantClientUpdateList().FindEntity(uGuid, true) != nullptr; }

void Tolva_Entity_Links::ConstantInsert(Tolva_Entity_Server* pxEntity) { Tolva_Entity_System::GetConstantClientUpdateList().AddEntity(pxEntity); }

void Tolva_Entity_Links::ConstantErase(Tolva_Entity_Server const* pxEntity)
{
    // A null entity is ignored, since its guid is read before the erase.
    if (pxEntity)
        Tolva_Entity_System::GetConstantClientUpdateList().InternalErase(pxEntity->GetGuid(), pxEntity);
}

bool Tolva_Entity_Links::ClassHasCreateMessage(unsigned short usClassID)
{
    Tolva_EntityClass_Registration_Client const* const pxRegistration = Tolva_EntityClass_Registry::GetClientRegistration(usClassID);
    // A class without a client registration, or with one that lacks the create function, answers
    // false.
    return pxRegistration && pxRegistration->pfnCreateFromCreateMessage;
}

// On false neither output is written, so callers must test the result first. On true rpData is the
// pointer the stored create data hands out; no bytes are copied here.
bool Tolva_Entity_Links::GetClientCreateData(unsigned int uGuid, void const*& rpData, unsigned int& ruSize)
{
    Tolva_Entity_ClientCreateData const* const pxData = Tolva_Entity_System::GetClientCreateFromChunkData(uGuid);
    if (!pxData)
        return false;
    rpData = pxData->GetData();
    ruSize = pxData->GetSize();
    return true;
}

void Tolva_Entity_Links::AddDestroyedEntity(unsigned int uGuid, float fTime) { Tolva_RecentlyDestroyedEntity_System::AddDestroyedEntity(uGuid, fTime); }

void Tolva_Entity_Links::RemoveDestroyedEntity(unsigned int uGuid) { Tolva_RecentlyDestroyedEntity_System::RemoveDestroyedEntity(uGuid); }

bool Tolva_Entity_Links::HasRecentlyBeenDestroyed(unsigned int uGuid, float& rfTime)
{
    return Tolva_RecentlyDestroyedEntity_System::HasRecentlyBeenDestroyed(uGuid, rfTime);
}

bool Tolva_Entity_Links::IsLoadingSavedGameFromBuffer() { return Tolva_LoadAndSave::s_bLoadingFromBuffer; }
