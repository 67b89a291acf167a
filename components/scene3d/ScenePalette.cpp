// The palette entries of the 3D scene processors, one row per class in palette order: the
// universe processors (PaletteFamily::Tovek, after the generic typed processors).
#include "components/scene3d/ImportConfig.h"
#include "components/scene3d/ObjectLists.h"
#include "components/scene3d/ObjectNames.h"
#include "components/scene3d/SceneSupport.h"
#include "components/scene3d/UniverseFiles.h"
#include "components/scene3d/UniverseMakers.h"
#include "core/PaletteRows.h"

namespace vn {

namespace {

struct TovekPaletteRegistration {
    TovekPaletteRegistration()
    {
        const char* const tovek = "Tovek";
        const PaletteRow rows[] = {
            paletteRow<TovekReader>(tovek, "Tovek Files Reader"),
            paletteRow<TovekWriter>(tovek, "Tovek Files Writer"),
            paletteRow<TovekMan>(tovek, "Tovek Manager"),
            paletteRow<TovekObjList>(tovek, "Tovek Universe : List of Objects"),
            paletteRow<TovekObjList2>(tovek, "Tovek Object : parents & children"),
            paletteRow<TovekObjName>(tovek, "Tovek Object Name"),
            paletteRow<TovekImportCfg>(tovek, "Tovek Importers Configuration"),
            paletteRow<TovekObjSel>(tovek, "Tovek Object Selector"),
            paletteRow<TovekDefaultUni>(tovek, "Tovek Default Universe"),
            paletteRow<TovekMergeUni>(tovek, "Tovek Merge Universes"),
        };
        registerPaletteRows(PaletteFamily::Tovek, rows);
        universeRefresher();
        MainObjFilter::LocalType::instance();
        BasicObjFilter::LocalType::instance();
        AllObjFilter::LocalType::instance();
    }
};

const TovekPaletteRegistration s_tovekPaletteRegistration;

} // namespace

} // namespace vn
