#pragma once
#include "platform/linux/LinuxMountWatch.h"
