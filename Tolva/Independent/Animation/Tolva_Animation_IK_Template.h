#pragma once
// Tolva_Animation_IK_Template: a named inverse-kinematics template ("IKTM"
// chunks): the chains a solver is built from (Tolva_Animation_IK_Solver::
// CreateFromTemplate). Making one registers it with
// Tolva_Animation_IK_Template_System under its name hash; destroying it takes
// it out.
//
// Record (32-bit values): version (0 or below), a word kept with the template
// and read by nothing, chain count n, then n times the chain kind (0 ground
// probe, 1 marker point, 2 tail) and that kind's record
// (IK/Tolva_Animation_IK_Template_Chain.h). An unknown kind ends the read
// and fails it.
//
// Threads: the thread that loads archives (the loader's) fills these during a
// load and the main thread reads them once it has completed; nothing here is
// locked.
#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_Template_Chain.h"

#include <memory>
#include <vector>

class Tolva_Animation;
class Tolva_Animation_IK_Solver;
class Tolva_Chunk_Stream;

class Tolva_Animation_IK_Template
{
public:
    static constexpr int kiVersion = 0;
    static constexpr unsigned int kuMaxNameLength = 127;

    explicit Tolva_Animation_IK_Template(char const* szName);
    ~Tolva_Animation_IK_Template();
    Tolva_Animation_IK_Template(Tolva_Animation_IK_Template const&) = delete;
    Tolva_Animation_IK_Template& operator=(Tolva_Animation_IK_Template const&) = delete;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool IsRegistered() const { return m_bRegistered; }
    // Makes the solver's chains, one per chain template, owned by the solver.
    void SetupIKSolver(Tolva_Animation_IK_Solver* pxSolver, Tolva_Animation* pxAnimation) const;

    unsigned int GetNumChains() const { return static_cast<unsigned int>(m_xChains.size()); }
    Tolva_Animation_IK_Template_Chain const* GetChain(unsigned int uIndex) const
    {
        return uIndex < m_xChains.size() ? m_xChains[uIndex].get() : nullptr;
    }
    // Takes ownership.
    void AddChain(Tolva_Animation_IK_Template_Chain* pxChain) { m_xChains.emplace_back(pxChain); }

    char m_acName[kuMaxNameLength + 1] = {};
    unsigned int m_uNameHash = 0;
    unsigned int m_uWord = 0;

private:
    std::vector<std::unique_ptr<Tolva_Animation_IK_Template_Chain>> m_xChains;
    bool m_bRegistered = false;
};
