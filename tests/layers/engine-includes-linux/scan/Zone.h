#pragma once
#include "platform/linux/LocalZone.h"
