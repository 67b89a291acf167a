// Processors that make ranges from reals and relate reals to ranges. Ranges hold doubles and
// reals travel as floats: everything is computed in double precision and only a real sent is
// narrowed to a float.
//   RangeMaker     a and b (defaults 0.0 and 1.0) as [smaller ; larger], sent on every token
//   RangeFunction  base of RangeWidth (max - min) and RangeMiddle, one real per range
//   RangeAndValPro base of RangeFit, RangeOppositeVal and RangeRelPos: keeps the last range
//                  ([0 ; 0] at first) and value (0.0) and computes only when one changed
//   RangeCheck     keeps the range and answers each value at `check` with one signal
#pragma once

#include "core/StdProcessor.h"
#include "core/ValueTypes.h"
#include "tokens/BasicTokens.h"
#include "tokens/RangeSizeTokens.h"

namespace vn {

class RangeMaker : public StdProcessor {
    VN_OBJ(RangeMaker)
    VN_DATA_INPUT(a);
    VN_DATA_INPUT(b);
    VN_DATA_OUTPUT(r);

    RangeMaker();
    void onA(Ref<RealToken> token);
    void onB(Ref<RealToken> token);
    // The range of the kept values on `r`.
    void update();

private:
    float m_a = 0.0f;
    float m_b = 0.0f;
};

class RangeFunction : public StdProcessor {
public:
    VN_DATA_INPUT(r);
    VN_DATA_OUTPUT(res);

    void onR(Ref<RangeToken> token);
    virtual double compute(const DRange& range) = 0;

protected:
    RangeFunction();
};

class RangeWidth : public RangeFunction {
    VN_OBJ(RangeWidth)
    double compute(const DRange& range) override { return range.max - range.min; }
};

class RangeMiddle : public RangeFunction {
    VN_OBJ(RangeMiddle)
    double compute(const DRange& range) override { return range.min + (range.max - range.min) * 0.5; }
};

class RangeAndValPro : public StdProcessor {
public:
    VN_DATA_INPUT(bounds);
    VN_DATA_INPUT(val);

    void onBounds(Ref<RangeToken> token);
    void onVal(Ref<RealToken> token);
    // Runs with the kept range and value after either changed.
    virtual void compute(const DRange& bounds, double value) = 0;

protected:
    RangeAndValPro();

private:
    float m_value = 0.0f;
    DRange m_bounds{0.0, 0.0};
};

// The value forced into the range; within a millionth of the range's width of a bound, the bound.
class RangeFit : public RangeAndValPro {
    VN_OBJ(RangeFit)
    VN_DATA_OUTPUT(res);
    RangeFit();
    void compute(const DRange& bounds, double value) override;
};

// (max + min) - value: the value mirrored about the middle, also from outside the range.
class RangeOppositeVal : public RangeAndValPro {
    VN_OBJ(RangeOppositeVal)
    VN_DATA_OUTPUT(res);
    RangeOppositeVal();
    void compute(const DRange& bounds, double value) override;
};

// Left of, in (bounds included) or right of the range: sends all three only when the position
// changes, true on the output of the new position and false on the two others.
class RangeRelPos : public RangeAndValPro {
    VN_OBJ(RangeRelPos)
    VN_DATA_OUTPUT(left);
    VN_DATA_OUTPUT(in);
    VN_DATA_OUTPUT(right);
    RangeRelPos();
    void compute(const DRange& bounds, double value) override;

private:
    int m_position = 3;   // 0 left, 1 in, 2 right, 3 none yet
};

class RangeCheck : public StdProcessor {
    VN_OBJ(RangeCheck)
    VN_DATA_INPUT(bounds);
    VN_EV_INPUT(check);
    VN_EV_OUTPUT(tooHigh);
    VN_EV_OUTPUT(ok);
    VN_EV_OUTPUT(tooLow);

    RangeCheck();
    // Keeps the range; sends nothing.
    void onBounds(Ref<RangeToken> token);
    // One signal: tooHigh above max, else tooLow below min, else ok.
    void onCheck(Ref<RealToken> token);

private:
    DRange m_bounds{0.0, 0.0};
};

} // namespace vn
