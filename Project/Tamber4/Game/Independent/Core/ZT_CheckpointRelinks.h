#pragma once
// ZT_CheckpointRelinks: what a level's post-load pass links between the
// AI organisation's entities and a checkpoint load, which makes them anew
// and runs no such pass, must link again: each team's goals are the
// assigned goals of the squads their records list, and each goal volume
// tracks the nodes inside it (cover points, sniper points, gamescene nodes
// and attractors, tactical nodes), each trap has its body again, each
// physics prop and loose pickup's body reports its environment impacts
// and ignores the polygons it ignored, each vehicle's body is not ignored
// while the vehicle is active and has its kind's settings, and each
// squad counts its living members and their alert states again (the read
// leaves them at 0 until its next update), each side's brain of an active
// team finds its side's goals again and runs on, each spawn point container
// gathers the spawn points inside it again, each spawn manager's brain runs
// on with its tuning and fallback containers taken again, each ragdoll the finished
// client halves made takes up its saved bodies; the bodies stand in their
// type lists in the saved run's order again; last, each actor that has published
// no pose publishes its read one (its client half's driver runs before the
// actor's first update). Run after the archive's entities exist, before their
// brains resume.
//
// Threads: main thread.
namespace ZT_CheckpointRelinks
{
void AfterLoad();
} // namespace ZT_CheckpointRelinks
