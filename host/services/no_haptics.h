#pragma once

#include "core/platform.h"

// Desktops have no vibration.
class NoHaptics : public Haptics
{
public:
    void impact() override {}
};
