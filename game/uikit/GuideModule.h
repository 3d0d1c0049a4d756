#pragma once
#include "game/guide/GuideModule.h"  // IWYU pragma: export
