/*
 * Remembers destroyed guids in two tables that take turns: adding writes to the current one,
 * lookups and removal cover both, and the frame update swaps them, so a record not removed or
 * reset survives one swap and goes at the next.
 */
#include "Tolva/Independent/Entity/Tolva_RecentlyDestroyedEntity_System.h"

#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

void Tolva_RecentlyDestroyedEntity_System::AddDestroyedEntity(unsigned int uGuid, float fTime)
{
    if (uGuid == Tolva_Entity_System::kuNoGuid)
        return;
    // emplace leaves an existing record alone, so a later time is stored by hand: with 12.0 held,
    // 11.5 changes nothing and 13.0 replaces it.
    auto const xInserted = s_axLists[s_uCurList].emplace(uGuid, fTime);
    if (!xInserted.second && xInserted.first->second < fTime)
        xInserted.first->second = fTime;
}

void Tolva_RecentlyDestroyedEntity_System::RemoveDestroyedEntity(unsigned int uGuid)
{
    s_axLists[0].erase(uGuid);
    s_axLists[1].erase(uGuid);
}

bool Tolva_RecentlyDestroyedEntity_System::HasRecentlyBeenDestroyed(unsigned int uGuid, float& rfTime)
{
    if (uGuid == Tolva_Entity_System::kuNoGuid)
        return false;
    for (unsigned int const uList : {s_uCurList, s_uCurList ^ 1u})
    {
        auto const it = s_axLists[uList].find(uGuid);
        if (it != s_axLists[uList].end())
        {
            rfTime = it->second;
            return true;
        }
    }
    return false;
}

void Tolva_RecentlyDestroyedEntity_System::UpdateLists(float fFrameTime)
{
    s_fTimer += fFrameTime;
    if (s_fTimer <= kfSwapSeconds)
        return;
    s_fTimer = 0.0f;
    // Flip first, then empty: the table now current holds the older records, while those just
    // gathered stay findable until the next swap.
    s_uCurList ^= 1u;
    EmptyList(s_uCurList);
}

void Tolva_RecentlyDestroyedEntity_System::EmptyList(unsigned int uIndex)
{
    if (uIndex < 2)
        s_axLists[uIndex].clear();
}

void Tolva_RecentlyDestroyedEntity_System::Reset()
{
    s_fTimer = 0.0f;
    EmptyList(0);
    EmptyList(1);
    s_uCurList = 0;
}
