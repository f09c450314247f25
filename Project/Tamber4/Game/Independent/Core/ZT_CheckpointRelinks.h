#pragma once
// ZT_CheckpointRelinks: what a level's post-load pass links between the
// AI organisation's entities and a checkpoint load, which makes them anew
// and runs no such pass, must link again: each team's goals are the
// assigned goals of the squads their records list, and each goal volume
// tracks the nodes inside it (cover points, sniper points, gamescene nodes
// and attractors, tactical nodes), and each trap has its body again. Run after the archive's entities exist,
// before their brains resume.
//
// Threads: main thread.
namespace ZT_CheckpointRelinks
{
void AfterLoad();
} // namespace ZT_CheckpointRelinks
