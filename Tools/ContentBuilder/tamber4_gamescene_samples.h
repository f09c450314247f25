#pragma once
// The sample level's gamescene: two characters meet on the floor beside
// their patrols, face each other, play their parts and walk on. Written
// into samples/sample_level.tlx between the characters' trees and the
// characters themselves, because reading a character's record looks up the
// node its tree uses:
//
//   "KVAT"  two animation templates (chunk version 3): "sample_gamescene_greet"
//           (the idle clip once, 2 s) and "sample_gamescene_answer" (the walk
//           clip once, marking time, then the idle clip: 3 s)
//   "KVBT"  one tree per node ("sample_gamescene_node_0" and _1): a
//           gamescene node behaviour that stops at the node, plays the
//           node's template and leaves when it has played
//   "ENTI"  the two gamescene nodes (class 80, guids 7100 and 7101, server
//           halves only) 3.4 m apart ahead of the starts of characters 0 and 4,
//           facing each other, without links: an actor that has played its
//           node leaves the gamescene
//
// The two characters' patrol trees begin with a walk to their node and a
// use-gamescene-node action (its actor is the one the brain pushes), then
// patrol for ever (BeforePatrol).
//
// Threads: the builder's main thread.
#include <cstdint>

class Kovo_BehaviourParams;
class Tolva_Chunk_Stream;

namespace Tamber4_GamesceneSamples
{
constexpr unsigned int kuNodes = 2;
constexpr unsigned int kuFirstNodeGuid = 7100u;
// The characters that play the gamescene, by index among the characters;
// the first plays node 0, the second node 1.
constexpr unsigned int kauActors[kuNodes] = {0, 4};
// Where the nodes stand (x, z on the floor) and which way each faces (the
// angle about the up axis from +z towards +x). A walk ends inside the radius
// of the waypoint nearest its goal, so each node stands within the radius of
// one (-15, -14 and -10, -14), off the links.
constexpr float kaafNodeAt[kuNodes][2] = {{-14.2f, -15.1f}, {-10.8f, -15.1f}};
constexpr float kafNodeHeading[kuNodes] = {1.5707964f, -1.5707964f};

char const* const kaszTemplates[kuNodes] = {"sample_gamescene_greet", "sample_gamescene_answer"};
// How long each template plays: the clips it plays one after the other.
constexpr float kafTemplateSeconds[kuNodes] = {2.0f, 3.0f};

// The tree of node uNode ("sample_gamescene_node_N": stop, play the node's
// template, leave when it has played).
unsigned int NodeTreeHash(unsigned int uNode);

// The node a character plays (0 or 1), or kuNodes for one that does not.
unsigned int NodeOfCharacter(unsigned int uCharacter);

// A character's tree root around its patrol loop: for the two actors a
// serial of walk to the node, use the node, and the loop; the loop itself
// for every other character.
Kovo_BehaviourParams* BeforePatrol(unsigned int uCharacter, Kovo_BehaviourParams* pxPatrol);

// The templates, the node trees (also given to the builder's tree system)
// and the nodes.
void Write(Tolva_Chunk_Stream& out);

// The content check's part: loads Samples\sample_level.tlx's templates,
// trees and gamescene node records back (the nodes as entities) and checks
// what the two actors' trees use; prints a console line and answers the
// number of failures (0 or 1).
int Check();
} // namespace Tamber4_GamesceneSamples
