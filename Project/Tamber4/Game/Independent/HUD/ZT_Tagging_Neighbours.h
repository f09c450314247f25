#pragma once
// ZT_Tagging_Neighbours: what the tags and the tagging system ask of the
// world (client entities and their flags, the local player, the game mode,
// menus, sounds, effects, prompts, the tag message's send) and what they tell
// it. Installable; the default answers from the client actors, containers,
// traps and vehicles, the local player's actor, its equipment and camera,
// the game's tagging line of sight, sound events, the built timers,
// blueprints and settings, the effect host's particle effects
// (ZT_Tagging_EffectAnswers.cpp), and neutrally where nothing is built to
// ask: no stored widget, nothing is sent or queued (see
// ZT_Tagging_WorldAnswers.cpp). Tests install a recording fake.
//
//   ZT_Tagging_Neighbours::Set(&xFake);   // until Set(nullptr)
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Tolva_Animation;
class Tolva_Blueprint;
class Tolva_GUIMenu_Root;
class Tolva_Recon_Report;
class ZT_ClientEntity_Actor;
class ZT_MeshRenderEffect_Silhouette;

class ZT_Tagging_Neighbours
{
public:
    virtual ~ZT_Tagging_Neighbours() = default;
    static ZT_Tagging_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_Tagging_Neighbours* pxNeighbours);

    // A client entity as the tags see it.
    struct Target
    {
        enum class Kind : unsigned char
        {
            Object,     // any other physical object
            Actor,      // class 0x8001
            Vehicle,    // the vehicle classes
            Container,  // class 0x53
            Trap,       // class 0x800D
            Other       // not a physical object
        };
        Kind eKind = Kind::Other;
        unsigned int uClass = 0;
        unsigned int uEntityType = 0;
        bool bRenderable = true;   // among the renderable client entities
        bool bPlayer = false;      // actor: a player's actor
        bool bAI = false;          // actor: an AI actor
        bool bActive = true;
        bool bInPlay = true;       // actor: its in-play flag
        bool bUntaggable = false;  // actor: in the untaggable state
        bool bIncapacitated = false;
        bool bHostile = false;     // hostile to the local player
        bool bTaggable = true;     // the IsTaggable property
        float fHealth = 1.0f;
        bool bDestroyed = false;        // vehicle
        bool bCanTakeDamage = true;     // container
        unsigned int uFocusKind = 1;    // container's focus-information kind
        unsigned int uContainerKind = 0;
        float fRadius = 0.0f;           // trap
        unsigned int uOwnerTeam = 0;    // trap: the planter's team
        unsigned int uPlanter = 999;    // trap: the planter's actor
        unsigned int uTeam = 0;         // actor: multiplayer team
        unsigned int uAllegiance = 0;   // 0: the blueprint names none
        Tolva_Vector_3 xPosition;
    };
    // Null when no client entity has the guid; valid until the next call.
    virtual Target const* FindTarget(unsigned int uGuid);
    // A copy; false when no client entity has the guid.
    bool FindTarget(unsigned int uGuid, Target& rxOut)
    {
        Target const* const pxTarget = FindTarget(uGuid);
        if (pxTarget)
            rxOut = *pxTarget;
        return pxTarget != nullptr;
    }
    // What a tag's update reads of its target, for a whole pass at once.
    struct TagFacts
    {
        Tolva_Vector_3 xPosition;
        float fHealth = 1.0f;
        Target::Kind eKind = Target::Kind::Other;
        bool bFound = false;
        bool bRenderable = false;
        bool bDestroyed = false;
        bool bCanTakeDamage = true;
    };
    // The facts of each guid, in order, into pxOut[0, uCount); a guid with
    // no client entity is not found.
    virtual void GatherTagFacts(unsigned int const* puGuids, unsigned int uCount, TagFacts* pxOut);
    // The facts of one found (or, for null, missing) target.
    static void FactsFrom(Target const* pxTarget, TagFacts& rxOut);
    // The client entities of a kind, in table order.
    virtual void ListActors(std::vector<unsigned int>& rxOut);
    virtual void ListVehicles(std::vector<unsigned int>& rxOut);
    // Boolean entity properties by name hash; false for a missing entity.
    virtual bool GetFlag(unsigned int uGuid, unsigned int uHash);
    virtual void SetFlag(unsigned int uGuid, unsigned int uHash, bool bValue);
    // The physical object's animation's tag-hidden flag.
    virtual void SetTagHidden(unsigned int /*uGuid*/, bool /*bHidden*/) {}
    virtual void MarkContainerTagged(unsigned int /*uGuid*/) {}
    // A vehicle tagged by the wave: the client vehicles refresh their
    // material-response overrides (ZT_Tagging_PhysicalObjectAnswers.cpp).
    virtual void UpdateMaterialResponseOverrides(unsigned int uVehicle);

    // The local player.
    struct LocalPlayer
    {
        bool bActor = false;           // the player's actor exists
        unsigned int uActor = 999;
        Tolva_Vector_3 xPosition;
        bool bIsLocalPlayer = true;    // the actor's local-player query
        bool bInputHandler = true;
        bool bBinocularsMenuOpen = false;
        float fTagControl = 0.0f;      // control-map action 111
        float fEnvironmentControl = 0.0f;   // control-map action 58
        bool bCamera = false;          // the camera handler exists
        Tolva_Vector_3 xCameraPosition;
        Tolva_Vector_3 xCameraDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        bool bAimingState3 = false;    // equipment aiming through the binoculars
        bool bCategoryBinoculars = false;
        bool bAimingThroughBins = false;
        bool bAimingThroughScope = false;
        bool bScopePageOpen = false;
        bool bGamepad = false;         // the last input device
        unsigned int uZoomIndex = 0;
        unsigned int uAllegiance = 0;
        unsigned int uTeam = 0;
        unsigned int uPlayerSlot = 0;
        unsigned int uTaggingUpgrade = 0;   // binoculars' tagging upgrade, 0-7
    };
    virtual LocalPlayer GetLocalPlayer();
    // The local player's actor's position, read by every tag's update;
    // false without the actor.
    virtual bool GetLocalActorPosition(Tolva_Vector_3& rxOut);

    // The game.
    struct Game
    {
        bool bBinoTagging = true;   // "ZT.Settings.BinoTagging"
        bool bShotTagging = true;   // "ZT.Settings.ShotTagging"
        bool bAdversarial = false;
        bool bTeamBased = false;
        bool bFreeForAll = false;
        bool bCooperative = false;
        bool bSurvival = false;
        bool bAuthentic = false;    // Authentic or AuthenticPlus
        // The difficulty's HUD switches.
        bool bTagSilhouette = true;
        bool bTagInformation = true;
        bool bShotTaggingSwitch = true;
        unsigned int uRemainingEnemies = 0;   // survival wave
    };
    virtual Game GetGame();
    virtual float GetGameTimeStep();
    virtual Tolva_Blueprint const* FindBlueprint(unsigned int uTypeHash, unsigned int uBlueprintHash);
    // A stored widget of an in-game page (the in-game front end's cached
    // lookup); null when missing. The capacity (most entries allowed) of
    // the loaded list-box widget of that id; 0 without it
    // (ZT_Tagging_MenuAnswers.cpp).
    virtual Tolva_GUIMenu_Root* FindStoredWidget(unsigned int uPage, unsigned int uId);
    virtual unsigned int GetListBoxCapacity(unsigned int uWidget);

    // Sound events: played once, unpositioned, owner 999; a hash with no
    // event plays nothing.
    virtual void PlaySound(unsigned int uHash);
    // Particle effects (priority 15, facing the direction): a handle (0: none
    // made). A scale of 0 to 1 is written into both of the new effect's scale
    // parameters (its size and release-rate scales); below 0 nothing is.
    virtual unsigned int CreateEffect(unsigned int uHash, Tolva_Vector_3 const& xPosition, Tolva_Vector_3 const& xDirection,
                                      unsigned int uOwner, float fScale);
    virtual bool EffectExists(unsigned int uHandle);
    virtual void DestroyEffect(unsigned int uHandle, bool bStopNow);
    virtual void SetEffectHidden(unsigned int uHandle, bool bHidden);
    // The bullet or melee kill camera is active, or a cutscene controls the
    // camera.
    virtual bool IsSpecialCameraActive() { return false; }
    // The pause menu or the map-and-objectives screen is open.
    virtual bool IsMenuBlockingSilhouettes() { return false; }

    // Tag messages (0x80C3), sent reliably from the local player: by default
    // to the server, from the payload's owner.
    virtual void SendTagMessage(unsigned char const (&aucPayload)[36]);
    // Action prompts and tutorials.
    // Through the HUD's action-prompt policy.
    virtual void QueuePrompt(unsigned int uPrompt);
    virtual void RemovePrompt(unsigned int uPrompt);
    // A prompt's first or second showing (never instant here): by default the
    // tutorial triggers' systemic request.
    virtual void RequestTutorial(unsigned int uTutorial, bool bSecondShowing, bool bInstant);
    // Analytics: an object or environment tag by the local player, reported
    // under category 1 with the tagging actor's data (by default
    // ZT_Tagging_ReconAnswers.cpp; nothing without the local player's actor).
    virtual void ReportTag(unsigned int uTarget, bool bEnvironment, Tolva_Vector_3 const& xPosition);
    // The report's fields: the tagger's own data; for an object its class's
    // classification and its kind's data (a vehicle's or an actor's own, a
    // container's blueprint name, any other object's health and destructible
    // bit); for an environment tag its position.
    static void FillTagReport(Tolva_Recon_Report& rxReport, ZT_ClientEntity_Actor const& rxTagger, unsigned int uTarget,
                              bool bEnvironment, Tolva_Vector_3 const& xPosition);

    // The game's tagging line of sight (flags 0x1008, range 1e30): false when
    // no entity was hit. The environment-hit flag, the distance and the hit
    // normal are written either way.
    struct LOSResult
    {
        unsigned int uGuid = 999;
        bool bEnvironmentHitFirst = false;
        float fDistance = 0.0f;
        Tolva_Vector_3 xNormal;
    };
    virtual bool TestTaggingLOS(Tolva_Vector_3 const& xPosition, Tolva_Vector_3 const& xDirection, unsigned int uIgnore, unsigned int uFlags,
                                LOSResult& rxOut);

    // Focus reveal.
    // False when the watcher actor is missing; the skill is its player
    // information's focus skill, 0 without player information.
    virtual bool GetFocusSkill(unsigned int uWatcherActor, float& rfSkill);
    // Focus messages (0x80C4-0x80C9), sent reliably: the address is the
    // target's guid or a routing code (8: every client), the sender the
    // message's entity guid. Nothing is sent when no message can be made.
    virtual void SendFocusMessage(unsigned short usId, unsigned int uAddress, unsigned int uSender, void const* pPayload, unsigned int uSize);
    // The game has installed its server message handler with the network.
    virtual bool HasServerMessageHandler();
    // The server's absolute time (s).
    virtual float GetServerTime();

    // Focus information: what the focus lines of a target are built from.
    struct FocusText
    {
        unsigned int uPage = 0;
        unsigned int uString = 0;
        bool IsSet() const { return uPage != 0 && uString != 0; }
    };
    struct FocusItem
    {
        bool bItemType = true;       // the item type exists
        bool bItemBlueprint = true;  // an item blueprint (type 0x818AD146) exists
        unsigned int uCategory = 0;  // the item type's category
        FocusText xText;             // the blueprint's 0x5966E98E / 0x573CCDED
        unsigned int uCount = 1;
    };
    struct FocusActor
    {
        bool bItemsGenerated = true;
        unsigned int uAlertState = 0;
        bool bWary = false;
        bool bInvestigating = false;
        FocusText axWeapons[3];      // inventory slots 0-2: the item type's name
        bool abWeapons[3] = {false, false, false};
        std::vector<FocusItem> axItems;   // the discovered items
        unsigned int uCollectibleKind = 0xFFFFFFFFu;
        bool bCollectibleSuppressed = false;
        FocusText xObjective;
        bool bReinforcement = false;
        FocusText xName;
        unsigned int uBoobyTrapOwner = 999;
        bool bKnockedOut = false;
        bool bVIP = false;
        bool bScientist = false;
        FocusText xTitle;            // the localised name
    };
    struct FocusVehicle
    {
        struct WeakSpot
        {
            unsigned int uDescription = 0;   // on page 0x9372777F; 0: not shown
            bool bDestroyed = false;
        };
        std::vector<WeakSpot> axWeakSpots;
        bool bActorDriver = false;
        bool bDriverDead = false;
        bool bGunner = false;
        bool bGunnerDead = false;
        FocusText xObjective;
        unsigned int uName = 0;      // on page 0x9372777F
        unsigned int uVehicleType = 0;
    };
    struct FocusTrap
    {
        float fRadius = 0.0f;
        bool bPlanter = false;       // the actor that planted it exists
        unsigned int uPlanter = 999;
        unsigned int uBlueprintText = 0;   // the trap blueprint's 0xFE55DE7B
        FocusText xTitle;            // the item type's localised name
        bool bFriendly = false;      // planted by the local player's side
    };
    struct FocusContainer
    {
        bool bStatusBlueprint = false;   // a "tagging" blueprint was found
        FocusText xStatus;               // its 0xBF738AB0 / 0xB6EB03F2
        unsigned int uFocusKind = 0;     // 1 information, 2 objective
        bool bObjective = false;         // the objective entity and its blueprint exist
        unsigned int uObjective = 999;
        FocusText xObjective;            // the objective blueprint's 0x8E6C9181 / 0x88E593F2
        unsigned int uObjectiveState = 0;
        FocusText xInformation;
        FocusText xTitle;
    };
    // False when the guid is not a client entity of that kind.
    virtual bool GetFocusActor(unsigned int uGuid, FocusActor& rxOut);
    // A vehicle's weak spots with their descriptions and states, its actor
    // driver and main gunner with their killed flags, and its type; no
    // vehicle keeps an objective text or a name yet.
    virtual bool GetFocusVehicle(unsigned int uGuid, FocusVehicle& rxOut);
    virtual bool GetFocusTrap(unsigned int uGuid, FocusTrap& rxOut);
    // A container's status is its "tagging" blueprint's, named by its own
    // part or else its first enabled blueprint part of that type; no
    // container keeps a focus kind, objective text or information text yet.
    virtual bool GetFocusContainer(unsigned int uGuid, FocusContainer& rxOut);
    // The target's carried items are asked for through the player actor's
    // corpse search (once; the target's items-generated flag says when they
    // came); nothing without either actor or a search of the player's.
    virtual void GenerateCorpseItems(unsigned int uGuid, unsigned int uPlayerActor);
    // The name of the player behind an actor (the profile's without a lobby,
    // the lobby player's of the client actor's player info with one, once
    // the lobby system is initialised); false when none is known
    // (ZT_Tagging_PlayerNameAnswers.cpp).
    virtual bool GetPlayerName(unsigned int uActor, wchar_t* wszOut, unsigned int uCapacity);
    // A localised text; the empty string for page 0 or a text not on its page.
    virtual wchar_t const* GetText(unsigned int uPage, unsigned int uString);
    // The physical object's enemy type (for the entity-type indicator).
    virtual unsigned int GetEnemyType(unsigned int uGuid);

    // Silhouettes.
    // The killer shown by the kill camera, or 999: while the game mode shows
    // the player's killer and the local player's camera handler looks at the
    // player's actor through the death camera (type 10), that actor's killer
    // (ZT_Tagging_SilhouetteAnswers.cpp).
    virtual unsigned int GetShownKiller();
    // Incapacitated team-mates' actors in co-operative or survival play (at
    // most 4): the lobby's players' actors, through their player infos.
    virtual void ListIncapacitatedTeamMates(std::vector<unsigned int>& rxOut);
    // One thing to draw: an animation, its coarse bounding box (centre, half
    // extents) and its colour.
    struct SilhouetteDraw
    {
        Tolva_Animation* pxAnimation = nullptr;
        Tolva_Vector_3 xCentre;
        Tolva_Vector_3 xExtents;
        unsigned int uColour = 0xFFFFFFFFu;
    };
    struct SilhouetteRequest
    {
        unsigned int uGuid = 999;
        unsigned int uColour = 0xFFFFFFFFu;
    };
    // Appends, for each request in order, an entry per animation to draw for
    // its entity (a physical object's one, or each of a container's instances
    // that has one) in the request's colour; nothing for other guids.
    virtual void ListSilhouettes(SilhouetteRequest const* pxRequests, unsigned int uCount, std::vector<SilhouetteDraw>& rxOut);
    // An animation's coarse bounding box (centre, half extents).
    virtual void GetAnimationBox(Tolva_Animation const& rxAnimation, Tolva_Vector_3& rxCentre, Tolva_Vector_3& rxExtents);
    // The current camera's first five planes as (normal, distance); false
    // without a camera.
    virtual bool GetViewPlanes(Tolva_Vector_3 (&axNormals)[5], float (&afDistances)[5]);
    virtual ZT_MeshRenderEffect_Silhouette* CreateSilhouetteEffect();
    virtual void ReleaseSilhouetteEffect(ZT_MeshRenderEffect_Silhouette* pxEffect);
    // Draws each entry through the effect (its parameters set first:
    // ZT_Actor_Tagging_System::SetSilhouetteParameters) and stamps each
    // animation's last-rendered frame.
    virtual void DrawSilhouettes(ZT_MeshRenderEffect_Silhouette& rxEffect, SilhouetteDraw const* pxDraws, unsigned int uCount);

private:
    Target m_xFound;   // the default FindTarget's answer
};
