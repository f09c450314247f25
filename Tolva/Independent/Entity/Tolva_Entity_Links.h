#pragma once
// Tolva_Entity_Links: what the entity halves ask of their neighbours (the
// entity system's guids, destroy list, client-update lists, client create
// data and recently-destroyed lists; the class registry; the periodic
// client-update list), gathered in one place so the halves read the same
// whichever of those is in place.
//
// Threads: main thread.
class Tolva_Entity;
class Tolva_Entity_Server;

class Tolva_Entity_Links
{
public:
    // Guids.
    static unsigned int TakeRunTimeGuid();
    // The guid set aside for the client half being created for a message
    // (999 when none); taking it clears it.
    static unsigned int TakeClientGuid();

    // The destroy list.
    static void AddToDestroyList(Tolva_Entity* pxEntity);
    static void RemoveFromDestroyList(Tolva_Entity* pxEntity);

    // The periodic client-update list: -1 without an entry.
    static void PeriodicAdd(Tolva_Entity_Server* pxEntity);
    static bool PeriodicRemove(Tolva_Entity_Server const* pxEntity);
    static int PeriodicMode(unsigned int uGuid);
    static void PeriodicSetAlways(Tolva_Entity_Server* pxEntity, bool bAlways);
    static void PeriodicUpdateNeeded(Tolva_Entity_Server* pxEntity);
    static void PeriodicWorkerRemove(Tolva_Entity_Server* pxEntity);

    // The constant (every-frame) client-update list; ConstantHolds skips
    // destroyed entities.
    static bool ConstantHolds(unsigned int uGuid);
    static void ConstantInsert(Tolva_Entity_Server* pxEntity);
    static void ConstantErase(Tolva_Entity_Server const* pxEntity);

    // Whether the class's client registration creates from create messages.
    static bool ClassHasCreateMessage(unsigned short usClassID);
    // The client create data stored from level data for the guid.
    static bool GetClientCreateData(unsigned int uGuid, void const*& rpData, unsigned int& ruSize);

    // Recently destroyed guids (only while an external network is active).
    static void AddDestroyedEntity(unsigned int uGuid, float fTime);
    static void RemoveDestroyedEntity(unsigned int uGuid);
    static bool HasRecentlyBeenDestroyed(unsigned int uGuid, float& rfTime);

    // A saved game is being restored from a buffer.
    static bool IsLoadingSavedGameFromBuffer();
};
