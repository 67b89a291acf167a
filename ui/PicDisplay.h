// PicDisplay: the self-painted widget that keeps a 24-bit off-screen picture and shows it at
// the pane's top-left corner on a white ground. Its context menu offers "Auto Sizing", which
// gives the control the picture's size.
#pragma once

#include "core/Col24.h"
#include "tokens/PictureTokens.h"
#include "ui/FrameProcessor.h"
#include "ui/Picture24.h"

#include <memory>

namespace vn {

class PicDisplay : public FrameProcessor {
    VN_ABSTRACT_OBJ(PicDisplay)
public:
    static constexpr int kAutoSizingCommand = 10000;

    ~PicDisplay() override;

    // The buffer of that size: re-made and cleared to black when its size differs (or there is
    // none). Null, with no buffer left, when the picture cannot be made (a negative or huge
    // size). Nothing is redrawn.
    WinPicture24* getBuffer(Dims size);
    // Takes ownership of the picture as the new buffer and redraws.
    void setBuffer(WinPicture24* picture);
    WinPicture24* buffer() const { return m_buffer.get(); }

    // Copies the token's picture into a buffer of its size and redraws. An empty reference
    // raises ConcreteUndefinedExcep.
    void showColorPic(const Ref<ColorPicToken>& picture);
    // The picture zoomed by whole pixels (zoom x zoom blocks), each pixel blended with the tint
    // (tint x weight + pixel x (1 - weight)); then redraws. A zoom below 1 shows an empty picture.
    void showColorPicZoomed(const Ref<ColorPicToken>& picture, const Col24& tint, float weight, int16_t zoom);

    // The buffer at the top-left, white everywhere else.
    void redraw() override;
    bool fillContextMenu(PopupMenu* menu) override;
    void onContextCommand(const Ref<IRefreshable>& view, int commandId) override;

protected:
    PicDisplay() = default;

private:
    std::unique_ptr<WinPicture24> m_buffer;
};

} // namespace vn
