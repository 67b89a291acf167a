// The palette entries of the conversion, colour, range and size processors, one row per class
// in palette order; the family's place among the others is PaletteFamily::Conversion, after
// the widget families, so the hexadecimal converters follow the hexadecimal constant, display
// and editor in "Hexa".
#include "components/conversion/BasicConverters.h"
#include "components/conversion/ColorConverters.h"
#include "components/conversion/ColorDisplays.h"
#include "components/conversion/ColorProcessors.h"
#include "components/conversion/IntegerSelectors.h"
#include "components/conversion/RangeFunctions.h"
#include "components/conversion/RangeText.h"
#include "components/conversion/SizeProcessors.h"
#include "core/PaletteRows.h"

namespace vn {

namespace {

struct ConversionPaletteRegistration {
    ConversionPaletteRegistration()
    {
        const char* const colors = "Colors";
        const char* const ranges = "Ranges";
        const char* const sizes = "Sizes";
        const char* const basic = "Converters / Basic";
        const PaletteRow rows[] = {
            paletteRow<ColorToText>(colors, "Color => Text"),
            paletteRow<TextToColor>(colors, "Text => Color"),
            paletteRow<ColorToInt>(colors, "Color => Integer"),
            paletteRow<IntToColor>(colors, "Integer => Color"),
            paletteRow<ColorDisplay>(colors, "Color Display"),
            paletteRow<ColorEvDisplay>(colors, "Color Event Display (temporary)"),
            paletteRow<ColorBox>(colors, "Color Box (temporary)"),
            paletteRow<ColorConstant>(colors, "Color Constant"),
            paletteRow<ColorMaker>(colors, "Color Maker"),
            paletteRow<ColorEvSplit>(colors, "Color Event Splitter (temporary)"),
            paletteRow<ColorDemux>(colors, "Color Demultiplexer (temporary)"),
            paletteRow<ContrastedColor>(colors, "Contrasted Color"),
            paletteRow<RangeDisplay>(ranges, "Range Display"),
            paletteRow<RangeEdit>(ranges, "Range Editor"),
            paletteRow<RangeConstant>(ranges, "Range Constant"),
            paletteRow<RangeToText>(ranges, "Range => Text"),
            paletteRow<TextToRange>(ranges, "Text => Range"),
            paletteRow<RangeMaker>(ranges, "Range Maker"),
            paletteRow<RangeWidth>(ranges, "Range Width"),
            paletteRow<RangeMiddle>(ranges, "Range Middle Value"),
            paletteRow<RangeFit>(ranges, "Range Fit In"),
            paletteRow<RangeOppositeVal>(ranges, "Range Opposite Value"),
            paletteRow<RangeRelPos>(ranges, "Range Relative Position"),
            paletteRow<RangeCheck>(ranges, "Range Checker"),
            paletteRow<SizeDisplay>(sizes, "Size Display"),
            paletteRow<SizeEdit>(sizes, "Size Editor"),
            paletteRow<SizeConstant>(sizes, "Size Constant"),
            paletteRow<SizeToText>(sizes, "Size => Text"),
            paletteRow<TextToSize>(sizes, "Text => Size"),
            paletteRow<SizeMaker>(sizes, "Size Maker"),
            paletteRow<BoolToInt>(basic, "Boolean => Integer"),
            paletteRow<BoolToReal>(basic, "Boolean => Real"),
            paletteRow<BoolToText>(basic, "Boolean => Text"),
            paletteRow<IntToBool>(basic, "Integer => Boolean"),
            paletteRow<IntToReal>(basic, "Integer => Real"),
            paletteRow<IntToText>(basic, "Integer => Text"),
            paletteRow<HexaIntToText>("Hexa", "Integer => Text (hexadecimal)"),
            paletteRow<RealToBool>(basic, "Real => Boolean"),
            paletteRow<Round>(basic, "Round (nearest integer)"),
            paletteRow<IntCeil>(basic, "Ceiling (smallest integer >= a)"),
            paletteRow<IntFloor>(basic, "Floor (largest integer <= a)"),
            paletteRow<RealToText>(basic, "Real => Text"),
            paletteRow<TextToBool>(basic, "Text => Boolean"),
            paletteRow<TextToInt>(basic, "Text => Integer"),
            paletteRow<HexaTextToInt>("Hexa", "Text (hexadecimal) => Integer"),
            paletteRow<TextToReal>(basic, "Text => Real"),
            paletteRow<IntSelector>("Converters / Spec", "Select an Integer Value (in 0..9)"),
            paletteRow<IntToBinary>("Converters / Spec", "Integer => Binary Number (8 bits)"),
        };
        registerPaletteRows(PaletteFamily::Conversion, rows);
    }
};

const ConversionPaletteRegistration s_conversionPaletteRegistration;

} // namespace

} // namespace vn
