// Small processors that vnnet registers for trying the engine from scripts, in the palette
// category "Test". They belong to the driver, never to the engine library.
#include "core/ProjectData.h"
#include "core/StdProcessor.h"
#include "core/Vandrel.h"
#include "tokens/BasicTokens.h"
#include "tokens/SequenceTokens.h"

namespace vnnet {

using namespace vn;

// ---- TextEcho: each text arriving at in leaves at out, the very token ----------------------
class TextEcho : public StdProcessor {
    VN_OBJ(TextEcho)
    VN_EV_INPUT(in);
    VN_EV_OUTPUT(out);

    TextEcho()
    {
        declareInput<&TextEcho::onIn>(in, "TextToken");
        declareOutput(out, "TextToken");
    }
    void onIn(Ref<TextToken> token) { out->emit(token); }
};

// ---- IntAdder: sum = a + b, computed again when either changes ------------------------------
class IntAdder : public StdProcessor {
    VN_OBJ(IntAdder)
    VN_DATA_INPUT(a);
    VN_DATA_INPUT(b);
    VN_DATA_OUTPUT(sum);

    IntAdder()
    {
        declareInput<&IntAdder::onA>(a, "IntegerToken");
        declareInput<&IntAdder::onB>(b, "IntegerToken");
        declareOutput(sum, "IntegerToken");
    }
    void onA(Ref<IntegerToken> token)
    {
        m_a = token->value();
        emitSum();
    }
    void onB(Ref<IntegerToken> token)
    {
        m_b = token->value();
        emitSum();
    }

private:
    // Wraps like the 32-bit integers of the platform the values come from.
    void emitSum() { sum->emit(makeObj<IntTk>(int32_t(uint32_t(m_a) + uint32_t(m_b)))); }

    int32_t m_a = 0;
    int32_t m_b = 0;
};

// ---- TextPrefix: out = the project data's prefix followed by the text ----------------------
class PrefixPD : public ProjectData {
    VN_OBJ(PrefixPD)
    VN_ATOM(Str, prefix);
    PrefixPD() = default;
};

class TextPrefix : public StdProcessor {
    VN_OBJ(TextPrefix)
    VN_DATA_INPUT(in);
    VN_DATA_OUTPUT(out);
    VN_LINK(PrefixPD, data);

    TextPrefix()
    {
        declareInput<&TextPrefix::onIn>(in, "TextToken");
        declareOutput(out, "TextToken");
        data = makeObj<PrefixPD>();
    }
    Ref<Obj> getProjectData() override { return Ref<Obj>(data.get()); }
    void setProjectData(const Ref<Obj>& stored) override
    {
        if (Ref<PrefixPD> typed = refCast<PrefixPD>(stored))
            data = typed;
    }
    void onIn(Ref<TextToken> token) { out->emit(makeObj<TextTk>(data->prefix.get() + token->value())); }
};

// ---- SignalCounter: counts the signals at tick, back to 0 on reset --------------------------
class SignalCounter : public StdProcessor {
    VN_OBJ(SignalCounter)
    VN_EV_INPUT(tick);
    VN_EV_INPUT(reset);
    VN_DATA_OUTPUT(count);
    VN_EV_OUTPUT(done);

    SignalCounter()
    {
        declareInput<&SignalCounter::onTick>(tick, "StatelessToken");
        declareInput<&SignalCounter::onReset>(reset, "StatelessToken");
        declareOutput(count, "IntegerToken");
        declareOutput(done, "StatelessToken");
    }
    void onTick()
    {
        count->emit(makeObj<IntTk>(++m_count));
        done->emit(makeObj<StatelessToken>());
    }
    void onReset()
    {
        m_count = 0;
        count->emit(makeObj<IntTk>(0));
    }

private:
    int32_t m_count = 0;
};

// ---- RealHalf and BoolNot: one value kind each -----------------------------------------------
class RealHalf : public StdProcessor {
    VN_OBJ(RealHalf)
    VN_DATA_INPUT(in);
    VN_DATA_OUTPUT(out);

    RealHalf()
    {
        declareInput<&RealHalf::onIn>(in, "RealToken");
        declareOutput(out, "RealToken");
    }
    void onIn(Ref<RealToken> token) { out->emit(makeObj<RealTk>(token->value() / 2.0f)); }
};

class BoolNot : public StdProcessor {
    VN_OBJ(BoolNot)
    VN_DATA_INPUT(in);
    VN_DATA_OUTPUT(out);

    BoolNot()
    {
        declareInput<&BoolNot::onIn>(in, "BooleanToken");
        declareOutput(out, "BooleanToken");
    }
    void onIn(Ref<BooleanToken> token) { out->emit(makeObj<BoolTk>(!token->value())); }
};

// ---- TextSeqReverse: the texts of a sequence in reverse order, and how many there are -------
class TextSeqReverse : public StdProcessor {
    VN_OBJ(TextSeqReverse)
    VN_DATA_INPUT(seq);
    VN_DATA_OUTPUT(reversed);
    VN_DATA_OUTPUT(size);

    TextSeqReverse()
    {
        declareInput<&TextSeqReverse::onSeq>(seq, "TextSeqToken");
        declareOutput(reversed, "TextSeqToken");
        declareOutput(size, "IntegerToken");
    }
    void onSeq(Ref<TextSeqToken> token)
    {
        Ref<TextSequence> in = token->value();
        Ref<TextSequence> out = makeObj<TextSequence>();
        int count = in ? in->size() : 0;
        for (int i = count; i >= 1; --i)
            out->append(in->textAt(i));
        reversed->emit(makeObj<TextSeqTk>(out));
        size->emit(makeObj<IntTk>(count));
    }
};

VN_REGISTER_PROCESSOR(TextEcho, "Test", "Passes each text on");
VN_REGISTER_PROCESSOR(IntAdder, "Test", "Adds two integers");
VN_REGISTER_PROCESSOR(TextPrefix, "Test", "Puts its prefix before each text");
VN_REGISTER_PROCESSOR(SignalCounter, "Test", "Counts signals");
VN_REGISTER_PROCESSOR(RealHalf, "Test / Values", "Halves a real");
VN_REGISTER_PROCESSOR(BoolNot, "Test / Values", "Inverts a boolean");
VN_REGISTER_PROCESSOR(TextSeqReverse, "Test / Values", "Reverses a sequence of texts");

} // namespace vnnet
