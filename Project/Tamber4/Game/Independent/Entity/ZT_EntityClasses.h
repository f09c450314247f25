#pragma once
// ZT_EntityClasses: the game's entity classes as the engine's class registry
// knows them. Register (the game's Project_RegisterEntityClasses) runs at the registry's start-up, before the engine
// registers its own classes: first the shared module host, then the game's
// 74 server rows and 42 client rows in the order below. The first
// registration of an identifier wins, so an engine identifier that the game
// registers is served by the game's class (0x0002, 0x0009, 0x0023, 0x004E,
// 0x0050 to 0x0052, 0x0059, 0x005A, ...).
//
// A row carries its identifier, its registered name and the functions of
// its class. Rows of game identifiers (0x8000 and up) always register, with
// the functions their classes have so far (none for a class not built yet:
// the registry then creates nothing for that class). A row of an engine
// identifier registers only once its game class is built, so until then the
// engine's own class keeps serving the identifier.
//
// Names are kept by pointer by the registry; two halves of one identifier
// may carry different names (0x801F, 0x803E: the client's is
// "ZT_ENTITYCLASS_OBJETIVE"), and the registry reports the server's.
//
// Threads: main thread, at the registry's start-up.
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"

namespace ZT_EntityClasses
{
struct ServerRow
{
    unsigned short usClassID;
    char const* szName;
    Tolva_EntityClass_Registration_Server::CreateFn pfnCreate;
    Tolva_EntityClass_Registration_Server::RegisterFieldsFn pfnRegisterFields;
};

// How a client half comes to exist.
enum class ClientCreation : unsigned char
{
    CreateMessage,   // when its server half's create message arrives
    UpdateMessage,   // from its first client-update message (no server half)
    LevelData,       // straight from the level's entity chunk
};

struct ClientRow
{
    unsigned short usClassID;
    char const* szName;
    ClientCreation eCreation;
    // The one function its creation uses; null until the class is built.
    Tolva_EntityClass_Registration_Client::CreateFromMessageFn pfnFromMessage;
    Tolva_EntityClass_Registry::ClientFactory pfnFromLevelData;
};

inline constexpr unsigned int kuNumServerRows = 74;
inline constexpr unsigned int kuNumClientRows = 42;

// The rows in registration order.
ServerRow const* GetServerRows();
ClientRow const* GetClientRows();

// The module host's classes, then every row in order.
void Register();
// Registers one row as the rules above say; the registry's answer (false
// for a row of an engine identifier whose class is not built yet).
bool RegisterServerRow(ServerRow const& rxRow);
bool RegisterClientRow(ClientRow const& rxRow);
} // namespace ZT_EntityClasses
