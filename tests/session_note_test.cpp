// The note beside the log of the sessions that set the clock: each session
// steps it once. The run as a whole, with the note's calls to the system
// real but for the faults that the fake platform plants.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "driver_run.h"
#include "record_fixtures.h"

namespace {

const std::string alreadySet = "* The clock was already set from this session, clock left alone\n";
const std::string meanwhile =
    "* The mailer recorded another session of the node meanwhile, clock left alone\n";
// Each report here ends in a newline because the cases join it to other pieces by plain
// concatenation. The reason is either fixed wording or the system's text for an errno value, such
// as "Permission denied" for EACCES.
std::string unwritten(const std::string& why) {
    return "* korvan.last could not be written: " + why + ", clock left alone\n";
}
const std::string notRegular = unwritten("not a regular file");
const std::string refusedSet = stepped + "* Clock not set: Operation not permitted\n";

std::string contentsOf(const std::string& path) {
    // Records hold zero and other raw bytes, so nothing may be translated. A file that cannot be
    // opened reads as empty, which is why stateOf settles absence before it comes here.
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// What lies at a name, in words that the cases can give: a file is its bytes.
std::string stateOf(const std::string& path) {
    struct stat st;
    // lstat looks at the name itself, so a link is seen as a link and one that leads nowhere still
    // counts as present.
    if (lstat(path.c_str(), &st) != 0)
        return "(none)";
    if (S_ISDIR(st.st_mode))
        return "(folder)";
    // This must come before the read at the end: opening a pipe to read it would wait for a
    // writer.
    if (S_ISFIFO(st.st_mode))
        return "(fifo)";
    if (S_ISLNK(st.st_mode)) {
        char target[256] = {};
        // readlink adds no terminator and returns -1 on failure, so the name is built from the
        // length, with a failure giving an empty name.
        ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
        std::string name(target, length > 0 ? static_cast<size_t>(length) : 0);
        // The target is looked up beside the link, so links in these tests must be relative. A
        // link to "target" that leads nowhere gives "(link to target) (none)".
        return "(link to " + name + ") " + stateOf(path.substr(0, path.rfind('/') + 1) + name);
    }
    std::string names = st.st_nlink > 1 ? "(" + std::to_string(st.st_nlink) + " names) " : "";
    return names + contentsOf(path);
}

// What lies at the note's name before the run.
enum Laid { nothing, file, folder, linkToFile, danglingLink, secondName, fifo };

// The bytes matter only to file, linkToFile and secondName. The function returns void because
// ASSERT_EQ needs that.
void lay(const Folder& dir, Laid laid, const std::string& bytes) {
    std::string note = dir.dir + "/korvan.last";
    switch (laid) {
    case nothing:
        break;
    case file:
        dir.put("korvan.last", bytes);
        break;
    case folder:
        ASSERT_EQ(mkdir(note.c_str(), 0755), 0);
        break;
    case linkToFile:
        dir.put("target", bytes);
        ASSERT_EQ(symlink("target", note.c_str()), 0);
        break;
    case danglingLink:
        ASSERT_EQ(symlink("target", note.c_str()), 0);
        break;
    case secondName:
        // Both names now share one file with a link count of 2, so stateOf puts "(2 names) "
        // before its bytes.
        ASSERT_EQ(link(dir.put("first name", bytes).c_str(), note.c_str()), 0);
        break;
    case fifo:
        ASSERT_EQ(mkfifo(note.c_str(), 0644), 0);
        break;
    }
}

const std::string session = emsiSession("14:31:42");
// A marker, not a state: runCases replaces it with what stateOf gave before the run. The space
// after \x01 ends the hex escape.
const std::string unchanged = "\x01 as it was";

// Rows are filled by position, so the order of the members matters; those with defaults come last
// so that most rows can stop at the state after the run.
struct Case {
    const char* why;
    Laid laid;
    std::string bytes;  // of the note, or of the file its other name or link names
    std::string report; // after the header lines
    int status;
    std::string after;  // the note's state after the run, or unchanged
    // A plain function pointer, so the lambdas in the rows cannot capture anything. Null plants no
    // fault.
    void (*fault)(FakeClock&) = nullptr;
    std::string log = session;
    long long at = now;
    // The 10 matches the default session's 14:31:42 against the 14:31:52 at which the equal clocks
    // case finds no difference.
    long long set = now + 10; // where a step sets the clock
};

// Each row gets its own folder and clock, so no note or fault carries over to the next.
void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Folder dir;
        std::string log = dir.put("LINE_1.LOG", c.log);
        dir.put("binary_log", nodeRecord);
        lay(dir, c.laid, c.bytes);
        std::string note = dir.dir + "/korvan.last";
        // Taken after the note is laid and before the run, or unchanged would have nothing true to
        // compare with.
        std::string before = stateOf(note);
        FakeClock clock;
        clock.now = c.at;
        if (c.fault)
            c.fault(clock);
        DriverRun r = runWith({"korvan", log, "2:5020/1"}, clock);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(afterHeader(r.report), c.report + bottom);
        EXPECT_EQ(stateOf(note), c.after == unchanged ? before : c.after);
        // Whether a set is expected follows from the row: the report must show a new date and the
        // status must be 0. A refused set ends with status 1, so no recorded set is expected for
        // it.
        bool steps = c.report.find("* New date") != std::string::npos && c.status == 0;
        // This has to be an ASSERT, since sets[0] is read next and must exist.
        ASSERT_EQ(clock.sets.size(), steps ? 1u : 0u);
        if (steps)
            EXPECT_EQ(clock.sets[0].seconds, c.set);
    }
}

const std::string olderSession = recordOf(start - 86400, length, incoming | authenticated);
const std::string point = recordOf(start, length, incoming | authenticated, 1, 5); // 2:5020/1.5
// The node's session with one byte of its traffic other than the record's.
const std::string otherTraffic = nodeRecord.substr(0, 16) + "\x01" + nodeRecord.substr(17);

// Only an entry equal in all its bytes stops the step, with status 5. Otherwise the node's entry
// is dropped and the new one goes last: older, point, other becomes point, other, new. A note one
// byte too long is not matched, and neither its entry nor the stray byte survives.
TEST(Note, EachSessionStepsOnce) {
    runCases({
        {"no note: the step writes it", nothing, "", stepped, 0, nodeRecord},
        {"an empty note", file, "", stepped, 0, nodeRecord},
        {"the note holds this session", file, nodeRecord, entry + alreadySet, 5, unchanged},
        {"this session after another node's", file, otherNode + nodeRecord, entry + alreadySet, 5,
         unchanged},
        {"the node's older session gives way", file, olderSession, stepped, 0, nodeRecord},
        {"this session with more bytes after it is no entry", file, nodeRecord + "x", stepped, 0,
         nodeRecord},
        {"another node's entry is kept, this one after it", file, otherNode, stepped, 0,
         otherNode + nodeRecord},
        {"only the node's own entry gives way; its point is another address", file,
         olderSession + point + otherNode, stepped, 0, point + otherNode + nodeRecord},
        {"an entry of the node that differs in one byte is another session", file, otherTraffic,
         stepped, 0, nodeRecord},
        {"equal clocks leave the note alone", nothing, "",
         "\nremote time 14:31:52\n local time 14:31:52\n  diff time 0 sec\n* Time is the same! :-)\n",
         0, "(none)", nullptr, emsiSession("14:31:52")},
        {"a rule that refuses leaves the note alone", nothing, "", entry + endedAgo(121), 5,
         "(none)", nullptr, session, end + 121},
        {"a rule that refuses comes before the note", file, nodeRecord, entry + endedAgo(121), 5,
         unchanged, nullptr, session, end + 121},
    });
}

// The kind of file is checked before its contents: the second name holds this session, yet the
// report is notRegular and not alreadySet.
TEST(Note, OnlyARegularFileOfOneName) {
    runCases({
        {"a folder", folder, "", entry + notRegular, 5, unchanged},
        {"a link to a file, which is left as it was", linkToFile, otherNode, entry + notRegular, 5,
         unchanged},
        {"a link to nothing, whose target is not created", danglingLink, "", entry + notRegular, 5,
         "(link to target) (none)"},
        {"a second name of a file, though it holds this session", secondName, nodeRecord,
         entry + notRegular, 5, unchanged},
        {"a pipe, never waited on", fifo, "", entry + notRegular, 5, unchanged},
    });
}

// The note is written before the clock is set. A failure up to the write therefore gives status 5
// and leaves both alone, while a failed set gives status 1 and the note keeps the session. The
// record appended under the lock shows that binary_log is looked at again once the lock is held.
TEST(Note, WhatTheSystemRefuses) {
    runCases({
        {"a folder that the user cannot write", nothing, "", entry + unwritten("Permission denied"), 5,
         unchanged,
         [](FakeClock& c) {
             c.noteOpen = noteOpenFailed;
             c.noteError = EACCES;
         }},
        {"a read-only file system", nothing, "", entry + unwritten("Read-only file system"), 5,
         unchanged,
         [](FakeClock& c) {
             c.noteOpen = noteOpenFailed;
             c.noteError = EROFS;
         }},
        {"a read that fails, though the note holds this session", file, nodeRecord,
         entry + unwritten("Input/output error"), 5, unchanged,
         [](FakeClock& c) { c.noteReadError = EIO; }},
        {"a write that fails leaves the old entries", file, otherNode,
         entry + unwritten("No space left on device"), 5, unchanged,
         [](FakeClock& c) { c.noteWriteError = ENOSPC; }},
        {"a set that fails keeps the note: the session is used", nothing, "", refusedSet, 1,
         nodeRecord, [](FakeClock& c) { c.refusal = EPERM; }},
        {"binary_log gains the node's next session while the note is locked", file, otherNode,
         entry + meanwhile, 5, unchanged,
         [](FakeClock& c) { c.appendedUnderLock = recordOf(start + 60, length, incoming | authenticated); }},
        {"another node's next session does not count", file, otherNode, stepped, 0,
         otherNode + nodeRecord, [](FakeClock& c) { c.appendedUnderLock = otherNode; }},
        // The dates shown are of the reading that the checks used; the set
        // is from the reading after the write, so the 3 s are not lost.
        {"a write that takes 3 s", nothing, "", stepped, 0, nodeRecord,
         [](FakeClock& c) { c.noteWriteTakes = 3; }, session, now, now + 3 + 10},
    });
}

// Written out instead of run as a row because it also checks the number of tries and the time
// paused.
TEST(Note, AnotherRunHoldsIt) {
    Folder dir;
    std::string log = dir.put("LINE_1.LOG", session);
    dir.put("binary_log", nodeRecord);
    FakeClock clock;
    clock.now = now;
    clock.noteOpen = noteBusy;
    clock.noteError = EWOULDBLOCK;
    DriverRun r = runWith({"korvan", log, "2:5020/1"}, clock);
    EXPECT_EQ(r.status, 5);
    EXPECT_EQ(afterHeader(r.report), entry + unwritten("Resource temporarily unavailable") + bottom);
    EXPECT_TRUE(clock.sets.empty());
    // 2 s at most, in 40 tries 50 ms apart.
    EXPECT_EQ(clock.noteOpens, 40);
    // Pauses fall only between tries, none after the last: 39 of 50 ms make 1950 ms.
    EXPECT_EQ(clock.paused, 39 * 50);
}

} // namespace
