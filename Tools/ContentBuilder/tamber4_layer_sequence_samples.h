#pragma once
// The characters' layer sequences, written with the full-body graphs of
// tamber4_character_animation (the soldiers' graph holds one sequence state
// for each, reached from idle and walk and leaving to either):
//
//   kuDressingSequence  the AI's dressing animation (the radio operator's
//                       radio, the reactions' and searches' gestures): the
//                       idle clip once; it carries the server's dressing
//                       data (the sequence creates its data instance)
//   kuAITraversalSequence  the AI's obstacle traversal layer, carrying the
//                       traversal's data: getting on a ladder (the
//                       actor's traversal animation state 15 or 16) takes
//                       the body off gravity, lets the clip's root motion
//                       place it and plays the ladder samples' climb-up
//                       clip while the ladder direction is set, the
//                       climb-down clip otherwise; any other traversal
//                       plays the walk clip once
//   kuPlayerTraversalSequence  the player's obstacle traversal layer,
//                       carrying the traversal's data: a leap (traversal
//                       animation state 10) plays the sprint clip once,
//                       its root motion carrying the body out over the
//                       edge; a fall (state 11), which keeps the body's
//                       momentum, and any other traversal play the
//                       player's short fall clip once
//   kuMeleeSequence     the melee both attacker and victim play: the
//                       melee clip once (a 0.2 s strike), carrying the melee's data (which
//                       places each actor where the melee puts it); the
//                       server waits for the victim's to end before the
//                       strike lands
//   kuObjectInteractionSequence  the player's object interactions (a
//                       crate's use and search, a body's search and booby
//                       trap, a trap's defuse, a resuscitation): the idle
//                       clip once, carrying the interaction's data (which
//                       puts the player in the interaction's interact state)
//
// A sequence ends when its one state's clip has played to its end, and the
// layer goes back to the state its properties choose.
//
// Threads: the builder's main thread.
class Tolva_Animation_Layer_SequenceGraph;

namespace Tamber4_LayerSequenceSamples
{
// The name the actors' dressing requests ask for.
constexpr unsigned int kuDressingSequence = 0x6E772C60u;
// The name the AI actors' traversal requests ask for.
constexpr unsigned int kuAITraversalSequence = 0x659E590Bu;
// The name the melee's attacker and victim start.
constexpr unsigned int kuMeleeSequence = 0x376BEB7Eu;
// The name the player's traversal moves (its leap, its fall) start.
constexpr unsigned int kuPlayerTraversalSequence = 0x58B19E3Cu;
// The name the player's object-interaction moves start.
constexpr unsigned int kuObjectInteractionSequence = 0x0D9946E4u;

// The sequences in the order they are written.
unsigned int GetNumSequences();
Tolva_Animation_Layer_SequenceGraph MakeSequence(unsigned int uIndex);
} // namespace Tamber4_LayerSequenceSamples
