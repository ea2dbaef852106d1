#pragma once
#include "store/SnapshotStore.h"
