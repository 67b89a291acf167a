// In-place editors of a processor input's value, shown beside the input's label: a one-line
// text editor for any property (StrPropertyEditor) and a drop-down list for an enumerated one
// (EnumPropertyEditor). The label view that opens an editor holds it (the only strong
// reference) and is its IPropertiesBrowser; the editor refers to the browser and the property
// weakly. Return applies and ends the edit; with navigation on, Up and Down apply and move to
// the previous or next input. Escape is the label view's business: it drops the editor.
#pragma once

#include "core/Reference.h"
#include "platform/draw/Font.h"
#include "platform/draw/Geometry.h"
#include "platform/gui/Window.h"
#include "tokens/EnumProperty.h"
#include "tokens/Property.h"
#include "ui/ComboBox.h"
#include "ui/TextEditor.h"
#include "ui/WidgetControllers.h"

#include <memory>

namespace vn {

// What an open property editor tells the label column that opened it.
class IPropertiesBrowser : public virtual Obj {
public:
    // The editor wrote a value into the property.
    virtual void propertyChanged() = 0;
    // Return was pressed: the edit is over.
    virtual void endEdit() = 0;
    virtual void editPrevious() = 0;
    virtual void editNext() = 0;
};

// Size of an editor's rectangle: one text line, or the list with its drop-down part.
inline constexpr int32_t kPropertyEditorWidth = 160;
inline constexpr int32_t kTextEditorHeight = 20;
inline constexpr int32_t kListEditorHeight = 200;

class PropertyEditor : public virtual Obj {
public:
    ~PropertyEditor() override;

    // Writes the shown value into the property.
    virtual void apply() = 0;
    bool navigation() const { return m_navigation; }
    const plat::Font& font() const { return m_font; }

protected:
    PropertyEditor(const Ref<IPropertiesBrowser>& browser, bool navigation);
    // The keys both editors answer; see keyDown of the editors.
    bool handleKey(int virtualKey);

    WeakRef<IPropertiesBrowser> m_propsBrowser;
    plat::Font m_font;
    bool m_navigation;
};

class StrPropertyEditor : public PropertyEditor, public ITextEditController {
    VN_ABSTRACT_OBJ(StrPropertyEditor)
public:
    // rect is in screen coordinates.
    StrPropertyEditor(plat::WindowHandle parent, const Ref<IPropertiesBrowser>& browser, const Ref<IProperty>& prop,
                      const plat::Rect& rect, bool navigation);
    ~StrPropertyEditor() override;

    bool keyDown(int virtualKey) override { return handleKey(virtualKey); }
    void textChanged(const Str&) override {}
    void apply() override;

    plat::WindowHandle frameWindow() const;
    TextEditor* textEditor() const { return m_textEditor.get(); }

private:
    WeakRef<IProperty> m_prop;
    std::unique_ptr<plat::WindowObject> m_frameWindow;
    std::unique_ptr<TextEditor> m_textEditor;
};

class EnumPropertyEditor : public PropertyEditor, public IComboBoxController {
    VN_ABSTRACT_OBJ(EnumPropertyEditor)
public:
    // rect is in screen coordinates, the drop-down part included. Raises
    // ConcreteUndefinedExcep without a property or without its choices.
    EnumPropertyEditor(plat::WindowHandle parent, const Ref<IPropertiesBrowser>& browser, const Ref<IEnumProperty>& prop,
                       const plat::Rect& rect, bool navigation);
    ~EnumPropertyEditor() override;

    bool keyDown(int virtualKey) override { return handleKey(virtualKey); }
    // Raises ConcreteUndefinedExcep when the property has gone.
    void apply() override;

    ComboBox* comboBox() const { return m_comboBox.get(); }

private:
    WeakRef<IEnumProperty> m_prop;
    std::unique_ptr<ComboBox> m_comboBox;
};

// Opens the editor fitting the property beside an input's label: a list editor for an
// IEnumProperty, else a text editor, its top-left corner at labelRight (screen coordinates,
// the right end of the label's top edge), 160 pixels wide. navigation is on for "Edit Default"
// and for moves between inputs, off for "Inject Value".
Ref<PropertyEditor> openPropertyEditor(plat::WindowHandle parent, const Ref<IPropertiesBrowser>& browser,
                                       const Ref<IProperty>& prop, plat::Point labelRight, bool navigation);

} // namespace vn
