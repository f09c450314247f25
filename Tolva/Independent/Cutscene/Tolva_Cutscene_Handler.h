#pragma once
// Tolva_Cutscene_Handler: the cutscenes loaded for the level, owned and
// found by their name hash.
//
// Threads: main thread, or the thread that loads archives while a level loads.
#include <memory>
#include <vector>

class Tolva_Cutscene;

class Tolva_Cutscene_Handler
{
public:
    Tolva_Cutscene_Handler();
    ~Tolva_Cutscene_Handler();

    // The cutscene with that name hash, or null.
    Tolva_Cutscene* GetCutsceneByHash(unsigned int uNameHash) const;
    // Takes ownership; null is ignored.
    void AddCutscene(Tolva_Cutscene* pxCutscene);
    // Destroys the cutscene when it is held.
    void RemoveCutscene(Tolva_Cutscene* pxCutscene);
    void RemoveAllCutscenes();
    unsigned int GetNumCutscenes() const { return static_cast<unsigned int>(m_xCutscenes.size()); }

private:
    std::vector<std::unique_ptr<Tolva_Cutscene>> m_xCutscenes;
};
