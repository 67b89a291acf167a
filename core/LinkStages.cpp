#include "core/LinkStages.h"

#include "core/HeldEmissions.h"
#include "core/HeldFirstTokens.h"
#include "core/IProcessor.h"
#include "core/WorkScreen.h"

#include <algorithm>
#include <memory>

namespace vn {

struct LinkStages::Round {
    WeakRef<ProViewContainer> container;
    std::vector<WeakRef<IProcessorView>> views;
    std::vector<bool> hadProcessor; // at the round's start, each view's
    int stage = 1;
    size_t next = 0;
    // What the views' outputs emitted as their default tokens went in (stage 2), delivered once
    // the stage has gone over every view. Shared with the turn that uses it: a handler that runs
    // meanwhile may run the idle pass, which may begin or end rounds.
    std::shared_ptr<HeldEmissions> held = std::make_shared<HeldEmissions>();
    // The first tokens of the connections stage 1 makes, sent once every view has made its
    // connections and taken its default tokens (after stage 2).
    std::shared_ptr<HeldFirstTokens> firstTokens = std::make_shared<HeldFirstTokens>();
};

LinkStages::LinkStages() = default;
LinkStages::~LinkStages() = default;

bool LinkStages::isLinked(ProViewContainer& container) const
{
    return !container.needsLinking()
        && std::none_of(m_rounds.begin(), m_rounds.end(), [&](const Round& round) { return round.container.get() == &container; });
}

bool LinkStages::run(ProViewContainer& container, std::optional<Clock::time_point> until)
{
    // Rounds of screens gone meanwhile go with them.
    std::erase_if(m_rounds, [](const Round& round) { return !round.container; });
    auto round = std::find_if(m_rounds.begin(), m_rounds.end(),
                              [&](const Round& each) { return each.container.get() == &container; });
    if (round == m_rounds.end()) {
        if (!container.needsLinking())
            return true;
        container.clearNeedsLinking();
        Round begun;
        begun.container = WeakRef<ProViewContainer>(&container);
        const std::vector<Ref<IProcessorView>> views = container.views();
        begun.views.reserve(views.size());
        begun.hadProcessor.reserve(views.size());
        for (const Ref<IProcessorView>& view : views) {
            begun.views.emplace_back(view.get());
            begun.hadProcessor.push_back(view->getProcessor() != nullptr);
        }
        m_rounds.push_back(std::move(begun));
        round = m_rounds.end() - 1;
    }
    for (; round->stage <= 3; ++round->stage, round->next = 0) {
        while (round->next < round->views.size()) {
            if (until && Clock::now() >= *until)
                return false;
            const size_t at = round->next++;
            Ref<IProcessorView> view(round->views[at].get());
            if (!view || (!view->getProcessor() && round->hadProcessor[at]))
                continue;
            if (round->stage == 2) {
                const std::shared_ptr<HeldEmissions> held = round->held;
                HeldEmissions::Holding holding(*held);
                view->relink(2);
            } else if (round->stage == 1) {
                const std::shared_ptr<HeldFirstTokens> firstTokens = round->firstTokens;
                HeldFirstTokens::Holding holding(*firstTokens);
                view->relink(1);
            } else {
                view->relink(round->stage);
            }
        }
        if (round->stage == 2) {
            const std::shared_ptr<HeldEmissions> held = round->held;
            // The first tokens go in as the defaults went: what they make the data outputs emit
            // is held too, and the whole is delivered once, sources first.
            {
                const std::shared_ptr<HeldFirstTokens> firstTokens = round->firstTokens;
                HeldEmissions::Holding holding(*held);
                if (!firstTokens->deliver(until))
                    return false;
            }
            if (!held->deliver(until))
                return false;
        }
    }
    m_rounds.erase(round);
    return !container.needsLinking();
}

} // namespace vn
