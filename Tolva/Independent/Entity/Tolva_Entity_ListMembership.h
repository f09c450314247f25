#pragma once
// Tolva_Entity_ListMembership: how both entity halves keep their place in
// their guid table and their updateable list. Membership of the updateable
// list is a bit of the half's own flags; a half that goes off while on the
// list remembers that in a second bit and rejoins when it comes on again.
//
// Threads: main thread (list changes).
#include "Tolva/Independent/Entity/Tolva_Classified_List.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

template <class T>
struct Tolva_Entity_ListMembership
{
    static void JoinTable(Tolva_EntityHashTable<T>& rxTable, T* pxEntity, char const* szHalf)
    {
        if (!rxTable.AddEntity(pxEntity))
            Tolva_CommandConsole::Printf("The %s entity %u: guid already held by another %s entity", szHalf, pxEntity->GetGuid(), szHalf);
    }
    static void LeaveTable(Tolva_EntityHashTable<T>& rxTable, T* pxEntity) { rxTable.InternalErase(pxEntity->GetGuid(), pxEntity); }

    // The list's pools may be missing (or exhausted): the bit then stays clear.
    static void Join(Tolva_Classified_List<T>& rxList, T* pxEntity, unsigned char& rucFlags, unsigned char ucIsOn)
    {
        if (!(rucFlags & ucIsOn) && rxList.AddToList(pxEntity))
            rucFlags |= ucIsOn;
    }
    static void Leave(Tolva_Classified_List<T>& rxList, T* pxEntity, unsigned char& rucFlags, unsigned char ucIsOn)
    {
        if (!(rucFlags & ucIsOn))
            return;
        rxList.RemoveFromList(pxEntity);
        rucFlags &= static_cast<unsigned char>(~ucIsOn);
    }
    // Going off: remember whether it was on the list, and leave it.
    static void OnDeactivate(Tolva_Classified_List<T>& rxList, T* pxEntity, unsigned char& rucFlags, unsigned char ucIsOn,
                             unsigned char ucWasOn)
    {
        if (rucFlags & ucIsOn)
        {
            rucFlags |= ucWasOn;
            Leave(rxList, pxEntity, rucFlags, ucIsOn);
        }
        else
            rucFlags &= static_cast<unsigned char>(~ucWasOn);
    }
    // Coming on: rejoin when it was on the list.
    static void OnActivate(Tolva_Classified_List<T>& rxList, T* pxEntity, unsigned char& rucFlags, unsigned char ucIsOn,
                           unsigned char ucWasOn)
    {
        if ((rucFlags & ucWasOn) && !(rucFlags & ucIsOn))
            Join(rxList, pxEntity, rucFlags, ucIsOn);
    }
};
