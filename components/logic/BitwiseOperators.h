// Bitwise operators: leaves of the integer functions that treat their 32-bit operands as 32
// independent bits (bit 31 is the sign bit).
#pragma once

#include "components/logic/IntegerArithmetic.h"

namespace vn {

// ---- UnaryIntBitwiseLogicalOperator, BinaryIntBitwiseLogicalOperator: groupings ----------------
class UnaryIntBitwiseLogicalOperator : public SingleParamIntegerFunction {};
class BinaryIntBitwiseLogicalOperator : public TwoParamsIntegerFunction {};

// ---- BitwiseNOT -------------------------------------------------------------------------------------
class BitwiseNOT : public UnaryIntBitwiseLogicalOperator {
    VN_OBJ(BitwiseNOT)
    int32_t compute(const int32_t& a) override { return ~a; }
};

// ---- BitwiseAND -------------------------------------------------------------------------------------
class BitwiseAND : public BinaryIntBitwiseLogicalOperator {
    VN_OBJ(BitwiseAND)
    int32_t compute(const int32_t& a, const int32_t& b) override { return a & b; }
};

// ---- BitwiseOR --------------------------------------------------------------------------------------
class BitwiseOR : public BinaryIntBitwiseLogicalOperator {
    VN_OBJ(BitwiseOR)
    int32_t compute(const int32_t& a, const int32_t& b) override { return a | b; }
};

// ---- BitwiseXOR -------------------------------------------------------------------------------------
class BitwiseXOR : public BinaryIntBitwiseLogicalOperator {
    VN_OBJ(BitwiseXOR)
    int32_t compute(const int32_t& a, const int32_t& b) override { return a ^ b; }
};

// ---- BitwiseNAND ------------------------------------------------------------------------------------
class BitwiseNAND : public BinaryIntBitwiseLogicalOperator {
    VN_OBJ(BitwiseNAND)
    int32_t compute(const int32_t& a, const int32_t& b) override { return ~(a & b); }
};

// ---- BitwiseNOR -------------------------------------------------------------------------------------
class BitwiseNOR : public BinaryIntBitwiseLogicalOperator {
    VN_OBJ(BitwiseNOR)
    int32_t compute(const int32_t& a, const int32_t& b) override { return ~(a | b); }
};

// ---- BitwiseXNOR ------------------------------------------------------------------------------------
class BitwiseXNOR : public BinaryIntBitwiseLogicalOperator {
    VN_OBJ(BitwiseXNOR)
    int32_t compute(const int32_t& a, const int32_t& b) override { return ~(a ^ b); }
};

} // namespace vn
