// Message boxes: a text arriving on showMsg is shown in the platform's modal message box, with
// the caption last received on title and, while hasCancel was last true, a Cancel button. The
// handler returns once the user has answered and the answer, a new signal on the output named
// after it, has run through the network. The four OK-style boxes differ only in their icon;
// the question box offers Yes and No instead of OK.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"

#include <cstdint>

namespace vn {

class DisplayMsgBox : public StdProcessor {
    VN_ABSTRACT_OBJ(DisplayMsgBox)
    VN_DATA_INPUT(title);
    VN_DATA_INPUT(hasCancel);
    VN_EV_INPUT(showMsg);
    VN_EV_OUTPUT(cancel);

    void onTitle(Ref<TextToken> token) { m_curTitle = token->value(); }
    void onHasCancel(Ref<BooleanToken> token) { m_curHasCancel = token->value(); }
    void onShowMsg(Ref<TextToken> token) { showBox(token->value()); }

    // The button part of the box's type.
    virtual uint32_t buttonFlags(bool withCancel) = 0;
    // The icon part of the box's type.
    virtual uint32_t iconFlags() = 0;
    // Routes an answer other than Cancel.
    virtual void answered(int32_t result) = 0;

    const Str& curTitle() const { return m_curTitle; }
    bool curHasCancel() const { return m_curHasCancel; }

protected:
    DisplayMsgBox();

private:
    void showBox(const Str& text);

    Str m_curTitle;
    bool m_curHasCancel = false;
};

// OK, or OK and Cancel.
class DisplayOKMsgBox : public DisplayMsgBox {
    VN_ABSTRACT_OBJ(DisplayOKMsgBox)
    VN_EV_OUTPUT(ok);

    uint32_t buttonFlags(bool withCancel) override;
    void answered(int32_t result) override;

protected:
    DisplayOKMsgBox();
};

class DisplayMessage : public DisplayOKMsgBox {
    VN_OBJ(DisplayMessage)
    uint32_t iconFlags() override;
};

class DisplayInfo : public DisplayOKMsgBox {
    VN_OBJ(DisplayInfo)
    uint32_t iconFlags() override;
};

class DisplayWarning : public DisplayOKMsgBox {
    VN_OBJ(DisplayWarning)
    uint32_t iconFlags() override;
};

class DisplayError : public DisplayOKMsgBox {
    VN_OBJ(DisplayError)
    uint32_t iconFlags() override;
};

// Yes and No, or Yes, No and Cancel.
class DisplayQuestion : public DisplayMsgBox {
    VN_OBJ(DisplayQuestion)
    VN_EV_OUTPUT(yes);
    VN_EV_OUTPUT(no);

    DisplayQuestion();
    uint32_t buttonFlags(bool withCancel) override;
    uint32_t iconFlags() override;
    void answered(int32_t result) override;
};

} // namespace vn
