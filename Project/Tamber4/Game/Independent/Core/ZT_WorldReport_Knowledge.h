#pragma once
// The world report's knowledge lines: for each actor brain (guid order, as
// the brain lines), "World: knowledge G alert A best T known N:S ..." with
// its alert state, its knowledge's best target (999 none) and the
// last-known-position states it knows per target, what a checkpoint must
// bring back of a soldier's mind.
void ZT_WorldReport_PrintKnowledge();
