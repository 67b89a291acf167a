// The error boundary: where a failure stops travelling, at an entry point the outside calls
// (a COM method, the script engine's entry, a window message handler, an operation of the
// player control). Every kind of failure stops there: the engine's (standard exceptions whose
// what() is their description), other standard ones and foreign ones. A failure is either
// answered to the caller (guarded: the caller turns the text into its own answer) or swallowed
// (swallowFailure), and a swallowed failure always leaves one line in the fatal log.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace plat {

// The text of the failure being handled; call it only inside a catch block: what() of a
// standard exception, "Unknown failure" for anything else.
std::string currentFailureText();

// Runs `body` and answers what it answers; a failure answers onFailure(text) instead.
template <class Body, class OnFailure>
auto guarded(Body&& body, OnFailure&& onFailure) -> decltype(body())
{
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return std::forward<OnFailure>(onFailure)(currentFailureText());
    }
}

// Writes the failure being handled to the fatal log (inside a catch block).
void logCurrentFailure() noexcept;

// Runs `body`, swallowing a failure: its text goes to the fatal log and `fallback` answers.
template <class Result, class Body>
Result swallowFailure(Result fallback, Body&& body) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        logCurrentFailure();
        return fallback;
    }
}

// The same for a body without a result: answers whether it ran through.
template <class Body>
bool swallowFailure(Body&& body) noexcept
{
    return swallowFailure(false, [&] {
        std::forward<Body>(body)();
        return true;
    });
}

} // namespace plat
