/*
 * Builds a table of parameter name hashes at compile time from the ZT_ACTOR_INPUT_MAPPINGS list,
 * then copies it into the handler's static array. GetControlMappingHash reads that array by action
 * value, so list order and enumerator values must agree.
 */
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <array>

namespace ZT_Actor_InputMappings_Local
{
namespace
{
    typedef std::array<unsigned int, ZT_Actor_InputHandler::INPUT_MAPPINGS_COUNT> HashTable;

    // An action's parameter name is its identifier, except for the few
    // actions whose controller entries are keyed by a word of their own.
    constexpr HashTable MakeHashes()
    {
// The # operator turns the identifier itself into the hashed string, so renaming an action changes
// its hash.
#define ZT_ACTOR_INPUT_HASH_ENTRY(name) Tolva_GetHashID(#name),
        HashTable auHashes = {ZT_ACTOR_INPUT_MAPPINGS(ZT_ACTOR_INPUT_HASH_ENTRY)};
#undef ZT_ACTOR_INPUT_HASH_ENTRY
        // These assignments must follow the list fill, since they replace hashes it produced.
        auHashes[ZT_Actor_InputHandler::INPUT_BINOCULARS_HOLD] = Tolva_GetHashID("Binoculars");
        auHashes[ZT_Actor_InputHandler::INPUT_PAUSE] = Tolva_GetHashID("pause");
        auHashes[ZT_Actor_InputHandler::INPUT_PRONE] = Tolva_GetHashID("Prone");
        auHashes[ZT_Actor_InputHandler::INPUT_COVER] = Tolva_GetHashID("cover");
        auHashes[ZT_Actor_InputHandler::INPUT_INTERACT] = Tolva_GetHashID("Search");
        return auHashes;
    }
    constexpr HashTable kauHashes = MakeHashes();

    // Adding or moving an action fails the build here: one inserted ahead of INPUT_SKIP would make
    // it 21.
    static_assert(ZT_Actor_InputHandler::INPUT_MAPPINGS_COUNT == 151);
    static_assert(ZT_Actor_InputHandler::INPUT_SKIP == 20 && ZT_Actor_InputHandler::INPUT_INTERACT == 62 &&
                  ZT_Actor_InputHandler::INPUT_MELEE == 95 && ZT_Actor_InputHandler::INPUT_TAG == 111 &&
                  ZT_Actor_InputHandler::INPUT_RADIAL_TOUCH == 135 && ZT_Actor_InputHandler::INPUT_ACTION_150 == 150);
}
}

const unsigned int ZT_Actor_InputHandler::s_auInputMappingHashes[INPUT_MAPPINGS_COUNT] = {
#define ZT_ACTOR_INPUT_INDEX(name) ZT_Actor_InputMappings_Local::kauHashes[name],
    ZT_ACTOR_INPUT_MAPPINGS(ZT_ACTOR_INPUT_INDEX)
#undef ZT_ACTOR_INPUT_INDEX
};

unsigned int ZT_Actor_InputHandler::GetControlMappingHash(unsigned int uAction)
{
    // Action 150 is the last valid index; 151 and above, including a negative value converted to
    // unsigned, give 0.
    return uAction < INPUT_MAPPINGS_COUNT ? s_auInputMappingHashes[uAction] : 0u;
}
