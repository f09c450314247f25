#pragma once
// ZT_GetEntityProperty: the game's answers to property reads on the global
// scope (guid 0): the AI-threat and audio state around the local player that
// data (flow graphs, sound and music logic) reads by property hash. The game
// installs it as the property interface's get-callback at late
// initialisation; the engine asks it first and answers from its own values
// when it says false.
//
//   hash         type  value
//   0x144F409A   bool  the AI is investigating a dead body (audio flag)
//   0xD0E40C71   bool  the AI is investigating a sound (audio flag)
//   0x2E184405   bool  an aggressive enemy counts the local player; else
//                      (also without a player) attack goal assigned and
//                      not searching the last known position
//   0xB4A110A5   bool  an investigating enemy counts the local player;
//                      else attack goal assigned and searching
//   0x2FD8629C   bool  a live squad has fully seen its target (no player
//                      needed)
//   0x6AFD18FD   bool  the player's client actor must relocate and hears
//                      at least its relocation threshold
//   0xF32D60E1   bool  the player's client actor has no health left
//   0x8FF45387   int   the actor's last-known-position state
//   0x966A02E1   int   the player's AI-threat general state
//   0xE1C6F0BC   int   alert state
//   0xA79FBC70   int   number aggressive
//   0xA7A1FACE   int   number alerted
//   0x8B05A12B   int   number suspicious
//   0xA78FFBFC   int   number investigating
//   0xBCCE5C5F   int   number hiding
//   0xC75FB484   int   number that can see the player
//
// A guid other than 0, a hash not listed, or a player value without a local
// player (or, for the actor's values, without its live client actor)
// answers false, with nothing set. The squads and the client actor answer
// through their placeholders until they are built.
//
// Threads: main thread (it reads the game core's and the player's state).
class Tolva_Any_Type;

bool ZT_GetEntityProperty(unsigned int uGuid, unsigned int uPropertyHash, Tolva_Any_Type& rxOut,
                          Tolva_Any_Type const& xDefault);
