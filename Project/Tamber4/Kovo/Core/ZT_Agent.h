#pragma once
// ZT_Agent: a small job the AI system runs on the worker pool once per AI
// frame (Kovo_Project_System). An agent does its spatial work in Execute,
// on a worker, against the frame's read-only snapshot, and leaves the
// results in its own fields; its owner reads them on the main thread and
// calls Update there when it has main-thread work.
//
// An agent sits in one of the AI system's two lists through its link: the
// every-frame list, or (time-sliced) the list that runs a window of agents
// a frame.
//
// Threads: Execute on a worker (one agent is never executed twice at once);
// everything else on the main thread.
class ZT_Agent
{
public:
    explicit ZT_Agent(bool bTimeSliced = false) : m_bTimeSliced(bTimeSliced) {}
    virtual ~ZT_Agent() = default;
    ZT_Agent(ZT_Agent const&) = delete;
    ZT_Agent& operator=(ZT_Agent const&) = delete;

    virtual void Execute() = 0;
    virtual void Update() {}
    // Orders the additions and removals that workers ask for: the main
    // thread applies them by this key, not in the order threads arrived.
    virtual unsigned long long GetOrderKey() const { return 0; }

    bool IsTimeSliced() const { return m_bTimeSliced; }
    ZT_Agent* GetNext() const { return m_pxNext; }
    void SetNext(ZT_Agent* pxNext) { m_pxNext = pxNext; }

private:
    ZT_Agent* m_pxNext = nullptr;
    bool m_bTimeSliced;
};
