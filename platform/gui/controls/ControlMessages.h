// Styles, messages and notifications of the native controls (edit, rich edit, list box, combo
// box, button, scroll bar, static), with the platform's values. Controls tell their parent
// what happened through wm::command: wParam = the control's id in the low word and the
// notification code in the high word, lParam = the control's handle.
//
// Fonts travel in messages as pointers: wm::setFont's wParam is a `const Font*` the control
// copies (the control keeps the face alive; a null pointer restores the default font), lParam
// non-zero repaints; wm::getFont answers a `const Font*` valid while the control lives.
#pragma once

#include "platform/draw/Color.h"
#include "platform/gui/Messages.h"

#include <cstdint>

namespace plat {

// The window classes "EDIT", "RICHEDIT", "LISTBOX", "COMBOBOX", "BUTTON", "SCROLLBAR" and
// "STATIC" are registered when the library loads; this registers those that were unregistered
// since. Any number of calls, from any thread.
void registerControlClasses();

// The notification wParam of wm::command.
constexpr WParam commandParam(int32_t id, int32_t code) { return WParam(uint16_t(id)) | (WParam(uint16_t(code)) << 16); }

// More messages the controls send or take.
namespace wm {
constexpr MessageId horizontalScroll = 0x0114;
constexpr MessageId verticalScroll = 0x0115;
} // namespace wm

// --- edit and rich edit -----------------------------------------------------------------------
namespace es {
constexpr uint32_t left = 0x0000;
constexpr uint32_t center = 0x0001;
constexpr uint32_t right = 0x0002;
constexpr uint32_t multiLine = 0x0004;
constexpr uint32_t autoVerticalScroll = 0x0040;
constexpr uint32_t autoHorizontalScroll = 0x0080;
constexpr uint32_t noHideSelection = 0x0100;
constexpr uint32_t readOnly = 0x0800;
constexpr uint32_t wantReturn = 0x1000;
} // namespace es

namespace em {
constexpr MessageId getSelection = 0x00B0;   // wParam, lParam: optional uint32_t* start, end; answers start | end << 16
constexpr MessageId setSelection = 0x00B1;   // wParam anchor (-1: no selection), lParam caret (-1: end of text)
constexpr MessageId lineScroll = 0x00B6;     // wParam columns (average character widths), lParam lines
constexpr MessageId scrollCaret = 0x00B7;
constexpr MessageId getModify = 0x00B8;
constexpr MessageId setModify = 0x00B9;
constexpr MessageId getLineCount = 0x00BA;
constexpr MessageId lineIndex = 0x00BB;      // wParam line (-1: the caret's); answers its first character or -1
constexpr MessageId lineLength = 0x00C1;     // wParam a character index; answers the length of its line
constexpr MessageId replaceSelection = 0x00C2; // wParam can undo, lParam const char*
constexpr MessageId limitText = 0x00C5;      // wParam the limit (0: the largest)
constexpr MessageId canUndo = 0x00C6;
constexpr MessageId undo = 0x00C7;
constexpr MessageId lineFromCharacter = 0x00C9; // wParam index (-1: the caret's)
constexpr MessageId emptyUndoBuffer = 0x00CD;
constexpr MessageId getFirstVisibleLine = 0x00CE;
constexpr MessageId setReadOnly = 0x00CF;
constexpr MessageId getLimitText = 0x00D5;
// Rich edit.
constexpr MessageId canPaste = wm::user + 50;        // wParam a clipboard format (0: any the control takes)
constexpr MessageId exGetSelection = wm::user + 52;  // lParam CharacterRange*
constexpr MessageId exLimitText = wm::user + 53;     // lParam the limit
constexpr MessageId exSetSelection = wm::user + 55;  // lParam const CharacterRange*
constexpr MessageId getCharacterFormat = wm::user + 58; // wParam scf::, lParam CharacterFormat*
constexpr MessageId getEventMask = wm::user + 59;
constexpr MessageId getParagraphFormat = wm::user + 61; // lParam ParagraphFormat*
constexpr MessageId setBackgroundColor = wm::user + 67; // wParam non-zero: the system colour; lParam ColorRef; answers the old
constexpr MessageId setCharacterFormat = wm::user + 68; // wParam scf::, lParam const CharacterFormat*
constexpr MessageId setEventMask = wm::user + 69;       // lParam the mask; answers the old one
constexpr MessageId setParagraphFormat = wm::user + 71; // lParam const ParagraphFormat*
} // namespace em

namespace en {
constexpr int32_t setFocus = 0x0100;
constexpr int32_t killFocus = 0x0200;
constexpr int32_t change = 0x0300;
constexpr int32_t maxText = 0x0501;
} // namespace en

// Rich edit event mask: which notifications the control sends.
namespace enm {
constexpr uint32_t change = 0x00000001;
} // namespace enm

// Which format em::get/setCharacterFormat address.
namespace scf {
constexpr WParam defaultFormat = 0;
constexpr WParam selection = 1;
constexpr WParam all = 4;
} // namespace scf

namespace cfm {
constexpr uint32_t color = 0x40000000;
} // namespace cfm
namespace cfe {
constexpr uint32_t autoColor = 0x40000000; // the text takes the system's window text colour
} // namespace cfe

namespace pfm {
constexpr uint32_t tabStops = 0x00000010;
} // namespace pfm

constexpr int32_t maxTabStops = 32;
constexpr int32_t twipsPerPixel = 15; // at 96 dots per inch

struct CharacterRange {
    int32_t first = 0; // -1: no selection
    int32_t last = 0;  // -1: the end of the text
};

struct CharacterFormat {
    uint32_t mask = 0;    // cfm:: members that are valid
    uint32_t effects = 0; // cfe:: flags
    ColorRef textColor = 0;
};

struct ParagraphFormat {
    uint32_t mask = 0;     // pfm:: members that are valid
    int16_t tabCount = 0;
    int32_t tabs[maxTabStops] = {}; // twips from the left edge, increasing
};

// --- list box -----------------------------------------------------------------------------
namespace lbs {
constexpr uint32_t notify = 0x0001;
constexpr uint32_t sort = 0x0002;
constexpr uint32_t multipleSelection = 0x0008;
constexpr uint32_t noIntegralHeight = 0x0100;
} // namespace lbs

namespace lb {
constexpr LResult error = -1;
constexpr MessageId addString = 0x0180;        // lParam const char*; answers the index
constexpr MessageId insertString = 0x0181;     // wParam index (-1: the end)
constexpr MessageId deleteString = 0x0182;     // answers the count left
constexpr MessageId resetContent = 0x0184;
constexpr MessageId setSelection = 0x0185;     // multiple selection: wParam select, lParam index (-1: all)
constexpr MessageId setCurrentSelection = 0x0186; // wParam index (-1: none); no notification
constexpr MessageId getSelection = 0x0187;     // wParam index: answers whether it is selected
constexpr MessageId getCurrentSelection = 0x0188;
constexpr MessageId getText = 0x0189;          // wParam index, lParam char* large enough
constexpr MessageId getTextLength = 0x018A;
constexpr MessageId getCount = 0x018B;
constexpr MessageId selectString = 0x018C;     // wParam start (-1: the beginning), lParam prefix
constexpr MessageId getTopIndex = 0x018E;
constexpr MessageId findString = 0x018F;       // wParam start (-1: the beginning), lParam prefix
constexpr MessageId getSelectionCount = 0x0190;
constexpr MessageId setTopIndex = 0x0197;
constexpr MessageId getItemData = 0x0199;
constexpr MessageId setItemData = 0x019A;
constexpr MessageId setItemHeight = 0x01A0;
constexpr MessageId getItemHeight = 0x01A1;
constexpr MessageId findStringExact = 0x01A2;  // whole text, case ignored
constexpr MessageId itemFromPoint = 0x01A9;    // lParam client point; answers the index, high word 1 when outside
} // namespace lb

namespace lbn {
constexpr int32_t selectionChange = 1;
constexpr int32_t doubleClick = 2;
constexpr int32_t setFocus = 4;
constexpr int32_t killFocus = 5;
} // namespace lbn

// --- combo box ------------------------------------------------------------------------------
namespace cbs {
constexpr uint32_t dropDownList = 0x0003;
constexpr uint32_t sort = 0x0100;
} // namespace cbs

namespace cb {
constexpr LResult error = -1;
constexpr MessageId addString = 0x0143;
constexpr MessageId deleteString = 0x0144;
constexpr MessageId getCount = 0x0146;
constexpr MessageId getCurrentSelection = 0x0147;
constexpr MessageId getListText = 0x0148;       // wParam index, lParam char*
constexpr MessageId getListTextLength = 0x0149;
constexpr MessageId insertString = 0x014A;
constexpr MessageId resetContent = 0x014B;
constexpr MessageId findString = 0x014C;
constexpr MessageId selectString = 0x014D;      // selects the first item the text begins (case ignored)
constexpr MessageId setCurrentSelection = 0x014E;
constexpr MessageId showDropDown = 0x014F;      // wParam show
constexpr MessageId getItemData = 0x0150;
constexpr MessageId setItemData = 0x0151;
constexpr MessageId getDroppedState = 0x0157;
constexpr MessageId findStringExact = 0x0158;
} // namespace cb

namespace cbn {
constexpr int32_t selectionChange = 1;
constexpr int32_t doubleClick = 2;
constexpr int32_t setFocus = 3;
constexpr int32_t killFocus = 4;
constexpr int32_t dropDown = 7;
constexpr int32_t closeUp = 8;
constexpr int32_t selectionEndOk = 9;
} // namespace cbn

// --- button -----------------------------------------------------------------------------------
namespace bs {
constexpr uint32_t pushButton = 0x0000;
constexpr uint32_t defaultPushButton = 0x0001;
constexpr uint32_t checkBox = 0x0002;
constexpr uint32_t autoCheckBox = 0x0003;
constexpr uint32_t radioButton = 0x0004;
constexpr uint32_t groupBox = 0x0007;
constexpr uint32_t autoRadioButton = 0x0009;
constexpr uint32_t typeMask = 0x000F;
} // namespace bs

namespace bm {
constexpr MessageId getCheck = 0x00F0;
constexpr MessageId setCheck = 0x00F1;
constexpr MessageId getState = 0x00F2; // check state | 0x0004 pushed | 0x0008 focus
constexpr MessageId setState = 0x00F3;
constexpr MessageId click = 0x00F5;
constexpr uint32_t pushedState = 0x0004;
} // namespace bm

namespace bn {
constexpr int32_t clicked = 0;
} // namespace bn

// --- scroll bars --------------------------------------------------------------------------------
// The request codes in the low word of wm::horizontalScroll / wm::verticalScroll's wParam (the
// position in the high word for thumbPosition and thumbTrack); lParam is the scroll-bar
// control, 0 for a window's own bar.
namespace sb {
constexpr int32_t lineUp = 0;
constexpr int32_t lineDown = 1;
constexpr int32_t pageUp = 2;
constexpr int32_t pageDown = 3;
constexpr int32_t thumbPosition = 4;
constexpr int32_t thumbTrack = 5;
constexpr int32_t top = 6;
constexpr int32_t bottom = 7;
constexpr int32_t endScroll = 8;
} // namespace sb

namespace sbs {
constexpr uint32_t horizontal = 0x0000;
constexpr uint32_t vertical = 0x0001;
} // namespace sbs

struct ScrollInfo {
    int32_t minimum = 0;
    int32_t maximum = 0;
    uint32_t page = 0;
    int32_t position = 0;
    int32_t trackPosition = 0;
};

namespace sbm {
constexpr MessageId setPosition = 0x00E0;   // wParam position, lParam redraw; answers the old one
constexpr MessageId getPosition = 0x00E1;
constexpr MessageId setRange = 0x00E2;      // wParam minimum, lParam maximum
constexpr MessageId setScrollInfo = 0x00E9; // wParam redraw, lParam const ScrollInfo* (page and position too)
constexpr MessageId getScrollInfo = 0x00EA; // lParam ScrollInfo*
} // namespace sbm

// --- static -----------------------------------------------------------------------------------
namespace ss {
constexpr uint32_t left = 0x0000;
constexpr uint32_t center = 0x0001;
constexpr uint32_t right = 0x0002;
constexpr uint32_t noPrefix = 0x0080;
} // namespace ss

} // namespace plat
