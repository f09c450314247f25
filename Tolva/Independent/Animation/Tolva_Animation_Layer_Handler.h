#pragma once
// Tolva_Animation_Layer_Handler: what the layer system's frame update needs
// of a layer handler: whether it takes part this frame, and one update of
// the handler with its chain of secondaries (run on a task worker).
//
// Threads: Update runs on one worker at a time per handler; the queries on
// the main thread.
class Tolva_Animation_Layer_Handler
{
public:
    virtual ~Tolva_Animation_Layer_Handler() = default;
    virtual bool IsActive() const = 0;
    virtual bool HasAnimation() const = 0;
    virtual void Update() = 0;
};
