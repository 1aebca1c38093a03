#pragma once
// The world's engine is the shared test engine (support/HeadlessEngine.h); its default is the
// demo world's set-up.
#include "support/HeadlessEngine.h"
