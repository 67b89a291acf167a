#include "core/ACommand.h"

namespace vn {

Ref<ACommand> ListOfCommands::takeFirst()
{
    ElementSupplier* element = commands.firstElement();
    if (!element)
        return Ref<ACommand>();
    Ref<ACommand> command = commands.first();
    delete element;
    return command;
}

} // namespace vn
