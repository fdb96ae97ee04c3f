/*
 * Wraps the Windows calls behind the program's console output, title bar theme, child processes,
 * link registration and user checks. The groups work separately, but two of them leave a callback
 * behind that Windows calls later: the console handler, which runs the function kept in
 * consoleQuit, and the window subclass, which reapplies the theme. Functions that return a result
 * report failure through it, as false, 0, -1 or an empty value.
 */
#include "win_host.h"

#include <commctrl.h>
#include <dwmapi.h>
#include <objbase.h>
#include <sddl.h>

#include <cstdio>
#include <io.h>
#include <string>
#include <vector>

#ifndef DWMWA_USE_IMMERSIVE_DARK_MODE
#define DWMWA_USE_IMMERSIVE_DARK_MODE 20
#endif

namespace win_host {

namespace {

constexpr UINT_PTR themeSubclassId = 101;
void (*consoleQuit)() = nullptr;

// Windows calls this on a thread of its own, so the function in consoleQuit runs there and not on
// the interface thread. TRUE marks the event as handled; FALSE passes it to the next handler, and
// the default one ends the process.
BOOL WINAPI consoleHandler(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        if (consoleQuit) {
            consoleQuit();
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

void reopen(FILE *stream, int descriptor)
{
    FILE *ignored = nullptr;
    // The numbered descriptor is pointed at the console too, for code that writes to it directly.
    // The copy is taken from stdout even for stderr, so callers reopen stdout first.
    if (freopen_s(&ignored, "CONOUT$", "w", stream) != 0)
        _dup2(_fileno(stdout), descriptor);
}

LRESULT CALLBACK themeSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    switch (message) {
    case WM_SETTINGCHANGE:
        // Windows announces a switch between light and dark apps as "ImmersiveColorSet".
        if (lParam && lstrcmpW(reinterpret_cast<LPCWSTR>(lParam), L"ImmersiveColorSet") == 0)
            applyTitleBarTheme(window);
        break;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        applyTitleBarTheme(window);
        break;
    // The last message a window gets, and so the last chance to take the subclass off.
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, themeSubclass, themeSubclassId);
        break;
    default:
        break;
    }
    // Handled messages go on as well: the theme update is an addition to the window's own
    // handling, not a replacement.
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

void attachParentConsole()
{
    // Started from a terminal, the program writes there. Without one, a new console is made only
    // under a debugger; otherwise the streams stay as they are.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        reopen(stdout, 1);
        reopen(stderr, 2);
        return;
    }
    if (IsDebuggerPresent() && AllocConsole()) {
        reopen(stdout, 1);
        reopen(stderr, 2);
    }
}

ComApartment::ComApartment()
{
    // A thread that already has COM in this mode answers S_FALSE, which counts as success and
    // still needs its own CoUninitialize. A thread in another mode gives an error, which must not
    // be balanced by one.
    m_initialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

ComApartment::~ComApartment()
{
    if (m_initialized)
        CoUninitialize();
}

int appsUseLightTheme()
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LSTATUS status =
        RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    // A missing value is told apart from both themes, so that applyTitleBarTheme can leave the
    // title bar alone.
    if (status != ERROR_SUCCESS)
        return -1;
    return value == 0 ? 0 : 1;
}

void applyTitleBarTheme(HWND window)
{
    const int light = appsUseLightTheme();
    if (light < 0)
        return;
    // The setting asks about light and the attribute about dark, so 0 becomes TRUE and 1 becomes
    // FALSE.
    const BOOL dark = light == 0 ? TRUE : FALSE;
    DwmSetWindowAttribute(window, DWMWA_USE_IMMERSIVE_DARK_MODE, &dark, sizeof(dark));
}

void followTitleBarTheme(HWND window)
{
    applyTitleBarTheme(window);
    // Calling this again for the same window does not stack a second subclass, because the
    // procedure and id are the same.
    SetWindowSubclass(window, themeSubclass, themeSubclassId, 0);
}

bool killWithThisProcess(DWORD processId)
{
    // One job for the program's whole run; its handle is never closed by hand and is not inherited.
    static const HANDLE job = [] {
        HANDLE made = CreateJobObjectW(nullptr, nullptr);
        if (!made)
            return made;
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        // Windows closes the job's last handle when this process ends, even by a crash, and that
        // ends the processes in the job.
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        // A job without the limit would not end its processes, so it is given up. The null is kept
        // for the whole run, and each later call returns false.
        if (!SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof(limits))) {
            CloseHandle(made);
            return HANDLE(nullptr);
        }
        return made;
    }();
    if (!job)
        return false;
    HANDLE process = OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, processId);
    if (!process)
        return false;
    const BOOL assigned = AssignProcessToJobObject(job, process);
    // The process stays in the job after this handle is closed.
    CloseHandle(process);
    return assigned != FALSE;
}

void quitOnConsoleSignals(void (*quit)())
{
    // Set before the handler is installed, since an event may arrive at once.
    consoleQuit = quit;
    SetConsoleCtrlHandler(consoleHandler, TRUE);
}

namespace {

// Writes the default value (or the named one) of a key under the user's classes, making the key.
bool setClassValue(const std::wstring &key, const wchar_t *name, const std::wstring &value)
{
    HKEY handle = nullptr;
    const std::wstring path = L"Software\\Classes\\" + key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                        &handle, nullptr) != ERROR_SUCCESS)
        return false;
    // The size is in bytes and includes the closing null: "URL:Kelvora link" has 16 characters, so
    // 17 * 2 = 34 bytes.
    const LONG written = RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(value.c_str()),
                                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
    return written == ERROR_SUCCESS;
}

} // namespace

bool registerLinkScheme()
{
    std::wstring program(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
        if (length == 0)
            return false;
        // A path that was cut short returns the full buffer size, so only a smaller length means
        // that it fitted. Otherwise the buffer doubles, from 260 to 520 and so on.
        if (length < program.size()) {
            program.resize(length);
            break;
        }
        program.resize(program.size() * 2);
    }
    // The quotes keep a path with spaces together as one argument.
    const std::wstring quoted = L"\"" + program + L"\"";
    // Stops at the first value that cannot be written; those already written stay.
    return setClassValue(L"kelvora", nullptr, L"URL:Kelvora link") && setClassValue(L"kelvora", L"URL Protocol", L"") &&
           setClassValue(L"kelvora\\DefaultIcon", nullptr, quoted + L",0") &&
           setClassValue(L"kelvora\\shell\\open\\command", nullptr, quoted + L" --open-link \"%1\"");
}

void letOtherProgramComeForward()
{
    // Windows limits which programs may take the foreground. This passes the right on, so it has
    // to come before the other program tries to come to the front.
    AllowSetForegroundWindow(ASFW_ANY);
}

namespace {

// The user of a process's token; empty when it cannot be read.
std::vector<char> tokenUser(DWORD processId)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process)
        return {};
    HANDLE token = nullptr;
    const bool opened = OpenProcessToken(process, TOKEN_QUERY, &token);
    CloseHandle(process);
    if (!opened)
        return {};
    DWORD size = 0;
    // Called without a buffer, this is expected to fail and only reports the size needed; a size
    // still at 0 means that nothing can be read.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<char> user(size);
    const bool read = size > 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size);
    CloseHandle(token);
    return read ? user : std::vector<char>();
}

PSID sidOf(std::vector<char> &user)
{
    // The SID lies inside the buffer, which must therefore be filled and must outlive the pointer.
    return reinterpret_cast<TOKEN_USER *>(user.data())->User.Sid;
}

} // namespace

bool processIsThisUser(DWORD processId)
{
    std::vector<char> theirs = tokenUser(processId);
    std::vector<char> mine = tokenUser(GetCurrentProcessId());
    // An id of 0 is what the pipe lookups below return on failure. The empty checks must precede
    // sidOf, which reads the buffers unchecked.
    return processId != 0 && !theirs.empty() && !mine.empty() && EqualSid(sidOf(theirs), sidOf(mine));
}

DWORD pipeServerProcess(HANDLE pipe)
{
    ULONG processId = 0;
    return GetNamedPipeServerProcessId(pipe, &processId) ? processId : 0;
}

DWORD pipeClientProcess(HANDLE pipe)
{
    ULONG processId = 0;
    return GetNamedPipeClientProcessId(pipe, &processId) ? processId : 0;
}

std::wstring userSid()
{
    std::vector<char> user = tokenUser(GetCurrentProcessId());
    LPWSTR text = nullptr;
    if (user.empty() || !ConvertSidToStringSidW(sidOf(user), &text))
        return {};
    std::wstring sid(text);
    // The text was allocated by the conversion and is freed here, after the copy.
    LocalFree(text);
    return sid;
}

} // namespace win_host
