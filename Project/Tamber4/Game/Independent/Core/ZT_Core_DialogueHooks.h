#pragma once
// ZT_Core_DialogueHooks: what the game's dialogue hooks (ZT_Core::
// GetDialogueGuid, ZT_Core::ProjectPlayLineGetTemplate) ask of the players.
// Installed on the dialogue system at the game's late initialisation and
// taken out at its shut-down.
//
// By default the client player infos answer: a slot's player is the one
// holding that player slot, and each speaks through its puppet. Tests
// install their own.
//
// Threads: main thread only.
class ZT_Core_DialogueHooks
{
public:
    // The stand-in speakers of the asymmetric co-op mode's lines: the
    // players of slots 0 and 1.
    static constexpr unsigned int kuSlot0SpeakerGuid = 504;
    static constexpr unsigned int kuSlot1SpeakerGuid = 505;
    static constexpr unsigned int kuNoGuid = 999;

    struct Neighbours
    {
        // The player-info guid of the player in a slot; kuNoGuid when the
        // slot is empty.
        unsigned int (*pfnGetPlayerInfoInSlot)(unsigned int uSlot);
        // Whether the guid is a player-info entity's; ruNamed is the guid of
        // the entity it names (its actor; kuNoGuid for none).
        bool (*pfnGetNamedGuid)(unsigned int uGuid, unsigned int& ruNamed);
    };
    // Null: the local player's answers.
    static void SetNeighbours(Neighbours const* pxNeighbours);
    static Neighbours const& GetNeighbours();

    static void Install();
    static void Remove();
};
