// A small program that exercises the Windows parts without the interface: built by scripts/check-windows
// with the MinGW-w64 cross compiler to show that they compile and link.
#include "win_host.h"

#include <cstdio>

int main()
{
    win_host::attachParentConsole();
    win_host::ComApartment com;
    std::printf("AppsUseLightTheme: %d\n", win_host::appsUseLightTheme());
    HWND window = CreateWindowExW(0, L"STATIC", L"Kelvora", WS_OVERLAPPEDWINDOW, 40, 20, 1280, 720, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (window) {
        win_host::followTitleBarTheme(window);
        DestroyWindow(window);
    }
    return 0;
}
