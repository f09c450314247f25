#pragma once
// ZT_StaticMessages: the game's static message types in the engine's
// registry. Register (the game's Project_RegisterStaticMessages) runs at the end of the engine's own registration:
// it drops the engine's spawn type (121, replaced by ZT_Message_Spawn), adds
// the game's 126 types in a fixed order (80 with a payload record, the
// others identified by their identifier alone), then the shared modules'.
// A type already registered keeps its node.
//
// Threads: main thread, at the static-message system's start-up.
namespace ZT_StaticMessages
{
inline constexpr unsigned int kuNumMessageTypes = 126;
inline constexpr unsigned int kuNumPayloadTypes = 80;

// The identifier registered uIndex-th (0 past the last).
int GetMessageID(unsigned int uIndex);
void Register();
} // namespace ZT_StaticMessages
