#pragma once
// Tolva_RecentlyDestroyedEntity_System: the guids destroyed in the last five
// to ten seconds, with the server time of their destruction, so that late
// messages about them do not bring them back. Used only while an external
// network is active. Two tables: records go to the current one; every five
// seconds of frame time the other becomes current and is emptied.
//
// Threads: main thread only.
#include <unordered_map>

class Tolva_RecentlyDestroyedEntity_System
{
public:
    static constexpr float kfSwapSeconds = 5.0f;

    // Keeps the later time when the current table holds the guid already.
    static void AddDestroyedEntity(unsigned int uGuid, float fTime);
    static void RemoveDestroyedEntity(unsigned int uGuid);
    // The current table first, then the other; guid 999 is never found.
    static bool HasRecentlyBeenDestroyed(unsigned int uGuid, float& rfTime);
    // Adds the frame time; past five seconds the tables swap.
    static void UpdateLists(float fFrameTime);
    static void EmptyList(unsigned int uIndex);
    static void Reset();

private:
    static inline std::unordered_map<unsigned int, float> s_axLists[2];
    static inline unsigned int s_uCurList = 0;
    static inline float s_fTimer = 0.0f;
};
