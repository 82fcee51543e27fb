#pragma once

#include "core/base/CriticalSection.h"

#include <functional>
#include <set>
#include <vector>
#include <string>

namespace Vantle
{

// Keeps what a player earned in the save folder from being lost without a word. Every file the
// game writes there keeps its previous good version as NAME".bak" (replaced atomically, like the
// file) and gets a SHA-256 digest of its content beside it, NAME".sha256", so damage that still
// parses is seen; a file that cannot be read or does not match its digest is moved aside as
// NAME".damaged-"DATE, reported in one line, and its backup is read instead, as it is when the
// file is missing beside a backup; a write that fails is reported in one line naming the folder
// and the reason, at most once a minute, while the game plays on. Files written before digests
// existed have none and are only checked by their reader. Any thread.
class SaveFolderGuard
{
public:
    // Says whether the bytes of a file are readable in full: every value in range.
    using Check = std::function<bool(std::string const& bytes)>;
    // Seconds on a clock that never goes back.
    using Clock = std::function<double()>;

    enum LOAD_RESULT : int
    {
        // Neither the file nor a usable backup exists: the reader starts afresh.
        LOAD_RESULT_MISSING = 0,
        // The file itself was read.
        LOAD_RESULT_READ = 1,
        // The file was damaged or missing; its backup was read (and put back in its place).
        LOAD_RESULT_BACKUP = 2,
        // The file was damaged and no backup could be read: the reader starts afresh.
        LOAD_RESULT_DAMAGED = 3,
    };

    // What a load that fell back found, for a reader that tells the player.
    struct Fallback
    {
        // The file itself was missing (not damaged) beside its backup.
        bool m_wasMissing = false;
        // Where the damaged file is kept; empty when it was missing or stayed where it was.
        std::string m_keptAs;
    };

    static const char kBackupSuffix[];
    static const char kDamagedSuffix[];
    // The file beside each file that holds its digest.
    static const char kDigestSuffix[];
    // The shortest time between two lines about failed writes.
    static const double kFailureReportInterval;

    static SaveFolderGuard& GetInstance();

    // The folder guarded; empty guards nothing. Forgets what it knew of the files.
    void SetFolder(std::string const& folder);
    std::string GetFolder() const;
    // Whether path lies in the guarded folder (or one of its subfolders).
    bool Covers(std::string const& path) const;
    // Files whose name starts with the prefix get no digest and are not checked against one:
    // records that stand for another machine's and are edited by hand on purpose.
    void ExemptFromDigest(std::string const& namePrefix);

    // Reads path into bytes when check accepts it and it matches its digest (or has none);
    // otherwise handles the damage as the class says. A missing file without a backup is simply
    // missing: nothing is said. Outside the folder a file that check refuses is only reported as
    // damaged. fallback (when given) says what a fallen-back load found.
    LOAD_RESULT Load(std::string const& path, Check const& check, std::string& bytes, Fallback* fallback = nullptr);
    // As Load for a file named in a registered file system (id 0: the guarded folder). A file
    // system outside the folder, or without a folder on the disk, is read as it is and only
    // checked.
    LOAD_RESULT LoadNamed(char const* name, unsigned int fileSystemId, Check const& check, std::string& bytes,
                          Fallback* fallback = nullptr);

    // Called just before temporary is renamed over target: when the current target is a good
    // file (read by Load or written here), it becomes the backup; then target's digest is set to
    // temporary's content. False when the digest cannot be written: the caller must not replace
    // target then, or the new file would not match. Nothing happens outside the folder.
    bool PrepareReplace(std::string const& temporary, std::string const& target);
    // Called after target was replaced with a complete file.
    void NoteWritten(std::string const& target);
    // Called when writing target failed (error is the errno value); the previous file stays.
    void ReportWriteFailure(std::string const& target, int error);
    // True from a failed write in the folder until a later write there succeeds.
    bool IsWriteFailing() const;

    // Replaces the clock the once-a-minute limit uses (tests); null restores the monotonic one.
    void SetClock(Clock clock);

private:
    SaveFolderGuard();

    // Gives a damaged file its dated name (a second name when the file system has links, when
    // stillThere is set; otherwise the file is moved); that name, or empty when it failed.
    std::string KeepAside(std::string const& path, bool& stillThere) const;
    // Puts the backup (read whole into backupBytes) back in path's place, digest first.
    void Restore(std::string const& backup, std::string const& backupBytes, std::string const& path);
    double Now() const;

    // Guards every member below.
    mutable CriticalSection m_lock;
    std::string m_folder;
    // The folder with every link and "." resolved, for paths spelt another way.
    std::string m_canonicalFolder;
    // Files read whole by Load or written here since the folder was set: safe to back up.
    // Whether the file at path is one ExemptFromDigest names.
    bool IsDigestExempt(std::string const& path) const;

    std::set<std::string> m_goodFiles;
    std::vector<std::string> m_digestExempt;
    Clock m_clock;
    double m_lastFailureReport;
    bool m_hasReportedFailure;
    bool m_writeFailing;
};

}  // namespace Vantle
