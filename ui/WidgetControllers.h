// What the engine's native text, list and combo windows report to their owners. A window holds
// its controller weakly and calls it only while it exists.
#pragma once

#include "core/Reference.h"
#include "core/Str.h"

namespace vn {

class IWidgetController : public virtual Obj {
public:
    // True when the controller handled the key (the window then does nothing more with it).
    virtual bool keyDown(int virtualKey) { return false; }
};

class ITextEditController : public virtual IWidgetController {
public:
    // The edit text differs from the one last reported.
    virtual void textChanged(const Str& text) {}
};

class IComboBoxController : public virtual IWidgetController {};

class IListBoxEventHandler : public virtual Obj {
public:
    virtual void selectionChanged(const Str& text) = 0;
    virtual void doubleClicked(const Str& text) = 0;
};

class IMultiLineEditEventHandler : public virtual Obj {
public:
    // The text of the owner's text window changed.
    virtual void textEdited() = 0;
};

} // namespace vn
