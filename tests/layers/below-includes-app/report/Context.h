#pragma once
#include "app/AppContext.h"
