// The palette entries of the picture processors, one row per class in palette order; the
// family's place among the others is PaletteFamily::Pictures. The colour picture reader stands
// among them, in the readers' category, ahead of the generic typed readers.
#include "components/pictures/PictureChannels.h"
#include "components/pictures/PictureColorizers.h"
#include "components/pictures/PictureDisplays.h"
#include "components/pictures/PictureGenerators.h"
#include "components/pictures/PictureMixers.h"
#include "components/pictures/PictureTransforms.h"
#include "components/pictures/RegionsEdit.h"
#include "core/PaletteRows.h"

namespace vn {

namespace {

struct PicturesPaletteRegistration {
    PicturesPaletteRegistration()
    {
        const char* const pictures = "Pictures";
        const PaletteRow rows[] = {
            paletteRow<ColorPicDisplay>(pictures, "Color Picture Display"),
            paletteRow<MonoPicDisplay>(pictures, "Monochrome Picture Display"),
            paletteRow<ColorPicReader>("Readers <T>", "File => (only 24 bits BMP yet)"),
            paletteRow<PictureRotate>(pictures, "90 Degrees Rotation of a Color Picture"),
            paletteRow<MonoPicMixer>(pictures, "Monochrome Pictures Mixer"),
            paletteRow<ColorPicMixer>(pictures, "Color Pictures Mixer"),
            paletteRow<ColorPicFader>(pictures, "Color Pictures Fader"),
            paletteRow<PicAverageColor>(pictures, "Average Color of the Picture"),
            paletteRow<PicColorizer>(pictures, "Colorize the Picture (single tint)"),
            paletteRow<PicBicolorizer>(pictures, "Colorize the Picture (gradation of 2 tints)"),
            paletteRow<RGBSplitter>(pictures, "Color Picture => Monochrome Pictures (R,G,B)"),
            paletteRow<YIQSplitter>(pictures, "Color Picture => Monochrome Pictures (Y,I,Q)"),
            paletteRow<RGBMerger>(pictures, "Monochrome Pictures (R,G,B) => Color Picture"),
            paletteRow<YIQMerger>(pictures, "Monochrome Pictures (Y,I,Q) => Color Picture"),
            paletteRow<NegativePicture>(pictures, "Negative Monochrome Picture"),
            paletteRow<MonoPicScaling>(pictures, "Monochrome Picture Scaling"),
            paletteRow<PlainMonoPic>(pictures, "Plain Monochrome Picture"),
            paletteRow<PlainColPic>(pictures, "Plain Color Picture"),
            paletteRow<Rainbow>(pictures, "Gradation of Colors"),
            paletteRow<MonoPicSize>(pictures, "Extents of the Picture"),
            paletteRow<ColorPicSize>(pictures, "Extents of the Picture"),
            paletteRow<RegionsEdit>("Tools", "Regions Editor"),
        };
        registerPaletteRows(PaletteFamily::Pictures, rows);
    }
};

const PicturesPaletteRegistration s_picturesPaletteRegistration;

} // namespace

} // namespace vn
