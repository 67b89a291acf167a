#include "ide/PropertyEditor.h"

#include "platform/gui/MessageQueue.h"

#include "core/Exceptions.h"
#include "platform/gui/controls/ControlMessages.h"
#include "platform/gui/Input.h"
#include "platform/gui/WindowObject.h"

#include <string>
#include <vector>

namespace vn {
namespace {

constexpr int kReturnKey = 13;
constexpr int kUpKey = 38;
constexpr int kDownKey = 40;

plat::Font editorFont() { return plat::Font::createPoint(100, "MS Sans Serif"); }

// The pop-up frame around the text editor: a plain window of the default class.
class EditorFrame : public plat::WindowObject {
public:
    EditorFrame(plat::WindowHandle owner, const plat::Rect& rect)
    {
        plat::CreateParams params;
        params.style = plat::ws::popup;
        params.rect = rect;
        params.parent = owner;
        params.id = 0;
        create(params);
    }
};

} // namespace

PropertyEditor::PropertyEditor(const Ref<IPropertiesBrowser>& browser, bool navigation)
    : m_propsBrowser(browser.get()), m_font(editorFont()), m_navigation(navigation)
{
}

PropertyEditor::~PropertyEditor() = default;

bool PropertyEditor::handleKey(int virtualKey)
{
    if (virtualKey != kReturnKey && !(m_navigation && (virtualKey == kUpKey || virtualKey == kDownKey)))
        return false;
    // The browser may drop this editor (and with it the window whose key handler called us);
    // keep it until this call is over. The windows' own handlers return at once after a
    // handled key, so nothing touches them once they are gone.
    Ref<PropertyEditor> keep(this);
    apply();
    IPropertiesBrowser* browser = m_propsBrowser.get();
    if (browser) {
        if (virtualKey == kReturnKey)
            browser->endEdit();
        else if (virtualKey == kUpKey)
            browser->editPrevious();
        else
            browser->editNext();
    }
    return true;
}

StrPropertyEditor::StrPropertyEditor(plat::WindowHandle parent, const Ref<IPropertiesBrowser>& browser,
                                     const Ref<IProperty>& prop, const plat::Rect& rect, bool navigation)
    : PropertyEditor(browser, navigation), m_prop(prop.get())
{
    const bool readOnly = !dynamic_cast<IWritableProperty*>(prop.get());
    m_frameWindow = std::make_unique<EditorFrame>(parent, rect);
    plat::Rect client;
    plat::clientRect(m_frameWindow->handle(), client);
    m_textEditor = std::make_unique<TextEditor>(m_frameWindow->handle(), client,
                                                Ref<ITextEditController>(this), true, readOnly, true);
    if (!m_font.isNull())
        m_textEditor->send(plat::wm::setFont, plat::WParam(&m_font), 1);
    std::string text = "?";
    if (auto* readable = dynamic_cast<IReadableProperty*>(prop.get()))
        text = readable->getText().c_str();
    plat::sendWindowText(m_textEditor->handle(), text);
    m_textEditor->send(plat::em::setSelection, 0, plat::LParam(-1));
    m_textEditor->send(plat::em::scrollCaret);
    plat::setFocus(m_textEditor->handle());
    plat::showWindow(m_frameWindow->handle(), plat::sw::show);
}

StrPropertyEditor::~StrPropertyEditor()
{
    // The child first, then its frame.
    m_textEditor.reset();
    m_frameWindow.reset();
}

plat::WindowHandle StrPropertyEditor::frameWindow() const { return m_frameWindow->handle(); }

void StrPropertyEditor::apply()
{
    auto* writable = dynamic_cast<IWritableProperty*>(m_prop.get());
    if (!writable)
        return;
    Ref<IProperty> hold(m_prop.get());
    writable->setText(Str(plat::windowText(m_textEditor->handle()).c_str()));
    if (IPropertiesBrowser* browser = m_propsBrowser.get())
        browser->propertyChanged();
}

EnumPropertyEditor::EnumPropertyEditor(plat::WindowHandle parent, const Ref<IPropertiesBrowser>& browser,
                                       const Ref<IEnumProperty>& prop, const plat::Rect& rect, bool navigation)
    : PropertyEditor(browser, navigation), m_prop(prop.get())
{
    if (!prop)
        throw ConcreteUndefinedExcep("enumerated property editor without a property");
    Ref<NamedSeq> choices = prop->getChoices();
    if (!choices)
        throw ConcreteUndefinedExcep("enumerated property without choices");
    // The list is a child of the parent window: its place is given in screen coordinates.
    plat::Point topLeft{rect.left, rect.top};
    plat::Point bottomRight{rect.right, rect.bottom};
    if (parent) {
        plat::screenToClient(parent, topLeft);
        plat::screenToClient(parent, bottomRight);
    }
    const plat::Rect place{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    m_comboBox = std::make_unique<ComboBox>(parent, place, Ref<IComboBoxController>(this), true, true, true,
                                            prop->isSorted());
    if (!m_font.isNull())
        m_comboBox->send(plat::wm::setFont, plat::WParam(&m_font), 1);
    for (INamed* named : choices->elts)
        if (named)
            m_comboBox->send(plat::cb::addString, 0, plat::LParam(named->getName().c_str()));
    plat::setFocus(m_comboBox->handle());
    if (Ref<INamed> current = prop->getCurrent())
        m_comboBox->send(plat::cb::selectString, plat::WParam(-1), plat::LParam(current->getName().c_str()));
}

EnumPropertyEditor::~EnumPropertyEditor() { m_comboBox.reset(); }

void EnumPropertyEditor::apply()
{
    Ref<IEnumProperty> prop(m_prop.get());
    if (!prop)
        throw ConcreteUndefinedExcep("the edited enumerated property has gone");
    const plat::LResult selected = m_comboBox->send(plat::cb::getCurrentSelection);
    if (selected < 0)
        return;
    const plat::LResult length = m_comboBox->send(plat::cb::getListTextLength, plat::WParam(selected));
    if (length < 0)
        return;
    std::vector<char> buffer(size_t(length) + 1, '\0');
    m_comboBox->send(plat::cb::getListText, plat::WParam(selected), plat::LParam(buffer.data()));
    Ref<NamedSeq> choices = prop->getChoices();
    if (!choices)
        throw ConcreteUndefinedExcep("enumerated property without choices");
    Ref<INamed> choice = choices->find(Str(buffer.data()));
    if (!choice)
        return;
    prop->setCurrent(choice);
    if (IPropertiesBrowser* browser = m_propsBrowser.get())
        browser->propertyChanged();
}

Ref<PropertyEditor> openPropertyEditor(plat::WindowHandle parent, const Ref<IPropertiesBrowser>& browser,
                                       const Ref<IProperty>& prop, plat::Point labelRight, bool navigation)
{
    if (auto* enumerated = dynamic_cast<IEnumProperty*>(prop.get())) {
        plat::Rect rect{labelRight.x, labelRight.y, labelRight.x + kPropertyEditorWidth, labelRight.y + kListEditorHeight};
        return Ref<PropertyEditor>(
            makeObj<EnumPropertyEditor>(parent, browser, Ref<IEnumProperty>(enumerated), rect, navigation).get());
    }
    plat::Rect rect{labelRight.x, labelRight.y, labelRight.x + kPropertyEditorWidth, labelRight.y + kTextEditorHeight};
    return Ref<PropertyEditor>(makeObj<StrPropertyEditor>(parent, browser, prop, rect, navigation).get());
}

} // namespace vn
