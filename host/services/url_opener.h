#pragma once

#include "core/platform.h"

// Opens web addresses and the WhatsApp send-text link in the system's handler; every other scheme
// (file:, javascript:, custom handlers) is refused, since addresses can come from the service.
class DesktopUrlOpener : public UrlOpener
{
public:
    static bool isAllowed(const QUrl &url);
    bool open(const QUrl &url) override;
};
