#pragma once
// ZT_WorldReport: what the running level prints about its world, from one
// step at the end of every frame (the step "World Report", after the
// engine's and the game's own steps).
//
//   - Once a second of game time: "World: A bodies awake, S asleep, P
//     contact pairs, E entities, D draw calls, Q passes, B brains ticked,
//     F path searches done, X failed, N animation instances, K bones posed,
//     H items in hand, I item instances, local player G" (G the local
//     player's player-info guid; "no local player" in its place while
//     there is none; H the actors' current items not stowed, I the item
//     instances alive in their pool), "Actors: U updates, L falls, R
//     probes" (the actors' client threaded and server updates, the AI
//     falls begun and the ground probes made over the second), "AI: J
//     jobs run, X proxy records, A alert, P passive" (the AI system's
//     agent jobs run over the second, the neighbour table's proxy records
//     and the alert and passive AI now), "Shots: S modelled, N path nodes,
//     H hits, K kills, T throws, P placements" (the shot models run, the
//     path nodes they made, the hits their bullets sent to entities and the
//     killing shots among them, the projectiles thrown and the placements
//     made by items in hand, over the second), "Equipment: C client copies,
//     S hold their master's item, I item instances received, T bullet
//     trails laid, R in use" (the actors' client equipment copies, those
//     whose current item has their server copy's type, both empty
//     included, the instances their received batches brought so far, the
//     trails the bullet-trail manager laid since the player initialisation
//     and those whose effect still runs), then, while the local player's
//     actor has its client half, "Player: actor A M, S, C commands sent"
//     (M still, walking, running or sprinting; S crouched, prone or
//     standing; C the player-commands messages sent so far), then its
//     heart rate and light and ", V moves started" (the context and
//     automatic moves the move tests started so far)
//     (bodies and pairs of the physics world, server entities, what the
//     device layer recorded in the frame that ended the second; brain
//     updates, finished and failed searches and posed bones over the
//     second, and the physical objects' animation instances now).
//   - With the command-line argument "hashevery=N" (N > 0): every N frames
//     "World: frame F hash H server S effects E", H the 64-bit hash of the
//     world state (HashWorld), S that of its server side alone
//     (HashServerWorld) and E that of the particle effects (HashEffects).
//     So that the hash depends only on the content and the frame count,
//     hashing also fixes the frame time at 1/30 s (the engine's starting
//     rate) instead of measuring it. Each hash line is followed by one
//     line per physical object with a brain, in guid order: "World:
//     brain G at (x, y, z) node T/U pose P slot S rig R" (T and U the type
//     and tree-unique id of the deepest running node, 0/0 for none; P the
//     FNV-1a hash of its client half's bone pose alone; S its behaviour
//     update slot; R, for an actor whose client half has a body rig, the
//     FNV-1a hash of the rig's angles the world hash takes), then one line
//     per actor in guid order: "World: actor G at (x, y, z) health H
//     stance S enemy type E, client made, U updates" (U the client
//     updates its client half has taken; "NO CLIENT" while its client
//     half is missing), then ", in hand T state S" per equipment system
//     (its current item's type and state), then ", client copy T state S"
//     per equipment copy its client half holds (before the actors' lines,
//     one per tag, newest first: "World: tag G state S requested R kind K,
//     L s left", G its target, L the life it has left). Bones are posed
//     only for animations drawn this frame or the last, so on the frame
//     before each hash every such object's animation is marked drawn: the
//     hash reads the pose its clips give it, seen or not. Then, while the
//     level's flock runs (ZT_Flock_Placeholder): "World: flock N birds at
//     (x, y, z) within D of the centre" (the birds' mean position, and the
//     farthest bird's distance from the flock's centre).
//   - The level's gamescene, once a run: "Gamescene started: actor G at
//     node N" on the first frame an actor uses a gamescene node, and
//     "Gamescene ended: A actors at N nodes" on the first frame after that
//     on which no node is in use and every node has been (ReportGamescene);
//     nodes without a tree have no scene and are not counted.
//   - The gamescene templates the client halves show: "Gamescene clip:
//     object G plays clip H" (H the clip's hash in hex) whenever the clip a
//     template plays on the object changes, through the object's template
//     move or directly by its template handler, and "Gamescene clip: object
//     G back to its own animation" once none plays (ReportGamesceneClips,
//     objects in guid order).
//
// HashWorld: FNV-1a over every rigid body by its owner entity's guid, then
// by its state (the owner's guid and the bits of its centre of mass,
// orientation rows, linear and angular velocity; x, y, z of each: no body
// handle, which a load gives anew) and then every server entity in guid order (guid, class, own and
// template status, destroyed flag), then every physical object with a
// brain in guid order: the chain of running nodes from its top tree down
// (type and tree-unique id of each) and its client half's bone pose (the
// model-space rows of every bone), then every actor in guid order (guid;
// position and health bits; stance; enemy type; whether its client half
// exists; each equipment's current item type and state), then every
// vehicle in guid order (guid, wreck flags, dismount states, weak spots'
// states and health, class, vehicle type, seat guids and the fields its
// kind's save record adds to the vehicle's), then
// the flock's birds' positions in bird
// order, then the tags newest first (target, state, kind), the focus
// reveal's revealed lines by target and the main camera's orientation. The
// orders are the data's, never the order in which worker threads finished,
// so the same frame gives the same hash on one worker or many. H is what a
// checkpoint load is to bring back, so it leaves out the particle effects,
// which no save record carries (a load clears every effect, and the owners
// start theirs again empty).
//
// HashEffects: each live particle effect in handle order (its particle
// count and its first particle's position), so that the hash line's E still
// pins the effects across worker counts and runs.
//
// HashServerWorld: the same hash over the server's part of it alone (the
// bodies, server entities, squads, player records, the brains' running
// nodes, the actors without their client halves' body rigs, the game
// objects and the vehicles): what a checkpoint restores. It leaves out the
// client presentation: bone poses, body rigs, the flock, the tags, the
// particle effects and the camera.
//
// Threads: main thread (the frame step and the life cycle).
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <cstdint>
#include <utility>
#include <vector>

class Tolva_ClientEntity_PhysicalObject;

class ZT_WorldReport
{
public:
    struct Counts
    {
        unsigned int uAwake = 0;
        unsigned int uAsleep = 0;
        unsigned int uPairs = 0;
        unsigned int uEntities = 0;
        unsigned int uAnimations = 0;   // physical objects' animation instances
    };

    static constexpr unsigned int kuStepID = Tolva_GetHashID("World Report");
    // The test aid that drives the sample characters' hands (registered
    // with the step): "Sample.Equip <character guid> draw|stow|zoom|swap N|fire T|aim T".
    static constexpr wchar_t const* kwszSampleEquip = L"Sample.Equip";
    static constexpr float kfHashFrameRate = 30.0f;

    // Reads "hashevery", fixes the frame time when hashing and appends the
    // frame step (the frame sequence exists by late initialisation).
    static void Initialise();
    // Removes the step.
    static void Shutdown();
    // The step: counts the frame, prints the lines that are due.
    static void FrameStep();
    // The report of a frame in which the world stands still and the step
    // does not run (the end of a level): the menu line and, when the track
    // changes, the music line. Nothing while the report is not initialised.
    static void StillFrame();

    // The gamescene lines that are due (called by the step every frame).
    static void ReportGamescene();
    static void ReportGamesceneClips();
    // FrameStep's per-second lines of their own.
    static void PrintActorsSecond();
    static void PrintAISecond();
    static void PrintShotsSecond();
    // The clip a gamescene template plays on the client half now; 0 for none.
    static unsigned int GetGamesceneClip(Tolva_ClientEntity_PhysicalObject const& rxObject);

    static uint64_t HashWorld();
    static uint64_t HashServerWorld();
    static uint64_t HashEffects();
    static Counts CountWorld();

    static unsigned int GetHashEvery() { return s_uHashEvery; }
    static unsigned int GetFrameCount() { return s_uFrames; }
    static void Test_Reset();

private:
    static inline unsigned int s_uHashEvery = 0;
    static inline unsigned int s_uFrames = 0;
    static inline float s_fSecond = 0.0f;
    // The running totals at the last world line, for the second's counts.
    static inline unsigned int s_uLastBrainsTicked = 0;
    static inline unsigned int s_uLastAIJobsRun = 0;
    static inline unsigned int s_uLastAimUpdates = 0;
    static inline unsigned int s_uLastBrainMessagesSent = 0;
    static inline unsigned int s_uLastReactionsStarted = 0;
    static inline unsigned int s_uLastShotsModelled = 0;
    static inline unsigned int s_uLastPathNodes = 0;
    static inline unsigned int s_uLastEntityHits = 0;
    static inline unsigned int s_uLastKillingShots = 0;
    static inline unsigned int s_uLastSearchesDone = 0;
    static inline unsigned int s_uLastSearchesFailed = 0;
    static inline unsigned long long s_uLastBonesPosed = 0;
    static inline unsigned int s_uLastActorUpdates = 0;
    static inline unsigned int s_uLastFalls = 0;
    static inline unsigned int s_uLastGroundProbes = 0;
    static inline unsigned int s_uLastFootsteps = 0;
    static inline unsigned int s_uLastMelees = 0;
    static inline unsigned int s_uLastDeaths = 0;
    static inline unsigned int s_uLastRagdolls = 0;
    // The gamescene: 0 not started, 1 playing, 2 ended; the nodes and
    // actors seen in use while it played (guids, each once).
    static inline unsigned int s_uGamesceneState = 0;
    static inline std::vector<unsigned int> s_xGamesceneNodes;
    static inline std::vector<unsigned int> s_xGamesceneActors;
    // (guid, clip) of the objects last seen playing a template's clip.
    static inline std::vector<std::pair<unsigned int, unsigned int>> s_xGamesceneClips;
    // This frame's list, kept so that its room is reused.
    static inline std::vector<std::pair<unsigned int, unsigned int>> s_xGamesceneClipsNow;
};
