#pragma once
// ZT_Cutscene_Neighbours: what the game's cutscene layer asks of game
// systems not built yet, installable (Install; null puts the defaults back).
// The defaults ask the built systems for the core state, the camera, the
// lobby (ZT_Settings' neighbours: players, host, binoculars) and the server
// flag, the physical objects that hide for a cutscene, the item store, the
// local player's actor and the player infos' puppets; the server actors are the live ones; the hierarchy actors' project data
// carry the x-ray; the effect template override goes to the full-screen
// effect system; the rest of what they are told to do is dropped.
//
// Threads: main thread only; install only while no cutscene plays.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>
#include <vector>

class Tolva_Animation;
class ZT_MeshRenderEffect;
class Tolva_Recon_Report;
class ZT_SubstitutionContext_NoInventory;

class ZT_Cutscene_Neighbours
{
public:
    // One lobby slot: the player's project client data (20 bytes; its second
    // word is the character hash) and its guid.
    struct LobbySlot
    {
        uint32_t auClientData[5] = {};
        unsigned int uPlayerGuid = 0;
    };
    // The player actor's dressing: first and second skin, and the skin of
    // the unique item in inventory slot 3 when that item is of kind 4, else 0.
    struct PlayerSkins
    {
        unsigned int uFirst = 0;
        unsigned int uSecond = 0;
        unsigned int uHelmet = 0;
    };

    virtual ~ZT_Cutscene_Neighbours() = default;

    // The core state is the in-game state.
    virtual bool IsInGameState() const;
    // The menu system's: the page opens with the focus (an unknown page
    // does nothing), and an active page that pauses the game asks for it.
    virtual void OpenMenuPage(unsigned int uPageHash);
    virtual bool MenuShouldPause() const;
    virtual void SetCameraNearClip(float fNear);

    // Lobby: whether there is one, this machine hosts it, its player count,
    // and a slot (false for an empty slot: the local client's data is used).
    virtual bool HasLobby() const;
    virtual bool IsHost() const;
    virtual unsigned int GetNumLobbyPlayers() const;
    // By default the engine lobby's player at that index, and the local
    // project client data with the local lobby player's guid (0 without one).
    virtual bool GetLobbySlot(unsigned int uSlot, LobbySlot& rxOut) const;
    virtual void GetLocalClientSlot(LobbySlot& rxOut) const;

    // The item store's item type substitutes in the context: false when the
    // type is missing; ruHat is the substituted hat value (0 for none: not a
    // substituted type, or no rule matches).
    virtual bool SubstituteItemType(unsigned int uItemType, ZT_SubstitutionContext_NoInventory const& rxContext,
                                    unsigned int& ruHat) const;

    // The local player's actor: false when it does not exist. By default
    // its create-stream skins and, as the helmet, the skin of the clothing
    // in its unique slot 3; the swap and the cancel are its own
    // (ZT_Cutscene_PlayerAnswers.cpp).
    virtual bool GetPlayerActorSkins(PlayerSkins& rxOut) const;
    virtual bool IsPlayerInBinoculars() const;
    virtual void SwapPlayerToLastWeapon();
    virtual void CancelPlayerBinoculars();
    // This machine runs the server message handler.
    virtual bool IsServer() const;

    // Replaced entities: the player-info entity with that guid names the
    // actor guid (false when no such player info); the physical object with
    // that guid (the server half for a server-side cutscene, else the
    // client half) hides or shows itself for the cutscene (false when none).
    // By default the live player infos of that side name their puppets.
    virtual bool GetPlayerInfoActorGuid(bool bServer, unsigned int uInfoGuid, unsigned int& ruActorGuid) const;
    virtual bool HidePhysicalObjectForCutscene(bool bServer, unsigned int uGuid, bool bHide);

    // Server actors: their count, whether one is active and its state word
    // (bits 20 and 21 its cutscene state); the engine's activate message
    // (type 3, to itself, reliably). By default the live server actors:
    // GetNumServerActors takes them in guid order and the others answer by
    // that index (an actor gone since answers active, state 0, and takes no
    // message); the state word is the actor's first flag word, and setting
    // it changes only its cutscene state (bit 20 the blueprint's switch that
    // keeps the actor in play, bit 21 the mark of an actor deactivated for a
    // cutscene; ZT_Cutscene_ServerActorAnswers.cpp).
    virtual unsigned int GetNumServerActors() const;
    virtual bool IsServerActorActive(unsigned int uActor) const;
    virtual uint32_t GetServerActorState(unsigned int uActor) const;
    virtual void SetServerActorState(unsigned int uActor, uint32_t uState);
    virtual void SendServerActorActivate(unsigned int uActor);

    // An analytics report of the category for the event, with its damage
    // type, to which every client player's actor adds its recon data.
    // By default the analytics front gets it (ZT_Cutscene_ReconAnswers.cpp).
    virtual void ReportTargetKill(unsigned int uCategory, char const* szEvent, char const* szDamageType);
    // The report's fields: the way of the kill (unknown when it names none
    // of the downloadable mission's ways), then every client player's actor.
    static void FillTargetKillReport(Tolva_Recon_Report& rxReport, char const* szDamageType);

    // The animation's project data: its mesh render effect (the x-ray,
    // made when bCreate), removing it, whether any custom render is
    // active, and whether the data is the animation's custom renderer. By
    // default the project data of the hierarchy actor with that animation
    // (ZT_ClientCutscene_Actor_Hierarchy::FindProjectData); nothing for an
    // animation no such actor has.
    virtual ZT_MeshRenderEffect* GetMeshRenderEffect(Tolva_Animation& rxAnimation, bool bCreate);
    virtual void RemoveMeshRenderEffect(Tolva_Animation& rxAnimation, unsigned int uType);
    virtual bool HasActiveCustomRender(Tolva_Animation const& rxAnimation) const;
    virtual void SetProjectDataRenders(Tolva_Animation& rxAnimation, bool bOn);
    // Tells the project data its animation.
    virtual void SetProjectDataAnimation(Tolva_Animation& rxAnimation);
    // The animation's skin slot (its skin's name hash, 0 for none) and a
    // marker's world position (false when no skin has it); the defaults ask
    // the animation.
    virtual unsigned int GetSkinSlotHash(Tolva_Animation const& rxAnimation, unsigned int uSlot) const;
    virtual void SetSkinSlotHash(Tolva_Animation& rxAnimation, unsigned int uSlot, unsigned int uHash);
    virtual bool GetMarkerPosition(Tolva_Animation const& rxAnimation, unsigned int uMarker, Tolva_Vector_3& rxOut) const;
    // The full-screen effect template container's override hash (the
    // effect system's current override map).
    virtual void SetEffectTemplateOverride(unsigned int uHash);

    static ZT_Cutscene_Neighbours& Get();
    static void Install(ZT_Cutscene_Neighbours* pxNeighbours);

private:
    mutable std::vector<unsigned int> m_auServerActorGuids;
};
