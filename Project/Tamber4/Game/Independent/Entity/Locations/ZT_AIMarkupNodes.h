#pragma once
// ZT_AIMarkupNodes: what the level's AI location nodes need once all of a
// level's entities are read: the k-d trees over the live nodes and over the
// live cover points (the radius queries' source), then a console line
// counting the nodes, the cover points, the sniper points and their sweeps.
// The world's shutdown empties the trees.
//
// Threads: main thread, between the level's load and its first frame.
namespace ZT_AIMarkupNodes
{
void PostLoadInitialise();
} // namespace ZT_AIMarkupNodes
