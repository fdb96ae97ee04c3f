#pragma once

// The Windows-only parts of the program, in plain Win32.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

namespace win_host {

// Prints to the console of the program that started this one, if any. Without one, and with a debugger
// attached, opens a console of its own so that the output is seen.
void attachParentConsole();

// COM for the interface thread, as a single-threaded apartment, for the lifetime of the object.
class ComApartment
{
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment &) = delete;
    ComApartment &operator=(const ComApartment &) = delete;

private:
    bool m_initialized = false;
};

// The user's "apps use light theme" setting: 1 light, 0 dark, -1 when it cannot be read.
int appsUseLightTheme();

// Asks for a dark title bar exactly when the user's apps use the dark theme; changes nothing when the
// setting cannot be read.
void applyTitleBarTheme(HWND window);

// Applies the title-bar theme now and again whenever the user switches between light and dark. Call it
// before the window is first shown, so that a dark desktop never sees a light title bar.
void followTitleBarTheme(HWND window);

// Puts the process into a job that Windows kills when this program ends, however it ends (the job's only
// handle is this program's, closed by the system at its exit). False when that failed.
bool killWithThisProcess(DWORD processId);

// Calls `quit` (from another thread) when the console asks the program to stop: Ctrl+C, Ctrl+Break, the
// console window closing, logoff, shutdown. `quit` must only post work to the interface thread.
void quitOnConsoleSignals(void (*quit)());

// Registers this program, for the user, as the opener of kelvora:// links:
//   HKCU\Software\Classes\kelvora                      (default) "URL:Kelvora link", "URL Protocol" ""
//   HKCU\Software\Classes\kelvora\DefaultIcon          (default) "\"<program>\",0"
//   HKCU\Software\Classes\kelvora\shell\open\command   (default) "\"<program>\" --open-link \"%1\""
// (the handler option of launch_args.h: a start for a link hands Qt nothing of the link).
// The program has no installer: it writes them at each start, so they follow it when it moves. False
// when a key could not be written.
bool registerLinkScheme();

// Lets the program already running take the foreground when this start hands it a link (Windows gives
// it only to the program the user just started).
void letOtherProgramComeForward();

// Whether the process runs as this program's user (the one-program pipe's other end); false when unknown.
bool processIsThisUser(DWORD processId);
// The processes at the server and the client end of a named pipe; 0 when unknown.
DWORD pipeServerProcess(HANDLE pipe);
DWORD pipeClientProcess(HANDLE pipe);
// This user's security identifier as text ("S-1-5-21-..."); empty when it cannot be read.
std::wstring userSid();

} // namespace win_host
