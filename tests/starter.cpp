// Test-only, for Windows: starts a command line the way the mailer starts a
// post-processor, CreateProcess and then a wait for its exit code, and
// prints that exit code as the mailer logs it.
//
//   starter.exe "COMMAND LINE"
// Prints `exit code = N`, or `not started: ERROR` when CreateProcess fails.
#include <cstdio>
#include <windows.h>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, argv[1], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        printf("not started: %lu\n", static_cast<unsigned long>(GetLastError()));
        return 1;
    }
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    printf("exit code = %lu\n", static_cast<unsigned long>(code));
    return 0;
}
