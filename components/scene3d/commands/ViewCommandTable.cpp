#include "components/scene3d/commands/ViewCommandTable.h"

#include "components/scene3d/commands/ViewCommands.h"

namespace vn {

namespace {

template <class X>
Type* recordOf()
{
    return X::LocalType::instance();
}

#define VN_VIEW_COMMAND_ROW(X) {#X, &recordOf<X>}

const ViewCommandRow kRows[] = {
    VN_VIEW_COMMAND_ROW(TogglePerspOrtho),
    VN_VIEW_COMMAND_ROW(ToggleFullScreen),
    VN_VIEW_COMMAND_ROW(ToggleIBRCmd),
    VN_VIEW_COMMAND_ROW(ClearLog),
    VN_VIEW_COMMAND_ROW(LeftRotater),
    VN_VIEW_COMMAND_ROW(RightRotater),
    VN_VIEW_COMMAND_ROW(DownRotater),
    VN_VIEW_COMMAND_ROW(UpRotater),
    VN_VIEW_COMMAND_ROW(ForwardMover),
    VN_VIEW_COMMAND_ROW(BackwardMover),
    VN_VIEW_COMMAND_ROW(ClearRotate),
    VN_VIEW_COMMAND_ROW(SetLeftRotate),
    VN_VIEW_COMMAND_ROW(SetRightRotate),
    VN_VIEW_COMMAND_ROW(SetDownRotate),
    VN_VIEW_COMMAND_ROW(SetUpRotate),
    VN_VIEW_COMMAND_ROW(CenterView),
    VN_VIEW_COMMAND_ROW(ClearMove),
    VN_VIEW_COMMAND_ROW(SetForwardMove),
    VN_VIEW_COMMAND_ROW(SetBackwardMove),
    VN_VIEW_COMMAND_ROW(SlowDown),
    VN_VIEW_COMMAND_ROW(SpeedUp),
    VN_VIEW_COMMAND_ROW(SetAxisX),
    VN_VIEW_COMMAND_ROW(SetAxisY),
    VN_VIEW_COMMAND_ROW(SetAxisZ),
    VN_VIEW_COMMAND_ROW(InitViewPt),
    VN_VIEW_COMMAND_ROW(Pi1ViewPt),
    VN_VIEW_COMMAND_ROW(Pi2ViewPt),
    VN_VIEW_COMMAND_ROW(Pi3ViewPt),
    VN_VIEW_COMMAND_ROW(BLTViewPt),
    VN_VIEW_COMMAND_ROW(BRTViewPt),
    VN_VIEW_COMMAND_ROW(FRTViewPt),
    VN_VIEW_COMMAND_ROW(FLTViewPt),
    VN_VIEW_COMMAND_ROW(BLBViewPt),
    VN_VIEW_COMMAND_ROW(BRBViewPt),
    VN_VIEW_COMMAND_ROW(FRBViewPt),
    VN_VIEW_COMMAND_ROW(FLBViewPt),
    VN_VIEW_COMMAND_ROW(CopySO),
    VN_VIEW_COMMAND_ROW(DeleteSO),
    VN_VIEW_COMMAND_ROW(SOAccess),
    VN_VIEW_COMMAND_ROW(CreateObject),
    VN_VIEW_COMMAND_ROW(RemoveObject),
    VN_VIEW_COMMAND_ROW(DestroyObject),
    VN_VIEW_COMMAND_ROW(CreateSO),
    VN_VIEW_COMMAND_ROW(NewPanPic),
    VN_VIEW_COMMAND_ROW(SetBenchStart),
    VN_VIEW_COMMAND_ROW(SetBenchEnd),
    VN_VIEW_COMMAND_ROW(BenchmarkCmd),
};

#undef VN_VIEW_COMMAND_ROW

// The one static initialiser of the command module.
const bool s_registered = (registerViewCommands(), true);

} // namespace

const ViewCommandRow* viewCommandRows(size_t& count)
{
    count = sizeof kRows / sizeof kRows[0];
    return kRows;
}

void registerViewCommands()
{
    for (const ViewCommandRow& row : kRows)
        row.record();
}

} // namespace vn
