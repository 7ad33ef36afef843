// Test-only, for Windows: starts a post-processor's command line the way the
// mailer does, and prints the lines the mailer logs for it.
//
//   starter.exe [--ip] "COMMAND LINE"
//
// The mailer looks at the command's first space-separated word. If it ends in
// ".exe", in any case, the command is started directly, in that word's folder
// when the folder exists; any other command, a quoted path among them, goes to
// "%COMSPEC% /C "COMMAND LINE"". On a modem line the mailer waits and logs
// the exit code; on an IP line (--ip) the session's thread does not wait, and
// no exit code is ever logged.
// Prints `not started: ERROR` when CreateProcess fails.
#include <cstdio>
#include <cstring>
#include <string>
#include <windows.h>

int main(int argc, char** argv) {
    bool ip = argc == 3 && strcmp(argv[1], "--ip") == 0;
    if (argc != 2 && !ip)
        return 2;
    std::string command = argv[argc - 1];
    std::string word = command.substr(0, command.find(' '));
    bool program = word.size() >= 4 && _stricmp(word.c_str() + word.size() - 4, ".exe") == 0;

    std::string line = command, folder;
    if (program) {
        size_t slash = word.find_last_of("\\/");
        if (slash != std::string::npos)
            folder = word.substr(0, slash + 1);
        DWORD attributes = folder.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(folder.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            folder.clear();
    } else {
        char comspec[MAX_PATH] = "cmd.exe";
        GetEnvironmentVariableA("COMSPEC", comspec, sizeof comspec);
        line = std::string(comspec) + " /C \"" + command + "\"";
    }
    printf("Executing %s \"%s\"\n", program ? "program" : "command", command.c_str());
    fflush(stdout);

    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &si, &pi)) {
        printf("not started: %lu\n", static_cast<unsigned long>(GetLastError()));
        return 1;
    }
    if (ip) {
        printf("Process \"%s\" (PID=%lx) is leaving in background\n", command.c_str(), pi.dwProcessId);
    } else {
        WaitForSingleObject(pi.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(pi.hProcess, &code);
        printf("\"%s\" (PID=%lx) exit code = %lu\n", command.c_str(), pi.dwProcessId,
               static_cast<unsigned long>(code));
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return 0;
}
