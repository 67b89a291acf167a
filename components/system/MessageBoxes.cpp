#include "components/system/MessageBoxes.h"

#include "platform/gui/controls/MessageBox.h"

#include <string>

namespace vn {

DisplayMsgBox::DisplayMsgBox()
{
    declareInput<&DisplayMsgBox::onTitle>(title, "TextToken");
    declareInput<&DisplayMsgBox::onHasCancel>(hasCancel, "BooleanToken");
    declareInput<&DisplayMsgBox::onShowMsg>(showMsg, "TextToken");
    declareOutput(cancel, "StatelessToken");
}

void DisplayMsgBox::showBox(const Str& text)
{
    const uint32_t type = buttonFlags(m_curHasCancel) | iconFlags() | plat::mb::systemModal;
    // A box in progress keeps the caption it was opened with.
    const std::string caption = m_curTitle.c_str();
    const int32_t result = plat::messageBox(getPane(), text.c_str(), caption, type);
    if (result == plat::dialogId::cancel)
        cancel->emit(makeObj<StatelessToken>());
    else
        answered(result);
}

// ---- DisplayOKMsgBox ----------------------------------------------------------------------------

DisplayOKMsgBox::DisplayOKMsgBox() { declareOutput(ok, "StatelessToken"); }

uint32_t DisplayOKMsgBox::buttonFlags(bool withCancel) { return withCancel ? plat::mb::okCancel : plat::mb::ok; }

void DisplayOKMsgBox::answered(int32_t result)
{
    if (result == plat::dialogId::ok)
        ok->emit(makeObj<StatelessToken>());
}

uint32_t DisplayMessage::iconFlags() { return 0; }
uint32_t DisplayInfo::iconFlags() { return plat::mb::iconInformation; }
uint32_t DisplayWarning::iconFlags() { return plat::mb::iconExclamation; }
uint32_t DisplayError::iconFlags() { return plat::mb::iconHand; }

// ---- DisplayQuestion ----------------------------------------------------------------------------

DisplayQuestion::DisplayQuestion()
{
    declareOutput(yes, "StatelessToken");
    declareOutput(no, "StatelessToken");
}

uint32_t DisplayQuestion::buttonFlags(bool withCancel) { return withCancel ? plat::mb::yesNoCancel : plat::mb::yesNo; }

uint32_t DisplayQuestion::iconFlags() { return plat::mb::iconQuestion; }

void DisplayQuestion::answered(int32_t result)
{
    if (result == plat::dialogId::yes)
        yes->emit(makeObj<StatelessToken>());
    else if (result == plat::dialogId::no)
        no->emit(makeObj<StatelessToken>());
}

} // namespace vn
