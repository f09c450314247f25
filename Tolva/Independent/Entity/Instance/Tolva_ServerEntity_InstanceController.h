#pragma once
// Tolva_ServerEntity_InstanceController (class 101,
// "TolvaEntityClass_InstanceController"): switches the render groups of the
// level's instanced static geometry. It keeps a mask of the visible groups
// (all 32 at first), sets a group's bit on message 164 and clears it on 165
// (payload Tolva_Message_InstanceGroup; group numbers wrap modulo 32) and
// sends the mask as message 233 to every client side after loading and after
// each change, where Tolva_Instance_System applies it. Server half only.
//
// Record (version 0 written): i32 version, the server record, u32 mask, a
// bool (written false); the version and the bool are not used.
//
//   pxController->HandleMessage(&xHideGroup3);   // 165: 233 with ~(1 << 3)
//
// Threads: main thread.
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

#include <cstdint>

class Tolva_ServerEntity_InstanceController : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 101;
    static constexpr char const* kszClassName = "TolvaEntityClass_InstanceController";
    static constexpr int32_t kiVersion = 0;
    static constexpr unsigned short kusMsgShowGroup = 164;
    static constexpr unsigned short kusMsgHideGroup = 165;
    static constexpr unsigned short kusMsgVisibleGroups = 233;

    // All groups visible; never on the update lists.
    explicit Tolva_ServerEntity_InstanceController(unsigned int uGuid);

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static void RegisterClass();

    bool HasClientEntities() const override { return false; }
    void PostLoadInitialise() override;
    // 164 and 165 change the mask and send it; a payload under 4 bytes is
    // refused with a console line (handled, nothing sent).
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    // False (a console line) for a record cut short.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    // Message 233 (the mask, 4 bytes) to every client side.
    void MakeClientUpdateMessage() override;
    void CreateThreadedClientUpdateMessage() override { MakeClientUpdateMessage(); }
    void FillThreadedClientUpdateMessage() override {}

    uint32_t GetVisibleRenderGroups() const { return m_uVisibleRenderGroups; }

private:
    uint32_t m_uVisibleRenderGroups = 0xFFFFFFFFu;
};
