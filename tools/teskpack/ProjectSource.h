// Readable project sources: a line-based text from which teskpack makes a Tesk project document.
//
//   # a comment (whole lines only); blank lines are ignored
//   document "Name"                 the document name
//   version 0.96                    the document version (default 0.96)
//   window WIDTH HEIGHT             the project window's client size (default 640 480)
//   handler EVENT(PARAMETERS)       a handler: the lines up to "end handler" are its body
//     ...                           (the common indentation is removed, lines end with CR LF)
//   end handler
//   main "Name" ... end main        the main page (at most one; an empty one when none is given)
//   page "Name" [start] ... end page   a page of the list, in order; "start" marks the start page
//
// Inside a page (or the main page): handlers (the page's), and objects:
//   object CLASS NAME X Y WIDTH HEIGHT ... end object
//     handler ... end handler       the object's handlers
//     state HEXBYTES                saved control state, any number of lines, concatenated
//   plugcompo NAME X Y WIDTH HEIGHT ... end plugcompo     a PlugCompo control (class id text)
//     processor TYPE                the registered processor type it carries
//     input PORT KIND VALUE         an input value; KIND is integer, boolean, real, text or
//                                   sequence ("[a | b]"), or signal, written "input PORT
//                                   signal -"; an integer for a real input is stored as that real
//     data ATTRIBUTE=VALUE[;...]    the processor's project data (a constant's value: data str=42;
//                                   the value as written after '=', blanks too)
//     connect OUTPUT -> OBJECT.INPUT   a connection to another PlugCompo object of the page (stored
//                                   at both ends)
//     layer NAME                    the view's layer (default "Main")
//     text presentation|stored ... end text   a record's text given verbatim instead
//     handler ... end handler
//
// Words are separated by blanks; a word in double quotes may hold blanks (\" and \\ inside;
// tools/words/QuotedWords.h). Statement words are lower case, and a closing line is "end", one
// blank and what it closes (StatementWords.h). Lines end with LF, CR LF or CR. A source is UTF-8
// (one that is not is taken as Windows-1252; a leading byte-order mark is no part of it), and so
// are the texts of the document made: the writer stores each in the code page when it holds
// every character, else as a UTF-16 text. The player reads them in the code page, where a
// character it lacks becomes '?': a warning names the line of each name, record or handler's
// code that loses one (LostCharacterNotes.h). Object and event names are script identifiers of
// at most 255 characters.
//
// The source is checked as it is read (NetworkCheck.h, HandlerCheck.h): a PlugCompo object's
// processor type is registered, the ports its inputs and connections name exist, a value's kind
// fits its input's token type (a basic constant's value too), a connection joins ports of one
// token type and flow kind, what a source gives once is given once (a port's input value, a
// connection, the document, version, window, main and start page statements, a page or an
// object of a name, an object's processor, data and layer, an owner's handler for an event),
// each handler is for an event its object fires (a control given by class id is not looked
// into), takes the values that event gives, and compiles as the player compiles it; the source
// has a document statement; no object is named as a word of the script language, nor as what
// the scripts find before the objects (ScriptNames.h), nor a page's as one of the main page's
// (the page's scripts would reach only its own); a statement line holds no character that only
// looks like a blank (a no-break space) outside double quotes; a connection's
// object is found (the close names are offered); a statement holds no more words than it takes.
// A data input is fed by one connection at most, project data are values of their attributes'
// kinds (tools/netcheck/ProjectDataText.h), and a handler's parameter hides no object its body
// uses as one (ParameterCheck.h).
// Warnings name an event input given a value and a data input given a value that a connection
// feeds (the link never sends either value), a timer's period it can never tick at and a clock
// generator's it clamps (TimerPeriodCheck.h), project data beyond the range its processor keeps,
// a control of a class this build serves none of (ClassCheck.h), and wiring that never works: a
// timer nothing starts, a script sink nothing feeds, a script source that feeds nothing
// (WiringCheck.h). A handler is named as the player names its Sub (Echo_SendText). A
// fault of the text itself (a handler without its "end handler" among them) stops the reading;
// the checks name every mistake they find. Either is a ProjectSourceError whose message is one
// "FILE:LINE: message" line per mistake, in line order.
#pragma once

#include "player/TeskDocument.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vn::teskpack {

class ProjectSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ProjectSource {
public:
    // The document that the source describes; `fileName` names the source in messages, which
    // are UTF-8. `warnings` receives "FILE:LINE: warning: ..." lines.
    static TeskDocument parse(std::string_view text, const std::string& fileName,
                              std::vector<std::string>* warnings = nullptr);
    // The bytes of a source file; a ProjectSourceError whose message says why when it cannot be
    // read ("cannot read PATH: REASON") or holds no text (a packed document, another binary file).
    static std::string readFile(const std::string& path);
    // Reads the file first (readFile).
    static TeskDocument parseFile(const std::string& path, std::vector<std::string>* warnings = nullptr);

    // The class string of PlugCompo objects: the control's class id text in upper case, so
    // that the player connects the control's events to the scripts.
    static std::string plugCompoClassString();
};

} // namespace vn::teskpack
