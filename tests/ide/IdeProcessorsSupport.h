// Records what the outputs of processors emit, as "port=value" texts, and delivers tokens to
// inputs by name.
#pragma once

#include "IdeTestSupport.h"
#include "tokens/IdeTokens.h"
#include "tokens/SequenceTokens.h"

namespace ide_test {

inline std::string tokenText(const Ref<Token>& token)
{
    if (!token)
        return "<none>";
    if (auto* boolean = dynamic_cast<BooleanToken*>(token.get()))
        return boolean->value() ? "true" : "false";
    if (auto* text = dynamic_cast<TextToken*>(token.get()))
        return text->value().c_str();
    if (auto* texts = dynamic_cast<TextSeqToken*>(token.get()))
        return textSeqToText(texts->value()).c_str();
    if (auto* booleans = dynamic_cast<BooleanSeqToken*>(token.get()))
        return boolSeqToText(booleans->value()).c_str();
    if (auto* control = dynamic_cast<ActiveXToken*>(token.get())) {
        Dims size;
        std::string out = control->getClassId().c_str();
        if (control->getSize(size))
            out += " " + std::to_string(size.width) + "x" + std::to_string(size.height);
        return out;
    }
    return token->getType()->name();
}

class EmitLog : public IOutputTap {
public:
    ~EmitLog() override { detach(); }
    // Taps every output of the processor.
    void watch(const Ref<Processor>& processor)
    {
        for (OutputPort* output : processor->outputs) {
            output->setTap(this);
            m_tapped.push_back(Ref<OutputPort>(output));
        }
    }
    void detach()
    {
        for (const Ref<OutputPort>& output : m_tapped)
            output->setTap(nullptr);
        m_tapped.clear();
    }
    void tokenEmitted(OutputPort* output, const Ref<Token>& token) override
    {
        entries.push_back(std::string(output->getName().c_str()) + "=" + tokenText(token));
        tokens.push_back(token);
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const std::string& entry : entries)
            out.push_back(entry.substr(0, entry.find('=')));
        return out;
    }
    void clear()
    {
        entries.clear();
        tokens.clear();
    }
    std::vector<std::string> entries;
    std::vector<Ref<Token>> tokens;

private:
    std::vector<Ref<OutputPort>> m_tapped;
};

inline void deliver(const Ref<Processor>& processor, const char* input, const Ref<Token>& token)
{
    Ref<InputPort> port = processor->findInput(Str(input));
    ASSERT_TRUE(port) << input;
    port->receive(token);
}

inline std::string currentText(const Ref<Processor>& processor, const char* output)
{
    Ref<OutputPort> port = processor->findOutput(Str(output));
    return port ? tokenText(port->getCurrentToken()) : "<no port>";
}

} // namespace ide_test
