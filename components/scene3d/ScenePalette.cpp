// The palette entries of the 3D scene processors, one row per class in palette order: the
// universe processors (PaletteFamily::Tovek, after the generic typed processors), then the
// panoramic pictures, whose reader and holder join the generic readers and holders.
#include "components/scene3d/Attitudes.h"
#include "components/scene3d/DebugLog.h"
#include "components/scene3d/ImportConfig.h"
#include "components/scene3d/MsgLog.h"
#include "components/scene3d/ObjectLists.h"
#include "components/scene3d/ObjectNames.h"
#include "components/scene3d/PanPicDisplay.h"
#include "components/scene3d/PanoramicPictures.h"
#include "components/scene3d/TovekView.h"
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
            paletteRow<TovekView>(tovek, "Tovek View"),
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
        MsgLog::LocalType::instance();
        MainObjFilter::LocalType::instance();
        BasicObjFilter::LocalType::instance();
        AllObjFilter::LocalType::instance();
    }
};

const TovekPaletteRegistration s_tovekPaletteRegistration;

struct PanoramicPaletteRegistration {
    PanoramicPaletteRegistration()
    {
        const char* const panoramic = "Panoramic Pictures";
        const PaletteRow rows[] = {
            paletteRow<PanPicReader>("Readers <T>", "File =>"),
            paletteRow<NullPanPicMaker>(panoramic, "Null PanPic Maker"),
            paletteRow<PanPicDisplay>(panoramic, "Panoramic Picture Display"),
            paletteRow<DebugLog>("Debug", "Debug Log"),
            paletteRow<AttitudeMaker>(panoramic, "Attitude Maker"),
            paletteRow<AttitudeBench>(panoramic, "Attitude Maker"),   // the bench bears the maker's description
            paletteRow<PanPicHolder>("Holders  <T>", "Event => Data (Coupler)"),   // two blanks
        };
        registerPaletteRows(PaletteFamily::PanoramicPictures, rows);
    }
};

const PanoramicPaletteRegistration s_panoramicPaletteRegistration;

} // namespace

} // namespace vn
