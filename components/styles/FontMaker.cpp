#include "components/styles/FontMaker.h"

#include "tokens/FontTokens.h"

namespace vn {

FontMaker::FontMaker()
{
    declareInput<&FontMaker::onFaceName>(faceName, "TextToken");
    declareInput<&FontMaker::onSize>(size, "IntegerToken");
    declareInput<&FontMaker::onBold>(bold, "BooleanToken");
    declareInput<&FontMaker::onItalic>(italic, "BooleanToken");
    declareInput<&FontMaker::onUnderline>(underline, "BooleanToken");
    declareInput<&FontMaker::onStrikeThrough>(strikeThrough, "BooleanToken");
    declareOutput(font, "FontToken");
}

void FontMaker::emitFont()
{
    font->emit(makeObj<FontTk>(m_faceName, m_size, m_bold, m_italic, m_underline, m_strikeThrough));
}

} // namespace vn
