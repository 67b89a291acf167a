// The palette entries of the sliders, one row per class in palette order, registered as
// PaletteFamily::Sliders.
#include "components/widgets/sliders/Sliders.h"
#include "core/PaletteRows.h"

namespace vn {

namespace {

struct SlidersPaletteRegistration {
    SlidersPaletteRegistration()
    {
        const PaletteRow rows[] = {
            paletteRow<HSlider>("Sliders", "Horizontal Slider"),
            paletteRow<VSlider>("Sliders", "Vertical Slider"),
        };
        registerPaletteRows(PaletteFamily::Sliders, rows);
    }
};

const SlidersPaletteRegistration s_slidersPaletteRegistration;

} // namespace

} // namespace vn
