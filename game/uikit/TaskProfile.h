#include "game/tasks/TaskProfile.h"
