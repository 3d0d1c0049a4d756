#include "platform/json/Json.h"
