#pragma once
// Tolva_Audio_VoiceID: the handle of a voice the platform's audio output
// made (Tolva_Audio_System): the voice's slot (low 8 bits) and the slot's
// generation (the rest), counted whenever a voice of the slot is destroyed,
// so a handle kept past its voice's end is refused instead of reaching the
// next voice in its slot. The default value is no voice.
//
// Threads: a value type; see Tolva_Audio_System.
#include "Tolva/Independent/Collections/Tolva_SlotID.h"

struct Tolva_Audio_VoiceTag;
using Tolva_Audio_VoiceID = Tolva_SlotID<Tolva_Audio_VoiceTag, 8>;
