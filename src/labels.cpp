#include "labels.h"

#include "address_search.h"
#include "session_search.h"
#include "vector_width.h"

// One step of a label search: `matched` characters of the label are matched
// so far. A character that breaks a partial match may start a new one.
// Returns true when the whole label has been matched.
static bool advance(int& matched, const char* label, int length, int c) {
    if (c == static_cast<unsigned char>(label[matched]))
        matched++;
    else
        matched = c == static_cast<unsigned char>(label[0]) ? 1 : 0;
    if (matched < length)
        return false;
    matched = 0;
    return true;
}

static const int connectionStartCount = sizeof connectionStarts / sizeof connectionStarts[0];

// The texts of the phrases, in their order.
struct PhraseTexts {
    const char* of[phraseCount];
};

static constexpr PhraseTexts textsOfPhrases() {
    PhraseTexts texts = {};
    for (int i = 0; i < phraseCount; i++)
        texts.of[i] = phrases[i].text;
    return texts;
}

static constexpr PhraseTexts phraseTexts = textsOfPhrases();

// The texts that the text of a line still spells, as it is read from its
// start: a bit for each, and how many characters they have matched.
struct Spelling {
    uint32_t alive;
    int matched;
};
static_assert(phraseCount <= 32 && connectionStartCount <= 32, "a bit for each text");

// One step of the search for texts at the start of a line's text, for the
// character c at `column` of its line. Returns the index of the text that c
// completes, or -1 for none.
static int advanceSpelling(Spelling& spelling, long column, int c, const char* const* texts,
                           int count) {
    if (column == stampLength) {
        spelling = {(1u << count) - 1, 0};
    } else if (spelling.alive == 0) {
        return -1;
    }
    int at = spelling.matched++;
    for (int i = 0; i < count; i++) {
        if (!(spelling.alive & (1u << i)))
            continue;
        const char* text = texts[i];
        if (c != static_cast<unsigned char>(text[at])) {
            spelling.alive &= ~(1u << i);
        } else if (text[at + 1] == '\0') {
            spelling.alive = 0;
            return i;
        }
    }
    return -1;
}

// Whether a field label stood on the line before `at`, in a run of text
// from `from` that holds no carriage return and no newline, `line` standing
// before the run.
static bool fieldBefore(const LineState& line, const unsigned char* from, const unsigned char* at) {
    return line.field || firstField(line.space, from, at) != nullptr;
}

// Back at rest: no label is partly matched, so the skip in place may go on.
static const int atRest = -1;

// What the character at `at` decides, `label`, with the log read on past it.
static int decidedAt(Source& log, const unsigned char* at, int label) {
    log.next = at + 1;
    return label;
}

// The search one character at a time, from where `line` stands, a run of
// the text at a time. Runs hold no carriage return and the search stops at
// a newline, so a character's column follows from the run's start; whether
// a field label stood before it is asked of the source's rule (firstField)
// only where a label completes, and at the run's end. While only addresses
// are looked for, and connections are not, it returns atRest as soon as no
// part of an address label is matched.
static int byCharacter(Source& log, LineState line, Looking looking, bool connections) {
    int inAddress = 0; // characters of the address label matched
    int inTime = 0;    // characters of the time label matched
    int inMailer = 0;  // characters of the mailer label matched
    Spelling spelling = {0, 0};
    Spelling connection = {0, 0};
    for (const unsigned char* end = log.next;;) {
        const unsigned char* runStart = log.next; // `line` stands before it
        for (const unsigned char* at = runStart; at < end; at++) {
            int c = *at;
            long column = line.column + (at - runStart);
            // A label that completes here began after no other field's on its
            // line when the line held none before this character: none of a
            // label's characters but its last can end one.
            bool address = advance(inAddress, str1, addressLabelLength, c);
            if (address && !fieldBefore(line, runStart, at))
                return decidedAt(log, at, addressLabel);
            if (looking == alsoTime && !address) {
                if (advance(inTime, str2, timeLabelLength, c) &&
                    !fieldBefore(line, runStart, at))
                    return decidedAt(log, at, timeLabel);
                if (advance(inMailer, mailerLabelText, mailerLabelLength, c) &&
                    !fieldBefore(line, runStart, at))
                    return decidedAt(log, at, mailerLabel);
            }
            if (looking == alsoVerdicts) {
                int phrase = advanceSpelling(spelling, column, c, phraseTexts.of, phraseCount);
                // Where the phrase's last characters begin an address label
                // ("Unauthorized AKAddress :"), they are read again for it, as
                // the search in place reads them.
                if (phrase >= 0) {
                    int label = decidedAt(log, at, phraseLabel(phrases[phrase].verdict));
                    if (inAddress > 0 && at + 1 - inAddress >= runStart)
                        log.next = at + 1 - inAddress;
                    return label;
                }
            }
            if (connections && advanceSpelling(connection, column, c, connectionStarts,
                                               connectionStartCount) >= 0)
                return decidedAt(log, at, connectionLabel);
            // No label holds a newline: the next line may be searched in place.
            if ((looking == addressesOnly && inAddress == 0 && !connections) || c == '\n')
                return decidedAt(log, at, atRest);
        }
        line.field = fieldBefore(line, runStart, end);
        if (end > runStart)
            line.space = end[-1] == fieldSpace;
        line.column += end - runStart;
        log.next = end;
        end = textRun(log);
        if (!end)
            return endOfLog;
    }
}

// Whether the label `text` starts at p in the line's text before `end`.
static bool spellsAt(const unsigned char* p, const unsigned char* end, const char* text, int length) {
    return end - p >= length && memcmp(p, text, length) == 0;
}

// The rest of the line at log.next that the block holds whole, `line` as
// it stands before it: the label that counts on it, in the order the search
// byte by byte would find it, or atRest with log.next past the line.
static int restOfLineInPlace(Source& log, const LineState& line, const LineInPlace& rest,
                             Looking looking) {
    const unsigned char* p = log.next;
    const unsigned char* end = rest.end;
    const unsigned char* colon = rest.field;
    const unsigned char* start = end; // of the first label that counts
    const unsigned char* after = end;
    int label = atRest;
    if (colon < end) {
        const unsigned char* address = colon - (addressLabelLength - 1);
        const unsigned char* mailer = colon - (mailerLabelLength - 1);
        if (address >= p && spellsAt(address, end, str1, addressLabelLength)) {
            start = address;
            label = addressLabel;
        } else if (looking == alsoTime && mailer >= p &&
                   spellsAt(mailer, end, mailerLabelText, mailerLabelLength)) {
            start = mailer;
            label = mailerLabel;
        }
        after = colon + 1;
    }
    if (looking == alsoTime && !line.field) {
        // A time label ends before the first space and colon, or anywhere on
        // a line without one.
        for (const unsigned char* t = p; t + timeLabelLength <= colon; t++) {
            t = static_cast<const unsigned char*>(memchr(t, 'T', static_cast<size_t>(colon - t)));
            if (!t || t + timeLabelLength > colon)
                break;
            if (t < start && spellsAt(t, end, str2, timeLabelLength)) {
                start = t;
                after = t + timeLabelLength;
                label = timeLabel;
                break;
            }
        }
    }
    if (looking == alsoVerdicts && line.column <= stampLength) {
        const unsigned char* x = p + (stampLength - line.column);
        for (int i = 0; i < phraseCount; i++) {
            const Phrase& phrase = phrases[i];
            if (x >= start || *x != static_cast<unsigned char>(phrase.text[0]))
                continue;
            if (spellsAt(x, end, phrase.text, phrase.length)) {
                // A label that begins inside the phrase is read on from there.
                after = x + phrase.length < start ? x + phrase.length : start;
                start = x;
                label = phraseLabel(phrase.verdict);
                break;
            }
        }
    }
    log.next = label == atRest ? rest.newline + 1 : after;
    return label;
}

Label nextLabel(Source& log, Looking looking, const OtherNode& other, Passed& passed,
                bool connections) {
    bool inSession = looking != addressesOnly && !connections;
    bool wide = wideVectors();
    for (;;) {
        // While only addresses are looked for, they are found in place;
        // skipping any other byte leaves the search just where it was. Most
        // of the log is passed over so.
        while (looking == addressesOnly && !connections) {
            const unsigned char *start, *after;
            InPlace found =
                wide ? findAddressWidest(log.next, log.end, other, start, after)
                    : findAddressIn<PortableTests<bytes16>>(log.next, log.end, other, start, after);
            if (found == notThere) {
                log.next = log.end;
                if (!refill(log))
                    return endOfLog;
                continue;
            }
            if (found == unknown) {
                log.next = start;
                break;
            }
            log.next = after;
            if (!lineBefore(log, start).field)
                return addressLabel;
        }
        // Inside a session of the node, where the block holds the bytes
        // before the search that a phrase's test reads. The search moves the
        // line that the source knows up to the label it finds.
        int label = atRest;
        if (inSession && log.next - log.start >= sessionSearch::phraseAfterNewline) {
            SessionHit hit =
                wide ? findInSessionWidest(log.lineAt, log.line, log.next, log.end, looking,
                                          passed.verdicts)
                    : findInSessionIn<PortableTests<bytes16>>(log.lineAt, log.line, log.next,
                                                              log.end, looking, passed.verdicts);
            if (hit.found == unknown) {
                log.next = hit.start;
            } else {
                log.next = hit.after;
                label = hit.label;
            }
        }
        if (label == atRest) {
            // The rest of a line, in place where it can be, or byte by byte.
            LineState line = lineBefore(log, log.next);
            LineInPlace rest;
            if (inSession && lineInPlace(log, line, rest))
                label = restOfLineInPlace(log, line, rest, looking);
            else
                label = byCharacter(log, line, looking, connections);
        }
        if (label == atRest)
            continue;
        if (label == connectionLabel) {
            passed.connections++;
            continue;
        }
        if (isPhrase(static_cast<Label>(label))) {
            passed.verdicts |= 1u << verdictOf(static_cast<Label>(label));
            continue;
        }
        // What a mailer label names, as far as it spells this very mailer.
        if (label == mailerLabel) {
            if (readIfNext(log, ownMailer))
                passed.ownMailer = true;
            continue;
        }
        return static_cast<Label>(label);
    }
}
