#pragma once

#include "core/reminders/lastwatchfile.h"
#include "core/time/localdatetime.h"

#include <optional>
#include <string>

namespace kivora {

// What the watch of an armed reminder leaves for the next run of the manager: when it
// last watched, in lastwatch.dat, so that a reminder that fell due while no manager ran
// (the computer was off, the log-on start not yet through) rings once at the next start.
// The file is written at each watch's start, at each ring, at each hour boundary the
// watch passes and at the end: never later than a ring it would otherwise ring again,
// and a few writes an armed hour.
class MissedReminders {
public:
    explicit MissedReminders(const std::filesystem::path &programFolder);

    // At a watch's start: the moment the entry fell due since the last watch of an
    // earlier run, asked at the run's first watch only. Records `now` as watched first;
    // when that fails (a read-only program folder) nothing counts as missed, as the
    // ring could not be remembered and every start would ring it again.
    std::optional<LocalDateTime> watchStarts(const std::string &entry, const LocalDateTime &now);
    // Each tick of the watch: records `now` when it is in another hour than the last record.
    void watchPasses(const LocalDateTime &now);
    // A ring, or the end of the watch.
    void record(const LocalDateTime &now);
    int writes() const { return m_writes; }

    // The latest moment the entry falls due after lastWatch and within the 24 hours up to
    // now; nothing when lastWatch lies in the future (the clock was set back).
    static std::optional<LocalDateTime> dueSince(const std::string &entry, const LocalDateTime &lastWatch,
                                                 const LocalDateTime &now);

private:
    bool write(const LocalDateTime &now);

    LastWatchFile m_file;
    bool m_asked = false;
    std::optional<long long> m_recorded;  // wall seconds of the last record this run
    int m_writes = 0;
};

}  // namespace kivora
