// What the host knows of the player control: the class it creates and the dispatch ids of the
// three properties it uses; the player's own header holds them.
#pragma once

#include "player/PlayerControlIds.h"
