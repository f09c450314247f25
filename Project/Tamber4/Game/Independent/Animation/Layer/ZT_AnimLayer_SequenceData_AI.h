#pragma once
// The sequence data the AI's requests to an actor's layers carry (message
// 230 through the brains' queue): a behaviour dressing (kind 131) and an
// aiming move (kind 134). Both are the game's layer sequence data records.
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData.h"
