// A handler's parameter named as an object of its page: within the handler the name is the
// value the event gives, so the body's calls on the object (Entry.InjectReal) fail at every run
// with "Object required". The procedures a body defines after its own End Sub reach the object.
// Texts are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vn::teskpack {

struct NamedLine {
    std::string name;
    int line = 0;
};

// The mistake of the handler `handlerName` (OWNER_EVENT) written at `handlerLine` for `event`,
// whose body's first line is the next source line, when one of its parameters bears the name of
// one of `objects` and the body uses that name as an object (a member after it); `given` names
// the values the event gives (Val), for the advice.
std::optional<std::string> parameterHidingMistake(const std::string& handlerName, const std::string& event,
                                                  const std::string& parameters, const std::string& body,
                                                  int handlerLine, const std::vector<NamedLine>& objects,
                                                  const std::vector<std::string>& given);

} // namespace vn::teskpack
