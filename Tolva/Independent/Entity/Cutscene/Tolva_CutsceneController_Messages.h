#pragma once
// The messages of the cutscene controller pair (see
// Tolva_ServerEntity_CutsceneController) and the 16-byte start record the
// server sends its client half with 178 and 179.
//
// Threads: main thread only.
#include <cstring>

struct Tolva_CutsceneController_Messages
{
    static constexpr unsigned short kusClassID = 3;
    static constexpr unsigned short kusMsgActivate = 3;
    static constexpr unsigned short kusMsgDeactivate = 4;
    static constexpr unsigned short kusMsgActivateWithTime = 19;
    static constexpr unsigned short kusMsgEnableEvents = 22;
    static constexpr unsigned short kusMsgDisableEvents = 23;
    static constexpr unsigned short kusMsgSetCamera = 84;
    static constexpr unsigned short kusMsgProfile = 177;
    static constexpr unsigned short kusMsgStartProfiled = 178;
    static constexpr unsigned short kusMsgStart = 179;
    static constexpr unsigned short kusMsgIgnored = 180;
    static constexpr unsigned short kusMsgEventFlags = 181;

    static constexpr unsigned char kucStartByFirstUpdate = 1u << 0;
    static constexpr unsigned char kucStartJoinInProgress = 1u << 1;
    static constexpr unsigned char kucStartSkip = 1u << 2;

    struct StartRecord
    {
        unsigned int uCutsceneHash = 0;
        float fStartTime = 0.0f;
        unsigned int uEnabledEventFlags = 0xFFFFFFFFu;
        unsigned char ucFlags = 0;
        unsigned char aucPadding[3] = {};
    };
    static_assert(sizeof(StartRecord) == 16, "the start record is 16 bytes");

    // The payload's first bytes as a T; false when the payload is shorter.
    template <class T>
    static bool Read(void const* pData, unsigned int uDataSize, T& rxOut)
    {
        if (!pData || uDataSize < sizeof(T))
            return false;
        std::memcpy(&rxOut, pData, sizeof(T));
        return true;
    }
};
