// A small program that exercises the Windows parts without the interface: built by scripts/check-windows
// with the MinGW-w64 cross compiler to show that they compile and link.
#include "win_host.h"

#include <cstdio>

int main()
{
    win_host::attachParentConsole();
    win_host::ComApartment com;
    win_host::quitOnConsoleSignals([] { PostQuitMessage(0); });
    std::printf("AppsUseLightTheme: %d\n", win_host::appsUseLightTheme());
    win_host::letOtherProgramComeForward();
    std::printf("Registered for kelvora:// links: %d\n", win_host::registerLinkScheme());
    std::printf("Tied to a kill-on-close job: %d\n", win_host::killWithThisProcess(GetCurrentProcessId()));
    std::printf("This user: %d, SID of %zu characters\n", win_host::processIsThisUser(GetCurrentProcessId()),
                win_host::userSid().size());
    // Made hidden; the theme is applied before it is first shown, as the program does with its window.
    HWND window = CreateWindowExW(0, L"STATIC", L"Kelvora", WS_OVERLAPPEDWINDOW, 40, 20, 1280, 720, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (window) {
        win_host::followTitleBarTheme(window);
        ShowWindow(window, SW_SHOWNORMAL);
        DestroyWindow(window);
    }
    return 0;
}
