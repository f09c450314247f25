#pragma once
// Kovo_BehaviourParams_BTD_ModifyPathFind (811): the navigation functors path
// finds beneath the decorator run with: a search functor type (10, the
// from-to path find) with an optional parameter record, and a refine functor
// type (511, strip and smooth) with an optional one. The parameter records
// are made by type through the navigation system and given back to it.
//
// Record, version 4: u32 version, the decorator record, i32 search functor
// type, i32 search parameters type, the search parameters' own record when
// there are any, i32 refine functor type, i32 refine parameters type, the
// refine parameters' own record. A parameters type of 0 means none: a
// reader never takes the next field for a record that was not written.
// Version 3 stops after the refine functor type; version 0 is one discarded
// i32. Versions 1 and 2 are the old combined from-to layouts: the search
// functor becomes 11 with that functor's own parameter record, and the old
// fields (v1: bool, bool, meta value, bool, f32, bool; v2: bool, f32, bool,
// meta value, bool, f32, f32, bool, f32; then two meta values) are read past,
// the engine's record keeping none of them.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_Base.h"

namespace Tolva_Navigation
{
class NavigationFunctor;
class NavigationFunctorParams;
} // namespace Tolva_Navigation

class Kovo_BehaviourParams_BTD_ModifyPathFind final : public Kovo_BehaviourParams_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 811;
    static constexpr unsigned int kuVersion = 4;
    static constexpr int kiDefaultSearchType = 10;
    static constexpr int kiDefaultRefineType = 511;
    static constexpr int kiLegacySearchType = 11;

    explicit Kovo_BehaviourParams_BTD_ModifyPathFind(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTD_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    ~Kovo_BehaviourParams_BTD_ModifyPathFind() override;
    Kovo_BehaviourParams_BTD_ModifyPathFind(Kovo_BehaviourParams_BTD_ModifyPathFind const&) = delete;
    Kovo_BehaviourParams_BTD_ModifyPathFind& operator=(Kovo_BehaviourParams_BTD_ModifyPathFind const&) = delete;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // A functor of the search type from the navigation system (null when it
    // has none), and back (null ignored).
    Tolva_Navigation::NavigationFunctor* CreateNavigationFunctor() const;
    static void DestroyNavigationFunctor(Tolva_Navigation::NavigationFunctor* pxFunctor);

    int GetSearchFunctorType() const { return m_iSearchFunctorType; }
    int GetRefineFunctorType() const { return m_iRefineFunctorType; }
    Tolva_Navigation::NavigationFunctorParams const* GetSearchParams() const { return m_pxSearchParams; }
    Tolva_Navigation::NavigationFunctorParams const* GetRefineParams() const { return m_pxRefineParams; }
    int GetSearchParamsType() const { return m_iSearchParamsType; }
    int GetRefineParamsType() const { return m_iRefineParamsType; }

    void SetSearchFunctorType(int iType) { m_iSearchFunctorType = iType; }
    void SetRefineFunctorType(int iType) { m_iRefineFunctorType = iType; }
    // Takes the record over (null clears), replacing any held.
    void SetSearchParams(Tolva_Navigation::NavigationFunctorParams* pxParams);
    void SetRefineParams(Tolva_Navigation::NavigationFunctorParams* pxParams);

private:
    int m_iSearchFunctorType = kiDefaultSearchType;
    int m_iSearchParamsType = 0;
    Tolva_Navigation::NavigationFunctorParams* m_pxSearchParams = nullptr;
    int m_iRefineFunctorType = kiDefaultRefineType;
    int m_iRefineParamsType = 0;
    Tolva_Navigation::NavigationFunctorParams* m_pxRefineParams = nullptr;
};
